// History tables: a table with History gets a table "H$" + name that receives the old values of
// a row when it is updated in a watched column or deleted, a generator for the history ids, the
// shared history domains, a trigger on the table and optionally a procedure that copies the
// current row on demand. They are derived at every script run and never declared.

#include "jqnIBDef.h"

namespace {

// Derives the objects that record old row values from the declared tables and writes the SQL that
// fills them. BuildHistory, called by BuildScript, makes four collections of domains, generators,
// tables and procedures, which the script code then handles like declared ones; ClearHistory frees
// them after the build. AddHistoryTrigger and BuildHistoryProcedure write the inserts for the same
// columns. Table, column lists and value lists must agree, which rests on IsCopied being the one
// test for keeping a column.
const QString HistoryPrefix = QStringLiteral("H$");

// Copied: not a blob, and History hmCopy or hmCompareCopy.
bool IsCopied(const TFieldItem *Field)
{
    return Field->IsNoBlob() && Field->History() != hmNone;
}

// Watched: not a blob, and History hmCompareCopy.
bool IsWatched(const TFieldItem *Field)
{
    // A watched column also passes IsCopied, so the old value of the column that set off the
    // trigger is in the history row.
    return Field->IsNoBlob() && Field->History() == hmCompareCopy;
}

// The names keep the order of the fields. Column list and value list are built from this one list,
// so the n-th value belongs to the n-th column.
QStringList CopiedNames(const TTableItem &Table)
{
    QStringList names;
    for (int i = 0; i < Table.Fields().Count(); ++i)
        if (IsCopied(Table.Fields().Items(i)))
            names.append(Table.Fields().Items(i)->Name());
    return names;
}

// The prefix stands before the first name too: ID and NAME with "," give ",ID,NAME", which can
// follow the fixed columns of an insert.
QString Prefixed(const QStringList &Names, const QString &Prefix)
{
    QString text;
    for (const QString &name : Names)
        text += Prefix + name;
    return text;
}

TFieldItem *AddField(TTableItem *Table, const QString &Name, const QString &Domain)
{
    TFieldItem *field = Table->Fields().Add();
    field->SetName(Name);
    field->SetDomainName(Domain);
    return field;
}

}  // namespace

void TJqnIBDef::BuildHistory(bool Job)
{
    // The collections are made even when no table has History, because BuildScript uses them
    // without a null check.
    m_historyDomains = std::make_unique<TjqnIBDefItems<TDomainItem>>(this, nullptr);
    m_historyGenerators = std::make_unique<TjqnIBDefItems<TGeneratorItem>>(this, nullptr);
    m_historyTables = std::make_unique<TIBdefTableCollection>(this, nullptr);
    m_historyProcedures = std::make_unique<TjqnIBDefItems<TProcedureItem>>(this, nullptr);

    for (int i = 0; i < m_table->Count(); ++i) {
        const TTableItem *table = m_table->Items(i);
        if (!table->History())
            continue;
        // The domains are shared: the first table with History makes them, later ones find the
        // count at 3.
        if (m_historyDomains->Count() == 0) {
            const struct {
                const char *name;
                const char *type;
            } domains[] = {{"H$_ID", "Integer"}, {"H$_ZEIT", "TimeStamp"}, {"H$_TYP", "SmallInt"}};
            for (const auto &row : domains) {
                TDomainItem *domain = m_historyDomains->Add();
                domain->SetName(QLatin1String(row.name));
                domain->SetDataType(QLatin1String(row.type));
            }
        }
        // Generator and history table share one name, H$KIND for a table KIND. The generated
        // inserts use it both as target and in gen_id.
        const QString historyName = HistoryPrefix + table->Name();
        TGeneratorItem *generator = m_historyGenerators->Add();
        generator->SetName(historyName);
        generator->SetStart(0);

        // The history of a temporary table has no time, job or time index. The trigger does not
        // name H$_ZEIT, which fills itself by its default, so its insert fits both kinds.
        const bool persistent = !table->IsTemporary();
        TTableItem *history = m_historyTables->Add();
        history->SetName(historyName);
        history->SetTyp(table->Typ());
        AddField(history, QStringLiteral("H$_ID"), QStringLiteral("H$_ID"))->SetPrimaryIndex(true);
        if (persistent) {
            TFieldItem *time = AddField(history, QStringLiteral("H$_ZEIT"), QStringLiteral("H$_ZEIT"));
            time->SetNotNull(true);
            // The column is a time stamp: the row must carry the date of the change as well.
            time->SetDefault(QStringLiteral("current_timestamp"));
        }
        AddField(history, QStringLiteral("H$_TYP"), QStringLiteral("H$_TYP"))->SetNotNull(true);
        if (Job && persistent)
            AddField(history, QStringLiteral("H$_JOB"), QStringLiteral("H$_ID"));
        for (int f = 0; f < table->Fields().Count(); ++f) {
            const TFieldItem *source = table->Fields().Items(f);
            if (!IsCopied(source))
                continue;
            // The copy takes name and domain alone. NOT NULL, default and a computed expression
            // stay behind, so it is a plain column for the old value.
            TFieldItem *copy = AddField(history, source->Name(), source->DomainName());
            if (copy->Name() == QLatin1String("ID"))
                copy->SetIndexField(true);
        }
        if (persistent) {
            TIndexItem *index = history->Indexes().Add();
            index->SetName(QStringLiteral("ZEIT"));
            index->SetFieldNames(QStringLiteral("H$_ZEIT"));
        }
        if (!table->HistoryProcName().isEmpty()) {
            TProcedureItem *procedure = m_historyProcedures->Add();
            procedure->SetName(table->HistoryProcName());
            BuildHistoryProcedure(procedure->Text(), *table, Job);
        }
    }
}

