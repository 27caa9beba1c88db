#pragma once

#include "FbDataSource.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>

class FbDataSource;
class QToolButton;

// The buttons of the record navigator, in their order in the row.
enum TvzkNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
};
// A set of buttons: bit n stands for the button n.
using TvzkButtonSet = unsigned;
constexpr TvzkButtonSet NavButton(TvzkNavigateBtn Button)
{
    return 1u << Button;
}

enum class TAlign { alTop, alBottom, alLeft, alRight };

// A panel of small speed buttons (24 × 24) in one or two rows that sizes itself to its shown
// buttons and keeps itself at one edge of its parent (ButtonAlign), also when the parent or
// the panel is resized. In two rows the buttons of group 2 go into the second row.
class TvzkNavigatorPanel : public QFrame {
    Q_OBJECT

public:
    explicit TvzkNavigatorPanel(QWidget *parent = nullptr);

    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool ButtonEnabled() const { return FButtonEnabled; }
    void SetButtonEnabled(bool Value);
    TAlign ButtonAlign() const { return FButtonAlign; }
    void SetButtonAlign(TAlign Value);
    bool Einzeilig() const { return FEinzeilig; }
    void SetEinzeilig(bool Value);

    // A button with the hint and glyph, in group Group, whose click runs Click.
    QToolButton *AddButton(const QString &Hint, const QString &GlyphName, int Group, std::function<void()> Click);
    const QList<QToolButton *> &Buttons() const { return FButtons; }
    // The size the shown buttons need.
    QSize NeededSize() const { return {FNeededWidth, FNeededHeight}; }

    // Places the shown buttons and, when the needed size changed, the panel.
    void LayoutButtons();
    // Moves and sizes the panel to its edge of the parent; nothing while it needs no width.
    void Position();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool FFlat = false;
    bool FButtonEnabled = true;
    TAlign FButtonAlign = TAlign::alRight;
    bool FEinzeilig = true;
    int FNeededWidth = 0;
    int FNeededHeight = 0;
    bool FPositioning = false;
    QList<QToolButton *> FButtons;
    QPointer<QWidget> FWatchedParent;
};

// The ten navigator buttons; each click fires its event (when assigned) with the button as
// sender. Shown at start: first, prior, next, last and refresh.
class TvzkNavigatorX : public TvzkNavigatorPanel {
    Q_OBJECT

public:
    explicit TvzkNavigatorX(QWidget *parent = nullptr);

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    TNotifyEvent OnFirstClick, OnPriorClick, OnNextClick, OnLastClick, OnNewClick, OnEditClick, OnDelClick,
        OnPostClick, OnCancelClick, OnRefreshClick;

    QToolButton *Button(TvzkNavigateBtn Button) const { return FBtn[Button]; }
    bool EditButtonsVisible() const { return FEditButtonsVisible; }
    void SetEditButtonsVisible(bool Value);
    bool MoveButtonsVisible() const { return FMoveButtonsVisible; }
    void SetMoveButtonsVisible(bool Value);
    bool RefreshButtonVisible() const { return FRefreshButtonVisible; }
    void SetRefreshButtonVisible(bool Value);
    TvzkButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TvzkButtonSet Value);

protected:
    virtual void FirstClick(QObject *Sender);
    virtual void PriorClick(QObject *Sender);
    virtual void NextClick(QObject *Sender);
    virtual void LastClick(QObject *Sender);
    virtual void NewClick(QObject *Sender);
    virtual void EditClick(QObject *Sender);
    virtual void DeleteClick(QObject *Sender);
    virtual void PostClick(QObject *Sender);
    virtual void CancelClick(QObject *Sender);
    virtual void RefreshClick(QObject *Sender);

private:
    void SetGroup(TvzkButtonSet Group, bool Visible);

    QToolButton *FBtn[10] = {};
    bool FEditButtonsVisible = false;
    bool FMoveButtonsVisible = true;
    bool FRefreshButtonVisible = true;
    TvzkButtonSet FVisibleButtons = 0;
};

// The navigator on a data source: the move buttons also move its store (after their event),
// and the buttons' enabled states follow the store: inactive (no store, or the navigator
// disabled) only refresh; editing or inserting only save and cancel; otherwise new, edit,
// delete and refresh, first and prior unless at the first record, next and last unless at the
// last one (with nothing left to fetch).
class TvzkNavigator : public TvzkNavigatorX {
    Q_OBJECT

public:
    explicit TvzkNavigator(QWidget *parent = nullptr);

    FbDataSource *DataSource() const { return FDataSource; }
    void SetDataSource(FbDataSource *Value);
    // Sets the buttons' enabled states from the store.
    void UpdateButtons();

protected:
    void FirstClick(QObject *Sender) override;
    void PriorClick(QObject *Sender) override;
    void NextClick(QObject *Sender) override;
    void LastClick(QObject *Sender) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<FbDataSource> FDataSource;
};
