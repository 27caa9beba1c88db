/*
 * Runs the file and folder routines against a real file system and checks both the return value
 * and what is left on disk. The FilesTest fixture gives each test an empty folder of its own and
 * records the messages meant for the user. Tests build their files with writeBytes, call a routine
 * and compare the raw bytes, dates or recorded messages. Within a test the order of steps matters,
 * because later expectations rely on files and messages left by earlier ones. The two plain tests
 * need no files.
 */
#include "vz7_sys.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TextFile.h"
#include "UserInteraction.h"
#include "vz7_str.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates missing parent folders, so a test can name a nested path directly. The bytes go out
// unchanged, without line end conversion, and the file is closed on return, before the routine
// under test opens it. A failed ASSERT leaves this helper but not the calling test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Google Test builds a new fixture for each test, so files and messages do not carry over, and
// QTemporaryDir deletes the folder at the end.
class FilesTest : public ::testing::Test {
protected:
    // QTemporaryDir gives its path without a closing slash; adding it here lets the tests append
    // names directly.
    void SetUp() override { root = dir.path() + u'/'; }

    QTemporaryDir dir;
    QString root;  // with "/"
    // Holds the recorded messages, read through ui->messages.
    ScopedHeadless ui;
};

}  // namespace

TEST(Vz7SysFiles, PathDepthOfPosixPaths)
{
    // The depth is the number of folder names before the last slash, after "." and ".." and
    // doubled slashes are resolved. A closing slash therefore matters: "/tmp/x" is 1 and "/tmp/x/"
    // is 2. Relative paths, drive letters and network names give -1, while a path with single
    // leading backslashes counts like a POSIX one.
    struct Case {
        const char *path;
        int depth;
    } cases[] = {
        {"/", 0},         {"/tmp", 0},      {"/tmp/", 1},        {"/tmp/x", 1},          {"/tmp/x/", 2},
        {"/a/b/c", 2},    {"//a//b//", 2},  {"/a/b/../", 1},     {"/a/b/..", 0},         {"/a/./b/", 2},
        {"a/b/", -1},     {"", -1},         {"C:\\a\\b\\", -1},  {"\\\\srv\\a\\b\\", -1}, {"\\tmp\\x\\", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PathDepth(c.path), c.depth) << c.path;
}

TEST_F(FilesTest, DeleteDirTreeAndClearDirKeepTheDepthGuard)
{
    const QString folder = root + QStringLiteral("x");
    writeBytes(folder + QStringLiteral("/sub/a.txt"), "a");

    // These calls name the real /tmp, at depths 0 and 1, so loosening the guard would make this
    // very test delete foreign files. The relative path is refused because its depth is -1.
    EXPECT_FALSE(ClearDir(QStringLiteral("/tmp")));
    EXPECT_FALSE(DeleteDirTree(QStringLiteral("/tmp/")));
    EXPECT_FALSE(DeleteDirTree(QStringLiteral("relative/a/b/")));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/sub/a.txt")));

    // ClearDir empties the folder but keeps it. The check that follows includes hidden entries,
    // which a plain listing would miss.
    EXPECT_TRUE(ClearDir(folder + u'/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // A link is removed itself; the folder it points to keeps its contents.
    const QString outside = root + QStringLiteral("draussen");
    writeBytes(outside + QStringLiteral("/bleibt.txt"), "b");
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link")));
    // The closing slash would normally lead through the link into its target, so this form is the
    // one that could delete the wrong contents.
    EXPECT_TRUE(DeleteDirTree(folder + QStringLiteral("/link/")));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/bleibt.txt")));

    EXPECT_TRUE(DeleteDirTree(folder + u'/'));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(FilesTest, UniqueAndNumberedNames)
{
    // The extension may come with or without its point; ".tmp" still finds "@vzk0000.tmp" taken
    // and moves on to 0001.
    EXPECT_EQ(UniqueFileStem(root, QStringLiteral("tmp")), QStringLiteral("@vzk0000"));
    writeBytes(root + QStringLiteral("@vzk0000.tmp"), "");
    EXPECT_EQ(UniqueFileStem(root, QStringLiteral(".tmp")), QStringLiteral("@vzk0001"));

    // The plain name is preferred, and numbering begins when it is taken. With "liste" and
    // "liste_0001" both present, the next free name is "liste_0002". FreeNumberedFileName does the
    // same for a full path.
    EXPECT_EQ(FreeNumberedName(dir.path(), QStringLiteral("liste"), QStringLiteral("csv")), QStringLiteral("liste"));
    writeBytes(root + QStringLiteral("liste.csv"), "");
    EXPECT_EQ(FreeNumberedName(dir.path(), QStringLiteral("liste"), QStringLiteral("csv")), QStringLiteral("liste_0001"));
    writeBytes(root + QStringLiteral("liste_0001.csv"), "");
    EXPECT_EQ(FreeNumberedFileName(root + QStringLiteral("liste.csv")), root + QStringLiteral("liste_0002.csv"));
    EXPECT_EQ(FreeNumberedFileName(root + QStringLiteral("neu.csv")), root + QStringLiteral("neu.csv"));
}

TEST_F(FilesTest, ProgramTempFolderIsPrivateAndNamesAreFresh)
{
    const QString temp = GetProgTempDir();
    EXPECT_TRUE(temp.endsWith(QStringLiteral("/")));
    EXPECT_TRUE(temp.contains(ExtractFileNameOnly(GetExeFileName())));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(temp).constData(), &info), 0);
    // The mask removes the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const QString file = GetTempFileWithExt(QStringLiteral(".csv"));
    EXPECT_TRUE(file.startsWith(temp + QStringLiteral("@vzk")));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".csv")));
    EXPECT_TRUE(NewTempFileName().endsWith(QStringLiteral(".TMP")));
    // Each name is taken when handed out, so the next call (or another program of the same
    // user, sharing the folder) never gets it again before the first caller has written it.
    EXPECT_TRUE(QFileInfo::exists(file));
    const QString next = GetTempFileWithExt(QStringLiteral(".csv"));
    EXPECT_NE(next, file);
    // These files lie in the program's temp folder, not in the fixture's, so the test has to
    // remove them itself.
    QFile::remove(file);
    QFile::remove(next);

    const QString a = NewTempSubDir();
    const QString b = NewTempSubDir();
    // Both folders already exist when their names are returned, which keeps the second call from
    // choosing the first name again.
    EXPECT_NE(a, b);
    EXPECT_TRUE(DirExists(a));
    EXPECT_TRUE(DirExists(b));
    EXPECT_TRUE(DeleteDirTree(a));
    EXPECT_TRUE(DeleteDirTree(b));
}

