/*
 * Runs one progress window that all TvzkTacho components share through TheWindow and Nesting.
 * SetActive counts the runs, builds the window for the first one and removes it when the level
 * falls back below 0. Options, position and maximum live in each component and reach the window
 * only from the one that built it (FOwnsWindow). StepBy refreshes the display and then handles
 * pending events; a click on the cancel button gets to CancelQuery that way and sets Cancelled,
 * which the caller's loop has to test.
 */
#include "vz7_Tacho.h"

#include "Clocks.h"
#include "MainForm.h"
#include "UserInteraction.h"
#include "vz7_sys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

constexpr double OneSecond = 1.0 / 86400.0;
const QString BitteWarten = QStringLiteral("Bitte warten...");

// Slots run inside this call, so members of the component and TheWindow can have changed when it
// returns.
void ProcessPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace

void TvzkFesterDialog::closeEvent(QCloseEvent *e)
{
    // This refuses close requests only. TearDownWindow hides and deletes the window, which needs
    // no accepted close event.
    e->ignore();
}

QLabel *TachoZeile(QWidget *parent, const QString &name, int top, const QString &text, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(14, top, 337, 13);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // 8 points at 96 dpi: the text fits the label's 13 pixels.
    font.setPixelSize(11);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The one progress window. The user cannot close it: Escape and the close button are refused.
class TvzkTachoWindow : public TvzkFesterDialog {
public:
    explicit TvzkTachoWindow(QWidget *parent) : TvzkFesterDialog(parent) {}

    // Parts whose option is off stay null, so the code tests a part before it uses it.
    QFrame *panel = nullptr;
    QLabel *captionLabel = nullptr;
    QLabel *remainingLabel = nullptr;
    QLabel *elapsedLabel = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *cancelButton = nullptr;
    QTimer *timer = nullptr;
    TvzkTachoBarStyle barStyle = TvzkTachoBarStyle::Normal;
    // Kept apart from the bar's own range, which ApplyBar sets to 0..0 for a marquee and to 0..1
    // for a maximum of 0.
    int max = 0;
};

namespace {

// Becomes null by itself when the window is destroyed together with its parent, hence the tests of
// TheWindow before each use.
QPointer<TvzkTachoWindow> TheWindow;
int Nesting = -1;

}  // namespace

QString DurationText(double Days, int HourDigits)
{
    // Rounding to milliseconds first keeps a floating-point result just below 5 seconds from
    // showing as 4; the division then drops the fraction, so 1.5 seconds give 1. For 97390 seconds
    // the parts are 27 hours, 1623 % 60 = 3 minutes and 10 seconds.
    const qint64 seconds = std::llround(std::fabs(Days) * 86400000.0) / 1000;
    const qint64 hours = seconds / 3600;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, HourDigits, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TvzkTacho::TvzkTacho(QObject *owner) : QObject(owner) {}

TvzkTacho::~TvzkTacho()
{
    SetActive(false);
}

QWidget *TvzkTacho::Window()
{
    return TheWindow;
}

int TvzkTacho::NestingLevel()
{
    return Nesting;
}

// --- Starting -------------------------------------------------------------------------------

void TvzkTacho::StartRun(const QString &EndText, int Max, bool WithCancel)
{
    this->EndText = EndText;
    SetFormCaption(FCaption);
    FStyle = TvzkTachoStyle::Dialog;
    TvzkTachoOptions options{doLabel, doModal, doSmooth, doZeit};
    if (WithCancel)
        options << doCancel;
    // Options, position and maximum have to be set before SetActive: SetOptions does nothing on an
    // active run, and a new window is built from all three.
    SetOptions(options);
    SetPosition(0);
    SetMax(Max);
    SetActive(true);
}

void TvzkTacho::StartBitteWarten(bool WithCancel)
{
    StartRun(BitteWarten, 0, WithCancel);
}

void TvzkTacho::StartBitteWartenMax(int Max, bool WithCancel)
{
    StartRun(BitteWarten, Max, WithCancel);
}

void TvzkTacho::Start(const QString &Caption, int Max)
{
    SetFormCaption(Caption);
    FStyle = TvzkTachoStyle::Dialog;
    SetPosition(0);
    SetMax(Max);
    // Only the start time of the phase moves. FStartTime stays at the activation, so the message
    // of Finish covers all phases of an active run.
    FRunStartTime = Clocks::now();
    if (FActive) {
        if (FOwnsWindow && TheWindow && TheWindow->cancelButton)
            TheWindow->cancelButton->setEnabled(true);
    } else {
        SetActive(true);
    }
}

void TvzkTacho::StartPlain(int Max)
{
    Start(BitteWarten, Max);
}

void TvzkTacho::StartAutomatic(const QString &Text)
{
    EndText = Text.isEmpty() ? QStringLiteral("Bitte warten ...") : Text;
    SetFormCaption(FCaption);
    FStyle = TvzkTachoStyle::Dialog;
    SetOptions({doModal, doSmooth, doAutomatic});
    SetActive(true);
    // The style can only be set on an existing window, so this follows SetActive. A nested run
    // owns no window and leaves the outer run's bar alone.
    if (FOwnsWindow && TheWindow)
        SetProgressbarStyle(TvzkTachoBarStyle::Marquee);
}

// --- Progress -------------------------------------------------------------------------------

void TvzkTacho::StepWithCaption(const QString &Text)
{
    SetFormCaption(Text);
    StepBy(1);
}

void TvzkTacho::StepBy(int Count)
{
    // Nested runs freeze the window: the steps of the inner and the outer run are ignored.
    if (Nesting != 0)
        return;
    // The position is not limited to the maximum: step 12 of 10 reads 120 percent in the label,
    // while ApplyBar stops the bar at 10.
    SetPosition(FPosition + Count);
    const bool mine = FOwnsWindow && TheWindow;
    if (mine && FOptions.contains(doLabel) && TheWindow->captionLabel) {
        const double percent = FMax > 0 ? double(FPosition) / FMax * 100.0 : 0.0;
        TheWindow->captionLabel->setText(
            Format(QStringLiteral("%d / %d = %n %%"), {FPosition, FMax, percent}));
    }
    if (FOptions.contains(doZeit))
        ShowTimes();
    // Windows without a stacking order (the offscreen platform) would warn on every step.
    static const bool stacked = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (FActive && mine && stacked)
        TheWindow->raise();
    // Comes last, so that the updated labels and bar are painted. Cancelled may have become true
    // when this returns.
    ProcessPendingEvents();
}

void TvzkTacho::ShowTimes()
{
    const TDateTime now = Clocks::now();
    const double elapsed = now - FRunStartTime;
    // The remaining time assumes that further steps take the average time so far: 5 of 20 steps in
    // 10 seconds make 2 seconds per step and 15 * 2 = 30 seconds left. At position 0 the whole
    // elapsed time stands in for one step, which avoids a division by zero.
    const double perStep = FPosition > 0 ? elapsed / FPosition : elapsed;
    const double remaining = (FMax - FPosition) * perStep;
    if (now - FLastDisplayTime <= OneSecond)
        return;
    FLastDisplayTime = now;
    // Testing remainingLabel is enough for both labels, because BuildWindow makes them together.
    if (!FOwnsWindow || !TheWindow || !TheWindow->remainingLabel)
        return;
    TheWindow->remainingLabel->setText(QStringLiteral("verbleibende Zeit = %1 ").arg(DurationText(remaining)));
    TheWindow->elapsedLabel->setText(QStringLiteral("verstrichene Zeit = %1 ").arg(DurationText(elapsed)));
}

void TvzkTacho::SetCancelVisible(bool Value)
{
    // Stored even without a window, because BuildWindow applies it to the button it creates.
    FCancelVisible = Value;
    if (FOwnsWindow && TheWindow && TheWindow->cancelButton)
        TheWindow->cancelButton->setVisible(Value);
}

// --- Ending ---------------------------------------------------------------------------------

void TvzkTacho::Finish(bool ShowMessage)
{
    if (ShowMessage) {
        if (!TheWindow || !TheWindow->isVisible())
            UserInteraction::current().beep();
        // Measured before the message box opens, so the time the user takes to answer it is not
        // counted.
        const QString duration = DurationText(Clocks::now() - FStartTime);
        ShowInfoBox(EndText + QStringLiteral(" nach ") + duration +
                    (Cancelled ? QStringLiteral(" abgebrochen.") : QStringLiteral(" beendet.")));
    }
    SetActive(false);
}

void TvzkTacho::Stop()
{
    SetActive(false);
}

// --- Properties -----------------------------------------------------------------------------

void TvzkTacho::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    if (FActive && FOwnsWindow && TheWindow && TheWindow->captionLabel) {
        TheWindow->captionLabel->setText(Value);
        ProcessPendingEvents();
    }
}

void TvzkTacho::SetOptions(const TvzkTachoOptions &Value)
{
    if (!FActive)
        FOptions = Value;
}

void TvzkTacho::SetInterval(unsigned Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    if (FActive && FOwnsWindow && TheWindow && TheWindow->timer)
        TheWindow->timer->setInterval(int(Value));
}

void TvzkTacho::SetMax(int Value)
{
    FMax = Value;
    if (FOwnsWindow && TheWindow && TheWindow->bar) {
        TheWindow->max = Value;
        // The maximum decides the style here and replaces one set through SetProgressbarStyle, so
        // a style that differs has to be set afterwards.
        TheWindow->barStyle = Value == 0 ? TvzkTachoBarStyle::Marquee : TvzkTachoBarStyle::Normal;
        ApplyBar();
    }
}

void TvzkTacho::SetPosition(int Value)
{
    FPosition = Value;
    // A marquee bar has no position to show. The value is still stored, and ApplyBar uses it once
    // the bar is Normal again.
    if (FActive && FOwnsWindow && TheWindow && TheWindow->bar && TheWindow->barStyle == TvzkTachoBarStyle::Normal)
        ApplyBar();
}

TvzkTachoBarStyle TvzkTacho::ProgressbarStyle() const
{
    if (FOwnsWindow && TheWindow && TheWindow->bar)
        return TheWindow->barStyle;
    return TvzkTachoBarStyle::Normal;
}

void TvzkTacho::SetProgressbarStyle(TvzkTachoBarStyle Value)
{
    if (FOwnsWindow && TheWindow && TheWindow->bar) {
        TheWindow->barStyle = Value;
        ApplyBar();
    }
}

// Qt's bar shows its busy animation for the range 0..0, so a normal bar of maximum 0 is an
// empty bar of one step.
void TvzkTacho::ApplyBar()
{
    // The callers make sure that TheWindow and its bar exist; nothing is tested here.
    QProgressBar *bar = TheWindow->bar;
    if (TheWindow->barStyle == TvzkTachoBarStyle::Marquee) {
        bar->setRange(0, 0);
        return;
    }
    const int max = qMax(TheWindow->max, 1);
    bar->setRange(0, max);
    bar->setValue(qBound(0, TheWindow->max > 0 ? FPosition : 0, max));
}

void TvzkTacho::SetFormCaption(const QString &Value)
{
    if (Nesting > 0)
        return;
    FFormCaption = Value;
    if (FActive && FOwnsWindow && TheWindow)
        TheWindow->setWindowTitle(Value);
}

// --- Activation and the window --------------------------------------------------------------

void TvzkTacho::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    if (Value) {
        Cancelled = false;
        FStartTime = FRunStartTime = Clocks::now();
        FActive = true;
        if (Nesting < 0)
            BuildWindow();
        ++Nesting;
        // Lets a new window appear before the caller begins its work.
        ProcessPendingEvents();
    } else {
        if (Nesting == 0)
            TearDownWindow();
        --Nesting;
        FActive = false;
    }
}

