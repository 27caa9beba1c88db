// Printing on printers chosen by name, through a CUPS server the test starts itself.

#include "Exceptions.h"
#include "MissingComponent.h"
#include "PrintJob.h"
#include "QtPrinters.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dDruckVorlage.h"
#include "dm_DruckV.h"
#include "jqnEdit.h"
#include "support/RegistryTest.h"
#include "vz7_KeyComboBox.h"
#include "jqn_RPVorschau.h"
#include "jqn_RPVorschau1.h"
#include "jqn_RPVorschau2.h"
#include "support/CupsServer.h"
#include "vz7_sys_files.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const auto *const druckerApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// One server for the program: libcups keeps the server it first talked to. Its printers:
// "Standard" (the default) and "Buero".
CupsServer *cups = nullptr;

// Without root cupsd cannot start its filters: no component is missing, the test skips.
void CupsFehlt()
{
    if (cups->NeedsRoot)
        GTEST_SKIP() << cups->Why.toStdString();
    SKIP_WITHOUT_COMPONENT() << cups->Why.toStdString();
}

struct CupsEnvironment : ::testing::Environment {
    void SetUp() override
    {
        cups = new CupsServer;
        if (cups->Ready()) {
            cups->AddPrinter(QStringLiteral("Standard"), true);
            cups->AddPrinter(QStringLiteral("Buero"));
        }
    }
    void TearDown() override
    {
        delete cups;
        cups = nullptr;
    }
};
const auto *const server = ::testing::AddGlobalTestEnvironment(new CupsEnvironment);

class Drucker : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cups->Ready())
            return CupsFehlt();
        cups->Clear(QStringLiteral("Standard"));
        cups->Clear(QStringLiteral("Buero"));
    }
    // A report file of Pages pages, "Seite <n> von <Titel>" on each.
    QString Report(const QString &Titel, int Pages)
    {
        ReportWriter rp;
        rp.Title = Titel;
        rp.FileName = dir.filePath(Titel + QStringLiteral(".vzkReport"));
        rp.OnPrint = [&](ReportWriter &r) {
            for (int page = 1; page <= Pages; ++page) {
                if (page > 1)
                    r.NewPage();
                r.PrintLeft(QStringLiteral("Seite %1 von %2").arg(page).arg(Titel), 30);
            }
        };
        rp.Execute();
        return rp.FileName;
    }

    QTemporaryDir dir;
};

TEST_F(Drucker, TheSystemsPrintersAreOfferedByName)
{
    const QStringList names = PrinterNames();
    EXPECT_TRUE(names.contains("Standard"));
    EXPECT_TRUE(names.contains("Buero"));
}

// A report goes to the printer named, or to the default printer without a name; a name the
// system does not know prints nothing and says so.
TEST_F(Drucker, AReportPrintsOnThePrinterOfItsName)
{
    TVorschauDlg vorschau;
    vorschau.FileName = Report(QStringLiteral("Rechnung"), 2);
    vorschau.Druckername = QStringLiteral("Buero");
    vorschau.Print();
    const QString text = cups->PrintedText(QStringLiteral("Buero"));
    EXPECT_TRUE(text.contains("Seite 1 von Rechnung")) << text.toStdString();
    EXPECT_TRUE(text.contains("Seite 2 von Rechnung"));
    EXPECT_TRUE(cups->PrintedText(QStringLiteral("Standard")).isEmpty());

    vorschau.Druckername.clear();
    vorschau.Print();
    EXPECT_TRUE(cups->PrintedText(QStringLiteral("Standard")).contains("Seite 2 von Rechnung"));

    vorschau.Druckername = QStringLiteral("Keller");
    try {
        vorschau.Print();
        ADD_FAILURE() << "printed on an unknown printer";
    } catch (const EFileError &e) {
        EXPECT_EQ(e.message(), "Der Drucker \"Keller\" ist nicht eingerichtet; es wurde nichts gedruckt.");
    }
}

// "Druck" in the preview prints the page range asked for in each copy on the preview's printer.
TEST_F(Drucker, ThePreviewPrintsThePageRangeInEachCopy)
{
    const ReportDocument document = ReportDocument::Load(Report(QStringLiteral("Liste"), 3));
    TDruckVorschauDlg window(document);
    window.Druckername = QStringLiteral("Buero");
    window.Kopien->setValue(3);
    QTimer::singleShot(0, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TDruckenDlg *>(widget); dialog && dialog->isVisible()) {
                dialog->VonSeite->setText(QStringLiteral("2"));
                dialog->BisSeite->setText(QStringLiteral("3"));
                dialog->OKBtn->click();
            }
    });
    window.PrintClick();
    const QString text = cups->PrintedText(QStringLiteral("Buero"));
    EXPECT_EQ(text.count("Seite 2 von Liste"), 3) << text.toStdString();
    EXPECT_EQ(text.count("Seite 3 von Liste"), 3);
    EXPECT_EQ(text.count("Seite 1 von Liste"), 0);
}

