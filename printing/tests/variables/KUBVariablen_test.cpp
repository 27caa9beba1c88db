/*
 * Checks the variables and questions about cash books, their entries, categories and cost centres
 * against a small set of bookings with known sums. SetUp() adds the bookings to the common
 * fixture. Single entries go through dmGet_DT() with a dataset opened for the entry, everything
 * else through dmGetKUB() by ID. Yearly figures depend on the working date 15.03.2024, so "this
 * year" is 2024 and "last year" 2023.
 */
#include "support/VariablenTest.h"

#include "dm_GetKUB.h"
#include "dm_Get_DT.h"

namespace {

// Two cash books, a category with entries only in March 2023 and budgets around 2024, an
// empty category, a cost centre with turnover in 2023 and 2024. Working date 15.03.2024.
class KUBVariablenTest : public VariablenTest {
protected:
    // The base class must run first: it provides the database and address 9003, which the rows
    // below name in ERFASSTVON. Books, category and cost centre come before the entries that refer
    // to them. Entries 804 and 805 have no category, so they count for cost centre 701 but not for
    // category 601.
    void SetUp() override
    {
        VariablenTest::SetUp();
        Execute({
            "INSERT INTO QJ_KUB (ID, KURZ, ART, BKONTO, IBAN, IMPORTENABLED) "
            "VALUES (501, 'Kasse', 'K', '12345', 'DE02120300000000202051', 1)",
            "INSERT INTO QJ_KUB (ID, KURZ, ART, IMPORTENABLED) VALUES (502, 'Giro', 'B', 0)",
            "INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON) VALUES (601, 'Büro', 'Büromaterial', 9003)",
            "INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON) VALUES (602, 'Leer', 'ohne Buchungen', 9003)",
            "INSERT INTO QJ_KUBKST (ID, KURZ, BEZ) VALUES (701, 'KST1', 'Verwaltung')",
            "INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, KURZ, BELEG, BETRAG, DATUM, ERFASSTVON) "
            "VALUES (801, 501, 601, 701, 'x', 'B-1', -12.50, '2023-03-05', 9003)",
            "INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, KURZ, BELEG, BETRAG, DATUM) "
            "VALUES (802, 501, 601, 701, 'x', 'B-2', 100, '2023-03-20')",
            "INSERT INTO QJ_KUBEA (ID, KUB_ID, KST_ID, KURZ, BELEG, BETRAG, DATUM) "
            "VALUES (804, 501, 701, 'x', 'B-4', 0, '2024-02-01')",
            "INSERT INTO QJ_KUBEA (ID, KUB_ID, KST_ID, KURZ, BELEG, BETRAG, DATUM) "
            "VALUES (805, 501, 701, 'x', 'B-5', 1234.5, '2024-03-01')",
            "INSERT INTO QJ_KUBUDGET (ID, KAT_ID, BUDGET, VON, BIS) VALUES (901, 601, 500, '2023-07-01', NULL)",
            "INSERT INTO QJ_KUBUDGET (ID, KAT_ID, BUDGET, VON, BIS) VALUES (902, 601, 200, '2025-01-01', '2025-12-31')",
            "INSERT INTO QJ_KUBUDGET (ID, KAT_ID, BUDGET, VON, BIS) VALUES (903, 601, 50, '2022-01-01', '2022-12-31')",
        });
    }
    // Returns the text of one variable for one entry. The select delivers only the columns of
    // QJ_KUBEA, so names such as "Kasse" or "Verwaltung" have to be looked up from the IDs in the
    // row. The preset "vorher" shows up in the result if the output is left untouched.
    QString Beleg(int Id, const char *Name)
    {
        FbDataSet beleg(tr());
        beleg.setSelectSql(QStringLiteral("SELECT * FROM QJ_KUBEA WHERE ID=:ID"));
        beleg.param(QStringLiteral("ID")).setInt(Id);
        beleg.open();
        QString text = QStringLiteral("vorher");
        dmGet_DT().GetBelegVariable(beleg, QString::fromUtf8(Name), text, QString(), false);
        return text;
    }
};

// The sign of the amount decides the column: -12.50 is an AUSGABE of "12,50" without its sign and
// leaves EINNAHME empty, 1234.5 is an EINNAHME, and 0 is neither. BETRAG gives the plain value
// "-12,5" without padding to two decimals.
TEST_F(KUBVariablenTest, EntryVariables)
{
    const struct {
        int Id;
        const char *Name, *Erwartet;
    } faelle[] = {
        {801, "BELEGNUMMER", "B-1"}, {801, " dat ", "05.03.2023"},    {801, "EINNAHME", ""},
        {801, "AUSGABE", "12,50"},   {804, "EINNAHME", ""},           {804, "AUSGABE", ""},
        {805, "EINNAHME", "1.234,50"}, {801, "KASSENBUCH", "Kasse"},  {801, "KOSTENSTELLE", "KST1"},
        {801, "KOSTENSTELLEL", "Verwaltung"}, {801, "KATEGORIE", "Büro"}, {801, "KATEGORIEL", "Büromaterial"},
        {804, "KATEGORIE", ""},      {801, "ERFASSTVON", "Meier"},    {801, "BETRAG", "-12,5"},
    };
    for (const auto &fall : faelle)
        EXPECT_EQ(Beleg(fall.Id, fall.Name), QString::fromUtf8(fall.Erwartet)) << fall.Name << " of " << fall.Id;
}

TEST_F(KUBVariablenTest, BookCategoryAndCostCentreVariables)
{
    QString text;
    // Asks with a default and true, so "[d]" in the result means that the name was not known. ID 0
    // differs from that: it gives an empty text in spite of the default.
    const auto kub = [&](int Id, const char *Name) {
        dmGetKUB().GetKassenbuchVariable(Id, QString::fromUtf8(Name), text, QStringLiteral("[d]"), true);
        return text;
    };
    EXPECT_EQ(kub(501, "IBAN_L"), "DE02 1203 0000 0000 2020 51");
    EXPECT_EQ(kub(501, "KURZ"), "Kasse");
    EXPECT_EQ(kub(501, "KEINFELD"), "[d]");
    EXPECT_EQ(kub(0, "KURZ"), "");
    dmGetKUB().GetKategorieVariable(601, QStringLiteral("BUDGETDIESESJAHR"), text, QString(), false);
    EXPECT_EQ(text, "500,00");  // from 01.07.2023 with an open end
    // For 2025 the open-ended 500 and the 200 that start on 01.01.2025 add up to 700. The budget
    // of 50 ended in 2022 and counts in neither year.
    dmGetKUB().GetKategorieVariable(601, QStringLiteral("BUDGETNAECHSTESJAHR"), text, QString(), false);
    EXPECT_EQ(text, "700,00");
    // Without any budget the sum is printed as "0,00", not left empty.
    dmGetKUB().GetKategorieVariable(602, QStringLiteral("BUDGETDIESESJAHR"), text, QString(), false);
    EXPECT_EQ(text, "0,00");
    // 2024 has the entries 0 and 1234.50. The year before has -12.50 + 100 = 87.50.
    dmGetKUB().GetKostenstelleVariable(701, QStringLiteral("UMSATZDIESESJAHR"), text, QString(), false);
    EXPECT_EQ(text, "1.234,50");
    dmGetKUB().GetKostenstelleVariable(701, QStringLiteral("UMSATZVORJAHR"), text, QString(), false);
    EXPECT_EQ(text, "87,50");
    dmGetKUB().GetKostenstelleVariable(701, QStringLiteral("BEZ"), text, QString(), false);
    EXPECT_EQ(text, "Verwaltung");
}

TEST_F(KUBVariablenTest, StatisticsAndBookQuestions)
{
    QString text;
    // Both entries lie in March 2023, so the sum of 87.50 is divided by one month.
    dmGetKUB().GetKategorieStatistik(601, text);
    EXPECT_EQ(text, "2 Umsätzen in 1 Monaten  Summe=87,50 EUR Monatlich = 87,50 EUR");
    // A category without entries gives an empty text, so there is no average over zero months.
    dmGetKUB().GetKategorieStatistik(602, text);
    EXPECT_EQ(text, "");
    // The four entries add up to -12.50 + 100 + 0 + 1234.50 = 1322.00. From 05.03.2023 to
    // 01.03.2024 it counts 12 months, and 1322 / 12 is 110.17 after rounding. The entry of 0 still
    // counts as one of the four.
    dmGetKUB().GetKostenstelleStatistik(701, text);
    EXPECT_EQ(text, "4 Umsätzen in 12 Monaten  Summe=1.322,00 EUR Monatlich = 110,17 EUR");
    dmGetKUB().GetStandBezeichnung(QStringLiteral("K"), text);
    EXPECT_EQ(text, "Kassenstand");
    dmGetKUB().GetStandBezeichnung(QStringLiteral("B"), text);
    EXPECT_EQ(text, "Kontostand");
    EXPECT_TRUE(dmGetKUB().GetImportEnabled(501));  // answered at the first question
    EXPECT_FALSE(dmGetKUB().GetImportEnabled(502));
    dmGetKUB().GetBankkonto(501, text);
    EXPECT_EQ(text, "12345");
    EXPECT_EQ(dmGetKUB().GetLetztesBuchungsdatum(501), TDateTime::encodeDate(2024, 3, 1));
    // Book 502 has no entries, and the answer is the empty date.
    EXPECT_EQ(dmGetKUB().GetLetztesBuchungsdatum(502), TDateTime());
}

}  // namespace
