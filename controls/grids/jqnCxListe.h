#pragma once

#include "FbGridView.h"
#include "jqnListe.h"

#include <QPointer>

class QGroupBox;

// A list of the grid container; OnFilterRecord decides which rows a Filter container shows.
class TcxListeItem : public TjqnListeItem {
public:
    using TjqnListeItem::TjqnListeItem;

    // Row: the model row; clearing Accept hides it.
    std::function<void(FbGridView *View, int Row, bool &Accept)> OnFilterRecord;
    // The list's default, then the container's layout default.
    void RestoreDefault() override;
};

// The list container of a grid view and optionally a layout control (a widget whose group
// boxes are its groups and whose other named child widgets are its items, captioned by their
// accessible name or else their object name). The grid shows the fields the current list
// shows; over a banded header a band is shown while any of its columns or child bands is.
// The layout items' visibility is kept in GetIniSection() + "_Layout" (1 hidden, 2 shown).
class TcxListenContainer : public TjqnCustomListenContainer {
    Q_OBJECT

public:
    explicit TcxListenContainer(QObject *Owner = nullptr);

    bool Filter = false;
    bool StyleDefault = true;

    FbGridView *GridView() const { return FGridView; }
    // Ignored unless View is nullptr or a grid view (IsValidGridView); cleared when the view
    // goes.
    void SetGridView(QObject *View);
    static bool IsValidGridView(QObject *View);
    QWidget *LayoutControl() const { return FLayoutControl; }
    void SetLayoutControl(QWidget *Control) { FLayoutControl = Control; }
    TcxListeItem *Items(int Index) const { return static_cast<TcxListeItem *>(Listen(Index)); }

    QString GetLayoutIniSection() const { return GetIniSection() + QStringLiteral("_Layout"); }
    // Then, with StyleDefault: list 0 applied to the grid view; the layout items shown now
    // become the layout default, the stored visibility is applied and the groups follow.
    void Loaded() override;
    // Every layout item shown exactly when it is in the layout default; the root's groups
    // follow their direct children.
    void RestoreLayoutDefault();

    FbRowBuffer *GetDataSet() const override;
    bool EditListe(TjqnListeItem *Item) override;
    void AssignToGrid(FbGridView *View, TjqnListeItem *Item) override;
    void FocusField(const QString &FieldName) override;
    std::unique_ptr<TjqnListeItem> GetListeItemClass() override;

    // --- The layout control's items ---
    // The groups (group boxes) and items directly in Group, in creation order.
    static QList<QWidget *> LayoutMembers(QWidget *Group);
    static bool IsLayoutGroup(const QWidget *Widget);
    static QString LayoutCaption(const QWidget *Item);
    // Every item (not group) below Group, at any depth.
    static QList<QWidget *> LayoutItems(QWidget *Group);
    // A group is shown exactly when an item at any depth below it is.
    static bool UpdateGroupVisibility(QWidget *Group);
    void SaveLayoutVisibility();
    void LoadLayoutVisibility();

private:
    int AssignBand(FbGridView *View, TjqnListeItem *Item, int Band);

    QPointer<FbGridView> FGridView;
    QPointer<QWidget> FLayoutControl;
    QStringList FLayoutDefault;
};
