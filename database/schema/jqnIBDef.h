#pragma once

// The declarative schema of a Firebird database: domains, tables with fields, indexes, foreign
// keys and triggers, generators, procedures, views, exceptions, external functions, users and
// database triggers. The model is filled from a stored definition (jqnIBDefReader.h); from it
// the engine generates the creation and upgrade script and checks and upgrades the live
// database (TJqnFIBDef in jqnFIBDef.h).

#include "FbError.h"
#include "TDateTime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FbDataSet;
class TJqnIBDef;
class TTableItem;
class TjqnIBDefCollection;

// Stored definitions use these value names; the order gives the ordinal values.
enum TibDBOpenResult {
    iboNone,
    iboNewFile,
    iboChange,
    iboOldExe,
    iboNotExclusive,
    iboUserPassword,
    iboConfigError,
    iboBadParam,
};
enum TibTriggerTyp { ibtpBefore, ibtpAfter };
enum TibTriggerAction { ibtaInsert, ibtaUpdate, ibtaDelete };
enum TibForeignKeyAction { ibfkaNo_Action, ibfkaCascade, ibfkaSet_Default, ibfkaSet_Null };
enum THistoryMode { hmNone, hmCopy, hmCompareCopy };
enum TTableTyp { ttPersistent, ttGlobalTemporyTableTransaction, ttGlobalTemporyTableConnection };
enum TibDBTriggerTYP { ttConnect, ttDisconnect, ttTransactionStart, ttTransactionCommit, ttTransactionRollback };
enum TibParameterType { BY_REFERENCE, BY_VALUE, FREE_IT };

// A set of trigger actions.
class TibTriggerActions {
public:
    TibTriggerActions() = default;
    TibTriggerActions(std::initializer_list<TibTriggerAction> actions);
    bool contains(TibTriggerAction action) const { return m_bits & (1u << action); }
    void include(TibTriggerAction action) { m_bits |= 1u << action; }
    void exclude(TibTriggerAction action) { m_bits &= ~(1u << action); }
    bool isEmpty() const { return m_bits == 0; }
    bool operator==(const TibTriggerActions &other) const = default;

private:
    unsigned m_bits = 0;
};

// The message of a check result ("" for iboNone).
QString IBDBOpenResultText(TibDBOpenResult Result);

// Raised by the check with the message of its result.
class EjqnIBDefException : public FbError {
public:
    EjqnIBDefException(const QString &message, TibDBOpenResult result)
        : FbError(message, QStringLiteral("TJqnIBDef.CheckDatabase")), OpenResult(result) {}
    TibDBOpenResult OpenResult;
};

using TjqnIBDefOpenEvent = std::function<void(TJqnIBDef *Sender, TibDBOpenResult OpenResult)>;
using TjqnIBDefNotifyEvent = std::function<void(TJqnIBDef *Sender)>;

// --- type names -----------------------------------------------------------------------------

// Index of a domain type name (upper-cased before the lookup): 0 "NONE" and every unknown
// name, 1 "BLOB(BINAIRY)", 2 "BLOB(TEXT)", 3 "CHAR", 4 "DATE", 5 "DECIMAL",
// 6 "DOUBLE PRECISION", 7 "FLOAT", 8 "INTEGER", 9 "NUMERIC", 10 "SMALLINT", 11 "TIME",
// 12 "TIMESTAMP", 13 "VARCHAR", 14 "BIGINT", 15 "GUID".
int IBDefTypeIndex(const QString &DataType);
bool IBDefTypeHasSize(int TypeIndex);
bool IBDefTypeHasDecimals(int TypeIndex);
// The name of a type index ("NONE" ... "GUID").
QString IBDefTypeName(int TypeIndex);

// Trim, every blank to "_", upper case (per character).
QString NormalizeName(const QString &Name);

// --- items ----------------------------------------------------------------------------------

// Base of every item: a name unique in its collection and a description.
class TjqnIBDefItem {
public:
    explicit TjqnIBDefItem(TjqnIBDefCollection *Collection);
    virtual ~TjqnIBDefItem();
    TjqnIBDefItem(const TjqnIBDefItem &) = delete;
    TjqnIBDefItem &operator=(const TjqnIBDefItem &) = delete;

    const QString &Name() const { return m_name; }
    // Normalises; throws Exception "Eintrag mit diesem Namen schon vorhanden" when another item
    // of the collection has the name (the old name stays).
    virtual void SetName(const QString &Value);
    const QString &Description() const { return m_description; }
    virtual void SetDescription(const QString &Value) { m_description = Value; }
    // Name, or the class name when the name is empty.
    QString GetDisplayName() const;

    // Statements of this item for the script (nothing in the base).
    virtual void AddCreateSQL(QStringList &List);
    virtual void AddAlterSQL(QStringList &List);
    virtual void AddDropSQL(QStringList &List);
    // The name in the database (Name unless the kind says otherwise).
    virtual QString GetSQLName() const;
    // The catalogue kind code of the item's class (0 generator ... 12 database trigger).
    virtual int ObjectKind() const = 0;
    virtual const char *ClassName() const = 0;
    // Copies every stored property from an item of the same class (the name included).
    virtual void Assign(const TjqnIBDefItem &Source);

