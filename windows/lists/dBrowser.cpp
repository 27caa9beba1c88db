#include "dBrowser.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "ListWindowCore.h"
#include "am_InterneDatensatzanzeige.h"
#include "dcxStyle.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "jqnDbGrid.h"
#include "qj_Tools_Controls.h"
#include "vz7_Draw.h"
#include "vz7_FontSize.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// --- Shared parts ------------------------------------------------------------------------------

QWidget *BrowserPanel(QWidget *Parent, const char *Name)
{
    auto *panel = new QWidget(Parent);
    panel->setObjectName(QString::fromLatin1(Name));
    return panel;
}

TBrowserRahmen BaueBrowserRahmen(TJqnForm *Form, QAction *ax_Zurueck, int ButtonWidth, int RightWidth)
{
    TBrowserRahmen rahmen;
    auto *layout = new QVBoxLayout(Form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    rahmen.tb = new QToolBar(Form);
    rahmen.tb->setObjectName(QStringLiteral("tb"));
    rahmen.tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    rahmen.tb->addAction(ax_Zurueck);
    if (QWidget *button = rahmen.tb->widgetForAction(ax_Zurueck)) {
        button->setObjectName(QStringLiteral("tb_Zurueck"));
        button->setMinimumSize(ButtonWidth, 21);
    }
    SetToolBarStyle(rahmen.tb);
    layout->addWidget(rahmen.tb);

    rahmen.Splitter1 = new QSplitter(Qt::Horizontal, Form);
    rahmen.Splitter1->setObjectName(QStringLiteral("Splitter1"));
    rahmen.Splitter1->setChildrenCollapsible(false);
    rahmen.pa_Left = BrowserPanel(rahmen.Splitter1, "pa_Left");
    rahmen.pa_Right = BrowserPanel(rahmen.Splitter1, "pa_Right");
    rahmen.Splitter1->addWidget(rahmen.pa_Left);
    rahmen.Splitter1->addWidget(rahmen.pa_Right);
    // The right panel keeps its width; the list takes what the window gains or loses.
    rahmen.Splitter1->setStretchFactor(0, 1);
    rahmen.Splitter1->setStretchFactor(1, 0);
    rahmen.Splitter1->setSizes({qMax(Form->width() - RightWidth, 100), RightWidth});
    layout->addWidget(rahmen.Splitter1, 1);

    rahmen.sb = new TListStatusBar(Form);
    layout->addWidget(rahmen.sb);
    return rahmen;
}

QAction *BrowserAktion(TJqnForm *Form, const char *Name, const QString &Caption, std::function<void()> Execute)
{
    auto *action = new QAction(Caption, Form);
    action->setObjectName(QString::fromLatin1(Name));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Form->addAction(action);
    if (Execute)
        QObject::connect(action, &QAction::triggered, Form, guarded([Execute = std::move(Execute)](bool) { Execute(); }));
    return action;
}

QToolButton *AktionsKnopf(QWidget *Parent, const char *Name, QAction *Action)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setDefaultAction(Action);
    button->setFixedSize(75, 25);
    // The default action gives the button its text and enabled state, not its visibility.
    button->setVisible(Action->isVisible());
    QObject::connect(Action, &QAction::visibleChanged, button, [button, Action] { button->setVisible(Action->isVisible()); });
    return button;
}

void LadePanelBreiten(TvzkParameter &PAR, const TBrowserRahmen &Rahmen)
{
    const int left = PAR.ReadInteger(QStringLiteral("pa_Left"), Rahmen.pa_Left->width());
    const int right = PAR.ReadInteger(QStringLiteral("pa_Right"), Rahmen.pa_Right->width());
    Rahmen.Splitter1->setSizes({left, right});
}

