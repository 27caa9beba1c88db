/*
 * Checks the INI file classes against the exact bytes on disk, and the choice of the user's data
 * folder. IniTest gives each test a path in a fresh temporary folder, where tests either write
 * through the object or lay down raw bytes first and then open them. UserFolderTest redirects the
 * home variables to a temporary folder, because the folder routines take their base from them. The
 * roaming switch is state of the whole process, so it is set by CheckRoamingMarker at the start of
 * a test and reset after it.
 */
#include "jqnIniFile.h"

#include "jqnShellFolder.h"
#include "QtPrinters.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file is opened in binary mode, so CR LF arrives unchanged. The placeholder makes a file that
// was never written differ from an empty one in a failed comparison.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the whole file. The QFile closes when the function returns, so the bytes are on disk
// before the caller opens an INI object. A failed ASSERT leaves only this helper; the calling test
// goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class IniTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("test.ini")); }

    QTemporaryDir dir;
};

// A home of its own: QStandardPaths reads the variables at every call.
class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash at the end lets the tests build expected paths by plain concatenation.
        home = dir.path() + u'/';
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("local")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("roaming")));
        QDir().mkpath(home + QStringLiteral("programm"));
    }
    // Reads the marker again for the real program folder, so that a test that switched to roaming
    // does not affect the next one.
    void TearDown() override { CheckRoamingMarker(GetExeDir()); }

    QTemporaryDir dir;
    QString home;
};

}  // namespace

TEST_F(IniTest, RoundTripKeepsUmlautsInWindows1252WithCrLf)
{
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Formular"), QStringLiteral("Name"), QStringLiteral("leer")),
              QStringLiteral("leer"));
    ini.WriteString(QStringLiteral("Formular"), QStringLiteral("Name"), QStringLiteral("Jürgen Weiß"));
    ini.WriteInteger(QStringLiteral("Formular"), QStringLiteral("__TOP"), -12);
    ini.WriteBool(QStringLiteral("Formular"), QStringLiteral("__MAXIMIZED"), true);
    ini.WriteString(QStringLiteral("Größe"), QStringLiteral("Breite"), QStringLiteral("1,5"));
    ini.WriteDate(QStringLiteral("Größe"), QStringLiteral("Datum"), TDateTime::encodeDate(2024, 2, 29));

    // The object is still alive here, so each write has already reached the file. Sections are
    // separated by one blank line, with none after the last. The literal is split after \xDF
    // because the "e" would otherwise be read as a further hex digit.
    EXPECT_EQ(readBytes(path()), "[Formular]\r\nName=J\xFCrgen Wei\xDF\r\n__TOP=-12\r\n__MAXIMIZED=1\r\n\r\n"
                                 "[Gr\xF6\xDF" "e]\r\nBreite=1,5\r\nDatum=29.02.2024\r\n");

    // A second object has to read everything from disk, so these checks cannot be met from values
    // the first one holds in memory.
    const TIniFile again(path());
    EXPECT_EQ(again.ReadString(QStringLiteral("formular"), QStringLiteral("NAME"), QString()), QStringLiteral("Jürgen Weiß"));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("FORMULAR"), QStringLiteral("__top"), 0), -12);
    EXPECT_TRUE(again.ReadBool(QStringLiteral("Formular"), QStringLiteral("__Maximized"), false));
    EXPECT_EQ(again.ReadFloat(QStringLiteral("GRÖSSE"), QStringLiteral("Breite"), 0), 0);  // "ß" is no "SS"
    // Case is ignored for umlauts too, and the decimal comma in "1,5" is understood.
    EXPECT_EQ(again.ReadFloat(QStringLiteral("GRÖßE"), QStringLiteral("breite"), 0), 1.5);
    EXPECT_EQ(again.ReadDate(QStringLiteral("größe"), QStringLiteral("DATUM"), TDateTime()), TDateTime::encodeDate(2024, 2, 29));
}

