/*
 * Checks the variables and questions about a child, which draw on its own row, household, linked
 * addresses, contracts, meal entries and disability history. SetUp() inserts that family on top of
 * the common addresses, and dmGetKind() is asked by child ID and reference date, where an empty
 * date means the working date 15.03.2024. The date selects the contract and the other dated rows,
 * so one variable can give different texts for the same child. The module keeps what it has read
 * for a child, and the last tests check that this neither leaks into the next child nor costs
 * repeated statements.
 */
#include "support/VariablenTest.h"

#include "dm_GetKind.h"
#include "dm_Get_DT.h"

namespace {

// The child 5001 Lena Klein (born 15.03.2020) of household 5000 (first guardian 9001 Eva
// Muster, second 9003 Max Meier), doctor 9003, health insurer 9002, address of origin 9106,
// with two contracts: crèche from 01.08.2021 without payer, 08:00 to 15:30; after-school care
// from 01.03.2023, paid by 9002 and ended by a deregistration on 01.08.2024; meal money of
// March 2024 entered by hand. Her sibling 5002 has no contract and no birth date.
class KindVariablenTest : public VariablenTest {
protected:
    // The base class must run first, since the rows below refer to its addresses 9001 to 9003 and
    // its code-list entries 99001 and 99002.
    void SetUp() override
    {
        VariablenTest::SetUp();
        // Some of these numbers return in derived form. Meal money is 3 x 411.5 = 1234.50 from the
        // row with QUELLE 1; the row with QUELLE 2 over 7 must not be added. 08:00 to 15:30 makes
        // "07:30" a day and 7.5 x 5 = "37,5" for STDWOECHENTLICH_2. The second contract has a
        // BEITRAG of -1 and no times, which print as underscores. The row with STATUS 'Z' on
        // 01.08.2024 makes 31.07.2024 the last day.
        Execute({
            "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG, MB_PLATZART) VALUES (11, 'GT', 'Ganztags', 'K', 11001)",
            "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG) VALUES (12, 'HO', 'Hortplatz', 'H')",
            "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG) VALUES (13, 'KR', 'Krippenplatz', 'U')",
            "INSERT INTO QJ_KITA (ID, KURZ) VALUES (311, 'Kita Stern')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ, BEZIRK_ID, BVAKTENZ) VALUES (9106, 'S', 'Herkunft', 99002, 'AZ-9')",
            "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID, EB2ID) VALUES (5000, 'Familie Klein', 9001, 9003)",
            "INSERT INTO QJ_KIND (ID, KURZ, NAM, VOR, ELT_ID, GEB, STAATSANG, ADRESSEVON, ARZT_ID, KRK_ID, BEM, "
            "EB1BERECHTIGT, EB2BERECHTIGT, KITA_ID, BRENNPUNKT, DATANMELDUNG, ANMELDBEITRAGSART, FF_01) VALUES (5001, "
            "'Klein, Lena', 'Klein', 'Lena', 5000, '2020-03-15', 99001, 9106, 9003, 9002, 'Notiz', 1, 0, 311, 'J', "
            "'2019-10-01', 11, 'frei L')",
            "INSERT INTO QJ_KIND (ID, KURZ, NAM, VOR, ELT_ID) VALUES (5002, 'Klein, Tim', 'Klein', 'Tim', 5000)",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHART, NACHKITA, ZEITVON, ZEITBIS, BEITRAG, "
            "BEITRAGSFREI) VALUES (50011, 5001, 5000, '2021-08-01', 'A', 13, 311, '0800', '1530', 1234.5, 0)",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHART, NACHKITA, BEITRAG, STANDARDZAHLER, "
            "BEITRAGSFREI) VALUES (50012, 5001, 5000, '2023-03-01', 'U', 12, 311, -1, 9002, 1)",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, BEITRAGSFREI) "
            "VALUES (50013, 5001, 5000, '2024-08-01', 'Z', 0)",
            "INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, ANZAHL, EBETRAG) VALUES (50014, 1, 5001, '2024-03-01', 3, 411.5)",
            "INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, ANZAHL, EBETRAG) VALUES (50015, 2, 5001, '2024-03-01', 1, 7)",
        });
    }
};

