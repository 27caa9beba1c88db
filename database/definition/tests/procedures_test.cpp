// The stored procedures of the date, text, parameter and history routines and of the child
// status, attendance and statistics, on a database built from the definition. Most of them
// are reached through the table triggers that run them, as the program reaches them.

#include "DefinitionDatabase.h"

#include <QDate>
#include <QStringList>

namespace {

// One select and the text its value must give. NULL and an empty text both read as "", so a case
// that expects "" does not tell them apart.
struct ValueCase {
    const char *sql;
    const char *expected;  // QVariant::toString() of the first column; "" for NULL
};

// Fixture for all tests here. Everything runs in the transaction of `db`, so rows written by a
// helper, by a trigger or by a procedure can be read at once. The tables are filled with fixed ids
// that the expectations name.
class Procedures : public DefinitionTest {
protected:
    // Reads one value through QVariant, so dates come out as 2024-02-29 and not in the German form
    // used to write them.
    QString text(const QString &sql) { return db.value(sql).toString(); }
    // Also used for selects from a procedure when only its effect matters and its answer does not.
    void exec(const QString &sql) { db.execute(sql); }
    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            db.execute(sql);
    }
    // The cases run in the order listed and in one transaction. A case that calls a procedure can
    // therefore change what the following ones read, and some lists below depend on that. The
    // texts are decoded as UTF-8.
    void checkValues(const QList<ValueCase> &cases)
    {
        for (const ValueCase &c : cases) {
            SCOPED_TRACE(c.sql);
            EXPECT_EQ(text(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected));
        }
    }

    // Two facilities (ids 1 and 2) with a group each, two fee kinds (1 crèche, 2 kindergarten)
    // and a household 1 with child 1, registered without a wished facility.
    void childWithFacilities()
    {
        // Each facility has its own carrier, 7 or 8, so a test can see whether a child's carrier
        // follows its facility.
        exec({QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (7, 'T', 'Träger Sonnenblume')"),
              QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (8, 'T', 'Träger Regenbogen')"),
              QStringLiteral("insert into QJ_KITA (ID, KURZ, TRAEGER_ID) values (1, 'Sonnenblume', 7)"),
              QStringLiteral("insert into QJ_KITA (ID, KURZ, TRAEGER_ID) values (2, 'Regenbogen', 8)"),
              QStringLiteral("insert into QJ_GRUPPE (ID, KITA_ID, KURZ) values (1, 1, 'Maeuse')"),
              QStringLiteral("insert into QJ_GRUPPE (ID, KITA_ID, KURZ) values (2, 2, 'Baeren')"),
              QStringLiteral("insert into QJ_BEITRAG (ID, BETREUUNG, ART) values (1, 'U', 'U45')"),
              QStringLiteral("insert into QJ_BEITRAG (ID, BETREUUNG, ART) values (2, 'K', 'K35')"),
              QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (1, 'Familie Berg')"),
              QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ, GEB, STATUS) "
                             "values (1, 1, 'Berg, Mia', '15.03.2020', '0')")});
    }
    // Adds a contract for child 1. The insert sets off the table's triggers, so the ends of
    // neighbouring contracts may change with it; the order of calls in a test is therefore part of
    // the test.
    void contract(int id, const char *status, const char *datum, int kita, int beitrag)
    {
        // 0 stands for none
        auto key = [](int value) { return value ? QString::number(value) : QStringLiteral("null"); };
        // The end is left out on purpose: it is for the triggers to fill. `key` gives either a
        // number or the word null, and neither may stand in quotes.
        exec(QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                            "values (%1, 1, 1, '%2', '%3', %4, %5)")
                 .arg(id)
                 .arg(QLatin1String(status), QLatin1String(datum), key(kita), key(beitrag)));
    }
    // A staff member (address 1001) and the working status "N" of code list 34 (id 501).
    void staffMember()
    {
        // The second status, 502, has the letter "B"; a test switches to it to see a member of
        // staff become inactive although the dates still fit.
        exec({QStringLiteral("insert into QJ_KITA (ID, KURZ) values (1, 'Sonnenblume')"),
              QStringLiteral("insert into QJ_GRUPPE (ID, KITA_ID, KURZ) values (1, 1, 'Maeuse')"),
              QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (1001, 'M', 'Kraus, Eva')"),
              QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (501, 34, 'N', 'normal')"),
              QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (502, 34, 'B', 'beurlaubt')")});
    }
};

}  // namespace

// Pure calculations without any table data, most of them tried at month ends and turns of the
// year, where such routines tend to differ.
TEST_F(Procedures, DateRoutines)
{
    // Adding months clamps the day: 31 January plus 1 gives 29 February in 2024 and 28 in 2023.
    // The plain age in months ignores the day, so 31.03.2020 to 01.03.2023 is already 36. The
    // Berlin variant counts to a January: March 2020 to January 2023 is 34, and from 1 August 2023
    // on it counts to January 2024, which is 46. 1900 is no leap year, 2000 is one.
    checkValues({
        {"select RESULT from QJ_MODULUS(17, 5)", "2"},
        {"select RESULT from QJ_MODULUS(0, 5)", "0"},
        {"select ARESULT from QJ_IS_SCHALTJAHR('29.02.2024')", "1"},
        {"select ARESULT from QJ_IS_SCHALTJAHR('01.07.2023')", "0"},
        {"select ARESULT from QJ_IS_SCHALTJAHR('01.01.1900')", "0"},
        {"select ARESULT from QJ_IS_SCHALTJAHR('31.12.2000')", "1"},
        {"select ARESULT from QJ_ERSTERDIESESJAHR('31.12.2024')", "2024-01-01"},
        {"select ARESULT from QJ_ERSTERDIESESJAHR('01.01.2024')", "2024-01-01"},
        {"select ARESULT from QJ_ERSTERDIESERMONAT('29.02.2024')", "2024-02-01"},
        {"select ARESULT from QJ_LETZTERDIESERMONAT('10.02.2024')", "2024-02-29"},
        {"select ARESULT from QJ_LETZTERDIESERMONAT('10.02.2023')", "2023-02-28"},
        {"select ARESULT from QJ_LETZTERDIESERMONAT('01.04.2023')", "2023-04-30"},
        {"select ARESULT from QJ_LETZTERDIESERMONAT('31.12.2023')", "2023-12-31"},
        {"select ARESULT from QJ_INCMONTH('31.01.2024', 1)", "2024-02-29"},
        {"select ARESULT from QJ_INCMONTH('31.01.2023', 1)", "2023-02-28"},
        {"select ARESULT from QJ_INCMONTH('31.03.2023', -1)", "2023-02-28"},
        {"select ARESULT from QJ_INCMONTH('31.08.2023', 1)", "2023-09-30"},
        {"select ARESULT from QJ_INCMONTH('30.11.2023', 3)", "2024-02-29"},
        {"select ARESULT from QJ_INCMONTH('15.03.2023', -15)", "2021-12-15"},
        {"select ARESULT from QJ_INCMONTH('2023/05/17', 0)", "2023-05-17"},
        {"select AMONATE from QJ_ALTER_IN_MM('31.03.2020', '01.03.2023')", "36"},
        {"select AMONATE from QJ_ALTER_IN_MM('01.03.2020', '31.03.2020')", "0"},
        {"select AMONATE from QJ_ALTER_IN_MM_BERLIN('15.03.2020', '01.01.2023')", "34"},
        {"select AMONATE from QJ_ALTER_IN_MM_BERLIN('15.03.2020', '31.07.2023')", "34"},
        {"select AMONATE from QJ_ALTER_IN_MM_BERLIN('15.03.2020', '01.08.2023')", "46"},
        {"select AMONATE from QJ_ALTER_IN_MM_BERLIN('15.03.2020', '31.12.2023')", "46"},
        {"select RESULT from QJ_DATE2STR('05.03.2024')", "05.03.2024"},
        {"select RESULT from QJ_DATE2STR('31.12.0999')", "31.12.0999"},
        {"select JXM from QJ_DATE2JJJJXMM('05.03.2024')", "2024/03"},
    });
}

