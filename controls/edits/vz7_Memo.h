#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

// The text output of the protocol and result windows. Code writes into it line by line: plain
// lines, rules, titles, table rows in fixed-width columns and word-wrapped paragraphs. Table rows
// and paragraphs are recorded twice more, as HTML and as the program's line markup ("Pirol":
// table rows between "|"), so that the whole output can be copied in either form.
//
// Its context menu offers "Alles Markieren" (Strg+A) and "Alles ins Clipboard"; on a developer
// machine also "Zeilen Sortieren" and the two special copies.
//
// A fresh memo: a fixed-width font of 10 points, no word wrap, both scroll bars, the columns
// "40;20;" aligned "L;R;", a line width of 80 (not the 62 of these columns) until SetColumns is
// called again, output on.
class TvzkMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TvzkMemo(QWidget *parent = nullptr);

    // --- Writing: each does nothing while the output is off ---------------------------

    void AddLine(const QString &Text);
    void AddEmptyLine();
    // A line of "-" (AddRule) or "=" (AddDoubleRule) as long as the line width.
    void AddRule();
    void AddDoubleRule();
    // AddDoubleRule, Text, AddRule.
    void AddTitle(const QString &Text);
    // A table row of ";"-terminated cells (a missing final ";" is added) in the columns of
    // SetColumns: each cell exactly its column's width (cut or padded by its alignment: "R"
    // right, "C" or "Z" centred, else left) followed by a blank; a cell beyond the columns is
    // 20 wide, left-aligned. The HTML copy gets "<tr><td>cell</td>...</tr>" (entities
    // escaped), the markup copy "|" + each cell padded (never cut) + "|".
    void AddRow(const QString &Cells);
    // AddRow(Text + ";" + Value + ";").
    void AddRowTextInt(const QString &Text, int Value);
    // AddRow(Text1 + ";" + Text2 + ";").
    void AddRowTextText(const QString &Text1, const QString &Text2);
    // Each ";"-terminated field of Items is a paragraph, word-wrapped at the line width (each
    // line but the last of a paragraph keeps its final blank; a word longer than the line is
    // split); the HTML copy gets "<p>paragraph</p>", the markup copy the paragraph unchanged.
    void AddParagraphs(const QString &Items);
    // The marker "*" as a line.
    void AddMarkerLine();
    // The marker appended to the last line when that is shorter than the line width, else as a
    // new line; nothing on an empty memo.
    void AppendMarker();
    // Empties the text and both copies (only while the output is on).
    void Clear();

    // --- Layout -------------------------------------------------------------------------

    // Column widths and alignments as ";"-terminated lists ("10;5;", "L;R;"). The column
    // count is the smaller field count of the two; the line width is the sum of (width + 1)
    // over those columns, a missing or non-numeric width counting 20.
    void SetColumns(const QString &Widths, const QString &Alignments);
    // While true every writing operation and Clear do nothing.
    void SetOutputOff(bool Value);
    bool OutputOff() const { return FOutputOff; }
    int LineCount() const;
    void SetFontSize(int Size);
    int ColumnCount() const { return FColumnCount; }
    int LineWidth() const { return FLineWidth; }

    // --- Values -------------------------------------------------------------------------

    // The lines of the memo (an empty memo has none). SetLines replaces them, whatever the
    // output switch says (the form settings restore them so).
    QStringList Lines() const;
    void SetLines(const QStringList &Lines);
    // The recorded copies, one entry per row or paragraph.
    const QStringList &HtmlCopy() const { return FHtmlCopy; }
    const QStringList &MarkupCopy() const { return FMarkupCopy; }

    // --- Context menu actions -----------------------------------------------------------

    void SelectAllText();
    // The whole text to the clipboard, with a beep.
    void CopyAllToClipboard();
    // The lines sorted ascending ignoring case.
    void SortLines();
    // The entries of a copy to the clipboard, each followed by a line break.
    void CopyHtmlToClipboard();
    void CopyMarkupToClipboard();

    // The context menu; the developer-only entries are hidden on other machines.
    QMenu *PopupMenu() const { return FPopupMenu; }

protected:
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void AppendLine(const QString &Text);
    void AddLineOf(QChar C);
    void BuildPopupMenu();

    QStringList FHtmlCopy;
    QStringList FMarkupCopy;
    int FColumnCount = 0;
    int FLineWidth = 0;
    QString FColumnWidths;
    QString FColumnAlignments;
    QMenu *FPopupMenu = nullptr;
    QString FMarker = QStringLiteral("*");
    bool FOutputOff = false;
    // An empty document holds no line, or one empty line once a line was written.
    bool FHasFirstLine = false;
};
