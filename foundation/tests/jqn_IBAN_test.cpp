/*
 * Compares the bank payment helpers with fixed expected results: check digits, German IBANs built
 * from bank code and account number, the checks of IBAN, BIC, mandate reference and creditor
 * identifier, and the rewriting of text to plain Latin letters. Bad input shows up in different
 * ways, as false, a status number, an error text or an exception, and the tests pin down which one
 * applies. PublishedIBANs feeds both the validity test and the length test, so a new entry needs
 * correct check digits as well as a row for its country in the SEPA table. No test changes shared
 * data, so their order does not matter.
 */
#include "jqn_IBAN.h"

#include "Exceptions.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

#include <utility>

namespace {

// Published example IBANs (national banking associations, the IBAN registry), one per country.
const char *const PublishedIBANs[] = {
    "DE89370400440532013000", "AT611904300234573201", "BE68539007547034",
    "CH9300762011623852957", "GB29NWBK60161331926819", "FR1420041010050500013M02606",
    "NL91ABNA0417164300", "SM86U0322509800000000270100", "AD1200012030200359100100",
    "VA59001123000012345678", "ME25505000012345678951", "AL47212110090000000235698741",
    "MK07250120000058984", "MD24AG000225100013104168", "BG80BNBG96611020345678",
    "HR1210010051863000160", "LT121000011101001000", "NO9386011117947", "MT84MALT011000012345MTLCAST001S",
    "GI75NWBK000000007099453", "CY17002001280000001200527600", "PL61109010140000071219812874",
};

TEST(IBANCheckDigits, Mod97OfDigitsAndLetters)
{
    // Bank code and account number come first, then the country code with "00" in place of the
    // check digits; the result 89 is the pair that stands in DE89370400440532013000.
    EXPECT_EQ(IBANCheckDigits(QStringLiteral("370400440532013000DE00")), 89);
    // A letter counts as two digits: "A" is 10, so "A" alone is 98 - 10.
    EXPECT_EQ(IBANCheckDigits(QStringLiteral("A")), 88);
    // The result is 98 minus the remainder modulo 97 and so lies between 2 and 98: 97 leaves 0 and
    // gives 98, while 96 leaves 96 and gives 2.
    EXPECT_EQ(IBANCheckDigits(QStringLiteral("97")), 98);
    EXPECT_EQ(IBANCheckDigits(QStringLiteral("96")), 2);
    // Refused are an inner blank, lower case letters, a minus sign and a letter outside A to Z.
    // The message quotes the whole text, not just the offending character.
    for (const char *bad : {"DE89 3704", "de89", "DE-1", "Ä"}) {
        try {
            IBANCheckDigits(QString::fromUtf8(bad));
            // Reached only when no exception came; unlike a fatal failure it lets the loop go on
            // to the remaining texts.
            ADD_FAILURE() << bad;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Ungültiges Zeichen: ") + QString::fromUtf8(bad));
        }
    }
}

TEST(IBANFromBLZKonto, BuildsGermanIBANs)
{
    // Short numbers are filled with zeros on the left, to 8 digits for the bank code and 10 for
    // the account: "1" and "1" become 00000001 and 0000000001. Outer blanks are dropped first, and
    // if either part is then empty the result is an empty text, not an error.
    struct Case { const char *blz, *konto, *iban; };
    const Case cases[] = {
        {"10000000", "1", "DE50100000000000000001"},
        {"37040044", "532013000", "DE89370400440532013000"},
        {" 37040044 ", "0532013000", "DE89370400440532013000"},
        {"1", "1", "DE44000000010000000001"},
        {"", "1", ""},
        {"10000000", "  ", ""},
    };
    for (const Case &c : cases) {
        const QString iban = IBANFromBLZKonto(QString::fromUtf8(c.blz), QString::fromUtf8(c.konto));
        EXPECT_EQ(iban, QString::fromUtf8(c.iban)) << c.blz << "/" << c.konto;
        // The empty results are left out here; every other one has 2 letters, 2 check digits, 8
        // digits of bank code and 10 of account number, 22 in all.
        if (!iban.isEmpty()) {
            EXPECT_EQ(iban.size(), 22);
            EXPECT_TRUE(IsValidIBAN(iban));
        }
    }
}

TEST(IBANFromBLZKonto, RefusesTooLongNumbersInsteadOfCutting)
{
    // Nine digits of bank code, and below eleven of account number, are one too many. Cutting them
    // would give a well-formed IBAN of some other account.
    EXPECT_THROW(IBANFromBLZKonto(QStringLiteral("370400441"), QStringLiteral("532013000")), Exception);
    EXPECT_THROW(IBANFromBLZKonto(QStringLiteral("37040044"), QStringLiteral("05320130001")), Exception);
    // The length is judged after the blanks are dropped: "370 400 441" still leaves nine digits.
    EXPECT_THROW(IBANFromBLZKontoDigits(QStringLiteral("370 400 441"), QStringLiteral("1")), Exception);
    // With exactly eight characters this bank code passes the length limit, so it is the hyphen
    // that raises, and with the conversion error instead of the general one.
    EXPECT_THROW(IBANFromBLZKonto(QStringLiteral("3704-044"), QStringLiteral("1")), EConvertError);
}

TEST(IBANFromBLZKonto, DigitsVariantDropsEverythingElse)
{
    // Letters, dots, blanks and hyphens all go, so "Kto. 0532-0130-00" leaves 0532013000.
    EXPECT_EQ(IBANFromBLZKontoDigits(QStringLiteral("370 400 44"), QStringLiteral("Kto. 0532-0130-00")),
              "DE89370400440532013000");
    // Nothing is left of "abc", which then counts as an empty bank code and gives the empty
    // result.
    EXPECT_EQ(IBANFromBLZKontoDigits(QStringLiteral("abc"), QStringLiteral("1")), "");
}

TEST(IsValidIBAN, PublishedExamplesAndTheirLengths)
{
    for (const char *text : PublishedIBANs) {
        const QString iban = QString::fromLatin1(text);
        EXPECT_TRUE(IsValidIBAN(iban)) << text;
        // The first two characters are the key into the country table. The pointer must be checked
        // with ASSERT, since the next line dereferences it; a missing country therefore ends the
        // whole test.
        const TSEPA_Laender_Record *land = SEPALand(iban.left(2));
        ASSERT_NE(land, nullptr) << text;
        EXPECT_EQ(land->IBANLaenge, iban.size()) << text;
    }
}

TEST(IsValidIBAN, WrongDigitsShortTextsAndForeignCharacters)
{
    // One wrong check digit, then one wrong account digit: a change in either place breaks the
    // remainder.
    EXPECT_FALSE(IsValidIBAN(QStringLiteral("DE88370400440532013000")));
    EXPECT_FALSE(IsValidIBAN(QStringLiteral("DE89370400440532013001")));
    EXPECT_TRUE(IsValidIBAN(QStringLiteral("  DE89370400440532013000 ")));
    // Four characters: false without computing (the "x" would otherwise raise).
    EXPECT_FALSE(IsValidIBAN(QStringLiteral("DEx9")));
    // Only outer blanks are tolerated. A grouped or lower case IBAN raises instead of returning
    // false, so callers with typed input must normalize it first or catch the error.
    EXPECT_THROW(IsValidIBAN(QStringLiteral("DE89 3704 0044 0532 0130 00")), EConvertError);
    EXPECT_THROW(IsValidIBAN(QStringLiteral("de89370400440532013000")), EConvertError);
}

TEST(SEPALaender, CurrentMembersOnly)
{
    QSet<QString> codes;
    for (const auto &land : SEPA_Laender()) {
        // The code is turned into a QString so that the set compares by content; a country listed
        // twice would make the lookup depend on the row order.
        const QString code = QStringView(land.LaenderCode).toString();
        EXPECT_FALSE(codes.contains(code)) << code.toStdString();
        codes.insert(code);
        // Neither the kuna nor the litas may appear as a currency, as Croatia and Lithuania have
        // the euro.
        EXPECT_NE(QStringView(land.WaehrungCode), u"HRK");
        EXPECT_NE(QStringView(land.WaehrungCode), u"LTL");
    }
    for (const char *code : {"DE", "AT", "SM", "AD", "VA", "MC", "CH", "GB", "HR", "LT", "IS", "NO", "LI"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
    // An unknown country gives a null pointer, and so does a known one in lower case: the lookup
    // is exact.
    EXPECT_EQ(SEPALand(QStringLiteral("US")), nullptr);
    EXPECT_EQ(SEPALand(QStringLiteral("de")), nullptr);
}

TEST(BICStatus, Cases)
{
    // Status 0 is a usable BIC, 1 a missing one, 2 a wrong length and 3 an unknown country code,
    // as with US in CITIUS33 or the lower case "de". The German variant differs in one row only:
    // an empty BIC is accepted with a German IBAN, but one made of blanks is not.
    struct Case { const char *bic, *iban; int status, statusDE; };
    const Case cases[] = {
        {"COBADEFF", "AT611904300234573201", 0, 0},
        {"COBADEFFXXX", "", 0, 0},
        {" COBADEFFXXX ", "", 0, 0},
        {"BPSMSMSMXXX", "", 0, 0},
        {"CITIUS33", "", 3, 3},
        {"COBAdeFF", "", 3, 3},
        {"COBADEF", "", 2, 2},
        {"", "AT611904300234573201", 1, 1},
        {"   ", "DE89370400440532013000", 1, 1},
        {"", "DE89370400440532013000", 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BICStatus(QString::fromLatin1(c.bic)), c.status) << c.bic;
        EXPECT_EQ(BICStatusDE(QString::fromLatin1(c.bic), QString::fromLatin1(c.iban)), c.statusDE) << c.bic;
    }
}

TEST(CheckBIC, Cases)
{
    // An empty BIC passes only with allowEmpty and a German IBAN together. Blanks at the end are
    // not trimmed here, so "COBADEFF " counts nine characters and fails on its length. The US row
    // gives both sides the same country, so that the country table and not the comparison refuses
    // it.
    struct Case { const char *bic, *iban; bool allowEmpty, ok; const char *fehler; };
    const Case cases[] = {
        {"COBADEFFXXX", "DE89370400440532013000", false, true, ""},
        {"COBADEFF", "DE89370400440532013000", false, true, ""},
        {"", "DE89370400440532013000", true, true, ""},
        {" ", "DE89370400440532013000", false, false, "BIC fehlt"},
        {"", "AT611904300234573201", true, false, "BIC fehlt"},
        {"COBADEFFXX", "DE89370400440532013000", false, false,
         "Der BIC COBADEFFXX muss 8 oder 11 Stellen lang sein."},
        {"COBADEFF ", "DE89370400440532013000", false, false,
         "Der BIC COBADEFF  muss 8 oder 11 Stellen lang sein."},
        {"BKAUATWW", "DE89370400440532013000", false, false,
         "Der BIC-Ländercode AT unterscheidet sich vom IBAN-Ländercode DE."},
        {"CITIUS33", "US00", false, false, "Der BIC CITIUS33 enthält einen falschen Ländercode: \"US\"."},
    };
    for (const Case &c : cases) {
        // Starts with an old text to prove that a successful check clears the message.
        QString fehler = QStringLiteral("alt");
        EXPECT_EQ(CheckBIC(QString::fromLatin1(c.bic), QString::fromLatin1(c.iban), c.allowEmpty, fehler), c.ok)
            << c.bic;
        EXPECT_EQ(fehler, QString::fromUtf8(c.fehler)) << c.bic;
    }
}

TEST(Mandatsreferenz, CleanAndCheck)
{
    // Each refused character becomes one hyphen, so the blank and the "ä" at the end give two; the
    // text is then limited to 35 characters.
    EXPECT_EQ(CleanMandatsreferenz(QStringLiteral("Kind 12/2013 ä")), "Kind-12/2013--");
    EXPECT_EQ(CleanMandatsreferenz(QString(40, u'A')), QString(35, u'A'));
    EXPECT_EQ(CleanMandatsreferenz(QStringLiteral("A&B<C>")), "A-B-C-");

    // An empty reference counts as valid, so a caller that requires one must test for that itself.
    EXPECT_TRUE(IsValidMandatsreferenz(QString()));
    EXPECT_TRUE(IsValidMandatsreferenz(QStringLiteral("M-2013/12+(x):y?z,'.")));
    EXPECT_TRUE(IsValidMandatsreferenz(QString(35, u'9')));
    EXPECT_FALSE(IsValidMandatsreferenz(QString(36, u'9')));
    EXPECT_FALSE(IsValidMandatsreferenz(QStringLiteral("Kind 12")));
    EXPECT_FALSE(IsValidMandatsreferenz(QStringLiteral("Müller")));
}

TEST(SEPAText, UmlautsAndForeignCharacters)
{
    // The "&" turns into a blank between the two blanks already there, which makes three; runs of
    // blanks are not merged and outer ones are not trimmed.
    EXPECT_EQ(SEPAText(QStringLiteral("Grün & Söhne")), "Gruen   Soehne");
    EXPECT_EQ(SEPAText(QStringLiteral("ÄÖÜäöüß")), "AEOEUEaeoeuesz");
    EXPECT_EQ(SEPAText(QStringLiteral(" a<b>\"c\"é ")), " a b  c e ");
    EXPECT_EQ(SEPAText(QStringLiteral("Rg. 1/2 (x)+y:z?'")), "Rg. 1/2 (x)+y:z?'");
}

// Letters of other languages are written the usual way, not as blanks; what is no letter of
// the Latin alphabet stays a blank.
TEST(SEPAText, ForeignLettersAreTransliterated)
{
    // One character may become two, so the result can be longer than the input: "Æ" gives "AE" and
    // the single character "ﬁ" gives "fi". Length limits must be applied afterwards.
    const std::pair<const char *, const char *> faelle[] = {
        {"Zoë Brontë", "Zoe Bronte"},
        {"Łukasz Żółć", "Lukasz Zolc"},
        {"Søren Ørsted", "Soren Orsted"},
        {"Ærø Cæcilie", "AEro Caecilie"},
        {"Œuvre Þór Đorđe", "OEuvre THor Dorde"},
        {"José Muñoz-Çelik", "Jose Munoz-Celik"},
        {"ﬁn²", "fin2"},
        {"李 Ωμέγα €", "         "},
    };
    for (const auto &[text, erwartet] : faelle)
        EXPECT_EQ(SEPAText(QString::fromUtf8(text)), QString::fromUtf8(erwartet)) << text;
}

TEST(IBANLaengenFehler, EveryPublishedExampleHasItsCountrysLength)
{
    for (const char *text : PublishedIBANs)
        EXPECT_EQ(IBANLaengenFehler(QString::fromLatin1(text)), QString()) << text;
    // The message names the actual and the expected length, here 21 and 22. A country outside the
    // table gets a text of its own, as there is no length to compare with.
    EXPECT_EQ(IBANLaengenFehler(QStringLiteral("DE8937040044053201300")),
              "Der IBAN DE8937040044053201300 hat 21 Stellen, ein IBAN aus Deutschland hat 22 Stellen.");
    EXPECT_EQ(IBANLaengenFehler(QStringLiteral("US64SVBKUS6S3300958879")),
              "Der IBAN US64SVBKUS6S3300958879 hat den Ländercode US, der nicht am SEPA-Verfahren teilnimmt.");
    // Inner blanks and tabs are removed and letters raised to upper case, which makes the text fit
    // for IsValidIBAN.
    EXPECT_EQ(NormalizeIBAN(QStringLiteral(" de89 3704\t0044 0532 0130 00 ")), "DE89370400440532013000");
}

TEST(IsBICForm, PatternOfThePaymentSchemas)
{
    // Digits are allowed in the branch and in the second place of the location, as in GENODEF1S10;
    // the location may also begin with a digit from 2 on, as in NWBKGB2L.
    for (const char *bic : {"COBADEFF", "COBADEFFXXX", "GENODEF1S10", "BKAUATWW", "DEUTDEDB110", "NWBKGB2L"})
        EXPECT_TRUE(IsBICForm(QString::fromLatin1(bic))) << bic;
    // Blanks, digits in the bank or country code, lower case, a location beginning with 0 or
    // 1 or with O second, a branch of one or two characters.
    for (const char *bic : {"COBA DEFF", "COBADE F", "C0BADEFF", "COBAD3FF", "cobadeff", "COBADE0F", "COBADE1F",
                            "COBADEFO", "COBADEFFX", "COBADEFFXX", "COBADEFF-XX", ""})
        EXPECT_FALSE(IsBICForm(QString::fromLatin1(bic))) << bic;
}

// The three characters after the check digits are left out of the sum, so ZZZ and ABC are both
// valid with the same 98. Lower case is accepted, but blanks are not.
TEST(IsValidGlaeubigerID, CheckDigitsWithoutTheBusinessCode)
{
    // The test creditor identifiers published by the German and the Austrian banks.
    for (const char *id : {"DE98ZZZ09999999999", "DE98ABC09999999999", "de98zzz09999999999",
                           "AT61ZZZ01234567890"})
        EXPECT_TRUE(IsValidGlaeubigerID(QString::fromLatin1(id))) << id;
    // Wrong check digits, a changed last digit, no national part, inner blanks and an empty text
    // all give false without an exception.
    for (const char *id : {"DE99ZZZ09999999999", "DE98ZZZ09999999998", "DE98ZZZ", "DE98 ZZZ 09999999999", ""})
        EXPECT_FALSE(IsValidGlaeubigerID(QString::fromLatin1(id))) << id;
}

}  // namespace
