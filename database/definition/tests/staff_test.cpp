// The table triggers of the staff, duty-roster and invoice tables on a database built from the
// definition: employment history and staff status, group history, duty-roster minutes and the
// removal of an invoice's debit positions.

#include "DefinitionDatabase.h"

#include <QDate>
#include <QDateTime>

namespace {

// Returns the date as a complete SQL literal, quotes included, so the helpers below can splice it
// into a statement as it stands: QDate(2024, 1, 15) gives '2024-01-15'. Don't put quotes around
// its placeholder.
QString SqlDate(const QDate &day)
{
    return QLatin1Char('\'') + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

}  // namespace

// --- employment history and staff status --------------------------------------------------

class StaffHistory : public DefinitionTest {
protected:
    // These ids are written as KITA_ID and ARBEITSSTATUS by employ(), so SetUp() has to create
    // their rows before a test adds an employment.
    static constexpr int Kita = 5;
    static constexpr int Normal = 50;   // working status "N" (code list 34)
    static constexpr int Absent = 51;   // another working status

    void SetUp() override
    {
        // The base class provides the fresh database in db, so it has to run before the first
        // statement.
        DefinitionTest::SetUp();
        // A fatal failure in the base SetUp() only returns from that function. Without this check
        // the inserts would run on a db that has no transaction.
        if (HasFatalFailure())
            return;
        db.execute(QStringLiteral("insert into QJ_KITA (ID, KURZ) values (%1, 'Kita')").arg(Kita));
        db.execute(QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (%1, 34, 'N', 'normal')")
                       .arg(Normal));
        // Same list as the normal status (TITEL_ID 34) but another code, so a test can vary the
        // status alone while the dates stay equal.
        db.execute(QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (%1, 34, 'B', 'beurlaubt')")
                       .arg(Absent));
        // Two staff members, so that a test can move an employment from one to the other. Both
        // uses of %1 take the same id.
        for (int id : {100, 101})
            db.execute(QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (%1, 'M', 'Mitarbeiter %1')").arg(id));
    }
    // Adds an employment without BISDAT, which makes it open-ended. The insert fires the table's
    // triggers, so the effect on QJ_ADR can be read straight afterwards.
    void employ(int id, int staff, const QDate &from, int status = Normal)
    {
        db.execute(QStringLiteral("insert into QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, ARBEITSSTATUS) "
                                  "values (%1, %2, %3, %4, %5)")
                       .arg(id)
                       .arg(Kita)
                       .arg(staff)
                       .arg(SqlDate(from))
                       .arg(status));
    }
    // Reads the stored flag instead of working it out, so the tests see what the triggers wrote:
    // "J" for active, "N" for not active.
    QString active(int staff)
    {
        return db.value(QStringLiteral("select MITAKTIV from QJ_ADR where ID=%1").arg(staff)).toString();
    }
};

TEST_F(StaffHistory, InsertSetsStatusAndFacility)
{
    // The expected status depends on the current day, so the cases are laid out relative to today;
    // fixed dates would change their meaning as time passes.
    const QDate today = QDate::currentDate();
    // Only a start before today together with the normal status gives "J". A start today still
    // counts as "N", which pins the boundary, and the third case differs from the first in its
    // status alone.
    struct Case {
        const char *name;
        QDate from;
        int status;
        const char *expected;
    } cases[] = {
        {"seit gestern, normal", today.addDays(-1), Normal, "J"},
        {"ab heute, offen", today, Normal, "N"},
        {"seit gestern, beurlaubt", today.addDays(-1), Absent, "N"},
        {"erst morgen", today.addDays(1), Normal, "N"},
    };
    int id = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the employment of the previous case, which would otherwise be open beside the
        // new one and could influence the result.
        db.execute(QStringLiteral("delete from QJ_MITHIS"));
        // Runs after the delete because deleting an employment also rewrites MITAKTIV. Starting
        // from null shows that the value read below was set by the insert and isn't a leftover.
        db.execute(QStringLiteral("update QJ_ADR set MITAKTIV=null, KITA_ID=null where ID=100"));
        employ(id++, 100, c.from, c.status);
        EXPECT_EQ(active(100), QString::fromLatin1(c.expected));
    }
    // the facility of the employment becomes the staff member's facility when none is set
    db.execute(QStringLiteral("delete from QJ_MITHIS"));
    // KITA_ID is cleared again because the cases above may already have filled it; the check would
    // otherwise pass on an old value.
    db.execute(QStringLiteral("update QJ_ADR set KITA_ID=null where ID=100"));
    employ(id, 100, today.addDays(-1));
    EXPECT_EQ(db.value(QStringLiteral("select KITA_ID from QJ_ADR where ID=100")).toInt(), Kita);
}

// Takes one employment through ending, reopening and deletion. The flag has to follow in both
// directions, so each step starts from the opposite value of the one it expects.
TEST_F(StaffHistory, UpdateAndDeleteRecomputeStatus)
{
    const QDate today = QDate::currentDate();
    employ(1, 100, today.addDays(-30));
    ASSERT_EQ(active(100), QStringLiteral("J"));

    // An end date of yesterday puts today outside the employment, so the status falls to "N"
    // although the start and the working status are unchanged.
    db.execute(QStringLiteral("update QJ_MITHIS set BISDAT=%1 where ID=1").arg(SqlDate(today.addDays(-1))));
    EXPECT_EQ(active(100), QStringLiteral("N"));

    db.execute(QStringLiteral("update QJ_MITHIS set BISDAT=null where ID=1"));
    EXPECT_EQ(active(100), QStringLiteral("J"));

    // With its only employment gone the staff member has to end up with "N"; the flag must not
    // keep the "J" confirmed just above.
    db.execute(QStringLiteral("delete from QJ_MITHIS where ID=1"));
    EXPECT_EQ(active(100), QStringLiteral("N"));
}

// The second insert changes the first row: the open employment ends on the day before the new one
// starts, here 2023-08-01 minus one day, 2023-07-31. The new row itself stays open.
TEST_F(StaffHistory, LaterEmploymentClosesTheOpenOne)
{
    employ(1, 100, QDate(2022, 1, 1));
    employ(2, 100, QDate(2023, 8, 1));
    EXPECT_EQ(db.value(QStringLiteral("select BISDAT from QJ_MITHIS where ID=1")).toDate(), QDate(2023, 7, 31));
    EXPECT_FALSE(db.value(QStringLiteral("select BISDAT from QJ_MITHIS where ID=2")).isValid());
}

// Changing MIT_ID affects two people. The trigger has to recompute the new staff member, who
// becomes "J", and also the old one, who has no employment left and becomes "N".
TEST_F(StaffHistory, EmploymentMovedToAnotherStaffMember)
{
    employ(1, 100, QDate::currentDate().addDays(-30));
    ASSERT_EQ(active(100), QStringLiteral("J"));

    db.execute(QStringLiteral("update QJ_MITHIS set MIT_ID=101 where ID=1"));
    EXPECT_EQ(active(101), QStringLiteral("J"));
    EXPECT_EQ(active(100), QStringLiteral("N"));
}

// --- group history -------------------------------------------------------------------------

class StaffGroups : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        if (HasFatalFailure())
            return;
        for (int id : {100, 101})
            db.execute(QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (%1, 'M', 'Mitarbeiter %1')").arg(id));
    }
    // The end is passed as SQL text and goes into the statement unchanged: either the word null or
    // a quoted literal from SqlDate(). A bare date string would not be valid there.
    void place(int id, int staff, const QDate &from, const QString &to = QStringLiteral("null"))
    {
        db.execute(QStringLiteral("insert into QJ_MITGRUPPE (ID, MIT_ID, VON, BIS) values (%1, %2, %3, %4)")
                       .arg(id)
                       .arg(staff)
                       .arg(SqlDate(from))
                       .arg(to));
    }
    // Returns the QVariant itself rather than a date, so a test can tell an open period (isValid()
    // is false) from one with an end.
    QVariant end(int id)
    {
        return db.value(QStringLiteral("select BIS from QJ_MITGRUPPE where ID=%1").arg(id));
    }
};

