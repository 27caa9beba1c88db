// SQL literals and period conditions: exact texts, and their truth on rows of a real database.

#include "vz7_fib.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TDateTime d(int year, int month, int day)
{
    return TDateTime::encodeDate(year, month, day);
}

// The rows are written once for the suite and the tests only read them, so the expected ids stay
// valid in whatever order the tests run.
class PeriodTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tables have to exist before the inserts below can be prepared.
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE PER (ID INTEGER NOT NULL PRIMARY KEY, OWNER_ID INTEGER, VON DATE, BIS DATE)"),
            QStringLiteral("CREATE TABLE BDAY (ID INTEGER NOT NULL PRIMARY KEY, GEB DATE)"),
        });
        FbTransaction tr(TestDatabase::instance().connection());
        FbQuery q(tr);
        // Rows 1 and 2 belong to owner 1, rows 3 and 4 to owner 2. A NULL in BIS marks an open
        // period; the NULL birthday is the row that no day and month condition may return.
        for (const QString &sql : {
                 // owner 1: a closed period in 2023, an open one from 2025, a later closed one in 2030
                 QStringLiteral("INSERT INTO PER VALUES (1, 1, \"2023/01/01\", \"2023/12/31\")"),
                 QStringLiteral("INSERT INTO PER VALUES (2, 1, \"2025/01/01\", NULL)"),
                 QStringLiteral("INSERT INTO PER VALUES (3, 2, \"2030/01/01\", \"2030/06/30\")"),
                 QStringLiteral("INSERT INTO PER VALUES (4, 2, \"2020/01/01\", \"2020/12/31\")"),
                 QStringLiteral("INSERT INTO BDAY VALUES (1, \"1990/05/10\")"),
                 QStringLiteral("INSERT INTO BDAY VALUES (2, \"1985/05/20\")"),
                 QStringLiteral("INSERT INTO BDAY VALUES (3, \"2001/05/21\")"),
                 QStringLiteral("INSERT INTO BDAY VALUES (4, \"1970/12/24\")"),
                 QStringLiteral("INSERT INTO BDAY VALUES (5, \"1999/01/15\")"),
                 QStringLiteral("INSERT INTO BDAY VALUES (6, \"1960/03/15\")"),
                 QStringLiteral("INSERT INTO BDAY VALUES (7, NULL)"),
             })
            ExecSQL(q, sql);
        // The tests read in transactions of their own and would not see uncommitted rows.
        CommitIfActive(tr);
    }

    // The ids of the rows of Table matching the condition (with its own WHERE when asked).
    QSet<int> ids(const QString &table, const QString &condition, bool where = true)
    {
        FbTransaction tr(TestDatabase::instance().connection());
        FbQuery q(tr);
        ExecSQL(q, QStringLiteral("SELECT ID FROM ") + table + (where ? QStringLiteral(" WHERE ") : QString()) + condition);
        // The statements have no ORDER BY, so the ids are compared as a set.
        QSet<int> result;
        // ExecSQL already stands on the first row, so the row is read before next(); without a
        // match eof() holds at once and the set stays empty.
        while (!q.eof()) {
            result.insert(q.field(0).asInt());
            q.next();
        }
        return result;
    }
};

}  // namespace

