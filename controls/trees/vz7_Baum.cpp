/*
 * A tree widget whose nodes each own a data object, with editing, moving by drag and drop,
 * numbering, lookup and loading of a folder's files. Every change of shape leads to Nummerieren,
 * which rewrites the numbers and neighbour ids in the objects, at once or when SetUpdating(false)
 * ends a bulk change. While FUpdating is set, changes of the current node and the changed mark are
 * not reported. AddKnoten places a node relative to the current item and then makes it current, so
 * the order of calls decides the shape. FLastNode and FDragNode are bare pointers into the tree
 * and must be cleared before their nodes are deleted.
 */
#include "vz7_Baum.h"

#include "EventGuard.h"
#include "vz7_TVNodeDrop.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <memory>

namespace {

// A node that owns its object, so that every way a node goes frees its object too.
class TvzkBaumKnoten : public QTreeWidgetItem {
public:
    // Takes ownership of Obj. The UserType tag is what lets ObjOf tell these nodes from plain
    // items before it casts.
    explicit TvzkBaumKnoten(TvzkBaumObj *Obj) : QTreeWidgetItem(UserType), Obj(Obj) {}
    std::unique_ptr<TvzkBaumObj> Obj;
};

QString IdText(int ID)
{
    // Each id ends in a semicolon, so lists are built by simple joining: 4 and 9 give "4;9;".
    return QString::number(ID) + u';';
}

QString WithSlash(const QString &Path)
{
    // Folder paths are compared as text by SelectPfad, so they must always carry the closing
    // slash.
    return Path.endsWith(u'/') ? Path : Path + u'/';
}

}  // namespace

// --- Objects -------------------------------------------------------------------------------

void TvzkBaumObj::SetText(const QString &Value)
{
    // Set before the node's label, so LabelEdited finds both equal and does not take this for an
    // edit by the user.
    Text = Value;
    if (Knoten)
        Knoten->setText(0, Value.left(255));
}

QString TvzkBaumObj::GetUnterEbene() const
{
    return Baum ? Baum->GetUnterEbeneIDs(ID) : QString();
}

QString TvzkBaumObj::GetAlleUnterIDs() const
{
    return Baum ? Baum->GetAlleUnterIDs(ID) : QString();
}

QString TvzkBaumObj::GetPfad() const
{
    if (!Baum || !Knoten)
        return QString();
    // GetElternPfad leaves out the top node, so its id is put in front here. For 9 below 4 below 1
    // this gives "1;" and "4;9;", together "1;4;9;".
    const QTreeWidgetItem *root = Knoten;
    while (root->parent())
        root = root->parent();
    const TvzkBaumObj *rootObj = TvzkBaum::ObjOf(root);
    return IdText(rootObj ? rootObj->ID : -1) + Baum->GetElternPfad(ID);
}

QString TvzkBaumObj::GetNummerText() const
{
    if (!Baum || Baum->CountUnterKnoten() < 2)
        return Nummer;
    // Drops the part up to the first dot: "1.2.3." becomes "2.3.". With fewer than two nodes below
    // the top level the full number is kept.
    return Nummer.mid(Nummer.indexOf(u'.') + 1).trimmed();
}

// --- The tree ------------------------------------------------------------------------------

TvzkBaum::TvzkBaum(QWidget *parent) : QTreeWidget(parent), FPopupMenu(new QMenu(this))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);

    const auto add = [this](const QString &Caption, const QKeySequence &Key, std::function<void()> Run) {
        QAction *action = FPopupMenu->addAction(Caption);
        action->setShortcut(Key);
        // The shortcut works only while the tree itself has the focus. For that the action must
        // belong to the tree as well as to the menu, hence addAction.
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, guarded([Run](bool) { Run(); }));
    };
    add(QStringLiteral("Neuer Eintrag"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (OnNeuerEintrag)
            OnNeuerEintrag(this);
    });
    add(QStringLiteral("Neuer Untereintrag"), QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
        if (OnNeuerUnterEintrag)
            OnNeuerUnterEintrag(this);
    });
    add(QStringLiteral("Eintrag löschen"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { EintragLoeschen(); });
    add(QStringLiteral("Alles aufklappen"), QKeySequence(), [this] { expandAll(); });
    add(QStringLiteral("Alles zuklappen"), QKeySequence(), [this] { collapseAll(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &Point) {
        // The menu is null after NurAnzeigen, and a right click then does nothing.
        if (FPopupMenu)
            FPopupMenu->popup(viewport()->mapToGlobal(Point));
    });
    connect(this, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem *Current, QTreeWidgetItem *) { KnotenChanged(Current); }));
    connect(this, &QTreeWidget::itemChanged, this, guarded([this](QTreeWidgetItem *Node, int) { LabelEdited(Node); }));
}

