// The cash book's category exchange: categories taken from another database's file, and the
// GUIDs that make them known there.

#include "dm_KUB.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_KUB_Sql.h"
#include "vz7_date.h"

#include <QUuid>

// Matches each incoming category to a stored one by GUID alone: a known GUID updates that row,
// short text included, and an unknown one inserts a new row. On a short-text clash it returns
// false with that text in Doppelt, before the commit that covers the whole list.
bool TdmKUB::KategorienUebernehmen(const QList<TKubKategorieGuid> &Kategorien, QString &Doppelt)
{
    Doppelt.clear();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    FbQuery q(aktion.Transaktion());
    for (const TKubKategorieGuid &k : Kategorien) {
        q.setSql(QStringLiteral("SELECT ID FROM QJ_KUBKAT WHERE GUID=:GUID"));
        q.param(QStringLiteral("GUID")).setText(k.Guid);
        q.execute();
        const bool neu = q.eof();
        // A new category gets its id before the check below, so ID<>:ID excludes no existing row;
        // a known one excludes only itself and may keep its short text.
        const int id = neu ? Datenbank().GenID(QStringLiteral("QJ_KUBKAT")) : q.field(0).asInt();
        q.close();
        // A short name of another category ends the import before the database refuses it.
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBKAT WHERE UPPER(KURZ)=UPPER(:KURZ) AND ID<>:ID"));
        q.param(QStringLiteral("KURZ")).setText(k.Kurz);
        q.param(QStringLiteral("ID")).setInt(id);
        // Rows written in earlier rounds count too, as the transaction is the same: "Miete" and
        // then "MIETE" under another GUID stops at the second.
        q.execute();
        const bool doppelt = q.field(0).asInt() > 0;
        q.close();
        if (doppelt) {
            Doppelt = k.Kurz;
            return false;
        }
        // Both statements use the same parameter names, so one set of bindings serves either.
        q.setSql(neu ? QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON, ERFASSTAM, GUID) "
                                      "VALUES (:ID, :KURZ, :BEZ, :ERFASSTVON, :ERFASSTAM, :GUID)")
                     : QStringLiteral("UPDATE QJ_KUBKAT SET KURZ = :KURZ, BEZ = :BEZ, ERFASSTVON = :ERFASSTVON, "
                                      "ERFASSTAM = :ERFASSTAM, GUID = :GUID WHERE ID = :ID"));
        q.param(QStringLiteral("ID")).setInt(id);
        KubSql::TextOderNull(q, QStringLiteral("KURZ"), k.Kurz);
        KubSql::TextOderNull(q, QStringLiteral("BEZ"), k.Bez);
        KubSql::IntOderNull(q, QStringLiteral("ERFASSTVON"), Datenbank().BearbeiterID());
        q.param(QStringLiteral("ERFASSTAM")).setDateTime(AktDatumZeit());
        q.param(QStringLiteral("GUID")).setText(k.Guid);
        q.execute();
    }
    aktion.Commit();
    return true;
}

QList<TKubKategorieGuid> TdmKUB::KategorienMitGuid()
{
    QList<TKubKategorieGuid> kategorien;
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    FbQuery liste(aktion.Transaktion());
    // A second query, because liste is still being read while the updates run.
    FbQuery guid(aktion.Transaktion());
    guid.setSql(QStringLiteral("UPDATE QJ_KUBKAT SET GUID=:GUID WHERE ID=:ID"));
    liste.setSql(QStringLiteral("SELECT ID, KURZ, BEZ, GUID FROM QJ_KUBKAT ORDER BY ID"));
    for (liste.execute(); !liste.eof(); liste.next()) {
        QString g = liste.field(3).asText().trimmed();
        if (g.isEmpty()) {
            // The import compares GUIDs as text, so the written form matters: braces and capitals.
            g = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            guid.param(QStringLiteral("GUID")).setText(g);
            guid.param(QStringLiteral("ID")).setInt(liste.field(0).asInt());
            guid.execute();
        }
        // Takes g, since the fetched row still holds the blank GUID.
        kategorien << TKubKategorieGuid{liste.field(1).asText(), liste.field(2).asText(), g};
    }
    liste.close();
    // Committed before returning, so the next call hands out the same GUIDs.
    aktion.Commit();
    return kategorien;
}
