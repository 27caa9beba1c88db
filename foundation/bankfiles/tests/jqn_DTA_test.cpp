/*
 * Checks the fixed-position payment file that TjqnDTA builds as text. The fixture fills in a debit
 * file with a valid submitter; the tests add payments with AddC and compare columns of the text,
 * counted from 1, or the message of the DTAFehler thrown. An A record comes first, then two halves
 * of 128 characters per payment, then an E record with the totals.
 */
#include "jqn_DTA.h"

#include "Clocks.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class DTATest : public ::testing::Test {
protected:
    // The BLZ has seven digits and the account nine, one short of their fields, so RecordPositions
    // can see the leading zero being added.
    void SetUp() override
    {
        dta.SetName(QStringLiteral("Kita Sonnenschein"));
        dta.SetBLZ(QStringLiteral("3704004"));
        dta.SetKonto(QStringLiteral("532013000"));
        dta.SetDatum(TDateTime::encodeDate(2026, 12, 16));
        dta.SetLastschrift(true);
        // With 1 the amount lands in columns 80 to 90 of the C record, with 0 in columns 51 to 61.
        dta.SetWaehrung(1);
    }

    // Characters From..To (counted from 1) of the whole file.
    QString at(int from, int to) const { return dta.Text().mid(from - 1, to - from + 1); }

    // Runs the step and hands back the text of a DTAFehler, or a null string if none was thrown,
    // which then differs from the expected message. Other exceptions pass through and fail the
    // test.
    static QString message(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const DTAFehler &e) {
            return e.message();
        }
        return QString();
    }

    TjqnDTA dta;
};

TEST_F(DTATest, RecordPositions)
{
    // The amount has a fraction of a cent and the texts have umlauts, ß and é: the file must show
    // 1234 cents, STRASSENFEST AEHRE and KIND UEMIT E.
    dta.AddC(QStringLiteral("Straßenfest Ähre"), QStringLiteral("10000000"), QStringLiteral("0001234"),
             Currency::fromDouble(12.345), QStringLiteral("Beitrag Dez."), QStringLiteral("Kind Ümit é"),
             QStringLiteral("05"));
    ASSERT_EQ(dta.Text().size(), 512);
    struct Field { int from, to; const char *content; };
    // Offsets of the C and E records, so that c + 1 is column 1 of the C record. Its columns 129
    // to 256 lie in the second half.
    const int c = 128, e = 384;
    const Field fields[] = {
        // A record
        {1, 4, "0128"}, {5, 5, "A"}, {6, 7, "LK"}, {8, 15, "03704004"}, {16, 23, "00000000"},
        {24, 50, "KITA SONNENSCHEIN          "}, {51, 56, "161226"}, {57, 60, "    "}, {61, 70, "0532013000"},
        {127, 127, " "}, {128, 128, "1"},
        // C record, first block
        {c + 1, c + 4, "0216"}, {c + 5, c + 5, "C"}, {c + 6, c + 13, "03704004"}, {c + 14, c + 21, "10000000"},
        {c + 22, c + 31, "0000001234"}, {c + 32, c + 44, "0000000000000"}, {c + 45, c + 49, "05000"},
        {c + 50, c + 50, " "}, {c + 51, c + 61, "00000000000"}, {c + 62, c + 69, "03704004"},
        {c + 70, c + 79, "0532013000"}, {c + 80, c + 90, "00000001234"}, {c + 91, c + 93, "   "},
        {c + 94, c + 120, "STRASSENFEST AEHRE         "}, {c + 121, c + 128, "        "},
        // C record, second block
        {c + 129, c + 155, "KITA SONNENSCHEIN          "}, {c + 156, c + 182, "BEITRAG DEZ.               "},
        {c + 183, c + 183, "1"}, {c + 184, c + 185, "  "}, {c + 186, c + 187, "01"}, {c + 188, c + 189, "02"},
        {c + 190, c + 216, "KIND UEMIT E               "}, {c + 217, c + 256, "                                        "},
        // E record
        {e + 1, e + 4, "0128"}, {e + 5, e + 5, "E"}, {e + 6, e + 10, "     "}, {e + 11, e + 17, "0000001"},
        {e + 18, e + 30, "0000000000000"}, {e + 31, e + 47, "00000000000001234"},
        {e + 48, e + 64, "00000000010000000"}, {e + 65, e + 77, "0000000001234"}, {e + 128, e + 128, " "},
    };
    for (const Field &f : fields)
        EXPECT_EQ(at(f.from, f.to), QString::fromLatin1(f.content)) << f.from << "-" << f.to;
    EXPECT_EQ(dta.Saetze.size(), 4);
    for (const QString &s : dta.Saetze)
        EXPECT_EQ(s.size(), 128);
}

