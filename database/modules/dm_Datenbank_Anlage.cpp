/*
 * Creates a new local database under a temporary name, so that the final path only ever receives a
 * finished file. NeueDatenbankBeginnen takes a lock file next to the target, records both paths
 * and turns forced writes off. NeueDatenbankAbschliessen turns them on again and renames the file,
 * while NeueDatenbankVerwerfen deletes it when the start has failed. A non-empty FNeuAnlage marks
 * a creation in progress; without it the last two have nothing to finish or delete.
 */
#include "dm_Datenbank.h"

#include "Exceptions.h"
#include "NameValueLines.h"
#include "UpdateSicherung.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

#include <utility>

namespace {

// How long a start waits for another workstation that is making the database.
constexpr int AnlageWartezeitMs = 180000;

bool IstDieserRechner(QString Server)
{
    // A port may follow the host after a slash: "LocalHost/3050" is reduced to "localhost" and
    // matches.
    Server = Server.section(u'/', 0, 0).trimmed().toLower();
    return Server == u"localhost" || Server == u"127.0.0.1" || Server == u"::1";
}

// "/daten/orgadesk.fdb" -> "/daten/orgadesk" + Zusatz + ".fdb"
QString DateiMitZusatz(const QString &Pfad, const QString &Zusatz)
{
    // Only the last dot separates the suffix: "/daten/a.b.fdb" with ".neu" becomes
    // "/daten/a.b.neu.fdb".
    const QFileInfo info(Pfad);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.dir().filePath(info.completeBaseName() + Zusatz + suffix);
}

}  // namespace

// Returns an empty string when the server is another computer or the path is not absolute, as with
// a database alias. An empty SERVER entry counts as this computer.
QString TDatenbank::LokaleDatenbankDatei()
{
    const QString server = NameValueGet(sl_IBConf, QStringLiteral("SERVER")).trimmed();
    const QString path = GetDatabaseFile().trimmed();
    if (!server.isEmpty() && !IstDieserRechner(server))
        return QString();
    return QDir::isAbsolutePath(path) ? path : QString();
}

bool TDatenbank::NeueDatenbankBeginnen()
{
    const QString ziel = LokaleDatenbankDatei();
    // True also means that there is nothing to create here; false is returned only when waiting
    // for the lock runs out.
    if (ziel.isEmpty() || QFileInfo::exists(ziel) || !QFileInfo(ziel).dir().exists())
        return true;
    // A put back on the server broke off where the database was gone: the check puts it back.
    if (QFileInfo::exists(UpdateSicherung::RueckholungsPfad(ziel)))
        return true;
    FAnlageSperre = std::make_unique<QLockFile>(DateiMitZusatz(ziel, QStringLiteral(".anlage")) + QStringLiteral(".lock"));
    // Only a lock whose program has ended is stale: making a database may take minutes.
    FAnlageSperre->setStaleLockTime(0);
    // The first try does not wait, so the splash text appears only when the lock is really taken.
    if (!FAnlageSperre->tryLock(0)) {
        Splash(QStringLiteral("Die Datenbank wird von einem anderen Arbeitsplatz angelegt"));
        if (!FAnlageSperre->tryLock(AnlageWartezeitMs)) {
            FAnlageSperre.reset();
            ShowInfoBox(QStringLiteral("Die Datenbank\r") + ziel
                        + QStringLiteral("\rwird gerade von einem anderen Arbeitsplatz angelegt.\r"
                                         "Bitte starten Sie das Programm später erneut."));
            return false;
        }
    }
    // The check is repeated under the lock, because the file may have appeared since the first
    // check.
    if (QFileInfo::exists(ziel)) {
        // The other workstation has finished it.
        FAnlageSperre.reset();
        return true;
    }
    const QString neu = DateiMitZusatz(ziel, QStringLiteral(".neu"));
    if (QFileInfo::exists(neu) && !QFile::remove(neu))
        throw EFileError(QStringLiteral("Die unvollständige Datenbank\r") + neu
                         + QStringLiteral("\reines früheren Starts kann nicht gelöscht werden."));
    FNeuAnlage = neu;
    FNeuZiel = ziel;
    FbConnectionParams params = dbMandant.Connection().params();
    // Without forced writes Firebird leaves its page writes to the system cache, which makes the
    // mass of inserts quicker. A crash then costs only the temporary file.
    params.forcedWrites = false;
    dbMandant.Connection().setParams(params);
    return true;
}

void TDatenbank::NeueDatenbankAbschliessen()
{
    if (FNeuAnlage.isEmpty())
        return;
    // Queries, transaction and connection must be closed in this order before the file can be
    // reattached and renamed.
    qu.close();
    dt.close();
    dt2.close();
    CommitIfActive(trMandant);
    dbMandant.Close();
    FbConnectionParams params = dbMandant.Connection().params();
    params.forcedWrites = true;
    {
        // Attaching with the switch stores it in the database's header.
        FbConnection durable(params);
        durable.attach();
    }
    // The header now holds the setting, so later connections no longer need to pass it.
    params.forcedWrites.reset();
    dbMandant.Connection().setParams(params);
    const QString neu = FNeuAnlage;
    // From here on NeueDatenbankVerwerfen finds no creation in progress, so a failed rename leaves
    // the finished file under its temporary name.
    FNeuAnlage.clear();
    // QFile::rename does not overwrite: it fails if the target exists by now.
    if (!QFile::rename(neu, FNeuZiel))
        throw EFileError(QStringLiteral("Die neue Datenbank\r") + neu + QStringLiteral("\rkann nicht nach\r") + FNeuZiel
                         + QStringLiteral("\rverschoben werden."));
    ConnectAndCheck(false);
}

void TDatenbank::NeueDatenbankVerwerfen()
{
    // Moving the lock into a local variable releases it on every way out, including the early
    // return.
    std::unique_ptr<QLockFile> sperre = std::move(FAnlageSperre);
    if (FNeuAnlage.isEmpty())
        return;
    const QString neu = std::exchange(FNeuAnlage, QString());
    try {
        qu.close();
        dt.close();
        dt2.close();
        RollbackIfActive(trMandant);
        dbMandant.Close();
    } catch (const std::exception &) {
        // The file is deleted all the same: the program ends or the start has failed.
    }
    QStringList geloescht;
    QStringList geblieben;
    (QFile::remove(neu) || !QFileInfo::exists(neu) ? geloescht : geblieben) << neu;
    // The lock goes after the database file, so that a waiting workstation does not start while
    // the deletion runs. Its name must be read before the reset, which removes the lock file.
    if (sperre) {
        const QString datei = sperre->fileName();
        sperre.reset();
        (QFileInfo::exists(datei) ? geblieben : geloescht) << datei;
    }
    QString text = QStringLiteral("Die Datenbank\r") + FNeuZiel + QStringLiteral("\rwurde nicht fertig angelegt.");
    if (!geloescht.isEmpty())
        text += QStringLiteral("\rGelöscht:\r") + geloescht.join(u'\r');
    if (!geblieben.isEmpty())
        text += QStringLiteral("\rNicht gelöscht werden konnte:\r") + geblieben.join(u'\r');
    ShowInfoBox(text);
}
