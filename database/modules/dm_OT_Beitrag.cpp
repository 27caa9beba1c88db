// Fee and contract lookups of the shared operations: typed calls of the stored procedures with
// the parameter and NULL rules every module shares.

#include "dm_OT.h"

#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "vz7_date.h"
#include "vz7_fib.h"

namespace {

// Both GetBeitragK and GetBeitragKQ run this text. The parameter names must match those in
// SetBeitragKParams, and the two selected columns are the ones ReadBeitrag looks up by name.
const QString BeitragKSQL = QStringLiteral("SELECT ABEITRAG,ABEITAB_ID FROM QJ_GET_BEITRAGK(:AKITA_ID,:AART_ID,"
                                           ":ADATUM,:AEINKOMMEN,:AFREISTELL,:AMAXBEITRAG,:APERSONENANZ)");

// Parameters of QJ_GET_BEITRAGK on a query or a data set (both hand out FbField parameters).
template <typename Statement>
void SetBeitragKParams(Statement &S, int KitaID, int ArtID, TDateTime Datum, Currency Einkommen,
                       const QString &Freistellung, Currency MaxBeitrag, int Personen)
{
    S.param(QStringLiteral("AKITA_ID")).setInt(KitaID);
    S.param(QStringLiteral("AART_ID")).setInt(ArtID);
    S.param(QStringLiteral("ADATUM")).setDate(Datum);
    S.param(QStringLiteral("AEINKOMMEN")).setCurrency(Einkommen);
    S.param(QStringLiteral("AFREISTELL")).setText(Freistellung);
    S.param(QStringLiteral("AMAXBEITRAG")).setCurrency(MaxBeitrag);
    S.param(QStringLiteral("APERSONENANZ")).setInt(Personen);
}

// Beitrag and BeiTabID from the first result row (0 without one); true when a table row was found.
template <typename Statement>
bool ReadBeitrag(Statement &S, Currency &Beitrag, int &BeiTabID)
{
    // The end test is taken once, before a field is touched, and guards both reads. Both outputs
    // are assigned on either path, so old values in the caller's variables do not survive a lookup
    // without a row.
    const bool row = !S.eof();
    Beitrag = row ? S.field(QStringLiteral("ABEITRAG")).asCurrency() : Currency();
    BeiTabID = row ? S.field(QStringLiteral("ABEITAB_ID")).asInt() : 0;
    // Success depends on the table ID, not on the row. A row with ABEITRAG 120 and ABEITAB_ID 0
    // sets Beitrag to 120 and still returns false.
    return BeiTabID != 0;
}

}  // namespace

// The statement goes in first because the parameters are addressed by the names in its text.
// DataSet stays open on the result row afterwards, and whatever it showed before is replaced.
bool TdmOT::GetBeitragK(FbDataSet &DataSet, int KitaID, int ArtID, TDateTime Datum, Currency Einkommen,
                        const QString &Freistellung, Currency MaxBeitrag, int Personen, Currency &Beitrag, int &BeiTabID)
{
    SetSelectSQL(DataSet, BeitragKSQL);
    SetBeitragKParams(DataSet, KitaID, ArtID, Datum, Einkommen, Freistellung, MaxBeitrag, Personen);
    OpenDataSetWithParams(DataSet);
    return ReadBeitrag(DataSet, Beitrag, BeiTabID);
}

// The same lookup on a query object, sharing SQL, parameter binding and row reading with
// GetBeitragK, so a change to the helpers reaches both. Query is not closed here, unlike in
// GetBeitragID.
bool TdmOT::GetBeitragKQ(FbQuery &Query, int KitaID, int ArtID, TDateTime Datum, Currency Einkommen,
                         const QString &Freistellung, Currency MaxBeitrag, int Personen, Currency &Beitrag, int &BeiTabID)
{
    SetSQL(Query, BeitragKSQL);
    SetBeitragKParams(Query, KitaID, ArtID, Datum, Einkommen, Freistellung, MaxBeitrag, Personen);
    ExecQuery(Query);
    return ReadBeitrag(Query, Beitrag, BeiTabID);
}

