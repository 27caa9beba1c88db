#include "UpdateSicherung.h"

#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "jqnFIBDatabase.h"
#include "vz7_fib.h"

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
        // The row holds the file's name: the backup lies beside the database.
        FbTransaction transaction(Database.Connection());
        FbQuery query(transaction);
        query.setSql(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (COALESCE((SELECT ID FROM QJ_PAR "
                                    "WHERE NAME='UPDATE_KOPIE'), GEN_ID(QJ_PAR, 1)), 'UPDATE_KOPIE', :WERT) MATCHING (NAME)"));
        query.param(QStringLiteral("WERT")).setText(Pfad.mid(OrdnerVon(Pfad).size()));
        query.execute();
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        Fehler = QString::fromUtf8(e.what());
        return false;
    }
}

QString Markiert(TjqnFIBDatabase &Database)
{
    FbTransaction transaction(Database.Connection());
    FbQuery query(transaction);
    if (!TableExists(query, QStringLiteral("QJ_PAR")))
        return QString();
    query.setSql(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='UPDATE_KOPIE'"));
    query.execute();
    const QString name = query.eof() ? QString() : query.field(0).asText().trimmed();
    query.close();
    if (name.isEmpty())
        return QString();
    return OrdnerVon(FbServices(Database.Connection().params()).databasePath()) + name;
}

void MarkeEntfernen(TjqnFIBDatabase &Database)
{
    FbTransaction transaction(Database.Connection());
    FbQuery query(transaction);
    query.setSql(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='UPDATE_KOPIE'"));
    query.execute();
    transaction.commit();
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
