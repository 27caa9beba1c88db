/*
 * Builds a bar of small buttons that sizes itself, clings to one edge of its parent and drives a
 * data source's store. LayoutButtons derives the needed size from the buttons not hidden, and
 * Position applies it at the edge, again after resizes and parent changes. A click runs through a
 * virtual method that fires the assigned event; the data-bound class then moves the store for the
 * four move buttons. Signals from the source lead back to UpdateButtons, which works out the
 * enabled states afresh.
 */
#include "vz7_Navigator.h"

#include "EventGuard.h"
#include "FbDataSource.h"

#include <QEvent>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int ButtonSize = 24;

// An unknown name yields SP_CustomBase, which AddButton reads as no icon.
QStyle::StandardPixmap Glyph(const QString &Name)
{
    static const QHash<QString, QStyle::StandardPixmap> glyphs{
        {QStringLiteral("VZK_FIRST"), QStyle::SP_MediaSkipBackward},
        {QStringLiteral("VZK_PRIOR"), QStyle::SP_MediaSeekBackward},
        {QStringLiteral("VZK_NEXT"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("VZK_LAST"), QStyle::SP_MediaSkipForward},
        {QStringLiteral("VZK_INSERT"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("VZK_DELETE"), QStyle::SP_TrashIcon},
        {QStringLiteral("VZK_EDIT"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("VZK_POST"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("VZK_CANCEL"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("VZK_REFRESH"), QStyle::SP_BrowserReload},
    };
    return glyphs.value(Name, QStyle::SP_CustomBase);
}

// nbRefresh belongs to neither set, so it is switched on its own. The bits are 0 to 3 here (0x00F)
// and 4 to 8 in EditButtons (0x1F0).
constexpr TvzkButtonSet MoveButtons = NavButton(nbFirst) | NavButton(nbPrior) | NavButton(nbNext) | NavButton(nbLast);
constexpr TvzkButtonSet EditButtons =
    NavButton(nbInsert) | NavButton(nbDelete) | NavButton(nbEdit) | NavButton(nbPost) | NavButton(nbCancel);

}  // namespace

// --- TvzkNavigatorPanel ---------------------------------------------------------------------

TvzkNavigatorPanel::TvzkNavigatorPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The event override can't run while the base constructor sets the parent, so the first
    // parent's filter is installed here.
    if (parent) {
        FWatchedParent = parent;
        parent->installEventFilter(this);
    }
}

void TvzkNavigatorPanel::SetFlat(bool Value)
{
    FFlat = Value;
    for (QToolButton *button : std::as_const(FButtons))
        button->setAutoRaise(Value);
}

void TvzkNavigatorPanel::SetButtonEnabled(bool Value)
{
    if (FButtonEnabled == Value)
        return;
    FButtonEnabled = Value;
    for (QToolButton *button : std::as_const(FButtons))
        button->setEnabled(Value);
}

void TvzkNavigatorPanel::SetButtonAlign(TAlign Value)
{
    if (FButtonAlign == Value)
        return;
    FButtonAlign = Value;
    Position();
}

void TvzkNavigatorPanel::SetEinzeilig(bool Value)
{
    FEinzeilig = Value;
    LayoutButtons();
}

QToolButton *TvzkNavigatorPanel::AddButton(const QString &Hint, const QString &GlyphName, int Group, std::function<void()> Click)
{
    auto *button = new QToolButton(this);
    button->setToolTip(Hint);
    const QStyle::StandardPixmap glyph = Glyph(GlyphName);
    if (glyph != QStyle::SP_CustomBase)
        button->setIcon(style()->standardIcon(glyph));
    button->setAutoRaise(FFlat);
    button->setFixedSize(ButtonSize, ButtonSize);
    // LayoutButtons reads this back; only the value 2 sends a button to the second row.
    button->setProperty("group", Group);
    connect(button, &QToolButton::clicked, this, [Click = std::move(Click)] { guarded(Click)(); });
    FButtons.append(button);
    return button;
}

// Keeps one running x per row. With the ten navigator buttons shown in two rows, each group has
// five, so x1 and x2 both end at 120 and the panel needs 120 × 48; in one row it needs 240 × 24.
void TvzkNavigatorPanel::LayoutButtons()
{
    if (FButtons.isEmpty())
        return;
    int x1 = 0;
    int x2 = 0;
    for (QToolButton *button : std::as_const(FButtons)) {
        // isHidden tells an explicit hide; isVisible would be false for every button while the
        // panel itself isn't on screen, and the needed width would come out as 0.
        if (button->isHidden())
            continue;
        if (FEinzeilig || button->property("group").toInt() != 2) {
            button->move(x1, 0);
            x1 += button->width();
        } else {
            button->move(x2, ButtonSize);
            x2 += button->width();
        }
    }
    const int width = qMax(x1, x2);
    const int height = x2 > 0 ? 2 * ButtonSize : ButtonSize;
    FNeededWidth = width;
    FNeededHeight = height;
    // A layout that keeps the size doesn't move the panel. With no button shown the width is 0 and
    // Position leaves the geometry alone.
    if (size() != QSize(width, height))
        Position();
}

// Computes one coordinate from the edge and keeps the other: in a parent 300 wide, a panel needing
// 120 at alRight goes to left 180 and keeps its top. Without a parent both stay.
void TvzkNavigatorPanel::Position()
{
    if (FNeededWidth == 0 || FPositioning)
        return;
    // setGeometry can deliver a resize event at once, and resizeEvent calls Position again; the
    // flag ends that recursion.
    FPositioning = true;
    QWidget *host = parentWidget();
    int left = x();
    int top = y();
    if (host) {
        switch (FButtonAlign) {
        case TAlign::alTop:
            top = 0;
            break;
        case TAlign::alBottom:
            top = host->height() - FNeededHeight;
            break;
        case TAlign::alLeft:
            left = 0;
            break;
        case TAlign::alRight:
            left = host->width() - FNeededWidth;
            break;
        }
    }
    setGeometry(left, top, FNeededWidth, FNeededHeight);
    FPositioning = false;
}

bool TvzkNavigatorPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The parent already has its new size when this event arrives, so Position measures the new
    // edge.
    if (watched == FWatchedParent && event->type() == QEvent::Resize)
        Position();
    return QFrame::eventFilter(watched, event);
}

void TvzkNavigatorPanel::resizeEvent(QResizeEvent *event)
{
    // A size given from outside is replaced by the needed one here.
    QFrame::resizeEvent(event);
    Position();
}

bool TvzkNavigatorPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // The filter has to leave the old parent, or that one would go on sending its events here.
        // FWatchedParent is null by itself if the parent was destroyed.
        if (FWatchedParent)
            FWatchedParent->removeEventFilter(this);
        FWatchedParent = parentWidget();
        if (FWatchedParent)
            FWatchedParent->installEventFilter(this);
        Position();
    }
    return QFrame::event(event);
}

