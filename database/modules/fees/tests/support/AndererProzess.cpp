/*
 * Carries out one test step in a child process of the same test binary and brings its tagged
 * output back. AndererProzess puts the order, the database file and the kill point into
 * environment variables and starts the child on one test. That test calls AndererProzessLaufen,
 * which finds the variables, connects, swaps in file name calls that may kill the process, runs
 * the step and prints "PROZESS " lines. The parent detaches its own connection before the start
 * and attaches it again once the wait is over, so both sides take turns on the database file.
 */
#include "AndererProzess.h"

#include "Clocks.h"
#include "FileNameCalls.h"
#include "Patience.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

const char *const ApAuftrag = "ORGA_FEES_PROZESS";
const char *const ApDatenbank = "ORGA_FEES_DATENBANK";
const char *const ApEnde = "ORGA_FEES_ENDE";

int ApToeten()
{
    // SIGKILL can't be caught, so no destructor, handler or buffer flush runs; the return value
    // only gives the hooks an expression of the right type.
    std::raise(SIGKILL);
    return -1;
}

}  // namespace

QStringList AndererProzess(const QString &Test, const QString &DatenbankDatei, const QString &Ende,
                           const QStringList &Auftrag)
{
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.detach();
    QProcess prozess;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // Joined by line breaks and split the same way in the child, so an entry must not contain one;
    // an empty list arrives as one empty string.
    umgebung.insert(QLatin1String(ApAuftrag), Auftrag.join(u'\n'));
    umgebung.insert(QLatin1String(ApDatenbank), DatenbankDatei);
    umgebung.insert(QLatin1String(ApEnde), Ende);
    prozess.setProcessEnvironment(umgebung);
    // The link resolves to the running test program, and the second switch is needed because the
    // chosen test is disabled and would be skipped.
    prozess.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                  {QStringLiteral("--gtest_filter=") + Test, QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(prozess.waitForFinished(PatienceMs));
    const QString ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    // A process ended by a signal is reported as CrashExit, so its exit code counts only when no
    // kill was ordered.
    if (!Ende.isEmpty())
        EXPECT_EQ(prozess.exitStatus(), QProcess::CrashExit) << "not killed at " << Ende.toStdString() << "\n"
                                                             << ausgabe.toStdString();
    else
        EXPECT_EQ(prozess.exitCode(), 0) << ausgabe.toStdString() << prozess.readAllStandardError().toStdString();
    connection.attach();
    QStringList zeilen;
    for (const QString &zeile : ausgabe.split(u'\n')) {
        if (zeile.startsWith(QStringLiteral("PROZESS ")))
            zeilen.append(zeile.mid(8).trimmed());
    }
    return zeilen;
}

bool AndererProzessLaufen(const std::function<bool(const QStringList &Auftrag)> &Schritt)
{
    if (!qEnvironmentVariableIsSet(ApDatenbank))
        return false;
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(qEnvironmentVariable(ApDatenbank)));
    connection.attach();
    ScopedHeadless ui;
    TdmOT::ZeigeListe = [](const QStringList &, const QString &) {};
    const QString ende = qEnvironmentVariable(ApEnde);
    FileNameCalls calls = SystemFileNameCalls();
    if (ende == QLatin1String("Name"))
        calls.CreateExclusive = [](const char *) { return ApToeten(); };
    // The copied calls make the real rename first, so the new name is on disk when the process
    // dies; a failed rename is passed on as -1.
    if (ende == QLatin1String("Platzhalter"))
        calls.RenameNoReplace = [system = calls](const char *Von, const char *Nach) {
            return system.RenameNoReplace(Von, Nach) == 0 ? ApToeten() : -1;
        };
    if (ende == QLatin1String("Umbenennen"))
        calls.Rename = [](const char *, const char *) { return ApToeten(); };
    // Both calls fail with the errno of a file system lacking them, set before -1 is returned,
    // which leaves exclusive creation as the way to claim a name.
    if (ende == QLatin1String("Leer")) {
        calls.RenameNoReplace = [](const char *, const char *) { return (errno = EINVAL, -1); };
        calls.Link = [](const char *, const char *) { return (errno = EPERM, -1); };
        // The temporary names end in ".tmp"; any other is a name a bank or user sees.
        calls.CreateExclusive = [system = calls](const char *Pfad) {
            const int datei = system.CreateExclusive(Pfad);
            return datei >= 0 && !QByteArray(Pfad).endsWith(".tmp") ? ApToeten() : datei;
        };
    }
    FileNames() = calls;
    bool ok = false;
    try {
        ok = Schritt(qEnvironmentVariable(ApAuftrag).split(u'\n'));
    } catch (const std::exception &e) {
        // After an exception ok stays false, so the parent gets this line and also "ERGEBNIS 0".
        std::printf("PROZESS FEHLER %s\n", FehlerText(e).toUtf8().constData());
    }
    FileNames() = SystemFileNameCalls();
    for (const auto &meldung : ui->messages)
        std::printf("PROZESS MELDUNG %s\n", meldung.text.toUtf8().constData());
    std::printf("PROZESS ERGEBNIS %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    TdmOT::ZeigeListe = nullptr;
    SingleInstances::releaseAll();
    connection.detach();
    return true;
}
