// The office tables (inventory, club membership, cash book, statistics, incoming packages) on
// the database built from the definition: the triggers that keep the next inspection date and
// the membership periods, and the delete actions the office modules rely on.

#include "DefinitionDatabase.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace {

class OfficeTables : public DefinitionTest {
protected:
    // Ids above what the generators hand out to rows the triggers of other tables create.
    void AddAddress(int id, const char *kurz)
    {
        db.execute(QStringLiteral("insert into QJ_ADR (ID, KURZ) values (%1, '%2')").arg(id).arg(kurz));
    }
    void AddFacility(int id, const char *kurz)
    {
        db.execute(QStringLiteral("insert into QJ_KITA (ID, KURZ) values (%1, '%2')").arg(id).arg(kurz));
    }
    QDate NextInspection(int item)
    {
        return db.value(QStringLiteral("select DATNEXTINSP from QJ_INVENTAR where ID=%1").arg(item)).toDate();
    }
    QDate MembershipEnd(int row)
    {
        return db.value(QStringLiteral("select BIS from QJ_VVWHIS where ID=%1").arg(row)).toDate();
    }
    int Count(const QString &sql) { return db.value(sql).toInt(); }
};

// Every change of an inspection recomputes the item it belongs to: its latest inspection (or
// the goods receipt) plus the interval of six months. Moving an inspection to another item
// recomputes both items.
TEST_F(OfficeTables, InspectionChangesRecomputeTheNextInspection)
{
    db.execute(QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ) values (100, 1, '000600')"));
    db.execute(QStringLiteral(
        "insert into QJ_INVENTAR (ID, KURZ, INTERVALL, DATEINGANG) values (1, 'Rutsche', 100, '15.01.2023')"));
    db.execute(QStringLiteral(
        "insert into QJ_INVENTAR (ID, KURZ, INTERVALL, DATEINGANG) values (2, 'Schaukel', 100, '01.02.2023')"));

    struct Step {
        const char *sql;
        QDate item1;
        QDate item2;
    };
    const Step steps[] = {
        {"insert into QJ_INVINSP (ID, INVENTAR_ID, DATUM) values (10, 1, '10.03.2023')", QDate(2023, 9, 10), QDate()},
        {"insert into QJ_INVINSP (ID, INVENTAR_ID, DATUM) values (11, 1, '01.02.2023')", QDate(2023, 9, 10), QDate()},
        {"update QJ_INVINSP set DATUM='20.04.2023' where ID=10", QDate(2023, 10, 20), QDate()},
        {"insert into QJ_INVINSP (ID, INVENTAR_ID, DATUM) values (20, 2, '05.01.2023')", QDate(2023, 10, 20),
         QDate(2023, 7, 5)},
        {"update QJ_INVINSP set INVENTAR_ID=2 where ID=10", QDate(2023, 8, 1), QDate(2023, 10, 20)},
        {"delete from QJ_INVINSP where ID=10", QDate(2023, 8, 1), QDate(2023, 7, 5)},
        {"delete from QJ_INVINSP where ID=20", QDate(2023, 8, 1), QDate(2023, 8, 1)},
        {"delete from QJ_INVINSP where ID=11", QDate(2023, 7, 15), QDate(2023, 8, 1)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.sql);
        db.execute(QString::fromUtf8(step.sql));
        EXPECT_EQ(NextInspection(1), step.item1);
        EXPECT_EQ(NextInspection(2), step.item2);
    }
}

// A new, changed or moved membership period ends the day before the next start of the member.
TEST_F(OfficeTables, MembershipPeriodsEndBeforeTheNextStart)
{
    AddAddress(100, "Mitglied A");
    AddAddress(101, "Mitglied B");
    db.execute(QStringLiteral("insert into QJ_VVWHIS (ID, ADR_ID, VON, BETRAG) values (1, 100, '01.01.2022', 24)"));
    db.execute(QStringLiteral("insert into QJ_VVWHIS (ID, ADR_ID, VON, BETRAG) values (2, 100, '01.01.2020', 12)"));
    EXPECT_EQ(MembershipEnd(2), QDate(2021, 12, 31));
    EXPECT_FALSE(MembershipEnd(1).isValid());

    db.execute(QStringLiteral("update QJ_VVWHIS set BIS=null where ID=2"));
    EXPECT_EQ(MembershipEnd(2), QDate(2021, 12, 31));

    // The other member's open period moves in before the first one's later start.
    db.execute(QStringLiteral("insert into QJ_VVWHIS (ID, ADR_ID, VON, BETRAG) values (3, 101, '01.07.2019', 12)"));
    db.execute(QStringLiteral("update QJ_VVWHIS set ADR_ID=100 where ID=3"));
    EXPECT_EQ(MembershipEnd(3), QDate(2019, 12, 31));
}

