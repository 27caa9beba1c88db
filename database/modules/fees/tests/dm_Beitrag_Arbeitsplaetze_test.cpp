// The annual debit run with a second workstation on the same database of a real Firebird
// server: a second run started while one is on, and a payment booked while the run is on.
// The second workstation is this test program again, started as a process of its own that
// runs only BeitragZweiterArbeitsplatz.DISABLED_Arbeitsplatz.

#include "Clocks.h"
#include "FbError.h"
#include "FirebirdServer.h"
#include "GermanFormat.h"
#include "InstalledDatabaseTest.h"
#include "MissingComponent.h"
#include "SchreibAktion.h"
#include "dm_Beitrag.h"
#include "dm_Bezahlung.h"
#include "dm_OT.h"
#include "Patience.h"

#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <functional>

namespace {

const char *const ArbeitsplatzModus = "ORGA_BEITRAG_ARBEITSPLATZ";
const char *const ArbeitsplatzDatenbank = "ORGA_BEITRAG_DATENBANK";
const char *const ArbeitsplatzPasswort = "ORGA_BEITRAG_PASSWORT";
constexpr int ArbeitsplatzKinder = 8;

// Records as HeadlessInteraction does and calls Schritt after every step of a progress run.
class ArbeitsplatzSchritte : public HeadlessInteraction {
public:
    void stepProgress(const QString &text) override
    {
        HeadlessInteraction::stepProgress(text);
        if (Schritt)
            Schritt(++schritte);
    }
    std::function<void(int)> Schritt;

private:
    int schritte = 0;
};

// Facility 1 with the fee table of 310.00 a month; children 50.. of households 40.. (the
// child's id - 10), whose first guardian (address 30.., the child's id - 20) pays, each with a
// contract from 01.01.2024. The database then lies on the test server.
class BeitragArbeitsplaetze : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        server = FirebirdServer::instance();
        if (!server)
            SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
        SetParameter("MITBEITRAEGEBERECHNEN", "J");
        Execute({"INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (1, 'Kita', 500)",
                 "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, ORT_ID, BETREUUNG) VALUES (10, 'GT', 'Ganztags', 500, 'K')",
                 "INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BV_MODUS, PROGVERSION) VALUES (20, 500, '2020-01-01', 2, 2536)",
                 "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
                 "VALUES (30, 20, 10, 0, 1000000, 310, 1, 'N')"});
        for (int kind = 50; kind < 50 + ArbeitsplatzKinder; ++kind) {
            Execute({QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (%1, '1', 'Eltern %1')").arg(kind - 20),
                     QStringLiteral("INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (%1, 'Familie %1', %2)")
                         .arg(kind - 10)
                         .arg(kind - 20),
                     QStringLiteral("INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, KITA_ID, GEB) VALUES (%1, 'Kind %1', %2, 1, "
                                    "'2020-06-01')")
                         .arg(kind)
                         .arg(kind - 10),
                     QStringLiteral("INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, "
                                    "BEITRAGSFREI) VALUES (%1, %2, %3, '2024-01-01', 'B', 1, 10, 0)")
                         .arg(kind + 10)
                         .arg(kind)
                         .arg(kind - 10)});
        }
        // The same database, now on the server.
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.detach();
        static int nummer = 0;
        serverPfad = server->databasePath(QStringLiteral("beitrag%1.fdb").arg(++nummer));
        ASSERT_TRUE(QFile::copy(path, serverPfad));
        connection.setParams(server->params(serverPfad));
        connection.attach();

        auto schritte = std::make_unique<ArbeitsplatzSchritte>();
        interaktion = schritte.get();
        vorher = UserInteraction::exchange(std::move(schritte));
        TdmOT::ZeigeListe = [](const QStringList &, const QString &) {};
    }
    void TearDown() override
    {
        if (vorher)
            UserInteraction::exchange(std::move(vorher));
        TdmOT::ZeigeListe = nullptr;
        InstalledDatabaseTest::TearDown();
    }

    // Runs the second workstation to its end; its output lines.
    QStringList ZweiterArbeitsplatz(const QString &Modus)
    {
        QProcess prozess;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QLatin1String(ArbeitsplatzModus), Modus);
        umgebung.insert(QLatin1String(ArbeitsplatzDatenbank), server->connectString(serverPfad));
        umgebung.insert(QLatin1String(ArbeitsplatzPasswort), server->password());
        prozess.setProcessEnvironment(umgebung);
        prozess.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                      {QStringLiteral("--gtest_filter=BeitragZweiterArbeitsplatz.DISABLED_Arbeitsplatz"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(prozess.waitForFinished(PatienceMs));
        const QString ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
        EXPECT_EQ(prozess.exitCode(), 0) << ausgabe.toStdString() << prozess.readAllStandardError().toStdString();
        QStringList zeilen;
        for (const QString &zeile : ausgabe.split(u'\n')) {
            if (zeile.startsWith(QStringLiteral("ARBEITSPLATZ ")))
                zeilen.append(zeile.mid(13).trimmed());
        }
        return zeilen;
    }
    bool Lauf() { return dmBeitrag().ErstelleJahressoll(false, TDateTime::encodeDate(2024, 12, 31)); }
    // Month rows that exist twice for one child and month.
    int DoppelteMonate()
    {
        return Value("SELECT COUNT(*) FROM (SELECT KIND_ID, DATUM FROM QJ_BEILIS GROUP BY KIND_ID, DATUM "
                     "HAVING COUNT(*) > 1)")
            .toInt();
    }

    FirebirdServer *server = nullptr;
    QString serverPfad;
    ArbeitsplatzSchritte *interaktion = nullptr;
    std::unique_ptr<UserInteraction> vorher;
};

