// The grid frame on a tab sheet: made without AutoColumns it shows the banded view its
// descendant designed; made with AutoColumns it shows the table view with one column per
// field of whatever statement was opened last. Its export and its printout take the shown
// view; "Interne Datensatzanzeige" shows the current record.

#include "dFrameCxGridPanel.h"

#include "../../../printing/tests/support/PrintCapture.h"
#include "../forms/support/FormsTest.h"
#include "dm_FastReport.h"
#include "FbBandedHeader.h"
#include "FbGridView.h"
#include "SmallDisk.h"
#include "vz7_fib.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a tab-sheet grid frame against three committed QJ_ADR rows and checks what its actions
// leave behind. A descendant supplies the designed columns and the statement; its LoadData opens
// that statement on dt, and the shown view reads the rows through ds. Tests then trigger the
// frame's actions and read the outcome from the view's model, the captured print run, the written
// file or the collected messages. Save dialogs are modal, so the handler that answers one has to
// be registered before the click that opens it.
const auto *const frameCxGridPanelApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Income lines as the cash book's frames show them: a designed banded view of two columns
// under one band, the statement chosen by the test.
class EinnahmenFrame : public Td_FrameCxGridPanel {
public:
    // The designed columns go into gvb whatever AutoColumns says, so both kinds of frame carry
    // them. SetDataSource comes before SetColumnBand because the indexes 0 and 1 there mean KURZ
    // and ORT by their place in the list just given.
    EinnahmenFrame(QWidget *TabSheet, bool ReadOnly, bool AutoColumns) : Td_FrameCxGridPanel(TabSheet, ReadOnly, AutoColumns)
    {
        const int band = gvb->BandedHeader()->AddBand(QStringLiteral("Adresse"));
        FbColumnDesc kurz;
        kurz.fieldName = QStringLiteral("KURZ");
        kurz.caption = QStringLiteral("Kurzname");
        FbColumnDesc ort;
        ort.fieldName = QStringLiteral("ORT");
        ort.caption = QStringLiteral("Ort");
        gvb->SetDataSource(ds, {kurz, ort});
        gvb->BandedHeader()->SetColumnBand(0, band);
        gvb->BandedHeader()->SetColumnBand(1, band);
    }
    // Read afresh at each LoadData, so a test can change it between two refreshes of the same
    // frame.
    QString Sql = QStringLiteral("SELECT * FROM QJ_ADR WHERE ORT = \"Rahmenstadt\" ORDER BY ID");
    void LoadData() override { OpenSQL(dt, Sql); }
};

// The tab widget owns sheet once it is added. Frames are locals of the test body with sheet as
// parent, so they are gone before the tabs are destroyed and sheet never deletes one itself.
class FrameCxGridPanel : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // arg replaces both places of %1, so id 2 gives the row ID 2 with KURZ 'Kurz2'.
        for (int id = 1; id <= 3; ++id)
            ExecSQL(Datenbank().qu,
                    QStringLiteral("INSERT INTO QJ_ADR (ID, KURZ, ORT) VALUES (%1, 'Kurz%1', 'Rahmenstadt')").arg(id));
        // Ends the transaction of the inserts, so that a later count of active write transactions
        // is not raised by the set-up.
        CommitIfActive(Datenbank().trMandant);
        sheet = new QWidget;
        tabs.addTab(sheet, QStringLiteral("Einnahmen"));
    }
    // The rows of a view's model once everything is fetched.
    static int Rows(const FbGridView *View)
    {
        // rowCount covers only the rows fetched so far, hence the loop before it. The view must
        // already have a model; unlike Titles, this does not check.
        QAbstractItemModel *model = View->model();
        while (model->canFetchMore({}))
            model->fetchMore({});
        return model->rowCount();
    }
    static QStringList Titles(const FbGridView *View)
    {
        QStringList titles;
        // A view without a model gives an empty list.
        for (int c = 0; View->model() && c < View->model()->columnCount(); ++c)
            titles << View->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }

    QTabWidget tabs;
    QWidget *sheet = nullptr;
};

