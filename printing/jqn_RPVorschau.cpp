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

void TVorschauDlg::Run(bool Preview)
{
    if (OnBeforePrint)
        OnBeforePrint(this);
    const ReportDocument Document = ReportDocument::Load(ReportFile());
    bool Done = false;
    if (Output) {
        Done = Output(*this, Document, Preview);
    } else if (Preview) {
        TDruckVorschauDlg Window(Document, mainForm());
        Window.setWindowTitle(Caption);
        Window.Kopien->setValue(Copies);
        Window.FitPage = FZoomFactor == -1;
        Window.SetZoom(FZoomFactor == -1 ? 100 : FZoomFactor);
        Window.ZoomInc = FZoomInc;
        Window.AskRange = SeitenFrage;
        Window.Druckername = Druckername;
        Window.OnInitSaveDlg = OnInitSaveDlg;
        Window.OnInitEMail = OnInitEMail;
        Window.OnSendEMail = OnSendEMail;
        Window.exec();
        Done = Window.Done();
    } else {
        QPrinter Printer(QPrinter::HighResolution);
        SelectPrinter(Printer, Druckername);
        CheckPrinterInstalled(Printer);
        Printer.setFullPage(true);
        Printer.setDocName(Document.Title);
        Document.Print(Printer);
        Done = true;
    }
    if (Done && OnAfterPrintJob)
        OnAfterPrintJob(this);
    if (OnAfterPrint)
        OnAfterPrint(this);
}
