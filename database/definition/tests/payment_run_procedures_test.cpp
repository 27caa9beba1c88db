// Payment runs, bank-data checks, dunning and the household lock, on a database created from
// the definition: positions booked as paid by a run and taken back by its rollback, which
// positions each run kind selects, the fault texts of the bank checks, dunning levels and fees,
// and the household lock between two connections to the same file.

#include "DefinitionDatabase.h"

#include "FbQuery.h"
#include "FbTransaction.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

#include <future>

namespace {

// The run procedures put the current day after their receipt text, and the test appends this value
// to the expected text. The date comes from the machine that runs the test, so test and server
// must see the same day.
QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The rows of a select on `transaction`, columns joined by "|", rows by "; ", NULL as "-";
// values as the data layer shows them (amounts 2,5 and 30, dates 01.03.2024).
QString Rows(FbTransaction &transaction, const QString &sql)
{
    // The query runs on the caller's transaction, so it also sees rows that this transaction has
    // written but not yet committed. Several tests select from a procedure here, which means that
    // reading its rows is also what makes it book.
    FbQuery query(transaction);
    query.setSql(sql);
    query.execute();
    QStringList rows;
    // Testing for the end before reading lets an empty result come out as an empty string. That
    // differs from one row holding NULL, which gives "-", and the expectations rely on the
    // difference.
    while (!query.eof()) {
        QStringList columns;
        for (int i = 0; i < query.fieldCount(); ++i) {
            const FbField field = query.field(i);
            columns.append(field.isNull() ? QStringLiteral("-") : field.asText());
        }
        rows.append(columns.join(QLatin1Char('|')));
        query.next();
    }
    query.close();
    return rows.join(QStringLiteral("; "));
}

// Fixture of all tests here. Its helpers work in the one transaction that `db` holds, so what
// world() and position() insert is visible to the procedures at once, and a rollback removes it
// together with everything a run has booked.
class PaymentRunProcedures : public DefinitionTest {
protected:
    // Runs the statements in list order, so a row may refer to one that stands before it in the
    // list.
    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            db.execute(sql);
    }
    // Reads in the transaction that wrote the data. Workstation has a method of the same name that
    // reads through a connection of its own, and comparing the two shows what has been committed.
    QString rows(const QString &sql) { return Rows(*db.transaction, sql); }

    // Facility 1 (cost centre 7; fee kind 1 has cost centre 9 there), household 1 with child 1,
    // the direct-debit payer 10 and the transfer payer 11, run 1 and the month row 100 of
    // March 2024.
    void world()
    {
        // a new facility draws an address of its own from the generator: away from the fixed ids
        db.value(QStringLiteral("SELECT GEN_ID(QJ_ADR, 1000 - GEN_ID(QJ_ADR, 0)) FROM RDB$DATABASE"));
        // The step above adds the difference to 1000, so it lands on 1000 from any value; from
        // 1001 it adds -1. Generators keep their value on a rollback, yet world() can therefore be
        // called again afterwards. The month row starts with BEZAHLT 0, so what a run adds can be
        // read off directly.
        exec({QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ, KOSTENST_ID, MICOSLAUF) VALUES (1, 'Sonnenblume', 7, 2)"),
              QStringLiteral("INSERT INTO QJ_BEITRAG (ID, BETREUUNG, ART) VALUES (1, 'K', 'K35')"),
              QStringLiteral("INSERT INTO QJ_KITA_BK (KITA_ID, BEITRAG_ID, KOSTENST_ID) VALUES (1, 1, 9)"),
              QStringLiteral("INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie Berg')"),
              QStringLiteral("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')"),
              QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART, IBAN) "
                             "VALUES (10, '1', 'Berg, Anna', 'L', 'DE02120300000000202051')"),
              QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (11, 'Z', 'Jugendamt', 'E')"),
              QStringLiteral("INSERT INTO QJ_DTA (ID, BEZ) VALUES (1, 'SEPA März')"),
              QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, BEITRAG_ID, DATUM, BEZAHLT) "
                             "VALUES (100, 1, 1, 1, 1, '2024-03-01', 0)")});
    }
    // A payer position of month row 100; ist nullptr for none.
    void position(int id, int payer, const char *kind, const char *soll, const char *ist)
    {
        // The amounts go into the statement as bare numbers, while the kind is put in quotes; a
        // null `ist` becomes the word NULL, which is not the same as a received amount of 0. The
        // last arg() call fills %3 to %5 in one go. Month row, child and household are fixed, so
        // positions of another facility need an insert of their own.
        db.execute(QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, "
                                  "SOLL, IST, DATUM) VALUES (%1, 100, %2, 1, 1, '%3', %4, %5, '2024-03-01')")
                       .arg(id)
                       .arg(payer)
                       .arg(QLatin1String(kind), QLatin1String(soll),
                            ist ? QLatin1String(ist) : QLatin1String("NULL")));
    }
};

}  // namespace

// --- Paying single positions (the SEPA, direct-debit and export runs) -------------------------

