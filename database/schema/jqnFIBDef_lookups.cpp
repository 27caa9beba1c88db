// What the upgrade script must know of the live database: the names of the existing objects
// of a kind, whether an existing domain is narrower than declared, whether a table is a
// persistent one; and the source of a procedure or trigger through the metadata extractor.

#include "jqnFIBDef.h"

#include "CaseMap.h"
#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "jqnFIBExtract.h"
#include "jqnIBDef_references.h"
#include "jqnIBDef_texts.h"
#include "jqn_log.h"
#include "Win1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Per object kind: system-table suffix, name column suffix, condition ("%1": the owner).
struct TIBTypenSQL {
    // Stands behind "RDB$" in the query; an empty one marks a kind without a catalogue.
    const char *table;
    const char *nameColumn;
    // Left empty, the query gets no where clause. It is the whole clause, so a condition joined by
    // "or" needs brackets before anything is added to it.
    const char *condition;
};

// The row's index is the object kind, so the order must not change and new kinds go to the end: 2
// is procedures, 3 tables, 7 the triggers of a table, 10 the kind without a catalogue, 11 views
// and 12 triggers that belong to no table.
const TIBTypenSQL IBTypenSQL[] = {
    {"GENERATORS", "GENERATOR_NAME", "rdb$system_flag is null or rdb$system_flag=0"},
    {"FIELDS", "FIELD_NAME", "rdb$system_flag is null or rdb$system_flag=0"},
    {"PROCEDURES", "PROCEDURE_NAME", ""},
    {"RELATIONS", "RELATION_NAME", "RDB$VIEW_BLR is NULL and RDB$SYSTEM_FLAG = 0"},
    {"RELATION_FIELDS", "FIELD_NAME", "RDB$RELATION_NAME = '%1'"},
    {"INDICES", "INDEX_NAME", "RDB$RELATION_NAME = '%1'"},
    {"RELATION_CONSTRAINTS", "CONSTRAINT_NAME", "RDB$CONSTRAINT_TYPE='FOREIGN KEY' and RDB$RELATION_NAME='%1'"},
    {"TRIGGERS", "TRIGGER_NAME", "RDB$SYSTEM_FLAG=0 and RDB$RELATION_NAME = '%1'"},
    {"EXCEPTIONS", "EXCEPTION_NAME", ""},
    {"FUNCTIONS", "FUNCTION_NAME", ""},
    {"", "", ""},
    {"RELATIONS", "RELATION_NAME", "RDB$VIEW_BLR is not NULL and RDB$SYSTEM_FLAG = 0"},
    {"TRIGGERS", "TRIGGER_NAME", "RDB$SYSTEM_FLAG=0 and RDB$RELATION_NAME is null"},
};

// The type of a live domain or column's source as TLiveColumn::Type gives it.
const QString LiveTypeSQL = QStringLiteral(
    "F.RDB$FIELD_TYPE || '/' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || '/' || F.RDB$FIELD_LENGTH || '/' || "
    "COALESCE(F.RDB$FIELD_SCALE, 0) || '/' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) || '/' || "
    "COALESCE(F.RDB$CHARACTER_SET_ID, 0)");

// Runs a catalogue query on the transaction; a transaction started here is committed again.
template <typename Body>
void WithCatalogue(FbTransaction &Transaction, const QString &SQL, Body &&body)
{
    // Remembered before the query runs, because running it may start the transaction. One the
    // caller had open is left open, with its uncommitted work.
    const bool wasActive = Transaction.isActive();
    {
        // The inner block ends the query's life before the commit below.
        FbQuery query(Transaction);
        query.setSql(SQL);
        query.execute();
        // The query stands on its first row, or at eof when there is none; a body that may meet an
        // empty result has to test eof before it reads a field.
        body(query);
        query.close();
    }
    if (!wasActive && Transaction.isActive())
        Transaction.commit();
}

// A value as a protocol names it: an amount with all its decimals ("12,50"), the rest as text.
QString DisplayValue(const FbField &Field)
{
    // The engine stores decimals as a negative scale: NUMERIC(15,2) has -2, which gives 2 decimals
    // here.
    if (Field.scale() < 0)
        return GermanFormat::formatCurrency(Field.asCurrency(), -Field.scale(), false);
    return Field.asText();
}

