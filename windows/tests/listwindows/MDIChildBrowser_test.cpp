// The list window with a search term: typing (Enter included), the search term line, the
// record count and the refresh button, read-only mode and the edit-button row, the reload
// message and the back action.

#include "BrowserTestSupport.h"

#include "ListWindowCore.h"
#include "dMDIChildBrowser.h"
#include "jqnDbGrid.h"
#include "vz7_BrowserPanel.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Drives a small descendant of Td_MDIChildBrowser over three records and reads the outcome from
// its status panels, labels and counters. A typed key goes from the grid through grKeyPress into
// SuchText, and the reload that follows runs LoadData, which puts that text into the statement.
// Loads and Scrolls count the calls of the two overridden hooks, so the tests compare them with a
// value taken just before the action. Each test lets the queued events run after creating the
// window and before its first check.
const auto *const mDIChildBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Blog entries as a descendant lists them: the search text narrows the list.
class Eintraege : public Td_MDIChildBrowser {
public:
    explicit Eintraege(const QString &Ini)
    {
        SetFormClassName(this, QStringLiteral("TestEintraege"));
        PAR->DateiName = Ini;
        // This links the grid's keys to the window's own handler; the typing test depends on it.
        gr->OnKeyPress = [this](QKeyEvent *Event) { grKeyPress(Event); };
    }
    void LoadData() override
    {
        ++Loads;
        // The search text travels as a named value in werte. An empty text matches every KURZ, and
        // the lower limit of 1000 keeps the list to the records added by Fill.
        TSqlWerte werte;
        OpenSQL(dt,
                QStringLiteral("select ID, KURZ from QJ_ADR where ID >= 1000 and KURZ starting with ")
                    + werte.Platzhalter(QStringLiteral("SUCHTEXT"), SuchText) + QStringLiteral(" order by ID"),
                werte);
    }
    void DoAfterScroll() override { ++Scrolls; }
    int Loads = 0;
    int Scrolls = 0;
};

class MDIChildBrowserTest : public BrowserWindowTest {
protected:
    // Two names begin with A and one of them with AD, which gives the typing test counts of 3, 2
    // and 1 as the text grows.
    void Fill() override
    {
        db.execute(QStringLiteral("insert into QJ_ADR (ID, KURZ) values (1000, 'AMSEL')"));
        db.execute(QStringLiteral("insert into QJ_ADR (ID, KURZ) values (1001, 'ADLER')"));
        db.execute(QStringLiteral("insert into QJ_ADR (ID, KURZ) values (1002, 'BUSSARD')"));
    }
};

TEST_F(MDIChildBrowserTest, EveryTypedCharacterEnterIncludedChangesTheSearchTextAndReloads)
{
    Eintraege w(IniFile());
    ProcessPosted();
    EXPECT_EQ(w.sb->PanelText(1), QStringLiteral("3"));
    // The steps build on one another. "A" finds AMSEL and ADLER, Enter makes it "A\r" and nothing
    // matches, Backspace brings the two back, and "AD" leaves ADLER.
    const struct {
        int key;
        QString text;
        QString suchText;
        QString count;
    } keys[] = {
        {Qt::Key_A, "a", "A", "2"},
        {Qt::Key_Return, "\r", "A\r", "0"},
        {Qt::Key_Backspace, "\b", "A", "2"},
        {Qt::Key_D, "d", "AD", "1"},
    };
    int loads = w.Loads;
    for (const auto &k : keys) {
        SCOPED_TRACE(k.suchText.toStdString());
        Type(w.gr->Grid(), k.key, k.text);
        EXPECT_EQ(w.SuchText, k.suchText);
        EXPECT_EQ(w.sb->PanelText(0), k.suchText);
        EXPECT_EQ(w.sb->PanelText(1), k.count);
        // The expected count moves on by one per key, so a key that loads twice or not at all
        // fails at its own step.
        EXPECT_EQ(w.Loads, ++loads);
    }
}

