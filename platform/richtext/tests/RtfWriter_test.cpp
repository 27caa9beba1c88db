// Writing documents as RTF, and reading them back.

#include "QtPrinters.h"
#include "Rtf.h"
#include "TestApplication.h"
#include "support/DocumentDump.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Builds documents with QTextCursor, writes them with DocumentToRtf and checks either the exact
// RTF or what RtfToDocument makes of it. The round trip cases compare the dumps of the original
// and the copy and then write the copy again. start() has to run on both documents, because the
// dump leaves out the default font and the writer puts it at \f0. Images and lists have tests of
// their own, since they do not come back as they were.
const auto *const rtfWriterApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Starts from an empty format, so the result carries just the properties that the callback sets.
// That matters because DumpDocument tells an unset property from one set to a default value.
QTextCharFormat format(std::function<void(QTextCharFormat &)> set)
{
    QTextCharFormat result;
    set(result);
    return result;
}

// The lengths are document pixels, which the writer multiplies by 15 to get twips. A negative
// first value makes a hanging indent.
QTextBlockFormat paragraph(Qt::Alignment align, double left = 0, double right = 0, double first = 0)
{
    QTextBlockFormat result;
    result.setAlignment(align);
    result.setLeftMargin(left);
    result.setRightMargin(right);
    result.setTextIndent(first);
    return result;
}

// Underline and blue are set explicitly because an anchor format does not bring them along. With
// bold, two runs can share one target but differ in format.
QTextCharFormat link(const QString &href, bool bold = false)
{
    return format([&](QTextCharFormat &f) {
        f.setAnchor(true);
        f.setAnchorHref(href);
        f.setFontUnderline(true);
        f.setForeground(QColor(0, 0, 255));
        if (bold)
            f.setFontWeight(QFont::Bold);
    });
}

