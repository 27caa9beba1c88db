// The DDL script of the schema model: the creation script (every object) and the upgrade
// script (dependent objects dropped and created again, missing objects created, narrower
// domains altered). The text must stay stable: the creation script is stored in the database
// and compared character by character at every start.

#include "jqnIBDef.h"
#include "jqnIBDef_references.h"
#include "jqnIBDef_texts.h"

#include "CaseMap.h"

#include <algorithm>

namespace {

// Turns the schema model into lines of SQL. BuildScript sets the order of the whole text, the
// collections decide by the names in the live database what is created, altered or dropped, and
// the items write their own statements into the shared list. For an upgrade, AddColumnRepairSQL
// also mends columns of live tables, using what BuildScript read beforehand. No statement of the
// script is executed here, so during the build the database still shows its state from before the
// script. Blanks and line order of the creation script belong to the compared text and must not be
// tidied.
const char *const ForeignKeyActionWords[] = {"NO ACTION", "CASCADE", "SET DEFAULT", "SET NULL"};
const char *const TriggerTimeWords[] = {"Before", "After"};
const char *const TriggerActionWords[] = {"Insert", "Update", "Delete"};
const char *const DBTriggerEventWords[] = {"CONNECT", "DISCONNECT", "TRANSACTION START", "TRANSACTION COMMIT",
                                           "TRANSACTION ROLLBACK"};
const char *const ParameterTypeWords[] = {"", "by value", "free_it"};

// Words is indexed without a range check: the arrays above must follow the order of the enum
// values that select from them, and a new value needs its word there.
QString Word(const char *const *Words, int Index)
{
    return QString::fromLatin1(Words[Index]);
}

// Case is ignored, so a live name matches its item even where the definition spells it
// differently.
bool ContainsName(const QStringList &Names, const QString &Name)
{
    return Names.contains(Name, Qt::CaseInsensitive);
}

// The lines of a list as one text, each followed by CR LF.
QString FullText(const QStringList &Lines)
{
    return ScriptText(Lines);
}

// Splits a comma list as the class library's comma text does: blanks also separate, double
// quotes group (a doubled quote inside stands for one), an empty element between two commas
// counts.
QStringList SplitCommaText(const QString &Text)
{
    // For example, A, "B C",,D gives the elements A, B C, an empty one and D, while A B without a
    // comma gives two elements.
    QStringList result;
    const int n = Text.size();
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && Text[i] > QChar(0) && Text[i] <= QChar(' '))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString element;
        if (Text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (Text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && Text[i + 1] == QLatin1Char('"')) {
                        element += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                element += Text[i++];
            }
        } else {
            const int start = i;
            while (i < n && Text[i] > QChar(' ') && Text[i] != QLatin1Char(','))
                ++i;
            element = Text.mid(start, i - start);
        }
        result.append(element);
        skipBlanks();
        if (i < n && Text[i] == QLatin1Char(',')) {
            // A comma at the very end ends the loop, so the empty element behind it is added here:
            // "A," gives A and an empty element.
            if (i + 1 == n)
                result.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return result;
}

// Expands the text between "$(" and ")"; false when no rule applies.
bool ExpandMacro(const QString &Text, QString &Result)
{
    // Both operators become comparisons that treat null as a value: a=b gives (a is not distinct
    // from b), which is true for two nulls. They need text on both sides and are tried before the
    // lists.
    static const QString operators[] = {QStringLiteral("="), QStringLiteral("<>")};
    for (const QString &op : operators) {
        const int p = Text.indexOf(op);
        if (p >= 1 && p + op.size() < Text.size()) {
            const QString left = Text.left(p);
            const QString right = Text.mid(p + op.size());
            Result = op == QLatin1String("=") ? QStringLiteral("(%1 is not distinct from %2)").arg(left, right)
                                              : QStringLiteral("(%1 is distinct from %2)").arg(left, right);
            return true;
        }
    }
    const struct {
        QString prefix;
        QString pattern;
    } lists[] = {
        {QStringLiteral("IFNULL^"), QStringLiteral("if (%1=0) then %1=null; ")},
        {QStringLiteral("NULL^"), QStringLiteral("%1=null; ")},
    };
    // IFNULL^A,B gives "if (A=0) then A=null; if (B=0) then B=null; " and NULL^A gives "A=null; ".
    // The prefix may be in lower case; UpperChars keeps the length, so the prefix can be cut from
    // the unchanged text.
    for (const auto &list : lists) {
        if (!UpperChars(Text.left(list.prefix.size())).startsWith(list.prefix))
            continue;
        const QStringList elements = SplitCommaText(Text.mid(list.prefix.size()));
        if (elements.isEmpty())
            continue;
        Result.clear();
        for (const QString &element : elements)
            Result += QString(list.pattern).replace(QLatin1String("%1"), element);
        return true;
    }
    return false;
}

// Macros are expanded line by line, so "$(" and its closing parenthesis must stand on the same
// line.
void AddBodyLines(QStringList &List, const QStringList &Text)
{
    for (const QString &line : Text)
        List.append(ExpandMacros(line));
}

// This name links the definition with the live key: KeyCreateSQL finds the field of a unique key
// by building the name again.
QString UniqueConstraintName(const QString &Table, const QString &Field)
{
    return QStringLiteral("UQ_%1_%2").arg(Table, Field);
}

// Has neither ALTER TABLE nor a semicolon, because it serves both as a line of CREATE TABLE and
// behind ADD.
QString UniqueConstraint(const QString &Table, const QString &Field)
{
    return QStringLiteral("CONSTRAINT %1 UNIQUE (%2)").arg(UniqueConstraintName(Table, Field), Field);
}

// The statement that makes a live key again as the definition has it; empty when the
// definition has no key of its name.
QString KeyCreateSQL(TJqnIBDef &Definition, const TLiveKey &Key)
{
    // Table and key name must be exactly those the definition generates. The columns are taken
    // from the definition, not from Key.Fields.
    TTableItem *table = Definition.Table().Find(Key.Table);
    if (!table || table->GetSQLName() != Key.Table)
        return {};
    const auto &fields = table->Fields();
    if (Key.Type == QLatin1String("PRIMARY KEY")) {
        QStringList primary;
        for (int i = 0; i < fields.Count(); ++i)
            if (fields.Items(i)->PrimaryIndex())
                primary.append(fields.Items(i)->Name());
        // A primary key with another name is not made again; the caller then leaves the type of
        // the column alone.
        if (primary.isEmpty() || Key.Name != QStringLiteral("PK_") + Key.Table)
            return {};
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3);")
            .arg(Key.Table, Key.Name, primary.join(QLatin1Char(',')));
    }
    if (Key.Type == QLatin1String("UNIQUE")) {
        for (int i = 0; i < fields.Count(); ++i) {
            const TFieldItem *field = fields.Items(i);
            if (field->Unique() && !field->PrimaryIndex() && UniqueConstraintName(Key.Table, field->Name()) == Key.Name)
                return QStringLiteral("ALTER TABLE %1 ADD %2;").arg(Key.Table, UniqueConstraint(Key.Table, field->Name()));
        }
        return {};
    }
    for (int i = 0; i < table->ForeignKeys().Count(); ++i) {
        TForeignKeyItem *foreignKey = table->ForeignKeys().Items(i);
        if (foreignKey->GetSQLName() != Key.Name)
            continue;
        QStringList statement;
        foreignKey->AddCreateSQL(statement);
        // AddCreateSQL adds no line for a foreign key with a missing part. value(0) then gives an
        // empty string, which the caller reads as a key it cannot make again.
        return statement.value(0);
    }
    return {};
}

