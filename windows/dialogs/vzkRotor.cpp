/*
 * Shows one shared progress window for runs of unknown length and counts how many runs are active.
 * TheWindow and Nesting are common to all TvzkRotor objects, while the counters, times and cancel
 * state belong to each object. Start goes through Aktivieren, which builds the window for the
 * first run; Step updates it and lets pending events through; Ende or the destructor gives the
 * run's level back, and the last one closes the window. A cancel only sets a flag, which the run
 * itself has to query through Abgebrochen.
 */
#include "vzkRotor.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "MainForm.h"
#include "UserInteraction.h"
#include "vz7_Tacho.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// TDateTime differences are counted in days, so a second is 1/86400.
constexpr double OneSecond = 1.0 / 86400.0;

void ProcessPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace

// The one rotor window, which the user cannot close.
class TvzkRotorWindow : public TvzkFesterDialog {
public:
    using TvzkFesterDialog::TvzkFesterDialog;
};

namespace {

QPointer<TvzkRotorWindow> TheWindow;
// One less than the number of active runs: -1 means none, so the first run finds a negative value
// and builds the window.
int Nesting = -1;

}  // namespace

void TvzkRotorProgessbar::Weiter()
{
    Position = (Position + 1) % 10;
    repaint();
}

void TvzkRotorProgessbar::Zeichnen(QPainter &Canvas, const QRect &Rect)
{
    SetWelt(Rect, 0, 0, width(), height());
    Canvas.setPen(palette().color(QPalette::Mid));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
    const QColor moneyGreen(0xC0, 0xDC, 0xC0);
    Canvas.setPen(moneyGreen);
    Canvas.setBrush(moneyGreen);
    // The frame takes one pixel on each side. At the width of 337 set in BuildWindow, step is 335
    // / 10 = 33: position 0 gives a rectangle from x = 1 to 33, position 9 one from 298 to 330.
    const int step = (width() - 2) / 10;
    Canvas.drawRect(QRect(QPoint(1 + step * Position, 1), QPoint(step * (Position + 1), height() - 2)));
}

TvzkRotor::TvzkRotor(QObject *owner) : QObject(owner) {}

TvzkRotor::~TvzkRotor()
{
    Aktivieren(false);
}

QWidget *TvzkRotor::Window()
{
    return TheWindow;
}

int TvzkRotor::NestingLevel()
{
    return Nesting;
}

void TvzkRotor::Start(const QString &Titel, bool MitAbbruch)
{
    FTitel = Titel;
    FFormCaption.clear();
    FAnzahl = 0;
    if (!FAktiv)
        Aktivieren(true);
    if (bb_Abbruch)
        bb_Abbruch->setVisible(MitAbbruch);
}

void TvzkRotor::Step(const QString &)
{
    // Nesting is 0 only while exactly one run is active. During a nested run the steps of the
    // outer run are therefore dropped and not counted either.
    if (Nesting != 0 || FAngehalten)
        return;
    ++FAnzahl;
    const TDateTime now = Clocks::now();
    const double elapsed = now - FStartzeit;
    // FAnzahl has just been raised, so it is at least 1 here. Example: 50 items in 10 seconds give
    // 0.2 seconds per item.
    const double perItem = elapsed / FAnzahl;
    if (now - FLetzteZeitanzeige > OneSecond) {
        FLetzteZeitanzeige = now;
        if (la_Zeit)
            la_Zeit->setText(QStringLiteral("verstrichene Zeit = %1 ").arg(DurationText(elapsed, 1)));
    }
    if (now - FLetzteBalkenanzeige > 0.2 * OneSecond) {
        FLetzteBalkenanzeige = now;
        if (Balken)
            Balken->Weiter();
        if (la_Zaehler)
            la_Zaehler->setText(QStringLiteral("%1 / %2 ").arg(FAnzahl).arg(TimeToSekundenText(TDateTime(perItem))));
    }
    // The run keeps the thread busy, so the window can repaint and a click on the cancel button
    // can arrive only here. CancelQuestion may thus run inside this call, and the caller should
    // query Abgebrochen after Step.
    ProcessPendingEvents();
}

void TvzkRotor::Ende(bool MitMeldung)
{
    if (MitMeldung) {
        if (!TheWindow || !TheWindow->isVisible())
            UserInteraction::current().beep();
        const QString duration = DurationText(Clocks::now() - FStartzeit, 1);
        ShowInfoBox(FTitel + QStringLiteral(" nach ") + duration +
                    (FAbgebrochen ? QStringLiteral(" abgebrochen.") : QStringLiteral(" beendet.")));
    }
    // Comes after the message, so the run still holds its level while the message is shown.
    Aktivieren(false);
}

