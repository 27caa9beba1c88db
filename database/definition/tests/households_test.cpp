// The table triggers of the household, child and contract tables and of the child's health
// histories on a database built from the definition: the household's report mark and clean-up,
// the income history, the child's clean-up, change dates and mandate follow-up, the contract
// history with payer logbook and export marks, and the group, handicap, hot-spot and support
// histories.

#include "DefinitionDatabase.h"

#include <QDate>
#include <QVariant>

namespace {

// The quotes are part of the result, so 1 August 2023 becomes '2023-08-01' and callers put it into
// a statement without adding their own. An invalid date gives an empty pair of quotes.
QString SqlDate(const QDate &day)
{
    return QLatin1Char('\'') + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

// A date column, or "null", for readable comparisons.
QString DateText(const QVariant &value)
{
    // The word "null" appears only for an invalid variant. A variant that is valid but holds no
    // date would come out as an empty string, so the checks against "null" rest on db.value giving
    // an invalid variant for a null column.
    return value.isValid() ? value.toDate().toString(Qt::ISODate) : QStringLiteral("null");
}

// The expected side of a comparison, in the same ISO form as the overload for column values, so
// that both sides can be compared as text.
QString DateText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

}  // namespace

// Gives each test the shared addresses and short insert helpers whose ids the test chooses. The
// helpers leave out the columns that triggers are expected to fill, such as BIS. A household goes
// in first, then its child, then the contracts, because contract() looks up the household in the
// child's row.
class Households : public DefinitionTest {
protected:
    // The addresses that children live at, contracts are paid by and exports are made by (ids
    // 1 to 9); the facilities' own addresses get their ids from 1000 on.
    void SetUp() override
    {
        // A fatal assertion in the base set-up only leaves that function, so the check after it
        // keeps the inserts from running on a database that was not built.
        DefinitionTest::SetUp();
        if (HasFatalFailure())
            return;
        for (int id : {1, 2, 3, 5, 7, 9})
            db.execute(QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (%1, 'S', 'Adresse %1')").arg(id));
        // Called for its side effect: it moves the generator on by 1000 and the returned number is
        // dropped. Ids drawn later then lie clear of 1 to 9 and of the ids around 100 that tests
        // assign by hand. RDB$DATABASE has exactly one row, so the step is made once.
        db.value(QStringLiteral("select gen_id(QJ_ADR, 1000) from RDB$DATABASE"));
    }
    // meldung is SQL text and not a plain value: a string has to bring its own quotes, as in
    // "'G'", while the default writes a real null.
    void household(int id, const QString &meldung = QStringLiteral("null"))
    {
        db.execute(QStringLiteral("insert into QJ_ELTERN (ID, BVMELDUNG) values (%1, %2)").arg(id).arg(meldung));
    }
    // household is pasted in as SQL text, so "null" makes an address without a household. art gets
    // its quotes from the statement and is passed bare.
    void address(int id, const QString &household, const QString &art)
    {
        // The first arg fills both places of %1; the two strings then go in together, so neither
        // is searched for the other's marker.
        db.execute(QStringLiteral("insert into QJ_ADR (ID, ELT_ID, ART, KURZ) values (%1, %2, '%3', 'Adresse %1')")
                       .arg(id)
                       .arg(household, art));
    }
    // Name, first name and address choice all start with values other than null. The test of the
    // change dates needs this, because a change from null does not count there.
    void child(int id, int household)
    {
        db.execute(QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ, NAM, VOR, ADRESSEVON) "
                                  "values (%1, %2, 'Kind %1', 'Name', 'Vorname', 1)")
                       .arg(id)
                       .arg(household));
    }
    // The household comes from the child's row, so the two cannot disagree; for a child that does
    // not exist the subselect would give null. BIS is left out for the triggers to set.
    void contract(int id, int kind, const QString &status, const QDate &from)
    {
        db.execute(QStringLiteral("insert into QJ_KINDHIS (ID, ELT_ID, KIND_ID, STATUS, DATUM) "
                                  "values (%1, (select ELT_ID from QJ_KIND where ID=%2), %2, '%3', %4)")
                       .arg(id)
                       .arg(kind)
                       .arg(status, SqlDate(from)));
    }
    // toInt turns a null or any text that is no number into 0, so a 0 from here does not tell an
    // empty result from a real zero.
    int count(const QString &sql) { return db.value(sql).toInt(); }
    // A null reads as an empty string here, which is also what list() over no rows comes to.
    QString text(const QString &sql) { return db.value(sql).toString(); }
};

