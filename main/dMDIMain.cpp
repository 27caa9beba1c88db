/*
 * Provides the frame of an MDI program: it hosts the module windows, leads back to the start page,
 * applies the font size and turns window messages into virtual calls. The constructor only posts
 * WM_AFTERCREATE; event() then runs JqnFormAfterCreate, which loads placement and settings through
 * the hooks of PAR. ShowChild records each module window with its release routine in sl_Childs,
 * and CloseChilds empties that record. The start page is held apart in StartPage and survives
 * CloseChilds. Closing goes from closeEvent to CloseQuery, which from an active module window
 * first leads back to the start page.
 */
#include "dMDIMain.h"

#include "ApplicationHint.h"
#include "EventGuard.h"
#include "JqnForm.h"
#include "MainForm.h"
#include "Repaint.h"
#include "WindowMessage.h"
#include "am_FontSizeDlg.h"
#include "dMDIChild.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

namespace {

// A module window in the MDI area: no border icons, maximised.
QMdiSubWindow *HostOf(QMdiArea *Area, QWidget *Form)
{
    // A form shown before already sits in its frame, which is used again; a second frame would
    // take the form out of the first.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(Form->parentWidget()))
        return sub;
    QMdiSubWindow *sub = Area->addSubWindow(Form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // addSubWindow creates frames that delete themselves on closing, and the form inside would go
    // with them. Freeing the form is left to its release routine.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // A window freed by its release routine takes its empty frame with it.
    QObject::connect(Form, &QObject::destroyed, sub, &QObject::deleteLater);
    return sub;
}

}  // namespace

Td_MDIMain::Td_MDIMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("d_MDIMain"));
    resize(784, 562);
    SetFormParentFont(this);

    mdi = new QMdiArea(this);
    mdi->setObjectName(QStringLiteral("mdi"));
    setCentralWidget(mdi);
    // Qt also sends this signal with a null window when no subwindow is active any more, hence the
    // test of sub.
    connect(mdi, &QMdiArea::subWindowActivated, this, guarded([](QMdiSubWindow *sub) {
                if (auto *child = sub ? qobject_cast<Td_MDIChild *>(sub->widget()) : nullptr)
                    child->JqnFormActivate();
            }));

    sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("sb"));
    setStatusBar(sb);

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    ax_Ende = NewAction(QStringLiteral("ax_Ende"), QStringLiteral("&Beenden"), [this] { close(); });
    ax_Hilfe = NewAction(QStringLiteral("ax_Hilfe"), QStringLiteral("&Hilfe"), [] { ShowHelp(0); }, Qt::Key_F1);
    ax_RefreshChilds = NewAction(QStringLiteral("ax_RefreshChilds"), QStringLiteral("&Refresh der Anzeige"),
                                 [this] { RefreshChilds(); }, Qt::Key_F5);
    ax_FontSize = NewAction(QStringLiteral("ax_FontSize"), QStringLiteral("&Schriftgröße ändern"),
                            [this] { ax_FontSizeExecute(); });

    mm = menuBar();
    mm->setObjectName(QStringLiteral("mm"));
    mm_Datei = mm->addMenu(QStringLiteral("&Datei"));
    mm_Datei->setObjectName(QStringLiteral("mm_Datei"));
    mm_Datei->addAction(ax_Ende);
    mm_Hilfe = mm->addMenu(QStringLiteral("&Hilfe"));
    mm_Hilfe->setObjectName(QStringLiteral("mm_Hilfe"));
    mm_Hilfe->addActions({ax_Hilfe, ax_RefreshChilds, ax_FontSize});
    // Narrower item margins than the style's, so that the whole menu fits an 800-pixel screen.
    mm->setStyleSheet(QStringLiteral("QMenuBar { spacing: 1px; } QMenuBar::item { padding: 2px 4px; }"));
    mm->installEventFilter(this);
    // F10 opens the first visible menu title from anywhere in the program; hidden titles are
    // passed over.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::ApplicationShortcut);
    connect(f10, &QShortcut::activated, this, [this] {
        const QList<QAction *> titles = mm->actions();
        const auto first = std::find_if(titles.cbegin(), titles.cend(), [](QAction *a) { return a->isVisible(); });
        if (first != titles.cend())
            mm->setActiveAction(*first);
    });

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->FormPosSizeSave = true;
    // The hooks must be in place before JqnFormAfterCreate calls Laden.
    PAR->OnLaden = [this](QObject *) { PARLaden(); };
    PAR->OnSpeichern = [this](QObject *) { PARSpeichern(); };

    FontSize = DefaultFontSize = font().pointSize();
    connect(&ApplicationHint::instance(), &ApplicationHint::hintChanged, sb,
            [this](const QString &text) { sb->showMessage(text); });
    // Posted and not called: inside this constructor a virtual call would reach only this class's
    // JqnFormAfterCreate, not the override of a derived window.
    PostWindowMessage(this, WM_AFTERCREATE);
}

