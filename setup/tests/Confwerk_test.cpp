/*
 * Checks how Confwerk turns the "Default" element of its definition into the lines of a connection
 * file. The first tests call FindCmdLineSwitch and the static functions of TfmMain inside the test
 * process; the later ones start the built program with its switch and read the file it leaves
 * behind. Both work in the temporary folder of the fixture, so a definition has to be written
 * there before anything reads it. Expected lists are compared whole, which fixes the order of the
 * lines as well as their values.
 */
#include "ibce_main.h"
#include "jqnIBConfigFile.h"
#include "jqn_XMLFile.h"
#include "lumo_ibe_main.h"
#include "support/SetupTest.h"
#include "Patience.h"

#include "Exceptions.h"
#include "vz7_str_params.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// "FIREBIRD=JA" when the machine's Firebird client library is found, as the defaults say.
QStringList WithFirebird(QStringList Lines, const QString &Instance = QString())
{
    // Whether this line belongs to the defaults depends on the machine, so the expectation asks
    // the same library lookup instead of assuming an answer. It goes last because the lists are
    // compared in order.
    if (QFileInfo(GetFirebirdClientLibrary(Instance)).isFile())
        Lines.append(QStringLiteral("FIREBIRD=JA"));
    return Lines;
}

using ConfwerkTest = SetupTest;

