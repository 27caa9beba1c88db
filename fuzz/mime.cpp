// Received mail (mail receipt): a message decoded, its address headers read as address lists,
// every attachment name reduced to a plain file name that stays inside a folder with work in
// step with its length, and the attachments given distinct free paths in that folder with
// names tried in step with them.

#include "FuzzSupport.h"

#include "AttachmentPaths.h"
#include "MailMime.h"

#include <QSet>

#include <algorithm>

namespace {

void PruefeAnhangName(const QString &Name)
{
    const qsizetype gemessen = MailMime::NameCharsMeasured();
    const QString sicher = MailMime::SafeAttachmentName(Name);
    MailMime::SafeAttachmentName(Name, 1);
    // A name is cut in one pass: the characters measured grow with its length, not its square.
    const qsizetype arbeit = MailMime::NameCharsMeasured() - gemessen;
    FUZZ_CHECK(arbeit <= 6 * Name.size(), QStringLiteral("%1 characters measured").arg(arbeit));
    const bool steuerzeichen = std::any_of(sicher.cbegin(), sicher.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    FUZZ_CHECK(!sicher.contains(u'/') && !sicher.contains(u'\\') && !steuerzeichen, sicher);
    FUZZ_CHECK(sicher.isEmpty() || QString(sicher).remove(u'.').size() > 0, sicher);
}

void PruefePfade(const QList<MailAttachment> &Anhaenge)
{
    const QString ordner = FuzzScratchFolder() + u'/';
    AttachmentPaths pfade(ordner);
    QSet<QString> gegeben;
    for (const MailAttachment &anhang : Anhaenge) {
        const QString pfad = pfade.Next(anhang.fileName);
        if (pfad.isEmpty())
            continue;
        FUZZ_CHECK(pfad.startsWith(ordner) && !pfad.mid(ordner.size()).contains(u'/'), pfad);
        FUZZ_CHECK(!gegeben.contains(pfad), pfad);
        gegeben.insert(pfad);
    }
    // Each attachment tries its plain name, the number it takes and at most one number that an
    // attachment before it took: the names tried grow with the attachments, not their square.
    FUZZ_CHECK(pfade.Tried() <= 3 * Anhaenge.size(), QStringLiteral("%1 names tried").arg(pfade.Tried()));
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
        PruefePfade(mail.attachments);
    }
    const QString text = FuzzUtf8(data, size);
    MailMime::ParseAddressList(text);
    PruefeAnhangName(text);
    return 0;
}
