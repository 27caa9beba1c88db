// The MPS/BTSN export: the record against its position table, the set-up test with its
// problems, the run over Bis and the month before, the file with its records, the checks that
// refuse a run before anything is committed (a personal account the file cannot take, a
// cancel), the dry run, the print of a stored run and the same bytes under any LANG.

#include "Exceptions.h"
#include "FbError.h"
#include "FileNameCalls.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "Zahlungslauf.h"
#include "dm_MPS_BTSN.h"
#include "support/FremdeLocale.h"
#include "support/LaufWelt.h"

#include <cerrno>

#include <QFile>
#include <QMap>

namespace {

// The prints measure their texts with the application's fonts.
const auto *const mpsApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A slice of the record by the positions of the table, counted from 1.
QString MpsTeil(const QString &Satz, int Von, int Bis)
{
    return Satz.mid(Von - 1, Bis - Von + 1);
}

// Mia (KK12345678 / KK87654321) and Ben (KK11111111 / KK22222222) at facility 1 "Sonne", Lea
// at facility 2 "Mond"; facility 1 has municipality "07" and the levy kinds 101 to 104.
class MPSBTSN : public LaufWelt {
protected:
    void SetUp() override
    {
        LaufWelt::SetUp();
        Execute({"UPDATE QJ_KIND SET BVAKTENZ='KK12345678', EGAKTENZ='KK87654321' WHERE ID=1",
                 "UPDATE QJ_KIND SET BVAKTENZ='KK11111111', EGAKTENZ='KK22222222' WHERE ID=2",
                 "UPDATE QJ_KIND SET BVAKTENZ='KK33333333', EGAKTENZ='KK44444444' WHERE ID=3",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15300, '07')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15301, '101')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15302, '102')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15303, '103')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15304, '104')"});
        // Bis is 31.03.2024: contributions up to March, the other kinds up to February.
        Posten(1001, 911, 1, "2024-03-01", "B", "120");
        Posten(1002, 911, 1, "2024-03-01", "V", "30");
        Posten(1003, 911, 1, "2024-02-01", "V", "25");
        Posten(1004, 911, 2, "2024-02-01", "G", "10");
        Posten(1005, 911, 1, "2024-04-01", "B", "120");
        Posten(1006, 921, 3, "2024-03-01", "B", "-45.5");
    }
    void TearDown() override
    {
        LaufDruck::Titelbalken = nullptr;
        LaufDruck::Druckbreite = nullptr;
        LaufWelt::TearDown();
    }
    // A real run of facility 1 on 15.03.2024 up to 31.03.2024, due 20.03.2024.
    TMPS_BTSNRecord Rec()
    {
        TMPS_BTSNRecord r;
        r.Verzeichnis = ordner.path() + u'/';
        r.ErstelltAm = Tag(2024, 3, 15);
        r.Bis = Tag(2024, 3, 31);
        r.Datum = Tag(2024, 3, 15);
        r.FaelligAm = Tag(2024, 3, 20);
        r.Testlauf = false;
        r.Bez = QStringLiteral("März");
        r.NurFuerKita = 1;
        return r;
    }
    QByteArray Datei(const QString &Name)
    {
        QFile datei(ordner.filePath(Name));
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << Name.toStdString();
        return datei.readAll();
    }
    // Nothing of a run is left: no run, the items still open, no file.
    void NichtsGebucht()
    {
        EXPECT_EQ(Anzahl("QJ_DTA"), 0);
        EXPECT_EQ(Anzahl("QJ_DTAX"), 0);
        EXPECT_EQ(Zeilen("SELECT COUNT(*) FROM QJ_BEILISX WHERE IST IS NOT NULL"), "0");
        EXPECT_EQ(Dateien(), QStringList());
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    }
};

