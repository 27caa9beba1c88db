/*
 * Rebuilds the SQL script of a Firebird database, or of one object in it, from the engine's system
 * tables and collects it in Items. ExtractObject is the entry point: it empties Items, makes sure
 * a transaction is running, has ReadDatabaseInfo load the dialect, structure version, character
 * sets and collations, and then hands over to one of the List methods. Name, CharsetText and
 * TypeText depend on those loaded values, so they give right results only after that step. The
 * List methods build a query, narrow it when an object is named, run it through ForEach and append
 * text to Items. ListDatabase chains them in an order in which objects come before their users.
 */
#include "jqnFIBExtract.h"

#include "CaseMap.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QRegularExpression>

namespace {

// Some entries of Items carry this break inside them, so an entry is a piece of script and not
// necessarily a single line.
const QString LineBreak = QStringLiteral("\r\n");

// Pairs a value of RDB$FIELD_TYPE with the word SQL uses for it.
struct SQLTypeRow {
    int code;
    const char *name;
};
// Firebird field-type code to name, searched in this order.
const SQLTypeRow TSQLType[] = {
    {7, "SMALLINT"}, {8, "INTEGER"}, {9, "QUAD"},       {10, "FLOAT"},  {14, "CHAR"},      {27, "DOUBLE PRECISION"},
    {37, "VARCHAR"}, {40, "CSTRING"}, {45, "BLOB_ID"},  {261, "BLOB"},  {13, "TIME"},      {12, "DATE"},
    {35, "TIMESTAMP"}, {16, "BIGINT"},
};
// Indexed directly by RDB$FIELD_SUB_TYPE. TypeText checks the range 0 to 8 before it reads from
// here, so a change in the number of entries has to be matched there.
const char *const BlobSubTypes[] = {"UNKNOWN", "TEXT", "BLR", "ACL", "RANGES", "SUMMARY", "FORMAT",
                                    "TRANSACTION_DESCRIPTION", "EXTERNAL_FILE_DESCRIPTION"};
// Indexed by the sub type of an integer column. TypeText reads it for 1 and 2 alone; the empty
// entry just keeps the index equal to the stored value.
const char *const IntegralSubTypes[] = {"", "NUMERIC", "DECIMAL"};
// Indexed by the stored trigger type for the single-action triggers 1 to 6; the empty entry at 0
// lets the type be used as index without a shift.
const char *const TriggerTypes[] = {"", "BEFORE INSERT", "AFTER INSERT", "BEFORE UPDATE", "AFTER UPDATE", "BEFORE DELETE",
                                    "AFTER DELETE"};
// One bit of the privilege mask that ListGrants gathers, with the word it becomes in a GRANT
// statement.
struct PrivRow {
    int bit;
    const char *word;
};
// The bits must agree with the letter map in ListGrants, which sets them. The order here is the
// order of the words in the statement: a mask of 10 (2 for SELECT plus 8 for UPDATE) gives
// "SELECT, UPDATE".
const PrivRow TPrivTypes[] = {{16, "DELETE"}, {32, "EXECUTE"}, {4, "INSERT"}, {2, "SELECT"}, {8, "UPDATE"}, {64, "REFERENCES"}};

QString SQLTypeName(int Code)
{
    // A linear search, because the codes are sparse (7 to 261) and cannot index an array.
    for (const SQLTypeRow &row : TSQLType)
        if (row.code == Code)
            return QLatin1String(row.name);
    // An unlisted code gives a null string, which TypeText passes on as an empty type name.
    return QString();
}

// The type name of a trigger; several actions (Firebird's packed codes) are joined by OR.
QString TriggerTypeName(qint64 Type)
{
    // The six plain types come straight from the table, for example 1 is "BEFORE INSERT" and 6 is
    // "AFTER DELETE".
    if (Type >= 1 && Type <= 6)
        return QLatin1String(TriggerTypes[Type]);
    // Values outside the 16 bits handled below, zero and negative ones included, are written as a
    // bare number.
    if (Type < 1 || Type > 0xFFFF)
        return QString::number(Type);
    static const char *const Actions[] = {"", "INSERT", "UPDATE", "DELETE"};
    QStringList actions;
    for (qint64 rest = (Type - 1) >> 1; rest; rest >>= 2)
        actions.append(QLatin1String(Actions[rest & 3]));
    return QString::fromLatin1((Type - 1) & 1 ? "AFTER " : "BEFORE ") + actions.join(QLatin1String(" OR "));
}

// Lines of a stored source, trimmed, without leading empty lines.
QStringList SourceLines(const QString &Source)
{
    // The two-character break has to stand first in the alternation. With a lone carriage return
    // tried first, each Windows line end would split twice and leave an empty line between all
    // lines.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = Source.trimmed().split(breaks);
    // The trim above has already taken leading blank lines away, so this matters for an empty
    // source: splitting an empty string still yields one empty entry, and removing it makes the
    // result an empty list.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    return lines;
}

// Turns text into an SQL string literal. Quotes inside are doubled, since a single one would end
// the literal early: it's becomes 'it''s'.
QString Literal(const QString &Text)
{
    QString text = Text;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Narrows SQL to the object Name or, without a name, to the objects of Table; returns the
// value for ":P" (null when neither is given, and SQL stays as it is).
QString WhereNameOrTable(QString &SQL, const QString &Name, const char *NameColumn, const QString &Table,
                         const char *TableColumn)
{
    // The test is for null and not for empty, which is why ExtractObject turns an empty name into
    // a null one. The object name wins if both are given. The condition is joined with AND, so the
    // SQL passed in must already have a WHERE clause, and ORDER BY may be added only after this
    // call.
    if (!Name.isNull()) {
        SQL += QStringLiteral(" AND %1 = :P").arg(QLatin1String(NameColumn));
        return Name;
    }
    if (!Table.isNull()) {
        SQL += QStringLiteral(" AND %1 = :P").arg(QLatin1String(TableColumn));
        return Table;
    }
    // A null result tells ForEach to bind nothing, which fits the SQL that was left without ":P".
    return QString();
}

// Lines written before the first object of a list, and not at all when the list is empty.
class Heading {
public:
    // Keeps a reference to the caller's list, so an object of this class must not outlive that
    // list. The lines themselves are held by value.
    Heading(QStringList &Items, QStringList Lines) : m_items(Items), m_lines(std::move(Lines)) {}
    // Meant to be called for each row before its text is appended: the first call writes the
    // lines, later calls do nothing.
    void Write()
    {
        if (!m_written)
            m_items.append(m_lines);
        m_written = true;
    }
    // Lets a caller add closing lines only if the opening ones were written, as ListTriggers does
    // with its terminator switch.
    bool Written() const { return m_written; }

private:
    QStringList &m_items;
    QStringList m_lines;
    bool m_written = false;
};

}  // namespace

// The raw type columns of one field, as ReadFieldType collects them and TypeText turns them into
// SQL. Character set and collation start at -1 because 0 is a real id in the system tables, while
// for the other values 0 serves as "not given".
struct TpFIBExtract::FieldType {
    int type = 0;
    int subType = 0;
    int precision = 0;
    int scale = 0;
    int charLength = 0;
    int length = 0;
    int segmentLength = 0;
    int charsetId = -1;
    int collationId = -1;
};

TpFIBExtract::TpFIBExtract() = default;
TpFIBExtract::~TpFIBExtract() = default;

// Runs one query and calls RowBody for each row. SQL must contain ":P" when Param is not null and
// must not need it otherwise. Each call has a query object of its own, so a row body may start
// another ForEach, as ListTable does through Segments. The template is defined in this source
// file, so code elsewhere cannot instantiate it for new row bodies.
template <typename Row>
void TpFIBExtract::ForEach(const QString &SQL, const QString &Param, Row &&RowBody)
{
    FbQuery query(*Transaction);
    query.setSql(SQL);
    // Null means "no parameter"; an empty but non-null string would still be bound and compared.
    if (!Param.isNull())
        query.param(QStringLiteral("P")).setText(Param);
    query.execute();
    for (; !query.eof(); query.next())
        RowBody(query);
    query.close();
}

// Fills Items for one object type. ObjectName limits the output to one object, and an empty name
// means all of that type, except for eoData, which needs a table. For triggers, foreign keys,
// indexes and checks the flag etTable makes ObjectName the name of a table whose objects are
// wanted. An object type not listed leaves Items empty.
void TpFIBExtract::ExtractObject(int ObjectType, const QString &ObjectName, int ExtractTypes)
{
    // Cleared before the check below, so a call without database or transaction leaves an empty
    // result and not the lines of the previous call.
    Items.clear();
    if (!Database || !Transaction)
        return;
    // The whole database connects when needed and disconnects again.
    const bool connected = ObjectType == eoDatabase && !Database->isConnected();
    if (connected)
        Database->attach();
    // Remembers whether the transaction was started here. One that the caller already had open is
    // used as it is and stays open afterwards.
    const bool started = !Transaction->isActive();
    if (started)
        Transaction->start();
    // Has to come before any List method, and needs the running transaction: quoting of names and
    // the text of types depend on what it loads.
    ReadDatabaseInfo();
    // The List methods treat null as "no filter". An empty non-null string would be bound as a
    // name and match no object.
    const QString name = ObjectName.isEmpty() ? QString() : ObjectName;
    const bool ofTable = ExtractTypes & etTable;
    switch (ObjectType) {
    case eoDatabase:
        ListDatabase();
        break;
    case eoDomain:
        ListDomains(name);
        break;
    case eoTable:
        ListTables(name, ExtractTypes);
        break;
    case eoView:
        ListViews(name, ExtractTypes);
        break;
    case eoProcedure:
        ListProcedures(name, ExtractTypes & etAlterProc);
        break;
    case eoFunction:
        ListFunctions(name);
        break;
    case eoGenerator:
        ListGenerators(name);
        break;
    case eoException:
        ListExceptions(name);
        break;
    case eoBLOBFilter:
        ListFilters(name);
        break;
    case eoRole:
        ListRoles(name);
        break;
    case eoTrigger:
        ofTable ? ListTriggers(QString(), name) : ListTriggers(name, QString());
        break;
    case eoForeign:
        ofTable ? ListForeignKeys(QString(), name) : ListForeignKeys(name, QString());
        break;
    case eoIndexes:
        ofTable ? ListIndexes(QString(), name) : ListIndexes(name, QString());
        break;
    case eoChecks:
        ofTable ? ListChecks(QString(), name) : ListChecks(name, QString());
        break;
    case eoData:
        ListData(name);
        break;
    default:
        break;
    }
    // Ends only a transaction started above, and checks again that it is still active. It comes
    // before the detach, because the transaction lives on that connection.
    if (started && Transaction->isActive())
        Transaction->commit();
    if (connected)
        Database->detach();
}

// --- names and types ------------------------------------------------------------------------

void TpFIBExtract::ReadDatabaseInfo()
{
    // The dialect of the connection is a starting value; the row read next replaces it with the
    // dialect of the database itself, which is the one the script has to follow.
    m_dialect = Database->params().dialect;
    ForEach(QStringLiteral("SELECT MON$ODS_MAJOR, MON$SQL_DIALECT FROM MON$DATABASE"), QString(), [&](FbQuery &q) {
        m_odsMajor = q.field(0).asInt();
        m_dialect = q.field(1).asInt();
    });
    // The maps are emptied first, because the same object can be used again for another database
    // whose ids mean something else.
    m_charsets.clear();
    ForEach(QStringLiteral("SELECT RDB$CHARACTER_SET_ID, RDB$CHARACTER_SET_NAME FROM RDB$CHARACTER_SETS"), QString(),
            [&](FbQuery &q) { m_charsets.insert(q.field(0).asInt(), q.field(1).asText().trimmed()); });
    // Collation ids count within a character set, so the key is the pair of both ids; the
    // collation id alone would be ambiguous.
    m_collations.clear();
    ForEach(QStringLiteral("SELECT RDB$CHARACTER_SET_ID, RDB$COLLATION_ID, RDB$COLLATION_NAME FROM RDB$COLLATIONS"),
            QString(), [&](FbQuery &q) {
                m_collations.insert({q.field(0).asInt(), q.field(1).asInt()}, q.field(2).asText().trimmed());
            });
}

// Writes an identifier as the script needs it. Below dialect 3 there are no quoted identifiers, so
// the name is put in upper case. In dialect 3 a name of capitals, digits, _ and $ that starts with
// a letter stays bare, and another one is quoted with inner quotes doubled: Order Item becomes
// "Order Item". Several List methods have a parameter called Name that hides this method, hence
// their this->Name.
QString TpFIBExtract::Name(const QString &Name) const
{
    const QString name = Name.trimmed();
    if (m_dialect < 3)
        return UpperChars(name);
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(name).hasMatch())
        return name;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Collects the type columns of the current row by column name and not by position, so queries with
// different column lists can share it.
TpFIBExtract::FieldType TpFIBExtract::ReadFieldType(FbQuery &Query) const
{
    // A column missing from the query and a null value both give the fallback. The argument query
    // of ListFunctions, for example, selects no segment length and no collation, which leaves 0
    // and -1.
    auto value = [&](const char *name, int fallback) {
        const int index = Query.fieldIndex(QLatin1String(name));
        return index < 0 || Query.field(index).isNull() ? fallback : Query.field(index).asInt();
    };
    FieldType type;
    type.type = value("RDB$FIELD_TYPE", 0);
    type.subType = value("RDB$FIELD_SUB_TYPE", 0);
    type.precision = value("RDB$FIELD_PRECISION", 0);
    type.scale = value("RDB$FIELD_SCALE", 0);
    type.charLength = value("RDB$CHARACTER_LENGTH", 0);
    type.length = value("RDB$FIELD_LENGTH", 0);
    type.segmentLength = value("RDB$SEGMENT_LENGTH", 0);
    type.charsetId = value("RDB$CHARACTER_SET_ID", -1);
    type.collationId = value("RDB$COLLATION_ID", -1);
    return type;
}

// Gives the character set clause with a leading space, ready to be appended to a type, or nothing
// when the id is absent or unknown to the loaded map.
QString TpFIBExtract::CharsetText(const FieldType &Type) const
{
    if (Type.charsetId < 0)
        return QString();
    const QString charset = m_charsets.value(Type.charsetId);
    if (charset.isEmpty())
        return QString();
    QString text = QStringLiteral(" CHARACTER SET ") + charset;
    // Collation 0 is the default of its character set and -1 means none was read, so neither needs
    // a COLLATE clause. The same goes for a collation that bears the name of the character set.
    if (Type.collationId > 0) {
        const QString collation = m_collations.value({Type.charsetId, Type.collationId});
        if (!collation.isEmpty() && collation != charset)
            text += QStringLiteral(" COLLATE ") + collation;
    }
    return text;
}

// Builds the SQL type from the raw columns. The order of the tests matters: an integer column
// declared NUMERIC or DECIMAL must be caught before its storage type, or the declared precision
// would be lost. CHAR, VARCHAR and BLOB then get their length or sub type, and the rest is the
// plain type name.
QString TpFIBExtract::TypeText(const FieldType &Type, bool ProcedureParameter) const
{
    const QString name = SQLTypeName(Type.type);
    const bool integral = Type.type == 7 || Type.type == 8 || Type.type == 16;
    // Scale is stored as a negative number, so it is negated for the text: a BIGINT with sub type
    // 1, precision 15 and scale -2 gives NUMERIC(15, 2). The sub type is limited to 1 and 2 here,
    // which also keeps the array index in range.
    if (m_odsMajor > 9 && (!ProcedureParameter || m_dialect > 2) && integral && Type.precision != 0
        && (Type.subType == 1 || Type.subType == 2))
        return QStringLiteral("%1(%2, %3)").arg(QLatin1String(IntegralSubTypes[Type.subType])).arg(Type.precision).arg(-Type.scale);
    // Without a usable sub type and precision a negative scale still shows a decimal column. The
    // precision is then taken from what the storage holds: an INTEGER with scale -2 gives
    // NUMERIC(9, 2).
    if (Type.scale < 0) {
        if (Type.type == 7)
            return QStringLiteral("NUMERIC(4, %1)").arg(-Type.scale);
        if (Type.type == 8)
            return QStringLiteral("NUMERIC(9, %1)").arg(-Type.scale);
        if (Type.type == 27)
            return QStringLiteral("NUMERIC(15, %1)").arg(-Type.scale);
    }
    // The length in characters is preferred, since RDB$FIELD_LENGTH counts bytes: a VARCHAR(10) in
    // UTF8 has 40 there. The byte length serves only when no character length is stored.
    if (Type.type == 14 || Type.type == 37)
        return name + QStringLiteral("(%1)").arg(Type.charLength > 0 ? Type.charLength : Type.length) + CharsetText(Type);
    if (Type.type == 261) {
        // Sub types outside the table, such as the negative ones a user may define, are written as
        // numbers.
        const QString sub = Type.subType >= 0 && Type.subType <= 8 ? QLatin1String(BlobSubTypes[Type.subType])
                                                                   : QString::number(Type.subType);
        QString text = name + QStringLiteral(" SUB_TYPE ") + sub + QStringLiteral(" SEGMENT SIZE %1").arg(Type.segmentLength);
        // Only text blobs have a character set, so the clause is left off for the other sub types.
        if (Type.subType == 1)
            text += CharsetText(Type);
        return text;
    }
    return name;
}

// --- procedures -----------------------------------------------------------------------------

void TpFIBExtract::ListProcedureParameters(const QString &Procedure)
{
    // Two passes over RDB$PARAMETER_TYPE: 0 selects the input parameters and 1 the returned ones,
    // which is also the order the statement needs.
    for (int input = 0; input <= 1; ++input) {
        QStringList lines;
        ForEach(QStringLiteral(
                    "SELECT PRM.RDB$PARAMETER_NAME, PRM.RDB$FIELD_SOURCE, PRM.RDB$PARAMETER_MECHANISM, "
                    "PRM.RDB$COLLATION_ID, FLD.RDB$FIELD_TYPE, FLD.RDB$FIELD_SUB_TYPE, FLD.RDB$FIELD_PRECISION, "
                    "FLD.RDB$FIELD_SCALE, FLD.RDB$CHARACTER_LENGTH, FLD.RDB$FIELD_LENGTH, FLD.RDB$SEGMENT_LENGTH, "
                    "FLD.RDB$CHARACTER_SET_ID FROM RDB$PROCEDURE_PARAMETERS PRM JOIN RDB$FIELDS FLD ON "
                    "PRM.RDB$FIELD_SOURCE = FLD.RDB$FIELD_NAME WHERE PRM.RDB$PROCEDURE_NAME = :P AND "
                    "PRM.RDB$PARAMETER_TYPE = %1 ORDER BY PRM.RDB$PARAMETER_NUMBER").arg(input),
                Procedure, [&](FbQuery &q) {
                    // Mechanism 1 marks a parameter declared as TYPE OF a domain, so the domain's
                    // name is written in place of the type behind it.
                    const QString type = q.field(2).asInt() == 1
                        ? QStringLiteral("TYPE OF ") + Name(q.field(1).asText())
                        : TypeText(ReadFieldType(q), true);
                    lines.append(QStringLiteral("  %1 ").arg(Name(q.field(0).asText())) + type);
                });
        // A procedure without parameters on this side gets no brackets at all. It also guarantees
        // that the comma loop below has at least one line.
        if (lines.isEmpty())
            continue;
        for (int i = 0; i < lines.size() - 1; ++i)
            lines[i] += QLatin1Char(',');
        Items.append(input == 0 ? QStringLiteral("(") : QStringLiteral("RETURNS") + LineBreak + QStringLiteral("("));
        Items.append(lines);
        Items.append(QStringLiteral(")"));
    }
    // Written even if there are no parameters, because the body follows directly in the callers.
    Items.append(QStringLiteral("AS"));
}

// Writes procedures either as ALTER statements alone or as a full script that creates them. Names
// and sources are read completely before the writing starts, since the full form goes through the
// list twice.
void TpFIBExtract::ListProcedures(const QString &Name, bool AlterOnly)
{
    QList<QPair<QString, QString>> procedures;
    QString sql = QStringLiteral("SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES");
    // This query has no condition of its own, so the filter begins with WHERE; in most of the
    // other methods it is added with AND.
    if (!Name.isNull())
        sql += QStringLiteral(" WHERE RDB$PROCEDURE_NAME = :P");
    ForEach(sql + QStringLiteral(" ORDER BY RDB$PROCEDURE_NAME"), Name, [&](FbQuery &q) {
        procedures.append({q.field(0).asText().trimmed(), q.field(1).asText()});
    });
    if (procedures.isEmpty())
        return;
    // This form is for changing procedures that already exist: no terminator switch, no commit and
    // no closing terminator are added, so a caller who runs it as a script has to supply them.
    if (AlterOnly) {
        for (const auto &[name, source] : procedures) {
            Items.append(LineBreak + QStringLiteral("ALTER PROCEDURE %1 ").arg(this->Name(name)));
            ListProcedureParameters(name);
            Items.append(SourceLines(source));
        }
        return;
    }
    // The terminator becomes ^ because the bodies contain semicolons, which would otherwise cut
    // the statements apart. With AUTODDL off, the procedures are committed together at the end.
    Items << QStringLiteral("COMMIT WORK;") << QStringLiteral("SET AUTODDL OFF;") << QStringLiteral("SET TERM ^ ;")
          << QStringLiteral("/* Stored procedures */");
    // First every procedure is created with its real parameters and an empty body. Procedures may
    // call each other, even in a circle, and a body compiles only if the procedures it calls
    // exist.
    for (const auto &procedure : procedures) {
        Items.append(QStringLiteral("CREATE PROCEDURE %1 ").arg(this->Name(procedure.first)));
        ListProcedureParameters(procedure.first);
        Items.append(QStringLiteral("BEGIN EXIT; END ^") + LineBreak);
    }
    // Now that all names and parameter lists are known to the engine, the real bodies replace the
    // empty ones, in any order.
    for (const auto &[name, source] : procedures) {
        Items.append(QStringLiteral("ALTER PROCEDURE %1 ").arg(this->Name(name)));
        ListProcedureParameters(name);
        Items.append(SourceLines(source));
        Items.append(QStringLiteral(" ^") + LineBreak);
    }
    Items << QStringLiteral("SET TERM ; ^") << QStringLiteral("COMMIT WORK;") << QStringLiteral("SET AUTODDL ON;");
}

// --- triggers -------------------------------------------------------------------------------

void TpFIBExtract::ListTriggers(const QString &Name, const QString &Table)
{
    // Triggers without a relation are not tied to a table and are left out. Those listed in
    // RDB$CHECK_CONSTRAINTS belong to constraints: the engine creates them along with the
    // constraint, so writing them here would create them twice.
    QString sql = QStringLiteral(
        "SELECT T.RDB$TRIGGER_NAME, T.RDB$RELATION_NAME, T.RDB$TRIGGER_SOURCE, T.RDB$TRIGGER_TYPE, "
        "T.RDB$TRIGGER_SEQUENCE, T.RDB$TRIGGER_INACTIVE, T.RDB$FLAGS FROM RDB$TRIGGERS T "
        "WHERE T.RDB$RELATION_NAME IS NOT NULL AND (T.RDB$SYSTEM_FLAG IS NULL OR T.RDB$SYSTEM_FLAG = 0) "
        "AND NOT EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS C WHERE C.RDB$TRIGGER_NAME = T.RDB$TRIGGER_NAME)");
    const QString param = WhereNameOrTable(sql, Name, "T.RDB$TRIGGER_NAME", Table, "T.RDB$RELATION_NAME");
    // Sorting by table, type and position keeps triggers for the same event together in the order
    // in which they fire.
    sql += QStringLiteral(" ORDER BY T.RDB$RELATION_NAME, T.RDB$TRIGGER_TYPE, T.RDB$TRIGGER_SEQUENCE, T.RDB$TRIGGER_NAME");
    // Opens with the terminator switch only when a trigger follows; the lines that switch it back
    // depend on the same condition after the loop.
    Heading heading(Items, {QStringLiteral("SET TERM ^ ;") + LineBreak,
                            QStringLiteral("/* Triggers only will work for SQL triggers */")});
    ForEach(sql, param, [&](FbQuery &q) {
        heading.Write();
        const bool sqlTrigger = !q.field(6).isNull() && q.field(6).asInt() == 1;
        // A null flag counts as inactive here, just like 1.
        const bool inactive = q.field(5).isNull() || q.field(5).asInt() == 1;
        QStringList lines;
        lines.append(QStringLiteral("CREATE TRIGGER %1 FOR %2 %3%4 %5 POSITION %6")
                         .arg(this->Name(q.field(0).asText()), this->Name(q.field(1).asText()), LineBreak,
                              inactive ? QStringLiteral("INACTIVE") : QStringLiteral("ACTIVE"),
                              TriggerTypeName(q.field(3).asInt64()))
                         .arg(q.field(4).asInt()));
        lines.append(SourceLines(q.field(2).asText()));
        lines.append(QStringLiteral(" ^") + LineBreak);
        // Triggers not marked as defined in SQL are kept for information but wrapped in a comment.
        // First and last line are always there, since the CREATE line and the terminator are added
        // for every trigger, even one with an empty source.
        if (!sqlTrigger) {
            lines.first().prepend(QStringLiteral("/* "));
            lines.last().append(QStringLiteral(" */"));
        }
        Items.append(lines);
    });
    if (heading.Written()) {
        Items.append(QStringLiteral("COMMIT WORK ^"));
        Items.append(QStringLiteral("SET TERM ;^"));
    }
}

// --- domains, tables, views -----------------------------------------------------------------

void TpFIBExtract::ListDomains(const QString &Name)
{
    // Names beginning with RDB$ belong to the domains the engine makes for columns declared with a
    // plain type. They are skipped here, and ListTable writes their type directly at the column.
    QString sql = QStringLiteral(
        "SELECT RDB$FIELD_NAME, RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, RDB$FIELD_PRECISION, RDB$FIELD_SCALE, "
        "RDB$CHARACTER_LENGTH, RDB$FIELD_LENGTH, RDB$SEGMENT_LENGTH, RDB$CHARACTER_SET_ID, RDB$COLLATION_ID, "
        "RDB$DEFAULT_SOURCE, RDB$NULL_FLAG, RDB$VALIDATION_SOURCE FROM RDB$FIELDS "
        "WHERE RDB$FIELD_NAME NOT STARTING WITH 'RDB$' AND (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)");
    if (!Name.isNull())
        sql += QStringLiteral(" AND RDB$FIELD_NAME = :P");
    Heading heading(Items, {QStringLiteral("/* Domain definitions */")});
    ForEach(sql + QStringLiteral(" ORDER BY RDB$FIELD_NAME"), Name, [&](FbQuery &q) {
        heading.Write();
        QString text = QStringLiteral("CREATE DOMAIN %1 AS ").arg(this->Name(q.field(0).asText())) + TypeText(ReadFieldType(q), false);
        // DEFAULT, NOT NULL and CHECK follow in the order the statement expects. The stored
        // default and check sources already begin with their keyword, so they are appended as they
        // are.
        if (!q.field(10).isNull())
            text += QLatin1Char(' ') + q.field(10).asText().trimmed();
        if (!q.field(11).isNull() && q.field(11).asInt() == 1)
            text += QStringLiteral(" NOT NULL");
        if (!q.field(12).isNull())
            text += QLatin1Char(' ') + q.field(12).asText().trimmed();
        Items.append(text + QLatin1Char(';'));
    });
}

// Writes one CREATE TABLE with its columns, primary key and unique constraints. Foreign keys and
// checks come from ListForeignKeys and ListChecks as ALTER TABLE statements, so a table can be
// created before the tables it refers to.
void TpFIBExtract::ListTable(const QString &Table)
{
    QString owner;
    QString externalFile;
    ForEach(QStringLiteral("SELECT RDB$OWNER_NAME, RDB$EXTERNAL_FILE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :P"),
            Table, [&](FbQuery &q) {
                owner = q.field(0).asText().trimmed();
                externalFile = q.field(1).asText().trimmed();
            });
    Items.append(QStringLiteral("%1/* Table: %2, Owner: %3 */%4").arg(LineBreak, Name(Table), owner, LineBreak));
    QString head = QStringLiteral("CREATE TABLE %1 ").arg(Name(Table));
    // Set only for a table whose data lies in a file outside the database.
    if (!externalFile.isEmpty())
        head += QStringLiteral("EXTERNAL FILE %1 ").arg(Literal(externalFile));
    Items.append(head + QLatin1Char('('));
    QStringList columns;
    ForEach(QStringLiteral(
                "SELECT RF.RDB$FIELD_NAME, RF.RDB$FIELD_SOURCE, F.RDB$COMPUTED_SOURCE, RF.RDB$DEFAULT_SOURCE, "
                "RF.RDB$NULL_FLAG, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, "
                "F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH, F.RDB$SEGMENT_LENGTH, F.RDB$CHARACTER_SET_ID, "
                "RF.RDB$COLLATION_ID FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                "WHERE RF.RDB$RELATION_NAME = :P ORDER BY RF.RDB$FIELD_POSITION"),
            Table, [&](FbQuery &q) {
                const QString source = q.field(1).asText().trimmed();
                QString column = QStringLiteral("  ") + Name(q.field(0).asText()) + QLatin1Char(' ');
                // A computed column needs its expression as well as its type. For the others the
                // field source decides: a generated RDB$ name is spelled out as a type, and any
                // other is a domain and is referred to by name, so that the column keeps its link
                // to it.
                if (!q.field(2).isNull())
                    column += TypeText(ReadFieldType(q), false) + QStringLiteral(" COMPUTED BY ") + q.field(2).asText().trimmed();
                else
                    column += source.startsWith(QLatin1String("RDB$")) ? TypeText(ReadFieldType(q), false) : Name(source);
                if (!q.field(3).isNull())
                    column += QLatin1Char(' ') + q.field(3).asText().trimmed();
                if (!q.field(4).isNull() && q.field(4).asInt() == 1)
                    column += QStringLiteral(" NOT NULL");
                columns.append(column);
            });
    // Sorting by type puts PRIMARY KEY before UNIQUE. The constraints join the same list as the
    // columns, so the loop below sets the commas between both kinds.
    ForEach(QStringLiteral("SELECT RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE, RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS "
                           "WHERE RDB$RELATION_NAME = :P AND RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE') "
                           "ORDER BY RDB$CONSTRAINT_TYPE, RDB$CONSTRAINT_NAME"),
            Table, [&](FbQuery &q) {
                const bool primary = q.field(1).asText().trimmed() == QLatin1String("PRIMARY KEY");
                // The column names come from the index behind the constraint; Segments returns
                // them already quoted where needed.
                columns.append(QStringLiteral("  CONSTRAINT %1").arg(Name(q.field(0).asText()))
                               + (primary ? QStringLiteral(" PRIMARY KEY (%1)") : QStringLiteral(" UNIQUE (%1)"))
                                     .arg(Segments(q.field(2).asText().trimmed()).join(QStringLiteral(", "))));
            });
    // Every entry but the last gets a comma. With an empty list the bound is -1 and the loop does
    // not run.
    for (int i = 0; i < columns.size() - 1; ++i)
        columns[i] += QLatin1Char(',');
    Items.append(columns);
    Items.append(QStringLiteral(");"));
}

// Writes all tables, or one table with the extras chosen in Flags. The null test on RDB$VIEW_BLR
// keeps views out, which are stored in the same system table.
void TpFIBExtract::ListTables(const QString &Name, int Flags)
{
    QStringList tables;
    QString sql = QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL "
                                 "AND (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)");
    if (!Name.isNull())
        sql += QStringLiteral(" AND RDB$RELATION_NAME = :P");
    ForEach(sql + QStringLiteral(" ORDER BY RDB$RELATION_NAME"), Name,
            [&](FbQuery &q) { tables.append(q.field(0).asText().trimmed()); });
    for (const QString &table : tables) {
        // Flags count only for a single named table. For the whole database ListDatabase calls the
        // method of each kind itself, and honouring them here would write those objects twice.
        if (!Name.isNull() && (Flags & etDomain)) {
            // The domains must come before the table that uses them. DISTINCT makes sure that a
            // domain shared by several columns is written once.
            QStringList domains;
            ForEach(QStringLiteral("SELECT DISTINCT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :P "
                                   "AND RDB$FIELD_SOURCE NOT STARTING WITH 'RDB$'"),
                    table, [&](FbQuery &q) { domains.append(q.field(0).asText().trimmed()); });
            for (const QString &domain : domains)
                ListDomains(domain);
        }
        ListTable(table);
        if (Name.isNull())
            continue;
        if (Flags & etIndex)
            ListIndexes(QString(), table);
        if (Flags & etForeign)
            ListForeignKeys(QString(), table);
        if (Flags & etCheck)
            ListChecks(QString(), table);
        if (Flags & etTrigger)
            ListTriggers(QString(), table);
        if (Flags & etGrant)
            ListGrants(table);
        if (Flags & etData)
            ListData(table);
    }
}

// Writes each view with an explicit column list, because the stored source holds only the query
// and the view's columns may be named differently. Triggers follow their view if Flags asks for
// them.
void TpFIBExtract::ListViews(const QString &Name, int Flags)
{
    // Each entry holds the view's name, then its owner and source as an inner pair.
    QList<QPair<QString, QPair<QString, QString>>> views;
    QString sql = QStringLiteral("SELECT RDB$RELATION_NAME, RDB$OWNER_NAME, RDB$VIEW_SOURCE FROM RDB$RELATIONS "
                                 "WHERE RDB$VIEW_BLR IS NOT NULL AND (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)");
    if (!Name.isNull())
        sql += QStringLiteral(" AND RDB$RELATION_NAME = :P");
    ForEach(sql + QStringLiteral(" ORDER BY RDB$RELATION_NAME"), Name, [&](FbQuery &q) {
        views.append({q.field(0).asText().trimmed(), {q.field(1).asText().trimmed(), q.field(2).asText()}});
    });
    for (const auto &[view, rest] : views) {
        Items.append(QStringLiteral("%1/* View: %2, Owner: %3 */%4").arg(LineBreak, this->Name(view), rest.first, LineBreak));
        QStringList columns;
        ForEach(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :P "
                               "ORDER BY RDB$FIELD_POSITION"),
                view, [&](FbQuery &q) { columns.append(this->Name(q.field(0).asText())); });
        Items.append(QStringLiteral("CREATE VIEW %1 (").arg(this->Name(view)) + columns.join(QStringLiteral(", ")) + QStringLiteral(") AS"));
        Items.append(SourceLines(rest.second));
        // The semicolon goes onto the last source line, so it must be added before anything else
        // is appended to Items.
        Items.last() += QLatin1Char(';');
        if (Flags & etTrigger)
            ListTriggers(QString(), view);
    }
}

