#pragma once

// The SEPA payment run (accessor dmSEPALauf()): checks the bank data of everyone involved,
// books the open items of a period into a new run, records the mandates used (QJ_DTAIBAN) and
// writes the run as a SEPA file: direct debits (pain.008) or refunds by credit transfer
// (pain.001). The whole run is one transaction: a dry run, a run with nothing to book and a
// failing run leave nothing behind, and the file appears under its name only once the run is
// committed. Main thread only.

#include "Currency.h"
#include "TDateTime.h"
#include "Zahlungslauf.h"
#include "jqn_SEPA.h"

#include <QString>

class FbTransaction;
class TSchreibAktion;

// The run's parameters and results; the position-kind switches are those of the run model.
struct TSEPARecord : TPosartSchalter {
    QString Verzeichnis;      // folder of the SEPA files
    TDateTime Datum;          // run date of the protocol and the receipt texts
    TDateTime FaelligAm;      // requested collection or execution date, after the working date;
                              // the run sets it to the banking day the file asks for
    quint8 SeqTp = 0;         // 0 from the mandate history, 1 always first, 2 always follow-up debit
    bool OhneBIC = false;     // German IBANs without BIC
    int EinreicherID = 0;     // address of the submitter
    QString Bez;              // run name
    QString Bez2;             // set by the run: captions of the kinds taken
    int NurFuerKita = 0;      // 0: every facility
    int ZahlerID = 0;         // 0: every payer
    bool Testlauf = true;     // dry run: everything is done and rolled back, no file
    bool Lastschrift = true;  // direct debits, or refunds
    TDateTime Von, Bis;       // period of the items
    QString VZweck1, VZweck2; // purpose masks
    int FuerKunde = 0;        // 0 mandate per payer, 1 mandate per child
    QString VZweckMaske;      // set by the run: both masks joined by a blank
    int Kassenlauf = 0;       // only payers whose KASSENLAUF equals it are booked
    TLaufProtokoll *Protokoll = nullptr;  // where the protocol goes (and is shown); none: no protocol
    int DtaID = 0;            // set by the run: the run kept, 0 when none
    Currency Summe;           // set by the run: the total booked
    QString PosMaske, Zeitraum;  // working values
    int Fehler = 0;           // errors logged
    bool OhneZahlerMeldung = false;  // no error when the period has no direct-debit payer
    QString Dateiname;        // set by the run: the file written (its own name when its name
                              // was taken, said in the protocol), empty when none
};

class TdmSEPALauf {
public:
    TdmSEPALauf() = default;
    TdmSEPALauf(const TdmSEPALauf &) = delete;
    TdmSEPALauf &operator=(const TdmSEPALauf &) = delete;

    // The whole run. True when it ran through without errors, also for a dry run and a run
    // that found nothing to do; false when a check failed (nothing was started) or the file
    // failed its validation (everything rolled back). Refused with an Exception while another
    // workstation runs a payment run. A database or file error rolls everything back and is
    // passed on. The protocol is shown through TdmOT::ZeigeListe when Rec.Protokoll is set.
    bool Lauf(TSEPARecord &Rec);
    // The same run inside the caller's running transaction, which it neither commits nor ends
    // (a nested TSchreibAktion): what the run alone would roll back is undone, a kept run stays
    // for the caller's commit and its file is in place on return.
    bool Lauf(TSEPARecord &Rec, FbTransaction &Transaktion);

    // The file name of a run: Verzeichnis + "SEPA_" + "L_" or "U_" + (facility + "_") +
    // "yyyy_mm" of Bis + "_" + the run name made safe + "_" + run id + ".xml". Raises an
    // Exception when the result would not lie in Verzeichnis.
    static QString Dateiname(const TSEPARecord &Rec);

private:
    // The run in Aktion, which it ends.
    bool Ausfuehren(TSEPARecord &Rec, TSchreibAktion &Aktion);

    TjqnSEPA sepa;
};

// The run's payments (:DTA_ID) with their mandates: per payer line in line order (FuerKunde 0),
// or per payer and child (FuerKunde 1).
QString SEPALaufZahlungenSql(int FuerKunde);
// The earliest run that used a mandate (:IBAN, :REFERENZ in upper case, :DATUM); NULL for none.
extern const QString SEPALaufMandatSql;

// The module, created on first use.
TdmSEPALauf &dmSEPALauf();
// Frees the module; the next dmSEPALauf() creates it anew.
void FreeDmSEPALauf();
