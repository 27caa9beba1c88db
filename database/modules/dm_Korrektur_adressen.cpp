// The repairs that let the engine keep the rules of addresses: references to addresses that no
// longer exist (before the structure upgrade adds their foreign keys) and short names of one
// kind that the key of kind and name does not tell apart (once the key is there).

#include "dm_Korrektur.h"

#include "FbDataSet.h"
#include "FbQuery.h"
#include "ProgramDefinition.h"
#include "UserInteraction.h"
#include "jqnFIBDef.h"
#include "vz7_fib.h"

#include <QSet>

namespace {

constexpr int KurzLaenge = 60;  // QJ_ADR.KURZ

QSet<QString> LiveForeignKeys(FbQuery &Query)
{
    QSet<QString> namen;
    Query.setSql(QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                "WHERE RDB$CONSTRAINT_TYPE='FOREIGN KEY'"));
    Query.execute();
    for (; !Query.eof(); Query.next())
        namen.insert(Query.field(0).asText());
    Query.close();
    return namen;
}

QString Norm(FbQuery &Query, const QString &Kurz)
{
    Query.setSql(QStringLiteral("SELECT NORM FROM QJ_KURZNORM(:KURZ)"));
    Query.param(QStringLiteral("KURZ")).setText(Kurz);
    Query.execute();
    const QString norm = Query.eof() ? QString() : Query.field(0).asText();
    Query.close();
    return norm;
}

}  // namespace

void TdmKorrektur::RepairDanglingAddressReferences()
{
    if (!TableExists(qu, QStringLiteral("QJ_ADR")))
        return;
    TJqnFIBDef definition;
    ReadProgramDefinition(definition);
    const QSet<QString> live = LiveForeignKeys(qu);
    QStringList protokoll;
    const TIBdefTableCollection &tabellen = definition.Table();
    for (int t = 0; t < tabellen.Count(); ++t) {
        const TTableItem *tabelle = tabellen.Items(t);
        for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
            const TForeignKeyItem *schluessel = tabelle->ForeignKeys().Items(k);
            const QString spalte = schluessel->Field();
            if (schluessel->ReferenceTable() != QLatin1String("QJ_ADR") || live.contains(schluessel->GetSQLName())
                || !FieldExists(qu, tabelle->Name(), spalte))
                continue;
            const int f = tabelle->Fields().IndexOfName(spalte);
            const bool pflicht = f >= 0 && tabelle->Fields().Items(f)->notNull();
            OpenSQL(dt,
                    QStringLiteral("SELECT T.%2, COUNT(*) FROM %1 T WHERE T.%2 IS NOT NULL AND NOT EXISTS "
                                   "(SELECT 1 FROM QJ_ADR A WHERE A.ID=T.%2) GROUP BY T.%2")
                        .arg(tabelle->Name(), spalte),
                    false);
            dt.fetchAll();
            for (dt.first(); !dt.eof(); dt.next()) {
                const int id = dt.field(0).asInt();
                const QString ort = QStringLiteral("%1.%2: Adresse %3 fehlt (%4 Zeilen)")
                                        .arg(tabelle->Name(), spalte)
                                        .arg(id)
                                        .arg(dt.field(1).asInt());
                // A column that must hold a value keeps its rows (the books among them) with a
                // stand-in address; any other is emptied.
                if (pflicht) {
                    const QString kurz = QStringLiteral("Gelöschte Adresse %1").arg(id);
                    qu.setSql(QStringLiteral("UPDATE OR INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (:ID, 'S', :KURZ) "
                                             "MATCHING (ID)"));
                    qu.param(QStringLiteral("ID")).setInt(id);
                    qu.param(QStringLiteral("KURZ")).setText(kurz);
                    qu.execute();
                    protokoll << ort + QStringLiteral(": als \"%1\" angelegt").arg(kurz);
                } else {
                    qu.setSql(QStringLiteral("UPDATE %1 SET %2=NULL WHERE %2=:ID").arg(tabelle->Name(), spalte));
                    qu.param(QStringLiteral("ID")).setInt(id);
                    qu.execute();
                    protokoll << ort + QStringLiteral(": Verweis geleert");
                }
            }
            dt.close();
        }
    }
    CommitIfActive(tr);
    KorrekturProtokoll(QStringLiteral("Quendel_Korrektur_Adressverweise.txt"),
                       QStringLiteral("Verweise auf nicht mehr vorhandene Adressen:"), protokoll);
}

