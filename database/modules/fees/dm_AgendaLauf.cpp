/*
 * Turns the booked items of a stored run into semicolon-separated Agenda booking lines and prints
 * them. Print first gets the run's date and facility values from RecordLesen, then the items from
 * Posten. AgendaBuchungszeile makes one line of each item, and the CSV handler takes that line
 * apart again by column name, so the printed cells are exactly what the line holds. The two
 * queries share one transaction, and each reading step closes its query before it commits.
 */
#include "dm_AgendaLauf.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "vz7_CSVUtils.h"
#include "vz7_fib.h"
#include "vz7_str.h"

namespace {

// The facility values (QJ_KITA_V.ART_ID) of the Agenda export.
constexpr int AgendaOrdner = 15001;
constexpr int AgendaGegenkontoVG = 15002;
constexpr int AgendaGegenkontoB = 15003;
constexpr int AgendaKost1 = 15004;
constexpr int AgendaKost2 = 15005;

// The order here has to match the values in AgendaBuchungszeile, which are assigned by position.
// The names are also the keys Print looks values up by, so AgendaDruckSpalten must spell them the
// same way.
const QStringList AgendaSpalten = {QStringLiteral("Umsatz in Euro"), QStringLiteral("Gegenkonto"),
                                   QStringLiteral("Datum"),          QStringLiteral("Konto"),
                                   QStringLiteral("Kost1"),          QStringLiteral("Kost2"),
                                   QStringLiteral("Buchungstext"),   QStringLiteral("Fremdbelegnr")};
// The columns the print shows (Kost1 and Kost2 are not printed).
const QStringList AgendaDruckSpalten = {QStringLiteral("Umsatz in Euro"), QStringLiteral("Gegenkonto"),
                                        QStringLiteral("Datum"),          QStringLiteral("Konto"),
                                        QStringLiteral("Buchungstext"),   QStringLiteral("Fremdbelegnr")};

QString AgendaText(const FbField &Feld)
{
    return Feld.isNull() ? QString() : Feld.asText().trimmed();
}

// A null date becomes an unset TDateTime.
TDateTime AgendaDatum(const FbField &Feld)
{
    return Feld.isNull() ? TDateTime() : Feld.asDateTime();
}

void AgendaZeile(ReportWriter &Report, const QStringList &Texte)
{
    for (const QString &text : Texte)
        Report.PrintTab(text);
    Report.NewLine();
}

}  // namespace

// The left join keeps an item whose payer address is missing; its account is then empty. The id
// comes last in the order, so items with equal texts keep a fixed sequence from one print to the
// next.
const QString AgendaPostenSql = QStringLiteral(
    "SELECT X.POSART, X.DATUM, X.BEZ, X.BETRAG, A.BVAKTENZ FROM QJ_DTAX X "
    "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
    "WHERE X.DTA_ID=:DTA_ID AND X.POSART IN ('B', 'V', 'G') AND X.BETRAG<>0 "
    "AND X.BETRAG IS NOT NULL ORDER BY X.POSART, A.KURZ, X.BEZ, X.ID");

QString AgendaKopfzeile()
{
    QString kopf;
    // The loop works on a copy of each name because replace changes it in place. A semicolon
    // inside a name would shift the columns after it, so it becomes a blank.
    for (QString name : AgendaSpalten)
        kopf += name.replace(u';', u' ').trimmed() + u';';
    return kopf;
}

QString AgendaBuchungszeile(const TAgendaRecord &Rec, const TAgendaPosten &Posten)
{
    // Run 1234 of facility 12 dated 5 March 2024 gives "05.03.24 12 1234", 16 characters. The cut
    // to 20 leaves room for ten digits of facility and run id together.
    const QString fremdbeleg = ExportFormat::Datum(Rec.Datum, QStringLiteral("dd.mm.yy")) + u' ' +
                               QString::number(Rec.Kita) + u' ' + QString::number(Rec.RunID);
    // Only kind "B" takes GegenkontoB; the statement lets through just "V" and "G" besides it, and
    // both take GegenkontoVG. The kind letter and its blank use two of the 30 text characters,
    // which leaves 28 for the item text.
    const QStringList werte = {
        ExportFormat::Betrag(Posten.Betrag),
        QString::number(Posten.Posart == u"B" ? Rec.GegenkontoB : Rec.GegenkontoVG),
        ExportFormat::Datum(Posten.Datum, QStringLiteral("dd.mm.yy")),
        Posten.Konto,
        QString::number(Rec.Kost1),
        QString::number(Rec.Kost2),
        (Posten.Posart + u' ' + Posten.Bez).left(30),
        fremdbeleg.left(20),
    };
    QString zeile;
    StringsToCSVLine(werte, u';', u'"', zeile);
    return zeile;
}

TdmAgendaLauf &dmAgendaLauf()
{
    return SingleInstance<TdmAgendaLauf>::get();
}

void FreeDmAgendaLauf()
{
    SingleInstance<TdmAgendaLauf>::release();
}

TdmAgendaLauf::TdmAgendaLauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt(tr)
{
}

