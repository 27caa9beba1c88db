// The check after the parts of the confirming walk (WalkConfirm_test; CTest runs it after the
// last of them): every part left its record in this run, together they reached every window and
// dialog a sample walk must reach, and each dialog, question or file of the list Bestaetigen.txt
// beside this test was confirmed and read back in one of them.

#include "support/WalkRecord.h"
#include "support/WalkTargets.h"

#include <gtest/gtest.h>

namespace {

TEST(WalkConfirmAll, EveryPartRanAndTheirUnionConfirmedEveryListedDialog)
{
    const WalkRecords records = TakeRecords();
    ASSERT_FALSE(records.Token.isEmpty()) << "no token of a run: the records were checked already, or the set-up "
                                             "walk_WalkConfirm_leeren did not run (run the parts with ctest -L walk)";
    for (int part = 0; part < ConfirmParts; ++part) {
        EXPECT_TRUE(records.Parts.contains(part)) << "part " << part << " of the confirming walk left no record";
        if (records.Parts.contains(part)) {
            EXPECT_EQ(records.Parts[part], records.Token) << "the record of part " << part << " is of another run";
        }
    }
    for (const QString &target : WalkTargets() + SampleTargets())
        EXPECT_TRUE(records.Reached.contains(target)) << target.toStdString() << ": not reached by any part";
    const QStringList missing = NotConfirmed(ConfirmList(QStringLiteral(WALK_CONFIRM_LIST)), records);
    EXPECT_TRUE(missing.isEmpty()) << "not confirmed and read back: " << missing.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