// --- TvzkNavigatorX -------------------------------------------------------------------------

TvzkNavigatorX::TvzkNavigatorX(QWidget *parent) : TvzkNavigatorPanel(parent)
{
    // The order of these calls is the order in the row, so refresh comes last. The lambdas call
    // the virtual methods at click time, so overrides in derived classes are reached.
    FBtn[nbFirst] = AddButton(QStringLiteral("Zum ersten Eintrag"), QStringLiteral("VZK_FIRST"), 1, [this] { FirstClick(FBtn[nbFirst]); });
    FBtn[nbPrior] = AddButton(QStringLiteral("Einen Eintrag zurück"), QStringLiteral("VZK_PRIOR"), 1, [this] { PriorClick(FBtn[nbPrior]); });
    FBtn[nbNext] = AddButton(QStringLiteral("Einen Eintrag vor"), QStringLiteral("VZK_NEXT"), 1, [this] { NextClick(FBtn[nbNext]); });
    FBtn[nbLast] = AddButton(QStringLiteral("Zum letzten Eintrag"), QStringLiteral("VZK_LAST"), 1, [this] { LastClick(FBtn[nbLast]); });
    FBtn[nbInsert] = AddButton(QStringLiteral("Neuen Eintrag anlegen"), QStringLiteral("VZK_INSERT"), 2, [this] { NewClick(FBtn[nbInsert]); });
    FBtn[nbDelete] = AddButton(QStringLiteral("Angezeigten Eintrag löschen"), QStringLiteral("VZK_DELETE"), 2, [this] { DeleteClick(FBtn[nbDelete]); });
    FBtn[nbEdit] = AddButton(QStringLiteral("Angezeigten Eintrag bearbeiten"), QStringLiteral("VZK_EDIT"), 2, [this] { EditClick(FBtn[nbEdit]); });
    FBtn[nbPost] = AddButton(QStringLiteral("Bearbeitung speichern"), QStringLiteral("VZK_POST"), 2, [this] { PostClick(FBtn[nbPost]); });
    FBtn[nbCancel] = AddButton(QStringLiteral("Bearbeitung abbrechen"), QStringLiteral("VZK_CANCEL"), 2, [this] { CancelClick(FBtn[nbCancel]); });
    FBtn[nbRefresh] = AddButton(QStringLiteral("Anzeige aktualisieren"), QStringLiteral("VZK_REFRESH"), 1, [this] { RefreshClick(FBtn[nbRefresh]); });
    SetVisibleButtons(MoveButtons | NavButton(nbRefresh));
}

