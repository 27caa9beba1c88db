/*
 * Print window for templates kept in the table QJ_DRUCKV. Execute fills the choices, shows the
 * window and waits in an event loop of its own; printing, preview and PDF export set Modus and
 * then go through RunBusy, RunDocuments and PrintDocument to the report writer. The writer calls
 * back RPBeforePrint, RPPrint and RPAfterPrint, and in RPPrint the template engine Vorlage asks
 * the virtual methods for records and variables. Liste, Titel, Modus and Abbruch are shared by
 * these steps, so a run begins with StartPrintRun, which clears an old cancellation, and ends with
 * EndPrintRun, which drops the template name.
 */
#include "dDruckVorlage.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "DruckDialog.h"
#include "EventGuard.h"
#include "Exceptions.h"
#include "MainForm.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "PrintJob.h"
#include "jqn_MemData.h"
#include "dm_Datenbank.h"
#include "dm_DruckV.h"
#include "dm_Recht.h"
#include "jqnEdit.h"
#include "jqn_RPVorschau.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Tacho.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vzk_RTFD.h"
#include "vzk_TXTVorlage.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string_view>

namespace {

// Marks the controls whose values PAR keeps. The constructor gives PAR the same number as
// TagInclusive, so a control takes part by being created with this tag.
constexpr int SavedTag = 99;
// The settings key of the printer remembered for a template: this + the template's file name.
const QString PrinterKey = QStringLiteral("Drucker_");

// Returns the object, so that creating, naming and tagging fit into one expression. Tag 0 means
// that no tag is set.
template <class T>
T *Named(T *Object, const char *Name, int Tag = 0)
{
    Object->setObjectName(QString::fromLatin1(Name));
    if (Tag)
        SetComponentTag(Object, Tag);
    return Object;
}

// Content and Label are created on the page, but the layout moves them into the box. Hiding the
// box therefore hides them too, which SetPDFVisible relies on.
QGroupBox *Group(QWidget *Parent, const char *Name, const QString &Caption, QWidget *Content, QLabel *Label = nullptr)
{
    auto *Box = Named(new QGroupBox(Caption, Parent), Name);
    auto *Layout = new QHBoxLayout(Box);
    if (Label)
        Layout->addWidget(Label);
    Layout->addWidget(Content, 1);
    return Box;
}

// The template's bytes as they were imported: each character one byte.
QByteArray TemplateBytes(const FbField &Field)
{
    // Latin-1 maps the characters up to U+00FF to one byte each: U+00E4 becomes the single byte
    // E4, where UTF-8 would write two.
    return Field.asText().toLatin1();
}

// Folder and file name of a temporary file, for the engine's project call.
QString FolderOf(const QString &File)
{
    // path() ends without a separator, so one is added: /tmp/a.vor gives /tmp/, and the callers
    // pass a.vor as the second argument.
    return QFileInfo(File).path() + u'/';
}

}  // namespace

// The members built on trans share one read-only ReadCommitted transaction: they see what others
// have committed in the meantime, and a write through them would be refused by the database.
Td_DruckVorlage::Td_DruckVorlage(QWidget *parent)
    : TJqnForm(parent ? parent : mainForm(), Qt::Dialog),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(trans),
      qu(trans),
      dt_DruckV(trans),
      dt_getDruckV(trans),
      dt_Stamm(trans),
      dt_Seriendruck(trans)
{
    setObjectName(QStringLiteral("d_DruckVorlage"));
    // The controls have to exist first: SetExportVisible and SetPDFVisible at the end use them,
    // and so do the handlers set in between.
    BuildForm();

    RP.Title = QStringLiteral("Rave Report");
    RP.OnBeforePrint = [this](ReportWriter &Report) { RPBeforePrint(Report); };
    RP.OnPrint = [this](ReportWriter &Report) { RPPrint(Report); };
    RP.OnAfterPrint = [this](ReportWriter &Report) { RPAfterPrint(Report); };
    RP.OnNewPage = [this](ReportWriter &Report) { NewPage(Report); };

    Vorlage = new TvzkTXTVorlage(this);
    Vorlage->BaseReport = &RP;
    Vorlage->OnVariable = [this](QObject *, const QString &Name, QString &Wert) { VorlageVariable(Name, Wert); };
    Vorlage->OnNextRecord = [this](QObject *, const QString &Kennung, bool First, bool &Ende) {
        // After a cancellation the engine is told that the records are at an end, which lets it
        // leave its loop without fetching another one.
        if (Abbruch) {
            Ende = true;
            return;
        }
        // Each record loop starts the bar at 0 again. Every further call moves it by one,
        // including the call that only reports the end.
        if (First)
            tacho->setValue(0);
        tacho->setValue(tacho->value() + 1);
        NextRecord(RP, Kennung, First, Ende);
        LetzterDatensatz = Ende;
        // With fewer than two lines left the next record starts on a new page; with exactly two it
        // still begins on this one. Nothing is done once Ende is set, since a break after the last
        // record could leave an empty page.
        if (!Ende && RP.Printing() && RP.LinesLeft() < 2)
            RP.NewPage();
    };
    Vorlage->OnNextDetailRecord = [this](QObject *, const QString &Kennung, bool First, bool &Ende) {
        if (Abbruch) {
            Ende = true;
            return;
        }
        NextDetailRecord(RP, Kennung, First, Ende);
        LetzterDetailsatz = Ende;
    };
    Vorlage->AfterLastRecord = [this](QObject *, const QString &Kennung) { AfterLastRecord(RP, Kennung); };
    // Each sub-template and picture of a document gets a file of its own: the engine reads
    // the project's list of templates before it prints the first.
    Vorlage->OnNextVorlage = [this](QObject *, QString &Dateiname) {
        const QString file = GetTempFileWithExt(QStringLiteral(".txt"));
        // Noted before anything is written, so DeleteTemplateFiles also removes the file of a
        // sub-template that was not found. In that case the engine gets an empty name.
        FUnterVorlagen << file;
        Dateiname = SaveTemplateText(Pfad, Dateiname, file) ? file : QString();
    };
    Vorlage->OnNextBmp = [this](QObject *, QString &Dateiname) {
        Dateiname = SaveTemplateBitmap(Pfad, Dateiname, BmpDatei) ? BmpDatei : QString();
    };
    RTFDruck = new TvzkRTFDruck(this);
    mid = new TjqnMemTable(this);
    mid->setObjectName(QStringLiteral("mid"));
    mid->AddField(QStringLiteral("ID"), ftInteger);

    VorschauDlg = new TVorschauDlg(this);
    VorschauDlg->setObjectName(QStringLiteral("VorschauDlg"));
    VorschauDlg->OnInitSaveDlg = [this](QObject *, QFileDialog &SaveDlg) {
        // Titel is read when the dialog is set up and not here in the constructor, so the proposed
        // name follows the document printed last.
        SaveDlg.setDirectory(Datenbank().DatenPfad());
        SaveDlg.selectFile(Datenbank().DatenPfad() + SafeFileName(Titel) + QStringLiteral(".pdf"));
    };
    VorschauDlg->OnInitEMail = [this](QObject *, QString &Empfaenger, QString &EMail, QString &Subject, QString &Text,
                                      QString &DateiName) {
        Empfaenger.clear();
        EMail.clear();
        Text.clear();
        Subject = Titel;
        DateiName = SafeFileName(Titel);
    };

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->TagInclusive = SavedTag;
    PAR->OnBeforeLaden = [this](QObject *) { PARBeforeLaden(); };
    PAR->OnBeforeSpeichern = [this](QObject *) {
        // Keeps a copy count of 0 or less out of the stored settings; ax_DruckExecute applies the
        // same lower limit when it prints.
        if (ed_KopieAnz->GetAsInteger() < 1)
            ed_KopieAnz->SetAsInteger(1);
    };
    // The printer is remembered for the template it printed too.
    PAR->OnSpeichern = [this](QObject *) {
        // Without a template there is nothing to file the printer under. For the key BRIEF.TXT the
        // entry is Drucker_BRIEF.TXT, which TemplatePrinter reads back.
        if (!cb_Auswahl->Key().isEmpty())
            PAR->WriteString(PrinterKey + cb_Auswahl->Key(), cb_Drucker->Key());
    };

    // Both exports start hidden and have to be switched on for a window that offers them.
    SetExportVisible(false);
    SetPDFVisible(false);
}

