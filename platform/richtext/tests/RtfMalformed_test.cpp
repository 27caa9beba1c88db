// Malformed and hostile RTF: reading always ends with a document, without crash, in time
// linear in the input (the large inputs would not finish within the test timeout if a step
// were quadratic).

#include "QtPrinters.h"
#include "Rtf.h"
#include "TestApplication.h"
#include "support/DocumentDump.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Feeds truncated, malformed and oversized RTF to RtfToPlainText and RtfToDocument and checks what
// text or structure still comes out. A table of small inputs comes first. The tests after it cut
// one complete document at each byte and then scale up nesting, digits and content, with times()
// building the long inputs. GoogleTest sets up the registered environment before the first test
// and deletes it itself, so this pointer must not be freed.
const auto *const rtfMalformedApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

QByteArray times(const char *part, int count)
{
    return QByteArray(part).repeated(count);
}

struct Case {
    const char *name;
    QByteArray rtf;
    QString text;
};

class RtfMalformedTest : public ::testing::TestWithParam<Case> {};

TEST_P(RtfMalformedTest, ReadsWhatItCan)
{
    EXPECT_EQ(RtfToPlainText(GetParam().rtf), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfMalformedTest,
    ::testing::Values(
        Case{"Truncated", "{\\rtf1 abc", "abc"},
        Case{"TruncatedAfterBackslash", "{\\rtf1 a\\", "a"},
        Case{"TruncatedHex", "{\\rtf1 a\\'", "a"},
        Case{"TruncatedHexDigit", "{\\rtf1 a\\'e", "a"},
        Case{"TruncatedNegativeNumber", "{\\rtf1 a\\li-", "a-"},
        Case{"TruncatedUnicode", "{\\rtf1 a\\u", "a"},
        Case{"TruncatedFallback", "{\\rtf1 a\\u8364", "a\u20AC"},
        Case{"TruncatedFontTable", "{\\rtf1{\\fonttbl{\\f0 Arial", ""},
        Case{"TruncatedField", "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x", "a"},
        Case{"TruncatedTable", "{\\rtf1 \\trowd\\intbl a\\cell b", "\na\nb\n"},
        Case{"TruncatedBinary", "{\\rtf1 a{\\pict\\bin20 xy", "a"},
        Case{"TruncatedDestination", "{\\rtf1 a{\\*", "a"},
        Case{"ExtraClosingBraces", "{\\rtf1 a}}}b", "a"},
        Case{"UnclosedGroups", "{\\rtf1 a{{{b{\\b c", "abc"},
        Case{"OnlyClosingBraces", "{\\rtf1 }}}}", ""},
        Case{"CellAndRowWithoutTable", "{\\rtf1 a\\row\\pard b}", "ab"},
        Case{"HugeNumbers",
             "{\\rtf1\\fs99999999999999999999 a\\li-99999999999999\\fi99999999999\\cf999999999 b\\f99999999999 c"
             "{\\uc99999999999\\u65 xyz}\\u-99999999999?d\\u99999?e}",
             "abcA\uFFFDd\uFFFDe"},
        Case{"NegativeAndHugeBinary", "{\\rtf1 a\\bin-5 b{\\bin99999999999999 }}}}}", "ab"},
        Case{"BinaryWithBraces", "{\\rtf1 a{\\pict\\bin4 {{\\}}b}", "ab"},
        Case{"OverlongWordIsNoWord", "{\\rtf1 a\\parxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx b}", "ab"},
        Case{"DestinationMarkBeforeText", "{\\rtf1 a{\\* b}c}", "ac"},
        Case{"ControlCharacters", QByteArray("{\\rtf1 a\x01") + '\0' + "\x1f" "b\\u0?\\u7?c}", "abc"},
        Case{"FieldWithoutInstruction", "{\\rtf1 {\\field{\\fldrslt a}}b}", "ab"},
        Case{"InstructionWithoutField", "{\\rtf1 {\\*\\fldinst HYPERLINK \"x\"}a}", "a"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtfMalformedTest, EveryTruncationOfADocumentReads)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20;}\\viewkind4\\uc1\\pard\\f0\\fs20 "
        "Gr\\'fc\\'dfe {\\b\\cf1 fett}\\u8364?\\tab x\\line y\\par{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}"
        "\\fi-360\\li360 Liste\\par\\pard{\\field{\\*\\fldinst{HYPERLINK \"https://example.org\"}}{\\fldrslt{\\ul Link}}}"
        "\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard{\\pict\\bin2 {}}\\qc Ende\\par}";
    // Runs from the empty input to the whole document, so a cut falls inside each control word,
    // escape, group and binary part. The loop asserts nothing: returning from each call is the
    // check.
    for (qsizetype length = 0; length <= rtf.size(); ++length) {
        QTextDocument document;
        RtfToDocument(rtf.left(length), document);
    }
    QTextDocument document;
    // The dump leaves out fonts equal to the document's default, so a default that differs from
    // Arial 10 makes the font and size read from the RTF visible.
    document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 7));
    RtfToDocument(rtf, document);
    EXPECT_EQ(DumpDocument(document),
              QString("P: <f=Arial pt=10>\"Grüße \" <b f=Arial pt=10 fg=#ff0000>\"fett\" <f=Arial pt=10>\"€\\tx\\ny\"\n"
                      "P li=24 fi=-24: <f=Arial pt=10>\"•\\tListe\"\n"
                      "P: <u f=Arial pt=10 href=https://example.org>\"Link\"\n"
                      "T 1x2\n"
                      "  0,0 P: <f=Arial pt=10>\"a\"\n"
                      "  0,1 P: <f=Arial pt=10>\"b\"\n"
                      "P center: <f=Arial pt=10>\"Ende\""));
}

