// The shared tools that need no database: bank codes on a small bank-code file, budget
// periods, questions, display names, the backup guard and the account-holder text.

#include "qj_Tools.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "vz7_date.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One record of the central bank's bank-code file: the fields padded to their widths.
QByteArray BLZRecord(const char *Blz, char Merkmal, const QString &Name, const QString &Ort, const char *Bic)
{
    // The position alone identifies a field: 8 + 1 + 58 + 5 + 35 + 27 + 5 characters put the BIC
    // at offset 139, and 11 + 18 more make 168. A missing BIC becomes 11 blanks, so the fields
    // behind it do not shift.
    const QString line = QString::fromLatin1(Blz) + QLatin1Char(Merkmal) + Name.leftJustified(58) +
                         QStringLiteral("10117") + Ort.leftJustified(35) + Name.left(27).leftJustified(27) +
                         QStringLiteral("51011") + QString::fromLatin1(Bic).leftJustified(11) +
                         QStringLiteral("09000001U000000000");
    // Latin-1 stores one byte per character. In UTF-8 the "ü" of "Bürger" would take two bytes and
    // push the later fields out of place.
    return line.toLatin1() + "\r\n";
}

// Writes a small file of five records into a temporary folder and names it as the bank-code file
// through SetBLZDatei. That setting lies outside the fixture, so TearDown has to take it back.
class BankCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.filePath(QStringLiteral("blz_20240101.txt"));
        QFile file(path);
        // A fatal failure in SetUp makes gtest skip the test body, so no lookup runs on a file
        // that was not written.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BLZRecord("10000000", '1', QStringLiteral("Bundesbank"), QStringLiteral("Berlin"), "MARKDEF1100"));
        file.write(BLZRecord("10010010", '1', QStringLiteral("Postbank Ndl"), QStringLiteral("Berlin"), "PBNKDEFFXXX"));
        // A branch without BIC before the bank's own record.
        file.write(BLZRecord("12030000", '2', QStringLiteral("Deutsche Kreditbank"), QStringLiteral("Chemnitz"), ""));
        // The second record for 12030000 makes the lookup go on past the first one, which matches
        // but has no BIC.
        file.write(BLZRecord("12030000", '1', QStringLiteral("Deutsche Kreditbank Bürger"), QStringLiteral("Berlin"),
                             "BYLADEM1001"));
        // A bank none of whose records has a BIC.
        file.write(BLZRecord("20050000", '1', QStringLiteral("Hamburger Bank"), QStringLiteral("Hamburg"), ""));
        // Closing writes out the buffered records before the tools open the file themselves.
        file.close();
        SetBLZDatei(path);
    }
    // The folder is deleted together with the fixture, so the path must not stay set for later
    // tests.
    void TearDown() override { SetBLZDatei(QString()); }

    QTemporaryDir folder;
    QString path;
};

TEST_F(BankCodes, BicOfTheBankCode)
{
    const std::pair<QString, QString> cases[] = {
        {"10000000", "MARKDEF1100"},
        {"10010010", "PBNKDEFFXXX"},
        {"12030000", "BYLADEM1001"},
        {"12030001", ""},
        {"1000000", ""},
    };
    for (const auto &[blz, bic] : cases) {
        // The preset text shows that BLZToBIC clears the result for an unknown or too short code
        // instead of leaving the old value.
        QString result = QStringLiteral("alt");
        BLZToBIC(blz, result);
        EXPECT_EQ(result, bic) << blz.toStdString();
    }
}

TEST_F(BankCodes, ABankCodeIsKnownWhenTheFileListsIt)
{
    // Being known does not depend on a BIC: 20050000 is listed and true here, yet its BIC below is
    // empty. The seven digits 1000000 begin a listed code but do not match it.
    const std::pair<QString, bool> cases[] = {
        {"10000000", true}, {"12030000", true}, {"20050000", true}, {"12030001", false}, {"1000000", false}, {"", false},
    };
    for (const auto &[blz, bekannt] : cases)
        EXPECT_EQ(BLZBekannt(blz), bekannt) << blz.toStdString();
    QString bic = QStringLiteral("alt");
    BLZToBIC(QStringLiteral("20050000"), bic);
    EXPECT_EQ(bic, QString());
}

TEST_F(BankCodes, AMissingFileIsReportedNotACrash)
{
    // Setting the path of a missing file raises nothing; the lookup is what throws. That is why
    // this call stands outside the try block.
    SetBLZDatei(folder.filePath(QStringLiteral("fehlt.txt")));
    QString bic;
    try {
        BLZToBIC(QStringLiteral("10000000"), bic);
        // Reached only when the lookup returns normally, which would hide the missing file.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Bankleitzahlendatei"))) << e.message().toStdString();
    }
}

