#pragma once

// Reads object definitions from the system tables of a connected Firebird database and writes
// them as DDL text into Items. The schema component uses it for the source of one procedure
// (ALTER form) or one trigger.

#include <QMap>
#include <QString>
#include <QStringList>

class FbConnection;
class FbQuery;
class FbTransaction;

class TpFIBExtract {
public:
    // Object types of ExtractObject (callers pass the ordinal).
    enum TExtractObjectTypes {
        eoDatabase,
        eoDomain,
        eoTable,
        eoView,
        eoProcedure,
        eoFunction,
        eoGenerator,
        eoException,
        eoBLOBFilter,
        eoRole,
        eoTrigger,
        eoForeign,
        eoIndexes,
        eoChecks,
        eoData,
    };
    // Extract flags (a bit set).
    enum TExtractType {
        etDomain = 1,
        etTable = 2,
        etRole = 4,
        etTrigger = 8,
        etForeign = 16,
        etIndex = 32,
        etData = 64,
        etGrant = 128,
        etCheck = 256,
        etAlterProc = 512,
    };

    TpFIBExtract();
    ~TpFIBExtract();

    FbConnection *Database = nullptr;
    FbTransaction *Transaction = nullptr;
    // Read by nothing.
    bool ShowSystem = false;
    // Cleared by every extraction.
    QStringList Items;

    // Starts Transaction when it is not active (and commits it at the end in that case),
    // clears Items and writes the objects. A name that does not exist leaves Items empty.
    void ExtractObject(int ObjectType, const QString &ObjectName = QString(), int ExtractTypes = 0);

private:
    struct FieldType;

    void ReadDatabaseInfo();
    QString Name(const QString &Name) const;
    QString TypeText(const FieldType &Type, bool ProcedureParameter) const;
    QString CharsetText(const FieldType &Type) const;
    FieldType ReadFieldType(FbQuery &Query) const;

    void ListDatabase();
    void ListCreateDatabase();
    void ListDomains(const QString &Name);
    void ListTables(const QString &Name, int Flags);
    void ListTable(const QString &Name);
    void ListViews(const QString &Name, int Flags);
    void ListProcedures(const QString &Name, bool AlterOnly);
    void ListProcedureParameters(const QString &Procedure);
    void ListFunctions(const QString &Name);
    void ListGenerators(const QString &Name);
    void ListExceptions(const QString &Name);
    void ListFilters(const QString &Name);
    void ListRoles(const QString &Name);
    void ListTriggers(const QString &Name, const QString &Table);
    void ListForeignKeys(const QString &Name, const QString &Table);
    void ListIndexes(const QString &Name, const QString &Table);
    void ListChecks(const QString &Name, const QString &Table);
    void ListGrants(const QString &Object);
    void ListData(const QString &Table);
    QStringList Segments(const QString &IndexName);
    // Runs SQL (":P" bound to Param when given) and calls Row for every row.
    template <typename Row>
    void ForEach(const QString &SQL, const QString &Param, Row &&RowBody);

    int m_dialect = 3;
    int m_odsMajor = 12;
    QMap<int, QString> m_charsets;
    QMap<QPair<int, int>, QString> m_collations;
};
