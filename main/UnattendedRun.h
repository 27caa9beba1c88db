#pragma once

// Runs that nobody watches: "/HALT", or a platform without a screen (offscreen, minimal).
// There UnattendedInteraction writes every message to standard error and the log
// "unbeaufsichtigt.log" (jqn_log.h). A message with only "OK" asks nothing, and the run goes
// on; a question cannot be answered, so it ends the program with UnattendedExitCode instead of
// waiting for ever (what BeforeProgramEnd registered is undone first), and so does an error
// message. Progress is not shown.
//
// ProgramSignals makes SIGTERM and SIGINT end the program in an orderly way: network
// transfers stop and the event loop quits, so the main window closes and the connection is
// detached; a program that has not ended ten seconds after the signal is ended by the system
// (SIGALRM).

#include "StartAnzeige.h"
#include "UserInteraction.h"

inline constexpr int UnattendedExitCode = 2;

// True for "/HALT" on the command line or a Qt platform without a screen.
bool IsUnattendedRun();

class UnattendedInteraction : public UserInteraction {
public:
    Button ask(const Message &message) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password = false) override;
    bool chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index) override;
    void beginProgress(const QString &, const QString &, int) override {}
    void stepProgress(const QString & = QString()) override {}
    bool progressCancelled() override { return false; }
    void endProgress() override {}

    // A message on standard error and in the log, its line breaks kept on standard error.
    static void Report(const QString &Caption, const QString &Text);
    // What would have waited for an answer: reported, then EndProgram(UnattendedExitCode).
    [[noreturn]] static void Unanswerable(const QString &Caption, const QString &Text);
};

// The start-up display of such runs: no window; a login that "/BEARB_ID=" did not settle is
// unanswerable.
class UnattendedStartAnzeige : public StartAnzeige {
public:
    void Schritt(const QString &, bool) override {}
    void Ende() override {}
    bool Anmelden() override;
};

class ProgramSignals {
public:
    // Blocks SIGTERM and SIGINT in the program's threads; first thing in main, before any
    // thread is started, so that no handler of a library (the client library shuts every
    // connection down on them) gets them.
    static void Block();
    // Waits for the two signals in a thread of its own and quits the event loop on them;
    // needs the application object.
    static void Install();
    // The signal that asked the program to end, 0 when none did.
    static int Received();
};
