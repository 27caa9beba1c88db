// Money as a fixed-point value: the named roundings, products and quotients, conversion from
// double.

#include "Currency.h"

#include "Exceptions.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Rounding = Currency::Rounding;

namespace {

// Raw values count ten-thousandths, so one cent is 100 raw and a tie between two cents ends in 50.
TEST(CurrencyTest, RoundedAndCents)
{
    struct Case {
        qint64 raw;
        Rounding rounding;
        qint64 rounded2;  // raw after rounding to two decimals
    };
    // Raw 250 is 2.5 cents: away from zero gives 300, half even gives 200 because 2 is even. Raw
    // 251 is past the tie, so half even goes up to 300 as well. Truncation cuts towards zero for
    // both signs.
    for (const Case &c : {Case{125, Rounding::HalfAwayFromZero, 100}, Case{150, Rounding::HalfAwayFromZero, 200},
                          Case{-150, Rounding::HalfAwayFromZero, -200}, Case{250, Rounding::HalfAwayFromZero, 300},
                          Case{150, Rounding::HalfEven, 200}, Case{250, Rounding::HalfEven, 200},
                          Case{-250, Rounding::HalfEven, -200}, Case{251, Rounding::HalfEven, 300},
                          Case{199, Rounding::Truncate, 100}, Case{-199, Rounding::Truncate, -100}}) {
        const Currency amount = Currency::fromRaw(c.raw);
        EXPECT_EQ(amount.rounded(2, c.rounding).raw(), c.rounded2) << c.raw << " " << int(c.rounding);
        // toCents returns whole cents; times 100 it is raw again and must agree with rounded(2) in
        // every mode.
        EXPECT_EQ(amount.toCents(c.rounding) * 100, c.rounded2) << c.raw << " " << int(c.rounding);
    }
    EXPECT_EQ(Currency::fromRaw(12345).rounded(0, Rounding::HalfAwayFromZero).raw(), 10000);
    EXPECT_EQ(Currency::fromRaw(15000).rounded(0, Rounding::HalfEven).raw(), 20000);
    // -12250 raw is -122.5 cents. The default here differs from that of divide and fromDouble,
    // which round ties to even.
    EXPECT_EQ(Currency::fromRaw(-12250).toCents(), -123);  // default: half away from zero
    EXPECT_EQ(Currency(12).raw(), 120000);
    EXPECT_EQ(Currency::fromCents(-1234).raw(), -123400);
}

TEST(CurrencyTest, MultiplyAndDivide)
{
    const Currency half = Currency::fromRaw(5000);  // 0,5
    struct Case {
        Currency got;
        qint64 want;
    };
    // A product is raw times raw divided by the scale: 1 * 5000 / 10000 is 0.5, a tie that the
    // mode decides. The product of 1000000000 and 1000 passes through 1e20, beyond qint64,
    // although the result fits, so the intermediate value needs more than 64 bits. Dividing by a
    // Currency scales up first: 20000 * 10000 / 30000 gives 6667.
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
    // A result beyond the range is refused, never wrapped round.
    const Currency largest = Currency::fromRaw(std::numeric_limits<qint64>::max());
    EXPECT_THROW(largest.multiply(Currency(2)), EConvertError);
    // Dividing by 0.5 doubles the amount, so a quotient can leave the range as a product can.
    EXPECT_THROW(largest.divide(Currency::fromRaw(5000)), EConvertError);
    // The largest raw value ends in 5807, so rounding to whole units would go up past the limit;
    // truncation goes down and still fits.
    EXPECT_THROW(largest.rounded(0, Rounding::HalfAwayFromZero), EConvertError);
    EXPECT_EQ(largest.rounded(0, Rounding::Truncate).raw(), 9223372036854770000);
    // Both overloads must refuse zero, the amount as well as the plain integer.
    EXPECT_THROW(Currency(1).divide(Currency()), EZeroDivide);
    EXPECT_THROW(Currency(1).divide(qint64(0)), EZeroDivide);
}

TEST(CurrencyTest, FromDouble)
{
    EXPECT_EQ(Currency::fromDouble(1.23456).raw(), 12346);
    EXPECT_EQ(Currency::fromDouble(-1.23454).raw(), -12345);
    // 0,03125 and 0,09375 are exact halves at the fourth decimal.
    EXPECT_EQ(Currency::fromDouble(0.03125).raw(), 312);
    // 937.5 lies between 937 and 938 and goes to the even 938, while 312.5 above goes down to 312;
    // together they tell half even from always up or always down.
    EXPECT_EQ(Currency::fromDouble(0.09375).raw(), 938);
    EXPECT_EQ(Currency::fromDouble(-0.03125).raw(), -312);
    EXPECT_EQ(Currency::fromDouble(0.03125, Rounding::HalfAwayFromZero).raw(), 313);
    EXPECT_EQ(Currency::fromDouble(0.03129, Rounding::Truncate).raw(), 312);
    EXPECT_EQ(Currency::fromDouble(-0.03129, Rounding::Truncate).raw(), -312);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), EConvertError);
    // 1e16 would need the raw value 1e20, which qint64 cannot hold.
    EXPECT_THROW(Currency::fromDouble(1e16), EConvertError);
}

}  // namespace
