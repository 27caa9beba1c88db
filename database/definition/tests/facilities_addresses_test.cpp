// Facilities, addresses, groups and school classes on a database created from the definition:
// the address a facility keeps, the change marks and bank logbook of an address, the clean-up
// after a deleted address, group or class, and the unique person account and mandate.

#include "DefinitionDatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Runs plain inserts, updates and deletes and then queries what the database itself did in
// response, since the tests never write those results. Each test builds its own rows, and ids such
// as address 1 or facility 7 recur between tests, so they depend on starting without one another's
// data. The helpers turn a query's single value into a number or a text. Most tests place a
// neighbouring row beside the affected one to show where an effect ends.
class FacilitiesAddressesTest : public DefinitionTest {
protected:
    int count(const QString &sql) { return db.value(sql).toInt(); }
    QString text(const QString &sql) { return db.value(sql).toString(); }
};

TEST_F(FacilitiesAddressesTest, FacilityKeepsItsOwnAddress)
{
    db.execute("INSERT INTO QJ_KITA (ID, KURZ) VALUES (5, 'Sonnenschein')");
    // The insert gave no ADR_ID, so a positive value means the database created the address. The
    // id is kept because it can no longer be looked up once the facility is deleted.
    const int address = db.value("SELECT ADR_ID FROM QJ_KITA WHERE ID = 5").toInt();
    ASSERT_GT(address, 0);
    // Joining both columns checks them in one comparison. If either were NULL, the whole
    // expression would be NULL and the check would fail.
    EXPECT_EQ(text(QStringLiteral("SELECT KURZ || '/' || ART FROM QJ_ADR WHERE ID = %1").arg(address)),
              "Sonnenschein/E");

    db.execute("UPDATE QJ_KITA SET KURZ = 'Regenbogen' WHERE ID = 5");
    EXPECT_EQ(text(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID = %1").arg(address)), "Regenbogen");

    // Facility 6 has a shift with the same name as the one of facility 5. It must survive, which
    // shows that the delete goes by facility and not by name.
    db.execute("INSERT INTO QJ_KITA (ID, KURZ) VALUES (6, 'Nachbar')");
    db.execute("INSERT INTO QJ_SCHICHT (ID, KITA_ID, KURZ) VALUES (1, 5, 'Frueh')");
    db.execute("INSERT INTO QJ_SCHICHT (ID, KITA_ID, KURZ) VALUES (2, 6, 'Frueh')");
    db.execute("DELETE FROM QJ_KITA WHERE ID = 5");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID = %1").arg(address)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_SCHICHT WHERE KITA_ID = 5"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_SCHICHT WHERE KITA_ID = 6"), 1);
}

// What an update of an address marks: the address and bank change times, a logbook row of
// category 10 per changed bank group, and a reported address (BVMELDUNG "A") becomes "G".
TEST_F(FacilitiesAddressesTest, UpdateMarksChanges)
{
    struct Case {
        const char *name;
        // Pasted into the UPDATE as its SET list before the id is filled in. It must not contain a
        // place marker such as %1, because the following arg call would put the id there.
        const char *set;
        const char *bvmeldung;  // before the update
        bool addressMarked;
        bool bankMarked;
        // One entry per expected row, and an empty list demands that no row exists. A cleared
        // value keeps its place: without the bank code, "L;37050198;111" becomes "L;;111".
        // Changing payment kind and mandate date together touches both bank groups and so yields
        // two rows.
        QStringList log;  // "%1" stands for the address's mandate reference
        const char *bvmeldungAfter;
    } cases[] = {
        {"street", "STR = 'Neuer Weg 2'", "A", true, false, {}, "G"},
        {"first second line", "AN2 = 'c/o Meier'", "A", true, false, {}, "G"},
        {"account", "KONTO = '222'", "A", false, true,
         {"Alt;L;37050198;111;Eva Muster;Neu;L;37050198;222;Eva Muster"}, "G"},
        {"bank code cleared", "BLZ = NULL", "A", false, true,
         {"Alt;L;37050198;111;Eva Muster;Neu;L;;111;Eva Muster"}, "G"},
        {"iban", "IBAN = 'DE02'", "A", false, true, {"Alt;DE01;2020-01-15;%1;;Neu;DE02;2020-01-15;%1"}, "G"},
        {"payment kind and mandate date", "ZAHLART = 'E', MANDATDATUM = DATE '2021-02-01'", "A", false, true,
         {"Alt;L;37050198;111;Eva Muster;Neu;E;37050198;111;Eva Muster",
          "Alt;DE01;2020-01-15;%1;;Neu;DE01;2021-02-01;%1"},
         "G"},
        {"not yet reported", "STR = 'Neuer Weg 2'", "N", true, false, {}, "N"},
        {"remark only", "TEL1 = '0221 1'", "A", false, false, {}, "A"},
    };
    // Raised before use, so the eight cases work on addresses 501 to 508 and none sees the marks
    // or logbook rows of another.
    int id = 500;
    for (const Case &c : cases) {
        ++id;
        SCOPED_TRACE(c.name);
        // Mandate references must be unique among addresses, so each is built from the id, for
        // example MREF-501.
        const QString reference = QStringLiteral("MREF-%1").arg(id);
        // The insert must leave the change times empty and write no logbook row of category 10;
        // otherwise the "remark only" case, which expects none of them, would fail.
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, NAM, STR, ZAHLART, BLZ, KONTO, KONTOINHABER, IBAN, "
                                  "MANDATDATUM, MANDATSREFERENZ, BVMELDUNG) VALUES (%1, 'Z', 'Muster', 'Weg 1', 'L', "
                                  "'37050198', '111', 'Eva Muster', 'DE01', DATE '2020-01-15', '%2', '%3')")
                       .arg(id)
                       .arg(reference, QLatin1String(c.bvmeldung)));
        db.execute(QStringLiteral("UPDATE QJ_ADR SET %1 WHERE ID = %2").arg(QLatin1String(c.set)).arg(id));

        const QString row = QStringLiteral(" FROM QJ_ADR WHERE ID = %1").arg(id);
        // The shared tail ends in its WHERE condition, so further conditions can be appended with
        // AND. The count is 1 if the mark is set and 0 if it is still NULL.
        EXPECT_EQ(count("SELECT COUNT(*)" + row + " AND ADR_GEAENDERT IS NOT NULL"), c.addressMarked ? 1 : 0);
        EXPECT_EQ(count("SELECT COUNT(*)" + row + " AND BANK_GEAENDERT IS NOT NULL"), c.bankMarked ? 1 : 0);
        EXPECT_EQ(text("SELECT BVMELDUNG" + row), QLatin1String(c.bvmeldungAfter));

        const QString logRows = QStringLiteral(" FROM QJ_LOGBUCH WHERE KATEGORIE = 10 AND ART_ID = %1").arg(id);
        // The total rules out extra rows, and the loop then looks for each message, so the order
        // of the rows does not matter. A wrong total ends the whole test, including the cases
        // still to come.
        ASSERT_EQ(count("SELECT COUNT(*)" + logRows), c.log.size());
        // Taken by value, because the replacement below changes the text and the table of cases
        // should stay as it is.
        for (QString message : c.log) {
            // Replaces every occurrence and leaves messages without a marker alone. In the "iban"
            // case, address 505, both markers become MREF-505.
            message.replace(QLatin1String("%1"), reference);
            EXPECT_EQ(count("SELECT COUNT(*)" + logRows + " AND MELDUNG = '" + message + "'"), 1) << message.toStdString();
        }
    }
}

