// The triggers of the fee, debit, payment, meal-money and dunning tables on a database created
// from the definition: the monthly-charge duplicate check, the closing of weekly contracts, the
// clean-up of the income-step table, the meal-money amount and the dunning level.

#include "DefinitionDatabase.h"

#include "Exceptions.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

class FeesTest : public DefinitionTest {
protected:
    // A household with one guardian address and the children 1 and 2.
    void households()
    {
        db.execute("INSERT INTO QJ_ELTERN (ID) VALUES (1)");
        db.execute("INSERT INTO QJ_KIND (ID, ELT_ID) VALUES (1, 1)");
        db.execute("INSERT INTO QJ_KIND (ID, ELT_ID) VALUES (2, 1)");
        db.execute("INSERT INTO QJ_ADR (ID, KURZ, ART) VALUES (1, 'Zahler', '1')");
    }
    int count(const QString &sql) { return db.value(sql).toInt(); }
    // Money and other values as the engine prints them ("7.50"), empty for NULL.
    QString text(const QString &sql) { return db.value(sql).toString(); }
};

TEST_F(FeesTest, MonthlyChargeOncePerChildAndMonth)
{
    households();
    db.execute("INSERT INTO QJ_BEIMON (ID, KIND_ID, DATUM) VALUES (1, 1, '2024-03-01')");
    try {
        db.execute("INSERT INTO QJ_BEIMON (ID, KIND_ID, DATUM) VALUES (2, 1, '2024-03-01')");
        ADD_FAILURE() << "second row for the same child and month accepted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(
            QStringLiteral("Es existiiert bereits ein Wert fuer dieses Kind und diesen Monat.")))
            << e.message().toStdString();
    }
    // Another month of the child and the same month of another child are new rows.
    db.execute("INSERT INTO QJ_BEIMON (ID, KIND_ID, DATUM) VALUES (3, 1, '2024-04-01')");
    db.execute("INSERT INTO QJ_BEIMON (ID, KIND_ID, DATUM) VALUES (4, 2, '2024-03-01')");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_BEIMON"), 3);
}

// A new weekly contract ends the child's open ones on the day before it starts; contracts
// that start on or after that day stay open, since their end would lie before their start.
TEST_F(FeesTest, NewWeeklyContractClosesTheOpenOnes)
{
    households();
    struct Existing {
        int id;
        int kind;
        const char *von;
        const char *bis;           // nullptr: open
        const char *expectedBis;   // nullptr: still open
    };
    const Existing existing[] = {
        {1, 1, "2024-01-01", nullptr, "2024-02-29"},       // open: closed before the new start
        {2, 1, "2023-08-01", "2023-12-31", "2023-12-31"},  // already ended: kept
        {3, 1, nullptr, nullptr, "2024-02-29"},            // open without start: closed
        {4, 1, "2024-03-01", nullptr, nullptr},            // same start: stays open
        {5, 1, "2024-05-01", nullptr, nullptr},            // later start: stays open
        {6, 2, "2024-01-01", nullptr, nullptr},            // another child: untouched
    };
    for (const Existing &e : existing) {
        db.execute(QStringLiteral("INSERT INTO QJ_WOCHENV (ID, ELT_ID, KIND_ID, DATVON, DATBIS) "
                                  "VALUES (%1, 1, %2, %3, %4)")
                       .arg(e.id)
                       .arg(e.kind)
                       .arg(e.von ? QStringLiteral("'%1'").arg(QLatin1String(e.von)) : QStringLiteral("NULL"))
                       .arg(e.bis ? QStringLiteral("'%1'").arg(QLatin1String(e.bis)) : QStringLiteral("NULL")));
    }
    // Inserting the rows above has closed some of them already; reset the open ones.
    db.execute("UPDATE QJ_WOCHENV SET DATBIS = NULL WHERE ID IN (1, 3, 4, 5, 6)");

    db.execute("INSERT INTO QJ_WOCHENV (ID, ELT_ID, KIND_ID, DATVON) VALUES (10, 1, 1, '2024-03-01')");

    for (const Existing &e : existing) {
        const QVariant bis = db.value(QStringLiteral("SELECT DATBIS FROM QJ_WOCHENV WHERE ID = %1").arg(e.id));
        if (e.expectedBis)
            EXPECT_EQ(bis.toDate(), QDate::fromString(QLatin1String(e.expectedBis), Qt::ISODate)) << "contract " << e.id;
        else
            EXPECT_FALSE(bis.isValid()) << "contract " << e.id << " closed on " << bis.toString().toStdString();
    }
    EXPECT_FALSE(db.value("SELECT DATBIS FROM QJ_WOCHENV WHERE ID = 10").isValid());
}

