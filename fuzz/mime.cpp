// Received mail (mail receipt): a message decoded, its address headers read as address lists,
// and every attachment name reduced to a plain file name that stays inside a folder.

#include "FuzzSupport.h"

#include "MailMime.h"

#include <algorithm>

namespace {

void PruefeAnhangName(const QString &Name)
{
    const QString sicher = MailMime::SafeAttachmentName(Name);
    const bool steuerzeichen = std::any_of(sicher.cbegin(), sicher.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    FUZZ_CHECK(!sicher.contains(u'/') && !sicher.contains(u'\\') && !steuerzeichen, sicher);
    FUZZ_CHECK(sicher.isEmpty() || QString(sicher).remove(u'.').size() > 0, sicher);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    MailReceived mail;
    if (FuzzExpected([&] { mail = MailMime::Parse(FuzzBytes(data, size)); })) {
        MailMime::ParseAddressList(mail.from);
        MailMime::ParseAddressList(mail.to);
        for (const MailAttachment &anhang : std::as_const(mail.attachments))
            PruefeAnhangName(anhang.fileName);
    }
    const QString text = FuzzUtf8(data, size);
    MailMime::ParseAddressList(text);
    PruefeAnhangName(text);
    return 0;
}
