/*
 * Provides the frame and the shared behaviour of the list windows: tool bar, splitter, status bar,
 * layout storage, typed search, record count and window messages. The row store reports its events
 * to a TBrowserEreignisse, whose handlers call the window's virtual dtAfter methods, and these
 * keep the count in the status bar current. Typed characters and reload messages lead the other
 * way, to LoadData, which a descendant fills. The constructor builds the frame and only registers
 * callbacks for PAR and OnAfterCreate; the variant must add its grid and then call ListeHoeren
 * before list events arrive.
 */
#include "dListBrowser.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "MainForm.h"
#include "am_InterneDatensatzanzeige.h"
#include "dm_Datenbank.h"
#include "qj_Tools_Controls.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPalette>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// --- TBrowserEreignisse ----------------------------------------------------------------------

TBrowserEreignisse::TBrowserEreignisse(FbRowBuffer &Store) : FStore(&Store)
{
    FStore->addListener(this);
}

TBrowserEreignisse::~TBrowserEreignisse()
{
    // FStore is null once storeGoing has run, so a store that was destroyed first is not touched
    // here.
    if (FStore)
        FStore->removeListener(this);
}

namespace {

void Rufe(const std::function<void()> &Handler)
{
    // Calling an empty std::function throws, so a handler the window did not set is skipped.
    if (Handler)
        Handler();
}

// Follows the MDI sub-window that hosts the form (the form's parent changes when an MDI area
// takes it in) and runs the form's activation whenever that sub-window becomes the active one.
class MdiAktivierung : public QObject {
public:
    // The form is the QObject parent and deletes this object with itself. Folgen runs at once
    // because the form may already sit in a sub-window, in which case no ParentChange would
    // follow.
    explicit MdiAktivierung(Td_ListBrowser *Form) : QObject(Form), FForm(Form)
    {
        Form->installEventFilter(this);
        Folgen();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ParentChange is sent after the parent has changed, so Folgen already sees the new one.
        // The event is not consumed and still reaches the form.
        if (watched == FForm && event->type() == QEvent::ParentChange)
            Folgen();
        return QObject::eventFilter(watched, event);
    }

private:
    void Folgen()
    {
        // Drops the link to the former host first, so that a form moved to another sub-window no
        // longer reacts to the old one. On the first call the connection is empty and nothing
        // happens.
        disconnect(FVerbindung);
        auto *sub = qobject_cast<QMdiSubWindow *>(FForm->parentWidget());
        if (!sub)
            return;
        FVerbindung = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                              [this](Qt::WindowStates Alt, Qt::WindowStates Neu) {
                                  // Only the change from inactive to active counts. Maximized to
                                  // Maximized|Active runs the activation; Active to
                                  // Active|Maximized returns here. That second case matters
                                  // because JqnFormActivate itself calls showMaximized, which
                                  // changes the state again.
                                  if ((Alt & Qt::WindowActive) || !(Neu & Qt::WindowActive))
                                      return;
                                  runGuarded([this] { FForm->JqnFormActivate(); });
                              });
    }

    Td_ListBrowser *FForm;
    QMetaObject::Connection FVerbindung;
};

}  // namespace

void TBrowserEreignisse::opened() { Rufe(Opened); }
void TBrowserEreignisse::dataChanged() { Rufe(DataChanged); }
void TBrowserEreignisse::afterScroll() { Rufe(AfterScroll); }
void TBrowserEreignisse::rowsInserted(int, int) { Rufe(RowsInserted); }
void TBrowserEreignisse::rowsRemoved(int, int) { Rufe(RowsRemoved); }
void TBrowserEreignisse::stateChanged() { Rufe(StateChanged); }
void TBrowserEreignisse::beforePost() { Rufe(BeforePost); }
void TBrowserEreignisse::afterPost() { Rufe(AfterPost); }

// --- Td_ListBrowser --------------------------------------------------------------------------

Td_ListBrowser::Td_ListBrowser(const TListArt &Art, QWidget *parent)
    : TJqnForm(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, Art.Zugriff),
      dt(trans),
      BackMessage(Art.BackMessage),
      FZaehlregel(Art.Zaehlregel),
      FSuchEingabe(Art.SuchEingabe),
      FBackWParam(Art.BackWParam)
{
    setObjectName(QString::fromLatin1(Art.Name));
    SetFormParentFont(this);

    ds = new FbDataSource(&dt, this);
    ds->setObjectName(QStringLiteral("ds"));
    ax_Zurueck = Aktion("ax_Zurueck", Art.ZurueckText, [this] { ax_ZurueckExecute(); });
    ax_Zurueck->setToolTip(QStringLiteral("Zurück zum Startbildschirm"));
    ax_InterneAnzeige = Aktion("ax_InterneAnzeige", QStringLiteral("Interne Datensatzanzeige"),
                               [this] { ax_InterneAnzeigeExecute(); });
    // Needs ax_Zurueck, which BaueRahmen puts into the tool bar, so the action has to be created
    // before this call.
    BaueRahmen(Art.KnopfBreite, Art.RechtsBreite);

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->TagInclusive = 99;
    // The handlers call virtual methods through this, so when PAR runs them later a descendant's
    // override is used.
    PAR->OnBeforeLaden = [this](QObject *) { PARBeforeLaden(); };
    PAR->OnLaden = [this](QObject *) { PARLaden(); };
    PAR->OnSpeichern = [this](QObject *) { PARSpeichern(); };

    // JqnFormAfterCreate is pure virtual and cannot be called from this constructor. The callback
    // defers it until the variant is complete.
    OnAfterCreate = [this](QObject *) {
        // metaObject() is virtual and names a base class while the destructors run. Storing the
        // name now keeps saving and loading on the same one; a name that was set earlier is left
        // alone.
        if (!property("formClassName").isValid())
            SetFormClassName(this, QString::fromLatin1(metaObject()->className()));
        JqnFormAfterCreate();
    };
}

