// The DTA payment run on an installed database: what a run books and writes, its protocol,
// the file per account mode, the dry run, the checks that refuse a run before any booking and
// the run left whole or not at all. Every DTAUS file written is read back by the record layout.

#include "FbConnection.h"
#include "FbError.h"
#include "FileNameCalls.h"
#include "SmallDisk.h"
#include "TestDatabase.h"
#include "Zahlungslauf.h"
#include "dm_DTALauf.h"
#include "qj_Tools.h"
#include "support/DTAUSLayout.h"
#include "support/LaufWelt.h"
#include "support/OhneHardLinks.h"

#include <algorithm>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString DTARegelGleich = QStringLiteral("# ") + QString(72, u'=');
const QString DTARegelStrich = QStringLiteral("# ") + QString(72, u'-');
const QString DTANichtDurchgefuehrt =
    QStringLiteral("# ") + QString(18, u'#') + QStringLiteral(" Der Lauf wurde NICHT durchgeführt.") + QString(19, u'#');

// The run world with bank codes and accounts: the submitter "Traeger" and the payers 911
// (account holder "Anna Berg"), 921 (a first guardian without short name or holder) and 914
// "Kühn, Eva", who only has a credit; 913 pays by other means. Open items from January to March
// 2024 (the period of every run here):
//   911: child 1 B 01/24 100.00, child 1 V 02/24 40.00, child 2 B 02/24 credit 25.00 -> 115.00
//   921: child 3 B 03/24 80.00 of which 30.00 paid                                   ->  50.00
//   914: child 2 S 03/24 credit 20.00                                                -> -20.00
//   913: child 3 B 03/24 60.00 (not by direct debit); 911 child 1 B 04/24 (after the period)
// Children 1 and 2 go to facility 1, child 3 to facility 2. The bank-code file lists the bank
// codes of the submitter and the payers.
class DTALauf : public LaufWelt {
protected:
    void SetUp() override
    {
        LaufWelt::SetUp();
        QFile blz(protokollOrdner.filePath(QStringLiteral("blz_test.txt")));
        ASSERT_TRUE(blz.open(QIODevice::WriteOnly));
        for (const char *code : {"37040044", "10020030", "20030040", "30040050"})
            blz.write(QByteArray(code) + '1' + QByteArray("Bank").leftJustified(130) + "BANKDEFFXXX\r\n");
        blz.close();
        SetBLZDatei(blz.fileName());
        Execute({"UPDATE QJ_ADR SET BLZ='370 400 44', KONTO='0532013000' WHERE ID=900",
                 "UPDATE QJ_ADR SET KONTOINHABER='Anna Berg', BLZ='10020030', KONTO='9876543210' WHERE ID=911",
                 "UPDATE QJ_ADR SET KURZ=NULL, BLZ='200 300 40', KONTO='55' WHERE ID=921",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (913, 'Z', 'Jugendamt', 'E')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART, BLZ, KONTO) VALUES (914, '1', 'Kühn, Eva', 'L', "
                 "'30040050', '777')"});
        Posten(101, 911, 1, "2024-01-01", "B", "100", "0");
        Posten(102, 911, 1, "2024-02-01", "V", "40", "0");
        Posten(103, 911, 2, "2024-02-01", "B", "0", "25");
        Posten(104, 921, 3, "2024-03-01", "B", "80", "30");
        Posten(105, 914, 2, "2024-03-01", "S", "0", "20");
        Posten(106, 913, 3, "2024-03-01", "B", "60", "0");
        Posten(107, 911, 1, "2024-04-01", "B", "100", "0");
        TdmOT::ZeigeListe = [this](const QStringList &Liste, const QString &Caption) {
            gezeigt.append(Caption);
            Gezeigt = Liste;
        };
    }

    void TearDown() override
    {
        SetBLZDatei(QString());
        LaufWelt::TearDown();
    }

    TDTARecord Record(bool Lastschrift = true)
    {
        TDTARecord r;
        r.ErstelltAm = TDateTime::encodeDate(2024, 3, 15);
        r.Datum = TDateTime(TDateTime::encodeDate(2024, 3, 15).value() + TDateTime::encodeTime(10, 30, 0).value());
        r.Bez = QStringLiteral("DTA März");
        r.Dateiname = Pfad(QStringLiteral("lastschrift.dat"));
        r.Protokolldatei = protokollOrdner.filePath(QStringLiteral("dta-Gezeigt.txt"));
        r.Von = TDateTime::encodeDate(2024, 1, 1);
        r.Bis = TDateTime::encodeDate(2024, 3, 31);
        r.Lastschrift = Lastschrift;
        r.AusgabeVon = QStringLiteral("Kasse");
        r.VZweck1 = QStringLiteral("MM/JJ BEZ");
        r.VZweck2 = QStringLiteral("NACHNAMEN");
        r.EinreicherID = 900;
        return r;
    }
    QString Pfad(const QString &Name) const { return ordner.filePath(Name); }
    // The protocol shown after its head.
    QStringList NachDemKopf() const { return Gezeigt.mid(Gezeigt.indexOf("# Absender des DTA-Laufs: Traeger") + 1); }