TEST(MPSBTSNSatz, PositionTable)
{
    TMPS_BTSNPosten p;
    p.Gemeinde = QStringLiteral("7");
    p.Konto = QStringLiteral("KK12345678");
    p.Abgabeart = QStringLiteral("12");
    p.Datum = TDateTime::encodeDate(2024, 3, 1);
    p.Betrag = Currency::fromCents(-4550);
    p.FaelligAm = TDateTime::encodeDate(2024, 3, 20);
    p.Text = QStringLiteral("Berg, Mia");
    p.Posart = QStringLiteral("Beiträge");
    p.Kita = QStringLiteral("Sonne");
    const QString satz = MPS_BTSNSatz(p);
    ASSERT_EQ(satz.size(), 1280);
    const QString null = QStringLiteral("00000000000+");
    const struct {
        int Von, Bis;
        QString Inhalt;
    } tabelle[] = {
        {1, 16, QString(16, u'0')},
        {17, 18, "70"},  // "7" padded behind with "0"
        {19, 28, "KK12345678"},
        {29, 31, "000"},
        {32, 34, "120"},
        {35, 36, "00"},
        {37, 40, "2024"},
        {41, 82, QString(42, u' ')},
        {83, 90, QString(8, u'0')},
        {91, 106, QString(16, u' ')},
        {107, 118, "00000004550-"},
        {119, 130, null},
        {131, 132, "00"},
        {133, 159, QString(27, u' ')},
        {160, 167, "20240320"},
        {168, 255, QString(88, u'0')},
        {256, 267, "00000004550-"},
        {268, 399, null.repeated(11)},
        {400, 543, null.repeated(12)},
        {544, 587, QString(44, u'0')},
        {588, 593, QString(6, u' ')},
        {594, 598, QString(5, u'0')},
        {599, 615, QString(17, u' ')},
        {616, 723, QString(108, u'0')},
        {724, 750, "Berg, Mia" + QString(18, u' ')},
        {751, 777, "Beiträge" + QString(19, u' ')},
        {778, 804, " für Monat 03/2024" + QString(9, u' ')},
        {805, 831, "Sonne" + QString(22, u' ')},
        {832, 1280, QString(449, u' ')},
    };
    for (const auto &t : tabelle)
        EXPECT_EQ(MpsTeil(satz, t.Von, t.Bis), t.Inhalt) << t.Von << "-" << t.Bis;

    // A text of 28 characters takes two pieces of 27; a long municipality and levy kind are cut.
    p.Text = QString(28, u'x');
    p.Gemeinde = QStringLiteral("123");
    p.Abgabeart = QStringLiteral("1234");
    p.Betrag = Currency::fromCents(12);
    const QString lang = MPS_BTSNSatz(p);
    EXPECT_EQ(MpsTeil(lang, 17, 18), "12");
    EXPECT_EQ(MpsTeil(lang, 32, 34), "123");
    EXPECT_EQ(MpsTeil(lang, 107, 118), "00000000012+");
    EXPECT_EQ(MpsTeil(lang, 724, 778), QString(28, u'x') + QString(26, u' ') + u'B');
}

TEST(MPSBTSNSatz, PersonalAccountOfOtherThanTenCharactersIsRefused)
{
    ScopedHeadless ui;
    TMPS_BTSNPosten p;
    p.Datum = p.FaelligAm = TDateTime::encodeDate(2024, 3, 1);
    for (const char *konto : {"12345678", "KK123456789", ""}) {
        p.Konto = QString::fromLatin1(konto);
        EXPECT_THROW(MPS_BTSNSatz(p), EInternalError) << konto;
    }
}

TEST(MPSBTSNSatz, PositionMask)
{
    TMPS_BTSNRecord r;
    EXPECT_EQ(MPS_BTSNPosMaske(r), "BZSVGMRFWAEUCDNH");
    r.MitBeitrag = false;
    EXPECT_EQ(MPS_BTSNPosMaske(r), "ZSVGWAUCNH");
    r = TMPS_BTSNRecord();
    r.MitVerpflegung = r.MitGetraenkegeld = r.MitVPauschale = r.MitZusBetr = r.MitSonstKost = false;
    r.MitWeitereVertraege = r.MitSchulgeld = false;
    EXPECT_EQ(MPS_BTSNPosMaske(r), "BMRFAED");
}

