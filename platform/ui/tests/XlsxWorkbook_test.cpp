// A write the workbook writer refuses is not lost: the export fails and leaves no file that
// would pass for the whole of it. A file the user had under the name stays until a complete
// workbook takes its place.

#include "XlsxWorkbook.h"

#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("die Liste von gestern");
        earlier.close();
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

TEST(XlsxWorkbookTest, AFullDiskIsNamedAndKeepsTheEarlierFile)
{
    QTemporaryDir folder;
    SmallDisk disk(folder.filePath(QStringLiteral("voll")), QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString file = disk.path() + QStringLiteral("/export.xlsx");
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("die Liste von gestern");
    earlier.close();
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