TEST_F(FilesTest, CopyKeepsTheDateAndRefusesToCopyAFileOntoItself)
{
    const QString source = root + QStringLiteral("quelle.txt");
    writeBytes(source, "Inhalt");
    // A date in the past shows that the copy took over the stamp; a newly written file would carry
    // the current time.
    const TDateTime stamp = TDateTime::fromDateTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
    SetFileDateTime(source, stamp);
    EXPECT_EQ(FileDateOf(source), stamp);

    const QString target = root + QStringLiteral("ziel/kopie.txt");
    // The folder "ziel" does not exist yet and is created by the copy.
    EXPECT_TRUE(CopyFileForceDir(source, target));
    EXPECT_EQ(readBytes(target), "Inhalt");
    EXPECT_EQ(FileDateOf(target), stamp);

    // The target exists by now, and with false as last argument it is not replaced.
    EXPECT_FALSE(CopyFileTo(source, target, false));
    // The same file is recognised despite outer blanks, other letter case or a "./" in the path.
    // Without this check, opening the target for writing could empty the source, hence the look at
    // its contents afterwards.
    EXPECT_FALSE(CopyFileKeepDate(source, QStringLiteral(" ") + source.toUpper() + u' '));
    EXPECT_FALSE(CopyFileKeepDate(source, root + QStringLiteral("./quelle.txt")));
    EXPECT_EQ(readBytes(source), "Inhalt");
    // Failures are reported in different ways: a missing source returns false, a missing target
    // folder raises EFileError, and CopyFileForceDir returns false when it cannot create the
    // folder. /proc accepts no new folders, not even from root.
    EXPECT_FALSE(CopyFileKeepDate(root + QStringLiteral("fehlt.txt"), target));
    EXPECT_THROW(CopyFileKeepDate(source, root + QStringLiteral("gibtsnicht/x.txt")), EFileError);
    EXPECT_FALSE(CopyFileForceDir(source, QStringLiteral("/proc/gibtsnicht/x.txt")));
}

