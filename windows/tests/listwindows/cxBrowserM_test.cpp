// The memory-table list window: it reloads when it becomes the active window again (typing
// does not reload), the refresh button returns to list 0 and to the record, the reload
// message, the grid's columns and count from the memory table, and its internal display.

#include "BrowserTestSupport.h"

#include "FbGridView.h"
#include "ListWindowCore.h"
#include "dcxBrowserM.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"
#include "vz7_fib_memtable.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// Runs a descendant of Td_cxBrowserM on rows made in memory and watches when it loads. LoadData
// fills mem, and the grid's columns, its footer and the record count follow that table. Loads
// counts the loads and Gewaehlt notes the list index at each SelectList. A test sets Zeilen or
// Behalten first and then causes the load by activation, the refresh button or a message.
const auto *const cxBrowserMApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Code lists as the code-list window shows them: the rows come from memory.
class Listen : public Td_cxBrowserM {
public:
    explicit Listen(const QString &Ini)
    {
        SetFormClassName(this, QStringLiteral("TestListen"));
        PAR->DateiName = Ini;
        // The order of the fields gives the indexes used later: 0 for ID, 1 for KURZ, 2 for
        // INTERN. The hidden INTERN still counts as a column of the model, which is why three are
        // expected.
        AddIntegerField(mem, QStringLiteral("ID"), QStringLiteral("Nr."), 6);
        AddStringField(mem, QStringLiteral("KURZ"), 30, QStringLiteral("Kurzbezeichnung"), 20);
        AddStringField(mem, QStringLiteral("INTERN"), 10);
        mem.SetFieldVisible(2, false);
    }
    void LoadData() override
    {
        ++Loads;
        // With Behalten set, an open table is left alone and its record position survives. A table
        // that is not open yet is filled in either case.
        if (!Behalten || !mem.isOpen()) {
            mem.close();
            mem.open();
            for (int id = 1; id <= Zeilen; ++id) {
                mem.append();
                mem.field(0).setInt(id);
                mem.field(1).setText(QStringLiteral("Eintrag %1").arg(id));
                mem.post();
            }
            // Appending leaves the table on its last row, so it goes back to the first; a refresh
            // that reads the rows anew therefore ends on record 1.
            mem.first();
        }
    }
    void SelectList() override { Gewaehlt.append(ListIndex); }
    int Loads = 0;
    int Zeilen = 4;
    bool Behalten = false;  // LoadData keeps the rows it has
    QList<int> Gewaehlt;
};

class cxBrowserMTest : public BrowserWindowTest {};

TEST_F(cxBrowserMTest, ActivationReloadsTypingOnlyCollectsTheSearchText)
{
    QMdiArea area;
    area.resize(900, 600);
    // The area takes over both widgets and deletes them with their subwindows.
    auto *w = new Listen(IniFile());
    auto *other = new QWidget;
    QMdiSubWindow *sub = area.addSubWindow(w);
    area.addSubWindow(other);
    area.show();
    ProcessPosted();
    // Makes the other window active first, so that activating sub later is a real change, and only
    // then takes the count to compare with.
    area.setActiveSubWindow(area.subWindowList().last());
    const int loads = w->Loads;

    // The text goes from "A" to "AB", back to "A" and then to "A\r", all without a load.
    Type(w->gv, Qt::Key_A, QStringLiteral("a"));
    Type(w->gv, Qt::Key_B, QStringLiteral("b"));
    Type(w->gv, Qt::Key_Backspace, QStringLiteral("\b"));
    Type(w->gv, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->SuchText, QStringLiteral("A\r"));
    EXPECT_EQ(w->sb->PanelText(0), QStringLiteral("A\r"));
    EXPECT_EQ(w->Loads, loads);

    area.setActiveSubWindow(sub);
    EXPECT_EQ(w->Loads, loads + 1);
    EXPECT_TRUE(sub->isMaximized());
    // Leaving the window must not load, so the count stays where the activation put it.
    area.setActiveSubWindow(area.subWindowList().last());
    EXPECT_EQ(w->Loads, loads + 1);
}

TEST_F(cxBrowserMTest, TheRefreshButtonReturnsToListZeroAndToTheRecordWhileItIsStillThere)
{
    Listen w(IniFile());
    ProcessPosted();
    w.SetListIndex(3);
    EXPECT_EQ(w.Gewaehlt, QList<int>{3});

    // Record 3 is kept only while its rows stay in the table. When they are read anew the list
    // stands on record 1, although a row with ID 3 exists again.
    const struct {
        const char *name;
        bool behalten;
        int recNo;
    } cases[] = {{"rows kept", true, 3}, {"rows read anew", false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The index is set directly, past SetListIndex, so SelectList does not run. The last check
        // of this test then shows that the refresh returns to 0 without calling it either.
        w.ListIndex = 3;
        w.Behalten = c.behalten;
        w.mem.setRecNo(3);
        const int loads = w.Loads;
        w.navRefreshClick();
        EXPECT_EQ(w.Loads, loads + 1);
        EXPECT_EQ(w.ListIndex, 0);
        EXPECT_EQ(w.mem.recNo(), c.recNo);
    }
    EXPECT_EQ(w.Gewaehlt, QList<int>{3});
}

TEST_F(cxBrowserMTest, ReloadMessageFromAnotherWindowReloadsAndBackLeavesForTheStartPage)
{
    Listen w(IniFile());
    ProcessPosted();
    const int loads = w.Loads;
    SendWindowMessage(&w, WM_RELOADLIST, WindowHandle(&w));
    EXPECT_EQ(w.Loads, loads);
    SendWindowMessage(&w, WM_RELOADLIST, 0);
    EXPECT_EQ(w.Loads, loads + 1);

    w.ax_Zurueck->trigger();
    ProcessPosted();
    EXPECT_EQ(Main.Messages, (QList<BrowserMainRecorder::Message>{{WM_NAVIGATE, 1, 0}}));
}

TEST_F(cxBrowserMTest, ColumnsAndCountComeFromTheMemoryTable)
{
    Listen w(IniFile());
    ProcessPosted();
    ASSERT_EQ(w.gv->model()->columnCount(), 3);
    EXPECT_EQ(w.gv->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr."));
    EXPECT_EQ(w.gv->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kurzbezeichnung"));
    EXPECT_TRUE(w.gv->isColumnHidden(2));
    EXPECT_EQ(w.gv->FooterText(0), QStringLiteral("4"));
    EXPECT_EQ(w.sb->PanelText(1), QStringLiteral("4"));
    w.ax_InterneAnzeige->trigger();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().caption, QStringLiteral("Interne Datensatzanzeige"));

    // Takes effect with the load that the refresh causes. The footer must still hold a single
    // summary, so a reload may not add another.
    w.Zeilen = 2;
    w.navRefreshClick();
    EXPECT_EQ(w.sb->PanelText(1), QStringLiteral("2"));
    EXPECT_EQ(w.gv->FooterSummaries().size(), 1);
    // A closed table has no count: the panel is emptied and shows neither the old 2 nor a 0.
    w.mem.close();
    EXPECT_TRUE(w.sb->PanelText(1).isEmpty());

    w.SetNurLesen(true);
    EXPECT_FALSE(w.nav->EditButtonsVisible());
    EXPECT_EQ(w.gv->palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::ToolTipBase));
}

}  // namespace