    TjqnIBDefCollection *Collection() const { return m_collection; }
    // The schema component that owns the item's collection.
    TJqnIBDef *Definition() const;
    int Index() const;

protected:
    void SetNameUnchecked(const QString &Value) { m_name = Value; }

private:
    TjqnIBDefCollection *m_collection;
    QString m_name;
    QString m_description;
};

class TDomainItem : public TjqnIBDefItem {
public:
    static constexpr int Kind = 1;
    using TjqnIBDefItem::TjqnIBDefItem;

    const QString &Check() const { return m_check; }
    void SetCheck(const QString &Value) { m_check = Value; }
    const QString &DataType() const { return m_dataType; }
    // Ignores a name of type index 0; "GUID" also sets Size 16 and Decimal 0.
    void SetDataType(const QString &Value);
    int Decimal() const { return m_decimal; }
    // Effective only when the type has decimals.
    void SetDecimal(int Value);
    int Size() const { return m_size; }
    // Effective only when the type has a size.
    void SetSize(int Value);
    int TypeIndex() const { return IBDefTypeIndex(m_dataType); }
    bool DecimalStored() const { return m_decimal != 0 && IBDefTypeHasDecimals(TypeIndex()); }
    bool SizeStored() const { return m_size != 0 && IBDefTypeHasSize(TypeIndex()); }
    // TypeSQL of this domain with the component's character set.
    QString TypeSQL() const;

    void AddCreateSQL(QStringList &List) override;
    void AddAlterSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TDomainItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    QString m_check;
    QString m_dataType;
    int m_decimal = 0;
    int m_size = 0;
};

// Base of the items that belong to one table (index, foreign key, trigger).
class TjqnIBDefTableItem : public TjqnIBDefItem {
public:
    using TjqnIBDefItem::TjqnIBDefItem;
    // The table that owns the item's collection.
    TTableItem *OwnerTable() const;
    QString OwnerTableName() const;
};

class TFieldItem : public TjqnIBDefItem {
public:
    static constexpr int Kind = 4;
    explicit TFieldItem(TjqnIBDefCollection *Collection);

    // Also sets History hmCopy when the new name is "ID".
    void SetName(const QString &Value) override;

    bool notNull() const { return m_notNull; }
    void SetNotNull(bool Value) { m_notNull = Value; }
    QStringList &ComputedBy() { return m_computedBy; }
    const QStringList &ComputedBy() const { return m_computedBy; }
    const QString &Default() const { return m_default; }
    void SetDefault(const QString &Value) { m_default = Value; }
    const QString &DomainName() const { return m_domainName; }
    void SetDomainName(const QString &Value) { m_domainName = NormalizeName(Value); }
    // An index item of the field's name in the owning table (not stored).
    bool IndexField() const;
    void SetIndexField(bool Value);
    // A foreign-key item of the field's name in the owning table (not stored).
    bool ForeignKeyField() const;
    void SetForeignKeyField(bool Value);
    THistoryMode History() const { return m_history; }
    void SetHistory(THistoryMode Value) { m_history = Value; }
    // Stored only for non-blob fields whose mode differs from the default of their name.
    bool HistoryStored() const;
    bool PrimaryIndex() const { return m_primaryIndex; }
    // Setting true also sets notNull.
    void SetPrimaryIndex(bool Value);
    bool Unique() const { return m_unique; }
    void SetUnique(bool Value) { m_unique = Value; }

    // The declared domain of DomainName, or nullptr.
    TDomainItem *GetDomain() const;
    // True when the domain exists and is no blob (type index above 2).
    bool IsNoBlob() const;
    TTableItem *OwnerTable() const;
    // Type, default and NOT NULL as they follow the name in a column definition.
    QString GetColumnSQL() const;

    void AddCreateSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TFieldItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    bool m_notNull = false;
    QStringList m_computedBy;
    QString m_default;
    QString m_domainName;
    THistoryMode m_history = hmCompareCopy;
    bool m_primaryIndex = false;
    bool m_unique = false;
};

class TIndexItem : public TjqnIBDefTableItem {
public:
    static constexpr int Kind = 5;
    using TjqnIBDefTableItem::TjqnIBDefTableItem;

    bool Descending() const { return m_descending; }
    void SetDescending(bool Value) { m_descending = Value; }
    // Column list separated by ";" or ",".
    const QString &FieldNames() const { return m_fieldNames; }
    void SetFieldNames(const QString &Value) { m_fieldNames = Value; }
    bool Unique() const { return m_unique; }
    void SetUnique(bool Value) { m_unique = Value; }

    void AddCreateSQL(QStringList &List) override;
    // "IDX_" + table + "_" + name.
    QString GetSQLName() const override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TIndexItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    bool m_descending = false;
    QString m_fieldNames;
    bool m_unique = false;
};

class TForeignKeyItem : public TjqnIBDefTableItem {
public:
    static constexpr int Kind = 6;
    using TjqnIBDefTableItem::TjqnIBDefTableItem;

