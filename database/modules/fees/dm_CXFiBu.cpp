/*
 * Turns one run into a printed protocol of its booking records. Print first reads the run, the
 * settings of its facility and all its rows through the one shared query, then ends the read
 * transaction and only afterwards writes to the report. For each row it has the head and part
 * record built as fixed-width text and cuts the printed values back out of that text, so the paper
 * shows what the records hold and not the raw database values. The cut positions here therefore
 * have to match the layout that BuildKopfsatz and BuildTeilsatz produce.
 */
#include "dm_CXFiBu.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Finanzlauf.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys_files.h"

#include <QList>
#include <QStringList>

namespace {

// The cells of one line in the tabs set, then a new line.
void CXZeile(ReportWriter &Report, const QStringList &Zellen)
{
    for (const QString &text : Zellen)
        Report.PrintTab(text);
    Report.NewLine();
}

// Sets the three columns of the row table. The amount is right-justified so that figures of
// different length line up. CXKopf calls this again because it replaces the tabs with its own.
void CXTabellenTabs(ReportWriter &Report)
{
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, 60, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 50, 5);
}

// The run's settings as its first records hold them, and the table header.
void CXKopf(ReportWriter &Report, const QString &Kopfsatz, const QString &Teilsatz)
{
    // The settings block needs two columns, label and value, so the table's tabs are dropped here
    // and set again before the table header is printed.
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
    // mid() counts from 0 while record positions count from 1: mid(3, 4) takes positions 4 to 7.
    CXZeile(Report, {QStringLiteral("Firmennummer"), Kopfsatz.mid(3, 4)});
    CXZeile(Report, {QStringLiteral("Belegnummer "), Kopfsatz.mid(7, 8)});
    CXZeile(Report, {QStringLiteral("Belegdatum  "), Kopfsatz.mid(15, 6)});
    CXZeile(Report, {QStringLiteral("Konto       "), Teilsatz.mid(3, 6)});
    CXZeile(Report, {QStringLiteral("Kostenart   "), Teilsatz.mid(29, 6)});
    CXZeile(Report, {QStringLiteral("Kostenstelle"), Teilsatz.mid(35, 6)});
    CXZeile(Report, {QStringLiteral("Kostenträger"), Teilsatz.mid(65, 18)});
    CXZeile(Report, {QStringLiteral("Kostenträgerart"), Teilsatz.mid(164, 4)});
    CXTabellenTabs(Report);
    CXZeile(Report, {QStringLiteral("Debitorennummer"), QStringLiteral("Betrag   "), QStringLiteral("Bezeichnung")});
}

// The amount of a head record (positions 36-53, signed cents) as the protocol shows it.
QString CXBetragText(const QString &Kopfsatz)
{
    const QString cent = Kopfsatz.mid(35, 18);
    // The minus sign is removed wherever it stands in the field and applied again afterwards, so
    // zeros between sign and digits do no harm: "-00000000000012345" becomes 12345, then -12345
    // cents, that is -123.45. Eighteen digits always fit a qint64.
    const qint64 wert = QString(cent).remove(u'-').toLongLong();
    const Currency betrag = Currency::fromCents(cent.contains(u'-') ? -wert : wert);
    return ExportFormat::BetragTausender(betrag) + u' ' + Kopfsatz.mid(53, 6).trimmed();
}

}  // namespace

TdmCXFiBuLauf &dmCXFiBuLauf()
{
    return SingleInstance<TdmCXFiBuLauf>::get();
}

void FreeDmCXFiBuLauf()
{
    SingleInstance<TdmCXFiBuLauf>::release();
}

// The query is constructed on tr, so tr has to stay declared before qu in the class.
TdmCXFiBuLauf::TdmCXFiBuLauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr)
{
}

TdmCXFiBuLauf::~TdmCXFiBuLauf() = default;

// Needs Rec.EinreicherID to be set already. It runs on the shared query, so a result still being
// read from qu must be finished first. It closes the query but leaves the transaction open for the
// caller to end.
void TdmCXFiBuLauf::LoadKitaWerte(TCXFiBuRecord &Rec)
{
    const int kita = Rec.EinreicherID;
    dmOT().GetKitaV(qu, kita, Rec.Ordner, FinanzKitaVar::CXOrdner);
    Rec.Ordner = IncludeTrailingDelimiter(Rec.Ordner);
    Rec.Firmennummer = dmOT().GetKitaVInt(qu, kita, 0, FinanzKitaVar::CXFirmennummer);
    dmOT().GetKitaV(qu, kita, Rec.Belegnummer, FinanzKitaVar::CXBelegnummer);
    Rec.Kontonummer = dmOT().GetKitaVInt(qu, kita, 0, FinanzKitaVar::CXKontonummer);
    Rec.Kostenstelle = dmOT().GetKitaVInt(qu, kita, 0, FinanzKitaVar::CXKostenstelle);
    dmOT().GetKitaV(qu, kita, Rec.Kostentraeger, FinanzKitaVar::CXKostentraeger);
    qu.close();
}