// --- keys, indexes, checks ------------------------------------------------------------------

QStringList TpFIBExtract::Segments(const QString &IndexName)
{
    QStringList segments;
    ForEach(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = :P ORDER BY RDB$FIELD_POSITION"),
            IndexName, [&](FbQuery &q) { segments.append(Name(q.field(0).asText())); });
    return segments;
}

void TpFIBExtract::ListIndexes(const QString &Name, const QString &Table)
{
    // Indexes behind primary, unique and foreign keys are left out, because the engine creates
    // them with the constraint.
    QString sql = QStringLiteral(
        "SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE FROM RDB$INDICES I "
        "WHERE (I.RDB$SYSTEM_FLAG IS NULL OR I.RDB$SYSTEM_FLAG = 0) AND NOT EXISTS (SELECT 1 FROM "
        "RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)");
    const QString param = WhereNameOrTable(sql, Name, "I.RDB$INDEX_NAME", Table, "I.RDB$RELATION_NAME");
    QList<QStringList> indexes;
    ForEach(sql + QStringLiteral(" ORDER BY I.RDB$RELATION_NAME, I.RDB$INDEX_NAME"), param, [&](FbQuery &q) {
        // Each row holds name, table and two optional words. The words carry their own leading
        // space, so an index with neither gives "CREATE INDEX" without a gap.
        indexes.append({q.field(0).asText().trimmed(), q.field(1).asText().trimmed(),
                        q.field(2).asInt() == 1 ? QStringLiteral(" UNIQUE") : QString(),
                        q.field(3).asInt() == 1 ? QStringLiteral(" DESCENDING") : QString()});
    });
    for (const QStringList &index : indexes)
        Items.append(QStringLiteral("CREATE%1%2 INDEX %3 ON %4(").arg(index[2], index[3], this->Name(index[0]), this->Name(index[1]))
                     + Segments(index[0]).join(QStringLiteral(", ")) + QStringLiteral(");"));
}