TEST_F(DTATest, DMFileAndSums)
{
    dta.SetWaehrung(0);
    dta.SetLastschrift(false);
    // The totals below follow from these two payments: 1000 + 5 cents give 1005, accounts 1 + 2
    // give 3, and 10000000 + 20000000 give the BLZ sum 30000000.
    dta.AddC(QStringLiteral("A"), QStringLiteral("10000000"), QStringLiteral("1"), Currency(10), QString(),
             QString(), QStringLiteral("51000"));
    dta.AddC(QStringLiteral("B"), QStringLiteral("20000000"), QStringLiteral("2"), Currency::fromCents(5), QString(),
             QString(), QStringLiteral("51"));
    EXPECT_EQ(at(6, 7), "GK");
    EXPECT_EQ(at(128, 128), " ");
    const int e = 128 + 512;
    EXPECT_EQ(at(e + 11, e + 17), "0000002");
    EXPECT_EQ(at(e + 18, e + 30), "0000000001005");
    EXPECT_EQ(at(e + 31, e + 47), "00000000000000003");
    EXPECT_EQ(at(e + 48, e + 64), "00000000030000000");
    EXPECT_EQ(at(e + 65, e + 77), "0000000000000");
    EXPECT_EQ(at(128 + 51, 128 + 61), "00000001000");
    EXPECT_EQ(at(128 + 80, 128 + 90), "00000000000");
    EXPECT_EQ(dta.Anzahl, 2);
    EXPECT_EQ(dta.Summe, Currency::fromCents(1005));
    EXPECT_EQ(dta.KontoSumme, 3);
    EXPECT_EQ(dta.BLZSumme, 30000000);
}

TEST_F(DTATest, RefusedPaymentsLeaveTheFileAsItWas)
{
    struct Case { const char *name, *blz, *konto; Currency betrag; const char *schluessel, *fehler; };
    // The rows differ from a valid payment in one value each. Less obvious ones: raw 99 is below
    // one cent and counts as 0; 100000000000 cents have twelve digits where the amount field has
    // eleven; a name of angle brackets is not empty but holds nothing the file can show.
    const Case cases[] = {
        {"Meier", "0", "1", Currency(1), "05000", "Beim Empfänger 'Meier', ist die BLZ ungültig"},
        {"Meier", "90000000", "1", Currency(1), "05000", "Beim Empfänger 'Meier', ist die BLZ ungültig"},
        {"Meier", "1234x", "1", Currency(1), "05000", "Beim Empfänger 'Meier', ist die BLZ ungültig"},
        {"Meier", "10000000", "12345678901", Currency(1), "05000",
         "Beim Empfänger 'Meier', ist die Kontonummer ungültig"},
        {"Meier", "10000000", "1", Currency(1), "06000", "Beim Empfänger 'Meier', ist die Zahlungsart ungültig"},
        {"Meier", "10000000", "1", Currency(1), "050000", "Beim Empfänger 'Meier', ist die Zahlungsart ungültig"},
        {"Meier", "10000000", "1", Currency(1), "", "Beim Empfänger 'Meier', ist die Zahlungsart ungültig"},
        // One digit would be written as the key 00.
        {"Meier", "10000000", "1", Currency(1), "5", "Beim Empfänger 'Meier', ist die Zahlungsart ungültig"},
        {"Meier", "10000000", "1", Currency(1), "05a", "Beim Empfänger 'Meier', ist die Zahlungsart ungültig"},
        {"Meier", "10000000", "1", Currency(1), "51000",
         "Beim Empfänger 'Meier', gehört die Zahlungsart 51000 zu einer Überweisung, die Datei ist aber eine "
         "Lastschriftdatei"},
        {"Meier", "10000000", "1", Currency(), "05000", "Beim Empfänger 'Meier', darf der Betrag nicht 0 sein"},
        {"Meier", "10000000", "1", Currency::fromRaw(99), "05000", "Beim Empfänger 'Meier', darf der Betrag nicht 0 sein"},
        {"Meier", "10000000", "1", Currency::fromCents(100000000000LL), "05000",
         "Beim Empfänger 'Meier', ist der Betrag zu hoch"},
        {"", "10000000", "1", Currency(1), "05000", "Beim 2. Datensatz, darf das Feld 'Empfaenger' nicht leer sein"},
        {"<>", "10000000", "1", Currency(1), "05000",
         "Beim Empfänger '<>', darf das Feld 'Empfaenger' nicht leer sein"},
    };
    // One valid payment comes first, so an empty name is reported as record 2 and the E record has
    // a count that could wrongly change.
    dta.AddC(QStringLiteral("Erster"), QStringLiteral("10000000"), QStringLiteral("1"), Currency(1), QString(),
             QString(), QStringLiteral("05"));
    const QString before = dta.Text();
    for (const Case &c : cases) {
        EXPECT_EQ(message([&] {
                      dta.AddC(QString::fromUtf8(c.name), QString::fromLatin1(c.blz), QString::fromLatin1(c.konto),
                               c.betrag, QString(), QString(), QString::fromLatin1(c.schluessel));
                  }),
                  QString::fromUtf8(c.fehler));
        EXPECT_EQ(dta.Text(), before) << c.fehler;
        EXPECT_EQ(dta.Anzahl, 1);
    }
    EXPECT_EQ(at(128 + 256 + 11, 128 + 256 + 17), "0000001");
}

