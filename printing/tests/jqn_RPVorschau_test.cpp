/*
 * Follows a report from its saved file to the preview, the printer, a PDF or a mail. TVorschauDlg
 * loads the file and hands the document to its output, which PrintCapture replaces here;
 * TDruckenDlg and AskPageRange settle the page range; TDruckVorschauDlg is driven directly through
 * its buttons and methods. Pages() supplies the documents, each page carrying its own number as
 * text so that the tests can tell them apart.
 */
#include "jqn_RPVorschau.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqn_RPVorschau1.h"
#include "jqn_RPVorschau2.h"
#include "support/PrintCapture.h"
#include "vz7_sys_files.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const auto *const jqnRPVorschauApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Builds a report of count pages. The first page is already open when OnPrint runs, so NewPage
// comes only before the later ones: for 3 pages it is called twice. Document() is read after
// Execute, which runs the handler.
ReportDocument Pages(int count)
{
    ReportWriter report;
    report.Title = QStringLiteral("Test");
    report.OnPrint = [count](ReportWriter &r) {
        for (int page = 1; page <= count; ++page) {
            if (page > 1)
                r.NewPage();
            r.SetFont(QStringLiteral("Arial"), 20);
            r.PrintCenter(QStringLiteral("Seite %1").arg(page), r.PageWidth() / 2);
        }
    };
    report.Execute();
    return report.Document();
}

TEST(VorschauDlgTest, ZoomFactorAndStepAreKeptInTheirRange)
{
    struct Case {
        int factor, expectedFactor, inc, expectedInc;
    };
    // The factor is held between 10 and 200, with -1 kept as a value of its own. The step is at
    // least 10 and no larger than the factor: 50 becomes 30 at a factor of 30 but stays 50 at 100.
    // That is why the loop sets the factor first.
    const QList<Case> cases = {
        {5, 10, 10, 10}, {500, 200, 10, 10}, {-1, -1, 10, 10}, {150, 150, 5, 10}, {30, 30, 50, 30}, {100, 100, 50, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.factor);
        TVorschauDlg dialog;
        dialog.SetZoomFactor(c.factor);
        dialog.SetZoomInc(c.inc);
        EXPECT_EQ(dialog.ZoomFactor(), c.expectedFactor);
        EXPECT_EQ(dialog.ZoomInc(), c.expectedInc);
    }
}

class VorschauRunTest : public ::testing::Test {
protected:
    // The three handlers write into one list, so a test can check their order as well as whether
    // they ran.
    VorschauRunTest()
    {
        dialog.FileName = folder.filePath(QStringLiteral("DRUCK.TMP"));
        dialog.OnBeforePrint = [this](QObject *) { events << QStringLiteral("vorher"); };
        dialog.OnAfterPrintJob = [this](QObject *) { events << QStringLiteral("auftrag"); };
        dialog.OnAfterPrint = [this](QObject *) { events << QStringLiteral("nachher"); };
    }

    QTemporaryDir folder;
    ScopedHeadless ui;
    PrintCapture capture;
    TVorschauDlg dialog;
    QStringList events;
};

TEST_F(VorschauRunTest, PreviewAndPrintGetThePagesOfTheReportFile)
{
    // The file has to exist before Execute, since the dialog gets its pages from FileName and not
    // from a document in memory.
    Pages(2).Save(dialog.FileName);
    dialog.Execute();
    dialog.Print();
    ASSERT_EQ(capture.runs.size(), 2);
    EXPECT_TRUE(capture.runs[0].preview);
    EXPECT_FALSE(capture.runs[1].preview);
    EXPECT_EQ(capture.runs[0].document.PageCount(), 2);
    EXPECT_EQ(capture.runs[1].document.Pages[1].Texts(), QStringList({"Seite 2"}));
    EXPECT_EQ(events, QStringList({"vorher", "auftrag", "nachher", "vorher", "auftrag", "nachher"}));
}

