// The plain-grid list (records changed in the window) and the read-only browse-panel list:
// read-only mode, "Kopie", saving with its commit and its refusal, deleting, the internal
// display, typing, the record count, the search term, the reload message and the back action.

#include "BrowserTestSupport.h"

#include "ListWindowCore.h"
#include "TIniFile.h"
#include "dBrowser.h"
#include "dBrowserZ.h"
#include "jqnDbGrid.h"
#include "vz7_BrowserPanel.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QSplitter>

#include <gtest/gtest.h>

namespace {

// Drives the two older list windows, Td_Browser with a plain grid and Td_BrowserZ with a browse
// panel, through their actions, keys and window messages. Fill inserts the rows before the
// program's connection opens the database, and a new window finishes opening in posted events, so
// tests call ProcessPosted before using it. Results are checked in the window's dataset, in the
// committed rows and in the messages that Main recorded. Loads counts the reloads; as opening a
// window loads too, tests compare it with a value taken afterwards.
const auto *const browserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// IDs above 100 pick out the rows that Fill inserts, and the order by ID keeps their grid
// positions fixed.
const QString kRollen = QStringLiteral("select ID, KURZ, GUID from QJ_ROLLE where ID > 100 order by ID");

// A list of Base over Sql that counts its loads.
template <class Base>
class Liste : public Base {
public:
    Liste(const QString &Ini, const QString &Sql) : Sql(Sql)
    {
        // This name is also the section under which the window's layout is found in the layout
        // file.
        SetFormClassName(this, QStringLiteral("TestListe"));
        this->PAR->DateiName = Ini;
    }
    void LoadData() override
    {
        ++Loads;
        OpenSQL(this->dt, Sql);
    }
    QString Sql;
    // Raised before the statement is opened, so a load that fails is counted as well.
    int Loads = 0;
};

// The roles, changed in the window.
class Rollen : public Liste<Td_Browser> {
public:
    explicit Rollen(const QString &Ini) : Liste(Ini, kRollen)
    {
        // A new role draws its ID from the generator, so a copied record does not take over the ID
        // of its source.
        dt.setInsertSql(QStringLiteral("insert into QJ_ROLLE (ID, KURZ, GUID) values (gen_id(QJ_ROLLE, 1), :KURZ, :GUID)"));
        // The row is found by its ID alone. If another user has deleted it, the statement matches
        // nothing, which the refused save below depends on.
        dt.setUpdateSql(QStringLiteral("update QJ_ROLLE set KURZ = :KURZ, GUID = :GUID where ID = :OLD_ID"));
        dt.setDeleteSql(QStringLiteral("delete from QJ_ROLLE where ID = :OLD_ID"));
    }
};

class BrowserTest : public BrowserWindowTest {
protected:
    void Fill() override
    {
        // Only role 102 gets a GUID: the copy test needs a source that has one. SetUp commits
        // these rows after Fill.
        db.execute(QStringLiteral("insert into QJ_ROLLE (ID, KURZ) values (101, 'Team')"));
        db.execute(QStringLiteral("insert into QJ_ROLLE (ID, KURZ, GUID) values (102, 'Leitung', '{0B8E2C4A-1D2F-4E6B-9A7C-5D3E1F2A4B6C}')"));
        db.execute(QStringLiteral("insert into QJ_ROLLE (ID, KURZ) values (103, 'Küche')"));
    }
};

TEST_F(BrowserTest, AReadOnlyListIgnoresChangesSilentlyAndIsDrawnInTheInfoColour)
{
    const struct {
        const char *name;
        bool nurLesen;
        FbDataSetState afterInsertKey;
        QPalette::ColorRole colour;
    } cases[] = {
        {"read-only", true, FbDataSetState::Browse, QPalette::ToolTipBase},
        {"editable", false, FbDataSetState::Insert, QPalette::Base},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Rollen w(IniFile());
        ProcessPosted();
        w.SetNurLesen(c.nurLesen);
        // Row 1 is asked because the selected row would not show the plain content colour.
        const FbCellStyle *style = w.gr->OnGetContentStyle(1, 1);  // row 0 is selected
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->Color, QGuiApplication::palette().color(c.colour));
        EXPECT_EQ(style->TextColor, QColor(Qt::black));
        EXPECT_EQ(w.pa_Button->isHidden(), c.nurLesen);

        // The same key starts a new record in the editable list and does nothing in the read-only
        // one, where no message may appear either.
        Type(w.gr, Qt::Key_Insert);
        EXPECT_EQ(w.dt.state(), c.afterInsertKey);
        EXPECT_TRUE(ui->messages.isEmpty());
    }