Td_DruckVorlage::~Td_DruckVorlage() = default;

void Td_DruckVorlage::BuildForm()
{
    resize(480, 260);
    auto *Layout = new QVBoxLayout(this);
    pc = Named(new QTabWidget(this), "pc");
    Layout->addWidget(pc, 1);
    pc_Auswahl = Named(new QWidget(pc), "pc_Auswahl");
    pc_Setup = Named(new QWidget(pc), "pc_Setup");
    pc_SerienEmail = Named(new QWidget(pc), "pc_SerienEmail");
    pc->addTab(pc_Auswahl, QStringLiteral("Auswahl"));
    pc->addTab(pc_Setup, QStringLiteral("Setup"));
    pc->addTab(pc_SerienEmail, QStringLiteral("Serien E-Mail"));
    // The index follows from the order of the addTab calls: 2 is pc_SerienEmail. A tab inserted
    // before it would shift this number, here and in ExecuteOhneSerienEmail.
    pc->setTabVisible(2, false);

    cb_Auswahl = Named(new TvzkKeyComboBox(pc_Auswahl), "cb_Auswahl", SavedTag);
    // A new template brings its own remembered printer and may be what the actions were waiting
    // for, hence both calls.
    cb_Auswahl->OnChange = [this](QObject *) {
        TemplatePrinter();
        UpdateActions();
    };
    la_Vorlage = Named(new QLabel(pc_Auswahl), "la_Vorlage");
    la_Vorlage->hide();
    gb_Vorlage = Group(pc_Auswahl, "gb_Vorlage", QStringLiteral("Druckvorlage"), cb_Auswahl);
    ed_KopieAnz = Named(new TjqnEdit(pc_Auswahl), "ed_KopieAnz", SavedTag);
    ed_KopieAnz->SetDataType(jqndtInteger);
    la_Exemplare = Named(new QLabel(QStringLiteral("Exemplare"), pc_Auswahl), "la_Exemplare");
    gb_Anz = Group(pc_Auswahl, "gb_Anz", QStringLiteral("Anzahl der Kopien"), ed_KopieAnz, la_Exemplare);
    cb_Drucker = Named(new TvzkKeyComboBox(pc_Auswahl), "cb_Drucker", SavedTag);
    gb_Drucker = Group(pc_Auswahl, "gb_Drucker", QStringLiteral("Drucker"), cb_Drucker);
    auto *Auswahl = new QVBoxLayout(pc_Auswahl);
    Auswahl->addWidget(gb_Vorlage);
    Auswahl->addWidget(gb_Anz);
    Auswahl->addWidget(gb_Drucker);
    Auswahl->addStretch(1);

    ed_PDF = Named(new QLineEdit(pc_Setup), "ed_PDF", SavedTag);
    gb_PDF = Group(pc_Setup, "gb_PDF", QStringLiteral("Grundverzeichnis für PDF-Export festlegen"), ed_PDF);
    ed_PDFExportVorsilbe = Named(new QLineEdit(pc_Setup), "ed_PDFExportVorsilbe", SavedTag);
    gb_PDFExportVorsilbe = Group(pc_Setup, "gb_PDFExportVorsilbe",
                                 QStringLiteral("Vorsilbe der Dateinamen für PDF-Export festlegen"), ed_PDFExportVorsilbe);
    la_Druckvorlagenaus = Named(new QLabel(pc_Setup), "la_Druckvorlagenaus");
    auto *Setup = new QVBoxLayout(pc_Setup);
    Setup->addWidget(gb_PDF);
    Setup->addWidget(gb_PDFExportVorsilbe);
    Setup->addStretch(1);
    Setup->addWidget(la_Druckvorlagenaus);

    tacho = Named(new QProgressBar(this), "tacho");
    tacho->setTextVisible(false);
    tacho_Seriendruck = Named(new QProgressBar(this), "tacho_Seriendruck");
    tacho_Seriendruck->hide();
    Layout->addWidget(tacho);
    Layout->addWidget(tacho_Seriendruck);

    ax = Named(new QObject(this), "ax");
    ax_Druck = NewPrintAction(ax, "ax_Druck", QStringLiteral("Drucken"));
    ax_Druck->setShortcut(QKeySequence(Qt::Key_F2));
    ax_Cancel = NewPrintAction(ax, "ax_Cancel", QStringLiteral("Abbruch"));
    ax_Vorschau = NewPrintAction(ax, "ax_Vorschau", QStringLiteral("Vorschau"));
    ax_CheckVariablen = NewPrintAction(ax, "ax_CheckVariablen", QStringLiteral("Check Variablen"));
    ax_CheckVariablen->setToolTip(QStringLiteral("Überprüfen aller in den Vorlagen verwendeten Variablen"));
    ax_ShowVariablen = NewPrintAction(ax, "ax_ShowVariablen", QStringLiteral("Anzeige Variablen"));
    ax_ShowVariablen->setToolTip(QStringLiteral("Anzeigen aller in den Vorlagen verwendeten Variablen"));
    ax_Export = NewPrintAction(ax, "ax_Export", QStringLiteral("Export"));
    ax_PDF = NewPrintAction(ax, "ax_PDF", QStringLiteral("PDF"));
    // Has to stand after the creation of ax and of the page, which it uses, and before the context
    // menu is filled below, so that its action is found among the children of ax.
    BuildSerienEmail();
    addAction(ax_Druck);
    connect(ax_Druck, &QAction::triggered, this, [this] { runGuarded([this] { ax_DruckExecute(); }); });
    connect(ax_Vorschau, &QAction::triggered, this, [this] { runGuarded([this] { ax_VorschauExecute(); }); });
    connect(ax_Export, &QAction::triggered, this, [this] { runGuarded([this] { ax_ExportExecute(); }); });
    connect(ax_PDF, &QAction::triggered, this, [this] { runGuarded([this] { ax_PDFExecute(); }); });
    connect(ax_CheckVariablen, &QAction::triggered, this, [this] { runGuarded([this] { ListVariables(false); }); });
    connect(ax_ShowVariablen, &QAction::triggered, this, [this] { runGuarded([this] { ListVariables(true); }); });
    connect(ax_Cancel, &QAction::triggered, this, [this] {
        // The flag comes first, so that a run still in progress stops at its next check; Close
        // then ends the waiting in Execute with a result other than mrOk.
        SetAbbruch(true);
        Close(mrCancel);
    });

    pu = Named(new QMenu(this), "pu");
    for (QAction *Action : ax->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        pu->addAction(Action);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) { pu->popup(mapToGlobal(Pos)); });

    auto *Buttons = new QHBoxLayout;
    Layout->addLayout(Buttons);
    bb_Export = NewPrintButton(this, "bb_Export", ax_Export);
    bb_PDF = NewPrintButton(this, "bb_PDF", ax_PDF);
    bb_Vorschau = NewPrintButton(this, "bb_Vorschau", ax_Vorschau);
    bb_OK = NewPrintButton(this, "bb_OK", ax_Druck);
    bb_Cancel = NewPrintButton(this, "bb_Cancel", ax_Cancel);
    Buttons->addWidget(bb_Export);
    Buttons->addWidget(bb_PDF);
    Buttons->addStretch(1);
    Buttons->addWidget(bb_Vorschau);
    Buttons->addWidget(bb_OK);
    Buttons->addWidget(bb_Cancel);
    bb_Vorschau->setFocus();
}

