#pragma once

// The Infoma export (accessor dmInfomaLauf()): the booking step that books the open debit items
// of a period into a run for the municipal accounting system Infoma, and the records a run is
// rendered as: the standard booking record of 149 fields, or, for the finance system
// "INFOMA_9200", the 9200 record set (a head record, then per item a debtor posting 9200-1 and
// its general-ledger counter-posting 9200-2). Every field of a record is followed by "|". The
// records are built for the run print only. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QHash>
#include <QString>
#include <QStringList>

class ReportWriter;
class TSchreibAktion;

// The booking step's statements over facility :KITA_ID (0: all): the payers of the items of the
// kinds in :POSMASKE, and the debits up to :BIS with an open item of those kinds.
QString InfomaZahlerSql(int KitaID);
QString InfomaBelegeSql(int KitaID);

// The parameters of one booking step.
struct TInfomaRecord {
    TDateTime ErstelltAm;
    int ErstelltVon = 0;   // the user's address id
    TDateTime Datum;       // run date
    QString Bez;           // run name
    int BelegNum = 0;      // "Laufende Nummer der Sollstellung"
    TDateTime BelegDat;
    TDateTime Bis;         // items dated up to and including this day are booked
    TDateTime FaelligAm;
    int FuerKunde = 0;     // 0 standard, 1 the 9200 variant with the personal account in field 5
    // The kinds taken: fees (B, F, M, R, E), catering V, additional care (Z, C, D), other costs
    // (S, N), drinks G, further contracts W, school fees U, catering flat rate H.
    bool MitBeitrag = true;
    bool MitVerpflegung = true;
    bool MitZusBetr = true;
    bool MitSonstKost = true;
    bool MitGetraenke = true;
    bool MitWeitereVertraege = true;
    bool MitSchulgeld = true;
    bool MitVPauschale = true;
    // A dry run: everything is booked, built and checked, then rolled back; no item is paid.
    bool Testlauf = true;
    QString PosMaske;      // set by CheckSetup
};

// One row of the print's item statement (GetItemSQL): an item of a run with its run, payer,
// child, debit item and facility.
struct TInfomaPosten {
    TDateTime ErstelltAm, FaelligAm;
    QString BelegNum;
    int FuerKunde = 0;
    QString BVAktenz, Kurz, Zahlart, BLZ, Konto, Kontoinhaber;  // the payer
    QString KindKurz;
    int KindID = 0;
    int BeilisxID = 0, BeilisID = 0;
    int KitaID = 0;
    QString KitaKurz;
    int AbgabeartB = 0, AbgabeartV = 0, AbgabeartS = 0, AbgabeartZ = 0;  // 0: none
    TDateTime Datum;
    QString Posart;
    Currency Betrag;
    QString Bez;
    int DtaxID = 0;
};

// The accounts of an item in the 9200 record set (AssignKonten).
struct TInfomaKonten {
    QString Abgabeart, Buchungstext, Sachkonto, Kostenstelle, Kostentraeger;
};

class TdmInfomaLauf {
public:
    TdmInfomaLauf();
    ~TdmInfomaLauf();
    TdmInfomaLauf(const TdmInfomaLauf &) = delete;
    TdmInfomaLauf &operator=(const TdmInfomaLauf &) = delete;

