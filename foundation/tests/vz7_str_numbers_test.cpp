/*
 * Checks how numbers, sizes, identifiers and yes/no values become German text, and in places how
 * such text is read back. Each test calls free functions with literal values, so the tests share
 * no state and can run in any order. Where limits matter, the inputs sit on both sides of them:
 * unit changes, carries, unusable check digits, and zero as the mark for "not set".
 */
#include "vz7_str.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberTexts, GermanAmounts)
{
    EXPECT_EQ(FormatNumber(1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(FormatNumber(-1234567.891), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(FormatEuro(0.5), QStringLiteral("0,50 EUR"));
    EXPECT_EQ(FormatNumberOrEmpty(0), QString());
    // An amount appears in just one of the two texts: -3 is empty as a positive number and "3,00",
    // without its sign, as a negative one.
    EXPECT_EQ(PositiveNumberText(-3), QString());
    EXPECT_EQ(NegativeNumberText(-3), QStringLiteral("3,00"));
    EXPECT_EQ(NegativeNumberText(3), QString());
    // Both results are filled to ten characters from the left: "1.234,50" has eight and gets two
    // blanks, "1234,50" has seven and gets three.
    EXPECT_EQ(FormatNumber10(1234.5), QStringLiteral("  1.234,50"));
    EXPECT_EQ(FloatToStr10(1234.5), QStringLiteral("   1234,50"));
    EXPECT_EQ(FloatToPointStr10(3), QStringLiteral("      3.00"));
    EXPECT_EQ(FloatToPointStr2(1234.5), QStringLiteral("1234.50"));
    // A raw Currency unit is one ten-thousandth, so 125000 means 12.5 and -1 means -0.0001.
    EXPECT_EQ(CurrToPointStr(Currency::fromRaw(125000)), QStringLiteral("12.5"));
    EXPECT_EQ(CurrToPointStr(Currency(-3)), QStringLiteral("-3"));
    EXPECT_EQ(CurrToStr(Currency::fromRaw(125000)), QStringLiteral("12,5"));
    EXPECT_EQ(CurrToStr(Currency(7)), QStringLiteral("7"));
    EXPECT_EQ(CurrToStr(Currency::fromRaw(-1)), QStringLiteral("-0,0001"));
    EXPECT_EQ(CurrToStr(Currency(1234)), QStringLiteral("1234")) << "no thousands separator";
    // The width 6 does not shorten a longer amount: "1.234,56" has eight characters and comes back
    // whole. It sets the number of fill characters for the negative value.
    EXPECT_EQ(CurrTextOrFill(u'*', 6, Currency::fromCents(123456)), QStringLiteral("1.234,56"));
    EXPECT_EQ(CurrTextOrFill(u'*', 6, Currency::fromCents(-1)), QStringLiteral("******"));
    EXPECT_EQ(TextToNumberText(QStringLiteral("1234,5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(TextToNumberText(QStringLiteral("1.000,5")), QStringLiteral("0,00"));
    EXPECT_EQ(CountWithNoun(1, QStringLiteral("Eintrag"), QStringLiteral("Einträge")), QStringLiteral("1 Eintrag"));
    EXPECT_EQ(CountWithNoun(2500, QStringLiteral("Eintrag"), QStringLiteral("Einträge")), QStringLiteral("2.500 Einträge"));
    EXPECT_EQ(CountWithNoun(0, QStringLiteral("Eintrag"), QStringLiteral("Einträge")), QStringLiteral("0 Einträge"));
}

TEST(ByteSizeText, Units)
{
    // Units change at exact powers of 1024, before rounding: 1048575 bytes are 1023.999 KB, so
    // they print as "1.024,00 KB" and not as 1 MB. The row with 300 times 5 GB shows that
    // gigabytes are not converted further.
    const struct {
        qint64 size;
        const char *text;
    } cases[] = {
        {0, "0 Byte"},          {1023, "1023 Byte"},          {1024, "1,00 KB"},
        {1536, "1,50 KB"},      {1048575, "1.024,00 KB"},     {1048576, "1,00 MB"},
        {1073741824, "1,00 GB"}, {5368709120LL * 300, "1.500,00 GB"}, {-1, "??? Byte"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ByteSizeText(c.size), QString::fromUtf8(c.text)) << c.size;
}

TEST(NumberTexts, ZeroPaddedAndCounters)
{
    EXPECT_EQ(IntToStrZ4(7), QStringLiteral("0007"));
    EXPECT_EQ(IntToStrZ2(123), QStringLiteral("123"));
    EXPECT_EQ(IntToStrZ12(42), QStringLiteral("000000000042"));
    // The sign stays in front of the zeros ("0-5" is no number).
    EXPECT_EQ(IntToStrZ3(-5), QStringLiteral("-05"));
    EXPECT_EQ(IntToStrOrEmpty(0), QString());
    EXPECT_EQ(IntToStrOrEmptyB(-4), QStringLiteral("-4"));

    // The carry keeps the width while it can, 0009 to 0010, and widens the number at 9999. A name
    // without digits gives up its last four characters to "0001", so "Vorlage" keeps its seven
    // characters.
    EXPECT_EQ(IncrementLastNumber(QStringLiteral("Vorlage0009")), QStringLiteral("Vorlage0010"));
    EXPECT_EQ(IncrementLastNumber(QStringLiteral("Vorlage9999")), QStringLiteral("Vorlage10000"));
    EXPECT_EQ(IncrementLastNumber(QStringLiteral("Vorlage")), QStringLiteral("Vor0001"));
    EXPECT_EQ(IncrementLastNumber(QString()), QStringLiteral("0001"));
    // Positions count from 1. Start 3 and width 2 select "12"; width 3 in the next call selects
    // "12c", which is why the "c" gives way to "007".
    EXPECT_EQ(IncrementNumberAt(QStringLiteral("ab12cd"), 3, 2), QStringLiteral("ab13cd"));
    EXPECT_EQ(ReplaceNumberAt(QStringLiteral("ab12cd"), 3, 3, 7), QStringLiteral("ab007d"));
}

TEST(CheckDigits, EanAndModulus11)
{
    // Weights 3 and 1 alternate from the right: "9" gives 27, and 3 are missing to 30. A character
    // that is no digit yields -1.
    const struct {
        const char *digits;
        int check;
    } ean[] = {
        {"400638133393", 1}, {"12a", -1}, {"", 0}, {"9", 3}, {"590123412345", 7}, {"0000000", 0},
    };
    for (const auto &c : ean)
        EXPECT_EQ(EanCheckDigit(QString::fromLatin1(c.digits)), c.check) << c.digits;

    // The number is filled to seven digits, weighted 2, 3, 4 and so on from the right, and the
    // check digit is 11 - r. For 1 that is 11 - 2 = 9; for 6 it would be 10, which does not fit
    // one digit.
    EXPECT_EQ(AddPruefziffer11(1), QStringLiteral("00000019"));  // sum 2, r = 2
    EXPECT_EQ(AddPruefziffer11(0), QStringLiteral("00000000"));  // r = 0
    EXPECT_EQ(AddPruefziffer11(6), QString());                   // sum 12, r = 1: no valid digit
    EXPECT_EQ(AddPruefziffer11(1234567), QStringLiteral("12345679"));  // sum 112, r = 2
}

TEST(NumberTexts, IbanAndCreditorId)
{
    EXPECT_EQ(FormatIBAN(QStringLiteral("DE89370400440532013000")), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    // The five group blanks are set whatever the length, so even an empty IBAN gives five blanks.
    // FormatGlaeubigerID drops trailing ones.
    EXPECT_EQ(FormatIBAN(QString()), QStringLiteral("     "));
    EXPECT_EQ(FormatIBAN(QStringLiteral("DE89")), QStringLiteral("DE89     "));
    EXPECT_EQ(FormatGlaeubigerID(QStringLiteral("DE12ZZZ34567890123")), QStringLiteral("DE12 ZZZ 345 6789 0123"));
    EXPECT_EQ(FormatGlaeubigerID(QStringLiteral("DE12ZZZ")), QStringLiteral("DE12 ZZZ"));
}

TEST(YesNoTexts, Parsers)
{
    for (const char *yes : {"J", "ja", "True", "WAHR", "yes", "1"})
        EXPECT_TRUE(IsJaText(QString::fromLatin1(yes))) << yes;
    for (const char *no : {" ja", "N", "0", "", "Y"})
        EXPECT_FALSE(IsJaText(QString::fromLatin1(no))) << no;
    EXPECT_TRUE(StrToBoolDef(QStringLiteral("yes"), true)) << "default";
    // "1" is a yes for IsJaText but unknown here, so the default decides.
    EXPECT_FALSE(StrToBoolDef(QStringLiteral("1"), false)) << "default";
    EXPECT_FALSE(StrToBoolDef(QStringLiteral("Nein"), true));
    EXPECT_FALSE(StrToBoolDef(QStringLiteral("falsch"), true));
    EXPECT_TRUE(StrToBoolDef(QStringLiteral("wahr"), false));
    EXPECT_EQ(JaNeinFromText(QStringLiteral("TRUE")), QStringLiteral("Ja"));
    EXPECT_EQ(JaNeinFromText(QStringLiteral("x")), QStringLiteral("Nein"));
    EXPECT_EQ(BoolToJN(false), QStringLiteral("N"));
    EXPECT_EQ(BoolToWahrFalsch(false), QStringLiteral("FALSCH"));
    EXPECT_EQ(BoolToJaOrEmpty(false), QString());
}

TEST(MinMax, ZeroMeansUnset)
{
    EXPECT_EQ(MinNonZero(0, 5), 5);
    EXPECT_EQ(MinNonZero(3, 5), 3);
    EXPECT_EQ(MinNonZero(5, 0), 5);
    // A negative number is a real value and wins; zero alone gives way to the other argument.
    EXPECT_EQ(MinNonZero(-2, 5), -2);
    EXPECT_EQ(MinNonZero(0, 0), 0);
}

}  // namespace
