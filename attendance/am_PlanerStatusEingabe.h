#pragma once

// The status-type dialog "Anwesenheitsstatus": edits one QJ_KALSTA row in the calling view's
// transaction. A code or description that another type of the same kind has already (ignoring
// case) is refused; both are compared as bound parameters.

#include "dFormF2.h"

class FbTransaction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class TvzkColorButton;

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
    QComboBox *cb_EGPreis;

    // Edits type StatusId; true when closed with "Speichern".
    bool Bearbeiten(FbTransaction &Transaction, int StatusId, const QString &Art, int PreisArt);
    // A new type of kind Art; its id, or 0 when cancelled.
    int Anlegen(FbTransaction &Transaction, int PreisArt, const QString &Art);
    // The checks of "Speichern" (message and focus on failure).
    bool Pruefen();
    // Writes the dialog's values into the row (a new id when Id is 0); the row's id.
    int Speichern();

protected:
    bool CloseQuery() override;

private:
    void FuellePreise(int PreisArt);
    FbTransaction *FTr = nullptr;
    int FId = 0;
};

Tam_PlanerStatusEingabe &am_PlanerStatusEingabe();
