#pragma once

// The Agenda export (accessor dmAgendaLauf(), finance system "Agenda"): for a stored run one
// semicolon-separated booking line per booked item of the kinds contributions, meals and drinks
// money, listed on the page of the run print. The lines are built for the print; no file is
// written. Reads only, on a read-only transaction of its own. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

class ReportWriter;

// The run and the facility values (QJ_KITA_V) of its facility.
struct TAgendaRecord {
    QString Verzeichnis;   // the folder part of value 15001; read, not used further
    int RunID = 0;
    int Kita = 0;          // the run's facility: EINREICHER_KITA, else EINREICHER_ID
    TDateTime Bis;
    TDateTime Datum;
    int GegenkontoVG = 0;  // 15002: counter account of meals and drinks money
    int GegenkontoB = 0;   // 15003: counter account of contributions
    int Kost1 = 6000;      // 15004, 6000 when 0
    int Kost2 = 6000;      // 15005, 6000 when 0
};

// One booked item as the booking line reads it.
struct TAgendaPosten {
    QString Posart;
    TDateTime Datum;   // the item's date
    QString Bez;       // the item text
    Currency Betrag;
    QString Konto;     // the payer's personal account
};

// The head line: the eight column names, each followed by ";".
QString AgendaKopfzeile();
// The booking line of one item: eight values separated by ";", each in double quotes.
QString AgendaBuchungszeile(const TAgendaRecord &Rec, const TAgendaPosten &Posten);

// The items of run :DTA_ID that Posten reads.
extern const QString AgendaPostenSql;

class TdmAgendaLauf {
public:
    TdmAgendaLauf();
    ~TdmAgendaLauf();
    TdmAgendaLauf(const TdmAgendaLauf &) = delete;
    TdmAgendaLauf &operator=(const TdmAgendaLauf &) = delete;

    // The run and its facility's values; false (Rec untouched) for a run that does not exist.
    bool RecordLesen(int DtaID, TAgendaRecord &Rec);
    // The run's items of the kinds "B", "V" and "G" with an amount, by kind, payer and text.
    QList<TAgendaPosten> Posten(int DtaID);
    // The print for the run print form: the title bar, the heading and one row per booking line
    // (amount, counter account, date, account, text, voucher); true when a line was printed.
    bool Print(int DtaID, ReportWriter &Report);

private:
    FbTransaction tr;  // read-only
    FbQuery qu;
    FbQuery dt;
};

// The module, created on first use.
TdmAgendaLauf &dmAgendaLauf();
// Frees the module; the next dmAgendaLauf() creates it anew.
void FreeDmAgendaLauf();