TEST_F(VorschauRunTest, MissingReportFileRaisesAFileErrorBeforeAnythingShows)
{
    EXPECT_THROW(dialog.Execute(), EFileError);
    EXPECT_TRUE(capture.runs.isEmpty());
    // The first event fires before the missing file is noticed, and the exception then keeps the
    // other two from following.
    EXPECT_EQ(events, QStringList({"vorher"}));
}

TEST_F(VorschauRunTest, ANameWithoutFolderLiesInTheProgramsTemporaryFolder)
{
    dialog.FileName = QStringLiteral("DRUCK.TMP");
    // The name is appended without a separator, so GetProgTempDir() has to end in one.
    EXPECT_EQ(dialog.ReportFile(), GetProgTempDir() + QStringLiteral("DRUCK.TMP"));
}

TEST(DruckenDlgTest, OnlyAValidPageRangeCanBeConfirmed)
{
    struct Case {
        QString von, bis;
        bool accepted;
    };
    // With MaxSeite at 5, the refused cases are a reversed range, an end past the last page, a
    // start below 1 and a start that is no number.
    const QList<Case> cases = {
        {"1", "5", true}, {"2", "3", true}, {"3", "2", false}, {"1", "6", false}, {"0", "2", false}, {"x", "2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.von + u'-' + c.bis).toStdString());
        ScopedHeadless ui;
        TDruckenDlg dialog;
        dialog.MaxSeite = 5;
        dialog.show();
        dialog.VonSeite->setText(c.von);
        dialog.BisSeite->setText(c.bis);
        dialog.OKBtn->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // A refused range leaves the dialog open for correction and beeps once.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(ui->beeps, c.accepted ? 0 : 1);
    }
}

TEST(DruckenDlgTest, OnePageIsPrintedWithoutAsking)
{
    int von = 1;
    int bis = 1;
    EXPECT_TRUE(AskPageRange(von, bis));
    EXPECT_EQ(bis, 1);
}

// The document is declared before the window because the window is constructed from it.
class PreviewWindowTest : public ::testing::Test {
protected:
    ReportDocument document = Pages(3);
    TDruckVorschauDlg window{document};
};

TEST_F(PreviewWindowTest, StatusShowsPageAndZoomAndTheButtonsThatCanBeUsed)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Druckvorschau"));
    EXPECT_EQ(window.SeitenStatus->text(), QStringLiteral("Seite 1 von 3"));
    EXPECT_EQ(window.ZoomStatus->text(), QStringLiteral("100 %"));
    EXPECT_FALSE(window.btnAnfang->isEnabled());
    EXPECT_FALSE(window.btnZurueck->isEnabled());
    EXPECT_TRUE(window.btnVor->isEnabled());

    window.btnEnde->click();
    EXPECT_EQ(window.SeitenStatus->text(), QStringLiteral("Seite 3 von 3"));
    EXPECT_FALSE(window.btnVor->isEnabled());
    EXPECT_TRUE(window.btnZurueck->isEnabled());

    // The step down from 15 ends at the lower limit of 10, where the button switches itself off;
    // the upper limit of 200 does the same for the other button.
    window.SetZoom(15);
    window.KleinerButton->click();
    EXPECT_EQ(window.ZoomStatus->text(), QStringLiteral("10 %"));
    EXPECT_FALSE(window.KleinerButton->isEnabled());
    window.SetZoom(500);
    EXPECT_EQ(window.Zoom(), 200);
    EXPECT_FALSE(window.GroesserButton->isEnabled());
}

TEST_F(PreviewWindowTest, ShowsTheCurrentPageAtItsZoom)
{
    window.GotoPage(2);
    window.SpeedButton2->click();
    const QPixmap page = window.DruckVorschau->pixmap();
    // The page is 210 mm wide, which at 96 dpi and 100 % gives 210 / 25.4 * 96, about 794 pixels.
    // The tolerance of 1 covers rounding to whole pixels.
    EXPECT_NEAR(page.width(), 210 / 25.4 * window.logicalDpiX(), 1);
    window.SetZoom(50);
    EXPECT_NEAR(window.DruckVorschau->pixmap().width(), page.width() / 2, 1);
}

