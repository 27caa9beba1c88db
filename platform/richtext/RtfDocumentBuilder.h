#pragma once

#include "RtfState.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <vector>

class QTextDocument;

// The tables of an RTF document that turn the indexes of RtfCharStyle into formats.
struct RtfTables {
    static constexpr int kSymbolCharset = 2;
    struct Font {
        QString name;
        int charset = 0;  // \fcharsetN
    };
    QHash<int, Font> fonts;
    int defaultFont = -1;   // \deffN
    QList<QColor> colors;   // index 0 is "automatic" (an invalid colour)
    QList<QString> links;   // the target of each hyperlink field, by RtfCharStyle::field
};

// Writes what the reader recognises into a QTextDocument: runs of formatted text, paragraph
// ends, table cells and rows. Paragraph marks are applied lazily, so a final \par makes no
// empty last paragraph. Table rows are collected until a paragraph outside the table (or the
// end) follows and then become one QTextTable: growing a QTextTable row by row costs time in
// proportion to its size for every row.
class RtfDocumentBuilder {
public:
    // Clears the document; the tables are read when text is written and may still grow.
    RtfDocumentBuilder(QTextDocument &document, const RtfTables &tables);

    void text(const QString &text, const RtfCharStyle &chars, const RtfParagraphStyle &paragraph);
    void endParagraph(const RtfParagraphStyle &paragraph);
    void endCell(const RtfParagraphStyle &paragraph);
    void endRow();
    // Writes what is still pending; the builder must not be used afterwards.
    void finish(const RtfParagraphStyle &paragraph);

private:
    struct Run {
        QString text;
        RtfCharStyle style;
    };
    struct Paragraph {
        std::vector<Run> runs;
        RtfParagraphStyle style;
    };
    using Cell = std::vector<Paragraph>;
    using Row = std::vector<Cell>;

    void moveTo(bool inTable);
    void writeTable();
    void flush();
    Paragraph &cellParagraph() { return m_rows.back().back().back(); }
    QTextCharFormat charFormat(const RtfCharStyle &chars) const;

    const RtfTables &m_tables;
    QTextCursor m_cursor;

    QString m_run;  // text outside tables not yet written, all in m_runStyle
    RtfCharStyle m_runStyle;
    bool m_blockHasText = false;  // the current paragraph has text but no paragraph mark yet
    bool m_blockPending = false;  // a paragraph ended; the next content starts a new one

    bool m_inTable = false;
    std::vector<Row> m_rows;      // the table being read
    bool m_cellPending = false;   // a cell ended; the next content goes to the next cell
    bool m_rowPending = false;    // a row ended; the next content starts a new row
};
