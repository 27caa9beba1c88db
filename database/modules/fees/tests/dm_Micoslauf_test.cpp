// The MICOS export: its records position by position against the record tables, and the run on
// an installed database: what it books and writes, the address records only for new or changed
// addresses, the file of an earlier run never overwritten, the test run, the empty run, cancel
// and failure leaving nothing behind, and the file the same under every LANG.

#include "Exceptions.h"
#include "FileNameCalls.h"
#include "ReportWriter.h"
#include "SmallDisk.h"
#include "LaufDruck.h"
#include "TestApplication.h"
#include "TextFile.h"
#include "Win1252.h"
#include "Zahlungslauf.h"
#include "dm_Micoslauf.h"
#include "support/AndererProzess.h"
#include "support/DruckText.h"
#include "support/FremdeLocale.h"
#include "support/LaufWelt.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const auto *const micosApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TMicosKopf MicosTestKopf()
{
    TMicosKopf k;
    k.Firma = QStringLiteral("12");
    k.Abstimmkr = QStringLiteral("3");
    k.Gegenkonto = QStringLiteral("4711");
    k.Textkey = QStringLiteral("7");
    k.Belegnum = QStringLiteral("42");
    k.Bez = QStringLiteral("MICOS März");
    k.Datum = TDateTime::encodeDate(2024, 3, 15);
    k.Belegdat = TDateTime::encodeDate(2024, 3, 20);
    return k;
}

TMicosAdresse MicosTestAdresse()
{
    TMicosAdresse a;
    a.Kurz = QStringLiteral("Müller, Eva");
    a.Nam = QStringLiteral("Müller");
    a.Vor = QStringLiteral("Eva");
    a.Str = QStringLiteral("Hauptstraße 1");
    a.Plz = QStringLiteral("50667");
    a.Ort = QStringLiteral("Köln");
    a.Tel1 = QStringLiteral("0221 123");
    a.Fax = QStringLiteral("0221 124");
    a.Zahlart = QStringLiteral("L");
    a.Blz = QStringLiteral("370 400 44");
    a.Konto = QStringLiteral("532013000");
    a.Bic = QStringLiteral("COBADEFFXXX");
    a.Iban = QStringLiteral("DE89370400440532013000");
    a.BvAktenz = QStringLiteral("12-34");
    return a;
}

QString Leer(int n)
{
    return QString(n, u' ');
}

// The message of the internal error a record raises; empty when it raises none.
template <class F>
QString MicosFehler(F &&Body)
{
    try {
        Body();
    } catch (const EInternalError &e) {
        return e.message();
    }
    return QString();
}

TEST(MicosSatz, DigitsPadWithZerosAndNameTheFieldThatOverflows)
{
    struct Fall {
        const char *Wert;
        int N;
        bool OderLeer;
        const char *Ergebnis;
    };
    for (const Fall &f : {Fall{"12-34", 7, false, "0001234"}, Fall{"", 7, false, "0000000"},
                          Fall{"ab", 2, true, "  "}, Fall{"K 5", 2, true, "05"}, Fall{"1234567", 7, false, "1234567"}})
        EXPECT_EQ(MicosSatz::Ziffern(QString::fromUtf8(f.Wert), f.N, QStringLiteral("X"), QString(), f.OderLeer),
                  QString::fromLatin1(f.Ergebnis))
            << f.Wert;

    TMicosAdresse adresse = MicosTestAdresse();
    adresse.BvAktenz = QStringLiteral("1234-5678");
    const QString fehler = MicosFehler([&] { MicosSatz::Buchung(MicosTestKopf(), adresse, {}); });
    EXPECT_TRUE(fehler.contains(QStringLiteral("[dm_MicosLauf]"))) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains(QStringLiteral("Fehler bei Personenkonto 1234-5678\rPersonenkonto 12345678"))) << fehler.toStdString();
}

