#pragma once

// The CX-FiBu export of a run (accessor dmCXFiBuLauf()): for every payer line, or in the child
// variant every item, a head record of type 10 (the debtor posting) and a part record of type
// 11 (the revenue counter-posting with cost accounting), each 368 characters. The records are
// built for the run print only; no file is written. Reads only, on a read-only transaction of
// its own. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

class ReportWriter;

// The run and its CX-FiBu settings (the facility variables of the submitting facility).
struct TCXFiBuRecord {
    QString Ordner;          // facility variable 12001 with a trailing "/"; read, never written to
    TDateTime Bis;           // the month the run hands over
    TDateTime Datum;         // run date, the document date
    int EinreicherID = 0;    // the run's facility: EINREICHER_KITA, else EINREICHER_ID
    int Variante = 0;        // QJ_DTA.CXFIBU_FUERKUNDE: 0 the payer's account, 1 the child's
    int Firmennummer = 0;    // 12002
    QString Belegnummer;     // 12003
    int Kontonummer = 0;     // 12004, also the cost type
    int Kostenstelle = 0;    // 12005
    QString Kostentraeger;   // 12006
    int DtaID = 0;
};

// One row of the export: a payer line (variant 0) or an item (variant 1).
struct TCXFiBuZeile {
    QString BVAktenz;        // the debtor's personal account: the child's in variant 1, else the payer's
    Currency Betrag;
    QString VZweck1;         // variant 0: the payer line's purpose, the booking text
    QString Posart;          // variant 1: the item's position kind ...
    TDateTime Datum;         // ... and month, the booking text
};

class TdmCXFiBuLauf {
public:
    TdmCXFiBuLauf();
    ~TdmCXFiBuLauf();
    TdmCXFiBuLauf(const TdmCXFiBuLauf &) = delete;
    TdmCXFiBuLauf &operator=(const TdmCXFiBuLauf &) = delete;

    // Reads the six facility variables of Rec.EinreicherID into Rec.
    void LoadKitaWerte(TCXFiBuRecord &Rec);
    // The rows of the run's variant, one parameter :DTA_ID. Variant 1: every item with an amount
    // other than 0, by the child's personal account, month, position kind and id; otherwise
    // every payer line by the payer's personal account and id.
    void GetRowSQL(const TCXFiBuRecord &Rec, QString &SQL) const;
    // The head record (type 10) and the part record (type 11) of a row, 368 characters each.
    // A value that breaks its field's rule raises the internal error of "dm_CXFiBu" with the
    // field's message (a text is checked after its umlauts are expanded); a personal account
    // that is no integer raises the conversion error.
    void BuildKopfsatz(const TCXFiBuZeile &Zeile, const TCXFiBuRecord &Rec, QString &Satz) const;
    void BuildTeilsatz(const TCXFiBuZeile &Zeile, const TCXFiBuRecord &Rec, QString &Satz) const;
    // Prints the run: the title bar and the settings of the first row's records, then a row per
    // record pair (debtor number, amount, booking text). False, printing nothing, for a run that
    // does not exist or has no rows; both records of a row are built before the row is printed.
    bool Print(int DtaID, ReportWriter &Report);

private:
    // The booking text of the row: in variant 1 the position-kind caption, two blanks and the
    // month as mm/yyyy; otherwise the purpose.
    QString Buchungstext(const TCXFiBuZeile &Zeile, const TCXFiBuRecord &Rec) const;

    FbTransaction tr;  // read-only
    FbQuery qu;        // the run, facility variables and rows
};

// The module, created on first use.
TdmCXFiBuLauf &dmCXFiBuLauf();
// Frees the module; the next dmCXFiBuLauf() creates it anew.
void FreeDmCXFiBuLauf();
