// The real clock and the working date, both replaceable.

#include "Clocks.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class ClocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Noon rather than midnight, so that the working date has a time of day to drop.
        Clocks::setRealClock([] { return TDateTime(TDateTime::encodeDate(2024, 6, 15).value() + 0.5); });
    }
    // The clock is shared state; left in place, the frozen noon would reach later tests.
    void TearDown() override { Clocks::setRealClock({}); }
};

TEST_F(ClocksTest, RealClockAndWorkingDateAreReplaceable)
{
    EXPECT_EQ(Clocks::now().toDate(), QDate(2024, 6, 15));
    EXPECT_EQ(Clocks::workingDate().value(), TDateTime::encodeDate(2024, 6, 15).value());
    // The fraction 0.7 must be cut off, not rounded up to 3 January.
    Clocks::setWorkingDate(TDateTime(TDateTime::encodeDate(2023, 1, 2).value() + 0.7));
    EXPECT_EQ(Clocks::workingDate().value(), TDateTime::encodeDate(2023, 1, 2).value());
    // A zero date withdraws the one set above, so the working date follows the clock again.
    Clocks::setWorkingDate(TDateTime());
    EXPECT_EQ(Clocks::workingDate().toDate(), QDate(2024, 6, 15));
}

}  // namespace
