#include "XlsxWorkbook.h"

#include <QFile>
#include <QLocale>

#include <utility>

namespace {

constexpr qsizetype MaxCellCharacters = 32767;

}  // namespace

XlsxWorkbook::XlsxWorkbook(const QString &FileName)
    : m_fileName(FileName), m_book(workbook_new(QFile::encodeName(FileName).constData()))
{
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_book) {
        workbook_close(m_book);
        QFile::remove(m_fileName);
    }
}

void XlsxWorkbook::addSheet()
{
    m_sheet = m_book ? workbook_add_worksheet(m_book, nullptr) : nullptr;
    if (!m_sheet)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

void XlsxWorkbook::check(lxw_error Result)
{
    if (m_result == LXW_NO_ERROR)
        m_result = Result;
}

void XlsxWorkbook::text(int Row, int Column, const QString &Text, lxw_format *Format)
{
    if (Text.isEmpty() || !m_sheet)
        return;
    // The limit counts characters, not UTF-16 units.
    QList<uint> characters = Text.toUcs4();
    if (characters.size() <= MaxCellCharacters) {
        check(worksheet_write_string(m_sheet, Row, Column, Text.toUtf8().constData(), Format));
        return;
    }
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString note = QStringLiteral("Der Text ist %1 Zeichen lang, eine Zelle fasst %2: hier stehen die ersten %2.")
                             .arg(german.toString(characters.size()), german.toString(MaxCellCharacters));
    characters.resize(MaxCellCharacters);
    const QString cut = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size());
    check(worksheet_write_string(m_sheet, Row, Column, cut.toUtf8().constData(), Format));
    check(worksheet_write_comment(m_sheet, Row, Column, note.toUtf8().constData()));
}

void XlsxWorkbook::number(int Row, int Column, double Value, lxw_format *Format)
{
    if (m_sheet)
        check(worksheet_write_number(m_sheet, Row, Column, Value, Format));
}

void XlsxWorkbook::dateTime(int Row, int Column, lxw_datetime Value, lxw_format *Format)
{
    if (m_sheet)
        check(worksheet_write_datetime(m_sheet, Row, Column, &Value, Format));
}

void XlsxWorkbook::boolean(int Row, int Column, bool Value)
{
    if (m_sheet)
        check(worksheet_write_boolean(m_sheet, Row, Column, Value, nullptr));
}

lxw_format *XlsxWorkbook::format(const QString &NumberFormat)
{
    lxw_format *&format = m_formats[NumberFormat];
    if (!format) {
        format = workbook_add_format(m_book);
        format_set_num_format(format, NumberFormat.toUtf8().constData());
    }
    return format;
}

lxw_format *XlsxWorkbook::bold()
{
    if (!m_bold) {
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
    }
    return m_bold;
}

bool XlsxWorkbook::close()
{
    lxw_workbook *book = std::exchange(m_book, nullptr);
    const bool saved = book && workbook_close(book) == LXW_NO_ERROR;
    if (saved && m_result == LXW_NO_ERROR)
        return true;
    // A file without the cells the writer refused would pass for the whole export.
    QFile::remove(m_fileName);
    return false;
}
