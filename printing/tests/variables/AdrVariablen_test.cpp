/*
 * Checks the texts that template variables yield for addresses, signatures, appointments and print
 * templates against known rows. The fixture fills the database before each test; dmGetAdr() then
 * answers by address ID, while dmGet_DT() reads from a dataset that the test has opened itself.
 * Most calls write their result into a text passed in by the caller. dmGetAdr() keeps the row of
 * the address last asked for, so the order of calls decides what is read again, and a row changed
 * by plain SQL shows only after ResetCache().
 */
#include "support/VariablenTest.h"

#include "dm_GetAdr.h"
#include "dm_Get_DT.h"

namespace {

// One case: the variable as a template spells it, the address asked for and the expected text. The
// strings are UTF-8 and must go through QString::fromUtf8, or umlauts as in "Commerzbank Köln"
// could not be compared. The appointment test reuses the struct with an Id of 0 that it never
// passes on.
struct Fall {
    const char *Name;
    int Id;
    const char *Erwartet;
};

// 9001: first guardian with every field; 9002: health insurer "Kasse Nord" with only a short
// name; 9003: staff member Max Meier with the gender code "m".
const Fall AdrFaelle[] = {
    {"", 9001, "Muster Eva"},
    {"ALTER_INJAHREN", 9001, "8 Jahre"},
    {"BERUF_SEIT_INJAHREN", 9001, "13 Jahre"},
    {"JUBILAEUM_INJAHREN", 9001, ""},
    {"ANREDE", 9001, "Sehr geehrte Frau Muster"},
    {"ANREDEL", 9002, "Sehr geehrte Damen und Herren "},
    {"BANK", 9001, "Commerzbank Köln"},
    {"BVBANK", 9002, ""},
    {"BANKKONTO", 9001, "532013000"},
    {"BANKLZ", 9001, "37040044"},
    {"BERUFSTAETIGL", 9001, "Ja"},
    {"BERUFSTAETIGL", 9002, "Nein"},
    {"BEMEXISTS", 9001, "WAHR"},
    {" bemExists ", 9002, "FALSCH"},
    {"GEBJAHR", 9001, "2016"},
    {"GEBJAHR", 9002, ""},
    {"GESCHLECHT", 9001, "weiblich"},
    {"GESCHLECHT", 9003, ""},
    {"HERRNFRAUNAME", 9001, "Muster"},
    {"KITAKURZ", 9001, "Muster Eva"},
    {"NACHNAME_VORNAME", 9001, "Muster, Eva"},
    {"NACHNAME_VORNAME", 9002, ""},
    {"VORNAME_NACHNAME", 9001, "Eva Muster"},
    {"VORNAME_NACHNAME", 9002, "Kasse Nord"},
    {"NAM_VOR_ART", 9001, "Muster, Eva (1.EB)"},
    {"NAM_VOR_ART", 9002, "Kasse Nord"},
    {"ZAHLER_KURZ", 9001, "Muster, Eva"},
    {"ZAHLER_KURZ", 9003, "Meier"},
    {"ZAHLER_KURZ_ART", 9001, "Muster, Eva (1.EB)"},
    {"ZAHLER_KURZ_ART", 9002, "Kasse Nord (K)"},
    {"BRIEFANSCHRIFT", 9001, "Frau\r\nEva Muster\r\nHauptstr. 1\r\n04109 Leipzig"},
    {"PLZORT", 9001, "04109 Leipzig"},
    {"PLZORT", 9002, ""},
    {"PLZORTSTR", 9001, "04109 Leipzig, Hauptstr. 1"},
    {"KURZPLZORT", 9001, "Muster Eva, 04109 Leipzig"},
    {"KURZPLZORTSTR", 9001, "Muster Eva, 04109 Leipzig, Hauptstr. 1"},
    {"PLZ_3", 9001, "1"},
    {"PLZ_5", 9001, "9"},
    {"PLZ_1", 9002, ""},
    {"STRASSE", 9001, "Hauptstr. 1"},
    {"TELEFON", 9001, "0341 123"},
    {"XWENNMAENNLICH", 9001, " "},
    {"XWENNWEIBLICH", 9001, "X"},
    {"XWENNMAENNLICH", 9003, "X"},
    {"GEBURTSTAG_TAG", 9001, "29"},
    {"GEBURTSTAG_MONAT", 9001, "02"},
    {"GEBURTSTAG_JAHR", 9001, "2016"},
    {"GEBURTSTAG_TAG", 9002, ""},
    {"GEB_TT_1", 9001, "2"},
    {"GEB_TT_2", 9001, "9"},
    {"GEB_MM_1", 9001, "0"},
    {"GEB_MM_2", 9001, "2"},
    {"GEB_JJJJ_1", 9001, "2"},
    {"GEB_JJJJ_4", 9001, "6"},
    {"GEB_JJJJ_2", 9002, ""},
    {"MANDATSDATUM", 9001, "01.05.2023"},
    {"MANDATSDATUM", 9002, ""},
    {"IBAN_L", 9001, "DE89 3704 0044 0532 0130 00"},
    {"IBAN_L", 9002, ""},
    {"GLAEUBIGERID_L", 9001, "DE98 ZZZ 099 9999 9999"},
    {"STAATSANG", 9001, "D"},
    {"STAATS", 9001, "deutsch"},
    {"BEZIRK", 9001, "NORD"},
    {"BEZIRKL", 9001, "Bezirk Nord"},
    {"FAMST", 9001, "VH"},
    {"FAMILIENSTANDL", 9001, "verheiratet"},
    {"KONFESSIONL", 9001, ""},
    {"Bezeichnung_FF_03", 9003, "Lieblingsfarbe"},
    {"bezeichnung_ff_03", 9001, "Eltern 3"},
    {"Bezeichnung_FF_03", 9002, "Allgemein 3"},
    {"Bezeichnung_FF_11", 9003, ""},
    {"FF_01", 9001, "frei eins"},
    {"GEB", 9001, "29.02.2016"},
    {"GEB", 9002, ""},
    {"KEINFELD", 9001, ""},
};

// Case and surrounding blanks of a name do not matter, as " bemExists " shows. The label of a free
// field depends on the kind of address: FF_03 is "Lieblingsfarbe" for staff member 9003, "Eltern
// 3" for guardian 9001 and "Allgemein 3" for insurer 9002. The postcode is stored as ' 04109' with
// a leading blank, yet PLZ_3 is "1" and PLZ_5 is "9", so its digits are counted without the blank.
TEST_F(VariablenTest, AddressVariablesFollowTheirRules)
{
    for (const Fall &fall : AdrFaelle) {
        // The preset text gives the empty expectations their meaning: a call that left its output
        // untouched would return "vorher" and fail.
        QString text = QStringLiteral("vorher");
        // The empty date stands for the working date 15.03.2024. From 29.02.2016 that makes 8 full
        // years, from 01.08.2010 only 13, because the fourteenth is complete on 01.08.2024.
        dmGetAdr().GetAdrVariable(fall.Id, QString::fromUtf8(fall.Name), text, TDateTime(), QString(), false);
        EXPECT_EQ(text, QString::fromUtf8(fall.Erwartet)) << fall.Name << " of " << fall.Id;
    }
}

// 2017 has no 29.02., so the first year is complete on 28.02.2017 and not yet on the 27th. The
// date passed in takes the place of the working date. The unit follows the number: "1 Jahr", but
// "0 Jahre".
TEST_F(VariablenTest, AgeCountsALeapDayBirthdayOnTheTwentyEighth)
{
    QString text;
    dmGetAdr().GetAdrVariable(9001, QStringLiteral("ALTER_INJAHREN"), text, TDateTime::encodeDate(2017, 2, 28),
                              QString(), false);
    EXPECT_EQ(text, "1 Jahr");
    dmGetAdr().GetAdrVariable(9001, QStringLiteral("ALTER_INJAHREN"), text, TDateTime::encodeDate(2017, 2, 27),
                              QString(), false);
    EXPECT_EQ(text, "0 Jahre");
}

// The default stands in for a name that matches nothing. NAM is a filled column of the address, so
// its value wins although a default is passed with true.
TEST_F(VariablenTest, UnknownNameGivesTheDefaultOnlyWhenAsked)
{
    QString text;
    dmGetAdr().GetAdrVariable(9001, QStringLiteral("KEINFELD"), text, TDateTime(), QStringLiteral("[KEINFELD]"), true);
    EXPECT_EQ(text, "[KEINFELD]");
    dmGetAdr().GetAdrVariable(9001, QStringLiteral("NAM"), text, TDateTime(), QStringLiteral("[NAM]"), true);
    EXPECT_EQ(text, "Muster");
}

TEST_F(VariablenTest, SignatureKinds)
{
    // A stored SIGNATUR replaces the whole built text including the "-- " separator, so 9001
    // yields just its own line. UNTERSCHR replaces only the name below the long closing, as 9002
    // shows for kind 0.
    Execute({"UPDATE QJ_ADR SET SIGNATUR='Eva M.' WHERE ID=9001",
             "UPDATE QJ_ADR SET UNTERSCHR='i. A. Max Meier' WHERE ID=9002"});
    FbDataSet adr(tr());
    adr.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
    const auto signatur = [&](int Id, int Art) {
        // One dataset serves all calls. It is closed before the new ID is set, so that open() runs
        // the select again for that address.
        adr.close();
        adr.param(QStringLiteral("ID")).setInt(Id);
        adr.open();
        QString text = QStringLiteral("vorher");
        dmGet_DT().GetSignatur(adr, Art, text);
        return text;
    };
    EXPECT_EQ(signatur(9003, 1), "\r\n-- \r\nGruß Max");
    EXPECT_EQ(signatur(9003, 0), "\r\n-- \r\nMit freundlichen Grüßen\r\nMax Meier");
    EXPECT_EQ(signatur(9003, 2), "\r\n-- \r\nMax Meier");
    EXPECT_EQ(signatur(9003, 3), "");
    EXPECT_EQ(signatur(9002, 0), "\r\n-- \r\nMit freundlichen Grüßen\r\ni. A. Max Meier");
    // 9002 has no first name, so the short greeting takes the short name; its UNTERSCHR plays no
    // part in this kind.
    EXPECT_EQ(signatur(9002, 1), "\r\n-- \r\nGruß Kasse Nord");
    EXPECT_EQ(signatur(9001, 1), "\r\nEva M.");
}

TEST_F(VariablenTest, AppointmentAndTemplateRowVariables)
{
    FbDataSet termin(tr());
    // RDB$DATABASE is a Firebird system table with a single row, so selecting constants from it
    // gives exactly one appointment without inserting anything. The end falls on midnight, where
    // BISHHMM prints "00:00" but BISHHMMNZ and BISUHR print nothing.
    termin.setSelectSql(QStringLiteral(
        "SELECT CAST('2024-03-15 09:30:00' AS TIMESTAMP) AS VON, CAST('2024-03-16 00:00:00' AS TIMESTAMP) AS BIS, "
        "'Raum 1' AS LOCATION, 99002 AS ADRGRP_ID, 'x' AS INHALT, 'Brief.txt' AS DATEINAME FROM RDB$DATABASE"));
    termin.open();
    const Fall faelle[] = {
        {"VON", 0, "15.03.2024"},    {"bis", 0, "16.03.2024"},       {"VONHHMM", 0, "09:30"},
        {"BISHHMM", 0, "00:00"},     {"VONHHMMNZ", 0, "09:30"},      {"BISHHMMNZ", 0, ""},
        {"VONUHR", 0, "09.30 Uhr"},  {"BISUHR", 0, ""},              {"ORT", 0, "Raum 1"},
        {"ADRESSGRUPPE", 0, "NORD"}, {"ADRESSGRUPPE_L", 0, "Bezirk Nord"}, {"DATEINAME", 0, "Brief.txt"},
    };
    for (const Fall &fall : faelle) {
        QString text = QStringLiteral("vorher");
        dmGet_DT().GetTerminVariable(termin, QString::fromUtf8(fall.Name), text, QString(), false);
        EXPECT_EQ(text, QString::fromUtf8(fall.Erwartet)) << fall.Name;
    }
    // An appointment without an end has no end time: nothing, not midnight.
    FbDataSet ohneEnde(tr());
    ohneEnde.setSelectSql(QStringLiteral("SELECT CAST('2024-03-15 00:00:00' AS TIMESTAMP) AS VON, "
                                         "CAST(NULL AS TIMESTAMP) AS BIS FROM RDB$DATABASE"));
    ohneEnde.open();
    // The start at midnight still prints "00:00", so only the null end leads to empty texts here,
    // even for BISHHMM.
    const Fall leer[] = {
        {"BIS", 0, ""}, {"BISHHMM", 0, ""}, {"BISHHMMNZ", 0, ""}, {"BISUHR", 0, ""}, {"VONHHMM", 0, "00:00"},
    };
    for (const Fall &fall : leer) {
        QString text = QStringLiteral("vorher");
        dmGet_DT().GetTerminVariable(ohneEnde, QString::fromUtf8(fall.Name), text, QString(), false);
        EXPECT_EQ(text, QString::fromUtf8(fall.Erwartet)) << fall.Name;
    }
    QString text;
    // The row holds 'x' in INHALT, yet neither that value nor the default "d" comes back.
    dmGet_DT().GetDruckvorlageVariable(termin, QStringLiteral("INHALT"), text, QStringLiteral("d"), true);
    EXPECT_EQ(text, "");
    dmGet_DT().GetDruckvorlageVariable(termin, QStringLiteral("DATEINAME"), text, QString(), false);
    EXPECT_EQ(text, "Brief.txt");
}

TEST_F(VariablenTest, AddressByIdReadsItsRowOncePerId)
{
    QString text;
    dmGetAdr().GetAdrKurz(9001, text);  // first use: prepares the module
    // Taken after the first call, so that preparing the module and first reading 9001 stay out of
    // the differences below.
    const quint64 vorher = Statements();
    dmGetAdr().GetAdrKurz(9001, text);
    dmGetAdr().GetIBAN(9001, text);
    EXPECT_EQ(Statements() - vorher, 0u);
    // Only one row is held: 9002 displaces 9001, and going back to 9001 costs a second statement.
    dmGetAdr().GetAdrKurz(9002, text);
    dmGetAdr().GetAdrKurz(9001, text);
    EXPECT_EQ(Statements() - vorher, 2u);
    // The reset drops the row even though the same ID is asked for next, which makes the third
    // statement.
    dmGetAdr().ResetCache();
    dmGetAdr().GetAdrKurz(9001, text);
    EXPECT_EQ(Statements() - vorher, 3u);
}

TEST_F(VariablenTest, PaymentDataAndLetterSalutation)
{
    QString text;
    // Address 17 has nothing but its kind 'Z', so the account holder is put together from kind and
    // ID.
    dmGetAdr().GetKontoinhaber(17, text);
    EXPECT_EQ(text, "Z-17");
    dmGetAdr().GetKontoinhaber(9002, text);
    EXPECT_EQ(text, "Kasse Nord");
    dmGetAdr().GetIBAN(9001, text);
    EXPECT_EQ(text, "DE89370400440532013000");
    dmGetAdr().GetBIC(9001, text);
    EXPECT_EQ(text, "COBADEFFXXX");
    dmGetAdr().GetGlaeubigerID(9001, text);
    EXPECT_EQ(text, "DE98ZZZ09999999999");
    // This salutation ends with a comma, unlike the one from the variable ANREDE for the same
    // address.
    dmGetAdr().GetBriefAnrede(9001, text);
    EXPECT_EQ(text, "Sehr geehrte Frau Muster,");
    dmGetAdr().GetBriefAnrede(9002, text);
    EXPECT_EQ(text, "Sehr geehrte Damen und Herren,");
    // 9001 has no district ID stored; the null comes back as 0.
    EXPECT_EQ(dmGetAdr().GetAdrVariableInt(9001, QStringLiteral("LANDKREIS_ID")), 0);
    EXPECT_EQ(dmGetAdr().GetAdrVariableInt(9001, QStringLiteral("BEZIRK_ID")), 99002);
    EXPECT_EQ(dmGetAdr().GetAdrDatum(9001, QStringLiteral("GEB")), TDateTime::encodeDate(2016, 2, 29));
    // An unknown address is no error: the text is overwritten with an empty one. An unknown column
    // asked for as a date throws instead.
    dmGetAdr().GetAdrKurz(12345, text);
    EXPECT_EQ(text, "");
    EXPECT_THROW(dmGetAdr().GetAdrDatum(9001, QStringLiteral("KEINFELD")), std::exception);
}

TEST_F(VariablenTest, AddressChangedElsewhereIsSeenAfterReset)
{
    QString text;
    // Loads the row before the update. Without this call the next one would read the new name at
    // once and the check for the old one would fail.
    dmGetAdr().GetAdrKurz(9002, text);
    Execute({"UPDATE QJ_ADR SET KURZ='Kasse Süd' WHERE ID=9002"});
    dmGetAdr().GetAdrKurz(9002, text);
    EXPECT_EQ(text, "Kasse Nord");
    dmGetAdr().ResetCache();
    dmGetAdr().GetAdrKurz(9002, text);
    EXPECT_EQ(text, "Kasse Süd");
}

}  // namespace