void TvzkTacho::BuildWindow()
{
    QWidget *owner = qobject_cast<QWidget *>(parent());
    if (!owner)
        owner = mainForm();
    auto *window = new TvzkTachoWindow(owner ? owner->window() : nullptr);
    window->setObjectName(QStringLiteral("TachoWindow"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(EndText);
    // The bar style is still Normal at this point, so a window built with maximum 0 shows an empty
    // bar until the style is changed.
    window->max = FMax;
    // Has to be set before ApplyBar below, which reaches the bar through TheWindow.
    TheWindow = window;
    FOwnsWindow = true;
    // The window goes with its parent; the component then forgets it.
    connect(window, &QObject::destroyed, this, [this] { FOwnsWindow = false; });

    window->panel = new QFrame(window);
    window->panel->setObjectName(QStringLiteral("Panel"));
    window->panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // y is the top of the next part. With label, times and button, the time labels lie at 32 and
    // 50, the bar at 68 and the button at 93; y ends at 118 and the window is 127 pixels high.
    // Parts that are off take no space.
    int y = 14;
    if (FOptions.contains(doLabel)) {
        window->captionLabel = TachoZeile(window->panel, QStringLiteral("CaptionLabel"), 14, FCaption, Qt::blue);
        y = 13 + 19;
    }
    if (FOptions.contains(doZeit)) {
        const QString preparing = QStringLiteral("Vorbereitung ...");
        window->remainingLabel =
            TachoZeile(window->panel, QStringLiteral("RemainingLabel"), y, preparing, QColor(0x80, 0, 0));
        window->elapsedLabel =
            TachoZeile(window->panel, QStringLiteral("ElapsedLabel"), y + 13 + 5, preparing, QColor(0, 0x80, 0));
        y += 13 + 13 + 10;
    }
    window->bar = new QProgressBar(window->panel);
    window->bar->setObjectName(QStringLiteral("ProgressBar"));
    window->bar->setGeometry(14, y, 337, 15);
    window->bar->setTextVisible(false);
    ApplyBar();
    y += 15 + 5;
    if (FOptions.contains(doCancel)) {
        window->cancelButton = new QPushButton(QStringLiteral("Abbruch"), window->panel);
        window->cancelButton->setObjectName(QStringLiteral("CancelButton"));
        window->cancelButton->setGeometry(145, y + 5, 75, 25);
        // Otherwise QDialog could make this its default button, and Enter would ask for the
        // cancel.
        window->cancelButton->setAutoDefault(false);
        window->cancelButton->setVisible(FCancelVisible);
        connect(window->cancelButton, &QPushButton::clicked, this, [this] { CancelQuery(); });
        y += 25 + 5;
    }
    if (FOptions.contains(doAutomatic)) {
        window->timer = new QTimer(window);
        window->timer->setObjectName(QStringLiteral("Timer"));
        window->timer->setInterval(int(FInterval));
        // Moves a Normal bar by one per interval and starts again after the maximum: with maximum
        // 3 the values go 2, 3, 0, 1. FPosition is not involved.
        connect(window->timer, &QTimer::timeout, window, [window] {
            QProgressBar *bar = window->bar;
            bar->setValue(bar->value() >= bar->maximum() ? bar->minimum() : bar->value() + 1);
        });
        window->timer->start();
    }
    const QSize client(364, y + 9);
    window->setFixedSize(client);
    window->panel->setGeometry(0, 0, client.width(), client.height());
    const QRect centre = owner ? owner->window()->frameGeometry()
                               : (QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect());
    // Without an owner and without a screen the rectangle is invalid, and the window system places
    // the window.
    if (centre.isValid())
        window->move(centre.center() - QPoint(client.width() / 2, client.height() / 2));

    if (FOptions.contains(doModal)) {
        // Remembered before show(), which may activate the progress window; TearDownWindow
        // activates the saved one again. The modality also has to be set while the window is
        // hidden, or it takes no effect.
        FSavedActiveWindow = QApplication::activeWindow();
        window->setWindowModality(Qt::ApplicationModal);
    }
    // show() returns at once, unlike exec(), so the caller's loop can run while the window is
    // open.
    window->show();
}

void TvzkTacho::TearDownWindow()
{
    // The window may already have gone with its parent.
    if (!TheWindow)
        return;
    TvzkTachoWindow *window = TheWindow;
    window->hide();
    if (FSavedActiveWindow) {
        FSavedActiveWindow->activateWindow();
        FSavedActiveWindow.clear();
    }
    // The shared state is cleared before the delete, so code that runs during the destruction
    // finds no window.
    TheWindow = nullptr;
    FOwnsWindow = false;
    delete window;
}

void TvzkTacho::CancelQuery()
{
    // An answer other than Yes lets the run continue.
    if (MessageDlgDef(QStringLiteral("Soll die Verarbeitung wirklich abgebrochen werden ?"), mtConfirmation,
                      {mbYes, mbNo}, 0, mrNone) != mrYes)
        return;
    // Only the flag is set; the run stays active until Finish, Stop or the destructor ends it.
    Cancelled = true;
    if (TheWindow && TheWindow->cancelButton)
        TheWindow->cancelButton->setEnabled(false);
}
