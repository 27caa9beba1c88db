// The sample-data module on an installed database: its start state, the demo dates with the
// month shift, the rotating picks, and the parameter and field writers in the caller's
// transaction.

#include "DemoZufall.h"
#include "Exceptions.h"
#include "InstalledDatabaseTest.h"
#include "dm_Demo.h"
#include "dm_OT.h"

#include <memory>

namespace {

TDateTime DemoTag(int Jahr, int Monat, int Tag) { return TDateTime::encodeDate(Jahr, Monat, Tag); }

// Gives each test a fresh TdmDemo on the fixture's transaction. Writes by the module and checks
// through tr() therefore see the same uncommitted rows, and the rollback in TearDown removes them.
class DemoModul : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the module takes tr() in its constructor.
        InstalledDatabaseTest::SetUp();
        demo = std::make_unique<TdmDemo>(tr());
    }
    void TearDown() override
    {
        // The module goes before the transaction it was built on is rolled back and before the
        // base class tears down. The rollback is conditional since a test may already have rolled
        // back itself.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // Pins the working date for a test whose expected dates depend on it, so the result does not
    // change with the day of the run.
    void Arbeitsdatum(TDateTime Datum)
    {
        Clocks::setWorkingDate(Datum);
        SystemdatumFestlegen();
    }
    // The message of the internal error F raises; empty when it raises none.
    template <typename F>
    QString Fehler(F f)
    {
        // Other exception types are not caught here; they leave the helper and fail the test
        // instead of passing for an expected refusal.
        try {
            f();
        } catch (const EInternalError &e) {
            return e.message();
        }
        return QString();
    }
    std::unique_ptr<TdmDemo> demo;
};

TEST_F(DemoModul, NewModuleStartsWithoutShiftAndAllPicksAtOne)
{
    EXPECT_EQ(demo->fMonatsVersatz, 0);
    EXPECT_EQ(demo->fDemoJahr, TDateTime());
    EXPECT_FALSE(demo->fMitDemoDatum);
    EXPECT_EQ(demo->fArztNr, 1);
    EXPECT_EQ(demo->fKrankenkasseNr, 1);
    EXPECT_EQ(demo->fAnmeldekriteriumNr, 1);
    EXPECT_EQ(demo->fKriteriumNr, 1);
    // The limits lie ten years either side of 1 January 2024.
    EXPECT_EQ(demo->fDatumMin, DemoTag(2014, 1, 1));
    EXPECT_EQ(demo->fDatumMax, DemoTag(2034, 1, 1));
    EXPECT_FALSE(demo->Erzeugen(Demodaten[1]));
    EXPECT_TRUE(demo->Nachbereiten(Demodaten[1]));
}

TEST_F(DemoModul, LiteralDatesMoveByTheSetsMonthShift)
{
    Arbeitsdatum(DemoTag(2026, 3, 15));
    // Without a demo date there is no shift to apply, so a literal date is refused instead of
    // being used unshifted.
    EXPECT_TRUE(Fehler([&] { demo->_StrToDemoDate(QStringLiteral("01.08.2006")); })
                    .contains(QStringLiteral("Es darf nicht mit _StrToDemoDate() gearbeitet werden.")));

    demo->_SetDemoDatum(QStringLiteral("01.01.2007"));
    // 228 months are 19 whole years, 2007 to 2026. Counting from January to March would give 230,
    // but whole years keep a literal date in its month.
    EXPECT_EQ(demo->fMonatsVersatz, 228);
    // February 2008 plus 228 months is February 2027, which has no 29th, so the day falls back to
    // the 28th.
    EXPECT_EQ(demo->_StrToDemoDate(QStringLiteral("29.02.2008")), DemoTag(2027, 2, 28));
    EXPECT_EQ(demo->_StrToDemoDate(QStringLiteral("01.08.2006")), DemoTag(2025, 8, 1));
    EXPECT_EQ(demo->_StrToDemoDate(QString()), TDateTime());
    // The way back subtracts the same 228 months, from August 2025 to August 2006.
    EXPECT_EQ(demo->_DemoDateToStr(DemoTag(2025, 8, 1)), QStringLiteral("01.08.2006"));
    // The year test takes unshifted dates: it is measured against 2007, the year of the demo date,
    // not against 2026.
    EXPECT_TRUE(demo->_DemoDatumImJahr(DemoTag(2007, 12, 31)));
    EXPECT_FALSE(demo->_DemoDatumImJahr(DemoTag(2008, 1, 1)));
    // A day that does not exist is an error; it is not rolled over into March.
    EXPECT_TRUE(Fehler([&] { demo->_StrToDemoDate(QStringLiteral("31.02.2007")); })
                    .contains(QStringLiteral("_StrToDemoDate(31.02.2007) ist falsch.")));

    // With true as second argument the literals stay as they are, although a demo date is set.
    demo->_SetDemoDatum(QStringLiteral("01.01.2007"), true);
    EXPECT_EQ(demo->_StrToDemoDate(QStringLiteral("01.08.2006")), DemoTag(2006, 8, 1));

    // An empty text withdraws the demo date, and literal dates are refused again as at the start.
    demo->_SetDemoDatum(QString());
    EXPECT_FALSE(Fehler([&] { demo->_StrToDemoDate(QStringLiteral("01.08.2006")); }).isEmpty());
    EXPECT_TRUE(Fehler([&] { demo->_SetDemoDatum(QStringLiteral("32.01.2007")); })
                    .contains(QStringLiteral("_SetDemoDatum(32.01.2007) ist falsch.")));

    // Both calls end on the last day of the working date's month, while a 0 as second argument
    // gives an empty date.
    EXPECT_EQ(demo->_MonatsEndeNach(0, 1), DemoTag(2026, 3, 31));
    EXPECT_EQ(demo->_MonatsEndeNach(2, 3), DemoTag(2026, 3, 31));
    EXPECT_EQ(demo->_MonatsEndeNach(5, 0), TDateTime());
}