// One case, with a reference date that the address cases do not need. The order of the fields
// matters, because the tables fill them by position.
struct Fall {
    const char *Name;
    int Id;
    int Jahr, Monat, Tag;  // the reference date; 0 for the working date 15.03.2024
    const char *Erwartet;
};

// ALTERINMONATEN still says "12 Monate" on the first birthday, but "2 Jahre" and "2 Jahre 1 Monat"
// later. BERLINERALTERSGRUPPE changes from 1 to 2 on the second birthday, 15.03.2022, and is 4 in
// 2023, when the after-school contract applies. DAUER of the first contract runs to 28.02.2023,
// the day before the next one: one year to 01.08.2022, six full months to 01.02.2023, and the
// remaining days are dropped. Rows for 5001 at the working date also feed the statement count
// further down.
const Fall KindFaelle[] = {
    {"STICHTAG", 5001, 0, 0, 0, "15.03.2024"},
    {"STAATSANG", 5001, 0, 0, 0, "D"},
    {"STAATS", 5001, 0, 0, 0, "deutsch"},
    {"VORNAME_NACHNAME", 5001, 0, 0, 0, "Lena Klein"},
    {"ANMELDBEITRAGSART", 5001, 0, 0, 0, "GT"},
    {"ANMELDBEITRAGSARTKL", 5001, 0, 0, 0, "GT - Ganztags"},
    {"ANMELDBEITRAGSARTKL", 5002, 0, 0, 0, "abgemeldet"},
    {"BRENNPUNKTL", 5001, 0, 0, 0, "Ja"},
    {"KITAKURZ", 5001, 0, 0, 0, "Kita Stern"},
    {"BEZIRK", 5001, 0, 0, 0, "NORD"},
    {"BEZIRKL", 5001, 0, 0, 0, "Bezirk Nord"},
    {"ALTER", 5001, 0, 0, 0, "4 Jahre"},
    {"ALTER", 5002, 0, 0, 0, ""},
    {"ALTERINMONATEN", 5001, 2022, 3, 15, "2 Jahre"},
    {"ALTERINMONATEN", 5001, 2022, 4, 15, "2 Jahre 1 Monat"},
    {"ALTERINMONATEN", 5001, 2021, 3, 15, "12 Monate"},
    {"DATANMELDUNG", 5001, 0, 0, 0, "01.10.2019"},
    {"AUFNAHMEDATUM", 5001, 0, 0, 0, "01.08.2021"},
    {"AUFNAHMEDATUM", 5002, 0, 0, 0, ""},
    {"ABGANGSDATUM", 5001, 0, 0, 0, "01.08.2024"},
    {"ABGANGSDATUM-1", 5001, 0, 0, 0, "31.07.2024"},
    {"DATABMELDZ", 5001, 0, 0, 0, "31.07.2024"},
    {"ABGANGSDATUM", 5002, 0, 0, 0, ""},
    {"NOTIZEXISTS", 5001, 0, 0, 0, "J"},
    {"BEMEXISTS", 5002, 0, 0, 0, "N"},
    {"ADRESSEVON", 5001, 0, 0, 0, "Herkunft"},
    {"ADRESSEVON_BVAKTENZ", 5001, 0, 0, 0, "AZ-9"},
    {"ARZT", 5001, 0, 0, 0, "Meier"},
    {"ARZTVOR", 5001, 0, 0, 0, "Max"},
    {"KRANKENKASSE_ZAHLER_KURZ_ART", 5001, 0, 0, 0, "Kasse Nord (K)"},
    {"EB1", 5001, 0, 0, 0, "Muster Eva"},
    {"EB1_NAM", 5001, 0, 0, 0, "Muster"},
    {"EB1NAM", 5001, 0, 0, 0, "Muster"},
    {"EB2VOR", 5001, 0, 0, 0, "Max"},
    {"EB1BERECHTIGT_ANGEKREUZT", 5001, 0, 0, 0, "X"},
    {"EB2BERECHTIGT_JANEIN", 5001, 0, 0, 0, "Nein"},
    {"EB2BERECHTIGT_JN", 5001, 0, 0, 0, "N"},
    {"BERLINERALTERSGRUPPE", 5001, 2022, 3, 14, "1"},
    {"BERLINERALTERSGRUPPE", 5001, 2022, 3, 15, "2"},
    {"BERLINERALTERSGRUPPE", 5001, 2023, 3, 15, "4"},
    {"BERLINERALTERSGRUPPEL", 5001, 2023, 3, 15, "Hort"},
    {"MIGRATION_ANGEKREUZT", 5001, 0, 0, 0, " "},
    {"ESSENGELD_AUS_EINGABE", 5001, 0, 0, 0, "1.234,50"},
    {"ESSENGELD_AUS_EINGABE", 5001, 2024, 2, 15, ""},
    {"ESSENGELD_AUS_EINGABE", 5001, 2024, 3, 31, "1.234,50"},
    {"FF_01", 5001, 0, 0, 0, "frei L"},
    {"KURZ", 5001, 0, 0, 0, "Klein, Lena"},
    {"", 5001, 0, 0, 0, "Klein, Lena"},
    {"Bezeichnung_FF_11", 5001, 0, 0, 0, ""},
    // The contract at the date: crèche in 2022, after-school care from 2023.
    {"BEITRAGSART", 5001, 2022, 3, 15, "KR"},
    {"BEITRAGSARTL", 5001, 2022, 3, 15, "Krippenplatz"},
    {"BETREUUNGSART", 5001, 2022, 3, 15, "Krippe"},
    {"BEITRAGL", 5001, 2022, 3, 15, "1.234,50"},
    {"BEITRAGL", 5001, 0, 0, 0, "__________"},
    {"ZEITVONL", 5001, 2022, 3, 15, "08:00"},
    {"ZEITVONL", 5001, 0, 0, 0, "_____"},
    {"STDTAEGLICH", 5001, 2022, 3, 15, "07:30"},
    {"STDWOECHENTLICH", 5001, 2022, 3, 15, "7,5"},
    {"STDWOECHENTLICH_2", 5001, 2022, 3, 15, "37,5"},
    {"STDTAEGLICH", 5001, 0, 0, 0, "__________"},
    {"STANDARDZAHLER", 5001, 2022, 3, 15, "Muster Eva"},
    {"STANDARDZAHLER", 5001, 0, 0, 0, "Kasse Nord"},
    // The address of origin answers before the contract.
    {"ZAHLER_KURZ_ART", 5001, 2022, 3, 15, "Herkunft (S)"},
    {"VON", 5001, 0, 0, 0, "01.03.2023"},
    {"VON_TTMMJJ", 5001, 0, 0, 0, "010323"},
    {"BIS_TTMMJJ", 5001, 0, 0, 0, "310724"},
    {"DATUMMINUS1", 5001, 0, 0, 0, "28.02.2023"},
    {"BEITRAGSFREI_JANEIN", 5001, 0, 0, 0, "Ja"},
    {"STATUSL", 5001, 0, 0, 0, "Ummeldung"},
    {"GRUPPEL", 5001, 0, 0, 0, ""},
    {"H_X", 5001, 0, 0, 0, "X"},
    {"U_X", 5001, 0, 0, 0, " "},
    {"U_X", 5001, 2022, 3, 15, "X"},
    {"DAUER", 5001, 2022, 3, 15, "1 Jahr 6 Monate"},
    {"MB_GT_X", 5001, 0, 0, 0, " "},
    {"KEINFELD", 5001, 0, 0, 0, ""},
    {"KEINFELD", 0, 0, 0, 0, ""},
};