Td_ListBrowser::~Td_ListBrowser() = default;

void Td_ListBrowser::BaueRahmen(int KnopfBreite, int RechtsBreite)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("tb"));
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tb->addAction(ax_Zurueck);
    if (QWidget *button = tb->widgetForAction(ax_Zurueck)) {
        button->setObjectName(QStringLiteral("tb_Zurueck"));
        if (KnopfBreite > 0)
            button->setMinimumSize(KnopfBreite, 21);
    }
    SetToolBarStyle(tb);
    layout->addWidget(tb);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    pa_Left = Panel(Splitter1, "pa_Left");
    pa_Right = Panel(Splitter1, "pa_Right");
    // Adding the list first gives it index 0 and the detail panel index 1, which the stretch
    // factors and sizes below rely on.
    Splitter1->addWidget(pa_Left);
    Splitter1->addWidget(pa_Right);
    // The right panel keeps its width; the list takes what the window gains or loses.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // With a width of 1000 and RechtsBreite 424 this gives 576 and 424. With a width of 400 the
    // difference is -24, so the list gets 100 instead. QSplitter fits the values to the space it
    // really has.
    Splitter1->setSizes({qMax(width() - RechtsBreite, 100), RechtsBreite});
    layout->addWidget(Splitter1, 1);

    sb = new TListStatusBar(this);
    layout->addWidget(sb);
}

void Td_ListBrowser::Refresh()
{
    LoadData();
}

void Td_ListBrowser::ShowSuchText()
{
    sb->SetPanelText(0, SuchText);
}

void Td_ListBrowser::JqnFormActivate()
{
    // Outside an MDI area the parent is no QMdiSubWindow, so only Activate runs.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && !sub->isMaximized())
        sub->showMaximized();
    Activate();
}

void Td_ListBrowser::ax_InterneAnzeigeExecute()
{
    am_InterneDatensatzanzeige()->ShowDataSetRecord(dt);
}

void Td_ListBrowser::ApplyFontSize()
{
    // With the option off, ResizeButtons is skipped too; the WM_ARRANGEBUTTONS message calls it
    // regardless of the option.
    if (!vzkFontSizeEnabled())
        return;
    vzkApplyFontSize(this);
    ResizeButtons();
}

void Td_ListBrowser::ax_ZurueckExecute()
{
    // BackMessage is read at the click, so a descendant may change it after construction, whereas
    // FBackWParam stays as the variant passed it.
    if (QWidget *main = mainForm())
        PostWindowMessage(main, BackMessage, FBackWParam, 0);
}

bool Td_ListBrowser::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    switch (Msg) {
    // WParam carries the window handle of the sender. If it is this window's own, nothing is
    // reloaded, but the message still counts as handled and is not passed to TJqnForm.
    case WM_RELOADLIST:
        // The window that asked for the reload has its data already.
        if (WParam != WindowHandle(this))
            Refresh();
        return true;
    case WM_ARRANGEBUTTONS:
        ResizeButtons();
        return true;
    }
    return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
}

TSuchTaste Td_ListBrowser::SuchTaste(QChar Key)
{
    const TSuchTaste taste = SuchTextTaste(SuchText, Key, FSuchEingabe);
    // Only these two results mean a search key was taken; others return without a reload. The
    // status panel is updated before the list is loaded, and each key loads anew: typing A and
    // then B runs LoadData for "A" and again for "AB".
    if (taste == TSuchTaste::Rueck || taste == TSuchTaste::Angehaengt) {
        ShowSuchText();
        SuchTextGeaendert();
    }
    return taste;
}

void Td_ListBrowser::SuchTextGeaendert()
{
    LoadData();
}