TEST(MicosSatz, HeaderAndBookingRecordFollowThePositionTable)
{
    EXPECT_EQ(MicosSatz::Kopf(MicosTestKopf()),
              QStringLiteral("00000000") + QStringLiteral("MICOS März 15.03.2024") + Leer(36 - 21));

    // -12,345 is 1234 cents (fractions of a cent dropped) on the credit side "H".
    const TMicosZeile zeile{Currency::fromRaw(-123450), QStringLiteral("KS 88"), QString()};
    const QString satz = MicosSatz::Buchung(MicosTestKopf(), MicosTestAdresse(), zeile);
    const QString erwartet = QStringLiteral("0012") + "20240315" + "00003" + "Euro99" + "0001234" + "H" + "00000001234" +
                             "0004711" + "  " + "200324" + "0000042" + "0000088" + Leer(9) + "07" + " " +
                             "Müller, Eva" + Leer(25 - 11) + Leer(67) + "1" + Leer(6) + "00";
    EXPECT_EQ(satz.size(), 184);
    EXPECT_EQ(satz, erwartet);

    // A second purpose line: "01", "18", the text in 27 and 27 blanks; a payer not paying by
    // direct debit has a blank at 176; zero is on the debit side "S".
    TMicosAdresse bar = MicosTestAdresse();
    bar.Zahlart = QStringLiteral("B");
    const QString mitZweck =
        MicosSatz::Buchung(MicosTestKopf(), bar, TMicosZeile{Currency(), QString(), QStringLiteral("Kita Sonne")});
    EXPECT_EQ(mitZweck.size(), 240);
    EXPECT_EQ(mitZweck.mid(30, 12), QStringLiteral("S00000000000"));
    EXPECT_EQ(mitZweck.mid(64, 7), Leer(7)) << "no cost centre";
    EXPECT_EQ(mitZweck.mid(175, 1), QStringLiteral(" "));
    EXPECT_EQ(mitZweck.mid(182), QStringLiteral("0118") + "Kita Sonne" + Leer(17) + Leer(27));
}

TEST(MicosSatz, AddressRecordInBothVariants)
{
    TMicosKopf kopf = MicosTestKopf();
    const QString gemeinsam = QStringLiteral("0012") + "20240315" + "00000" + "Konten" + "0001234" + "Müller, Eva" +
                              Leer(19) + Leer(60) + "Hauptstraße 1" + Leer(17) + Leer(11) + "50667" + "Köln" +
                              Leer(52) + Leer(13) + "0221 123" + Leer(7) + "0221 124" + Leer(7) + "N";
    ASSERT_EQ(gemeinsam.size(), 266);
    EXPECT_EQ(MicosSatz::Adresse(kopf, MicosTestAdresse()),
              gemeinsam + "37040044" + "0532013000" + Leer(8) + "000000000001234");

    kopf.FuerKunde = 1;
    EXPECT_EQ(MicosSatz::Adresse(kopf, MicosTestAdresse()),
              gemeinsam + "COBADEFFXXX" + "DE89370400440532013000" + Leer(12) + Leer(8) + "000000000001234");

    // Without a surname the short name; a payer paying otherwise is marked "J"; an account
    // without digits is blank.
    TMicosAdresse ohneName = MicosTestAdresse();
    ohneName.Nam = QStringLiteral("  ");
    ohneName.Zahlart = QStringLiteral("E");
    ohneName.Konto.clear();
    kopf.FuerKunde = 0;
    const QString satz = MicosSatz::Adresse(kopf, ohneName);
    EXPECT_EQ(satz.mid(30, 30), QStringLiteral("Müller, Eva") + Leer(19));
    EXPECT_EQ(satz.mid(265, 1), QStringLiteral("J"));
    EXPECT_EQ(satz.mid(274, 10), Leer(10));
}

TEST(MicosSatz, PaymentKindListInTheOrderDirectDebitTransferCash)
{
    TMicosRecord r;
    EXPECT_EQ(MicosSatz::Zahlarten(r), QString());
    r.MitLastschrift = true;
    r.MitBarzahler = true;
    EXPECT_EQ(MicosSatz::Zahlarten(r), QStringLiteral("L;B;"));
    r.MitUeberweiser = true;
    EXPECT_EQ(MicosSatz::Zahlarten(r), QStringLiteral("L;E;B;"));
}