// The live keys of a column and the foreign keys that reference one of them, these first.
QList<TLiveKey> KeysOfColumn(const QList<TLiveKey> &Live, const QString &Table, const QString &Field)
{
    // The engine drops no primary or unique key that a foreign key still references, hence the
    // referencing keys in front. A foreign key that is on the column itself stays in own alone, so
    // it is not listed twice.
    QList<TLiveKey> own;
    for (const TLiveKey &key : Live)
        if (key.Table == Table && key.Fields.contains(Field))
            own.append(key);
    QList<TLiveKey> keys;
    for (const TLiveKey &key : Live) {
        const bool referencing = std::any_of(own.begin(), own.end(), [&](const TLiveKey &o) { return o.Name == key.Referenced; });
        const bool isOwn = std::any_of(own.begin(), own.end(), [&](const TLiveKey &o) { return o.Name == key.Name; });
        if (referencing && !isOwn)
            keys.append(key);
    }
    return keys + own;
}

// The engine changes the type of no column of a key: its keys are dropped and made again
// around the change, all in one transaction, so that no end of the program between two of
// these statements leaves a key missing. False, with nothing added and Missing named, when
// the definition cannot make one of them again.
bool AddKeyedTypeChangeSQL(TJqnIBDef &Definition, QStringList &List, const QString &Table, const QString &Field,
                           const QString &Alter, QString &Missing)
{
    // For a column KIND.ID with PK_KIND, referenced by FK_ZAHLUNG_KIND, keys holds the foreign key
    // and then PK_KIND. The script drops them in this order, alters the column, adds PK_KIND and
    // last FK_ZAHLUNG_KIND.
    const QList<TLiveKey> keys = KeysOfColumn(Definition.LiveKeys(), Table, Field);
    QStringList creates;
    for (const TLiveKey &key : keys) {
        // creates[i] belongs to keys[i]. The statements are complete before List is touched, so
        // giving up here leaves no key dropped.
        creates.append(KeyCreateSQL(Definition, key));
        if (creates.last().isEmpty()) {
            Missing = key.Name;
            return false;
        }
    }
    // Closes the transaction of the statements before, so that the drops, the change and the new
    // keys share one of their own.
    AddCommit(List);
    for (const TLiveKey &key : keys)
        List.append(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2;").arg(key.Table, key.Name));
    List.append(Alter);
    // The primary and unique keys before the foreign keys that reference them.
    for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i)
        if (keys[i].Type != QLatin1String("FOREIGN KEY"))
            List.append(creates[i]);
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].Type == QLatin1String("FOREIGN KEY"))
            List.append(creates[i]);
    List.append(QStringLiteral("commit;"));
    return true;
}

}  // namespace

// --- routines -------------------------------------------------------------------------------

