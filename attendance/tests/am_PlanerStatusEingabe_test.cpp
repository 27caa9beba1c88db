// The status-type dialog: its meal-price box (the active prices of the category, enabled only
// when meal money comes from the attendance) and "Speichern" of a new and a stored type.

#include "am_PlanerStatusEingabe.h"
#include "support/AttendanceTest.h"

#include "dm_Fast.h"
#include "vz7_KeyComboBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Opens the status-type dialog for new and stored types, and operates it from a callback that runs
// while it is shown. Anlegen returns the new ID, or 0 after a cancel, and Bearbeiten returns
// whether the type was saved. What the box offers or holds is noted in the callback and checked
// after the dialog has closed, and saved types are read back from committed data.
const auto *const amPlanerStatusEingabeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

using PlanerStatusEingabe = AttendanceTest;

TEST_F(PlanerStatusEingabe, OffersTheActiveMealPricesOfItsCategory)
{
    // IDs run against KURZ, so the expected order M1, M2 shows sorting by KURZ and not by ID. "M0"
    // drops out as inactive and "K1" because its WOFUER is 1, not the 4 passed to Anlegen.
    for (const char *preis : {"(1, 'M2', 'Abendessen', 4, 'J')", "(2, 'M1', 'Mittagessen', 4, 'J')",
                              "(3, 'M0', 'Frühstück alt', 4, 'N')", "(4, 'K1', 'Mittagessen Kinder', 1, 'J')"})
        Exec(QStringLiteral("INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV) VALUES ") + QLatin1String(preis));
    tr().commit();

    QStringList angebot;
    int gewaehlt = -1;
    // Registered first, since Anlegen shows the dialog and returns only once the callback has
    // cancelled it.
    WhenShown([&] {
        Tam_PlanerStatusEingabe &dialog = am_PlanerStatusEingabe();
        for (int i = 0; i < dialog.cb_EGPreis->count(); ++i)
            angebot << dialog.cb_EGPreis->itemText(i);
        gewaehlt = dialog.cb_EGPreis->currentIndex();
        dialog.ax_Cancel->trigger();
    });
    EXPECT_EQ(am_PlanerStatusEingabe().Anlegen(tr(), 4, QStringLiteral("M")), 0);
    EXPECT_EQ(angebot, (QStringList{"ohne Essengeld", "M1 - Mittagessen", "M2 - Abendessen"}));
    EXPECT_EQ(gewaehlt, 0) << "the first entry is chosen";
    EXPECT_TRUE(ui->messages.isEmpty());
}

// A stored price that the list no longer offers (inactive) stays with the type when it is
// saved; the box is enabled only in a meal-money mode of attendance (2 and 5) for staff.
TEST_F(PlanerStatusEingabe, OpensForANewAndAStoredTypeAndSaves)
{
    Exec(QStringLiteral("INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV) VALUES (1, 'M1', 'Mittagessen', 4, 'J')"));
    Exec(QStringLiteral("INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV) VALUES (3, 'M0', 'Frühstück alt', 4, 'N')"));
    // Ties the stored type "K" to price 3, the inactive one, before any dialog opens.
    Exec(QStringLiteral("UPDATE QJ_KALSTA SET EGPREIS_ID=3 WHERE STATUS='K' AND ART='M'"));
    const int krank = StatusId(QStringLiteral("K"));
    tr().commit();
    Tam_PlanerStatusEingabe &dialog = am_PlanerStatusEingabe();
    // Each pair holds a meal-money mode and whether the price box must be enabled in it.
    for (const auto &[modus, aktiviert] : {std::pair{4, false}, std::pair{2, true}, std::pair{5, true}}) {
        SCOPED_TRACE(modus);
        FbQuery parameter(tr());
        dmOT().SetParHisInt(parameter, 2, TDateTime(), modus);
        tr().commit();
        // Reloads after the commit, so that the dialog works with the mode just stored instead of
        // the previous round's.
        dmFast().LoadAll();

        // Starts as the opposite of the expected value, so a callback that never ran fails the
        // check below.
        bool box = !aktiviert;
        WhenShown([&] {
            box = dialog.cb_EGPreis->isEnabled();
            // The mode is part of the name, which keeps the types of the three rounds apart: N4,
            // N2, N5.
            dialog.ed_Status->setText(QStringLiteral("N%1").arg(modus));
            dialog.ed_Kurz->setText(QStringLiteral("Neu %1").arg(modus));
            Ok(dialog);
        });
        const int neu = dialog.Anlegen(tr(), 4, QStringLiteral("M"));
        ASSERT_NE(neu, 0);
        EXPECT_EQ(box, aktiviert);
        // For mode 4 the joined text is "N4MN01-": status N4, kind M, not evaluated, colour 0,
        // enabled 1, no price. COALESCE is needed because joining a NULL price would make the
        // whole text NULL.
        EXPECT_EQ(Committed(QStringLiteral("SELECT STATUS || ART || AUSWERTEN || FARBE || ENABLED || "
                                           "COALESCE(CAST(EGPREIS_ID AS VARCHAR(10)), '-') FROM QJ_KALSTA WHERE ID=%1").arg(neu)).toString(),
                  QStringLiteral("N%1MN01-").arg(modus));

        int preis = 0;
        WhenShown([&] {
            box = dialog.cb_EGPreis->isEnabled();
            // Read before saving: the box must hold key 3 although its list leaves that price out,
            // or saving would drop it from the type.
            preis = dialog.cb_EGPreis->KeyAsInteger();
            dialog.ed_Kurz->setText(QStringLiteral("krank %1").arg(modus));
            Ok(dialog);
        });
        EXPECT_TRUE(dialog.Bearbeiten(tr(), krank, QStringLiteral("M"), 4));
        EXPECT_EQ(box, aktiviert);
        EXPECT_EQ(preis, 3);
        EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ || '/' || EGPREIS_ID FROM QJ_KALSTA WHERE ID=%1").arg(krank)).toString(),
                  QStringLiteral("krank %1/3").arg(modus));
        // Ends the transaction that both dialog calls were given, before open write transactions
        // are counted.
        tr().commit();
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    }
    EXPECT_TRUE(ui->messages.isEmpty());
}

}  // namespace
