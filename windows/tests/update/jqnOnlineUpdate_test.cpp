// The online update against a loopback HTTPS server whose certificate the test makes and
// names as the CA file: the file list, the verdicts, the size check of the installer, the
// proxy checks and the failures of a missing or unreachable server.

#include "jqnOnlineUpdate.h"

#include "HttpsDownload.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqnIniFile.h"
#include "jqnWizard.h"
#include "jqn_tools.h"
#include "../../../platform/net/tests/LoopbackHttpsServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The tests prepare and check the entries of this ini section directly, so the name must match the
// one the update code reads.
const QString Section = QStringLiteral("Online-Update");

// The program's ini file lives in a home of its own for the whole test program.
class UpdateHome : public ::testing::Environment {
public:
    // The variable has to be set before the ini folder is asked for, otherwise the folder would
    // lie in the user's real data directory. The folder is then created, as the temporary home
    // starts out empty.
    void SetUp() override
    {
        TestApplication::instance();
        home = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        QString folder;
        GetIniFolder(folder);
        QDir().mkpath(folder);
    }
    // Puts the variable back while the temporary directory still exists. The directory goes later,
    // with the environment object.
    void TearDown() override { home.reset(); }
    QTemporaryDir dir;
    std::unique_ptr<ScopedEnvironment> home;
};
const auto *const environment = ::testing::AddGlobalTestEnvironment(new UpdateHome);

// Builds a list with two entries. The first one is there to be passed over, and the second is
// written in capitals while the form looks for update.exe, so the search by name must ignore case.
QByteArray FileList(const QString &version, const QString &date, qint64 size)
{
    // The size fills %1. Date and version go in together as %2 and %3, so a percent sign in one of
    // them could not be taken for a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Update><Files>"
                          "<File Name=\"readme.txt\" Size=\"10\" Date=\"2020/01/01 00:00:00\" Version=\"1.0\"/>"
                          "<File Name=\"UPDATE.EXE\" Size=\"%1\" Date=\"%2\" Version=\"%3\"/>"
                          "</Files></Update>\r\n")
        .arg(size)
        .arg(date, version)
        .toUtf8();
}

// One server serves the whole suite, while the ini section is written anew for each test. A test
// that needs a file on the server adds its own before the check.
class OnlineUpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new LoopbackHttpsServer(QStringLiteral("updateserver"), QStringLiteral("vink47"));
    }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        TjqnIniFile &ini = GlobalIniFile();
        // Clears what an earlier test stored, such as a channel or a proxy. The proxy test relies
        // on that key being absent at its start.
        ini.EraseSection(Section);
        const QString base = server->Url(QString());
        ini.WriteString(Section, QStringLiteral("Update-Server"), base);
        ini.WriteString(Section, QStringLiteral("Erprober-Server"), base + QStringLiteral("erprober/"));
        // Names the certificate of the loopback server as the CA file, so that the TLS connection
        // to it can be verified.
        ini.WriteString(Section, QStringLiteral("CA-Datei"), server->CaFile());
    }
    // Removes a downloaded installer, so it is not found by the next test or left behind in the
    // temporary folder.
    void TearDown() override { QFile::remove(GetTempPathStr() + QStringLiteral("update.exe")); }

    // channelChoice is the highest channel index on offer: 1 gives two entries, 2 also allows
    // channel 2. The last argument is the installed version with which the offered one is
    // compared.
    static std::unique_ptr<TfmSimlpeUpload> Form(int channelChoice = 0)
    {
        return std::make_unique<TfmSimlpeUpload>(QStringLiteral("Online-Update"), QStringLiteral("Kita"), channelChoice,
                                                 UpdateListName(0), UpdateExeName(0), QStringLiteral("5.2.2536.0"));
    }

    static LoopbackHttpsServer *server;
    ScopedHeadless ui;
};

LoopbackHttpsServer *OnlineUpdateTest::server = nullptr;

// The verdict is 2 for a newer offer, 1 for an equal one and 0 for an older one. The version
// decides first, part by part as numbers, so 1.10 is above 1.9 and a later date does not help the
// older version. Only equal versions are compared by their day.
TEST(OnlineUpdateRules, CompareUpdateVersionsThenDays)
{
    const TDateTime day = TDateTime::encodeDate(2023, 7, 10);
    struct Case {
        const char *local, *offered;
        double offeredDays;
        int expected;
    };
    for (const Case c : {Case{"2.0.0", "2.0.1", 0, 2}, Case{"2.0.1", "2.0.0", 5, 0}, Case{"2.0.0", "2.0.0", 1, 2},
                         Case{"2.0.0", "2.0.0", 0.9, 1}, Case{"2.0.0", "2.0.0", -0.1, 0}, Case{"1.2", "1.2.1", 0, 2},
                         Case{"1.10", "1.9", 3, 0}}) {
        // The local file is from noon. An offer at 0.9 is from 21:36 of the same day and counts as
        // equal, though it is later by the clock; one at -0.1 belongs to the day before and is
        // older.
        const TDateTime local = day.addDays(0.5);
        EXPECT_EQ(CompareUpdate(QString::fromLatin1(c.local), QString::fromLatin1(c.offered), local,
                                day.addDays(c.offeredDays)),
                  c.expected)
            << c.local << " " << c.offered << " " << c.offeredDays;
    }
    EXPECT_EQ(ProgramDate().value(), 45117);
    EXPECT_EQ(UpdateExeName(0), QStringLiteral("update.exe"));
    // A number above 0 goes between name and extension, while 0 leaves the plain name.
    EXPECT_EQ(UpdateExeName(3), QStringLiteral("update.3.exe"));
    EXPECT_EQ(UpdateListName(0), QStringLiteral("update.log"));
    EXPECT_EQ(UpdateListName(12), QStringLiteral("update.12.log"));
}

