#pragma once

#include "TDateTime.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QColor;
class QLabel;
class QWidget;
class TvzkTachoWindow;

// A progress window the user cannot close: Escape, the close box and Alt+F4 are refused; the
// program closes it when its run ends.
class TvzkFesterDialog : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *e) override;
};

// A line of a progress window: centred bold plain text, 337 x 13 pixels at (14, Top), in Colour.
QLabel *TachoZeile(QWidget *Parent, const QString &Name, int Top, const QString &Text, const QColor &Colour);

// The parts of the progress window.
enum TvzkTachoOption {
    doCancel,     // an "Abbruch" button that asks whether to cancel
    doLabel,      // the caption label, which later shows the step counter
    doModal,      // the other windows of the program take no input while the window is open
    doSmooth,     // a continuous bar (Qt's bars are continuous in any case)
    doAutomatic,  // a timer moves the bar by itself
    doZeit,       // the remaining-time and elapsed-time labels
};
using TvzkTachoOptions = QSet<TvzkTachoOption>;

enum class TvzkTachoBarStyle { Normal, Marquee };

// A duration as hours, minutes and seconds of its absolute value; 24 hours and more keep all
// their hours ("27:03:10"). HourDigits 2 pads the hours to two digits ("00:00:05"), 1 does not
// ("0:00:05").
QString DurationText(double Days, int HourDigits = 2);

// The progress window of the program's long runs. A run starts (StartRun and its variants),
// calls Step once per processed record, tests Cancelled in its loop and ends with Finish or
// Stop. One window serves the whole program: runs started while another is active (by this or
// another component) share the first run's window, leave its title alone and take no steps
// until they end; while they are open the outer run's steps are ignored as well.
//
// The window (364 pixels wide) shows, from the top: the caption label (doLabel, blue, the
// Caption text until the first step, then "5 / 10 = 50,00 %"), the remaining and elapsed
// time (doZeit, at most once per second, from the real clock), the bar and the "Abbruch"
// button (doCancel). The user cannot close it; the button asks "Soll die Verarbeitung
// wirklich abgebrochen werden ?" and on Yes sets Cancelled and disables itself. Every
// effective step lets the program process pending events, so the button works inside Step.
class TvzkTacho : public QObject {
    Q_OBJECT
public:
    // Owner: the window's parent when it is a widget; else the main window is.
    explicit TvzkTacho(QObject *owner = nullptr);
    // Deactivates the run.
    ~TvzkTacho() override;

    // --- Starting -------------------------------------------------------------------------

    // The usual start: EndText, title and Max; options doLabel, doModal, doSmooth, doZeit and
    // doCancel when WithCancel; position 0; activates the run (a new window takes EndText as
    // its title).
    void StartRun(const QString &EndText, int Max, bool WithCancel);
    // StartRun("Bitte warten...", 0 or Max, WithCancel).
    void StartBitteWarten(bool WithCancel);
    void StartBitteWartenMax(int Max, bool WithCancel);
    // Begins a counted phase: title Caption (of an open window), position 0, Max, the time
    // labels count from now; an active run gets its cancel button enabled again, an inactive
    // one is activated. Options and EndText stay.
    void Start(const QString &Caption, int Max);
    // Start("Bitte warten...", Max).
    void StartPlain(int Max);
    // A run of unknown length: EndText Text ("Bitte warten ..." when empty), options doModal,
    // doSmooth, doAutomatic, a marquee bar. Paired with Stop.
    void StartAutomatic(const QString &Text);

    // --- Progress ---------------------------------------------------------------------------

    void Step() { StepBy(1); }
    // Retitles the window, then one step.
    void StepWithCaption(const QString &Text);
    // Count steps, shown only while exactly one run is active.
    void StepBy(int Count);
    void SetCancelVisible(bool Value);

    // --- Ending ---------------------------------------------------------------------------

    // With ShowMessage: a beep when the window is not visible, then the information
    // "<EndText> nach <duration> beendet." (or "abgebrochen." when Cancelled). Then the run
    // ends. Call it only on a run this component started.
    void Finish(bool ShowMessage);
    // Ends the run without a message.
    void Stop();

    // --- Properties -------------------------------------------------------------------------

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    TvzkTachoOptions Options() const { return FOptions; }
    // Ignored while the run is active.
    void SetOptions(const TvzkTachoOptions &Value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    int Max() const { return FMax; }
    // 0 turns an open window's bar into a marquee bar, any other value into a normal one.
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    // The window's border: every start makes it a dialog border.
    enum class TvzkTachoStyle { None, Dialog };
    TvzkTachoStyle Style() const { return FStyle; }
    // The bar of the open window (Normal without a window).
    TvzkTachoBarStyle ProgressbarStyle() const;
    void SetProgressbarStyle(TvzkTachoBarStyle Value);
    QString FormCaption() const { return FFormCaption; }
    // Ignored while runs are nested; retitles the window of an active run.
    void SetFormCaption(const QString &Value);
    bool Active() const { return FActive; }

    // Set when the user confirmed the cancel; cleared when a run becomes active.
    bool Cancelled = false;
    // The run's name: title of a newly built window, first words of the final message.
    QString EndText;

    // --- The shared window --------------------------------------------------------------------

    // The open progress window, or nullptr.
    static QWidget *Window();
    // -1 while no run is active; 0 for one run; one more for each nested run.
    static int NestingLevel();

private:
    void SetActive(bool Value);
    void BuildWindow();
    void TearDownWindow();
    void CancelQuery();
    void ShowTimes();
    void ApplyBar();

    QString FCaption;
    TvzkTachoOptions FOptions{doCancel, doLabel, doModal, doSmooth, doZeit};
    unsigned FInterval = 1000;
    int FMax = 100;
    int FPosition = 0;
    TvzkTachoStyle FStyle = TvzkTachoStyle::None;
    QString FFormCaption;
    bool FActive = false;
    bool FCancelVisible = true;
    bool FOwnsWindow = false;  // this component built the shared window
    QPointer<QWidget> FSavedActiveWindow;
    TDateTime FStartTime;
    TDateTime FRunStartTime;
    TDateTime FLastDisplayTime;
};
