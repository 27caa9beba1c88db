// The keyed lists and memory tables of the settings cache and the lookups on them.

#include "support/FastTest.h"

namespace {

// Most lists are filled when Fast() is first called, so tests insert their rows before it. Fee
// types, banks and later added staff are fetched on demand, and their tests insert rows after the
// load on purpose.
class FastListen : public FastTest {};

// Ids are kept as text keys, so 10 stands between 1 and 2. Code that walks a list by index must
// not expect numeric order.
TEST_F(FastListen, KeyedListsStandInTextOrderOfTheirIds)
{
    TKeyedList<TTraegerObj> list;
    // The second 10 checks that a repeated key leaves the list at three entries.
    for (int id : {2, 10, 1, 10}) {
        auto obj = std::make_unique<TTraegerObj>();
        obj->ID = id;
        obj->KURZ = QStringLiteral("T%1").arg(id);
        // The object is handed over to the list; obj is empty afterwards and must not be used.
        list.Add(id, std::move(obj));
    }
    ASSERT_EQ(list.Count(), 3) << "a key already held is not added again";
    EXPECT_EQ(list.Key(0), "1");
    EXPECT_EQ(list.Key(1), "10");
    EXPECT_EQ(list.Key(2), "2");
    EXPECT_EQ(list.Find(10)->KURZ, "T10");
    // An unknown key and an index outside the list both give a null pointer, which callers have to
    // check before use.
    EXPECT_EQ(list.Find(3), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(3), nullptr);

    TKeyedList<TKUBKatObj> names;
    // Keys may also be composed texts, here a name and a number joined by a semicolon.
    names.Add("Miete;4", std::make_unique<TKUBKatObj>());
    EXPECT_NE(names.Find("MIETE;4"), nullptr) << "keys compare without regard to case";
}

TEST_F(FastListen, FacilitiesByIdWithTheirCarrierAndNumber)
{
    // Facility 2 links carrier 500 with address 600. The other two have no carrier and are still
    // listed.
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (500, 'T', 'Stadt Beispiel')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (600, 'E', 'Regenbogen')",
             "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID, ADR_ID) VALUES (2, 'Regenbogen', 500, 600)",
             "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (10, 'Sonnenhof', NULL)",
             "INSERT INTO QJ_KITA (ID, KURZ) VALUES (7, 'Sonnenhof')"});
    TdmFast &fast = Fast();
    ASSERT_EQ(fast.slKita.Count(), 3);
    // Text order again: 10 comes before 2 and 7.
    EXPECT_EQ(fast.GetKitaObjAt(0)->ID, 10);
    EXPECT_EQ(fast.GetKitaObjAt(1)->ID, 2);
    EXPECT_EQ(fast.GetKitaObjAt(2)->ID, 7);

    QString text;
    fast.GetKitaKurz(7, text);
    EXPECT_EQ(text, "Sonnenhof");
    fast.GetKitaTraegerKurz(2, text);
    EXPECT_EQ(text, "Stadt Beispiel");
    // The way leads from address 600 to facility 2 and from there to its carrier 500.
    fast.GetTraegerKurzByKitaAdresse(600, text);
    EXPECT_EQ(text, "Stadt Beispiel");
    // The variable still holds the carrier's name, so the empty result shows that an unknown id
    // clears the text instead of leaving the old one.
    fast.GetKitaKurz(99, text);
    EXPECT_EQ(text, "");

    // Mode 3 puts the id, padded to three digits, in front of the short name: 7 becomes 007. The
    // mode is a loaded setting and takes effect only with the reload.
    SetParameter("KITAANZEIGEMODUS", "3");
    fast.LoadAll();
    fast.GetKitaKurz(7, text);
    EXPECT_EQ(text, "007 - Sonnenhof");
    fast.GetKitaKurzAlle(10, text);
    EXPECT_EQ(text, "010 - Sonnenhof");
    // The padding is also available by itself, without the name.
    fast.FormatKitaNr(7, text);
    EXPECT_EQ(text, "007");
}

TEST_F(FastListen, FixedListsByListAndCode)
{
    TdmFast &fast = Fast();
    QString text;
    // A code has meaning only within its list, so both the list number and the code are needed for
    // a lookup.
    fast.GetStatusBez(15, "A", text);
    EXPECT_EQ(text, "Ameldung");
    fast.GetStatusKurzBez(15, "A", text);
    EXPECT_EQ(text, "A - Ameldung");
    // An unknown code clears the text and does not leave a half-built one with only the code and
    // the dash.
    fast.GetStatusKurzBez(15, "Q", text);
    EXPECT_EQ(text, "");
    fast.GetAdressartBez("Z", text);
    EXPECT_FALSE(text.isEmpty());
    // Each code is closed by a semicolon, the last one too.
    fast.GetStatusCodes(11, text);
    EXPECT_EQ(text, "B;E;L;") << "payment kinds in the order of their texts";
    fast.GetVertragsartBez("A", text);
    EXPECT_EQ(text, "Ameldung");
}

