// Meal money from the attendance planner, the monthly quantity rows, the source positions of
// the debit list and the price at a date.

#include "dm_PreiseOT.h"

#include "FbDataSet.h"
#include "PreiseOT_Anweisung.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_date.h"

#include <vector>

namespace {

// The modes in which the day rows are condensed into monthly quantity rows. Only mode 2 also turns
// them into source positions in EssengeldAusAnwesenheit; mode 3 takes its position through
// EssengeldAusEingabePosition.
bool VerdichtetImModus(int Modus)
{
    return Modus == 2 || Modus == 3 || Modus == 5;
}

PreiseOT::Id PreiseErfasstVon()
{
    return {Datenbank().BearbeiterID()};
}

}  // namespace

Currency TdmPreiseOT::GetPreisAmTag(FbQuery &Query, int PreisID, TDateTime Datum)
{
    FbQuery &q = PreiseOT::Ausfuehren(
        Query,
        QStringLiteral("SELECT FIRST 1 P.VPREIS AS P_VPREIS, H.VPREIS AS H_VPREIS, H.VON FROM QJ_PREISE P "
                       "LEFT JOIN QJ_PREISHIS H ON H.PREIS_ID=P.ID AND H.VON<=:DATUM "
                       "WHERE P.ID=:ID ORDER BY H.VON DESC, H.ID DESC"),
        {{"DATUM", Datum.datePart()}, {"ID", PreisID}});
    Currency preis;
    // VON tells whether a history row was joined at all. Testing H_VPREIS instead would fall back
    // to the list price for a history row that has no price.
    if (!q.eof())
        preis = q.field(2).isNull() ? q.field(0).asCurrency() : q.field(1).asCurrency();
    q.close();
    return preis;
}

