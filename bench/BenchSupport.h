#pragma once

// What the measuring programs that prepare a database of their own share. Header only: each
// program links the modules and the test support it measures with.

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "TLand.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_Init.h"

#include <QDir>
#include <QFile>

// Database opened as the program's connection.
inline void OpenBenchDatabase(const QString &Database)
{
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(Database));
    connection.attach();
}

// One statement in the program's start-up transaction; its text is taken as written (no
// parameters looked for).
inline void ExecuteBench(const QString &SQL)
{
    FbQuery query(Datenbank().trMandant);
    query.setParamCheck(false);
    query.setSql(SQL);
    query.execute();
}

// <Folder>/prepared.fdb made afresh from the empty program database, opened as the program's
// connection with Folder as the current folder (the install's data folders go there) and
// installed for North Rhine-Westphalia, not yet committed. Its path; empty when the copy failed.
inline QString InstallBenchDatabase(const QString &Folder)
{
    QDir().mkpath(Folder);
    const QString database = Folder + QStringLiteral("/prepared.fdb");
    QFile::remove(database);
    if (!QFile::copy(DefinitionDatabase::templatePath(), database))
        return QString();
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QDir::setCurrent(Folder);
    OpenBenchDatabase(database);
    dmInit().InstallForBundesland(Datenbank().trMandant, TLand::NW.Nr());
    return database;
}
