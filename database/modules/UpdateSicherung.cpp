#include "UpdateSicherung.h"

#include "FbConnection.h"
#include "FbError.h"
#include "FbServices.h"
#include "UpdateSperre.h"
#include "UserInteraction.h"
#include "jqnFIBDatabase.h"
#include "vz7_str_numbers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The folder of a path on the server, with its separator ("/" or a Windows "\").
QString OrdnerVon(const QString &Pfad)
{
    return Pfad.left(std::max(Pfad.lastIndexOf(u'/'), Pfad.lastIndexOf(u'\\')) + 1);
}

// The path of a file on the server without its extension.
QString OhneEndung(const QString &Pfad)
{
    const QString ordner = OrdnerVon(Pfad);
    QString stamm = Pfad.mid(ordner.size());
    if (const qsizetype punkt = stamm.lastIndexOf(u'.'); punkt > 0)
        stamm.truncate(punkt);
    return ordner + stamm;
}

// The sizes of the backups this program run made, by path: the server's files cannot be read
// from another machine, the backup's output says how many bytes it wrote.
QHash<QString, qint64> &Groessen()
{
    static QHash<QString, qint64> groessen;
    return groessen;
}

// The size of the backup Pfad on the server of Datenbank; 0 when it cannot be told from here.
qint64 GroesseVon(const QString &Datenbank, const QString &Pfad)
{
    if (const auto bekannt = Groessen().constFind(Pfad); bekannt != Groessen().cend())
        return *bekannt;
    FbConnectionParams params;
    params.database = Datenbank;
    const QString server = FbServices(params).serviceName().section(u':', 0, 0).section(u'/', 0, 0).toLower();
    const bool hier = server == u"localhost" || server == u"127.0.0.1" || server == u"::1";
    return hier ? QFileInfo(Pfad).size() : 0;
}

// The database that a put back restores the backup into first, beside the database of Params,
// reached past its hold.
FbConnectionParams Rueckholung(const FbConnectionParams &Params)
{
    const QString pfad = FbServices(Params).databasePath();
    FbConnectionParams params = Params;
    params.database = Params.database.left(Params.database.size() - pfad.size()) + UpdateSicherung::RueckholungsPfad(pfad);
    params.noDbTriggers = true;
    return params;
}

// The hold of the database beside (Params); not Gesetzt when it does not open or holds none.
UpdateSperre::Stand GehalteneSperre(const FbConnectionParams &Params)
{
    try {
        FbConnection verbindung(Params);
        verbindung.attach();
        return UpdateSperre::Lesen(verbindung);
    } catch (const std::exception &) {
        // None there, or one whose restore broke off: the database itself was not touched.
        return {};
    }
}

// Runs a backup or restore of Services (Lauf: backupWhole or restoreWhole), showing each table
// it reaches as a step of the progress; why it did not get through, empty when it did.
QStringList MitFortschritt(FbServices &Services, const QString &Text, const std::function<QStringList()> &Lauf)
{
    ProgressScope fortschritt(QStringLiteral("Kopie der Datenbank"), Text, 0);
    static const QRegularExpression tabelle(QStringLiteral("(?:writing|restoring) data for table (\\S+)"));
    Services.onOutput = [&](const QString &Zeile) {
        if (const QRegularExpressionMatch treffer = tabelle.match(Zeile); treffer.hasMatch())
            fortschritt.step(QStringLiteral("Tabelle ") + treffer.captured(1));
    };
    return Lauf();
}

QStringList Rueckspielen(const FbConnectionParams &Params, const QString &Pfad)
{
    FbServices services(Params);
    return MitFortschritt(services, QStringLiteral("Die Datenbank wird aus ihrer Kopie zurückgeholt."),
                          [&] { return services.restoreWhole(Pfad, true); });
}

// Drops the database beside (Verbindung, attached or not); false with the reason in Grund when it
// is still there.
bool Loeschen(FbConnection &Verbindung, QString &Grund)
{
    try {
        if (!Verbindung.isConnected())
            Verbindung.attach();
        Verbindung.drop();
        return true;
    } catch (const std::exception &e) {
        Grund = QString::fromUtf8(e.what());
    }
    Verbindung.detach();
    // One the engine cannot open any more (a restore broke off in it) tells the next start nothing.
    return !GehalteneSperre(Verbindung.params()).Gesetzt;
}

}  // namespace