TvzkBaum::~TvzkBaum()
{
    // The nodes go while this object is whole: Qt's own teardown would report selection
    // changes to handlers whose members are already gone.
    blockSignals(true);
    FUpdating = true;
    clear();
}

TvzkBaumObj *TvzkBaum::ObjOf(const QTreeWidgetItem *Node)
{
    // An item of another type has no object, and casting it would read memory that is not there.
    if (!Node || Node->type() != QTreeWidgetItem::UserType)
        return nullptr;
    return static_cast<const TvzkBaumKnoten *>(Node)->Obj.get();
}

int TvzkBaum::LevelOf(const QTreeWidgetItem *Node)
{
    // Top-level nodes are level 0. Node must not be null.
    int level = 0;
    for (const QTreeWidgetItem *p = Node->parent(); p; p = p->parent())
        ++level;
    return level;
}

QList<QTreeWidgetItem *> TvzkBaum::DisplayOrder() const
{
    QList<QTreeWidgetItem *> order;
    // Walks each parent before its children, collapsed branches included. The iterator needs a
    // non-const tree, though nothing is changed here.
    for (QTreeWidgetItemIterator it(const_cast<TvzkBaum *>(this)); *it; ++it)
        order.append(*it);
    return order;
}

void TvzkBaum::AddKnoten(int Ebene, TvzkBaumObj *Obj)
{
    Obj->Baum = this;
    // Keeps FMaxID at or above the ids that objects bring along, so NextID does not hand one of
    // them out again.
    FMaxID = std::max(FMaxID, Obj->ID);
    auto *node = new TvzkBaumKnoten(Obj);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FShowingText = true;
    node->setText(0, Obj->Text.left(255));
    QTreeWidgetItem *s = currentItem();
    QTreeWidgetItem *parent = nullptr;
    // Finds the parent from the current item's level. With the current item at level 2, Ebene 2
    // makes a sibling, and 3 or more makes a child at level 3. Ebene 1 climbs to the ancestor at
    // level 1 and takes that one's parent. Without a current item the node goes to the top level.
    if (s) {
        const int level = LevelOf(s);
        if (Ebene == level)
            parent = s->parent();
        else if (Ebene > level)
            parent = s;
        else {
            QTreeWidgetItem *ancestor = s->parent();
            while (ancestor && LevelOf(ancestor) != Ebene)
                ancestor = ancestor->parent();
            parent = ancestor ? ancestor->parent() : nullptr;
        }
    }
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    FShowingText = false;
    // The depth really reached, which can be less than Ebene asked for. Both fields are set before
    // setCurrentItem, whose handler already receives the object.
    Obj->Ebene = LevelOf(node);
    Obj->Knoten = node;
    // The next AddKnoten is placed relative to this node.
    setCurrentItem(node);
    // Numbering walks the whole tree, so a bulk load leaves it to SetUpdating(false).
    if (!FUpdating)
        Nummerieren();
    SetGeaendert(true);
}

void TvzkBaum::AddObj(int Ebene, TvzkBaumObj *Obj)
{
    // Replaces whatever ID the object had; AddKnoten alone keeps it.
    Obj->ID = NextID();
    AddKnoten(Ebene, Obj);
}

int TvzkBaum::NextID()
{
    // Counts on from the highest id seen, so with 7 as the highest the next is 8. Deleting nodes
    // or clearing the tree does not lower it.
    return ++FMaxID;
}

