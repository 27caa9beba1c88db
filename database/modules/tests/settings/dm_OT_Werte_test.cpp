// The shared operations in the caller's transaction: global parameters, per-user seeding,
// extra values, code-list entries, new addresses, rights for all users and duplicate checks.

#include "dm_OT.h"

#include "../startup/support/ProgramDatabaseTest.h"
#include "FbDataSet.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests one query on the transaction of the base fixture, so successive operations see
// one another's uncommitted rows, just as they would inside a caller's longer action.
class SharedOperations : public ProgramDatabaseTest {
protected:
    // Created on first use and then shared; a test that takes it once and passes it on stays in
    // the same transaction throughout.
    FbQuery &Query()
    {
        if (!query)
            query = std::make_unique<FbQuery>(tr());
        return *query;
    }
    void TearDown() override
    {
        // The query refers to the transaction of the base fixture and has to go before that is
        // torn down.
        query.reset();
        ProgramDatabaseTest::TearDown();
    }
    std::unique_ptr<FbQuery> query;
};

TEST_F(SharedOperations, ParametersReadAndWrittenInTheCallersTransaction)
{
    FbQuery &q = Query();
    // Columns are stored text, fallback and expected result. " FALSCH " with fallback true gives
    // false, so blanks and case are ignored; "" gives the fallback. "1" does not count as true
    // here, unlike in the GetBool of dmPAR.
    const std::tuple<QString, bool, bool> booleans[] = {
        {"ja", false, true}, {" FALSCH ", true, false}, {"Nein", true, false}, {"1", false, false}, {"", true, true},
    };
    for (const auto &[text, fallback, expected] : booleans) {
        // Written in capitals and read in small letters: the name is matched without regard to
        // case.
        dmOT().SetPar(q, QStringLiteral("SCHALTER"), text);
        EXPECT_EQ(dmOT().GetParBool(q, QStringLiteral("schalter"), fallback), expected) << text.toStdString();
    }
    EXPECT_FALSE(dmOT().GetParBool(q, QStringLiteral("FEHLT"), false));

    dmOT().SetPar(q, QStringLiteral("mail\"host"), QStringLiteral("ABC"));
    // Differs from the value before in case only; the read below must return exactly "abc".
    dmOT().SetPar(q, QStringLiteral("MAIL HOST"), QStringLiteral("abc"));
    QString wert;
    dmOT().GetPar(q, QStringLiteral("mail host"), wert, QStringLiteral("-"));
    EXPECT_EQ(wert, QStringLiteral("abc"));
    // A blank name yields the fallback; wert still held "abc" from the read before.
    dmOT().GetPar(q, QStringLiteral(" "), wert, QStringLiteral("-"));
    EXPECT_EQ(wert, QStringLiteral("-"));

    dmOT().SetParBool(q, QStringLiteral("B"), true);
    dmOT().GetPar(q, QStringLiteral("B"), wert, QString());
    EXPECT_EQ(wert, QStringLiteral("Ja"));
    // 31 February has the right form but is no calendar day, so the read gives an empty date
    // instead of failing.
    dmOT().SetPar(q, QStringLiteral("DATUM"), QStringLiteral("31.02.2024"));
    EXPECT_EQ(dmOT().GetParDate(q, QStringLiteral("DATUM")), TDateTime());
    dmOT().SetParInt(q, QStringLiteral("ZAHL"), -12);
    EXPECT_EQ(dmOT().GetParInt(q, QStringLiteral("ZAHL")), -12);

    // Nothing is committed: the caller's rollback takes it all back.
    tr().rollback();
    EXPECT_FALSE(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='ZAHL'")).isValid());
}

TEST_F(SharedOperations, SeedingPerUserParametersKeepsExistingRows)
{
    FbQuery &q = Query();
    const int anna = dmOT().NeueAdresse(q, QStringLiteral("B"), QStringLiteral("Anna"));
    // An empty short name is replaced by type and ID; for ID 57 it would be "B - 57".
    const int bert = dmOT().NeueAdresse(q, QStringLiteral("B"), QString());
    // No global KINDVORL_ARZT exists yet, so there is nothing to hand out and no row appears.
    dmOT().SeedChildFormParameters(q);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_PAR")).toInt(), 0);

    dmOT().SetPar(q, QStringLiteral("KINDVORL_ARZT"), QStringLiteral("arzt.rtf"));
    // Anna's own row has its name in small letters. Seeding must still recognise it, or she would
    // get a second one.
    ExecSQL(q, QStringLiteral("INSERT INTO QJ_ADR_PAR (ID, ADR_ID, NAME, WERT) VALUES (100000, %1, 'kindvorl_arzt', 'eigen')")
                   .arg(anna));
    dmOT().SeedChildFormParameters(q);
    // The repeated call must add nothing: the count stays at two, Anna's own row and the one
    // seeded for Bert with the global value.
    dmOT().SeedChildFormParameters(q);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_PAR")).toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_ADR_PAR WHERE ADR_ID=%1").arg(anna)).toString(), "eigen");
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_ADR_PAR WHERE ADR_ID=%1").arg(bert)).toString(), "arzt.rtf");
    EXPECT_EQ(Value(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=%1").arg(bert)).toString(),
              QStringLiteral("B - %1").arg(bert));
}

