/*
 * Keeps a tree of database records in which each node made by AddKnoten owns its record object.
 * Searches walk the whole tree by record id, and selections made by the user or by code end in
 * KnotenChanged, the one place that calls OnKnotenChange. Two flags silence it: FAktualisierung
 * during mass changes and FStill while the tree moves the selection itself. A drag runs from
 * startDrag, which notes the node, through BaumDragOver, which judges the target, to BaumDragDrop,
 * which moves the node and updates its object.
 */
#include "vzkcxBaum.h"

#include "EventGuard.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include <memory>

namespace {

constexpr int MaxTextLaenge = 255;

// A node that owns its object, so that every way a node goes frees its object too; nodes
// sort by text, ignoring case.
class TvzkcxKnoten : public QTreeWidgetItem {
public:
    // The type number marks the nodes that carry an object; ObjOf tests it before casting, so any
    // other kind of item yields nullptr.
    static constexpr int Typ = QTreeWidgetItem::UserType + 1;
    explicit TvzkcxKnoten(TvzkcxBaumObj *Obj) : QTreeWidgetItem(Typ), Obj(Obj) {}
    bool operator<(const QTreeWidgetItem &Other) const override
    {
        return text(0).compare(Other.text(0), Qt::CaseInsensitive) < 0;
    }
    std::unique_ptr<TvzkcxBaumObj> Obj;
};

// Climbs from Node to the root, and Node itself counts as lying in Ancestor. In a chain A > B > C,
// C lies in B and B lies in B, but A does not.
bool LiegtIn(const QTreeWidgetItem *Node, const QTreeWidgetItem *Ancestor)
{
    for (const QTreeWidgetItem *n = Node; n; n = n->parent())
        if (n == Ancestor)
            return true;
    return false;
}

}  // namespace

TvzkcxBaum::TvzkcxBaum(QWidget *Owner) : QTreeWidget(Owner)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    connect(this, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem *Current, QTreeWidgetItem *) { KnotenChanged(Current); }));
}

TvzkcxBaum::~TvzkcxBaum()
{
    // The nodes go while this object is whole: Qt's own teardown would report selection
    // changes to an owner that is already half gone.
    blockSignals(true);
    clear();
}

TvzkcxBaumObj *TvzkcxBaum::ObjOf(const QTreeWidgetItem *Node)
{
    if (!Node || Node->type() != TvzkcxKnoten::Typ)
        return nullptr;
    return static_cast<const TvzkcxKnoten *>(Node)->Obj.get();
}

int TvzkcxBaum::GetId(const QTreeWidgetItem *Node)
{
    const TvzkcxBaumObj *obj = ObjOf(Node);
    return obj ? obj->Id : 0;
}