TEST_F(MDIChildBrowserTest, SuchbegriffReplacesTheFilterPanelTheRefreshButtonClearsItAndStaysOnTheRecord)
{
    Eintraege w(IniFile());
    ProcessPosted();
    EXPECT_TRUE(w.la_Suchbegriff->isHidden());
    w.SetSuchbegriff(QStringLiteral("Amsel"));
    EXPECT_EQ(w.la_Suchbegriff->text(), QStringLiteral("Suchbegriff: Amsel"));
    EXPECT_FALSE(w.la_Suchbegriff->isHidden());
    EXPECT_TRUE(w.pa_Filter->isHidden());

    // ShowRecordId and the current record differ on purpose: after the refresh the list must stand
    // on 1002, not on 1001.
    w.ShowRecordId = 1001;
    ASSERT_TRUE(LocateID(&w.dt, 1002));
    const int loads = w.Loads;
    w.navRefreshClick();
    EXPECT_EQ(w.Loads, loads + 1);
    EXPECT_EQ(w.ShowRecordId, 0);
    EXPECT_TRUE(w.Suchbegriff.isEmpty());
    EXPECT_EQ(w.la_Suchbegriff->text(), QStringLiteral("Suchbegriff: Amsel"));
    EXPECT_EQ(GetCurrentID(&w.dt), 1002);

    w.SetSuchbegriff(QString());
    EXPECT_TRUE(w.la_Suchbegriff->text().isEmpty());
    EXPECT_TRUE(w.la_Suchbegriff->isHidden());
    EXPECT_FALSE(w.pa_Filter->isHidden());
}

TEST_F(MDIChildBrowserTest, ReadOnlyListAndTheEditButtonRow)
{
    Eintraege w(IniFile());
    ProcessPosted();
    EXPECT_FALSE(w.pa_Button->isHidden());
    w.SetNurLesen(true);
    EXPECT_TRUE(w.pa_Button->isHidden());
    // The colours are compared with the palette rather than with fixed values, so the check holds
    // under any theme.
    EXPECT_EQ(w.gr->ColorGrid(), QGuiApplication::palette().color(QPalette::ToolTipBase));
    w.SetNurLesen(false);
    EXPECT_EQ(w.gr->ColorGrid(), QGuiApplication::palette().color(QPalette::Base));

    auto *karte = new QWidget;
    auto *bearbeiten = new QWidget;
    bearbeiten->setProperty("tag", 77);
    w.pc->addTab(karte, QStringLiteral("Karte"));
    w.pc->addTab(bearbeiten, QStringLiteral("Bearbeiten"));
    w.pc->setCurrentIndex(0);
    // The first page added is already current, so setCurrentIndex(0) sends no signal and the
    // handler is called by hand. The switch to index 1 is a real change and needs no such call.
    w.pcChange();
    EXPECT_TRUE(w.pa_Button->isHidden());
    w.pc->setCurrentIndex(1);
    EXPECT_FALSE(w.pa_Button->isHidden());
}

TEST_F(MDIChildBrowserTest, ReloadMessageFromAnotherWindowReloadsAndBackNavigatesToTheStartPage)
{
    Eintraege w(IniFile());
    ProcessPosted();
    const int loads = w.Loads;
    // A message carrying the window's own handle is ignored, so a window does not reload on its
    // own notice; 0 reloads it once.
    SendWindowMessage(&w, WM_RELOADLIST, WindowHandle(&w));
    EXPECT_EQ(w.Loads, loads);
    SendWindowMessage(&w, WM_RELOADLIST, 0);
    EXPECT_EQ(w.Loads, loads + 1);

    w.ax_Zurueck->trigger();
    ProcessPosted();
    EXPECT_EQ(Main.Messages, (QList<BrowserMainRecorder::Message>{{WM_NAVIGATE, 1, 0}}));
}

TEST_F(MDIChildBrowserTest, TheDetailHookRunsAfterOpenAndEveryMove)
{
    Eintraege w(IniFile());
    ProcessPosted();
    const int scrolls = w.Scrolls;
    w.dt.next();
    w.dt.next();
    EXPECT_EQ(w.Scrolls, scrolls + 2);
    SendWindowMessage(&w, WM_RELOADLIST, 0);
    // A reload adds one call of the hook, the same as a single move.
    EXPECT_EQ(w.Scrolls, scrolls + 3);
}

}  // namespace