// The lines of a text as the class library splits it: CR LF, CR or LF end a line.
QStringList SplitText(const QString &Text)
{
    // CR LF stands first among the alternatives; otherwise it would count as two line ends and
    // give an empty line between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = Text.split(breaks);
    // A closing line end adds no empty line: "a", CR LF, "b", CR LF gives two lines. An empty text
    // gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

void TJqnFIBDef::ReadObjectNames(FbTransaction *Transaction, QStringList &Names, int Kind, bool Clear,
                                 const QString &OwnerName)
{
    // Done before the checks, so that a kind that cannot be read leaves an empty list and not the
    // names of an earlier call.
    if (Clear)
        Names.clear();
    // Kind indexes the table below, so it is checked against the table's size.
    if (!Transaction || Kind < 0 || Kind >= static_cast<int>(std::size(IBTypenSQL)))
        return;
    const TIBTypenSQL &row = IBTypenSQL[Kind];
    if (!*row.table)
        return;
    // Kind 2 gives "select RDB$PROCEDURE_NAME from RDB$PROCEDURES order by 1".
    QString sql = QStringLiteral("select RDB$%1 from RDB$%2").arg(QLatin1String(row.nameColumn), QLatin1String(row.table));
    // Replaces "%1" by hand because some conditions have none, and arg() would warn about those.
    // The owner is compared as a literal, so it must be written as the catalogue holds it.
    if (*row.condition)
        sql += QStringLiteral(" where ") + QString::fromLatin1(row.condition).replace(QLatin1String("%1"), OwnerName);
    sql += QLatin1String(" order by 1");
    WithCatalogue(*Transaction, sql, [&](FbQuery &query) {
        // The catalogue pads its names with blanks; trimmed, they can be compared with the names
        // of the definition.
        for (; !query.eof(); query.next())
            Names.append(UpperChars(query.field(0).asText()).trimmed());
    });
}

void TJqnFIBDef::GetObjectNames(int Kind, const QString &OwnerName, QStringList &Names)
{
    CheckConnection();
    // The list is cleared first, so Names holds this one kind only.
    ReadObjectNames(Transaction(), Names, Kind, true, OwnerName);
}

void TJqnFIBDef::ReadLiveColumns(QHash<QString, TLiveColumn> &Columns, QHash<QString, QString> &DomainTypes)
{
    CheckConnection();
    // The expression reads from alias F, so each query that uses it must name RDB$FIELDS as F. An
    // INTEGER gives "8/0/4/0/0/0", a VARCHAR(30) without a character set "37/0/30/0/30/0".
    const QString &type = LiveTypeSQL;
    // The columns come first, because the key query after this one only marks entries that exist.
    // Views and system tables are left out.
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), TRIM(RF.RDB$FIELD_SOURCE), "
                                 "COALESCE(RF.RDB$NULL_FLAG, 0), %1, IIF(F.RDB$FIELD_TYPE IN (14, 37), "
                                 "F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$CHARACTER_SET_ID, 0) FROM RDB$RELATION_FIELDS RF "
                                 "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
                                 "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=RF.RDB$RELATION_NAME "
                                 "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0)=0 AND R.RDB$VIEW_BLR IS NULL")
                      .arg(type),
                  [&](FbQuery &query) {
                      for (; !query.eof(); query.next()) {
                          // The key is "TABLE.FIELD"; the entry is made here when it is new.
                          TLiveColumn &column = Columns[query.field(0).asText() + u'.' + query.field(1).asText()];
                          column.Domain = query.field(2).asText();
                          // The catalogue leaves the flag NULL for a column that allows nulls;
                          // COALESCE turns that into 0.
                          column.NotNull = query.field(3).asInt() == 1;
                          column.Type = query.field(4).asText();
                          // Counted in characters, and only for CHAR (14) and VARCHAR (37); other
                          // types, blobs included, give 0.
                          column.CharLength = query.field(5).asInt();
                          column.Charset = query.field(6).asInt();
                      }
                  });
    // Every column of a key; a unique or primary key of one column.
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT TRIM(C.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), "
                                 "IIF(C.RDB$CONSTRAINT_TYPE IN ('UNIQUE', 'PRIMARY KEY') AND (SELECT COUNT(*) FROM "
                                 "RDB$INDEX_SEGMENTS X WHERE X.RDB$INDEX_NAME=C.RDB$INDEX_NAME)=1, 1, 0) "
                                 "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=C.RDB$INDEX_NAME "
                                 "WHERE C.RDB$CONSTRAINT_TYPE IN ('UNIQUE', 'PRIMARY KEY', 'FOREIGN KEY')"),
                  [&](FbQuery &query) {
                      for (; !query.eof(); query.next()) {
                          // Looked up with find, since [] would add an empty entry for a key
                          // column the first query did not return.
                          const auto it = Columns.find(query.field(0).asText() + u'.' + query.field(1).asText());
                          if (it == Columns.end())
                              continue;
                          it->InKey = true;
                          // A column can be in several keys, and their rows come in no fixed
                          // order. For an ID that is both primary key and part of a foreign key,
                          // the foreign key's 0 must not take back the 1.
                          it->Unique = it->Unique || query.field(2).asInt() == 1;
                      }
                  });
    // Domains named "RDB$..." are those the engine makes itself for columns declared with a plain
    // type; only the named ones are wanted here.
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT TRIM(F.RDB$FIELD_NAME), %1 FROM RDB$FIELDS F WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0)=0 "
                                 "AND F.RDB$FIELD_NAME NOT STARTING WITH 'RDB$'")
                      .arg(type),
                  [&](FbQuery &query) {
                      for (; !query.eof(); query.next())
                          DomainTypes.insert(query.field(0).asText(), query.field(1).asText());
                  });
}

