// The key combo box fillers and the code texts of the settings cache.

#include "support/FastTest.h"

#include "TestApplication.h"
#include "dm_Fast_Konstanten.h"
#include "qj_EingabeKeyCombobox.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_KeyComboBox.h"

#include <functional>

namespace {

class FastCombos : public FastTest {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        FastTest::SetUp();
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (500, 'T', 'Stadt')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (1002, 'T', 'Verein')",
                 "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (2, 'Regenbogen', 500)",
                 "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (10, 'Sonnenhof', 1002)",
                 "INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (5, 'Wiesenweg', 1002)"});
    }
    // "key=text" of every entry, in order.
    static QStringList Entries(const TvzkKeyComboBox &Box)
    {
        QStringList entries;
        for (int i = 0; i < Box.Count(); ++i)
            entries << Box.KeyList().at(i) + "=" + Box.itemText(i);
        return entries;
    }
};

TEST_F(FastCombos, FirstEntryKeyTextAndOrderOfEachFiller)
{
    Execute({"INSERT INTO QJ_KUBKST (ID, KURZ) VALUES (3, 'Verwaltung')",
             "INSERT INTO QJ_KUBKST (ID, KURZ) VALUES (4, 'Küche')",
             "INSERT INTO QJ_KUBPROJEKT (ID, KURZ, ERFASSTVON) SELECT FIRST 1 8, 'Sommerfest', ID FROM QJ_ADR WHERE ART='B'",
             "INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (GEN_ID(QJ_BLZ, 1), '99999999', 'Aachener Bank')"});
    TdmFast &fast = Fast();
    const struct {
        const char *name;
        std::function<void(TvzkKeyComboBox *)> fill;
        QStringList first;  // the first entries, in order
        int count;          // all entries; -1: not checked
    } cases[] = {
        {"Kita", [&](auto *b) { fast.FillKitaCombo(b); }, {"=[nicht zugeordnet]", "10=Sonnenhof", "2=Regenbogen", "5=Wiesenweg"}, 4},
        {"KitaTraeger", [&](auto *b) { fast.FillKitaComboTraeger(b, 1002); }, {"=[nicht zugeordnet]", "10=Sonnenhof", "5=Wiesenweg"}, 3},
        {"KitaFilter", [&](auto *b) { fast.FillKitaFilterCombo(b); }, {"0=[Alle Einrichtungen]", "10=Sonnenhof"}, 4},
        {"TraegerFilter", [&](auto *b) { fast.FillTraegerFilterCombo(b, true); }, {"0=[Alle Träger]", "1002=Verein", "500=Stadt"}, 3},
        {"Adressart", [&](auto *b) { fast.FillAdressartFilterCombo(b); }, {"=[Alle Adressen]"}, -1},
        {"Adressgruppe", [&](auto *b) { fast.FillAdressgruppeCombo(b); }, {"=Nicht zugeordnet."}, -1},
        {"AdressgruppeFilter", [&](auto *b) { fast.FillAdressgruppeFilterCombo(b); }, {"=[alle Adressgruppen]"}, -1},
        {"Familienstand", [&](auto *b) { fast.FillFamilienstandCombo(b); }, {"=Nicht zugeordnet."}, 6},
        {"Sprache", [&](auto *b) { fast.FillSpracheCombo(b); }, {"=Nicht zugeordnet."}, -1},
        {"Konfession", [&](auto *b) { fast.FillKonfessionCombo(b); }, {"=Nicht zugeordnet."}, -1},
        {"Zahlart", [&](auto *b) { fast.FillZahlartCombo(b); },
         {"=[Nicht zugeordnet.]", "B=B - Barzahlung", "E=E - Überweisung", "L=L - Lastschrift"}, 4},
        {"Geschlecht", [&](auto *b) { fast.FillGeschlechtCombo(b); },
         {"=[nicht zugeordnet]", "M=männlich", "W=weiblich", "D=divers", "X=ohne Angabe"}, 5},
        {"Bank", [&](auto *b) { fast.FillBankCombo(b); }, {"=[Nicht zugeordnet.]"}, 3},
        {"Mitarbeiter", [&](auto *b) { fast.FillMitarbeiterCombo(b, 0); }, {"0=Nicht zugeordnet."}, 1},
        {"Prioritaet", [&](auto *b) { fast.FillPrioritaetCombo(b); }, {"=Nicht zugeordnet."}, -1},
        {"PrioritaetFilter", [&](auto *b) { fast.FillPrioritaetFilterCombo(b); }, {"=Alle Prioritäten"}, -1},
        {"Terminart", [&](auto *b) { fast.FillTerminartCombo(b); },
         {"=[nicht zugeordnet]", "E=Einzeltermin", "Z=Zeitraum", "Y=Zyklischer Termin", "M=Multi-Termin", "J=Jahrestag"}, 6},
        {"TerminartFilter", [&](auto *b) { fast.FillTerminartFilterCombo(b); }, {"=[Alle Terminarten]", "E=Einzeltermin"}, 6},
        {"Sichtbarkeit", [&](auto *b) { fast.FillTerminSichtbarkeitFilterCombo(b); },
         {"99=private & öffentliche Termine", "0=nur öffentliche Termine", "1=nur private Termine"}, 3},
        {"Wiederholung", [&](auto *b) { fast.FillWiederholungCombo(b); },
         {"0=(keine Wiederholung)", "1=wöchentlich", "2=14 tägig", "8=drei wöchig", "3=monatlich"}, 9},
        {"Rolle", [&](auto *b) { fast.FillRolleCombo(b); }, {"=[nicht zugeordnet]"}, 7},
        {"Kassenmeldung", [&](auto *b) { fast.FillKassenmeldungCombo(b); },
         {"=[Meldung an Kasse nicht zugeordnet]", "N=Neue Adresse", "G=Geänderte Adresse",
          "A=Adresse ist an Kasse gemeldet"}, 4},
        {"Mandatsreferenz", [&](auto *b) { fast.FillMandatsreferenzModusCombo(b); },
         {"0=wird vom Bearbeiter festgelegt.", "1=wird aus dem Personenkonto erzeugt.",
          "2=wird aus dem Personenkonto + Mandatdatum erzeugt."}, 3},
        {"KalStaArt", [&](auto *b) { fast.FillKalStaArtCombo(b); },
         {"=[nicht zugeordnet]", "X=X - Global", "M=M - Mitarbeiter", "K=K - Kind"}, 4},
        {"Kostenstelle", [&](auto *b) { fast.FillKostenstelleCombo(b); },
         {"=[Nicht zugeordnet.]", "4=Küche", "3=Verwaltung"}, 3},
        {"KostenstelleFilter", [&](auto *b) { fast.FillKostenstelleFilterCombo(b); }, {"=[Alle Kostenstellen]", "4=Küche"}, 3},
        {"Kategorie", [&](auto *b) { fast.FillKategorieCombo(b); }, {"=[Nicht zugeordnet.]"}, -1},
        {"KategorieFilter", [&](auto *b) { fast.FillKategorieFilterCombo(b); }, {"=[Alle Kategorien]"}, -1},
        {"KubProjekt", [&](auto *b) { fast.FillKubProjektCombo(b); }, {"=[Nicht zugeordnet.]", "8=Sommerfest"}, 2},
        {"Status", [&](auto *b) { fast.FillStatusComboMitText(15, b, "alle"); }, {"=alle", "A=A - Ameldung"}, -1},
        {"Bundesland", [](auto *b) { FillBundeslandComboBox(b); }, {"BW=Baden-Württemberg", "BY=Bayern"}, 16},
        {"EssengeldKinder", [](auto *b) { FillEssengeldKinderComboBox(b); },
         {"0=ohne Essengeld für Kinder arbeiten", "1=Essengeld aus Vertrag", "2=Essengeld aus Anwesenheit (mit BV)",
          "3=Essengeld aus Eingabe (mit BV)", "5=Essengeld aus Anwesenheit (ohne BV)", "4=Essengeld aus Eingabe (ohne BV)"}, 6},
        {"EssengeldMitarbeiter", [](auto *b) { FillEssengeldMitarbeiterComboBox(b); },
         {"0=ohne Essengeld für Mitarber arbeiten", "5=Essengeld aus Anwesenheit (ohne BV)",
          "4=Essengeld aus Eingabe (ohne BV)"}, 3},
    };
    for (const auto &c : cases) {
        TvzkKeyComboBox box;
        c.fill(&box);
        const QStringList entries = Entries(box);
        EXPECT_EQ(entries.mid(0, c.first.size()), c.first) << c.name;
        if (c.count >= 0) {
            EXPECT_EQ(entries.size(), c.count) << c.name << ": " << entries.join(" | ").toStdString();
        }
        c.fill(nullptr);  // no box: nothing
    }
}

