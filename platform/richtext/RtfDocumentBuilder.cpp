/*
 * Builds a QTextDocument from the runs, paragraph ends, cells and rows it is told of. Text outside
 * tables gathers in one run until its style changes, while table content gathers in rows and is
 * written as a whole once the table ends. Ends are only noted as pending; moveTo() acts on them
 * when the next content arrives, so the methods that add content or end a paragraph or cell call
 * it first. finish() must come last, as it writes the rest and closes the edit block opened by the
 * constructor.
 */
#include "RtfDocumentBuilder.h"

#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

#include <algorithm>

namespace {

// Twips (1/1440 inch) to the document's pixels at 96 per inch.
constexpr double kTwipsPerPixel = 15.0;

QTextBlockFormat blockFormat(const RtfParagraphStyle &paragraph)
{
    QTextBlockFormat format;
    switch (paragraph.align) {
    case RtfParagraphStyle::Align::Left:
        break;
    case RtfParagraphStyle::Align::Center:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case RtfParagraphStyle::Align::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case RtfParagraphStyle::Align::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    // Zero indents stay unset. Otherwise twips are divided by 15: 720 twips, half an inch, become
    // 48 pixels.
    if (paragraph.leftIndent != 0)
        format.setLeftMargin(paragraph.leftIndent / kTwipsPerPixel);
    if (paragraph.rightIndent != 0)
        format.setRightMargin(paragraph.rightIndent / kTwipsPerPixel);
    if (paragraph.firstIndent != 0)
        format.setTextIndent(paragraph.firstIndent / kTwipsPerPixel);
    // Word processors stop the first tab of a hanging first line at the left indent, which
    // lines up the text after a list marker; Qt knows no such implicit stop.
    if (paragraph.firstIndent < 0 && paragraph.leftIndent > 0)
        format.setTabPositions({QTextOption::Tab(paragraph.leftIndent / kTwipsPerPixel, QTextOption::LeftTab)});
    return format;
}

QTextTableFormat tableFormat()
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    return format;
}

}  // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument &document, const RtfTables &tables) : m_tables(tables)
{
    document.clear();
    m_cursor = QTextCursor(&document);
    // One edit block, so that a document shown in a view is laid out once, not per run.
    m_cursor.beginEditBlock();
}

void RtfDocumentBuilder::text(const QString &text, const RtfCharStyle &chars, const RtfParagraphStyle &paragraph)
{
    // Must come before moveTo(): empty text would otherwise use up a pending mark and start a
    // paragraph or cell with no content.
    if (text.isEmpty())
        return;
    moveTo(paragraph.inTable);
    if (m_inTable) {
        std::vector<Run> &runs = cellParagraph().runs;
        if (!runs.empty() && runs.back().style == chars)
            runs.back().text += text;
        else
            runs.push_back(Run{text, chars});
        return;
    }
    // The gathered run has one style, so it is written under the old style before the new one
    // takes over.
    if (!(chars == m_runStyle)) {
        flush();
        m_runStyle = chars;
    }
    m_run += text;
    m_blockHasText = true;
}

void RtfDocumentBuilder::endParagraph(const RtfParagraphStyle &paragraph)
{
    // This keeps empty paragraphs: of two marks in a row, the second finds the first pending and
    // inserts a block, which it then ends itself.
    moveTo(paragraph.inTable);
    if (m_inTable) {
        cellParagraph().style = paragraph;
    } else {
        flush();
        m_cursor.setBlockFormat(blockFormat(paragraph));
        m_blockHasText = false;
    }
    m_blockPending = true;
}

void RtfDocumentBuilder::endCell(const RtfParagraphStyle &paragraph)
{
    // Some writers leave out \intbl; a cell mark alone still means a table.
    moveTo(true);
    // The cell mark also ends the cell's last paragraph, so no paragraph mark stays pending. Two
    // cell marks in a row give an empty cell, because moveTo() opens a new one for the second.
    cellParagraph().style = paragraph;
    m_blockPending = false;
    m_cellPending = true;
}

void RtfDocumentBuilder::endRow()
{
    if (!m_inTable)
        return;
    m_blockPending = false;
    m_cellPending = false;
    m_rowPending = true;
}

void RtfDocumentBuilder::finish(const RtfParagraphStyle &paragraph)
{
    if (m_inTable) {
        writeTable();
    } else {
        flush();
        // Without text since the last mark, the current block already has its format, and setting
        // it again would overwrite that with the style now in force.
        if (m_blockHasText)
            m_cursor.setBlockFormat(blockFormat(paragraph));
    }
    m_cursor.endEditBlock();
}

