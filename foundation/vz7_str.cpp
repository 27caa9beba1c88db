/*
 * Supplies the basic string operations that the other units build on. Nothing is remembered
 * between calls, so their order does not matter; results are returned, except that ReplaceFirst
 * changes its argument and two prefix functions fill Rest. The padding functions all end in fill,
 * comparisons that ignore case go through UpperChars, numbers and dates go through GermanFormat,
 * and the path functions rest on folderEnd and extensionDot. Positions in the interface count from
 * 1 with 0 for not found, while the code inside counts from 0. Trimming means the blank only,
 * except in TrimControlChars.
 */
#include "vz7_str.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "GermanFormat.h"

namespace {

constexpr QChar kBlank = u' ';

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Zero or negative n gives an empty text. The padding functions rely on this when the text is
// already longer than the wanted width.
QString fill(QChar c, int n)
{
    return n > 0 ? QString(n, c) : QString();
}

bool isPathDelimiter(QChar c)
{
    return c == u'\\' || c == u'/';
}

// 0-based index of the character that ends the folder part: the last "\" or "/", else the
// colon of a leading drive "C:"; -1 when there is none.
qsizetype folderEnd(const QString &fileName)
{
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (isPathDelimiter(fileName.at(i)))
            return i;
    }
    // Reached only when no delimiter was found, so "C:a.txt" has the folder part "C:".
    if (fileName.size() >= 2 && fileName.at(1) == u':' && fileName.at(0).isLetter())
        return 1;
    return -1;
}

// 0-based index of the extension's dot within the name part; -1 when there is none.
qsizetype extensionDot(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot inside a folder name does not count: in "a.b\c" the dot lies before the delimiter, so
    // there is no extension. In ".txt" the dot comes first and the whole name is the extension.
    return dot > folderEnd(fileName) ? dot : -1;
}

// Removes one delimiter, so that a following folderEnd finds the one before it and climbs one
// level.
QString withoutTrailingDelimiter(const QString &path)
{
    return !path.isEmpty() && isPathDelimiter(path.back()) ? path.chopped(1) : path;
}

// The delimiter the path uses for its folders; "\" when it has none.
QChar delimiterOf(const QString &path)
{
    // Searched from the end, so in a path that mixes both kinds the last one decides.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isPathDelimiter(path.at(i)))
            return path.at(i);
    }
    return u'\\';
}

}  // namespace

// --- Padding, filling and cutting -------------------------------------------------------

QString StrLeft(const QString &Text, int N)
{
    // The guard is needed because QString::left returns the whole text for a negative length.
    return N > 0 ? Text.left(N) : QString();
}

QString CutToLength(const QString &Text, int N)
{
    return StrLeft(Text, N);
}

QString PadRight(const QString &Text, int N)
{
    return PadRightChar(Text, kBlank, N);
}

QString PadLeft(const QString &Text, int N)
{
    return PadLeftChar(Text, kBlank, N);
}

QString PadRightChar(const QString &Text, QChar FillChar, int N)
{
    // Only lengthens. A text longer than N stays whole; FixLeft and FixRight are the ones that
    // also cut.
    return Text + fill(FillChar, N - Text.size());
}

QString PadLeftChar(const QString &Text, QChar FillChar, int N)
{
    return fill(FillChar, N - Text.size()) + Text;
}

QString PadLeftWith(const QString &Text, int N, QChar FillChar)
{
    return PadLeftChar(Text, FillChar, N);
}

QString PadRightZero(const QString &Text, int N)
{
    return PadRightChar(Text, u'0', N);
}

QString PadLeftZero(const QString &Text, int N)
{
    return PadLeftChar(Text, u'0', N);
}

QString FixLeft(const QString &Text, int N, QChar FillChar)
{
    // Pads first and cuts second, so the result has exactly N characters: with N 4 and a dot, "Ab"
    // gives "Ab.." and "Abcdef" gives "Abcd".
    return StrLeft(PadRightChar(Text, FillChar, N), N);
}

QString FixRight(const QString &Text, int N, QChar FillChar)
{
    // Fills at the front: "7" with N 3 and "0" gives "007". A text that is too long keeps its
    // first N characters, as in FixLeft.
    return StrLeft(PadLeftChar(Text, FillChar, N), N);
}

