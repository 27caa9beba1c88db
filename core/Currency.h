#pragma once

#include <QtGlobal>

#include <compare>

// Money as the program keeps it: a fixed-point value with four decimals, stored as a 64-bit
// integer counting 1/10,000. Addition and subtraction are exact; every step that can lose
// digits names its rounding.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    enum class Rounding {
        HalfAwayFromZero,  // commercial rounding: 0.005 -> 0.01, -0.005 -> -0.01
        HalfEven,          // banker's rounding: 0.125 -> 0.12, 0.135 -> 0.14
        Truncate,          // towards zero
    };

    constexpr Currency() = default;
    // Whole units (euros): Currency(12) is 12,0000.
    constexpr explicit Currency(int units) : m_raw(units * Scale) {}

    static constexpr Currency fromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    // Converts a double to four decimals; halves go to the even neighbour, as everywhere the
    // program turns a floating-point value into an amount.
    static Currency fromDouble(double value, Rounding rounding = Rounding::HalfEven);
    // Exact from cents: fromCents(1234) is 12,34.
    static constexpr Currency fromCents(qint64 cents) { return fromRaw(cents * 100); }

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    // Rounded to the given number of decimals (0 to 4); EConvertError when the rounded value
    // lies beyond the range (the largest amounts rounded up).
    Currency rounded(int decimals, Rounding rounding) const;
    // Cents after commercial rounding to two decimals.
    qint64 toCents(Rounding rounding = Rounding::HalfAwayFromZero) const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    constexpr Currency operator*(qint64 factor) const { return fromRaw(m_raw * factor); }
    // Product of two amounts (or an amount and a quantity kept as currency), rounded to
    // four decimals with the given rule; exact in between (128-bit intermediate).
    Currency multiply(Currency factor, Rounding rounding = Rounding::HalfEven) const;
    Currency multiply(double factor, Rounding rounding = Rounding::HalfEven) const;
    // Quotient rounded to four decimals; throws EZeroDivide for a zero divisor.
    Currency divide(Currency divisor, Rounding rounding = Rounding::HalfEven) const;
    Currency divide(qint64 divisor, Rounding rounding = Rounding::HalfEven) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    qint64 m_raw = 0;
};

// Rounds an exact quotient numerator/denominator (denominator > 0) to an integer; raises
// EConvertError when the result does not fit into 64 bits.
qint64 roundQuotient(__int128 numerator, __int128 denominator, Currency::Rounding rounding);
