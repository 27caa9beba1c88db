#include "RtfDocumentBuilder.h"

#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

namespace {

// Twips (1/1440 inch) to the document's pixels at 96 per inch.
constexpr double kTwipsPerPixel = 15.0;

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
    if (text.isEmpty())
        return;
    moveTo(paragraph.inTable);
    if (!(chars == m_runStyle)) {
        flush();
        m_runStyle = chars;
    }
    m_run += text;
    m_blockHasText = true;
}

void RtfDocumentBuilder::endParagraph(const RtfParagraphStyle &paragraph)
{
    moveTo(paragraph.inTable);
    flush();
    applyBlockFormat(paragraph);
    m_blockHasText = false;
    m_blockPending = true;
}

void RtfDocumentBuilder::endCell(const RtfParagraphStyle &paragraph)
{
    // Some writers leave out \intbl; a cell mark alone still means a table.
    moveTo(true);
    flush();
    applyBlockFormat(paragraph);
    m_blockHasText = false;
    m_blockPending = false;
    m_cellPending = true;
}

void RtfDocumentBuilder::endRow()
{
    if (!m_table)
        return;
    flush();
    m_blockPending = false;
    m_cellPending = false;
    m_rowPending = true;
}

void RtfDocumentBuilder::finish(const RtfParagraphStyle &paragraph)
{
    flush();
    if (m_blockHasText)
        applyBlockFormat(paragraph);
    m_cursor.endEditBlock();
}

void RtfDocumentBuilder::moveTo(bool inTable)
{
    if (inTable) {
        if (!m_table) {
            startTable();
        } else if (m_rowPending) {
            flush();
            m_table->appendRows(1);
            ++m_row;
            m_column = 0;
            m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
            m_rowPending = m_cellPending = m_blockPending = false;
        } else if (m_cellPending) {
            flush();
            ++m_column;
            if (m_column >= m_table->columns())
                m_table->appendColumns(1);
            m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
            m_cellPending = m_blockPending = false;
        }
    } else if (m_table) {
        closeTable();
    }
    if (m_blockPending) {
        flush();
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_blockPending = false;
    }
}

void RtfDocumentBuilder::startTable()
{
    flush();
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    // After a finished paragraph the table follows it directly (Qt keeps no empty block between).
    m_table = m_cursor.insertTable(1, 1, format);
    m_row = m_column = 0;
    m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
    m_blockPending = m_cellPending = m_rowPending = false;
}

void RtfDocumentBuilder::closeTable()
{
    flush();
    // Qt always keeps a block after a table; it takes the paragraph that follows.
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_blockPending = m_cellPending = m_rowPending = false;
}

void RtfDocumentBuilder::flush()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runStyle));
    m_run.clear();
}

void RtfDocumentBuilder::applyBlockFormat(const RtfParagraphStyle &paragraph)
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
    if (paragraph.leftIndent != 0)
        format.setLeftMargin(paragraph.leftIndent / kTwipsPerPixel);
    if (paragraph.rightIndent != 0)
        format.setRightMargin(paragraph.rightIndent / kTwipsPerPixel);
    if (paragraph.firstIndent != 0)
        format.setTextIndent(paragraph.firstIndent / kTwipsPerPixel);
    m_cursor.setBlockFormat(format);
}

QTextCharFormat RtfDocumentBuilder::charFormat(const RtfCharStyle &chars) const
{
    QTextCharFormat format;
    const auto font = m_tables.fonts.constFind(chars.font >= 0 ? chars.font : m_tables.defaultFont);
    if (font != m_tables.fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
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
