// The SEPA run on an installed database: the checks that stop it before any booking, a debit
// run with its file, bookings and mandate snapshot, first and follow-up debits from the
// snapshot, mandates per child, the cash-run filter, refunds as credit transfers, the dry run,
// the file name, and a failing file that leaves nothing behind. Every file is checked against
// its published schema.

#include "Clocks.h"
#include "DatenbankKennung.h"
#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FileNameCalls.h"
#include "FirebirdServer.h"
#include "LogHome.h"
#include "Laufsperre.h"
#include "MissingComponent.h"
#include "Patience.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "UserInteraction.h"
#include "SchreibAktion.h"
#include "Zahlungslauf.h"
#include "dm_SEPALauf.h"
#include "vz7_fib.h"
#include "support/LaufWelt.h"
#include "support/OhneHardLinks.h"
#include "SepaSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <ibase.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include <unistd.h>

namespace {

// A real debit run of March 2024 over every payer, due 20.03.2024, into Ordner.
TSEPARecord MaerzLauf(const QString &Ordner)
{
    TSEPARecord r;
    r.Verzeichnis = Ordner;
    r.Datum = TDateTime::encodeDate(2024, 3, 15);
    r.FaelligAm = TDateTime::encodeDate(2024, 3, 20);
    r.EinreicherID = 900;
    r.Bez = QStringLiteral("März");
    r.Von = TDateTime::encodeDate(2024, 3, 1);
    r.Bis = TDateTime::encodeDate(2024, 3, 31);
    r.VZweck1 = QStringLiteral("Beitrag MM/JJ");
    r.VZweck2 = QStringLiteral("BEZ");
    r.Testlauf = false;
    return r;
}

// The run in another process (another workstation, or the program started again), on the
// database file Datenbank: a real run "lauf", one ended at the move of its file "ende" (the
// process is killed there), or a dry run "testlauf". Its output: the lines that begin with
// "PROZESS ".
const char *const ProzessModus = "ORGA_SEPA_PROZESS";
const char *const ProzessDatenbank = "ORGA_SEPA_DATENBANK";
const char *const ProzessOrdner = "ORGA_SEPA_ORDNER";
const char *const ProzessFreigabe = "ORGA_SEPA_FREIGABE";

// A network share as the other process sees its run folder: one that knows neither renames
// which refuse to replace nor, where set, hard links (EPERM), and that refuses new names or
// removals where set, or loses the run's file from its temporary name just before the rename
// that moves it ("Verlieren": removed there by someone else). The process is killed just after
// the file of the run first has its name ("Name") or just before the rename that moves it there
// ("Umbenennen").
struct TFreigabe {
    bool Entfernen = true;
    bool Namen = true;
    const char *Ende = "";
    bool Links = true;
    bool Verlieren = false;

    QString Text() const
    {
        return QStringLiteral("%1%2%3%4%5")
            .arg(int(Entfernen))
            .arg(int(Namen))
            .arg(int(Links))
            .arg(int(Verlieren))
            .arg(QLatin1String(Ende));
    }
    static TFreigabe Aus(const QString &Text)
    {
        static const QByteArray ende = Text.mid(4).toLatin1();
        return {Text.at(0) == u'1', Text.at(1) == u'1', ende.constData(), Text.at(2) == u'1', Text.at(3) == u'1'};
    }
    // Installs this share's calls in the file-system calls in use.
    void Einsetzen() const
    {
        const FileNameCalls system = SystemFileNameCalls();
        const bool name = qstrcmp(Ende, "Name") == 0;
        const bool umbenennen = qstrcmp(Ende, "Umbenennen") == 0;
        OhneHardLinks = !Links;
        FileNameCalls calls = system;
        // The temporary names end in ".tmp"; any other is the name a bank sees.
        const auto genommen = [name](int Ergebnis, const char *Pfad) {
            if (Ergebnis >= 0 && name && !QByteArray(Pfad).endsWith(".tmp"))
                std::raise(SIGKILL);
            return Ergebnis;
        };
        calls.CreateExclusive = [system, genommen, namen = Namen](const char *Pfad) {
            if (!namen)
                return (errno = EACCES, -1);
            return genommen(system.CreateExclusive(Pfad), Pfad);
        };
        calls.RenameNoReplace = [](const char *, const char *) { return (errno = EINVAL, -1); };
        calls.Link = [system, genommen](const char *Von, const char *Nach) {
            return genommen(system.Link(Von, Nach), Nach);
        };
        calls.Rename = [system, umbenennen, verlieren = std::make_shared<bool>(Verlieren)](const char *Von,
                                                                                          const char *Nach) {
            if (umbenennen)
                std::raise(SIGKILL);
            if (std::exchange(*verlieren, false)) {
                system.Unlink(Von);
                return (errno = ENOENT, -1);
            }
            return system.Rename(Von, Nach);
        };
        calls.Unlink = [system, entfernen = Entfernen](const char *Pfad) {
            return entfernen ? system.Unlink(Pfad) : (errno = EBUSY, -1);
        };
        FileNames() = calls;
    }
};

class SEPALauf : public LaufWelt {
protected:
    TSEPARecord Rec()
    {
        TSEPARecord r = MaerzLauf(ordner.path());
        r.Protokoll = &protokoll;
        return r;
    }
    bool Lauf(TSEPARecord &R)
    {
        protokoll = TLaufProtokoll();
        const bool ok = dmSEPALauf().Lauf(R);
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        return ok;
    }
    // The file's text; the file is checked against its schema first.
    QString Datei(const QString &Pfad)
    {
        EXPECT_EQ(SepaSchemaFehler(Pfad), QString()) << Pfad.toStdString();
        QFile datei(Pfad);
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << Pfad.toStdString();
        return QString::fromUtf8(datei.readAll());
    }
    // "sequence type:mandate reference:amount" of each debit of the file, in file order.
    static QStringList Lastschriften(const QString &Xml)
    {
        QStringList ergebnis;
        QString seqTp;
        static const QRegularExpression teil(QStringLiteral(
            "<SeqTp>(\\w+)</SeqTp>|<InstdAmt Ccy=\"EUR\">([\\d.]+)</InstdAmt>|<MndtId>([^<]*)</MndtId>"));
        QString betrag;
        for (auto it = teil.globalMatch(Xml); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(1).isEmpty())
                seqTp = m.captured(1);
            else if (!m.captured(2).isEmpty())
                betrag = m.captured(2);
            else
                ergebnis << seqTp + u':' + m.captured(3) + u':' + betrag;
        }
        return ergebnis;
    }
    bool ProtokollHat(const QString &Text) const
    {
        for (const QString &zeile : protokoll.Zeilen()) {
            if (zeile.contains(Text))
                return true;
        }
        return false;
    }
    QString Offen() { return Zeilen(QStringLiteral("SELECT ID FROM QJ_BEILISX WHERE IST IS NULL OR IST<>SOLL ORDER BY ID")); }
    // Runs the other process (Modus, see ProzessModus) on the database file Datei into the
    // run folder, this process detached meanwhile; its output lines without the prefix.
    QStringList AndererProzess(const QString &Modus, const QString &Datei, const TFreigabe *Freigabe = nullptr)
    {
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.detach();
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QLatin1String(ProzessModus), Modus);
        umgebung.insert(QLatin1String(ProzessDatenbank), Datei);
        umgebung.insert(QLatin1String(ProzessOrdner), ordner.path());
        if (Freigabe)
            umgebung.insert(QLatin1String(ProzessFreigabe), Freigabe->Text());
        prozess.setProcessEnvironment(umgebung);
        prozess.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                      {QStringLiteral("--gtest_filter=SEPALaufAndererProzess.DISABLED_Lauf"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(prozess.waitForFinished(PatienceMs));
        const QString ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
        if (Modus == QLatin1String("ende") || (Freigabe && *Freigabe->Ende))
            EXPECT_EQ(prozess.exitStatus(), QProcess::CrashExit) << ausgabe.toStdString();
        else
            EXPECT_EQ(prozess.exitCode(), 0) << ausgabe.toStdString() << prozess.readAllStandardError().toStdString();
        connection.attach();
        QStringList zeilen;
        for (const QString &zeile : ausgabe.split(u'\n')) {
            if (zeile.startsWith(QStringLiteral("PROZESS ")))
                zeilen.append(zeile.mid(8).trimmed());
        }
        return zeilen;
    }
    // A copy of this database file beside it, named Name: another database of the same state.
    QString Kopie(const QString &Name)
    {
        const QString kopie = QFileInfo(path).absolutePath() + u'/' + Name;
        Datenbank().dbMandant.Connection().detach();
        EXPECT_TRUE(QFile::copy(path, kopie));
        Datenbank().dbMandant.Connection().attach();
        return kopie;
    }
    // A real run named "Hier" beside Fremd, the hidden file of another database's booked run
    // and its place holder, which it leaves alone and says nothing of; its file's name.
    QString LaufNebenFremder(TSEPARecord &R, const QStringList &Fremd)
    {
        R.Bez = QStringLiteral("Hier");
        EXPECT_TRUE(Lauf(R)) << protokoll.Zeilen().join(u'\n').toStdString();
        const QString name = QStringLiteral("SEPA_L_2024_03_Hier_%1.xml").arg(R.DtaID);
        QStringList erwartet = Fremd + QStringList{name};
        QStringList dateien = Dateien();
        erwartet.sort();
        dateien.sort();
        EXPECT_EQ(dateien, erwartet);
        EXPECT_EQ(ui->messages.size(), 0) << ui->messages.value(0).text.toStdString();
        return name;
    }
    // The message of the next run about the file of booked run Lauf that it moved to Name.
    QString Nachgeholt(int Lauf, const QString &Name) const
    {
        return QStringLiteral("Die Datei des gebuchten Laufs %1 lag noch unter einem vorläufigen Namen; sie liegt jetzt "
                              "unter %2.")
            .arg(Lauf)
            .arg(ordner.filePath(Name));
    }

    TLaufProtokoll protokoll;
};

}  // namespace

