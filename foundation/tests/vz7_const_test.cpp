/*
 * Checks the constant tables and the small lookups over them: federal states, rights, address
 * kinds, table names, meal money modes, fee kinds and demo data. Much of it guards agreement
 * between tables, as a state is known by a code, a number from 1 and an index from 0. The lookups
 * differ in what they do with unknown input, and those fallbacks are part of what is tested.
 */
#include "qj_const.h"
#include "qj_const_demo.h"
#include "vz7_const.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(Vz7Const, StateCodeToNumberIsExactAndFallsBackToDefault)
{
    // The code must match exactly; lower case or a trailing blank gives the caller's default, not
    // an error.
    EXPECT_EQ(BundeslandCodeToNr(QStringLiteral("SN"), 0), 13);
    EXPECT_EQ(BundeslandCodeToNr(QStringLiteral("sn"), 0), 0);
    EXPECT_EQ(BundeslandCodeToNr(QStringLiteral("SN "), 7), 7);
    EXPECT_EQ(BundeslandCodeToNr(QString(), 5), 5);
    EXPECT_EQ(BundeslandCodeToNr(QStringLiteral("BW"), 0), 1);
    EXPECT_EQ(BundeslandCodeToNr(QStringLiteral("TH"), 0), 16);
}

TEST(Vz7Const, StateNumberToNameUsesTheStoredSpellingAndTheFirstRowOutOfRange)
{
    QString name = QStringLiteral("vorher");
    BundeslandNrToName(13, name);
    EXPECT_EQ(name, QStringLiteral("Sachsen"));
    BundeslandNrToName(15, name);
    EXPECT_EQ(name, QStringLiteral("Schleswig Holstein"));
    // Out of range the name is that of the first row, whereas BundeslandNrToIndex below falls back
    // to Sachsen. The two results then describe different states, so check the number before
    // combining them.
    for (int nr : {0, 17, -1, 255}) {
        BundeslandNrToName(nr, name);
        EXPECT_EQ(name, QStringLiteral("Baden Würtemberg")) << nr;
    }
}

TEST(Vz7Const, StateNumberToIndexFallsBackToSachsen)
{
    // Within 1 to 16 the index is the number minus one, so 13 gives 12.
    EXPECT_EQ(BundeslandNrToIndex(13), 12);
    EXPECT_EQ(BundeslandNrToIndex(1), blBW);
    EXPECT_EQ(BundeslandNrToIndex(16), blTH);
    for (int nr : {0, 17, -1, 256})
        EXPECT_EQ(BundeslandNrToIndex(nr), blSN) << nr;
}

// Both numberings must describe the same state for every number, since the database stores
// the 1-based number and the holiday rules take the 0-based index.
TEST(Vz7Const, BothStateNumberingsAgree)
{
    // Follows each number through both tables and back: number to index, index to row, the row's
    // code to the number again. A row moved in just one table breaks the chain.
    for (int nr = 1; nr <= BundeslandAnzahl; ++nr) {
        const TRegionalisierung_Record &reg = Regionalisierung[nr - 1];
        EXPECT_EQ(reg.Nr, nr);
        const TBundesland_Record &land = Bundeslaender[BundeslandNrToIndex(nr)];
        EXPECT_EQ(land.Land, nr - 1);
        EXPECT_EQ(land.Code, reg.Code) << nr;
        EXPECT_EQ(BundeslandCodeToNr(land.Code.toString(), 0), nr);
    }
}

TEST(Vz7Const, NumberColumnsAreNotPositions)
{
    // Position 3 holds number 8, so a number must be looked up in the Nr column and never used as
    // an index.
    EXPECT_EQ(TerminWiederholungen[3].Nr, 8);
    EXPECT_EQ(TerminWiederholungen[3].Text, u"drei wöchig");
    EXPECT_EQ(KubBelegNummernFormate[2].Nr, 3);
    EXPECT_EQ(DiRechRechnungsnummernFormate[2].Nr, 3);
}

TEST(Vz7Const, KeysAreUnique)
{
    QSet<int> rechte;
    for (const TRecht_Record &r : Rechte) {
        EXPECT_FALSE(rechte.contains(r.Nr)) << "Recht " << r.Nr;
        rechte.insert(r.Nr);
    }
    // The loop names the duplicate; the sizes agree only if no number was lost in the set.
    EXPECT_EQ(rechte.size(), int(Rechte.size()));

    QSet<QChar> arten;
    for (const TAdressart_Record &r : Adressarten)
        arten.insert(r.Art);
    EXPECT_EQ(arten.size(), int(Adressarten.size()));

    QSet<QString> tabellen;
    for (QStringView t : DatenbankTabellen) {
        EXPECT_TRUE(t.startsWith(u"QJ_")) << t.toString().toStdString();
        tabellen.insert(t.toString());
    }
    EXPECT_EQ(tabellen.size(), int(DatenbankTabellen.size()));
}

