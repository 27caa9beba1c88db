#include "dDruckTextWizard.h"

#include "EventGuard.h"
#include "MainForm.h"
#include "ReportTools.h"
#include "jqnWizard.h"
#include "jqn_RPVorschau.h"
#include "vz7_Parameter.h"
#include "vz7_Tacho.h"
#include "vz7_str_translit.h"
#include "vz7_sys_files.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The maker's note on the left of the footer.
const QString MakerNote = QStringLiteral("Gedruckt mit Orgadesk");

QAction *NewAction(QObject *List, const char *Name, const QString &Caption)
{
    auto *Action = new QAction(Caption, List);
    Action->setObjectName(QString::fromLatin1(Name));
    return Action;
}

QPushButton *NewButton(QWidget *Parent, const char *Name, QAction *Action)
{
    auto *Button = new QPushButton(Action->text(), Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    QObject::connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
    return Button;
}

}  // namespace

Td_DruckTextWizard::Td_DruckTextWizard(QWidget *parent) : TJqnForm(parent ? parent : mainForm(), Qt::Dialog)
{
    setObjectName(QStringLiteral("d_DruckTextWizard"));
    auto *Layout = new QVBoxLayout(this);
    wz = new TjqnWizard(this);
    wz->setObjectName(QStringLiteral("wz"));
    Layout->addWidget(wz);
    wz_1 = new TjqnWizardPage(wz);
    wz_1->setObjectName(QStringLiteral("wz_1"));
    wz_Druck = new TjqnWizardPage(wz);
    wz_Druck->setObjectName(QStringLiteral("wz_Druck"));

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    ax_Druck = NewAction(ax, "ax_Druck", QStringLiteral("Drucken"));
    ax_Druck->setShortcut(QKeySequence(Qt::Key_F2));
    ax_Cancel = NewAction(ax, "ax_Cancel", QStringLiteral("Abbruch"));
    ax_Vorschau = NewAction(ax, "ax_Vorschau", QStringLiteral("Vorschau"));
    addAction(ax_Druck);
    connect(ax_Druck, &QAction::triggered, this, [this] { runGuarded([this] { PrintReport(false); }); });
    connect(ax_Vorschau, &QAction::triggered, this, [this] { runGuarded([this] { PrintReport(true); }); });
    connect(ax_Cancel, &QAction::triggered, this, [this] { close(); });
    auto *Buttons = new QHBoxLayout(wz_Druck);
    Buttons->addStretch(1);
    bb_Vorschau = NewButton(wz_Druck, "bb_Vorschau", ax_Vorschau);
    bb_OK = NewButton(wz_Druck, "bb_OK", ax_Druck);
    bb_Cancel = NewButton(wz_Druck, "bb_Cancel", ax_Cancel);
    Buttons->addWidget(bb_Vorschau);
    Buttons->addWidget(bb_OK);
    Buttons->addWidget(bb_Cancel);

    RP.Title = QStringLiteral("Rave Report");
    RP.OnBeforePrint = [this](ReportWriter &Report) { RPBeforePrint(Report); };
    RP.OnPrint = [this](ReportWriter &Report) { DoPrint(Report); };
    RP.OnNewPage = [this](ReportWriter &Report) { DoNewPage(Report); };
    RP.OnPrintHeader = [this](ReportWriter &Report) { RPPrintHeader(Report); };
    RP.OnPrintFooter = [this](ReportWriter &Report) { RPPrintFooter(Report); };
    RP.OnAfterPrint = [this](ReportWriter &Report) { RPAfterPrint(Report); };

    Vorschau = new TVorschauDlg(this);
    Vorschau->OnInitSaveDlg = [this](QObject *, QFileDialog &SaveDlg) {
        SaveDlg.setDirectory(GetDocumentsDir());
        SaveDlg.selectFile(SafeFileName(windowTitle()) + QStringLiteral(".pdf"));
    };
    Vorschau->OnInitEMail = [this](QObject *, QString &, QString &, QString &Subject, QString &, QString &DateiName) {
        Subject = windowTitle();
        DateiName = SafeFileName(windowTitle());
    };

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->FormPosSizeSave = true;
    tacho = new TvzkTacho(this);
    tacho->setObjectName(QStringLiteral("tacho"));
}