void TJqnFIBDef::ReadLiveKeys(QList<TLiveKey> &Keys)
{
    CheckConnection();
    // The inner select sorts the segments before LIST joins them, so a key over ID and NR arrives
    // as "ID,NR" in key order. Only a foreign key has a row in RDB$REF_CONSTRAINTS; for the others
    // the name of the referenced key is empty.
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$RELATION_NAME), TRIM(C.RDB$CONSTRAINT_TYPE), "
                                 "(SELECT LIST(F, ',') FROM (SELECT TRIM(S.RDB$FIELD_NAME) F FROM RDB$INDEX_SEGMENTS S "
                                 "WHERE S.RDB$INDEX_NAME=C.RDB$INDEX_NAME ORDER BY S.RDB$FIELD_POSITION)), "
                                 "COALESCE((SELECT TRIM(R.RDB$CONST_NAME_UQ) FROM RDB$REF_CONSTRAINTS R "
                                 "WHERE R.RDB$CONSTRAINT_NAME=C.RDB$CONSTRAINT_NAME), '') "
                                 "FROM RDB$RELATION_CONSTRAINTS C "
                                 "WHERE C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"),
                  [&](FbQuery &query) {
                      // The values fill TLiveKey by position, so the select list and this
                      // initialiser must keep the same order.
                      for (; !query.eof(); query.next())
                          Keys.append({query.field(0).asText(), query.field(1).asText(), query.field(2).asText(),
                                       query.field(3).asText().split(u','), query.field(4).asText()});
                  });
}

bool TJqnFIBDef::ColumnHoldsNull(const QString &Table, const QString &Field)
{
    CheckConnection();
    bool holds = false;
    // ROWS 1 ends the search at the first hit; whether a row came back is the whole answer.
    WithCatalogue(*Transaction(), QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL ROWS 1").arg(Table, Field),
                  [&](FbQuery &query) { holds = !query.eof(); });
    return holds;
}

bool TJqnFIBDef::ColumnHoldsTwins(const QString &Table, const QString &Field)
{
    CheckConnection();
    bool holds = false;
    // NULLs are left out because grouping would count them as equal, while a unique key accepts
    // several of them.
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 HAVING COUNT(*) > 1 ROWS 1").arg(Table, Field),
                  [&](FbQuery &query) { holds = !query.eof(); });
    return holds;
}

