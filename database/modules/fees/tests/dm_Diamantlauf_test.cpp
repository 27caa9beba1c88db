// The Diamant export: the file names, the line model with its quoting and its semicolons, the
// debtor and booking lines against their field tables, the two files of a stored run (written
// whole or not at all), the print of its bookings and the same bytes under any LANG.

#include "Exceptions.h"
#include "FileNameCalls.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_Diamantlauf.h"
#include "support/AndererProzess.h"
#include "support/FremdeLocale.h"
#include "support/LaufWelt.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

// The prints measure their texts with the application's fonts.
const auto *const diamantApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TEST(DiamantZeile, FieldsQuotingAndSemicolons)
{
    TDiamantZeile z;
    z.Setze(3, QStringLiteral("a;b"));
    z.SetzeText(5, QStringLiteral("O'Neill"), 30);
    EXPECT_EQ(z.Text(), ";;a b;;'O\"Neill';");
    z.SetzeText(2, QString(40, u'x'), 30);
    EXPECT_EQ(z.Feld(2), u'\'' + QString(30, u'x') + u'\'');
    EXPECT_EQ(z.Feld(9), QString());

    TDiamantBuchung b;
    b.Kita = 17;
    b.KitaGegenbuchung = 18;
    b.Datum = TDateTime::encodeDate(2024, 3, 31);
    b.BVAktenz = QStringLiteral("P911");
    b.KitaPK = QStringLiteral("4711");
    b.Betrag = Currency::fromCents(-1250);
    b.KindKurz = QStringLiteral("O'Neill; Liam");
    EXPECT_EQ(DiamantBuchung(b).Text(), "F;0;17;;;DA;31032024;;;;P911;4711;;;-12.50;'O\"Neill  Liam';;;EUR;");
    EXPECT_EQ(DiamantGegenbuchung(b).Text(), "K;0;18;;;;;;-12.50;;4711;");
    EXPECT_EQ(DiamantBuchung(b).Text().count(u';'), 19);
    EXPECT_EQ(DiamantGegenbuchung(b).Text().count(u';'), 11);
    // The numbered template shows which fields each line uses.
    EXPECT_EQ(DiamantBuchung(b, true).Text(), "1;2;3;;;6;7;;;;11;12;;;15;16;;;19;");
    EXPECT_EQ(DiamantGegenbuchung(b, true).Text(), "1;2;3;;;;;;9;;11;");
}

TEST(DiamantZeile, DebtorLine)
{
    TDiamantDebitor d{"P911", "Berg, Anna", " l ", "Anna", "Berg", "Weg 1", "12345", "Köln", "BYLADEM1001",
                      "DE02120300000000202051"};
    const QString zeile = DiamantDebitor(d).Text();
    EXPECT_EQ(zeile.count(u';'), 72);
    const QStringList felder = zeile.split(u';');
    const QMap<int, QString> erwartet = {{1, "S"},          {2, "0"},        {3, "D"},           {4, "P911"},
                                         {6, "'Berg, Anna'"}, {14, "Standard"}, {15, "D"},          {17, "E"},
                                         {26, "'Anna'"},     {27, "'Berg'"},  {30, "'Weg 1'"},   {31, "'12345'"},
                                         {32, "'Köln'"},     {71, "BYLADEM1001"}, {72, "DE02120300000000202051"}};
    for (int i = 1; i <= 72; ++i)
        EXPECT_EQ(felder.at(i - 1), erwartet.value(i)) << i;
    d.Zahlart = QStringLiteral("U");
    EXPECT_EQ(DiamantDebitor(d).Text().split(u';').at(16), "");
}

