#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextTable;

// Writes a QTextDocument as RTF (see DocumentToRtf in Rtf.h). Fonts and colours are
// collected first, since their tables stand before the text.
class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument &document);

    QByteArray write();

private:
    void collectTables();
    void writeHeader();
    void writeFrame(const QTextFrame *frame);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block, bool inTable, const char *end);
    void writeFragments(const QTextBlock &block);
    void writeRun(const QString &text, const QTextCharFormat &format);
    void writeText(const QString &text);

    int fontIndex(const QString &family) const;
    int colorIndex(const QColor &color) const;

    const QTextDocument &m_document;
    QStringList m_fonts;    // \f0 is the document's default font
    long m_defaultHalfPoints = 0;  // the size of the document's default font; 0: in pixels
    QList<QColor> m_colors; // \cf1 is m_colors[0]; entry 0 of the table stays "automatic"
    QByteArray m_out;
};
