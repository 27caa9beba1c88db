/*
 * Checks the general string helpers: padding, trimming, searching, joining, classifying,
 * converting and splitting paths. Most tests are tables in which a ROW pairs a call with its
 * expected result and checkRows compares them by type; routines that raise or write to an output
 * argument are checked singly below the tables. The tests share no state. Many rows put similar
 * routines side by side, because they differ on empty, blank or overlong input and cannot be
 * swapped for each other.
 */
#include "vz7_str.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "support/Rows.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected dates. The order is year, month, day, the reverse of the German texts in the
// tables.
TDateTime date(int y, int m, int d)
{
    return TDateTime::encodeDate(y, m, d);
}

}  // namespace

// The Pad routines never cut a longer text, while the Fix routines return exactly the asked length
// and treat a negative one as zero. FixRight fills at the front but still cuts at the end: "abc"
// becomes "00abc" at 5, and "abcdef" becomes "abcd" at 4.
TEST(Vz7Str, PaddingFillingAndCutting)
{
    // CenterChar puts an odd fill character on the left, so "ab" at 5 has two stars before and one
    // after. ShortenWithDots counts its two dots in the limit and drops a blank in front of them:
    // "ab cdef" at 5 leaves "ab ", then "ab..". CutAfterLastBlank shortens each non-empty text in
    // these rows, by one character if there is no blank inside, so repeated cutting comes to an
    // end.
    checkRows<QString>({
        ROW(PadRight("abc", 2), "abc"),
        ROW(PadLeft("abc", 2), "abc"),
        ROW(PadRight("ab", 4), "ab  "),
        ROW(PadLeft("ab", 4), "  ab"),
        ROW(PadLeftWith("7", 3, '0'), "007"),
        ROW(PadRightZero("1", 3), "100"),
        ROW(PadLeftZero("123456", 3), "123456"),
        ROW(FixLeft("abc", 2, '*'), "ab"),
        ROW(FixLeft("a", 3, '*'), "a**"),
        ROW(FixRight("abc", 5, '0'), "00abc"),
        ROW(FixRight("abcdef", 4, '0'), "abcd"),
        ROW(FixRight("abc", -1, '0'), ""),
        ROW(CenterChar("ab", 5, '*'), "**ab*"),
        ROW(CenterChar("ab", 6, '*'), "**ab**"),
        ROW(CenterChar("abcdef", 3, '*'), "abcdef"),
        ROW(CenterText("x", 4), "  x "),
        ROW(FillChars('-', 3), "---"),
        ROW(RepeatChar('x', -2), ""),
        ROW(Spaces(0), ""),
        ROW(StrLeft("abc", 5), "abc"),
        ROW(StrLeft("abc", -1), ""),
        ROW(CutToLength("abcdef", 4), "abcd"),
        ROW(ShortenWithDots("Sommerfest 2024", 8), "Sommer.."),
        ROW(ShortenWithDots("Sommerfest", 10), "Sommerfest"),
        ROW(ShortenWithDots("ab cdef", 5), "ab.."),
        ROW(CutAfterLastBlank("ab cd"), "ab "),
        ROW(CutAfterLastBlank("abcd"), "abc"),
        ROW(CutAfterLastBlank("abc "), "abc"),
        ROW(CutAfterLastBlank(" "), ""),
        ROW(CutAfterLastBlank(""), ""),
    });
}

