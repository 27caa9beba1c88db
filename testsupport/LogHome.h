#pragma once

// A home folder of its own for a test, with the program's text logs (jqn_log.h) switched on:
// while the object lives, HOME and XDG_DATA_HOME point into a temporary folder whose
// "local/Quarzlicht/" holds the switch file, so the logs are written to
// "local/Quarzlicht/LogFiles/". The log run starts afresh when the home is made and again when
// it goes, so the switch is looked up anew either side.
//
//   LogHome home;
//   database.Open();
//   EXPECT_EQ(home.logLines(QStringLiteral("datenbank.open.log")).last(), QStringLiteral("Datenbank geoeffnet"));
//
// Header only, for tests that link the log unit (foundation and above).

#include "ScopedEnvironment.h"
#include "jqn_log.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

class LogHome {
public:
    LogHome()
    {
        QDir().mkpath(logFolder());
        QFile marker(logFolder() + QStringLiteral("jqn_log_datei_on.txt"));
        if (!m_home.isValid() || !marker.open(QIODevice::WriteOnly))
            throw std::runtime_error("LogHome: the log switch cannot be written");
        ResetLogRun();
    }
    ~LogHome() { ResetLogRun(); }
    LogHome(const LogHome &) = delete;
    LogHome &operator=(const LogHome &) = delete;

    // A path in the home folder (for files the test puts there).
    QString filePath(const QString &name) const { return m_home.filePath(name); }

    // The lines of a log without the time stamp in front of " - " and without empty lines;
    // nothing when the log was not written.
    QStringList logLines(const QString &logName) const
    {
        QFile file(logFolder() + QStringLiteral("LogFiles/") + logName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (!text.isEmpty())
                lines.append(text.mid(text.indexOf(QStringLiteral(" - ")) + 3));
        }
        return lines;
    }

private:
    QString logFolder() const { return m_home.filePath(QStringLiteral("local/Quarzlicht/")); }

    QTemporaryDir m_home;
    ScopedEnvironment m_homeVariable{"HOME", QFile::encodeName(m_home.path())};
    ScopedEnvironment m_dataVariable{"XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("local")))};
};
