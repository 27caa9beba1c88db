#pragma once

// The walk through the program's windows: the start page, then every entry of the main menu,
// and in every window it opens every tab, action and button, every item of a group bar (its
// closed groups opened first) and one link of each kind on its cards; in the dialogs these
// open again every tab, action, button and group-bar item, one level deeper only the tabs.
// A window that an item opens (another window of the main window, or one beside it) is walked
// the same way the first time it opens, and closed again. What it walks it finds in the menu
// and in the widget tree, so a window added later is walked as well.
//
// Every dialog is answered as a user answers it with Escape: a modal window gets the Escape
// key once it has been walked, a message box the button Escape stands for (Cancel, No,
// Abort, else the only one), a text input or a choice is cancelled. A window that refuses
// Escape and closing may be a run's progress window, which the run closes when it ends: it
// is left to its run, and reported when it is still open 5 seconds later or once its step
// has ended.
//
// Confirming (the walk that writes): the first time a question comes it is answered "Ja" or
// "OK", a text input takes its proposal and a choice its proposed item; the first time a
// dialog comes (by object name and title), after its items, its first empty or zero amount
// field gets FilledIn and its "Speichern" or "OK" is pressed; one that refuses it gets the first
// item of each choice left at "nicht zugeordnet" (and of each list of check boxes without a
// checked one) and FilledIn (a date field: today) typed into the field its refusal names ("Das
// Feld ... muss ausgefüllt werden.") or puts the focus in, when that is empty or zero (a
// refusal of a name taken already: " 2" added to the name), and is pressed once more (three
// times at most). A refusal that stays is a finding when the dialog is listed
// (Options::Listed), when the walk filled it (an amount, a choice or a field) or when the
// refusal names a field. A dialog that one of its items closed first (a print dialog's
// preview) is confirmed when the menu entry, opened once more for it, brings it again: then
// without its items. A file dialog to open a
// file takes the first file of Files matching its filter (none: cancelled), one to save or to
// choose a folder takes a place in Files' folder "Ablage". Every later time all are answered
// as by Escape. What was confirmed is read back (Options::ReadBack) once the step that asked
// or opened it has ended, so after its work.
//
// Never pressed (Skipped): what ends the program (the quit role, an object name ending in
// "Ende", "Beenden" or "Exit") or replaces its database ("Restore" in the object name); in a
// dialog, the dialog's own pair "Speichern"/"Abbruch" (ax_OK, ax_Cancel and their buttons)
// and the accept and reject buttons of a button box, which the answer presses.
//
// A finding is "<where> > <what>: <problem>"; each problem is reported once per window: an
// exception, "Interner Fehler", an English text in a message or on a window, a write
// transaction left open after a step of the top two levels, a dialog that does not close, a
// window of Targets that was never reached.
//
// With ORGA_SHOTS naming a folder, the main window with each window of the menu and each
// dialog of the top two levels is saved there as a picture when it has opened, to look at
// every window as a user sees it.

#include "UserInteraction.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFileDialog;
class QObject;
class QWidget;
class Tam_Main;

class Walker {
public:
    // Counts the read-write transactions active now (0 after every action).
    using WriteCount = std::function<int()>;

    struct Options {
        // The windows and dialogs the walk must reach, each by object name or class name.
        QStringList Targets;
        bool Confirm = false;
        // The files the file dialogs of a confirming walk take.
        QString Files;
        // Part of Parts: of the start page (number 0) and the entries of the main menu (1, 2
        // ...) only those whose number leaves Part when divided by Parts are walked.
        int Part = 0;
        int Parts = 1;
        // When not empty: of those only the entries of the main menu whose action has one of
        // these object names (the start page not).
        QStringList Entries;
        // Confirming: Before runs with the key (Confirmed) of what is about to be confirmed (a
        // dialog's when it opens, before its items); ReadBack with the same key once the step
        // that asked or opened it has ended: nothing for a key without a read-back, else what
        // the work failed to leave, a finding when not empty.
        std::function<void(const QString &Key)> Before;
        std::function<std::optional<QString>(const QString &Key)> ReadBack;
        // Confirming: true for a key that must be confirmed; its dialog refusing its "OK" is a
        // finding.
        std::function<bool(const QString &Key)> Listed;
    };

    Walker(Tam_Main &Main, WriteCount Writes, Options Options);
    ~Walker();

    // The start page, then every entry of the main menu; then every target not reached is
    // reported.
    void Run();

    QStringList Findings;
    int Steps = 0;  // actions, buttons, items, links and tabs pressed
    // The object name and the class name of every window and dialog that showed.
    QSet<QString> Reached;
    // What a confirming walk confirmed, by key: object name + u'|' + title of each dialog its
    // "Speichern" or "OK" closed (one that stays open refused it), u'?' + caption + u'|' + first
    // line of each question answered "Ja" or "OK", "Datei|" + title of each file dialog given a
    // file.
    QSet<QString> Confirmed;
    // The keys of Confirmed whose read-back found all their work left.
    QSet<QString> ReadBackPassed;

