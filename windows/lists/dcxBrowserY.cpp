#include "dcxBrowserY.h"

#include "EventGuard.h"
#include "FbBandedHeader.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "FbRowListener.h"
#include "ListWindowCore.h"
#include "MainForm.h"
#include "WindowMessage.h"
#include "am_InterneDatensatzanzeige.h"
#include "dm_Datenbank.h"
#include "dm_FastReport.h"
#include "jqnCxListe.h"
#include "jqn_MemData.h"
#include "qj_EingabeKeyCombobox.h"
#include "qj_ListeEditor.h"
#include "qj_Tools_Controls.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_FontSize.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"
#include "vz7_Tacho.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame *NewPanel(QWidget *Parent, const char *Name)
{
    auto *panel = new QFrame(Parent);
    panel->setObjectName(QString::fromLatin1(Name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// A push button that shows its action: text, visibility and enabled state follow it.
QPushButton *ActionButton(QWidget *Parent, const char *Name, QAction *Action)
{
    auto *button = new QPushButton(Action->text(), Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setVisible(Action->isVisible());
    button->setEnabled(Action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
    QObject::connect(Action, &QAction::changed, button, [button, Action] {
        button->setText(Action->text());
        button->setVisible(Action->isVisible());
        button->setEnabled(Action->isEnabled());
    });
    return button;
}

// The character a key press types for the search: Backspace as 8, otherwise its one
// character; a null character for keys that type none or several.
QChar TypedChar(const QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Backspace)
        return QChar(8);
    const QString text = Event->text();
    return text.size() == 1 ? text.at(0) : QChar();
}

// The tab of the page control as the list windows draw it: the tab shrunk by one pixel filled
// white when active, light blue when its page is highlighted (dynamic property "Highlighted"),
// else in the button face; the caption centred on the whole tab.
void ZeichneKarteikarte(QPainter &Painter, const QRect &Rect, const QString &Caption, bool Aktiv, bool Hervorgehoben,
                        const QPalette &Palette)
{
    QColor fill = Palette.color(QPalette::Button);
    if (Aktiv)
        fill = QColor(0xFF, 0xFF, 0xFF);
    else if (Hervorgehoben)
        fill = QColor(0xA6, 0xCA, 0xF0);  // $F0CAA6
    Painter.fillRect(Rect.adjusted(1, 1, -1, -1), fill);
    const QFontMetrics metrics(Painter.font());
    const int x = Rect.left() + (Rect.width() - metrics.horizontalAdvance(Caption)) / 2;
    const int y = Rect.top() + (Rect.height() - metrics.height()) / 2;
    Painter.setPen(Palette.color(QPalette::WindowText));
    Painter.drawText(x, y + metrics.ascent(), Caption);
}

class KarteikartenLeiste : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const auto *widget = qobject_cast<const QTabWidget *>(parentWidget());
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            const QWidget *page = widget ? widget->widget(i) : nullptr;
            ZeichneKarteikarte(painter, tabRect(i), tabText(i), i == currentIndex(),
                               page && page->property("Highlighted").toBool(), palette());
        }
    }
};

}  // namespace

// The page control whose tabs pcDrawTab draws.
class Td_cxBrowserY::PageControl : public QTabWidget {
public:
    explicit PageControl(QWidget *Parent) : QTabWidget(Parent) { setTabBar(new KarteikartenLeiste(this)); }
};

// What the form hears of dt: opened, scrolled, a row deleted.
class Td_cxBrowserY::DataListener final : public FbRowListener {
public:
    explicit DataListener(Td_cxBrowserY &Form) : FForm(Form) {}
    void dataChanged() override
    {
        if (FForm.dt.isOpen())
            FForm.dtAfterOpen();
    }
    void afterScroll() override { FForm.dtAfterScroll(); }
    void rowsRemoved(int, int) override { FForm.dtAfterDelete(); }

private:
    Td_cxBrowserY &FForm;
};