void Td_DruckVorlage::BuildSerienEmail()
{
    ax_SerienEmail = NewPrintAction(ax, "ax_SerienEmail", QStringLiteral("Serien E-Mail versenden"));
    connect(ax_SerienEmail, &QAction::triggered, this, [this] { runGuarded([this] { SendSerienEmail(); }); });
    msm = Named(new TjqnMemTable(this), "msm");
    // One row per field: name, type, size and heading. A null heading means that no display label
    // is set, as for the ID fields, which the loop below also hides.
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
        const char *Label;
    } felder[] = {{"ID", ftInteger, 0, nullptr},         {"ADR_ID", ftInteger, 0, nullptr},
                  {"ADR_KURZ", ftString, 60, "Kurzname"}, {"KIND_KURZ", ftString, 60, "Kind"},
                  {"EMAIL", ftString, 80, "E-Mailadresse"}, {"KIND_ID", ftInteger, 0, nullptr},
                  {"KINDHIS_ID", ftInteger, 0, nullptr},  {"EB1_ID", ftInteger, 0, nullptr},
                  {"EB2_ID", ftInteger, 0, nullptr},      {"ELT_ID", ftInteger, 0, nullptr},
                  {"KINDHIS_KIND_ID", ftInteger, 0, nullptr}, {"DATUM", ftDate, 0, "Vertrag vom"}};
    for (const auto &f : felder) {
        const int index = msm->AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
        if (f.Label)
            msm->SetDisplayLabel(index, QString::fromUtf8(f.Label));
        // Only the short name and the mail address start out visible. f.Name is a char pointer,
        // and the string_view makes == compare the text and not the addresses.
        msm->SetFieldVisible(index, f.Name == std::string_view("ADR_KURZ") || f.Name == std::string_view("EMAIL"));
        msm->SetDisplayWidth(index, f.Size);
    }
    ds_SerienEmail = Named(new FbDataSource(msm, this), "ds_SerienEmail");
    bp_SerienEmail = Named(new FbGridView(pc_SerienEmail), "bp_SerienEmail");
    bp_SerienEmail->setSelectionBehavior(QAbstractItemView::SelectRows);
    bp_SerienEmail->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    msm->open();
    ShowSerienEmailColumns();
    bb_SerienEmail = NewPrintButton(pc_SerienEmail, "bb_SerienEmail", ax_SerienEmail);
    tacho_SerienEmail = Named(new TvzkTacho(this), "tacho_SerienEmail");
    auto *Layout = new QVBoxLayout(pc_SerienEmail);
    Layout->addWidget(bp_SerienEmail, 1);
    Layout->addWidget(bb_SerienEmail, 0, Qt::AlignRight);
    connect(pc, &QTabWidget::currentChanged, this, [this](int Index) {
        // Runs for every change of tab, because EnableActions hides printing and preview on the
        // e-mail tab. The list is prepared only when that tab comes to the front, not when the
        // window opens.
        UpdateActions();
        if (pc->widget(Index) == pc_SerienEmail)
            runGuarded([this] { PrepareSerienEmailList(); });
    });
}

