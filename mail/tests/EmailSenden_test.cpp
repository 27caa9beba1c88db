// The sending service: the send modes of a serial mail, the error protocol without the
// password, and the mail client hand-over's address splitting.

#include "support/MailTest.h"

#include "SerienMail.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class EmailSenden : public MailTest {};

TEST_F(EmailSenden, SerialMailModesSendToTheRecipientTheBlindCopyOrNobody)
{
    SetUpWith(0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Vertrag.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    struct Fall {
        int art;
        int result;
        QStringList an;
    };
    const Fall faelle[] = {
        {0, 0, {"eltern@familie.example", "kopie@kita.example"}},
        {1, 0, {}},
        {2, 0, {"kopie@kita.example"}},
        {7, -1, {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.art);
        TSerienMailRecord r;
        r.Email = QStringLiteral("eltern@familie.example");
        r.Bcc = QStringLiteral("kopie@kita.example");
        r.Betreff = QStringLiteral("Vertrag");
        r.Inhalt = QStringLiteral("Zeile 1\r\nZeile 2");
        r.AbsenderEmail = QStringLiteral("kita@example.org");
        r.AbsenderName = QStringLiteral("Kita");
        r.PDFDatei = pdf;
        r.Versandart = static_cast<unsigned char>(f.art);
        const int vorher = int(smtp->Messages().size());
        EXPECT_EQ(TdmEmailSenden::SendSerienMail(r), f.result);
        EXPECT_EQ(int(smtp->Messages().size()), vorher + (f.an.isEmpty() ? 0 : 1));
        if (!f.an.isEmpty()) {
            EXPECT_EQ(TestSmtpServer::Recipients(smtp->Messages().last()), f.an);
        }
        EXPECT_EQ(r.Fehler.isEmpty(), f.result == 0);
    }
}

TEST_F(EmailSenden, TheErrorProtocolNamesTheServerButNotThePassword)
{
    SetUpWith(0);
    dmPAR().SetString(QStringLiteral("SMTPPASSWORT"), QStringLiteral("Falsch&Geheim"));
    if (tr().isActive())
        tr().commit();
    EXPECT_EQ(TdmEmailSenden::SendEmail(QStringLiteral("eltern@familie.example"), QStringLiteral("Betreff"),
                                        QStringLiteral("kita@example.org"), QStringLiteral("Kita"), {QStringLiteral("x")}, {}),
              3);
    ASSERT_EQ(shownProtocols.size(), 1);
    EXPECT_TRUE(shownProtocols[0].contains(QStringLiteral("localhost")));
    EXPECT_TRUE(shownProtocols[0].contains(QStringLiteral("Die Verbindung wurde vom Host abgelehnt.")));
    EXPECT_FALSE(shownProtocols[0].contains(QStringLiteral("Falsch&Geheim"))) << shownProtocols[0].toStdString();
}

TEST_F(EmailSenden, AMissingAttachmentFailsTheSendAndNamesTheFile)
{
    SetUpWith(0);
    const int vorher = int(smtp->Messages().size());
    EXPECT_NE(TdmEmailSenden::SendEmail(QStringLiteral("eltern@familie.example"), QStringLiteral("Betreff"),
                                        QStringLiteral("kita@example.org"), QStringLiteral("Kita"), {QStringLiteral("x")},
                                        {QStringLiteral("/nirgends/Brief.pdf")}),
              0);
    EXPECT_EQ(int(smtp->Messages().size()), vorher);
    ASSERT_EQ(shownProtocols.size(), 1);
    EXPECT_TRUE(shownProtocols[0].contains(QStringLiteral("/nirgends/Brief.pdf")));
}

}  // namespace
