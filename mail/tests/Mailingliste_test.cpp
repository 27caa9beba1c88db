// The mailing-list window sending to a real SMTP server: every recipient once, the pause after
// every ten mails, a resend that reaches only those without a sent record, a failed send that
// records nothing, the attachment limit, and one workstation at a time.

#include "support/MailTest.h"

#include "MailMime.h"
#include "TestDatabase.h"
#include "am_Mailingliste.h"
#include "vz7_Memo.h"
#include "vz7_Parameter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test calls Open with its number of recipients, triggers the window's send action with
// prepared answers and then compares what arrived at the SMTP server with what the database
// recorded. A mail that went out leaves a row in QJ_MAILX, while GESENDET_AM in QJ_MAIL is set
// only when the whole mailing is done. The hook WarteSekunde replaces the real waiting by an entry
// in sekunden, so the pauses cost no time and can be compared. Window is null until Open has run,
// and TearDown takes the hook away again.
const auto *const mailinglisteApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Mailingliste : public MailTest {
protected:
    void Open(int Anzahl)
    {
        SetUpWith(Anzahl);
        Window = &am_Mailingliste();
        Window->PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        Window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Window->dt.locate(QStringLiteral("ID"), QVariantList{500}));
        // Brings the recipient list in line with the mailing just located. Tests that change
        // addresses behind the window's back call it again for the same reason.
        Window->DoAfterScrollDelayed();
        sekunden.clear();
        // A second of a pause as the user sees it: the mails sent so far and the caption.
        Tam_Mailingliste::WarteSekunde = [this] {
            const HeadlessInteraction::Progress &lauf = ui->progress.last();
            // The number is the count of progress steps so far: the first second after ten mails
            // gives "10: 60 sec Warten nach 10 E-Mails 0".
            sekunden << QStringLiteral("%1: %2").arg(lauf.stepTexts.size()).arg(lauf.shownTexts.value(lauf.shownTexts.size() - 1));
        };
    }
    void TearDown() override
    {
        // The hook is static and captures this fixture, so it must be gone before the fixture is
        // destroyed.
        Tam_Mailingliste::WarteSekunde = nullptr;
        MailTest::TearDown();
    }
    // "Senden" with every question answered Yes.
    void Senden()
    {
        // Queued ahead because the questions come up while trigger() is still running; up to three
        // of them find a Yes.
        for (int i = 0; i < 3; ++i)
            ui->queueAnswer(UserInteraction::Button::Yes);
        Window->ax_MLSenden->trigger();
    }
    // The server's list may already hold messages, so the tests take its size before sending and
    // count from there.
    int NeueMails(int Vorher) const { return int(smtp->Messages().size()) - Vorher; }

    Tam_Mailingliste *Window = nullptr;
    QStringList sekunden;
    QTemporaryDir Folder;
};