TEST_F(OnlineUpdateTest, AddressesPerChannelAndMissingServer)
{
    const QString base = server->Url(QString());
    EXPECT_EQ(UpdateURL(QStringLiteral("Kita"), QStringLiteral("update.log"), 0), base + QStringLiteral("Kita/update.log"));
    EXPECT_EQ(UpdateURL(QString(), QStringLiteral("update.log"), 0), base + QStringLiteral("update.log"));
    EXPECT_EQ(UpdateURL(QString(), QStringLiteral("update.log"), 1), base + QStringLiteral("erprober//update.log"));
    // The set-up names no server for channel 2, so the call has to throw. The exception is caught
    // by hand because its text is checked: it must name both the channel and the missing ini
    // entry.
    try {
        UpdateURL(QStringLiteral("Kita"), QStringLiteral("update.log"), 2);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Entwicklerversion installieren\" ist kein Update-Server")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Entwickler-Server\"")));
    }
    auto form = Form(2);
    // Choosing the same channel in the window must not throw; the problem is shown in a label
    // instead.
    form->cbTyp->setCurrentIndex(2);
    EXPECT_FALSE(form->lbServer->text().isEmpty()) << "the window says that no server is named";
}

TEST_F(OnlineUpdateTest, CheckShowsTheOfferedFileAndItsVerdict)
{
    // The offered version is one build above the installed 5.2.2536.0, and 5120 bytes are shown as
    // 5 KB.
    server->AddFile(QStringLiteral("Kita/update.log"), FileList(QStringLiteral("5.2.2537.0"), QStringLiteral("2023/07/11 10:00:00"), 5120));
    auto form = Form();
    ASSERT_TRUE(form->Check());
    EXPECT_EQ(form->lbVersion->text(), QStringLiteral("Programmversion 5.2.2537.0"));
    EXPECT_EQ(form->lbDatum->text(), QStringLiteral("vom 11.07.2023"));
    EXPECT_EQ(form->lbGroesse->text(), QStringLiteral("Größe 5 KB"));
    EXPECT_EQ(form->lbErgebnis->text(), QStringLiteral("Neues Update vorhanden"));
    EXPECT_TRUE(form->cbUpdate->isEnabled());
    EXPECT_TRUE(form->cbUpdate->isChecked());
    EXPECT_TRUE(form->tsDownload->RuntimeVisible());

    // The same version: the running program's file is newer than the offered day.
    server->AddFile(QStringLiteral("Kita/update.log"), FileList(QStringLiteral("5.2.2536.0"), QStringLiteral("2023/07/11 10:00:00"), 5120));
    // Uses the same form again, so the check also has to take back the tick and the enabled state
    // that the first result left.
    ASSERT_TRUE(form->Check());
    EXPECT_EQ(form->lbErgebnis->text(), QStringLiteral("Kein Update möglich"));
    EXPECT_FALSE(form->cbUpdate->isEnabled());
    EXPECT_FALSE(form->cbUpdate->isChecked());

    server->AddFile(QStringLiteral("Kita/update.log"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Update><Files></Files></Update>\r\n"));
    auto unlisted = Form();
    // A list without the installer is still a successful check; only the verdict differs.
    ASSERT_TRUE(unlisted->Check());
    EXPECT_EQ(unlisted->lbErgebnis->text(), QStringLiteral("kein Update vorhanden"));
    // A check that went through has stored the choice of a direct connection.
    EXPECT_EQ(GlobalIniFile().ReadString(Section, QStringLiteral("Proxy"), QString()), QStringLiteral("0"));
}

TEST_F(OnlineUpdateTest, InstallerIsKeptOnlyWithTheListedSize)
{
    const QByteArray installer(3000, 'i');
    server->AddFile(QStringLiteral("Kita/update.exe"), installer);
    const QString target = GetTempPathStr() + QStringLiteral("update.exe");

    // The list names one byte more than the 3000 the server delivers. The version is high enough
    // for an update to be offered, so the size alone makes the download fail.
    server->AddFile(QStringLiteral("Kita/update.log"), FileList(QStringLiteral("9.0"), QStringLiteral("2023/07/11 10:00:00"), 3001));
    auto form = Form();
    ASSERT_TRUE(form->Check());
    EXPECT_FALSE(form->Download());
    EXPECT_FALSE(QFile::exists(target));
    // After the failure neither the file nor a pending installer may remain, or an incomplete
    // update could be started later.
    EXPECT_TRUE(PendingUpdateInstaller().isEmpty());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Es ist ein Fehler beim Laden des Updates aufgetreten"));

    server->AddFile(QStringLiteral("Kita/update.log"), FileList(QStringLiteral("9.0"), QStringLiteral("2023/07/11 10:00:00"), 3000));
    // The form has to check again to learn the corrected size before it loads.
    ASSERT_TRUE(form->Check());
    EXPECT_TRUE(form->Download());
    EXPECT_TRUE(form->Downloaded());
    EXPECT_EQ(QFileInfo(target).size(), 3000);
    // The installer is to be started, so it needs the execute permission as well as the right
    // size.
    EXPECT_TRUE(QFileInfo(target).isExecutable());
    EXPECT_EQ(PendingUpdateInstaller(), target);
}

TEST_F(OnlineUpdateTest, ProxyNeedsHostAndPort)
{
    auto form = Form();
    form->rbProxy->setChecked(true);
    EXPECT_TRUE(form->edPort->isEnabled());
    // Each of the two checks lacks exactly one value: first the port, then the host. Both have to
    // be refused with a message of their own.
    form->edProxy->setText(QStringLiteral("proxy.example"));
    form->edPort->clear();
    EXPECT_FALSE(form->Check());
    form->edPort->setText(QStringLiteral("3128"));
    form->edProxy->clear();
    EXPECT_FALSE(form->Check());
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Bitte einen Wert für den Proxy-Port eingeben"));
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("Bitte ein Wert für den HTTP-Proxy eingeben"));
    EXPECT_FALSE(GlobalIniFile().ValueExists(Section, QStringLiteral("Proxy"))) << "nothing stored, nothing fetched";
    form->rbDirekt->setChecked(true);
    EXPECT_FALSE(form->edPort->isEnabled());
}

TEST_F(OnlineUpdateTest, StoredChannelBeyondTheOfferedOnesFallsBack)
{
    // With two channels on offer the indexes are 0 and 1, so the stored 2 falls back to 0 and not
    // to the nearest one. The second form still finds the 2, which shows that the fallback did not
    // overwrite the entry.
    GlobalIniFile().WriteInteger(Section, QStringLiteral("Update Typ"), 2);
    auto two = Form(1);
    EXPECT_EQ(two->cbTyp->count(), 2);
    EXPECT_EQ(two->Channel(), 0);
    auto three = Form(2);
    EXPECT_EQ(three->Channel(), 2);
    EXPECT_EQ(Form(0)->cbTyp->isVisibleTo(Form(0).get()), false);
}

TEST_F(OnlineUpdateTest, UnreachableServerGivesAClearMessage)
{
    // Points at a loopback port on which no server is expected, so the connection fails without
    // leaving the machine.
    GlobalIniFile().WriteString(Section, QStringLiteral("Update-Server"), QStringLiteral("https://127.0.0.1:1"));
    auto form = Form();
    try {
        form->Check();
        ADD_FAILURE() << "no exception";
    } catch (const EHttpsDownload &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nicht erreichbar"))) << e.message().toStdString();
    }
    GlobalIniFile().WriteString(Section, QStringLiteral("Update-Server"), QStringLiteral("http://127.0.0.1:1"));
    EXPECT_THROW(form->Check(), EHttpsDownload) << "an installer is never fetched without TLS";
}

TEST_F(OnlineUpdateTest, ShowOnlineUpdateWithoutServerSaysSo)
{
    // Takes away the server entries that the set-up wrote.
    GlobalIniFile().EraseSection(Section);
    // Has to be queued before the call below, which blocks while its window is open. The timer
    // fires in that window's event loop, and closing the form there lets the call return.
    QTimer::singleShot(0, [] {
        // The form is made inside ShowOnlineUpdate, so the test has to find it among the top-level
        // windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TfmSimlpeUpload *>(w)) {
                EXPECT_EQ(form->Wizard->ActivePage(), form->tsProxy) << "a failed check stays on the proxy page";
                EXPECT_EQ(form->windowTitle(), QStringLiteral("Online-Update"));
                form->close();
            }
    });
    EXPECT_FALSE(ShowOnlineUpdate(QStringLiteral("Online-Update"), QStringLiteral("Kita"), 0, UpdateListName(0),
                                  UpdateExeName(0), true, QString(), QString()));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("ist kein Update-Server eingetragen")));
}

}  // namespace