void SpeicherePanelBreiten(TvzkParameter &PAR, const TBrowserRahmen &Rahmen)
{
    PAR.WriteInteger(QStringLiteral("pa_Left"), Rahmen.pa_Left->width());
    PAR.WriteInteger(QStringLiteral("pa_Right"), Rahmen.pa_Right->width());
}

TvzkParameter *BaueLayoutPAR(TJqnForm *Form, const TBrowserRahmen &Rahmen)
{
    auto *PAR = new TvzkParameter(Form);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->TagInclusive = 99;
    PAR->OnLaden = [PAR, Rahmen](QObject *) { LadePanelBreiten(*PAR, Rahmen); };
    PAR->OnSpeichern = [PAR, Rahmen](QObject *) { SpeicherePanelBreiten(*PAR, Rahmen); };
    return PAR;
}

void ZeigeSuchbegriff(QLabel *la_Suchbegriff, QWidget *pa_Filter, const QString &Text)
{
    const bool set = !Text.isEmpty();
    pa_Filter->setVisible(!set);
    la_Suchbegriff->setText(set ? QStringLiteral("Suchbegriff: ") + Text : QString());
    la_Suchbegriff->setVisible(set);
}

namespace {

// Follows the MDI sub-window that hosts the form: the form's parent changes when an MDI area
// takes it in.
class MdiAktivierung : public QObject {
public:
    MdiAktivierung(TJqnForm *Form, std::function<void()> Aktiviert)
        : QObject(Form), FForm(Form), FAktiviert(std::move(Aktiviert))
    {
        Form->installEventFilter(this);
        Folgen();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FForm && event->type() == QEvent::ParentChange)
            Folgen();
        return QObject::eventFilter(watched, event);
    }

private:
    void Folgen()
    {
        disconnect(FVerbindung);
        auto *sub = qobject_cast<QMdiSubWindow *>(FForm->parentWidget());
        if (!sub)
            return;
        FVerbindung = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                              [this, sub](Qt::WindowStates Alt, Qt::WindowStates Neu) {
                                  if ((Alt & Qt::WindowActive) || !(Neu & Qt::WindowActive))
                                      return;
                                  runGuarded([this, sub] {
                                      if (!sub->isMaximized())
                                          sub->showMaximized();
                                      FForm->Activate();
                                      FAktiviert();
                                  });
                              });
    }

    TJqnForm *FForm;
    std::function<void()> FAktiviert;
    QMetaObject::Connection FVerbindung;
};

}  // namespace

void BeiMdiAktivierung(TJqnForm *Form, std::function<void()> Aktiviert)
{
    new MdiAktivierung(Form, std::move(Aktiviert));
}

bool IstEigenesFenster(const QWidget *Form, qintptr WParam)
{
    return WParam == WindowHandle(Form);
}

QColor ListenFarbe(bool NurLesen)
{
    return QGuiApplication::palette().color(NurLesen ? QPalette::ToolTipBase : QPalette::Base);
}

TBrowserEreignisse::TBrowserEreignisse(FbRowBuffer &Store) : FStore(Store)
{
    FStore.addListener(this);
}

TBrowserEreignisse::~TBrowserEreignisse()
{
    FStore.removeListener(this);
}

namespace {

void Rufe(const std::function<void()> &Handler)
{
    if (Handler)
        Handler();
}

}  // namespace

void TBrowserEreignisse::dataChanged() { Rufe(DataChanged); }
void TBrowserEreignisse::afterScroll() { Rufe(AfterScroll); }
void TBrowserEreignisse::rowsInserted(int, int) { Rufe(RowsInserted); }
void TBrowserEreignisse::rowsRemoved(int, int) { Rufe(RowsRemoved); }
void TBrowserEreignisse::stateChanged() { Rufe(StateChanged); }
void TBrowserEreignisse::beforePost() { Rufe(BeforePost); }
void TBrowserEreignisse::afterPost() { Rufe(AfterPost); }

// --- Td_Browser ------------------------------------------------------------------------------