TEST_F(Mailingliste, TwentyFiveRecipientsEachGetTheMailWithPausesAfterTenAndTwenty)
{
    Open(25);
    ASSERT_EQ(Window->dt_Adr.recordCount(), 25);
    EXPECT_EQ(Window->la_Anz->text(), QStringLiteral(" an 25 Empfänger (mit Emailadressen)"));
    const int vorher = int(smtp->Messages().size());
    Senden();
    EXPECT_EQ(NeueMails(vorher), 25) << Meldungen().join(u'|').toStdString();
    EXPECT_TRUE(Meldungen().contains(QStringLiteral("Wollen Sie diese Email an 25 Empfänger (mit Emailadressen) senden?")))
        << Meldungen().join(u'|').toStdString();
    QStringList pausen;
    // Two pauses of 60 seconds give 120 entries, from "10: ... 0" to "20: ... 59". The last five
    // mails are followed by no pause, as they do not fill another ten.
    for (int nach : {10, 20}) {
        for (int i = 0; i < 60; ++i)
            pausen << QStringLiteral("%1: 60 sec Warten nach 10 E-Mails %2").arg(nach).arg(i);
    }
    EXPECT_EQ(sekunden, pausen);
    EXPECT_FALSE(Committed(QStringLiteral("SELECT GESENDET_AM FROM QJ_MAIL WHERE ID=500")).isNull());
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAILX WHERE MAIL_ID=500")).toInt(), 25);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=18")).toInt(), 25);

    // The old size is also the index of the first new message, which must be the one to recipient
    // 01.
    const QString erste = smtp->Messages().at(vorher);
    EXPECT_EQ(TestSmtpServer::Recipients(erste), QStringList{QStringLiteral("empf01@familie.example")});
    const MailReceived mail = MailMime::Parse(TestSmtpServer::Read(erste));
    EXPECT_EQ(mail.subject, QStringLiteral("Elternbrief März – Grüße"));
    EXPECT_TRUE(mail.from.contains(QStringLiteral("Jörg Bürokraft"))) << mail.from.toStdString();
    EXPECT_TRUE(mail.body.startsWith(QStringLiteral("Liebe Familie 01,"))) << mail.body.toStdString();
    EXPECT_TRUE(mail.body.contains(QStringLiteral("über die Ferien")));
    EXPECT_TRUE(mail.body.contains(QStringLiteral("Mit freundlichen Grüßen")));

    // A sent mailing is not sent again.
    Window->ax_MLSenden->trigger();
    EXPECT_EQ(NeueMails(vorher), 25);
}

TEST_F(Mailingliste, AfterAFailureOnlyRecipientsWithoutASentRecordGetTheMail)
{
    Open(12);
    // Recipient 1002 counts as served before the first run, so of twelve recipients eleven are
    // still to be sent to.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_MAILX (MAIL_ID, ADR_ID, EMAIL) VALUES (500, 1002, 'empf02@familie.example')"));
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET EMAIL='reject07@familie.example' WHERE ID=1007"));
    // The address was changed directly in the database, so the window has to read its recipients
    // again.
    Window->DoAfterScrollDelayed();
    const int vorher = int(smtp->Messages().size());
    Senden();
    // 01, 03..06 went out; 07 was refused by the server after the login.
    EXPECT_EQ(NeueMails(vorher), 5);
    EXPECT_TRUE(Meldungen().contains(QStringLiteral("Fehler beim Emailversand")));
    // The list is indexed next, hence ASSERT. The protocol shown to the user must not contain the
    // password of the login.
    ASSERT_EQ(shownProtocols.size(), 1);
    EXPECT_FALSE(shownProtocols[0].contains(QString::fromLatin1(TestSmtpServer::Password)));
    // Without a date the mailing stays open for sending, which the second run below depends on.
    EXPECT_TRUE(Committed(QStringLiteral("SELECT GESENDET_AM FROM QJ_MAIL WHERE ID=500")).isNull());
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAILX WHERE MAIL_ID=500 AND ADR_ID=1007")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=18")).toInt(), 5);

    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET EMAIL='empf07@familie.example' WHERE ID=1007"));
    Window->DoAfterScrollDelayed();
    // Emptied so that the list holds only what the second run handed over; the first five mails
    // would otherwise be in it.
    sentRecords.clear();
    Senden();
    QStringList an;
    for (const TjqnSMTPRecord &r : sentRecords)
        an << r.To;
    EXPECT_EQ(an, (QStringList{"empf07@familie.example", "empf08@familie.example", "empf09@familie.example",
                                "empf10@familie.example", "empf11@familie.example", "empf12@familie.example"}));
    EXPECT_EQ(sekunden, QStringList{});  // never ten in one walk, and skipped ones do not count
    EXPECT_FALSE(Committed(QStringLiteral("SELECT GESENDET_AM FROM QJ_MAIL WHERE ID=500")).isNull());
}

