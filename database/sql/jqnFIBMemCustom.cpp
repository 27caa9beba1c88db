/*
 * Backs a memory table with one Firebird table, so that posting or deleting a record also runs the
 * matching SQL. Opening collects FCommonFields, the columns known to both sides, from which
 * Statement builds the SQL it prepares and caches. DoBeforeInsert and DoBeforeEdit set FKeyValue,
 * where -1 stands for no existing row, and InternalPost uses it to choose between insert and
 * update. Transactions are started when needed but not ended here, so committing is up to their
 * owner.
 */
#include "jqnFIBMemCustom.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_fib_records.h"

#include <QUuid>

namespace {

// A GUID column: 16 bytes of CHARACTER SET OCTETS, shown as "{...}" text in the memory table.
bool isGuidColumn(const FbColumn &column)
{
    return column.type == FbFieldType::Octets && column.size == 16;
}

}  // namespace

TjqnFIBCustomTable::TjqnFIBCustomTable(QObject *Owner) : TjqnMemTable(Owner) {}

TjqnFIBCustomTable::~TjqnFIBCustomTable() = default;

void TjqnFIBCustomTable::SetDatabase(FbConnection *Value)
{
    // Setting the same value again keeps the prepared statements, hence the comparison here and in
    // the other setters.
    if (Value != FDatabase) {
        FDatabase = Value;
        Reset();
    }
}

void TjqnFIBCustomTable::SetTransaction(FbTransaction *Value)
{
    if (Value != FTransaction) {
        FTransaction = Value;
        Reset();
    }
}

void TjqnFIBCustomTable::SetGenerator(const QString &Value)
{
    const QString upper = UpperChars(Value.trimmed());
    if (upper != FGenerator) {
        FGenerator = upper;
        Reset();
    }
}

void TjqnFIBCustomTable::SetPrimaryKey(const QString &Value)
{
    const QString upper = UpperChars(Value.trimmed());
    if (upper != FPrimaryKey) {
        FPrimaryKey = upper;
        Reset();
    }
}

void TjqnFIBCustomTable::SetTable(const QString &Value)
{
    // Firebird stores unquoted names in upper case, and BuildCommonFields compares FTable as text
    // with the system tables: " kunden " has to become "KUNDEN" to be found there.
    const QString upper = UpperChars(Value.trimmed());
    if (upper != FTable) {
        FTable = upper;
        Reset();
    }
}

QStringList TjqnFIBCustomTable::CommonFieldNames() const
{
    return FCommonFields;
}

void TjqnFIBCustomTable::Reset()
{
    // The statements carry the old names and the old transaction, so all are dropped and Statement
    // prepares each again when it is next needed. FCommonFields is left alone; it is refilled on
    // opening.
    for (auto &statement : FStatements)
        statement.reset();
    notifyDataChanged();
}

void TjqnFIBCustomTable::CheckDatabase() const
{
    if (!FDatabase)
        throw EJqnFIBException(QStringLiteral("Database leer"));
    if (!FTransaction)
        throw EJqnFIBException(QStringLiteral("Transaktion leer"));
    if (FTable.isEmpty())
        throw EJqnFIBException(QStringLiteral("Tabellenname fehlt"));
}

// Needs FTransaction to be set, so CheckDatabase has to have passed before. A transaction already
// running is joined.
void TjqnFIBCustomTable::StartTransaction()
{
    if (!FTransaction->isActive())
        FTransaction->start();
}

// Keys are handled as integers throughout, so a key field of another type, such as text, gives -1
// just like a missing one. GetCanModify is then false, and editing and deleting abort.
int TjqnFIBCustomTable::KeyFieldIndex() const
{
    if (FPrimaryKey.isEmpty())
        return -1;
    const int index = fieldIndex(FPrimaryKey);
    if (index < 0)
        return -1;
    const TFieldType type = FieldDataType(index);
    const bool integer = type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc
                      || type == ftLargeint;
    return integer ? index : -1;
}

bool TjqnFIBCustomTable::GetCanModify() const
{
    return FDatabase && FTransaction && KeyFieldIndex() >= 0;
}

void TjqnFIBCustomTable::ReadStructure()
{
    StartTransaction();
    FbDataSet structure(*FTransaction);
    // The condition is false for every row, so only the description of the columns comes back.
    structure.setSelectSql(QStringLiteral("select * from %1 where 1=0").arg(FTable));
    structure.open();
    for (int i = 0; i < structure.fieldCount(); ++i) {
        const FbField field = structure.field(i);
        TFieldType type = FieldDataTypeOf(structure, i);
        // The same test as isGuidColumn. The type ftGuid makes SetSearchParams and
        // StoreLoadedValue convert between text and bytes.
        if (field.type() == FbFieldType::Octets && field.size() == 16)
            type = ftGuid;
        AddField(structure.fieldName(i), type, field.size());
    }
    structure.close();
}

