// Short names of addresses are unique within their kind for every writer and on every
// workstation: the engine keeps a key of kind and normalised name. Names that differ only in
// blanks, invisible characters or letter case are the same name; they are stored as typed,
// without leading and trailing blanks.

#include "../../tests/startup/support/KurznamenFaelle.h"
#include "../../tests/startup/support/ProgramDatabaseTest.h"
#include "Exceptions.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "MissingComponent.h"
#include "SchreibAktion.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "dm_OT.h"
#include "support/AdressTests.h"
#include "vz7_fib.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

const auto *const adressKurznameApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

const QString kVorhanden = QStringLiteral("Es gibt bereits eine Adresse mit dem Kurznamen \r");
const QString kSpeichertGerade = QStringLiteral("Ein anderer Arbeitsplatz speichert gerade eine Adresse mit dem Kurznamen \r");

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
    // Hier() moved to a copy of the database named Name on the tests' Firebird server; the
    // copy's path.
    QString AufDemServer(FirebirdServer &Server, const QString &Name) { return ProgrammAufDenServer(Server, db.path, Name); }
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
        {u"  Zahler   002 ", "Z", u"Zahler   002"},
        {u"Zahler\u00A0003", "Z", u"Zahler\u00A0003"},
        {u"Zahler\u200B 001", "Z", nullptr},
        {u"Zah\u00ADler 001", "Z", nullptr},
        {u"Zahler\t001", "Z", nullptr},
        {u"ZAHLER 001", "Z", nullptr},
        {u"Zahler 0\u200B07", "Z", u"Zahler 0\u200B07"},
        {u"Zahler\u200E 001", "Z", nullptr},
        {u"Zahler 00\uFE0F1", "Z", nullptr},
        {u"Müller, Jörg", "Z", u"Müller, Jörg"},
        {u"MÜLLER,  JÖRG", "Z", nullptr},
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