// Every test document starts from a known default font, so that \f0 is the same everywhere.
void start(QTextDocument &document)
{
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

// RTF is 7-bit text; as a QString it prints readably in failures.
QString text(const QByteArray &rtf)
{
    return QString::fromLatin1(rtf);
}

// Drops the font and colour tables, so that a test of the text does not depend on them.
QString body(const QByteArray &rtf)
{
    return text(rtf.mid(rtf.indexOf("\\pard")));
}

// The build function gets a cursor at the start of an empty document whose default font is already
// set. It may move or reassign the cursor, which is not used afterwards.
struct Document {
    const char *name;
    std::function<void(QTextCursor &)> build;
};

class RtfRoundTripTest : public ::testing::TestWithParam<Document> {};

TEST_P(RtfRoundTripTest, ReadingWhatWasWrittenKeepsTextAndFormats)
{
    QTextDocument original;
    start(original);
    QTextCursor cursor(&original);
    GetParam().build(cursor);
    const QByteArray rtf = DocumentToRtf(original);

    QTextDocument copy;
    start(copy);
    RtfToDocument(rtf, copy);
    // The dump shows what reading lost or changed. On failure the RTF is printed too, which tells
    // whether the writer or the reader is to blame.
    EXPECT_EQ(DumpDocument(copy), DumpDocument(original)) << rtf.constData();
    // Writing the copy must give the same bytes again, so repeated loading and saving does not let
    // a document drift. This also catches differences that the dump does not show.
    EXPECT_EQ(text(DocumentToRtf(copy)), text(rtf));
    for (char c : rtf)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "RTF is 7-bit text";
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfRoundTripTest,
    ::testing::Values(
        Document{"Empty", [](QTextCursor &) {}},
        Document{"CharacterFormats",
                 [](QTextCursor &c) {
                     c.insertText("normal ");
                     c.insertText("fett", format([](auto &f) { f.setFontWeight(QFont::Bold); }));
                     c.insertText("kursiv", format([](auto &f) { f.setFontItalic(true); }));
                     c.insertText("unter", format([](auto &f) { f.setFontUnderline(true); }));
                     c.insertText("durch", format([](auto &f) { f.setFontStrikeOut(true); }));
                     c.insertText("Times", format([](auto &f) {
                                      f.setFontFamilies({"Times New Roman"});
                                      // RTF stores sizes in half points, so 14.5 becomes the whole
                                      // number 29 and survives the trip.
                                      f.setFontPointSize(14.5);
                                  }));
                     c.insertText("Courier", format([](auto &f) {
                                      f.setFontFamilies({"Courier New"});
                                      f.setFontWeight(QFont::Bold);
                                      f.setFontItalic(true);
                                  }));
                     c.insertText("farbig", format([](auto &f) {
                                      f.setForeground(QColor(200, 10, 30));
                                      f.setBackground(QColor(255, 255, 0));
                                  }));
                     // Uses the text colour of the run before without its background, so a
                     // highlight that did not end with its run would show in the dump.
                     c.insertText("rot", format([](auto &f) { f.setForeground(QColor(200, 10, 30)); }));
                 }},
        Document{"Paragraphs",
                 [](QTextCursor &c) {
                     c.setBlockFormat(paragraph(Qt::AlignHCenter));
                     c.insertText("Mitte");
                     c.insertBlock(paragraph(Qt::AlignRight, 48, 24, -24));
                     c.insertText("Rechts eingerückt");
                     // This paragraph gets no text, so its alignment has to survive on the
                     // paragraph mark alone.
                     c.insertBlock(paragraph(Qt::AlignJustify));
                     c.insertBlock(paragraph(Qt::AlignLeft, 0, 0, 30));
                     c.insertText("nach einer leeren Zeile");
                     // The document ends in an empty paragraph. The reader makes none after the
                     // final \par, so the writer has to give this one a mark of its own.
                     c.insertBlock(paragraph(Qt::AlignLeft));
                 }},
        Document{"Characters",
                 [](QTextCursor &c) {
                     // Mixes leading spaces, characters inside and outside Windows-1252, an emoji
                     // that needs two UTF-16 units, the three characters RTF uses as syntax, and a
                     // line break within the paragraph.
                     c.insertText(QString::fromUtf8("  Grüße „ÄÖÜ“ 5 € Şahin 😀 {a\\b} ¬\ta") + QChar::LineSeparator
                                  + QString::fromUtf8("b\u00A0c\u00ADd\u2011e ?"));
                 }},
        Document{"ObjectReplacementCharacterAsText",
                 [](QTextCursor &c) { c.insertText(QStringLiteral("Bild \uFFFC hier\uFFFC")); }},
        Document{"Links",
                 [](QTextCursor &c) {
                     c.insertText("Siehe ");
                     c.insertText("die ", link("https://example.org/a?b=1&c=x"));
                     // Same target as the run before but bold, so one link spans two formats.
                     c.insertText("Seite", link("https://example.org/a?b=1&c=x", true));
                     // The explicit empty format ends the link; without it insertText would
                     // continue the format before the cursor.
                     c.insertText(" und ", QTextCharFormat());
                     // The backslashes in the target are RTF syntax and have to be escaped inside
                     // the field instruction.
                     c.insertText("Datei", link("file:///C:\\Daten\\Notiz.txt"));
                 }},
        Document{"Table",
                 [](QTextCursor &c) {
                     c.insertText("Vorher");
                     // Cells 0,1 and 1,0 and 1,2 stay empty and must still be written, or the
                     // later cells would move to the left.
                     QTextTable *table = c.insertTable(2, 3);
                     table->cellAt(0, 0).firstCursorPosition().insertText("a", format([](auto &f) { f.setFontWeight(QFont::Bold); }));
                     QTextCursor cell = table->cellAt(0, 2).firstCursorPosition();
                     cell.insertText("b");
                     cell.insertBlock(paragraph(Qt::AlignRight));
                     cell.insertText("b2");
                     table->cellAt(1, 1).firstCursorPosition().insertText("d\te");
                     // insertTable leaves the cursor inside the table. Going to the end of the
                     // last cell and on to the next block reaches the paragraph behind it.
                     c = table->lastCursorPosition();
                     c.movePosition(QTextCursor::NextBlock);
                     c.insertText("Nachher");
                 }},
        Document{"TablesAtTheStartAndInARow",
                 [](QTextCursor &c) {
                     QTextTable *first = c.insertTable(1, 2);
                     first->cellAt(0, 1).firstCursorPosition().insertText("x");
                     c = first->lastCursorPosition();
                     c.movePosition(QTextCursor::NextBlock);
                     // The second table goes into the block right behind the first. Their column
                     // counts differ, and they have to come back as two tables, not as one with
                     // two rows.
                     QTextTable *second = c.insertTable(1, 1);
                     second->cellAt(0, 0).firstCursorPosition().insertText("y");
                 }},
        Document{"Html",
                 [](QTextCursor &c) {
                     // The import also sets vertical paragraph margins, which the dump does not
                     // print, so this case does not compare them between the documents.
                     c.insertHtml("<p align=\"center\">Hallo <b>Welt</b>, <a href=\"https://example.org\">Link</a></p>"
                                  "<p><span style=\"font-family:'Courier New'; font-size:12pt; color:#00aa00\">grün</span></p>");
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtfWriterTest, WritesHeaderTablesAndRuns)
{
    QTextDocument document;
    start(document);
    QTextCursor cursor(&document);
    cursor.insertText("a ");
    cursor.insertText("x", format([](auto &f) {
                          f.setFontWeight(QFont::Bold);
                          f.setForeground(QColor(255, 0, 0));
                          f.setFontFamilies({"Times New Roman"});
                          f.setFontPointSize(11);
                      }));
    // The empty character format keeps the bold red of "x" out of this paragraph. Its indents of
    // 30 and -15 pixels are expected as 450 and -225 twips.
    cursor.insertBlock(paragraph(Qt::AlignHCenter, 30, 0, -15), QTextCharFormat());
    cursor.insertText("Gr\u00FC\u00DFe \u20AC \u015E {\\}");
    EXPECT_EQ(text(DocumentToRtf(document)),
              QString("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                         "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New Roman;}}\n"
                         "{\\colortbl ;\\red255\\green0\\blue0;}\n"
                         "\\fs20\n"
                         "\\pard a {\\f1\\fs22\\b\\cf1 x}\\par\n"
                         "\\pard\\qc\\li450\\fi-225 Gr\\'fc\\'dfe \\'80 \\u350? \\{\\\\\\}\\par\n"
                         "}\n"));
}

TEST(RtfWriterTest, WritesLinksAsHyperlinkFieldsAndTablesAsRtfTables)
{
    QTextDocument document;
    start(document);
    QTextCursor cursor(&document);
    // The quotation marks in the target would end the quoted address in the field instruction, so
    // they are expected as %22.
    cursor.insertText("Link", link("https://example.org/?q=\"a\""));
    QTextTable *table = cursor.insertTable(1, 2);
    table->cellAt(0, 1).firstCursorPosition().insertText("b");
    const QString rtf = body(DocumentToRtf(document));
    EXPECT_TRUE(rtf.startsWith("\\pard {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/?q=%22a%22\"}}"
                               "{\\fldrslt{{\\ul\\cf1 Link}}}}\\par\n"))
        << rtf.toStdString();
    // \cellx gives the right edge of a cell, so two columns sharing 9000 twips end at 4500 and
    // 9000. The empty first cell still has its \cell, and the last paragraph of a cell ends with
    // \cell instead of \par.
    EXPECT_TRUE(rtf.contains("\\cellx4500\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                             "\\clbrdrr\\brdrs\\brdrw10\\cellx9000\n\\pard\\intbl \\cell\n\\pard\\intbl b\\cell\n\\row\n"))
        << rtf.toStdString();
}

// An embedded image has no text in RTF; the text around it stays.
TEST(RtfWriterTest, EmbeddedImagesAreLeftOut)
{
    QTextDocument document;
    start(document);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("vor "));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bild")), image);
    // Qt keeps the image as one U+FFFC character whose format describes the picture. The same
    // character typed as text must survive, as a round trip case checks, so the character alone
    // does not decide.
    cursor.insertImage(QStringLiteral("bild"));
    cursor.insertText(QStringLiteral(" nach"));
    QTextDocument back;
    RtfToDocument(DocumentToRtf(document), back);
    // Both spaces remain, one from each side of the image.
    EXPECT_EQ(back.toPlainText(), QStringLiteral("vor  nach"));
}

TEST(RtfWriterTest, ListsBecomeTheirMarkerText)
{
    QTextDocument document;
    start(document);
    QTextCursor cursor(&document);
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText("Eins");
    cursor.insertBlock();
    cursor.insertText("Zwei");
    // A fresh block format takes the new paragraph out of the bullet list, so the next list is
    // separate and counts from 1.
    cursor.insertBlock(QTextBlockFormat());
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertText("Erstens");

    QTextDocument copy;
    start(copy);
    RtfToDocument(DocumentToRtf(document), copy);
    // The copy has ordinary paragraphs with the marker and a tab as text. The left margin of 40 is
    // one list level at Qt's default indent width, and the first line hangs by 24 to make room for
    // the marker.
    EXPECT_EQ(DumpDocument(copy), QString("P li=40 fi=-24: \"\u2022\\tEins\"\n"
                                          "P li=40 fi=-24: \"\u2022\\tZwei\"\n"
                                          "P li=40 fi=-24: \"1.\\tErstens\""));
}

}  // namespace
