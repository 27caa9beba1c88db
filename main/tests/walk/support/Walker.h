#pragma once

// The walk through the program's windows: every entry of the main menu, then in every window
// it opens every tab, action and button, in the dialogs these open again every tab, action
// and button, one level deeper only the tabs. What it walks it finds in the menu and in the
// widget tree, so a window added later is walked as well.
//
// Every dialog is answered as a user answers it with Escape: a modal window gets the Escape
// key once it has been walked, a message box the button Escape stands for (Cancel, No,
// Abort, else the only one), a text input or a choice is cancelled. A window that refuses
// Escape and closing may be a run's progress window, which the run closes when it ends: it
// is left to its run, and reported when it is still open 5 seconds later or once its step
// has ended.
//
// Never pressed (Skipped): what ends the program (the quit role, an object name ending in
// "Ende", "Beenden" or "Exit") or replaces its database ("Restore" in the object name); in a
// dialog, the dialog's own pair "Speichern"/"Abbruch" (ax_OK, ax_Cancel and their buttons)
// and the accept and reject buttons of a button box, since Escape answers it.
//
// A finding is "<where> > <what>: <problem>"; each problem is reported once per window.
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

class QAction;
class QObject;
class QWidget;
class Tam_Main;

class Walker {
public:
    // Counts the read-write transactions active now (0 after every action).
    using WriteCount = std::function<int()>;

    Walker(Tam_Main &Main, WriteCount Writes);
    ~Walker();

    // The start page, then every entry of the main menu.
    void Run();

    QStringList Findings;
    int Steps = 0;  // actions, buttons and tabs pressed

    static bool Skipped(const QObject *Item);
    // The problem a message shown to the user reveals, empty for none: "Interner Fehler",
    // a failure that left an action as an exception, an English text (the database engine's above all).
    static QString Problem(const UserInteraction::Message &Message);

private:
    class Interaction;
    struct Item;

    // Every tab, action and button of a window or dialog (of a dialog's dialog only the tabs),
    // reopening the window where an item closed it (a dialog has no Reopen).
    void WalkItems(QPointer<QWidget> Root, const std::function<QWidget *()> &Reopen);
    QList<Item> Items(QWidget *Root) const;
    QObject *Find(QWidget *Root, const Item &Wanted) const;
    // Runs Work as one step named Name: the dialogs it opens are walked and answered, windows
    // it shows beside the main window are closed, and at the top two levels no write may stay
    // open afterwards.
    void Step(const QString &Name, const std::function<void()> &Work);
    void Watch();
    void Answer(QWidget *Modal);
    // True while Modal is a window left to its run; one that outlived the wait is reported.
    bool LeftToRun(QWidget *Modal);
    // Reports and hides the windows left to a run of the step at FPath or deeper that are
    // still open.
    void EndRuns();
    void Report(const QString &Problem);
    void Settle();
    void Picture(QWidget *Window);

    Tam_Main &FMain;
    WriteCount FWrites;
    Interaction *FInteraction;  // installed while the walker lives
    std::unique_ptr<UserInteraction> FPrevious;
    QStringList FPath;
    QSet<QWidget *> FAnswering;
    struct LeftRun {
        QPointer<QWidget> window;
        QStringList path;  // where it was left to its run, its name last
        QDeadlineTimer wait;
    };
    QList<LeftRun> FRuns;  // windows left to their run
    QSet<QString> FReported;
    const QString FShots = qEnvironmentVariable("ORGA_SHOTS");
    QSet<QString> FPictured;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // for the watch's timers
};