    // The items still open, by id.
    QString Offen()
    {
        return Zeilen("SELECT LIST(ID, ',') FROM (SELECT ID FROM QJ_BEILISX WHERE IST IS DISTINCT FROM SOLL ORDER BY ID)");
    }
    QString NichtsGebucht()
    {
        return Zeilen("SELECT (SELECT COUNT(*) FROM QJ_DTA) + (SELECT COUNT(*) FROM QJ_DTAY) + (SELECT COUNT(*) FROM "
                      "QJ_DTAX) + (SELECT COUNT(*) FROM QJ_BEILISE) FROM RDB$DATABASE");
    }
    // The file read back by the record layout; a fault fails the test.
    DTAUSDatei Datei(const QString &Name)
    {
        DTAUSDatei datei;
        const QString fehler = DTAUSDateiFehler(Pfad(Name), datei);
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        return datei;
    }
    int Schreibende() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }

    QTemporaryDir protokollOrdner;
    QStringList gezeigt;  // the captions of the protocols shown
};

QString DTAZahlungText(const DTAUSZahlung &z)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(z.Name, z.BLZ, z.Konto, z.Schluessel)
        .arg(z.Cent)
        .arg(z.Zweck1, z.Zweck2);
}

}  // namespace

// The kinds each switch takes away (the DTA column of the mask table); the kinds without a
// switch of their own (A, H) stay, except when every switch is off: then no kind is taken.
TEST(DTALaufMaske, EachSwitchRemovesItsKinds)
{
    struct Fall {
        bool TDTARecord::*schalter;
        const char *maske;
    };
    const Fall faelle[] = {
        {nullptr, "BZSVGMRFWAEUCDNH"},
        {&TDTARecord::MitBeitrag, "ZSVGWAUCDNH"},
        {&TDTARecord::MitVerpflegung, "BZSGMRFWAEUCDNH"},
        {&TDTARecord::MitGetraenkegeld, "BZSVMRFWAEUCDNH"},
        {&TDTARecord::MitZusBetr, "BSVGMRFWAEUNH"},
        {&TDTARecord::MitSonstKost, "BZVGMRFWAEUCDH"},
        {&TDTARecord::MitWeitereVertraege, "BZSVGMRFAEUCDNH"},
        {&TDTARecord::MitSchulgeld, "BZSVGMRFWAECDNH"},
    };
    for (const Fall &f : faelle) {
        TDTARecord r;
        if (f.schalter)
            r.*f.schalter = false;
        EXPECT_EQ(TdmDTALauf::PosMaske(r), QLatin1String(f.maske)) << f.maske;
    }
    TDTARecord aus;
    aus.MitBeitrag = aus.MitVerpflegung = aus.MitGetraenkegeld = aus.MitZusBetr = aus.MitSonstKost =
        aus.MitWeitereVertraege = aus.MitSchulgeld = false;
    EXPECT_EQ(TdmDTALauf::PosMaske(aus), QString());
}

TEST(DTALaufNamen, PayerNameAndFileName)
{
    EXPECT_EQ(TdmDTALauf::ZahlerName(" Anna Berg ", "Berg, Anna", "1", "Berg", "Anna", 1), "Anna Berg");
    EXPECT_EQ(TdmDTALauf::ZahlerName("", "Berg, Anna", "1", "Berg", "Anna", 1), "Berg, Anna");
    EXPECT_EQ(TdmDTALauf::ZahlerName("", " ", "1", "Berg", "Anna", 1), "Berg, Anna");
    EXPECT_EQ(TdmDTALauf::ZahlerName("", "", "2", "Roth", "Ida", 2), "Roth, Ida");
    EXPECT_EQ(TdmDTALauf::ZahlerName("", "", "Z", "Amt", "", 913), "913");

    TDTARecord r;
    r.NurFuerKita = 7;
    const struct {
        quint8 dtaFuer;
        const char *dateiname, *erwartet;
    } namen[] = {
        {0, "/daten/dta/lastschrift.dat", "/daten/dta/lastschrift.dat"},
        {1, "/daten/dta/lastschrift.dat", "/daten/dta/lastschrift.dat"},
        {2, "/daten/dta/lastschrift.dat", "/daten/dta/lastschrift_7.dat"},
        {2, "C:\\daten\\lastschrift", "C:/daten/lastschrift_7"},
        {3, "/daten/dta/lastschrift.dat", "/daten/dta/lastschrift.dat"},
    };
    for (const auto &n : namen) {
        r.DtaFuer = n.dtaFuer;
        r.Dateiname = QLatin1String(n.dateiname);
        EXPECT_EQ(TdmDTALauf::DateinameFuer(r), QLatin1String(n.erwartet)) << n.dateiname;
    }
    // No name of its own: the folder itself or the one above it.
    for (const char *name : {"/daten/dta/", "/daten/dta/..", "/daten/dta/.", ""}) {
        r.Dateiname = QLatin1String(name);
        EXPECT_THROW(TdmDTALauf::DateinameFuer(r), EFileError) << name;
    }
}