// The blank routines remove spaces and leave tabs alone. TrimControlChars removes both, yet
// returns a text of nothing but blanks unchanged, so its result must not be tested for emptiness
// to detect a blank field.
TEST(Vz7Str, TrimmingAndEndCharacters)
{
    // CollapseDoubledChar works in one pass over pairs: three backslashes become two, and four
    // become two as well. AddBackslash leaves an empty path empty, since a lone backslash would
    // name the root. TrimmedCharAt counts from 1 after trimming and gives an empty text for
    // positions outside it.
    checkRows<QString>({
        ROW(TrimBlanks("\tab "), "\tab"),
        ROW(TrimBlanks("  a b  "), "a b"),
        ROW(TrimLeftBlanks("  a "), "a "),
        ROW(TrimRightBlanks("  a "), "  a"),
        ROW(TrimControlChars("  ab  "), "ab"),
        ROW(TrimControlChars("\r\n ab\t"), "ab"),
        ROW(TrimControlChars("   "), "   "),
        ROW(TrimLeadingZeros("000120"), "120"),
        ROW(TrimLeadingZeros("000"), ""),
        ROW(TrimLeadingChar("xxaxb", 'x'), "axb"),
        ROW(CollapseBlanks("  a   b  c "), "a b c"),
        ROW(CollapseBlanks("a\t\tb"), "a\t\tb"),
        ROW(CollapseDoubledChar("a\\\\b", '\\'), "a\\b"),
        ROW(CollapseDoubledChar("\\\\\\", '\\'), "\\\\"),
        ROW(CollapseDoubledChar("\\\\\\\\", '\\'), "\\\\"),
        ROW(RemoveTrailingChar("a;", ';'), "a"),
        ROW(RemoveTrailingChar("", ';'), ""),
        ROW(AppendCharIfMissing("a;", ';'), "a;"),
        ROW(AppendCharIfMissing("", ';'), ";"),
        ROW(AddBackslash("C:\\a"), "C:\\a\\"),
        ROW(AddBackslash("C:\\a\\"), "C:\\a\\"),
        ROW(AddBackslash(""), ""),
        ROW(TrimmedCharAt("  abc ", 1), "a"),
        ROW(TrimmedCharAt("  abc ", 3), "c"),
        ROW(TrimmedCharAt("  abc ", 4), ""),
        ROW(TrimmedCharAt("  abc ", 0), ""),
        ROW(TrimmedCharAt("   ", 1), ""),
    });
    // An empty text gives the null character, so callers can compare the result without asking for
    // the length first.
    EXPECT_EQ(FirstChar(""), QChar(0));
    EXPECT_EQ(LastChar(""), QChar(0));
    EXPECT_EQ(LastChar("ab"), QChar('b'));
}

// StrReplaceAll goes from left to right and does not search what it has inserted: "aaa" becomes
// "ba", and replacing "a" by "aa" ends after one step. An empty search text changes nothing.
TEST(Vz7Str, SearchingReplacingAndCase)
{
    // The two Copy routines differ when nothing is found: CopyToLastChar returns the whole text,
    // CopyToLastDelimiter an empty one. The second takes a set of delimiters, and the last one of
    // either kind counts.
    checkRows<QString>({
        ROW(StrReplaceAll("aaa", "aa", "b"), "ba"),
        ROW(StrReplaceAll("a", "a", "aa"), "aa"),
        ROW(StrReplaceAll("abc", "", "x"), "abc"),
        ROW(StrReplaceAll("Abc", "a", "x"), "Abc"),
        ROW(CopyToLastChar("a.b.c", '.'), "a.b."),
        ROW(CopyToLastChar("abc", '.'), "abc"),
        ROW(CopyToLastDelimiter("a/b\\c", "/\\"), "a/b\\"),
        ROW(CopyToLastDelimiter("abc", "/"), ""),
        ROW(TextAfterLastDelimiter("a/b\\c", "/\\"), "c"),
        ROW(TextAfterLastDelimiter("abc", "/"), "abc"),
        ROW(DoubleToSingleQuotes("a\"b\""), "a'b'"),
        ROW(QuoteSingle("O'Neil"), "'O'Neil'"),
        // Per-character upper-casing: "ß" keeps its length, umlauts map.
        ROW(UpperNoQuotes("\"straße\" ä"), " STRAßE  Ä"),
        ROW(UpperTrim(" müßig "), "MÜßIG"),
    });
    // Positions count from 1, and 0 means not found, which is also the answer for an empty search
    // text. CountSubstr continues behind each match, so "aaa" holds "aa" once.
    checkRows<int>({
        ROW(PosText("ÄB", "xxäb"), 3),
        ROW(PosText("ß", "STRAßE"), 5),
        ROW(PosText("z", "abc"), 0),
        ROW(PosText("", "abc"), 0),
        ROW(LastCharPos("a.b.c", '.'), 4),
        ROW(LastCharPos("abc", '.'), 0),
        ROW(CountSubstr("aaaa", "aa"), 2),
        ROW(CountSubstr("aaa", "aa"), 1),
        ROW(CountSubstr("abc", ""), 0),
    });

    // The text is changed in place, at the first match alone; without a match it stays as it is.
    QString text = "banana";
    ReplaceFirst("an", "AN", text);
    EXPECT_EQ(text, "bANana");
    ReplaceFirst("x", "y", text);
    EXPECT_EQ(text, "bANana");
}

