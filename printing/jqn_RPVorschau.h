#pragma once

#include "Hook.h"

#include <QObject>
#include <QString>

#include <functional>

class QFileDialog;
class ReportDocument;

// The preview component: takes a report file (ReportDocument's page stream) and shows it in
// the preview window (TDruckVorschauDlg), where the user pages, zooms, prints, saves a PDF
// file or sends it by e-mail, or prints it at once.
class TVorschauDlg : public QObject {
    Q_OBJECT

public:
    // The e-mail values: recipient name, e-mail address, subject, text and attachment name.
    using EMailEvent = std::function<void(QObject *Sender, QString &aEmpfaenger, QString &aEmail,
                                          QString &aSubject, QString &aText, QString &aDateiName)>;
    using NotifyEvent = std::function<void(QObject *Sender)>;

    // Owner: the form the component belongs to.
    explicit TVorschauDlg(QObject *Owner = nullptr);

    // The report file; a name without folder lies in the program's temporary folder.
    QString FileName = QStringLiteral("DRUCK.TMP");
    // The caption of the preview window.
    QString Caption = QStringLiteral("Vorschau");
    // Kept, not used.
    int StreamMode = 0;
    // Ask for the page range before printing from the preview.
    bool SeitenFrage = true;
    // The copies the preview window starts with.
    quint16 Copies = 1;
    // The printer of a direct print and of "Druck" in the preview, by name; empty: the
    // system's default printer.
    QString Druckername;

    // Starting zoom in percent; -1 fits the whole page when the window opens.
    int ZoomFactor() const { return FZoomFactor; }
    // Below 10 (other than -1) becomes 10, above 200 becomes 200.
    void SetZoomFactor(int Value);
    int ZoomInc() const { return FZoomInc; }
    // Below 10 becomes 10, and never more than ZoomFactor.
    void SetZoomInc(int Value);

    NotifyEvent OnBeforePrint;    // before the report file is opened
    NotifyEvent OnAfterPrint;     // at the very end
    NotifyEvent OnAfterPrintJob;  // after a print, PDF or e-mail from the preview, or a direct print
    // Before the PDF save dialog opens: folder and name to propose.
    std::function<void(QObject *Sender, QFileDialog &SaveDlg)> OnInitSaveDlg;
    EMailEvent OnInitEMail;  // before an e-mail is made: recipient and texts to propose
    EMailEvent OnSendEMail;  // sends the e-mail in place of the mail program
    void SetOnSendEMail(EMailEvent Event) { OnSendEMail = std::move(Event); }

    // The preview.
    void Execute() { Run(true); }
    // Prints the whole report once on the printer Druckername, without preview.
    void Print() { Run(false); }

    // The full path of FileName.
    QString ReportFile() const;

    // Replaces the preview window (Preview true) and the direct print (false), so that tests
    // and runs without a screen get the pages; returns whether something was printed or
    // exported. Its own routine: the window and the printer.
    static Hook<bool(TVorschauDlg &Dlg, const ReportDocument &Document, bool Preview)> Output;

protected:
    // OnBeforePrint; the report file read (EFileError when missing or unreadable); the preview
    // window shown modally or the report printed; OnAfterPrintJob when something was printed
    // or exported; OnAfterPrint.
    void Run(bool Preview);

private:
    int FZoomFactor = 100;
    int FZoomInc = 10;
};
