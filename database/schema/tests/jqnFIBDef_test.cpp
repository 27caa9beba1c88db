// The schema check against real embedded databases: the open results one after the other on
// one file, the upgrade keeping rows, connection errors, failed upgrades, history tables, the
// metadata extractor and the live lookups.

#include "SchemaTest.h"

#include "Clocks.h"
#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "LogHome.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "jqnFIBDatabase.h"
#include "jqnFIBDef.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace SchemaTest;

namespace {

// The program date of the tests (a function: static initialisation order).
TDateTime ProgramDate()
{
    // Lies nine days after the 1 July 2023 that stands in for an older program, and well before
    // today, as a date in the future is refused with iboBadParam.
    return TDateTime::encodeDate(2023, 7, 10);
}

// One start of the program: a connection, its transaction and the schema component.
struct Session {
    // Builds the session without opening anything: the definition is loaded into memory and tied
    // to the connection and transaction. A test can therefore still change the definition before
    // it calls Open, and that is how upgrades are provoked here.
    explicit Session(const QString &Path) : connection(EmbeddedParams(Path)), transaction(connection)
    {
        LoadTestDefinition(def);
        def.SetDatabase(&connection);
        def.SetTransaction(&transaction);
    }
    // With Silent false a refused open raises EjqnIBDefException, with Silent true it comes back
    // as the result code. An FbError that fits none of the results is thrown in both cases.
    TibDBOpenResult Open(TDateTime Date = ProgramDate(), bool Silent = false)
    {
        return def.OpenDatabase(Silent, Date);
    }

    // The order of these three members matters: the transaction is built on the connection, and
    // destruction runs backwards, so the definition goes before the two objects it holds pointers
    // to. The end of a test's block thus closes the session and leaves the file to the next one.
    FbConnection connection;
    FbTransaction transaction;
    TJqnFIBDef def;
};

// Adds a column, an index on it and a foreign key from it to QJ_KITA.
void GainKitaReference(TJqnIBDef &Def)
{
    // Changes the definition in memory, not the database; the next Open finds the difference.
    // QJ_LOGBUCH has to be in the loaded definition, since the result of Find is used unchecked.
    // The short names grow in the script: index KITA_ID becomes IDX_QJ_LOGBUCH_KITA_ID and key
    // KITA becomes FK_QJ_LOGBUCH_KITA.
    TTableItem *logbuch = Def.Table().Find(QStringLiteral("QJ_LOGBUCH"));
    TFieldItem *field = logbuch->Fields().Add();
    field->SetName(QStringLiteral("KITA_ID"));
    field->SetDomainName(QStringLiteral("QJ_ID"));
    TIndexItem *index = logbuch->Indexes().Add();
    index->SetName(QStringLiteral("KITA_ID"));
    index->SetFieldNames(QStringLiteral("KITA_ID"));
    TForeignKeyItem *key = logbuch->ForeignKeys().Add();
    key->SetName(QStringLiteral("KITA"));
    key->SetField(QStringLiteral("KITA_ID"));
    key->SetReferenceTable(QStringLiteral("QJ_KITA"));
    key->SetReferenceField(QStringLiteral("ID"));
}

// Reads through a transaction of its own, so it sees what was committed and not what the session's
// transaction still holds open. Without a row for the ID the result is empty, just as for an empty
// script.
QString StoredScript(FbConnection &Connection, int ProjektID = 0)
{
    FbTransaction transaction(Connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("select SQL from JQN$UPDATE where ID=%1").arg(ProjektID));
    query.execute();
    return query.eof() ? QString() : query.field(0).asText();
}

// The hash kept beside the stored script; empty when NULL.
QString StoredHash(FbConnection &Connection)
{
    FbTransaction transaction(Connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("select SQL_HASH from JQN$UPDATE where ID=0"));
    query.execute();
    return query.eof() ? QString() : query.field(0).asText();
}

// Reads the first row without asking for eof, so the statement has to return one, as count(*) or a
// select from RDB$DATABASE does.
qint64 SelectInt(FbConnection &Connection, const QString &SQL)
{
    FbTransaction transaction(Connection);
    FbQuery query(transaction);
    query.setSql(SQL);
    query.execute();
    return query.field(0).asInt64();
}

// The names of the triggers and procedures of the database, one list.
QString TriggersAndProcedures(FbConnection &Connection)
{
    FbTransaction transaction(Connection);
    FbQuery query(transaction);
    // Sorted by name inside, so that two calls can be compared as plain strings before and after
    // an upgrade. System triggers are left out; a NULL system flag counts as a user's trigger.
    query.setSql(QStringLiteral(
        "SELECT LIST(N, ' ') FROM (SELECT TRIM(RDB$TRIGGER_NAME) N FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0 "
        "UNION ALL SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES ORDER BY 1)"));
    query.execute();
    return query.eof() ? QString() : query.field(0).asText();
}

// The text an upgrade is expected to store for this definition. It follows the definition as it is
// at the moment of the call, so a changed definition gives another text than the one in the
// database.
QString CreationScriptText(TJqnIBDef &Def)
{
    QStringList script;
    Def.GetCreateScript(script);
    return ScriptText(script);
}

class SchemaDatabase : public ::testing::Test {
protected:
    // Has to stand before path, whose initialiser asks it for the file name. Each test gets a
    // folder of its own, so its first Open finds no database and creates one.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("orgadesk.fdb"));
    // Collects the progress runs and messages of the whole test, across its sessions. Indexes into
    // them therefore count from the first start, not from the current one.
    ScopedHeadless interaction;
};

}  // namespace

