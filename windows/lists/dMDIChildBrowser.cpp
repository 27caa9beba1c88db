#include "dMDIChildBrowser.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "ListWindowCore.h"
#include "am_InterneDatensatzanzeige.h"
#include "MainForm.h"
#include "dm_Datenbank.h"
#include "vz7_BrowserPanel.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

Td_MDIChildBrowser::Td_MDIChildBrowser(QWidget *parent)
    : TJqnForm(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans)
{
    setObjectName(QStringLiteral("d_MDIChildBrowser"));

    ax_Neu = BrowserAktion(this, "ax_Neu", QStringLiteral("Neu"), {});
    ax_Neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ax_Kopie = BrowserAktion(this, "ax_Kopie", QStringLiteral("Kopie"), {});
    ax_Kopie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    ax_Kopie->setEnabled(false);
    ax_Kopie->setVisible(false);
    ax_Del = BrowserAktion(this, "ax_Del", QStringLiteral("Löschen"), {});
    ax_Del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ax_Edit = BrowserAktion(this, "ax_Edit", QStringLiteral("Bearbeiten"), {});
    ax_Zurueck = BrowserAktion(this, "ax_Zurueck", QStringLiteral("Anfang"), [this] { ax_ZurueckExecute(); });
    ax_Zurueck->setToolTip(QStringLiteral("Zurück zum Startbildschirm"));
    ax_InterneAnzeige = BrowserAktion(this, "ax_InterneAnzeige", QStringLiteral("Interne Datensatzanzeige"),
                                      [this] { ax_InterneAnzeigeExecute(); });

    FRahmen = BaueBrowserRahmen(this, ax_Zurueck, 41, 424);
    tb = FRahmen.tb;
    Splitter1 = FRahmen.Splitter1;
    pa_Left = FRahmen.pa_Left;
    pa_Right = FRahmen.pa_Right;
    sb = FRahmen.sb;
    mm = new QMenuBar(this);
    mm->setObjectName(QStringLiteral("mm"));
    layout()->setMenuBar(mm);

    pc = new QTabWidget(pa_Right);
    pc->setObjectName(QStringLiteral("pc"));
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { pcChange(); }));
    pa_Button = BrowserPanel(pa_Right, "pa_Button");
    pa_Button->setFixedHeight(31);
    bb_Del = AktionsKnopf(pa_Button, "bb_Del", ax_Del);
    bb_Kopie = AktionsKnopf(pa_Button, "bb_Kopie", ax_Kopie);
    bb_Neu = AktionsKnopf(pa_Button, "bb_Neu", ax_Neu);
    bb_Edit = AktionsKnopf(pa_Button, "bb_Edit", ax_Edit);
    pa_ButtonRight = BrowserPanel(pa_Button, "pa_ButtonRight");
    auto *buttons = new QHBoxLayout(pa_Button);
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

    ds = new FbDataSource(&dt, this);
    ds->setObjectName(QStringLiteral("ds"));

    pa_Nav = BrowserPanel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(24);
    la_Suchbegriff = new QLabel(pa_Nav);
    la_Suchbegriff->setObjectName(QStringLiteral("la_Suchbegriff"));
    pa_Filter = BrowserPanel(pa_Nav, "pa_Filter");
    pa_NavR = BrowserPanel(pa_Nav, "pa_NavR");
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

    PAR = BaueLayoutPAR(this, FRahmen);

    FEreignisse = std::make_unique<TBrowserEreignisse>(dt);
    FEreignisse->DataChanged = [this] {
        if (dt.isOpen())
            dtAfterOpen();
    };
    FEreignisse->AfterScroll = [this] { DoAfterScroll(); };
    FEreignisse->RowsRemoved = [this] { RecordCount(); };

    SetFormParentFont(this);
    SetMainFormSize(true);
    SetNurLesen(false);
    if (pc->count() > 0)
        pc->setCurrentIndex(0);
    BeiMdiAktivierung(this, [] {});
    OnAfterCreate = [this](QObject *) { JqnFormAfterCreate(); };
}

Td_MDIChildBrowser::~Td_MDIChildBrowser()
{
    PAR->SpeichernOhneFehler();
    // The source and the list listen to dt, which goes before the window's children.
    delete ds;
}

void Td_MDIChildBrowser::JqnFormAfterCreate()
{
    PAR->Laden();
    SetSuchbegriff(QString());
    gr->SetFocus();
    Refresh();
}

void Td_MDIChildBrowser::Refresh()
{
    LoadData();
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
    if (Event->text().size() != 1)
        return;
    Event->accept();
    runGuarded([this, Event] {
        SuchTextTaste(SuchText, Event->text().at(0), TSuchEingabe::Alle);
        sb->SetPanelText(0, SuchText);
        LoadData();
    });
}

void Td_MDIChildBrowser::ax_ZurueckExecute()
{
    PostWindowMessage(mainForm(), WM_NAVIGATE, 1, 0);
}

void Td_MDIChildBrowser::ax_InterneAnzeigeExecute()
{
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
}

void Td_MDIChildBrowser::navRefreshClick()
{
    ShowRecordId = 0;
    Suchbegriff.clear();
    NeuLadenAufDatensatz(dt, [this] { Refresh(); });
}

void Td_MDIChildBrowser::pcChange()
{
    pa_Button->setVisible(ButtonReiheSichtbar(dt, pc));
}

bool Td_MDIChildBrowser::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    if (Msg == WM_RELOADLIST) {
        if (!IstEigenesFenster(this, WParam))
            Refresh();
        return true;
    }
    return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
}

void Td_MDIChildBrowser::dtAfterOpen()
{
    RecordCount();
    DoAfterScroll();
}

void Td_MDIChildBrowser::RecordCount()
{
    const int count = ListenAnzahl(dt, TZaehlRegel::Distinct);
    sb->SetPanelText(1, QString::number(count));
    ax_InterneAnzeige->setEnabled(count > 0);
}
