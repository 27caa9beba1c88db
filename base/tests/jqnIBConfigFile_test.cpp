/*
 * Checks the connection file from its bytes to the finished settings: decoding, the rule for keys,
 * the login options, the scrambled password, the default file, and saving without loss of foreign
 * lines. TjqnIBConfigFile takes its settings from a file or a list of lines, and SaveKeys writes
 * chosen keys back. Ports and the client library come from a Firebird installation that the
 * fixture builds in a temporary folder and announces through the environment variable FIREBIRD.
 * That variable belongs to the whole process, so SetUp sets it and TearDown removes it.
 */
#include "jqnIBConfigFile.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests for a missing
// file ask QFile::exists instead.
QByteArray ReadBytes(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier content. A failed open marks the test as failed but leaves only this
// helper.
void WriteBytes(const QString &FileName, const QByteArray &Bytes)
{
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// A Firebird installation of our own: FIREBIRD points at a root whose firebird.conf has the
// stock commented and blank-padded port lines and one real one, and whose lib folder holds
// the client library.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("fb/"));
        QDir().mkpath(root + QStringLiteral("lib"));
        // A line counts only if it begins with the key and "=" follows directly. Of the three
        // ports just 3051 is therefore valid, and the tests below expect it.
        WriteBytes(root + QStringLiteral("firebird.conf"),
                   "#RemoteServicePort = 3050\r\nRemoteServicePort = 3052\r\nRemoteServicePort=3051\r\n");
        // An empty file is enough, since the tests compare only the path of the library and load
        // nothing.
        WriteBytes(root + QStringLiteral("lib/libfbclient.so.2"), "");
        qputenv("FIREBIRD", root.toUtf8());
    }
    void TearDown() override { qunsetenv("FIREBIRD"); }

    QString path(const QString &Name) const { return dir.filePath(Name); }

    QTemporaryDir dir;
    QString root;
    QObject owner;
};

struct FileCase {
    const char *name;
    QByteArray bytes;
    QString server;
    QString database;
    QString userName;
    QString password;
    QString url;
    bool clientLibrary;  // else the InterBase library
};

const QString Scrambled = QStringLiteral("A74AB98399500759EC38A943E0376B");  // "Zwölf Zeichen!"

// The encoder writes no byte order mark by default, so the mark FF FE is put in front by hand.
QByteArray Utf16LE(const QString &Text)
{
    return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(Text);
}

}  // namespace