void TvzkBaum::ClearKnoten()
{
    // The previous value is restored afterwards, so a clear inside a bulk change does not end that
    // change, and SetGeaendert below then stays silent.
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    // Both point at nodes that clear is about to delete.
    FLastNode = nullptr;
    FDragNode = nullptr;
    clear();
    FUpdating = wasUpdating;
    SetGeaendert(true);
}

void TvzkBaum::SetUpdating(bool Value)
{
    // A plain flag and not a counter: the first SetUpdating(false) ends the bulk change, however
    // often it was started.
    FUpdating = Value;
    setUpdatesEnabled(!Value);
    if (Value)
        return;
    // Numbers first, so the handler called through KnotenChanged sees current numbers and
    // neighbour ids. That call makes up for node changes held back during the update.
    Nummerieren();
    KnotenChanged(currentItem());
}

void TvzkBaum::NurAnzeigen()
{
    // Deleting the menu also deletes the actions it created; the loop below takes away those the
    // tree still has.
    delete FPopupMenu;
    FPopupMenu = nullptr;
    for (QAction *action : actions())
        removeAction(action);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDragEnabled(false);
}

void TvzkBaum::KnotenChanged(QTreeWidgetItem *Current)
{
    if (FUpdating)
        return;
    // The handler gets the old node's level and object, then the new one's. Without an old node
    // these are -1 and null. Without a new node there is no call, but FLastNode is still reset
    // below.
    if (OnKnotenChange && Current) {
        if (FLastNode)
            OnKnotenChange(this, LevelOf(FLastNode), ObjOf(FLastNode), LevelOf(Current), ObjOf(Current));
        else
            OnKnotenChange(this, -1, nullptr, LevelOf(Current), ObjOf(Current));
    }
    FLastNode = Current;
}

void TvzkBaum::LabelEdited(QTreeWidgetItem *Node)
{
    TvzkBaumObj *obj = ObjOf(Node);
    // Compares with the shortened text, because a label holds at most 255 characters. An object
    // text of 300 characters is thus not cut down just because something else about the item
    // changed; a real edit replaces it with the label.
    if (FShowingText || !obj || Node->text(0) == obj->Text.left(255))
        return;
    obj->Text = Node->text(0);
    SetGeaendert(true);
}

void TvzkBaum::SetGeaendert(bool Value)
{
    // During a bulk change neither the flag nor the handler is touched. Otherwise the handler runs
    // on every call with true, even if the flag was already set.
    if (FUpdating)
        return;
    FGeaendert = Value;
    if (Value && OnGeaendert)
        OnGeaendert(this);
}

// --- Finding -------------------------------------------------------------------------------

bool TvzkBaum::FindID(int ID, QTreeWidgetItem *&Node, TvzkBaumObj *&Obj) const
{
    // A linear search on a freshly built list; with duplicate ids the first in display order wins.
    // On failure both outputs are null.
    for (QTreeWidgetItem *item : DisplayOrder()) {
        TvzkBaumObj *obj = ObjOf(item);
        if (obj && obj->ID == ID) {
            Node = item;
            Obj = obj;
            return true;
        }
    }
    Node = nullptr;
    Obj = nullptr;
    return false;
}

bool TvzkBaum::SelectID(int ID)
{
    QTreeWidgetItem *node;
    TvzkBaumObj *obj;
    if (!FindID(ID, node, obj))
        return false;
    setCurrentItem(node);
    return true;
}

bool TvzkBaum::SelectText(const QString &Text)
{
    // Compares the labels, ignoring case and outer blanks, and takes the first match.
    for (QTreeWidgetItem *item : DisplayOrder())
        if (item->text(0).trimmed().compare(Text.trimmed(), Qt::CaseInsensitive) == 0) {
            setCurrentItem(item);
            return true;
        }
    return false;
}