TEST_F(FastListen, CodeListLookups)
{
    // List 20 holds the street abbreviations UH and OH of a new database.
    Execute({"INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9002, 21, '12345', 'Beispielstadt')"});
    // The id comes from the database's own numbering, so it is looked up instead of being written
    // into the test.
    const int uh = Value("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=20 AND KURZ='UH'").toInt();
    TdmFast &fast = Fast();
    // Only a leading abbreviation is replaced, in upper or lower case, and the rest is kept: uh 7a
    // keeps its 7a. A street that does not start with a known abbreviation comes back unchanged.
    const struct {
        const char *text;
        const char *result;
    } streets[] = {
        {"UH 53", "Untere Hauptstraße 53"},
        {"uh 7a", "Untere Hauptstraße 7a"},
        {"UH", "Untere Hauptstraße"},
        {"Hauptstraße 5", "Hauptstraße 5"},
        {"", ""},
    };
    for (const auto &s : streets) {
        QString result;
        fast.ErsetzeStrassenKuerzel(QString::fromUtf8(s.text), result);
        EXPECT_EQ(result, QString::fromUtf8(s.result)) << s.text;
    }
    QString text;
    // Spaces around the postcode are ignored.
    fast.GetOrtZuPlz(" 12345 ", text);
    EXPECT_EQ(text, "Beispielstadt");
    fast.GetUniversKurzBez(9002, text);
    EXPECT_EQ(text, "12345 - Beispielstadt");
    // No entry has this id; the text from the call before is cleared.
    fast.GetUniversKurzBez(8999, text);
    EXPECT_EQ(text, "");
    // The short code is found without regard to case. A code or id that is not found gives 0, so 0
    // must never be taken for an entry.
    EXPECT_EQ(fast.GetUniversIdByKurz(20, "uh"), uh);
    EXPECT_EQ(fast.GetUniversIdByKurz(20, "UX"), 0);
    EXPECT_EQ(fast.GetUniversTitelId(uh), 20);
    EXPECT_EQ(fast.GetUniversTitelId(8999), 0);
    EXPECT_EQ(fast.CountUniversEintraege(20), 2);
    // The search stays within list 21, as the same short code could stand in another list.
    fast.GetUniversKurzBezByKurz(21, "12345", text);
    EXPECT_EQ(text, "12345 - Beispielstadt");
}

TEST_F(FastListen, PlaceAndStreetAreWrittenOnlyIntoARecordBeingEdited)
{
    Execute({"INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9002, 21, '12345', 'Beispielstadt')"});
    TdmFast &fast = Fast();
    // A memory table stands in for the address form, since the setters work on fields and depend
    // on the state of their table.
    TjqnMemTable adresse;
    AddStringField(adresse, "PLZ", 10);
    AddStringField(adresse, "ORT", 60);
    AddStringField(adresse, "STR", 60);
    adresse.open();
    adresse.append();
    adresse.field("PLZ").setText("12345");
    adresse.field("ORT").setText("Altort");
    adresse.field("STR").setText("UH 1");
    // Posting ends the edit, which puts the table into the browsing state needed for the first
    // check.
    adresse.post();

    FbField plz = adresse.field("PLZ");
    FbField ort = adresse.field("ORT");
    FbField str = adresse.field("STR");
    // Overwriting is requested here, so only the browsing state can be what keeps the old place.
    fast.SetOrtAusPlz(&plz, &ort, true);
    fast.SetStrasseAusKuerzel(&str);
    EXPECT_EQ(adresse.field("ORT").asText(), "Altort") << "browsing: nothing written";

    // From here on the table accepts changes, and the flag for overwriting decides about the
    // place.
    adresse.edit();
    FbField plzEdit = adresse.field("PLZ");
    FbField ortEdit = adresse.field("ORT");
    FbField strEdit = adresse.field("STR");
    fast.SetOrtAusPlz(&plzEdit, &ortEdit, false);
    EXPECT_EQ(adresse.field("ORT").asText(), "Altort") << "a place is kept unless overwritten";
    fast.SetOrtAusPlz(&plzEdit, &ortEdit, true);
    fast.SetStrasseAusKuerzel(&strEdit);
    EXPECT_EQ(adresse.field("ORT").asText(), "Beispielstadt");
    EXPECT_EQ(adresse.field("STR").asText(), "Untere Hauptstraße 1");
}

