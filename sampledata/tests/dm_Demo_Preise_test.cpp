// Sample prices, meal-money entries, vouchers, attendance and statuses on an installed database
// (working date 15.03.2024), written in the caller's transaction.

#include "DemoZufall.h"
#include "InstalledDatabaseTest.h"
#include "TLand.h"
#include "dm_Demo.h"

#include <memory>

namespace {

// Drives the price, meal-money, voucher and attendance writers of one TdmDemo and compares what
// they leave in the tables. The fixture opens the base first, builds demo on its transaction and
// rolls everything back at the end, so the tests can insert rows with fixed ids. Prices and
// calendar statuses are made first because the later calls take their ids; attendance in turn is
// what the staff meal-money run counts. Expected values rest on the calendar of 2024: weekends,
// one public holiday and end dates that do not count themselves.
TDateTime PreisTag(int Jahr, int Monat, int Tag) { return TDateTime::encodeDate(Jahr, Monat, Tag); }

class DemoPreise : public InstalledDatabaseTest {
protected:
    // The base must be set up first, because demo is built on its transaction, and the clerk can
    // only be fetched once demo exists.
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(3);
        demo = std::make_unique<TdmDemo>(tr());
        demo->fBundesland = TLand::NW.Nr();
        demo->fBearbeiter = demo->_GetDemoBearbeiter();
    }
    // demo goes before the rollback because it was built on this transaction; the base is taken
    // down last.
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // Gives the first column of the first row. A query without a row yields a marker text, so a
    // missing row cannot pass for an empty value.
    QString PreisText(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    int PreisZahl(const QString &SQL)
    {
        FbQuery q(tr());
        return ExecSelectInteger(q, SQL);
    }
    // A child of a new household with contract rows from their dates (status "Z": the
    // leaving entry); the database sets the ends.
    int KindMitVertraegen(int Id, std::initializer_list<std::pair<TDateTime, const char *>> Vertraege)
    {
        // Needed as out arguments of _NeueEltern; the guardians' ids are not used further.
        int eb1 = 0, eb2 = 0;
        const int elt = demo->_NeueEltern(QStringLiteral("Vertrag%1").arg(Id), eb1, eb2);
        FbQuery q(tr());
        ExecSQL(q, QStringLiteral("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (%1, %2, 'Kind')").arg(Id).arg(elt));
        // Contract ids derive from the child's id: child 22 gets 221 and 222. Up to ten contracts
        // per child stay clear of those of a child with the next id.
        int nr = Id * 10;
        // An empty list is allowed and leaves a child without any contract, as the voucher test
        // uses it.
        for (const auto &[von, status] : Vertraege) {
            SetSQL(q, QStringLiteral("INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, STATUS) VALUES "
                                     "(:ID, :KIND_ID, :DATUM, :STATUS)"));
            q.param(QStringLiteral("ID")).setInt(++nr);
            q.param(QStringLiteral("KIND_ID")).setInt(Id);
            SetParamDate(q, QStringLiteral("DATUM"), von);
            SetParamString(q, QStringLiteral("STATUS"), QLatin1String(status));
            ExecQuery(q);
        }
        q.close();
        return Id;
    }
    // Lists only the days of the month, so a checked span has to stay within one month. LIST over
    // no rows is NULL; COALESCE makes it the empty text that the tests compare with QString().
    QString Tage(int PersonId)
    {
        return PreisText(QStringLiteral("SELECT COALESCE(LIST(D, ','), '') FROM (SELECT EXTRACT(DAY FROM DATUM) "
                                        "AS D FROM QJ_PLANER WHERE PERSON_ID=%1 AND ART='K' ORDER BY DATUM)")
                             .arg(PersonId));
    }
    std::unique_ptr<TdmDemo> demo;
};

TEST_F(DemoPreise, RaisesAreComputedFromTheListPriceAndKeepTheOldPrice)
{
    const int preis = demo->_InsPreisEssengeldKind(QStringLiteral("EGT"), QStringLiteral("Essengeld Test"), 1,
                                                   Currency::fromCents(250));
    EXPECT_EQ(PreisText(QStringLiteral("SELECT EINHEIT || '/' || WOFUER || '/' || UPOSART || '/' || AKTIV || '/' || "
                                       "COALESCE(BEZ2, '-') FROM QJ_PREISE WHERE ID=%1")
                            .arg(preis)),
              QStringLiteral("Tag/1/1/J/-"));
    // Both raises start from the list price: 2.50 plus 10 percent is 2.75 each time. Building on
    // the first raise would give about 3.03 in February. The old price stays as a row from
    // 1899-12-30, the zero of TDateTime.
    demo->_PreisErhoehen(preis, 10, PreisTag(2024, 1, 1));
    demo->_PreisErhoehen(preis, 10, PreisTag(2024, 2, 1));
    EXPECT_EQ(PreisText(QStringLiteral("SELECT LIST(CAST(VON AS DATE) || ' ' || VPREIS, '|') FROM (SELECT * FROM "
                                       "QJ_PREISHIS WHERE PREIS_ID=%1 ORDER BY VON)")
                            .arg(preis)),
              QStringLiteral("1899-12-30 2.50|2024-01-01 2.75|2024-02-01 2.75"));
}

TEST_F(DemoPreise, MealMoneySplitsTheMonthsWorkingDaysOverTwoPrices)
{
    const int frueh = demo->_InsPreisEssengeldMitarbeiter(QStringLiteral("EGMT1"), QStringLiteral("Frühstück"),
                                                          Currency::fromCents(250));
    const int mittag = demo->_InsPreisEssengeldMitarbeiter(QStringLiteral("EGMT2"), QStringLiteral("Mittag"),
                                                           Currency::fromCents(300));
    const int mit = demo->_GetAdr(QStringLiteral("M"), QStringLiteral("Mitarbeiterin Test"));
    // February 2024: 21 working days, no public holiday.
    demo->_EGEingaben(3, mit, frueh, PreisTag(2024, 2, 10), PreisTag(2024, 3, 1), mittag);
    // The 21 days are split into 10 and 11: 10 x 2.50 = 25.00 and 11 x 3.00 = 33.00. The start on
    // the 10th does not shorten the month, both entries are dated to its first day, and the end on
    // 1 March adds no March entry. No filter is set, so the table must hold no other rows.
    EXPECT_EQ(PreisText(QStringLiteral("SELECT LIST(KURZ || ' ' || ANZAHL || ' ' || BETRAG || ' ' || "
                                       "COALESCE(KIND_ID, 0) || ' ' || ADR_ID || ' ' || CAST(DATUM AS DATE), '|') "
                                       "FROM (SELECT * FROM QJ_EGEINGABE ORDER BY ID)")),
              QStringLiteral("EGMT1 10 25.00 0 %1 2024-02-01|EGMT2 11 33.00 0 %1 2024-02-01").arg(mit));
}

TEST_F(DemoPreise, VoucherNumberCarriesBothCheckDigits)
{
    // The voucher needs an existing child but no contract. The child's id forms the first part of
    // the number, padded to eight digits.
    KindMitVertraegen(12, {});
    Execute({QStringLiteral("SET GENERATOR QJ_KINDGUTSCHEIN TO 4")});
    // The generator stands at 4, so this voucher gets 5, which appears as 00000005 in the number;
    // the check digits in the expected text hold for just this pair of ids.
    const int id = demo->_InsKindGutschein(12, PreisTag(2024, 1, 1), PreisTag(2024, 12, 31));
    ASSERT_EQ(id, 5);
    EXPECT_EQ(PreisText(QStringLiteral("SELECT GUTSCHEIN FROM QJ_KINDGUTSCHEIN WHERE ID=5")),
              QStringLiteral("00000012/00000005/1-3/5"));
}

TEST_F(DemoPreise, AttendanceCoversWorkingDaysWithinTheContracts)
{
    const int status = demo->_GetKalSta(QStringLiteral("K"), QStringLiteral("T"), QStringLiteral("Test"));
    // Counted after the first call, so the second call must add nothing: a status is found by its
    // kind and short name, and a different description neither makes a new one nor matters.
    const int zeilen = PreisZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KALSTA"));
    EXPECT_EQ(demo->_GetKalSta(QStringLiteral("K"), QStringLiteral("T"), QStringLiteral("anders")), status);
    EXPECT_EQ(PreisZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KALSTA")), zeilen);

    const int offen = KindMitVertraegen(21, {{PreisTag(2024, 1, 1), "A"}});
    // The end date is excluded, so a span from the 8th to the 8th is empty.
    demo->_SetPlaner(offen, QStringLiteral("K"), status, PreisTag(2024, 3, 8), PreisTag(2024, 3, 8));
    EXPECT_EQ(Tage(offen), QString());
    // 8 March 2024 is a Friday; the weekend is skipped and Monday the 11th is the excluded end,
    // which leaves one day.
    demo->_SetPlaner(offen, QStringLiteral("K"), status, PreisTag(2024, 3, 8), PreisTag(2024, 3, 11));
    EXPECT_EQ(Tage(offen), QStringLiteral("8"));

    // The leaving entry of 1 March ends attendance, so the working week from the 4th stays empty.
    const int beendet = KindMitVertraegen(22, {{PreisTag(2024, 1, 1), "A"}, {PreisTag(2024, 3, 1), "Z"}});
    demo->_SetPlaner(beendet, QStringLiteral("K"), status, PreisTag(2024, 3, 4), PreisTag(2024, 3, 9));
    EXPECT_EQ(Tage(beendet), QString());

    // The end the database gives the first of two contracts limits nothing.
    const int folge = KindMitVertraegen(23, {{PreisTag(2024, 1, 1), "A"}, {PreisTag(2024, 3, 6), "A"}});
    // The 4th and 5th fall under the first contract, the 6th to the 8th under the second; the week
    // must come out whole.
    demo->_SetPlaner(folge, QStringLiteral("K"), status, PreisTag(2024, 3, 4), PreisTag(2024, 3, 9));
    EXPECT_EQ(Tage(folge), QStringLiteral("4,5,6,7,8"));
}

TEST_F(DemoPreise, StaffAttendanceSkipsHolidaysAndGivesMealMoney)
{
    FbQuery q(tr());
    ExecSQL(q, QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita Eins')"));
    q.close();
    const int mit = demo->_NeuerMitarbeiter(1, QStringLiteral("Muster"), QStringLiteral("Maria"), QStringLiteral("W"),
                                            PreisTag(1990, 1, 1), QStringLiteral("302"), 0, true, true);
    demo->_InsMitHis(mit, 1, PreisTag(2024, 1, 1), TDateTime(), QStringLiteral("G"), QStringLiteral("Leitung"),
                     Currency::fromCents(4000), 0);
    const int schicht = demo->_InsSchicht(1, QStringLiteral("0800"), 0, QStringLiteral("Früh"));
    // Wednesday 1 May 2024 is a public holiday.
    demo->_MitAnwesenheit(mit, schicht, PreisTag(2024, 4, 29), PreisTag(2024, 5, 4));
    // Sorting by the full date keeps April's 29 and 30 ahead of May's 2 and 3. The minimum of S is
    // 1 only if every row has its target minutes.
    EXPECT_EQ(PreisText(QStringLiteral("SELECT LIST(D, ',') || '/' || MIN(S) FROM (SELECT EXTRACT(DAY FROM VON) AS D, "
                                       "IIF(SOLLMINUTEN IS NULL, 0, 1) AS S FROM QJ_MITANW WHERE MIT_ID=%1 ORDER BY VON)")
                            .arg(mit)),
              QStringLiteral("29,30,2,3/1"));

    // The staff meal-money mode "from attendance" written by the running set counts: one
    // meal per attended day of February.
    const int preis = demo->_InsPreisEssengeldMitarbeiter(QStringLiteral("EGMX"), QStringLiteral("Mittag"),
                                                          Currency::fromCents(300));
    const int status = demo->_GetKalSta(QStringLiteral("M"), QStringLiteral("X"), QStringLiteral("mit Essen"));
    // The status carries the price, so it has to be linked before the run turns attended days into
    // amounts.
    demo->_SetKalstaInt(status, QStringLiteral("EGPREIS_ID"), preis);
    demo->_SetParHisIntDatum(2, 2, PreisTag(2024, 1, 1));
    // 1 March is a Friday and would make 22 days if the end counted; excluded, it leaves 21 x 3.00
    // = 63.00.
    demo->_SetPlaner(mit, QStringLiteral("M"), status, PreisTag(2024, 2, 1), PreisTag(2024, 3, 1));
    // Takes no arguments and works from what is stored, so price, status, mode and attendance must
    // all be written before it.
    demo->_EssengeldMitarbeiterAusAnwesenheit();
    EXPECT_EQ(PreisText(QStringLiteral("SELECT COUNT(*) || '/' || SUM(BETRAG) FROM QJ_ESSENGADR WHERE ADR_ID=%1")
                            .arg(mit)),
              QStringLiteral("21/63.00"));
}

}  // namespace
