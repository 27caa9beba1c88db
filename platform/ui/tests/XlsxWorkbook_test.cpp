// A write the workbook writer refuses is not lost: the export fails and leaves no file that
// would pass for the whole of it. A file the user had under the name stays until a complete
// workbook takes its place.

#include "XlsxWorkbook.h"

#include "ReplacingExportFile.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A sheet has 1,048,576 rows (0 to 1,048,575) and 16,384 columns.
constexpr int RowBeyond = 1048576;
constexpr int ColumnBeyond = 16384;

TEST(XlsxWorkbookTest, AWriteOutsideTheSheetFailsTheFile)
{
    struct Case {
        const char *name;
        std::function<void(XlsxWorkbook &)> write;
        bool saved;
    };
    const QList<Case> cases = {
        {"text in the last row", [](XlsxWorkbook &b) { b.text(RowBeyond - 1, 0, QStringLiteral("x")); }, true},
        {"text beyond", [](XlsxWorkbook &b) { b.text(RowBeyond, 0, QStringLiteral("x")); }, false},
        {"long text beyond", [](XlsxWorkbook &b) { b.text(RowBeyond, 0, QString(40000, u'x')); }, false},
        {"number beyond", [](XlsxWorkbook &b) { b.number(0, ColumnBeyond, 1.5); }, false},
        {"date beyond", [](XlsxWorkbook &b) { b.dateTime(RowBeyond, 0, lxw_datetime{2024, 3, 5, 0, 0, 0}, nullptr); },
         false},
        {"Boolean beyond", [](XlsxWorkbook &b) { b.boolean(0, ColumnBeyond, true); }, false},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A name of its own: a failed export keeps the file an earlier case saved.
        const QString file = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        XlsxWorkbook book(file);
        ASSERT_TRUE(book.isOpen());
        book.addSheet();
        book.text(0, 0, QStringLiteral("Kopf"));
        c.write(book);
        EXPECT_EQ(book.close(), c.saved);
        EXPECT_EQ(QFile::exists(file), c.saved);
    }
}

QByteArray ReadAll(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &FileName, const QByteArray &Content)
{
    QFile file(FileName);
    return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
}

TEST(XlsxWorkbookTest, AnEarlierFileStaysUntilACompleteWorkbookReplacesIt)
{
    struct Case {
        const char *name;
        std::function<bool(XlsxWorkbook &)> finish;
        bool replaced;
        const char *reason;  // in failure(); none when replaced
    };
    const QList<Case> cases = {
        {"saved", [](XlsxWorkbook &b) { return b.close(); }, true, ""},
        {"a refused write",
         [](XlsxWorkbook &b) {
             b.text(RowBeyond, 0, QStringLiteral("x"));
             return b.close();
         },
         false, "Eine Zelle liegt außerhalb des Blatts"},
        {"broken off without close", [](XlsxWorkbook &) { return false; }, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("export.xlsx"));
        ASSERT_TRUE(WriteAll(file, "die Liste von gestern"));
        {
            XlsxWorkbook book(file);
            book.addSheet();
            book.text(0, 0, QStringLiteral("Kopf"));
            EXPECT_EQ(c.finish(book), c.replaced);
            EXPECT_TRUE(book.failure().contains(QString::fromUtf8(c.reason))) << book.failure().toStdString();
            if (!c.replaced && *c.reason) {
                EXPECT_TRUE(book.failure().startsWith(QStringLiteral("Die Datei ") + file));
            }
        }
        const QByteArray content = ReadAll(file);
        EXPECT_EQ(content == "die Liste von gestern", !c.replaced);
        EXPECT_EQ(content.startsWith("PK"), c.replaced);  // a workbook is a zip archive
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.xlsx"});
    }
}

// The mode bits as the system has them.
mode_t Mode(const QString &FileName)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(FileName).constData(), &info), 0);
    return info.st_mode & 07777;
}

// A saved workbook takes the place of the file the name stands for and keeps what that file
// had: its permissions (a new file is its owner's only) and a symbolic link, which now leads
// to the workbook. A file of the user's that is named like the export with ".neu" is not
// touched, and nothing is left beside.
TEST(XlsxWorkbookTest, ASavedWorkbookKeepsWhatTheReplacedFileHad)
{
    struct Case {
        const char *name;
        mode_t earlier;  // the mode of the file replaced; 0: none
        bool link;       // the name is a symbolic link to "Daten/liste.xlsx"
    };
    const QList<Case> cases = {
        {"new file", 0, false},
        {"readable by all", 0644, false},
        {"readable by the group", 0640, false},
        {"link to a file readable by all", 0644, true},
        {"link to no file yet", 0, true},
    };
    const mode_t umaskBefore = umask(022);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("liste.xlsx"));
        const QString real = c.link ? folder.filePath(QStringLiteral("Daten/liste.xlsx")) : file;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Daten")));
        if (c.link) {
            ASSERT_TRUE(QFile::link(QStringLiteral("Daten/liste.xlsx"), file));
        }
        if (c.earlier) {
            ASSERT_TRUE(WriteAll(real, "die Liste von gestern"));
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), c.earlier), 0);
        }
        ASSERT_TRUE(WriteAll(file + QStringLiteral(".neu"), "eine eigene Datei"));

        XlsxWorkbook book(file);
        book.addSheet();
        book.text(0, 0, QStringLiteral("Kopf"));
        ASSERT_TRUE(book.close()) << book.failure().toStdString();

        EXPECT_EQ(QFileInfo(file).isSymLink(), c.link);
        EXPECT_TRUE(ReadAll(real).startsWith("PK"));
        EXPECT_EQ(Mode(real), c.earlier ? c.earlier : mode_t(0600));
        EXPECT_EQ(ReadAll(file + QStringLiteral(".neu")), "eine eigene Datei");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  QStringList({QStringLiteral("liste.xlsx"), QStringLiteral("liste.xlsx.neu")}));
        EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Daten"))).entryList(QDir::Files | QDir::Hidden),
                  c.link ? QStringList{QStringLiteral("liste.xlsx")} : QStringList());
    }
    umask(umaskBefore);
}

