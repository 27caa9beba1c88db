#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files as the system reads and writes them: Windows-1252 unless a byte-order mark says
// UTF-8 or UTF-16. Reading splits at CR LF, LF or a lone CR; writing ends every line with
// CR LF and keeps the encoding (and mark) that the file had.
namespace TextFile {

enum class Encoding { Windows1252, Utf8Bom, Utf16LE, Utf16BE };

struct Content {
    QStringList lines;
    Encoding encoding = Encoding::Windows1252;
};

// The lines and encoding of the bytes.
Content decode(const QByteArray &bytes);
// Mark (when the encoding has one) + every line followed by CR LF.
QByteArray encode(const QStringList &lines, Encoding encoding);
// The encoding of one line (no mark, no line end).
QByteArray encodeLine(const QString &line, Encoding encoding);
// True when the encoding holds every character of the text.
bool canEncode(const QString &text, Encoding encoding);
// The encoding in which the lines read back exactly as written: the given one, or UTF-8 with
// its mark when Windows-1252 cannot hold them or when their Windows-1252 bytes would begin
// like a byte-order mark ("ï»¿", "þÿ", "ÿþ" at the start of the first line).
Encoding writableEncoding(const QStringList &lines, Encoding encoding);

// Reads the whole file; false when it does not exist or cannot be opened.
bool read(const QString &fileName, Content &content);
// The encoding of an existing file by its mark; Windows-1252 when it has none or is missing.
Encoding encodingOf(const QString &fileName);

}  // namespace TextFile
