/*
 * Keeps a tree of blog categories in step with the database and starts the runs that write the
 * site. The tree's callbacks and the toolbar actions end in the same methods, which leave storing
 * to dmBlog() and writing pages to dmBlogToTemplate(). After a category is added, edited or
 * deleted, the category list is loaded again, a node is selected and BaumKnotenChange brings the
 * card up to date. The card is drawn later from the event loop, so it follows whatever node is
 * selected by then. The site runs write first and open a page afterwards.
 */
#include "blog_Baum.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "SingleInstances.h"
#include "blog_KategorienEingabe.h"
#include "blog_ParGlobal.h"
#include "dm_Blog.h"
#include "dm_BlogToTemplate.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "rv_BlogKategorieKarte.h"
#include "vz7_Baum.h"
#include "vz7_sys.h"

#include <QAction>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

Tam_BlogBaum::Tam_BlogBaum(QWidget *parent) : Td_MDIChild(parent)
{
    setObjectName(QStringLiteral("am_BlogBaum"));
    setWindowTitle(QStringLiteral("Blog-Baum"));
    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    Baum = new TvzkBaum(splitter);
    Baum->setObjectName(QStringLiteral("Baum"));
    pc = new QTabWidget(splitter);
    pc->setObjectName(QStringLiteral("pc"));
    ts_Kategorie = new QWidget;
    ts_Kategorie->setObjectName(QStringLiteral("ts_Kategorie"));
    auto *layout = new QVBoxLayout(ts_Kategorie);
    layout->setContentsMargins(0, 0, 0, 0);
    Karte = new Tam_rvBlogKategorieKarte(ts_Kategorie);
    layout->addWidget(Karte);
    pc->addTab(ts_Kategorie, QStringLiteral("Kategorie"));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 600});
    InsertClient(splitter);

    // Handler is a pointer to a member function, which is why the two actions with lambdas below
    // are built by hand. The action must exist before it goes on the toolbar and is connected.
    const auto aktion = [this](QAction *&Action, const char *Name, const QString &Caption, auto Handler) {
        Action = new QAction(Caption, ax);
        Action->setObjectName(QString::fromLatin1(Name));
        tb->addAction(Action);
        connect(Action, &QAction::triggered, this, guarded([this, Handler](bool) { (this->*Handler)(); }));
    };
    aktion(ax_Neu, "ax_Neu", QStringLiteral("Neu"), &Tam_BlogBaum::ax_NeuExecute);
    aktion(ax_Edit, "ax_Edit", QStringLiteral("Bearbeiten"), &Tam_BlogBaum::ax_EditExecute);
    aktion(ax_Del, "ax_Del", QStringLiteral("Löschen"), &Tam_BlogBaum::ax_DelExecute);
    tb->addSeparator();
    aktion(ax_BaumToTemplateAlles, "ax_BaumToTemplateAlles", QStringLiteral("Komplett"),
           &Tam_BlogBaum::ax_BaumToTemplateAllesExecute);
    aktion(ax_BaumToTemplateEinzeln, "ax_BaumToTemplateEinzeln", QStringLiteral("Aktuelle Kategorie"),
           &Tam_BlogBaum::ax_BaumToTemplateEinzelnExecute);
    aktion(ax_ArchivAusgeben, "ax_ArchivAusgeben", QStringLiteral("Archiv ausgeben"), &Tam_BlogBaum::ax_ArchivAusgebenExecute);
    aktion(ax_Baumausgeben, "ax_Baumausgeben", QStringLiteral("Baum ausgeben"), &Tam_BlogBaum::ax_BaumausgebenExecute);
    tb->addSeparator();
    ax_BaumToPirol = new QAction(QStringLiteral("Pirol"), ax);
    ax_BaumToPirol->setObjectName(QStringLiteral("ax_BaumToPirol"));
    tb->addAction(ax_BaumToPirol);
    connect(ax_BaumToPirol, &QAction::triggered, this, guarded([](bool) {
                ShowInfoBox(QStringLiteral("Die ausgewählte Funktion\rwird in dieser Programmversion nicht unterstützt."));
            }));
    ax_PirolToHTML = new QAction(QStringLiteral("HTML ins Clipboard"), ax);
    ax_PirolToHTML->setObjectName(QStringLiteral("ax_PirolToHTML"));
    tb->addAction(ax_PirolToHTML);
    connect(ax_PirolToHTML, &QAction::triggered, this, guarded([this](bool) {
                if (TvzkBaumObj *obj = Baum->GetSelectedObj())
                    dmBlog().CategoryToClipboard(obj->ID);
            }));

    Baum->OnKnotenChange = [this](QObject *, int, TvzkBaumObj *, int, TvzkBaumObj *Neu) { BaumKnotenChange(Neu); };
    // Sender is cast without a check, which holds because the callback is set on Baum alone.
    Baum->OnKnotenMoved = [](QObject *Sender, TvzkBaumObj *) { dmBlog().SaveCategoryTree(*static_cast<TvzkBaum *>(Sender)); };
    Baum->OnEintragDelete = [this](QObject *, TvzkBaumObj *Knoten, bool) { return BaumEintragDelete(Knoten); };
    Baum->OnNeuerEintrag = [this](QObject *) { ax_NeuExecute(); };
    // An entry beside the selected node and one below it start the same way: the place is decided
    // by the parent chosen in the editor, not by the node selected in the tree.
    Baum->OnNeuerUnterEintrag = [this](QObject *) { ax_NeuExecute(); };
}