TEST_F(PaymentRunProcedures, PayingPositionsBooksTheirOpenAmountsAndTheRollbackTakesThemBack)
{
    world();
    // Position 1001 owes 50 and has received 20, so 30 is open. Position 1002 owes nothing but has
    // received 10, which makes it a credit of -10. Together the payer is to be charged 20.
    position(1001, 10, "B", "50", "20");
    position(1002, 10, "V", "0", "10");

    // ASUMME is joined to a text inside the select, so it arrives with two decimals and a point
    // ("30.00") and not in the form Rows() gives to amounts ("30"). The id of the payment received
    // follows the bar.
    const QString pay = QStringLiteral("SELECT ASUMME || '|' || BEILISE_ID FROM QJ_DTAX_2009(1, %1, 0, 'Beitrag 03/2024', "
                                       "'Kita Sonnenblume', 'Maerz 2024', 'SEPA-1', 'SEPA-Lauf')");
    // Only the start is compared, because the id after the bar is not known beforehand. It is
    // needed again below, where both calls must have returned the same one.
    const QString first = rows(pay.arg(1001));
    EXPECT_TRUE(first.startsWith(QStringLiteral("30.00|"))) << qPrintable(first);
    const QString credit = rows(pay.arg(1002));
    EXPECT_TRUE(credit.startsWith(QStringLiteral("-10.00|"))) << qPrintable(credit);
    // one payment received for payer and child, the same for both positions
    EXPECT_EQ(first.section(QLatin1Char('|'), 1), credit.section(QLatin1Char('|'), 1));

    // Booking brings IST to SOLL in both directions: 20 + 30 = 50 for the open position and 10 -
    // 10 = 0 for the credit.
    EXPECT_EQ(rows("SELECT ID, SOLL, IST FROM QJ_BEILISX ORDER BY ID"), "1001|50|50; 1002|0|0");
    // The month row started at 0 and received 30 and then -10.
    EXPECT_EQ(rows("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID = 100"), "20");
    // QJ_DTAX keeps one row for each position with its signed amount. It records how much of IST
    // came from the run.
    EXPECT_EQ(rows("SELECT ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ FROM QJ_DTAX ORDER BY BEILISX_ID"),
              "10|1001|30|01.03.2024|B|Beitrag 03/2024; 10|1002|-10|01.03.2024|V|Beitrag 03/2024");
    // The two calls share one QJ_DTAY row for the payer, which has grown to 30 - 10 = 20. Its cost
    // centre is 0 here, whereas the runs over a whole month row further down book to 7 or 9.
    EXPECT_EQ(rows("SELECT ZAHLER_ID, BETRAG, KOSTENST_ID, VZWECK1, VZWECK2 FROM QJ_DTAY"),
              "10|20|0|Kita Sonnenblume|Maerz 2024");
    // The payment received also holds the net 20. Its day is compared inside the select, after a
    // cast that drops the time, so the server's own date decides; the data layer shows the truth
    // value as "True".
    EXPECT_EQ(rows("SELECT DTA_ID, ZAHLER_ID, ELT_ID, KIND_ID, BETRAG, BELEG, BEZ, "
                   "CAST(DATUM AS DATE) = CURRENT_DATE FROM QJ_BEILISE"),
              "1|10|1|1|20|SEPA-1|SEPA-Lauf|True");
    // The split of the payment received over its positions: 30 and -10 add up to the 20 of the row
    // it belongs to.
    EXPECT_EQ(rows("SELECT BEILISX_ID, BETRAG, POSART, ELT_ID, KIND_ID FROM QJ_BEILISEX ORDER BY BEILISX_ID"),
              "1001|30|B|1|1; 1002|-10|V|1|1");

    // The rollback takes the run's id and must find everything that the two calls have written.
    EXPECT_EQ(rows("SELECT ASTATUS FROM QJ_DTA_ROLLBACK(1)"), "X");
    // IST returns to 20 and 10, the amounts received before the run, and not to 0. Only the run's
    // own share is taken back.
    EXPECT_EQ(rows("SELECT ID, SOLL, IST FROM QJ_BEILISX ORDER BY ID"), "1001|50|20; 1002|0|10");
    EXPECT_EQ(rows("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID = 100"), "0");
    // Counts cannot be negative, so a sum of 0 proves that each of the five tables is empty. That
    // includes QJ_DTA, whose row world() had created: the rollback removes the run itself too.
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM QJ_DTA) + (SELECT COUNT(*) FROM QJ_DTAX) + (SELECT COUNT(*) FROM QJ_DTAY)"
                   " + (SELECT COUNT(*) FROM QJ_BEILISE) + (SELECT COUNT(*) FROM QJ_BEILISEX) FROM RDB$DATABASE"),
              "0");
}

