// The parameter store on a copy of the program's whole database opened as the program's
// connection: value rules, inserted keys and the caller's transaction, case, per-user values.

#include "dm_PAR.h"

#include "../startup/support/ProgramDatabaseTest.h"
#include "CaseMap.h"
#include "Clocks.h"
#include "Exceptions.h"
#include "FbConnection.h"
#include "Schreibprotokoll.h"
#include "dm_OT.h"
#include "vz7_fib.h"

#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

// Sets the store against the table itself: Stored looks past the cache at committed rows, and Put
// changes a row without going through the setters of the store. The difference between the two
// views is what many of these tests rest on.
class ParameterStore : public ProgramDatabaseTest {
protected:
    // The stored text of QJ_PAR row Name, read in a transaction of its own (committed rows
    // only); invalid when there is no row, empty for NULL.
    QVariant Stored(const QString &Name)
    {
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        query.setSql(QStringLiteral("SELECT COALESCE(WERT, '') FROM QJ_PAR WHERE NAME=:NAME"));
        // The name is compared exactly. Tests that write in small letters and look here in
        // capitals thereby show that names are stored in capitals.
        query.param(QStringLiteral("NAME")).setText(Name);
        query.execute();
        return query.eof() ? QVariant() : QVariant(query.field(0).asText());
    }
    // Writes a row as another workstation would, then makes the store read it.
    void Put(const QString &Name, const QString &Wert)
    {
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        dmOT().SetPar(query, Name, Wert);
        // The commit comes before the reload, as the store would otherwise load the old value.
        own.commit();
        dmPAR().Neuladen();
    }
    int NewUser(const QString &Kurz)
    {
        FbQuery query(tr());
        const int id = dmOT().NeueAdresse(query, QStringLiteral("B"), Kurz);
        // Committed at once, because the store works in transactions of its own and could not see
        // the new address before.
        tr().commit();
        return id;
    }
};

TEST_F(ParameterStore, StoredTextsReadAsTypedValues)
{
    struct Case {
        QString stored;
        bool asBool;
        int asInt;             // default 7
        qint64 asCurrencyRaw;  // default 1,00
    };
    // The raw amount counts ten-thousandths: "12,5" is 125000 and the default of 1,00 is 10000.
    // "12.5" with a point is no number and gives the default. For "1" the amount equals its
    // default, but the integer 1 differs from the default 7 and shows that the text was read.
    const Case cases[] = {
        {"J", true, 7, 10000},
        {" ja ", true, 7, 10000},
        {"Wahr", true, 7, 10000},
        {"yes", true, 7, 10000},
        {"1", true, 1, 10000},
        {"Nein", false, 7, 10000},
        {"N", false, 7, 10000},
        {"x", false, 7, 10000},
        {"12,5", false, 7, 125000},
        {" -0,25 ", false, 7, -2500},
        {"12.5", false, 7, 10000},
        {"42", false, 42, 420000},
    };
    for (const Case &c : cases) {
        // The same key is reused, so each round also depends on the reload inside Put.
        Put(QStringLiteral("WERT_TEST"), c.stored);
        EXPECT_EQ(dmPAR().GetBool(QStringLiteral("WERT_TEST"), false), c.asBool) << c.stored.toStdString();
        EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("WERT_TEST"), 7), c.asInt) << c.stored.toStdString();
        EXPECT_EQ(dmPAR().GetCurrency(QStringLiteral("WERT_TEST"), Currency::fromCents(100)).raw(), c.asCurrencyRaw)
            << c.stored.toStdString();
    }
}

TEST_F(ParameterStore, WrittenValuesAndInsertedDefaults)
{
    // Reading a missing key stores the default under it. A true default is inserted as "J", while
    // SetBool below writes the word "Nein"; GetBool has to understand both spellings.
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("neu_bool"), true));
    EXPECT_EQ(Stored(QStringLiteral("NEU_BOOL")), QVariant(QStringLiteral("J")));
    dmPAR().SetBool(QStringLiteral("NEU_BOOL"), false);
    EXPECT_EQ(Stored(QStringLiteral("NEU_BOOL")), QVariant(QStringLiteral("Nein")));
    // The fallback true is passed on purpose: the stored "Nein" must win over it.
    EXPECT_FALSE(dmPAR().GetBool(QStringLiteral("neu_bool"), true));

    dmPAR().SetCurrency(QStringLiteral("BETRAG"), Currency::fromCents(1250));
    EXPECT_EQ(Stored(QStringLiteral("BETRAG")), QVariant(QStringLiteral("12,5")));
    EXPECT_EQ(dmPAR().GetCurrency(QStringLiteral("BETRAG"), Currency()), Currency::fromCents(1250));

    const TDateTime datum = TDateTime::encodeDate(2024, 2, 29);
    dmPAR().SetDate(QStringLiteral("DATUM"), datum);
    EXPECT_EQ(Stored(QStringLiteral("DATUM")), QVariant(QStringLiteral("29.02.2024")));
    EXPECT_EQ(dmPAR().GetDate(QStringLiteral("DATUM"), TDateTime()), datum);

    // The number is appended to the name with an underscore, so key org_farbehg with 5 becomes
    // ORG_FARBEHG_5.
    dmPAR().SetIntegerKey(QStringLiteral("org_farbehg"), 5, 255);
    EXPECT_EQ(Stored(QStringLiteral("ORG_FARBEHG_5")), QVariant(QStringLiteral("255")));
    EXPECT_EQ(dmPAR().GetIntegerKey(QStringLiteral("ORG_FARBEHG"), 5, 0), 255);
}