Td_MDIMain::~Td_MDIMain() = default;

QAction *Td_MDIMain::NewAction(const QString &Name, const QString &Caption, const std::function<void()> &Execute,
                               const QKeySequence &Shortcut)
{
    auto *action = new QAction(Caption, ax);
    action->setObjectName(Name);
    if (!Shortcut.isEmpty()) {
        action->setShortcut(Shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
        // Adding the action to the window keeps its shortcut working even if the action is in no
        // menu. Actions without a shortcut don't need this.
        addAction(action);
    }
    connect(action, &QAction::triggered, this, guarded([Execute](bool) { Execute(); }));
    // FActions keeps the order of creation, so the four actions of this class come before those of
    // a derived window.
    FActions.append(action);
    return action;
}

void Td_MDIMain::ShowChild(QWidget *Form, std::function<void()> Release)
{
    if (!Form)
        return;
    QMdiSubWindow *sub = HostOf(mdi, Form);
    sub->showMaximized();
    Form->show();
    mdi->setActiveSubWindow(sub);
    const QString name = Form->objectName();
    // The object name identifies a window in the record. Showing a recorded window again only
    // brings it to the front: the first entry stays, and the Release passed this time is dropped.
    const bool recorded = std::any_of(sl_Childs.cbegin(), sl_Childs.cend(),
                                      [&](const TvzkChildsObj &entry) { return entry.Name == name; });
    if (!recorded)
        sl_Childs.append(TvzkChildsObj{name, Form, std::move(Release)});
    DeveloperStatus();
}

void Td_MDIMain::CloseChilds()
{
    // The record is emptied before the loop, which then walks its own list. Release routines and
    // close handlers can thus change sl_Childs without disturbing the iteration.
    const QList<TvzkChildsObj> entries = std::exchange(sl_Childs, {});
    for (const TvzkChildsObj &entry : entries) {
        if (entry.Form && entry.Form == StartPage)
            continue;
        if (entry.Form) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(entry.Form->parentWidget()))
                sub->close();
            else
                entry.Form->close();
        }
        // Release comes after the close, so that the form still exists while its close handling
        // runs. It is also called when the form is already gone.
        if (entry.Release)
            entry.Release();
    }
    // Catches windows that were put into the area without being recorded by ShowChild. The start
    // page stays open here too.
    for (QMdiSubWindow *sub : mdi->subWindowList()) {
        if (!StartPage || sub->widget() != StartPage.data())
            sub->close();
    }
}

void Td_MDIMain::RefreshChilds()
{
    QMdiSubWindow *active = mdi->activeSubWindow();
    for (const TvzkChildsObj &entry : std::as_const(sl_Childs)) {
        try {
            PostWindowMessage(entry.Form.data(), WM_RELOADLIST, 0, 0);
        } catch (...) {
            // A window that cannot take the message is skipped; the others still reload.
        }
    }
    // Restores the window that was active before, in case a reload brought another one to the
    // front.
    if (active)
        mdi->setActiveSubWindow(active);
}

void Td_MDIMain::SetStartPage(Td_MDIChild *Page)
{
    StartPage = Page;
}

void Td_MDIMain::SetFontSize(int Size)
{
    // The early return needs both the switch on and an unchanged size. With the switch off, even
    // the same size is applied again to all windows.
    if (vzkFontSizeEnabled() && Size == FontSize)
        return;
    FontSize = Size;
    QFont own = font();
    own.setPointSize(Size);
    setFont(own);
    // The program's main form can be another window than this one; its font must then be set
    // separately.
    if (QWidget *main = mainForm(); main && main != this) {
        QFont font = main->font();
        font.setPointSize(Size);
        main->setFont(font);
    }
    sb->showMessage(QString::number(Size));
    for (QMdiSubWindow *sub : mdi->subWindowList()) {
        // Module windows derived from Td_MDIChild apply the size themselves, so FontSize has to be
        // set before this loop; other forms get their font set directly.
        if (auto *child = qobject_cast<Td_MDIChild *>(sub->widget())) {
            child->ApplyFontSize();
        } else if (QWidget *form = sub->widget()) {
            QFont font = form->font();
            font.setPointSize(FontSize);
            form->setFont(font);
        }
    }
    // Sent last, so that the buttons are arranged with the new font already in place.
    if (QWidget *main = mainForm())
        PostWindowMessage(main, WM_ARRANGEBUTTONS);
}

