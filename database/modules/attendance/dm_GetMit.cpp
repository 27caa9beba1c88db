/*
 * Looks up one staff member at a time and answers questions about single days from memory.
 * SetMitarbeiter loads the address row and the employment periods of the current person. The
 * questions about a day go through PeriodeAm, whose period cache has its own person id and may
 * hold somebody other than the current person. Both caches belong to one shared instance, so a
 * change in the tables shows only after Zuruecksetzen or a switch of person.
 */
#include "dm_GetMit.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_fib.h"

// Read-only and read-committed: its reads end with a commit that writes nothing. The two
// statements are prepared once and serve every staff member.
TdmGetMit::TdmGetMit()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      quAdr(tr), quHis(tr)
{
    quAdr.setSql(QStringLiteral("SELECT KURZ, KITA_ID FROM QJ_ADR WHERE ID=:ID"));
    quHis.setSql(QStringLiteral("SELECT ID, VONDAT, BISDAT, URLAUB, ZEITKONTO FROM QJ_MITHIS WHERE MIT_ID=:MIT_ID "
                                "ORDER BY VONDAT, ID"));
}

void TdmGetMit::SetMitarbeiter(int MitId)
{
    if (MitId == FMitId)
        return;
    // Empties both caches first, so that a person without an address row ends up with an empty
    // text and KITA_ID 0 instead of the previous person's values.
    Zuruecksetzen();
    FMitId = MitId;
    quAdr.param(QStringLiteral("ID")).setInt(MitId);
    quAdr.execute();
    ++FAnweisungen;
    if (!quAdr.eof()) {
        FKurz = quAdr.field(0).asText();
        FKitaId = quAdr.field(1).asInt();
    }
    quAdr.close();
    LadePerioden(MitId);
    tr.commit();
    // For an id other than 0 this costs no statement: LadePerioden has just stored the id in
    // FPeriodenMitId, so PeriodeAm works from memory.
    LadeMitHis(MitId, AktDatum());
}

void TdmGetMit::GetMitKurz(int MitId, QString &Text)
{
    SetMitarbeiter(MitId);
    Text = FKurz;
}

int TdmGetMit::GetMitKitaId(int MitId)
{
    SetMitarbeiter(MitId);
    return FKitaId;
}

void TdmGetMit::LadePerioden(int MitId)
{
    FPeriodenMitId = MitId;
    FPerioden.clear();
    quHis.param(QStringLiteral("MIT_ID")).setInt(MitId);
    // An empty BISDAT becomes an unset date, which PeriodeAm takes as open-ended. ZEITKONTO loses
    // its fraction: 7.5 is kept as 7.
    for (quHis.execute(); !quHis.eof(); quHis.next())
        FPerioden.append({quHis.field(0).asInt(), quHis.field(1).asDateTime().datePart(),
                          quHis.field(2).isNull() ? TDateTime() : quHis.field(2).asDateTime().datePart(),
                          quHis.field(3).asInt(), int(quHis.field(4).asDouble())});
    ++FAnweisungen;
    quHis.close();
}

// The pointer leads into FPerioden and holds only until the next load or Zuruecksetzen, so callers
// take their values from it at once.
const TdmGetMit::Periode *TdmGetMit::PeriodeAm(int MitId, TDateTime Datum)
{
    // An id of 0 marks the empty cache and therefore never counts as a hit; asking for 0 runs the
    // statement each time.
    if (MitId != FPeriodenMitId || !MitId) {
        LadePerioden(MitId);
        tr.commit();
    }
    const TDateTime tag = Datum.datePart();
    // In the order of VONDAT: the earliest period that contains the day.
    for (const Periode &p : FPerioden)
        if (p.Von.isSet() && p.Von <= tag && (!p.Bis.isSet() || p.Bis >= tag))
            return &p;
    return nullptr;
}

void TdmGetMit::LadeMitHis(int MitId, TDateTime Datum)
{
    if (MitId == FHisMitId && Datum.datePart() == FHisDatum)
        return;
    FHisMitId = MitId;
    FHisDatum = Datum.datePart();
    const Periode *p = PeriodeAm(MitId, FHisDatum);
    FHisErsteId = p ? p->Id : 0;
}

bool TdmGetMit::HatMitHis(int MitId, TDateTime Datum)
{
    return PeriodeAm(MitId, Datum) != nullptr;
}

bool TdmGetMit::GetMitHisUrlaub(int MitId, TDateTime Datum, int &Urlaub, int &Zeitkonto)
{
    const Periode *p = PeriodeAm(MitId, Datum);
    Urlaub = p ? p->Urlaub : 0;
    Zeitkonto = p ? p->Zeitkonto : 0;
    return p != nullptr;
}

void TdmGetMit::Zuruecksetzen()
{
    FMitId = 0;
    FKurz.clear();
    FKitaId = 0;
    FHisMitId = 0;
    FHisDatum = TDateTime();
    FHisErsteId = 0;
    FPeriodenMitId = 0;
    FPerioden.clear();
}

TdmGetMit &dmGetMit()
{
    return SingleInstance<TdmGetMit>::get();
}

void dmGetMitFree()
{
    SingleInstance<TdmGetMit>::release();
}

QString TdmMit::GetMitHisSQL(int MitId, TDateTime Datum)
{
    return QStringLiteral("SELECT * FROM QJ_MITHIS WHERE MIT_ID=") + QString::number(MitId) + QStringLiteral(" AND ")
           + SQLPeriodContainsDate(QStringLiteral("VONDAT"), QStringLiteral("BISDAT"), Datum);
}