Td_cxBrowserY::Td_cxBrowserY(QWidget *parent)
    : TJqnForm(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans),
      qu(trans),
      BackMessage(WM_BACKTOSTART)
{
    setObjectName(QStringLiteral("d_cxBrowserY"));
    resize(784, 561);
    SetFormParentFont(this);

    ds = new FbDataSource(&dt, this);
    ds->setObjectName(QStringLiteral("ds"));
    BuildActions();
    BuildControls();
    BuildPopup();

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->TagInclusive = 99;
    PAR->OnBeforeLaden = [this](QObject *) { PARBeforeLaden(); };
    PAR->OnLaden = [this](QObject *) { PARLaden(); };
    PAR->OnSpeichern = [this](QObject *) { PARSpeichern(); };

    BrowserSkipTimer = new QTimer(this);
    BrowserSkipTimer->setObjectName(QStringLiteral("BrowserSkipTimer"));
    connect(BrowserSkipTimer, &QTimer::timeout, this, [this] {
        runGuarded([this] {
            BrowserSkipTimer->stop();
            DoAfterScrollDelayed();
        });
    });
    SuchStringTimer = new QTimer(this);
    SuchStringTimer->setObjectName(QStringLiteral("SuchStringTimer"));
    connect(SuchStringTimer, &QTimer::timeout, this, [this] { runGuarded([this] { SuchStringTimerTimer(); }); });

    ma = new TjqnMemTable(this);
    ma->setObjectName(QStringLiteral("ma"));
    ma->AddField(QStringLiteral("ID"), ftInteger);
    ma->AddField(QStringLiteral("KURZ"), ftString, 30);
    mpc = new TjqnMemTable(this);
    mpc->setObjectName(QStringLiteral("mpc"));
    mpc->AddField(QStringLiteral("Name"), ftString, 60);
    mpc->AddField(QStringLiteral("Visible"), ftBoolean);
    mpc->AddField(QStringLiteral("Konfigurierbar"), ftBoolean);

    cxListenContainer = new TcxListenContainer(this);
    cxListenContainer->setObjectName(QStringLiteral("cxListenContainer"));
    cxListenContainer->SetGridView(gv);
    TjqnListeItem *standard = cxListenContainer->Add(QStringLiteral("Standardanzeige"));
    standard->SetStandard(true);
    standard->UseIni = false;
    cxListenContainer->OnAfterLoad = [this](QObject *) { cxListenContainerAfterLoad(); };

    tacho = new TvzkTacho(this);
    tacho->setObjectName(QStringLiteral("tacho"));

    // The creation steps.
    nav->SetEditButtonsVisible(false);
    pa_NavR->setFixedWidth(5 * 24 + 10);
    SetNurLesen(false);
    SetToolBarStyle(tb);
    SetBandedGridViewOptions(gv, true);
    gv->setSelectionBehavior(QAbstractItemView::SelectRows);
    SetTabsConfigurable(false);

    FListener = new DataListener(*this);
    dt.addListener(FListener);
    OnAfterCreate = [this](QObject *) { JqnFormAfterCreate(); };
}

Td_cxBrowserY::~Td_cxBrowserY()
{
    JqnFormDestroy();
    BrowserSkipTimer->stop();
    SuchStringTimer->stop();
    dt.removeListener(FListener);
    delete FListener;
    // The views go before the data set they show.
    ds->SetDataSet(nullptr);
    gv->SetDataSource(nullptr);
}

