#pragma once

#include "TDateTime.h"
#include "dFormSL.h"

class FbTransaction;

// The protocol window of the dunning runs ("Mahnlaufprotokoll"), and the demonstration
// sequence of four runs that the sample data use.
class Tam_MahnlaufProtokoll : public Td_FormSL {
    Q_OBJECT

public:
    explicit Tam_MahnlaufProtokoll(QWidget *parent = nullptr);

    // The protocol of this session's dunning runs, shown without blocking; with none run yet
    // one line saying so instead of an empty window.
    void Zeigen();

    // Only while sample data are enabled: the window as a running protocol ("Demo-Mahnlauf in
    // drei Schritten"), the default settings with Modus, then one run for each date in turn
    // (all facilities and payers, due up to one month before the date, unallocated receipts
    // not ignored), each protocol followed by a line of 80 "=". A failing run ends the sequence
    // with its protocol shown and the failure raised. The runs book inside Laufend when given.
    void DemoMahnlauf(int Modus, bool MitMahnstop, TDateTime Datum1, TDateTime Datum2, TDateTime Datum3,
                      TDateTime Datum4, bool MahngebuehrenMahnen, FbTransaction *Laufend = nullptr);
};

// The window, created on first use.
Tam_MahnlaufProtokoll &am_MahnlaufProtokoll();
// Frees the window; the next am_MahnlaufProtokoll() creates it anew.
void FreeAm_MahnlaufProtokoll();
