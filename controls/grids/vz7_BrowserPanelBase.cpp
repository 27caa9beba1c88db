/*
 * Builds the common shell of the browse panels: a top bar with caption and navigator, a place for
 * the grid, a bottom bar with buttons and a popup menu with the same commands. Button and menu
 * item of a command end in one click method, which runs the form's handler and, except for OK and
 * Cancel, then AfterCommand for refresh and focus. Mode and read-only flag together decide in
 * ApplyModus which commands are offered. State changes of the data source switch OK and Cancel and
 * are passed on to the derived grid panel. A derived class has to call PlaceGrid in its
 * constructor and supply the grid hooks.
 */
#include "vz7_BrowserPanelBase.h"

#include "EventGuard.h"
#include "FbDataSet.h"
#include "FlowLayout.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int BarHeight = 24;

}  // namespace

TvzkCustomBrowserPanel::TvzkCustomBrowserPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Both bars are as high as their contents at the chosen font size, never lower than 24
    // pixels. The navigator keeps itself at the top bar's right edge.
    FTopPanel = new QWidget(this);
    FTopPanel->setMinimumHeight(BarHeight);
    FTopPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *top = new QHBoxLayout(FTopPanel);
    top->setContentsMargins(4, 0, 0, 0);
    FCaption = new QLabel(FTopPanel);
    // A long caption runs under the navigator rather than widening the panel.
    FCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(FCaption);
    FNavigator = new TvzkNavigator(FTopPanel);
    FNavigator->SetEditButtonsVisible(false);
    FNavigator->SetRefreshButtonVisible(true);
    FNavigator->SetButtonAlign(TAlign::alRight);
    // The handler is looked up at each click, so a form may assign OnRefreshClick after
    // construction.
    FNavigator->OnRefreshClick = [this](QObject *Sender) {
        if (OnRefreshClick)
            OnRefreshClick(Sender);
    };
    layout->addWidget(FTopPanel);

    // The buttons that do not fit the bottom bar's width go on to a further row; the right bar
    // keeps to the right edge of its row.
    FBottomPanel = new QWidget(this);
    FBottomPanel->setMinimumHeight(BarHeight);
    FBottomPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    FButtonRows = new TFlowLayout(FBottomPanel);
    FButtonRows->setSpacing(5);
    FNew = AddButton(FButtonRows, QStringLiteral("Neu..."), QStringLiteral("Neuen Eintrag anlegen"));
    FEdit = AddButton(FButtonRows, QStringLiteral("Bearbeiten..."), QStringLiteral("Angezeigten Eintrag bearbeiten"));
    FDelete = AddButton(FButtonRows, QStringLiteral("Löschen"), QStringLiteral("Angezeigten Eintrag löschen"));
    // The stretch takes the free width and so pushes the right bar to the edge.
    FButtonRows->addStretch(1);
    FRightBar = new QWidget(FBottomPanel);
    auto *right = new QHBoxLayout(FRightBar);
    right->setContentsMargins(5, 0, 5, 0);
    right->setSpacing(5);
    FOK = AddButton(right, QStringLiteral("Speichern"), QStringLiteral("Geänderten Eintrag speichern"));
    FCancel = AddButton(right, QStringLiteral("Abbruch"), QStringLiteral("Änderung verwerfen"));
    FButtonRows->addWidget(FRightBar);
    // Needs FNew and FButtonRows, so it cannot run before the buttons are made.
    FitBarsToFont();
    // Nothing is being edited yet; StateChanged enables both once the store enters Edit or Insert.
    FOK->setEnabled(false);
    FCancel->setEnabled(false);
    FBottomPanel->hide();
    connect(FNew, &QToolButton::clicked, this, [this] { NewClick(FNew); });
    connect(FEdit, &QToolButton::clicked, this, [this] { EditClick(FEdit); });
    connect(FDelete, &QToolButton::clicked, this, [this] { DeleteClick(FDelete); });
    connect(FOK, &QToolButton::clicked, this, [this] { OKClick(FOK); });
    connect(FCancel, &QToolButton::clicked, this, [this] { CancelClick(FCancel); });

    FPopup = new QMenu(this);
    // Makes a menu item that runs a click method with the item itself as sender, so a handler can
    // tell menu from button.
    const auto item = [this](const QString &Caption, const QKeySequence &Key, void (TvzkCustomBrowserPanel::*Command)(QObject *)) {
        auto *action = new QAction(Caption, this);
        action->setShortcut(Key);
        // The key works only while the focus is in this panel or its children, so several panels
        // in one window can use Insert, Delete and F2 side by side.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, action, Command] { (this->*Command)(action); });
        FPopup->addAction(action);
        // The panel gets the action as well as the menu, since the shortcut has to work while the
        // menu is closed.
        addAction(action);
        return action;
    };
    FNewItem = item(QStringLiteral("Neuer Eintrag"), QKeySequence(Qt::Key_Insert), &TvzkCustomBrowserPanel::NewClick);
    FDeleteItem = item(QStringLiteral("Eintrag löschen"), QKeySequence(Qt::Key_Delete), &TvzkCustomBrowserPanel::DeleteClick);
    FEditItem = item(QStringLiteral("Eintrag bearbeiten"), QKeySequence(Qt::Key_F2), &TvzkCustomBrowserPanel::EditClick);
    FAnzeigeItem = item(QStringLiteral("Anzeige"), QKeySequence(), &TvzkCustomBrowserPanel::AnzeigeClick);
    FAnzeigeItem->setVisible(false);
    // No handler can be assigned yet, so the three commands start hidden and disabled, which also
    // keeps their shortcuts silent. SetOffered brings them back.
    for (QAction *action : {FNewItem, FDeleteItem, FEditItem}) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    for (QToolButton *button : {FNew, FEdit, FDelete})
        button->hide();
    layout->addWidget(FBottomPanel);
}