TdmAgendaLauf::~TdmAgendaLauf() = default;

bool TdmAgendaLauf::RecordLesen(int DtaID, TAgendaRecord &Rec)
{
    SetSQL(qu, QStringLiteral("SELECT COALESCE(EINREICHER_KITA, EINREICHER_ID), BIS, DATUM FROM QJ_DTA WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(DtaID);
    ExecQuery(qu);
    const bool gefunden = !qu.eof();
    if (gefunden) {
        // Reset only once the run is found, so no value of an earlier run survives and an unknown
        // run leaves Rec as it was.
        Rec = TAgendaRecord();
        Rec.RunID = DtaID;
        Rec.Kita = qu.field(0).asInt();
        Rec.Bis = AgendaDatum(qu.field(1));
        Rec.Datum = AgendaDatum(qu.field(2));
    }
    // Closed here because the facility values below are read through the same query.
    qu.close();
    if (gefunden) {
        QString ordner;
        dmOT().GetKitaV(qu, Rec.Kita, ordner, AgendaOrdner);
        Rec.Verzeichnis = FilePathOf(ordner);
        Rec.GegenkontoVG = dmOT().GetKitaVInt(qu, Rec.Kita, 0, AgendaGegenkontoVG);
        Rec.GegenkontoB = dmOT().GetKitaVInt(qu, Rec.Kita, 0, AgendaGegenkontoB);
        Rec.Kost1 = dmOT().GetKitaVInt(qu, Rec.Kita, 0, AgendaKost1);
        Rec.Kost2 = dmOT().GetKitaVInt(qu, Rec.Kita, 0, AgendaKost2);
        // Neither column ever carries 0: a facility value of 0 turns into 6000.
        if (Rec.Kost1 == 0)
            Rec.Kost1 = 6000;
        if (Rec.Kost2 == 0)
            Rec.Kost2 = 6000;
        qu.close();
    }
    CommitIfActive(tr);
    return gefunden;
}

QList<TAgendaPosten> TdmAgendaLauf::Posten(int DtaID)
{
    SetSQL(dt, AgendaPostenSql);
    dt.param(QStringLiteral("DTA_ID")).setInt(DtaID);
    QList<TAgendaPosten> posten;
    // The braces fill TAgendaPosten by position, so the statement's column order and the member
    // order must change together.
    for (ExecQuery(dt); !dt.eof(); dt.next())
        posten.append({AgendaText(dt.field(0)), AgendaDatum(dt.field(1)), AgendaText(dt.field(2)),
                       dt.field(3).asCurrency(), AgendaText(dt.field(4))});
    dt.close();
    CommitIfActive(tr);
    return posten;
}

// False for an unknown run and for a run without a matching item. The title bar and heading wait
// for the first item, so neither case prints them.
bool TdmAgendaLauf::Print(int DtaID, ReportWriter &Report)
{
    TAgendaRecord rec;
    if (!RecordLesen(DtaID, rec))
        return false;
    SetSQL(qu, QStringLiteral("SELECT SUMME FROM QJ_DTA WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(DtaID);
    ExecQuery(qu);
    // The total of the whole run from its header, not a sum of the rows below, which cover only
    // three kinds.
    const Currency summe = qu.eof() ? Currency() : qu.field(0).asCurrency();
    qu.close();
    CommitIfActive(tr);

    // The text and voucher columns take 50 and 30; the other four share the rest. A printing width
    // of 180 gives them (180 - 80) / 4 = 25 each.
    const auto tabs = [&Report] {
        const double breite = (LaufDruck::Druckbreite(Report) - 80) / 4;
        Report.ClearTabs();
        Report.SetTab(ReportWriter::NA, TabJustify::Right, breite, 5);
        for (int i = 0; i < 3; ++i)
            Report.SetTab(ReportWriter::NA, TabJustify::Center, breite, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 50, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
    };
    tabs();
    TvzkCSVHandler csv;
    csv.SetDelimiter(u';');
    csv.SetQuoteChar(u'"');
    const QString kopf = AgendaKopfzeile();
    int zeilen = 0;
    for (const TAgendaPosten &p : Posten(DtaID)) {
        if (Report.LinesLeft() < 2)
            Report.NewPage();
        csv.SetHeaderAndLine(kopf, AgendaBuchungszeile(rec, p));
        if (zeilen == 0) {
            LaufDruck::Titelbalken(Report, QStringLiteral("\tAgenda für ") +
                                               ExportFormat::Datum(rec.Bis, QStringLiteral("mm/yyyy")) +
                                               QStringLiteral("\t\t") + ExportFormat::BetragTausender(summe) +
                                               QStringLiteral(" EUR"));
            // Set again so that the rows do not depend on the tab stops the title bar leaves
            // behind.
            tabs();
            AgendaZeile(Report, AgendaDruckSpalten);
        }
        QStringList werte;
        for (const QString &spalte : AgendaDruckSpalten)
            werte.append(csv.GetValue(spalte));
        AgendaZeile(Report, werte);
        ++zeilen;
    }
    return zeilen > 0;
}