// Each block is one start of the program and relies on the state the blocks before it left in the
// file, so they cannot be reordered. A session ends with its block, which is what gives the next
// start the file to itself.
TEST_F(SchemaDatabase, OpenResultsInSequenceOnOneFile)
{
    QString firstScript;
    {
        Session start(path);
        ASSERT_EQ(start.Open(), iboNewFile);
        EXPECT_TRUE(start.def.IsConnected());
        EXPECT_TRUE(QFile::exists(path));
        firstScript = CreationScriptText(start.def);
        // The stored row holds the creation script, without the JQN$UPDATE line.
        EXPECT_EQ(StoredScript(start.connection), firstScript);
        // One progress run over the script (the JQN$UPDATE line in front), one step per line.
        QStringList script;
        start.def.GetCreateScript(script);
        ASSERT_EQ(interaction->progress.size(), 1);
        const HeadlessInteraction::Progress &run = interaction->progress[0];
        EXPECT_EQ(run.caption, QStringLiteral("Datenbank prüfen"));
        EXPECT_EQ(run.text, QStringLiteral("Datenbank wird nun angepasst"));
        EXPECT_EQ(run.steps, script.size() + 1);
        EXPECT_EQ(run.stepTexts.size(), run.steps);
        EXPECT_TRUE(run.ended);
        // A step of 0 reads the generator without moving it.
        EXPECT_EQ(SelectInt(start.connection, QStringLiteral("select GEN_ID(QJ_PAR, 0) from RDB$DATABASE")), 1);
        // The procedure computes 17 - (17 / 5) * 5 with whole numbers: 17 - 3 * 5 = 2.
        EXPECT_EQ(SelectInt(start.connection, QStringLiteral("select RESULT from QJ_MODULUS(17, 5)")), 2);
        Execute(start.connection, QStringLiteral("insert into QJ_KITA (ID, KURZ) values (1, 'Sonnenschein')"));
        Execute(start.connection, QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (2, 'FARBE', 'rot')"));
        // This update makes the trigger QJ_PAR_AU write the logbook row read below: the name, then
        // the old and the new value. The insert before it writes none, as the later count of one
        // row in QJ_LOGBUCH confirms.
        Execute(start.connection, QStringLiteral("update QJ_PAR set WERT='blau' where ID=2"));
        FbTransaction transaction(start.connection);
        FbQuery logbuch(transaction);
        logbuch.setSql(QStringLiteral("select MELDUNG, ART_ID, KATEGORIE from QJ_LOGBUCH"));
        logbuch.execute();
        EXPECT_EQ(logbuch.field(0).asText(), QStringLiteral("FARBE;Alt;rot;Neu;blau;"));
        EXPECT_EQ(logbuch.field(1).asInt(), 2);
    }
    {
        Session again(path);
        // The definition is the same as at the first start, so the stored script matches and no
        // upgrade is due.
        EXPECT_EQ(again.Open(), iboNone);
        EXPECT_EQ(interaction->progress.size(), 1) << "nothing ran";
    }
    {
        Session changed(path);
        GainKitaReference(changed.def);
        QStringList events;
        // Both handlers write into one list, which shows their order as well as that each ran
        // once. The result is written as its number, so iboChange appears as "after 2".
        changed.def.OnBeforeChangeDatabase = [&](TJqnIBDef *) { events << QStringLiteral("before"); };
        changed.def.OnAfterOpenDatabase = [&](TJqnIBDef *, TibDBOpenResult Result) {
            events << QStringLiteral("after %1").arg(Result);
        };
        // Has to be set before Open, which writes the script it runs to update_sql.txt in this
        // folder.
        changed.def.ScriptDumpFolder = folder.path();
        EXPECT_EQ(changed.Open(), iboChange);
        EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("after 2")}));
        QFile dump(folder.filePath(QStringLiteral("update_sql.txt")));
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        // The upgrade script as it ran: dependent objects renewed, the new column, index and key.
        const QByteArray text = dump.readAll();
        // Pins the order of the beginning: the trigger and procedure are dropped and committed
        // first, and the column comes before the index and the foreign key that need it. What
        // follows the second commit is left open here.
        EXPECT_TRUE(text.startsWith("DROP TRIGGER QJ_PAR_AU;\r\ndrop procedure QJ_MODULUS;\r\ncommit;\r\n"
                                    "DROP EXCEPTION QJ_ERROR_TEST;\r\nalter table QJ_LOGBUCH add  KITA_ID QJ_ID;\r\n"
                                    "CREATE   INDEX IDX_QJ_LOGBUCH_KITA_ID on QJ_LOGBUCH (KITA_ID);\r\n"
                                    "ALTER TABLE QJ_LOGBUCH ADD CONSTRAINT FK_QJ_LOGBUCH_KITA FOREIGN KEY (KITA_ID) "
                                    "REFERENCES QJ_KITA (ID) ON UPDATE NO ACTION ON DELETE NO ACTION;\r\ncommit;\r\n"))
            << text.constData();
        EXPECT_EQ(StoredScript(changed.connection), CreationScriptText(changed.def));
        // The row was inserted by the first session; the upgrade has to change the tables in place
        // and keep it.
        EXPECT_EQ(SelectInt(changed.connection, QStringLiteral("select count(*) from QJ_KITA where KURZ='Sonnenschein'")), 1);
        EXPECT_EQ(SelectInt(changed.connection, QStringLiteral("select count(*) from QJ_LOGBUCH")), 1);
        EXPECT_EQ(SelectInt(changed.connection, QStringLiteral("select count(*) from RDB$INDICES where "
                                                               "RDB$INDEX_NAME='IDX_QJ_LOGBUCH_KITA_ID'")), 1);
        // 1 is the ID of the row in QJ_KITA and is accepted, 99 has no row there and is refused.
        // So the new key is enforced and not merely listed in the catalogue.
        Execute(changed.connection, QStringLiteral("update QJ_LOGBUCH set KITA_ID=1"));
        EXPECT_THROW(Execute(changed.connection, QStringLiteral("update QJ_LOGBUCH set KITA_ID=99")), FbError);
    }
    {
        // A further change while another workstation is attached, idle.
        FbConnection other(EmbeddedParams(path));
        // Stays attached until the end of the block, so both opens below meet a second connection.
        // Being idle does not help: the attachment alone prevents the upgrade.
        other.attach();
        Session blocked(path);
        // The database already has this reference. Repeating it leaves the larger QJ_BEZ as the
        // one difference from the stored script.
        GainKitaReference(blocked.def);
        blocked.def.Domain().Find(QStringLiteral("QJ_BEZ"))->SetSize(200);
        try {
            blocked.Open();
            FAIL() << "no exception";
        } catch (const EjqnIBDefException &e) {
            EXPECT_EQ(e.OpenResult, iboNotExclusive);
            EXPECT_EQ(e.message(), QStringLiteral("Datenbank kann nur angepasst werden, wenn sie nicht von einem anderen "
                                                  "Programm genutzt wird"));
        }
        EXPECT_FALSE(blocked.def.IsConnected());
        // The same session is opened again after its failure, now silently: the refusal has to
        // come back as a result instead of an exception.
        EXPECT_EQ(blocked.Open(ProgramDate(), true), iboNotExclusive);
    }
    {
        // The database was changed by a newer program: an older one with another model stops.
        Session older(path);
        // The model differs from the stored one twice, by this size and by the absent KITA
        // reference. Together with a date before 10 July, under which the last upgrade ran, this
        // gives iboOldExe; a difference under a later date would be an upgrade.
        older.def.Domain().Find(QStringLiteral("QJ_BEZ"))->SetSize(200);
        EXPECT_EQ(older.Open(TDateTime::encodeDate(2023, 7, 1), true), iboOldExe);
        EXPECT_FALSE(older.def.IsConnected());
    }
    {
        // With the same model the date is not looked at.
        Session older(path);
        // Needed to bring the model level with the database, which gained the reference in the
        // upgrade above. Without it this start would end as the one before.
        GainKitaReference(older.def);
        EXPECT_EQ(older.Open(TDateTime::encodeDate(2023, 7, 1)), iboNone);
    }
}

