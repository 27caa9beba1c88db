// The module, one child's annual debit, the contract fee recomputation and the look-ups.

#include "dm_Beitrag.h"

#include "GermanFormat.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

// The busy cursor for the length of a scope.
class BeitragSanduhr {
public:
    // Constructor and destructor form a pair, so the cursor is also reset on an early return or an
    // exception. A copy would switch it off twice, hence the deleted copy operations.
    BeitragSanduhr() { HourGlassOn(); }
    ~BeitragSanduhr() { HourGlassOff(); }
    BeitragSanduhr(const BeitragSanduhr &) = delete;
    BeitragSanduhr &operator=(const BeitragSanduhr &) = delete;
};

TDateTime BeitragDatum(const FbField &Field)
{
    // The time of day is cut, so that comparisons with the first fee date go by whole days.
    return Field.isNull() ? TDateTime() : Field.asDateTime().datePart();
}

}  // namespace

TdmBeitrag &dmBeitrag()
{
    return SingleInstance<TdmBeitrag>::get();
}

void FreeDmBeitrag()
{
    SingleInstance<TdmBeitrag>::release();
}

TdmBeitrag::TdmBeitrag()
    : trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(trans), dt_KindJahressoll(trans), dt_KindHis(trans)
{
}

TdmBeitrag::~TdmBeitrag() = default;

void TdmBeitrag::GetBeiTabOrt(int KitaID, TBeiTabOrtRecord &Rec, TDateTime Datum)
{
    TdmFast::LeseBeiTabOrt(qu, KitaID, Datum, Rec);
    CommitIfActive(trans);
}

int TdmBeitrag::GetEltHisID(int EltID, TDateTime Datum)
{
    // Runs on the module's own qu and read-only transaction. BeitraegeNeuBerechnen() can therefore
    // call it in the middle of its loop: the commit here does not touch the write action there.
    SetSQL(qu, QStringLiteral("SELECT * FROM QJ_GET_ELTHIS_ID(:AELT_ID,:ADATUM)"));
    qu.param(QStringLiteral("AELT_ID")).setInt(EltID);
    SetParamDate(qu, QStringLiteral("ADATUM"), Datum);
    ExecQuery(qu);
    const int id = qu.eof() ? 0 : qu.field(QStringLiteral("AELTHIS_ID")).asInt();
    qu.close();
    CommitIfActive(trans);
    return id;
}

bool TdmBeitrag::JahressollKind(int KindID, bool Meldung, TDateTime Bis, bool Flag)
{
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    // When the inner call returns false or throws, Commit is not reached and the action leaves
    // nothing behind.
    const bool ok = JahressollKind(aktion.Transaktion(), KindID, Meldung, Bis, Flag);
    if (ok)
        aktion.Commit();
    return ok;
}

bool TdmBeitrag::JahressollKind(FbTransaction &Transaktion, int KindID, bool Meldung, TDateTime Bis, bool Flag)
{
    const BeitragSanduhr sanduhr;
    FbDataSet dataSet(Transaktion);
    FbQuery query(Transaktion);
    const bool ok = dmOT().ErstelleJahressollKind(dataSet, query, KindID,
                                                  dmFast().ParDate(QStringLiteral("BV_BEGINNTAM")), Bis, Meldung, Flag);
    // Both are closed before returning, because the transaction belongs to the caller, who may end
    // it right afterwards.
    dataSet.close();
    query.close();
    return ok;
}

