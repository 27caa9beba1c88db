#pragma once

#include "TDateTime.h"

#include <QChar>
#include <QString>

// The small string and dialog unit. Where the string unit has the same routine, the routine
// here is that one under its older name.

// --- Strings ----------------------------------------------------------------------------

// The first N characters (StrLeft).
QString CopyLeft(const QString &Text, int N);
// Text without the characters listed in CharSet; only codes up to 255 can be members.
QString RemoveCharSet(const QString &CharSet, const QString &Text);
// How often Ch occurs (CountChar).
int CharCount(QChar Ch, const QString &Text);
// 1-based position of the N-th Ch; 0 when there are fewer, and for N below 1.
int CharPosN(QChar Ch, const QString &Text, int N);
// Field N (from 0) of Text split at Separator, untrimmed; empty when Text has fewer than N
// separators or the field is empty.
QString CharField(QChar Separator, const QString &Text, int N);
// "0" put in front until the text is at least N characters long (PadLeftZero).
QString ZeroPad(const QString &Text, int N);
// The date of the text; Default when it is no date, except that a Default of 0 lets the
// EConvertError through (StrToDateOrRaise).
TDateTime StrToDateDefStrict(const QString &Text, TDateTime Default);
// A + Separator + B when both are non-empty, else A + B.
QString JoinWithSep(const QString &A, const QString &B, const QString &Separator);

// --- Dialogs (through the installed user interaction) -----------------------------------

// Information box with OK.
void InfoDlg(const QString &Text);
// Error box with OK.
void ErrorDlg(const QString &Text);
// Question with Yes and No; the default button is No when DefaultNo, else Yes. True for Yes.
// An "&" in the text is shown as it is.
bool YesNoDlg(const QString &Text, bool DefaultNo);
