#pragma once

// The claim that keeps the runs over the debit items apart: the annual debit, the payment and
// booking export runs, and the dunning run. Two runs of one kind would book the same items
// twice; two runs of different kinds would wait for each other's rows and fail half-way. So a
// run claims its kind and then the runs of every kind, each by locking a row of QJ_PAR for the
// whole of its transaction, and a second run at another workstation is refused at once, with
// the name of the run that is on. Main thread only.

#include <QString>

#include "TDateTime.h"

class FbConnection;
class FbTransaction;

enum class TLaufArt { Jahressoll, Zahlungslauf, Mahnlauf };

// "Die Jahressollstellung läuft gerade an einem anderen Arbeitsplatz." and the like.
QString LaufLaeuftMeldung(TLaufArt Art);
// The message of a payment run that is on.
QString LaufBelegtMeldung();

// Claims the runs for the caller's transaction until it ends, for a run of kind Art. The
// transaction must not wait for locks (FbLockWait::NoWait). Empty when claimed, else
// LaufLaeuftMeldung of the run that holds the claim at another workstation; database errors
// pass on.
QString LaufAbgelehnt(FbTransaction &Transaktion, TLaufArt Art);
// The same, raising Exception with that message when refused.
void LaufBeanspruchen(FbTransaction &Transaktion, TLaufArt Art = TLaufArt::Zahlungslauf);

// The global parameter in which an annual debit that has begun and not ended (cancelled, failed,
// or the program ended on the way) leaves the date it ran to; empty once a run has ended.
QString JahressollOffenParameter();
// "Die letzte Jahressollstellung bis <Bis> wurde nicht beendet."
QString JahressollNichtBeendet(TDateTime Bis);

// A payment run before it books: when the last annual debit did not end, the fees it has not
// set yet are missing from the run. Zeile is then the protocol line that says so (else empty);
// a real run (not Testlauf) asks whether to book all the same, with No preselected, so that an
// unattended run does not book. Buchen is false when it is not to book. Bis is the date the
// unfinished annual debit ran to, as the question named it.
struct TJahressollOffen {
    TDateTime Bis;
    QString Zeile;
    bool Buchen = true;
};
// Asked before the run claims the runs, reading in a short transaction of its own: while the
// question stands, the run holds no claim and no write, and other workstations' runs go on.
// While the annual debit is on at another workstation nothing is asked (Bis not set): the
// claim then refuses the run, naming the annual debit.
TJahressollOffen LaufJahressollFragen(FbConnection &Connection, bool Testlauf);
// After the claim, in the run's transaction: the mark is read again. Ended meanwhile, nothing
// is missing (Zeile empty); still the one asked about, the answer stands; else (it appeared or
// moved after the question) a real run does not book, as it cannot ask while it holds the
// claim, and Zeile names the mark now standing.
void LaufJahressollNachpruefen(FbTransaction &Transaktion, bool Testlauf, TJahressollOffen &Antwort);
// The three steps of a run that books, one after the other: the question, the claim of a
// payment run (raising Exception when refused) and the second reading.
TJahressollOffen LaufBuchendBeanspruchen(FbTransaction &Transaktion, bool Testlauf);