bool TvzkBaum::SelectPfad(const QString &Pfad)
{
    for (QTreeWidgetItem *item : DisplayOrder())
        if (const auto *file = dynamic_cast<const TvzkBaumDateiObj *>(ObjOf(item)); file && file->Pfad == Pfad) {
            setCurrentItem(item);
            return true;
        }
    return false;
}

bool TvzkBaum::SelectFirst()
{
    if (topLevelItemCount() == 0)
        return false;
    setCurrentItem(topLevelItem(0));
    return true;
}

TvzkBaumObj *TvzkBaum::GetSelectedObj() const
{
    return ObjOf(currentItem());
}

TvzkBaumObj *TvzkBaum::GetFirstObj() const
{
    return topLevelItemCount() ? ObjOf(topLevelItem(0)) : nullptr;
}

int TvzkBaum::GetSelectedID() const
{
    const TvzkBaumObj *obj = GetSelectedObj();
    return obj ? obj->ID : -1;
}

int TvzkBaum::GetFirstID() const
{
    const TvzkBaumObj *obj = GetFirstObj();
    return obj ? obj->ID : -1;
}

int TvzkBaum::GetSelectedLevel() const
{
    const TvzkBaumObj *obj = GetSelectedObj();
    // Reads the level stored in the object, which AddKnoten and FillNeighbours keep up to date.
    return obj ? obj->Ebene : -1;
}

// --- Id lists and walks --------------------------------------------------------------------

QString TvzkBaum::GetUnterEbeneIDs(int ID) const
{
    QTreeWidgetItem *node;
    TvzkBaumObj *obj;
    QString ids;
    if (!FindID(ID, node, obj))
        return ids;
    for (int i = 0; i < node->childCount(); ++i)
        if (const TvzkBaumObj *child = ObjOf(node->child(i)); child && !child->Ausgeblendet)
            ids += IdText(child->ID);
    return ids;
}

QString TvzkBaum::GetAlleUnterIDs(int ID)
{
    QTreeWidgetItem *node;
    TvzkBaumObj *obj;
    if (!FindID(ID, node, obj))
        return QString();
    QString ids;
    // A hidden object is left out, but its descendants are still listed. The walk also refreshes
    // the neighbour ids of the nodes it passes.
    WalkSubtree(node, [&](TvzkBaumObj *visited) {
        if (visited != obj)
            ids += IdText(visited->ID);
    });
    return ids;
}

QString TvzkBaum::GetElternPfad(int ID) const
{
    QTreeWidgetItem *node;
    TvzkBaumObj *obj;
    QString path;
    if (!FindID(ID, node, obj))
        return path;
    // Stops before the top node, which is therefore missing from the result: 9 below 4 below 1
    // gives "4;9;", and 1 itself gives an empty string.
    for (const QTreeWidgetItem *n = node; n && n->parent(); n = n->parent())
        if (const TvzkBaumObj *o = ObjOf(n))
            path.prepend(IdText(o->ID));
    return path;
}

int TvzkBaum::CountUnterKnoten() const
{
    int count = 0;
    // Counts the nodes below the top level, at whatever depth.
    for (const QTreeWidgetItem *item : DisplayOrder())
        count += item->parent() ? 1 : 0;
    return count;
}

void TvzkBaum::FillNeighbours(QTreeWidgetItem *Node, int Index, const QList<QTreeWidgetItem *> &Order)
{
    TvzkBaumObj *obj = ObjOf(Node);
    if (!obj)
        return;
    const auto idOf = [](const QTreeWidgetItem *n) {
        const TvzkBaumObj *o = ObjOf(n);
        return o ? o->ID : -1;
    };
    // Index must be Node's position in Order. For every id -1 means there is no such neighbour.
    QTreeWidgetItem *parent = Node->parent();
    const int position = parent ? parent->indexOfChild(Node) : indexOfTopLevelItem(Node);
    const int siblings = parent ? parent->childCount() : topLevelItemCount();
    const auto sibling = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
    obj->VaterID = parent ? idOf(parent) : -1;
    obj->NaechsterID = position + 1 < siblings ? idOf(sibling(position + 1)) : -1;
    obj->VorherigerID = position > 0 ? idOf(sibling(position - 1)) : -1;
    // Neighbours in display order, whatever their level, unlike the siblings above. With 1 holding
    // child 2, followed by 3 at the top level, node 3 has VorherigerID 1 but DavorID 2.
    obj->DavorID = Index > 0 ? idOf(Order[Index - 1]) : -1;
    obj->DanachID = Index + 1 < Order.size() ? idOf(Order[Index + 1]) : -1;
    obj->ErstesKindID = Node->childCount() ? idOf(Node->child(0)) : -1;
    obj->IstErster = Index == 0;
    obj->Ebene = LevelOf(Node);
}