// The key rule, encodings and connection-string forms, read through LoadFromFile.
TEST_F(ConfigFileTest, ReadsTheFileByTheKeyRule)
{
    // A key counts only at the very start of a line with "=" right behind it, in any letter case;
    // the first of two equal keys wins. The value is everything after the first "=", blanks
    // included: "DATABASE= /d/a=b.fdb " gives " /d/a=b.fdb ". Some literals are split after a hex
    // escape because letters such as "D" or "a" would otherwise be read as further hex digits.
    const FileCase cases[] = {
        {"plain", "SERVER=db1\r\nDATABASE=/data/m.fdb\r\nUSER_NAME=sysdba\r\nPASSWORD=geheim\r\nFIREBIRD=JA\r\n",
         "db1", "/data/m.fdb", "sysdba", "geheim", "db1:/data/m.fdb", true},
        {"bare path without server", "DATABASE=/data/m.fdb\r\n", "", "/data/m.fdb", "", "", "/data/m.fdb", false},
        {"# switches the server off", "#SERVER=db1\r\nDATABASE=/d/m.fdb\r\n", "", "/d/m.fdb", "", "", "/d/m.fdb", false},
        {"blank before the key", " SERVER=db1\r\nDATABASE=/d/m.fdb\r\n", "", "/d/m.fdb", "", "", "/d/m.fdb", false},
        {"blank before =", "SERVER =db1\r\nDATABASE=/d/m.fdb\r\n", "", "/d/m.fdb", "", "", "/d/m.fdb", false},
        {"key case ignored", "server=db1\r\nDataBase=/d/m.fdb\r\n", "db1", "/d/m.fdb", "", "", "db1:/d/m.fdb", false},
        {"first duplicate wins", "SERVER=erster\r\nSERVER=zweiter\r\nDATABASE=x\r\n", "erster", "x", "", "", "erster:x", false},
        {"value untrimmed, = inside", "DATABASE= /d/a=b.fdb \r\nPASSWORD=a=b\r\n", "", " /d/a=b.fdb ", "", "a=b",
         " /d/a=b.fdb ", false},
        {"host/port in SERVER", "SERVER=db1/3055\r\nDATABASE=/d/m.fdb\r\n", "db1/3055", "/d/m.fdb", "", "",
         "db1/3055:/d/m.fdb", false},
        {"instance port", "SERVER=db1\r\nINSTANCE=DefaultInstance\r\nDATABASE=/d/m.fdb\r\n", "db1", "/d/m.fdb", "", "",
         "db1/3051:/d/m.fdb", false},
        {"unknown instance has no port", "SERVER=db1\r\nINSTANCE=jqn\r\nDATABASE=/d/m.fdb\r\n", "db1", "/d/m.fdb", "",
         "", "db1:/d/m.fdb", false},
        {"Windows-1252 without mark", "DATABASE=/d/M\xFC" "ller\x80.fdb\r\n", "", "/d/Müller€.fdb", "", "",
         "/d/Müller€.fdb", false},
        {"UTF-8 mark", "\xEF\xBB\xBF" "DATABASE=/d/\xC5\x9E" "ahin.fdb\r\n", "", "/d/Şahin.fdb", "", "", "/d/Şahin.fdb",
         false},
        {"UTF-8 without mark", "DATABASE=/d/M\xC3\xBC" "ller.fdb\r\n", "", "/d/Müller.fdb", "", "", "/d/Müller.fdb",
         false},
        {"UTF-16 mark", Utf16LE(QStringLiteral("SERVER=db1\r\nDATABASE=/d/Şahin.fdb\r\n")), "db1", "/d/Şahin.fdb", "",
         "", "db1:/d/Şahin.fdb", false},
        {"LF and lone CR line ends", "SERVER=db1\nDATABASE=/d/m.fdb\rUSER_NAME=u", "db1", "/d/m.fdb", "u", "",
         "db1:/d/m.fdb", false},
        {"isKey ja scrambles", "PASSWORD=" + Scrambled.toLatin1() + "\r\nisKey=ja\r\n", "", "", "", "Zwölf Zeichen!", "",
         false},
        {"isKey JA scrambles", "isKey=JA\r\nPASSWORD=" + Scrambled.toLatin1() + "\r\n", "", "", "", "Zwölf Zeichen!",
         "", false},
        {"isKey yes is plain", "PASSWORD=" + Scrambled.toLatin1() + "\r\nisKey=yes\r\n", "", "", "", Scrambled, "",
         false},
        {"FIREBIRD ja", "FIREBIRD=ja\r\n", "", "", "", "", "", true},
        {"FIREBIRD 1", "FIREBIRD=1\r\n", "", "", "", "", "", false},
        {"#Firebird switched off", "#Firebird=JA\r\n", "", "", "", "", "", false},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path(QStringLiteral("m.ibconf")), c.bytes);
        // A new object for each row, so no setting can carry over from the row before.
        TjqnIBConfigFile config(&owner);
        // Assigning the options also switches cfoApplicationDir off; with it the name would be
        // looked up in the program folder and not in the temporary one.
        config.Options = cfoUseUser | cfoUsePassword;
        config.ConfigFile = path(QStringLiteral("m.ibconf"));
        ASSERT_TRUE(config.LoadFromFile());
        EXPECT_EQ(config.DBServer, c.server);
        // A mark decides the encoding. Without one, bytes that are valid UTF-8 are read as such
        // and others as Windows-1252: C3 BC becomes "ü", and so does a lone FC, while 80 becomes
        // "€".
        EXPECT_EQ(config.DBName, c.database);
        EXPECT_EQ(config.UserName, c.userName);
        // The password is unscrambled only if isKey is "ja" in any letter case, and the line may
        // stand before or after PASSWORD. With "yes" the scrambled text itself is taken as the
        // password.
        EXPECT_EQ(config.Password, c.password);
        // The port is looked up by INSTANCE: DefaultInstance finds 3051 in the fixture's
        // firebird.conf and gives db1/3051, the unknown jqn adds nothing. A port already written
        // in SERVER is carried along as part of the server name.
        EXPECT_EQ(config.DB_URL(), c.url);
        // Only "ja" in any letter case selects the Firebird client library; "1" or a key behind
        // "#" leaves the InterBase name.
        EXPECT_EQ(config.LibraryName,
                  c.clientLibrary ? root + QStringLiteral("lib/libfbclient.so.2") : QStringLiteral("gds32.dll"));
        EXPECT_FALSE(config.UseCache);
    }
}