// Run kind 7001 "Micoslauf Nord" with facilities 1 "Sonne" and 2 "Mond", both with cost
// centre "88"; payer 911 (account "911", address new) and 921 (account "921", transferred),
// both by direct debit. Open items up to 31.03.2024:
//   911: child 1 B 02/24 100,00 and child 2 V 03/24 40,00  -> 140,00
//   921: child 3 B 03/24 80,00 of which 30,00 paid          ->  50,00
// and 911 child 1 B 04/24 100,00 after the run's end.
class MicosLauf : public LaufWelt {
protected:
    void SetUp() override
    {
        LaufWelt::SetUp();
        Execute({"INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (7001, 9901, 'NORD', 'Micoslauf Nord')",
                 "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (7002, 9902, '88', 'Kostenstelle 88')",
                 "UPDATE QJ_KITA SET MICOSLAUF=7001, KOSTENST_ID=7002",
                 "UPDATE QJ_ADR SET BVAKTENZ='911', BLZ='12030000', KONTO='202051', BVMELDUNG='N' WHERE ID=911",
                 "UPDATE QJ_ADR SET BVAKTENZ='921', BLZ='50010517', KONTO='648489890' WHERE ID=921",
                 "UPDATE QJ_ADR SET BVMELDUNG='A' WHERE ID=921",
                 "UPDATE QJ_ADR SET KURZ='Eigene', BLZ='37040044', KONTO='532013000' WHERE ART='0'"});
        if (Anzahl(QStringLiteral("QJ_ADR WHERE ART='0'")) == 0)
            Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, BLZ, KONTO) VALUES (800, '0', 'Eigene', '37040044', "
                     "'532013000')"});
        Posten(101, 911, 1, "2024-02-01", "B", "100", "0");
        Posten(102, 911, 2, "2024-03-01", "V", "40", "0");
        Posten(103, 921, 3, "2024-03-01", "B", "80", "30");
        Posten(104, 911, 1, "2024-04-01", "B", "100", "0");
        TdmOT::ZeigeListe = [this](const QStringList &Liste, const QString &Caption) {
            Gezeigt = Liste;
            caption = Caption;
        };
    }

    TMicosRecord Record() const
    {
        TMicosRecord r;
        r.ErstelltAm = TDateTime(TDateTime::encodeDate(2024, 3, 15).value() + TDateTime::encodeTime(10, 30, 0).value());
        r.LaufartID = 7001;
        r.Datum = TDateTime::encodeDate(2024, 3, 15);
        r.Firma = 12;
        r.Abstimmkr = 3;
        r.Gegenkonto = 4711;
        r.Belegnum = 42;
        r.Belegdat = TDateTime::encodeDate(2024, 3, 20);
        r.Textkey = QStringLiteral("7");
        r.Bez = QStringLiteral("MICOS März");
        r.Bis = TDateTime::encodeDate(2024, 3, 31);
        r.MitLastschrift = true;
        return r;
    }
    bool Lauf(const TMicosRecord &Rec, bool Testlauf = false, bool MitKontrollen = true)
    {
        return dmMicoslauf().Run(ordner.path(), Protokoll(), summe, Testlauf, MitKontrollen, dtaID, Rec);
    }
    QString Protokoll() const { return ordner.filePath(QStringLiteral("protokoll/micos.txt")); }
    QString Datei() const { return ordner.filePath(QStringLiteral("BV2MICOS.TXT")); }
    QByteArray Bytes(const QString &Pfad = QString()) const
    {
        QFile f(Pfad.isEmpty() ? Datei() : Pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Saetze(const QString &Pfad = QString()) const
    {
        QStringList s = Win1252::decode(Bytes(Pfad)).split(QStringLiteral("\r\n"));
        if (!s.isEmpty() && s.last().isEmpty())
            s.removeLast();
        return s;
    }
    QStringList ProtokollZeilen() const
    {
        TextFile::Content inhalt;
        return TextFile::read(Protokoll(), inhalt) ? inhalt.lines : QStringList();
    }
    QStringList Meldungen() const
    {
        QStringList texte;
        for (const auto &m : ui->messages)
            texte << m.text;
        return texte;
    }
    QString Offen() { return Zeilen("SELECT ID FROM QJ_BEILISX WHERE SOLL<>IST ORDER BY ID"); }

    Currency summe;
    int dtaID = 0;
    QString caption;
};

TEST_F(MicosLauf, BooksTheOpenItemsAndWritesTheFileWithTheNewAddressOnly)
{
    ASSERT_TRUE(Lauf(Record()));
    ASSERT_GT(dtaID, 0);
    EXPECT_EQ(summe, Currency(190));
    EXPECT_EQ(Offen(), QStringLiteral("104"));
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT STATUS, SUMME, CSATZANZ, FINANZWESEN, FIRMA, BELEGNUM, BEZ2 FROM QJ_DTA")),
              QStringLiteral("A|190|3|MICOS|12|42|Micoslauf Nord"));
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT ID, BVMELDUNG FROM QJ_ADR WHERE ID IN (911, 921) ORDER BY ID")),
              QStringLiteral("911|A; 921|A"));

    // Header, the address of 911 (new), its booking of 140,00, 921's booking of 50,00 (its
    // address was transferred before).
    const QStringList saetze = Saetze();
    ASSERT_EQ(saetze.size(), 4) << saetze.join(u'\n').toStdString();
    EXPECT_EQ(saetze.at(0), QStringLiteral("00000000MICOS März 15.03.2024") + Leer(15));
    EXPECT_EQ(saetze.at(1).size(), 307);
    EXPECT_EQ(saetze.at(1).mid(23, 37), QStringLiteral("0000911Berg, Anna") + Leer(20));
    EXPECT_EQ(saetze.at(2).size(), 184);
    EXPECT_EQ(saetze.at(2).mid(23, 19), QStringLiteral("0000911S00000014000"));
    EXPECT_EQ(saetze.at(2).mid(64, 7), QStringLiteral("0000088"));
    EXPECT_EQ(saetze.at(3).mid(23, 19), QStringLiteral("0000921S00000005000"));
    EXPECT_TRUE(Dateien().contains(QStringLiteral("BV2MICOS.TXT")));
    EXPECT_EQ(Dateien().filter(QStringLiteral(".tmp")), QStringList()) << "no temporary file left";

    const QStringList p = ProtokollZeilen();
    EXPECT_TRUE(p.contains(QStringLiteral("# MICOS-Laufart  Micoslauf Nord")));
    EXPECT_TRUE(p.contains(QStringLiteral("# Einrichtung Mond")));
    EXPECT_TRUE(p.contains(QStringLiteral("# Zeitraum bis 31.03.2024")));
    EXPECT_TRUE(p.contains(QStringLiteral("Berg, Anna") + Leer(30) + Leer(4) + QStringLiteral("neue Adresse")));
    EXPECT_TRUE(p.contains(QStringLiteral("Tal, Tom") + Leer(32) + Leer(11) + QStringLiteral("50,00")));
    EXPECT_TRUE(p.contains(QStringLiteral("# Summe = ") + Leer(30) + Leer(10) + QStringLiteral("190,00")));
}

