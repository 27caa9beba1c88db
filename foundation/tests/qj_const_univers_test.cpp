/*
 * Checks the table of numbered titles and its two lookups, one for the bare title and one for the
 * whole record. Numbers are keys, not positions, and have gaps.
 */
#include "qj_const_univers.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(QjConstUnivers, TitleIsTheTrimmedNameAfterTheArea)
{
    // The table holds an area, a colon and the name; only the name comes back.
    EXPECT_EQ(GetUniversTitel(1), QStringLiteral("Staatsangehörigkeit"));
    // Stored with a trailing blank; the name comes back trimmed.
    EXPECT_EQ(GetUniversTitel(37), QStringLiteral("Statistik Betreuungszeit"));
    // Inner blanks stay.
    EXPECT_EQ(GetUniversTitel(65), QStringLiteral("Status als Familienzentrum  (Schlüssel 6)"));
    for (int unbekannt : {46, 50, 0, -1, 74})
        EXPECT_TRUE(GetUniversTitel(unbekannt).isEmpty()) << unbekannt;
}

TEST(QjConstUnivers, RecordLookupByNumber)
{
    // The same record serves all three lookups, so the unknown number 46 must clear every field
    // that number 70 has filled.
    TUniversTitelRecord rec;
    GetUniversTitelRecord(15, rec);
    EXPECT_EQ(rec.Nr, 15);
    EXPECT_EQ(rec.Feld, u"VERTRAGSART");
    EXPECT_EQ(rec.Hint, u"A-Anmeldung, B-Aufnahme, U-Ummeldung, Z-Abmeldung");
    EXPECT_FALSE(rec.Anzeigen);

    GetUniversTitelRecord(70, rec);  // listed between 8 and 9
    EXPECT_EQ(rec.Titel, u"Kind: Unterlagenart zum Kind");
    EXPECT_TRUE(rec.Anzeigen);

    GetUniversTitelRecord(46, rec);
    EXPECT_EQ(rec.Nr, 0);
    EXPECT_TRUE(rec.Titel.isEmpty());
    EXPECT_TRUE(rec.Hint.isEmpty());
    EXPECT_TRUE(rec.Feld.isEmpty());
    EXPECT_FALSE(rec.Anzeigen);
}

TEST(QjConstUnivers, ListNumbersAreUniqueAndEveryTitleHasAnArea)
{
    QSet<int> nummern;
    for (const TUniversTitelRecord &r : UniversTitel) {
        EXPECT_FALSE(nummern.contains(r.Nr)) << r.Nr;
        nummern.insert(r.Nr);
        // The colon must be present and may not come first, or GetUniversTitel would have no area
        // to cut off.
        EXPECT_GT(r.Titel.indexOf(u':'), 0) << r.Nr;
        EXPECT_FALSE(GetUniversTitel(r.Nr).isEmpty()) << r.Nr;
    }
}