void TpFIBExtract::ListForeignKeys(const QString &Name, const QString &Table)
{
    // RC is the foreign key, REF holds its rules and UQ is the primary or unique constraint it
    // points to. The index of RC gives the referring columns and the index of UQ the referenced
    // ones.
    QString sql = QStringLiteral(
        "SELECT RC.RDB$CONSTRAINT_NAME, RC.RDB$RELATION_NAME, RC.RDB$INDEX_NAME, REF.RDB$UPDATE_RULE, "
        "REF.RDB$DELETE_RULE, UQ.RDB$RELATION_NAME, UQ.RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
        "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'");
    const QString param = WhereNameOrTable(sql, Name, "RC.RDB$CONSTRAINT_NAME", Table, "RC.RDB$RELATION_NAME");
    QList<QStringList> keys;
    ForEach(sql + QStringLiteral(" ORDER BY RC.RDB$RELATION_NAME, RC.RDB$CONSTRAINT_NAME"), param, [&](FbQuery &q) {
        // Positions in the row: 0 constraint, 1 table, 2 its index, 3 update rule, 4 delete rule,
        // 5 referenced table, 6 its index. The trim is needed for the comparisons with RESTRICT
        // below, since system columns can be padded with blanks.
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row.append(q.field(i).asText().trimmed());
        keys.append(row);
    });
    for (const QStringList &key : keys) {
        QString text = QStringLiteral("ALTER TABLE %1 ADD ").arg(this->Name(key[1]))
            + QStringLiteral("CONSTRAINT %1 ").arg(this->Name(key[0]))
            + QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 ").arg(Segments(key[2]).join(QStringLiteral(", ")), this->Name(key[5]))
            + QLatin1Char('(') + Segments(key[6]).join(QStringLiteral(", ")) + QLatin1Char(')');
        // RESTRICT is what the engine stores when no rule was given, so it is left out; a stored
        // CASCADE in the delete rule gives " ON DELETE CASCADE".
        if (key[3] != QLatin1String("RESTRICT"))
            text += QStringLiteral(" ON UPDATE %1").arg(key[3]);
        if (key[4] != QLatin1String("RESTRICT"))
            text += QStringLiteral(" ON DELETE %1").arg(key[4]);
        Items.append(text + QLatin1Char(';'));
    }
}