Tam_BlogBaum::~Tam_BlogBaum() = default;

void Tam_BlogBaum::RefreshData()
{
    // Showing the card lets events run, among them a refresh the window asked for earlier.
    if (FFuellt)
        return;
    FFuellt = true;
    // Clears the flag when the function is left, also by an exception; otherwise one failed
    // refresh would block all later ones.
    struct Ende {
        bool &f;
        ~Ende() { f = false; }
    } ende{FFuellt};
    dmBlog().FillCategoryTree(*Baum);
    Baum->SelectFirst();
    // With an empty tree there is no selected object, and the card is shown for id 0.
    BaumKnotenChange(Baum->GetSelectedObj());
    ax_BaumToPirol->setEnabled(dmPAR().GetBool(QStringLiteral("PIROL_LOKAL"), true));
}

void Tam_BlogBaum::BaumKnotenChange(TvzkBaumObj *Knoten)
{
    // The node passed in is ignored because it may be out of date, or gone, when the timer fires.
    // The selection is read at that moment instead, so several quick changes all end with the
    // same, last node on the card. Having this window as the timer's context keeps the call from
    // running after the window is destroyed.
    Q_UNUSED(Knoten);
    // Shown once the tree's own change is done: the card lets events run while it draws.
    QTimer::singleShot(0, this, guarded([this] {
                           TvzkBaumObj *obj = Baum->GetSelectedObj();
                           Karte->ShowCategory(obj ? obj->ID : 0, obj);
                       }));
}

bool Tam_BlogBaum::BaumEintragDelete(TvzkBaumObj *Knoten)
{
    // A missing node or a refused deletion leaves the tree as it is. False is the answer in these
    // cases as well as after success, so the result doesn't tell whether a category was deleted.
    if (!Knoten || !dmBlog().DeleteCategory(*Knoten, *Baum))
        return false;
    // The tree is drawn anew from what was saved, so it does not delete the node itself.
    dmBlog().LoadCategoryList();
    dmBlog().FillCategoryTree(*Baum);
    Baum->SelectFirst();
    BaumKnotenChange(Baum->GetSelectedObj());
    return false;
}

void Tam_BlogBaum::ax_NeuExecute()
{
    const int id = Tam_BlogKategorienEingabe().EditCategory(0);
    if (id == 0)
        return;
    // Made on the heap because the tree keeps it as the node's object; it must not be a local
    // variable or be freed here.
    auto *obj = new TvzkBaumObj;
    dmBlog().LoadCategoryNode(id, *obj);
    // The new node goes below the parent the editor stored, at the end of its children.
    QTreeWidgetItem *vater = nullptr;
    TvzkBaumObj *vaterObj = nullptr;
    // AddKnoten takes a level but no parent, so the parent is selected first to fix the place. A
    // parent on level 1 gives its new child level 2.
    if (obj->VaterID > 0 && Baum->FindID(obj->VaterID, vater, vaterObj)) {
        Baum->SelectID(obj->VaterID);
        Baum->AddKnoten(TvzkBaum::LevelOf(vater) + 1, obj);
    } else {
        // Reached when the category has no parent, or when its parent isn't in the tree: the node
        // then starts at the top level.
        Baum->AddKnoten(0, obj);
    }
    // Adding a node is not a move, so the tree is saved explicitly. This comes before the list is
    // loaded, which then includes the new position.
    dmBlog().SaveCategoryTree(*Baum);
    dmBlog().LoadCategoryList();
    Baum->SelectID(id);
    BaumKnotenChange(Baum->GetSelectedObj());
}