Td_Browser::Td_Browser(QWidget *parent)
    : TJqnForm(parent), trans(Datenbank().dbMandant.Connection()), dt(trans)
{
    setObjectName(QStringLiteral("d_Browser"));

    BaueAktionen();
    FRahmen = BaueBrowserRahmen(this, ax_Zurueck, 42, 496);
    tb = FRahmen.tb;
    Splitter1 = FRahmen.Splitter1;
    pa_Left = FRahmen.pa_Left;
    pa_Right = FRahmen.pa_Right;
    sb = FRahmen.sb;

    ds = new FbDataSource(&dt, this);
    ds->setObjectName(QStringLiteral("ds"));
    BaueSeiten();
    BaueListe();

    pugr = new QMenu(this);
    pugr->setObjectName(QStringLiteral("pugr"));
    pugr->addActions({ax_Kopie, ax_Cancel, ax_Neu, ax_OK});
    pugr->addSeparator();
    pugr->addActions({ax_GridLayoutSpeichern, ax_InterneAnzeige, ax_SQLToClipboard});
    gr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Pos) { pugr->popup(gr->viewport()->mapToGlobal(Pos)); });

    TimerSkip = new QTimer(this);
    TimerSkip->setObjectName(QStringLiteral("TimerSkip"));
    TimerSkip->setSingleShot(true);
    TimerSkip->setInterval(50);
    connect(TimerSkip, &QTimer::timeout, this, [this] { runGuarded([this] { DoAfterScrollDelayed(); }); });

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->TagInclusive = 99;
    PAR->OnLaden = [this](QObject *) { PARLaden(); };
    PAR->OnSpeichern = [this](QObject *) { PARSpeichern(); };

    connect(ds, &FbDataSource::stateChanged, this, guarded([this] { dsStateChange(); }));
    FEreignisse = std::make_unique<TBrowserEreignisse>(dt);
    FEreignisse->DataChanged = [this] {
        if (dt.isOpen())
            dtAfterOpen();
    };
    FEreignisse->AfterScroll = [this] { dtAfterScroll(); };
    FEreignisse->RowsRemoved = [this] { RecordCount(); };
    FEreignisse->BeforePost = [this] { Posting = true; };
    FEreignisse->AfterPost = [this] { dtAfterPost(); };

    SetFormParentFont(this);
    SetMainFormSize(true);
    SetNurLesen(false);
    if (pc->count() > 0)
        pc->setCurrentIndex(0);
    dsStateChange();
    OnAfterCreate = [this](QObject *) { JqnFormAfterCreate(); };
}

void Td_Browser::BaueAktionen()
{
    ax_Neu = BrowserAktion(this, "ax_Neu", QStringLiteral("Neu"), [this] { ax_NeuExecute(); });
    ax_Neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ax_OK = BrowserAktion(this, "ax_OK", QStringLiteral("Speichern"), [this] { ax_OKExecute(); });
    ax_OK->setShortcut(QKeySequence(Qt::Key_F2));
    ax_Cancel = BrowserAktion(this, "ax_Cancel", QStringLiteral("Abbruch"), [this] { ax_CancelExecute(); });
    ax_Cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    ax_Kopie = BrowserAktion(this, "ax_Kopie", QStringLiteral("Kopie"), [this] { ax_KopieExecute(); });
    ax_Kopie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    ax_Kopie->setEnabled(false);
    ax_Kopie->setVisible(false);
    ax_Del = BrowserAktion(this, "ax_Del", QStringLiteral("Löschen"), [this] { ax_DelExecute(); });
    ax_Del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ax_Zurueck = BrowserAktion(this, "ax_Zurueck", QStringLiteral("Anfang"), [this] { ax_ZurueckExecute(); });
    ax_Zurueck->setToolTip(QStringLiteral("Zurück zum Startbildschirm"));
    ax_InterneAnzeige = BrowserAktion(this, "ax_InterneAnzeige", QStringLiteral("Interne Datensatzanzeige"),
                                      [this] { ax_InterneAnzeigeExecute(); });
    ax_SQLToClipboard = BrowserAktion(this, "ax_SQLToClipboard", QStringLiteral("SQLToClipboard"),
                                      [this] { ax_SQLToClipboardExecute(); });
    ax_SQLToClipboard->setToolTip(QStringLiteral("SQL-Anweisung ins Clipboard kopieren"));
    ax_GridLayoutSpeichern = BrowserAktion(this, "ax_GridLayoutSpeichern", QStringLiteral("Eigenes Gridlayout verwenden"),
                                           [this] { ax_GridLayoutSpeichernExecute(); });
    ax_GridLayoutSpeichern->setCheckable(true);
}

