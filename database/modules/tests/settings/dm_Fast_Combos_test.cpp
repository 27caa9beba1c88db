// The pick lists of the settings cache (entries, first entry, the choice a box makes) and its
// code texts.

#include "support/FastTest.h"

#include "EingabeListen.h"
#include "TvzkKeyList.h"
#include "qj_const_univers.h"

#include <functional>

namespace {

// Base data for the list tests: two carriers and three facilities on top of what FastTest
// provides. Tests write their extra rows and parameters before they first call Fast(), because the
// lists come from a loaded cache; a later change needs LoadAll.
class FastCombos : public FastTest {
protected:
    void SetUp() override
    {
        FastTest::SetUp();
        // Carrier 500 has one facility and carrier 1002 has two, so a filter by carrier gives a
        // different result for each. The IDs 2, 10 and 5 also expose the sort order: the lists
        // expect 10, 2, 5, which is the order of the keys compared as text, not as numbers.
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (500, 'T', 'Stadt')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (1002, 'T', 'Verein')",
                 "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (2, 'Regenbogen', 500)",
                 "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (10, 'Sonnenhof', 1002)",
                 "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (5, 'Wiesenweg', 1002)"});
    }
    // "key=text" of every entry, in order.
    static QStringList Entries(const TvzkKeyList &List)
    {
        // An entry with an empty key comes out as "=text", which is how the expected lists below
        // write the not-assigned entry.
        QStringList entries;
        for (const TvzkKeyString &entry : List.Entries)
            entries << entry.Key + "=" + entry.Text;
        return entries;
    }
};