// Runs every procedure against the same four positions. What a case selects depends on the payer's
// way of paying, the position kind, the sign of the open amount and whether anything is open at
// all.
TEST_F(PaymentRunProcedures, EachRunKindPaysItsOwnPositionsOfTheMonth)
{
    // An empty `paid` marks a call that must find nothing; the checks of receipt and month row are
    // then left out.
    struct RunCase {
        const char *call;     // the procedure call for run 1 and month row 100
        const char *sum;      // ASUMME
        const char *paid;     // the positions booked, by id
        const char *receipt;  // the receipt text before the day
    };
    // 2001 direct debit 100 (fee), 2002 direct debit credit -15 (meals), 2003 transfer 40 (fee),
    // 2004 direct debit settled (other costs)
    const RunCase cases[] = {
        {"QJ_DTAX_DTA(1, 100, '2024-03-01', '', 'B1', 'Lastschrift', 'V1', 'V2', 1)", "100", "2001", "DTA "},
        {"QJ_DTAX_DTA(1, 100, '2024-03-01', '', 'B1', 'Gutschrift', 'V1', 'V2', 0)", "-15", "2002", "DTA "},
        {"QJ_DTAX_DTA(1, 100, '2024-03-01', 'V', 'B1', 'Lastschrift', 'V1', 'V2', 1)", "0", "", ""},
        {"QJ_DTAX_DTA2IN1(1, 100, '2024-03-01', '', 'B1', 'Lastschrift', 'V1', 'V2', 1)", "85", "2001, 2002, 2004", "DTA "},
        {"QJ_DTAX_DTA2IN1(1, 100, '2024-03-01', '', 'B1', 'Gutschrift', 'V1', 'V2', 0)", "0", "", ""},
        {"QJ_DTAX_MICOS(1, 100, '2024-03-01', 'B1', 'Micos', 'LE', 'V1', 'V2', 0)", "125", "2001, 2002, 2003", "MICOS "},
        {"QJ_DTAX_MICOS(1, 100, '2024-03-01', 'B1', 'Micos', 'E', 'V1', 'V2', 0)", "40", "2003", "MICOS "},
        {"QJ_DTAX_ALLGEMEIN(1, 100, '2024-03-01', 'Kasse ', 'B1', 'Kasse', 'V1', 'V2')", "125", "2001, 2002, 2003, 2004", "Kasse"},
        {"QJ_DTAX_POSMASKE(1, 100, '2024-03-01', 'Lauf', 'B1', 'Lauf', 'V1', 'V2', 'BS')", "140", "2001, 2003, 2004", "Lauf"},
        {"QJ_DTAX_LUMO(1, 100, '2024-03-01', 'B', 'B1', 'Lumo', 'L', 'V1', 'V2', 0)", "100", "2001", "Kassenlauf "},
        {"QJ_DTAX_A4O(1, 100, 'B1', 'BV')", "125", "2001, 2002, 2003", "Kassenlauf "},
        {"QJ_DTAX_DATEV(1, 100, 'B1', 'S')", "0", "", ""},
    };
    // The sums are net amounts. 125 is 100 - 15 + 40, 85 is 100 - 15 without the transfer payer,
    // and 140 is 100 + 40 for the kinds B and S. Position 2004 adds 0 wherever it is listed: some
    // procedures book a settled position as well, others pass over it, so the id list tells more
    // than the sum.
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.call);
        world();
        // Payer 10 pays by "L" and payer 11 by "E", which is what the run letters 'L', 'E' and
        // 'LE' select by. Position 2003 has NULL as its received amount, so each run that takes it
        // must treat NULL as 0 to arrive at 40.
        position(2001, 10, "B", "100", "0");
        position(2002, 10, "V", "0", "15");
        position(2003, 11, "B", "40", nullptr);
        position(2004, 10, "S", "25", "25");

        // This select executes the run. It has to come first, since the checks below read what it
        // has booked.
        EXPECT_EQ(rows(QStringLiteral("SELECT ASUMME FROM ") + QLatin1String(c.call)), QLatin1String(c.sum));
        // LIST gives NULL when there are no rows, and COALESCE turns that into the empty string of
        // the cases that pay nothing. The inner select puts the ids in order.
        EXPECT_EQ(rows("SELECT COALESCE(LIST(BEILISX_ID, ', '), '') FROM (SELECT BEILISX_ID FROM QJ_DTAX ORDER BY BEILISX_ID)"),
                  QLatin1String(c.paid));
        // The settled check below uses IS DISTINCT FROM because a comparison with <> yields
        // unknown for NULL: a position whose IST had stayed NULL would then slip through the
        // count.
        if (*c.paid) {
            // A single text from LIST(DISTINCT ...) means that all receipts of the run carry the
            // same one, even where two payers were booked. Blanks count: "DTA " is followed by a
            // space and the day, "Kasse" by the day at once.
            EXPECT_EQ(rows("SELECT LIST(DISTINCT BEZ) FROM QJ_BEILISE"), QLatin1String(c.receipt) + Today());
            // every paid position is settled, and the month received what the run booked
            EXPECT_EQ(rows("SELECT COUNT(*) FROM QJ_BEILISX X JOIN QJ_DTAX D ON D.BEILISX_ID = X.ID "
                           "WHERE X.IST IS DISTINCT FROM X.SOLL"),
                      "0");
            // The month row began at 0, so BEZAHLT must equal the sum the run reported, -15 for
            // the credit run included.
            EXPECT_EQ(rows("SELECT BEZAHLT FROM QJ_BEILIS WHERE ID = 100"), QLatin1String(c.sum));
        }
        // Drops the world and the bookings of this case, so that the next one can insert the same
        // ids again.
        db.transaction->rollback();
    }
}

