// Steps before the structure upgrade that let the definition's keys on QJ_ADR take hold: a key
// whose rule on delete changed is added anew, and the runs of one facility stop keeping their
// facility where the key of the submitter's address goes.

#include "dm_Korrektur.h"

#include "FbQuery.h"
#include "jqnFIBDef.h"
#include "vz7_fib.h"

#include <QMap>

namespace {

// How the engine lists a rule on delete (RDB$REF_CONSTRAINTS.RDB$DELETE_RULE).
QString RegelImKatalog(TibForeignKeyAction Regel)
{
    switch (Regel) {
    case ibfkaCascade:
        return QStringLiteral("CASCADE");
    case ibfkaSet_Null:
        return QStringLiteral("SET NULL");
    case ibfkaSet_Default:
        return QStringLiteral("SET DEFAULT");
    case ibfkaNo_Action:
        break;
    }
    return QStringLiteral("NO ACTION");
}

}  // namespace

void TdmKorrektur::DropAddressKeysOfAnotherRule()
{
    QMap<QString, QString> regeln;  // constraint name -> rule on delete
    qu.setSql(QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME), TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS"));
    // A key made without a rule is listed as RESTRICT, which is NO ACTION.
    for (qu.execute(); !qu.eof(); qu.next()) {
        const QString regel = qu.field(1).asText();
        regeln.insert(qu.field(0).asText(), regel == QLatin1String("RESTRICT") ? QStringLiteral("NO ACTION") : regel);
    }
    qu.close();
    const TIBdefTableCollection &tabellen = Definition().Table();
    for (int t = 0; t < tabellen.Count(); ++t) {
        const TTableItem *tabelle = tabellen.Items(t);
        for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
            const TForeignKeyItem *schluessel = tabelle->ForeignKeys().Items(k);
            const QString name = schluessel->GetSQLName();
            if (schluessel->ReferenceTable() == QLatin1String("QJ_ADR") && regeln.contains(name)
                && regeln.value(name) != RegelImKatalog(schluessel->On_Delete()))
                ExecSQL(qu, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabelle->Name(), name));
        }
    }
    CommitIfActive(tr);
}

void TdmKorrektur::MoveFacilitySubmitters()
{
    const QString dta = QStringLiteral("QJ_DTA");
    if (!TableExists(qu, dta) || ForeignKeyExists(qu, dta, QStringLiteral("FK_QJ_DTA_EINREICHER"))) {
        CommitIfActive(tr);
        return;
    }
    if (!FieldExists(qu, dta, QStringLiteral("EINREICHER_KITA"))) {
        ExecSQL(qu, QStringLiteral("ALTER TABLE QJ_DTA ADD EINREICHER_KITA QJ_ID"));
        CommitIfActive(tr);
    }
    // Only the debit and transfer runs name a kind of run (DTAART), and they name an address;
    // the runs of one facility that this program made say so by their finance system, and
    // those made before it kept one (AllForOne, a debit run) by naming their facility twice.
    QString vonEinrichtung = QStringLiteral("DTAART IS NULL");
    if (FieldExists(qu, dta, QStringLiteral("FINANZWESEN")))
        vonEinrichtung += QStringLiteral(" OR FINANZWESEN IN ('MPS-BTSN', 'A4O')");
    if (FieldExists(qu, dta, QStringLiteral("NURFUERKITA")))
        vonEinrichtung += QStringLiteral(" OR NURFUERKITA=EINREICHER_ID");
    ExecSQL(qu, QStringLiteral("UPDATE QJ_DTA SET EINREICHER_KITA=EINREICHER_ID, EINREICHER_ID=NULL "
                               "WHERE EINREICHER_ID IS NOT NULL AND (%1)")
                    .arg(vonEinrichtung));
    CommitIfActive(tr);
}