// Splitting a separated list and reading a time of day. Both routines answer input they cannot use
// with NULL and raise no error.
TEST_F(Procedures, TextRoutines)
{
    // Ten characters longer than what the routine returns, so the cut shows.
    const QString longElement(70, QLatin1Char('x'));
    // Elements count from 0, and one exists only if a separator closes it: 'a;b;c' has no element
    // 2, 'a;b;c;' has "c". A NULL index and separator stand for 0 and ';'. A time needs digits
    // within range, so '2560', with hour 25 and minute 60, gives NULL.
    checkValues({
        {"select WERT from QJ_GET_SEMIKOLONSTRING('a;b;c', 2, ';')", ""},
        {"select WERT from QJ_GET_SEMIKOLONSTRING('a;b;c;', 2, ';')", "c"},
        {"select WERT from QJ_GET_SEMIKOLONSTRING('a;b;c;', 3, ';')", ""},
        {"select WERT from QJ_GET_SEMIKOLONSTRING('a;;c;', 1, ';')", ""},
        {"select WERT from QJ_GET_SEMIKOLONSTRING('a;b;c;', null, null)", "a"},
        {"select WERT from QJ_GET_SEMIKOLONSTRING('12|7|', 1, '|')", "7"},
        {"select WERT from QJ_GET_SEMIKOLONSTRING(null, 0, ';')", ""},
        {"select AZEIT from QJ_CAST_HHMM_TO_TIME('0830')", "08:30:00.000"},
        {"select AZEIT from QJ_CAST_HHMM_TO_TIME('2359')", "23:59:00.000"},
        {"select AZEIT from QJ_CAST_HHMM_TO_TIME('2560')", ""},
        {"select AZEIT from QJ_CAST_HHMM_TO_TIME('ab12')", ""},
        {"select AZEIT from QJ_CAST_HHMM_TO_TIME(null)", ""},
    });
    // an element is cut to 60 characters
    EXPECT_EQ(text(QStringLiteral("select WERT from QJ_GET_SEMIKOLONSTRING('a;%1;', 1, ';')").arg(longElement)),
              longElement.left(60));
}

TEST_F(Procedures, ParameterRoutines)
{
    // The parameter does not exist before this call, which creates it and returns 1. Each further
    // call counts on and stores the number it has given out, so merely selecting from this
    // procedure uses up a number.
    EXPECT_EQ(text(QStringLiteral("select ANUM from QJ_GET_PARNUM('ANMELDNUM')")), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("select ANUM from QJ_GET_PARNUM('ANMELDNUM')")), QStringLiteral("2"));
    EXPECT_EQ(text(QStringLiteral("select WERT from QJ_PAR where NAME = 'ANMELDNUM'")), QStringLiteral("2"));
    // An existing parameter with an empty value counts from 0, like one that is not there yet.
    exec(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'LEER', '')"));
    EXPECT_EQ(text(QStringLiteral("select ANUM from QJ_GET_PARNUM('LEER')")), QStringLiteral("1"));

    // Five spellings of a switch. The ids come from the generator, as the first part of the test
    // has already had a row made in this table.
    exec({QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'P_JA', 'Ja')"),
          QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'P_J', 'j')"),
          QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'P_TRUE', 'true')"),
          QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'P_NEIN', 'Nein')"),
          QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'P_WAHR', 'WAHR')")});
    // "Ja", "j" and "true" are taken as on. Any other text tried here is off, also "WAHR", and so
    // is a parameter that does not exist.
    checkValues({
        {"select ARESULT from QJ_GET_PAR_01('P_JA')", "1"},
        {"select ARESULT from QJ_GET_PAR_01('P_J')", "1"},
        {"select ARESULT from QJ_GET_PAR_01('P_TRUE')", "1"},
        {"select ARESULT from QJ_GET_PAR_01('P_NEIN')", "0"},
        {"select ARESULT from QJ_GET_PAR_01('P_WAHR')", "0"},
        {"select ARESULT from QJ_GET_PAR_01('FEHLT')", "0"},
    });
}

TEST_F(Procedures, DatedParametersCoverEveryDaySince1990)
{
    // Arguments are kind, value and start day. As the first value of its kind it is stored from 1
    // January 1990 and not from 2021, so earlier days find a value too.
    const QString first = text(QStringLiteral("select ID from QJ_SET_PARHIS_INT(3, 10, '01.03.2021')"));
    checkValues({
        {"select VON from QJ_PARHIS where ART = 3", "1990-01-01"},
        {"select INTWERT from QJ_PARHIS where ART = 3", "10"},
    });
    // a later value ends the earlier one; the same start day changes the value only
    const QString second = text(QStringLiteral("select ID from QJ_SET_PARHIS_INT(3, 20, '01.08.2023')"));
    // A new start day makes a new row, while the same start day returns the existing id. Callers
    // can keep the id when they only correct a value.
    EXPECT_NE(first, second);
    EXPECT_EQ(text(QStringLiteral("select ID from QJ_SET_PARHIS_INT(3, 25, '01.08.2023')")), second);
    // The row that started in 1990 now ends on the day before the next start, 31 July 2023, and
    // the latest one has no end. The value 25 has replaced 20 without a third row.
    checkValues({
        {"select count(*) from QJ_PARHIS where ART = 3", "2"},
        {"select BIS from QJ_PARHIS where ART = 3 and VON = '01.01.1990'", "2023-07-31"},
        {"select BIS from QJ_PARHIS where ART = 3 and VON = '01.08.2023'", ""},
        {"select INTWERT from QJ_PARHIS where ART = 3 and VON = '01.08.2023'", "25"},
    });
    // other kinds are left alone
    exec(QStringLiteral("select ID from QJ_SET_PARHIS_INT(4, 1, '01.01.2024')"));
    // The value just stored for kind 4 starts in 2024. Had the kinds not been kept apart, it would
    // have changed the ends of kind 3.
    EXPECT_EQ(text(QStringLiteral("select BIS from QJ_PARHIS where ART = 3 and VON = '01.01.1990'")),
              QStringLiteral("2023-07-31"));
}

// Income history of a household: no gaps, the latest record open-ended.
TEST_F(Procedures, IncomeHistoryHasNoGaps)
{
    // Record 1 is typed with an end of 15 March 2020, although the next one starts only on 1 June.
    // The triggers must overwrite that end.
    exec({QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (1, 'Familie Berg')"),
          QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON, BIS) values (1, 1, '01.01.2020', '15.03.2020')"),
          QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON) values (2, 1, '01.06.2020')"),
          QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON) values (3, 1, '01.01.2021')")});
    // Each end is the day before the next start, so record 1 now runs to 31 May and not to the
    // typed 15 March. This is the opposite of the histories in the next test, which keep a typed
    // end.
    checkValues({
        {"select BIS from QJ_ELTHIS where ID = 1", "2020-05-31"},
        {"select BIS from QJ_ELTHIS where ID = 2", "2020-12-31"},
        {"select BIS from QJ_ELTHIS where ID = 3", ""},
    });
    // Removing the middle record leaves a hole from June to December 2020, which record 1 has to
    // fill by running up to the start of record 3.
    exec(QStringLiteral("delete from QJ_ELTHIS where ID = 2"));
    EXPECT_EQ(text(QStringLiteral("select BIS from QJ_ELTHIS where ID = 1")), QStringLiteral("2020-12-31"));
    // With record 3 gone, record 1 is the latest and becomes open-ended again.
    exec(QStringLiteral("delete from QJ_ELTHIS where ID = 3"));
    EXPECT_EQ(text(QStringLiteral("select BIS from QJ_ELTHIS where ID = 1")), QString());
    // a start moved behind the next one does not give an end before its start
    exec({QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON) values (4, 1, '01.01.2022')"),
          QStringLiteral("update QJ_ELTHIS set BIS = '31.03.2022' where ID = 4"),
          QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON) values (5, 1, '01.01.2022')")});
    // Records 4 and 5 start on the same day. The day before that start is 31 December 2021, which
    // suits record 1 as its end.
    EXPECT_EQ(text(QStringLiteral("select BIS from QJ_ELTHIS where ID = 1")), QStringLiteral("2021-12-31"));
    // For record 4 the same rule would give an end before its own start, so it keeps 31 March
    // 2022.
    EXPECT_EQ(text(QStringLiteral("select BIS from QJ_ELTHIS where ID = 4")), QStringLiteral("2022-03-31"));
}

