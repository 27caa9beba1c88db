// The address window at every font size the font-size dialog offers: it fits a 1024-pixel
// screen with its button row, tabs and group bar in reach.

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
        FreeAm_Adr();
    }
}

}  // namespace