// Each failed check stops the run before anything is booked, with its reason in the protocol.
TEST_F(SEPALauf, FailedChecksStopTheRunBeforeAnyBooking)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    struct Fall {
        const char *name;
        std::function<void(TSEPARecord &)> aendern;
        const char *fehler;
    };
    const Fall faelle[] = {
        {"due on the working date", [](TSEPARecord &r) { r.FaelligAm = Tag(2024, 3, 15); },
         "FEHLER: Das Ausführungsdatum muss in der Zukunft liegen. 15.03.2024"},
        {"purpose blank", [](TSEPARecord &r) { r.VZweck1 = QStringLiteral("  "); r.VZweck2.clear(); },
         "FEHLER: Der Verwendungszweck ist leer."},
        {"no kind", [](TSEPARecord &r) {
             r.MitBeitrag = r.MitVerpflegung = r.MitGetraenkegeld = r.MitZusBetr = r.MitSonstKost =
                 r.MitWeitereVertraege = r.MitAndereAng = r.MitBuechergeld = r.MitSchulgeld = false;
         },
         "FEHLER: Es ist keine Positionsart zur Auswertung gewählt."},
        {"no submitter", [](TSEPARecord &r) { r.EinreicherID = 4711; }, "FEHLER: Es ist kein Einreicher festgelegt."},
        {"no payer in the period", [](TSEPARecord &r) { r.Von = r.Bis = Tag(2024, 5, 1); },
         "FEHLER: Es gibt keine Lastschriftzahler."},
        // Its fees are not all set: asked, an unattended run does not book (kept last).
        {"annual debit not ended", [this](TSEPARecord &) { SetParameter("BV_JAHRESSOLL_OFFEN", "31.12.2023"); },
         "FEHLER: Die letzte Jahressollstellung bis 31.12.2023 wurde nicht beendet. Die Beiträge, die sie noch nicht "
         "gestellt hat, fehlen in diesem Lauf."},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        TSEPARecord r = Rec();
        f.aendern(r);
        EXPECT_FALSE(Lauf(r));
        EXPECT_TRUE(protokoll.Zeilen().contains(QString::fromUtf8(f.fehler))) << protokoll.Zeilen().join(u'\n').toStdString();
        EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("SEPA Lauf wurde abgebrochen.")));
        EXPECT_EQ(Gezeigt, protokoll.Zeilen());
        EXPECT_EQ(r.DtaID, 0);
        EXPECT_EQ(Offen(), QStringLiteral("101"));
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
        EXPECT_EQ(Dateien(), QStringList());
    }
}

// The submitter's account is checked although the submitter itself pays by transfer; its
// 8-character BIC is valid and passes (above), a BIC of another country does not.
TEST_F(SEPALauf, TheSubmittersAccountIsCheckedWhateverItsPaymentKind)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Execute({"UPDATE QJ_ADR SET BIC='BKAUATWW' WHERE ID=900"});
    TSEPARecord r = Rec();
    EXPECT_FALSE(Lauf(r));
    EXPECT_TRUE(ProtokollHat(QStringLiteral("FEHLER: Absender \"Traeger\" "))) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("FEHLER: 1 fehlerhafte Bankverbindungen.")));

    Execute({"UPDATE QJ_ADR SET MANDATDATUM=NULL WHERE ID=911", "UPDATE QJ_ADR SET BIC='COBADEFF' WHERE ID=900"});
    EXPECT_FALSE(Lauf(r));
    EXPECT_TRUE(ProtokollHat(QStringLiteral("FEHLER: Zahler \"Berg, Anna\" Mandatsdatum fehlt")))
        << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
}

// A mandate signed after the collection date cannot be collected on it: the check of the bank
// data refuses the run before any booking, naming the payer (or, with mandates per child, the
// child). A mandate signed on the collection date itself is collected.
TEST_F(SEPALauf, AMandateSignedAfterTheCollectionDateStopsTheRun)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    struct Fall {
        const char *name;
        const char *aenderung;
        int fuerKunde;
        const char *fehler;  // empty: the run goes through
    };
    const Fall faelle[] = {
        {"payer's mandate a day after", "UPDATE QJ_ADR SET MANDATDATUM='2024-03-21' WHERE ID=911", 0,
         "FEHLER: Zahler \"Berg, Anna\" Mandatsdatum 21.03.2024 liegt nach dem Ausführungsdatum 20.03.2024"},
        {"child's mandate after", "UPDATE QJ_KIND SET MANDATDATUM='2024-04-02' WHERE ID=1", 1,
         "FEHLER: Kind \"Berg, Mia\" Mandatsdatum 02.04.2024 liegt nach dem Ausführungsdatum 20.03.2024"},
        {"payer's mandate on the day", "UPDATE QJ_ADR SET MANDATDATUM='2024-03-20' WHERE ID=911", 0, ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        Execute({QString::fromUtf8(f.aenderung)});
        TSEPARecord r = Rec();
        r.FuerKunde = f.fuerKunde;
        if (*f.fehler == 0) {
            ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
            EXPECT_EQ(Lastschriften(Datei(r.Dateiname)), QStringList({"FRST:M-911:100.00"}));
            continue;
        }
        EXPECT_FALSE(Lauf(r));
        EXPECT_TRUE(protokoll.Zeilen().contains(QString::fromUtf8(f.fehler))) << protokoll.Zeilen().join(u'\n').toStdString();
        EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("FEHLER: 1 fehlerhafte Bankverbindungen.")));
        EXPECT_EQ(r.DtaID, 0);
        EXPECT_EQ(Offen(), QStringLiteral("101"));
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
        EXPECT_EQ(Dateien(), QStringList());
        Execute({"UPDATE QJ_ADR SET MANDATDATUM='2023-01-15' WHERE ID=911",
                 "UPDATE QJ_KIND SET MANDATDATUM='2023-02-01' WHERE ID=1"});
    }
}

// Names go into the file with their letters written the usual way, not as blanks; an account
// holder with no letter the file can carry is refused by the check, naming the payer; a mandate
// reference the file cannot carry as it is is rewritten, and the protocol says so.
TEST_F(SEPALauf, ForeignLettersInNamesAndMandateReferences)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 921, 3, "2024-03-01", "B", "50");
    Execute({"UPDATE QJ_ADR SET KONTOINHABER='Zoë Łukasz-Ørsted Weiß', MANDATSREFERENZ='M 911ä' WHERE ID=911",
             "UPDATE QJ_ADR SET KONTOINHABER='李小龍' WHERE ID=921"});
    TSEPARecord r = Rec();
    EXPECT_FALSE(Lauf(r));
    EXPECT_TRUE(protokoll.Zeilen().contains(
        QStringLiteral("FEHLER: Zahler \"Tal, Tom\" Kontoinhaber \"李小龍\" enthält kein Zeichen, das eine SEPA-Datei erlaubt")))
        << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(Offen(), QStringLiteral("101; 102"));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);

    Execute({"UPDATE QJ_ADR SET KONTOINHABER='Li Xiaolong 李小龍' WHERE ID=921"});
    r = Rec();
    ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    const QString xml = Datei(r.Dateiname);
    EXPECT_TRUE(xml.contains(QStringLiteral("<Nm>Zoe Lukasz-Orsted Weiss</Nm>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Nm>Li Xiaolong</Nm>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Nm>Kita Traeger e.V.</Nm>"))) << xml.toStdString();
    EXPECT_EQ(Lastschriften(xml), QStringList({"FRST:M-911-:100.00", "FRST:M-921:50.00"}));
    EXPECT_TRUE(protokoll.Zeilen().contains(
        QStringLiteral("Mandatsreferenz \"M 911ä\" von Zoë Łukasz-Ørsted Weiß wird als \"M-911-\" übermittelt.")))
        << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_FALSE(ProtokollHat(QStringLiteral("M-921")));
}