void TpFIBExtract::ListChecks(const QString &Name, const QString &Table)
{
    // The engine implements a CHECK with one trigger for insert and one for update, both with the
    // same source. Type 1, BEFORE INSERT, picks one of them, so that each constraint is written
    // once.
    QString sql = QStringLiteral(
        "SELECT RC.RDB$CONSTRAINT_NAME, RC.RDB$RELATION_NAME, T.RDB$TRIGGER_SOURCE FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$CHECK_CONSTRAINTS CC ON CC.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
        "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = CC.RDB$TRIGGER_NAME "
        "WHERE RC.RDB$CONSTRAINT_TYPE = 'CHECK' AND T.RDB$TRIGGER_TYPE = 1");
    const QString param = WhereNameOrTable(sql, Name, "RC.RDB$CONSTRAINT_NAME", Table, "RC.RDB$RELATION_NAME");
    ForEach(sql + QStringLiteral(" ORDER BY RC.RDB$RELATION_NAME, RC.RDB$CONSTRAINT_NAME"), param, [&](FbQuery &q) {
        const QString constraint = q.field(0).asText().trimmed();
        QString text = QStringLiteral("ALTER TABLE %1 ADD").arg(this->Name(q.field(1).asText()));
        // Names starting with INTEG_ are given by the engine to constraints declared without one.
        // They are dropped, so that the new database assigns its own and no clash arises.
        if (!constraint.startsWith(QLatin1String("INTEG_")))
            text += QStringLiteral("%1CONSTRAINT %2 ").arg(LineBreak + QStringLiteral("  "), this->Name(constraint));
        else
            text += QLatin1Char(' ');
        // The trigger source already contains the word CHECK and the condition.
        Items.append(text + q.field(2).asText().trimmed() + QLatin1Char(';'));
    });
}

