/*
 * Runs a printed list from a small modal dialog, either as a report or as an export. For a report,
 * PrintReport starts the writer RP, whose callbacks come back here: the RP... methods set up the
 * page, the busy state and the temporary file around the descendant's hooks, and the finished file
 * goes to the preview or the printer. An export leaves the writer's run out: ExportSheets calls
 * DoBeforePrint, FillSheets and DoAfterPrint itself and writes the sheets in between. Execute
 * waits in its own event loop, which setVisible ends when the dialog is hidden.
 */
#include "dDruckText.h"

#include "DruckDialog.h"
#include "EventGuard.h"
#include "MainForm.h"
#include "ReportTools.h"
#include "SheetExport.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "jqn_RPVorschau.h"
#include "vz7_Parameter.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// The maker's note in front of the program title in the footer.
const QString MakerNote = QStringLiteral("Gedruckt mit ");

// Null while no database module exists; callers then go on with an empty path or title.
const TDatenbank *Db()
{
    return SingleInstance<TDatenbank>::find();
}

}  // namespace

Td_DruckText::Td_DruckText(QWidget *parent) : TJqnForm(parent ? parent : mainForm(), Qt::Dialog)
{
    setObjectName(QStringLiteral("d_DruckText"));
    resize(360, 110);

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    ax_Druck = NewPrintAction(ax, "ax_Druck", QStringLiteral("Drucken"));
    ax_Druck->setShortcut(QKeySequence(Qt::Key_F2));
    ax_Vorschau = NewPrintAction(ax, "ax_Vorschau", QStringLiteral("Vorschau"));
    ax_Cancel = NewPrintAction(ax, "ax_Cancel", QStringLiteral("Abbruch"));
    ax_XLSExport = NewPrintAction(ax, "ax_XLSExport", QStringLiteral("XLS Export"));
    ax_XLSExport->setVisible(false);
    ax_CSVExport = NewPrintAction(ax, "ax_CSVExport", QStringLiteral("CSV Export"));
    ax_CSVExport->setVisible(false);
    // F2 works in every control of the dialog.
    addAction(ax_Druck);
    // PrintReport and ExportSheets pass exceptions on, and Qt does not support exceptions that
    // leave a slot, hence runGuarded around them.
    connect(ax_Druck, &QAction::triggered, this, [this] { runGuarded([this] { PrintReport(false); }); });
    connect(ax_Vorschau, &QAction::triggered, this, [this] { runGuarded([this] { PrintReport(true); }); });
    connect(ax_Cancel, &QAction::triggered, this, [this] { Close(mrCancel); });
    connect(ax_CSVExport, &QAction::triggered, this, [this] { runGuarded([this] { ExportSheets(false); }); });
    connect(ax_XLSExport, &QAction::triggered, this, [this] { runGuarded([this] { ExportSheets(true); }); });

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    pa_Client = new QWidget(this);
    pa_Client->setObjectName(QStringLiteral("pa_Client"));
    Layout->addWidget(pa_Client, 1);
    pa_button = new QFrame(this);
    pa_button->setObjectName(QStringLiteral("pa_button"));
    // As high as its buttons in the form's font, no higher.
    pa_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Layout->addWidget(pa_button);
    auto *Bar = new QHBoxLayout(pa_button);
    Bar->setContentsMargins(4, 4, 4, 4);
    bb_XLS = NewPrintButton(pa_button, "bb_XLS", ax_XLSExport);
    bb_CSVExport = NewPrintButton(pa_button, "bb_CSVExport", ax_CSVExport);
    bb_Vorschau = NewPrintButton(pa_button, "bb_Vorschau", ax_Vorschau);
    bb_OK = NewPrintButton(pa_button, "bb_OK", ax_Druck);
    bb_Cancel = NewPrintButton(pa_button, "bb_Cancel", ax_Cancel);
    Bar->addWidget(bb_XLS);
    Bar->addWidget(bb_CSVExport);
    Bar->addStretch(1);
    Bar->addWidget(bb_Vorschau);
    Bar->addWidget(bb_OK);
    Bar->addWidget(bb_Cancel);
    bb_Vorschau->setFocus();

    RP.Title = QStringLiteral("Rave Report");
    // The body and new-page callbacks go straight to the hooks; the other four pass through RP...
    // methods, which do this class's own work around the hook.
    RP.OnBeforePrint = [this](ReportWriter &Report) { RPBeforePrint(Report); };
    RP.OnPrint = [this](ReportWriter &Report) { DoPrint(Report); };
    RP.OnNewPage = [this](ReportWriter &Report) { DoNewPage(Report); };
    RP.OnPrintHeader = [this](ReportWriter &Report) { RPPrintHeader(Report); };
    RP.OnPrintFooter = [this](ReportWriter &Report) { RPPrintFooter(Report); };
    RP.OnAfterPrint = [this](ReportWriter &Report) { RPAfterPrint(Report); };

    Vorschau = new TVorschauDlg(this);
    NamePreviewAfterForm(*Vorschau, *this, [] { return Db() ? Db()->DatenPfad() : QString(); });

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->FormPosSizeSave = true;
}