// Bit b decides button b: the start value 0x20F shows buttons 0 to 3 and 9. The layout runs once,
// after the last change, because it skips hidden buttons.
void TvzkNavigatorX::SetVisibleButtons(TvzkButtonSet Value)
{
    FVisibleButtons = Value;
    for (int b = nbFirst; b <= nbRefresh; ++b)
        FBtn[b]->setHidden((Value & (1u << b)) == 0);
    LayoutButtons();
}

// Changes the group's bits and keeps the rest: 0x20F with EditButtons added becomes 0x3FF, and
// taking them away gives 0x20F again.
void TvzkNavigatorX::SetGroup(TvzkButtonSet Group, bool Visible)
{
    SetVisibleButtons(Visible ? FVisibleButtons | Group : FVisibleButtons & ~Group);
}

void TvzkNavigatorX::SetEditButtonsVisible(bool Value)
{
    FEditButtonsVisible = Value;
    SetGroup(EditButtons, Value);
}

void TvzkNavigatorX::SetMoveButtonsVisible(bool Value)
{
    FMoveButtonsVisible = Value;
    SetGroup(MoveButtons, Value);
}

void TvzkNavigatorX::SetRefreshButtonVisible(bool Value)
{
    FRefreshButtonVisible = Value;
    SetGroup(NavButton(nbRefresh), Value);
}

namespace {

void Fire(const TvzkNavigatorX::TNotifyEvent &Event, QObject *Sender)
{
    if (Event)
        Event(Sender);
}

}  // namespace

void TvzkNavigatorX::FirstClick(QObject *Sender) { Fire(OnFirstClick, Sender); }
void TvzkNavigatorX::PriorClick(QObject *Sender) { Fire(OnPriorClick, Sender); }
void TvzkNavigatorX::NextClick(QObject *Sender) { Fire(OnNextClick, Sender); }
void TvzkNavigatorX::LastClick(QObject *Sender) { Fire(OnLastClick, Sender); }
// From here on a click does nothing beyond the event, as TvzkNavigator overrides just the four
// move methods.
void TvzkNavigatorX::NewClick(QObject *Sender) { Fire(OnNewClick, Sender); }
void TvzkNavigatorX::EditClick(QObject *Sender) { Fire(OnEditClick, Sender); }
void TvzkNavigatorX::DeleteClick(QObject *Sender) { Fire(OnDelClick, Sender); }
void TvzkNavigatorX::PostClick(QObject *Sender) { Fire(OnPostClick, Sender); }
void TvzkNavigatorX::CancelClick(QObject *Sender) { Fire(OnCancelClick, Sender); }
void TvzkNavigatorX::RefreshClick(QObject *Sender) { Fire(OnRefreshClick, Sender); }