QList<TDanglingRow> TJqnFIBDef::RowsNamingNoRow(const QString &Table, const QStringList &Columns, const QString &Field,
                                                const QString &RefTable, const QString &RefField)
{
    CheckConnection();
    // The last argument tells whether the referenced column exists in the live database at all,
    // which the condition has to take into account.
    return ReadRowsNaming(*Transaction(), Table, Columns, Field,
                          DanglingRowsWhere(Field, RefTable, RefField, LiveColumn(RefTable, RefField) != nullptr));
}

QList<TDanglingRow> TJqnFIBDef::ReadRowsNaming(FbTransaction &Transaction, const QString &Table, const QStringList &Columns,
                                               const QString &Field, const QString &Where)
{
    // For the columns ID and NR the query reads "SELECT T.ID,T.NR,T.<Field> ... ORDER BY 1,2,3".
    // Sorting by position gives a stable order, and the value of Field decides last.
    QStringList columns;
    QStringList order;
    for (const QString &column : Columns) {
        columns << QStringLiteral("T.") + column;
        // Read after the append, so the size is already the 1-based position of this column.
        order << QString::number(columns.size());
    }
    order << QString::number(columns.size() + 1);
    QList<TDanglingRow> rows;
    // All parts go in with one arg() call; inserted one after the other, a "%1" within Where would
    // be taken for a placeholder. The column list brings its own trailing comma, so that it can
    // also be empty.
    WithCatalogue(Transaction,
                  QStringLiteral("SELECT %1T.%2 FROM %3 T WHERE %4 ORDER BY %5")
                      .arg(columns.isEmpty() ? QString() : columns.join(u',') + u',', Field, Table, Where, order.join(u',')),
                  [&](FbQuery &query) {
                      for (; !query.eof(); query.next()) {
                          QStringList values;
                          // A NULL is left out of the name. ID 70 with NR 3 gives "ID 70, NR 3",
                          // and with NR NULL just "ID 70".
                          for (int c = 0; c < Columns.size(); ++c)
                              if (!query.field(c).isNull())
                                  values << Columns[c] + u' ' + DisplayValue(query.field(c));
                          // Field follows the naming columns in the select list, so its index is
                          // their count, 0 when there are none.
                          rows.append({values.join(QStringLiteral(", ")), query.field(static_cast<int>(Columns.size())).asText()});
                      }
                  });
    return rows;
}

QString TJqnFIBDef::RowNameSQL(const QString &Table)
{
    // Gives an SQL expression, not a name: for a key over ID and NR it is 'ID ' || COALESCE(ID,
    // '') || ', ' || 'NR ' || COALESCE(NR, ''). The columns carry no alias, so the query that uses
    // it has to read from this table alone.
    QStringList key;
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S "
                                 "ON S.RDB$INDEX_NAME=C.RDB$INDEX_NAME WHERE C.RDB$CONSTRAINT_TYPE='PRIMARY KEY' AND "
                                 "C.RDB$RELATION_NAME='%1' ORDER BY S.RDB$FIELD_POSITION")
                      .arg(Table),
                  [&](FbQuery &query) {
                      // In SQL one NULL makes the whole concatenation NULL, hence the COALESCE.
                      for (; !query.eof(); query.next())
                          key << QStringLiteral("'%1 ' || COALESCE(%1, '')").arg(query.field(0).asText());
                  });
    // Without a primary key the expression is an empty text, so that the calling queries keep the
    // same number of columns.
    return key.isEmpty() ? QStringLiteral("''") : key.join(QLatin1String(" || ', ' || "));
}

