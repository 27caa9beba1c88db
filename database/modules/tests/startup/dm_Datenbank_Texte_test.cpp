// Texts an older database stored without a character set: each read as what it is when the
// upgrade gives its column or domain the Unicode set, and an upgrade killed inside that
// conversion finished by the next start as if it had never been ended.

#include "dm_Datenbank.h"
#include "BundeslandAbfrage.h"

#include "DefinitionDatabase.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ProgramExit.h"
#include "Patience.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "Win1252.h"
#include "jqnFIBDef.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

// In a child run of this program: the database, the program file and where the start ends.
const char *const ChildDatabase = "ORGA_TEXTE_DATENBANK";
const char *const ChildProgram = "ORGA_TEXTE_PROGRAMM";
const char *const ChildEnd = "ORGA_TEXTE_ENDE";

// Windows-1252 bytes of "Geschwisterermäßigung × 0,5".
const char *const Formel = "47657363687769737465726572 6DE4DF6967756E6720D720302C35";

// An older database: a column of its own type and two domains without a character set, one
// shorter than the definition's and used by columns of three tables, one of the full length.
QStringList Older()
{
    return {"UPDATE JQN$UPDATE SET SQL='alt'",
            "ALTER TABLE QJ_ADR DROP FF_01",
            "ALTER TABLE QJ_ADR ADD FF_01 VARCHAR(60) CHARACTER SET NONE",
            "ALTER TABLE QJ_CALCF DROP FORMEL",
            "DROP DOMAIN QJ_FORMEL",
            "CREATE DOMAIN QJ_FORMEL AS VARCHAR(200) CHARACTER SET NONE",
            "ALTER TABLE QJ_CALCF ADD FORMEL QJ_FORMEL",
            "ALTER TABLE QJ_ADR ADD FORMEL QJ_FORMEL",
            "ALTER TABLE QJ_KITA ADD FORMEL QJ_FORMEL",
            "ALTER DOMAIN QJ_GLAEUBIGERID TYPE VARCHAR(35) CHARACTER SET NONE",
            "INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita 1')",
            QStringLiteral("UPDATE QJ_KITA SET FORMEL=x'%1' WHERE ID=1").arg(QString::fromLatin1(Formel).remove(u' ')),
            // Enough Windows-1252 texts that their copy is a long one.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < 3000) DO BEGIN "
            "INSERT INTO QJ_ADR (ID, ART, KURZ, FF_01) VALUES (:I, 'Z', 'Adresse ' || :I, x'4DFC686C6520616D2042616368'); "
            "I = I + 1; END END"};
}

// The values of the older database, as stored and as read after the upgrade; nullptr: the
// bytes stay as stored.
const struct {
    const char *table;
    const char *column;
    int id;
    const char *bytes;
    const char *text;
} Texts[] = {
    {"QJ_ADR", "FF_01", 70, "4DFC686C6520616D2042616368", "Mühle am Bach"},  // Windows-1252
    {"QJ_ADR", "FF_01", 71, "47726FDF9647657261 75", "Groß–Gerau"},           // Windows-1252, also UTF-8
    {"QJ_ADR", "FF_01", 72, "4772C3BCC39F65", "Grüße"},                      // UTF-8 or Windows-1252 "GrÃ¼ÃŸe"
    {"QJ_ADR", "FORMEL", 70, Formel, "Geschwisterermäßigung × 0,5"},
    {"QJ_ADR", "GLAEUBIGERID", 70, "476CE4756269676572", "Gläubiger"},
    {"QJ_ADR", "GLAEUBIGERID", 71, "444539385A5A5A3039", "DE98ZZZ09"},
};

QString Hex(const char *Bytes)
{
    return QString::fromLatin1(Bytes).remove(u' ');
}

QStringList OlderWithTexts()
{
    QStringList statements = Older();
    for (const int id : {70, 71, 72})
        statements << QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (%1, 'Z', 'Adresse %1')").arg(id);
    for (const auto &t : Texts)
        statements << QStringLiteral("UPDATE %1 SET %2=x'%3' WHERE ID=%4").arg(t.table, t.column, Hex(t.bytes)).arg(t.id);
    return statements;
}