TEST_F(DemoModul, CareKindsGiveFittingBirthDatesAndOthersAreRefused)
{
    DemoZufallStarten(42);
    demo->fBundesland = 10;
    // The kind is accepted with a leading blank and in lower case. The birth dates allowed for it
    // span exactly one year, 15.03.2019 to 14.03.2020.
    const TDemoGebVonBis kita = demo->_GebVonBis(QStringLiteral(" k"));
    EXPECT_GE(kita.Geb, DemoTag(2019, 3, 15));
    EXPECT_LE(kita.Geb, DemoTag(2020, 3, 14));
    EXPECT_LT(kita.Von, kita.Bis);
    const TDemoGebVonBis krippe = demo->_GebVonBis(QStringLiteral("U"));
    // Von is compared with a value derived from the drawn birth date, so the check holds whichever
    // date the random source gives.
    EXPECT_EQ(krippe.Von, MonatAnfangPlusMonate(12, krippe.Geb));
    EXPECT_EQ(Fehler([&] { demo->_GebVonBis(QStringLiteral("X")); }).contains(QStringLiteral("_GebVonBis:X")), true);
    EXPECT_EQ(Fehler([&] { demo->_Geb(QStringLiteral("X")); }).contains(QStringLiteral("_Geb:X")), true);
}

TEST_F(DemoModul, RandomWorkingDaysSkipWeekendsIntoTheNextMonth)
{
    // 31.01.2026 is a Saturday: the last two days of January move on to Monday 02.02.2026.
    DemoZufallStarten(5);
    // The loop below judges the days with blNW, so the module's state has to agree with it for the
    // holidays to match.
    demo->fBundesland = 10;
    // Remembers whether the move into February was seen at least once. Without it the test would
    // also pass if the draws merely stayed within January.
    bool montag = false;
    for (int i = 0; i < 300; ++i) {
        const TDateTime tag = demo->_ZufallArbeitstag(DemoTag(2026, 1, 1));
        // ASSERT ends the test at the first wrong day rather than reporting up to 300 of them.
        ASSERT_TRUE(IsArbeitstag(2, blNW, tag));
        ASSERT_GE(tag, DemoTag(2026, 1, 2)) << "01.01. is a holiday";
        ASSERT_LE(tag, DemoTag(2026, 2, 2));
        montag = montag || tag == DemoTag(2026, 2, 2);
    }
    EXPECT_TRUE(montag);
}