// --- households and income history ----------------------------------------------------------

TEST_F(Households, NewHouseholdIsAlwaysReportedAsNew)
{
    // The values are SQL text with their own quotes. They cover a missing mark, two other marks
    // and the one that is expected anyway.
    const char *given[] = {"null", "'G'", "'A'", "'N'"};
    // Each value gets a household of its own, so it is the insert that is tested and not an update
    // of an earlier row.
    int id = 10;
    for (const char *meldung : given) {
        SCOPED_TRACE(meldung);
        household(id, QString::fromLatin1(meldung));
        EXPECT_EQ(text(QStringLiteral("select BVMELDUNG from QJ_ELTERN where ID=%1").arg(id)), "N");
        ++id;
    }
}

TEST_F(Households, DeletingHouseholdRemovesItsAddressesChildrenAndFollowUps)
{
    household(10);
    household(11);
    address(101, "10", "1");    // first guardian, of this household
    address(102, "null", "2");  // second guardian, not linked to any household
    address(103, "10", "W");    // a further address of the household
    address(104, "null", "S");  // unrelated
    address(111, "11", "1");    // the other household's guardians; 112 is also
    address(112, "null", "2");  // named as this one's second guardian
    // Address 102 has no ELT_ID, so only EB2ID ties it to household 10. Its removal shows that the
    // clean-up follows the guardian columns as well as ELT_ID. Address 112 stands in the same
    // relation to household 11 and has to stay.
    db.execute("update QJ_ELTERN set EB1ID=101, EB2ID=102 where ID=10");
    db.execute("update QJ_ELTERN set EB1ID=111, EB2ID=112 where ID=11");
    // a child whose social pass is paid by the first guardian
    child(20, 10);
    // Address 101 is now also named in a row of the child, so the delete has to get through
    // although payer and child both go with the household.
    db.execute("insert into QJ_BERLINPASS (ID, KIND_ID, VON, BIS, VKP_BETRAG, VKP_ZAHLER, ERFASSTAM, ERFASSTVON) "
               "values (1, 20, '2023-01-01', '2023-12-31', 5, 101, current_timestamp, 1)");
    // The two rows differ only in WVART: the one with 'E' goes with the household and the one with
    // 'A' stays, so the id alone must not decide.
    db.execute("insert into QJ_WIEDERV (ID, WVFUERWEN_ID, WVART) values (1, 10, 'E')");
    db.execute("insert into QJ_WIEDERV (ID, WVFUERWEN_ID, WVART) values (2, 10, 'A')");
    // QUELLE decides here in the same way: 3 goes and 4 stays. In the test of the child's clean-up
    // it is the other way round.
    db.execute("insert into QJ_POST2X (ID, QUELLE, ID_3X, KITA_ID, NUM_2X) values (1, 3, 10, 1, '10')");
    db.execute("insert into QJ_POST2X (ID, QUELLE, ID_3X, KITA_ID, NUM_2X) values (2, 4, 10, 1, '10')");
    db.commit();

    db.execute("delete from QJ_ELTERN where ID=10");
    db.commit();
    // The limit leaves out the fixture's addresses 1 to 9. The order is set in the inner select
    // because list() has no order of its own.
    EXPECT_EQ(text("select list(ID, ',') from (select ID from QJ_ADR where ID > 100 order by ID)"), "104,111,112");
    EXPECT_EQ(count("select count(*) from QJ_KIND"), 0);
    EXPECT_EQ(text("select list(WVART) from QJ_WIEDERV"), "A");
    EXPECT_EQ(text("select list(QUELLE) from QJ_POST2X"), "4");
}

