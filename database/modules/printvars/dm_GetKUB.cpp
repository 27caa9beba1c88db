/*
 * Resolves print variables of cash books, categories and cost centres, and computes sums and
 * statistics over their entries. The three kinds of row each have a data set and a kept id, which
 * Lade keeps in step; a few names are handled here and the rest go to DruckVariablen::FeldText as
 * plain fields. Sums, statistics and the latest booking date share the one query qu, so each
 * method reads its values and closes it before it returns.
 */
#include "dm_GetKUB.h"

#include "GermanFormat.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Get_DT.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"

using namespace Qt::StringLiterals;

namespace {

// Budget periods (either end open) that overlap :VON..:BIS.
const QString BudgetSQL = QStringLiteral(
    "SELECT SUM(B.BUDGET) FROM QJ_KUBUDGET B WHERE B.KAT_ID=:ID AND (B.VON IS NULL OR B.VON<=:BIS) "
    "AND (B.BIS IS NULL OR B.BIS>=:VON)");
// The cast drops the time of day: an entry of 31 December 14:00 would otherwise lie after :BIS and
// be missing from the year.
const QString UmsatzSQL = QStringLiteral(
    "SELECT SUM(BETRAG) FROM QJ_KUBEA WHERE KST_ID=:ID AND CAST(DATUM AS DATE) BETWEEN :VON AND :BIS");

}  // namespace

TdmGetKUB::TdmGetKUB()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt_KUB(tr), dt_KAT(tr), dt_KST(tr)
{
    dt_KUB.setSelectSql(QStringLiteral("SELECT * FROM QJ_KUB WHERE ID=:ID"));
    dt_KAT.setSelectSql(QStringLiteral("SELECT * FROM QJ_KUBKAT WHERE ID=:ID"));
    dt_KST.setSelectSql(QStringLiteral("SELECT * FROM QJ_KUBKST WHERE ID=:ID"));
}

// Serves all three data sets; AktId is the kept id that belongs to DataSet and must be passed with
// it. False means id 0 only: an id without a row still gives true, with an empty data set.
bool TdmGetKUB::Lade(FbDataSet &DataSet, int &AktId, int Id)
{
    if (Id == 0)
        return false;
    if (Id != AktId || !DataSet.isOpen()) {
        // 0 can stand for "no row" because id 0 never gets this far. It is set before the open, so
        // a failed open is tried again at the next call.
        AktId = 0;
        DataSet.close();
        DataSet.param(QStringLiteral("ID")).setInt(Id);
        DataSet.open();
        AktId = Id;
    }
    return true;
}

QString TdmGetKUB::Summe(const QString &SQL, int Id, TDateTime Von, TDateTime Bis)
{
    qu.setSql(SQL);
    qu.param(QStringLiteral("ID")).setInt(Id);
    qu.param(QStringLiteral("VON")).setDate(Von);
    qu.param(QStringLiteral("BIS")).setDate(Bis);
    qu.execute();
    // SUM over no rows gives one row holding null, which counts as an amount of zero; the text is
    // therefore a written zero and not empty.
    const Currency sum = qu.eof() || qu.field(0).isNull() ? Currency() : qu.field(0).asCurrency();
    qu.close();
    return DruckVariablen::BetragText(sum);
}

void TdmGetKUB::GetKassenbuchVariable(int Id, const QString &Name, QString &Text, const QString &Default,
                                      bool UseDefault)
{
    Text.clear();
    if (!Lade(dt_KUB, FKubId, Id))
        return;
    if (Name == u"ARTL"_s) {
        dmFast().GetStatusBez(63, DruckVariablen::Feld(dt_KUB, QStringLiteral("ART")), Text);
    } else if (Name == u"IBAN_L"_s) {
        Text = TrimBlanks(FormatIBAN(DruckVariablen::Feld(dt_KUB, QStringLiteral("IBAN"))));
    } else {
        // The resolver wants this flag, but nothing here depends on whether the name was a field.
        bool found = false;
        DruckVariablen::FeldText(dt_KUB, Name, Text, found, Default, UseDefault);
    }
}

void TdmGetKUB::GetKategorieVariable(int Id, const QString &Name, QString &Text, const QString &Default,
                                     bool UseDefault)
{
    Text.clear();
    if (!Lade(dt_KAT, FKatId, Id))
        return;
    const int jahr = JahrVon(AktDatum());
    if (Name == u"BUDGETDIESESJAHR"_s || Name == u"BUDGETNAECHSTESJAHR"_s) {
        const int j = Name == u"BUDGETDIESESJAHR"_s ? jahr : jahr + 1;
        // A budget counts in full for each year it touches, without being split: one from 1 July
        // 2024 to 30 June 2025 is in the sum of 2024 and in that of 2025.
        Text = Summe(BudgetSQL, Id, TDateTime::encodeDate(j, 1, 1), TDateTime::encodeDate(j, 12, 31));
        return;
    }
    bool found = false;
    DruckVariablen::FeldText(dt_KAT, Name, Text, found, Default, UseDefault);
}

