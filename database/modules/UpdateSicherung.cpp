#include "UpdateSicherung.h"

#include "FbServices.h"
#include "jqnFIBDatabase.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The folder of a path on the server, with its separator ("/" or a Windows "\").
QString OrdnerVon(const QString &Pfad)
{
    return Pfad.left(std::max(Pfad.lastIndexOf(u'/'), Pfad.lastIndexOf(u'\\')) + 1);
}

}  // namespace

namespace UpdateSicherung {

QString Name(const QString &DatenbankPfad, int Gespeichert, int Programm)
{
    const QString ordner = OrdnerVon(DatenbankPfad);
    QString stamm = DatenbankPfad.mid(ordner.size());
    if (const qsizetype punkt = stamm.lastIndexOf(u'.'); punkt > 0)
        stamm.truncate(punkt);
    return ordner + stamm
           + QStringLiteral("_Build%1_vor_Update_auf_%2_%3.fbk")
                 .arg(QString::number(Gespeichert), QString::number(Programm),
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString Ort(const QString &Datenbank, const QString &Pfad)
{
    FbConnectionParams params;
    params.database = Datenbank;
    const QString server = FbServices(params).serviceName().section(u':', 0, 0);
    return QStringLiteral("%1 (auf dem Datenbankserver %2)").arg(Pfad, server);
}

bool Anlegen(TjqnFIBDatabase &Database, const QString &Pfad, QString &Fehler)
{
    try {
        // Without verbose output the service reports only errors.
        const QStringList zeilen = FbServices(Database.Connection().params()).backup(Pfad);
        if (!zeilen.isEmpty()) {
            Fehler = zeilen.join(u'\r');
            return false;
        }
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

bool Zurueckspielen(const FbConnectionParams &Params, const QString &Pfad, QString &Grund)
{
    try {
        const QStringList fehler = FbServices(Params).restoreWhole(Pfad, true);
        Grund = fehler.join(u'\r');
        return fehler.isEmpty();
    } catch (const std::exception &e) {
        Grund = QString::fromUtf8(e.what());
        return false;
    }
}

}  // namespace UpdateSicherung