// A direct-debit run books the payers whose open sum is to be collected and writes one C
// record per payer line; the payer with only a credit keeps it open. Its header holds the file's
// count and check sums; the protocol file is gone and nothing is shown.
TEST_F(DTALauf, DebitRunBooksWritesAndCommits)
{
    TDTARecord r = Record();
    ASSERT_TRUE(dmDTALauf().Lauf(r));
    EXPECT_GT(r.DtaID, 0);
    EXPECT_EQ(r.Summe, Currency(165));
    EXPECT_EQ(Schreibende(), 0);
    EXPECT_TRUE(gezeigt.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(QFile::exists(r.Protokolldatei));
    EXPECT_EQ(Offen(), "105,106,107");
    EXPECT_EQ(Dateien(), QStringList{"lastschrift.dat"});

    const DTAUSDatei datei = Datei(QStringLiteral("lastschrift.dat"));
    EXPECT_EQ(datei.Art, "LK");
    EXPECT_EQ(datei.BLZ, "37040044");
    EXPECT_EQ(datei.Konto, "0532013000");
    EXPECT_EQ(datei.Name, "TRAEGER");
    EXPECT_EQ(datei.Datum, "150324");
    QStringList zahlungen;
    for (const DTAUSZahlung &z : datei.Zahlungen)
        zahlungen << DTAZahlungText(z);
    // 911: 100 + 40 - 25; 921: 80 - 30 under the guardian's name; the purpose lines with the
    // period, the submitter and the children's surname once.
    EXPECT_EQ(zahlungen, (QStringList{"ANNA BERG|10020030|9876543210|05000|11500|01/24-03/24 TRAEGER|BERG",
                                      "TAL, TOM|20030040|0000000055|05000|5000|01/24-03/24 TRAEGER|TAL"}));

    // 9876543210 + 55 does not fit into the 32 bits of SUMKONTO: unknown rather than cut;
    // 10020030 + 20030040 = 30050070 does.
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT STATUS, DTAART, SUMME, CSATZANZ, SUMKONTO, SUMBLZ, DATEINAME, "
                                    "EINREICHER_ID, DTAFUER, AUSGABEVON, BEZ, VON, BIS FROM QJ_DTA WHERE ID=%1")
                         .arg(r.DtaID)),
              "A|L|165|2|-|30050070|lastschrift.dat|900|0|Kasse|DTA März|01.01.2024|31.03.2024");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT ZAHLER_ID, BETRAG FROM QJ_DTAY WHERE DTA_ID=%1 ORDER BY ZAHLER_ID")
                         .arg(r.DtaID)),
              "911|115; 921|50");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT DISTINCT BELEG FROM QJ_BEILISE WHERE DTA_ID=%1").arg(r.DtaID)),
              QStringLiteral("DTA %1").arg(r.DtaID, 4, 10, QLatin1Char('0')));

    // The same period again: nothing is due. A protocol file that was there before the run is
    // appended to and kept.
    TDTARecord zweiter = Record();
    zweiter.Dateiname = Pfad(QStringLiteral("lastschrift2.dat"));
    QFile vorher(zweiter.Protokolldatei);
    ASSERT_TRUE(vorher.open(QIODevice::WriteOnly));
    vorher.write("# frueherer Lauf\r\n");
    vorher.close();
    EXPECT_TRUE(dmDTALauf().Lauf(zweiter));
    EXPECT_EQ(zweiter.DtaID, 0);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.at(0).text, "Ein DTA Lauf war nicht erforderlich.");
    EXPECT_EQ(Dateien(), QStringList{"lastschrift.dat"});
    ASSERT_TRUE(vorher.open(QIODevice::ReadOnly));
    const QByteArray inhalt = vorher.readAll();
    EXPECT_TRUE(inhalt.startsWith("# frueherer Lauf\r\n# ====")) << inhalt.left(40).toStdString();
    EXPECT_TRUE(inhalt.contains("# Summe = 0,00\r\n"));
}

// A run whose file was not moved into place after its commit (the move failed, or the program
// ended there) is booked while its file lies under its temporary name, its name held by its
// place holder. The next run of the
// folder moves the file into place, whole, and says so.
TEST_F(DTALauf, TheNextRunMovesABookedRunsFileIntoPlace)
{
    FileNames().Rename = [](const char *, const char *) { return (errno = EIO, -1); };
    TDTARecord r = Record();
    EXPECT_THROW(dmDTALauf().Lauf(r), EFileError);
    FileNames() = SystemFileNameCalls();
    const int lauf = Value(QStringLiteral("SELECT MAX(ID) FROM QJ_DTA")).toInt();
    EXPECT_EQ(Offen(), "105,106,107");
    ASSERT_EQ(Dateien().size(), 2);
    EXPECT_TRUE(Dateien()[0].startsWith(QStringLiteral(".lastschrift.dat."))) << Dateien()[0].toStdString();
    EXPECT_EQ(Dateien()[1], QStringLiteral("lastschrift.dat"));

    ui->messages.clear();
    TDTARecord zweiter = Record();
    zweiter.Dateiname = Pfad(QStringLiteral("lastschrift2.dat"));
    EXPECT_TRUE(dmDTALauf().Lauf(zweiter));
    EXPECT_EQ(Dateien(), QStringList{"lastschrift.dat"});
    EXPECT_EQ(Datei(QStringLiteral("lastschrift.dat")).Zahlungen.size(), 2);
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.at(0).text, QStringLiteral("Die Datei des gebuchten Laufs %1 lag noch unter einem vorläufigen "
                                                      "Namen; sie liegt jetzt unter %2.")
                                           .arg(lauf)
                                           .arg(Pfad(QStringLiteral("lastschrift.dat"))));
}

