#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TFibComponents.h"
#include "am_rvGrundlage.h"

class QAction;

// A record card divided into modules (sections) that the user can hide and reorder with
// "Ansicht anpassen". Each module has a row in QJ_RVMODULE per card (QUELLE) and per role
// (ROLLE_ID; NULL for users without a role) holding its visibility (SICHTBAR "J"/"N") and
// position (FOLGE).
//
// A card's InitKarte calls this one first and then registers its modules with AddModul; the
// card is then initialised, so that later refreshes only render. A user's layout is the row
// of the user's role, else the row without a role; a layout saved by a user without a role
// changes only the rows without a role.
class Tam_rvVorlage : public Tam_rvGrundlage {
    Q_OBJECT

public:
    // The card on Parent; its queries work in trans on the program's connection.
    explicit Tam_rvVorlage(QWidget *Parent);
    ~Tam_rvVorlage() override;

    QAction *ax_Design;        // "Ansicht anpassen"
    QAction *Ansichtanpassen1;  // its popup entry
    TFibComponents Components;
    FbTransaction trans;  // the card's reading, read-only ("tr" is taken by QObject::tr)
    FbDataSet dt;
    FbQuery qu;

    // The base's set-up; frees the modules, hides ax_Design and marks the card initialised.
    void InitKarte() override;
    // Registers a module: its stored position and visibility for the user's role; without a
    // row of the role, the row without a role gives them (else the next position and
    // Sichtbar), and a row of the role is inserted in a write action of its own. Shows
    // ax_Design.
    TvzkrvModul *AddModul(int ModulId, const QString &Caption, std::function<void()> OnRender, bool Sichtbar,
                          int Quelle);
    // Link clicks: e-mail for kind 14, otherwise the navigation request to the main window.
    void DoJump(int JumpNo) override;
    // Runs the layout dialog for this card: "Speichern" stores the layout, "Abbruch" reads it
    // back from the database.
    void ax_DesignExecute();

    // The layout of every module written into the rows of the user's role (the rows without a
    // role for a user without one), committed.
    void ModuleSpeichern();
    // Position and visibility of every module read back from its stored row (a module whose
    // row is missing keeps its values).
    void ModuleNeuLesen();

private:
    // The stored layout of a module for Role (the row of the role, else the row without a
    // role); false when there is none. OwnRow tells whether it was the role's own row.
    bool LeseModul(int ModulId, int Quelle, int Role, int &Folge, bool &Sichtbar, bool &OwnRow);
    // " AND ROLLE_ID=<Role>", or " AND ROLLE_ID IS NULL" for no role.
    static QString RollenBedingung(int Role);
};
