// The load of the settings cache: keys inserted with their defaults, decoded settings, the
// cut-off date of old contracts and the dated parameters.

#include "support/FastTest.h"

#include "GermanFormat.h"
#include "dm_OT.h"

namespace {

// The first call of Fast() loads the settings, so a test prepares its rows before it. Later
// changes are seen only after LoadAll. Parameter() shows the stored value, while the Par methods
// of the module show the held one.
class FastLaden : public FastTest {};

TEST_F(FastLaden, AnEmptyParameterTableGetsEveryKeyWithItsDefault)
{
    // Must come before Fast(): the first load finds no key at all and has to write each one back.
    Execute({"DELETE FROM QJ_PAR"});
    Fast();
    // Flags, numbers, dates and texts are all stored as text, so the defaults are compared in
    // their stored form.
    const struct {
        const char *name;
        const char *stored;
    } defaults[] = {
        {"BLZ_ORDERBY", "0"},
        {"DROPDOWNCOUNT", "8"},
        {"BV_ANZEIGE_ZAHLUNGSEINGANG", "J"},
        {"BV_MITEKGRUPPEN", "N"},
        {"UEBERGANGMONATE", "36"},
        {"KITAABGANGSDATUM", "30.06.2018"},
        {"BV_BEGINNTAM", "01.01.1990"},
        {"ALTEVERTRAEGEMODUS", "1"},
        {"BUNDESLAND", "NW"},
        {"BEZEICHNUNG_BVAKTENZ", "Personenkonto"},
        {"BEZEICHNUNG_BETREUUNG_U", "Krippe"},
        {"BV_BEZ_SCHULGELD", "Weitere Verträge (Schulgeld)"},
        {"PEK_KINDHIS", "N"},
        {"ZBVAUSWAERTIG", "J"},
        {"LISTVIEWJOKER", "*.doc;*.xls;*.ppt;*.mdb;*.pdf;"},
        {"VERTRAGSEINGABEMODUS", "9"},
        {"DIRECHUNGSNUMMERN_FORMAT", "3"},
        {"SEPA_MANDATSREFERENZ_MODUS", "0"},
        {"DRUCKVORSCHAU_SMTP", "N"},
    };
    for (const auto &key : defaults)
        EXPECT_EQ(Parameter(key.name), QString::fromUtf8(key.stored)) << key.name;
    // For these keys only the existence of the row is checked, not its value.
    for (const char *empty : {"ZBVFIBU", "MITHIS_BEZ_FF_10", "MITHISX_SCHWERPUNKT_05", "GRUPPE_BEZ_FF_01",
                              "BEIZAHL_BEZ_FF_02", "MITUFORMEL", "KINDERDATENGRUNDVERZEICHNIS"})
        EXPECT_TRUE(HasParameter(empty)) << empty;
    // Read only in some cases: a Berlin database, the central office, mode 101.
    for (const char *absent : {"BV_MITKOMMUNALANTEIL", "IMPORTMITHIS", "ZENTRALEMITMEDIZIN", "POSTAUSGANG_AM",
                               "MITHISX_SCHWERPUNKT_01"})
        EXPECT_FALSE(HasParameter(absent)) << absent;
    // A key that is skipped by the load still has a held value, so asking for it does not throw
    // although no row was inserted.
    EXPECT_TRUE(Fast().ParBool("ZENTRALEMITMEDIZIN")) << "held true without the central office";
    // The default state NW has number 10 as a federal state but 9 as a holiday region. The two
    // numberings must not be mixed.
    EXPECT_EQ(Fast().GetBundesland(), 10);
    EXPECT_EQ(Fast().GetFeiertagRegion(), 9);
    // An unknown key throws instead of giving a default, so a misspelt name shows up at once.
    EXPECT_THROW(Fast().ParText("KEIN_SCHLUESSEL"), EInternalError);
}

// The stored text is matched with its case: CX-FiBu gives 7, but CX-FIBU gives 0 and no name. The
// name does not identify the system, as codes 4 and 11 are both called Infoma.
TEST_F(FastLaden, FinanceSystemIsDecodedExactly)
{
    const struct {
        const char *stored;
        int code;
        const char *name;
    } cases[] = {
        {"DTA", 1, "DTA"},           {"INFOMA_810", 4, "Infoma"}, {"LumoCSV", 6, "Kassenlauf"},
        {"CX-FiBu", 7, "CX-Fibu"},   {"A4O", 9, "AllForOne"},     {"INFOMA_9200", 11, "Infoma"},
        {"SEPA", 13, "SEPA"},        {"SEPA-2in1", 14, "SEPA (2in1)"}, {"Diamant", 15, "Diamant"},
        {"sepa", 0, ""},             {"", 0, ""},                 {"CX-FIBU", 0, ""},
    };
    for (const auto &c : cases) {
        SetParameter("ZBVFIBU", c.stored);
        Fast().LoadAll();
        // Declared inside the loop so that a name left from the case before cannot pass for the
        // current one.
        QString name;
        Fast().GetFinanzwesenBez(name);
        EXPECT_EQ(Fast().Finanzwesen(), c.code) << c.stored;
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.stored;
        // Code 13 means plain SEPA only; SEPA-2in1 has its own code 14 and does not match.
        EXPECT_EQ(Fast().IsFinanzwesen(13), c.code == 13) << c.stored;
    }
}

TEST_F(FastLaden, ACorrectedFinanceSystemIsStoredAndDecoded)
{
    // The global-parameter writes compare as the decoding does: exactly.
    SetParameter("ZBVFIBU", "sepa");
    // This first call loads the wrongly written value, so the 13 below can only come from the
    // corrected one.
    EXPECT_EQ(Fast().Finanzwesen(), 0);
    FbQuery query(tr());
    // If SetPar ignored case when looking for a change, it would take sepa and SEPA for equal and
    // leave the old value in place.
    dmOT().SetPar(query, "ZBVFIBU", "SEPA");
    CommitIfActive(tr());
    Fast().LoadAll();
    EXPECT_EQ(Fast().Finanzwesen(), 13);
}

// The two municipal keys are read only for a Berlin database, so the load has to know the state
// before it reaches them. No LoadAll is called for the first part, which shows that one load is
// enough.
TEST_F(FastLaden, TheFirstLoadOfABerlinDatabaseReadsTheMunicipalShare)
{
    SetParameter("BUNDESLAND", "BE");
    SetParameter("BV_MITKOMMUNALANTEIL", "J");
    SetParameter("BV_MITKOMMUNALANTEIL_BEGINNTAM", "01.08.2023");
    EXPECT_TRUE(Fast().ParBool("BV_MITKOMMUNALANTEIL"));
    EXPECT_EQ(Fast().ParDate("BV_MITKOMMUNALANTEIL_BEGINNTAM"), TDateTime::encodeDate(2023, 8, 1));
    EXPECT_EQ(Fast().GetBundesland(), 3);

    SetParameter("BUNDESLAND", "be");  // no state code: North Rhine-Westphalia
    Fast().LoadAll();
    EXPECT_EQ(Fast().GetBundesland(), 10);
    // The rows still hold J and 01.08.2023, but a load for another state sets the held values back
    // to false and an empty date. Nothing survives from the Berlin load.
    EXPECT_FALSE(Fast().ParBool("BV_MITKOMMUNALANTEIL"));
    EXPECT_EQ(Fast().ParDate("BV_MITKOMMUNALANTEIL_BEGINNTAM"), TDateTime());
}

TEST_F(FastLaden, StaffKindsOfThePlannedPlacesAreSeededOnce)
{
    // The id of entry P is assigned by the database and has to be looked up.
    const QString p = Value("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=28 AND KURZ='P'").toString();
    // Without the entry the expected text would shrink to a lone semicolon and the comparisons
    // below would mean nothing.
    ASSERT_FALSE(p.isEmpty());
    SetParameter("MITKRAFTARTEN_P", "");
    Fast();
    // The seeded value is checked twice, in the table and among the held settings, because the
    // load has to fill both.
    EXPECT_EQ(Parameter("MITKRAFTARTEN_P"), p + ";");
    EXPECT_EQ(Fast().ParText("MITKRAFTARTEN_P"), p + ";");

    // A value that is already there is kept, even though it does not contain the id of entry P.
    SetParameter("MITKRAFTARTEN_P", "77;");
    Fast().LoadAll();
    EXPECT_EQ(Parameter("MITKRAFTARTEN_P"), "77;");
}

// Modes 1, 2, 6 and 12 count months including the current one and give a first of the month: mode
// 6 goes five months back from March 2024 to 01.10.2023. Mode 100 takes the start of the Kita year
// on 1 August, mode 101 the day of the last outgoing post. Mode 101 without such a day and the
// unknown mode 7 use the current month.
TEST_F(FastLaden, CutOffDateOfOldContracts)
{
    // Working date 15.03.2024.
    const struct {
        const char *mode;
        // nullptr leaves POSTAUSGANG_AM as it is, while an empty text is really stored. Only the
        // latter tests the missing date in mode 101.
        const char *postausgang;
        const char *cutOff;
        const char *text;
    } cases[] = {
        {"1", nullptr, "01.03.2024", "vor diesem Monat"},
        {"2", nullptr, "01.02.2024", "vor dem Vormonat"},
        {"6", nullptr, "01.10.2023", "vor 6 Monaten"},
        {"12", nullptr, "01.04.2023", "vor 12 Monaten"},
        {"100", nullptr, "01.08.2023", "vor diesem Kita-Jahr"},
        {"101", "20.02.2024 14:30:00", "20.02.2024", "vor dem letzten Postausgang"},
        {"101", "", "01.03.2024", "vor dem letzten Postausgang"},
        {"7", nullptr, "01.03.2024", ""},
    };
    for (const auto &c : cases) {
        SetParameter("ALTEVERTRAEGEMODUS", c.mode);
        if (c.postausgang)
            SetParameter("POSTAUSGANG_AM", c.postausgang);
        Fast().LoadAll();
        QString text;
        Fast().GetAlteVertraegeModusText(text);
        EXPECT_EQ(GermanFormat::formatDate(Fast().AlteVertraegeStichtag()), c.cutOff) << c.mode;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.mode;
    }
}

// The load trims the stored text, adds the closing semicolon only where it is missing, and turns a
// blank value into 0; so that the held list is not empty.
TEST_F(FastLaden, SingleParentCodesEndWithASemicolon)
{
    const struct {
        const char *stored;
        const char *held;
    } cases[] = {{" 3;4 ", "3;4;"}, {"3;4;", "3;4;"}, {"  ", "0;"}};
    for (const auto &c : cases) {
        SetParameter("MB_ALLEINSTEHEND", c.stored);
        Fast().LoadAll();
        EXPECT_EQ(Fast().ParText("MB_ALLEINSTEHEND"), c.held) << c.stored;
    }
}

// The result is the later of two days: BV_BEGINNTAM and the day after the end of a finished run.
TEST_F(FastLaden, FirstOpenDebitDate)
{
    SetParameter("BV_BEGINNTAM", "01.01.2023");
    EXPECT_EQ(Fast().ErsterOffenerTag(), TDateTime::encodeDate(2023, 1, 1)) << "no finished debit run";

    // Run 1 ends on 29.02.2024, which makes 01.03.2024 the first open day. Run 2 has status N and
    // does not count; otherwise the answer would be 01.04.2024.
    Execute({"INSERT INTO QJ_DTA (ID, STATUS, VON, BIS) VALUES (1, 'J', '2024-02-01', '2024-02-29')",
             "INSERT INTO QJ_DTA (ID, STATUS, VON, BIS) VALUES (2, 'N', '2024-03-01', '2024-03-31')"});
    Fast().LoadAll();
    EXPECT_EQ(Fast().ErsterOffenerTag(), TDateTime::encodeDate(2024, 3, 1));

    // Now the start date lies after the finished run and wins.
    SetParameter("BV_BEGINNTAM", "01.06.2024");
    Fast().LoadAll();
    EXPECT_EQ(Fast().ErsterOffenerTag(), TDateTime::encodeDate(2024, 6, 1));
}

TEST_F(FastLaden, MealMoneyModesByDate)
{
    // The install stores kind 1 = 3 and kind 2 = 4 from 01.01.1990.
    Execute({"UPDATE QJ_PARHIS SET BIS='2023-12-31' WHERE ART=1",
             "INSERT INTO QJ_PARHIS (ID, ART, INTWERT, VON) VALUES (GEN_ID(QJ_PARHIS, 1), 1, 2, '2024-01-01')"});
    // The update above closes the old period of kind 1 on 31.12.2023, so it does not overlap the
    // new one and each date has a single mode.
    TdmFast &fast = Fast();
    const TDateTime alt = TDateTime::encodeDate(2023, 6, 1);
    const TDateTime neu = TDateTime::encodeDate(2024, 6, 1);
    EXPECT_EQ(fast.GetEssengeldModus(alt), 3);
    EXPECT_EQ(fast.GetEssengeldModus(neu), 2);
    // Asked again after the later date, so an answer kept from the newer period would be noticed.
    EXPECT_EQ(fast.GetEssengeldModus(alt), 3) << "back to the earlier period";
    EXPECT_EQ(fast.GetMitarbeiterEssengeldModus(neu), 4);
    // Kind 3 has no period here, and 1980 lies before the first period of kind 1. Both give 0,
    // which callers have to treat as no mode.
    EXPECT_EQ(fast.GetParHisWert(3, neu), 0);
    EXPECT_EQ(fast.GetEssengeldModus(TDateTime::encodeDate(1980, 1, 1)), 0);
    // Mode 2 means from attendance and mode 3 from entry, each with BV. The date selects the mode
    // first, so the same question changes its answer between periods.
    EXPECT_TRUE(fast.IsEssengeldAusAnwesenheitMitBV(neu));
    EXPECT_TRUE(fast.IsEssengeldAusEingabeMitBV(alt));
    // Staff meals have their own kind with mode 4, so mode 2 of the children has no effect on
    // them.
    EXPECT_FALSE(fast.IsMitarbeiterEssengeldAusAnwesenheit(neu));
    QString text;
    fast.GetEssengeldModusText(5, text);
    EXPECT_EQ(text, "Essengeld aus Anwesenheit (ohne BV)");
}

TEST_F(FastLaden, PrintTemplateFolderOfTheCommandLineKeepsItsCase)
{
    // The row is removed first so that the check below can tell whether the load wrote it back.
    Execute({"DELETE FROM QJ_PAR WHERE NAME='DRUCKV_IMPORTPFAD'"});
    // The first argument is the program name; the switch is the second. The mixed case of the
    // folder matters on file systems that distinguish it.
    SetProgramArguments({"Orgadesk", "/Reportpfad=/srv/Vorlagen/Kita/"});
    QString path;
    Fast().GetDruckvorlagenImportPfad(path);
    EXPECT_EQ(path, "/srv/Vorlagen/Kita/");
    EXPECT_FALSE(HasParameter("DRUCKV_IMPORTPFAD")) << "the switch stands in for the setting";

    // The switch has to go before the stored folder can take effect.
    SetProgramArguments({"Orgadesk"});
    SetParameter("DRUCKV_IMPORTPFAD", "/daten/Druckvorlagen/");
    Fast().LoadAll();
    Fast().GetDruckvorlagenImportPfad(path);
    EXPECT_EQ(path, "/daten/Druckvorlagen/");
}

// A missing delimiter is added so that file names can be appended directly. An empty folder stays
// empty, since a lone delimiter would point to the root directory.
TEST_F(FastLaden, DocumentFoldersEndWithADelimiter)
{
    SetParameter("KINDERDATENGRUNDVERZEICHNIS", "/daten/Kinder");
    SetParameter("ADRESSDATENGRUNDVERZEICHNIS", "");
    EXPECT_EQ(Fast().ParText("KINDERDATENGRUNDVERZEICHNIS"), "/daten/Kinder/");
    EXPECT_EQ(Fast().ParText("ADRESSDATENGRUNDVERZEICHNIS"), "");
}

TEST_F(FastLaden, FlagsFromTheDatabase)
{
    // The user starts with both a role and a single right. As long as the role is set, the right
    // alone does not turn on HatEinzelrechte.
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, ROLLE_ID) VALUES (901, 'B', 'Bea', 1)",
             "INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) VALUES (901, 100)"});
    EXPECT_FALSE(Fast().AdressgruppenVorhanden());
    EXPECT_FALSE(Fast().Liste73Vorhanden());
    EXPECT_FALSE(Fast().KassenbuecherJeKita());
    EXPECT_FALSE(Fast().HatEinzelrechte()) << "the user has a role";
    const int own = Fast().GetEigeneAdresseId();
    // The id goes into the insert below, so the test stops here if there is none.
    ASSERT_NE(own, 0) << "the own address exists after the module is created";
    // Each flag gets its own cause: a group of the own address, an entry in list 73, a cash book
    // with a facility, and the user's role removed.
    Execute({QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (%1, 1)").arg(own),
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (GEN_ID(QJ_UNIVERS, 1), 73, 'X', 'Eintrag')",
             "INSERT INTO QJ_KITA (ID, KURZ) VALUES (3, 'Regenbogen')",
             "INSERT INTO QJ_KUB (ID, KURZ, KITA_ID, ERFASSTVON) VALUES (1, 'Handkasse', 3, 901)",
             "UPDATE QJ_ADR SET ROLLE_ID=NULL WHERE ID=901"});
    Fast().LoadAll();
    EXPECT_TRUE(Fast().AdressgruppenVorhanden());
    EXPECT_TRUE(Fast().Liste73Vorhanden());
    EXPECT_TRUE(Fast().KassenbuecherJeKita());
    EXPECT_TRUE(Fast().HatEinzelrechte());
}