TEST_F(PaymentRunProcedures, CostCentresAndVoucherTextsOfTheExportRuns)
{
    world();
    // Three positions of one payer, one for each kind that matters here: the fee of 100, and 20
    // and 30 of other kinds, which together make 50.
    position(3001, 10, "B", "100", "0");
    position(3002, 10, "V", "20", "0");
    position(3003, 10, "Z", "30", "0");
    // A fee position books to the fee kind's cost centre; the positions after it keep the
    // facility's (the fee's cost centre must not carry over).
    EXPECT_EQ(rows("SELECT ASUMME FROM QJ_DTAX_MICOS(1, 100, '2024-03-01', 'B1', 'Micos', 'L', 'V1', 'V2', 1)"),
              "150");
    // The fee's 100 goes to cost centre 9 from QJ_KITA_BK, while 20 + 30 stay on the facility's 7.
    // If the 9 carried over to the later positions, there would be one row of 150.
    EXPECT_EQ(rows("SELECT KOSTENST_ID, BETRAG FROM QJ_DTAY ORDER BY KOSTENST_ID"), "7|50; 9|100");
    db.transaction->rollback();

    world();
    position(3001, 10, "B", "100", "0");
    position(3002, 10, "V", "20", "0");
    // With an empty kind filter this run takes both positions; with 'B' it took only the fee in
    // the test above.
    EXPECT_EQ(rows("SELECT ASUMME FROM QJ_DTAX_LUMO(1, 100, '2024-03-01', '', 'B1', 'Lumo', 'L', 'V1', 'V2', 1)"),
              "120");
    // Unlike the run before, this one leaves the fee on the facility's cost centre, so 100 + 20
    // meet in one row.
    EXPECT_EQ(rows("SELECT KOSTENST_ID, BETRAG FROM QJ_DTAY"), "7|120");
    db.transaction->rollback();

    // The position text of the accounting exports is the voucher of the child's contract;
    // a contract that starts within the month counts for it.
    world();
    position(3001, 10, "B", "100", "0");
    // The month row is dated 1 March and the contract begins on the 15th. The contract is found
    // only if the whole month is searched and not just its first day.
    db.execute(QStringLiteral("INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART, GUTSCHEIN) "
                              "VALUES (50, 1, 1, 'B', '2024-03-15', 1, 1, 'GS-4711')"));
    EXPECT_EQ(rows("SELECT ASUMME FROM QJ_DTAX_DATEV(1, 100, 'Beleg 3', 'B')"), "100");
    EXPECT_EQ(rows("SELECT BEZ FROM QJ_DTAX"), "GS-4711");
    // The call takes no purpose texts, so VZWECK1 stays NULL, and the fee is booked to the
    // facility's cost centre 7 and not to 9.
    EXPECT_EQ(rows("SELECT KOSTENST_ID, VZWECK1 FROM QJ_DTAY"), "7|-");
    // The third argument of the call ends up as the voucher number of the payment received.
    EXPECT_EQ(rows("SELECT BELEG FROM QJ_BEILISE"), "Beleg 3");
}

// --- Bank-data checks --------------------------------------------------------------------------

TEST_F(PaymentRunProcedures, BankChecksNameEachFault)
{
    // `columns` is placed between the brackets of VALUES as it stands, so it carries its own
    // quotes and NULLs. `faults` holds one "name|text" pair for each fault, in the order the
    // procedure returns them, and is empty when nothing is wrong.
    struct PayerCase {
        const char *columns;  // the address's values for ID, ART, KURZ, ZAHLART, BLZ, KONTO, IBAN, BVAKTENZ
        int checkPersonAccount;
        const char *faults;
    };
    // An empty name is replaced by kind and id, as for 17. Once a bank code is given, the account
    // is asked for and not the IBAN (19, 20). The personal account matters only when the check is
    // switched on, and then for the transfer payer 23 as well, who needs no bank data. Blank or
    // empty values count as missing, just like NULL.
    const PayerCase cases[] = {
        {"17, 'Z', '', NULL, NULL, NULL, NULL, NULL", 0,
         "ADR_ART Z ADR_ID=17|Kurzname ist leer.; ADR_ART Z ADR_ID=17|Zahlart nicht zugeordnet."},
        {"18, '1', 'Müller, Jörg', 'L', '', '', '', NULL", 0, "Müller, Jörg|IBAN nicht belegt."},
        {"19, '1', 'O''Neill', 'L', '37040044', ' ', NULL, NULL", 0, "O'Neill|Konto nicht belegt."},
        {"20, '1', 'Berg', 'L', '37040044', '532013000', NULL, NULL", 0, ""},
        {"21, '1', 'Berg', 'L', NULL, NULL, 'DE02120300000000202051', NULL", 1, "Berg|Personenkonto nicht belegt."},
        {"22, '1', 'Berg', 'L', NULL, NULL, 'DE02120300000000202051', '10022'", 1, ""},
        {"23, '1', 'Berg', 'E', NULL, NULL, NULL, ''", 1, "Berg|Personenkonto nicht belegt."},
        {"24, '1', 'Berg', ' ', NULL, NULL, NULL, NULL", 0, "Berg|Zahlart nicht zugeordnet."},
    };
    for (const PayerCase &c : cases) {
        SCOPED_TRACE(c.columns);
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART, BLZ, KONTO, IBAN, BVAKTENZ) VALUES (%1)")
                       .arg(QString::fromUtf8(c.columns)));
        // The id is the text before the first comma, so each case names it only once.
        const QString id = QString::fromUtf8(c.columns).section(QLatin1Char(','), 0, 0);
        EXPECT_EQ(rows(QStringLiteral("SELECT AZAHLER_KURZ, AFEHLER FROM QJ_CHECK_BANKV(%1, %2)")
                           .arg(c.checkPersonAccount)
                           .arg(id)),
                  QString::fromUtf8(c.faults));
        // The next payer of the same name and kind replaces it (a name is unique within its kind).
        db.execute(QStringLiteral("DELETE FROM QJ_ADR WHERE ID = %1").arg(id));
    }
    // An unknown address gives no row at all, so an empty answer does not prove that the payer
    // exists.
    EXPECT_EQ(rows("SELECT * FROM QJ_CHECK_BANKV(1, 999)"), "");
}

