/*
 * Splits and joins delimiter-separated lines, and reads whole files as a header plus data lines
 * whose values are looked up by column name. SplitCSVLine walks a line once through four states.
 * SetHeader feeds it the header and builds a hash from case-folded name to position, SetLine feeds
 * it a data line, and the getters combine the two, so the header has to be set before a value can
 * be found. ReadFile drives that sequence for a file and hands the handler itself to the callback
 * after each data line.
 */
#include "vz7_CSVUtils.h"

#include "Exceptions.h"
#include "TextFile.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QFileInfo>

namespace {

enum class SplitState { Start, Unquoted, Quoted, AfterQuote };

// One counter set per thread, so lookups running in another thread do not disturb the numbers that
// CsvSteps() hands out.
thread_local CsvLookupSteps g_steps;

}  // namespace

CsvLookupSteps &CsvSteps()
{
    return g_steps;
}

bool SplitCSVLine(const QString &Line, QStringList &List, QChar Delimiter, QChar Quote)
{
    List.clear();
    if (Line.isEmpty())
        return true;
    // With a null quote character the states Quoted and AfterQuote are never entered, so each
    // quote-like character is plain text.
    const bool quoting = !Quote.isNull();
    SplitState state = SplitState::Start;
    bool wellFormed = true;
    QString s;
    const qsizetype n = Line.size();
    // Trimming happens here for every field, so blanks at the edges are lost even when they stood
    // inside quotes.
    auto add = [&](const QString &field) { List.append(TrimBlanks(field)); };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Line.at(i);
        const bool last = i == n - 1;
        switch (state) {
        case SplitState::Start:
            s.clear();
            if (quoting && c == Quote) {
                state = SplitState::Quoted;
                if (last) {
                    // An opening quote at the very end: an open field.
                    add(s);
                    wellFormed = false;
                }
            } else if (c == Delimiter) {
                // A delimiter where a field should start means an empty field; as the last
                // character it also opens one more, so "," gives two empty fields.
                add(QString());
                if (last)
                    add(QString());
            } else {
                s = c;
                state = SplitState::Unquoted;
                if (last)
                    add(s);
            }
            break;
        case SplitState::Unquoted:
            if (c == Delimiter) {
                add(s);
                if (last)
                    add(QString());
                else
                    state = SplitState::Start;
            } else {
                s += c;
                if (last)
                    add(s);
            }
            break;
        case SplitState::Quoted:
            // A quote is judged by the character after it. In "a""b",c the second quote is
            // followed by another quote, so AfterQuote adds one quote to the text and returns to
            // Quoted; the last quote is followed by the delimiter, so the Unquoted state meets
            // that delimiter next and adds a"b.
            if (c == Quote) {
                if (last)
                    add(s);
                else if (Line.at(i + 1) == Delimiter)
                    state = SplitState::Unquoted;
                else
                    state = SplitState::AfterQuote;
            } else {
                s += c;
                if (last) {
                    // The line ends inside the quoted field: keep what was read, report it.
                    add(s);
                    wellFormed = false;
                }
            }
            break;
        case SplitState::AfterQuote:
            if (c == Quote) {
                s += c;
                state = SplitState::Quoted;
                // The doubled quote reopened the field and nothing follows to close it: "a"" gives
                // a" and false.
                if (last) {
                    add(s);
                    wellFormed = false;
                }
            } else {
                // Text after a closing quote is skipped up to the next quote.
                wellFormed = false;
                if (last)
                    add(s);
            }
            break;
        }
    }
    return wellFormed;
}

void StringsToCSVLine(const QStringList &Values, QChar Delimiter, QChar Quote, QString &Line)
{
    QStringList parts;
    parts.reserve(Values.size());
    for (const QString &value : Values) {
        if (!Quote.isNull()) {
            QString doubled = value;
            // Doubling comes before the enclosing quotes are added, otherwise those would be
            // doubled as well: a"b becomes "a""b".
            doubled.replace(Quote, QString(2, Quote));
            parts.append(Quote + doubled + Quote);
        } else {
            parts.append(QString(value).replace(Delimiter, QStringLiteral("_vzk_csvErsatz_Delim_")));
        }
    }
    Line = parts.join(Delimiter);
}

