/*
 * Fills a TJqnIBDef from a line-based text definition whose main file can include others and whose
 * SQL bodies lie in separate files. ReadFile feeds the lines to ReadLine, which picks a method by
 * the first word: it either adds an item or treats the line as a property of the component or of
 * the latest item. The latest item, the open table and the current position are shared state, so
 * the order of lines decides what a field or property belongs to. Errors within a line are thrown
 * without a position and get file and line in ReadFile. Finish has to run after the last file: it
 * sorts tables and procedures, then checks references that may point forward.
 */
#include "jqnIBDefReader.h"

#include "jqnIBDef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

// Line counts from 1; ReadFile passes 0 when the main file itself cannot be opened, because no
// line is to blame then.
EjqnIBDefFormatError::EjqnIBDefFormatError(const QString &FileName, int Line, const QString &Text)
    : Exception(QStringLiteral("Schemadefinition %1, Zeile %2: %3").arg(FileName).arg(Line).arg(Text)),
      FileName(FileName),
      Line(Line)
{
}

namespace {

// An error of the current line, raised without file and line; the reader adds them.
struct LineError {
    QString text;
};

// Usable only below the try block in Reader::ReadFile. LineError does not derive from Exception,
// so thrown from Finish, Reorder or CheckTables it would leave Read as a type callers don't
// expect; those use FailAt. Because it is noreturn, ToBool, ToEnum and ReadAction can end in it
// without a return value.
[[noreturn]] void Fail(const QString &Text)
{
    throw LineError{Text};
}

QString Quoted(const QString &Name)
{
    return QStringLiteral("„%1“").arg(Name);
}

// The comparison ignores case, so keywords, property names, enum names and true/false may be
// written in any case.
bool Is(const QString &Word, const char *Keyword)
{
    return Word.compare(QLatin1String(Keyword), Qt::CaseInsensitive) == 0;
}

// Splits the part of a line before its quoted text into words at blanks and commas; words in
// apostrophes or brackets stay whole.
QStringList SplitWords(const QString &Text)
{
    QStringList words;
    QString word;
    int depth = 0;
    bool inApostrophes = false;
    for (const QChar c : Text) {
        // Tested before the brackets, so a bracket inside apostrophes is plain text and leaves
        // depth alone.
        if (inApostrophes) {
            word += c;
            if (c == QLatin1Char('\''))
                inApostrophes = false;  // a doubled apostrophe simply reopens
            continue;
        }
        if (c == QLatin1Char('\'')) {
            inApostrophes = true;
            word += c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            word += c;
        } else if (c == QLatin1Char(')')) {
            --depth;
            // Separators count only at depth 0. Runs of them, such as a comma followed by a blank,
            // yield no empty word because an empty word is not appended.
            word += c;
        } else if (depth == 0 && (c.isSpace() || c == QLatin1Char(','))) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (inApostrophes)
        Fail(QStringLiteral("Apostroph nicht geschlossen."));
    // Catches both directions: an open bracket leaves depth above 0, a lone closing one leaves it
    // at -1.
    if (depth != 0)
        Fail(QStringLiteral("Klammer nicht geschlossen."));
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The whole text has to be a number within the int range; an empty value, 12x or an overflowing
// number ends in the error. What is the subject of the message.
int ToInt(const QString &Text, const QString &What)
{
    bool ok = false;
    const int value = Text.toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("%1 muss eine ganze Zahl sein, nicht %2.").arg(What, Quoted(Text)));
    return value;
}

bool ToBool(const QString &Text)
{
    if (Is(Text, "true"))
        return true;
    if (Is(Text, "false"))
        return false;
    Fail(QStringLiteral("Erwartet wird true oder false, nicht %1.").arg(Quoted(Text)));
}

// Returns the position of the matching name, which callers cast straight to the enum type. On a
// miss the message lists all the names that would have been accepted.
template <size_t N>
int ToEnum(const QString &Text, const char *const (&Names)[N], const QString &What)
{
    for (size_t i = 0; i < N; ++i)
        if (Is(Text.trimmed(), Names[i]))
            return static_cast<int>(i);
    QStringList allowed;
    for (const char *name : Names)
        allowed.append(QLatin1String(name));
    Fail(QStringLiteral("%1 %2 ist unbekannt (erlaubt: %3).").arg(What, Quoted(Text), allowed.join(QLatin1String(", "))));
}

// In these tables the position is the value: ToEnum("hmCopy", ...) returns 1, which is cast to
// THistoryMode. A new name therefore has to go where the enum has it, and reordering a table
// changes the meaning of existing definitions.
const char *const HistoryModeNames[] = {"hmNone", "hmCopy", "hmCompareCopy"};
const char *const TableTypNames[] = {"ttPersistent", "ttGlobalTemporyTableTransaction", "ttGlobalTemporyTableConnection"};
const char *const TriggerTypNames[] = {"ibtpBefore", "ibtpAfter"};
const char *const ForeignKeyActionNames[] = {"ibfkaNo_Action", "ibfkaCascade", "ibfkaSet_Default", "ibfkaSet_Null"};
const char *const DBTriggerTypNames[] = {"ttConnect", "ttDisconnect", "ttTransactionStart", "ttTransactionCommit",
                                         "ttTransactionRollback"};
const char *const ParameterTypeNames[] = {"BY_REFERENCE", "BY_VALUE", "FREE_IT"};

// The position of the first white-space character of Text, -1 when it has none. A plain scan:
// the reader runs it for every line of the definition at every start.
int FirstSpace(const QString &Text)
{
    for (int i = 0; i < Text.size(); ++i)
        if (Text[i].isSpace())
            return i;
    return -1;
}

// A text file as lines: CR LF or LF end a line, a final line break adds no empty line.
QStringList ReadLines(const QString &Path, bool &Found)
{
    QFile file(Path);
    // Found separates a file that cannot be opened from an empty one; both return an empty list,
    // but only the first is an error for the callers.
    Found = file.open(QIODevice::ReadOnly);
    if (!Found)
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left in place would become part of the first keyword, which would then
    // match nothing.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into a, b and an empty string; only that last piece is dropped. Blank lines
    // before it stay, so list index plus 1 remains the line number shown in errors.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// Holds the state of one run. After an exception m_reading, m_where and the item pointers are not
// wound back, so a Reader is made anew for each Read and dropped with the error.
class Reader {
public:
    Reader(TJqnIBDef &Def, const QString &Root) : m_def(Def), m_root(Root) {}

    void ReadFile(const QString &FileName);
    void Finish();

private:
    // An empty file name means that no line is being read yet, which ReadFile uses to recognise
    // the main file.
    struct Location {
        QString file;
        int line = 0;
    };
    // For the raw properties ReadLine fills only keyword and rest; words stays empty and hasQuoted
    // false. Code that can receive such a line has to read rest.
    struct Line {
        QString keyword;
        QString rest;      // everything after the keyword, trimmed
        QStringList words; // the part before the quoted text, in words, without the keyword
        QString quoted;
        bool hasQuoted = false;
    };

    void ReadLine(const QString &Text);
    Line SplitLine(const QString &Text) const;
    QStringList ReadBody(const QString &Path);
    QString BodyPath(QStringList &Words, const QString &Standard);
    void NameItem(TjqnIBDefItem *Item, const QString &Name);
    void Include(const QString &Pattern);

    void DomainLine(const Line &L);
    void GeneratorLine(const Line &L);
    void ExceptionLine(const Line &L);
    void UserLine(const Line &L);
    void TableLine(const Line &L);
    void FieldLine(const Line &L);
    void ForeignKeyLine(const Line &L);
    void IndexLine(const Line &L);
    void TriggerLine(const Line &L);
    void TextItemLine(const Line &L);
    void ExternalLine(const Line &L);
    void OrderLine(const Line &L, QList<QPair<QString, Location>> &Order, Location &First);
    bool ComponentProperty(const Line &L);
    void ItemProperty(const Line &L);
    void Reorder(TjqnIBDefCollection &Items, const QList<QPair<QString, Location>> &Order, const Location &First,
                 const QString &What);
    void CheckTables();

    // For errors whose position is already known. The exception passes through the ReadFile calls
    // unchanged, and it is the one way to report from Finish, where m_where no longer names a
    // line.
    [[noreturn]] void FailAt(const Location &Where, const QString &Text) const
    {
        throw EjqnIBDefFormatError(Where.file, Where.line, Text);
    }

    TJqnIBDef &m_def;
    QString m_root;
    Location m_where;
    // The names of the files being read right now, from the main file down to the innermost
    // include.
    QSet<QString> m_reading;
    TjqnIBDefItem *m_item = nullptr;  // the latest item line; nullptr: the component
    TTableItem *m_table = nullptr;    // the table whose lines follow
    // Where each item was declared, for errors found only after reading. The key is the item and
    // not its index, since Reorder moves tables before CheckTables looks up positions.
    QHash<const TjqnIBDefItem *, Location> m_locations;
    // Each entry keeps its own position, so a duplicate is reported at the line that repeats it.
    // The two ...OrderAt members below hold the first order line, for names missing from the whole
    // list.
    QList<QPair<QString, Location>> m_tableOrder;
    QList<QPair<QString, Location>> m_procedureOrder;
    Location m_tableOrderAt;
    Location m_procedureOrderAt;
};

// FileName is relative to the root folder, also when it comes from an included file; it is not
// resolved against the folder of the including file.
void Reader::ReadFile(const QString &FileName)
{
    const QString path = QDir(m_root).filePath(FileName);
    // Checked before m_where changes, so the error points to the include line that closes the
    // circle. Including a file twice in succession is no circle, as its name is removed once it
    // has been read.
    if (m_reading.contains(FileName))
        FailAt(m_where, QStringLiteral("Die Datei %1 bindet sich selbst ein.").arg(FileName));
    bool found = false;
    const QStringList lines = ReadLines(path, found);
    if (!found) {
        if (m_where.file.isEmpty())
            throw EjqnIBDefFormatError(FileName, 0, QStringLiteral("Die Datei fehlt."));
        FailAt(m_where, QStringLiteral("Die Datei %1 fehlt.").arg(FileName));
    }
    const Location caller = m_where;
    m_reading.insert(FileName);
    // Cleared at the start and again at the end, so no item stays open across a file boundary.
    // After an include line inside a table, a field line fails because no table is open; the same
    // holds for a table begun in one file and continued in another.
    m_item = nullptr;
    m_table = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        m_where = {FileName, i + 1};
        try {
            ReadLine(lines[i]);
        } catch (const LineError &error) {
            // A bare LineError gets the current line here. An error from an included file already
            // carries its inner position and must pass unchanged, which is why its handler stands
            // before the one for its base class Exception. That last one adds the line to errors
            // raised by the model's own methods.
            FailAt(m_where, error.text);
        } catch (const EjqnIBDefFormatError &) {
            throw;
        } catch (const Exception &error) {
            FailAt(m_where, error.message());
        }
    }
    m_reading.remove(FileName);
    m_where = caller;
    m_item = nullptr;
    m_table = nullptr;
}

Reader::Line Reader::SplitLine(const QString &Text) const
{
    Line line;
    const int space = FirstSpace(Text);
    line.keyword = space < 0 ? Text : Text.left(space);
    line.rest = space < 0 ? QString() : Text.mid(space + 1).trimmed();
    QString head = line.rest;
    // The quoted text runs from the first to the last double quote, so quotes inside it need no
    // escaping: "a "b" c" gives a "b" c. An empty "" still sets hasQuoted, which tells an empty
    // text from a missing one.
    const int first = line.rest.indexOf(QLatin1Char('"'));
    if (first >= 0) {
        const int last = line.rest.lastIndexOf(QLatin1Char('"'));
        if (last == first)
            Fail(QStringLiteral("Anführungszeichen nicht geschlossen."));
        if (!line.rest.mid(last + 1).trimmed().isEmpty())
            Fail(QStringLiteral("Nach dem Text in Anführungszeichen darf nichts mehr stehen."));
        line.quoted = line.rest.mid(first + 1, last - first - 1);
        line.hasQuoted = true;
        head = line.rest.left(first);
    }
    // Runs for property lines too, although these use only rest. An unclosed bracket or apostrophe
    // ahead of the quoted text is therefore an error in any line that comes through here.
    line.words = SplitWords(head);
    return line;
}

void Reader::ReadLine(const QString &Text)
{
    const QString text = Text.trimmed();
    // # starts a comment only as the first visible character; later in a line it is ordinary text.
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
        return;
    const int space = FirstSpace(text);
    const QString keyword = space < 0 ? text : text.left(space);

    // Lines whose value is the raw rest of the line (SQL text may hold double quotes).
    static const char *const RawProperties[] = {"InitSql", "Check", "CreateSQL", "ComputedBy", "Default"};
    for (const char *raw : RawProperties) {
        // Has to come before SplitLine, which would reject valid SQL: in ComputedBy "A" || 'x'
        // something follows the last double quote. Of these names ComponentProperty takes only
        // InitSql; the others fall through to the latest item.
        if (Is(keyword, raw)) {
            Line line;
            line.keyword = keyword;
            line.rest = space < 0 ? QString() : text.mid(space + 1).trimmed();
            if (!ComponentProperty(line))
                ItemProperty(line);
            return;
        }
    }

    const Line line = SplitLine(text);
    if (Is(keyword, "include")) {
        if (line.words.size() != 1)
            Fail(QStringLiteral("include erwartet genau einen Dateinamen."));
        Include(line.words.first());
    } else if (Is(keyword, "domain")) {
        DomainLine(line);
    } else if (Is(keyword, "generator")) {
        GeneratorLine(line);
    } else if (Is(keyword, "exception")) {
        ExceptionLine(line);
    } else if (Is(keyword, "user")) {
        UserLine(line);
    } else if (Is(keyword, "table")) {
        TableLine(line);
    } else if (Is(keyword, "field")) {
        FieldLine(line);
    } else if (Is(keyword, "foreignkey")) {
        ForeignKeyLine(line);
    } else if (Is(keyword, "index")) {
        IndexLine(line);
    } else if (Is(keyword, "trigger")) {
        TriggerLine(line);
    } else if (Is(keyword, "procedure") || Is(keyword, "view") || Is(keyword, "dbtrigger")) {
        TextItemLine(line);
    } else if (Is(keyword, "external")) {
        ExternalLine(line);
    } else if (Is(keyword, "TableOrder")) {
        OrderLine(line, m_tableOrder, m_tableOrderAt);
    } else if (Is(keyword, "ProcedureOrder")) {
        OrderLine(line, m_procedureOrder, m_procedureOrderAt);
    } else if (!ComponentProperty(line)) {
        ItemProperty(line);
    }
}

void Reader::Include(const QString &Pattern)
{
    const QFileInfo info(Pattern);
    const QString folder = info.path();
    // Only the file name may hold a *; one in the folder part is taken literally.
    if (!info.fileName().contains(QLatin1Char('*'))) {
        const Location at = m_where;
        ReadFile(Pattern);
        m_where = at;
        return;
    }
    const QDir dir(QDir(m_root).filePath(folder));
    // Sorting by name makes the reading order repeatable, which matters because a domain has to be
    // read before the fields that use it. A pattern that matches nothing is no error, while a
    // plain name that is missing is one.
    const QStringList files = dir.entryList({info.fileName()}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const Location at = m_where;
        // Files in the root folder are passed without a ./ prefix, so m_reading sees the same name
        // a direct include would give.
        ReadFile(folder == QLatin1String(".") ? file : folder + QLatin1Char('/') + file);
        m_where = at;
    }
}

// Returns the SQL text unparsed, line by line. The path is relative to the root folder, and a
// missing file is reported at the line that declares the item.
QStringList Reader::ReadBody(const QString &Path)
{
    bool found = false;
    const QStringList lines = ReadLines(QDir(m_root).filePath(Path), found);
    if (!found)
        Fail(QStringLiteral("Die Datei %1 fehlt.").arg(Path));
    return lines;
}

// Takes "file PATH" from the end of the words; else the standard path.
QString Reader::BodyPath(QStringList &Words, const QString &Standard)
{
    // With the words T, before, insert, file, x.sql the index is 3: x.sql is returned and T,
    // before, insert remain. Words is shortened in place, so callers have to do this before they
    // count or interpret the words.
    const int at = Words.size() - 2;
    if (at >= 0 && Is(Words[at], "file")) {
        const QString path = Words[at + 1];
        Words.remove(at, 2);
        return path;
    }
    return Standard;
}

// Called straight after Add and before the other setters. It records the position and makes the
// item the target of the property lines that follow. One trailing colon is cut off, so FK_A: and
// FK_A are the same name.
void Reader::NameItem(TjqnIBDefItem *Item, const QString &Name)
{
    QString name = Name;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    if (NormalizeName(name).isEmpty())
        Fail(QStringLiteral("Der Name fehlt."));
    try {
        Item->SetName(name);
    } catch (const Exception &) {
        // The item was already added to its collection under no valid name, so it is taken out
        // again before the error is raised. Item must not be used after that.
        Item->Collection()->Delete(Item->Index());
        Fail(QStringLiteral("%1 ist doppelt vorhanden.").arg(Quoted(NormalizeName(name))));
    }
    m_locations.insert(Item, m_where);
    m_item = Item;
}

void Reader::DomainLine(const Line &L)
{
    QStringList words = L.words;
    if (words.size() < 2)
        Fail(QStringLiteral("domain erwartet Name und Datentyp."));
    // Joins the two-word type into one, so that size and decimals always stand at positions 2 and
    // 3. Example: BETRAG NUMERIC 18, 2 gives four words with size 18 and decimals 2.
    if (words.size() >= 3 && Is(words[1], "DOUBLE") && Is(words[2], "PRECISION")) {
        words[1] = QStringLiteral("DOUBLE PRECISION");
        words.removeAt(2);
    }
    if (words.size() > 4)
        Fail(QStringLiteral("domain erwartet höchstens Name, Datentyp, Größe und Nachkommastellen."));
    QString type = words[1];
    if (Is(type, "DOUBLE_PRECISION"))
        type = QStringLiteral("DOUBLE PRECISION");
    const int index = IBDefTypeIndex(type);
    // Index 0 stands for an unknown type. The check comes before Add, so an unknown type leaves no
    // item behind.
    if (index == 0)
        Fail(QStringLiteral("Unbekannter Datentyp %1.").arg(Quoted(type)));
    // Any open table ends here; a later field line needs a new table line first. The other
    // top-level items do the same.
    m_table = nullptr;
    TDomainItem *domain = m_def.Domain().Add();
    NameItem(domain, words[0]);
    domain->SetDataType(type);
    if (words.size() >= 3) {
        if (!IBDefTypeHasSize(index))
            Fail(QStringLiteral("Der Datentyp %1 hat keine Größe.").arg(Quoted(type)));
        domain->SetSize(ToInt(words[2], QStringLiteral("Die Größe")));
    }
    if (words.size() == 4) {
        if (!IBDefTypeHasDecimals(index))
            Fail(QStringLiteral("Der Datentyp %1 hat keine Nachkommastellen.").arg(Quoted(type)));
        domain->SetDecimal(ToInt(words[3], QStringLiteral("Die Zahl der Nachkommastellen")));
    }
    domain->SetDescription(L.quoted);
}

void Reader::GeneratorLine(const Line &L)
{
    if (L.words.size() != 1 && !(L.words.size() == 3 && Is(L.words[1], "start")))
        Fail(QStringLiteral("generator erwartet den Namen und wahlweise start N."));
    m_table = nullptr;
    TGeneratorItem *generator = m_def.Generator().Add();
    NameItem(generator, L.words[0]);
    if (L.words.size() == 3)
        generator->SetStart(ToInt(L.words[2], QStringLiteral("Der Startwert")));
    generator->SetDescription(L.quoted);
}

void Reader::ExceptionLine(const Line &L)
{
    // The message may be empty but must be there, hence the test of hasQuoted and not of the text.
    if (L.words.size() != 1 || !L.hasQuoted)
        Fail(QStringLiteral("exception erwartet den Namen und die Meldung in Anführungszeichen."));
    m_table = nullptr;
    TExceptionItem *exception = m_def.Exceptions().Add();
    NameItem(exception, L.words[0]);
    exception->SetText(L.quoted);
}

void Reader::UserLine(const Line &L)
{
    if (L.words.isEmpty() || L.words.size() > 2 || (L.words.size() == 2 && !Is(L.words[1], "readonly")))
        Fail(QStringLiteral("user erwartet den Namen und wahlweise readonly."));
    m_table = nullptr;
    TUserItem *user = m_def.User().Add();
    NameItem(user, L.words[0]);
    user->SetReadOnly(L.words.size() == 2);
    user->SetDescription(L.quoted);
}

void Reader::TableLine(const Line &L)
{
    if (L.words.size() != 1)
        Fail(QStringLiteral("table erwartet genau einen Namen."));
    TTableItem *table = m_def.Table().Add();
    NameItem(table, L.words[0]);
    table->SetDescription(L.quoted);
    // From here on field, foreignkey, index and trigger lines go into this table, until another
    // top-level item or a file boundary closes it.
    m_table = table;
}

void Reader::FieldLine(const Line &L)
{
    if (!m_table)
        Fail(QStringLiteral("field steht nicht unter einer Tabelle."));
    if (L.words.size() < 2)
        Fail(QStringLiteral("field erwartet Name und Domäne."));
    const QString domain = L.words[1];
    // Looked up at once, so a domain has to be declared before the field, in this file or in one
    // read earlier. "-" stands for a field without a domain.
    if (domain != QLatin1String("-") && m_def.Domain().IndexOfName(domain) < 0)
        Fail(QStringLiteral("Unbekannte Domäne %1.").arg(Quoted(domain)));
    TFieldItem *field = m_table->Fields().Add();
    NameItem(field, L.words[0]);
    if (domain != QLatin1String("-"))
        field->SetDomainName(domain);
    // Example: ID D_ID PK not null default 0. PK stands at 2, not and null at 3 and 4 are consumed
    // together, and default at 5 takes the word at 6.
    for (int i = 2; i < L.words.size(); ++i) {
        const QString &word = L.words[i];
        if (Is(word, "PK")) {
            field->SetPrimaryIndex(true);
        } else if (Is(word, "notnull")) {
            field->SetNotNull(true);
        } else if (Is(word, "not") && i + 1 < L.words.size() && Is(L.words[i + 1], "null")) {
            field->SetNotNull(true);
            ++i;
        } else if (Is(word, "unique")) {
            field->SetUnique(true);
        } else if (Is(word, "default") && i + 1 < L.words.size()) {
            // Takes exactly one word, so a value with blanks needs apostrophes or brackets here; a
            // Default property line takes the whole rest of its line instead. A default with
            // nothing after it falls into the error branch.
            field->SetDefault(L.words[++i]);
        } else {
            Fail(QStringLiteral("Unbekannte Angabe %1 (erlaubt: PK, not null, unique, default WERT).").arg(Quoted(word)));
        }
    }
    field->SetDescription(L.quoted);
}

// Reads "no action", "cascade", "set null" or "set default" at Words[At]; advances At.
TibForeignKeyAction ReadAction(const QStringList &Words, int &At)
{
    const QString first = At < Words.size() ? Words[At] : QString();
    const QString second = At + 1 < Words.size() ? Words[At + 1] : QString();
    if (Is(first, "cascade")) {
        At += 1;
        return ibfkaCascade;
    }
    if (Is(first, "no") && Is(second, "action")) {
        At += 2;
        return ibfkaNo_Action;
    }
    if (Is(first, "set") && Is(second, "null")) {
        At += 2;
        return ibfkaSet_Null;
    }
    if (Is(first, "set") && Is(second, "default")) {
        At += 2;
        return ibfkaSet_Default;
    }
    Fail(QStringLiteral("Unbekannte Aktion %1 (erlaubt: no action, cascade, set null, set default).")
             .arg(Quoted((first + QLatin1Char(' ') + second).trimmed())));
}

void Reader::ForeignKeyLine(const Line &L)
{
    if (!m_table)
        Fail(QStringLiteral("foreignkey steht nicht unter einer Tabelle."));
    QStringList words = L.words;
    // Allows NAME : FELD as well as NAME: FELD; a colon standing alone would shift all later
    // positions by one. The arrow needs blanks on both sides, since A->B would be a single word.
    words.removeAll(QStringLiteral(":"));
    if (words.size() < 4 || words[2] != QLatin1String("->"))
        Fail(QStringLiteral("foreignkey erwartet NAME: FELD -> TABELLE.FELD."));
    const QString reference = words[3];
    const int dot = reference.lastIndexOf(QLatin1Char('.'));
    // Rejects B and .ID (dot at -1 or 0) as well as B. with nothing after the dot.
    if (dot <= 0 || dot == reference.size() - 1)
        Fail(QStringLiteral("Der Verweis %1 muss TABELLE.FELD lauten.").arg(Quoted(reference)));
    TForeignKeyItem *key = m_table->ForeignKeys().Add();
    NameItem(key, words[0]);
    // Only the form is checked here. Whether the fields and the table exist is left to
    // CheckTables, so a key may refer to a table declared later.
    key->SetField(NormalizeName(words[1]));
    key->SetReferenceTable(NormalizeName(reference.left(dot)));
    key->SetReferenceField(NormalizeName(reference.mid(dot + 1)));
    int at = 4;
    // Each pass consumes on, delete or update, and one action of one or two words, so at keeps
    // growing. The clauses may come in either order.
    while (at < words.size()) {
        if (!Is(words[at], "on") || at + 1 >= words.size())
            Fail(QStringLiteral("Erwartet wird on delete oder on update, nicht %1.").arg(Quoted(words[at])));
        const QString what = words[at + 1];
        at += 2;
        if (Is(what, "delete"))
            key->SetOn_Delete(ReadAction(words, at));
        else if (Is(what, "update"))
            key->SetOn_Update(ReadAction(words, at));
        else
            Fail(QStringLiteral("Erwartet wird on delete oder on update, nicht %1.").arg(Quoted(what)));
    }
    key->SetDescription(L.quoted);
}

void Reader::IndexLine(const Line &L)
{
    if (!m_table)
        Fail(QStringLiteral("index steht nicht unter einer Tabelle."));
    QStringList words = L.words;
    words.removeAll(QStringLiteral(":"));
    if (words.size() < 2)
        Fail(QStringLiteral("index erwartet NAME: FELD[, FELD ...]."));
    TIndexItem *index = m_table->Indexes().Add();
    NameItem(index, words[0]);
    QStringList fields;
    for (int i = 1; i < words.size(); ++i) {
        // unique and descending may stand anywhere after the name; the other words are field
        // names, separated by blanks, commas or semicolons. A;B, C unique gives the unique index
        // A;B;C, joined with the same semicolon at which CheckTables splits it again.
        if (Is(words[i], "unique"))
            index->SetUnique(true);
        else if (Is(words[i], "descending") || Is(words[i], "desc"))
            index->SetDescending(true);
        else
            fields.append(words[i].split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
    if (fields.isEmpty())
        Fail(QStringLiteral("Der Index %1 nennt kein Feld.").arg(Quoted(index->Name())));
    for (QString &field : fields)
        field = NormalizeName(field);
    index->SetFieldNames(fields.join(QLatin1Char(';')));
    index->SetDescription(L.quoted);
}

void Reader::TriggerLine(const Line &L)
{
    if (!m_table)
        Fail(QStringLiteral("trigger steht nicht unter einer Tabelle."));
    QStringList words = L.words;
    if (words.size() < 3)
        Fail(QStringLiteral("trigger erwartet NAME before|after EREIGNIS [or EREIGNIS ...]."));
    TTriggerItem *trigger = m_table->Triggers().Add();
    NameItem(trigger, words[0]);
    // The standard path uses the SQL name, so the trigger must have its name by now. The file
    // clause has to be gone before the events are read, or it would count as events.
    const QString path = BodyPath(words, QStringLiteral("triggers/%1.sql").arg(trigger->GetSQLName()));
    if (Is(words[1], "before"))
        trigger->SetTriggerTyp(ibtpBefore);
    else if (Is(words[1], "after"))
        trigger->SetTriggerTyp(ibtpAfter);
    else
        Fail(QStringLiteral("Erwartet wird before oder after, nicht %1.").arg(Quoted(words[1])));
    TibTriggerActions actions;
    for (int i = 2; i < words.size(); ++i) {
        // Events stand at even positions and or at odd ones: T before insert or update has insert
        // at 2, or at 3 and update at 4. An even number of words therefore means that the last
        // event is missing.
        if (i % 2 == 1) {
            if (!Is(words[i], "or"))
                Fail(QStringLiteral("Ereignisse werden mit or verbunden, nicht mit %1.").arg(Quoted(words[i])));
        } else if (Is(words[i], "insert")) {
            actions.include(ibtaInsert);
        } else if (Is(words[i], "update")) {
            actions.include(ibtaUpdate);
        } else if (Is(words[i], "delete")) {
            actions.include(ibtaDelete);
        } else {
            Fail(QStringLiteral("Unbekanntes Ereignis %1 (erlaubt: insert, update, delete).").arg(Quoted(words[i])));
        }
    }
    if (words.size() % 2 == 0)
        Fail(QStringLiteral("Nach or fehlt ein Ereignis."));
    trigger->SetActions(actions);
    trigger->Text() = ReadBody(path);
    trigger->SetDescription(L.quoted);
}

void Reader::TextItemLine(const Line &L)
{
    QStringList words = L.words;
    const bool isProcedure = Is(L.keyword, "procedure");
    const bool isView = Is(L.keyword, "view");
    if (words.isEmpty())
        Fail(QStringLiteral("%1 erwartet einen Namen.").arg(L.keyword));
    // Like the other top-level items this closes the open table, so a table's own triggers have to
    // stand before any procedure, view or dbtrigger line.
    m_table = nullptr;
    const QString name = NormalizeName(words[0]);
    const QString folder = isProcedure ? QStringLiteral("procedures") : isView ? QStringLiteral("views") : QStringLiteral("dbtriggers");
    const QString path = BodyPath(words, QStringLiteral("%1/%2.sql").arg(folder, name));
    if (isProcedure || isView) {
        if (words.size() != 1)
            Fail(QStringLiteral("%1 erwartet den Namen und wahlweise file PFAD.").arg(L.keyword));
        if (isProcedure) {
            TProcedureItem *procedure = m_def.StoredProcedure().Add();
            NameItem(procedure, words[0]);
            procedure->Text() = ReadBody(path);
            procedure->SetDescription(L.quoted);
        } else {
            TViewItem *view = m_def.View().Add();
            NameItem(view, words[0]);
            view->Text() = ReadBody(path);
            view->SetDescription(L.quoted);
        }
        return;
    }
    // Must stay in the same order as DBTriggerTypNames, because the position found in either list
    // is cast to TibDBTriggerTYP. The event is the remaining words joined by blanks, so
    // transaction start matches entry 2, as ttTransactionStart does through ToEnum.
    static const char *const Events[] = {"connect", "disconnect", "transaction start", "transaction commit",
                                         "transaction rollback"};
    const QString event = words.mid(1).join(QLatin1Char(' '));
    int typ = -1;
    for (int i = 0; i < 5; ++i)
        if (Is(event, Events[i]))
            typ = i;
    if (typ < 0)
        typ = ToEnum(event, DBTriggerTypNames, QStringLiteral("Das Ereignis"));
    TDBTriggerItem *trigger = m_def.DBTrigger().Add();
    NameItem(trigger, words[0]);
    trigger->SetTriggerTyp(static_cast<TibDBTriggerTYP>(typ));
    trigger->Text() = ReadBody(path);
    trigger->SetDescription(L.quoted);
}

void Reader::ExternalLine(const Line &L)
{
    if (L.words.size() != 1)
        Fail(QStringLiteral("external erwartet genau einen Namen."));
    m_table = nullptr;
    TExternalItem *external = m_def.ExternalFunction().Add();
    NameItem(external, L.words[0]);
    external->SetDescription(L.quoted);
}

// Several order lines add up to one list. Neither m_table nor m_item is touched, so an order line
// does not end the item it stands under.
void Reader::OrderLine(const Line &L, QList<QPair<QString, Location>> &Order, Location &First)
{
    if (Order.isEmpty())
        First = m_where;
    for (const QString &word : L.words)
        Order.append({NormalizeName(word), m_where});
}

// Returns false for a name that is not its own, and the caller then tries the latest item. InitSql
// appends, so repeated lines build a list of statements in file order.
bool Reader::ComponentProperty(const Line &L)
{
    const QString &value = L.rest;
    if (Is(L.keyword, "InitSql"))
        m_def.InitSql().append(value);
    else if (Is(L.keyword, "ProjektID"))
        m_def.SetProjektID(ToInt(value, QStringLiteral("ProjektID")));
    else if (Is(L.keyword, "DefaultGeneratorStart"))
        m_def.SetDefaultGeneratorStart(ToInt(value, QStringLiteral("DefaultGeneratorStart")));
    else if (Is(L.keyword, "Charset"))
        m_def.SetCharset(value);
    else if (Is(L.keyword, "ReCreateTempTable"))
        m_def.SetReCreateTempTable(ToBool(value));
    else if (Is(L.keyword, "JobProcedure"))
        m_def.SetJobProcedure(value);
    else if (Is(L.keyword, "HistoryJob"))
        m_def.SetHistoryJob(ToBool(value));
    else if (Is(L.keyword, "Description") && !m_item)
        m_def.SetDescription(L.quoted);
    else
        return false;
    return true;
}

void Reader::ItemProperty(const Line &L)
{
    const QString &key = L.keyword;
    const QString &value = L.rest;
    // The latest item decides the meaning: History directly under a table line is true or false
    // for the table, but under a field line it is a history mode such as hmCopy.
    TjqnIBDefItem *item = m_item;
    if (!item)
        Fail(QStringLiteral("Unbekannte Angabe %1.").arg(Quoted(key)));
    // Does not return, since Fail throws; each branch below can call it as its last step.
    auto unknown = [&]() {
        Fail(QStringLiteral("%1 hat keine Eigenschaft %2.").arg(QString::fromLatin1(item->ClassName()), Quoted(key)));
    };
    if (Is(key, "Description")) {
        if (!L.hasQuoted)
            Fail(QStringLiteral("Description erwartet einen Text in Anführungszeichen."));
        item->SetDescription(L.quoted);
        return;
    }
    if (auto *domain = dynamic_cast<TDomainItem *>(item)) {
        if (Is(key, "Check"))
            domain->SetCheck(value);
        else
            unknown();
    } else if (auto *generator = dynamic_cast<TGeneratorItem *>(item)) {
        if (Is(key, "Start"))
            generator->SetStart(ToInt(value, QStringLiteral("Start")));
        else
            unknown();
    } else if (auto *exception = dynamic_cast<TExceptionItem *>(item)) {
        if (Is(key, "Text") && L.hasQuoted)
            exception->SetText(L.quoted);
        else
            unknown();
    } else if (auto *user = dynamic_cast<TUserItem *>(item)) {
        if (Is(key, "ReadOnly"))
            user->SetReadOnly(ToBool(value));
        else
            unknown();
    } else if (auto *table = dynamic_cast<TTableItem *>(item)) {
        if (table->Fields().Count() + table->Indexes().Count() + table->ForeignKeys().Count()
                + table->Triggers().Count() > 0)
            Fail(QStringLiteral("Eigenschaften der Tabelle stehen direkt unter der table-Zeile."));
        if (Is(key, "History"))
            table->SetHistory(ToBool(value));
        else if (Is(key, "HistoryProcName"))
            table->SetHistoryProcName(NormalizeName(value));
        else if (Is(key, "Typ"))
            table->SetTyp(static_cast<TTableTyp>(ToEnum(value, TableTypNames, QStringLiteral("Der Tabellentyp"))));
        else if (Is(key, "DropFields"))
            table->SetDropFields(ToBool(value));
        else if (Is(key, "Test_is_Persistent"))
            table->SetTest_is_Persistent(ToBool(value));
        else if (Is(key, "NoReadOnly"))
            table->SetNoReadOnly(ToBool(value));
        else if (Is(key, "CreateSQL"))
            table->CreateSQL().append(value);
        else
            unknown();
    } else if (auto *field = dynamic_cast<TFieldItem *>(item)) {
        if (Is(key, "History"))
            field->SetHistory(static_cast<THistoryMode>(ToEnum(value, HistoryModeNames, QStringLiteral("Der History-Modus"))));
        else if (Is(key, "ComputedBy"))
            field->ComputedBy().append(value);
        else if (Is(key, "Default"))
            field->SetDefault(value);
        else
            unknown();
    } else if (auto *key2 = dynamic_cast<TForeignKeyItem *>(item)) {
        if (Is(key, "On_Delete"))
            key2->SetOn_Delete(static_cast<TibForeignKeyAction>(ToEnum(value, ForeignKeyActionNames, QStringLiteral("Die Aktion"))));
        else if (Is(key, "On_Update"))
            key2->SetOn_Update(static_cast<TibForeignKeyAction>(ToEnum(value, ForeignKeyActionNames, QStringLiteral("Die Aktion"))));
        else
            unknown();
    } else if (auto *trigger = dynamic_cast<TTriggerItem *>(item)) {
        if (Is(key, "Typ"))
            trigger->ReadLegacyTyp(value);
        else if (Is(key, "TriggerTyp"))
            trigger->SetTriggerTyp(static_cast<TibTriggerTyp>(ToEnum(value, TriggerTypNames, QStringLiteral("Der Triggertyp"))));
        else
            unknown();
    } else if (auto *external = dynamic_cast<TExternalItem *>(item)) {
        if (Is(key, "DLL")) {
            external->SetDLL(value);
        } else if (Is(key, "EntryPoint")) {
            external->SetEntryPoint(value);
        } else if (Is(key, "ResultParameter")) {
            external->SetResultParameter(value);
        } else if (Is(key, "ParameterType")) {
            external->SetParameterType(static_cast<TibParameterType>(ToEnum(value, ParameterTypeNames, QStringLiteral("Die Übergabe"))));
        } else if (key.size() == 10 && key.startsWith(QLatin1String("Parameter"), Qt::CaseInsensitive)
                   && key[9] >= QLatin1Char('1') && key[9] <= QLatin1Char('9')) {
            external->SetParameter(key[9].digitValue(), value);
        } else {
            unknown();
        }
    } else {
        // Procedures, views and database triggers end up here: after their own line they accept
        // Description and no other property.
        unknown();
    }
}

// Moves the listed items to the front in list order. With the items A, B, C and the order C, X, A,
// target counts C and A, giving C, A, B; target is 2 and item 2 is B, the first one missing from
// the list. Without any order line the order of declaration stands.
void Reader::Reorder(TjqnIBDefCollection &Items, const QList<QPair<QString, Location>> &Order, const Location &First,
                     const QString &What)
{
    if (Order.isEmpty())
        return;
    QSet<QString> seen;
    int target = 0;
    for (const auto &[name, where] : Order) {
        // Each name may come once; a repeated one would move an item already placed and raise
        // target past the number of items really sorted.
        if (seen.contains(name))
            FailAt(where, QStringLiteral("%1 %2 steht doppelt in der Reihenfolge.").arg(What, Quoted(name)));
        seen.insert(name);
        // A name the definition does not (yet) declare is passed over: the order list is kept
        // whole while items arrive; a declared item missing from it is still reported below.
        const int index = Items.IndexOfName(name);
        if (index >= 0)
            Items.Move(index, target++);
    }
    if (target < Items.Count())
        FailAt(First, QStringLiteral("%1 %2 fehlt in der Reihenfolge.").arg(What, Quoted(Items.GetItem(target)->Name())));
}

// Every field named by an index or foreign key exists, and every foreign key's reference.
void Reader::CheckTables()
{
    const TIBdefTableCollection &tables = m_def.Table();
    for (int t = 0; t < tables.Count(); ++t) {
        const TTableItem *table = tables.Items(t);
        for (int i = 0; i < table->Indexes().Count(); ++i) {
            const TIndexItem *index = table->Indexes().Items(i);
            for (const QString &field : index->FieldNames().split(QLatin1Char(';')))
                if (table->Fields().IndexOfName(field) < 0)
                    FailAt(m_locations.value(index),
                           QStringLiteral("Das Feld %1 gibt es in %2 nicht.").arg(Quoted(field), table->Name()));
        }
        for (int i = 0; i < table->ForeignKeys().Count(); ++i) {
            const TForeignKeyItem *key = table->ForeignKeys().Items(i);
            if (table->Fields().IndexOfName(key->Field()) < 0)
                FailAt(m_locations.value(key),
                       QStringLiteral("Das Feld %1 gibt es in %2 nicht.").arg(Quoted(key->Field()), table->Name()));
            // Has to be found before its fields are looked up; reference is null for an undeclared
            // table.
            const TTableItem *reference = tables.Find(key->ReferenceTable());
            if (!reference)
                FailAt(m_locations.value(key),
                       QStringLiteral("Die Tabelle %1 ist nicht deklariert.").arg(Quoted(key->ReferenceTable())));
            if (reference->Fields().IndexOfName(key->ReferenceField()) < 0)
                FailAt(m_locations.value(key), QStringLiteral("Das Feld %1 gibt es in %2 nicht.")
                                                   .arg(Quoted(key->ReferenceField()), reference->Name()));
        }
    }
}

void Reader::Finish()
{
    Reorder(m_def.Table(), m_tableOrder, m_tableOrderAt, QStringLiteral("Die Tabelle"));
    Reorder(m_def.StoredProcedure(), m_procedureOrder, m_procedureOrderAt, QStringLiteral("Die Prozedur"));
    CheckTables();
}

}  // namespace

// Def is filled in place and not cleared first, so after an exception it holds the items read up
// to the failing line.
void TJqnIBDefReader::Read(TJqnIBDef &Def, const QString &RootFolder, const QString &MainFile)
{
    // The former value is put back and not simply false, on success and on error alike, so a
    // caller that had already set Loading finds it unchanged.
    const bool loading = Def.Loading;
    Def.Loading = true;
    try {
        Reader reader(Def, RootFolder);
        reader.ReadFile(MainFile);
        reader.Finish();
    } catch (...) {
        Def.Loading = loading;
        throw;
    }
    Def.Loading = loading;
}