TEST(Vz7Str, ComparingAndPrefixes)
{
    // A tab makes a text non-blank. The SameText and StartsWithText comparisons ignore case,
    // umlauts included, but "ss" and "ß" stay different. EndsWithStr is case-sensitive. An empty
    // prefix does not count as a match.
    checkRows<bool>({
        ROW(IsBlank(""), true),
        ROW(IsBlank("   "), true),
        ROW(IsBlank(" \t "), false),
        ROW(SameTextTrim(" straße ", "STRAßE"), true),
        ROW(SameTextTrim("Müller", "MÜLLER  "), true),
        ROW(SameTextTrim("ss", "ß"), false),
        ROW(NotSameTextTrim("a", "b"), true),
        ROW(StartsWithText("Übung", "üb"), true),
        ROW(StartsWithText("abc", ""), false),
        ROW(StartsWithText("ab", "abc"), false),
        ROW(EndsWithStr("file.TXT", ".txt"), false),
        ROW(EndsWithStr("file.txt", ".txt"), true),
    });

    // The marker "keep" shows whether the output argument was written. On success it receives the
    // text behind the prefix with its leading blank; on failure it is not touched.
    QString rest = "keep";
    EXPECT_TRUE(StartsWithTextRest(" herr ", "Herr Müller", rest));
    EXPECT_EQ(rest, " Müller");
    rest = "keep";
    EXPECT_FALSE(StartsWithTextRest("Frau", "Herr", rest));
    EXPECT_EQ(rest, "keep");

    EXPECT_EQ(RemovePrefix("DE123", "DE"), "123");
    EXPECT_EQ(RemovePrefix("de123", "DE"), "de123");
    EXPECT_TRUE(TryRemovePrefix("abc", "ab", rest));
    EXPECT_EQ(rest, "c");
    // Unlike StartsWithTextRest, a failed TryRemovePrefix does write its output: the whole text.
    EXPECT_FALSE(TryRemovePrefix("abc", "x", rest));
    EXPECT_EQ(rest, "abc");
}

TEST(Vz7Str, JoiningAndSqlConditions)
{
    // The separator appears when both parts have content. JoinTrimmed joins the trimmed parts,
    // whereas JoinNonBlank trims just for the test and keeps the outer blanks. JoinDates leaves
    // out dates of zero or below. SqlOr adds no brackets, so its last row means (A=1 AND B=2) OR
    // C=3 by SQL precedence; a caller who needs another grouping has to bracket the parts.
    checkRows<QString>({
        ROW(JoinTrimmed(" a ", " ", "-"), "a"),
        ROW(JoinTrimmed(" a ", " b", "-"), "a-b"),
        ROW(JoinTrimmed("", "", "-"), ""),
        ROW(JoinComma("Berlin", " Mitte "), "Berlin, Mitte"),
        ROW(JoinNonBlank(" a ", "b", ", "), " a , b"),
        ROW(JoinNonBlank("  ", "b", ", "), "b"),
        ROW(JoinNonBlank(" a ", " ", ", "), " a "),
        ROW(JoinCommaTrimmed("", ""), ""),
        ROW(JoinDates(" - ", date(2024, 1, 5), date(2024, 2, 1)), "05.01.2024 - 01.02.2024"),
        ROW(JoinDates(" - ", date(2024, 1, 5), TDateTime(-3)), "05.01.2024"),
        ROW(JoinDates(" - ", TDateTime(), TDateTime()), ""),
        ROW(AndPrefix("X=1"), " AND X=1"),
        ROW(AndPrefix(""), ""),
        ROW(WherePrefix("A=1"), " WHERE A=1"),
        ROW(SqlAnd("", "X=1"), "X=1"),
        ROW(SqlAnd("A=1", "B=2"), "A=1 AND B=2"),
        ROW(SqlOr("", ""), ""),
        ROW(SqlOr("A=1 AND B=2", "C=3"), "A=1 AND B=2 OR C=3"),
    });
}