// --- generators, exceptions, functions, filters, roles, grants, data ------------------------

void TpFIBExtract::ListGenerators(const QString &Name)
{
    QString sql = QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)");
    if (!Name.isNull())
        sql += QStringLiteral(" AND RDB$GENERATOR_NAME = :P");
    ForEach(sql + QStringLiteral(" ORDER BY RDB$GENERATOR_NAME"), Name,
            [&](FbQuery &q) { Items.append(QStringLiteral("CREATE GENERATOR %1%2").arg(this->Name(q.field(0).asText()), QStringLiteral(";"))); });
}

void TpFIBExtract::ListExceptions(const QString &Name)
{
    QString sql = QStringLiteral("SELECT RDB$EXCEPTION_NAME, RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)");
    if (!Name.isNull())
        sql += QStringLiteral(" AND RDB$EXCEPTION_NAME = :P");
    Heading heading(Items, {QStringLiteral("/*  Exceptions */")});
    ForEach(sql + QStringLiteral(" ORDER BY RDB$EXCEPTION_NAME"), Name, [&](FbQuery &q) {
        heading.Write();
        Items.append(QStringLiteral("CREATE EXCEPTION %1 %2%3").arg(this->Name(q.field(0).asText()), Literal(q.field(1).asText()), QStringLiteral(";")));
    });
}

