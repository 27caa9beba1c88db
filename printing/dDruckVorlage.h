#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "JqnForm.h"
#include "ReportWriter.h"
#include "SerienEmail.h"
#include "TDateTime.h"

#include <QStringList>

#include <functional>
#include <memory>

class FbDataSource;
class FbGridView;
class QAction;
class QEventLoop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TjqnEdit;
class TjqnMemTable;
class TVorschauDlg;
class TvzkKeyComboBox;
class TvzkParameter;
class TvzkRTFDruck;
class TvzkTacho;
class TvzkTXTVorlage;

// The base form of every print driven by a stored print template: the user picks a template
// of one template folder (Pfad, the PFAD of QJ_DRUCKV), the copies and the printer, and
// previews, prints, exports it to a workbook or (when a descendant allows it) writes one PDF
// file per document. Each document runs the template engine (Vorlage) on the report writer RP
// into a temporary report file, which the preview (VorschauDlg) shows or prints on the chosen
// printer, or which is written as PDF.
//
// The base knows nothing of the data printed: descendants override the virtual operations
// (where the records come from, what a variable means, what happens before and after a
// print). A serial run prints one document per row of the serial statement (GetSerialSQL)
// or of the descendant's SerienDataSet.
//
// A descendant class declares Q_OBJECT: its class name is the section of its saved settings.
class Td_DruckVorlage : public TJqnForm {
    Q_OBJECT

public:
    explicit Td_DruckVorlage(QWidget *parent = nullptr);
    ~Td_DruckVorlage() override;

    // --- Components ----------------------------------------------------------------------
    QTabWidget *pc;
    QWidget *pc_Auswahl;      // "Auswahl"
    QWidget *pc_Setup;        // "Setup"
    QWidget *pc_SerienEmail;  // "Serien E-Mail", hidden
    QGroupBox *gb_Vorlage;
    TvzkKeyComboBox *cb_Auswahl;  // the folder's templates: text the description, key the file name
    QLabel *la_Vorlage;
    QGroupBox *gb_Anz;
    QLabel *la_Exemplare;
    TjqnEdit *ed_KopieAnz;
    QGroupBox *gb_Drucker;
    TvzkKeyComboBox *cb_Drucker;  // the printer by name; empty key: the default printer
    QGroupBox *gb_PDF;
    QLineEdit *ed_PDF;
    QGroupBox *gb_PDFExportVorsilbe;
    QLineEdit *ed_PDFExportVorsilbe;
    QLabel *la_Druckvorlagenaus;
    QProgressBar *tacho;
    QProgressBar *tacho_Seriendruck;
    QPushButton *bb_Vorschau;
    QPushButton *bb_OK;
    QPushButton *bb_Export;
    QPushButton *bb_Cancel;
    QPushButton *bb_PDF;
    TjqnMemTable *msm;               // the recipients of a serial e-mail
    FbDataSource *ds_SerienEmail;
    FbGridView *bp_SerienEmail;
    QPushButton *bb_SerienEmail;
    TvzkTacho *tacho_SerienEmail;
    QObject *ax;
    QAction *ax_Druck;           // "Drucken", F2
    QAction *ax_Cancel;          // "Abbruch"
    QAction *ax_Vorschau;        // "Vorschau"
    QAction *ax_CheckVariablen;  // "Check Variablen" (administrator mode only)
    QAction *ax_ShowVariablen;   // "Anzeige Variablen"
    QAction *ax_Export;          // "Export"
    QAction *ax_PDF;             // "PDF"
    QAction *ax_SerienEmail;     // "Serien E-Mail versenden"
    QMenu *pu;                   // one item per action
    TVorschauDlg *VorschauDlg;
    TvzkTXTVorlage *Vorlage;
    ReportWriter RP;
    TvzkRTFDruck *RTFDruck;
    FbTransaction trans;  // read-only, on the program's connection; owns the data sets
    FbDataSet dt;
    FbQuery qu;
    FbDataSet dt_DruckV;      // the template being printed
    FbDataSet dt_getDruckV;   // the template of the DRUCKV. variables
    FbDataSet dt_Stamm;       // the own address of the STAMM. variables
    FbDataSet dt_Seriendruck; // the rows of the serial statement
    TjqnMemTable *mid;        // the ids of the records to print (field ID)
    TvzkParameter *PAR;