// --- TvzkNavigator --------------------------------------------------------------------------

TvzkNavigator::TvzkNavigator(QWidget *parent) : TvzkNavigatorX(parent)
{
    UpdateButtons();
}

void TvzkNavigator::SetDataSource(FbDataSource *Value)
{
    if (Value == FDataSource)
        return;
    // Removes every connection from the old source to this navigator; otherwise its signals would
    // go on calling UpdateButtons.
    if (FDataSource)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = Value;
    if (Value) {
        connect(Value, &FbDataSource::dataChanged, this, &TvzkNavigator::UpdateButtons);
        connect(Value, &FbDataSource::stateChanged, this, &TvzkNavigator::UpdateButtons);
        connect(Value, &FbDataSource::currentChanged, this, &TvzkNavigator::UpdateButtons);
        connect(Value, &FbDataSource::rowsChanged, this, &TvzkNavigator::UpdateButtons);
        // QPointers are cleared before destroyed is emitted, so UpdateButtons already finds no
        // source and falls back to the inactive state.
        connect(Value, &QObject::destroyed, this, &TvzkNavigator::UpdateButtons);
    }
    UpdateButtons();
}

void TvzkNavigator::UpdateButtons()
{
    FbRowBuffer *store = FDataSource ? FDataSource->DataSet() : nullptr;
    const FbDataSetState state = store ? store->state() : FbDataSetState::Inactive;
    bool enabled[10] = {};
    // A missing store reads as Inactive and ends in this branch, so the last branch can use store
    // without a null check.
    if (state == FbDataSetState::Inactive || !isEnabled()) {
        enabled[nbRefresh] = true;
    } else if (state == FbDataSetState::Edit || state == FbDataSetState::Insert) {
        enabled[nbPost] = enabled[nbCancel] = true;
    } else {
        enabled[nbInsert] = enabled[nbEdit] = enabled[nbDelete] = enabled[nbRefresh] = true;
        // At the first or last record, also when it was reached without trying to go beyond.
        const int row = store->currentRow();
        // A negative row sets both flags and disables the four move buttons. With 5 records, row 4
        // counts as the end unless more can be fetched; then next and last stay enabled.
        const bool atBegin = store->bof() || row <= 0;
        const bool atEnd = store->eof() || row < 0 || (row == store->recordCount() - 1 && !store->canFetchMore());
        enabled[nbFirst] = enabled[nbPrior] = !atBegin;
        enabled[nbNext] = enabled[nbLast] = !atEnd;
    }
    for (int b = nbFirst; b <= nbRefresh; ++b)
        Button(TvzkNavigateBtn(b))->setEnabled(enabled[b]);
}

void TvzkNavigator::changeEvent(QEvent *event)
{
    TvzkNavigatorX::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        UpdateButtons();
}

namespace {

FbRowBuffer *StoreOf(const QPointer<FbDataSource> &Source)
{
    return Source ? Source->DataSet() : nullptr;
}

}  // namespace

void TvzkNavigator::FirstClick(QObject *Sender)
{
    // The event runs first and the source is looked up after it, so a handler may exchange or drop
    // the source. An exception from the handler skips the move.
    TvzkNavigatorX::FirstClick(Sender);
    if (FbRowBuffer *store = StoreOf(FDataSource))
        store->first();
}

void TvzkNavigator::PriorClick(QObject *Sender)
{
    TvzkNavigatorX::PriorClick(Sender);
    if (FbRowBuffer *store = StoreOf(FDataSource))
        store->prior();
}

void TvzkNavigator::NextClick(QObject *Sender)
{
    TvzkNavigatorX::NextClick(Sender);
    if (FbRowBuffer *store = StoreOf(FDataSource))
        store->next();
}

void TvzkNavigator::LastClick(QObject *Sender)
{
    TvzkNavigatorX::LastClick(Sender);
    if (FbRowBuffer *store = StoreOf(FDataSource))
        store->last();
}