    // Index 0 Field, 1 ReferenceTable, 2 ReferenceField.
    const QString &GetString(int Index) const { return m_strings[Index]; }
    void SetString(int Index, const QString &Value) { m_strings[Index] = Value; }
    const QString &Field() const { return m_strings[0]; }
    void SetField(const QString &Value) { SetString(0, Value); }
    const QString &ReferenceTable() const { return m_strings[1]; }
    void SetReferenceTable(const QString &Value) { SetString(1, Value); }
    const QString &ReferenceField() const { return m_strings[2]; }
    void SetReferenceField(const QString &Value) { SetString(2, Value); }
    TibForeignKeyAction On_Delete() const { return m_onDelete; }
    void SetOn_Delete(TibForeignKeyAction Value) { m_onDelete = Value; }
    TibForeignKeyAction On_Update() const { return m_onUpdate; }
    void SetOn_Update(TibForeignKeyAction Value) { m_onUpdate = Value; }

    void AddCreateSQL(QStringList &List) override;
    // "FK_" + table + "_" + name.
    QString GetSQLName() const override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TForeignKeyItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    QString m_strings[3];
    TibForeignKeyAction m_onDelete = ibfkaNo_Action;
    TibForeignKeyAction m_onUpdate = ibfkaNo_Action;
};

// Gives an item class a source text kept as lines (the body of procedures, views and triggers);
// Assign copies it with the properties of Base.
template <typename Base>
class TjqnIBDefSourceItem : public Base {
public:
    using Base::Base;

    QStringList &Text() { return m_text; }
    const QStringList &Text() const { return m_text; }

    void Assign(const TjqnIBDefItem &Source) override
    {
        Base::Assign(Source);
        m_text = static_cast<const TjqnIBDefSourceItem &>(Source).m_text;
    }

private:
    QStringList m_text;
};

// Text() is the trigger's body after AS.
class TTriggerItem : public TjqnIBDefSourceItem<TjqnIBDefTableItem> {
public:
    static constexpr int Kind = 7;
    using TjqnIBDefSourceItem::TjqnIBDefSourceItem;

    TibTriggerTyp TriggerTyp() const { return m_triggerTyp; }
    void SetTriggerTyp(TibTriggerTyp Value) { m_triggerTyp = Value; }
    TibTriggerActions Actions() const { return m_actions; }
    void SetActions(TibTriggerActions Value) { m_actions = Value; }
    // The legacy stored property "Typ" (read only): "after" in the lower-cased value makes an
    // after trigger; the action is the first of insert, update, delete that the value names.
    void ReadLegacyTyp(const QString &Value);
    // Stores the description; outside loading, also writes "<table> : Trigger -> <Value>" to the
    // open log.
    void SetDescription(const QString &Value) override;

    void AddCreateSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    // Table name + "_" + trigger name.
    QString GetSQLName() const override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TTriggerItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    TibTriggerTyp m_triggerTyp = ibtpBefore;
    TibTriggerActions m_actions;
};

class TGeneratorItem : public TjqnIBDefItem {
public:
    static constexpr int Kind = 0;
    // Start is the component's DefaultGeneratorStart.
    explicit TGeneratorItem(TjqnIBDefCollection *Collection);

    int Start() const { return m_start; }
    void SetStart(int Value) { m_start = Value; }
    // Stored only when it differs from the component's DefaultGeneratorStart.
    bool StartStored() const;

    void AddCreateSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TGeneratorItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    int m_start = 0;
};

// Text() is everything after the procedure name: parameters, RETURNS, AS, body.
class TProcedureItem : public TjqnIBDefSourceItem<TjqnIBDefItem> {
public:
    static constexpr int Kind = 2;
    using TjqnIBDefSourceItem::TjqnIBDefSourceItem;

    void AddCreateSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TProcedureItem"; }
};

// Text() is the trigger's body after AS.
class TDBTriggerItem : public TjqnIBDefSourceItem<TjqnIBDefItem> {
public:
    static constexpr int Kind = 12;
    using TjqnIBDefSourceItem::TjqnIBDefSourceItem;

    TibDBTriggerTYP TriggerTyp() const { return m_triggerTyp; }
    void SetTriggerTyp(TibDBTriggerTYP Value) { m_triggerTyp = Value; }

    void AddCreateSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    // "DBTR_" + name.
    QString GetSQLName() const override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TDBTriggerItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    TibDBTriggerTYP m_triggerTyp = ttConnect;
};

// Text() is the column list and the SELECT.
class TViewItem : public TjqnIBDefSourceItem<TjqnIBDefItem> {
public:
    static constexpr int Kind = 11;
    using TjqnIBDefSourceItem::TjqnIBDefSourceItem;

    void AddCreateSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TViewItem"; }
};

class TExternalItem : public TjqnIBDefItem {
public:
    static constexpr int Kind = 9;
    using TjqnIBDefItem::TjqnIBDefItem;

