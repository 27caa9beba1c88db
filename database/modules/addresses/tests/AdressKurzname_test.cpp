// Short names of addresses are unique within their kind for every writer and on every
// workstation; names that differ only in blanks are the same name and are stored normalised.

#include "../../tests/startup/support/ProgramDatabaseTest.h"
#include "Exceptions.h"
#include "FbDataSet.h"
#include "FirebirdServer.h"
#include "SchreibAktion.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "vz7_fib.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

const auto *const adressKurznameApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

const QString kVorhanden = QStringLiteral("Es gibt bereits eine Adresse mit dem Kurznamen \r");

// A new address of kind Art with short name Kurz, read on Connection and not yet written.
struct TNeueAdresse {
    TNeueAdresse(FbConnection &Connection, const QString &Art, const QString &Kurz)
        : Lesen(Connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly), Adresse(Lesen)
    {
        TdmAdr::SetAdrStatements(Adresse, TdmAdr::AdrSpalten());
        ID = TdmAdrService::NeueAdresse(Adresse, Art, Kurz);
    }
    // Saved in Aktion: the refusal, empty when saved.
    QString Speichern(TSchreibAktion &Aktion)
    {
        try {
            TdmAdrService::Speichern(Aktion, Adresse, std::nullopt);
            return {};
        } catch (const Exception &e) {
            return e.message();
        }
    }
    FbTransaction Lesen;
    FbDataSet Adresse;
    int ID = 0;
};

// Payer 500 "Zahler 001".
class AdressKurzname : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (500, 'Z', 'Zahler 001')"));
        CommitIfActive(tr());
    }
    static FbConnection &Hier() { return Datenbank().dbMandant.Connection(); }
    // Hier() moved to a copy of the database named Name on the tests' Firebird server, as a
    // second workstation reaches it; the copy's path.
    QString AufDemServer(FirebirdServer &Server, const QString &Name)
    {
        Hier().detach();
        const QString pfad = Server.databasePath(Name);
        QFile::remove(pfad);
        EXPECT_TRUE(QFile::copy(db.path, pfad));
        Hier().setParams(Server.params(pfad));
        Hier().attach();
        return pfad;
    }
    static int Anzahl(const QString &Art, const QString &Kurz)
    {
        return Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='%1' AND KURZ='%2'").arg(Art, Kurz)).toInt();
    }
};

TEST_F(AdressKurzname, ANameThatDiffersOnlyInBlanksIsTheSameName)
{
    struct {
        const char16_t *Kurz;
        const char *Art;
        const char16_t *Gespeichert;  // nullptr: refused
    } const faelle[] = {
        {u" Zahler 001", "Z", nullptr},
        {u"Zahler 001  ", "Z", nullptr},
        {u"Zahler  001", "Z", nullptr},
        {u"Zahler\u00A0001", "Z", nullptr},
        {u"zahler 001", "Z", nullptr},
        {u"Zahler 001", "S", u"Zahler 001"},
        {u"Zahler 0011", "Z", u"Zahler 0011"},
        {u"  Zahler   002 ", "Z", u"Zahler 002"},
        {u"Zahler\u00A0003", "Z", u"Zahler 003"},
    };
    for (const auto &fall : faelle) {
        const QString kurz = QString::fromUtf16(fall.Kurz);
        SCOPED_TRACE(kurz.toStdString());
        TNeueAdresse neu(Hier(), QLatin1String(fall.Art), kurz);
        TSchreibAktion aktion(Hier());
        const QString meldung = neu.Speichern(aktion);
        aktion.Commit();
        const QVariant gespeichert = Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=%1").arg(neu.ID));
        if (fall.Gespeichert) {
            EXPECT_EQ(meldung, QString());
            EXPECT_EQ(gespeichert.toString(), QString::fromUtf16(fall.Gespeichert));
        } else {
            EXPECT_TRUE(meldung.startsWith(kVorhanden)) << meldung.toStdString();
            EXPECT_FALSE(gespeichert.isValid());
        }
    }
}

