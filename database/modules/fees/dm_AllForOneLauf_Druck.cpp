// The AllForOne booking records and the print of a stored run.

#include "dm_AllForOneLauf.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_str.h"

namespace {

// The column heads of the print, the attributes the rows show.
const QStringList A4oSpalten = {QStringLiteral("BOOKINGDATE"), QStringLiteral("VOUCHERNO1"), QStringLiteral("ACC1"),
                                QStringLiteral("BUSINESSEVENTID"), QStringLiteral("ACC2"), QStringLiteral("ACC3"),
                                QStringLiteral("CLIENTID"), QStringLiteral("AMOUNTFC"), QStringLiteral("DCCODE"),
                                QStringLiteral("DESC1"), QStringLiteral("DESC2")};

// A null column becomes an empty text, and blanks at both ends are cut, so that a padded POSART
// still compares equal to one-letter literals such as "H".
QString A4oText(const FbField &Feld)
{
    return Feld.isNull() ? QString() : Feld.asText().trimmed();
}

void A4oZeile(ReportWriter &Report, const QStringList &Texte)
{
    // The texts fill the tabs strictly from left to right. An empty value must therefore stay in
    // the list as an empty text, or everything after it moves one column to the left.
    for (const QString &text : Texte)
        Report.PrintTab(text);
    Report.NewLine();
}

// "lfd Nr." 10 centred, BOOKINGDATE d, VOUCHERNO1 35, ACC1 to CLIENTID d each, AMOUNTFC 25
// right, DCCODE 10 centred, DESC1 50, DESC2 35: d shares what the fixed columns leave.
void A4oTabs(ReportWriter &Report)
{
    // 165 is the sum of the fixed columns, 10 + 35 + 25 + 10 + 50 + 35, and six columns share the
    // rest: a printable width of 267 gives d = (267 - 165) / 6 = 17. Whoever changes a fixed width
    // below must change the 165 with it.
    const double d = (LaufDruck::Druckbreite(Report) - 165) / 6;
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Center, 10, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, d, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 35, 5);
    // ACC1, BUSINESSEVENTID, ACC2, ACC3 and CLIENTID; with BOOKINGDATE above they are the six
    // columns of width d.
    for (int i = 0; i < 5; ++i)
        Report.SetTab(ReportWriter::NA, TabJustify::Left, d, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, 25, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Center, 10, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 50, 5);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 35, 5);
}

void A4oKoepfe(ReportWriter &Report)
{
    // The running number is no attribute of the booking record, so its head is put in front here:
    // 1 + 11 texts for the twelve tabs of A4oTabs.
    A4oZeile(Report, QStringList{QStringLiteral("lfd Nr.")} + A4oSpalten);
}

}  // namespace

// The LEFT JOINs keep an item whose payer, child or cost centre is not found; it is printed with
// those columns empty instead of dropping out. X.ID as the last sort key settles ties, so a second
// print numbers the rows the same way. KIND_ID is not printed but needed by Posten() to look up
// the flat-rate prices.
const QString A4oPostenSql = QStringLiteral(
    "SELECT X.POSART, X.DATUM, X.BEZ, X.BETRAG, A.BVAKTENZ, K.ID AS KIND_ID, K.KURZ AS KIND_KURZ, "
    "K.BVAKTENZ AS KIND_BVAKTENZ, U.KURZ AS KOSTENSTELLE FROM QJ_DTAX X "
    "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
    "LEFT JOIN QJ_BEILISX BX ON BX.ID=X.BEILISX_ID "
    "LEFT JOIN QJ_KIND K ON K.ID=BX.KIND_ID "
    "LEFT JOIN QJ_BEILIS L ON L.ID=BX.BEILIS_ID "
    "LEFT JOIN QJ_KITA T ON T.ID=L.KITA_ID "
    "LEFT JOIN QJ_UNIVERS U ON U.ID=T.KOSTENST_ID "
    "WHERE X.DTA_ID=:DTA_ID AND X.BETRAG<>0 AND X.BETRAG IS NOT NULL "
    "ORDER BY X.POSART, A.KURZ, K.KURZ, X.BEZ, X.ID");