// The file of the first run has not been picked up: the second run refuses instead of
// overwriting it and books nothing. Once the file is gone, the second run writes its own, and
// payers already transferred get no address record again.
TEST_F(MicosLauf, AFileNotYetPickedUpIsNeverOverwritten)
{
    ASSERT_TRUE(Lauf(Record()));
    const QByteArray erste = Bytes();
    TMicosRecord spaeter = Record();
    spaeter.Bis = TDateTime::encodeDate(2024, 4, 30);

    EXPECT_FALSE(Lauf(spaeter));
    EXPECT_EQ(dtaID, -1);
    EXPECT_EQ(Bytes(), erste);
    EXPECT_EQ(Offen(), QStringLiteral("104"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 1);
    EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# Die MICOS-Datei ") + Datei() +
                                 QStringLiteral(" eines früheren Laufs ist noch nicht abgeholt worden; sie wird "
                                                "nicht überschrieben.")))
        << Gezeigt.join(u'\n').toStdString();
    EXPECT_EQ(caption, QStringLiteral("MICOS-Lauf Protokoll"));
    EXPECT_TRUE(Meldungen().contains(QStringLiteral("Der MICOS-Lauf war fehlerhaft.")));

    ASSERT_TRUE(QFile::remove(Datei()));
    ASSERT_TRUE(Lauf(spaeter));
    const QStringList saetze = Saetze();
    ASSERT_EQ(saetze.size(), 2) << saetze.join(u'\n').toStdString();
    EXPECT_EQ(saetze.at(1).mid(23, 19), QStringLiteral("0000911S00000010000"));

    // The file step refuses a waiting file as well.
    EXPECT_FALSE(dmMicoslauf().WriteMicosDatei(dtaID, ordner.path(), false));
    EXPECT_TRUE(Meldungen().last().startsWith(QStringLiteral("Die MICOS-Datei "))) << Meldungen().last().toStdString();
}