TEST_F(ConfigFileTest, LoginOnlyWithItsOptions)
{
    const QStringList lines{QStringLiteral("USER_NAME=anna"), QStringLiteral("PASSWORD=geheim")};
    TjqnIBConfigFile config(&owner);
    config.UserName = QStringLiteral("alt");
    config.Password = QStringLiteral("altpw");

    config.Options = cfoUseUser;
    config.LoadFromList(lines);
    EXPECT_EQ(config.UserName, QStringLiteral("anna"));
    EXPECT_EQ(config.Password, QStringLiteral("altpw"));  // kept without cfoUsePassword
    // Loading from a list leaves UseCache true, while loading from a file leaves it false.
    EXPECT_TRUE(config.UseCache);

    // With neither login option both old values are emptied, although the lines contain a login.
    // That differs from cfoUseUser alone, which keeps the old password.
    config.Options = cfoApplicationDir;
    config.LoadFromList(lines);
    EXPECT_TRUE(config.UserName.isEmpty());
    EXPECT_TRUE(config.Password.isEmpty());
}

TEST_F(ConfigFileTest, PlainPasswordWithIsKeyRaises)
{
    TjqnIBConfigFile config(&owner);
    config.Options = cfoUseUser | cfoUsePassword;
    // The text is not hexadecimal. With isKey=JA it raises an error instead of being used as a
    // plain password.
    EXPECT_THROW(config.LoadFromList({QStringLiteral("isKey=JA"), QStringLiteral("PASSWORD=vogelhaus")}),
                 EConvertError);
}

TEST_F(ConfigFileTest, MissingFileWithoutDefaultChangesNothing)
{
    TjqnIBConfigFile config(&owner);
    config.Options = {};
    config.DBName = QStringLiteral("vorher");
    config.ConfigFile = path(QStringLiteral("fehlt.ibconf"));
    EXPECT_FALSE(config.LoadFromFile());
    EXPECT_EQ(config.DBName, QStringLiteral("vorher"));
    EXPECT_FALSE(QFile::exists(config.ConfigFile));

    // A path of blanks counts as no file and fails the same way.
    config.ConfigFile = QStringLiteral("   ");
    EXPECT_FALSE(config.LoadFromFile());
}

TEST_F(ConfigFileTest, MissingFileWritesTheDefaultFile)
{
    // The default database lies beside the program and has its name, with the extension .fdb.
    const QString fdb = ChangeFileExtTo(GetExeFileName(), QStringLiteral(".fdb"));
    TjqnIBConfigFile config(&owner);
    config.Options = cfoUseUser | cfoUsePassword;
    config.CreateDefaultFile = true;
    config.ConfigFile = path(QStringLiteral("neu.ibconf"));
    ASSERT_TRUE(config.LoadFromFile());

    // The lines are compared byte for byte, CR LF included. "#Instance" is written switched off,
    // while "Firebird=JA" is active because the fixture's client library was found.
    EXPECT_EQ(ReadBytes(config.ConfigFile), QByteArray("SERVER=127.0.0.1\r\n#Instance=jqn\r\nDATABASE=") +
                                                fdb.toLocal8Bit() +
                                                "\r\nUSER_NAME=sysdba\r\nPASSWORD=vogelhaus\r\nFirebird=JA\r\n");
    // The new file's values are loaded in the same call, so the caller needs no second
    // LoadFromFile.
    EXPECT_EQ(config.DBServer, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config.DBName, fdb);
    EXPECT_EQ(config.UserName, QStringLiteral("sysdba"));
    EXPECT_EQ(config.Password, QStringLiteral("vogelhaus"));
    EXPECT_EQ(config.LibraryName, root + QStringLiteral("lib/libfbclient.so.2"));

    // Without a client library the switch is written off.
    qputenv("FIREBIRD", path(QStringLiteral("leer")).toUtf8());
    EXPECT_EQ(TjqnIBConfigFile::DefaultLines().last(), QStringLiteral("#Firebird=JA"));

    // A missing folder: the defaults are used, nothing is written.
    TjqnIBConfigFile other(&owner);
    other.Options = {};
    other.CreateDefaultFile = true;
    other.ConfigFile = path(QStringLiteral("fehlt/neu.ibconf"));
    // True means that settings are in place, not that a file exists; compare the check on the file
    // below.
    EXPECT_TRUE(other.LoadFromFile());
    EXPECT_EQ(other.DBName, fdb);
    EXPECT_FALSE(QFile::exists(other.ConfigFile));
}

