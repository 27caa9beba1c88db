// The browse-panel frame on a tab sheet: its workbook export proposes the list's name in the
// documents folder, its popup menu prints the list under the frame's name, "Anzeige" shows the
// current record, and the descendant hears every move of the list while the scroll hook is on.

#include "dFrameBrowserCxPanel.h"

#include "../../../printing/tests/support/PrintCapture.h"
#include "../forms/support/FormsTest.h"
#include "dm_FastReport.h"
#include "dm_Recht.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_fib.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

const auto *const frameBrowserCxPanelApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A list of addresses as the program's frames are: it names its export when told to and
// counts the moves it hears.
class AdressFrame : public Td_FrameBrowserCxPanel {
public:
    explicit AdressFrame(QWidget *TabSheet) : Td_FrameBrowserCxPanel(TabSheet) {}
    QString ExportName;
    int Moves = 0;
    QString GetExportName() override { return ExportName.isEmpty() ? Td_FrameBrowserCxPanel::GetExportName() : ExportName; }
    void LoadData() override
    {
        OpenSQL(dt, QStringLiteral("SELECT ID, KURZ, ORT FROM QJ_ADR WHERE ORT = \"Rahmenstadt\" ORDER BY ID"));
        Td_FrameBrowserCxPanel::LoadData();
    }
    void DoAfterScroll() override { ++Moves; }
};

class FrameBrowserCxPanel : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        for (int id = 1; id <= 3; ++id)
            ExecSQL(Datenbank().qu,
                    QStringLiteral("INSERT INTO QJ_ADR (ID, KURZ, ORT) VALUES (%1, 'Kurz%1', 'Rahmenstadt')").arg(id));
        CommitIfActive(Datenbank().trMandant);
        sheet = new QWidget;
        tabs.addTab(sheet, QStringLiteral("Liste"));
    }
    // The file the save dialog proposes when the panel's item Item runs (the dialog is
    // cancelled), and the dialog's title.
    QString Proposed(QAction *Item, QString *Title = nullptr)
    {
        QString file;
        WhenShown([&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            file = dialog->selectedFiles().value(0);
            if (Title)
                *Title = dialog->windowTitle();
            dialog->reject();
        });
        Item->trigger();
        return file;
    }

    QTabWidget tabs;
    QWidget *sheet = nullptr;
};

TEST_F(FrameBrowserCxPanel, FillsItsSheetAndOffersTheStatementOnlyInTheAdministratorMode)
{
    AdressFrame frame(sheet);
    EXPECT_EQ(frame.parentWidget(), sheet);
    EXPECT_EQ(frame.objectName(), "d_FrameBrowserCxPanel");
    EXPECT_EQ(frame.GetDruckTitel(), "d_FrameBrowserCxPanel");
    EXPECT_FALSE(frame.bp->vzkAutoRefresh);
    EXPECT_EQ(frame.bp->BrowserPanelModus(), bp_RowSelect);
    EXPECT_EQ(frame.bp->DataSource(), frame.ds);
    const QList<QAction *> items = frame.bp->PopupMenu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.at(items.size() - 2)->text(), "Ansicht drucken");
    EXPECT_EQ(items.last()->text(), "SQLToClipboard");
    EXPECT_EQ(frame.ax_SQLToClipboard->toolTip(), "SQL-Anweisung ins Clipboard kopieren");
    EXPECT_TRUE(frame.bp->AnzeigeItem()->isVisible());

    // The statement is offered in the administrator mode only, from the next refresh on.
    frame.bp->OnRefreshClick(frame.bp);
    EXPECT_TRUE(frame.dt.isOpen());
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0) << "the frame only reads";
    EXPECT_FALSE(frame.ax_SQLToClipboard->isVisible());
    ui->queueInput(QStringLiteral("946"));
    dmRecht().SetAdminModus(true);
    frame.bp->OnRefreshClick(frame.bp);
    EXPECT_TRUE(frame.ax_SQLToClipboard->isVisible());
    frame.ax_SQLToClipboard->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("QJ_ADR")));
}

TEST_F(FrameBrowserCxPanel, ExportProposesTheListsNameAsWorkbookInTheDocumentsFolder)
{
    const struct {
        const char *name;
        QString exportName;
        QString file;
    } cases[] = {
        {"the frame's own name", QString(), "export_liste.xlsx"},
        {"a descendant's name without folder and extension, file-safe", "/tmp/Urlaub Müller.txt",
         "Urlaub_Müller.xlsx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AdressFrame frame(sheet);
        frame.ExportName = c.exportName;
        frame.LoadData();
        QString title;
        const QString proposed = Proposed(frame.bp->XLSNativeItem(), &title);
        EXPECT_EQ(title, "Speichern als XLS-Datei");
        EXPECT_EQ(QFileInfo(proposed).fileName(), c.file);
        // The shown-texts item runs the same export.
        EXPECT_TRUE(frame.bp->XLSItem()->isVisible());
        EXPECT_EQ(QFileInfo(Proposed(frame.bp->XLSItem())).fileName(), c.file);
    }
}

TEST_F(FrameBrowserCxPanel, EveryMoveReachesTheDescendantWhileTheScrollHookIsOn)
{
    AdressFrame frame(sheet);
    EXPECT_TRUE(frame.ScrollHookEnabled);
    frame.LoadData();
    const int afterOpen = frame.Moves;
    EXPECT_EQ(afterOpen, 1);
    frame.dt.next();
    frame.dt.next();
    EXPECT_EQ(frame.Moves, afterOpen + 2);
    frame.ScrollHookEnabled = false;
    frame.dt.first();
    EXPECT_EQ(frame.Moves, afterOpen + 2);
}

TEST_F(FrameBrowserCxPanel, PrintsThePanelsGridUnderItsNameAndShowsTheCurrentRecord)
{
    AdressFrame frame(sheet);
    frame.LoadData();
    frame.bp->SetColumnVisible(QStringLiteral("ORT"), false);
    PrintCapture printed;
    frame.ax_AnsichtDrucken->trigger();
    ASSERT_EQ(printed.runs.size(), 1);
    EXPECT_EQ(printed.runs[0].document.Pages[0].Texts().value(0), "d_FrameBrowserCxPanel");
    EXPECT_EQ(dmFastReport().ColumnCount(), 2);
    EXPECT_EQ(dmFastReport().RowCount(), 3 + 1);

    frame.dt.next();
    frame.bp->AnzeigeItem()->trigger();
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().caption, "Interne Datensatzanzeige");
    EXPECT_EQ(ui->messages.last().text, "SELECT * FROM QJ_ADR WHERE ID = 2");
}

}  // namespace
