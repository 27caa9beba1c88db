/*
 * Writes a text document as RTF. A first pass over all fragments collects fonts and colours,
 * because the header lists them before the text that refers to them by index. The frames are then
 * walked in order: tables become rows of cells, blocks become paragraphs, and fragments become
 * runs grouped into link fields. All parts append to m_out, and text passes through writeText(),
 * which escapes it to plain ASCII.
 */
#include "RtfWriter.h"

#include "Win1252.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cmath>

namespace {

// 1440 twips to the inch at 96 pixels to the inch; a 10 pixel margin becomes 150.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kTableWidth = 9000;  // twips; tables are written with columns of equal width
constexpr int kListHang = 360;     // twips between a list marker and its text

int twips(double pixels)
{
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel));
}

QString familyOf(const QTextCharFormat &format)
{
    // The list of families comes first; the single-family property is the fallback for formats
    // without one. The result can be empty.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        return families.first();
    return format.property(QTextFormat::FontFamily).toString();
}

bool hasBrush(const QTextCharFormat &format, QTextFormat::Property property)
{
    // A brush can be set and still paint nothing, so both conditions are checked.
    return format.hasProperty(property) && format.brushProperty(property).style() != Qt::NoBrush;
}

QString listMarker(const QTextList *list, const QTextBlock &block)
{
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
        return QString(QChar(0x2022));
    case QTextListFormat::ListCircle:
        return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare:
        return QString(QChar(0x25AA));
    // Numbered and lettered lists take the text that Qt computes for the item.
    default:
        return list->itemText(block);
    }
}

}  // namespace

RtfWriter::RtfWriter(const QTextDocument &document) : m_document(document) {}

QByteArray RtfWriter::write()
{
    // Must run first, as both the header and the runs depend on the finished tables. Nothing here
    // empties m_out, so one writer serves one call.
    collectTables();
    writeHeader();
    writeFrame(m_document.rootFrame());
    m_out += "}\n";
    return m_out;
}

void RtfWriter::collectTables()
{
    // The default font takes index 0, which is what \deff0 in the header refers to.
    m_fonts = {m_document.defaultFont().family()};
    // A font sized in pixels reports -1 points and leaves m_defaultHalfPoints as it was. Otherwise
    // 10.5 pt gives 21.
    if (m_document.defaultFont().pointSizeF() > 0)
        m_defaultHalfPoints = std::lround(m_document.defaultFont().pointSizeF() * 2);
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString family = familyOf(format);
            if (!family.isEmpty() && !m_fonts.contains(family))
                m_fonts.append(family);
            // Text and background colours share one table. The test is the same hasBrush() that
            // writeRun() uses, so each colour written there is found.
            for (auto property : {QTextFormat::ForegroundBrush, QTextFormat::BackgroundBrush}) {
                if (hasBrush(format, property)) {
                    const QColor color = format.brushProperty(property).color();
                    if (!m_colors.contains(color))
                        m_colors.append(color);
                }
            }
        }
    }
}

void RtfWriter::writeHeader()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        // A ';' ends a font entry, so one inside the name would cut it short.
        writeText(QString(m_fonts[i]).remove(QLatin1Char(';')));
        m_out += ";}";
    }
    // The lone ';' is entry 0, the automatic colour; colorIndex() therefore counts from 1.
    m_out += "}\n{\\colortbl ;";
    for (const QColor &color : m_colors) {
        m_out += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green())
                 + "\\blue" + QByteArray::number(color.blue()) + ';';
    }
    m_out += "}\n";
    // The default size holds for all text that names no size of its own.
    if (m_defaultHalfPoints > 0)
        m_out += "\\fs" + QByteArray::number(m_defaultHalfPoints) + '\n';
}

void RtfWriter::writeFrame(const QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table);
            else
                writeFrame(child);
        } else {
            writeBlock(it.currentBlock(), false, "\\par");
        }
    }
}

void RtfWriter::writeTable(const QTextTable *table)
{
    const int columns = table->columns();
    for (int row = 0; row < table->rows(); ++row) {
        m_out += "\\trowd\\trgaph108\\trleft0";
        for (int column = 0; column < columns; ++column) {
            // \cellx gives a cell's right edge, not its width: three columns end at 3000, 6000 and
            // 9000. Multiplying before dividing keeps the last edge at exactly 9000 for any number
            // of columns.
            m_out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                     "\\clbrdrr\\brdrs\\brdrw10\\cellx"
                     + QByteArray::number((column + 1) * kTableWidth / columns);
        }
        m_out += '\n';
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A cell spanned by another is written empty so the row keeps its columns; a table
            // inside a cell is written as the cell's paragraphs.
            QList<QTextBlock> blocks;
            // cellAt() returns the same cell for every position it spans, so its contents are
            // written only at its top left corner.
            if (cell.row() == row && cell.column() == column) {
                for (QTextBlock block = cell.firstCursorPosition().block();
                     block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                    blocks.append(block);
            }
            if (blocks.isEmpty())
                m_out += "\\pard\\intbl\\cell\n";
            // \cell also ends the last paragraph of a cell; a \par there would add an empty one.
            for (qsizetype i = 0; i < blocks.size(); ++i)
                writeBlock(blocks[i], true, i + 1 == blocks.size() ? "\\cell" : "\\par");
        }
        m_out += "\\row\n";
    }
}

