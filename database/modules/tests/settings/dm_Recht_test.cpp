// Rights, the cash-book rules, the administrator mode and the user passwords, on a copy of the
// program's whole database opened as the program's connection; questions answered headless.

#include "dm_Recht.h"

#include "../startup/support/ProgramDatabaseTest.h"
#include "Exceptions.h"
#include "FbConnection.h"
#include "FbDataSet.h"
#include "PasswortAbfrage.h"
#include "ScopedHeadless.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "jqn_hash.h"
#include "vz7_fib.h"
#include "vz7_str_params.h"

#include <gtest/gtest.h>

namespace {

// Sets up two users with opposite rights. Anna owns right 200 but has role 1, which grants 1400;
// Bert has no role and owns 200. A wrong source of rights therefore shows up in either direction.
// Changes made through Exec stay in the fixture's transaction until a test commits them.
class Rights : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        // Leaves just a program name, so no command-line argument of the test runner can influence
        // the rights.
        SetProgramArguments({QStringLiteral("orgadesk")});
        FbQuery query(tr());
        anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("Anna"));
        bert = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("Bert"));
        Exec(QStringLiteral("INSERT INTO QJ_ROLLE (ID, KURZ) VALUES (1, 'Kasse')"));
        Exec(QStringLiteral("INSERT INTO QJ_ROLLEX (ROLLE_ID, RECHT_ID) VALUES (1, 1400)"));
        Exec(QStringLiteral("INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) VALUES (%1, 200)").arg(anna));
        Exec(QStringLiteral("INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) VALUES (%1, 200)").arg(bert));
        // With Anna active there is an active user, without which the rights management stays off
        // and everything is allowed.
        Exec(QStringLiteral("UPDATE QJ_ADR SET MITAKTIV='J', ROLLE_ID=1 WHERE ID=%1").arg(anna));
        // Other transactions, such as those of the parameter store, see the users and rights only
        // after this commit.
        tr().commit();
        dmPAR().SetBool(QStringLiteral("MITRECHTEVERWALTUNG"), true);
    }
    void TearDown() override
    {
        SetProgramArguments({});
        ProgramDatabaseTest::TearDown();
    }
    void Exec(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        query.execute();
    }
    void LogIn(int User)
    {
        Datenbank().SetBearbeiterID(User);
        // Loads explicitly, so changes a test has just committed take effect even when the user
        // stays the same.
        dmRecht().LoadRechte();
    }
    int anna = 0;
    int bert = 0;
};

TEST_F(Rights, ARolesRightsReplaceTheUsersOwn)
{
    LogIn(anna);
    EXPECT_EQ(dmRecht().GetRolleID(), 1);
    EXPECT_TRUE(dmRecht().HatRecht(1400));
    // Anna has a row for 200 of her own, but with a role it does not count.
    EXPECT_FALSE(dmRecht().HatRecht(200));
    EXPECT_FALSE(dmRecht().KinderAnzeigen());

    // The checks follow a change of the current user by themselves.
    Datenbank().SetBearbeiterID(bert);
    EXPECT_TRUE(dmRecht().HatRecht(200));
    EXPECT_FALSE(dmRecht().HatRecht(1400));
    EXPECT_TRUE(dmRecht().KinderAnzeigen());

    ScopedHeadless ui;
    // The second argument asks for a message, which names the missing right in words instead of by
    // its number.
    EXPECT_FALSE(dmRecht().CheckRecht(1400, true));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Ihnen fehlt das Recht:\rModul Kassenbuch und Budget benutzen\r"));
}

TEST_F(Rights, WithoutAnActiveUserOrSwitchedOffEverythingIsAllowed)
{
    // Without an active user the management is off although its parameter is on, so Bert has 1400,
    // which nobody granted him.
    Exec(QStringLiteral("UPDATE QJ_ADR SET MITAKTIV='N'"));
    tr().commit();
    LogIn(bert);
    EXPECT_FALSE(dmRecht().RechteverwaltungAktiv());
    EXPECT_TRUE(dmRecht().HatRecht(1400));
    EXPECT_TRUE(dmRecht().DruckvorlageErlaubt(77));

    // All users are active again, so the parameter alone must now switch the checks off.
    Exec(QStringLiteral("UPDATE QJ_ADR SET MITAKTIV='J'"));
    tr().commit();
    dmPAR().SetBool(QStringLiteral("MITRECHTEVERWALTUNG"), false);
    LogIn(bert);
    EXPECT_TRUE(dmRecht().HatRecht(1400));
}