void TjqnFIBCustomTable::BuildCommonFields()
{
    StartTransaction();
    FbQuery query(*FTransaction);
    // Computed columns are left out because they cannot be written and the list serves insert and
    // update alike.
    query.setSql(QStringLiteral(
        "SELECT RF.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
        "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :TABLE_NAME AND F.RDB$COMPUTED_SOURCE IS NULL "
        "ORDER BY RF.RDB$FIELD_POSITION"));
    query.param(QStringLiteral("TABLE_NAME")).setText(FTable);
    query.execute();
    QStringList names;
    while (!query.eof()) {
        // The system tables pad names with blanks, which would spoil the comparison with the field
        // names.
        names.append(query.field(0).asText().trimmed());
        query.next();
    }
    query.close();
    // From the last name to the first: a column without a memory field of its name goes.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        // Removing while counting down leaves the positions still to be visited unchanged.
        if (fieldIndex(names.at(i)) < 0)
            names.removeAt(i);
    }
    if (names.isEmpty())
        throw EJqnFIBException(QStringLiteral("Ziel und Tabelle enthält keine identischen Felder"));
    FCommonFields = names;
}

void TjqnFIBCustomTable::InternalOpen()
{
    CheckDatabase();
    // Fields defined beforehand are kept, so the memory table may hold only some of the columns.
    if (!HasFields())
        ReadStructure();
    BuildCommonFields();
}

void TjqnFIBCustomTable::InternalClose()
{
    for (auto &statement : FStatements)
        statement.reset();
}

// Returns the prepared statement of this kind, building it on first use. The slot is filled only
// after prepare has succeeded, so a failure leaves it empty and the next call tries again. The
// reference holds until Reset or InternalClose drops the statement.
FbQuery &TjqnFIBCustomTable::Statement(StatementKind Kind)
{
    std::unique_ptr<FbQuery> &slot = FStatements.at(Kind);
    if (slot)
        return *slot;
    CheckDatabase();
    QStringList params;
    QStringList sets;
    // Columns ID and NAME give the parameters :ID and :NAME and the assignments ID=:ID and
    // NAME=:NAME.
    for (const QString &name : FCommonFields) {
        params.append(u':' + name);
        sets.append(name + QStringLiteral("=:") + name);
    }
    const QString fieldList = FCommonFields.join(u',');
    QString sql;
    switch (Kind) {
    case skInsert:
        sql = QStringLiteral("insert into %1(%2) values (%3)").arg(FTable, fieldList, params.join(u','));
        break;
    case skUpdate:
        // The key in the WHERE clause is filled from the record's key field like the other
        // parameters, not from FKeyValue. After a lookup the record must therefore hold the key of
        // the row found.
        sql = QStringLiteral("update %1 set %2 where %3=:%3").arg(FTable, sets.join(u','), FPrimaryKey);
        break;
    case skDelete:
        sql = QStringLiteral("delete from %1 where %2=:%2").arg(FTable, FPrimaryKey);
        break;
    case skSelectSearch:
        // The condition comes from a virtual method, so a derived table decides what is searched
        // for.
        sql = QStringLiteral("select %1 from %2 where %3").arg(fieldList, FTable, BuildSearchCondition());
        break;
    case skSelectKey:
        sql = QStringLiteral("select %1 from %2 where %1=:%1").arg(FPrimaryKey, FTable);
        break;
    }
    auto query = std::make_unique<FbQuery>(*FTransaction);
    query->setFetchFirstRow(Kind == skSelectSearch || Kind == skSelectKey);
    query->setSql(sql);
    StartTransaction();
    query->prepare();
    slot = std::move(query);
    return *slot;
}

bool TjqnFIBCustomTable::SetSearchParams(FbQuery &Query)
{
    // Each parameter takes the value of the field that bears its name; one without such a field
    // becomes NULL.
    for (int i = 0; i < Query.paramCount(); ++i) {
        FbField param = Query.param(i);
        const int index = fieldIndex(param.name());
        if (index < 0) {
            param.setNull();
            continue;
        }
        const FbField field = this->field(index);
        if (field.isNull())
            param.setNull();
        else if (FieldDataType(index) == ftGuid)
            param.setBlob(QUuid::fromString(field.asText()).toRfc4122());
        else
            param.setValue(field.value());
    }
    return Query.paramCount() > 0;
}

