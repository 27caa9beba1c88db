// Reading RTF as the program's own editors and common word processors write it.

#include "support/DocumentDump.h"
#include "QtPrinters.h"
#include "Rtf.h"
#include "TestApplication.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

const auto *const rtfReaderApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The start of what the program's rich edit writes: Arial as default font, red and blue.
const QByteArray kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                         "{\\f1\\fswiss\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}\n"
                         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n"
                         "{\\*\\generator Riched20 10.0.19041;}\\viewkind4\\uc1\\pard ";

struct Case {
    const char *name;
    QByteArray rtf;  // after kHead, without the closing brace
    QString dump;
};

// Loads the input into a fresh document and returns its dump. Nothing is added to the input, so
// callers supply the RTF header and closing brace themselves, or leave them out to test plain
// text.
QString read(const QByteArray &rtf)
{
    QTextDocument document;
    // A default font that no test uses, so that the dump shows every font and size.
    document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 7));
    RtfToDocument(rtf, document);
    return DumpDocument(document);
}

class RtfReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(RtfReaderTest, Reads)
{
    // The space at the end of kHead ends its \pard and is not text, so a case may begin directly
    // with text or with a control word.
    EXPECT_EQ(read(kHead + GetParam().rtf + "}"), GetParam().dump);
}

const QString arial = QStringLiteral("f=Arial");

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfReaderTest,
    ::testing::Values(
        Case{"Paragraphs", "Erste Zeile\\par\n\\par Dritte\\par\n", "P: <f=Arial>\"Erste Zeile\"\nP:\nP: <f=Arial>\"Dritte\""},
        Case{"CharacterFormats",
             "\\f1\\fs20 a {\\b fett} \\i kursiv\\i0  {\\ul unter}\\ulnone{\\strike durch}{\\f0\\fs28 gro\\'df}",
             "P: <f=Times New Roman pt=10>\"a \" <b f=Times New Roman pt=10>\"fett\" <f=Times New Roman pt=10>\" \""
             " <i f=Times New Roman pt=10>\"kursiv\" <f=Times New Roman pt=10>\" \" <u f=Times New Roman pt=10>\"unter\""
             " <s f=Times New Roman pt=10>\"durch\" <f=Arial pt=14>\"gro\u00DF\""},
        Case{"TogglesAndPlain", "\\b\\ul a\\b0 b\\ul0 c\\b\\i\\strike\\cf1 d\\plain e",
             "P: <b u f=Arial>\"a\" <u f=Arial>\"b\" <f=Arial>\"c\" <b i s f=Arial fg=#ff0000>\"d\" <f=Arial>\"e\""},
        Case{"Colours", "\\cf1 rot\\cf2\\highlight1 blau\\cf0\\highlight0  auto{\\chcbpat2 x}",
             "P: <f=Arial fg=#ff0000>\"rot\" <f=Arial fg=#0000ff bg=#ff0000>\"blau\" <f=Arial>\" auto\""
             " <f=Arial bg=#0000ff>\"x\""},
        Case{"ParagraphFormats",
             "\\qc Mitte\\par\\pard\\qr\\li720\\ri360\\fi-360 Rechts\\par\\pard\\qj Block\\par\\pard links\\par",
             "P center: <f=Arial>\"Mitte\"\nP right li=48 ri=24 fi=-24: <f=Arial>\"Rechts\"\nP justify: <f=Arial>\"Block\"\n"
             "P: <f=Arial>\"links\""},
        Case{"LineBreakTabAndSymbols",
             "a\\line b\\tab c\\~d\\-e\\_f\\{\\}\\\\\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
             "P: <f=Arial>\"a\\nb\\tc\u00A0d\u00ADe\u2011f{}\\\u2014\u2013\u2022\u2018\u2019\u201C\u201D\""},
        Case{"CodePageEscapes", "\\'c4\\'d6\\'dc\\'e4\\'f6\\'fc\\'df \\'80 \\'84\\'93\\'99",
             "P: <f=Arial>\"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF \u20AC \u201E\u201C\u2122\""},
        Case{"UnicodeEscapes",
             "\\u8364?|\\u350\\'3fahin|\\u-10179?\\u-8704?|{\\uc2\\u8364\\'80\\'80}x|{\\uc0\\u8364 y}|\\u8364?\\par z",
             "P: <f=Arial>\"\u20AC|\u015Eahin|\U0001F600|\u20ACx|\u20ACy|\u20AC\"\nP: <f=Arial>\"z\""},
        Case{"Hyperlinks",
             "Siehe {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a?b=1\"}}{\\fldrslt{\\ul\\cf2 Beispiel}}} und "
             "{\\field{\\*\\fldinst HYPERLINK \"datei.htm\" \\\\l \"marke\" \\\\o \"Tipp\"}{\\fldrslt Marke}}"
             "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}.",
             "P: <f=Arial>\"Siehe \" <u f=Arial fg=#0000ff href=https://example.org/a?b=1>\"Beispiel\""
             " <f=Arial>\" und \" <f=Arial href=datei.htm#marke>\"Marke\" <f=Arial>\"3.\""},
        Case{"Table",
             "Vorher\\par\n\\trowd\\trgaph108\\cellx2000\\cellx4000\n\\pard\\intbl\\qc a\\cell b\\par b2\\cell\\row\n"
             "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl\\cell d\\cell e\\cell\\row\n\\pard Danach\\par",
             "P: <f=Arial>\"Vorher\"\nT 2x3\n  0,0 P center: <f=Arial>\"a\"\n  0,1 P center: <f=Arial>\"b\"\n"
             "  0,1 P center: <f=Arial>\"b2\"\n  0,2 P:\n  1,0 P:\n  1,1 P: <f=Arial>\"d\"\n  1,2 P: <f=Arial>\"e\"\n"
             "P: <f=Arial>\"Danach\""},
        Case{"WordTableRowDefinitionAtRowEnd",
             "\\pard\\intbl a\\cell b\\cell\\pard\\intbl{\\trowd\\cellx2000\\cellx4000\\row}\\pard\\par",
             "P:\nT 1x2\n  0,0 P: <f=Arial>\"a\"\n  0,1 P: <f=Arial>\"b\"\nP:"},
        Case{"BulletListOfTheRichEdit",
             "{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 Eins\\par"
             "{\\pntext\\f2\\'B7\\tab}Zwei\\par",
             "P li=48 fi=-48: <f=Arial>\"\u2022\\tEins\"\nP li=48 fi=-48: <f=Arial>\"\u2022\\tZwei\""},
        Case{"SkippedDestinations",
             "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Titel}{\\author A}}{\\header Kopf}{\\footer Fu\\'df}"
             "{\\*\\unbekannt {x}y}{\\pict\\wmetafile8 0a0b{\\*\\blipuid 1}}{\\pict\\bin5 {}\\}x}"
             "{\\*\\bkmkstart m}Text{\\*\\bkmkend m}{\\foo unbekanntes Wort}\\bar12 !",
             "P: <f=Arial>\"Textunbekanntes Wort!\""}),
    [](const auto &info) { return std::string(info.param.name); });

