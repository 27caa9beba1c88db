// Payment booking on an installed database: an amount spread over payer lines and dunning fees
// by the allocation rules, a payer's open lines paid up to a date with one receipt, and a
// failing booking leaving nothing behind.

#include "InstalledDatabaseTest.h"
#include "SchreibAktion.h"
#include "dm_Bezahlung.h"
#include "support/ZeilenText.h"

namespace {

// Payer 911 of household 1 with children 1 and 2; the user 905 books.
class Bezahlung : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (905, 'B', 'Bearbeiter')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (911, '1', 'Berg, Anna')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (912, '2', 'Berg, Tom')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 911)",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (2, 1, 'Berg, Ben')"});
        Datenbank().SetBearbeiterID(905);
    }
    // Month row Id of child Kind in the month Datum with one payer line Id of Zahler owing Soll
    // of which Ist is paid (SQL literals, NULL allowed); BEZAHLT of the month is Ist.
    void Zeile(int Id, const char *Datum, const char *Soll, const char *Ist, int Zahler = 911, int Kind = 1)
    {
        Execute({QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, GESAMT, BEZAHLT) "
                                "VALUES (%1, 1, %2, '%3', %4, %5)")
                     .arg(Id)
                     .arg(Kind)
                     .arg(QLatin1String(Datum), QLatin1String(Soll), QLatin1String(Ist)),
                 QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, "
                                "IST, DATUM) VALUES (%1, %1, %2, %3, 1, 'B', %4, %5, '%6')")
                     .arg(Id)
                     .arg(Zahler)
                     .arg(Kind)
                     .arg(QLatin1String(Soll), QLatin1String(Ist), QLatin1String(Datum))});
    }
    void Beleg(int Id, const char *Betrag)
    {
        Execute({QStringLiteral("INSERT INTO QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG) "
                                "VALUES (%1, 1, 1, 911, '2024-03-15', %2)")
                     .arg(Id)
                     .arg(QLatin1String(Betrag))});
    }
    // The rows of a select, columns joined by "|", rows by "; ", NULL as "-".
    QString Zeilen(const QString &SQL) { return ZeilenText(tr(), SQL); }
    QString Ist(int Zeile) { return Zeilen(QStringLiteral("SELECT IST FROM QJ_BEILISX WHERE ID=%1").arg(Zeile)); }
    QString Bezahlt(int Monat) { return Zeilen(QStringLiteral("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID=%1").arg(Monat)); }
    QString Zuordnungen(int Beleg)
    {
        return Zeilen(QStringLiteral("SELECT BEILISX_ID, BETRAG, POSART, KIND_ID, ELT_ID FROM QJ_BEILISEX "
                                     "WHERE BEILISE_ID=%1 ORDER BY ID")
                          .arg(Beleg));
    }
    // "date|user" of the booking stamp of a payer line or (Tabelle) dunning fee.
    QString Stempel(int Id, const char *Tabelle = "QJ_BEILISX")
    {
        return Zeilen(QStringLiteral("SELECT CAST(BEZ_AM AS DATE), BEZ_VON FROM %1 WHERE ID=%2")
                          .arg(QLatin1String(Tabelle))
                          .arg(Id));
    }
    Currency Verteile(int Beleg, const QList<TOffenerPosten> &Posten, Currency Betrag)
    {
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        const Currency rest = dmBezahlung().VerteileZahlung(aktion.Transaktion(), Beleg, Posten, Betrag);
        aktion.Commit();
        return rest;
    }
    Currency BezahleBis(int Kind, const char *Bis)
    {
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        const Currency betrag = dmBezahlung().BezahleBis(aktion.Transaktion(), 911, QStringLiteral("Auszug 7"),
                                                         QStringLiteral("Überweisung"), Kind, 1,
                                                         TDateTime::encodeDate(2024, 3, 20), DatumAusText(Bis));
        aktion.Commit();
        return betrag;
    }
    static TDateTime DatumAusText(const char *Iso)
    {
        const QDate d = QDate::fromString(QLatin1String(Iso), Qt::ISODate);
        return TDateTime::encodeDate(d.year(), d.month(), d.day());
    }
    static Currency Euro(const char *Text) { return Currency(QByteArray(Text).toInt()); }
};

// One payer line owing SOLL with IST paid, an amount spread over it.
struct ZuteilungsFall {
    const char *name;
    const char *soll, *ist;  // SQL literals
    const char *betrag;
    const char *neuesIst;
    const char *zuordnung;  // the allocation row's amount, "" for none
    const char *rest;
};

}  // namespace

