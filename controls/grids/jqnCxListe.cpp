/*
 * Applies a list of fields to the columns and bands of a grid view, and keeps the visibility of a
 * layout control's widgets in the ini file. Loaded starts both: it applies list 0, records which
 * layout items are shown, then lays the stored states over them. AssignToGrid walks the band tree
 * through AssignBand, while EditListe runs an editor and afterwards brings grid, group boxes and
 * ini file into line. The visibility of groups is derived from their contents and not stored.
 */
#include "jqnCxListe.h"

#include "FbBandedHeader.h"
#include "TIniFile.h"
#include "jqnCxListeEditor.h"

#include <QGroupBox>

void TcxListeItem::RestoreDefault()
{
    TjqnListeItem::RestoreDefault();
    // The cast holds because GetListeItemClass creates these items with a TcxListenContainer as
    // their container.
    static_cast<TcxListenContainer &>(Container()).RestoreLayoutDefault();
}

TcxListenContainer::TcxListenContainer(QObject *Owner) : TjqnCustomListenContainer(Owner) {}

bool TcxListenContainer::IsValidGridView(QObject *View)
{
    // nullptr counts as valid so that SetGridView can detach the view.
    return !View || qobject_cast<FbGridView *>(View);
}

void TcxListenContainer::SetGridView(QObject *View)
{
    if (View == FGridView.data() || !IsValidGridView(View))
        return;
    FGridView = qobject_cast<FbGridView *>(View);
}

std::unique_ptr<TjqnListeItem> TcxListenContainer::GetListeItemClass()
{
    return std::make_unique<TcxListeItem>(*this);
}

FbRowBuffer *TcxListenContainer::GetDataSet() const
{
    if (!FGridView || !FGridView->DataSource())
        return nullptr;
    return FGridView->DataSource()->DataSet();
}

void TcxListenContainer::Loaded()
{
    TjqnCustomListenContainer::Loaded();
    if (!StyleDefault || DesignMode)
        return;
    if (FGridView && Count() > 0)
        SelectListe(FGridView, 0);
    if (FLayoutControl) {
        // The default has to be recorded before LoadLayoutVisibility runs, or the user's stored
        // choice would become the state RestoreLayoutDefault returns to. isHidden reads the
        // widget's own flag, so an item counts as shown even while its window is not yet on
        // screen.
        FLayoutDefault.clear();
        for (QWidget *item : LayoutItems(FLayoutControl)) {
            if (!item->isHidden())
                FLayoutDefault.append(item->objectName());
        }
        LoadLayoutVisibility();
        UpdateGroupVisibility(FLayoutControl);
    }
}

// Returns how many direct columns and child bands of Band are shown; 0 hides the band. Child bands
// are settled first because they count too: a band without columns of its own but with one visible
// child band gets 1 and stays. Band -1 serves a header without bands, where there is no band to
// switch.
int TcxListenContainer::AssignBand(FbGridView *View, TjqnListeItem *Item, int Band)
{
    FbBandedHeader *header = View->BandedHeader();
    FbTableModel *model = View->TableModel();
    int shown = 0;
    for (int child = 0; child < header->BandCount(); ++child) {
        if (header->Band(child).Parent == Band && AssignBand(View, Item, child) > 0)
            ++shown;
    }
    for (int column = 0; model && column < model->columnCount(); ++column) {
        if (header->ColumnBand(column) != Band)
            continue;
        const int field = model->fieldIndex(column);
        // A column without a store field is not governed by the list. It keeps its visibility, but
        // while shown it still keeps its band open.
        if (field < 0) {
            if (!View->isColumnHidden(column))
                ++shown;
            continue;
        }
        const bool visible = ListeFieldShown(Item->GetFieldState(model->store()->fieldName(field)));
        View->setColumnHidden(column, !visible);
        if (visible)
            ++shown;
    }
    if (Band >= 0)
        header->SetBandVisible(Band, shown > 0);
    return shown;
}

void TcxListenContainer::AssignToGrid(FbGridView *View, TjqnListeItem *Item)
{
    if (!View || !Item)
        return;
    FbBandedHeader *header = View->BandedHeader();
    if (header->BandCount() > 0) {
        // Only root bands start here; AssignBand reaches the nested ones itself.
        for (int band = 0; band < header->BandCount(); ++band) {
            if (header->Band(band).Parent < 0)
                AssignBand(View, Item, band);
        }
    } else {
        AssignBand(View, Item, -1);
    }
    if (!Filter || !View->TableModel())
        return;
    const auto &filter = static_cast<TcxListeItem *>(Item)->OnFilterRecord;
    for (int row = 0; row < View->TableModel()->rowCount(); ++row) {
        // Without a handler each row is accepted, which also brings back rows hidden by an earlier
        // filter.
        bool accept = true;
        if (filter)
            filter(View, row, accept);
        View->setRowHidden(row, !accept);
    }
}