// What Word puts on the clipboard, shortened: theme and list tables, revision marks, a
// hyperlink with its binary data, a list item with its marker text in a symbol font.
TEST(RtfReaderTest, WordClipboard)
{
    // The sample brings its own header, so it goes to read() without kHead. The raw string keeps
    // the backslashes as they are, and its line breaks add no text to the document.
    const QByteArray rtf = R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31506\deflang1031
{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}
{\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}
{\fhiminor\f31506\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}}
{\colortbl;\red0\green0\blue0;\red5\green99\blue193;}{\*\defchp \fs22\loch\af31506 }
{\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1 \f31506\fs22 \snext0 \sqformat \spriority0 Normal;}}
{\*\listtable{\list\listtemplateid-1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f3\fi-360\li720}\listid1}}
{\*\rsidtbl \rsid123}{\mmathPr\mmathFont34}{\info{\title x}{\author Anna}{\creatim\yr2024\mo3\dy5}}
\paperw11906\paperh16838\margl1417\viewkind1\ltrpar \sectd \ltrsect{\*\pnseclvl1\pnucrm\pnstart1 {\pntxta .}}
\pard\plain \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\rin0\lin0\itap0 \rtlch\fcs1 \af31507 \ltrch\fcs0 \f31506\fs22\lang1031
{\rtlch\fcs1 \af31507 \ltrch\fcs0 \b\insrsid123 Gr\'fc\'dfe}{\ltrch\fcs0 \insrsid123  aus \u8222\'84K\'f6ln\u8220\'93 }
{\*\bkmkstart _GoBack}{\*\bkmkend _GoBack}{\field{\*\fldinst {\ltrch\fcs0 \insrsid123  HYPERLINK "https://example.org/" }
{\insrsid123 {\*\datafield 00d0c9ea79f9bace118c8200aa004ba90b02}}}{\fldrslt {\ltrch\fcs0 \cs15\ul\cf2\insrsid123 Beispiel}}}
\sectd \ltrsect\linex0{\insrsid123 \par }{\listtext\pard\plain\ltrpar \f3\fs22\insrsid123 \loch\af3\hich\f3 \'b7\tab}
\pard\plain \ltrpar\ql \fi-360\li720\ri0\sa160\ls1\rin0\lin720\itap0 \f31506\fs22 {\insrsid123 Punkt}{\insrsid123 \par }
\pard \ltrpar\ql \li0\ri0{\*\themedata 504b0304}{\*\colorschememapping 3c3f786d6c}{\*\latentstyles\lsdstimax376{\lsdlockedexcept Normal;}}
{\*\datastore 0105000002000000}})";
    EXPECT_EQ(read(rtf), QString("P: <b f=Calibri pt=11>\"Grüße\" <f=Calibri pt=11>\" aus „Köln“ \""
                                 " <u f=Calibri pt=11 fg=#0563c1 href=https://example.org/>\"Beispiel\"\n"
                                 "P li=48 fi=-24: <f=Times New Roman pt=11>\"•\\t\" <f=Calibri pt=11>\"Punkt\""));
}