QString AllForOneAcc2(const TAllForOneRecord &Rec, const QString &Posart)
{
    if (Posart == u"H")
        return Rec.Acc2VPauschale;
    if (Posart == u"1")
        return Rec.Acc2Mittagessen;
    // The length test is needed because contains() is also true for an empty text and for a part
    // such as "IJ"; without it an item with no position kind would go to the municipality's
    // account instead of the parents'.
    if (Posart.size() == 1 && QStringLiteral("KIJQP").contains(Posart))
        return Rec.Acc2Kommune;
    return Rec.Acc2Eltern;
}

TAllForOneBooking AllForOneBooking(const TAllForOneRecord &Rec, const TAllForOnePosten &Posten)
{
    // The sign travels in BUSINESSEVENTID and DCCODE, the amount itself is written without it:
    // -25.50 becomes 25.50 with "111" and "H", +25.50 becomes 25.50 with "110" and "S".
    const bool negativ = Posten.Betrag < Currency();
    const Currency betrag = negativ ? -Posten.Betrag : Posten.Betrag;
    const bool pauschale = Posten.Posart == u"H";
    // "KITA-mm/yyyy" takes 12 of the 40 characters DESC2 may have and the blank one more, so 27
    // remain for the price names of a flat-rate item; longer lists are cut below.
    QString desc2 = QStringLiteral("KITA-") + ExportFormat::Datum(Posten.Datum, QStringLiteral("mm/yyyy"));
    if (pauschale)
        desc2 += u' ' + Posten.VPauschalePreise.join(QStringLiteral(", "));
    // The blank after each comma is dropped before the text is cut to 40 characters, so the space
    // gained goes to the name.
    QString desc1 = Posten.KindKurz;
    desc1.replace(QStringLiteral(", "), QStringLiteral(","));
    // In VOUCHERNO1 "yymm-" uses 5 of the 16 characters, which leaves 11 for the item text or, for
    // a flat-rate item, the child's personal account. Account numbers are reduced to digits before
    // they are cut, so separators do not use up the 24 places.
    return {
        {QStringLiteral("VOUCHERNO1"), (ExportFormat::Datum(Posten.Datum, QStringLiteral("yymm")) + u'-' +
                                        (pauschale ? Posten.KindBVAktenz : Posten.Bez))
                                           .left(16)},
        {QStringLiteral("ACC1TYPE"), QStringLiteral("D")},
        {QStringLiteral("ACC1"), Posten.ZahlerBVAktenz},
        {QStringLiteral("BOOKINGDATE"), ExportFormat::Datum(Posten.Datum, QStringLiteral("yyyymmdd"))},
        {QStringLiteral("ORGUNITID"), Rec.OrgUnitID},
        {QStringLiteral("BUSINESSEVENTID"), negativ ? QStringLiteral("111") : QStringLiteral("110")},
        {QStringLiteral("DCCODE"), negativ ? QStringLiteral("H") : QStringLiteral("S")},
        {QStringLiteral("CURRENCYIDFC"), QStringLiteral("EUR")},
        {QStringLiteral("AMOUNTFC"), ExportFormat::Betrag(betrag)},
        {QStringLiteral("AMOUNTNETFC"), ExportFormat::Betrag(betrag)},
        {QStringLiteral("TAXID"), QStringLiteral("51")},
        {QStringLiteral("ACC2TYPE"), QStringLiteral("S")},
        {QStringLiteral("ACC2"), AllForOneAcc2(Rec, Posten.Posart)},
        {QStringLiteral("ACC3TYPE"), QStringLiteral("KST")},
        {QStringLiteral("ACC3"), DigitsOnly(Posten.Kostenstelle).left(24)},
        {QStringLiteral("CLIENTTYPE"), QStringLiteral("D")},
        {QStringLiteral("CLIENTID"), DigitsOnly(Posten.KindBVAktenz).left(24)},
        {QStringLiteral("CLIENTKIND"), Rec.ClientKind},
        {QStringLiteral("DESC1"), desc1.left(40)},
        {QStringLiteral("DESC2"), desc2.left(40)},
        {QStringLiteral("DESC3"), Posten.PosartBez},
        {QStringLiteral("PAYCONDID"), Rec.PayCondID.left(3)},
    };
}

