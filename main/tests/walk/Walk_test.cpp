// The walk through every window (support/Walker.h says how, and what is never pressed) on a
// copy of the program's database with rows in every table the windows show, as a new user
// meets the program (the font-size option off) and with the largest font the font-size dialog
// offers.

#include "support/WalkRun.h"
#include "support/WalkTargets.h"

#include "FbConnection.h"
#include "FbTransaction.h"
#include "WindowRows.h"

#include <gtest/gtest.h>

namespace {

class Walk : public ::testing::TestWithParam<int> {};

TEST_P(Walk, EveryWindowOfTheMainMenu)
{
    const int fontSize = GetParam();
    Walker::Options options;
    options.Targets = WalkTargets() + CashBookTargets();
    const WalkResult walk = WalkThrough(fontSize, fontSize ? QString::number(fontSize) + QStringLiteral("pt") : QStringLiteral("aus"),
                                        [](FbConnection &Connection) {
                                            FbTransaction rows(Connection);
                                            WindowRows::insert(rows);
                                            rows.commit();
                                        },
                                        options);
    EXPECT_TRUE(walk.Findings.isEmpty()) << walk.Findings.join(u'\n').toStdString();
}

// A walk that leaves out the main menu (walking only the start page, the first of a thousand
// parts) misses the menu's windows and says which.
TEST(WalkTargetList, AWalkWithoutTheMainMenuFailsNamingTheWindowsNotReached)
{
    Walker::Options options;
    options.Targets = WalkTargets();
    options.Parts = 1000;
    const WalkResult walk = WalkThrough(0, QStringLiteral("ohne-Menue"), [](FbConnection &) {}, options);
    for (const char *window : {"am_Adr", "am_kubAnfang", "am_Mailingliste", "am_NotizBrowser"})
        EXPECT_TRUE(walk.Findings.contains(QLatin1String(window) + QStringLiteral(": nicht erreicht")))
            << window << "\n" << walk.Findings.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Schrift, Walk, ::testing::Values(0, 24), [](const ::testing::TestParamInfo<int> &Info) {
    return Info.param ? std::to_string(Info.param) + "pt" : std::string("Standard");
});

}  // namespace
