/*
 * Follows templates through the engine to their final output, a written PDF or the preview. The
 * first test prints a serial letter with one page per record, writes the PDF and reads its text
 * back with an external tool. The second saves a printed report to a file, opens it in the preview
 * dialog and compares the pages. Its output hook is static and so shared by all previews, which is
 * why it is set and cleared around the run.
 */
#include "support/TemplateRun.h"

#include "jqn_RPVorschau.h"
#include "MissingComponent.h"
#include "Patience.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The text of one page of a PDF, read back with pdftotext (poppler-utils).
QString PdfPageText(const QString &Pdf, int Page)
{
    QProcess process;
    // Equal first and last page numbers limit the output to one page, and the final "-" sends it
    // to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(Page),
                                                QStringLiteral("-l"), QString::number(Page), Pdf, QStringLiteral("-")});
    // If the tool fails or the wait runs out, whatever has arrived is returned, so the callers'
    // text checks fail instead of hanging.
    process.waitForFinished(PatienceMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(TemplatePdf, ALetterPerRecordWithItsTextsOnItsPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        SKIP_WITHOUT_COMPONENT() << "pdftotext (poppler-utils) is not installed";
    TemplateRun run;
    const QStringList names{QStringLiteral("Anna Müller"), QStringLiteral("Bernd Weiß")};
    int record = 0;
    // record is captured by reference and is also the counter of the print loop below, so &NAME&
    // yields the name of the letter being printed.
    run.engine.OnVariable = [&](QObject *, const QString &Name, QString &Value) {
        if (Name == u"NAME")
            Value = names.value(record);
    };
    run.write(QStringLiteral("brief.txt"), QStringLiteral(".KOPF=20\r\n.FONT=Times New Roman,14\r\nKita Sonnenschein\r\n"
                                                          ".ENDKOPF\r\n.FONT=Arial,11\r\nLiebe(r) &NAME&,\\par\\par "
                                                          "die Gebühr für \\bMärz\\b0  beträgt 12,50 €.\\par "
                                                          "Seite &SNR&\r\n"));
    // The project spells the name in capitals although the file is brief.txt, so the print depends
    // on letter case not mattering.
    run.write(QStringLiteral("brief.prj"), QStringLiteral("BRIEF.TXT\r\n"));
    // The pre-scan has to succeed before the project is printed; it runs once for all records.
    ASSERT_TRUE(run.engine.BeforeDruckeProjekt(run.vorlagen, QStringLiteral("brief.prj")));
    run.report.OnPrint = [&](ReportWriter &r) {
        for (record = 0; record < names.size(); ++record) {
            // The break comes only between records, so two letters give exactly two pages and no
            // empty one.
            if (record > 0)
                r.NewPage();
            run.engine.DruckeProjekt(run.vorlagen, QStringLiteral("brief.prj"));
        }
    };
    run.report.Execute();
    const QString pdf = run.dir.filePath(QStringLiteral("serie.pdf"));
    run.report.Document().WritePdf(pdf);
    for (int page = 1; page <= 2; ++page) {
        const QString text = PdfPageText(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Kita Sonnenschein"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Liebe(r) %1,").arg(names[page - 1]))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("die Gebühr für März beträgt 12,50 €."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Seite %1").arg(page))) << text.toStdString();
    }
    EXPECT_EQ(run.report.Document().PageCount(), 2);
}

TEST(TemplatePdf, TheSamePagesInThePreview)
{
    TemplateRun run;
    run.write(QStringLiteral("t.txt"), QStringLiteral("Erste Seite\\par\r\n.PA\r\nZweite Seite &SNR&"));
    // The name must be set before the print, because the preview below loads its pages from this
    // file.
    run.report.FileName = run.dir.filePath(QStringLiteral("DRUCK.TMP"));
    const ReportDocument printed = run.print(QStringLiteral("t.txt"));
    QList<ReportDocument> shown;
    TVorschauDlg::Output = [&shown](TVorschauDlg &, const ReportDocument &Document, bool Preview) {
        EXPECT_TRUE(Preview);
        shown << Document;
        return true;
    };
    TVorschauDlg preview;
    preview.FileName = run.report.FileName;
    preview.Execute();
    // The hook refers to the local list shown, so it must not outlive this test.
    TVorschauDlg::Output = nullptr;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Pages, printed.Pages);
    // .PA starts the second page, and &SNR& there becomes 2.
    EXPECT_EQ(DocumentLines(shown[0]), QStringList({QStringLiteral("Erste Seite"), QStringLiteral("Zweite Seite 2")}));
}

}  // namespace