TEST_F(Households, IncomeHistoryKeepsEndDatesAndDropsCalculationValues)
{
    household(10);
    // Adds one income row and a calculation row for each of its two numbers, linked by NUM equal
    // to BEK_ID or FEK_ID. BIS is not given, so every end date seen later was set by a trigger.
    auto income = [&](int id, const char *von, int bek, int fek) {
        db.execute(QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON, BEK_ID, FEK_ID) values (%1, 10, '%2', %3, %4)")
                       .arg(id)
                       .arg(QString::fromLatin1(von))
                       .arg(bek)
                       .arg(fek));
        for (int num : {bek, fek})
            db.execute(QStringLiteral("insert into QJ_CALCW (ID, NUM, NAME) values (gen_id(QJ_CALCW, 1), %1, 'X')").arg(num));
    };
    // Joins the end dates in order of their start. An open end is written as 'offen' because
    // list() skips nulls and the row would otherwise vanish from the text.
    auto ends = [&] {
        return text("select list(coalesce(cast(BIS as varchar(10)), 'offen'), ' ') "
                    "from (select BIS from QJ_ELTHIS where ELT_ID=10 order by VON)");
    };
    income(1, "2022-08-01", 501, 502);
    income(3, "2024-01-01", 503, 504);
    // Row 2 lands between the others: row 1 is cut back from 2023-12-31 to 2022-12-31, and row 2
    // itself ends on 2023-12-31, the day before row 3 starts.
    income(2, "2023-01-01", 505, 506);  // entered out of order
    EXPECT_EQ(ends(), "2022-12-31 2023-12-31 offen");

    // A later start moves the end of the row before it, to the day before 1 March 2023. Row 2
    // keeps its own end, since row 3 has not moved.
    db.execute("update QJ_ELTHIS set VON='2023-03-01' where ID=2");
    EXPECT_EQ(ends(), "2023-02-28 2023-12-31 offen");

    db.execute("delete from QJ_ELTHIS where ID=2");  // a middle one: the gap closes
    EXPECT_EQ(ends(), "2023-12-31 offen");
    // Numbers 505 and 506 belonged to the deleted row 2; those of rows 1 and 3 must still be
    // there.
    EXPECT_EQ(text("select list(NUM, ',') from (select NUM from QJ_CALCW order by NUM)"), "501,502,503,504");

    db.execute("delete from QJ_ELTHIS where ID=3");  // the latest one: the previous is open again
    EXPECT_EQ(ends(), "offen");
}

// --- children ------------------------------------------------------------------------------