    const QString &DLL() const { return m_dll; }
    void SetDLL(const QString &Value) { m_dll = Value; }
    // The trimmed stored value, or Name when that is empty.
    QString EntryPoint() const;
    void SetEntryPoint(const QString &Value) { m_entryPoint = Value; }
    bool EntryPointStored() const { return EntryPoint() != Name(); }
    // Index 0 is ResultParameter, 1 to 9 Parameter1 ... Parameter9; stored upper-cased.
    const QString &Parameter(int Index) const { return m_parameters[Index]; }
    void SetParameter(int Index, const QString &Value);
    const QString &ResultParameter() const { return m_parameters[0]; }
    void SetResultParameter(const QString &Value) { SetParameter(0, Value); }
    TibParameterType ParameterType() const { return m_parameterType; }
    void SetParameterType(TibParameterType Value) { m_parameterType = Value; }

    void AddCreateSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TExternalItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    QString ParameterSQL(const QString &Value) const;

    QString m_dll;
    QString m_entryPoint;
    QString m_parameters[10];
    TibParameterType m_parameterType = BY_REFERENCE;
};

class TUserItem : public TjqnIBDefItem {
public:
    static constexpr int Kind = 10;
    using TjqnIBDefItem::TjqnIBDefItem;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value) { m_readOnly = Value; }

    // The grants of the user on every table and procedure.
    void AddCreateSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TUserItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    bool m_readOnly = false;
};

class TExceptionItem : public TjqnIBDefItem {
public:
    static constexpr int Kind = 8;
    using TjqnIBDefItem::TjqnIBDefItem;

    const QString &Text() const { return m_text; }
    void SetText(const QString &Value) { m_text = Value; }

    void AddCreateSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TExceptionItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    QString m_text;
};

// --- collections ----------------------------------------------------------------------------

// An ordered, owning list of items of one class. It knows its owner (the component, or the
// table for the collections of a table), the component, and the kind code of its items.
class TjqnIBDefCollection {
public:
    TjqnIBDefCollection(TJqnIBDef *Definition, TTableItem *OwnerTable);
    virtual ~TjqnIBDefCollection();
    TjqnIBDefCollection(const TjqnIBDefCollection &) = delete;
    TjqnIBDefCollection &operator=(const TjqnIBDefCollection &) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    TjqnIBDefItem *GetItem(int Index) const { return m_items.at(Index).get(); }
    // A new item of the collection's class at the end.
    TjqnIBDefItem *AddItem();
    void Delete(int Index);
    void Clear();
    // Moves the item at FromIndex to ToIndex.
    void Move(int FromIndex, int ToIndex);
    // Normalises Name; -1 for an empty result or when no item has it.
    int IndexOfName(const QString &Name) const;
    // Replaces the items by copies of Source's items.
    void Assign(const TjqnIBDefCollection &Source);

    TJqnIBDef *Definition() const { return m_definition; }
    TTableItem *OwnerTable() const { return m_ownerTable; }
    int ObjectKind() const { return m_objectKind; }

    // Creates the items that are missing in the live database (all of them with AsNew) and
    // alters those that ItemUnchanged rejects.
    virtual void AddCreateScript(QStringList &List, const QString &OwnerName, bool AsNew);
    // Drops the live items, last first.
    virtual void AddDropScript(QStringList &List, const QString &OwnerName);

protected:
    virtual std::unique_ptr<TjqnIBDefItem> NewItem() = 0;
    void SetObjectKind(int Kind) { m_objectKind = Kind; }

private:
    TJqnIBDef *m_definition;
    TTableItem *m_ownerTable;
    int m_objectKind = -1;
    std::vector<std::unique_ptr<TjqnIBDefItem>> m_items;
};

// Typed access to a collection of one item class.
template <typename T>
class TjqnIBDefItems : public TjqnIBDefCollection {
public:
    TjqnIBDefItems(TJqnIBDef *Definition, TTableItem *OwnerTable)
        : TjqnIBDefCollection(Definition, OwnerTable) { SetObjectKind(T::Kind); }
    T *Items(int Index) const { return static_cast<T *>(GetItem(Index)); }
    T *Add() { return static_cast<T *>(AddItem()); }
    // The item of that name, or nullptr.
    T *Find(const QString &Name) const
    {
        const int index = IndexOfName(Name);
        return index < 0 ? nullptr : Items(index);
    }

protected:
    std::unique_ptr<TjqnIBDefItem> NewItem() override { return std::make_unique<T>(this); }
};

class TIBdefTableCollection : public TjqnIBDefItems<TTableItem> {
public:
    using TjqnIBDefItems<TTableItem>::TjqnIBDefItems;
    // Missing tables are created, existing ones get their missing columns; then the missing
    // indexes of all tables, then their missing foreign keys.
    void AddCreateScript(QStringList &List, const QString &OwnerName, bool AsNew) override;
};

class TTriggersCollection : public TjqnIBDefItems<TTriggerItem> {
public:
    using TjqnIBDefItems<TTriggerItem>::TjqnIBDefItems;
    void AddCreateScript(QStringList &List, const QString &OwnerName, bool AsNew) override;
    // Drops every live trigger of the table whose name begins with the table's name.
    void AddDropScript(QStringList &List, const QString &TableName) override;
};

