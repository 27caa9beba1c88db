// The users window on the address test's book with two more users, a role and rights: the
// rights shown for a user with and without role, the search, the password reset and the
// right it needs, and the user dialog's cancel.

#include "../../../addresses/tests/support/AdressTest.h"

#include "FbDataSource.h"
#include "am_AdressenZelkBrowser.h"
#include "am_BearbeiterEingabe_2018.h"
#include "am_Bearbeiter_2012.h"
#include "am_frRechteAnzeige.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "jqn_MemData.h"
#include "vz7_DBKeyComboBox.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const auto *const bearbeiterApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Users : public AdressTest {
protected:
    void SetUp() override
    {
        AdressTest::SetUp();
        // Abel (110) has a password and no role. aBC Team (111) has role 9101 with right 105, and
        // a row of its own for right 100 that the role must hide. Zander (112) has no password.
        // Row 101 is not a user and gets a password to show that the reset leaves it.
        for (const char *sql : {
                 "INSERT INTO QJ_ROLLE (ID, KURZ) VALUES (9101, 'Team')",
                 "INSERT INTO QJ_ROLLEX (ROLLE_ID, RECHT_ID) VALUES (9101, 105)",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV, PASSWORT) VALUES (110, 'B', 'Abel', 'J', 12345)",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV, ROLLE_ID, PASSWORT) VALUES (111, 'B', 'aBC Team', 'J', 9101, 777)",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (112, 'B', 'Zander', 'J')",
                 "INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) VALUES (111, 100)",
                 "UPDATE QJ_ADR SET PASSWORT=4711 WHERE ID=101",
             })
            ExecuteCommitted(QString::fromLatin1(sql));
        // The rows were written past the program, so its loaded lists are refreshed before the
        // window is opened.
        dmFast().LoadAll();
        Window = &am_Bearbeiter_2012();
        Window->PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        Window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Walks the window's data set from the first row and leaves it at the end, so a test must
    // locate its user again afterwards.
    QStringList Kurz()
    {
        QStringList result;
        for (Window->dt.first(); !Window->dt.eof(); Window->dt.next())
            result << Window->dt.field(QStringLiteral("KURZ")).asText();
        return result;
    }
    // The ticked rights of the frame, and whether right Nr is listed at all.
    static QList<int> Angekreuzt(Tam_frRechteAnzeige &Frame)
    {
        QList<int> nr;
        for (Frame.mr->first(); !Frame.mr->eof(); Frame.mr->next())
            if (Frame.mr->field(QStringLiteral("Ja")).asBool())
                nr << Frame.mr->field(QStringLiteral("ID")).asInt();
        return nr;
    }
    // Listed does not mean ticked: for role 9101 right 100 is listed, while only 105 is ticked.
    static bool Gelistet(Tam_frRechteAnzeige &Frame, int Nr)
    {
        return Frame.mr->locate(QStringLiteral("ID"), {Nr});
    }
    Tam_Bearbeiter_2012 *Window = nullptr;
};

TEST_F(Users, TypedTextListsUsersStartingWithItInAnyCase)
{
    // Ordered by the short name as the server compares it (upper case before lower case).
    EXPECT_EQ(Kurz(), (QStringList{QStringLiteral("Abel"), QStringLiteral("Zander"), QStringLiteral("aBC Team"),
                                   QStringLiteral("admin")}));
    // LoadData applies the search fields set here. AB matches the start of Abel and aBC Team
    // whatever the case, but not admin.
    Window->SuchModus = 0;
    Window->SuchText = QStringLiteral("AB");
    Window->LoadData();
    EXPECT_EQ(Kurz(), (QStringList{QStringLiteral("Abel"), QStringLiteral("aBC Team")}));
    // Quotes in the text have to be searched for literally: the result is an empty list and no SQL
    // error.
    Window->SuchText = QStringLiteral("O'B\"");
    Window->LoadData();
    EXPECT_TRUE(Kurz().isEmpty());
    EXPECT_FALSE(Window->ax_Del->isVisible());
}

TEST_F(Users, RightsOfTheRoleOrOfTheUserAndRight704OnlyWithTheWizard)
{
    Tam_frRechteAnzeige &frame = *Window->Rechte;
    frame.ShowRolle(9101);
    EXPECT_EQ(frame.Caption, u"Benutzergruppe Team");
    EXPECT_EQ(Angekreuzt(frame), QList<int>{105});
    EXPECT_FALSE(Gelistet(frame, 704));
    EXPECT_TRUE(Gelistet(frame, 100));

    // The role wins over the user's own rows; a user without role shows nothing before any
    // role-less user has own rights.
    Window->pc->setCurrentWidget(Window->pc_Rechte);
    ASSERT_TRUE(Window->dt.locate(QStringLiteral("ID"), {111}));
    // Called directly, so the test need not wait for the delay after a scroll. The caption names
    // the role although 111 has a row of its own.
    Window->DoAfterScrollDelayed();
    EXPECT_EQ(frame.Caption, u"Benutzergruppe Team");
    // Abel has no role. The own rights added so far belong to 111, who has one, so they do not
    // count and the frame stays empty.
    ASSERT_TRUE(Window->dt.locate(QStringLiteral("ID"), {110}));
    Window->DoAfterScrollDelayed();
    EXPECT_EQ(frame.Caption, QString());
    EXPECT_TRUE(Angekreuzt(frame).isEmpty());

    // Now a user without role has own rights, so Abel's are shown. The cursor has not moved; the
    // frame is refilled by calling the scroll handler again.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) VALUES (110, 106)"));
    dmFast().LoadAll();
    Window->DoAfterScrollDelayed();
    EXPECT_EQ(frame.Caption, u"Bearbeiter Abel");
    EXPECT_EQ(Angekreuzt(frame), QList<int>{106});
    EXPECT_EQ(frame.GetExportName(), u"Rechte_Bearbeiter Abel");

    // The parameter is followed by a refresh, after which 704 must be in the list.
    dmPAR().SetBool(QStringLiteral("RODIVADEDUWIZARD"), true);
    frame.bpRefreshClick();
    EXPECT_TRUE(Gelistet(frame, 704));
}

