/*
 * Checks how DatumAusText completes a date typed without its month or year: forwards from today
 * when inFuture is true, backwards when it is false. The fixture sets the real clock to a chosen
 * day and the working date to an unrelated one, so a result that used the wrong clock would show.
 * A test has to call today() before it parses. TearDown puts both clocks back, so later tests do
 * not see the fixed day.
 */
#include "jqnDatumAusText.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

// Today is the real clock's date; the working date must not matter.
class DatumAusTextTest : public ::testing::Test {
protected:
    void today(const char *date)
    {
        const TDateTime day = D(date);
        // The clock shows 09:36 on that day, as 0.4 of a day is 9.6 hours, so a time of day must
        // not disturb the comparison. The day is captured by value because the clock is read after
        // this function has returned.
        Clocks::setRealClock([day] { return day + 0.4; });
    }
    void SetUp() override { Clocks::setWorkingDate(D("01.01.2000")); }
    void TearDown() override
    {
        Clocks::setRealClock({});
        Clocks::setWorkingDate(TDateTime());
    }
    static QString parse(const char *text, bool inFuture)
    {
        return GermanFormat::formatDate(DatumAusText(QString::fromLatin1(text), inFuture));
    }
};

}  // namespace

TEST_F(DatumAusTextTest, CompletesTowardsTheFutureAndThePast)
{
    struct Case {
        const char *today;
        const char *text;
        bool inFuture;
        const char *expected;
    };
    // A lone day moves month by month and skips months that lack it: 31 backwards from 15.03.
    // passes February and gives 31.01. With a typed month only the year moves, and a missing day
    // is shortened: 29.2 becomes 28.02.2025 and does not wait for the next leap year.
    const Case cases[] = {
        {"15.03.2024", "20", true, "20.03.2024"},
        {"15.03.2024", "15", true, "15.03.2024"},  // today counts on both sides
        {"15.03.2024", "15", false, "15.03.2024"},
        {"15.03.2024", "10", true, "10.04.2024"},
        {"15.03.2024", "31", true, "31.03.2024"},
        {"15.03.2024", "20.3", true, "20.03.2024"},
        {"15.03.2024", "10.3", true, "10.03.2025"},
        {"15.03.2024", "1.1", true, "01.01.2025"},
        {"15.03.2024", "10", false, "10.03.2024"},
        {"15.03.2024", "20", false, "20.02.2024"},
        {"15.03.2024", "31", false, "31.01.2024"},  // February has no 31st
        {"15.03.2024", "20.3", false, "20.03.2023"},
        {"15.03.2024", "10.3", false, "10.03.2024"},
        {"15.03.2024", "20.", true, "20.03.2024"},
        {"15.03.2024", " 20. ", true, "20.03.2024"},
        {"15.03.2024", "05.03.24", true, "05.03.2024"},  // a full date stays as typed
        {"15.03.2024", "01.01.2020", true, "01.01.2020"},
        {"15.03.2024", "29.2", true, "28.02.2025"},  // next year has no 29.02
        {"30.01.2024", "30", true, "30.01.2024"},
        {"30.01.2024", "31", true, "31.01.2024"},
        {"01.02.2024", "30", true, "30.03.2024"},  // February 2024 has no 30th
        {"15.12.2024", "10", true, "10.01.2025"},   // across the year end
        {"05.01.2025", "20", false, "20.12.2024"},
        {"05.01.2025", "24.12", false, "24.12.2024"},
        {"20.12.2024", "6.1", true, "06.01.2025"},
    };
    for (const Case &c : cases) {
        today(c.today);
        EXPECT_EQ(parse(c.text, c.inFuture), QString::fromLatin1(c.expected))
            << c.today << " '" << c.text << "' " << c.inFuture;
    }
}

TEST_F(DatumAusTextTest, UnreadableTextRaisesTheConversionError)
{
    today("15.03.2024");
    // The long number does not fit a 32-bit integer and has to raise like the others, not wrap
    // round to some day. In "1..3" the month between the points is missing.
    for (const char *text : {"0", "32", "ab", "31.2", "", "   ", "-5", "1.x", "99999999999", "1..3"}) {
        for (bool inFuture : {true, false}) {
            try {
                DatumAusText(QString::fromLatin1(text), inFuture);
                ADD_FAILURE() << "no error for '" << text << "'";
            } catch (const EConvertError &e) {
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(text))) << text;
            }
        }
    }
}

TEST_F(DatumAusTextTest, SideOfTodayAndFormat)
{
    today("15.03.2024");
    // Late on the same day still counts as today, although 0.9 lies after the clock's 0.4: only
    // the date part is compared.
    EXPECT_TRUE(DatumAufRichtigerSeite(D("15.03.2024") + 0.9, false));
    EXPECT_TRUE(DatumAufRichtigerSeite(D("16.03.2024"), true));
    EXPECT_FALSE(DatumAufRichtigerSeite(D("16.03.2024"), false));
    EXPECT_TRUE(DatumAufRichtigerSeite(D("14.03.2024"), false));
    EXPECT_FALSE(DatumAufRichtigerSeite(D("14.03.2024"), true));
    EXPECT_FALSE(MonatVorTag());
}