TEST_F(PaymentRunProcedures, BankChecksOfARunCoverItsPayers)
{
    // Payer 10 has no position in this test and so must not show up in any of the lists. Facility
    // 2 belongs to run kind 3, which keeps its payer 11 out of the check for kind 2.
    world();
    exec({QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ, MICOSLAUF) VALUES (2, 'Regenbogen', 3)"),
          QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (12, 'Z', 'Sozialamt', 'L')"),
          QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (13, 'Z', 'Stiftung')"),
          QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM) VALUES (200, 1, 1, 2, '2024-03-01')")});
    position(4001, 12, "B", "30", nullptr);  // open in facility 1
    position(4002, 13, "B", "30", "30");     // settled in facility 1
    // Written out in full because position() books to month row 100 only, and this one belongs to
    // row 200 of facility 2.
    db.execute(QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST) "
                              "VALUES (4003, 200, 11, 1, 1, 'B', 10, 0)"));  // open in facility 2

    // facilities of run kind 2: the open positions' payers only
    EXPECT_EQ(rows("SELECT AZAHLER_ID, AZAHLER_KURZ, AFEHLER FROM QJ_CHECK_BANKVM(1, 2)"),
              "12|Sozialamt|IBAN nicht belegt.; 12|Sozialamt|Personenkonto nicht belegt.");
    // the payers of a facility's months, open or not; facility 0 takes all
    EXPECT_EQ(rows("SELECT AZAHLER_ID, AFEHLER FROM QJ_CHECK_BANKVD(0, 1)"),
              "12|IBAN nicht belegt.; 13|Zahlart nicht zugeordnet.");
    // With the personal account check on and all facilities taken, payer 11 appears too. DISTINCT
    // is needed because a payer has one row for each fault; payer 12 has two.
    EXPECT_EQ(rows("SELECT DISTINCT AZAHLER_ID FROM QJ_CHECK_BANKVD(1, 0) ORDER BY 1"), "11; 12; 13");
}

// --- Dunning -----------------------------------------------------------------------------------