TEST_F(MPSBTSN, SetUpProblems)
{
    TMPS_BTSNRecord r = Rec();
    Execute({"UPDATE QJ_KITA_V SET BEZ='1' WHERE ART_ID=15300", "UPDATE QJ_KITA_V SET BEZ='10' WHERE ART_ID=15302",
             "UPDATE QJ_KIND SET EGAKTENZ='KK1234567' WHERE ID=1", "UPDATE QJ_KIND SET BVAKTENZ='12345678' WHERE ID=2"});
    SetParameter("BEZEICHNUNG_BVAKTENZ", "PK");
    EXPECT_FALSE(dmMPS_BTSN().Pruefen(r));
    const QStringList erwartet = {
        "Sonne Abgabenart \"10\" für V muss drei Zeichen lang sein.",
        "Sonne Gemeindenummer \"1\" muss zwei Zeichen lang sein.",
        "Das Kind Berg, Mia            hat ein PK Verpflegung  das nicht aus \"KK\" und 8 Ziffern (0..9) besteht: "
        "KK1234567"};
    QString verpflegung;
    dmFast().GetPosartBez(QStringLiteral("V"), verpflegung);
    EXPECT_EQ(verpflegung, "Verpflegung");
    EXPECT_EQ(dmMPS_BTSN().sl_Fehler, erwartet);
    EXPECT_EQ(r.Anzahl, 3);
    EXPECT_EQ(Gezeigt, erwartet);

    // The payers' accounts, and a choice that is neither.
    r.PersonenkontoVon = 1;
    Execute({"UPDATE QJ_KITA_V SET BEZ='07' WHERE ART_ID=15300", "UPDATE QJ_KITA_V SET BEZ='102' WHERE ART_ID=15302",
             "UPDATE QJ_ADR SET BVAKTENZ='KK00000911' WHERE ID=911"});
    EXPECT_TRUE(dmMPS_BTSN().Pruefen(r));
    Execute({"UPDATE QJ_ADR SET BVAKTENZ='P911' WHERE ID=911"});
    EXPECT_FALSE(dmMPS_BTSN().Pruefen(r));
    EXPECT_EQ(dmMPS_BTSN().sl_Fehler,
              QStringList({"Der Zahler Berg, Anna           hat ein Personenkonto das nicht aus \"KK\" und 8 Ziffern "
                           "(0..9) besteht: P911"}));
    r.PersonenkontoVon = 2;
    EXPECT_FALSE(dmMPS_BTSN().Pruefen(r));
    EXPECT_EQ(dmMPS_BTSN().sl_Fehler, QStringList({"Personenkonto Von darf nur 0 oder 1 sein."}));
}

// Contributions up to Bis, the other kinds up to the end of February; one record per item in
// the file, ordered by personal account, item date and child.
TEST_F(MPSBTSN, RunBooksAndWritesItsFile)
{
    TMPS_BTSNRecord r = Rec();
    ASSERT_TRUE(dmMPS_BTSN().Ausfuehren(r));
    EXPECT_EQ(r.BisVormonat, Tag(2024, 2, 29));
    EXPECT_EQ(r.Anzahl, 3);
    EXPECT_EQ(r.Summe, Currency(155));
    ASSERT_NE(r.DtaID, 0);
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT STATUS, CAST(BIS AS VARCHAR(10)), CAST(FAELLIGAM AS VARCHAR(10)), "
                                    "CAST(SUMME*100 AS INTEGER), CSATZANZ, BEZ, BEZ2, EINREICHER_ID, EINREICHER_KITA, FINANZWESEN "
                                    "FROM QJ_DTA WHERE ID=%1")
                         .arg(r.DtaID)),
              "A|2024-03-31|2024-03-20|15500|3|März|Sonne|-|1|MPS-BTSN");
    EXPECT_EQ(Zeilen("SELECT ID FROM QJ_BEILISX WHERE IST=SOLL ORDER BY ID"), "1001; 1003; 1004");
    EXPECT_EQ(Dateien(), QStringList({"Lumo_BTSN_0001_2024_03.txt"}));

    const QByteArray bytes = Datei(QStringLiteral("Lumo_BTSN_0001_2024_03.txt"));
    const QList<QByteArray> saetze = bytes.split('\n');
    ASSERT_EQ(saetze.size(), 4);
    EXPECT_TRUE(saetze.last().isEmpty());
    QStringList teile;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(saetze[i].size(), 1281);
        EXPECT_TRUE(saetze[i].endsWith('\r'));
        const QString satz = QString::fromLatin1(saetze[i]);
        teile << MpsTeil(satz, 17, 40) + u'|' + MpsTeil(satz, 107, 118) + u'|' + MpsTeil(satz, 724, 750).trimmed();
    }
    // Ben's drinks money and Mia's meals go to the children's meal accounts (KK2..., KK8...);
    // "G" takes the levy kind of the other kinds.
    EXPECT_EQ(teile, QStringList({"07KK22222222000103002024|00000001000+|Berg, Ben",
                                  "07KK87654321000102002024|00000002500+|Berg, Mia",
                                  "07KK12345678000101002024|00000012000+|Berg, Mia"}));
    // Windows-1252: "für" is three bytes.
    EXPECT_TRUE(saetze[0].contains(QByteArray(" f\xfcr Monat 02/2024")));
}

