// vz7_fib: the quote rule, statement execution, the error report, parameters, single values
// and transactions.

#include "vz7_fib.h"

#include "CaseMap.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TFibComponents.h"
#include "UserInteraction.h"
#include "jqn_log.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <ibase.h>

#include <algorithm>
#include <initializer_list>

// The text of the latest statement, usually with its parameter values, as one copy for the whole
// process. The execution routines set it before they run anything, so after a failure it still
// holds the failing statement, until the next one replaces it.
QString LastSQL;

const QString DatenbankfehlerLog = QStringLiteral("datenbankfehler.log");

namespace {

const QString Module = QStringLiteral("vz7_fib");

// The program's own Exception type carries its text as a QString; what() of other exceptions is
// read as UTF-8.
QString messageOf(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

// The developer machine keeps the failing statement with its error on the clipboard.
void copyFailureOnDeveloperMachine(const std::exception &e, bool showToo)
{
    // On other machines this does nothing, so callers can use it in every catch block before they
    // rethrow.
    if (!IsDeveloperMachine())
        return;
    const QString text = messageOf(e) + QStringLiteral("\r\n\r\n") + LastSQL;
    CopySqlToClipboard(text);
    if (showToo)
        ShowInfoBox(text);
}

// The query component's one option: the transaction is started when it is not active, however
// the transaction itself is set up.
void startWhenNeeded(FbTransaction &transaction)
{
    // A transaction that is already active is joined, so several statements share it until the
    // caller commits or rolls back.
    if (!transaction.isActive())
        transaction.start();
}

// Statements run through these routines read CHAR values as the server sends them (the query's
// option set holds nothing but the start of the transaction).
void prepareQuery(FbQuery &query, const QString &sql)
{
    query.close();
    query.setTrimChar(false);
    query.setSql(sql);
}

void execute(FbQuery &query)
{
    // ExecQuery comes here without prepareQuery, so the result of an earlier run is closed at this
    // point. Parameter values set before have to survive this close.
    query.close();
    startWhenNeeded(query.transaction());
    query.execute();
}

// One double-quoted token starting at start (the opening quote). Returns the index after it;
// content receives the text with doubled double quotes read as one, closed whether the closing
// quote was found.
qsizetype scanDoubleQuoted(const QString &sql, qsizetype start, QString &content, bool &closed)
{
    content.clear();
    closed = false;
    qsizetype i = start + 1;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'"') {
            // A doubled quote is content and must be tested before the closing quote: "a""b" gives
            // a"b and not a token that ends after a.
            if (i + 1 < sql.size() && sql.at(i + 1) == u'"') {
                content += u'"';
                i += 2;
                continue;
            }
            closed = true;
            return i + 1;
        }
        content += c;
        ++i;
    }
    // Without a closing quote the token reaches to the end of the text, and the content is all
    // that followed the opening quote.
    return i;
}

// Sets the select, binds Werte (when given) and opens the data set. LastSQL := the text, then
// CR + "NAME=value" per bound parameter. A failure is kept for the developer and passes on.
void openSelect(FbDataSet &dataSet, const QString &text, const TSqlWerte *werte)
{
    // Set before the data set is touched, so that a failure while the text is set or a value is
    // bound also reports this statement. The values are appended as soon as they are bound.
    LastSQL = text;
    try {
        dataSet.close();
        dataSet.setSelectSql(text);
        // Binding has to follow setSelectSql, since the parameters come from the select text.
        if (werte) {
            werte->Binden(dataSet);
            for (int i = 0; i < dataSet.paramCount(); ++i)
                LastSQL += u'\r' + dataSet.param(i).name() + u'=' + dataSet.param(i).asText();
        }
        startWhenNeeded(dataSet.transaction());
        dataSet.open();
    } catch (const std::exception &e) {
        copyFailureOnDeveloperMachine(e, true);
        throw;
    }
}

}  // namespace

QString GetLastSQL()
{
    return LastSQL;
}