TEST_F(FacilitiesAddressesTest, PersonAccountAndMandateAreUnique)
{
    db.execute("INSERT INTO QJ_ADR (ID, KURZ) VALUES (1, 'ohne')");
    db.execute("INSERT INTO QJ_ADR (ID, KURZ) VALUES (2, 'ohne')");  // several NULLs are fine
    db.execute("INSERT INTO QJ_ADR (ID, BVAKTENZ, MANDATSREFERENZ) VALUES (3, '4711', 'M-1')");
    // Ids 4 and 5 are unused and each insert repeats just one value of address 3, so the two rules
    // are tested separately.
    EXPECT_THROW(db.execute("INSERT INTO QJ_ADR (ID, BVAKTENZ) VALUES (4, '4711')"), Exception);
    EXPECT_THROW(db.execute("INSERT INTO QJ_ADR (ID, MANDATSREFERENZ) VALUES (5, 'M-1')"), Exception);
}

// A new or changed mandate reference leaves a follow-up for the address when the database asks
// for one.
TEST_F(FacilitiesAddressesTest, MandateReferenceFollowUp)
{
    // The switch has to be in place before the addresses are written, since the follow-ups arise
    // from those statements.
    db.execute("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (100, 'WV_BEI_MANDATSREFERENZ', 'J')");
    db.execute("INSERT INTO QJ_ADR (ID, KURZ, MANDATSREFERENZ) VALUES (1, 'neu', 'M-1')");
    // Address 2 passes through three steps: created without a reference, given one, then changed
    // in another column. Only the middle step may leave a follow-up.
    db.execute("INSERT INTO QJ_ADR (ID, KURZ) VALUES (2, 'spaeter')");
    db.execute("UPDATE QJ_ADR SET MANDATSREFERENZ = 'M-2' WHERE ID = 2");
    db.execute("UPDATE QJ_ADR SET KURZ = 'ohne Aenderung' WHERE ID = 2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_WIEDERV WHERE WVART = 'A' AND WVFUERWEN_ID = 1 AND FF_01 = 'M-1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_WIEDERV WHERE WVART = 'A' AND WVFUERWEN_ID = 2 AND FF_01 = 'M-2'"), 1);
    // The total of 2 shows that neither the insert without a reference nor the later change of
    // KURZ added a row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_WIEDERV"), 2);
}