void TvzkRotor::Aktivieren(bool Value)
{
    // Makes each object count at most once in Nesting; without it the destructor would lower the
    // level a second time after Ende.
    if (Value == FAktiv)
        return;
    if (Value) {
        FAbgebrochen = false;
        FStartzeit = Clocks::now();
        FAngehalten = false;
        if (Nesting < 0)
            BuildWindow();
        ++Nesting;
        ProcessPendingEvents();
    } else {
        // Example with two runs: levels go from -1 to 0 (window built) and to 1, then back to 0
        // (window stays) and to -1 (window closed). Whichever run ends last closes the window,
        // even if another one built it.
        if (Nesting == 0)
            CloseWindow();
        --Nesting;
    }
    FAktiv = Value;
}

void TvzkRotor::SetFormCaption(const QString &Value)
{
    // The window belongs to the outer run while runs are nested, so neither run may retitle it
    // then.
    if (Nesting > 0)
        return;
    FFormCaption = Value;
    if (FAktiv && TheWindow)
        TheWindow->setWindowTitle(Value);
}

void TvzkRotor::BuildWindow()
{
    QWidget *owner = qobject_cast<QWidget *>(parent());
    if (!owner)
        owner = mainForm();
    auto *window = new TvzkRotorWindow(owner ? owner->window() : nullptr);
    window->setObjectName(QStringLiteral("RotorWindow"));
    // CustomizeWindowHint drops the default title bar buttons; only the title itself is asked for
    // again.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(FTitel);
    TheWindow = window;

    auto *panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    la_Zaehler = TachoZeile(panel, QStringLiteral("la_Zaehler"), 14, QString(), Qt::blue);
    la_Zeit = TachoZeile(panel, QStringLiteral("la_Zeit"), 14 + 13 + 5, QStringLiteral("Vorbereitung ..."),
                        QColor(0x80, 0, 0));
    Balken = new TvzkRotorProgessbar(panel);
    Balken->setObjectName(QStringLiteral("Balken"));
    Balken->setGeometry(14, 32 + 13 + 5, 337, 15);
    Balken->SetCanvasColor(Balken->palette().color(QPalette::Window));
    bb_Abbruch = new QPushButton(QStringLiteral("Abbruch"), panel);
    bb_Abbruch->setObjectName(QStringLiteral("bb_Abbruch"));
    bb_Abbruch->setGeometry(145, 50 + 15 + 10, 75, 25);
    bb_Abbruch->setAutoDefault(false);
    connect(bb_Abbruch, &QPushButton::clicked, this, [this] { runGuarded([this] { CancelQuestion(); }); });

    // The button starts at y = 75 and is 25 high; with 9 pixels below it the client height is 109.
    const QSize client(364, 75 + 25 + 9);
    window->setFixedSize(client);
    panel->setGeometry(0, 0, client.width(), client.height());
    const QRect centre = owner ? owner->window()->frameGeometry()
                               : (QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect());
    // Without an owner and a screen the rectangle is invalid, and the placement is left to the
    // window system.
    if (centre.isValid())
        window->move(centre.center() - QPoint(client.width() / 2, client.height() / 2));
    // Must be read before show(), which can make the rotor window the active one. The modality
    // below also has to be set first, as Qt does not apply it to a window already visible.
    FActiveBefore = QApplication::activeWindow();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

void TvzkRotor::CloseWindow()
{
    if (!TheWindow)
        return;
    TvzkRotorWindow *window = TheWindow;
    // Hiding first ends the application-wide modality, so the earlier window can take the
    // activation.
    window->hide();
    if (FActiveBefore) {
        FActiveBefore->activateWindow();
        FActiveBefore.clear();
    }
    TheWindow = nullptr;
    // Deletes the labels, bar and button too; the QPointer members that refer to them become null,
    // which is why their users test them.
    delete window;
}

void TvzkRotor::CancelQuestion()
{
    // Set before the question, since events go on being handled while it is open and a Step
    // arriving then must do nothing.
    FAngehalten = true;
    if (JaNeinFrage(QStringLiteral("Soll die Verarbeitung wirklich abgebrochen werden ?"))) {
        FAbgebrochen = true;
        if (bb_Abbruch)
            bb_Abbruch->setEnabled(false);
    } else {
        FAngehalten = false;
    }
}
