#pragma once

#include "FbDataSource.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <functional>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class TFlowLayout;
class TvzkNavigator;

enum TvzkBrowserPanelModus {
    bp_RowSelect,
    bp_RowMultiSelect,
    bp_Editing,
    bp_EditMultiSelect,
    bp_EditTransaction,
    bp_EditMultiTransaction,
};

// What the two browse panels share: a caption bar with a record navigator, the grid (made by
// the descendant), a bottom bar with "Neu...", "Bearbeiten...", "Löschen" and, at its right,
// "Speichern" and "Abbruch", and a popup menu with the commands on Insert, Delete and F2.
// Both bars are as high as the panel's font needs, at least 24 pixels; buttons that do not fit
// the bottom bar's width go on to a further row.
//
// The panel edits nothing itself: it offers the commands whose events the form assigned
// (New, Edit and Delete only in the row modes and while not read-only; Save and Cancel only
// in the edit modes), calls the events, refreshes the store afterwards and enables Save and
// Cancel while the store is being edited (in the transaction modes they stay enabled once an
// edit began, until the form disables them). The events are given with the setters' effects
// in mind: a form assigns them before it sets the mode or vzkReadOnly, which settle the
// commands' visibility.
//
// The panel follows its data source through Qt connections: a panel that goes disconnects
// itself, a source that goes leaves the panel without one.
class TvzkCustomBrowserPanel : public QFrame {
    Q_OBJECT

public:
    ~TvzkCustomBrowserPanel() override;

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    TNotifyEvent OnNewClick, OnEditClick, OnDeleteClick, OnOKClick, OnCancelClick, OnRefreshClick;
    // Fired with the panel after a double click in the grid.
    TNotifyEvent OnDblClick;
    // Shows the "Anzeige" item while assigned.
    void SetOnAnzeigeClick(TNotifyEvent Event);

    TvzkBrowserPanelModus BrowserPanelModus() const { return FModus; }
    void SetBrowserPanelModus(TvzkBrowserPanelModus Value);
    bool vzkReadOnly() const { return FReadOnly; }
    void SetvzkReadOnly(bool Value);
    FbDataSource *DataSource() const { return FDataSource; }
    void SetDataSource(FbDataSource *Value);

    QString Caption() const;
    void SetCaption(const QString &Value);
    QString PanelTopCaption() const { return Caption(); }
    void SetPanelTopCaption(const QString &Value) { SetCaption(Value); }
    bool PanelTopVisible() const;
    void SetPanelTopVisible(bool Value);
    bool PanelButtonVisible() const;
    // The bottom bar's visibility; the navigator shows its five buttons again.
    void SetPanelButtonVisible(bool Value);
    bool Flat() const { return FFlat; }
    // The five buttons and the navigator flat.
    void SetFlat(bool Value);
    QColor ColorGrid() const;
    void SetColorGrid(const QColor &Value);
    // Kept, without effect on the panel.
    Qt::Alignment ButtonAlignment = Qt::AlignLeft;
    QColor ColorSelected = Qt::white;

    // Refresh the store after a command.
    bool vzkAutoRefresh = true;
    // Focus the grid after Edit.
    bool vzkOwnerVisible = true;

    void SetNewVisible(bool Flag);
    void SetEditVisible(bool Flag);
    void SetDeleteVisible(bool Flag);
    // Appends an item bound to Action to the popup menu; an action tagged 100 (a changing
    // command) is hidden while the panel is read-only.
    void AddPopupAction(QAction *Action);
    // Focuses the grid.
    virtual void SetFocus() = 0;

    // The commands, as the buttons and menu items run them (Sender: the button or item).
    void NewClick(QObject *Sender);
    void EditClick(QObject *Sender);
    void DeleteClick(QObject *Sender);
    void AnzeigeClick(QObject *Sender);
    void OKClick(QObject *Sender);
    void CancelClick(QObject *Sender);

    // The parts, by their role.
    QWidget *TopPanel() const { return FTopPanel; }
    QWidget *BottomPanel() const { return FBottomPanel; }
    QWidget *RightBar() const { return FRightBar; }
    QLabel *CaptionLabel() const { return FCaption; }
    TvzkNavigator *Navigator() const { return FNavigator; }
    QToolButton *NewButton() const { return FNew; }
    QToolButton *EditButton() const { return FEdit; }
    QToolButton *DeleteButton() const { return FDelete; }
    QToolButton *OKButton() const { return FOK; }
    QToolButton *CancelButton() const { return FCancel; }
    QMenu *PopupMenu() const { return FPopup; }
    QAction *NewItem() const { return FNewItem; }
    QAction *DeleteItem() const { return FDeleteItem; }
    QAction *EditItem() const { return FEditItem; }
    QAction *AnzeigeItem() const { return FAnzeigeItem; }

protected:
    explicit TvzkCustomBrowserPanel(QWidget *parent);
    // Puts the grid between the bars; called once by the descendant's constructor.
    void PlaceGrid(QWidget *Grid);
    // The grid's rules of a mode: read-only in the row modes.
    virtual void ApplyGridMode() = 0;
    // After vzkReadOnly changed and the mode rules ran.
    virtual void GridReadOnlyChanged() {}
    // Hands the source to the grid.
    virtual void GridSetDataSource(FbDataSource *Value) = 0;
    // What the store's state means for the grid beyond Save and Cancel.
    virtual void GridStateChanged(FbDataSetState) {}
    // Whether the auto-refresh refreshes a store that has (Detail) or has no master.
    virtual bool RefreshesDetail() const = 0;
    // Runs after a command's event: the auto-refresh, then the grid's focus.
    void AfterCommand(bool Focus = true);
    bool IsRowMode() const { return FModus == bp_RowSelect || FModus == bp_RowMultiSelect; }
    bool IsTransactionMode() const { return FModus == bp_EditTransaction || FModus == bp_EditMultiTransaction; }
    bool HasRecords() const;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Puts Item into the popup menu before "Anzeige".
    void InsertPopupItem(QAction *Item);

private:
    QToolButton *AddButton(QBoxLayout *Row, const QString &Caption, const QString &Hint);
    void FitBarsToFont();
    void ApplyModus();
    void StateChanged();
    void SetOffered(QToolButton *Button, QAction *Item, bool &Offered, bool Flag, const TNotifyEvent &Event);

    TvzkBrowserPanelModus FModus = bp_RowSelect;
    bool FReadOnly = false;
    bool FFlat = false;
    bool FNewOffered = false;
    bool FEditOffered = false;
    bool FDeleteOffered = false;
    TNotifyEvent FOnAnzeigeClick;
    QPointer<FbDataSource> FDataSource;

    QWidget *FTopPanel;
    QLabel *FCaption;
    TvzkNavigator *FNavigator;
    QWidget *FBottomPanel;
    TFlowLayout *FButtonRows;
    QWidget *FRightBar;
    QToolButton *FNew, *FEdit, *FDelete, *FOK, *FCancel;
    QMenu *FPopup;
    QAction *FNewItem, *FDeleteItem, *FEditItem, *FAnzeigeItem;
};
