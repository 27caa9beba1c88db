/*
 * Checks the print dialog by clicking its buttons in a running modal loop and looking at what was
 * recorded. ListPrint overrides the hooks of Td_DruckText and logs the calls, so a test can
 * compare the exact sequence, while PrintCapture holds the printed or previewed documents.
 * Printing goes through Execute(), which blocks until the dialog closes; the CSV export goes
 * through its action and a save dialog. In both cases the answer must be queued with a timer
 * before the blocking call starts.
 */
#include "dDruckText.h"

#include "Clocks.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "support/PrintCapture.h"
#include "ScopedEnvironment.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const auto *const dDruckTextApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A list print that records its hooks and prints BodyLines numbered lines.
class ListPrint : public Td_DruckText {
public:
    // PAR comes from the base class, whose constructor has run by then, so its file name can be
    // set here to one in the test's own folder.
    explicit ListPrint(const QString &iniFile) { PAR->DateiName = iniFile; }

    void DoPrintHeader(ReportWriter &report) override
    {
        calls << QStringLiteral("DoPrintHeader %1").arg(report.CurrentPage());
        // Read before anything is drawn, so it is the position handed to the hook; footerY is
        // taken in the same way.
        headerY = report.YPos;
        report.PrintLeft(QStringLiteral("Kopf"), report.LeftMargin);
    }
    bool CanPrint() override
    {
        calls << QStringLiteral("CanPrint");
        return allowed;
    }
    void DoBeforePrint(ReportWriter &report) override
    {
        // The base class does its part first, and the hook is logged only once that has returned.
        Td_DruckText::DoBeforePrint(report);
        calls << QStringLiteral("DoBeforePrint");
    }
    void DoPrint(ReportWriter &report) override
    {
        calls << QStringLiteral("DoPrint");
        // The body breaks the page itself when no whole line is left, so bodyLines decides how
        // many pages come out; 80 lines give two.
        for (int line = 1; line <= bodyLines; ++line) {
            if (report.LinesLeft() < 1)
                report.NewPage();
            report.PrintLn(QString::number(line));
        }
    }
    void DoNewPage(ReportWriter &report) override { calls << QStringLiteral("DoNewPage %1").arg(report.CurrentPage()); }
    void DoPrintFooter(ReportWriter &report) override
    {
        calls << QStringLiteral("DoPrintFooter %1").arg(report.CurrentPage());
        footerY = report.YPos;
        // The base class draws the standard footer, whose texts the tests look for.
        Td_DruckText::DoPrintFooter(report);
    }
    void DoAfterPrint(ReportWriter &report) override
    {
        Td_DruckText::DoAfterPrint(report);
        calls << QStringLiteral("DoAfterPrint");
    }
    void FillSheets() override
    {
        calls << QStringLiteral("FillSheets");
        // One row and two columns, filled by the two cells below.
        TvzkBlattObject *sheet = AddBlatt(QStringLiteral("Kinder"), QStringLiteral("Kinder"), 1, 2);
        sheet->SetCell(0, 0, ctTextLinks, 0, QStringLiteral("Anna"));
        sheet->SetCell(1, 0, ctBetrag, 0, QStringLiteral("1,50"));
    }

    QStringList calls;
    bool allowed = true;
    int bodyLines = 2;
    // -1 means that the hook has not run.
    double headerY = -1;
    double footerY = -1;
};

class DruckTextTest : public ::testing::Test {
protected:
    // The footer prints the working date, so it is fixed to 9 March 2026. The setting outlasts the
    // fixture object, hence the reset in the destructor.
    DruckTextTest() { Clocks::setWorkingDate(TDateTime::fromDate(QDate(2026, 3, 9))); }
    ~DruckTextTest() override { Clocks::setWorkingDate(TDateTime()); }

    // Shows the dialog modally; Action runs once its loop is up.
    bool execute(const QString &caption, const std::function<void()> &action)
    {
        // The timer fires only when Execute() runs its event loop; calling action directly would
        // act on a dialog not yet shown.
        QTimer::singleShot(0, &form, action);
        return form.Execute(caption);
    }

