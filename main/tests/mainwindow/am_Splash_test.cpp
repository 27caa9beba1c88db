/*
 * Checks the login at program start: a correct password on the command line skips the dialog,
 * other input brings it up, and cancelling or repeated wrong passwords make Start return false.
 * The fixture first stores two users with hashed passwords. StartWithLogin then installs the login
 * window and calls Start, while a timer waits for the modal dialog and hands it to the test's
 * callback.
 */
#include "am_Splash.h"
#include "support/MainWindowTest.h"

#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "jqn_hash.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str_params.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A database with rights management on and two users with passwords.
class Login : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // MATCHING (NAME) changes an existing row of that name instead of adding a second one.
        db.execute(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                  "'MITRECHTEVERWALTUNG', 'J') MATCHING (NAME)"));
        // The hash is put into the statement without quotes, so the result of HashStr must be
        // valid SQL as it stands.
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV, PASSWORT) VALUES (501, 'B', 'Anna', 'J', %1)")
                       .arg(HashStr(QStringLiteral("geheim"))));
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV, PASSWORT) VALUES (502, 'B', 'Bert', 'J', %1)")
                       .arg(HashStr(QStringLiteral("bert"))));
        db.commit();
    }

    // Starts with the login window installed; Dialog runs on the window once it is shown
    // modally (it must end it).
    bool StartWithLogin(const QStringList &Switches, const std::function<void(Tam_Splash &)> &Dialog)
    {
        InstallSplash();
        dialogShown = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            Tam_Splash *splash = SingleInstance<Tam_Splash>::find();
            if (!splash || !splash->isModal() || !splash->isVisible() || dialogShown)
                return;
            // Set before the callback runs, because the timer keeps ticking and could otherwise
            // start the callback again if events are processed inside it.
            dialogShown = true;
            Dialog(*splash);
        });
        timer.start();
        return Start(Switches);
    }

    bool dialogShown = false;
};

TEST_F(Login, CommandLineLogsInWithTheRightPasswordOnly)
{
    // The dialog is not expected here. If it did appear, the cancel would end it, so the test
    // fails instead of hanging.
    ASSERT_TRUE(StartWithLogin({QStringLiteral("/BEARBEITER=Bert"), QStringLiteral("/PASSWORT=bert")},
                               [](Tam_Splash &splash) { splash.bb_CancelClick(); }));
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(Datenbank().BearbeiterID(), 502);
}

TEST_F(Login, AWrongCommandLinePasswordShowsTheDialog)
{
    QString text;
    ASSERT_TRUE(StartWithLogin({QStringLiteral("/BEARBEITER=Anna"), QStringLiteral("/PASSWORT=falsch")},
                               [&](Tam_Splash &splash) {
                                   // 501 is Anna. The first, wrong attempt must leave the dialog
                                   // open with its message in the label, so that the second can
                                   // succeed in the same window.
                                   splash.cb_Bearbeiter->SetKeyAsInteger(501);
                                   splash.ed_Passwort->setText(QStringLiteral("falsch"));
                                   splash.bb_OKClick();
                                   text = splash.la->text();
                                   splash.ed_Passwort->setText(QStringLiteral("geheim"));
                                   splash.bb_OKClick();
                               }));
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(text, QStringLiteral("Das Passwort ist falsch."));
    EXPECT_EQ(Datenbank().BearbeiterID(), 501);
}

TEST_F(Login, NoUserChosenAndCancel)
{
    QString text;
    EXPECT_FALSE(StartWithLogin({QStringLiteral("/BEARBEITER=Anna")}, [&](Tam_Splash &splash) {
        splash.cb_Bearbeiter->SetKey(QString());
        splash.bb_OKClick();
        text = splash.la->text();
        splash.bb_CancelClick();
    }));
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(text, QStringLiteral("Es muss ein Bearbeiter ausgewählt werden."));
}

TEST_F(Login, TooManyWrongPasswordsEndTheStartUp)
{
    int attempts = 0;
    EXPECT_FALSE(StartWithLogin({}, [&](Tam_Splash &splash) {
        splash.cb_Bearbeiter->SetKeyAsInteger(501);
        splash.ed_Passwort->setText(QStringLiteral("falsch"));
        // The second condition bounds the loop: if the final message never came, it would stop at
        // twice the limit and the comparison below would fail.
        while (ui->messages.isEmpty() && attempts < 2 * Tam_Splash::MaxFehlversuche) {
            splash.bb_OKClick();
            ++attempts;
        }
    }));
    EXPECT_EQ(attempts, Tam_Splash::MaxFehlversuche);
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Zu viele falsche Passwörter. Das Programm wird beendet."));
}

}  // namespace