void Td_Browser::BaueSeiten()
{
    pc = new QTabWidget(pa_Right);
    pc->setObjectName(QStringLiteral("pc"));
    pa_Button = BrowserPanel(pa_Right, "pa_Button");
    pa_Button->setFixedHeight(31);
    bb_Del = AktionsKnopf(pa_Button, "bb_Del", ax_Del);
    bb_Neu = AktionsKnopf(pa_Button, "bb_Neu", ax_Neu);
    bb_Kopie = AktionsKnopf(pa_Button, "bb_Kopie", ax_Kopie);
    bb_OK = AktionsKnopf(pa_Button, "bb_OK", ax_OK);
    bb_Cancel = AktionsKnopf(pa_Button, "bb_Cancel", ax_Cancel);
    auto *buttons = new QHBoxLayout(pa_Button);
    buttons->setContentsMargins(4, 3, 4, 3);
    for (QWidget *button : {bb_Del, bb_Neu, bb_Kopie})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(bb_OK);
    buttons->addWidget(bb_Cancel);
    auto *right = new QVBoxLayout(pa_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(pc, 1);
    right->addWidget(pa_Button);
}

void Td_Browser::BaueListe()
{
    pa_Nav = BrowserPanel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(41);
    la_Suchbegriff = new QLabel(pa_Nav);
    la_Suchbegriff->setObjectName(QStringLiteral("la_Suchbegriff"));
    pa_Filter = BrowserPanel(pa_Nav, "pa_Filter");
    pa_NavR = BrowserPanel(pa_Nav, "pa_NavR");
    nav = new TvzkNavigator(pa_NavR);
    nav->setObjectName(QStringLiteral("nav"));
    nav->SetVisibleButtons(NavButton(nbFirst) | NavButton(nbPrior) | NavButton(nbNext) | NavButton(nbLast)
                           | NavButton(nbInsert) | NavButton(nbDelete) | NavButton(nbPost) | NavButton(nbCancel)
                           | NavButton(nbRefresh));
    nav->SetDataSource(ds);
    nav->OnNewClick = [this](QObject *) { ax_NeuExecute(); };
    nav->OnDelClick = [this](QObject *) { ax_DelExecute(); };
    nav->OnPostClick = [this](QObject *) { ax_OKExecute(); };
    nav->OnCancelClick = [this](QObject *) { ax_CancelExecute(); };
    nav->OnRefreshClick = [this](QObject *) { navRefreshClick(); };
    pa_NavR->setFixedWidth(nav->NeededSize().width() + 10);
    auto *navLayout = new QHBoxLayout(pa_Nav);
    navLayout->setContentsMargins(4, 0, 0, 0);
    navLayout->addWidget(la_Suchbegriff);
    navLayout->addWidget(pa_Filter, 1);
    navLayout->addWidget(pa_NavR);

    gr = new TjqnDbGrid(pa_Left);
    gr->setObjectName(QStringLiteral("gr"));
    gr->SetOptions(GridOption(dgTitles) | GridOption(dgIndicator) | GridOption(dgColumnResize) | GridOption(dgColLines)
                   | GridOption(dgRowLines) | GridOption(dgTabs) | GridOption(dgRowSelect)
                   | GridOption(dgAlwaysShowSelection) | GridOption(dgConfirmDelete));
    gr->SetDataSource(ds);
    // The selection of a grid without the focus is grey.
    QPalette palette = gr->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    gr->setPalette(palette);
    // Selected rows keep the selection's look; every other cell takes GetGridColor.
    gr->OnGetContentStyle = [this, style = std::make_shared<FbCellStyle>()](int Row, int) -> const FbCellStyle * {
        if (gr->selectionModel() && gr->selectionModel()->isRowSelected(Row, QModelIndex()))
            return nullptr;
        const QColor brush = GetGridColor();
        style->Color = brush;
        style->TextColor = ProgramColor(GetContrastFontColor(brush.red() + brush.green() * 256 + brush.blue() * 65536, 159));
        return style.get();
    };
    gr->OnKeyDown = [this](QKeyEvent *Event) { grKeyDown(Event); };
    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pa_Nav);
    left->addWidget(gr, 1);
}

