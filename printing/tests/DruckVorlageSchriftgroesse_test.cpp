// The print-template form at every font size the font-size dialog offers: it fits a screen of
// 1024 x 768 with its tabs and all its buttons whole.

#include "dDruckVorlage.h"

#include "../../controls/tests/support/Schriftgroessen.h"
#include "MainForm.h"
#include "TestApplication.h"
#include "support/RegistryTest.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

const auto *const druckVorlageSchriftgroesseApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class DruckVorlageSchrift : public RegistryTest {};

TEST_F(DruckVorlageSchrift, FormFitsTheScreenWithEveryButtonAndTabAtEveryFontSize)
{
    QWidget main;
    for (const int size : Schriftgroessen::Groessen) {
        Schriftgroessen::SetzeGroesse(main, size);
        Td_DruckVorlage form;
        form.SetPDFVisible(true);
        form.pc->setTabVisible(2, true);
        // The form takes the application's font when it is first shown; here it gets the
        // large one afterwards, as a font change while it is open would give it.
        form.show();
        form.setFont(main.font());
        Schriftgroessen::ErwartePasst(form, QStringLiteral("druckvorlage"), size,
                                      {form.bb_PDF, form.bb_Vorschau, form.bb_OK, form.bb_Cancel,
                                       form.pc->tabBar()},
                                      QSize(1024, 768));
    }
}

TEST_F(DruckVorlageSchrift, FormTakesTheProgramsFontSizeWhenFirstShown)
{
    const Schriftgroessen::Eingeschaltet ein;
    QWidget main;
    setMainForm(&main);
    Schriftgroessen::SetzeGroesse(main, 16);
    {
        Td_DruckVorlage form;
        form.show();
        EXPECT_EQ(form.font().pointSize(), 16);
        EXPECT_EQ(form.bb_OK->font().pointSize(), 16);
    }
    setMainForm(nullptr);
}

}  // namespace