// Turns text in double quotes into standard SQL literals in apostrophes: NAME="O'Neil" becomes
// NAME='O''Neil'. A double-quoted token beside a dot, as in T."Name", is an identifier and stays
// as it is. A double-quoted identifier without a dot is therefore read as text. Comments and
// existing apostrophe literals are copied untouched, because quotes inside them have no meaning
// here.
QString ConvertQuotes(const QString &SQL)
{
    if (!SQL.contains(u'"'))
        return SQL;
    QString out;
    out.reserve(SQL.size() + 16);
    const qsizetype n = SQL.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = SQL.at(i);
        const QChar next = i + 1 < n ? SQL.at(i + 1) : QChar();
        if (c == u'-' && next == u'-') {
            // The comment ends before the line feed, which the next round copies as an ordinary
            // character; without one it runs to the end of the text.
            const qsizetype end = SQL.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(SQL).mid(i, stop - i);
            i = stop;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = SQL.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(SQL).mid(i, stop - i);
            i = stop;
        } else if (c == u'\'') {
            // An apostrophe literal is standard SQL already; a doubled apostrophe stays inside it.
            out += c;
            ++i;
            while (i < n) {
                const QChar d = SQL.at(i);
                out += d;
                ++i;
                if (d == u'\'') {
                    // Two apostrophes in a row are one character of the literal. Stopping at the
                    // first would treat the rest of the literal as SQL and convert double quotes
                    // inside it.
                    if (i < n && SQL.at(i) == u'\'') {
                        out += u'\'';
                        ++i;
                        continue;
                    }
                    break;
                }
            }
        } else if (c == u'"') {
            QString content;
            bool closed = false;
            const qsizetype after = scanDoubleQuoted(SQL, i, content, closed);
            // The dot may stand on either side: before the token for a column, as in T."Name", or
            // after it for a table or alias, as in "T".NAME. The dot has to touch the quote, since
            // blanks between them are not skipped.
            const bool qualified = (i > 0 && SQL.at(i - 1) == u'.') || (closed && after < n && SQL.at(after) == u'.');
            if (qualified) {
                // The original characters are copied, not content, because doubled quotes must
                // stay doubled in an identifier.
                out += QStringView(SQL).mid(i, after - i);
            } else {
                out += u'\'';
                // Apostrophes inside the text are doubled, or the new literal would end at the
                // first of them. An unclosed token gives an unclosed literal.
                out += QString(content).replace(u'\'', QStringLiteral("''"));
                if (closed)
                    out += u'\'';
            }
            i = after;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// --- Values of a composed statement -----------------------------------------------------

QString TSqlWerte::Platzhalter(const QString &Name, const QString &Value)
{
    const QString name = UpperChars(Name);
    auto known = std::find_if(FWerte.begin(), FWerte.end(), [&name](const auto &w) { return w.first == name; });
    if (known != FWerte.end())
        known->second = Value;
    else
        FWerte.append({name, Value});
    // The longest VARCHAR of UTF8 characters the engine takes.
    constexpr qsizetype kLaengsteZeichenkette = 8191;
    // The lower bound is for an empty value, as a VARCHAR needs a length of at least 1.
    // Value.size() counts UTF-16 units, of which a character takes one or two, so up to the upper
    // bound the length is never too small.
    const qsizetype length = std::clamp<qsizetype>(Value.size(), 1, kLaengsteZeichenkette);
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2) CHARACTER SET UTF8)").arg(name).arg(length);
}

// The name is upper-cased as in Platzhalter, so case does not matter; an unknown name gives a null
// string.
QString TSqlWerte::Wert(const QString &Name) const
{
    const QString name = UpperChars(Name);
    for (const auto &[n, value] : FWerte)
        if (n == name)
            return value;
    return QString();
}

// The statement has to be set before this call. Values whose names do not occur in it are skipped,
// so one collection can serve statements that use only some of its names.
void TSqlWerte::Binden(FbDataSet &DataSet) const
{
    for (const auto &[name, value] : FWerte)
        if (DataSet.paramIndex(name) >= 0)
            DataSet.param(name).setText(value);
}

void TSqlWerte::Binden(FbQuery &Query) const
{
    for (const auto &[name, value] : FWerte)
        if (Query.paramIndex(name) >= 0)
            Query.param(name).setText(value);
}

// --- Statement execution ----------------------------------------------------------------

void ExecSQL(FbQuery &Query, const QString &SQL)
{
    // LastSQL holds the text as the caller wrote it, before the quotes are converted, so that it
    // is there even when the conversion or preparation fails.
    LastSQL = SQL;
    try {
        prepareQuery(Query, ConvertQuotes(SQL));
        execute(Query);
    } catch (const std::exception &e) {
        copyFailureOnDeveloperMachine(e, false);
        throw;
    }
}