// Chooses the start size. On a work area 1920 wide, Links gives left 1 and width 959, Rechts left
// 961 and the same width; with both, Links decides the side. Without a switch, 1366 by 728 is
// filled completely because its height is at most 768, while 1920 by 1040 gets 1024 by 768 and is
// the one case that turns on PosSizeSave.
TMainPlacement Td_MDIMain::Placement(const QRect &WorkArea, bool Links, bool Rechts)
{
    TMainPlacement placement;
    const int w = WorkArea.width();
    if (Links || Rechts) {
        placement.Left = Links ? 1 : w / 2 + 1;
        placement.Width = w / 2 - 1;
        placement.Height = 768;
    } else if (w <= 1024 || WorkArea.height() <= 768) {
        placement.WholeWorkArea = true;
    } else {
        placement.PosSizeSave = true;
        placement.Width = 1024;
        placement.Height = 768;
    }
    return placement;
}

void Td_MDIMain::PARBeforeLaden(const QRect &WorkArea)
{
    const TMainPlacement placement =
        Placement(WorkArea, ParamExists(QStringLiteral("/Links")), ParamExists(QStringLiteral("/Rechts")));
    PAR->FormPosSizeSave = placement.PosSizeSave;
    if (placement.WholeWorkArea) {
        setGeometry(WorkArea);
    } else {
        // A negative Left means that no side was asked for; the horizontal position then stays.
        // The vertical position is kept in both cases.
        if (placement.Left >= 0)
            move(placement.Left, pos().y());
        resize(placement.Width, placement.Height);
    }
    // Taken again before the settings are read: PARLaden falls back on this size when none is
    // stored, and switching the font size off returns to it.
    FontSize = DefaultFontSize = font().pointSize();
}

void Td_MDIMain::PARLaden()
{
    // The switch is set first because SetFontSize consults it.
    SetvzkFontSizeEnabled(PAR->ReadBool(QStringLiteral("vzkFontSizeEnabled"), false));
    SetFontSize(PAR->ReadInteger(QStringLiteral("vzkFontSize"), FontSize));
}

void Td_MDIMain::PARSpeichern()
{
    PAR->WriteInteger(QStringLiteral("vzkFontSize"), FontSize);
    PAR->WriteBool(QStringLiteral("vzkFontSizeEnabled"), vzkFontSizeEnabled());
}

void Td_MDIMain::ax_FontSizeExecute()
{
    bool enabled = vzkFontSizeEnabled();
    int size = FontSize;
    if (!ExecuteFontSizeDlg(enabled, size))
        return;
    if (enabled) {
        SetvzkFontSizeEnabled(true);
        SetFontSize(size);
    } else {
        // The default size is applied while the switch is still on, and only then is the switch
        // turned off. If the default is already in use, SetFontSize returns at once.
        SetFontSize(DefaultFontSize);
        SetvzkFontSizeEnabled(false);
    }
}

// Handles code 1 alone, the return to the start page; other codes do nothing here and are left to
// overrides. Without a start page the module windows stay open. The page's data is refreshed only
// after it is shown again.
void Td_MDIMain::Navigate(int Code, int Index)
{
    Q_UNUSED(Index);
    if (Code != 1 || !StartPage)
        return;
    CloseChilds();
    ShowStartPage();
    StartPage->RefreshData();
    DeveloperStatus();
}

void Td_MDIMain::SettingsChanged(bool Initial)
{
    Q_UNUSED(Initial);
}

// The two numbers differ by the windows that ShowChild did not record. The start page is one of
// them: with it and two module windows open, the text reports 3 open and 2 recorded.
void Td_MDIMain::DeveloperStatus()
{
    if (!IsDeveloperMachine())
        return;
    ApplicationHint::instance().setText(QString::number(mdi->subWindowList().size())
                                        + QStringLiteral(" geöffnete Fenster. | ") + QString::number(sl_Childs.size())
                                        + QStringLiteral(" erfasste Fenster."));
}

void Td_MDIMain::ShowStartPage()
{
    if (!StartPage)
        return;
    QMdiSubWindow *sub = HostOf(mdi, StartPage);
    sub->showMaximized();
    StartPage->show();
    mdi->setActiveSubWindow(sub);
}