// Every spelling of a name is one name for every writer: the address service stores the first
// as typed (without leading and trailing blanks), letters outside the Basic Multilingual Plane
// among them, and refuses the name in capitals; another program's INSERT of the first spelling
// is refused by the key.
TEST_F(AdressKurzname, EverySpellingOfANameIsOneNameForEveryWriter)
{
    int fremd = 900;
    for (const TKurzFall &fall : KurzFaelle()) {
        SCOPED_TRACE(fall.Anders.toStdString());
        TNeueAdresse neu(Hier(), QStringLiteral("Z"), fall.Anders);
        TSchreibAktion aktion(Hier());
        EXPECT_EQ(neu.Speichern(aktion), QString());
        aktion.Commit();
        EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=%1").arg(neu.ID)).toString(),
                  fall.Gespeichert);
        EXPECT_EQ(Committed(QStringLiteral("SELECT KURZNORM FROM QJ_ADR WHERE ID=%1").arg(neu.ID)).toString(),
                  QStringLiteral("Z:") + fall.Schluessel);
        // Saved again with a change: the update finds the row as read.
        FbTransaction lesen(Hier(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
        FbDataSet bearbeiten(lesen);
        TdmAdr::SetAdrStatements(bearbeiten, TdmAdr::AdrSpalten());
        OpenByID(bearbeiten, QStringLiteral("QJ_ADR"), neu.ID);
        bearbeiten.edit();
        bearbeiten.field(QStringLiteral("NAM")).setText(fall.Gespeichert);
        TSchreibAktion aendern(Hier());
        EXPECT_NO_THROW(TdmAdrService::Speichern(aendern, bearbeiten, std::nullopt));
        aendern.Commit();
        EXPECT_EQ(Committed(QStringLiteral("SELECT NAM FROM QJ_ADR WHERE ID=%1").arg(neu.ID)).toString(),
                  fall.Gespeichert);

        TNeueAdresse gross(Hier(), QStringLiteral("Z"), fall.Schluessel);
        TSchreibAktion nochmal(Hier());
        const QString meldung = gross.Speichern(nochmal);
        nochmal.Commit();
        EXPECT_TRUE(meldung.startsWith(kVorhanden)) << meldung.toStdString();

        FbTransaction anderes(Hier());
        FbQuery einfuegen(anderes);
        einfuegen.setSql(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (:ID, 'Z', :KURZ)"));
        einfuegen.param(QStringLiteral("ID")).setInt(++fremd);
        einfuegen.param(QStringLiteral("KURZ")).setText(fall.Anders);
        try {
            einfuegen.execute();
            ADD_FAILURE() << "stored twice by a plain INSERT";
        } catch (const FbError &e) {
            EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
        }
    }
}

// Every format character (Unicode category Cf, as Qt's tables list it), filler and variation
// selector counts as nothing in the key: "Anna" and "Meier" with a hundred of them between are
// "ANNA MEIER", and the name is kept as typed.
TEST_F(AdressKurzname, EveryInvisibleCharacterCountsAsNothingInTheKey)
{
    QList<char32_t> unsichtbar{0x034F, 0x115F, 0x1160, 0x3164, 0xFFA0};
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (QChar::category(c) == QChar::Other_Format)
            unsichtbar << c;
    for (const auto &[von, bis] : {std::pair<char32_t, char32_t>{0x180B, 0x180F}, {0xFE00, 0xFE0F}, {0xE0100, 0xE01EF}})
        for (char32_t c = von; c <= bis; ++c)
            unsichtbar << c;
    ASSERT_GT(unsichtbar.size(), 400);
    FbTransaction lesen(Hier(), FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbQuery query(lesen);
    for (qsizetype i = 0; i < unsichtbar.size(); i += 100) {
        QString kurz = QStringLiteral("Anna ");
        for (const char32_t c : unsichtbar.mid(i, 100))
            kurz += QStringView(QChar::fromUcs4(c));  // QString::fromUcs4 would drop a byte order mark
        kurz += QStringLiteral("Meier");
        SCOPED_TRACE(QString::number(unsichtbar[i], 16).toStdString());
        query.setSql(QStringLiteral("SELECT NORM, BEREINIGT FROM QJ_KURZNORM(:KURZ)"));
        query.param(QStringLiteral("KURZ")).setText(kurz);
        query.execute();
        EXPECT_EQ(query.field(0).asText(), QStringLiteral("ANNA MEIER"));
        EXPECT_EQ(query.field(1).asText(), kurz);
        query.close();
    }
}

// The key holds for every writer, not only for the address service.
TEST_F(AdressKurzname, TheEngineRefusesASecondNameOfTheKindFromAnyWriter)
{
    try {
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (501, 'Z', ' zahler  001')"));
        ADD_FAILURE() << "stored twice";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
    }
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (502, 'S', ' zahler  001')"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZNORM IN ('Z:ZAHLER 001', 'S:ZAHLER 001')")).toInt(),
              2);
}

// The check before saving and the save find the name through the key: neither reads the
// addresses whole, so a save costs the same at any number of addresses.
TEST_F(AdressKurzname, TheNameIsFoundThroughTheKey)
{
    const QMap<QString, qint64> vorher = TabellenDurchsucht(Hier());
    TNeueAdresse neu(Hier(), QStringLiteral("Z"), QStringLiteral("Zahler 010"));
    FbQuery pruefen(neu.Lesen);
    EXPECT_FALSE(dmOT().ExistiertAdressKurz(pruefen, QStringLiteral("zahler  010"), false, QStringLiteral("Z"), neu.ID));
    EXPECT_TRUE(dmOT().ExistiertAdressKurz(pruefen, QStringLiteral("zahler  001"), false, QStringLiteral("Z"), neu.ID));
    TSchreibAktion aktion(Hier());
    EXPECT_EQ(neu.Speichern(aktion), QString());
    aktion.Commit();
    const QMap<QString, qint64> durchsucht = SeitherDurchsucht(vorher, TabellenDurchsucht(Hier()));
    EXPECT_FALSE(durchsucht.contains(QStringLiteral("QJ_ADR"))) << durchsucht.value(QStringLiteral("QJ_ADR"));
}

