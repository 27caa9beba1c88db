// Text files (ini, connection, CSV and list files): the encoding by byte-order mark, the line
// ends. Lines read are written in the encoding the file had (or the one that holds them) and
// read back unchanged.

#include "FuzzSupport.h"

#include "TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const TextFile::Content content = TextFile::decode(FuzzBytes(data, size));
    const TextFile::Encoding encoding = TextFile::writableEncoding(content.lines, content.encoding);
    const TextFile::Content back = TextFile::decode(TextFile::encode(content.lines, encoding));
    FUZZ_CHECK(back.lines == content.lines, content.lines.join(QStringLiteral("|")));
    FUZZ_CHECK(back.encoding == encoding, QString::number(int(encoding)));
    return 0;
}