TEST_F(DemoModul, RotatingPicksStartWithTheSecondValue)
{
    // The picks start at 1 and move on before they return, so the first doctor is the second one,
    // 12, and the fourth call is back at 12 after 13 and 11.
    demo->fArzt1 = 11, demo->fArzt2 = 12, demo->fArzt3 = 13;
    demo->fKriterium1 = 21, demo->fKriterium2 = 22, demo->fKriterium3 = 23, demo->fKriterium4 = 24;
    // The elements of a braced list are evaluated from left to right, which fixes the order of the
    // calls. Arguments of an ordinary function call would not guarantee that.
    EXPECT_EQ((QList<int>{demo->_NextArzt(), demo->_NextArzt(), demo->_NextArzt(), demo->_NextArzt()}),
              (QList<int>{12, 13, 11, 12}));
    EXPECT_EQ((QList<int>{demo->_NextKriterium(), demo->_NextKriterium(), demo->_NextKriterium(),
                          demo->_NextKriterium()}),
              (QList<int>{22, 23, 24, 21}));
    // The part before the @ is lower-cased and loses blanks, dots and an @ of the name itself,
    // while the umlaut stays.
    EXPECT_EQ(demo->_MachEmail(QStringLiteral("Anna M. Müller@x")).section(u'@', 0, 0), QStringLiteral("annammüllerx"));
    // A blank second part counts as missing and leaves no trailing comma.
    EXPECT_EQ(demo->_JoinKurz(QStringLiteral("Meyer"), QStringLiteral(" ")), QStringLiteral("Meyer"));
    EXPECT_EQ(demo->_JoinKurz(QStringLiteral("Meyer"), QStringLiteral("Anna")), QStringLiteral("Meyer, Anna"));
    // 70 characters plus ", Anna" make 76, which are cut to 60.
    EXPECT_EQ(demo->_JoinKurz(QString(70, u'x'), QStringLiteral("Anna")).size(), 60);
}

TEST_F(DemoModul, ParametersKeepOneUpperCasedRowAndStayInTheCallersTransaction)
{
    // Clears the two names in whatever case they are stored, so that the counts below do not
    // depend on the installed data.
    Execute({"DELETE FROM QJ_PAR WHERE UPPER(NAME) IN ('KITAANZEIGEMODUS', 'DEMO_SCHALTER')"});
    demo->_SetParInt(QStringLiteral("KITAANZEIGEMODUS"), 4);
    EXPECT_EQ(demo->_GetParStr(QStringLiteral("KITAANZEIGEMODUS")), QStringLiteral("4"));
    demo->_SetParInt(QStringLiteral("KITAANZEIGEMODUS"), 9);
    demo->_SetParStr(QStringLiteral("Demo_Schalter"), QStringLiteral("a"));
    demo->_SetParStr(QStringLiteral("Demo_Schalter"), QStringLiteral("b"));
    FbQuery q(tr());
    EXPECT_EQ(ExecSelectInteger(q, "SELECT COUNT(*) FROM QJ_PAR WHERE NAME='KITAANZEIGEMODUS' AND WERT='9'"), 1);
    // UPPER(NAME) counts rows in both spellings, so a second row in another case would show up as
    // 2.
    EXPECT_EQ(ExecSelectInteger(q, "SELECT COUNT(*) FROM QJ_PAR WHERE UPPER(NAME)='DEMO_SCHALTER'"), 1);
    EXPECT_EQ(demo->_GetParStr(QStringLiteral("DEMO_SCHALTER")), QStringLiteral("b"));

    // Truth values are stored as the words "Ja" and "Nein", and the date below as text in the form
    // day.month.year.
    demo->_SetParBool(QStringLiteral("DEMO_JA"), true);
    EXPECT_EQ(demo->_GetParStr(QStringLiteral("DEMO_JA")), QStringLiteral("Ja"));
    EXPECT_TRUE(demo->_GetParBool(QStringLiteral("DEMO_JA")));
    demo->_SetParBool(QStringLiteral("DEMO_JA"), false);
    EXPECT_EQ(demo->_GetParStr(QStringLiteral("DEMO_JA")), QStringLiteral("Nein"));
    EXPECT_FALSE(demo->_GetParBool(QStringLiteral("DEMO_JA")));
    demo->_SetParDatum(QStringLiteral("DEMO_AM"), DemoTag(2024, 3, 1));
    EXPECT_EQ(demo->_GetParStr(QStringLiteral("DEMO_AM")), QStringLiteral("01.03.2024"));

    // Nothing was committed: the caller's rollback takes every parameter back.
    q.close();
    // The DELETE at the top is undone along with the writes, so the two reads below see the
    // installed database as it was.
    RollbackIfActive(tr());
    EXPECT_EQ(demo->_GetParStr(QStringLiteral("DEMO_SCHALTER")), QString());
    EXPECT_EQ(demo->_GetParInt(QStringLiteral("KITAANZEIGEMODUS")), 0);
}