QString CenterChar(const QString &Text, int N, QChar FillChar)
{
    const qsizetype missing = N - Text.size();
    if (missing <= 0)
        return Text;
    // With an odd number of missing characters the extra one goes in front: "ab" in 5 gets two
    // before and one behind.
    const qsizetype behind = missing / 2;
    return QString(missing - behind, FillChar) + Text + QString(behind, FillChar);
}

QString CenterText(const QString &Text, int N)
{
    return CenterChar(Text, N, kBlank);
}

QString FillChars(QChar FillChar, int N)
{
    return fill(FillChar, N);
}

QString RepeatChar(QChar FillChar, int N)
{
    return fill(FillChar, N);
}

QString Spaces(int N)
{
    return fill(kBlank, N);
}

QString ShortenWithDots(const QString &Text, int N)
{
    if (Text.size() <= N)
        return Text;
    // The two dots count towards N, which should therefore be at least 2. The trim keeps a blank
    // from standing before them: "Am Markt 5" with N 5 cuts to "Am " and gives "Am..".
    return TrimBlanks(StrLeft(Text, N - 2)) + QStringLiteral("..");
}

QString CutAfterLastBlank(const QString &Text)
{
    // The last character is not examined.
    for (qsizetype i = Text.size() - 2; i >= 0; --i) {
        // The blank stays at the end of the result, and leaving out the last character lets the
        // next call get past it. "eins zwei " gives "eins ", then "eins", then "ein", so repeated
        // calls always shorten the text until it is empty.
        if (Text.at(i) == kBlank)
            return Text.left(i + 1);
    }
    return Text.isEmpty() ? Text : Text.chopped(1);
}

// --- Trimming and end characters --------------------------------------------------------

QString TrimBlanks(const QString &Text)
{
    return TrimRightBlanks(TrimLeftBlanks(Text));
}

QString TrimLeftBlanks(const QString &Text)
{
    qsizetype from = 0;
    while (from < Text.size() && Text.at(from) == kBlank)
        ++from;
    return Text.mid(from);
}

QString TrimRightBlanks(const QString &Text)
{
    qsizetype to = Text.size();
    while (to > 0 && Text.at(to - 1) == kBlank)
        --to;
    return Text.left(to);
}

QString TrimControlChars(const QString &Text)
{
    // Drops everything up to code 32, so tabs and line ends go as well as blanks.
    qsizetype from = 0;
    while (from < Text.size() && Text.at(from).unicode() <= 32)
        ++from;
    // A text made up only of such characters comes back unchanged and not empty. The return also
    // guarantees that the loop from the right meets a character it stops at, as it has no bound of
    // its own.
    if (from == Text.size())
        return Text;
    qsizetype to = Text.size();
    while (Text.at(to - 1).unicode() <= 32)
        --to;
    return Text.mid(from, to - from);
}

QString TrimLeadingZeros(const QString &Text)
{
    // A text of zeros only becomes empty, so "007" gives "7" but "0" gives "".
    return TrimLeadingChar(Text, u'0');
}

QString TrimLeadingChar(const QString &Text, QChar C)
{
    qsizetype from = 0;
    while (from < Text.size() && Text.at(from) == C)
        ++from;
    return Text.mid(from);
}

QString CollapseBlanks(const QString &Text)
{
    const QString trimmed = TrimBlanks(Text);
    QString result;
    result.reserve(trimmed.size());
    for (QChar c : trimmed) {
        // The result never starts with a blank because the text was trimmed, and the test for an
        // empty result must come before back(), which needs a character.
        if (c != kBlank || result.isEmpty() || result.back() != kBlank)
            result.append(c);
    }
    return result;
}

QString CollapseDoubledChar(const QString &Text, QChar C)
{
    QString result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        result.append(Text.at(i));
        // Works in pairs, not in runs: two become one, three become two and four become two. This
        // undoes the doubling of a character.
        if (Text.at(i) == C && i + 1 < Text.size() && Text.at(i + 1) == C)
            ++i;
    }
    return result;
}

QString RemoveTrailingChar(const QString &Text, QChar C)
{
    return !Text.isEmpty() && Text.back() == C ? Text.chopped(1) : Text;
}