TEST_F(SharedOperations, ExtraValues)
{
    FbQuery &q = Query();
    ExecSQL(q, QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')"));
    // The last argument is the ART_ID that tells the extra values of one Kita apart. 1250 cents
    // are stored as "12,5", with a decimal comma and no trailing zero.
    dmOT().SetKitaVCurrency(q, 1, Currency::fromCents(1250), 5);
    QString text;
    dmOT().GetKitaV(q, 1, text, 5);
    EXPECT_EQ(text, QStringLiteral("12,5"));
    dmOT().SetKitaVInt(q, 1, 42, 6);
    // The fallback stands before the ART_ID: -1 is what comes back when kind 6 has no value.
    EXPECT_EQ(dmOT().GetKitaVInt(q, 1, -1, 6), 42);
    // Blank text removes the row instead of storing blanks, so the next read falls back to -1.
    dmOT().SetKitaV(q, 1, QStringLiteral("  "), 6);
    EXPECT_EQ(dmOT().GetKitaVInt(q, 1, -1, 6), -1);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_KITA_V WHERE ART_ID=6")).toInt(), 0);
    dmOT().SetKitaVBool(q, 1, true, 7);
    dmOT().SetKitaVDate(q, 1, TDateTime::encodeDate(2024, 8, 1), 8);
    dmOT().GetKitaV(q, 1, text, 8);
    EXPECT_EQ(text, QStringLiteral("01.08.2024"));

    const int eva = dmOT().NeueAdresse(q, QStringLiteral("M"), QStringLiteral("Eva"));
    // Red sits in the low byte, so 0x0000FF becomes clRed, not blue. Both colours are kept in one
    // text, each closed by a semicolon.
    dmOT().SetAdrVFarbe(q, eva, 51, 0x0000FF, 0xFFFFFF);
    dmOT().GetAdrV(q, eva, text, 51);
    EXPECT_EQ(text, QStringLiteral("clRed;clWhite;"));
    dmOT().LadeMitarbeiterFarben(q, 0);
    ASSERT_EQ(dmOT().MitarbeiterStile().size(), 1);
    // Tag carries the address ID, which leads from a style back to its person; Farbe is the first
    // of the two stored colours.
    EXPECT_EQ(dmOT().MitarbeiterStile()[0].Tag, eva);
    EXPECT_EQ(dmOT().MitarbeiterStile()[0].Farbe, 0x0000FF);
    EXPECT_EQ(dmOT().GetAdrVInt(q, eva, 52), 0);
}

TEST_F(SharedOperations, CodeListsAndRights)
{
    TestApplication::instance();
    FbQuery &q = Query();
    const int abc = dmOT().GetUniversID(q, 900, QStringLiteral("ABC"), QStringLiteral("Erster"));
    // An existing short code is found again even when the description passed is empty; a missing
    // one is inserted.
    EXPECT_EQ(dmOT().GetUniversID(q, 900, QStringLiteral("ABC"), QString()), abc);
    const int klein = dmOT().GetUniversID(q, 900, QStringLiteral("abc"), QString());
    // Short codes are matched with regard to case, so "abc" is an entry of its own.
    EXPECT_NE(klein, abc);
    dmOT().GetUniversID(q, 900, QString(), QStringLiteral("nur Bezeichnung"));

    // Three entries were created in list 900, but the one whose ID is passed is left out, which
    // leaves two. The entry without a short code comes first and shows its description without a
    // separator.
    const TvzkKeyList list = dmOT().FuelleUniversKomboKurzBez(q, 900, klein);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Entries[0].Text, QStringLiteral("nur Bezeichnung"));
    EXPECT_EQ(list.Entries[1].Text, QStringLiteral("ABC - Erster"));
    EXPECT_EQ(list.Entries[1].Key, QString::number(abc));
    EXPECT_EQ(list.Choice, TKeyChoice::None);
    // The plain variant shows the short code alone, without the description.
    EXPECT_EQ(dmOT().FuelleUniversKombo(q, 900, klein).Entries[1].Text, QStringLiteral("ABC"));

    const int anna = dmOT().NeueAdresse(q, QStringLiteral("B"), QStringLiteral("Anna"));
    const int bert = dmOT().NeueAdresse(q, QStringLiteral("B"), QStringLiteral("Bert"));
    FbDataSet users(tr());
    dmOT().RechtFuerAlleBenutzer(users, q, 901);
    // Run twice on purpose: one count below goes by right, the other by user, and a second row for
    // Anna or Bert would raise both.
    dmOT().RechtFuerAlleBenutzer(users, q, 901);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_RECHTE WHERE RECHT_ID=901")).toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_RECHTE WHERE BEARBEITER_ID IN (%1, %2)").arg(anna).arg(bert))
                  .toInt(),
              2);
}