// Past the hold of an upgrade that was killed, as an administrator reads it.
FbConnectionParams PastTheHold(const QString &Database)
{
    FbConnectionParams params = TestDatabase::embeddedParams(Database);
    params.noDbTriggers = true;
    return params;
}

QStringList Lines(const QString &Database, const QStringList &Queries)
{
    FbConnection connection(PastTheHold(Database));
    connection.attach();
    FbTransaction transaction(connection);
    QStringList lines;
    for (const QString &sql : Queries) {
        FbQuery query(transaction);
        query.setSql(sql);
        for (query.execute(); !query.eof(); query.next())
            lines << query.field(0).asText();
    }
    return lines;
}

// The catalogue (columns with source, type, length and character set; domains; keys, indexes,
// triggers and procedures) and the rows of the texts, as bytes.
QStringList CatalogueAndRows(const QString &Database)
{
    return Lines(Database,
                 {"SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ' ' || TRIM(RF.RDB$FIELD_SOURCE) || ' ' "
                  "|| F.RDB$FIELD_TYPE || '/' || COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) || '/' || "
                  "COALESCE(F.RDB$CHARACTER_SET_ID, 0) || '/' || COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF "
                  "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0)=0 ORDER BY 1",
                  "SELECT 'Domäne ' || TRIM(RDB$FIELD_NAME) || ' ' || RDB$FIELD_TYPE || '/' || COALESCE(RDB$CHARACTER_LENGTH, "
                  "RDB$FIELD_LENGTH) || '/' || COALESCE(RDB$CHARACTER_SET_ID, 0) FROM RDB$FIELDS WHERE "
                  "COALESCE(RDB$SYSTEM_FLAG, 0)=0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$' ORDER BY 1",
                  "SELECT TRIM(RDB$CONSTRAINT_TYPE) || ' ' || TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS ORDER BY 1",
                  "SELECT 'Index ' || TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0 ORDER BY 1",
                  "SELECT 'Trigger ' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0 ORDER BY 1",
                  "SELECT 'Prozedur ' || TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES ORDER BY 1",
                  "SELECT ID || ' ' || KURZ || ' ' || COALESCE(CAST(FF_01 AS VARCHAR(180) CHARACTER SET OCTETS), '-') || ' ' || "
                  "COALESCE(CAST(FORMEL AS VARCHAR(765) CHARACTER SET OCTETS), '-') || ' ' || "
                  "COALESCE(CAST(GLAEUBIGERID AS VARCHAR(105) CHARACTER SET OCTETS), '-') FROM QJ_ADR ORDER BY ID",
                  "SELECT ID || ' ' || COALESCE(CAST(FORMEL AS VARCHAR(765) CHARACTER SET OCTETS), '-') FROM QJ_KITA ORDER BY ID"});
}

// While it lives, the federal-state question answers North Rhine-Westphalia.
struct NordrheinWestfalen {
    struct Answer : BundeslandAbfrage {
        TLand Frage() override { return TLand::NW; }
    };
    NordrheinWestfalen() { BundeslandAbfrage::exchange(std::make_unique<Answer>()); }
    ~NordrheinWestfalen() { BundeslandAbfrage::exchange(nullptr); }
};