QString AllForOneWert(const TAllForOneBooking &Booking, const QString &Name)
{
    // The names within a record are unique, so the first hit is the value. A misspelt name in
    // A4oSpalten raises nothing: its column just prints empty.
    for (const auto &[name, wert] : Booking)
        if (name == Name)
            return wert;
    return QString();
}

void TdmAllForOneLauf::EinstellungenLesen(TAllForOneRecord &Rec)
{
    // Each call runs on the shared qu, so a caller must have taken what it needs from qu before it
    // reads the settings.
    const auto par = [this](const char *Name, const QString &Standard) {
        QString wert;
        dmOT().GetPar(qu, QLatin1String(Name), wert, Standard);
        return wert;
    };
    dmOT().GetParOrdner(qu, QStringLiteral("A4O_DIR"), Rec.Verzeichnis, StandardVerzeichnis());
    Rec.CID = par("A4O_CID", QStringLiteral("70"));
    Rec.Area = par("A4O_AREA", QStringLiteral("Lumo"));
    Rec.AccMode = par("A4O_ACCMODE", QStringLiteral("1"));
    Rec.OrgUnitID = par("A4O_ORGUNITID", StandardOrgUnit());
    Rec.ClientKind = par("A4O_CLIENTKIND", QStringLiteral("K"));
    Rec.PayCondID = par("A4O_PAYCONDID", QStringLiteral("01"));
    Rec.Acc2Eltern = par("A4O_ACC2_ELTERN", QStringLiteral("0466200"));
    Rec.Acc2Kommune = par("A4O_ACC2_KOMMUNE", QStringLiteral("0466220"));
    Rec.Acc2VPauschale = par("A4O_ACC2_VPAUSCHALE", QStringLiteral("0466201"));
    Rec.Acc2Mittagessen = par("A4O_ACC2_MITTAGESSEN", QStringLiteral("0466220"));
    qu.close();
    CommitIfActive(tr);
}

