#pragma once

// A program run as a user starts it: the program file copied into "prog/" of a temporary
// folder, with what the build puts beside it linked there as the test asks, started on the
// offscreen platform in a home of its own ("home/") and with the arguments of its command line.
//
//   ProgramFolder folder(QStringLiteral(ORGADESK_PROGRAM));
//   folder.linkBeside(QStringLiteral(FBCLIENT_LIBRARY), QStringLiteral("libfbclient.so.2"));
//   EXPECT_EQ(folder.run({QStringLiteral("/HALT")}), 0) << folder.errors.toStdString();
//   EXPECT_EQ(folder.value(QStringLiteral("orgadesk.fdb"), QStringLiteral("SELECT COUNT(*) FROM QJ_KIND")).toInt(), 0);

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

class ProgramFolder {
public:
    explicit ProgramFolder(const QString &Program);

    // A path in the program's folder.
    QString path(const QString &Name = QString()) const;
    // A path in the program's home.
    QString home(const QString &Name = QString()) const;
    // Target (a file or a folder) beside the program under Name, as a link.
    void linkBeside(const QString &Target, const QString &Name) const;
    // Makes the home one of a developer machine.
    void makeDeveloperMachine() const;
    // Runs the program and returns its exit code; -1 when it crashed or did not end within
    // Seconds (then it is killed). What it wrote on standard error is added to errors.
    int run(const QStringList &Arguments, int Seconds = 300);
    // Runs the program as run does and kills it (SIGKILL, as a power cut would end it) as soon
    // as Killed holds, which is asked every few milliseconds; true when it was killed.
    bool runKilledWhen(const QStringList &Arguments, const std::function<bool()> &Killed, int Seconds = 300);
    // The process id of the program that runKilledWhen runs, while Killed is asked (to stop it
    // for a moment); 0 otherwise.
    qint64 runningId() const { return m_running; }
    // The first column of the first row of Sql on the embedded database Name of the program's
    // folder; an invalid value without a row.
    QVariant value(const QString &Name, const QString &Sql) const;
    // The first column of every row of Sql as text, in the order of the rows.
    QStringList texts(const QString &Name, const QString &Sql) const;

    QString errors;

private:
    void start(class QProcess &Process, const QStringList &Arguments) const;

    QTemporaryDir m_root;
    QString m_program;
    qint64 m_running = 0;
};
