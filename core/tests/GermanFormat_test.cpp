// The fixed German formatter and parser of numbers, amounts and dates, independent of the
// machine's locale.

#include "GermanFormat.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "MissingComponent.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {

TEST(GermanFormatTest, FormatNumbersAndAmounts)
{
    struct Case {
        QString got;
        const char *want;
    };
    // Ties go away from zero here, unlike the half-even default of Currency division: raw -10050
    // is -1.005 and prints as -1,01. Rounding the largest amount to whole euros must not pass
    // through a raw value, since 922337203685478 * 10000 exceeds qint64; Currency::rounded throws
    // for the same amount.
    for (const Case &c : {
             Case{GermanFormat::formatFloat(1234567.891, 2, true), "1.234.567,89"},
             Case{GermanFormat::formatFloat(-1234.5, 2, true), "-1.234,50"},
             Case{GermanFormat::formatFloat(1234.5, 1, false), "1234,5"},
             Case{GermanFormat::formatFloat(0, 2), "0,00"},
             Case{GermanFormat::formatFloat(-0.001, 2), "0,00"},
             Case{GermanFormat::formatFloat(2.345, 2), "2,35"},
             Case{GermanFormat::formatFloat(-2.345, 2), "-2,35"},
             Case{GermanFormat::formatFloat(999.995, 2, true), "1.000,00"},
             Case{GermanFormat::formatFloat(0.5, 0), "1"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(12345678900)), "1.234.567,89"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(-12345678900)), "-1.234.567,89"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(-10050)), "-1,01"},
             Case{GermanFormat::formatCurrency(Currency()), "0,00"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(-4)), "0,00"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(25000), 0), "3"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(1234567), 4, false), "123,4567"},
             // the largest amounts rounded up to whole euros
             Case{GermanFormat::formatCurrency(Currency::fromRaw(std::numeric_limits<qint64>::max()), 0),
                  "922.337.203.685.478"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(std::numeric_limits<qint64>::min()), 0),
                  "-922.337.203.685.478"},
             Case{GermanFormat::formatCurrency(Currency::fromRaw(std::numeric_limits<qint64>::min())),
                  "-922.337.203.685.477,58"},
             Case{GermanFormat::formatInteger(-1234567, true), "-1.234.567"},
             Case{GermanFormat::formatFloatGeneral(1.5), "1,5"},
         })
        EXPECT_EQ(c.got, c.want);
}

TEST(GermanFormatTest, ParseFloat)
{
    struct Case {
        const char *text;
        bool ok;
        double value;
    };
    // The comma is the only decimal separator. A point is refused even where it would group
    // thousands, so typed amounts need withoutThousands first. Outer blanks, a sign, an exponent
    // and a missing digit group on one side of the comma are accepted. An overflowing 1e999 fails
    // instead of becoming infinity.
    for (const Case &c : {Case{"1,5", true, 1.5}, Case{" -2,5 ", true, -2.5}, Case{"1,5e3", true, 1500},
                          Case{",5", true, 0.5}, Case{"5,", true, 5}, Case{"+7", true, 7}, Case{"1.5", false, 0},
                          Case{"1.234,5", false, 0}, Case{"", false, 0}, Case{"abc", false, 0},
                          Case{"1,5x", false, 0}, Case{"-", false, 0}, Case{"1e", false, 0},
                          Case{"1,5,5", false, 0}, Case{"1e999", false, 0}}) {
        // A value no case expects, which shows that a failed parse leaves the caller's variable
        // untouched.
        double value = -99;
        EXPECT_EQ(GermanFormat::tryParseFloat(c.text, value), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -99) << c.text;
    }
    EXPECT_THROW(GermanFormat::parseFloat("x"), EConvertError);
}

