#pragma once

#include "FbError.h"
#include "jqn_MemData.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class FbConnection;
class FbQuery;
class FbTransaction;

// The errors of the Firebird-backed memory tables ("Tabellenname fehlt", "Database leer",
// "Transaktion leer", "Ziel und Tabelle enthält keine identischen Felder").
class EJqnFIBException : public FbError {
public:
    explicit EJqnFIBException(const QString &Message) : FbError(Message, QStringLiteral("TjqnFIBCustomTable")) {}
};

// A memory table that writes every change through to one database table. It generates its
// own insert, update, delete and select statements from the columns that the memory table and
// the database table have in common. It opens empty; records are appended or edited and
// posted, and each post or delete runs its statement on Transaction. Nothing is committed here.
//
// New keys come from Generator (its next value); without one the key field's value is written
// as it is (0 when NULL, for tables whose trigger assigns the key).
class TjqnFIBCustomTable : public TjqnMemTable {
    Q_OBJECT

public:
    explicit TjqnFIBCustomTable(QObject *Owner = nullptr);
    ~TjqnFIBCustomTable() override;

    FbConnection *Database() const { return FDatabase; }
    void SetDatabase(FbConnection *Value);
    FbTransaction *Transaction() const { return FTransaction; }
    void SetTransaction(FbTransaction *Value);
    // Stored upper-cased; setting another value drops the cached statements.
    QString Generator() const { return FGenerator; }
    void SetGenerator(const QString &Value);
    QString PrimaryKey() const { return FPrimaryKey; }
    void SetPrimaryKey(const QString &Value);
    QString Table() const { return FTable; }
    void SetTable(const QString &Value);
    // Decide between insert and update by asking the database for the key.
    bool ExtTestUpdate = false;

    // The key of the record being posted; -1 for a new record.
    int KeyValue() const { return FKeyValue; }
    // The common columns in the table's column order.
    QStringList CommonFieldNames() const;

    // Drops the cached statements (rebuilt on next use).
    virtual void Reset();

protected:
    enum StatementKind { skInsert = 0, skUpdate = 1, skDelete = 2, skSelectSearch = 3, skSelectKey = 4 };

    // The WHERE condition of the select by search items.
    virtual QString BuildSearchCondition() = 0;
    virtual bool IsSearchField(const QString & /*FieldName*/) { return false; }
    // Fills every parameter of the statement from the field of its name; true when it has some.
    virtual bool SetSearchParams(FbQuery &Query);

    void InternalOpen() override;
    void InternalClose() override;
    void InternalPost() override;
    void InternalDelete() override;
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    bool GetCanModify() const override;

    // The cached statement of the kind, built on first use.
    FbQuery &Statement(StatementKind Kind);
    // Fills the statement's parameters from the fields of their names and runs it.
    void ExecWithRecordValues(FbQuery &Query);
    // Copies a database value into the record being inserted, without a search lookup.
    void StoreLoadedValue(int FieldIndex, const FbValue &Value, const FbColumn &Column);
    void CheckDatabase() const;
    void StartTransaction();
    // Index of the integer key field; -1 when there is none.
    int KeyFieldIndex() const;
    void SetKeyValue(int Value) { FKeyValue = Value; }

private:
    void ReadStructure();
    void BuildCommonFields();

    FbConnection *FDatabase = nullptr;
    FbTransaction *FTransaction = nullptr;
    QString FGenerator;
    QString FPrimaryKey;
    QString FTable;
    int FKeyValue = -1;
    QStringList FCommonFields;
    std::array<std::unique_ptr<FbQuery>, 5> FStatements;
};