Td_Browser::~Td_Browser()
{
    PAR->SpeichernOhneFehler();
    // The source and the grid listen to dt, which goes before the window's children.
    delete ds;
}

void Td_Browser::JqnFormAfterCreate()
{
    PAR->Laden();
    vzkApplyFontSize(this);
    ResizeButtons();
    SetSuchbegriff(QString());
    gr->setFocus();
    Refresh();
}

QColor Td_Browser::GetGridColor()
{
    return gr->palette().color(QPalette::Base);
}

void Td_Browser::ResizeButtons()
{
    // With the larger font switched off nothing was re-arranged, and the panel keeps its room.
    if (const int width = vzkResizeButtonsAfterFontSizeChanging(pa_Filter); width > 0)
        pa_Filter->setFixedWidth(width);
}

void Td_Browser::Refresh()
{
    ax_SQLToClipboard->setVisible(dmRecht().AdminModus());
    LoadData();
}

void Td_Browser::SetNurLesen(bool Flag)
{
    NurLesen = Flag;
    dt.NurLesen = Flag;
    QPalette palette = gr->palette();
    palette.setColor(QPalette::Base, ListenFarbe(Flag));
    gr->setPalette(palette);
    pa_Button->setVisible(!Flag);
}

void Td_Browser::SetSuchbegriff(const QString &Text)
{
    Suchbegriff = Text;
    ZeigeSuchbegriff(la_Suchbegriff, pa_Filter, Text);
    LoadData();
}

void Td_Browser::AbbruchWennNurLesen() const
{
    if (NurLesen)
        throw EAbort();
}

void Td_Browser::ax_NeuExecute()
{
    AbbruchWennNurLesen();
    dt.append();
}

void Td_Browser::ax_OKExecute()
{
    if (!DataSetIsEditing(&dt))
        return;
    // The after-post handling commits and tells the main window.
    dt.post();
    TimerSkip->start(50);
}

void Td_Browser::ax_CancelExecute()
{
    if (!DataSetIsEditing(&dt))
        return;
    dt.cancel();
    RollbackRetainingIfActive(trans);
}

void Td_Browser::ax_KopieExecute()
{
    AbbruchWennNurLesen();
    CopyRecordToList(&dt, &sl_Kopie, true);
    dt.append();
    PasteListToRecord(&dt, &sl_Kopie);
    if (dt.fieldIndex(QStringLiteral("GUID")) >= 0)
        dt.field(QStringLiteral("GUID")).setNull();
}

