/*
 * Checks the functions that treat a text as a list of fields divided by a separator. The tests go
 * from reading single fields and converting them to numbers, amounts and dates, through searching,
 * to replacing and appending, and end with functions that cut a piece off the front of a text.
 * Field numbers start at 0. Most expectations sit in tables of a call and its result, which
 * checkRows compares for one result type at a time.
 */
#include "vz7_str.h"

#include "QtPrinters.h"
#include "support/Rows.h"

#include <gtest/gtest.h>

TEST(Vz7StrFields, Reading)
{
    // Field 0 keeps its blanks while later fields are trimmed, and a number outside the list gives
    // an empty text. LeadingSemicolonFields takes the index of the last field, so 2 asks for three
    // fields and "a;" is filled up to "a;;;". TextBetweenChar needs both marks and otherwise
    // returns nothing.
    checkRows<QString>({
        ROW(GetCharField(" a ; b ;c", ';', 0), " a "),
        ROW(GetCharField(" a ; b ;c", ';', 1), "b"),
        ROW(GetCharField(" a ; b ;c", ';', 2), "c"),
        ROW(GetCharField(" a ; b ;c", ';', 3), ""),
        ROW(GetCharField(" a ; b ;c", ';', -1), ""),
        ROW(GetCharField("abc", ';', 0), "abc"),
        ROW(GetCharField("abc", ';', 1), ""),
        ROW(GetSemicolonField("a;;c;", 1), ""),
        ROW(LeadingSemicolonFields(" a ; b ;c;d;", 2), " a ;b;c;"),
        ROW(LeadingSemicolonFields("a;", 2), "a;;;"),
        ROW(LeadingSemicolonFields("a;b;", -1), ""),
        ROW(TextAfterNthChar("a;b; c", ';', 2), "c"),
        ROW(TextAfterNthChar("a;b; c ", ';', 0), "a;b; c "),
        ROW(TextAfterNthSemicolon("a;b; c", 3), ""),
        ROW(TextBetweenChar('#', "a#bc#d#"), "bc"),
        ROW(TextBetweenChar('#', "a#b"), ""),
    });
    // Without a default, a field that is not a number reads as 0. With one, an empty field returns
    // that default.
    checkRows<int>({
        ROW(CountSemicolons("a;b;;"), 3),
        ROW(GetSemicolonFieldInt("1; 22 ;x;", 1), 22),
        ROW(GetSemicolonFieldInt("1; 22 ;x;", 2), 0),
        ROW(GetSemicolonFieldIntDef("1;;", 1, -1), -1),
        ROW(GetCharFieldIntDef("1|-7|", '|', 1, 0), -7),
    });
}

TEST(Vz7StrFields, TypedFields)
{
    // Halves to even at the fourth decimal (0,03125 and 0,09375 are exact binary halves).
    checkRows<qint64>({
        ROW(GetSemicolonFieldCurr("x;0,03125;", 1).raw(), 312),
        ROW(GetSemicolonFieldCurr("x;0,09375;", 1).raw(), 938),
        ROW(GetSemicolonFieldCurr("x;-0,03125;", 1).raw(), -312),
        ROW(GetSemicolonFieldCurr("x;1.000,5;", 1).raw(), 10005000),
        ROW(GetSemicolonFieldCurr("x;;", 1).raw(), 0),
        ROW(GetSemicolonFieldCurr("x;abc;", 1).raw(), 0),
    });
    // An impossible date and a blank field both read as 0 and do not raise.
    checkRows<double>({
        ROW(GetSemicolonFieldDate("x;01.02.2024;", 1).value(), TDateTime::encodeDate(2024, 2, 1).value()),
        ROW(GetSemicolonFieldDate("x;31.02.2024;", 1).value(), 0.0),
        ROW(GetSemicolonFieldDate("x; ;", 1).value(), 0.0),
        ROW(GetCharFieldDate("01.02.2024|", '|', 0).value(), TDateTime::encodeDate(2024, 2, 1).value()),
    });
}

TEST(Vz7StrFields, Searching)
{
    // Blanks around the text and upper or lower case are ignored, umlauts included. An empty
    // search text is not found even if the list has an empty field.
    checkRows<int>({
        ROW(IndexInCharList(" B ", "a;b;", ';'), 1),
        ROW(IndexInCharList("c", "a;b;c", ';'), 2),
        ROW(IndexInCharList("äpfel", "x;ÄPFEL;", ';'), 1),
        ROW(IndexInCharList("", "a;;b;", ';'), -1),
        ROW(IndexInCharList("a", "", ';'), -1),
        ROW(IndexInCharList("x", "a;b;", ';'), -1),
    });
    EXPECT_TRUE(IsInCharList("b", "a;b;", ';'));
    EXPECT_FALSE(IsInCharList("ab", "a;b;", ';'));
}

