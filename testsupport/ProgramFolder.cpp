/*
 * Runs a copy of a program in a temporary folder tree and reads the databases it leaves there. The
 * constructor lays out prog/ and home/ under one root, and start() points the child's environment
 * at that home. Both run methods go through start() and append the child's standard error to
 * errors, which therefore grows from run to run. The query methods open an embedded connection of
 * their own for each call and close it before they return.
 */
#include "ProgramFolder.h"

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <optional>

namespace {

// Row with the query at each row of Sql on the embedded database Path.
void Select(const QString &Path, const QString &Sql, const std::function<void(FbQuery &Query)> &Row)
{
    // Declared in this order so that the destructors run backwards: the query goes first, then its
    // transaction, and the connection last.
    FbConnection connection(TestDatabase::embeddedParams(Path));
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(Sql);
    query.execute();
    for (; !query.eof(); query.next())
        Row(query);
}

}  // namespace

ProgramFolder::ProgramFolder(const QString &Program)
{
    QDir(m_root.path()).mkpath(QStringLiteral("prog"));
    QDir(m_root.path()).mkpath(QStringLiteral("home/config"));
    // Keeps the file name alone: "/build/bin/tool" becomes "prog/tool" under the root.
    m_program = path(QFileInfo(Program).fileName());
    // QFile::copy takes the permissions along, so the copy can be executed.
    QFile::copy(Program, m_program);
}

QString ProgramFolder::path(const QString &Name) const
{
    return m_root.filePath(QStringLiteral("prog/") + Name);
}

void ProgramFolder::linkBeside(const QString &Target, const QString &Name) const
{
    QFile::link(Target, path(Name));
}

void ProgramFolder::makeDeveloperMachine() const
{
    QDir(m_root.path()).mkpath(QStringLiteral("home/config/Quarzlicht"));
    // Opening for writing creates the file empty; the temporary QFile closes it at the end of the
    // statement.
    QFile(m_root.filePath(QStringLiteral("home/config/Quarzlicht/Entwicklerrechner.jqn"))).open(QIODevice::WriteOnly);
}

QString ProgramFolder::home(const QString &Name) const
{
    return m_root.filePath(QStringLiteral("home/") + Name);
}

void ProgramFolder::start(QProcess &Process, const QStringList &Arguments) const
{
    // Starting from the test's own environment keeps PATH and the like; the entries below replace
    // single variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("home/config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home/local")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Process.setProcessEnvironment(environment);
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.start(m_program, Arguments);
}

int ProgramFolder::run(const QStringList &Arguments, int Seconds)
{
    QProcess process;
    start(process, Arguments);
    // False on a time-out, but also when the program could not be started, so both end in -1.
    const bool ended = process.waitForFinished(Seconds * 1000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    // Read after the end or the kill, so that a hung run leaves its messages too.
    errors += QString::fromLocal8Bit(process.readAllStandardError());
    if (!ended)
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Kills the program once the condition holds. Reaching Seconds kills it as well, but then the
// result stays false, as it does when the program ends by itself.
bool ProgramFolder::runKilledWhen(const QStringList &Arguments, const std::function<bool()> &Killed, int Seconds)
{
    QProcess process;
    start(process, Arguments);
    m_running = process.processId();
    QElapsedTimer time;
    time.start();
    bool killed = false;
    // The wait of 5 ms is also the pause between two questions to Killed; it returns true as soon
    // as the program ends, which leaves the loop.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(5)) {
        killed = Killed();
        if (killed || time.hasExpired(Seconds * 1000LL)) {
            process.kill();
            process.waitForFinished();
            break;
        }
    }
    m_running = 0;
    errors += QString::fromLocal8Bit(process.readAllStandardError());
    return killed;
}

QVariant ProgramFolder::value(const QString &Name, const QString &Sql) const
{
    std::optional<QVariant> result;
    // The optional tells "no row yet" from a first row holding NULL, so a later row cannot replace
    // that NULL.
    Select(path(Name), Sql, [&](FbQuery &Query) {
        if (!result)
            result = Query.field(0).asVariant();
    });
    return result.value_or(QVariant());
}

QStringList ProgramFolder::texts(const QString &Name, const QString &Sql) const
{
    QStringList result;
    Select(path(Name), Sql, [&](FbQuery &Query) { result << Query.field(0).asText(); });
    return result;
}