TEST(RtfReaderTest, FinalParagraphMarkMakesNoEmptyParagraph)
{
    // \par ends a paragraph; the next one comes into being only when something follows. No font
    // table is given, so the dump shows no font.
    EXPECT_EQ(read("{\\rtf1 a\\par}"), QString("P: \"a\""));
    // Here the second \par ends an empty paragraph, which is real content and has to stay.
    EXPECT_EQ(read("{\\rtf1 a\\par\\par}"), QString("P: \"a\"\nP:"));
    EXPECT_EQ(read("{\\rtf1 }"), QString("P:"));
    // A paragraph without its mark keeps its format.
    EXPECT_EQ(read("{\\rtf1 a\\par\\qc b}"), QString("P: \"a\"\nP center: \"b\""));
}

TEST(RtfReaderTest, HangingFirstLineStopsItsTabAtTheLeftIndent)
{
    QTextDocument document;
    RtfToDocument("{\\rtf1\\fi-360\\li720 \\bullet\\tab Punkt\\par\\pard\\li720 eingerückt\\par}", document);
    const QList<QTextOption::Tab> tabs = document.firstBlock().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 1);
    // The left indent of 720 twips is 48 pixels, and the tab stop sits exactly there. The text
    // after the bullet's tab thus lines up with the following lines of the paragraph, which also
    // start at 48.
    EXPECT_EQ(tabs[0].position, 48);
    // Without a negative first line indent there is nothing to align, so the second paragraph gets
    // no tab stop although its left indent is the same.
    EXPECT_TRUE(document.lastBlock().blockFormat().tabPositions().isEmpty());
}

TEST(RtfReaderTest, FontTableWithoutGroupsAndSemicolons)
{
    // Both entries stand directly in the table's group. The semicolon ends Helvetica, while
    // Courier has none and is ended by the closing brace.
    EXPECT_EQ(read("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Courier}\\f1 a\\f0 b}"),
              QString("P: <f=Courier>\"a\" <f=Helvetica>\"b\""));
}

TEST(RtfReaderTest, TextThatIsNotRtfIsPlainText)
{
    // The signature counts only at the start of the input, where blanks and line breaks may
    // precede it.
    EXPECT_FALSE(IsRtf("Notiz {\\rtf1}"));
    EXPECT_TRUE(IsRtf(" \r\n{\\rtf1 x}"));
    EXPECT_EQ(RtfToPlainText(" \r\n{\\rtf1 x}"), "x");
    // The bytes FC, DF and 80 are not valid UTF-8 here, so the text is taken as Windows-1252,
    // where 80 is the euro sign. The literal is split before "e" because a hex escape would
    // otherwise take that letter as a further digit.
    EXPECT_EQ(read("Zeile 1\nGr\xFC\xDF" "e \x80"), QString("P: \"Zeile 1\"\nP: \"Gr\u00FC\u00DFe \u20AC\""));
    // Valid UTF-8 is read as such, and the control word inside stays literal text because the
    // input does not start as RTF.
    EXPECT_EQ(read(QString("Grüße {\\b}").toUtf8()), QString("P: \"Grüße {\\b}\""));
    // In plain text \par becomes a line feed, but only between paragraphs.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 {\\b Fett}\\par \\'e4}"), QString("Fett\n\u00E4"));
}

TEST(RtfReaderTest, ReadingReplacesTheContentAndLeavesNothingToUndo)
{
    QTextDocument document;
    document.setPlainText("alt");
    RtfToDocument("{\\rtf1 neu}", document);
    EXPECT_EQ(document.toPlainText(), "neu");
    // Loading must not be a step the user can undo, which would bring "alt" back, yet undo has to
    // stay switched on for later edits.
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

}  // namespace