// Eight digits without "KK" pass the set-up test, but the file needs ten characters: the run
// is refused before it commits, and neither a run nor a file is left.
TEST_F(MPSBTSN, AccountTheFileCannotTakeRefusesTheRunBeforeTheCommit)
{
    Execute({"UPDATE QJ_KIND SET BVAKTENZ='12345678' WHERE ID=1"});
    TMPS_BTSNRecord r = Rec();
    ASSERT_TRUE(dmMPS_BTSN().Pruefen(r));
    EXPECT_THROW(dmMPS_BTSN().Ausfuehren(r), EInternalError);
    EXPECT_EQ(r.DtaID, 0);
    NichtsGebucht();

    // The dry run meets the same refusal.
    r.Testlauf = true;
    EXPECT_THROW(dmMPS_BTSN().Ausfuehren(r), EInternalError);
    NichtsGebucht();
}

// The user's address is gone (another workstation deleted it): the run says so in German
// alone and keeps nothing.
TEST_F(MPSBTSN, ARunOfAUserWhoseAddressIsGoneSaysWhy)
{
    TMPS_BTSNRecord r = Rec();
    r.ErstelltVon = 4711;
    try {
        dmMPS_BTSN().Ausfuehren(r);
        ADD_FAILURE() << "the run went through";
    } catch (const FbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Der Lauf wurde nicht gespeichert: Ihre Adresse als Benutzer wurde an "
                                              "einem anderen Arbeitsplatz gelöscht (oder wird dort gerade gelöscht)."));
    }
    NichtsGebucht();
}

TEST_F(MPSBTSN, CancelledRunKeepsNothing)
{
    ui->cancelProgressAfter(1);
    TMPS_BTSNRecord r = Rec();
    EXPECT_FALSE(dmMPS_BTSN().Ausfuehren(r));
    EXPECT_EQ(r.DtaID, 0);
    NichtsGebucht();
}

TEST_F(MPSBTSN, DryRunAndNothingToDo)
{
    TMPS_BTSNRecord r = Rec();
    r.Testlauf = true;
    EXPECT_TRUE(dmMPS_BTSN().Ausfuehren(r));
    EXPECT_EQ(r.Anzahl, 3);
    EXPECT_EQ(r.DtaID, 0);
    NichtsGebucht();

    r = Rec();
    r.Bis = Tag(2024, 1, 31);
    EXPECT_FALSE(dmMPS_BTSN().Ausfuehren(r));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, "MPS Es gab nichts zu tun.");
    NichtsGebucht();
}

// A run whose file was not moved into place after its commit (the move failed, or the program
// ended there) is booked while its file lies under its temporary name, its name held by its
// place holder. The next run of the
// folder moves the file into place and says so; then it finds nothing to do.
TEST_F(MPSBTSN, TheNextRunMovesABookedRunsFileIntoPlace)
{
    FileNames().Rename = [](const char *, const char *) { return (errno = EIO, -1); };
    TMPS_BTSNRecord r = Rec();
    EXPECT_THROW(dmMPS_BTSN().Ausfuehren(r), EFileError);
    FileNames() = SystemFileNameCalls();
    const QString name = QStringLiteral("Lumo_BTSN_0001_2024_03.txt");
    ASSERT_EQ(Dateien().size(), 2);
    EXPECT_TRUE(Dateien()[0].startsWith(u'.' + name + u'.')) << Dateien()[0].toStdString();
    EXPECT_EQ(Dateien()[1], name);

    ui->messages.clear();
    TMPS_BTSNRecord naechster = Rec();
    EXPECT_FALSE(dmMPS_BTSN().Ausfuehren(naechster));
    EXPECT_EQ(Dateien(), QStringList{name});
    EXPECT_EQ(Datei(name).count('\n'), 3);
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Datei des gebuchten Laufs %1 lag noch unter einem vorläufigen "
                                                   "Namen; sie liegt jetzt unter %2.")
                                        .arg(r.DtaID)
                                        .arg(ordner.filePath(name)));
    EXPECT_EQ(ui->messages[1].text, "MPS Es gab nichts zu tun.");
}