// Drops both the found flag and the table ID. A result of 0 can therefore mean a fee of 0 or no
// row at all; callers who need the difference must use GetBeitragK.
Currency TdmOT::GetBeitragKBetrag(FbDataSet &DataSet, int KitaID, int ArtID, TDateTime Datum, Currency Einkommen,
                                  const QString &Freistellung, Currency MaxBeitrag, int Personen)
{
    Currency beitrag;
    int beiTab = 0;
    GetBeitragK(DataSet, KitaID, ArtID, Datum, Einkommen, Freistellung, MaxBeitrag, Personen, beitrag, beiTab);
    return beitrag;
}

// The argument order differs from GetBeitragKQ: PersonenAnz comes second and ArtID last. KitaID,
// PersonenAnz and ArtID are all int, so swapped arguments compile without complaint; the call
// below puts them into the other order.
Currency TdmOT::GetBeitragBetrag(FbQuery &Query, int KitaID, int PersonenAnz, Currency MaxBeitrag,
                                 const QString &Freistellung, Currency Einkommen, TDateTime Datum, int ArtID)
{
    Currency beitrag;
    int beiTab = 0;
    GetBeitragKQ(Query, KitaID, ArtID, Datum, Einkommen, Freistellung, MaxBeitrag, PersonenAnz, beitrag, beiTab);
    return beitrag;
}

// This lookup is keyed by EltID, KitaID and BeitragID; income, exemption and person count are not
// passed in. Its procedure returns the same two column names as QJ_GET_BEITRAGK, which is why
// ReadBeitrag serves here too.
bool TdmOT::GetBeitragV(FbDataSet &DataSet, int EltID, int KitaID, int BeitragID, TDateTime Datum, Currency &Beitrag,
                        int &BeiTabID)
{
    SetSelectSQL(DataSet, QStringLiteral("SELECT ABEITRAG,ABEITAB_ID FROM QJ_GET_BEITRAGV(:AELT_ID,:AKITA_ID,"
                                         ":ABEITRAG_ID,:ADATUM)"));
    DataSet.param(QStringLiteral("AELT_ID")).setInt(EltID);
    DataSet.param(QStringLiteral("AKITA_ID")).setInt(KitaID);
    DataSet.param(QStringLiteral("ABEITRAG_ID")).setInt(BeitragID);
    // The time of day is cut off before binding, so 2 May 14:30 asks for the same day as 2 May
    // 00:00.
    DataSet.param(QStringLiteral("ADATUM")).setDate(Datum.datePart());
    OpenDataSetWithParams(DataSet);
    return ReadBeitrag(DataSet, Beitrag, BeiTabID);
}

// Returns the amount alone; as with GetBeitragKBetrag, 0 also stands for a lookup without a row.
Currency TdmOT::GetBeitragVBetrag(FbDataSet &DataSet, int EltID, int KitaID, int BeitragID, TDateTime Datum)
{
    Currency beitrag;
    int beiTab = 0;
    GetBeitragV(DataSet, EltID, KitaID, BeitragID, Datum, beitrag, beiTab);
    return beitrag;
}

int TdmOT::GetBeitragID(FbQuery &Query, int KitaID, const QString &Art)
{
    // Without a kind there is nothing to look up: 0 is returned before the query is touched, so
    // its previous statement stays in place.
    if (Art.isEmpty())
        return 0;
    SetSQL(Query, QStringLiteral("SELECT * FROM QJ_GET_BEITRAGID(:AKITA_ID,:AART)"));
    Query.param(QStringLiteral("AKITA_ID")).setInt(KitaID);
    Query.param(QStringLiteral("AART")).setText(Art);
    ExecQuery(Query);
    // Read by position, so the ID has to remain the first output column of the procedure. The
    // value is copied before the close below, which ends access to the row.
    const int id = Query.eof() ? 0 : Query.field(0).asInt();
    Query.close();
    return id;
}