// A program installed in a temporary folder with an older database (TextUpgradeTest) or, in a
// child run, that program's start ended at a statement of its upgrade.
class TextUpgradeTest : public ::testing::Test {
protected:
    TextUpgradeTest()
        : home("HOME", QFile::encodeName(root.filePath("home"))),
          config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("home/.config")))
    {
        QDir(root.path()).mkpath("prog");
        programFile = root.filePath("prog/Orgadesk");
        QFile(programFile).open(QIODevice::WriteOnly);
        QFile(root.filePath("prog/libfbclient.so.2")).open(QIODevice::WriteOnly);
        database = root.filePath("prog/Orgadesk.fdb");
        QFile file(root.filePath("prog/Orgadesk.ibconf"));
        file.open(QIODevice::WriteOnly);
        file.write(QStringList{"DATABASE=" + database, "USER_NAME=SYSDBA"}.join("\r\n").toUtf8() + "\r\n");
    }
    ~TextUpgradeTest() override
    {
        SingleInstances::releaseAll();
        SetProgramArguments({});
    }

    // The program's database of this build, its structure and rows made older by Statements,
    // kept beside as Older.fdb.
    void InstallOlder(const QStringList &Statements)
    {
        ASSERT_TRUE(QFile::copy(DefinitionDatabase::templatePath(), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        {
            FbConnection connection(TestDatabase::embeddedParams(database));
            connection.attach();
            connection.executeImmediate(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                                       "'PROJEKTBUILD', '%1')")
                                            .arg(TDatenbank::ProgrammBuild));
            for (const QString &sql : Statements)
                connection.executeImmediate(sql);
        }
        ASSERT_TRUE(QFile::copy(database, older()));
    }
    QString older() const { return root.filePath("Older.fdb"); }
    void RestoreOlder()
    {
        SingleInstances::releaseAll();
        QFile::remove(database);
        ASSERT_TRUE(QFile::copy(older(), database));
    }

    // A start of the program in this process; false with what it showed when it failed.
    ::testing::AssertionResult StartHere()
    {
        SingleInstances::releaseAll();
        SetProgramArguments({programFile});
        Datenbank().ProgrammDatei = programFile;
        ui->messages.clear();
        try {
            if (Datenbank().OpenMandant(3))
                return ::testing::AssertionSuccess();
        } catch (const EProgramEnded &) {
        }
        QStringList shown;
        for (const UserInteraction::Message &m : ui->messages)
            shown << m.text;
        return ::testing::AssertionFailure() << shown.join(u'\n').toStdString();
    }

    // A start in a process of its own, killed where End says (ChildStart); false when it was
    // not killed.
    bool StartKilled(const QString &End, std::string &Output)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(ChildDatabase, database);
        environment.insert(ChildProgram, programFile);
        environment.insert(ChildEnd, End);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                      {QStringLiteral("--gtest_filter=TextUpgradeChild.DISABLED_Start"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
        EXPECT_TRUE(process.waitForFinished(PatienceMs));
        Output = process.readAll().toStdString();
        return process.exitStatus() == QProcess::CrashExit;
    }

    QString Read(const QString &sql)
    {
        const QStringList lines = Lines(database, {sql});
        return lines.value(0);
    }
    QString Protocol() const
    {
        QFile file(root.filePath("home/Documents/Quendel_Korrektur_Struktur.txt"));
        return file.open(QIODevice::ReadOnly) ? TextFile::decode(file.readAll()).lines.join(u'\n') : QString();
    }

    NordrheinWestfalen bundesland;
    QTemporaryDir root;
    QString database;
    QString programFile;
    ScopedEnvironment home;
    ScopedEnvironment config;
    ScopedHeadless ui;
    ScopedProgramExit exit;
};

// Each text reads as what it was written as: a column or domain decides from all its values
// whether a value that is also valid UTF-8 is Windows-1252 text; one that it cannot tell stays
// as it is and is named with its row. A domain is converted as its columns are.
TEST_F(TextUpgradeTest, EveryTextIsReadAsWhatItWasWrittenAs)
{
    // Helper columns an earlier program left without the name of their column: one holding
    // texts, beside a column this upgrade converts, and an empty one.
    InstallOlder(OlderWithTexts()
                 + QStringList{"ALTER TABLE QJ_KITA ADD QJ$TEXT VARCHAR(60)", "UPDATE QJ_KITA SET QJ$TEXT='Mühle' WHERE ID=1",
                               "ALTER TABLE QJ_ELTERN ADD QJ$TEXT VARCHAR(60)"});
    ASSERT_TRUE(StartHere());
    EXPECT_EQ(Read("SELECT LIST(TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME)) FROM RDB$RELATION_FIELDS "
                   "WHERE RDB$FIELD_NAME STARTING WITH 'QJ$TEXT'"),
              "QJ_KITA.QJ$TEXT");
    EXPECT_EQ(Read("SELECT QJ$TEXT FROM QJ_KITA WHERE ID=1"), QString::fromUtf8("Mühle"));
    for (const auto &t : Texts)
        EXPECT_EQ(Read(QStringLiteral("SELECT %1 FROM %2 WHERE ID=%3").arg(t.column, t.table).arg(t.id)),
                  QString::fromUtf8(t.text))
            << t.table << "." << t.column << " " << t.id;
    EXPECT_EQ(Read("SELECT FORMEL FROM QJ_KITA WHERE ID=1"), QString::fromUtf8("Geschwisterermäßigung × 0,5"));
    EXPECT_EQ(Read("SELECT LIST(TRIM(RDB$FIELD_NAME) || ' ' || RDB$CHARACTER_SET_ID || '/' || RDB$CHARACTER_LENGTH, ', ') "
                   "FROM (SELECT * FROM RDB$FIELDS WHERE RDB$FIELD_NAME IN ('QJ_FORMEL', 'QJ_GLAEUBIGERID') ORDER BY 1)"),
              "QJ_FORMEL 3/255, QJ_GLAEUBIGERID 3/35");
    const QString protocol = Protocol();
    for (const char *named : {"QJ_ADR.FF_01: 2.002 Texte als Windows-1252 gelesen", "QJ_ADR.FORMEL: 1 Text als Windows-1252",
                              "QJ_KITA.FORMEL: 1 Text als Windows-1252", "QJ_ADR.GLAEUBIGERID: 1 Text als Windows-1252",
                              "QJ_KITA.QJ$TEXT: Hilfsspalte einer abgebrochenen Umwandlung"})
        EXPECT_TRUE(protocol.contains(QString::fromUtf8(named))) << named << "\n" << protocol.toStdString();
    EXPECT_FALSE(protocol.contains("(ID 71)")) << "Groß–Gerau is told by its UTF-8 reading";
    EXPECT_FALSE(protocol.contains("(ID 72)")) << "Grüße is UTF-8: Windows-1252 would hold each letter in one byte";
}

// Values of two address columns without character set, each in Rows rows (from ID 5000 on), and
// what they read after the upgrade. Named: how many of them the protocol lists as not told for
// sure; Windows-1252 holds each letter of "Gärtnerin" in a byte of its own, "Ė" (the UTF-8
// reading of C4 96, "Ä–" in Windows-1252) it lacks.
const struct {
    const char *column;
    const char *bytes;
    int rows;
    const char *text;
    int named;
} Mixed[] = {
    {"FF_01", "4DFC686C65", 1, "Mühle", 0},
    {"FF_01", "47C3A472746E6572696E", 300, "Gärtnerin", 0},
    {"FF_01", "C4964772757070 65", 5, "ĖGruppe", 5},
    {"FF_01", "47726FDF96 4765726175", 1500, "Groß–Gerau", 0},
    {"FF_02", "C4964772757070 65", 2, "ĖGruppe", 2},
};

// A column that cannot be told is named once, with its count and a few rows; the protocol lists
// each of its values, and the start's message asks for no more than a look at them.
TEST_F(TextUpgradeTest, TextsThatCannotBeToldAreNamedOncePerColumn)
{
    QStringList older{"UPDATE JQN$UPDATE SET SQL='alt'"};
    for (const char *column : {"FF_01", "FF_02"})
        older << QStringLiteral("ALTER TABLE QJ_ADR DROP %1").arg(column)
              << QStringLiteral("ALTER TABLE QJ_ADR ADD %1 VARCHAR(60) CHARACTER SET NONE").arg(column);
    int first = 5000;
    for (const auto &m : Mixed) {
        older << QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I < %2) DO BEGIN "
                                "INSERT INTO QJ_ADR (ID, ART, KURZ, %3) VALUES (:I, 'Z', 'Adresse ' || :I, x'%4'); "
                                "I = I + 1; END END")
                     .arg(first)
                     .arg(first + m.rows)
                     .arg(m.column, Hex(m.bytes));
        first += m.rows;
    }
    InstallOlder(older);
    ASSERT_TRUE(StartHere());

    const QString protocol = Protocol();
    first = 5000;
    for (const auto &m : Mixed) {
        SCOPED_TRACE(m.text);
        EXPECT_EQ(Read(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(%1) || ' ' || MAX(%1) FROM QJ_ADR WHERE ID BETWEEN %2 AND %3")
                           .arg(m.column)
                           .arg(first)
                           .arg(first + m.rows - 1)),
                  QStringLiteral("%1 %2 %2").arg(m.rows).arg(QString::fromUtf8(m.text)));
        first += m.rows;
        const QString text = QString::fromUtf8(m.text);
        EXPECT_EQ(protocol.count(QStringLiteral(".%1: \"%2\"").arg(m.column, text)), m.named) << protocol.toStdString();
    }
    for (const char *once : {"QJ_ADR.FF_01: 5 Texte nicht sicher", "QJ_ADR.FF_02: 2 Texte nicht sicher"})
        EXPECT_EQ(protocol.count(QString::fromUtf8(once)), 1) << once << "\n" << protocol.toStdString();
    QString shown;
    for (const UserInteraction::Message &m : ui->messages)
        if (m.text.contains("Quendel_Korrektur_Struktur.txt"))
            shown = m.text;
    EXPECT_TRUE(shown.contains("für 2 Datenfelder")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Support")) << shown.toStdString();
}