QList<TLiveText> TJqnFIBDef::ColumnTexts(const QString &Table, const QString &Field, int Length, const QString &Charset)
{
    CheckConnection();
    // The row's name is put into the block last, behind table, field, length and character set, so
    // nothing in it is taken for a placeholder.
    const QString row = RowNameSQL(Table);
    // The engine's own test: the cast the type change would make; a value it takes is not
    // ASCII when its characters are fewer than its bytes.
    const QString sql = QStringLiteral(
        "EXECUTE BLOCK RETURNS (K VARCHAR(500) CHARACTER SET OCTETS, B VARCHAR(%3) CHARACTER SET OCTETS, R SMALLINT, "
        "D CHAR(8) CHARACTER SET OCTETS) AS "
        "DECLARE S VARCHAR(%3) CHARACTER SET NONE; DECLARE V VARCHAR(%3) CHARACTER SET %4; "
        "BEGIN FOR SELECT CAST(%5 AS VARCHAR(500) CHARACTER SET OCTETS) AS RK, %2 AS RS, RDB$DB_KEY AS RD FROM %1 "
        "WHERE %2 IS NOT NULL AS CURSOR C DO "
        "BEGIN K = C.RK; S = C.RS; D = C.RD; B = CAST(S AS VARCHAR(%3) CHARACTER SET OCTETS); R = 0; V = NULL; "
        "BEGIN V = CAST(S AS VARCHAR(%3) CHARACTER SET %4); WHEN GDSCODE malformed_string DO R = 1; END "
        "IF (R = 1 OR CHAR_LENGTH(V) <> OCTET_LENGTH(B)) THEN SUSPEND; END END")
                            .arg(Table, Field)
                            .arg(Length)
                            .arg(Charset, row);
    // The inner BEGIN ... END catches the refused cast, so the loop goes on with the next row. For
    // UTF8, "abc" has 3 characters in 3 bytes and is skipped; the bytes C3 9C are 1 character in 2
    // bytes and come back with R = 0; a lone DC is malformed and comes back with R = 1.
    QList<TLiveText> texts;
    WithCatalogue(*Transaction(), sql, [&](FbQuery &query) {
        // The name is read as bytes and decoded here. The text itself stays raw, since with R = 1
        // it cannot be read in the character set asked for.
        for (; !query.eof(); query.next())
            texts.append({QString::fromUtf8(query.field(0).asBytes()), query.field(1).asBytes(), query.field(2).asInt() == 1,
                          query.field(3).asBytes()});
    });
    return texts;
}

namespace {

// The columns that could take the texts of a helper an earlier program left without the name
// of its column, each as the helper ending into it: text columns without a character set or
// of a Unicode one, as long as its longest text and empty in every row where it holds one, and
// of no key (no conversion moves the texts of a key column).
// Count: the texts it holds.
QList<TTextHelper> FittingColumns(FbTransaction &Transaction, const TTextHelper &Helper, qsizetype &Count)
{
    // Measured in characters, as is RDB$CHARACTER_LENGTH, with which the next query compares it.
    int longest = 0;
    WithCatalogue(Transaction,
                  QStringLiteral("SELECT COUNT(%2), COALESCE(MAX(CHAR_LENGTH(%2)), 0) FROM %1").arg(Helper.Table, Helper.Helper),
                  [&](FbQuery &query) {
                      // COUNT of a column skips its NULLs, so this is the number of texts and not
                      // of rows. It is set before any return, because the caller decides by it.
                      Count = query.field(0).asInt64();
                      longest = query.field(1).asInt();
                  });
    if (Count == 0)
        return {};
    QList<TTextHelper> columns;
    // Character sets 0, 3 and 4 are NONE, UNICODE_FSS and UTF8. Computed columns cannot be written
    // and other helpers are no target, so both are left out.
    WithCatalogue(Transaction,
                  QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH, COALESCE(F.RDB$CHARACTER_SET_ID, 0) "
                                 "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
                                 "WHERE RF.RDB$RELATION_NAME='%1' AND F.RDB$FIELD_TYPE IN (14, 37) AND F.RDB$COMPUTED_BLR IS NULL "
                                 "AND COALESCE(F.RDB$CHARACTER_SET_ID, 0) IN (0, 3, 4) AND F.RDB$CHARACTER_LENGTH >= %2 "
                                 "AND RF.RDB$FIELD_NAME NOT STARTING WITH 'QJ$TEXT' AND NOT EXISTS (SELECT 1 FROM "
                                 "RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=C.RDB$INDEX_NAME "
                                 "WHERE C.RDB$RELATION_NAME=RF.RDB$RELATION_NAME AND S.RDB$FIELD_NAME=RF.RDB$FIELD_NAME AND "
                                 "C.RDB$CONSTRAINT_TYPE IN ('UNIQUE', 'PRIMARY KEY', 'FOREIGN KEY')) ORDER BY RF.RDB$FIELD_POSITION")
                      .arg(Helper.Table)
                      .arg(longest),
                  [&](FbQuery &query) {
                      // A column that already has a character set counts as retyped, the last
                      // value here; one with NONE still waits for its conversion.
                      for (; !query.eof(); query.next())
                          columns.append({Helper.Table, Helper.Helper, query.field(0).asText(), query.field(1).asInt(),
                                          query.field(2).asInt() != 0});
                  });
    // Without candidates the next query would have an empty select list.
    if (columns.isEmpty())
        return {};
    // One reading of the rows for all columns: 1 where a column holds something beside a text.
    QStringList held;
    // NULL, an empty text and one of blanks only all count as nothing held; a single other value
    // in a row with a helper text makes the maximum 1.
    for (const TTextHelper &c : columns)
        held << QStringLiteral("MAX(IIF(%1 IS NULL OR OCTET_LENGTH(TRIM(%1)) = 0, 0, 1))").arg(c.Field);
    // The aggregate gives exactly one row, with one field per candidate in the order of columns,
    // so the index i below serves both.
    WithCatalogue(Transaction,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL").arg(held.join(QLatin1String(", ")), Helper.Table, Helper.Helper),
                  [&](FbQuery &query) {
                      // Gathered in a second list, since columns is still read by index in this
                      // loop.
                      QList<TTextHelper> empty;
                      for (int i = 0; i < columns.size(); ++i)
                          if (query.field(i).asInt() == 0)
                              empty.append(columns.at(i));
                      columns = empty;
                  });
    return columns;
}

}  // namespace