TEST_F(PaymentRunProcedures, DunningFeePerLevel)
{
    // WERT is text, so the procedure has to read the number itself. Both "2,5" and "7.25" are
    // accepted, a word counts as 0, and level 3 has no parameter at all.
    exec({QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (101, 'MAHN_GEBUEHR_1', '1')"),
          QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (102, 'MAHN_GEBUEHR_2', '2,5')"),
          QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (104, 'MAHN_GEBUEHR_4', 'drei')"),
          QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (112, 'MAHN_GEBUEHR_12', '7.25')")});
    // The level is kept as text so that NULL can be put into the call like a number. Level 12
    // shows that the whole number makes up the parameter name: taking only its last digit would
    // find the fee 2,5.
    struct {
        const char *level;
        const char *fee;
    } const cases[] = {{"1", "1"}, {"2", "2,5"}, {"3", "0"}, {"4", "0"}, {"NULL", "0"}, {"12", "7,25"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(rows(QStringLiteral("SELECT AMAHNGEBUEHR FROM QJ_MAHNGEBUEHR(%1)").arg(QLatin1String(c.level))),
                  QLatin1String(c.fee));
    }

    // a fee of 0 is not charged
    EXPECT_EQ(rows("SELECT I, ARESULT, AFEHLER FROM QJ_MAHNUNG_MK(10, 1, 1, 5, '2024-05-20', 0)"),
              "0|1|Mahngebuehr=0");
    // The call above answered with id 0 and a reason, and must not have left a fee row of 0
    // behind.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM QJ_MAHNX"), "0");
}

TEST_F(PaymentRunProcedures, DunningIsRefusedWithItsReason)
{
    world();
    // The 8 open here lie between the two minimum amounts used for payer 10 below, 10 and 1.
    position(5001, 10, "B", "8", "0");
    // Payers 14 and 15 have no positions. That they are answered with 2 and 5, and not with the
    // missed minimum, shows that stop and block are tested before the amounts.
    exec({QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MAHNSTOP) VALUES (14, 'Z', 'Stop', 'J')"),
          QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MAHNSPERRE) VALUES (15, 'Z', 'Sperre', 'J')"),
          QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (16, 'Z', 'Neu')"),
          QStringLiteral("INSERT INTO QJ_MAHN (ID, DATUM, KURZ) VALUES (50, '2024-05-10', 'Mai')"),
          QStringLiteral("INSERT INTO QJ_MAHNK (ID, MAHN_ID, ZAHLER_ID, DATUM, KITA_ID) VALUES (50, 50, 16, '2024-05-10', 1)")});
    // The last three arguments are the least number of days between letters, the highest level and
    // the least sum. Payer 16 had a letter on 10 May: 20 May is 10 days later and refused, 24 May
    // is exactly 14 days later and accepted. The closing day itself is excluded, so with 1 March
    // the position of that day drops out and even a minimum of 1 is missed.
    struct {
        const char *call;
        const char *result;
    } const cases[] = {
        {"QJ_MAHNUNG(99, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 10)", "1|ZAHLER_ID existiert nicht."},
        {"QJ_MAHNUNG(14, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 10)", "2|Zahler hat Mahnstop."},
        {"QJ_MAHNUNG(15, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 10)", "5|Zahler hat Mahnsperre."},
        {"QJ_MAHNUNG(16, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 0)", "3|Mindestmahnabstand unterschritten."},
        {"QJ_MAHNUNG1(16, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 0)", "3|Mindestmahnabstand unterschritten."},
        {"QJ_MAHNUNG_KITA(1, 16, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 0)", "3|Mindestmahnabstand unterschritten."},
        // only the letters of the facility count for it
        {"QJ_MAHNUNG_KITA(2, 16, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 0)", "0|-"},
        {"QJ_MAHNUNG(16, 0, '2024-05-24', 'Juni', '2024-05-01', 14, 3, 0)", "0|-"},
        {"QJ_MAHNUNG(10, 0, '2024-05-20', 'Juni', '2024-05-01', 14, 3, 10)", "4|Mindestmahnsumme nicht erreicht."},
        // positions from the closing day on are not dunned
        {"QJ_MAHNUNG(10, 0, '2024-05-20', 'Juni', '2024-03-01', 14, 3, 1)", "4|Mindestmahnsumme nicht erreicht."},
    };
    // The cases share one transaction and build on the same letter of 10 May, so a call that wrote
    // a letter would disturb those after it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(rows(QStringLiteral("SELECT ARESULT, AFEHLER FROM ") + QLatin1String(c.call)), QLatin1String(c.result));
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM QJ_MAHNK"), "1");  // the refused runs wrote no letter
}

TEST_F(PaymentRunProcedures, DunningRaisesLevelsChargesTheFeeAndStopsAtTheMaximum)
{
    world();
    // Each fee equals its level, so a charged amount tells directly which level it was taken from.
    exec({QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (101, 'MAHN_GEBUEHR_1', '1')"),
          QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (102, 'MAHN_GEBUEHR_2', '2')"),
          QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (103, 'MAHN_GEBUEHR_3', '3')")});
    // Open are 100 - 40 = 60 and, with a NULL receipt, the whole 20, which makes the 80 expected
    // below. The first position has never been dunned, the second already stands at level 1.
    position(6001, 10, "B", "100", "40");
    position(6002, 10, "V", "20", nullptr);
    position(6003, 10, "S", "20", "20");  // settled: not dunned
    db.execute(QStringLiteral("UPDATE QJ_BEILISX SET MAHNSTUFE = 1 WHERE ID = 6002"));

    // Run id 0 asks for a new run. The new ids are only tested for being positive, and the fee is
    // not part of the 80.
    EXPECT_EQ(rows("SELECT ANEW_MAHN_ID > 0, ANEW_MAHNK_ID > 0, AMAHN_SUMME, ARESULT, AFEHLER "
                   "FROM QJ_MAHNUNG(10, 0, '2024-05-20', 'Mahnlauf Mai', '2024-05-01', 14, 3, 10)"),
              "True|True|80|0|-");
    EXPECT_EQ(rows("SELECT DATUM, KURZ FROM QJ_MAHN"), "20.05.2024|Mahnlauf Mai");
    // The letter takes the highest level among its positions, here 2, and the fee that belongs to
    // it. Child and facility stay NULL because this kind of letter covers all of the payer's
    // positions.
    EXPECT_EQ(rows("SELECT ZAHLER_ID, MAHNSTUFE, MAHNGEBUEHR, DATUM, MAHNUNGBIS, KIND_ID, KITA_ID FROM QJ_MAHNK"),
              "10|2|2|20.05.2024|01.05.2024|-|-");
    // Every open position rises by one from its own level, NULL to 1 and 1 to 2. The settled one
    // keeps NULL in both fields.
    EXPECT_EQ(rows("SELECT ID, MAHNSTUFE, MAHNDATUM FROM QJ_BEILISX ORDER BY ID"),
              "6001|1|20.05.2024; 6002|2|20.05.2024; 6003|-|-");
    // The letter keeps a copy of each position as it stood. The fee is a row of its own, kind M
    // without a position, dated with the closing day and not with the day of the letter.
    EXPECT_EQ(rows("SELECT BEILISX_ID, BETRAG, MAHNSTUFE, WOFUER, SOLL, IST, DATUM FROM QJ_MAHNX ORDER BY ID"),
              "6001|60|1|B|100|40|01.03.2024; 6002|20|2|V|20|-|01.03.2024; "
              "-|2|-|M|2|-|01.05.2024");
    EXPECT_EQ(rows("SELECT ZAHLER_ID, DATUM, SOLL FROM QJ_MAHNG"), "10|20.05.2024|2");
    // The highest level reached is 2, below the maximum of 3, so the payer is not stopped yet.
    EXPECT_EQ(rows("SELECT MAHNSTOP FROM QJ_ADR WHERE ID = 10"), "-");

    // into the same run: a level at the maximum stays there, and the payer is stopped
    db.execute(QStringLiteral("UPDATE QJ_BEILISX SET MAHNSTUFE = 3 WHERE ID = 6002"));
    // Run id 1 is the run created by the first call, so no second QJ_MAHN row is needed. 20 June
    // keeps the distance of 14 days, and the sum is 80 again: the fee of the first letter is not
    // dunned along with it.
    EXPECT_EQ(rows("SELECT AMAHN_SUMME, ARESULT FROM QJ_MAHNUNG(10, 1, '2024-06-20', 'Juni', '2024-05-01', 14, 3, 10)"),
              "80|0");
    EXPECT_EQ(rows("SELECT ID, MAHNSTUFE FROM QJ_BEILISX WHERE ID < 6003 ORDER BY ID"), "6001|2; 6002|3");
    EXPECT_EQ(rows("SELECT MAHNSTOP FROM QJ_ADR WHERE ID = 10"), "J");
    // The letter belongs to the first run but has its own day, and it charges the fee of level 3.
    EXPECT_EQ(rows("SELECT MAHN_ID, MAHNSTUFE, MAHNGEBUEHR FROM QJ_MAHNK WHERE DATUM = '2024-06-20'"), "1|3|3");
    // The stop set by the second letter now refuses the third, although its date is far enough
    // away.
    EXPECT_EQ(rows("SELECT ARESULT, AFEHLER FROM QJ_MAHNUNG(10, 0, '2024-07-20', 'Juli', '2024-05-01', 14, 3, 10)"),
              "2|Zahler hat Mahnstop.");

    // deleting a letter's positions lowers the levels again
    db.execute(QStringLiteral("DELETE FROM QJ_MAHNK WHERE DATUM = '2024-06-20'"));
    // Both positions of the deleted letter go down by one, also 6002, which that letter had left
    // at 3.
    EXPECT_EQ(rows("SELECT ID, MAHNSTUFE FROM QJ_BEILISX WHERE ID < 6003 ORDER BY ID"), "6001|1; 6002|2");
}

TEST_F(PaymentRunProcedures, DunningPerChildAndPerFacility)
{
    world();
    // Household 1 gets a second child in facility 2 with 30 open, next to the first child's 50 in
    // facility 1. One payer therefore has two children and two facilities to be kept apart.
    exec({QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (101, 'MAHN_GEBUEHR_1', '1,5')"),
          QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (2, 'Regenbogen')"),
          QStringLiteral("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (2, 1, 'Berg, Leo')"),
          QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM) VALUES (200, 1, 2, 2, '2024-03-01')"),
          QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
                         "VALUES (7002, 200, 10, 2, 1, 'B', 30, '2024-03-01')")});
    position(7001, 10, "B", "50", "0");

    // one letter per child, each with its fee
    EXPECT_EQ(rows("SELECT AMAHN_SUMME, ARESULT FROM QJ_MAHNUNG1(10, 0, '2024-05-20', 'Mai', '2024-05-01', 14, 3, 10)"),
              "80|0");
    // Each child's letter has its own level and the full fee; the facility stays NULL because the
    // call did not name one.
    EXPECT_EQ(rows("SELECT KIND_ID, MAHNSTUFE, MAHNGEBUEHR, KITA_ID FROM QJ_MAHNK ORDER BY KIND_ID"),
              "1|1|1,5|-; 2|1|1,5|-");
    // Within a letter the position comes first and the fee row after it, which is why the ids
    // decide the order.
    EXPECT_EQ(rows("SELECT K.KIND_ID, X.BEILISX_ID, X.WOFUER, X.BETRAG FROM QJ_MAHNX X "
                   "JOIN QJ_MAHNK K ON K.ID = X.MAHNK_ID ORDER BY K.KIND_ID, X.ID"),
              "1|7001|B|50; 1|-|M|1,5; 2|7002|B|30; 2|-|M|1,5");
    // Two letters at 1,5 each make 3.
    EXPECT_EQ(rows("SELECT SUM(SOLL) FROM QJ_MAHNG"), "3");
    // Starts again from nothing, this time without a fee parameter, so that the facility runs are
    // checked without fees.
    db.transaction->rollback();

    world();
    exec({QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (2, 'Regenbogen')"),
          QStringLiteral("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (2, 1, 'Berg, Leo')"),
          QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM) VALUES (200, 1, 2, 2, '2024-03-01')"),
          QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
                         "VALUES (7002, 200, 10, 2, 1, 'B', 30, '2024-03-01')")});
    // The payer owes 80 in all but only 30 in facility 2. A minimum of 40 is therefore missed when
    // that facility alone is counted, and the following call with 10 succeeds.
    position(7001, 10, "B", "50", "0");
    // only the facility's positions; the minimum counts them alone
    EXPECT_EQ(rows("SELECT AMAHN_SUMME, ARESULT FROM QJ_MAHNUNG_KITA(2, 10, 0, '2024-05-20', 'Mai', '2024-05-01', 14, 3, 40)"),
              "0|4");
    EXPECT_EQ(rows("SELECT AMAHN_SUMME, ARESULT FROM QJ_MAHNUNG1_KITA(2, 10, 0, '2024-05-20', 'Mai', '2024-05-01', 14, 3, 10)"),
              "30|0");
    // This variant separates by child within one facility, so the letter names both.
    EXPECT_EQ(rows("SELECT KIND_ID, KITA_ID, MAHNSTUFE, MAHNGEBUEHR FROM QJ_MAHNK"), "2|2|1|0");
    EXPECT_EQ(rows("SELECT BEILISX_ID, WOFUER FROM QJ_MAHNX"), "7002|B");  // no fee parameter, no fee
    // The position in facility 1 was not dunned and keeps NULL as its level.
    EXPECT_EQ(rows("SELECT ID, MAHNSTUFE FROM QJ_BEILISX ORDER BY ID"), "7001|-; 7002|1");
}

