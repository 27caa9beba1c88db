#pragma once

#include <QFrame>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <functional>

class QDialog;
class QPushButton;
class TjqnCheckTreeView;

// A node with a check mark: a leaf keeps its own flag; a parent's state comes from its
// leaves: 1 when all are checked, 0 when none is, 2 (partly) when they disagree.
class TjqnCheckTreeNode : public QTreeWidgetItem {
public:
    TjqnCheckTreeNode() = default;

    bool IsLeaf() const { return childCount() == 0; }
    TjqnCheckTreeNode *Child(int Index) const { return static_cast<TjqnCheckTreeNode *>(child(Index)); }
    TjqnCheckTreeNode *Parent() const { return static_cast<TjqnCheckTreeNode *>(parent()); }
    // 0 unchecked, 1 checked, 2 partly checked.
    int GetState() const;
    // A leaf's flag; a parent is checked only when all its leaves are.
    bool GetChecked() const;
    // Nothing when GetChecked equals Value; a parent passes Value down to every leaf.
    void SetChecked(bool Value);
    // The flag (as GetChecked of Source) and the integer value; not the text value.
    void Assign(const TjqnCheckTreeNode &Source);

    // Free for the owner.
    int IntValue = 0;
    QString TextValue;
    // What the node stands for (a field, a layout item, a tab sheet); not owned.
    QObject *Data = nullptr;
    QString DataName;

private:
    bool FChecked = false;
};

// Makes the nodes of a check tree; the owner may hand out a descendant class.
using TjqnCheckTreeNodeClass = std::function<TjqnCheckTreeNode *()>;

// The tree inside TjqnCheckTreeView: draws each node's state as its image and toggles a
// node on a click on the image (press and release on the same image) or the space bar.
class TjqnInnerTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TjqnInnerTreeView(TjqnCheckTreeView &Owner);

    // Toggles Node (an unchecked or partly checked node becomes checked, a checked one
    // unchecked), refreshes the images of its branch and, with AutoMode, expands a checked
    // and collapses an unchecked node; then OnChangeCheck.
    void ToggleCheck(TjqnCheckTreeNode *Node);
    // The node's image := its state.
    void UpdateNodeImage(TjqnCheckTreeNode *Node);
    // UpdateNodeImage for Node and every node below it.
    void UpdateImages(TjqnCheckTreeNode *Node);
    // Where the image of a node lies in the viewport.
    QRect ImageRect(QTreeWidgetItem *Node) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TjqnCheckTreeView &FOwner;
    QTreeWidgetItem *FClickNode = nullptr;
};

// A tree view whose nodes carry a check mark drawn as the node's image (unchecked, checked,
// partly checked).
class TjqnCheckTreeView : public QFrame {
    Q_OBJECT

public:
    explicit TjqnCheckTreeView(QWidget *parent = nullptr);

    TjqnInnerTreeView *InnerTreeView() const { return FInner; }
    // With AutoMode a toggled node is expanded when checked and collapsed when not.
    bool AutoMode = true;

    // After a toggle: the control and the node.
    std::function<void(TjqnCheckTreeView *Sender, TjqnCheckTreeNode *Node)> OnChangeCheck;
    // Lets the owner substitute a descendant node class.
    std::function<void(QObject *Sender, TjqnCheckTreeNodeClass &NodeClass)> OnCreateNodeClass;

    // A new node (of the class OnCreateNodeClass gives) under Parent (nullptr: at the top)
    // with its text and flag.
    TjqnCheckTreeNode *AddNode(TjqnCheckTreeNode *Parent, const QString &Text, bool Checked = false);
    void Clear();
    int NodeCount() const;
    // The nodes in index order (each parent before its children).
    QList<TjqnCheckTreeNode *> Nodes() const;
    TjqnCheckTreeNode *Selected() const;
    // Refreshes every node's image (after changing flags directly).
    void UpdateImages();

private:
    TjqnInnerTreeView *FInner;
};

// The look of the "Anzeige einstellen" dialogs (309 x 404, a tool window): the check tree on
// the left, and on the right VorgabeText at the top, "Speichern" and "Abbrechen" at the bottom.
struct TAnzeigeEditorTeile {
    TjqnCheckTreeView *tvSpalten = nullptr;
    QPushButton *btVorgabe = nullptr;
    QPushButton *btSpeichern = nullptr;
    QPushButton *btAbbrechen = nullptr;
};
TAnzeigeEditorTeile BaueAnzeigeEditor(QDialog *Dialog, const QString &VorgabeText);