class TTableItem : public TjqnIBDefItem {
public:
    static constexpr int Kind = 3;
    explicit TTableItem(TjqnIBDefCollection *Collection);
    ~TTableItem() override;

    // Renames the generator of the same name along with the table.
    void SetName(const QString &Value) override;

    bool History() const { return m_history; }
    void SetHistory(bool Value) { m_history = Value; }
    const QString &HistoryProcName() const { return m_historyProcName; }
    void SetHistoryProcName(const QString &Value) { m_historyProcName = Value; }
    TTableTyp Typ() const { return m_typ; }
    void SetTyp(TTableTyp Value) { m_typ = Value; }
    bool DropFields() const { return m_dropFields; }
    void SetDropFields(bool Value) { m_dropFields = Value; }
    bool Test_is_Persistent() const { return m_testIsPersistent; }
    // Setting true also sets Typ ttPersistent.
    void SetTest_is_Persistent(bool Value);
    TjqnIBDefItems<TFieldItem> &Fields() { return *m_fields; }
    const TjqnIBDefItems<TFieldItem> &Fields() const { return *m_fields; }
    TjqnIBDefItems<TForeignKeyItem> &ForeignKeys() { return *m_foreignKeys; }
    const TjqnIBDefItems<TForeignKeyItem> &ForeignKeys() const { return *m_foreignKeys; }
    TjqnIBDefItems<TIndexItem> &Indexes() { return *m_indexes; }
    const TjqnIBDefItems<TIndexItem> &Indexes() const { return *m_indexes; }
    TTriggersCollection &Triggers() { return *m_triggers; }
    const TTriggersCollection &Triggers() const { return *m_triggers; }
    // A generator item of the table's name in the component (not stored); setting true adds
    // one described "Generator für " + name, false deletes it.
    bool Generator() const;
    void SetGenerator(bool Value);
    bool NoReadOnly() const { return m_noReadOnly; }
    void SetNoReadOnly(bool Value) { m_noReadOnly = Value; }
    QStringList &CreateSQL() { return m_createSQL; }
    const QStringList &CreateSQL() const { return m_createSQL; }

    // Working flag while a script is built: the table is created by it.
    bool CreatedNow = false;
    // Live temporary tables with ReCreateTempTable, or (Test_is_Persistent) a live table that
    // is not persistent, are dropped and created again.
    bool MustRecreate() const;
    bool IsTemporary() const { return m_typ != ttPersistent; }
    // The trigger that copies old rows into the history table (nothing without watched fields).
    void AddHistoryTrigger(QStringList &List, bool Job) const;
    // Upgrade of a live table: its columns get the domain, NOT NULL and unique key of their
    // definition where the live ones differ (a column added by the script lacks only the key).
    // Keys go to Keys, to run once the columns are committed. A column of a key whose type
    // changes gets it in a transaction of its own that drops its keys (and the foreign keys of
    // other tables that reference them) and makes them again as the definition has them; a
    // column with a key the definition lacks keeps its type and is named.
    void AddColumnRepairSQL(QStringList &List, QStringList &Keys) const;

    void AddCreateSQL(QStringList &List) override;
    void AddDropSQL(QStringList &List) override;
    int ObjectKind() const override { return Kind; }
    const char *ClassName() const override { return "TTableItem"; }
    void Assign(const TjqnIBDefItem &Source) override;

private:
    bool m_history = false;
    QString m_historyProcName;
    TTableTyp m_typ = ttPersistent;
    bool m_dropFields = false;
    bool m_testIsPersistent = false;
    bool m_noReadOnly = false;
    QStringList m_createSQL;
    std::unique_ptr<TjqnIBDefItems<TFieldItem>> m_fields;
    std::unique_ptr<TjqnIBDefItems<TForeignKeyItem>> m_foreignKeys;
    std::unique_ptr<TjqnIBDefItems<TIndexItem>> m_indexes;
    std::unique_ptr<TTriggersCollection> m_triggers;
};

// A live column as the upgrade compares it with its definition.
struct TLiveColumn {
    QString Domain;        // the column's source in the catalogue (an RDB$ name for a type of its own)
    QString Type;          // type, sub-type, length, scale and character length of that source
    int CharLength = 0;    // for CHAR and VARCHAR, else 0
    int Charset = 0;       // character set id of that source (0: NONE, also for types without one)
    bool NotNull = false;
    bool Unique = false;   // a unique or primary key of this column alone
    bool InKey = false;    // a column of a primary, unique or foreign key
};

// A value of a text column of character set NONE that is not plain ASCII: its row ("ID 70",
// the values of the primary key; empty without one), its bytes, whether the engine refuses
// them as text of the definition's character set, and the row's RDB$DB_KEY.
struct TLiveText {
    QString Row;
    QByteArray Bytes;
    bool Refused = false;
    QByteArray Key;
};

// A row of a live table whose column names a row that another table lacks.
struct TDanglingRow {
    QString Row;    // what identifies it, "ID 5, DATUM 01.03.2024, IST 12,50" (columns without a value left out)
    QString Value;  // the value it names, "999999"
};