TvzkCustomBrowserPanel::~TvzkCustomBrowserPanel() = default;

QToolButton *TvzkCustomBrowserPanel::AddButton(QBoxLayout *Row, const QString &Caption, const QString &Hint)
{
    // Row must already belong to a widget, which becomes the button's parent.
    auto *button = new QToolButton(Row->parentWidget());
    button->setText(Caption);
    button->setToolTip(Hint);
    // 80 x 20 at the standard font; wider and higher where its caption needs it.
    button->setMinimumSize(80, 20);
    Row->addWidget(button);
    return button;
}

void TvzkCustomBrowserPanel::FitBarsToFont()
{
    // A row of buttons lower than the bar sits in its middle.
    const int spare = std::max(BarHeight - FNew->sizeHint().height(), 0);
    // The odd pixel goes below: a button 21 high leaves 3, giving 1 above and 2 below, 24 in all.
    // A button of 24 or more gets no margin and the bar grows with it.
    FButtonRows->setContentsMargins(5, spare / 2, 5, spare - spare / 2);
}

void TvzkCustomBrowserPanel::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // The buttons have taken the new font before the panel hears of it.
    if (event->type() == QEvent::FontChange)
        FitBarsToFont();
}

void TvzkCustomBrowserPanel::PlaceGrid(QWidget *Grid)
{
    // Index 1 lies between the top and bottom bars. ColorGrid and SetColorGrid look for the grid
    // at this index, so call this once per panel and put nothing before the grid.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, Grid, 1);
}

void TvzkCustomBrowserPanel::InsertPopupItem(QAction *Item)
{
    // Items go in before the Anzeige item and keep the order of the calls, while AddPopupAction
    // appends at the end. The menu does not take ownership of the action.
    FPopup->insertAction(FAnzeigeItem, Item);
}

void TvzkCustomBrowserPanel::contextMenuEvent(QContextMenuEvent *event)
{
    FPopup->popup(event->globalPos());
}

void TvzkCustomBrowserPanel::SetOnAnzeigeClick(TNotifyEvent Event)
{
    FOnAnzeigeClick = std::move(Event);
    // Setting the handler through this method updates the item at once; the handlers for new, edit
    // and delete are plain fields and take effect only at the next SetOffered.
    FAnzeigeItem->setVisible(static_cast<bool>(FOnAnzeigeClick));
    FAnzeigeItem->setEnabled(static_cast<bool>(FOnAnzeigeClick));
}

QString TvzkCustomBrowserPanel::Caption() const
{
    return FCaption->text();
}

void TvzkCustomBrowserPanel::SetCaption(const QString &Value)
{
    FCaption->setText(Value);
}

bool TvzkCustomBrowserPanel::PanelTopVisible() const
{
    // isHidden gives the bar's own setting; isVisible would also be false while the surrounding
    // form is not shown.
    return !FTopPanel->isHidden();
}