TEST_F(Rights, CashBookEntriesUpToTheClosingDayAreLocked)
{
    Exec(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART, BEARBEITER, KABSCHLUSS) VALUES (1, 'Kasse', 'K', %1, "
                        "'2024-01-10')")
             .arg(anna));
    // Entry 1 falls on the closing day itself and entry 2 one day later, which pins the limit: the
    // closing day is still locked.
    Exec(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, DATUM, BETRAG) VALUES (1, 1, 'a', '2024-01-10', 5)"));
    Exec(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, DATUM, BETRAG) VALUES (2, 1, 'b', '2024-01-11', 5)"));
    tr().commit();

    ScopedHeadless ui;
    LogIn(anna);
    EXPECT_FALSE(dmRecht().DarfKassenbuchungAendern(1, true));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Der letzte Kassenabschluss war am 10.01.2024"));
    // Permitted calls add no message, even with messages asked for.
    EXPECT_TRUE(dmRecht().DarfKassenbuchungAendern(2, true));
    EXPECT_TRUE(dmRecht().DarfKasseBearbeiten(1, true));

    // Another user's cash book needs right 1402.
    LogIn(bert);
    // Entry 2 is past the closing day, so this refusal can only come from the cash book belonging
    // to Anna.
    EXPECT_FALSE(dmRecht().DarfKassenbuchungAendern(2, true));
    // With false the refusal is silent; the count below is therefore 2 and not 3.
    EXPECT_FALSE(dmRecht().DarfKasseBearbeiten(1, false));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("Ihnen fehlt das Recht:\rModul Kassenbuch und Budget benutzen\r für dieses Konto"));
}

TEST_F(Rights, AdministratorPassword)
{
    // The failed attempt comes first: after it the hash of the default password is found under
    // ADMIN_PW, where the fallback 0 would come back if nothing were stored.
    EXPECT_FALSE(dmRecht().CheckAdminPasswort(QStringLiteral("falsch")));
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("ADMIN_PW"), 0), HashStr(QStringLiteral("946")));
    EXPECT_TRUE(dmRecht().CheckAdminPasswort(QStringLiteral("946")));

    // Bert lacks right 1400, so that right shows below whether the mode is really on.
    LogIn(bert);
    ScopedHeadless ui;
    // Answers are taken in the order queued and must be there before the call that asks for them.
    ui->queueInput(QStringLiteral("945"));
    dmRecht().SetAdminModus(true);
    EXPECT_FALSE(dmRecht().AdminModus());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Das eingegebene Passwort ist falsch."));
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_FALSE(dmRecht().HatRecht(1400));

    ui->queueInput(QStringLiteral("946"));
    dmRecht().SetAdminModus(true);
    EXPECT_TRUE(dmRecht().AdminModus());
    EXPECT_TRUE(dmRecht().HatRecht(1400));
    EXPECT_TRUE(dmRecht().DarfFremdenEintragBearbeiten(anna));
    // Leaving the mode asks for nothing, so no answer is queued; the rights of the user apply
    // again at once.
    dmRecht().SetAdminModus(false);
    EXPECT_FALSE(dmRecht().HatRecht(1400));
}

TEST_F(Rights, AUserWithoutPasswordMustCreateOne)
{
    // Both forms of "no password": 0 and the hash of the empty text.
    Exec(QStringLiteral("UPDATE QJ_ADR SET PASSWORT=%1 WHERE ID=%2").arg(HashStr(QString())).arg(bert));
    tr().commit();
    ScopedHeadless ui;
    // An empty optional is a cancelled prompt: without a new password the login fails.
    ui->queueInput(std::nullopt);
    EXPECT_FALSE(dmRecht().PasswortOK(anna, QStringLiteral("egal")));

    // A repetition that does not match is reported and asked again.
    ui->queueInput(QStringLiteral("geheim"));
    ui->queueInput(QStringLiteral("geheimm"));
    ui->queueInput(QStringLiteral("geheim"));
    ui->queueInput(QStringLiteral("geheim"));
    EXPECT_TRUE(dmRecht().PasswortOK(bert, QStringLiteral("egal")));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Das neue Passwort stimmt nicht mit seiner Wiederholung überein."));
    EXPECT_EQ(Value(QStringLiteral("SELECT PASSWORT FROM QJ_ADR WHERE ID=%1").arg(bert)).toInt(),
              HashStr(QStringLiteral("geheim")));

    EXPECT_TRUE(dmRecht().PasswortOK(bert, QStringLiteral("geheim")));
    // The hash depends on case, so a capital first letter is enough to be refused.
    EXPECT_FALSE(dmRecht().PasswortOK(bert, QStringLiteral("Geheim")));
    EXPECT_FALSE(dmRecht().PasswortOK(999999, QStringLiteral("geheim")));

    // A change asks the old password first.
    ui->queueInput(QStringLiteral("falsch"));
    ui->queueInput(QStringLiteral("neu"));
    ui->queueInput(QStringLiteral("neu"));
    ui->queueInput(QStringLiteral("geheim"));
    ui->queueInput(QStringLiteral(" "));
    ui->queueInput(QStringLiteral(" "));
    dmRecht().PasswortAendern(bert);
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Das alte Passwort ist falsch."));
    EXPECT_TRUE(dmRecht().PasswortOK(bert, QStringLiteral(" ")));
}

