#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <utility>

class FbConnection;
class FbDataSet;
class FbQuery;
class FbTransaction;
class TFibComponents;

// The shared SQL routines: every data module, list window and run sends its statements
// through them, on the platform's query (FbQuery) and data set (FbDataSet).
//
// The double-quote convention: program text writes string and date literals between double
// quotes ("N", "2024/03/05"), and the converting routines turn them into apostrophe literals
// before the statement reaches the server (ConvertQuotes). Values that come from a user, a
// file, the network or the database never go into SQL text: they are bound as parameters
// (SetSQL + SetParam* + ExecQuery for a fixed statement, TSqlWerte for a composed one).
//
// The routines never commit: callers end the transaction with the transaction routines
// (CommitRetainingIfActive after a save, RollbackRetainingIfActive on failure). Statements
// start their transaction when it is not active.
//
// Messages that name a module name this unit "vz7_fib".

// --- Quote rule and the last statement --------------------------------------------------

// The statement most recently set or run through these routines (see each routine), for error
// reports. Empty at start.
extern QString LastSQL;
QString GetLastSQL();

// The quote rule. A text without any double quote is returned unchanged. Otherwise the text
// is scanned once: a double-quoted text is a literal and becomes an apostrophe literal, its
// apostrophes doubled and a doubled double quote inside it read as one double quote;
// apostrophe literals ('...'), comments (-- to the line end, /* ... */) and double-quoted
// names joined to a "." (qualified names such as A."Name" or "T".ID) are left as they are.
// An unqualified double-quoted identifier therefore becomes a literal: statements that need
// one are run without conversion (OpenSQL with DoConvertQuotes false, or FbQuery directly).
QString ConvertQuotes(const QString &SQL);

// --- Values of a composed statement -----------------------------------------------------

// A statement composed of pieces (a search condition, a filter, a dialog's conditions) or
// holding text values carries each value as a parameter; the piece registers the value here
// under a name, writes the placeholder it gets into the statement, and the statement runs
// with the values bound (OpenSQL / ExecSQL with values).
class TSqlWerte {
public:
    // Registers Value under Name (upper case) and returns its placeholder:
    // "CAST(:NAME AS VARCHAR(n) CHARACTER SET UTF8)" with n the value's length (at least 1,
    // at most 8191). The cast lets the value be longer than the column it is compared with:
    // such a value matches nothing, as a literal would, instead of failing. A name registered
    // again takes the new value; pieces may share a name only for the same value.
    QString Platzhalter(const QString &Name, const QString &Value);
    bool IsEmpty() const { return FWerte.isEmpty(); }
    void Clear() { FWerte.clear(); }
    // The value registered under Name (any case); a null string when there is none.
    QString Wert(const QString &Name) const;
    // Each value whose name the statement has, bound as text (a blank text stays a text,
    // never NULL). Names the statement does not have are passed over.
    void Binden(FbDataSet &DataSet) const;
    void Binden(FbQuery &Query) const;

private:
    QList<std::pair<QString, QString>> FWerte;
};

// As OpenSQL, with Werte bound before the data set opens. LastSQL := the converted text
// followed, per parameter, by CR + "NAME=value".
void OpenSQL(FbDataSet &DataSet, const QString &SQL, const TSqlWerte &Werte);
// As ExecSQL (quotes converted, a select fetches its first row), with Werte bound. LastSQL as
// ExecQuery's.
void ExecSQL(FbQuery &Query, const QString &SQL, const TSqlWerte &Werte);

// --- Statement execution ----------------------------------------------------------------