// The extra-hours switch needs ZUSATZSTUNDEN_AUS other than 0 and a price of extra hours
// (group 7, active or not); a meal price does not count. Quantity entry is mode 11 of it.
TEST_F(FastLaden, TheExtraHoursSwitch)
{
    // This meal price stays for all cases, so the first two show that it does not turn the switch
    // on.
    Execute({"INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (1, 'M1', 'Essen', 3, 1, 'J')"});
    const struct {
        const char *modus;
        bool preis, mit, ausEingabe;
    } faelle[] = {
        {"0", false, false, false},  {"11", false, false, false}, {"0", true, false, false},
        {"11", true, true, true},    {"12", true, true, false},
    };
    for (const auto &f : faelle) {
        // The expectations below carry no text of their own; this trace names the failing case.
        SCOPED_TRACE(std::string(f.modus) + (f.preis ? " with" : " without") + " a price of group 7");
        // A price from the round before would otherwise remain and also clash with the fixed ID 7.
        Execute({"DELETE FROM QJ_PREISE WHERE WOFUER=7"});
        if (f.preis)
            Execute({"INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (7, 'Z', 'Stunde', 5, 7, "
                     "'N')"});
        SetParameter("ZUSATZSTUNDEN_AUS", f.modus);
        Fast().LoadAll();
        EXPECT_EQ(Fast().MitZusatzstunden(), f.mit);
        EXPECT_EQ(Fast().IsZusatzstundenAusEingabe(), f.ausEingabe);
    }
}