// Works in stages that build on each other: day rows from the planner, monthly rows from the day
// rows, and for children the source positions from the monthly rows, then the yearly debit. The
// result is the sum of the days priced in this call. An Art other than "K" (child) or "M" (staff)
// changes nothing. All statements share Query, so each result is copied to memory and closed
// before the next statement runs.
Currency TdmPreiseOT::EssengeldAusAnwesenheit(FbDataSet &DataSet, FbQuery &Query, const QString &Art, int ID,
                                              TDateTime Von, TDateTime Bis)
{
    const bool kind = Art == QStringLiteral("K");
    if (!kind && Art != QStringLiteral("M"))
        return Currency();
    const QString tabelle = kind ? QStringLiteral("QJ_ESSENGELD") : QStringLiteral("QJ_ESSENGADR");
    const QString person = kind ? QStringLiteral("KIND_ID") : QStringLiteral("ADR_ID");
    Von = Von.datePart();
    Bis = Bis.datePart();
    // The rows of the range are only marked here. A day that still has a price sets its row back
    // to "N" and so keeps its ID; the rows left marked are deleted after the loop.
    PreiseOT::Ausfuehren(
        Query,
        QStringLiteral("UPDATE %1 SET GELOESCHT='D' WHERE %2=:ID AND CAST(DATUM AS DATE) BETWEEN :VON AND :BIS")
            .arg(tabelle, person),
        {{"ID", ID}, {"VON", Von}, {"BIS", Bis}})
        .close();

    struct TTag {
        int PlanerID, PreisID;
        QString Bez;
        TDateTime Datum;
    };
    std::vector<TTag> tage;
    // Only entries whose calendar status carries a meal price count. They are collected first,
    // because GetPreisAmTag and the writes below use the same query object.
    FbQuery &planer = PreiseOT::Ausfuehren(
        Query,
        QStringLiteral(
            "SELECT A.ID, P.BEZ1, A.DATUM, K.EGPREIS_ID FROM QJ_PLANER A LEFT JOIN QJ_KALSTA K ON K.ID=A.STATUS_ID "
            "LEFT JOIN QJ_PREISE P ON P.ID=K.EGPREIS_ID WHERE A.PERSON_ID=:ID AND A.ART=:ART "
            "AND NOT K.EGPREIS_ID IS NULL AND CAST(A.DATUM AS DATE) BETWEEN :VON AND :BIS ORDER BY A.DATUM"),
        {{"ID", ID}, {"ART", Art}, {"VON", Von}, {"BIS", Bis}});
    for (; !planer.eof(); planer.next())
        tage.push_back({planer.field(0).asInt(), planer.field(3).asInt(), planer.field(1).asText(),
                        planer.field(2).asDateTime().datePart()});
    planer.close();

    Currency summe;
    for (const TTag &tag : tage) {
        const Currency preis = GetPreisAmTag(Query, tag.PreisID, tag.Datum);
        // A day without a price gets no row, and one it had before stays marked and is deleted
        // below.
        if (preis.isZero())
            continue;
        QList<PreiseOT::Parameter> werte{{"PLANER_ID", tag.PlanerID},
                                         {"PREIS_ID", tag.PreisID},
                                         {"BETRAG", preis},
                                         {"DATUM", tag.Datum},
                                         {"BEZ", tag.Bez},
                                         {"VON_ID", PreiseErfasstVon()},
                                         {"AM", PreiseOT::Zeitpunkt{AktDatumZeit()}}};
        // The planner entry is the key, not the date: an entry moved to another day updates its
        // row, even when the row's old date lies outside the range and was not marked.
        FbQuery &aendern = PreiseOT::Ausfuehren(
            Query,
            QStringLiteral("UPDATE %1 SET PREIS_ID=:PREIS_ID, BETRAG=:BETRAG, DATUM=:DATUM, BEZ=:BEZ, "
                           "ERFASST_VON=:VON_ID, ERFASST_AM=:AM, GELOESCHT='N' "
                           "WHERE PLANER_ID=:PLANER_ID")
                .arg(tabelle),
            werte);
        const bool gefunden = aendern.rowsAffected() > 0;
        aendern.close();
        if (!gefunden) {
            // Added only for the insert, because the update has no parameter of this name.
            werte.append(PreiseOT::Parameter{"PERSON", ID});
            PreiseOT::Ausfuehren(
                Query,
                QStringLiteral("INSERT INTO %1 (ID, %2, PLANER_ID, PREIS_ID, BETRAG, DATUM, BEZ, ERFASST_VON, "
                               "ERFASST_AM, GELOESCHT) VALUES (GEN_ID(%1, 1), :PERSON, :PLANER_ID, :PREIS_ID, "
                               ":BETRAG, :DATUM, :BEZ, :VON_ID, :AM, 'N')")
                    .arg(tabelle, person),
                werte)
                .close();
        }
        summe += preis;
    }
    // Has to run before the months are condensed: MonatVerdichten counts day rows without looking
    // at GELOESCHT and would include the marked ones.
    PreiseOT::Ausfuehren(Query, QStringLiteral("DELETE FROM %1 WHERE %2=:ID AND GELOESCHT='D'").arg(tabelle, person),
                         {{"ID", ID}})
        .close();

    // Every month whose first day lies before Bis: Bis on the 1st leaves that month alone.
    TdmFast &fast = dmFast();
    // Starts at the first of Von's month, and MonatVerdichten always takes the whole month. Von 15
    // March and Bis 10 May therefore rebuild March, April and May completely.
    for (TDateTime monat = MonatAnfang(Von); monat < Bis; monat = FolgemonatAnfang(monat)) {
        // The mode is asked for month by month, as it depends on the date, and children and staff
        // have separate settings.
        const int modus = kind ? fast.GetEssengeldModus(monat) : fast.GetMitarbeiterEssengeldModus(monat);
        if (VerdichtetImModus(modus))
            MonatVerdichten(Query, kind ? 1 : 3, ID, monat);
    }
    // Source positions and the yearly debit are kept per child, so staff end with the monthly
    // rows.
    if (!kind)
        return summe;

    // Sets the child's attendance positions of all months to 0, not just those of the range. The
    // loop below writes the amounts again from the monthly rows of all months, so a position whose
    // monthly rows are gone stays at 0 and does not keep its old amount.
    PreiseOT::Ausfuehren(
        Query,
        QStringLiteral("UPDATE QJ_BEILISY Y SET BETRAG=0 WHERE Y.KIND_ID=:ID AND Y.QUELLE='A' AND Y.POSART||''='V'"),
        {{"ID", ID}})
        .close();
    struct TMonat {
        Currency Betrag;
        TDateTime Datum;
        int UPosart;
    };
    std::vector<TMonat> monate;
    // Source 1 is what MonatVerdichten writes for children. Rows with different prices but the
    // same month and UPOSART merge into one amount, because the source position is kept per
    // UPOSART.
    FbQuery &summen = PreiseOT::Ausfuehren(
        Query,
        QStringLiteral("SELECT SUM(BETRAG) AS BETRAG, DATUM, UPOSART FROM QJ_EGEINGABE "
                       "WHERE KIND_ID=:ID AND QUELLE=1 GROUP BY DATUM, UPOSART ORDER BY DATUM, UPOSART"),
        {{"ID", ID}});
    for (; !summen.eof(); summen.next())
        monate.push_back(
            {summen.field(0).asCurrency(), summen.field(1).asDateTime().datePart(), summen.field(2).asInt()});
    summen.close();
    // In a month with another mode the position keeps the 0 set above.
    for (const TMonat &m : monate)
        if (fast.GetEssengeldModus(m.Datum) == 2)
            QuellpositionSchreiben(Query, ID, QStringLiteral("V"), m.UPosart, QStringLiteral("A"), 0,
                                   QStringLiteral("Essengeld aus Anwesenheit"), m.Betrag, m.Datum);

    // Both calls follow the last write of a position, so that they work on the new amounts; the
    // yearly debit comes after the clean-up.
    dmOT().BeilisAufraeumen(Query, ID);
    dmOT().JahressollKindAktualisieren(DataSet, Query, ID);
    return summe;
}