TEST_F(Households, DeletingChildRemovesItsDependentRows)
{
    household(10);
    child(20, 10);
    child(21, 10);
    // Both children get the same set of rows, so whatever is left for 21 shows that the delete was
    // limited to child 20.
    for (int kind : {20, 21}) {
        // The ids come from the generator and rise with each insert, so the checks that order by
        // ID see the rows in the order they were entered.
        db.execute(QStringLiteral("insert into QJ_WIEDERV (ID, WVFUERWEN_ID, WVART) values (gen_id(QJ_WIEDERV, 1), %1, 'K')").arg(kind));
        db.execute(QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, KIND_ID) values (gen_id(QJ_EGEINGABE, 1), 1, %1)").arg(kind));
        db.execute(QStringLiteral("insert into QJ_XBELEGUNG (ID, KIND_ID) values (gen_id(QJ_XBELEGUNG, 1), %1)").arg(kind));
        db.execute(QStringLiteral("insert into QJ_POST2X (ID, QUELLE, ID_3X, KITA_ID, NUM_2X) "
                                  "values (gen_id(QJ_POST2X, 1), 4, %1, 1, 'x')").arg(kind));
        db.execute(QStringLiteral("insert into QJ_PLANER (ID, DATUM, PERSON_ID, ART) "
                                  "values (gen_id(QJ_PLANER, 1), current_date, %1, 'K')").arg(kind));
        db.execute(QStringLiteral("insert into QJ_EXTNUM (ID, INTERNE_ID, QUELLE_ID, EXTERNE_NUMMER, ERFASST_VON, ERFASST_AM, VERFAHREN_ID) "
                                  "values (gen_id(QJ_EXTNUM, 1), %1, 4, 'E%1', 1, current_timestamp, 1)").arg(kind));
    }
    // rows of other kinds that happen to carry the child's id stay
    db.execute("insert into QJ_WIEDERV (ID, WVFUERWEN_ID, WVART) values (gen_id(QJ_WIEDERV, 1), 20, 'A')");
    db.execute("insert into QJ_POST2X (ID, QUELLE, ID_3X, KITA_ID, NUM_2X) values (gen_id(QJ_POST2X, 1), 3, 20, 1, 'x')");
    db.execute("insert into QJ_PLANER (ID, DATUM, PERSON_ID, ART) values (gen_id(QJ_PLANER, 1), current_date, 20, 'M')");
    // Same internal id as child 20 but QUELLE_ID 5 instead of 4, so this number must survive.
    db.execute("insert into QJ_EXTNUM (ID, INTERNE_ID, QUELLE_ID, EXTERNE_NUMMER, ERFASST_VON, ERFASST_AM, VERFAHREN_ID) "
               "values (gen_id(QJ_EXTNUM, 1), 20, 5, 'A20', 1, current_timestamp, 1)");

    db.execute("delete from QJ_KIND where ID=20");
    EXPECT_EQ(text("select list(WVFUERWEN_ID || WVART) from (select * from QJ_WIEDERV order by ID)"), "21K,20A");
    EXPECT_EQ(text("select list(KIND_ID) from QJ_EGEINGABE"), "21");
    EXPECT_EQ(text("select list(KIND_ID) from QJ_XBELEGUNG"), "21");
    // Only the rows with source 4 belong to the child. The total of two that follows is made up of
    // child 21's row and the row with source 3 that shares the id 20.
    EXPECT_EQ(count("select count(*) from QJ_POST2X where ID_3X=20 and QUELLE=4"), 0);
    EXPECT_EQ(count("select count(*) from QJ_POST2X"), 2);
    EXPECT_EQ(text("select list(PERSON_ID || ART) from (select PERSON_ID, ART from QJ_PLANER order by ID)"), "21K,20M");
    EXPECT_EQ(text("select list(INTERNE_ID || '/' || QUELLE_ID) from (select INTERNE_ID, QUELLE_ID from QJ_EXTNUM order by ID)"),
              "21/4,20/5");
}

TEST_F(Households, ChildChangeDatesFollowNameAndAddressChoice)
{
    household(10);
    const QString today = DateText(QDate::currentDate());
    // change is the set list of an update; the two flags tell whether DATNAMVON and DATADRVON
    // should then hold today's date. NAM=NAM names the column without altering it, so the values
    // must be compared and a mere mention must not count.
    struct Case {
        const char *change;
        bool name;
        bool address;
    } cases[] = {
        {"NAM='Neu'", true, false},
        {"VOR='Neu'", true, false},
        {"ADRESSEVON=2", false, true},
        {"NAM='Neu', ADRESSEVON=3", true, true},
        {"BEM='nur eine Bemerkung'", false, false},
        {"NAM=NAM", false, false},
        // plain inequality: a change from or to null does not count
        {"NAM=null", false, false},
        {"ADRESSEVON=null", false, false},
    };
    // A new child for each case keeps a date set by one change from showing up in the next. Child
    // 20 is used again after the loop.
    int id = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        child(id, 10);
        const QString where = QStringLiteral(" from QJ_KIND where ID=%1").arg(id);
        // nothing is set when the child is entered
        ASSERT_EQ(DateText(db.value("select DATNAMVON" + where)), "null");
        ASSERT_EQ(DateText(db.value("select DATADRVON" + where)), "null");
        db.execute(QStringLiteral("update QJ_KIND set %1 where ID=%2").arg(QString::fromLatin1(c.change)).arg(id));
        EXPECT_EQ(DateText(db.value("select DATNAMVON" + where)), c.name ? today : "null");
        EXPECT_EQ(DateText(db.value("select DATADRVON" + where)), c.address ? today : "null");
        ++id;
    }
    // from null to a value does not count either
    db.execute("update QJ_KIND set NAM=null, ADRESSEVON=null where ID=20");
    // Child 20 carries today's DATNAMVON from the first case. Both dates are cleared in a
    // statement of their own, so that anything found at the end could only come from the last
    // update.
    db.execute("update QJ_KIND set DATNAMVON=null, DATADRVON=null where ID=20");
    // The old values are null, and in SQL null <> 'Wieder' is unknown rather than true, so neither
    // date is set.
    db.execute("update QJ_KIND set NAM='Wieder', ADRESSEVON=1 where ID=20");
    EXPECT_EQ(DateText(db.value("select DATNAMVON from QJ_KIND where ID=20")), "null");
    EXPECT_EQ(DateText(db.value("select DATADRVON from QJ_KIND where ID=20")), "null");
}