// Names in the formula are trimmed, compared without case and matched only with statuses of kind
// M, so Schultag is left out. A name without a closing semicolon is dropped: Urlaubstag;Kranktag
// yields only 1004.
TEST_F(FastListen, AbsenceFormulaCountsStaffStatusesFollowedByASemicolon)
{
    Execute({"INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (1004, 'Urlaubstag', 'M', 'U')",
             "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (1009, 'Kranktag', 'M', 'K')",
             "INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (1011, 'Schultag', 'K', 'S')"});
    // The ids come as a bracketed list that fits an SQL IN. If no name matches, the result is
    // empty and not a pair of brackets, so callers have to test for that before building a
    // condition.
    const struct {
        const char *formel;
        const char *ids;
    } cases[] = {
        {"Urlaubstag;Kranktag;", "(1004, 1009)"},
        {" kranktag ;Schultag;", "(1009)"},
        {"Urlaubstag;Kranktag", "(1004)"},
        {"Schultag;", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SetParameter("MITUFORMEL", c.formel);
        Fast().LoadAll();
        EXPECT_EQ(Fast().MitUFormelIds(), c.ids) << c.formel;
    }
}

// Only entries whose short code is a number from 0 upwards become priorities, so x and -1 are left
// out. They are sorted by that number, not by id: 0 has id 9103 but comes first.
TEST_F(FastListen, PrioritiesAreNumberedEntriesOfList24)
{
    // The entries that come with the database are removed so that the result consists of known
    // rows only.
    Execute({"DELETE FROM QJ_UNIVERS WHERE TITEL_ID=24",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9101, 24, '2', 'niedrig')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9102, 24, 'x', 'ohne Zahl')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9103, 24, '0', 'sofort')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9104, 24, '-1', 'negativ')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9105, 24, '1', 'hoch')"});
    // This is the module's own table and not a copy, so the loop moves its current row.
    TjqnMemTable &prio = Fast().mPrio;
    QStringList rows;
    for (prio.first(); !prio.eof(); prio.next())
        rows << prio.field("Prio").asText() + " " + prio.field("Bez").asText();
    EXPECT_EQ(rows, (QStringList{"0 sofort", "1 hoch", "2 niedrig"}));
}

// Id 0 has a fixed text and needs no row. Other ids are looked up once and then kept, including
// those without a row.
TEST_F(FastListen, FeeTypesAreReadOnceAndAnUnknownIdStaysEmpty)
{
    Execute({"INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG) VALUES (31, 'K45', 'Kita 45 Stunden', 'K')"});
    TdmFast &fast = Fast();
    QString text;
    fast.GetBeitragArtBez(0, text);
    EXPECT_EQ(text, "abgemeldet");
    fast.GetBeitragArtBez(31, text);
    EXPECT_EQ(text, "K45 - Kita 45 Stunden");
    fast.GetBeitragArtBez(32, text);
    // Code and text are both empty, so only the separator is left.
    EXPECT_EQ(text, " - ");
    EXPECT_NE(fast.slBeitrag.Find(32), nullptr) << "cached empty";

    // The row now exists, but the empty entry kept for 32 still answers. Only LoadAll drops it and
    // lets the id be read again.
    Execute({"INSERT INTO QJ_BEITRAG (ID, ART, BEZ) VALUES (32, 'H', 'Hort')"});
    fast.GetBeitragArtBez(32, text);
    EXPECT_EQ(text, " - ") << "until the next load";
    fast.LoadAll();
    fast.GetBeitragArtBez(32, text);
    EXPECT_EQ(text, "H - Hort");
}

// Unlike an unknown fee type, a staff id missing from the filled list is looked up in the database
// again, so 702 is found without a reload.
TEST_F(FastListen, AStaffMemberAddedSinceTheListWasFilledIsFound)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (701, 'M', 'Anna Erzieherin')"});
    TdmFast &fast = Fast();
    QString text;
    fast.GetMitarbeiterKurz(701, text);
    EXPECT_EQ(text, "Anna Erzieherin");
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (702, 'M', 'Bert Koch')"});
    fast.GetMitarbeiterKurz(702, text);
    EXPECT_EQ(text, "Bert Koch");
    fast.GetMitarbeiterKurz(0, text);
    EXPECT_EQ(text, "");
    // An id that is in neither the list nor the database is reported as not found.
    EXPECT_FALSE(fast.FindMitarbeiter(799));
}

