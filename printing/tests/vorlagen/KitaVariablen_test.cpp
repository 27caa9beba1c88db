/*
 * Checks the texts that facility, group and household lookups return against rows put into the
 * test database before each test. The tests call the shared providers dmGetKita(), dmGetGruppe()
 * and dmGetEltern() directly, without a template. Two tests loop over a table of names and
 * expected texts, the others make single calls. The expectations follow from the inserted rows, so
 * changing a row usually means changing an expectation too.
 */
#include "../variables/support/VariablenTest.h"

#include "dm_GetEltern.h"
#include "dm_GetGruppe.h"
#include "dm_GetKita.h"

namespace {

// The facility 301 "Kita Sonne" with its address, carrier, youth welfare office and
// municipality (whose district is 9105), the facility 302 "Kita Mond" without any of them,
// two groups, and three households: running contracts in both facilities, only a contract
// ended by a deregistration, only a registration.
class KitaVariablenTest : public VariablenTest {
protected:
    // The base SetUp has to run first: the rows below refer to ids 9003, 99001 and 99003, which
    // this method does not insert itself.
    void SetUp() override
    {
        VariablenTest::SetUp();
        // Rows that others refer to come first, for example address 9105 before 9104, whose
        // LANDKREIS_ID names it. Child 2021 has two history rows for facility 301, 'A' from 2020
        // and 'Z' from 2023; the later one ends the contract of household 202.
        Execute({
            "INSERT INTO QJ_ADR (ID, ART, KURZ, STR, PLZ, ORT, TEL1, ANREDE, BLZ, IBAN) VALUES (9101, 'S', "
            "'Sonne Adresse', 'Sonnenweg 2', '50667', 'Köln', '0221 1', 'SGDH', '37040044', 'DE02120300000000202051')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (9102, 'S', 'Träger AG')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (9103, 'S', 'Jugendamt Köln')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ, PLZ, ORT) VALUES (9105, 'S', 'Kreis X', '50999', 'Kreisstadt')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, PLZ, ORT, LANDKREIS_ID) "
            "VALUES (9104, 'S', 'Stadt', 'Stadt Köln', '50668', 'Köln', 9105)",
            "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID, JUGENDAMT_ID, ADR_ID, BV_KOMMUNE, OEFFVV, BVBLZ, MIT_LEITERIN, "
            "BERLAUBNIS, KITAART_ID, FF_01) VALUES (301, 'Kita Sonne', 9102, 9103, 9101, 9104, '07:00', '37040044', "
            "9003, '2001-08-01', 99003, 'frei K')",
            "INSERT INTO QJ_KITA (ID, KURZ, MAXKINDER) VALUES (302, 'Kita Mond', 40)",
            "UPDATE QJ_PAR SET WERT='Kita 2' WHERE NAME='KITA_BEZ_FF_02'",
            "UPDATE QJ_PAR SET WERT='Gruppe 1' WHERE NAME='GRUPPE_BEZ_FF_01'",
            "INSERT INTO QJ_GRUPPE (ID, KITA_ID, GRUPPE, KURZ, MIT1_ID, BEM, GFKIBIZ, ART500_ID, FF_KATEGORIE) "
            "VALUES (401, 301, 'Sonnengruppe', 'Sonne', 9003, 'Notiz', 2, 99001, 99003)",
            "INSERT INTO QJ_GRUPPE (ID, KITA_ID, GRUPPE, KURZ, GFKIBIZ) VALUES (402, 302, 'Mondgruppe', 'Mond', 4)",
            "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (201, 'Familie Muster')",
            "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (202, 'Familie Alt')",
            "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (203, 'Familie Neu')",
            "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (2011, 'Anna', 201)",
            "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (2012, 'Ben', 201)",
            "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (2021, 'Carl', 202)",
            "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ANMELDKITA) VALUES (2031, 'Dora', 203, 302)",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, BIS, STATUS, NACHKITA, BEITRAGSFREI) "
            "VALUES (20111, 2011, '2023-08-01', NULL, 'A', 301, 0)",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, BIS, STATUS, NACHKITA, BEITRAGSFREI) "
            "VALUES (20121, 2012, '2022-08-01', '2025-07-31', 'A', 302, 0)",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, BIS, STATUS, NACHKITA, BEITRAGSFREI) "
            "VALUES (20211, 2021, '2020-08-01', NULL, 'A', 301, 0)",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, BIS, STATUS, NACHKITA, BEITRAGSFREI) "
            "VALUES (20212, 2021, '2023-08-01', NULL, 'Z', 301, 0)",
        });
    }
    // The text starts as "vorher", which no case expects, so a lookup that returns without writing
    // its result fails the comparison.
    QString Kita(int Id, const QString &Name, const QString &Default = QString(), bool UseDefault = false)
    {
        QString text = QStringLiteral("vorher");
        dmGetKita().GetKitaVariable(Id, Name, text, Default, UseDefault);
        return text;
    }
};