TEST(SharedTools, BudgetStart)
{
    const TDateTime datum = TDateTime::encodeDate(2024, 3, 15);
    // The first number is a count of months ending with the month of the date: 6 months up to
    // March 2024 start on 1 October 2023. 100 selects a year that starts on 1 August, and 0 gives
    // the same start as 1.
    const std::pair<int, TDateTime> cases[] = {
        {1, TDateTime::encodeDate(2024, 3, 1)},   {2, TDateTime::encodeDate(2024, 2, 1)},
        {6, TDateTime::encodeDate(2023, 10, 1)},  {12, TDateTime::encodeDate(2023, 4, 1)},
        {100, TDateTime::encodeDate(2023, 8, 1)}, {0, TDateTime::encodeDate(2024, 3, 1)},
    };
    for (const auto &[kind, start] : cases)
        EXPECT_EQ(BudgetAnfang(kind, datum), start) << kind;
    // On 1 August itself the new year has already begun, so the start is that same day.
    EXPECT_EQ(BudgetAnfang(100, TDateTime::encodeDate(2024, 8, 1)), TDateTime::encodeDate(2024, 8, 1));
    // Two months back from January crosses the year. The day 31 does not matter, as the start is
    // the first of a month.
    EXPECT_EQ(BudgetAnfang(2, TDateTime::encodeDate(2024, 1, 31)), TDateTime::encodeDate(2023, 12, 1));
}

TEST(SharedTools, SchoolStartersByFederalState)
{
    using Rule = void (*)(TDateTime &, TDateTime &, TDateTime);
    // Pairs each state number with the rule it must select. States 5, 7, 12 and 15 share the
    // general rule, which also serves 0 and the unknown 99. The bit 0x80 is ignored, so 0x80 | 13
    // gives the rule of 13.
    const std::pair<int, Rule> cases[] = {
        {1, SchulanfaengerBW},  {2, SchulanfaengerBY},  {3, SchulanfaengerBE},  {4, SchulanfaengerBB},
        {5, Schulanfaenger},    {6, SchulanfaengerHH},  {7, Schulanfaenger},    {8, SchulanfaengerMV},
        {9, SchulanfaengerNI},  {10, SchulanfaengerNW}, {11, SchulanfaengerRP}, {12, Schulanfaenger},
        {13, SchulanfaengerSN}, {14, SchulanfaengerST}, {15, Schulanfaenger},   {16, SchulanfaengerTH},
        {0x80 | 13, SchulanfaengerSN}, {0, Schulanfaenger}, {99, Schulanfaenger},
    };
    const TDateTime datum = TDateTime::encodeDate(2025, 3, 1);
    for (const auto &[state, rule] : cases) {
        // Both periods are computed for the same date and compared, so this tests the choice of
        // the rule and not the dates a rule yields.
        TDateTime von, bis, expectedVon, expectedBis;
        SchulanfaengerZeitraum(state, von, bis, datum);
        rule(expectedVon, expectedBis, datum);
        EXPECT_EQ(von, expectedVon) << state;
        EXPECT_EQ(bis, expectedBis) << state;
    }
}

TEST(SharedTools, AttachmentLimitIsThreeMebibytes)
{
    ScopedHeadless ui;
    // 3 * 1024 * 1024 is 3145728. The limit itself still passes without a question; one byte more
    // asks.
    EXPECT_FALSE(EmailAnhangZuGross(3145728));
    EXPECT_TRUE(ui->messages.isEmpty());

    // The answer has to be queued before the call that asks. No gives true, the attachment is too
    // large; Yes gives false, so the mail may go out.
    ui->queueAnswer(UserInteraction::Button::No);
    EXPECT_TRUE(EmailAnhangZuGross(3145729));
    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_FALSE(EmailAnhangZuGross(3145729));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Der Emailanhang ist 3,00 MB groß.\rDeshalb kann die Übermittlung der "
                                                   "Email lange dauern oder gänzlich unmöglich sein.\r\rWollen Sie die "
                                                   "Email trotzdem versenden?"));
}