TEST(Vz7Const, MealMoneyModesAndFeePositionKinds)
{
    EXPECT_EQ(EssengeldModusText(1), QStringLiteral("Essengeld aus Vertrag"));
    EXPECT_EQ(EssengeldModusText(5), QStringLiteral("Essengeld aus Anwesenheit (ohne BV)"));
    for (int modus : {0, 6, -1})
        EXPECT_TRUE(EssengeldModusText(modus).isEmpty()) << modus;

    // Exactly one upper case letter is accepted; "VG" fails although both of its letters are valid
    // alone.
    for (const char *art : {"V", "G", "H"})
        EXPECT_TRUE(IsPosArtVGH(QString::fromLatin1(art))) << art;
    for (const char *art : {"v", "B", "VG", " V", ""})
        EXPECT_FALSE(IsPosArtVGH(QString::fromLatin1(art))) << art;
}

TEST(Vz7Const, PickListsOfStatesAndMealMoneyModesChooseTheirFirstEntry)
{
    // Joins key and text in one string, so that a single comparison covers both and their order.
    const auto entries = [](const TvzkKeyList &List) {
        QStringList texts;
        for (const TvzkKeyString &entry : List.Entries)
            texts << entry.Key + u'=' + entry.Text;
        return texts;
    };
    const struct {
        const char *name;
        TvzkKeyList list;
        // May be shorter than the list: for the states two entries are compared, and the count
        // covers the other fourteen. In the meal money lists key 5 comes before key 4, so the
        // order is not that of the keys.
        QStringList first;  // the first entries, in order
        int count;
    } cases[] = {
        {"Bundesland", FillBundeslandComboBox(), {"BW=Baden-Württemberg", "BY=Bayern"}, 16},
        {"EssengeldKinder", FillEssengeldKinderComboBox(),
         {"0=ohne Essengeld für Kinder arbeiten", "1=Essengeld aus Vertrag", "2=Essengeld aus Anwesenheit (mit BV)",
          "3=Essengeld aus Eingabe (mit BV)", "5=Essengeld aus Anwesenheit (ohne BV)", "4=Essengeld aus Eingabe (ohne BV)"},
         6},
        {"EssengeldMitarbeiter", FillEssengeldMitarbeiterComboBox(),
         {"0=ohne Essengeld für Mitarber arbeiten", "5=Essengeld aus Anwesenheit (ohne BV)",
          "4=Essengeld aus Eingabe (ohne BV)"},
         3},
    };
    for (const auto &c : cases) {
        const QStringList texts = entries(c.list);
        // mid stops at the end of a list that is too short, so the comparison fails instead of
        // reading beyond it.
        EXPECT_EQ(texts.mid(0, c.first.size()), c.first) << c.name;
        EXPECT_EQ(texts.size(), c.count) << c.name;
        EXPECT_EQ(c.list.Choice, TKeyChoice::First) << c.name;
        EXPECT_EQ(c.list.NZEntry, -1) << c.name;
    }
    EXPECT_EQ(FillBundeslandComboBox().Entries.last().Key, QStringLiteral("TH"));
}

TEST(QjConst, HamburgFeeKindsKeepPaddedCodesAndCurrencyHours)
{
    // The blanks belong to the code: "U04" is followed by seven of them to make ten characters,
    // and a comparison with the bare "U04" would fail.
    EXPECT_EQ(Hamburger_Beitragsarten[0].Code, u"U04       ");
    EXPECT_EQ(Hamburger_Beitragsarten[0].Stunden.raw(), 40000);
    QSet<QString> codes;
    for (const THamburger_Beitragsart_Record &r : Hamburger_Beitragsarten) {
        EXPECT_EQ(r.Code.size(), 10) << r.Code.toString().toStdString();
        EXPECT_FALSE(r.Code.startsWith(u' '));
        codes.insert(r.Code.toString());
    }
    EXPECT_EQ(codes.size(), int(Hamburger_Beitragsarten.size()));
}

TEST(QjConstDemo, SetNumbersAreUniqueAndEveryStateHasOneSampleRow)
{
    QSet<int> nummern;
    for (const TDemodaten_Record &d : Demodaten) {
        EXPECT_FALSE(nummern.contains(d.Nr)) << "Set " << int(d.Nr);
        nummern.insert(d.Nr);
    }
    EXPECT_EQ(nummern.size(), int(Demodaten.size()));
    // These numbers are gaps in the list, so the highest number, 81, is not the count of the sets.
    for (int frei : {28, 72, 73})
        EXPECT_FALSE(nummern.contains(frei)) << frei;
    EXPECT_EQ(*std::max_element(nummern.begin(), nummern.end()), 81);

    QSet<int> laender;
    for (const TDemodatenBundesland_Record &r : DemodatenBundeslaender)
        laender.insert(r.Land.Nr());
    // The set counts different states, however many rows there are, so a state without a row would
    // leave it too small.
    EXPECT_EQ(laender.size(), BundeslandAnzahl);
}
