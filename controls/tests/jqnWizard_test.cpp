// The wizard: counting and skipping hidden pages, the veto of a page, the final action on the
// last page, the back button's switch, hiding the active page, and the strip's layout.

#include "jqnWizard.h"

#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QApplication>
#include <QLineEdit>

#include <stdexcept>

namespace {

// Drives a wizard of four pages, the second hidden, by clicking its real buttons, then reads back
// the active page, the status text and the button states. Handlers on the wizard and its pages
// count changes, veto them or throw, which brings out the order within a click: the buttons go
// off, the page is asked, then the page changes or the final action runs. The application
// environment is registered here during static initialisation, so that googletest sets it up
// before the first test creates a widget.
const auto *const jqnWizardApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A wizard of four pages in a window of 500 x 300, the second page hidden.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(500, 300);
        wizard = new TjqnWizard(&window);
        wizard->setGeometry(0, 0, 500, 300);
        for (int i = 0; i < 4; ++i) {
            pages[i] = new TjqnWizardPage(wizard);
            pages[i]->setObjectName(QStringLiteral("Page%1").arg(i + 1));
        }
        pages[1]->SetRuntimeVisible(false);
        wizard->OnChangePage = [this](QObject *) { ++pageChanges; };
        // Called last, once the pages exist and the hidden one is marked. The starting page is not
        // reported as a change: the counter reads 1 after the first click on Next.
        wizard->Loaded();
    }

    QPushButton *back() const { return wizard->BtnBack.Button(); }
    QPushButton *next() const { return wizard->BtnNext.Button(); }

    ScopedHeadless ui;
    QWidget window;
    TjqnWizard *wizard = nullptr;
    TjqnWizardPage *pages[4] = {};
    int pageChanges = 0;
};

TEST_F(WizardTest, NextSkipsTheHiddenPageAndCountsOnlyVisibleOnes)
{
    EXPECT_EQ(wizard->ActivePage(), pages[0]);
    EXPECT_EQ(wizard->StatusLabelText(), QStringLiteral("Seite 1 von 3"));
    EXPECT_FALSE(back()->isEnabled()) << "no page before the first";
    EXPECT_TRUE(next()->isEnabled());
    EXPECT_EQ(next()->text(), QStringLiteral("&Weiter >"));

    next()->click();
    EXPECT_EQ(wizard->ActivePage(), pages[2]);
    EXPECT_EQ(wizard->StatusLabelText(), QStringLiteral("Seite 2 von 3"));
    EXPECT_TRUE(back()->isEnabled());
    EXPECT_EQ(pageChanges, 1);

    next()->click();
    EXPECT_EQ(wizard->ActivePage(), pages[3]);
    EXPECT_EQ(wizard->StatusLabelText(), QStringLiteral("Seite 3 von 3"));
    EXPECT_FALSE(next()->isEnabled()) << "the last page has no next page and no final action";

    back()->click();
    EXPECT_EQ(wizard->ActivePage(), pages[2]);
    back()->click();
    EXPECT_EQ(wizard->ActivePage(), pages[0]) << "back skips the hidden page too";
    // Two steps forward and two back; passing over the hidden page adds nothing.
    EXPECT_EQ(pageChanges, 4);
    // isHidden is asked because the window is not shown in this test, and isVisible would be false
    // for every page.
    EXPECT_FALSE(pages[0]->isHidden());
    EXPECT_TRUE(pages[2]->isHidden());
    EXPECT_TRUE(pages[3]->isHidden());
}

TEST_F(WizardTest, VetoKeepsThePageFiresNoChangeAndEnablesTheButtonsAgain)
{
    bool buttonsDisabledDuringTheQuestion = false;
    pages[0]->OnChanging = [&](QObject *sender, bool &allowChange) {
        EXPECT_EQ(sender, pages[0]);
        // The state has to be taken inside the handler, since the buttons are enabled again by the
        // time click returns.
        buttonsDisabledDuringTheQuestion = !next()->isEnabled() && !wizard->BtnCancel.Button()->isEnabled();
        allowChange = false;
    };
    next()->click();
    EXPECT_TRUE(buttonsDisabledDuringTheQuestion);
    EXPECT_EQ(wizard->ActivePage(), pages[0]);
    EXPECT_EQ(pageChanges, 0);
    EXPECT_TRUE(next()->isEnabled());
    EXPECT_TRUE(wizard->BtnCancel.Button()->isEnabled());

    // A failing handler: the message is shown, the page stays, the buttons come back.
    pages[0]->OnChanging = [](QObject *, bool &) { throw std::runtime_error("kaputt"); };
    next()->click();
    EXPECT_EQ(wizard->ActivePage(), pages[0]);
    EXPECT_TRUE(next()->isEnabled());
    EXPECT_FALSE(ui->messages.isEmpty());
}

