#pragma once

#include "TDateTime.h"

#include <QChar>
#include <QString>

// The string unit: padding and cutting, trimming, searching and replacing, comparing,
// joining (also as SQL conditions), character-class checks, text-to-number and text-to-date
// conversions and path-name helpers. Stateless free functions.
//
// Conventions of the whole unit:
// - Positions are 1-based; 0 means "not found".
// - A blank is the character 32 only; tabs and line breaks are not blanks.
// - Case-insensitive comparisons upper-case character by character (QChar::toUpper), so the
//   length never changes ("ß" stays "ß", "ä" becomes "Ä").
// - Include this header to get every family of the unit (field lists, ...): they are
//   included at its end.

// --- Padding, filling and cutting -------------------------------------------------------

// The first N characters (all when shorter; empty for N <= 0).
QString StrLeft(const QString &Text, int N);
// The text cut to at most N characters.
QString CutToLength(const QString &Text, int N);
// Blanks appended / put in front until the length is at least N; never cuts.
QString PadRight(const QString &Text, int N);
QString PadLeft(const QString &Text, int N);
QString PadRightChar(const QString &Text, QChar FillChar, int N);
QString PadLeftChar(const QString &Text, QChar FillChar, int N);
// PadLeftChar with the arguments in this order.
QString PadLeftWith(const QString &Text, int N, QChar FillChar);
QString PadRightZero(const QString &Text, int N);
QString PadLeftZero(const QString &Text, int N);
// Exactly N characters, left-aligned: padded behind with FillChar, then cut to N.
QString FixLeft(const QString &Text, int N, QChar FillChar);
// Exactly N characters, right-aligned: padded in front, then cut to its first N characters
// (a longer text loses its end).
QString FixRight(const QString &Text, int N, QChar FillChar);
// Centred in N characters; with an odd difference the front gets the extra character.
// A text of N or more characters comes back unchanged.
QString CenterChar(const QString &Text, int N, QChar FillChar);
QString CenterText(const QString &Text, int N);
// N copies of FillChar (empty for N <= 0).
QString FillChars(QChar FillChar, int N);
QString RepeatChar(QChar FillChar, int N);
QString Spaces(int N);
// Unchanged up to N characters; else the first N-2 characters, trimmed, followed by "..".
QString ShortenWithDots(const QString &Text, int N);
// Word-wrap helper: the text up to and including its last blank, the last character not
// examined; without such a blank the text minus its last character.
QString CutAfterLastBlank(const QString &Text);

// --- Trimming and end characters --------------------------------------------------------

QString TrimBlanks(const QString &Text);
QString TrimLeftBlanks(const QString &Text);
QString TrimRightBlanks(const QString &Text);
// From the first to the last character above code 32; unchanged when there is none.
QString TrimControlChars(const QString &Text);
QString TrimLeadingZeros(const QString &Text);
QString TrimLeadingChar(const QString &Text, QChar C);
// TrimBlanks, then every inner run of blanks becomes one blank.
QString CollapseBlanks(const QString &Text);
// Each pair of consecutive C becomes one C, left to right without overlap.
QString CollapseDoubledChar(const QString &Text, QChar C);
QString RemoveTrailingChar(const QString &Text, QChar C);
// C appended unless the text already ends with it (an empty text gives C).
QString AppendCharIfMissing(const QString &Text, QChar C);
// "\" appended to a non-empty text that does not end with one (a text routine: it does not
// look at "/").
QString AddBackslash(const QString &Text);
// Character 0 for an empty text.
QChar FirstChar(const QString &Text);
QChar LastChar(const QString &Text);
// The character at Index (1-based) of the TrimBlanks-trimmed text; empty when out of range.
QString TrimmedCharAt(const QString &Text, int Index);

// --- Searching, replacing and counting --------------------------------------------------

// Every occurrence of Old replaced by New, case-sensitive; inserted text is never searched
// again. An empty Old changes nothing.
QString StrReplaceAll(const QString &Text, const QString &Old, const QString &New);
// The first occurrence of Old in Text replaced in place; nothing when absent.
void ReplaceFirst(const QString &Old, const QString &New, QString &Text);
// Non-overlapping occurrences, counted left to right (0 for an empty Sub).
int CountSubstr(const QString &Text, const QString &Sub);
// Case-insensitive position of Sub in Text (0 when absent or Sub is empty).
int PosText(const QString &Sub, const QString &Text);
int LastCharPos(const QString &Text, QChar C);
// Up to and including the last C; the whole text when C is absent.
QString CopyToLastChar(const QString &Text, QChar C);
// Up to and including the last character that is one of Delimiters; empty when none occurs.
QString CopyToLastDelimiter(const QString &Text, const QString &Delimiters);
// After the last character that is one of Delimiters; the whole text when none occurs.
QString TextAfterLastDelimiter(const QString &Text, const QString &Delimiters);
QString DoubleToSingleQuotes(const QString &Text);
// "'" + Text + "'"; inner quotes are not doubled, so never use it for SQL values.
QString QuoteSingle(const QString &Text);
// Double quotes become blanks, then upper-cased.
QString UpperNoQuotes(const QString &Text);

// --- Comparing and prefixes -------------------------------------------------------------

