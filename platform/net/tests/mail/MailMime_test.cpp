#include "MailMime.h"
#include "support/AllocatedBytes.h"

#include <QFile>
#include <QTemporaryDir>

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

// A name longer than a file system takes (255 bytes on Linux, fewer with a folder on Windows)
// is cut to 120 bytes in UTF-8, its extension kept; a two-byte umlaut is never split; the cut
// leaves no name of dots only.
TEST(MailMimeTest, LongAttachmentNamesAreCutKeepingTheExtension)
{
    const struct {
        QString given;
        QString kept;
    } cases[] = {
        {QString(300, u'a') + QStringLiteral(".pdf"), QString(116, u'a') + QStringLiteral(".pdf")},
        {QString(200, u'ü') + QStringLiteral(".txt"), QString(58, u'ü') + QStringLiteral(".txt")},
        {QString(300, u'b'), QString(120, u'b')},
        {QString(200, u'x') + u'.' + QString(30, u'y'), QString(120, u'x')},
        {QString(116, u'c') + QStringLiteral(".pdf"), QString(116, u'c') + QStringLiteral(".pdf")},
        // Dots before the cut would leave a name of dots only, a hidden file.
        {QString(200, u'.') + QStringLiteral("x."), QStringLiteral("x.")},
        {QString(150, u'.') + QStringLiteral(" . Brief.pdf"), QStringLiteral("Brief.pdf")},
        {QString(200, u'.') + QStringLiteral(" ."), QString()},
    };
    for (const auto &c : cases) {
        const QString name = MailMime::SafeAttachmentName(c.given);
        EXPECT_EQ(name, c.kept) << c.given.size();
        EXPECT_LE(name.toUtf8().size(), 120);
    }
}

// An attachment whose name is taken in the folder gets the number before its extension, and
// the name stays within 120 bytes with the extension kept.
TEST(MailMimeTest, TakenAttachmentNamesGetANumberWithinTheSameLength)
{
    const struct {
        QString given;
        int number;
        QString kept;
    } cases[] = {
        {QStringLiteral("Rechnung.pdf"), 1, QStringLiteral("Rechnung (1).pdf")},
        {QStringLiteral("Rechnung.pdf"), 12, QStringLiteral("Rechnung (12).pdf")},
        {QStringLiteral("../Brief .docx"), 1, QStringLiteral("Brief (1).docx")},
        {QStringLiteral("README"), 2, QStringLiteral("README (2)")},
        {QStringLiteral(".profile"), 1, QStringLiteral(".profile (1)")},
        {QStringLiteral(".."), 1, QString()},
        {QString(300, u'a') + QStringLiteral(".pdf"), 1, QString(112, u'a') + QStringLiteral(" (1).pdf")},
        {QString(116, u'c') + QStringLiteral(".pdf"), 3, QString(112, u'c') + QStringLiteral(" (3).pdf")},
        {QString(200, u'ü') + QStringLiteral(".txt"), 10, QString(55, u'ü') + QStringLiteral(" (10).txt")},
        {QString(200, u'x') + u'.' + QString(30, u'y'), 1, QString(116, u'x') + QStringLiteral(" (1)")},
    };
    for (const auto &c : cases) {
        const QString name = MailMime::SafeAttachmentName(c.given, c.number);
        EXPECT_EQ(name, c.kept) << c.given.left(20).toStdString() << " " << c.number;
        EXPECT_LE(name.toUtf8().size(), 120);
    }
}