TEST_F(FastLaden, TheModuleMakesTheOwnAddressAndThePaymentKinds)
{
    // Emptied before the module exists, so the text found below must have been written when it was
    // created.
    Execute({"DELETE FROM QJ_STATUS WHERE TITEL_ID=11"});
    Fast();
    QString text;
    Fast().GetStatusBez(11, "L", text);
    EXPECT_EQ(text, "Lastschrift");
    TStammRecord own;
    Fast().GetEigeneAdresse(own);
    EXPECT_GT(own.ID, 0);
}

}  // namespace

namespace {

// ParUebernehmen changes held values only, so these checks need no stored rows of their own.
class FastUebernehmen : public FastTest {};

// Values written in a transaction not yet committed reach the held settings, each read as the
// load reads its key; the database itself is read again by the next load.
TEST_F(FastUebernehmen, HeldSettingsTakeAValueAsTheLoadWouldReadIt)
{
    // The key is given in lower case and read in upper case: names are matched without regard to
    // case. Ja and Nein count as true and false for this flag.
    Fast().ParUebernehmen(QStringLiteral("mitbeitraegeberechnen"), QStringLiteral("Ja"));
    EXPECT_TRUE(Fast().ParBool("MITBEITRAEGEBERECHNEN"));
    Fast().ParUebernehmen(QStringLiteral("MITBEITRAEGEBERECHNEN"), QStringLiteral("Nein"));
    EXPECT_FALSE(Fast().ParBool("MITBEITRAEGEBERECHNEN"));
    // Number, date and text keys each pass through their own conversion, as the typed getters
    // show.
    Fast().ParUebernehmen(QStringLiteral("VERTRAGSEINGABEMODUS"), QStringLiteral("7"));
    EXPECT_EQ(Fast().ParInt("VERTRAGSEINGABEMODUS"), 7);
    Fast().ParUebernehmen(QStringLiteral("BV_BEGINNTAM"), QStringLiteral("01.08.2023"));
    EXPECT_EQ(Fast().ParDate("BV_BEGINNTAM"), TDateTime::encodeDate(2023, 8, 1));
    Fast().ParUebernehmen(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    EXPECT_EQ(Fast().ParText("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    // A key the load does not read stays unknown.
    Fast().ParUebernehmen(QStringLiteral("KEIN_SCHLUESSEL"), QStringLiteral("1"));
    // Handing over an unknown key raises nothing by itself and does not make the key known; only
    // reading it throws.
    EXPECT_THROW(Fast().ParText("KEIN_SCHLUESSEL"), EInternalError);

    // The reload drops the values handed over above and goes back to the stored ones.
    Fast().LoadAll();
    EXPECT_EQ(Fast().ParText("ZBVFIBU"), Parameter("ZBVFIBU"));
    EXPECT_EQ(Fast().ParInt("VERTRAGSEINGABEMODUS"), Parameter("VERTRAGSEINGABEMODUS").toInt());
}

}  // namespace
