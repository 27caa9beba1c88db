/*
 * Builds the pick list of active prices, narrowed to the price groups asked for and to the current
 * facility. The conditions are collected first, then the SQL is joined from them and the
 * parameters bound, so each condition with a parameter needs its matching bind further down. The
 * dataset and its transaction are reused by every call and are left closed.
 */
#include "dm_Preise.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"

#include <QList>
#include <QStringList>

#include <utility>

TdmPreise::TdmPreise()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(tr)
{
}

TvzkKeyList TdmPreise::FillPreisComboBox(int Wofuer1, const QString &LeerText, int Wofuer2, int Wofuer3, int Wofuer4)
{
    QStringList gruppen;
    QList<std::pair<QString, int>> werte;
    for (const int wofuer : {Wofuer1, Wofuer2, Wofuer3, Wofuer4})
        if (wofuer != 0) {
            // The name counts the groups kept, not the argument position: with Wofuer1 0 and
            // Wofuer2 5, the 5 is bound as WOFUER1.
            werte.append({QStringLiteral("WOFUER%1").arg(werte.size() + 1), wofuer});
            gruppen << QStringLiteral("WOFUER=:") + werte.last().first;
        }
    QStringList bedingung;
    if (!gruppen.isEmpty())
        bedingung << QLatin1Char('(') + gruppen.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    bedingung << QStringLiteral("AKTIV='J'");
    const int kita = Datenbank().KitaID();
    // The same test guards the bind below; both have to change together.
    if (kita != 0)
        bedingung << QStringLiteral("(KITA_ID=:KITA_ID OR KITA_ID IS NULL)");

    TvzkKeyList liste;
    liste.Add(QString(), LeerText);
    liste.Choice = TKeyChoice::First;
    dt.close();
    dt.setSelectSql(QStringLiteral("SELECT ID, KURZ, BEZ1 FROM QJ_PREISE WHERE ") +
                    bedingung.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY KURZ"));
    for (const auto &[name, wofuer] : werte)
        dt.param(name).setInt(wofuer);
    if (kita != 0)
        dt.param(QStringLiteral("KITA_ID")).setInt(kita);
    dt.open();
    for (dt.first(); !dt.eof(); dt.next())
        liste.AddInt(dt.field(0).asInt(), dt.field(1).asText() + QStringLiteral(" - ") + dt.field(2).asText());
    dt.close();
    if (tr.isActive())
        tr.commit();
    return liste;
}

TdmPreise &dmPreise()
{
    return SingleInstance<TdmPreise>::get();
}

void FreeDmPreise()
{
    SingleInstance<TdmPreise>::release();
}