TEST_F(PreviewWindowTest, FitPageShowsTheWholePageWhenTheWindowOpens)
{
    window.FitPage = true;
    window.setWindowState(Qt::WindowNoState);
    // Checks both directions: the page must not exceed the viewport, and must fill more than 80 %
    // of its height, so a page drawn far too small fails too.
    const auto fits = [this] {
        const QSize shown = window.DruckVorschau->pixmap().size();
        const QSize room = window.Anzeige->viewport()->size();
        EXPECT_LE(shown.height(), room.height());
        EXPECT_LE(shown.width(), room.width());
        EXPECT_GT(shown.height(), room.height() * 0.8) << "as large as the room allows";
    };
    window.show();
    fits();
    EXPECT_LT(window.Zoom(), 100);
    window.resize(700, 500);  // the window settling after it opened
    fits();

    // This button sets 100 % and ends the fitting, so the next resize must leave the zoom alone.
    window.SpeedButton2->click();
    window.resize(600, 400);
    EXPECT_EQ(window.Zoom(), 100) << "a zoom of the user's stays";
}

TEST_F(PreviewWindowTest, SavedPdfGetsItsExtensionAndCountsAsDone)
{
    QTemporaryDir folder;
    // The extension is replaced, not appended: liste.txt is written as liste.pdf.
    window.SavePdf(folder.filePath(QStringLiteral("liste.txt")));
    EXPECT_TRUE(window.Done());
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(folder.filePath(QStringLiteral("liste.pdf"))), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 3);
}

TEST_F(PreviewWindowTest, EmailGetsThePdfInTheTemporaryFolderNamedDruckUnlessProposedOtherwise)
{
    QStringList sent;
    int pages = 0;
    // The PDF is read inside the handler because it is deleted once the handover ends; afterwards
    // only its path can be checked.
    window.OnSendEMail = [&](QObject *, QString &, QString &email, QString &subject, QString &, QString &file) {
        sent << email << subject << file;
        QPdfDocument read;
        if (read.load(file) == QPdfDocument::Error::None)
            pages = read.pageCount();
    };
    // Shown first, so that the later check for an invisible window proves that mailing closed it.
    window.show();
    window.EmailClick();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.mid(0, 2), QStringList({"", ""}));
    const QString pdf = sent[2];
    EXPECT_EQ(QFileInfo(pdf).fileName(), "Druck.pdf");
    EXPECT_TRUE(pdf.startsWith(GetProgTempDir())) << pdf.toStdString();
    EXPECT_EQ(pages, 3) << "the PDF is there while it is handed over";
    EXPECT_TRUE(window.Done());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "the PDF with its personal data is gone once handed over";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pdf).path())) << "and so is its folder";


    // The proposal fills in address, subject and file name through its reference parameters. The
    // proposed .txt name still ends up as .pdf.
    window.OnInitEMail = [](QObject *, QString &, QString &email, QString &subject, QString &, QString &file) {
        email = QStringLiteral("kita@example.org");
        subject = QStringLiteral("Liste");
        file = QStringLiteral("Kinder Liste.txt");
    };
    sent.clear();
    window.EmailClick();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.mid(0, 2), QStringList({"kita@example.org", "Liste"}));
    EXPECT_EQ(QFileInfo(sent[2]).fileName(), "Kinder Liste.pdf");
    EXPECT_FALSE(QFileInfo::exists(sent[2]));

    // A second mail while the first is still being handed over gets a file of its own.
    QString first;
    // The handler starts a second mail from within the first. Since first is set before the nested
    // call, that call takes the else branch and the nesting stops there. Both mails propose the
    // same file name, yet their paths must differ and the first file must survive.
    window.OnSendEMail = [&](QObject *, QString &, QString &, QString &, QString &, QString &file) {
        if (first.isEmpty()) {
            first = file;
            window.EmailClick();
        } else {
            EXPECT_NE(file, first);
            EXPECT_TRUE(QFileInfo::exists(first));
        }
    };
    window.EmailClick();
    // Shows that the handler ran at all; otherwise the checks inside it would be skipped
    // unnoticed.
    EXPECT_FALSE(first.isEmpty());
}

}  // namespace
