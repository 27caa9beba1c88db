#pragma once

// The schema component on Firebird: the check and upgrade steps and the live lookups run on
// the connection and transaction given in Database and Transaction.

#include "jqnIBDef.h"

#include <functional>

struct TTextHelper;

// The box of a script statement the engine refused: what it means and what the user can do,
// then the engine's own lines.
QString FailedStepText(const QString &EngineMessage);

class FbConnection;
class FbQuery;
class FbTransaction;
class TjqnFIBDatabase;

class TJqnFIBDef : public TJqnIBDef {
public:
    TJqnFIBDef() = default;
    ~TJqnFIBDef() override;

    FbConnection *Database() const { return m_database; }
    void SetDatabase(FbConnection *Value);
    // The program's database component: connecting goes through its Open, which applies the
    // connection file and logs the open.
    void SetDatabase(TjqnFIBDatabase *Value);
    // The transaction of the lookups, the script and the store; bound to Database.
    FbTransaction *Transaction() const { return m_transaction; }
    void SetTransaction(FbTransaction *Value) { m_transaction = Value; }

    // Database assigned and connected.
    bool IsConnected() override;
    void CloseDatabase() override;
    // Throws "Keine Transaktion zugewiesen" / "Keine Database zugewiesen".
    void CheckConnection() override;
    // Connects. A database file that does not exist is created (iboNewFile); a refused login
    // gives iboUserPassword, an unreachable server iboConfigError; every other error passes on
    // as the FbError of ConnectionError (FirebirdConnect.h).
    TibDBOpenResult OpenOrCreateDatabase() override;
    // Compares the stored script of ProjektID with ScriptText. The row's hash of its script
    // (SQL_HASH) is compared first: when it is ScriptHash(ScriptText) the scripts are equal and
    // the script is not read. Otherwise the script is compared as text; an equal one gets its
    // hash stored (and committed) for the next start, in a store without the hash column only
    // while the database is exclusive (the column is added then). A missing JQN$UPDATE table
    // sets TableExists false; other errors pass on.
    bool ScriptChanged(const QString &ScriptText, TDateTime &StoredDate, bool &TableExists) override;
    // No other attachment to the database (idle ones included, system ones not).
    bool IsExclusive() override;
    bool ItemUnchanged(TjqnIBDefItem *Item) override;
    void RunScript(const QStringList &Script) override;
    void RunScriptPastFailures(const QStringList &Script) override;
    // Writes the script, its hash and the date into the row of ProjektID (adding the hash
    // column to the store when missing) and commits Transaction.
    void StoreScript(const QStringList &Script, TDateTime Date) override;
    bool IsPersistentTable(TTableItem *Table) override;
    // The source of a procedure (kind 2, as CREATE) or a table trigger (kind 7).
    void LoadItemSource(int Kind, const QString &Name, QStringList &Target) override;
    void GetObjectNames(int Kind, const QString &OwnerName, QStringList &Names) override;
    void ReadLiveColumns(QHash<QString, TLiveColumn> &Columns, QHash<QString, QString> &DomainTypes) override;
    void ReadLiveKeys(QList<TLiveKey> &Keys) override;
    bool ColumnHoldsNull(const QString &Table, const QString &Field) override;
    bool ColumnHoldsTwins(const QString &Table, const QString &Field) override;
    QList<TDanglingRow> RowsNamingNoRow(const QString &Table, const QStringList &Columns, const QString &Field,
                                        const QString &RefTable, const QString &RefField) override;
    QList<TLiveText> ColumnTexts(const QString &Table, const QString &Field, int Length,
                                 const QString &Charset) override;
    void EndTextConversions() override;
    std::unique_ptr<FbDataSet> CreateDataSet(const QString &SQL) override;

    // Upper-cased, trimmed names of the live objects of one kind; nothing for kinds without a
    // catalogue (users). A transaction started here is committed again.
    static void ReadObjectNames(FbTransaction *Transaction, QStringList &Names, int Kind, bool Clear,
                                const QString &OwnerName);
    // The rows of the live Table that Where (a condition on the table named T) picks, each named
    // by its values of Columns, in their order, with its value of Field (as RowsNamingNoRow). A
    // transaction started here is committed again.
    static QList<TDanglingRow> ReadRowsNaming(FbTransaction &Transaction, const QString &Table, const QStringList &Columns,
                                              const QString &Field, const QString &Where);
    // False only when the live domain widens to its definition (DomainTypeChange); a domain of
    // that type already, one the engine cannot change and a missing domain answer true.
    bool DomainUnchanged(TDomainItem *Domain);
    // Creates the database file with the component's character set and page size 4096.
    void CreateDatabase();
    // Runs a script statement by statement ("SET TERM" switches the terminator, "commit;"
    // commits), one progress step per line on UserInteraction::current().
    // A failing statement shows the server's message and the statement's start, rolls back
    // and raises the silent abort; so does a cancel of the progress display, checked after
    // each line (a statement cut there has not run yet).
    void ExecuteScript(FbQuery &Query, const QStringList &Script);
    // Called before (Done false) and after (Done true) each statement of a script, "commit"
    // included: a test ends the process there as a crash would.
    static inline std::function<void(const QString &Statement, bool Done)> StatementHook;

private:
    // The expression that names a row of Table by the values of its primary key, "ID 70".
    QString RowNameSQL(const QString &Table);
    // Each text of Helper in the rows Where picks (an SQL condition) as a detail of the notes on
    // helpers, with its row and, when Entered, the value its column holds there; their count.
    qsizetype NameHelperTexts(const TTextHelper &Helper, const QString &Where, bool Entered);
    // A column the definition makes a key (a UID holds no text of another column): no helper's
    // text goes there, as none goes to a column of a live key (FittingColumns).
    bool KeyColumn(const QString &Table, const QString &Field) const;
    // Calls Execute with each statement of a script and whether it is a "commit", LineDone after
    // each line.
    static void ForEachStatement(const QStringList &Script, const std::function<void(const QString &, bool)> &Execute,
                                 const std::function<void()> &LineDone);

protected:
    // The connect step of OpenOrCreateDatabase: the database component's Open, else an attach
    // whose failure is raised as ConnectionError.
    virtual void ConnectDatabase();

private:
    // Sets the hash of the row of ProjektID and commits; without HashColumn only when the
    // database is exclusive, after adding the column.
    void StoreScriptHash(const QString &Hash, bool HashColumn);
    // Adds SQL_HASH to JQN$UPDATE when missing, with the trigger that clears it whenever the
    // row is changed without a new hash (by a writer that does not know it); committed.
    void EnsureScriptHashColumn();
    // A FbError of attaching means the file is not there (not: unreadable, locked, ...).
    bool DatabaseFileMissing(const FbError &Error) const;

    FbConnection *m_database = nullptr;
    TjqnFIBDatabase *m_component = nullptr;
    FbTransaction *m_transaction = nullptr;
};

// The hash of a script text as JQN$UPDATE keeps it: BLAKE2b-256 of its UTF-8 bytes, 64 hex
// digits (about three times quicker than SHA-256, which older stores hold: such a hash differs,
// so that start compares the text once and stores the new hash).
QString ScriptHash(const QString &ScriptText);

// "DELETE FROM <table>" for every table of the schema definition, from the last to the first
// (DeleteAllTablesOfSchema of vz7_fib). Nothing when either is nullptr.
void DeleteAllTablesOfSchema(const TJqnIBDef *SchemaDef, FbQuery *Query);