void TvzkCustomBrowserPanel::SetPanelTopVisible(bool Value)
{
    FTopPanel->setVisible(Value);
}

bool TvzkCustomBrowserPanel::PanelButtonVisible() const
{
    return !FBottomPanel->isHidden();
}

void TvzkCustomBrowserPanel::SetPanelButtonVisible(bool Value)
{
    FBottomPanel->setVisible(Value);
    FNavigator->SetVisibleButtons(NavButton(nbFirst) | NavButton(nbPrior) | NavButton(nbNext) | NavButton(nbLast) |
                                  NavButton(nbRefresh));
}

void TvzkCustomBrowserPanel::SetFlat(bool Value)
{
    FFlat = Value;
    for (QToolButton *button : {FNew, FEdit, FDelete, FOK, FCancel})
        button->setAutoRaise(Value);
    FNavigator->SetFlat(Value);
}

QColor TvzkCustomBrowserPanel::ColorGrid() const
{
    // The layout holds two entries, the bars, until PlaceGrid adds the third. Before that there is
    // no grid and the result is an invalid colour.
    const QWidget *grid = layout()->count() > 2 ? layout()->itemAt(1)->widget() : nullptr;
    return grid ? grid->palette().color(QPalette::Base) : QColor();
}

void TvzkCustomBrowserPanel::SetColorGrid(const QColor &Value)
{
    QWidget *grid = layout()->count() > 2 ? layout()->itemAt(1)->widget() : nullptr;
    if (!grid)
        return;
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, Value);
    grid->setPalette(palette);
}

void TvzkCustomBrowserPanel::SetOffered(QToolButton *Button, QAction *Item, bool &Offered, bool Flag, const TNotifyEvent &Event)
{
    // Without a handler a command stays hidden even with Flag true, so handlers must be assigned
    // before the mode, the read-only flag or the visibility is set.
    Offered = Flag && static_cast<bool>(Event);
    Button->setVisible(Offered);
    Item->setVisible(Offered);
    Item->setEnabled(Offered);
}

void TvzkCustomBrowserPanel::SetNewVisible(bool Flag)
{
    SetOffered(FNew, FNewItem, FNewOffered, Flag, OnNewClick);
}

void TvzkCustomBrowserPanel::SetEditVisible(bool Flag)
{
    SetOffered(FEdit, FEditItem, FEditOffered, Flag, OnEditClick);
}

void TvzkCustomBrowserPanel::SetDeleteVisible(bool Flag)
{
    SetOffered(FDelete, FDeleteItem, FDeleteOffered, Flag, OnDeleteClick);
}

void TvzkCustomBrowserPanel::AddPopupAction(QAction *Action)
{
    FPopup->addAction(Action);
    // Tag 100 marks actions that are shown only while the panel is not read-only; others keep
    // their own visibility. SetvzkReadOnly applies the same rule to the whole menu.
    if (ComponentTag(Action) == 100)
        Action->setVisible(!FReadOnly);
}

void TvzkCustomBrowserPanel::SetBrowserPanelModus(TvzkBrowserPanelModus Value)
{
    FModus = Value;
    ApplyModus();
}

void TvzkCustomBrowserPanel::ApplyModus()
{
    // Row modes offer new, edit and delete; the other modes offer OK and Cancel instead. Every
    // pass sets all of them afresh, so a caller's own SetNewVisible(false) lasts only until the
    // next change of mode or read-only flag.
    if (IsRowMode()) {
        FOK->hide();
        FCancel->hide();
        // The bar is hidden along with its buttons, as its margins would otherwise still take up
        // room in the row.
        FRightBar->hide();
        SetNewVisible(!FReadOnly);
        SetEditVisible(!FReadOnly);
        SetDeleteVisible(!FReadOnly);
    } else {
        SetNewVisible(false);
        SetEditVisible(false);
        SetDeleteVisible(false);
        FOK->setVisible(!FReadOnly);
        FCancel->setVisible(!FReadOnly);
        FRightBar->setVisible(!FReadOnly);
    }
    ApplyGridMode();
}

void TvzkCustomBrowserPanel::SetvzkReadOnly(bool Value)
{
    FReadOnly = Value;
    SetNewVisible(!Value);
    SetEditVisible(!Value);
    SetDeleteVisible(!Value);
    for (QAction *action : FPopup->actions()) {
        if (ComponentTag(action) == 100)
            action->setVisible(!Value);
    }
    // Has the last word over the three calls above: in bp_Editing with Value false they may show
    // the new button, and this hides it again and shows OK and Cancel.
    ApplyModus();
    GridReadOnlyChanged();
}