void ExecSQL(FbQuery &Query, const QString &SQL, const TSqlWerte &Werte)
{
    // The order matters: SetSQL creates the parameters, Binden fills them, and ExecQuery records
    // their values in LastSQL before it runs the statement.
    SetSQL(Query, SQL);
    Werte.Binden(Query);
    ExecQuery(Query);
}

void ExecSQLQuery(FbQuery &Query, const QString &SQL)
{
    ExecSQL(Query, SQL);
}

// First of three steps: SetSQL, then the SetParam routines, then ExecQuery. Nothing is executed
// here.
void SetSQL(FbQuery &Query, const QString &SQL)
{
    const QString converted = ConvertQuotes(SQL);
    LastSQL = converted;
    prepareQuery(Query, converted);
}

void ExecQuery(FbQuery &Query)
{
    // The report text is rebuilt from the query, because the parameter values were set after
    // SetSQL stored the bare statement. Each parameter adds a line such as "ID = 5".
    QString text = Query.sql();
    if (Query.paramCount() > 0)
        text += QStringLiteral("\r\n");
    for (int i = 0; i < Query.paramCount(); ++i) {
        const FbField param = Query.param(i);
        text += param.name() + QStringLiteral(" = ") + param.asText() + QStringLiteral("\r\n");
    }
    LastSQL = text;
    try {
        Query.setTrimChar(false);
        execute(Query);
    } catch (const std::exception &e) {
        copyFailureOnDeveloperMachine(e, false);
        throw;
    }
}

// Runs the statement as ExecQuery does, but reads each value through the parameter's name and
// records it in the shorter form CR + "ID=5".
void ExecQueryNamedParams(FbQuery &Query)
{
    QString text = Query.sql();
    for (int i = 0; i < Query.paramCount(); ++i) {
        const QString name = Query.param(i).name();
        text += u'\r' + name + u'=' + Query.param(name).asText();
    }
    LastSQL = text;
    try {
        Query.setTrimChar(false);
        execute(Query);
    } catch (const std::exception &e) {
        copyFailureOnDeveloperMachine(e, false);
        throw;
    }
}

void OpenSQL(FbDataSet &DataSet, const QString &SQL, bool DoConvertQuotes)
{
    openSelect(DataSet, DoConvertQuotes ? ConvertQuotes(SQL) : SQL, nullptr);
}

void OpenSQL(FbDataSet &DataSet, const QString &SQL, const TSqlWerte &Werte)
{
    openSelect(DataSet, ConvertQuotes(SQL), &Werte);
}

// Prepares a data set without opening it; OpenDataSetWithParams does that once the parameters are
// set. A data set with no transaction or no connection is reported here together with the
// statement, before its current result is closed.
void SetSelectSQL(FbDataSet &DataSet, const QString &SQL)
{
    const QString text = ConvertQuotes(SQL);
    FbTransaction *transaction = nullptr;
    try {
        transaction = &DataSet.transaction();
    } catch (const FbError &) {
        RaiseInternalError(Module, text + QStringLiteral("\rTransaction not assigned"));
    }
    try {
        // Called only for the exception it raises when no connection is assigned. The pointer is
        // filled by then, because RaiseInternalError does not come back from the block above.
        transaction->connection();
    } catch (const FbError &) {
        RaiseInternalError(Module, text + QStringLiteral("\rDatabase not assigned"));
    }
    DataSet.close();
    DataSet.setSelectSql(text);
}

void OpenDataSetWithParams(FbDataSet &DataSet)
{
    QString text = DataSet.selectSql();
    for (int i = 0; i < DataSet.paramCount(); ++i) {
        const FbField param = DataSet.param(i);
        text += u'\r' + param.name() + u'=' + param.asText();
    }
    LastSQL = text;
    // Closing keeps the parameter values: only a new select text resets them.
    if (DataSet.isOpen())
        DataSet.close();
    startWhenNeeded(DataSet.transaction());
    DataSet.open();
    // Reads the whole result at once, so a large result costs its full time and memory here.
    DataSet.fetchAll();
}