void TpFIBExtract::ListFunctions(const QString &Name)
{
    QList<QStringList> functions;
    // The condition on the module name keeps functions that live in an external library, the ones
    // this declaration form is for.
    QString sql = QStringLiteral("SELECT RDB$FUNCTION_NAME, RDB$MODULE_NAME, RDB$ENTRYPOINT, RDB$RETURN_ARGUMENT FROM RDB$FUNCTIONS "
                                 "WHERE RDB$MODULE_NAME IS NOT NULL AND (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)");
    if (!Name.isNull())
        sql += QStringLiteral(" AND RDB$FUNCTION_NAME = :P");
    ForEach(sql + QStringLiteral(" ORDER BY RDB$FUNCTION_NAME"), Name, [&](FbQuery &q) {
        // Positions: 0 name, 1 module, 2 entry point, 3 the argument position that holds the
        // return value. The position is kept as text to fit the list and is compared as text
        // below.
        functions.append({q.field(0).asText().trimmed(), q.field(1).asText().trimmed(), q.field(2).asText().trimmed(),
                          QString::number(q.field(3).asInt())});
    });
    if (functions.isEmpty())
        return;
    Items.append(QStringLiteral("%1/*  External Function declarations */%2").arg(LineBreak, LineBreak));
    for (const QStringList &function : functions) {
        QStringList arguments;
        QString result;
        ForEach(QStringLiteral("SELECT RDB$ARGUMENT_POSITION, RDB$MECHANISM, RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, "
                               "RDB$FIELD_PRECISION, RDB$FIELD_SCALE, RDB$CHARACTER_LENGTH, RDB$FIELD_LENGTH, "
                               "RDB$CHARACTER_SET_ID FROM RDB$FUNCTION_ARGUMENTS WHERE RDB$FUNCTION_NAME = :P "
                               "ORDER BY RDB$ARGUMENT_POSITION"),
                function[0], [&](FbQuery &q) {
                    QString type = TypeText(ReadFieldType(q), false);
                    const int mechanism = q.field(1).asInt();
                    // The return value is stored among the arguments. With a return position of 0,
                    // the row at position 0 becomes the RETURNS clause and the rows from 1 on are
                    // the parameters.
                    if (QString::number(q.field(0).asInt()) == function[3]) {
                        // Mechanism 0 returns by value, and a negative one marks memory that the
                        // engine has to free; a positive one adds nothing.
                        if (mechanism == 0)
                            type += QStringLiteral(" BY VALUE ");
                        else if (mechanism < 0)
                            type += QStringLiteral(" FREE_IT");
                        result = type;
                    } else {
                        arguments.append(type);
                    }
                });
        Items.append(QStringLiteral("DECLARE EXTERNAL FUNCTION %1").arg(this->Name(function[0])));
        if (!arguments.isEmpty())
            Items.append(QStringLiteral("  ") + arguments.join(QStringLiteral(", ")));
        Items.append(QStringLiteral("RETURNS ") + result);
        Items.append(QStringLiteral("ENTRY_POINT '%1' MODULE_NAME '%2'%3%4%5").arg(function[2], function[1], QStringLiteral(";"), LineBreak, QString()));
    }
}