// The histories that only close an open end: a typed end stays, gaps are allowed.
TEST_F(Procedures, HistoriesCloseOnlyOpenEnds)
{
    // The six tables follow one rule but name their columns differently. `columns` must end with
    // start and end in this order, since the name of the end column is taken from its last
    // element.
    struct History {
        const char *table;
        const char *columns;  // owner and any required columns, then start and end
        const char *owner;    // their values before start and end
    };
    // The owner is child 1 for the first three tables and the staff member 1001 for the others;
    // the second value fills a column that the table needs besides.
    const History histories[] = {
        {"QJ_KINDBEHIN", "KIND_ID, BEHINDERUNG_ID, VON, BIS", "1, 5"},
        {"QJ_KINDBRENNP", "KIND_ID, BRENNPUNKT, VON, BIS", "1, 1"},
        {"QJ_KINDFOERD", "KIND_ID, FOERDERUNG_ID, VON, BIS", "1, 5"},
        {"QJ_MITHIS", "MIT_ID, KITA_ID, VONDAT, BISDAT", "1001, 1"},
        {"QJ_MITGRUPPE", "MIT_ID, GRUPPE_ID, VON, BIS", "1001, 1"},
        {"QJ_VVWHIS", "ADR_ID, BETRAG, VON, BIS", "1001, 12"},
    };
    // Supplies member 1001, facility 1 and group 1, which the owner values of the table above
    // refer to.
    staffMember();
    exec({QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (1, 'Familie Berg')"),
          QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ) values (1, 1, 'Berg, Mia')")});
    for (const History &h : histories) {
        SCOPED_TRACE(h.table);
        const QString table = QLatin1String(h.table);
        const QString columns = QLatin1String(h.columns);
        // Gives "BIS" or, for QJ_MITHIS, "BISDAT"; trimmed because the list has a blank after each
        // comma.
        const QString bis = columns.section(QLatin1Char(','), -1).trimmed();
        // `owner` already holds two values separated by a comma and fills one placeholder. The end
        // brings its own quotes, since NULL must stand without them.
        auto insert = [&](int id, const char *von, const char *end) {
            exec(QStringLiteral("insert into %1 (ID, %2) values (%3, %4, '%5', %6)")
                     .arg(table, columns)
                     .arg(id)
                     .arg(QLatin1String(h.owner), QLatin1String(von),
                          end ? QStringLiteral("'%1'").arg(QLatin1String(end)) : QStringLiteral("null")));
        };
        // Reads the end as stored, after the triggers have run.
        auto end = [&](int id) { return text(QStringLiteral("select %1 from %2 where ID = %3").arg(bis, table).arg(id)); };
        // Record 1 is open, record 2 has a typed end in December and record 3 starts only in
        // March. Between 2 and 3 there is a gap of two months that must remain.
        insert(1, "01.01.2020", nullptr);
        insert(2, "01.06.2020", "31.12.2020");
        insert(3, "01.03.2021", nullptr);
        // The open end is closed on the day before record 2 starts.
        EXPECT_EQ(end(1), QStringLiteral("2020-05-31"));
        EXPECT_EQ(end(2), QStringLiteral("2020-12-31"));  // typed end kept, gap allowed
        EXPECT_EQ(end(3), QString());
        // A later start closes record 3, which was the open one until now.
        insert(4, "01.01.2022", nullptr);
        EXPECT_EQ(end(3), QStringLiteral("2021-12-31"));
        // Deleting the latest record does not reopen the one before it. In the income history and
        // the contracts the end is cleared in the same situation.
        exec(QStringLiteral("delete from %1 where ID = 4").arg(table));
        EXPECT_EQ(end(3), QStringLiteral("2021-12-31"));  // the latest keeps what it has
    }
}

TEST_F(Procedures, ContractEndsAndDeregistration)
{
    childWithFacilities();
    // Contract 1 in facility 1 is open-ended until the deregistration, status "Z", is entered
    // below.
    contract(1, "B", "01.08.2022", 1, 1);
    // The export mark names the address that made the export, so that address has to exist.
    exec(QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (3, 'B', 'Exportierer')"));
    // Marks the contract as exported before its end changes.
    exec(QStringLiteral("update QJ_KINDHIS set WP_EXPORT_AM = CURRENT_TIMESTAMP, WP_EXPORT_VON = 3 where ID = 1"));
    // The deregistration of 1 February closes contract 1 on 31 January.
    contract(2, "Z", "01.02.2023", 0, 1);
    // Because its end has changed, contract 1 loses its export mark and counts as not exported
    // again. The latest entry, the deregistration, stays without an end.
    checkValues({
        {"select BIS from QJ_KINDHIS where ID = 1", "2023-01-31"},
        {"select WP_EXPORT_AM from QJ_KINDHIS where ID = 1", ""},
        {"select BIS from QJ_KINDHIS where ID = 2", ""},
    });
    // a change in between; a deregistration keeps an end of its own
    exec(QStringLiteral("update QJ_KINDHIS set BIS = '28.02.2023' where ID = 2"));
    // Entered after the others but dated between them, so the dates decide the order and not the
    // ids. Contract 1 is cut back from January to October, and the new one fills the time up to
    // the deregistration.
    contract(3, "U", "01.11.2022", 1, 2);
    checkValues({
        {"select BIS from QJ_KINDHIS where ID = 1", "2022-10-31"},
        {"select BIS from QJ_KINDHIS where ID = 3", "2023-01-31"},
        {"select BIS from QJ_KINDHIS where ID = 2", "2023-02-28"},
    });
    // the latest contract is open-ended
    exec(QStringLiteral("delete from QJ_KINDHIS where ID = 2"));
    // With the deregistration deleted, contract 3 is the latest and loses the end it had been
    // given.
    EXPECT_EQ(text(QStringLiteral("select BIS from QJ_KINDHIS where ID = 3")), QString());
}

TEST_F(Procedures, ChildStatusFromContracts)
{
    // Each case states what the child's row must hold after its status was worked out for `day`.
    // `setup` changes the common starting point for that case alone.
    struct StatusCase {
        const char *name;
        QStringList setup;
        const char *day;
        const char *status;
        const char *kita;
        const char *contractEnd;  // XKINDHIS_BIS
    };
    // A contract in facility 2 that begins seven months after the deregistration.
    const QString laterContract = QStringLiteral(
        "insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
        "values (3, 1, 1, 'B', '01.09.2023', 2, 2)");
    // Contract 1 runs from 1 August 2022 to 31 January 2023. Its last day still counts as "X", and
    // the next day gives "9". A later contract or a wished admission after the end turns "9" into
    // "0" and brings in facility 2; a wish dated before the end changes nothing. With a mere wish
    // the old contract end stays, while the later contract shows its own open end.
    const StatusCase cases[] = {
        {"before the first contract", {}, "01.07.2022", "0", "1", "2023-01-31"},
        {"last day of the contract", {}, "31.01.2023", "X", "1", "2023-01-31"},
        {"day of the deregistration", {}, "01.02.2023", "9", "1", "2023-01-31"},
        {"later contract", {laterContract}, "01.02.2023", "0", "2", ""},
        {"wished admission after the end",
         {QStringLiteral("update QJ_KIND set ANMELDKITA = 2, DATGEWAUFNAHME = '01.05.2023' where ID = 1")},
         "01.02.2023", "0", "2", "2023-01-31"},
        {"wished admission before the end",
         {QStringLiteral("update QJ_KIND set ANMELDKITA = 2, DATGEWAUFNAHME = '01.01.2023' where ID = 1")},
         "01.02.2023", "9", "1", "2023-01-31"},
    };
    // The common starting point is committed, so the rollback at the end of each case returns to
    // it and not to an empty database.
    childWithFacilities();
    contract(1, "B", "01.08.2022", 1, 1);
    contract(2, "Z", "01.02.2023", 0, 1);
    db.commit();
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.setup);
        // This call has to come first: it returns the status and also writes the child's row,
        // which the next checks read.
        EXPECT_EQ(text(QStringLiteral("select ASTATUS from QJ_AKT_KINDSTATUS(1, '%1')").arg(QLatin1String(c.day))),
                  QLatin1String(c.status));
        EXPECT_EQ(text(QStringLiteral("select STATUS from QJ_KIND where ID = 1")), QLatin1String(c.status));
        // The facility is set also when no contract is running: before the first contract it is
        // the coming one, after the deregistration the last one.
        EXPECT_EQ(text(QStringLiteral("select KITA_ID from QJ_KIND where ID = 1")), QLatin1String(c.kita));
        EXPECT_EQ(text(QStringLiteral("select XKINDHIS_BIS from QJ_KIND where ID = 1")), QLatin1String(c.contractEnd));
        // the registrations list reads the same status without storing it
        EXPECT_EQ(text(QStringLiteral("select ASTATUS from QJ_GET_KINDSTATUS(1, '%1')").arg(QLatin1String(c.day))),
                  QLatin1String(c.status));
        // Takes back the case's setup and the stored status.
        db.transaction->rollback();
    }
}

