#pragma once

// The export of a run to the accounting system Diamant (accessor dmDiamantlauf()): a debtor
// file with a line per payer of the run and a booking file with a booking line on the payer's
// personal account and a counter-booking line on the facility's cost centre per item, both
// semicolon-separated in Windows-1252 with CR LF; and the print of the bookings for the run
// print form. Reads only, holding the claim of the runs while it writes the files. Main thread
// only.

#include "Currency.h"
#include "TDateTime.h"
#include "dm_Finanzlauf.h"

#include <QString>
#include <QStringList>

class ReportWriter;

// A line of the Diamant files: fields numbered from 1; setting field n first extends the line
// with empty fields up to n. A value has every ";" replaced by a blank; in numbering mode a
// field receives its own number instead (a numbered template of the fields used).
class TDiamantZeile {
public:
    explicit TDiamantZeile(bool Nummern = false) : FNummern(Nummern) {}
    void Setze(int Nr, const QString &Wert);
    // The value with every apostrophe replaced by a double quote, cut to MaxLaenge and
    // enclosed in apostrophes.
    void SetzeText(int Nr, const QString &Wert, int MaxLaenge);
    // Field Nr as set; empty beyond the line.
    QString Feld(int Nr) const;
    // Every field followed by ";": a line of k fields has k semicolons.
    QString Text() const;

private:
    bool FNummern;
    QStringList slAusgabeZeile;
};

// A payer of the run as its debtor line shows it.
struct TDiamantDebitor {
    QString BVAktenz, Kurz, Zahlart, Vor, Nam, Str, Plz, Ort, BIC, IBAN;
};
// The debtor line (72 fields).
TDiamantZeile DiamantDebitor(const TDiamantDebitor &D, bool Nummern = false);

// An item of the run as its booking and counter-booking lines show it.
struct TDiamantBuchung {
    int Kita = 0;              // facility number on booking lines (kind 15140)
    int KitaGegenbuchung = 0;  // on counter-booking lines (kind 15141)
    TDateTime Datum;           // the run date
    QString BVAktenz;          // the payer's personal account
    QString KitaPK;            // the facility's cost centre
    Currency Betrag;
    QString KindKurz;
};
// The booking line (19 fields) and the counter-booking line (11 fields).
TDiamantZeile DiamantBuchung(const TDiamantBuchung &B, bool Nummern = false);
TDiamantZeile DiamantGegenbuchung(const TDiamantBuchung &B, bool Nummern = false);

// The payers of run :DTA_ID's items with an amount, for the debtor file.
extern const QString DiamantDebitorenSql;

class TdmDiamantlauf : public TdmFinanzLauf {
public:
    // Writes the debtor file and then the booking file of run DtaID, both under temporary
    // names and moved into place once both are complete; with ZeigeErgebnis the booking file
    // is reported ("Die Datei ... wurde mit ... erzeugt."). False for a run that does not
    // exist; a file error is passed on and leaves neither file behind. Under the claim of the
    // runs (refused while one is on at another workstation): the files an export left under
    // their temporary names when it ended between its steps are moved into place first when it
    // ended after its commit, and removed when it ended before.
    bool Export(int DtaID, bool ZeigeErgebnis) override;
    // "Diamant": the default folder is the data folder + "Diamant/".
    QString GetSystemName() const override;
    // The folder + the run date as yyyy_mm_dd + "/" + Basis + ("_" + the facility in the
    // display width of KITAANZEIGEMODUS, for a run of one facility) + "_" + BIS as yyyy_mm +
    // "_" + the run id in four digits + ".csv".
    void GetDateiname(const TFinanzLaufRecord &Lauf, const QString &Basis, QString &Dateiname) const;
    // The bookings of run DtaID for the run print form; true when one was printed.
    bool Print(int DtaID, ReportWriter &Report);
};

// The module, created on first use.
TdmDiamantlauf &dmDiamantlauf();
// Frees the module; the next dmDiamantlauf() creates it anew.
void FreeDmDiamantlauf();
