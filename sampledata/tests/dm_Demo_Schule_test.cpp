// Waiting-list children, the primary school, the facility head, inventory and the bulk
// corrections of sample addresses on an installed database (working date 15.03.2024).

#include "DemoPersonalTest.h"

namespace {

using DemoSchule = DemoPersonalTest;

// Years are given relative to the demo date and move with it to the working date: from 2007 to
// 2024 is 17 years, so birth year 2006 becomes 2023 and the wanted admission 01.08.2007 becomes
// 2024-08-01.
TEST_F(DemoSchule, WaitingListChildrenAreRegisteredWithTheirNumbers)
{
    demo->_SetDemoDatum(QStringLiteral("01.01.2007"));
    const int kind = demo->_NeueAnmeldung(1, 2006, QStringLiteral("01.08.2007"));
    const QString k = QString::number(kind);
    // Registration lies three months before the wanted admission, and the number takes its year
    // from the registration, not from the birth: 2024/0001.
    EXPECT_EQ(Text("SELECT STATUS || ' ' || KITA_ID || ' ' || ANMELDKITA || ' ' || CAST(DATGEWAUFNAHME AS DATE) || ' ' "
                   "|| CAST(DATANMELDUNG AS DATE) || ' ' || ANMELDNUM FROM QJ_KIND WHERE ID=" + k),
              QStringLiteral("0 1 1 2024-08-01 2024-05-01 2024/0001"));
    // Only the year of birth is given to the call, so only the year is checked.
    const QString geb = Text("SELECT '' || CAST(GEB AS DATE) FROM QJ_KIND WHERE ID=" + k);
    EXPECT_TRUE(geb.startsWith(QStringLiteral("2023-"))) << geb.toStdString();
    // Its own household of two guardians under its surname.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_KIND K JOIN QJ_ELTERN E ON E.ID=K.ELT_ID WHERE E.KURZ=K.NAM AND "
                   "E.EB1ID IS NOT NULL AND E.EB2ID IS NOT NULL AND K.ID=" + k),
              QStringLiteral("1"));

    // Without a wanted admission date the child is registered the day after birth. Birth year 2005
    // becomes 2022, and the count starts again at 0001 because it runs per year.
    const int zweites = demo->_NeueAnmeldungBeitragsart(QStringLiteral("Lorenz"), 1, 2005, 0);
    EXPECT_EQ(Text("SELECT K.NAM || ' ' || (CAST(K.DATANMELDUNG AS DATE) - CAST(K.GEB AS DATE)) || ' ' || K.ANMELDNUM "
                   "FROM QJ_KIND K WHERE K.ID=" + QString::number(zweites)),
              QStringLiteral("Lorenz 1 2022/0001"));

    // A child made this way gets status G and no registration number, which the query shows as
    // "-".
    const int g = demo->_NeuesKindStatusG(QStringLiteral("Vogel"), 2007);
    // The blanks around the surname are there on purpose: the short name must come out trimmed as
    // "Vogel, Mia".
    demo->_SetKindName(g, QStringLiteral(" Vogel "), QStringLiteral("Mia"), QStringLiteral("W"));
    EXPECT_EQ(Text("SELECT STATUS || '|' || KURZ || '|' || GESCHL || '|' || COALESCE(ANMELDNUM, '-') FROM QJ_KIND "
                   "WHERE ID=" + QString::number(g)),
              QStringLiteral("G|Vogel, Mia|W|-"));
}