QTreeWidgetItem *TvzkcxBaum::AddKnoten(QTreeWidgetItem *Parent, int Id, const QString &Text, int VaterId)
{
    auto *obj = new TvzkcxBaumObj;
    obj->Id = Id;
    obj->VaterId = VaterId;
    obj->Text = Text.left(MaxTextLaenge);
    // From here the node owns obj, and the tree owns the node once it is inserted.
    auto *node = new TvzkcxKnoten(obj);
    node->setText(0, obj->Text);
    if (Parent)
        Parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

QTreeWidgetItem *TvzkcxBaum::AddKnotenZuVater(int Id, int VaterId, const QString &Text)
{
    QTreeWidgetItem *parent = FindKnoten(VaterId);
    // Parents have to be added before their children, or a child lands under the selected node.
    // The object keeps the VaterId asked for even then: with no node 7 and node 3 selected, the
    // new node hangs under 3 but carries 7.
    return AddKnoten(parent ? parent : currentItem(), Id, Text, VaterId);
}

void TvzkcxBaum::BeginUpdate()
{
    setUpdatesEnabled(false);
    // This is a flag and not a counter, so brackets do not nest: the first EndUpdate ends them
    // all.
    FAktualisierung = true;
}

void TvzkcxBaum::EndUpdate()
{
    FAktualisierung = false;
    setUpdatesEnabled(true);
}

void TvzkcxBaum::Leeren()
{
    // Inside an owner's bracket the bracket stays open.
    const bool offen = FAktualisierung;
    if (!offen)
        BeginUpdate();
    // Dropped before clear deletes the node it points to.
    FDragKnoten = nullptr;
    clear();
    if (!offen)
        EndUpdate();
    FGeaendert = true;
}

void TvzkcxBaum::ZumAnfang()
{
    collapseAll();
    // In an empty tree topLevelItem gives nullptr, and nothing is selected or reported.
    SelectUndMelde(topLevelItem(0));
}

bool TvzkcxBaum::FindKnotenObj(int Id, QTreeWidgetItem *&Node, TvzkcxBaumObj *&Obj) const
{
    for (QTreeWidgetItemIterator it(const_cast<TvzkcxBaum *>(this)); *it; ++it) {
        TvzkcxBaumObj *obj = ObjOf(*it);
        if (obj && obj->Id == Id) {
            Node = *it;
            Obj = obj;
            return true;
        }
    }
    Node = nullptr;
    Obj = nullptr;
    return false;
}

QTreeWidgetItem *TvzkcxBaum::FindKnoten(int Id) const
{
    // Both may start unset, because FindKnotenObj fills them whether or not it finds the id.
    QTreeWidgetItem *node;
    TvzkcxBaumObj *obj;
    FindKnotenObj(Id, node, obj);
    return node;
}

bool TvzkcxBaum::SelectId(int Id)
{
    QTreeWidgetItem *node = FindKnoten(Id);
    if (!node)
        return false;
    SelectUndMelde(node);
    return true;
}

void TvzkcxBaum::GetKnotenText(int Id, int &VaterId, QString &Text) const
{
    QTreeWidgetItem *node;
    TvzkcxBaumObj *obj;
    const bool found = FindKnotenObj(Id, node, obj);
    VaterId = found ? obj->VaterId : 0;
    Text = found ? obj->Text : QString();
}

void TvzkcxBaum::SetKnotenText(int Id, const QString &Text)
{
    QTreeWidgetItem *node;
    TvzkcxBaumObj *obj;
    if (!FindKnotenObj(Id, node, obj))
        return;
    // Neither the object's nor the tree's changed flag is set here. A text of 300 characters shows
    // 255 in the tree, while GetKnotenText returns all 300.
    node->setText(0, Text.left(MaxTextLaenge));
    obj->Text = Text;
}

void TvzkcxBaum::SetDragDrop(bool Value)
{
    FDragErlaubt = Value;
    setDragEnabled(Value);
    setAcceptDrops(Value);
    setDragDropMode(Value ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

void TvzkcxBaum::BaumStartDrag()
{
    FDragKnoten = currentItem();
}

bool TvzkcxBaum::BaumDragOver(const QTreeWidgetItem *Target) const
{
    // In a chain A > B > C with B dragged, C is refused because the climb from C meets B, while A
    // is accepted. Empty space gives no Target, so a node cannot be dropped at the top level.
    return FDragErlaubt && FDragKnoten && Target && !LiegtIn(Target, FDragKnoten);
}

void TvzkcxBaum::BaumDragDrop(QTreeWidgetItem *Target)
{
    if (!BaumDragOver(Target) || !ObjOf(FDragKnoten) || !ObjOf(Target))
        return;
    QTreeWidgetItem *node = FDragKnoten;
    // Taking out the selected node makes Qt select another one, which must not be reported as the
    // user's choice. The flag is cleared again before setCurrentItem, so that the moved node can
    // be.
    FStill = true;
    if (QTreeWidgetItem *parent = node->parent())
        parent->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    Target->addChild(node);
    FStill = false;
    setCurrentItem(node);
    FGeaendert = true;
    ObjOf(node)->VaterId = ObjOf(Target)->Id;
    ObjOf(node)->Geaendert = true;
}

void TvzkcxBaum::startDrag(Qt::DropActions supportedActions)
{
    if (!FDragErlaubt)
        return;
    BaumStartDrag();
    // The drag runs to its end here; a later drop from elsewhere finds no node of ours.
    QTreeWidget::startDrag(supportedActions);
    FDragKnoten = nullptr;
}

void TvzkcxBaum::dragEnterEvent(QDragEnterEvent *e)
{
    // This only asks whether the drag began in this tree; dragMoveEvent judges the target under
    // the pointer.
    if (FDragErlaubt && FDragKnoten)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TvzkcxBaum::dragMoveEvent(QDragMoveEvent *e)
{
    if (BaumDragOver(itemAt(e->position().toPoint())))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TvzkcxBaum::dropEvent(QDropEvent *e)
{
    // The move is ours: Qt's own move of the dragged rows must not run as well.
    e->setDropAction(Qt::IgnoreAction);
    // The drag ends with IgnoreAction, and Qt's item view removes the dragged rows only after a
    // MoveAction.
    e->accept();
    runGuarded([&] { BaumDragDrop(itemAt(e->position().toPoint())); });
}

void TvzkcxBaum::KnotenChanged(QTreeWidgetItem *Node)
{
    if (FStill || FAktualisierung || !OnKnotenChange || !Node)
        return;
    OnKnotenChange(this, ObjOf(Node));
}

void TvzkcxBaum::SelectUndMelde(QTreeWidgetItem *Node)
{
    if (!Node)
        return;
    // Qt signals only a real change of the current item. Silencing that signal and reporting below
    // gives one report even when Node was already selected.
    FStill = true;
    setCurrentItem(Node);
    FStill = false;
    Node->setExpanded(true);
    KnotenChanged(Node);
}
