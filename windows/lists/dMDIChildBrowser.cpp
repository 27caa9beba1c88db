/*
 * Builds a list window with the browse panel gr on the left and the tab control pc above the
 * edit-button row on the right. The constructor creates the actions before the controls that show
 * them and leaves the four edit actions without work of their own, so a descendant connects them.
 * Once the window exists, JqnFormAfterCreate loads the stored layout, and SetSuchbegriff leads to
 * the descendant's LoadData. When dt opens, dtAfterOpen updates the count and then calls
 * DoAfterScroll; later moves call DoAfterScroll alone.
 */
#include "dMDIChildBrowser.h"

#include "EventGuard.h"
#include "FlowLayout.h"
#include "vz7_BrowserPanel.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const TListArt kArt{
    .Name = "d_MDIChildBrowser",
    .Zaehlregel = TZaehlRegel::Distinct,
    .SuchEingabe = TSuchEingabe::Alle,
    .BackMessage = WM_NAVIGATE,
    .BackWParam = 1,
    .KnopfBreite = 41,
};

}  // namespace

Td_MDIChildBrowser::Td_MDIChildBrowser(QWidget *parent) : Td_ListBrowser(kArt, parent)
{
    // The empty handler means that triggering does nothing until a descendant connects to the
    // action's triggered signal; buttons, menu entries and the nav...Click handlers all go through
    // the same action.
    ax_Neu = Aktion("ax_Neu", QStringLiteral("Neu"), {});
    ax_Neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ax_Kopie = Aktion("ax_Kopie", QStringLiteral("Kopie"), {});
    ax_Kopie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    ax_Kopie->setEnabled(false);
    ax_Kopie->setVisible(false);
    ax_Del = Aktion("ax_Del", QStringLiteral("Löschen"), {});
    ax_Del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ax_Edit = Aktion("ax_Edit", QStringLiteral("Bearbeiten"), {});

    mm = new QMenuBar(this);
    mm->setObjectName(QStringLiteral("mm"));
    layout()->setMenuBar(mm);

    pc = new QTabWidget(pa_Right);
    pc->setObjectName(QStringLiteral("pc"));
    // The tab control emits currentChanged when its first page is added, and pcChange then touches
    // pa_Button. Pages may therefore be added only after the next line has created that panel.
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { pcChange(); }));
    pa_Button = Panel(pa_Right, "pa_Button");
    // As high as its buttons at the chosen font size, never lower than the usual 31 pixels;
    // buttons that do not fit the panel's width at a large font go on to a second row.
    pa_Button->setMinimumHeight(31);
    pa_Button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    bb_Del = AktionsKnopf(pa_Button, "bb_Del", ax_Del);
    bb_Kopie = AktionsKnopf(pa_Button, "bb_Kopie", ax_Kopie);
    bb_Neu = AktionsKnopf(pa_Button, "bb_Neu", ax_Neu);
    bb_Edit = AktionsKnopf(pa_Button, "bb_Edit", ax_Edit);
    pa_ButtonRight = Panel(pa_Button, "pa_ButtonRight");
    auto *buttons = new TFlowLayout(pa_Button);
    buttons->setContentsMargins(4, 3, 4, 3);
    for (QWidget *button : {bb_Del, bb_Kopie, bb_Neu, bb_Edit})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(pa_ButtonRight);
    auto *right = new QVBoxLayout(pa_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(pc, 1);
    right->addWidget(pa_Button);

    pa_Nav = Panel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(24);
    la_Suchbegriff = new QLabel(pa_Nav);
    la_Suchbegriff->setObjectName(QStringLiteral("la_Suchbegriff"));
    pa_Filter = Panel(pa_Nav, "pa_Filter");
    pa_NavR = Panel(pa_Nav, "pa_NavR");
    auto *navLayout = new QHBoxLayout(pa_Nav);
    navLayout->setContentsMargins(4, 0, 0, 0);
    navLayout->addWidget(la_Suchbegriff);
    navLayout->addWidget(pa_Filter, 1);
    navLayout->addWidget(pa_NavR);

    gr = new TvzkBrowserPanel(pa_Left);
    gr->setObjectName(QStringLiteral("gr"));
    gr->SetBrowserPanelModus(bp_RowSelect);
    gr->vzkAutoRefresh = true;
    gr->SetDataSource(ds);
    gr->OnRefreshClick = [this](QObject *) { navRefreshClick(); };
    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pa_Nav);
    left->addWidget(gr, 1);

    // "Abbruch" and "Speichern" are menu entries without work of their own.
    pugr = gr->PopupMenu();
    pugr->addAction(ax_Kopie);
    pugr->addAction(QStringLiteral("Abbruch"))->setShortcut(QKeySequence(Qt::Key_Escape));
    pugr->addAction(ax_Neu);
    pugr->addAction(QStringLiteral("Speichern"))->setShortcut(QKeySequence(Qt::Key_F2));
    pugr->addSeparator();
    pugr->addAction(ax_InterneAnzeige);

    ListeHoeren();
    SetMainFormSize(true);
    SetNurLesen(false);
    if (pc->count() > 0)
        pc->setCurrentIndex(0);
    MdiAktivierungFolgen();
}

Td_MDIChildBrowser::~Td_MDIChildBrowser()
{
    // Child widgets are deleted only in the base destructors, after this body, so the panels whose
    // widths are stored still exist here.
    PAR->SpeichernOhneFehler();
}

void Td_MDIChildBrowser::JqnFormAfterCreate()
{
    // The layout comes first, so that the list is filled into panels that already have their
    // stored widths.
    PAR->Laden();
    SetSuchbegriff(QString());
    gr->SetFocus();
    Refresh();
}

void Td_MDIChildBrowser::SetNurLesen(bool Flag)
{
    NurLesen = Flag;
    gr->SetColorGrid(ListenFarbe(Flag));
    pa_Button->setVisible(!Flag);
}

void Td_MDIChildBrowser::SetSuchbegriff(const QString &Text)
{
    Suchbegriff = Text;
    ZeigeSuchbegriff(la_Suchbegriff, pa_Filter, Text);
    LoadData();
}

void Td_MDIChildBrowser::navNewClick()
{
    ax_Neu->trigger();
}

void Td_MDIChildBrowser::navEditClick()
{
    ax_Edit->trigger();
}

void Td_MDIChildBrowser::navDelClick()
{
    ax_Del->trigger();
}

void Td_MDIChildBrowser::mm_BackClick()
{
    close();
}

void Td_MDIChildBrowser::grKeyPress(QKeyEvent *Event)
{
    // Keys that produce no text, such as the arrow keys, leave here without touching the event's
    // accepted flag.
    if (Event->text().size() != 1)
        return;
    Event->accept();
    runGuarded([this, Event] { SuchTaste(Event->text().at(0)); });
}

void Td_MDIChildBrowser::navRefreshClick()
{
    ShowRecordId = 0;
    // Cleared directly instead of through SetSuchbegriff, which would run LoadData once more in
    // front of the Refresh below.
    Suchbegriff.clear();
    // The reload is handed over as a function so that the helper can note the record before it and
    // look for it afterwards.
    NeuLadenAufDatensatz(dt, [this] { Refresh(); });
}

void Td_MDIChildBrowser::pcChange()
{
    pa_Button->setVisible(ButtonReiheSichtbar(dt, pc));
}

void Td_MDIChildBrowser::dtAfterOpen()
{
    // The count is updated first, so a DoAfterScroll that throws cannot leave the previous count
    // standing.
    RecordCount();
    DoAfterScroll();
}

void Td_MDIChildBrowser::dtAfterScroll()
{
    DoAfterScroll();
}