void TdmBeitrag::BeitraegeNeuBerechnen()
{
    const BeitragSanduhr sanduhr;
    sl_Fehler.clear();
    TdmFast &fast = dmFast();
    TdmOT &ot = dmOT();
    const TDateTime beginn = fast.ParDate(QStringLiteral("BV_BEGINNTAM"));
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    // vertraege stays open over the whole loop, so the look-ups and updates of each contract need
    // a second query on the same transaction.
    FbQuery vertraege(aktion.Transaktion());
    FbQuery query(aktion.Transaktion());
    SetSQL(vertraege, QStringLiteral("SELECT H.ID,H.ELT_ID,H.DATUM,H.NACHKITA,H.NACHART,H.EINKOMMEN,H.FREISTELL,"
                                     "H.MAXBEITRAG,H.ELTHISPERSONENANZ,H.BEITRAG,K.KURZ FROM QJ_KINDHIS H "
                                     "LEFT JOIN QJ_KIND K ON K.ID=H.KIND_ID ORDER BY H.ELT_ID,H.KIND_ID,H.DATUM"));
    ExecQuery(vertraege);
    for (; !vertraege.eof(); vertraege.next()) {
        const auto feld = [&vertraege](const char *Name) { return vertraege.field(QLatin1String(Name)); };
        TDateTime datum = BeitragDatum(feld("DATUM"));
        // A contract that began before the first fee date is calculated as of that date, with the
        // fee table and household income valid then.
        if (datum < beginn)
            datum = beginn;
        const int kita = feld("NACHKITA").asInt();
        TBeiTabOrtRecord ort;
        TdmFast::LeseBeiTabOrt(query, kita, datum, ort);
        // A table without fees has its fees typed into the contracts: they stay as they are.
        if (ort.AOHNEBEITRAG)
            continue;
        // The contract's own values are the starting point; they stay in use unless the fee table
        // depends on income and takes it from the household history.
        int personen = feld("ELTHISPERSONENANZ").asInt();
        Currency maxBeitrag = feld("MAXBEITRAG").asCurrency();
        QString freistell = feld("FREISTELL").asText();
        Currency einkommen = feld("EINKOMMEN").asCurrency();
        if (ort.AEINKOMMEN && !ort.AOHNEELTHIS) {
            const int eltHis = GetEltHisID(feld("ELT_ID").asInt(), datum);
            if (eltHis == 0) {
                // Without the household's income the fee is unknown: the stored one stays.
                QString kitaKurz;
                fast.GetKitaKurz(kita, kitaKurz);
                sl_Fehler.append(QStringLiteral("Fehler bei ") + kitaKurz + QStringLiteral(" Kind ") +
                                 feld("KURZ").asText() + QStringLiteral(": keine Einkommenshistorie zum ") +
                                 GermanFormat::formatDate(datum));
                continue;
            }
            SetSQL(query, QStringLiteral("SELECT PERSONENANZ,MAXBEITRAG,FREISTELL,EINKOMMEN FROM QJ_ELTHIS WHERE ID=:ID"));
            query.param(QStringLiteral("ID")).setInt(eltHis);
            ExecQuery(query);
            // Read by position, so the order must match the SELECT list above.
            personen = query.field(0).asInt();
            maxBeitrag = query.field(1).asCurrency();
            freistell = query.field(2).asText();
            einkommen = query.field(3).asCurrency();
            query.close();
        }
        const Currency beitrag = ot.GetBeitragBetrag(query, kita, personen, maxBeitrag, freistell, einkommen, datum,
                                                     feld("NACHART").asInt());
        query.close();
        // Only a changed fee is written. The separate null test makes sure that a contract with no
        // stored fee is written even when the calculated fee is 0.
        if (feld("BEITRAG").isNull() || beitrag != feld("BEITRAG").asCurrency()) {
            SetSQL(query, QStringLiteral("UPDATE QJ_KINDHIS SET BEITRAG = :BEITRAG WHERE ID = :ID"));
            query.param(QStringLiteral("BEITRAG")).setCurrency(beitrag);
            query.param(QStringLiteral("ID")).setInt(feld("ID").asInt());
            ExecQuery(query);
            query.close();
        }
    }
    vertraege.close();
    // The one commit for all contracts: an exception before it leaves every stored fee as it was.
    // Contracts listed as errors do not prevent it, they are merely skipped.
    aktion.Commit();
    // Shown after the commit, so the write transaction does not stay open while the user reads the
    // list.
    if (!sl_Fehler.isEmpty())
        TdmOT::ZeigeListe(sl_Fehler, QStringLiteral("Fehler bei der Beitragsberechnung"));
}
