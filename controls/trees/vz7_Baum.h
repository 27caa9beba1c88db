#pragma once

#include "TDateTime.h"

#include <QString>
#include <QTreeWidget>

#include <functional>

class QMenu;
class TvzkBaum;

// The data object of one node of a TvzkBaum: an id, the level and the ids of its neighbours,
// filled by the tree's walks. The tree owns the objects of its nodes: a node that is deleted
// (ClearKnoten, the menu's delete, the tree's end) frees its object.
class TvzkBaumObj {
public:
    virtual ~TvzkBaumObj() = default;

    QString Text;
    // Sets Text and the node's caption (its first 255 characters).
    void SetText(const QString &Value);

    TvzkBaum *Baum = nullptr;
    QTreeWidgetItem *Knoten = nullptr;
    int ID = 0;
    // The node's absolute index in display order, set when saving.
    int LfdNr = 0;
    // Level, 0 = top.
    int Ebene = 0;
    // Outline number ("1.2."), set by the numbering after every change of the tree's shape.
    QString Nummer;
    int VaterID = -1;
    int NaechsterID = -1;
    int VorherigerID = -1;
    int DavorID = -1;
    int DanachID = -1;
    int ErstesKindID = -1;
    // The node is the tree's first node.
    bool IstErster = false;
    // Left out of the id lists and the subtree callback.
    bool Ausgeblendet = false;

    // GetUnterEbeneIDs, GetAlleUnterIDs of this object's id.
    QString GetUnterEbene() const;
    QString GetAlleUnterIDs() const;
    // The id of the node's own top-level ancestor (itself at the top), ";", then
    // GetElternPfad of its id.
    QString GetPfad() const;
    // Nummer while the tree has fewer than 2 nodes below the top level, else the text after
    // its first "." (trimmed).
    QString GetNummerText() const;
};

// A file or folder loaded by TvzkBaum::LadeVerzeichnis.
class TvzkBaumDateiObj : public TvzkBaumObj {
public:
    QString Pfad;
    bool IstVerzeichnis = false;
    // The file's modification time (0 when unknown).
    TDateTime Datum;
};

// A tree whose every node carries a TvzkBaumObj. It offers a context menu ("Neuer Eintrag",
// "Neuer Untereintrag", "Eintrag löschen", "Alles aufklappen", "Alles zuklappen"), moving
// entries by drag and drop with the placement dialog, a changed flag, id lists over the
// structure and a loader that fills it from a folder on disk.
class TvzkBaum : public QTreeWidget {
    Q_OBJECT
public:
    // Where a moved node goes relative to the target (the placement dialog's choices).
    enum class TAttachMode { Vor, ErsterGeschwister, LetzterGeschwister, ErstesKind, LetztesKind };

    explicit TvzkBaum(QWidget *parent = nullptr);
    ~TvzkBaum() override;

    // Inserts a node for Obj relative to the selected node S (none: last top-level node;
    // Ebene = S's level: last sibling of S; greater: last child of S; smaller: last sibling
    // of S's nearest ancestor at that level, else last top-level node), selects it and marks
    // the tree changed. The node's text is the first 255 characters of Obj.Text; the tree
    // takes ownership of Obj.
    void AddKnoten(int Ebene, TvzkBaumObj *Obj);
    // Obj.ID := NextID, then AddKnoten.
    void AddObj(int Ebene, TvzkBaumObj *Obj);
    // The highest id handed out or added plus 1 (which becomes the highest id).
    int NextID();
    // Frees every node with its object and marks the tree changed.
    void ClearKnoten();
    // True: begins a bulk change (no change events, no changed flag). False: ends it,
    // renumbers and runs the selection-change handling once.
    void SetUpdating(bool Value);
    bool Updating() const { return FUpdating; }
    // Read-only use: no context menu, no dragging.
    void NurAnzeigen();

    bool FindID(int ID, QTreeWidgetItem *&Node, TvzkBaumObj *&Obj) const;
    bool SelectID(int ID);
    // The first node whose text equals Text (trimmed, ignoring case).
    bool SelectText(const QString &Text);
    // The first node whose object (a TvzkBaumDateiObj) has exactly this Pfad.
    bool SelectPfad(const QString &Pfad);
    bool SelectFirst();
    TvzkBaumObj *GetSelectedObj() const;
    TvzkBaumObj *GetFirstObj() const;
    // -1 when none.
    int GetSelectedID() const;
    int GetFirstID() const;
    // The selected object's Ebene, -1 when nothing is selected.
    int GetSelectedLevel() const;