TEST_F(FilesTest, MoveWithPrefixNumbersATakenName)
{
    writeBytes(root + QStringLiteral("a.csv"), "neu");
    writeBytes(root + QStringLiteral("ausgewertete_a.csv"), "alt");
    // The prefixed name is taken, so "(01)" goes in front of the extension and the older file
    // keeps its contents.
    EXPECT_TRUE(MoveFileWithPrefix(root + QStringLiteral("a.csv"), QStringLiteral("ausgewertete_"), true));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("a.csv")));
    EXPECT_EQ(readBytes(root + QStringLiteral("ausgewertete_a(01).csv")), "neu");
    EXPECT_EQ(readBytes(root + QStringLiteral("ausgewertete_a.csv")), "alt");
    // This must be an ASSERT, since the next lines index both entries. The first message holds the
    // new path alone, the second reports old and new name.
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages.at(0).text, root + QStringLiteral("ausgewertete_a(01).csv"));
    EXPECT_EQ(ui->messages.at(1).text, QStringLiteral("Die Datei \r") + root + QStringLiteral("a.csv\rwurde umbenannt zu\r") +
                                           root + QStringLiteral("ausgewertete_a(01).csv"));
}

TEST_F(FilesTest, ExistenceAndWriteChecksReportWhatIsMissing)
{
    // An empty name is refused without a message, even though messages are switched on.
    EXPECT_FALSE(FileExistsMsg(QString(), true));
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(FileExistsMsg(root + QStringLiteral("fehlt.txt"), true));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Datei\r") + root + QStringLiteral("fehlt.txt\rnicht vorhanden."));
    EXPECT_EQ(ui->messages.last().kind, UserInteraction::Kind::Error);

    EXPECT_FALSE(CanWriteFile(root + QStringLiteral("fehlt/x.csv"), true));
    EXPECT_TRUE(ui->messages.last().text.startsWith(QStringLiteral("Das Verzeichnis\r")));
    // The write check leaves no trial file behind.
    EXPECT_TRUE(CanWriteFile(root + QStringLiteral("x.csv"), true));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("x.csv")));

    // CanWriteToDir creates the missing folders itself and leaves the new folder empty.
    EXPECT_TRUE(CanWriteToDir(root + QStringLiteral("neu/tiefer"), true));
    EXPECT_TRUE(QDir(root + QStringLiteral("neu/tiefer")).isEmpty());
    // Outer blanks are cut and backslashes become slashes, so "a\b" creates two nested folders.
    EXPECT_TRUE(ForceDirMsg(QStringLiteral("  ") + root + QStringLiteral("a\\b  "), false));
    EXPECT_TRUE(DirExists(root + QStringLiteral("a/b")));
    EXPECT_FALSE(ForceDirMsg(QStringLiteral("   "), true));
    // Still the two messages from the missing file and the missing folder: the successful checks
    // and the blank folder name added none.
    EXPECT_EQ(ui->messages.size(), 2);

    // The first line is written as Windows-1252, where "ä" is the single byte E4, and ends with CR
    // LF.
    EXPECT_TRUE(EnsureFileExists(root + QStringLiteral("e/f.txt"), true, QStringLiteral("Kopf ä")));
    EXPECT_EQ(readBytes(root + QStringLiteral("e/f.txt")), "Kopf \xE4\r\n");
    AppendLineToFile(root + QStringLiteral("e/f.txt"), QStringLiteral("Zeile"));
    // A line for a file in a missing folder is dropped without raising, and the folder is not
    // created.
    AppendLineToFile(root + QStringLiteral("gibtsnicht/f.txt"), QStringLiteral("ignoriert"));
    EXPECT_EQ(readBytes(root + QStringLiteral("e/f.txt")), "Kopf \xE4\r\nZeile\r\n");
}