// After an address is deleted, its own rows are gone and references to it are NULL, while the
// rows of other addresses and other kinds stay.
TEST_F(FacilitiesAddressesTest, DeletedAddressIsCleanedUp)
{
    // Address 50 is the one to be deleted and 51 the one that stays. Rows come after those they
    // refer to: the addresses first, then facility 7, then its group 8. Several tables hold the
    // number 50 twice under different kinds, such as WVART 'A' and 'K' or category 10 and 12,
    // because the same number under another kind must not be touched.
    const char *setup[] = {
        "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (50, 'M', 'weg')",
        "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (51, 'M', 'bleibt')",
        "INSERT INTO QJ_ADR (ID, ART, KURZ, LANDKREIS_ID) VALUES (52, 'G', 'Kommune', 50)",
        "INSERT INTO QJ_KITA (ID, KURZ, MIT_LEITERIN, MIT_STELLV, MIT_STELLV2, MIT_KINDERSCHUTZ, MIT_ERSTHELFER, "
        "MIT_SICHERHEIT, MIT_HYGIENE) VALUES (7, 'Kita', 50, 50, 50, 50, 50, 50, 51)",
        "INSERT INTO QJ_GRUPPE (ID, KITA_ID, KURZ, MIT1_ID, MIT2_ID, MIT3_ID) VALUES (8, 7, 'Gruppe', 50, 50, 50)",
        "INSERT INTO QJ_KLASSE (ID, SCHULE, LEHRER, STELLV, ERFASSTAM, ERFASSTVON) "
        "VALUES (9, 50, 50, 50, CURRENT_TIMESTAMP, 51)",
        "INSERT INTO QJ_WIEDERV (ID, WVART, WVFUERWEN_ID) VALUES (1, 'A', 50)",
        "INSERT INTO QJ_WIEDERV (ID, WVART, WVFUERWEN_ID) VALUES (2, 'K', 50)",
        "INSERT INTO QJ_WIEDERV (ID, WVART, WVFUERWEN_ID, ERSTELLTVON) VALUES (3, 'A', 51, 50)",
        "INSERT INTO QJ_BEISAMMEL (ID, ZAHLER_ID, DATUM) VALUES (1, 51, DATE '2023-01-02')",
        "INSERT INTO QJ_BEILISE (ID, ZAHLER_ID, BETRAG) VALUES (1, 51, 10)",
        "INSERT INTO QJ_BEILISE (ID, ZAHLER_ID, BETRAG, ERFASSTVON) VALUES (2, 51, 10, 50)",
        "INSERT INTO QJ_DTAY (ID, ZAHLER_ID, BETRAG) VALUES (1, 51, 10)",
        "INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, SOLL) VALUES (1, 51, 5)",
        "INSERT INTO QJ_PLANER (ID, ART, PERSON_ID) VALUES (1, 'M', 50)",
        "INSERT INTO QJ_PLANER (ID, ART, PERSON_ID) VALUES (2, 'K', 50)",
        "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, ART_ID) VALUES (1, 10, 50)",
        "INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, ART_ID) VALUES (2, 12, 50)",
        "INSERT INTO QJ_STATK (ID, ERSTELLTVON) VALUES (1, 50)",
    };
    // A failed insert ends the test and prints its statement, because the checks below would
    // otherwise report misleading counts.
    for (const char *sql : setup)
        ASSERT_NO_THROW(db.execute(QLatin1String(sql))) << sql;

    // Rows of several tables still name address 50 at this point, so the delete goes through only
    // if the database releases those references itself.
    ASSERT_NO_THROW(db.execute("DELETE FROM QJ_ADR WHERE ID = 50"));

    // COALESCE returns the first value that is not NULL, so testing it for NULL covers all the
    // listed columns at once: a single 50 left behind gives a count of 0 instead of 1. Checks that
    // name the row's id also prove that the row itself was kept.
    const struct {
        const char *sql;
        int expected;
    } checks[] = {
        {"SELECT COUNT(*) FROM QJ_WIEDERV WHERE ID = 1", 0},
        {"SELECT COUNT(*) FROM QJ_WIEDERV WHERE ID = 2", 1},
        {"SELECT COUNT(*) FROM QJ_WIEDERV WHERE ID = 3 AND ERSTELLTVON IS NULL", 1},
        {"SELECT COUNT(*) FROM QJ_BEISAMMEL", 1},
        {"SELECT COUNT(*) FROM QJ_BEILISE WHERE ID = 1", 1},
        {"SELECT COUNT(*) FROM QJ_BEILISE WHERE ID = 2 AND ERFASSTVON IS NULL", 1},
        {"SELECT COUNT(*) FROM QJ_DTAY", 1},
        {"SELECT COUNT(*) FROM QJ_MAHNG", 1},
        {"SELECT COUNT(*) FROM QJ_PLANER WHERE ART = 'M'", 0},
        {"SELECT COUNT(*) FROM QJ_PLANER WHERE ART = 'K'", 1},
        {"SELECT COUNT(*) FROM QJ_LOGBUCH WHERE ART_ID = 50 AND KATEGORIE = 10", 0},
        {"SELECT COUNT(*) FROM QJ_LOGBUCH WHERE ART_ID = 50 AND KATEGORIE = 12", 1},
        {"SELECT COUNT(*) FROM QJ_STATK WHERE ERSTELLTVON IS NULL", 1},
        {"SELECT COUNT(*) FROM QJ_ADR WHERE ID = 52 AND LANDKREIS_ID IS NULL", 1},
        {"SELECT COUNT(*) FROM QJ_KITA WHERE ID = 7 AND COALESCE(MIT_LEITERIN, MIT_STELLV, MIT_STELLV2, "
         "MIT_KINDERSCHUTZ, MIT_ERSTHELFER, MIT_SICHERHEIT) IS NULL AND MIT_HYGIENE = 51", 1},
        {"SELECT COUNT(*) FROM QJ_GRUPPE WHERE ID = 8 AND COALESCE(MIT1_ID, MIT2_ID, MIT3_ID) IS NULL", 1},
        {"SELECT COUNT(*) FROM QJ_KLASSE WHERE ID = 9 AND COALESCE(SCHULE, LEHRER, STELLV) IS NULL", 1},
    };
    for (const auto &check : checks)
        EXPECT_EQ(count(QLatin1String(check.sql)), check.expected) << check.sql;
}

