// Text files: the encoding chosen by the byte-order mark, the line ends, and lines that come
// back exactly as they were written.

#include "TextFile.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using TextFile::Encoding;

// The mark at the start decides the encoding, and without one the bytes are read as Windows-1252,
// where 0x80 is the euro sign. A line end closes its line, so one at the end of the file adds no
// empty line.
TEST(TextFileTest, DecodesByMarkAndSplitsEveryLineEnd)
{
    struct Case {
        QByteArray bytes;
        Encoding encoding;
        QStringList lines;
    };
    for (const Case &c : {
             // CR LF counts as one break, while a lone LF or a lone CR is a break of its own.
             Case{QByteArray("a\r\nb\nc\rd"), Encoding::Windows1252, {"a", "b", "c", "d"}},
             Case{QByteArray("\x80\r\n"), Encoding::Windows1252, {QStringLiteral("€")}},
             Case{QByteArray("\xEF\xBB\xBF\xE2\x82\xAC"), Encoding::Utf8Bom, {QStringLiteral("€")}},
             Case{QByteArray("\xFF\xFE" "a\0\r\0\n\0", 6), Encoding::Utf16LE, {"a"}},
             Case{QByteArray("\xFE\xFF\0a", 4), Encoding::Utf16BE, {"a"}},
         }) {
        const TextFile::Content content = TextFile::decode(c.bytes);
        EXPECT_EQ(content.encoding, c.encoding) << c.bytes.toHex().toStdString();
        EXPECT_EQ(content.lines, c.lines) << c.bytes.toHex().toStdString();
    }
}

TEST(TextFileTest, AZeroWidthNoBreakSpaceAfterTheMarkStaysInTheText)
{
    // U+FEFF is the same character as the mark itself, so decoding may strip it only once.
    // Windows-1252 is left out below because it has neither a mark nor this character.
    const QStringList lines{QStringLiteral("\uFEFFSERVER=db"), QStringLiteral("\uFEFF")};
    for (Encoding encoding : {Encoding::Utf8Bom, Encoding::Utf16LE, Encoding::Utf16BE}) {
        const TextFile::Content content = TextFile::decode(TextFile::encode(lines, encoding));
        EXPECT_EQ(content.encoding, encoding);
        EXPECT_EQ(content.lines, lines) << int(encoding);
    }
}

}  // namespace