bool TcxListenContainer::EditListe(TjqnListeItem *Item)
{
    auto *item = static_cast<TcxListeItem *>(Item);
    bool result = false;
    if (FGridView && FGridView->BandedHeader()->BandCount() > 0 && !DesignMode) {
        result = EditCxListe(item);
        if (result && Item->Standard())
            AssignToGrid(FGridView, Item);
    } else if (FLayoutControl) {
        result = EditCxListe(item);
    } else {
        result = TjqnCustomListenContainer::EditListe(Item);
    }
    // The editor has already switched the items themselves, so the groups and the ini file are
    // what remains to update.
    if (result && FLayoutControl) {
        UpdateGroupVisibility(FLayoutControl);
        SaveLayoutVisibility();
    }
    return result;
}

void TcxListenContainer::FocusField(const QString &FieldName)
{
    if (!FGridView || FGridView->BandedHeader()->BandCount() == 0)
        return;
    const int column = FGridView->FindColumn(FieldName);
    if (column < 0)
        return;
    const QModelIndex current = FGridView->currentIndex();
    // Without a current cell row() is -1, and the cursor then goes to row 0.
    FGridView->setCurrentIndex(FGridView->model()->index(qMax(0, current.row()), column));
    FGridView->setFocus();
}

void TcxListenContainer::RestoreLayoutDefault()
{
    // An empty default must stop here; otherwise the loop below would find no item in it and hide
    // them all.
    if (FLayoutDefault.isEmpty() || !FLayoutControl)
        return;
    for (QWidget *item : LayoutItems(FLayoutControl))
        item->setHidden(!FLayoutDefault.contains(item->objectName()));
    for (QWidget *member : LayoutMembers(FLayoutControl)) {
        if (!IsLayoutGroup(member))
            continue;
        bool any = false;
        for (QWidget *child : LayoutMembers(member))
            any = any || !child->isHidden();
        member->setHidden(!any);
    }
}

bool TcxListenContainer::IsLayoutGroup(const QWidget *Widget)
{
    return qobject_cast<const QGroupBox *>(Widget) != nullptr;
}

QString TcxListenContainer::LayoutCaption(const QWidget *Item)
{
    if (const auto *box = qobject_cast<const QGroupBox *>(Item))
        return box->title();
    return Item->accessibleName().isEmpty() ? Item->objectName() : Item->accessibleName();
}

QList<QWidget *> TcxListenContainer::LayoutMembers(QWidget *Group)
{
    QList<QWidget *> members;
    for (QWidget *child : Group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A widget without an object name is left out because the name is its key in the ini file
        // and in FLayoutDefault. Groups need none, as nothing is stored for them.
        if (IsLayoutGroup(child) || !child->objectName().isEmpty())
            members.append(child);
    }
    return members;
}

QList<QWidget *> TcxListenContainer::LayoutItems(QWidget *Group)
{
    QList<QWidget *> items;
    for (QWidget *member : LayoutMembers(Group)) {
        if (IsLayoutGroup(member))
            items += LayoutItems(member);
        else
            items.append(member);
    }
    return items;
}

bool TcxListenContainer::UpdateGroupVisibility(QWidget *Group)
{
    bool any = false;
    for (QWidget *member : LayoutMembers(Group)) {
        // The recursive call stands before "|| any" on purpose: the other way round, the first
        // shown member would short-circuit it and later groups would keep an outdated state.
        if (IsLayoutGroup(member))
            any = UpdateGroupVisibility(member) || any;
        else
            any = any || !member->isHidden();
    }
    if (IsLayoutGroup(Group))
        Group->setHidden(!any);
    return any;
}

void TcxListenContainer::SaveLayoutVisibility()
{
    if (!FLayoutControl)
        return;
    TIniFile &ini = IniFile();
    for (QWidget *item : LayoutItems(FLayoutControl))
        ini.WriteInteger(GetLayoutIniSection(), item->objectName(), item->isHidden() ? 1 : 2);
}

void TcxListenContainer::LoadLayoutVisibility()
{
    if (!FLayoutControl)
        return;
    const TIniFile &ini = IniFile();
    for (QWidget *item : LayoutItems(FLayoutControl)) {
        // 0 means that no entry exists, which is why shown is stored as 2. An item without a
        // stored 1 or 2 keeps its present state.
        const int value = ini.ReadInteger(GetLayoutIniSection(), item->objectName(), 0);
        if (value == 1 || value == 2)
            item->setHidden(value == 1);
    }
}