// The cases run in table order against the same module and switch between children and dates, so
// an answer kept from an earlier child or date would show up as a wrong text.
TEST_F(KindVariablenTest, ChildVariablesFollowTheirRules)
{
    for (const Fall &fall : KindFaelle) {
        QString text = QStringLiteral("vorher");
        // A year of 0 becomes the empty date, so month and day are not looked at and may be 0 as
        // well.
        const TDateTime stichtag = fall.Jahr ? TDateTime::encodeDate(fall.Jahr, fall.Monat, fall.Tag) : TDateTime();
        dmGetKind().GetKindVariable(fall.Id, QString::fromUtf8(fall.Name), text, QString(), false, stichtag);
        EXPECT_EQ(text, QString::fromUtf8(fall.Erwartet)) << fall.Name << " of " << fall.Id << " at " << fall.Jahr;
    }
}

TEST_F(KindVariablenTest, DefaultsAndQuestionsAboutAChild)
{
    QString text;
    dmGetKind().GetKindVariable(5001, QStringLiteral("KEINFELD"), text, QStringLiteral("[K]"), true, TDateTime());
    EXPECT_EQ(text, "[K]");
    // Without a child a known variable is empty in spite of the default. The two calls after it,
    // for the first guardian and the address of origin, do return the default for ID 0.
    dmGetKind().GetKindVariable(0, QStringLiteral("KURZ"), text, QStringLiteral("[K]"), true, TDateTime());
    EXPECT_EQ(text, "");
    dmGetKind().GetEB1Variable(0, QStringLiteral("NAM"), text, QStringLiteral("[N]"), true);
    EXPECT_EQ(text, "[N]");
    dmGetKind().GetAdresseVonVariable(0, QStringLiteral("NAM"), text, QStringLiteral("[N]"), true);
    EXPECT_EQ(text, "[N]");
    dmGetKind().GetKindVariable(5001, QStringLiteral("ANREDE"), text, QString(), false, TDateTime());
    // Rules out only that a salutation code is printed as stored, such as the "SGF" that address
    // 9001 has in ANREDE; the wording itself is left open.
    EXPECT_FALSE(text.startsWith(u"SG")) << text.toStdString();
    EXPECT_EQ(dmGetKind().GetEB1ID(5001), 9001);
    EXPECT_EQ(dmGetKind().GetEltID(5001), 5000);
    EXPECT_EQ(dmGetKind().GetKitaID(5001), 311);
    EXPECT_EQ(dmGetKind().GetKindDatum(5001, QStringLiteral("GEB")), TDateTime::encodeDate(2020, 3, 15));
    dmGetKind().GetNachname(5001, text);
    EXPECT_EQ(text, "Klein");
    dmGetKind().GetVorname(5001, text);
    EXPECT_EQ(text, "Lena");
    dmGetKind().GetBVAktenzeichen(5001, text, TDateTime());
    EXPECT_EQ(text, "AZ-9");
    // This call names no child, so its answer can only rest on what the module holds from the
    // calls before; keep it after them. Address 9106 has neither street nor town. Since text still
    // held "AZ-9", the empty result also shows that it was overwritten.
    dmGetKind().GetAdresseVonAnschrift(text);
    EXPECT_EQ(text, "");
    // In June 2023 the contract from 01.03.2023 names payer 9002. In June 2022 the earlier
    // contract names nobody, so the first guardian 9001 pays. Child 5002 has no contract at all
    // and also gets the guardian of the household.
    EXPECT_EQ(dmGetKind().GetStandardZahler(5001, TDateTime::encodeDate(2023, 6, 1)), 9002);
    EXPECT_EQ(dmGetKind().GetStandardZahler(5001, TDateTime::encodeDate(2022, 6, 1)), 9001);
    EXPECT_EQ(dmGetKind().GetStandardZahler(5002, TDateTime()), 9001);
}

