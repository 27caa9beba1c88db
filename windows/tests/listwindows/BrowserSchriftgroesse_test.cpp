// The older list windows at every font size the font-size dialog offers: their button rows
// grow with the captions, so no button is cut off, and the count in the status bar shows whole.

#include "BrowserTestSupport.h"

#include "../../../controls/tests/support/Schriftgroessen.h"
#include "ListWindowCore.h"
#include "dBrowser.h"
#include "dMDIChildBrowser.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const auto *const browserSchriftgroesseApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

template <class Base>
class Liste : public Base {
public:
    explicit Liste(const QString &Ini)
    {
        SetFormClassName(this, QStringLiteral("TestSchriftListe"));
        this->PAR->DateiName = Ini;
    }
    void LoadData() override { OpenSQL(this->dt, QStringLiteral("select ID, KURZ from QJ_ROLLE order by ID")); }
};

class BrowserSchrift : public BrowserWindowTest {};

TEST_F(BrowserSchrift, ButtonRowsKeepTheirButtonsWholeAtEveryFontSize)
{
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : Schriftgroessen::Groessen) {
        Schriftgroessen::SetzeGroesse(Main, size);
        {
            Liste<Td_Browser> browser(IniFile());
            browser.setFont(Main.font());
            Schriftgroessen::ErwartePasst(browser, QStringLiteral("browser"), size,
                                          {browser.bb_Del, browser.bb_Neu, browser.bb_OK, browser.bb_Cancel});
            // The count panel holds a count of a million addresses whole.
            const QLabel *anzahl = browser.sb->Panel(1);
            EXPECT_GE(anzahl->contentsRect().width(), anzahl->fontMetrics().horizontalAdvance(QStringLiteral("1000000")));
        }
        Liste<Td_MDIChildBrowser> child(IniFile());
        child.ax_Kopie->setVisible(true);
        child.setFont(Main.font());
        Schriftgroessen::ErwartePasst(child, QStringLiteral("mdichildbrowser"), size,
                                      {child.bb_Del, child.bb_Kopie, child.bb_Neu, child.bb_Edit});
    }
}

}  // namespace
