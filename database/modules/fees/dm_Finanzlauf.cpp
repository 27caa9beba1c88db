/*
 * Loads a stored run for the accounting exports and supplies the item statement and the
 * finance-system code that goes with a run. LoadLauf fills the record, while GetBuchungenSQL only
 * hands out text, so its caller binds :DTA_ID and executes it. The queries of the class share one
 * read-only transaction, which is why the single write in LoadLauf goes through a write action of
 * its own. The functions that store and read back a run's finance system work on the caller's
 * query and therefore in the caller's transaction.
 */
#include "dm_Finanzlauf.h"

#include "OrdnerParameter.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"

TdmFinanzLauf::TdmFinanzLauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt(tr), dt_DTA(tr), dt_BeiLis(tr)
{
}

TdmFinanzLauf::~TdmFinanzLauf() = default;

bool TdmFinanzLauf::Export(int, bool)
{
    return false;
}

QString TdmFinanzLauf::GetSystemName() const
{
    return QString();
}

void TdmFinanzLauf::GetExportOrdner(QString &Ordner) const
{
    Ordner = Datenbank().DatenPfad() + GetSystemName() + u'/';
}

// The folder is settled before the run is looked up, so FINANZLAUF_DIR is created even when DtaID
// does not exist.
bool TdmFinanzLauf::LoadLauf(int DtaID, TFinanzLaufRecord &Lauf)
{
    Lauf = TFinanzLaufRecord();
    QString ordner;
    GetExportOrdner(ordner);
    QString wert;
    dmOT().GetPar(qu, QStringLiteral("FINANZLAUF_DIR"), wert, QString());
    qu.close();
    if (wert.trimmed().isEmpty()) {
        TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &Transaktion) {
            FbQuery schreiben(Transaktion);
            dmOT().SetParOrdner(schreiben, QStringLiteral("FINANZLAUF_DIR"), ordner);
        });
    }
    // wert still holds the blank value read before the write, so the default has to be passed
    // along with it.
    Lauf.Verzeichnis = OrdnerParameter::Gelesen(wert, ordner);

    dt_DTA.setSql(QStringLiteral("SELECT * FROM QJ_DTA WHERE ID=:ID"));
    dt_DTA.param(QStringLiteral("ID")).setInt(DtaID);
    dt_DTA.execute();
    const bool gefunden = !dt_DTA.eof();
    if (gefunden) {
        Lauf.ErstelltAm = dt_DTA.field(QStringLiteral("ERSTELLTAM")).asDateTime();
        Lauf.ErstelltVon = dt_DTA.field(QStringLiteral("ERSTELLTVON")).asInt();
        Lauf.Von = dt_DTA.field(QStringLiteral("VON")).asDateTime();
        Lauf.Bis = dt_DTA.field(QStringLiteral("BIS")).asDateTime();
        Lauf.Datum = dt_DTA.field(QStringLiteral("DATUM")).asDateTime();
        Lauf.Bez = dt_DTA.field(QStringLiteral("BEZ")).asText();
        Lauf.LaufartID = dt_DTA.field(QStringLiteral("LAUFART_ID")).asInt();
        Lauf.NurFuerKita = dt_DTA.field(QStringLiteral("NURFUERKITA")).asInt();
        Lauf.DtaID = DtaID;
    }
    dt_DTA.close();
    if (gefunden)
        dmOT().GetMicosKitaListe(qu, Lauf.LaufartKitas, Lauf.LaufartID);
    CommitIfActive(tr);
    // The folder was filled in before the lookup; without this an unknown run would return a
    // folder in an otherwise empty record.
    if (!gefunden)
        Lauf.Verzeichnis.clear();
    return gefunden;
}

// The LEFT JOINs keep an item whose payer, child or cost centre is missing, with those columns
// null. An item appears once only as long as QJ_KITA_PK has at most one row per facility and
// POSART.
void TdmFinanzLauf::GetBuchungenSQL(const TFinanzLaufRecord &, QString &SQL) const
{
    SQL = QStringLiteral(
        "SELECT X.*, A.KURZ, A.BVAKTENZ, A.ZAHLART, D.EINREICHER_ID, D.DATUM AS FINANZLAUF_DATUM, D.BIS, "
        "K.KURZ AS KIND_KURZ, K.BVAKTENZ AS KIND_BVAKTENZ, L.KITA_ID, P.KOSTENSTELLE AS KITA_PK "
        "FROM QJ_DTAX X "
        "LEFT JOIN QJ_DTA D ON D.ID=X.DTA_ID "
        "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
        "LEFT JOIN QJ_BEILISX BX ON BX.ID=X.BEILISX_ID "
        "LEFT JOIN QJ_KIND K ON K.ID=BX.KIND_ID "
        "LEFT JOIN QJ_BEILIS L ON L.ID=BX.BEILIS_ID "
        "LEFT JOIN QJ_KITA_PK P ON P.KITA_ID=L.KITA_ID AND P.POSART=X.POSART "
        "WHERE X.DTA_ID=:DTA_ID AND X.BETRAG<>0 AND X.BETRAG IS NOT NULL "
        "ORDER BY A.BVAKTENZ, X.POSART, A.KURZ, K.KURZ, X.BEZ");
}

// Runs in the transaction of Query, so the value is kept or rolled back together with the run. An
// unknown id updates no row and raises no error.
void LaufFinanzwesenSetzen(FbQuery &Query, int DtaID, const QString &ZbvFibu)
{
    Query.setSql(QStringLiteral("UPDATE QJ_DTA SET FINANZWESEN=:FIBU WHERE ID=:ID"));
    Query.param(QStringLiteral("FIBU")).setText(ZbvFibu);
    Query.param(QStringLiteral("ID")).setInt(DtaID);
    Query.execute();
}

int LaufFinanzwesen(FbQuery &Query, int DtaID)
{
    Query.setSql(QStringLiteral("SELECT FINANZWESEN FROM QJ_DTA WHERE ID=:ID"));
    Query.param(QStringLiteral("ID")).setInt(DtaID);
    Query.execute();
    const bool gefunden = !Query.eof();
    const QString gespeichert = gefunden ? Query.field(0).asText().trimmed() : QString();
    Query.close();
    if (!gefunden)
        return 0;
    return gespeichert.isEmpty() ? dmFast().Finanzwesen() : TdmFast::FinanzwesenCode(gespeichert);
}

QList<TGespeicherterLauf> GespeicherteLaeufe()
{
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT ID, DATUM, BEZ, FINANZWESEN FROM QJ_DTA ORDER BY DATUM DESC, ID DESC"));
    QList<TGespeicherterLauf> laeufe;
    for (query.execute(); !query.eof(); query.next()) {
        const QString fibu = query.field(3).asText().trimmed();
        // Applies the same fallback as LaufFinanzwesen without a further query per run; the two
        // must stay in step, or the list and the print would disagree about a run.
        laeufe.append({query.field(0).asInt(), query.field(1).asDateTime(), query.field(2).asText(),
                       fibu.isEmpty() ? dmFast().Finanzwesen() : TdmFast::FinanzwesenCode(fibu)});
    }
    query.close();
    CommitIfActive(lesen);
    return laeufe;
}
