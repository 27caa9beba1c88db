// The holiday window on the program's database: the staff list, the entitlement tab of the
// current staff member with the days taken and planned, the captions of the staff member's
// tabs and their buttons at every font size, and its pictures.

#include "AdressDialoge.h"
#include "am_MitHisFrame.h"
#include "am_MitUrlaubFrame.h"
#include "am_UrlaubsBrowser.h"
#include "support/AttendanceTest.h"

#include "FbDataSet.h"
#include "FbGridView.h"
#include "dm_Fast.h"
#include "vz7_BrowserCxPanel.h"

#include <QDir>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Shows the real holiday window with a few staff members and checks its data and its layout. The
// main list picks the current person; DoAfterScrollDelayed then brings the tabs in line with that
// person, and their data sets, column captions and buttons are examined. Events are processed
// after each change of tab or font, because Qt lays widgets out only then. Pictures are saved on
// request and do not affect the result.
const auto *const amUrlaubsBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class UrlaubsBrowser : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        InstallAdressDialoge();
    }
    // The captions of the shown columns of a tab's list, in order.
    static QStringList Titel(Tam_MitarbeiterFrame &Frame)
    {
        // Hidden columns are left out, so a test compares exactly what a user reads from left to
        // right.
        FbGridView *view = Frame.bp->View();
        QStringList titel;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                titel << view->model()->headerData(c, Qt::Horizontal).toString();
        return titel;
    }
};

TEST_F(UrlaubsBrowser, ListsTheStaffAndTheirEntitlements)
{
    const int anna = Mitarbeiter(QStringLiteral("Anna"));
    Mitarbeiter(QStringLiteral("Bernd"));
    // Stored before LoadAll, so that the reload can take the new value in.
    dmPAR().SetString(QStringLiteral("MITUFORMEL"), QStringLiteral("U;"));
    dmFast().LoadAll();
    Exec(QStringLiteral("INSERT INTO QJ_MITURLAUB (ID, MIT_ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO) "
                        "VALUES (GEN_ID(QJ_MITURLAUB, 1), %1, '2025', 30, 2, 0)").arg(anna));
    tr().commit();
    Eintrag(QStringLiteral("M"), anna, D(2025, 3, 3), QStringLiteral("U"));  // before the working date
    Eintrag(QStringLiteral("M"), anna, D(2025, 8, 4), QStringLiteral("U"));  // after it

    auto browser = std::make_unique<Tam_UrlaubsBrowser>();
    browser->resize(1000, 650);
    browser->show();
    QCoreApplication::processEvents();
    // Showing the window has opened the staff list; the checks below need its current record.
    ASSERT_TRUE(browser->dt.isOpen());
    EXPECT_EQ(browser->dt.recordCount(), 2);
    EXPECT_EQ(browser->AktuelleID(), anna);
    // Called directly, so that the tabs belong to Anna before they are read, without waiting for
    // the window to do it.
    browser->DoAfterScrollDelayed();
    browser->pc->setCurrentWidget(browser->pc_Urlaub);
    QCoreApplication::processEvents();
    FbDataSet &urlaub = browser->UrlaubFrame->dt;
    ASSERT_TRUE(urlaub.isOpen());
    // The entry of 3 March is taken. VERPLANT counts both entries, past and future, and the
    // remainder is 30 + 2 + 0 - 2 = 30.
    EXPECT_EQ(urlaub.field(QStringLiteral("ABGEGOLTEN")).asInt(), 1);
    EXPECT_EQ(urlaub.field(QStringLiteral("VERPLANT")).asInt(), 2);
    EXPECT_EQ(urlaub.field(QStringLiteral("RESTURLAUB")).asInt(), 30);
    // Both texts have to be treated as plain search words. If the quote in the second one ended
    // the word, the condition '1'='1' would match both persons and the count would not be 0.
    for (const QString &text : {QString(300, u'A'), QStringLiteral("x' OR '1'='1")}) {
        SCOPED_TRACE(text.left(20).toStdString());
        browser->SuchText = text;
        EXPECT_NO_THROW(browser->LoadData()) << "a search text matching nothing finds nothing";
        EXPECT_EQ(browser->dt.recordCount(), 0);
    }
    // Names the folder for the pictures; when it is unset or empty, none are written.
    const QString ordner = qEnvironmentVariable("ORGA_SCREENSHOTS");
    if (!ordner.isEmpty())
        browser->grab().save(QDir(ordner).filePath(QStringLiteral("urlaubsplanung.png")));
}

