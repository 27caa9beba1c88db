// vz7_fib: metadata, DDL and generator routines and the default connection file.

#include "vz7_fib.h"

#include "FbQuery.h"
#include "TextFile.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The first column of the first row as text (empty without a row); the query closed.
QString firstColumnText(FbQuery &query, int column = 0)
{
    // The query stays open on the same row, which lets ForeignKeyExists call this twice for two
    // columns of one row. Closing is left to the caller. A column number beyond the result gives
    // an empty text, not an error.
    const QString text = query.eof() || query.fieldCount() <= column ? QString() : query.field(column).asText();
    return text;
}

// Runs sql with its values; true when its first column names name.
bool runExistenceTest(FbQuery &query, const QString &sql, const TSqlWerte &werte, const QString &name)
{
    ExecSQL(query, sql, werte);
    const QString found = firstColumnText(query);
    query.close();
    // Firebird stores system names in fixed-length columns padded with blanks, hence the trimmed
    // comparison. Without a row the found text is empty, so the name must not be blank; the
    // callers return early for blank names.
    return SameTextTrim(found, name);
}

// Runs one DDL step and commits it, so that the next step sees it.
void runStep(FbQuery &query, const QString &sql)
{
    ExecSQL(query, sql);
    CloseQueryAndCommit(query);
}

// Undo steps run after a failure; their own failures must not hide the first error.
void tryStep(FbQuery &query, const QString &sql)
{
    try {
        // A failed step can leave its transaction open, so it is rolled back before the undo step
        // starts.
        RollbackIfActive(query.transaction());
        runStep(query, sql);
    } catch (const std::exception &) {
        try {
            RollbackIfActive(query.transaction());
        } catch (const std::exception &) {
        }
    }
}

// If the table already has a column of this name, adding it fails and ChangeFieldToVarchar stops
// before it has changed anything.
const QString TempColumn = QStringLiteral("C_TEMP");

}  // namespace

// Finds user tables only; views and system tables are filtered out. The name is compared as
// passed, without the UPPER that FieldExists uses, so it must be spelled as stored, which for
// names created without quotes means upper case.
bool TableExists(FbQuery &Query, const QString &Table)
{
    if (IsBlank(Table))
        return false;
    // Platzhalter takes a name and a value and returns the text that goes into the SQL, while the
    // values travel in this object. It is passed on by reference and is already filled when the
    // statement runs.
    TSqlWerte werte;
    return runExistenceTest(Query,
                            QStringLiteral("SELECT RDB$RELATION_NAME  FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG=0   AND "
                                           "RDB$VIEW_BLR IS NULL   AND RDB$RELATION_NAME=")
                                + werte.Platzhalter(QStringLiteral("TABELLE"), Table),
                            werte, Table);
}

bool FieldExists(FbQuery &Query, const QString &Table, const QString &Field)
{
    if (IsBlank(Table) || IsBlank(Field))
        return false;
    TSqlWerte werte;
    return runExistenceTest(Query,
                            QStringLiteral("SELECT    RDB$RELATION_FIELDS.RDB$FIELD_NAME FROM    RDB$RELATION_FIELDS "
                                           "WHERE    RDB$RELATION_FIELDS.RDB$RELATION_NAME = UPPER(")
                                + werte.Platzhalter(QStringLiteral("TABELLE"), Table)
                                + QStringLiteral(")    AND RDB$RELATION_FIELDS.RDB$FIELD_NAME = UPPER(")
                                + werte.Platzhalter(QStringLiteral("FELD"), Field) + u')',
                            werte, Field);
}

// The join returns one row per indexed column, all with the same index name, so reading the first
// row is enough. Names starting with RDB$ are excluded, which keeps DropIndexIfExists away from
// indexes that Firebird named itself.
bool IndexExists(FbQuery &Query, const QString &Index)
{
    if (IsBlank(Index))
        return false;
    TSqlWerte werte;
    return runExistenceTest(Query,
                            QStringLiteral("select i.rdb$index_name,  \ti.rdb$unique_flag,  \ti.rdb$relation_name,  "
                                           "\ts.rdb$field_name  from \trdb$indices i, rdb$index_segments s  where "
                                           "i.rdb$index_name=s.rdb$index_name   and i.rdb$index_name not like 'RDB$%'"
                                           "  and i.rdb$index_name = UPPER(")
                                + werte.Platzhalter(QStringLiteral("INDEXNAME"), Index) + u')',
                            werte, Index);
}

