// A returned direct debit on an installed database: a payer's run booked through the run
// procedure, then taken back by removing the payer from the run or keeping it marked, with or
// without a handling fee; the three refusals and a failing booking leave everything as it was.

#include "InstalledDatabaseTest.h"
#include "RueckbuchungDienst.h"
#include "SchreibAktion.h"
#include "support/ZeilenText.h"

namespace {

using RueckbuchungDienst::TAblehnung;
using RueckbuchungDienst::TRueckbuchung;

// Household 1 with child 1 and its first guardian 911, who pays; the user 905 books. Month rows
// 100 (March 2024: fee 120, meals 30 not paid yet) and 200 (April 2024, empty). Run 1 collected
// both lines of March from 911: 150 in one receipt with two allocations.
class Rueckbuchung : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (905, 'B', 'Bearbeiter')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (911, '1', 'Berg, Anna', 'L')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 911)",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')",
                 "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT, BEZAHLT) "
                 "VALUES (100, 1, 1, '2024-03-01', 150, 0)",
                 "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT, BEZAHLT) "
                 "VALUES (200, 1, 1, '2024-04-01', 0, 0)",
                 "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
                 "VALUES (1001, 100, 911, 1, 1, 'B', 120, 0, '2024-03-01')",
                 "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
                 "VALUES (1002, 100, 911, 1, 1, 'V', 30, NULL, '2024-03-01')",
                 "INSERT INTO QJ_DTA (ID, BEZ, DTAART) VALUES (1, 'SEPA März', 'L')",
                 "SELECT ASUMME FROM QJ_DTAX_2009(1, 1001, 0, 'Beitrag 03/2024', 'Kita Sonnenblume', 'März 2024', "
                 "'SEPA-1', 'SEPA-Lauf')",
                 "SELECT ASUMME FROM QJ_DTAX_2009(1, 1002, 0, 'Essen 03/2024', 'Kita Sonnenblume', 'März 2024', "
                 "'SEPA-1', 'SEPA-Lauf')"});
        Datenbank().SetBearbeiterID(905);
    }
    QString Zeilen(const QString &Sql) { return ZeilenText(tr(), Sql); }
    // Everything a return may change: the lines' IST, the month rows' BEZAHLT, the run's items,
    // payer lines, receipts with their allocations, and the source positions.
    QString Stand()
    {
        return Zeilen(QStringLiteral(
            "SELECT (SELECT LIST(ID || '=' || COALESCE(CAST(IST AS VARCHAR(20)), 'leer'), ' ') FROM QJ_BEILISX), "
            "(SELECT LIST(ID || '=' || BEZAHLT, ' ') FROM QJ_BEILIS WHERE ID IN (100, 200)), "
            "(SELECT LIST(BEILISX_ID || '=' || BETRAG, ' ') FROM QJ_DTAX), "
            "(SELECT LIST(BETRAG || '/' || COALESCE(CAST(RUECKBUCHUNG AS VARCHAR(30)), 'offen'), ' ') FROM QJ_DTAY), "
            "(SELECT LIST(BETRAG || '/' || BEZ, ' ') FROM QJ_BEILISE), "
            "(SELECT LIST(BETRAG, ' ') FROM QJ_BEILISEX), (SELECT COUNT(*) FROM QJ_BEILISY) FROM RDB$DATABASE"));
    }
    static TRueckbuchung Eingabe()
    {
        TRueckbuchung r;
        r.DtaID = 1;
        r.ZahlerID = 911;
        r.BezBetrag = QStringLiteral("Kita Sonnenblume - März 2024");
        r.Gebuehr = Currency::fromCents(450);
        r.BezGebuehr = QStringLiteral("Bearbeitungsgebühr");
        r.Monat = TDateTime::encodeDate(2024, 4, 17);
        return r;
    }
    std::optional<TAblehnung> Buchen(const TRueckbuchung &R)
    {
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        std::optional<TAblehnung> ablehnung = RueckbuchungDienst::Buchen(aktion, R);
        aktion.Commit();
        return ablehnung;
    }
};

}  // namespace

// The form shows the payer's total of the run and the two purpose lines.
TEST_F(Rueckbuchung, LoadsThePayersTotalAndPurposeAndNothingForAPayerOutsideTheRun)
{
    const auto zahler = RueckbuchungDienst::LadeZahler(tr(), 1, 911);
    ASSERT_TRUE(zahler);
    EXPECT_EQ(zahler->KindID, 1);
    EXPECT_EQ(zahler->EltID, 1);
    EXPECT_EQ(zahler->Betrag, Currency(150));
    EXPECT_EQ(zahler->Bez, QStringLiteral("Kita Sonnenblume - März 2024"));
    EXPECT_FALSE(RueckbuchungDienst::LadeZahler(tr(), 1, 905));
    CommitIfActive(tr());
}

