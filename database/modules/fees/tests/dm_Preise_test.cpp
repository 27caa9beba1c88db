// The price pick lists (active prices by group and facility, the empty first entry chosen) and
// the price at a date from a history entered out of date order.

#include "InstalledDatabaseTest.h"
#include "dm_Preise.h"
#include "dm_PreiseOT.h"

namespace {

class Preise : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (7, 'Kita Nord')",
                 "INSERT INTO QJ_KITA (ID, KURZ) VALUES (8, 'Kita Süd')",
                 "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (1, 'K2', 'Mittag', 2.5, 1, 'J')",
                 "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV, KITA_ID) VALUES (2, 'K1', 'Frühstück', 1, 'J', 7)",
                 "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV) VALUES (3, 'K0', 'Alt', 1, 'N')",
                 "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV, KITA_ID) VALUES (4, 'K3', 'Vesper', 1, 'J', 8)",
                 "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV) VALUES (5, 'S1', 'Personal', 4, 'J')",
                 "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV) VALUES (6, 'Z1', 'Stunde', 7, 'J')"});
    }
    void TearDown() override
    {
        Datenbank().SetKitaID(0);
        InstalledDatabaseTest::TearDown();
    }
};

TEST_F(Preise, PickListOffersTheActivePricesOfTheGroupsAndFacility)
{
    const struct {
        int kita;
        int wofuer[4];
        QStringList texte;  // after the empty first entry
    } cases[] = {
        {0, {1, 0, 0, 0}, {"K1 - Frühstück", "K2 - Mittag", "K3 - Vesper"}},
        {7, {1, 0, 0, 0}, {"K1 - Frühstück", "K2 - Mittag"}},
        {0, {0, 4, 0, 7}, {"S1 - Personal", "Z1 - Stunde"}},
        {8, {0, 0, 0, 0}, {"K2 - Mittag", "K3 - Vesper", "S1 - Personal", "Z1 - Stunde"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kita);
        Datenbank().SetKitaID(c.kita);
        const TvzkKeyList liste =
            dmPreise().FillPreisComboBox(c.wofuer[0], QStringLiteral("ohne Essengeld"), c.wofuer[1], c.wofuer[2], c.wofuer[3]);
        ASSERT_GE(liste.Count(), 1);
        EXPECT_EQ(liste.Entries.first().Key, QString());
        EXPECT_EQ(liste.Entries.first().Text, "ohne Essengeld");
        EXPECT_EQ(liste.Choice, TKeyChoice::First);
        QStringList texte;
        for (int i = 1; i < liste.Count(); ++i)
            texte << liste.Entries[i].Text;
        EXPECT_EQ(texte, c.texte);
    }
    Datenbank().SetKitaID(0);
    const TvzkKeyList leer = dmPreise().FillPreisComboBox(4, QString(), 0, 0, 0);
    ASSERT_EQ(leer.Count(), 2);
    EXPECT_EQ(leer.Entries[0].Text, QString()) << "an empty first entry without LeerText";
    EXPECT_EQ(leer.Entries[1].Key, "5");
}

// The history, entered out of date order: 2.80 from 01.03.2024 (id 10), then 2.60 from
// 01.02.2024 (id 11), and a second entry of 01.03.2024 entered later (id 12, 2.90).
TEST_F(Preise, PriceAtADateIsThatOfTheLatestValidFromDate)
{
    Execute({"INSERT INTO QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) VALUES (10, 1, '2024-03-01', 2.8)",
             "INSERT INTO QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) VALUES (11, 1, '2024-02-01', 2.6)",
             "INSERT INTO QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) VALUES (12, 1, '2024-03-01', 2.9)"});
    const struct {
        QDate tag;
        qint64 cents;
    } cases[] = {
        {{2024, 1, 31}, 250},  // before the history: the list price
        {{2024, 2, 1}, 260},   // on the day of an entry
        {{2024, 2, 29}, 260},
        {{2024, 3, 1}, 290},   // the later entry of that day, not the earlier of a later id
        {{2024, 12, 31}, 290},
    };
    FbQuery qu(tr());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dmPreiseOT().GetPreisAmTag(qu, 1, TDateTime::encodeDate(c.tag.year(), c.tag.month(), c.tag.day())).raw(), Currency::fromCents(c.cents).raw());
    }
    EXPECT_TRUE(dmPreiseOT().GetPreisAmTag(qu, 99, TDateTime::encodeDate(2024, 3, 1)).isZero()) << "unknown price";
    CommitIfActive(tr());
}

}  // namespace
