// The walk through every window: on a copy of the program's database with rows in every table
// the windows show, the main window starts as the program starts it, and every entry of its
// menu, every tab, action and button of the windows they open and of the dialogs these open
// is pressed (support/Walker.h says how, and what is never pressed). Files, printers and
// mail stay in a private home: no printer is installed, the desktop that opens files, web
// and mail addresses and the mail helper are stand-ins that only take them, and the network
// goes to a closed loopback port.

#include "support/Walker.h"

#include "BundeslandAbfrage.h"
#include "DefinitionDatabase.h"
#include "ProgrammHooks.h"
#include "FbConnection.h"
#include "FbTransaction.h"
#include "MainForm.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "WindowRows.h"
#include "am_Main.h"
#include "dm_Datenbank.h"
#include "vz7_FontSize.h"
#include "vz7_str_params.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace {

struct NordrheinWestfalen : BundeslandAbfrage {
    TLand Frage() override { return TLand::NW; }
};

// A home of the walk's own, set before the application and the program's ini are made.
class PrivateHome {
public:
    PrivateHome()
    {
        QDir(m_home.path()).mkpath(QStringLiteral("bin"));
        for (const char *helper : {"xdg-email", "xdg-open"}) {
            QFile stub(m_home.filePath(QStringLiteral("bin/") + QLatin1String(helper)));
            stub.open(QIODevice::WriteOnly);
            stub.write("#!/bin/sh\nexit 0\n");
            stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString path(const QString &name) const { return m_home.filePath(name); }

private:
    QByteArray file(const char *name) const { return QFile::encodeName(m_home.filePath(QLatin1String(name))); }

    QTemporaryDir m_home;
    ScopedEnvironment m_variables[10] = {
        {"HOME", QFile::encodeName(m_home.path())},
        {"XDG_DATA_HOME", file("local")},
        {"XDG_CONFIG_HOME", file("config")},
        {"XDG_DOCUMENTS_DIR", file("Dokumente")},
        {"TMPDIR", QFile::encodeName(m_home.path())},
        {"PATH", file("bin")},
        {"CUPS_SERVER", file("kein-cups.sock")},
        {"http_proxy", "http://127.0.0.1:9"},
        {"https_proxy", "http://127.0.0.1:9"},
        {"all_proxy", "http://127.0.0.1:9"},
    };
};

// The desktop's programs for files, web and mail addresses: they take what they get.
class Desktop : public QObject {
    Q_OBJECT

public:
    Desktop()
    {
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~Desktop() override
    {
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

public slots:
    void open(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};

// The walk as a new user meets the program (the font-size option off) and with the largest
// font the font-size dialog offers.
class Walk : public ::testing::TestWithParam<int> {
protected:
    // One private home for both runs: the test databases are copied below its temporary folder.
    static void SetUpTestSuite() { home = new PrivateHome; }
    static void TearDownTestSuite() { delete home; }
    static inline PrivateHome *home = nullptr;
};

TEST_P(Walk, EveryWindowOfTheMainMenu)
{
    const int fontSize = GetParam();
    // With ORGA_SHOTS naming a folder, the pictures of each run go to a sub-folder of its own.
    std::optional<ScopedEnvironment> shots;
    if (const QString folder = qEnvironmentVariable("ORGA_SHOTS"); !folder.isEmpty()) {
        const QString own = folder + QStringLiteral("/%1").arg(fontSize ? QString::number(fontSize) + QStringLiteral("pt") : QStringLiteral("aus"));
        QDir().mkpath(own);
        shots.emplace("ORGA_SHOTS", QFile::encodeName(own));
    }
    TestApplication::instance();
    InstallProgrammHooks();
    Desktop desktop;
    ScopedHeadless ui;
    std::unique_ptr<BundeslandAbfrage> land = BundeslandAbfrage::exchange(std::make_unique<NordrheinWestfalen>());

    DefinitionCopy db = DefinitionDatabase::freshCopy();
    const QString folder = QFileInfo(db.path).absolutePath() + QStringLiteral("/prog/");
    QDir().mkpath(folder);
    db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')")
                   .arg(TDatenbank::ProgrammBuild));
    db.commit();
    db.connection->detach();
    QFile conf(folder + QStringLiteral("Orgadesk.ibconf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(("DATABASE=" + db.path + "\r\nUSER_NAME=SYSDBA\r\n").toUtf8());
    conf.close();

    SetProgramArguments({folder + QStringLiteral("Orgadesk")});
    Datenbank().ProgrammDatei = folder + QStringLiteral("Orgadesk");
    ASSERT_TRUE(Datenbank().OpenMandant(3));
    FbConnection &connection = Datenbank().dbMandant.Connection();
    {
        FbTransaction rows(connection);
        WindowRows::insert(rows);
        rows.commit();
    }

    Tam_Main &main = am_Main();
    setMainForm(&main);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // On the screen of 1024 x 768, the font size set as the font-size dialog sets it.
    main.resize(1024, 768);
    if (fontSize > 0) {
        SetvzkFontSizeEnabled(true);
        main.SetFontSize(fontSize);
    }
    QElapsedTimer time;
    time.start();
    QStringList findings;
    int steps = 0;
    {
        Walker walk(main, [&connection] { return connection.activeWriteTransactions(); });
        walk.Run();
        findings = walk.Findings;
        steps = walk.Steps;
    }
    std::cout << "Walk: " << steps << " steps in " << time.elapsed() / 1000 << " s\n";
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();

    setMainForm(nullptr);
    SetvzkFontSizeEnabled(false);
    SingleInstances::releaseAll();
    SetProgramArguments({});
    BundeslandAbfrage::exchange(std::move(land));
}

INSTANTIATE_TEST_SUITE_P(Schrift, Walk, ::testing::Values(0, 24), [](const ::testing::TestParamInfo<int> &Info) {
    return Info.param ? std::to_string(Info.param) + "pt" : std::string("Standard");
});

}  // namespace

#include "Walk_test.moc"
