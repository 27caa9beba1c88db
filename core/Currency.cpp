/*
 * Does exact money arithmetic on 64-bit integers that count ten-thousandths. Products and
 * quotients are formed in 128 bits, rounded by roundQuotient and narrowed by checkedRaw, which
 * throws instead of wrapping around.
 */
#include "Currency.h"

#include "Exceptions.h"

#include <cmath>
#include <limits>

namespace {

qint64 checkedRaw(__int128 value)
{
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        throw EConvertError(QStringLiteral("Der Betrag liegt außerhalb des gültigen Bereichs."));
    return static_cast<qint64>(value);
}

}  // namespace

// Rounds the magnitude and restores the sign afterwards, so positive and negative amounts round
// alike: -25/10 gives -3 with HalfAwayFromZero, but -2 with HalfEven and Truncate. The denominator
// must not be 0; the divide methods check this first.
qint64 roundQuotient(__int128 numerator, __int128 denominator, Currency::Rounding rounding)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    __int128 quotient = magnitude / denominator;
    const __int128 remainder = magnitude % denominator;
    switch (rounding) {
    case Currency::Rounding::Truncate:
        break;
    case Currency::Rounding::HalfAwayFromZero:
        if (remainder * 2 >= denominator)
            ++quotient;
        break;
    case Currency::Rounding::HalfEven:
        if (remainder * 2 > denominator || (remainder * 2 == denominator && (quotient % 2) != 0))
            ++quotient;
        break;
    }
    return checkedRaw(negative ? -quotient : quotient);
}

Currency Currency::fromDouble(double value, Rounding rounding)
{
    // NaN needs the isfinite test because it fails every comparison. The limit keeps the scaled
    // value within qint64, so the casts below are defined.
    if (!std::isfinite(value) || std::fabs(value) >= 922337203685477.0)
        throw EConvertError(QStringLiteral("Der Wert %1 ist kein gültiger Betrag.").arg(value));
    const double scaled = value * Scale;
    switch (rounding) {
    case Rounding::Truncate:
        return fromRaw(static_cast<qint64>(std::trunc(scaled)));
    case Rounding::HalfAwayFromZero:
        return fromRaw(static_cast<qint64>(std::round(scaled)));
    case Rounding::HalfEven:
        break;
    }
    return fromRaw(static_cast<qint64>(std::nearbyint(scaled)));  // default FP mode: ties to even
}

Currency Currency::rounded(int decimals, Rounding rounding) const
{
    if (decimals >= 4)
        return *this;
    // For 2 decimals step becomes 100: 1.2250 is raw 12250, and HalfEven gives 122 * 100, that is
    // 1.22. Multiplying back can exceed 64 bits, hence the wider type and the check.
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return fromRaw(checkedRaw(static_cast<__int128>(roundQuotient(m_raw, step, rounding)) * step));
}

qint64 Currency::toCents(Rounding rounding) const
{
    return roundQuotient(m_raw, 100, rounding);
}

Currency Currency::multiply(Currency factor, Rounding rounding) const
{
    // Both factors carry Scale, so one is divided out: 1.5 * 2 is 15000 * 20000 / 10000 = 30000,
    // that is 3.
    return fromRaw(roundQuotient(static_cast<__int128>(m_raw) * factor.m_raw, Scale, rounding));
}

Currency Currency::multiply(double factor, Rounding rounding) const
{
    return fromDouble(toDouble() * factor, rounding);
}

Currency Currency::divide(Currency divisor, Rounding rounding) const
{
    if (divisor.m_raw == 0)
        throw EZeroDivide(QStringLiteral("Division durch Null"));
    // Scaling up before dividing keeps the decimals: 1 / 3 is 100000000 / 30000, rounded to 3333,
    // that is 0.3333.
    return fromRaw(roundQuotient(static_cast<__int128>(m_raw) * Scale, divisor.m_raw, rounding));
}

Currency Currency::divide(qint64 divisor, Rounding rounding) const
{
    if (divisor == 0)
        throw EZeroDivide(QStringLiteral("Division durch Null"));
    // The divisor is a plain number without Scale, so the raw value needs no scaling up.
    return fromRaw(roundQuotient(m_raw, divisor, rounding));
}
