/*
 * Holds the schema model in memory: items with normalised names sit in owning collections, which
 * belong either to the component or to one table. Items reach their surroundings through their
 * collection, which leads to the component and, for parts of a table, to that table. Some
 * properties are not stored at all but read from another collection, such as a table's generator
 * or a field's index, so setting them adds or deletes items there. Copying runs through the
 * virtual Assign methods, from collection to item. The component also gives neutral default
 * answers for live database lookups and searches the live columns held in memory.
 */
#include "jqnIBDef.h"

#include "CaseMap.h"
#include "jqn_log.h"

#include <algorithm>

namespace {

// The two flags decide whether SetSize and SetDecimal of a domain take effect for the type.
struct TypeRow {
    const char *name;
    bool hasSize;
    bool hasDecimals;
};

// The position of a row is the type index, and code elsewhere relies on the numbers: 0 means no
// valid type, indexes up to 2 are not accepted as non-blob types, and 15 is GUID. Inserting or
// reordering rows would shift these meanings.
const TypeRow TypeRows[] = {
    {"NONE", true, true},
    {"BLOB(BINAIRY)", true, false},
    {"BLOB(TEXT)", true, false},
    {"CHAR", true, false},
    {"DATE", false, false},
    {"DECIMAL", true, true},
    {"DOUBLE PRECISION", false, false},
    {"FLOAT", false, false},
    {"INTEGER", false, false},
    {"NUMERIC", true, true},
    {"SMALLINT", false, false},
    {"TIME", false, false},
    {"TIMESTAMP", false, false},
    {"VARCHAR", true, false},
    {"BIGINT", false, false},
    {"GUID", false, false},
};
constexpr int TypeCount = sizeof TypeRows / sizeof TypeRows[0];

// Indexed directly by TibDBOpenResult, so the texts must stay in the order of that enum, one for
// each value.
const char *const OpenResultTexts[] = {
    "",
    "Datenbank wurde neu erzeugt",
    "Datenbank wurde angepasst",
    "Das Programm erfordert ein Update!",
    "Datenbank kann nur angepasst werden, wenn sie nicht von einem anderen Programm genutzt wird",
    "Ungültiger Nutzer bzw. Passwort",
    "Datenbankserver wurde nicht gefunden",
    "Parameterfehler(Datum)",
};

}  // namespace

// Each action sets the bit of its ordinal, so insert and delete give 1 + 4 = 5, and naming an
// action twice changes nothing.
TibTriggerActions::TibTriggerActions(std::initializer_list<TibTriggerAction> actions)
{
    for (TibTriggerAction action : actions)
        include(action);
}

QString IBDBOpenResultText(TibDBOpenResult Result)
{
    return QString::fromUtf8(OpenResultTexts[Result]);
}

int IBDefTypeIndex(const QString &DataType)
{
    // The table holds upper-case names, so "varchar" and "VARCHAR" both give 13. Blanks around the
    // name are not trimmed and make it unknown.
    const QString upper = UpperChars(DataType);
    for (int i = 0; i < TypeCount; ++i)
        if (upper == QLatin1String(TypeRows[i].name))
            return i;
    return 0;
}

bool IBDefTypeHasSize(int TypeIndex)
{
    return TypeRows[TypeIndex].hasSize;
}

bool IBDefTypeHasDecimals(int TypeIndex)
{
    return TypeRows[TypeIndex].hasDecimals;
}

QString IBDefTypeName(int TypeIndex)
{
    return QLatin1String(TypeRows[TypeIndex].name);
}

QString NormalizeName(const QString &Name)
{
    // Trimming comes before the replacement, or outer blanks would turn into underscores: " Kunden
    // Nr " becomes "KUNDEN_NR". Two blanks inside the name give two underscores.
    QString result = Name.trimmed();
    result.replace(QLatin1Char(' '), QLatin1Char('_'));
    return UpperChars(result);
}

// --- item base ------------------------------------------------------------------------------

TjqnIBDefItem::TjqnIBDefItem(TjqnIBDefCollection *Collection)
    : m_collection(Collection)
{
}

TjqnIBDefItem::~TjqnIBDefItem() = default;