// The district of a municipality is found in two steps: 802 names district 801 in LANDKREIS_ID,
// and that id gives the name. Id 0 means no district and gives an empty text.
TEST_F(FastListen, MunicipalitiesAndDistricts)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (801, 'C', 'Kreis Nord')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, LANDKREIS_ID) VALUES (802, 'G', 'Dorfen', 801)"});
    TdmFast &fast = Fast();
    QString text;
    fast.GetKommuneKurz(802, text);
    EXPECT_EQ(text, "Dorfen");
    fast.GetKommuneLandkreisKurz(802, text);
    EXPECT_EQ(text, "Kreis Nord");
    fast.GetLandkreisKurz(0, text);
    EXPECT_EQ(text, "");
}

// The kind of an address decides its list: C districts, G municipalities, Z payers, B users, T
// carriers, V the association. The ids are inserted out of order so that sorting by name or id can
// be seen.
TEST_F(FastListen, TheKeptKindsOfAddressesFillTheirListsAndNoOtherAddressDoes)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (801, 'C', 'Kreis Sued')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (803, 'C', 'Kreis Nord')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, LANDKREIS_ID) VALUES (802, 'G', 'Dorfen', 801)",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (804, 'G', 'Auheim')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (810, 'Z', 'Jugendamt', 'E')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, EMAIL, MITAKTIV) VALUES (820, 'B', 'Bea', ' bea@example.org ', 'J')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (830, 'T', 'Stadt Beispiel')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, BLZ) VALUES (842, 'V', 'Foerderverein', '10000000')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, BLZ) VALUES (841, 'V', 'Elternverein', '20000000')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (850, 'E', 'Familie Beispiel')"});
    TdmFast &fast = Fast();
    // Entries are texts closed by semicolons: id and name, and for municipalities also the
    // district id. Auheim has no district but keeps the empty part, so the positions stay the same
    // for readers.
    EXPECT_EQ(fast.slLandkreis, QStringList({"803;Kreis Nord;", "801;Kreis Sued;"})) << "by short name";
    EXPECT_EQ(fast.slBVKommune, QStringList({"804;Auheim;;", "802;Dorfen;801;"})) << "by short name";
    // Stops the test before the next line would use a null pointer.
    ASSERT_NE(fast.slZahler.Find(810), nullptr);
    EXPECT_EQ(fast.slZahler.Find(810)->ZAHLART, "E");
    ASSERT_NE(fast.slBearb.Find(820), nullptr);
    // The address was stored with a space on each side and is held trimmed.
    EXPECT_EQ(fast.slBearb.Find(820)->EMAIL, "bea@example.org");
    EXPECT_TRUE(fast.slBearb.Find(820)->Aktiv);
    QString text;
    fast.GetTraegerKurz(830, text);
    EXPECT_EQ(text, "Stadt Beispiel");
    TStammRecord verein;
    // 842 was inserted first, yet 841 is returned, because the lowest id counts and not the order
    // of entry.
    fast.GetVereinsAdresse(verein);
    EXPECT_EQ(verein.ID, 841) << "the first of its kind by id";
    EXPECT_EQ(verein.BLZ, "20000000");
    // None of these addresses is of kind B, so none may appear among the users; the payers are
    // checked the same way below.
    for (int other : {801, 802, 810, 830, 841, 850})
        EXPECT_EQ(fast.slBearb.Find(other), nullptr) << other;
    for (int other : {801, 820, 830, 850})
        EXPECT_EQ(fast.slZahler.Find(other), nullptr) << other;
    EXPECT_EQ(fast.slTraeger.Count(), 1);
}

// The load itself reads no banks. The first question does, and its result is kept until LoadAll
// discards it.
TEST_F(FastListen, BanksAreReadAtTheFirstQuestionAfterALoad)
{
    // The module is loaded before the bank is inserted; in the other order the test could not tell
    // a late read from one during the load.
    TdmFast &fast = Fast();
    Execute({"INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (GEN_ID(QJ_BLZ, 1), '99999999', 'Aachener Bank')"});
    QString name;
    fast.GetBankName("99999999", name);
    EXPECT_EQ(name, "Aachener Bank") << "recorded after the load, asked for the first time";
    // The name is changed after it was read, so the old answer proves that it is held.
    Execute({"UPDATE QJ_BLZ SET KURZ='Bank Aachen' WHERE BLZ='99999999'"});
    fast.GetBankName("99999999", name);
    EXPECT_EQ(name, "Aachener Bank") << "held until the next load";
    fast.LoadAll();
    fast.GetBankName("99999999", name);
    EXPECT_EQ(name, "Bank Aachen");
}

}  // namespace