// Table-driven check of the fillers: the first entries, the number of entries where it is known,
// the choice a box makes and the position of the not-assigned entry.
TEST_F(FastCombos, FirstEntryKeyTextAndOrderOfEachFiller)
{
    // In the project insert, FIRST 1 limits the rows and the 8 behind it is the ID. Selecting from
    // QJ_ADR supplies an existing user for ERFASSTVON; without a user no row would be inserted.
    // The bank takes its ID from the generator because the table already holds a bank, which is
    // why the Bank case expects 3 entries.
    Execute({"INSERT INTO QJ_KUBKST (ID, KURZ) VALUES (3, 'Verwaltung')",
             "INSERT INTO QJ_KUBKST (ID, KURZ) VALUES (4, 'Küche')",
             "INSERT INTO QJ_KUBPROJEKT (ID, KURZ, ERFASSTVON) SELECT FIRST 1 8, 'Sommerfest', ID FROM QJ_ADR WHERE ART='B'",
             "INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (GEN_ID(QJ_BLZ, 1), '99999999', 'Aachener Bank')"});
    TdmFast &fast = Fast();
    // A case gives only as many leading entries as it wants to pin down. Kostenstelle, for
    // example, lists its 3 entries completely, while KostenstelleFilter names 2 and leaves the
    // third to the count. A count of -1 is used where the number of entries is not fixed by the
    // test.
    const struct {
        const char *name;
        // The call is stored rather than its result, so a list is built only when the loop reaches
        // its case.
        std::function<TvzkKeyList()> list;
        QStringList first;  // the first entries, in order
        int count;          // all entries; -1: not checked
        TKeyChoice choice;
    } cases[] = {
        {"Kita", [&] { return fast.FillKitaCombo(); }, {"=[nicht zugeordnet]", "10=Sonnenhof", "2=Regenbogen", "5=Wiesenweg"}, 4, TKeyChoice::SingleEntry},
        {"KitaTraeger", [&] { return fast.FillKitaComboTraeger(1002); }, {"=[nicht zugeordnet]", "10=Sonnenhof", "5=Wiesenweg"}, 3, TKeyChoice::SingleEntry},
        {"KitaFilter", [&] { return fast.FillKitaFilterCombo(); }, {"0=[Alle Einrichtungen]", "10=Sonnenhof"}, 4, TKeyChoice::Previous},
        {"TraegerFilter", [&] { return fast.FillTraegerFilterCombo(true); }, {"0=[Alle Träger]", "1002=Verein", "500=Stadt"}, 3, TKeyChoice::KeepKey},
        {"Adressart", [&] { return fast.FillAdressartFilterCombo(); }, {"=[Alle Adressen]"}, -1, TKeyChoice::KeepKey},
        {"Adressgruppe", [&] { return fast.FillAdressgruppeCombo(); }, {"=Nicht zugeordnet."}, -1, TKeyChoice::KeepKey},
        {"AdressgruppeFilter", [&] { return fast.FillAdressgruppeFilterCombo(); }, {"=[alle Adressgruppen]"}, -1, TKeyChoice::KeepKey},
        {"Familienstand", [&] { return fast.FillFamilienstandCombo(); }, {"=Nicht zugeordnet."}, 6, TKeyChoice::KeepKey},
        {"Sprache", [&] { return fast.FillSpracheCombo(); }, {"=Nicht zugeordnet."}, -1, TKeyChoice::KeepKey},
        {"Konfession", [&] { return fast.FillKonfessionCombo(); }, {"=Nicht zugeordnet."}, -1, TKeyChoice::KeepKey},
        {"Zahlart", [&] { return fast.FillZahlartCombo(); },
         {"=[Nicht zugeordnet.]", "B=B - Barzahlung", "E=E - Überweisung", "L=L - Lastschrift"}, 4, TKeyChoice::None},
        {"Geschlecht", [&] { return fast.FillGeschlechtCombo(); },
         {"=[nicht zugeordnet]", "M=männlich", "W=weiblich", "D=divers", "X=ohne Angabe"}, 5, TKeyChoice::None},
        {"Bank", [&] { return fast.FillBankCombo(); }, {"=[Nicht zugeordnet.]"}, 3, TKeyChoice::None},
        {"Mitarbeiter", [&] { return fast.FillMitarbeiterCombo(0); }, {"0=Nicht zugeordnet."}, 1, TKeyChoice::None},
        {"Prioritaet", [&] { return fast.FillPrioritaetCombo(); }, {"=Nicht zugeordnet."}, -1, TKeyChoice::None},
        {"PrioritaetFilter", [&] { return fast.FillPrioritaetFilterCombo(); }, {"=Alle Prioritäten"}, -1, TKeyChoice::None},
        {"Terminart", [&] { return fast.FillTerminartCombo(); },
         {"=[nicht zugeordnet]", "E=Einzeltermin", "Z=Zeitraum", "Y=Zyklischer Termin", "M=Multi-Termin", "J=Jahrestag"}, 6, TKeyChoice::None},
        {"TerminartFilter", [&] { return fast.FillTerminartFilterCombo(); }, {"=[Alle Terminarten]", "E=Einzeltermin"}, 6, TKeyChoice::None},
        {"Sichtbarkeit", [&] { return fast.FillTerminSichtbarkeitFilterCombo(); },
         {"99=private & öffentliche Termine", "0=nur öffentliche Termine", "1=nur private Termine"}, 3, TKeyChoice::None},
        {"Wiederholung", [&] { return fast.FillWiederholungCombo(); },
         {"0=(keine Wiederholung)", "1=wöchentlich", "2=14 tägig", "8=drei wöchig", "3=monatlich"}, 9, TKeyChoice::None},
        {"Rolle", [&] { return fast.FillRolleCombo(); }, {"=[nicht zugeordnet]"}, 7, TKeyChoice::None},
        {"Kassenmeldung", [&] { return fast.FillKassenmeldungCombo(); },
         {"=[Meldung an Kasse nicht zugeordnet]", "N=Neue Adresse", "G=Geänderte Adresse",
          "A=Adresse ist an Kasse gemeldet"}, 4, TKeyChoice::None},
        {"Mandatsreferenz", [&] { return fast.FillMandatsreferenzModusCombo(); },
         {"0=wird vom Bearbeiter festgelegt.", "1=wird aus dem Personenkonto erzeugt.",
          "2=wird aus dem Personenkonto + Mandatdatum erzeugt."}, 3, TKeyChoice::SetKey},
        {"KalStaArt", [&] { return fast.FillKalStaArtCombo(); },
         {"=[nicht zugeordnet]", "X=X - Global", "M=M - Mitarbeiter", "K=K - Kind"}, 4, TKeyChoice::None},
        {"Kostenstelle", [&] { return fast.FillKostenstelleCombo(); },
         {"=[Nicht zugeordnet.]", "4=Küche", "3=Verwaltung"}, 3, TKeyChoice::None},
        {"KostenstelleFilter", [&] { return fast.FillKostenstelleFilterCombo(); }, {"=[Alle Kostenstellen]", "4=Küche"}, 3, TKeyChoice::None},
        {"Kategorie", [&] { return fast.FillKategorieCombo(); }, {"=[Nicht zugeordnet.]"}, -1, TKeyChoice::None},
        {"KategorieFilter", [&] { return fast.FillKategorieFilterCombo(); }, {"=[Alle Kategorien]"}, -1, TKeyChoice::None},
        {"KubProjekt", [&] { return fast.FillKubProjektCombo(); }, {"=[Nicht zugeordnet.]", "8=Sommerfest"}, 2, TKeyChoice::None},
        {"Status", [&] { return fast.FillStatusComboMitText(15, "alle"); }, {"=alle", "A=A - Ameldung"}, -1, TKeyChoice::KeepKey},
    };
    // The expected NZEntry follows from the first entry's exact text: "=[nicht zugeordnet]" gives
    // index 0, while "=[Nicht zugeordnet.]" with capital and full stop gives -1. Geschlecht is the
    // exception, with the matching text but -1. A new case must therefore spell its first entry
    // exactly as the filler does.
    for (const auto &c : cases) {
        const TvzkKeyList list = c.list();
        const QStringList entries = Entries(list);
        // mid cuts the list to the length of the expectation. A list that is too short yields
        // fewer entries and so fails the comparison instead of reading past the end.
        EXPECT_EQ(entries.mid(0, c.first.size()), c.first) << c.name;
        if (c.count >= 0) {
            // The whole list is printed on a wrong count, so the surplus or missing entry can be
            // seen at once.
            EXPECT_EQ(entries.size(), c.count) << c.name << ": " << entries.join(" | ").toStdString();
        }
        EXPECT_EQ(list.Choice, c.choice) << c.name;
        // The not-assigned entry of AddKeyNZ, which a box also shows when nothing is chosen,
        // wherever a list begins with "[nicht zugeordnet]"; the gender list has a plain entry.
        EXPECT_EQ(list.NZEntry, c.first.value(0) == "=[nicht zugeordnet]" && c.name != std::string("Geschlecht") ? 0 : -1)
            << c.name;
    }
}