// A run into a share that refuses hard links (EPERM) is booked with its file in place, whole,
// under its name.
TEST_F(DTALauf, ARunIntoAShareWithoutHardLinksHasItsFile)
{
    OhneHardLinks = true;
    TDTARecord r = Record();
    const bool ok = dmDTALauf().Lauf(r);
    OhneHardLinks = false;
    ASSERT_TRUE(ok);
    EXPECT_EQ(Offen(), "105,106,107");
    EXPECT_EQ(Dateien(), QStringList{"lastschrift.dat"});
    EXPECT_EQ(Datei(QStringLiteral("lastschrift.dat")).Zahlungen.size(), 2);
}

// A child's credit is never collected: in a debit run the payer who only has a credit is left
// out; a refund run pays it by credit transfer and leaves the debts open.
// An empty file under the run's file name (a user's, or a place holder of a run or export cut
// short on a share without hard links) is no earlier run's file waiting to be picked up: the run
// goes through, its file gets a name of its own beside it, and its message box and its
// protocol, shown, name the empty file with what the user may do, as every run kind does. The
// empty file stays. So for a debit run, a refund run and a facility's own file.
TEST_F(DTALauf, AnEmptyFileUnderTheFileNameIsNamedAndRefusesNothing)
{
    Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (7, 'Sonnenschein')", "UPDATE QJ_BEILIS SET KITA_ID=7 WHERE KITA_ID=1"});
    const struct {
        const char *fall;
        bool lastschrift;
        quint8 dtaFuer;
        const char *name, *leer, *eigener, *art;
    } faelle[] = {
        {"a facility's own file", true, 2, "eigen.dat", "eigen_7.dat", "eigen_7 (2).dat", "LK"},
        {"debit run", true, 0, "lastschrift.dat", "lastschrift.dat", "lastschrift (2).dat", "LK"},
        {"refund run", false, 0, "erstattung.dat", "erstattung.dat", "erstattung (2).dat", "GK"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        const QString leer = Pfad(QLatin1String(f.leer));
        ASSERT_TRUE(QFile(leer).open(QIODevice::WriteOnly));
        ui->messages.clear();
        gezeigt.clear();
        TDTARecord r = Record(f.lastschrift);
        r.Dateiname = Pfad(QLatin1String(f.name));
        r.DtaFuer = f.dtaFuer;
        r.NurFuerKita = f.dtaFuer == 2 ? 7 : 0;
        ASSERT_TRUE(dmDTALauf().Lauf(r)) << Gezeigt.join(u'\n').toStdString();
        EXPECT_EQ(QFileInfo(leer).size(), 0);
        EXPECT_EQ(Datei(QLatin1String(f.eigener)).Art, f.art);
        const QString meldung = QStringLiteral("Die leere Datei ") + leer +
                                QStringLiteral(" kann ein abgebrochener Lauf oder eine abgebrochene Ausgabe angelegt "
                                               "haben; da sie auch eine andere sein kann, bleibt sie liegen. Löschen "
                                               "Sie sie, wenn Sie sie nicht brauchen.");
        EXPECT_TRUE(std::any_of(ui->messages.begin(), ui->messages.end(),
                                [&](const UserInteraction::Message &m) { return m.text.contains(meldung); }))
            << "no message box names it";
        EXPECT_EQ(gezeigt, QStringList{"DTA-Lauf Protokoll"});
        EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# ") + meldung)) << Gezeigt.join(u'\n').toStdString();
    }
}

TEST_F(DTALauf, RefundRunPaysTheCreditByTransfer)
{
    TDTARecord r = Record(false);
    r.Dateiname = Pfad(QStringLiteral("erstattung.dat"));
    ASSERT_TRUE(dmDTALauf().Lauf(r));
    EXPECT_EQ(r.Summe, Currency(-20));
    EXPECT_EQ(Offen(), "101,102,103,104,106,107");
    const DTAUSDatei datei = Datei(QStringLiteral("erstattung.dat"));
    EXPECT_EQ(datei.Art, "GK");
    ASSERT_EQ(datei.Zahlungen.size(), 1);
    EXPECT_EQ(DTAZahlungText(datei.Zahlungen.at(0)), "KUEHN, EVA|30040050|0000000777|51000|2000|01/24-03/24 TRAEGER|BERG");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT DTAART, SUMME, CSATZANZ, SUMKONTO, SUMBLZ FROM QJ_DTA WHERE ID=%1").arg(r.DtaID)),
              "U|-20|1|777|30040050");
}