TEST_F(FilesTest, SizesMatchNamesIgnoringCaseAndAreNotCutTo32Bits)
{
    writeBytes(root + QStringLiteral("Umsaetze_1.CSV"), QByteArray(1536, 'x'));
    EXPECT_EQ(FileSizeOf(root + QStringLiteral("umsaetze_1.csv")), 1536);
    EXPECT_EQ(FileSizeOf(root + QStringLiteral("umsaetze_*.csv")), 1536);
    // "*.*" must find just this one file, so the check has to stay ahead of the creation of the
    // big file. 1536 / 1024 gives 1,50 KB.
    EXPECT_EQ(FileSizeText(root + QStringLiteral("*.*")), QStringLiteral("1,50 KB"));
    EXPECT_EQ(FileSizeOf(root + QStringLiteral("fehlt.csv")), 0);
    // The two date routines mark a missing file differently, with -1 and with 0.
    EXPECT_EQ(FileDateOf(root + QStringLiteral("fehlt.csv")), TDateTime(-1));
    EXPECT_EQ(FileDateByStream(root + QStringLiteral("fehlt.csv")), TDateTime(0));

    QFile big(root + QStringLiteral("gross.bin"));  // sparse: takes no disk space
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 3 << 30 is 3221225472, above the signed 32-bit range; the cast has to come before the shift,
    // or the shift itself would overflow.
    ASSERT_TRUE(big.resize(qint64(3) << 30));
    big.close();
    EXPECT_EQ(FileSizeOf(big.fileName()), qint64(3) << 30);
    EXPECT_EQ(FileSizeText(big.fileName()), QStringLiteral("3,00 GB"));

    // The result carries the spelling found on disk. A path without a match comes back unchanged.
    EXPECT_EQ(ResolvePathCase(root + QStringLiteral("UMSAETZE_1.csv")), root + QStringLiteral("Umsaetze_1.CSV"));
    EXPECT_EQ(ResolvePathCase(root + QStringLiteral("nix/x")), root + QStringLiteral("nix/x"));
}

TEST_F(FilesTest, FileListsAndNewestByName)
{
    writeBytes(root + QStringLiteral("z/umsaetze_2024.csv"), "");
    writeBytes(root + QStringLiteral("UMSAETZE_2023.CSV"), "");
    writeBytes(root + QStringLiteral("umsaetze_2025.zip"), "");
    // The year 2099 would win every search by name if .svn folders were not skipped.
    writeBytes(root + QStringLiteral(".svn/umsaetze_2099.csv"), "");
    writeBytes(root + QStringLiteral("ohnepunkt"), "");

    // The old entry shows that the list is cleared when the last argument is true.
    QStringList list{QStringLiteral("alt")};
    DateienMitPfadToItems(dir.path(), QStringLiteral("umsaetze_*.csv"), list, true);
    EXPECT_EQ(list, QStringList{root + QStringLiteral("UMSAETZE_2023.CSV")});
    DateienMitPfadToItems(dir.path(), QStringLiteral("*.*"), list, true);
    EXPECT_EQ(list.size(), 3);  // "*.*" takes the name without a dot too, folders are left out

    DateienRekursivToItemsNoSvn(dir.path(), QStringLiteral("*.csv"), list, true);
    // Files from subfolders come before those of the folder itself.
    EXPECT_EQ(list, (QStringList{root + QStringLiteral("z/umsaetze_2024.csv"), root + QStringLiteral("UMSAETZE_2023.CSV")}));
    // The name decides, not the file date: the 2024 file was written first and still wins. With
    // false, subfolders are left out and 2023 remains.
    EXPECT_EQ(NewestFileByName(dir.path(), QStringLiteral("umsaetze_*.csv"), true),
              root + QStringLiteral("z/umsaetze_2024.csv"));
    EXPECT_EQ(NewestFileByName(dir.path(), QStringLiteral("umsaetze_*.csv"), false),
              root + QStringLiteral("UMSAETZE_2023.CSV"));
    EXPECT_EQ(NewestFileByName(dir.path(), QStringLiteral("*.pdf"), true), QString());

    // Bare names are listed, and .svn is not skipped here.
    VerzeichnisseToItems(dir.path(), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral(".svn"), QStringLiteral("z")}));
}