// A constraint counts only if it is a foreign key and belongs to the given table. Both names are
// compared as passed, in the spelling stored in the database. A key over several columns gives
// several rows, of which the first is read.
bool ForeignKeyExists(FbQuery &Query, const QString &Table, const QString &Constraint)
{
    if (IsBlank(Table) || IsBlank(Constraint))
        return false;
    TSqlWerte werte;
    ExecSQL(Query,
            QStringLiteral("SELECT  rc.RDB$CONSTRAINT_NAME AS constraint_name, i.RDB$RELATION_NAME AS table_name FROM "
                           "RDB$INDEX_SEGMENTS s LEFT JOIN RDB$INDICES i ON i.RDB$INDEX_NAME = s.RDB$INDEX_NAME LEFT "
                           "JOIN RDB$RELATION_CONSTRAINTS rc ON rc.RDB$INDEX_NAME = s.RDB$INDEX_NAME WHERE "
                           "rc.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND i.RDB$RELATION_NAME = ")
                + werte.Platzhalter(QStringLiteral("TABELLE"), Table) + QStringLiteral(" AND rc.RDB$CONSTRAINT_NAME = ")
                + werte.Platzhalter(QStringLiteral("CONSTRAINTNAME"), Constraint)
                + QStringLiteral(" ORDER BY s.RDB$FIELD_POSITION"),
            werte);
    const QString constraint = firstColumnText(Query, 0);
    const QString table = firstColumnText(Query, 1);
    Query.close();
    return SameTextTrim(constraint, Constraint) && SameTextTrim(table, Table);
}

// SQL accepts no placeholder for an object name, so the name becomes part of the statement here
// and in the drop routines below; pass only valid identifiers. Unlike runStep, these routines do
// not call CloseQueryAndCommit.
void DropIndexIfExists(FbQuery &Query, const QString &Index)
{
    if (IndexExists(Query, Index))
        ExecSQL(Query, QStringLiteral("DROP INDEX ") + Index);
}

void DropFieldIfExists(FbQuery &Query, const QString &Table, const QString &Field)
{
    if (FieldExists(Query, Table, Field))
        ExecSQL(Query, QStringLiteral("ALTER TABLE ") + Table + QStringLiteral(" DROP ") + Field);
}

void DropTableIfExists(FbQuery &Query, const QString &Table)
{
    if (TableExists(Query, Table))
        ExecSQL(Query, QStringLiteral("DROP TABLE ") + Table);
}

void DropForeignKeyIfExists(FbQuery &Query, const QString &Table, const QString &Constraint)
{
    if (ForeignKeyExists(Query, Table, Constraint))
        ExecSQL(Query, QStringLiteral("ALTER TABLE ") + Table + QStringLiteral(" DROP CONSTRAINT ") + Constraint);
}

// Changes the type by way of a second column. For NAME and length 80: add C_TEMP as VARCHAR(80),
// copy NAME into it, drop NAME, rename C_TEMP to NAME. Each step is committed, so a later failure
// can't be rolled back as a whole and needs undo steps. Only the data and the new type are carried
// over; a default, NOT NULL or index of the old column is not created again. An unknown field is
// left without an error.
void ChangeFieldToVarchar(FbQuery &Query, const QString &Table, const QString &Field, int Length)
{
    if (!FieldExists(Query, Table, Field))
        return;
    const QString addTemp = QStringLiteral(" ALTER TABLE ") + Table + QStringLiteral(" ADD ") + TempColumn
                          + QStringLiteral(" VARCHAR(") + QString::number(Length) + u')';
    const QString dropTemp = QStringLiteral(" ALTER TABLE ") + Table + QStringLiteral(" DROP ") + TempColumn;
    // Step 1: a failure changes nothing (a C_TEMP of an earlier run stays untouched).
    runStep(Query, addTemp);
    // Steps 2 and 3: the original column still holds the data; only C_TEMP goes again.
    try {
        // A value longer than Length makes this update fail; the original column is then still
        // complete.
        runStep(Query, QStringLiteral(" UPDATE ") + Table + QStringLiteral(" SET ") + TempColumn
                           + QStringLiteral(" = ") + Field);
        runStep(Query, QStringLiteral(" ALTER TABLE ") + Table + QStringLiteral(" DROP ") + Field);
    } catch (const std::exception &) {
        tryStep(Query, dropTemp);
        // Passes on the first error. Failures inside tryStep are handled there and do not replace
        // it.
        throw;
    }
    // Step 4: the data lies in C_TEMP only; when the rename fails, the column is made again
    // under its name (already of the new type) with the data, so that nothing is stranded.
    try {
        runStep(Query, QStringLiteral(" ALTER TABLE ") + Table + QStringLiteral(" ALTER ") + TempColumn
                           + QStringLiteral(" TO ") + Field);
    } catch (const std::exception &) {
        tryStep(Query, QStringLiteral(" ALTER TABLE ") + Table + QStringLiteral(" ADD ") + Field
                           + QStringLiteral(" VARCHAR(") + QString::number(Length) + u')');
        tryStep(Query, QStringLiteral(" UPDATE ") + Table + QStringLiteral(" SET ") + Field + QStringLiteral(" = ")
                           + TempColumn);
        if (FieldExists(Query, Table, Field))
            tryStep(Query, dropTemp);
        throw;
    }
}