TEST_F(Households, MandateReferenceOfChildGetsFollowUp)
{
    // The parameter goes in before the first child, because the insert of child 20 is already
    // expected to leave a follow-up.
    db.execute("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'WV_BEI_MANDATSREFERENZ', 'J')");
    household(10);
    // Written out because child() sets no reference. Child 21, entered without one, must leave no
    // follow-up.
    db.execute("insert into QJ_KIND (ID, ELT_ID, MANDATSREFERENZ) values (20, 10, 'M-20')");
    child(21, 10);
    EXPECT_EQ(text("select list(WVFUERWEN_ID || WVART || ':' || FF_01) from QJ_WIEDERV"), "20K:M-20");

    // Going from null to a first reference counts here, unlike the change dates of name and
    // address.
    db.execute("update QJ_KIND set MANDATSREFERENZ='M-21' where ID=21");
    // An update that leaves the reference alone must not add a second follow-up for child 20.
    db.execute("update QJ_KIND set BEM='ohne Mandatsänderung' where ID=20");
    EXPECT_EQ(text("select list(WVFUERWEN_ID || WVART || ':' || FF_01, ' ') "
                   "from (select * from QJ_WIEDERV order by WVFUERWEN_ID)"),
              "20K:M-20 21K:M-21");
    EXPECT_EQ(text("select KURZ from QJ_WIEDERV where WVFUERWEN_ID=21"), "Mandatsreferenz wurde angelegt");

    // a changed reference names the old one
    db.execute("update QJ_KIND set MANDATSREFERENZ='M-20b' where ID=20");
    // Child 20 already got a follow-up for M-20, so the filter on FF_01 picks the one for the new
    // reference; the old reference is expected in its FF_02.
    EXPECT_EQ(text("select FF_02 from QJ_WIEDERV where WVFUERWEN_ID=20 and FF_01='M-20b'"), "alt M-20");
}

// --- contracts -----------------------------------------------------------------------------