TEST_F(Procedures, ChildStatusDerivedFields)
{
    childWithFacilities();
    // The second group begins on 1 September 2023, after the day asked for below, so it must not
    // be chosen yet.
    exec({QStringLiteral("insert into QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) values (1, 1, 1, '01.08.2022')"),
          QStringLiteral("insert into QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) values (2, 1, 2, '01.09.2023')")});
    // The first entry has status "A" and is older than the others, but it is not to count as the
    // child's first contract.
    contract(1, "A", "01.05.2022", 2, 2);
    contract(2, "B", "01.08.2022", 1, 1);
    contract(3, "U", "01.08.2023", 2, 2);
    // Gives the child a class and export marks. Both are meant to survive a new status as long as
    // the facility stays the same and the child is not deregistered.
    exec({QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (1001, 'B', 'Bearbeiter')"),
          QStringLiteral("insert into QJ_KLASSE (ID, KLASSE, ERFASSTAM, ERFASSTVON) values (4, '1a', CURRENT_TIMESTAMP, 1001)"),
          QStringLiteral("update QJ_KIND set KLASSE_ID = 4, WP_KIND_ID_EXTERN = 'W-1', WP_EXPORT_AM = CURRENT_TIMESTAMP "
                         "where ID = 1")});
    // On 15 August 2023 contract 3 is running, in facility 2.
    EXPECT_EQ(text(QStringLiteral("select ASTATUS from QJ_AKT_KINDSTATUS(1, '15.08.2023')")), QStringLiteral("X"));
    // Facility 2 brings carrier 8, and fee kind 2 brings "K". The first contract is number 2 of
    // August 2022 and not the older entry with status "A". The export mark and the class are still
    // there.
    checkValues({
        {"select KITA_ID from QJ_KIND where ID = 1", "2"},
        {"select TRAEGER_ID from QJ_KIND where ID = 1", "8"},
        {"select XKINDHIS_ID from QJ_KIND where ID = 1", "3"},
        {"select XKINDHIS_VON from QJ_KIND where ID = 1", "2023-08-01"},
        {"select XBEITRAG_ID from QJ_KIND where ID = 1", "2"},
        {"select XBETREUUNG from QJ_KIND where ID = 1", "K"},
        {"select XERSTERVERTRAG_ID from QJ_KIND where ID = 1", "2"},
        {"select XERSTERVERTRAG_VON from QJ_KIND where ID = 1", "2022-08-01"},
        {"select GRP_ID from QJ_KIND where ID = 1", "1"},  // group 2 starts later
        {"select WP_KIND_ID_EXTERN from QJ_KIND where ID = 1", "W-1"},
        {"select KLASSE_ID from QJ_KIND where ID = 1", "4"},
    });
    // another facility on another day: the export marks go
    EXPECT_EQ(text(QStringLiteral("select ASTATUS from QJ_AKT_KINDSTATUS(1, '15.08.2022')")), QStringLiteral("X"));
    // A year earlier contract 2 was running, so the child goes back to facility 1 and to fee kind
    // 1 with "U". The two dashes show that both export fields are NULL; they belonged to the other
    // facility.
    checkValues({
        {"select KITA_ID from QJ_KIND where ID = 1", "1"},
        {"select coalesce(WP_KIND_ID_EXTERN, '-') || coalesce(cast(WP_EXPORT_AM as varchar(30)), '-') "
         "from QJ_KIND where ID = 1", "--"},
        {"select XBETREUUNG from QJ_KIND where ID = 1", "U"},
    });
    // deregistered: the class goes
    contract(4, "Z", "01.09.2023", 0, 0);
    // The new entry is a deregistration of 1 September, so on 1 October the child has left and
    // gets "9".
    EXPECT_EQ(text(QStringLiteral("select ASTATUS from QJ_AKT_KINDSTATUS(1, '01.10.2023')")), QStringLiteral("9"));
    EXPECT_EQ(text(QStringLiteral("select KLASSE_ID from QJ_KIND where ID = 1")), QString());
}

TEST_F(Procedures, ChildStatusTakesTheOnlyFacility)
{
    // A single facility, and a child with neither contract nor wished facility: nothing in the
    // child's own data says where it belongs.
    exec({QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (9, 'T', 'Träger')"),
          QStringLiteral("insert into QJ_KITA (ID, KURZ, TRAEGER_ID) values (5, 'Einzige', 9)"),
          QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (1, 'Familie Berg')"),
          QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ, STATUS) values (1, 1, 'Berg, Mia', '0')")});
    // The day is NULL here, and the procedure still works out a status. As there is only one
    // facility to choose, it enters that one along with its carrier.
    EXPECT_EQ(text(QStringLiteral("select ASTATUS from QJ_AKT_KINDSTATUS(1, null)")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("select KITA_ID from QJ_KIND where ID = 1")), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("select TRAEGER_ID from QJ_KIND where ID = 1")), QStringLiteral("9"));
    // a second facility: a child without one keeps none
    exec({QStringLiteral("insert into QJ_KITA (ID, KURZ) values (6, 'Zweite')"),
          QStringLiteral("select ASTATUS from QJ_AKT_KINDSTATUS(1, null)")});
    // The earlier entry is taken back and not left standing, and the field then holds 0 and not
    // NULL.
    EXPECT_EQ(text(QStringLiteral("select KITA_ID from QJ_KIND where ID = 1")), QStringLiteral("0"));
}