namespace UpdateSicherung {

QString Name(const QString &DatenbankPfad, int Gespeichert, int Programm)
{
    return OhneEndung(DatenbankPfad)
           + QStringLiteral("_Build%1_vor_Update_auf_%2_%3.fbk")
                 .arg(QString::number(Gespeichert), QString::number(Programm),
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString RueckholungsPfad(const QString &DatenbankPfad)
{
    return OhneEndung(DatenbankPfad) + QStringLiteral("_Rueckholung.fdb");
}

QString Ort(const QString &Datenbank, const QString &Pfad)
{
    FbConnectionParams params;
    params.database = Datenbank;
    const QString server = FbServices(params).serviceName().section(u':', 0, 0);
    const qint64 groesse = GroesseVon(Datenbank, Pfad);
    return QStringLiteral("%1 (%2auf dem Datenbankserver %3)")
        .arg(Pfad, groesse > 0 ? ByteSizeText(groesse) + QStringLiteral(", ") : QString(), server);
}

bool Anlegen(TjqnFIBDatabase &Database, const QString &Pfad, QString &Fehler)
{
    try {
        FbServices services(Database.Connection().params());
        qint64 geschrieben = 0;
        static const QRegularExpression bytes(QStringLiteral("(\\d+) bytes written"));
        const QStringList fehler = MitFortschritt(
            services, QStringLiteral("Die Datenbank wird vor ihrer Anpassung auf dem Datenbankserver gesichert."), [&] {
                const auto fortschritt = services.onOutput;
                services.onOutput = [&](const QString &Zeile) {
                    fortschritt(Zeile);
                    if (const QRegularExpressionMatch treffer = bytes.match(Zeile); treffer.hasMatch())
                        geschrieben = treffer.captured(1).toLongLong();
                };
                return services.backupWhole(Pfad);
            });
        if (!fehler.isEmpty()) {
            Fehler = fehler.join(u'\r');
            return false;
        }
        if (geschrieben > 0)
            Groessen().insert(Pfad, geschrieben);
        return true;
    } catch (const std::exception &e) {
        Fehler = QString::fromUtf8(e.what());
        return false;
    }
}

QString Daneben(const FbConnectionParams &Params, const QString &Name)
{
    return OrdnerVon(FbServices(Params).databasePath()) + Name;
}

UpdateSperre::Stand Unterbrochen(const FbConnectionParams &Params)
{
    UpdateSperre::Stand sperre = GehalteneSperre(Rueckholung(Params));
    if (sperre.Gesetzt)
        sperre.Kopie = Daneben(Params, sperre.Kopie);
    return sperre;
}

Rueckgabe Zurueckspielen(FbConnectionParams Params, const QString &Pfad, bool Geprueft, QString &Grund,
                         const std::function<void()> &Schliessen, const std::function<bool(QString &Grund)> &Halten)
{
    FbConnection rueckholung(Rueckholung(Params));
    if (!Geprueft) {
        try {
            const QStringList fehler = Rueckspielen(rueckholung.params(), Pfad);
            if (!fehler.isEmpty()) {
                QString egal;
                Loeschen(rueckholung, egal);
                Grund = fehler.join(u'\r');
                return Rueckgabe::Unbrauchbar;
            }
        } catch (const std::exception &e) {
            Grund = QString::fromUtf8(e.what());
            const auto *fehler = dynamic_cast<const FbError *>(&e);
            // The server is gone: the backup may be whole, the database is as it was.
            if (fehler && (fehler->isNetworkError() || fehler->isConnectionLost()))
                return Rueckgabe::Abgebrochen;
            QString egal;
            Loeschen(rueckholung, egal);
            return Rueckgabe::Unbrauchbar;
        }
    }
    // While the database is replaced, the hold of the database beside names this start: another
    // start is told to wait instead of putting the backup back over the database as well.
    try {
        rueckholung.attach();
        UpdateSperre::Setzen(rueckholung, Pfad, UpdateSperre::Lesen(rueckholung).Build);
    } catch (const std::exception &e) {
        Grund = QString::fromUtf8(e.what());
        return Rueckgabe::Abgebrochen;
    }
    Schliessen();
    try {
        const QStringList fehler = Rueckspielen(Params, Pfad);
        Grund = fehler.join(u'\r');
        if (!fehler.isEmpty())
            return Rueckgabe::Abgebrochen;
    } catch (const std::exception &e) {
        Grund = QString::fromUtf8(e.what());
        return Rueckgabe::Abgebrochen;
    }
    // Held again before the database beside goes, so that no other start meanwhile takes the
    // database for one whose put back broke off.
    if (Halten && !Halten(Grund))
        return Rueckgabe::Abgebrochen;
    // The database beside goes before the hold is lifted: left behind, it would have a later
    // start put the backup over what was entered since.
    return Loeschen(rueckholung, Grund) ? Rueckgabe::Zurueck : Rueckgabe::Abgebrochen;
}

}  // namespace UpdateSicherung
