// The engine's errors that a user can meet while saving or deleting reach the user in German,
// naming the field where there is one: a text longer than its column, a key that exists
// already, a row that others still refer to, a full disk. The engine's own text follows on the next lines.

#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "SmallDisk.h"
#include "TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Provokes engine errors and compares the German text put in front of them. The cases commit
// nothing, so one case's rows are not left for the next.
class FbErrorMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The three text columns of MELDUNG_ADR differ in character set, since how a length is
        // measured depends on it: KURZ is also limited in bytes, while NAM and ORT report
        // characters.
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE MELDUNG_ADR (ID INTEGER NOT NULL PRIMARY KEY, "
                           "NAM VARCHAR(60) CHARACTER SET UTF8, ORT VARCHAR(30), KURZ VARCHAR(60) CHARACTER SET UNICODE_FSS)"),
            // A day of a person once, as the attendance planner keeps it.
            QStringLiteral("CREATE TABLE MELDUNG_ANW (ID INTEGER NOT NULL PRIMARY KEY, ART CHAR(1), "
                           "PERSON_ID INTEGER, DATUM DATE)"),
            QStringLiteral("CREATE UNIQUE INDEX MELDUNG_ANW_EINDEUTIG ON MELDUNG_ANW (ART, PERSON_ID, DATUM)"),
            // A note on an address, which keeps the address from being deleted.
            QStringLiteral("CREATE TABLE MELDUNG_NOTIZ (ID INTEGER NOT NULL PRIMARY KEY, "
                           "ADR_ID INTEGER REFERENCES MELDUNG_ADR (ID))"),
        });
    }

    // The message of the error Body raises ("" when it raises none).
    static QString MessageOf(const std::function<void(FbQuery &)> &Body)
    {
        // A fresh transaction for each body, never committed here, so even the inserts that
        // succeed are not kept.
        FbTransaction transaction(TestDatabase::instance().connection());
        FbQuery query(transaction);
        try {
            Body(query);
        } catch (const FbError &e) {
            return e.message();
        }
        // Reached when the body ran without an error; the cases that expect a row to be accepted
        // compare against this empty text.
        return QString();
    }
    // For statements without parameters; values stand in the text itself, which also changes what
    // an error can say about the field.
    static void Run(FbQuery &Query, const QString &Sql)
    {
        Query.setSql(Sql);
        Query.execute();
    }
};

