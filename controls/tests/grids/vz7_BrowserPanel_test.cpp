// The browse panels: which commands the modes and read-only state offer, what the commands
// call, Save and Cancel while the store is edited, the columns made anew after a reopen, the
// link to the data source ending with either side, and the bars holding their caption and
// buttons whole at every font size.

#include "FbBandedHeader.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_BrowserPanel.h"
#include "vz7_Navigator.h"
#include "Exceptions.h"
#include "FbQuery.h"
#include "vz7_Parameter.h"
#include "support/GridTest.h"
#include "../support/Schriftgroessen.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tests build their own panels on a shared store and read the result from the buttons, from
// the list of calls the handlers fill, or from the store. The select takes a limit, so that a test
// can reopen the store with both records or with none.
class vz7_BrowserPanelTest : public GridTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE BP (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))"),
            QStringLiteral("INSERT INTO BP VALUES (1, 'a')"),
            QStringLiteral("INSERT INTO BP VALUES (2, 'b')"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME FROM BP WHERE ID <= :MAXID ORDER BY ID"));
        ds.setUpdateSql(QStringLiteral("UPDATE BP SET NAME=:NAME WHERE ID=:OLD_ID"));
        Open(2);
    }
    void Open(int maxId)
    {
        // Closed first, so that the select runs anew with the new limit: Open(2) gives both
        // records, Open(0) an empty store.
        ds.close();
        ds.param(QStringLiteral("MAXID")).setInt(maxId);
        ds.open();
    }
    // Offered commands: N, E, D for the buttons shown, + their menu items agreeing.
    static QString Offered(const TvzkCustomBrowserPanel &panel)
    {
        QString text;
        // Adds the letter or a dash for one command and checks on the way that button and menu
        // item agree. isHidden is asked because most panels here are never shown, which would make
        // isVisible false for every button.
        const auto one = [&](QToolButton *button, QAction *item, QChar letter) {
            EXPECT_EQ(!button->isHidden(), item->isVisible()) << letter.toLatin1();
            text += !button->isHidden() ? letter : u'-';
        };
        one(panel.NewButton(), panel.NewItem(), u'N');
        one(panel.EditButton(), panel.EditItem(), u'E');
        one(panel.DeleteButton(), panel.DeleteItem(), u'D');
        text += !panel.OKButton()->isHidden() ? u'S' : u'-';
        text += !panel.CancelButton()->isHidden() ? u'C' : u'-';
        return text;
    }
    // The handlers stay on the panel after this returns and refer to the caller's list, which must
    // therefore live as long as they can be called.
    static void Assign(TvzkCustomBrowserPanel &panel, QStringList &calls)
    {
        panel.OnNewClick = [&](QObject *) { calls << QStringLiteral("new"); };
        panel.OnEditClick = [&](QObject *) { calls << QStringLiteral("edit"); };
        panel.OnDeleteClick = [&](QObject *) { calls << QStringLiteral("delete"); };
    }

    QStringList calls;
};

}  // namespace

TEST_F(vz7_BrowserPanelTest, ModesAndReadOnlyDecideTheOfferedCommands)
{
    TvzkBrowserCxPanel panel;
    panel.OnNewClick = [&](QObject *) { calls << QStringLiteral("new"); };
    // It does nothing, but being assigned is what makes Delete an offered command.
    panel.OnDeleteClick = [&](QObject *) {};
    auto *changing = new QAction(QStringLiteral("Ändern"), &panel);
    // The tag is what read-only goes by for added actions: the tagged one disappears with it, the
    // untagged one stays.
    SetComponentTag(changing, 100);
    auto *printing = new QAction(QStringLiteral("Drucken"), &panel);
    panel.AddPopupAction(changing);
    panel.AddPopupAction(printing);

    panel.SetBrowserPanelModus(bp_RowSelect);
    EXPECT_EQ(Offered(panel), QStringLiteral("N-D--"));  // no OnEditClick: no Edit
    panel.SetvzkReadOnly(true);
    EXPECT_EQ(Offered(panel), QStringLiteral("-----"));
    EXPECT_FALSE(changing->isVisible());
    EXPECT_TRUE(printing->isVisible());
    // Brings back the same set as before and no more: Edit, which has no handler, stays away.
    panel.SetvzkReadOnly(false);
    EXPECT_EQ(Offered(panel), QStringLiteral("N-D--"));
    EXPECT_TRUE(changing->isVisible());

    panel.SetBrowserPanelModus(bp_Editing);
    // In this mode Save and Cancel replace the record commands, although New and Delete have
    // handlers.
    EXPECT_EQ(Offered(panel), QStringLiteral("---SC"));
    panel.SetvzkReadOnly(true);
    EXPECT_EQ(Offered(panel), QStringLiteral("-----"));
}

