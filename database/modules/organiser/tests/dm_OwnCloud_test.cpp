// The online calendar subscription against a local HTTPS server with its own CA and basic
// authentication: the first poll imports, an unchanged calendar imports nothing, a changed one
// imports again and tells the main window, wrong credentials are shown and end the thread,
// interval 0 starts nothing; the download of the dialog.

#include "dm_OwnCloud.h"

#include "../../../../platform/net/tests/LoopbackHttpsServer.h"
#include "HttpsDownload.h"
#include "MainForm.h"
#include "Patience.h"
#include "TestApplication.h"
#include "WindowMessage.h"
#include "dm_IndyHttps.h"
#include "dm_PAR.h"
#include "dm_Termin.h"
#include "support/OrganiserTest.h"
#include "vz7_str_scramble.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>

namespace {

// A calendar with one all-day event on 10 June 2026; DTEND is exclusive in iCalendar, hence the
// 11th. The UID stays abo-1 whatever the summary, so a changed calendar speaks of the same
// appointment. The test of the refused producer replaces the PRODID text given here and must match
// it exactly.
QByteArray Kalender(const QByteArray &Summary)
{
    return "BEGIN:VCALENDAR\r\nPRODID:ownCloud Calendar 0.6.4\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:abo-1\r\nSUMMARY:" +
           Summary + "\r\nDTSTART;VALUE=DATE:20260610\r\nDTEND;VALUE=DATE:20260611\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A main window that counts the subscription's messages.
class Hauptfenster : public QWidget {
public:
    int Meldungen = 0;
    bool event(QEvent *E) override
    {
        // The type is compared first because the cast to WindowMessageEvent is valid only for
        // events of that type.
        if (E->type() == WindowMessageEvent::eventType() && static_cast<WindowMessageEvent *>(E)->Msg == WM_CALENDARIMPORTED)
            ++Meldungen;
        return QWidget::event(E);
    }
};

// SetUp leaves a subscription that is ready but not started: server, calendar, address and
// matching credentials. A test sets the interval, and other values if needed, before Start(). The
// thread then polls in the background, while the test runs the event loop in WaitFor so that
// messages to the main window and error boxes are delivered.
class Subscription : public OrganiserTest {
protected:
    void SetUp() override
    {
        // The application object must exist before the main window is made, since a QWidget cannot
        // be created without one.
        TestApplication::instance();
        OrganiserTest::SetUp();
        main = std::make_unique<Hauptfenster>();
        setMainForm(main.get());
        dmIndyHttps().CaFile = server.CaFile();
        server.AddFile(QStringLiteral("cal.ics"), Kalender("Sommerfest"));
        dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_URL"), server.Url(QStringLiteral("cal.ics")));
        dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_USERNAME"), QStringLiteral("kita"));
        Passwort(QStringLiteral("geheim"));
        dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_FARBE"), QString::number(0x00FF00));
        // Shortens the subscription's minute to 40 ms, so an interval of 15 means about 600 ms
        // between polls.
        dmOwnCloud().MinuteMs = 40;
    }
    void TearDown() override
    {
        // The subscription goes first, while the main window and the database its thread works
        // with still exist. The window is then unregistered before the fixture destroys it.
        dmOwnCloudFree();
        setMainForm(nullptr);
        OrganiserTest::TearDown();
    }
    void Passwort(const QString &Text)
    {
        // The parameter's name is also the key of the encoding, so both places must keep the same
        // text.
        dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_PW_VERSCHLUESSELT"),
                             EncodeHexXorText(Text, QStringLiteral("OWNCLOUD_PW_VERSCHLUESSELT")));
    }
    void Intervall(int Minuten)
    {
        dmPAR().SetAdrString(QStringLiteral("OWNCLOUD_INTERVALL"), QString::number(Minuten));
    }
    int Zaehler()
    {
        QString wert;
        dmPAR().GetAdrString(QStringLiteral("OWNCLOUD_COUNTER"), QStringLiteral("0"), wert);
        return wert.toInt();
    }
    // Runs the event loop until Done holds.
    template <class F>
    bool WaitFor(F Done)
    {
        QDeadlineTimer deadline(PatienceMs);
        while (!Done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks once more after the loop, so a condition met during the last round of events still
        // counts when the time has run out.
        return Done();
    }

    LoopbackHttpsServer server{QStringLiteral("kita"), QStringLiteral("geheim")};
    std::unique_ptr<Hauptfenster> main;
};

TEST_F(Subscription, PollsImportChangesOnlyAndTellTheMainWindow)
{
    Intervall(15);
    dmOwnCloud().Start();
    ASSERT_NE(dmOwnCloud().Thread(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return main->Meldungen == 1; }));
    EXPECT_EQ(Zaehler(), 1);
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_TERMIN WHERE ICS_UID_LONG='abo-1'").toString(), QStringLiteral("Sommerfest"));
    EXPECT_EQ(Value("SELECT FARBE FROM QJ_TERMIN WHERE ICS_UID_LONG='abo-1'").toInt(), 0x00FF00);

    // Unchanged content: the following polls import nothing.
    Execute("UPDATE QJ_TERMIN SET BEM='Notiz' WHERE ICS_UID_LONG='abo-1'");
    const int vorher = dmTermin().Gelesen();
    const int polls = dmOwnCloud().Thread()->Abfragen();
    // Two further polls are awaited, as a single one might have been under way already when the
    // note was written.
    ASSERT_TRUE(WaitFor([&] { return dmOwnCloud().Thread()->Abfragen() >= polls + 2; }));
    EXPECT_EQ(Zaehler(), 1);
    EXPECT_EQ(main->Meldungen, 1);
    EXPECT_EQ(dmTermin().Gelesen(), vorher);

    server.AddFile(QStringLiteral("cal.ics"), Kalender("Sommerfest im Park"));
    ASSERT_TRUE(WaitFor([&] { return main->Meldungen == 2; }));
    EXPECT_EQ(Zaehler(), 2);
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_TERMIN WHERE ICS_UID_LONG='abo-1'").toString(), QStringLiteral("Sommerfest im Park"));
    // The note written between the imports survives, so the second import updated the existing row
    // and did not replace it.
    EXPECT_EQ(Value("SELECT BEM FROM QJ_TERMIN WHERE ICS_UID_LONG='abo-1'").toString(), QStringLiteral("Notiz"));

    dmOwnCloud().Stop();
    EXPECT_EQ(dmOwnCloud().Thread(), nullptr);
}

TEST_F(Subscription, ARefusedProducerIsShownAndNotCountedAsImported)
{
    server.AddFile(QStringLiteral("cal.ics"), Kalender("Fremd").replace("ownCloud Calendar 0.6.4", "-//Irgendwer//DE"));
    Intervall(15);
    dmOwnCloud().Start();
    ASSERT_NE(dmOwnCloud().Thread(), nullptr);
    // A second poll shows that a refused calendar does not end the thread, unlike wrong
    // credentials.
    ASSERT_TRUE(WaitFor([&] { return dmOwnCloud().Thread()->Abfragen() >= 2; }));
    EXPECT_EQ(Zaehler(), 0);
    EXPECT_EQ(main->Meldungen, 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 0);
    ASSERT_FALSE(headless->messages.isEmpty());
    EXPECT_EQ(headless->messages.last().text, QStringLiteral("Die Termine von -//Irgendwer//DE können nicht gelesen werden."));
}

TEST_F(Subscription, IntervalZeroStartsNothing)
{
    Intervall(0);
    dmOwnCloud().Start();
    EXPECT_EQ(dmOwnCloud().Thread(), nullptr);
}

TEST_F(Subscription, WrongCredentialsAreShownAndEndTheThread)
{
    Intervall(15);
    Passwort(QStringLiteral("falsch"));
    dmOwnCloud().Start();
    // The thread ends without a call of Stop(). The condition would also hold if it had never
    // started; the 401 message below shows that it did run.
    ASSERT_TRUE(WaitFor([&] { return dmOwnCloud().Thread() == nullptr; }));
    ASSERT_FALSE(headless->messages.isEmpty());
    EXPECT_EQ(headless->messages.last().kind, UserInteraction::Kind::Error);
    EXPECT_TRUE(headless->messages.last().text.contains(QLatin1String("401"))) << headless->messages.last().text.toStdString();
    EXPECT_EQ(Zaehler(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 0);
}

TEST_F(Subscription, DownloadFromTheDialogAndAnUntrustedServer)
{
    EXPECT_EQ(dmTermin().DownloadICS(server.Url(QStringLiteral("cal.ics")), QStringLiteral("kita"), QStringLiteral("geheim"),
                                     0x0000FF, false),
              1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 1);
    // The direct download reports a wrong password to its caller as an exception, where the
    // subscription shows a message.
    EXPECT_THROW(dmTermin().DownloadICS(server.Url(QStringLiteral("cal.ics")), QStringLiteral("kita"),
                                        QStringLiteral("nein"), 0x0000FF, false),
                 EHttpsDownload);
    // Without the test CA the server's certificate is not trusted.
    dmIndyHttps().CaFile.clear();
    // The credentials are right this time, so the missing CA is what makes the download fail.
    EXPECT_THROW(dmTermin().DownloadICS(server.Url(QStringLiteral("cal.ics")), QStringLiteral("kita"),
                                        QStringLiteral("geheim"), 0x0000FF, false),
                 EHttpsDownload);
}

}  // namespace