TEST_F(Procedures, GroupHistorySetsTheCurrentGroup)
{
    childWithFacilities();
    // The dates are relative to today because the child's current group depends on the present
    // day; fixed dates would stop fitting as time passes.
    exec({QStringLiteral("insert into QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) values (1, 1, 1, CURRENT_DATE - 100)"),
          QStringLiteral("insert into QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) values (2, 1, 2, CURRENT_DATE - 10)")});
    // Group 2 started 10 days ago, so group 1 ended 11 days ago. The child's row has followed
    // without a call from here, through the triggers.
    checkValues({
        {"select BIS - CURRENT_DATE from QJ_KINDGRUPPE where ID = 1", "-11"},
        {"select GRP_ID from QJ_KIND where ID = 1", "2"},
    });
    // an end that runs into the next group is cut; the latest keeps its own end
    exec({QStringLiteral("update QJ_KINDGRUPPE set BIS = CURRENT_DATE + 30 where ID = 1"),
          QStringLiteral("update QJ_KINDGRUPPE set BIS = CURRENT_DATE - 1 where ID = 2")});
    // The typed end of 30 days ahead is cut back to the day before group 2. Group 2 ended
    // yesterday and keeps that end, so the child has no group today; COALESCE accepts either NULL
    // or 0 for that.
    checkValues({
        {"select BIS - CURRENT_DATE from QJ_KINDGRUPPE where ID = 1", "-11"},
        {"select BIS - CURRENT_DATE from QJ_KINDGRUPPE where ID = 2", "-1"},
        {"select coalesce(GRP_ID, 0) from QJ_KIND where ID = 1", "0"},
    });
}

TEST_F(Procedures, MunicipalityHistoryFromTheChild)
{
    childWithFacilities();
    // The history row is given a fixed id so that the one the trigger adds can be told from it.
    exec({QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (1101, 'G', 'Gemeinde A')"),
          QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (1102, 'G', 'Gemeinde B')"),
          QStringLiteral("insert into QJ_KINDKOMMUNE (ID, KIND_ID, BV_KOMMUNE, VON) values (100, 1, 1101, '01.01.2020')")});
    // Only the child's field is changed; the history has to be written by the trigger.
    exec(QStringLiteral("update QJ_KIND set BV_KOMMUNE = 1102 where ID = 1"));
    // The old municipality ends yesterday and the new one starts today without an end, so no day
    // has two and none is left out.
    checkValues({
        {"select count(*) from QJ_KINDKOMMUNE where KIND_ID = 1", "2"},
        {"select BIS - CURRENT_DATE from QJ_KINDKOMMUNE where ID = 100", "-1"},
        {"select VON - CURRENT_DATE from QJ_KINDKOMMUNE where BV_KOMMUNE = 1102", "0"},
        {"select BIS from QJ_KINDKOMMUNE where BV_KOMMUNE = 1102", ""},
    });
    // a second change on the same day replaces today's municipality
    exec(QStringLiteral("update QJ_KIND set BV_KOMMUNE = 1101 where ID = 1"));
    // Still two rows: today's row was changed to municipality 1101 and no third one was added,
    // although the same municipality also stands in the older row.
    checkValues({
        {"select count(*) from QJ_KINDKOMMUNE where KIND_ID = 1", "2"},
        {"select count(*) from QJ_KINDKOMMUNE where BV_KOMMUNE = 1101 and VON = CURRENT_DATE", "1"},
    });
    // with the history as the source, the child's field is not recorded
    exec({QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'KOMMUNEAUSHIS', 'J')"),
          QStringLiteral("delete from QJ_KINDKOMMUNE where KIND_ID = 1 and VON = CURRENT_DATE"),
          QStringLiteral("update QJ_KIND set BV_KOMMUNE = 1102 where ID = 1")});
    // Today's row was deleted just before, so the one left is the row of 2020. Had the change to
    // 1102 been recorded as before, there would be two.
    EXPECT_EQ(text(QStringLiteral("select count(*) from QJ_KINDKOMMUNE where KIND_ID = 1")), QStringLiteral("1"));
}

TEST_F(Procedures, StaffStatusAndRoster)
{
    staffMember();
    // The assignment has no end and starts today, the border between not active and active.
    exec(QStringLiteral("insert into QJ_MITHIS (ID, MIT_ID, KITA_ID, VONDAT, ARBEITSSTATUS) "
                        "values (1, 1001, 1, CURRENT_DATE, 501)"));
    // starting today with an open end: active from tomorrow on
    checkValues({
        {"select MITAKTIV from QJ_ADR where ID = 1001", "N"},
        {"select KITA_ID from QJ_ADR where ID = 1001", ""},
        {"select ASTATUS from QJ_AKT_MITSTATUS(1001, CURRENT_DATE + 1)", "J"},
        {"select MITAKTIV from QJ_ADR where ID = 1001", "J"},
        {"select KITA_ID from QJ_ADR where ID = 1001", "1"},
        {"select ASTATUS from QJ_AKT_MITSTATUS(1001, CURRENT_DATE - 1)", "N"},
    });
    // The dates have not changed, only the working status. That alone makes the member inactive,
    // so both have to fit.
    exec(QStringLiteral("update QJ_MITHIS set ARBEITSSTATUS = 502 where ID = 1"));
    EXPECT_EQ(text(QStringLiteral("select ASTATUS from QJ_AKT_MITSTATUS(1001, CURRENT_DATE + 1)")), QStringLiteral("N"));

    // roster: the end from start, minutes and pause, or the minutes from start and end
    exec(QStringLiteral("insert into QJ_MITANW (ID, MIT_ID, VON, MINUTEN, PAUSE) "
                        "values (1, 1001, '04.03.2024 07:30', 480, 30)"));
    // 07:30 plus 480 minutes of work and 30 of pause is 16:00; MINUTEN counts working time without
    // the pause.
    EXPECT_EQ(text(QStringLiteral("select BIS from QJ_MITANW where ID = 1")), QStringLiteral("2024-03-04T16:00:00.000"));
    // Changing only the end makes the minutes follow: 07:30 to 15:00 is 450, less the pause of 30
    // is 420.
    exec(QStringLiteral("update QJ_MITANW set BIS = '04.03.2024 15:00' where ID = 1"));
    EXPECT_EQ(text(QStringLiteral("select MINUTEN from QJ_MITANW where ID = 1")), QStringLiteral("420"));
    exec(QStringLiteral("insert into QJ_MITANW (ID, MIT_ID, VON, BIS) values (2, 1001, '05.03.2024 08:00', '05.03.2024 12:15')"));
    // 08:00 to 12:15 is 255 minutes. No pause was given, and that counts as 0.
    EXPECT_EQ(text(QStringLiteral("select MINUTEN from QJ_MITANW where ID = 2")), QStringLiteral("255"));
}