QList<TAllForOnePosten> TdmAllForOneLauf::Posten(int DtaID)
{
    // dt walks the items while qu, prepared once, is executed again for each flat-rate item. Both
    // run on tr, so the transaction may end only after the loop.
    SetSQL(dt, A4oPostenSql);
    dt.param(QStringLiteral("DTA_ID")).setInt(DtaID);
    // The meal flat rate's prices of a child: those of its additional contracts valid at the
    // item's date whose price group is 8.
    SetSQL(qu, QStringLiteral("SELECT P.KURZ FROM QJ_KINDZUS Z JOIN QJ_KINDZUSX ZX ON ZX.ZUS_ID=Z.ID "
                              "JOIN QJ_PREISE P ON P.ID=ZX.PREIS_ID WHERE Z.KIND_ID=:KIND_ID AND Z.VON<=:DATUM "
                              "AND (Z.BIS IS NULL OR Z.BIS>=:DATUM) AND P.WOFUER=8 ORDER BY Z.VON, Z.ID, ZX.ID"));
    QList<TAllForOnePosten> posten;
    for (ExecQuery(dt); !dt.eof(); dt.next()) {
        TAllForOnePosten p;
        p.Posart = A4oText(dt.field(QStringLiteral("POSART")));
        p.Datum = dt.field(QStringLiteral("DATUM")).isNull() ? TDateTime()
                                                             : dt.field(QStringLiteral("DATUM")).asDateTime();
        p.Bez = A4oText(dt.field(QStringLiteral("BEZ")));
        p.Betrag = dt.field(QStringLiteral("BETRAG")).asCurrency();
        p.ZahlerBVAktenz = A4oText(dt.field(QStringLiteral("BVAKTENZ")));
        p.KindKurz = A4oText(dt.field(QStringLiteral("KIND_KURZ")));
        p.KindBVAktenz = A4oText(dt.field(QStringLiteral("KIND_BVAKTENZ")));
        p.Kostenstelle = A4oText(dt.field(QStringLiteral("KOSTENSTELLE")));
        dmFast().GetPosartBez(p.Posart, p.PosartBez);
        // Without a date no contract can be tested for validity, so such an item gets no price
        // names. The time of day is cut because BIS is compared with >=: an item with a time on a
        // contract's last day would otherwise miss that contract.
        if (p.Posart == u"H" && p.Datum.isSet()) {
            qu.param(QStringLiteral("KIND_ID")).setInt(dt.field(QStringLiteral("KIND_ID")).asInt());
            SetParamDate(qu, QStringLiteral("DATUM"), p.Datum.datePart());
            for (ExecQuery(qu); !qu.eof(); qu.next())
                p.VPauschalePreise.append(A4oText(qu.field(0)));
            qu.close();
        }
        posten.append(p);
    }
    dt.close();
    CommitIfActive(tr);
    return posten;
}

bool TdmAllForOneLauf::Drucken(int DtaID, ReportWriter &Report)
{
    SetSQL(qu, QStringLiteral("SELECT BIS, BEZ2, SUMME FROM QJ_DTA WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(DtaID);
    ExecQuery(qu);
    const bool gefunden = !qu.eof();
    // The head values are copied out now, because EinstellungenLesen() and Posten() put their own
    // statements into qu.
    const TDateTime bis = gefunden && !qu.field(0).isNull() ? qu.field(0).asDateTime() : TDateTime();
    const QString bez2 = gefunden ? A4oText(qu.field(1)) : QString();
    const Currency summe = gefunden ? qu.field(2).asCurrency() : Currency();
    qu.close();
    CommitIfActive(tr);
    if (!gefunden)
        return false;
    TAllForOneRecord rec;
    // The settings are read at each print and are not stored with the run, so a reprint shows the
    // counter accounts set now, not those of the day of the run.
    EinstellungenLesen(rec);

    A4oTabs(Report);
    int nummer = 0;
    for (const TAllForOnePosten &p : Posten(DtaID)) {
        const TAllForOneBooking booking = AllForOneBooking(rec, p);
        // If the page breaks before the first item, no heads are printed here, since the title bar
        // block below prints them.
        if (Report.LinesLeft() < 2) {
            Report.NewPage();
            if (nummer > 0)
                A4oKoepfe(Report);
        }
        // The title bar waits for the first item, so a run without printable items leaves the
        // report without title or heads, and the result is false.
        if (nummer == 0) {
            LaufDruck::Titelbalken(Report, QStringLiteral("\tAllForOne für ") +
                                               ExportFormat::Datum(bis, QStringLiteral("mm/yyyy")) + u'\t' + bez2 +
                                               u'\t' + ExportFormat::BetragTausender(summe) + QStringLiteral(" EUR"));
            // Set once more after the title bar, so that heads and rows surely find the twelve
            // columns whatever tabs the bar used.
            A4oTabs(Report);
            A4oKoepfe(Report);
        }
        // The number is raised only here, so both tests above still see the count of rows already
        // printed.
        QStringList zeile{QString::number(++nummer)};
        for (const QString &spalte : A4oSpalten)
            zeile.append(AllForOneWert(booking, spalte));
        A4oZeile(Report, zeile);
    }
    return nummer > 0;
}