TEST_F(SchemaDatabase, ConnectionAndParameterErrors)
{
    {
        // The prefix names a server on this machine and port 1, where none is expected to answer,
        // so the attempt fails at the network and never reaches the file.
        Session unreachable(QStringLiteral("127.0.0.1/1:") + path);
        EXPECT_EQ(unreachable.Open(ProgramDate(), true), iboConfigError);
        try {
            unreachable.Open();
            FAIL() << "no exception";
        } catch (const EjqnIBDefException &e) {
            EXPECT_EQ(e.OpenResult, iboConfigError);
            EXPECT_EQ(e.message(), QStringLiteral("Datenbankserver wurde nicht gefunden"));
        }
    }
    {
        // The embedded engine does not check passwords; a server's refusal is imitated.
        struct RefusingDef : TJqnFIBDef {
            // Called from within OpenDatabase, so the error takes the path a real refusal would
            // take and has to be turned into iboUserPassword there.
            void ConnectDatabase() override
            {
                throw FbError(QStringLiteral("Your user name and password are not defined."),
                              QStringLiteral("FbConnection::attach"), -902, {335544472});
            }
        } def;
        // No definition is loaded here: the open ends at the refused connection, before a model
        // would be compared.
        FbConnection connection(EmbeddedParams(path));
        FbTransaction transaction(connection);
        def.SetDatabase(&connection);
        def.SetTransaction(&transaction);
        EXPECT_EQ(def.OpenDatabase(true, ProgramDate()), iboUserPassword);
        try {
            def.OpenDatabase(false, ProgramDate());
            FAIL() << "no exception";
        } catch (const EjqnIBDefException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Ungültiger Nutzer bzw. Passwort"));
        }
    }
    {
        Session future(path);
        // Two days ahead of today's date. The parameter is checked before the connection is made,
        // so no database file is created.
        EXPECT_EQ(future.Open(Clocks::now().datePart() + 2, true), iboBadParam);
        // This also depends on the blocks above it: none of them may leave a file at this path.
        EXPECT_FALSE(QFile::exists(path));
    }
    {
        TJqnFIBDef unbound;
        try {
            // Raised although Silent is true: a component without a transaction is a mistake in
            // the calling code, not a result of opening a database.
            unbound.OpenDatabase(true, ProgramDate());
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Keine Transaktion zugewiesen"));
        }
    }
}