TEST(SharedTools, GuardianNames)
{
    struct Case {
        QString nachname, vorname, art, mitEB, mitArt, nurEB;
    };
    // Surrounding blanks are dropped from first name and kind, and the short name steps in when
    // both names are empty. In the last case the kind "A" gets no suffix from NameMitEB, which
    // keeps the surname, while the other two functions use the short name.
    const Case cases[] = {
        {"Meier", "Eva", "1", "Meier, Eva (1.EB)", "Meier, Eva (1.EB)", "Meier, Eva"},
        {"", " Eva ", " 2", "Eva (2.EB)", "Eva (2.EB)", "Eva"},
        {"", "", "1", "Kurz (1.EB)", "Kurz (1.EB)", "Kurz"},
        {"Dr. Roth", "", "A", "Dr. Roth", "Kurz (A)", "Kurz"},
    };
    for (const Case &c : cases) {
        const QString kurz = QStringLiteral("Kurz");
        EXPECT_EQ(NameMitEB(kurz, c.nachname, c.vorname, c.art), c.mitEB);
        EXPECT_EQ(NameMitArt(kurz, c.nachname, c.vorname, c.art), c.mitArt);
        EXPECT_EQ(NameNurEB(kurz, c.nachname, c.vorname, c.art), c.nurEB);
    }
}

TEST(SharedTools, BackupAge)
{
    ScopedHeadless ui;
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 5, 10));
    // The fraction 0.5 is noon, so the clock stands at 12:00 on 10 May.
    Clocks::setRealClock([] { return TDateTime::encodeDate(2024, 5, 10) + 0.5; });
    // The limit is one full day: a backup 0.99 days old is accepted, one exactly 1.0 day old is
    // not.
    EXPECT_FALSE(DatensicherungZuAlt(TDateTime::encodeDate(2024, 5, 9) + 0.51));
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(DatensicherungZuAlt(TDateTime::encodeDate(2024, 5, 9) + 0.5));
    // With no backup date at all the answer is also too old, but the message leaves out the
    // sentence with the date.
    EXPECT_TRUE(DatensicherungZuAlt(TDateTime()));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die letzte Datensicherung wurde am 09.05.2024 um 12:00:00 "
                                                   "durchgeführt.\rUm diese Operation durchzuführen,\rmüssen Sie "
                                                   "zuerst eine aktuelle Datensicherung erstellen."));
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("Um diese Operation durchzuführen,\rmüssen Sie zuerst eine aktuelle "
                                                   "Datensicherung erstellen."));
    // Both clock settings outlive the test and would shift the dates of later ones.
    Clocks::setRealClock({});
    Clocks::setWorkingDate(TDateTime());
}

TEST(SharedTools, AccountHolderAndBank)
{
    ScopedHeadless ui;
    QString name = QStringLiteral("  Jürgen Müller-Lüdenscheidt und Söhne  ");
    // False means the name was changed. Umlauts are spelled out before the cut, so each counts as
    // two of the 27 characters, and the name ends at "Luedenschei".
    EXPECT_FALSE(KontoinhaberNormalisieren(name, true));
    EXPECT_EQ(name, QStringLiteral("Juergen Mueller-Luedenschei"));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Der Kontoinhaber wurde geändert (max. 27 Zeichen, ohne Umlaute) "
                                                   "auf: Juergen Mueller-Luedenschei"));
    name = QStringLiteral(" Eva Roth ");
    // Removing the outer blanks alone does not count as a change: the answer is true and no
    // message is expected.
    EXPECT_TRUE(KontoinhaberNormalisieren(name, true));
    EXPECT_EQ(name, QStringLiteral("Eva Roth"));

    EXPECT_TRUE(IBANOK(QStringLiteral("DE89370400440532013000")));
    // Only the last digit differs from the valid number above, so the check digits 89 no longer
    // fit.
    EXPECT_FALSE(IBANOK(QStringLiteral("DE89370400440532013001")));
    EXPECT_FALSE(IBANOK(QStringLiteral("de89 3704")));

    QString bic;
    GetBICWennNoetig(QStringLiteral("BKAUATWW"), QStringLiteral("AT611904300234573201"), true, bic);
    EXPECT_EQ(bic, QStringLiteral("BKAUATWW"));
    // For the German IBAN the BIC is not needed. The variable still holds the Austrian one, so the
    // empty result shows that it was cleared.
    GetBICWennNoetig(QStringLiteral("COBADEFFXXX"), QStringLiteral("DE89370400440532013000"), true, bic);
    EXPECT_EQ(bic, QString());
    // Each flag that is set adds its letter in quotes; the one for the second flag is left out.
    EXPECT_EQ(ArtListe(true, false, true), QStringLiteral("(\"B\",\"L\")"));
}

}  // namespace
