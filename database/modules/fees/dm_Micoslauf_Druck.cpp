// The MICOS run's page of the run print.

#include "dm_Micoslauf.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "vz7_fib.h"

#include <QStringList>

namespace {

// Prints the texts into the tab columns set before the call, first text in the first column, so a
// list has to follow the order of the SetTab calls. The line is ended here and not by the caller.
void MicosDruckZeile(ReportWriter &Report, const QStringList &Spalten)
{
    for (const QString &text : Spalten)
        Report.PrintTab(text);
    Report.NewLine();
}

}  // namespace

// The head row is read first: for an unknown run the method returns before anything reaches
// Report. Both ways out end the read transaction with CommitIfActive.
bool TdmMicoslauf::Print(int DtaID, ReportWriter &Report)
{
    SetSQL(qu, QStringLiteral("SELECT GEGENKONTO, DATUM, BELEGDAT, BELEGNUM, SUMME FROM QJ_DTA WHERE ID=:ID"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    ExecQuery(qu);
    if (qu.eof()) {
        CommitIfActive(tr);
        return false;
    }
    const QString datum = QStringLiteral("dd.mm.yyyy");
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 90, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, 40, 5);
    MicosDruckZeile(Report, {QStringLiteral("Gegenkonto"), qu.field(0).asText()});
    MicosDruckZeile(Report, {QStringLiteral("Datum"), ExportFormat::Datum(qu.field(1).asDateTime(), datum)});
    MicosDruckZeile(Report, {QStringLiteral("Belegdatum"), ExportFormat::Datum(qu.field(2).asDateTime(), datum)});
    MicosDruckZeile(Report, {QStringLiteral("Belegnummer"), qu.field(3).asText()});
    MicosDruckZeile(Report, {QStringLiteral("Summe"), ExportFormat::BetragTausender(qu.field(4).asCurrency())});
    // The payer lines below reuse this query object, so the head's fields have to be printed
    // before this point.
    qu.close();
    Report.NewLine();

    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 20, 5);
    // The payer column gets the width the other three leave over: 80 is 20 + 20 + 40. Changing one
    // of those widths means changing the 80 as well.
    Report.SetTab(ReportWriter::NA, TabJustify::Left, LaufDruck::Druckbreite(Report) - 80, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 20, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, 40, 5);
    MicosDruckZeile(Report, {QStringLiteral("Kostenstelle"), QStringLiteral("Zahler"), QStringLiteral("Zahlart"),
                             QStringLiteral("Betrag")});
    // The LEFT JOINs keep a line whose payer or cost centre no longer exists, so the printed
    // amounts still cover every line of the run. Y.ID settles the order of lines with equal short
    // codes.
    SetSQL(qu, QStringLiteral("SELECT U.KURZ, A.KURZ, A.ZAHLART, Y.BETRAG FROM QJ_DTAY Y "
                              "LEFT JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID LEFT JOIN QJ_UNIVERS U ON U.ID=Y.KOSTENST_ID "
                              "WHERE Y.DTA_ID=:ID ORDER BY U.KURZ, A.KURZ, Y.ID"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    for (ExecQuery(qu); !qu.eof(); qu.next()) {
        // Tested before a line is printed, not after it, so a last line that just fits starts no
        // further page. The column headings are not repeated here.
        if (Report.LinesLeft() < 1)
            Report.NewPage();
        MicosDruckZeile(Report, {qu.field(0).asText(), qu.field(1).asText(), qu.field(2).asText(),
                                 ExportFormat::BetragTausender(qu.field(3).asCurrency())});
    }
    CommitIfActive(tr);
    return true;
}