// Recalculates over the span of the person's planner entries. The aggregate query returns a row
// even when there are no entries, so only the two values are tested for NULL and no end-of-data
// check is needed; without entries both dates are empty.
Currency TdmPreiseOT::EssengeldAusAnwesenheitGesamt(FbDataSet &DataSet, FbQuery &Query, int ID, const QString &Art)
{
    if (Art != QStringLiteral("K") && Art != QStringLiteral("M"))
        return Currency();
    FbQuery &q = PreiseOT::Ausfuehren(
        Query, QStringLiteral("SELECT MIN(DATUM), MAX(DATUM) FROM QJ_PLANER P WHERE P.ART=:ART AND P.PERSON_ID=:ID"),
        {{"ART", Art}, {"ID", ID}});
    const TDateTime von = q.field(0).isNull() ? TDateTime() : q.field(0).asDateTime().datePart();
    const TDateTime bis = q.field(1).isNull() ? TDateTime() : q.field(1).asDateTime().datePart();
    q.close();
    return EssengeldAusAnwesenheit(DataSet, Query, Art, ID, von, bis);
}

// Condenses one month's day rows into a row per price and single amount, dated the first of the
// month. Twelve days at 2.50 and three at 2.80 under the same price ID give two rows, of 30.00 and
// 8.40. Quelle 1 stands for children and 3 for staff; other sources return untouched, so their
// rows are not marked or deleted. As with the day rows, existing rows are marked, reused where
// they still fit, and deleted otherwise.
void TdmPreiseOT::MonatVerdichten(FbQuery &Query, int Quelle, int ID, TDateTime Datum)
{
    if (Quelle != 1 && Quelle != 3)
        return;
    const bool kind = Quelle == 1;
    const QString person = kind ? QStringLiteral("KIND_ID") : QStringLiteral("ADR_ID");
    const QString tage = kind ? QStringLiteral("QJ_ESSENGELD") : QStringLiteral("QJ_ESSENGADR");
    const TDateTime von = MonatAnfang(Datum), bis = MonatEnde(Datum);
    // The marking, the lookup and the final delete share this condition, so they cover the same
    // rows. QUELLE keeps rows of other sources in the same month out of it.
    const QString monat =
        QStringLiteral(" WHERE %1=:ID AND QUELLE=:QUELLE AND CAST(DATUM AS DATE) BETWEEN :VON AND :BIS").arg(person);
    const QList<PreiseOT::Parameter> inMonat{{"ID", ID}, {"QUELLE", Quelle}, {"VON", von}, {"BIS", bis}};
    PreiseOT::Ausfuehren(Query, QStringLiteral("UPDATE QJ_EGEINGABE SET GELOESCHT='J'") + monat, inMonat).close();

    // Grouping by the day's amount as well as the price keeps a price change within the month
    // apart, so quantity times single amount stays exact for each row.
    const std::vector<PreiseOT::Portionen> gruppen = PreiseOT::LiesPortionen(
        Query,
        QStringLiteral("SELECT CAST(NULL AS DATE), COUNT(*), E.PREIS_ID, E.BETRAG, P.KURZ, P.BEZ1, P.UPOSART FROM %1 E "
                       "LEFT JOIN QJ_PREISE P ON P.ID=E.PREIS_ID WHERE E.%2=:ID AND CAST(E.DATUM AS DATE) BETWEEN :VON "
                       "AND :BIS GROUP BY E.PREIS_ID, E.BETRAG, P.KURZ, P.BEZ1, P.UPOSART")
            .arg(tage, person),
        {{"ID", ID}, {"VON", von}, {"BIS", bis}});
    for (const PreiseOT::Portionen &g : gruppen) {
        // Price and single amount identify the row of a group. When one is found it is updated and
        // keeps its ID.
        FbQuery &vorhanden = PreiseOT::Ausfuehren(Query,
                                                  QStringLiteral("SELECT ID FROM QJ_EGEINGABE") + monat +
                                                      QStringLiteral(" AND PREIS_ID=:PREIS_ID AND EBETRAG=:EBETRAG"),
                                                  {{"ID", ID},
                                                   {"QUELLE", Quelle},
                                                   {"VON", von},
                                                   {"BIS", bis},
                                                   {"PREIS_ID", g.PreisID},
                                                   {"EBETRAG", g.Einzel}});
        // 0 stands for "no row", so an ID of 0 would be taken for a new row.
        int zeile = vorhanden.eof() ? 0 : vorhanden.field(0).asInt();
        vorhanden.close();
        const bool neu = zeile == 0;
        if (neu && g.Anzahl == 0)
            continue;
        if (neu)
            zeile = Datenbank().GenID(QStringLiteral("QJ_EGEINGABE"));
        // Both statements use the same set of parameters, so one list serves them; a column added
        // to one needs its parameter in the other too. The person's ID goes into either KIND_ID or
        // ADR_ID, and writing "N" takes back the mark set above.
        PreiseOT::Ausfuehren(
            Query,
            neu ? QStringLiteral("INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, ADR_ID, DATUM, PREIS_ID, UPOSART, "
                                 "ANZAHL, EBETRAG, BETRAG, ERFASST_AM, ERFASST_VON, GELOESCHT, BEZ, KURZ) VALUES "
                                 "(:ZEILE, :QUELLE, :KIND_ID, :ADR_ID, :VON, :PREIS_ID, :UPOSART, :ANZAHL, :EBETRAG, "
                                 ":BETRAG, :AM, :VON_ID, 'N', :BEZ, :KURZ)")
                : QStringLiteral("UPDATE QJ_EGEINGABE SET QUELLE=:QUELLE, KIND_ID=:KIND_ID, ADR_ID=:ADR_ID, "
                                 "DATUM=:VON, PREIS_ID=:PREIS_ID, UPOSART=:UPOSART, ANZAHL=:ANZAHL, "
                                 "EBETRAG=:EBETRAG, BETRAG=:BETRAG, ERFASST_AM=:AM, ERFASST_VON=:VON_ID, "
                                 "GELOESCHT='N', BEZ=:BEZ, KURZ=:KURZ WHERE ID=:ZEILE"),
            {{"ZEILE", zeile},
             {"QUELLE", Quelle},
             {"KIND_ID", PreiseOT::Id{kind ? ID : 0}},
             {"ADR_ID", PreiseOT::Id{kind ? 0 : ID}},
             {"VON", von},
             {"PREIS_ID", g.PreisID},
             {"UPOSART", g.UPosart},
             {"ANZAHL", g.Anzahl},
             {"EBETRAG", g.Einzel},
             {"BETRAG", g.Einzel * g.Anzahl},
             {"AM", PreiseOT::Zeitpunkt{AktDatumZeit()}},
             {"VON_ID", PreiseErfasstVon()},
             {"BEZ", g.Bez},
             {"KURZ", g.Kurz}})
            .close();
    }
    // What is still marked belongs to a price or amount that no longer occurs in the month.
    PreiseOT::Ausfuehren(
        Query, QStringLiteral("DELETE FROM QJ_EGEINGABE") + monat + QStringLiteral(" AND GELOESCHT='J'"), inMonat)
        .close();
}