TEST(RtfMalformedTest, HundredThousandNestedGroups)
{
    // One stack frame per group could exhaust the call stack at this depth. The final "y" shows
    // that the closing braces were counted correctly, since it still lies inside the outermost
    // group.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 " + times("{", 100000) + "x" + times("}", 100000) + "y}"), "xy");
    // Deep groups that change formats and never end.
    const QString text = RtfToPlainText("{\\rtf1 " + times("{\\b a{\\i\\cf1\\uc2\\f3 b", 100000));
    // Each repetition opens two groups and adds one "a" and one "b", so 100000 repetitions give
    // 200000 characters.
    EXPECT_EQ(text.size(), 200000);
}

TEST(RtfMalformedTest, EightyThousandDigitNumbers)
{
    const QByteArray digits = times("9", 80000);
    EXPECT_EQ(RtfToPlainText("{\\rtf1 \\u" + digits + "?ok\\u-" + digits + "?}"), QString("\uFFFDok\uFFFD"));
    // The \bin length exceeds what is left of the input, so the rest, including " a}", is taken as
    // binary data and no text remains.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 \\fs" + digits + "\\li-" + digits + "\\bin" + digits + " a}"), "");
    EXPECT_EQ(RtfToPlainText("{\\rtf1 \\" + times("x", 80000) + digits + " ok}"), "ok");
}

TEST(RtfMalformedTest, LargeDocumentsReadInFull)
{
    QTextDocument document;
    // The row defines one \cellx but ends two cells; the column count checked below follows the
    // cells. The \par inside the second cell must not start another cell or row.
    RtfToDocument("{\\rtf1 " + times("\\trowd\\cellx1\\pard\\intbl a\\cell b\\par c\\cell\\row\n", 20000) + "\\pard z}",
                  document);
    const QTextTable *table = qobject_cast<QTextTable *>(document.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 20000);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(document.lastBlock().text(), "z");

    RtfToDocument("{\\rtf1 " + times("a\\par ", 100000) + "}", document);
    // The last \par ends the last paragraph without opening another, hence 100000 blocks and not
    // 100001.
    EXPECT_EQ(document.blockCount(), 100000);

    // The bold "b" after each link keeps neighbouring links with the same target apart, so the
    // writer has to produce 20000 separate fields.
    RtfToDocument("{\\rtf1 " + times("{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt a}}{\\b b}", 20000) + "}", document);
    int links = 0;
    // With no \par in the input the whole text is in the first block. Adding up fragment lengths
    // counts linked characters, one per field, however they are split into fragments.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        links += it.fragment().charFormat().isAnchor() ? it.fragment().length() : 0;
    EXPECT_EQ(links, 20000);
    EXPECT_EQ(DocumentToRtf(document).count("HYPERLINK"), 20000);
}

}  // namespace
