/*
 * Manages a set of named field lists for a grid and remembers the user's choice of visible fields
 * in an ini file. The container owns the items and the field rules common to them, while each item
 * holds its own visible fields and a saved default. Loaded has to run after the items are set up:
 * it records each default and then lets the ini entry replace it. SelectListe hands an item to the
 * grid and makes it current, and EditCurrentListe edits that one and saves it. Field names are
 * checked against the container's data set, so without one no field has a usable state.
 */
#include "jqnListe.h"

#include "FbRowBuffer.h"
#include "JqnFrame.h"
#include "jqnIniFile.h"
#include "jqnListeEditor.h"
#include "vz7_Parameter.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace {

// Lies in the same section as the item keys, so no item's IniItem may have this name.
const QString ColorKey = QStringLiteral("FarbenFuerGrid");

bool Contains(const QStringList &List, const QString &Name)
{
    return List.contains(Name, Qt::CaseInsensitive);
}

}  // namespace

bool ListeFieldShown(TjqnListeFieldState State)
{
    return State == lfsVisible || State == lfsEnabled || State == lfsRequired;
}

// Only these two states depend on the item's VisibleFields. Required, enabled and disabled fields
// are settled by the container's lists, so there is nothing for the user to choose.
bool ListeFieldOffered(TjqnListeFieldState State)
{
    return State == lfsHidden || State == lfsVisible;
}

// Items with a space, comma or quote are quoted and inner quotes doubled: the two items A B and C
// become "A B",C. CommaTextToList reverses this, so change both together.
QString ListToCommaText(const QStringList &List)
{
    QStringList items;
    for (QString item : List) {
        if (item.contains(u' ') || item.contains(u',') || item.contains(u'"'))
            item = u'"' + item.replace(u'"', QStringLiteral("\"\"")) + u'"';
        items.append(item);
    }
    return items.join(u',');
}

// Every comma outside quotes ends an item and the rest is always added, so an empty text gives one
// empty item and "A,B," gives A, B and an empty one. An unclosed quote takes everything up to the
// end of the text, commas included.
QStringList CommaTextToList(const QString &Text)
{
    QStringList list;
    QString item;
    bool quoted = false;
    for (int i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (quoted) {
            // A doubled quote stands for one quote character; the extra step skips its second
            // half, which would otherwise close the quoted part.
            if (c == u'"' && i + 1 < Text.size() && Text.at(i + 1) == u'"') {
                item += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                item += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            list.append(item);
            item.clear();
        } else {
            item += c;
        }
    }
    list.append(item);
    return list;
}

// --- TjqnListeItem --------------------------------------------------------------------------

TjqnListeItem::TjqnListeItem(TjqnCustomListenContainer &Container) : FContainer(Container) {}

TjqnListeItem::~TjqnListeItem() = default;

int TjqnListeItem::Index() const
{
    return FContainer.IndexOf(this);
}

// Setting the flag clears it on every other item of the container; clearing it may leave the
// container with no standard item.
void TjqnListeItem::SetStandard(bool Value)
{
    FStandard = Value;
    if (!Value)
        return;
    for (int i = 0; i < FContainer.Count(); ++i) {
        if (FContainer.Listen(i) != this)
            FContainer.Listen(i)->FStandard = false;
    }
}

// The order of the tests is the precedence: a field in both DisableFields and VisibleFields is
// lfsDisabled, and a required one stays required whatever the other lists say. Case is ignored in
// these lists.
TjqnListeFieldState TjqnListeItem::GetFieldState(const QString &FieldName) const
{
    if (FieldName.isEmpty() || FContainer.FindField(FieldName) < 0)
        return lfsNone;
    if (Contains(FContainer.RequiredFields, FieldName))
        return lfsRequired;
    if (Contains(FContainer.DisableFields, FieldName))
        return lfsDisabled;
    if (Contains(FContainer.EnableFields, FieldName))
        return lfsEnabled;
    if (Contains(VisibleFields, FieldName))
        return lfsVisible;
    return lfsHidden;
}

// Without an IniItem the key depends on the position: the third item uses "Item2". Reordering such
// items makes them read each other's entries.
QString TjqnListeItem::IniKey() const
{
    const QString key = IniItem.trimmed();
    return key.isEmpty() ? QStringLiteral("Item%1").arg(Index()) : key;
}

void TjqnListeItem::SaveDefault()
{
    FDefault = std::make_unique<QStringList>(VisibleFields);
}

bool TjqnListeItem::HasDefault() const
{
    return FDefault && !FDefault->isEmpty();
}

// Compares size and names but not order, so A,B and B,A count as equal. Without a saved default
// the answer is false, which makes SaveToIni write the entry.
bool TjqnListeItem::IsDefault() const
{
    if (!FDefault || FDefault->size() != VisibleFields.size())
        return false;
    for (const QString &name : std::as_const(*FDefault)) {
        if (!VisibleFields.contains(name))
            return false;
    }
    return true;
}

// Changes only the list in memory; the ini entry goes away at the next SaveToIni.
void TjqnListeItem::RestoreDefault()
{
    if (FDefault)
        VisibleFields = *FDefault;
}

void TjqnListeItem::SaveToIni()
{
    if (!UseIni)
        return;
    TIniFile &ini = FContainer.IniFile();
    const QString section = FContainer.GetIniSection();
    // A list equal to its default is not stored, so the next start uses the built-in list, even
    // one that has changed since.
    if (IsDefault())
        ini.DeleteKey(section, IniKey());
    else
        ini.WriteString(section, IniKey(), ListToCommaText(VisibleFields) + u',');
    ini.WriteString(section, ColorKey, ListToCommaText(FContainer.GridColors));
}

void TjqnListeItem::LoadFromIni()
{
    if (!UseIni)
        return;
    const TIniFile &ini = FContainer.IniFile();
    const QString section = FContainer.GetIniSection();
    const QString value = ini.ReadString(section, IniKey(), QString());
    if (!value.isEmpty())
        VisibleFields = CommaTextToList(value);
    // The colours belong to the container, so they are read once, with the first item; if that
    // item has UseIni off they are not read at all. A missing entry clears them.
    if (Index() == 0) {
        const QString colors = ini.ReadString(section, ColorKey, QString());
        FContainer.GridColors = colors.isEmpty() ? QStringList() : CommaTextToList(colors);
    }
}

bool TjqnListeItem::Edit()
{
    if (!FContainer.EditListe(this))
        return false;
    // In design mode the edited list stays in the item and the user's ini file is left untouched.
    if (!FContainer.DesignMode)
        SaveToIni();
    return true;
}

// --- TjqnCustomListenContainer --------------------------------------------------------------

TjqnCustomListenContainer::TjqnCustomListenContainer(QObject *Owner) : QObject(Owner) {}

TjqnCustomListenContainer::~TjqnCustomListenContainer() = default;

// GetListeItemClass makes the object, so the container decides the item type in one place. An item
// added after Loaded has no default until SaveDefault is called on it.
TjqnListeItem *TjqnCustomListenContainer::Add(const QString &Caption)
{
    FListen.push_back(GetListeItemClass());
    FListen.back()->Caption = Caption;
    return FListen.back().get();
}

void TjqnCustomListenContainer::Clear()
{
    FListen.clear();
}

int TjqnCustomListenContainer::IndexOf(const TjqnListeItem *Item) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FListen.at(i).get() == Item)
            return i;
    }
    return -1;
}