    Rollen w(IniFile());
    ProcessPosted();
    w.SetNurLesen(true);
    for (QAction *action : {w.ax_Neu, w.ax_Del, w.ax_Kopie}) {
        // A disabled action ignores trigger(), so the actions are switched on by force. This shows
        // that the handlers themselves respect read-only mode and do not rely on disabled buttons.
        action->setVisible(true);
        action->setEnabled(true);
        action->trigger();
    }
    EXPECT_EQ(w.dt.state(), FbDataSetState::Browse);
    EXPECT_EQ(Committed(QStringLiteral("select count(*) from QJ_ROLLE where ID > 100")).toInt(), 3);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(w.dt.canModify());
}

TEST_F(BrowserTest, KopieStoresACopyWhoseGuidIsEmpty)
{
    Rollen w(IniFile());
    ProcessPosted();
    // As in a window whose new records get a GUID of their own.
    TBrowserEreignisse neu(w.dt);
    // Fills an empty GUID as soon as an insert begins. The copy must still end up without one, so
    // clearing the field has to hold even against this handler.
    neu.StateChanged = [&w] {
        if (w.dt.state() == FbDataSetState::Insert && w.dt.field(QStringLiteral("GUID")).isNull())
            w.dt.field(QStringLiteral("GUID")).setText(QStringLiteral("{NEU}"));
    };
    ASSERT_TRUE(LocateID(&w.dt, 102));
    w.ax_Kopie->setVisible(true);  // as a window that offers the copy
    ASSERT_TRUE(w.ax_Kopie->isEnabled());
    w.ax_Kopie->trigger();
    // The copy is not stored yet: it waits in the insert state, filled from role 102, until OK is
    // triggered.
    EXPECT_EQ(w.dt.state(), FbDataSetState::Insert);
    EXPECT_EQ(w.dt.field(QStringLiteral("KURZ")).asText(), QStringLiteral("Leitung"));
    EXPECT_TRUE(w.dt.field(QStringLiteral("GUID")).isNull());

    w.ax_OK->trigger();
    ProcessPosted();
    EXPECT_EQ(w.dt.state(), FbDataSetState::Browse);
    // The source has a GUID and is not counted, so 1 means that exactly the copy was stored.
    EXPECT_EQ(Committed(QStringLiteral("select count(*) from QJ_ROLLE where KURZ = 'Leitung' and GUID is null")).toInt(), 1);
    EXPECT_EQ(Committed(QStringLiteral("select GUID from QJ_ROLLE where ID = 102")).toString(),
              QStringLiteral("{0B8E2C4A-1D2F-4E6B-9A7C-5D3E1F2A4B6C}"));
    EXPECT_TRUE(Main.Ids().contains(WM_DATACHANGED));
}