TEST_F(Users, ResettingAllPasswordsNeedsTheRightAndLeavesOtherKinds)
{
    // Rights management on, logged in as Abel without the right to manage users.
    dmPAR().SetBool(QStringLiteral("MITRECHTEVERWALTUNG"), true);
    // Abel has neither a role nor a row in QJ_RECHTE, so the right is missing and the passwords
    // stay.
    Datenbank().SetBearbeiterID(110);
    Window->ax_PasswortDelAll->trigger();
    EXPECT_EQ(Meldungen().last(), u"Ihnen fehlt das Recht:\rBearbeiter verwalten\r");
    EXPECT_EQ(Committed(QStringLiteral("SELECT PASSWORT FROM QJ_ADR WHERE ID=110")).toInt(), 12345);

    // "aBC Team" gets it through its role.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ROLLEX (ROLLE_ID, RECHT_ID) VALUES (9101, 100)"));
    // The right goes to the role because the role wins over the user's own row for 100.
    Datenbank().SetBearbeiterID(111);
    // The answer must be queued before the trigger, which asks its question before it returns.
    // After No the three passwords of 110, 111 and 101 remain.
    ui->queueAnswer(UserInteraction::Button::No);
    Window->ax_PasswortDelAll->trigger();
    EXPECT_EQ(Meldungen().last(), u"Wollen Sie die Passworte aller Bediener löschen?");
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE PASSWORT IS NOT NULL")).toInt(), 3);

    ui->queueAnswer(UserInteraction::Button::Yes);
    Window->ax_PasswortDelAll->trigger();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='B' AND PASSWORT IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT PASSWORT FROM QJ_ADR WHERE ID=101")).toInt(), 4711);
}

TEST_F(Users, AllAddressesWindowChangesUsersOnlyWithTheRight)
{
    dmPAR().SetBool(QStringLiteral("MITRECHTEVERWALTUNG"), true);
    Datenbank().SetBearbeiterID(110);
    Tam_AdressenZelkBrowser &alle = am_AdressenZelkBrowser();
    alle.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    alle.show();
    QCoreApplication::processEvents();
    const QString fehlt = QStringLiteral("Ihnen fehlt das Recht:\rBearbeiter verwalten\r");
    // Zander is a user, so editing, copying and deleting need the right here as well as in the
    // users window.
    for (QAction *aktion : {alle.ax_Edit, alle.ax_Kopie, alle.ax_Del}) {
        SCOPED_TRACE(aktion->text().toStdString());
        ASSERT_TRUE(alle.dt.locate(QStringLiteral("ID"), {112}));
        // Exactly one new message must come, so neither a question nor an error follows the
        // refusal.
        const qsizetype vorher = ui->messages.size();
        aktion->trigger();
        ASSERT_EQ(ui->messages.size(), vorher + 1);
        EXPECT_EQ(Meldungen().last(), fehlt);
    }
    // The four are 110, 111, 112 and admin: no copy was made and none was deleted.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='B'")).toInt(), 4);

    // Other kinds stay open to everyone: deleting one asks first.
    ASSERT_TRUE(alle.dt.locate(QStringLiteral("ID"), {108}));
    ui->queueAnswer(UserInteraction::Button::No);
    alle.ax_Del->trigger();
    EXPECT_EQ(Meldungen().last(), u"Soll der Datensatz gelöscht werden ?");
}

TEST_F(Users, PasswordOfAUserWithoutOneIsCreatedWithoutTheOldOne)
{
    ASSERT_TRUE(Window->dt.locate(QStringLiteral("ID"), {112}));
    ui->queueInput(QStringLiteral("geheim"));
    ui->queueInput(QStringLiteral("geheim"));
    Window->ax_PasswortEdit->trigger();
    // Two prompts and not three: without a stored password the old one is not asked for.
    EXPECT_EQ(ui->prompts, (QStringList{QStringLiteral("neues Passwort"), QStringLiteral("neues Passwort wiederholen")}));
    // A NULL would read as 0 here, so another number shows that a password was stored; PasswortOK
    // then checks that the typed text matches it.
    EXPECT_NE(Committed(QStringLiteral("SELECT PASSWORT FROM QJ_ADR WHERE ID=112")).toInt(), 0);
    EXPECT_TRUE(dmRecht().PasswortOK(112, QStringLiteral("geheim")));
}

TEST_F(Users, CancellingANewUserLeavesNoRow)
{
    const int vorher = Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt();
    Tam_BearbeiterEingabe_2018 &dialog = am_BearbeiterEingabe_2018();
    // Queued before Neu is called, as Neu returns only when the dialog ends; the checks run while
    // it is shown, and the cancel lets it return.
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_EQ(dialog.windowTitle(), u"Neuen Bearbeiter anlegen");
        EXPECT_EQ(dialog.Adresse->pc->tabText(0), u"Bearbeiter");
        EXPECT_FALSE(dialog.Bearbeiter->cb_ROLLE_ID->isEnabled());
        dialog.ax_Cancel->trigger();
    });
    EXPECT_EQ(dialog.Neu(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt(), vorher);
}

}  // namespace
