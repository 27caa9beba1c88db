#pragma once

// The fee administration's runs over the debit lists (accessor dmBeitrag()): the annual debit
// of every child with progress, cancel and an error list, the annual debit of one child, the
// recomputation of the stored fee of every contract, and the fee table of a facility at a date.
// Every child of the run is one write action (TSchreibAktion) committed at the child's end, so
// a failing child leaves nothing behind and the children before it stay. Main thread only.

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "dm_Fast_Objekte.h"

#include <QStringList>

class TdmBeitrag {
public:
    TdmBeitrag();
    ~TdmBeitrag();
    TdmBeitrag(const TdmBeitrag &) = delete;
    TdmBeitrag &operator=(const TdmBeitrag &) = delete;

    // The annual debit of every child (of the current facility when one is set) from the first
    // fee date BV_BEGINNTAM to Bis, one commit per child. Refused while households are locked
    // ("Es sind n Elternhäuser durch andere Bearbeiter gesperrt.") or while another
    // workstation runs it or another run over the debit items (Laufsperre.h). A child that
    // fails is rolled back whole and listed ("Fehler bei der Jahressollstellung"); a database
    // error in a child also shows the error and cancels the run. BV_JAHRESSOLL_<year of Bis> is
    // written when the run was not cancelled. A run that did not end (cancelled, failed, or the
    // program ended on the way) is told at the next run, which runs to that run's Bis at least.
    // True when it ran to its end; with ShowFinish the closing message tells how long it took.
    bool ErstelleJahressoll(bool ShowFinish, TDateTime Bis);
    // The annual debit of one child from the first fee date to Bis as one write action; with
    // Meldung an error is shown instead of raised. Flag is handed on as Sperren.
    bool JahressollKind(int KindID, bool Meldung, TDateTime Bis, bool Flag);
    // The same inside the caller's running transaction, which it neither commits nor ends.
    bool JahressollKind(FbTransaction &Transaktion, int KindID, bool Meldung, TDateTime Bis, bool Flag);
    // QJ_KINDHIS.BEITRAG of every contract from the fee tables at the contract's start (not
    // before the first fee date), as one write action. A contract of a table without fees
    // (OHNEBEITRAG) keeps the fee typed into it. A contract whose income-dependent fee table
    // finds no household income history keeps its fee and is listed ("Fehler bei der
    // Beitragsberechnung").
    void BeitraegeNeuBerechnen();
    // The fee table of the facility at Datum (TdmFast::LeseBeiTabOrt).
    void GetBeiTabOrt(int KitaID, TBeiTabOrtRecord &Rec, TDateTime Datum);
    // The household history entry valid at Datum (QJ_GET_ELTHIS_ID); 0 when none.
    int GetEltHisID(int EltID, TDateTime Datum);

    // The failures of the last run or recomputation, as shown.
    QStringList sl_Fehler;

private:
    // Reads, read-only: the child list, the contracts, the look-ups.
    FbTransaction trans;
    FbQuery qu;
    FbDataSet dt_KindJahressoll;
    FbDataSet dt_KindHis;
};

// The module, created on first use.
TdmBeitrag &dmBeitrag();
// Frees the module; the next dmBeitrag() creates it anew.
void FreeDmBeitrag();