// An export killed while writing: a child process makes the new file, writes part of it and
// ends without a word. Returns the new file's name.
QString KilledExport(const QString &Target)
{
    int names[2];
    if (::pipe(names) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        const auto *file = new ReplacingExportFile(Target);
        const QByteArray name = QFileInfo(file->NewPath()).fileName().toUtf8();
        WriteAll(file->NewPath(), QByteArray(100000, 'x'));
        const bool told = ::write(names[1], name.constData(), name.size()) == name.size();
        ::_exit(told ? 0 : 1);
    }
    ::close(names[1]);
    char name[256] = {};
    const ssize_t read = ::read(names[0], name, sizeof name - 1);
    ::close(names[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return read > 0 ? QString::fromUtf8(name, read) : QString();
}

// An export killed while writing leaves its hidden new file beside the target. The next export
// to that target removes it, and only it: a user's hidden files named like the target,
// another target's and the new file of an export still writing to the same target stay.
TEST(XlsxWorkbookTest, TheNextExportRemovesWhatAKilledOneLeft)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Liste.xlsx"));
    const QString liegengeblieben = KilledExport(file);
    ASSERT_FALSE(liegengeblieben.isEmpty());
    ASSERT_TRUE(QFile::exists(folder.filePath(liegengeblieben)));
    const ReplacingExportFile laufend(file);
    ASSERT_TRUE(WriteAll(laufend.NewPath(), "wird noch geschrieben"));
    const QStringList bleiben = {".Liste.xlsx.neu",     ".Liste.xlsx.a1B2c3",         ".Liste.xlsx.Xy7q0Z",
                                 ".Liste.xlsx.a1-2c3",  ".Liste.xlsx.orgadesk-a1B2c", "Liste.xlsx.orgadesk-a1B2c3",
                                 ".Andere.xlsx.orgadesk-a1B2c3", ".Liste.xlsx.orgadesk-a1B2c3/"};
    for (const QString &name : bleiben) {
        if (name.endsWith(u'/')) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(name));
        } else {
            ASSERT_TRUE(WriteAll(folder.filePath(name), "eine eigene Datei"));
        }
    }

    XlsxWorkbook book(file);
    book.addSheet();
    book.text(0, 0, QStringLiteral("Kopf"));
    ASSERT_TRUE(book.close()) << book.failure().toStdString();

    QStringList erwartet = bleiben;
    erwartet.removeLast();
    erwartet << QStringLiteral("Liste.xlsx") << QFileInfo(laufend.NewPath()).fileName();
    erwartet.sort();
    QStringList vorhanden = QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    vorhanden.sort();
    EXPECT_EQ(vorhanden, erwartet);
    EXPECT_TRUE(QFileInfo(folder.filePath(bleiben.last())).isDir());
}

// Exports to one target side by side: each one's new file stays while it writes, whatever the
// cleanup of the others does meanwhile.
TEST(XlsxWorkbookTest, AnExportKeepsItsNewFileWhileOthersBegin)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Liste.xlsx"));
    constexpr int Rounds = 2000;
    std::atomic<int> verloren = 0;
    auto exportieren = [&] {
        for (int round = 0; round < Rounds; ++round) {
            const ReplacingExportFile neu(file);
            if (!QFile::exists(neu.NewPath()))
                ++verloren;
        }
    };
    std::thread andere(exportieren);
    exportieren();
    andere.join();
    EXPECT_EQ(verloren, 0) << "new files removed by another export's cleanup";
}

TEST(XlsxWorkbookTest, AFullDiskIsNamedAndKeepsTheEarlierFile)
{
    QTemporaryDir folder;
    SmallDisk disk(folder.filePath(QStringLiteral("voll")), QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString file = disk.path() + QStringLiteral("/export.xlsx");
    ASSERT_TRUE(WriteAll(file, "die Liste von gestern"));
    disk.fill();
    XlsxWorkbook book(file);
    book.addSheet();
    for (int row = 0; row < 2000; ++row)
        book.text(row, 0, QStringLiteral("Zeile %1 mit etwas Text, der Platz braucht").arg(row));
    EXPECT_FALSE(book.close());
    EXPECT_TRUE(book.failure().startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei")))
        << book.failure().toStdString();
    EXPECT_TRUE(book.failure().endsWith(QStringLiteral("Die Datei ") + file + QStringLiteral(" kann nicht geschrieben werden.")));
    EXPECT_EQ(ReadAll(file), "die Liste von gestern");
}

}  // namespace
