/*
 * Opens or creates the database and runs SQL scripts on it. OpenOrCreateDatabase first tries
 * ConnectDatabase and turns to CreateDatabase only for a missing file. Scripts pass through
 * ForEachStatement, which cuts lines into statements for two runners: ExecuteScript stops at the
 * first failure, RunScriptPastFailures logs it and goes on. Connection, component and transaction
 * are plain pointers this class does not delete, so CheckConnection has to pass before the work
 * that uses them.
 */
#include "jqnFIBDef.h"
#include "vz7_fib.h"

#include "CaseMap.h"
#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "FileErrors.h"
#include "FirebirdConnect.h"
#include "UserInteraction.h"
#include "jqnFIBDatabase.h"
#include "jqnFIB_OpenDB.h"
#include "jqn_log.h"
#include "vz7_sys.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Engine codes the check tells apart.
constexpr qint64 IscIoError = 335544344;
constexpr qint64 IscLogin = 335544472;
constexpr qint64 IscNetworkError = 335544721;

void Log(const QString &Text)
{
    WriteLog(QStringLiteral("datenbank.open.log"), Text, false);
}

QString NormalizedStatement(const QString &Text)
{
    // One pass only halves a run of blanks, hence the loop: four become two, then one. Only blanks
    // are folded; a tab or line break inside the text stays.
    QString text = UpperChars(Text).trimmed();
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

}  // namespace

TJqnFIBDef::~TJqnFIBDef() = default;

void TJqnFIBDef::SetDatabase(FbConnection *Value)
{
    // Dropping the component makes ConnectDatabase attach this connection directly.
    m_database = Value;
    m_component = nullptr;
}

void TJqnFIBDef::SetDatabase(TjqnFIBDatabase *Value)
{
    // Both pointers change together: queries run on the component's connection, opening goes
    // through the component. A null Value clears both.
    m_database = Value ? &Value->Connection() : nullptr;
    m_component = Value;
}

bool TJqnFIBDef::IsConnected()
{
    return m_database && m_database->isConnected();
}

void TJqnFIBDef::CloseDatabase()
{
    if (m_database)
        m_database->detach();
}

void TJqnFIBDef::CheckConnection()
{
    // The transaction is tested first, so when both are missing the message names the transaction.
    if (!m_transaction)
        throw Exception(QStringLiteral("Keine Transaktion zugewiesen"));
    if (!m_database)
        throw Exception(QStringLiteral("Keine Database zugewiesen"));
}

void TJqnFIBDef::ConnectDatabase()
{
    if (m_component) {
        m_component->Open();
        return;
    }
    try {
        m_database->attach();
    } catch (const FbError &error) {
        throw ConnectionError(error, m_database->params().database);
    }
}

bool TJqnFIBDef::DatabaseFileMissing(const FbError &Error) const
{
    // An embedded database is a local file, so the disk answers directly, whatever the error text
    // says.
    const QString database = m_database->params().database;
    if (IsEmbeddedConnectString(database))
        return !QFileInfo::exists(database);
    // A server reports the operating system's reason in its text only.
    static const QRegularExpression missing(
        QStringLiteral("No such file or directory|cannot find the file"), QRegularExpression::CaseInsensitiveOption);
    return Error.message().contains(missing);
}

TibDBOpenResult TJqnFIBDef::OpenOrCreateDatabase()
{
    CheckConnection();
    // The component takes its database name from the connection file when it opens.
    if (m_component && !m_component->Connected())
        m_component->ApplyConfigFile();
    // Logged after ApplyConfigFile, so that the name is the one from the connection file, and
    // before the attempt, so that a failed open leaves it too.
    Log(QStringLiteral("Open: ") + m_database->params().database);
    try {
        ConnectDatabase();
        return iboNone;
    } catch (const FbError &error) {
        // These two codes become results for the caller. Creation below is reached only when this
        // handler neither returns nor throws.
        if (error.hasCode(IscLogin))
            return iboUserPassword;
        if (error.hasCode(IscNetworkError))
            return iboConfigError;
        // Only a file that is not there is created; any other failure to open it (rights, a
        // damaged file, an unmounted share) must not end in a new, empty database.
        if (!error.hasCode(IscIoError) || !DatabaseFileMissing(error))
            throw;
    }
    Log(QStringLiteral("Datenbank erzeugen"));
    CreateDatabase();
    Log(QStringLiteral("Datenbank wurde erzeugt"));
    // CreateDatabase worked on a connection of its own, so the member connection still has to be
    // attached. This call stands outside the try: a failure now passes to the caller.
    ConnectDatabase();
    return iboNewFile;
}