TEST_F(StaffGroups, InsertClosesTheOpenPeriodAndKeepsAGivenEnd)
{
    place(1, 100, QDate(2024, 1, 1));
    place(2, 100, QDate(2024, 3, 1));
    // The day before 2024-03-01 is February 29, so the leap year is covered as well.
    EXPECT_EQ(end(1).toDate(), QDate(2024, 2, 29));
    EXPECT_FALSE(end(2).isValid());

    // an end typed by the user stays, also when a later period follows
    place(3, 101, QDate(2024, 1, 1), SqlDate(QDate(2024, 1, 15)));
    // If the trigger closed every earlier period, row 3 would now end on 2024-02-29. It has to
    // keep January 15, because only an open end may be filled in.
    place(4, 101, QDate(2024, 3, 1));
    EXPECT_EQ(end(3).toDate(), QDate(2024, 1, 15));
}

TEST_F(StaffGroups, UpdateAndDeleteRunForTheStaffMember)
{
    place(1, 100, QDate(2024, 1, 1));
    // A later period of a different person must leave row 1 open. The assertion below makes sure
    // of that, so the end found after the update can only come from the update.
    place(2, 101, QDate(2024, 5, 1));
    ASSERT_FALSE(end(1).isValid());

    // Once row 2 belongs to staff member 100 it follows row 1 there, and row 1 is closed on the
    // day before 2024-05-01.
    db.execute(QStringLiteral("update QJ_MITGRUPPE set MIT_ID=100 where ID=2"));
    EXPECT_EQ(end(1).toDate(), QDate(2024, 4, 30));

    // The check after this delete is on the row count: row 2 is gone and row 1 is still there.
    db.execute(QStringLiteral("delete from QJ_MITGRUPPE where ID=2"));
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from QJ_MITGRUPPE")).toInt(), 1);
}