TEST_F(ConfigFileTest, ApplicationDirUsesTheProgramFolderIgnoringCase)
{
    // The file lies in the program folder, outside the temporary one. A random name keeps it from
    // meeting another run's file, and the test has to remove it itself.
    const QString name = QStringLiteral("zz_test_%1.ibconf").arg(QRandomGenerator::global()->generate());
    const QString file = GetProgramDir() + name;
    WriteBytes(file, "SERVER=db7\r\n");
    TjqnIBConfigFile config(&owner);
    // Only the part after the last backslash is used, and it matches the lower-case file on disk
    // even though it is given in capitals.
    config.ConfigFile = QStringLiteral("C:\\x\\y\\") + name.toUpper();
    EXPECT_EQ(config.FileName(), file);
    EXPECT_TRUE(config.LoadFromFile());
    EXPECT_EQ(config.DBServer, QStringLiteral("db7"));
    QFile::remove(file);

    // Without the option the path is used as given, with its environment references expanded.
    WriteBytes(path(QStringLiteral("m.ibconf")), "SERVER=db8\r\n");
    qputenv("BASE_TEST_DIR", dir.path().toUtf8());
    config.Options = {};
    // The letter case is ignored here too: M.IBConf finds m.ibconf.
    config.ConfigFile = QStringLiteral("%BASE_TEST_DIR%/M.IBConf");
    EXPECT_TRUE(config.LoadFromFile());
    EXPECT_EQ(config.DBServer, QStringLiteral("db8"));
}

// Saving keeps the lines of keys that the caller does not know, in place.
TEST_F(ConfigFileTest, SaveKeysSetsKeysInPlace)
{
    const QString file = path(QStringLiteral("m.ibconf"));
    WriteBytes(file, "HINTERGRUNDFARBE=clRed\r\nserver=alt\r\n#Instance=jqn\r\nPASSWORD=x\r\nSERVER=zweit\r\n");
    // The second list names the keys to manage, the first their new lines. "server=alt" is
    // replaced where it stands, PASSWORD is managed but has no new line and is removed, and
    // DATABASE and isKey are added at the end in the order given. The second SERVER line stays,
    // which does not matter on reading since the first one wins.
    TjqnIBConfigFile::SaveKeys(file, {QStringLiteral("SERVER=neu"), QStringLiteral("DATABASE=/d/m.fdb"), QStringLiteral("isKey=JA")},
                               {QStringLiteral("SERVER"), QStringLiteral("DATABASE"), QStringLiteral("PASSWORD"),
                                QStringLiteral("isKey")});
    EXPECT_EQ(ReadBytes(file), QByteArray("HINTERGRUNDFARBE=clRed\r\nSERVER=neu\r\n#Instance=jqn\r\nSERVER=zweit\r\n"
                                          "DATABASE=/d/m.fdb\r\nisKey=JA\r\n"));

    // A file with a mark keeps it; a character Windows-1252 lacks turns a plain file into
    // UTF-8 with mark instead of storing "?".
    WriteBytes(file, "\xEF\xBB\xBFSERVER=a\r\n");
    TjqnIBConfigFile::SaveKeys(file, {QStringLiteral("SERVER=b")}, {QStringLiteral("SERVER")});
    EXPECT_EQ(ReadBytes(file), QByteArray("\xEF\xBB\xBFSERVER=b\r\n"));
    WriteBytes(file, "SERVER=a\r\n");
    TjqnIBConfigFile::SaveKeys(file, {QStringLiteral("DATABASE=/d/Şahin.fdb")}, {QStringLiteral("DATABASE")});
    TjqnIBConfigFile config(&owner);
    config.Options = {};
    config.ConfigFile = file;
    ASSERT_TRUE(config.LoadFromFile());
    EXPECT_EQ(config.DBName, QStringLiteral("/d/Şahin.fdb"));
    // SERVER was not among the managed keys, so its line has to survive the change of encoding.
    EXPECT_EQ(config.DBServer, QStringLiteral("a"));

    // A missing file is created.
    const QString created = path(QStringLiteral("neu.ibconf"));
    // DATABASE is managed but has no line, so nothing is written for it.
    TjqnIBConfigFile::SaveKeys(created, {QStringLiteral("SERVER=x")}, {QStringLiteral("SERVER"), QStringLiteral("DATABASE")});
    EXPECT_EQ(ReadBytes(created), QByteArray("SERVER=x\r\n"));
}

