/*
 * Base window for reports that are drawn in code. The print and preview actions both end in
 * PrintReport, which starts the report writer; the writer then calls back into this object through
 * the handlers set in the constructor. Those handlers do the fixed work (temporary report file,
 * page frame, placing header and footer, showing the result) and leave the content to the virtual
 * hooks. FPreview, FReportFile and FFrame carry the state of a run from one handler to the next,
 * so FPreview is set before the writer starts, and the other two are filled before DoBeforePrint
 * is called.
 */
#include "dDruckTextWizard.h"

#include "DruckDialog.h"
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
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The maker's note on the left of the footer.
const QString MakerNote = QStringLiteral("Gedruckt mit Orgadesk");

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
    ax_Druck = NewPrintAction(ax, "ax_Druck", QStringLiteral("Drucken"));
    ax_Druck->setShortcut(QKeySequence(Qt::Key_F2));
    ax_Cancel = NewPrintAction(ax, "ax_Cancel", QStringLiteral("Abbruch"));
    ax_Vorschau = NewPrintAction(ax, "ax_Vorschau", QStringLiteral("Vorschau"));
    // An action's shortcut needs a widget that carries the action. The parent ax is a plain
    // QObject, so the window itself takes ax_Druck, and F2 does not depend on the wizard page in
    // front.
    addAction(ax_Druck);
    connect(ax_Druck, &QAction::triggered, this, [this] { runGuarded([this] { PrintReport(false); }); });
    connect(ax_Vorschau, &QAction::triggered, this, [this] { runGuarded([this] { PrintReport(true); }); });
    connect(ax_Cancel, &QAction::triggered, this, [this] { close(); });
    auto *Buttons = new QHBoxLayout(wz_Druck);
    Buttons->addStretch(1);
    bb_Vorschau = NewPrintButton(wz_Druck, "bb_Vorschau", ax_Vorschau);
    bb_OK = NewPrintButton(wz_Druck, "bb_OK", ax_Druck);
    bb_Cancel = NewPrintButton(wz_Druck, "bb_Cancel", ax_Cancel);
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
    NamePreviewAfterForm(*Vorschau, *this, [] { return GetDocumentsDir(); });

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
    // Goes through the action instead of calling PrintReport, so this start gets the same
    // runGuarded wrapper as a click. The result below says nothing about the report: it is true
    // even when CanPrint refused.
    ax_Vorschau->trigger();
    return true;
}

void Td_DruckTextWizard::PrintReport(bool Preview)
{
    if (!CanPrint())
        return;
    FPreview = Preview;
    // On an exception the temporary report file is removed here and the exception travels on. The
    // test for an empty name covers a first run that fails before RPBeforePrint has named a file.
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
    FFrame = SetupReportPage(Report);
    DoBeforePrint(Report);
    // Set after the hook, because DoBeforePrint may still change ReportName; the default hook
    // replaces it with the window title.
    Report.Title = SafeFileName(ReportName);
}

void Td_DruckTextWizard::RPPrintHeader(ReportWriter &Report)
{
    PrintAtTop(Report, FFrame.HeaderTop, [&] { DoPrintHeader(Report); });
}

void Td_DruckTextWizard::RPPrintFooter(ReportWriter &Report)
{
    PrintAtTop(Report, FFrame.FooterTop, [&] { DoPrintFooter(Report); });
}

void Td_DruckTextWizard::RPAfterPrint(ReportWriter &Report)
{
    // The hook runs before the report is handed on for showing or printing, so data held open for
    // the body can be released here.
    DoAfterPrint(Report);
    ShowReportFile(*Vorschau, Report, FReportFile, FPreview);
}

void Td_DruckTextWizard::DoPrintHeader(ReportWriter &Report)
{
    // Font and weight are set again in the hook itself, so the line does not depend on what the
    // body left behind.
    Report.SetFont(QStringLiteral("Arial"), 8);
    Report.SetBold(false);
    PrintFooterLine(Report, QStringLiteral("Quendel 5.2.2536"), QString(), QStringLiteral("&d"));
}

bool Td_DruckTextWizard::CanPrint()
{
    // A descendant that returns false stops PrintReport before FPreview changes and before the
    // writer starts.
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