TEST_F(FrameCxGridPanel, ActionsAndBothViewsAsBuilt)
{
    EinnahmenFrame frame(sheet, true, false);
    EXPECT_EQ(frame.parentWidget(), sheet);
    // No window title is set here, so the class's own name is the print title; the print test sets
    // one and gets that instead.
    EXPECT_EQ(frame.GetDruckTitel(), "d_FrameCxGridPanel");
    QStringList popup;
    for (QAction *item : frame.pu->actions())
        popup << item->text();
    // The lists are compared by position, so a reordered menu fails as well as a missing item.
    EXPECT_EQ(popup, (QStringList{"Ansicht drucken", "XLS-Export", "Interne Datensatzanzeige", "Anzeige erneuern"}));
    for (QAction *item : frame.pu->actions())
        EXPECT_EQ(ActionCategory(item), "cxGrid") << item->text().toStdString();
    EXPECT_EQ(frame.bb_XLS->text(), "XLS-Export");
    for (const FbGridView *view : {frame.gvb, frame.gvt})
        EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(FrameCxGridPanel, WithoutAutoColumnsTheDesignedBandedViewStays)
{
    EinnahmenFrame frame(sheet, true, false);
    EXPECT_FALSE(frame.AutoColumns());
    EXPECT_EQ(frame.LevelView(), frame.gvb);
    frame.ax_Refresh->trigger();
    ASSERT_TRUE(frame.dt.isOpen());
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0) << "the frame only reads";
    // SELECT * delivers more fields than the two designed columns, which shows that opening the
    // data set leaves the banded view's columns alone.
    EXPECT_GT(frame.dt.fieldCount(), 2);
    EXPECT_EQ(Titles(frame.gvb), (QStringList{"Kurzname", "Ort"}));
    EXPECT_EQ(Rows(frame.gvb), 3);
    EXPECT_EQ(frame.gvb->BandedHeader()->Band(0).Caption, "Adresse");
    // The table view was never bound, so it has no model at all, rather than an empty one.
    EXPECT_EQ(frame.gvt->model(), nullptr);
}

TEST_F(FrameCxGridPanel, WithAutoColumnsTheTableViewShowsEveryFieldOfTheLastStatement)
{
    const struct {
        bool readOnly;
        bool editing;
    } cases[] = {{true, false}, {false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.readOnly ? "read-only" : "editable");
        EinnahmenFrame frame(sheet, c.readOnly, true);
        EXPECT_EQ(frame.LevelView(), frame.gvt);
        EXPECT_EQ(frame.gvt->DataSource(), frame.ds);
        EXPECT_EQ(frame.gvt->DataOptions().Editing, c.editing);

        // Three fields now and two in the next statement: the second refresh has to drop the
        // earlier columns, not merely add ANZAHL to them.
        frame.Sql = QStringLiteral("SELECT ID, KURZ, ORT FROM QJ_ADR WHERE ORT = \"Rahmenstadt\"");
        frame.ax_Refresh->trigger();
        EXPECT_EQ(Titles(frame.gvt), (QStringList{"ID", "KURZ", "ORT"}));
        EXPECT_EQ(Rows(frame.gvt), 3);
        for (int column = 0; column < 3; ++column)
            EXPECT_FALSE(frame.gvt->isColumnHidden(column));

        frame.Sql = QStringLiteral("SELECT ORT, COUNT(*) AS ANZAHL FROM QJ_ADR WHERE ORT = \"Rahmenstadt\" GROUP BY ORT");
        frame.ax_Refresh->trigger();
        EXPECT_EQ(Titles(frame.gvt), (QStringList{"ORT", "ANZAHL"}));

        // Closing takes the columns away but leaves the model in place, so the view can be asked
        // for its column count.
        frame.dt.close();
        EXPECT_EQ(frame.gvt->model()->columnCount(), 0);
    }
}