// Runs the procedure with the whole set of contract values and hands back the ABEILIS_ID it
// reports, or 0 if it gives no row. The parameters go through the SetParam helpers, not the direct
// setters used by the fee lookups, so keep to the helpers when adding one.
int TdmOT::BVTaggenau(FbQuery &Query, int KitaID, int EltID, int KindID, int KindHisID, int BeitragID, int BeiTabID,
                      TDateTime Datum, Currency Beitrag, Currency Essengeld, bool EssengeldAusVertrag, double FTaggenau)
{
    SetSQL(Query, QStringLiteral("EXECUTE PROCEDURE QJ_BV_TAGGENAU(:AKITA_ID,:AELT_ID,:AKIND_ID,:AKINDHIS_ID,"
                                 ":ABEITRAG_ID,:ABEITAB_ID,:ADATUM,:ABEITRAG,:AESSENGELD,:AESSENGELDAUSVERTRAG,"
                                 ":AFTAGGENAU)"));
    SetParamInteger(Query, QStringLiteral("AKITA_ID"), KitaID);
    SetParamInteger(Query, QStringLiteral("AELT_ID"), EltID);
    SetParamInteger(Query, QStringLiteral("AKIND_ID"), KindID);
    SetParamInteger(Query, QStringLiteral("AKINDHIS_ID"), KindHisID);
    SetParamInteger(Query, QStringLiteral("ABEITRAG_ID"), BeitragID);
    SetParamInteger(Query, QStringLiteral("ABEITAB_ID"), BeiTabID);
    SetParamDate(Query, QStringLiteral("ADATUM"), Datum);
    SetParamCurrency(Query, QStringLiteral("ABEITRAG"), Beitrag);
    SetParamCurrency(Query, QStringLiteral("AESSENGELD"), Essengeld);
    SetParamJN(Query, QStringLiteral("AESSENGELDAUSVERTRAG"), EssengeldAusVertrag);
    SetParamFloat(Query, QStringLiteral("AFTAGGENAU"), FTaggenau);
    ExecQuery(Query);
    return Query.eof() ? 0 : Query.field(QStringLiteral("ABEILIS_ID")).asInt();
}

// Delivers income, maximum fee, exemption and person count in the types GetBeitragK takes. Without
// a row all four are reset to 0 or an empty text, so the caller cannot tell this from a row
// holding such values.
void TdmOT::GetElternHistorie(FbDataSet &DataSet, int EltID, TDateTime Datum, int KitaID, Currency &Einkommen,
                              Currency &MaxBeitrag, QString &Freistell, int &PersonenAnz)
{
    SetSelectSQL(DataSet, QStringLiteral("SELECT * FROM QJ_GET_ELTHIS(:AELT_ID,:ADATUM,:AKITA_ID)"));
    DataSet.param(QStringLiteral("AELT_ID")).setInt(EltID);
    DataSet.param(QStringLiteral("ADATUM")).setDate(Datum);
    DataSet.param(QStringLiteral("AKITA_ID")).setInt(KitaID);
    OpenDataSetWithParams(DataSet);
    const bool row = !DataSet.eof();
    Einkommen = row ? DataSet.field(QStringLiteral("AEINKOMMEN")).asCurrency() : Currency();
    MaxBeitrag = row ? DataSet.field(QStringLiteral("AMAXBEITRAG")).asCurrency() : Currency();
    Freistell = row ? DataSet.field(QStringLiteral("AFREISTELL")).asText() : QString();
    PersonenAnz = row ? DataSet.field(QStringLiteral("APERSONENANZ")).asInt() : 0;
}

int TdmOT::OpenKindHisZumDatum(FbDataSet &DataSet, int KindID, TDateTime Datum)
{
    SetSelectSQL(DataSet, QStringLiteral("SELECT AKINDHIS_ID FROM QJ_GET_KINDHIS_ID(:AKIND_ID, :ADATUM)"));
    DataSet.param(QStringLiteral("AKIND_ID")).setInt(KindID);
    DataSet.param(QStringLiteral("ADATUM")).setDate(Datum.datePart());
    OpenDataSetWithParams(DataSet);
    // The ID must be copied out now, because the next call reuses the same data set for another
    // statement.
    const int id = DataSet.eof() ? 0 : DataSet.field(QStringLiteral("AKINDHIS_ID")).asInt();
    // This runs with ID 0 as well, so callers should test the returned ID before relying on a
    // current record.
    OpenByID(DataSet, QStringLiteral("QJ_KINDHIS"), id);
    return id;
}

// Leaves Query on the result without reading it. The caller tests eof() and picks its fields, as
// GetBetreuungZumDatum does with BEITRAG_BETREUUNG.
void TdmOT::GetKindHisKomplett(FbQuery &Query, int KindID, TDateTime Datum)
{
    SetSQL(Query, QStringLiteral("SELECT * FROM QJ_GET_KINDHIS_KOMPLETT(:AKIND_ID, :ADATUM)"));
    Query.param(QStringLiteral("AKIND_ID")).setInt(KindID);
    Query.param(QStringLiteral("ADATUM")).setDate(Datum.datePart());
    ExecQuery(Query);
}