// LastSQL := SQL as given (unconverted); closes the query, converts the quotes, sets the text
// and executes it (a select fetches its first row). CHAR values of the result keep their
// trailing blanks. On a developer machine a failure is copied to the clipboard (message,
// empty line, LastSQL); the exception always passes on.
void ExecSQL(FbQuery &Query, const QString &SQL);
void ExecSQLQuery(FbQuery &Query, const QString &SQL);
// Prepares a statement with ":NAME" parameters without running it: closes the query, converts
// the quotes, LastSQL := the converted text. Set the parameters, then ExecQuery.
void SetSQL(FbQuery &Query, const QString &SQL);
// Runs the statement set before. LastSQL := its text followed by one line per parameter,
// "NAME = value" + CR LF. Failure handling as ExecSQL.
void ExecQuery(FbQuery &Query);
// As ExecQuery; each parameter is appended to LastSQL as CR + "NAME=value".
void ExecQueryNamedParams(FbQuery &Query);
// With DoConvertQuotes (every ordinary caller) the quotes are converted; LastSQL := the text
// as sent; the data set is closed, given the text and opened. On a developer machine a
// failure is also copied to the clipboard and shown in an information box; it always passes on.
void OpenSQL(FbDataSet &DataSet, const QString &SQL, bool DoConvertQuotes = true);
// Closes the data set and gives it the converted text, without opening it and without
// touching LastSQL. A data set whose transaction or connection no longer exists raises the
// internal error "... Transaction not assigned" / "... Database not assigned".
void SetSelectSQL(FbDataSet &DataSet, const QString &SQL);
// For a data set whose select and parameters were set before: LastSQL := the select followed,
// per parameter, by CR + "NAME=value"; (re)opens it and fetches all rows.
void OpenDataSetWithParams(FbDataSet &DataSet);

// The database error report, called by handlers that catch around database work (and
// re-raise). Shows FehlerText of the exception and Extra, one per line; nothing when both are
// empty. A database error shows its German explanation alone, one without an explanation a
// German sentence naming its code: the engine's text, with the names of procedures and
// triggers, reaches no ordinary user. Nor does a statement or a
// parameter value: the exception's whole message, the engine's SQL message and error code,
// LastSQL and Extra are written to the log DatenbankfehlerLog. On a developer machine LastSQL also
// goes to the clipboard, with a beep, and into the box between message and Extra.
extern const QString DatenbankfehlerLog;
void ShowFIBError(const std::exception &E, const QString &Extra);
// What a user reads of a failure, in protocols and boxes: of a database error its German
// explanation (FbError::userMessage, which names the code of an error without one), of any
// other failure its message. The engine's text goes to the log through FehlerProtokollieren.
QString FehlerText(const std::exception &E);
// Writes the failure as ShowFIBError does to DatenbankfehlerLog, without a box.
void FehlerProtokollieren(const std::exception &E, const QString &Extra);

// --- Parameters (by name; NULL rules of the whole system) -------------------------------

// NULL when Value is blank (TrimBlanks); otherwise Value untrimmed, cut to MaxLen characters
// when MaxLen > 0.
void SetParamString(FbQuery &Query, const QString &Name, const QString &Value, int MaxLen = 0);
// "J" or "N".
void SetParamJN(FbQuery &Query, const QString &Name, bool Value);
// The time stamp; NULL when Value is not above 0.
void SetParamDate(FbQuery &Query, const QString &Name, TDateTime Value);
// The integer; NULL for 0 (an unset id). The two behave alike.
void SetParamInteger(FbQuery &Query, const QString &Name, int Value);
void SetParamIntegerOrNull(FbQuery &Query, const QString &Name, int Value);
// The integer, 0 written as 0.
void SetParamIntegerNotNull(FbQuery &Query, const QString &Name, int Value);
// SetParamInteger on a data set's parameter.
void SetDataSetParamInteger(FbDataSet &DataSet, const QString &Name, int Value);
// The amount, never NULL / NULL for 0.
void SetParamCurrency(FbQuery &Query, const QString &Name, Currency Value);
void SetParamCurrencyOrNull(FbQuery &Query, const QString &Name, Currency Value);
void SetParamFloat(FbQuery &Query, const QString &Name, double Value);

// --- Single values and records by id (first column of the first row; NULL reads as 0) ---

