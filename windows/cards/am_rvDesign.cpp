/*
 * Lets the user choose which modules of a card are visible and in what order. Execute fills the
 * list from the modules handed in and runs the window modally; each row carries a pointer to its
 * module. Checking or moving a row writes Sichtbar or Folge straight into the modules and
 * refreshes the card, so changes show while the window is still open and closing it does not take
 * them back. FFilling tells changes made by the code from clicks by the user.
 */
#include "am_rvDesign.h"

#include "EventGuard.h"
#include "SingleInstances.h"
#include "am_rvVorlage.h"
#include "qj_Tools_Controls.h"

#include <QAction>
#include <QIcon>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

Tam_rvDesign &am_rvDesign()
{
    return SingleInstance<Tam_rvDesign>::get();
}

Tam_rvDesign::Tam_rvDesign()
{
    setObjectName(QStringLiteral("am_rvDesign"));
    setWindowTitle(QStringLiteral("Ansicht anpassen"));
    auto *Client = new QWidget(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    tb = new QToolBar(Client);
    tb->setObjectName(QStringLiteral("tb"));
    ax_Runter = tb->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Runter"));
    ax_Runter->setObjectName(QStringLiteral("ax_Runter"));
    ax_Hoch = tb->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Hoch"));
    ax_Hoch->setObjectName(QStringLiteral("ax_Hoch"));
    lb_Module = new QListWidget(Client);
    lb_Module->setObjectName(QStringLiteral("lb_Module"));
    Layout->addWidget(tb);
    Layout->addWidget(lb_Module, 1);
    InsertClient(Client);
    resize(184, 359 + 30);

    connect(ax_Runter, &QAction::triggered, this, guarded([this](bool) { ax_RunterExecute(); }));
    connect(ax_Hoch, &QAction::triggered, this, guarded([this](bool) { ax_HochExecute(); }));
    connect(lb_Module, &QListWidget::itemChanged, this, guarded([this](QListWidgetItem *Item) {
                // itemChanged also fires when code changes a row, so the flag keeps such changes
                // from being taken for a click.
                if (!FFilling)
                    lb_ModuleClickCheck(Item);
            }));
}

Tam_rvDesign::~Tam_rvDesign() = default;

void Tam_rvDesign::JqnFormCreate()
{
    Td_FormF2::JqnFormCreate();
    SetToolBarStyle(tb);
}

bool Tam_rvDesign::Execute(Tam_rvVorlage *Card, const QList<TvzkrvModulZeile> &Modules, int X, int Y)
{
    Vorlage = Card;
    FTop = Y;
    // Puts the window's right edge at X: with X = 500 and a width of 184 it starts at 316. The
    // position is only noted here and applied when the window is shown.
    FLeft = X - width();
    Card->ax_Design->setVisible(false);
    FModules = Modules;
    {
        const QScopedValueRollback<bool> Filling(FFilling, true);
        lb_Module->clear();
        for (const TvzkrvModulZeile &Zeile : FModules) {
            auto *Item = new QListWidgetItem(Zeile.Modul->Caption, lb_Module);
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            Item->setCheckState(Zeile.Modul->Sichtbar ? Qt::Checked : Qt::Unchecked);
            // The row holds a plain pointer, so FModules keeps the module entries until ShowModal
            // has returned.
            Item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(Zeile.Modul.get())));
        }
    }
    const int Result = ShowModal();
    if (Vorlage)
        Vorlage->ax_Design->setVisible(true);
    Vorlage = nullptr;
    FModules.clear();
    return Result == 1;
}

TvzkrvModul *Tam_rvDesign::ModulOf(const QListWidgetItem *Item) const
{
    return static_cast<TvzkrvModul *>(Item->data(Qt::UserRole).value<void *>());
}

void Tam_rvDesign::lb_ModuleClickCheck(QListWidgetItem *Item)
{
    // A click on the check box makes its entry the selected one.
    lb_Module->setCurrentItem(Item);
    for (QListWidgetItem *Selected : lb_Module->selectedItems())
        if (TvzkrvModul *Modul = ModulOf(Selected))
            Modul->Sichtbar = Selected->checkState() == Qt::Checked;
    if (Vorlage)
        Vorlage->Refresh();
}

void Tam_rvDesign::ax_HochExecute()
{
    Move(-1);
}

void Tam_rvDesign::ax_RunterExecute()
{
    Move(1);
}

void Tam_rvDesign::Move(int Delta)
{
    const int Row = lb_Module->currentRow();
    // A row can be current without being selected; only a selected one is moved.
    if (Row < 0 || !lb_Module->currentItem()->isSelected())
        return;
    const int Target = Row + Delta;
    // The first row cannot go up nor the last one down; there is no wrapping round.
    if (Target < 0 || Target >= lb_Module->count())
        return;
    {
        const QScopedValueRollback<bool> Filling(FFilling, true);
        // takeItem hands the row over without deleting it. The rows behind it move up by one, so
        // Target is right in both directions: row 1 moved down is inserted at 2, behind its former
        // successor.
        QListWidgetItem *Item = lb_Module->takeItem(Row);
        lb_Module->insertItem(Target, Item);
        lb_Module->setCurrentItem(Item);
    }
    // Runs before the refresh, so that the card finds the new order in the modules.
    Renumber();
    if (Vorlage)
        Vorlage->Refresh();
}

void Tam_rvDesign::Renumber()
{
    // Numbers all rows from 0 on, not just the two that changed places, so Folge has neither gaps
    // nor duplicates, whatever it held before.
    for (int i = 0; i < lb_Module->count(); ++i)
        if (TvzkrvModul *Modul = ModulOf(lb_Module->item(i)))
            Modul->Folge = i;
}

void Tam_rvDesign::JqnFormActivate()
{
    // A card near the left edge can give a negative position: X = 100 less a width of 184 is -84,
    // which becomes 0.
    move(qMax(0, FLeft), qMax(0, FTop));
}

void Tam_rvDesign::showEvent(QShowEvent *Event)
{
    Td_FormF2::showEvent(Event);
    JqnFormActivate();
}