// When the last annual debit did not end, the run asks before it books, as every run that books
// does; unattended (No preselected) it books nothing.
TEST_F(MPSBTSN, AnUnfinishedAnnualDebitIsAskedAboutBeforeBooking)
{
    SetParameter("BV_JAHRESSOLL_OFFEN", "31.12.2023");
    TMPS_BTSNRecord r = Rec();
    EXPECT_FALSE(dmMPS_BTSN().Ausfuehren(r));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Confirmation);
    EXPECT_EQ(ui->messages[0].text, "Die letzte Jahressollstellung bis 31.12.2023 wurde nicht beendet. Die Beiträge, die sie noch nicht "
                                  "gestellt hat, fehlen in diesem Lauf.\rSoll der Lauf trotzdem gebucht werden?");
    EXPECT_EQ(r.DtaID, 0);
    NichtsGebucht();
}

TEST_F(MPSBTSN, SameBytesUnderEveryLocale)
{
    QByteArray c, us;
    const auto lauf = [this](QByteArray &Bytes) {
        TMPS_BTSNRecord r = Rec();
        r.NurFuerKita = 0;
        Execute({"INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) SELECT 2, ART_ID, BEZ "
                 "FROM QJ_KITA_V WHERE KITA_ID=1"});
        ASSERT_TRUE(dmMPS_BTSN().Ausfuehren(r));
        Bytes = Datei(QStringLiteral("Lumo_BTSN_0000_2024_03.txt"));
        // Open again for the second run.
        Execute({"DELETE FROM QJ_KITA_V WHERE KITA_ID=2", "DELETE FROM QJ_BEILISE", "DELETE FROM QJ_DTAX",
                 "DELETE FROM QJ_DTAY", "DELETE FROM QJ_DTA", "UPDATE QJ_BEILISX SET IST=NULL"});
    };
    MitLocale("C", [&] { lauf(c); });
    MitLocale("en_US.UTF-8", [&] { lauf(us); });
    EXPECT_EQ(c.size(), 4 * 1282);
    EXPECT_EQ(c, us);
    EXPECT_TRUE(c.contains("00000004550-"));
}

// The records of a stored run as the run print form shows them.
TEST_F(MPSBTSN, PrintOfAStoredRun)
{
    TMPS_BTSNRecord r = Rec();
    ASSERT_TRUE(dmMPS_BTSN().Ausfuehren(r));
    LaufDruck::Titelbalken = [](ReportWriter &Report, const QString &Text) {
        Report.PrintLn(QString(Text).replace(u'\t', u'|'));
    };
    LaufDruck::Druckbreite = [](const ReportWriter &) { return 277.0; };
    const auto zeilen = [](int DtaID, bool &Gedruckt) {
        ReportWriter report;
        report.SetOrientation(ReportOrientation::Landscape);
        report.OnPrint = [&](ReportWriter &Report) { Gedruckt = dmMPS_BTSN().Drucken(DtaID, Report); };
        report.Execute();
        QMap<double, QMap<double, QString>> texte;
        for (const ReportItem &item : report.Document().Pages.value(0).Items)
            if (item.kind == ReportItem::Kind::Text && !item.Text.trimmed().isEmpty())
                texte[item.Rect.top()][item.Rect.left()] = item.Text.trimmed();
        QStringList ergebnis;
        for (const auto &zeile : texte)
            ergebnis << zeile.values().join(u'|');
        return ergebnis;
    };
    bool gedruckt = true;
    // Without the folder MPS_BTSN_DIR nothing is printed.
    SetParameter("MPS_BTSN_DIR", ordner.filePath("fehlt"));
    zeilen(r.DtaID, gedruckt);
    EXPECT_FALSE(gedruckt);

    SetParameter("MPS_BTSN_DIR", ordner.path());
    EXPECT_EQ(zeilen(r.DtaID, gedruckt),
              QStringList({"|MPS für 03/2024|März|155,00 EUR", "Fällig zum|20240320", "GM|KTO|SOLL|AART|AJAHR|TEXT",
                           "07|KK22222222|00000001000|+|103|2024|Berg, Ben|Getränkegeld|für Monat 02/2024|Sonne",
                           "07|KK87654321|00000002500|+|102|2024|Berg, Mia|Verpflegung|für Monat 02/2024|Sonne",
                           "07|KK12345678|00000012000|+|101|2024|Berg, Mia|Beiträge|für Monat 03/2024|Sonne"}));
    EXPECT_TRUE(gedruckt);
    zeilen(r.DtaID + 1, gedruckt);
    EXPECT_FALSE(gedruckt);
}

}  // namespace
