#pragma once

// The base of the accounting exports: a run (QJ_DTA with its payer lines QJ_DTAY and items
// QJ_DTAX) as an export sees it, the item statement the exports share, and the finance system a
// run was made for. Every export module reads through a read-only transaction of its own; a
// booking step writes in one TSchreibAktion. Main thread only.

#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QList>
#include <QString>

// The run as an export sees it.
struct TFinanzLaufRecord {
    QString Verzeichnis;     // FINANZLAUF_DIR, default the export folder of the system
    TDateTime ErstelltAm;
    int ErstelltVon = 0;     // the user's address id
    TDateTime Von, Bis;
    TDateTime Datum;         // run date
    QString Bez;             // run name
    int LaufartID = 0;       // QJ_DTA.LAUFART_ID; facilities join it through QJ_KITA.MICOSLAUF
    int NurFuerKita = 0;     // 0: every facility
    QString LaufartKitas;    // "(1,3)": the facilities of the run kind; empty for none
    int DtaID = 0;
};

// The facility variables (QJ_KITA_V.ART_ID) the exports read.
namespace FinanzKitaVar {
inline constexpr int CXOrdner = 12001;
inline constexpr int CXFirmennummer = 12002;
inline constexpr int CXBelegnummer = 12003;
inline constexpr int CXKontonummer = 12004;
inline constexpr int CXKostenstelle = 12005;
inline constexpr int CXKostentraeger = 12006;
inline constexpr int DiamantKita = 15140;
inline constexpr int DiamantKitaGegenbuchung = 15141;
// Infoma: general-ledger account, cost centre and cost object for the four groups fees,
// catering, other costs and additional care: the group's number 1..4 is added.
inline constexpr int InfomaSachkonto = 15200;
inline constexpr int InfomaKostenstelle = 15210;
inline constexpr int InfomaKostentraeger = 15220;
}  // namespace FinanzKitaVar

class TdmFinanzLauf {
public:
    TdmFinanzLauf();
    virtual ~TdmFinanzLauf();
    TdmFinanzLauf(const TdmFinanzLauf &) = delete;
    TdmFinanzLauf &operator=(const TdmFinanzLauf &) = delete;

    // The export of run DtaID; here nothing (false).
    virtual bool Export(int DtaID, bool ZeigeErgebnis);
    // The target system's name, the name of its default folder; here empty.
    virtual QString GetSystemName() const;

    // The data folder + GetSystemName() + "/".
    void GetExportOrdner(QString &Ordner) const;
    // Fills Lauf from run DtaID; the folder is the global parameter FINANZLAUF_DIR, which is
    // created with GetExportOrdner's folder when missing. False (Lauf empty) when there is no
    // such run.
    bool LoadLauf(int DtaID, TFinanzLaufRecord &Lauf);
    // The item statement of the exports that work per item: every QJ_DTAX row of the run with
    // BETRAG <> 0, with the payer's KURZ, BVAKTENZ and ZAHLART, the run's EINREICHER_ID, DATUM
    // as FINANZLAUF_DATUM and BIS, the child's KURZ as KIND_KURZ and BVAKTENZ as KIND_BVAKTENZ,
    // the debit list's KITA_ID and the facility's cost centre of the item's kind as KITA_PK;
    // ordered by payer BVAKTENZ, POSART, payer KURZ, child KURZ, item BEZ. One parameter, :DTA_ID.
    void GetBuchungenSQL(const TFinanzLaufRecord &Lauf, QString &SQL) const;

protected:
    FbTransaction tr;   // read-only
    FbQuery qu;         // single statements and lookups
    FbQuery dt;         // the item statement of the export
    FbQuery dt_DTA;     // the run record
    FbQuery dt_BeiLis;  // debit lists where an export needs them
};

// The ZBVFIBU value a run was made for, stored with the run by the step that created it.
void LaufFinanzwesenSetzen(FbQuery &Query, int DtaID, const QString &ZbvFibu);
// The finance-system code (TdmFast::FinanzwesenCode) a run prints with: the one stored with the
// run, or, for a run made before runs kept theirs, the one configured now. 0 for a run that does
// not exist.
int LaufFinanzwesen(FbQuery &Query, int DtaID);

// A stored run as the run print form offers it.
struct TGespeicherterLauf {
    int ID = 0;
    TDateTime Datum;
    QString Bez;
    int Finanzwesen = 0;  // LaufFinanzwesen
};
// Every stored run, the newest first, read in a read-only transaction of its own.
QList<TGespeicherterLauf> GespeicherteLaeufe();
