/*
 * Turns a QTextDocument into lines of text that tests can compare. DumpDocument hands the root
 * frame to dumpFrame, which visits blocks, frames and tables in document order and gets one line
 * per paragraph from dumpBlock. A line has the paragraph's format and then its runs, each with the
 * attributes from runAttributes and the text from visible. Vertical margins, tab stops and list
 * membership are not shown, so equal dumps do not prove equal documents.
 */
#include "DocumentDump.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Lists attributes in a fixed order, so equal formats give equal strings, which dumpBlock relies
// on to join runs. A bold Arial run gives <b f=Arial>, and one without attributes gives an empty
// string.
QString runAttributes(const QTextDocument &document, const QTextCharFormat &format)
{
    QStringList attributes;
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold)
        attributes << QStringLiteral("b");
    if (format.fontItalic())
        attributes << QStringLiteral("i");
    if (format.fontUnderline())
        attributes << QStringLiteral("u");
    if (format.fontStrikeOut())
        attributes << QStringLiteral("s");
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && families.first() != document.defaultFont().family())
        attributes << QStringLiteral("f=") + families.first();
    // A default font sized in pixels reports -1 points, so any point size set on the run is then
    // shown.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() != document.defaultFont().pointSizeF())
        attributes << QStringLiteral("pt=") + QString::number(format.fontPointSize());
    // Checking for the property tells a colour that was set to black from one that was not set.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes << QStringLiteral("fg=") + format.foreground().color().name();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        attributes << QStringLiteral("bg=") + format.background().color().name();
    if (format.isAnchor())
        attributes << QStringLiteral("href=") + format.anchorHref();
    return attributes.isEmpty() ? QString() : QLatin1Char('<') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>');
}

QString visible(QString text)
{
    // Tabs and line breaks become visible escapes, which keeps a paragraph on one line. Quotation
    // marks and backslashes stay as they are.
    return QLatin1Char('"')
           + text.replace(QLatin1Char('\t'), QLatin1String("\\t")).replace(QChar::LineSeparator, QLatin1String("\\n"))
           + QLatin1Char('"');
}

QString dumpBlock(const QTextDocument &document, const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    QString line = QStringLiteral("P");
    // Left alignment adds no word to the line, as it is the usual case.
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        line += QStringLiteral(" center");
    else if (align & Qt::AlignRight)
        line += QStringLiteral(" right");
    else if (align & Qt::AlignJustify)
        line += QStringLiteral(" justify");
    if (format.leftMargin() != 0)
        line += QStringLiteral(" li=") + QString::number(format.leftMargin());
    if (format.rightMargin() != 0)
        line += QStringLiteral(" ri=") + QString::number(format.rightMargin());
    if (format.textIndent() != 0)
        line += QStringLiteral(" fi=") + QString::number(format.textIndent());
    line += QLatin1Char(':');

    QString attributes;
    QString text;
    bool first = true;
    // Appends the run collected so far. Before the first fragment there is none, so it does
    // nothing then, and an empty paragraph ends up as "P:".
    const auto addRun = [&] {
        if (!first)
            line += QLatin1Char(' ') + attributes + visible(text);
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QString fragmentAttributes = runAttributes(document, it.fragment().charFormat());
        // Qt may split text into fragments by properties that are not shown, so neighbours with
        // equal attributes are joined: bold "a", bold "b" and plain "c" give <b>"ab" "c". The test
        // of first is needed because a plain first fragment equals the initially empty attributes.
        if (first || fragmentAttributes != attributes) {
            addRun();
            attributes = fragmentAttributes;
            text.clear();
            first = false;
        }
        text += it.fragment().text();
    }
    // The loop appends a run only when the next one starts, so the last is still pending here.
    addRun();
    return line;
}

void dumpFrame(const QTextDocument &document, const QTextFrame *frame, QStringList &lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        const auto *table = qobject_cast<const QTextTable *>(it.currentFrame());
        if (!table) {
            if (it.currentFrame())
                dumpFrame(document, it.currentFrame(), lines);
            else
                lines << dumpBlock(document, it.currentBlock());
            continue;
        }
        lines << QStringLiteral("T %1x%2").arg(table->rows()).arg(table->columns());
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // Walks the blocks until one starts behind the cell's last position. An empty cell
                // has one block starting exactly there, so it still gets a line. A cell that spans
                // several positions is listed at each of them.
                for (QTextBlock block = cell.firstCursorPosition().block();
                     block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                    lines << QStringLiteral("  %1,%2 ").arg(row).arg(column) + dumpBlock(document, block);
            }
        }
    }
}

}  // namespace

QString DumpDocument(const QTextDocument &document)
{
    QStringList lines;
    dumpFrame(document, document.rootFrame(), lines);
    return lines.join(QLatin1Char('\n'));
}