// A file that is there but cannot be opened is reported, never replaced by a new database.
TEST_F(SchemaDatabase, OpenFailureOfAnExistingFileIsReported)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8192 equal bytes are no Firebird database, yet the file exists. That sets this case apart
    // from an absent file, for which the open creates a new database.
    file.write(QByteArray(8192, 'x'));
    file.close();
    Session start(path);
    try {
        // Silent does not hold this error back: no result code stands for it, so it is thrown as
        // FbError with the path and the server's message.
        start.Open(ProgramDate(), true);
        FAIL() << "no exception";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die Verbindung zu „") + path +
                                           QStringLiteral("“ ist fehlgeschlagen.\r\rMeldung des Datenbankservers:\r")))
            << e.what();
    }
    EXPECT_FALSE(start.def.IsConnected());
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The content is compared byte for byte, so a file created anew in its place would be noticed
    // even if it had the same size.
    EXPECT_EQ(again.readAll(), QByteArray(8192, 'x'));
}

// A failed upgrade keeps the stored script and leaves no trigger or procedure missing that the
// script dropped before it failed; the next start upgrades again.
TEST_F(SchemaDatabase, FailedUpgradeKeepsTheStoredScriptAndRetries)
{
    QString stored;
    QString objects;
    {
        Session start(path);
        ASSERT_EQ(start.Open(), iboNewFile);
        stored = StoredScript(start.connection);
        // Taken before the failing upgrade, to be compared by name with what is there after it.
        objects = TriggersAndProcedures(start.connection);
    }
    {
        Session broken(path);
        GainKitaReference(broken.def);
        TProcedureItem *bad = broken.def.StoredProcedure().Add();
        // The body is no valid SQL, so the engine refuses the CREATE PROCEDURE. The upgrade script
        // has by then dropped the trigger and the procedure and committed that, so a rollback
        // alone would not bring them back.
        bad->SetName(QStringLiteral("QJ_KAPUTT"));
        bad->Text() << QStringLiteral("AS") << QStringLiteral("BEGIN") << QStringLiteral("  SELECT FROM;")
                    << QStringLiteral("END");
        EXPECT_THROW(broken.Open(), EAbort);
        // Two messages: the explanation with the engine's lines, then the statement that failed.
        ASSERT_EQ(interaction->messages.size(), 2);
        // What it means and what to do first, the engine's lines after them.
        const QString &box = interaction->messages[0].text;
        EXPECT_TRUE(box.startsWith(QStringLiteral("Die Datenbank hat einen Schritt ihrer Anpassung an diese "
                                                  "Programmversion abgelehnt.\rBitte geben Sie diese Meldung")))
            << box.toStdString();
        // The advice whom to turn to has to stand above the engine's own text, where a user reads
        // it first.
        EXPECT_LT(box.indexOf(QStringLiteral("Ansprechpartner")), box.indexOf(QStringLiteral("Token unknown")))
            << box.toStdString();
        // The statement is cut to its first 50 characters; left(50) applies to the second literal
        // and not to the heading. The first three lines take 39 characters with their line ends,
        // so the text stops 11 into the fourth, after "  SELECT FR".
        EXPECT_EQ(interaction->messages[1].text,
                  QStringLiteral("Fehlerhafte Anweisung:\r") + QStringLiteral("CREATE PROCEDURE QJ_KAPUTT\r\nAS\r\nBEGIN\r\n  SELECT FROM;\r\nEND").left(50));
        // Read over the connection of the failed session, which is still usable after the abort.
        // As the old script stays stored, the next start sees the difference again.
        EXPECT_EQ(StoredScript(broken.connection), stored);
        EXPECT_EQ(TriggersAndProcedures(broken.connection), objects);
    }
    {
        Session retry(path);
        // The same wish as before without the bad procedure, so this run has to succeed on
        // whatever the failed one left in the database.
        GainKitaReference(retry.def);
        const qsizetype earlierRuns = interaction->progress.size();
        {
            // Takes the place of the fixture's display until the end of this block. The count
            // taken before it shows afterwards that nothing went to the outer one.
            ScopedHeadless display;
            // Calls the check directly instead of through OpenDatabase; here the date is the first
            // argument.
            EXPECT_EQ(retry.def.CheckDatabase(ProgramDate(), false), iboChange);
            ASSERT_EQ(display->progress.size(), 1) << "the run shows its progress on the installed display";
            EXPECT_GT(display->progress[0].steps, 0);
            EXPECT_EQ(display->progress[0].stepTexts.size(), display->progress[0].steps);
        }
        EXPECT_EQ(interaction->progress.size(), earlierRuns) << "nothing on the display installed before";
        EXPECT_EQ(StoredScript(retry.connection), CreationScriptText(retry.def));
    }
}

