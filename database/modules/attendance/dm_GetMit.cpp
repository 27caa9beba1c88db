#include "dm_GetMit.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_fib.h"

// Read-only and read-committed: its reads end with a commit that writes nothing.
TdmGetMit::TdmGetMit()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly)
{
}

void TdmGetMit::SetMitarbeiter(int MitId)
{
    if (MitId == FMitId)
        return;
    Zuruecksetzen();
    FMitId = MitId;
    FbQuery query(tr);
    query.setSql(QStringLiteral("SELECT KURZ, KITA_ID FROM QJ_ADR WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(MitId);
    query.execute();
    ++FAnweisungen;
    if (!query.eof()) {
        FKurz = query.field(0).asText();
        FKitaId = query.field(1).asInt();
    }
    query.close();
    tr.commit();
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

void TdmGetMit::LadeMitHis(int MitId, TDateTime Datum)
{
    if (MitId == FHisMitId && Datum.datePart() == FHisDatum)
        return;
    FHisMitId = MitId;
    FHisDatum = Datum.datePart();
    FbQuery query(tr);
    query.setSql(QStringLiteral("SELECT FIRST 1 ID FROM QJ_MITHIS WHERE MIT_ID=:MIT_ID AND VONDAT<=:D "
                                "AND (BISDAT IS NULL OR BISDAT>=:D) ORDER BY VONDAT"));
    query.param(QStringLiteral("MIT_ID")).setInt(MitId);
    query.param(QStringLiteral("D")).setDate(FHisDatum);
    query.execute();
    ++FAnweisungen;
    FHisErsteId = query.eof() ? 0 : query.field(0).asInt();
    query.close();
    tr.commit();
}

bool TdmGetMit::HatMitHis(int MitId, TDateTime Datum)
{
    if (MitId != FPeriodenMitId || !MitId) {
        FPeriodenMitId = MitId;
        FPerioden.clear();
        FbQuery query(tr);
        query.setSql(QStringLiteral("SELECT VONDAT, BISDAT FROM QJ_MITHIS WHERE MIT_ID=:MIT_ID"));
        query.param(QStringLiteral("MIT_ID")).setInt(MitId);
        for (query.execute(); !query.eof(); query.next())
            FPerioden.append({query.field(0).asDateTime().datePart(),
                              query.field(1).isNull() ? TDateTime() : query.field(1).asDateTime().datePart()});
        ++FAnweisungen;
        query.close();
        tr.commit();
    }
    const TDateTime tag = Datum.datePart();
    for (const auto &[von, bis] : FPerioden)
        if (von.isSet() && von <= tag && (!bis.isSet() || bis >= tag))
            return true;
    return false;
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
