// The address window at every font size the font-size dialog offers: it fits a 1024-pixel
// screen with its button row, tabs and group bar in reach, the bar's entries one below the other.

#include "support/AdressTest.h"

#include "../../controls/tests/support/Schriftgroessen.h"
#include "FbGridView.h"
#include "ML_ComCtrls.h"
#include "am_Adr.h"
#include "vz7_Parameter.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class AdressenSchrift : public AdressTest {};

TEST_F(AdressenSchrift, AddressWindowFitsTheScreenAtEveryFontSize)
{
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : Schriftgroessen::Groessen) {
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_Adr &window = am_Adr();
        window.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        // In the main window's MDI area the window takes the main window's font from the start.
        window.setFont(Main.font());
        Schriftgroessen::ErwartePasst(window, QStringLiteral("adressen"), size,
                                      {window.bb_Del, window.bb_Kopie, window.bb_Neu, window.bb_Edit, window.Button1,
                                       window.pc->tabBar(), window.ml, window.gr});
        // The group bar's entries lie one below the other, each a line of the window's font.
        const TMLGroupItems &items = window.ml->Groups().Items(0)->GroupItems();
        ASSERT_EQ(items.Count(), 5);
        for (int i = 0; i < items.Count(); ++i) {
            const QRect text = items.Items(i)->TextRect();
            EXPECT_GE(text.height(), window.fontMetrics().height()) << i;
            if (i > 0) {
                EXPECT_GT(text.top(), items.Items(i - 1)->TextRect().bottom()) << i;
            }
        }
        FreeAm_Adr();
    }
}

}  // namespace