    QTemporaryDir folder;
    ScopedHeadless ui;
    PrintCapture capture;
    // Declared last because it needs folder, and because it is then destroyed first, before
    // capture and ui.
    ListPrint form{folder.filePath(QStringLiteral("test.ini"))};
};

TEST_F(DruckTextTest, PreviewRunsTheHooksInOrderWithHeaderAndStandardFooter)
{
    form.bodyLines = 80;
    ASSERT_TRUE(execute(QStringLiteral("Kinder: Liste"), [this] { form.bb_Vorschau->click(); }));
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.value(0).text.toStdString();
    EXPECT_FALSE(form.isVisible());
    // The footer of page 1 comes before page 2 opens, in the middle of DoPrint, which is logged
    // just once at its start.
    EXPECT_EQ(form.calls, QStringList({"CanPrint", "DoBeforePrint", "DoNewPage 1", "DoPrintHeader 1", "DoPrint",
                                       "DoPrintFooter 1", "DoNewPage 2", "DoPrintHeader 2", "DoPrintFooter 2",
                                       "DoAfterPrint"}));
    ASSERT_EQ(capture.runs.size(), 1);
    EXPECT_TRUE(capture.runs[0].preview);
    const ReportDocument &document = capture.runs[0].document;
    // The caption becomes the title, with colon and blank replaced by one underscore.
    EXPECT_EQ(document.Title, QStringLiteral("Kinder_Liste"));
    ASSERT_EQ(document.PageCount(), 2);
    const QStringList first = document.Pages[0].Texts();
    EXPECT_EQ(first.first(), QStringLiteral("Kopf"));
    EXPECT_EQ(first.at(1), QStringLiteral("1"));
    ASSERT_GE(first.size(), 3);
    // The footer ends the page with three texts: the program note, the page number and the date.
    const QStringList footer = first.mid(first.size() - 3);
    EXPECT_TRUE(footer[0].startsWith(QStringLiteral("Gedruckt mit ")));
    EXPECT_EQ(footer[1], QStringLiteral("1"));
    EXPECT_TRUE(footer[2].startsWith(QStringLiteral("09.03.2026 "))) << footer[2].toStdString();
    // On page 2 the page number is again the last text but one.
    EXPECT_EQ(document.Pages[1].Texts().mid(document.Pages[1].Texts().size() - 2, 1), QStringList({"2"}));

    // Header and footer are drawn in the margins: the header starts above TopMargin, the footer
    // below 287 mm, where the bottom margin of 10 mm begins.
    EXPECT_DOUBLE_EQ(form.headerY, form.HeaderTop());
    EXPECT_LT(form.HeaderTop(), form.RP.TopMargin);
    EXPECT_LT(form.footerY, form.FooterTop());
    EXPECT_GT(form.footerY, 297 - 10);
    EXPECT_FALSE(QFile::exists(form.ReportFile())) << "the temporary report file is deleted";
    EXPECT_TRUE(form.ax_Druck->isEnabled());
}

TEST_F(DruckTextTest, DruckenPrintsWithoutPreview)
{
    EXPECT_EQ(form.bb_OK->text(), QStringLiteral("Drucken"));
    EXPECT_EQ(form.ax_Druck->shortcut(), QKeySequence(Qt::Key_F2));
    ASSERT_TRUE(execute(QString(), [this] { form.bb_OK->click(); }));
    ASSERT_EQ(capture.runs.size(), 1);
    EXPECT_FALSE(capture.runs[0].preview);
}