void TJqnFIBDef::EndTextConversions()
{
    CheckConnection();
    TextHelperNotes.clear();
    QList<TTextHelper> helpers;
    // A helper names its column in its RDB$DESCRIPTION. The outer joins keep a helper whose
    // description is empty or names no existing column; it arrives with an empty Field and length
    // 0.
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT TRIM(H.RDB$RELATION_NAME), TRIM(H.RDB$FIELD_NAME), TRIM(C.RDB$FIELD_NAME), "
                                 "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$CHARACTER_SET_ID, 0) "
                                 "FROM RDB$RELATION_FIELDS H LEFT JOIN RDB$RELATION_FIELDS C ON "
                                 "C.RDB$RELATION_NAME=H.RDB$RELATION_NAME AND C.RDB$FIELD_NAME=CAST(H.RDB$DESCRIPTION AS VARCHAR(31)) "
                                 "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=C.RDB$FIELD_SOURCE "
                                 "WHERE H.RDB$FIELD_NAME STARTING WITH 'QJ$TEXT' ORDER BY 1, 2"),
                  [&](FbQuery &query) {
                      for (; !query.eof(); query.next())
                          helpers.append({query.field(0).asText(), query.field(1).asText(), query.field(2).asText(),
                                          query.field(3).asInt(), query.field(4).asInt() != 0});
                  });
    // Cleared once here, because NameHelperTexts appends to it for several helpers.
    TextHelperDetails.clear();
    // A helper that names no column (an earlier program's) goes while it holds nothing; its
    // texts go to the one column that fits, else it stays, named by the upgrade with its texts.
    for (qsizetype i = helpers.size() - 1; i >= 0; --i) {
        if (!helpers.at(i).Field.isEmpty())
            continue;
        qsizetype count = 0;
        QList<TTextHelper> fitting = FittingColumns(*Transaction(), helpers.at(i), count);
        // Stays in the list with an empty Field, which the steps below treat as a helper without
        // contents.
        if (count == 0)
            continue;
        // FittingColumns knows the keys of the live database only; a column the new definition
        // makes a key has to be taken out here.
        fitting.removeIf([this](const TTextHelper &c) { return KeyColumn(c.Table, c.Field); });
        QStringList names;
        for (const TTextHelper &c : fitting)
            names << c.Field;
        // Written before the choice, so the note names every column that fits, whether none, one
        // or several.
        TextHelperNotes.prepend(TextHelperNote(helpers.at(i), names, count));
        // With a single match the entry gets a Field and is handled below like a helper that named
        // its column.
        if (fitting.size() == 1) {
            helpers[i] = fitting.first();
        } else {
            // None or several fit: the texts are listed in the details, and leaving the list keeps
            // the helper out of the closing script.
            NameHelperTexts(helpers.at(i), helpers.at(i).Helper + QStringLiteral(" IS NOT NULL"), false);
            helpers.removeAt(i);
        }
    }
    // A value entered in a column since its texts moved to the helper (another program wrote
    // meanwhile) stays, and so does the text in the helper.
    for (TTextHelper &h : helpers) {
        if (h.Field.isEmpty())
            continue;
        // A column that holds its helper's text already got it back (an earlier build left the
        // helper filled).
        const QString given = h.Retyped ? QStringLiteral(" AND %1 IS DISTINCT FROM %2").arg(h.Field, h.Helper) : QString();
        // Picks the rows whose text cannot go back. With "Meier" entered in a retyped column and
        // "Müller" in the helper, the row is listed; with "Müller" in both it is not. IS DISTINCT
        // FROM also gives a clear answer when the column is NULL.
        const qsizetype kept = NameHelperTexts(
            h, QStringLiteral("%1 IS NOT NULL AND NOT (%2)%3").arg(h.Helper, TextHelperBackWhere(h), given), true);
        if (kept > 0) {
            // The loop runs by reference so that this mark reaches the log below and
            // TextHelpersEndSQL.
            h.Kept = true;
            TextHelperNotes.append(TextHelperKeptNote(h, kept));
        }
    }
    // Without this, ExecuteScript would show a progress display for nothing.
    if (helpers.isEmpty())
        return;
    // Three endings are logged: a helper without a column is removed as empty, one whose column
    // has its new type is finished, the others are taken back.
    for (const TTextHelper &h : helpers)
        WriteLog(QStringLiteral("datenbank.open.log"),
                 QStringLiteral("%1.%2: Umwandlung eines früheren Starts %3%4")
                     .arg(h.Table, h.Field.isEmpty() ? h.Helper : h.Field,
                          h.Field.isEmpty() ? QStringLiteral("ohne Inhalt entfernt")
                          : h.Retyped       ? QStringLiteral("beendet")
                                            : QStringLiteral("zurückgenommen"),
                          h.Kept ? QStringLiteral(", Texte neben seither eingegebenen Werten in %1 behalten").arg(h.Helper)
                                 : QString()),
                 false);
    // Comes last, because the notes and details above have to read the helpers before the script
    // ends their conversions. A refused statement ends in the message boxes and the silent abort
    // of ExecuteScript.
    FbQuery query(*Transaction());
    ExecuteScript(query, TextHelpersEndSQL(helpers));
}