void TJqnFIBDef::CreateDatabase()
{
    CheckConnection();
    // The file is created through the module's connection, which leaves m_database untouched. It
    // takes over the connection's parameters, with the dialect set to 3 whatever they say.
    TdmTest module;
    FbConnectionParams params = m_database->params();
    params.dialect = 3;
    module.dbTest.setParams(params);
    module.dbTest.create(4096, Charset());
    if (module.trTest.isActive())
        module.trTest.commit();
    module.dbTest.detach();
}

bool TJqnFIBDef::IsExclusive()
{
    Log(QStringLiteral("Test Datenbank exclusiv"));
    CheckConnection();
    // Every attachment but our own counts, idle ones too; the engine's own workers do not.
    // A transaction of its own takes a fresh snapshot of the monitoring tables.
    FbTransaction transaction(*m_database);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT count(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID<>CURRENT_CONNECTION "
                                "AND MON$SYSTEM_FLAG=0"));
    query.execute();
    // A count without grouping gives exactly one row, so the field can be read without an eof
    // test. 0 means that nobody else is attached.
    const bool exclusive = query.field(0).asInt64() == 0;
    query.close();
    transaction.commit();
    Log(exclusive ? QStringLiteral("ok") : QStringLiteral("nein"));
    return exclusive;
}

QString FailedStepText(const QString &EngineMessage)
{
    return QStringLiteral("Die Datenbank hat einen Schritt ihrer Anpassung an diese Programmversion abgelehnt.\r"
                          "Bitte geben Sie diese Meldung mit den Angaben darunter an Ihren Ansprechpartner für das "
                          "Programm weiter; er kann die Ursache an der Datenbank beheben. Danach passt der nächste Start "
                          "die Datenbank an.\r\rMeldung der Datenbank:\r")
           + EngineMessage;
}

void TJqnFIBDef::RunScript(const QStringList &Script)
{
    CheckConnection();
    // Returns before ExecuteScript would open its progress display.
    if (Script.isEmpty())
        return;
    FbQuery query(*m_transaction);
    ExecuteScript(query, Script);
}

void TJqnFIBDef::RunScriptPastFailures(const QStringList &Script)
{
    CheckConnection();
    FbQuery query(*m_transaction);
    FbTransaction &transaction = query.transaction();
    // After a "commit" of the script no transaction is active; the next statement then starts a
    // new one by itself.
    transaction.setStartWhenNeeded(true);
    // Without this, a ":NAME" variable in a procedure or trigger body would be taken for a query
    // parameter.
    query.setParamCheck(false);
    ForEachStatement(
        Script,
        [&](const QString &Statement, bool Commit) {
            try {
                if (!Commit) {
                    query.setSql(Statement);
                    query.execute();
                    query.close();
                } else if (transaction.isActive())
                    transaction.commit();
            } catch (const FbError &error) {
                // The statement is undone, the others of its transaction stay.
                Log(QStringLiteral("Nicht wiederhergestellt: ") + Statement.trimmed().left(80) + QStringLiteral(": ")
                    + error.message());
                if (Commit && transaction.isActive())
                    transaction.rollback();
            }
        },
        [] {});
    // Keeps the statements that follow the script's last "commit".
    if (transaction.isActive())
        transaction.commit();
}