// --- Showing the form ----------------------------------------------------------------------

bool Td_DruckVorlage::Execute(const QString &APfad, const QString &AListe)
{
    tacho->setValue(0);
    ax_CheckVariablen->setVisible(dmRecht().AdminModus());
    Pfad = APfad;
    Liste = AListe;
    // The box is filled before PAR loads, because it is one of the tagged controls and a stored
    // choice needs its entry in the list.
    dmDruckV().FillVorlagenCombo(*cb_Auswahl, Pfad);
    la_Druckvorlagenaus->setText(cb_Auswahl->toolTip());
    PAR->Laden();
    // Stands after loading, so that the caller's template replaces a restored choice.
    // TemplatePrinter follows and looks up the printer for the key that is finally selected.
    if (!Liste.isEmpty())
        cb_Auswahl->SetKey(Liste);
    TemplatePrinter();
    UpdateActions();
    FModalResult = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop Loop;
    {
        // setVisible ends this loop through FLoop when the window is hidden. The rollback puts the
        // earlier pointer back, also on an exception, so FLoop never points to a loop that is
        // gone.
        const QScopedValueRollback<QEventLoop *> Running(FLoop, &Loop);
        // If the window was hidden again during show(), FLoop was not yet set and nobody would end
        // the loop; exec() would then wait forever.
        if (isVisible())
            Loop.exec();
    }
    // Settings are kept only after a run that closed the window with mrOk. Closing it in the title
    // bar leaves the result at 0, so nothing is stored and the caller gets false.
    if (FModalResult == mrOk)
        PAR->Speichern();
    return FModalResult == mrOk;
}

bool Td_DruckVorlage::ExecuteOhneSerienEmail(const QString &APfad, const QString &AListe)
{
    // A query left over from an earlier call would make RunDocuments treat the next print as a
    // serial one.
    SerienSQL.clear();
    pc->setTabVisible(2, false);
    return Execute(APfad, AListe);
}

void Td_DruckVorlage::setVisible(bool visible)
{
    // Done at the first showing and not in the constructor, so that controls added by a
    // descendant's constructor get the font too. FCreated is set first, so a nested call does not
    // repeat the work.
    if (visible && !FCreated) {
        FCreated = true;
        SetFormParentFont(this);
        vzkApplyFontSize(this);
        AdjustLayout();
    }
    TJqnForm::setVisible(visible);
    // Closing hides the window, whether by an action or by the title bar, so the loop in Execute
    // is ended here in one place.
    if (!visible && FLoop)
        FLoop->quit();
}

void Td_DruckVorlage::Close(int Result)
{
    FModalResult = Result;
    close();
}

void Td_DruckVorlage::PARBeforeLaden()
{
    // Rebuilt before each loading, so the list matches the printers of the moment and the stored
    // one can be selected. The first entry has an empty key and stands for no chosen printer; one
    // copy is the starting value.
    cb_Drucker->Clear();
    cb_Drucker->AddKey(QString(), QString());
    for (const QString &Name : PrinterNames())
        cb_Drucker->AddKey(Name, Name);
    ed_KopieAnz->SetAsInteger(1);
}

void Td_DruckVorlage::TemplatePrinter()
{
    if (cb_Auswahl->Key().isEmpty())
        return;
    // The default \x01 tells a missing entry from a stored empty one. A missing entry leaves the
    // box as it is, while a stored empty key selects the empty first entry. A printer that is no
    // longer in the list is passed over as well.
    const QString saved = PAR->ReadString(PrinterKey + cb_Auswahl->Key(), QStringLiteral("\x01"));
    if (saved != u"\x01" && cb_Drucker->KeyList().contains(saved))
        cb_Drucker->SetKey(saved);
}

void Td_DruckVorlage::EnableActions(bool Enabled)
{
    for (QAction *Action : {ax_Export, ax_PDF})
        Action->setEnabled(Enabled);
    // The serial e-mail tab sends; printing and the preview belong to the other tabs.
    const bool SerienEmail = pc->currentWidget() == pc_SerienEmail;
    for (QAction *Action : {ax_Druck, ax_Vorschau}) {
        Action->setEnabled(Enabled && !SerienEmail);
        Action->setVisible(!SerienEmail);
    }
}

void Td_DruckVorlage::UpdateActions()
{
    // A run needs a folder and a template, either passed in or chosen in the box, and no report in
    // progress. RPPrint calls this while the writer is at work, which switches the actions off.
    const bool enabled = !Pfad.isEmpty() && (!Liste.isEmpty() || !cb_Auswahl->Key().isEmpty()) && !RP.Printing();
    EnableActions(enabled);
    // The focus moves only when the first tab is in front, so typing on the other tabs is not
    // interrupted.
    if (enabled && pc->currentWidget() == pc_Auswahl && isVisible())
        bb_Vorschau->setFocus();
}

void Td_DruckVorlage::SetExportVisible(bool Value)
{
    ExportSichtbar = Value;
    ax_Export->setVisible(Value);
}

void Td_DruckVorlage::SetPDFVisible(bool Value)
{
    PDFSichtbar = Value;
    ax_PDF->setVisible(Value);
    gb_PDF->setVisible(Value);
    gb_PDFExportVorsilbe->setVisible(Value);
}