void TdmGetKUB::GetKostenstelleVariable(int Id, const QString &Name, QString &Text, const QString &Default,
                                        bool UseDefault)
{
    Text.clear();
    if (!Lade(dt_KST, FKstId, Id))
        return;
    const int jahr = JahrVon(AktDatum());
    if (Name == u"UMSATZDIESESJAHR"_s || Name == u"UMSATZVORJAHR"_s) {
        // With a working date in 2025, UMSATZDIESESJAHR covers 1 January to 31 December 2025 and
        // UMSATZVORJAHR the same days of 2024.
        const int j = Name == u"UMSATZDIESESJAHR"_s ? jahr : jahr - 1;
        Text = Summe(UmsatzSQL, Id, TDateTime::encodeDate(j, 1, 1), TDateTime::encodeDate(j, 12, 31));
        return;
    }
    bool found = false;
    DruckVariablen::FeldText(dt_KST, Name, Text, found, Default, UseDefault);
}

void TdmGetKUB::Statistik(const QString &Feld, int Id, QString &Text)
{
    // Only the cash books of the chosen facility count; a database with one facility has
    // none chosen.
    const int kita = Datenbank().EineKita() ? 0 : Datenbank().KitaID();
    // Feld is a column name and cannot be bound as a parameter, so it is put into the text;
    // callers must pass a fixed name, as the two below do. The KITA parameter exists only when a
    // facility is chosen. Without one, the left join also lets in entries that have no cash book,
    // since their K.KITA_ID is null too.
    qu.setSql(QStringLiteral("SELECT COUNT(*),SUM(BETRAG),MIN(DATUM),MAX(DATUM) FROM QJ_KUBEA E "
                             "LEFT JOIN QJ_KUB K ON K.ID=E.KUB_ID WHERE E.")
              + Feld + QStringLiteral("=:ID AND ")
              + (kita != 0 ? QStringLiteral("K.KITA_ID=:KITA") : QStringLiteral("K.KITA_ID IS NULL")));
    qu.param(QStringLiteral("ID")).setInt(Id);
    if (kita != 0)
        qu.param(QStringLiteral("KITA")).setInt(kita);
    qu.execute();
    // An aggregate without GROUP BY always gives exactly one row, so no test for the end is
    // needed.
    const qint64 anzahl = qu.field(0).asInt64();
    const Currency summe = qu.field(1).isNull() ? Currency() : qu.field(1).asCurrency();
    const TDateTime erster = qu.field(2).asDateTime();
    const TDateTime letzter = qu.field(3).asDateTime();
    qu.close();
    Text.clear();
    // Both dates are zero when no entry has a date, even if COUNT(*) found undated ones.
    if (erster.isZero() && letzter.isZero())
        return;
    // Counts the first month too and keeps the divisor below from being 0 when both dates are the
    // same. A difference of 2 makes 3 months, and a sum of 300 then a mean of 100.
    const int monate = MonateZwischen(erster, letzter) + 1;
    const Currency mittel = summe.divide(qint64(monate), Currency::Rounding::HalfAwayFromZero);
    Text = QString::number(anzahl) + QStringLiteral(" Umsätzen in ") + QString::number(monate)
         + QStringLiteral(" Monaten ") + QStringLiteral(" Summe=") + DruckVariablen::BetragText(summe) + QStringLiteral(" EUR")
         + QStringLiteral(" Monatlich = ") + DruckVariablen::BetragText(mittel) + QStringLiteral(" EUR");
}

void TdmGetKUB::GetKategorieStatistik(int Id, QString &Text)
{
    Statistik(QStringLiteral("KAT_ID"), Id, Text);
}

void TdmGetKUB::GetKostenstelleStatistik(int Id, QString &Text)
{
    Statistik(QStringLiteral("KST_ID"), Id, Text);
}

void TdmGetKUB::GetStandBezeichnung(const QString &Art, QString &Text)
{
    Text = Art == u"B"_s ? QStringLiteral("Kontostand") : QStringLiteral("Kassenstand");
}

bool TdmGetKUB::GetImportEnabled(int Id)
{
    // The row is read when it is not current, so the first question is answered too.
    return Lade(dt_KUB, FKubId, Id) && DruckVariablen::FeldInt(dt_KUB, QStringLiteral("IMPORTENABLED")) == 1;
}

void TdmGetKUB::GetBankkonto(int Id, QString &Text)
{
    // BKONTO is none of the names handled specially, so it is read as a plain field of the row.
    GetKassenbuchVariable(Id, QStringLiteral("BKONTO"), Text, QString(), false);
}

TDateTime TdmGetKUB::GetLetztesBuchungsdatum(int Id)
{
    qu.setSql(QStringLiteral("SELECT MAX(DATUM) FROM QJ_KUBEA E WHERE E.KUB_ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(Id);
    qu.execute();
    // MAX also gives one row without entries, holding null.
    const TDateTime datum = qu.field(0).asDateTime();
    qu.close();
    return datum;
}

void TdmGetKUB::ResetCache()
{
    // The data sets stay open, but no id other than 0 matches now, so the next Lade closes and
    // reads them.
    FKubId = 0;
    FKatId = 0;
    FKstId = 0;
}

TdmGetKUB &dmGetKUB()
{
    return SingleInstance<TdmGetKUB>::get();
}

void FreeDmGetKUB()
{
    SingleInstance<TdmGetKUB>::release();
}
