#pragma once

#include "JqnFrame.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The files of a folder and its subfolders that match a list of masks, as a tree with the
// system's file icons: one root node for the folder, below it the folders that hold matching
// files and the files, sorted by name; at most 1000 nodes. A double click opens a file with
// the desktop's program for it. The caption shows the folder, or "Kein Verzeichnis
// zugeordnet." when there is no folder, no mask or the folder does not exist.
class Tam_frVerzeichnis : public TjqnFrame {
    Q_OBJECT

public:
    // The frame on Panel, with large icons.
    explicit Tam_frVerzeichnis(QWidget *Panel);

    static constexpr int MaxKnoten = 1000;

    QLabel *la_caption;
    QTreeWidget *Baum;
    QAction *ax_Big;              // "Große Symbole"
    QAction *ax_Small;            // "Kleine Symbole"
    QAction *ax_VerzeichnisOpen;  // "Verzeichnis öffnen"; owners attach its work
    QMenu *pu;
    QAction *Liste1;
    QAction *Detailansicht1;

    const QString &Verzeichnis() const { return FVerzeichnis; }
    const QString &Maske() const { return FMaske; }
    // The folder is shown in the caption and the tree is loaded anew.
    void SetVerzeichnis(const QString &Path);
    // ";"-separated masks such as "*.pdf;*.doc"; the tree is loaded anew.
    void SetMaske(const QString &Mask);
    void Neuladen();
    // Appends a popup entry for Action.
    void AddMenuAction(QAction *Action);

    void ax_BigExecute();
    void ax_SmallExecute();
    // Opens the file of Item (nothing for folders), in its own folder.
    void BaumDblClick(QTreeWidgetItem *Item);

protected:
    void jqnFrameAfterCreate();

private:
    // Adds the files of Folder matching Mask (subfolders first, depth first).
    void Scan(const QString &Folder, const QString &Mask);
    // The node of Folder below the root, made with its missing parents.
    QTreeWidgetItem *FolderNode(const QString &Folder);
    QTreeWidgetItem *NewNode(QTreeWidgetItem *Parent, const QString &Text, const QString &Path, bool IsFolder);

    QString FVerzeichnis;
    QString FMaske;
    QTreeWidgetItem *FRoot = nullptr;
    int FNodes = 0;
};