// A live primary, unique or foreign key.
struct TLiveKey {
    QString Name;
    QString Table;
    QString Type;        // "PRIMARY KEY", "UNIQUE" or "FOREIGN KEY"
    QStringList Fields;  // in the key's order
    QString Referenced;  // of a foreign key: the name of the primary or unique key it references
};

// Whether a value of a live type ("type/sub-type/length/scale/character length/character set"
// as TLiveColumn::Type) keeps its value in a domain's type: it is of that type already, it
// widens to it, or the engine refuses the change or would lose values. The engine changes the
// type of no BLOB; a text keeps its character set, or comes to the definition's Unicode set
// from one the upgrade converts (TextChange).
enum class TTypeChange { Same, Widens, Refused };
// For ALTER DOMAIN: the live domain against its definition.
TTypeChange DomainTypeChange(const TDomainItem &Domain, const QString &LiveType);
// For ALTER TABLE ... TYPE: a live column against the domain as the upgrade leaves it: the
// live domain's type KeptDomainType where the upgrade does not change the domain, else its
// definition (KeptDomainType empty).
TTypeChange ColumnTypeChange(const TDomainItem &Domain, const QString &KeptDomainType, const QString &LiveType);

// --- the component --------------------------------------------------------------------------

// The schema component, engine-neutral. TJqnFIBDef (jqnFIBDef.h) adds the connection.
class TJqnIBDef {
public:
    TJqnIBDef();
    virtual ~TJqnIBDef();
    TJqnIBDef(const TJqnIBDef &) = delete;
    TJqnIBDef &operator=(const TJqnIBDef &) = delete;

    // Character set of CHAR/VARCHAR types and of a new database; "UNICODE_FSS" by default.
    const QString &Charset() const { return m_charset; }
    void SetCharset(const QString &Value) { m_charset = Value; }
    bool CharsetStored() const { return m_charset != QLatin1String("UNICODE_FSS"); }
    int DefaultGeneratorStart() const { return m_defaultGeneratorStart; }
    // Generators whose Start equals the old default get the new one.
    void SetDefaultGeneratorStart(int Value);
    const QString &Description() const { return m_description; }
    void SetDescription(const QString &Value) { m_description = Value; }
    // Statements appended to the end of every generated script.
    QStringList &InitSql() { return m_initSql; }
    const QStringList &InitSql() const { return m_initSql; }
    int ProjektID() const { return m_projektID; }
    void SetProjektID(int Value) { m_projektID = Value; }
    bool ReCreateTempTable() const { return m_reCreateTempTable; }
    void SetReCreateTempTable(bool Value) { m_reCreateTempTable = Value; }
    const QString &JobProcedure() const { return m_jobProcedure; }
    // Stored upper-cased.
    void SetJobProcedure(const QString &Value);
    bool HistoryJob() const { return m_historyJob; }
    void SetHistoryJob(bool Value) { m_historyJob = Value; }

    TjqnIBDefItems<TDBTriggerItem> &DBTrigger() { return *m_dbTrigger; }
    TjqnIBDefItems<TDomainItem> &Domain() { return *m_domain; }
    TjqnIBDefItems<TExternalItem> &ExternalFunction() { return *m_externalFunction; }
    TjqnIBDefItems<TExceptionItem> &Exceptions() { return *m_exceptions; }
    TjqnIBDefItems<TProcedureItem> &StoredProcedure() { return *m_storedProcedure; }
    TIBdefTableCollection &Table() { return *m_table; }
    TjqnIBDefItems<TGeneratorItem> &Generator() { return *m_generator; }
    TjqnIBDefItems<TUserItem> &User() { return *m_user; }
    TjqnIBDefItems<TViewItem> &View() { return *m_view; }
    const TjqnIBDefItems<TDomainItem> &Domain() const { return *m_domain; }
    const TIBdefTableCollection &Table() const { return *m_table; }
    const TjqnIBDefItems<TGeneratorItem> &Generator() const { return *m_generator; }
    const TjqnIBDefItems<TProcedureItem> &StoredProcedure() const { return *m_storedProcedure; }

