// Packed rows: every cell reads back what was written, whatever the cells before it hold, over
// more than one word of 64 columns; NULL cells take no room; a row with some cells replaced and
// a copied pending blob keep the other cells exactly.

#include "FbRowLayout.h"

#include <gtest/gtest.h>

namespace {

using Kind = FbValue::Kind;

// 150 columns in a repeating pattern of every storage.
QList<FbColumn> Columns()
{
    const FbFieldType types[] = {FbFieldType::Integer, FbFieldType::VarChar, FbFieldType::Double,
                                 FbFieldType::Boolean, FbFieldType::Blob,    FbFieldType::Date,
                                 FbFieldType::Unknown};
    QList<FbColumn> columns;
    for (int i = 0; i < 150; ++i) {
        FbColumn column;
        column.name = QStringLiteral("C%1").arg(i);
        column.type = types[i % 7];
        column.scale = column.type == FbFieldType::Integer ? -2 : 0;
        columns << column;
    }
    return columns;
}

FbValue ValueOf(FbFieldType Type, int Row, int Column)
{
    const int n = Row * 1000 + Column;
    switch (Type) {
    case FbFieldType::Integer:
        return FbValue::of(Kind::Integer, qint64(n) * 7, -2);
    case FbFieldType::VarChar:
        return FbValue::of(Kind::Text, QStringLiteral("Zelle %1 äöü").arg(n).left(3 + n % 9));
    case FbFieldType::Double:
        return FbValue::of(Kind::Double, n / 8.0);
    case FbFieldType::Boolean:
        return FbValue::of(Kind::Boolean, n % 2 == 0);
    case FbFieldType::Blob:
        return FbValue::of(Kind::Blob, QByteArray(n % 5, char('a' + n % 26)));
    case FbFieldType::Date:
        return FbValue::of(Kind::Date, 45000.0 + n);
    default:
        return FbValue::of(Kind::Text, QStringLiteral("frei %1").arg(n));
    }
}

// Row r: NULL where (column + r) % NullEvery == 0.
QList<FbValue> RowValues(const QList<FbColumn> &Columns, int Row, int NullEvery)
{
    QList<FbValue> values;
    for (int i = 0; i < Columns.size(); ++i)
        values << ((i + Row) % NullEvery == 0 ? FbValue() : ValueOf(Columns[i].type, Row, i));
    return values;
}

TEST(FbRowLayout, CellsReadBackWhateverIsNullBeforeThem)
{
    const QList<FbColumn> columns = Columns();
    const FbRowLayout layout(columns);
    for (int nullEvery : {1, 2, 3, 5, 64, 1000}) {
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(QStringLiteral("NULL every %1, row %2").arg(nullEvery).arg(row).toStdString());
            const QList<FbValue> values = RowValues(columns, row, nullEvery);
            const QByteArray packed = layout.pack(values);
            for (int i = 0; i < columns.size(); ++i) {
                ASSERT_EQ(layout.isNull(packed, i), values[i].isNull()) << i;
                ASSERT_TRUE(layout.value(packed, i) == values[i]) << i;
            }
        }
    }
}

TEST(FbRowLayout, NullCellsTakeNoRoom)
{
    const QList<FbColumn> columns = Columns();
    const FbRowLayout layout(columns);
    const QByteArray empty = layout.pack(RowValues(columns, 0, 1));
    EXPECT_EQ(empty.size(), 2 * ((columns.size() + 7) / 8));
    QList<FbValue> one = RowValues(columns, 0, 1);
    one[140] = ValueOf(FbFieldType::Integer, 0, 140);
    EXPECT_EQ(layout.pack(one).size(), empty.size() + 8);
}

TEST(FbRowLayout, ReplacedAndCopiedCellsKeepTheOthers)
{
    const QList<FbColumn> columns = Columns();
    const FbRowLayout layout(columns);
    QList<FbValue> values = RowValues(columns, 1, 3);
    const QByteArray packed = layout.pack(values);
    // A cell becomes NULL, a NULL cell gets a value, a text grows, in both words.
    const QList<std::pair<int, FbValue>> changes = {
        {1, FbValue()}, {2, ValueOf(FbFieldType::Double, 9, 2)},
        {99, FbValue::of(Kind::Text, QStringLiteral("viel länger als vorher"))}, {149, FbValue()}};
    const QByteArray changed = layout.replaced(packed, changes);
    for (const auto &[index, value] : changes)
        values[index] = value;
    for (int i = 0; i < columns.size(); ++i)
        ASSERT_TRUE(layout.value(changed, i) == values[i]) << i;

    // A blob not read yet keeps its id through a copy.
    FbRowWriter writer;
    writer.begin(layout);
    for (int i = 0; i < columns.size(); ++i) {
        if (i == 4)
            writer.setBlobId(i, 0x1122334455667788ull);
        else
            writer.setValue(i, values[i]);
    }
    const QByteArray pending = writer.finish();
    const QByteArray copy = layout.replaced(pending, {{0, FbValue::of(Kind::Integer, qint64(5), -2)}});
    EXPECT_TRUE(layout.isPending(copy, 4));
    EXPECT_EQ(layout.blobId(copy, 4), 0x1122334455667788ull);
    EXPECT_TRUE(layout.value(copy, 5) == values[5]);
}

}  // namespace