// --- duty roster -----------------------------------------------------------------------------

class DutyRoster : public DefinitionTest {};

// Two of start, end and minutes determine the third, with the pause taken into account: 08:00 plus
// 480 minutes plus a 30 minute pause ends at 16:30, and 08:00 to 16:00 less 30 gives 450. A null
// pause counts as zero, and without a start the minutes stay as entered and the end stays null.
TEST_F(DutyRoster, EndOrMinutesFollowStartAndPause)
{
    struct Case {
        const char *name;
        const char *insert;   // VON, BIS, MINUTEN, PAUSE
        // Runs as a second statement on the finished row, so it meets minutes that the insert
        // already calculated. They have to be replaced: 08:00 to 17:00 is 540 minutes, less 30
        // gives 510. In the reused shift the cleared end is derived anew, 06:00 plus 300 plus 15
        // minutes being 11:15.
        const char *update;   // SET clause or nullptr
        const char *bis;      // expected BIS or nullptr for null
        // Zero is a valid number of minutes, so null needs a value outside the range.
        int minuten;          // expected MINUTEN, -1 for null
    } cases[] = {
        {"Beginn und Minuten", "'2024-01-08 08:00', null, 480, 30", nullptr, "2024-01-08 16:30", 480},
        {"Beginn und Ende", "'2024-01-08 08:00', '2024-01-08 16:00', null, 30", nullptr, "2024-01-08 16:00", 450},
        {"ohne Pause", "'2024-01-08 08:00', '2024-01-08 12:00', null, null", nullptr, "2024-01-08 12:00", 240},
        {"ohne Beginn", "null, null, 60, 0", nullptr, nullptr, 60},
        {"Ende geaendert", "'2024-01-08 08:00', '2024-01-08 16:00', null, 30", "BIS='2024-01-08 17:00'",
         "2024-01-08 17:00", 510},
        {"Pause geaendert", "'2024-01-08 08:00', '2024-01-08 16:00', null, 30", "PAUSE=60", "2024-01-08 16:00",
         420},
        {"Beginn geaendert", "'2024-01-08 08:00', '2024-01-08 16:00', null, 0", "VON='2024-01-08 09:00'",
         "2024-01-08 16:00", 420},
        // a reused shift row: new start and minutes, the end cleared
        {"Schicht wiederverwendet", "'2024-01-08 08:00', '2024-01-08 16:00', null, 30",
         "VON='2024-01-09 06:00', MINUTEN=300, PAUSE=15, BIS=null", "2024-01-09 11:15", 300},
    };
    // The rows of earlier cases stay in the table, so each case needs an id of its own.
    int id = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("insert into QJ_MITANW (ID, VON, BIS, MINUTEN, PAUSE) values (%1, %2)")
                       .arg(id)
                       .arg(QString::fromLatin1(c.insert)));
        if (c.update)
            db.execute(QStringLiteral("update QJ_MITANW set %1 where ID=%2").arg(QString::fromLatin1(c.update)).arg(id));
        const QVariant bis = db.value(QStringLiteral("select BIS from QJ_MITANW where ID=%1").arg(id));
        const QVariant minuten = db.value(QStringLiteral("select MINUTEN from QJ_MITANW where ID=%1").arg(id));
        // Compared as text down to the minute, which lets the table above state the end in the
        // same form as the SQL literals.
        if (c.bis)
            EXPECT_EQ(bis.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::fromLatin1(c.bis));
        else
            EXPECT_FALSE(bis.isValid());
        if (c.minuten >= 0)
            EXPECT_EQ(minuten.toInt(), c.minuten);
        else
            EXPECT_FALSE(minuten.isValid());
        ++id;
    }
}

