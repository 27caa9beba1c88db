#pragma once

#include "am_rvGrundlage.h"
#include "dFormF2.h"

#include <QPointer>

class QAction;
class QListWidget;
class QListWidgetItem;
class QToolBar;
class Tam_rvVorlage;

// "Ansicht anpassen": the modules of a card in a check list. Checking shows or hides the
// selected modules, the two tool buttons move the selected module down or up; the card shows
// each change at once. The dialog opens to the left of the card, top edges level. One dialog
// for the program (am_rvDesign), made on first use.
class Tam_rvDesign : public Td_FormF2 {
    Q_OBJECT

public:
    Tam_rvDesign();
    ~Tam_rvDesign() override;

    QToolBar *tb;
    QAction *ax_Runter;
    QAction *ax_Hoch;
    QListWidget *lb_Module;

    // Lists Modules (in their order, checked when visible) for the card Vorlage and shows the
    // dialog modally with its right edge at X and its top at Y. True after "Speichern".
    // Vorlage's ax_Design is hidden while the dialog is open.
    bool Execute(Tam_rvVorlage *Vorlage, const QList<TvzkrvModulZeile> &Modules, int X, int Y);

    // The check state of an entry goes to every selected module; the card is refreshed.
    void lb_ModuleClickCheck(QListWidgetItem *Item);
    // Move the selected entry one up / down (nothing at the ends or without a selection);
    // every module's position becomes its entry's index and the card is refreshed.
    void ax_HochExecute();
    void ax_RunterExecute();

protected:
    void JqnFormCreate() override;
    // Places the dialog at the wanted position, no coordinate below 0.
    void JqnFormActivate();
    void showEvent(QShowEvent *Event) override;

private:
    void Move(int Delta);
    void Renumber();
    TvzkrvModul *ModulOf(const QListWidgetItem *Item) const;

    QPointer<Tam_rvVorlage> Vorlage;
    QList<TvzkrvModulZeile> FModules;  // the listed modules, in list order
    int FTop = 0;
    int FLeft = 0;
    bool FFilling = false;
};

// The one layout dialog, made on first use.
Tam_rvDesign &am_rvDesign();
