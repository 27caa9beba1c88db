// The toolkit's link and detail rows on an installed database (working date 15.03.2024),
// written in the caller's transaction.

#include "DemoPersonalTest.h"

#include <QRegularExpression>


namespace {

using DemoVerknuepfung = DemoPersonalTest;

// Builds one household step by step, each helper returning the new row's id for the next call:
// parents, child, further address. What was written is read back as text with SQL, so a wrong,
// missing or extra row changes the string.
TEST_F(DemoVerknuepfung, ChildGetsFurtherAndEmergencyAddressesAndDocuments)
{
    int eb1 = 0, eb2 = 0;
    const int elt = demo->_NeueEltern(QStringLiteral("Kramer"), eb1, eb2);
    const int kind = demo->_InsKind(elt, QStringLiteral("Kramer"), TDateTime::encodeDate(2020, 6, 1), eb1, false);
    const QString k = QString::number(kind);
    const int oma = demo->_GetAdrW(QStringLiteral("Oma Kramer"), elt);
    demo->_InsKindW(kind, oma);
    // The last argument ends up as PRIO. The values 0 and 2 leave a gap, and the expected text
    // shows that they are stored as given rather than renumbered to 0 and 1.
    demo->_InsKindNotfall(kind, eb1, 0);
    demo->_InsKindNotfall(kind, oma, 2);
    EXPECT_EQ(Text("SELECT LIST(ADR_ID) FROM QJ_KIND_W WHERE KIND_ID=" + k), QString::number(oma));
    // LIST has no order of its own in Firebird, so the inner select sorts by PRIO before the rows
    // are joined with '|'.
    EXPECT_EQ(Text("SELECT LIST(P, '|') FROM (SELECT ADR_ID || ':' || PRIO AS P FROM QJ_KINDNOTFALL WHERE KIND_ID=" +
                   k + " ORDER BY PRIO)"),
              QStringLiteral("%1:0|%2:2").arg(eb1).arg(oma));

    // The 0 passed here is expected back as LFDNR. The cast to DATE drops the time of day, which
    // would otherwise follow the date in the text.
    const int u = demo->_InsKindU(kind, 0, TDateTime::encodeDate(2024, 3, 1), QStringLiteral("Impfpass"));
    EXPECT_EQ(Text("SELECT LFDNR || ' ' || CAST(DATUM AS DATE) || ' ' || KURZ FROM QJ_KIND_U WHERE ID=" +
                   QString::number(u)),
              QStringLiteral("0 2024-03-01 Impfpass"));
    demo->_InsKindV(kind, 7, QStringLiteral("Allergie"));
    EXPECT_EQ(Text("SELECT BEZ FROM QJ_KINDV WHERE ART_ID=7 AND KIND_ID=" + k), QStringLiteral("Allergie"));
}

TEST_F(DemoVerknuepfung, FurtherValuesMonthsCostCentresRolesAndStoredQuery)
{
    const int gruppe = demo->_NeueGruppe(1, QStringLiteral("Igel"), QStringLiteral("IG"), 0, QString());
    // The flags are stored as the letters J and N. Sorted by ART_ID, 3 comes before 4, so the
    // joined text is "JN"; swapped letters would give "NJ".
    demo->_InsGruppeVJN(gruppe, 3, true);
    demo->_InsGruppeVJN(gruppe, 4, false);
    EXPECT_EQ(Text("SELECT LIST(B, '') FROM (SELECT BEZ AS B FROM QJ_GRUPPEV WHERE GRUPPE_ID=" +
                   QString::number(gruppe) + " ORDER BY ART_ID)"),
              QStringLiteral("JN"));
    demo->_InsKitaV(1, 9, QStringLiteral("Waldkita"));
    demo->_InsAdrV(demo->fBearbeiter, 8, QStringLiteral("Hausmeister"));
    EXPECT_EQ(Text("SELECT BEZ FROM QJ_KITA_V WHERE KITA_ID=1 AND ART_ID=9") + u'/' +
                  Text("SELECT BEZ FROM QJ_ADR_V WHERE ART_ID=8 AND ADR_ID=" + QString::number(demo->fBearbeiter)),
              QStringLiteral("Waldkita/Hausmeister"));

    const int pk = demo->_InsKitaPK(1, QStringLiteral("E"), QStringLiteral("6001"));
    // In SQL a NULL in a concatenation makes the whole result NULL, so "1E6001" also proves that
    // the three columns are filled.
    EXPECT_EQ(Text("SELECT KITA_ID || POSART || KOSTENSTELLE FROM QJ_KITA_PK WHERE ID=" + QString::number(pk)),
              QStringLiteral("1E6001"));
    const int ort = demo->_GetBeitabort(QStringLiteral("S1"), QStringLiteral("Stadt"));
    const int beiOrt = demo->_InsBeiOrt(ort, 0, TDateTime::encodeDate(2024, 1, 1), TDateTime(), true, true, false,
                                        false, 0, 0);
    // Months 7 and 8 go into one table and 8 into the other. Different contents on the two sides
    // of the slash would expose a helper that writes to the wrong table.
    demo->_InsBeiOrtBFM(beiOrt, 7);
    demo->_InsBeiOrtBFM(beiOrt, 8);
    demo->_InsBeiOrtVFM(beiOrt, 8);
    EXPECT_EQ(Text("SELECT (SELECT LIST(MONAT) FROM QJ_BEIORTBFM WHERE BEIORT_ID=B.ID) || '/' || (SELECT LIST(MONAT) "
                   "FROM QJ_BEIORTVFM WHERE BEIORT_ID=B.ID) FROM QJ_BEIORT B WHERE B.ID=" + QString::number(beiOrt)),
              QStringLiteral("7,8/8"));

    const int rolle = demo->_InsRolle(QStringLiteral("Küche"));
    demo->_InsRolleX(rolle, 5);
    // A right given twice is kept once, and the right 0 is not written: the list has to be "5",
    // not "5,5" or "5,0".
    demo->_InsRolleX(rolle, 5);
    demo->_InsRolleX(rolle, 0);
    demo->_InsRolleX(0, 6);
    EXPECT_EQ(Text("SELECT R.KURZ || ' ' || (SELECT LIST(RECHT_ID) FROM QJ_ROLLEX WHERE ROLLE_ID=R.ID) FROM QJ_ROLLE R "
                   "WHERE R.ID=" + QString::number(rolle)),
              QStringLiteral("Küche 5"));
    // The query above filters on the new role's id and cannot see a row for role 0, so this case
    // is counted separately.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_ROLLEX WHERE RECHT_ID=6 AND ROLLE_ID=0"), QStringLiteral("0"));

    const int sql = demo->_InsSQLNochNichtGeboren();
    EXPECT_EQ(Text("SELECT WOFUER || '|' || KURZ || '|' || BEZ || '|' || INHALT FROM QJ_SQL WHERE ID=" +
                   QString::number(sql)),
              QStringLiteral("2|Alle Kinder|noch nicht geboren|SELECT  K.ID,K.Kurz,K.STATUS,K.ELT_ID,K.BVAKTENZ,K.GEB,"
                             "K.KITA_ID,K.GRP_ID,K.VERZEICHNIS  FROM QJ_KIND K   WHERE CURRENT_DATE < K.GEB  ORDER "
                             "BY K.KURZ,K.ID"));
    // The GUID is not compared with a fixed value; the pattern checks its form, 36 upper-case hex
    // digits or hyphens between braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$"))
                    .match(Text("SELECT GUID FROM QJ_SQL WHERE ID=" + QString::number(sql)))
                    .hasMatch());
}

}  // namespace
