/*
 * Forwards the plain string calls to the string unit and the boxes to MessageDlgDef, and does a
 * few character scans itself, of which CharField builds on CharPosN.
 */
#include "JQN_Str.h"

#include "vz7_str.h"
#include "vz7_sys.h"

QString CopyLeft(const QString &Text, int N)
{
    return StrLeft(Text, N);
}

QString RemoveCharSet(const QString &CharSet, const QString &Text)
{
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text) {
        // A listed character above code 255 stays in the text: CharSet "a€" turns "a€b" into "€b".
        if (c.unicode() > 255 || !CharSet.contains(c))
            result.append(c);
    }
    return result;
}

int CharCount(QChar Ch, const QString &Text)
{
    return CountChar(Text, Ch);
}

int CharPosN(QChar Ch, const QString &Text, int N)
{
    if (N < 1)
        return 0;
    int seen = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // The && tests the character first, so seen goes up only on a match; the second ";" of
        // "a;b;c" gives 4.
        if (Text.at(i) == Ch && ++seen == N)
            return int(i + 1);
    }
    return 0;
}

QString CharField(QChar Separator, const QString &Text, int N)
{
    if (N < 0)
        return QString();
    // The 1-based position of a separator is also the 0-based index of the character behind it, so
    // no + 1 is needed: field 1 of "a;b;c" starts at 2, ends before 3 and is "b".
    const int start = N == 0 ? 0 : CharPosN(Separator, Text, N);
    if (N > 0 && start == 0)
        return QString();
    const qsizetype end = Text.indexOf(Separator, start);
    return Text.mid(start, end < 0 ? -1 : end - start);
}

QString ZeroPad(const QString &Text, int N)
{
    return PadLeftZero(Text, N);
}

TDateTime StrToDateDefStrict(const QString &Text, TDateTime Default)
{
    return StrToDateOrRaise(Text, Default);
}

QString JoinWithSep(const QString &A, const QString &B, const QString &Separator)
{
    if (!A.isEmpty() && !B.isEmpty())
        return A + Separator + B;
    return A + B;
}

void InfoDlg(const QString &Text)
{
    MessageDlgDef(Text, mtInformation, {mbOK}, 0, mrOk);
}

void ErrorDlg(const QString &Text)
{
    MessageDlgDef(Text, mtError, {mbOK}, 0, mrOk);
}

bool YesNoDlg(const QString &Text, bool DefaultNo)
{
    // No "&" doubling: our boxes never take "&" as an accelerator, they show the text as it is.
    return MessageDlgDef(Text, mtConfirmation, {mbYes, mbNo}, 0, DefaultNo ? mrNo : mrYes) == mrYes;
}