void TJqnFIBDef::ForEachStatement(const QStringList &Script, const std::function<void(const QString &, bool)> &Execute,
                                  const std::function<void()> &LineDone)
{
    // Lines gather in sql until the terminator turns up, so a statement may span lines and a line
    // may hold several statements. A statement is handed on only once its terminator is found, so
    // the last one of a script needs it too.
    QString terminator = QStringLiteral(";");
    QStringList sql;
    for (const QString &line : Script) {
        QString text = line;
        while (!text.isEmpty() && text.back() <= QChar(' '))
            text.chop(1);
        while (!text.isEmpty()) {
            const int p = text.indexOf(terminator);
            if (p < 0) {
                sql.append(text);
                break;
            }
            if (p > 0)
                sql.append(text.left(p));
            // Taken before a SET TERM can change the terminator, because the text is cut behind
            // the one found here.
            const int length = terminator.size();
            // Compares the whole remaining line, so a SET TERM must be the last thing on its line.
            // "SET TERM ^;" is found by its ";" and makes "^" the terminator, until "SET TERM ;^"
            // is found by its "^".
            const QString rest = NormalizedStatement(text);
            if (rest == QLatin1String("SET TERM ^;"))
                terminator = QStringLiteral("^");
            else if (rest == QLatin1String("SET TERM ;^"))
                terminator = QStringLiteral(";");
            else {
                const QString statement = sql.join(QLatin1String("\r\n"));
                const QString normalized = NormalizedStatement(statement);
                // Two terminators with only white space between them give no statement.
                if (!normalized.isEmpty())
                    Execute(statement,
                            normalized == QLatin1String("COMMIT") || normalized == QLatin1String("COMMIT WORK"));
            }
            sql.clear();
            text = text.mid(p + length);
        }
        // Called once per line, also for blank ones, which matches the progress range of
        // Script.size() in ExecuteScript.
        LineDone();
    }
}

void TJqnFIBDef::ExecuteScript(FbQuery &Query, const QStringList &Script)
{
    FbTransaction &transaction = Query.transaction();
    transaction.setStartWhenNeeded(true);
    Query.setParamCheck(false);
    ProgressScope progress(QStringLiteral("Datenbank prüfen"), QStringLiteral("Datenbank wird nun angepasst"),
                           static_cast<int>(Script.size()));
    // Undoes only what ran since the last "commit" of the script; earlier parts stay stored.
    auto rollBack = [&] {
        if (transaction.isActive())
            transaction.rollback();
    };
    int nummer = 0;
    auto execute = [&](const QString &Statement, bool Commit) {
        if (StatementHook)
            StatementHook(Statement, false);
        // Where a failed or ended upgrade stopped.
        Log(QStringLiteral("Anweisung %1: %2").arg(QString::number(++nummer), Statement.simplified().left(60)));
        try {
            if (Commit) {
                if (transaction.isActive())
                    transaction.commit();
            } else {
                Query.setSql(Statement);
                Query.execute();
                Query.close();
            }
        } catch (const FbError &error) {
            // A full disk is said by the caller, who knows what the upgrade stored and what is left.
            if (FileErrors::isDiskFull(error)) {
                // Rolled back first, then the error goes on unchanged, so that the caller can
                // still recognise the full disk.
                rollBack();
                throw;
            }
            ShowErrorBox(FailedStepText(error.message()));
            ShowErrorBox(QStringLiteral("Fehlerhafte Anweisung:\r") + Statement.trimmed().left(50));
            rollBack();
            throw EAbort();
        }
        if (StatementHook)
            StatementHook(Statement, true);
    };
    // Cancelling is tested between lines, never inside a running statement.
    ForEachStatement(Script, execute, [&] {
        progress.step();
        if (progress.cancelled()) {
            rollBack();
            throw EAbort();
        }
    });
}

std::unique_ptr<FbDataSet> TJqnFIBDef::CreateDataSet(const QString &SQL)
{
    CheckConnection();
    auto dataSet = std::make_unique<FbDataSet>(*m_transaction);
    // Only the select text is set; opening the data set is left to the caller, who owns it.
    dataSet->setSelectSql(SQL);
    return dataSet;
}

void DeleteAllTablesOfSchema(const TJqnIBDef *SchemaDef, FbQuery *Query)
{
    if (!SchemaDef || !Query)
        return;
    // Collects the names in the order of the definition and leaves the deleting to the overload
    // that takes a list.
    QStringList names;
    const TIBdefTableCollection &tables = SchemaDef->Table();
    for (int i = 0; i < tables.Count(); ++i)
        names.append(tables.Items(i)->Name());
    DeleteAllTablesOfSchema(&names, Query);
}