// Household 5100 has no guardian, so the fallback that answers for child 5002 finds nobody here.
// What remains is a contract that begins on 20.03.2024, five days after the date asked for but in
// the same month.
TEST_F(KindVariablenTest, PayerOfAMonthWithoutPayerOrGuardian)
{
    Execute({"INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (5100, 'ohne Eltern')",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (5101, 'Ohne', 5100)",
             "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, STANDARDZAHLER, BEITRAGSFREI) "
             "VALUES (51011, 5101, 5100, '2024-03-20', 'A', 9002, 0)"});
    // The contract at 15.03.2024 does not exist yet; the month's first contract pays.
    EXPECT_EQ(dmGetKind().GetStandardZahler(5101, TDateTime::encodeDate(2024, 3, 15)), 9002);
}

TEST_F(KindVariablenTest, DisabilityHistoryAndMigration)
{
    // The settings have to be changed before the first variable is asked for, because they are
    // cached from then on. With the nationality rule switched on and 99009 as the comparison
    // value, the child's 99001 differs and MIGRATION is "Ja". Child 5002 has no nationality and
    // gets an empty text. The disability points to code-list entry 99003, hence the expected "VH"
    // and "verheiratet".
    Execute({"UPDATE QJ_PAR SET WERT='J' WHERE NAME='BEHINDAUSHIS'",
             "UPDATE QJ_PAR SET WERT='J' WHERE NAME='KMIGRATION_STAATSANG'",
             "UPDATE QJ_PAR SET WERT='99009' WHERE NAME='MB_STAATSANG_D'",
             "INSERT INTO QJ_KINDBEHIN (ID, KIND_ID, BEHINDERUNG_ID, VON, BEM) "
             "VALUES (50016, 5001, 99003, '2023-01-01', 'seit Januar')"});
    // The history row starts on 01.01.2023 and has no end, so BEHINDERT_VON_BIS prints the start
    // alone. On 01.06.2022 it does not apply yet: the texts are empty, while the question about a
    // remark answers "N".
    const Fall faelle[] = {
        {"BEHINDERUNGK", 5001, 0, 0, 0, "VH"},
        {"BEHINDERUNGL", 5001, 0, 0, 0, "verheiratet"},
        {"BEHINDERUNG_JA", 5001, 0, 0, 0, "Ja"},
        {"BEHINDERTSEIT", 5001, 0, 0, 0, "01.01.2023"},
        {"BEHINDERT_VON_BIS", 5001, 0, 0, 0, "01.01.2023"},
        {"BEMBEHINDEXISTS", 5001, 0, 0, 0, "J"},
        {"BEHINDERUNG_JA", 5001, 2022, 6, 1, ""},
        {"BEHINDERTSEIT", 5001, 2022, 6, 1, ""},
        {"BEMBEHINDEXISTS", 5001, 2022, 6, 1, "N"},
        {"MIGRATION", 5001, 0, 0, 0, "Ja"},
        {"migration_angekreuzt ", 5001, 0, 0, 0, "X"},
        {"MIGRATION", 5002, 0, 0, 0, ""},
    };
    for (const Fall &fall : faelle) {
        QString text = QStringLiteral("vorher");
        const TDateTime stichtag = fall.Jahr ? TDateTime::encodeDate(fall.Jahr, fall.Monat, fall.Tag) : TDateTime();
        dmGetKind().GetKindVariable(fall.Id, QString::fromUtf8(fall.Name), text, QString(), false, stichtag);
        EXPECT_EQ(text, QString::fromUtf8(fall.Erwartet)) << fall.Name << " of " << fall.Id << " at " << fall.Jahr;
    }
}