QAction *Td_cxBrowserY::NewAction(const char *Name, const QString &Caption, const QString &Category)
{
    auto *action = new QAction(Caption, this);
    action->setObjectName(QString::fromLatin1(Name));
    action->setProperty("category", Category);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

void Td_cxBrowserY::BuildActions()
{
    ax_Zurueck = NewAction("ax_Zurueck", QStringLiteral("Anfang"));
    ax_Zurueck->setToolTip(QStringLiteral("Zurück zum Startbildschirm"));
    connect(ax_Zurueck, &QAction::triggered, this, guarded([this](bool) { ax_ZurueckExecute(); }));
    ax_InterneAnzeige = NewAction("ax_InterneAnzeige", QStringLiteral("Interne Datensatzanzeige"));
    ax_InterneAnzeige->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(ax_InterneAnzeige, &QAction::triggered, this, guarded([this](bool) { ax_InterneAnzeigeExecute(); }));
    ax_SQLToClipboard = NewAction("ax_SQLToClipboard", QStringLiteral("SQLToClipboard"));
    ax_SQLToClipboard->setToolTip(QStringLiteral("SQL-Anweisung ins Clipboard kopieren"));
    connect(ax_SQLToClipboard, &QAction::triggered, this, guarded([this](bool) { SQLInsClipboard(dt); }));

    const QString edit = QStringLiteral("Edit");
    ax_Neu = NewAction("ax_Neu", QStringLiteral("Neu"), edit);
    ax_Neu->setShortcut(QKeySequence(Qt::Key_Insert));
    ax_Edit = NewAction("ax_Edit", QStringLiteral("Bearbeiten"), edit);
    ax_Edit->setShortcut(QKeySequence(Qt::Key_F4));
    ax_Kopie = NewAction("ax_Kopie", QStringLiteral("Kopie"), edit);
    ax_Del = NewAction("ax_Del", QStringLiteral("Löschen"), edit);
    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(false);

    ax_AnsichtDrucken = NewAction("ax_AnsichtDrucken", QStringLiteral("Ansicht drucken"));
    connect(ax_AnsichtDrucken, &QAction::triggered, this, guarded([this](bool) { ax_AnsichtDruckenExecute(); }));
    ax_AnsichtNavOben = NewAction("ax_AnsichtNavOben", QStringLiteral("Ansicht- Navigation oben"));
    ax_AnsichtNavOben->setCheckable(true);
    ax_AnsichtNavOben->setChecked(true);
    connect(ax_AnsichtNavOben, &QAction::triggered, this,
            guarded([this](bool Checked) { SetNavPosition(Checked ? 1 : 2); }));
    ax_XLSExport = NewAction("ax_XLSExport", QStringLiteral("XLS-Export"));
    connect(ax_XLSExport, &QAction::triggered, this, guarded([this](bool) { ax_XLSExportExecute(); }));
    ax_Suchmodus = NewAction("ax_Suchmodus", QStringLiteral("Suchmodus einstellen"));
    connect(ax_Suchmodus, &QAction::triggered, this, guarded([this](bool) { ax_SuchmodusExecute(); }));
    ax_SpaltenAnzeige = NewAction("ax_SpaltenAnzeige", QStringLiteral("Spaltenanzeige einstellen"));
    connect(ax_SpaltenAnzeige, &QAction::triggered, this, guarded([this](bool) { ax_SpaltenAnzeigeExecute(); }));
    ax_FilterAnzeigeEinAus = NewAction("ax_FilterAnzeigeEinAus", QString());
    ax_FilterAnzeigeEinAus->setToolTip(QStringLiteral("Filteranzeige ein/aus"));
    ax_FilterAnzeigeEinAus->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(ax_FilterAnzeigeEinAus, &QAction::triggered, this,
            guarded([this](bool) { pa_FilterGrund->setVisible(pa_FilterGrund->isHidden()); }));
    ax_RefreshAll = NewAction("ax_RefreshAll", QStringLiteral("Refresh der Anzeige"));
    ax_RefreshAll->setShortcut(QKeySequence(Qt::Key_F5));
    connect(ax_RefreshAll, &QAction::triggered, this, guarded([this](bool) { ax_RefreshAllExecute(); }));
    ax_PCeinstellen = NewAction("ax_PCeinstellen", QStringLiteral("Karteikarten einstellen"));
    connect(ax_PCeinstellen, &QAction::triggered, this, guarded([this](bool) { ax_PCeinstellenExecute(); }));
}

void Td_cxBrowserY::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("tb"));
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tb->addAction(ax_Zurueck);
    if (QWidget *button = tb->widgetForAction(ax_Zurueck))
        button->setObjectName(QStringLiteral("tb_Zurueck"));
    layout->addWidget(tb);

    pa_FilterGrund = NewPanel(this, "pa_FilterGrund");
    pa_FilterGrund->setFixedHeight(58);
    auto *filterLayout = new QHBoxLayout(pa_FilterGrund);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    SplitterFilter = new QSplitter(Qt::Horizontal, pa_FilterGrund);
    SplitterFilter->setObjectName(QStringLiteral("SplitterFilter"));
    pa_Filter = NewPanel(SplitterFilter, "pa_Filter");
    pa_FilterRechts = NewPanel(SplitterFilter, "pa_FilterRechts");
    SplitterFilter->addWidget(pa_Filter);
    SplitterFilter->addWidget(pa_FilterRechts);
    SplitterFilter->setStretchFactor(0, 1);
    SplitterFilter->setStretchFactor(1, 0);
    SplitterFilter->setSizes({width() - 20, 20});
    filterLayout->addWidget(SplitterFilter);
    layout->addWidget(pa_FilterGrund);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(Splitter1, 1);

    pa_Left = NewPanel(Splitter1, "pa_Left");
    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    pa_Nav = NewPanel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(24);
    pa_Nav->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *navLayout = new QHBoxLayout(pa_Nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    bb_FilterVisible = new QToolButton(pa_Nav);
    bb_FilterVisible->setObjectName(QStringLiteral("bb_FilterVisible"));
    bb_FilterVisible->setDefaultAction(ax_FilterAnzeigeEinAus);
    bb_FilterVisible->setAutoRaise(true);
    navLayout->addWidget(bb_FilterVisible);
    navLayout->addStretch(1);
    pa_NavR = NewPanel(pa_Nav, "pa_NavR");
    navLayout->addWidget(pa_NavR);
    nav = new TvzkNavigator(pa_NavR);
    nav->setObjectName(QStringLiteral("nav"));
    nav->SetButtonAlign(TAlign::alLeft);
    nav->SetDataSource(ds);
    nav->OnRefreshClick = [this](QObject *) { runGuarded([this] { navRefreshClick(); }); };
    left->addWidget(pa_Nav);

    pa_LeftGrSB = NewPanel(pa_Left, "pa_LeftGrSB");
    auto *grid = new QVBoxLayout(pa_LeftGrSB);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    gr = new FbGridView(pa_LeftGrSB);
    gr->setObjectName(QStringLiteral("gr"));
    gv = gr;
    gv->SetDataSource(ds);
    gv->setContextMenuPolicy(Qt::CustomContextMenu);
    gv->installEventFilter(this);
    grid->addWidget(gr, 1);
    sb = new TListStatusBar(pa_LeftGrSB);
    grid->addWidget(sb);
    left->addWidget(pa_LeftGrSB, 1);
    Splitter1->addWidget(pa_Left);

    pa_Right = NewPanel(Splitter1, "pa_Right");
    auto *right = new QVBoxLayout(pa_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    pc = new PageControl(pa_Right);
    pc->setObjectName(QStringLiteral("pc"));
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { pcChange(); }));
    right->addWidget(pc, 1);
    pa_Button = NewPanel(pa_Right, "pa_Button");
    pa_Button->setFixedHeight(25);
    pa_Button->hide();
    auto *buttons = new QHBoxLayout(pa_Button);
    buttons->setContentsMargins(2, 0, 2, 0);
    bb_Del = ActionButton(pa_Button, "bb_Del", ax_Del);
    bb_Kopie = ActionButton(pa_Button, "bb_Kopie", ax_Kopie);
    bb_Neu = ActionButton(pa_Button, "bb_Neu", ax_Neu);
    bb_Edit = ActionButton(pa_Button, "bb_Edit", ax_Edit);
    for (QPushButton *button : {bb_Del, bb_Kopie, bb_Neu, bb_Edit})
        buttons->addWidget(button);
    buttons->addStretch(1);
    right->addWidget(pa_Button);
    Splitter1->addWidget(pa_Right);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({width() - 424, 424});
}

