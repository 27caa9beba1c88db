// The applied script in JQN$UPDATE: the comparison at every start and the store after an
// upgrade. The row also keeps a hash of its script (SQL_HASH), so that a start on an
// up-to-date database compares the hash and never reads the script: reading the large text
// over the connection's character set makes the engine write about as many pages as the
// text fills, most of them when the connection detaches.

#include "jqnFIBDef.h"

#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "jqnFIB_OpenDB.h"
#include "jqn_log.h"

#include <QCryptographicHash>

namespace {

// Engine codes the store tells apart.
constexpr qint64 IscColumnUnknown = 335544578;
constexpr qint64 IscRelationUnknown = 335544580;

const QString AddHashColumn =
    QStringLiteral("ALTER TABLE JQN$UPDATE ADD SQL_HASH VARCHAR(64) CHARACTER SET ASCII");
// Any writer that changes the row without giving a new hash (an older program, a tool)
// clears it, so that a hash in the row always belongs to the script beside it.
const QString AddHashGuard = QStringLiteral(
    "CREATE TRIGGER JQN$UPDATE_BU FOR JQN$UPDATE ACTIVE BEFORE UPDATE POSITION 0 AS\r\n"
    "BEGIN\r\n"
    "  IF (NEW.SQL_HASH IS NOT DISTINCT FROM OLD.SQL_HASH) THEN NEW.SQL_HASH = NULL;\r\n"
    "END");

void Log(const QString &Text)
{
    WriteLog(QStringLiteral("datenbank.open.log"), Text, false);
}

}  // namespace

QString ScriptHash(const QString &ScriptText)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(ScriptText.toUtf8(), QCryptographicHash::Blake2b_256).toHex());
}

bool TJqnFIBDef::ScriptChanged(const QString &ScriptText, TDateTime &StoredDate, bool &TableExists)
{
    Log(QStringLiteral("Test Struktur der Datenbank"));
    const QString row = QStringLiteral(" from JQN$UPDATE where ID=%1").arg(ProjektID());
    bool changed = true;
    try {
        bool hashColumn = true;
        FbQuery query(*m_transaction);
        try {
            query.setSql(QStringLiteral("select DATUM,SQL_HASH") + row);
            query.execute();
        } catch (const FbError &error) {
            // A store written before the hash was kept.
            if (!error.hasCode(IscColumnUnknown))
                throw;
            hashColumn = false;
            query.setSql(QStringLiteral("select DATUM") + row);
            query.execute();
        }
        if (!query.eof()) {
            StoredDate = query.field(0).asDateTime();
            const QString hash = ScriptHash(ScriptText);
            if (hashColumn && query.field(1).asText() == hash) {
                changed = false;
            } else {
                FbQuery script(*m_transaction);
                script.setSql(QStringLiteral("select SQL") + row);
                script.execute();
                changed = script.field(0).asText() != ScriptText;
                script.close();
                if (!changed)
                    StoreScriptHash(hash, hashColumn);
            }
            Log(changed ? QStringLiteral("Datenbank muss angepasst werden") : QStringLiteral("keine Aenderung"));
        }
        query.close();
    } catch (const FbError &error) {
        // Only a missing table means "never stored"; anything else must not pass for it.
        if (!error.hasCode(IscRelationUnknown))
            throw;
        TableExists = false;
    }
    return changed;
}

void TJqnFIBDef::StoreScript(const QStringList &Script, TDateTime Date)
{
    CheckConnection();
    EnsureScriptHashColumn();
    TdmTest module;
    module.BindUpdate(*m_transaction);
    FbDataSet &update = *module.qUpdate;
    update.param(QStringLiteral("ID")).setInt(ProjektID());
    update.open();
    if (!update.eof() && update.field(QStringLiteral("ID")).asInt() == ProjektID())
        update.edit();
    else
        update.append();
    update.field(QStringLiteral("ID")).setInt(ProjektID());
    update.field(QStringLiteral("DATUM")).setDate(Date);
    const QString text = ScriptText(Script);
    update.field(QStringLiteral("SQL")).setBlobText(text);
    update.post();
    update.close();
    StoreScriptHash(ScriptHash(text), true);
}

void TJqnFIBDef::StoreScriptHash(const QString &Hash, bool HashColumn)
{
    // Adding the column changes the structure, which waits for a start that has the database
    // to itself; until then the script is compared as text.
    if (!HashColumn) {
        if (!IsExclusive())
            return;
        EnsureScriptHashColumn();
    }
    FbQuery query(*m_transaction);
    query.setSql(QStringLiteral("update JQN$UPDATE set SQL_HASH=:HASH where ID=:ID"));
    query.param(QStringLiteral("HASH")).setText(Hash);
    query.param(QStringLiteral("ID")).setInt(ProjektID());
    query.execute();
    query.close();
    m_transaction->commit();
}

void TJqnFIBDef::EnsureScriptHashColumn()
{
    FbQuery query(*m_transaction);
    query.setSql(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME='JQN$UPDATE' "
                                "and RDB$FIELD_NAME='SQL_HASH'"));
    query.execute();
    const bool present = query.field(0).asInt() > 0;
    query.close();
    if (present)
        return;
    query.setParamCheck(false);
    for (const QString &statement : {AddHashColumn, AddHashGuard}) {
        query.setSql(statement);
        query.execute();
        query.close();
        m_transaction->commit();
    }
}
