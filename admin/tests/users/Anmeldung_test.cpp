// The login at start: not asked with rights management off; with it on, a password set in the
// users window is the one the login accepts, and a run of wrong ones ends the start-up.

#include "BundeslandAbfrage.h"
#include "DefinitionDatabase.h"
#include "MainForm.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "StartAnzeige.h"
#include "TestApplication.h"
#include "TestDatabase.h"
#include "am_Bearbeiter_2012.h"
#include "am_Splash.h"
#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "jqn_hash.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_str_params.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

const auto *const anmeldungApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

struct NordrheinWestfalen : BundeslandAbfrage {
    TLand Frage() override { return TLand::NW; }
};

// The program installed beside a copy of its database, started as the program starts: the
// start-up window is the start-up display, so the login dialog appears when it is asked.
class Anmeldung : public DefinitionTest {
protected:
    Anmeldung()
        : home("HOME", QFile::encodeName(root.filePath(QStringLiteral("home")))),
          config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("home/.config"))))
    {
    }
    void SetUp() override
    {
        DefinitionTest::SetUp();
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')")
                       .arg(TDatenbank::ProgrammBuild));
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (601, 'B', 'Carla', 'J')"));
        db.commit();
        db.connection->detach();
        QFile conf(root.filePath(QStringLiteral("prog/Orgadesk.ibconf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(("DATABASE=" + db.path + "\r\nUSER_NAME=SYSDBA\r\n").toUtf8());
        setMainForm(&Main);
    }
    void TearDown() override
    {
        setMainForm(nullptr);
        StartAnzeige::exchange(nullptr);
        SingleInstances::releaseAll();
        SetProgramArguments({});
        DefinitionTest::TearDown();
    }

    // Statements on the database while the program is not running.
    void Prepare(const QStringList &Statements)
    {
        SingleInstances::releaseAll();
        FbConnection connection(TestDatabase::embeddedParams(db.path));
        connection.attach();
        for (const QString &sql : Statements)
            connection.executeImmediate(sql);
    }

    // A new program run; Dialog drives the login dialog once it is shown (it must end it).
    bool Start(const std::function<void(Tam_Splash &)> &Dialog)
    {
        SingleInstances::releaseAll();
        SetProgramArguments({root.filePath(QStringLiteral("prog/Orgadesk"))});
        InstallSplash();
        am_Splash().PAR->DateiName = root.filePath(QStringLiteral("Orgadesk.ini"));
        dialogShown = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            Tam_Splash *splash = SingleInstance<Tam_Splash>::find();
            if (!splash || !splash->isModal() || !splash->isVisible() || dialogShown)
                return;
            dialogShown = true;
            Dialog(*splash);
        });
        timer.start();
        TDatenbank &database = Datenbank();
        database.ProgrammDatei = root.filePath(QStringLiteral("prog/Orgadesk"));
        return database.OpenMandant(3);
    }

    static void Anmelden(Tam_Splash &Splash, int User, const QString &Passwort)
    {
        Splash.cb_Bearbeiter->SetKeyAsInteger(User);
        Splash.ed_Passwort->setText(Passwort);
        Splash.bb_OKClick();
    }

    QTemporaryDir root;
    ScopedEnvironment home;
    ScopedEnvironment config;
    ScopedHeadless ui;
    QWidget Main;
    std::unique_ptr<BundeslandAbfrage> bundesland = BundeslandAbfrage::exchange(std::make_unique<NordrheinWestfalen>());
    bool dialogShown = false;
};

TEST_F(Anmeldung, AskedWithRightsManagementOnWrongPasswordsLimited)
{
    // Without rights management the program starts without login, although users with
    // passwords exist.
    Prepare({QStringLiteral("UPDATE QJ_ADR SET PASSWORT=%1 WHERE ID<>601 AND ART='B'").arg(HashStr(QStringLiteral("x")))});
    ASSERT_TRUE(Start([](Tam_Splash &splash) { splash.bb_CancelClick(); }));
    EXPECT_FALSE(dialogShown);

    // The password is created in the users window (the user has none yet, so the old one is
    // not asked), and rights management is switched on.
    Tam_Bearbeiter_2012 &fenster = am_Bearbeiter_2012();
    fenster.PAR->DateiName = root.filePath(QStringLiteral("Orgadesk.ini"));
    fenster.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(fenster.dt.locate(QStringLiteral("ID"), {601}));
    fenster.DoAfterScrollDelayed();
    ui->queueInput(QStringLiteral("carla"));
    ui->queueInput(QStringLiteral("carla"));
    fenster.ax_PasswortEdit->trigger();
    dmPAR().SetBool(QStringLiteral("MITRECHTEVERWALTUNG"), true);

    // Wrong passwords short of the limit leave the dialog open; the right one logs in.
    QStringList texte;
    ASSERT_TRUE(Start([&](Tam_Splash &splash) {
        if (const QString ordner = qEnvironmentVariable("ORGA_SCREENSHOTS"); !ordner.isEmpty())
            splash.grab().save(QDir(ordner).filePath(QStringLiteral("anmeldung.png")));
        for (int i = 1; i < Tam_Splash::MaxFehlversuche; ++i) {
            Anmelden(splash, 601, QStringLiteral("falsch"));
            texte << splash.la->text();
        }
        Anmelden(splash, 601, QStringLiteral("carla"));
    }));
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(texte, QStringList(Tam_Splash::MaxFehlversuche - 1, QStringLiteral("Das Passwort ist falsch.")));
    EXPECT_EQ(Datenbank().BearbeiterID(), 601);

    // As many wrong ones as the limit end the start-up.
    EXPECT_FALSE(Start([](Tam_Splash &splash) {
        for (int i = 0; i < Tam_Splash::MaxFehlversuche && splash.isVisible() && splash.isModal(); ++i)
            Anmelden(splash, 601, QStringLiteral("falsch"));
    }));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Zu viele falsche Passwörter. Das Programm wird beendet."));
}

}  // namespace