TEST_F(BrowserTest, SpeichernCommitsAndTellsTheMainWindowARefusedPostKeepsTheInput)
{
    Rollen w(IniFile());
    ProcessPosted();
    ASSERT_TRUE(LocateID(&w.dt, 103));
    w.dt.edit();
    w.dt.field(QStringLiteral("KURZ")).setText(QStringLiteral("Küche 2"));
    // The actions follow the dataset's state: with an edit pending, OK is available and starting
    // another record is not.
    EXPECT_TRUE(w.ax_OK->isEnabled());
    EXPECT_FALSE(w.ax_Neu->isEnabled());
    w.ax_OK->trigger();
    ProcessPosted();
    EXPECT_EQ(Committed(QStringLiteral("select KURZ from QJ_ROLLE where ID = 103")).toString(), QStringLiteral("Küche 2"));
    // Comparing the whole list also shows that one save posts one message, not several.
    EXPECT_EQ(Main.Messages, (QList<BrowserMainRecorder::Message>{{WM_DATACHANGED, 0, 0}}));
    EXPECT_EQ(w.dt.field(QStringLiteral("ID")).asInt(), 103);
    EXPECT_EQ(w.sb->PanelText(1), QStringLiteral("3"));
    EXPECT_FALSE(w.Posting);

    // Removes the row while the window still holds it, so the next save finds nothing to update.
    ExecuteCommitted(QStringLiteral("delete from QJ_ROLLE where ID = 103"));
    w.dt.edit();
    w.dt.field(QStringLiteral("KURZ")).setText(QStringLiteral("Küche 3"));
    w.ax_OK->trigger();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.contains(
        QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.")));
    // After the refusal the record is still being edited and keeps the typed text, so the user
    // loses no input.
    EXPECT_EQ(w.dt.state(), FbDataSetState::Edit);
    EXPECT_EQ(w.dt.field(QStringLiteral("KURZ")).asText(), QStringLiteral("Küche 3"));
}

TEST_F(BrowserTest, LoeschenAsksThenDeletesCommitsAndCountsAgain)
{
    Rollen w(IniFile());
    ProcessPosted();
    ASSERT_TRUE(LocateID(&w.dt, 101));
    // The first question is answered with No and the second with Yes, so one test covers both
    // ways. Of the three roles two remain, and the single message shows that the declined attempt
    // posted nothing.
    ui->queueAnswer(UserInteraction::Button::No);
    w.ax_Del->trigger();
    ui->queueAnswer(UserInteraction::Button::Yes);
    w.ax_Del->trigger();
    ProcessPosted();
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages.at(0).text, QStringLiteral("Soll der Datensatz gelöscht werden ?"));
    EXPECT_EQ(Committed(QStringLiteral("select count(*) from QJ_ROLLE where ID > 100")).toInt(), 2);
    EXPECT_EQ(w.sb->PanelText(1), QStringLiteral("2"));
    EXPECT_EQ(Main.Ids(), QList<int>{WM_DATACHANGED});
}

TEST_F(BrowserTest, InterneDatensatzanzeigeShowsTheCurrentRecordReadAnew)
{
    Rollen w(IniFile());
    ProcessPosted();
    ASSERT_TRUE(LocateID(&w.dt, 102));
    ASSERT_TRUE(w.ax_InterneAnzeige->isEnabled());
    w.ax_InterneAnzeige->trigger();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().caption, QStringLiteral("Interne Datensatzanzeige"));
    // In headless mode the display arrives as a message, whose text is the statement that reads
    // the record again by its ID.
    EXPECT_EQ(ui->messages.first().text, QStringLiteral("SELECT * FROM QJ_ROLLE WHERE ID = 102"));
}

TEST_F(BrowserTest, TheLayoutKeepsThePanelWidthsAndTheOwnGridLayoutMark)
{
    // Noted inside the block, because the window is destroyed at its end and the file is read only
    // after that.
    int right = 0;
    {
        Rollen w(IniFile());
        ProcessPosted();
        EXPECT_FALSE(w.ax_GridLayoutSpeichern->isChecked());
        // The splitter needs a shown window of known size to have real widths. It scales the
        // requested sizes to the space there is, so the panel's actual width is read back instead
        // of assuming 300.
        w.resize(900, 500);
        w.show();
        w.Splitter1->setSizes({500, 300});
        right = w.pa_Right->width();
        ASSERT_NE(right, 496);
        // Switching the own layout on asks whether to load the last saved one. No leaves the panel
        // widths just set in place.
        ui->queueAnswer(UserInteraction::Button::No);
        w.ax_GridLayoutSpeichern->trigger();
        EXPECT_EQ(ui->messages.last().text, QStringLiteral("Wollen Sie das zuletzt gespeicherte Gridlayout laden?"));
    }
    const TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadString(QStringLiteral("TestListe"), QStringLiteral("pa_Right"), QString()), QString::number(right));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TestListe"), QStringLiteral("ax_GridLayoutSpeichern"), QString()),
              QStringLiteral("Ja"));

    // A second window with the same name, file and size must come up with the stored width and
    // mark.
    Rollen again(IniFile());
    again.resize(900, 500);
    again.show();
    ProcessPosted();
    EXPECT_TRUE(again.ax_GridLayoutSpeichern->isChecked());
    EXPECT_EQ(again.pa_Right->width(), right);
}