// Call this before any other statement runs, since the clipboard, the log entry and the box all
// take the statement from LastSQL.
void ShowFIBError(const std::exception &E, const QString &Extra)
{
    const bool entwickler = IsDeveloperMachine();
    if (entwickler) {
        CopySqlToClipboard(LastSQL);
        UserInteraction::current().beep();
    }
    FehlerProtokollieren(E, Extra);
    QStringList zeilen;
    // Empty parts are left out, so the box has no blank lines for a missing Extra or, on a user's
    // machine, for the statement. The message is copied first because replace() changes the string
    // it is called on.
    for (const QString &teil : {QString(FehlerText(E)).replace(u'\n', u'\r'), entwickler ? LastSQL : QString(), Extra})
        if (!teil.isEmpty())
            zeilen.append(teil);
    if (!zeilen.isEmpty())
        ShowErrorBox(zeilen.join(u'\r'));
}

QString FehlerText(const std::exception &E)
{
    // A database error has its own text for the user; for other exceptions the plain message is
    // shown.
    if (const auto *fb = dynamic_cast<const FbError *>(&E))
        return fb->userMessage();
    return messageOf(E);
}

void FehlerProtokollieren(const std::exception &E, const QString &Extra)
{
    // The user reads what went wrong in German; the statement with its values, and the
    // engine's English text with its SQL message, go to the log (the statement, for the
    // developer, into the box too).
    const auto *fb = dynamic_cast<const FbError *>(&E);
    QString protokoll = messageOf(E);
    // With both codes 0 there is nothing to interpret, so only the message is logged.
    if (fb && (fb->errorCode() != 0 || fb->sqlCode() != 0)) {
        char buffer[256] = {};
        // Writes the engine's text for the SQL code into the buffer, which is zeroed beforehand so
        // that it reads as an empty string if nothing is written.
        isc_sql_interprete(static_cast<short>(fb->sqlCode()), buffer, sizeof buffer);
        protokoll = QString::fromLocal8Bit(buffer) + u'\r' + protokoll + u'\r' + QString::number(fb->errorCode());
    }
    QString zeile = protokoll + u'\r' + LastSQL + u'\r' + Extra;
    // Carriage returns and line feeds become blanks, so that an error with a statement of several
    // lines stays one line in the log.
    WriteLog(DatenbankfehlerLog, zeile.replace(u'\r', u' ').replace(u'\n', u' '), true);
}

// --- Parameters -------------------------------------------------------------------------

void SetParamString(FbQuery &Query, const QString &Name, const QString &Value, int MaxLen)
{
    FbField param = Query.param(Name);
    // Only the test uses the trimmed text: a value of nothing but blanks is stored as NULL, while
    // " a" keeps its leading blank. A MaxLen of 0 or less means no cutting.
    if (TrimBlanks(Value).isEmpty())
        param.setNull();
    else
        param.setText(MaxLen > 0 ? CutToLength(Value, MaxLen) : Value);
}

void SetParamJN(FbQuery &Query, const QString &Name, bool Value)
{
    Query.param(Name).setText(BoolToJN(Value));
}

void SetParamDate(FbQuery &Query, const QString &Name, TDateTime Value)
{
    FbField param = Query.param(Name);
    if (Value.isSet())
        param.setDateTime(Value);
    else
        param.setNull();
}

void SetParamInteger(FbQuery &Query, const QString &Name, int Value)
{
    FbField param = Query.param(Name);
    // Zero stands for "no value" here and is written as NULL. Where 0 must reach the database as a
    // number, use SetParamIntegerNotNull.
    if (Value == 0)
        param.setNull();
    else
        param.setInt(Value);
}

void SetParamIntegerOrNull(FbQuery &Query, const QString &Name, int Value)
{
    SetParamInteger(Query, Name, Value);
}

void SetParamIntegerNotNull(FbQuery &Query, const QString &Name, int Value)
{
    Query.param(Name).setInt(Value);
}

void SetDataSetParamInteger(FbDataSet &DataSet, const QString &Name, int Value)
{
    FbField param = DataSet.param(Name);
    if (Value == 0)
        param.setNull();
    else
        param.setInt(Value);
}

void SetParamCurrency(FbQuery &Query, const QString &Name, Currency Value)
{
    Query.param(Name).setCurrency(Value);
}

void SetParamCurrencyOrNull(FbQuery &Query, const QString &Name, Currency Value)
{
    FbField param = Query.param(Name);
    // An amount of zero becomes NULL; SetParamCurrency stores it as 0.
    if (Value.isZero())
        param.setNull();
    else
        param.setCurrency(Value);
}