// Deleting an item or a member takes their inspections and periods along; the triggers that
// run for every deleted row must not stand in the way.
TEST_F(OfficeTables, DeletingTheOwnerDeletesInspectionsAndPeriods)
{
    AddAddress(100, "Mitglied");
    db.execute(QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ) values (100, 1, '010000')"));
    db.execute(QStringLiteral("insert into QJ_INVENTAR (ID, KURZ, INTERVALL) values (1, 'Rutsche', 100)"));
    db.execute(QStringLiteral("insert into QJ_INVINSP (ID, INVENTAR_ID, DATUM) values (1, 1, '01.02.2023')"));
    db.execute(QStringLiteral("insert into QJ_INVINSP (ID, INVENTAR_ID, DATUM) values (2, 1, '01.03.2023')"));
    db.execute(QStringLiteral("insert into QJ_VVWHIS (ID, ADR_ID, VON) values (1, 100, '01.01.2020')"));
    db.execute(QStringLiteral("insert into QJ_VVWHIS (ID, ADR_ID, VON) values (2, 100, '01.01.2021')"));
    db.execute(QStringLiteral("insert into QJ_VVWHIS (ID, ADR_ID, VON) values (3, 100, '01.01.2022')"));

    db.execute(QStringLiteral("delete from QJ_INVENTAR where ID=1"));
    db.execute(QStringLiteral("delete from QJ_ADR where ID=100"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from QJ_INVINSP")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from QJ_VVWHIS")), 0);
}

// What deleting a master row does to its dependent rows.
TEST_F(OfficeTables, DeleteActionsOfTheMasterRecords)
{
    AddAddress(100, "Kassenwart");
    db.execute(QStringLiteral("insert into QJ_KUB (ID, KURZ, ART) values (1, 'Kasse', 'K')"));
    db.execute(QStringLiteral("insert into QJ_KUB (ID, KURZ, ART) values (2, 'Bank', 'B')"));
    db.execute(QStringLiteral("insert into QJ_KUBKAT (ID, KURZ, ERFASSTVON) values (1, 'Material', 100)"));
    db.execute(QStringLiteral("insert into QJ_KUBKST (ID, KURZ) values (1, 'Verwaltung')"));
    db.execute(QStringLiteral("insert into QJ_KUBPROJEKT (ID, KURZ, ERFASSTVON) values (1, 'Sommerfest', 100)"));
    db.execute(QStringLiteral("insert into QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, PROJEKT_ID, KURZ, BETRAG) "
                              "values (1, 1, 1, 1, 1, 'Bastelbedarf', -12.5)"));
    db.execute(QStringLiteral("insert into QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, PROJEKT_ID, KURZ, BETRAG) "
                              "values (2, 2, 1, 1, 1, 'Spende', 100)"));
    db.execute(QStringLiteral("insert into QJ_STATK (ID, KURZ) values (1, 'Statistik 2023')"));
    db.execute(QStringLiteral("insert into QJ_STATKX (ID, STATK_ID, WERT_INT) values (1, 1, 5)"));
    db.execute(QStringLiteral("insert into QJ_STATKB (ID, STATK_ID, WERT_INT) values (1, 1, 5)"));
    db.execute(QStringLiteral("insert into QJ_STATKBS (ID, STATK_ID, WERT_INT) values (1, 1, 5)"));
    AddFacility(100, "Kita Sonnenschein");
    db.execute(QStringLiteral("insert into QJ_POSTEINGANG (ID, KITA_ID) values (1, 100)"));
    db.execute(
        QStringLiteral("insert into QJ_POSTEINGX (ID, POSTEINGANG_ID, QUELLE_ID, ID_3X) values (1, 1, 1, 7)"));

    struct Case {
        const char *deletion;
        const char *check;
        int expected;
    };
    const Case cases[] = {
        {"delete from QJ_KUBKAT where ID=1", "select count(*) from QJ_KUBEA where KAT_ID is null", 2},
        {"delete from QJ_KUBKST where ID=1", "select count(*) from QJ_KUBEA where KST_ID is null", 2},
        {"delete from QJ_KUBPROJEKT where ID=1", "select count(*) from QJ_KUBEA where PROJEKT_ID is null", 2},
        {"delete from QJ_KUB where ID=1", "select count(*) from QJ_KUBEA", 1},
        {"delete from QJ_STATK where ID=1",
         "select (select count(*) from QJ_STATKX) + (select count(*) from QJ_STATKB)"
         " + (select count(*) from QJ_STATKBS) from RDB$DATABASE",
         0},
        {"delete from QJ_POSTEINGANG where ID=1", "select count(*) from QJ_POSTEINGX", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deletion);
        db.execute(QString::fromUtf8(c.deletion));
        EXPECT_EQ(Count(QString::fromUtf8(c.check)), c.expected);
    }
}

// An inventory number is unique within a facility, not across facilities.
TEST_F(OfficeTables, InventoryNumberIsUniquePerFacility)
{
    AddFacility(100, "Kita A");
    AddFacility(101, "Kita B");
    db.execute(QStringLiteral("insert into QJ_INVENTAR (ID, KITA_ID, NUMMER) values (1, 100, 'INV-1')"));
    db.execute(QStringLiteral("insert into QJ_INVENTAR (ID, KITA_ID, NUMMER) values (2, 101, 'INV-1')"));
    EXPECT_ANY_THROW(
        db.execute(QStringLiteral("insert into QJ_INVENTAR (ID, KITA_ID, NUMMER) values (3, 100, 'INV-1')")));
}

}  // namespace
