/*
 * Converts between the bytes of a text file and a list of lines without their line ends. The
 * byte-order mark alone decides the encoding: read hands the bytes to decode, which cuts the mark
 * off, and encode puts it back in front. Callers keep the encoding along with the lines, and check
 * with canEncode or writableEncoding before encoding changed text.
 */
#include "TextFile.h"

#include "Win1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFile {

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEMark("\xFF\xFE", 2);
const QByteArray kUtf16BEMark("\xFE\xFF", 2);

Encoding encodingOfBytes(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return Encoding::Utf8Bom;
    if (bytes.startsWith(kUtf16LEMark))
        return Encoding::Utf16LE;
    if (bytes.startsWith(kUtf16BEMark))
        return Encoding::Utf16BE;
    // Without a mark the bytes count as Windows-1252, even if they would be valid UTF-8.
    return Encoding::Windows1252;
}

QByteArray markOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return kUtf8Mark;
    case Encoding::Utf16LE:
        return kUtf16LEMark;
    case Encoding::Utf16BE:
        return kUtf16BEMark;
    case Encoding::Windows1252:
        break;
    }
    // Empty for Windows-1252, so decode cuts nothing off and encode puts nothing in front.
    return QByteArray();
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one line end, a lone CR or LF as one each: "a\r\n\nb" gives "a", "" and
        // "b".
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A line end at the very end opens no further line: "a\r\n" and "a" both give one line, and
    // encode ends both with CR LF.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

}  // namespace

Content decode(const QByteArray &bytes)
{
    Content content;
    content.encoding = encodingOfBytes(bytes);
    const QByteArray body = bytes.mid(markOf(content.encoding).size());
    // The mark is cut off above; a U+FEFF after it belongs to the text.
    const auto decodeAll = [&body](QStringDecoder::Encoding encoding) {
        return QString(QStringDecoder(encoding, QStringDecoder::Flag::ConvertInitialBom).decode(body));
    };
    QString text;
    switch (content.encoding) {
    case Encoding::Windows1252:
        text = Win1252::decode(body);
        break;
    case Encoding::Utf8Bom:
        text = decodeAll(QStringDecoder::Utf8);
        break;
    case Encoding::Utf16LE:
        text = decodeAll(QStringDecoder::Utf16LE);
        break;
    case Encoding::Utf16BE:
        text = decodeAll(QStringDecoder::Utf16BE);
        break;
    }
    content.lines = splitLines(text);
    return content;
}

QByteArray encodeLine(const QString &line, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Windows1252:
        return Win1252::encode(line);
    case Encoding::Utf8Bom:
        return line.toUtf8();
    case Encoding::Utf16LE:
        // Without the WriteBom flag the encoder adds no mark. That matters because each line gets
        // a new encoder; the one mark comes from encode.
        return QStringEncoder(QStringEncoder::Utf16LE).encode(line);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE).encode(line);
    }
    return QByteArray();
}

QByteArray encode(const QStringList &lines, Encoding encoding)
{
    QByteArray bytes = markOf(encoding);
    // The line end needs the file's encoding too: in UTF-16LE it is the four bytes 0D 00 0A 00.
    const QByteArray lineEnd = encodeLine(QStringLiteral("\r\n"), encoding);
    for (const QString &line : lines) {
        bytes += encodeLine(line, encoding);
        bytes += lineEnd;
    }
    return bytes;
}

bool canEncode(const QString &text, Encoding encoding)
{
    return encoding != Encoding::Windows1252 || Win1252::canEncode(text);
}

Encoding writableEncoding(const QStringList &lines, Encoding encoding)
{
    if (encoding != Encoding::Windows1252)
        return encoding;
    if (!Win1252::canEncode(lines.join(QString())))
        return Encoding::Utf8Bom;
    // Text that starts like a mark would be read back in the wrong encoding: "ÿþ" becomes FF FE,
    // the mark of UTF-16LE. Such a file gets UTF-8 with a real mark. Three characters are enough,
    // as the longest mark has three bytes.
    const QByteArray start = lines.isEmpty() ? QByteArray() : Win1252::encode(lines.first().left(3));
    return encodingOfBytes(start) == Encoding::Windows1252 ? encoding : Encoding::Utf8Bom;
}

bool read(const QString &fileName, Content &content)
{
    QFile file(fileName);
    // On failure content is left untouched, so the caller's preset stays in force.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = decode(file.readAll());
    return true;
}

Encoding encodingOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Encoding::Windows1252;
    // Three bytes cover the longest mark, so the rest of the file is not decoded.
    return encodingOfBytes(file.read(3));
}

}  // namespace TextFile
