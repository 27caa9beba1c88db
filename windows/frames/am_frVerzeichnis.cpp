/*
 * Fills a tree with the files below a folder that match the masks. Each change of folder or mask
 * leads to Neuladen, which empties the tree, makes the root node and runs Scan once per mask. Scan
 * walks the subfolders and has FolderNode make the folder nodes it needs for a file. The nodes
 * carry their full path and a folder mark in item data, which the search for folders and the
 * double click rely on. FNodes counts the nodes of all masks together and ends the scan.
 */
#include "am_frVerzeichnis.h"

#include "EventGuard.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int FolderRole = Qt::UserRole + 1;

// The provider is made at the first call, when the application object already exists, and is then
// shared by all frames.
QFileIconProvider &Icons()
{
    static QFileIconProvider Provider;
    return Provider;
}

// True when the file's extension is the mask's (a wildcard in the mask's extension takes any).
bool ExtensionMatches(const QString &FileName, const QString &Mask)
{
    // QFileInfo takes the part after the last dot: "*.pdf" gives "pdf" and "*.*" gives "*". A mask
    // without a dot, such as "brief*", has an empty extension and so takes only files without one.
    const QString MaskExt = QFileInfo(Mask).suffix().trimmed();
    if (MaskExt.contains(u'*') || MaskExt.contains(u'?'))
        return true;
    // Case is ignored, so "*.pdf" also takes "PLAN.PDF".
    return QFileInfo(FileName).suffix().compare(MaskExt, Qt::CaseInsensitive) == 0;
}

}  // namespace

Tam_frVerzeichnis::Tam_frVerzeichnis(QWidget *Panel) : TjqnFrame(Panel)
{
    setObjectName(QStringLiteral("am_frVerzeichnis"));
    resize(451, 304);
    la_caption = new QLabel(this);
    la_caption->setObjectName(QStringLiteral("la_caption"));
    Baum = new QTreeWidget(this);
    Baum->setObjectName(QStringLiteral("Baum"));
    Baum->setHeaderHidden(true);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(2);
    Layout->addWidget(la_caption);
    Layout->addWidget(Baum, 1);

    ax_Big = new QAction(QStringLiteral("Große Symbole"), this);
    ax_Big->setObjectName(QStringLiteral("ax_Big"));
    ax_Big->setCheckable(true);
    ax_Small = new QAction(QStringLiteral("Kleine Symbole"), this);
    ax_Small->setObjectName(QStringLiteral("ax_Small"));
    ax_Small->setCheckable(true);
    ax_VerzeichnisOpen = new QAction(QStringLiteral("Verzeichnis öffnen"), this);
    ax_VerzeichnisOpen->setObjectName(QStringLiteral("ax_VerzeichnisOpen"));
    pu = new QMenu(this);
    pu->setObjectName(QStringLiteral("pu"));
    pu->addAction(ax_Big);
    pu->addAction(ax_Small);
    Liste1 = pu->addAction(QStringLiteral("Liste"));
    Detailansicht1 = pu->addAction(QStringLiteral("Detailansicht"));
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The position is relative to the frame and has to be turned into screen coordinates for the
    // popup.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) { pu->popup(mapToGlobal(Pos)); });
    connect(ax_Big, &QAction::triggered, this, guarded([this](bool) { ax_BigExecute(); }));
    connect(ax_Small, &QAction::triggered, this, guarded([this](bool) { ax_SmallExecute(); }));
    connect(Baum, &QTreeWidget::itemDoubleClicked, this,
            guarded([this](QTreeWidgetItem *Item, int) { BaumDblClick(Item); }));
    OnAfterCreate = [this](QObject *) { jqnFrameAfterCreate(); };
    // Sets the icon size and the matching check mark for the start. Neuladen then only shows the
    // caption for a missing folder, as neither folder nor mask is set yet.
    ax_BigExecute();
    Neuladen();
}

void Tam_frVerzeichnis::jqnFrameAfterCreate()
{
    // The frame's popup menu stands for the tree's; nodes are not dragged.
    Baum->setContextMenuPolicy(Qt::NoContextMenu);
    Baum->setDragDropMode(QAbstractItemView::NoDragDrop);
}

void Tam_frVerzeichnis::SetVerzeichnis(const QString &Path)
{
    FVerzeichnis = Path;
    la_caption->setText(Path);
    Neuladen();
}

void Tam_frVerzeichnis::SetMaske(const QString &Mask)
{
    FMaske = Mask;
    Neuladen();
}

void Tam_frVerzeichnis::AddMenuAction(QAction *Action)
{
    pu->addAction(Action);
}

void Tam_frVerzeichnis::ax_BigExecute()
{
    Baum->setIconSize(QSize(32, 32));
    // Qt has already toggled the entry when triggered arrives, so choosing the checked one again
    // would clear it. Setting both marks here keeps exactly one checked; setChecked does not emit
    // triggered, so nothing runs twice.
    ax_Big->setChecked(true);
    ax_Small->setChecked(false);
}