void Td_cxBrowserY::BuildPopup()
{
    pugr = new QMenu(this);
    pugr->setObjectName(QStringLiteral("pugr"));
    pugr->addSeparator();
    QMenu *settings = pugr->addMenu(QStringLiteral("Einstellungen"));
    settings->addAction(ax_AnsichtNavOben);
    QAction *highlight = settings->addAction(QStringLiteral("Ansicht - Karteikartenreiter hervorheben"));
    highlight->setCheckable(true);
    highlight->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Y));
    settings->addAction(ax_Suchmodus);
    settings->addAction(ax_SpaltenAnzeige);
    settings->addAction(ax_PCeinstellen);
    settings->addAction(QStringLiteral("Font einstellen"));
    pugr->addAction(ax_AnsichtDrucken);
    pugr->addAction(ax_XLSExport);
    pugr->addSeparator();
    pugr->addAction(ax_InterneAnzeige);
    pugr->addAction(ax_SQLToClipboard);
    for (QWidget *owner : {static_cast<QWidget *>(gv), static_cast<QWidget *>(pa_Nav)})
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint &At) { pugr->popup(owner->mapToGlobal(At)); });
}

void Td_cxBrowserY::JqnFormAfterCreate()
{
    // The layout's section is the descendant's class, also while the form is destroyed.
    if (!property("formClassName").isValid())
        SetFormClassName(this, QString::fromLatin1(metaObject()->className()));
    cxListenContainer->Loaded();
    PAR->Laden();
    pa_Button->setVisible(ButtonReiheSichtbar(dt, pc));
    QString caption;
    GetBandCaption(caption);
    FbBandedHeader *header = gv->BandedHeader();
    if (header->BandCount() == 0)
        header->AddBand(caption);
    else
        header->SetBandCaption(0, caption);
    ApplyFontSize();
    Refresh();
}

void Td_cxBrowserY::JqnFormActivate()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
    if (NavPosition != 0) {
        ax_AnsichtNavOben->setChecked(NavPosition == 1);
        SetNavPosition(NavPosition);
    }
    gr->setFocus();
    Activate();
}

