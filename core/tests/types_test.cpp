/*
 * Checks the basic value types and text conversions: dates as day counts, money as fixed-point
 * integers with four decimals, Windows-1252 bytes, German number and date texts, the replaceable
 * clocks and the headless interaction. Most tests walk a table of inputs with expected results, so
 * a new case is usually one more row. The parser tests fill the output variable with -99 first, to
 * show that a failed try-parse leaves it alone, while the throwing variants report the same
 * failure as EConvertError. Locale, clock, working date and installed interaction are shared by
 * the whole process, so a test that changes one puts it back before it ends.
 */
#include "Clocks.h"
#include "Currency.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "TDateTime.h"
#include "UserInteraction.h"
#include "Win1252.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using Rounding = Currency::Rounding;

// --- TDateTime --------------------------------------------------------------------------

TEST(TDateTimeTest, DaysSinceEpochAndLeapYears)
{
    // The value is the number of days since 30.12.1899, negative before that day.
    struct Case {
        int y, m, d;
        double value;
    };
    // 28.02.1900 is 60 and 01.03.1900 is 61: the two are neighbours because 1900 had no 29
    // February. The last row is the first day of year 1, far on the negative side.
    for (const Case &c : {Case{1899, 12, 30, 0}, Case{1899, 12, 29, -1}, Case{1900, 1, 1, 2}, Case{1900, 2, 28, 60},
                          Case{1900, 3, 1, 61}, Case{2000, 2, 29, 36585}, Case{2024, 2, 29, 45351},
                          Case{2024, 1, 1, 45292}, Case{1, 1, 1, -693593}}) {
        // QDate supplies an independent calendar, so a mistake in the day arithmetic cannot cancel
        // itself out between encoding and decoding. Whole day numbers are exact in a double and
        // may be compared with ==.
        const QDate date(c.y, c.m, c.d);
        EXPECT_EQ(TDateTime::encodeDate(c.y, c.m, c.d).value(), c.value) << date.toString().toStdString();
        EXPECT_EQ(TDateTime::fromDate(date).value(), c.value);
        EXPECT_EQ(TDateTime(c.value).toDate(), date);
    }
    // 1900 is divisible by 100 but not by 400 and so is no leap year, unlike 2000 in the table; an
    // impossible day throws instead of rolling over into March.
    EXPECT_THROW(TDateTime::encodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(TDateTime::encodeDate(2023, 2, 29), EConvertError);
    // Weekdays run from 0 for Sunday to 6 for Saturday, unlike QDate::dayOfWeek(), which counts
    // Monday as 1 and Sunday as 7.
    EXPECT_EQ(TDateTime::encodeDate(1899, 12, 30).dayOfWeek(), 6);  // Saturday
    EXPECT_EQ(TDateTime::encodeDate(2024, 3, 3).dayOfWeek(), 0);    // Sunday
}

TEST(TDateTimeTest, TimeFractionBeforeAndAfterEpoch)
{
    // Before the epoch the fraction is still the time of day: -1.25 is 29.12.1899 06:00.
    const QDateTime beforeEpoch(QDate(1899, 12, 29), QTime(6, 0));
    // The whole part is cut towards zero, not rounded down: -1.25 gives day -1 and a quarter of a
    // day, 06:00. Rounding down would give day -2 and 18:00. Values before the epoch therefore do
    // not sort in the order of time within a day.
    EXPECT_EQ(TDateTime(-1.25).toDateTime(), beforeEpoch);
    EXPECT_EQ(TDateTime::fromDateTime(beforeEpoch).value(), -1.25);
    EXPECT_EQ(TDateTime(-1.25).timeFraction(), 0.25);
    EXPECT_EQ(TDateTime(-1.25).datePart().value(), -1.0);
    // The sign is dropped from the fraction: 0.75 of a day is 18:00.
    EXPECT_EQ(TDateTime(-2.75).toTime(), QTime(18, 0));

    const QDateTime noon(QDate(2024, 2, 29), QTime(12, 0));
    EXPECT_EQ(TDateTime::fromDateTime(noon).value(), 45351.5);
    EXPECT_EQ(TDateTime(45351.5).toDateTime(), noon);
    EXPECT_EQ(TDateTime::encodeTime(18, 0, 0).value(), 0.75);

    // Round trips keep the millisecond.
    const QDateTime odd(QDate(2023, 7, 9), QTime(23, 59, 59, 999));
    // One millisecond is about 0.0000000116 of a day, so the last millisecond before midnight
    // shows whether the conversion back rounds to the nearest millisecond without slipping into
    // the next day.
    EXPECT_EQ(TDateTime::fromDateTime(odd).toDateTime(), odd);
    // A time that rounds up to midnight belongs to the next day.
    EXPECT_EQ(TDateTime(45292.9999999999).toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    EXPECT_TRUE(TDateTime().isZero());
    // -1 counts as not set, although it is also the valid day 29.12.1899 in the table above.
    EXPECT_FALSE(TDateTime(-1).isSet());
}

// --- Currency ---------------------------------------------------------------------------

TEST(CurrencyTest, RoundedAndCents)
{
    // The raw value counts ten-thousandths, so 100 raw are one cent and 150 raw are one and a half
    // cents.
    struct Case {
        qint64 raw;
        Rounding rounding;
        qint64 rounded2;  // raw after rounding to two decimals
    };
    // The modes differ at exact halves: 250 raw are 2.5 cents, which become 3 away from zero but 2
    // with HalfEven. One raw unit more, 251, is past the half and gives 3 there too. Truncate cuts
    // towards zero on both sides, so -199 becomes -100.
    for (const Case &c : {Case{125, Rounding::HalfAwayFromZero, 100}, Case{150, Rounding::HalfAwayFromZero, 200},
                          Case{-150, Rounding::HalfAwayFromZero, -200}, Case{250, Rounding::HalfAwayFromZero, 300},
                          Case{150, Rounding::HalfEven, 200}, Case{250, Rounding::HalfEven, 200},
                          Case{-250, Rounding::HalfEven, -200}, Case{251, Rounding::HalfEven, 300},
                          Case{199, Rounding::Truncate, 100}, Case{-199, Rounding::Truncate, -100}}) {
        const Currency amount = Currency::fromRaw(c.raw);
        EXPECT_EQ(amount.rounded(2, c.rounding).raw(), c.rounded2) << c.raw << " " << int(c.rounding);
        // rounded() keeps the four-decimal scale while toCents() changes it; multiplied by 100
        // both must agree.
        EXPECT_EQ(amount.toCents(c.rounding) * 100, c.rounded2) << c.raw << " " << int(c.rounding);
    }
    EXPECT_EQ(Currency::fromRaw(12345).rounded(0, Rounding::HalfAwayFromZero).raw(), 10000);
    // 1.5 lies halfway between 1 and 2 and goes to the even 2.
    EXPECT_EQ(Currency::fromRaw(15000).rounded(0, Rounding::HalfEven).raw(), 20000);
    // -1.2250 is -122.5 cents; HalfEven would give -122 here, so the result shows which mode is
    // the default.
    EXPECT_EQ(Currency::fromRaw(-12250).toCents(), -123);  // default: half away from zero
    // The constructor takes whole units, unlike fromRaw(): 12 is stored as 12 times 10000.
    EXPECT_EQ(Currency(12).raw(), 120000);
    EXPECT_EQ(Currency::fromCents(-1234).raw(), -123400);
}

TEST(CurrencyTest, MultiplyAndDivide)
{
    // Multiplying by this value halves the raw amount, so every odd raw amount lands exactly on a
    // rounding half.
    const Currency half = Currency::fromRaw(5000);  // 0,5
    struct Case {
        Currency got;
        qint64 want;
    };
    // One raw unit times 0.5 is half a unit, which HalfEven drops and HalfAwayFromZero keeps. In
    // the large product the raw factors 10^13 and 10^7 multiply to 10^20, more than 64 bits hold,
    // although the result of 10^16 fits; the intermediate value needs a wider range. Without a
    // mode, 1 divided by 2 gives 0 and 3 divided by 2 gives 2, so division rounds half to even by
    // default, unlike toCents().
    for (const Case &c : {
             Case{Currency::fromRaw(1).multiply(half, Rounding::HalfEven), 0},
             Case{Currency::fromRaw(1).multiply(half, Rounding::HalfAwayFromZero), 1},
             Case{Currency::fromRaw(-1).multiply(half, Rounding::HalfAwayFromZero), -1},
             Case{Currency::fromRaw(-1).multiply(half, Rounding::HalfEven), 0},
             Case{Currency::fromRaw(3).multiply(half), 2},
             Case{Currency(1000000000).multiply(Currency(1000)), 1000000000000 * Currency::Scale},
             Case{Currency(10).divide(qint64(3)), 33333},
             Case{Currency(2).divide(Currency(3)), 6667},
             Case{Currency(-2).divide(Currency(3)), -6667},
             Case{Currency::fromRaw(1).divide(qint64(2)), 0},
             Case{Currency::fromRaw(3).divide(qint64(2)), 2},
             Case{Currency::fromRaw(1).divide(qint64(2), Rounding::HalfAwayFromZero), 1},
             Case{Currency::fromRaw(-1).divide(qint64(-2)), 0},
             Case{Currency(1).divide(Currency::fromRaw(-3), Rounding::Truncate), -33333333},
         })
        EXPECT_EQ(c.got.raw(), c.want);
    // A default-constructed Currency is zero, so both overloads of divide() meet a zero divisor.
    EXPECT_THROW(Currency(1).divide(Currency()), EZeroDivide);
    EXPECT_THROW(Currency(1).divide(qint64(0)), EZeroDivide);
}

TEST(CurrencyTest, FromDouble)
{
    // The fifth decimal decides: 12345.6 raw units become 12346, and -12345.4 become -12345.
    EXPECT_EQ(Currency::fromDouble(1.23456).raw(), 12346);
    EXPECT_EQ(Currency::fromDouble(-1.23454).raw(), -12345);
    // 0,03125 and 0,09375 are exact halves at the fourth decimal.
    EXPECT_EQ(Currency::fromDouble(0.03125).raw(), 312);
    // 937.5 raw units go up to the even 938, while 312.5 above go down to 312; together they show
    // that the default is HalfEven.
    EXPECT_EQ(Currency::fromDouble(0.09375).raw(), 938);
    EXPECT_EQ(Currency::fromDouble(-0.03125).raw(), -312);
    EXPECT_EQ(Currency::fromDouble(0.03125, Rounding::HalfAwayFromZero).raw(), 313);
    // 312.9 raw units lose their fraction, and the negative counterpart is cut towards zero as
    // well.
    EXPECT_EQ(Currency::fromDouble(0.03129, Rounding::Truncate).raw(), 312);
    EXPECT_EQ(Currency::fromDouble(-0.03129, Rounding::Truncate).raw(), -312);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), EConvertError);
    // 10^16 would need 10^20 raw units, beyond the 64-bit raw value; it must throw and not wrap
    // around.
    EXPECT_THROW(Currency::fromDouble(1e16), EConvertError);
}