// A debit run books the open items, keeps the run with its payer lines, items and mandates and
// writes pain.008 under its name; the mandate goes as FRST. A second run over the same period
// finds nothing; the next month's run sends the same mandate as RCUR; after the mandate's date
// changed it is FRST again.
TEST_F(SEPALauf, FirstDebitOnceThenRecurringUntilTheMandateChanges)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 911, 2, "2024-03-01", "V", "20.50");
    Posten(103, 921, 3, "2024-03-01", "B", "80", "30");
    TSEPARecord r = Rec();
    ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    ASSERT_NE(r.DtaID, 0);
    // 100 + 20.50 of payer 911 and 80 - 30 of payer 921.
    EXPECT_EQ(r.Summe, Currency::fromCents(17050));
    const QString name = QStringLiteral("SEPA_L_2024_03_März_%1.xml").arg(r.DtaID);
    EXPECT_EQ(Dateien(), QStringList{name});
    EXPECT_EQ(r.Dateiname, ordner.filePath(name));
    const QString xml = Datei(r.Dateiname);
    EXPECT_EQ(SepaSchemaName(r.Dateiname), QStringLiteral("pain.008.002.02"));
    EXPECT_EQ(Lastschriften(xml), QStringList({"FRST:M-911:120.50", "FRST:M-921:50.00"}));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Ustrd>Beitrag 03/24 Maerz</Ustrd>"))) << xml.toStdString();
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("Dateiname ") + r.Dateiname));
    EXPECT_EQ(Offen(), QString());
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT STATUS, DTAART, SUMME, POSMASKE, FAELLIGAM FROM QJ_DTA")),
              QStringLiteral("A|L|170,5|BZSVGRFWAEUCDN|20.03.2024"));
    // The captions of the kinds taken (not the dunning fees or the meal flat rate), as far as
    // the field holds them.
    const auto caption = [this](const char *Name) {
        return Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='%1'").arg(QLatin1String(Name))).toString();
    };
    const QStringList captions = {QStringLiteral("Beitrag"), caption("BV_BEZ_VERPFLEGUNG"),
                                  caption("BV_BEZ_GETRAENKEGELD"), caption("BV_BEZ_ZUSBETR"),
                                  caption("BV_BEZ_SONSTKOST"), caption("BV_BEZ_WEITEREV"),
                                  QStringLiteral("Andere Angebote"), QStringLiteral("Büchergeld"),
                                  caption("BV_BEZ_SCHULGELD")};
    EXPECT_EQ(r.Bez2, captions.join(QStringLiteral(", ")));
    EXPECT_EQ(Value("SELECT BEZ2 FROM QJ_DTA").toString(), r.Bez2.left(128));
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT ZAHLER_ID, BETRAG, VZWECK1, VZWECK2 FROM QJ_DTAY ORDER BY ZAHLER_ID")),
              QStringLiteral("911|120,5|Beitrag 03/24|März; 921|50|Beitrag 03/24|März"));
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT ZAHLER_ID, KIND_ID, MANDATSREFERENZ, MANDATDATUM FROM QJ_DTAIBAN "
                                    "ORDER BY ZAHLER_ID")),
              QStringLiteral("911|-|M-911|15.01.2023; 921|-|M-921|01.06.2023"));

    TSEPARecord zweiter = Rec();
    EXPECT_TRUE(Lauf(zweiter));
    EXPECT_EQ(zweiter.DtaID, 0);
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("Ein SEPA Lauf war nicht erforderlich.")));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 1);

    Posten(201, 911, 1, "2024-04-01", "B", "100");
    Posten(202, 921, 3, "2024-04-01", "B", "80");
    TSEPARecord april = Rec();
    april.Von = Tag(2024, 4, 1);
    april.Bis = Tag(2024, 4, 30);
    april.FaelligAm = Tag(2024, 4, 5);
    ASSERT_TRUE(Lauf(april));
    EXPECT_EQ(Lastschriften(Datei(april.Dateiname)), QStringList({"RCUR:M-911:100.00", "RCUR:M-921:80.00"}));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTAIBAN")), 2);

    Execute({"UPDATE QJ_ADR SET MANDATDATUM='2024-03-01' WHERE ID=911"});
    Posten(301, 911, 1, "2024-05-01", "B", "100");
    Posten(302, 921, 3, "2024-05-01", "B", "80");
    TSEPARecord mai = Rec();
    mai.Von = Tag(2024, 5, 1);
    mai.Bis = Tag(2024, 5, 31);
    mai.FaelligAm = Tag(2024, 5, 6);
    ASSERT_TRUE(Lauf(mai));
    EXPECT_EQ(Lastschriften(Datei(mai.Dateiname)), QStringList({"FRST:M-911:100.00", "RCUR:M-921:80.00"}));
}

// The collection date the file asks for is a banking day at least two banking days after the
// working date (Friday 15.03.2024); the run gives back that same day, logs it and stores it.
// Good Friday 29.03.2024 and Easter Monday 01.04.2024 are no banking days.
TEST_F(SEPALauf, TheRunCarriesTheCollectionDateOfTheFile)
{
    const struct {
        TDateTime gewuenscht, bankTag;
    } faelle[] = {
        {Tag(2024, 3, 20), Tag(2024, 3, 20)},  // a Wednesday stays
        {Tag(2024, 3, 24), Tag(2024, 3, 25)},  // a Sunday: Monday
        {Tag(2024, 3, 18), Tag(2024, 3, 19)},  // Monday is too early: Tuesday
        {Tag(2024, 3, 29), Tag(2024, 4, 2)},   // Easter: Tuesday
    };
    int id = 100;
    for (const auto &f : faelle) {
        const QString tag = f.bankTag.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        SCOPED_TRACE(tag.toStdString());
        Posten(++id, 911, 1, "2024-03-01", "B", "100");
        TSEPARecord r = Rec();
        r.FaelligAm = f.gewuenscht;
        ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
        EXPECT_EQ(r.FaelligAm, f.bankTag);
        EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("Ausführungsdatum ") + tag));
        EXPECT_EQ(ProtokollHat(QStringLiteral("Gewünscht war der ")), f.gewuenscht != f.bankTag);
        EXPECT_EQ(Zeilen(QStringLiteral("SELECT FAELLIGAM FROM QJ_DTA WHERE ID=%1").arg(r.DtaID)), tag);
        EXPECT_TRUE(Datei(r.Dateiname).contains(QStringLiteral("<ReqdColltnDt>%1</ReqdColltnDt>")
                                                   .arg(f.bankTag.toDate().toString(Qt::ISODate))));
    }
}

// The person pass on a payer line: the two children of payer 911 give the surname once and
// both first names; the remittance text is the two lines trimmed and joined.
TEST_F(SEPALauf, PersonTokensOnAPayerLine)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 911, 2, "2024-03-01", "B", "50");
    TSEPARecord r = Rec();
    r.VZweck1 = QStringLiteral("NACHNAMEN VORNAMEN");
    r.VZweck2 = QStringLiteral("MM/JJ");
    ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT VZWECK1, VZWECK2 FROM QJ_DTAY")), QStringLiteral(" Berg Mia Ben |03/24"));
    EXPECT_TRUE(Datei(r.Dateiname).contains(QStringLiteral("<Ustrd>Berg Mia Ben 03/24</Ustrd>")));
}