// A step of 0 reads the generator without advancing it. RDB$DATABASE holds exactly one row, so
// there is one result and no test for an empty one.
qint64 GetGeneratorValue(FbQuery &Query, const QString &Generator)
{
    ExecSQL(Query, QStringLiteral("SELECT GEN_ID( ") + Generator + QStringLiteral(", 0 ) FROM RDB$DATABASE"));
    const qint64 value = Query.field(0).asInt64();
    Query.close();
    return value;
}

bool SyncGeneratorToMaxID(FbQuery &Query, const QString &Generator, const QString &Table)
{
    bool result = false;
    try {
        ExecSQL(Query, QStringLiteral("SELECT GEN_ID( ") + Generator + QStringLiteral(", 0 ) FROM RDB$DATABASE"));
        const qint64 g = Query.field(0).asInt64();
        ExecSQL(Query, QStringLiteral("SELECT MAX(ID) FROM ") + Table);
        const qint64 m = Query.field(0).asInt64();
        // The generator is only ever raised. At 120 with a highest ID of 135 it is set to 135 and
        // the next step of 1 gives 136; at 140 it stays, because lowering it could hand out
        // numbers that were used before.
        if (g < m) {
            ExecSQL(Query, QStringLiteral("SET GENERATOR ") + Generator + QStringLiteral(" TO ") + QString::number(m));
            result = true;
        }
    } catch (const std::exception &) {
        // A generator that could not be read or set was not raised.
        result = false;
    }
    // A failure while closing must not change the result, since the generator may already have
    // been set.
    try {
        Query.close();
    } catch (const std::exception &) {
    }
    return result;
}

// Empties the tables but keeps them. It runs from the end of the list to its start, so a table
// that refers to another must stand after it: with B referring to A, the order A, B deletes the
// rows of B first and the foreign key is not violated.
void DeleteAllTablesOfSchema(const QStringList *TableNames, FbQuery *Query)
{
    if (!TableNames || !Query)
        return;
    for (qsizetype i = TableNames->size() - 1; i >= 0; --i)
        ExecSQL(*Query, QStringLiteral("DELETE FROM ") + TableNames->at(i));
}

QStringList DefaultConnectionFileLines(const QString &DatabasePath, bool ServerCommentedOut)
{
    return {
        QStringLiteral("# Bitte passen Sie diese Datei an Ihren Datenbankserver an"),
        QStringLiteral("USER_NAME=SYSDBA"),
        QStringLiteral("PASSWORD=vogelhaus"),
        QStringLiteral("DATABASE=") + DatabasePath,
        QStringLiteral("# Wenn der Datenbankserver auf einem anderen Rechner läuft"),
        QStringLiteral("# tragen Sie bitte die IP-Adresse ein und entfernen das \"#\""),
        ServerCommentedOut ? QStringLiteral("#SERVER=localhost") : QStringLiteral("SERVER=localhost"),
        QStringLiteral("# Wenn Sie nicht mit dem FIREBIRD-Datenbankserver arbeiten,"),
        QStringLiteral("# dann setzen Sie bitte ein \"#\" vor die folgende Zeile"),
        QStringLiteral("FIREBIRD=JA"),
    };
}

bool WriteDefaultConnectionFile(const QString &ConnFileName, const QString &DatabasePath)
{
    try {
        // Without a name the file takes the program's own path and name; in both cases the
        // extension is replaced.
        const QString base = ConnFileName.isEmpty() ? GetExeFileName() : ConnFileName;
        const QString name = ChangeFileExtTo(base, QStringLiteral(".IBConf"));
        // ".ibconf" and ".IBConf" name the same connection file.
        if (QFileInfo::exists(ResolvePathCase(name)))
            return true;
        ForceDirMsg(FilePathOf(DatabasePath), false);
        // The client library beside the program means a local client: the server line stays off.
        const QString dir = GetProgramDir();
        const bool localClient =
            QFileInfo::exists(dir + QStringLiteral("libfbclient.so.2")) || QFileInfo::exists(dir + QStringLiteral("libfbclient.so"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // The comment lines contain an umlaut, so the encoding matters: whoever reads the file
        // must decode it as Windows-1252 as well.
        const QByteArray bytes =
            TextFile::encode(DefaultConnectionFileLines(DatabasePath, localClient), TextFile::Encoding::Windows1252);
        const bool written = file.write(bytes) == bytes.size();
        // Closing writes out buffered bytes before the file is looked up on disk.
        file.close();
        return written && QFileInfo::exists(name);
    } catch (const std::exception &) {
        return false;
    }
}