// Qt programs take the machine's locale for the C library (QCoreApplication calls
// setlocale), so the parser must not depend on it.
TEST(GermanFormatTest, ParseFloatIgnoresTheMachineLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        SKIP_WITHOUT_COMPONENT() << "no German locale installed";
    double value = 0;
    // Under a German locale strtod expects a comma; a parser that turned the comma into a point
    // and relied on it would stop after the 1.
    const bool ok = GermanFormat::tryParseFloat("1,5", value);
    // Restored before the checks, as the locale belongs to the whole process and would affect
    // later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(value, 1.5);
}

TEST(GermanFormatTest, ParseCurrency)
{
    struct Case {
        const char *text;
        bool ok;
        qint64 raw;
    };
    // Ties at the fourth decimal go to the even raw value: 0,00005 is half a unit and gives 0,
    // 0,00015 is 1.5 units and gives 2. Later digits still count, so 0,000050001 is past the tie
    // and gives 1. At the upper edge ,58074999 rounds down to raw ...5807, the largest value,
    // while ,58075 is a tie that would go to ...5808 and is refused.
    for (const Case &c : {Case{"1234,56", true, 12345600}, Case{"-1234,56", true, -12345600},
                          Case{"0,00005", true, 0}, Case{"0,00015", true, 2}, Case{"-0,00015", true, -2},
                          Case{"0,000050001", true, 1}, Case{"1,23456", true, 12346}, Case{"1e2", true, 1000000},
                          Case{"922337203685477", true, 9223372036854770000}, Case{"1.234,56", false, 0},
                          Case{"abc", false, 0}, Case{"", false, 0},
                          // beyond the range of the fixed-point value
                          Case{"922337203685478", false, 0}, Case{"999999999999999", false, 0},
                          Case{"-999999999999999", false, 0},
                          // six or more decimals at the edge of the range round without overflow
                          Case{"119915882229991,899151", true, 1199158822299918992},
                          Case{"-119915882229991,899151", true, -1199158822299918992},
                          Case{"922337203685477,58074999", true, std::numeric_limits<qint64>::max()},
                          Case{"922337203685477,58075", false, 0}, Case{"922337203685477,580751", false, 0}}) {
        // Raw -99 matches no expected result, so the check below also proves that failure writes
        // nothing.
        Currency value = Currency::fromRaw(-99);
        EXPECT_EQ(GermanFormat::tryParseCurrency(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value.raw(), c.ok ? c.raw : -99) << c.text;
    }
}

TEST(GermanFormatTest, ThousandsPointsOfTypedAmounts)
{
    // Points go only when one to three digits lead and each following group has exactly three.
    // Anything else comes back unchanged, so that the parser refuses it by its point: 12.5 must
    // not silently become 125. Blanks and the sign are kept.
    const std::pair<const char *, const char *> cases[] = {
        {"1.000,00", "1000,00"}, {"1.234.567,89", "1234567,89"}, {"-1.000", "-1000"}, {" +12.345 ", " +12345 "},
        {"12.5", "12.5"},        {"1.2345,00", "1.2345,00"},     {"1.00000", "1.00000"}, {"1234.567", "1234.567"},
        {".000", ".000"},        {"1.000.00", "1.000.00"},       {"1,000.00", "1,000.00"}, {"", ""},
    };
    for (const auto &[typed, read] : cases)
        EXPECT_EQ(GermanFormat::withoutThousands(QString::fromLatin1(typed)), QString::fromLatin1(read)) << typed;
}

TEST(GermanFormatTest, ParseInt)
{
    struct Case {
        const char *text;
        bool ok;
        int value;
    };
    // Both "$" and "0x" introduce hexadecimal, so 1F gives 31, but a bare "$" is no number. The
    // limits of int are accepted and one more is refused rather than wrapped. Thousands points
    // fail here too.
    for (const Case &c : {Case{" 42", true, 42}, Case{"-7", true, -7}, Case{"+7", true, 7}, Case{"$1F", true, 31},
                          Case{"0x1f", true, 31}, Case{"2147483647", true, 2147483647},
                          Case{"-2147483648", true, std::numeric_limits<int>::min()}, Case{"2147483648", false, 0},
                          Case{"1.000", false, 0}, Case{"", false, 0}, Case{"-", false, 0}, Case{"1 2", false, 0},
                          Case{"$", false, 0}, Case{"12a", false, 0}}) {
        int value = -99;
        EXPECT_EQ(GermanFormat::tryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    EXPECT_THROW(GermanFormat::parseInt("x"), EConvertError);
}

// Fixes today at 15.06.2024, because a missing year and two-digit years are both completed from
// the current date.
class GermanDateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clocks::setRealClock([] { return TDateTime(TDateTime::encodeDate(2024, 6, 15).value() + 0.5); });
    }
    void TearDown() override { Clocks::setRealClock({}); }
};

TEST_F(GermanDateTest, ParseDate)
{
    struct Case {
        const char *text;
        bool ok;
        QDate date;
    };
    // Two-digit years fall into the hundred years from 50 before the current one: with 2024 that
    // is 1974 to 2073, so 74 becomes 1974 and 73 becomes 2073. Without a year 2024 is taken.
    // Century years follow the Gregorian rule, so 29.2. exists in 2000 but not in 1900.
    for (const Case &c : {Case{"1.2.2024", true, QDate(2024, 2, 1)}, Case{" 01.02.2024 ", true, QDate(2024, 2, 1)},
                          Case{"01.02.24", true, QDate(2024, 2, 1)}, Case{"1.2.74", true, QDate(1974, 2, 1)},
                          Case{"1.2.73", true, QDate(2073, 2, 1)}, Case{"1.2.0", true, QDate(2000, 2, 1)},
                          Case{"1.2", true, QDate(2024, 2, 1)}, Case{"29.2.2000", true, QDate(2000, 2, 29)},
                          Case{"29.02.2023", false, {}}, Case{"29.2.1900", false, {}}, Case{"32.1.2024", false, {}},
                          Case{"1.13.2024", false, {}}, Case{"1/2/2024", false, {}}, Case{"1.2.3.4", false, {}},
                          Case{"a.b.c", false, {}}, Case{"", false, {}}, Case{"1..2024", false, {}}}) {
        // Day -99 stands for "not written"; the failing cases must leave it as it is.
        TDateTime value(-99);
        EXPECT_EQ(GermanFormat::tryParseDate(c.text, value), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value.toDate(), c.date) << c.text;
        else
            EXPECT_EQ(value.value(), -99) << c.text;
    }
    EXPECT_THROW(GermanFormat::parseDate("31.02.2024"), EConvertError);

    TDateTime value;
    // Seconds may be left out when reading and count as zero; formatting writes them in any case.
    ASSERT_TRUE(GermanFormat::tryParseDateTime("01.02.2024 13:30", value));
    EXPECT_EQ(value.toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(13, 30)));
    EXPECT_EQ(GermanFormat::formatDateTime(value), "01.02.2024 13:30:00");
    // The hour ends at 23; midnight is not accepted as 24:00.
    EXPECT_FALSE(GermanFormat::tryParseTime("24:00", value));
}

TEST_F(GermanDateTest, TwoDigitYearsStayInsideTheCalendar)
{
    // Late in the calendar the window around the current year reaches past 9999; such a date
    // could not be written back in four digits.
    Clocks::setRealClock([] { return TDateTime(TDateTime::encodeDate(9999, 12, 31).value() + 0.5); });
    TDateTime value(-99);
    EXPECT_FALSE(GermanFormat::tryParseDate("2.9.2.", value));
    // The window now runs from 9949 to 10048: 48 would mean 10048 and is refused, 49 is its first
    // year, 9949.
    EXPECT_FALSE(GermanFormat::tryParseDate("1.1.48", value));
    EXPECT_EQ(value.value(), -99);
    ASSERT_TRUE(GermanFormat::tryParseDate("1.1.49", value));
    EXPECT_EQ(value.toDate(), QDate(9949, 1, 1));
    EXPECT_FALSE(GermanFormat::tryParseDate("1.1.10000", value));
}

}  // namespace
