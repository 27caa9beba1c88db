/*
 * Builds a list window with a filter panel on top, a grid with navigator and status bar on the
 * left, and self-drawn tabs above an edit-button row on the right. The constructor makes the
 * actions first, then the controls, then the context menu, since each step uses objects from the
 * one before. JqnFormAfterCreate then applies the layout, caption and font before the first
 * Refresh. Typed characters arrive from the grid's event filter or from the window's keyPressEvent
 * and meet in grKeyPress. The edit actions stay hidden until SatzAktionen connects them to a
 * record dialog.
 */
#include "dcxBrowserY.h"

#include "EventGuard.h"
#include "FbBandedHeader.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "FlowLayout.h"
#include "dm_Datenbank.h"
#include "dm_FastReport.h"
#include "jqnCxListe.h"
#include "jqn_MemData.h"
#include "qj_EingabeKeyCombobox.h"
#include "qj_ListeEditor.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_FontSize.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"
#include "vz7_Tacho.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const TListArt kArt{
    .Name = "d_cxBrowserY",
    .Zaehlregel = TZaehlRegel::DistinctOderExecuteBlock,
    .SuchEingabe = TSuchEingabe::UeberBlank,
};

// A push button that shows its action: text, visibility and enabled state follow it.
QPushButton *ActionButton(QWidget *Parent, const char *Name, QAction *Action)
{
    // Text, visibility and enabled state are copied once here because the changed signal reports
    // only later changes.
    auto *button = new QPushButton(Action->text(), Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setVisible(Action->isVisible());
    button->setEnabled(Action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
    // The button is the connection's context object, so the connection ends with the button and
    // the captured pointer is not used after it is gone.
    QObject::connect(Action, &QAction::changed, button, [button, Action] {
        button->setText(Action->text());
        button->setVisible(Action->isVisible());
        button->setEnabled(Action->isEnabled());
    });
    return button;
}

// The room of the filter controls: as high as they ask in the current font, where the list
// leaves it (at most a third of the list's height is held against it; beyond that the room
// scrolls). A row wider than the list scrolls sideways rather than squeeze or cut its boxes.
class FilterRaumCx : public QScrollArea {
public:
    FilterRaumCx(QWidget *Parent, QWidget *Liste) : QScrollArea(Parent), FListe(Liste)
    {
        setObjectName(QStringLiteral("sc_Filter"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        // The list is only watched, not owned: its height sets the limit in minimumSizeHint, so
        // its resizes have to be noticed here.
        FListe->installEventFilter(this);
    }
    // With the vertical policy Maximum this height is also the upper limit, so the area does not
    // grow beyond what its content asks for.
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), Hoehe()}; }
    // For a list 600 pixels high, content of 80 keeps its full 80 as the minimum, while content of
    // 300 is held only to 200 and can scroll. The minimum width of 0 lets a narrow window squeeze
    // the area and bring up the horizontal scroll bar.
    QSize minimumSizeHint() const override { return {0, std::min(Hoehe(), FListe->height() / 3)}; }

protected:
    bool event(QEvent *e) override
    {
        // The controls asked for other room (a new font, a box shown or hidden).
        const bool neu = e->type() == QEvent::LayoutRequest;
        // The base class handles the request first, so the new size hints are announced after the
        // area has dealt with its own content.
        const bool result = QScrollArea::event(e);
        if (neu)
            updateGeometry();
        return result;
    }
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        // A third of the list's height enters the minimum, so that value is out of date after each
        // resize of the list.
        if (Watched == FListe && e->type() == QEvent::Resize)
            updateGeometry();
        return QScrollArea::eventFilter(Watched, e);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QScrollArea::resizeEvent(e);
        // Whether the row needs the scroll bar depends on the width.
        updateGeometry();
    }

private:
    int Hoehe() const
    {
        const QWidget *inhalt = widget();
        // Without a content widget, as during construction, the area asks for no height.
        if (!inhalt)
            return 0;
        // The larger of the two hints is taken, so a content whose minimum exceeds its preferred
        // height is not cut.
        int hoehe = std::max(inhalt->sizeHint().height(), inhalt->minimumSizeHint().height());
        // A horizontal scroll bar would cover part of the controls, so its height is added when it
        // is needed. Content 40 high with a minimum width of 500 in an area 400 wide asks for 56
        // if the bar is 16 high.
        if (inhalt->minimumSizeHint().width() > width())
            hoehe += horizontalScrollBar()->sizeHint().height();
        return hoehe;
    }

    QWidget *FListe;
};