TEST(Vz7SysFiles, StrToSLAndJoin)
{
    // A closing separator ends the last item instead of opening an empty one, but an empty item
    // between two separators is kept. The separator may have several characters and is
    // case-sensitive; an empty one leaves the text whole.
    struct Case {
        const char *text;
        const char *sep;
        QStringList items;
    } cases[] = {
        {"a;b;", ";", {"a", "b"}},
        {"a;;b", ";", {"a", "", "b"}},
        {"a;b", "", {"a;b"}},
        {"aXXbXX c", "XX", {"a", "b", " c"}},
        {"aXb", "x", {"aXb"}},
        {"", ";", {}},
    };
    for (const Case &c : cases) {
        QStringList list{QStringLiteral("alt")};
        EXPECT_EQ(vzkStrToSL(c.text, list, c.sep, true), c.items.size()) << c.text;
        EXPECT_EQ(list, c.items) << c.text;
    }
    // The separator follows every item, the last one too, and vzkStrToSL reads this form back to
    // the same two items.
    EXPECT_EQ(JoinLinesWithChar({QStringLiteral("a"), QStringLiteral("b")}, u';'), QStringLiteral("a;b;"));
}

TEST_F(FilesTest, WholeFileTextHelpers)
{
    // This file mixes CR LF with LF and holds "ä" as one Windows-1252 byte; the second one is
    // UTF-8 with a byte order mark. The literal below is split after \xBF because the "e" of
    // "eins" would be read as another hex digit.
    writeBytes(root + QStringLiteral("a.txt"), "  eins \r\n\r\nzwei\xE4\n  drei");
    writeBytes(root + QStringLiteral("b.txt"), "\xEF\xBB\xBF" "eins\r\n\r\nzwei\xC3\xA4\r\ndrei  \r\n");
    // Lines are trimmed and joined with one blank each; the empty line in between accounts for the
    // two blanks after "eins".
    EXPECT_EQ(FileAsOneLine(root + QStringLiteral("a.txt")), QStringLiteral("eins  zweiä drei"));
    // The comparison works on decoded text and ignores outer blanks and the kind of line end, so
    // files with different bytes can be equal.
    EXPECT_TRUE(SameTextFileContent(root + QStringLiteral("a.txt"), root + QStringLiteral("b.txt")));
    EXPECT_EQ(FileAsOneLine(root + QStringLiteral("fehlt.txt")), QString());

    QStringList lines;
    LoadTrimmedLines(root + QStringLiteral("a.txt"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("eins"), QString(), QStringLiteral("zweiä"), QStringLiteral("drei")}));
}

TEST_F(FilesTest, ReplaceInTextFileCountsWritesBackupAndLeavesUnchangedFilesAlone)
{
    const QString file = root + QStringLiteral("vorlage.txt");
    writeBytes(file, "Herr M\xFCller\r\naaa aa\r\nnichts\r\n");
    const TDateTime stamp = TDateTime::fromDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 6)));
    SetFileDateTime(file, stamp);

    // Without a hit the file is not rewritten: its date stays, and no backup appears although one
    // was requested.
    EXPECT_EQ(ReplaceInTextFile(file, QStringLiteral("fehlt"), QStringLiteral("x"), true), 0);
    EXPECT_EQ(FileDateOf(file), stamp);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("vorlage.TMP")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("vorlage.BAK")));

    // Lists of different length are refused with -1, which differs from 0 for "nothing replaced".
    EXPECT_EQ(ReplaceInTextFileLists(file, {QStringLiteral("a")}, {}, false), -1);
    EXPECT_EQ(ReplaceInTextFileLists(file, {}, {}, false), 0);

    // Later pairs see the result of earlier ones; umlauts stay Windows-1252.
    EXPECT_EQ(ReplaceInTextFileLists(file, {QStringLiteral("Müller"), QStringLiteral("aa"), QStringLiteral("Meier")},
                                     {QStringLiteral("Meier"), QStringLiteral("b"), QStringLiteral("Möller")}, true),
              1 + 2 + 1);
    // "aaa aa" holds two matches that do not overlap and becomes "ba b". "Müller" turned into
    // "Meier" first, which the third pair then made "Möller", with "ö" as the byte F6.
    EXPECT_EQ(readBytes(file), "Herr M\xF6ller\r\nba b\r\nnichts\r\n");
    // The backup has the bytes from before the first pair, not a state in between.
    EXPECT_EQ(readBytes(root + QStringLiteral("vorlage.BAK")), "Herr M\xFCller\r\naaa aa\r\nnichts\r\n");
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("vorlage.TMP")));

    // A missing file raises, so it cannot be mistaken for a file without hits.
    EXPECT_THROW(ReplaceInTextFile(root + QStringLiteral("fehlt.txt"), QStringLiteral("a"), QStringLiteral("b"), false),
                 EFileError);
}
