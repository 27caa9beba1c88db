/*
 * Takes back what a payment run booked for one payer whose direct debit was returned. A caller can
 * list the debits still open to a return, load one payer for display, and then hand over the
 * user's choices for booking. Booking first locks and checks the payer's rows in the run, then
 * validates the input, and only then writes, either deleting the payer's rows or keeping them
 * marked as returned. The helpers reuse one query object on the action's transaction, so each
 * result set is closed before the next statement. Nothing here commits; that is left to the owner
 * of the write action.
 */
#include "RueckbuchungDienst.h"

#include "Exceptions.h"
#include "FbQuery.h"
#include "GermanFormat.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"

namespace RueckbuchungDienst {

namespace {

// A statement on the payer :Z of the run :D.
void RueckbuchungZahlerSql(FbQuery &Query, const QString &Sql, int DtaID, int ZahlerID)
{
    // The statement is set before its parameters are bound. A name used several times, such as :D
    // in the SUMME update, is bound just once.
    Query.setSql(Sql);
    Query.param(QStringLiteral("D")).setInt(DtaID);
    Query.param(QStringLiteral("Z")).setInt(ZahlerID);
}

// For statements whose only parameters are :D and :Z. Where another value has to be bound before
// execution, the callers use RueckbuchungZahlerSql and execute themselves.
void RueckbuchungAusfuehren(FbQuery &Query, const QString &Sql, const TRueckbuchung &R)
{
    RueckbuchungZahlerSql(Query, Sql, R.DtaID, R.ZahlerID);
    Query.execute();
}

// The month row of the child in the month; 0 for none.
int RueckbuchungMonatszeile(FbQuery &Query, int KindID, TDateTime Monat)
{
    Query.setSql(QStringLiteral("SELECT ID FROM QJ_BEILIS WHERE KIND_ID=:K AND DATUM=:M"));
    Query.param(QStringLiteral("K")).setInt(KindID);
    Query.param(QStringLiteral("M")).setDate(Monat);
    Query.execute();
    // 0 stands for "no row", which Buchen turns into a refusal.
    const int id = Query.eof() ? 0 : Query.field(0).asInt();
    Query.close();
    return id;
}

// The total has to be reduced first, because its subquery sums the QJ_DTAY rows that the loop
// deletes last. With SUMME 500 and 120 collected from the payer, 380 remains. COALESCE keeps SUMME
// from becoming NULL when there is nothing to sum.
void RueckbuchungEntfernen(FbQuery &Query, const TRueckbuchung &R)
{
    // The run's total loses what it collected from the payer.
    RueckbuchungAusfuehren(Query, QStringLiteral("UPDATE QJ_DTA SET SUMME = SUMME - (SELECT COALESCE(SUM(BETRAG), 0) "
                                                 "FROM QJ_DTAY WHERE DTA_ID=:D AND ZAHLER_ID=:Z) WHERE ID=:D"),
                           R);
    // Deleting the receipts deletes their allocations, which take their amounts back from the
    // lines' IST and the month rows' BEZAHLT.
    for (const char *tabelle : {"QJ_BEILISE", "QJ_DTAX", "QJ_DTAY"})
        RueckbuchungAusfuehren(Query, QStringLiteral("DELETE FROM %1 WHERE DTA_ID=:D AND ZAHLER_ID=:Z")
                                          .arg(QLatin1String(tabelle)), R);
}

// The QJ_DTAX items and the payer line keep their amounts, so the run still shows what was
// collected. An IST of 50 with an item of 50 ends at 0, an empty one at -50. The filter on
// X.BETRAG leaves out lines with only NULL amounts, whose SUM would otherwise turn IST into NULL.
void RueckbuchungBehalten(FbQuery &Query, const TRueckbuchung &R)
{
    RueckbuchungZahlerSql(Query, QStringLiteral("UPDATE QJ_BEILISE SET BETRAG=0, BEZ=:BEZ "
                                                "WHERE DTA_ID=:D AND ZAHLER_ID=:Z"),
                          R.DtaID, R.ZahlerID);
    Query.param(QStringLiteral("BEZ")).setText(QStringLiteral("Rückbuchung vom ") + DateToStrOrEmpty(AktDatum()));
    Query.execute();
    // An empty IST is nothing paid: the amount taken back leaves it negative, not empty.
    RueckbuchungAusfuehren(Query, QStringLiteral("UPDATE QJ_BEILISX L SET IST = COALESCE(IST, 0) - "
                                                 "(SELECT SUM(X.BETRAG) FROM QJ_DTAX X WHERE X.BEILISX_ID=L.ID "
                                                 "AND X.DTA_ID=:D AND X.ZAHLER_ID=:Z) "
                                                 "WHERE L.ID IN (SELECT X.BEILISX_ID FROM QJ_DTAX X "
                                                 "WHERE X.DTA_ID=:D AND X.ZAHLER_ID=:Z AND X.BETRAG IS NOT NULL)"),
                           R);
    RueckbuchungAusfuehren(Query,
                           QStringLiteral("UPDATE QJ_BEILISEX SET BETRAG=0 WHERE EXISTS(SELECT 1 FROM QJ_BEILISE E "
                                          "WHERE BEILISE_ID=E.ID AND E.DTA_ID=:D AND E.ZAHLER_ID=:Z)"),
                           R);
    // This mark takes the debit out of OffeneLastschriften and makes a second Buchen for the same
    // payer raise an error.
    RueckbuchungZahlerSql(Query, QStringLiteral("UPDATE QJ_DTAY SET RUECKBUCHUNG=:R WHERE DTA_ID=:D AND ZAHLER_ID=:Z"),
                          R.DtaID, R.ZahlerID);
    Query.param(QStringLiteral("R")).setDateTime(AktDatumZeit());
    Query.execute();
}

// Needs an existing month row: MonatID is the ID Buchen found, and Monat the same date it was
// looked up with.
void RueckbuchungGebuehr(FbQuery &Query, const TRueckbuchung &R, const TZahler &Zahler, int MonatID, TDateTime Monat)
{
    Query.setSql(QStringLiteral("INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, BETRAG, DATUM, "
                                "ERFASSTVON, ERFASSTAM, BEZ, QUELLE, QUELLE_ID) VALUES (GEN_ID(QJ_BEILISY, 1), :B, "
                                ":K, :E, 'S', :BETRAG, :DATUM, :VON, :AM, :BEZ, 'H', NULL)"));
    Query.param(QStringLiteral("B")).setInt(MonatID);
    SetParamInteger(Query, QStringLiteral("K"), Zahler.KindID);
    SetParamInteger(Query, QStringLiteral("E"), Zahler.EltID);
    Query.param(QStringLiteral("BETRAG")).setCurrency(R.Gebuehr);
    Query.param(QStringLiteral("DATUM")).setDate(Monat);
    SetParamInteger(Query, QStringLiteral("VON"), Datenbank().BearbeiterID());
    Query.param(QStringLiteral("AM")).setDateTime(AktDatumZeit());
    // The fee's text comes first, then a space and the description of the returned amount.
    Query.param(QStringLiteral("BEZ")).setText(R.BezGebuehr + u' ' + R.BezBetrag);
    Query.execute();
}

}  // namespace

// Rows already marked as returned are dropped before grouping. MAX only satisfies the GROUP BY, as
// run and payer each have one name per group. The 4 in ORDER BY is the fourth column, the payer's
// KURZ.
QList<TLastschrift> OffeneLastschriften(FbTransaction &Lesen)
{
    FbQuery query(Lesen);
    query.setSql(QStringLiteral("SELECT Y.DTA_ID, Y.ZAHLER_ID, MAX(D.BEZ), MAX(A.KURZ), SUM(Y.BETRAG) FROM QJ_DTAY Y "
                                "JOIN QJ_DTA D ON D.ID=Y.DTA_ID LEFT JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID "
                                "WHERE Y.RUECKBUCHUNG IS NULL GROUP BY Y.DTA_ID, Y.ZAHLER_ID "
                                "HAVING SUM(Y.BETRAG) > 0 ORDER BY Y.DTA_ID DESC, 4"));
    QList<TLastschrift> lastschriften;
    for (query.execute(); !query.eof(); query.next())
        lastschriften.append({query.field(0).asInt(), query.field(1).asInt(),
                              query.field(2).asText() + QStringLiteral(" - ") + query.field(3).asText()
                                  + QStringLiteral(" - ") + GermanFormat::formatCurrency(query.field(4).asCurrency())});
    query.close();
    return lastschriften;
}

// RDB$DATABASE has exactly one row and the run is joined to it with LEFT JOIN, so a row comes back
// even for a missing run; D.ID is then NULL.
QString NichtImLauf(FbTransaction &Lesen, int DtaID, int ZahlerID)
{
    FbQuery query(Lesen);
    RueckbuchungZahlerSql(query,
                          QStringLiteral("SELECT D.ID, D.BEZ, (SELECT KURZ FROM QJ_ADR WHERE ID=:Z) FROM RDB$DATABASE "
                                         "LEFT JOIN QJ_DTA D ON D.ID=:D"),
                          DtaID, ZahlerID);
    query.execute();
    const bool laufDa = !query.field(0).isNull();
    const QString lauf = query.field(1).asText().trimmed(), zahler = query.field(2).asText().trimmed();
    query.close();
    if (!laufDa)
        return QStringLiteral("Den Lauf Nr. %1 gibt es nicht (mehr).").arg(DtaID);
    // Blank names fall back to numbers, such as "Nr. 12". Both texts go into one arg call, so a
    // "%2" inside a run's name is not replaced.
    return QStringLiteral("Im Lauf \"%1\" gibt es keine Lastschrift von %2.")
        .arg(lauf.isEmpty() ? QStringLiteral("Nr. %1").arg(DtaID) : lauf,
             zahler.isEmpty() ? QStringLiteral("Zahler Nr. %1").arg(ZahlerID) : zahler);
}

// The join yields one row per item, and only the first is read. With items 7 and 9, child and
// household come from item 7, and a fee is later charged to them.
std::optional<TZahler> LadeZahler(FbTransaction &Lesen, int DtaID, int ZahlerID)
{
    FbQuery query(Lesen);
    RueckbuchungZahlerSql(query,
                          QStringLiteral("SELECT L.KIND_ID, L.ELT_ID, Y.BETRAG, Y.VZWECK1, Y.VZWECK2 FROM QJ_DTAY Y "
                                         "JOIN QJ_DTAX X ON Y.ZAHLER_ID=X.ZAHLER_ID AND X.DTA_ID=Y.DTA_ID "
                                         "LEFT JOIN QJ_BEILISX L ON X.BEILISX_ID=L.ID "
                                         "WHERE X.ZAHLER_ID=:Z AND X.DTA_ID=:D ORDER BY X.ID"),
                          DtaID, ZahlerID);
    query.execute();
    if (query.eof())
        return std::nullopt;
    TZahler zahler;
    zahler.KindID = query.field(0).asInt();
    zahler.EltID = query.field(1).asInt();
    zahler.Betrag = query.field(2).asCurrency();
    zahler.Bez = JoinTrimmed(query.field(3).asText(), query.field(4).asText(), QStringLiteral(" - "));
    query.close();
    return zahler;
}

// An empty result means the return was booked. A TAblehnung reports input the user can correct; a
// debit already returned or no longer in the run raises an exception instead.
std::optional<TAblehnung> Buchen(TSchreibAktion &Aktion, const TRueckbuchung &R)
{
    FbQuery query(Aktion.Transaktion());
    // The payer's lines of the run stay ours until the action ends. A return already booked on
    // them (kept in the run) is not booked a second time: its amounts would be taken back twice.
    RueckbuchungAusfuehren(
        query, QStringLiteral("SELECT RUECKBUCHUNG FROM QJ_DTAY WHERE DTA_ID=:D AND ZAHLER_ID=:Z WITH LOCK"), R);
    bool zurueckgebucht = false;
    // The loop has no early exit because Firebird locks rows under WITH LOCK as they are fetched.
    // Without any row it falls through to LadeZahler, which then finds no payer.
    for (; !query.eof(); query.next())
        zurueckgebucht = zurueckgebucht || !query.field(0).isNull();
    query.close();
    if (zurueckgebucht)
        throw Exception(QStringLiteral("Diese Lastschrift wurde bereits zurückgebucht."));
    const std::optional<TZahler> zahler = LadeZahler(Aktion.Transaktion(), R.DtaID, R.ZahlerID);
    if (!zahler)
        throw Exception(NichtImLauf(Aktion.Transaktion(), R.DtaID, R.ZahlerID));

    // The month row is found by an exact match on DATUM, so the chosen day is first brought to the
    // start of its month.
    const TDateTime monat = MonatAnfang(R.Monat);
    // The month row is required even when no fee is charged.
    const int monatID = RueckbuchungMonatszeile(query, zahler->KindID, monat);
    if (monatID == 0)
        return TAblehnung{TAblehnung::Monat, QStringLiteral("Für diesen Monat kann keine Rückbuchung erfolgen.")};
    if (zahler->Betrag <= Currency())
        return TAblehnung{TAblehnung::Betrag, QStringLiteral("Der Betrag muss > 0 sein.")};
    if (R.BezBetrag.trimmed().isEmpty())
        return TAblehnung{
            TAblehnung::Beschreibung,
            QStringLiteral("Das Feld Der folgende Wert soll zurückgebucht werden muss ausgefüllt werden.")};
    // A fee of 0 passes here and simply creates no position below.
    if (R.Gebuehr < Currency())
        return TAblehnung{TAblehnung::Gebuehr, QStringLiteral("Die Bearbeitungsgebühr darf nicht negativ sein.")};

    // Writing starts here; a new check that refuses belongs above, since a refusal promises that
    // nothing was written.
    if (R.Entfernen)
        RueckbuchungEntfernen(query, R);
    else
        RueckbuchungBehalten(query, R);
    if (R.Gebuehr > Currency())
        RueckbuchungGebuehr(query, R, *zahler, monatID, monat);
    // Has to follow the IST changes it sums up. Lines with IST 0 and 40 give BEZAHLT 40, and a row
    // already at 40 is not written again; IS DISTINCT FROM also compares NULLs properly. After a
    // removal the payer has no QJ_DTAX rows left, so this matches nothing.
    RueckbuchungAusfuehren(query,
                           QStringLiteral("UPDATE QJ_BEILIS L SET BEZAHLT = (SELECT SUM(X.IST) FROM QJ_BEILISX X "
                                          "WHERE X.BEILIS_ID=L.ID) WHERE L.ID IN (SELECT Z.BEILIS_ID FROM QJ_DTAX X "
                                          "JOIN QJ_BEILISX Z ON Z.ID=X.BEILISX_ID "
                                          "WHERE X.DTA_ID=:D AND X.ZAHLER_ID=:Z) AND BEZAHLT IS DISTINCT FROM (SELECT SUM(X.IST) FROM QJ_BEILISX X "
                                          "WHERE X.BEILIS_ID=L.ID)"),
                           R);
    return std::nullopt;
}

}  // namespace RueckbuchungDienst