TEST_F(FastCombos, UsersActiveOrAllAndTheOwnAddressAsSender)
{
    Execute({"UPDATE QJ_ADR SET MITAKTIV='N' WHERE ART='B'",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (901, 'B', 'Bea', 'J')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (902, 'B', 'Carl', 'j')"});
    TdmFast &fast = Fast();
    TvzkKeyComboBox box;
    fast.FillBearbeiterCombo(&box, true);
    EXPECT_EQ(Entries(box), (QStringList{"=[nicht zugeordnet]", "901=Bea"})) << "active: MITAKTIV exactly J";
    fast.FillBearbeiterCombo(&box, false);
    EXPECT_TRUE(Entries(box).contains("902=Carl"));

    TStammRecord own;
    fast.GetEigeneAdresse(own);
    fast.FillBearbeiterComboMitEigenerAdresse(&box, true);
    EXPECT_EQ(Entries(box), (QStringList{"=[nicht zugeordnet]", QString::number(own.ID) + "=" + own.KURZ, "901=Bea"}));
}

TEST_F(FastCombos, BanksByCodeOrByName)
{
    Execute({"INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (GEN_ID(QJ_BLZ, 1), '99999999', 'Aachener Bank')"});
    TvzkKeyComboBox box;
    Fast().FillBankCombo(&box);
    ASSERT_GE(box.Count(), 3);
    EXPECT_EQ(Entries(box).last(), "99999999=99999999 - Aachener Bank") << "ordered by code, the name behind it";

    SetParameter("BLZ_ORDERBY", "1");
    Fast().LoadAll();
    Fast().FillBankCombo(&box);
    EXPECT_EQ(Entries(box).at(1), "99999999=Aachener Bank (99999999)") << "ordered by name, the code behind it";
    QString name;
    Fast().GetBankName(" 99999999 ", name);
    EXPECT_EQ(name, "Aachener Bank");
}

TEST_F(FastCombos, CodeListsShowTheirShortCodeWhereTheSettingsSaySo)
{
    Execute({"DELETE FROM QJ_UNIVERS WHERE TITEL_ID IN (1, 2)",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9201, 1, 'D', 'deutsch')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9202, 1, 'A', 'österreichisch')",
             "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9203, 2, 'TR', 'Türkei')"});
    SetParameter("CB_STAATSANG_MK", "N");
    SetParameter("CB_HERKUNFT_MK", "J");
    TdmFast &fast = Fast();
    TvzkKeyComboBox nationality, origin;
    fast.FillStaatsangehoerigkeitCombo(&nationality);
    fast.FillHerkunftslandCombo(&origin);
    EXPECT_EQ(Entries(nationality), (QStringList{"=Nicht zugeordnet.", "9201=deutsch", "9202=österreichisch"}));
    EXPECT_EQ(Entries(origin), (QStringList{"=Nicht zugeordnet.", "9203=TR - Türkei"}));
    EXPECT_FALSE(origin.toolTip().isEmpty()) << "the list's title as hint";

    TvzkKeyComboBox kurz;
    fast.FillUniversKurzComboMitText(1, &kurz, "alle");
    EXPECT_EQ(Entries(kurz), (QStringList{"=alle", "D=deutsch", "A=österreichisch"}));
}