TEST_F(ConfwerkTest, DefaultsOfTheDefinition)
{
    // Scrambling starts from a random byte, so the text is made once and used in both the
    // definition and the expectation; a second call could give another text for the same password.
    const QString scrambled = EncodeConfigPassword(QStringLiteral("geheim"));
    struct Case {
        const char *what;
        QString defaultElement;  // the whole "Default" element
        QStringList expected;    // {dir} stands for the program folder
    };
    // A line isKey=JA is expected only where a scrambled password is given too: the second case
    // has both, the third has isKey="True" alone and gets the plain default password without an
    // isKey line. The third case also gives SERVER as a child element, which counts like an
    // attribute.
    const Case cases[] = {
        {"nothing given: local server, file beside the connection file, the server's login",
         QStringLiteral("<Default/>"),
         WithFirebird({QStringLiteral("SERVER=127.0.0.1"), QStringLiteral("DATABASE={dir}Orgadesk.fdb"),
                       QStringLiteral("USER_NAME=sysdba"), QStringLiteral("PASSWORD=vogelhaus")})},
        {"everything given; a relative database with backslashes lands in the program folder",
         QStringLiteral("<Default SERVER=\"db1\" INSTANCE=\"jqn\" DATABASE=\"Daten\\x.fdb\" USER_NAME=\"admin\" "
                        "PASSWORD=\"%1\" isKey=\"True\" FIREBIRD=\"nein\"/>")
             .arg(scrambled),
         {QStringLiteral("SERVER=db1"), QStringLiteral("INSTANCE=jqn"), QStringLiteral("DATABASE={dir}Daten/x.fdb"),
          QStringLiteral("USER_NAME=admin"), QStringLiteral("isKey=JA"), QStringLiteral("PASSWORD=") + scrambled,
          QStringLiteral("FIREBIRD=nein")}},
        {"isKey without a password: the server's default stays plain",
         QStringLiteral("<Default isKey=\"True\"><SERVER>db2</SERVER></Default>"),
         WithFirebird({QStringLiteral("SERVER=db2"), QStringLiteral("DATABASE={dir}Orgadesk.fdb"),
                       QStringLiteral("USER_NAME=sysdba"), QStringLiteral("PASSWORD=vogelhaus")})},
        {"isKey other than exactly True: the password is plain",
         QStringLiteral("<Default PASSWORD=\"klar\" isKey=\"true\"/>"),
         WithFirebird({QStringLiteral("SERVER=127.0.0.1"), QStringLiteral("DATABASE={dir}Orgadesk.fdb"),
                       QStringLiteral("USER_NAME=sysdba"), QStringLiteral("PASSWORD=klar")})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written by hand because WriteDefinition can only fill in attributes, while a case here
        // may hold child elements. Each pass replaces the definition of the pass before.
        WriteBytes(QStringLiteral("jqnROZidiDovavi.dat"),
                   (QStringLiteral("<?xml version=\"1.0\"?>\r\n<Confwerk Name=\"Orgadesk.ibconf\">") + c.defaultElement +
                    QStringLiteral("</Confwerk>"))
                       .toUtf8());
        TjqnXMLFile xml(QStringLiteral("x"));
        xml.LoadFromFile(TfmMain::DatDatei(), true);
        // The name is joined to the folder without a slash, so ProgramFolder has to end in one;
        // the {dir} marks rely on the same rule.
        EXPECT_EQ(TfmMain::IbConfDatei(xml), TfmMain::ProgramFolder() + QStringLiteral("Orgadesk.ibconf"));
        QStringList expected = c.expected;
        expected.replaceInStrings(QStringLiteral("{dir}"), TfmMain::ProgramFolder());
        EXPECT_EQ(TfmMain::FillDefaults(xml), expected);
    }
}

TEST_F(ConfwerkTest, SwitchNeedsItsPrefix)
{
    const struct {
        QStringList arguments;
        bool found;
    } cases[] = {
        {{QStringLiteral("confwerk"), QStringLiteral("-i")}, true},
        {{QStringLiteral("confwerk"), QStringLiteral("/x"), QStringLiteral("/I")}, true},
        {{QStringLiteral("confwerk"), QStringLiteral("i")}, false},
        {{QStringLiteral("confwerk"), QStringLiteral("-ib")}, false},
        {{QStringLiteral("/i")}, false},  // the program itself is no parameter
    };
    for (const auto &c : cases) {
        // The first entry stands for the program, so the search begins at the second: {"/i"} alone
        // finds nothing, and "-ib" fails because the whole parameter must match.
        SetProgramArguments(c.arguments);
        EXPECT_EQ(FindCmdLineSwitch(QStringLiteral("i")), c.found) << qPrintable(c.arguments.join(u' '));
    }
    // TearDown resets only the program folder, so the arguments are cleared here to keep the last
    // case from reaching a later test.
    SetProgramArguments({});
}

TEST_F(ConfwerkTest, SwitchWithoutDefinitionFails)
{
    // The fresh folder holds no definition. In main the flag "written" is set only after this call
    // has returned, so the same failure makes the program end with 1.
    EXPECT_THROW(TfmMain::ErstellenDefaultDefDatei(), EFileError);
}

// The real program, copied into the test's folder beside its definition.
class ConfwerkProgramTest : public SetupTest {
protected:
    // Gives the exit code, or -1 after a crash, so that a crash cannot pass for the 0 of a
    // successful run.
    int Run(const QStringList &Arguments)
    {
        // SetProgramFolder reaches only the test process. The started program has to lie in the
        // folder itself to find the definition there.
        const QString program = Path(QStringLiteral("confwerk"));
        if (!QFileInfo::exists(program)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(CONFWERK_PROGRAM), program));
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The application object is built before the switch is looked at, so even a run without a
        // window needs a Qt platform; this one needs no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, Arguments);
        EXPECT_TRUE(process.waitForFinished(PatienceMs)) << qPrintable(process.errorString());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

TEST_F(ConfwerkProgramTest, SwitchIWritesTheDefaultFile)
{
    WriteDefinition(QStringLiteral("Orgadesk.ibconf"),
                    QStringLiteral("SERVER=\"db1\" DATABASE=\"Daten\\x.fdb\" USER_NAME=\"admin\" PASSWORD=\"vogel\""));
    ASSERT_EQ(Run({QStringLiteral("-i")}), 0);
    const QString dir = TfmMain::ProgramFolder();
    EXPECT_EQ(Lines(QStringLiteral("Orgadesk.ibconf")),
              WithFirebird({QStringLiteral("SERVER=db1"), QStringLiteral("DATABASE=") + dir + QStringLiteral("Daten/x.fdb"),
                            QStringLiteral("USER_NAME=admin"), QStringLiteral("PASSWORD=vogel")}));
    // CR LF after every line, no byte-order mark.
    EXPECT_EQ(Bytes(QStringLiteral("Orgadesk.ibconf")),
              (Lines(QStringLiteral("Orgadesk.ibconf")).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

TEST_F(ConfwerkProgramTest, SwitchIOverwritesTheConnectionButKeepsOtherKeys)
{
    WriteDefinition(QStringLiteral("Orgadesk.IBConf"), QStringLiteral("SERVER=\"db1\" USER_NAME=\"admin\""));
    // The existing file differs in case from the definition's name: it is the one meant.
    WriteBytes(QStringLiteral("orgadesk.ibconf"),
               "HINTERGRUNDFARBE=$00C0FFC0\r\nSERVER=alt\r\nINSTANCE=jqn\r\n_SERVER=fern\r\nPASSWORD=1234\r\n"
               "isKey=ja\r\n#Instance=jqn\r\n");
    ASSERT_EQ(Run({QStringLiteral("/I")}), 0);
    // Where file names differ by case, a second file under the definition's spelling would show
    // that the existing one was missed.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Orgadesk.IBConf"))));
    const QStringList lines = Lines(QStringLiteral("orgadesk.ibconf"));
    const QString dir = TfmMain::ProgramFolder();
    // Keys already in the file are changed in place, so SERVER and PASSWORD keep their positions.
    // INSTANCE, _SERVER and isKey go, as the new connection has no value for them, while the
    // colour and the "#Instance" line stay. DATABASE and USER_NAME were absent and are appended;
    // the database takes its base name from the file found, hence "orgadesk.fdb" in lower case.
    QStringList expected{QStringLiteral("HINTERGRUNDFARBE=$00C0FFC0"), QStringLiteral("SERVER=db1"),
                         QStringLiteral("PASSWORD=vogelhaus"), QStringLiteral("#Instance=jqn"),
                         QStringLiteral("DATABASE=") + dir + QStringLiteral("orgadesk.fdb"),
                         QStringLiteral("USER_NAME=admin")};
    expected = WithFirebird(expected);
    EXPECT_EQ(lines, expected);
}

}  // namespace
