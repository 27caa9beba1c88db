// The main of every test program. A test program holds the tests of one test folder; CTest
// runs it once per test source with --tests-of=<file name>, so that each source's tests run in
// a process of their own, as they did when every source was a program of its own:
//
//   controls_tests --tests-of=jqnEdit_test.cpp
//
// Without the option the program runs all its tests (GoogleTest's own options apply).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr std::string_view kTestsOf = "--tests-of=";
constexpr std::string_view kTestSuffix = "_test.cpp";

// The file name of a path ("a/b/c_test.cpp" -> "c_test.cpp").
std::string_view FileName(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void ForEachTest(const std::function<void(const ::testing::TestInfo &)> &visit)
{
    const auto &unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const auto &suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            visit(*suite.GetTestInfo(j));
    }
}

// A file that defines tests but is no *_test.cpp source (a support file or a header), so that
// no CTest entry would run them; empty when there is none.
std::string StrayTestFile()
{
    std::string stray;
    ForEachTest([&](const ::testing::TestInfo &test) {
        if (!FileName(test.file()).ends_with(kTestSuffix))
            stray = test.file();
    });
    return stray;
}

// A filter naming every test defined in the given source file; empty when it defines none.
std::string FilterForSource(std::string_view source)
{
    std::string filter;
    ForEachTest([&](const ::testing::TestInfo &test) {
        if (FileName(test.file()) != source)
            return;
        if (!filter.empty())
            filter += ':';
        filter += std::string(test.test_suite_name()) + '.' + test.name();
    });
    return filter;
}

// The processes of one test program share its name and so its ini file in the user's data
// folder and its temporary folder; run side by side, one process's write of its whole ini
// brought back a value another had just changed, and a template file of one print was
// written into by another test's print. Each process therefore keeps its settings, data,
// temporary and home folders (the documents folder lies in the home) in a folder of its own,
// removed when it ends; ORGA_SHARED_TMPDIR names the system's temporary folder for what the
// test programs share.
class OwnSettingsFolder {
public:
    OwnSettingsFolder()
    {
        const std::filesystem::path shared = std::filesystem::temp_directory_path();
        // What all test programs of a run share on purpose (the built definition database).
        setenv("ORGA_SHARED_TMPDIR", shared.c_str(), 0);
        std::string pattern = (shared / "orgadesk-settings-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            m_path = pattern;
            setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
            setenv("XDG_DATA_HOME", m_path.c_str(), 1);
            for (const auto &[variable, sub] : {std::pair{"TMPDIR", "/tmp"}, std::pair{"HOME", "/home"}}) {
                const std::string folder = m_path + sub;
                if (mkdir(folder.c_str(), 0700) == 0)
                    setenv(variable, folder.c_str(), 1);
            }
        }
    }
    ~OwnSettingsFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

}  // namespace

int main(int argc, char **argv)
{
    std::string_view source;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kTestsOf))
            source = argument.substr(kTestsOf.size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    const OwnSettingsFolder settings;

    // Parameterised tests are registered here, so the filter is made afterwards.
    ::testing::InitGoogleTest(&argc, argv);
    if (!source.empty()) {
        if (GTEST_FLAG_GET(filter) != "*") {
            std::cerr << "--tests-of and --gtest_filter cannot be combined\n";
            return 2;
        }
        if (const std::string stray = StrayTestFile(); !stray.empty()) {
            std::cerr << stray << " defines tests, but CTest runs only the *_test.cpp sources\n";
            return 2;
        }
        const std::string filter = FilterForSource(source);
        if (filter.empty()) {
            std::cerr << "No tests are defined in " << source << '\n';
            return 2;
        }
        GTEST_FLAG_SET(filter, filter);
    }
    return RUN_ALL_TESTS();
}