TEST_F(ParameterStore, SettersAreOneActionEachOrOneTogetherAndTheCacheFollowsTheCommit)
{
    FbConnection &connection = Datenbank().dbMandant.Connection();
    // Counts the transactions that write to QJ_PAR from here on, so setters that share one can be
    // told from setters that commit singly.
    const Schreibprotokoll protokoll(connection, QStringLiteral("QJ_PAR"));
    dmPAR().SetString(QStringLiteral("EINZELN"), QStringLiteral("eins"));
    dmPAR().SetAdrString(QStringLiteral("EINZELN"), QStringLiteral("eins"));
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    // One and not two: the per-user value goes to QJ_ADR_PAR, which is not the table being
    // watched.
    EXPECT_EQ(protokoll.Transaktionen(), 1);

    // The setters inside join one transaction, so three writes raise the count from 1 to 2, not to
    // 4.
    dmPAR().SetzeGemeinsam([] {
        dmPAR().SetString(QStringLiteral("ZUSAMMEN_A"), QStringLiteral("a"));
        dmPAR().SetInteger(QStringLiteral("ZUSAMMEN_B"), 2);
        dmPAR().SetDate(QStringLiteral("ZUSAMMEN_C"), TDateTime::encodeDate(2025, 3, 1));
    });
    EXPECT_EQ(protokoll.Transaktionen(), 2);
    EXPECT_EQ(Stored(QStringLiteral("ZUSAMMEN_C")), QVariant(QStringLiteral("01.03.2025")));
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("ZUSAMMEN_B"), 0), 2);

    // A failure on the way leaves nothing of the action, stored or cached.
    EXPECT_THROW(dmPAR().SetzeGemeinsam([] {
        dmPAR().SetString(QStringLiteral("ZUSAMMEN_A"), QStringLiteral("neu"));
        // Thrown after the first write, so there is something to take back. The exception must
        // still reach the caller.
        throw Exception(QStringLiteral("abgebrochen"));
    }),
                 Exception);
    EXPECT_EQ(Stored(QStringLiteral("ZUSAMMEN_A")), QVariant(QStringLiteral("a")));
    // Checked apart from the table: the cache must not have taken over "neu" before the commit.
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("ZUSAMMEN_A")), QStringLiteral("a"));
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
}

TEST_F(ParameterStore, ChangeOfCaseOnlyIsStored)
{
    dmPAR().SetString(QStringLiteral("smtphost"), QStringLiteral("MAIL.EXAMPLE.ORG"));
    // A comparison that ignores case would take this value for unchanged and skip the write.
    dmPAR().SetString(QStringLiteral("SMTPHOST"), QStringLiteral("mail.example.org"));
    EXPECT_EQ(Stored(QStringLiteral("SMTPHOST")), QVariant(QStringLiteral("mail.example.org")));
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("SmtpHost")), QStringLiteral("mail.example.org"));
    // UPPER in the condition also catches a second row under the other spelling of the name.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE UPPER(NAME)='SMTPHOST'")).toInt(), 1);
}

TEST_F(ParameterStore, MissingKeyInsertedInTheCallersTransactionRollsBackWithIt)
{
    FbTransaction run(Datenbank().dbMandant.Connection());
    QString wert;
    // The insert happens in the transaction passed in, which stays open: whether the new row lasts
    // is up to the caller.
    dmPAR().GetWertTr(run, QStringLiteral("LANGER_LAUF"), wert, QStringLiteral("5"));
    EXPECT_EQ(wert, QStringLiteral("5"));
    // Inside the run the row is there; nobody else sees it before the run commits.
    FbQuery query(run);
    query.setSql(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='LANGER_LAUF'"));
    query.execute();
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(query.field(0).asText(), QStringLiteral("5"));
    // The cursor is closed before the transaction it belongs to is rolled back.
    query.close();
    EXPECT_FALSE(Stored(QStringLiteral("LANGER_LAUF")).isValid());
    EXPECT_TRUE(run.isActive());

    run.rollback();
    EXPECT_FALSE(Stored(QStringLiteral("LANGER_LAUF")).isValid());
    // After a reload the key is missing again and is inserted anew by the next read.
    dmPAR().Neuladen();
    // The default is now "6", so an answer of "5" would expose a value left over from the
    // transaction rolled back.
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("LANGER_LAUF"), QStringLiteral("6")), QStringLiteral("6"));
    EXPECT_EQ(Stored(QStringLiteral("LANGER_LAUF")), QVariant(QStringLiteral("6")));
}

