// The record snapshots of the settings cache: read once per load, served from memory after.

#include "support/FastTest.h"

namespace {

// Seeds one household for the tests: child 301 points to household 401, whose guardians are 601
// and 602, while address 603 stands apart. The tests then compare what the cache returns with what
// the tables hold, or with the SQL that was sent to get it.
class FastSnapshots : public FastTest {
protected:
    void SetUp() override
    {
        FastTest::SetUp();
        // 601 and 602 differ in ZAHLART ('L' and 'E'), so a mix-up of the two guardians would
        // show.
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, ZAHLART, KONTOINHABER) "
                 "VALUES (601, '1', 'Anna B.', 'Beispiel', 'Anna', 'L', 'Anna Beispiel')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, ZAHLART) VALUES (602, '2', 'Bernd B.', 'Beispiel', "
                 "'Bernd', 'E')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR) VALUES (603, 'Z', 'Jugendamt', 'Amt', 'Jugend')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID, EB2ID) VALUES (401, 'Familie Beispiel', 601, 602)",
                 "INSERT INTO QJ_KIND (ID, KURZ, NAM, VOR, ELT_ID, GEB) VALUES (301, 'Beispiel, Mia', 'Beispiel', "
                 "'Mia', 401, '2021-05-20')"});
    }
    // The statement last sent through the SQL routines after Work; empty when Work sent none.
    template <class F>
    QString SqlOf(F Work)
    {
        // Without clearing, a statement left by an earlier call would look as if Work had sent it.
        LastSQL.clear();
        Work();
        return LastSQL;
    }
};

TEST_F(FastSnapshots, AChildIsReadOnceUntilTheNextLoad)
{
    TdmFast &fast = Fast();
    TKindRecord kind;
    EXPECT_FALSE(SqlOf([&] { fast.GetKind(301, kind); }).isEmpty());
    EXPECT_EQ(kind.NAM, "Beispiel");
    EXPECT_EQ(kind.GEB, TDateTime::encodeDate(2021, 5, 20));
    // Changes the row behind the cache, so from here on the old name can come only from memory.
    Execute({"UPDATE QJ_KIND SET NAM='Geändert' WHERE ID=301"});

    EXPECT_EQ(SqlOf([&] { fast.GetKind(301, kind); }), "") << "the same child again";
    // ID 0 gives an empty record without a query. It also replaces the record last returned, so
    // the next read of 301 shows that more than the latest child is kept.
    EXPECT_EQ(SqlOf([&] { fast.GetKind(0, kind); }), "");
    EXPECT_EQ(kind.ID, 0);
    EXPECT_EQ(SqlOf([&] { fast.GetKind(301, kind); }), "") << "back from another child: from the list";
    EXPECT_EQ(kind.NAM, "Beispiel");

    // Loading drops the snapshots; the next read queries again and sees the changed name.
    fast.LoadAll();
    EXPECT_FALSE(SqlOf([&] { fast.GetKind(301, kind); }).isEmpty());
    EXPECT_EQ(kind.NAM, "Geändert");
}

TEST_F(FastSnapshots, TheChildBringsItsHouseholdAndGuardians)
{
    TdmFast &fast = Fast();
    TKindRecord kind;
    fast.GetKind(301, kind);
    TElternRecord eltern;
    fast.GetEltern(401, eltern);
    EXPECT_EQ(eltern.Name1, "Familie Beispiel (1.EB)");
    EXPECT_EQ(eltern.Name2, "Familie Beispiel (2.EB)");
    EXPECT_EQ(eltern.Zahlart1, "L");
    EXPECT_EQ(eltern.Zahlart2, "E");
    // The guardians are not part of the record passed in: GetEltern leaves them in the cache
    // object, so this holds for the household asked for last.
    EXPECT_EQ(fast.Erziehungsberechtigter2().VOR, "Bernd");

    // Household 0 also empties the guardians left by 401.
    fast.GetEltern(0, eltern);
    EXPECT_EQ(eltern.ID, 0);
    EXPECT_EQ(fast.Erziehungsberechtigter1().ID, 0);
    fast.GetEltern(499, eltern);
    EXPECT_EQ(eltern.Name1, "") << "no such household";
}

TEST_F(FastSnapshots, AddressTexts)
{
    TdmFast &fast = Fast();
    QString text;
    fast.GetAdresseName(601, text);
    EXPECT_EQ(text, "Beispiel, Anna");
    // 603 has NAM 'Amt' and VOR 'Jugend' too, yet its KURZ comes back instead of "Amt, Jugend".
    fast.GetAdresseName(603, text);
    EXPECT_EQ(text, "Jugendamt");
    fast.GetAdresseKontoinhaber(601, text);
    EXPECT_EQ(text, "Anna Beispiel");
    // text still holds "Anna Beispiel" here, so the empty result shows that the output is
    // overwritten.
    fast.GetAdresseKontoinhaber(0, text);
    EXPECT_EQ(text, "");
    fast.GetAdresseKurz(699, text);
    EXPECT_EQ(text, "");
}

TEST_F(FastSnapshots, SenderFallsBackToTheOwnAddress)
{
    Execute({"UPDATE QJ_ADR SET KURZ='Kita Beispiel e.V.', EMAIL='info@example.org' WHERE ART='0'",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, EMAIL) VALUES (901, 'B', 'Bea', '  bea@example.org ')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (902, 'B', 'Carl')"});
    TdmFast &fast = Fast();
    QString email, name;
    // 902 has a KURZ but no EMAIL. The name then falls back together with the address, so 'Carl'
    // is not paired with the mail address of the house.
    Datenbank().SetBearbeiterID(902);
    fast.GetAbsenderEmail(email);
    fast.GetAbsenderName(name);
    EXPECT_EQ(email, "info@example.org");
    EXPECT_EQ(name, "Kita Beispiel e.V.");

    Datenbank().SetBearbeiterID(901);
    fast.GetAbsenderEmail(email);
    fast.GetAbsenderName(name);
    EXPECT_EQ(email, "bea@example.org");
    EXPECT_EQ(name, "Bea");
}

TEST_F(FastSnapshots, FeeTableEntryIsKeptForItsPeriod)
{
    int reads = 0;
    // Stands in for the real read and reports the whole month of Datum as the period of validity.
    TdmFast::BeiTabOrtLesen = [&](int KitaId, TDateTime Datum, TBeiTabOrtRecord &Record) {
        ++reads;
        Record.KITA_ID = KitaId;
        Record.AGEFUNDEN = true;
        Record.AVON = MonatAnfang(Datum);
        Record.ABIS = MonatEnde(Datum);
    };
    TdmFast &fast = Fast();
    TBeiTabOrtRecord record;
    fast.GetBeiTabOrt(5, record, TDateTime::encodeDate(2024, 3, 1));
    fast.GetBeiTabOrt(5, record, TDateTime::encodeDate(2024, 3, 31));
    EXPECT_EQ(reads, 1);
    // 1 April lies past ABIS, 31 March, and causes the second read. 2 April would fit the new
    // period, but KitaId 6 differs from 5 and causes the third.
    fast.GetBeiTabOrt(5, record, TDateTime::encodeDate(2024, 4, 1));
    fast.GetBeiTabOrt(6, record, TDateTime::encodeDate(2024, 4, 2));
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(record.KITA_ID, 6);
    // The hook is static and refers to the local counter, so it must not outlive the test.
    TdmFast::BeiTabOrtLesen = nullptr;
}

}  // namespace