void TvzkBaum::WalkSubtree(QTreeWidgetItem *Node, const std::function<void(TvzkBaumObj *)> &Callback)
{
    const QList<QTreeWidgetItem *> order = DisplayOrder();
    const int start = order.indexOf(Node);
    if (start < 0)
        return;
    const int level = LevelOf(Node);
    // In display order a subtree is one unbroken run that ends at the first node no deeper than
    // its root. With levels 0 1 2 1 0, a walk from the second node visits two nodes. The list
    // holds bare pointers, so Callback must not delete nodes.
    for (int i = start; i < order.size() && (i == start || LevelOf(order[i]) > level); ++i) {
        FillNeighbours(order[i], i, order);
        TvzkBaumObj *obj = ObjOf(order[i]);
        if (obj && !obj->Ausgeblendet && Callback)
            Callback(obj);
    }
}

void TvzkBaum::Nummerieren()
{
    const QList<QTreeWidgetItem *> order = DisplayOrder();
    QList<int> counter;
    for (int i = 0; i < order.size(); ++i) {
        const int level = LevelOf(order[i]);
        // One counter per level. Going back up cuts off the deeper counters, so they restart at 1
        // under the next parent. Levels 0 1 1 0 1 give "1.", "1.1.", "1.2.", "2.", "2.1.".
        counter.resize(level + 1);
        ++counter[level];
        FillNeighbours(order[i], i, order);
        if (TvzkBaumObj *obj = ObjOf(order[i])) {
            obj->Nummer.clear();
            for (const int n : counter)
                obj->Nummer += QString::number(n) + u'.';
        }
    }
}

void TvzkBaum::SpeichernAlle()
{
    const QList<QTreeWidgetItem *> order = DisplayOrder();
    for (int i = 0; i < order.size(); ++i) {
        TvzkBaumObj *obj = ObjOf(order[i]);
        if (!obj)
            continue;
        // The position in display order, set before the handler stores the object. Nodes without
        // an object still use up a number.
        obj->LfdNr = i;
        if (OnKnotenSpeichern)
            OnKnotenSpeichern(this, LevelOf(order[i]), obj);
    }
}

// --- Changing the shape --------------------------------------------------------------------

void TvzkBaum::DeleteNode(QTreeWidgetItem *Node)
{
    // Deleting a node deletes everything below it, so a remembered pointer must go if it lies
    // anywhere in that subtree. This has to come before the delete, which can change the current
    // item and so call KnotenChanged.
    const auto inside = [Node](const QTreeWidgetItem *Item) {
        for (const QTreeWidgetItem *n = Item; n; n = n->parent())
            if (n == Node)
                return true;
        return false;
    };
    if (inside(FLastNode))
        FLastNode = nullptr;
    if (inside(FDragNode))
        FDragNode = nullptr;
    delete Node;
}

void TvzkBaum::EintragLoeschen()
{
    QTreeWidgetItem *node = currentItem();
    // Without a handler to agree, nothing is deleted. Its last argument tells whether children
    // would go too.
    if (!OnEintragDelete || !node)
        return;
    if (!OnEintragDelete(this, ObjOf(node), node->childCount() > 0))
        return;
    DeleteNode(node);
    Nummerieren();
    SetGeaendert(true);
}

