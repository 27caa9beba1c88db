#pragma once

// Shared by the schema engine's tests: the test definitions beside this file, embedded
// databases in a temporary folder and a schema component without a database.

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TestDatabase.h"
#include "jqnFIBDef.h"
#include "jqnIBDef.h"
#include "jqnIBDefReader.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

namespace SchemaTest {

// A schema component whose live database is a list of names per kind and owner that the test
// fills (empty: a database without objects). It is always connected, and the steps of the
// check that would change the database do nothing; a domain or table the test names is taken
// for narrower than declared or for not persistent.
class FakeCatalogueDef : public TJqnIBDef {
public:
    QMap<QString, QStringList> live;  // "kind/owner" -> names
    QSet<QString> narrowerDomains;
    QSet<QString> nonPersistentTables;

    void SetLive(int Kind, const QString &Owner, const QStringList &Names)
    {
        live[QStringLiteral("%1/%2").arg(Kind).arg(Owner)] = Names;
    }

    bool IsConnected() override { return true; }
    void CloseDatabase() override {}
    void CheckConnection() override {}
    TibDBOpenResult OpenOrCreateDatabase() override { return iboNone; }
    bool ScriptChanged(const QString &, TDateTime &, bool &) override { return false; }
    bool ItemUnchanged(TjqnIBDefItem *Item) override { return !narrowerDomains.contains(Item->Name()); }
    void RunScript(const QStringList &) override {}
    void StoreScript(const QStringList &, TDateTime) override {}
    bool IsPersistentTable(TTableItem *Table) override { return !nonPersistentTables.contains(Table->Name()); }
    void GetObjectNames(int Kind, const QString &OwnerName, QStringList &Names) override
    {
        Names = live.value(QStringLiteral("%1/%2").arg(Kind).arg(OwnerName));
    }
    std::unique_ptr<FbDataSet> CreateDataSet(const QString &) override { return nullptr; }
};

// A definition folder under testsupport/database/ ("testschema", "lockschema").
inline QString DefinitionFolder(const QString &Name)
{
    return QDir(QStringLiteral(TESTSUPPORT_DB_FOLDER)).filePath(Name);
}

inline void LoadTestDefinition(TJqnIBDef &Def, const QString &Name = QStringLiteral("testschema"))
{
    TJqnIBDefReader::Read(Def, DefinitionFolder(Name));
}

// Embedded access to a file: SYSDBA, UTF8 as the program connects.
inline FbConnectionParams EmbeddedParams(const QString &Path)
{
    return TestDatabase::embeddedParams(Path);
}

// The script lines as one text with LF, for readable failure output.
inline QString Lines(const QStringList &Script)
{
    return Script.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Creates the database of a test definition at Path (the engine's own creation path).
inline void CreateDatabaseOf(const QString &Path, const QString &Definition)
{
    FbConnection connection(EmbeddedParams(Path));
    FbTransaction transaction(connection);
    TJqnFIBDef def;
    LoadTestDefinition(def, Definition);
    def.SetDatabase(&connection);
    def.SetTransaction(&transaction);
    if (def.OpenDatabase(false, TDateTime::encodeDate(2024, 1, 1)) != iboNewFile)
        throw Exception(QStringLiteral("Die Testdatenbank wurde nicht neu erzeugt."));
}

// A fresh copy of the database of a test definition at Path. The database is created once per
// test program (creating a file costs seconds) and copied for every test.
inline void CopyDatabaseOf(const QString &Path, const QString &Definition)
{
    static QTemporaryDir templates;
    const QString source = templates.filePath(Definition + QStringLiteral(".fdb"));
    if (!QFile::exists(source))
        CreateDatabaseOf(source, Definition);
    QFile::remove(Path);
    if (!QFile::copy(source, Path))
        throw Exception(QStringLiteral("Die Testdatenbank konnte nicht kopiert werden."));
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
}

// Runs one statement without parameters in a transaction of its own and commits it.
inline void Execute(FbConnection &Connection, const QString &SQL)
{
    FbTransaction transaction(Connection);
    FbQuery query(transaction);
    query.setSql(SQL);
    query.execute();
    query.close();
    transaction.commit();
}

}  // namespace SchemaTest