namespace {

// Kurz cut to at most Laenge characters, without splitting a letter outside the Basic
// Multilingual Plane (two UTF-16 units).
QString Gekuerzt(const QString &Kurz, int Laenge)
{
    QString text = Kurz.left(Laenge);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

void KurznamenEindeutig(TKorrekturLauf &L, const QString &Protokoll)
{
    FbDataSet &dt = L.Module.dt;
    // The addresses that have a key (QJ_ADR_BIU): not those without a kind nor the facilities'.
    OpenSQL(dt,
            QStringLiteral("SELECT A.ID, A.ART, A.KURZ, (SELECT NORM FROM QJ_KURZNORM(A.KURZ)) AS NORM FROM QJ_ADR A "
                           "WHERE TRIM(COALESCE(A.ART, '')) NOT IN ('', 'E') ORDER BY 2, 4, 1"),
            false);
    dt.fetchAll();
    QSet<QString> vergeben;  // kind and normalised name of every address
    auto schluessel = [](const QString &Art, const QString &Norm) { return Art + u'\x1F' + Norm; };
    for (dt.first(); !dt.eof(); dt.next())
        if (!dt.field(QStringLiteral("NORM")).isNull())
            vergeben.insert(schluessel(dt.field(QStringLiteral("ART")).asText(), dt.field(QStringLiteral("NORM")).asText()));
    QStringList protokoll;
    QString vorher;
    for (dt.first(); !dt.eof(); dt.next()) {
        if (dt.field(QStringLiteral("NORM")).isNull())
            continue;
        const QString art = dt.field(QStringLiteral("ART")).asText();
        const QString gruppe = schluessel(art, dt.field(QStringLiteral("NORM")).asText());
        const bool doppelt = gruppe == vorher;
        vorher = gruppe;
        if (!doppelt)
            continue;
        const QString kurz = dt.field(QStringLiteral("KURZ")).asText();
        QString neu;
        for (int n = 2;; ++n) {
            const QString zusatz = QStringLiteral(" (%1)").arg(n);
            neu = Gekuerzt(kurz, KurzLaenge - zusatz.size()).trimmed() + zusatz;
            const QString frei = schluessel(art, Norm(L.qu, neu));
            if (!vergeben.contains(frei)) {
                vergeben.insert(frei);
                break;
            }
        }
        L.qu.setSql(QStringLiteral("UPDATE QJ_ADR SET KURZ=:KURZ WHERE ID=:ID"));
        L.qu.param(QStringLiteral("KURZ")).setText(neu);
        L.qu.param(QStringLiteral("ID")).setInt(dt.field(QStringLiteral("ID")).asInt());
        L.qu.execute();
        protokoll << QStringLiteral("Adressart %1, Nr. %2: \"%3\" heißt nun \"%4\"")
                         .arg(art)
                         .arg(dt.field(QStringLiteral("ID")).asInt())
                         .arg(kurz, neu);
    }
    dt.close();
    // Every row gets its key anew from the trigger of QJ_ADR, also one an earlier form of the
    // name computed. No row meets another's old key: a key already in today's form is today's
    // key of its row too, and of each group only one row kept its name.
    ExecSQL(L.qu, QStringLiteral("UPDATE QJ_ADR SET KURZNORM=NULL"));
    KorrekturProtokoll(Protokoll,
                       QStringLiteral("Die folgenden Adressen hatten denselben Kurznamen wie eine andere ihrer "
                                      "Adressart und wurden umbenannt:"),
                       protokoll);
}

}  // namespace

void KorrekturKurznamen(TKorrekturLauf &L)
{
    KurznamenEindeutig(L, QStringLiteral("Quendel_Korrektur_2537.txt"));
}

void KorrekturKurznamenNormalform(TKorrekturLauf &L)
{
    KurznamenEindeutig(L, QStringLiteral("Quendel_Korrektur_2538.txt"));
}
