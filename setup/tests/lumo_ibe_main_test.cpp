/*
 * Drives the Confwerk window as a user would, by setting fields and clicking buttons, and then
 * compares the dialog, the messages and the saved connection file. Each test starts with a
 * definition in its own program folder; a connection file, where one is needed, is written before
 * the window opens, because the window fills itself while it is built. Messages and questions go
 * to the headless interaction object, which records them and gives the answers queued beforehand.
 * Two tests go further and use an embedded Firebird database and the ping window.
 */
#include "lumo_ibe_main.h"

#include "ibce_ping.h"
#include "jqnIBConfigFile.h"
#include "jqnIBDACConnection.h"
#include "NameValueLines.h"
#include "support/SetupTest.h"

#include "Exceptions.h"
#include "TestDatabase.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

namespace {

class ConfwerkWindowTest : public SetupTest {
protected:
    void SetUp() override
    {
        // The base part comes first: it checks the temporary folder and makes it the program
        // folder the window will read from.
        SetupTest::SetUp();
        WriteDefinition(QStringLiteral("Orgadesk.ibconf"));
    }

    // The window reads the definition and the connection file in its constructor, so both must be
    // in place before this call; a later WriteConfig does not show in a window already open.
    std::unique_ptr<Tam_ConfwerkMain> Open()
    {
        auto window = std::make_unique<Tam_ConfwerkMain>();
        window->show();
        return window;
    }

    void WriteConfig(const QByteArray &Lines) const { WriteBytes(QStringLiteral("Orgadesk.ibconf"), Lines); }
    QStringList Config() const { return Lines(QStringLiteral("Orgadesk.ibconf")); }
    // A missing key and an empty value both come back as an empty string. Tests that must tell
    // them apart look for -1 from NameValueIndex.
    QString ConfigValue(const QString &Key) const { return NameValueGet(Config(), Key); }

