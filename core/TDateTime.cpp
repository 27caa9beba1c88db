/*
 * Converts between Qt's dates and times and a count of days held as a double. Whole part and
 * fraction are treated separately: the whole part counts days from kEpoch in either direction, the
 * fraction is a time of day without a sign. The from functions answer invalid input with 0, while
 * the encode functions check first and throw.
 */
#include "TDateTime.h"

#include "Exceptions.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsecPerDay = 86400000.0;

}  // namespace

TDateTime TDateTime::fromDate(const QDate &date)
{
    if (!date.isValid())
        return TDateTime();
    return TDateTime(static_cast<double>(kEpoch.daysTo(date)));
}

TDateTime TDateTime::fromTime(const QTime &time)
{
    // Midnight gives 0 as well, so a caller who must tell it from an invalid time has to check
    // beforehand, as encodeTime does.
    if (!time.isValid())
        return TDateTime();
    return TDateTime(time.msecsSinceStartOfDay() / kMsecPerDay);
}

TDateTime TDateTime::fromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return TDateTime();
    const double days = static_cast<double>(kEpoch.daysTo(dateTime.date()));
    const double time = dateTime.time().msecsSinceStartOfDay() / kMsecPerDay;
    // Before the epoch the time of day is subtracted: the fraction keeps its meaning.
    return TDateTime(days < 0 ? days - time : days + time);
}

TDateTime TDateTime::encodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // QDate also knows years before 1 and after 9999, hence the separate range check.
    if (!date.isValid() || year < 1 || year > 9999)
        throw EConvertError(QStringLiteral("Ungültiges Argument für Datumskodierung"));
    return fromDate(date);
}

TDateTime TDateTime::encodeTime(int hour, int minute, int second, int msec)
{
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        throw EConvertError(QStringLiteral("Ungültiges Argument für Zeitkodierung"));
    return fromTime(time);
}

int TDateTime::days() const
{
    // Truncated, not floored: -1.25 belongs to day -1, and flooring would move it to day -2.
    return static_cast<int>(std::trunc(m_value));
}

double TDateTime::timeFraction() const
{
    double whole = 0;
    return std::fabs(std::modf(m_value, &whole));
}

TDateTime TDateTime::datePart() const
{
    return TDateTime(std::trunc(m_value));
}

TDateTime TDateTime::timePart() const
{
    return TDateTime(timeFraction());
}

QDate TDateTime::toDate() const
{
    return kEpoch.addDays(days());
}

QTime TDateTime::toTime() const
{
    qint64 ms = std::llround(timeFraction() * kMsecPerDay);
    // A bare time has no day to carry into, so rounding up to midnight is held at 23:59:59.999.
    if (ms >= static_cast<qint64>(kMsecPerDay))
        ms = static_cast<qint64>(kMsecPerDay) - 1;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime TDateTime::toDateTime() const
{
    // A time that rounds up to midnight belongs to the next day.
    const qint64 ms = std::llround(timeFraction() * kMsecPerDay);
    QDate date = toDate();
    if (ms >= static_cast<qint64>(kMsecPerDay))
        return QDateTime(date.addDays(1), QTime(0, 0));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

int TDateTime::dayOfWeek() const
{
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns only Sunday into 0.
    return toDate().dayOfWeek() % 7;
}