// Two workstations press "OK" at the same moment: the other's save has written "Zahler 004" and
// not yet committed when this one saves the same name without waiting. This one is told in
// German that another workstation is saving that name, and the name is stored once.
TEST_F(AdressKurzname, TwoWorkstationsSavingOneNameAtOnceStoreItOnce)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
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
    EXPECT_TRUE(meldung.startsWith(kSpeichertGerade)) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains(QStringLiteral("violation")) || meldung.contains(QStringLiteral("attempt")))
        << meldung.toStdString();
    EXPECT_EQ(Anzahl(QStringLiteral("Z"), QStringLiteral("Zahler 004")), 1);
    dort.detach();
}

// As before, but this workstation waits for the other as the program does (its lock wait), and
// the other commits once the engine shows this save under way: this save is refused because
// the name exists, and the name is stored once.
TEST_F(AdressKurzname, ASaveThatWaitsForTheOtherWorkstationIsRefusedOnceTheOtherCommits)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    const QString pfad = AufDemServer(*server, QStringLiteral("kurzname-warten.fdb"));
    const qint64 hier = Anmeldung(Hier());

    std::promise<QString> gespeichert;
    std::promise<bool> gesehen;
    std::thread andere([&] {
        FbConnection dort(server->params(pfad));
        dort.attach();
        {
            TNeueAdresse neu(dort, QStringLiteral("Z"), QStringLiteral("Zahler 006"));
            TSchreibAktion aktion(dort);
            gespeichert.set_value(neu.Speichern(aktion));
            gesehen.set_value(LaeuftBeimServer(dort, hier, QStringLiteral("INSERT INTO QJ_ADR")));
            aktion.Commit();
        }
        dort.detach();
    });
    const QString andereMeldung = gespeichert.get_future().get();
    std::future<bool> wartete = gesehen.get_future();
    TNeueAdresse diese(Hier(), QStringLiteral("Z"), QStringLiteral("Zahler 006"));
    TSchreibAktion dieseAktion(Hier());
    const QString meldung = diese.Speichern(dieseAktion);
    dieseAktion.Commit();
    andere.join();
    EXPECT_EQ(andereMeldung, QString());
    EXPECT_TRUE(wartete.get()) << "this save never stood at the other's row";
    EXPECT_TRUE(meldung.startsWith(kVorhanden)) << meldung.toStdString();
    EXPECT_EQ(Anzahl(QStringLiteral("Z"), QStringLiteral("Zahler 006")), 1);
}

// The other workstation saves "Zahler 008" and holds it past this one's lock wait: this save
// waits for it the lock wait once, measured: at least the wait less two seconds (the engine
// ends a wait up to a second early), at most the wait and half of it again (far below a
// second wait); it says in German what is happening, and the other's address is stored once
// it commits.
TEST_F(AdressKurzname, ASaveWaitsNoLongerThanTheLockWait)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    const QString pfad = AufDemServer(*server, QStringLiteral("kurzname-wartezeit.fdb"));
    FbConnection dort(server->params(pfad));
    dort.attach();
    TNeueAdresse andere(dort, QStringLiteral("Z"), QStringLiteral("Zahler 008"));
    TSchreibAktion andereAktion(dort);
    ASSERT_EQ(andere.Speichern(andereAktion), QString());

    TNeueAdresse diese(Hier(), QStringLiteral("Z"), QStringLiteral("zahler 008"));
    TSchreibAktion dieseAktion(Hier());
    QElapsedTimer uhr;
    uhr.start();
    const QString meldung = diese.Speichern(dieseAktion);
    const qint64 gewartet = uhr.elapsed();
    dieseAktion.Commit();
    andereAktion.Commit();
    const qint64 wartezeit = FbLockWait::kDefaultSeconds * 1000;
    EXPECT_GE(gewartet, wartezeit - 2000) << "the save gave up before the lock wait: " << gewartet << " ms";
    EXPECT_LE(gewartet, wartezeit + wartezeit / 2) << "the save waited longer than the lock wait: " << gewartet << " ms";
    EXPECT_TRUE(meldung.startsWith(kSpeichertGerade)) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains(QStringLiteral("lock")) || meldung.contains(QStringLiteral("violation")))
        << meldung.toStdString();
    EXPECT_EQ(Anzahl(QStringLiteral("Z"), QStringLiteral("Zahler 008")), 1);
    dort.detach();
}