// A run whose file was not moved into place after its commit (the move failed, or the program
// ended there) is booked while its file lies under its temporary name, its name held by its
// place holder. The next run moves the
// file into place and says so; then it refuses, as that file has not been picked up yet.
TEST_F(MicosLauf, TheNextRunMovesABookedRunsFileIntoPlaceAndLeavesItWaiting)
{
    FileNames().Rename = [](const char *, const char *) { return (errno = EIO, -1); };
    EXPECT_THROW(Lauf(Record()), EFileError);
    FileNames() = SystemFileNameCalls();
    const int lauf = dtaID;
    EXPECT_EQ(Offen(), QStringLiteral("104"));
    ASSERT_EQ(Dateien().size(), 2);
    EXPECT_EQ(Dateien()[1], QStringLiteral("BV2MICOS.TXT"));

    ui->messages.clear();
    TMicosRecord spaeter = Record();
    spaeter.Bis = TDateTime::encodeDate(2024, 4, 30);
    EXPECT_FALSE(Lauf(spaeter));
    EXPECT_EQ(Dateien(), QStringList{QStringLiteral("BV2MICOS.TXT")});
    EXPECT_EQ(Saetze().size(), 4) << "the first run's file";
    EXPECT_EQ(Meldungen().value(0), QStringLiteral("Die Datei des gebuchten Laufs %1 lag noch unter einem vorläufigen "
                                                   "Namen; sie liegt jetzt unter %2.")
                                        .arg(lauf)
                                        .arg(Datei()));
    EXPECT_TRUE(Gezeigt.join(u' ').contains(QStringLiteral(" eines früheren Laufs ist noch nicht abgeholt worden")));
    EXPECT_EQ(Offen(), QStringLiteral("104"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 1);
}

// A file step ended between its steps leaves its file under its temporary name: killed as the
// file is about to take its name or once its place holder has it (before the commit, which
// marks 911's address transferred), at its rename (after the commit), or on a share that knows
// neither a rename that never replaces nor hard links once its place holder is made under its
// name, still empty. The next run or file step moves the file of a step that committed into
// place, whole, says so and leaves it waiting: it refuses, as a file not picked up is never
// overwritten; once the file is picked up, it goes through with its own file. The file of a
// step that did not commit is removed: the next goes through at once, carrying 911's address,
// which was never marked. An empty file under the file's name never waits: it stays, named with
// what the user may do, and the file gets a name of its own.
TEST_F(MicosLauf, TheNextRunOrFileStepFinishesAFileStepEndedBetweenItsSteps)
{
    ASSERT_TRUE(Lauf(Record()));
    const int lauf = dtaID;
    ASSERT_TRUE(QFile::remove(Datei()));
    // 911's address changed since: the file step carries its address record again.
    Execute({"UPDATE QJ_ADR SET BVMELDUNG='G' WHERE ID=911"});
    FbConnection &connection = Datenbank().dbMandant.Connection();
    const QString anfang = path + QStringLiteral(".anfang");
    connection.detach();
    ASSERT_TRUE(QFile::copy(path, anfang));
    connection.attach();
    TMicosRecord spaeter = Record();
    spaeter.Bis = TDateTime::encodeDate(2024, 4, 30);
    const QString eigener = ordner.filePath(QStringLiteral("BV2MICOS (2).TXT"));
    for (const char *ende : {"Name", "Platzhalter", "Umbenennen", "Leer"}) {
        for (const bool alsLauf : {true, false}) {
            SCOPED_TRACE(std::string(ende) + (alsLauf ? ", then a run" : ", then a file step"));
            const bool committed = qstrcmp(ende, "Umbenennen") == 0;
            const bool leer = qstrcmp(ende, "Leer") == 0;
            connection.detach();
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QFile::copy(anfang, path));
            connection.attach();
            for (const QString &datei : Dateien())
                QFile::remove(ordner.filePath(datei));
            AndererProzess(QStringLiteral("MicosLaufAndererProzess.DISABLED_Datei"), path, QLatin1String(ende),
                           {QString::number(lauf), ordner.path()});
            ASSERT_EQ(Dateien().filter(QStringLiteral(".tmp")).size(), 1) << Dateien().join(u' ').toStdString();

            ui->messages.clear();
            const auto weiter = [&] {
                return alsLauf ? Lauf(spaeter) : dmMicoslauf().WriteMicosDatei(lauf, ordner.path(), false);
            };
            // Its own file: 911's address record again when the ended step did not commit its mark.
            int saetze = alsLauf ? 3 : 4;
            if (committed) {
                EXPECT_FALSE(weiter());
                EXPECT_EQ(Dateien(), QStringList{QStringLiteral("BV2MICOS.TXT")});
                EXPECT_EQ(Saetze().size(), 4) << "the ended step's file: 911's address record and both bookings";
                EXPECT_EQ(Meldungen().value(0), QStringLiteral("Die Datei des gebuchten Laufs %1 lag noch unter einem "
                                                               "vorläufigen Namen; sie liegt jetzt unter %2.")
                                                    .arg(lauf)
                                                    .arg(Datei()));
                ASSERT_TRUE(QFile::remove(Datei()));
                saetze -= 1;
            }
            EXPECT_TRUE(weiter());
            const QString datei = leer ? eigener : Datei();
            EXPECT_EQ(Dateien(), leer ? QStringList({QStringLiteral("BV2MICOS (2).TXT"), QStringLiteral("BV2MICOS.TXT")})
                                      : QStringList{QStringLiteral("BV2MICOS.TXT")});
            EXPECT_EQ(Saetze(datei).size(), saetze) << Saetze(datei).join(u'\n').toStdString();
            if (leer) {
                EXPECT_EQ(QFileInfo(Datei()).size(), 0);
                EXPECT_EQ(Meldungen().value(0),
                          QStringLiteral("Die leere Datei ") + Datei() +
                              QStringLiteral(" kann ein abgebrochener Lauf oder eine abgebrochene Ausgabe angelegt haben; "
                                             "da sie auch eine andere sein kann, bleibt sie liegen. Löschen Sie sie, wenn "
                                             "Sie sie nicht brauchen."));
            } else if (!committed) {
                EXPECT_EQ(Meldungen(), QStringList());
            }
            EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), alsLauf ? 2 : 1);
            EXPECT_EQ(Value("SELECT BVMELDUNG FROM QJ_ADR WHERE ID=911").toString(), QStringLiteral("A"));
            EXPECT_EQ(Anzahl(QStringLiteral("QJ_PAR WHERE NAME STARTING WITH 'LAUFDATEI '")), 0) << "no witness left";
        }
    }
}