TEST_F(ParameterStore, PerComputerKeysUseTheHostName)
{
    const QString host = QSysInfo::machineHostName();
    ASSERT_FALSE(host.isEmpty());
    EXPECT_EQ(dmPAR().HostName(), host);
    dmPAR().GetStringHost(QStringLiteral("DRUCKER"), QStringLiteral("Laser"));
    // On a host named pc1 the key would be DRUCKER_PC1; the host part is put into capitals as
    // well.
    EXPECT_EQ(Stored(UpperChars(QStringLiteral("DRUCKER_") + host)), QVariant(QStringLiteral("Laser")));
}

TEST_F(ParameterStore, PerUserValuesWithAndWithoutACurrentUser)
{
    const int anna = NewUser(QStringLiteral("Anna"));
    const int bert = NewUser(QStringLiteral("Bert"));

    // User 0 means that nobody is logged in. The value is then stored with ADR_ID NULL, as the
    // count at the end confirms.
    Datenbank().SetBearbeiterID(0);
    dmPAR().SetAdrString(QStringLiteral("Ansicht"), QStringLiteral("alle"));
    Datenbank().SetBearbeiterID(anna);
    dmPAR().SetAdrString(QStringLiteral("ANSICHT"), QStringLiteral("eigene"));
    dmPAR().IncAdrCounter(QStringLiteral("zaehler"));
    // The first call starts the missing counter at 1. Were names told apart by case, this one
    // would start another instead of reaching 2.
    dmPAR().IncAdrCounter(QStringLiteral("ZAEHLER"));

    QString wert;
    dmPAR().GetAdrString(QStringLiteral("ansicht"), QStringLiteral("-"), wert);
    EXPECT_EQ(wert, QStringLiteral("eigene"));
    EXPECT_EQ(dmPAR().GetAdrInteger(QStringLiteral("ZAEHLER"), 0), 2);

    Datenbank().SetBearbeiterID(bert);
    dmPAR().GetAdrString(QStringLiteral("ANSICHT"), QStringLiteral("-"), wert);
    // Bert gets the default, not the value stored without a user: there is no fallback from one to
    // the other.
    EXPECT_EQ(wert, QStringLiteral("-"));
    // Unlike the global parameters, a per-user value that is missing is not inserted by reading
    // it.
    EXPECT_EQ(dmPAR().FindAdrPar(QStringLiteral("ANSICHT")), 0);

    Datenbank().SetBearbeiterID(0);
    dmPAR().GetAdrString(QStringLiteral("Ansicht"), QStringLiteral("-"), wert);
    EXPECT_EQ(wert, QStringLiteral("alle"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_PAR WHERE ADR_ID IS NULL AND NAME='ANSICHT'")).toInt(), 1);
    // One row for ANSICHT and one for ZAEHLER, in spite of the different spellings.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_PAR WHERE ADR_ID=%1").arg(anna)).toInt(), 2);
}

TEST_F(ParameterStore, BackupQuestions)
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 5, 10));
    // Dates count in days, so adding 0.5 makes it noon on 9 May, the day before the working date.
    const TDateTime am = TDateTime::encodeDate(2024, 5, 9) + 0.5;
    dmPAR().SetBool(QStringLiteral("DATENSICHERUNG_BEIM_BEENDEN"), true);
    dmPAR().SetDateTime(QStringLiteral("DATENSICHERUNG_AM"), am);
    // Wish and last backup have the same time, so the wish counts as met and nothing is due until
    // a new one is recorded.
    dmPAR().SetDateTime(QStringLiteral("DATENSICHERUNG_GEWUENSCHT_AM"), am);
    EXPECT_FALSE(dmPAR().BackupBeimBeendenFaellig());
    dmPAR().SetBackupGewuenscht();
    EXPECT_TRUE(dmPAR().BackupBeimBeendenFaellig());
    // The working date is global; left in place, it would apply to later tests in the same
    // process.
    Clocks::setWorkingDate(TDateTime());
}

}  // namespace

namespace {

// Two workstations read a missing key at once: the other one inserts it first; this one takes
// its value instead of failing with the engine's unique-key text.
TEST_F(ParameterStore, AKeyAnotherWorkstationInsertedFirstIsTakenNotAnError)
{
    dmPAR().Neuladen();
    // Makes sure that the key is missing both in the table and in the freshly loaded cache, since
    // the store must try the insert itself.
    ASSERT_FALSE(Stored(QStringLiteral("ZWEI_PLAETZE")).isValid());
    // The other workstation's insert, committed after this store's cache was loaded.
    FbConnection other(Datenbank().dbMandant.Connection().params());
    other.attach();
    other.executeImmediate(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                          "'ZWEI_PLAETZE', 'vom anderen')"));
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("ZWEI_PLAETZE"), QStringLiteral("Vorgabe")), QStringLiteral("vom anderen"));
    // The second read shows that the value of the other workstation was taken over for good, not
    // just returned once.
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("ZWEI_PLAETZE"), QStringLiteral("Vorgabe")), QStringLiteral("vom anderen"));
}

}  // namespace