QString AppendCharIfMissing(const QString &Text, QChar C)
{
    // An empty text gets the character too; AddBackslash has to exclude that case itself.
    return !Text.isEmpty() && Text.back() == C ? Text : Text + C;
}

QString AddBackslash(const QString &Text)
{
    // An empty path stays empty, since a lone backslash would name the root folder.
    return Text.isEmpty() ? Text : AppendCharIfMissing(Text, u'\\');
}

QChar FirstChar(const QString &Text)
{
    return Text.isEmpty() ? QChar() : Text.front();
}

QChar LastChar(const QString &Text)
{
    return Text.isEmpty() ? QChar() : Text.back();
}

QString TrimmedCharAt(const QString &Text, int Index)
{
    // Index counts within the trimmed text, so leading blanks do not shift it.
    const QString trimmed = TrimBlanks(Text);
    if (Index < 1 || Index > trimmed.size())
        return QString();
    return QString(trimmed.at(Index - 1));
}

// --- Searching, replacing and counting --------------------------------------------------

QString StrReplaceAll(const QString &Text, const QString &Old, const QString &New)
{
    // An empty Old would be found at the same place again and again, and the loop would not end.
    if (Old.isEmpty())
        return Text;
    QString result;
    qsizetype from = 0;
    // The search runs in the original Text and goes on behind each match, so an Old inside New is
    // not replaced again.
    for (qsizetype found = Text.indexOf(Old); found >= 0; found = Text.indexOf(Old, from)) {
        result += QStringView(Text).mid(from, found - from);
        result += New;
        from = found + Old.size();
    }
    // Old is not empty, so from can be 0 only when nothing was found.
    if (from == 0)
        return Text;
    result += QStringView(Text).mid(from);
    return result;
}

void ReplaceFirst(const QString &Old, const QString &New, QString &Text)
{
    if (Old.isEmpty())
        return;
    // Changes the caller's string in place, and leaves it as it was when Old does not occur.
    const qsizetype found = Text.indexOf(Old);
    if (found >= 0)
        Text.replace(found, Old.size(), New);
}

int CountSubstr(const QString &Text, const QString &Sub)
{
    if (Sub.isEmpty())
        return 0;
    int count = 0;
    // Matches do not overlap: "aa" is counted once in "aaa".
    for (qsizetype found = Text.indexOf(Sub); found >= 0; found = Text.indexOf(Sub, found + Sub.size()))
        ++count;
    return count;
}

int PosText(const QString &Sub, const QString &Text)
{
    if (Sub.isEmpty())
        return 0;
    // indexOf gives -1 for no match, which the added 1 turns into 0. An empty Sub is answered with
    // 0 beforehand, as indexOf would report it at the start.
    return static_cast<int>(UpperChars(Text).indexOf(UpperChars(Sub)) + 1);
}

int LastCharPos(const QString &Text, QChar C)
{
    return static_cast<int>(Text.lastIndexOf(C) + 1);
}

QString CopyToLastChar(const QString &Text, QChar C)
{
    const qsizetype found = Text.lastIndexOf(C);
    // Without the character the whole text is returned, unlike CopyToLastDelimiter, which then
    // returns an empty one.
    return found >= 0 ? Text.left(found + 1) : Text;
}

QString CopyToLastDelimiter(const QString &Text, const QString &Delimiters)
{
    for (qsizetype i = Text.size() - 1; i >= 0; --i) {
        if (Delimiters.contains(Text.at(i)))
            return Text.left(i + 1);
    }
    return QString();
}

// The counterpart of CopyToLastDelimiter: for the same delimiters the two results put together are
// always Text, also when none occurs.
QString TextAfterLastDelimiter(const QString &Text, const QString &Delimiters)
{
    for (qsizetype i = Text.size() - 1; i >= 0; --i) {
        if (Delimiters.contains(Text.at(i)))
            return Text.mid(i + 1);
    }
    return Text;
}

QString DoubleToSingleQuotes(const QString &Text)
{
    QString result = Text;
    return result.replace(u'"', u'\'');
}

QString QuoteSingle(const QString &Text)
{
    return u'\'' + Text + u'\'';
}