TEST(Vz7Str, CharacterClasses)
{
    // The letter at index 289 has ten digits behind it, so looking at the start or at the last
    // character would not find it.
    const QString longDigits(300, '9');
    QString longWithLetter = longDigits;
    longWithLetter[289] = 'x';

    // IsDigitsOnly accepts an empty text and refuses blanks; IsDigitText does the opposite.
    // IsFloatText allows one comma and no exponent, so it refuses "1e5" although GermanStrToFloat
    // reads exponents. 30.12.1899 is day zero of TDateTime and cannot be told from "no date".
    checkRows<bool>({
        ROW(IsDigitsOnly(""), true),
        ROW(IsDigitsOnly(" 12"), false),
        ROW(IsDigitText(""), false),
        ROW(IsDigitText(" 12 "), true),
        ROW(IsDigitText("\u0661\u0662"), false),  // Arabic-Indic digits are no 0-9
        ROW(IsIntegerText(" -12 "), true),
        ROW(IsIntegerText("1-2"), false),
        ROW(IsIntegerText(""), false),
        ROW(IsFloatText("1,2,3"), false),
        ROW(IsFloatText("1.234,5"), true),
        ROW(IsFloatText(",5"), true),
        ROW(IsFloatText("1e5"), false),
        ROW(IsDateText("29.02.2024"), true),
        ROW(IsDateText("29.02.2023"), false),
        ROW(IsDateText("30.12.1899"), false),
        ROW(IsDateText(""), false),
        ROW(HasSlash("a/b"), true),
        ROW(HasSlash("a\\b"), false),
        // Every character counts, also beyond 255.
        ROW(IsDigitText(longDigits), true),
        ROW(IsDigitText(longWithLetter), false),
        ROW(IsIntegerText(longWithLetter), false),
        ROW(IsFloatText(longWithLetter), false),
    });
    checkRows<QString>({
        ROW(DigitsOnly("+49 (30) 1234-5"), "493012345"),
        ROW(DigitsOfPhone("0049 30/12"), "00493012"),
        ROW(DigitsOfBankCode("100 500 00"), "10050000"),
    });
}

TEST(Vz7Str, ValidEmail)
{
    // The accepted characters are fewer than mail standards allow: underscore, hyphen and point
    // pass, while plus signs, umlauts and blanks are refused.
    checkRows<bool>({
        ROW(IsValidEmail("anna@example.de"), true),
        ROW(IsValidEmail("anna.b@localhost"), true),  // the point may stand before the "@"
        ROW(IsValidEmail("max_mustermann-1@mail.example.org"), true),
        // Capitals are ordinary in addresses; refusing them blocked sending mail.
        ROW(IsValidEmail("Anna.Schmidt@Web.de"), true),
        ROW(IsValidEmail("@example.de"), false),
        ROW(IsValidEmail("anna@localhost"), false),
        ROW(IsValidEmail("anna schmidt@web.de"), false),
        ROW(IsValidEmail("müller@web.de"), false),
        ROW(IsValidEmail("a+b@web.de"), false),
        ROW(IsValidEmail(""), false),
    });
}

TEST(Vz7Str, IntegerConversions)
{
    // Both routines trim blanks and return the default for text that is no number. "$" introduces
    // hexadecimal digits for TrimStrToIntDef, so "$1F" is 16 + 15 = 31, but is refused by
    // StrToIntStrict.
    checkRows<int>({
        ROW(TrimStrToIntDef(" 42 ", 0), 42),
        ROW(TrimStrToIntDef("", 7), 7),
        ROW(TrimStrToIntDef("4x", 7), 7),
        ROW(TrimStrToIntDef("-12", 0), -12),
        ROW(TrimStrToIntDef("$1F", 0), 31),
        ROW(TrimStrToIntDef("2147483648", 5), 5),
        ROW(StrToIntStrict(" -12 ", 0), -12),
        ROW(StrToIntStrict("+2147483647", 0), 2147483647),
        ROW(StrToIntStrict("12a", 9), 9),
        ROW(StrToIntStrict("", 9), 9),
        ROW(StrToIntStrict("$1F", 9), 9),
    });
    // One above the largest int has the form of a number, so StrToIntStrict raises instead of
    // hiding the overflow behind the default. TrimStrToIntDef returns its default for the same
    // text.
    EXPECT_THROW(StrToIntStrict("2147483648", 0), EConvertError);
    EXPECT_THROW(StrToIntStrict(QString(300, '9'), 0), EConvertError);
}

TEST(Vz7Str, FloatConversions)
{
    // GermanStrToFloat answers unreadable text with 0, so callers cannot tell it from a real zero.
    // TextToFloatDef takes a comma or a point as the decimal sign but not both, which is why
    // "1.000,5" gives the default. It skips leading blanks, yet refuses a leading tab, a trailing
    // blank and an exponent without digits.
    checkRows<double>({
        ROW(GermanStrToFloat("1.234,5"), 1234.5),
        ROW(GermanStrToFloat(" 12,5 "), 12.5),
        ROW(GermanStrToFloat("1.000"), 1000.0),
        // Every point is a thousands separator, also in point-decimal input.
        ROW(GermanStrToFloat("1234.5"), 12345.0),
        ROW(GermanStrToFloat("-1,5e2"), -150.0),
        ROW(GermanStrToFloat("-"), 0.0),
        ROW(GermanStrToFloat("+"), 0.0),
        ROW(GermanStrToFloat(""), 0.0),
        ROW(GermanStrToFloat("1,2,3"), 0.0),
        ROW(TextToFloatDef("1,5", 0), 1.5),
        ROW(TextToFloatDef("1.000,5", -1), -1.0),
        ROW(TextToFloatDef("", 7), 7.0),
        ROW(TextToFloatDef("  -2.5e1", 0), -25.0),
        ROW(TextToFloatDef("+3", 0), 3.0),
        ROW(TextToFloatDef(".5", 0), 0.5),
        ROW(TextToFloatDef("2.5 ", 9), 9.0),
        ROW(TextToFloatDef("\t2.5", 9), 9.0),
        ROW(TextToFloatDef("1e", 9), 9.0),
        ROW(TextToFloatDef("e5", 9), 9.0),
        ROW(TextToFloatDef("-", 9), 9.0),
        ROW(TextToFloatDef("1.5x", 9), 9.0),
    });
}