Td_DruckTextWizard::~Td_DruckTextWizard() = default;

bool Td_DruckTextWizard::Execute(const QString &Caption)
{
    RP.SetOrientation(ReportOrientation::Portrait);
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    if (ReportName.isEmpty())
        ReportName = windowTitle().isEmpty() ? objectName() : windowTitle();
    ax_Vorschau->trigger();
    return true;
}

void Td_DruckTextWizard::PrintReport(bool Preview)
{
    if (!CanPrint())
        return;
    FPreview = Preview;
    try {
        RP.Execute();
    } catch (...) {
        if (!FReportFile.isEmpty())
            QFile::remove(FReportFile);
        throw;
    }
}

void Td_DruckTextWizard::RPBeforePrint(ReportWriter &Report)
{
    FReportFile = GetTempFileWithExt(QStringLiteral(".vzkReport"));
    Report.FileName = FReportFile;
    if (Report.Orientation() == ReportOrientation::Landscape)
        PageSetupQuerformat(Report);
    else
        PageSetupHochformat(Report);
    FPrintWidth = GetPrintableWidth(Report);
    FHeaderTop = qMax(Report.TopMargin - 2 * Report.LineHeight(), Report.OffsetTop);
    FFooterTop = Report.PageHeight() - Report.OffsetBottom;
    DoBeforePrint(Report);
    Report.Title = SafeFileName(ReportName);
}

void Td_DruckTextWizard::RPPrintHeader(ReportWriter &Report)
{
    const ReportFont Font = Report.Font();
    const double X = Report.XPos;
    const double Y = Report.YPos;
    Report.GotoXY(Report.LeftMargin, FHeaderTop);
    DoPrintHeader(Report);
    Report.SetFont(Font);
    Report.GotoXY(X, Y);
}

void Td_DruckTextWizard::RPPrintFooter(ReportWriter &Report)
{
    const ReportFont Font = Report.Font();
    const double X = Report.XPos;
    const double Y = Report.YPos;
    Report.GotoXY(Report.LeftMargin, FFooterTop);
    DoPrintFooter(Report);
    Report.SetFont(Font);
    Report.GotoXY(X, Y);
}

void Td_DruckTextWizard::RPAfterPrint(ReportWriter &Report)
{
    DoAfterPrint(Report);
    Vorschau->FileName = FReportFile;
    const QScreen *Screen = QGuiApplication::primaryScreen();
    if (Screen && Screen->geometry().height() > 1000)
        Vorschau->SetZoomFactor(Report.Orientation() == ReportOrientation::Landscape ? 100 : 80);
    struct RemoveFile {
        QString Name;
        ~RemoveFile() { QFile::remove(Name); }
    } Temporary{FReportFile};
    if (FPreview)
        Vorschau->Execute();
    else
        Vorschau->Print();
}

void Td_DruckTextWizard::DoPrintHeader(ReportWriter &Report)
{
    Report.SetFont(QStringLiteral("Arial"), 8);
    Report.SetBold(false);
    PrintFooterLine(Report, QStringLiteral("Quendel 5.2.2536"), QString(), QStringLiteral("&d"));
}

bool Td_DruckTextWizard::CanPrint()
{
    return true;
}

void Td_DruckTextWizard::DoBeforePrint(ReportWriter &)
{
    ReportName = windowTitle();
}

void Td_DruckTextWizard::DoPrint(ReportWriter &) {}
void Td_DruckTextWizard::DoNewPage(ReportWriter &) {}

void Td_DruckTextWizard::DoPrintFooter(ReportWriter &Report)
{
    Report.SetFont(QStringLiteral("Arial"), 8);
    Report.SetBold(false);
    PrintFooterLine(Report, MakerNote, QString(), QStringLiteral("Seite &s"));
}

void Td_DruckTextWizard::DoAfterPrint(ReportWriter &) {}

bool Td_DruckTextWizard::ShowAndClose()
{
    show();
    close();
    return true;
}