// ExecSQL, the first column, the query closed.
int ExecSelectInteger(FbQuery &Query, const QString &SQL);
Currency ExecSelectCurrency(FbQuery &Query, const QString &SQL);
// OpenSQL (converted), the first field, the data set closed.
int OpenSelectInteger(FbDataSet &DataSet, const QString &SQL);
Currency OpenSelectCurrency(FbDataSet &DataSet, const QString &SQL);
// "SELECT MAX(ID) FROM " + Table.
int GetMaxID(FbDataSet &DataSet, const QString &Table);
// "SELECT COUNT(*) FROM " + Table [+ " " + Where, Where carrying its own WHERE].
int CountTable(FbDataSet &DataSet, const QString &Table);
int CountTableWhere(FbDataSet &DataSet, const QString &Table, const QString &Where);
int ExecCountTableWhere(FbQuery &Query, const QString &Table, const QString &Where);
// True when another row than ID holds Value (upper-cased, bound) in FieldName, compared as
// UPPER(FieldName). A blank Value never matches. The query stays open.
bool ExistsDuplicateValue(FbQuery &Query, const QString &Table, const QString &IDField, const QString &FieldName,
                          const QString &Value, int ID);
// Runs SQL and returns the column FieldName of every row as semicolon fields
// (AsSemicolonField) one after the other. The query is left at its end.
QString QueryColumnToSemicolonList(FbQuery &Query, const QString &SQL, const QString &FieldName);
// "SELECT * FROM " + Table + " WHERE ID=" + ID.
QString SQLSelectByID(const QString &Table, int ID);
// ExecSQL of SQLSelectByID; the rows fetched (1 when the record exists, else 0); the query
// stays on that row.
int ExecSelectByID(FbQuery &Query, const QString &Table, int ID);
// OpenSQL of SQLSelectByID; the server's count of its rows (0 or 1).
int OpenByID(FbDataSet &DataSet, const QString &Table, int ID);

// --- Transactions -----------------------------------------------------------------------

void CommitIfActive(FbTransaction &Transaction);
// Despite their names these end the transaction, as CommitIfActive and RollbackIfActive do:
// nothing keeps a transaction open after an action (docs/transactions.md).
void CommitRetainingIfActive(FbTransaction &Transaction);
void RollbackRetainingIfActive(FbTransaction &Transaction);
void RollbackIfActive(FbTransaction &Transaction);
// Closes, then commits the transaction when it is active.
void CloseQueryAndCommit(FbQuery &Query);
void CloseDataSetAndCommit(FbDataSet &DataSet);
// A new query on the same transaction; the caller owns it.
std::unique_ptr<FbQuery> NewQueryOnTransaction(FbQuery &Query);

// Component wiring, so that a data module's or window's queries and data sets follow the
// connection of the database module. Nothing for a nullptr Owner. Every registered component
// whose Tag differs from SkipTag is closed and put on Transaction, and so runs on the
// transaction's default database from then on. A nullptr Transaction only closes them (a
// query or data set of this layer is never without a transaction).
void AssignTransactionToComponents(TFibComponents *Owner, FbTransaction *Transaction, int SkipTag);
// Makes Database the default database of Transaction (FbError when the transaction is active
// on another connection), then AssignTransactionToComponents. Data modules and list windows
// call it when they are created.
void AssignDatabaseToComponents(TFibComponents *Owner, FbTransaction &Transaction, FbConnection &Database,
                                int SkipTag);

// Value rounded to cents, halves away from zero (0.005 -> 0.01, -0.005 -> -0.01).
Currency RoundMoney(Currency Value);

// --- SQL literals and period conditions -------------------------------------------------
//
// The texts follow the double-quote convention and are meant for the converting routines.
// Column names are program text; only the dates and numbers are values.

