// The German texts of fields in views and editors, with and without display formats.

#include "FbFieldText.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Kind = FbValue::Kind;

// Builds an exact number from its digits and a power of ten: raw 123457 with scale -2 stands for
// 1234.57, and raw -5 with scale -2 for -0.05.
FbValue numeric(qint64 raw, int scale)
{
    return FbValue{Kind::Integer, static_cast<qint8>(scale), raw};
}

FbValue real(double value)
{
    return FbValue{Kind::Double, 0, value};
}

// Dates and times are held as one TDateTime number, and the kind decides which part is shown. A
// pure time is therefore given on 30.12.1899, day zero of that count.
FbValue moment(Kind kind, const QDateTime &value)
{
    return FbValue{kind, 0, TDateTime::fromDateTime(value).value()};
}

// One table row: the value, its display format (empty for the default text) and the expected
// result.
struct Case {
    FbValue value;
    QString format;
    QString display;
};

// The field is built on the addresses of the local column and of the value parameter, so it must
// not outlast this call.
QString displayOf(FbValue value, const QString &format)
{
    FbColumn column;
    return FbFieldText::display(FbField(&column, &value, nullptr), format);
}

QString editOf(FbValue value)
{
    FbColumn column;
    return FbFieldText::edit(FbField(&column, &value, nullptr));
}

// Day, month, minute and second have one digit each, so missing leading zeros show up; the hour 14
// shows a 24-hour clock.
const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));

}  // namespace

// By default the decimals follow the scale, thousands are separated only in numbers with decimals,
// and seconds appear only when they are not zero. NULL gives an empty text with or without a
// format.
TEST(FbFieldTextTest, DisplayTexts)
{
    // The rounding rows sit on the edge: 12350 with scale -4 is 1.2350 and must become "1,24",
    // while -4 with scale -3 is -0.004 and becomes "0,00" without a minus sign. A third format
    // section replaces the text of zero.
    const Case cases[] = {
        {FbValue(), QString(), QString()},
        {FbValue(), QStringLiteral("#,##0.00"), QString()},
        {numeric(1234567, 0), QString(), QStringLiteral("1234567")},
        {numeric(1234500, -3), QString(), QStringLiteral("1.234,500")},
        {numeric(123457, -2), QString(), QStringLiteral("1.234,57")},
        {numeric(-123457, -2), QString(), QStringLiteral("-1.234,57")},
        {numeric(-5, -2), QString(), QStringLiteral("-0,05")},
        {real(1.5), QString(), QStringLiteral("1,5")},
        {moment(Kind::Date, QDateTime(QDate(2024, 3, 5), QTime())), QString(), QStringLiteral("05.03.2024")},
        {moment(Kind::Timestamp, afternoon), QString(), QStringLiteral("05.03.2024 14:07:09")},
        {moment(Kind::Timestamp, QDateTime(QDate(2024, 3, 5), QTime(14, 7))), QString(),
         QStringLiteral("05.03.2024 14:07")},
        {FbValue{Kind::Boolean, 0, true}, QString(), QStringLiteral("J")},
        // Display formats of numbers: exact NUMERIC rounding half away from zero.
        {numeric(123450, -2), QStringLiteral(",0.00;-,0.00"), QStringLiteral("1.234,50")},
        {numeric(-123450, -2), QStringLiteral(",0.00;-,0.00"), QStringLiteral("-1.234,50")},
        {numeric(12350, -4), QStringLiteral("0.00"), QStringLiteral("1,24")},
        {numeric(-12350, -4), QStringLiteral("0.00"), QStringLiteral("-1,24")},
        {numeric(-4, -3), QStringLiteral("0.00"), QStringLiteral("0,00")},
        {numeric(12, 0), QStringLiteral("#,##0.00 €"), QStringLiteral("12,00 €")},
        {real(1234567.891), QStringLiteral("#,##0.00"), QStringLiteral("1.234.567,89")},
        {real(1.5), QStringLiteral("0.0#"), QStringLiteral("1,5")},
        {real(1.256), QStringLiteral("0.0#"), QStringLiteral("1,26")},
        {numeric(0, -2), QStringLiteral("#,##0.00;-#,##0.00;-"), QStringLiteral("-")},
        // Display formats of dates: "m" after an hour is the minute.
        {moment(Kind::Timestamp, afternoon), QStringLiteral("dd.mm.yyyy hh:mm"), QStringLiteral("05.03.2024 14:07")},
        {moment(Kind::Date, QDateTime(QDate(2024, 3, 5), QTime())), QStringLiteral("d.m.yy"), QStringLiteral("5.3.24")},
        {moment(Kind::Time, QDateTime(QDate(1899, 12, 30), QTime(9, 5))), QStringLiteral("HH:nn"), QStringLiteral("09:05")},
    };
    // The rows share one assertion, so the format and expected text are printed to tell which one
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(displayOf(c.value, c.format), c.display) << c.format.toStdString() << " " << c.display.toStdString();
}

// Edit texts keep all decimals of the scale: 1234500 with scale -3 gives "1234,500", not "1234,5".
TEST(FbFieldTextTest, EditTextsHaveNoThousandsSeparators)
{
    EXPECT_EQ(editOf(numeric(1234500, -3)), QStringLiteral("1234,500"));
    EXPECT_EQ(editOf(numeric(-123457, -2)), QStringLiteral("-1234,57"));
    EXPECT_EQ(editOf(numeric(987654321, 0)), QStringLiteral("987654321"));
    EXPECT_EQ(editOf(moment(Kind::Timestamp, afternoon)), QStringLiteral("05.03.2024 14:07:09"));
}