// Writes one amount into the debit list as a source position of the child's month and then shares
// it out to the payers. Any day of the month may be passed, since the date is moved to the first.
// The month's row in QJ_BEILIS must already exist; without it nothing is written and no error is
// raised. A repeated call with the same key replaces the amount and does not add to it.
void TdmPreiseOT::QuellpositionSchreiben(FbQuery &Query, int KindID, const QString &Posart, int UPosart,
                                         const QString &Quelle, int QuelleID, const QString &Bez, Currency Betrag,
                                         TDateTime Datum)
{
    const TDateTime monat = MonatAnfang(Datum);
    // The +0 turns the column into an expression, so Firebird does not use an index on DATUM for
    // this condition.
    FbQuery &zeile = PreiseOT::Ausfuehren(
        Query, QStringLiteral("SELECT ID, ELT_ID FROM QJ_BEILIS WHERE DATUM+0=:DATUM AND KIND_ID=:KIND_ID"),
        {{"DATUM", monat}, {"KIND_ID", KindID}});
    const int beilisID = zeile.eof() ? 0 : zeile.field(0).asInt();
    const int eltID = zeile.eof() ? 0 : zeile.field(1).asInt();
    zeile.close();
    if (beilisID == 0)
        return;
    // The source id belongs to the key: two additional contracts of one month keep a position each.
    // The month row's index alone finds it (POSART||'': the kind is shared by many rows).
    FbQuery &aendern =
        PreiseOT::Ausfuehren(Query,
                             QStringLiteral("UPDATE QJ_BEILISY SET BETRAG=:BETRAG, BEZ=:BEZ, ERFASSTVON=:VON_ID, "
                                            "ERFASSTAM=:AM WHERE BEILIS_ID=:BEILIS_ID AND POSART||''=:POSART "
                                            "AND UPOSART=:UPOSART AND QUELLE=:QUELLE "
                                            "AND QUELLE_ID IS NOT DISTINCT FROM :QUELLE_ID"),
                             {{"BETRAG", Betrag},
                              {"BEZ", Bez},
                              {"VON_ID", PreiseErfasstVon()},
                              {"AM", PreiseOT::Zeitpunkt{AktDatumZeit()}},
                              {"BEILIS_ID", beilisID},
                              {"POSART", Posart},
                              {"UPOSART", UPosart},
                              {"QUELLE", Quelle},
                              {"QUELLE_ID", PreiseOT::Id{QuelleID}}});
    // Firebird also counts a matched row whose values did not change, so 0 really means that the
    // position does not exist. IS NOT DISTINCT FROM lets a NULL source id match a stored NULL,
    // which a plain = would miss and so insert a second position at each call.
    const bool gefunden = aendern.rowsAffected() > 0;
    aendern.close();
    // A zero amount overwrites an existing position but creates no new one.
    if (!gefunden && !Betrag.isZero())
        PreiseOT::Ausfuehren(
            Query,
            QStringLiteral("INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, QUELLE_ID, POSART, UPOSART, "
                           "ERFASSTVON, ERFASSTAM, QUELLE, BETRAG, DATUM, BEZ) VALUES (GEN_ID(QJ_BEILISY, 1), "
                           ":BEILIS_ID, :KIND_ID, :ELT_ID, :QUELLE_ID, :POSART, :UPOSART, :VON_ID, :AM, :QUELLE, "
                           ":BETRAG, :DATUM, :BEZ)"),
            {{"BEILIS_ID", beilisID},
             {"KIND_ID", KindID},
             {"ELT_ID", PreiseOT::Id{eltID}},
             {"QUELLE_ID", PreiseOT::Id{QuelleID}},
             {"POSART", Posart},
             {"UPOSART", UPosart},
             {"VON_ID", PreiseErfasstVon()},
             {"AM", PreiseOT::Zeitpunkt{AktDatumZeit()}},
             {"QUELLE", Quelle},
             {"BETRAG", Betrag},
             {"DATUM", monat},
             {"BEZ", Bez}})
            .close();
    // Runs for a zero amount as well, so that the payers' shares follow a position that has
    // dropped to 0.
    VerteileMonatAufZahler(Query, beilisID, KindID, eltID, UPosart, Posart, monat);
}

