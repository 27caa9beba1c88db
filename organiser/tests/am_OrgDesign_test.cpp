// The organiser's appearance dialog: the ready-made sets, which keep fonts and tab position,
// and "Zurücknehmen", which restores everything as it was at opening.

#include "am_OrgDesign.h"

#include "../../database/modules/organiser/tests/support/OrganiserTest.h"
#include "TestApplication.h"
#include "TRadioGroup.h"
#include "dm_Org.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Pins the colour values of the three ready-made sets and the undo of the appearance dialog. The
// first test fills a fresh set through each init function and compares it with a table, without a
// dialog. The second works on the live set in dmOrg(), which the dialog changes in place while a
// timer plays the user, and compares it with a copy taken beforehand.
const auto *const amOrgDesignApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class OrgDesign : public OrganiserTest {};

TEST_F(OrgDesign, ReadyMadeSetsFollowTheirTable)
{
    const struct {
        void (*Init)(TFarbensatz &);
        // One expected value stands for several fields: HG also for InhaltHG, InhaltTitelHG for
        // DatumHG, KalSaHG for Sunday too, and KalVG for seven text colours. The int() casts are
        // needed because a literal such as 0xFF00000F is unsigned and brace initialisation refuses
        // the narrowing.
        int HG, InhaltTitelHG, InhaltTitelVG, KalHG, KalRand, KalHeuteHG, KalWtHG, KalSaHG, KalFtHG, KalVG;
    } saetze[] = {
        {InitFarbensatz, 0xC08000, 0xDD8A6E, 0xFFFFFF, int(0xFF00000F), int(0xFF000010), 0x00A5FF, 0xF0CAA6, 0xC0C0C0,
         0xA56E3A, int(0xFF000012)},
        {InitFarbensatzBlau, 0xC08000, 0xDD8A6E, 0xFFFFFF, 0xC08000, 0xF0CAA6, 0xFF952B, 0xF0CAA6, 0xD5AC88, 0xA56E3A, 0},
        {InitFarbensatzGruen, 0x808000, 0xA6A600, 0xD2D200, 0x808000, 0xA6A600, 0xEAEA00, 0xB4C800, 0xA6A600, 0xC8C800, 0},
    };
    for (const auto &s : saetze) {
        TFarbensatz f;
        // Font and tab position are filled in before Init, so the last two checks fail if a set
        // touches them.
        f.UeberschriftFont = QStringLiteral("Arial;14;1;0;");
        f.Kartenreiter = 0;
        s.Init(f);
        EXPECT_EQ(f.HG, s.HG);
        EXPECT_EQ(f.InhaltHG, s.HG);
        EXPECT_EQ(f.InhaltTitelHG, s.InhaltTitelHG);
        EXPECT_EQ(f.DatumHG, s.InhaltTitelHG);
        EXPECT_EQ(f.InhaltTitelVG, s.InhaltTitelVG);
        EXPECT_EQ(f.ListeHG, 0xFFFFFF);
        EXPECT_EQ(f.KalHG, s.KalHG);
        EXPECT_EQ(f.KalRand, s.KalRand);
        EXPECT_EQ(f.KalHeuteHG, s.KalHeuteHG);
        EXPECT_EQ(f.KalWtHG, s.KalWtHG);
        EXPECT_EQ(f.KalSaHG, s.KalSaHG);
        EXPECT_EQ(f.KalSoHG, s.KalSaHG);
        EXPECT_EQ(f.KalFtHG, s.KalFtHG);
        for (int vg : {f.KalVG, f.KalTitelVG, f.KalHeuteVG, f.KalWtVG, f.KalSaVG, f.KalSoVG, f.KalFtVG})
            EXPECT_EQ(vg, s.KalVG);
        EXPECT_EQ(f.UeberschriftFont, QStringLiteral("Arial;14;1;0;"));
        EXPECT_EQ(f.Kartenreiter, 0);
    }
}

TEST_F(OrgDesign, TakingBackRestoresColoursFontsAndTabs)
{
    TFarbensatz &satz = dmOrg().Farbensatz;
    satz.ListeFont = QStringLiteral("Arial;9;0;0;");
    satz.Kartenreiter = 1;
    // A copy, whereas satz is a reference that follows what the dialog does.
    const TFarbensatz vorher = satz;
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &satz] {
        Tam_OrgDesign &d = am_OrgDesign();
        if (!d.isVisible())
            return;
        // Stopped before the work, so that an event loop run by one of the actions cannot start it
        // again.
        timer->stop();
        timer->deleteLater();
        d.ax_Gruen->trigger();
        EXPECT_EQ(satz.KalHG, 0x808000);
        // Written straight into the set, past the dialog's controls, so taking back has to restore
        // the set itself.
        satz.ListeFont = QStringLiteral("Courier;12;2;0;");
        d.rg_Kartenreiter->SetItemIndex(0);
        d.Uebernehmen();
        EXPECT_EQ(satz.Kartenreiter, 0);
        d.ax_Zuruecknehmen->trigger();
        d.close();
    });
    // Ausfuehren() blocks until the dialog closes, so the timer must be running before the call.
    timer->start(10);
    EXPECT_TRUE(am_OrgDesign().Ausfuehren());
    EXPECT_EQ(satz.KalHG, vorher.KalHG);
    EXPECT_EQ(satz.ListeFont, QStringLiteral("Arial;9;0;0;"));
    EXPECT_EQ(satz.Kartenreiter, 1);
    EXPECT_EQ(satz.KalRand, vorher.KalRand);
}

}  // namespace