// A dry run books, writes no DTAUS file (nor anything else into the run folder), leaves no run
// behind and shows its protocol: the banner, the head, the sum and one line per payer.
TEST_F(DTALauf, DryRunShowsItsProtocolAndLeavesNothing)
{
    TDTARecord r = Record();
    r.Testlauf = true;
    ASSERT_TRUE(dmDTALauf().Lauf(r));
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(r.Summe, Currency(165));
    EXPECT_EQ(NichtsGebucht(), "0");
    EXPECT_EQ(Offen(), "101,102,103,104,105,106,107");
    EXPECT_TRUE(Dateien().isEmpty());
    EXPECT_FALSE(QFile::exists(r.Protokolldatei));
    EXPECT_EQ(Schreibende(), 0);
    EXPECT_EQ(gezeigt, QStringList{"DTA-Lauf Protokoll"});
    // " T E S T L A U F ohne Buchungen " has 32 characters: 20 "#" on either side.
    const QString banner = QString(20, u'#') + QStringLiteral(" T E S T L A U F ohne Buchungen ") + QString(20, u'#');
    const QStringList erwartet{
        DTARegelGleich,
        QStringLiteral("# ") + banner,
        DTARegelGleich,
        QStringLiteral("# DTA-Lauf vom 15.03.2024 10:30:00"),
        QStringLiteral("# Zeitraum von 01.01.2024 bis 31.03.2024"),
        QStringLiteral("# Lastschriften werden gebucht. "),
        QStringLiteral("# Beiträge werden ausgewertet."),
        QStringLiteral("# Verpflegung wird ausgewertet."),
        QStringLiteral("# Getränkegeld wird ausgewertet."),
        QStringLiteral("# Zusätzliche Betreuung wird ausgewertet."),
        QStringLiteral("# Sonstige Kosten wird ausgewertet."),
        QStringLiteral("# Weitere Verträge (Förderbeitrag) wird ausgewertet."),
        QStringLiteral("# Weitere Verträge (Schulgeld) wird ausgewertet."),
        QStringLiteral("# Absender des DTA-Laufs: Traeger"),
        QStringLiteral("# Testlauf: Die Datei ") + r.Dateiname + QStringLiteral(" wurde nicht geschrieben."),
        DTARegelStrich,
        QStringLiteral("# Summe = 165,00"),
        DTARegelGleich,
        QStringLiteral("Berg, Anna") + QString(30, u' ') + QStringLiteral(" 115,00"),
        QString(40, u' ') + QStringLiteral(" 50,00"),
    };
    EXPECT_EQ(Gezeigt, erwartet);
}

// The account mode: the protocol states it when DTANURFUER1KITA is set, and mode 2 writes the
// facility's own file.
TEST_F(DTALauf, FilePerAccountMode)
{
    // Facility 7 takes facility 1's items.
    Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (7, 'Sonnenschein')", "UPDATE QJ_BEILIS SET KITA_ID=7 WHERE KITA_ID=1"});
    SetParameter("DTANURFUER1KITA", "J");
    const struct {
        quint8 dtaFuer;
        const char *zeile, *datei;
    } modi[] = {
        {0, "# Alle Einrichtungen werden auf das Konto der Zentrale gebucht.", "lastschrift.dat"},
        {1, "# Die Einrichtung Sonnenschein wird auf das Konto der Zentrale gebucht.", "lastschrift.dat"},
        {2, "# Alle Einrichtungen werden auf ihr eigenes Konto gebucht.", "lastschrift_7.dat"},
        {3, "# Die Einrichtung Sonnenschein wird auf ihr eigenes Konto gebucht.", "lastschrift.dat"},
    };
    for (const auto &m : modi) {
        SCOPED_TRACE(m.dtaFuer);
        TDTARecord r = Record();
        r.Testlauf = true;
        r.DtaFuer = m.dtaFuer;
        r.NurFuerKita = 7;
        ASSERT_TRUE(dmDTALauf().Lauf(r));
        EXPECT_TRUE(Gezeigt.contains(QLatin1String(m.zeile)));
        EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# Testlauf: Die Datei ") + Pfad(QLatin1String(m.datei)) +
                                       QStringLiteral(" wurde nicht geschrieben.")));
    }
    EXPECT_TRUE(Dateien().isEmpty());

    TDTARecord r = Record();
    r.DtaFuer = 2;
    r.NurFuerKita = 7;
    ASSERT_TRUE(dmDTALauf().Lauf(r));
    EXPECT_EQ(Dateien(), QStringList{"lastschrift_7.dat"});
    const DTAUSDatei datei = Datei(QStringLiteral("lastschrift_7.dat"));
    ASSERT_EQ(datei.Zahlungen.size(), 1);
    EXPECT_EQ(datei.Zahlungen.at(0).Cent, 11500);
    EXPECT_EQ(Offen(), "104,105,106,107");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT DTAFUER, NURFUERKITA, DATEINAME FROM QJ_DTA WHERE ID=%1").arg(r.DtaID)),
              "2|7|lastschrift_7.dat");
}