// A filter choice may narrow to ten characters of its font where the row has no room for its
// longest entry; its list still shows every entry whole.
void FilterAuswahlSchmal(QWidget *Filter)
{
    // Finds boxes at any depth below the filter panel. The result depends on font and style, so
    // ResizeButtons calls this again after a font change.
    for (QComboBox *auswahl : Filter->findChildren<QComboBox *>()) {
        QStyleOptionComboBox option;
        option.initFrom(auswahl);
        const QFontMetrics schrift(auswahl->font());
        const QSize text(schrift.horizontalAdvance(QLatin1Char('x')) * 10, schrift.height());
        // The style adds its frame and arrow to the bare text size, so ten characters really fit
        // beside them. Only the minimum is set; a box may still grow wider.
        auswahl->setMinimumWidth(auswahl->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, auswahl).width());
    }
}

// The character a key press types for the search: Backspace as 8, otherwise its one
// character; a null character for keys that type none or several.
QChar TypedChar(const QKeyEvent *Event)
{
    // Backspace is recognised by its key code, so the result does not depend on the text the event
    // carries for it.
    if (Event->key() == Qt::Key_Backspace)
        return QChar(8);
    const QString text = Event->text();
    // Control characters are returned as well, for example 27 for Escape. The callers let only 8
    // and values from 32 upwards count as typing.
    return text.size() == 1 ? text.at(0) : QChar();
}

// The tab of the page control as the list windows draw it: the tab shrunk by one pixel filled
// white when active, light blue when its page is highlighted (dynamic property "Highlighted"),
// else in the button face; the caption centred on the whole tab.
void ZeichneKarteikarte(QPainter &Painter, const QRect &Rect, const QString &Caption, bool Aktiv, bool Hervorgehoben,
                        const QPalette &Palette)
{
    // The active tab wins over a highlighted one, so the light blue shows only while another page
    // is open.
    QColor fill = Palette.color(QPalette::Button);
    if (Aktiv)
        fill = QColor(0xFF, 0xFF, 0xFF);
    else if (Hervorgehoben)
        fill = QColor(0xA6, 0xCA, 0xF0);  // $F0CAA6
    Painter.fillRect(Rect.adjusted(1, 1, -1, -1), fill);
    const QFontMetrics metrics(Painter.font());
    // A caption 60 wide in a tab 100 wide that starts at 10 begins at 10 + 40 / 2 = 30.
    const int x = Rect.left() + (Rect.width() - metrics.horizontalAdvance(Caption)) / 2;
    const int y = Rect.top() + (Rect.height() - metrics.height()) / 2;
    Painter.setPen(Palette.color(QPalette::WindowText));
    // drawText expects the baseline, not the top of the text, hence the ascent. In a tab 24 high,
    // a font with height 16 and ascent 12 has its baseline at 4 + 12 = 16 below the tab's top.
    Painter.drawText(x, y + metrics.ascent(), Caption);
}

class KarteikartenLeiste : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Replaces the standard painting completely: only fill and caption appear, so an icon set on a
    // tab would not be drawn.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The pages are reached through the tab widget, which becomes the bar's parent. With
        // another parent the tabs are still drawn, but none as highlighted.
        const auto *widget = qobject_cast<const QTabWidget *>(parentWidget());
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            const QWidget *page = widget ? widget->widget(i) : nullptr;
            // A page that never had the property set yields an invalid value, which reads as
            // false.
            ZeichneKarteikarte(painter, tabRect(i), tabText(i), i == currentIndex(),
                               page && page->property("Highlighted").toBool(), palette());
        }
    }
};

}  // namespace