// A dialog that was never shown has not loaded its settings, so saving them here would replace the
// stored ones with defaults. The exception is caught because one leaving a destructor would end
// the program.
Td_DruckText::~Td_DruckText()
{
    if (!FCreated)
        return;
    try {
        PAR->Speichern();
    } catch (const std::exception &e) {
        qWarning("Einstellungen des Druckdialogs nicht gespeichert: %s", e.what());
    }
}

bool Td_DruckText::Execute(const QString &Caption)
{
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    // Stays 0 when the dialog is hidden without Close(), so that Execute then returns false.
    FModalResult = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop Loop;
    {
        const QScopedValueRollback<QEventLoop *> Running(FLoop, &Loop);
        // If the dialog was already hidden again during show(), FLoop did not see a quit and
        // exec() would wait without end.
        if (isVisible())
            Loop.exec();
    }
    return FModalResult == mrOk;
}

// Both show() and close() arrive here: the first showing does the one-time set-up, and each hiding
// ends the loop Execute waits in.
void Td_DruckText::setVisible(bool visible)
{
    if (visible && !FCreated) {
        // Once, when first shown: the descendant's controls exist now.
        FCreated = true;
        // Fixed now: the destructor, which keeps the settings, sees only this base class.
        SetFormClassName(this, FormClassName(this));
        SetFormParentFont(this);
        PAR->Laden();
        if (ReportName.isEmpty())
            ReportName = windowTitle().isEmpty() ? objectName() : windowTitle();
    }
    TJqnForm::setVisible(visible);
    if (!visible && FLoop)
        FLoop->quit();
}

// Stores the result that Execute returns after close() has hidden the dialog and so ended its
// loop.
void Td_DruckText::Close(int Result)
{
    FModalResult = Result;
    close();
}

void Td_DruckText::PrintReport(bool Preview)
{
    if (!CanPrint())
        return;
    // Set before the run, as RPAfterPrint chooses between preview and printer by it while
    // RP.Execute() is still working.
    FPreview = Preview;
    try {
        RP.Execute();
    } catch (...) {
        // After a failure the print actions work again, the partial report file is removed and the
        // dialog stays open, since Close is not reached.
        EndBusy();
        if (!FReportFile.isEmpty())
            QFile::remove(FReportFile);
        throw;
    }
    Close(mrOk);
}

void Td_DruckText::ExportSheets(bool Workbook)
{
    if (!CanPrint())
        return;
    DoBeforePrint(RP);
    const QString Ext = Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    QString FileName = (Db() ? Db()->DatenPfad() : QString()) + SafeFileName(windowTitle()) + Ext;
    const QString Title = Workbook ? QStringLiteral("speichern als XLS-Datei") : QStringLiteral("speichern als CSV-Datei");
    // On a developer machine the proposed name is taken without asking. A cancelled dialog or an
    // unwritable file ends the export, yet DoAfterPrint still runs to match DoBeforePrint.
    if ((!IsDeveloperMachine() && !SaveFileDialog(Title, FileName, u'*' + Ext)) || !CanWriteFile(FileName, true)) {
        DoAfterPrint(RP);
        return;
    }
    try {
        FillSheets();
        if (Workbook)
            WriteSheetsWorkbook(Blaetter(), FileName);
        else
            WriteSheetsCSV(Blaetter(), FileName);
    } catch (...) {
        DoAfterPrint(RP);
        throw;
    }
    DoAfterPrint(RP);
    // For CSV the folder is opened, as several sheets make several files.
    DateiStarten(Workbook ? FileName : FilePathOf(FileName), true);
}