// Lists the rows in the order of their names. A UTF-8 character takes up to 4 bytes, so the
// entered value is cast to 4 times the column's length, at most the 32765 bytes a VARCHAR can
// hold: 30 characters give 120, 10000 give 32765. Without Entered an empty literal takes its
// place, so the field positions stay the same.
qsizetype TJqnFIBDef::NameHelperTexts(const TTextHelper &Helper, const QString &Where, bool Entered)
{
    // The column read as its bytes: before its type changed it holds Windows-1252 text or UTF-8.
    const QString value = Entered ? QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS)")
                                        .arg(Helper.Field)
                                        .arg(std::min(4 * Helper.Length, 32765))
                                  : QStringLiteral("''");
    qsizetype count = 0;
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 ORDER BY 1")
                      .arg(RowNameSQL(Helper.Table), Helper.Helper, value, Helper.Table, Where),
                  [&](FbQuery &query) {
                      for (; !query.eof(); query.next(), ++count) {
                          const QByteArray bytes = query.field(2).asBytes();
                          // A new decoder per row, so that an error in one value does not mark the
                          // next.
                          QStringDecoder utf8(QStringDecoder::Utf8);
                          QString entered = utf8.decode(bytes);
                          // UTF-8 is tried first because it can be recognised: C3 BC is valid and
                          // gives "ü", while a lone FC is not and becomes "ü" as Windows-1252.
                          if (utf8.hasError())
                              entered = Win1252::decode(bytes);
                          TextHelperDetails.append(
                              TextHelperDetail(Helper, query.field(0).asText(), query.field(1).asText(), entered));
                      }
                  });
    return count;
}

