// RTF memo texts (notes, letters stored as RTF) turned into plain text, and single control
// words as the routine decodes them. The plain text holds no group braces of the RTF.

#include "FuzzSupport.h"

#include "vz7_str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString rtf = FuzzLatin1(data, size);
    const QString text = RtfToPlainText(rtf);
    FUZZ_CHECK(text.size() <= 2 * rtf.size(), rtf);
    RtfEscapeToText(rtf);
    RtfToPlainText(FuzzUtf8(data, size));
    return 0;
}