// Checks that refuse a run before any booking: the payers' bank data, the submitter's account
// (also when the payers are not checked), no kind switched on, an earlier run's file of the
// same name, a missing folder, a name that is no file in the run folder, and another
// workstation's payment run.
TEST_F(DTALauf, RefusedRunsBookNothing)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (915, '1', 'Lücke, Tim', 'L')"});
    Posten(108, 915, 3, "2024-03-01", "B", "10", "10");

    TDTARecord r = Record();
    r.KontrolleBankverbindungen = true;
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(NachDemKopf(),
              (QStringList{"# Bitte kontrollieren Sie die Bankverbindung ", "# Lücke, Tim IBAN nicht belegt.",
                           "# ADR_ART 1 ADR_ID=921 Kurzname ist leer.", DTARegelGleich, DTANichtDurchgefuehrt, DTARegelGleich}));

    Execute({"UPDATE QJ_ADR SET KONTO='12345678901' WHERE ID=900"});
    r = Record();
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(Gezeigt.mid(Gezeigt.size() - 4),
              (QStringList{"# Beim Absender ist die Kontonummer ungültig", DTARegelGleich, DTANichtDurchgefuehrt,
                           DTARegelGleich}));
    Execute({"UPDATE QJ_ADR SET KONTO=NULL WHERE ID=900"});
    r = Record();
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_TRUE(Gezeigt.contains("# Bitte geben Sie für den Absender eine Kontonummer ein."));
    // A bank code of digits that no bank has (the bank-code file does not list it).
    Execute({"UPDATE QJ_ADR SET KONTO='0532013000', BLZ='12345678' WHERE ID=900"});
    r = Record();
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(Gezeigt.mid(Gezeigt.size() - 4),
              (QStringList{"# Absender Traeger Bankleitzahl 12345678 ist nicht bekannt.", DTARegelGleich,
                           DTANichtDurchgefuehrt, DTARegelGleich}));
    Execute({"UPDATE QJ_ADR SET BLZ='370 400 44' WHERE ID=900"});

    QFile frueher(Pfad(QStringLiteral("lastschrift.dat")));
    ASSERT_TRUE(frueher.open(QIODevice::WriteOnly));
    frueher.write("frueherer Lauf");
    frueher.close();
    r = Record();
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(Gezeigt.last(), QStringLiteral("# Die Datei ") + r.Dateiname + QStringLiteral(" ist schon vorhanden."));
    ASSERT_TRUE(frueher.open(QIODevice::ReadOnly));
    EXPECT_EQ(frueher.readAll(), "frueherer Lauf");
    frueher.close();

    r = Record();
    r.MitBeitrag = r.MitVerpflegung = r.MitGetraenkegeld = r.MitZusBetr = r.MitSonstKost = r.MitWeitereVertraege =
        r.MitSchulgeld = false;
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(Gezeigt.mid(Gezeigt.size() - 4),
              (QStringList{"# Es ist keine Positionsart zur Auswertung ausgewählt.", DTARegelGleich, DTANichtDurchgefuehrt,
                           DTARegelGleich}));

    r = Record();
    r.Dateiname = Pfad(QStringLiteral("fehlt/lastschrift.dat"));
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(Gezeigt.last(), QStringLiteral("# Kein Schreibrecht zum Erzeugen von  ") + r.Dateiname + QStringLiteral(". "));
    EXPECT_FALSE(QDir(Pfad(QStringLiteral("fehlt"))).exists());

    r = Record();
    r.Dateiname = Pfad(QStringLiteral(".."));
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(Gezeigt.last(), QStringLiteral("# Der Name der DTA-Datei ") + r.Dateiname + QStringLiteral(" ist ungültig."));

    // Another workstation's payment run holds the claim.
    FbConnection andere;
    andere.setParams(TestDatabase::embeddedParams(path));
    andere.attach();
    {
        FbTransaction fremd(andere, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
        LaufBeanspruchen(fremd);
        r = Record();
        r.Dateiname = Pfad(QStringLiteral("neu.dat"));
        EXPECT_FALSE(dmDTALauf().Lauf(r));
        EXPECT_EQ(Gezeigt.last(), QStringLiteral("# ") + LaufBelegtMeldung());
        fremd.rollback();
    }
    andere.detach();

    EXPECT_EQ(NichtsGebucht(), "0");
    EXPECT_EQ(Offen(), "101,102,103,104,105,106,107");
    EXPECT_EQ(Dateien(), QStringList{"lastschrift.dat"});
    EXPECT_EQ(Schreibende(), 0);
}

