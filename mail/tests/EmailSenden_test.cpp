// The sending service: the send modes of a serial mail, the error protocol without the
// password, and the mail client hand-over's address splitting.

#include "support/MailTest.h"

#include "LogHome.h"
#include "SerienMail.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sends mails through the sending service to the fixture's test SMTP server and checks three
// things together: the result code, how many messages arrived and which text the user gets. Each
// test calls SetUpWith first, because the parameters, the database and the server come from there.
// Message counts are compared with a count taken before the send, and shownProtocols holds the
// error texts shown for a failed send. The last test goes one level higher: it looks up an earlier
// mailing and then runs the checks that come before a serial mail.
const auto *const emailSendenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class EmailSenden : public MailTest {};

TEST_F(EmailSenden, SerialMailModesSendToTheRecipientTheBlindCopyOrNobody)
{
    SetUpWith(0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Vertrag.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    // Closing writes the buffered bytes to disk, so the send finds the full content when it opens
    // the attachment by its path.
    file.close();
    struct Fall {
        int art;
        int result;
        QStringList an;
    };
    // Mode 0 reaches recipient and blind copy, mode 1 only counts, mode 2 reaches the blind copy
    // alone. Mode 7 stands for an unknown value and must fail with -1 instead of falling back to a
    // real send.
    const Fall faelle[] = {
        {0, 0, {"eltern@familie.example", "kopie@kita.example"}},
        {1, TdmEmailSenden::NurGezaehlt, {}},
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
        // Two recipients still make one message: mode 0 adds 1 to the count, not 2. An empty list
        // means that nothing may reach the server.
        EXPECT_EQ(int(smtp->Messages().size()), vorher + (f.an.isEmpty() ? 0 : 1));
        if (!f.an.isEmpty()) {
            EXPECT_EQ(TestSmtpServer::Recipients(smtp->Messages().last()), f.an);
        }
        // Counting is no error at this level, so the text stays empty for mode 1 as for a success;
        // only mode 7 must fill it.
        EXPECT_EQ(r.Fehler.isEmpty(), f.result == 0 || f.result == TdmEmailSenden::NurGezaehlt);
    }
}

TEST_F(EmailSenden, TheErrorProtocolNamesTheServerButNotThePassword)
{
    SetUpWith(0);
    // A distinctive value, so that the search at the end would find it anywhere in the protocol.
    dmPAR().SetString(QStringLiteral("SMTPPASSWORT"), QStringLiteral("Falsch&Geheim"));
    // Ends the transaction if the parameter write left it open, so the new password is committed
    // before the send.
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

// libcurl's words are English ("Couldn't connect to server"): the user reads the German
// reason, the log keeps libcurl's words with its code.
TEST_F(EmailSenden, TheErrorProtocolGivesTheReasonInGermanAndTheLogLibcurlsWords)
{
    SetUpWith(0);
    LogHome home;
    // Replaces only the port and then calls the real SendSMTP. Nothing listens on the free port,
    // so libcurl's own connection error runs through the whole error path.
    TdmEmailSenden::Sender = [](TjqnSMTPRecord &Record) {
        Record.Port = TestCertificates::FreePort();
        return SendSMTP(Record);
    };
    EXPECT_EQ(TdmEmailSenden::SendEmail(QStringLiteral("eltern@familie.example"), QStringLiteral("Betreff"),
                                        QStringLiteral("kita@example.org"), QStringLiteral("Kita"), {QStringLiteral("x")}, {}),
              4);
    ASSERT_EQ(shownProtocols.size(), 1);
    EXPECT_TRUE(shownProtocols[0].contains(QStringLiteral("Der Server localhost ist nicht erreichbar.")))
        << shownProtocols[0].toStdString();
    // Ignoring case catches both "Couldn't connect" and "Connection", should libcurl's text slip
    // into the message.
    EXPECT_FALSE(shownProtocols[0].contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << shownProtocols[0].toStdString();
    const QStringList log = home.logLines(TdmEmailSenden::EmailLog);
    ASSERT_FALSE(log.isEmpty());
    // 7 is libcurl's code for a failed connection (CURLE_COULDNT_CONNECT); the words after it are
    // left open.
    EXPECT_TRUE(log.last().contains(QStringLiteral("localhost: libcurl 7: "))) << log.last().toStdString();
}

TEST_F(EmailSenden, AMissingAttachmentFailsTheSendAndNamesTheFile)
{
    SetUpWith(0);
    const int vorher = int(smtp->Messages().size());
    // Any code but 0 will do here. What counts is that no mail leaves without its attachment and
    // that the protocol names the path.
    EXPECT_NE(TdmEmailSenden::SendEmail(QStringLiteral("eltern@familie.example"), QStringLiteral("Betreff"),
                                        QStringLiteral("kita@example.org"), QStringLiteral("Kita"), {QStringLiteral("x")},
                                        {QStringLiteral("/nirgends/Brief.pdf")}),
              0);
    EXPECT_EQ(int(smtp->Messages().size()), vorher);
    ASSERT_EQ(shownProtocols.size(), 1);
    EXPECT_TRUE(shownProtocols[0].contains(QStringLiteral("/nirgends/Brief.pdf")));
}

TEST_F(EmailSenden, AnEqualSerialMailIsFoundByItsStoredSubjectAndRefused)
{
    SetUpWith(1);
    // 26 characters of text with an umlaut, an apostrophe and quotes, then 300 times x: 326 in
    // all, more than the 255 stored below. The lookup must therefore match a long subject with its
    // shortened form.
    const QString betreff = QStringLiteral("Vertrag für O'Brien \"Pat\" ") + QString(300, QLatin1Char('x'));
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_MAIL (ID, ADRGRP_ID, BETRIFFT, ART, GESENDET_AM) VALUES "
                                    "(600, 0, 'Verträge', 3, '2026-11-05 10:00:00')"));
    {
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        query.setSql(QStringLiteral("INSERT INTO QJ_MAILX (MAIL_ID, ADR_ID, EMAIL, BETRIFFT) VALUES (600, 1001, 'a@b.de', :B)"));
        // Stores the first 255 characters, the 26 of text and 229 x. As a bound parameter the
        // apostrophe needs no escaping.
        query.param(QStringLiteral("B")).setText(betreff.left(255));
        query.execute();
        own.commit();
    }
    TSerienMailRecord r;
    r.AdrID = 1001;
    r.Art = 3;
    r.Betreff = betreff;
    // Opened after both commits, so the rows are visible to it whatever its isolation level.
    FbTransaction lesen(Datenbank().dbMandant.Connection());
    r.GesendetAm = GetLastSentDate(lesen, r);
    // The row was sent at 10:00; datePart drops the time so that only the day is compared.
    EXPECT_EQ(r.GesendetAm.datePart(), TDateTime::fromDate(QDate(2026, 11, 5)));
    // Same address and subject but another kind: no earlier mail is found, and the date is 0.
    r.Art = 2;
    EXPECT_EQ(GetLastSentDate(lesen, r).value(), 0);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Vertrag.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    r.Email = QStringLiteral("Eltern.Meier@Familie.example");
    r.EmpfaengerName = QStringLiteral("Meier");
    r.AbsenderEmail = QStringLiteral("Kita@Example.org");
    r.AbsenderName = QStringLiteral("Kita");
    r.Inhalt = QStringLiteral("Guten Tag");
    r.PDFDatei = pdf;
    // The refusal rests on GesendetAm, still set from the first lookup. A new lookup would find
    // nothing, since Art is now 2.
    EXPECT_FALSE(SendSerienMailChecked(r));
    EXPECT_TRUE(r.Fehler.startsWith(QStringLiteral("Diese E-Mail wurde bereits am 05.11.2026 an Meier "
                                                   "Eltern.Meier@Familie.example gesendet. ")))
        << r.Fehler.toStdString();
    // Without a date the record passes the duplicate check, so the next refusal can only come from
    // the PDF path, which was never created.
    r.GesendetAm = TDateTime();
    r.PDFDatei = dir.filePath(QStringLiteral("fehlt.pdf"));
    EXPECT_FALSE(SendSerienMailChecked(r));
    EXPECT_EQ(r.Fehler, QStringLiteral("PDF-Datei nicht zugewiesen. ") + r.PDFDatei);
    r.PDFDatei = pdf;
    r.Fehler.clear();
    const int vorher = int(smtp->Messages().size());
    EXPECT_TRUE(SendSerienMailChecked(r)) << r.Fehler.toStdString();
    EXPECT_EQ(int(smtp->Messages().size()), vorher + 1);
    // "nur zählen" passes the checks, is counted and is not reported as sent.
    r.Versandart = 1;
    bool gezaehlt = false;
    // False alone would look like a failure; the flag tells a counted mail from a refused one.
    // Here the text is filled, unlike after SendSerienMail in the same mode.
    EXPECT_FALSE(SendSerienMailChecked(r, &gezaehlt));
    EXPECT_TRUE(gezaehlt);
    EXPECT_EQ(r.Fehler, QStringLiteral("Nur gezählt, nicht versandt."));
    EXPECT_EQ(int(smtp->Messages().size()), vorher + 1);
}

}  // namespace
