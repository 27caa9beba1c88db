#pragma once

// The AllForOne export (accessor dmAllForOneLauf(), finance system "A4O"): a booking run that
// books the open debit items of one facility up to a month's end into a new run through
// QJ_DTAX_A4O, and the print of a stored run, one AllForOne booking record (the attributes of
// an element BOOKING) per item. The records are built for the print; no file is written. The
// run is one TSchreibAktion: a cancelled or failing run leaves nothing behind. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class ReportWriter;

// The run's parameters and results, and the settings of the booking records.
struct TAllForOneRecord {
    QString Verzeichnis;       // A4O_DIR; read, not used further
    TDateTime ErstelltAm;
    int ErstelltVon = 0;
    TDateTime Bis;             // debits dated up to it are taken
    TDateTime Datum;           // run date; a run needs one
    bool Testlauf = false;     // dry run: booked and rolled back
    QString Bez;               // run name
    int NurFuerKita = 0;       // the facility, also the submitter
    QString CID, Area, AccMode;  // A4O_CID, A4O_AREA, A4O_ACCMODE; read, not used in the records
    QString OrgUnitID;         // A4O_ORGUNITID
    QString ClientKind;        // A4O_CLIENTKIND
    QString PayCondID;         // A4O_PAYCONDID
    QString Acc2Eltern;        // A4O_ACC2_ELTERN
    QString Acc2Kommune;       // A4O_ACC2_KOMMUNE
    QString Acc2VPauschale;    // A4O_ACC2_VPAUSCHALE
    QString Acc2Mittagessen;   // A4O_ACC2_MITTAGESSEN
    Currency Summe;            // set by the run: the total booked
    int DtaID = 0;             // set by the run: the run kept, 0 when none
    int Anzahl = 0;            // set by the run: the items booked
    bool Still = false;        // no information box about the result and no print after the run
};

// One booked item as the booking record reads it.
struct TAllForOnePosten {
    QString Posart;
    TDateTime Datum;             // the item's date
    QString Bez;                 // the item text: the voucher number of the child's contract
    Currency Betrag;
    QString ZahlerBVAktenz;      // the payer's personal account
    QString KindKurz;
    QString KindBVAktenz;        // the child's personal account
    QString Kostenstelle;        // short name of the facility's cost centre
    QString PosartBez;           // caption of the position kind
    QStringList VPauschalePreise;  // kind "H": the short names of the child's meal flat-rate prices
};

// The attributes of one BOOKING element, in the order they are set.
using TAllForOneBooking = QList<std::pair<QString, QString>>;
TAllForOneBooking AllForOneBooking(const TAllForOneRecord &Rec, const TAllForOnePosten &Posten);
// The value of the attribute Name; empty when it is not set.
QString AllForOneWert(const TAllForOneBooking &Booking, const QString &Name);
// The counter account of a position kind: "H" the meal flat rate, "1" lunch, "K", "I", "J",
// "Q", "P" the municipality, every other kind the parents.
QString AllForOneAcc2(const TAllForOneRecord &Rec, const QString &Posart);

class TdmAllForOneLauf {
public:
    TdmAllForOneLauf();
    ~TdmAllForOneLauf();
    TdmAllForOneLauf(const TdmAllForOneLauf &) = delete;
    TdmAllForOneLauf &operator=(const TdmAllForOneLauf &) = delete;

    // The booking run. Without a facility: the internal error, nothing is booked. Without a run
    // date: false. A run that books no item reports "AllForOne Es gab nichts zu tun." (a facility
    // without open debits only unless Still) and leaves no run. Otherwise the run is kept (a dry
    // run rolled back), and unless Still the run print form opens for it; true. Cancelled by
    // the user: everything rolled back, false. Refused with an Exception while another
    // workstation runs a payment run; a database error rolls everything back and is passed on.
    bool Lauf(TAllForOneRecord &Rec);
    // The sample data's run of facility KitaID for the month of Datum (quiet, not a dry run).
    bool LaufFuerMonat(int KitaID, TDateTime Datum);
    // The print for the run print form: the title bar and one row per booked item; true when
    // at least one item was printed.
    bool Drucken(int DtaID, ReportWriter &Report);

    // The organisation unit the sample data store as A4O_ORGUNITID.
    static QString StandardOrgUnit();
    // The data folder + "AllForOne" + "/".
    static QString StandardVerzeichnis();

    // The settings of the booking records: the global parameters A4O_... with their defaults.
    void EinstellungenLesen(TAllForOneRecord &Rec);
    // The booked items of run DtaID as the print takes them.
    QList<TAllForOnePosten> Posten(int DtaID);

private:
    FbTransaction tr;  // read-only
    FbQuery qu;
    FbQuery dt;
};

// The run's statements: the facility's (:KITA_ID) debits up to :BIS with an open item, the
// count of run :ID's items, and run :DTA_ID's items with an amount as the print takes them.
extern const QString A4oBelegeSql;
extern const QString A4oAnzahlSql;
extern const QString A4oPostenSql;

// The module, created on first use.
TdmAllForOneLauf &dmAllForOneLauf();
// Frees the module; the next dmAllForOneLauf() creates it anew.
void FreeDmAllForOneLauf();