QString UpperNoQuotes(const QString &Text)
{
    QString result = Text;
    // Each double quote becomes a blank and is not removed, so the characters behind it keep their
    // positions.
    return UpperChars(result.replace(u'"', kBlank));
}

// --- Comparing and prefixes -------------------------------------------------------------

bool IsBlank(const QString &Text)
{
    // An empty text counts as blank; a tab or line end does not.
    for (QChar c : Text) {
        if (c != kBlank)
            return false;
    }
    return true;
}

bool SameTextTrim(const QString &A, const QString &B)
{
    return UpperTrim(A) == UpperTrim(B);
}

bool NotSameTextTrim(const QString &A, const QString &B)
{
    return !SameTextTrim(A, B);
}

QString UpperTrim(const QString &Text)
{
    return UpperChars(TrimBlanks(Text));
}

bool StartsWithText(const QString &Text, const QString &Prefix)
{
    // An empty Prefix never matches here, although startsWith alone would accept it.
    return !Prefix.isEmpty() && UpperChars(Text).startsWith(UpperChars(Prefix));
}

bool StartsWithTextRest(const QString &Prefix, const QString &Text, QString &Rest)
{
    const QString prefix = UpperTrim(Prefix);
    // Rest is written only on a match, so the caller's old value survives a failure.
    if (!UpperTrim(Text).startsWith(prefix))
        return false;
    Rest = Text.mid(prefix.size());
    return true;
}

bool EndsWithStr(const QString &Text, const QString &Tail)
{
    return Text.endsWith(Tail);
}

QString RemovePrefix(const QString &Text, const QString &Prefix)
{
    return !Prefix.isEmpty() && Text.startsWith(Prefix) ? Text.mid(Prefix.size()) : Text;
}

bool TryRemovePrefix(const QString &Text, const QString &Prefix, QString &Rest)
{
    // Rest is set in either case and equals Text when the prefix is missing. Text and Rest must be
    // different variables, because the comparison reads Text after Rest was written.
    Rest = RemovePrefix(Text, Prefix);
    return Rest != Text;
}

// --- Joining ----------------------------------------------------------------------------

QString JoinTrimmed(const QString &A, const QString &B, const QString &Sep)
{
    const QString a = TrimBlanks(A);
    const QString b = TrimBlanks(B);
    // The separator appears only between two texts, so a missing part leaves no stray comma.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + Sep + b;
}

QString JoinComma(const QString &A, const QString &B)
{
    return JoinTrimmed(A, B, QStringLiteral(", "));
}

QString JoinNonBlank(const QString &A, const QString &B, const QString &Sep)
{
    // Blank parts are dropped, but the ones that remain keep their outer blanks. With both blank,
    // B comes back as it is.
    if (!IsBlank(A) && !IsBlank(B))
        return A + Sep + B;
    return !IsBlank(A) ? A : B;
}

QString JoinCommaTrimmed(const QString &A, const QString &B)
{
    return JoinNonBlank(A, B, QStringLiteral(", "));
}

QString JoinDates(const QString &Sep, TDateTime D1, TDateTime D2)
{
    // An unset date becomes an empty text, which JoinTrimmed drops together with the separator.
    const auto text = [](TDateTime d) { return d.isSet() ? GermanFormat::formatDate(d) : QString(); };
    return JoinTrimmed(text(D1), text(D2), Sep);
}

QString AndPrefix(const QString &Condition)
{
    // The leading blank lets the result be attached directly to a statement, and an empty
    // condition adds nothing.
    return Condition.isEmpty() ? QString() : QStringLiteral(" AND ") + Condition;
}

QString WherePrefix(const QString &Condition)
{
    return Condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Condition;
}

QString SqlAnd(const QString &A, const QString &B)
{
    if (A.isEmpty())
        return B;
    if (B.isEmpty())
        return A;
    // No brackets are set. AND binds more strongly than OR, so a condition made by SqlOr must be
    // bracketed by the caller first: "a OR b" joined with "c" would otherwise read as a OR (b AND
    // c).
    return A + QStringLiteral(" AND ") + B;
}

QString SqlOr(const QString &A, const QString &B)
{
    if (A.isEmpty())
        return B;
    if (B.isEmpty())
        return A;
    return A + QStringLiteral(" OR ") + B;
}

