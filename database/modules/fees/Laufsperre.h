#pragma once

// The claim that keeps the runs over the debit items apart: the annual debit, the payment and
// booking export runs, and the dunning run. Two runs of one kind would book the same items
// twice; two runs of different kinds would wait for each other's rows and fail half-way. So a
// run claims its kind and then the runs of every kind, each by locking a row of QJ_PAR for the
// whole of its transaction, and a second run at another workstation is refused at once, with
// the name of the run that is on. Main thread only.

#include <QString>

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