// When the last annual debit did not end, its fees not set yet are missing from the run: the run
// asks before it books, as every run that books does. Unattended (No preselected) it books
// nothing; answered Yes it books and its protocol says what is missing.
TEST_F(MicosLauf, AnUnfinishedAnnualDebitIsAskedAboutBeforeBooking)
{
    SetParameter("BV_JAHRESSOLL_OFFEN", "31.12.2023");
    const QString zeile = QStringLiteral("Die letzte Jahressollstellung bis 31.12.2023 wurde nicht beendet. Die Beiträge, "
                                         "die sie noch nicht gestellt hat, fehlen in diesem Lauf.");
    EXPECT_FALSE(Lauf(Record()));
    ASSERT_EQ(ui->messages.size(), 2) << Meldungen().join(u'\n').toStdString();
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Confirmation);
    EXPECT_EQ(ui->messages[0].text, zeile + QStringLiteral("\rSoll der Lauf trotzdem gebucht werden?"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_EQ(Offen(), QStringLiteral("101; 102; 103; 104"));
    EXPECT_FALSE(QFile::exists(Datei()));

    ui->queueAnswer(UserInteraction::Button::Yes);
    ASSERT_TRUE(Lauf(Record()));
    EXPECT_EQ(Offen(), QStringLiteral("104"));
    EXPECT_TRUE(QFile::exists(Datei()));
    EXPECT_TRUE(ProtokollZeilen().join(u' ').contains(zeile)) << ProtokollZeilen().join(u'\n').toStdString();
}

// A test run with direct debit and cash: the banner and both kinds in this order in the
// protocol, nothing booked, no file, no run.
TEST_F(MicosLauf, TestRunWritesTheProtocolOnly)
{
    TMicosRecord r = Record();
    r.MitBarzahler = true;
    EXPECT_TRUE(Lauf(r, true));
    EXPECT_EQ(dtaID, -1);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_EQ(Offen(), QStringLiteral("101; 102; 103; 104"));
    EXPECT_EQ(Value("SELECT BVMELDUNG FROM QJ_ADR WHERE ID=911").toString(), QStringLiteral("N"));
    EXPECT_FALSE(QFile::exists(Datei()));
    const QStringList p = ProtokollZeilen();
    ASSERT_GE(p.size(), 3);
    EXPECT_EQ(p.at(1), QStringLiteral("# ") + QString(20, u'#') + QStringLiteral(" T E S T L A U F ohne Buchungen ") +
                           QString(20, u'#'));
    const qsizetype l = p.indexOf(QRegularExpression(QStringLiteral("^# L - .+ werden gebucht. $")));
    const qsizetype b = p.indexOf(QRegularExpression(QStringLiteral("^# B - .+ werden gebucht. $")));
    EXPECT_GE(l, 0);
    EXPECT_GT(b, l);
}

// Nothing open up to the end date: no run, no file, and no message about an empty file; the
// run says it was not needed and does not report success.
TEST_F(MicosLauf, ARunWithoutItemsIsNotReportedAsMade)
{
    TMicosRecord r = Record();
    r.Bis = TDateTime::encodeDate(2023, 12, 31);
    EXPECT_FALSE(Lauf(r));
    EXPECT_EQ(dtaID, -1);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_FALSE(QFile::exists(Datei()));
    EXPECT_EQ(Meldungen(), QStringList{QStringLiteral("Es ist kein MICOS-Lauf nötig.")});
}

TEST_F(MicosLauf, CancelAndFailureLeaveNothingBehind)
{
    ui->cancelProgressAfter(1);
    EXPECT_THROW(Lauf(Record()), EAbort);
    ui->cancelProgressAfter(-1);
    EXPECT_EQ(dtaID, -1);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_EQ(Offen(), QStringLiteral("101; 102; 103; 104"));
    EXPECT_EQ(Dateien(), QStringList());

    // 921's account has 8 digits: the booking record fails after the booking and the file of
    // 911 were built; nothing of it stays.
    Execute({"UPDATE QJ_ADR SET BVAKTENZ='12345678' WHERE ID=921"});
    EXPECT_THROW(Lauf(Record()), EInternalError);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_EQ(Offen(), QStringLiteral("101; 102; 103; 104"));
    EXPECT_EQ(Value("SELECT BVMELDUNG FROM QJ_ADR WHERE ID=911").toString(), QStringLiteral("N"));
    EXPECT_EQ(Dateien(), QStringList());
    EXPECT_EQ(caption, QStringLiteral("MICOS-Lauf Protokoll"));
}

// 921's account has 8 digits: the booking record fails while the file is built, after the
// protocol has listed the payer lines. The protocol ends saying that nothing was booked, and
// why.
TEST_F(MicosLauf, TheProtocolOfAFailedRunSaysNothingWasBooked)
{
    Execute({"UPDATE QJ_ADR SET BVAKTENZ='12345678' WHERE ID=921"});
    EXPECT_THROW(Lauf(Record()), EInternalError);
    const QStringList p = ProtokollZeilen();
    const qsizetype summe = p.indexOf(QRegularExpression(QStringLiteral("^Tal, Tom +50,00$")));
    const qsizetype abbruch =
        p.indexOf(QStringLiteral("# Der MICOS-Lauf wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht."));
    EXPECT_GT(summe, 0) << p.join(u'\n').toStdString();
    EXPECT_GT(abbruch, summe) << p.join(u'\n').toStdString();
    EXPECT_TRUE(p.mid(abbruch).join(u'\n').contains(QStringLiteral("Fehler bei Personenkonto 12345678")))
        << p.join(u'\n').toStdString();
    EXPECT_EQ(Gezeigt, p);
}

// The run folder lies on a disk that is full (a small file system of its own, filled up;
// mounting it needs root): the run says so in German, books nothing, and its protocol ends
// saying that nothing was booked.
TEST_F(MicosLauf, AFullDiskIsSaidInGermanAndNothingIsBooked)
{
    SmallDisk disk(ordner.filePath(QStringLiteral("voll")), QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    disk.fill();
    const QString voll = disk.path();

    try {
        dmMicoslauf().Run(voll, Protokoll(), summe, false, true, dtaID, Record());
        ADD_FAILURE() << "the run went through";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("BV2MICOS.TXT"))) << e.message().toStdString();
    }
    EXPECT_EQ(dtaID, -1);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_EQ(Offen(), QStringLiteral("101; 102; 103; 104"));
    const QStringList p = ProtokollZeilen();
    const qsizetype abbruch =
        p.indexOf(QStringLiteral("# Der MICOS-Lauf wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht."));
    ASSERT_GT(abbruch, 0) << p.join(u'\n').toStdString();
    EXPECT_TRUE(p.value(abbruch + 1).startsWith(QStringLiteral("# Auf dem Datenträger ist kein Platz mehr frei")))
        << p.join(u'\n').toStdString();
}