    // --- State ---------------------------------------------------------------------------
    QString Pfad;
    QString Liste;
    int Modus = 0;  // 0 preview, 1 print, 3 one PDF file per document, 4 PDF of a serial e-mail
    bool FastReport = false;
    QString ReportDatei;
    QString VorDatei, TxtDatei, BmpDatei;
    QString PDFOrdner, PDFVorsilbe;
    bool UnbekannteAnzeigen = true;
    FbDataSet *SerienDataSet = nullptr;
    TDateTime Startzeit;
    bool Abbruch = false;
    QString Druckername;
    bool LetzterDatensatz = true;
    bool LetzterDetailsatz = true;
    bool ExportSichtbar = false;
    QString Titel;
    bool PDFSichtbar = false;
    bool Seriendruck = false;
    bool NachVorschauSchliessen = true;
    QString SerienSQL;
    QString SerienPDFDatei;
    // The PDF files written by the last PDF run, in order.
    QStringList PDFDateien;

    // --- Operations ----------------------------------------------------------------------
    // Stores Pfad and Liste, fills the pick list with the folder's templates, loads the saved
    // settings (the printers offered: the default first, then the system's), selects Liste
    // and shows the form modally; saves the settings when it closed with OK. True on OK.
    // The printer is kept for the form and for each template: choosing a template chooses
    // the printer it last printed on.
    bool Execute(const QString &APfad, const QString &AListe);
    // SerienSQL cleared and the tab "Serien E-Mail" hidden, then Execute.
    bool ExecuteOhneSerienEmail(const QString &APfad, const QString &AListe);
    void SetExportVisible(bool Value);
    void SetPDFVisible(bool Value);
    void SetTitel(const QString &Value);
    // mid := one row per row of View, in the view's order, with the value of Column in ID.
    void FillMidFromGridView(FbGridView &View, int Column);
    // The display text of field FieldName of DataSet; without such a field the variable's
    // name (UnbekannteAnzeigen) or empty; empty without a data set.
    void GetDataSetVariable(FbDataSet *DataSet, const QString &Variable, const QString &FieldName, QString &Text);
    void UnknownVariable(const QString &Variable, QString &Text);
    // A memo field at the current position of Report: RTF through the RTF printer, other text
    // word-wrapped; nothing for NULL.
    void DruckeMemoFeld(ReportWriter &Report, const FbField &Field);
    void DruckeMemoText(ReportWriter &Report, const QString &Text);
    // Abbruch; true also stops the template engine.
    void SetAbbruch(bool Value);

    // The runs behind the actions (also for tests): print, preview, workbook export, PDF run,
    // the variables check (All: every variable, else the undefined ones).
    void ax_DruckExecute();
    void ax_VorschauExecute();
    void ax_ExportExecute();
    void ax_PDFExecute();
    void ListVariables(bool All);
    // One mail per row of msm with the chosen template as PDF attachment, each logged in the
    // mail tables; the protocol window lists the mails not sent. The number of mails sent.
    int SendSerienEmail();
    // Writes one PDF file per document into Folder; OpenFolder opens it afterwards.
    void ExportPDF(const QString &Folder, const QString &Prefix, bool OpenFolder);
    // The template engine's variable event.
    void VorlageVariable(const QString &VariablenName, QString &Variablenwert);
    QString GetStammVariable(const QString &Name, const QString &Default);
    QString GetDruckVVariable(const QString &Name, const QString &Default);

    // True when the template file Vorlage is a FastReport definition (".LumoFastReport", in
    // any case); this program cannot render those.
    static bool IsFastReport(const QString &Vorlage);
    // The message that a FastReport template was not rendered.
    static QString FastReportFehler(const QString &Vorlage);