void Td_DruckVorlage::SetTitel(const QString &Value)
{
    Titel = Value;
}

void Td_DruckVorlage::FillMidFromGridView(FbGridView &View, int Column)
{
    mid->close();
    mid->open();
    QAbstractItemModel *model = View.model();
    if (!model)
        return;
    // A model may load its rows in portions. Without this loop the rows not yet scrolled to would
    // be missing from the print.
    while (model->canFetchMore({}))
        model->fetchMore({});
    const QHeaderView *rows = View.verticalHeader();
    for (int visual = 0; visual < rows->count(); ++visual) {
        // Walks the rows in the order seen on the screen: if row 2 was moved to the top, visual 0
        // gives logical 2. Hidden rows are left out, so the table holds what the user sees.
        const int row = rows->logicalIndex(visual);
        if (View.isRowHidden(row))
            continue;
        mid->append();
        // Takes the edit value and not the formatted display text. A value that is no number
        // becomes 0.
        mid->field(QStringLiteral("ID")).setInt(model->index(row, Column).data(Qt::EditRole).toInt());
        mid->post();
    }
    mid->first();
}

void Td_DruckVorlage::SetAbbruch(bool Value)
{
    Abbruch = Value;
    // Only a cancellation is passed on to the engine. Its own flag is cleared in StartPrintRun,
    // together with Abbruch.
    if (Value)
        Vorlage->SetAbbruch(true);
}

void Td_DruckVorlage::AdjustLayout()
{
    gb_Anz->adjustSize();
}

// --- Registry --------------------------------------------------------------------------

bool Td_DruckVorlage::FindTemplate(const QString &APfad, const QString &Name)
{
    // On success the query stays open on the row found, and callers read INHALT or BITMAP from it;
    // on failure it is closed. Folder and name are bound in upper case, so brief.txt and BRIEF.TXT
    // look for the same row.
    SetSelectSQL(dt_DruckV, QStringLiteral("SELECT * FROM QJ_DRUCKV WHERE PFAD=:PFAD AND DATEINAME=:DATEINAME"));
    // BRIEFPAPIER is searched first: a name present both there and in APfad is taken from
    // BRIEFPAPIER.
    for (const QString &folder : {QStringLiteral("BRIEFPAPIER"), UpperChars(APfad)}) {
        dt_DruckV.param(QStringLiteral("PFAD")).setText(folder);
        dt_DruckV.param(QStringLiteral("DATEINAME")).setText(UpperChars(Name));
        OpenDataSetWithParams(dt_DruckV);
        if (!dt_DruckV.eof())
            return true;
        dt_DruckV.close();
    }
    return false;
}

// The file is overwritten in place, never deleted: its name was claimed in the temporary folder
// that every program of the user shares, and a freed name is taken by the next one asking.
bool Td_DruckVorlage::SaveTemplateText(const QString &APfad, const QString &Name, const QString &File)
{
    QFile file(File);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(File));
    // The file is already truncated at this point, so a template that is not found leaves an empty
    // file and not the text of an earlier one.
    if (!FindTemplate(APfad, Name))
        return false;
    file.write(TemplateBytes(dt_DruckV.field(QStringLiteral("INHALT"))));
    return true;
}

void Td_DruckVorlage::RequireTemplate(const QString &Name)
{
    // PrintDocument asks this before the writer starts, because SaveTemplateText reports a missing
    // template only by its return value. The EFileError is shown by RunBusy.
    if (!FindTemplate(Pfad, Name))
        throw EFileError(QStringLiteral("Vorlage ") + Pfad + u'\\' + Name + QStringLiteral(" nicht gefunden."));
}

bool Td_DruckVorlage::SaveTemplateBitmap(const QString &APfad, const QString &Name, const QString &File)
{
    QFile file(File);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(File));
    // The field is read only after a hit. An empty field writes 0 bytes and still counts as
    // success; only a failed write, reported as -1, gives false.
    return FindTemplate(APfad, Name) && file.write(dt_DruckV.field(QStringLiteral("BITMAP")).asBytes()) >= 0;
}

// --- Runs --------------------------------------------------------------------------------

void Td_DruckVorlage::Busy(bool On)
{
    // The hourglass calls come in pairs, so RunBusy has to call Busy(false) on every way out.
    if (On)
        HourGlassOn();
    else
        HourGlassOff();
    EnableActions(!On);
}

void Td_DruckVorlage::RunDocuments(const std::function<QString(int n, int m)> &Caption, bool AlleDokumente)
{
    const auto Loop = [&](FbDataSet &Rows) {
        // All rows are fetched first, because the count is needed as the total for the caption and
        // the bar.
        Rows.fetchAll();
        const int m = Rows.recordCount();
        if (m == 0) {
            ShowInfoBox(QStringLiteral("Es sind keine Daten für den Seriendruck verfügbar.") + u'\r'
                        + QStringLiteral("Bitte ändern Sie die Auswahlbedingungen."));
            return;
        }
        Seriendruck = true;
        tacho->setValue(0);
        tacho_Seriendruck->setMaximum(m);
        tacho_Seriendruck->setValue(0);
        // The visible bar is also the sign for a full serial run: ZaehleTitel numbers a document
        // only while it shows, so a preview gets no number.
        tacho_Seriendruck->setVisible(AlleDokumente);
        struct Hide {
            QProgressBar *Bar;
            ~Hide() { Bar->hide(); }
        } hide{tacho_Seriendruck};
        Rows.first();
        for (int n = 0; n < m && !Abbruch; ++n, Rows.next()) {
            // Comes before the caption and the document, so a descendant can load what belongs to
            // the current row. The rows move on only after the document is done.
            SerialRecordChanged();
            if (AlleDokumente)
                setWindowTitle(Caption(n + 1, m));
            PrintDocument();
            // A preview shows the first row only; the rest of the serial run is not touched.
            if (!AlleDokumente)
                break;
            // Moves only after the document is printed, because ZaehleTitel takes value() + 1 as
            // the number: the first document sees 0 and becomes 1.
            tacho_Seriendruck->setValue(n + 1);
        }
        tacho->setValue(0);
    };
    // A query of its own goes before SerienDataSet. The query is opened and closed here, also on
    // an exception, while a data set that was handed in stays open for its owner.
    if (!SerienSQL.isEmpty()) {
        OpenSQL(dt_Seriendruck, SerienSQL);
        try {
            Loop(dt_Seriendruck);
        } catch (...) {
            dt_Seriendruck.close();
            throw;
        }
        dt_Seriendruck.close();
    } else if (SerienDataSet) {
        Loop(*SerienDataSet);
    } else {
        // Resets the flag of an earlier serial run, which would otherwise still be set for this
        // single document.
        Seriendruck = false;
        PrintDocument();
    }
}