    TjqnIBDefOpenEvent OnAfterOpenDatabase;
    TjqnIBDefNotifyEvent OnBeforeChangeDatabase;
    // Called once an existing database may and must be upgraded, before anything of it is
    // changed (the end of an interrupted text conversion and OnBeforeChangeDatabase come after):
    // the caller keeps what it needs to go back to the database as it is now.
    TjqnIBDefNotifyEvent OnBeforeStructureChange;
    // Called before an upgrade script runs that leaves a column or rule as it is or converts
    // texts (UpgradeNotes): the caller keeps the notes where the user finds them.
    TjqnIBDefNotifyEvent OnUpgradeNotes;
    // When set, every upgrade script is also written to ScriptDumpFolder + "update_sql.txt".
    QString ScriptDumpFolder;
    // True while a stored definition is read into the component.
    bool Loading = false;
    // SQL names of keys and indexes that the upgrade script does not create though the live
    // database lacks them: the caller adds them later, once their data is repaired. The
    // creation script (the one stored) always names them.
    QStringList LeftOutOfUpgrade;
    // The columns that name rows of another table without a key, "TABLE.FIELD" to each table
    // it names: set by the owner of the definition, which knows them (jqnIBDef_references.h).
    QMultiHash<QString, QString> KeylessReferences;
    // Domains that hold a time though their type does not say so (minutes as a number, a time
    // of day as text): set by the owner of the definition (HoldsBookings).
    QStringList TimeDomains;
    // True while BuildScript builds an upgrade script.
    bool BuildingUpgrade() const { return m_buildingUpgrade; }
    // One line per live column the last upgrade script converts or leaves off its definition
    // (domain, NOT NULL or unique key), "TABLE.FIELD: ..."; empty for a creation script.
    const QStringList &UpgradeNotes() const { return m_upgradeNotes; }
    void AddUpgradeNote(const QString &Line) { m_upgradeNotes.append(Line); }
    // Lines that belong to the notes but are too many to name one by one there (the texts of
    // a column that could not be told apart): the protocol lists them after the notes.
    const QStringList &UpgradeDetails() const { return m_upgradeDetails; }
    void AddUpgradeDetail(const QString &Line) { m_upgradeDetails.append(Line); }
    // Set by EndTextConversions: one note per helper column of an earlier program, given back
    // to the one column that fits or left and named; the upgrade's notes take them over.
    QStringList TextHelperNotes;
    // And the texts those notes leave in a helper column, each with its row.
    QStringList TextHelperDetails;

    // --- script generation
    // Clears List and fills it with the creation script (AsNew) or the upgrade script built
    // against the live database.
    void BuildScript(QStringList &List, bool AsNew);
    void GetCreateScript(QStringList &List) { BuildScript(List, true); }
    void GetUpdateScript(QStringList &List) { BuildScript(List, false); }
    // The part of the last upgrade script that makes its dropped objects again (exceptions,
    // functions, procedures, views, triggers, grants): run after a failed upgrade, so that a
    // structure step that cannot be done leaves none of them missing.
    const QStringList &RecreateScript() const { return m_recreateScript; }
    // The history domains, generators, tables and procedures of the current BuildScript run
    // (empty outside it).
    const TjqnIBDefItems<TDomainItem> *HistoryDomains() const { return m_historyDomains.get(); }

    // --- the check
    // Checks, creates or upgrades the database; without Silent a result whose database is not
    // open raises EjqnIBDefException. The progress of a script run is shown through
    // UserInteraction::current(); its cancel stops the run between two lines with EAbort, the
    // work since the script's last "commit;" rolled back and nothing stored.
    TibDBOpenResult OpenDatabase(bool Silent, TDateTime ProgramDate);
    virtual TibDBOpenResult CheckDatabase(TDateTime ProgramDate, bool Silent);
    // Raises EjqnIBDefException with the result's message when the database is not connected.
    void CheckOpenResult(TibDBOpenResult Result);

    // Steps of the check and the live lookups; TJqnFIBDef implements them on Firebird.
    virtual bool IsConnected() = 0;
    virtual void CloseDatabase() = 0;
    // Throws Exception "Funktion nicht implementiert" in the base.
    virtual void CheckConnection();
    virtual TibDBOpenResult OpenOrCreateDatabase() = 0;
    virtual bool ScriptChanged(const QString &ScriptText, TDateTime &StoredDate, bool &TableExists) = 0;
    // True in the base.
    virtual bool IsExclusive();
    // True in the base.
    virtual bool ItemUnchanged(TjqnIBDefItem *Item);
    // Runs the script with its progress shown through UserInteraction::current().
    virtual void RunScript(const QStringList &Script) = 0;
    // Runs what it can of a script, past statements that fail, without progress; nothing in
    // the base.
    virtual void RunScriptPastFailures(const QStringList &Script);
    virtual void StoreScript(const QStringList &Script, TDateTime Date) = 0;
    // True in the base.
    virtual bool IsPersistentTable(TTableItem *Table);
    // Nothing in the base.
    virtual void LoadItemSource(int Kind, const QString &Name, QStringList &Target);
    // Upper-cased, trimmed names of the live objects of one kind (OwnerName: the table).
    virtual void GetObjectNames(int Kind, const QString &OwnerName, QStringList &Names) = 0;
    // The live columns of every table, keyed "TABLE.FIELD", and the types of the live domains
    // (TLiveColumn::Type) by name; nothing in the base.
    virtual void ReadLiveColumns(QHash<QString, TLiveColumn> &Columns, QHash<QString, QString> &DomainTypes);
    // The live primary, unique and foreign keys; none in the base.
    virtual void ReadLiveKeys(QList<TLiveKey> &Keys);
    // A row of the live table holds NULL in the column; false in the base.
    virtual bool ColumnHoldsNull(const QString &Table, const QString &Field);
    // Two rows of the live table hold one value in the column; false in the base.
    virtual bool ColumnHoldsTwins(const QString &Table, const QString &Field);
    // While an upgrade script is built: every row of the live Table whose Field names no row
    // of RefTable by RefField (every row with a value where RefTable lacks that column), named
    // by its values of Columns, in their order; none in the base.
    virtual QList<TDanglingRow> RowsNamingNoRow(const QString &Table, const QStringList &Columns, const QString &Field,
                                                const QString &RefTable, const QString &RefField);
    // The values of a text column of character set NONE (Length characters) that are not
    // plain ASCII, each with its row and whether the engine refuses it as text of Charset;
    // none in the base.
    virtual QList<TLiveText> ColumnTexts(const QString &Table, const QString &Field, int Length,
                                         const QString &Charset);
    // Before an upgrade script is built: undoes or finishes the text conversions an earlier
    // start left (jqnIBDef_texts.h); nothing in the base.
    virtual void EndTextConversions();
    // While an upgrade script is built: whether ReadLiveColumns read any column.
    bool LiveColumnsKnown() const { return !m_liveColumns.isEmpty(); }
    // While an upgrade script is built: the live column, or nullptr when it does not exist.
    const TLiveColumn *LiveColumn(const QString &Table, const QString &Field) const;
    // While an upgrade script is built: the type of a live domain, empty when it does not exist.
    QString LiveDomainType(const QString &Domain) const { return m_liveDomainTypes.value(Domain); }
    // While an upgrade script is built: the live columns ("TABLE.FIELD") Which takes, sorted.
    QStringList LiveColumnsWhere(const std::function<bool(const QString &Column, const TLiveColumn &Live)> &Which) const;