// Any variant other than 1 gets the payer-line statement. The left joins keep a row whose payer,
// payer line or child is not found; its account then arrives as NULL instead of the amount
// silently dropping out of the list. Both statements name the account BVAKTENZ, so Print reads it
// the same way for either.
void TdmCXFiBuLauf::GetRowSQL(const TCXFiBuRecord &Rec, QString &SQL) const
{
    if (Rec.Variante == 1)
        SQL = QStringLiteral("SELECT K.BVAKTENZ, A.KURZ, D.BETRAG, D.ZAHLER_ID, D.POSART, D.BEZ, D.DATUM FROM QJ_DTAX D "
                             "LEFT JOIN QJ_ADR A ON A.ID=D.ZAHLER_ID LEFT JOIN QJ_BEILISX X ON X.ID=D.BEILISX_ID "
                             "LEFT JOIN QJ_KIND K ON K.ID=X.KIND_ID "
                             "WHERE D.DTA_ID=:DTA_ID AND D.BETRAG<>0 AND D.BETRAG IS NOT NULL "
                             "ORDER BY K.BVAKTENZ, X.DATUM, D.POSART, D.ID");
    else
        SQL = QStringLiteral("SELECT A.BVAKTENZ, A.KURZ, Y.BETRAG, Y.ZAHLER_ID, Y.VZWECK1, Y.VZWECK2 FROM QJ_DTAY Y "
                             "LEFT JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID WHERE Y.DTA_ID=:DTA_ID "
                             "ORDER BY A.BVAKTENZ, Y.ID");
}

bool TdmCXFiBuLauf::Print(int DtaID, ReportWriter &Report)
{
    TCXFiBuRecord rec;
    QString bez;
    Currency summe;
    QList<TCXFiBuZeile> zeilen;
    try {
        qu.setSql(QStringLiteral("SELECT COALESCE(EINREICHER_KITA, EINREICHER_ID) AS EINREICHER_ID, BIS, DATUM, "
                                 "CXFIBU_FUERKUNDE, BEZ, SUMME FROM QJ_DTA WHERE ID=:ID"));
        qu.param(QStringLiteral("ID")).setInt(DtaID);
        qu.execute();
        if (qu.eof()) {
            CloseQueryAndCommit(qu);
            return false;
        }
        rec.DtaID = DtaID;
        rec.EinreicherID = qu.field(QStringLiteral("EINREICHER_ID")).asInt();
        rec.Bis = qu.field(QStringLiteral("BIS")).asDateTime();
        rec.Datum = qu.field(QStringLiteral("DATUM")).asDateTime();
        rec.Variante = qu.field(QStringLiteral("CXFIBU_FUERKUNDE")).asInt();
        bez = qu.field(QStringLiteral("BEZ")).asText();
        summe = qu.field(QStringLiteral("SUMME")).asCurrency();
        // The run's fields are copied out by now; LoadKitaWerte reuses the same query.
        qu.close();
        LoadKitaWerte(rec);
        QString sql;
        GetRowSQL(rec, sql);
        qu.setSql(sql);
        qu.param(QStringLiteral("DTA_ID")).setInt(DtaID);
        for (qu.execute(); !qu.eof(); qu.next()) {
            TCXFiBuZeile zeile;
            zeile.BVAktenz = qu.field(QStringLiteral("BVAKTENZ")).asText();
            zeile.Betrag = qu.field(QStringLiteral("BETRAG")).asCurrency();
            if (rec.Variante == 1) {
                zeile.Posart = qu.field(QStringLiteral("POSART")).asText().trimmed();
                zeile.Datum = qu.field(QStringLiteral("DATUM")).asDateTime();
            } else {
                zeile.VZweck1 = qu.field(QStringLiteral("VZWECK1")).asText();
            }
            zeilen.append(zeile);
        }
        CloseQueryAndCommit(qu);
    } catch (...) {
        // The module outlives the call, so the query and its transaction are put back to idle
        // before the error goes on to the caller; otherwise the next call would start on a
        // half-read result.
        qu.close();
        RollbackIfActive(tr);
        throw;
    }

    CXTabellenTabs(Report);
    bool gedruckt = false;
    for (const TCXFiBuZeile &zeile : std::as_const(zeilen)) {
        // With one line left the row moves to a new page; with two it still prints here.
        if (Report.LinesLeft() < 2)
            Report.NewPage();
        QString kopf, teil;
        BuildKopfsatz(zeile, rec, kopf);
        BuildTeilsatz(zeile, rec, teil);
        // Title and settings wait for the first row because the settings are cut from its records.
        // If building that row throws, no title has been printed; if a later row throws, the rows
        // before it are already in the report.
        if (!gedruckt) {
            LaufDruck::Titelbalken(Report, QStringLiteral("\tCX-FiBu für ") + ExportFormat::Datum(rec.Bis, QStringLiteral("mm/yyyy"))
                                               + u'\t' + bez + u'\t' + ExportFormat::BetragTausender(summe)
                                               + QStringLiteral(" EUR"));
            CXKopf(Report, kopf, teil);
        }
        CXZeile(Report, {kopf.mid(29, 6), CXBetragText(kopf), teil.mid(134, 30)});
        gedruckt = true;
    }
    return gedruckt;
}