void TvzkCustomBrowserPanel::SetDataSource(FbDataSource *Value)
{
    // Without this the previous source would go on triggering StateChanged for a panel that no
    // longer shows it.
    if (FDataSource)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = Value;
    GridSetDataSource(Value);
    FNavigator->SetDataSource(Value);
    // Connected last, so state changes during the attachment do not reach StateChanged. The method
    // does not call it either: OK, Cancel and the grid hook wait for the next change of state.
    if (Value)
        connect(Value, &FbDataSource::stateChanged, this, [this] { StateChanged(); });
}

void TvzkCustomBrowserPanel::StateChanged()
{
    const FbDataSetState state = FDataSource ? FDataSource->State() : FbDataSetState::Inactive;
    const bool editing = state == FbDataSetState::Edit || state == FbDataSetState::Insert;
    if (IsTransactionMode()) {
        // In a transaction mode the buttons stay enabled once an edit has begun, because a posted
        // record still awaits the decision on the whole transaction. Going Edit then Browse leaves
        // them on here, but turns them off in the other modes.
        FOK->setEnabled(editing || FOK->isEnabled());
        FCancel->setEnabled(editing || FCancel->isEnabled());
    } else {
        FOK->setEnabled(editing);
        FCancel->setEnabled(editing);
    }
    GridStateChanged(state);
}

bool TvzkCustomBrowserPanel::HasRecords() const
{
    return FDataSource && FDataSource->DataSet() && FDataSource->DataSet()->recordCount() > 0;
}

void TvzkCustomBrowserPanel::AfterCommand(bool Focus)
{
    FbRowBuffer *store = FDataSource ? FDataSource->DataSet() : nullptr;
    if (vzkAutoRefresh && store && store->isOpen()) {
        const bool detail = FDataSource->MasterSource() != nullptr;
        // A panel refreshes only one kind of store: where RefreshesDetail is true only those with
        // a master source, where it is false only those without one.
        if (detail == RefreshesDetail()) {
            // Only an FbDataSet is refreshed; any other row buffer is left as it is.
            if (auto *dataSet = dynamic_cast<FbDataSet *>(store))
                dataSet->refresh();
        }
    }
    if (Focus)
        SetFocus();
}

void TvzkCustomBrowserPanel::NewClick(QObject *Sender)
{
    runGuarded([&] {
        if (OnNewClick)
            OnNewClick(Sender);
        // Reached only when the handler returns normally; an exception leaves the block before the
        // refresh.
        AfterCommand();
    });
}

void TvzkCustomBrowserPanel::EditClick(QObject *Sender)
{
    if (!FDataSource || !FDataSource->DataSet())
        return;
    // With nothing to edit, the command turns into a new entry. NewClick brings its own guard and
    // AfterCommand, hence the return.
    if (!HasRecords()) {
        NewClick(Sender);
        return;
    }
    runGuarded([&] {
        if (OnEditClick)
            OnEditClick(Sender);
        // The flag is read after the handler has run, so the handler can still decide whether the
        // grid takes the focus.
        AfterCommand(vzkOwnerVisible);
    });
}

void TvzkCustomBrowserPanel::DeleteClick(QObject *Sender)
{
    // Covers a missing source or store as well as an empty one. The panel deletes nothing itself;
    // that is up to OnDeleteClick.
    if (!HasRecords())
        return;
    runGuarded([&] {
        if (OnDeleteClick)
            OnDeleteClick(Sender);
        AfterCommand();
    });
}

void TvzkCustomBrowserPanel::AnzeigeClick(QObject *Sender)
{
    runGuarded([&] {
        if (FOnAnzeigeClick)
            FOnAnzeigeClick(Sender);
        AfterCommand();
    });
}

void TvzkCustomBrowserPanel::OKClick(QObject *Sender)
{
    // The panel neither posts nor refreshes here, so the handler has to do the saving.
    runGuarded([&] {
        if (OnOKClick)
            OnOKClick(Sender);
    });
}

void TvzkCustomBrowserPanel::CancelClick(QObject *Sender)
{
    // As with OK, the store is not touched here: undoing the change is up to the handler.
    runGuarded([&] {
        if (OnCancelClick)
            OnCancelClick(Sender);
    });
}
