#pragma once

// The status-type dialog "Anwesenheitsstatus": one QJ_KALSTA row, read through the calling
// view's transaction and saved on "Speichern" as an action of its own. A code or description
// that another type of the same kind has already (ignoring case) is refused; both are compared
// as bound parameters.

#include "AnwesenheitDienst.h"
#include "dFormF2.h"

class FbTransaction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class TvzkColorButton;
class TvzkKeyComboBox;

class Tam_PlanerStatusEingabe : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_PlanerStatusEingabe(QWidget *parent = nullptr);

    QLineEdit *ed_Status;
    QComboBox *cb_Art;
    QLineEdit *ed_Kurz;
    TvzkColorButton *bb_Farbe;
    QCheckBox *cx_Auswerten;
    QCheckBox *cx_Aktiv;
    TvzkKeyComboBox *cb_EGPreis;

    // Edits type StatusId; true when closed with "Speichern".
    bool Bearbeiten(FbTransaction &Transaction, int StatusId, const QString &Art, int PreisArt);
    // A new type of kind Art; its id, or 0 when cancelled.
    int Anlegen(FbTransaction &Transaction, int PreisArt, const QString &Art);
    // The checks of "Speichern" (message and focus on failure).
    bool Pruefen();
    // Saves the dialog's values as one action (a new type gets its id); the type's id.
    int Speichern();

protected:
    bool CloseQuery() override;

private:
    // The price pick list of PreisArt, and the stored price Gespeichert when it is not among
    // them; enabled only when meal money comes from the attendance of kind Art.
    void FuellePreise(int PreisArt, const QString &Art, int Gespeichert);
    FbTransaction *FTr = nullptr;
    AnwesenheitDienst::TStatusTyp FTyp;  // as read
};

Tam_PlanerStatusEingabe &am_PlanerStatusEingabe();