// --- Character-class checks -------------------------------------------------------------

bool IsDigitsOnly(const QString &Text)
{
    // An empty text passes, as no character speaks against it. IsDigitText is the check that
    // refuses it.
    for (QChar c : Text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

bool IsDigitText(const QString &Text)
{
    const QString t = TrimBlanks(Text);
    return !t.isEmpty() && IsDigitsOnly(t);
}

bool IsIntegerText(const QString &Text)
{
    const QString t = TrimBlanks(Text);
    if (t.isEmpty())
        return false;
    const QChar first = t.front();
    return (first == u'+' || first == u'-' || isAsciiDigit(first)) && IsDigitsOnly(t.mid(1));
}

bool IsFloatText(const QString &Text)
{
    const QString t = TrimBlanks(Text);
    // Only the comma is limited to one; points may repeat because they group thousands, as in
    // "1.234.567,8". Where the points stand is not checked.
    if (t.isEmpty() || t.count(u',') > 1)
        return false;
    const QChar first = t.front();
    if (!(first == u'+' || first == u'-' || first == u',' || first == u'.' || isAsciiDigit(first)))
        return false;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!(c == u',' || c == u'.' || isAsciiDigit(c)))
            return false;
    }
    return true;
}

bool IsDateText(const QString &Text)
{
    // The default -1 is there because it is not zero: StrToDateOrRaise then returns it for blank
    // or unreadable text instead of raising.
    return StrToDateOrRaise(Text, TDateTime(-1)).isSet();
}

bool IsValidEmail(const QString &Text)
{
    // Capitals are accepted: refusing them made ordinary addresses such as
    // "Anna.Schmidt@web.de" unusable for sending mail.
    if (Text.indexOf(u'@') < 1 || Text.indexOf(u'.') < 1)
        return false;
    // Everything not listed is refused, so an umlaut, a "+" or a blank at either end fails.
    // Callers should trim first.
    for (QChar c : Text) {
        const bool ok = c == u'-' || c == u'.' || c == u'@' || c == u'_' || isAsciiDigit(c)
                        || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!ok)
            return false;
    }
    return true;
}

QString DigitsOnly(const QString &Text)
{
    QString result;
    for (QChar c : Text) {
        if (isAsciiDigit(c))
            result.append(c);
    }
    return result;
}

QString DigitsOfBankCode(const QString &Text)
{
    return DigitsOnly(Text);
}

QString DigitsOfPhone(const QString &Text)
{
    return DigitsOnly(Text);
}

// --- Conversions ------------------------------------------------------------------------

int TrimStrToIntDef(const QString &Text, int Default)
{
    int value = 0;
    return GermanFormat::tryParseInt(TrimBlanks(Text), value) ? value : Default;
}

int StrToIntStrict(const QString &Text, int Default)
{
    if (!IsIntegerText(Text))
        return Default;
    return GermanFormat::parseInt(TrimBlanks(Text));
}

double GermanStrToFloat(const QString &Text)
{
    const QString trimmed = TrimBlanks(Text);
    // A lone sign counts as 0, such as a number whose typing has just begun.
    if (trimmed.isEmpty() || trimmed == u"+" || trimmed == u"-")
        return 0;
    QString text = trimmed;
    text.remove(GermanFormat::ThousandSeparator);
    double value = 0;
    // Unreadable text gives 0 as well, so the result alone does not show whether a number was
    // there.
    return GermanFormat::tryParseFloat(text, value) ? value : 0;
}

