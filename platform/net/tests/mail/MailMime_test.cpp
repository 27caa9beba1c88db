#include "MailMime.h"

namespace {

TEST(MailMimeTest, AttachmentNamesFromReceivedMailStayPlainFileNames)
{
    const struct {
        const char *given;
        const char *kept;
    } cases[] = {
        {"Rechnung.pdf", "Rechnung.pdf"},
        {"../../etc/passwd", "passwd"},
        {"/etc/cron.d/boese", "boese"},
        {"..\\..\\Windows\\win.ini", "win.ini"},
        {"C:\\Users\\x\\Brief.docx", "Brief.docx"},
        {"..", ""},
        {".", ""},
        {"ordner/..", ""},
        {"", ""},
        {"a\nb\tc.txt", "abc.txt"},
        {"Übersicht März.pdf", "Übersicht März.pdf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailMime::SafeAttachmentName(QString::fromUtf8(c.given)), QString::fromUtf8(c.kept)) << c.given;
}

TEST(MailMimeTest, AddressListsWithNamesAndPlainAddresses)
{
    const QList<MailAddress> list =
        MailMime::ParseAddressList(QStringLiteral("\"Meier, Anna\" <anna@x.example>, bert@y.example"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("Meier, Anna"));
    EXPECT_EQ(list[0].address, QStringLiteral("anna@x.example"));
    EXPECT_EQ(list[1].address, QStringLiteral("bert@y.example"));
}

}  // namespace