// True for an empty text or blanks only.
bool IsBlank(const QString &Text);
// Equal after TrimBlanks, ignoring case.
bool SameTextTrim(const QString &A, const QString &B);
bool NotSameTextTrim(const QString &A, const QString &B);
QString UpperTrim(const QString &Text);
// Case-insensitive prefix test; an empty prefix gives false.
bool StartsWithText(const QString &Text, const QString &Prefix);
// True when UpperTrim(Text) begins with UpperTrim(Prefix); then Rest is the untrimmed Text
// after as many characters as the trimmed prefix has. Rest is untouched when false.
bool StartsWithTextRest(const QString &Prefix, const QString &Text, QString &Rest);
// Case-sensitive.
bool EndsWithStr(const QString &Text, const QString &Tail);
// The text without Prefix when it begins with it (case-sensitive).
QString RemovePrefix(const QString &Text, const QString &Prefix);
// Rest as RemovePrefix; true when something was removed.
bool TryRemovePrefix(const QString &Text, const QString &Prefix, QString &Rest);

// --- Joining ----------------------------------------------------------------------------

// Both trimmed; A + Sep + B when both are non-empty, else the non-empty one.
QString JoinTrimmed(const QString &A, const QString &B, const QString &Sep);
QString JoinComma(const QString &A, const QString &B);
// Untrimmed: A + Sep + B when neither is blank; else A when A is not blank; else B.
QString JoinNonBlank(const QString &A, const QString &B, const QString &Sep);
QString JoinCommaTrimmed(const QString &A, const QString &B);
// JoinTrimmed of the dd.mm.yyyy texts; a date not above 0 counts as empty.
QString JoinDates(const QString &Sep, TDateTime D1, TDateTime D2);
// " AND " / " WHERE " + Condition; empty for an empty condition.
QString AndPrefix(const QString &Condition);
QString WherePrefix(const QString &Condition);
// A + " AND " / " OR " + B; an empty side yields the other; no parentheses are added.
QString SqlAnd(const QString &A, const QString &B);
QString SqlOr(const QString &A, const QString &B);

// --- Character-class checks -------------------------------------------------------------

// Every character 0-9, untrimmed; true for an empty text.
bool IsDigitsOnly(const QString &Text);
// Trimmed, non-empty, 0-9 only.
bool IsDigitText(const QString &Text);
// Trimmed, non-empty, first "+", "-" or a digit, the others digits.
bool IsIntegerText(const QString &Text);
// Trimmed, non-empty, first "+", ",", "-", "." or a digit, the others ",", "." or digits,
// at most one "," in all.
bool IsFloatText(const QString &Text);
// True when the text reads as a date above 0.
bool IsDateText(const QString &Text);
// "@" and "." each at position 2 or later, and only "-", ".", 0-9, "@", "_", a-z and A-Z.
bool IsValidEmail(const QString &Text);
QString DigitsOnly(const QString &Text);
QString DigitsOfBankCode(const QString &Text);
QString DigitsOfPhone(const QString &Text);

// --- Conversions ------------------------------------------------------------------------

// Trimmed, then the integer conversion; Default when empty or not a number.
int TrimStrToIntDef(const QString &Text, int Default);
// Default unless IsIntegerText; then converted, raising EConvertError when the value does
// not fit into 32 bits (or is a lone sign).
int StrToIntStrict(const QString &Text, int Default);
// German number text: 0 for an empty text or a lone sign; every "." is removed as a
// thousands separator before the conversion with "," as decimal separator ("1.234,5" is
// 1234.5, "1234.5" is 12345); 0 when it does not convert.
double GermanStrToFloat(const QString &Text);
// Point syntax: "," becomes "."; then digits with one "." as decimal point, optional sign
// and exponent, leading blanks allowed. Default for an empty text or any other character.
double TextToFloatDef(const QString &Text, double Default);
// Short date dd.mm.yyyy. A blank text gives Default when Default is not 0; a text that is
// no date gives Default when it is not 0. Default 0 means "no default": the text must be a
// date, else EConvertError is raised.
TDateTime StrToDateOrRaise(const QString &Text, TDateTime Default);
// Default for a blank text or a text that is no date.
TDateTime StrToDateDefB(const QString &Text, TDateTime Default);

// --- Path names (no file access) --------------------------------------------------------
//
// Stored paths use "\"; on Linux "/" is a path delimiter too, so POSIX paths work the same
// way ("/a/b/f.txt": folder "/a/b/", extension ".txt", name "f"). A ":" counts only as the
// drive colon of "C:" at the start. Where a trailing delimiter is returned it is the one the
// path itself uses.

// The folder part including the trailing delimiter; empty without one.
QString FilePathOf(const QString &FileName);
// The extension including the dot; empty when the name part has no dot.
QString FileExtOf(const QString &FileName);
// The file name without folder and extension.
QString ExtractFileNameOnly(const QString &FileName);
// Folder + name without extension + Ext, with a "." put in front of a non-empty Ext that
// lacks one (an empty Ext just removes the extension).
QString ChangeFileExtTo(const QString &FileName, const QString &Ext);
// The parent of the file's folder with trailing delimiter ("C:\a\b\f.txt" gives "C:\a\").
QString ParentDirOf(const QString &FileName);
// The name of the file's folder with trailing delimiter ("C:\a\b\f.txt" gives "b\");
// "\" alone when the name has no folder.
QString FolderNameOf(const QString &FileName);
bool HasSlash(const QString &Text);
// The text after the last "/" when it holds one (URLs), otherwise after the last "\".
QString LastPathPart(const QString &Text);

// The unit's families.
#include "vz7_str_fields.h"
#include "vz7_str_colors.h"
#include "vz7_str_scramble.h"
#include "vz7_str_translit.h"
#include "vz7_str_numbers.h"
#include "vz7_str_gender.h"
#include "vz7_str_params.h"