// Writes each filter as two entries, the declaration with its blob sub types as numbers and then
// the library part that ends the statement.
void TpFIBExtract::ListFilters(const QString &Name)
{
    QString sql = QStringLiteral("SELECT RDB$FUNCTION_NAME, RDB$INPUT_SUB_TYPE, RDB$OUTPUT_SUB_TYPE, RDB$ENTRYPOINT, "
                                 "RDB$MODULE_NAME FROM RDB$FILTERS");
    if (!Name.isNull())
        sql += QStringLiteral(" WHERE RDB$FUNCTION_NAME = :P");
    Heading heading(Items, {QStringLiteral("/*  BLOB Filter declarations */")});
    ForEach(sql + QStringLiteral(" ORDER BY RDB$FUNCTION_NAME"), Name, [&](FbQuery &q) {
        heading.Write();
        Items.append(QStringLiteral("DECLARE FILTER %1 INPUT_TYPE %2 OUTPUT_TYPE %3")
                         .arg(this->Name(q.field(0).asText())).arg(q.field(1).asInt()).arg(q.field(2).asInt()));
        Items.append(QStringLiteral("%1ENTRY_POINT '%2' MODULE_NAME '%3'%4")
                         .arg(QStringLiteral("  "), q.field(3).asText().trimmed(), q.field(4).asText().trimmed(), QStringLiteral(";")));
    });
}

// The owner appears only in a comment, because CREATE ROLE has no clause for it.
void TpFIBExtract::ListRoles(const QString &Name)
{
    QString sql = QStringLiteral("SELECT RDB$ROLE_NAME, RDB$OWNER_NAME FROM RDB$ROLES WHERE (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)");
    if (!Name.isNull())
        sql += QStringLiteral(" AND RDB$ROLE_NAME = :P");
    Heading heading(Items, {QStringLiteral("/* Grant Roles for this database */")});
    ForEach(sql + QStringLiteral(" ORDER BY RDB$ROLE_NAME"), Name, [&](FbQuery &q) {
        heading.Write();
        const QString role = this->Name(q.field(0).asText());
        Items.append(QStringLiteral("/* Role: %1, Owner: %2 */").arg(role, q.field(1).asText().trimmed()));
        Items.append(QStringLiteral("CREATE ROLE ") + role + QLatin1Char(';'));
    });
}