// Helper columns an earlier program left inside its conversion without the name of their
// column, each in a table of its own: one column of the table is empty wherever the helper
// holds a text and long enough (of the definition's character set already, or still without
// one), two are, none is, or only the column of a key (an appointment's UID, which no
// conversion moves through a helper). Texts that stay are listed with their rows.
const struct {
    const char *name;
    const char *table;
    QStringList older;
    const char *column;  // where the texts are after the start; nullptr: they stay in the helper
    const char *text;
    const char *note;
} Helpers[] = {
    {"one column, its type changed", "QJ_SCHICHT",
     {"INSERT INTO QJ_SCHICHT (ID, KITA_ID, KURZ, QJ$TEXT) VALUES (900001, 0, '', 'Frühdienst')"}, "KURZ", "Frühdienst",
     "QJ_SCHICHT.KURZ: 1 Text aus der Hilfsspalte QJ$TEXT einer abgebrochenen Umwandlung zurückgeschrieben"},
    {"one column, still without character set", "QJ_BEOB",
     {"ALTER TABLE QJ_BEOB DROP STICHWORT", "ALTER TABLE QJ_BEOB ADD STICHWORT VARCHAR(60) CHARACTER SET NONE",
      "INSERT INTO QJ_BEOB (ID, QJ$TEXT) VALUES (900001, 'Läuft frei')"},
     "STICHWORT", "Läuft frei", "QJ_BEOB.STICHWORT: 1 Text aus der Hilfsspalte QJ$TEXT"},
    {"two columns, one of them a key", "QJ_BIC",
     {"INSERT INTO QJ_BIC (ID, BIC, KURZ, QJ$TEXT) VALUES (900001, '', '', 'Sparkasse')"}, "KURZ", "Sparkasse",
     "QJ_BIC.KURZ: 1 Text aus der Hilfsspalte QJ$TEXT einer abgebrochenen Umwandlung zurückgeschrieben"},
    {"two columns", "QJ_TODO",
     {"INSERT INTO QJ_TODO (ID, QJ$TEXT) VALUES (900001, 'Elternabend vorbereiten')",
      "INSERT INTO QJ_TODO (ID, QJ$TEXT) VALUES (900002, 'Gärtnerin anrufen')"},
     nullptr, "Elternabend vorbereiten",
     "QJ_TODO.QJ$TEXT: Hilfsspalte einer abgebrochenen Umwandlung mit 2 Texten, jede der Spalten KURZ, LANG, VERZEICHNIS "
     "kann sie aufnehmen; sie bleiben dort erhalten und stehen mit ihren Datensätzen in der Liste am Ende. Gehört ein "
     "Text in ein Feld seines Datensatzes, tragen Sie ihn im Programm dort ein"},
    {"no column", "QJ_LOCK", {"INSERT INTO QJ_LOCK (ID, DURCHWEN, QJ$TEXT) VALUES (900001, 'Anna', 'Büro')"}, nullptr,
     "Büro", "QJ_LOCK.QJ$TEXT: Hilfsspalte einer abgebrochenen Umwandlung mit 1 Text, keine Spalte der Tabelle kann sie"},
    {"only the column of a key", "QJ_TERMIN",
     {"INSERT INTO QJ_TERMIN (ID, KURZ, LANG, LOCATION, ICS_STAND, QJ$TEXT) VALUES "
      "(900001, 'Ausflug', 'Ausflug in den Wald', 'Hof', 'a1', 'Mühle am Bach')"},
     nullptr, "Mühle am Bach",
     "QJ_TERMIN.QJ$TEXT: Hilfsspalte einer abgebrochenen Umwandlung mit 1 Text, keine Spalte der Tabelle kann sie"},
};