    // The last message shown, as kind and text.
    QString LastMessage() const
    {
        // Only the text is returned, empty if nothing was shown; a test that cares about the kind
        // reads interaction->messages itself.
        return interaction->messages.isEmpty() ? QString() : interaction->messages.last().text;
    }
};

TEST_F(ConfwerkWindowTest, OpensWithTheDefinitionsDefaults)
{
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumo-IBConf-Editor"));
    EXPECT_EQ(window->edIBConf->text(), QStringLiteral("Orgadesk.ibconf"));
    EXPECT_TRUE(window->rbNetzwerkrechner->isChecked());
    EXPECT_EQ(window->edDatenbank->text(), TfmMain::ProgramFolder() + QStringLiteral("Orgadesk.fdb"));
    EXPECT_EQ(window->edNutzer->text(), QStringLiteral("sysdba"));
    EXPECT_EQ(window->edPasswort->text(), QStringLiteral("vogelhaus"));
    EXPECT_EQ(window->edPasswort->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window->edServer->isEnabled());
    // The number of instances depends on the machine, so the rule is checked instead of a fixed
    // state: the box is enabled only if there are at least two to choose from.
    EXPECT_EQ(window->cbInstanz->isEnabled(), window->cbInstanz->count() >= 2);
    // Every named component is reachable by its name.
    for (const char *name : {"rbKeinNetzwerk", "rbNetzwerkrechner", "rbServer", "edServer", "cbInstanz", "edNutzer",
                             "edPasswort", "edDatenbank", "edIBConf", "btSpeichern", "btAbbrechen", "fbServer", "db"})
        EXPECT_NE(window->findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ConfwerkWindowTest, MissingDefinitionRaises)
{
    // SetUp has already written the definition, so it has to be removed before the constructor
    // looks for it.
    QFile::remove(Path(QStringLiteral("jqnROZidiDovavi.dat")));
    EXPECT_THROW(Tam_ConfwerkMain(), EFileError);
}

TEST_F(ConfwerkWindowTest, ServerKindsShownAndSaved)
{
    struct Case {
        QByteArray serverLine;
        const char *checked;
        QString savedServer;
        QString savedRemote;  // _SERVER
    };
    const Case cases[] = {
        {"", "rbKeinNetzwerk", QString(), QStringLiteral("fern")},
        {"#SERVER=db9\r\n", "rbKeinNetzwerk", QString(), QStringLiteral("fern")},
        {"SERVER=LocalHost\r\n", "rbNetzwerkrechner", QStringLiteral("127.0.0.1"), QStringLiteral("fern")},
        {"SERVER=127.0.0.1\r\n", "rbNetzwerkrechner", QStringLiteral("127.0.0.1"), QStringLiteral("fern")},
        {"SERVER=db1\r\n", "rbServer", QStringLiteral("db1"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serverLine.constData());
        // The whole file is replaced, so nothing saved by the case before carries over.
        WriteConfig(c.serverLine + "_SERVER=fern\r\nDATABASE=/daten/x.fdb\r\nUSER_NAME=sysdba\r\n");
        auto window = Open();
        auto *checked = window->findChild<QRadioButton *>(QString::fromLatin1(c.checked));
        ASSERT_NE(checked, nullptr);
        EXPECT_TRUE(checked->isChecked());
        EXPECT_EQ(window->edServer->isEnabled(), window->rbServer->isChecked());
        EXPECT_EQ(window->btDatenbankAuswahl->isHidden(), window->rbServer->isChecked());
        // The field shows the remembered remote name even while it is disabled; only for "db1"
        // does SERVER itself supply the text.
        EXPECT_EQ(window->edServer->text(), c.savedServer == QStringLiteral("db1") ? QStringLiteral("db1") : QStringLiteral("fern"));
        window->btSpeichern->click();
        // Saving closes the window, so a window still visible here would mean that the save was
        // refused.
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(ConfigValue(QStringLiteral("SERVER")), c.savedServer);
        EXPECT_EQ(ConfigValue(QStringLiteral("_SERVER")), c.savedRemote);
        EXPECT_EQ(ConfigValue(QStringLiteral("DATABASE")), QStringLiteral("/daten/x.fdb"));
        // Without a password there is no PASSWORD line, but isKey is written.
        EXPECT_EQ(NameValueIndex(Config(), QStringLiteral("PASSWORD")), -1);
        EXPECT_EQ(ConfigValue(QStringLiteral("isKey")), QStringLiteral("JA"));
    }
}

TEST_F(ConfwerkWindowTest, TypedRemoteServerSurvivesALocalChoice)
{
    auto window = Open();
    window->rbServer->click();
    EXPECT_TRUE(window->edServer->isEnabled());
    window->edServer->setText(QStringLiteral("dbhost"));
    window->rbKeinNetzwerk->click();
    EXPECT_FALSE(window->edServer->isEnabled());
    EXPECT_FALSE(window->cbInstanz->isEnabled());
    window->btSpeichern->click();
    // The key must be gone altogether, which an empty value would not prove.
    EXPECT_EQ(NameValueIndex(Config(), QStringLiteral("SERVER")), -1);
    EXPECT_EQ(ConfigValue(QStringLiteral("_SERVER")), QStringLiteral("dbhost"));

    // A second window knows only what the file holds, so the remembered name must have made the
    // trip through _SERVER.
    auto again = Open();
    EXPECT_TRUE(again->rbKeinNetzwerk->isChecked());
    again->rbServer->click();
    EXPECT_EQ(again->edServer->text(), QStringLiteral("dbhost"));
    again->btSpeichern->click();
    EXPECT_EQ(ConfigValue(QStringLiteral("SERVER")), QStringLiteral("dbhost"));
    // Once the name is the active server again, the remembered copy is removed.
    EXPECT_EQ(NameValueIndex(Config(), QStringLiteral("_SERVER")), -1);
}

TEST_F(ConfwerkWindowTest, SavingKeepsUnknownLinesAndScramblesThePassword)
{
    WriteConfig("HINTERGRUNDFARBE=$00C0FFC0\r\n# Zentrale\r\nSERVER=db1\r\nFirebird=nein\r\nPASSWORD=geheim\r\n"
                "USER_NAME=admin\r\nDATABASE=/daten/x.fdb\r\n");
    auto window = Open();
    EXPECT_EQ(window->edPasswort->text(), QStringLiteral("geheim"));  // plain without isKey
    window->edPasswort->setText(QStringLiteral("Straße1"));
    window->btSpeichern->click();

    const QStringList saved = Config();
    // Lines the dialog does not know, the "#" line among them, keep their text and place, and the
    // changed SERVER stays between them and the rest.
    EXPECT_EQ(saved.mid(0, 3), (QStringList{QStringLiteral("HINTERGRUNDFARBE=$00C0FFC0"), QStringLiteral("# Zentrale"),
                                            QStringLiteral("SERVER=db1")}));
    const QString scrambled = ConfigValue(QStringLiteral("PASSWORD"));
    // The password has seven characters, so the text is 2 + 14 = 16 long: two in front and two for
    // each character. "ß" counts as one; as UTF-8 it would take two bytes and make 18.
    EXPECT_EQ(scrambled.size(), 2 + 2 * 7);
    EXPECT_EQ(DecodeConfigPassword(scrambled), QStringLiteral("Straße1"));
    EXPECT_EQ(ConfigValue(QStringLiteral("isKey")), QStringLiteral("JA"));
    EXPECT_EQ(ConfigValue(QStringLiteral("USER_NAME")), QStringLiteral("admin"));

    // Read back: the dialog shows what it saved, and saving again scrambles anew.
    auto again = Open();
    EXPECT_TRUE(again->rbServer->isChecked());
    EXPECT_EQ(again->edPasswort->text(), QStringLiteral("Straße1"));
    // The scramble starts from a random byte (one of 256), so one save in 256 repeats the last
    // text: a new text within eight saves shows that each save scrambles anew.
    bool changed = false;
    // Clicking still saves after the first save has closed the window, since click() needs an
    // enabled button, not a visible one. If the start bytes are independent, all eight repeat the
    // first text with a chance of 1 in 256 to the eighth power.
    for (int save = 0; save < 8 && !changed; ++save) {
        again->btSpeichern->click();
        changed = ConfigValue(QStringLiteral("PASSWORD")) != scrambled;
        EXPECT_EQ(DecodeConfigPassword(ConfigValue(QStringLiteral("PASSWORD"))), QStringLiteral("Straße1"));
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(Config().first(), QStringLiteral("HINTERGRUNDFARBE=$00C0FFC0"));
}

TEST_F(ConfwerkWindowTest, PasswordTheFileCannotHoldIsRefused)
{
    WriteConfig("HINTERGRUNDFARBE=$00C0FFC0\r\nSERVER=db1\r\n");
    // Taken before the window opens, so that the comparison at the end covers opening as well as
    // the refused save.
    const QByteArray before = Bytes(QStringLiteral("Orgadesk.ibconf"));
    auto window = Open();
    // The euro sign has no place in Latin-1, the encoding in which these tests read the file.
    window->edPasswort->setText(QStringLiteral("5€uro"));
    window->btSpeichern->click();
    // The window stays open after a refusal so the password can be corrected.
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(interaction->messages.size(), 1);
    EXPECT_EQ(interaction->messages.first().kind, UserInteraction::Kind::Error);
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Das Paßwort enthält das Zeichen „€“"))) << qPrintable(LastMessage());
    EXPECT_EQ(Bytes(QStringLiteral("Orgadesk.ibconf")), before);
}

TEST_F(ConfwerkWindowTest, BrokenScrambledPasswordIsReportedAndCanBeMended)
{
    // "geheim" is plain text, but isKey=JA claims that it is scrambled, so decoding fails.
    WriteConfig("SERVER=db1\r\nPASSWORD=geheim\r\nisKey=JA\r\n");
    auto window = Open();
    ASSERT_EQ(interaction->messages.size(), 1);
    // The failure costs only the password: it is reported as one message, the field stays empty
    // and the other values are still shown.
    EXPECT_TRUE(window->rbServer->isChecked());
    EXPECT_TRUE(window->edPasswort->text().isEmpty());
    window->edPasswort->setText(QStringLiteral("neu"));
    window->btSpeichern->click();
    EXPECT_EQ(DecodeConfigPassword(ConfigValue(QStringLiteral("PASSWORD"))), QStringLiteral("neu"));
}

TEST_F(ConfwerkWindowTest, ButtonsRestoreDefaultsAndShowThePassword)
{
    // Replaces the definition written by SetUp. The connection file then gets different values, so
    // each button has something visible to restore.
    WriteDefinition(QStringLiteral("Orgadesk.ibconf"), QStringLiteral("USER_NAME=\"admin\" DATABASE=\"Daten\\m.fdb\""));
    WriteConfig("USER_NAME=jemand\r\nDATABASE=/anders.fdb\r\nPASSWORD=x\r\n");
    auto window = Open();
    window->btNutzerDefault->click();
    EXPECT_EQ(window->edNutzer->text(), QStringLiteral("admin"));
    window->btDatenbankHistory->click();
    EXPECT_EQ(window->edDatenbank->text(), TfmMain::ProgramFolder() + QStringLiteral("Daten/m.fdb"));
    window->btPasswortDefault->click();
    // The definition names no password, so the button brings back the built-in default.
    EXPECT_EQ(window->edPasswort->text(), QStringLiteral("vogelhaus"));

    // The answer must be queued before the click, because the question is asked and answered
    // before click() returns.
    interaction->queueAnswer(UserInteraction::Button::No);
    window->btPasswortZeigen->click();
    EXPECT_EQ(window->edPasswort->echoMode(), QLineEdit::Password);
    EXPECT_EQ(LastMessage(), QStringLiteral("Paßwort wirklich anzeigen?"));
    interaction->queueAnswer(UserInteraction::Button::Yes);
    window->btPasswortZeigen->click();
    EXPECT_EQ(window->edPasswort->echoMode(), QLineEdit::Normal);
    window->btPasswortZeigen->click();  // masking asks nothing
    EXPECT_EQ(window->edPasswort->echoMode(), QLineEdit::Password);
    // Three clicks, but only two questions: one for the refusal and one for the consent.
    EXPECT_EQ(interaction->messages.size(), 2);
}

TEST_F(ConfwerkWindowTest, AnotherConnectionFileIsShownAndSavedUnderItsName)
{
    WriteBytes(QStringLiteral("Zweit.IBConf"), "SERVER=db2\r\nUSER_NAME=zweit\r\nDATABASE=/z.fdb\r\nFARBE=rot\r\n");
    auto window = Open();
    // A full path is passed, but the field shows only the name part, which is later joined to the
    // program folder for saving.
    window->LoadIBConf(Path(QStringLiteral("Zweit.IBConf")));
    EXPECT_EQ(window->edIBConf->text(), QStringLiteral("Zweit.IBConf"));
    EXPECT_TRUE(window->rbServer->isChecked());
    EXPECT_EQ(window->edNutzer->text(), QStringLiteral("zweit"));
    window->edNutzer->setText(QStringLiteral("dritt"));
    window->btSpeichern->click();
    const QStringList saved = Lines(QStringLiteral("Zweit.IBConf"));
    EXPECT_EQ(NameValueGet(saved, QStringLiteral("USER_NAME")), QStringLiteral("dritt"));
    EXPECT_EQ(NameValueGet(saved, QStringLiteral("FARBE")), QStringLiteral("rot"));
    // The save follows the name in the field, so the definition's own file is never created.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Orgadesk.ibconf"))));

    // The error comes out as an exception here because the method is called directly. The button
    // after it returns to the name given in the definition.
    EXPECT_THROW(window->LoadIBConf(Path(QStringLiteral("fehlt.IBConf"))), EFileError);
    window->btIBConfHistory->click();
    EXPECT_EQ(window->edIBConf->text(), QStringLiteral("Orgadesk.ibconf"));
}

TEST_F(ConfwerkWindowTest, DatabaseAndServerTestsOnAnEmbeddedDatabase)
{
    const QString file = TestDatabase::instance().path();
    auto window = Open();
    // Without a network there is no server, and Firebird opens the file embedded in this process.
    window->rbKeinNetzwerk->click();
    window->edDatenbank->setText(file);
    window->edNutzer->setText(QStringLiteral("SYSDBA"));
    window->edPasswort->clear();
    // The test button needs a password even for an embedded database. Its content does not matter
    // there, as embedded Firebird does not check it, so "x" will do.
    EXPECT_FALSE(window->btDatenbankTest->isEnabled());
    window->edPasswort->setText(QStringLiteral("x"));
    // Clicking a disabled button does nothing, so the test stops here instead of failing later
    // over a missing message.
    ASSERT_TRUE(window->btDatenbankTest->isEnabled());

    window->btDatenbankTest->click();
    ASSERT_EQ(interaction->messages.size(), 1);
    EXPECT_EQ(interaction->messages.last().kind, UserInteraction::Kind::Information);
    EXPECT_EQ(LastMessage(), QStringLiteral("Einstellungen ok"));
    // The check closes its connection again and leaves the window's database object unconnected.
    EXPECT_FALSE(window->db->Connected());

    window->btServerInfo->click();
    ASSERT_EQ(interaction->messages.size(), 2);
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Einstellungen ok (Serverversion: "))) << qPrintable(LastMessage());
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Firebird"))) << qPrintable(LastMessage());
    EXPECT_TRUE(window->edServerURL->text().isEmpty());  // local: no server URL

    const QString missing = Path(QStringLiteral("fehlt.fdb"));
    window->edDatenbank->setText(missing);
    window->btDatenbankTest->click();
    ASSERT_EQ(interaction->messages.size(), 3);
    EXPECT_EQ(interaction->messages.last().kind, UserInteraction::Kind::Error);
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Die Datenbank „%1“ kann nicht geöffnet werden").arg(missing)))
        << qPrintable(LastMessage());
    // Testing a path must not create the database it names.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Accepts two outcomes, because the system may deny ping to an ordinary program: a full set of
// EchoCount answers, or the message about the denial. Fewer answers without that message count as
// a failure.
bool PingedOrRefused(const QString &Memo)
{
    return Memo.count(QStringLiteral("Antwortzeit <= ")) == TfmPing::EchoCount ||
           Memo.contains(QStringLiteral("Das System erlaubt diesem Programm keine Ping-Anfragen"));
}

TEST_F(ConfwerkWindowTest, PingWindowOnLocalHost)
{
    TfmPing ping(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ping.windowTitle(), QStringLiteral("Server testen"));
    // The button is enabled only when the run is over, which the button test below uses as its
    // sign that the window can be closed.
    EXPECT_FALSE(ping.btOK->isEnabled());
    ping.RunPing();
    EXPECT_TRUE(ping.btOK->isEnabled());
    EXPECT_TRUE(PingedOrRefused(ping.mmPing->toPlainText())) << qPrintable(ping.mmPing->toPlainText());

    // The ending ".invalid" is reserved and never resolves, so the lookup fails on any network.
    TfmPing unknown(QStringLiteral("host.invalid"));
    unknown.RunPing();
    const QString memo = unknown.mmPing->toPlainText();
    EXPECT_TRUE(memo.endsWith(QStringLiteral("Server nicht gefunden")) ||
                memo.contains(QStringLiteral("Das System erlaubt diesem Programm keine Ping-Anfragen")))
        << qPrintable(memo);
}

TEST_F(ConfwerkWindowTest, PingButtonFillsAnEmptyRemoteServer)
{
    auto window = Open();
    window->rbServer->click();
    window->edServer->clear();
    QString memo;
    // The ping window is modal: close it once its test has ended.
    QTimer closer;
    // btPing->click() does not return while the ping window is open, so this timer, started before
    // it, has to do the closing from inside the modal loop. It looks again every 20 ms until OK is
    // enabled, and copies the text before the click, while the window surely still exists.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *ping = window->findChild<TfmPing *>(); ping && ping->btOK->isEnabled()) {
            memo = ping->mmPing->toPlainText();
            ping->btOK->click();
        }
    });
    closer.start(20);
    window->btPing->click();
    closer.stop();
    // The empty field was filled with the local address, so the ping had a target.
    EXPECT_EQ(window->edServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(PingedOrRefused(memo)) << qPrintable(memo);
}

}  // namespace