    // While an upgrade script is built: the live keys (ReadLiveKeys).
    const QList<TLiveKey> &LiveKeys() const { return m_liveKeys; }
    // While an upgrade script is built: a live column of a key has the domain.
    bool DomainOfKeyColumn(const QString &Domain) const;
    // While an upgrade script is built: domains the script leaves as they are though their
    // definition differs.
    QStringList DomainsKept;
    // A new data set on the component's connection; the caller owns it.
    virtual std::unique_ptr<FbDataSet> CreateDataSet(const QString &SQL) = 0;

private:
    // RunScript; a failed upgrade (Upgrade) makes what it dropped again before it passes on.
    void RunUpgradeScript(const QStringList &Script, bool Upgrade);
    void BuildHistory(bool Job);
    void ClearHistory();

    QString m_charset = QStringLiteral("UNICODE_FSS");
    int m_defaultGeneratorStart = 0;
    QString m_description;
    QStringList m_initSql;
    int m_projektID = 0;
    bool m_reCreateTempTable = false;
    QString m_jobProcedure;
    bool m_historyJob = false;
    bool m_buildingUpgrade = false;
    QStringList m_upgradeNotes;
    QStringList m_upgradeDetails;
    QHash<QString, TLiveColumn> m_liveColumns;
    QHash<QString, QString> m_liveDomainTypes;
    QList<TLiveKey> m_liveKeys;
    QStringList m_recreateScript;

    std::unique_ptr<TjqnIBDefItems<TDBTriggerItem>> m_dbTrigger;
    std::unique_ptr<TjqnIBDefItems<TDomainItem>> m_domain;
    std::unique_ptr<TIBdefTableCollection> m_table;
    std::unique_ptr<TjqnIBDefItems<TGeneratorItem>> m_generator;
    std::unique_ptr<TjqnIBDefItems<TUserItem>> m_user;
    std::unique_ptr<TjqnIBDefItems<TProcedureItem>> m_storedProcedure;
    std::unique_ptr<TjqnIBDefItems<TViewItem>> m_view;
    std::unique_ptr<TjqnIBDefItems<TExternalItem>> m_externalFunction;
    std::unique_ptr<TjqnIBDefItems<TExceptionItem>> m_exceptions;

    std::unique_ptr<TjqnIBDefItems<TDomainItem>> m_historyDomains;
    std::unique_ptr<TjqnIBDefItems<TGeneratorItem>> m_historyGenerators;
    std::unique_ptr<TIBdefTableCollection> m_historyTables;
    std::unique_ptr<TjqnIBDefItems<TProcedureItem>> m_historyProcedures;
};

// --- routines of the script generator -------------------------------------------------------

// The type part of a column or domain (see TDomainItem): blobs, CHAR/VARCHAR with character
// set (or "collate DE_DE" for ISO8859_1), GUID as CHAR(16) OCTETS, sizes and decimals.
QString TypeSQL(const QString &TypeName, int Size, int Decimal, const QString &Charset);
// Expands the body macros $(A=B), $(A<>B), $(IfNull^A,B) and $(Null^A,B); unknown macros vanish.
QString ExpandMacros(const QString &Line);
// Adds "commit;" unless the list is empty or already ends with it.
void AddCommit(QStringList &List);
void AppendToLastLine(QStringList &List, const QString &Text);
// Adds every line whose trimmed text is not empty, unchanged.
void AddNonBlankLines(QStringList &List, const QStringList &Lines);
// Drops the live tables of the collection that must be created again (then a commit).
void AddDropRecreatedTables(TIBdefTableCollection &Tables, QStringList &List);
// The text of the history procedure of a table.
void BuildHistoryProcedure(QStringList &Text, const TTableItem &Table, bool Job);
// The script as one text: every line followed by CR LF.
QString ScriptText(const QStringList &Script);