    // Id lists: each id in decimal followed by ";".
    // The ids of the node's direct children (without Ausgeblendet ones).
    QString GetUnterEbeneIDs(int ID) const;
    // The ids of all the node's descendants in display order (without Ausgeblendet ones).
    QString GetAlleUnterIDs(int ID);
    // The ids from the ancestor just below the top level down to the node itself.
    QString GetElternPfad(int ID) const;
    // The number of nodes below the top level.
    int CountUnterKnoten() const;

    // Visits Node and the following nodes of its subtree in display order, filling their
    // neighbour ids, and calls Callback for every object that is not Ausgeblendet.
    void WalkSubtree(QTreeWidgetItem *Node, const std::function<void(TvzkBaumObj *)> &Callback);
    // For every node in display order: LfdNr := its absolute index, then OnKnotenSpeichern.
    void SpeichernAlle();
    // Moves Node relative to Target, updates its objects' levels, selects it, marks the tree
    // changed and fires OnKnotenMoved. Nothing when Target is Node or lies inside it.
    void MoveKnoten(QTreeWidgetItem *Node, QTreeWidgetItem *Target, TAttachMode Mode);
    // Asks OnEintragDelete about the selected node and deletes it with its children when
    // allowed (the menu's "Eintrag löschen").
    void EintragLoeschen();

    bool Geaendert() const { return FGeaendert; }
    // Ignored while updating; setting it fires OnGeaendert.
    void SetGeaendert(bool Value);

    // Fills the tree from a folder: a root folder node, then for each mask of Masken (";"
    // separated) the matching files of the folder and its subfolders (tree mode: below
    // nodes of the folders that hold them; Flach: directly below the root) while the tree
    // holds at most MaxAnzahl nodes; sorted by text. The node count, -1 when the folder does
    // not exist (the tree stays empty).
    int LadeVerzeichnis(const QString &Verzeichnis, const QString &Masken, bool Flach, int MaxAnzahl);

    QMenu *PopupMenu() const { return FPopupMenu; }

    std::function<void(QObject *Sender, int aAltesLevel, TvzkBaumObj *aAlterKnoten, int aNeuesLevel,
                       TvzkBaumObj *aNeuerKnoten)>
        OnKnotenChange;
    std::function<void(QObject *Sender, TvzkBaumObj *aKnoten)> OnKnotenMoved;
    std::function<void(QObject *Sender, int aLevel, TvzkBaumObj *aKnoten)> OnKnotenSpeichern;
    std::function<void(QObject *Sender)> OnNeuerEintrag;
    std::function<void(QObject *Sender)> OnNeuerUnterEintrag;
    // True allows the deletion; the tree then frees the objects itself.
    std::function<bool(QObject *Sender, TvzkBaumObj *aKnoten, bool HasChildren)> OnEintragDelete;
    std::function<void(QObject *Sender)> OnGeaendert;

    static TvzkBaumObj *ObjOf(const QTreeWidgetItem *Node);
    static int LevelOf(const QTreeWidgetItem *Node);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void KnotenChanged(QTreeWidgetItem *Current);
    void LabelEdited(QTreeWidgetItem *Node);
    // Frees a node, its children and their objects.
    void DeleteNode(QTreeWidgetItem *Node);
    // Outline numbers and neighbour ids of every node.
    void Nummerieren();
    void FillNeighbours(QTreeWidgetItem *Node, int Index, const QList<QTreeWidgetItem *> &Order);
    QList<QTreeWidgetItem *> DisplayOrder() const;
    void SortAll(QTreeWidgetItem *Parent);
    void ScanFolder(const QString &Folder, const QString &Mask, bool Flach, int MaxAnzahl, const QString &Root);
    void AddPfad(const QString &Folder, const QString &Root);

    QMenu *FPopupMenu;
    QTreeWidgetItem *FDragNode = nullptr;
    QTreeWidgetItem *FLastNode = nullptr;
    bool FGeaendert = false;
    bool FUpdating = false;
    bool FShowingText = false;
    int FMaxID = 0;
};