// Carries out the pending marks before new content. In a table the largest unit wins: a new row
// brings its own first cell and paragraph, a new cell its first paragraph, so the smaller marks
// are dropped.
void RtfDocumentBuilder::moveTo(bool inTable)
{
    if (inTable) {
        if (!m_inTable) {
            flush();
            // The table follows the current paragraph directly (Qt keeps no empty block between).
            m_inTable = true;
            // Rows, cells and paragraphs start with one element, here and below, because
            // cellParagraph() takes back() at all three levels and needs them non-empty.
            m_rows.assign(1, Row(1, Cell(1)));
            m_blockPending = m_cellPending = m_rowPending = false;
        } else if (m_rowPending) {
            m_rows.emplace_back(1, Cell(1));
            m_rowPending = m_cellPending = m_blockPending = false;
        } else if (m_cellPending) {
            m_rows.back().emplace_back(1);
            m_cellPending = m_blockPending = false;
        } else if (m_blockPending) {
            m_rows.back().back().emplace_back();
            m_blockPending = false;
        }
        return;
    }
    // writeTable() also clears the pending marks, so the text after a table goes into the block Qt
    // keeps there and no extra one is inserted.
    if (m_inTable)
        writeTable();
    if (m_blockPending) {
        flush();
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_blockPending = false;
    }
}

void RtfDocumentBuilder::writeTable()
{
    // The widest row sets the column count: rows of 2 and 3 cells give 3 columns, and the last
    // cell of the shorter row stays empty.
    std::size_t columns = 1;
    for (const Row &row : m_rows)
        columns = std::max(columns, row.size());
    QTextTable *table = m_cursor.insertTable(static_cast<int>(m_rows.size()), static_cast<int>(columns), tableFormat());
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (std::size_t c = 0; c < m_rows[r].size(); ++c) {
            QTextCursor cursor = table->cellAt(static_cast<int>(r), static_cast<int>(c)).firstCursorPosition();
            const Cell &cell = m_rows[r][c];
            for (std::size_t p = 0; p < cell.size(); ++p) {
                // A new cell already has one block, which takes the first paragraph; only further
                // ones need a block of their own.
                if (p > 0)
                    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
                for (const Run &run : cell[p].runs)
                    cursor.insertText(run.text, charFormat(run.style));
                cursor.setBlockFormat(blockFormat(cell[p].style));
            }
        }
    }
    // Qt always keeps a block after a table; it takes the paragraph that follows.
    m_cursor = table->lastCursorPosition();
    // The last position in the table is still inside its last cell; one block further lies the
    // text after the table.
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_inTable = false;
    m_rows.clear();
    m_blockPending = m_cellPending = m_rowPending = false;
}

// Leaves m_blockHasText alone: the text is in the document now, but its paragraph still waits for
// its mark and format.
void RtfDocumentBuilder::flush()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runStyle));
    m_run.clear();
}

QTextCharFormat RtfDocumentBuilder::charFormat(const RtfCharStyle &chars) const
{
    QTextCharFormat format;
    // A negative font number means that none was chosen, so the default font is looked up.
    auto font = m_tables.fonts.constFind(chars.font >= 0 ? chars.font : m_tables.defaultFont);
    // Text of a symbol font has been read as Unicode, so it needs the symbol font no more.
    if (font != m_tables.fonts.constEnd() && font->charset == RtfTables::kSymbolCharset)
        font = m_tables.fonts.constFind(m_tables.defaultFont);
    // If the default font is a symbol font too, no family is set and the document's own font
    // applies.
    if (font != m_tables.fonts.constEnd() && !font->name.isEmpty() && font->charset != RtfTables::kSymbolCharset)
        format.setFontFamilies({font->name});
    // RTF counts sizes in half points: 23 becomes 11.5 points. Zero leaves the size unset.
    if (chars.halfPoints > 0)
        format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    // value() returns an invalid colour for an index outside the table, so a wrong number in the
    // input has no effect. The link lookup below gets an empty string in the same way.
    const auto color = [this](int index) { return m_tables.colors.value(index); };
    if (color(chars.color).isValid())
        format.setForeground(color(chars.color));
    if (color(chars.background).isValid())
        format.setBackground(color(chars.background));
    const QString link = m_tables.links.value(chars.field);
    if (!link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(link);
    }
    return format;
}
