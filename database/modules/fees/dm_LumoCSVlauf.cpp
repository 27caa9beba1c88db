// The cash run's page of the run print.

#include "dm_LumoCSVlauf.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_str.h"

#include <QHash>

namespace {

const QString LumoKurzDatum = QStringLiteral("dd.mm.yyyy");

// Each text goes to the next tab stop, so the list must hold as many texts, in the same order, as
// the columns last set with LumoTabs.
void LumoDruckZeile(ReportWriter &Report, const QStringList &Spalten)
{
    for (const QString &text : Spalten)
        Report.PrintTab(text);
    Report.NewLine();
}

// Drops the old tabs before it appends the new ones, so a table never inherits columns from the
// block above it. The pairs give alignment and width from left to right.
void LumoTabs(ReportWriter &Report, const QList<std::pair<TabJustify, double>> &Spalten)
{
    Report.ClearTabs();
    for (const auto &spalte : Spalten)
        Report.SetTab(ReportWriter::NA, spalte.first, spalte.second, 5);
}

// Called before a row is printed, so that a row starts on a new page once fewer than two lines are
// left.
void LumoNeueSeiteWennVoll(ReportWriter &Report)
{
    if (Report.LinesLeft() < 2)
        Report.NewPage();
}

}  // namespace

// The statement of a format: the columns always in the order of TLumoZeile's reading, those a
// format has not NULL.
QString LumoSql(int Format)
{
    // The outer joins keep an item without a list, child or payer in the result, so its amount
    // still counts in the sums.
    const QString von = QStringLiteral(" FROM QJ_DTAX X LEFT JOIN QJ_BEILISX L ON L.ID=X.BEILISX_ID "
                                       "LEFT JOIN QJ_BEILIS B ON B.ID=L.BEILIS_ID LEFT JOIN QJ_KIND K ON K.ID=L.KIND_ID "
                                       "LEFT JOIN QJ_ADR Z ON Z.ID=X.ZAHLER_ID ");
    // Fills columns 9 to 12 (payer kind, payer account, general-ledger account, cost centre) for
    // the sum formats. Zeilen reads all thirteen columns by position, whatever the format.
    const QString ohneArtKonten = QStringLiteral(", CAST(NULL AS VARCHAR(1)), CAST(NULL AS VARCHAR(1)), "
                                                 "CAST(NULL AS VARCHAR(1)), CAST(NULL AS VARCHAR(1))");
    switch (Format) {
    // Grouping includes the facility, so a payer with items in two facilities gets two rows. Both
    // have the same payer id, and Summenzeile leaves the name out on the second.
    case 0:
        return QStringLiteral("SELECT X.ZAHLER_ID, Z.KURZ, CAST(0 AS INTEGER), CAST(NULL AS VARCHAR(1)), "
                              "CAST(NULL AS VARCHAR(1)), B.KITA_ID, CAST(NULL AS DATE), CAST(NULL AS VARCHAR(1)), "
                              "SUM(X.BETRAG)") +
               ohneArtKonten + von +
               QStringLiteral("WHERE X.DTA_ID=:ID GROUP BY Z.KURZ, X.ZAHLER_ID, B.KITA_ID "
                              "ORDER BY Z.KURZ, X.ZAHLER_ID, B.KITA_ID");
    // Both formats share this statement and so get one row per date. Only format 2 has a column
    // that shows the date.
    case 1:
    case 2:
        return QStringLiteral("SELECT X.ZAHLER_ID, Z.KURZ, K.ID, K.KURZ, K.BVAKTENZ, B.KITA_ID, X.DATUM, "
                              "CAST(NULL AS VARCHAR(1)), SUM(X.BETRAG)") +
               ohneArtKonten + von +
               QStringLiteral("WHERE X.DTA_ID=:ID GROUP BY Z.KURZ, K.KURZ, K.BVAKTENZ, X.DATUM, K.ID, X.ZAHLER_ID, "
                              "B.KITA_ID ORDER BY Z.KURZ, K.KURZ, K.BVAKTENZ, X.DATUM, K.ID, X.ZAHLER_ID, B.KITA_ID");
    case 3:
        return QStringLiteral("SELECT X.ZAHLER_ID, Z.KURZ, K.ID, K.KURZ, K.BVAKTENZ, B.KITA_ID, X.DATUM, X.POSART, "
                              "SUM(X.BETRAG)") +
               ohneArtKonten + von +
               QStringLiteral("WHERE X.DTA_ID=:ID GROUP BY Z.KURZ, K.KURZ, K.BVAKTENZ, X.DATUM, X.POSART, K.ID, "
                              "X.ZAHLER_ID, B.KITA_ID ORDER BY Z.KURZ, K.KURZ, K.BVAKTENZ, X.DATUM, X.POSART, K.ID, "
                              "X.ZAHLER_ID, B.KITA_ID");
    // The item layouts do not group: each item is a row, and X.ID at the end makes the order
    // unambiguous. Format 4 adds the joins for the cost centre and sorts by the child's account
    // first. The order for format 5 is not final, since SortiereB sorts its printed texts again.
    default: {
        const bool mitKostenstelle = Format == 4;
        return QStringLiteral("SELECT X.ZAHLER_ID, Z.KURZ, L.KIND_ID, K.KURZ, K.BVAKTENZ, B.KITA_ID, X.DATUM, "
                              "X.POSART, X.BETRAG, Z.ART, Z.BVAKTENZ, Z.SACHKONTO, ") +
               (mitKostenstelle ? QStringLiteral("U.KURZ") : QStringLiteral("CAST(NULL AS VARCHAR(1))")) + von +
               (mitKostenstelle ? QStringLiteral("LEFT JOIN QJ_KITA G ON G.ID=B.KITA_ID "
                                                 "LEFT JOIN QJ_UNIVERS U ON U.ID=G.KOSTENST_ID ")
                                : QString()) +
               QStringLiteral("WHERE X.DTA_ID=:ID ORDER BY ") +
               (mitKostenstelle ? QStringLiteral("K.BVAKTENZ, ") : QString()) +
               QStringLiteral("Z.BVAKTENZ, X.DATUM, X.POSART, X.ID");
    }
    }
}