// A payer whose account no DTAUS file can carry stops the run after the booking: the box names
// the payer, the whole run is rolled back and no file, not even a half-written one, is left.
// The commit of the run fails (the database refuses it): the protocol, kept in a file that was
// there before, ends saying that nothing was booked, after the total it had listed.
TEST_F(DTALauf, AProtocolOfARunWhoseCommitFailedSaysNothingWasBooked)
{
    Execute({"CREATE EXCEPTION E_COMMIT_TEST 'Festschreiben abgelehnt'",
             "CREATE TRIGGER T_COMMIT_TEST ON TRANSACTION COMMIT AS BEGIN "
             "IF (EXISTS (SELECT 1 FROM QJ_DTA WHERE STATUS='A')) THEN EXCEPTION E_COMMIT_TEST; END"});
    TDTARecord r = Record();
    QFile vorher(r.Protokolldatei);
    ASSERT_TRUE(vorher.open(QIODevice::WriteOnly));
    vorher.write("# frueherer Lauf\r\n");
    vorher.close();
    EXPECT_THROW(dmDTALauf().Lauf(r), FbError);
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(Offen(), "101,102,103,104,105,106,107");
    ASSERT_TRUE(vorher.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromLatin1(vorher.readAll()).split(QStringLiteral("\r\n"));
    const qsizetype summe = zeilen.indexOf(QStringLiteral("# Summe = 165,00"));
    const qsizetype abbruch = zeilen.indexOf(
        QStringLiteral("# Der DTA-Lauf wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht."));
    EXPECT_GT(summe, 0) << zeilen.join(u'\n').toStdString();
    EXPECT_GT(abbruch, summe) << zeilen.join(u'\n').toStdString();
    EXPECT_TRUE(zeilen.join(u'\n').contains(QStringLiteral("Festschreiben abgelehnt")));
    EXPECT_TRUE(Gezeigt.contains(
        QStringLiteral("# Der DTA-Lauf wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht.")));
    EXPECT_EQ(Schreibende(), 0);
}

TEST_F(DTALauf, RefusedPaymentRollsTheRunBack)
{
    Execute({"UPDATE QJ_ADR SET KONTO='12345678901' WHERE ID=921"});
    TDTARecord r = Record();
    try {
        dmDTALauf().Lauf(r);
        ADD_FAILURE() << "the run went through";
    } catch (const DTAFehler &e) {
        EXPECT_EQ(e.message(), "Beim Empfänger 'Tal, Tom', ist die Kontonummer ungültig");
    }
    EXPECT_EQ(r.DtaID, 0);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.at(0).text, "Die Werte von Zahler Tal, Tom\r01/24-03/24 TRAEGER\rTal \rsind fehlerhaft.");
    EXPECT_EQ(gezeigt, QStringList{"DTA-Lauf Protokoll"});
    EXPECT_EQ(NichtsGebucht(), "0");
    EXPECT_EQ(Offen(), "101,102,103,104,105,106,107");
    EXPECT_TRUE(Dateien().isEmpty());
    EXPECT_FALSE(QFile::exists(r.Protokolldatei));
    EXPECT_EQ(Schreibende(), 0);
}

// An account number or bank code with anything but digits (blanks of a grouping aside) would go
// into the file as the digits of another account: the run is refused before any booking,
// naming each payer it would take; a payer the run does not take (914, who only has a credit)
// does not stop it.
TEST_F(DTALauf, AccountWithLettersIsRefusedBeforeAnyBooking)
{
    Execute({"UPDATE QJ_ADR SET KONTO='12AB34' WHERE ID=911", "UPDATE QJ_ADR SET BLZ='2003 OO4O' WHERE ID=921",
             "UPDATE QJ_ADR SET KONTO='7-77' WHERE ID=914"});
    for (const bool testlauf : {false, true}) {
        SCOPED_TRACE(testlauf);
        TDTARecord r = Record();
        r.Testlauf = testlauf;
        EXPECT_FALSE(dmDTALauf().Lauf(r));
        EXPECT_EQ(NachDemKopf(),
                  (QStringList{"# Zahler Berg, Anna: Kontonummer \"12AB34\" enthält andere Zeichen als Ziffern.",
                               "# Zahler Tal, Tom: Bankleitzahl \"2003 OO4O\" enthält andere Zeichen als Ziffern.",
                               DTARegelGleich, DTANichtDurchgefuehrt, DTARegelGleich}));
        EXPECT_EQ(r.DtaID, 0);
        EXPECT_EQ(NichtsGebucht(), "0");
        EXPECT_EQ(Offen(), "101,102,103,104,105,106,107");
        EXPECT_TRUE(Dateien().isEmpty());
    }

    // Mended, the run goes through with the grouped bank code; the refund run does not take 914.
    Execute({"UPDATE QJ_ADR SET KONTO='1234' WHERE ID=911", "UPDATE QJ_ADR SET BLZ='2003 0040' WHERE ID=921"});
    TDTARecord r = Record();
    ASSERT_TRUE(dmDTALauf().Lauf(r));
    QStringList konten;
    for (const DTAUSZahlung &z : Datei(QStringLiteral("lastschrift.dat")).Zahlungen)
        konten << z.BLZ + u'/' + z.Konto;
    EXPECT_EQ(konten, (QStringList{"10020030/0000001234", "20030040/0000000055"}));
    TDTARecord erstattung = Record(false);
    erstattung.Dateiname = Pfad(QStringLiteral("erstattung.dat"));
    EXPECT_FALSE(dmDTALauf().Lauf(erstattung));
    EXPECT_TRUE(Gezeigt.contains("# Zahler Kühn, Eva: Kontonummer \"7-77\" enthält andere Zeichen als Ziffern."));
}