TEST_F(FrameCxGridPanel, ExportWritesTheShownViewToTheChosenWorkbook)
{
    EinnahmenFrame frame(sheet, true, true);
    frame.LoadData();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("Einnahmen.xlsx"));
    QString proposed;
    QString title;
    // click returns only after the dialog is closed, so the answer is prepared first. A failed
    // ASSERT in here leaves just the lambda, not the test.
    WhenShown([&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->selectedFiles().value(0);
        title = dialog->windowTitle();
        dialog->selectFile(target);
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    frame.bb_XLS->click();
    EXPECT_EQ(title, "speichern als XLS-Datei");
    EXPECT_EQ(QFileInfo(proposed).fileName(), "Export.xlsx");
    // The size of a file that does not exist is 0, so this checks both that the workbook is there
    // and that it has content.
    EXPECT_GT(QFileInfo(target).size(), 0);
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->messages.last().text.contains(target));
}

// A workbook that cannot be written says why, and the file the user had under that name stays.
TEST_F(FrameCxGridPanel, AFailedExportGivesTheWritersReasonAndKeepsTheEarlierFile)
{
    EinnahmenFrame frame(sheet, true, true);
    frame.LoadData();
    QTemporaryDir folder;
    // A volume of its own lets the test run out of space without touching the real disk; where it
    // cannot be mounted the test is skipped.
    SmallDisk disk(folder.filePath(QStringLiteral("voll")), QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString target = disk.path() + QStringLiteral("/Einnahmen.xlsx");
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("die Liste von gestern");
    earlier.close();
    // Filled only after the earlier file is written and closed, since that file needs room itself.
    disk.fill();
    WhenShown([&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The target already exists, so accept would otherwise stop at a question about
        // overwriting it.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    frame.bb_XLS->click();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.last().text.startsWith(QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei")))
        << ui->messages.last().text.toStdString();
    EXPECT_TRUE(ui->messages.last().text.contains(QStringLiteral("Die Datei ") + target +
                                                  QStringLiteral(" kann nicht geschrieben werden.")));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The content must match byte for byte, so an export that emptied the target before finding
    // the disk full would fail here.
    EXPECT_EQ(kept.readAll(), "die Liste von gestern");
}

TEST_F(FrameCxGridPanel, PrintsTheShownViewUnderTheFramesTextAndShowsTheCurrentRecord)
{
    const struct {
        bool autoColumns;
        int columns;
    } cases[] = {{false, 2}, {true, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.autoColumns ? "table view" : "banded view");
        EinnahmenFrame frame(sheet, true, c.autoColumns);
        // The square brackets of the window title are expected as round ones on the page.
        frame.setWindowTitle(QStringLiteral("Einnahmen [2026]"));
        frame.Sql = QStringLiteral("SELECT ID, KURZ, ORT FROM QJ_ADR WHERE ORT = \"Rahmenstadt\" ORDER BY ID");
        frame.LoadData();
        // Made anew in each pass and before the trigger, so exactly one run belongs to this frame.
        PrintCapture printed;
        frame.ax_AnsichtDrucken->trigger();
        ASSERT_EQ(printed.runs.size(), 1);
        EXPECT_EQ(printed.runs[0].document.Pages[0].Texts().value(0), "Einnahmen (2026)");
        EXPECT_EQ(dmFastReport().ColumnCount(), c.columns);

        // The rows are ordered by ID, so the last one is ID 3, the number expected in the
        // statement below.
        frame.dt.last();
        frame.ax_Anzeige->trigger();
        ASSERT_FALSE(ui->messages.isEmpty());
        EXPECT_EQ(ui->messages.last().caption, "Interne Datensatzanzeige");
        EXPECT_EQ(ui->messages.last().text, "SELECT * FROM QJ_ADR WHERE ID = 3");
    }
}

}  // namespace
