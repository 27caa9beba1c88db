// Follow-ups (QJ_WIEDERV) of the shared operations: created once per person, kind, reason and
// due date, or kept one per child and reason.

#include "dm_OT.h"

#include "FbDataSet.h"
#include "FbQuery.h"
#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_fib.h"

namespace {

// These four columns are the key of a follow-up. WVERLEDIGT is not part of the condition, so a
// follow-up that is already done is found as well; SetWiedervorlage and NeueWiedervorlage react to
// that differently.
const QString Suche = QStringLiteral("SELECT * FROM QJ_WIEDERV WHERE WVFUERWEN_ID=:WVFUERWEN_ID AND WVART=:WVART "
                                     "AND WVGRUND=:WVGRUND AND WVDATUM=:WVDATUM");

// The look-up of one follow-up by its key, on a query or a data set.
template <typename Statement>
void SetzeSuche(Statement &S, int FuerWenID, const QString &Art, TDateTime Datum, int Grund)
{
    S.param(QStringLiteral("WVFUERWEN_ID")).setInt(FuerWenID);
    S.param(QStringLiteral("WVART")).setText(Art);
    S.param(QStringLiteral("WVGRUND")).setInt(Grund);
    // WVDATUM is compared for equality, so the time of day is cut off first: a call with 05.03.
    // 14:30 looks for 05.03.
    S.param(QStringLiteral("WVDATUM")).setDate(Datum.datePart());
}

// The values every new follow-up shares: key, remark, open, created now by the current user.
void SetzeNeue(FbQuery &Query, int ID, int FuerWenID, const QString &Art, TDateTime Datum, int Grund,
               const QString &Bemerkung)
{
    // The INSERT text must be set on the query before this call and must name all nine of these
    // parameters. Columns that only one INSERT has, such as KURZ and WVUSER_ID, are set by the
    // caller before it executes the query.
    SetParamIntegerNotNull(Query, QStringLiteral("ID"), ID);
    SetParamIntegerNotNull(Query, QStringLiteral("WVFUERWEN_ID"), FuerWenID);
    Query.param(QStringLiteral("WVART")).setText(Art);
    SetParamDate(Query, QStringLiteral("WVDATUM"), Datum);
    SetParamIntegerNotNull(Query, QStringLiteral("WVGRUND"), Grund);
    SetParamString(Query, QStringLiteral("WVBEM"), Bemerkung);
    Query.param(QStringLiteral("WVERLEDIGT")).setText(QStringLiteral("N"));
    SetParamDate(Query, QStringLiteral("ERSTELLTAM"), AktDatumZeit());
    SetParamInteger(Query, QStringLiteral("ERSTELLTVON"), Datenbank().BearbeiterID());
}

// QDate::addMonths keeps the day where it can and otherwise takes the last day of the target
// month: 31.05.2023 becomes 28.02.2023. The result carries no time of day.
TDateTime DreiMonateZurueck(TDateTime Datum)
{
    return TDateTime::fromDate(Datum.toDate().addMonths(-3));
}

}  // namespace

