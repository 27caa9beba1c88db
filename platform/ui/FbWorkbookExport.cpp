#include "FbWorkbookExport.h"

#include "FbBandedHeader.h"
#include "FbTableModel.h"

#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>

#include <xlsxwriter.h>

namespace {

lxw_datetime ToExcel(const QDate &date, const QTime &time)
{
    return lxw_datetime{date.year(), date.month(), date.day(), time.hour(), time.minute(),
                        time.second() + time.msec() / 1000.0};
}

// Excel counts days from 30.12.1899 too, but counts a 29.02.1900 that never was, and other
// programs count the days before 01.03.1900 differently; earlier days have no serial number
// that every program reads alike (before 1900 it would be zero or negative).
bool HasSerialNumber(const QDate &date) { return date >= QDate(1900, 3, 1); }

class Workbook {
public:
    explicit Workbook(const QString &fileName)
        : m_book(workbook_new(QFile::encodeName(fileName).constData())),
          m_sheet(m_book ? workbook_add_worksheet(m_book, nullptr) : nullptr)
    {
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    bool isOpen() const { return m_sheet; }
    bool close()
    {
        lxw_workbook *book = std::exchange(m_book, nullptr);
        return workbook_close(book) == LXW_NO_ERROR;
    }
    lxw_worksheet *sheet() const { return m_sheet; }
    lxw_format *format(const QString &numberFormat)
    {
        lxw_format *&format = m_formats[numberFormat];
        if (!format) {
            format = workbook_add_format(m_book);
            format_set_num_format(format, numberFormat.toUtf8().constData());
        }
        return format;
    }
    lxw_format *bold()
    {
        if (!m_bold) {
            m_bold = workbook_add_format(m_book);
            format_set_bold(m_bold);
        }
        return m_bold;
    }

private:
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    QHash<QString, lxw_format *> m_formats;
    lxw_format *m_bold = nullptr;
};

// A cell holds at most 32,767 characters and the writer refuses a longer text whole: the text
// is cut there and the cell gets a note saying so.
constexpr qsizetype MaxCellCharacters = 32767;

void WriteText(Workbook &book, int row, int column, const QString &text)
{
    if (text.isEmpty())
        return;
    QList<uint> characters = text.toUcs4();
    if (characters.size() <= MaxCellCharacters) {
        worksheet_write_string(book.sheet(), row, column, text.toUtf8().constData(), nullptr);
        return;
    }
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString note = QStringLiteral("Der Text ist %1 Zeichen lang, eine Zelle fasst %2: hier stehen die ersten %2.")
                             .arg(german.toString(characters.size()), german.toString(MaxCellCharacters));
    characters.resize(MaxCellCharacters);
    const QString cut = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size());
    worksheet_write_string(book.sheet(), row, column, cut.toUtf8().constData(), nullptr);
    worksheet_write_comment(book.sheet(), row, column, note.toUtf8().constData());
}

QString DecimalFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("0");
}

void WriteNative(Workbook &book, int row, int column, const FbField &field, const FbColumnDesc &desc)
{
    if (field.isNull())
        return;
    lxw_worksheet *sheet = book.sheet();
    if (desc.checkBox != FbCheckBox::None) {
        const bool checked = desc.checkBox == FbCheckBox::Boolean ? field.asBool() : field.asText() == u"J";
        worksheet_write_boolean(sheet, row, column, checked, nullptr);
        return;
    }
    switch (field.type()) {
    case FbFieldType::SmallInt:
    case FbFieldType::Integer:
    case FbFieldType::BigInt:
        if (field.scale() < 0)
            worksheet_write_number(sheet, row, column, field.asDouble(), book.format(DecimalFormat(-field.scale())));
        else
            worksheet_write_number(sheet, row, column, static_cast<double>(field.asInt64()), nullptr);
        return;
    case FbFieldType::Float:
    case FbFieldType::Double:
        worksheet_write_number(sheet, row, column, field.asDouble(), nullptr);
        return;
    case FbFieldType::Date:
    case FbFieldType::Timestamp: {
        const bool dateOnly = field.type() == FbFieldType::Date;
        const QDateTime stamp = field.asDateTime().toDateTime();
        const QDate date = stamp.date();
        const QTime time = stamp.time();
        if (!HasSerialNumber(date)) {
            const QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
            WriteText(book, row, column, dateOnly ? text : text + time.toString(QStringLiteral(" HH:mm:ss")));
            return;
        }
        lxw_datetime excel = ToExcel(date, time);
        worksheet_write_datetime(sheet, row, column, &excel,
                                 book.format(dateOnly ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:mm:ss")));
        return;
    }
    case FbFieldType::Time: {
        lxw_datetime time = ToExcel(QDate(1899, 12, 31), field.asDateTime().toTime());
        worksheet_write_datetime(sheet, row, column, &time, book.format(QStringLiteral("hh:mm:ss")));
        return;
    }
    case FbFieldType::Boolean:
        worksheet_write_boolean(sheet, row, column, field.asBool(), nullptr);
        return;
    default:
        WriteText(book, row, column, field.asText());
    }
}

}  // namespace

bool WriteGridWorkbook(const QString &FileName, QTableView &Grid, bool Native)
{
    QAbstractItemModel *model = Grid.model();
    if (!model)
        return false;
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    auto *table = qobject_cast<FbTableModel *>(model);

    const QHeaderView *header = Grid.horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }

    Workbook book(FileName);
    if (!book.isOpen())
        return false;
    for (int c = 0; c < columns.size(); ++c) {
        const QString title = model->headerData(columns.at(c), Qt::Horizontal).toString();
        const QStringList lines = FbBandedHeader::SplitTitle(title, 5);
        QString joined;
        for (const QString &line : lines) {
            if (!line.trimmed().isEmpty())
                joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + line.trimmed();
        }
        worksheet_write_string(book.sheet(), 0, c, joined.toUtf8().constData(), book.bold());
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int c = 0; c < columns.size(); ++c) {
            const int column = columns.at(c);
            if (Native && table && table->fieldIndex(column) >= 0) {
                WriteNative(book, row + 1, c, table->store()->rowField(row, table->fieldIndex(column)), table->columnDesc(column));
                continue;
            }
            const QModelIndex index = model->index(row, column);
            const QVariant check = model->data(index, Qt::CheckStateRole);
            if (check.isValid())
                WriteText(book, row + 1, c, check.toInt() == Qt::Checked ? QStringLiteral("J") : QStringLiteral("N"));
            else
                WriteText(book, row + 1, c, model->data(index, Qt::DisplayRole).toString());
        }
    }
    return book.close();
}