TEST(SqlLiterals, ExactTexts)
{
    // Month, day, hour, minute and second have one digit each, which makes the padding visible:
    // zeros in the date literal, blanks in the time stamp.
    const TDateTime withTime = d(2024, 3, 5) + TDateTime::encodeTime(9, 7, 3).value();
    EXPECT_EQ(DateToSQL(u'"', withTime), QStringLiteral("\"2024/03/05\""));
    EXPECT_EQ(DateTimeToSQL(withTime), QStringLiteral("'2024/ 3/ 5  9: 7: 3'"));
    EXPECT_EQ(CurrencyToSQL(Currency::fromRaw(12345000)), QStringLiteral("1234.5"));
    EXPECT_EQ(CurrencyToSQL(Currency::fromRaw(-2500)), QStringLiteral("-0.25"));
    // The sign of the amount does not matter: -10 gives the limits 10 and -10.
    EXPECT_EQ(SQLNotWithinAmount(QStringLiteral("B"), Currency(-10)), QStringLiteral(" NOT (B<10 AND B>-10)"));
    // The cast drops the time of day; without it a time stamp in the afternoon of 31 January would
    // lie after the upper limit.
    EXPECT_EQ(SQLDateBetween(QStringLiteral("F"), d(2024, 1, 1), d(2024, 1, 31)),
              QStringLiteral("(CAST(F AS DATE) BETWEEN \"2024/01/01\" AND \"2024/01/31\")"));
    // BETWEEN is not true when B is NULL, so an open period needs the second branch.
    EXPECT_EQ(SQLPeriodContainsDate(QStringLiteral("V"), QStringLiteral("B"), d(2024, 2, 1)),
              QStringLiteral("((\"2024/02/01\" BETWEEN V AND B)OR (\"2024/02/01\" >= V AND B IS NULL))"));
    // The day only picks the month: 10 February 2024 stands for 1 to 29 February, a leap year.
    EXPECT_EQ(SQLPeriodOverlapsMonth(QStringLiteral("V"), QStringLiteral("B"), d(2024, 2, 10)),
              QStringLiteral("((V<=\"2024/02/29\" AND B>=\"2024/02/01\") OR (V<=\"2024/02/29\" AND B IS NULL))"));
    EXPECT_EQ(SQLDayMonthBetween(QStringLiteral("G"), d(2024, 5, 10), d(2024, 5, 20)),
              QStringLiteral(" (     EXTRACT (MONTH FROM G)=5 AND EXTRACT (DAY FROM G)>=10 AND EXTRACT (DAY FROM G)<=20 )"));
    // 15 March to 14 March of the next year covers the whole calendar, so only rows without a date
    // are left out.
    EXPECT_EQ(SQLDayMonthBetween(QStringLiteral("G"), d(2024, 3, 15), d(2025, 3, 14)),
              QStringLiteral("( NOT G IS NULL)"));
}