void TjqnIBDefItem::SetName(const QString &Value)
{
    const QString name = NormalizeName(Value);
    // Setting the same name again ends here, so a match found in the collection below is another
    // item and not this one.
    if (name == m_name)
        return;
    // An empty name skips the check, so several unnamed items can exist side by side in a
    // collection, as they do right after being added.
    if (!name.isEmpty() && m_collection && m_collection->IndexOfName(name) >= 0)
        throw Exception(QStringLiteral("Eintrag mit diesem Namen schon vorhanden"));
    m_name = name;
}

QString TjqnIBDefItem::GetDisplayName() const
{
    return m_name.isEmpty() ? QString::fromLatin1(ClassName()) : m_name;
}

void TjqnIBDefItem::AddCreateSQL(QStringList &)
{
}

void TjqnIBDefItem::AddAlterSQL(QStringList &)
{
}

void TjqnIBDefItem::AddDropSQL(QStringList &)
{
}

QString TjqnIBDefItem::GetSQLName() const
{
    return m_name;
}

// The name goes through the virtual SetName, so a name already taken in the target collection
// throws and the overrides of fields and tables run too. The description is written directly to
// the member, which bypasses the logging in the trigger's SetDescription.
void TjqnIBDefItem::Assign(const TjqnIBDefItem &Source)
{
    SetName(Source.Name());
    m_description = Source.Description();
}

TJqnIBDef *TjqnIBDefItem::Definition() const
{
    return m_collection ? m_collection->Definition() : nullptr;
}

// Searches the collection by pointer on every call, because items don't store their position,
// which Move and Delete can change.
int TjqnIBDefItem::Index() const
{
    if (!m_collection)
        return -1;
    for (int i = 0; i < m_collection->Count(); ++i)
        if (m_collection->GetItem(i) == this)
            return i;
    return -1;
}

TTableItem *TjqnIBDefTableItem::OwnerTable() const
{
    // Null for collections made by the component itself, since these are created without an owner
    // table.
    return Collection() ? Collection()->OwnerTable() : nullptr;
}

QString TjqnIBDefTableItem::OwnerTableName() const
{
    const TTableItem *table = OwnerTable();
    return table ? table->GetSQLName() : QString();
}

// --- domain ---------------------------------------------------------------------------------

void TDomainItem::SetDataType(const QString &Value)
{
    const int index = IBDefTypeIndex(Value);
    // Leaves the previous type in place when the name is unknown or "NONE".
    if (index == 0)
        return;
    m_dataType = Value;
    if (index == 15) {
        // Written directly to the members, because GUID has neither size nor decimals in the type
        // table and the setters would ignore the values.
        m_size = 16;
        m_decimal = 0;
    }
}

void TDomainItem::SetDecimal(int Value)
{
    // Without a type the index is 0, whose row allows size and decimals, so values set before the
    // type are kept. After the type is "INTEGER" they are ignored.
    if (IBDefTypeHasDecimals(TypeIndex()))
        m_decimal = Value;
}

void TDomainItem::SetSize(int Value)
{
    if (IBDefTypeHasSize(TypeIndex()))
        m_size = Value;
}

void TDomainItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    // The cast is unchecked: the source must be an item of the same class. This holds for the
    // other Assign methods as well.
    const auto &source = static_cast<const TDomainItem &>(Source);
    m_check = source.m_check;
    m_dataType = source.m_dataType;
    m_decimal = source.m_decimal;
    m_size = source.m_size;
}

// --- field ----------------------------------------------------------------------------------

TFieldItem::TFieldItem(TjqnIBDefCollection *Collection)
    : TjqnIBDefItem(Collection)
{
}

void TFieldItem::SetName(const QString &Value)
{
    TjqnIBDefItem::SetName(Value);
    // Compares the normalised name, so "id" counts too. A history mode chosen earlier is
    // overwritten, so set it after the name.
    if (Name() == QLatin1String("ID"))
        m_history = hmCopy;
}

TTableItem *TFieldItem::OwnerTable() const
{
    return Collection() ? Collection()->OwnerTable() : nullptr;
}

bool TFieldItem::IndexField() const
{
    const TTableItem *table = OwnerTable();
    // The flag has no member of its own; it is true as long as the table has an index item with
    // this field's name.
    return table && table->Indexes().IndexOfName(Name()) >= 0;
}

