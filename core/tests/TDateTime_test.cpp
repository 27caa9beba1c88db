// Days since 30.12.1899 as a double: the calendar, leap years and the time of day before and
// after the epoch.

#include "TDateTime.h"

#include "Exceptions.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TDateTimeTest, DaysSinceEpochAndLeapYears)
{
    struct Case {
        int y, m, d;
        double value;
    };
    for (const Case &c : {Case{1899, 12, 30, 0}, Case{1899, 12, 29, -1}, Case{1900, 1, 1, 2}, Case{1900, 2, 28, 60},
                          Case{1900, 3, 1, 61}, Case{2000, 2, 29, 36585}, Case{2024, 2, 29, 45351},
                          Case{2024, 1, 1, 45292}, Case{1, 1, 1, -693593}}) {
        const QDate date(c.y, c.m, c.d);
        EXPECT_EQ(TDateTime::encodeDate(c.y, c.m, c.d).value(), c.value) << date.toString().toStdString();
        EXPECT_EQ(TDateTime::fromDate(date).value(), c.value);
        EXPECT_EQ(TDateTime(c.value).toDate(), date);
    }
    EXPECT_THROW(TDateTime::encodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::encodeDate(2023, 2, 29), EConvertError);
    EXPECT_EQ(TDateTime::encodeDate(1899, 12, 30).dayOfWeek(), 6);  // Saturday
    EXPECT_EQ(TDateTime::encodeDate(2024, 3, 3).dayOfWeek(), 0);    // Sunday
}

TEST(TDateTimeTest, TimeFractionBeforeAndAfterEpoch)
{
    // Before the epoch the fraction is still the time of day: -1.25 is 29.12.1899 06:00.
    const QDateTime beforeEpoch(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_EQ(TDateTime(-1.25).toDateTime(), beforeEpoch);
    EXPECT_EQ(TDateTime::fromDateTime(beforeEpoch).value(), -1.25);
    EXPECT_EQ(TDateTime(-1.25).timeFraction(), 0.25);
    EXPECT_EQ(TDateTime(-1.25).datePart().value(), -1.0);
    EXPECT_EQ(TDateTime(-2.75).toTime(), QTime(18, 0));

    const QDateTime noon(QDate(2024, 2, 29), QTime(12, 0));
    EXPECT_EQ(TDateTime::fromDateTime(noon).value(), 45351.5);
    EXPECT_EQ(TDateTime(45351.5).toDateTime(), noon);
    EXPECT_EQ(TDateTime::encodeTime(18, 0, 0).value(), 0.75);

    // Round trips keep the millisecond.
    const QDateTime odd(QDate(2023, 7, 9), QTime(23, 59, 59, 999));
    EXPECT_EQ(TDateTime::fromDateTime(odd).toDateTime(), odd);
    // A time that rounds up to midnight belongs to the next day.
    EXPECT_EQ(TDateTime(45292.9999999999).toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    EXPECT_TRUE(TDateTime().isZero());
    EXPECT_FALSE(TDateTime(-1).isSet());
}

}  // namespace