// With a mandate per child, the two children of payer 911 are two payments drawn on their own
// mandates and two snapshot rows. A child's credit is not collected: it stays open in the debit
// run and is paid out by the refund run, as pain.001.
TEST_F(SEPALauf, MandatePerChildAndAChildsCreditIsNeverCollected)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 911, 2, "2024-03-01", "B", "40");
    Posten(103, 911, 2, "2024-03-02", "B", "0", "70");  // Ben: 40 - 70 = 30 credit
    TSEPARecord r = Rec();
    r.FuerKunde = 1;
    r.VZweck1 = QStringLiteral("VORNAMEN NACHNAMEN");
    r.VZweck2 = QStringLiteral("MM/JJ");
    ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(r.Summe, Currency(100));
    EXPECT_EQ(Lastschriften(Datei(r.Dateiname)), QStringList({"FRST:K-1:100.00"}));
    EXPECT_EQ(Offen(), QStringLiteral("102; 103"));

    Posten(104, 911, 2, "2024-03-03", "B", "50");  // Ben: now 20 to pay
    TSEPARecord zwei = Rec();
    zwei.FuerKunde = 1;
    zwei.VZweck1 = QStringLiteral("VORNAMEN NACHNAMEN");
    zwei.VZweck2 = QStringLiteral("MM/JJ");
    Posten(105, 911, 1, "2024-03-04", "B", "10");
    ASSERT_TRUE(Lauf(zwei)) << protokoll.Zeilen().join(u'\n').toStdString();
    const QString xml = Datei(zwei.Dateiname);
    EXPECT_EQ(Lastschriften(xml), QStringList({"FRST:K-2:20.00", "RCUR:K-1:10.00"}));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Ustrd>Ben Berg 03/24</Ustrd>"))) << xml.toStdString();
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT DTA_ID, ZAHLER_ID, KIND_ID, MANDATSREFERENZ FROM QJ_DTAIBAN ORDER BY ID")),
              QStringLiteral("%1|911|1|K-1; %2|911|2|K-2").arg(r.DtaID).arg(zwei.DtaID));

    // The credit: only a refund run pays it out.
    Posten(106, 911, 2, "2024-03-05", "B", "0", "45");
    TSEPARecord erstattung = Rec();
    erstattung.FuerKunde = 1;
    erstattung.Lastschrift = false;
    ASSERT_TRUE(Lauf(erstattung)) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(erstattung.Summe, -Currency(45));
    EXPECT_EQ(SepaSchemaName(erstattung.Dateiname), QStringLiteral("pain.001.002.03"));
    EXPECT_TRUE(Datei(erstattung.Dateiname).contains(QStringLiteral("<InstdAmt Ccy=\"EUR\">45.00</InstdAmt>")));
    EXPECT_TRUE(QFileInfo(erstattung.Dateiname).fileName().startsWith(QStringLiteral("SEPA_U_2024_03_")));
    EXPECT_EQ(Offen(), QString());
}

// Only payers of the run's cash-run mark are booked; the others stay open. A refund run books
// only payers whose open sum is negative and writes pain.001.
TEST_F(SEPALauf, CashRunFilterAndRefundRun)
{
    Execute({"UPDATE QJ_ADR SET KASSENLAUF=1 WHERE ID=921"});
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 921, 3, "2024-03-01", "B", "80");
    TSEPARecord r = Rec();
    ASSERT_TRUE(Lauf(r));
    EXPECT_EQ(Lastschriften(Datei(r.Dateiname)), QStringList({"FRST:M-911:100.00"}));
    EXPECT_EQ(Offen(), QStringLiteral("102"));

    Posten(103, 911, 1, "2024-03-02", "S", "0", "25");
    TSEPARecord erstattung = Rec();
    erstattung.Lastschrift = false;
    erstattung.Kassenlauf = 1;
    ASSERT_TRUE(Lauf(erstattung));
    EXPECT_EQ(erstattung.DtaID, 0) << "payer 921 owes, 911 is of another cash run";
    erstattung.Kassenlauf = 0;
    ASSERT_TRUE(Lauf(erstattung));
    EXPECT_EQ(erstattung.Summe, -Currency(25));
    const QString xml = Datei(erstattung.Dateiname);
    EXPECT_EQ(SepaSchemaName(erstattung.Dateiname), QStringLiteral("pain.001.002.03"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Amt><InstdAmt Ccy=\"EUR\">25.00</InstdAmt></Amt>")));
    EXPECT_EQ(Offen(), QStringLiteral("102"));
}

// With the dunning fees switched on, a payer's open fees up to Bis join his payment and are
// marked paid; switched off, they stay open.
TEST_F(SEPALauf, DunningFeesJoinThePaymentWhenSwitchedOn)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Execute({"INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, DATUM, SOLL) VALUES (61, 911, '2024-03-10', 5)",
             "INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, DATUM, SOLL) VALUES (62, 911, '2024-04-10', 7)"});
    TSEPARecord ohne = Rec();
    ASSERT_TRUE(Lauf(ohne)) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(Lastschriften(Datei(ohne.Dateiname)), QStringList({"FRST:M-911:100.00"}));

    Posten(102, 911, 1, "2024-03-02", "B", "20");
    TSEPARecord mit = Rec();
    mit.MitMahngebuehr = true;
    ASSERT_TRUE(Lauf(mit)) << protokoll.Zeilen().join(u'\n').toStdString();
    // 20 and the fee of 10 March; the April fee lies after Bis.
    EXPECT_EQ(mit.Summe, Currency(25));
    EXPECT_EQ(Lastschriften(Datei(mit.Dateiname)), QStringList({"RCUR:M-911:25.00"}));
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT ID, IST FROM QJ_MAHNG ORDER BY ID")), QStringLiteral("61|5; 62|-"));
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT COUNT(*), SUM(BETRAG) FROM QJ_BEILISE WHERE DTA_ID=%1").arg(mit.DtaID)),
              QStringLiteral("1|25"));
}

// A dry run does everything and keeps nothing: the protocol begins with the banner and lists
// the payers and the sum; no file at all, no run, every item still open.
TEST_F(SEPALauf, DryRunLeavesNothingBehind)
{
    Posten(101, 911, 1, "2024-03-01", "B", "1234.5");
    TSEPARecord r = Rec();
    r.Testlauf = true;
    EXPECT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(r.Dateiname, QString());
    EXPECT_EQ(protokoll.Zeilen().value(1), LaufTestlaufBanner());
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("Berg, Anna").leftJustified(60) +
                                            QStringLiteral("    1.234,50")));
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("Summe").leftJustified(60) + QStringLiteral("    1.234,50")));
    EXPECT_EQ(Dateien(), QStringList());
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")) + Anzahl(QStringLiteral("QJ_DTAY")) + Anzahl(QStringLiteral("QJ_DTAX")) +
                  Anzahl(QStringLiteral("QJ_DTAIBAN")) + Anzahl(QStringLiteral("QJ_BEILISE")),
              0);
    EXPECT_EQ(Offen(), QStringLiteral("101"));
}

// A file the writer refuses (the submitter has no creditor identifier) fails the run after the
// booking: everything is rolled back and no file is left, not even under a temporary name.
TEST_F(SEPALauf, AFailureAfterTheBookingLeavesNothingBehind)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Execute({"UPDATE QJ_ADR SET GLAEUBIGERID=NULL WHERE ID=900"});
    TSEPARecord r = Rec();
    EXPECT_FALSE(Lauf(r));
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("FEHLER: Die SEPA-Datei kann nicht geschrieben werden.")));
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(Dateien(), QStringList());
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")) + Anzahl(QStringLiteral("QJ_BEILISE")), 0);
    EXPECT_EQ(Offen(), QStringLiteral("101"));
}

// A database error during the run ends the protocol in German: the run booked nothing, and the
// reason is the database's own text or, for an error it has no words for, its code; the
// engine's English lines with the trigger's name go to the log only.
TEST_F(SEPALauf, ADatabaseErrorEndsTheProtocolInGerman)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Execute({"CREATE EXCEPTION E_SEPA_PROBE 'Die Laufliste ist gesperrt.'"});
    const struct {
        const char *ausloeser;
        QString grund;
    } faelle[] = {
        {"EXCEPTION E_SEPA_PROBE", QStringLiteral("Die Laufliste ist gesperrt.")},
        {"NEW.SUMME = 1 / 0", QStringLiteral("Die Datenbank meldet einen Fehler (Fehlercode %1).").arg(isc_arith_except)},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.ausloeser);
        Execute({QStringLiteral("CREATE OR ALTER TRIGGER T_SEPA_PROBE FOR QJ_DTA BEFORE INSERT AS BEGIN %1; END")
                     .arg(QLatin1String(f.ausloeser))});
        TSEPARecord r = Rec();
        EXPECT_THROW(Lauf(r), FbError);
        const QStringList zeilen = protokoll.Zeilen();
        ASSERT_GE(zeilen.size(), 2);
        EXPECT_EQ(zeilen.mid(zeilen.size() - 2),
                  QStringList({"Der SEPA Lauf wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht.", f.grund}))
            << zeilen.join(u'\n').toStdString();
        EXPECT_EQ(Gezeigt, zeilen);
        EXPECT_EQ(r.DtaID, 0);
        EXPECT_EQ(Offen(), QStringLiteral("101"));
    }
}