void TFieldItem::SetIndexField(bool Value)
{
    TTableItem *table = OwnerTable();
    // Stops when the state already fits, so setting true twice doesn't try to add a second index
    // of the same name, which would throw.
    if (!table || Value == IndexField())
        return;
    if (Value) {
        // The new index covers just this field and starts out neither unique nor descending.
        TIndexItem *index = table->Indexes().Add();
        index->SetName(Name());
        index->SetFieldNames(Name());
    } else {
        table->Indexes().Delete(table->Indexes().IndexOfName(Name()));
    }
}

bool TFieldItem::ForeignKeyField() const
{
    const TTableItem *table = OwnerTable();
    return table && table->ForeignKeys().IndexOfName(Name()) >= 0;
}

void TFieldItem::SetForeignKeyField(bool Value)
{
    TTableItem *table = OwnerTable();
    if (!table || Value == ForeignKeyField())
        return;
    if (Value) {
        // Only name and field are filled in here; the referenced table and field stay empty until
        // the caller sets them.
        TForeignKeyItem *key = table->ForeignKeys().Add();
        key->SetName(Name());
        key->SetField(Name());
    } else {
        table->ForeignKeys().Delete(table->ForeignKeys().IndexOfName(Name()));
    }
}

bool TFieldItem::HistoryStored() const
{
    // A field whose domain is missing also counts as not storable here, because IsNoBlob needs the
    // domain to know the type.
    if (!IsNoBlob())
        return false;
    const THistoryMode standard = Name() == QLatin1String("ID") ? hmCopy : hmCompareCopy;
    return m_history != standard;
}

void TFieldItem::SetPrimaryIndex(bool Value)
{
    m_primaryIndex = Value;
    // Clearing the primary flag later does not clear NOT NULL again.
    if (Value)
        m_notNull = true;
}

TDomainItem *TFieldItem::GetDomain() const
{
    TJqnIBDef *definition = Definition();
    // Looked up by name on each call, so the field follows changes to the component's domains and
    // gives null when none has the name.
    return definition ? definition->Domain().Find(m_domainName) : nullptr;
}

bool TFieldItem::IsNoBlob() const
{
    const TDomainItem *domain = GetDomain();
    return domain && domain->TypeIndex() > 2;
}

void TFieldItem::Assign(const TjqnIBDefItem &Source)
{
    const auto &source = static_cast<const TFieldItem &>(Source);
    // The name has to be set first, because the foreign key and index setters below find or create
    // their items by it.
    TjqnIBDefItem::Assign(Source);
    m_domainName = source.m_domainName;
    m_notNull = source.m_notNull;
    m_default = source.m_default;
    m_primaryIndex = source.m_primaryIndex;
    SetForeignKeyField(source.ForeignKeyField());
    // Has to follow the base Assign, whose SetName forces hmCopy for a field called "ID" and would
    // otherwise win over the source's mode.
    m_history = source.m_history;
    m_unique = source.m_unique;
    SetIndexField(source.IndexField());
    m_computedBy = source.m_computedBy;
}

// --- index, foreign key, trigger ------------------------------------------------------------

void TIndexItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    const auto &source = static_cast<const TIndexItem &>(Source);
    m_descending = source.m_descending;
    m_fieldNames = source.m_fieldNames;
    m_unique = source.m_unique;
}

void TForeignKeyItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    const auto &source = static_cast<const TForeignKeyItem &>(Source);
    for (int i = 0; i < 3; ++i)
        m_strings[i] = source.m_strings[i];
    m_onDelete = source.m_onDelete;
    m_onUpdate = source.m_onUpdate;
}

void TTriggerItem::ReadLegacyTyp(const QString &Value)
{
    const QString lower = Value.toLower();
    // A value without "after" gives a before trigger, whatever else it contains.
    m_triggerTyp = lower.contains(QLatin1String("after")) ? ibtpAfter : ibtpBefore;
    // At most one action results: "before insert or update" gives insert alone. A value that names
    // none of the three leaves the actions as they were.
    if (lower.contains(QLatin1String("insert")))
        m_actions = TibTriggerActions{ibtaInsert};
    else if (lower.contains(QLatin1String("update")))
        m_actions = TibTriggerActions{ibtaUpdate};
    else if (lower.contains(QLatin1String("delete")))
        m_actions = TibTriggerActions{ibtaDelete};
}

