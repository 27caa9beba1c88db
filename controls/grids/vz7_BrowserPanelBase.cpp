#include "vz7_BrowserPanelBase.h"

#include "EventGuard.h"
#include "FbDataSet.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int BarHeight = 24;

}  // namespace

TvzkCustomBrowserPanel::TvzkCustomBrowserPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FTopPanel = new QWidget(this);
    FTopPanel->setFixedHeight(BarHeight);
    FCaption = new QLabel(FTopPanel);
    FCaption->move(4, 4);
    FNavigator = new TvzkNavigator(FTopPanel);
    FNavigator->SetEditButtonsVisible(false);
    FNavigator->SetRefreshButtonVisible(true);
    FNavigator->SetButtonAlign(TAlign::alRight);
    FNavigator->OnRefreshClick = [this](QObject *Sender) {
        if (OnRefreshClick)
            OnRefreshClick(Sender);
    };
    layout->addWidget(FTopPanel);

    FBottomPanel = new QWidget(this);
    FBottomPanel->setFixedHeight(BarHeight);
    FNew = AddButton(FBottomPanel, 5, QStringLiteral("Neu..."), QStringLiteral("Neuen Eintrag anlegen"));
    FEdit = AddButton(FBottomPanel, 90, QStringLiteral("Bearbeiten..."), QStringLiteral("Angezeigten Eintrag bearbeiten"));
    FDelete = AddButton(FBottomPanel, 175, QStringLiteral("Löschen"), QStringLiteral("Angezeigten Eintrag löschen"));
    FRightBar = new QWidget(FBottomPanel);
    FRightBar->setFixedSize(175, BarHeight);
    FOK = AddButton(FRightBar, 5, QStringLiteral("Speichern"), QStringLiteral("Geänderten Eintrag speichern"));
    FCancel = AddButton(FRightBar, 90, QStringLiteral("Abbruch"), QStringLiteral("Änderung verwerfen"));
    FOK->setEnabled(false);
    FCancel->setEnabled(false);
    FBottomPanel->installEventFilter(this);
    FBottomPanel->hide();
    connect(FNew, &QToolButton::clicked, this, [this] { NewClick(FNew); });
    connect(FEdit, &QToolButton::clicked, this, [this] { EditClick(FEdit); });
    connect(FDelete, &QToolButton::clicked, this, [this] { DeleteClick(FDelete); });
    connect(FOK, &QToolButton::clicked, this, [this] { OKClick(FOK); });
    connect(FCancel, &QToolButton::clicked, this, [this] { CancelClick(FCancel); });

    FPopup = new QMenu(this);
    const auto item = [this](const QString &Caption, const QKeySequence &Key, void (TvzkCustomBrowserPanel::*Command)(QObject *)) {
        auto *action = new QAction(Caption, this);
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, action, Command] { (this->*Command)(action); });
        FPopup->addAction(action);
        addAction(action);
        return action;
    };
    FNewItem = item(QStringLiteral("Neuer Eintrag"), QKeySequence(Qt::Key_Insert), &TvzkCustomBrowserPanel::NewClick);
    FDeleteItem = item(QStringLiteral("Eintrag löschen"), QKeySequence(Qt::Key_Delete), &TvzkCustomBrowserPanel::DeleteClick);
    FEditItem = item(QStringLiteral("Eintrag bearbeiten"), QKeySequence(Qt::Key_F2), &TvzkCustomBrowserPanel::EditClick);
    FAnzeigeItem = item(QStringLiteral("Anzeige"), QKeySequence(), &TvzkCustomBrowserPanel::AnzeigeClick);
    FAnzeigeItem->setVisible(false);
    for (QAction *action : {FNewItem, FDeleteItem, FEditItem}) {
        action->setVisible(false);
        action->setEnabled(false);
    }
    for (QToolButton *button : {FNew, FEdit, FDelete})
        button->hide();
    layout->addWidget(FBottomPanel);
}

TvzkCustomBrowserPanel::~TvzkCustomBrowserPanel() = default;

QToolButton *TvzkCustomBrowserPanel::AddButton(QWidget *Bar, int Left, const QString &Caption, const QString &Hint)
{
    auto *button = new QToolButton(Bar);
    button->setText(Caption);
    button->setToolTip(Hint);
    button->setGeometry(Left, 2, 80, 20);
    return button;
}

void TvzkCustomBrowserPanel::PlaceGrid(QWidget *Grid)
{
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, Grid, 1);
}

void TvzkCustomBrowserPanel::InsertPopupItem(QAction *Item)
{
    FPopup->insertAction(FAnzeigeItem, Item);
}

void TvzkCustomBrowserPanel::contextMenuEvent(QContextMenuEvent *event)
{
    FPopup->popup(event->globalPos());
}

bool TvzkCustomBrowserPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The right bar keeps to the bottom bar's right edge.
    if (watched == FBottomPanel && event->type() == QEvent::Resize)
        FRightBar->move(FBottomPanel->width() - FRightBar->width(), 0);
    return QFrame::eventFilter(watched, event);
}

void TvzkCustomBrowserPanel::SetOnAnzeigeClick(TNotifyEvent Event)
{
    FOnAnzeigeClick = std::move(Event);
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
    FCaption->adjustSize();
}

bool TvzkCustomBrowserPanel::PanelTopVisible() const
{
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
    FRightBar->move(FBottomPanel->width() - FRightBar->width(), 0);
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
    if (IsRowMode()) {
        FOK->hide();
        FCancel->hide();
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
    ApplyModus();
    GridReadOnlyChanged();
}

void TvzkCustomBrowserPanel::SetDataSource(FbDataSource *Value)
{
    if (FDataSource)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = Value;
    GridSetDataSource(Value);
    FNavigator->SetDataSource(Value);
    if (Value)
        connect(Value, &FbDataSource::stateChanged, this, [this] { StateChanged(); });
}

void TvzkCustomBrowserPanel::StateChanged()
{
    const FbDataSetState state = FDataSource ? FDataSource->State() : FbDataSetState::Inactive;
    const bool editing = state == FbDataSetState::Edit || state == FbDataSetState::Insert;
    if (IsTransactionMode()) {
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
        if (detail == RefreshesDetail()) {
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
        AfterCommand();
    });
}

void TvzkCustomBrowserPanel::EditClick(QObject *Sender)
{
    if (!FDataSource || !FDataSource->DataSet())
        return;
    if (!HasRecords()) {
        NewClick(Sender);
        return;
    }
    runGuarded([&] {
        if (OnEditClick)
            OnEditClick(Sender);
        AfterCommand(vzkOwnerVisible);
    });
}

void TvzkCustomBrowserPanel::DeleteClick(QObject *Sender)
{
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
    runGuarded([&] {
        if (OnOKClick)
            OnOKClick(Sender);
    });
}

void TvzkCustomBrowserPanel::CancelClick(QObject *Sender)
{
    runGuarded([&] {
        if (OnCancelClick)
            OnCancelClick(Sender);
    });
}