void TjqnFIBCustomTable::ExecWithRecordValues(FbQuery &Query)
{
    // Called with its class name to bypass overrides: TjqnFIBExTable binds only its search fields,
    // while insert and update need every parameter.
    TjqnFIBCustomTable::SetSearchParams(Query);
    StartTransaction();
    Query.execute();
}

void TjqnFIBCustomTable::StoreLoadedValue(int FieldIndex, const FbValue &Value, const FbColumn &Column)
{
    FbValue value = Value;
    // Turns the 16 bytes into upper-case text in braces, the reverse of the conversion in
    // SetSearchParams. Both the column and the field must be GUIDs; other values pass unchanged.
    if (!value.isNull() && isGuidColumn(Column) && FieldDataType(FieldIndex) == ftGuid) {
        value.kind = FbValue::Kind::Text;
        value.data = QUuid::fromRfc4122(Value.data.toByteArray()).toString(QUuid::WithBraces).toUpper();
    }
    FbField target = field(FieldIndex);
    target.setValue(value);
}

void TjqnFIBCustomTable::InternalPost()
{
    TjqnMemTable::InternalPost();
    // Stops at the first empty required field, before a generator value is drawn or the record is
    // written.
    for (int i = 0; i < fieldCount(); ++i) {
        if (FieldRequired(i) && !FieldReadOnly(i) && field(i).isNull())
            throw FbError(QStringLiteral("Feld '%1' muss einen Wert haben.").arg(DisplayLabel(i)),
                          QStringLiteral("TjqnFIBCustomTable::Post"));
    }
    CheckDatabase();
    StartTransaction();

    bool exists = false;
    // With ExtTestUpdate the database decides, by a search for FKeyValue. Without it any value but
    // -1 counts as an existing row, so 0 leads to an update as well.
    if (ExtTestUpdate) {
        FbQuery &query = Statement(skSelectKey);
        try {
            query.param(0).setInt(FKeyValue);
            query.execute();
            exists = !query.eof() && !query.field(0).isNull();
        } catch (...) {
            query.close();
            throw;
        }
        // The statement stays cached, so its cursor is closed here and on the error path before it
        // is used again.
        query.close();
    } else {
        exists = FKeyValue != -1;
    }

    const int keyIndex = KeyFieldIndex();
    // A key already in the record goes before a generated one; the generator is asked only for a
    // new row whose key is empty.
    if (keyIndex >= 0 && !field(keyIndex).isNull()) {
        FKeyValue = field(keyIndex).asInt();
    } else if (!exists) {
        if (!FGenerator.isEmpty()) {
            FbQuery generator(*FTransaction);
            // RDB$DATABASE has exactly one row, so the generator advances once. Firebird does not
            // take this step back on a rollback, so a failed insert leaves a gap in the numbers.
            generator.setSql(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(FGenerator));
            generator.execute();
            FKeyValue = static_cast<int>(generator.field(0).asInt64());
        } else {
            FKeyValue = keyIndex >= 0 ? field(keyIndex).asInt() : 0;
        }
        // The new key has to be in the record before the insert, which takes its values from the
        // fields.
        if (keyIndex >= 0)
            EditRow()[keyIndex] = coerceValue(FbValue{FbValue::Kind::Integer, 0, qint64(FKeyValue)},
                                              FbColumn{FPrimaryKey, QString(), FbFieldType::Integer, 0, 0});
    }
    try {
        ExecWithRecordValues(Statement(exists ? skUpdate : skInsert));
    } catch (...) {
        FKeyValue = -1;
        throw;
    }
}

void TjqnFIBCustomTable::InternalDelete()
{
    const int keyIndex = KeyFieldIndex();
    // Without an integer key no single row can be addressed, so the deletion is abandoned.
    if (keyIndex < 0)
        throw EAbort();
    CheckDatabase();
    StartTransaction();
    const FbField key = field(keyIndex);
    // A record with an empty key addresses no row, so no SQL is run for it.
    if (!key.isNull()) {
        FbQuery &query = Statement(skDelete);
        query.param(0).setInt(key.asInt());
        query.execute();
    }
}

void TjqnFIBCustomTable::DoBeforeEdit()
{
    CheckDatabase();
    const int keyIndex = KeyFieldIndex();
    if (keyIndex < 0)
        throw EAbort();
    StartTransaction();
    // Notes the key before the record can be changed; InternalPost tests this value to decide on
    // an update.
    FKeyValue = field(keyIndex).asInt();
}

void TjqnFIBCustomTable::DoBeforeInsert()
{
    CheckDatabase();
    StartTransaction();
    // Makes the post an insert, unless a search finds the row and sets its key in the meantime.
    FKeyValue = -1;
}