// Run 42 of 31.03.2024 up to 31.03.2024 by Berg, Anna: Mia's fee 120,00, Ben's refund -12,50 and
// an item of 0 that no file shows; facility 1 has the numbers 17 and 18 and the cost centre
// "4711" for fees.
class Diamantlauf : public LaufWelt {
protected:
    void SetUp() override
    {
        LaufWelt::SetUp();
        Posten(1001, 911, 1, "2024-03-01", "B", "120");
        Posten(1002, 911, 2, "2024-03-01", "B", "-12.5");
        Posten(1003, 921, 3, "2024-03-01", "B", "0");
        Execute({"UPDATE QJ_ADR SET STR='Weg 1', PLZ='12345', ORT='Köln' WHERE ID=911",
                 "UPDATE QJ_KIND SET KURZ='O''Neill, Ben' WHERE ID=2",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15140, '17')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15141, '18')",
                 "INSERT INTO QJ_KITA_PK (ID, KITA_ID, POSART, KOSTENSTELLE) VALUES (1, 1, 'B', '4711')",
                 "INSERT INTO QJ_DTA (ID, DATUM, STATUS, BIS, BEZ, SUMME) "
                 "VALUES (42, '2024-03-31', 'A', '2024-03-31', 'März', 107.5)",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                 "VALUES (1, 42, 911, 1001, 120, '2024-03-01', 'B', 'Berg, Mia')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                 "VALUES (2, 42, 911, 1002, -12.5, '2024-02-01', 'B', 'O''Neill, Ben')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                 "VALUES (3, 42, 921, 1003, 0, '2024-03-01', 'B', 'Tal, Lea')"});
        SetParameter("FINANZLAUF_DIR", ordner.path());
    }
    void TearDown() override
    {
        LaufDruck::Titelbalken = nullptr;
        LaufDruck::Druckbreite = nullptr;
        LaufWelt::TearDown();
    }
    QString Pfad(const char *Basis) const
    {
        return ordner.path() + QStringLiteral("/2024_03_31/") + QLatin1String(Basis) + QStringLiteral("_2024_03_0042.csv");
    }
    static QByteArray Lesen(const QString &Pfad)
    {
        QFile datei(Pfad);
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << Pfad.toStdString();
        return datei.readAll();
    }
};

TEST_F(Diamantlauf, FileNames)
{
    SetParameter("KITAANZEIGEMODUS", "3");
    TFinanzLaufRecord lauf;
    lauf.Verzeichnis = QStringLiteral("/export/");
    lauf.DtaID = 42;
    lauf.Datum = lauf.Bis = Tag(2024, 3, 31);
    QString name;
    dmDiamantlauf().GetDateiname(lauf, QStringLiteral("Lumo_Diamant_D"), name);
    EXPECT_EQ(name, "/export/2024_03_31/Lumo_Diamant_D_2024_03_0042.csv");
    lauf.NurFuerKita = 7;
    lauf.Verzeichnis = QStringLiteral("/export");
    dmDiamantlauf().GetDateiname(lauf, QStringLiteral("Lumo_Diamant_B"), name);
    EXPECT_EQ(name, "/export/2024_03_31/Lumo_Diamant_B_007_2024_03_0042.csv");
    EXPECT_EQ(dmDiamantlauf().GetSystemName(), "Diamant");
}