// The question about an annual debit that did not end is asked before the run claims the runs:
// while it stands, another workstation's run is not refused. After the claim the run reads the
// mark again: ended meanwhile, nothing is missing and the run books without the note; stopped
// at another date after the answer, the run books nothing, as it cannot ask while it holds the
// claim.
TEST_F(SEPALauf, TheQuestionAboutAnUnfinishedAnnualDebitHoldsNoClaim)
{
    // Answers Yes and, while the question stands, lets the other workstation act.
    class TFrage : public HeadlessInteraction {
    public:
        std::function<void()> Waehrenddessen;
        Button ask(const Message &M) override
        {
            if (M.kind == Kind::Confirmation && Waehrenddessen)
                Waehrenddessen();
            return Button::Yes;
        }
    };
    auto eigene = std::make_unique<TFrage>();
    TFrage &frage = *eigene;
    std::unique_ptr<UserInteraction> vorher = UserInteraction::exchange(std::move(eigene));
    FbConnection andere(TestDatabase::embeddedParams(path));
    andere.attach();
    const QString notiz = QStringLiteral("Die letzte Jahressollstellung bis %1 wurde nicht beendet. Die Beiträge, die sie "
                                         "noch nicht gestellt hat, fehlen in diesem Lauf.");
    const struct {
        const char *name, *danach;
        bool gebucht;
        QString zeile;  // the note in the protocol, empty: none
    } faelle[] = {
        {"still unfinished", "31.12.2023", true, notiz.arg(QStringLiteral("31.12.2023"))},
        {"stopped at another date", "31.01.2024", false, QStringLiteral("FEHLER: ") + notiz.arg(QStringLiteral("31.01.2024"))},
        {"ended meanwhile", "", true, QString()},
    };
    int posten = 101;
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        Posten(posten++, 911, 1, "2024-03-01", "B", "100");
        SetParameter("BV_JAHRESSOLL_OFFEN", "31.12.2023");
        QString andererLauf = QStringLiteral("nicht gefragt");
        frage.Waehrenddessen = [&] {
            FbTransaction lauf(andere, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
            andererLauf = LaufAbgelehnt(lauf, TLaufArt::Mahnlauf);
            FbQuery query(lauf);
            query.setSql(QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE NAME='BV_JAHRESSOLL_OFFEN'"));
            query.param(QStringLiteral("WERT")).setText(QString::fromLatin1(f.danach));
            query.execute();
            lauf.commit();
        };
        TSEPARecord r = Rec();
        EXPECT_EQ(Lauf(r), f.gebucht) << protokoll.Zeilen().join(u'\n').toStdString();
        EXPECT_EQ(andererLauf, QString()) << "the other workstation's run was refused while the question stood";
        EXPECT_EQ(r.DtaID != 0, f.gebucht);
        EXPECT_EQ(ProtokollHat(QStringLiteral("Jahressollstellung")), !f.zeile.isEmpty())
            << protokoll.Zeilen().join(u'\n').toStdString();
        if (!f.zeile.isEmpty()) {
            EXPECT_TRUE(protokoll.Zeilen().contains(f.zeile)) << protokoll.Zeilen().join(u'\n').toStdString();
        }
    }
    andere.detach();
    UserInteraction::exchange(std::move(vorher));
}

// A run that ended before its commit left its file under its hidden temporary name, with the
// payers' bank data; one that ended between its commit and the move, its only file. The next
// run of the folder removes the first and moves the second into place, telling the user; the
// files of another database writing to the folder (its mark differs) stay whatever their run,
// and so does every file whose name the program does not make.
TEST_F(SEPALauf, TheNextRunSortsOnlyThisDatabasesTemporaryFiles)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Execute({"INSERT INTO QJ_DTA (ID, DATUM, STATUS, DTAART) VALUES (4712, '2024-02-01', 'A', 'L')"});
    const QString eigene = TLaufDatei::Kennung(tr());
    CommitIfActive(tr());
    const QString fremde = QStringLiteral("0123456789ab");
    const struct {
        QString name;
        const char *danach;  // its name after the run, empty: removed
    } faelle[] = {
        {".SEPA_L_2024_02_Februar_4712.xml." + eigene + "-4712.Xy98Zz.tmp", "SEPA_L_2024_02_Februar_4712.xml"},
        {".SEPA_L_2024_03_März_4711.xml." + eigene + "-4711.Ab12Cd.tmp", ""},
        {".SEPA_U_7_2024_01_Erstattung_15.xml." + eigene + "-15.q1W2e3.tmp", ""},
        {".SEPA_L_2024_01_Jan_4712.xml." + fremde + "-4712.Ab12Cd.tmp", nullptr},
        {".SEPA_L_2024_03_März_4711.xml." + fremde + "-4711.Ab12Cd.tmp", nullptr},
        {".SEPA_L_2024_03_März_4711.xml.Ab12Cd.tmp", nullptr},  // made by an earlier program
        {".SEPA_Notizen.txt", nullptr},                         // the user's own
        {"SEPA_L_2024_03_März_4711.xml." + eigene + "-4711.Ab12Cd.tmp", nullptr},
        {"mein.xml", nullptr},
    };
    QStringList erwartet;
    for (const auto &f : faelle) {
        QFile datei(ordner.filePath(f.name));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly)) << f.name.toStdString();
        datei.write("DE02120300000000202051");
        if (!f.danach)
            erwartet << f.name;
        else if (*f.danach)
            erwartet << QString::fromUtf8(f.danach);
    }
    TSEPARecord r = Rec();
    r.Testlauf = true;
    EXPECT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    QStringList dateien = Dateien();
    erwartet.sort();
    dateien.sort();
    EXPECT_EQ(dateien, erwartet);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, Nachgeholt(4712, QStringLiteral("SEPA_L_2024_02_Februar_4712.xml")));
}

// A run ended between its commit and the move of its file (the program killed there) is booked
// while its file lies under its hidden temporary name, its place holder under its name. The next
// run moves the file into place, whole, and tells the user so.
TEST_F(SEPALauf, TheNextRunMovesTheFileOfARunKilledAtItsMove)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 921, 3, "2024-03-01", "B", "50");
    AndererProzess(QStringLiteral("ende"), path);
    EXPECT_EQ(Offen(), QString()) << "the run is booked";
    const int lauf = Value(QStringLiteral("SELECT MAX(ID) FROM QJ_DTA")).toInt();
    const QString name = QStringLiteral("SEPA_L_2024_03_März_%1.xml").arg(lauf);
    ASSERT_EQ(Dateien().size(), 2);
    EXPECT_TRUE(Dateien()[0].startsWith(u'.' + name + u'.')) << Dateien()[0].toStdString();
    EXPECT_EQ(Dateien()[1], name) << "its place holder";

    TSEPARecord r = Rec();
    r.Testlauf = true;
    EXPECT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_EQ(Dateien(), QStringList{name});
    EXPECT_EQ(Lastschriften(Datei(ordner.filePath(name))), QStringList({"FRST:M-911:100.00", "FRST:M-921:50.00"}));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, Nachgeholt(lauf, name));
}