// Returns the ID of a follow-up with this key in either case, found or newly inserted, so the
// caller cannot tell from the result which one happened. DataSet does the look-up and is not
// closed here, while Query does the writing.
int TdmOT::SetWiedervorlage(FbDataSet &DataSet, FbQuery &Query, int FuerWenID, const QString &Art, TDateTime Datum,
                            int Grund, const QString &Bemerkung)
{
    SetSelectSQL(DataSet, Suche);
    SetzeSuche(DataSet, FuerWenID, Art, Datum, Grund);
    OpenDataSetWithParams(DataSet);
    if (!DataSet.eof()) {
        const int id = DataSet.field(QStringLiteral("ID")).asInt();
        // A follow-up that was done is open again.
        if (DataSet.field(QStringLiteral("WVERLEDIGT")).asText().trimmed() == u"J") {
            // Only the done flag changes. The remark, the creator and the creation time of the
            // found row stay, and the Bemerkung passed in is not used.
            SetSQL(Query, QStringLiteral("UPDATE QJ_WIEDERV SET WVERLEDIGT = :WVERLEDIGT WHERE ID =:ID"));
            Query.param(QStringLiteral("WVERLEDIGT")).setText(QStringLiteral("N"));
            Query.param(QStringLiteral("ID")).setInt(id);
            ExecQuery(Query);
        }
        return id;
    }
    // The ID is drawn before the INSERT because it is both a parameter of the statement and the
    // return value.
    const int id = Datenbank().GenID(QStringLiteral("QJ_WIEDERV"));
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_WIEDERV ( ID,WVFUERWEN_ID,WVART,WVDATUM,WVGRUND,WVBEM,WVERLEDIGT,"
                                 "ERSTELLTAM,ERSTELLTVON ) VALUES  (:ID,:WVFUERWEN_ID,:WVART,:WVDATUM,:WVGRUND,:WVBEM,"
                                 ":WVERLEDIGT,:ERSTELLTAM,:ERSTELLTVON)"));
    SetzeNeue(Query, id, FuerWenID, Art, Datum, Grund, Bemerkung);
    ExecQuery(Query);
    return id;
}

// Unlike SetWiedervorlage, this one returns 0 if the key already exists and leaves the found row
// as it is, even if it is done. A result other than 0 therefore means that a new follow-up was
// written.
int TdmOT::NeueWiedervorlage(FbQuery &Query, int FuerWenID, const QString &Art, TDateTime Datum, int Grund,
                             const QString &Kurz, const QString &Bemerkung, int WvUserID)
{
    SetSQL(Query, Suche);
    SetzeSuche(Query, FuerWenID, Art, Datum, Grund);
    ExecQuery(Query);
    const bool vorhanden = !Query.eof();
    // The same query object runs the INSERT further down, so the result of the look-up is kept in
    // a flag and the cursor closed first.
    Query.close();
    if (vorhanden)
        return 0;
    const int id = Datenbank().GenID(QStringLiteral("QJ_WIEDERV"));
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_WIEDERV ( ID,WVFUERWEN_ID,WVART,WVDATUM,WVGRUND,WVBEM,WVERLEDIGT,"
                                 "ERSTELLTAM,ERSTELLTVON,KURZ,WVUSER_ID) VALUES  (:ID,:WVFUERWEN_ID,:WVART,:WVDATUM,"
                                 ":WVGRUND,:WVBEM,:WVERLEDIGT,:ERSTELLTAM,:ERSTELLTVON,:KURZ,:WVUSER_ID)"));
    SetzeNeue(Query, id, FuerWenID, Art, Datum, Grund, Bemerkung);
    SetParamString(Query, QStringLiteral("KURZ"), Kurz, 60);
    SetParamInteger(Query, QStringLiteral("WVUSER_ID"), WvUserID);
    ExecQuery(Query);
    return id;
}