// The check of the bank data reports a bank code the bank-code file does not list like any
// other fault, and says so when there is no bank-code file to check against.
TEST_F(DTALauf, UnknownBankCodeIsReportedByTheBankDataCheck)
{
    Execute({"UPDATE QJ_ADR SET BLZ='99999999' WHERE ID=911", "UPDATE QJ_ADR SET BLZ='3004 0051' WHERE ID=914"});
    TDTARecord r = Record();
    r.KontrolleBankverbindungen = true;
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_EQ(NachDemKopf(),
              (QStringList{"# Bitte kontrollieren Sie die Bankverbindung ", "# ADR_ART 1 ADR_ID=921 Kurzname ist leer.",
                           "# Berg, Anna Bankleitzahl 99999999 ist nicht bekannt.",
                           "# Kühn, Eva Bankleitzahl 30040051 ist nicht bekannt.", DTARegelGleich, DTANichtDurchgefuehrt,
                           DTARegelGleich}));
    EXPECT_EQ(NichtsGebucht(), "0");

    SetBLZDatei(Pfad(QStringLiteral("fehlt.txt")));
    r = Record();
    r.KontrolleBankverbindungen = true;
    EXPECT_FALSE(dmDTALauf().Lauf(r));
    EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# Die Bankleitzahlendatei ") + Pfad(QStringLiteral("fehlt.txt")) +
                                 QStringLiteral(" kann nicht gelesen werden. Ohne sie können Bankleitzahlen weder "
                                                "geprüft noch BICs ermittelt werden.")))
        << Gezeigt.join(u'\n').toStdString();
    EXPECT_EQ(NichtsGebucht(), "0");
    EXPECT_EQ(Offen(), "101,102,103,104,105,106,107");
}

// Files that cannot be written, the run folder's or the protocol's: the box names the cause
// first and what was kept. The run folder on a full disk (a small file system of its own,
// filled; mounting it needs root) books nothing. The protocol on /dev/full, which takes no byte
// and reads without end, fails only after the commit: the run stays booked with its file, the
// box names both and says that only the protocol is missing, and the protocol is shown whole.
TEST_F(DTALauf, FilesThatCannotBeWrittenAreSaidWithTheirCauseAndWhatWasKept)
{
    SmallDisk disk(ordner.filePath(QStringLiteral("voll")), QStringLiteral("64k"));
    if (disk.mounted()) {
        disk.fill();
        TDTARecord r = Record();
        r.Dateiname = disk.path() + QStringLiteral("/lastschrift.dat");
        EXPECT_THROW(dmDTALauf().Lauf(r), EFileError);
        ASSERT_FALSE(ui->messages.isEmpty());
        const QString box = ui->messages.at(0).text;
        EXPECT_TRUE(box.startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("Fehler beim Schreiben der DTA-Datei ") + r.Dateiname)) << box.toStdString();
        EXPECT_EQ(NichtsGebucht(), "0");
        ui->messages.clear();
        gezeigt.clear();
    }

    TDTARecord r = Record();
    r.Protokolldatei = QStringLiteral("/dev/full");
    ASSERT_TRUE(dmDTALauf().Lauf(r));
    EXPECT_GT(r.DtaID, 0);
    EXPECT_EQ(Offen(), "105,106,107");
    EXPECT_EQ(Datei(QStringLiteral("lastschrift.dat")).Zahlungen.size(), 2);
    ASSERT_EQ(ui->messages.size(), 1);
    const QString box = ui->messages.at(0).text;
    for (const QString &teil : {QStringLiteral("gebucht"), r.Dateiname, r.Protokolldatei,
                                QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei")})
        EXPECT_TRUE(box.contains(teil)) << teil.toStdString() << ": " << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("nichts gespeichert"))) << box.toStdString();
    EXPECT_EQ(gezeigt, QStringList{"DTA-Lauf Protokoll"});
    EXPECT_TRUE(Gezeigt.contains("# Summe = 165,00")) << Gezeigt.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    EXPECT_EQ(Schreibende(), 0);
}

// An annual debit that did not end has not set every fee yet: the run says so before it books
// and asks. Unanswered (an unattended run) it books nothing; answered Yes it books what is due.
TEST_F(DTALauf, AnUnfinishedAnnualDebitIsSaidBeforeTheRunBooks)
{
    SetParameter("BV_JAHRESSOLL_OFFEN", "31.03.2024");
    const QString satz = QStringLiteral("Die letzte Jahressollstellung bis 31.03.2024 wurde nicht beendet.");
    const struct {
        bool ja;
        const char *offen;
    } faelle[] = {{false, "101,102,103,104,105,106,107"}, {true, "105,106,107"}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.ja);
        ui->messages.clear();
        if (f.ja)
            ui->queueAnswer(UserInteraction::Button::Yes);
        TDTARecord r = Record();
        EXPECT_EQ(dmDTALauf().Lauf(r), f.ja);
        EXPECT_EQ(r.DtaID != 0, f.ja);
        EXPECT_EQ(Offen(), QLatin1String(f.offen));
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.at(0).kind, UserInteraction::Kind::Confirmation);
        EXPECT_TRUE(ui->messages.at(0).text.startsWith(satz)) << ui->messages.at(0).text.toStdString();
    }
    EXPECT_TRUE(Gezeigt.join(u'\n').contains(satz)) << Gezeigt.join(u'\n').toStdString();
}
