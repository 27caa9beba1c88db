// A missing component skips a test with its reason on a developer's machine and fails it
// where scripts/test said that every component is installed.

#include "MissingComponent.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Has a function of its own because the macro leaves the function it stands in: the test that
// calls it goes on and can look at what was reported.
void ServerMissing()
{
    SKIP_WITHOUT_COMPONENT() << "the test server is not installed";
    ADD_FAILURE() << "the test went on without its server";
}

TEST(MissingComponent, SkipsWithTheReasonOrFailsWhereTheTestCommandRequiresIt)
{
    struct Case {
        const char *variable;  // nullptr: not set
        ::testing::TestPartResult::Type result;
    };
    for (const Case c : {Case{nullptr, ::testing::TestPartResult::kSkip}, Case{"0", ::testing::TestPartResult::kSkip},
                         Case{"1", ::testing::TestPartResult::kFatalFailure}}) {
        SCOPED_TRACE(c.variable ? c.variable : "not set");
        ScopedEnvironment variable(ComponentsRequiredVariable, c.variable ? QByteArray(c.variable) : QByteArray());
        // The null value above does not stand for "not set", so the variable is removed by hand.
        // The scope is still needed in this case, as its end puts back what the test run itself
        // had set.
        if (!c.variable)
            qunsetenv(ComponentsRequiredVariable);
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            ServerMissing();
        }
        // The ADD_FAILURE behind the macro would be a second result, so exactly one shows that the
        // function was left. Asserted, as the lines below read result 0.
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results.GetTestPartResult(0).type(), c.result);
        EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("the test server is not installed"),
                  std::string::npos)
            << results.GetTestPartResult(0).message();
    }
}

}  // namespace