TEST_F(TextUpgradeTest, AHelperColumnOfAnEarlierProgramGoesBackToTheOneColumnThatFits)
{
    QStringList older{"UPDATE JQN$UPDATE SET SQL='alt'"};
    for (const auto &h : Helpers)
        older << QStringLiteral("ALTER TABLE %1 ADD QJ$TEXT VARCHAR(60)").arg(h.table) << h.older;
    InstallOlder(older);
    ASSERT_TRUE(StartHere());
    const QString protocol = Protocol();
    for (const auto &h : Helpers) {
        SCOPED_TRACE(h.name);
        const QString column = h.column ? QString::fromLatin1(h.column) : QStringLiteral("QJ$TEXT");
        EXPECT_EQ(Read(QStringLiteral("SELECT %1 FROM %2 WHERE ID=900001").arg(column, h.table)), QString::fromUtf8(h.text));
        EXPECT_EQ(Read(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='%1' AND "
                                      "RDB$FIELD_NAME='QJ$TEXT'")
                           .arg(h.table)),
                  h.column ? "0" : "1");
        EXPECT_TRUE(protocol.contains(QString::fromUtf8(h.note))) << protocol.toStdString();
        if (!h.column) {
            const QString listed = QStringLiteral("%1 (ID 900001).QJ$TEXT: \"%2\"").arg(h.table, QString::fromUtf8(h.text));
            EXPECT_TRUE(protocol.contains(listed)) << listed.toStdString() << "\n" << protocol.toStdString();
        }
    }
}