void Td_DruckVorlage::RunBusy(const std::function<void()> &Run)
{
    // The serial counter of an earlier run is not part of the title.
    if (!FTitelMitZaehler.isEmpty() && Titel == FTitelMitZaehler)
        Titel = FTitelOhneZaehler;
    FTitelMitZaehler.clear();
    FTitelOhneZaehler.clear();
    // Whatever the run throws leaves here as EAbort, after a message where one is still due. The
    // callers' lines after RunBusy are then skipped, so a failed run does not close the window
    // with mrOk. The handlers are tried in order, so the one for std::exception has to stay last.
    Busy(true);
    try {
        Run();
    } catch (const EAbort &) {
        Busy(false);
        throw;
    } catch (const EInternalError &) {
        // Shown where it was raised.
        Busy(false);
        throw EAbort();
    } catch (const EFileError &e) {
        // A printer, file or template that cannot be used: its own message, without SQL.
        Busy(false);
        ShowErrorBox(e.message());
        throw EAbort();
    } catch (const std::exception &e) {
        // Shown here; the silent abort still ends the caller's work.
        Busy(false);
        ShowFIBError(e, QString());
        throw EAbort();
    }
    Busy(false);
}

void Td_DruckVorlage::ax_DruckExecute()
{
    if (!CanPrint())
        return;
    Modus = 1;
    Druckername = cb_Drucker->Key();
    RunBusy([&] {
        StartPrintRun();
        QString sql;
        // An empty answer keeps a SerienSQL that was set from outside.
        GetSerialSQL(sql);
        if (!sql.isEmpty())
            SerienSQL = sql;
        const int n = qMax(1, ed_KopieAnz->GetAsInteger());
        // Each copy runs through all documents before the next begins: two copies of three letters
        // come out as 1, 2, 3, 1, 2, 3.
        for (int i = 1; i <= n && !Abbruch; ++i) {
            const QString c = n > 1 ? QStringLiteral("Drucke Exemplar %1 von %2").arg(i).arg(n) : QString();
            if (n > 1)
                setWindowTitle(c);
            RunDocuments([&](int k, int m) { return c + QStringLiteral(" %1/%2").arg(k).arg(m); }, true);
        }
        if (n > 1)
            setWindowTitle(QString());
        EndPrintRun();
    });
    Close(mrOk);
}

void Td_DruckVorlage::ax_VorschauExecute()
{
    if (!CanPrint())
        return;
    Modus = 0;
    RunBusy([&] {
        StartPrintRun();
        QString sql;
        GetSerialSQL(sql);
        if (!sql.isEmpty())
            SerienSQL = sql;
        RunDocuments([](int, int) { return QString(); }, false);
        if (NachVorschauSchliessen)
            FModalResult = mrOk;
        EndPrintRun();
    });
    // Without this setting the window stays open after the preview, so the user can go on to
    // print.
    if (NachVorschauSchliessen)
        Close(mrOk);
}

void Td_DruckVorlage::ExportPDF(const QString &Folder, const QString &Prefix, bool OpenFolder)
{
    const QString folder = IncludeTrailingDelimiter(Folder);
    if (!ForceDirMsg(folder, true))
        return;
    PDFOrdner = folder;
    PDFVorsilbe = Prefix;
    while (PDFVorsilbe.startsWith(u' '))
        PDFVorsilbe.remove(0, 1);
    while (PDFVorsilbe.endsWith(u' '))
        PDFVorsilbe.chop(1);
    if (!CanPrint())
        return;
    Modus = 3;
    Druckername = cb_Drucker->Key();
    // RPAfterPrint adds each file it writes, so the list must start empty for the message below to
    // count this run alone.
    PDFDateien.clear();
    RunBusy([&] {
        StartPrintRun();
        QString sql;
        GetSerialSQL(sql);
        if (!sql.isEmpty())
            SerienSQL = sql;
        RunDocuments([](int k, int m) { return QStringLiteral("%1/%2").arg(k).arg(m); }, true);
        EndPrintRun();
        if (OpenFolder && QFileInfo(PDFOrdner).isDir())
            DateiStarten(PDFOrdner, true);
    });
    // Saved without a dialog: the user learns what was written where.
    if (PDFDateien.size() == 1)
        ShowInfoBox(QStringLiteral("Die PDF-Datei \"%1\" wurde im Ordner %2 gespeichert.")
                        .arg(QFileInfo(PDFDateien.first()).fileName(), PDFOrdner));
    else if (PDFDateien.size() > 1)
        ShowInfoBox(QStringLiteral("%1 PDF-Dateien wurden im Ordner %2 gespeichert.").arg(PDFDateien.size()).arg(PDFOrdner));
    Close(mrOk);
}

void Td_DruckVorlage::ax_PDFExecute()
{
    if (!PDFSichtbar)
        return;
    // Without an entry the default export folder is used, extended by the template folder. It is
    // written back to the field, whose tag lets PAR store it when the window ends with mrOk.
    QString basis = ed_PDF->text().trimmed();
    if (basis.isEmpty()) {
        basis = Datenbank().GetPDFExportDir() + SafeFileName(Pfad) + u'/';
        if (!ForceDirMsg(basis, true))
            return;
        ed_PDF->setText(basis);
    } else {
        basis = IncludeTrailingDelimiter(basis);
        if (!ForceDirMsg(basis, true))
            return;
    }
    // Below the base there is one folder per template and in it one per working day. With the year
    // first and two digits for month and day, sorting by name is sorting by date.
    const QString ziel = basis + SafeFileName(cb_Auswahl->currentText()) + u'/'
                         + Clocks::workingDate().toDate().toString(QStringLiteral("yyyy_MM_dd")) + u'/';
    ExportPDF(ziel, ed_PDFExportVorsilbe->text(), true);
}