TEST_F(PeriodTest, TheServerAcceptsTheLiterals)
{
    FbTransaction tr(TestDatabase::instance().connection());
    FbQuery q(tr);
    const TDateTime t = d(2024, 3, 5) + TDateTime::encodeTime(9, 7, 3).value();
    ExecSQL(q, QStringLiteral("SELECT CAST(") + DateTimeToSQL(t) + QStringLiteral(" AS TIMESTAMP) FROM RDB$DATABASE"));
    EXPECT_EQ(q.field(0).asDateTime(), t) << "blank-padded time stamps are read as meant";
    // 124900 is 12.49 and lies below 12.5, so the one row of RDB$DATABASE is counted; the literal
    // needs a decimal point for that.
    ExecSQL(q, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE 12.5 > ") + CurrencyToSQL(Currency::fromRaw(124900)));
    EXPECT_EQ(q.field(0).asInt(), 1);
}

TEST_F(PeriodTest, PeriodConditions)
{
    const QString V = QStringLiteral("VON");
    const QString B = QStringLiteral("BIS");
    EXPECT_EQ(ids(QStringLiteral("PER"), SQLPeriodContainsDate(V, B, d(2026, 5, 1))), (QSet<int>{2}));
    // The last day still belongs to the period.
    EXPECT_EQ(ids(QStringLiteral("PER"), SQLPeriodContainsDate(V, B, d(2023, 12, 31))), (QSet<int>{1}));
    // June 2030 meets row 3, which ends on the 30th, and row 2, which has no end.
    EXPECT_EQ(ids(QStringLiteral("PER"), SQLPeriodOverlapsMonth(V, B, d(2030, 6, 15))), (QSet<int>{2, 3}));
    EXPECT_EQ(ids(QStringLiteral("PER"), SQLPeriodOverlapsRange(V, B, d(2023, 6, 1), d(2025, 2, 1))), (QSet<int>{1, 2}));
    EXPECT_EQ(ids(QStringLiteral("PER"), SQLPeriodOverlaps(V, B, d(2023, 6, 1), d(2024, 6, 1))), (QSet<int>{1}));
    EXPECT_EQ(ids(QStringLiteral("PER"), SQLPeriodOverlaps(V, B, d(2024, 6, 1), d(2026, 1, 1))), (QSet<int>{2}));
    // Both limits are exclusive inside the NOT: 1 and 2 lie within 3, while 3 itself already
    // counts as outside.
    EXPECT_EQ(ids(QStringLiteral("PER"), SQLNotWithinAmount(QStringLiteral("ID"), Currency(-3))), (QSet<int>{3, 4}));
}

TEST_F(PeriodTest, OverlappingPeriodOfTheSameOwner)
{
    const QString V = QStringLiteral("VON");
    const QString B = QStringLiteral("BIS");
    // Id 0 excludes nothing, because the rows start at 1. The condition brings its own WHERE,
    // hence the false.
    auto overlapping = [&](int owner, TDateTime von, TDateTime bis) {
        return ids(QStringLiteral("PER"),
                   SQLWhereOverlappingPeriod(QStringLiteral("ID"), 0, QStringLiteral("OWNER_ID"), owner, V, B, von, bis),
                   false);
    };
    // A closed new period: rows that start, end or contain it.
    EXPECT_EQ(overlapping(1, d(2023, 6, 1), d(2023, 7, 1)), (QSet<int>{1}));
    // The year 2024 fits exactly into the gap between row 1, ending on 31 December 2023, and row
    // 2, starting on 1 January 2025.
    EXPECT_EQ(overlapping(1, d(2024, 1, 1), d(2024, 12, 31)), (QSet<int>{}));
    EXPECT_EQ(overlapping(1, d(2026, 1, 1), d(2026, 2, 1)), (QSet<int>{2})) << "inside another open period";
    // An open new period collides with other open periods and with later ones.
    EXPECT_EQ(overlapping(1, d(2024, 1, 1), TDateTime()), (QSet<int>{2}));
    // Row 1 runs until the end of 2023 and so reaches past the new start; an empty date as end
    // means open.
    EXPECT_EQ(overlapping(1, d(2023, 6, 1), TDateTime()), (QSet<int>{1, 2}));
    // Row 4 ended in 2020 and does not collide, row 3 starts later and does.
    EXPECT_EQ(overlapping(2, d(2025, 1, 1), TDateTime()), (QSet<int>{3}));
    // The row being edited is left out.
    EXPECT_EQ(ids(QStringLiteral("PER"),
                  SQLWhereOverlappingPeriod(QStringLiteral("ID"), 2, QStringLiteral("OWNER_ID"), 1, V, B, d(2026, 1, 1),
                                            TDateTime()),
                  false),
              (QSet<int>{}));
}

TEST_F(PeriodTest, DayAndMonthBetweenIgnoresTheYear)
{
    const QString G = QStringLiteral("GEB");
    // Both limits are included: 10 and 20 May match, 21 May does not.
    EXPECT_EQ(ids(QStringLiteral("BDAY"), SQLDayMonthBetween(G, d(2024, 5, 10), d(2024, 5, 20))), (QSet<int>{1, 2}));
    // The range crosses the turn of the year, so 24 December and 15 January match although January
    // is the smaller month.
    EXPECT_EQ(ids(QStringLiteral("BDAY"), SQLDayMonthBetween(G, d(2024, 12, 1), d(2025, 1, 31))), (QSet<int>{4, 5}));
    EXPECT_EQ(ids(QStringLiteral("BDAY"), SQLDayMonthBetween(G, d(2024, 1, 1), d(2024, 12, 31))),
              (QSet<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ids(QStringLiteral("BDAY"), SQLDayMonthBetween(G, d(2024, 3, 15), d(2025, 3, 14))),
              (QSet<int>{1, 2, 3, 4, 5, 6}));
    // In the last month the day limit applies: 10 May is in, 20 and 21 May are past the 15th. 15
    // March is in because its day is only compared with the first limit.
    EXPECT_EQ(ids(QStringLiteral("BDAY"), SQLDayMonthBetween(G, d(2024, 3, 1), d(2024, 5, 15))), (QSet<int>{1, 6}));
}
