// The sample fee tables on an installed database, written in the caller's transaction: the
// hours scheme's codes and descriptions, the full-day/half-day scheme, the after-school bands
// and a single fee kind by weekly hours.

#include "DemoZufall.h"
#include "InstalledDatabaseTest.h"
#include "dm_Demo.h"

#include <memory>

namespace {

// Builds sample fee tables through TdmDemo and reads the rows back over the same transaction,
// which TearDown rolls back. SetUp fetches the fee place whose id `ort` every test hands on; each
// test then adds a scheme or a single fee kind and compares codes, descriptions and income bands.
// Text, Zahl and Band fold a row into one string or number, so a single comparison covers many
// columns at once.
class DemoBeitrag : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the demo object below is built on tr().
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(7);
        demo = std::make_unique<TdmDemo>(tr());
        ort = demo->_GetBeitabort(QStringLiteral("DEMO"), QStringLiteral("Demo-Beitragsort"));
    }
    void TearDown() override
    {
        // The demo object was built on the transaction, so it goes before the rollback, and the
        // base class is torn down last.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // The first column of the first row as text, read in the test's own transaction.
    QString Text(const QString &SQL)
    {
        FbQuery abfrage(tr());
        ExecSQL(abfrage, SQL);
        // The placeholder makes a missing row show up by name in a failed comparison instead of
        // looking like an empty column.
        return abfrage.eof() ? QStringLiteral("<keine Zeile>") : abfrage.field(0).asText();
    }
    // toInt() gives 0 for text that is no number, so a missing row ("<keine Zeile>") cannot be
    // told from a real 0 here; use Text where that matters.
    int Zahl(const QString &SQL) { return Text(SQL).toInt(); }
    // One band of the fee kind as "EKVON-EKBIS BEITRAG FAKTOR FAKTOR2 FAKTOR3 CALCMODUS FIXBETRAG",
    // the Nr-th (from 0) by income.
    QString Band(int BeitragId, int Nr)
    {
        // ROWS counts from 1, hence Nr + 1: Nr 0 becomes ROWS 1 TO 1, and the one value fills both
        // %2 places. INAKTIV follows FIXBETRAG and is the last 0 in the expected bands. A NULL in
        // a single column would make the whole concatenation NULL.
        return Text(QStringLiteral("SELECT EKVON || '-' || EKBIS || ' ' || BEITRAG || ' ' || FAKTOR || ' ' || FAKTOR2 "
                                   "|| ' ' || FAKTOR3 || ' ' || CALCMODUS || ' ' || FIXBETRAG || ' ' || INAKTIV "
                                   "FROM QJ_BEITAB WHERE BEITRAG_ID = %1 ORDER BY EKVON ROWS %2 TO %2")
                        .arg(BeitragId)
                        .arg(Nr + 1));
    }
    std::unique_ptr<TdmDemo> demo;
    int ort = 0;
};

const TDateTime BeitragVon = TDateTime::encodeDate(2024, 1, 1);
const TDateTime BeitragBis = TDateTime::encodeDate(2024, 12, 31);