bool TJqnFIBDef::KeyColumn(const QString &Table, const QString &Field) const
{
    // Written with this-> because the parameter hides the method of the same name. A table or
    // column the definition does not know is no key.
    const TTableItem *table = this->Table().Find(Table);
    const TFieldItem *field = table ? table->Fields().Find(Field) : nullptr;
    return field && (field->Unique() || field->PrimaryIndex());
}

bool TJqnFIBDef::ItemUnchanged(TjqnIBDefItem *Item)
{
    // Only domains are compared with the live database; any other item counts as unchanged.
    if (auto *domain = dynamic_cast<TDomainItem *>(Item))
        return DomainUnchanged(domain);
    return true;
}

bool TJqnFIBDef::DomainUnchanged(TDomainItem *Domain)
{
    CheckConnection();
    // Stays empty when the database has no such domain.
    QString live;
    WithCatalogue(*Transaction(),
                  QStringLiteral("SELECT %1 FROM RDB$FIELDS F WHERE F.RDB$FIELD_NAME='%2'").arg(LiveTypeSQL, Domain->GetSQLName()),
                  [&](FbQuery &query) {
                      if (!query.eof())
                          live = query.field(0).asText();
                  });
    // The empty case is decided first, so DomainTypeChange gets only a type that was read. A
    // domain that would have to narrow also answers true.
    return live.isEmpty() || DomainTypeChange(*Domain, live) != TTypeChange::Widens;
}

bool TJqnFIBDef::IsPersistentTable(TTableItem *Table)
{
    CheckConnection();
    bool persistent = false;
    const QString sql = QStringLiteral("select RDB$RELATION_TYPE from RDB$RELATIONS where RDB$RELATION_NAME='%1' "
                                       "order by RDB$RELATION_ID").arg(Table->GetSQLName());
    WithCatalogue(*Transaction(), sql, [&](FbQuery &query) {
        // Type 0 is a persistent table. Views, external and temporary tables have other numbers; a
        // missing row or a NULL type counts as not persistent.
        persistent = !query.eof() && !query.field(0).isNull() && query.field(0).asInt() == 0;
    });
    return persistent;
}

void TJqnFIBDef::LoadItemSource(int Kind, const QString &Name, QStringList &Target)
{
    CheckConnection();
    // Other kinds leave Target as it was.
    if (Kind != TProcedureItem::Kind && Kind != TTriggerItem::Kind)
        return;
    // CheckConnection only tests that a connection is assigned, not that it is attached, so that
    // is made up for here.
    if (!Database()->isConnected())
        Database()->attach();
    TpFIBExtract extract;
    extract.Database = Database();
    extract.Transaction = Transaction();
    if (Kind == TProcedureItem::Kind) {
        extract.ExtractObject(TpFIBExtract::eoProcedure, Name, TpFIBExtract::etAlterProc);
        // Thrown before Target is touched, so the caller's list keeps its contents.
        if (extract.Items.isEmpty())
            throw Exception(QStringLiteral("Procedure nicht gefunden!"));
        Target = extract.Items;
        QString text = Target.join(QLatin1String("\r\n"));
        // The extractor was asked for the ALTER form. Only the first "ALTER" is replaced, so
        // "ALTER PROCEDURE P" becomes "CREATE PROCEDURE P" and the same word further down in the
        // body stays.
        const int at = text.indexOf(QLatin1String("ALTER"), 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.replace(at, 5, QStringLiteral("CREATE"));
        // Split again after the replacement, so that Target holds one line per entry even where an
        // extracted item spans several.
        Target = SplitText(text);
    } else {
        extract.ExtractObject(TpFIBExtract::eoTrigger, Name, 0);
        if (extract.Items.isEmpty())
            throw Exception(QStringLiteral("Trigger nicht gefunden!"));
        // A trigger's source is handed on as extracted, without a change of its first word.
        Target = extract.Items;
    }
}