// Covers the user list with and without the restriction to active users, and the sender list,
// which puts the own address in front of the users.
TEST_F(FastCombos, UsersActiveOrAllAndTheOwnAddressAsSender)
{
    // The users already in the database are made inactive first, so that the active list can be
    // compared as a whole. Carl's lower-case j is there to show that the flag is compared with its
    // case.
    Execute({"UPDATE QJ_ADR SET MITAKTIV='N' WHERE ART='B'",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (901, 'B', 'Bea', 'J')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (902, 'B', 'Carl', 'j')"});
    TdmFast &fast = Fast();
    EXPECT_EQ(Entries(fast.FillBearbeiterCombo(true)), (QStringList{"=[nicht zugeordnet]", "901=Bea"}))
        << "active: MITAKTIV exactly J";
    // The full list also holds the users that were there before, so only Carl's presence is
    // checked.
    EXPECT_TRUE(Entries(fast.FillBearbeiterCombo(false)).contains("902=Carl"));

    TStammRecord own;
    fast.GetEigeneAdresse(own);
    const TvzkKeyList sender = fast.FillBearbeiterComboMitEigenerAdresse(true);
    // The own address stands behind the not-assigned entry and before the users. Its ID and name
    // are read at run time, since they come from the database and not from this test.
    EXPECT_EQ(Entries(sender), (QStringList{"=[nicht zugeordnet]", QString::number(own.ID) + "=" + own.KURZ, "901=Bea"}));
    // The added sender must not move the not-assigned entry, whose index stays 0.
    EXPECT_EQ(sender.NZEntry, 0);
}

// One bank is made to fall at opposite ends of the two orders: its code 99999999 sorts last, its
// name Aachener Bank sorts first.
TEST_F(FastCombos, BanksByCodeOrByName)
{
    Execute({"INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (GEN_ID(QJ_BLZ, 1), '99999999', 'Aachener Bank')"});
    QStringList banks = Entries(Fast().FillBankCombo());
    // The three are the not-assigned entry, a bank already in the table and the new one. With
    // fewer, the check of the last position would say nothing about the order.
    ASSERT_GE(banks.size(), 3);
    EXPECT_EQ(banks.last(), "99999999=99999999 - Aachener Bank") << "ordered by code, the name behind it";

    SetParameter("BLZ_ORDERBY", "1");
    // The cache was already loaded by the call above, so the changed parameter takes effect only
    // after this reload.
    Fast().LoadAll();
    banks = Entries(Fast().FillBankCombo());
    // Index 0 is the not-assigned entry, so index 1 is the first bank.
    EXPECT_EQ(banks.at(1), "99999999=Aachener Bank (99999999)") << "ordered by name, the code behind it";
    QString name;
    // The blanks around the code are ignored in the lookup, and the name comes back without the
    // code.
    Fast().GetBankName(" 99999999 ", name);
    EXPECT_EQ(name, "Aachener Bank");
}

// The display of the short code is a separate setting for each of the two lists. One is switched
// off and the other on, so a mix-up of the parameters would show.
TEST_F(FastCombos, CodeListsShowTheirShortCodeWhereTheSettingsSaySo)
{
    // Entries already present under the two titles are removed, so the lists can be compared
    // completely.
    Execute({"DELETE FROM QJ_UNIVERS WHERE TITEL_ID IN (1, 2)",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9201, 1, 'D', 'deutsch')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9202, 1, 'A', 'österreichisch')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9203, 2, 'TR', 'Türkei')"});
    SetParameter("CB_STAATSANG_MK", "N");
    SetParameter("CB_HERKUNFT_MK", "J");
    TdmFast &fast = Fast();
    const TvzkKeyList nationality = fast.FillStaatsangehoerigkeitCombo();
    const TvzkKeyList origin = fast.FillHerkunftslandCombo();
    // The order does not follow the short codes, since D comes before A. With the setting at N the
    // text stands alone; with J the code is put in front, as in "TR - Türkei".
    EXPECT_EQ(Entries(nationality), (QStringList{"=Nicht zugeordnet.", "9201=deutsch", "9202=österreichisch"}));
    EXPECT_EQ(Entries(origin), (QStringList{"=Nicht zugeordnet.", "9203=TR - Türkei"}));
    EXPECT_EQ(origin.Hint, GetUniversTitel(2)) << "the list's title as hint";
    EXPECT_FALSE(origin.Hint.isEmpty());

    // This filler uses the short code as the key instead of the ID, so 9201 becomes D. The first
    // text is the caller's, and the display setting N or J plays no part in what is expected here.
    EXPECT_EQ(Entries(fast.FillUniversKurzComboMitText(1, "alle")), (QStringList{"=alle", "D=deutsch", "A=österreichisch"}));
}

// With a facility set for the database, both lists shrink to that one, although three exist.
TEST_F(FastCombos, FacilityListsOfOneFacility)
{
    // The facility is set before the first Fast() call, so the lists are built for it.
    Datenbank().SetKitaID(5);
    TdmFast &fast = Fast();
    const TvzkKeyList kita = fast.FillKitaCombo();
    EXPECT_EQ(Entries(kita), (QStringList{"=[nicht zugeordnet]", "5=Wiesenweg"}));
    EXPECT_EQ(kita.Choice, TKeyChoice::SingleEntry) << "the only facility is chosen";
    // The filter keeps its entry for all facilities, even with a single one behind it.
    EXPECT_EQ(Entries(fast.FillKitaFilterCombo()), (QStringList{"0=[Alle Einrichtungen]", "5=Wiesenweg"}));
}

// The choice dialog of the controls takes its lists from the loaded cache.
TEST_F(FastCombos, ChoiceDialogListsComeFromTheCache)
{
    Datenbank().SetKitaID(0);
    // Called only for its effect: the lists of the dialog are taken from the cache, so it has to
    // exist before they are used.
    Fast();
    const TEingabeKeyComboBoxListen &lists = EingabeKeyComboBoxListen();
    // Both members are callables that can be unset. ASSERT ends the test here, because calling an
    // empty one would throw.
    ASSERT_TRUE(lists.Adressgruppen && lists.Einrichtungen);
    const TvzkKeyList groups = lists.Adressgruppen();
    EXPECT_EQ(Entries(groups).value(0), "=Nicht zugeordnet.");
    EXPECT_EQ(groups.Choice, TKeyChoice::KeepKey);
    // The argument is a carrier, not a facility: 500 has only Regenbogen, so the list holds one
    // facility besides the not-assigned entry.
    const TvzkKeyList kitas = lists.Einrichtungen(500);
    EXPECT_EQ(Entries(kitas), (QStringList{"=[nicht zugeordnet]", "2=Regenbogen"}));
    EXPECT_EQ(kitas.Choice, TKeyChoice::SingleEntry);
}

// The restriction needs three things together: the row that ties the user to the carrier, the
// switched-on rights management and that user being the current one.
TEST_F(FastCombos, AUserBoundToACarrierSeesOnlyThatCarrier)
{
    // The tie is the QJ_ADR_V row of user 901 with ART_ID 61, and its BEZ holds the carrier's ID
    // as text.
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (901, 'B', 'Bea', 'J')",
             "INSERT INTO QJ_ADR_V (ADR_ID, ART_ID, BEZ) VALUES (901, 61, '1002')"});
    SetParameter("MITRECHTEVERWALTUNG", "J");
    Datenbank().SetBearbeiterID(901);
    // The flag decides whether the tie counts. With false, only carrier 1002 is offered and there
    // is no entry for all carriers; with true, the user sees both carriers and that entry.
    EXPECT_EQ(Entries(Fast().FillTraegerFilterCombo(false)), (QStringList{"1002=Verein"}));
    EXPECT_EQ(Entries(Fast().FillTraegerFilterCombo(true)), (QStringList{"0=[Alle Träger]", "1002=Verein", "500=Stadt"}));
}