// Deleting a column of the income-step table removes its steps and the household sizes that
// pointed to it; deleting a line removes its steps; the other steps stay.
TEST_F(FeesTest, IncomeStepColumnsAndLinesTakeTheirStepsAlong)
{
    households();
    db.execute("INSERT INTO QJ_BEISTUFE_S (ID, KURZ) VALUES (1, '2 Personen')");
    db.execute("INSERT INTO QJ_BEISTUFE_S (ID, KURZ) VALUES (2, '3 Personen')");
    db.execute("INSERT INTO QJ_BEISTUFE_Z (ID, KURZ) VALUES (1, 'Stufe 1')");
    db.execute("INSERT INTO QJ_BEISTUFE_Z (ID, KURZ) VALUES (2, 'Stufe 2')");
    db.execute("INSERT INTO QJ_BEISTUFE (ID, PERSONENANZ, BEISTUFE_Z_ID) VALUES (1, 1, 1)");
    db.execute("INSERT INTO QJ_BEISTUFE (ID, PERSONENANZ, BEISTUFE_Z_ID) VALUES (2, 1, 2)");
    db.execute("INSERT INTO QJ_BEISTUFE (ID, PERSONENANZ, BEISTUFE_Z_ID) VALUES (3, 2, 1)");
    db.execute("INSERT INTO QJ_BEISTUFE (ID, PERSONENANZ, BEISTUFE_Z_ID) VALUES (4, 2, 2)");
    db.execute("INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, PERSONENANZ) VALUES (1, 1, '2023-01-01', 1)");
    db.execute("INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, PERSONENANZ) VALUES (2, 1, '2024-01-01', 2)");

    db.execute("DELETE FROM QJ_BEISTUFE_S WHERE ID = 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_BEISTUFE WHERE ID IN (1, 2)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_BEISTUFE WHERE ID IN (3, 4)"), 2);
    EXPECT_FALSE(db.value("SELECT PERSONENANZ FROM QJ_ELTHIS WHERE ID = 1").isValid());
    EXPECT_EQ(count("SELECT PERSONENANZ FROM QJ_ELTHIS WHERE ID = 2"), 2);

    db.execute("DELETE FROM QJ_BEISTUFE_Z WHERE ID = 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_BEISTUFE WHERE ID = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_BEISTUFE WHERE ID = 4"), 1);
}