TEST_F(BrowserTest, TheRefreshButtonClearsTheSearchTermAndStaysOnTheRecord)
{
    Rollen w(IniFile());
    ProcessPosted();
    w.SetSuchbegriff(QStringLiteral("Team"));
    w.ShowRecordId = 101;
    ASSERT_TRUE(LocateID(&w.dt, 103));
    // Taken after SetSuchbegriff, which reloads by itself. The refresh must then load exactly
    // once, although it clears the search term as well.
    const int loads = w.Loads;
    w.navRefreshClick();
    EXPECT_EQ(w.Loads, loads + 1);
    EXPECT_EQ(w.ShowRecordId, 0);
    EXPECT_TRUE(w.Suchbegriff.isEmpty());
    EXPECT_EQ(GetCurrentID(&w.dt), 103);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(BrowserTest, TheBrowsePanelListRelocatesWithEveryRecordFetched)
{
    Liste<Td_BrowserZ> w(IniFile(), kRollen);
    ProcessPosted();
    const int loads = w.Loads;
    EXPECT_TRUE(w.Run());
    // Run loads twice on top of the load at opening.
    EXPECT_EQ(w.Loads, loads + 2);
    w.Relocate(103);
    EXPECT_TRUE(w.dt.allFetched());
    EXPECT_EQ(GetCurrentID(&w.dt), 103);
}

// Types the keys a, blank, b, Enter and Backspace into Grid.
template <class W>
void TypeSequence(W &w, QWidget *Grid)
{
    // The text matters as well as the key: Enter and Backspace also carry a character, which must
    // not end up in the search text.
    const struct {
        int key;
        QString text;
    } keys[] = {{Qt::Key_A, "a"}, {Qt::Key_Space, " "}, {Qt::Key_B, "b"}, {Qt::Key_Return, "\r"}, {Qt::Key_Backspace, "\b"}};
    for (const auto &k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
        QCoreApplication::sendEvent(Grid, &press);
        // sendEvent handles the key before it returns, so the status bar can be compared after
        // every single key.
        EXPECT_EQ(w.sb->PanelText(0), w.SuchText);
    }
}

TEST_F(BrowserTest, TypingAppendsTheBlankInThePlainGridListOnlyAndReloadsAtOnce)
{
    {
        SCOPED_TRACE("Td_Browser");
        Rollen w(IniFile());
        ProcessPosted();
        const int loads = w.Loads;
        TypeSequence(w, w.gr);
        EXPECT_EQ(w.SuchText, QStringLiteral("A "));
        // The text runs through A, "A " and "A B", stays the same on Enter and goes back to "A "
        // on Backspace: four changes, four loads.
        EXPECT_EQ(w.Loads - loads, 4);
    }
    {
        SCOPED_TRACE("Td_BrowserZ");
        Liste<Td_BrowserZ> w(IniFile(), kRollen);
        ProcessPosted();
        const int loads = w.Loads;
        // The keys go to the grid inside the browse panel. Here the blank is dropped, so the text
        // runs through A, AB and A, which makes three loads.
        TypeSequence(w, w.gr->Grid());
        EXPECT_EQ(w.SuchText, QStringLiteral("A"));
        EXPECT_EQ(w.Loads - loads, 3);
    }
}

TEST_F(BrowserTest, SuchbegriffReplacesTheFilterPanel)
{
    Rollen w(IniFile());
    ProcessPosted();
    // isHidden() is used because the window itself is not shown here: isVisible() would be false
    // for both widgets, whatever the code had done.
    EXPECT_TRUE(w.la_Suchbegriff->isHidden());
    EXPECT_FALSE(w.pa_Filter->isHidden());
    const int loads = w.Loads;
    w.SetSuchbegriff(QStringLiteral("Meier"));
    EXPECT_EQ(w.la_Suchbegriff->text(), QStringLiteral("Suchbegriff: Meier"));
    EXPECT_FALSE(w.la_Suchbegriff->isHidden());
    EXPECT_TRUE(w.pa_Filter->isHidden());
    w.SetSuchbegriff(QString());
    EXPECT_TRUE(w.la_Suchbegriff->isHidden());
    EXPECT_FALSE(w.pa_Filter->isHidden());
    // One load for setting the term and one for clearing it.
    EXPECT_EQ(w.Loads - loads, 2);
}

TEST_F(BrowserTest, ReloadMessageFromAnotherWindowReloadsAndTheBackActionLeavesForTheStartPage)
{
    Rollen browser(IniFile());
    Liste<Td_BrowserZ> browserZ(IniFile(), kRollen);
    ProcessPosted();
    const struct {
        const char *name;
        QWidget *form;
        // The two windows have different types, so the table holds a pointer to the counter and
        // can read it anew after each message.
        const int *loads;
    } windows[] = {{"Td_Browser", &browser, &browser.Loads}, {"Td_BrowserZ", &browserZ, &browserZ.Loads}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        const int before = *w.loads;
        // A window that finds its own handle in the message sent it itself and must not load
        // again. The handle 0 stands for another sender.
        SendWindowMessage(w.form, WM_RELOADLIST, WindowHandle(w.form));
        EXPECT_EQ(*w.loads, before);
        SendWindowMessage(w.form, WM_RELOADLIST, 0);
        EXPECT_EQ(*w.loads, before + 1);
    }

    browser.ax_Zurueck->trigger();
    browserZ.ax_Zurueck->trigger();
    ProcessPosted();
    // The two windows leave in different ways, the plain grid with WM_NAVIGATE and the browse
    // panel with WM_BACKTOSTART. The reloads before must have posted nothing to the main window.
    EXPECT_EQ(Main.Messages, (QList<BrowserMainRecorder::Message>{{WM_NAVIGATE, 1, 0}, {WM_BACKTOSTART, 0, 0}}));
}

class BrowserCountTest : public BrowserWindowTest {
protected:
    void Fill() override
    {
        // Gives IDs 1000 to 1249 with names Z1000 to Z1249. As no name repeats, the distinct
        // statement also returns 250 rows. The number has to exceed what a window fetches for
        // display, or the check on unfetched rows would prove nothing.
        for (int i = 0; i < 250; ++i)
            db.execute(QStringLiteral("insert into QJ_ADR (ID, KURZ) values (%1, 'Z%1')").arg(1000 + i));
    }
};

TEST_F(BrowserCountTest, LeftJoinIsCountedOnTheClientInTheBrowsePanelListOnly)
{
    const QString leftJoin = QStringLiteral("select A.ID, A.KURZ from QJ_ADR A left join QJ_KITA K on K.ID = A.KITA_ID "
                                            "where A.ID >= 1000");
    const QString distinct = QStringLiteral("select distinct KURZ from QJ_ADR where ID >= 1000");
    const QString plain = QStringLiteral("select ID, KURZ from QJ_ADR where ID >= 1000");
    // The last column says whether the window counts by fetching the rows itself. The left join is
    // the statement on which the two windows differ.
    const struct {
        const char *name;
        bool browsePanel;
        QString sql;
        bool client;
    } cases[] = {
        {"plain grid, left join", false, leftJoin, false},
        {"plain grid, distinct", false, distinct, true},
        {"browse panel, left join", true, leftJoin, true},
        {"browse panel, plain", true, plain, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Owns either type of window through their common base. dt and sb point into it and are
        // valid until the end of the pass.
        std::unique_ptr<QWidget> window;
        FbDataSet *dt = nullptr;
        TListStatusBar *sb = nullptr;
        if (c.browsePanel) {
            auto *w = new Liste<Td_BrowserZ>(IniFile(), c.sql);
            window.reset(w);
            dt = &w->dt;
            sb = w->sb;
        } else {
            auto *w = new Liste<Td_Browser>(IniFile(), c.sql);
            window.reset(w);
            dt = &w->dt;
            sb = w->sb;
        }
        ProcessPosted();
        // The count is the same whichever way it was made, so the check after it has to tell the
        // two apart.
        EXPECT_EQ(sb->PanelText(1), QStringLiteral("250"));
        // Counting on the client fetched every row; the server's count left them on the server.
        EXPECT_EQ(dt->allFetched(), c.client);
    }
}

}  // namespace