// Each rule of the allocation to one item, for payments and for negative amounts: the line's
// new IST, the allocation row, the month's BEZAHLT and the receipt's REST. Every line walked is
// stamped, also where nothing was allocated. Deleting the receipt takes its allocations back and
// leaves each line as it was.
TEST_F(Bezahlung, AllocationRules)
{
    const ZuteilungsFall faelle[] = {
        // payments
        {"open 0", "50", "50", "30", "50", "", "30"},
        {"overpaid", "50", "70", "30", "70", "", "30"},
        {"rest = open", "50", "20", "30", "50", "30", "0"},
        {"rest > open > 0", "50", "20", "45", "50", "30", "15"},
        {"0 < rest < open", "50", "NULL", "20", "20", "20", "0"},
        // negative amounts
        {"credit item of the same size", "-10", "NULL", "-10", "-10", "-10", "0"},
        {"IST 0", "50", "0", "-10", "0", "", "-10"},
        {"IST empty", "50", "NULL", "-10", "-", "", "-10"},
        {"IST + rest = 0", "50", "30", "-30", "0", "-30", "0"},
        {"IST + rest < 0", "50", "30", "-45", "0", "-30", "-15"},  // rest -45 + 30
        {"IST + rest > 0", "50", "30", "-10", "20", "-10", "0"},
        // a credit paid out already takes nothing a second time: IST moves only by what is
        // allocated, else deleting the receipt would leave IST at 0 instead of -10
        {"credit paid out", "-10", "-10", "-10", "-10", "", "-10"},
    };
    int id = 100;
    for (const ZuteilungsFall &f : faelle) {
        SCOPED_TRACE(f.name);
        ++id;
        Zeile(id, "2024-01-01", f.soll, f.ist);
        Beleg(id, f.betrag);
        const QString vorher = Ist(id);
        EXPECT_EQ(Verteile(id, {{id, QStringLiteral("B")}}, Euro(f.betrag)), Euro(f.rest));
        EXPECT_EQ(Ist(id), f.neuesIst);
        EXPECT_EQ(Zuordnungen(id), *f.zuordnung ? QStringLiteral("%1|%2|B|1|1").arg(id).arg(QLatin1String(f.zuordnung))
                                                : QString());
        EXPECT_EQ(Zeilen(QStringLiteral("SELECT REST FROM QJ_BEILISE WHERE ID=%1").arg(id)), f.rest);
        EXPECT_EQ(Stempel(id), "15.03.2024|905");
        // BEZAHLT of the month was IST and moved with it; the empty one counts as 0
        EXPECT_EQ(Bezahlt(id), Ist(id) == u"-" ? QStringLiteral("0") : Ist(id));

        Execute({QStringLiteral("DELETE FROM QJ_BEILISE WHERE ID=%1").arg(id)});
        EXPECT_EQ(Ist(id) == u"-" ? QStringLiteral("0") : Ist(id), vorher == u"-" ? QStringLiteral("0") : vorher);
    }
}

// Items in list order: a dunning fee is paid through QJ_MAHNG and its allocation names no child;
// an id that does not exist is skipped; the walk stops where the amount is used up, so the last
// line is neither paid nor stamped. A negative amount then takes money back in list order.
TEST_F(Bezahlung, SpreadsOverItemsInListOrder)
{
    Execute({"INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, DATUM, SOLL) VALUES (7, 911, '2024-02-10', 5)"});
    Zeile(201, "2024-01-01", "50", "NULL");
    Zeile(202, "2024-02-01", "40", "10");
    Beleg(1, "40");
    const QList<TOffenerPosten> posten = {
        {7, QStringLiteral("M")}, {999, QStringLiteral("B")}, {201, QStringLiteral("B")}, {202, QStringLiteral("B")}};
    EXPECT_EQ(Verteile(1, posten, Currency(40)), Currency());
    EXPECT_EQ(Zuordnungen(1), "7|5|M|-|-; 201|35|B|1|1");  // 40 - 5 for the fee
    EXPECT_EQ(Zeilen("SELECT IST FROM QJ_MAHNG WHERE ID=7"), "5");
    EXPECT_EQ(Stempel(7, "QJ_MAHNG"), "15.03.2024|905");
    EXPECT_EQ(Ist(201) + ' ' + Bezahlt(201), "35 35");
    EXPECT_EQ(Ist(202) + ' ' + Stempel(202), "10 -|-");

    // -40: line 201 gives back its 35, line 202 the remaining 5 of its 10
    Beleg(2, "-40");
    EXPECT_EQ(Verteile(2, {{201, QStringLiteral("B")}, {202, QStringLiteral("B")}}, Currency(-40)), Currency());
    EXPECT_EQ(Zuordnungen(2), "201|-35|B|1|1; 202|-5|B|1|1");
    EXPECT_EQ(Ist(201) + ' ' + Ist(202), "0 5");
    EXPECT_EQ(Bezahlt(202), "5");
}