int TvzkCSVHandler::SetHeader(const QString &HeaderLine)
{
    Malformed = !SplitCSVLine(HeaderLine, Columns, Delimiter, Quote);
    ColumnCount = static_cast<int>(Columns.size());
    FColumnIndex.clear();
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        ++g_steps.NamesLookedAt;
        const QString name = Columns.at(i).toCaseFolded();
        // QHash::insert would replace an existing entry, so this test is what lets the first of
        // equal names win.
        if (!FColumnIndex.contains(name))
            FColumnIndex.insert(name, i);
    }
    return ColumnCount;
}

int TvzkCSVHandler::SetLine(const QString &Line)
{
    // The appended delimiter yields an extra empty value at the end: "a,b" is split as "a,b," into
    // three values. The returned count is therefore not the number of filled columns.
    Malformed = !SplitCSVLine(AppendCharIfMissing(Line, Delimiter), Values, Delimiter, Quote);
    return static_cast<int>(Values.size());
}

bool TvzkCSVHandler::SetHeaderAndLine(const QString &HeaderLine, const QString &DataLine)
{
    SetHeader(HeaderLine);
    return SetLine(DataLine) > 0;
}

qsizetype TvzkCSVHandler::ColumnIndex(const QString &ColumnName) const
{
    ++g_steps.Lookups;
    const qsizetype index = FColumnIndex.value(ColumnName.toCaseFolded(), -1);
    if (index >= 0)
        ++g_steps.NamesLookedAt;
    return index;
}

bool TvzkCSVHandler::HasColumn(const QString &ColumnName) const
{
    return ColumnIndex(ColumnName) >= 0;
}

void TvzkCSVHandler::GetValue(const QString &ColumnName, QString &Value) const
{
    const qsizetype index = ColumnIndex(ColumnName);
    // A data line may have fewer fields than the header, so a known column can still lie beyond
    // the end of Values.
    Value = index < 0 || index >= Values.size() ? QString() : TrimBlanks(Values.at(index));
}

QString TvzkCSVHandler::GetValue(const QString &ColumnName) const
{
    QString value;
    GetValue(ColumnName, value);
    return value;
}

Currency TvzkCSVHandler::GetCurrency(const QString &ColumnName) const
{
    try {
        return Currency::fromDouble(GermanStrToFloat(GetValue(ColumnName)), Currency::Rounding::HalfAwayFromZero);
    } catch (const EConvertError &) {
        return Currency();  // a number beyond the range of amounts is as unreadable as any other text
    }
}

TDateTime TvzkCSVHandler::GetDate(const QString &ColumnName) const
{
    return StrToDateDefault(GetValue(ColumnName), TDateTime());
}

bool TvzkCSVHandler::ReadFile(const QString &FileName, bool ShowMessages, const QString &RequiredColumns,
                              const std::function<void(TvzkCSVHandler &)> &OnLine)
{
    if (!FileExistsMsg(FileName, ShowMessages))
        return false;
    TextFile::Content content;
    if (!TextFile::read(FileName, content))
        throw EFileError(QStringLiteral("Datei %1 kann nicht gelesen werden.").arg(FileName));
    if (content.lines.isEmpty())
        return false;

    SetHeader(content.lines.first());
    QStringList missing;
    // Each name is followed by ";"; a name after the last ";" is not checked.
    const QStringList required = RequiredColumns.split(u';');
    // Splitting "A;B;" gives "A", "B" and an empty rest, which the bound i + 1 leaves out; an
    // empty list gives one entry and checks nothing.
    for (qsizetype i = 0; i + 1 < required.size(); ++i) {
        if (!HasColumn(required.at(i)))
            missing.append(required.at(i));
    }
    LineNo = 1;
    if (!missing.isEmpty()) {
        if (ShowMessages)
            ShowErrorBoxNoDefault(QStringLiteral("In der Datei\r") + QFileInfo(FileName).fileName()
                                  + QStringLiteral("\rfehlen die Spalten ") + missing.join(QStringLiteral(", ")));
        return false;
    }
    for (qsizetype i = 1; i < content.lines.size(); ++i) {
        ++LineNo;
        SetLine(content.lines.at(i));
        // Values is overwritten by the next line, so the callback has to copy what it wants to
        // keep. LineNo is already that of the line it sees.
        if (OnLine)
            OnLine(*this);
    }
    return true;
}