// Takes effect only when the month's mode is 3, while the attendance path writes its position only
// in mode 2, so a month gets its meal money from one of the two. Source "E" also keeps this
// position's key apart from the "A" of the attendance.
void TdmPreiseOT::EssengeldAusEingabePosition(FbQuery &Query, int KindID, int UPosart, Currency Betrag, TDateTime Datum)
{
    if (dmFast().GetEssengeldModus(Datum) == 3)
        QuellpositionSchreiben(Query, KindID, QStringLiteral("V"), UPosart, QStringLiteral("E"), 0,
                               QStringLiteral("Essengeld aus Eingabe"), Betrag, Datum);
}

// Depends on one general setting, not on a mode per month. Kind "C" keeps the position apart from
// the meal money entered for the same month and UPOSART, which has kind "V".
void TdmPreiseOT::ZusatzstundenAusEingabePosition(FbQuery &Query, int KindID, int UPosart, Currency Betrag,
                                                  TDateTime Datum)
{
    if (dmFast().IsZusatzstundenAusEingabe())
        QuellpositionSchreiben(Query, KindID, QStringLiteral("C"), UPosart, QStringLiteral("E"), 0,
                               QStringLiteral("Zusatzstunden aus Eingabe"), Betrag, Datum);
}

// Fills the two function variables through which TdmOT reaches the additional contracts and the
// payer split, so it has to run before TdmOT uses them. The lambdas fetch dmPreiseOT() at each
// call and hold no pointer, so they do not refer to an instance FreeDmPreiseOT has released.
void TdmPreiseOT::InstallJahressollRoutinen()
{
    TdmOT::ZusatzpositionenKind = [](FbQuery &Query, int KindID) { dmPreiseOT().ZusatzvertraegeBuchen(Query, KindID); };
    TdmOT::ZahlerAufteilungKind = [](FbQuery &Query, int KindID, int UPosArt, const QString &WoFuer) {
        return dmPreiseOT().VerteileEssengeldAufZahler(Query, KindID, UPosArt, WoFuer);
    };
}

TdmPreiseOT &dmPreiseOT()
{
    return SingleInstance<TdmPreiseOT>::get();
}

void FreeDmPreiseOT()
{
    SingleInstance<TdmPreiseOT>::release();
}