TEST_F(KitaVariablenTest, FacilityVariables)
{
    // Names reach their text by different routes: TRAEGER through the carrier's list, STR from
    // address 9101. PLAETZE shows the null case: facility 301 has no MAXKINDER and gives "0",
    // facility 302 gives "40". IBAN_L splits the stored number into groups of four, which leaves
    // "51" as the last group.
    const struct {
        int Id;
        const char *Name, *Erwartet;
    } faelle[] = {
        {301, "KITAKURZ", "Kita Sonne"},
        {301, "BVBANK", "Commerzbank Köln"},
        {301, "TEL", "0221 1"},
        {301, "TRAEGER", "Träger AG"},
        {301, "JUGENDAMT", "Jugendamt Köln"},
        {302, "TRAEGER", ""},
        {301, "KITAART", "VH"},
        {301, "KITAARTL", "verheiratet"},
        {301, "ZENTRAEGER", ""},
        {301, "ANREDEL", "Sehr geehrte Damen und Herren"},
        {301, "BANK", "Commerzbank Köln"},
        {301, "LEITERINK", "Meier"},
        {301, "MIT_STELLVK", ""},
        {301, "PLZORT", "50667 Köln"},
        {301, "BERLAUBNIS", "01.08.2001"},
        {301, "PLAETZE", "0"},
        {302, "PLAETZE", "40"},
        {301, "OEFFVV", "07:00"},
        {301, "OEFFVB", ""},
        {301, "Bezeichnung_FF_02", "Kita 2"},
        {301, "FF_01", "frei K"},
        {301, "", "Kita Sonne"},
        {301, "STR", "Sonnenweg 2"},
        {301, "BRIEFANSCHRIFT", "Sonnenweg 2\r\n50667 Köln"},
        {301, "IBAN_L", "DE02 1203 0000 0000 2020 51"},
        {0, "KITAKURZ", ""},
    };
    // One assertion serves the whole table, so name and id are added to its message to tell which
    // case failed.
    for (const auto &fall : faelle)
        EXPECT_EQ(Kita(fall.Id, QString::fromUtf8(fall.Name)), QString::fromUtf8(fall.Erwartet))
            << fall.Name << " of " << fall.Id;
}

TEST_F(KitaVariablenTest, MunicipalityDistrictAndDefaults)
{
    // KOMMUNE.PLZORT matches no rule, so the default decides: without "KITA.KOMMUNE." it leaves
    // PLZORT, resolved for address 9104, the BV_KOMMUNE of facility 301.
    EXPECT_EQ(Kita(301, "KOMMUNE.PLZORT", "KITA.KOMMUNE.PLZORT", true), "50668 Köln");
    EXPECT_EQ(Kita(301, "KOMMUNE.NAM", "KITA.KOMMUNE.NAM", true), "Stadt Köln");
    // The district is two steps away: facility 301 names municipality 9104, whose LANDKREIS_ID is
    // 9105.
    EXPECT_EQ(Kita(301, "LANDKREIS.KURZ", "KITA.LANDKREIS.KURZ", true), "Kreis X");
    // An unknown name gives back the default when UseDefault is true; the next call leaves the
    // flag off.
    EXPECT_EQ(Kita(301, "KEINFELD", "[KEINFELD]", true), "[KEINFELD]");
    EXPECT_EQ(Kita(302, "KEINFELD"), "");
    EXPECT_EQ(Kita(302, "TRAEGER", "", true), "");  // no carrier: its short name is empty
    EXPECT_EQ(dmGetKita().GetKitaExtraInt1(301), 0);
    Execute({"INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (301, 15140, '7')"});
    EXPECT_EQ(dmGetKita().GetKitaExtraInt1(301), 7);  // a 0 is read again
}

// Group names are matched more loosely than facility names: " bemexists", with a leading blank and
// in lower case, is still recognised. It gives FALSCH for group 402, which has no BEM, and WAHR
// for 401, which has one.
TEST_F(KitaVariablenTest, GroupVariables)
{
    const struct {
        int Id;
        const char *Name, *Erwartet;
    } faelle[] = {
        {401, "ART500_ID", "D"},      {401, "MIT1_ID", "Meier"},     {401, "LEITERINL", "Meier"},
        {401, "ERZIEHERIN_2", ""},    {401, "BEMEXISTS", "WAHR"},    {402, " bemexists", "FALSCH"},
        {401, "GFKIBIZK", "II"},      {401, "GFKIBIZL", "Gruppe mit Kindern unter 3 Jahren"},
        {402, "GFKIBIZK", ""},        {401, "FF_KATEGORIE", "VH"},   {401, "FF_KATEGORIEL", "verheiratet"},
        {401, "Bezeichnung_FF_01", "Gruppe 1"}, {401, "GRUPPE", "Sonnengruppe"}, {0, "GRUPPE", ""},
    };
    for (const auto &fall : faelle) {
        QString text = QStringLiteral("vorher");
        dmGetGruppe().GetGruppeVariable(fall.Id, QString::fromUtf8(fall.Name), text, QString(), false);
        EXPECT_EQ(text, QString::fromUtf8(fall.Erwartet)) << fall.Name << " of " << fall.Id;
    }
}

TEST_F(KitaVariablenTest, FacilitiesOfAHousehold)
{
    QString text;
    // Facility 301 stands behind its carrier, while 302 has none and stands alone. Kita Mond comes
    // first although its id is the higher one.
    dmGetEltern().GetEinrichtungenText(201, text);
    EXPECT_EQ(text, "Kita Mond | Träger AG / Kita Sonne");
    // Brackets mark a household without a running contract: 202 was deregistered, 203 only has a
    // child with ANMELDKITA 302.
    dmGetEltern().GetEinrichtungenText(202, text);
    EXPECT_EQ(text, "(Träger AG / Kita Sonne)");
    dmGetEltern().GetEinrichtungenText(203, text);
    EXPECT_EQ(text, "(Kita Mond)");
    // Asking again for the same household has to be answered from memory, so the statement counter
    // may not move.
    const quint64 vorher = Statements();
    dmGetEltern().GetEinrichtungenText(203, text);
    EXPECT_EQ(Statements(), vorher);
}

}  // namespace