// What the earlier program left of a booked run's file when it ended between two steps: the
// file under both names (it gave the file its name by a hard link, then removed the temporary
// name), or the file under its temporary name and an empty file under its name (its place
// holder, made before the move). The next run keeps the file once under its name; an empty file
// under that name, which may as well be another's, is left alone, named with what the user may
// do, and the file gets a name of its own beside it.
TEST_F(SEPALauf, TheNextRunFindsWhatTheEarlierProgramLeftOfABookedRunsFile)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Execute({"INSERT INTO QJ_DTA (ID, DATUM, STATUS, DTAART) VALUES (4712, '2024-02-01', 'A', 'L')"});
    const QString name = QStringLiteral("SEPA_L_2024_02_Februar_4712.xml");
    const QString eigener = QStringLiteral("SEPA_L_2024_02_Februar_4712 (2).xml");
    const QString temp = ordner.filePath(u'.' + name + u'.' + TLaufDatei::Kennung(tr()) + QStringLiteral("-4712.Xy98Zz.tmp"));
    CommitIfActive(tr());
    const struct {
        const char *fall;
        bool link;  // else an empty place holder
        QString datei;
        QString meldung;
    } faelle[] = {
        {"under both names", true, name, Nachgeholt(4712, name)},
        {"an empty place holder under its name", false, eigener,
         QStringLiteral("Die Datei des gebuchten Laufs 4712 lag noch unter einem vorläufigen Namen; da es die Datei ") +
             ordner.filePath(name) + QStringLiteral(" schon gibt, liegt sie jetzt unter ") + ordner.filePath(eigener) +
             QStringLiteral(".\rDie leere Datei ") + ordner.filePath(name) +
             QStringLiteral(" kann ein abgebrochener Lauf oder eine abgebrochene Ausgabe angelegt haben; da sie auch "
                            "eine andere sein kann, bleibt sie liegen. Löschen Sie sie, wenn Sie sie nicht brauchen.")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        for (const QString &datei : Dateien())
            QFile::remove(ordner.filePath(datei));
        ui->messages.clear();
        {
            QFile datei(temp);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write("<Document/>");
        }
        const QByteArray ziel = QFile::encodeName(ordner.filePath(name));
        if (f.link) {
            ASSERT_EQ(::link(QFile::encodeName(temp).constData(), ziel.constData()), 0);
        } else {
            ASSERT_TRUE(QFile(ordner.filePath(name)).open(QIODevice::WriteOnly));
        }
        TSEPARecord r = Rec();
        r.Testlauf = true;
        EXPECT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
        QStringList erwartet{name};
        if (f.datei != name)
            erwartet.append(f.datei);
        erwartet.sort();
        EXPECT_EQ(Dateien(), erwartet);
        EXPECT_EQ(QFileInfo(ordner.filePath(name)).size(), f.link ? 11 : 0);
        QFile datei(ordner.filePath(f.datei));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        EXPECT_EQ(datei.readAll(), QByteArray("<Document/>"));
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages[0].text, f.meldung);
    }
}

// A run into a share that knows neither renames which refuse to replace nor (as set) hard links,
// and, as set, refuses removals or new names or loses the file from its temporary name, ended at
// each step of giving its file its name (killed there), or not; also beside an empty file
// under the file's name (a user's, or another run's place holder cut short). Its file is in
// exactly one place, under its name or a name of its own, whole, exactly when the run is
// booked: the next run finishes a booked run's file (never a second name for it, never an empty
// file under it) and removes every trace of a run that is not booked. Where the share knows hard
// links the place holder gets the name with its content, so no empty file is left. A file the
// run did not write by its content, an empty one too, is never replaced or removed: an empty file
// under the file's name stays, and the next run names it to the user.
TEST_F(SEPALauf, ARunIntoAShareIsBookedExactlyWhenItsOneFileIsInPlace)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 921, 3, "2024-03-01", "B", "50");
    const struct {
        const char *fall;
        TFreigabe freigabe;
        const char *vorher;  // what a file under the file's name holds before the run; nullptr: none
        const char *datei;   // where the booked run's file is after the next run ("": not booked)
        QStringList leere;   // the empty files after the next run
        bool entfernt = false;  // the file under the file's name is removed before the next run
    } faelle[] = {
        {"killed once the file's name is taken", {true, true, "Name"}, nullptr, "", {}},
        {"hard links refused, killed once the file's name is taken", {true, true, "Name", false}, nullptr, "", {"%1.xml"}},
        {"killed at the rename after the commit", {true, true, "Umbenennen"}, nullptr, "%1.xml", {}},
        {"removals refused", {false, true, ""}, nullptr, "%1.xml", {}},
        {"no name can be taken", {true, false, ""}, nullptr, "", {}},
        {"hard links refused", {true, true, "", false}, nullptr, "%1.xml", {}},
        {"its temporary file lost before the rename", {true, true, "", true, true}, nullptr, "%1.xml", {}},
        {"beside an empty file, killed once its name is taken", {true, true, "Name"}, "", "", {"%1.xml"}},
        {"beside an empty file, killed at the rename", {true, true, "Umbenennen"}, "", "%1 (2).xml", {"%1.xml"}},
        {"beside the user's file, hard links refused, killed once a name of its own is taken",
         {true, true, "Name", false}, "<Document/>", "", {"%1 (2).xml"}},
        {"beside an empty file the user removes then, hard links refused, killed once a name of its own is taken",
         {true, true, "Name", false}, "", "", {"%1 (2).xml"}, true},
    };
    const QString anfang = Kopie(QStringLiteral("anfang.fdb"));
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        // Each case begins with both items open and an empty folder.
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.detach();
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(anfang, path));
        connection.attach();
        for (const QString &datei : Dateien())
            QFile::remove(ordner.filePath(datei));
        const int vorher = Value(QStringLiteral("SELECT GEN_ID(QJ_DTA, 0) FROM RDB$DATABASE")).toInt();
        const auto name = [lauf = vorher + 1](const QString &Muster) {
            return QStringLiteral("SEPA_L_2024_03_März_") + Muster.arg(lauf);
        };
        if (f.vorher) {
            QFile datei(ordner.filePath(name(QStringLiteral("%1.xml"))));
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(f.vorher);
        }
        const QStringList dort = AndererProzess(QStringLiteral("lauf"), path, &f.freigabe);
        if (f.entfernt) {
            ASSERT_TRUE(QFile::remove(ordner.filePath(name(QStringLiteral("%1.xml")))));
        }
        const bool gebucht = *f.datei;
        if (!gebucht && !*f.freigabe.Ende) {
            EXPECT_TRUE(dort.contains(QStringLiteral("FEHLER Die Datei ") + ordner.filePath(name(QStringLiteral("%1.xml"))) +
                                      QStringLiteral(" kann nicht angelegt werden.")))
                << dort.join(u'\n').toStdString();
        }
        ui->messages.clear();
        TSEPARecord r = Rec();
        r.Testlauf = true;
        EXPECT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
        EXPECT_EQ(Offen(), gebucht ? QString() : QStringLiteral("101; 102"));
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), gebucht ? 1 : 0);
        QStringList erwartet;
        for (const QString &leer : f.leere)
            erwartet.append(name(leer));
        if (gebucht)
            erwartet.append(name(QString::fromUtf8(f.datei)));
        if (f.vorher && *f.vorher && !f.entfernt)
            erwartet.append(name(QStringLiteral("%1.xml")));
        erwartet.sort();
        EXPECT_EQ(Dateien(), erwartet);
        for (const QString &leer : f.leere)
            EXPECT_EQ(QFileInfo(ordner.filePath(name(leer))).size(), 0) << name(leer).toStdString();
        if (gebucht && QFileInfo::exists(ordner.filePath(name(QString::fromUtf8(f.datei))))) {
            EXPECT_EQ(Lastschriften(Datei(ordner.filePath(name(QString::fromUtf8(f.datei))))),
                      QStringList({"FRST:M-911:100.00", "FRST:M-921:50.00"}));
        }
        for (const QString &leer : f.leere) {
            const QString meldung = QStringLiteral("Die leere Datei ") + ordner.filePath(name(leer));
            EXPECT_TRUE(!ui->messages.isEmpty() && ui->messages.last().text.contains(meldung))
                << "no message names " << meldung.toStdString();
        }
    }
}

