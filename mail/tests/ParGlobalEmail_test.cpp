// The e-mail settings: ports follow the security choices, addresses are checked before
// saving, and "SMTP testen" sends with the values in the dialog without storing them.

#include "support/MailTest.h"

#include "FbConnection.h"
#include "MailMime.h"
#include "TRadioGroup.h"
#include "am_ParGlobalEmail.h"
#include "vz7_Groupbox.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Each test builds its own dialog on the stack and hands its actions to Zeigen, which runs them
// inside the modal Execute and returns that call's result. Parameters and address rows a test
// depends on are written before the dialog is built. What counts afterwards is the state of the
// fields, the messages shown, the stored values and the mails handed to the SMTP server. A dialog
// that the actions leave open is cancelled, so a test stores something only by triggering OK
// itself.
const auto *const parGlobalEmailApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class ParGlobalEmail : public MailTest {
protected:
    // Runs Work while the dialog is shown; cancels it afterwards unless Work closed it.
    bool Zeigen(Tam_ParGlobalEmail &Dialog, const std::function<void()> &Work)
    {
        // Must be queued before Execute, which blocks until the dialog closes. Work is copied into
        // the lambda; the dialog is held by reference, as it lives in the test beyond Execute.
        QTimer::singleShot(0, [&Dialog, Work] {
            Work();
            // After a successful OK the dialog is already hidden, and a cancel is neither needed
            // nor wanted.
            if (Dialog.isVisible())
                Dialog.ax_Cancel->trigger();
        });
        // True only when the dialog was closed by saving; the cancel above gives false.
        return Dialog.Execute();
    }
    // Static, so that the case table's lambdas, which capture nothing, can call it too.
    static void Waehle(TRadioGroup *Gruppe, int Index)
    {
        // Index counts the group's radio buttons from 0 and must exist. click() is used because it
        // emits the clicked signal as a user's click does, which setChecked would not.
        Gruppe->findChildren<QRadioButton *>().at(Index)->click();
    }
    // "SMTP testen" against the test server.
    static void SmtpTesten(Tam_ParGlobalEmail &Dialog)
    {
        Dialog.ED_SMTPHOST->setText(QStringLiteral("localhost"));
        Waehle(Dialog.ED_SMTPSSLTYPE, 2);
        Dialog.ED_SMTPUSERID->setText(QString::fromLatin1(TestSmtpServer::User));
        // Set after the host and the security choice, because a change of host or port may empty
        // this field.
        Dialog.ED_SMTPPASSWORT->setText(QString::fromLatin1(TestSmtpServer::Password));
        Dialog.ED_SMTPTESTEMPFAENGER->setText(QStringLiteral("test@familie.example"));
        Dialog.xx_EigeneEmail->setText(QStringLiteral("kita@example.org"));
        Dialog.bb_SmtpTest->click();
    }
};

TEST_F(ParGlobalEmail, OpensOnItsFirstPage)
{
    SetUpWith(0);
    Tam_ParGlobalEmail dialog;
    Zeigen(dialog, [&] { EXPECT_EQ(dialog.pc->currentWidget(), dialog.pc_Pop); });
}

TEST_F(ParGlobalEmail, PortsFollowTheSecurityChoices)
{
    SetUpWith(0);
    Tam_ParGlobalEmail dialog;
    Zeigen(dialog, [&] {
        // Position i is the security choice: choice 1 moves SMTP to 465 and POP3 to 995. POP3 has
        // the same port 110 for choices 0 and 2, while SMTP changes from 25 to 587.
        const int smtp[] = {25, 465, 587};
        const int pop[] = {110, 995, 110};
        for (int i = 0; i < 3; ++i) {
            Waehle(dialog.ED_SMTPSSLTYPE, i);
            Waehle(dialog.ED_POPSSLTYPE, i);
            EXPECT_EQ(dialog.ED_SMTPPORT->text(), QString::number(smtp[i]));
            EXPECT_EQ(dialog.ED_POPPORT->text(), QString::number(pop[i]));
            // The label repeats the port, so it has to follow the choice together with the field:
            // "Port 995" for choice 1.
            EXPECT_EQ(dialog.la_PopPort->text(), QStringLiteral("Port ") + QString::number(pop[i]));
        }
    });
}