TEST_F(DemoSchule, PrimarySchoolHasEightClassesWithTheirTeachers)
{
    TdmDemo::TDemoGrundschule schule;
    demo->_NeueGrundschule(1, schule);
    EXPECT_EQ(Text("SELECT ART || ' ' || KURZ || ' ' || KITA_ID FROM QJ_ADR WHERE ID=" + QString::number(schule.Schule)),
              QStringLiteral("D Grundschule 1 1"));
    // Ordered by id, the a classes of all four years come before the b classes. Each class has its
    // own teacher, an address of kind F named after the class.
    EXPECT_EQ(Text("SELECT LIST(C, '|') FROM (SELECT K.KLASSE || ' ' || K.STUFE || ' ' || L.ART || ' ' || L.KURZ AS C "
                   "FROM QJ_KLASSE K JOIN QJ_ADR L ON L.ID=K.LEHRER WHERE K.SCHULE=" +
                   QString::number(schule.Schule) + " ORDER BY K.ID)"),
              QStringLiteral("1a 1 F Klassenlehrer 1a|2a 2 F Klassenlehrer 2a|3a 3 F Klassenlehrer 3a|"
                             "4a 4 F Klassenlehrer 4a|1b 1 F Klassenlehrer 1b|2b 2 F Klassenlehrer 2b|"
                             "3b 3 F Klassenlehrer 3b|4b 4 F Klassenlehrer 4b"));
    // The arrays filled by the call run in parallel: the class at a position belongs to the
    // teacher at the same position.
    EXPECT_EQ(Text("SELECT LEHRER FROM QJ_KLASSE WHERE ID=" + QString::number(schule.Klasse[5])),
              QString::number(schule.Lehrer[5]));
}

TEST_F(DemoSchule, HeadIsMadeOnceAndMunicipalitiesAreFoundAgain)
{
    demo->_SetDemoDatum(QStringLiteral("01.01.2024"));
    // The first call makes the head and enters her at the facility; the second must return the
    // same id, and the count below proves that no further staff member was made.
    const int leiterin = demo->_GetLeiterin(1);
    EXPECT_EQ(demo->_GetLeiterin(1), leiterin);
    EXPECT_EQ(Text("SELECT K.MIT_LEITERIN || ' ' || A.ART || A.GESCHL || A.MITAKTIV || A.MITMELDEBOGEN || ' ' || "
                   "CAST(A.GEB AS DATE) || ' ' || Q.KURZ FROM QJ_KITA K JOIN QJ_ADR A ON A.ID=K.MIT_LEITERIN JOIN "
                   "QJ_UNIVERS Q ON Q.ID=A.MITQUALIFIKATION WHERE K.ID=1"),
              QStringLiteral("%1 MWJJ 1970-12-01 100").arg(leiterin));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ADR WHERE ART='M' AND KITA_ID=1"), QStringLiteral("1"));

    const int kreis = demo->_GetAdr(QStringLiteral("L"), QStringLiteral("Landkreis Nord"));
    // The district's id is handed in and kept in LANDKREIS_ID. A repeated call with the same
    // postcode, place and district finds the first row again; the place also serves as the short
    // name.
    const int gemeinde = demo->_NeueGemeinde(QStringLiteral("14467"), QStringLiteral("Potsdam"), kreis);
    EXPECT_EQ(demo->_NeueGemeinde(QStringLiteral("14467"), QStringLiteral("Potsdam"), kreis), gemeinde);
    EXPECT_EQ(Text("SELECT ART || '|' || KURZ || '|' || PLZ || '|' || ORT || '|' || LANDKREIS_ID FROM QJ_ADR WHERE ID=" +
                   QString::number(gemeinde)),
              QStringLiteral("G|Potsdam|14467|Potsdam|%1").arg(kreis));
}

TEST_F(DemoSchule, InventoryOfAFacility)
{
    demo->_InsInventar(1);
    // The cast drops the decimals of the quantity. Prices in the second room are 2.00 higher than
    // in the first, for example 61.00 against 59.00 for a chair, so rows of the two rooms cannot
    // be mixed up unnoticed.
    EXPECT_EQ(Text("SELECT LIST(I, '|') FROM (SELECT CAST(ANZ AS INTEGER) || ' ' || EINHEIT || ' ' || KURZ || ' ' || BEZ || ' ' || "
                   "PREIS AS I FROM QJ_INVENTAR WHERE KITA_ID=1 ORDER BY ID)"),
              QStringLiteral("12 Stk Kinderstuhl Gruppenzimmer 1 59.00|3 Stk Kindertisch Gruppenzimmer 1 129.00|"
                             "1 Stk Schrank Gruppenzimmer 1 299.00|12 Stk Kinderstuhl Gruppenzimmer 2 61.00|"
                             "3 Stk Kindertisch Gruppenzimmer 2 131.00|1 Stk Schrank Gruppenzimmer 2 301.00|"
                             "1 Stk Wippe oberer Spielplatz 567.00|1 Stk Schaukel oberer Spielplatz 678.00"));
    // 15.03.2020 is a Sunday and a holiday nowhere.
    EXPECT_EQ(Text("SELECT LIST(DISTINCT '' || CAST(DATEINGANG AS DATE)) FROM QJ_INVENTAR"), QStringLiteral("2020-03-15"));
}