// Two workstations press "OK" at the same moment: the other's save has checked and written
// "Zahler 004" and not yet committed when this one saves the same name. This one is refused
// (here at once, without waiting for the other), and the name is stored once.
TEST_F(AdressKurzname, TwoWorkstationsSavingOneNameAtOnceStoreItOnce)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        GTEST_SKIP() << FirebirdServer::unavailableReason().toStdString();
    const QString pfad = AufDemServer(*server, QStringLiteral("kurzname.fdb"));
    FbConnection dort(server->params(pfad));
    dort.attach();

    TNeueAdresse andere(dort, QStringLiteral("Z"), QStringLiteral("Zahler 004"));
    TSchreibAktion andereAktion(dort);
    ASSERT_EQ(andere.Speichern(andereAktion), QString());
    TNeueAdresse diese(Hier(), QStringLiteral("Z"), QStringLiteral("Zahler 004"));
    TSchreibAktion dieseAktion(Hier(), FbLockWait::NoWait);
    const QString meldung = diese.Speichern(dieseAktion);
    dieseAktion.Commit();
    andereAktion.Commit();
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Der Datensatz wird gerade von einem anderen Benutzer bearbeitet.")))
        << meldung.toStdString();
    EXPECT_EQ(Anzahl(QStringLiteral("Z"), QStringLiteral("Zahler 004")), 1);
    dort.detach();
}

// As before, but this workstation waits for the other as the program does (its lock timeout),
// and the other commits while it waits: once the other's name is committed, this save takes the
// shared row and is refused because the name exists, not because the row was busy.
TEST_F(AdressKurzname, ASaveThatWaitsForTheOtherWorkstationIsRefusedOnceTheOtherCommits)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        GTEST_SKIP() << FirebirdServer::unavailableReason().toStdString();
    const QString pfad = AufDemServer(*server, QStringLiteral("kurzname-warten.fdb"));

    std::promise<QString> gespeichert;
    std::promise<void> dieseBeginnt;
    std::thread andere([&] {
        FbConnection dort(server->params(pfad));
        dort.attach();
        {
            TNeueAdresse neu(dort, QStringLiteral("Z"), QStringLiteral("Zahler 006"));
            TSchreibAktion aktion(dort);
            gespeichert.set_value(neu.Speichern(aktion));
            // Committed once this workstation's save has begun and stands at the shared row.
            dieseBeginnt.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            aktion.Commit();
        }
        dort.detach();
    });
    const QString andereMeldung = gespeichert.get_future().get();
    TNeueAdresse diese(Hier(), QStringLiteral("Z"), QStringLiteral("Zahler 006"));
    TSchreibAktion dieseAktion(Hier());
    dieseBeginnt.set_value();
    const QString meldung = diese.Speichern(dieseAktion);
    dieseAktion.Commit();
    andere.join();
    EXPECT_EQ(andereMeldung, QString());
    EXPECT_TRUE(meldung.startsWith(kVorhanden)) << meldung.toStdString();
    EXPECT_EQ(Anzahl(QStringLiteral("Z"), QStringLiteral("Zahler 006")), 1);
}

// The vCard import saves through the same checks: a card with a short name the kind has is
// not stored and the result says so; the other cards are.
TEST_F(AdressKurzname, TheVCardImportStoresANameOfTheKindOnce)
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("karten.vcf"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Zahler  001\r\nUID:karte-1\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Zahler 005\r\nUID:karte-2\r\nEND:VCARD\r\n");
    f.close();
    ScopedHeadless ui;
    dmAdr().ImportVCardDatei(0, QStringLiteral("Z"), true, datei);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='Z' AND KURZ STARTING WITH 'Zahler' "
                                       "AND KURZ CONTAINING '001'"))
                  .toInt(),
              1);
    EXPECT_EQ(Anzahl(QStringLiteral("Z"), QStringLiteral("Zahler 005")), 1);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("Nicht gespeichert: Zahler  001 (") + kVorhanden))
        << ui->messages[0].text.toStdString();
}

}  // namespace
