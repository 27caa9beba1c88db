// The check after the parts of the confirming walk (WalkConfirm_test; CTest runs it after the
// last of them): every part left its record, together they reached every window and dialog a
// sample walk must reach, and each dialog, question or file of the list Bestaetigen.txt beside
// this test was confirmed in one of them.

#include "support/WalkRecord.h"
#include "support/WalkTargets.h"

#include <gtest/gtest.h>

namespace {

TEST(WalkConfirmAll, EveryPartRanAndTheirUnionConfirmedEveryListedDialog)
{
    const WalkRecords records = ReadRecords();
    for (int part = 0; part < ConfirmParts; ++part)
        EXPECT_TRUE(records.Parts.contains(part)) << "part " << part << " of the confirming walk left no record";
    for (const QString &target : WalkTargets() + SampleTargets())
        EXPECT_TRUE(records.Reached.contains(target)) << target.toStdString() << ": not reached by any part";
    const QStringList missing = NotConfirmed(QStringLiteral(WALK_CONFIRM_LIST), records.Confirmed);
    EXPECT_TRUE(missing.isEmpty()) << "not confirmed: " << missing.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
