/*
 * Sets up everything the program needs to run unattended, sends a Walker through its main window
 * and hands back what it found. A global test environment first moves the home, the search path
 * and the network variables to a temporary folder. WalkThrough then prepares a database copy and a
 * connection file, opens the database, lets the caller fill it and shows the main window. The walk
 * comes last, and its results are copied out before the process-wide settings are put back for the
 * next walk.
 */
#include "WalkRun.h"

#include "WalkTargets.h"
#include "Walker.h"

#include "BundeslandAbfrage.h"
#include "DefinitionDatabase.h"
#include "GermanTranslation.h"
#include "FbConnection.h"
#include "MainForm.h"
#include "ProgrammHooks.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestApplication.h"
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
#include <memory>
#include <optional>

namespace {

// Stands in for the question about the federal state: WalkThrough exchanges it in, and the answer
// is a constant, so nothing waits for a user.
struct NordrheinWestfalen : BundeslandAbfrage {
    TLand Frage() override { return TLand::NW; }
};

// The desktop's programs for files, web and mail addresses: they take what they get.
class Desktop : public QObject {
    Q_OBJECT

public:
    Desktop()
    {
        // The handler is found by the slot's name as text, so "open" must stay the name of the
        // slot below, and the class needs its Q_OBJECT.
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Qt keeps a pointer to this object for each scheme. Without the removal a link opened after
    // the walk would call a destroyed object.
    ~Desktop() override
    {
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

public slots:
    void open(const QUrl &) {}
};

// The order of the members matters: home is built first, because the values of the variables
// contain its path. The constructor's body runs after both and writes the helper scripts, which
// end with 0 so that a caller sees success.
struct HomeFolder {
    HomeFolder()
    {
        QDir(home.path()).mkpath(QStringLiteral("bin"));
        for (const char *helper : {"xdg-email", "xdg-open"}) {
            QFile stub(home.filePath(QStringLiteral("bin/") + QLatin1String(helper)));
            stub.open(QIODevice::WriteOnly);
            stub.write("#!/bin/sh\nexit 0\n");
            stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QByteArray file(const char *name) const { return QFile::encodeName(home.filePath(QLatin1String(name))); }

    QTemporaryDir home;
    // PATH holds nothing but the private bin folder, so a program looked up by name is found only
    // if it is one of the two scripts.
    ScopedEnvironment variables[11] = {
        {"HOME", QFile::encodeName(home.path())},
        {"XDG_DATA_HOME", file("local")},
        {"XDG_CONFIG_HOME", file("config")},
        {"XDG_DOCUMENTS_DIR", file("Dokumente")},
        {"TMPDIR", QFile::encodeName(home.path())},
        {"PATH", file("bin")},
        {"CUPS_SERVER", file("kein-cups.sock")},
        {"http_proxy", "http://127.0.0.1:9"},
        {"https_proxy", "http://127.0.0.1:9"},
        {"all_proxy", "http://127.0.0.1:9"},
        {"no_proxy", "localhost,127.0.0.1"},
    };
};

// The home, for every test of the program.
class Home : public ::testing::Environment {
public:
    void SetUp() override { m_folder = std::make_unique<HomeFolder>(); }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<HomeFolder> m_folder;
};

// GoogleTest takes ownership of the environment, so the new has no delete here. Being initialised
// at namespace scope, it is registered before main starts the tests.
const auto *const walkHome = ::testing::AddGlobalTestEnvironment(new Home);

}  // namespace

WalkResult WalkThrough(int FontSize, const QString &Shots, const std::function<void(FbConnection &)> &Fill,
                       Walker::Options Options)
{
    // The optional stays empty when ORGA_SHOTS is not set; otherwise it holds the changed variable
    // until this function returns.
    std::optional<ScopedEnvironment> shots;
    if (const QString folder = qEnvironmentVariable("ORGA_SHOTS"); !folder.isEmpty()) {
        const QString own = folder + u'/' + Shots;
        QDir().mkpath(own);
        shots.emplace("ORGA_SHOTS", QFile::encodeName(own));
    }
    TestApplication::instance();
    // Qt's German texts, as the program loads them at its start: the walk sees the file
    // dialogs a user sees, and their English would be a finding.
    static const bool german = InstallGermanTranslation();
    // The static keeps the result of the one installation, so a second walk in the same process
    // checks it without installing again.
    EXPECT_TRUE(german) << "Qt's German texts (qtbase_de) are missing";
    InstallProgrammHooks();
    Desktop desktop;
    ScopedHeadless ui;
    // The former answerer is kept here and exchanged back in after the walk.
    std::unique_ptr<BundeslandAbfrage> land = BundeslandAbfrage::exchange(std::make_unique<NordrheinWestfalen>());

    DefinitionCopy db = DefinitionDatabase::freshCopy();
    const QString folder = QFileInfo(db.path).absolutePath() + QStringLiteral("/prog/");
    QDir().mkpath(folder);
    db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'PROJEKTBUILD', '%1')")
                   .arg(TDatenbank::ProgrammBuild));
    // Committed and detached before OpenMandant, since the program opens the same database through
    // its own connection and would not see an uncommitted row.
    db.commit();
    db.connection->detach();
    QFile conf(folder + QStringLiteral("Orgadesk.ibconf"));
    if (!conf.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "the connection file cannot be written";
        return {};
    }
    conf.write(("DATABASE=" + db.path + "\r\nUSER_NAME=SYSDBA\r\n").toUtf8());
    conf.close();

    SetProgramArguments({folder + QStringLiteral("Orgadesk")});
    Datenbank().ProgrammDatei = folder + QStringLiteral("Orgadesk");
    WalkResult result;
    if (!Datenbank().OpenMandant(3)) {
        ADD_FAILURE() << "the database does not open";
        return result;
    }
    FbConnection &connection = Datenbank().dbMandant.Connection();
    Fill(connection);

    Tam_Main &main = am_Main();
    setMainForm(&main);
    main.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.resize(1024, 768);
    if (FontSize > 0) {
        SetvzkFontSizeEnabled(true);
        main.SetFontSize(FontSize);
    }
    QElapsedTimer time;
    time.start();
    {
        // A part meets only its share of the menu, so the full list would make each window of the
        // other parts a finding. Only an undivided walk gets the default targets.
        if (Options.Targets.isEmpty() && Options.Parts == 1)
            Options.Targets = WalkTargets();
        // The walker lives in a block of its own: its destructor puts the former interaction back
        // while the main form is still set. That is also why the results are copied out inside the
        // block.
        Walker walk(main, [&connection] { return connection.activeWriteTransactions(); }, std::move(Options));
        walk.Run();
        // ORGA_WALK_TRACE=1 names every window and dialog reached, to keep the list of targets.
        if (qEnvironmentVariableIsSet("ORGA_WALK_TRACE")) {
            QStringList reached(walk.Reached.begin(), walk.Reached.end());
            reached.sort();
            std::cerr << "Reached: " << qPrintable(reached.join(u' ')) << std::endl;
        }
        result.Findings = walk.Findings;
        result.Steps = walk.Steps;
        result.Reached = walk.Reached;
        result.Confirmed = walk.Confirmed;
        result.ReadBackPassed = walk.ReadBackPassed;
    }
    std::cout << "Walk: " << result.Steps << " steps in " << time.elapsed() / 1000 << " s\n";

    // Undoes what outlives this function. A walk with FontSize 0 that follows one with a set size
    // relies on the option being off again.
    setMainForm(nullptr);
    SetvzkFontSizeEnabled(false);
    SingleInstances::releaseAll();
    SetProgramArguments({});
    BundeslandAbfrage::exchange(std::move(land));
    return result;
}

#include "WalkRun.moc"
