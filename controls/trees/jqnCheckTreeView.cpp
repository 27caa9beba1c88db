/*
 * Implements a check tree in three layers: nodes that work out their own state, an inner tree
 * widget that shows it and takes the input, and a frame around that widget. Leaf flags are the
 * real data; a parent's state is computed from them on demand. The icon, by contrast, is a stored
 * copy of the state and goes stale until the images are updated. A click on the image or the space
 * bar leads to ToggleCheck, which sets the flags, refreshes the icons of the whole top-level
 * branch and then calls OnChangeCheck.
 */
#include "jqnCheckTreeView.h"

#include "EventGuard.h"
#include "FbCheckImages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// --- TjqnCheckTreeNode ----------------------------------------------------------------------

int TjqnCheckTreeNode::GetState() const
{
    // A node with children ignores its own FChecked, which counts again once the last child is
    // gone.
    if (IsLeaf())
        return FChecked ? 1 : 0;
    bool unchecked = false;
    bool checked = false;
    // Stops as soon as both kinds have been seen, since the answer can then only be 2. Children in
    // states 1 and 0 give 2.
    for (int i = 0; i < childCount() && !(unchecked && checked); ++i) {
        switch (Child(i)->GetState()) {
        case 0:
            unchecked = true;
            break;
        case 1:
            checked = true;
            break;
        default:
            unchecked = checked = true;
        }
    }
    if (unchecked && checked)
        return 2;
    return checked ? 1 : 0;
}

bool TjqnCheckTreeNode::GetChecked() const
{
    return IsLeaf() ? FChecked : GetState() == 1;
}

void TjqnCheckTreeNode::SetChecked(bool Value)
{
    // A partly checked parent reads as false here, so SetChecked(false) leaves its leaves alone
    // while SetChecked(true) checks them all.
    if (GetChecked() == Value)
        return;
    if (IsLeaf()) {
        FChecked = Value;
        return;
    }
    for (int i = 0; i < childCount(); ++i)
        Child(i)->SetChecked(Value);
}

void TjqnCheckTreeNode::Assign(const TjqnCheckTreeNode &Source)
{
    setText(0, Source.text(0));
    // Written straight to the field: a partly checked Source gives false, and on a node with
    // children the flag has no effect on its state.
    FChecked = Source.GetChecked();
    IntValue = Source.IntValue;
}

// --- TjqnInnerTreeView ----------------------------------------------------------------------

namespace {

QIcon StateIcon(int State, const QWidget *Widget)
{
    // Indexed by State, which must be 0, 1 or 2, the values GetState returns.
    static const int images[] = {FbCheckImages::Unchecked, FbCheckImages::Checked, FbCheckImages::PartlyChecked};
    QPixmap pixmap(FbCheckImages::Size, FbCheckImages::Size);
    // A new pixmap starts with undefined pixels, so it is cleared before the image is drawn over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    FbCheckImages::Draw(painter, QPoint(0, 0), images[State], Widget);
    return QIcon(pixmap);
}

}  // namespace

TjqnInnerTreeView::TjqnInnerTreeView(TjqnCheckTreeView &Owner) : QTreeWidget(&Owner), FOwner(Owner)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(FbCheckImages::Size, FbCheckImages::Size));
    setEditTriggers(NoEditTriggers);
    setIndentation(19);
}

void TjqnInnerTreeView::UpdateNodeImage(TjqnCheckTreeNode *Node)
{
    Node->setIcon(0, StateIcon(Node->GetState(), this));
}

void TjqnInnerTreeView::UpdateImages(TjqnCheckTreeNode *Node)
{
    UpdateNodeImage(Node);
    for (int i = 0; i < Node->childCount(); ++i)
        UpdateImages(Node->Child(i));
}

void TjqnInnerTreeView::ToggleCheck(TjqnCheckTreeNode *Node)
{
    if (!Node)
        return;
    setUpdatesEnabled(false);
    Node->SetChecked(!Node->GetChecked());
    // The change can alter the state of the ancestors too, so icons are refreshed from the top of
    // the branch and not from Node.
    TjqnCheckTreeNode *top = Node;
    while (top->Parent())
        top = top->Parent();
    UpdateImages(top);
    if (FOwner.AutoMode)
        Node->setExpanded(Node->GetChecked());
    setUpdatesEnabled(true);
    // Called last, so the handler sees the final flags and icons.
    if (FOwner.OnChangeCheck)
        FOwner.OnChangeCheck(&FOwner, Node);
}

QRect TjqnInnerTreeView::ImageRect(QTreeWidgetItem *Node) const
{
    // Rebuilds the item's style option and asks the style where the decoration goes, so the
    // clickable area follows the layout the style gives an item with an icon and a text.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(Node);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDecoration;
    option.icon = Node->icon(0);
    option.decorationSize = iconSize();
    option.text = Node->text(0);
    option.features |= QStyleOptionViewItem::HasDisplay;
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

void TjqnInnerTreeView::mousePressEvent(QMouseEvent *event)
{
    FClickNode = nullptr;
    // The left button must be the only one down, so pressing it while another is held starts no
    // click.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem *node = itemAt(event->position().toPoint());
        if (node && ImageRect(node).contains(event->position().toPoint()))
            FClickNode = node;
    }
    QTreeWidget::mousePressEvent(event);
}

void TjqnInnerTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared first, so each release ends the pending click. After this, pressed is only compared
    // and not dereferenced.
    QTreeWidgetItem *pressed = std::exchange(FClickNode, nullptr);
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !pressed)
        return;
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    if (node == pressed && ImageRect(node).contains(event->position().toPoint()))
        runGuarded([&] { ToggleCheck(static_cast<TjqnCheckTreeNode *>(node)); });
}

void TjqnInnerTreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && currentItem()) {
        runGuarded([this] { ToggleCheck(static_cast<TjqnCheckTreeNode *>(currentItem())); });
        // Returning here keeps the base class from applying its own space bar handling as well.
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// --- TjqnCheckTreeView ----------------------------------------------------------------------

TjqnCheckTreeView::TjqnCheckTreeView(QWidget *parent) : QFrame(parent), FInner(new TjqnInnerTreeView(*this))
{
    resize(120, 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FInner);
    // Focus given to the frame goes to the tree, which is where the key handling lives.
    setFocusProxy(FInner);
}

TjqnCheckTreeNode *TjqnCheckTreeView::AddNode(TjqnCheckTreeNode *Parent, const QString &Text, bool Checked)
{
    // The default factory; OnCreateNodeClass may replace it, and gets the inner tree as Sender.
    // The tree owns the new node once it is added.
    TjqnCheckTreeNodeClass nodeClass = [] { return new TjqnCheckTreeNode; };
    if (OnCreateNodeClass)
        OnCreateNodeClass(FInner, nodeClass);
    TjqnCheckTreeNode *node = nodeClass();
    node->setText(0, Text);
    if (Parent)
        Parent->addChild(node);
    else
        FInner->addTopLevelItem(node);
    // Adding a child to a checked leaf makes that leaf a parent, whose state now follows the
    // child: with an unchecked child it drops from 1 to 0.
    if (node->IsLeaf())
        node->SetChecked(Checked);
    TjqnCheckTreeNode *top = node;
    while (top->Parent())
        top = top->Parent();
    FInner->UpdateImages(top);
    return node;
}

void TjqnCheckTreeView::Clear()
{
    FInner->clear();
}

QList<TjqnCheckTreeNode *> TjqnCheckTreeView::Nodes() const
{
    QList<TjqnCheckTreeNode *> nodes;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        nodes.append(static_cast<TjqnCheckTreeNode *>(item));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < FInner->topLevelItemCount(); ++i)
        walk(FInner->topLevelItem(i));
    return nodes;
}

int TjqnCheckTreeView::NodeCount() const
{
    return static_cast<int>(Nodes().size());
}

TjqnCheckTreeNode *TjqnCheckTreeView::Selected() const
{
    // The cast relies on the tree holding only nodes of this class; without a current item the
    // result is null.
    return static_cast<TjqnCheckTreeNode *>(FInner->currentItem());
}

void TjqnCheckTreeView::UpdateImages()
{
    for (int i = 0; i < FInner->topLevelItemCount(); ++i)
        FInner->UpdateImages(static_cast<TjqnCheckTreeNode *>(FInner->topLevelItem(i)));
}

// The widgets become children of Dialog, which owns them, so the returned pointers are valid only
// as long as it lives. No button is connected here.
TAnzeigeEditorTeile BaueAnzeigeEditor(QDialog *Dialog, const QString &VorgabeText)
{
    TAnzeigeEditorTeile teile;
    Dialog->setWindowTitle(QStringLiteral("Anzeige einstellen"));
    Dialog->setWindowFlag(Qt::Tool);
    Dialog->resize(309, 404);
    teile.tvSpalten = new TjqnCheckTreeView(Dialog);
    teile.tvSpalten->setObjectName(QStringLiteral("tvSpalten"));
    auto *panel = new QWidget(Dialog);
    panel->setFixedWidth(86);
    teile.btVorgabe = new QPushButton(VorgabeText, panel);
    // Takes focus by mouse only, so the Tab key passes over this button.
    teile.btVorgabe->setFocusPolicy(Qt::ClickFocus);
    teile.btSpeichern = new QPushButton(QStringLiteral("Speichern"), panel);
    teile.btAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), panel);
    auto *buttons = new QVBoxLayout(panel);
    buttons->addWidget(teile.btVorgabe);
    buttons->addStretch();
    buttons->addWidget(teile.btSpeichern);
    buttons->addWidget(teile.btAbbrechen);
    auto *layout = new QHBoxLayout(Dialog);
    layout->addWidget(teile.tvSpalten, 1);
    layout->addWidget(panel);
    return teile;
}
