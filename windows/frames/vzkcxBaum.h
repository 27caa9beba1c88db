#pragma once

#include <QString>
#include <QTreeWidget>

#include <functional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

// The object of one node of a TvzkcxBaum: the record it stands for. The tree owns it.
class TvzkcxBaumObj {
public:
    int Id = 0;
    // The parent record's id.
    int VaterId = 0;
    QString Text;
    // The node was moved under another one by drag and drop (VaterId changed).
    bool Geaendert = false;
};

// Reports the selected node's object.
using TvzkcxKnotenChangeEvent = std::function<void(QObject *Sender, TvzkcxBaumObj *Obj)>;

// A read-only tree whose nodes stand for database records, sorted by text. The owner fills it,
// finds and selects nodes by record id and hears of every selection through OnKnotenChange.
// With SetDragDrop(true) the user may drop a node on another: it becomes the target's last
// child and its object's VaterId the target's id, for the owner to store (the tree never
// writes to the database). A node is never dropped on itself or inside its own subtree.
class TvzkcxBaum : public QTreeWidget {
    Q_OBJECT

public:
    explicit TvzkcxBaum(QWidget *Owner = nullptr);
    ~TvzkcxBaum() override;

    // Called with the tree and the selected node's object on every selection change, and by
    // ZumAnfang and SelectId; not while Aktualisierung, nor without a node.
    TvzkcxKnotenChangeEvent OnKnotenChange;

    // A node for a new object (Id, VaterId, Text cut to 255 characters) as child of Parent,
    // or at the top level when Parent is nullptr.
    QTreeWidgetItem *AddKnoten(QTreeWidgetItem *Parent, int Id, const QString &Text, int VaterId);
    // AddKnoten below the node of VaterId, else below the selected node, else at the top.
    QTreeWidgetItem *AddKnotenZuVater(int Id, int VaterId, const QString &Text);

    // Bracket mass changes: no painting and no change reports in between.
    void BeginUpdate();
    void EndUpdate();
    bool Aktualisierung() const { return FAktualisierung; }

    // Frees every node and its object without reporting, then marks the tree changed.
    void Leeren();
    // Collapses all, selects the first node, expands it one level and reports it.
    void ZumAnfang();

    // The first node in display order whose object has Id; false (nullptrs) when none.
    bool FindKnotenObj(int Id, QTreeWidgetItem *&Node, TvzkcxBaumObj *&Obj) const;
    QTreeWidgetItem *FindKnoten(int Id) const;
    // Selects the node of Id, expands it one level and reports it; false when there is none.
    bool SelectId(int Id);
    // The node's object's Id; 0 for nullptr or a node without object.
    static int GetId(const QTreeWidgetItem *Node);
    static TvzkcxBaumObj *ObjOf(const QTreeWidgetItem *Node);
    // The object's text and parent id; empty and 0 when Id has no node.
    void GetKnotenText(int Id, int &VaterId, QString &Text) const;
    // The node shows Text cut to 255 characters; the object keeps all of it.
    void SetKnotenText(int Id, const QString &Text);

    // Whether nodes may be dragged and dropped (false at creation).
    void SetDragDrop(bool Value);
    bool DragErlaubt() const { return FDragErlaubt; }
    // The node of the running drag.
    QTreeWidgetItem *DragKnoten() const { return FDragKnoten; }

    // The tree was cleared or a node was moved since the owner last reset it.
    bool Geaendert() const { return FGeaendert; }
    void SetGeaendert(bool Value) { FGeaendert = Value; }

    // The drag handlers, run by the tree's drag events while dragging is allowed.
    // Start: the selected node becomes DragKnoten.
    void BaumStartDrag();
    // Whether DragKnoten may be dropped on Target: not on itself nor inside its own subtree.
    bool BaumDragOver(const QTreeWidgetItem *Target) const;
    // Moves DragKnoten to the end of Target's children, selects it, sets the object's
    // VaterId to Target's id and marks object and tree changed; nothing when refused.
    void BaumDragDrop(QTreeWidgetItem *Target);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void KnotenChanged(QTreeWidgetItem *Node);
    // Selects Node (expanded one level) and reports it once.
    void SelectUndMelde(QTreeWidgetItem *Node);

    QTreeWidgetItem *FDragKnoten = nullptr;
    bool FGeaendert = false;
    bool FAktualisierung = false;
    bool FDragErlaubt = false;
    // Set while the tree itself moves the selection; the report follows explicitly.
    bool FStill = false;
};