// A very long name is cut in one pass: the characters measured in UTF-8 grow with the name's
// length, not with its square, and so does the memory the cut asks for, however it encodes:
// a name ten times as long costs about ten times as much, not a hundred.
TEST(MailMimeTest, VeryLongAttachmentNamesAreCutInOnePass)
{
    constexpr qsizetype laenge = 20000;
    const struct {
        QString given;
        int number;
        QString kept;
    } cases[] = {
        {QString(laenge, u'a'), 0, QString(120, u'a')},
        {QString(laenge, u'a') + QStringLiteral(".pdf"), 1, QString(112, u'a') + QStringLiteral(" (1).pdf")},
        {QString(laenge, u'ü') + QStringLiteral(".txt"), 0, QString(58, u'ü') + QStringLiteral(".txt")},
        {QStringLiteral("x.") + QString(laenge, u'e'), 2, QStringLiteral("x.") + QString(114, u'e') + QStringLiteral(" (2)")},
    };
    for (const auto &c : cases) {
        const qsizetype vorher = MailMime::NameCharsMeasured();
        EXPECT_EQ(MailMime::SafeAttachmentName(c.given, c.number), c.kept) << c.given.left(3).toStdString();
        EXPECT_LE(MailMime::NameCharsMeasured() - vorher, 3 * c.given.size()) << c.given.left(3).toStdString();
        const QString kurz = c.given.right(laenge / 10);
        const qsizetype davor = AllocatedBytes();
        MailMime::SafeAttachmentName(kurz, c.number);
        const qsizetype kurzeArbeit = AllocatedBytes() - davor;
        MailMime::SafeAttachmentName(c.given, c.number);
        const qsizetype langeArbeit = AllocatedBytes() - davor - kurzeArbeit;
        EXPECT_LE(langeArbeit, 20 * kurzeArbeit) << c.given.left(3).toStdString() << ": " << kurzeArbeit
                                                 << " bytes for a tenth of the name";
    }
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

// A sender keeps one buffer for a run of mails: a short message after a long one holds only
// itself, and the attachment of the long one comes back byte for byte.
TEST(MailMimeTest, MessagesBuiltIntoOneBufferEachHoldOnlyThemselves)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Plan März.pdf"));
    QByteArray data;
    for (int i = 0; i < 50000; ++i)
        data.append(char(i * 13 % 256));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    out.close();
    MailContent lang{{QStringLiteral("Büro"), QStringLiteral("b@k.example")},
                     MailMime::ParseAddressList(QStringLiteral("e@f.example")), QStringLiteral("Plan"),
                     QStringLiteral("Anbei der Plan."), {file}};
    MailContent kurz = lang;
    kurz.body = QStringLiteral("Kurz.");
    kurz.attachments.clear();
    QByteArray buffer;
    MailMime::Build(lang, buffer);
    const MailReceived erste = MailMime::Parse(buffer);
    ASSERT_EQ(erste.attachments.size(), 1);
    EXPECT_EQ(erste.attachments[0].data, data);
    const qsizetype gross = buffer.size();
    MailMime::Build(kurz, buffer);
    EXPECT_LT(buffer.size() * 10, gross);
    const MailReceived zweite = MailMime::Parse(buffer);
    EXPECT_TRUE(zweite.attachments.isEmpty());
    EXPECT_EQ(zweite.body.trimmed(), QStringLiteral("Kurz."));
    EXPECT_FALSE(buffer.contains("multipart"));
}

// A subject of plain ASCII that holds what looks like an encoded word reaches the recipient as
// typed, not decoded; a long one is folded without splitting a character.
TEST(MailMimeTest, SubjectsThatLookEncodedArriveAsTyped)
{
    const QString subjects[] = {
        QStringLiteral("=?utf-8?B?YWJj?="),
        QStringLiteral("Hallo =?utf-8?Q?Welt?= und =?iso-8859-1?B?5A==?="),
        QStringLiteral("Lange Betreffzeile mit =?x?B?y?= und Umlauten ") + QString(40, u'ä') + QString(30, u'€'),
    };
    for (const QString &subject : subjects) {
        const MailContent mail{{QStringLiteral("Büro"), QStringLiteral("b@k.example")},
                               MailMime::ParseAddressList(QStringLiteral("e@f.example")), subject,
                               QStringLiteral("Text"), {}};
        const QByteArray built = MailMime::Build(mail);
        EXPECT_EQ(MailMime::Parse(built).subject, subject);
        for (const QByteArray &line : built.split('\n'))
            EXPECT_LE(line.size(), 78) << line.constData();
    }
}

}  // namespace