// Writes the grants on one object, or all of them. The system table has a row for each single
// privilege, so the rows are first gathered into masks and then written as one statement per user,
// object and grant option.
void TpFIBExtract::ListGrants(const QString &Object)
{
    // One statement to be written. For a role membership, relation holds the role's name and the
    // mask stays 0.
    struct Grant {
        QString user;
        QString relation;
        int objectType = 0;
        int privileges = 0;
        bool grantOption = false;
        bool role = false;
    };
    QList<Grant> grants;
    // The owner of RDB$DATABASE is the owner of the database, whose rights need no grant, so those
    // rows are left out.
    QString sql = QStringLiteral(
        "SELECT P.RDB$USER, P.RDB$RELATION_NAME, P.RDB$OBJECT_TYPE, P.RDB$PRIVILEGE, P.RDB$GRANT_OPTION FROM "
        "RDB$USER_PRIVILEGES P WHERE P.RDB$GRANTOR IS NOT NULL AND P.RDB$USER <> (SELECT R.RDB$OWNER_NAME FROM "
        "RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = 'RDB$DATABASE')");
    if (!Object.isNull())
        sql += QStringLiteral(" AND P.RDB$RELATION_NAME = :P");
    ForEach(sql + QStringLiteral(" ORDER BY P.RDB$RELATION_NAME, P.RDB$USER"), Object, [&](FbQuery &q) {
        const QString user = q.field(0).asText().trimmed();
        const QString relation = q.field(1).asText().trimmed();
        const QString privilege = q.field(3).asText().trimmed();
        // Letters of RDB$PRIVILEGE to bits of TPrivTypes. M is membership in a role and has no
        // word in that table, hence 0; the role flag records it instead.
        static const QMap<QString, int> Bits = {{QStringLiteral("D"), 16}, {QStringLiteral("X"), 32}, {QStringLiteral("I"), 4},
                                                {QStringLiteral("S"), 2},  {QStringLiteral("U"), 8},  {QStringLiteral("R"), 64},
                                                {QStringLiteral("M"), 0}};
        // Any positive value counts, as the option can be stored as 1 for privileges and as 2 for
        // roles.
        const bool grantOption = q.field(4).asInt() > 0;
        for (Grant &grant : grants) {
            // The grant option is part of the key: SELECT with the option and UPDATE without it
            // cannot share a statement and give two.
            if (grant.user == user && grant.relation == relation && grant.grantOption == grantOption) {
                grant.privileges |= Bits.value(privilege);
                // Leaves only the row body; ForEach goes on with the next row.
                return;
            }
        }
        grants.append({user, relation, q.field(2).asInt(), Bits.value(privilege), grantOption, privilege == QLatin1String("M")});
    });
    if (grants.isEmpty())
        return;
    Items.append(QStringLiteral("/* Grant permissions for this database */"));
    for (const Grant &grant : grants) {
        // Roles are tested first, since their empty mask would give a GRANT without any privilege.
        // They also take ADMIN OPTION where the others take GRANT OPTION.
        if (grant.role) {
            Items.append(QStringLiteral("GRANT %1 TO %2%3%4").arg(Name(grant.relation), Name(grant.user),
                                                                    grant.grantOption ? QStringLiteral(" WITH ADMIN OPTION") : QString(),
                                                                    QStringLiteral(";")));
        } else if (grant.objectType == 5) {
            Items.append(QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO %2%3%4").arg(Name(grant.relation), Name(grant.user),
                                                                                        grant.grantOption ? QStringLiteral(" WITH GRANT OPTION") : QString(),
                                                                                        QStringLiteral(";")));
        } else {
            QStringList words;
            for (const PrivRow &row : TPrivTypes)
                if (grant.privileges & row.bit)
                    words.append(QLatin1String(row.word));
            Items.append(QStringLiteral("GRANT %1%2 ON %3 TO %4%5%6")
                             .arg(words.join(QStringLiteral(", ")), QString(), Name(grant.relation), Name(grant.user),
                                  grant.grantOption ? QStringLiteral(" WITH GRANT OPTION") : QString(), QStringLiteral(";")));
        }
    }
}

// Writes one INSERT for each row of a table or view. There is no form for all tables, so an empty
// name writes nothing.
void TpFIBExtract::ListData(const QString &Table)
{
    if (Table.isEmpty())
        return;
    FbQuery query(*Transaction);
    query.setSql(QStringLiteral("SELECT * FROM %1").arg(Name(Table)));
    query.execute();
    for (; !query.eof(); query.next()) {
        QStringList columns;
        QStringList values;
        for (int i = 0; i < query.fieldCount(); ++i) {
            const FbField field = query.field(i);
            columns.append(Name(field.name()));
            // The column has already been added, so NULL must be added to the values before moving
            // on, or the two lists would no longer match.
            if (field.isNull()) {
                values.append(QStringLiteral("NULL"));
                continue;
            }
            switch (field.type()) {
            case FbFieldType::SmallInt:
            case FbFieldType::Integer:
            case FbFieldType::BigInt:
                // A negative scale is the number of decimals of a NUMERIC kept as an integer: with
                // scale -2 the value five is written as 5.00. Unscaled integers take the 64-bit
                // path and keep all their digits.
                values.append(field.scale() < 0 ? QString::number(field.asDouble(), 'f', -field.scale())
                                                 : QString::number(field.asInt64()));
                break;
            case FbFieldType::Float:
            case FbFieldType::Double:
                // Seventeen significant digits are enough to read back exactly the same double, at
                // the price of forms such as 0.10000000000000001 for 0.1.
                values.append(QString::number(field.asDouble(), 'g', 17));
                break;
            case FbFieldType::Date:
                // Dates and times use fixed year-first and 24-hour patterns, so the script does
                // not depend on the regional settings of the machine that writes it.
                values.append(Literal(field.asDateTime().toDate().toString(QStringLiteral("yyyy-MM-dd"))));
                break;
            case FbFieldType::Time:
                values.append(Literal(field.asDateTime().toTime().toString(QStringLiteral("HH:mm:ss.zzz"))));
                break;
            case FbFieldType::Timestamp:
                values.append(Literal(field.asDateTime().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
                break;
            default:
                // All other types are written as quoted text.
                values.append(Literal(field.asText()));
                break;
            }
        }
        Items.append(QStringLiteral("INSERT INTO %1 (").arg(Name(Table)) + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                     + values.join(QStringLiteral(", ")) + QStringLiteral(");"));
    }
    query.close();
}

// --- the whole database ---------------------------------------------------------------------

void TpFIBExtract::ListCreateDatabase()
{
    ForEach(QStringLiteral("SELECT MON$DATABASE_NAME, MON$PAGE_SIZE, (SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE) "
                           "FROM MON$DATABASE"),
            QString(), [&](FbQuery &q) {
                QString text = QStringLiteral("/* CREATE DATABASE %1 PAGE_SIZE %2").arg(Literal(q.field(0).asText().trimmed())).arg(q.field(1).asInt());
                if (!q.field(2).isNull())
                    text += QStringLiteral(" DEFAULT CHARACTER SET %1").arg(q.field(2).asText().trimmed());
                Items.append(text + QStringLiteral(" */"));
            });
    ForEach(QStringLiteral("SELECT RDB$FILE_NAME, RDB$FILE_START, RDB$SHADOW_NUMBER FROM RDB$FILES ORDER BY RDB$SHADOW_NUMBER, RDB$FILE_SEQUENCE"),
            QString(), [&](FbQuery &q) {
                // A positive number marks a shadow file. The other rows are further files of the
                // database itself, given with the page at which they start.
                const int shadow = q.field(2).asInt();
                Items.append(shadow > 0 ? QStringLiteral("/* CREATE SHADOW %1 %2 */").arg(shadow).arg(Literal(q.field(0).asText().trimmed()))
                                        : QStringLiteral("/* FILE %1 STARTING AT %2 */").arg(Literal(q.field(0).asText().trimmed())).arg(q.field(1).asInt()));
            });
}

// Writes the structure of the whole database, without table data. The order follows dependencies:
// functions and domains before the tables that may use them, foreign keys once all tables with
// their keys exist, exceptions before the procedures that raise them, procedures before the
// triggers that call them, and roles before the grants. Moving a call can make the script fail
// when it is run.
void TpFIBExtract::ListDatabase()
{
    Items.append(QStringLiteral("SET SQL DIALECT %1;").arg(m_dialect));
    Items.append(QString());
    ListCreateDatabase();
    ListFilters(QString());
    ListFunctions(QString());
    ListDomains(QString());
    // With no name and no flags only the tables themselves are written; their indexes, keys,
    // checks and triggers come from the calls below.
    ListTables(QString(), 0);
    ListIndexes(QString(), QString());
    ListForeignKeys(QString(), QString());
    ListGenerators(QString());
    ListViews(QString(), 0);
    ListChecks(QString(), QString());
    ListExceptions(QString());
    ListProcedures(QString(), false);
    ListTriggers(QString(), QString());
    ListRoles(QString());
    ListGrants(QString());
}