QString ScriptText(const QStringList &Script)
{
    // The last line ends with CR LF too. CheckDatabase compares this text with the stored one, so
    // another line end would make an unchanged schema look changed.
    QString text;
    for (const QString &line : Script) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QString TypeSQL(const QString &TypeName, int Size, int Decimal, const QString &Charset)
{
    // The cases are results of IBDefTypeIndex, so its numbering and this switch have to change
    // together.
    const int index = IBDefTypeIndex(TypeName);
    switch (index) {
    case 1:
    case 2: {
        QString text = index == 1 ? QStringLiteral("BLOB SUB_TYPE 0") : QStringLiteral("BLOB SUB_TYPE TEXT");
        if (Size > 0)
            text += QStringLiteral(" SEGMENT SIZE %1").arg(Size);
        return text;
    }
    case 3:
    case 13:
        // Text of two or more characters in ISO8859_1 gets the German collation in place of the
        // character set: size 20 ends in (20) collate DE_DE, size 1 in (1) CHARACTER SET
        // ISO8859_1.
        if (Size >= 2 && Charset == QLatin1String("ISO8859_1"))
            return QStringLiteral("%1(%2) collate DE_DE").arg(TypeName).arg(Size);
        return QStringLiteral("%1(%2) CHARACTER SET %3").arg(TypeName).arg(Size).arg(Charset);
    case 15:
        return QStringLiteral("CHAR(16) CHARACTER SET OCTETS");
    default:
        // For a type with decimals, size 15 and Decimal 2 give (15,2). With Decimal 0 the next
        // test gives (15) if the type takes a size.
        if (IBDefTypeHasDecimals(index) && Decimal > 0)
            return QStringLiteral("%1(%2,%3)").arg(TypeName).arg(Size).arg(Decimal);
        if (IBDefTypeHasSize(index))
            return QStringLiteral("%1(%2)").arg(TypeName).arg(Size);
        return TypeName;
    }
}

// Replaces macros from the left and searches from the start again after each one. A macro ends at
// the first closing parenthesis, so its text cannot contain one. A macro that no rule knows is
// removed from the line.
QString ExpandMacros(const QString &Line)
{
    QString line = Line;
    for (;;) {
        const int start = line.indexOf(QLatin1String("$("));
        if (start < 0)
            break;
        const int end = line.indexOf(QLatin1Char(')'), start + 2);
        // Without a closing parenthesis end is -1, and for an empty "$()" it is start + 2. In both
        // cases the rest of the line stays as it is.
        if (end < start + 3)
            break;
        const QString text = line.mid(start + 2, end - start - 2);
        line.remove(start, end - start + 1);
        QString expanded;
        if (ExpandMacro(text, expanded))
            line.insert(start, expanded);
    }
    return line;
}

// Adds nothing to an empty list or directly behind another commit, so callers can ask for one
// wherever a step needs the earlier statements committed.
void AddCommit(QStringList &List)
{
    if (!List.isEmpty() && List.last() != QLatin1String("commit;"))
        List.append(QStringLiteral("commit;"));
}

// Serves separators that are known to be needed once the next element comes, such as the commas in
// TTableItem::AddCreateSQL.
void AppendToLastLine(QStringList &List, const QString &Text)
{
    if (List.isEmpty())
        List.append(Text);
    else
        List.last() += Text;
}

void AddNonBlankLines(QStringList &List, const QStringList &Lines)
{
    for (const QString &line : Lines)
        if (!line.trimmed().isEmpty())
            List.append(line);
}

// The database still lists these tables while the script is built.
// TIBdefTableCollection::AddCreateScript therefore asks MustRecreate a second time to create them,
// and both calls must get the same answer, or a dropped table would not come back.
void AddDropRecreatedTables(TIBdefTableCollection &Tables, QStringList &List)
{
    QStringList live;
    Tables.Definition()->GetObjectNames(TTableItem::Kind, QString(), live);
    bool dropped = false;
    for (int i = 0; i < Tables.Count(); ++i) {
        TTableItem *table = Tables.Items(i);
        if (ContainsName(live, table->GetSQLName()) && table->MustRecreate()) {
            table->AddDropSQL(List);
            dropped = true;
        }
    }
    if (dropped)
        AddCommit(List);
}

// --- per item -------------------------------------------------------------------------------

QString TDomainItem::TypeSQL() const
{
    const TJqnIBDef *definition = Definition();
    return ::TypeSQL(m_dataType, m_size, m_decimal, definition ? definition->Charset() : QString());
}

void TDomainItem::AddCreateSQL(QStringList &List)
{
    QString type = TypeSQL();
    if (!m_check.isEmpty())
        type = QStringLiteral("%1 CHECK(%2)").arg(type, m_check);
    List.append(QStringLiteral("CREATE DOMAIN %1 AS %2;").arg(Name(), type));
}

// AddCreateScript comes here for a live domain that ItemUnchanged does not confirm. The statement
// carries the type alone, without the check.
void TDomainItem::AddAlterSQL(QStringList &List)
{
    if (TextDomainWithoutCharset(*this))
        return;  // changed with its columns (AddTextDomainsSQL)
    // The engine changes the type of no domain of a column of a key: it keeps its type.
    TJqnIBDef *definition = Definition();
    if (definition && definition->DomainOfKeyColumn(GetSQLName())) {
        // AddColumnRepairSQL runs later in the same build. It compares columns with the live type
        // of the domains listed here, not with the type from the definition.
        definition->DomainsKept.append(GetSQLName());
        definition->AddUpgradeNote(QStringLiteral("Domäne %1: Typ %2 ausgelassen, sie ist Typ einer Spalte eines Schlüssels")
                                       .arg(Name(), TypeSQL()));
        return;
    }
    List.append(QStringLiteral("ALTER DOMAIN %1 TYPE %2;").arg(Name(), TypeSQL()));
}

void TDomainItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("DROP DOMAIN %1;").arg(Name()));
}