// Quote + yyyy/mm/dd + Quote of the date part; callers pass the double quote.
QString DateToSQL(QChar Quote, TDateTime Datum);
// 'yyyy/mm/dd hh:mm:ss' between apostrophes with month, day and the time parts padded with
// blanks below 10 ("2024/ 3/ 5  9: 7: 3").
QString DateTimeToSQL(TDateTime Zeitpunkt);
// The shortest decimal text with a point ("1234.5", "-0.25").
QString CurrencyToSQL(Currency Value);
// " NOT (F<A AND F>-A)" with A = |Value|: amounts whose magnitude is at least A.
QString SQLNotWithinAmount(const QString &FieldName, Currency Value);
// "(CAST(F AS DATE) BETWEEN D(Von) AND D(Bis))".
QString SQLDateBetween(const QString &FieldName, TDateTime Von, TDateTime Bis);
// The stored period (end possibly open) contains Datum.
QString SQLPeriodContainsDate(const QString &VonField, const QString &BisField, TDateTime Datum);
// The stored period (end possibly open) overlaps Datum's month.
QString SQLPeriodOverlapsMonth(const QString &VonField, const QString &BisField, TDateTime Datum);
// The stored period (end possibly open) overlaps Von..Bis.
QString SQLPeriodOverlapsRange(const QString &VonField, const QString &BisField, TDateTime Von, TDateTime Bis);
// The stored period covers Bis or Von or lies inside Von..Bis, and is well-formed.
QString SQLPeriodOverlaps(const QString &VonField, const QString &BisField, TDateTime Von, TDateTime Bis);
// Day and month of a date column between those of Von and Bis, the year ignored (birthday
// lists); exactly one year (Bis = Von - 1) matches every date.
QString SQLDayMonthBetween(const QString &FieldName, TDateTime Von, TDateTime Bis);
// " WHERE IDField<>ID AND KeyField=Key AND ..." finding other rows of the same owner whose
// period collides with Von..Bis (Bis not above 0: the new period is open and collides with
// every period that does not end before Von).
QString SQLWhereOverlappingPeriod(const QString &IDField, int ID, const QString &KeyField, int Key,
                                  const QString &VonField, const QString &BisField, TDateTime Von, TDateTime Bis);

// --- Metadata, DDL and generators -------------------------------------------------------
//
// Existence tests run one select through ExecSQL and compare the name read with the name asked
// for (SameTextTrim); an empty (blank) name is never found and sends nothing. Server errors
// pass to the caller.

// A user table (no view, no system table) of exactly that name; a lower-case name is not found.
bool TableExists(FbQuery &Query, const QString &Table);
// Table and Field compared upper-cased.
bool FieldExists(FbQuery &Query, const QString &Table, const QString &Field);
// A user index (not RDB$...) with at least one segment; the name compared upper-cased.
bool IndexExists(FbQuery &Query, const QString &Index);
// A foreign key constraint of that exact name on that exact table.
bool ForeignKeyExists(FbQuery &Query, const QString &Table, const QString &Constraint);

// Each only when the existence test is true; through ExecSQL, nothing committed.
void DropIndexIfExists(FbQuery &Query, const QString &Index);
void DropFieldIfExists(FbQuery &Query, const QString &Table, const QString &Field);
void DropTableIfExists(FbQuery &Query, const QString &Table);
void DropForeignKeyIfExists(FbQuery &Query, const QString &Table, const QString &Constraint);
// Changes an existing column to VARCHAR(Length) keeping its values; the column ends last in
// the table. Each DDL step is committed. When a step fails, the table is put back as it was
// (the column with its values, no C_TEMP left) as far as the failed step allows, and the
// error passes on.
void ChangeFieldToVarchar(FbQuery &Query, const QString &Table, const QString &Field, int Length);

// GEN_ID(Generator, 0); the query closed.
qint64 GetGeneratorValue(FbQuery &Query, const QString &Generator);
// Raises the generator to MAX(ID) of Table when it lags behind. True only when it was raised;
// never raises (failures give false).
bool SyncGeneratorToMaxID(FbQuery &Query, const QString &Generator, const QString &Table);
// "DELETE FROM <table>" for every table, from the last to the first (the schema definition's
// table order, so that detail tables go before their masters). Nothing when either is nullptr.
void DeleteAllTablesOfSchema(const QStringList *TableNames, FbQuery *Query);

// --- Default connection file ------------------------------------------------------------

// Name: ConnFileName (or the program's file name when empty) with the extension ".IBConf".
// When a file of that name exists (extension case ignored) nothing is written. Otherwise
// creates DatabasePath's folder and writes the commented default file. True when a
// connection file exists afterwards; never raises.
bool WriteDefaultConnectionFile(const QString &ConnFileName, const QString &DatabasePath);
// The lines of the default file; ServerCommentedOut when the client library lies beside the
// program (the client then connects locally).
QStringList DefaultConnectionFileLines(const QString &DatabasePath, bool ServerCommentedOut);

// The unit's families: memory tables and the copy of query results into them, record and
// field routines on any data set.
#include "vz7_fib_memtable.h"
#include "vz7_fib_records.h"
