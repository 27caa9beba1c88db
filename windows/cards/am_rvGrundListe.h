#pragma once

#include "am_rvGrundlage.h"

class TvzkParameter;

// The base of the list cards of the start page: its settings (the check boxes that
// descendants tag) are kept in the user's ini file. They are loaded once the card is
// created, and the card is drawn when they are in; they are stored when the card goes.
class Tam_rvGrundListe : public Tam_rvGrundlage {
    Q_OBJECT

public:
    explicit Tam_rvGrundListe(QWidget *Parent);
    // Stores the settings (a failure is only logged), then the base's destruction.
    ~Tam_rvGrundListe() override;

    // No control is handled until descendants set the tag filters; no window position.
    TvzkParameter *PAR;
    // True while the stored settings are being loaded: descendants skip redraws then.
    bool Laedt = false;

protected:
    // The base's step; then the settings are loaded (Laedt meanwhile).
    void jqnFrameAfterCreate() override;
    // Laedt := false, and the card is drawn.
    void PARAfterLaden();
};