TEST_F(IniTest, KeysOfAnyCaseAreOneKeyAndKeepTheirSpelling)
{
    // The input mixes a comment ahead of the first section, blanks around key and value, a line
    // without "=", a commented-out key and the same key in two sections.
    writeBytes(path(), "; Kommentar\r\n[Liste]\r\n  Item0 = a,b, \r\nohne Gleich\r\n;Item1=x\r\n\r\n[Andere]\r\nItem0=z\r\n");
    TIniFile ini(path());
    // Blanks at both ends of the value go, but the comma at its end belongs to the value and
    // stays.
    EXPECT_EQ(ini.ReadString(QStringLiteral("LISTE"), QStringLiteral("item0"), QString()), QStringLiteral("a,b,"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Liste"), QStringLiteral(";Item1")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Liste"), QStringLiteral("ohne Gleich")));

    ini.WriteString(QStringLiteral("liste"), QStringLiteral("ITEM0"), QStringLiteral("c,"));
    ini.WriteString(QStringLiteral("LISTE"), QStringLiteral("Item2"), QStringLiteral("d"));
    // The changed entry keeps its place and its old spelling "Item0" but loses the blanks around
    // it. The new key goes after the last line of its section, ahead of the blank line, and lines
    // that are no entries survive.
    EXPECT_EQ(readBytes(path()), "; Kommentar\r\n[Liste]\r\nItem0=c,\r\nohne Gleich\r\n;Item1=x\r\nItem2=d\r\n\r\n"
                                 "[Andere]\r\nItem0=z\r\n");

    QStringList keys;
    ini.ReadSection(QStringLiteral("liste"), keys);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Item0"), QStringLiteral("Item2")}));
    // The list still holds the keys from the call before, so this also shows that its content is
    // replaced, not added to.
    ini.ReadSections(keys);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Liste"), QStringLiteral("Andere")}));

    ini.DeleteKey(QStringLiteral("LISTE"), QStringLiteral("item0"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Liste"), QStringLiteral("Item0")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Andere"), QStringLiteral("Item0")));
}

// The blank line that belonged to the section must go with it, otherwise repeated erasing would
// leave growing gaps. Erasing a section that does not exist changes nothing.
TEST_F(IniTest, EraseSectionRemovesEveryLineOfIt)
{
    TIniFile ini(path());
    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("C"), QStringLiteral("z"), QStringLiteral("3"));
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("C"), QStringLiteral("z"), QString()), QStringLiteral("3"));
    EXPECT_EQ(readBytes(path()), "[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n");
    ini.EraseSection(QStringLiteral("fehlt"));
    // An erased section can be created again by a plain write.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("neu"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("b"), QStringLiteral("Y"), QString()), QStringLiteral("neu"));
}

TEST_F(IniTest, EncodingMarksAreKeptAndNoCharacterIsLost)
{
    writeBytes(path(), "\xEF\xBB\xBF[S]\r\nk=J\xC3\xBCrgen\r\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("Jürgen"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("Jörg"));
    // The mark stays and "ö" is written as the two bytes C3 B6, so an existing UTF-8 file is not
    // turned into Windows-1252.
    EXPECT_EQ(readBytes(path()), "\xEF\xBB\xBF[S]\r\nk=J\xC3\xB6rg\r\n");

    // Windows-1252 cannot hold "Ş": the file becomes UTF-8 with a mark instead of showing "?".
    TIniFile plain(dir.filePath(QStringLiteral("plain.ini")));
    plain.WriteString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("Müller"));
    plain.WriteString(QStringLiteral("S"), QStringLiteral("b"), QStringLiteral("Şahin"));
    EXPECT_TRUE(readBytes(plain.FileName()).startsWith("\xEF\xBB\xBF"));
    // The encoding holds for the whole file, so the value written earlier as Windows-1252 must be
    // converted along with the new one.
    EXPECT_EQ(plain.ReadString(QStringLiteral("S"), QStringLiteral("a"), QString()), QStringLiteral("Müller"));
    EXPECT_EQ(plain.ReadString(QStringLiteral("S"), QStringLiteral("b"), QString()), QStringLiteral("Şahin"));
}

TEST_F(IniTest, ALineBreakInAValueCannotAddEntries)
{
    TIniFile ini(path());
    // Written as it stands, this value would produce a line "Admin=1" that reads back as an entry.
    // CR and LF each become a blank, which is why two blanks appear at each break below.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Memo_0"), QStringLiteral("eins\r\n[S]\r\nAdmin=1"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("Admin")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Memo_0"), QString()),
              QStringLiteral("eins  [S]  Admin=1"));
}

TEST_F(IniTest, TypedReadsFallBackToTheDefault)
{
    writeBytes(path(), "[S]\r\nhex=0x1F\r\ndollar=$10\r\ntext=abc\r\nja=Ja\r\nnull=0\r\nminus=-1\r\ndrei=3\r\nzwei=2\r\n");
    TjqnIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("hex"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("dollar"), 0), 16);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("text"), 7), 7);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("ja"), true));    // no integer: default
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("ja"), false));
    // A stored 0 is a real value and wins over the default true.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("null"), true));
    EXPECT_EQ(ini.ReadDate(QStringLiteral("S"), QStringLiteral("text"), TDateTime(5)), TDateTime(5));

    // The call below passes 9 as default and 2 as maximum. Values from 0 to 2 pass, the limit
    // included; -1, 3, text and a missing key give 9. The default is returned as it is, even
    // though it lies above the maximum.
    struct Case {
        const char *key;
        int want;
    } cases[] = {{"minus", 9}, {"drei", 9}, {"null", 0}, {"zwei", 2}, {"text", 9}, {"fehlt", 9}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadIntegerMax(QStringLiteral("S"), c.key, 9, 2), c.want) << c.key;
}