void TvzkBaum::MoveKnoten(QTreeWidgetItem *Node, QTreeWidgetItem *Target, TAttachMode Mode)
{
    // A node cannot go next to or into itself or its own descendants, as taking it out would take
    // Target along.
    for (const QTreeWidgetItem *t = Target; t; t = t->parent())
        if (t == Node)
            return;
    const bool wasUpdating = FUpdating;
    // Taking the node out can change the current item, and that passing change must not be
    // reported.
    FUpdating = true;
    QTreeWidgetItem *oldParent = Node->parent();
    if (oldParent)
        oldParent->removeChild(Node);
    else
        takeTopLevelItem(indexOfTopLevelItem(Node));
    QTreeWidgetItem *parent = Target->parent();
    const auto insert = [&](QTreeWidgetItem *Into, int Index) {
        if (Into)
            Into->insertChild(Index, Node);
        else
            insertTopLevelItem(Index, Node);
    };
    // Counted after Node was taken out, as are the indexes below, so they fit the list it goes
    // into. Moving A to the end of A, B, C finds 2 siblings and inserts at 2, giving B, C, A.
    const int siblings = parent ? parent->childCount() : topLevelItemCount();
    switch (Mode) {
    case TAttachMode::Vor:
        insert(parent, parent ? parent->indexOfChild(Target) : indexOfTopLevelItem(Target));
        break;
    case TAttachMode::ErsterGeschwister:
        insert(parent, 0);
        break;
    case TAttachMode::LetzterGeschwister:
        insert(parent, siblings);
        break;
    case TAttachMode::ErstesKind:
        insert(Target, 0);
        break;
    case TAttachMode::LetztesKind:
        insert(Target, Target->childCount());
        break;
    }
    FUpdating = wasUpdating;
    Nummerieren();
    setCurrentItem(Node);
    SetGeaendert(true);
    // Comes after the numbering, so the handler sees the object with its new level and neighbours.
    if (OnKnotenMoved)
        OnKnotenMoved(this, ObjOf(Node));
}

void TvzkBaum::startDrag(Qt::DropActions supportedActions)
{
    // Remembered for dropEvent, which moves this node.
    FDragNode = currentItem();
    QTreeWidget::startDrag(supportedActions);
}

void TvzkBaum::dragMoveEvent(QDragMoveEvent *e)
{
    QTreeWidgetItem *target = itemAt(e->position().toPoint());
    // A descendant of the dragged node is accepted here; MoveKnoten then refuses the move.
    if (e->source() == this && target && target != FDragNode)
        e->accept();
    else
        e->ignore();
}

void TvzkBaum::dropEvent(QDropEvent *e)
{
    // The move is ours: Qt's own internal move must not run as well.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    QTreeWidgetItem *target = itemAt(e->position().toPoint());
    if (e->source() != this || !FDragNode || !target || target == FDragNode)
        return;
    runGuarded([&] {
        int choice = 0;
        // choice is cast straight to TAttachMode, so Execute must report it in that enum's
        // numbering. If Execute returns false, nothing moves.
        if (Tam_TVNodeDrop::Instance().Execute(choice))
            MoveKnoten(FDragNode, target, static_cast<TAttachMode>(choice));
    });
}

// --- Loading a folder ----------------------------------------------------------------------

int TvzkBaum::LadeVerzeichnis(const QString &Verzeichnis, const QString &Masken, bool Flach, int MaxAnzahl)
{
    // The tree is emptied even when the folder turns out not to exist. Being inside an update, the
    // clearing does not set the changed mark.
    SetUpdating(true);
    ClearKnoten();
    SetUpdating(false);
    if (Verzeichnis.isEmpty() || !QFileInfo(Verzeichnis).isDir())
        return -1;
    const QString root = WithSlash(Verzeichnis);
    SetUpdating(true);
    HourGlassOn();
    try {
        auto *rootObj = new TvzkBaumDateiObj;
        rootObj->Text = root;
        rootObj->Pfad = root;
        rootObj->IstVerzeichnis = true;
        // With no current item, AddKnoten puts the root at the top level.
        setCurrentItem(nullptr);
        AddKnoten(0, rootObj);
        // Each mask makes its own pass over the folders, while MaxAnzahl applies to all passes
        // together, since it is checked against the whole tree.
        for (const QString &mask : QString(Masken + u';').split(u';', Qt::SkipEmptyParts))
            ScanFolder(root, mask.trimmed(), Flach, MaxAnzahl, root);
        SortAll(nullptr);
    } catch (...) {
        // Without this an exception would leave the tree frozen and the wait cursor on.
        HourGlassOff();
        SetUpdating(false);
        throw;
    }
    HourGlassOff();
    // Comes after the sorting, so the numbers follow the final order. The count returned includes
    // the root and the folder nodes.
    SetUpdating(false);
    return static_cast<int>(DisplayOrder().size());
}