// The part of a column behind its name, shared by CREATE TABLE and ALTER TABLE. A stored column
// reads, for example, "BETRAG DEFAULT 0 NOT NULL"; the engine's syntax wants the default first. A
// computed column has to bring the parentheses of its expression along, as none are added here.
QString TFieldItem::GetColumnSQL() const
{
    const TDomainItem *domain = GetDomain();
    if (m_computedBy.isEmpty()) {
        // A domain that the definition lacks is still named, in upper case.
        QString text = domain ? domain->Name() : UpperChars(m_domainName);
        if (!m_default.isEmpty())
            text = QStringLiteral("%1 DEFAULT %2").arg(text, m_default);
        // Columns of the primary key become NOT NULL even when the definition does not say so.
        if (m_notNull || m_primaryIndex)
            text += QLatin1String(" NOT NULL");
        return text;
    }
    if (domain)
        return QStringLiteral(" %1 generated always as %2").arg(domain->TypeSQL(), FullText(m_computedBy));
    return QStringLiteral("COMPUTED BY ") + FullText(m_computedBy);
}

// For a column that a live table lacks; a new table lists its columns in its own CREATE TABLE.
void TFieldItem::AddCreateSQL(QStringList &List)
{
    const TTableItem *table = OwnerTable();
    List.append(QStringLiteral("alter table %1 add  %2 %3;")
                    .arg(table ? table->GetSQLName() : QString(), Name(), GetColumnSQL()));
}

QString TIndexItem::GetSQLName() const
{
    return QStringLiteral("IDX_") + OwnerTableName() + QLatin1Char('_') + Name();
}

void TIndexItem::AddCreateSQL(QStringList &List)
{
    // The definition separates fields with semicolons: NAME;ORT becomes NAME,ORT.
    QString fields = m_fieldNames;
    fields.replace(QLatin1Char(';'), QLatin1Char(','));
    // A plain ascending index leaves both words empty and so three blanks between CREATE and
    // INDEX. They are part of the stored script, and closing them up would make it differ.
    List.append(QStringLiteral("CREATE %1 %2 INDEX %3 on %4 (%5);")
                    .arg(m_unique ? QStringLiteral("UNIQUE") : QString(),
                         m_descending ? QStringLiteral("DESC") : QString(), GetSQLName(), OwnerTableName(),
                         fields));
}

QString TForeignKeyItem::GetSQLName() const
{
    return QStringLiteral("FK_") + OwnerTableName() + QLatin1Char('_') + Name();
}

void TForeignKeyItem::AddCreateSQL(QStringList &List)
{
    if (Field().isEmpty() || ReferenceTable().isEmpty() || ReferenceField().isEmpty())
        return;
    List.append(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5) "
                               "ON UPDATE %6 ON DELETE %7;")
                    .arg(OwnerTableName(), GetSQLName(), Field(), ReferenceTable(), ReferenceField(),
                         Word(ForeignKeyActionWords, m_onUpdate), Word(ForeignKeyActionWords, m_onDelete)));
}

// The table name has to come first: TTriggersCollection::AddDropScript recognizes the triggers of
// a table by this prefix.
QString TTriggerItem::GetSQLName() const
{
    return OwnerTableName() + QLatin1Char('_') + Name();
}

void TTriggerItem::AddCreateSQL(QStringList &List)
{
    QStringList actions;
    // The fixed order keeps the text independent of how m_actions was filled: insert and update
    // give "Before Insert or Update".
    for (TibTriggerAction action : {ibtaInsert, ibtaUpdate, ibtaDelete})
        if (m_actions.contains(action))
            actions.append(Word(TriggerActionWords, action));
    const QString when = Word(TriggerTimeWords, m_triggerTyp) + QLatin1Char(' ') + actions.join(QLatin1String(" or "));
    List.append(QStringLiteral(" "));
    // The body contains semicolons, so the statement ends at ^ until the terminator is set back.
    List.append(QStringLiteral("SET TERM ^;"));
    List.append(QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE %3 POSITION 0 AS").arg(GetSQLName(), OwnerTableName(), when));
    AddBodyLines(List, Text());
    List.append(QStringLiteral("^"));
    List.append(QStringLiteral("SET TERM ;^"));
    List.append(QStringLiteral(" "));
}

void TTriggerItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("DROP TRIGGER %1;").arg(GetSQLName()));
}

