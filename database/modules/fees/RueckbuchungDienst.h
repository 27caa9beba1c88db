#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QList>
#include <QString>

#include <optional>

class FbTransaction;
class TSchreibAktion;

// A direct debit that came back from the bank: what a payment run booked for one payer is taken
// back, the receipt removed or kept with amount 0, and a handling fee charged. The window
// "Rückbuchung" (Tam_DTARueckbuchung) reads the payer and hands the booking over; the booking is
// one write action, all of it or nothing.
namespace RueckbuchungDienst {

// The payer of a run as the form shows it.
struct TZahler {
    int KindID = 0;  // child and household of the payer's first item
    int EltID = 0;
    Currency Betrag;  // the payer's total in the run (QJ_DTAY.BETRAG)
    QString Bez;      // the two purpose lines, trimmed, joined by " - "
};

// A payer line of a run that can come back: its run, its payer and "<run> - <payer> - <total>".
struct TLastschrift {
    int DtaID = 0;
    int ZahlerID = 0;
    QString Text;
};

// The payer lines of the runs with a total above 0 and no return yet, the newest run first,
// its payers by name.
QList<TLastschrift> OffeneLastschriften(FbTransaction &Lesen);

// The payer ZahlerID of the run DtaID; none when the payer has no items in the run.
std::optional<TZahler> LadeZahler(FbTransaction &Lesen, int DtaID, int ZahlerID);
// Why LadeZahler found nothing: the run does not exist, or it holds no debit of the payer.
QString NichtImLauf(FbTransaction &Lesen, int DtaID, int ZahlerID);

// One returned debit as the user hands it over.
struct TRueckbuchung {
    int DtaID = 0;
    int ZahlerID = 0;
    QString BezBetrag;   // description of the returned amount
    Currency Gebuehr;    // handling fee; 0: none
    QString BezGebuehr;  // text of the fee
    TDateTime Monat;     // a day of the month whose month row takes the fee
    bool Entfernen = true;  // remove the payer from the run instead of marking the return
};

// Why a booking was refused before anything was written.
struct TAblehnung {
    enum TFeld { Monat, Betrag, Beschreibung, Gebuehr };
    TFeld Feld;
    QString Meldung;
};

// Books the return in Aktion: refused (nothing written) when the child has no month row in the
// month, the payer's total is not above 0, the description is empty or the fee is negative.
// Removing takes the receipts of the run with their allocations (the database takes the
// allocated amounts back), the items and the payer line out of the run and the payer's total
// off the run's total; keeping sets the receipts and their allocations
// to 0, takes each item's amount back from its line's IST (an empty IST counts as 0) and marks
// the payer line with the return time. A fee above 0 becomes a position "S" of the month row.
// Finally the month rows of the items still in the run get BEZAHLT = the sum of their lines'
// IST. Raises NichtImLauf's message when the payer has no items in the run (any more).
std::optional<TAblehnung> Buchen(TSchreibAktion &Aktion, const TRueckbuchung &Rueckbuchung);

}  // namespace RueckbuchungDienst
