#pragma once

#include "JqnFrame.h"
#include "dFormFIBMT.h"

class QCheckBox;
class QFrame;
class TAdressRahmen;
class TvzkDBKeyComboBox;
class TvzkKeyComboBox;
class FbRowBuffer;

// The user's own settings on the tab "Bearbeiter" of the user dialog: active, the carrier
// restriction (kept as extra value 61 of the user), and the facility and role, which the
// dialog shows but does not change.
class Tfr_BearbeiterEigenschaften_2018 : public TjqnFrame {
    Q_OBJECT

public:
    Tfr_BearbeiterEigenschaften_2018(QWidget *Page, FbRowBuffer &DataSet);

    QFrame *pa_03, *pa_04;
    QCheckBox *cb_MITAKTIV;
    TvzkKeyComboBox *cb_Traeger;  // not bound: extra value 61
    TvzkDBKeyComboBox *cb_Kita;
    TvzkDBKeyComboBox *cb_ROLLE_ID;
};

// The user dialog ("Bearbeiter"): the address property frame with a first tab for the user's
// settings. A new user or a copy is stored only by "Speichern", so "Abbruch" leaves no row
// behind. Each page scrolls inside its tab when a larger font makes it need more
// room than the dialog has.
class Tam_BearbeiterEingabe_2018 : public Td_FormFIBMT {
    Q_OBJECT

public:
    explicit Tam_BearbeiterEingabe_2018(QWidget *parent = nullptr);
    ~Tam_BearbeiterEingabe_2018() override;

    QFrame *pa_Adr;
    TAdressRahmen *Adresse;  // the address folder's property frame
    Tfr_BearbeiterEigenschaften_2018 *Bearbeiter;

    // The new user's id, 0 when cancelled.
    int Neu();
    // The copy's id, 0 when cancelled.
    int Kopie(int BearbeiterId);
    // True when saved.
    bool Bearbeiten(int BearbeiterId, const QString &Kurz);

    bool Pruefen() override;
    // The user's row and groups (inserted for a new user or a copy) and the carrier
    // restriction, in the save's action.
    void Speichern(TSchreibAktion &Aktion) override;
    // Reloads the settings cache, so that the pick lists show the saved user.
    void DoAfterSave() override;
    void CancelData() override;

protected:
    // With the larger font the dialog grows to its content as far as the screen allows.
    void JqnFormAfterCreate() override;

private:
    // The carrier restriction of the row the frame shows; the first page.
    void Zeigen();
};

Tam_BearbeiterEingabe_2018 &am_BearbeiterEingabe_2018();
