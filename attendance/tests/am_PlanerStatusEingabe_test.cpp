// The status-type dialog's meal-price box: the active prices of the category it is given.

#include "am_PlanerStatusEingabe.h"
#include "support/AttendanceTest.h"

#include <QComboBox>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

using PlanerStatusEingabe = AttendanceTest;

TEST_F(PlanerStatusEingabe, OffersTheActiveMealPricesOfItsCategory)
{
    for (const char *preis : {"(1, 'M2', 'Abendessen', 4, 'J')", "(2, 'M1', 'Mittagessen', 4, 'J')",
                              "(3, 'M0', 'Frühstück alt', 4, 'N')", "(4, 'K1', 'Mittagessen Kinder', 1, 'J')"})
        Exec(QStringLiteral("INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, WOFUER, AKTIV) VALUES ") + QLatin1String(preis));
    tr().commit();

    QStringList angebot;
    WhenShown([&] {
        Tam_PlanerStatusEingabe &dialog = am_PlanerStatusEingabe();
        for (int i = 0; i < dialog.cb_EGPreis->count(); ++i)
            angebot << dialog.cb_EGPreis->itemText(i);
        dialog.ax_Cancel->trigger();
    });
    EXPECT_EQ(am_PlanerStatusEingabe().Anlegen(tr(), 4, QStringLiteral("M")), 0);
    EXPECT_EQ(angebot, (QStringList{"ohne Essengeld", "M1 - Mittagessen", "M2 - Abendessen"}));
    EXPECT_TRUE(ui->messages.isEmpty());
}

}  // namespace