TEST_F(Procedures, ShiftPatternReusesRosterRows)
{
    staffMember();
    // The pattern has two rows for weekday 1 and one for weekday 2. 4 March 2024 is a Monday, so
    // only the first two may be placed on it.
    exec({QStringLiteral("insert into QJ_SCHICHT (ID, KITA_ID, KURZ) values (1, 1, 'Frueh')"),
          QStringLiteral("insert into QJ_SCHICHTX (ID, SCHICHT_ID, WOCHENTAG, VONHHMM, MINUTEN, PAUSE, GRP_ID, KURZ) "
                         "values (1, 1, 1, '0700', 240, 0, 1, 'Frueh')"),
          QStringLiteral("insert into QJ_SCHICHTX (ID, SCHICHT_ID, WOCHENTAG, VONHHMM, MINUTEN, PAUSE, KURZ) "
                         "values (2, 1, 1, '1200', 180, 30, 'Mittag')"),
          QStringLiteral("insert into QJ_SCHICHTX (ID, SCHICHT_ID, WOCHENTAG, VONHHMM, MINUTEN, PAUSE, KURZ) "
                         "values (3, 1, 2, '0800', 60, 0, 'Dienstag')"),
          // a row of that day that the pattern replaces, and one of another day that stays
          QStringLiteral("insert into QJ_MITANW (ID, MIT_ID, VON, MINUTEN) values (50, 1001, '04.03.2024 09:00', 60)"),
          QStringLiteral("insert into QJ_MITANW (ID, MIT_ID, VON, MINUTEN) values (60, 1001, '05.03.2024 09:00', 60)")});
    // Places pattern 1 for the member on that one day and returns the number of rows placed.
    const QString place = QStringLiteral("select ANZAHL from QJ_SET_MITSCHICHT(1001, '04.03.2024', 1, 1)");
    EXPECT_EQ(text(place), QStringLiteral("2"));
    // Lists the ids of the day's roster rows in a fixed order, so that two placements can be
    // compared as text.
    const QString ids = QStringLiteral("select list(ID, ',') from (select ID from QJ_MITANW where MIT_ID = 1001 "
                                       "and VON < '05.03.2024' order by ID)");
    const QString first = text(ids);
    // Three rows are the two placed ones and row 60 of the following day; the old row of 09:00 no
    // longer adds to the count. "Mittag" ends at 12:00 plus 180 and 30 minutes, 15:30. Without a
    // group in the pattern the roster gets 0. No row is left marked as deleted.
    checkValues({
        {"select count(*) from QJ_MITANW where MIT_ID = 1001", "3"},
        {"select count(*) from QJ_MITANW where ID = 60", "1"},
        {"select BIS from QJ_MITANW where MIT_ID = 1001 and KURZ = 'Mittag'", "2024-03-04T15:30:00.000"},
        {"select GRP_ID from QJ_MITANW where MIT_ID = 1001 and KURZ = 'Mittag'", "0"},
        {"select GRP_ID from QJ_MITANW where MIT_ID = 1001 and KURZ = 'Frueh'", "1"},
        {"select count(*) from QJ_MITANW where GELOESCHT <> 'N'", "0"},
    });
    // Placing the same pattern a second time must give the same result as once.
    EXPECT_EQ(text(place), QStringLiteral("2"));
    // The same ids again: existing rows were overwritten, not deleted and inserted anew, so
    // anything that refers to them stays valid.
    EXPECT_EQ(text(ids), first);
    EXPECT_EQ(text(QStringLiteral("select count(*) from QJ_MITANW where MIT_ID = 1001")), QStringLiteral("3"));
}

TEST_F(Procedures, AttendancePlanner)
{
    childWithFacilities();
    // The letter "K" exists twice, for kind "K" as 2 and for kind "M" as 3. A letter alone does
    // not name a state; the kind has to be looked up with it.
    exec({QStringLiteral("insert into QJ_KALSTA (ID, STATUS, ART, KURZ) values (1, 'A', 'K', 'anwesend')"),
          QStringLiteral("insert into QJ_KALSTA (ID, STATUS, ART, KURZ) values (2, 'K', 'K', 'krank')"),
          QStringLiteral("insert into QJ_KALSTA (ID, STATUS, ART, KURZ) values (3, 'K', 'M', 'krank')")});
    // The number after the bar says what was done: 0 nothing, 1 inserted, 2 changed, 3 deleted.
    struct PlanerCase {
        const char *art;
        int state;
        const char *result;  // PERSON_KURZ|WASGETAN
    };
    // The steps build on each other, since they all concern the same person and day. Setting the
    // same state twice does nothing the second time, and state 0 removes the entry. An unknown
    // kind gives its message in place of the name and changes nothing.
    const PlanerCase steps[] = {
        {"K", 0, "Berg, Mia|0"},  // nothing there, nothing to do
        {"K", 1, "Berg, Mia|1"},
        {"K", 1, "Berg, Mia|0"},
        {"K", 2, "Berg, Mia|2"},
        {"K", 0, "Berg, Mia|3"},
        {"X", 1, "unbekannte PLANER_ART : X|0"},
    };
    // The cases must stay in this order; each finds the planner as the one before has left it.
    for (const PlanerCase &s : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(s.art)).arg(s.state).toStdString());
        EXPECT_EQ(text(QStringLiteral("select PERSON_KURZ || '|' || WASGETAN from QJ_SET_PLANER('%1', 1, '04.03.2024', %2)")
                           .arg(QLatin1String(s.art))
                           .arg(s.state)),
                  QLatin1String(s.result));
    }
    // The deletion was the last step with an effect, so nothing may remain, least of all an entry
    // of the unknown kind.
    EXPECT_EQ(text(QStringLiteral("select count(*) from QJ_PLANER")), QStringLiteral("0"));

    // a month from an incoming package: one state text per day; unknown and empty texts clear
    exec(QStringLiteral("insert into QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) values (100, '03.01.2024', 1, 1, 'K')"));
    // The four texts belong to 1 to 4 January. "A" and "K" are inserted, the empty one deletes the
    // entry just made for the 3rd, and the unknown "X" finds nothing to clear on the 4th. That
    // makes three changes.
    EXPECT_EQ(text(QStringLiteral("select PERSON_KURZ || '|' || AENDERUNGEN from "
                                  "QJ_SET_PLANER_PE('K', 1, '01.01.2024', '04.01.2024', 'A;K;;X;')")),
              QStringLiteral("Berg, Mia|3"));
    // "K" became state 2 and not 3, so the text was looked up within the kind of the call.
    checkValues({
        {"select list(STATUS_ID, ',') from (select STATUS_ID from QJ_PLANER order by DATUM)", "1,2"},
        {"select min(DATUM) from QJ_PLANER", "2024-01-01"},
    });

    // one row per month from the first to the last month with an entry
    exec(QStringLiteral("insert into QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) values (101, '29.03.2024', 2, 1, 'K')"));
    // Entries in January and March give three rows, February among them although it is empty. Days
    // without an entry hold 0, and so does 30 February, which does not exist. TXX and SXX join the
    // month's state ids and letters with semicolons. The day routine appends its own day to the
    // texts it is given: '1;' becomes '1;2;'.
    checkValues({
        {"select count(*) from QJ_GET_ANWESENHEIT_MM(1, 'K')", "3"},
        {"select VON || ' ' || BIS from QJ_GET_ANWESENHEIT_MM(1, 'K') rows 1", "2024-01-01 2024-03-31"},
        {"select MONATSLAENGE || ' ' || T29 || ' ' || T30 from QJ_GET_ANWESENHEIT_MM(1, 'K') "
         "where MONATSANFANG = '01.02.2024'", "29 0 0"},
        {"select T01 || T02 || T03 from QJ_GET_ANWESENHEIT_MM(1, 'K') where MONATSANFANG = '01.01.2024'", "120"},
        {"select T29 from QJ_GET_ANWESENHEIT_MM(1, 'K') where MONATSANFANG = '01.03.2024'", "2"},
        {"select left(TXX, 8) || '|' || left(SXX, 6) from QJ_GET_ANWESENHEIT_MM(1, 'K') "
         "where MONATSANFANG = '01.01.2024'", "1;2;0;0;|A;K;;;"},
        {"select STATUS_ID || KALSTA_STATUS || '|' || TXX || '|' || SXX "
         "from QJ_GET_ANWESENHEIT_DD(1, 'K', '02.01.2024', '1;', 'A;')", "2K|1;2;|A;K;"},
        {"select count(*) from QJ_GET_ANWESENHEIT_MM(2, 'K')", "0"},
    });
}