TEST_F(WizardTest, LastPageRunsTheFinalActionUnlessThePageVetoes)
{
    int lastActions = 0;
    wizard->OnLastAction = [&](QObject *sender) {
        EXPECT_EQ(sender, wizard);
        ++lastActions;
    };
    wizard->BtnNext.SetLast_Caption(QStringLiteral("Speichern"));
    wizard->BtnNext.SetLast_TAction(true);
    // The last page is set directly. Next is enabled there because a final action is set, unlike
    // in the test of the hidden page.
    wizard->SetActivePage(pages[3]);
    EXPECT_EQ(next()->text(), QStringLiteral("Speichern"));
    EXPECT_TRUE(next()->isEnabled());

    bool allow = false;
    // Captures allow by reference, so the same handler vetoes the first click and lets the second
    // through.
    pages[3]->OnChanging = [&](QObject *, bool &allowChange) { allowChange = allow; };
    next()->click();
    EXPECT_EQ(lastActions, 0) << "vetoed";
    allow = true;
    next()->click();
    EXPECT_EQ(lastActions, 1);
    EXPECT_EQ(wizard->ActivePage(), pages[3]);

    wizard->SetActivePage(pages[0]);
    EXPECT_EQ(next()->text(), QStringLiteral("&Weiter >")) << "only the last page shows the final caption";
}

TEST_F(WizardTest, BackSwitchHidingTheActivePageAndIndexLimits)
{
    next()->click();
    pages[2]->SetEnableBack(false);
    EXPECT_FALSE(back()->isEnabled());
    pages[2]->SetEnableBack(true);
    EXPECT_TRUE(back()->isEnabled());

    pages[2]->SetRuntimeVisible(false);
    EXPECT_EQ(wizard->ActivePage(), pages[3]) << "hiding the active page moves on";
    pages[3]->SetRuntimeVisible(false);
    EXPECT_EQ(wizard->ActivePage(), pages[3]) << "on the last page nothing moves";
    // Only the first page is still visible, hence 1 in total; the active page is hidden itself and
    // gets the number 0.
    EXPECT_EQ(wizard->StatusLabelText(), QStringLiteral("Seite 0 von 1"));

    wizard->SetActivePageIndex(wizard->PageCount());
    EXPECT_EQ(wizard->ActivePage(), pages[3]) << "an index beyond the pages is ignored";
    wizard->SetActivePageIndex(0);
    EXPECT_EQ(wizard->ActivePageIndex(), 0);

    // Moving the last page to the front pushes the first one to index 1. Hidden pages count in
    // this index, unlike in the status text.
    pages[3]->SetIndex(0);
    EXPECT_EQ(wizard->Page(0), pages[3]);
    EXPECT_EQ(pages[0]->Index(), 1);
}

TEST_F(WizardTest, StripLayoutAndCancelClosesTheWindow)
{
    // Each left edge is the width less 90 for the button and less an offset: 210, 300 and 405.
    // Back therefore ends where Next begins, and Cancel ends 5 pixels before the right edge.
    EXPECT_EQ(back()->geometry().left(), 500 - 90 - 200);
    EXPECT_EQ(next()->geometry().left(), 500 - 90 - 110);
    EXPECT_EQ(wizard->BtnCancel.Button()->geometry().left(), 500 - 90 - 5);
    EXPECT_EQ(next()->y(), 300 - 28);
    EXPECT_EQ(next()->width(), 90);
    EXPECT_EQ(pages[0]->geometry(), QRect(0, 0, 500, 300 - 42));
    EXPECT_EQ(wizard->BtnCancel.Button()->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(back()->text(), QStringLiteral("< &Zurück"));

    // The window must be visible first, or the last check would pass without Cancel doing
    // anything.
    window.show();
    ASSERT_TRUE(window.isVisible());
    wizard->BtnCancel.Button()->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WizardTest, ShownPageTakesTheFocusOnItsFirstControl)
{
    auto *edit = new QLineEdit(pages[2]);
    edit->setObjectName(QStringLiteral("ed"));
    int shown = 0;
    pages[2]->OnShow = [&](QObject *) { ++shown; };
    window.show();
    // Keyboard focus exists only in an active window, so the window is shown and activated before
    // the page changes.
    window.activateWindow();
    next()->click();
    EXPECT_EQ(shown, 1);
    // Lets pending activation and focus events run before the focus is read; OnShow has already
    // fired within the click.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

}  // namespace
