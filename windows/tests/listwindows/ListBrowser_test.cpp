// What every list window does the same way: its layout is kept in the section of its own
// class (a descendant's, not the list window's it derives from), the button message
// re-arranges its buttons, and the list on the banded grid follows its MDI sub-window's
// activation with the shared navigation bar.

#include "BrowserTestSupport.h"

#include "TIniFile.h"
#include "dBrowser.h"
#include "dBrowserZ.h"
#include "dMDIChildBrowser.h"
#include "dcxBrowserM.h"
#include "dcxBrowserY.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const auto *const listBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// How often a window re-arranged its buttons.
int Anordnungen = 0;

// Descendants as the program's windows are: a class of their own, no section named for them.
class Rollenliste : public Td_Browser {
    Q_OBJECT
public:
    void ResizeButtons() override { ++Anordnungen; }
};

class Bloglisten : public Td_BrowserZ {
    Q_OBJECT
public:
    void ResizeButtons() override { ++Anordnungen; }
};

class Blogeintraege : public Td_MDIChildBrowser {
    Q_OBJECT
public:
    void ResizeButtons() override { ++Anordnungen; }
};

class Codelisten : public Td_cxBrowserM {
    Q_OBJECT
public:
    void ResizeButtons() override { ++Anordnungen; }
};

class Adressen : public Td_cxBrowserY {
    Q_OBJECT
public:
    void ResizeButtons() override { ++Anordnungen; }
};

struct Art {
    const char *klasse;
    std::function<Td_ListBrowser *()> neu;
};

const Art kArten[] = {
    {"Rollenliste", [] { return new Rollenliste; }},
    {"Bloglisten", [] { return new Bloglisten; }},
    {"Blogeintraege", [] { return new Blogeintraege; }},
    {"Codelisten", [] { return new Codelisten; }},
    {"Adressen", [] { return new Adressen; }},
};

class ListBrowserTest : public BrowserWindowTest {
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        Td_cxBrowserY::NavPosition = 0;
        Anordnungen = 0;
    }
    // A new window of Kind on the test's layout file, shown, after its creation steps.
    std::unique_ptr<Td_ListBrowser> Oeffnen(const Art &Kind)
    {
        std::unique_ptr<Td_ListBrowser> w(Kind.neu());
        w->PAR->DateiName = IniFile();
        w->resize(900, 500);
        w->show();
        ProcessPosted();
        return w;
    }
};

TEST_F(ListBrowserTest, TheLayoutIsKeptInTheSectionOfTheWindowsOwnClass)
{
    for (const Art &kind : kArten) {
        SCOPED_TRACE(kind.klasse);
        int right = 0;
        {
            auto w = Oeffnen(kind);
            w->Splitter1->setSizes({500, 300});
            right = w->pa_Right->width();
            ASSERT_NE(right, 424);
        }
        EXPECT_EQ(TIniFile(IniFile()).ReadString(kind.klasse, QStringLiteral("pa_Right"), QString()),
                  QString::number(right));
        auto again = Oeffnen(kind);
        EXPECT_EQ(again->pa_Right->width(), right);
    }
}

TEST_F(ListBrowserTest, TheButtonMessageReArrangesTheButtonsOfEveryListWindow)
{
    for (const Art &kind : kArten) {
        SCOPED_TRACE(kind.klasse);
        auto w = Oeffnen(kind);
        Anordnungen = 0;
        SendWindowMessage(w.get(), WM_ARRANGEBUTTONS);
        EXPECT_EQ(Anordnungen, 1);
    }
}

TEST_F(ListBrowserTest, TheBandedGridListTakesTheSharedNavigationBarWhenItsSubWindowBecomesActive)
{
    QMdiArea area;
    area.resize(1000, 700);
    auto *a = new Adressen;
    auto *b = new Adressen;
    for (Adressen *w : {a, b})
        w->PAR->DateiName = IniFile();
    QMdiSubWindow *subA = area.addSubWindow(a);
    QMdiSubWindow *subB = area.addSubWindow(b);
    area.show();
    ProcessPosted();
    const auto barUnten = [](Adressen *w) { return w->pa_Left->layout()->indexOf(w->pa_Nav) == 1; };

    area.setActiveSubWindow(subA);
    a->ax_AnsichtNavOben->trigger();
    EXPECT_TRUE(barUnten(a));
    EXPECT_FALSE(barUnten(b)) << "not before b becomes active";
    subB->showNormal();

    area.setActiveSubWindow(subB);
    EXPECT_TRUE(barUnten(b));
    EXPECT_FALSE(b->ax_AnsichtNavOben->isChecked());
    EXPECT_TRUE(subB->isMaximized());
}

}  // namespace

#include "ListBrowser_test.moc"
