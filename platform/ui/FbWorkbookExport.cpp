/*
 * Turns a grid into a one-sheet workbook: the visible columns in screen order, titles in row 0,
 * records below. WriteGridWorkbook first makes the model fetch its remaining rows, then fixes the
 * column list that both the title row and the data rows follow. In native mode a cell whose column
 * is bound to a store field goes through WriteNative, which picks the cell type from the field;
 * other cells take the model's check state or display text. The file counts as written once the
 * final close succeeds.
 */
#include "FbWorkbookExport.h"

#include "Exceptions.h"
#include "FbBandedHeader.h"
#include "FbTableModel.h"
#include "XlsxWorkbook.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// Milliseconds go into the fractional seconds: 12:30:15 with 250 ms gives 15.25.
lxw_datetime ToExcel(const QDate &date, const QTime &time)
{
    return lxw_datetime{date.year(), date.month(), date.day(), time.hour(), time.minute(),
                        time.second() + time.msec() / 1000.0};
}

// Excel counts days from 30.12.1899 too, but counts a 29.02.1900 that never was, and other
// programs count the days before 01.03.1900 differently; earlier days have no serial number
// that every program reads alike (before 1900 it would be zero or negative).
bool HasSerialNumber(const QDate &date) { return date >= QDate(1900, 3, 1); }

// WriteNative passes the negated field scale: a scale of -2 gives 2 decimals and so "#,##0.00".
QString DecimalFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("0");
}

void WriteNative(XlsxWorkbook &book, int row, int column, const FbField &field, const FbColumnDesc &desc)
{
    // Tested before any value is read, so that a NULL in a check-box column stays an empty cell as
    // well.
    if (field.isNull())
        return;
    // Comes before the switch on the type: a JaNein column is a text field and would otherwise be
    // written as the text "J" or "N".
    if (desc.checkBox != FbCheckBox::None) {
        const bool checked = desc.checkBox == FbCheckBox::Boolean ? field.asBool() : field.asText() == u"J";
        book.boolean(row, column, checked);
        return;
    }
    switch (field.type()) {
    case FbFieldType::SmallInt:
    case FbFieldType::Integer:
    case FbFieldType::BigInt:
        if (field.scale() < 0)
            book.number(row, column, field.asDouble(), book.format(DecimalFormat(-field.scale())));
        else
            book.number(row, column, static_cast<double>(field.asInt64()));
        return;
    case FbFieldType::Float:
    case FbFieldType::Double:
        book.number(row, column, field.asDouble());
        return;
    case FbFieldType::Date:
    case FbFieldType::Timestamp: {
        const bool dateOnly = field.type() == FbFieldType::Date;
        const QDateTime stamp = field.asDateTime().toDateTime();
        const QDate date = stamp.date();
        const QTime time = stamp.time();
        // The German text stands in for a date cell here, with the time added for a timestamp.
        if (!HasSerialNumber(date)) {
            const QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
            book.text(row, column, dateOnly ? text : text + time.toString(QStringLiteral(" HH:mm:ss")));
            return;
        }
        book.dateTime(row, column, ToExcel(date, time),
                      book.format(dateOnly ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:mm:ss")));
        return;
    }
    case FbFieldType::Time: {
        // 31.12.1899 is day 0 of the workbook's calendar, so only the fraction of the day remains:
        // 06:00 becomes 0.25.
        book.dateTime(row, column, ToExcel(QDate(1899, 12, 31), field.asDateTime().toTime()),
                      book.format(QStringLiteral("hh:mm:ss")));
        return;
    }
    case FbFieldType::Boolean:
        book.boolean(row, column, field.asBool());
        return;
    default:
        book.text(row, column, field.asText());
    }
}

}  // namespace

bool WriteGridWorkbook(const QString &FileName, QTableView &Grid, bool Native)
{
    QAbstractItemModel *model = Grid.model();
    if (!model)
        return false;
    // The row loop below goes by rowCount(), which counts only the rows fetched so far.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    // Null for any other model, a proxy for instance, whose rows need not be the store's rows;
    // such grids are written as text even when Native is set.
    auto *table = qobject_cast<FbTableModel *>(model);

    const QHeaderView *header = Grid.horizontalHeader();
    QList<int> columns;
    // Walks the positions on screen and notes the model column behind each. With column 2 dragged
    // to the front the list begins with 2; a hidden column is skipped and leaves no gap in the
    // sheet.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }

    XlsxWorkbook book(FileName);
    book.addSheet();
    for (int c = 0; c < columns.size(); ++c) {
        const QString title = model->headerData(columns.at(c), Qt::Horizontal).toString();
        const QStringList lines = FbBandedHeader::SplitTitle(title, 5);
        QString joined;
        for (const QString &line : lines) {
            // Blank title lines are dropped, so that "Summe", "" and "netto" give "Summe netto"
            // with a single blank.
            if (!line.trimmed().isEmpty())
                joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + line.trimmed();
        }
        book.text(0, c, joined, book.bold());
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int c = 0; c < columns.size(); ++c) {
            const int column = columns.at(c);
            // A field index of 0 or more also guarantees store(); an unbound column falls through
            // to the text path.
            if (Native && table && table->fieldIndex(column) >= 0) {
                WriteNative(book, row + 1, c, table->store()->rowField(row, table->fieldIndex(column)), table->columnDesc(column));
                continue;
            }
            const QModelIndex index = model->index(row, column);
            const QVariant check = model->data(index, Qt::CheckStateRole);
            // A valid check state marks a check-box cell, which has no display text of its own.
            if (check.isValid())
                book.text(row + 1, c, check.toInt() == Qt::Checked ? QStringLiteral("J") : QStringLiteral("N"));
            else
                book.text(row + 1, c, model->data(index, Qt::DisplayRole).toString());
        }
    }
    if (!book.close())
        throw EFileError(book.failure());
    return true;
}