// The run holds the first fee date for its length: a run started at the second workstation
// while the first is on (two children done) does not start at all; once the first has ended,
// the second may run.
TEST_F(BeitragArbeitsplaetze, ASecondRunStartedMeanwhileDoesNotStart)
{
    QStringList zweiter;
    interaktion->Schritt = [&](int Schritt) {
        if (Schritt == 3)
            zweiter = ZweiterArbeitsplatz(QStringLiteral("lauf"));
    };
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(zweiter, QStringList({"MELDUNG Die Jahressollstellung läuft gerade an einem anderen Arbeitsplatz.",
                                    "ERGEBNIS 0", "MONATE 24"}))
        << "the second workstation saw the two children done before it";
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS").toInt(), 12 * ArbeitsplatzKinder);
    EXPECT_EQ(DoppelteMonate(), 0);

    interaktion->Schritt = nullptr;
    EXPECT_EQ(ZweiterArbeitsplatz(QStringLiteral("lauf")),
              QStringList({"ERGEBNIS 1", QStringLiteral("MONATE %1").arg(12 * ArbeitsplatzKinder)}));
    EXPECT_EQ(DoppelteMonate(), 0);
}

// After a first run, a second run rebuilds every debit list. While it is on, the second
// workstation pays January to June (6 x 310.00) of child 50, rebuilt already, and of child 55,
// not yet rebuilt. Afterwards every paid line and month row agrees with the receipts.
TEST_F(BeitragArbeitsplaetze, APaymentBookedWhileTheRunIsOnStaysConsistent)
{
    ASSERT_TRUE(Lauf());
    QStringList zweiter;
    interaktion->Schritt = [&](int Schritt) {
        if (Schritt == 4)
            zweiter = ZweiterArbeitsplatz(QStringLiteral("zahlung"));
    };
    EXPECT_TRUE(Lauf());
    EXPECT_EQ(zweiter, QStringList({"BETRAG 50 1860,00", "BETRAG 55 1860,00"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS").toInt(), 12 * ArbeitsplatzKinder);
    EXPECT_EQ(DoppelteMonate(), 0);
    for (int kind : {50, 55}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Value(QStringLiteral("SELECT CAST(SUM(IST) AS VARCHAR(20)) FROM QJ_BEILISX WHERE KIND_ID=%1").arg(kind))
                      .toString(),
                  "1860.00");
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS WHERE KIND_ID=%1 AND BEZAHLT=310").arg(kind)).toInt(),
                  6);
    }
    // Each payer line holds what was allocated to it; each month row the sums of its lines;
    // each receipt is allocated whole.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISX X WHERE COALESCE(X.IST, 0) <> "
                    "(SELECT COALESCE(SUM(E.BETRAG), 0) FROM QJ_BEILISEX E WHERE E.BEILISX_ID=X.ID AND E.POSART<>'M')")
                  .toInt(),
              0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS L WHERE COALESCE(L.BEZAHLT, 0) <> "
                    "(SELECT COALESCE(SUM(X.IST), 0) FROM QJ_BEILISX X WHERE X.BEILIS_ID=L.ID) OR COALESCE(L.GESAMT, 0) <> "
                    "(SELECT COALESCE(SUM(X.SOLL), 0) FROM QJ_BEILISX X WHERE X.BEILIS_ID=L.ID)")
                  .toInt(),
              0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISE B WHERE B.BETRAG <> COALESCE(B.REST, 0) + "
                    "(SELECT COALESCE(SUM(E.BETRAG), 0) FROM QJ_BEILISEX E WHERE E.BEILISE_ID=B.ID)")
                  .toInt(),
              0);
}

