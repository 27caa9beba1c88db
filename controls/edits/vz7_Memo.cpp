/*
 * Serves as a fixed-pitch output window to which callers append lines, rules, titles, paragraphs
 * and table rows. Rows and paragraphs are recorded three ways: as text in the document, and as
 * HTML and '|' markup in two lists that the popup menu copies to the clipboard; other lines reach
 * the document only. SetColumns fixes cell widths and the line width, so it has to precede the
 * output it should shape. FOutputOff silences the Add methods, AppendMarker and Clear.
 * FHasFirstLine tells an empty memo from one whose only line is blank.
 */
#include "vz7_Memo.h"

#include "UserInteraction.h"
#include "vz7_htm.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

constexpr int DefaultColumnWidth = 20;

int ColumnWidth(const QString &Widths, int Index)
{
    return GetSemicolonFieldIntDef(Widths, Index, DefaultColumnWidth);
}

}  // namespace

TvzkMemo::TvzkMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetColumns(QStringLiteral("40;20;"), QStringLiteral("L;R;"));
    // Must follow SetColumns, which has just computed 62 from the widths (40 + 1 + 20 + 1). A
    // later SetColumns call replaces the 80.
    FLineWidth = 80;
    BuildPopupMenu();
}

void TvzkMemo::BuildPopupMenu()
{
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    QAction *selectAll = FPopupMenu->addAction(QStringLiteral("Alles Markieren"), this, &TvzkMemo::SelectAllText);
    selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    FPopupMenu->addAction(QStringLiteral("Alles ins Clipboard"), this, &TvzkMemo::CopyAllToClipboard);
    const bool developer = IsDeveloperMachine();
    // The entries are created on every machine; only their visibility depends on the check.
    const QList<QAction *> developerEntries{
        FPopupMenu->addAction(QStringLiteral("Zeilen Sortieren"), this, &TvzkMemo::SortLines),
        FPopupMenu->addAction(QStringLiteral("Alles im HTML-Format ins Clipboard"), this,
                              &TvzkMemo::CopyHtmlToClipboard),
        FPopupMenu->addAction(QStringLiteral("Alles im Pirol-Format ins Clipboard"), this,
                              &TvzkMemo::CopyMarkupToClipboard),
    };
    for (QAction *entry : developerEntries)
        entry->setVisible(developer);
}

void TvzkMemo::contextMenuEvent(QContextMenuEvent *e)
{
    FPopupMenu->exec(e->globalPos());
}

void TvzkMemo::AppendLine(const QString &Text)
{
    // An empty document has no line yet: its first block becomes the first line.
    if (document()->isEmpty() && blockCount() == 1 && !FHasFirstLine) {
        setPlainText(Text);
        // Set for an empty Text as well; otherwise the next line would overwrite a leading blank
        // line instead of following it.
        FHasFirstLine = true;
        return;
    }
    appendPlainText(Text);
}

void TvzkMemo::AddLine(const QString &Text)
{
    if (FOutputOff)
        return;
    AppendLine(Text);
}

void TvzkMemo::AddEmptyLine()
{
    AddLine(QString());
}

void TvzkMemo::AddLineOf(QChar C)
{
    // Rules follow the current line width, so they change length after SetColumns.
    AddLine(FillChars(C, FLineWidth));
}

void TvzkMemo::AddRule()
{
    AddLineOf(u'-');
}

void TvzkMemo::AddDoubleRule()
{
    AddLineOf(u'=');
}

void TvzkMemo::AddTitle(const QString &Text)
{
    AddDoubleRule();
    AddLine(Text);
    AddRule();
}

void TvzkMemo::AddRow(const QString &Cells)
{
    if (FOutputOff)
        return;
    // Cells are counted by their semicolons, so the last one needs its own: "a;b" becomes "a;b;"
    // and counts as two.
    const QString row = AppendCharIfMissing(Cells, u';');
    const int count = CountSemicolons(row);
    QString line;
    QString markup = QStringLiteral("|");
    QString html = QStringLiteral("<tr>");
    for (int i = 0; i < count; ++i) {
        const QString cell = GetSemicolonField(row, i);
        const int width = ColumnWidth(FColumnWidths, i);
        const QString alignment = GetSemicolonField(FColumnAlignments, i);
        // The blank put after each cell is the extra 1 per column in SetColumns. Codes other than
        // R, C and Z mean left-aligned.
        if (alignment == QLatin1String("R")) {
            line += FixRight(cell, width, u' ') + u' ';
            markup += PadLeft(cell, width) + u'|';
        } else if (alignment == QLatin1String("C") || alignment == QLatin1String("Z")) {
            const QString centred = CenterText(cell, width);
            line += centred + u' ';
            markup += centred + u'|';
        } else {
            line += FixLeft(cell, width, u' ') + u' ';
            markup += PadRight(cell, width) + u'|';
        }
        // HTML takes the cell without padding, but with its special characters turned into
        // entities.
        html += QStringLiteral("<td>") + TextToHtmlEntities(cell) + QStringLiteral("</td>");
    }
    AppendLine(line);
    FHtmlCopy.append(html + QStringLiteral("</tr>"));
    FMarkupCopy.append(markup);
}