TEST_F(DruckTextTest, RefusedPrintLeavesTheDialogOpenUntilCancelled)
{
    form.allowed = false;
    form.FooterOn = false;
    const bool printed = execute(QStringLiteral("Liste"), [this] {
        form.bb_Vorschau->click();
        EXPECT_TRUE(form.isVisible());
        // Printing is allowed again before the cancel, so the false result comes from the cancel
        // and not from CanPrint. The single logged call shows that cancelling does not ask again.
        form.allowed = true;
        form.bb_Cancel->click();
    });
    EXPECT_FALSE(printed);
    EXPECT_TRUE(capture.runs.isEmpty());
    EXPECT_EQ(form.calls, QStringList({"CanPrint"}));
    EXPECT_FALSE(form.bb_XLS->isVisible());
    EXPECT_FALSE(form.bb_CSVExport->isVisible());
}

TEST_F(DruckTextTest, WithoutFooterNoFooterLineIsPrinted)
{
    form.FooterOn = false;
    ASSERT_TRUE(execute(QStringLiteral("Liste"), [this] { form.bb_Vorschau->click(); }));
    ASSERT_EQ(capture.runs.size(), 1);
    // The exact list shows that header and body still print; only the footer texts are missing.
    EXPECT_EQ(capture.runs[0].document.Pages[0].Texts(), QStringList({"Kopf", "1", "2"}));
    EXPECT_FALSE(form.calls.contains(QStringLiteral("DoPrintFooter 1")));
}

// The save dialog of an export, answered with FileName (empty: cancelled) once it shows.
void AnswerSaveDialog(const QString &fileName)
{
    // Queued here and run inside the dialog's own event loop, so this function must be called
    // before whatever opens the dialog.
    QTimer::singleShot(0, [fileName] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no save dialog";
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        // The name typed into the dialog's own edit, as a user does.
        const QFileInfo file(fileName);
        dialog->setDirectory(file.absolutePath());
        // fileNameEdit is the object name in Qt's own dialog; a native dialog has no such child.
        QLineEdit *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(file.fileName());
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so it
        // still reaches the override.
        static_cast<QDialog *>(dialog)->accept();  // QFileDialog::accept, as its "Speichern" button
    });
}

class DruckTextExportTest : public DruckTextTest {
protected:
    DruckTextExportTest()
    {
        InitSysUnit();
        // The export tests trigger the action without Execute(), so no caption is passed and the
        // title is set by hand.
        form.setWindowTitle(QStringLiteral("Kinder"));
        form.ax_CSVExport->setVisible(true);
    }

    // Members are initialised before the constructor body, so the variable is set when
    // InitSysUnit() runs; folder belongs to the base class and exists by then.
    ScopedEnvironment config{"XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config")))};
};

TEST_F(DruckTextExportTest, CsvExportWritesTheFilledSheetToTheChosenFile)
{
    ASSERT_FALSE(IsDeveloperMachine());
    // isHidden() reads the button's own flag. isVisible() would be false in either case, since the
    // form is not shown here.
    EXPECT_FALSE(form.bb_CSVExport->isHidden());
    EXPECT_TRUE(form.bb_XLS->isHidden());
    const QString target = folder.filePath(QStringLiteral("Export.csv"));
    // Must come first: trigger() does not return until the save dialog has been answered.
    AnswerSaveDialog(target);
    form.ax_CSVExport->trigger();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\"Anna\";\"1,50\"\r\n"));
    // An export runs no page hooks; FillSheets stands where DoPrint would.
    EXPECT_EQ(form.calls, QStringList({"CanPrint", "DoBeforePrint", "FillSheets", "DoAfterPrint"}));
    EXPECT_TRUE(form.Blaetter().isEmpty()) << "cleared after the export";
}

TEST_F(DruckTextExportTest, CancelledSaveDialogWritesNothing)
{
    AnswerSaveDialog(QString());
    form.ax_CSVExport->trigger();
    // FillSheets comes only after a file is chosen, but DoAfterPrint still runs to match
    // DoBeforePrint.
    EXPECT_EQ(form.calls, QStringList({"CanPrint", "DoBeforePrint", "DoAfterPrint"}));
    EXPECT_TRUE(capture.runs.isEmpty());
}

}  // namespace
