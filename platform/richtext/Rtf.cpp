/*
 * Joins the RTF reader and writer to QTextDocument and lets input without an RTF start pass as
 * plain text.
 */
#include "Rtf.h"

#include "RtfReader.h"
#include "RtfWriter.h"
#include "Win1252.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace {

QString plainText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() works lazily: the conversion to QString does the decoding, so hasError() has a
    // meaning only afterwards. One bad sequence sends the whole input to Windows-1252.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Win1252::decode(bytes);
    return text;
}

}  // namespace

bool IsRtf(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && QChar::isSpace(static_cast<unsigned char>(bytes[start])))
        ++start;
    // mid() gives fewer bytes near the end, so short or empty input compares unequal.
    return bytes.mid(start, 5) == "{\\rtf";
}

void RtfToDocument(const QByteArray &bytes, QTextDocument &document)
{
    if (!IsRtf(bytes)) {
        document.setPlainText(plainText(bytes));
        return;
    }
    const bool undo = document.isUndoRedoEnabled();
    // Switching undo off clears the history; a freshly read text has nothing to undo.
    document.setUndoRedoEnabled(false);
    RtfReader(bytes, document).read();
    document.setUndoRedoEnabled(undo);
}

QString RtfToPlainText(const QByteArray &bytes)
{
    QTextDocument document;
    RtfToDocument(bytes, document);
    return document.toPlainText();
}

QByteArray DocumentToRtf(const QTextDocument &document)
{
    return RtfWriter(document).write();
}