// The names run against the IDs, Zora having the lowest one, so an order by ID would fail. Bert
// works in another facility and must be missing from the first list.
TEST_F(FastCombos, StaffOfAFacilityByName)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (701, 'M', 'Zora', 5)",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (702, 'M', 'Anna', 5)",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (703, 'M', 'Bert', 10)"});
    TdmFast &fast = Fast();
    EXPECT_EQ(Entries(fast.FillMitarbeiterCombo(5)), (QStringList{"0=Nicht zugeordnet.", "702=Anna", "701=Zora"}));
    // Facility 0 means no restriction, so Bert from facility 10 appears, sorted among the others
    // by name.
    EXPECT_EQ(Entries(fast.FillMitarbeiterCombo(0)),
              (QStringList{"0=Nicht zugeordnet.", "702=Anna", "703=Bert", "701=Zora"}));
}

// The list does more than offer the modes: it carries the stored parameter as the key to be
// chosen, here 2.
TEST_F(FastCombos, TheMandateReferenceModeIsChosen)
{
    SetParameter("SEPA_MANDATSREFERENZ_MODUS", "2");
    const TvzkKeyList modes = Fast().FillMandatsreferenzModusCombo();
    EXPECT_EQ(modes.Choice, TKeyChoice::SetKey);
    EXPECT_EQ(modes.ChoiceKey, "2");
}