void RtfWriter::writeBlock(const QTextBlock &block, bool inTable, const char *end)
{
    const QTextBlockFormat format = block.blockFormat();
    // Clears the previous paragraph's settings, so only values that differ from the defaults
    // follow. \intbl has to come after it.
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (align & Qt::AlignRight)
        m_out += "\\qr";
    else if (align & Qt::AlignJustify)
        m_out += "\\qj";

    const QTextList *list = block.textList();
    int left = twips(format.leftMargin() + format.indent() * m_document.indentWidth());
    int first = twips(format.textIndent());
    if (list) {
        // Example: a list indent of 1 at 40 pixels gives 600 twips. With the hang of -360 the
        // marker stands at 240 and the text at 600. A block with its own text indent keeps that
        // instead.
        left += twips(list->format().indent() * m_document.indentWidth());
        if (first == 0)
            first = -kListHang;
    }
    if (left != 0)
        m_out += "\\li" + QByteArray::number(left);
    if (format.rightMargin() != 0)
        m_out += "\\ri" + QByteArray::number(twips(format.rightMargin()));
    if (first != 0)
        m_out += "\\fi" + QByteArray::number(first);
    // Ends the last control word; without it, text starting with a letter or digit would be read
    // as part of that word.
    m_out += ' ';
    if (list) {
        writeText(listMarker(list, block));
        m_out += "\\tab ";
    }
    writeFragments(block);
    m_out += end;
    // The line end also delimits \par or \cell, and readers do not take it as text.
    m_out += '\n';
}

void RtfWriter::writeFragments(const QTextBlock &block)
{
    QString openLink;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString link = format.isAnchor() ? format.anchorHref() : QString();
        // Neighbouring fragments of one link (a bold word in it) stay one field.
        if (link != openLink) {
            // Closes the inner group, the \fldrslt group and the \field group opened below.
            if (!openLink.isEmpty())
                m_out += "}}}";
            if (!link.isEmpty()) {
                m_out += "{\\field{\\*\\fldinst{HYPERLINK \"";
                // Backslashes are escaped twice, once for the field code and once by writeText():
                // a\b is written as a\\\\b. A quote would end the argument, so it becomes %22.
                writeText(QString(link).replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                              .replace(QLatin1Char('"'), QLatin1String("%22")));
                m_out += "\"}}{\\fldrslt{";
            }
            openLink = link;
        }
        // An embedded object (an image) stands in the text as U+FFFC and has no text to
        // write; the same character typed as text is written like any other.
        if (format.objectType() == QTextFormat::NoObject)
            writeRun(fragment.text(), format);
    }
    // A field is closed with its block, so a link that runs over two paragraphs becomes two
    // fields.
    if (!openLink.isEmpty())
        m_out += "}}}";
}

void RtfWriter::writeRun(const QString &text, const QTextCharFormat &format)
{
    QByteArray words;
    // The default font (\\deff0) needs no word of its own.
    const int font = fontIndex(familyOf(format));
    // Leaves out index 0 and also the -1 of a family that is not in the table.
    if (font > 0)
        words += "\\f" + QByteArray::number(font);
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0) {
        const auto halfPoints = std::lround(format.fontPointSize() * 2);
        if (halfPoints != m_defaultHalfPoints)
            words += "\\fs" + QByteArray::number(halfPoints);
    }
    // RTF knows only bold or not, so weights from DemiBold up become \b and lighter ones are lost.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
        words += "\\b";
    if (format.fontItalic())
        words += "\\i";
    if (format.fontUnderline())
        words += "\\ul";
    if (format.fontStrikeOut())
        words += "\\strike";
    if (hasBrush(format, QTextFormat::ForegroundBrush))
        words += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (hasBrush(format, QTextFormat::BackgroundBrush))
        words += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    if (words.isEmpty()) {
        writeText(text);
        return;
    }
    // The braces confine the formatting to this run, so nothing has to be switched off afterwards.
    m_out += '{' + words + ' ';
    writeText(text);
    m_out += '}';
}

void RtfWriter::writeText(const QString &text)
{
    // Relies on one byte per UTF-16 unit, with '?' for characters that Windows-1252 lacks, so that
    // both strings share the index i.
    const QByteArray encoded = Win1252::encode(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const auto byte = static_cast<unsigned char>(encoded[i]);
        if (c == '\\' || c == '{' || c == '}') {
            m_out += '\\';
            m_out += static_cast<char>(c);
        } else if (c == '\t') {
            // The blank is part of the control word and is not read back as text. The symbols
            // below need no such delimiter.
            m_out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            m_out += "\\line ";
        } else if (c == 0x00A0) {
            m_out += "\\~";
        } else if (c == 0x00AD) {
            m_out += "\\-";
        } else if (c == 0x2011) {
            m_out += "\\_";
        } else if (c < 0x20) {
            // Control characters have no text to write.
        } else if (c < 0x80) {
            m_out += static_cast<char>(c);
        } else if (byte != '?') {
            m_out += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            m_out += "\\u" + QByteArray::number(static_cast<short>(c)) + '?';
        }
    }
}

int RtfWriter::fontIndex(const QString &family) const
{
    return family.isEmpty() ? 0 : static_cast<int>(m_fonts.indexOf(family));
}

int RtfWriter::colorIndex(const QColor &color) const
{
    // A colour missing from the table gives -1 + 1 = 0, the automatic entry.
    return static_cast<int>(m_colors.indexOf(color)) + 1;
}