TEST_F(DemoSchule, FileNumbersBicsAndAnAddressWithEveryField)
{
    // One id is shorter and one longer than the width of 4 used below, to show both sides of the
    // padding.
    NaechsteId("QJ_ADR", 12);
    const int zwoelf = demo->_GetAdr(QStringLiteral("G"), QStringLiteral("Gemeinde Zwölf"));
    NaechsteId("QJ_ADR", 123456);
    const int lang = demo->_GetAdr(QStringLiteral("G"), QStringLiteral("Gemeinde Lang"));
    // Gives the second address a foreign BIC, which has to be in place before the German ones are
    // cleared.
    demo->_SetBankAusland(lang, QStringLiteral("L"), QStringLiteral("BKAUATWW"), QStringLiteral("AT"));
    ASSERT_EQ(zwoelf, 12);
    // Works on addresses already stored, so both must exist by now. Id 12 is padded to 0012 and
    // gives 7740012; 123456 exceeds the width and is appended whole, not cut.
    demo->_SetAdrBVAktenz(QStringLiteral("774"), 4);
    EXPECT_EQ(Text("SELECT BVAKTENZ FROM QJ_ADR WHERE ID=12"), QStringLiteral("7740012"));
    EXPECT_EQ(Text("SELECT BVAKTENZ FROM QJ_ADR WHERE ID=123456"), QStringLiteral("774123456"));

    // Must spare the Austrian BIC: afterwards id 12 has none and id 123456 still has its own.
    demo->_ClearBICDeutschland();
    EXPECT_EQ(Text("SELECT COALESCE(BIC, '-') FROM QJ_ADR WHERE ID=12") + u'/' +
                  Text("SELECT COALESCE(BIC, '-') FROM QJ_ADR WHERE ID=123456"),
              QStringLiteral("-/BKAUATWW"));

    int eb1 = 0, eb2 = 0;
    const int elt = demo->_NeueEltern(QStringLiteral("Sommer"), eb1, eb2);
    // The address made next takes no arguments but must point to a child and a household, so both
    // are made beforehand.
    const int kind = demo->_InsKind(elt, QStringLiteral("Sommer"), TDateTime::encodeDate(2021, 1, 1), eb1, false);
    const int alle = demo->_NeueSonstigeAdresseMitAllenFeldern();
    const QString a = QString::number(alle);
    // Columns such as GEBORT and FF_01 hold their own names, so a value written to the wrong
    // column shows up at once.
    EXPECT_EQ(Text("SELECT ART || '|' || KURZ || '|' || KIND_ID || '|' || ELT_ID || '|' || TOP10 || '|' || BVAKTENZ2 "
                   "|| '|' || GLAEUBIGERID || '|' || CAST(GEB AS DATE) || '|' || GEBORT || '|' || FF_01 FROM QJ_ADR WHERE ID=" + a),
              QStringLiteral("S|SonstigeAdresseMitAllenFeldern|%1|%2|10|SonstigeAdresseMitAllenFeldern|"
                             "DE98ZZZ09999999999|2024-03-15|GEBORT|FF_01")
                  .arg(kind)
                  .arg(elt));
    // The password is the exception to the filled fields and must stay NULL.
    EXPECT_EQ(Text("SELECT COALESCE(PASSWORT, 'kein Passwort') FROM QJ_ADR WHERE ID=" + a),
              QStringLiteral("kein Passwort"));
}

}  // namespace