void Tam_BlogBaum::ax_EditExecute()
{
    TvzkBaumObj *obj = Baum->GetSelectedObj();
    if (!obj)
        return;
    // Copied because the tree is filled anew below, after which obj must not be used.
    const int id = obj->ID;
    if (Tam_BlogKategorienEingabe().EditCategory(id) == 0)
        return;
    dmBlog().LoadCategoryList();
    dmBlog().FillCategoryTree(*Baum);
    // A parent chosen in the editor moves the node there, which saves the tree.
    TvzkBaumObj gelesen;
    dmBlog().LoadCategoryNode(id, gelesen);
    QTreeWidgetItem *knoten = nullptr, *vater = nullptr;
    TvzkBaumObj *knotenObj = nullptr, *vaterObj = nullptr;
    if (Baum->FindID(id, knoten, knotenObj)) {
        // A null parent means the node is at the top level. Say node 7 lies below 3: a stored
        // parent of 5 makes it the last child of 5, a stored parent of 0 puts it behind the last
        // top-level node, and a stored parent of 3 moves nothing. A stored parent that the tree
        // doesn't hold moves nothing either.
        const QTreeWidgetItem *bisher = knoten->parent();
        if (gelesen.VaterID > 0 && Baum->FindID(gelesen.VaterID, vater, vaterObj) && vater != bisher)
            Baum->MoveKnoten(knoten, vater, TvzkBaum::TAttachMode::LetztesKind);
        else if (gelesen.VaterID <= 0 && bisher && Baum->topLevelItemCount() > 0)
            Baum->MoveKnoten(knoten, Baum->topLevelItem(Baum->topLevelItemCount() - 1),
                             TvzkBaum::TAttachMode::LetzterGeschwister);
        dmBlog().LoadCategoryList();
    }
    Baum->SelectID(id);
    BaumKnotenChange(Baum->GetSelectedObj());
}

void Tam_BlogBaum::ax_DelExecute()
{
    if (Baum->GetSelectedObj())
        Baum->EintragLoeschen();
}

void Tam_BlogBaum::ax_BaumToTemplateAllesExecute()
{
    QString ziel = dmBlog().LocalTarget();
    // Without a target folder, an administrator gets the settings dialog and the target is read
    // once more. If it is still empty, the run ends before anything is written.
    if (ziel.isEmpty()) {
        if (!dmRecht().CheckAdminModus())
            return;
        ParGlobalBlogAusfuehren();
        ziel = dmBlog().LocalTarget();
        if (ziel.isEmpty())
            return;
    }
    dmBlogToTemplate().PublishAll(ziel);
    dmBlog().ShowPage(QStringLiteral("index.php"));
}

void Tam_BlogBaum::ax_BaumToTemplateEinzelnExecute()
{
    TvzkBaumObj *obj = Baum->GetSelectedObj();
    // The file name is empty when no category is selected or none was written; the start page is
    // then opened in its place.
    const QString datei = obj ? dmBlogToTemplate().WriteOneCategory(obj->ID, dmBlog().LocalTarget()) : QString();
    dmBlog().ShowPage(datei.isEmpty() ? QStringLiteral("index.php") : datei);
}

void Tam_BlogBaum::ax_ArchivAusgebenExecute()
{
    // The year is that of the program's working date: with 15 March 2024 set there, the archive of
    // 2024 is written.
    const QString datei =
        dmBlogToTemplate().WriteArchiveYear(Clocks::workingDate().toDate().year(), dmBlog().LocalTarget());
    dmBlog().ShowPage(datei.isEmpty() ? QStringLiteral("index.php") : datei);
}

void Tam_BlogBaum::ax_BaumausgebenExecute()
{
    dmBlogToTemplate().WriteTree(dmBlog().LocalTarget());
    dmBlog().ShowPage(QStringLiteral("index.php"));
}

Tam_BlogBaum &am_BlogBaum()
{
    return SingleInstance<Tam_BlogBaum>::get();
}

void FreeAm_BlogBaum()
{
    SingleInstance<Tam_BlogBaum>::release();
}