TEST_F(Mailingliste, ACancelIsReportedAsACancelAndTheRestGoesLater)
{
    Open(6);
    // The progress window is cancelled after three steps: three of the six mails go out and three
    // stay for later.
    ui->cancelProgressAfter(3);
    const int vorher = int(smtp->Messages().size());
    Senden();
    EXPECT_EQ(NeueMails(vorher), 3);
    EXPECT_TRUE(Meldungen().last().startsWith(QStringLiteral("Der Versand wurde abgebrochen. Es wurden 3 E-Mails versandt")))
        << Meldungen().join(u'|').toStdString();
    // A cancel must not look like an error to the user, so the error message of a failed send may
    // not appear as well.
    EXPECT_FALSE(Meldungen().contains(QStringLiteral("Fehler beim Emailversand")));
    EXPECT_TRUE(Committed(QStringLiteral("SELECT GESENDET_AM FROM QJ_MAIL WHERE ID=500")).isNull());
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAILX WHERE MAIL_ID=500")).toInt(), 3);
}

TEST_F(Mailingliste, AttachmentsUpToThreeMebibytesPassWithoutAQuestion)
{
    Open(1);
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("Anhang.pdf"));
    // 3145728 is 3 * 1024 * 1024, the largest size that passes without a question; one byte more
    // brings exactly one.
    for (const qint64 groesse : {qint64(3145728), qint64(3145729)}) {
        SCOPED_TRACE(groesse);
        QFile file(datei);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(groesse, 'x'));
        // Closed here because the object is still in scope when CheckSenden runs; only then is the
        // buffered rest sure to be on disk.
        file.close();
        ExecuteCommitted(QStringLiteral("UPDATE QJ_MAIL SET ANHANG1='%1' WHERE ID=500").arg(datei));
        // Makes the window take up the row with the new attachment path, which was written past
        // it.
        Window->Relocate(500);
        const qsizetype fragen = ui->messages.size();
        if (groesse > 3145728)
            ui->queueAnswer(UserInteraction::Button::No);
        Window->me_Status->Clear();
        // The larger file gets the answer No, so the check returns false for it and true for the
        // file at the limit.
        const bool ok = Window->CheckSenden(true);
        EXPECT_EQ(ok, groesse == 3145728);
        EXPECT_EQ(ui->messages.size() - fragen, groesse == 3145728 ? 0 : 1);
    }
    // A file that does not exist is no matter for a question: the check fails and names the file
    // in the status memo.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_MAIL SET ANHANG1='%1' WHERE ID=500").arg(dir.filePath(QStringLiteral("fehlt.pdf"))));
    Window->Relocate(500);
    Window->me_Status->Clear();
    EXPECT_FALSE(Window->CheckSenden(true));
    EXPECT_TRUE(Window->me_Status->Lines().join(u' ').contains(QStringLiteral("fehlt.pdf")));
}

TEST_F(Mailingliste, ASecondWorkstationCannotSendTheSameMailingAtOnce)
{
    Open(2);
    // A connection of its own stands for the other workstation, since the lock has to belong to a
    // different transaction than the window's.
    FbConnection andere;
    andere.setParams(TestDatabase::embeddedParams(db.path));
    andere.attach();
    FbTransaction sperre(andere, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
    FbQuery query(sperre);
    // SET ID=ID changes no value, but as an update it locks the row until the transaction ends.
    query.setSql(QStringLiteral("UPDATE QJ_MAIL SET ID=ID WHERE ID=500"));
    query.execute();
    const int vorher = int(smtp->Messages().size());
    Senden();
    EXPECT_EQ(NeueMails(vorher), 0);
    EXPECT_TRUE(Meldungen().contains(QStringLiteral("Diese Email wird gerade an einem anderen Arbeitsplatz versendet.")))
        << Meldungen().join(u'|').toStdString();
    // Kept open until here on purpose: ending the transaction earlier would release the row and
    // let the window send.
    sperre.rollback();
}

}  // namespace
