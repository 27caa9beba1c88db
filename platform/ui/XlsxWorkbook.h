#pragma once

#include "ReplacingExportFile.h"

#include <QHash>
#include <QString>

#include <xlsxwriter.h>

// A workbook (.xlsx) being written, for every export that makes one. Every write's result is
// kept: the first write the writer refuses makes close() fail, so that no cell is left empty
// unnoticed. The workbook is written beside FileName and takes its place only when it is
// complete (ReplacingExportFile), so a failed or broken-off export leaves a file the user had
// under that name as it was, and a saved one keeps its permissions and a symbolic link.
// Throws EFileError when the new file cannot be begun.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const QString &FileName);
    // A workbook left without close() (an export broken off) leaves no new file.
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // False when the file could not be begun.
    bool isOpen() const { return m_book; }
    // Begins a new worksheet; the writes below go to it until the next one begins.
    void addSheet();

    // A text cell; an empty text leaves the cell empty. A cell holds at most 32,767 characters
    // and the writer refuses a longer text whole: the text is cut there and the cell gets a note
    // saying so.
    void text(int Row, int Column, const QString &Text, lxw_format *Format = nullptr);
    void number(int Row, int Column, double Value, lxw_format *Format = nullptr);
    void dateTime(int Row, int Column, lxw_datetime Value, lxw_format *Format);
    void boolean(int Row, int Column, bool Value);

    // The cell format with this number format ("#,##0.00"), made once per workbook.
    lxw_format *format(const QString &NumberFormat);
    lxw_format *bold();

    // Saves the file; false, and no new file left, when saving or any write before failed.
    bool close();
    // Why close() failed, for the user: "Die Datei <name> kann nicht geschrieben werden." with
    // the cause (a full disk, a cell outside the sheet).
    const QString &failure() const { return m_failure; }

private:
    void check(lxw_error Result);

    QString m_fileName;
    ReplacingExportFile m_file;
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet = nullptr;
    lxw_error m_result = LXW_NO_ERROR;  // the first write that failed
    QHash<QString, lxw_format *> m_formats;
    lxw_format *m_bold = nullptr;
    QString m_failure;
};