// Each refusal is told before anything is written: no month row in the chosen month, a total not
// above 0, an empty description, a negative fee (it would credit the payer instead of charging).
TEST_F(Rueckbuchung, RefusalsWriteNothing)
{
    struct Fall {
        const char *name;
        std::function<void(TRueckbuchung &)> aendern;
        const char *vorher;  // a statement run before, "" for none
        TAblehnung::TFeld feld;
        QString meldung;
    };
    const Fall faelle[] = {
        {"no month row in May", [](TRueckbuchung &r) { r.Monat = TDateTime::encodeDate(2024, 5, 1); }, "",
         TAblehnung::Monat, QStringLiteral("Für diesen Monat kann keine Rückbuchung erfolgen.")},
        {"description of blanks", [](TRueckbuchung &r) { r.BezBetrag = QStringLiteral("  "); }, "",
         TAblehnung::Beschreibung,
         QStringLiteral("Das Feld Der folgende Wert soll zurückgebucht werden muss ausgefüllt werden.")},
        {"fee below 0", [](TRueckbuchung &r) { r.Gebuehr = Currency::fromCents(-450); }, "", TAblehnung::Gebuehr,
         QStringLiteral("Die Bearbeitungsgebühr darf nicht negativ sein.")},
        {"total 0 (last: the run stays changed)", [](TRueckbuchung &) {}, "UPDATE QJ_DTAY SET BETRAG=0",
         TAblehnung::Betrag, QStringLiteral("Der Betrag muss > 0 sein.")},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (*fall.vorher)
            Execute({QLatin1String(fall.vorher)});
        const QString vorher = Stand();
        TRueckbuchung r = Eingabe();
        fall.aendern(r);
        const std::optional<TAblehnung> ablehnung = Buchen(r);
        ASSERT_TRUE(ablehnung);
        EXPECT_EQ(ablehnung->Feld, fall.feld);
        EXPECT_EQ(ablehnung->Meldung, fall.meldung);
        EXPECT_EQ(Stand(), vorher);
    }
}

// Removing the payer from the run: its receipt with the allocations, its items and its payer
// line go; the allocations take back what they paid, so both lines are open again (the line
// whose IST was empty before the run now reads 0); the fee of 4,50 is a position "S" of April,
// which the database puts on a line of the household's first guardian. The run's total (230:
// 80 collected from others) loses the payer's 150.
TEST_F(Rueckbuchung, RemovingThePayerOpensTheLinesAgainAndChargesTheFee)
{
    Execute({"UPDATE QJ_DTA SET SUMME=230 WHERE ID=1"});
    ASSERT_EQ(Zeilen("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID=100"), "150");
    ASSERT_FALSE(Buchen(Eingabe()));
    EXPECT_EQ(Zeilen("SELECT SUMME FROM QJ_DTA WHERE ID=1"), "80");

    EXPECT_EQ(Zeilen("SELECT ID, IST FROM QJ_BEILISX WHERE BEILIS_ID=100 ORDER BY ID"), "1001|0; 1002|0");
    EXPECT_EQ(Zeilen("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID=100"), "0");
    EXPECT_EQ(Zeilen("SELECT (SELECT COUNT(*) FROM QJ_DTAX) + (SELECT COUNT(*) FROM QJ_DTAY) + "
                     "(SELECT COUNT(*) FROM QJ_BEILISE) + (SELECT COUNT(*) FROM QJ_BEILISEX) FROM RDB$DATABASE"),
              "0");
    EXPECT_EQ(Zeilen("SELECT BEILIS_ID, KIND_ID, ELT_ID, POSART, BETRAG, DATUM, ERFASSTVON, "
                     "CAST(ERFASSTAM AS DATE), BEZ, QUELLE, QUELLE_ID FROM QJ_BEILISY"),
              "200|1|1|S|4,5|01.04.2024|905|15.03.2024|Bearbeitungsgebühr Kita Sonnenblume - März 2024|H|-");
    EXPECT_EQ(Zeilen("SELECT ZAHLER_ID, POSART, SOLL FROM QJ_BEILISX WHERE BEILIS_ID=200"), "911|S|4,5");
}