// The file holds the database password: saved or created, only its owner may read it.
TEST_F(ConfigFileTest, TheSavedFileIsReadableByItsOwnerOnly)
{
    // With this mask a new file would normally be readable by everybody (0666 without 022 is
    // 0644), so 0600 can only come from the code under test. The mask belongs to the process and
    // is put back before the checks, where an assertion could leave the test early.
    const mode_t previous = umask(022);
    const QString existing = path(QStringLiteral("alt.ibconf"));
    WriteBytes(existing, "PASSWORD=geheim\r\n");
    // The existing file starts out readable by all; saving has to tighten its rights, not keep
    // them.
    QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther);
    TjqnIBConfigFile::SaveKeys(existing, {QStringLiteral("SERVER=neu")}, {QStringLiteral("SERVER")});
    const QString created = path(QStringLiteral("neu.ibconf"));
    WriteConnectionFile(created, {QStringLiteral("PASSWORD=geheim")}, TextFile::Encoding::Windows1252);
    umask(previous);
    for (const QString &file : {existing, created}) {
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
        // st_mode also holds the file type, so only the nine permission bits are compared.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
    }
}

TEST_F(ConfigFileTest, ASavedFileReadsBackAsWritten)
{
    // Removing the first line lets "þÿ" move to the start; written as Windows-1252 it would
    // be taken for a UTF-16 mark, so the file goes out as UTF-8 with its mark.
    const QString file = path(QStringLiteral("m.ibconf"));
    // In front of "SERVER=db" the bytes make another key, so SaveKeys finds no SERVER line and
    // adds SERVER=db8 at the end. Taken for a mark on reading, they would garble the text or turn
    // the first line into a valid SERVER=db; getting db8 shows that they stayed text.
    for (const char *start : {"\xFE\xFF", "\xFF\xFE", "\xEF\xBB\xBF"}) {
        WriteBytes(file, QByteArray("USER_NAME=anna\r\n") + start + "SERVER=db\r\nDATABASE=/daten/orga.fdb\r\n");
        TjqnIBConfigFile::SaveKeys(file, {QStringLiteral("SERVER=db8")}, {QStringLiteral("SERVER"), QStringLiteral("USER_NAME")});
        TjqnIBConfigFile config(&owner);
        config.Options = cfoUseUser;
        config.ConfigFile = file;
        ASSERT_TRUE(config.LoadFromFile());
        EXPECT_EQ(config.DBName, QStringLiteral("/daten/orga.fdb")) << start;
        EXPECT_EQ(config.DBServer, QStringLiteral("db8")) << start;
        // USER_NAME was managed without a new line and is gone, so the name is empty although
        // cfoUseUser asks for it.
        EXPECT_EQ(config.UserName, QString()) << start;
    }
}