// Checks the code-to-text getters, above all what they give for codes they do not know.
TEST_F(FastCombos, CodeTexts)
{
    TdmFast &fast = Fast();
    // The getters write into a reference parameter. This helper turns that into a return value, so
    // that they fit into the table; the text starts empty, so a getter that leaves it untouched
    // shows up as an empty result.
    const auto text = [](auto Get) {
        QString t;
        Get(t);
        return t;
    };
    // Unknown codes are treated differently: GetPosartBez returns the code itself, as for X and b,
    // while the care type, visibility, repetition and short group type give an empty text. Only
    // the first character of a Terminart counts, so Yx reads as Y. For the repetition the low byte
    // counts: 264 is 256 + 8 and gives the text of 8.
    const struct {
        const char *what;
        QString got;
        const char *expected;
    } cases[] = {
        {"Posart U", text([&](QString &t) { fast.GetPosartBez("U", t); }), "Weitere Verträge (Schulgeld)"},
        {"Posart V", text([&](QString &t) { fast.GetPosartBez("V", t); }), "Verpflegung"},
        {"Posart 1", text([&](QString &t) { fast.GetPosartBez("1", t); }), "Mittagessen Berlinpass"},
        {"Posart X", text([&](QString &t) { fast.GetPosartBez("X", t); }), "X"},
        {"Posart b", text([&](QString &t) { fast.GetPosartBez("b", t); }), "b"},
        {"Betreuung K", text([&](QString &t) { fast.GetBetreuungsartBez("K", t); }), "Kita"},
        {"Betreuung X", text([&](QString &t) { fast.GetBetreuungsartBez("X", t); }), ""},
        {"Vertragsart Z", text([&](QString &t) { fast.GetVertragsartBez("Z", t); }), "Abmeldung"},
        {"Sichtbarkeit 1", text([&](QString &t) { fast.GetSichtbarkeitText(1, t); }), "privat"},
        {"Sichtbarkeit 2", text([&](QString &t) { fast.GetSichtbarkeitText(2, t); }), ""},
        {"Terminart Yx", text([&](QString &t) { fast.GetTerminartText("Yx", t); }), "Zyklischer Termin"},
        {"Wiederholung 8", text([&](QString &t) { fast.GetWiederholungText(8, t); }), "drei wöchig"},
        {"Wiederholung 264", text([&](QString &t) { fast.GetWiederholungText(264, t); }), "drei wöchig"},
        {"Wiederholung 9", text([&](QString &t) { fast.GetWiederholungText(9, t); }), ""},
        {"Gruppenart 2", text([&](QString &t) { fast.GetGruppenartText(2, t); }), "Gruppe mit Kindern unter 3 Jahren"},
        {"Gruppenart kurz 3", text([&](QString &t) { fast.GetGruppenartKurz(3, t); }), "III"},
        {"Gruppenart kurz 4", text([&](QString &t) { fast.GetGruppenartKurz(4, t); }), ""},
    };
    // The expected texts are UTF-8 literals with umlauts, hence the explicit conversion before
    // comparing.
    for (const auto &c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected)) << c.what;
}

}  // namespace