TEST_F(IniTest, OverrideStoreTakesTheKeysItHandles)
{
    // The store claims the key "Proxy" in any section. Read answers "1" whatever was written, so a
    // result from the store can be told from one that the file or the default supplied.
    struct Store : TjqnIniOverride {
        bool Handles(const QString &, const QString &Ident) override { return Ident == QStringLiteral("Proxy"); }
        QString Read(const QString &, const QString &, const QString &) override { return QStringLiteral("1"); }
        void Write(const QString &, const QString &, const QString &Value) override { written = Value; }
        QString written;
    } store;
    TjqnIniFile ini(path());
    // The INI object keeps a plain pointer. The store is declared first and so outlives it.
    ini.Override = &store;
    ini.WriteBool(QStringLiteral("Online-Update"), QStringLiteral("Proxy"), false);
    // "Proxy-Port" only begins like the claimed key; it is not handled by the store and goes to
    // the file.
    ini.WriteInteger(QStringLiteral("Online-Update"), QStringLiteral("Proxy-Port"), 80);
    EXPECT_EQ(store.written, QStringLiteral("0"));
    // True can come only from the store's Read, since false was written and false is the default.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Online-Update"), QStringLiteral("Proxy"), false));
    EXPECT_EQ(readBytes(path()), "[Online-Update]\r\nProxy-Port=80\r\n");
}

TEST_F(UserFolderTest, RoamingMarkerBesideTheProgramSwitchesTheFolder)
{
    CheckRoamingMarker(home + QStringLiteral("programm"));
    EXPECT_FALSE(isRoamingAppData());
    QString path;
    GetUserDataFolder(QString(), QStringLiteral("Quarzlicht"), path);
    EXPECT_EQ(path, home + QStringLiteral("local/Quarzlicht/"));
    EXPECT_TRUE(QFileInfo(path).isDir());
    GetIniFolder(path);
    EXPECT_EQ(path, home + QStringLiteral("local/Quarzlicht/"));

    // An empty file is enough, as only its presence counts.
    writeBytes(home + QStringLiteral("programm/roaming.JQN"), "");
    GetIniFolder(path);
    EXPECT_EQ(path, home + QStringLiteral("local/Quarzlicht/"));  // read once, at start
    // Only this call looks for the marker again; from here on the base is the roaming folder.
    CheckRoamingMarker(home + QStringLiteral("programm"));
    EXPECT_TRUE(isRoamingAppData());
    GetUserDataFolder(QStringLiteral("LogFiles"), QStringLiteral("Quarzlicht"), path);
    EXPECT_EQ(path, home + QStringLiteral("roaming/Quarzlicht/LogFiles/"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Without a company folder the subfolder "X" is ignored as well, so nothing is placed directly in
// the base folder.
TEST_F(UserFolderTest, EmptyCompanyFolderGivesTheBareBaseAndCreatesNothing)
{
    CheckRoamingMarker(home + QStringLiteral("programm"));
    QString path;
    GetUserDataFolder(QStringLiteral("X"), QString(), path);
    EXPECT_EQ(path, home + QStringLiteral("local/"));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("local/X")));
}

TEST_F(UserFolderTest, GlobalIniFileIsTheProgramNameInTheIniFolder)
{
    CheckRoamingMarker(home + QStringLiteral("programm"));
    TjqnIniFile &ini = GlobalIniFile();
    // The ending is added to the full program file name and does not replace an extension the name
    // may have.
    EXPECT_EQ(ini.FileName(), home + QStringLiteral("local/Quarzlicht/") + QFileInfo(GetExeFileName()).fileName() +
                                  QStringLiteral(".ini"));
    // Each call returns the same object, so all callers share one view of the file.
    EXPECT_EQ(&GlobalIniFile(), &ini);
    ini.WriteString(QStringLiteral("Online-Update"), QStringLiteral("HTTP-Proxy"), QStringLiteral("proxy.local"));
    EXPECT_TRUE(QFileInfo::exists(ini.FileName()));
}