// Returns true for a message it has dealt with and false for an unknown one, so that an override
// can tell the two apart.
bool Td_MDIMain::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    switch (Msg) {
    case WM_NAVIGATE:
        Result = 0;
        // Only the low byte of WParam is the code: 271 (0x10F) gives 15. LParam carries the index.
        Navigate(static_cast<int>(WParam & 0xFF), static_cast<int>(LParam));
        return true;
    case WM_SETTINGSCHANGED:
        SettingsChanged(false);
        return true;
    case WM_BACKTOSTART:
        Result = 0;
        ProcessPaintEvents();
        Navigate(1, 0);
        return true;
    case WM_SHOWHELP:
        ShowHelp(static_cast<int>(WParam));
        return true;
    case WM_CLOSESTARTPAGE:
        Result = 0;
        if (StartPage) {
            if (QMdiSubWindow *sub = StartPage->MdiSubWindow())
                sub->close();
            else
                StartPage->close();
            // With the pointer cleared, code 1 has no effect any more and CloseQuery no longer
            // leads back to a start page.
            SetStartPage(nullptr);
        }
        ProcessPaintEvents();
        return true;
    default:
        return false;
    }
}

void Td_MDIMain::JqnFormAfterCreate()
{
    QRect area;
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Has to be set before Laden, and the work area is captured by value because the hook outlives
    // this method.
    PAR->OnBeforeLaden = [this, area](QObject *) { PARBeforeLaden(area); };
    PAR->Laden();
}

// Returns true when the window may close. FChildrenAgreed lets a derived window tell the two kinds
// of false apart: a module window refused, or the program merely went back to the start page. The
// settings are saved in both rounds, once the module windows have agreed.
bool Td_MDIMain::CloseQuery()
{
    FChildrenAgreed = MdiChildrenCloseQuery(*mdi);
    if (!FChildrenAgreed)
        return false;
    PAR->Speichern();
    const QList<QMdiSubWindow *> children = mdi->subWindowList();
    QMdiSubWindow *active = mdi->activeSubWindow();
    // Closing is allowed at once without a start page, without open windows or when the start page
    // is active. Otherwise this round ends on the start page, and the next close gets through.
    if (!StartPage || children.isEmpty() || (active && active->widget() == StartPage.data()))
        return true;
    CloseChilds();
    ShowStartPage();
    SettingsChanged(false);
    return false;
}

bool Td_MDIMain::eventFilter(QObject *Watched, QEvent *e)
{
    // Building the menu raises many of these events in a row. The flag lets the first one queue a
    // single measurement and the rest pass.
    if (Watched == mm && !FMenuWidthPending) {
        switch (e->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // The menu bar measures its entries lazily: once they are all in.
            FMenuWidthPending = true;
            QMetaObject::invokeMethod(this, &Td_MDIMain::FollowMenuWidth, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(Watched, e);
}

void Td_MDIMain::FollowMenuWidth()
{
    FMenuWidthPending = false;
    // Never wider than the screen: at a very large font the menu keeps its overflow arrow.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : QWIDGETSIZE_MAX;
    // The difference between window and menu bar width is added to the menu's own need. A menu
    // needing 900 in a window of 1000 with a bar of 990 gives a minimum of 910, or 800 on a screen
    // 800 wide.
    setMinimumWidth(std::min(mm->sizeHint().width() + (width() - mm->width()), available));
}

bool Td_MDIMain::event(QEvent *e)
{
    if (e->type() == WindowMessageEvent::eventType()) {
        auto *message = static_cast<WindowMessageEvent *>(e);
        // The start-up message is answered here and does not reach WindowMessage, so overrides of
        // that method don't see it.
        if (message->Msg == WM_AFTERCREATE) {
            runGuarded([this] { JqnFormAfterCreate(); });
            return true;
        }
        runGuarded([&] {
            qintptr result = 0;
            WindowMessage(message->Msg, message->WParam, message->LParam, result);
            // The answer goes back to the sender through the event, and only if WindowMessage
            // returned normally. The event counts as handled even when WindowMessage did not know
            // the message.
            message->Result = result;
        });
        return true;
    }
    return QMainWindow::event(e);
}

void Td_MDIMain::closeEvent(QCloseEvent *e)
{
    // Starts as false, so a close query that fails with an exception keeps the window open.
    bool allowed = false;
    runGuarded([&] { allowed = CloseQuery(); });
    if (allowed)
        e->accept();
    else
        e->ignore();
}