void SetParamFloat(FbQuery &Query, const QString &Name, double Value)
{
    Query.param(Name).setDouble(Value);
}

// --- Single values and records by id ----------------------------------------------------

int ExecSelectInteger(FbQuery &Query, const QString &SQL)
{
    ExecSQL(Query, SQL);
    // Executing leaves the query on its first row, so the field is read without next(). It has to
    // be read before close(), which gives up the result.
    const int result = Query.fieldCount() > 0 ? Query.field(0).asInt() : 0;
    Query.close();
    return result;
}

Currency ExecSelectCurrency(FbQuery &Query, const QString &SQL)
{
    ExecSQL(Query, SQL);
    const Currency result = Query.fieldCount() > 0 ? Query.field(0).asCurrency() : Currency();
    Query.close();
    return result;
}

int OpenSelectInteger(FbDataSet &DataSet, const QString &SQL)
{
    OpenSQL(DataSet, SQL, true);
    // No row and no field both give 0, so the caller cannot tell them from a stored 0. The
    // transaction started for the select stays active.
    const int result = DataSet.eof() || DataSet.fieldCount() == 0 ? 0 : DataSet.field(0).asInt();
    DataSet.close();
    return result;
}

Currency OpenSelectCurrency(FbDataSet &DataSet, const QString &SQL)
{
    OpenSQL(DataSet, SQL, true);
    const Currency result = DataSet.eof() || DataSet.fieldCount() == 0 ? Currency() : DataSet.field(0).asCurrency();
    DataSet.close();
    return result;
}

int GetMaxID(FbDataSet &DataSet, const QString &Table)
{
    // MAX over an empty table still delivers one row holding NULL, so there the result is whatever
    // asInt() makes of NULL.
    return OpenSelectInteger(DataSet, QStringLiteral("SELECT MAX(ID) FROM ") + Table);
}

int CountTable(FbDataSet &DataSet, const QString &Table)
{
    return OpenSelectInteger(DataSet, QStringLiteral("SELECT COUNT(*) FROM ") + Table);
}

// Where is appended as it is and must bring its own keyword, for example "WHERE ID>5".
// Double-quoted texts in it are converted by OpenSQL.
int CountTableWhere(FbDataSet &DataSet, const QString &Table, const QString &Where)
{
    return OpenSelectInteger(DataSet, QStringLiteral("SELECT COUNT(*) FROM ") + Table + u' ' + Where);
}

int ExecCountTableWhere(FbQuery &Query, const QString &Table, const QString &Where)
{
    return ExecSelectInteger(Query, QStringLiteral("SELECT COUNT(*) FROM ") + Table + u' ' + Where);
}

bool ExistsDuplicateValue(FbQuery &Query, const QString &Table, const QString &IDField, const QString &FieldName,
                          const QString &Value, int ID)
{
    // The field names serve as parameter names too, giving for T, ID and NAME: SELECT COUNT(*)
    // FROM T WHERE ID<>:ID AND UPPER(NAME)=:NAME. They must therefore be plain identifiers and
    // differ from each other.
    SetSQL(Query, QStringLiteral("SELECT COUNT(*) FROM ") + Table + QStringLiteral(" WHERE ") + IDField
                      + QStringLiteral("<>:") + IDField + QStringLiteral(" AND UPPER(") + FieldName
                      + QStringLiteral(")=:") + FieldName);
    // An ID of 0 must be sent as a number. As NULL it would make the comparison unknown for each
    // row, and no duplicate would ever be found.
    SetParamIntegerNotNull(Query, IDField, ID);
    // A blank value becomes NULL here and equals nothing, so blank values never count as
    // duplicates.
    SetParamString(Query, FieldName, UpperChars(Value));
    ExecQuery(Query);
    return Query.field(0).asInt() != 0;
}

QString QueryColumnToSemicolonList(FbQuery &Query, const QString &SQL, const QString &FieldName)
{
    ExecSQLQuery(Query, SQL);
    QString result;
    // The query already stands on the first row after execution, so next() comes at the end of the
    // round. An empty result gives an empty string.
    while (!Query.eof()) {
        result += AsSemicolonField(Query.field(FieldName).asText());
        Query.next();
    }
    return result;
}

