#pragma once

#include "JqnForm.h"
#include "ReportTools.h"
#include "ReportWriter.h"
#include "vz7_StringGrid.h"

#include <memory>
#include <vector>

class QAction;
class QEventLoop;
class QFrame;
class QPushButton;
class TVorschauDlg;
class TvzkParameter;

// The base of the printed lists drawn by code: a small modal dialog with "Vorschau",
// "Drucken" (F2) and "Abbruch" that runs the report (RP) onto a temporary report file and
// shows it in the preview (Vorschau) or sends it to the printer, with the page header of the
// descendant and the standard footer line.
//
// Descendants override the hooks below; they run in this order for a report:
//   DoBeforePrint; per page DoNewPage, DoPrintHeader (at HeaderTop; font and position
//   restored afterwards); DoPrint; per page DoPrintFooter (one line above FooterTop, while
//   FooterOn; font and position restored); DoAfterPrint.
// For the exports ("XLS Export", "CSV Export"; hidden until a descendant shows their actions)
// a descendant fills sheets of cells in FillSheets (AddBlatt); they are written as CSV files or
// as one workbook (.xlsx). The sheets live from DoBeforePrint to DoAfterPrint.
//
// A descendant class declares Q_OBJECT: its class name is the section of its settings.
class Td_DruckText : public TJqnForm {
    Q_OBJECT

public:
    // Without a parent the dialog belongs to the main form (when there is one).
    explicit Td_DruckText(QWidget *parent = nullptr);
    ~Td_DruckText() override;

    // The area above the buttons, for a descendant's controls.
    QWidget *pa_Client;
    QFrame *pa_button;
    QPushButton *bb_Vorschau;
    QPushButton *bb_OK;
    QPushButton *bb_Cancel;
    QPushButton *bb_XLS;        // hidden
    QPushButton *bb_CSVExport;  // hidden
    QObject *ax;
    QAction *ax_Druck;      // "Drucken", F2
    QAction *ax_Vorschau;   // "Vorschau"
    QAction *ax_Cancel;     // "Abbruch"
    QAction *ax_XLSExport;  // "XLS Export", hidden until shown
    QAction *ax_CSVExport;  // "CSV Export", hidden until shown
    // The report writer ("Rave Report", portrait); set its orientation before a run.
    ReportWriter RP;
    // The preview ("Vorschau", "DRUCK.TMP").
    TVorschauDlg *Vorschau;
    // Position and size of the dialog.
    TvzkParameter *PAR;

    // Caption (when not empty) as the dialog's caption; shows it modally. True when it was
    // closed by "Drucken" or "Vorschau".
    bool Execute(const QString &Caption);

    // The report's name (made file-safe it is the report title): the caption by default.
    QString ReportName;
    // True for "Vorschau", false for "Drucken".
    bool PreviewFlag() const { return FPreview; }
    // Of the running report: the temporary report file, the printable width, where the
    // header and the footer lie (millimetres).
    QString ReportFile() const { return FReportFile; }
    double PrintWidth() const { return FFrame.PrintWidth; }
    double HeaderTop() const { return FFrame.HeaderTop; }
    double FooterTop() const { return FFrame.FooterTop; }
    // The standard footer is printed (default true).
    bool FooterOn = true;

    // A new sheet of Rows x Cols cells, appended to the sheets under Name.
    TvzkBlattObject *AddBlatt(const QString &Titel, const QString &Name, int Rows, int Cols);
    // The sheets in the order added.
    QList<TvzkBlattObject *> Blaetter() const;

    // The hooks, in slot order.
    // Fills the sheets of an export; nothing here.
    virtual void FillSheets();
    // The page header; nothing here.
    virtual void DoPrintHeader(ReportWriter &Report);
    // False stops printing; true here.
    virtual bool CanPrint();
    // The caption (file-safe) becomes the report name; the sheets are cleared.
    virtual void DoBeforePrint(ReportWriter &Report);
    // The body; nothing here.
    virtual void DoPrint(ReportWriter &Report);
    // Nothing here.
    virtual void DoNewPage(ReportWriter &Report);
    // The standard footer: Arial 8 pt, left the maker's note and the program title, centre
    // the page number ("&s"), right the working date and time ("&z").
    virtual void DoPrintFooter(ReportWriter &Report);
    // The sheets are cleared.
    virtual void DoAfterPrint(ReportWriter &Report);
    // Shows the dialog and closes it again; true.
    virtual bool ShowAndClose();

    void setVisible(bool visible) override;

protected:
    // "Drucken" (Preview false) and "Vorschau" (true): when CanPrint holds, the report runs
    // and the dialog closes with OK.
    void PrintReport(bool Preview);
    // "CSV Export" (Workbook false) and "XLS Export" (true): when CanPrint holds, DoBeforePrint;
    // the file proposed in the data folder under the file-safe caption, asked for in a save
    // dialog (not on a developer machine) and checked for writing; FillSheets; the sheets
    // written; DoAfterPrint (also when something failed); the CSV file's folder or the workbook
    // opened with the desktop's program.
    void ExportSheets(bool Workbook);

private:
    void RPBeforePrint(ReportWriter &Report);
    void RPPrintHeader(ReportWriter &Report);
    void RPPrintFooter(ReportWriter &Report);
    void RPAfterPrint(ReportWriter &Report);
    // Print actions enabled and the hourglass gone (after a run, also a failed one).
    void EndBusy();
    void Close(int Result);

    std::vector<std::unique_ptr<TvzkBlattObject>> sl_Blaetter;
    bool FPreview = false;
    QString FReportFile;
    ReportPageFrame FFrame;
    bool FBusy = false;
    bool FCreated = false;
    int FModalResult = 0;
    QEventLoop *FLoop = nullptr;
};