void TGeneratorItem::AddCreateSQL(QStringList &List)
{
    List.append(QStringLiteral("CREATE GENERATOR %1;").arg(Name()));
    // A new generator stands at 0, so a start is written just for values above that.
    // AddCreateScript comes here for generators the database lacks, so a live counter is not set
    // back.
    if (m_start > 0)
        List.append(QStringLiteral("SET GENERATOR %1 to %2;").arg(Name()).arg(m_start));
}

void TProcedureItem::AddCreateSQL(QStringList &List)
{
    // Text holds what follows the name, parameters included. Without it there is no statement to
    // write.
    if (Text().isEmpty())
        return;
    List.append(QStringLiteral(" "));
    List.append(QStringLiteral("SET TERM ^;"));
    List.append(QStringLiteral("CREATE PROCEDURE %1").arg(Name()));
    AddBodyLines(List, Text());
    List.append(QStringLiteral("^"));
    List.append(QStringLiteral("SET TERM ;^"));
}

void TProcedureItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("drop procedure %1;").arg(Name()));
}

void TViewItem::AddCreateSQL(QStringList &List)
{
    List.append(QStringLiteral("CREATE VIEW %1").arg(Name()));
    // Text holds what follows the name of the view, without the closing semicolon. Unlike the
    // bodies of triggers and procedures it does not pass through ExpandMacros.
    List.append(Text());
    AppendToLastLine(List, QStringLiteral(";"));
}

void TViewItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("DROP VIEW %1;").arg(Name()));
}

QString TDBTriggerItem::GetSQLName() const
{
    return QStringLiteral("DBTR_") + Name();
}

void TDBTriggerItem::AddCreateSQL(QStringList &List)
{
    List.append(QStringLiteral(" "));
    List.append(QStringLiteral("SET TERM ^;"));
    List.append(QStringLiteral("CREATE TRIGGER %1 ACTIVE ON %2 as").arg(GetSQLName(), Word(DBTriggerEventWords, m_triggerTyp)));
    AddBodyLines(List, Text());
    List.append(QStringLiteral("^"));
    List.append(QStringLiteral("SET TERM ;^"));
    List.append(QStringLiteral(" "));
}

void TDBTriggerItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("DROP TRIGGER %1;").arg(GetSQLName()));
}

void TExceptionItem::AddCreateSQL(QStringList &List)
{
    // An apostrophe in the message would end the literal early.
    QString text = m_text;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    // Both values go in with one arg call, so a "%1" inside the message stays as it is.
    List.append(QStringLiteral("CREATE EXCEPTION %1 '%2';").arg(Name(), text));
}

void TExceptionItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("DROP EXCEPTION %1;").arg(Name()));
}

// Value is the name of a domain or SQL that is taken over as it stands. Text domains become
// CSTRING, the engine's type for zero-terminated strings, other domains their plain type.
QString TExternalItem::ParameterSQL(const QString &Value) const
{
    TJqnIBDef *definition = Definition();
    const TDomainItem *domain = definition ? definition->Domain().Find(Value) : nullptr;
    if (!domain)
        return Value;
    const int type = domain->TypeIndex();
    if (type == 3 || type == 13)
        return QStringLiteral(" CSTRING(%1) ").arg(domain->Size());
    return domain->TypeSQL();
}

void TExternalItem::AddCreateSQL(QStringList &List)
{
    QStringList parameters;
    // Index 0 holds the return value, 1 to 9 the arguments. Blank arguments are skipped, so gaps
    // close up.
    for (int i = 1; i <= 9; ++i) {
        const QString value = m_parameters[i].trimmed();
        if (!value.isEmpty())
            parameters.append(ParameterSQL(value));
    }
    List.append(QStringLiteral("declare external function %1 %2 returns %3 %4 entry_point '%5' module_name '%6';")
                    .arg(Name(), parameters.join(QLatin1Char(',')), ParameterSQL(m_parameters[0].trimmed()),
                         Word(ParameterTypeWords, m_parameterType), EntryPoint(), m_dll));
}

void TExternalItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("drop external function %1;").arg(Name()));
}