// Here the date is not part of the key: a child has one follow-up per reason, and a new date moves
// it. The result is the ID if a row was moved or inserted, and 0 if the date was already right.
int TdmOT::SetWiedervorlageKind(FbQuery &Query, int KindID, int Grund, TDateTime Datum)
{
    SetSQL(Query, QStringLiteral("SELECT ID,WVDATUM FROM QJ_WIEDERV WHERE WVART='K' AND WVFUERWEN_ID=:KIND_ID "
                                 "AND WVGRUND=:WVGRUND"));
    Query.param(QStringLiteral("KIND_ID")).setInt(KindID);
    Query.param(QStringLiteral("WVGRUND")).setInt(Grund);
    ExecQuery(Query);
    // Both values are copied out before the close, since the query is reused for the UPDATE or
    // INSERT. An ID of 0 stands for "no row found".
    const int id = Query.eof() ? 0 : Query.field(0).asInt();
    const TDateTime faellig = Query.eof() || Query.field(1).isNull() ? TDateTime() : Query.field(1).asDateTime();
    Query.close();
    if (id != 0) {
        // Only the day counts. A stored 05.03. and a requested 05.03. 08:00 are the same, so
        // nothing is written.
        if (faellig.datePart() == Datum.datePart())
            return 0;
        SetSQL(Query, QStringLiteral("UPDATE QJ_WIEDERV SET WVDATUM = :WVDATUM WHERE ID =:ID"));
        SetParamDate(Query, QStringLiteral("WVDATUM"), Datum);
        Query.param(QStringLiteral("ID")).setInt(id);
        ExecQuery(Query);
        return id;
    }
    const int neu = Datenbank().GenID(QStringLiteral("QJ_WIEDERV"));
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_WIEDERV ( ID,  WVFUERWEN_ID,  WVART,  WVDATUM,  WVGRUND,  WVBEM,  "
                                 "ERSTELLTAM,   ERSTELLTVON,  WVERLEDIGT) VALUES  (:ID, :WVFUERWEN_ID, :WVART, :WVDATUM, "
                                 ":WVGRUND, :WVBEM, :ERSTELLTAM,  :ERSTELLTVON, :WVERLEDIGT)"));
    SetzeNeue(Query, neu, KindID, QStringLiteral("K"), Datum, Grund, QString());
    ExecQuery(Query);
    return neu;
}

void TdmOT::WiedervorlageGutscheinende(FbQuery &Query, int KindID, int Grund)
{
    if (KindID == 0 || Grund == 0)
        return;
    // BETWEEN includes both ends, so a voucher that ends today still counts. The LEFT JOIN keeps
    // the voucher even if the child's row is not found. Only the first row of the result is used.
    SetSQL(Query, QStringLiteral("SELECT G.BIS, K.KURZ FROM QJ_KINDGUTSCHEIN G LEFT JOIN QJ_KIND K ON K.ID = G.KIND_ID "
                                 "WHERE G.KIND_ID=:KIND_ID AND :HEUTE BETWEEN G.VON AND G.BIS"));
    Query.param(QStringLiteral("KIND_ID")).setInt(KindID);
    Query.param(QStringLiteral("HEUTE")).setDate(AktDatum());
    ExecQuery(Query);
    if (Query.eof()) {
        Query.close();
        return;
    }
    const TDateTime bis = Query.field(0).asDateTime().datePart();
    const QString kurz = Query.field(1).asText();
    Query.close();
    // On 10.01. the limit is 10.04.: a voucher ending on 10.04. gets its follow-up, one ending on
    // 11.04. does not yet.
    if (bis > MonateAddieren(3, AktDatum()))
        return;
    const QString text = QStringLiteral("Der Gutschein für ") + kurz + QStringLiteral(" endet zum ") +
                         GermanFormat::formatDate(bis);
    // The due date is derived from the end of the voucher and not from today, so repeated calls
    // build the same key and NeueWiedervorlage creates nothing twice. For a voucher ending on
    // 30.06. it is 30.03., whichever day this runs.
    NeueWiedervorlage(Query, KindID, QStringLiteral("K"), DreiMonateZurueck(bis), Grund, text, text, 0);
}

int TdmOT::WiedervorlageKindDatum(FbQuery &Query, int KindID, int Grund, TDateTime Datum)
{
    // Dates more than three months back get no follow-up. On 15.06. the limit is 15.03.: 14.03. is
    // refused, 15.03. is accepted. The result 0 can thus mean "too old" as well as "already
    // there".
    if (Datum < DreiMonateZurueck(AktDatum()))
        return 0;
    QString bemerkung;
    // The remark is the text that dmFast delivers for the reason, handed back through the second
    // argument.
    dmFast().GetUniversBez(Grund, bemerkung);
    return NeueWiedervorlage(Query, KindID, QStringLiteral("K"), Datum, Grund, QString(), bemerkung, 0);
}