TEST_F(ParGlobalEmail, InvalidAddressesKeepTheDialogOpenAndAValidOwnAddressIsStored)
{
    SetUpWith(0);
    // The row that receives the own address; the last check reads it back by its ID 300.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (300, '0', 'Eigene Kita')"));
    Tam_ParGlobalEmail dialog;
    const bool gespeichert = Zeigen(dialog, [&] {
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        // Three attempts in one session: no own address, then a valid one beside a malformed
        // second address, then both in order. Only the third may close the dialog.
        dialog.xx_EigeneEmail->setText(QString());
        dialog.ax_OK->trigger();
        EXPECT_TRUE(dialog.isVisible());
        dialog.xx_EigeneEmail->setText(QStringLiteral("Kita.Sonnenschein@Example.org"));
        dialog.ED_EMAIL_FB->setText(QStringLiteral("falsch"));
        dialog.ax_OK->trigger();
        EXPECT_TRUE(dialog.isVisible());
        // Unlike the own address, this one may stay empty.
        dialog.ED_EMAIL_FB->clear();
        dialog.ax_OK->trigger();
    });
    EXPECT_TRUE(gespeichert);
    EXPECT_TRUE(Meldungen().contains(QStringLiteral("Die Emailadresse  für Eigene Emailadresse (Absender) ist fehlerhaft.")))
        << Meldungen().join(u'|').toStdString();
    EXPECT_TRUE(Meldungen().contains(
        QStringLiteral("Die Emailadresse falsch für Postausgang als Email an die Fachberatung ist fehlerhaft.")));
    // The address is stored in the spelling typed, capitals included.
    EXPECT_EQ(Committed(QStringLiteral("SELECT EMAIL FROM QJ_ADR WHERE ID=300")).toString(),
              QStringLiteral("Kita.Sonnenschein@Example.org"));
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

TEST_F(ParGlobalEmail, SmtpTestSendsWithTheDialogsValuesAndACancelStoresNothing)
{
    SetUpWith(0);
    TdmPAR &par = dmPAR();
    // A different host is stored first. If the test mail still reaches the local server, the host
    // came from the dialog and not from the stored parameters.
    par.SetString(QStringLiteral("SMTPHOST"), QStringLiteral("alt.example"));
    // Writing a parameter can leave the transaction open; it is committed so that the value counts
    // as stored before the dialog starts.
    if (tr().isActive())
        tr().commit();
    Tam_ParGlobalEmail dialog;
    const int vorher = int(smtp->Messages().size());
    Zeigen(dialog, [&] {
        SmtpTesten(dialog);
    });
    // An ASSERT, since the next line takes the last message and would otherwise parse an older one
    // or none.
    ASSERT_EQ(int(smtp->Messages().size()), vorher + 1) << Meldungen().join(u'|').toStdString();
    const MailReceived mail = MailMime::Parse(TestSmtpServer::Read(smtp->Messages().last()));
    EXPECT_EQ(mail.subject, QStringLiteral("Lumo_Test"));
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_TRUE(mail.attachments[0].fileName.endsWith(QStringLiteral(".Lumozip")));
    EXPECT_TRUE(Meldungen().contains(QStringLiteral("Die E-Mail an test@familie.example wurde versendet.")));
    // Loaded anew so that the comparison sees the stored value and not one left in memory by the
    // dialog.
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("SMTPHOST")), QStringLiteral("alt.example"));
}

TEST_F(ParGlobalEmail, TheSmtpStatusLeavesTheSecurityChoicesTheirRoom)
{
    SetUpWith(0);
    for (const int punkte : {9, 24}) {
        const QFont vorher = QApplication::font();
        QFont schrift = vorher;
        schrift.setPointSize(punkte);
        // Set before the dialog is built, so that its layout is made for this size. It applies to
        // the whole application and is therefore put back at the end of each pass.
        QApplication::setFont(schrift);
        Tam_ParGlobalEmail dialog;
        Zeigen(dialog, [&] {
            dialog.pc->setCurrentWidget(dialog.pc_SMTP);
            SmtpTesten(dialog);
            // Lets the layout settle after the status memo has appeared; the sizes read below
            // would be the old ones otherwise.
            QApplication::processEvents();
            // A failing ASSERT leaves only this lambda, so Zeigen still closes the dialog.
            ASSERT_TRUE(dialog.me_SMTPStatus->isVisible()) << punkte;
            QList<QRect> flaechen;
            for (const QRadioButton *w : dialog.ED_SMTPSSLTYPE->findChildren<QRadioButton *>()) {
                // A button lower than one line of its font would cut off its text.
                EXPECT_GE(w->height(), w->fontMetrics().height()) << punkte << " pt: " << w->text().toStdString();
                // The widgets have different parents, so their rectangles can be compared only in
                // the dialog's coordinates.
                flaechen.append(QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()));
            }
            flaechen.append(QRect(dialog.me_SMTPStatus->mapTo(&dialog, QPoint(0, 0)), dialog.me_SMTPStatus->size()));
            // Starting at i + 1 compares each pair once and no area with itself; four areas make
            // six pairs.
            for (int i = 0; i < flaechen.size(); ++i)
                for (int j = i + 1; j < flaechen.size(); ++j)
                    EXPECT_FALSE(flaechen[i].intersects(flaechen[j])) << punkte << " pt: " << i << " and " << j;
        });
        QApplication::setFont(vorher);
    }
}