void TTriggerItem::SetDescription(const QString &Value)
{
    TjqnIBDefItem::SetDescription(Value);
    const TJqnIBDef *definition = Definition();
    // Empty texts, items without a component and the reading of a stored definition write no log
    // line.
    if (!Value.isEmpty() && definition && !definition->Loading)
        WriteLog(QStringLiteral("datenbank.open.log"),
                 OwnerTableName() + QStringLiteral(" : Trigger -> ") + Value, true);
}

void TTriggerItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefSourceItem::Assign(Source);
    const auto &source = static_cast<const TTriggerItem &>(Source);
    m_triggerTyp = source.m_triggerTyp;
    m_actions = source.m_actions;
}

// --- generator, procedure, view, database trigger, external, user, exception ----------------

TGeneratorItem::TGeneratorItem(TjqnIBDefCollection *Collection)
    : TjqnIBDefItem(Collection)
{
    // The start is copied once at construction; later changes of the default reach the generator
    // through SetDefaultGeneratorStart, if its start still equals the old default.
    if (const TJqnIBDef *definition = Definition())
        m_start = definition->DefaultGeneratorStart();
}

bool TGeneratorItem::StartStored() const
{
    const TJqnIBDef *definition = Definition();
    return m_start != (definition ? definition->DefaultGeneratorStart() : 0);
}

void TGeneratorItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    m_start = static_cast<const TGeneratorItem &>(Source).m_start;
}

void TDBTriggerItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefSourceItem::Assign(Source);
    m_triggerTyp = static_cast<const TDBTriggerItem &>(Source).m_triggerTyp;
}

QString TExternalItem::EntryPoint() const
{
    const QString trimmed = m_entryPoint.trimmed();
    return trimmed.isEmpty() ? Name() : trimmed;
}

void TExternalItem::SetParameter(int Index, const QString &Value)
{
    // Index must be from 0 to 9; it is not checked.
    m_parameters[Index] = UpperChars(Value);
}

void TExternalItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    const auto &source = static_cast<const TExternalItem &>(Source);
    m_dll = source.m_dll;
    m_entryPoint = source.m_entryPoint;
    for (int i = 0; i < 10; ++i)
        m_parameters[i] = source.m_parameters[i];
    m_parameterType = source.m_parameterType;
}

void TUserItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    m_readOnly = static_cast<const TUserItem &>(Source).m_readOnly;
}

void TExceptionItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    m_text = static_cast<const TExceptionItem &>(Source).m_text;
}

// --- table ----------------------------------------------------------------------------------

TTableItem::TTableItem(TjqnIBDefCollection *Collection)
    : TjqnIBDefItem(Collection)
{
    // The four collections get this table as owner, which is how their items find it through
    // OwnerTable.
    TJqnIBDef *definition = Definition();
    m_fields = std::make_unique<TjqnIBDefItems<TFieldItem>>(definition, this);
    m_foreignKeys = std::make_unique<TjqnIBDefItems<TForeignKeyItem>>(definition, this);
    m_indexes = std::make_unique<TjqnIBDefItems<TIndexItem>>(definition, this);
    m_triggers = std::make_unique<TTriggersCollection>(definition, this);
}

TTableItem::~TTableItem() = default;

void TTableItem::SetName(const QString &Value)
{
    // The old name is kept because the generator is found by it. A duplicate table name throws in
    // the next line, before the generator is touched.
    const QString oldName = Name();
    TjqnIBDefItem::SetName(Value);
    TJqnIBDef *definition = Definition();
    if (!definition || oldName.isEmpty() || oldName == Name())
        return;
    // Renaming table "KUNDE" to "KUNDEN" turns its generator "KUNDE" into "KUNDEN". Without this
    // step Generator() would turn false, since it compares names.
    if (TGeneratorItem *generator = definition->Generator().Find(oldName))
        generator->SetName(Name());
}

void TTableItem::SetTest_is_Persistent(bool Value)
{
    m_testIsPersistent = Value;
    if (Value)
        m_typ = ttPersistent;
}