TBrowserEreignisse &Td_ListBrowser::ListeHoeren()
{
    // Listens to the data set behind ds, not to dt directly, so a variant that shows another store
    // must have set it on ds before. The returned reference is valid only as long as this
    // listener: a second call would replace it and lose handlers set on the first.
    FEreignisse = std::make_unique<TBrowserEreignisse>(*ds->DataSet());
    FEreignisse->Opened = [this] { dtAfterOpen(); };
    FEreignisse->AfterScroll = [this] { dtAfterScroll(); };
    FEreignisse->RowsRemoved = [this] { dtAfterDelete(); };
    return *FEreignisse;
}

void Td_ListBrowser::dtAfterOpen()
{
    RecordCount();
}

void Td_ListBrowser::dtAfterDelete()
{
    RecordCount();
}

void Td_ListBrowser::RecordCount()
{
    // Runs after each open and each removal, so the action for the record display is disabled as
    // soon as the list becomes empty.
    const int count = ListenAnzahl(dt, FZaehlregel);
    sb->SetPanelText(1, QString::number(count));
    ax_InterneAnzeige->setEnabled(count > 0);
}

void Td_ListBrowser::PARLaden()
{
    // Nothing saved yet: the frame's own division stays (the panels may not be laid out yet,
    // so their widths say nothing).
    const int links = PAR->ReadInteger(QStringLiteral("pa_Left"), -1);
    // Both widths are needed: with pa_Left at 600 and pa_Right missing, the saved 600 is ignored
    // as well.
    const int rechts = PAR->ReadInteger(QStringLiteral("pa_Right"), -1);
    if (links < 0 || rechts < 0)
        return;
    // By index: a descendant may have put a panel of its own into the splitter.
    QList<int> sizes = Splitter1->sizes();
    // Other panels keep their size. Sizes of 500, 200 and 300 with the list at index 0 and the
    // detail panel at index 2 become 600, 200 and 400 for saved widths of 600 and 400.
    sizes[Splitter1->indexOf(pa_Left)] = links;
    sizes[Splitter1->indexOf(pa_Right)] = rechts;
    Splitter1->setSizes(sizes);
}

void Td_ListBrowser::PARSpeichern()
{
    // An override has to call this method as well, or the panel widths are no longer saved.
    PAR->WriteInteger(QStringLiteral("pa_Left"), pa_Left->width());
    PAR->WriteInteger(QStringLiteral("pa_Right"), pa_Right->width());
}

void Td_ListBrowser::MdiAktivierungFolgen()
{
    // Owned by the window through its QObject parent. Call this once per window, since a second
    // follower would run each activation twice.
    new MdiAktivierung(this);
}

QAction *Td_ListBrowser::Aktion(const char *Name, const QString &Caption, std::function<void()> Execute)
{
    auto *action = new QAction(Caption, this);
    action->setObjectName(QString::fromLatin1(Name));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qt ties a widget shortcut to the widgets an action was added to, so without this line a
    // shortcut set on the action would not fire.
    addAction(action);
    if (Execute)
        connect(action, &QAction::triggered, this, guarded([Execute = std::move(Execute)](bool) { Execute(); }));
    return action;
}

QAction *Td_ListBrowser::SQLToClipboardAktion()
{
    // The statement is taken from dt when the action is triggered, not when it is created.
    QAction *action = Aktion("ax_SQLToClipboard", QStringLiteral("SQLToClipboard"), [this] { SQLInsClipboard(dt); });
    action->setToolTip(QStringLiteral("SQL-Anweisung ins Clipboard kopieren"));
    return action;
}

QFrame *Td_ListBrowser::Panel(QWidget *Parent, const char *Name)
{
    auto *panel = new QFrame(Parent);
    panel->setObjectName(QString::fromLatin1(Name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QToolButton *Td_ListBrowser::AktionsKnopf(QWidget *Parent, const char *Name, QAction *Action)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setDefaultAction(Action);
    // 75 x 25 at the usual font, as large as its caption needs at a larger one.
    button->setMinimumSize(75, 25);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The default action gives the button its text and enabled state, not its visibility.
    button->setVisible(Action->isVisible());
    // With the button as context, the connection ends when the button is destroyed, even if the
    // action lives on.
    connect(Action, &QAction::visibleChanged, button, [button, Action] { button->setVisible(Action->isVisible()); });
    return button;
}

void Td_ListBrowser::ZeigeSuchbegriff(QLabel *la_Suchbegriff, QWidget *pa_Filter, const QString &Text)
{
    // Only an empty text counts as no term; a single blank would hide the filter panel and show
    // the label.
    const bool set = !Text.isEmpty();
    pa_Filter->setVisible(!set);
    la_Suchbegriff->setText(set ? QStringLiteral("Suchbegriff: ") + Text : QString());
    la_Suchbegriff->setVisible(set);
}

QColor Td_ListBrowser::ListenFarbe(bool NurLesen)
{
    // Reads the application's palette at each call, so a changed colour scheme takes effect the
    // next time the colour is asked for.
    return QGuiApplication::palette().color(NurLesen ? QPalette::ToolTipBase : QPalette::Base);
}
