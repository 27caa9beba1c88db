// The walk through every window (support/Walker.h says how, and what is never pressed) on a
// copy of the program's database with rows in every table the windows show, as a new user
// meets the program (the font-size option off) and with the largest font the font-size dialog
// offers.

#include "support/WalkRun.h"

#include "FbConnection.h"
#include "FbTransaction.h"
#include "WindowRows.h"

#include <gtest/gtest.h>

namespace {

class Walk : public ::testing::TestWithParam<int> {
protected:
    // One private home for both runs.
    static void SetUpTestSuite() { home = new WalkHome; }
    static void TearDownTestSuite() { delete home; }
    static inline WalkHome *home = nullptr;
};

TEST_P(Walk, EveryWindowOfTheMainMenu)
{
    const int fontSize = GetParam();
    const WalkResult walk = WalkThrough(fontSize, fontSize ? QString::number(fontSize) + QStringLiteral("pt") : QStringLiteral("aus"),
                                        [](FbConnection &Connection) {
                                            FbTransaction rows(Connection);
                                            WindowRows::insert(rows);
                                            rows.commit();
                                        });
    EXPECT_TRUE(walk.Findings.isEmpty()) << walk.Findings.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Schrift, Walk, ::testing::Values(0, 24), [](const ::testing::TestParamInfo<int> &Info) {
    return Info.param ? std::to_string(Info.param) + "pt" : std::string("Standard");
});

}  // namespace