// A cancel between two lines of the upgrade rolls back what the script did since its last
// commit, stores nothing, and the next start upgrades again.
TEST_F(SchemaDatabase, CancelledUpgradeRollsBackAndRetries)
{
    QString stored;
    {
        Session start(path);
        ASSERT_EQ(start.Open(), iboNewFile);
        stored = StoredScript(start.connection);
    }
    const QString triggerCount =
        QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME='QJ_PAR_AU'");
    {
        // The upgrade begins "DROP TRIGGER QJ_PAR_AU;", "drop procedure QJ_MODULUS;", "commit;".
        Session cancelled(path);
        GainKitaReference(cancelled.def);
        // Stops after the two drops and before the commit that follows them, so both are still
        // open and the rollback can undo them. One line later they would be committed.
        interaction->cancelProgressAfter(2);
        EXPECT_THROW(cancelled.Open(), EAbort);
        // Entry 0 is the run that created the file, entry 1 the cancelled upgrade.
        ASSERT_EQ(interaction->progress.size(), 2);
        EXPECT_EQ(interaction->progress[1].stepTexts.size(), 2) << "stopped right after the second line";
        EXPECT_TRUE(interaction->progress[1].ended);
        EXPECT_TRUE(interaction->messages.isEmpty()) << "a cancel is silent";
        // The rollback has ended the transaction, so no half-done work can be committed later
        // through this session.
        EXPECT_FALSE(cancelled.transaction.isActive());
        EXPECT_EQ(SelectInt(cancelled.connection, triggerCount), 1);
        EXPECT_EQ(SelectInt(cancelled.connection, QStringLiteral("select count(*) from RDB$PROCEDURES where "
                                                                 "RDB$PROCEDURE_NAME='QJ_MODULUS'")), 1);
        EXPECT_EQ(StoredScript(cancelled.connection), stored);
    }
    {
        // The limit belongs to the display shared by the whole test and would stop this upgrade
        // too; -1 lifts it.
        interaction->cancelProgressAfter(-1);
        Session again(path);
        GainKitaReference(again.def);
        EXPECT_EQ(again.Open(), iboChange);
        EXPECT_EQ(StoredScript(again.connection), CreationScriptText(again.def));
        EXPECT_EQ(SelectInt(again.connection, triggerCount), 1) << "dropped and created anew";
    }
}

TEST_F(SchemaDatabase, ScriptStoreErrorsAndAMissingStore)
{
    {
        Session start(path);
        ASSERT_EQ(start.Open(), iboNewFile);
        // The tables of the model stay as they are; just the record of the last script is gone.
        // The next start has nothing to compare with and therefore reports iboChange for an
        // unchanged model.
        Execute(start.connection, QStringLiteral("drop table JQN$UPDATE"));
    }
    {
        // A missing store is created in front of the upgrade and filled.
        Session again(path);
        EXPECT_EQ(again.Open(), iboChange);
        EXPECT_EQ(StoredScript(again.connection), CreationScriptText(again.def));
        // The store is still there but lacks a column, which gives an error other than that of an
        // absent table. The next block needs this state.
        Execute(again.connection, QStringLiteral("alter table JQN$UPDATE drop DATUM"));
    }
    {
        // Any other error reading the store is reported, not taken for "never stored".
        Session damaged(path);
        EXPECT_THROW(damaged.Open(), FbError);
    }
}

// The stored hash stands for the script: while it matches, the script text is not read.
TEST_F(SchemaDatabase, ScriptHashDecidesWithoutReadingTheScript)
{
    QString hash;
    {
        Session start(path);
        ASSERT_EQ(start.Open(), iboNewFile);
        hash = ScriptHash(CreationScriptText(start.def));
        EXPECT_EQ(StoredHash(start.connection), hash);
        // A stored text that no longer matches, under the matching hash: only a check that
        // reads the text finds a change. (Setting the hash twice passes the guard trigger.)
        Execute(start.connection, QStringLiteral("update JQN$UPDATE set SQL='anders', SQL_HASH=NULL"));
        // A second statement because the guard clears a hash that is not itself changed along with
        // the script. After the NULL above, this one changes the hash alone and it stays.
        Execute(start.connection, QStringLiteral("update JQN$UPDATE set SQL_HASH='%1'").arg(hash));
        ASSERT_EQ(StoredHash(start.connection), hash);
    }
    {
        Session again(path);
        // The stored text "anders" differs from the model's script, so iboNone is possible only if
        // the hash alone decided.
        EXPECT_EQ(again.Open(), iboNone);
        EXPECT_EQ(StoredScript(again.connection), QStringLiteral("anders")) << "nothing stored";
        // A writer that knows nothing of the hash (an older program) changes the script only:
        // the guard clears the hash, so the next start compares the text again.
        Execute(again.connection, QStringLiteral("update JQN$UPDATE set SQL='anders'"));
        // The update wrote the text that was already there, and the hash is cleared all the same:
        // the guard does not need the text to differ.
        EXPECT_EQ(StoredHash(again.connection), QString());
    }
    {
        Session compared(path);
        // Without a hash the text is compared, "anders" is found to differ and a full upgrade
        // runs. It stores script and hash again, and the hash equals that of the first start
        // because the model is the same.
        EXPECT_EQ(compared.Open(), iboChange);
        EXPECT_EQ(StoredScript(compared.connection), CreationScriptText(compared.def));
        EXPECT_EQ(StoredHash(compared.connection), hash);
    }
}