    // What a confirming walk types into a field a dialog requires: a number any field takes.
    static inline const QString FilledIn = QStringLiteral("12,50");

    static bool Skipped(const QObject *Item);
    // The problem a message shown to the user reveals, empty for none: "Interner Fehler",
    // a failure that left an action as an exception, an English text (the database engine's above all).
    static QString Problem(const UserInteraction::Message &Message);
    // True for a text in English: one of the common English words that no German text of
    // the program holds, proper names (Firebird, PDF, SEPA ...) aside.
    static bool English(const QString &Text);

private:
    class Interaction;
    struct Item;

    // Every item of a window or dialog (of a dialog's dialog only the tabs), reopening the
    // window where an item closed it (a dialog has no Reopen). False when the window went
    // away before its last item and could not be reopened.
    bool WalkItems(QPointer<QWidget> Root, const std::function<QWidget *()> &Reopen);
    QList<Item> Items(QWidget *Root) const;
    QObject *Find(QWidget *Root, const Item &Wanted) const;
    void Press(const Item &Wanted, QObject *Target);
    // A window an item opened: walked the first time, then closed.
    void WalkOpened(QWidget *Window, const std::function<void()> &Close);
    // Runs Work as one step named Name: the dialogs it opens are walked and answered, windows
    // it shows beside the main window are walked and closed, and at the top two levels no
    // write may stay open afterwards.
    void Step(const QString &Name, const std::function<void()> &Work);
    void Watch();
    void Answer(QWidget *Modal);
    // Confirming: presses the dialog's "Speichern" or "OK" the first time Key (its name and
    // title) comes.
    void Confirm(QWidget *Dialog, const QString &Key);
    // Confirming: the first time a file dialog of its title comes, a file is chosen.
    void ChooseFile(QFileDialog *Dialog);
    // Sets each choice of Dialog left at "nicht zugeordnet" to its first item and checks the
    // first item of each list of check boxes without a checked one; true when one was.
    bool Choose(QWidget *Dialog);
    // Types FilledIn into the field of Dialog that its refusal names, else the one it put the
    // focus in, when that is empty or zero; after a refusal of a name taken already it makes
    // the name unique instead. True when the field took it.
    bool Fill(QWidget *Dialog, const QString &Refusal);
    // Types FilledIn into the first empty or zero amount field of Dialog; true when it took it.
    bool FillAmount(QWidget *Dialog);
    // Key is about to be confirmed: Options::Before.
    void Before(const QString &Key);
    // Key was confirmed in the step at Opener: recorded, read back once that step has ended.
    void Confirming(const QString &Key, const QStringList &Opener);
    // Reads back what was confirmed in the step at FPath, or (All) everything not read back yet.
    void ReadBack(bool All);
    // True while Modal is a window left to its run; one that outlived the wait is reported.
    bool LeftToRun(QWidget *Modal);
    // Reports and hides the windows left to a run of the step at FPath or deeper that are
    // still open.
    void EndRuns();
    // Records Window as reached and, the first time it shows with its title, reports the
    // English texts it shows.
    void Saw(QWidget *Window);
    // True the first time Key is asked for (what a confirming walk confirms once).
    bool FirstTime(const QString &Key);
    void Report(const QString &Problem);
    void Settle();
    void Picture(QWidget *Window);

    Tam_Main &FMain;
    WriteCount FWrites;
    Options FOptions;
    Interaction *FInteraction;  // installed while the walker lives
    std::unique_ptr<UserInteraction> FPrevious;
    QStringList FPath;
    QSet<QWidget *> FAnswering;
    int FDialogs = 0;  // dialogs being answered, one inside the other
    struct LeftRun {
        QPointer<QWidget> window;
        QStringList path;  // where it was left to its run, its name last
        QDeadlineTimer wait;
    };
    QList<LeftRun> FRuns;  // windows left to their run
    QSet<QString> FReported;
    QSet<QString> FWalked;     // windows whose items were walked (object names)
    QSet<QString> FConfirmed;  // questions, dialogs and file dialogs confirmed once
    // Confirming: dialogs one of their items closed before their "OK" (keys); the menu
    // entry is opened once more (FOpenAgain) and then they are only confirmed.
    QSet<QString> FConfirmOnly;
    bool FOpenAgain = false;
    struct Confirmation {
        QString key;
        QStringList opener;  // the path of the step that asked or opened it
    };
    QList<Confirmation> FToReadBack;
    QSet<QString> FRead;       // windows whose texts were read (object name and title)
    const QString FShots = qEnvironmentVariable("ORGA_SHOTS");
    QSet<QString> FPictured;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // for the watch's timers
};