// --- invoices --------------------------------------------------------------------------------

class Invoices : public DefinitionTest {
protected:
    // An invoice to payer 1 (made with the first invoice).
    void invoice(int id, int child, const QDate &bookedIn)
    {
        // Several invoices may be made in one test. Matching on ID updates the payer from the
        // second call on, where a plain insert would try to add the same id again.
        db.execute(QStringLiteral("update or insert into QJ_ADR (ID, ART, KURZ) values (1, 'Z', 'Zahler') matching (ID)"));
        // The date fills both DATUM and BVMONAT, so the tests pass the first day of a month and
        // use the same day for the positions that belong to it.
        db.execute(QStringLiteral("insert into QJ_RECH (ID, KIND_ID, ZAHLER_ID, DATUM, BVMONAT) "
                                  "values (%1, %2, 1, %3, %3)")
                       .arg(id)
                       .arg(child)
                       .arg(SqlDate(bookedIn)));
    }
    // Source and source id are SQL text: a code has to bring its own quotes, as in "'R'", and a
    // missing invoice id is the word null.
    void position(int id, int child, const QDate &month, const QString &source, const QString &sourceId)
    {
        db.execute(QStringLiteral("insert into QJ_BEILISY (ID, KIND_ID, DATUM, POSART, BETRAG, QUELLE, QUELLE_ID) "
                                  "values (%1, %2, %3, 'S', 10, %4, %5)")
                       .arg(id)
                       .arg(child)
                       .arg(SqlDate(month))
                       .arg(source, sourceId));
    }
    // The ids of the positions 10 to 13 that still exist, as "10,12".
    QString positions()
    {
        // Ids are collected in ascending order, so the joined text can be compared directly
        // whatever order the database would return the rows in. A test that uses ids outside 10 to
        // 13 has to widen the loop.
        QStringList ids;
        for (int id = 10; id <= 13; ++id)
            if (db.value(QStringLiteral("select count(*) from QJ_BEILISY where ID=%1").arg(id)).toInt() > 0)
                ids.append(QString::number(id));
        return ids.join(QLatin1Char(','));
    }
};

// Position 10 matches the invoice in child, month and source. Each of the other three differs in
// exactly one of these, so a trigger that ignored one condition would remove a position that is
// expected to stay.
TEST_F(Invoices, DeleteRemovesTheInvoicePositionsOfItsChildAndMonth)
{
    const QDate jan(2024, 1, 1), feb(2024, 2, 1);
    invoice(1, 7, jan);
    position(10, 7, jan, QStringLiteral("'R'"), QStringLiteral("null"));
    position(11, 7, feb, QStringLiteral("'R'"), QStringLiteral("null"));   // other month
    position(12, 8, jan, QStringLiteral("'R'"), QStringLiteral("null"));   // other child
    position(13, 7, jan, QStringLiteral("'H'"), QStringLiteral("null"));   // entered by hand
    ASSERT_EQ(positions(), QStringLiteral("10,11,12,13"));

    db.execute(QStringLiteral("delete from QJ_RECH where ID=1"));
    EXPECT_EQ(positions(), QStringLiteral("11,12,13"));
}

// Two invoices share child and month, so the source id decides. Deleting invoice 1 takes position
// 10, which names it, and leaves position 11, which names invoice 2.
TEST_F(Invoices, DeleteKeepsThePositionsOfAnotherInvoiceOfTheMonth)
{
    const QDate jan(2024, 1, 1);
    invoice(1, 7, jan);
    invoice(2, 7, jan);
    position(10, 7, jan, QStringLiteral("'R'"), QStringLiteral("1"));
    position(11, 7, jan, QStringLiteral("'R'"), QStringLiteral("2"));
    // Names no invoice and therefore can't be assigned to either. It stays as long as another
    // invoice of that child and month exists and goes with the last one.
    position(12, 7, jan, QStringLiteral("'R'"), QStringLiteral("null"));

    db.execute(QStringLiteral("delete from QJ_RECH where ID=1"));
    EXPECT_EQ(positions(), QStringLiteral("11,12"));

    // the last invoice of the month takes the remaining ones with it
    db.execute(QStringLiteral("delete from QJ_RECH where ID=2"));
    EXPECT_EQ(positions(), QStringLiteral(""));
}
