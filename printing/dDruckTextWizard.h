#pragma once

#include "JqnForm.h"
#include "ReportTools.h"
#include "ReportWriter.h"

class QAction;
class QPushButton;
class TjqnWizard;
class TjqnWizardPage;
class TVorschauDlg;
class TvzkParameter;
class TvzkTacho;

// A light base of code-drawn reports: Execute runs the report with the standard header and
// footer straight into the preview, without a dialog of its own. Descendants draw the body
// in DoPrint; the hooks run in this order: DoBeforePrint; per page DoNewPage, DoPrintHeader
// (at HeaderTop) and DoPrintFooter (at FooterTop); DoPrint; DoAfterPrint.
//
// A descendant class declares Q_OBJECT: its class name is the section of its settings.
class Td_DruckTextWizard : public TJqnForm {
    Q_OBJECT

public:
    explicit Td_DruckTextWizard(QWidget *parent = nullptr);
    ~Td_DruckTextWizard() override;

    TjqnWizard *wz;
    TjqnWizardPage *wz_1;
    TjqnWizardPage *wz_Druck;
    QPushButton *bb_Vorschau;
    QPushButton *bb_OK;
    QPushButton *bb_Cancel;
    QObject *ax;
    QAction *ax_Druck;     // "Drucken", F2
    QAction *ax_Cancel;    // "Abbruch"
    QAction *ax_Vorschau;  // "Vorschau"
    TVorschauDlg *Vorschau;
    ReportWriter RP;
    TvzkParameter *PAR;
    TvzkTacho *tacho;

    // Portrait; the caption when not empty; the preview at once. True.
    bool Execute(const QString &Caption);

    QString ReportName;
    bool PreviewFlag() const { return FPreview; }
    QString ReportFile() const { return FReportFile; }
    double PrintWidth() const { return FFrame.PrintWidth; }
    double HeaderTop() const { return FFrame.HeaderTop; }
    double FooterTop() const { return FFrame.FooterTop; }

    // The hooks, in slot order.
    // The standard header: "Quendel 5.2.2536" on the left, the working date on the right.
    virtual void DoPrintHeader(ReportWriter &Report);
    virtual bool CanPrint();
    // The caption becomes the report name.
    virtual void DoBeforePrint(ReportWriter &Report);
    virtual void DoPrint(ReportWriter &Report);
    virtual void DoNewPage(ReportWriter &Report);
    // The standard footer: the maker's note on the left, "Seite <n>" on the right.
    virtual void DoPrintFooter(ReportWriter &Report);
    virtual void DoAfterPrint(ReportWriter &Report);
    virtual bool ShowAndClose();

protected:
    // "Drucken" (Preview false) and "Vorschau": when CanPrint holds, the report runs.
    void PrintReport(bool Preview);

private:
    void RPBeforePrint(ReportWriter &Report);
    void RPPrintHeader(ReportWriter &Report);
    void RPPrintFooter(ReportWriter &Report);
    void RPAfterPrint(ReportWriter &Report);

    bool FPreview = true;
    QString FReportFile;
    ReportPageFrame FFrame;
};