TEST_F(FeesTest, MealMoneyEntryComputesAmountAndPaid)
{
    households();
    struct Case {
        const char *values;  // ANZAHL, EBETRAG, BEZAHLT
        const char *betrag;
        const char *bezahlt;
    };
    const Case cases[] = {
        {"3, 2.50, NULL", "7.50", "0.00"},
        {"2, 1.25, 1.00", "2.50", "1.00"},
        {"0, 3.10, NULL", "0.00", "0.00"},
        {"NULL, 3.10, NULL", "", "0.00"},
    };
    int id = 0;
    for (const Case &c : cases) {
        ++id;
        db.execute(QStringLiteral("INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, ANZAHL, EBETRAG, BEZAHLT) "
                                  "VALUES (%1, 1, 1, '2024-03-01', %2)")
                       .arg(id)
                       .arg(QLatin1String(c.values)));
        EXPECT_EQ(text(QStringLiteral("SELECT CAST(BETRAG AS VARCHAR(20)) FROM QJ_EGEINGABE WHERE ID = %1").arg(id)),
                  QLatin1String(c.betrag))
            << c.values;
        EXPECT_EQ(text(QStringLiteral("SELECT CAST(BEZAHLT AS VARCHAR(20)) FROM QJ_EGEINGABE WHERE ID = %1").arg(id)),
                  QLatin1String(c.bezahlt))
            << c.values;
    }
    // A change of the count recomputes the amount; a cleared payment becomes 0 again.
    db.execute("UPDATE QJ_EGEINGABE SET ANZAHL = 4, BEZAHLT = NULL WHERE ID = 2");
    EXPECT_EQ(text("SELECT CAST(BETRAG AS VARCHAR(20)) FROM QJ_EGEINGABE WHERE ID = 2"), QStringLiteral("5.00"));
    EXPECT_EQ(text("SELECT CAST(BEZAHLT AS VARCHAR(20)) FROM QJ_EGEINGABE WHERE ID = 2"), QStringLiteral("0.00"));
}

// Deleting a dunning position lowers the level of the dunned debit position by one, never
// below 0; a position that was never dunned keeps its empty level.
TEST_F(FeesTest, DeletedDunningPositionLowersTheLevel)
{
    households();
    struct Case {
        int id;
        const char *stufe;     // MAHNSTUFE before
        const char *expected;  // after the dunning position is deleted
    };
    const Case cases[] = {{1, "2", "1"}, {2, "1", "0"}, {3, "0", "0"}, {4, "NULL", ""}};
    for (const Case &c : cases) {
        db.execute(QStringLiteral("INSERT INTO QJ_BEILISX (ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, MAHNSTUFE) "
                                  "VALUES (%1, 1, 1, 1, 'B', 100, %2)")
                       .arg(c.id)
                       .arg(QLatin1String(c.stufe)));
        db.execute(QStringLiteral("INSERT INTO QJ_MAHNX (ID, BEILISX_ID, MAHNSTUFE) VALUES (%1, %1, 1)").arg(c.id));
    }
    db.execute("DELETE FROM QJ_MAHNX");
    for (const Case &c : cases)
        EXPECT_EQ(text(QStringLiteral("SELECT MAHNSTUFE FROM QJ_BEILISX WHERE ID = %1").arg(c.id)),
                  QLatin1String(c.expected))
            << "position " << c.id;
}

// The debit, payer and payment triggers hand their rows to the debit procedures; every change
// must run through them without a type or parameter error.
TEST_F(FeesTest, DebitTriggersRunTheirProcedures)
{
    households();
    db.execute("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM) VALUES (1, 1, 1, '2024-03-01')");
    db.execute("INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, BETRAG, DATUM) "
               "VALUES (1, 1, 1, 1, 'B', 120, '2024-03-01')");
    db.execute("UPDATE QJ_BEILISY SET BETRAG = 130 WHERE ID = 1");
    db.execute("UPDATE QJ_BEILISY SET POSART = 'S', UPOSART = 2 WHERE ID = 1");
    db.execute("DELETE FROM QJ_BEILISY WHERE ID = 1");

    db.execute("INSERT INTO QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, VON, CALCMODUS, BETRAG, WOFUER) "
               "VALUES (1, 1, 1, 1, '2024-01-01', '%', 50, 'B')");
    db.execute("UPDATE QJ_BEIZAHL SET KIND_ID = 2, WOFUER = 'V' WHERE ID = 1");
    db.execute("DELETE FROM QJ_BEIZAHL WHERE ID = 1");

    db.execute("INSERT INTO QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, BETRAG) VALUES (1, 1, 1, 1, 50)");
    db.execute("INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID) VALUES (1, 1, 50, 'B', 1)");
    db.execute("INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID) VALUES (2, 1, 5, 'M', 1)");
    db.execute("DELETE FROM QJ_BEILISEX");
    db.execute("DELETE FROM QJ_BEILISE");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_BEILISEX"), 0);
}

}  // namespace
