// The table model over a memory table: the same texts as over a data set with the same rows,
// and the model follows the table's own changes.

#include "FbDataSet.h"
#include "FbTableModel.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "jqn_MemData.h"

#include <gtest/gtest.h>

namespace {

// One text per field, in the order in which fill() adds the fields. The values repeat those of the
// INSERT statements in the first test and must be changed together with them.
const QStringList kFirst = {QStringLiteral("1"), QStringLiteral("Anna"), QStringLiteral("1234,5678"),
                            QStringLiteral("0,1"), QStringLiteral("J"), QStringLiteral("05.03.2024"),
                            QStringLiteral("05.03.2024 14:07:09")};
// A null QString stands for a NULL column: WERT, DATUM and ZEIT have no value in this row.
const QStringList kSecond = {QStringLiteral("2"), QStringLiteral("Bert"), QStringLiteral("-0,5"),
                             QString(), QStringLiteral("N"), QString(), QString()};

// The memory table of the rows above, filled from their German texts.
void fill(TjqnMemTable &table)
{
    // Order and types mirror the columns of table RS, because the tests compare by position; ftBCD
    // matches NUMERIC(18,4) with its four decimals.
    table.AddField(QStringLiteral("ID"), ftInteger);
    table.AddField(QStringLiteral("NAME"), ftString, 20);
    table.AddField(QStringLiteral("BETRAG"), ftBCD);
    table.AddField(QStringLiteral("WERT"), ftFloat);
    table.AddField(QStringLiteral("AKTIV"), ftBoolean);
    table.AddField(QStringLiteral("DATUM"), ftDate);
    table.AddField(QStringLiteral("ZEIT"), ftDateTime);
    table.open();
    for (const QStringList &texts : {kFirst, kSecond}) {
        table.append();
        for (int i = 0; i < texts.size(); ++i)
            table.field(i).setText(texts.at(i));
        table.post();
    }
}

// Flattens the model row by row into one list. An invalid variant becomes an empty string, so a
// role without a value compares equal to an empty text.
QStringList cells(const FbTableModel &model, int role)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.data(model.index(row, column), role).toString();
    }
    return texts;
}

}  // namespace

TEST(RowStoreModelTest, MemoryTableShowsWhatTheDataSetShows)
{
    TestDatabase &db = TestDatabase::instance();
    db.execute({
        QStringLiteral("CREATE TABLE RS (ID INTEGER, NAME VARCHAR(20) CHARACTER SET UTF8, BETRAG NUMERIC(18,4), "
                       "WERT DOUBLE PRECISION, AKTIV BOOLEAN, DATUM DATE, ZEIT TIMESTAMP)"),
        QStringLiteral("INSERT INTO RS VALUES (1, 'Anna', 1234.5678, 0.1, TRUE, '2024-03-05', '2024-03-05 14:07:09')"),
        QStringLiteral("INSERT INTO RS VALUES (2, 'Bert', -0.5, NULL, FALSE, NULL, NULL)"),
    });
    FbTransaction transaction(db.connection());
    FbDataSet dataSet(transaction);
    dataSet.setSelectSql(QStringLiteral("SELECT * FROM RS ORDER BY ID"));
    dataSet.open();
    dataSet.fetchAll();
    TjqnMemTable table;
    fill(table);

    const FbTableModel fromDataSet(dataSet);
    const FbTableModel fromTable(table);
    // Stops here on a wrong count, since two empty models would pass the comparisons below.
    ASSERT_EQ(fromTable.rowCount(), 2);
    for (int column = 0; column < fromTable.columnCount(); ++column)
        EXPECT_EQ(fromTable.headerData(column, Qt::Horizontal), fromDataSet.headerData(column, Qt::Horizontal));
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::CheckStateRole)})
        EXPECT_EQ(cells(fromTable, role), cells(fromDataSet, role)) << role;
    // Fixed expectations, because the comparison above would also pass if both models were wrong
    // in the same way. The thousands point comes from the display; the text entered had none.
    EXPECT_EQ(fromTable.data(fromTable.index(0, 2)).toString(), QStringLiteral("1.234,5678"));
    EXPECT_EQ(fromTable.data(fromTable.index(0, 4), Qt::CheckStateRole), Qt::Checked);
}

// Each step builds on the row order left by the one before, so steps cannot be moved or dropped
// singly.
TEST(RowStoreModelTest, FollowsTheMemoryTable)
{
    TjqnMemTable table;
    fill(table);
    FbTableModel model(table);
    int inserted = 0;
    int removed = 0;
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    table.append();
    table.field(1).setText(QStringLiteral("Carl"));
    table.post();
    // Append and post together must report one new row, not one each.
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Carl"));

    table.SortBy(QStringLiteral("NAME"), true, true);
    // The only reset so far: without a sort field the earlier post did not reorder anything.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Carl"));

    // After the descending sort the rows are Carl, Bert, Anna, so model row 2 is Anna and her
    // 1234,5678 is overwritten.
    ASSERT_TRUE(model.setData(model.index(2, 2), QStringLiteral("98765,4321")));
    // Record numbers start at 1 and model rows at 0, so record 3 is the row just changed. The raw
    // amount has four decimals: 98765,4321 gives 987654321.
    table.setRecNo(3);
    EXPECT_EQ(table.field(2).asCurrency(), Currency::fromRaw(987654321));

    // Deletes the current record, Anna, and leaves Carl and Bert. The model must report this as a
    // removed row.
    table.deleteRecord();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(model.rowCount(), 2);
}
