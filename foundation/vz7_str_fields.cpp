/*
 * Reads, searches and edits lists held in a single string, where a field is found only by counting
 * separators from the left. The readers go through GetCharField, and the semicolon variants merely
 * supply the separator. The writers never edit in place: they first close an open last field
 * through terminated, then build a new string. The consuming routines shorten the caller's string
 * instead, and the search runs CutToken over a private copy. No state is kept between calls.
 */
#include "vz7_str.h"

#include "GermanFormat.h"

namespace {

constexpr QChar kSemicolon = u';';

// The list with a last field that lacks its separator terminated, so that the writers keep
// that field instead of dropping it or gluing the new value onto it. A blank tail is no
// field and is left alone.
QString terminated(const QString &list, QChar sep)
{
    // Without any separator last is -1, so mid(0) tests the whole list: "a" becomes "a;", while an
    // empty list stays empty.
    const qsizetype last = list.lastIndexOf(sep);
    if (IsBlank(list.mid(last + 1)))
        return list;
    return list + sep;
}

}  // namespace

// --- Reading ----------------------------------------------------------------------------

QString GetCharField(const QString &Text, QChar Sep, int N)
{
    if (N < 0)
        return QString();
    qsizetype from = 0;
    for (int i = 0; i < N; ++i) {
        // Each pass moves from just behind one more separator. For " b" in "a; b;c" and N = 1,
        // from ends at 2 and to at 4, which trims to "b".
        const qsizetype sep = Text.indexOf(Sep, from);
        if (sep < 0)
            return QString();
        from = sep + 1;
    }
    qsizetype to = Text.indexOf(Sep, from);
    // The last field may lack its separator and then runs to the end of the text.
    if (to < 0)
        to = Text.size();
    const QString field = Text.mid(from, to - from);
    return N == 0 ? field : TrimBlanks(field);
}

QString GetSemicolonField(const QString &Text, int N)
{
    return GetCharField(Text, kSemicolon, N);
}

int GetCharFieldIntDef(const QString &Text, QChar Sep, int N, int Default)
{
    int value = 0;
    // The parsed value is used only on success, so a field holding "0" gives 0 and not Default.
    return GermanFormat::tryParseInt(GetCharField(Text, Sep, N), value) ? value : Default;
}

int GetSemicolonFieldInt(const QString &Text, int N)
{
    return GetCharFieldIntDef(Text, kSemicolon, N, 0);
}

int GetSemicolonFieldIntDef(const QString &Text, int N, int Default)
{
    return GetCharFieldIntDef(Text, kSemicolon, N, Default);
}

Currency GetSemicolonFieldCurr(const QString &Text, int N)
{
    return Currency::fromDouble(GermanStrToFloat(GetSemicolonField(Text, N)), Currency::Rounding::HalfEven);
}

TDateTime GetSemicolonFieldDate(const QString &Text, int N)
{
    return GetCharFieldDate(Text, kSemicolon, N);
}

TDateTime GetCharFieldDate(const QString &Text, QChar Sep, int N)
{
    return StrToDateDefB(GetCharField(Text, Sep, N), TDateTime());
}

QString LeadingCharFields(const QString &Text, QChar Sep, int N)
{
    QString result;
    // Missing fields still get their separator, so the result has N + 1 of them: "a;b" with N = 3
    // gives "a;b;;;". ReplaceCharField cannot use this for its tail, but SetCharFieldAndCut builds
    // its head from it.
    for (int i = 0; i <= N; ++i)
        result += GetCharField(Text, Sep, i) + Sep;
    return result;
}

QString LeadingSemicolonFields(const QString &Text, int N)
{
    return LeadingCharFields(Text, kSemicolon, N);
}

QString TextAfterNthChar(const QString &Text, QChar C, int N)
{
    if (N <= 0)
        return Text;
    // Starting at -1 lets the first search begin at position 0 and later ones just behind the
    // previous hit.
    qsizetype found = -1;
    for (int i = 0; i < N; ++i) {
        found = Text.indexOf(C, found + 1);
        if (found < 0)
            return QString();
    }
    return TrimBlanks(Text.mid(found + 1));
}

QString TextAfterNthSemicolon(const QString &Text, int N)
{
    return TextAfterNthChar(Text, kSemicolon, N);
}

int CountChar(const QString &Text, QChar C)
{
    return static_cast<int>(Text.count(C));
}

int CountSemicolons(const QString &Text)
{
    return CountChar(Text, kSemicolon);
}

QString TextBetweenChar(QChar C, const QString &Text)
{
    const qsizetype first = Text.indexOf(C);
    const qsizetype second = first < 0 ? -1 : Text.indexOf(C, first + 1);
    return second < 0 ? QString() : Text.mid(first + 1, second - first - 1);
}

// --- Searching --------------------------------------------------------------------------