// A start ended inside a conversion left the moved texts in helper columns that name their
// column, one whose type had changed and one still without a character set; then another
// program entered values in some of the emptied rows. The next start gives each text back where
// its column is still empty; a value entered since stays, and so does the text beside it, in
// the helper, listed with its row.
TEST_F(TextUpgradeTest, AValueEnteredWhileAConversionStoodIsNeverWrittenOver)
{
    const struct {
        const char *table;
        const char *column;
        int id;
        const char *entered;  // nullptr: the column stayed empty
        const char *moved;    // what the helper holds
        const char *after;    // the column after the start
    } rows[] = {
        {"QJ_TERMIN", "LOCATION", 900001, nullptr, "Mühle am Bach", "Mühle am Bach"},
        {"QJ_TERMIN", "LOCATION", 900002, "Neuer Treffpunkt", "Mühle am Bach", "Neuer Treffpunkt"},
        {"QJ_ADR", "FF_01", 900003, nullptr, "Groß–Gerau", "Groß–Gerau"},
        {"QJ_ADR", "FF_01", 900004, "Neuer Ort", "Mühle", "Neuer Ort"},
    };
    QStringList older{"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TABLE QJ_ADR DROP FF_01",
                      "ALTER TABLE QJ_ADR ADD FF_01 VARCHAR(60) CHARACTER SET NONE"};
    for (const char *table : {"QJ_TERMIN", "QJ_ADR"}) {
        const bool termin = qstrcmp(table, "QJ_TERMIN") == 0;
        older << QStringLiteral("ALTER TABLE %1 ADD QJ$TEXT VARCHAR(%2)").arg(table).arg(termin ? 128 : 60)
              << QStringLiteral("COMMENT ON COLUMN %1.QJ$TEXT IS '%2'").arg(table, termin ? "LOCATION" : "FF_01");
    }
    for (const auto &r : rows) {
        const bool adresse = qstrcmp(r.table, "QJ_ADR") == 0;
        older << QStringLiteral("INSERT INTO %1 (ID, KURZ%2, QJ$TEXT) VALUES (%3, 'Zeile %3'%4, '%5')")
                     .arg(r.table, adresse ? QStringLiteral(", ART") : QString())
                     .arg(r.id)
                     .arg(adresse ? QStringLiteral(", 'Z'") : QString(), QString::fromUtf8(r.moved));
        if (r.entered)
            older << QStringLiteral("UPDATE %1 SET %2='%3' WHERE ID=%4").arg(r.table, r.column, r.entered).arg(r.id);
    }
    InstallOlder(older);
    ASSERT_TRUE(StartHere());
    const QString protocol = Protocol();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(Read(QStringLiteral("SELECT %1 FROM %2 WHERE ID=%3").arg(r.column, r.table).arg(r.id)),
                  QString::fromUtf8(r.after));
        EXPECT_EQ(Read(QStringLiteral("SELECT QJ$TEXT FROM %1 WHERE ID=%2").arg(r.table).arg(r.id)),
                  r.entered ? QString::fromUtf8(r.moved) : QString());
        if (r.entered) {
            const QString listed = QStringLiteral("%1 (ID %2).%3: \"%4\" behalten, vorher \"%5\" (in der Hilfsspalte QJ$TEXT)")
                                       .arg(r.table)
                                       .arg(r.id)
                                       .arg(r.column, QString::fromUtf8(r.entered), QString::fromUtf8(r.moved));
            EXPECT_TRUE(protocol.contains(listed)) << listed.toStdString() << "\n" << protocol.toStdString();
            const QString note = QStringLiteral("%1.%2: 1 Text aus der Hilfsspalte QJ$TEXT einer abgebrochenen Umwandlung "
                                                "nicht zurückgeschrieben, weil das Feld seither einen neuen Wert erhielt")
                                     .arg(r.table, r.column);
            EXPECT_TRUE(protocol.contains(note)) << note.toStdString() << "\n" << protocol.toStdString();
        }
    }
}

