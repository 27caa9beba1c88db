/*
 * Writes the sheets of a list either as CSV files, one per sheet, or as one workbook with a
 * worksheet per sheet. Both take the stored cell texts; the CSV keeps them as text, while the
 * workbook goes through WriteCell, which turns amounts and integers into real numbers by the
 * cell's type. The sheets are only read and stay with the caller.
 */
#include "SheetExport.h"

#include "Exceptions.h"
#include "ListenZahl.h"
#include "Win1252.h"
#include "XlsxWorkbook.h"
#include "vz7_StringGrid.h"
#include "vz7_str.h"

#include <QSaveFile>

#include <cmath>

namespace {

const QString QuoteReplacement = QStringLiteral("_vzk_csvErsatz_Quote_");

QString CannotWrite(const QString &FileName)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName);
}

void WriteCSV(const TvzkBlattObject &Sheet, const QString &FileName)
{
    QByteArray Text;
    for (int Row = 0; Row < Sheet.RowCount(); ++Row) {
        QStringList Cells;
        for (int Col = 0; Col < Sheet.ColCount(); ++Col)
            Cells << u'"' + Sheet.GetCellText(Col, Row).replace(u'"', QuoteReplacement) + u'"';
        Text += Win1252::encode(Cells.join(u';')) + "\r\n";
    }
    // QSaveFile replaces the target only in commit(), so a failed write leaves an existing file as
    // it was.
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size() || !File.commit())
        throw EFileError(CannotWrite(FileName));
}

void WriteCell(XlsxWorkbook &Book, int Row, int Col, quint8 Type, const QString &Text)
{
    switch (Type) {
    case ctBetrag:
    case ctBetragLeer:
    case ctZahl:
    case ctZahlLeer: {
        const std::optional<ListenZahl> Zahl = LeseListenZahl(Text);
        if (!Zahl && !Text.trimmed().isEmpty())
            break;  // not a number: kept as the text it is
        // An empty text counts as 0. 2.34567 becomes 2.3457; 0.00004 rounds to 0, so the two
        // "Leer" types write no cell for it.
        const double Value = Zahl ? std::round(Zahl->Wert * 10000) / 10000 : 0;
        if (Value == 0 && (Type == ctBetragLeer || Type == ctZahlLeer))
            return;
        Book.number(Row, Col, Value);
        return;
    }
    default:
        break;
    }
    Book.text(Row, Col, Text);
}

}  // namespace

void WriteSheetsCSV(const QList<TvzkBlattObject *> &Sheets, const QString &FileName)
{
    if (Sheets.size() == 1) {
        WriteCSV(*Sheets.first(), FileName);
        return;
    }
    const QString Stem = FilePathOf(FileName) + ExtractFileNameOnly(FileName);
    // Two sheets for "Liste.csv" give "Liste_00.csv" and "Liste_01.csv"; without a sheet the loop
    // does not run.
    for (int i = 0; i < Sheets.size(); ++i)
        WriteCSV(*Sheets.at(i), Stem + QStringLiteral("_%1").arg(i, 2, 10, QLatin1Char('0')) + FileExtOf(FileName));
}

void WriteSheetsWorkbook(const QList<TvzkBlattObject *> &Sheets, const QString &FileName)
{
    if (Sheets.isEmpty())
        return;
    XlsxWorkbook Book(FileName);
    for (const TvzkBlattObject *Sheet : Sheets) {
        Book.addSheet();
        Book.text(1, 0, Sheet->Titel);
        // Rows count from 0 here: title in row 1, row 2 free, grid from row 3.
        for (int Row = 0; Row < Sheet->RowCount(); ++Row)
            for (int Col = 0; Col < Sheet->ColCount(); ++Col)
                WriteCell(Book, Row + 3, Col, Sheet->Grid.CellType(Col, Row), Sheet->GetCellText(Col, Row));
    }
    if (!Book.close())
        throw EFileError(Book.failure());
}