TEST_F(vz7_BrowserPanelTest, UnassignedNewIsNeitherShownNorReachedByInsert)
{
    TvzkBrowserPanel panel;
    panel.OnEditClick = [&](QObject *) { calls << QStringLiteral("edit"); };
    panel.SetBrowserPanelModus(bp_RowSelect);
    panel.SetvzkReadOnly(false);
    panel.SetDataSource(&source);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    panel.Grid()->setFocus();
    QTest::keyClick(panel.Grid(), Qt::Key_Insert);
    // F2 shows that keys do reach the panel, so that the missing "new" is not just a key that got
    // lost.
    QTest::keyClick(panel.Grid(), Qt::Key_F2);
    EXPECT_EQ(calls, QStringList{QStringLiteral("edit")});
    EXPECT_FALSE(panel.NewItem()->isVisible());
}

TEST_F(vz7_BrowserPanelTest, EditOnAnEmptyStoreRunsNewAndDeleteCallsNothing)
{
    TvzkBrowserCxPanel panel;
    Assign(panel, calls);
    panel.SetDataSource(&source);
    panel.EditClick(panel.EditButton());
    panel.DeleteClick(panel.DeleteButton());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("edit"), QStringLiteral("delete")}));

    calls.clear();
    // No records from here on: Edit turns into New, and Delete, with nothing to delete, calls no
    // handler.
    Open(0);
    panel.EditClick(panel.EditButton());
    panel.DeleteClick(panel.DeleteButton());
    EXPECT_EQ(calls, QStringList{QStringLiteral("new")});
}

TEST_F(vz7_BrowserPanelTest, AFailingEventStopsTheCommand)
{
    TvzkBrowserCxPanel panel;
    panel.SetDataSource(&source);
    panel.OnNewClick = [](QObject *) { throw Exception(QStringLiteral("Kein Platz mehr.")); };
    // The exception must end in the click itself: it becomes one message with its text, and one
    // that got out would fail the test.
    panel.NewClick(panel.NewButton());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages.front().text, QStringLiteral("Kein Platz mehr."));
}

TEST_F(vz7_BrowserPanelTest, SaveAndCancelFollowTheEditStateOrStayInTransactionModes)
{
    TvzkBrowserPanel panel;
    panel.SetBrowserPanelModus(bp_Editing);
    panel.SetDataSource(&source);
    // The store is open but not being edited, so there is nothing to save yet.
    EXPECT_FALSE(panel.OKButton()->isEnabled());
    ds.edit();
    EXPECT_TRUE(panel.OKButton()->isEnabled());
    EXPECT_TRUE(panel.CancelButton()->isEnabled());
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("x"));
    ds.post();
    EXPECT_FALSE(panel.OKButton()->isEnabled());
    EXPECT_FALSE(panel.CancelButton()->isEnabled());

    // In the transaction mode the buttons stay enabled after the post, where in bp_Editing the
    // post has just disabled them.
    panel.SetBrowserPanelModus(bp_EditTransaction);
    ds.edit();
    ds.post();
    EXPECT_TRUE(panel.OKButton()->isEnabled());
    EXPECT_TRUE(panel.CancelButton()->isEnabled());
}

