// A write the workbook writer refuses is not lost: the export fails and leaves no file that
// would pass for the whole of it.

#include "XlsxWorkbook.h"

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
        const QString file = folder.filePath(QStringLiteral("export.xlsx"));
        XlsxWorkbook book(file);
        ASSERT_TRUE(book.isOpen());
        book.addSheet();
        book.text(0, 0, QStringLiteral("Kopf"));
        c.write(book);
        EXPECT_EQ(book.close(), c.saved);
        EXPECT_EQ(QFile::exists(file), c.saved);
    }
}

}  // namespace