TEST(Vz7Str, DateConversions)
{
    // A default other than zero, even a negative one, is returned for blank or impossible dates.
    EXPECT_EQ(StrToDateOrRaise("", TDateTime(-1)), TDateTime(-1));
    EXPECT_EQ(StrToDateOrRaise("31.02.2024", TDateTime(5)), TDateTime(5));
    EXPECT_EQ(StrToDateOrRaise("01.03.2024", TDateTime()), date(2024, 3, 1));
    // Default 0 means "no default": a blank or bad text is an error.
    EXPECT_THROW(StrToDateOrRaise("", TDateTime()), EConvertError);
    EXPECT_THROW(StrToDateOrRaise("31.02.2024", TDateTime()), EConvertError);

    // This variant returns its default without raising, trims blanks and reads a day or month of
    // one digit.
    EXPECT_EQ(StrToDateDefB("  ", TDateTime(7)), TDateTime(7));
    EXPECT_EQ(StrToDateDefB("xx", TDateTime(7)), TDateTime(7));
    EXPECT_EQ(StrToDateDefB(" 1.3.2024 ", TDateTime(7)), date(2024, 3, 1));
}

// Windows and POSIX separators both count on any platform, and a drive colon ends a folder part
// too, so "C:f.txt" has the path "C:". An extension is searched behind the last separator only;
// otherwise the point in "/a.d/f" would be taken for one.
TEST(Vz7Str, PathNames)
{
    checkRows<QString>({
        ROW(FilePathOf("C:\\a\\b\\f.txt"), "C:\\a\\b\\"),
        ROW(FilePathOf("/a/b/f.txt"), "/a/b/"),
        ROW(FilePathOf("C:f.txt"), "C:"),
        ROW(FilePathOf("f.txt"), ""),
        ROW(FileExtOf("C:\\a\\f.tar.gz"), ".gz"),
        ROW(FileExtOf("/a.d/f"), ""),
        ROW(FileExtOf("C:\\a.d\\f"), ""),
        ROW(ExtractFileNameOnly("C:\\a\\f.txt"), "f"),
        ROW(ExtractFileNameOnly("/a/b/f.txt"), "f"),
        ROW(ExtractFileNameOnly("/a.d/f"), "f"),
        ROW(ChangeFileExtTo("C:\\a\\x.txt", "BAK"), "C:\\a\\x.BAK"),
        ROW(ChangeFileExtTo("C:\\a\\x.txt", ".bak"), "C:\\a\\x.bak"),
        ROW(ChangeFileExtTo("/a.d/x", "pdf"), "/a.d/x.pdf"),
        ROW(ChangeFileExtTo("/a/x.txt", ""), "/a/x"),
        ROW(ParentDirOf("C:\\a\\b\\f.txt"), "C:\\a\\"),
        ROW(ParentDirOf("/a/b/f.txt"), "/a/"),
        ROW(ParentDirOf("C:\\f.txt"), "C:\\"),
        ROW(ParentDirOf("/f.txt"), "/"),
        ROW(ParentDirOf("f.txt"), ""),
        ROW(FolderNameOf("C:\\a\\b\\f.txt"), "b\\"),
        ROW(FolderNameOf("/a/b/f.txt"), "b/"),
        ROW(FolderNameOf("C:b\\f.txt"), "b\\"),
        ROW(FolderNameOf("f.txt"), "\\"),
        ROW(LastPathPart("a/b/c.html"), "c.html"),
        ROW(LastPathPart("C:\\a\\b.txt"), "b.txt"),
        ROW(LastPathPart("https://x.de/a\\b"), "a\\b"),
        ROW(LastPathPart("name"), "name"),
    });
}