void TvzkMemo::AddRowTextInt(const QString &Text, int Value)
{
    // Text must not contain ';', or it would split into further cells and push the number out of
    // its column.
    AddRow(Text + u';' + QString::number(Value) + u';');
}

void TvzkMemo::AddRowTextText(const QString &Text1, const QString &Text2)
{
    AddRow(Text1 + u';' + Text2 + u';');
}

void TvzkMemo::AddParagraphs(const QString &Items)
{
    if (FOutputOff)
        return;
    const QString paragraphs = AppendCharIfMissing(Items, u';');
    const int count = CountSemicolons(paragraphs);
    // A line width below one character would leave every piece empty and never end.
    const int width = std::max(FLineWidth, 1);
    for (int i = 0; i < count; ++i) {
        const QString paragraph = GetSemicolonField(paragraphs, i);
        // Both copies take the paragraph whole; only the displayed text is broken into lines.
        FHtmlCopy.append(QStringLiteral("<p>") + TextToHtmlEntities(paragraph) + QStringLiteral("</p>"));
        FMarkupCopy.append(paragraph);
        QString rest = paragraph;
        // An empty paragraph adds nothing to the display, though it is in both copies.
        while (!rest.isEmpty()) {
            QString piece = rest;
            // Cuts again until the piece fits. This relies on CutAfterLastBlank returning a
            // shorter string each time.
            while (piece.size() > width)
                piece = CutAfterLastBlank(piece);
            AppendLine(piece);
            // Skips as many characters as were shown, so a piece has to be an unchanged beginning
            // of rest.
            rest = rest.mid(piece.size());
        }
    }
}

void TvzkMemo::AddMarkerLine()
{
    AddLine(FMarker);
}

void TvzkMemo::AppendMarker()
{
    if (FOutputOff || LineCount() == 0)
        return;
    const QTextBlock last = document()->lastBlock();
    // With a line width of 80, a last line of 79 characters still takes the marker; one of 80
    // makes it start a new line.
    if (last.text().size() < FLineWidth) {
        QTextCursor cursor(last);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(FMarker);
    } else {
        AppendLine(FMarker);
    }
}

void TvzkMemo::Clear()
{
    if (FOutputOff)
        return;
    clear();
    // Makes the next line fill the empty first block again instead of being appended below it.
    FHasFirstLine = false;
    FHtmlCopy.clear();
    FMarkupCopy.clear();
}

void TvzkMemo::SetColumns(const QString &Widths, const QString &Alignments)
{
    FColumnWidths = Widths;
    FColumnAlignments = Alignments;
    // A column needs both a width and an alignment, so the shorter list decides: "40;20;" with
    // "L;" gives one column and a line width of 41.
    FColumnCount = std::min(CountSemicolons(Widths), CountSemicolons(Alignments));
    FLineWidth = 0;
    for (int i = 0; i < FColumnCount; ++i)
        FLineWidth += ColumnWidth(Widths, i) + 1;
}

void TvzkMemo::SetOutputOff(bool Value)
{
    FOutputOff = Value;
}

int TvzkMemo::LineCount() const
{
    return Lines().size();
}

void TvzkMemo::SetFontSize(int Size)
{
    QFont changed = font();
    changed.setPointSize(Size);
    setFont(changed);
}

QStringList TvzkMemo::Lines() const
{
    // An untouched memo returns no lines, while one holding a single blank line returns a list
    // with one empty string.
    if (document()->isEmpty() && !FHasFirstLine)
        return {};
    return toPlainText().split(u'\n');
}

void TvzkMemo::SetLines(const QStringList &Lines)
{
    setPlainText(Lines.join(u'\n'));
    // An empty list and a list with one empty string both join to empty text; only this flag keeps
    // them apart.
    FHasFirstLine = !Lines.isEmpty();
}

void TvzkMemo::SelectAllText()
{
    selectAll();
}

void TvzkMemo::CopyAllToClipboard()
{
    CopyToClipboard(toPlainText());
    UserInteraction::current().beep();
}

void TvzkMemo::SortLines()
{
    QStringList lines = Lines();
    // The stable sort keeps lines that differ only in case in their previous order.
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Rewrites the document alone; the HTML and markup copies stay in the order of output.
    SetLines(lines);
}

void TvzkMemo::CopyHtmlToClipboard()
{
    // Holds just the rows and paragraphs added since the last Clear, so plain lines, rules and
    // titles are not in it.
    CopyLinesToClipboard(FHtmlCopy);
}

void TvzkMemo::CopyMarkupToClipboard()
{
    CopyLinesToClipboard(FMarkupCopy);
}