// --- Household lock ----------------------------------------------------------------------------

namespace {

// A second workstation: its own connection to the test's database file.
struct Workstation {
    // Attaches before it creates the transaction, which works on that connection. Read committed
    // lets a transaction that is already open see what the other side commits later; the tests
    // need this after a release and after a wait. `wait` decides whether a conflicting write
    // blocks or fails at once.
    explicit Workstation(const QString &path, FbLockWait wait = FbLockWait::Wait)
    {
        FbConnectionParams params;
        params.database = path;
        params.user = QStringLiteral("SYSDBA");
        params.password = QStringLiteral("masterkey");
        connection = std::make_unique<FbConnection>(params);
        connection->attach();
        transaction = std::make_unique<FbTransaction>(*connection, FbIsolation::ReadCommitted, wait);
    }
    QString rows(const QString &sql) { return Rows(*transaction, sql); }

    // Members are destroyed in reverse order, so the transaction goes before the connection it
    // refers to. The order of these two declarations must stay.
    std::unique_ptr<FbConnection> connection;
    std::unique_ptr<FbTransaction> transaction;
};

// The placeholders are household, child and holder. A household of 0 means that it is to be found
// through the child. The procedure answers NULL, shown as "-", when the lock is granted, and
// otherwise the text to show, such as the present holder.
const QString Lock = QStringLiteral("SELECT COALESCE(AFEHLER, '-') FROM QJ_ELTHAUS_SPERREN(3, %1, %2, '%3')");
// Releasing passes no holder text, only household and child; "-" again means success.
const QString Release = QStringLiteral("SELECT COALESCE(AFEHLER, '-') FROM QJ_ELTHAUS_FREIGEBEN(3, %1, %2)");

}  // namespace