TEST_F(ConfigFileTest, PasswordScrambling)
{
    EXPECT_EQ(EncodeConfigPassword(QString()), QString());
    EXPECT_EQ(DecodeConfigPassword(QString()), QString());
    // Two hex digits make a byte, and the first byte is no character of the text but the start for
    // decoding the rest: "0029" is two bytes and gives one character.
    EXPECT_EQ(DecodeConfigPassword(QStringLiteral("0029")), QStringLiteral("a"));
    EXPECT_EQ(DecodeConfigPassword(Scrambled), QStringLiteral("Zwölf Zeichen!"));
    // A step value equal to the previous one reads as code 255.
    EXPECT_EQ(DecodeConfigPassword(QStringLiteral("1058")), QString(QChar(255)));

    const QString abc = EncodeConfigPassword(QStringLiteral("abc"));
    // One start byte and three characters at two digits each: (1 + 3) * 2 = 8.
    EXPECT_EQ(abc.size(), 8);
    EXPECT_EQ(abc, abc.toUpper());

    // Every code 1..254 comes back, with every first byte; the first byte varies.
    QString all;
    for (int code = 1; code <= 254; ++code)
        all += QChar(code);
    QSet<QString> seen;
    for (int trial = 0; trial < 300; ++trial) {
        // bounded(30) gives 0 to 29, so the texts have 1 to 30 characters and are never empty.
        const int length = 1 + QRandomGenerator::global()->bounded(30);
        QString plain;
        for (int i = 0; i < length; ++i)
            plain += all.at(QRandomGenerator::global()->bounded(all.size()));
        ASSERT_EQ(DecodeConfigPassword(EncodeConfigPassword(plain)), plain);
        // The first two digits are the start byte. Encoding the same text each time shows that the
        // byte varies by itself and not with the text.
        seen.insert(EncodeConfigPassword(all).left(2));
    }
    EXPECT_EQ(DecodeConfigPassword(EncodeConfigPassword(all)), all);
    EXPECT_GT(seen.size(), 1);

    // Text that is not hexadecimal raises an error and is not returned as it is.
    EXPECT_THROW(DecodeConfigPassword(QStringLiteral("vogelhaus")), EConvertError);
}

TEST_F(ConfigFileTest, PasswordOutsideTheCodeRangeIsRefused)
{
    // Codes 1 to 254 can be stored. The samples lie on both sides: "€" and "Ş" far above, 255 just
    // above, and 0 below. 255 is shut out because decoding already yields it for a step equal to
    // the previous one.
    for (const QString &plain : {QStringLiteral("Preis5€"), QStringLiteral("Şahin"), QString(QChar(255)),
                                 QStringLiteral("a") + QChar(0)}) {
        try {
            EncodeConfigPassword(plain);
            // Reached only if nothing was thrown, so a character that is silently accepted counts
            // as a failure.
            ADD_FAILURE() << plain.toStdString();
        } catch (const EConvertError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Das Paßwort enthält das Zeichen"))) << e.what();
        }
    }
}

TEST_F(ConfigFileTest, InstancesAndLibraryFromTheInstallation)
{
    // The old entry shows that the list is replaced and not added to.
    QStringList instances{QStringLiteral("alt")};
    GetFirebirdInstances(instances);
    EXPECT_EQ(instances, QStringList{QStringLiteral("DefaultInstance")});
    // Instance names are compared without outer blanks and letter case.
    EXPECT_EQ(GetFirebirdInstancePath(QStringLiteral(" defaultinstance ")), root);
    EXPECT_EQ(GetFirebirdInstancePath(QString()), root);
    EXPECT_EQ(GetFirebirdInstancePath(QStringLiteral("jqn")), QString());
    // An empty name finds the installation's path and its library but gives no port, so a
    // connection without INSTANCE gets none added.
    EXPECT_EQ(GetFirebirdInstancePort(QString()), QString());
    EXPECT_EQ(GetFirebirdInstancePort(QStringLiteral("DefaultInstance")), QStringLiteral("3051"));
    EXPECT_EQ(GetFirebirdClientLibrary(QString()), root + QStringLiteral("lib/libfbclient.so.2"));

    // The stock configuration's commented and padded lines give no port.
    WriteBytes(root + QStringLiteral("firebird.conf"), "#RemoteServicePort = 3050\r\nRemoteServicePort = 3052\r\n");
    EXPECT_EQ(GetFirebirdInstancePort(QStringLiteral("DefaultInstance")), QString());
}

