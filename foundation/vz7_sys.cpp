/*
 * Keeps the process-wide start-up state and builds the form sizing, environment texts and busy
 * cursor around it. One SysState holds the developer flag, the work area and the cursor nesting.
 * The developer and work-area queries run InitSysUnit on first use, and the work area stays
 * pending until a screen exists. The busy cursor needs no initialisation; it counts its depth even
 * without a GUI.
 */
#include "vz7_sys.h"

#include "ApplicationHint.h"
#include "Repaint.h"
#include "vz7_str.h"
#include "vz7_str_params.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSysInfo>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

namespace {

struct SysState {
    bool initialized = false;
    bool developer = false;
    bool workAreaKnown = false;
    int workWidth = 0;
    int workHeight = 0;
    int busyDepth = 0;
    // True while an override cursor set by busyOn is in place. Kept apart from busyDepth, because
    // the depth also rises without a GUI, when there is no cursor to restore.
    bool cursorSet = false;
};

SysState &sys()
{
    static SysState state;
    return state;
}

void ensureInitialized()
{
    if (!sys().initialized)
        InitSysUnit();
}

// The cast gives null both without an application object and with a plain QCoreApplication.
bool hasGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// The work area is taken once a screen exists; before that it reads as 0.
void takeWorkArea()
{
    SysState &state = sys();
    if (state.workAreaKnown || !hasGui() || !QGuiApplication::primaryScreen())
        return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    state.workWidth = area.width();
    state.workHeight = area.height();
    if (ParamExists(QStringLiteral("/Screen800x600"))) {
        state.workWidth = qMin(state.workWidth, 800);
        state.workHeight = qMin(state.workHeight, 600);
    }
    // From here on the size is fixed; a later change of screen or resolution is seen only after
    // InitSysUnit clears this flag.
    state.workAreaKnown = true;
}

QScreen *screenOf(QWidget *form)
{
    if (QScreen *screen = form->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// Centres the frame including the title bar, since move() places a window by its frame's top-left
// corner.
void centreOnScreen(QWidget *form)
{
    if (QScreen *screen = screenOf(form)) {
        QRect frame = form->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form->move(frame.topLeft());
    }
}

bool isMdiChild(QWidget *form)
{
    return !form->isWindow() || qobject_cast<QMdiSubWindow *>(form->parentWidget()) != nullptr;
}

}  // namespace

// --- Start-up and environment -----------------------------------------------------------

void InitSysUnit()
{
    SysState &state = sys();
    // Set first, so that a call coming back through ensureInitialized does not start the
    // initialisation again.
    state.initialized = true;
    // Without the switch the value is empty, which StrToBoolDef turns into the default true, so
    // the marker file alone is enough.
    state.developer = QFile::exists(DeveloperMarkerFileName())
        && StrToBoolDef(GetParamValueUpper(QStringLiteral("/ISMEINCOMPUTER=")), true);
    if (state.developer)
        QFile::remove(DeveloperLogFileName());
    state.workAreaKnown = false;
    takeWorkArea();
}

void SetGermanFormats()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

bool IsDeveloperMachine()
{
    ensureInitialized();
    return sys().developer;
}

QString DeveloperMarkerFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quarzlicht/Entwicklerrechner.jqn");
}

QString DeveloperLogFileName()
{
    return GetProgTempDir() + ExtractFileNameOnly(GetExeFileName()) + QStringLiteral(".log");
}

int WorkAreaWidth()
{
    ensureInitialized();
    // Repeated here because InitSysUnit may have run before there was a screen; once the size is
    // known this returns at once.
    takeWorkArea();
    return sys().workWidth;
}

int WorkAreaHeight()
{
    ensureInitialized();
    takeWorkArea();
    return sys().workHeight;
}

void FitFormToWorkArea(QWidget *Form)
{
    if (!Form || Form->isMaximized() || isMdiChild(Form))
        return;
    const int maxWidth = WorkAreaWidth();
    const int maxHeight = WorkAreaHeight();
    // 0 means no screen is known yet; resizing to it would collapse the form.
    if (maxWidth <= 0 || maxHeight <= 0)
        return;
    if (Form->width() <= maxWidth && Form->height() <= maxHeight)
        return;
    // Each side is limited by itself: 1200 x 500 in a work area of 800 x 600 becomes 800 x 500.
    Form->resize(qMin(Form->width(), maxWidth), qMin(Form->height(), maxHeight));
    centreOnScreen(Form);
}

void SetMainFormSize(QWidget *Form)
{
    if (!Form)
        return;
    QScreen *screen = screenOf(Form);
    if (!screen)
        return;
    // The full screen counts here, not the work area, so neither desktop panels nor
    // "/Screen800x600" affect the choice.
    const QSize size = screen->geometry().size();
    if (size.width() < 1024 || size.height() < 768) {
        MaximizeForm(Form);
        return;
    }
    Form->setWindowState(Form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    Form->resize(1024, 768);
    centreOnScreen(Form);
}

void MaximizeForm(QWidget *Form)
{
    if (Form)
        Form->setWindowState((Form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void SetFormParentFont(QWidget *Form)
{
    // A font without resolved attributes makes the widget inherit its parent's font again.
    if (Form)
        Form->setFont(QFont());
}

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString GetWindowsUserName()
{
    // The effective user ID decides, so a program started under another account's rights reports
    // that account; USER is only the fallback.
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString GetComputerNameStr()
{
    return QSysInfo::machineHostName();
}

QString GetLocalHostName()
{
    return QStringLiteral("localhost");
}

QString WindowsVersionText()
{
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    auto number = [&parts](int i) {
        // Kernel "6.8.0-45-generic" splits into "6", "8" and "0-45-generic"; cutting at "-" leaves
        // 0 as the third number. A missing part also counts as 0.
        return i < parts.size() ? TrimStrToIntDef(DigitsOnly(parts[i].section(u'-', 0, 0)), 0) : 0;
    };
    return QStringLiteral("Linux %1.%2 Build %3 Plattform 0 (%4)")
        .arg(number(0))
        .arg(number(1))
        .arg(number(2))
        .arg(QSysInfo::prettyProductName());
}

bool IsWindows64()
{
    return false;
}

bool IsRemoteSession()
{
    return !qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("SSH_CLIENT")
        || !qEnvironmentVariableIsEmpty("XRDP_SESSION");
}

// --- Busy cursor and status line --------------------------------------------------------

namespace {

void busyOn(Qt::CursorShape shape)
{
    SysState &state = sys();
    // Only the outermost call chooses the shape: HourGlassOnSqlWait inside HourGlassOn keeps the
    // wait cursor.
    if (state.busyDepth == 0 && !state.cursorSet && hasGui()) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        state.cursorSet = true;
    }
    ++state.busyDepth;
}

}  // namespace

void HourGlassOn()
{
    busyOn(Qt::WaitCursor);
    ProcessPaintEvents();
}

void HourGlassOnWithHint(const QString &Hint)
{
    busyOn(Qt::BusyCursor);
    SetStatusHint(Hint);
}

void HourGlassOnSqlWait()
{
    HourGlassOnWithHint(QStringLiteral("SQL-Anfrage wird bearbeitet ..."));
}

void HourGlassOff()
{
    SysState &state = sys();
    // An unpaired call must not take the depth below 0, or the next pair would set no cursor.
    state.busyDepth = qMax(state.busyDepth - 1, 0);
    if (state.busyDepth == 0 && state.cursorSet) {
        // The application object may already be gone; the flag below is cleared all the same.
        if (hasGui())
            QGuiApplication::restoreOverrideCursor();
        state.cursorSet = false;
    }
    // Runs at inner levels too, so the hint of an outer HourGlassOnWithHint is gone after the
    // first inner HourGlassOff.
    SetStatusHint(QString());
}

int HourGlassDepth()
{
    return sys().busyDepth;
}

void SetStatusHint(const QString &Text)
{
    ApplicationHint::instance().setText(Text);
    ProcessPaintEvents();
}

void SetStatusBarText(QStatusBar *StatusBar, const QString &Text)
{
    if (!StatusBar)
        return;
    const QList<QLabel *> panels = StatusBar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    if (!panels.isEmpty()) {
        panels.first()->setText(Text);
        return;
    }
    // The bar owns the new label as a direct child, so the next call finds it above and reuses it.
    StatusBar->addWidget(new QLabel(Text, StatusBar));
}