void Td_cxBrowserY::SetNavPosition(int Position)
{
    NavPosition = Position;
    ax_AnsichtNavOben->setChecked(Position != 2);
    auto *left = static_cast<QVBoxLayout *>(pa_Left->layout());
    left->removeWidget(pa_Nav);
    left->insertWidget(Position == 2 ? 1 : 0, pa_Nav);
}

bool Td_cxBrowserY::AutoColumns()
{
    return true;
}

void Td_cxBrowserY::GetDruckTitel(QString &Text)
{
    Text = windowTitle();
}

void Td_cxBrowserY::GetBandCaption(QString &Text)
{
    Text = windowTitle();
}

void Td_cxBrowserY::GetExportFileName(QString &FileName)
{
    FileName = Datenbank().DokumentenOrdner() + QStringLiteral("Export_") + SafeFileName(windowTitle()) + QStringLiteral(".xlsx");
}

void Td_cxBrowserY::ResizeButtons()
{
    vzkResizeButtonsAfterFontSizeChanging(pa_Nav);
    vzkResizeButtonsAfterFontSizeChanging(pa_Button);
    vzkResizeButtonsAfterFontSizeChanging(pa_Filter);
}

void Td_cxBrowserY::ApplyFontSize()
{
    if (!vzkFontSizeEnabled())
        return;
    vzkApplyFontSize(this);
    ResizeButtons();
}

void Td_cxBrowserY::SetNurLesen(bool Flag)
{
    NurLesen = Flag;
    for (QAction *action : {ax_Del, ax_Edit, ax_Kopie, ax_Neu})
        action->setEnabled(!Flag);
}

void Td_cxBrowserY::SetTabsConfigurable(bool Flag)
{
    TabsConfigurable = Flag;
    ax_PCeinstellen->setVisible(Flag);
    ax_PCeinstellen->setEnabled(Flag);
}

void Td_cxBrowserY::pcChange()
{
    pa_Button->setVisible(ButtonReiheSichtbar(dt, pc));
}

bool Td_cxBrowserY::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    if (Msg == WM_RELOADLIST) {
        if (WParam != WindowHandle(this))
            Refresh();
        return true;
    }
    if (Msg == WM_ARRANGEBUTTONS) {
        ResizeButtons();
        return true;
    }
    return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
}

bool Td_cxBrowserY::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == gv && Event->type() == QEvent::KeyPress) {
        const QChar key = TypedChar(static_cast<QKeyEvent *>(Event));
        if (key.unicode() == 8 || key.unicode() >= 32) {
            runGuarded([this, key] { grKeyPress(key); });
            return true;
        }
    }
    return TJqnForm::eventFilter(Watched, Event);
}

void Td_cxBrowserY::keyPressEvent(QKeyEvent *Event)
{
    const QChar key = TypedChar(Event);
    if (key.unicode() == 8 || key.unicode() >= 32) {
        runGuarded([this, key] { grKeyPress(key); });
        return;
    }
    TJqnForm::keyPressEvent(Event);
}

void Td_cxBrowserY::resizeEvent(QResizeEvent *Event)
{
    TJqnForm::resizeEvent(Event);
    nav->move(5, nav->y());
}

void Td_cxBrowserY::ax_ZurueckExecute()
{
    if (QWidget *main = mainForm())
        PostWindowMessage(main, BackMessage, 0, 0);
}

void Td_cxBrowserY::ax_InterneAnzeigeExecute()
{
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
}

void Td_cxBrowserY::ax_AnsichtDruckenExecute()
{
    QString title;
    GetDruckTitel(title);
    dmFastReport().PrintGridView(gv, title, 0);
}

void Td_cxBrowserY::ax_XLSExportExecute()
{
    QString fileName;
    GetExportFileName(fileName);
    GridAlsXLSExportieren(gv, fileName);
}

void Td_cxBrowserY::ax_SuchmodusExecute()
{
    std::uint8_t modus = SuchModus;
    if (!am_EingabeKeyComboBox()->AskSuchmodus(modus))
        return;
    SuchModus = modus;
    if (!SuchText.isEmpty())
        LoadData();
}

void Td_cxBrowserY::ax_SpaltenAnzeigeExecute()
{
    if (cxListenContainer->EditCurrentListe())
        cxListenContainer->SelectListe(gv, 0);
}

void Td_cxBrowserY::ax_RefreshAllExecute()
{
    tacho->StartAutomatic(QStringLiteral("Bitte warten ..."));
    const auto stop = qScopeGuard([this] { tacho->Stop(); });
    navRefreshClick();
}

void Td_cxBrowserY::ax_PCeinstellenExecute()
{
    EditTabSheets(pc, mpc);
}