TEST(Vz7StrFields, Writing)
{
    // Replacing beyond the end adds empty fields first: in "a;b;" field 3 needs an empty field 2,
    // giving "a;b;;x;". SetCharFieldAndCut also drops everything after the field it sets. A
    // separator inside a value becomes a blank, since it would otherwise split the field in two.
    // Adding to "1;2" first completes the last field, so that 2 and 3 do not run together.
    checkRows<QString>({
        ROW(ReplaceSemicolonField("a;b;", 3, "x"), "a;b;;x;"),
        ROW(ReplaceSemicolonField("a;b;", 0, "x"), "x;b;"),
        ROW(ReplaceSemicolonField(" a ; b ;", 0, "x"), "x;b;"),
        ROW(ReplaceSemicolonField("", 0, "x"), "x;"),
        // A last field without its separator is kept, not dropped or glued to the value.
        ROW(ReplaceSemicolonField("a;b;c", 1, "x"), "a;x;c;"),
        ROW(ReplaceSemicolonField("a;b;c", 2, "x"), "a;b;x;"),
        ROW(ReplaceSemicolonField("a;b;c", 4, "x"), "a;b;c;;x;"),
        ROW(ReplaceSemicolonField("abc", 0, "x"), "x;"),
        ROW(SetCharFieldAndCut("a;b;c;", ';', 1, "x"), "a;x;"),
        ROW(SetCharFieldAndCut("a;", ';', 2, "x"), "a;;x;"),
        ROW(SetCharFieldAndCut("a;b;c", ';', 2, "x"), "a;b;x;"),
        ROW(SetCharFieldAndCut("a;b;", ';', 0, "x"), "x;"),
        ROW(EnsureTrailingSemicolon(" a;b "), "a;b;"),
        ROW(EnsureTrailingSemicolon("a;"), "a;"),
        ROW(EnsureTrailingSemicolon("  "), ""),
        ROW(AsSemicolonField("x;y "), "x y;"),
        ROW(AsCharField("a||b", "||"), "a b||"),
        ROW(AddToListIfMissing("1;2;", "2", ';'), "1;2;"),
        ROW(AddToListIfMissing("1;2;", "3", ';'), "1;2;3;"),
        ROW(AddToListIfMissing("", "3", ';'), "3;"),
        ROW(AddToListIfMissing("1;2", "3", ';'), "1;2;3;"),
        ROW(AddIntToListIfMissing("1;2;", 2, ';'), "1;2;"),
        ROW(AddIntToListIfMissing("1;2;", -5, ';'), "1;2;-5;"),
    });
}

TEST(Vz7StrFields, Consuming)
{
    QString text = "a;b;c";
    QString token;
    CutToken(text, ';', token);
    EXPECT_EQ(token, "a");
    EXPECT_EQ(text, "b;c");
    // Without a separator the whole text is the token and nothing remains, so a loop that cuts
    // until the text is empty comes to an end.
    text = "abc";
    CutToken(text, ';', token);
    EXPECT_EQ(token, "abc");
    EXPECT_EQ(text, "");

    struct ArgCase {
        const char *text, *arg, *rest;
    };
    // Only a comma outside all parentheses ends an argument. In "g(h(1,2),3),4,5" the first two
    // commas lie inside, so the cut comes at the third.
    for (const ArgCase &c : {ArgCase{"f(a,b),c", "f(a,b)", "c"}, ArgCase{"g(h(1,2),3),4,5", "g(h(1,2),3)", "4,5"},
                             ArgCase{"x", "x", ""}, ArgCase{",y", "", "y"}}) {
        QString rest = c.text;
        QString arg;
        CutNextArg(rest, arg);
        EXPECT_EQ(arg, c.arg) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }

    // The first pair of quotes is removed together with its content, and the parts around it are
    // joined to "ad" and the rest.
    text = "a\"bc\"d\"e";
    QString inner = "old";
    CutTextBetweenChar('"', text, inner);
    EXPECT_EQ(inner, "bc");
    EXPECT_EQ(text, "ad\"e");
    // Only one quote is left, so there is no pair: the text stays as it is, but the result is
    // cleared and does not keep "bc".
    CutTextBetweenChar('"', text, inner);
    EXPECT_EQ(inner, "");
    EXPECT_EQ(text, "ad\"e");
}