TEST_F(SharedOperations, DuplicateChecks)
{
    FbQuery &q = Query();
    // The apostrophe would end a string literal early if the name were put into the SQL unescaped.
    const int anna = dmOT().NeueAdresse(q, QStringLiteral("S"), QStringLiteral("ANNA O'NEIL"));
    ScopedHeadless ui;
    EXPECT_TRUE(dmOT().ExistiertAdressKurz(q, QStringLiteral("anna o'neil"), true, QStringLiteral("s"), 0));
    // The last argument is the ID of the record being edited, which is no duplicate of itself; 0
    // stands for a new record.
    EXPECT_FALSE(dmOT().ExistiertAdressKurz(q, QStringLiteral("anna o'neil"), true, QStringLiteral("S"), anna));
    EXPECT_FALSE(dmOT().ExistiertAdressKurz(q, QStringLiteral("anna o'neil"), true, QStringLiteral("B"), 0));
    // Of the three checks only the hit reports anything. The assertion also guards the index
    // access that follows.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Es gibt bereits eine Adresse mit dem Kurznamen \ranna o'neil"));

    ExecSQL(q, QStringLiteral("INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (1, '10000000', 'Bundesbank')"));
    EXPECT_TRUE(dmOT().ExistiertBLZ(q, QStringLiteral("10000000"), true, 0));
    EXPECT_FALSE(dmOT().ExistiertBLZ(q, QStringLiteral("10000000"), true, 1));
    EXPECT_TRUE(dmOT().ExistiertBankName(q, QStringLiteral("bundesbank"), true, 0));
    ASSERT_EQ(ui->messages.size(), 3);
    // The bank name comes from the row found, while the next message repeats the name as typed, in
    // small letters.
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("Es gibt bereits eine BLZ \r10000000 eingetragen für die Bank Bundesbank"));
    EXPECT_EQ(ui->messages[2].text, QStringLiteral("Es gibt bereits eine Bank \rbundesbank eingetragen mit der BLZ 10000000"));
}

}  // namespace