// The range test also covers the time after Clear, which does not reset FCurrent.
TjqnListeItem *TjqnCustomListenContainer::CurrentListe() const
{
    return FCurrent >= 0 && FCurrent < Count() ? Listen(FCurrent) : nullptr;
}

void TjqnCustomListenContainer::Loaded()
{
    // The handler runs first so that the lists it fills in become part of the defaults saved
    // below.
    if (OnAfterLoad)
        OnAfterLoad(this);
    if (DesignMode)
        return;
    for (int i = 0; i < Count(); ++i) {
        // Must come before LoadFromIni, or the user's stored choice would be recorded as the
        // default.
        Listen(i)->SaveDefault();
        Listen(i)->LoadFromIni();
    }
}

void TjqnCustomListenContainer::SelectListe(FbGridView *View, int Index)
{
    AssignToGrid(View, Listen(Index));
    // Set after the assignment, so a failure there by exception keeps the previous list current,
    // and before the event, so its handler already sees the new one.
    FCurrent = Index;
    if (OnAssignToGrid)
        OnAssignToGrid(this);
}

bool TjqnCustomListenContainer::EditCurrentListe()
{
    TjqnListeItem *item = CurrentListe();
    return item && item->Edit();
}

int TjqnCustomListenContainer::FindField(const QString &FieldName) const
{
    const FbRowBuffer *store = GetDataSet();
    return store ? store->fieldIndex(FieldName) : -1;
}

void TjqnCustomListenContainer::GetFieldNames(QStringList &List) const
{
    List.clear();
    if (const FbRowBuffer *store = GetDataSet()) {
        for (int i = 0; i < store->fieldCount(); ++i)
            List.append(store->fieldName(i));
    }
}

void TjqnCustomListenContainer::AssignTo(QStringList &List) const
{
    List.clear();
    for (const auto &item : FListen)
        List.append(item->Caption);
}

// An explicit IniGroup wins, then the nearest window or TjqnFrame above the container, then the
// object name. A container on a frame inside a window thus uses the frame's class name.
QString TjqnCustomListenContainer::GetIniSection() const
{
    const QString group = IniGroup.trimmed();
    if (!group.isEmpty())
        return group;
    for (QObject *owner = parent(); owner; owner = owner->parent()) {
        auto *widget = qobject_cast<QWidget *>(owner);
        if (widget && (widget->isWindow() || qobject_cast<TjqnFrame *>(widget)))
            return FormClassName(widget);
    }
    return objectName();
}

TIniFile &TjqnCustomListenContainer::IniFile() const
{
    if (IniFileName.isEmpty())
        return GlobalIniFile();
    // The file object is kept between calls and rebuilt when IniFileName changes, which ends the
    // life of references returned earlier.
    if (!FIni || FIni->FileName() != IniFileName)
        FIni = std::make_unique<TIniFile>(IniFileName);
    return *FIni;
}

bool TjqnCustomListenContainer::EditListe(TjqnListeItem *Item)
{
    return EditListeFields(Item);
}

void TjqnCustomListenContainer::AssignToGrid(FbGridView *, TjqnListeItem *) {}

// Tabs are added in item order, so a tab's index is also the index for SelectListe. Refilling
// makes the tab bar emit currentChanged, so connected code can run while the tabs are incomplete.
// Controls other than a QTabBar are left alone.
void TjqnCustomListenContainer::AssignToTabControl(QWidget *Control)
{
    if (auto *bar = qobject_cast<QTabBar *>(Control)) {
        while (bar->count() > 0)
            bar->removeTab(0);
        for (const auto &item : FListen)
            bar->addTab(item->Caption);
    }
}

void TjqnCustomListenContainer::FocusField(const QString &) {}

std::unique_ptr<TjqnListeItem> TjqnCustomListenContainer::GetListeItemClass()
{
    return std::make_unique<TjqnListeItem>(*this);
}