void Td_Browser::ax_DelExecute()
{
    AbbruchWennNurLesen();
    if (!JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    dt.deleteRecord();
    CommitRetainingIfActive(trans);
    Datenbank().PostDatenGeaendert(0);
}

void Td_Browser::ax_ZurueckExecute()
{
    Datenbank().PostZurueckZumAnfang();
}

void Td_Browser::ax_InterneAnzeigeExecute()
{
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
}

void Td_Browser::ax_SQLToClipboardExecute()
{
    SQLInsClipboard(dt);
}

void Td_Browser::ax_GridLayoutSpeichernExecute()
{
    if (ax_GridLayoutSpeichern->isChecked()) {
        if (JaNeinFrage(QStringLiteral("Wollen Sie das zuletzt gespeicherte Gridlayout laden?")))
            PAR->LoadGrid(QString(), gr);
    } else if (JaNeinFrage(QStringLiteral("Wollen Sie das aktuelle Layout als eigenes Gridlayout speichern?"))) {
        PAR->SaveGrid(QString(), gr);
    }
}

void Td_Browser::navRefreshClick()
{
    ShowRecordId = 0;
    Suchbegriff.clear();
    NeuLadenAufDatensatz(dt, [this] {
        dmFast().LoadAll();
        Refresh();
    });
}

bool Td_Browser::grKeyPress(QChar Key)
{
    if (SuchTextTaste(SuchText, Key, TSuchEingabe::AbBlank) == TSuchTaste::Keine)
        return false;
    sb->SetPanelText(0, SuchText);
    LoadData();
    return true;
}

void Td_Browser::grKeyDown(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Insert && !(Event->modifiers() & Qt::ControlModifier)) {
        Event->accept();
        runGuarded([this] {
            AbbruchWennNurLesen();
            dt.insert();
        });
        return;
    }
    const QString text = Event->text();
    if (text.size() != 1)
        return;
    runGuarded([this, &text, Event] {
        if (grKeyPress(text.at(0)))
            Event->accept();
    });
}

bool Td_Browser::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    if (Msg == WM_RELOADLIST) {
        if (!IstEigenesFenster(this, WParam))
            Refresh();
        return true;
    }
    return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
}

void Td_Browser::dsStateChange()
{
    const bool editing = DataSetIsEditing(&dt);
    ax_Neu->setEnabled(!editing && !NurLesen);
    ax_Kopie->setEnabled(!editing && !NurLesen);
    ax_Del->setEnabled(!editing && !NurLesen);
    ax_OK->setEnabled(editing && !NurLesen);
    ax_Cancel->setEnabled(editing);
}

void Td_Browser::dtAfterOpen()
{
    RecordCount();
    dtAfterScroll();
}

void Td_Browser::dtAfterPost()
{
    const int id = GetCurrentID(&dt);
    dt.close();
    dt.open();
    dt.fetchAll();
    LocateID(&dt, id);
    gr->setFocus();
    RecordCount();
    Posting = false;
    CommitRetainingIfActive(trans);
    Datenbank().PostDatenGeaendert(0);
}

void Td_Browser::dtAfterScroll()
{
    if (TimerSkip->isActive())
        QCoreApplication::processEvents();
    else
        TimerSkip->start(50);
}

void Td_Browser::RecordCount()
{
    const int count = ListenAnzahl(dt, TZaehlRegel::Distinct);
    sb->SetPanelText(1, QString::number(count));
    ax_InterneAnzeige->setEnabled(count > 0);
}

void Td_Browser::PARLaden()
{
    LadePanelBreiten(*PAR, FRahmen);
    ax_GridLayoutSpeichern->setChecked(PAR->ReadBool(QStringLiteral("ax_GridLayoutSpeichern"), false));
    if (ax_GridLayoutSpeichern->isChecked())
        PAR->LoadGrid(QString(), gr);
}

void Td_Browser::PARSpeichern()
{
    SpeicherePanelBreiten(*PAR, FRahmen);
    PAR->WriteBool(QStringLiteral("ax_GridLayoutSpeichern"), ax_GridLayoutSpeichern->isChecked());
    if (ax_GridLayoutSpeichern->isChecked())
        PAR->SaveGrid(QString(), gr);
}