    // The registry row of template Name: the letterhead folder's first, else folder APfad's;
    // it stays current in dt_DruckV.
    bool FindTemplate(const QString &APfad, const QString &Name);
    // File := the template's text; false, with File left empty, when there is none. File
    // stays the same file (it is not deleted and made anew).
    bool SaveTemplateText(const QString &APfad, const QString &Name, const QString &File);
    // A template missing from the registry ends the run with one message (EFileError) before
    // anything is printed, previewed or written.
    void RequireTemplate(const QString &Name);
    // File := the template's binary content; false, with File left empty, when there is none.
    bool SaveTemplateBitmap(const QString &APfad, const QString &Name, const QString &File);

    // --- Virtual operations (in their order) ---------------------------------------------
    virtual bool CanPrint();
    // Startzeit := now, tacho to 0, Abbruch off.
    virtual void StartPrintRun();
    // Liste := empty.
    virtual void EndPrintRun();
    virtual void GetTemplateFileName(QString &Text);
    virtual void BeforePrint(ReportWriter *Report);
    virtual void NewPage(ReportWriter &Report);
    virtual void AfterPrint(ReportWriter *Report);
    // The variable's name.
    virtual void GetPlainVariable(ReportWriter *Report, const QString &Variable, QString &Text);
    virtual void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                   const QString &Name, QString &Text);
    virtual void NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende);
    virtual void NextDetailRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende);
    virtual void AfterLastRecord(ReportWriter &Report, const QString &Kennung);
    virtual void SerialRecordChanged();
    virtual bool RepeatProject();
    virtual void GetSerialSQL(QString &Text);
    // The file name (without folder and extension) of the current document's PDF.
    virtual void vzkGetPDFDateinameOhneExt(QString &Text);
    virtual void AdjustLayout();
    // The tab "Serien E-Mail" became active: msm is empty again; a descendant fills it.
    virtual void PrepareSerienEmailList();
    // The fields common to all mails of a run; the run starts only on the answer 1.
    virtual int StartSerienEmail(TSerienMailRecord &Record);
    // The recipient fields of the current row of msm.
    virtual void FillSerienMailRecord(TSerienMailRecord &Record);
    virtual void AfterSerienEmail(TSerienMailRecord &Record);

    void setVisible(bool visible) override;

protected:
    // Modal results.
    void Close(int Result);
    int ModalResult() const { return FModalResult; }

private:
    void BuildForm();
    void UpdateActions();
    // Export and PDF by Enabled; print and preview as well, but off and hidden on the serial
    // e-mail tab.
    void EnableActions(bool Enabled);
    void PARBeforeLaden();
    // The printer remembered for the chosen template, when there is one and it still exists.
    void TemplatePrinter();
    void Busy(bool On);
    // One document of the current record.
    void PrintDocument();
    // The documents of a run: over the serial statement, the serial data set, or one.
    // Caption gives the form caption of document n of m; AlleDokumente false: only the first.
    void RunDocuments(const std::function<QString(int n, int m)> &Caption, bool AlleDokumente);
    void PrepareTemplateFiles();
    void DeleteTemplateFiles();
    void RPBeforePrint(ReportWriter &Report);
    void RPPrint(ReportWriter &Report);
    void RPAfterPrint(ReportWriter &Report);
    void PrintPDFAttachments();
    void BuildSerienEmail();
    // The grid shows the visible fields of msm under their labels.
    void ShowSerienEmailColumns();
    void CreateSerienMailPDF(TSerienMailRecord &Record);
    // The mail in the log as an action of its own, committed as soon as the server took the
    // mail, so a run stopped later sends it no second time; the run's QJ_MAIL row is inserted
    // with the first (MailID 0).
    void LogSerienMail(const TSerienMailRecord &Record, int &MailID);
    // A FastReport template cannot be rendered here: raises the message of FastReportFehler.
    bool RunFastReport();
    void ZaehleTitel();
    // Run, busy, with the title freed of an earlier run's serial counter; a failure is shown
    // once and leaves as the silent abort.
    void RunBusy(const std::function<void()> &Run);

    QStringList FUnterVorlagen;
    QString FTitelOhneZaehler, FTitelMitZaehler;
    QString FReportDatei;
    int FModalResult = 0;
    bool FCreated = false;
    QEventLoop *FLoop = nullptr;
};