// Keeping the payer in the run: the receipt stays with 0 and the text of the return, every
// allocation becomes 0, each line's IST drops by its item (120 - 120, 30 - 30), the month row is
// paid by the sum of its lines, the payer line carries the return time and the run's total
// stays. A fee of 0 writes no position.
TEST_F(Rueckbuchung, KeepingThePayerMarksTheReturnAndAFeeOfZeroWritesNothing)
{
    Execute({"UPDATE QJ_DTA SET SUMME=230 WHERE ID=1"});
    TRueckbuchung r = Eingabe();
    r.Entfernen = false;
    r.Gebuehr = Currency();
    ASSERT_FALSE(Buchen(r));
    EXPECT_EQ(Zeilen("SELECT SUMME FROM QJ_DTA WHERE ID=1"), "230") << "the payer stays in the run";

    EXPECT_EQ(Zeilen("SELECT ID, IST FROM QJ_BEILISX ORDER BY ID"), "1001|0; 1002|0");
    EXPECT_EQ(Zeilen("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID=100"), "0");
    EXPECT_EQ(Zeilen("SELECT BETRAG, BEZ FROM QJ_BEILISE"), "0|Rückbuchung vom 15.03.2024");
    EXPECT_EQ(Zeilen("SELECT BEILISX_ID, BETRAG FROM QJ_BEILISEX ORDER BY BEILISX_ID"), "1001|0; 1002|0");
    EXPECT_EQ(Zeilen("SELECT BEILISX_ID, BETRAG FROM QJ_DTAX ORDER BY BEILISX_ID"), "1001|120; 1002|30");
    EXPECT_EQ(Zeilen("SELECT BETRAG, CAST(RUECKBUCHUNG AS DATE) FROM QJ_DTAY"), "150|15.03.2024");
    EXPECT_EQ(Zeilen("SELECT COUNT(*) FROM QJ_BEILISY"), "0");

    // The same return once more would take the amounts back twice: refused, nothing written.
    const QString vorher = Stand();
    try {
        Buchen(r);
        FAIL() << "booked twice";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Diese Lastschrift wurde bereits zurückgebucht."));
    }
    EXPECT_EQ(Stand(), vorher);
}

// A line whose IST is empty when the return is booked (nothing recorded as paid) ends at minus
// the item's amount, as when the allocation is deleted: 0 - 30. Taken back literally
// ("IST = IST - 30") it would stay empty and the month row would lose the 30 from its sum.
TEST_F(Rueckbuchung, TakingBackFromAnEmptyPaidAmountCountsItAsZero)
{
    Execute({"UPDATE QJ_BEILISX SET IST=NULL WHERE ID=1002"});
    TRueckbuchung r = Eingabe();
    r.Entfernen = false;
    ASSERT_FALSE(Buchen(r));
    EXPECT_EQ(Zeilen("SELECT ID, IST FROM QJ_BEILISX WHERE BEILIS_ID=100 ORDER BY ID"), "1001|0; 1002|-30");
    EXPECT_EQ(Zeilen("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID=100"), "-30");
}

// A failure after the payer was taken out of the run (the fee's user does not exist) rolls the
// whole return back: the run, the receipt and the lines stay as they were.
TEST_F(Rueckbuchung, AFailingBookingLeavesNothingBooked)
{
    const QString vorher = Stand();
    Datenbank().SetBearbeiterID(999999);
    EXPECT_ANY_THROW(Buchen(Eingabe()));
    EXPECT_EQ(Stand(), vorher);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

// A debit that is not in the run says which: the payer taken out of the run meanwhile (by
// another workstation), a payer the run never collected from, and a run that does not exist.
TEST_F(Rueckbuchung, ADebitNotInTheRunOrARunThatDoesNotExistIsNamed)
{
    ASSERT_FALSE(Buchen(Eingabe()));
    const struct {
        int dta, zahler;
        QString meldung;
    } faelle[] = {
        {1, 911, QStringLiteral("Im Lauf \"SEPA März\" gibt es keine Lastschrift von Berg, Anna.")},
        {1, 905, QStringLiteral("Im Lauf \"SEPA März\" gibt es keine Lastschrift von Bearbeiter.")},
        {7, 911, QStringLiteral("Den Lauf Nr. 7 gibt es nicht (mehr).")},
    };
    const QString vorher = Stand();
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.meldung.toStdString());
        TRueckbuchung r = Eingabe();
        r.DtaID = fall.dta;
        r.ZahlerID = fall.zahler;
        try {
            Buchen(r);
            FAIL() << "booked";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), fall.meldung);
        }
        EXPECT_EQ(Stand(), vorher);
    }
}