// A store written before the hash was kept: the script is compared as text (texts beyond
// Latin-1 included) and the hash column is added on the first start that has the database
// to itself.
TEST_F(SchemaDatabase, StoreWithoutHashGainsItOnAnExclusiveStart)
{
    // Puts a character outside Latin-1 into the script. Every session of this test has to call it
    // before Open, or its model would differ from the stored one and the start would be an
    // upgrade.
    const auto withSahin = [](Session &S) {
        S.def.Table().Find(QStringLiteral("QJ_KITA"))->Fields().Find(QStringLiteral("KURZ"))->SetDefault(
            QStringLiteral("'Şahin'"));
    };
    QString hash;
    {
        Session start(path);
        withSahin(start);
        ASSERT_EQ(start.Open(), iboNewFile);
        hash = ScriptHash(CreationScriptText(start.def));
        // The trigger goes first, since it refers to SQL_HASH and the engine does not drop a
        // column that something still depends on.
        Execute(start.connection, QStringLiteral("drop trigger JQN$UPDATE_BU"));
        Execute(start.connection, QStringLiteral("alter table JQN$UPDATE drop SQL_HASH"));
    }
    const QString hashColumn = QStringLiteral("select count(*) from RDB$RELATION_FIELDS where "
                                              "RDB$RELATION_NAME='JQN$UPDATE' and RDB$FIELD_NAME='SQL_HASH'");
    {
        FbConnection other(EmbeddedParams(path));
        other.attach();
        Session shared(path);
        withSahin(shared);
        // A second attachment is no obstacle here, unlike in an upgrade: the scripts match, and
        // the hash column can wait for another start.
        EXPECT_EQ(shared.Open(), iboNone);
        EXPECT_EQ(SelectInt(shared.connection, hashColumn), 0) << "no structure change while shared";
    }
    {
        Session alone(path);
        withSahin(alone);
        // The other connection ended with its block, so the column can be added now. The result
        // stays iboNone, as the model itself has not changed.
        EXPECT_EQ(alone.Open(), iboNone);
        EXPECT_EQ(SelectInt(alone.connection, hashColumn), 1);
        EXPECT_EQ(StoredHash(alone.connection), hash);
        EXPECT_EQ(StoredScript(alone.connection), CreationScriptText(alone.def));
    }
    {
        Session next(path);
        withSahin(next);
        // The first start that finds the hash in place, and it passes without a message.
        EXPECT_EQ(next.Open(), iboNone);
        EXPECT_TRUE(interaction->messages.isEmpty());
    }
}

// A store whose hash an older program wrote with another function (SHA-256): the start
// compares the text once, changes nothing and stores the program's own hash.
TEST_F(SchemaDatabase, OlderHashIsReplacedAfterOneTextComparison)
{
    {
        Session start(path);
        ASSERT_EQ(start.Open(), iboNewFile);
        const QString older = QString::fromLatin1(
            QCryptographicHash::hash(CreationScriptText(start.def).toUtf8(), QCryptographicHash::Sha256).toHex());
        // Secures the premise: if both functions gave the same hash, the test would pass without
        // showing a replacement.
        ASSERT_NE(older, ScriptHash(CreationScriptText(start.def)));
        // Changes the hash alone, so the guard lets it stand and the script remains as stored.
        Execute(start.connection, QStringLiteral("update JQN$UPDATE set SQL_HASH='%1'").arg(older));
    }
    Session again(path);
    EXPECT_EQ(again.Open(), iboNone);
    EXPECT_EQ(StoredHash(again.connection), ScriptHash(CreationScriptText(again.def)));
    EXPECT_EQ(StoredScript(again.connection), CreationScriptText(again.def));
}

TEST_F(SchemaDatabase, HistoryTablesRecordChangesWithDateAndTime)
{
    Session start(path);
    TTableItem *kita = start.def.Table().Find(QStringLiteral("QJ_KITA"));
    // Set before the first Open, so that the history table and its procedure are created with the
    // database.
    kita->SetHistory(true);
    kita->SetHistoryProcName(QStringLiteral("QJ_KITA_HIST"));
    ASSERT_EQ(start.Open(), iboNewFile);
    Execute(start.connection, QStringLiteral("insert into QJ_KITA (ID, KURZ, BETRAG) values (1, 'Alt', 10)"));
    Execute(start.connection, QStringLiteral("update QJ_KITA set KURZ='Neu' where ID=1"));
    Execute(start.connection, QStringLiteral("update QJ_KITA set ID=ID where ID=1"));  // nothing watched changed
    Execute(start.connection, QStringLiteral("execute procedure QJ_KITA_HIST(1, 0)"));
    Execute(start.connection, QStringLiteral("delete from QJ_KITA where ID=1"));

    FbTransaction transaction(start.connection);
    FbQuery history(transaction);
    // Read in the order of H$_ID, the order in which the rows were written.
    history.setSql(QStringLiteral("select H$_TYP, KURZ, BETRAG, H$_ZEIT from H$QJ_KITA order by H$_ID"));
    history.execute();
    const struct {
        int typ;
        const char *kurz;
    } expected[] = {{1, "Alt"}, {0, "Neu"}, {2, "Neu"}};
    // The five statements above leave exactly three rows: type 1 with the inserted value, type 0
    // with the updated one and type 2 for the delete, which still holds the last value "Neu". The
    // eof check after the loop rules out a fourth.
    for (const auto &row : expected) {
        ASSERT_FALSE(history.eof());
        EXPECT_EQ(history.field(0).asInt(), row.typ);
        EXPECT_EQ(history.field(1).asText(), QLatin1String(row.kurz));
        // The day is compared, not the time, since the moment of writing is not known to the test.
        EXPECT_EQ(history.field(3).asDateTime().datePart(), Clocks::now().datePart());
        history.next();
    }
    EXPECT_TRUE(history.eof());
}