TEST_F(DemoBeitrag, HoursSchemeIsFoundByCareKindHoursAndChildren)
{
    ASSERT_GT(ort, 0);
    // The second call passes another description and still gets the same id, so the place is found
    // by its code and not made twice.
    EXPECT_EQ(demo->_GetBeitabort(QStringLiteral("DEMO"), QStringLiteral("anders")), ort);
    demo->_NeuerBeitragsortStunden(ort, BeitragVon, BeitragBis);

    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEITRAG WHERE ORT_ID = %1").arg(ort)), 18);
    // The last four letters are one flag each, in column order: "2536 15JNNN" is PROGVERSION 2536,
    // INFOMATAG 15, EINKOMMEN J and the other three N.
    EXPECT_EQ(Text(QStringLiteral("SELECT PROGVERSION || ' ' || INFOMATAG || EINKOMMEN || PERSONEN || OHNEBEITRAG "
                                  "|| OHNEELTHIS FROM QJ_BEIORT WHERE ORT_ID = %1")
                       .arg(ort)),
              QStringLiteral("2536 15JNNN"));

    // The lookup has to arrive at the code "U40_K2" from U, 40 and 2; the query on ART below
    // confirms which row it picked.
    const int u40k2 = demo->_GetBeitragIDStunden(ort, QStringLiteral("U"), 40, 2);
    ASSERT_GT(u40k2, 0);
    EXPECT_EQ(Text(QStringLiteral("SELECT TRIM(ART) FROM QJ_BEITRAG WHERE ID = %1").arg(u40k2)), QStringLiteral("U40_K2"));
    // A single band spans all incomes from 0.00 to 999999.99: BEITRAG 24.00, the three factors,
    // mode K, FIXBETRAG 241.20 and INAKTIV 0.
    EXPECT_EQ(Band(u40k2, 0), QStringLiteral("0.00-999999.99 24.00 0.7300 0.0720 0.9000 K 241.20 0"));

    // 5 hours looks for "U05_K2", which the scheme does not have until it is made.
    EXPECT_EQ(demo->_GetBeitragIDStunden(ort, QStringLiteral("U"), 5, 2), 0);
    const int u05 = demo->_InsBeitrag(ort, QStringLiteral("U"), QStringLiteral("U05_K2"), QStringLiteral("Krippe"));
    // Getting the new row's id back shows that the hours are padded to two digits, 5 becoming
    // "05".
    EXPECT_EQ(demo->_GetBeitragIDStunden(ort, QStringLiteral("U"), 5, 2), u05);

    // The number 50 is worded "über 40 Stunden", while 30 and 40 read "bis". The blank at the end
    // of each text is part of the expected value.
    const struct {
        const char *Art;
        QString Bez;
    } beschreibungen[] = {
        {"K50_K3", QStringLiteral("Kita über 40 Stunden ab 3 Kinder ")},
        {"U30_K2", QStringLiteral("Krippe bis 30 Stunden 2 Kinder ")},
        {"K40_K1", QStringLiteral("Kita bis 40 Stunden 1 Kind ")},
    };
    for (const auto &b : beschreibungen) {
        const int id = demo->_GetBeitragID(ort, QString::fromLatin1(b.Art));
        // The bar appended on both sides keeps the trailing blank inside the compared text, so it
        // counts even if reading a column were to trim it.
        EXPECT_EQ(Text(QStringLiteral("SELECT BEZ || '|' FROM QJ_BEITRAG WHERE ID = %1").arg(id)), b.Bez + u'|')
            << b.Art;
    }
}

TEST_F(DemoBeitrag, FullAndHalfDaySchemeHasTwoBandsPerChild)
{
    // This is the id of the QJ_BEIORT row, not the place id `ort`; bands are counted by the
    // former, fee kinds are looked up by the latter.
    const int beiOrt = demo->_NeuerBeitragsortGTHT(ort, BeitragVon, BeitragBis);
    EXPECT_EQ(Text(QStringLiteral("SELECT PROGVERSION FROM QJ_BEIORT WHERE ID = %1").arg(beiOrt)), QStringLiteral("2536"));
    // Twelve bands at two per fee kind make six fee kinds.
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEITAB WHERE BEIORT_ID = %1").arg(beiOrt)), 12);

    const int ht2 = demo->_GetBeitragID(ort, QStringLiteral("HT-2"));
    ASSERT_GT(ht2, 0);
    // Up to 1130.00 the fee is 0.00 in mode N; the next band starts one cent higher, so no amount
    // falls between the two.
    EXPECT_EQ(Band(ht2, 0), QStringLiteral("0.00-1130.00 0.00 1.0000 1.0000 1.0000 N 0.00 0"));
    EXPECT_EQ(Band(ht2, 1), QStringLiteral("1130.01-999999.00 0.00 0.1300 0.8333 1.0000 J 151.00 0"));
    // GT-1 shares the limits and the factor 0.1300 with HT-2 but has FAKTOR2 1.0000 instead of
    // 0.8333 and FIXBETRAG 190.00 instead of 151.00.
    EXPECT_EQ(Band(demo->_GetBeitragID(ort, QStringLiteral("GT-1")), 1),
              QStringLiteral("1130.01-999999.00 0.00 0.1300 1.0000 1.0000 J 190.00 0"));
}