void TJqnIBDef::ClearHistory()
{
    m_historyProcedures.reset();
    m_historyTables.reset();
    m_historyGenerators.reset();
    m_historyDomains.reset();
}

// Text becomes what follows the procedure name; TProcedureItem::AddCreateSQL writes the head. The
// procedure loads the copied columns of one row into variables of the same names and inserts them.
// If no row matches, ID stays null and nothing is written, so Table needs a copied column named
// ID.
void BuildHistoryProcedure(QStringList &Text, const TTableItem &Table, bool Job)
{
    QStringList names = CopiedNames(Table);
    QString nameList = names.join(QLatin1Char(','));
    // For ID and NAME, ",:ID,:NAME" loses its first comma and becomes ":ID,:NAME".
    QString valueList = Prefixed(names, QStringLiteral(",:")).mid(1);

    Text.clear();
    Text << QStringLiteral("(") << QStringLiteral("  aH$_ID H$_ID,") << QStringLiteral("  H$_TYP H$_TYP");
    if (Job) {
        Text.last() += QLatin1Char(',');
        Text << QStringLiteral("  H$_JOB H$_ID");
    }
    Text << QStringLiteral(")") << QStringLiteral("as");
    for (int i = 0; i < Table.Fields().Count(); ++i) {
        const TFieldItem *field = Table.Fields().Items(i);
        if (IsCopied(field))
            Text << QStringLiteral("declare variable %1 %2;").arg(field->Name(), field->DomainName());
    }
    Text << QStringLiteral("begin") << QStringLiteral("  select %1").arg(nameList)
         << QStringLiteral("    from %1 where ID=:aH$_ID").arg(Table.Name())
         << QStringLiteral("    into %1;").arg(nameList) << QStringLiteral("  if (ID is not null) then begin");
    if (Job) {
        nameList += QLatin1String(",H$_JOB");
        valueList += QLatin1String(",:H$_JOB");
    }
    // current_timestamp: the history column is a time stamp and needs the date of the copy.
    Text << QStringLiteral("    insert into %1%2(H$_ID,H$_ZEIT,H$_TYP,%3)").arg(HistoryPrefix, Table.Name(), nameList)
         << QStringLiteral("      values(gen_id(%1%2,1),current_timestamp,:H$_TYP,%3);").arg(HistoryPrefix, Table.Name(), valueList)
         << QStringLiteral("  end") << QStringLiteral("end");
}

// This trigger is no item of Triggers(). BuildScript adds it separately, and
// TTriggersCollection::AddDropScript finds the live one because its name begins with the table's
// name.
void TTableItem::AddHistoryTrigger(QStringList &List, bool Job) const
{
    QStringList conditions;
    for (int i = 0; i < m_fields->Count(); ++i) {
        const TFieldItem *field = m_fields->Items(i);
        if (!IsWatched(field))
            continue;
        // With <> a change from 5 to null yields null and would go unnoticed; "is distinct from"
        // yields true. A NOT NULL column can do with the plain comparison.
        conditions.append(field->notNull() ? QStringLiteral("new.%1<>old.%1").arg(field->Name())
                                           : QStringLiteral("new.%1 is distinct from old.%1").arg(field->Name()));
    }
    if (conditions.isEmpty())
        return;
    const QString historyTable = HistoryPrefix + Name();
    const QStringList names = CopiedNames(*this);
    const QString columns = Prefixed(names, QStringLiteral(","));
    const QString oldValues = Prefixed(names, QStringLiteral(",old."));

    List << QStringLiteral(" ") << QStringLiteral("SET TERM ^;")
         << QStringLiteral("CREATE TRIGGER %1_%2 FOR %3 ACTIVE Before Update or Delete POSITION 0 AS")
                .arg(GetSQLName(), HistoryPrefix, Name())
         << QStringLiteral("declare variable t integer;");
    if (Job)
        List << QStringLiteral("declare variable j integer;");
    // A delete sets t to 2, a watched change to 1. Otherwise t stays null on an update, the test
    // for 1 or 2 is not true, and no row is written.
    List << QStringLiteral("begin") << QStringLiteral("  if (DELETING) then t=2; else if (INSERTING) then t=0; else")
         << QStringLiteral("    if (%1) then t=1;").arg(conditions.join(QLatin1String(" or ")));
    if (!Job) {
        List << QStringLiteral("  if (t in (1,2)) then")
             << QStringLiteral("    insert into %1(%2_ID,%2_TYP%3) values(gen_id(%1,1),:t%4);")
                    .arg(historyTable, HistoryPrefix, columns, oldValues);
    } else {
        // A job of -1 from the procedure suppresses the history row.
        const TJqnIBDef *definition = Definition();
        List << QStringLiteral("  if (t in (1,2)) then begin")
             << QStringLiteral("    select * from %1 into j;").arg(definition ? definition->JobProcedure() : QString())
             << QStringLiteral("    if (j<>-1) then")
             << QStringLiteral("      insert into %1(%2_ID,%2_TYP,H$_JOB%3) values(gen_id(%1,1),:t,:j%4);")
                    .arg(historyTable, HistoryPrefix, columns, oldValues)
             << QStringLiteral("  end");
    }
    List << QStringLiteral("end") << QStringLiteral("^") << QStringLiteral("SET TERM ;^") << QStringLiteral(" ");
}
