// The engine-neutral check: open or create the database, compare the stored script with the
// one of the model, and upgrade when the database may and must be changed.

#include "jqnIBDef.h"

#include "Clocks.h"
#include "jqn_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString OpenLog = QStringLiteral("datenbank.open.log");

// The bookkeeping table, created in front of the first script (the runner splits it at ";").
const QString UpdateTableLine = QStringLiteral(
    "CREATE TABLE JQN$UPDATE (ID INTEGER NOT NULL,DATUM DATE,SQL BLOB sub_type Text segment size 100);"
    "ALTER TABLE JQN$UPDATE ADD CONSTRAINT PK_JQN$UPDATE PRIMARY KEY (ID);GRANT ALL on JQN$UPDATE TO PUBLIC;commit;");

void Log(const QString &Text)
{
    WriteLog(OpenLog, Text, false);
}

QString ProgramFileName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// The modification date of the running program, without the time; today when unknown.
TDateTime ProgramFileDate()
{
    const QFileInfo info(ProgramFileName());
    if (info.exists()) {
        const QDateTime modified = info.lastModified();
        if (modified.isValid())
            return TDateTime::fromDate(modified.date());
    }
    return Clocks::now().datePart();
}

void DumpScript(const QString &Folder, const QStringList &Script)
{
    QFile file(QDir(Folder).filePath(QStringLiteral("update_sql.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(ScriptText(Script).toUtf8());
}

}  // namespace

TibDBOpenResult TJqnIBDef::OpenDatabase(bool Silent, TDateTime ProgramDate)
{
    return CheckDatabase(ProgramDate, Silent);
}

TibDBOpenResult TJqnIBDef::CheckDatabase(TDateTime ProgramDate, bool Silent)
{
    if (ProgramDate.isZero())
        ProgramDate = ProgramFileDate();
    Log(QStringLiteral("Start: ") + ProgramFileName());
    CheckConnection();
    if (Silent && ProgramDate > Clocks::now().datePart() + 1)
        return iboBadParam;

    TibDBOpenResult result = OpenOrCreateDatabase();
    if (IsConnected()) {
        QStringList script;
        GetCreateScript(script);
        QStringList run = script;
        TDateTime storedDate = ProgramDate;
        bool tableExists = result == iboNone;
        if (result == iboNone && ScriptChanged(ScriptText(script), storedDate, tableExists)) {
            if (storedDate.datePart() > ProgramDate.datePart()) {
                result = iboOldExe;
                CloseDatabase();
            } else if (IsExclusive()) {
                result = iboChange;
                if (OnBeforeStructureChange)
                    OnBeforeStructureChange(this);
                // What a start ended inside a text conversion left is undone or finished
                // first: what follows sees the database as that upgrade found it.
                EndTextConversions();
                if (OnBeforeChangeDatabase)
                    OnBeforeChangeDatabase(this);
                GetUpdateScript(run);
                for (const QString &note : UpgradeNotes())
                    Log(note);
                if (!UpgradeNotes().isEmpty() && OnUpgradeNotes)
                    OnUpgradeNotes(this);
            } else {
                result = iboNotExclusive;
                CloseDatabase();
            }
        }
        if (IsConnected() && result != iboNone) {
            Log(QStringLiteral("Datenbank wird nun angepasst"));
            if (!tableExists)
                run.prepend(UpdateTableLine);
            if (!ScriptDumpFolder.isEmpty())
                DumpScript(ScriptDumpFolder, run);
            if (!run.isEmpty())
                RunUpgradeScript(run, result == iboChange);
            Log(QStringLiteral("Datenbank wurde angepasst"));
            StoreScript(script, ProgramDate);
        }
        if (OnAfterOpenDatabase)
            OnAfterOpenDatabase(this, result);
    }
    if (!Silent)
        CheckOpenResult(result);
    Log(QStringLiteral("Ende:"));
    return result;
}

void TJqnIBDef::RunUpgradeScript(const QStringList &Script, bool Upgrade)
{
    try {
        RunScript(Script);
    } catch (...) {
        // The script dropped the procedures and triggers before it changed the tables: a step
        // it could not do must not leave the database without them. The next start upgrades again.
        if (Upgrade && IsConnected()) {
            Log(QStringLiteral("Anpassung abgebrochen, Prozeduren und Trigger werden wiederhergestellt"));
            try {
                RunScriptPastFailures(m_recreateScript);
            } catch (const std::exception &) {
                Log(QStringLiteral("Wiederherstellung gescheitert"));
            }
        }
        throw;
    }
}

void TJqnIBDef::CheckOpenResult(TibDBOpenResult Result)
{
    if (!IsConnected())
        throw EjqnIBDefException(IBDBOpenResultText(Result), Result);
}