double TextToFloatDef(const QString &Text, double Default)
{
    if (Text.isEmpty())
        return Default;
    QString text = Text;
    // Comma and point both mean the decimal sign here, so "1,5" and "1.5" are equal. Thousands are
    // not understood: "1.234,5" gets two points, the scan stops at the second and Default is
    // returned.
    text.replace(u',', u'.');
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == kBlank)
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    // Counts digits on both sides of the point, so ".5" and "5." pass while a point alone does
    // not.
    int digits = 0;
    for (; i < n && isAsciiDigit(text.at(i)); ++i)
        ++digits;
    if (i < n && text.at(i) == u'.') {
        for (++i; i < n && isAsciiDigit(text.at(i)); ++i)
            ++digits;
    }
    if (digits == 0)
        return Default;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        int expDigits = 0;
        for (; i < n && isAsciiDigit(text.at(i)); ++i)
            ++expDigits;
        // An exponent mark needs digits behind it: "1e5" passes and "1e" gives Default.
        if (expDigits == 0)
            return Default;
    }
    // Anything left over refuses the text, even a trailing blank; only leading blanks were
    // skipped.
    if (i != n)
        return Default;
    // The syntax is checked; QString::toDouble reads it in the C locale whatever the machine's.
    bool ok = false;
    const double value = text.mid(start).toDouble(&ok);
    // The conversion can still fail although the syntax is right, for instance when "1e999"
    // overflows.
    return ok ? value : Default;
}

TDateTime StrToDateOrRaise(const QString &Text, TDateTime Default)
{
    if (IsBlank(Text) && !Default.isZero())
        return Default;
    TDateTime value;
    if (GermanFormat::tryParseDate(Text, value))
        return value;
    // A zero Default means that there is none. The text then goes to parseDate after tryParseDate
    // has refused it, so the failure shows there and not as a return value.
    if (!Default.isZero())
        return Default;
    return GermanFormat::parseDate(Text);
}

TDateTime StrToDateDefB(const QString &Text, TDateTime Default)
{
    // Unlike StrToDateOrRaise, a zero Default is handed back like any other value.
    if (IsBlank(Text))
        return Default;
    TDateTime value;
    return GermanFormat::tryParseDate(Text, value) ? value : Default;
}

// --- Path names -------------------------------------------------------------------------

QString FilePathOf(const QString &FileName)
{
    // The delimiter belongs to the result: "C:\a\b.txt" gives "C:\a\". Without a folder part
    // folderEnd is -1, so zero characters are taken.
    return FileName.left(folderEnd(FileName) + 1);
}

QString FileExtOf(const QString &FileName)
{
    const qsizetype dot = extensionDot(FileName);
    return dot >= 0 ? FileName.mid(dot) : QString();
}

QString ExtractFileNameOnly(const QString &FileName)
{
    const qsizetype from = folderEnd(FileName) + 1;
    const qsizetype dot = extensionDot(FileName);
    // Only the last dot ends the name: "b.tar.gz" gives "b.tar".
    return FileName.mid(from, (dot >= 0 ? dot : FileName.size()) - from);
}

QString ChangeFileExtTo(const QString &FileName, const QString &Ext)
{
    const qsizetype dot = extensionDot(FileName);
    const QString base = dot >= 0 ? FileName.left(dot) : FileName;
    // Ext may come with or without its dot, so "a.txt" gives "a.bak" for both "bak" and ".bak". An
    // empty Ext removes the extension together with its dot.
    if (Ext.isEmpty() || Ext.front() == u'.')
        return base + Ext;
    return base + u'.' + Ext;
}

QString ParentDirOf(const QString &FileName)
{
    const QString folder = FilePathOf(FileName);
    if (folder.size() == 1 && isPathDelimiter(folder.front()))
        return folder;  // the root is its own parent
    // The trailing delimiter must go first, or the same folder would be found again: "C:\a\b.txt"
    // has the folder "C:\a\", cut to "C:\a", whose folder part is "C:\".
    const QString parent = FilePathOf(withoutTrailingDelimiter(folder));
    if (parent.isEmpty() || isPathDelimiter(parent.back()))
        return parent;
    return parent + delimiterOf(FileName);  // after a drive: "C:" gives "C:\"
}

QString FolderNameOf(const QString &FileName)
{
    const QString folder = withoutTrailingDelimiter(FilePathOf(FileName));
    // Gives the innermost folder with a delimiter behind it: "C:\a\b.txt" gives "a\".
    return folder.mid(folderEnd(folder) + 1) + delimiterOf(FileName);
}

bool HasSlash(const QString &Text)
{
    return Text.contains(u'/');
}

QString LastPathPart(const QString &Text)
{
    // Once a "/" occurs, backslashes count as ordinary characters: "a/b\c" gives "b\c".
    return TextAfterLastDelimiter(Text, HasSlash(Text) ? QStringLiteral("/") : QStringLiteral("\\"));
}
