#pragma once

// What the address tests share: the program's connection moved to a copy of its database on the
// tests' Firebird server (a second workstation), and looks into the engine's monitoring tables:
// whether another workstation's statement is under way (waiting for this one's row), and which
// tables a connection has read whole.

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "FirebirdServer.h"
#include "Patience.h"
#include "dm_Datenbank.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

// The program's connection moved from the embedded file Datei to a copy named Name on Server, as
// a second workstation reaches it; the copy's path.
inline QString ProgrammAufDenServer(FirebirdServer &Server, const QString &Datei, const QString &Name)
{
    FbConnection &hier = Datenbank().dbMandant.Connection();
    hier.detach();
    const QString pfad = Server.databasePath(Name);
    QFile::remove(pfad);
    EXPECT_TRUE(QFile::copy(Datei, pfad));
    hier.setParams(Server.params(pfad));
    hier.attach();
    return pfad;
}

// The engine's number of the connection's attachment (CURRENT_CONNECTION).
inline qint64 Anmeldung(FbConnection &Connection)
{
    FbTransaction lesen(Connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    query.execute();
    return query.field(0).asInt64();
}

// True once the monitoring tables, read through Beobachter, show a statement of the attachment
// Attachment running whose text begins with Beginn (any, when empty); false when they never do within the tests'
// patience. Each look takes a new snapshot; the pause between looks only spares the CPU.
inline bool LaeuftBeimServer(FbConnection &Beobachter, qint64 Attachment, const QString &Beginn)
{
    for (QDeadlineTimer geduld(PatienceMs); !geduld.hasExpired();) {
        FbTransaction lesen(Beobachter, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
        FbQuery query(lesen);
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID=:A AND MON$STATE=1 "
                                    "AND MON$SQL_TEXT STARTING WITH :BEGINN"));
        query.param(QStringLiteral("A")).setInt64(Attachment);
        query.param(QStringLiteral("BEGINN")).setText(Beginn);
        query.execute();
        if (query.field(0).asInt64() > 0)
            return true;
        query.close();
        lesen.commit();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The rows the connection has read by scanning, per table, since it attached
// (MON$TABLE_STATS); tables without a scan are left out.
inline QMap<QString, qint64> TabellenDurchsucht(FbConnection &Connection)
{
    QMap<QString, qint64> gelesen;
    FbTransaction lesen(Connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbQuery query(lesen);
    query.setSql(QStringLiteral(
        "SELECT TRIM(T.MON$TABLE_NAME), R.MON$RECORD_SEQ_READS FROM MON$TABLE_STATS T "
        "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID=T.MON$RECORD_STAT_ID "
        "JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID=T.MON$STAT_ID "
        "WHERE A.MON$ATTACHMENT_ID=CURRENT_CONNECTION AND R.MON$RECORD_SEQ_READS>0"));
    for (query.execute(); !query.eof(); query.next())
        gelesen.insert(query.field(0).asText(), query.field(1).asInt64());
    return gelesen;
}

// The tables of Nachher read by scanning since Vorher, with the rows read.
inline QMap<QString, qint64> SeitherDurchsucht(const QMap<QString, qint64> &Vorher, const QMap<QString, qint64> &Nachher)
{
    QMap<QString, qint64> neu;
    for (auto it = Nachher.begin(); it != Nachher.end(); ++it)
        if (it.value() > Vorher.value(it.key()))
            neu.insert(it.key(), it.value() - Vorher.value(it.key()));
    return neu;
}
