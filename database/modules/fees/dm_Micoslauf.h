#pragma once

// The MICOS export (accessor dmMicoslauf()): books the open debit items of the facilities of
// one run kind into a run and writes the run as the fixed-length file "BV2MICOS.TXT" (a header
// record, then per payer line an address record when the payer's address is new or changed
// since the last transfer, and a booking record), with a "# " protocol file. The run is one
// write action: the booking, the address marks and the file stand or fall together, and the
// file is moved into place only after the commit. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

class ReportWriter;

// The parameters of one run.
struct TMicosRecord {
    TDateTime ErstelltAm;
    int ErstelltVon = 0;
    int LaufartID = 0;    // facilities with QJ_KITA.MICOSLAUF equal to it take part
    TDateTime Datum;      // run date
    int Firma = 0;
    int Abstimmkr = 0;
    int Gegenkonto = 0;
    QString Steuerkey;
    int Belegnum = 0;     // the caller raises MICOSBELEGNUMMER and passes the new value
    TDateTime Belegdat;
    QString Textkey;
    QString Bez;
    TDateTime Bis;        // items dated up to and including this day
    bool MitBarzahler = false;      // payment kind "B"
    bool MitUeberweiser = false;    // "E"
    bool MitLastschrift = false;    // "L"
    int FuerKunde = 0;    // MICOS_FUERKUNDE: 0 bank code and account, 1 IBAN and BIC
};

// The run's values the records carry, as QJ_DTA keeps them.
struct TMicosKopf {
    QString Firma, Abstimmkr, Gegenkonto, Steuerkey, Textkey, Belegnum, Bez;
    TDateTime Datum, Belegdat;
    int FuerKunde = 0;
};

// A payer's address (QJ_ADR) as the records read it.
struct TMicosAdresse {
    QString Kurz, Nam, Vor, Str, Plz, Ort, Tel1, Fax, Zahlart, Blz, Konto, Bic, Iban, BvAktenz;
};

// One payer line of a run (QJ_DTAY) with its cost centre's short code.
struct TMicosZeile {
    Currency Betrag;
    QString Kostenstelle;
    QString VZweck2;
};

// The record rules. A violation raises the internal error of module "dm_MicosLauf".
namespace MicosSatz {
// The value's digits left-padded with "0" to N; more than N digits fail with "Fehler bei
// Personenkonto <Personenkonto>\r<Bezeichnung> <digits>". OderLeer: no digit gives N blanks.
QString Ziffern(const QString &Wert, int N, const QString &Bezeichnung, const QString &Personenkonto,
                bool OderLeer = false);
// "Nam, Vor" (only Nam when Vor is blank); Kurz when Nam is blank.
QString Name(const TMicosAdresse &Adresse);
// 44 characters: "00000000" and Bez + " " + the run date, left-aligned in 36.
QString Kopf(const TMicosKopf &Kopf);
// 307 characters, or 334 with IBAN and BIC for FuerKunde 1.
QString Adresse(const TMicosKopf &Kopf, const TMicosAdresse &Adresse);
// 184 characters, or 240 when the payer line has a second purpose line.
QString Buchung(const TMicosKopf &Kopf, const TMicosAdresse &Adresse, const TMicosZeile &Zeile);
// "L;", "E;", "B;" for the kinds chosen, in this order.
QString Zahlarten(const TMicosRecord &Rec);
}  // namespace MicosSatz

class TdmMicoslauf {
public:
    TdmMicoslauf();
    ~TdmMicoslauf();
    TdmMicoslauf(const TdmMicoslauf &) = delete;
    TdmMicoslauf &operator=(const TdmMicoslauf &) = delete;

    // The file a run writes into Ordner.
    static QString Dateiname(const QString &Ordner);

    // The global parameter MICOSBELEGNUMMER, 1 when missing.
    int GetBelegnummer();
    // The whole run: checks, booking, the file (not for a test run), the protocol appended to
    // Protokolldatei. True when a run was kept, or a test run went through; DtaID is the run
    // kept, else -1. A file of an earlier run still lying in Ordner refuses the run (it is not
    // overwritten; an empty file under its name is none, and is named); a run that finds nothing
    // to book keeps nothing and returns false.
    // Cancel and every failure roll the whole run back.
    bool Run(const QString &Ordner, const QString &Protokolldatei, Currency &Summe, bool Testlauf, bool MitKontrollen,
             int &DtaID, const TMicosRecord &Rec);
    // The same run inside the caller's running transaction, which it neither commits nor ends
    // (a nested TSchreibAktion): what the run alone would roll back is undone, a kept run stays
    // for the caller's commit.
    bool Run(FbTransaction &Transaktion, const QString &Ordner, const QString &Protokolldatei, Currency &Summe,
             bool Testlauf, bool MitKontrollen, int &DtaID, const TMicosRecord &Rec);
    // Writes the file of the stored run DtaID into Ordner and marks the payers whose address
    // record it carries as transferred, as one action. False, with an error box, for a run
    // that does not exist or is empty, or when the file of an earlier run still waits there.
    // Under the claim of the runs, as a run (refused while one is on at another workstation):
    // the file a run or file step left under its temporary name when it ended between its steps
    // is moved into place first, and then waits, when the run or step committed (else it is
    // removed). MitFortschritt: the progress display is shown.
    bool WriteMicosDatei(int DtaID, const QString &Ordner, bool MitFortschritt);
    // The run print entry: the run's head and its payer lines. False for a run that does not
    // exist.
    bool Print(int DtaID, ReportWriter &Report);

private:
    // The run in the caller's transaction Laufend, or in an action of its own without one.
    bool Ausfuehren(FbTransaction *Laufend, const QString &Ordner, const QString &Protokolldatei, Currency &Summe,
                    bool Testlauf, bool MitKontrollen, int &DtaID, const TMicosRecord &Rec);

    FbTransaction tr;  // read-only
    FbQuery qu;
};

// The payer lines of run :ID with their addresses, in line order, as the file carries them.
extern const QString MicosZeilenSql;

TdmMicoslauf &dmMicoslauf();
void FreeDmMicoslauf();
