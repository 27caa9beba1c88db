// Values the program stores in its own text forms and reads back from the database or a file:
// scrambled parameter values, the connection file's password, separated field lists. A text
// scrambled and unscrambled comes back whole; stored forms that are damaged are read without
// a crash.

#include "FuzzSupport.h"

#include "jqnIBConfigFile.h"
#include "vz7_str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString text = FuzzUtf8(data, size);
    const QString key = QStringLiteral("XX_KALENDERPASSWORT");

    DecodeHexXorText(text, key);
    FUZZ_CHECK(DecodeHexXorText(EncodeHexXorText(text, key), key) == text, text);
    FuzzExpected([&] { DecodeConfigPassword(text); });
    FuzzExpected([&] { FUZZ_CHECK(DecodeConfigPassword(EncodeConfigPassword(text)) == text, text); });

    for (int n = 0; n <= CountSemicolons(text) + 1 && n < 64; ++n) {
        GetSemicolonField(text, n);
        GetSemicolonFieldIntDef(text, n, -1);
        FuzzExpected([&] { GetSemicolonFieldCurr(text, n); });  // a number beyond the amounts raises
        GetSemicolonFieldDate(text, n);
        LeadingSemicolonFields(text, n);
        TextAfterNthSemicolon(text, n);
    }
    IsInCharList(QStringLiteral("a"), text, u';');
    TextBetweenChar(u'"', text);
    return 0;
}