// A booked run whose file is lost from its temporary name before the rename (removed there on
// a share) and cannot be written again (the share takes no new file from then on): the run stays
// booked, and its message says so and what the user may do. Every next run says it again while
// the run has payments; once its payers are taken out of it (as "Rückbuchung" does), no more.
TEST_F(SEPALauf, ABookedRunWhoseFileIsLostIsSaidUntilItHasNoPayments)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    const auto verloren = std::make_shared<bool>(false);
    FileNames().Rename = [verloren](const char *Von, const char *) {
        SystemFileNameCalls().Unlink(Von);
        *verloren = true;
        return (errno = ENOENT, -1);
    };
    FileNames().CreateExclusive = [verloren](const char *Pfad) {
        return *verloren ? (errno = EACCES, -1) : SystemFileNameCalls().CreateExclusive(Pfad);
    };
    TSEPARecord r = Rec();
    QString fehler;
    try {
        Lauf(r);
        ADD_FAILURE() << "the lost file was not said";
    } catch (const EFileError &e) {
        fehler = e.message();
    }
    FileNames() = SystemFileNameCalls();
    const int lauf = Value(QStringLiteral("SELECT MAX(ID) FROM QJ_DTA")).toInt();
    EXPECT_EQ(Offen(), QString()) << "the run is booked";
    EXPECT_EQ(Dateien(), QStringList());
    const QString datei = ordner.filePath(QStringLiteral("SEPA_L_2024_03_März_%1.xml").arg(lauf));
    const QString rat = QStringLiteral("Der Lauf %1 ist gebucht: seine Posten stehen darin als bezahlt, aber keine Datei "
                                       "gibt sie weiter. Nehmen Sie die Zahler des Laufs unter „Rückbuchung“ aus dem "
                                       "Lauf, dann sind ihre Posten wieder offen, und machen Sie den Lauf neu.")
                            .arg(lauf);
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Datei ") + datei + QStringLiteral(" des gebuchten Laufs fehlt: ")))
        << fehler.toStdString();
    EXPECT_TRUE(fehler.endsWith(QStringLiteral(" kann nicht neu geschrieben werden. ") + rat)) << fehler.toStdString();

    const auto naechster = [&] {
        ui->messages.clear();
        TSEPARecord t = Rec();
        t.Testlauf = true;
        EXPECT_TRUE(Lauf(t)) << protokoll.Zeilen().join(u'\n').toStdString();
        QStringList texte;
        for (const auto &m : ui->messages)
            texte << m.text;
        return texte;
    };
    const QString wieder = QStringLiteral("Die Datei ") + datei + QStringLiteral(" des gebuchten Laufs ") +
                           QString::number(lauf) + QStringLiteral(" fehlt und kann nicht neu geschrieben werden. ") + rat;
    EXPECT_EQ(naechster(), QStringList{wieder});
    EXPECT_EQ(naechster(), QStringList{wieder}) << "said again by every next run";
    Execute({QStringLiteral("DELETE FROM QJ_DTAY WHERE DTA_ID=%1").arg(lauf)});
    EXPECT_EQ(naechster(), QStringList());
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_PAR WHERE NAME STARTING WITH 'LAUFDATEI '")), 0);
}

// Two databases (two clients of one installation) write their runs into one folder. A run of
// the other database ended between its commit and the move of its file: a run here leaves that
// file alone and says nothing of it; the other database's next run moves it into place.
TEST_F(SEPALauf, TwoDatabasesInOneFolderLeaveEachOthersFilesAlone)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    const QString andere = Kopie(QStringLiteral("andere.fdb"));
    AndererProzess(QStringLiteral("ende"), andere);
    const QStringList fremd = Dateien();
    ASSERT_EQ(fremd.size(), 2);
    EXPECT_EQ(Offen(), QStringLiteral("101")) << "the other database booked in this one";

    TSEPARecord r = Rec();
    const QString hier = LaufNebenFremder(r, fremd);

    // The other database's run has the same id: it was copied from this one.
    const QString dort = QStringLiteral("SEPA_L_2024_03_März_%1.xml").arg(r.DtaID);
    EXPECT_EQ(AndererProzess(QStringLiteral("testlauf"), andere),
              QStringList({QStringLiteral("MELDUNG ") + Nachgeholt(r.DtaID, dort), QStringLiteral("ERGEBNIS 1")}));
    EXPECT_EQ(Dateien(), QStringList({hier, dort}));
    EXPECT_EQ(Lastschriften(Datei(ordner.filePath(dort))), QStringList({"FRST:M-911:100.00"}));
}

// Two databases (two clients of one installation, their generators at the same value) book their
// March run into one folder, under the same name. The second run never replaces the first's
// file: its own gets a name of its own, which its protocol says.
TEST_F(SEPALauf, ARunNeverReplacesAFileItDidNotWrite)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    const QString andere = Kopie(QStringLiteral("andere.fdb"));
    Posten(102, 921, 3, "2024-03-01", "B", "50");
    EXPECT_EQ(AndererProzess(QStringLiteral("lauf"), andere), QStringList{QStringLiteral("ERGEBNIS 1")});
    const QStringList dort = Dateien();

    TSEPARecord r = Rec();
    ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    const QString name = QStringLiteral("SEPA_L_2024_03_März_%1.xml").arg(r.DtaID);
    const QString eigener = QStringLiteral("SEPA_L_2024_03_März_%1 (2).xml").arg(r.DtaID);
    ASSERT_EQ(dort, QStringList{name}) << "both databases' runs have the same id";
    EXPECT_EQ(Dateien(), QStringList({eigener, name}));
    EXPECT_EQ(Lastschriften(Datei(ordner.filePath(name))), QStringList({"FRST:M-911:100.00"}));
    EXPECT_EQ(Lastschriften(Datei(ordner.filePath(eigener))), QStringList({"FRST:M-911:100.00", "FRST:M-921:50.00"}));
    EXPECT_EQ(r.Dateiname, ordner.filePath(eigener));
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("Die Datei ") + ordner.filePath(name) +
                                            QStringLiteral(" gibt es schon; die Datei dieses Laufs heißt ") +
                                            ordner.filePath(eigener) + u'.'))
        << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_TRUE(protokoll.Zeilen().contains(QStringLiteral("Dateiname ") + ordner.filePath(eigener)));
}

// Two databases at the same path (two computers, each with its database in the same place)
// write their runs into one shared folder. A run of the other database ended between its commit
// and the move of its file: a run here leaves that file alone, although the engine names both
// databases alike; the other database's next run moves it into place.
TEST_F(SEPALauf, TwoDatabasesAtTheSamePathLeaveEachOthersFilesAlone)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    FbConnection &connection = Datenbank().dbMandant.Connection();
    DatenbankKennung(connection);
    // Where each database waits while the other one is at the path.
    const QString hier = path + QStringLiteral(".hier");
    const QString dort = Kopie(QStringLiteral("orgadesk.fdb.dort"));
    // This database was made on its own: it gets an id of its own.
    Execute({"DELETE FROM QJ_PAR WHERE NAME='DATENBANKKENNUNG'"});
    const auto anDenPfad = [&](const QString &Weg, const QString &Kommt) {
        connection.detach();
        ASSERT_TRUE(QFile::rename(path, Weg));
        ASSERT_TRUE(QFile::rename(Kommt, path));
        connection.attach();
    };

    anDenPfad(hier, dort);
    AndererProzess(QStringLiteral("ende"), path);
    anDenPfad(dort, hier);
    const QStringList fremd = Dateien();
    ASSERT_EQ(fremd.size(), 2);
    EXPECT_TRUE(fremd[0].startsWith(u'.')) << fremd[0].toStdString();

    TSEPARecord r = Rec();
    const QString eigene = LaufNebenFremder(r, fremd);

    anDenPfad(hier, dort);
    const QString andere = QStringLiteral("SEPA_L_2024_03_März_%1.xml").arg(r.DtaID);
    EXPECT_EQ(AndererProzess(QStringLiteral("testlauf"), path),
              QStringList({QStringLiteral("MELDUNG ") + Nachgeholt(r.DtaID, andere), QStringLiteral("ERGEBNIS 1")}));
    anDenPfad(dort, hier);
    EXPECT_EQ(Dateien(), QStringList({eigene, andere}));
    EXPECT_EQ(Lastschriften(Datei(ordner.filePath(andere))), QStringList({"FRST:M-911:100.00"}));
}

// While the annual debit is on at another workstation (its claim held, its mark of a run begun
// standing), a payment run asks nothing about an unfinished annual debit: it is refused at once,
// naming the annual debit that is on, and books nothing.
TEST_F(SEPALauf, WhileTheAnnualDebitIsOnTheRunIsRefusedWithoutAQuestion)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    SetParameter("BV_JAHRESSOLL_OFFEN", "31.12.2024");
    FbConnection andere(TestDatabase::embeddedParams(path));
    andere.attach();
    {
        FbTransaction jahressoll(andere, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
        ASSERT_EQ(LaufAbgelehnt(jahressoll, TLaufArt::Jahressoll), QString());
        TSEPARecord r = Rec();
        try {
            dmSEPALauf().Lauf(r);
            ADD_FAILURE() << "the run was not refused";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), LaufLaeuftMeldung(TLaufArt::Jahressoll));
        }
        for (const auto &meldung : ui->messages)
            ADD_FAILURE() << "asked: " << meldung.text.toStdString();
        EXPECT_EQ(r.DtaID, 0);
        EXPECT_EQ(Offen(), QStringLiteral("101"));
        RollbackIfActive(jahressoll);
    }
    andere.detach();
}