// A start killed after each statement of the conversion of a column and of a domain, in the
// middle of a long copy, and once more while the next start undoes what the first left: the
// start after it leaves the catalogue and the rows of an upgrade that was never ended.
TEST_F(TextUpgradeTest, AnUpgradeKilledInsideItsTextConversionIsEndedByTheNextStart)
{
    InstallOlder(OlderWithTexts());
    ASSERT_TRUE(StartHere());
    const QStringList whole = CatalogueAndRows(database);

    // Each end: "k|text": killed after the k-th commit from the statement holding text;
    // "lock|text|id": killed in the statement holding text once it has changed rows, held at
    // row id by a lock. Helpers: the helper columns the kills leave.
    const struct {
        const char *name;
        QStringList ends;
        int helpers;
    } cases[] = {
        {"column helper added", {"1|QJ_ADR ADD QJ$TEXT VARCHAR(60)"}, 1},
        {"column texts moved", {"1|FOR SELECT FF_01 FROM QJ_ADR"}, 1},
        {"column retyped", {"1|ALTER TABLE QJ_ADR ALTER FF_01 TYPE"}, 1},
        {"column texts back", {"1|UPDATE QJ_ADR SET FF_01=QJ$TEXT"}, 1},
        {"column helper dropped", {"2|UPDATE QJ_ADR SET FF_01=QJ$TEXT"}, 0},
        {"domain texts moved", {"1|FOR SELECT FORMEL FROM QJ_KITA"}, 2},
        {"domain retyped", {"1|ALTER DOMAIN QJ_FORMEL"}, 2},
        {"in the middle of the copy", {"lock|FOR SELECT FF_01 FROM QJ_ADR|2999"}, 1},
        {"and again once the copy is back", {"1|FOR SELECT FF_01 FROM QJ_ADR", "1|FOR SELECT FF_01 FROM QJ_ADR"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RestoreOlder();
        for (const QString &end : c.ends) {
            std::string output;
            EXPECT_TRUE(StartKilled(end, output)) << "not killed at " << end.toStdString() << "\n" << output;
        }
        EXPECT_EQ(Read("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME STARTING WITH 'QJ$TEXT'"),
                  QString::number(c.helpers));
        ASSERT_TRUE(StartHere());
        const QStringList after = CatalogueAndRows(database);
        QStringList difference;
        for (const QString &line : whole)
            if (!after.contains(line))
                difference << "- " + line;
        for (const QString &line : after)
            if (!whole.contains(line))
                difference << "+ " + line;
        EXPECT_EQ(difference.join(u'\n'), QString());
    }
}

// Raises SIGKILL after the Count-th commit since a statement holding Text ran.
void KillAfterCommits(int Count, const QString &Text)
{
    TJqnFIBDef::StatementHook = [Count, Text, seen = false, commits = 0](const QString &Statement, bool Done) mutable {
        if (!Done)
            return;
        if (!seen) {
            seen = Statement.contains(Text);
            return;
        }
        if (Statement.trimmed().compare(QLatin1String("commit"), Qt::CaseInsensitive) == 0 && ++commits == Count)
            std::raise(SIGKILL);
    };
}

// Raises SIGKILL inside the statement holding Text once it has changed rows: another
// attachment holds row Id of QJ_ADR, where the statement waits.
void KillInside(const QString &Text, int Id, const QString &Database)
{
    TJqnFIBDef::StatementHook = [Text, Id, Database](const QString &Statement, bool Done) {
        if (Done || !Statement.contains(Text))
            return;
        std::promise<void> held;
        std::thread([&held, Id, Database] {
            FbConnection connection(PastTheHold(Database));
            connection.attach();
            FbTransaction lock(connection);
            FbQuery update(lock);
            update.setSql(QStringLiteral("UPDATE QJ_ADR SET KURZ=KURZ WHERE ID=%1").arg(Id));
            update.execute();
            held.set_value();
            for (;;) {
                FbTransaction look(connection);
                FbQuery query(look);
                query.setSql("SELECT COALESCE(MAX(R.MON$RECORD_UPDATES), 0) FROM MON$STATEMENTS S JOIN MON$RECORD_STATS R "
                             "ON R.MON$STAT_ID=S.MON$STAT_ID WHERE S.MON$ATTACHMENT_ID<>CURRENT_CONNECTION AND S.MON$STATE=1");
                query.execute();
                if (query.field(0).asInt64() > 0)
                    std::raise(SIGKILL);
                query.close();
                look.commit();
            }
        }).detach();
        held.get_future().wait();
    };
}

}  // namespace

// The child run of AnUpgradeKilledInsideItsTextConversionIsEndedByTheNextStart.
TEST(TextUpgradeChild, DISABLED_Start)
{
    const QString end = qEnvironmentVariable(ChildEnd);
    if (end.isEmpty())
        GTEST_SKIP();
    const QStringList parts = end.split(u'|');
    if (parts[0] == QLatin1String("lock"))
        KillInside(parts[1], parts[2].toInt(), qEnvironmentVariable(ChildDatabase));
    else
        KillAfterCommits(parts[0].toInt(), parts[1]);
    NordrheinWestfalen bundesland;
    ScopedHeadless ui;
    ScopedProgramExit exit;
    const QString program = qEnvironmentVariable(ChildProgram);
    SetProgramArguments({program});
    Datenbank().ProgrammDatei = program;
    try {
        Datenbank().OpenMandant(3);
    } catch (const std::exception &e) {
        std::printf("%s\n", e.what());
    }
    for (const auto &message : ui->messages)
        std::printf("%s\n", message.text.toUtf8().constData());
    TJqnFIBDef::StatementHook = nullptr;
    SingleInstances::releaseAll();
}