TEST_F(DemoBeitrag, AfterSchoolCareHasElevenIncomeBands)
{
    // Unlike the two schemes above, _NeueHortBeitraege takes the id of an existing QJ_BEIORT row,
    // so that row is made first.
    const int beiOrt = demo->_InsBeiOrt(ort, 15, BeitragVon, BeitragBis, true, false, false, false, 1, 1);
    demo->_NeueHortBeitraege(ort, beiOrt);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEITRAG WHERE ORT_ID = %1 AND BETREUUNG = 'H'").arg(ort)), 9);

    const int h246 = demo->_GetBeitragID(ort, QStringLiteral("H2-46"));
    ASSERT_GT(h246, 0);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEITAB WHERE BEITRAG_ID = %1").arg(h246)), 11);
    EXPECT_EQ(Band(h246, 0), QStringLiteral("0.00-700.00 0.00 0.0000 0.8500 1.0000 S 15.00 0"));
    EXPECT_EQ(Band(h246, 1), QStringLiteral("700.01-950.00 0.00 0.3300 0.8500 1.0000 S 15.00 0"));
    // The checked limits fit steps of 250: band n ends at 700 + 250 * n, so band 9 ends at
    // 2950.00. FAKTOR fits a rise of 0.10 per band, from 0.33 in band 1 to 1.13 in band 9. The
    // last band is open up to 999999.00.
    EXPECT_EQ(Band(h246, 9), QStringLiteral("2700.01-2950.00 0.00 1.1300 0.8500 1.0000 S 15.00 0"));
    EXPECT_EQ(Band(h246, 10), QStringLiteral("2950.01-999999.00 0.00 1.2300 0.8500 1.0000 S 15.00 0"));
    EXPECT_EQ(Text(QStringLiteral("SELECT BEZ FROM QJ_BEITRAG WHERE ID = %1")
                       .arg(demo->_GetBeitragID(ort, QStringLiteral("H3-60")))),
              QStringLiteral("Hort 3. Kind über 6 Stunden"));
}

TEST_F(DemoBeitrag, FeeKindByWeeklyHoursHasABasicAndARaisedBand)
{
    const int beiOrt = demo->_InsBeiOrt(ort, 15, BeitragVon, BeitragBis, true, false, false, false, 1, 1);
    const int id = demo->_NeueBeitragsartStunden(ort, beiOrt, QStringLiteral("K"), QStringLiteral("K12"),
                                                 QStringLiteral("Kita 12 Stunden"), Currency(80), 0.5,
                                                 12, 3);
    // COALESCE keeps an unset MB_PLATZART from turning the whole text into NULL. "GJJJN" is the
    // five STA_ columns in order, and MB_WSTUNDEN 60.000 equals the 12 hours times the 5 of
    // MB_WTAGE.
    EXPECT_EQ(Text(QStringLiteral("SELECT BEZ2 || '/' || STUNDENKURZ || '/' || ERMGRUND || '/' || STA_ZEIT || STA_FRUEH "
                                  "|| STA_SPAET || STA_ESSEN || STA_INTEGR || '/' || MB_WSTUNDEN || '/' || MB_WTAGE "
                                  "|| '/' || COALESCE(MB_PLATZART, 'leer') FROM QJ_BEITRAG WHERE ID = %1")
                       .arg(id)),
              QStringLiteral("3/12 Stunden/Nicht ermäßigt/GJJJN/60.000/5/leer"));
    // Both bands hold 160.00, which is the 80 passed in divided by the 0.5.
    EXPECT_EQ(Text(QStringLiteral("SELECT LIST(UNGEKUERZT, ';') FROM QJ_BEITAB WHERE BEITRAG_ID = %1").arg(id)),
              QStringLiteral("160.00;160.00"));
    EXPECT_EQ(Band(id, 0), QStringLiteral("0.00-19999.99 80.00 1.0000 1.0000 1.0000 N 0.00 0"));
    EXPECT_EQ(Band(id, 1), QStringLiteral("20000.00-999999.99 100.00 1.0000 1.0000 1.0000 N 0.00 0"));
}

}  // namespace