void TvzkBaum::SortAll(QTreeWidgetItem *Parent)
{
    // The children are taken out, sorted and put back, level by level; a null Parent means the top
    // level. Folders and files are mixed, ordered by label alone.
    QList<QTreeWidgetItem *> children =
        Parent ? Parent->takeChildren() : [this] {
            QList<QTreeWidgetItem *> top;
            while (topLevelItemCount())
                top.append(takeTopLevelItem(0));
            return top;
        }();
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    if (Parent)
        Parent->addChildren(children);
    else
        addTopLevelItems(children);
    for (QTreeWidgetItem *child : children)
        SortAll(child);
}

void TvzkBaum::ScanFolder(const QString &Folder, const QString &Mask, bool Flach, int MaxAnzahl, const QString &Root)
{
    // Checked only on entering a folder, so one folder's files can push the count past the limit.
    // The count includes root and folder nodes.
    if (static_cast<int>(DisplayOrder().size()) > MaxAnzahl)
        return;
    // Keeps the window responsive during a long scan; event handlers can therefore run in the
    // middle of it, with FUpdating still set.
    QCoreApplication::processEvents();
    const QDir dir(Folder);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted))
        ScanFolder(WithSlash(Folder + sub), Mask, Flach, MaxAnzahl, Root);

    const QString maskSuffix = QFileInfo(Mask).suffix().trimmed();
    // Unless the mask's suffix has a wildcard, a file's suffix must equal it, ignoring case.
    // "*.txt" takes "A.TXT" and "*.*" takes any suffix, but a bare "*" has an empty suffix and
    // takes only files without one.
    const bool anySuffix = maskSuffix.contains(u'*') || maskSuffix.contains(u'?');
    for (const QFileInfo &file : dir.entryInfoList({Mask}, QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        if (!anySuffix && file.suffix().compare(maskSuffix, Qt::CaseInsensitive) != 0)
            continue;
        auto *obj = new TvzkBaumDateiObj;
        obj->Text = file.fileName();
        obj->Pfad = Folder + file.fileName();
        obj->Datum = file.isReadable() ? TDateTime::fromDateTime(file.lastModified()) : TDateTime();
        // Flat loading hangs each file directly under the root. Otherwise the folder nodes are
        // made when the first matching file turns up, so folders without a match do not appear.
        // The selection is repeated for each file because AddKnoten makes the new file current.
        if (Flach) {
            SelectPfad(Root);
        } else if (!SelectPfad(Folder)) {
            AddPfad(Folder, Root);
        }
        AddKnoten(LevelOf(currentItem()) + 1, obj);
    }
}

void TvzkBaum::AddPfad(const QString &Folder, const QString &Root)
{
    QString path = Root;
    int level = 0;
    // Walks down from the root and adds what is missing, leaving the last folder current for the
    // caller. With Root "/a/" and Folder "/a/b/c/" it handles "/a/b/" at level 1, then "/a/b/c/"
    // at level 2. Folder must begin with Root.
    for (const QString &name : Folder.mid(Root.size()).split(u'/', Qt::SkipEmptyParts)) {
        path += name + u'/';
        ++level;
        if (SelectPfad(path))
            continue;
        auto *obj = new TvzkBaumDateiObj;
        obj->Text = name + u'/';
        obj->Pfad = path;
        obj->IstVerzeichnis = true;
        AddKnoten(level, obj);
    }
}