// Creating or changing a password is one action of its own: no write transaction stays open,
// and a password another workstation set while the dialog was open is not overwritten.
TEST_F(Rights, APasswordIsWrittenInOneActionThatRefusesAChangeMadeMeanwhile)
{
    // Replaces the dialog: dazwischen runs while the program waits for the new password, the
    // moment at which another workstation can step in.
    struct Abfrage : PasswortAbfrage {
        std::function<void()> dazwischen;
        QString Passwort(const QString &) override { return {}; }
        bool NeuesPasswort(qint32, qint32 &NewHash) override
        {
            if (dazwischen)
                dazwischen();
            NewHash = HashStr(QStringLiteral("neu"));
            return true;
        }
    };
    auto eigene = std::make_unique<Abfrage>();
    // Ownership moves to PasswortAbfrage in the next step; the reference keeps the stub reachable
    // so that dazwischen can be set later.
    Abfrage &abfrage = *eigene;
    PasswortAbfrage::exchange(std::move(eigene));
    // Removes the stub however the test is left, also when an exception gets through.
    struct Zurueck {
        ~Zurueck() { PasswortAbfrage::exchange(nullptr); }
    } zurueck;
    FbConnection &connection = Datenbank().dbMandant.Connection();
    const QString gespeichert = QStringLiteral("SELECT PASSWORT FROM QJ_ADR WHERE ID=%1").arg(bert);

    // Bert has no password yet, so this call opens the dialog; dazwischen is still empty and the
    // hash is stored undisturbed.
    EXPECT_TRUE(dmRecht().PasswortOK(bert, QStringLiteral("egal")));
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_EQ(Committed(gespeichert).toInt(), HashStr(QStringLiteral("neu")));

    // Commits a different hash while the dialog is open, so the value the change started from is
    // no longer in the row.
    abfrage.dazwischen = [&] {
        ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET PASSWORT=%1 WHERE ID=%2").arg(HashStr(QStringLiteral("anders"))).arg(bert));
    };
    try {
        dmRecht().PasswortAendern(bert);
        ADD_FAILURE() << "overwritten";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht."));
    }
    // The refused change must also end its transaction, or the row could stay blocked for others.
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_EQ(Committed(gespeichert).toInt(), HashStr(QStringLiteral("anders")));
}

TEST_F(Rights, FieldGroupsOfTheRole)
{
    Exec(QStringLiteral("INSERT INTO QJ_GROUPBOX (ID, ROLLE_ID, MODULE_ID, GROUPBOX, SICHTBAR, NOTWENDIG) "
                        "VALUES (100000, 1, 7, 'gbBank', 0, 1)"));
    tr().commit();
    LogIn(anna);
    TGroupBoxSicht sicht;
    // Blanks around the name and its case are ignored, so " GBBANK " finds the row gbBank.
    dmRecht().GetGroupBox(7, QStringLiteral(" GBBANK "), sicht);
    EXPECT_TRUE(sicht.Gefunden);
    EXPECT_FALSE(sicht.Sichtbar);
    EXPECT_TRUE(sicht.Notwendig);
    // Without a row for the module the group counts as not found but visible: hiding needs an
    // explicit entry.
    dmRecht().GetGroupBox(8, QStringLiteral("gbBank"), sicht);
    EXPECT_FALSE(sicht.Gefunden);
    EXPECT_TRUE(sicht.Sichtbar);

    // Stored from a list of the form's groups: the role's row of the same group is replaced.
    FbDataSet groups(tr());
    // RDB$DATABASE has exactly one row in Firebird, so each SELECT yields one line of the list
    // without a table behind it. The casts give both branches the same column type.
    OpenSQL(groups, QStringLiteral("SELECT CAST('GBBANK' AS VARCHAR(60)) AS GROUPBOX, 1 AS SICHTBAR, 0 AS NOTWENDIG "
                                   "FROM RDB$DATABASE UNION ALL "
                                   "SELECT CAST('gbArzt' AS VARCHAR(60)), 0, 0 FROM RDB$DATABASE"));
    groups.fetchAll();
    // Puts the cursor on row 2, so the check after saving shows that SaveGroupBoxes returns to
    // where it found it.
    groups.last();
    dmPAR().SaveGroupBoxes(7, groups);
    EXPECT_EQ(groups.recNo(), 2);
    // The groups are loaded along with the rights; without this call the lookups would still
    // answer from the old rows.
    dmRecht().LoadRechte();
    dmRecht().GetGroupBox(7, QStringLiteral("gbBank"), sicht);
    EXPECT_TRUE(sicht.Sichtbar);
    EXPECT_FALSE(sicht.Notwendig);
    dmRecht().GetGroupBox(7, QStringLiteral("GBARZT"), sicht);
    EXPECT_TRUE(sicht.Gefunden);
    EXPECT_FALSE(sicht.Sichtbar);
    // Two rows and not three: GBBANK has replaced gbBank, and gbArzt is new.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_GROUPBOX WHERE ROLLE_ID=1")).toInt(), 2);
}

}  // namespace