// The protocol cannot be written once the run has committed (its folder on a full disk: a
// small file system of its own, filled; mounting it needs root). The run stays booked with its
// file; the box names both and says that only the protocol is missing, never that nothing was
// saved; the protocol is shown whole.
TEST_F(MicosLauf, AProtocolNotWrittenAfterTheCommitLeavesTheRunBookedAndSaysSo)
{
    SmallDisk disk(ordner.filePath(QStringLiteral("voll")), QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    disk.fill();
    const QString protokoll = disk.path() + QStringLiteral("/micos.txt");

    ASSERT_TRUE(dmMicoslauf().Run(ordner.path(), protokoll, summe, false, true, dtaID, Record()));
    EXPECT_GT(dtaID, 0);
    EXPECT_EQ(Offen(), QStringLiteral("104"));
    EXPECT_EQ(Saetze().size(), 4);
    ASSERT_EQ(Meldungen().size(), 1);
    const QString box = Meldungen().at(0);
    for (const QString &teil : {QStringLiteral("gebucht"), Datei(), protokoll,
                                QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei")})
        EXPECT_TRUE(box.contains(teil)) << teil.toStdString() << ": " << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("nichts gespeichert"))) << box.toStdString();
    EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# Summe = ") + Leer(30) + Leer(10) + QStringLiteral("190,00")))
        << Gezeigt.join(u'\n').toStdString();
}

TEST_F(MicosLauf, ChecksRefuseTheRunBeforeAnyBooking)
{
    Execute({"UPDATE QJ_KITA SET KOSTENST_ID=NULL WHERE ID=2", "UPDATE QJ_ADR SET KONTO=NULL WHERE ID=921"});
    EXPECT_FALSE(Lauf(Record()));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_EQ(Offen(), QStringLiteral("101; 102; 103; 104"));
    EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# Bitte kontrollieren Sie die Bankverbindung bzw. das Personenkonto ")));
    EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# Tal, Tom Kontonummer fehlt"))) << Gezeigt.join(u'\n').toStdString();
    EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# Mond Kostenstelle fehlt.")));
    EXPECT_TRUE(Gezeigt.contains(QStringLiteral("# ") + QString(19, u'#') +
                                 QStringLiteral(" Der Lauf wurde NICHT durchgeführt.") + QString(18, u'#')));

    // Without checks the same run goes through.
    EXPECT_TRUE(Lauf(Record(), false, false));
}

TEST_F(MicosLauf, NothingChosenOrNoFacilityAndAMissingOrEmptyRunForTheFile)
{
    TMicosRecord r = Record();
    r.MitLastschrift = false;
    EXPECT_FALSE(Lauf(r));
    r = Record();
    r.LaufartID = 7002;
    EXPECT_FALSE(Lauf(r));
    EXPECT_FALSE(dmMicoslauf().WriteMicosDatei(999, ordner.path(), false));
    Execute({"INSERT INTO QJ_DTA (ID, BEZ) VALUES (998, 'leer')"});
    EXPECT_FALSE(dmMicoslauf().WriteMicosDatei(998, ordner.path(), false));
    EXPECT_EQ(Meldungen(),
              QStringList({QStringLiteral("Es gibt nichts zu tun.\rBitte wählen Sie mindestens eine der folgenden "
                                          "Kategorien aus\r  - Lastschrift\r  - Barzahler\r  - Überweiser\r"),
                           QStringLiteral("Es gibt nichts zu tun.\rEs gibt keine Einrichtung für die MicosLaufart\r"
                                          "MICOS-Laufart 7002 - Kostenstelle 88"),
                           QStringLiteral("Der MICOS-Lauf 999 existiert nicht."),
                           QStringLiteral("Der MICOS-Lauf 998 ist leer.")}));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 1);
}