TEST_F(SchemaDatabase, MetadataExtractorReadsBackProceduresAndTriggers)
{
    Session start(path);
    ASSERT_EQ(start.Open(), iboNewFile);
    QStringList source;
    start.def.LoadItemSource(TProcedureItem::Kind, QStringLiteral("QJ_MODULUS"), source);
    EXPECT_EQ(Lines(source), QStringLiteral(R"(
CREATE PROCEDURE QJ_MODULUS 
(
  DIVIDEND INTEGER,
  DIVISOR INTEGER
)
RETURNS
(
  RESULT INTEGER
)
AS
BEGIN
  RESULT = DIVIDEND - (DIVIDEND / DIVISOR) * DIVISOR;
  SUSPEND;
END
)"));
    // The list still holds the procedure's source. The call replaces it, so the indexes below
    // count from the trigger's first entry.
    start.def.LoadItemSource(TTriggerItem::Kind, QStringLiteral("QJ_PAR_AU"), source);
    ASSERT_GE(source.size(), 4);
    // One entry holds two lines: the header and the line with state, event and position, joined by
    // a line break.
    EXPECT_EQ(source[2], QStringLiteral("CREATE TRIGGER QJ_PAR_AU FOR QJ_PAR \r\nACTIVE AFTER UPDATE POSITION 0"));
    EXPECT_EQ(source[3], QStringLiteral("AS"));
    EXPECT_TRUE(source.contains(QStringLiteral("  IF ((NEW.WERT is distinct from OLD.WERT)) THEN")));
    EXPECT_EQ(source.last(), QStringLiteral("SET TERM ;^"));

    // Changes the trigger in the database and not in the definition. That INACTIVE appears
    // afterwards shows that the source is read from the live catalogue.
    Execute(start.connection, QStringLiteral("alter trigger QJ_PAR_AU inactive"));
    start.def.LoadItemSource(TTriggerItem::Kind, QStringLiteral("QJ_PAR_AU"), source);
    EXPECT_TRUE(source[2].endsWith(QStringLiteral("INACTIVE AFTER UPDATE POSITION 0")));

    for (const auto &[kind, message] : {std::pair{TProcedureItem::Kind, "Procedure nicht gefunden!"},
                                        std::pair{TTriggerItem::Kind, "Trigger nicht gefunden!"}}) {
        try {
            start.def.LoadItemSource(kind, QStringLiteral("GIBTS_NICHT"), source);
            FAIL() << message;
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
}

TEST_F(SchemaDatabase, LiveLookups)
{
    Session start(path);
    ASSERT_EQ(start.Open(), iboNewFile);
    QStringList names;
    start.def.GetObjectNames(TIndexItem::Kind, QStringLiteral("QJ_PAR"), names);
    EXPECT_TRUE(names.contains(QStringLiteral("IDX_QJ_PAR_NAME")));
    // The catalogue pads names with blanks. The filter keeps names free of white space, so the
    // lists are equal only if no name lost its place.
    EXPECT_EQ(names, QStringList(names).filter(QRegularExpression(QStringLiteral("^\\S+$"))));  // trimmed
    // The list comes in filled with index names, so an empty one also shows that the call clears
    // it.
    start.def.GetObjectNames(TUserItem::Kind, QString(), names);
    EXPECT_TRUE(names.isEmpty());
    start.def.GetObjectNames(TForeignKeyItem::Kind, QStringLiteral("QJ_KITA_V"), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("FK_QJ_KITA_V_KITA")});

    TDomainItem *bez = start.def.Domain().Find(QStringLiteral("QJ_BEZ"));  // VARCHAR(128) in the database
    // 80 is shorter than the live 128 and would cut texts, so the live domain is kept and counts
    // as unchanged. 200 is longer and calls for an ALTER.
    bez->SetSize(80);
    EXPECT_TRUE(start.def.ItemUnchanged(bez));
    bez->SetSize(200);
    EXPECT_FALSE(start.def.ItemUnchanged(bez));
    TDomainItem *currency = start.def.Domain().Find(QStringLiteral("QJ_CURRENCY"));  // NUMERIC(12,2)
    // One decimal instead of the live two would lose a digit, so this domain too is kept and
    // counts as unchanged.
    currency->SetDecimal(1);
    EXPECT_TRUE(start.def.ItemUnchanged(currency));

    TTableItem *missing = start.def.Table().Add();
    missing->SetName(QStringLiteral("GIBTS_NICHT"));
    // The table is in the definition but was never created: the answer comes from the database,
    // not from the model.
    EXPECT_FALSE(start.def.IsPersistentTable(missing));
    EXPECT_TRUE(start.def.IsPersistentTable(start.def.Table().Find(QStringLiteral("QJ_PAR"))));
}

// The program's way: the database component applies its connection file when the check opens
// it, and every step of the check is written to the open log.
// A domain is altered where it widens to its definition; one the engine cannot change, or only
// with values lost, is kept, as is one of that type already. The engine's own answer to the
// ALTER stands beside each verdict.
TEST_F(SchemaDatabase, ADomainIsAlteredOnlyWhereTheEngineKeepsEveryValue)
{
    Session start(path);
    ASSERT_EQ(start.Open(), iboNewFile);
    // For example NUMERIC(12,2) to NUMERIC(12,4): both are stored as BIGINT with 18 digits, which
    // leaves 18 - 4 = 14 before the point against 18 - 2 = 16 now, so it is refused. To
    // NUMERIC(15,2) storage and scale are equal, hence Same.
    const struct {
        const char *live;
        const char *type;
        int size;
        int decimal;
        // The verdict of the program's own rule. It may be stricter than the engine: from
        // NUMERIC(12,2) to NUMERIC(12,1) the engine agrees and a decimal is lost, so the rule
        // refuses.
        TTypeChange change;
        bool engineTakes;
    } cases[] = {
        {"SMALLINT", "INTEGER", 0, 0, TTypeChange::Widens, true},
        {"INTEGER", "INTEGER", 0, 0, TTypeChange::Same, true},
        {"BIGINT", "INTEGER", 0, 0, TTypeChange::Refused, false},
        {"VARCHAR(20)", "BIGINT", 0, 0, TTypeChange::Refused, false},
        {"SMALLINT", "NUMERIC", 12, 2, TTypeChange::Widens, true},
        {"NUMERIC(12,2)", "NUMERIC", 12, 4, TTypeChange::Refused, false},  // fewer digits before the point
        {"NUMERIC(12,2)", "NUMERIC", 12, 1, TTypeChange::Refused, true},   // a decimal lost
        {"NUMERIC(12,2)", "NUMERIC", 15, 2, TTypeChange::Same, true},
        {"VARCHAR(40)", "VARCHAR", 60, 0, TTypeChange::Widens, true},
        {"VARCHAR(80)", "VARCHAR", 60, 0, TTypeChange::Refused, false},
        {"CHAR(4)", "VARCHAR", 10, 0, TTypeChange::Widens, true},
        {"DATE", "TIMESTAMP", 0, 0, TTypeChange::Widens, true},
        {"FLOAT", "DOUBLE PRECISION", 0, 0, TTypeChange::Widens, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        // A domain of its own for each case, so that an ALTER that went through does not affect
        // the next one.
        const QString name = QStringLiteral("QJ_TYP_%1").arg(++n);
        SCOPED_TRACE(name.toStdString() + " " + c.live + " -> " + c.type);
        start.connection.executeImmediate(QStringLiteral("CREATE DOMAIN %1 AS %2").arg(name, QLatin1String(c.live)));
        // Exists in the definition alone under the name of the live domain just created;
        // ItemUnchanged compares the two.
        TDomainItem *domain = start.def.Domain().Add();
        domain->SetName(name);
        domain->SetDataType(QLatin1String(c.type));
        domain->SetSize(c.size);
        domain->SetDecimal(c.decimal);
        // Both Same and Refused mean that the domain is left as it is. This has to be asked before
        // the ALTER below, which changes the live type where the engine agrees.
        EXPECT_EQ(start.def.ItemUnchanged(domain), c.change != TTypeChange::Widens);
        bool taken = true;
        try {
            // Runs for each case, whatever the verdict, to hold the rule against what the engine
            // really does.
            start.connection.executeImmediate(QStringLiteral("ALTER DOMAIN %1 TYPE %2").arg(name, domain->TypeSQL()));
        } catch (const FbError &) {
            taken = false;
        }
        EXPECT_EQ(taken, c.engineTakes) << "the engine's answer";
    }
}

TEST_F(SchemaDatabase, ThroughTheProgramsDatabaseComponentWithOpenLog)
{
    LogHome home;
    const QString confFile = home.filePath(QStringLiteral("orgadesk.ibconf"));
    QFile conf(confFile);
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The path is given to the database component through this file alone. A new database at that
    // path therefore proves that the file was applied.
    conf.write(QStringLiteral("SERVER=\r\nDATABASE=%1\r\nUSER_NAME=SYSDBA\r\nPASSWORD=masterkey\r\n").arg(path).toUtf8());
    conf.close();
    {
        TjqnFIBDatabase database;
        database.ConfigFile().Options = TConfigFileOptions(cfoUseUser | cfoUsePassword);
        database.ConfigFile().ConfigFile = confFile;
        database.ConfigFile().SetCharSet(QStringLiteral("UTF8"));
        // The transaction works on the component's inner connection, while the definition is given
        // the component itself, so that its way of opening is the one used.
        FbTransaction transaction(database.Connection());
        TJqnFIBDef def;
        LoadTestDefinition(def);
        def.SetDatabase(&database);
        def.SetTransaction(&transaction);
        EXPECT_EQ(def.OpenDatabase(false, ProgramDate()), iboNewFile);
        EXPECT_TRUE(QFile::exists(path));
    }

    // Each statement of the new file's script is named, in order, while the database is adapted.
    QStringList lines;
    int statements = 0;
    // Separates the numbered statement lines, whose count depends on the model, from the fixed
    // steps, which are compared as a whole below.
    for (const QString &line : home.logLines(QStringLiteral("datenbank.open.log"))) {
        if (!line.startsWith(QStringLiteral("Anweisung "))) {
            lines << line;
            continue;
        }
        // Each statement has to follow the line that announces the change, with no other step
        // between. While the list is still empty, value() gives an empty string for index -1 and
        // the check fails without a crash.
        EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("Datenbank wird nun angepasst"));
        // The counter rises with each line, so the numbers must start at 1 and have no gap.
        EXPECT_TRUE(line.startsWith(QStringLiteral("Anweisung %1: ").arg(++statements))) << qPrintable(line);
    }
    // Without this the checks in the loop would pass unnoticed if no statement had been logged.
    EXPECT_GT(statements, 0);
    ASSERT_EQ(lines.size(), 10) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Start: ")));
    // The first line is checked by its beginning alone, the other nine in full. The connection
    // file appears twice: at the first attempt and again after the database has been created.
    EXPECT_EQ(lines.mid(1).join(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Open: ") + path, QStringLiteral("Open: ") + confFile,
                           QStringLiteral("Datenbank erzeugen"), QStringLiteral("Datenbank wurde erzeugt"),
                           QStringLiteral("Open: ") + confFile, QStringLiteral("Datenbank geoeffnet"),
                           QStringLiteral("Datenbank wird nun angepasst"), QStringLiteral("Datenbank wurde angepasst"),
                           QStringLiteral("Ende:")})
                  .join(QLatin1Char('\n')));
}
