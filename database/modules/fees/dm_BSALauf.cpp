/*
 * Prints the protocol of one stored run in two passes over a single query object: first the run's
 * own row for the title bar and the head lines, then its items for the table. The second statement
 * replaces the first, so the head must be printed completely before it is set. The line helper
 * writes into whatever tabs are current, which is why each block sets its tabs before its first
 * line. Both ways out of the print end the read transaction.
 */
#include "dm_BSALauf.h"

#include "GermanFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QStringList>

namespace {

// One line of tab columns: each text in the next tab, then a new line.
void BSAZeile(ReportWriter &Report, const QStringList &Spalten)
{
    for (const QString &text : Spalten)
        Report.PrintTab(text);
    Report.NewLine();
}

// The table's five columns: number, child, month, fee kind, amount; the child's column takes
// what the others leave of the printable width.
void BSATabellenTabs(ReportWriter &Report, int Shade)
{
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Center, 10, 5, 0, Shade);
    // 70 is the sum of the four fixed columns, 10 + 20 + 20 + 20: a printable width of 180 leaves
    // 110 for the child.
    Report.SetTab(ReportWriter::NA, TabJustify::Left, LaufDruck::Druckbreite(Report) - 70, 5, 0, Shade);
    Report.SetTab(ReportWriter::NA, TabJustify::Center, 20, 5, 0, Shade);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 20, 5, 0, Shade);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, 20, 5, 0, Shade);
}

}  // namespace

// The fee kind is reached from the item over contract position, contract and fee table. The LEFT
// JOINs keep an item for which one of these is not found, so the table still shows its amount.
const QString BSAPostenSql = QStringLiteral(
    "SELECT K.BVAKTENZ, K.KURZ AS KIND_KURZ, D.DATUM, D.BETRAG, B.ART FROM QJ_DTAX D "
    "LEFT JOIN QJ_BEILISX X ON X.ID=D.BEILISX_ID LEFT JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID "
    "LEFT JOIN QJ_BEITAB T ON T.ID=L.BEITAB_ID LEFT JOIN QJ_BEITRAG B ON B.ID=T.BEITRAG_ID "
    "LEFT JOIN QJ_KIND K ON K.ID=X.KIND_ID WHERE D.DTA_ID=:ID "
    "ORDER BY K.BVAKTENZ, K.KURZ, D.POSART");

TdmBSALauf &dmBSALauf()
{
    return SingleInstance<TdmBSALauf>::get();
}

void FreeDmBSALauf()
{
    SingleInstance<TdmBSALauf>::release();
}

// qu is built on trans, so trans must stay declared before it in the class: members are created in
// that order and destroyed in reverse.
TdmBSALauf::TdmBSALauf()
    : trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(trans)
{
}

TdmBSALauf::~TdmBSALauf() = default;

bool TdmBSALauf::DruckeProtokoll(int DtaID, ReportWriter &Report)
{
    qu.setSql(QStringLiteral("SELECT BEZ, BELEGNUM, BELEGDAT, DTAART, VON, SUMME FROM QJ_DTA WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(DtaID);
    qu.execute();
    // The transaction is ended here too, so an unknown run does not leave it open.
    if (qu.eof()) {
        CommitIfActive(trans);
        return false;
    }
    const QString art = qu.field(QStringLiteral("DTAART")).asText().trimmed();
    LaufDruck::Titelbalken(Report, qu.field(QStringLiteral("BEZ")).asText());
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 70, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 70, 5);
    BSAZeile(Report, {QStringLiteral("Belegnummer:"), qu.field(QStringLiteral("BELEGNUM")).asText()});
    BSAZeile(Report, {QStringLiteral("Belegdatum:"),
                      DateToStrOrEmpty(qu.field(QStringLiteral("BELEGDAT")).asDateTime())});
    // Another DTAART gets no line about the payer; the remaining head lines follow directly.
    if (art == u"J")
        BSAZeile(Report, {QStringLiteral("Zahlungseingang"), QStringLiteral("BSA - Jugendamt")});
    else if (art == u"E")
        BSAZeile(Report, {QStringLiteral("Zahlungseingang"), QStringLiteral("BSA - Eltern")});
    BSAZeile(Report, {QStringLiteral("Monat:"), MonatJahrText(qu.field(QStringLiteral("VON")).asDateTime())});
    BSAZeile(Report, {QStringLiteral("Summe:"),
                      GermanFormat::formatCurrency(qu.field(QStringLiteral("SUMME")).asCurrency())});
    Report.NewLine();

    // The shade belongs to the tabs, so the columns are set twice: with 10 for the head row, then
    // with 0 for the items.
    BSATabellenTabs(Report, 10);
    BSAZeile(Report, {QString(), QStringLiteral("Kind"), QStringLiteral("Monat"), QStringLiteral("Beitragsart"),
                      QStringLiteral("Betrag")});
    BSATabellenTabs(Report, 0);
    qu.setSql(BSAPostenSql);
    qu.param(QStringLiteral("ID")).setInt(DtaID);
    int nummer = 0;
    for (qu.execute(); !qu.eof(); qu.next()) {
        // Only the row itself must fit. The column heads are not repeated on the new page, and the
        // numbering runs on.
        if (Report.LinesLeft() < 1)
            Report.NewPage();
        BSAZeile(Report, {QString::number(++nummer),
                          qu.field(QStringLiteral("BVAKTENZ")).asText() + QStringLiteral(" - ")
                              + qu.field(QStringLiteral("KIND_KURZ")).asText(),
                          MonatJahrText(qu.field(QStringLiteral("DATUM")).asDateTime()),
                          qu.field(QStringLiteral("ART")).asText(),
                          GermanFormat::formatCurrency(qu.field(QStringLiteral("BETRAG")).asCurrency())});
    }
    CommitIfActive(trans);
    return nummer > 0;
}