void TdmOT::GetBetreuungZumDatum(FbQuery &Query, int KindID, TDateTime Datum, QString &Betreuung)
{
    GetKindHisKomplett(Query, KindID, Datum);
    Betreuung = Query.eof() ? QString() : Query.field(QStringLiteral("BEITRAG_BETREUUNG")).asText();
}

void TdmOT::SetKindHisBis(FbQuery &Query, int KindID)
{
    SetSQL(Query, QStringLiteral("EXECUTE PROCEDURE QJ_SET_KINDHISBIS(:AKIND_ID)"));
    SetParamInteger(Query, QStringLiteral("AKIND_ID"), KindID);
    ExecQuery(Query);
}

void TdmOT::SetKindKommuneBis(FbQuery &Query, int KindID)
{
    SetSQL(Query, QStringLiteral("EXECUTE PROCEDURE QJ_SET_KINDKOMMUNEBIS(:AKIND_ID)"));
    SetParamInteger(Query, QStringLiteral("AKIND_ID"), KindID);
    ExecQuery(Query);
}

void TdmOT::GetAnmeldNummer(FbQuery &Query, QString &Nummer, TDateTime Datum)
{
    // Cleared before anything else, so an unset date, or an exception further down, leaves an
    // empty number and not the caller's old one.
    Nummer.clear();
    if (!Datum.isSet())
        return;
    const QString jahr = QString::number(JahrVon(Datum));
    SetSQL(Query, QStringLiteral("SELECT ANUM FROM QJ_GET_PARNUM(:APAR_NAME)"));
    // Each year has its own counter name, so numbering restarts with the year: a date in 2024
    // draws from ANMELDNUM_2024.
    Query.param(QStringLiteral("APAR_NAME")).setText(QStringLiteral("ANMELDNUM_") + jahr);
    try {
        ExecQuery(Query);
    } catch (const FbError &error) {
        // The year's first number drawn on two workstations at once: the other one's counter
        // row is committed now (the insert waited for it), so the next draw counts on from it.
        if (!error.hasCode(335544665) && !error.hasCode(335544349))  // unique key, duplicate in a unique index
            throw;
        // Statement and parameter are still set from the first attempt, so executing again is
        // enough. There is only this one repeat; a second failure goes to the caller.
        ExecQuery(Query);
    }
    // Padding widens short numbers and does not cut long ones: 7 in 2024 gives 2024/0007, and
    // 12345 gives 2024/12345.
    Nummer = jahr + u'/' + QString::number(Query.field(QStringLiteral("ANUM")).asInt()).rightJustified(4, u'0');
}

// The left join keeps documents whose UNTERLAGENART has no match in QJ_UNIVERS; their two extra
// columns are then NULL. The aliases keep V.KURZ apart from the KURZ that U.* already brings.
void TdmOT::OpenAdressUnterlagen(FbDataSet &DataSet, int AdrID)
{
    SetSelectSQL(DataSet, QStringLiteral("SELECT U.*, V.KURZ AS UNTERLAGENART_KURZ, V.BEZ AS UNTERLAGENART_BEZ "
                                         "FROM QJ_ADR_U U LEFT JOIN QJ_UNIVERS V ON V.ID=U.UNTERLAGENART "
                                         "WHERE U.ADR_ID=:AADR_ID ORDER BY U.LFDNR,U.KURZ"));
    DataSet.param(QStringLiteral("AADR_ID")).setInt(AdrID);
    OpenDataSetWithParams(DataSet);
}

// The procedure is run by selecting from it, so opening the data set is what triggers it, and its
// output stays available there.
void TdmOT::SetInventarNaechsteInspektion(FbDataSet &DataSet, int InvID)
{
    SetSelectSQL(DataSet, QStringLiteral("SELECT * FROM QJ_SET_INVNEXTINSP(:AINV_ID)"));
    DataSet.param(QStringLiteral("AINV_ID")).setInt(InvID);
    OpenDataSetWithParams(DataSet);
}