// An import of another workstation holds its cards uncommitted for its whole file: this
// workstation's import of other names neither waits for it nor loses a card, and both sets of
// cards are stored.
TEST_F(AdressKurzname, AnImportDoesNotHoldUpTheSavesOfOtherNames)
{
    FirebirdServer *server = FirebirdServer::instance();
    if (!server)
        SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
    const QString pfad = AufDemServer(*server, QStringLiteral("kurzname-import.fdb"));
    FbConnection dort(server->params(pfad));
    dort.attach();
    TSchreibAktion andererImport(dort);
    FbQuery karten(andererImport.Transaktion());
    for (int i = 1; i <= 20; ++i) {
        karten.setSql(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (%1, 'Z', 'Dort %2')").arg(700 + i).arg(i));
        karten.execute();
    }

    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("hier.vcf"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 20; ++i)
        f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Hier %1\r\nUID:hier-%1\r\nEND:VCARD\r\n").arg(i).toUtf8());
    f.close();
    ScopedHeadless ui;
    // A card that had to wait for the other import would be refused after the lock wait and
    // listed as not saved.
    EXPECT_EQ(dmAdr().ImportVCardDatei(0, QStringLiteral("Z"), true, datei), 20);
    andererImport.Commit();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ STARTING WITH 'Hier '")).toInt(), 20);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ STARTING WITH 'Dort '")).toInt(), 20);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_FALSE(ui->messages[0].text.contains(QStringLiteral("Nicht gespeichert"))) << ui->messages[0].text.toStdString();
    dort.detach();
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
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Zahler 005\r\nUID:karte-2\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:zahler 005\r\nUID:karte-3\r\nEND:VCARD\r\n");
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
    // A name met twice in one file: the first card's address is this import's own.
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("Nicht gespeichert: zahler 005 (") + kVorhanden))
        << ui->messages[0].text.toStdString();
}

// Cards whose names hold letters outside the Basic Multilingual Plane are stored; the same
// name once more (in capitals) is not, and the result says why.
TEST_F(AdressKurzname, TheVCardImportStoresLettersOfEveryPlaneOnce)
{
    QList<TKurzFall> faelle = KurzFaelle();
    faelle.removeIf([](const TKurzFall &Fall) {
        return std::none_of(Fall.Anders.begin(), Fall.Anders.end(), [](QChar c) { return c.isSurrogate(); });
    });
    ASSERT_FALSE(faelle.isEmpty());
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("ebenen.vcf"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    int karte = 0;
    for (const bool gross : {false, true})
        for (const TKurzFall &fall : faelle)
            f.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%1\r\nUID:ebene-%2\r\nEND:VCARD\r\n")
                        .arg(gross ? fall.Schluessel : fall.Anders)
                        .arg(++karte)
                        .toUtf8());
    f.close();
    ScopedHeadless ui;
    dmAdr().ImportVCardDatei(0, QStringLiteral("Z"), true, datei);
    ASSERT_EQ(ui->messages.size(), 1);
    const QString ergebnis = ui->messages[0].text;
    for (const TKurzFall &fall : faelle) {
        SCOPED_TRACE(fall.Anders.toStdString());
        FbTransaction lesen(Hier());
        FbQuery query(lesen);
        query.setSql(QStringLiteral("SELECT LIST(KURZ, '|') FROM QJ_ADR WHERE ART='Z' AND "
                                    "KURZNORM=CAST(:KURZNORM AS TYPE OF COLUMN QJ_ADR.KURZNORM)"));
        query.param(QStringLiteral("KURZNORM")).setText(QStringLiteral("Z:") + fall.Schluessel);
        query.execute();
        EXPECT_EQ(query.field(0).asText(), fall.Gespeichert);
        EXPECT_TRUE(ergebnis.contains(QStringLiteral("Nicht gespeichert: %1 (").arg(fall.Schluessel) + kVorhanden))
            << ergebnis.toStdString();
    }
}

}  // namespace
