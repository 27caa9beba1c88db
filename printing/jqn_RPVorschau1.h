#pragma once

#include "jqn_RPVorschau.h"
#include "ReportWriter.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

// The preview window ("Druckvorschau"): the pages of a report with paging, zoom, print with a
// page range and copies, "save as PDF" and "send as e-mail".
class TDruckVorschauDlg : public QDialog {
    Q_OBJECT

public:
    TDruckVorschauDlg(const ReportDocument &Document, QWidget *parent = nullptr);

    QScrollArea *Anzeige;
    QLabel *DruckVorschau;  // the current page
    QToolButton *DruckButton, *EndeButton, *KleinerButton, *GroesserButton;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;  // whole page, 100 %, page width
    QToolButton *btnPdf, *btnAnfang, *btnZurueck, *btnVor, *btnEnde, *btnEmail;
    QSpinBox *Kopien;
    QLabel *SeitenStatus;
    QLabel *ZoomStatus;

    // Set by the component before the window shows.
    bool FitPage = false;   // fit the whole page when shown
    bool AskRange = true;   // ask for the page range before printing
    QString Druckername;    // the printer of "Druck"; empty: the default printer
    double ZoomInc = 10;
    std::function<void(QObject *, QFileDialog &)> OnInitSaveDlg;
    TVorschauDlg::EMailEvent OnInitEMail;
    TVorschauDlg::EMailEvent OnSendEMail;

    // Something was printed or exported since the window showed.
    bool Done() const { return FDone; }
    int CurrentPage() const { return FPage; }
    double Zoom() const { return FZoom; }

    // 1-based, clamped to the pages.
    void GotoPage(int Page);
    // Clamped to 10 ... 200 percent.
    void SetZoom(double Percent);
    void ZoomWholePage();
    void ZoomPageWidth();
    // The page and zoom texts and which buttons can be used.
    void UpdateStatus();

    // "Druck": the page range (asked with AskRange), each copy printed; closes.
    void PrintClick();
    // "als PDF-Datei speichern": the save dialog, the PDF file; closes.
    void PdfClick();
    // Writes the report as PDF under FileName with the extension ".pdf"; Done.
    void SavePdf(const QString &FileName);
    // "als eMail senden": the report as a PDF in the temporary folder, handed to OnSendEMail,
    // else to the program's mail routine (VorschauEmail), else to the mail program; closes.
    // The PDF holds personal data: it is deleted once OnSendEMail or the mail routine has
    // taken it (the mail program reads it later and keeps it).
    void EmailClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowPage();
    QToolButton *AddButton(const char *Name, const QString &Text, const QString &Hint);

    const ReportDocument &FDocument;
    int FPage = 1;
    double FZoom = 100;
    bool FDone = false;
    // The whole page is fitted again as the window settles (it opens maximised), until the
    // user zooms.
    bool FKeepFitting = false;
};