void Tam_frVerzeichnis::ax_SmallExecute()
{
    Baum->setIconSize(QSize(16, 16));
    ax_Small->setChecked(true);
    ax_Big->setChecked(false);
}

void Tam_frVerzeichnis::BaumDblClick(QTreeWidgetItem *Item)
{
    // Folders are left to the tree, which expands or collapses them on a double click by itself.
    if (!Item || Item->data(0, FolderRole).toBool())
        return;
    const QString Path = Item->data(0, PathRole).toString();
    if (Path.trimmed().isEmpty())
        return;
    DateiStartenEx(Path, QString(), QFileInfo(Path).absolutePath(), true);
}

void Tam_frVerzeichnis::Neuladen()
{
    la_caption->setText(QStringLiteral("Kein Verzeichnis zugeordnet."));
    Baum->clear();
    // clear() has deleted the root item, so the pointer must not be kept. The count starts again
    // at 0 with it.
    FRoot = nullptr;
    FNodes = 0;
    if (FMaske.isEmpty() || FVerzeichnis.isEmpty() || !DirExists(FVerzeichnis))
        return;
    la_caption->setText(FVerzeichnis);
    HourGlassOn();
    // Folder paths end in a slash throughout, so a child's path is made by appending its name.
    // "D:/Doku" and "D:/Doku/" both become "D:/Doku/".
    const QString Folder = QDir::cleanPath(FVerzeichnis) + u'/';
    // The root must exist before Scan, because FolderNode starts from it. It counts as a node,
    // which leaves 999 of the 1000 for the rest.
    FRoot = NewNode(nullptr, Folder, Folder, true);
    // Empty parts and blanks around a mask are dropped: "*.pdf; ;*.doc" gives two scans, one for
    // "*.pdf" and one for "*.doc".
    for (const QString &Mask : FMaske.split(u';', Qt::SkipEmptyParts)) {
        if (!Mask.trimmed().isEmpty())
            Scan(Folder, Mask.trimmed());
    }
    // The scan adds the nodes unsorted; sorting once at the end covers all levels. Folders and
    // files are ordered together by their text.
    Baum->sortItems(0, Qt::AscendingOrder);
    FRoot->setExpanded(true);
    HourGlassOff();
}

// Goes down into the subfolders before it lists the files of Folder itself. A folder without
// matching files gets no node of its own unless a subfolder needs it as a parent.
void Tam_frVerzeichnis::Scan(const QString &Folder, const QString &Mask)
{
    const QDir Dir(Folder);
    const QStringList Subfolders = Dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString &Sub : Subfolders) {
        // Checked before each step down, so that a large tree is not searched further once the
        // limit is reached.
        if (FNodes >= MaxKnoten)
            return;
        Scan(Folder + Sub + u'/', Mask);
    }
    const QStringList Files = Dir.entryList({Mask}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &File : Files) {
        if (FNodes >= MaxKnoten)
            return;
        if (!ExtensionMatches(File, Mask))
            continue;
        QTreeWidgetItem *Parent = FolderNode(Folder);
        // FolderNode may just have added nodes, so the limit is checked again before the file is
        // added.
        if (FNodes >= MaxKnoten)
            return;
        NewNode(Parent, File, Folder + File, false);
    }
}

QTreeWidgetItem *Tam_frVerzeichnis::FolderNode(const QString &Folder)
{
    // Cuts off the root's path. With the root "D:/Doku/" the folder "D:/Doku/a/b/" leaves "a/b/",
    // so the loop looks for "D:/Doku/a/" and then "D:/Doku/a/b/". For the root folder itself
    // nothing is left and the root node is returned.
    const QString Relative = Folder.mid(FRoot->data(0, PathRole).toString().size());
    QTreeWidgetItem *Node = FRoot;
    QString Path = FRoot->data(0, PathRole).toString();
    for (const QString &Name : Relative.split(u'/', Qt::SkipEmptyParts)) {
        Path += Name + u'/';
        QTreeWidgetItem *Child = nullptr;
        for (int i = 0; i < Node->childCount() && !Child; ++i) {
            // The folder mark is compared as well as the path, so only folder nodes can become
            // parents. Nodes from an earlier mask are found here and used again instead of being
            // made twice.
            if (Node->child(i)->data(0, FolderRole).toBool() && Node->child(i)->data(0, PathRole).toString() == Path)
                Child = Node->child(i);
        }
        Node = Child ? Child : NewNode(Node, Name + u'/', Path, true);
    }
    return Node;
}

QTreeWidgetItem *Tam_frVerzeichnis::NewNode(QTreeWidgetItem *Parent, const QString &Text, const QString &Path,
                                            bool IsFolder)
{
    // Without a parent the item becomes a top-level node of the tree. In both cases the tree owns
    // it and clear() deletes it.
    auto *Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(Baum);
    Item->setText(0, Text);
    Item->setData(0, PathRole, Path);
    Item->setData(0, FolderRole, IsFolder);
    Item->setIcon(0, Icons().icon(QFileInfo(Path)));
    ++FNodes;
    return Item;
}