TEST_F(Diamantlauf, ExportWritesBothFiles)
{
    ASSERT_TRUE(dmDiamantlauf().Export(42, true));
    EXPECT_EQ(QDir(ordner.filePath("2024_03_31")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Lumo_Diamant_B_2024_03_0042.csv", "Lumo_Diamant_D_2024_03_0042.csv"}));
    const QByteArray debitoren = Lesen(Pfad("Lumo_Diamant_D"));
    EXPECT_EQ(debitoren.count("\r\n"), 1);  // the payer of the item of 0 is no debtor
    EXPECT_TRUE(debitoren.startsWith("S;0;D;P911;;'Berg, Anna';;;;;;;;Standard;D;;E;"));
    EXPECT_TRUE(debitoren.contains(";'Weg 1';'12345';'K\xf6ln';"));  // Windows-1252
    EXPECT_EQ(Lesen(Pfad("Lumo_Diamant_B")),
              "F;0;17;;;DA;31032024;;;;P911;4711;;;120.00;'Berg, Mia';;;EUR;\r\n"
              "K;0;18;;;;;;120.00;;4711;\r\n"
              "F;0;17;;;DA;31032024;;;;P911;4711;;;-12.50;'O\"Neill, Ben';;;EUR;\r\n"
              "K;0;18;;;;;;-12.50;;4711;\r\n");
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->messages.last().text.contains(Pfad("Lumo_Diamant_B"))) << ui->messages.last().text.toStdString();

    EXPECT_FALSE(dmDiamantlauf().Export(43, false));
}

// A booking file that cannot be given its name leaves no debtor file behind either.
TEST_F(Diamantlauf, FailedExportLeavesNoFile)
{
    FileNames().CreateExclusive = [](const char *Pfad) {
        if (QByteArray(Pfad).contains("Lumo_Diamant_B"))
            return (errno = EACCES, -1);
        return SystemFileNameCalls().CreateExclusive(Pfad);
    };
    EXPECT_THROW(dmDiamantlauf().Export(42, false), EFileError);
    FileNames() = SystemFileNameCalls();
    EXPECT_FALSE(QFile::exists(Pfad("Lumo_Diamant_D")));
    EXPECT_EQ(QDir(ordner.filePath("2024_03_31")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// An export ended between its steps leaves its files under their temporary names: killed as its
// first file is about to take its name or once that file's place holder has it (before the
// commit of its claim), at its first rename (after it, both names taken), or on a share that
// knows neither a rename that never replaces nor hard links once the first place holder is made
// under its name, still empty. The next export moves the files of one that committed into place,
// whole, says so, and gives its own names of their own beside them; it removes those of one that
// did not, and writes its own under their names. An empty file under a name stays, named with
// what the user may do, and the export's file gets a name of its own.
TEST_F(Diamantlauf, TheNextExportFinishesAnExportEndedBetweenItsSteps)
{
    ASSERT_TRUE(dmDiamantlauf().Export(42, false));
    const QByteArray debitoren = Lesen(Pfad("Lumo_Diamant_D"));
    const QByteArray buchungen = Lesen(Pfad("Lumo_Diamant_B"));
    const QDir tag(ordner.filePath("2024_03_31"));
    const auto zweite = [this](const char *Basis) { return Pfad(Basis).replace(".csv", " (2).csv"); };
    const QString nachgeholt = QStringLiteral("Die Datei des gebuchten Laufs 42 lag noch unter einem vorläufigen "
                                              "Namen; sie liegt jetzt unter %1.");
    const QString leer = QStringLiteral("Die leere Datei ") + Pfad("Lumo_Diamant_B") +
                         QStringLiteral(" kann ein abgebrochener Lauf oder eine abgebrochene Ausgabe angelegt haben; da "
                                        "sie auch eine andere sein kann, bleibt sie liegen. Löschen Sie sie, wenn Sie sie "
                                        "nicht brauchen.");
    const struct {
        const char *ende;
        QStringList dateien;  // after the next export
        QStringList leere;
        QString meldung;      // the first message of the next export
    } faelle[] = {
        {"Name", {"Lumo_Diamant_B_2024_03_0042.csv", "Lumo_Diamant_D_2024_03_0042.csv"}, {}, QString()},
        {"Platzhalter", {"Lumo_Diamant_B_2024_03_0042.csv", "Lumo_Diamant_D_2024_03_0042.csv"}, {}, QString()},
        {"Umbenennen",
         {"Lumo_Diamant_B_2024_03_0042 (2).csv", "Lumo_Diamant_B_2024_03_0042.csv",
          "Lumo_Diamant_D_2024_03_0042 (2).csv", "Lumo_Diamant_D_2024_03_0042.csv"},
         {},
         nachgeholt.arg(Pfad("Lumo_Diamant_B")) + u'\r' + nachgeholt.arg(Pfad("Lumo_Diamant_D"))},
        {"Leer",
         {"Lumo_Diamant_B_2024_03_0042 (2).csv", "Lumo_Diamant_B_2024_03_0042.csv", "Lumo_Diamant_D_2024_03_0042.csv"},
         {Pfad("Lumo_Diamant_B")},
         leer},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.ende);
        for (const QString &datei : tag.entryList(QDir::Files | QDir::Hidden))
            QFile::remove(tag.filePath(datei));
        AndererProzess(QStringLiteral("DiamantlaufAndererProzess.DISABLED_Export"), path, QLatin1String(f.ende), {});
        ASSERT_EQ(tag.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")).size(), 2);

        ui->messages.clear();
        ASSERT_TRUE(dmDiamantlauf().Export(42, false));
        EXPECT_EQ(tag.entryList(QDir::Files | QDir::Hidden), f.dateien);
        for (const QString &datei : tag.entryList(QDir::Files)) {
            const QString pfad = tag.filePath(datei);
            if (f.leere.contains(pfad))
                EXPECT_EQ(Lesen(pfad), QByteArray()) << datei.toStdString();
            else
                EXPECT_EQ(Lesen(pfad), datei.startsWith("Lumo_Diamant_D") ? debitoren : buchungen) << datei.toStdString();
        }
        EXPECT_EQ(ui->messages.isEmpty() ? QString() : ui->messages[0].text, f.meldung);
        if (!f.leere.isEmpty()) {
            // The export's own box names the file beside the empty one.
            EXPECT_EQ(ui->messages.value(1).text,
                      QStringLiteral("Die Datei ") + Pfad("Lumo_Diamant_B") +
                          QStringLiteral(" gibt es schon; die Datei dieses Laufs heißt ") + zweite("Lumo_Diamant_B") +
                          u'.' + u'\r' + leer);
        }
        EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_PAR WHERE NAME STARTING WITH 'LAUFDATEI '").toInt(), 0)
            << "no witness left";
    }
}

TEST_F(Diamantlauf, SameBytesUnderEveryLocale)
{
    QByteArray c[2], us[2];
    const auto lesen = [this](QByteArray *Bytes) {
        ASSERT_TRUE(dmDiamantlauf().Export(42, false));
        Bytes[0] = Lesen(Pfad("Lumo_Diamant_D"));
        Bytes[1] = Lesen(Pfad("Lumo_Diamant_B"));
        // The next export takes the same names again.
        QFile::remove(Pfad("Lumo_Diamant_D"));
        QFile::remove(Pfad("Lumo_Diamant_B"));
    };
    MitLocale("C", [&] { lesen(c); });
    MitLocale("en_US.UTF-8", [&] { lesen(us); });
    EXPECT_EQ(c[0], us[0]);
    EXPECT_EQ(c[1], us[1]);
    EXPECT_TRUE(c[1].contains(";-12.50;"));
}

// The bookings as the run print form shows them; the month column shows the item's month.
TEST_F(Diamantlauf, PrintOfTheBookings)
{
    Execute({"UPDATE QJ_DTA SET NURFUERKITA=1 WHERE ID=42"});
    LaufDruck::Titelbalken = [](ReportWriter &Report, const QString &Text) {
        Report.PrintLn(QString(Text).replace(u'\t', u'|'));
    };
    LaufDruck::Druckbreite = [](const ReportWriter &) { return 277.0; };
    bool gedruckt = false;
    ReportWriter report;
    report.SetOrientation(ReportOrientation::Landscape);
    report.OnPrint = [&](ReportWriter &Report) { gedruckt = dmDiamantlauf().Print(42, Report); };
    report.Execute();
    QMap<double, QMap<double, QString>> texte;
    for (const ReportItem &item : report.Document().Pages.value(0).Items)
        if (item.kind == ReportItem::Kind::Text && !item.Text.trimmed().isEmpty())
            texte[item.Rect.top()][item.Rect.left()] = item.Text.trimmed();
    QStringList zeilen;
    for (const auto &zeile : texte)
        zeilen << zeile.values().join(u'|');
    EXPECT_TRUE(gedruckt);
    EXPECT_EQ(zeilen, QStringList({"|Diamant für Sonne 03/2024||107,50 EUR", "Nr.|Monat|Konto|Gegenkonto|Betrag|Buchungstext",
                                   "1|03/2024|P911|4711|120.00|Berg, Mia", "2|02/2024|P911|4711|-12.50|O\"Neill, Ben"}));

    Execute({"DELETE FROM QJ_DTAX"});
    ReportWriter leer;
    leer.OnPrint = [&](ReportWriter &Report) { gedruckt = dmDiamantlauf().Print(42, Report); };
    leer.Execute();
    EXPECT_FALSE(gedruckt);
}

// The other process of the test above: the export of run 42.
TEST(DiamantlaufAndererProzess, DISABLED_Export)
{
    if (!AndererProzessLaufen([](const QStringList &) { return dmDiamantlauf().Export(42, false); }))
        GTEST_SKIP() << "runs only as the other process of the Diamant tests";
}

}  // namespace