TEST_F(UrlaubsBrowser, TheStaffTabsNameTheirColumnsAndShowTheirButtonsAtEveryFontSize)
{
    const int anna = Mitarbeiter(QStringLiteral("Anna"));
    Exec(QStringLiteral("INSERT INTO QJ_MITURLAUB (ID, MIT_ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO) "
                        "VALUES (GEN_ID(QJ_MITURLAUB, 1), %1, '2025', 30, 2, 1.5)").arg(anna));
    tr().commit();
    auto browser = std::make_unique<Tam_UrlaubsBrowser>();
    browser->resize(1024, 740);
    browser->show();
    QCoreApplication::processEvents();
    browser->DoAfterScrollDelayed();
    QCoreApplication::processEvents();
    // Compared as a whole list, so a renamed, moved, additional or missing column fails the test.
    EXPECT_EQ(Titel(*browser->UrlaubFrame),
              QStringList({"Jahr", "Urlaub", "Alter Urlaub", "Zeitkonto", "abgegolten", "verplant", "Resturlaub"}));
    EXPECT_EQ(Titel(*browser->MitHisFrame), QStringList({"Einrichtung", "von", "bis", "Arbeitsstunden"}));
    const QString ordner = qEnvironmentVariable("ORGA_SCREENSHOTS");
    for (int punkt : {9, 12, 16, 24}) {
        SCOPED_TRACE(punkt);
        // Changing only the size of the window's own font keeps its family; child widgets without
        // a font of their own inherit the new size.
        QFont font = browser->font();
        font.setPointSize(punkt);
        browser->setFont(font);
        // Visits each page once per size so that each is laid out with the new font, even when no
        // picture is wanted.
        for (int seite = 0; seite < browser->pc->count(); ++seite) {
            browser->pc->setCurrentIndex(seite);
            QCoreApplication::processEvents();
            if (!ordner.isEmpty())
                browser->grab().save(QDir(ordner).filePath(QStringLiteral("urlaubsplanung-%1-%2pt.png").arg(seite).arg(punkt)));
        }
        // The casts give both frames their common base type, which the braced list needs in order
        // to have one element type.
        for (Tam_MitarbeiterFrame *frame : {static_cast<Tam_MitarbeiterFrame *>(browser->UrlaubFrame),
                                            static_cast<Tam_MitarbeiterFrame *>(browser->MitHisFrame)}) {
            QWidget *leiste = frame->bp->BottomPanel();
            QToolButton *neu = frame->bp->NewButton();
            // isHidden() and not isVisible(): a widget on a tab that is not in front is never
            // visible, but counts as hidden only if it was hidden itself.
            EXPECT_FALSE(leiste->isHidden());
            EXPECT_FALSE(neu->isHidden());
            // sizeHint() is the room the button needs for its content in the current font;
            // anything smaller would cut it off.
            EXPECT_GE(neu->height(), neu->sizeHint().height());
            EXPECT_GE(neu->width(), neu->sizeHint().width());
            EXPECT_LE(neu->geometry().bottom(), leiste->height());
        }
        // The entitlement tab is narrow at a large font: its buttons go on to a further row
        // rather than past the tab's right edge.
        browser->pc->setCurrentWidget(browser->pc_Urlaub);
        // Brings the tab to the front and settles its layout before button positions are measured.
        QCoreApplication::processEvents();
        TvzkBrowserCxPanel *panel = browser->UrlaubFrame->bp;
        for (QToolButton *knopf : {panel->NewButton(), panel->EditButton(), panel->DeleteButton()}) {
            SCOPED_TRACE(knopf->text().toStdString());
            EXPECT_FALSE(knopf->isHidden());
            EXPECT_GE(knopf->width(), knopf->sizeHint().width());
            // The button's rectangle is mapped into the tab page and into the window, and must lie
            // fully inside both: a page wider than the window could contain a button that the user
            // still cannot see.
            for (QWidget *rahmen : {browser->pc_Urlaub, static_cast<QWidget *>(browser.get())})
                EXPECT_TRUE(rahmen->rect().contains(QRect(knopf->mapTo(rahmen, QPoint(0, 0)), knopf->size())));
        }
    }
}

}  // namespace