TEST_F(vz7_BrowserPanelTest, PlainGridOptionsOfEachMode)
{
    // The multi-select values are 4096 above their single-row partners: 1916 + 4096 = 6012 and
    // 1663 + 4096 = 5759. The transaction modes, asked with true, are 3 below the editing ones:
    // 1663 - 3 = 1660 and 5759 - 3 = 5756.
    EXPECT_EQ(TvzkBrowserPanel::ModeOptions(bp_RowSelect, false), 1916u);
    EXPECT_EQ(TvzkBrowserPanel::ModeOptions(bp_RowMultiSelect, false), 6012u);
    EXPECT_EQ(TvzkBrowserPanel::ModeOptions(bp_Editing, false), 1663u);
    EXPECT_EQ(TvzkBrowserPanel::ModeOptions(bp_EditTransaction, true), 1660u);
    EXPECT_EQ(TvzkBrowserPanel::ModeOptions(bp_EditMultiSelect, false), 5759u);
    EXPECT_EQ(TvzkBrowserPanel::ModeOptions(bp_EditMultiTransaction, true), 5756u);

    TvzkBrowserPanel panel;
    panel.SetBrowserPanelModus(bp_RowMultiSelect);
    // The mode must also reach the Qt view: several rows, whole rows only, and no way to start an
    // editor.
    EXPECT_EQ(panel.Grid()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(panel.Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(panel.Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(vz7_BrowserPanelTest, EnterPostsOnlyInEditingMode)
{
    TvzkBrowserPanel panel;
    panel.SetDataSource(&source);
    // The mode that must not post comes first and leaves the store in Edit; the second round goes
    // on from there, and its Enter posts.
    for (TvzkBrowserPanelModus mode : {bp_EditMultiSelect, bp_Editing}) {
        panel.SetBrowserPanelModus(mode);
        ds.edit();
        ds.field(QStringLiteral("NAME")).setText(QStringLiteral("neu"));
        QTest::keyClick(panel.Grid(), Qt::Key_Return);
        EXPECT_EQ(ds.state(), mode == bp_Editing ? FbDataSetState::Browse : FbDataSetState::Edit) << mode;
    }
}

TEST_F(vz7_BrowserPanelTest, PlainCellColoursLeaveTheSelectedRowAlone)
{
    TvzkBrowserPanel panel;
    panel.OnGetColor = [](QObject *) { return QColor(0, 0, 128); };
    panel.SetDataSource(&source);
    // Asks for the style directly, without painting. The handler gave only the background, so the
    // white text on it is the panel's own choice.
    const FbCellStyle *style = panel.Grid()->OnGetContentStyle(1, 1);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Color, QColor(0, 0, 128));
    EXPECT_EQ(style->TextColor, QColor(Qt::white));

    panel.resize(300, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.Grid()->selectRow(0);
    // The style alone does not show what is painted, so the selected and the unselected row are
    // compared in a picture of the grid.
    const QImage image = panel.Grid()->grab().toImage();
    const auto background = [&](int row) {
        const QRect cell = panel.Grid()->visualRect(panel.Grid()->model()->index(row, 1));
        // Taken 3 pixels from the right edge, clear of the short text at the left. visualRect
        // counts from the viewport while the picture includes the headers, hence the mapping.
        return image.pixelColor(panel.Grid()->viewport()->mapTo(panel.Grid(), QPoint(cell.right() - 3, cell.center().y())));
    };
    EXPECT_EQ(background(1), QColor(0, 0, 128));
    // Row 0 is selected and must keep its selection colour, although the handler returns its blue
    // for every cell.
    EXPECT_NE(background(0), QColor(0, 0, 128));
}

TEST_F(vz7_BrowserPanelTest, CxColumnsAreMadeAnewOnceAfterAReopen)
{
    TvzkBrowserCxPanel panel;
    int rebuilt = 0;
    panel.OnAfterCreateAllItems = [&](QObject *Sender) {
        EXPECT_EQ(Sender, &panel);
        // Column settings do not outlive the rebuild, so this event is the place to hide a column;
        // the check after the reopen shows that it holds.
        panel.SetColumnVisibleByName(QStringLiteral("ID"), false);
        ++rebuilt;
    };
    panel.SetDataSource(&source);
    ds.close();
    ds.open();
    // One event for connecting, closing and reopening together.
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(panel.View()->isColumnHidden(panel.FindColumn(QStringLiteral("ID"))));
    ds.next();
    ds.edit();
    ds.cancel();
    // Moving and editing change the store's state too, but must not make the columns anew.
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(vz7_BrowserPanelTest, AutoRefreshRefreshesTheDetailStoreInCxAndTheMasterInPlain)
{
    // A refresh runs the select again: a row added meanwhile appears.
    FbDataSource master;
    const auto added = [&] {
        FbQuery query(transaction);
        query.setSql(QStringLiteral("INSERT INTO BP VALUES (3, 'c')"));
        query.execute();
        // The limit of 5 lets the new record 3 through, so the store now holds one record more
        // than with Open(2).
        Open(5);
        ds.fetchAll();
        return ds.recordCount();
    };
    const int before = added();
    // Works in the same transaction as the insert, so it finds the record that was added there.
    FbQuery remove(transaction);

    TvzkBrowserCxPanel cx;
    // The handler deletes behind the store's back: the count drops only if the select runs again,
    // and so shows whether the panel refreshed.
    cx.OnNewClick = [&](QObject *) { remove.setSql(QStringLiteral("DELETE FROM BP WHERE ID = 3")); remove.execute(); };
    cx.SetDataSource(&source);
    cx.NewClick(cx.NewButton());  // a master store: no refresh
    ds.fetchAll();
    // The record is gone from the table but still in the store, as nothing ran the select again;
    // fetchAll only completes what was already selected.
    EXPECT_EQ(ds.recordCount(), before);
    // The master has no store of its own; being set is enough to make this a detail store.
    source.SetMasterSource(&master);
    cx.NewClick(cx.NewButton());  // a detail store: refreshed
    ds.fetchAll();
    // The second click deletes nothing more; the count falls by one because the refresh now
    // notices the first deletion.
    EXPECT_EQ(ds.recordCount(), before - 1);
}

TEST_F(vz7_BrowserPanelTest, ThePanelAndItsSourceMayGoInEitherOrder)
{
    {
        auto *panel = new TvzkBrowserCxPanel;
        auto *own = new FbDataSource(&ds);
        panel->SetDataSource(own);
        // The panel goes while its source is still alive and bound to the store, so its
        // connections have to end with it.
        delete panel;
        ds.edit();  // the source's signals reach no panel
        ds.cancel();
        delete own;
    }
    {
        TvzkBrowserPanel panel;
        auto *own = new FbDataSource(&ds);
        panel.SetDataSource(own);
        // Now the source goes first: the panel and its navigator each keep a pointer to it, and
        // both must be cleared.
        delete own;
        EXPECT_EQ(panel.DataSource(), nullptr);
        EXPECT_EQ(panel.Navigator()->DataSource(), nullptr);
        // A command without a source must simply come back.
        panel.EditClick(panel.EditButton());
        ds.edit();
        ds.cancel();
    }
}

TEST_F(vz7_BrowserPanelTest, BarsHoldTheirCaptionAndButtonsWholeAtEveryFontSize)
{
    // Has a name so that it lives to the end of the test; an unnamed object would be gone after
    // this line.
    const Schriftgroessen::Eingeschaltet on;
    // Narrower than the three buttons at the largest font: they go on to a second row.
    const QSize room(420, 300);
    for (const int size : Schriftgroessen::Groessen) {
        for (const bool cx : {true, false}) {
            QWidget host;
            auto *layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            // Both panels are handled through their common base class; the cast gives the two
            // branches one type. The host owns the panel and deletes it at the end of each round.
            TvzkCustomBrowserPanel *panel = cx ? static_cast<TvzkCustomBrowserPanel *>(new TvzkBrowserCxPanel(&host))
                                               : new TvzkBrowserPanel(&host);
            layout->addWidget(panel);
            Assign(*panel, calls);
            panel->SetCaption(QStringLiteral("Rechte des Bearbeiters"));
            panel->SetPanelButtonVisible(true);
            panel->SetBrowserPanelModus(bp_RowSelect);
            // Applied after the caption and the buttons are in place, so the bars have to follow a
            // change of font and not just start with it.
            ApplyFontSizeTo(&host, size);
            const QString name = cx ? QStringLiteral("browsercxpanel") : QStringLiteral("browserpanel");
            // Each shown whole (no parent cuts any of it off), as high as it asks and wider
            // than its caption.
            const auto expectWhole = [&](const QString &Shot, const QList<QToolButton *> &Buttons) {
                Schriftgroessen::ErwartePasst(host, Shot, size, {panel->CaptionLabel()}, room);
                for (QWidget *widget : QList<QWidget *>{panel->CaptionLabel()} + QList<QWidget *>(Buttons.begin(), Buttons.end())) {
                    QRect shown = widget->rect();
                    // Goes up to the host, moving the rectangle into each parent's coordinates and
                    // cutting it to that parent. What is left is the part that shows: a button 100
                    // wide at x = 350 in a parent 420 wide keeps 70 and fails the comparison
                    // below.
                    for (const QWidget *inner = widget; inner != &host; inner = inner->parentWidget())
                        shown = shown.translated(inner->pos()) & inner->parentWidget()->rect();
                    EXPECT_EQ(shown.size(), widget->size()) << Shot.toStdString() << ' ' << size << " pt: "
                                                            << widget->property("text").toString().toStdString();
                }
                for (const QToolButton *button : Buttons) {
                    // The assertion leaves only the lambda, not the test: the remaining modes and
                    // sizes are still tried.
                    ASSERT_TRUE(button->isVisible());
                    EXPECT_GE(button->height(), button->sizeHint().height());
                    // The caption's width plus 4 pixels, so that the text does not touch the
                    // button's edges.
                    EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 4);
                }
            };
            expectWhole(name, {panel->NewButton(), panel->EditButton(), panel->DeleteButton()});
            // The same panel changes its mode at this font size, so the bar has to make room for
            // another set of buttons.
            panel->SetBrowserPanelModus(bp_Editing);
            expectWhole(name + QStringLiteral("-bearbeiten"), {panel->OKButton(), panel->CancelButton()});
        }
    }
}