// The file of one run written under LANG=C and again under en_US.UTF-8: the same bytes.
TEST_F(MicosLauf, TheFileIsTheSameUnderEveryLocale)
{
    MitLocale("C", [this] { ASSERT_TRUE(Lauf(Record())); });
    const QByteArray c = Bytes();
    ASSERT_FALSE(c.isEmpty());
    ASSERT_TRUE(QFile::remove(Datei()));
    Execute({"UPDATE QJ_ADR SET BVMELDUNG='N' WHERE ID=911"});
    MitLocale("en_US.UTF-8", [this] { ASSERT_TRUE(dmMicoslauf().WriteMicosDatei(dtaID, ordner.path(), true)); });
    EXPECT_EQ(Bytes(), c);
    EXPECT_TRUE(c.contains("MICOS M\xe4rz")) << "Windows-1252";
}

TEST_F(MicosLauf, PrintShowsTheRunAndItsPayerLines)
{
    ASSERT_TRUE(Lauf(Record()));
    LaufDruck::Druckbreite = [](const ReportWriter &) { return 170.0; };
    ReportWriter report;
    bool gedruckt = false;
    report.OnPrint = [&](ReportWriter &Report) {
        gedruckt = dmMicoslauf().Print(dtaID, Report);
        EXPECT_FALSE(dmMicoslauf().Print(999, Report));
    };
    report.Execute();
    EXPECT_TRUE(gedruckt);
    const QStringList texte = DruckText(report);
    EXPECT_EQ(texte, QStringList({"Gegenkonto|4711", "Datum|15.03.2024", "Belegdatum|20.03.2024", "Belegnummer|42",
                                  "Summe|190,00", "Kostenstelle|Zahler|Zahlart|Betrag", "88|Berg, Anna|L|140,00",
                                  "88|Tal, Tom|L|50,00"}));
}

// The other process of the test above: the file step of the run and folder of its Auftrag.
TEST(MicosLaufAndererProzess, DISABLED_Datei)
{
    if (!AndererProzessLaufen([](const QStringList &Auftrag) {
            return dmMicoslauf().WriteMicosDatei(Auftrag.value(0).toInt(), Auftrag.value(1), false);
        }))
        GTEST_SKIP() << "runs only as the other process of the MICOS tests";
}

}  // namespace