TEST_F(Procedures, HouseholdArchivable)
{
    childWithFacilities();
    // A sibling in the same household and a parent's address; the follow-up below is attached to
    // that address and not to the child.
    exec({QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ, STATUS) values (2, 1, 'Berg, Tom', 'G')"),
          QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, ELT_ID) values (1201, '1', 'Berg, Anna', 1)")});
    // Open-ended for now, which is the first obstacle to be seen.
    contract(1, "B", "01.08.2022", 1, 1);
    // The placeholders are child and facility, with 0 for any facility. Read the answer with care:
    // 1 is returned when something stands in the way and 0 when nothing does, whatever the
    // column's name suggests.
    const QString archivable = QStringLiteral("select ARCHIVIERBAR from QJ_GET_KINDARCHIVIERBAR(%1, '01.03.2023', %2)");
    EXPECT_EQ(text(archivable.arg(2).arg(0)), QStringLiteral("1"));  // a sibling
    EXPECT_EQ(text(archivable.arg(1).arg(0)), QStringLiteral("1"));  // an open contract
    // The deregistration ends the contract on 31 January, before the day of 1 March that is asked
    // for.
    contract(2, "Z", "01.02.2023", 0, 1);
    // The sibling with status "G" does not hold the household back.
    EXPECT_EQ(text(archivable.arg(1).arg(0)), QStringLiteral("0"));
    EXPECT_EQ(text(archivable.arg(1).arg(2)), QStringLiteral("1"));  // belongs to another facility
    EXPECT_EQ(text(QStringLiteral("select ARCHIVIERBAR from QJ_GET_KINDARCHIVIERBAR(1, '15.01.2023', 0)")),
              QStringLiteral("1"));  // the contract still runs then
    // An open follow-up on the parent's address blocks the household, although it does not mention
    // the child.
    exec(QStringLiteral("insert into QJ_WIEDERV (ID, WVFUERWEN_ID, WVART, WVERLEDIGT) values (1, 1201, 'A', 'N')"));
    EXPECT_EQ(text(archivable.arg(1).arg(0)), QStringLiteral("1"));
    // Once it is marked as done the obstacle is gone; the row itself may stay.
    exec(QStringLiteral("update QJ_WIEDERV set WVERLEDIGT = 'J' where ID = 1"));
    EXPECT_EQ(text(archivable.arg(1).arg(0)), QStringLiteral("0"));
}

TEST_F(Procedures, CrecheTransitionFollowUp)
{
    childWithFacilities();  // born 15.03.2020
    // Fee kind 1 with "U" until 31 July 2023, then fee kind 2 with "K".
    contract(1, "B", "01.08.2021", 1, 1);
    contract(2, "U", "01.08.2023", 1, 2);
    // %1 is the age in months at which the child changes over, and 77 is the reason under which
    // the follow-up is filed and found again. The answer is joined as day, id of a new follow-up
    // and kind of care.
    const QString transition = QStringLiteral(
        "select AUEBERGANG || '|' || AWIEDERV_ID || '|' || coalesce(ABETREUUNG, '') "
        "from QJ_AKT_KINDUEBERGANG(1, %1, 77, '01.06.2023', null)");
    // Born on 15 March 2020, the child is 36 months old on 15 March 2023. The id in the middle is
    // not known beforehand, so only the start and the end of the text are compared.
    const QString created = text(transition.arg(36));
    EXPECT_TRUE(created.startsWith(QStringLiteral("2023-03-15|"))) << created.toStdString();
    // An id of 0 would mean that no follow-up was created.
    EXPECT_FALSE(created.endsWith(QStringLiteral("|0|U")));
    EXPECT_TRUE(created.endsWith(QStringLiteral("|U")));
    // The second call finds the existing follow-up and answers with id 0, so repeating the run
    // does not pile up entries.
    EXPECT_EQ(text(transition.arg(36)), QStringLiteral("2023-03-15|0|U"));  // already there
    // The one follow-up is of type "K", still open ("N") and dated with the day of the transition.
    checkValues({
        {"select WVART || WVERLEDIGT || WVDATUM from QJ_WIEDERV where WVGRUND = 77", "KN2023-03-15"},
    });
    // at 42 months the child is in the kindergarten: no transition, the follow-up goes
    EXPECT_EQ(text(QStringLiteral("select coalesce(cast(AUEBERGANG as varchar(10)), '-') || '|' || AWIEDERV_ID "
                                  "|| '|' || ABETREUUNG "
                                  "from QJ_AKT_KINDUEBERGANG(1, 42, 77, '01.06.2023', null)")),
              QStringLiteral("-|0|K"));
    // 42 months are reached on 15 September 2023, when the contract with "K" is already running.
    // The entry made for 36 months is therefore out of date and has been deleted by the call.
    EXPECT_EQ(text(QStringLiteral("select count(*) from QJ_WIEDERV where WVGRUND = 77")), QStringLiteral("0"));
}

TEST_F(Procedures, FacilityAddressAndInspections)
{
    // Only the facility is inserted; its address has to come from the trigger.
    exec(QStringLiteral("insert into QJ_KITA (ID, KURZ) values (1, 'Sonnenblume')"));
    // The join finds the address only if the facility's ADR_ID was filled in, so this select also
    // checks the link.
    const QString address = QStringLiteral("select A.ART || ' ' || A.KURZ from QJ_KITA K join QJ_ADR A on A.ID = K.ADR_ID "
                                           "where K.ID = 1");
    EXPECT_EQ(text(address), QStringLiteral("E Sonnenblume"));
    // A new name has to reach the address as well.
    exec(QStringLiteral("update QJ_KITA set KURZ = 'Sonnenschein' where ID = 1"));
    EXPECT_EQ(text(address), QStringLiteral("E Sonnenschein"));
    // The address was renamed; a second one would have raised the count to 2.
    EXPECT_EQ(text(QStringLiteral("select count(*) from QJ_ADR where ART = 'E'")), QStringLiteral("1"));

    // The interval is three pairs of digits for years, months and days, and `next` is the date
    // expected from it.
    struct Inspection {
        const char *interval;   // KURZ of the code-list entry, "JJMMTT"
        const char *inspected;  // latest inspection, or nullptr
        const char *next;
    };
    // "010600" is one year and six months: 15 January 2020 becomes 15 July 2021. One month after
    // 31 August is 30 September. An interval of all zeros gives no date at all, not the day of the
    // inspection itself.
    const Inspection cases[] = {
        {"010600", nullptr, "2021-07-15"},        // from the receipt of goods
        {"000100", "31.08.2021", "2021-09-30"},   // month end clamped
        {"000010", "31.08.2021", "2021-09-10"},
        {"xx0010", "31.08.2021", "2021-09-10"},   // a pair that is no number counts 0
        {"000000", "31.08.2021", ""},
    };
    // Serves as the number of the inventory item and its inspection and, plus 600, as the id of
    // the interval in the code list.
    int id = 0;
    for (const Inspection &c : cases) {
        SCOPED_TRACE(c.interval);
        ++id;
        exec({QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ) values (%1, 40, '%2')")
                  .arg(600 + id)
                  .arg(QLatin1String(c.interval)),
              QStringLiteral("insert into QJ_INVENTAR (ID, KITA_ID, NUMMER, INTERVALL, DATEINGANG) "
                             "values (%1, 1, '%1', %2, '15.01.2020')")
                  .arg(id)
                  .arg(600 + id)});
        // Inserting an inspection makes the trigger work out the next date. Without one there is
        // no such event, so the procedure is called directly and starts from the day the goods
        // were received.
        if (c.inspected)
            exec(QStringLiteral("insert into QJ_INVINSP (ID, INVENTAR_ID, DATUM) values (%1, %1, '%2')")
                     .arg(id)
                     .arg(QLatin1String(c.inspected)));
        else
            exec(QStringLiteral("select ANEXTINSP from QJ_SET_INVNEXTINSP(%1)").arg(id));
        EXPECT_EQ(text(QStringLiteral("select DATNEXTINSP from QJ_INVENTAR where ID = %1").arg(id)),
                  QLatin1String(c.next));
    }
    // deleting the inspection goes back to the receipt of goods
    exec(QStringLiteral("delete from QJ_INVINSP where ID = 2"));
    // Item 2 has an interval of one month, so it falls back from 30 September 2021 to 15 February
    // 2020, one month after 15 January.
    EXPECT_EQ(text(QStringLiteral("select DATNEXTINSP from QJ_INVENTAR where ID = 2")), QStringLiteral("2020-02-15"));
}

