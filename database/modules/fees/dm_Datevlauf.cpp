/*
 * Loads a run with its export parameters and prints its items as a numbered table in one of four
 * column layouts. Print() calls LoadLauf() first, because that fills both the run record and the
 * separator, delimiter and decimal mode kept in the module, which the line building reads. It then
 * reads the items into a list, ends the transaction, and has BuildZeile() turn one item after the
 * other into field values. The table picks its columns from those values by position, so the index
 * lists here depend on the order in which the lines append their fields.
 */
#include "dm_Datevlauf.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"

#include <QList>

namespace {

// A protocol column: a width in millimetres, or with Teiler the printable width less Breite,
// divided by Teiler.
struct DatevSpalte {
    TabJustify Ausrichtung;
    double Breite;
    // 0 for a fixed width. The 155 of the default layout is the sum of its fixed columns
    // (10+30+10+20+30+25+30), so on 255 mm of printable width Kind and Zahler get (255-155)/2 = 50
    // mm each.
    int Teiler;
    const char16_t *Titel;
};

// The protocol of a layout: its columns after "Nr." and which values of the line they show.
struct DatevProtokoll {
    QList<DatevSpalte> Spalten;
    // Positions in FFelder. "Nr." has no entry, so the list is one shorter than Spalten.
    QList<int> Felder;  // 0-based, in the order of the columns
};

// The Felder lists follow the AddFeld() order of BuildZeile(): in the default layout value 6 is
// the label "Wofür" and value 7 its content, hence 7, 9 and 11 for the last three columns. A field
// inserted there shifts the numbers here. The table is built once, at the first call, and handed
// out by reference.
const DatevProtokoll &DatevProtokollDes(int Layout)
{
    constexpr TabJustify L = TabJustify::Left, R = TabJustify::Right, C = TabJustify::Center;
    static const DatevProtokoll protokolle[4] = {
        {{{C, 10, 0, u"Nr."}, {L, 30, 0, u"Konto"}, {C, 10, 0, u"S/H"}, {R, 20, 0, u"Umsatz"},
          {L, 30, 0, u"Gegenkonto"}, {L, 25, 0, u"Datum"}, {L, 30, 0, u"Wofür"}, {L, 155, 2, u"Kind"},
          {L, 155, 2, u"Zahler"}},
         {0, 2, 3, 4, 1, 7, 9, 11}},
        // The last column, headed "Kostenstelle", shows the line's "KOST1 - Kostenstelle".
        {{{C, 10, 0, u"Nr."}, {R, 20, 0, u"Umsatz"}, {C, 10, 0, u"S/H"}, {L, 30, 0, u"Konto"},
          {L, 30, 0, u"Gegenkonto"}, {L, 25, 0, u"Belegdatum"}, {L, 25, 0, u"Belegfeld 1"},
          {L, 180, 1, u"Buchungstext"}, {L, 30, 0, u"Kostenstelle"}},
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {{{C, 10, 0, u"Nr."}, {R, 20, 0, u"Umsatz (ohne Soll/Haben-Kz)"}, {C, 10, 0, u"Soll/Haben-Kennzeichen"},
          {L, 30, 0, u"Konto"}, {L, 30, 0, u"Gegenkonto (ohne BU-Schlüssel)"}, {L, 30, 0, u"Datum"},
          {L, 25, 0, u"Kostfeld1"}, {L, 25, 0, u"Wofür"}, {L, 210, 2, u"Kind"}, {L, 210, 2, u"Zahler"}},
         {3, 2, 0, 4, 1, 5, 10, 12, 14}},
        {{{C, 10, 0, u"Nr."}, {R, 20, 0, u"Umsatz"}, {C, 10, 0, u"S/H"}, {L, 30, 0, u"Gegenkonto"},
          {L, 25, 0, u"Belegfeld 1"}, {L, 25, 0, u"Buchungsdatum"}, {L, 30, 0, u"Konto"}, {L, 30, 0, u"Kost1"},
          {L, 180, 1, u"Buchungstext"}},
         {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    // The same fallback as in BuildZeile(); if the two differed, the headings would not match the
    // values.
    return protokolle[Layout >= 1 && Layout <= 3 ? Layout : 0];
}

void DatevTabs(ReportWriter &Report, const DatevProtokoll &Protokoll)
{
    const double breite = LaufDruck::Druckbreite(Report);
    Report.ClearTabs();
    for (const DatevSpalte &spalte : Protokoll.Spalten)
        Report.SetTab(ReportWriter::NA, spalte.Ausrichtung,
                      spalte.Teiler ? (breite - spalte.Breite) / spalte.Teiler : spalte.Breite, 5);
}

void DatevUeberschriften(ReportWriter &Report, const DatevProtokoll &Protokoll)
{
    for (const DatevSpalte &spalte : Protokoll.Spalten)
        Report.PrintTab(QString::fromUtf16(spalte.Titel));
    Report.NewLine();
}

// An item without a line: its number and why, across the page.
void DatevFehltZeile(ReportWriter &Report, int Nummer, const QString &Text)
{
    // The layout's tabs are kept and put back at the end, since the next item's row is printed on
    // them without setting them again.
    const QList<ReportTab> tabs = Report.Tabs();
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Center, 10, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, LaufDruck::Druckbreite(Report) - 10, 5);
    Report.PrintTab(QString::number(Nummer));
    Report.PrintTab(Text);
    Report.NewLine();
    Report.SetTabs(tabs);
}

}  // namespace

TdmDatevLauf &dmDatevLauf()
{
    return SingleInstance<TdmDatevLauf>::get();
}

void FreeDmDatevLauf()
{
    SingleInstance<TdmDatevLauf>::release();
}

// tr is declared before qu and so exists when qu is bound to it; swapping the members would break
// this.
TdmDatevLauf::TdmDatevLauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr)
{
}

TdmDatevLauf::~TdmDatevLauf() = default;

bool TdmDatevLauf::LoadLauf(int DtaID, TDatevRecord &Rec)
{
    // Drops what an earlier run left in Rec, the counter of layout 2 included.
    Rec = TDatevRecord();
    try {
        // Separator, delimiter and decimal mode go into the module, not into Rec, so lines are
        // built with the values of the latest LoadLauf(), whichever record is passed.
        dmOT().GetPar(qu, QStringLiteral("DATEV_SPALTENTRENNER"), FTrenner, QStringLiteral(";"));
        dmOT().GetPar(qu, QStringLiteral("DATEV_SPALTENBEGRENZER"), FBegrenzer, QString());
        FDezimalModus = dmOT().GetParInt(qu, QStringLiteral("DATEV_DEZIMALTRENNER"));
        dmOT().GetParOrdner(qu, QStringLiteral("DATEV_DIR"), Rec.Verzeichnis, Datenbank().DatenPfad() + QStringLiteral("Datev/"));
        dmOT().GetPar(qu, QStringLiteral("DATEV_SOLLKENNZEICHEN"), Rec.SollKennzeichen, QStringLiteral("S"));
        dmOT().GetPar(qu, QStringLiteral("DATEV_HABENKENNZEICHEN"), Rec.HabenKennzeichen, QStringLiteral("H"));
        qu.setSql(QStringLiteral("SELECT D.ERSTELLTAM, D.ERSTELLTVON, D.VON, D.BIS, D.DATUM, D.EINREICHER_ID, D.BEZ, "
                                 "D.NURFUERKITA, D.DATEV_FUERKUNDE, A.KURZ, A.GLAEUBIGERID FROM QJ_DTA D "
                                 "LEFT JOIN QJ_ADR A ON A.ID=D.EINREICHER_ID WHERE D.ID=:ID"));
        qu.param(QStringLiteral("ID")).setInt(DtaID);
        qu.execute();
        const bool gefunden = !qu.eof();
        if (gefunden) {
            Rec.ErstelltAm = qu.field(QStringLiteral("ERSTELLTAM")).asDateTime();
            Rec.ErstelltVon = qu.field(QStringLiteral("ERSTELLTVON")).asInt();
            Rec.Von = qu.field(QStringLiteral("VON")).asDateTime();
            Rec.Bis = qu.field(QStringLiteral("BIS")).asDateTime();
            Rec.Datum = qu.field(QStringLiteral("DATUM")).asDateTime();
            Rec.EinreicherID = qu.field(QStringLiteral("EINREICHER_ID")).asInt();
            Rec.EinreicherKurz = qu.field(QStringLiteral("KURZ")).asText();
            Rec.EinreicherGlaeubigerID = qu.field(QStringLiteral("GLAEUBIGERID")).asText();
            Rec.Bez = qu.field(QStringLiteral("BEZ")).asText();
            Rec.NurFuerKita = qu.field(QStringLiteral("NURFUERKITA")).asInt();
            Rec.Layout = qu.field(QStringLiteral("DATEV_FUERKUNDE")).asInt();
            Rec.DtaID = DtaID;
        }
        CloseQueryAndCommit(qu);
        if (!gefunden) {
            // The directory and the two marks were stored before the run was looked up, so Rec is
            // emptied again.
            Rec = TDatevRecord();
            return false;
        }
    } catch (...) {
        qu.close();
        RollbackIfActive(tr);
        throw;
    }
    return true;
}

// The outer joins keep an item whose payer, child, debit list or facility is missing; the joined
// fields then come back null. X.ID at the end settles the order of items that agree in all the
// rest, so that row numbers and the layout 2 counter do not change between two prints of the same
// data.
void TdmDatevLauf::GetItemSQL(const TDatevRecord &, QString &SQL) const
{
    SQL = QStringLiteral(
        "SELECT X.*, A.KURZ, A.BVAKTENZ, A.ZAHLART, B.ART AS BEITRAG_ART, B.BEZ AS BEITRAG_BEZ, D.EINREICHER_ID, "
        "D.DATUM AS DATEV_DATUM, D.BIS, K.KURZ AS KIND_KURZ, K.BVAKTENZ AS KIND_BVAKTENZ, L.KITA_ID, "
        "P.KOSTENSTELLE AS KITA_KOSTENSTELLE, KI.KOSTENST_ID AS KITA_KOSTENST_ID "
        "FROM QJ_DTAX X "
        "LEFT JOIN QJ_DTA D ON D.ID=X.DTA_ID "
        "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
        "LEFT JOIN QJ_BEILISX BX ON BX.ID=X.BEILISX_ID "
        "LEFT JOIN QJ_KIND K ON K.ID=BX.KIND_ID "
        "LEFT JOIN QJ_BEILIS L ON L.ID=BX.BEILIS_ID "
        "LEFT JOIN QJ_BEITAB T ON T.ID=L.BEITAB_ID "
        "LEFT JOIN QJ_BEITRAG B ON B.ID=T.BEITRAG_ID "
        "LEFT JOIN QJ_KITA KI ON KI.ID=L.KITA_ID "
        "LEFT JOIN QJ_KITA_PK P ON P.KITA_ID=L.KITA_ID AND P.POSART=X.POSART "
        "WHERE X.DTA_ID=:DTA_ID AND X.BETRAG<>0 AND X.BETRAG IS NOT NULL "
        "ORDER BY X.POSART, A.KURZ, K.KURZ, X.BEZ, X.ID");
}

bool TdmDatevLauf::Print(int DtaID, ReportWriter &Report)
{
    TDatevRecord rec;
    if (!LoadLauf(DtaID, rec))
        return false;
    QList<TDatevPosten> posten;
    QString kita;
    Currency summe;
    try {
        // The total in the title is the one stored with the run, not a sum of the rows below.
        qu.setSql(QStringLiteral("SELECT D.SUMME, K.KURZ FROM QJ_DTA D LEFT JOIN QJ_KITA K ON K.ID=D.NURFUERKITA "
                                 "WHERE D.ID=:ID"));
        qu.param(QStringLiteral("ID")).setInt(DtaID);
        qu.execute();
        if (!qu.eof()) {
            summe = qu.field(QStringLiteral("SUMME")).asCurrency();
            kita = qu.field(QStringLiteral("KURZ")).asText();
        }
        qu.close();
        QString sql;
        GetItemSQL(rec, sql);
        qu.setSql(sql);
        qu.param(QStringLiteral("DTA_ID")).setInt(DtaID);
        for (qu.execute(); !qu.eof(); qu.next()) {
            TDatevPosten p;
            p.ID = qu.field(QStringLiteral("ID")).asInt();
            p.Betrag = qu.field(QStringLiteral("BETRAG")).asCurrency();
            p.Datum = qu.field(QStringLiteral("DATUM")).asDateTime();
            p.Posart = qu.field(QStringLiteral("POSART")).asText().trimmed();
            p.Kurz = qu.field(QStringLiteral("KURZ")).asText();
            p.BVAktenz = qu.field(QStringLiteral("BVAKTENZ")).asText();
            p.KindKurz = qu.field(QStringLiteral("KIND_KURZ")).asText();
            p.KindBVAktenz = qu.field(QStringLiteral("KIND_BVAKTENZ")).asText();
            p.KitaID = qu.field(QStringLiteral("KITA_ID")).asInt();
            p.KitaKostenstelle = qu.field(QStringLiteral("KITA_KOSTENSTELLE")).asText();
            dmFast().GetUniversKurz(qu.field(QStringLiteral("KITA_KOSTENST_ID")).asInt(), p.Kost1);
            posten.append(p);
        }
        // The reading ends here; the pages are built from the list with tr no longer active.
        CloseQueryAndCommit(qu);
    } catch (...) {
        qu.close();
        RollbackIfActive(tr);
        throw;
    }
    // Checked before anything is sent to the report, so that an empty run leaves no title.
    if (posten.isEmpty())
        return false;

    const DatevProtokoll &protokoll = DatevProtokollDes(rec.Layout);
    DatevTabs(Report, protokoll);
    int nummer = 0;
    for (const TDatevPosten &p : std::as_const(posten)) {
        // A row needs two free lines. On a page change ahead of the first item the headings are
        // left to the title block below, which would otherwise print them a second time.
        if (Report.LinesLeft() < 2) {
            Report.NewPage();
            if (nummer > 0)
                DatevUeberschriften(Report, protokoll);
        }
        if (nummer == 0) {
            LaufDruck::Titelbalken(Report, QStringLiteral("\tDatev für ") + kita + u' '
                                               + ExportFormat::Datum(rec.Bis, QStringLiteral("mm/yyyy")) + QStringLiteral("\t\t")
                                               + ExportFormat::BetragTausender(summe) + QStringLiteral(" EUR"));
            DatevUeberschriften(Report, protokoll);
        }
        BuildZeile(1, rec, p);
        // Counted for an item without a line as well, so the numbers run through.
        ++nummer;
        // BuildZeile() reports a missing account by an empty line together with a reason; such an
        // item takes a row across the page in place of the columns.
        if (FZeile.isEmpty() && !FFehlt.isEmpty()) {
            DatevFehltZeile(Report, nummer, FFehlt);
            continue;
        }
        Report.PrintTab(QString::number(nummer));
        for (int feld : protokoll.Felder)
            Report.PrintTab(FFelder.value(feld));
        Report.NewLine();
    }
    return true;
}