QString SQLSelectByID(const QString &Table, int ID)
{
    return QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ID=") + QString::number(ID);
}

int ExecSelectByID(FbQuery &Query, const QString &Table, int ID)
{
    // The query stays open on the record, so the caller can read its fields; the return value
    // tells whether there was one.
    ExecSQL(Query, SQLSelectByID(Table, ID));
    return Query.rowsFetched();
}

int OpenByID(FbDataSet &DataSet, const QString &Table, int ID)
{
    OpenSQL(DataSet, SQLSelectByID(Table, ID), true);
    // The data set stays open as well, and the count is asked from the server.
    return static_cast<int>(DataSet.serverRecordCount());
}

// --- Transactions -----------------------------------------------------------------------

void CommitIfActive(FbTransaction &Transaction)
{
    if (Transaction.isActive())
        Transaction.commit();
}

// The retaining routines end the transaction: a transaction kept open holds back the engine's
// garbage collection for every workstation. Data sets keep their rows, and the next statement
// starts a new transaction.
void CommitRetainingIfActive(FbTransaction &Transaction)
{
    CommitIfActive(Transaction);
}

void RollbackRetainingIfActive(FbTransaction &Transaction)
{
    RollbackIfActive(Transaction);
}

void RollbackIfActive(FbTransaction &Transaction)
{
    if (Transaction.isActive())
        Transaction.rollback();
}

void CloseQueryAndCommit(FbQuery &Query)
{
    // The result is closed before its transaction ends. The commit covers everything done in that
    // transaction, including the work of other queries and data sets that share it.
    Query.close();
    CommitIfActive(Query.transaction());
}

void CloseDataSetAndCommit(FbDataSet &DataSet)
{
    DataSet.close();
    CommitIfActive(DataSet.transaction());
}

std::unique_ptr<FbQuery> NewQueryOnTransaction(FbQuery &Query)
{
    // The new query sees the uncommitted changes made through the given one, and a commit or
    // rollback ends the work of both. It must not be used after the transaction is gone.
    return std::make_unique<FbQuery>(Query.transaction());
}

// Closes the owner's data sets and queries and moves them to the given transaction. With a null
// transaction they are only closed and keep the one they have. Entries tagged SkipTag are left
// alone, even if open.
void AssignTransactionToComponents(TFibComponents *Owner, FbTransaction *Transaction, int SkipTag)
{
    if (!Owner)
        return;
    // The data layer has no option for GUID fields: a GUID column (CHAR(16) OCTETS) always
    // reads as its 16 bytes, so data sets need nothing added to be able to use one.
    for (const TFibComponents::TEntry &entry : Owner->Components()) {
        if (entry.Tag == SkipTag)
            continue;
        if (entry.DataSet) {
            // Closing comes before the change, so that no open result is carried from one
            // transaction to another.
            entry.DataSet->close();
            if (Transaction)
                entry.DataSet->setTransaction(*Transaction);
        } else if (entry.Query) {
            entry.Query->close();
            if (Transaction)
                entry.Query->setTransaction(*Transaction);
        }
    }
}

void AssignDatabaseToComponents(TFibComponents *Owner, FbTransaction &Transaction, FbConnection &Database,
                                int SkipTag)
{
    // The connection is set first, so that the components receive a transaction that already
    // belongs to the database.
    Transaction.setConnection(Database);
    AssignTransactionToComponents(Owner, &Transaction, SkipTag);
}

// Rounds to whole cents, with halves going away from zero. The raw value counts ten-thousandths:
// 1.2350 is 12350, times 100 plus 5000 is 1240000, divided by 10000 is 124 cents; -1.2350 gives
// -124, and 1.2349 gives 123.
Currency RoundMoney(Currency Value)
{
    const qint64 v = Value.raw();
    // Multiplying by 100 can exceed 64 bits for large amounts, so the calculation uses 128 bits
    // and returns to 64 only after the division.
    __int128 r = static_cast<__int128>(v) * 100;
    // The offset takes the sign of the value because the division cuts towards zero. Zero takes
    // the negative branch, and -5000 / 10000 is still 0.
    r += v > 0 ? 5000 : -5000;
    const qint64 cents = static_cast<qint64>(r / 10000);  // truncates towards zero
    return Currency::fromCents(cents);
}