// The clean-up frees only the references it names: the youth welfare office of a facility
// cannot be deleted while the facility names it, nor a payer while a receipt names it.
TEST_F(FacilitiesAddressesTest, ReferencedAuthorityCannotBeDeleted)
{
    db.execute("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (60, 'J', 'Jugendamt')");
    db.execute("INSERT INTO QJ_KITA (ID, KURZ, JUGENDAMT_ID) VALUES (7, 'Kita', 60)");
    // Unlike the staff columns of a facility, JUGENDAMT_ID is not emptied by the delete, so the
    // reference blocks it.
    EXPECT_THROW(db.execute("DELETE FROM QJ_ADR WHERE ID = 60"), Exception);
    db.execute("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (61, 'Z', 'Zahler')");
    // The receipt names the payer in ZAHLER_ID, which stays filled. An ERFASSTVON reference in the
    // same table would be set to NULL instead.
    db.execute("INSERT INTO QJ_BEILISE (ID, ZAHLER_ID, BETRAG) VALUES (1, 61, 10)");
    EXPECT_THROW(db.execute("DELETE FROM QJ_ADR WHERE ID = 61"), Exception);
}

// Deleting a group or class must empty the reference in the child's row and keep the child. Ben in
// group 9 is the counterpart that has to stay unchanged.
TEST_F(FacilitiesAddressesTest, DeletedGroupAndClassLeaveTheirChildren)
{
    db.execute("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, 'D', 'Schule')");
    db.execute("INSERT INTO QJ_KITA (ID, KURZ) VALUES (7, 'Kita')");
    db.execute("INSERT INTO QJ_GRUPPE (ID, KITA_ID, KURZ) VALUES (8, 7, 'Baeren')");
    db.execute("INSERT INTO QJ_GRUPPE (ID, KITA_ID, KURZ) VALUES (9, 7, 'Igel')");
    db.execute("INSERT INTO QJ_KLASSE (ID, SCHULE, KLASSE, ERFASSTAM, ERFASSTVON) VALUES (3, 70, '1a', CURRENT_TIMESTAMP, 70)");
    db.execute("INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (20, 'Familie')");
    db.execute("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ, GRP_ID, KLASSE_ID) VALUES (30, 20, 'Anna', 8, 3)");
    db.execute("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ, GRP_ID) VALUES (31, 20, 'Ben', 9)");
    // Both rows carry ID_3X 8 and differ in QUELLE. Deleting group 8 may remove the row with
    // source 6, while the one with source 3 stays although its number is the same.
    db.execute("INSERT INTO QJ_POST2X (ID, QUELLE, ID_3X, KITA_ID, NUM_2X) VALUES (1, 6, 8, 7, '17')");
    db.execute("INSERT INTO QJ_POST2X (ID, QUELLE, ID_3X, KITA_ID, NUM_2X) VALUES (2, 3, 8, 7, '18')");

    db.execute("DELETE FROM QJ_GRUPPE WHERE ID = 8");
    // Asking for the id together with the NULL also fails if the child was deleted along with the
    // group.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_KIND WHERE ID = 30 AND GRP_ID IS NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_KIND WHERE ID = 31 AND GRP_ID = 9"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_POST2X WHERE QUELLE = 6"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_POST2X WHERE QUELLE = 3"), 1);

    // Anna belonged to both the group and the class, so her row has to survive this second delete
    // as well.
    db.execute("DELETE FROM QJ_KLASSE WHERE ID = 3");
    EXPECT_EQ(count("SELECT COUNT(*) FROM QJ_KIND WHERE ID = 30 AND KLASSE_ID IS NULL"), 1);
}

}  // namespace