// Grants one user the rights on the declared tables and procedures. BuildScript calls this near
// the end of upgrades too, because an object that is dropped and created again has lost its
// grants.
void TUserItem::AddCreateSQL(QStringList &List)
{
    TJqnIBDef *definition = Definition();
    if (!definition)
        return;
    const TIBdefTableCollection &tables = definition->Table();
    for (int i = 0; i < tables.Count(); ++i) {
        const TTableItem *table = tables.Items(i);
        // A read-only user still gets All on a table marked NoReadOnly.
        const bool selectOnly = m_readOnly && !table->NoReadOnly();
        List.append(QStringLiteral("GRANT %1 ON %2 TO %3;")
                        .arg(selectOnly ? QStringLiteral("Select") : QStringLiteral("All"), table->GetSQLName(), Name()));
    }
    const auto &procedures = definition->StoredProcedure();
    for (int i = 0; i < procedures.Count(); ++i)
        List.append(QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO %2;").arg(procedures.Items(i)->GetSQLName(), Name()));
}

// The comma goes behind the previous line once another element follows, so the last one has none.
// With ID as key and NAME, the ID line gets its comma when NAME comes, and the NAME line when the
// primary key constraint comes.
void TTableItem::AddCreateSQL(QStringList &List)
{
    const QString name = GetSQLName();
    List.append(IsTemporary() ? QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (").arg(name)
                              : QStringLiteral("CREATE TABLE %1 (").arg(name));
    QStringList primary;
    for (int i = 0; i < m_fields->Count(); ++i) {
        const TFieldItem *field = m_fields->Items(i);
        if (i > 0)
            AppendToLastLine(List, QStringLiteral(","));
        List.append(QStringLiteral("   %1 %2").arg(field->Name(), field->GetColumnSQL()));
        if (field->PrimaryIndex())
            primary.append(field->Name());
    }
    if (!primary.isEmpty()) {
        AppendToLastLine(List, QStringLiteral(","));
        List.append(QStringLiteral("   CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(name, primary.join(QLatin1Char(','))));
    }
    for (int i = 0; i < m_fields->Count(); ++i) {
        const TFieldItem *field = m_fields->Items(i);
        // A column of the primary key gets no unique constraint of its own; AddColumnRepairSQL and
        // KeyCreateSQL skip it by the same test.
        if (!field->Unique() || field->PrimaryIndex())
            continue;
        AppendToLastLine(List, QStringLiteral(","));
        List.append(QStringLiteral("   ") + UniqueConstraint(name, field->Name()));
    }
    // Rows of the two temporary kinds last until the end of the transaction or of the connection.
    switch (m_typ) {
    case ttPersistent:
        List.append(QStringLiteral(");"));
        break;
    case ttGlobalTemporyTableTransaction:
        List.append(QStringLiteral(") ON COMMIT DELETE ROWS;"));
        break;
    case ttGlobalTemporyTableConnection:
        List.append(QStringLiteral(") ON COMMIT PRESERVE ROWS;"));
        break;
    }
}

// Brings columns of a live table to the definition as far as their rows and keys allow. For each
// stored column it settles the domain, then NOT NULL, then uniqueness; what cannot be done becomes
// an upgrade note. Unique constraints go to Keys, which the caller adds once the tables are done.
void TTableItem::AddColumnRepairSQL(QStringList &List, QStringList &Keys) const
{
    TJqnIBDef *definition = Definition();
    // Nothing is known of the live columns (the base reads none).
    if (!definition || !definition->LiveColumnsKnown())
        return;
    const QString table = GetSQLName();
    for (int i = 0; i < m_fields->Count(); ++i) {
        const TFieldItem *field = m_fields->Items(i);
        // A computed column stores no values, so there is nothing to convert or mend.
        if (!field->ComputedBy().isEmpty())
            continue;
        const TLiveColumn *live = definition->LiveColumn(table, field->Name());
        const bool unique = field->Unique() && !field->PrimaryIndex();
        if (!live) {
            // Added by this script: type, default and NOT NULL came with it.
            if (unique)
                Keys.append(QStringLiteral("ALTER TABLE %1 ADD %2;").arg(table, UniqueConstraint(table, field->Name())));
            continue;
        }
        const QString column = table + QLatin1Char('.') + field->Name();
        const TDomainItem *domain = field->GetDomain();
        bool converted = false;
        // A column that already has this domain follows when the domain itself is altered; work is
        // needed here when the names differ.
        if (domain && live->Domain != domain->GetSQLName()) {
            TTextPlan plan;
            const QString liveDomain = definition->LiveDomainType(domain->GetSQLName());
            // If the domain keeps its live type, the column has to be judged against that type,
            // since that is what the ALTER would give it.
            const bool domainKept = definition->DomainsKept.contains(domain->GetSQLName())
                                 || DomainTypeChange(*domain, liveDomain) == TTypeChange::Refused;
            if (ColumnTypeChange(*domain, domainKept ? liveDomain : QString(), live->Type) == TTypeChange::Refused)
                plan.Change = TTextChange::Keep;
            else if (IsText(*domain))
                plan = TextChange(*definition, table, field->Name(), *live);
            const QString alter = QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3;").arg(table, field->Name(), domain->GetSQLName());
            QString missing;
            // Outside a key one statement is enough; a column of a key goes through
            // AddKeyedTypeChangeSQL.
            if (plan.Change == TTextChange::Alter && !live->InKey)
                List.append(alter);
            else if (plan.Change == TTextChange::Alter) {
                if (!AddKeyedTypeChangeSQL(*definition, List, table, field->Name(), alter, missing))
                    definition->AddUpgradeNote(QStringLiteral("%1: Domäne %2 ausgelassen, der Schlüssel %3 gehört nicht "
                                                              "zur Definition")
                                                   .arg(column, domain->GetSQLName(), missing));
            } else if (plan.Change == TTextChange::Convert) {
                AddColumnTextConversionSQL(List, *definition, table, field->Name(), *live, *domain, plan);
                converted = true;
            } else
                definition->AddUpgradeNote(QStringLiteral("%1: Domäne %2 ausgelassen, ihre Werte ließen sich nicht "
                                                          "sicher übernehmen")
                                               .arg(column, domain->GetSQLName()));
        }
        // A column whose rows break the rule keeps them and gets the rule from the correction
        // that mends them: the upgrade does not stop on them, and names them.
        if ((field->notNull() || field->PrimaryIndex()) && !live->NotNull) {
            if (!definition->ColumnHoldsNull(table, field->Name()))
                List.append(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL;").arg(table, field->Name()));
            else
                definition->AddUpgradeNote(QStringLiteral("%1: NOT NULL ausgelassen, Zeilen ohne Wert").arg(column));
        }
        if (unique && !live->Unique) {
            // Converted texts could meet only once converted: their key is left out too.
            if (!converted && !definition->ColumnHoldsTwins(table, field->Name()))
                Keys.append(QStringLiteral("ALTER TABLE %1 ADD %2;").arg(table, UniqueConstraint(table, field->Name())));
            else
                definition->AddUpgradeNote(QStringLiteral("%1: eindeutiger Schlüssel ausgelassen, %2")
                                               .arg(column, converted ? QStringLiteral("Texte umgewandelt")
                                                                      : QStringLiteral("Werte mehrfach vorhanden")));
        }
    }
}

void TTableItem::AddDropSQL(QStringList &List)
{
    List.append(QStringLiteral("DROP TABLE %1;").arg(GetSQLName()));
}

// True means that a live table is dropped and made anew, so its rows are lost. That applies to
// temporary tables when ReCreateTempTable() asks for it, and to a persistent table with
// m_testIsPersistent that the database does not hold as persistent.
bool TTableItem::MustRecreate() const
{
    TJqnIBDef *definition = Definition();
    if (!definition)
        return false;
    if (definition->ReCreateTempTable() && IsTemporary())
        return true;
    if (m_testIsPersistent && m_typ == ttPersistent)
        return !definition->IsPersistentTable(const_cast<TTableItem *>(this));
    return false;
}

// --- collections ----------------------------------------------------------------------------

void TjqnIBDefCollection::AddCreateScript(QStringList &List, const QString &OwnerName, bool AsNew)
{
    // With AsNew the live list stays empty, so the items count as missing and are created without
    // a question to the database. Otherwise live items are altered unless ItemUnchanged confirms
    // them.
    if (Count() == 0)
        return;
    QStringList live;
    if (!AsNew)
        m_definition->GetObjectNames(m_objectKind, OwnerName, live);
    for (int i = 0; i < Count(); ++i) {
        TjqnIBDefItem *item = GetItem(i);
        if (!ContainsName(live, item->GetSQLName())) {
            // AsNew concerns this call, BuildingUpgrade the whole script: an upgrade passes AsNew
            // for procedures and triggers too, and names in LeftOutOfUpgrade must still be skipped
            // there.
            if (!m_definition->BuildingUpgrade() || !ContainsName(m_definition->LeftOutOfUpgrade, item->GetSQLName()))
                item->AddCreateSQL(List);
        }
        else if (!m_definition->ItemUnchanged(item))
            item->AddAlterSQL(List);
    }
}

void TjqnIBDefCollection::AddDropScript(QStringList &List, const QString &OwnerName)
{
    if (Count() == 0)
        return;
    QStringList live;
    m_definition->GetObjectNames(m_objectKind, OwnerName, live);
    // Runs backwards, so that an item using an earlier one is dropped before it. Live objects that
    // the definition does not name stay untouched.
    for (int i = Count() - 1; i >= 0; --i) {
        TjqnIBDefItem *item = GetItem(i);
        if (ContainsName(live, item->GetSQLName()))
            item->AddDropSQL(List);
    }
}

void TTriggersCollection::AddCreateScript(QStringList &List, const QString &OwnerName, bool AsNew)
{
    TjqnIBDefCollection::AddCreateScript(List, OwnerName, AsNew);
}

void TTriggersCollection::AddDropScript(QStringList &List, const QString &TableName)
{
    QStringList live;
    Definition()->GetObjectNames(TTriggerItem::Kind, TableName, live);
    // Goes by the live names, not by the items, and so also catches the history trigger and
    // triggers the definition no longer has. For a table KIND it drops KIND_H$ but leaves a
    // trigger named CHECK_1.
    for (const QString &name : live)
        if (name.startsWith(TableName, Qt::CaseInsensitive))
            List.append(QStringLiteral("DROP TRIGGER %1;").arg(name));
}

void TIBdefTableCollection::AddCreateScript(QStringList &List, const QString &, bool AsNew)
{
    // Unique constraints and indexes follow the tables, and foreign keys come last: they can
    // reference a table further down the list and need the key they point to.
    QStringList keys;
    QStringList live;
    if (!AsNew) {
        Definition()->GetObjectNames(TTableItem::Kind, QString(), live);
        // The history tables pass through this method as well; the text domains are handled once,
        // with the declared tables.
        if (this == &Definition()->Table())
            AddTextDomainsSQL(List, *Definition());
    }
    for (int i = 0; i < Count(); ++i) {
        TTableItem *table = Items(i);
        // The loops for indexes and foreign keys below read this flag. A table created now has
        // none of them yet, so they are written without looking for live ones.
        table->CreatedNow = !ContainsName(live, table->GetSQLName()) || table->MustRecreate();
        if (table->CreatedNow) {
            table->AddCreateSQL(List);
            if (!table->CreateSQL().isEmpty()) {
                // The table's own statements may use it, which needs its creation committed. The
                // second commit closes them before the next table.
                AddCommit(List);
                AddNonBlankLines(List, table->CreateSQL());
                AddCommit(List);
            }
        } else {
            table->Fields().AddCreateScript(List, table->GetSQLName(), false);
            table->AddColumnRepairSQL(List, keys);
        }
    }
    if (!keys.isEmpty()) {
        AddCommit(List);
        List += keys;
    }
    for (int i = 0; i < Count(); ++i)
        Items(i)->Indexes().AddCreateScript(List, Items(i)->GetSQLName(), Items(i)->CreatedNow);
    for (int i = 0; i < Count(); ++i) {
        // A table made by this script holds no older rows that could break a key. For a live one,
        // AddLiveTableForeignKeysSQL looks for such rows first.
        if (Items(i)->CreatedNow)
            Items(i)->ForeignKeys().AddCreateScript(List, Items(i)->GetSQLName(), true);
        else
            AddLiveTableForeignKeysSQL(List, *Items(i));
    }
}

// --- the whole script -----------------------------------------------------------------------

void TJqnIBDef::BuildScript(QStringList &List, bool AsNew)
{
    List.clear();
    // The job is recorded when m_historyJob asks for it or when the job procedure is among the
    // stored procedures, because the trigger selects from that procedure.
    const bool job = m_historyJob
        || (!m_jobProcedure.isEmpty() && m_storedProcedure->IndexOfName(m_jobProcedure) >= 0);
    BuildHistory(job);
    m_buildingUpgrade = !AsNew;
    m_upgradeNotes.clear();
    m_upgradeDetails.clear();
    // The destructor also runs when the build ends in an exception, so neither derived history
    // objects nor data read from the database outlive it. The upgrade notes are left alone,
    // because CheckDatabase reads them afterwards.
    struct Cleanup {
        TJqnIBDef *definition;
        ~Cleanup()
        {
            definition->ClearHistory();
            definition->m_buildingUpgrade = false;
            definition->m_liveColumns.clear();
            definition->m_liveDomainTypes.clear();
            definition->m_liveKeys.clear();
            definition->DomainsKept.clear();
        }
    } cleanup{this};
    // The creation script reads nothing from the database: its text must depend on the definition
    // alone to be comparable with the stored one.
    if (!AsNew) {
        ReadLiveColumns(m_liveColumns, m_liveDomainTypes);
        ReadLiveKeys(m_liveKeys);
    }

    // Tables name domains, and triggers use generators, so both come first.
    m_domain->AddCreateScript(List, QString(), AsNew);
    m_historyDomains->AddCreateScript(List, QString(), AsNew);
    m_generator->AddCreateScript(List, QString(), AsNew);
    m_historyGenerators->AddCreateScript(List, QString(), AsNew);

    if (!AsNew) {
        // The engine refuses to change or drop what a trigger, view or procedure still depends on,
        // so these go before the tables are touched.
        m_dbTrigger->AddDropScript(List, QString());
        for (int i = 0; i < m_table->Count(); ++i)
            m_table->Items(i)->Triggers().AddDropScript(List, m_table->Items(i)->GetSQLName());
        m_view->AddDropScript(List, QString());
        m_storedProcedure->AddDropScript(List, QString());
        m_historyProcedures->AddDropScript(List, QString());
        // External functions and exceptions can be dropped once the routines using them are gone,
        // hence the commit in between.
        AddCommit(List);
        m_externalFunction->AddDropScript(List, QString());
        m_exceptions->AddDropScript(List, QString());
        AddDropRecreatedTables(*m_historyTables, List);
        AddDropRecreatedTables(*m_table, List);
    }

    m_table->AddCreateScript(List, QString(), AsNew);
    m_historyTables->AddCreateScript(List, QString(), AsNew);
    AddCommit(List);
    // Marks where the re-creation starts. RunUpgradeScript runs the part behind it alone after a
    // failed upgrade, so changes to tables have to stay in front of it.
    const qsizetype recreateFrom = List.size();

    // AsNew is true from here even in an upgrade. The drops are written but not yet run, so the
    // live names still contain these objects, and with false they would count as present and not
    // be created.
    m_exceptions->AddCreateScript(List, QString(), true);
    m_externalFunction->AddCreateScript(List, QString(), true);
    m_historyProcedures->AddCreateScript(List, QString(), true);
    m_storedProcedure->AddCreateScript(List, QString(), true);
    m_view->AddCreateScript(List, QString(), true);

    for (int i = 0; i < m_table->Count(); ++i) {
        TTableItem *table = m_table->Items(i);
        table->Triggers().AddCreateScript(List, table->GetSQLName(), true);
        // The history of a temporary table has no H$_JOB column, so its trigger is written without
        // the job.
        if (table->History())
            table->AddHistoryTrigger(List, job && !table->IsTemporary());
    }
    m_dbTrigger->AddCreateScript(List, QString(), true);
    for (int i = 0; i < m_user->Count(); ++i)
        m_user->Items(i)->AddCreateSQL(List);
    // m_initSql goes into upgrades as well as new databases, so its statements must bear being run
    // again.
    AddNonBlankLines(List, m_initSql);
    AddCommit(List);
    // A new database has nothing to restore after a failure, so the list is emptied.
    m_recreateScript = AsNew ? QStringList() : List.mid(recreateFrom);
}