// --- Win1252 ----------------------------------------------------------------------------

TEST(Win1252Test, RoundTripAndUnmappable)
{
    // The first three characters sit in the range 0x80 to 0x9F, where Windows-1252 differs from
    // Latin-1; a plain Latin-1 conversion would pass the umlauts but fail on these.
    const QString text = "€„™äöüß";
    const QByteArray bytes("\x80\x84\x99\xE4\xF6\xFC\xDF");
    EXPECT_EQ(Win1252::encode(text), bytes);
    EXPECT_EQ(Win1252::decode(bytes), text);
    EXPECT_TRUE(Win1252::canEncode(text));

    // Each character without a byte becomes one question mark, so the loss is silent; canEncode()
    // tells a caller beforehand.
    EXPECT_EQ(Win1252::encode("Şahin ✓"), QByteArray("?ahin ?"));
    EXPECT_FALSE(Win1252::canEncode("Şahin"));
    // The five undefined bytes survive a round trip as their control characters.
    EXPECT_EQ(Win1252::encode(Win1252::decode(QByteArray("\x81\x8D"))), QByteArray("\x81\x8D"));
}

// --- GermanFormat -----------------------------------------------------------------------

TEST(GermanFormatTest, FormatNumbersAndAmounts)
{
    struct Case {
        QString got;
        const char *want;
    };
    // Exact halves go away from zero: raw 25000 is 2.5 and prints as 3, raw -10050 is -1.005 and
    // prints as -1,01. A negative value that rounds to zero loses its minus sign, as -0.001 and
    // raw -4 show. formatCurrency() without further arguments gives two decimals and thousands
    // dots.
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
             Case{GermanFormat::formatInteger(-1234567, true), "-1.234.567"},
             Case{GermanFormat::formatFloatGeneral(1.5), "1,5"},
         })
        EXPECT_EQ(c.got, c.want);
}