// Runs a table of statements, each in its own transaction, and compares the first line of the
// resulting message. An empty expected line means that the statement has to succeed.
TEST_F(FbErrorMessages, OverlongTextsTakenKeysAndReferencedRowsAreExplainedInGerman)
{
    // One character more than NAM holds. In UTF-8 these are 122 bytes, well below the 240 such a
    // column may need, so the limit has to be counted in characters.
    const QString lang61 = QString(61, u'ä');
    // Builds a body for one insert. Both values are captured by copy, because the body runs later,
    // when the arguments of this call are gone.
    const auto Insert = [](int ID, const QString &Kurz) {
        return [ID, Kurz](FbQuery &q) {
            q.setSql(QStringLiteral("INSERT INTO MELDUNG_ADR (ID, KURZ) VALUES (%1, :KURZ)").arg(ID));
            q.param(QStringLiteral("KURZ")).setText(Kurz);
            q.execute();
        };
    };
    struct Case {
        const char *name;
        std::function<void(FbQuery &)> body;
        // Just the German line is fixed; the engine's wording after it is not compared.
        QString firstLine;
    };
    // For KURZ the character limit comes first: 61 emoji would also exceed the bytes with 366, yet
    // get the message about 60 characters. Below that the bytes decide: 45 * 6 = 270 and 31 * 6 =
    // 186 are too many, while 30 * 6 = 180 just fits, "Oma " with 29 emoji needs 4 + 174 = 178,
    // and 60 umlauts need 120.
    const Case cases[] = {
        {"text parameter",
         [&](FbQuery &q) {
             q.setSql(QStringLiteral("INSERT INTO MELDUNG_ADR (ID, NAM) VALUES (1, :NAM)"));
             q.param(QStringLiteral("NAM")).setText(lang61);
             q.execute();
         },
         QStringLiteral("Der Text im Feld NAM ist länger, als das Feld fasst (höchstens 60 Zeichen); es wurde nichts "
                        "gespeichert.")},
        // A UNICODE_FSS column of 60 characters holds 60 characters (an emoji one) in 180 bytes,
        // each UTF-16 unit encoded on its own: a letter without accent 1, an umlaut 2, an emoji 6.
        {"45 emoji in a UNICODE_FSS column", Insert(15, QString::fromUtf16(u"😀").repeated(45)),
         QStringLiteral("Der Text im Feld KURZ ist länger, als das Feld fasst (höchstens 180 Byte, der Text hat 270; ein "
                        "Buchstabe ohne Akzent zählt 1 Byte, ein Umlaut 2, ein Emoji 6); es wurde nichts gespeichert.")},
        {"31 emoji in a UNICODE_FSS column", Insert(16, QString::fromUtf16(u"😀").repeated(31)),
         QStringLiteral("Der Text im Feld KURZ ist länger, als das Feld fasst (höchstens 180 Byte, der Text hat 186; ein "
                        "Buchstabe ohne Akzent zählt 1 Byte, ein Umlaut 2, ein Emoji 6); es wurde nichts gespeichert.")},
        {"61 emoji in a UNICODE_FSS column", Insert(17, QString::fromUtf16(u"😀").repeated(61)),
         QStringLiteral("Der Text im Feld KURZ ist länger, als das Feld fasst (höchstens 60 Zeichen); es wurde nichts "
                        "gespeichert.")},
        {"\"Oma \" and 29 emoji are stored", Insert(18, QStringLiteral("Oma ") + QString::fromUtf16(u"😀").repeated(29)), QString()},
        {"30 emoji are stored", Insert(19, QString::fromUtf16(u"😀").repeated(30)), QString()},
        {"60 umlauts are stored", Insert(20, QString(60, u'ä')), QString()},
        {"update parameter in a single-byte column",
         [&](FbQuery &q) {
             // The row has to exist for the update to reach it; both statements share the
             // transaction.
             Run(q, QStringLiteral("INSERT INTO MELDUNG_ADR (ID, ORT) VALUES (2, 'Köln')"));
             q.setSql(QStringLiteral("UPDATE MELDUNG_ADR SET NAM=:NAM, ORT=:ORT WHERE ID=2"));
             // The first parameter fits and the second does not, so the message has to name the
             // field really at fault and not simply the first.
             q.param(QStringLiteral("NAM")).setText(QStringLiteral("kurz"));
             q.param(QStringLiteral("ORT")).setText(QString(31, u'x'));
             q.execute();
         },
         QStringLiteral("Der Text im Feld ORT ist länger, als das Feld fasst (höchstens 30 Zeichen); es wurde nichts "
                        "gespeichert.")},
        {"text in the statement",
         [&](FbQuery &q) { Run(q, QStringLiteral("INSERT INTO MELDUNG_ADR (ID, ORT) VALUES (3, '%1')").arg(QString(31, u'x'))); },
         QStringLiteral("Ein Text ist länger, als sein Feld in der Datenbank fasst (höchstens 30 Zeichen); es wurde "
                        "nichts gespeichert.")},
        {"primary key",
         [&](FbQuery &q) {
             // The same key twice within one transaction is enough for the violation; no second
             // user is needed.
             Run(q, QStringLiteral("INSERT INTO MELDUNG_ADR (ID) VALUES (4)"));
             Run(q, QStringLiteral("INSERT INTO MELDUNG_ADR (ID) VALUES (4)"));
         },
         QStringLiteral("Ein Datensatz mit denselben Werten ist bereits gespeichert, womöglich inzwischen an einem "
                        "anderen Arbeitsplatz (Feld ID). Bitte laden Sie die Daten neu und prüfen Sie Ihre Eingabe.")},
        {"unique index of three fields",
         [&](FbQuery &q) {
             // The IDs differ, so the primary key is satisfied and the index over three fields is
             // what refuses the second row. The message lists its fields in index order.
             Run(q, QStringLiteral("INSERT INTO MELDUNG_ANW (ID, ART, PERSON_ID, DATUM) VALUES (1, 'M', 7, '2024-03-04')"));
             Run(q, QStringLiteral("INSERT INTO MELDUNG_ANW (ID, ART, PERSON_ID, DATUM) VALUES (2, 'M', 7, '2024-03-04')"));
         },
         QStringLiteral("Ein Datensatz mit denselben Werten ist bereits gespeichert, womöglich inzwischen an einem "
                        "anderen Arbeitsplatz (Felder ART, PERSON_ID, DATUM). Bitte laden Sie die Daten neu und prüfen Sie "
                        "Ihre Eingabe.")},
        {"row that another table refers to",
         [&](FbQuery &q) {
             // The order matters: the address first, then the note that refers to it, and the
             // delete last, which the foreign key refuses.
             Run(q, QStringLiteral("INSERT INTO MELDUNG_ADR (ID) VALUES (5)"));
             Run(q, QStringLiteral("INSERT INTO MELDUNG_NOTIZ (ID, ADR_ID) VALUES (1, 5)"));
             Run(q, QStringLiteral("DELETE FROM MELDUNG_ADR WHERE ID=5"));
         },
         QStringLiteral("Der Datensatz wird noch von anderen Daten verwendet und kann deshalb nicht gelöscht werden; es "
                        "wurde nichts geändert.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = MessageOf(c.body);
        EXPECT_EQ(message.section(u'\n', 0, 0), c.firstLine) << message.toStdString();
        // The accepted cases have no message at all, so there is no engine text to look for.
        if (!c.firstLine.isEmpty()) {
            EXPECT_GT(message.count(u'\n'), 0) << "the engine's text follows";
        }
    }
}

// A database on a small file system of its own that runs full: the save fails with the German
// message, not the engine's English text alone.
TEST_F(FbErrorMessages, AFullDiskIsExplainedInGerman)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Declared after the folder, so it is destroyed before the folder that contains its path is
    // removed.
    SmallDisk disk(folder.filePath(QStringLiteral("klein")), QStringLiteral("4m"));
    // Where such a file system cannot be set up, the test is skipped with the reason instead of
    // failing.
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString mountPoint = disk.path();

    // Lives outside the block so that the text outlasts it. The block makes the connection go
    // before the disk does, so the database file is no longer in use by then.
    QString message;
    {
        FbConnection connection(TestDatabase::embeddedParams(mountPoint + QStringLiteral("/voll.fdb")));
        connection.create();
        {
            FbTransaction ddl(connection);
            FbQuery create(ddl);
            create.setSql(QStringLiteral("CREATE TABLE DATEN (INHALT BLOB SUB_TYPE 0)"));
            create.execute();
            // The table has to be committed before other transactions can insert into it.
            ddl.commit();
        }
        // 64 blocks of 256 KiB make 16 MiB, far more than the small disk is meant to take, so the
        // loop should end through the error and not by its counter.
        const QByteArray block(256 * 1024, 'x');
        try {
            for (int i = 0; i < 64; ++i) {
                // One transaction per block: what was committed stays and fills the disk, and the
                // error is caught whether the insert or the commit raises it.
                FbTransaction transaction(connection);
                FbQuery insert(transaction);
                insert.setSql(QStringLiteral("INSERT INTO DATEN (INHALT) VALUES (:INHALT)"));
                insert.param(QStringLiteral("INHALT")).setBlob(block);
                insert.execute();
                transaction.commit();
            }
        } catch (const FbError &e) {
            message = e.message();
        }
    }
    // The closing line break in the expected text shows that the engine's own message follows. If
    // no error came, the message is empty and this fails.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei; es wurde nichts "
                                                  "gespeichert. Bitte schaffen Sie Platz auf dem Datenträger und "
                                                  "wiederholen Sie den Vorgang.\n")))
        << message.toStdString();
}

}  // namespace