TEST_F(KindVariablenTest, LinkedAddressesOfTheNextChildAreItsOwn)
{
    // 5003 shares the health insurer 9002 with 5001 and has 9106 as doctor; 5004 swaps the two.
    Execute({"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ARZT_ID, KRK_ID) VALUES (5003, 'Klein, Ida', 5000, 9106, 9002)",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ARZT_ID, KRK_ID) VALUES (5004, 'Klein, Ole', 5000, 9002, 9106)"});
    // The order covers each kind of change: same insurer with another doctor, both addresses
    // swapped, a child with neither, and then back again. After 5002 both texts must be empty
    // instead of repeating those of 5004.
    const struct {
        int Id;
        const char *Arzt, *Kasse;
    } kinder[] = {{5001, "Meier", "Kasse Nord"}, {5003, "Herkunft", "Kasse Nord"}, {5004, "Kasse Nord", "Herkunft"},
                  {5002, "", ""},          {5004, "Kasse Nord", "Herkunft"},  {5001, "Meier", "Kasse Nord"}};
    for (const auto &kind : kinder) {
        // Fresh strings for each child, so that no text can be carried over from the child before
        // by the test itself.
        QString arzt, kasse;
        dmGetKind().GetKindVariable(kind.Id, QStringLiteral("ARZT"), arzt, QString(), false, TDateTime());
        dmGetKind().GetKindVariable(kind.Id, QStringLiteral("KRANKENKASSE"), kasse, QString(), false, TDateTime());
        EXPECT_EQ(arzt, QString::fromUtf8(kind.Arzt)) << kind.Id;
        EXPECT_EQ(kasse, QString::fromUtf8(kind.Kasse)) << kind.Id;
    }
    // The next child's health insurer is the previous child's: its row is not read again.
    QString text;
    dmGetKind().GetKindVariable(5001, QStringLiteral("KRANKENKASSE"), text, QString(), false, TDateTime());
    // Reads the row of 5003 before counting starts. Otherwise that statement would be counted and
    // hide whether the insurer was read again.
    dmGetKind().GetKindVariable(5003, QStringLiteral("KURZ"), text, QString(), false, TDateTime());
    const quint64 vorher = Statements();
    dmGetKind().GetKindVariable(5003, QStringLiteral("KRANKENKASSE"), text, QString(), false, TDateTime());
    EXPECT_EQ(text, "Kasse Nord");
    // No statement at all may run: insurer 9002 is still held from child 5001.
    EXPECT_EQ(Statements(), vorher);
}

TEST_F(KindVariablenTest, StatementsPerChildDoNotGrowWithTheVariables)
{
    // Takes only the cases of child 5001 at the working date, so that child and date stay the same
    // throughout a round. The unknown name KEINFELD is among them and must not cost a statement on
    // each request either.
    QStringList namen;
    for (const Fall &fall : KindFaelle)
        if (fall.Jahr == 0 && fall.Id == 5001)
            namen << QString::fromUtf8(fall.Name);
    // The statements of one print record of the child: every variable asked Runden times.
    const auto statements = [&](int Runden) {
        QString text;
        // Asking for the other child first makes the module leave 5001, so that each measurement
        // starts with a change of child. The counter is read afterwards and does not include the
        // row of 5002.
        dmGetKind().GetKindVariable(5002, QStringLiteral("KURZ"), text, QString(), false, TDateTime());
        const quint64 vorher = Statements();
        for (int runde = 0; runde < Runden; ++runde)
            for (const QString &name : namen)
                dmGetKind().GetKindVariable(5001, name, text, QString(), false, TDateTime());
        return Statements() - vorher;
    };
    statements(1);  // the settings cache fills its lists on demand at the first print
    const quint64 einmal = statements(1);
    // Three rounds may cost no more than one, so everything after the first round has to come from
    // what the module holds. A variable that runs its own query on each request makes this fail.
    EXPECT_EQ(statements(3), einmal);
    // The equality above would also hold for a costly first round; this bound limits the first
    // round itself.
    EXPECT_LE(einmal, 10u) << "the child, its address of origin, dated rows, dates, linked addresses";
}

}  // namespace
