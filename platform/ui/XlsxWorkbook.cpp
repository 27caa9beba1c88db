/*
 * Writes an .xlsx export through libxlsxwriter: the workbook is built at the replacement file's
 * new path, cells go to the current sheet, and close() finishes the workbook before it commits the
 * file. The cell writes return nothing to their caller; their result codes pass through check(),
 * which holds the first failure until close() turns it into a message. Until addSheet() has
 * succeeded the cell writes do nothing.
 */
#include "XlsxWorkbook.h"

#include "FileErrors.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <utility>

namespace {

constexpr qsizetype MaxCellCharacters = 32767;

// Gives the reason that close() appends to its message. Codes without a text of their own are
// shown by number.
QString RefusedWrite(lxw_error Result)
{
    switch (Result) {
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("Eine Zelle liegt außerhalb des Blatts (höchstens 1.048.576 Zeilen und 16.384 Spalten).");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    default:
        return QStringLiteral("Eine Zelle konnte nicht geschrieben werden (Fehlernummer %1).").arg(int(Result));
    }
}

}  // namespace

// m_book takes its path from m_file, so m_file must stay declared before it in the class: members
// are initialised in declaration order.
XlsxWorkbook::XlsxWorkbook(const QString &FileName)
    : m_fileName(FileName), m_file(FileName), m_book(workbook_new(QFile::encodeName(m_file.NewPath()).constData()))
{
}

XlsxWorkbook::~XlsxWorkbook()
{
    // The new file goes with m_file; the user's file stays.
    if (m_book)
        workbook_close(m_book);
}

void XlsxWorkbook::addSheet()
{
    // A null sheet brings no error code with it, so it is recorded as lack of memory. The cell
    // writes that follow then skip themselves, and close() fails.
    m_sheet = m_book ? workbook_add_worksheet(m_book, nullptr) : nullptr;
    if (!m_sheet)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

void XlsxWorkbook::check(lxw_error Result)
{
    // A later success must not overwrite the failure, or close() would save a workbook with a cell
    // missing.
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
    // The cut is made on whole code points, so it cannot split a surrogate pair.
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
    // A reference into the hash: a number format not seen before gets a null entry, which the
    // branch below fills in place. The formats belong to the workbook and end with it.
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
    // Taking the pointer out first keeps the destructor from closing the workbook a second time.
    lxw_workbook *book = std::exchange(m_book, nullptr);
    const QString text = QStringLiteral("Die Datei ") + m_fileName + QStringLiteral(" kann nicht geschrieben werden.");
    if (!book) {
        m_failure = text;
        return false;
    }
    // Cleared so that an error left by an earlier call is not taken for the cause; it is read
    // again directly after the close, before another call can change it.
    errno = 0;
    const bool saved = workbook_close(book) == LXW_NO_ERROR;
    const int cause = errno;
    if (!saved) {
        m_failure = FileErrors::isDiskFull(cause) ? FileErrors::diskFullMessage() + u'\r' + text : text;
        return false;
    }
    // A file without the cells the writer refused would pass for the whole export.
    if (m_result != LXW_NO_ERROR) {
        m_failure = text + u' ' + RefusedWrite(m_result);
        return false;
    }
    // The commit comes last: each failure above returns before the user's file is replaced.
    try {
        m_file.Commit();
    } catch (const EFileError &e) {
        m_failure = e.message();
        return false;
    }
    return true;
}