// While the run holds child 53 (its months rewritten, not yet committed), the second
// workstation pays that child's January to June. The payment waits for the child's row locks;
// since this run waits for the payment here, the wait ends after the lock timeout with the
// lock message and the payment leaves nothing behind, while the run commits the child and
// goes on. (Without the run waiting on it, the payment would meet the child's commit instead
// and fail the same way: it is booked again afterwards.)
TEST_F(BeitragArbeitsplaetze, APaymentOnTheChildTheRunHoldsFailsWholeAndTheRunGoesOn)
{
    ASSERT_TRUE(Lauf());
    const auto vorige = TdmOT::ZusatzpositionenKind.Current();
    QStringList zweiter;
    TdmOT::ZusatzpositionenKind = [&](FbQuery &Query, int KindID) {
        if (KindID == 53)
            zweiter = ZweiterArbeitsplatz(QStringLiteral("zahlung53"));
        vorige(Query, KindID);
    };
    const bool ok = Lauf();
    TdmOT::ZusatzpositionenKind = vorige;
    EXPECT_TRUE(ok);
    ASSERT_EQ(zweiter.size(), 1);
    EXPECT_TRUE(zweiter[0].startsWith("FEHLER 53 " + FbError::recordLockedMessage())) << zweiter[0].toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISE").toInt(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISX WHERE IST <> 0").toInt(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS").toInt(), 12 * ArbeitsplatzKinder);
    EXPECT_EQ(DoppelteMonate(), 0);
}

}  // namespace

// The second workstation: connects to the database named in its environment and runs the
// annual debit ("lauf"), pays two children ("zahlung") or child 53 ("zahlung53"), writing what it saw as lines that
// begin with "ARBEITSPLATZ ". Only ever run by the tests above.
TEST(BeitragZweiterArbeitsplatz, DISABLED_Arbeitsplatz)
{
    const QString modus = qEnvironmentVariable(ArbeitsplatzModus);
    if (modus.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of BeitragArbeitsplaetze";
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
    FbConnectionParams params;
    params.database = qEnvironmentVariable(ArbeitsplatzDatenbank);
    params.password = qEnvironmentVariable(ArbeitsplatzPasswort);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(params);
    connection.attach();
    const auto melde = [](const QString &Zeile) {
        std::printf("ARBEITSPLATZ %s\n", Zeile.toUtf8().constData());
        std::fflush(stdout);
    };
    {
        ScopedHeadless ui;
        TdmOT::ZeigeListe = [&](const QStringList &Liste, const QString &) {
            for (const QString &zeile : Liste)
                melde(QStringLiteral("LISTE ") + zeile);
        };
        if (modus == QLatin1String("lauf")) {
            const bool ok = dmBeitrag().ErstelleJahressoll(false, TDateTime::encodeDate(2024, 12, 31));
            for (const auto &meldung : ui->messages)
                melde(QStringLiteral("MELDUNG ") + meldung.text);
            melde(QStringLiteral("ERGEBNIS ") + (ok ? u'1' : u'0'));
            FbTransaction lesen(connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
            FbQuery monate(lesen);
            monate.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS"));
            monate.execute();
            melde(QStringLiteral("MONATE ") + QString::number(monate.field(0).asInt()));
            monate.close();
            lesen.commit();
        } else if (modus == QLatin1String("zahlung53")) {
            try {
                TSchreibAktion aktion(connection);
                dmBezahlung().BezahleBis(aktion.Transaktion(), 33, QStringLiteral("B53"), QStringLiteral("Bar"), 53, 43,
                                         TDateTime::encodeDate(2024, 3, 15), TDateTime::encodeDate(2024, 6, 30));
                aktion.Commit();
                melde(QStringLiteral("GEBUCHT 53"));
            } catch (const Exception &e) {
                melde(QStringLiteral("FEHLER 53 ") + e.message().simplified());
            }
        } else {
            for (int kind : {50, 55}) {
                TSchreibAktion aktion(connection);
                const Currency betrag = dmBezahlung().BezahleBis(
                    aktion.Transaktion(), kind - 20, QStringLiteral("B%1").arg(kind), QStringLiteral("Bar"), kind,
                    kind - 10, TDateTime::encodeDate(2024, 3, 15), TDateTime::encodeDate(2024, 6, 30));
                aktion.Commit();
                melde(QStringLiteral("BETRAG %1 ").arg(kind) + GermanFormat::formatCurrency(betrag, 2, false));
            }
        }
        TdmOT::ZeigeListe = nullptr;
    }
    SingleInstances::releaseAll();
}
