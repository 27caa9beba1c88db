#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A point in time as the program counts it: days since 30.12.1899 as a double, the fraction
// being the time of day. 0 means "no date"; many routines treat any value not above 0 so.
// Negative values count days before the epoch; their fraction is still the time of day
// (-1.25 is 29.12.1899 06:00), as the program's date arithmetic expects.
class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : m_value(value) {}

    static TDateTime fromDate(const QDate &date);
    static TDateTime fromTime(const QTime &time);
    static TDateTime fromDateTime(const QDateTime &dateTime);
    // Throws EConvertError for a day that does not exist.
    static TDateTime encodeDate(int year, int month, int day);
    static TDateTime encodeTime(int hour, int minute, int second, int msec = 0);

    constexpr double value() const { return m_value; }
    constexpr bool isZero() const { return m_value == 0.0; }
    // True for a real date: the program's test "value above 0".
    constexpr bool isSet() const { return m_value > 0.0; }

    // Whole days since the epoch (the date part, truncated towards zero).
    int days() const;
    // Time of day as a fraction of a day, always 0 <= t < 1.
    double timeFraction() const;

    TDateTime datePart() const;
    TDateTime timePart() const;

    QDate toDate() const;
    QTime toTime() const;  // rounded to the millisecond
    QDateTime toDateTime() const;

    // The program's weekday code: 0 = Sunday ... 6 = Saturday.
    int dayOfWeek() const;

    TDateTime addDays(double days) const { return TDateTime(m_value + days); }

    constexpr auto operator<=>(const TDateTime &) const = default;

private:
    double m_value = 0.0;
};

inline TDateTime operator+(TDateTime d, double days) { return TDateTime(d.value() + days); }
inline TDateTime operator-(TDateTime d, double days) { return TDateTime(d.value() - days); }
inline double operator-(TDateTime a, TDateTime b) { return a.value() - b.value(); }
