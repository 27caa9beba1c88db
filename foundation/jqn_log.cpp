/*
 * Writes time-stamped lines to per-user log files, provided a marker file has switched logging on.
 * WriteLog asks IsLogOn first, then decides between continuing and restarting the file. Both keep
 * what they learned in one LogRun that lasts for the process or until ResetLogRun replaces it.
 */
#include "jqn_log.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "GermanFormat.h"
#include "TextFile.h"
#include "jqnIniFile.h"
#include "jqnShellFolder.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

// An "on" without a value means the marker has not been looked for yet, which differs from a
// stored false.
struct LogRun {
    std::optional<bool> on;
    QSet<QString> names;  // lower-case file names written in this run
};

LogRun &run()
{
    static LogRun state;
    return state;
}

}  // namespace

bool IsLogOn()
{
    LogRun &state = run();
    if (!state.on) {
        QString folder;
        GetUserDataFolder(QString(), IniCompanyFolder(), folder);
        state.on = QFileInfo::exists(ResolvePathCase(folder + QStringLiteral("jqn_log_datei_on.txt")));
    }
    return *state.on;
}

void WriteLog(const QString &FileName, const QString &Text, bool Append)
{
    if (!IsLogOn())
        return;
    // Only the name counts, so two folders given for one log never reset each other's file.
    const QString name = TextAfterLastDelimiter(LowerChars(FileName), QStringLiteral("\\/"));
    LogRun &state = run();
    const bool firstUse = !state.names.contains(name);
    state.names.insert(name);

    QString folder;
    GetUserDataFolder(QStringLiteral("LogFiles"), IniCompanyFolder(), folder);
    const QString path = folder + name;
    // With Append false, the first call for a name truncates an existing file and the second
    // appends to it. A file deleted in between is simply created again.
    const bool continued = QFileInfo::exists(path) && (Append || !firstUse);

    QFile file(path);
    if (!file.open(continued ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString lines;
    if (continued && firstUse)
        lines = QStringLiteral("\r\n");
    lines += GermanFormat::formatDateTime(Clocks::now()) + QStringLiteral(" - ") + Text + QStringLiteral("\r\n");
    file.write(TextFile::encodeLine(lines, TextFile::Encoding::Windows1252));
}

void ResetLogRun()
{
    run() = LogRun();
}
