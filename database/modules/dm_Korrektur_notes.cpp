#include "dm_Korrektur.h"

#include "Exceptions.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <exception>

namespace {

const QString Table = QStringLiteral("QJ_NOTIZ");
const QString Index = QStringLiteral("IDX_QJ_NOTIZ_KURZ");

// Each structure step is committed so that the next one sees it.
void Step(FbQuery &qu, const QString &SQL)
{
    ExecSQL(qu, SQL);
    qu.transaction().commit();
}

void TryStep(FbQuery &qu, const QString &SQL)
{
    try {
        Step(qu, SQL);
    } catch (const std::exception &) {
        RollbackIfActive(qu.transaction());
    }
}

// Copies the titles into KURZX and drops KURZ. A KURZX left by an interrupted earlier run
// may be the only full copy (KURZ then being the new, partly filled column), so its values
// win and it is never dropped here. Any failure puts the table back as it was and raises.
void SaveTitlesAndDropKurz(FbQuery &qu)
{
    const bool createdCopy = !FieldExists(qu, Table, QStringLiteral("KURZX"));
    bool indexDropped = false;
    try {
        if (createdCopy)
            Step(qu, QStringLiteral("ALTER TABLE QJ_NOTIZ ADD KURZX QJ_KURZ"));
        Step(qu, QStringLiteral("UPDATE QJ_NOTIZ SET KURZX=COALESCE(KURZX, KURZ, '')"));
        const int lost = ExecSelectInteger(
            qu, QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ WHERE KURZX IS NULL OR (KURZ IS NOT NULL AND KURZ<>KURZX)"));
        if (lost > 0)
            throw Exception(QStringLiteral("Die Kurzbezeichnungen von %1 Notizen wurden nicht kopiert.").arg(lost));
        if (IndexExists(qu, Index)) {
            Step(qu, QStringLiteral("DROP INDEX ") + Index);
            indexDropped = true;
        }
        Step(qu, QStringLiteral("ALTER TABLE QJ_NOTIZ DROP KURZ"));
    } catch (const std::exception &) {
        RollbackIfActive(qu.transaction());
        if (indexDropped)
            TryStep(qu, QStringLiteral("CREATE INDEX ") + Index + QStringLiteral(" ON QJ_NOTIZ (KURZ)"));
        if (createdCopy)
            TryStep(qu, QStringLiteral("ALTER TABLE QJ_NOTIZ DROP KURZX"));
        throw;
    }
}

}  // namespace

void KorrekturNotizen(TKorrekturLauf &L)
{
    if (L.StoredBuild != 2013)
        return;
    FbQuery &qu = L.qu;
    const int art = L.Module.UniversID(72, QStringLiteral("Notizen"), QStringLiteral("Standardnotizen"));
    ExecSQL(qu, QStringLiteral("UPDATE QJ_NOTIZ SET ART_ID=%1 WHERE ART_ID IS NULL").arg(art));
    qu.transaction().commit();

    if (FieldExists(qu, Table, QStringLiteral("KURZ"))) {
        try {
            SaveTitlesAndDropKurz(qu);
        } catch (const std::exception &e) {
            ShowInfoBox(QStringLiteral("Korrektur 2014 fehlerhaft.\r") + QString::fromUtf8(e.what()));
            return;
        }
    }
    // From here on the titles are in KURZX alone: a failure passes on, and the next run of the
    // chain goes on from the state the table is in.
    if (!FieldExists(qu, Table, QStringLiteral("KURZ")))
        Step(qu, QStringLiteral("ALTER TABLE QJ_NOTIZ ADD KURZ QJ_KURZ"));
    Step(qu, QStringLiteral("UPDATE QJ_NOTIZ SET KURZ=KURZX"));
    Step(qu, QStringLiteral("ALTER TABLE QJ_NOTIZ ALTER KURZ SET NOT NULL"));
    if (!IndexExists(qu, Index))
        Step(qu, QStringLiteral("CREATE INDEX ") + Index + QStringLiteral(" ON QJ_NOTIZ (KURZ)"));
    Step(qu, QStringLiteral("ALTER TABLE QJ_NOTIZ DROP KURZX"));
}
