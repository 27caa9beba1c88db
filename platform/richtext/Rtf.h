#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// RTF, the format in which the program stores formatted remarks (Windows-1252 text), read into
// and written from a QTextDocument.
//
// Read: character formats (font, size, bold, italic, underline, strike, text and background
// colour), paragraphs with alignment and indents, line breaks, tabs, tables (as QTextTable),
// lists as their marker text, hyperlink fields (HYPERLINK "..." becomes an anchor), Windows-1252
// text with \'xx, \uN with its \ucN fallback, symbol-font bullets. Text without a font of its
// own takes the default font (\deff); text without a size has none, so it shows in the
// document's default size. Pictures, headers, style sheets and other destinations, unknown \*
// groups and \bin data are skipped. Malformed input (truncated, unbalanced braces, huge
// numbers, deep nesting, long words) still yields a document, in time linear in its size.

// True when the bytes begin (after blanks) with "{\rtf".
bool IsRtf(const QByteArray &bytes);

// Replaces the document's content by the RTF. Bytes that are not RTF are shown as plain text:
// UTF-8 when they are valid UTF-8, otherwise Windows-1252. The undo history is cleared.
void RtfToDocument(const QByteArray &bytes, QTextDocument &document);

// The text of the RTF (or of plain text) without formats; paragraphs and table cells are
// separated by "\n".
QString RtfToPlainText(const QByteArray &bytes);

// The document as RTF: Windows-1252 with \'xx, \uN? for other characters, a font table (\f0
// is the document's default font, whose size is written for all text) and a colour table.
// Tables are written as RTF tables, lists as their marker text and a tab, anchors as HYPERLINK
// fields (a double quote in the target becomes %22).
QByteArray DocumentToRtf(const QTextDocument &document);