// --- One document --------------------------------------------------------------------------

void Td_DruckVorlage::PrintDocument()
{
    // A descendant can change the template here for every document. If the name is still empty,
    // the choice in the box applies; whatever results stays in Liste for the next documents, until
    // EndPrintRun clears it.
    GetTemplateFileName(Liste);
    if (Liste.isEmpty())
        Liste = cb_Auswahl->Key();
    if (Liste.trimmed().isEmpty())
        RaiseInternalError(QStringLiteral("dDruckVorlage"),
                           QStringLiteral("Die Druckvorlage für \"%1\" ist nicht zugeornet.").arg(Pfad));
    FastReport = IsFastReport(Liste);
    if (FastReport) {
        RunFastReport();
        return;
    }
    RequireTemplate(Liste);
    RP.Execute();
}

void Td_DruckVorlage::PrepareTemplateFiles()
{
    VorDatei = GetTempFileWithExt(QStringLiteral(".vor"));
    TxtDatei = GetTempFileWithExt(QStringLiteral(".txt"));
    BmpDatei = GetTempFileWithExt(QStringLiteral(".bmp"));
}

void Td_DruckVorlage::DeleteTemplateFiles()
{
    // The handler OnNextVorlage collected these names. The list is cleared so that the next
    // document starts with its own.
    for (const QString &file : FUnterVorlagen)
        QFile::remove(file);
    FUnterVorlagen.clear();
    for (const QString &file : {VorDatei, TxtDatei, BmpDatei})
        if (!file.isEmpty())
            QFile::remove(file);
}

void Td_DruckVorlage::RPBeforePrint(ReportWriter &)
{
    FReportDatei = GetTempFileWithExt(QStringLiteral(".vzkReport"));
    ReportDatei = FReportDatei;
    RP.FileName = ReportDatei;
    RP.Title = SafeFileName(cb_Auswahl->Key().isEmpty() ? Liste : cb_Auswahl->currentText());
    PrepareTemplateFiles();
    // The text has to be in the file before BeforeDruckeProjekt is given its name.
    SaveTemplateText(Pfad, Liste, VorDatei);
    Vorlage->BeforeDruckeProjekt(FolderOf(VorDatei), QFileInfo(VorDatei).fileName());
    LetzterDatensatz = true;
    // In a serial run Titel still carries the number of the previous document. Without this step
    // Brief_0001 would grow to Brief_0001_0002 instead of becoming Brief_0002.
    if (!FTitelMitZaehler.isEmpty() && Titel == FTitelMitZaehler)
        Titel = FTitelOhneZaehler;
    BeforePrint(&RP);
    if (Titel.trimmed().isEmpty()) {
        // Only when BeforePrint has left no title is one built from folder and template: Rechnung
        // and BRIEF.TXT give Rechnung BRIEF. If one part is empty the other stands alone, and if
        // both are, the window title is used.
        const QString ordner = QFileInfo(Pfad).completeBaseName().trimmed();
        const QString datei = QFileInfo(Liste).completeBaseName().trimmed();
        SetTitel(ordner.isEmpty() ? datei : datei.isEmpty() ? ordner : ordner + u' ' + datei);
    }
    if (Titel.trimmed().isEmpty())
        SetTitel(windowTitle());
    ZaehleTitel();
    if (!Titel.isEmpty())
        RP.Title = SafeFileName(Titel);
}

void Td_DruckVorlage::ZaehleTitel()
{
    // Each document of a serial run is numbered from 0001 within its run.
    if (!Seriendruck || !tacho_Seriendruck->isVisibleTo(this))
        return;
    // Remembers the title with and without the number, so that the number can be taken off again,
    // but only if nobody has changed Titel since. The width 4 is a minimum: a bar value of 41
    // gives _0042, and number 12345 keeps its five digits.
    FTitelOhneZaehler = Titel;
    Titel += QStringLiteral("_%1").arg(tacho_Seriendruck->value() + 1, 4, 10, QChar(u'0'));
    FTitelMitZaehler = Titel;
}

void Td_DruckVorlage::RPPrint(ReportWriter &Report)
{
    // The destructor removes the template files however the printing ends, also when the engine
    // throws.
    struct Cleanup {
        Td_DruckVorlage *Form;
        ~Cleanup() { Form->DeleteTemplateFiles(); }
    } cleanup{this};
    UpdateActions();
    for (;;) {
        Vorlage->DruckeProjekt(FolderOf(VorDatei), QFileInfo(VorDatei).fileName());
        // The default RepeatProject ends the loop after one pass. A further pass starts on a new
        // page with the template text written to the file again.
        if (!RepeatProject() || Abbruch)
            break;
        Report.NewPage();
        SaveTemplateText(Pfad, Liste, VorDatei);
    }
}

