/*
 * Builds the line of facilities for a household by trying up to three statements in turn, from
 * running contracts to mere registrations, and stops at the first that gives a row. Lies runs one
 * statement and leaves its joined text in FText; GetEinrichtungenText chooses the statements, adds
 * the parentheses and keeps the result for the last household.
 */
#include "dm_GetEltern.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_str.h"

namespace {

// %1 takes the condition on the contract. The grouping makes one row of several children or
// contracts at the same facility. The constant must stay above the two built from it, since they
// are initialised in this order.
const QString VertragSQL = QStringLiteral(
    "SELECT H.NACHKITA,G.KURZ,T.ID,T.KURZ FROM QJ_KINDHIS H LEFT JOIN QJ_KIND K ON K.ID=H.KIND_ID "
    "LEFT JOIN QJ_KITA G ON G.ID=H.NACHKITA LEFT JOIN QJ_ADR T ON T.ID=G.TRAEGER_ID WHERE K.ELT_ID=:ELT AND %1 "
    "GROUP BY H.NACHKITA,G.KURZ,T.ID,T.KURZ ORDER BY T.KURZ,G.KURZ");
// Contracts running today: today within DATUM..BIS, or begun with an open end and not cancelled.
const QString LaufendSQL = VertragSQL.arg(QStringLiteral(
    "((:HEUTE BETWEEN H.DATUM AND H.BIS) OR (H.DATUM<:HEUTE AND H.BIS IS NULL AND H.STATUS<>'Z'))"));
const QString NichtStorniertSQL = VertragSQL.arg(QStringLiteral("H.STATUS<>'Z'"));
const QString AnmeldungSQL = QStringLiteral(
    "SELECT K.ANMELDKITA,G.KURZ,T.ID,T.KURZ FROM QJ_KIND K LEFT JOIN QJ_KITA G ON G.ID=K.ANMELDKITA "
    "LEFT JOIN QJ_ADR T ON T.ID=G.TRAEGER_ID WHERE K.ELT_ID=:ELT GROUP BY K.ANMELDKITA,G.KURZ,T.ID,T.KURZ "
    "ORDER BY T.KURZ,G.KURZ");

}  // namespace

TdmGetEltern::TdmGetEltern()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr)
{
}

bool TdmGetEltern::Lies(const QString &SQL, int EltId)
{
    qu.setSql(SQL);
    qu.param(QStringLiteral("ELT")).setInt(EltId);
    // Only the statement for running contracts has this parameter; the other two are run without
    // it.
    if (qu.paramIndex(QStringLiteral("HEUTE")) >= 0)
        qu.param(QStringLiteral("HEUTE")).setDate(AktDatum());
    qu.execute();
    // Noted before the loop and apart from the text: a row whose names are all blank still counts
    // as found and ends the search in GetEinrichtungenText.
    const bool rows = !qu.eof();
    QStringList teile;
    for (; !qu.eof(); qu.next()) {
        QString kita;
        dmFast().GetKitaKurzAlle(qu.field(0).isNull() ? 0 : qu.field(0).asInt(), kita);
        const QString teil = JoinTrimmed(TrimBlanks(qu.field(3).asText()), kita, QStringLiteral(" / "));
        if (!teil.isEmpty())
            teile << teil;
    }
    qu.close();
    FText = teile.join(QStringLiteral(" | "));
    return rows;
}

void TdmGetEltern::GetEinrichtungenText(int EltId, QString &Text)
{
    if (!FGeladen || EltId != FEltId) {
        FEltId = EltId;
        // Stays false until the search is through, so that a statement that throws does not leave
        // a partial text to be taken as the answer next time.
        FGeladen = false;
        FText.clear();
        if (!Lies(LaufendSQL, EltId)) {
            if (!Lies(NichtStorniertSQL, EltId))
                Lies(AnmeldungSQL, EltId);
            // Without this test a household with no facility would get "()" instead of an empty
            // text.
            if (!FText.isEmpty())
                FText = u'(' + FText + u')';
        }
        FGeladen = true;
    }
    Text = FText;
}

TdmGetEltern &dmGetEltern()
{
    return SingleInstance<TdmGetEltern>::get();
}

void FreeDmGetEltern()
{
    SingleInstance<TdmGetEltern>::release();
}
