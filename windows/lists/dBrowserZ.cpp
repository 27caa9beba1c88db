#include "dBrowserZ.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "ListWindowCore.h"
#include "am_InterneDatensatzanzeige.h"
#include "MainForm.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "vz7_BrowserPanel.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

Td_BrowserZ::Td_BrowserZ(QWidget *parent)
    : TJqnForm(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans)
{
    setObjectName(QStringLiteral("d_BrowserZ"));

    ax_Zurueck = BrowserAktion(this, "ax_Zurueck", QStringLiteral("Anfang"), [this] { ax_ZurueckExecute(); });
    ax_Zurueck->setToolTip(QStringLiteral("Zurück zum Startbildschirm"));
    ax_InterneAnzeige = BrowserAktion(this, "ax_InterneAnzeige", QStringLiteral("Interne Datensatzanzeige"),
                                      [this] { ax_InterneAnzeigeExecute(); });
    ax_SQLToClipboard = BrowserAktion(this, "ax_SQLToClipboard", QStringLiteral("SQLToClipboard"),
                                      [this] { ax_SQLToClipboardExecute(); });
    ax_SQLToClipboard->setToolTip(QStringLiteral("SQL-Anweisung ins Clipboard kopieren"));
    const auto invisible = [this](const char *Name, const QString &Caption) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        action->setVisible(false);
        return action;
    };
    ax_Neu = invisible("ax_Neu", QStringLiteral("Neu"));
    ax_Edit = invisible("ax_Edit", QStringLiteral("Bearbeiten"));
    ax_Kopie = invisible("ax_Kopie", QStringLiteral("Kopie"));
    ax_Del = invisible("ax_Del", QStringLiteral("Löschen"));

    FRahmen = BaueBrowserRahmen(this, ax_Zurueck, 42, 424);
    tb = FRahmen.tb;
    Splitter1 = FRahmen.Splitter1;
    pa_Left = FRahmen.pa_Left;
    pa_Right = FRahmen.pa_Right;
    sb = FRahmen.sb;

    ds = new FbDataSource(&dt, this);
    ds->setObjectName(QStringLiteral("ds"));

    pa_Nav = BrowserPanel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(24);
    gr = new TvzkBrowserPanel(pa_Left);
    gr->setObjectName(QStringLiteral("gr"));
    gr->SetBrowserPanelModus(bp_RowSelect);
    gr->vzkAutoRefresh = true;
    gr->SetDataSource(ds);
    gr->OnKeyPress = [this](QKeyEvent *Event) {
        runGuarded([this, Event] {
            if (Event->text().size() == 1 && grKeyPress(Event->text().at(0)))
                Event->accept();
        });
    };
    gr->OnRefreshClick = [this](QObject *) { grRefreshClick(); };
    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pa_Nav);
    left->addWidget(gr, 1);

    pugr = gr->PopupMenu();
    pugr->addSeparator();
    pugr->addActions({ax_InterneAnzeige, ax_SQLToClipboard});

    BrowserSkipTimer = new QTimer(this);
    BrowserSkipTimer->setObjectName(QStringLiteral("BrowserSkipTimer"));
    BrowserSkipTimer->setSingleShot(true);
    connect(BrowserSkipTimer, &QTimer::timeout, this, [this] { runGuarded([this] { DoAfterScrollDelayed(); }); });

    PAR = BaueLayoutPAR(this, FRahmen);

    FEreignisse = std::make_unique<TBrowserEreignisse>(dt);
    FEreignisse->DataChanged = [this] {
        if (dt.isOpen())
            dtAfterOpen();
    };
    FEreignisse->AfterScroll = [this] { dtAfterScroll(); };

    SetFormParentFont(this);
    BeiMdiAktivierung(this, [] {});
    OnAfterCreate = [this](QObject *) { JqnFormAfterCreate(); };
}

Td_BrowserZ::~Td_BrowserZ()
{
    PAR->SpeichernOhneFehler();
    // The source and the list listen to dt, which goes before the window's children.
    delete ds;
}

void Td_BrowserZ::JqnFormAfterCreate()
{
    PAR->Laden();
    vzkApplyFontSize(this);
    ResizeButtons();
    gr->SetFocus();
    Refresh();
}

void Td_BrowserZ::ResizeButtons()
{
    vzkResizeButtonsAfterFontSizeChanging(pa_Nav);
}

bool Td_BrowserZ::Run()
{
    Refresh();
    LoadData();
    return true;
}

void Td_BrowserZ::Refresh()
{
    const bool admin = dmRecht().AdminModus();
    ax_SQLToClipboard->setVisible(admin);
    ax_InterneAnzeige->setVisible(admin);
    LoadData();
}

void Td_BrowserZ::Relocate(int Id)
{
    if (!dt.isOpen())
        return;
    dt.close();
    dt.open();
    dt.fetchAll();
    LocateID(&dt, Id);
}

void Td_BrowserZ::ax_ZurueckExecute()
{
    PostWindowMessage(mainForm(), WM_BACKTOSTART);
}

void Td_BrowserZ::ax_InterneAnzeigeExecute()
{
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
}

void Td_BrowserZ::ax_SQLToClipboardExecute()
{
    SQLInsClipboard(dt);
}

void Td_BrowserZ::grRefreshClick()
{
    NeuLadenAufDatensatz(dt, [this] { Refresh(); });
}

bool Td_BrowserZ::grKeyPress(QChar Key)
{
    const TSuchTaste taste = SuchTextTaste(SuchText, Key, TSuchEingabe::UeberBlank);
    if (taste != TSuchTaste::Rueck && taste != TSuchTaste::Angehaengt)
        return false;
    sb->SetPanelText(0, SuchText);
    LoadData();
    return true;
}

bool Td_BrowserZ::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    switch (Msg) {
    case WM_RELOADLIST:
        if (!IstEigenesFenster(this, WParam))
            Refresh();
        return true;
    case WM_ARRANGEBUTTONS:
        ResizeButtons();
        return true;
    }
    return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
}

void Td_BrowserZ::dtAfterOpen()
{
    const int count = ListenAnzahl(dt, TZaehlRegel::DistinctOderLeftJoin);
    sb->SetPanelText(1, QString::number(count));
    ax_InterneAnzeige->setEnabled(count > 0);
}

void Td_BrowserZ::dtAfterScroll()
{
    if (TimersEnabled)
        BrowserSkipTimer->start(SkipInterval);
}