void Td_DruckVorlage::RPAfterPrint(ReportWriter &Report)
{
    // Declared first so that it acts last: the preview, the printer and the PDF output below still
    // need the report file. It also runs when one of them throws.
    struct RemoveFile {
        Td_DruckVorlage *Form;
        ~RemoveFile()
        {
            QFile::remove(Form->FReportDatei);
            Form->FReportDatei.clear();
            Form->ReportDatei.clear();
        }
    } remove{this};
    AfterPrint(&Report);
    dt_Stamm.close();
    VorschauDlg->FileName = ReportDatei;
    const QScreen *Screen = QGuiApplication::primaryScreen();
    VorschauDlg->SetZoomFactor(Screen && Screen->geometry().height() <= 1000 ? 100 : -1);
    VorschauDlg->Druckername = Druckername;
    // Modus was set by the action that began the run: 0 shows the preview, 1 prints, 3 writes a
    // PDF into PDFOrdner. 4 writes to the file named in SerienPDFDatei.
    switch (Modus) {
    case 0:
        VorschauDlg->Execute();
        break;
    case 1:
        VorschauDlg->Print();
        PrintPDFAttachments();
        break;
    case 3: {
        QString name;
        vzkGetPDFDateinameOhneExt(name);
        // The default name is empty, so a descendant that offers the PDF export has to supply one;
        // otherwise the run stops here before a file is written.
        if (name.trimmed().isEmpty())
            RaiseInternalError(objectName(), QStringLiteral("vzkGetPDFDateinameOhneExt ist nicht zugeodnet."));
        if (!PDFVorsilbe.trimmed().isEmpty())
            name = PDFVorsilbe + u'_' + name;
        // Only the name goes through SafeFileName, as the folder has to keep its separators. With
        // the prefix Brief and the name Huber it becomes Brief_Huber.pdf.
        const QString file = FreeNumberedFileName(PDFOrdner + SafeFileName(name) + QStringLiteral(".pdf"));
        Report.Document().WritePdf(file);
        PDFDateien << file;
        break;
    }
    case 4:
        // The name actually used is written back, so whoever reads SerienPDFDatei afterwards finds
        // the file just written.
        SerienPDFDatei = FreeNumberedFileName(SerienPDFDatei);
        Report.Document().WritePdf(SerienPDFDatei);
        break;
    default:
        break;
    }
}

void Td_DruckVorlage::PrintPDFAttachments()
{
    const QString file = GetTempFileWithExt(QStringLiteral(".pdf"));
    struct RemoveFile {
        QString Name;
        ~RemoveFile() { QFile::remove(Name); }
    } remove{file};
    // One temporary file serves all attachments in turn, as SaveTemplateBitmap truncates it each
    // time. Only the file name of an entry counts, not its folder, and an attachment that is not
    // found is passed over.
    for (const QString &name : Vorlage->PDFAnhaenge)
        if (SaveTemplateBitmap(QStringLiteral("PDF_Anhaenge"), UpperChars(QFileInfo(name).fileName()), file))
            PrintPDFFile(file, cb_Drucker->Key());
}

bool Td_DruckVorlage::RunFastReport()
{
    // Keeps the name for the message, since Liste is cleared before the message is put together.
    const QString vorher = Liste;
    if (!FindTemplate(Pfad, Liste)) {
        Liste.clear();
        RaiseInternalError(QStringLiteral("dDruckVorlage"),
                           QStringLiteral("Vorlage ") + Pfad + u'\\' + vorher + QStringLiteral(" nicht gefunden."));
    }
    // There is no FastReport engine in this program: the run fails, so that nothing is taken
    // as printed, and the user learns why.
    throw EFileError(FastReportFehler(vorher));
}

QString Td_DruckVorlage::FastReportFehler(const QString &Vorlage)
{
    return QStringLiteral("Die Druckvorlage \"%1\" ist eine FastReport-Vorlage. Solche Vorlagen kann dieses Programm "
                          "weder anzeigen noch drucken noch als PDF-Datei schreiben; es wurde nichts ausgegeben.")
        .arg(Vorlage.trimmed());
}

bool Td_DruckVorlage::IsFastReport(const QString &Vorlage)
{
    // Compares what follows the last dot, without regard to case or surrounding spaces. A name
    // without a dot has no suffix and counts as a normal template.
    return QFileInfo(Vorlage.trimmed()).suffix().compare(QStringLiteral("LumoFastReport"), Qt::CaseInsensitive) == 0;
}

// --- Virtual operations --------------------------------------------------------------------

bool Td_DruckVorlage::CanPrint()
{
    return true;
}

void Td_DruckVorlage::StartPrintRun()
{
    // Joins the working date with the real time of day: the date is the whole number of days and
    // the time a fraction of one, so 0.5 added means noon of the working day.
    Startzeit = TDateTime(Clocks::workingDate().datePart().value() + Clocks::now().timeFraction());
    tacho->setValue(0);
    // After a cancelled run this flag would still be set and the loops would end before the first
    // document. An override therefore has to call this method or clear both flags itself.
    Abbruch = false;
    Vorlage->SetAbbruch(false);
}

void Td_DruckVorlage::EndPrintRun()
{
    Liste.clear();
}

void Td_DruckVorlage::GetTemplateFileName(QString &Text)
{
    // PrintDocument passes Liste itself, so the default leaves the name as it is.
    Text = Liste;
}

void Td_DruckVorlage::BeforePrint(ReportWriter *) {}
void Td_DruckVorlage::NewPage(ReportWriter &) {}
void Td_DruckVorlage::AfterPrint(ReportWriter *) {}

void Td_DruckVorlage::GetPlainVariable(ReportWriter *, const QString &Variable, QString &Text)
{
    // Without an override the variable's own name appears in the print.
    Text = Variable;
}

void Td_DruckVorlage::GetPrefixVariable(ReportWriter *, const QString &Variable, const QString &, const QString &,
                                        QString &Text)
{
    UnknownVariable(Variable, Text);
}

void Td_DruckVorlage::NextRecord(ReportWriter &, const QString &, bool, bool &Ende)
{
    // Reports the end at once: a window without an override has no records, and the engine's loop
    // must not go on.
    Ende = true;
}

void Td_DruckVorlage::NextDetailRecord(ReportWriter &, const QString &, bool, bool &Ende)
{
    Ende = true;
}

void Td_DruckVorlage::AfterLastRecord(ReportWriter &, const QString &) {}
void Td_DruckVorlage::SerialRecordChanged() {}

bool Td_DruckVorlage::RepeatProject()
{
    return false;
}

void Td_DruckVorlage::GetSerialSQL(QString &Text)
{
    // Empty means no query from this class; the callers then leave SerienSQL untouched.
    Text.clear();
}

void Td_DruckVorlage::vzkGetPDFDateinameOhneExt(QString &Text)
{
    Text.clear();
}