TEST_F(Procedures, MandateReferenceFollowUps)
{
    // One entry for each follow-up, in the order they were made: text, new reference, old
    // reference or "-", and type.
    const QString followUps = QStringLiteral(
        "select list(W.KURZ || '/' || W.FF_01 || '/' || coalesce(W.FF_02, '-') || '/' || W.WVART, '|') "
        "from (select * from QJ_WIEDERV order by ID) W");
    // switched off: nothing
    exec(QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, MANDATSREFERENZ) values (1001, 'Z', 'Zahler', 'M-1')"));
    // No parameter has been set at this point, so a new reference alone leaves no trace; LIST over
    // no rows gives NULL.
    EXPECT_EQ(text(followUps), QString());

    // Switches the follow-ups on and then adds a second payer. The first one, entered while they
    // were off, must not get one afterwards.
    exec({QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'WV_BEI_MANDATSREFERENZ', 'Ja')"),
          QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, MANDATSREFERENZ) values (1002, 'Z', 'Zahler 2', 'M-2')")});
    // A new payer has no old reference, hence the "-".
    EXPECT_EQ(text(followUps), QStringLiteral("Mandatsreferenz wurde angelegt/M-2/-/A"));
    // Three changes to one payer, of which only the first, from M-2 to M-3, is to leave a
    // follow-up.
    exec({QStringLiteral("update QJ_ADR set MANDATSREFERENZ = 'M-3' where ID = 1002"),
          QStringLiteral("update QJ_ADR set MANDATSREFERENZ = 'M-4' where ID = 1002"),  // one open follow-up is enough
          QStringLiteral("update QJ_ADR set MANDATSREFERENZ = null where ID = 1002")});
    // The second entry still shows M-3: the change to M-4 neither added a follow-up nor altered
    // the open one, and clearing the reference added none either.
    EXPECT_EQ(text(followUps), QStringLiteral("Mandatsreferenz wurde angelegt/M-2/-/A|"
                                              "Mandatsreferenz wurde geaendert/M-3/alt M-2/A"));
    // The two reasons were entered in code list 25 by the procedure itself. Called directly with
    // two different references, it returns a new id and the mark for a change; with two equal ones
    // it does nothing and returns 0 for both.
    checkValues({
        {"select list(KURZ, ',') from (select KURZ from QJ_UNIVERS where TITEL_ID = 25 order by KURZ)",
         "MANDATSREFERENZ_G,MANDATSREFERENZ_N"},
        {"select iif(AID > 0, 1, 0) || '|' || AGEAENDERT || '|' || AWVGRUND_KURZ from "
         "QJ_SET_WV_MANDATSREFERENZ(1003, 'X', 'Y', 'K')", "1|1|MANDATSREFERENZ_G"},
        {"select AID || '|' || AGEAENDERT from QJ_SET_WV_MANDATSREFERENZ(1003, 'X', 'X', 'K')", "0|0"},
    });
    // the text of the reason is the one the user keeps in the code list
    exec({QStringLiteral("update QJ_UNIVERS set BEZ = 'Neues Mandat' where KURZ = 'MANDATSREFERENZ_N'"),
          QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, MANDATSREFERENZ) values (1004, 'Z', 'Zahler 4', 'M-5')")});
    // The reason is found by its KURZ, and its text is read anew for each follow-up. An entry the
    // user has reworded is used as it is and not set back.
    EXPECT_EQ(text(QStringLiteral("select KURZ from QJ_WIEDERV where FF_01 = 'M-5'")), QStringLiteral("Neues Mandat"));
}

TEST_F(Procedures, StatisticsRunIsReusedAndCountsLevels)
{
    // %1 is the time the run is made and %2 its title; the period stays the same in all calls.
    const QString create = QStringLiteral(
        "select ASTATK_ID from QJ_STATK_CREATE('%1', null, '15.01.2024', '31.03.2024', '%2')");
    // The id is kept as text, because it is only compared and put into further statements.
    const QString first = text(create.arg(QStringLiteral("01.04.2024 10:00"), QStringLiteral("erste")));
    // Six and a half hours later on the same day gives the same run, while the next day gives a
    // new one. The time of day plays no part.
    EXPECT_EQ(text(create.arg(QStringLiteral("01.04.2024 16:30"), QStringLiteral("zweite"))), first);
    EXPECT_NE(text(create.arg(QStringLiteral("02.04.2024 08:00"), QStringLiteral("dritte"))), first);
    // Two runs for three calls, and the reused one has taken over the later title.
    checkValues({
        {"select count(*) from QJ_STATK", "2"},
        {"select KURZ from QJ_STATK where ERSTELLTAM < '02.04.2024'", "zweite"},
    });

    // counts at the facility's group, the facility and all facilities
    const QString add = QStringLiteral("execute procedure QJ_STATK_EINTRAGII(%1, '01.01.2024', 3, %2, 5, 44, 'de', 1)");
    // Two counts for group 7 and one without a group. Each call adds to every level above it, so
    // the group must show 2, the facility 3 and all facilities 3.
    exec({add.arg(first).arg(7), add.arg(first).arg(7), add.arg(first).arg(0)});
    // One count through each of the other routines, to show that they fill the same levels and
    // keep their kinds of value apart.
    exec(QStringLiteral("execute procedure QJ_STATK_EINTRAGSI(%1, '01.01.2024', 3, 7, 8, 'J', 'J', 1)").arg(first));
    exec(QStringLiteral("execute procedure QJ_STATK_EINTRAGKI(%1, '01.01.2024', 3, 7, 10, ' 1 Jahr', 1)").arg(first));
    exec(QStringLiteral("execute procedure QJ_STATK_EINTRAGB_II(%1, '01.01.2024', 3, 0, 2, 4, 1)").arg(first));
    exec(QStringLiteral("execute procedure QJ_STATK_EINTRAGBS_II(%1, '01.01.2024', 3, 0, 'BRENNPUNKT', 'J', 1)").arg(first));
    // Writes each level as facility/group=count, where 0 stands for all. Sorting downwards puts
    // the group first, then the facility, then the total over all facilities.
    const QString rows = QStringLiteral("select list(KITA_ID || '/' || GRP_ID || '=' || WERT_INT, ' ') from "
                                        "(select * from %1 where STATK_ID = %2 and %3 order by KITA_ID desc, GRP_ID desc)");
    // The count without a group was added to facility and total once each: 2 + 1 = 3, not 4.
    EXPECT_EQ(text(rows.arg(QStringLiteral("QJ_STATKX"), first, QStringLiteral("WAS_ID = 5 and WERT_ID = 44"))),
              QStringLiteral("3/7=2 3/0=3 0/0=3"));
    // Only the single count of this kind appears, so the three entries made before it under
    // another WAS_ID have not been mixed in.
    EXPECT_EQ(text(rows.arg(QStringLiteral("QJ_STATKX"), first, QStringLiteral("WAS_ID = 8 and WAS_ART = 'S'"))),
              QStringLiteral("3/7=1 3/0=1 0/0=1"));
    EXPECT_EQ(text(rows.arg(QStringLiteral("QJ_STATKX"), first, QStringLiteral("WAS_ID = 10 and WERT_KURZ = ' 1 Jahr'"))),
              QStringLiteral("3/7=1 3/0=1 0/0=1"));
    // This table and the next were filled without a group, so there are only two levels, facility
    // and total.
    EXPECT_EQ(text(rows.arg(QStringLiteral("QJ_STATKB"), first, QStringLiteral("ALTERSGRUPPE = 2"))),
              QStringLiteral("3/0=1 0/0=1"));
    EXPECT_EQ(text(rows.arg(QStringLiteral("QJ_STATKBS"), first, QStringLiteral("WERT_NAME = 'BRENNPUNKT'"))),
              QStringLiteral("3/0=1 0/0=1"));

    // a new count of the run drops the old values
    text(create.arg(QStringLiteral("01.04.2024 18:00"), QStringLiteral("vierte")));
    // Creating the run again on the same day reused its id, so the old values had to go; otherwise
    // the new count would be added on top of them.
    EXPECT_EQ(text(QStringLiteral("select count(*) from QJ_STATKX where STATK_ID = %1").arg(first)), QStringLiteral("0"));
}