bool TTableItem::Generator() const
{
    const TJqnIBDef *definition = Definition();
    return definition && !Name().isEmpty() && definition->Generator().IndexOfName(Name()) >= 0;
}

void TTableItem::SetGenerator(bool Value)
{
    TJqnIBDef *definition = Definition();
    // An unnamed table is refused, as the generator is tied to it by name alone.
    if (!definition || Name().isEmpty() || Value == Generator())
        return;
    auto &generators = definition->Generator();
    if (Value) {
        TGeneratorItem *generator = generators.Add();
        generator->SetName(Name());
        generator->SetDescription(QStringLiteral("Generator für ") + Name());
    } else {
        generators.Delete(generators.IndexOfName(Name()));
    }
}

void TTableItem::Assign(const TjqnIBDefItem &Source)
{
    TjqnIBDefItem::Assign(Source);
    const auto &source = static_cast<const TTableItem &>(Source);
    m_history = source.m_history;
    m_historyProcName = source.m_historyProcName;
    m_typ = source.m_typ;
    m_dropFields = source.m_dropFields;
    m_testIsPersistent = source.m_testIsPersistent;
    m_noReadOnly = source.m_noReadOnly;
    m_createSQL = source.m_createSQL;
    // Copying the fields may itself add bare index and foreign key items to this table; the
    // collection copies that follow replace them with complete ones.
    m_fields->Assign(*source.m_fields);
    m_foreignKeys->Assign(*source.m_foreignKeys);
    m_indexes->Assign(*source.m_indexes);
    m_triggers->Assign(*source.m_triggers);
}

// --- collections ----------------------------------------------------------------------------

TjqnIBDefCollection::TjqnIBDefCollection(TJqnIBDef *Definition, TTableItem *OwnerTable)
    : m_definition(Definition), m_ownerTable(OwnerTable)
{
}

TjqnIBDefCollection::~TjqnIBDefCollection() = default;

TjqnIBDefItem *TjqnIBDefCollection::AddItem()
{
    // The items are held by pointer, so the address returned stays valid when the list grows or
    // items are moved, until the item is deleted or the list cleared.
    m_items.push_back(NewItem());
    return m_items.back().get();
}

void TjqnIBDefCollection::Delete(int Index)
{
    // Ignores an index out of range, so the -1 of a failed IndexOfName can be passed on without
    // harm.
    if (Index >= 0 && Index < Count())
        m_items.erase(m_items.begin() + Index);
}

void TjqnIBDefCollection::Clear()
{
    m_items.clear();
}

void TjqnIBDefCollection::Move(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex)
        return;
    auto item = std::move(m_items[FromIndex]);
    m_items.erase(m_items.begin() + FromIndex);
    // ToIndex counts in the list after the removal, so it is the item's final position: with A, B,
    // C, D, moving 0 to 2 gives B, C, A, D. Both indexes must be valid.
    m_items.insert(m_items.begin() + ToIndex, std::move(item));
}

int TjqnIBDefCollection::IndexOfName(const QString &Name) const
{
    // SetName stores names normalised, so normalising the search text is enough for a plain
    // comparison, and "kunden nr" finds "KUNDEN_NR".
    const QString name = NormalizeName(Name);
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_items[i]->Name() == name)
            return i;
    return -1;
}

void TjqnIBDefCollection::Assign(const TjqnIBDefCollection &Source)
{
    // Copying a collection onto itself would lose its items, as the next step clears the target.
    if (&Source == this)
        return;
    Clear();
    // Each item is created by this collection and then filled by its own Assign, so the copies
    // belong to this collection's component and table, not to the source's.
    for (int i = 0; i < Source.Count(); ++i)
        AddItem()->Assign(*Source.GetItem(i));
}

// --- component ------------------------------------------------------------------------------

TJqnIBDef::TJqnIBDef()
{
    m_dbTrigger = std::make_unique<TjqnIBDefItems<TDBTriggerItem>>(this, nullptr);
    m_domain = std::make_unique<TjqnIBDefItems<TDomainItem>>(this, nullptr);
    m_table = std::make_unique<TIBdefTableCollection>(this, nullptr);
    m_generator = std::make_unique<TjqnIBDefItems<TGeneratorItem>>(this, nullptr);
    m_user = std::make_unique<TjqnIBDefItems<TUserItem>>(this, nullptr);
    m_storedProcedure = std::make_unique<TjqnIBDefItems<TProcedureItem>>(this, nullptr);
    m_view = std::make_unique<TjqnIBDefItems<TViewItem>>(this, nullptr);
    m_externalFunction = std::make_unique<TjqnIBDefItems<TExternalItem>>(this, nullptr);
    m_exceptions = std::make_unique<TjqnIBDefItems<TExceptionItem>>(this, nullptr);
}