TEST_F(FastCombos, ARefilledBoxKeepsItsChoice)
{
    TdmFast &fast = Fast();
    TvzkKeyComboBox box;
    fast.FillZahlartCombo(&box);
    box.SetKey("E");
    fast.FillAdressgruppeCombo(&box);
    EXPECT_EQ(box.Key(), "") << "a key no longer offered";
    fast.FillStatusComboMitText(11, &box, "alle");
    box.SetKey("L");
    fast.FillStatusComboMitText(11, &box, "alle");
    EXPECT_EQ(box.Key(), "L");
}

TEST_F(FastCombos, FacilityBoxesChooseTheOnlyFacility)
{
    Datenbank().SetKitaID(5);
    TdmFast &fast = Fast();
    TvzkKeyComboBox kita;
    fast.FillKitaCombo(&kita);
    EXPECT_EQ(Entries(kita), (QStringList{"=[nicht zugeordnet]", "5=Wiesenweg"}));
    EXPECT_EQ(kita.Key(), "5");

    int changes = 0;
    TvzkKeyComboBox filter;
    filter.OnChange = [&](QObject *) { ++changes; };
    fast.FillKitaFilterCombo(&filter);
    EXPECT_EQ(filter.Key(), "5");
    EXPECT_EQ(changes, 1);
}