TEST_F(PaymentRunProcedures, HouseholdLockKnowsItsHolder)
{
    world();
    // Until this commit the second connection could not see the household it is going to ask for.
    db.commit();

    EXPECT_EQ(rows(Lock.arg(0).arg(1).arg(QStringLiteral("PC-A anna"))), "-");  // through the child
    EXPECT_EQ(rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-A anna"))), "-");  // the same holder again
    // Three things at once: locking twice left a single row, the row carries the household's id
    // although the first call named only the child, and the time was filled in.
    EXPECT_EQ(rows("SELECT QUELLE_ID, SATZ_ID, DURCHWEN, SEITWANN IS NOT NULL FROM QJ_LOCK"), "3|1|PC-A anna|True");
    EXPECT_EQ(rows(Lock.arg(0).arg(99).arg(QStringLiteral("PC-A anna"))), "Elternhaus zum Kind nicht gefunden.");
    EXPECT_EQ(rows(Release.arg(0).arg(99)), "Elternhaus zum Kind nicht gefunden.");
    // Makes the lock visible to the other connection; without it B would meet an uncommitted row,
    // which is the subject of the next test.
    db.commit();

    Workstation b(db.path);
    EXPECT_EQ(b.rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-B bernd"))), "PC-A anna");
    // another holder cannot release the lock; its holder is named
    EXPECT_EQ(b.rows(Release.arg(1).arg(0)), "PC-A anna");
    // B ends its transaction before A goes on, so that neither has to wait for the other.
    b.transaction->commit();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM QJ_LOCK"), "1");

    // Taken last through the household and released through the child: both ways lead to the same
    // lock row.
    EXPECT_EQ(rows(Release.arg(0).arg(1)), "-");
    db.commit();
    // B sees the lock gone after A's commit and can then take it for itself.
    EXPECT_EQ(b.rows("SELECT COUNT(*) FROM QJ_LOCK"), "0");
    EXPECT_EQ(b.rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-B bernd"))), "-");
    b.transaction->commit();
}

TEST_F(PaymentRunProcedures, HouseholdLockIsTakenByOneWorkstationOnly)
{
    world();
    db.commit();

    // B asks while A's lock is not committed yet: without waiting B is refused at once ...
    EXPECT_EQ(rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-A anna"))), "-");
    // A's lock row is not committed, so its holder's name cannot be read from here. With NoWait
    // the conflict is reported at once, and the procedure answers with a general wording in place
    // of a name.
    Workstation impatient(db.path, FbLockWait::NoWait);
    EXPECT_EQ(impatient.rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-B bernd"))), "einen anderen Bearbeiter");
    impatient.transaction->commit();

    // ... and waiting, B is told A's name once A commits
    Workstation b(db.path);
    // The call blocks until A commits, so it needs a thread of its own. launch::async forces one;
    // the default policy may put the work off until get(), and the check that B is waiting would
    // mean nothing. `b` is declared before the future and outlives it, and this thread leaves it
    // alone until get() has returned.
    std::future<QString> answer = std::async(std::launch::async, [&b] {
        return b.rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-B bernd")));
    });
    // Still no answer after half a second means that B is held up by A. The check must not end the
    // test early: the commit below is what frees B, and the future's destructor would wait for B
    // without it.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);  // B waits for A
    db.commit();
    // get() joins the other thread, after which `b` may be used here again.
    EXPECT_EQ(answer.get(), "PC-A anna");
    b.transaction->commit();
    // B's attempt has not overwritten the holder.
    EXPECT_EQ(rows("SELECT DURCHWEN FROM QJ_LOCK"), "PC-A anna");
}

TEST_F(PaymentRunProcedures, HouseholdLockSwitchedOff)
{
    world();
    // The switch is an ordinary parameter row, and the procedure sees it within this transaction
    // before any commit.
    db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (101, 'ELTHAUS_LOCK', '0')"));
    EXPECT_EQ(rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-A anna"))), "-");
    EXPECT_EQ(rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-B bernd"))), "-");
    // With the lock off, even an unknown child is no fault, whereas the same request was refused
    // in the test of the holder.
    EXPECT_EQ(rows(Lock.arg(0).arg(99).arg(QStringLiteral("PC-B bernd"))), "-");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM QJ_LOCK"), "0");

    db.execute(QStringLiteral("UPDATE QJ_PAR SET WERT = '1' WHERE NAME = 'ELTHAUS_LOCK'"));
    // Both requests now come from one connection and still conflict, so for taking a lock the
    // holder's text decides and not the connection.
    EXPECT_EQ(rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-A anna"))), "-");
    EXPECT_EQ(rows(Lock.arg(1).arg(0).arg(QStringLiteral("PC-B bernd"))), "PC-A anna");
}