TJqnIBDef::~TJqnIBDef()
{
    // Tables first: their items look up the component's collections while they go.
    m_historyTables.reset();
    m_table.reset();
}

void TJqnIBDef::SetDefaultGeneratorStart(int Value)
{
    if (Value == m_defaultGeneratorStart)
        return;
    for (int i = 0; i < m_generator->Count(); ++i) {
        TGeneratorItem *generator = m_generator->Items(i);
        // With an old default of 0 and a new one of 100, a generator starting at 0 moves to 100,
        // while one starting at 500 stays.
        if (generator->Start() == m_defaultGeneratorStart)
            generator->SetStart(Value);
    }
    // Changed only after the loop, which still compares with the old default.
    m_defaultGeneratorStart = Value;
}

void TJqnIBDef::SetJobProcedure(const QString &Value)
{
    m_jobProcedure = UpperChars(Value);
}

void TJqnIBDef::CheckConnection()
{
    throw Exception(QStringLiteral("Funktion nicht implementiert"));
}

bool TJqnIBDef::IsExclusive()
{
    return true;
}

bool TJqnIBDef::ItemUnchanged(TjqnIBDefItem *)
{
    // Treats each item as up to date, so a script built on this answer alters none of the existing
    // items.
    return true;
}

bool TJqnIBDef::IsPersistentTable(TTableItem *)
{
    return true;
}

void TJqnIBDef::LoadItemSource(int, const QString &, QStringList &)
{
}

void TJqnIBDef::ReadLiveColumns(QHash<QString, TLiveColumn> &, QHash<QString, QString> &)
{
}

void TJqnIBDef::ReadLiveKeys(QList<TLiveKey> &)
{
}

void TJqnIBDef::RunScriptPastFailures(const QStringList &)
{
}

bool TJqnIBDef::ColumnHoldsNull(const QString &, const QString &)
{
    // Answers that no NULL was found, as the next method does for duplicate values, without
    // looking at data.
    return false;
}

bool TJqnIBDef::ColumnHoldsTwins(const QString &, const QString &)
{
    return false;
}

QList<TDanglingRow> TJqnIBDef::RowsNamingNoRow(const QString &, const QStringList &, const QString &, const QString &,
                                               const QString &)
{
    return {};
}

QList<TLiveText> TJqnIBDef::ColumnTexts(const QString &, const QString &, int, const QString &)
{
    return {};
}

void TJqnIBDef::EndTextConversions()
{
}

QStringList TJqnIBDef::LiveColumnsWhere(
    const std::function<bool(const QString &Column, const TLiveColumn &Live)> &Which) const
{
    QStringList columns;
    for (auto it = m_liveColumns.constBegin(); it != m_liveColumns.constEnd(); ++it)
        if (Which(it.key(), it.value()))
            columns.append(it.key());
    // A QHash has no fixed order, so sorting gives the same list for the same columns on each run.
    columns.sort();
    return columns;
}

bool TJqnIBDef::DomainOfKeyColumn(const QString &Domain) const
{
    // Domain is compared exactly, without normalising; the scan stops at the first key column that
    // has it.
    return std::any_of(m_liveColumns.cbegin(), m_liveColumns.cend(),
                       [&](const TLiveColumn &Column) { return Column.InKey && Column.Domain == Domain; });
}

const TLiveColumn *TJqnIBDef::LiveColumn(const QString &Table, const QString &Field) const
{
    // The key is the exact "TABLE.FIELD" text, such as "KUNDE.ID", so both names must be written
    // as they were when the columns were read.
    const auto it = m_liveColumns.constFind(Table + QLatin1Char('.') + Field);
    // The pointer leads into the component's own hash and must not be kept once the live columns
    // are read anew or cleared.
    return it == m_liveColumns.constEnd() ? nullptr : &it.value();
}