TEST(GermanFormatTest, ParseFloat)
{
    // The value is looked at only where ok is true; the zeros in the failing rows are fillers.
    struct Case {
        const char *text;
        bool ok;
        double value;
    };
    // The comma is the only decimal sign, and a dot is refused even as a thousands separator, so
    // grouped output of formatFloat() cannot be read back. Outer blanks, a plus sign, an exponent
    // and a missing digit group on one side of the comma are accepted. A number too large for a
    // double, 1e999, fails and does not become infinity.
    for (const Case &c : {Case{"1,5", true, 1.5}, Case{" -2,5 ", true, -2.5}, Case{"1,5e3", true, 1500},
                          Case{",5", true, 0.5}, Case{"5,", true, 5}, Case{"+7", true, 7}, Case{"1.5", false, 0},
                          Case{"1.234,5", false, 0}, Case{"", false, 0}, Case{"abc", false, 0},
                          Case{"1,5x", false, 0}, Case{"-", false, 0}, Case{"1e", false, 0},
                          Case{"1,5,5", false, 0}, Case{"1e999", false, 0}}) {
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
    // Copied into a string, because the buffer setlocale() returns may be overwritten by the next
    // call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The locale's name is spelled differently between systems. A failed call returns null and
    // changes nothing, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    double value = 0;
    const bool ok = GermanFormat::tryParseFloat("1,5", value);
    // Put back before the checks, so that neither their output nor a later test runs under the
    // German locale.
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
    // Amounts round half to even at the fourth decimal: 0,00005 is half a raw unit and becomes 0,
    // 0,00015 is one and a half and becomes 2. Digits further back still count, so 0,000050001 is
    // past the half and gives 1. 922337203685477 is the largest whole amount whose raw value fits
    // into 64 bits; one more is refused.
    for (const Case &c : {Case{"1234,56", true, 12345600}, Case{"-1234,56", true, -12345600},
                          Case{"0,00005", true, 0}, Case{"0,00015", true, 2}, Case{"-0,00015", true, -2},
                          Case{"0,000050001", true, 1}, Case{"1,23456", true, 12346}, Case{"1e2", true, 1000000},
                          Case{"922337203685477", true, 9223372036854770000}, Case{"1.234,56", false, 0},
                          Case{"abc", false, 0}, Case{"", false, 0},
                          // beyond the range of the fixed-point value
                          Case{"922337203685478", false, 0}, Case{"999999999999999", false, 0},
                          Case{"-999999999999999", false, 0}}) {
        // The sentinel separates a parsed zero, as from 0,00005, from a failure that left the
        // variable untouched.
        Currency value = Currency::fromRaw(-99);
        EXPECT_EQ(GermanFormat::tryParseCurrency(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value.raw(), c.ok ? c.raw : -99) << c.text;
    }
}

TEST(GermanFormatTest, ParseInt)
{
    struct Case {
        const char *text;
        bool ok;
        int value;
    };
    // Both "$" and "0x" introduce hexadecimal digits, but the prefix alone is no number. The
    // limits of int are accepted exactly, and one above the maximum fails without wrapping. Blanks
    // may lead but not separate digits, and thousands dots are refused.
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

// Fixes the current time for the date tests, because a date without a year, or with a two-digit
// one, is completed from today and would otherwise change its meaning over the years.
class GermanDateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Noon of 15.06.2024: the half day lets a test notice when a time of day slips into a
        // value that should be a pure date.
        Clocks::setRealClock([] { return TDateTime(TDateTime::encodeDate(2024, 6, 15).value() + 0.5); });
    }
    // The clock is shared by the whole process, so the fixed one is removed after each test.
    void TearDown() override { Clocks::setRealClock({}); }
};

TEST_F(GermanDateTest, ParseDate)
{
    struct Case {
        const char *text;
        bool ok;
        QDate date;
    };
    // With the clock in 2024, the two-digit year 73 means 2073 and 74 means 1974, so the century
    // changes between them. "1.2" takes the year 2024 from the clock. Days that do not exist,
    // other separators, and missing or surplus parts are refused.
    for (const Case &c : {Case{"1.2.2024", true, QDate(2024, 2, 1)}, Case{" 01.02.2024 ", true, QDate(2024, 2, 1)},
                          Case{"01.02.24", true, QDate(2024, 2, 1)}, Case{"1.2.74", true, QDate(1974, 2, 1)},
                          Case{"1.2.73", true, QDate(2073, 2, 1)}, Case{"1.2.0", true, QDate(2000, 2, 1)},
                          Case{"1.2", true, QDate(2024, 2, 1)}, Case{"29.2.2000", true, QDate(2000, 2, 29)},
                          Case{"29.02.2023", false, {}}, Case{"29.2.1900", false, {}}, Case{"32.1.2024", false, {}},
                          Case{"1.13.2024", false, {}}, Case{"1/2/2024", false, {}}, Case{"1.2.3.4", false, {}},
                          Case{"a.b.c", false, {}}, Case{"", false, {}}, Case{"1..2024", false, {}}}) {
        // -99 is itself a valid day before the epoch, so failing rows compare the number and not
        // the date.
        TDateTime value(-99);
        EXPECT_EQ(GermanFormat::tryParseDate(c.text, value), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value.toDate(), c.date) << c.text;
        else
            EXPECT_EQ(value.value(), -99) << c.text;
    }
    EXPECT_THROW(GermanFormat::parseDate("31.02.2024"), EConvertError);

    TDateTime value;
    // An assert, since the next two checks read the parsed value.
    ASSERT_TRUE(GermanFormat::tryParseDateTime("01.02.2024 13:30", value));
    EXPECT_EQ(value.toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(13, 30)));
    // The output carries seconds even though the input had none.
    EXPECT_EQ(GermanFormat::formatDateTime(value), "01.02.2024 13:30:00");
    // Hour 24 is refused and not taken as midnight of the next day.
    EXPECT_FALSE(GermanFormat::tryParseTime("24:00", value));
}

