#pragma once

// The export to the municipal cash system MPS through its BTSN interface (accessor
// dmMPS_BTSN()): tests the facilities' set-up and the personal accounts, books the open items
// of a facility into a new run and writes the booked items as a text file of fixed records of
// 1280 characters (Windows-1252, CR LF). The whole run is one transaction: every check that
// can refuse it, the records included, runs before the commit; a dry run, a cancelled or a
// failing run leave nothing behind, and the file appears under its name only once the run is
// committed. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>
#include <QStringList>

#include <functional>

class ReportWriter;

// The run's parameters and results.
struct TMPS_BTSNRecord {
    QString Verzeichnis;   // folder of the file (MPS_BTSN_DIR)
    TDateTime ErstelltAm;
    int ErstelltVon = 0;
    TDateTime Bis;         // contributions dated up to Bis are taken
    TDateTime BisVormonat; // set by the run: the last day of the month before Bis; other kinds up to it
    TDateTime Datum;       // run date
    TDateTime FaelligAm;   // due date
    bool Testlauf = true;  // dry run: booked and rolled back, no file
    QString Bez;           // run name
    int NurFuerKita = 0;   // the facility, also EINREICHER_KITA; 0: every facility
    int PersonenkontoVon = 0;     // 0 the child's personal account, 1 the payer's
    bool MitKindEGAktenz = true;  // meals and drinks money go to the child's EGAKTENZ
    bool MitBeitrag = true;
    bool MitVerpflegung = true;
    bool MitGetraenkegeld = true;
    bool MitVPauschale = true;
    bool MitZusBetr = true;
    bool MitSonstKost = true;
    bool MitWeitereVertraege = true;
    bool MitSchulgeld = true;
    Currency Summe;        // set by the run: the total booked
    int DtaID = 0;         // set by the run: the run kept, 0 when none
    int Anzahl = 0;        // the problems found by the test, then the items booked
};

// "BZSVGMRFWAEUCDNH" without the kinds switched off; contributions take B, F, M, R, D and E
// with them; A always stays.
QString MPS_BTSNPosMaske(const TMPS_BTSNRecord &Rec);

// One booked item as its record shows it.
struct TMPS_BTSNPosten {
    QString Gemeinde;   // facility value 15300
    QString Konto;      // personal account: exactly 10 characters
    QString Abgabeart;  // levy kind of the item's kind (facility values 15301 to 15304)
    TDateTime Datum;    // item date
    Currency Betrag;
    TDateTime FaelligAm;  // the run's due date
    QString Text;       // the item text (QJ_DTAX.BEZ)
    QString Posart;     // caption of the position kind
    QString Kita;       // the facility's name
};

// The record of 1280 characters. A personal account that is not 10 characters long, or a
// record that is not 1280, raises the internal error of module "dm_MPS_BTSN".
QString MPS_BTSNSatz(const TMPS_BTSNPosten &Posten);

class TdmMPS_BTSN {
public:
    TdmMPS_BTSN();
    ~TdmMPS_BTSN();
    TdmMPS_BTSN(const TdmMPS_BTSN &) = delete;
    TdmMPS_BTSN &operator=(const TdmMPS_BTSN &) = delete;

    // The run. False when the set-up test failed (its problems shown as "Kontrolle MPS"),
    // when there was nothing to do ("MPS Es gab nichts zu tun.") or when the user cancelled;
    // nothing is kept then. True for a dry run and for a real run, which is committed with
    // its file in place. A record that breaks its rules or a database or file error rolls
    // everything back and is passed on.
    bool Ausfuehren(TMPS_BTSNRecord &Rec);
    // The same run inside the caller's running transaction, which it neither commits nor ends
    // (a nested TSchreibAktion), its test reading there too: what the run alone would roll
    // back is undone, a kept run stays for the caller's commit.
    bool Ausfuehren(TMPS_BTSNRecord &Rec, FbTransaction &Transaktion);
    // The test of the set-up: facility values and personal accounts. Problems go to
    // sl_Fehler and are counted in Rec.Anzahl; true when there are none.
    bool Pruefen(TMPS_BTSNRecord &Rec);
    // The records of stored run DtaID for the run print form; true when one was printed.
    // False for a run that does not exist or when the folder MPS_BTSN_DIR is missing.
    bool Drucken(int DtaID, ReportWriter &Report);

    // Verzeichnis + "Lumo_BTSN_" + facility (at least four digits) + "_" + run date as
    // "yyyy_mm" + ".txt".
    static QString Dateiname(const TMPS_BTSNRecord &Rec);

    QStringList sl_Fehler;  // the problems of the last test

private:
    bool Pruefen(TMPS_BTSNRecord &Rec, FbTransaction &T);
    bool Laufen(TMPS_BTSNRecord &Rec, FbTransaction *Laufend);
    // The booked items of run DtaID (amount not 0), ordered by personal account, item date,
    // child and kind, handed to Nimm one by one, on Transaktion.
    static void PostenLesen(FbTransaction &Transaktion, int DtaID, const TMPS_BTSNRecord &Rec,
                            const std::function<void(const TMPS_BTSNPosten &)> &Nimm);

    FbTransaction tr;  // read-only
    FbQuery qu;      // single statements and look-ups
    FbQuery dt_DTA;  // the run record of the print
};

// The module, created on first use.
TdmMPS_BTSN &dmMPS_BTSN();
// Frees the module; the next dmMPS_BTSN() creates it anew.
void FreeDmMPS_BTSN();