TEST_F(Households, ContractPayerChangesAreLogged)
{
    household(10);
    child(20, 10);
    contract(30, 20, "B", QDate(2023, 8, 1));
    contract(31, 20, "U", QDate(2024, 1, 1));
    // The cases build on each other and must run in this order on contract 30: its payer goes from
    // null to 5, 5, 7, null and null. Null is logged as 0, and setting the same payer again logs
    // nothing, also for null to null.
    struct Case {
        const char *payer;
        const char *message;  // nullptr: no logbook row
    } cases[] = {
        {"5", "Alt;0;Neu;5;"},
        {"5", nullptr},
        {"7", "Alt;5;Neu;7;"},
        {"null", "Alt;7;Neu;0;"},
        {"null", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payer);
        const int before = count("select count(*) from QJ_LOGBUCH");
        db.execute(QStringLiteral("update QJ_KINDHIS set STANDARDZAHLER=%1 where ID=30").arg(QString::fromLatin1(c.payer)));
        if (!c.message) {
            EXPECT_EQ(count("select count(*) from QJ_LOGBUCH"), before);
            continue;
        }
        // Fatal on purpose: without a new row, the next check would read the message of an earlier
        // case.
        ASSERT_EQ(count("select count(*) from QJ_LOGBUCH"), before + 1);
        // The newest row is read as category, message and contract id, so the first case gives
        // "11|Alt;0;Neu;5;|30".
        EXPECT_EQ(text("select first 1 KATEGORIE || '|' || MELDUNG || '|' || ART_ID from QJ_LOGBUCH order by ID desc"),
                  QStringLiteral("11|%1|30").arg(QString::fromLatin1(c.message)));
    }
    // Gives contract 31 a logbook row of its own, which must outlast the delete of contract 30.
    db.execute("update QJ_KINDHIS set STANDARDZAHLER=9 where ID=31");

    // deleting a contract takes its own logbook rows and calculation values with it
    db.execute("update QJ_KINDHIS set BEK_ID=700 where ID=30");
    // Number 700 is tied to contract 30 by its BEK_ID; 701 is tied to no contract and has to stay.
    db.execute("insert into QJ_CALCW (ID, NUM, NAME) values (1, 700, 'X')");
    db.execute("insert into QJ_CALCW (ID, NUM, NAME) values (2, 701, 'X')");
    db.execute("delete from QJ_KINDHIS where ID=30");
    EXPECT_EQ(text("select list(ART_ID) from QJ_LOGBUCH where KATEGORIE=11"), "31");
    EXPECT_EQ(text("select list(NUM) from QJ_CALCW"), "701");
}