// 100 owed and 40 paid on two lines: one receipt of 60 with two allocations, REST 0.
TEST_F(Bezahlung, PaysWhatIsOpenUpToTheDate)
{
    Zeile(301, "2024-01-01", "50", "40");
    Zeile(302, "2024-02-01", "50", "NULL");
    Zeile(303, "2024-04-01", "50", "NULL");         // after the date
    Zeile(304, "2024-01-01", "20", "NULL", 912);     // another payer
    Zeile(305, "2024-01-01", "20", "NULL", 911, 2);  // another child
    EXPECT_EQ(BezahleBis(1, "2024-03-31"), Currency(60));
    EXPECT_EQ(Zeilen("SELECT ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, REST, BEZ, BELEG, ERFASSTVON, "
                     "CAST(ERFASSTAM AS DATE) FROM QJ_BEILISE"),
              "1|1|911|20.03.2024|60|0|Überweisung|Auszug 7|905|15.03.2024");
    const int beleg = Value("SELECT ID FROM QJ_BEILISE").toInt();
    EXPECT_EQ(Zuordnungen(beleg), "301|10|B|1|1; 302|50|B|1|1");
    EXPECT_EQ(Zeilen("SELECT ID, IST FROM QJ_BEILISX ORDER BY ID"), "301|50; 302|50; 303|-; 304|-; 305|-");
    EXPECT_EQ(Bezahlt(301) + ' ' + Bezahlt(302), "50 50");

    // nothing open any more: no receipt, 0
    EXPECT_EQ(BezahleBis(1, "2024-03-31"), Currency());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISE").toInt(), 1);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

// An overpaid line and a credit do not reduce the payment: every open line is paid in full,
// in the order of their months (then ids), and the surplus stays where it is. Set off against
// the open lines (owed 50 + 50 + 30 - 20 + 10 = 120 less paid 80) the receipt would be 40 and
// 50 of the open 90 would stay open and be dunned.
TEST_F(Bezahlung, OverpaidLineLeavesNoOtherLineOpen)
{
    Zeile(404, "2024-01-01", "50", "80");
    Zeile(403, "2024-02-01", "50", "0");
    Zeile(402, "2024-03-01", "30", "NULL");
    Zeile(401, "2024-03-01", "-20", "NULL");
    Zeile(400, "2024-03-01", "10", "NULL");
    EXPECT_EQ(BezahleBis(1, "2024-03-31"), Currency(90));  // 50 + 30 + 10
    const int beleg = Value("SELECT ID FROM QJ_BEILISE").toInt();
    EXPECT_EQ(Zuordnungen(beleg), "403|50|B|1|1; 400|10|B|1|1; 402|30|B|1|1");
    EXPECT_EQ(Zeilen("SELECT COUNT(*) FROM QJ_BEILISX WHERE COALESCE(SOLL, 0) > COALESCE(IST, 0)"), "0");
    EXPECT_EQ(Zeilen("SELECT IST FROM QJ_BEILISX WHERE ID IN (401, 404) ORDER BY ID"), "-; 80");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT REST FROM QJ_BEILISE WHERE ID=%1").arg(beleg)), "0");
}

// A booking that fails after its receipt and first allocation were written is rolled back with
// the caller's action: no receipt, no allocation, the lines unpaid; the next booking works.
TEST_F(Bezahlung, FailingBookingLeavesNoReceipt)
{
    Zeile(501, "2024-01-01", "50", "NULL");
    Zeile(502, "2024-02-01", "13", "NULL");
    Execute({"CREATE EXCEPTION E_ZAHLUNG_TEST 'Zuordnung abgelehnt'",
             "CREATE TRIGGER T_ZAHLUNG_TEST FOR QJ_BEILISEX BEFORE INSERT AS BEGIN "
             "IF (NEW.BETRAG = 13) THEN EXCEPTION E_ZAHLUNG_TEST; END"});
    EXPECT_ANY_THROW(BezahleBis(1, "2024-03-31"));
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    EXPECT_EQ(Zeilen("SELECT (SELECT COUNT(*) FROM QJ_BEILISE) + (SELECT COUNT(*) FROM QJ_BEILISEX) FROM RDB$DATABASE"),
              "0");
    EXPECT_EQ(Ist(501) + ' ' + Ist(502) + ' ' + Bezahlt(501), "- - -");

    dmBezahlungFree();  // its prepared statements would hold the table against the drop
    Execute({"DROP TRIGGER T_ZAHLUNG_TEST"});
    EXPECT_EQ(BezahleBis(1, "2024-03-31"), Currency(63));
    EXPECT_EQ(Ist(501) + ' ' + Ist(502), "50 13");
}