// The page control whose tabs pcDrawTab draws.
class Td_cxBrowserY::PageControl : public QTabWidget {
public:
    // setTabBar is protected in QTabWidget, so a subclass is needed to call it. It has to run
    // before the first page is added, which the constructor guarantees.
    explicit PageControl(QWidget *Parent) : QTabWidget(Parent) { setTabBar(new KarteikartenLeiste(this)); }
};

Td_cxBrowserY::Td_cxBrowserY(QWidget *parent) : Td_ListBrowser(kArt, parent), qu(trans)
{
    resize(784, 561);
    // The order of these three calls matters: the buttons are made from the actions, and the menu
    // needs both the actions and the grid.
    BuildActions();
    BuildControls();
    BuildPopup();

    BrowserSkipTimer = new QTimer(this);
    BrowserSkipTimer->setObjectName(QStringLiteral("BrowserSkipTimer"));
    connect(BrowserSkipTimer, &QTimer::timeout, this, [this] {
        runGuarded([this] {
            // A QTimer repeats by default. Stopping it before the work makes each start lead to
            // one call, even when that call throws.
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
    // Needs the grid, so the container can be set up only after BuildControls.
    cxListenContainer->SetGridView(gv);
    TjqnListeItem *standard = cxListenContainer->Add(QStringLiteral("Standardanzeige"));
    standard->SetStandard(true);
    standard->UseIni = false;
    cxListenContainer->OnAfterLoad = [this](QObject *) { cxListenContainerAfterLoad(); };

    tacho = new TvzkTacho(this);
    tacho->setObjectName(QStringLiteral("tacho"));

    // The creation steps.
    nav->SetEditButtonsVisible(false);
    // Gives 130 pixels. As resizeEvent keeps the navigator at x = 5, 120 of them are left for it
    // with 5 on each side.
    pa_NavR->setFixedWidth(5 * 24 + 10);
    SetNurLesen(false);
    SetBandedGridViewOptions(gv, true);
    gv->setSelectionBehavior(QAbstractItemView::SelectRows);
    SetTabsConfigurable(false);

    ListeHoeren();
    MdiAktivierungFolgen();
}

Td_cxBrowserY::~Td_cxBrowserY()
{
    // The parts of descendant classes are already destroyed at this point, so a virtual call from
    // here reaches no override of theirs.
    JqnFormDestroy();
}

QAction *Td_cxBrowserY::NewAction(const char *Name, const QString &Caption, std::function<void()> Execute,
                                  const QString &Category)
{
    QAction *action = Aktion(Name, Caption, std::move(Execute));
    action->setProperty("category", Category);
    return action;
}

void Td_cxBrowserY::BuildActions()
{
    // These two actions already exist when this runs and only receive their category; the others
    // get theirs on creation.
    for (QAction *action : {ax_Zurueck, ax_InterneAnzeige})
        action->setProperty("category", QStringLiteral("dcxBrowserY"));
    ax_InterneAnzeige->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    ax_SQLToClipboard = SQLToClipboardAktion();
    ax_SQLToClipboard->setProperty("category", QStringLiteral("dcxBrowserY"));

    const QString edit = QStringLiteral("Edit");
    ax_Neu = NewAction("ax_Neu", QStringLiteral("Neu"), {}, edit);
    ax_Neu->setShortcut(QKeySequence(Qt::Key_Insert));
    ax_Edit = NewAction("ax_Edit", QStringLiteral("Bearbeiten"), {}, edit);
    ax_Edit->setShortcut(QKeySequence(Qt::Key_F4));
    ax_Kopie = NewAction("ax_Kopie", QStringLiteral("Kopie"), {}, edit);
    ax_Del = NewAction("ax_Del", QStringLiteral("Löschen"), {}, edit);
    // Hidden until SatzAktionen has given them work. Their buttons are created later and take over
    // this state.
    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(false);

    ax_AnsichtDrucken = NewAction("ax_AnsichtDrucken", QStringLiteral("Ansicht drucken"), [this] { ax_AnsichtDruckenExecute(); });
    ax_AnsichtNavOben = NewAction("ax_AnsichtNavOben", QStringLiteral("Ansicht- Navigation oben"), {});
    ax_AnsichtNavOben->setCheckable(true);
    ax_AnsichtNavOben->setChecked(true);
    // triggered fires on the user's choice but not on setChecked. With toggled, the setChecked
    // inside SetNavPosition could lead back into this handler.
    connect(ax_AnsichtNavOben, &QAction::triggered, this,
            guarded([this](bool Checked) { SetNavPosition(Checked ? 1 : 2); }));
    ax_XLSExport = NewAction("ax_XLSExport", QStringLiteral("XLS-Export"), [this] { ax_XLSExportExecute(); });
    ax_Suchmodus = NewAction("ax_Suchmodus", QStringLiteral("Suchmodus einstellen"), [this] { ax_SuchmodusExecute(); });
    ax_SpaltenAnzeige = NewAction("ax_SpaltenAnzeige", QStringLiteral("Spaltenanzeige einstellen"),
                                  [this] { ax_SpaltenAnzeigeExecute(); });
    // isHidden looks at the panel's own flag. isVisible would also be false while the window
    // itself is not shown, and the switch would then go the wrong way.
    ax_FilterAnzeigeEinAus = NewAction("ax_FilterAnzeigeEinAus", QStringLiteral("Filteranzeige ein/aus"),
                                       [this] { pa_FilterGrund->setVisible(pa_FilterGrund->isHidden()); });
    ax_SucheLoeschen = NewAction("ax_SucheLoeschen", QString(), [this] { SucheLoeschen(); });
    ax_SucheLoeschen->setToolTip(QStringLiteral("Suche löschen"));
    ax_SucheLoeschen->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ax_RefreshAll = NewAction("ax_RefreshAll", QStringLiteral("Refresh der Anzeige"), [this] { ax_RefreshAllExecute(); });
    ax_RefreshAll->setShortcut(QKeySequence(Qt::Key_F5));
    ax_PCeinstellen = NewAction("ax_PCeinstellen", QStringLiteral("Karteikarten einstellen"),
                                [this] { ax_PCeinstellenExecute(); });
}

void Td_cxBrowserY::BuildControls()
{
    // The filter panel lies between the tool bar and the panels.
    // At least 58 high, higher where the filter controls need it in the current font.
    pa_FilterGrund = Panel(this, "pa_FilterGrund");
    // The policy Maximum below keeps the panel from growing beyond its size hint, while this
    // minimum stops it from falling under 58 when the filter is small or empty.
    pa_FilterGrund->setMinimumHeight(58);
    pa_FilterGrund->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *filterLayout = new QHBoxLayout(pa_FilterGrund);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    SplitterFilter = new QSplitter(Qt::Horizontal, pa_FilterGrund);
    SplitterFilter->setObjectName(QStringLiteral("SplitterFilter"));
    // The window itself is passed as the list, so the filter's minimum height is limited to a
    // third of the whole window's height.
    auto *filterRaum = new FilterRaumCx(SplitterFilter, this);
    pa_Filter = Panel(filterRaum, "pa_Filter");
    filterRaum->setWidget(pa_Filter);
    pa_FilterRechts = Panel(SplitterFilter, "pa_FilterRechts");
    SplitterFilter->addWidget(filterRaum);
    SplitterFilter->addWidget(pa_FilterRechts);
    // Extra width goes to the filter area, and pa_FilterRechts keeps its own.
    SplitterFilter->setStretchFactor(0, 1);
    SplitterFilter->setStretchFactor(1, 0);
    // The constructor has already resized the window to 784, so the areas start with 764 and 20.
    SplitterFilter->setSizes({width() - 20, 20});
    filterLayout->addWidget(SplitterFilter);
    // The cast relies on the window's own layout being a vertical box; position 1 puts the panel
    // behind the first entry, the tool bar.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, pa_FilterGrund);

    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    pa_Nav = Panel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(24);
    pa_Nav->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *navLayout = new QHBoxLayout(pa_Nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    bb_FilterVisible = new QToolButton(pa_Nav);
    bb_FilterVisible->setObjectName(QStringLiteral("bb_FilterVisible"));
    bb_FilterVisible->setDefaultAction(ax_SucheLoeschen);
    bb_FilterVisible->setAutoRaise(true);
    navLayout->addWidget(bb_FilterVisible);
    navLayout->addStretch(1);
    pa_NavR = Panel(pa_Nav, "pa_NavR");
    navLayout->addWidget(pa_NavR);
    nav = new TvzkNavigator(pa_NavR);
    nav->setObjectName(QStringLiteral("nav"));
    nav->SetButtonAlign(TAlign::alLeft);
    nav->SetDataSource(ds);
    nav->OnRefreshClick = [this](QObject *) { runGuarded([this] { navRefreshClick(); }); };
    left->addWidget(pa_Nav);

    pa_LeftGrSB = Panel(pa_Left, "pa_LeftGrSB");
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
    // The status bar lies under the grid.
    layout()->removeWidget(sb);
    // A widget should belong to one layout at a time, so the status bar leaves the window's layout
    // first; adding it here also makes it a child of pa_LeftGrSB.
    grid->addWidget(sb);
    left->addWidget(pa_LeftGrSB, 1);

    auto *right = new QVBoxLayout(pa_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    pc = new PageControl(pa_Right);
    pc->setObjectName(QStringLiteral("pc"));
    // pcChange uses pa_Button, so no page may be added to pc before that panel is created below.
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { pcChange(); }));
    right->addWidget(pc, 1);
    pa_Button = Panel(pa_Right, "pa_Button");
    // As high as its buttons at the chosen font size, never lower than the usual 25 pixels;
    // buttons that do not fit the panel's width at a large font go on to a second row.
    pa_Button->setMinimumHeight(25);
    pa_Button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Stays hidden until JqnFormAfterCreate or a page change decides whether the row is wanted.
    pa_Button->hide();
    auto *buttons = new TFlowLayout(pa_Button);
    buttons->setContentsMargins(2, 0, 2, 0);
    bb_Del = ActionButton(pa_Button, "bb_Del", ax_Del);
    bb_Kopie = ActionButton(pa_Button, "bb_Kopie", ax_Kopie);
    bb_Neu = ActionButton(pa_Button, "bb_Neu", ax_Neu);
    bb_Edit = ActionButton(pa_Button, "bb_Edit", ax_Edit);
    for (QPushButton *button : {bb_Del, bb_Kopie, bb_Neu, bb_Edit})
        buttons->addWidget(button);
    right->addWidget(pa_Button);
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
    settings->addAction(ax_FilterAnzeigeEinAus);
    settings->addAction(ax_SpaltenAnzeige);
    settings->addAction(ax_PCeinstellen);
    settings->addAction(QStringLiteral("Font einstellen"));
    pugr->addAction(ax_AnsichtDrucken);
    pugr->addAction(ax_XLSExport);
    pugr->addSeparator();
    pugr->addAction(ax_InterneAnzeige);
    pugr->addAction(ax_SQLToClipboard);
    // The position arrives in the coordinates of the widget that was clicked, so each connection
    // captures its own owner to map it to the screen.
    for (QWidget *owner : {static_cast<QWidget *>(gv), static_cast<QWidget *>(pa_Nav)})
        connect(owner, &QWidget::customContextMenuRequested, this,
                [this, owner](const QPoint &At) { pugr->popup(owner->mapToGlobal(At)); });
}

void Td_cxBrowserY::JqnFormAfterCreate()
{
    // Runs after construction, so the boxes a descendant's constructor has put into the filter
    // panel are found as well.
    FilterAuswahlSchmal(pa_Filter);
    cxListenContainer->Loaded();
    PAR->Laden();
    pa_Button->setVisible(ButtonReiheSichtbar(dt, pc));
    QString caption;
    GetBandCaption(caption);
    FbBandedHeader *header = gv->BandedHeader();
    // With an existing band only the caption of band 0 is replaced, so no second band is added on
    // top of stored ones.
    if (header->BandCount() == 0)
        header->AddBand(caption);
    else
        header->SetBandCaption(0, caption);
    // Fonts and button sizes are settled before the first data is fetched.
    ApplyFontSize();
    Refresh();
}

void Td_cxBrowserY::JqnFormActivate()
{
    Td_ListBrowser::JqnFormActivate();
    // 0 stands for no chosen position; the navigation line then stays where it is.
    if (NavPosition != 0) {
        ax_AnsichtNavOben->setChecked(NavPosition == 1);
        SetNavPosition(NavPosition);
    }
    gr->setFocus();
}

void Td_cxBrowserY::SetNavPosition(int Position)
{
    NavPosition = Position;
    // Every value other than 2 counts as top, matching the insert position below.
    ax_AnsichtNavOben->setChecked(Position != 2);
    auto *left = static_cast<QVBoxLayout *>(pa_Left->layout());
    // Once the line is taken out, only the grid panel is left in the layout, so index 0 means
    // above it and index 1 below it.
    left->removeWidget(pa_Nav);
    left->insertWidget(Position == 2 ? 1 : 0, pa_Nav);
}

bool Td_cxBrowserY::AutoColumns()
{
    return true;
}

void Td_cxBrowserY::GetDruckTitel(QString &Text)
{
    // The text is handed back through the reference; print title and band caption have separate
    // methods, so one can differ from the other.
    Text = windowTitle();
}

void Td_cxBrowserY::GetBandCaption(QString &Text)
{
    Text = windowTitle();
}

void Td_cxBrowserY::GetExportFileName(QString &FileName)
{
    // No separator is put between folder and name, so the folder string has to end with one. A
    // title "Kunden" that passes unchanged gives "Export_Kunden.xlsx" in that folder.
    FileName = Datenbank().DokumentenOrdner() + QStringLiteral("Export_") + SafeFileName(windowTitle()) + QStringLiteral(".xlsx");
}

void Td_cxBrowserY::ResizeButtons()
{
    vzkResizeButtonsAfterFontSizeChanging(pa_Nav);
    vzkResizeButtonsAfterFontSizeChanging(pa_Button);
    // Filter controls placed by a layout take their room from it.
    if (!pa_Filter->layout())
        vzkResizeButtonsAfterFontSizeChanging(pa_Filter);
    // The minimum widths were worked out for the former font and have to be set anew.
    FilterAuswahlSchmal(pa_Filter);
    // The columns keep their width in characters: grown or shrunk with the grid's font since
    // they were last sized.
    const int zeichen = gv->fontMetrics().averageCharWidth();
    // The property is missing on the first call and reads as 0, so that call scales nothing and
    // only stores the character width for the next one.
    const int vorher = gv->property("SpaltenZeichenbreite").toInt();
    if (vorher > 0 && vorher != zeichen && gv->model()) {
        // Multiplying before dividing keeps the integer result close: a column of 90 going from a
        // character width of 6 to 8 becomes 90 * 8 / 6 = 120, whereas 8 / 6 first would give 1 and
        // leave it at 90.
        for (int i = 0; i < gv->model()->columnCount(); ++i)
            gv->setColumnWidth(i, gv->columnWidth(i) * zeichen / vorher);
    }
    gv->setProperty("SpaltenZeichenbreite", zeichen);
}

// Call it once per window: each further call adds another set of connections, and one click would
// then open the dialog several times. The lambdas hold copies of Dialog and Nachher, so the
// caller's objects need not outlive the call. Nachher must not be an empty function.
void Td_cxBrowserY::SatzAktionen(Satzdialog Dialog, std::function<void(int Id)> Nachher)
{
    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    // Yields the ID of the current record, or 0 when dt is closed, empty or past its end. The
    // handlers treat 0 as no record and do nothing.
    const auto aktuelleId = [this] {
        return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
    };
    // An ID of 0 from the dialog means there is no record to continue with, so the follow-up step
    // is left out.
    const auto nachher = [Nachher](int Id) {
        if (Id != 0)
            Nachher(Id);
    };
    connect(ax_Neu, &QAction::triggered, this, guarded([Dialog, nachher](bool) { nachher(Dialog.Neu()); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([Dialog, nachher, aktuelleId](bool) {
                // Bearbeiten reports only success or failure, so the ID read before the dialog is
                // passed on.
                if (const int id = aktuelleId(); id != 0 && Dialog.Bearbeiten(id))
                    nachher(id);
            }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([Dialog, nachher, aktuelleId](bool) {
                if (const int id = aktuelleId(); id != 0)
                    nachher(Dialog.Kopie(id));
            }));
    connect(ax_Del, &QAction::triggered, this, guarded([this, Dialog, aktuelleId](bool) {
                // Read before the question is asked, so the record deleted is the one that was
                // current at that moment, even if dt moves meanwhile.
                const int id = aktuelleId();
                if (id == 0 || !JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
                    return;
                Dialog.Loeschen(id);
                // Nachher is not called here, since it would receive the ID of a record that has
                // just been deleted; the list is simply read again.
                LoadData();
            }));
}

void Td_cxBrowserY::SetNurLesen(bool Flag)
{
    NurLesen = Flag;
    // Only the enabled state changes, and the buttons follow through the changed signal. Whether
    // the actions are visible remains up to SatzAktionen.
    for (QAction *action : {ax_Del, ax_Edit, ax_Kopie, ax_Neu})
        action->setEnabled(!Flag);
}

void Td_cxBrowserY::SetTabsConfigurable(bool Flag)
{
    TabsConfigurable = Flag;
    // The menu entry in "Einstellungen" is this same action, so it disappears along with it.
    ax_PCeinstellen->setVisible(Flag);
    ax_PCeinstellen->setEnabled(Flag);
}

void Td_cxBrowserY::pcChange()
{
    pa_Button->setVisible(ButtonReiheSichtbar(dt, pc));
}

bool Td_cxBrowserY::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == gv && Event->type() == QEvent::KeyPress) {
        const QChar key = TypedChar(static_cast<QKeyEvent *>(Event));
        // Leaves Enter (13), Escape (27), Tab (9) and keys without text (0) to the grid, so moving
        // about still works.
        if (key.unicode() == 8 || key.unicode() >= 32) {
            runGuarded([this, key] { grKeyPress(key); });
            // Reports the key as handled, which keeps the grid's own keyboard search from reacting
            // to the same character.
            return true;
        }
    }
    return Td_ListBrowser::eventFilter(Watched, Event);
}

void Td_cxBrowserY::keyPressEvent(QKeyEvent *Event)
{
    // Covers keys pressed while the focus is outside the grid. They are judged by the same rule as
    // in eventFilter, so typing searches from there too.
    const QChar key = TypedChar(Event);
    if (key.unicode() == 8 || key.unicode() >= 32) {
        runGuarded([this, key] { grKeyPress(key); });
        return;
    }
    Td_ListBrowser::keyPressEvent(Event);
}

void Td_cxBrowserY::resizeEvent(QResizeEvent *Event)
{
    Td_ListBrowser::resizeEvent(Event);
    // The base class resizes first; then the navigator is put back to x = 5 with its height
    // position unchanged.
    nav->move(5, nav->y());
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
    // The dialog works on a copy, so cancelling leaves SuchModus as it was.
    std::uint8_t modus = SuchModus;
    if (!am_EingabeKeyComboBox()->AskSuchmodus(modus))
        return;
    SuchModus = modus;
    // Without a search text the mode has no influence on the rows shown, so the reload is spared.
    if (!SuchText.isEmpty())
        LoadData();
}

void Td_cxBrowserY::SucheLoeschen()
{
    // Stopped even when there is no text, so that a search still waiting on the timer does not
    // start after the clearing.
    SuchStringTimer->stop();
    if (SuchText.isEmpty())
        return;
    SuchText.clear();
    // The display is updated before the reload, so it already shows the empty search while
    // LoadData runs.
    ShowSuchText();
    LoadData();
}

void Td_cxBrowserY::ax_SpaltenAnzeigeExecute()
{
    // The list is applied to the grid again only when the editor reports a result; otherwise the
    // columns stay untouched.
    if (cxListenContainer->EditCurrentListe())
        cxListenContainer->SelectListe(gv, 0);
}

void Td_cxBrowserY::ax_RefreshAllExecute()
{
    tacho->StartAutomatic(QStringLiteral("Bitte warten ..."));
    // The guard stops the display on every way out, including an exception from the refresh, so
    // the waiting message cannot stay up.
    const auto stop = qScopeGuard([this] { tacho->Stop(); });
    navRefreshClick();
}

void Td_cxBrowserY::ax_PCeinstellenExecute()
{
    EditTabSheets(pc, mpc);
}
