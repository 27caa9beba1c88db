// Steps before the structure upgrade that let the definition's keys on QJ_ADR take hold: a key
// whose rule on delete changed is added anew, and the runs of one facility stop keeping their
// facility where the key of the submitter's address goes.

#include "dm_Korrektur.h"

#include "FbDataSet.h"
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
    // Only the debit and transfer runs (SEPA, DTA) name a kind of run (DTAART), and they name an
    // address, which may have the number of their facility (NURFUERKITA); the runs of one
    // facility of older builds name no kind, and this program's say so by their finance system
    // (its AllForOne runs are debit runs).
    QString vonEinrichtung = QStringLiteral("DTAART IS NULL");
    if (FieldExists(qu, dta, QStringLiteral("FINANZWESEN")))
        vonEinrichtung += QStringLiteral(" OR FINANZWESEN IN ('MPS-BTSN', 'A4O')");
    const QString auswahl = QStringLiteral("WHERE EINREICHER_ID IS NOT NULL AND (%1)").arg(vonEinrichtung);
    QStringList protokoll;
    OpenSQL(dt, QStringLiteral("SELECT ID, EINREICHER_ID, BEZ FROM QJ_DTA ") + auswahl + QStringLiteral(" ORDER BY ID"),
            false);
    dt.fetchAll();
    for (dt.first(); !dt.eof(); dt.next()) {
        const int kita = dt.field(1).asInt();
        protokoll << QStringLiteral("QJ_DTA (ID %1) \"%2\": %3 stand als Einreicher (EINREICHER_ID), nun in EINREICHER_KITA")
                         .arg(dt.field(0).asInt())
                         .arg(dt.field(2).asText(),
                              kita == 0 ? QStringLiteral("0 (alle Einrichtungen)") : QStringLiteral("Einrichtung %1").arg(kita));
    }
    dt.close();
    ExecSQL(qu, QStringLiteral("UPDATE QJ_DTA SET EINREICHER_KITA=EINREICHER_ID, EINREICHER_ID=NULL ") + auswahl);
    if (protokoll.isEmpty())
        CommitIfActive(tr);
    else
        CommitWithProtocol(QStringLiteral("Quendel_Korrektur_Einreicher.txt"),
                           QStringLiteral("Läufe einer Einrichtung, deren Einrichtung als Einreicher stand:"), protokoll,
                           {QStringLiteral("Beim Update wurde für %1 die Einrichtung, die als Einreicher eingetragen war, "
                                           "als Einrichtung des Laufs übernommen.")
                                .arg(Anzahl(protokoll.size(), "Zahlungslauf", "Zahlungsläufe")),
                            QStringLiteral("Die Läufe selbst sind unverändert.")});
}