// The form owns the sheet. The pointer stays valid while more sheets are added, because the vector
// moves only the owning pointers, and ends when DoBeforePrint or DoAfterPrint clears them.
TvzkBlattObject *Td_DruckText::AddBlatt(const QString &Titel, const QString &Name, int Rows, int Cols)
{
    sl_Blaetter.push_back(std::make_unique<TvzkBlattObject>(Name, Titel, Rows, Cols));
    return sl_Blaetter.back().get();
}

QList<TvzkBlattObject *> Td_DruckText::Blaetter() const
{
    QList<TvzkBlattObject *> Result;
    for (const auto &Blatt : sl_Blaetter)
        Result << Blatt.get();
    return Result;
}

// The order counts: the edges must be known before SetupReportPage computes the frame, the frame
// is ready for DoBeforePrint to read, and the title comes last because DoBeforePrint sets
// ReportName. Margins changed in that hook no longer alter the frame.
void Td_DruckText::RPBeforePrint(ReportWriter &Report)
{
    ax_Druck->setEnabled(false);
    ax_Vorschau->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FBusy = true;
    // The settings hold no printer of their own for printouts: the system's default printer.
    ApplyPrinterOffsets(Report);
    FReportFile = GetTempFileWithExt(QStringLiteral(".vzkReport"));
    Report.FileName = FReportFile;
    FFrame = SetupReportPage(Report);
    DoBeforePrint(Report);
    Report.Title = SafeFileName(ReportName);
}

void Td_DruckText::RPPrintHeader(ReportWriter &Report)
{
    PrintAtTop(Report, FFrame.HeaderTop, [&] { DoPrintHeader(Report); });
}

void Td_DruckText::RPPrintFooter(ReportWriter &Report)
{
    // With FooterTop at 292 and lines of 4 the footer starts at 288. The line height is taken
    // before DoPrintFooter chooses its own font.
    if (FooterOn)
        PrintAtTop(Report, FFrame.FooterTop - Report.LineHeight(), [&] { DoPrintFooter(Report); });
}

void Td_DruckText::RPAfterPrint(ReportWriter &Report)
{
    // Comes before the preview opens, which would otherwise appear under the wait cursor.
    EndBusy();
    DoAfterPrint(Report);
    ShowReportFile(*Vorschau, Report, FReportFile, FPreview);
}

// May run twice for one run, from RPAfterPrint and again when an exception follows. Qt stacks
// override cursors, so FBusy makes sure that just the one set in RPBeforePrint is taken off.
void Td_DruckText::EndBusy()
{
    if (!FBusy)
        return;
    FBusy = false;
    QApplication::restoreOverrideCursor();
    ax_Druck->setEnabled(true);
    ax_Vorschau->setEnabled(true);
}

void Td_DruckText::FillSheets() {}

void Td_DruckText::DoPrintHeader(ReportWriter &) {}

bool Td_DruckText::CanPrint()
{
    return true;
}

// An override that leaves out this base version keeps the sheets and report name of the run
// before.
void Td_DruckText::DoBeforePrint(ReportWriter &)
{
    ReportName = SafeFileName(windowTitle());
    sl_Blaetter.clear();
}

void Td_DruckText::DoPrint(ReportWriter &) {}

void Td_DruckText::DoNewPage(ReportWriter &) {}

void Td_DruckText::DoPrintFooter(ReportWriter &Report)
{
    Report.SetFont(QStringLiteral("Arial"), 8);
    Report.SetBold(false);
    const QString Title = Db() ? Db()->GetProgrammTitel() : QString();
    PrintFooterLine(Report, MakerNote + Title, QStringLiteral("&s"), QStringLiteral("&z"));
}

void Td_DruckText::DoAfterPrint(ReportWriter &)
{
    sl_Blaetter.clear();
}

// Showing runs the one-time set-up in setVisible, so the settings get loaded without a modal run.
bool Td_DruckText::ShowAndClose()
{
    show();
    close();
    return true;
}