TEST_F(DemoModul, SettersBindTheirValuesAndRefuseAnythingButAColumnName)
{
    FbQuery q(tr());
    const int adr = dmOT().NeueAdresse(q, QStringLiteral("1"), QStringLiteral("Alt"));
    // Quotes, a semicolon and SQL words have to arrive as plain text. Cut to 20 characters, the
    // stored value ends in the middle of the word DROP.
    const QString name = QStringLiteral("O'Neill \"Junior\"; DROP TABLE QJ_ADR");
    demo->_SetAdrStr(adr, QStringLiteral("KURZ"), name, 20);
    demo->_SetAdrDatum(adr, QStringLiteral("GEB"), DemoTag(1980, 5, 4));
    ExecSelectByID(q, QStringLiteral("QJ_ADR"), adr);
    EXPECT_EQ(q.field(QStringLiteral("KURZ")).asText(), name.left(20));
    EXPECT_EQ(q.field(QStringLiteral("GEB")).asDateTime(), DemoTag(1980, 5, 4));
    q.close();

    // A column name cannot be bound as a parameter and becomes part of the statement, so the text
    // is checked and refused. The count below confirms that no row received the value 'x'.
    EXPECT_TRUE(Fehler([&] { demo->_SetAdrStr(adr, QStringLiteral("KURZ = 'x', NAME"), QStringLiteral("y"), 0); })
                    .contains(QStringLiteral("Ungültiger Feldname")));
    EXPECT_TRUE(Fehler([&] { demo->_GetKitaInt(1, QStringLiteral("ID FROM QJ_ADR --")); })
                    .contains(QStringLiteral("Ungültiger Feldname")));
    EXPECT_EQ(ExecSelectInteger(q, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='x'")), 0);
}

TEST_F(DemoModul, HouseholdAndContractSettersWriteWhereTheyShould)
{
    // The household has a first parent but no EB2ID, which the call for the second parent below
    // relies on.
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (911, '1', 'Berg, Anna')",
             "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 911)",
             "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')",
             "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS) VALUES (1, 1, 1, '2024-01-01', 'B')"});
    // "Erzieherin" is exactly the first ten letters. The check for the nine-letter "Erzieheri"
    // catches a cut that is one short.
    demo->_SetEB1Str(1, QStringLiteral("BERUF"), QStringLiteral("Erzieherin in Teilzeit"), 10);
    // There is no second parent, so the text must land nowhere, neither with an error nor on the
    // first parent's address.
    demo->_SetEB2Str(1, QStringLiteral("BERUF"), QStringLiteral("Koch"), 10);
    demo->_SetKindHisIntSQL(1, QStringLiteral("ELTHISPERSONENANZ"), -1);
    FbQuery q(tr());
    EXPECT_EQ(ExecSelectInteger(q, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE BERUF='Erzieheri'")), 0);
    EXPECT_EQ(ExecSelectInteger(q, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE BERUF='Erzieherin'")), 1);
    EXPECT_EQ(ExecSelectInteger(q, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE BERUF='Koch'")), 0);
    EXPECT_EQ(ExecSelectInteger(q, QStringLiteral("SELECT ELTHISPERSONENANZ FROM QJ_KINDHIS WHERE ID=1")), -1);
    // The SQL variant stores numbers as they are, -1 and 0 included.
    demo->_SetKindHisIntSQL(1, QStringLiteral("ELTHISPERSONENANZ"), 0);
    EXPECT_EQ(ExecSelectInteger(q, QStringLiteral("SELECT COUNT(*) FROM QJ_KINDHIS WHERE ELTHISPERSONENANZ=0")), 1);
    // The plain variant turns 0 into NULL, so the two setters are not interchangeable where 0 is a
    // real value.
    demo->_SetKindHisInt(1, QStringLiteral("ELTHISPERSONENANZ"), 0);
    EXPECT_EQ(ExecSelectInteger(q, QStringLiteral("SELECT COUNT(*) FROM QJ_KINDHIS WHERE ELTHISPERSONENANZ IS NULL")), 1);
    demo->_SetKindInt(1, QStringLiteral("ELT_ID"), 1);
    EXPECT_EQ(demo->_GetKindInt(1, QStringLiteral("ELT_ID")), 1);
}

TEST_F(DemoModul, SuperUserRoleNeedsEveryRight)
{
    EXPECT_EQ(demo->_GetRolle_SuperUser(), 1);
    EXPECT_EQ(demo->fRolle_SuperUser, 1);
    FbQuery q(tr());
    // Takes away one right, the lowest, so that 66 of the 67 remain.
    ExecSQL(q, QStringLiteral("DELETE FROM QJ_ROLLEX WHERE ROLLE_ID=1 AND RECHT_ID=(SELECT MIN(RECHT_ID) FROM QJ_ROLLEX "
                              "WHERE ROLLE_ID=1)"));
    // The call fails although fRolle_SuperUser already holds 1: the rights are counted again
    // instead of the remembered id being returned.
    EXPECT_TRUE(Fehler([&] { demo->_GetRolle_SuperUser(); })
                    .contains(QStringLiteral("Anzahl Rechte (66 <> cRechtKMax (67)")));
}

}  // namespace
