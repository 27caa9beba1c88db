/*
 * Carries a report from its file to the preview window or straight to a printer. Run is the one
 * path for both: it fires the events, loads the document and hands it to the replaceable Output
 * hook, whose result decides whether OnAfterPrintJob fires. The setters keep zoom and step in
 * range beforehand.
 */
#include "jqn_RPVorschau.h"

#include "MainForm.h"
#include "PrintJob.h"
#include "ReportWriter.h"
#include "jqn_RPVorschau1.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QPrinter>
#include <QSpinBox>

TVorschauDlg::TVorschauDlg(QObject *Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("Vorschau"));
}

void TVorschauDlg::SetZoomFactor(int Value)
{
    if (Value != -1)
        Value = qBound(10, Value, 200);
    FZoomFactor = Value;
}

void TVorschauDlg::SetZoomInc(int Value)
{
    // The lower bound comes first; a positive FZoomFactor is at least 10, so the cap cannot push
    // the step below 10. With zoom 50, a step of 80 becomes 50; with -1 there is no cap.
    Value = qMax(Value, 10);
    if (FZoomFactor > 0)
        Value = qMin(Value, FZoomFactor);
    FZoomInc = Value;
}

QString TVorschauDlg::ReportFile() const
{
    if (FilePathOf(FileName).isEmpty())
        return GetProgTempDir() + FileName;
    return FileName;
}

Hook<bool(TVorschauDlg &Dlg, const ReportDocument &Document, bool Preview)> TVorschauDlg::Output{
    "TVorschauDlg::Output", [](TVorschauDlg &Dlg, const ReportDocument &Document, bool Preview) {
        if (Preview) {
            TDruckVorschauDlg Window(Document, mainForm());
            Window.setWindowTitle(Dlg.Caption);
            Window.Kopien->setValue(Dlg.Copies);
            // For -1 the window starts at 100 and fits the page itself in its showEvent.
            Window.FitPage = Dlg.FZoomFactor == -1;
            Window.SetZoom(Dlg.FZoomFactor == -1 ? 100 : Dlg.FZoomFactor);
            Window.ZoomInc = Dlg.FZoomInc;
            Window.AskRange = Dlg.SeitenFrage;
            Window.Druckername = Dlg.Druckername;
            Window.OnInitSaveDlg = Dlg.OnInitSaveDlg;
            Window.OnInitEMail = Dlg.OnInitEMail;
            Window.OnSendEMail = Dlg.OnSendEMail;
            Window.exec();
            return Window.Done();
        }
        QPrinter Printer(QPrinter::HighResolution);
        SelectPrinter(Printer, Dlg.Druckername);
        CheckPrinterInstalled(Printer);
        Printer.setFullPage(true);
        Printer.setDocName(Document.Title);
        Document.Print(Printer);
        return true;
    }};

void TVorschauDlg::Run(bool Preview)
{
    if (OnBeforePrint)
        OnBeforePrint(this);
    // Document must outlive Output, because the preview window keeps only a reference to it.
    const ReportDocument Document = ReportDocument::Load(ReportFile());
    const bool Done = Output(*this, Document, Preview);
    if (Done && OnAfterPrintJob)
        OnAfterPrintJob(this);
    if (OnAfterPrint)
        OnAfterPrint(this);
}
