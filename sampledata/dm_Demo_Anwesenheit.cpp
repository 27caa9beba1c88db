// Sample attendance of children and staff, attendance statuses, shifts and staff meal money
// from attendance. Every value bound, in the caller's transaction.

#include "dm_Demo.h"

#include "AnwesenheitDienst.h"
#include "dm_OT.h"
#include "dm_PreiseOT.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_fib.h"

#include <algorithm>

namespace {

// Fills the attendance tables day by day for children and staff, looks up or creates the statuses
// and shifts this needs, and works out staff meal money from the result. A status id from
// _GetKalSta goes into _SetPlaner, which inserts the days of a period, and _SetPlanerTag then
// changes single days among them. _MitAnwesenheit does the same kind of work with shifts for
// staff. The meal money comes last, because it takes its persons and months from the rows in
// QJ_PLANER. The month helper steps through those months.
TDateTime AnwMonatWeiter(TDateTime Datum) { return TDateTime::fromDate(Datum.toDate().addMonths(1)); }

}  // namespace

// The status is identified by ART and STATUS; Kurz and the colour matter just when it has to be
// created.
int TdmDemo::_GetKalSta(const QString &Art, const QString &Status, const QString &Kurz)
{
    SetSQL(qu, QStringLiteral("SELECT FIRST 1 ID FROM QJ_KALSTA WHERE ART=:ART AND STATUS=:STATUS ORDER BY ID"));
    SetParamString(qu, QStringLiteral("ART"), Art);
    SetParamString(qu, QStringLiteral("STATUS"), Status);
    ExecQuery(qu);
    const int vorhanden = qu.eof() ? 0 : qu.field(0).asInt();
    qu.close();
    if (vorhanden != 0)
        return vorhanden;
    AnwesenheitDienst::TStatusTyp typ;
    typ.Status = Status;
    typ.Art = Art;
    typ.Kurz = Kurz;
    typ.Farbe = NextDemoFarbe();
    typ.Auswerten = true;
    // Saved on the transaction of qu, so the new status belongs to the caller's uncommitted work
    // like the rest of the set.
    return AnwesenheitDienst::SpeichereStatusTyp(qu.transaction(), typ);
}

void TdmDemo::_SetPlaner(int PersonId, const QString &Art, int StatusId, TDateTime Von, TDateTime Bis)
{
    // An open contract or post (no end) leaves the end unlimited, also beside ended ones.
    QString zeitraum;
    // COUNT(BIS) leaves out NULL. Three contracts with two end dates give 3 > 2 and so NULL, an
    // open end; with three end dates the latest one counts.
    if (Art == u"K")
        zeitraum = QStringLiteral("SELECT MIN(DATUM), IIF(COUNT(*) > COUNT(BIS), NULL, MAX(BIS)) FROM QJ_KINDHIS H "
                                  "WHERE H.STATUS<>'Z' AND H.KIND_ID=:ID");
    else if (Art == u"M")
        zeitraum = QStringLiteral("SELECT MIN(H.VONDAT), IIF(COUNT(*) > COUNT(H.BISDAT), NULL, MAX(H.BISDAT)) "
                                  "FROM QJ_MITHIS H WHERE H.MIT_ID=:ID");
    // For an ART other than K and M there is no contract to look at, and Von and Bis are used as
    // passed.
    if (!zeitraum.isEmpty()) {
        SetSQL(qu, zeitraum);
        qu.param(QStringLiteral("ID")).setInt(PersonId);
        ExecQuery(qu);
        const TDateTime minimum = qu.eof() ? TDateTime() : qu.field(0).asDateTime();
        const TDateTime maximum = qu.eof() ? TDateTime() : qu.field(1).asDateTime();
        qu.close();
        // The requested period is cut to the contract: the start moves no earlier than its first
        // day, and an unset Bis takes over its end. If both ends are open, Bis stays unset.
        Von = std::max(Von, minimum);
        if (!Bis.isSet())
            Bis = maximum;
        else if (maximum.isSet())
            Bis = std::min(Bis, maximum);
    }
    const auto land = static_cast<TBundesLand>(_GetBundeslandIndex());
    // Runs in whole days and stops before Bis: with 4 March to 8 March, both at midnight, the last
    // day looked at is 7 March.
    for (TDateTime d = Von.datePart(); d < Bis; d = d + 1) {
        if (!IsArbeitstag(2, land, d))
            continue;
        // Inserts without looking for an existing row, so periods of one person should not
        // overlap; use _SetPlanerTag to change a day that is already there.
        Einfuegen(QStringLiteral("QJ_PLANER"),
                  {QStringLiteral("DATUM"), QStringLiteral("STATUS_ID"), QStringLiteral("PERSON_ID"), QStringLiteral("ART")},
                  [&](FbQuery &q, int) {
                      SetParamDate(q, QStringLiteral("DATUM"), d);
                      SetParamInteger(q, QStringLiteral("STATUS_ID"), StatusId);
                      SetParamInteger(q, QStringLiteral("PERSON_ID"), PersonId);
                      SetParamString(q, QStringLiteral("ART"), Art);
                  });
    }
}