// A stored password goes only to the server it was stored for: a new host or port empties its
// field while it still holds the stored password.
TEST_F(ParGlobalEmail, ANewHostOrPortEmptiesTheStoredPassword)
{
    SetUpWith(0);
    const QString pop = QStringLiteral("pop-geheim");
    const QString smtpPasswort = QString::fromLatin1(TestSmtpServer::Password);
    TdmPAR &par = dmPAR();
    par.SetString(QStringLiteral("POPHOST"), QStringLiteral("pop.kita.example"));
    par.SetString(QStringLiteral("POPUSERID"), QStringLiteral("kita"));
    par.SetString(QStringLiteral("POPPASSWORT"), pop);
    if (tr().isActive())
        tr().commit();
    // Each case makes one change and names the password expected in both fields, so it also shows
    // that POP3 and SMTP do not affect each other. A port changes through the security choice.
    // Capitals and a leading blank do not make another host: " POP.Kita.example" still counts as
    // pop.kita.example.
    const struct {
        const char *was;
        std::function<void(Tam_ParGlobalEmail &)> aendern;
        QString popPasswort, smtpPasswort;
    } faelle[] = {
        {"nothing", [](Tam_ParGlobalEmail &) {}, pop, smtpPasswort},
        {"POP3 host", [](Tam_ParGlobalEmail &d) { d.ED_POPHOST->setText(QStringLiteral("pop.fremd.example")); }, QString(),
         smtpPasswort},
        {"POP3 port", [](Tam_ParGlobalEmail &d) { Waehle(d.ED_POPSSLTYPE, 1); }, QString(), smtpPasswort},
        {"SMTP host", [](Tam_ParGlobalEmail &d) { d.ED_SMTPHOST->setText(QStringLiteral("127.0.0.1")); }, pop, QString()},
        {"SMTP port", [](Tam_ParGlobalEmail &d) { Waehle(d.ED_SMTPSSLTYPE, 1); }, pop, QString()},
        {"the same host in capitals", [](Tam_ParGlobalEmail &d) { d.ED_POPHOST->setText(QStringLiteral(" POP.Kita.example")); },
         pop, smtpPasswort},
        {"the user", [](Tam_ParGlobalEmail &d) { d.ED_POPUSERID->setText(QStringLiteral("hort")); }, pop, smtpPasswort},
        {"a typed password, then the host",
         [](Tam_ParGlobalEmail &d) {
             // The order matters: once typed over, the field no longer holds the stored password,
             // so the new host leaves "neu" in place.
             d.ED_POPPASSWORT->setText(QStringLiteral("neu"));
             d.ED_POPHOST->setText(QStringLiteral("pop.neu.example"));
         },
         QStringLiteral("neu"), smtpPasswort},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        // A new dialog per case starts from the stored values again, which the cancel in Zeigen
        // leaves untouched.
        Tam_ParGlobalEmail dialog;
        Zeigen(dialog, [&] {
            fall.aendern(dialog);
            EXPECT_EQ(dialog.ED_POPPASSWORT->text(), fall.popPasswort);
            EXPECT_EQ(dialog.ED_SMTPPASSWORT->text(), fall.smtpPasswort);
        });
    }
}

TEST_F(ParGlobalEmail, SmtpTestSendsNoStoredPasswordToAnotherHost)
{
    SetUpWith(0);
    Tam_ParGlobalEmail dialog;
    sentRecords.clear();
    Zeigen(dialog, [&] {
        // Differs from the stored host, so the password field is emptied before the button is
        // pressed.
        dialog.ED_SMTPHOST->setText(QStringLiteral("127.0.0.1"));
        dialog.ED_SMTPTESTEMPFAENGER->setText(QStringLiteral("test@familie.example"));
        dialog.xx_EigeneEmail->setText(QStringLiteral("kita@example.org"));
        dialog.bb_SmtpTest->click();
    });
    // The attempt is made even without a password, and its record shows what would have gone to
    // the server.
    ASSERT_EQ(sentRecords.size(), 1);
    EXPECT_EQ(sentRecords.first().Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(sentRecords.first().User, QString::fromLatin1(TestSmtpServer::User));
    EXPECT_EQ(sentRecords.first().Password, QString());
}

}  // namespace
