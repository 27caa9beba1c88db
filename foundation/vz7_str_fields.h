#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QChar>
#include <QString>

// Separated field lists: texts of fields each followed by a one-character separator, mostly
// ";" ("a;b;"). Field 0 is the text before the first separator.
// Reading trims by position: field 0 comes back untrimmed, every later field trimmed of
// blanks. A missing field is the empty text. The "Semicolon" routines are the same with ";".

// --- Reading ----------------------------------------------------------------------------

// Field N (0-based); empty when the text has fewer than N separators or N < 0.
QString GetCharField(const QString &Text, QChar Sep, int N);
QString GetSemicolonField(const QString &Text, int N);
// The field as an integer; Default when empty or not a number.
int GetCharFieldIntDef(const QString &Text, QChar Sep, int N, int Default);
int GetSemicolonFieldInt(const QString &Text, int N);
int GetSemicolonFieldIntDef(const QString &Text, int N, int Default);
// The field as a German number text, to four decimals with halves to even.
Currency GetSemicolonFieldCurr(const QString &Text, int N);
// The field as a dd.mm.yyyy date; 0 when blank or no date.
TDateTime GetSemicolonFieldDate(const QString &Text, int N);
TDateTime GetCharFieldDate(const QString &Text, QChar Sep, int N);
// Fields 0 to N as read by GetCharField, each followed by Sep; empty for N < 0.
QString LeadingCharFields(const QString &Text, QChar Sep, int N);
QString LeadingSemicolonFields(const QString &Text, int N);
// N <= 0: the text itself; else the text after the N-th C, trimmed; empty when C occurs
// fewer than N times.
QString TextAfterNthChar(const QString &Text, QChar C, int N);
QString TextAfterNthSemicolon(const QString &Text, int N);
int CountChar(const QString &Text, QChar C);
int CountSemicolons(const QString &Text);
// The text between the first and the second C; empty when C does not occur twice.
QString TextBetweenChar(QChar C, const QString &Text);

// --- Searching --------------------------------------------------------------------------

// 0-based index of the first field equal to Item (trimmed, ignoring case); -1 when List or
// Item is empty or nothing matches. An unterminated last field counts too.
int IndexInCharList(const QString &Item, const QString &List, QChar Sep);
bool IsInCharList(const QString &Item, const QString &List, QChar Sep);

// --- Writing ----------------------------------------------------------------------------
// The writers always produce the terminated form. A list whose last field lacks its
// separator ("a;b;c") is read as terminated first, so that field is kept, not lost.

// Trimmed; Sep appended when the result is non-empty and does not end with Sep.
QString EnsureTrailingChar(const QString &Text, QChar Sep);
QString EnsureTrailingSemicolon(const QString &Text);
// A value made safe as one field: each SepText becomes a blank, trimmed, SepText appended.
QString AsCharField(const QString &Text, const QString &SepText);
QString AsSemicolonField(const QString &Text);
// Field N set to Value; a missing field is added with empty fields in between. The other
// fields are rewritten as GetCharField reads them (later fields trimmed).
QString ReplaceCharField(const QString &Text, QChar Sep, int N, const QString &Value);
QString ReplaceSemicolonField(const QString &Text, int N, const QString &Value);
// Field N set to Value and every field behind it dropped.
QString SetCharFieldAndCut(const QString &Text, QChar Sep, int N, const QString &Value);
// List + Item + Sep unless Item is already in the list.
QString AddToListIfMissing(const QString &List, const QString &Item, QChar Sep);
QString AddIntToListIfMissing(const QString &List, int Value, QChar Sep);

// --- Consuming (the list loses what is taken) -------------------------------------------

// Token = the text before the first Sep, Text = the rest after it; without Sep the whole
// text is the token and Text becomes empty.
void CutToken(QString &Text, QChar Sep, QString &Token);
// CutToken for "," where a "," inside parentheses does not separate ("f(a,b),c").
void CutNextArg(QString &Text, QString &Arg);
// When C occurs twice: Inner = the text between the first two C, and Text loses that part
// with both C. Otherwise Inner is empty and Text unchanged.
void CutTextBetweenChar(QChar C, QString &Text, QString &Inner);