void TdmDemo::_SetPlanerStr(int PersonId, const QString &Art, int StatusId, const QString &Von, const QString &Bis)
{
    _SetPlaner(PersonId, Art, StatusId, _StrToDemoDate(Von), _StrToDemoDate(Bis));
}

// Updates existing rows and inserts none: a day that _SetPlaner skipped, such as a day off, stays
// without a row.
void TdmDemo::_SetPlanerTag(int PersonId, const QString &Art, int StatusId, TDateTime Datum)
{
    SetSQL(qu, QStringLiteral("UPDATE QJ_PLANER SET STATUS_ID=:STATUS_ID WHERE ART=:ART AND DATUM=:DATUM "
                              "AND PERSON_ID=:PERSON_ID"));
    SetParamInteger(qu, QStringLiteral("STATUS_ID"), StatusId);
    SetParamString(qu, QStringLiteral("ART"), Art);
    SetParamDate(qu, QStringLiteral("DATUM"), Datum);
    qu.param(QStringLiteral("PERSON_ID")).setInt(PersonId);
    ExecQuery(qu);
    qu.close();
}

int TdmDemo::_InsSchicht(int KitaId, const QString &Beginn, int GruppeId, const QString &Kurz)
{
    return dmOT().NeueSchicht(qu, KitaId, Kurz, Beginn, GruppeId);
}

void TdmDemo::_MitAnwesenheit(int MitId, int SchichtId, TDateTime Von, TDateTime Bis)
{
    const auto land = static_cast<TBundesLand>(_GetBundeslandIndex());
    for (TDateTime d = Von.datePart(); d < Bis; d = d + 1) {
        if (IsWerktag(land, d))
            dmOT().SetMitarbeiterSchicht(qu, MitId, d, SchichtId);
    }
    // Takes the minutes of the shift as planned minutes. The condition covers every row of this
    // person that has none yet, not just those from Von to Bis, and leaves planned minutes already
    // set alone.
    SetSQL(qu, QStringLiteral("UPDATE QJ_MITANW SET SOLLMINUTEN=MINUTEN WHERE SOLLMINUTEN IS NULL AND MIT_ID=:MIT_ID"));
    qu.param(QStringLiteral("MIT_ID")).setInt(MitId);
    ExecQuery(qu);
    qu.close();
}

void TdmDemo::_EssengeldMitarbeiterAusAnwesenheit()
{
    // The staff meal-money mode is read in this transaction: the settings cache reads in one of
    // its own and would not see the mode the running set has just written.
    auto ausAnwesenheit = [this](TDateTime Monat) {
        // Of the periods that cover the date, the one that began last counts. Without a row the
        // mode is 0 and no meal money is made.
        SetSQL(qu2, QStringLiteral("SELECT FIRST 1 INTWERT FROM QJ_PARHIS WHERE ART=2 AND VON<=:DATUM AND "
                                   "(BIS IS NULL OR BIS>=:DATUM) ORDER BY VON DESC"));
        SetParamDate(qu2, QStringLiteral("DATUM"), Monat);
        ExecQuery(qu2);
        const int modus = qu2.eof() ? 0 : qu2.field(0).asInt();
        qu2.close();
        return modus == 2 || modus == 5;
    };
    // This result stays open during the whole loop, so the work inside uses qu2 and dt2.
    ExecSQL(qu3, QStringLiteral("SELECT MIN(DATUM), MAX(DATUM), P.PERSON_ID FROM QJ_PLANER P WHERE P.ART='M' "
                                "GROUP BY P.PERSON_ID ORDER BY P.PERSON_ID"));
    for (; !qu3.eof(); qu3.next()) {
        const TDateTime erster = qu3.field(0).asDateTime();
        const TDateTime letzter = qu3.field(1).asDateTime();
        const int person = qu3.field(2).asInt();
        // Starts at the first of the month so that whole months are covered: attendance from 15
        // March to 10 May gives March, April and May. The mode is asked for again on the first day
        // of each month, so a change within a month takes effect in the next.
        for (TDateTime m = MonatAnfang(erster); m < letzter; m = AnwMonatWeiter(m)) {
            if (ausAnwesenheit(m))
                dmPreiseOT().EssengeldAusAnwesenheit(dt2, qu2, QStringLiteral("M"), person, m, MonatEnde(m));
        }
    }
    qu3.close();
}