// The file name: "SEPA_" + L or U + the facility + year and month of Bis + the run name made
// safe + the run id; a run name cannot lead out of the run folder.
TEST_F(SEPALauf, FileNames)
{
    struct Fall {
        bool lastschrift;
        int kita;
        const char *bez, *name;
    };
    const Fall faelle[] = {
        {true, 0, "März", "SEPA_L_2024_03_März_77.xml"},
        {true, 3, "März", "SEPA_L_3_2024_03_März_77.xml"},
        {false, 0, "Erstattung Mai", "SEPA_U_2024_03_Erstattung_Mai_77.xml"},
    };
    for (const Fall &f : faelle) {
        TSEPARecord r = Rec();
        r.Lastschrift = f.lastschrift;
        r.NurFuerKita = f.kita;
        r.Bez = QString::fromUtf8(f.bez);
        r.DtaID = 77;
        EXPECT_EQ(TdmSEPALauf::Dateiname(r), ordner.filePath(QString::fromUtf8(f.name))) << f.bez;
    }
    for (const char *bez : {"../../etc/passwd", "/tmp/x", "..", "a\\..\\b"}) {
        TSEPARecord r = Rec();
        r.Bez = QString::fromUtf8(bez);
        r.DtaID = 77;
        const QFileInfo datei(TdmSEPALauf::Dateiname(r));
        EXPECT_EQ(datei.absolutePath(), QDir(ordner.path()).absolutePath()) << bez;
        EXPECT_TRUE(datei.fileName().startsWith(QStringLiteral("SEPA_L_2024_03_"))) << bez;
        EXPECT_TRUE(datei.fileName().endsWith(QStringLiteral("_77.xml"))) << bez;
        EXPECT_FALSE(datei.fileName().contains(QStringLiteral(".."))) << bez;
    }
}

namespace {

// The same world on the test Firebird server, where a second workstation attaches.
class SEPALaufArbeitsplaetze : public SEPALauf {
protected:
    void SetUp() override
    {
        SEPALauf::SetUp();
        server = FirebirdServer::instance();
        if (!server)
            SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.detach();
        static int nummer = 0;
        serverPfad = server->databasePath(QStringLiteral("sepalauf%1.fdb").arg(++nummer));
        ASSERT_TRUE(QFile::copy(path, serverPfad));
        connection.setParams(server->params(serverPfad));
        connection.attach();
    }

    FirebirdServer *server = nullptr;
    QString serverPfad;
};

}  // namespace

// While a payment run is on at a second workstation, a run here is refused at once with the
// German message and leaves nothing behind; once the other has ended, it runs.
TEST_F(SEPALaufArbeitsplaetze, ASecondWorkstationCannotRunAtTheSameTime)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    FbConnection zweiter(server->params(serverPfad));
    zweiter.attach();
    {
        TSchreibAktion andererLauf(zweiter, FbLockWait::NoWait);
        LaufBeanspruchen(andererLauf.Transaktion());

        TSEPARecord r = Rec();
        try {
            dmSEPALauf().Lauf(r);
            ADD_FAILURE() << "the run was not refused";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), LaufBelegtMeldung());
        }
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        EXPECT_EQ(r.DtaID, 0);
        EXPECT_EQ(Offen(), QStringLiteral("101"));
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
        EXPECT_EQ(Dateien(), QStringList());
    }
    TSEPARecord r = Rec();
    ASSERT_TRUE(Lauf(r)) << protokoll.Zeilen().join(u'\n').toStdString();
    EXPECT_NE(r.DtaID, 0);
    EXPECT_EQ(Offen(), QString());
    zweiter.detach();
}

// The other process of the tests above: connects to the database file named in its environment
// and runs the run of its mode into the folder named there, writing the messages shown and its
// result as lines that begin with "PROZESS ". Only ever run by those tests.
TEST(SEPALaufAndererProzess, DISABLED_Lauf)
{
    const QString modus = qEnvironmentVariable(ProzessModus);
    if (modus.isEmpty())
        GTEST_SKIP() << "runs only as the other process of the SEPA run tests";
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(qEnvironmentVariable(ProzessDatenbank)));
    connection.attach();
    ScopedHeadless ui;
    TdmOT::ZeigeListe = [](const QStringList &, const QString &) {};
    if (modus == QLatin1String("ende"))
        FileNames().Rename = [](const char *, const char *) -> int {
            std::raise(SIGKILL);
            return -1;
        };
    if (qEnvironmentVariableIsSet(ProzessFreigabe))
        TFreigabe::Aus(qEnvironmentVariable(ProzessFreigabe)).Einsetzen();
    TSEPARecord r = MaerzLauf(qEnvironmentVariable(ProzessOrdner));
    r.Testlauf = modus == QLatin1String("testlauf");
    bool ok = false;
    try {
        ok = dmSEPALauf().Lauf(r);
    } catch (const std::exception &e) {
        std::printf("PROZESS FEHLER %s\n", FehlerText(e).toUtf8().constData());
    }
    FileNames() = SystemFileNameCalls();
    for (const auto &meldung : ui->messages)
        std::printf("PROZESS MELDUNG %s\n", meldung.text.toUtf8().constData());
    std::printf("PROZESS ERGEBNIS %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    TdmOT::ZeigeListe = nullptr;
    SingleInstances::releaseAll();
}

// A run's header that names an address which is gone (another workstation deleted it since it
// was chosen) fails with the German reason alone: the submitter's, or the user's who makes the
// run. The engine's text goes to the log.
TEST_F(SEPALauf, AHeaderNamingAGoneAddressSaysWhichInGerman)
{
    LogHome home;
    const struct {
        int Einreicher, Ersteller;
        const char *Grund;
    } faelle[] = {
        {4711, 0, "die Adresse des Einreichers"},
        {900, 4711, "Ihre Adresse als Benutzer"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Grund);
        QString grund;
        try {
            TSchreibAktion aktion(Datenbank().dbMandant.Connection());
            TLaufKopf kopf;
            kopf.ID = 77;
            kopf.EinreicherID = fall.Einreicher;
            LaufKopfEinfuegen(aktion.Transaktion(), kopf);
            LaufKopfAbschliessen(aktion.Transaktion(), kopf.ID, Tag(2024, 3, 15), fall.Ersteller, Currency());
            aktion.Commit();
        } catch (const FbError &e) {
            grund = e.message();
        }
        EXPECT_EQ(grund, QStringLiteral("Der Lauf wurde nicht gespeichert: %1 wurde an einem anderen Arbeitsplatz "
                                        "gelöscht (oder wird dort gerade gelöscht).")
                             .arg(QString::fromUtf8(fall.Grund)));
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    }
    const QString log = home.logLines(DatenbankfehlerLog).join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("FOREIGN KEY"))) << log.toStdString();
}

// The address of the user who runs it is deleted at a second workstation, not committed yet or
// committed before the run: the run fails with the German reason (the engine tells the two
// apart in neither), and nothing of the run stays.
TEST_F(SEPALaufArbeitsplaetze, ARunOfAUserWhoseAddressIsDeletedSaysWhy)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (950, 'B', 'Benutzerin')"});
    const int vorher = Datenbank().BearbeiterID();
    Datenbank().SetBearbeiterID(950);
    FbConnection zweiter(server->params(serverPfad));
    zweiter.attach();
    for (const bool festgeschrieben : {false, true}) {
        SCOPED_TRACE(festgeschrieben ? "committed" : "not committed");
        TSchreibAktion loeschen(zweiter);
        FbQuery query(loeschen.Transaktion());
        query.setSql(QStringLiteral("DELETE FROM QJ_ADR WHERE ID=950"));
        query.execute();
        if (festgeschrieben)
            loeschen.Commit();
        TSEPARecord r = Rec();
        QString grund;
        try {
            Lauf(r);
            ADD_FAILURE() << "the run went through";
        } catch (const FbError &e) {
            grund = e.userMessage();
        }
        EXPECT_EQ(grund, QStringLiteral("Der Lauf wurde nicht gespeichert: Ihre Adresse als Benutzer wurde an einem "
                                        "anderen Arbeitsplatz gelöscht (oder wird dort gerade gelöscht)."));
        EXPECT_EQ(r.DtaID, 0);
        EXPECT_EQ(Offen(), QStringLiteral("101"));
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
        EXPECT_EQ(Dateien(), QStringList());
    }
    zweiter.detach();
    Datenbank().SetBearbeiterID(vorher);
}
