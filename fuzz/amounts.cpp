// Typed numbers and amounts ("1.234,56", "1,5e3", "$FF"): the fixed German conversions of the
// program's files, input fields and SQL texts. A value read is written and read back to itself.

#include "FuzzSupport.h"

#include "Currency.h"
#include "GermanFormat.h"

// The text is tried as amount, floating-point number and integer in turn; being refused by one
// does not keep it from the others.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString text = FuzzUtf8(data, size);

    Currency amount;
    if (GermanFormat::tryParseCurrency(text, amount)) {
        const QString exact = GermanFormat::formatCurrency(amount, 4, false);
        Currency back;
        FUZZ_CHECK(GermanFormat::tryParseCurrency(exact, back) && back == amount, text + QStringLiteral(" -> ") + exact);
        // Fewer decimals can drop digits, so these texts are only checked for not being empty, not
        // read back.
        for (int decimals = 0; decimals <= 4; ++decimals) {
            const QString shown = GermanFormat::formatCurrency(amount, decimals, true);
            FUZZ_CHECK(!shown.isEmpty(), text);
        }
        FuzzExpected([&] { amount.rounded(2, Currency::Rounding::HalfAwayFromZero); });
        FuzzExpected([&] { amount.multiply(amount); });
        // A text read as zero makes this a division by zero.
        FuzzExpected([&] { Currency(1).divide(amount); });
        FuzzExpected([&] { amount.divide(Currency::fromRaw(3)); });
    }
    // Runs for every text, including those tryParseCurrency refused.
    FuzzExpected([&] { GermanFormat::parseCurrency(text); });

    double number = 0;
    if (GermanFormat::tryParseFloat(text, number)) {
        const QString shortest = GermanFormat::formatFloatGeneral(number);
        double back = 0;
        // Compared without a tolerance: the written text must carry enough digits to give exactly
        // the same double.
        FUZZ_CHECK(GermanFormat::tryParseFloat(shortest, back) && back == number, text + QStringLiteral(" -> ") + shortest);
        GermanFormat::formatFloat(number, 2, true);
        // A double can be far larger than an amount can hold, so this conversion may fail.
        FuzzExpected([&] { Currency::fromDouble(number); });
    }

    qint64 integer = 0;
    if (GermanFormat::tryParseInt64(text, integer)) {
        const QString written = GermanFormat::formatInteger(integer);
        qint64 back = 0;
        FUZZ_CHECK(GermanFormat::tryParseInt64(written, back) && back == integer, text + QStringLiteral(" -> ") + written);
    }
    // Not tied to the check above, so refused texts reach it too.
    FuzzExpected([&] { GermanFormat::parseInt(text); });
    return 0;
}