    // The booking step for facility KitaID (0: every facility), as one action: the checks, the
    // run row, the debit lists dated up to Bis with an open item of the mask, booked through
    // QJ_DTAX_POSMASKE, and every record of the run's kind built before anything is committed.
    // A refused check, a record that breaks its rules, a cancel and a dry run leave nothing
    // behind. True when a run with at least one debit list was booked (for a dry run: would
    // have been); DtaID is the run kept, 0 when none; Summe the total booked. Refused with an
    // Exception while another workstation runs a payment run.
    bool Run(TInfomaRecord &Parameter, int KitaID, Currency &Summe, int &DtaID);
    // The same inside the caller's running transaction, which it neither commits nor ends (a
    // nested TSchreibAktion): what the run alone would roll back is undone, a kept run stays
    // for the caller's commit.
    bool Run(FbTransaction &Transaktion, TInfomaRecord &Parameter, int KitaID, Currency &Summe, int &DtaID);
    // The checks of the set-up of facility KitaID (0: every facility) and of the payers' personal
    // accounts; computes the position mask into Parameter. The messages are shown as the list
    // "Kontrolle INFOMA"; false when there is any.
    bool CheckSetup(int KitaID, TInfomaRecord &Parameter);
    // The run print: the standard records for a run made for "INFOMA", the 9200 set for
    // "INFOMA_9200", nothing (false) for any other kind. True when a row was printed.
    bool Print(int DtaID, ReportWriter &Report, bool MitFeldnummern);
    bool PrintStandard(int DtaID, ReportWriter &Report, bool MitFeldnummern);
    // The 149-field standard booking record of an item; Zaehler is counted up first. Raises
    // EInternalError when the levy type is not found, the cash reference is longer than 27
    // characters or the record does not have 149 fields.
    void BuildBuchungssatz(const TInfomaPosten &Zeile, int &Zaehler, QString &Satz);
    // The print's item statement over the items of the run (parameter :DTA_ID) with a child and
    // an amount, ordered by payer BVAKTENZ, item date and item.
    static void GetItemSQL(int DtaID, QString &SQL);

    // The 9200 record set.
    void BuildKopfsatz(const TInfomaPosten &Zeile, QString &Satz);
    void BuildSatz9200_1(const TInfomaPosten &Zeile, int Nummer, QString &Satz);
    void BuildSatz9200_2(const TInfomaPosten &Zeile, int Nummer, QString &Satz);
    // Levy type, booking text, general-ledger account, cost centre and cost object of an item;
    // raises EInternalError when the levy type or the general-ledger account is not found.
    void AssignKonten(const TInfomaPosten &Zeile, TInfomaKonten &Konten);
    bool Print9200(int DtaID, ReportWriter &Report, bool MitFeldnummern);

    // The booking text of an item: "Beitrag mm/yyyy", "Erstattung Beitrag mm/yyyy" and so on;
    // empty for a kind without one.
    static QString Buchungstext(const QString &Posart, TDateTime Datum, Currency Betrag);
    // The position mask of the kinds switched on; empty when none is.
    static QString PosMaske(const TInfomaRecord &Parameter);
    // The item row of the current row of a query on GetItemSQL.
    static TInfomaPosten Posten(const FbQuery &Query);

private:
    // The booking step in Aktion, which it ends.
    bool Run(TSchreibAktion &Aktion, TInfomaRecord &Parameter, int KitaID, Currency &Summe, int &DtaID);
    // The levy type of an item and the facility whose accounts go with it: the item's own
    // facility, or for a refund the facility the child moved to (QJ_KINDHIS.NACHKITA).
    // MitH9200: the 9200 set's fallback, which takes H from catering too.
    QString Abgabeart(const TInfomaPosten &Zeile, bool MitH9200, int &KitaID);
    QString KitaVar(int KitaID, int ArtID);
    // Builds every record of run DtaID as the print of Code would, raising at the first
    // record that breaks its rules.
    void SaetzePruefen(int DtaID, int Code);

    FbTransaction tr;   // read-only
    FbQuery qu;         // single statements and lookups
    FbQuery dt;         // the item statement
    FbQuery dt_DTA;     // the run record
    FbQuery dt_BeiLis;  // the debit lists of a booking step
    QStringList sl_Fehler;
    QHash<quint64, QString> FKitaVar;  // facility variables read in this print or run
};

// The module, created on first use.
TdmInfomaLauf &dmInfomaLauf();
// Frees the module; the next dmInfomaLauf() creates it anew.
void FreeDmInfomaLauf();