// A PDF file is printed page by page, fitted to the paper; one that cannot be read prints
// nothing and is reported, never taken as printed.
TEST_F(Drucker, APdfFileIsPrintedOnTheNamedPrinterAndAnUnreadableOneIsAFailure)
{
    ReportDocument document = ReportDocument::Load(Report(QStringLiteral("Anlage"), 3));
    const QString pdf = dir.filePath(QStringLiteral("Anlage.pdf"));
    document.WritePdf(pdf);
    EXPECT_TRUE(PrintPDFFile(pdf, QStringLiteral("Buero")));
    const QString text = cups->PrintedText(QStringLiteral("Buero"));
    EXPECT_EQ(text.count(u'\f'), 3) << "three pages";

    QFile broken(dir.filePath(QStringLiteral("kaputt.pdf")));
    broken.open(QIODevice::WriteOnly);
    broken.write("no pdf");
    broken.close();
    cups->Clear(QStringLiteral("Buero"));
    EXPECT_THROW(PrintPDFFile(broken.fileName(), QStringLiteral("Buero")), EFileError);
    EXPECT_THROW(PrintPDFFile(pdf, QStringLiteral("Keller")), EFileError) << "no such printer: nothing starts";
    EXPECT_TRUE(cups->PrintedText(QStringLiteral("Buero")).isEmpty());
}

// A template chosen in the base form prints on the printer chosen there, as often as asked.
class VorlageAufDrucker : public RegistryTest {
protected:
    void SetUp() override
    {
        if (!cups->Ready())
            return CupsFehlt();
        RegistryTest::SetUp();
        cups->Clear(QStringLiteral("Standard"));
        cups->Clear(QStringLiteral("Buero"));
    }
};

TEST_F(VorlageAufDrucker, TheChosenTemplatePrintsOnTheChosenPrinterInItsCopies)
{
    for (const char *sql : {"INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                            "(1,'V','BRIEFE','MAHNUNG.VOR','Mahnung','J','Mahnung.txt')",
                            "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                            "(2,'T','BRIEFE','MAHNUNG.TXT','Mahnung','J','Bitte zahlen Sie bis &DRUCKDATUM&.')"})
        db.execute(QString::fromLatin1(sql));
    db.commit();
    Td_DruckVorlage form;
    form.Pfad = QStringLiteral("Briefe");
    dmDruckV().FillVorlagenCombo(*form.cb_Auswahl, form.Pfad);
    form.cb_Auswahl->SetKey(QStringLiteral("MAHNUNG.VOR"));
    form.cb_Drucker->AddKey(QStringLiteral("Buero"), QStringLiteral("Buero"));
    form.cb_Drucker->SetKey(QStringLiteral("Buero"));
    form.ed_KopieAnz->SetAsInteger(2);
    const int before = cups->CompletedJobs(QStringLiteral("Buero"));
    form.ax_DruckExecute();
    const QString text = cups->PrintedText(QStringLiteral("Buero"));
    EXPECT_TRUE(text.contains("Bitte zahlen Sie bis")) << text.toStdString();
    EXPECT_EQ(cups->CompletedJobs(QStringLiteral("Buero")) - before, 2) << "one job per copy";
    EXPECT_TRUE(cups->PrintedText(QStringLiteral("Standard")).isEmpty());
}

// A PDF attachment that a template names (".PDFANHANG=") comes from the registry folder
// "PDF_Anhaenge" and is printed after each printed document, on the same printer.
TEST_F(VorlageAufDrucker, ThePdfAttachmentsOfATemplatePrintAfterTheDocument)
{
    QTemporaryDir dir;
    ReportWriter rp;
    rp.FileName = dir.filePath(QStringLiteral("Anlage.vzkReport"));
    rp.OnPrint = [](ReportWriter &r) {
        r.PrintLeft(QStringLiteral("Anlage eins"), 30);
        r.NewPage();
        r.PrintLeft(QStringLiteral("Anlage zwei"), 30);
    };
    rp.Execute();
    const QString pdf = dir.filePath(QStringLiteral("Anlage.pdf"));
    ReportDocument::Load(rp.FileName).WritePdf(pdf);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Put(QStringLiteral("PDF_Anhaenge/AGB.pdf"), file.readAll());
    ASSERT_EQ(dmDruckV().ImportOrdner(Tree(), QString()), 1);
    for (const char *sql : {"INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                            "(11,'V','BRIEFE','VERTRAG.VOR','Vertrag','J','Vertrag.txt')",
                            "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                            "(12,'T','BRIEFE','VERTRAG.TXT','Vertrag','J','.PDFANHANG=agb.pdf\r\nDer Vertrag')"})
        db.execute(QString::fromLatin1(sql));
    db.commit();
    Td_DruckVorlage form;
    form.Pfad = QStringLiteral("Briefe");
    dmDruckV().FillVorlagenCombo(*form.cb_Auswahl, form.Pfad);
    form.cb_Auswahl->SetKey(QStringLiteral("VERTRAG.VOR"));
    form.cb_Drucker->AddKey(QStringLiteral("Buero"), QStringLiteral("Buero"));
    form.cb_Drucker->SetKey(QStringLiteral("Buero"));
    const int before = cups->CompletedJobs(QStringLiteral("Buero"));
    form.ax_DruckExecute();
    const QString last = cups->PrintedText(QStringLiteral("Buero"));
    EXPECT_EQ(cups->CompletedJobs(QStringLiteral("Buero")) - before, 2) << "the document, then its attachment";
    EXPECT_EQ(last.count(u'\f'), 2) << "the attachment's two pages came last";
    EXPECT_FALSE(last.contains("Der Vertrag"));
    EXPECT_TRUE(ui->messages.isEmpty());
}

}  // namespace