TEST_F(DTATest, OwnFields)
{
    EXPECT_EQ(message([&] { dta.SetBLZ(QStringLiteral("")); }), "Beim Absender ist die BLZ ungültig");
    EXPECT_EQ(message([&] { dta.SetKonto(QStringLiteral("0")); }), "Beim Absender ist die Kontonummer ungültig");
    EXPECT_EQ(message([&] { dta.SetName(QStringLiteral("  ")); }),
              "Beim Absender darf das Feld 'Absender' nicht leer sein");
    EXPECT_EQ(at(8, 15), "03704004");
    // The field has 27 characters, so the name is cut right after the blank behind EINES.
    dta.SetName(QStringLiteral("Ein sehr langer Name eines Trägers e.V."));
    EXPECT_EQ(at(24, 50), "EIN SEHR LANGER NAME EINES ");
    dta.SetDatum(TDateTime());
    EXPECT_EQ(at(51, 56), "      ");
}

TEST_F(DTATest, SaveToFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(message([&] { dta.SaveToFile(dir.path()); }), "Es sind keine Zahlungen vorhanden");
    dta.AddC(QStringLiteral("A"), QStringLiteral("10000000"), QStringLiteral("1"), Currency(1), QString(), QString(),
             QStringLiteral("05000"));
    // The argument is a folder; a trailing backslash is accepted and the file name dtaus1.txt is
    // added.
    dta.SaveToFile(dir.path() + u'\\');
    QFile f(dir.filePath(QStringLiteral("dtaus1.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), dta.Text().toLatin1());

    // A fresh object takes the transfer key 51000, so it starts as a transfer file. With a payment
    // present the missing submitter is what stops the save.
    TjqnDTA leer;
    leer.AddC(QStringLiteral("A"), QStringLiteral("10000000"), QStringLiteral("1"), Currency(1), QString(), QString(),
              QStringLiteral("51000"));
    EXPECT_EQ(message([&] { leer.SaveToFile(dir.path()); }), "Beim Absender ist die BLZ ungültig");
}

// A debit key in a credit-transfer file is refused; the keys of each kind are written as the
// kind and the extension.
TEST_F(DTATest, TextKeysOfTheFilesKind)
{
    dta.SetLastschrift(false);
    // The amount is negative as well, yet the key is what gets reported for this payment.
    EXPECT_EQ(message([&] {
                  dta.AddC(QStringLiteral("Meier"), QStringLiteral("10000000"), QStringLiteral("1"), -Currency(1),
                           QString(), QString(), QStringLiteral("05000"));
              }),
              "Beim Empfänger 'Meier', gehört die Zahlungsart 05000 zu einer Lastschrift, die Datei ist aber eine "
              "Überweisungsdatei");
    EXPECT_EQ(message([&] {
                  dta.AddC(QStringLiteral("Meier"), QStringLiteral("10000000"), QStringLiteral("1"), Currency(1),
                           QString(), QString(), QStringLiteral("04"));
              }),
              "Beim Empfänger 'Meier', gehört die Zahlungsart 04 zu einer Lastschrift, die Datei ist aber eine "
              "Überweisungsdatei");
    EXPECT_EQ(dta.Anzahl, 0);
    // Two digits are the kind and up to three the extension, filled with zeros on the left: 5901
    // is 59 and 01, written as 59001. Blanks around a key are dropped.
    for (const auto &[key, written] : {std::pair{"51", "51000"}, {"51000", "51000"}, {"5901", "59001"}, {" 53 ", "53000"}}) {
        dta.AddC(QStringLiteral("Meier"), QStringLiteral("10000000"), QStringLiteral("1"), Currency(1), QString(),
                 QString(), QString::fromLatin1(key));
        // The last three records are the two halves of the newest C and then E, so size - 3 is its
        // first half; mid(44, 5) takes columns 45 to 49.
        EXPECT_EQ(dta.Saetze.at(dta.Saetze.size() - 3).mid(44, 5), QString::fromLatin1(written)) << key;
    }
}

TEST(DTAText, CharacterSet)
{
    // Leading blanks go, letters are spelt out in capitals and the rest is filled to the width: 18
    // characters plus two blanks.
    EXPECT_EQ(DTAText(QStringLiteral("  Straßenfest Ähre  "), 20), "STRASSENFEST AEHRE  ");
    // The signs from $ to / in this text survive; #, ! and the quote become one blank each, which
    // keeps the columns in step.
    EXPECT_EQ(DTAText(QStringLiteral("a$%&*+,-./b#!\"é"), 16), "A$%&*+,-./B   E ");
    // The cut comes after ü has become UE, so three characters give MUE.
    EXPECT_EQ(DTAText(QStringLiteral("Müller"), 3), "MUE");
}

}  // namespace
