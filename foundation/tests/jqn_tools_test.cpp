/*
 * Checks the general helpers: version texts, environment variables in paths, path delimiters,
 * string lists, local addresses, the program's file version and the switching of an edit field
 * with its label. Most compare plain results, but the path test sets environment variables and the
 * last test sets the application version, both for the whole process.
 */
#include "jqn_tools.h"

#include "QtPrinters.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The sign is the reverse of a usual comparison: -1 means the first version is newer, 1 that the
// second is. Parts compare as numbers, so 10 beats 9, and a part that is no number counts as 0,
// which makes "x.2" equal to "0.2".
TEST(CompareVersionText, DottedVersions)
{
    const struct {
        const char *a;
        const char *b;
        int result;
    } cases[] = {
        {"1.2.10", "1.2.9", -1},
        {"1.10", "1.9", -1},
        {"1.2.9", "1.2.10", 1},
        {"5.2.2536", "5.2.2536", 0},
        // A missing part counts as 0: "1.2" is older than "1.2.1" (it used to compare equal,
        // so an update could be missed), but equal to "1.2.0".
        {"1.2", "1.2.1", 1},
        {"1.2.1", "1.2", -1},
        {"1.2", "1.2.0", 0},
        {"x.2", "0.2", 0},
        {"", "1", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareVersionText(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.result)
            << c.a << " vs " << c.b;
}

TEST(NextVersionNumber, TakesThePartBeforeTheDot)
{
    // The text is passed by reference and loses the part that was read together with its dot, so
    // repeated calls walk through the version; an empty text marks the end.
    QString text = QStringLiteral("12.3.4");
    EXPECT_EQ(NextVersionNumber(text), 12);
    EXPECT_EQ(text, QStringLiteral("3.4"));
    text = QStringLiteral(".5");
    EXPECT_EQ(NextVersionNumber(text), 0);
    EXPECT_EQ(text, QString());
    text = QStringLiteral("7");
    EXPECT_EQ(NextVersionNumber(text), 7);
    EXPECT_EQ(text, QString());
}

TEST(EnvironmentPaths, ExpandAndReplaceVariables)
{
    // The expected texts below rest on these values, with TEMP placed inside LOCALAPPDATA on
    // purpose.
    qputenv("APPDATA", "/home/anna/.config");
    qputenv("LOCALAPPDATA", "/home/anna/.local/share");
    qputenv("TEMP", "/home/anna/.local/share/Temp");
    qunsetenv("ORGA_UNSET");

    EXPECT_EQ(ExpandEnvStr(QStringLiteral("%APPDATA%/Quarzlicht")), QStringLiteral("/home/anna/.config/Quarzlicht"));
    // Variable names are found in any case. An unset variable and a single percent sign stay in
    // the text as they are.
    EXPECT_EQ(ExpandEnvStr(QStringLiteral("%appdata%/x")), QStringLiteral("/home/anna/.config/x"));
    EXPECT_EQ(ExpandEnvStr(QStringLiteral("%ORGA_UNSET%/x %")), QStringLiteral("%ORGA_UNSET%/x %"));

    EXPECT_EQ(PathToEnvironmentStrings(QStringLiteral("/home/anna/.config/Quarzlicht/a.ini")),
              QStringLiteral("%APPDATA%/Quarzlicht/a.ini"));
    // The local data folder is listed before the temporary folder inside it.
    EXPECT_EQ(PathToEnvironmentStrings(QStringLiteral("/HOME/anna/.local/share/Temp/b.txt")),
              QStringLiteral("%LOCALAPPDATA%/Temp/b.txt"));
    // A path under none of the folders comes back unchanged.
    EXPECT_EQ(PathToEnvironmentStrings(QStringLiteral("/srv/daten/c.txt")), QStringLiteral("/srv/daten/c.txt"));
    // Round trip: the stored form expands back to the path.
    EXPECT_EQ(ExpandEnvStr(PathToEnvironmentStrings(QStringLiteral("/home/anna/.config/d"))),
              QStringLiteral("/home/anna/.config/d"));
}

TEST(Tools, PathDelimiterAndLists)
{
    // Trims first and then adds the delimiter only if it is missing; an empty text becomes "/",
    // the root folder, so callers must catch an empty path beforehand.
    EXPECT_EQ(TrimIncludePathDelimiter(QStringLiteral(" /tmp/x ")), QStringLiteral("/tmp/x/"));
    EXPECT_EQ(TrimIncludePathDelimiter(QStringLiteral("/tmp/x/")), QStringLiteral("/tmp/x/"));
    EXPECT_EQ(TrimIncludePathDelimiter(QString()), QStringLiteral("/"));
    EXPECT_TRUE(GetTempPathStr().endsWith(u'/'));

    QStringList list = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    // Returns the index of the entry, whether found or added. The search ignores case, so "beta"
    // finds "Beta" at 1 and the list does not grow; removing ignores case too and skips a missing
    // entry.
    EXPECT_EQ(StringListAddUnique(list, QStringLiteral("beta")), 1);
    EXPECT_EQ(StringListAddUnique(list, QStringLiteral("Gamma")), 2);
    StringListRemove(list, QStringLiteral("ALPHA"));
    StringListRemove(list, QStringLiteral("Delta"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")}));

    // The old entry proves that the list is replaced, not extended. The addresses depend on the
    // machine, so only their form with three dots is checked.
    QStringList addresses = {QStringLiteral("alt")};
    EXPECT_TRUE(GetLocalIPAddresses(addresses));
    EXPECT_FALSE(addresses.contains(QStringLiteral("alt")));
    for (const QString &address : addresses)
        EXPECT_EQ(address.count(u'.'), 3) << address.toStdString();
    EXPECT_FALSE(IsWow64());
}

TEST(Tools, FileVersionOfTheProgramOnly)
{
    // The application object must exist before the file path is asked for and before the first
    // widget is created.
    TestApplication::instance();
    QCoreApplication::setApplicationVersion(QStringLiteral("5.2.2536"));
    // The version is filled up to four parts, hence the ".0" at the end. It comes from the running
    // application; another file gives an empty text.
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), QStringLiteral("5.2.2536.0"));
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/bin/sh")), QString());

    QWidget form;
    auto *edit = new QLineEdit(&form);
    auto *label = new QLabel(QStringLiteral("&Name"), &form);
    auto *other = new QLabel(QStringLiteral("Anderes"), &form);
    // The buddy link is what ties the label to the edit field. The second label has none and must
    // stay enabled.
    label->setBuddy(edit);
    EnableEditWithLabel(edit, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(other->isEnabled());
    EnableEditWithLabel(edit, true);
    EXPECT_TRUE(label->isEnabled());
}

}  // namespace
