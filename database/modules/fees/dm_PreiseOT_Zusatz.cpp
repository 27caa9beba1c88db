// The positions of a child's additional contracts ("Weitere Verträge", QJ_KINDZUS) in its
// month rows: one source per contract, month and kind, from the contract's items by price group.

#include "dm_PreiseOT.h"

#include "PreiseOT_Anweisung.h"
#include "vz7_date.h"

#include <map>
#include <set>
#include <vector>

namespace {

// The price groups of contract items and the position kinds they become.
struct TZusatzart {
    int Wofuer;
    const char *Posart;
};
// QUELLE and POSART both use the letter W: QuelleW marks a source as coming from a contract, while
// Posart "W" is only one of the five kinds such a source can have.
constexpr TZusatzart Zusatzarten[] = {{2, "W"}, {5, "U"}, {6, "A"}, {8, "H"}, {9, "E"}};

const QString QuelleW = QStringLiteral("W");

}  // namespace

// Existing sources are set to 0, rewritten for the months the contracts cover now, and deleted if
// they are still 0 afterwards. The order of these steps matters.
bool TdmPreiseOT::ZusatzvertraegeBuchen(FbQuery &Query, int KindID)
{
    struct TMonat {
        TDateTime Datum;
        int VertragID;
        QString Bez;
    };
    std::vector<TMonat> monate;
    std::set<int> vertraege;
    // One row per pair of month row and contract, both ends of the period included. A contract
    // covering three month rows gives three entries in monate but one in vertraege, so its items
    // are summed once.
    FbQuery &q = PreiseOT::Ausfuehren(Query,
                                      QStringLiteral("SELECT L.DATUM, Z.ID, Z.BEZ FROM QJ_BEILIS L JOIN QJ_KINDZUS Z "
                                                     "ON Z.KIND_ID=L.KIND_ID AND (L.DATUM+0 BETWEEN Z.VON AND Z.BIS) "
                                                     "WHERE L.KIND_ID=:KIND_ID ORDER BY L.DATUM, Z.ID"),
                                      {{"KIND_ID", KindID}});
    for (; !q.eof(); q.next()) {
        monate.push_back({q.field(0).asDateTime().datePart(), q.field(1).asInt(), q.field(2).asText()});
        vertraege.insert(monate.back().VertragID);
    }
    q.close();

    // Runs before the early return, so that sources of deleted contracts also go when the child
    // has no contract left.
    PreiseOT::Ausfuehren(Query,
                         QStringLiteral("DELETE FROM QJ_BEILISY WHERE QUELLE=:QUELLE AND KIND_ID=:KIND_ID "
                                        "AND NOT EXISTS(SELECT * FROM QJ_KINDZUS WHERE ID=QUELLE_ID)"),
                         {{"QUELLE", QuelleW}, {"KIND_ID", KindID}})
        .close();
    // Ends inside the WHERE clause because the last clean-up appends a further condition. An empty
    // SOLL or IST counts as 0.
    const QString leereZeilen = QStringLiteral("DELETE FROM QJ_BEILISX WHERE KIND_ID=:KIND_ID AND COALESCE(SOLL, 0)=0 "
                                               "AND COALESCE(IST, 0)=0");
    PreiseOT::Ausfuehren(Query, leereZeilen, {{"KIND_ID", KindID}}).close();
    if (monate.empty())
        return true;

    std::map<int, std::map<int, Currency>> summen;  // contract -> price group -> sum of its items
    for (const int vertrag : vertraege) {
        // Months the contract no longer covers are not written again below, so they keep this 0
        // and are deleted later.
        PreiseOT::Ausfuehren(
            Query, QStringLiteral("UPDATE QJ_BEILISY SET BETRAG=0 WHERE QUELLE=:QUELLE AND QUELLE_ID=:QUELLE_ID"),
            {{"QUELLE", QuelleW}, {"QUELLE_ID", vertrag}})
            .close();
        FbQuery &s = PreiseOT::Ausfuehren(
            Query,
            QStringLiteral("SELECT P.WOFUER, SUM(Z.BETRAG) FROM QJ_KINDZUSX Z LEFT JOIN QJ_PREISE P "
                           "ON P.ID=Z.PREIS_ID WHERE Z.ZUS_ID=:ZUS_ID GROUP BY P.WOFUER"),
            {{"ZUS_ID", vertrag}});
        for (; !s.eof(); s.next())
            summen[vertrag][s.field(0).asInt()] = s.field(1).asCurrency();
        s.close();
    }
    // Each month gets the contract's full sum per group. Items of 10 and 5 in group 2 and 20 in
    // group 6 give W 15 and A 20; the other kinds get 0, which creates no source.
    for (const TMonat &m : monate)
        for (const TZusatzart &art : Zusatzarten)
            QuellpositionSchreiben(Query, KindID, QLatin1String(art.Posart), 0, QuelleW, m.VertragID, m.Bez,
                                   summen[m.VertragID][art.Wofuer], m.Datum);

    // A source stays if a contract period other than status Z covers its date or begins in the
    // same month: one dated 1 March is kept by a period starting on 15 March.
    PreiseOT::Ausfuehren(
        Query,
        QStringLiteral("DELETE FROM QJ_BEILISY Y WHERE KIND_ID=:KIND_ID AND QUELLE=:QUELLE AND NOT EXISTS "
                       "(SELECT * FROM QJ_KINDHIS H WHERE H.KIND_ID=Y.KIND_ID AND STATUS<>'Z' AND "
                       "(((Y.DATUM BETWEEN H.DATUM AND H.BIS) OR (Y.DATUM>=H.DATUM AND H.BIS IS NULL)) OR "
                       "((EXTRACT(YEAR FROM Y.DATUM)=EXTRACT(YEAR FROM H.DATUM) AND "
                       "EXTRACT(MONTH FROM Y.DATUM)=EXTRACT(MONTH FROM H.DATUM)))))"),
        {{"KIND_ID", KindID}, {"QUELLE", QuelleW}})
        .close();
    for (const int vertrag : vertraege)
        PreiseOT::Ausfuehren(
            Query, QStringLiteral("DELETE FROM QJ_BEILISY WHERE QUELLE=:QUELLE AND QUELLE_ID=:QUELLE_ID AND BETRAG=0"),
            {{"QUELLE", QuelleW}, {"QUELLE_ID", vertrag}})
            .close();
    // Unlike the first pass, this one spares zero payer lines whose month row still has a source.
    PreiseOT::Ausfuehren(
        Query,
        leereZeilen +
            QStringLiteral(" AND NOT EXISTS(SELECT * FROM QJ_BEILISY Y WHERE Y.BEILIS_ID=QJ_BEILISX.BEILIS_ID)"),
        {{"KIND_ID", KindID}})
        .close();
    // Comes last, since a month row goes only once both its sources and its payer lines are gone.
    PreiseOT::Ausfuehren(Query,
                         QStringLiteral("DELETE FROM QJ_BEILIS L WHERE L.KIND_ID=:KIND_ID "
                                        "AND NOT EXISTS(SELECT * FROM QJ_BEILISY Y WHERE Y.BEILIS_ID=L.ID) "
                                        "AND NOT EXISTS(SELECT * FROM QJ_BEILISX X WHERE X.BEILIS_ID=L.ID)"),
                         {{"KIND_ID", KindID}})
        .close();
    return true;
}