int IndexInCharList(const QString &Item, const QString &List, QChar Sep)
{
    if (Item.isEmpty() || List.isEmpty())
        return -1;
    QString rest = List;
    QString field;
    // Testing rest before cutting means the closing separator of "a;b;" yields no extra empty
    // field. Empty fields in the middle are counted, so the index can be passed to GetCharField.
    for (int index = 0; !rest.isEmpty(); ++index) {
        CutToken(rest, Sep, field);
        if (SameTextTrim(field, Item))
            return index;
    }
    return -1;
}

bool IsInCharList(const QString &Item, const QString &List, QChar Sep)
{
    return IndexInCharList(Item, List, Sep) >= 0;
}

// --- Writing ----------------------------------------------------------------------------

QString EnsureTrailingChar(const QString &Text, QChar Sep)
{
    const QString trimmed = TrimBlanks(Text);
    // A blank text stays empty; a lone separator would read as a list with one empty field.
    return trimmed.isEmpty() ? trimmed : AppendCharIfMissing(trimmed, Sep);
}

QString EnsureTrailingSemicolon(const QString &Text)
{
    return EnsureTrailingChar(Text, kSemicolon);
}

QString AsCharField(const QString &Text, const QString &SepText)
{
    // Replacing before trimming also removes separators at the edges: ";a;b;" becomes " a b " and
    // then "a b;".
    return TrimBlanks(StrReplaceAll(Text, SepText, QStringLiteral(" "))) + SepText;
}

QString AsSemicolonField(const QString &Text)
{
    return AsCharField(Text, QStringLiteral(";"));
}

QString ReplaceCharField(const QString &Text, QChar Sep, int N, const QString &Value)
{
    const QString list = terminated(Text, Sep);
    // Counting separators gives the number of fields only because the list has been terminated
    // first.
    const int n = CountChar(list, Sep);
    if (N < n) {
        QString result;
        for (int i = 0; i < n; ++i)
            result += (i == N ? Value : GetCharField(list, Sep, i)) + Sep;
        return result;
    }
    // N - n separators fill the gap: "a;" with N = 3 and Value "x" gives "a;;;x;". Value goes in
    // unchanged, so a Sep inside it would shift all later fields.
    return list + QString(N - n, Sep) + Value + Sep;
}

QString ReplaceSemicolonField(const QString &Text, int N, const QString &Value)
{
    return ReplaceCharField(Text, kSemicolon, N, Value);
}

QString SetCharFieldAndCut(const QString &Text, QChar Sep, int N, const QString &Value)
{
    const QString list = terminated(Text, Sep);
    const int n = CountChar(list, Sep);
    // For N = 0 the head is empty, because LeadingCharFields gets -1. Past the end the list is
    // kept as it stands and padded with empty fields.
    const QString head = N < n ? LeadingCharFields(list, Sep, N - 1) : list + QString(N - n, Sep);
    return head + Value + Sep;
}

QString AddToListIfMissing(const QString &List, const QString &Item, QChar Sep)
{
    // An item already present returns List untouched, even if its last field is open. An empty
    // Item is never found, so it is appended as an empty field on every call.
    if (IndexInCharList(Item, List, Sep) >= 0)
        return List;
    return terminated(List, Sep) + Item + Sep;
}

QString AddIntToListIfMissing(const QString &List, int Value, QChar Sep)
{
    return AddToListIfMissing(List, QString::number(Value), Sep);
}

// --- Consuming --------------------------------------------------------------------------

void CutToken(QString &Text, QChar Sep, QString &Token)
{
    const qsizetype sep = Text.indexOf(Sep);
    if (sep < 0) {
        Token = Text;
        Text.clear();
        return;
    }
    // Token must be taken before Text is shortened, and the two must be different strings, or the
    // token would be lost.
    Token = Text.left(sep);
    Text.remove(0, sep + 1);
}

void CutNextArg(QString &Text, QString &Arg)
{
    int depth = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            // Only a comma at depth 0 ends the argument: in "f(a,b),c" the one at 3 is skipped and
            // the one at 6 cuts. An unclosed "(" keeps the depth above 0, so the whole rest
            // becomes the argument.
            Arg = Text.left(i);
            Text.remove(0, i + 1);
            return;
        }
    }
    Arg = Text;
    Text.clear();
}

void CutTextBetweenChar(QChar C, QString &Text, QString &Inner)
{
    const qsizetype first = Text.indexOf(C);
    const qsizetype second = first < 0 ? -1 : Text.indexOf(C, first + 1);
    if (second < 0) {
        Inner.clear();
        return;
    }
    // Inner is copied while both positions are still valid. For "a#b#c" they are 1 and 3, so Inner
    // is "b" and removing three characters leaves "ac".
    Inner = Text.mid(first + 1, second - first - 1);
    Text.remove(first, second - first + 1);
}