// The choice dialogs of the controls take their lists from the loaded cache.
TEST_F(FastCombos, ChoiceDialogListsComeFromTheCache)
{
    Datenbank().SetKitaID(0);
    Fast();
    const TEingabeKeyComboBoxListen &lists = EingabeKeyComboBoxListen();
    ASSERT_TRUE(lists.Adressgruppen && lists.Einrichtungen && lists.Bundeslaender);
    TvzkKeyComboBox groups, kitas, states;
    lists.Adressgruppen(&groups);
    lists.Einrichtungen(&kitas, 500);
    lists.Bundeslaender(&states);
    EXPECT_EQ(Entries(groups).value(0), "=Nicht zugeordnet.");
    EXPECT_EQ(Entries(kitas), (QStringList{"=[nicht zugeordnet]", "2=Regenbogen"}));
    EXPECT_EQ(states.Count(), 16);
}

TEST_F(FastCombos, FacilityFilterWithSeveralFacilitiesChoosesNone)
{
    TdmFast &fast = Fast();
    TvzkKeyComboBox filter;
    fast.FillKitaFilterCombo(&filter);
    EXPECT_EQ(filter.Key(), "");
    filter.SetKey("10");
    fast.FillKitaFilterCombo(&filter);
    EXPECT_EQ(filter.Key(), "10") << "the facility chosen before";

    TvzkDBKeyComboBox bound;
    fast.FillKitaFilterCombo(&bound);
    EXPECT_EQ(bound.Key(), "") << "a data-aware box is left as filled";
}

TEST_F(FastCombos, AUserBoundToACarrierSeesOnlyThatCarrier)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (901, 'B', 'Bea', 'J')",
             "INSERT INTO QJ_ADR_V (ADR_ID, ART_ID, BEZ) VALUES (901, 61, '1002')"});
    SetParameter("MITRECHTEVERWALTUNG", "J");
    Datenbank().SetBearbeiterID(901);
    TvzkKeyComboBox box;
    Fast().FillTraegerFilterCombo(&box, false);
    EXPECT_EQ(Entries(box), (QStringList{"1002=Verein"}));
    Fast().FillTraegerFilterCombo(&box, true);
    EXPECT_EQ(Entries(box), (QStringList{"0=[Alle Träger]", "1002=Verein", "500=Stadt"}));
}

TEST_F(FastCombos, StaffOfAFacilityByName)
{
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (701, 'M', 'Zora', 5)",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (702, 'M', 'Anna', 5)",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (703, 'M', 'Bert', 10)"});
    TdmFast &fast = Fast();
    TvzkKeyComboBox box;
    fast.FillMitarbeiterCombo(&box, 5);
    EXPECT_EQ(Entries(box), (QStringList{"0=Nicht zugeordnet.", "702=Anna", "701=Zora"}));
    fast.FillMitarbeiterCombo(&box, 0);
    EXPECT_EQ(Entries(box), (QStringList{"0=Nicht zugeordnet.", "702=Anna", "703=Bert", "701=Zora"}));
}

TEST_F(FastCombos, CodeTexts)
{
    TdmFast &fast = Fast();
    const auto text = [](auto Get) {
        QString t;
        Get(t);
        return t;
    };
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
    for (const auto &c : cases)
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected)) << c.what;
}

}  // namespace