TdmLumoCSVlauf &dmLumoCSVlauf()
{
    return SingleInstance<TdmLumoCSVlauf>::get();
}

void FreeDmLumoCSVlauf()
{
    SingleInstance<TdmLumoCSVlauf>::release();
}

// The query is built on the transaction, so tr must stay declared before qu in the class: members
// are initialised in the order of their declaration.
TdmLumoCSVlauf::TdmLumoCSVlauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr)
{
}

TdmLumoCSVlauf::~TdmLumoCSVlauf() = default;

// A run that is not found gives the bare "Kassenlauf " with its trailing blank. The commit ends
// the read transaction, so it does not stay open between calls.
void TdmLumoCSVlauf::GetCaption(int DtaID, QString &Text)
{
    SetSQL(qu, QStringLiteral("SELECT BELEGNUM FROM QJ_DTA WHERE ID=:ID"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    ExecQuery(qu);
    Text = QStringLiteral("Kassenlauf ") + (qu.eof() ? QString() : qu.field(0).asText());
    CommitIfActive(tr);
}

// Reads the whole result into memory and closes qu, because Print uses the same query for
// parameters and facility variables before it prints the rows. The field numbers are tied to the
// column order in LumoSql. The transaction stays open, and Print commits it.
QList<TLumoZeile> TdmLumoCSVlauf::Zeilen(int DtaID, int Format)
{
    SetSQL(qu, LumoSql(Format));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    QList<TLumoZeile> zeilen;
    for (ExecQuery(qu); !qu.eof(); qu.next()) {
        TLumoZeile z;
        z.ZahlerID = qu.field(0).asInt();
        z.ZahlerKurz = qu.field(1).asText();
        z.KindID = qu.field(2).asInt();
        z.KindKurz = qu.field(3).asText();
        z.KindPK = qu.field(4).asText();
        z.KitaID = qu.field(5).asInt();
        z.Datum = qu.field(6).asDateTime();
        z.Posart = qu.field(7).asText();
        z.Betrag = qu.field(8).asCurrency();
        z.ZahlerArt = qu.field(9).asText();
        z.ZahlerPK = qu.field(10).asText();
        z.Sachkonto = qu.field(11).asText();
        z.KitaKostenstelle = qu.field(12).asText();
        zeilen.append(z);
    }
    qu.close();
    return zeilen;
}

// Reads the run, prints the head and then branches by format: sums (0 to 3), layout A (4) or
// layout B (5). A run that does not exist returns before anything is printed. Every return commits
// the read transaction.
bool TdmLumoCSVlauf::Print(int DtaID, ReportWriter &Report)
{
    SetSQL(qu, QStringLiteral("SELECT DATUM, BELEGDAT, BELEGNUM, LAUFART_ID, AUSGABEFORMAT, SUMME, SAGE_STEUERART, "
                              "SAGE_STEUERCODE FROM QJ_DTA WHERE ID=:ID"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    ExecQuery(qu);
    if (qu.eof()) {
        CommitIfActive(tr);
        return false;
    }
    // The head values are copied out here because qu is closed below and then reused for other
    // statements.
    const TLumoBeleg beleg{qu.field(1).asDateTime(), qu.field(2).asText(), qu.field(6).asText(), qu.field(7).asText()};
    const TDateTime datum = qu.field(0).asDateTime();
    const int laufart = qu.field(3).asInt();
    const int format = qu.field(4).asInt();
    const Currency summe = qu.field(5).asCurrency();
    qu.close();
    const double breite = LaufDruck::Druckbreite(Report);

    LaufDruck::Titelbalken(Report, QStringLiteral("\tKassenlauf \t\t") + beleg.Belegnum);
    LumoTabs(Report, {{TabJustify::Left, 90}, {TabJustify::Left, breite - 90}});
    // The head's tabs are kept so that both later exits can put them back; the tables below
    // replace them with their own columns.
    const QList<ReportTab> kopfTabs = Report.Tabs();
    QString laufartKurz;
    dmFast().GetUniversKurz(laufart, laufartKurz);
    LumoDruckZeile(Report, {QStringLiteral("Datum"), ExportFormat::Datum(datum, LumoKurzDatum)});
    LumoDruckZeile(Report, {QStringLiteral("Belegdatum"), ExportFormat::Datum(beleg.Belegdat, LumoKurzDatum)});
    LumoDruckZeile(Report, {QStringLiteral("Belegnummer"), beleg.Belegnum});
    LumoDruckZeile(Report, {QStringLiteral("Kassenlaufkennung"), LumoSatz::Kennung(format)});
    LumoDruckZeile(Report, {QStringLiteral("Kassenlaufart"), laufartKurz});
    // The parameter is a switch and a width at once. Above 0, facilities are sorted by id and
    // printed with the id padded to that width, so 3 turns id 7 into "007 - " and the name.
    // Otherwise only the name is printed, sorted by name.
    const int nrBreite = dmOT().GetParInt(qu, QStringLiteral("KITAANZEIGEMODUS"));
    SetSQL(qu, QStringLiteral("SELECT ID, KURZ FROM QJ_KITA WHERE MICOSLAUF=:ART ORDER BY ") +
                   (nrBreite > 0 ? QStringLiteral("ID") : QStringLiteral("KURZ, ID")));
    SetParamInteger(qu, QStringLiteral("ART"), laufart);
    for (ExecQuery(qu); !qu.eof(); qu.next())
        LumoDruckZeile(Report, {QStringLiteral("Einrichtung"),
                                nrBreite > 0 ? PadLeftZero(qu.field(0).asText(), nrBreite) + QStringLiteral(" - ") +
                                                   qu.field(1).asText()
                                             : qu.field(1).asText()});
    qu.close();
    Report.NewLine();
    // Same column widths as the head, but right-aligned so that the total stands at the right
    // margin. The total is the one stored with the run, not one added up from the rows below.
    LumoTabs(Report, {{TabJustify::Left, 90}, {TabJustify::Right, breite - 90}});
    LumoDruckZeile(Report, {QStringLiteral("Summe"), ExportFormat::BetragTausender(summe)});
    Report.NewLine();

    // Must stay ahead of Zeilen and the width list: LumoSql would answer an unknown number with
    // the item statement, and the list is indexed by the format.
    if (!LumoSatz::HatLayout(format)) {
        Report.SetTabs(kopfTabs);
        CommitIfActive(tr);
        return false;
    }
    const QList<TLumoZeile> zeilen = Zeilen(DtaID, format);
    if (format <= 3) {
        // The list holds the fixed widths of each format: amount 20, date 20, kind 10. The rest
        // goes to the names. With a width of 180, format 3 leaves 130, so payer and child get 65
        // each and 65+65+20+10+20 is 180 again.
        const double frei = breite - QList<double>{20, 20, 40, 50}.at(format);
        const double halb = format == 0 ? frei : frei / 2;
        QList<std::pair<TabJustify, double>> spalten{{TabJustify::Left, halb}};
        if (format >= 1)
            spalten.append({TabJustify::Left, halb});
        if (format >= 2)
            spalten.append({TabJustify::Center, 20});
        if (format >= 3)
            spalten.append({TabJustify::Center, 10});
        spalten.append({TabJustify::Right, 20});
        LumoTabs(Report, spalten);
        // Starts with ids of 0, so the first row shows its payer and child as long as their ids
        // are not 0.
        TLumoZeile vorher;
        for (const TLumoZeile &zeile : zeilen) {
            LumoNeueSeiteWennVoll(Report);
            QStringList texte = LumoSatz::Summenzeile(format, zeile, vorher);
            // The names are fitted to 10 less than their column, which keeps them apart from the
            // next one. The second text is the child only from format 1 on; in format 0 it is the
            // amount and must not be shortened.
            texte[0] = Report.FitText(texte.at(0), halb - 10);
            if (format >= 1)
                texte[1] = Report.FitText(texte.at(1), halb - 10);
            LumoDruckZeile(Report, texte);
            vorher = zeile;
        }
    } else if (format == 4) {
        QString verpflegung, sonstige;
        dmOT().GetPar(qu, QStringLiteral("KASSENLAUF_A_SACHKONTO_VERPFLEGUNG"), verpflegung, QStringLiteral("8701000"));
        dmOT().GetPar(qu, QStringLiteral("KASSENLAUF_A_SACHKONTO_SONSTIGE"), sonstige, QStringLiteral("8150000"));
        // Seven columns in the order ZeileA returns them. The fixed ones take 110, and the child's
        // name gets what remains.
        LumoTabs(Report, {{TabJustify::Left, 20},
                          {TabJustify::Left, 20},
                          {TabJustify::Left, 20},
                          {TabJustify::Left, breite - 110},
                          {TabJustify::Center, 20},
                          {TabJustify::Center, 10},
                          {TabJustify::Right, 20}});
        for (const TLumoZeile &zeile : zeilen) {
            LumoNeueSeiteWennVoll(Report);
            LumoDruckZeile(Report, LumoSatz::ZeileA(zeile, verpflegung, sonstige));
        }
    } else {
        // The facility variables are loaded once, so the loop below needs no query per item. If a
        // facility has a kind twice, the first row read counts.
        QHash<std::pair<int, int>, QString> kitaV;
        SetSQL(qu, QStringLiteral("SELECT KITA_ID, ART_ID, BEZ FROM QJ_KITA_V ORDER BY KITA_ID, ART_ID"));
        for (ExecQuery(qu); !qu.eof(); qu.next()) {
            const std::pair<int, int> schluessel{qu.field(0).asInt(), qu.field(1).asInt()};
            if (!kitaV.contains(schluessel))
                kitaV.insert(schluessel, qu.field(2).asText());
        }
        qu.close();
        QList<std::pair<int, QString>> texte;
        for (const TLumoZeile &zeile : zeilen) {
            int haben = 0, kostenstelle = 0, kostentraeger = 0;
            LumoSatz::KontenArtenB(zeile.Posart, haben, kostenstelle, kostentraeger);
            // A variable the facility does not have comes back as an empty text and becomes an
            // empty quoted field.
            const TLumoKonten konten{kitaV.value({zeile.KitaID, haben}), kitaV.value({zeile.KitaID, kostenstelle}),
                                     kitaV.value({zeile.KitaID, kostentraeger})};
            // The printed text is taken from the finished CSV line, not from the row, so the page
            // shows what the line really contains. The facility id goes along only for sorting.
            texte.append({zeile.KitaID, LumoSatz::DruckzeileB(LumoSatz::ZeileB(zeile, beleg, konten))});
        }
        LumoSatz::SortiereB(texte);
        LumoTabs(Report, {{TabJustify::Left, breite - 20}, {TabJustify::Right, 20}});
        for (const auto &text : texte) {
            LumoNeueSeiteWennVoll(Report);
            // The text starts with a tab, so the split gives an empty first part, then booking
            // text and amount. mid(1) drops the empty part so that the other two meet the two
            // columns.
            const QStringList teile = text.second.split(u'\t');
            LumoDruckZeile(Report, teile.mid(1));
        }
    }
    Report.SetTabs(kopfTabs);
    CommitIfActive(tr);
    return true;
}