TEST_F(GermanDateTest, ClocksAreReplaceable)
{
    EXPECT_EQ(Clocks::now().toDate(), QDate(2024, 6, 15));
    // The clock stands at noon, yet the working date is the whole day number: the time is cut off.
    EXPECT_EQ(Clocks::workingDate().value(), TDateTime::encodeDate(2024, 6, 15).value());
    // A working date set by hand loses its time too, here the 0.7; rounding would have moved it to
    // 3 January.
    Clocks::setWorkingDate(TDateTime(TDateTime::encodeDate(2023, 1, 2).value() + 0.7));
    EXPECT_EQ(Clocks::workingDate().value(), TDateTime::encodeDate(2023, 1, 2).value());
    // A zero date removes the override, and the working date follows the clock again. Without
    // this, later tests would still see 2023.
    Clocks::setWorkingDate(TDateTime());
    EXPECT_EQ(Clocks::workingDate().toDate(), QDate(2024, 6, 15));
}

// --- HeadlessInteraction ----------------------------------------------------------------

TEST(HeadlessInteractionTest, AnswersFromQueueThenDefaults)
{
    using B = UserInteraction::Button;
    HeadlessInteraction ui;
    UserInteraction::Message question{UserInteraction::Kind::Confirmation, "Frage", "Löschen?", {B::Yes, B::No}, B::No};
    // No buttons and no default: ask() must still return something, and that is Ok.
    UserInteraction::Message info{UserInteraction::Kind::Information, "Info", "Fertig", {}, B::None};
    // The default is None although there are buttons, so the first in the list is the answer.
    UserInteraction::Message choice{UserInteraction::Kind::Warning, "W", "?", {B::Retry, B::Abort}, B::None};

    ui.queueAnswer(B::Yes);
    EXPECT_EQ(ui.ask(question), B::Yes);
    EXPECT_EQ(ui.ask(question), B::No);  // queue empty: the default button
    EXPECT_EQ(ui.ask(info), B::Ok);
    EXPECT_EQ(ui.ask(choice), B::Retry);
    ASSERT_EQ(ui.messages.size(), 4);
    EXPECT_EQ(ui.messages[0].text, "Löschen?");

    QString value = "Vorschlag";
    ui.queueInput(QString("Eingabe"));
    // Queued inputs are used in order, so this cancel meets the second prompt, and the third finds
    // the queue empty.
    ui.queueInput(std::nullopt);
    EXPECT_TRUE(ui.inputText("Titel", "Name:", value));
    EXPECT_EQ(value, "Eingabe");
    EXPECT_FALSE(ui.inputText("Titel", "Name2:", value));
    EXPECT_FALSE(ui.inputText("Titel", "Name3:", value));  // nothing queued: cancelled
    EXPECT_EQ(value, "Eingabe");
    // Cancelled prompts are recorded as well, in the order they were asked.
    EXPECT_EQ(ui.prompts, QStringList({"Name:", "Name2:", "Name3:"}));
}

TEST(HeadlessInteractionTest, InstalledImplementation)
{
    EXPECT_NE(dynamic_cast<HeadlessInteraction *>(&UserInteraction::current()), nullptr);
    auto own = std::make_unique<HeadlessInteraction>();
    HeadlessInteraction *raw = own.get();
    // Ownership passes to UserInteraction; raw stays behind to recognise the object by its
    // address.
    UserInteraction::install(std::move(own));
    EXPECT_EQ(&UserInteraction::current(), raw);
    // Null brings back a headless implementation, so tests that run later do not depend on the
    // object installed here.
    UserInteraction::install(nullptr);
    EXPECT_NE(dynamic_cast<HeadlessInteraction *>(&UserInteraction::current()), nullptr);
}
