#include "UnattendedRun.h"

#include "NetTransfers.h"
#include "ProgramExit.h"
#include "jqn_log.h"
#include "vz7_str_params.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::atomic<int> g_signal = 0;
int g_pipe[2] = {-1, -1};

sigset_t EndSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Waits for the two signals, which every thread blocks, and hands each to the event loop.
void WaitForSignals()
{
    const sigset_t set = EndSignals();
    for (;;) {
        int signal = 0;
        if (::sigwait(&set, &signal) != 0)
            continue;
        g_signal = signal;
        // A transfer running on the main thread would keep the event loop from quitting.
        StopNetworkTransfers();
        // The system ends a program that does not manage to end by itself.
        ::alarm(10);
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
}

}  // namespace

bool IsUnattendedRun()
{
    if (ParamExists(QStringLiteral("/HALT")))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

void UnattendedInteraction::Report(const QString &Caption, const QString &Text)
{
    QString text = Text;
    text.replace(u'\r', u'\n');
    const QString line = (Caption.isEmpty() ? QString() : Caption + QStringLiteral(": ")) + text;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    WriteLog(QStringLiteral("unbeaufsichtigt.log"), QString(line).replace(u'\n', u' '), true);
}

void UnattendedInteraction::Unanswerable(const QString &Caption, const QString &Text)
{
    Report(Caption, Text);
    EndProgram(UnattendedExitCode);
}

UserInteraction::Button UnattendedInteraction::ask(const Message &message)
{
    // A box with only "OK" asks nothing: reported, the run goes on. After an error it ends as
    // at a question: going on from a failure nobody saw (a connection lost while closing)
    // would leave a run waiting for the system to end it.
    const bool nurOk = message.buttons.isEmpty() || message.buttons == QList<Button>{Button::Ok};
    if (nurOk && message.kind != Kind::Error) {
        Report(message.caption, message.text);
        return Button::Ok;
    }
    Unanswerable(message.caption, message.text);
}

bool UnattendedInteraction::inputText(const QString &caption, const QString &prompt, QString &, bool)
{
    Unanswerable(caption, prompt);
}

bool UnattendedInteraction::chooseItem(const QString &caption, const QString &prompt, const QStringList &, int &)
{
    Unanswerable(caption, prompt);
}

bool UnattendedStartAnzeige::Anmelden()
{
    UnattendedInteraction::Unanswerable(QStringLiteral("Anmeldung"),
                                        QStringLiteral("Die Rechteverwaltung ist aktiv: ohne Anmeldung (/BEARB_ID=) "
                                                       "kann das Programm nicht unbeaufsichtigt laufen."));
}

void ProgramSignals::Block()
{
    const sigset_t set = EndSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ProgramSignals::Install()
{
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_pipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    std::thread(WaitForSignals).detach();
}

int ProgramSignals::Received()
{
    return g_signal;
}
