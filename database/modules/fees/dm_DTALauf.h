#pragma once

// The payment run in the DTAUS procedure (accessor dmDTALauf()): the open debit items of a
// period booked into a new run and written as a DTAUS file of direct debits or of refunds by
// credit transfer, with a protocol text file of lines beginning "# ". The run is one write
// action: its bookings and its file appear together or not at all. Main thread only.

#include "Currency.h"
#include "TDateTime.h"
#include "jqn_DTA.h"

#include <QString>
#include <QStringList>

class FbTransaction;
class FbQuery;

// The run's parameters and results, filled by the caller.
struct TDTARecord {
    TDateTime ErstelltAm;
    int ErstelltVon = 0;
    TDateTime Datum;  // run date: DATUM, the file date, the receipt texts
    QString Bez;
    QString Bez2;  // set by the run: the captions of the position kinds taken
    QString Dateiname;  // full path of the DTAUS file; its folder is the run folder
    TDateTime Von, Bis;
    bool Lastschrift = true;  // direct debits, else refunds by credit transfer
    QString Protokolldatei;  // full path of the protocol text file
    Currency Summe;  // set by the run
    bool Testlauf = false;
    bool KontrolleBankverbindungen = false;
    QString AusgabeVon;
    int DtaID = 0;  // set by the run: the run id, 0 when nothing was kept
    QString VZweck1, VZweck2;
    int NurFuerKita = 0;
    quint8 DtaFuer = 0;  // 0..3, see QJ_DTA.DTAFUER
    int EinreicherID = 0;
    bool MitBeitrag = true;
    bool MitVerpflegung = true;
    bool MitGetraenkegeld = true;
    bool MitZusBetr = true;
    bool MitSonstKost = true;
    bool MitWeitereVertraege = true;
    bool MitSchulgeld = true;
};

class TdmDTALauf {
public:
    TdmDTALauf() = default;
    TdmDTALauf(const TdmDTALauf &) = delete;
    TdmDTALauf &operator=(const TdmDTALauf &) = delete;

    // The whole run. True when it ran through (also a dry run or a run with nothing due);
    // false when its head refused it (bank data, the run folder, another workstation's run of
    // the same kind). A dry run books and rolls back and writes no DTAUS file. The protocol is
    // shown when the run was a dry run or failed. Errors are passed on after the rollback.
    bool Lauf(TDTARecord &Rec);
    // The same run inside the caller's running transaction, which it neither commits nor ends
    // (a nested TSchreibAktion): what the run alone would roll back is undone, a kept run stays
    // for the caller's commit.
    bool Lauf(TDTARecord &Rec, FbTransaction &Transaktion);

    // The DTA column of the position mask: the full mask without the kinds whose switch is off.
    static QString PosMaske(const TDTARecord &Rec);
    // The DTAUS file the run writes: Dateiname, for DtaFuer 2 with "_" + NurFuerKita before
    // the extension. Raises EFileError when the name leads outside its folder.
    static QString DateinameFuer(const TDTARecord &Rec);
    // The name a payer is written with: account holder, else short name, else for a first or
    // second guardian "surname, first name", else the id.
    static QString ZahlerName(const QString &Kontoinhaber, const QString &Kurz, const QString &Art,
                              const QString &Nam, const QString &Vor, int Id);

private:
    // The run in the caller's transaction Laufend, or in an action of its own without one.
    bool Ausfuehren(TDTARecord &Rec, FbTransaction *Laufend);

    TjqnDTA dta;
};

// The module, created on first use.
TdmDTALauf &dmDTALauf();
// Frees the module; the next dmDTALauf() creates it anew.
void FreeDmDTALauf();