TEST_F(Households, ContractLosesExportMarksWhenPeriodFeeKindOrFacilityChange)
{
    household(10);
    child(20, 10);
    // Facility 5 and fee kind 6 are entered first because later cases point the contract at them
    // through NACHKITA and NACHART.
    db.execute("insert into QJ_KITA (ID, KURZ) values (5, 'Kita')");
    db.execute("insert into QJ_BEITRAG (ID, ART, BETREUUNG) values (6, 'B', 'K')");
    // The marks are handed in with the insert on purpose, to show that a new contract does not
    // keep them.
    db.execute("insert into QJ_KINDHIS (ID, ELT_ID, KIND_ID, STATUS, DATUM, WP_EXPORT_AM, WP_EXPORT_VON) "
               "values (30, 10, 20, 'B', '2023-08-01', current_timestamp, 1)");
    // Counts the contract if either mark is set, so 0 means that both are gone.
    const QString marks = QStringLiteral("select count(*) from QJ_KINDHIS where ID=30 "
                                         "and (WP_EXPORT_AM is not null or WP_EXPORT_VON is not null)");
    EXPECT_EQ(count(marks), 0) << "a new contract has not been exported";

    // All cases change the same contract in turn. The second NACHKITA=5 finds that value already
    // there, so it is no change and the marks stay.
    struct Case {
        const char *change;
        bool cleared;
    } cases[] = {
        {"BEM='Bemerkung'", false},
        {"STANDARDZAHLER=3", false},
        {"DATUM='2023-09-01'", true},
        {"BIS='2024-07-31'", true},
        {"NACHART=6", true},
        {"NACHKITA=5", true},
        {"NACHKITA=5", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // Sets the marks anew before each case, in a separate update, because an earlier case may
        // have cleared them. They must also survive this update itself.
        db.execute("update QJ_KINDHIS set WP_EXPORT_AM=current_timestamp, WP_EXPORT_VON=1 where ID=30");
        db.execute(QStringLiteral("update QJ_KINDHIS set %1 where ID=30").arg(QString::fromLatin1(c.change)));
        EXPECT_EQ(count(marks), c.cleared ? 0 : 1);
    }
}

TEST_F(Households, ContractsSetEndDatesAndChildStatus)
{
    // The dates are all counted from today, because which contract is current depends on the day
    // the test runs.
    const QDate today = QDate::currentDate();
    household(10);
    child(20, 10);
    auto ends = [&] {
        return text("select list(coalesce(cast(BIS as varchar(10)), 'offen'), ' ') "
                    "from (select BIS from QJ_KINDHIS where KIND_ID=20 order by DATUM)");
    };
    auto status = [&] { return text("select STATUS from QJ_KIND where ID=20"); };
    EXPECT_EQ(status(), "0");

    // An admission that has already begun becomes the current contract: the status goes from "0"
    // to "X" and XKINDHIS_ID points to it.
    contract(30, 20, "B", today.addDays(-60));
    EXPECT_EQ(status(), "X");
    EXPECT_EQ(db.value("select XKINDHIS_ID from QJ_KIND where ID=20").toInt(), 30);

    contract(31, 20, "U", today.addDays(-10));
    // Contract 31 starts 10 days ago, so contract 30 ends 11 days ago, the day before.
    EXPECT_EQ(ends(), DateText(today.addDays(-11)) + " offen");
    EXPECT_EQ(db.value("select XKINDHIS_ID from QJ_KIND where ID=20").toInt(), 31);

    // the change moves into the future: the admission is current again, open until then
    db.execute(QStringLiteral("update QJ_KINDHIS set DATUM=%1 where ID=31").arg(SqlDate(today.addDays(10))));
    // The end of contract 30 moves along with the start of 31, from 11 days ago to 9 days ahead,
    // so contract 30 covers today again.
    EXPECT_EQ(ends(), DateText(today.addDays(9)) + " offen");
    EXPECT_EQ(db.value("select XKINDHIS_ID from QJ_KIND where ID=20").toInt(), 30);

    db.execute("delete from QJ_KINDHIS where ID=30");
    EXPECT_EQ(ends(), "offen");
    EXPECT_EQ(status(), "0") << "only a future contract is left";

    db.execute("delete from QJ_KINDHIS where ID=31");
    EXPECT_EQ(status(), "0");
}

// --- group, handicap, hot-spot and support histories ----------------------------------------

TEST_F(Households, GroupHistorySetsEndsAndCurrentGroup)
{
    const QDate today = QDate::currentDate();
    household(10);
    child(20, 10);
    db.execute("insert into QJ_KITA (ID, KURZ) values (5, 'Kita')");
    for (int group : {7, 8})
        db.execute(QStringLiteral("insert into QJ_GRUPPE (ID, KITA_ID, KURZ) values (%1, 5, 'Gruppe %1')").arg(group));
    auto row = [&](int id, int group, const QDate &from) {
        db.execute(QStringLiteral("insert into QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) values (%1, 20, %2, %3)")
                       .arg(id)
                       .arg(group)
                       .arg(SqlDate(from)));
    };
    // Returns the raw variant and not a number, so that the last check can tell a null group from
    // group 0.
    auto group = [&] { return db.value("select GRP_ID from QJ_KIND where ID=20"); };

    row(1, 7, today.addDays(-100));
    EXPECT_EQ(group().toInt(), 7);
    row(2, 8, today.addDays(-5));
    EXPECT_EQ(DateText(db.value("select BIS from QJ_KINDGRUPPE where ID=1")), DateText(today.addDays(-6)));
    EXPECT_EQ(group().toInt(), 8);

    // Moving the start back from 5 to 20 days ago must pull the end of row 1 from 6 to 21 days
    // ago.
    db.execute(QStringLiteral("update QJ_KINDGRUPPE set VON=%1 where ID=2").arg(SqlDate(today.addDays(-20))));
    EXPECT_EQ(DateText(db.value("select BIS from QJ_KINDGRUPPE where ID=1")), DateText(today.addDays(-21)));

    // The later row goes first, then the one before it. With no row left the child's group must be
    // null again.
    db.execute("delete from QJ_KINDGRUPPE where ID=2");
    db.execute("delete from QJ_KINDGRUPPE where ID=1");
    EXPECT_FALSE(group().isValid());
}

TEST_F(Households, ChildHistoriesSetMissingEndsAndRefreshChild)
{
    const QDate today = QDate::currentDate();
    db.execute("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'BEHINDAUSHIS', 'J')");
    // One test body runs for three tables that differ only in their name and value column.
    struct Table {
        const char *name;
        const char *value;  // the value column of the history
    } tables[] = {{"QJ_KINDBEHIN", "BEHINDERUNG_ID"}, {"QJ_KINDBRENNP", "BRENNPUNKT"}, {"QJ_KINDFOERD", "FOERDERUNG_ID"}};
    household(10);
    // Each table gets a child of its own, from 20 on, while the row ids 1 to 4 repeat in each
    // table. Child 20 thus belongs to the handicap history, which the checks after the loop rely
    // on.
    int kind = 20;
    for (const Table &t : tables) {
        SCOPED_TRACE(t.name);
        child(kind, 10);
        const QString table = QString::fromLatin1(t.name);
        // bis is SQL text, either null or a date already quoted by SqlDate, so a period can come
        // with or without its own end.
        auto period = [&](int id, const QDate &from, const QString &bis, int value) {
            db.execute(QStringLiteral("insert into %1 (ID, KIND_ID, VON, BIS, %2) values (%3, %4, %5, %6, %7)")
                           .arg(table, QString::fromLatin1(t.value))
                           .arg(id)
                           .arg(kind)
                           .arg(SqlDate(from), bis)
                           .arg(value));
        };
        auto bis = [&](int id) { return DateText(db.value(QStringLiteral("select BIS from %1 where ID=%2").arg(table).arg(id))); };

        period(1, today.addDays(-300), QStringLiteral("null"), 1);
        period(2, today.addDays(-200), SqlDate(today.addDays(-150)), 1);  // has its own end
        period(3, today.addDays(-100), QStringLiteral("null"), 1);
        EXPECT_EQ(bis(1), DateText(today.addDays(-201)));
        // Period 3 starts 100 days ago, yet period 2 keeps its end 150 days ago. Only missing ends
        // are filled, and a gap between periods is left open.
        EXPECT_EQ(bis(2), DateText(today.addDays(-150)));
        EXPECT_EQ(bis(3), "null") << "the latest period keeps its open end";

        period(4, today.addDays(-10), QStringLiteral("null"), 1);
        EXPECT_EQ(bis(3), DateText(today.addDays(-11)));
        // In the group history such a move shifts the end of the row before. Here period 3 already
        // has an end, so it stays at 11 days ago.
        db.execute(QStringLiteral("update %1 set VON=%2 where ID=4").arg(table, SqlDate(today.addDays(-5))));
        EXPECT_EQ(bis(3), DateText(today.addDays(-11))) << "an end once set stays";
        // Deleting the latest period does not reopen the one before it, unlike in the income
        // history.
        db.execute(QStringLiteral("delete from %1 where ID=4").arg(table));
        EXPECT_EQ(bis(3), DateText(today.addDays(-11)));
        ++kind;
    }

    // the handicap history also refreshes the child's current handicap
    db.execute(QStringLiteral("insert into QJ_KINDBEHIN (ID, KIND_ID, VON, BEHINDERUNG_ID) values (10, 20, %1, 44)")
                   .arg(SqlDate(today.addDays(-1))));
    // Row 10 began yesterday and is open, while period 3 of child 20 ended 11 days ago, so only
    // the new row covers today.
    EXPECT_EQ(db.value("select BEHINDERUNG from QJ_KIND where ID=20").toInt(), 44);
    db.execute("delete from QJ_KINDBEHIN where ID=10");
    // The periods left for child 20 have all ended, so the handicap goes back to null and not to
    // the value 1 they carry.
    EXPECT_FALSE(db.value("select BEHINDERUNG from QJ_KIND where ID=20").isValid());
}