TEST_F(ConfigFileTest, ParamsAndCommandLine)
{
    TjqnIBConfigFile config(&owner);
    config.SetCharSet(QStringLiteral("utf8"));
    EXPECT_EQ(config.CharSet(), QStringLiteral("UTF8"));
    config.UserName = QStringLiteral("neu");
    QStringList params{QStringLiteral("USER_NAME=alt"), QStringLiteral("password=x"), QStringLiteral("sql_dialect=3")};
    config.SetParams(params);
    // The login entries are replaced by the object's own values: the name changes and the key
    // becomes lower case, and the password entry goes because none was set here. sql_dialect is
    // foreign and stays, and the character set is added at the end.
    EXPECT_EQ(params, (QStringList{QStringLiteral("user_name=neu"), QStringLiteral("sql_dialect=3"),
                                   QStringLiteral("lc_ctype=UTF8")}));

    config.ConfigFile = QStringLiteral("/opt/app/Orgadesk.ibconf");
    // The first element is skipped as the program's name, though it looks like the switch. The
    // match is "-IBCONF" in any letter case with "mandant2.txt" behind it, and the later pair with
    // "y" is ignored.
    const QStringList args{QStringLiteral("-ibConf"), QStringLiteral("x"), QStringLiteral("-IBCONF"),
                           QStringLiteral("mandant2.txt"), QStringLiteral("-ibConf"), QStringLiteral("y")};
    EXPECT_FALSE(config.ReadCommandParameter(args));  // option not set
    config.Options |= cfoCommandParameter;
    EXPECT_TRUE(config.ReadCommandParameter(args));   // argument 0 is the program
    // Only the base name comes from the argument. The folder stays that of the configured file,
    // and the extension becomes .ibconf in place of .txt.
    EXPECT_EQ(config.ConfigFile, QStringLiteral("/opt/app/mandant2.ibconf"));
    // With no switch behind the program's name the call reports false.
    EXPECT_FALSE(config.ReadCommandParameter({QStringLiteral("prog")}));
}

namespace {

TEST(ConnectionFileFault, SaysInGermanWhichFileIsUnusableAndWhy)
{
    // The rows go from nothing readable to usable, each with a word that the message must contain.
    // A DATABASE line behind "#" is reported as a missing database and not as a file without
    // settings, and a value of blanks counts as missing although reading keeps blanks.
    const struct {
        const char *name;
        QStringList lines;
        const char *why;  // empty: usable
    } cases[] = {
        {"empty", {}, "leer"},
        {"blank lines", {QString(), QStringLiteral("  ")}, "leer"},
        {"garbage", {QStringLiteral("PK\x03\x04binär")}, "keine Einstellung"},
        {"no DATABASE", {QStringLiteral("SERVER=db1"), QStringLiteral("USER_NAME=sysdba")}, "keine Datenbank"},
        {"DATABASE switched off", {QStringLiteral("#DATABASE=/d/m.fdb")}, "keine Datenbank"},
        {"blank DATABASE", {QStringLiteral("DATABASE=  ")}, "keine Datenbank"},
        {"usable", {QStringLiteral("#SERVER=x"), QStringLiteral("DATABASE=/d/m.fdb")}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString fault = ConnectionFileFault(QStringLiteral("/p/orgadesk.IBConf"), c.lines);
        // why is a plain pointer, so it is wrapped to compare its content; an empty fault text
        // means that the file can be used.
        if (QByteArray(c.why).isEmpty()) {
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        } else {
            // The full path has to be in the message, so the user knows which file to mend.
            EXPECT_TRUE(fault.contains(QStringLiteral("/p/orgadesk.IBConf"))) << fault.toStdString();
            EXPECT_TRUE(fault.contains(QString::fromUtf8(c.why))) << fault.toStdString();
        }
    }
}

}  // namespace
