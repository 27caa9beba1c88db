/*
 * Provides what the attendance views share: the frame for their grid, the list of status types
 * with counts, the button bar, saving, CSV export and printing. A view hands its grid to
 * RegistriereGrid and supplies AenderbarerStatus, ZelleGeaendert, Zaehlen and Speichern; keys and
 * double clicks then reach its cells through AuswahlAendern. Reading runs in the read-only
 * transaction trans, while SchreibeTage writes in an action of its own. SetArt has to come before
 * LadeStatusListe, because the kind in FArt selects the types to load.
 */
#include "am_AnwesenheitSichtX.h"

#include "EventGuard.h"
#include "FbDataSet.h"
#include "FlowLayout.h"
#include "FormKit.h"
#include "ReportTools.h"
#include "ReportWriter.h"
#include "SchreibAktion.h"
#include "TvzkTagesGrid.h"
#include "am_PlanerStatusEingabe.h"
#include "dm_PreiseOT.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "jqn_RPVorschau.h"
#include "vz7_DatumButton.h"
#include "vz7_date.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "jqnIniFile.h"
#include "vz7_str_translit.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

// The active status types with their counts; a row's colours are the type's.
class Tam_AnwesenheitSichtX::StatusModel : public QAbstractTableModel {
public:
    explicit StatusModel(Tam_AnwesenheitSichtX *Form) : QAbstractTableModel(Form), FForm(Form) {}
    // Inactive types get no row. The rows point into sl_Status, so this has to follow each reload
    // of that list.
    void Neu()
    {
        beginResetModel();
        FZeilen.clear();
        for (const auto &obj : FForm->sl_Status.Objekte)
            if (obj->Aktiv)
                FZeilen.append(obj.get());
        endResetModel();
    }
    void Leeren()
    {
        beginResetModel();
        FZeilen.clear();
        endResetModel();
    }
    // Reports only the count column as changed. A model reset would also refresh it but would lose
    // the current row. An empty list is left out because it has no last row to name.
    void Zaehler()
    {
        if (!FZeilen.isEmpty())
            emit dataChanged(index(0, 2), index(FZeilen.size() - 1, 2));
    }
    // Gives nullptr for a row outside the list, including the -1 of an invalid index.
    TAnwesenheit_Status_Object *Zeile(int Row) const { return Row >= 0 && Row < FZeilen.size() ? FZeilen[Row] : nullptr; }
    // Finds the row of a type by its id; the unnamed second parameter only tells this overload
    // from the one above. The result is -1 for an id without a row, such as that of an inactive
    // type.
    int Zeile(int Id, int) const
    {
        for (int i = 0; i < FZeilen.size(); ++i)
            if (FZeilen[i]->Id == Id)
                return i;
        return -1;
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : FZeilen.size(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TAnwesenheit_Status_Object *obj = Zeile(index.row());
        if (!obj)
            return {};
        if (role == Qt::BackgroundRole)
            return QBrush(PlanerFarben::QFarbe(obj->Hintergrund));
        if (role == Qt::ForegroundRole)
            return QBrush(PlanerFarben::QFarbe(obj->Vordergrund));
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return obj->Status;
        case 1:
            return obj->Kurz;
        default:
            return obj->Anzahl;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *const titel[] = {"Status", "Bezeichnung", "Anzahl"};
        return QString::fromLatin1(titel[section]);
    }

private:
    Tam_AnwesenheitSichtX *FForm;
    // Not owned: the objects belong to sl_Status.Objekte.
    QList<TAnwesenheit_Status_Object *> FZeilen;
};

using FormKit::Knopf;

// Read-committed isolation lets trans see what the separate write actions have committed without
// being restarted. The status model gets the form as its parent, so Qt deletes it with the form.
Tam_AnwesenheitSichtX::Tam_AnwesenheitSichtX(QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(trans), FStatusModel(new StatusModel(this)), quStatus(trans)
{
    setObjectName(QStringLiteral("am_AnwesenheitSichtX"));
    resize(854, 602);
    sp_Grid = new QSplitter(Qt::Vertical, this);
    sp_Grid->setObjectName(QStringLiteral("sp_Grid"));
    pa_Grid = new QFrame(sp_Grid);
    pa_Grid->setObjectName(QStringLiteral("pa_Grid"));
    pa_Grid->setLayout(new QVBoxLayout);
    pa_Grid->layout()->setContentsMargins(0, 0, 0, 0);
    pa_Grid->setMinimumHeight(200);

    auto *unten = new QSplitter(Qt::Horizontal, sp_Grid);
    auto *statusRahmen = new QFrame(unten);
    auto *statusLayout = new QVBoxLayout(statusRahmen);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    auto *statusKnoepfe = new QHBoxLayout;
    bb_StatusNeu = Knopf(statusRahmen, "bb_StatusNeu", QStringLiteral("Neu"));
    bb_StatusEdit = Knopf(statusRahmen, "bb_StatusEdit", QStringLiteral("Bearbeiten"));
    bb_StatusDel = Knopf(statusRahmen, "bb_StatusDel", QStringLiteral("Löschen"));
    statusKnoepfe->addWidget(bb_StatusNeu);
    statusKnoepfe->addWidget(bb_StatusEdit);
    statusKnoepfe->addWidget(bb_StatusDel);
    statusKnoepfe->addStretch();
    statusLayout->addLayout(statusKnoepfe);
    bp_Status = new QTableView(statusRahmen);
    bp_Status->setObjectName(QStringLiteral("bp_Status"));
    bp_Status->setModel(FStatusModel);
    bp_Status->setSelectionBehavior(QAbstractItemView::SelectRows);
    bp_Status->setSelectionMode(QAbstractItemView::SingleSelection);
    bp_Status->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bp_Status->verticalHeader()->hide();
    // Rows and the code and description columns follow the font size.
    bp_Status->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    bp_Status->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    bp_Status->horizontalHeader()->setStretchLastSection(true);
    statusLayout->addWidget(bp_Status);
    statusRahmen->setMinimumWidth(269);
    pa_ButtonR = new QFrame(unten);
    pa_ButtonR->setObjectName(QStringLiteral("pa_ButtonR"));
    pa_ButtonR->setLayout(new QVBoxLayout);
    sp_Grid->setStretchFactor(0, 3);
    sp_Grid->setStretchFactor(1, 2);
    InsertClient(sp_Grid);

    ax_Druckvorschau = new QAction(QStringLiteral("Drucken"), this);
    ax_Druckvorschau->setObjectName(QStringLiteral("ax_Druckvorschau"));
    ax_CSVExport = new QAction(QStringLiteral("CSV Export"), this);
    ax_CSVExport->setObjectName(QStringLiteral("ax_CSVExport"));
    ax_UFormel = new QAction(QStringLiteral("Urlaubsformel"), this);
    ax_UFormel->setObjectName(QStringLiteral("ax_UFormel"));
    ax_Jahresurlaub = new QAction(QStringLiteral("Jahresurlaub"), this);
    ax_Jahresurlaub->setObjectName(QStringLiteral("ax_Jahresurlaub"));

    bb_Druck = Knopf(this, "bb_Druck", QStringLiteral("Drucken"));
    // The default until a view names its own action through BindeDruck.
    FDruckAktion = ax_Druckvorschau;
    bb_Druck->setToolTip(QStringLiteral("Druckvorschau"));
    bb_Datum = new TvzkDatumButton(this);
    bb_Datum->setObjectName(QStringLiteral("bb_Datum"));
    bb_Datum->SetAnzeigeModus(vzkdbm_Jahr);
    bb_Datum->SetZeitraumMenu(false);
    bb_CSVexport = Knopf(this, "bb_CSVexport", QStringLiteral("CSV Export"));
    // The bar's own controls and those of the view wrap onto a second row where a large font
    // makes them wider than the window.
    FKnoepfe = new QWidget(this);
    FKnoepfe->setObjectName(QStringLiteral("pa_Knoepfe"));
    auto *knoepfe = new TFlowLayout(FKnoepfe);
    knoepfe->setContentsMargins(0, 2, 0, 2);
    knoepfe->setSpacing(4);
    AddButtonLeft(FKnoepfe);
    FKnoepfe->setMinimumSize(0, 0);  // the flow's minimum: its widest control
    FKnoepfe->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    KnopfLinks(bb_Druck);
    KnopfLinks(bb_Datum);
    KnopfLinks(bb_CSVexport);
    // Only created here; a view that wants the box in the bar adds it with KnopfLinks.
    cx_AuchWochenEnde = new QCheckBox(QStringLiteral("Anwesenheit auch am Wochenende"), this);
    cx_AuchWochenEnde->setObjectName(QStringLiteral("cx_AuchWochenEnde"));

    connect(ax_Druckvorschau, &QAction::triggered, this, guarded([this](auto &&...) { ax_DruckvorschauExecute(); }));
    connect(ax_CSVExport, &QAction::triggered, this, guarded([this](auto &&...) { ax_CSVExportExecute(); }));
    // Looks up FDruckAktion at the click, so BindeDruck can exchange the action without
    // reconnecting the button.
    connect(bb_Druck, &QPushButton::clicked, this, [this] { FDruckAktion->trigger(); });
    connect(bb_CSVexport, &QPushButton::clicked, ax_CSVExport, &QAction::trigger);
    connect(bb_StatusNeu, &QPushButton::clicked, this, guarded([this](auto &&...) { bp_StatusNewClick(); }));
    connect(bb_StatusEdit, &QPushButton::clicked, this, guarded([this](auto &&...) { bp_StatusEditClick(); }));
    connect(bb_StatusDel, &QPushButton::clicked, this, guarded([this](auto &&...) { bp_StatusDeleteClick(); }));
    connect(bp_Status, &QTableView::doubleClicked, this, guarded([this](auto &&...) { bp_StatusDblClick(); }));
    // Has to come after setModel, which gives the table a new selection model. Without a current
    // row the delete button stays enabled, and bp_StatusDeleteClick then returns without doing
    // anything.
    connect(bp_Status->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const TAnwesenheit_Status_Object *obj = AktuellerStatus();
        bb_StatusDel->setEnabled(!obj || !TAnwesenheitStatusListe::IstTagesart(obj->Status));
    });
}

Tam_AnwesenheitSichtX::~Tam_AnwesenheitSichtX() = default;

void Tam_AnwesenheitSichtX::KnopfLinks(QWidget *Knopf)
{
    FKnoepfe->layout()->addWidget(Knopf);
}

void Tam_AnwesenheitSichtX::BindeDruck(QAction *Aktion)
{
    FDruckAktion = Aktion;
    bb_Druck->setText(Aktion->text());
}

// FPreisArt is 4 for "M" and 1 for every other kind, so "K" and "X" share a value. It goes to the
// status dialog together with FArt.
void Tam_AnwesenheitSichtX::SetArt(const QString &Art)
{
    FArt = Art;
    FPreisArt = Art == QStringLiteral("M") ? 4 : 1;
}

// Connects the grid with the shared controls. Methods that need the grid and can run before this
// call test FGrid first.
void Tam_AnwesenheitSichtX::RegistriereGrid(TvzkTagesGrid *Grid)
{
    FGrid = Grid;
    pa_Grid->layout()->addWidget(Grid);
    // Only blanks, letters and digits are taken as input for a code; for other keys Handled is
    // left as it was.
    Grid->OnKeyPress = [this](QChar Key, bool &Handled) {
        if (Key == u' ' || Key.isLetterOrNumber()) {
            Handled = true;
            guarded([this, Key] { grKeyPress(Key); })();
        }
    };
    // While Laden is set the box is being filled from the stored setting and the cells may not be
    // loaded yet. A click by the user changes only counts and display; the setting is written by
    // SchreibeTage.
    connect(cx_AuchWochenEnde, &QCheckBox::toggled, this, [this] {
        if (!Laden) {
            Zaehlen();
            FGrid->Neuzeichnen();
        }
    });
    // Only moves the grid to the new date; reloading is up to the view that follows the grid's
    // period. During loading the view sets the grid's date itself.
    bb_Datum->OnDatumChanged = [this](TDateTime &Datum) {
        if (!Laden) {
            FGrid->SetDatum(Datum);
            FGrid->setFocus();
        }
    };
}

// Copies the colours of the holiday, Saturday or Sunday type into the grid. Other types match none
// of the ids and change nothing.
void Tam_AnwesenheitSichtX::SetzeTagesfarben(TAnwesenheit_Status_Object *Obj)
{
    if (!FGrid)
        return;
    if (Obj->Id == sl_Status.FeiertagId) {
        FGrid->FarbeFeiertagHG = Obj->Hintergrund;
        FGrid->FarbeFeiertagVG = Obj->Vordergrund;
    } else if (Obj->Id == sl_Status.SamstagId) {
        FGrid->FarbeSamstagHG = Obj->Hintergrund;
        FGrid->FarbeSamstagVG = Obj->Vordergrund;
    } else if (Obj->Id == sl_Status.SonntagId) {
        FGrid->FarbeSonntagHG = Obj->Hintergrund;
        FGrid->FarbeSonntagVG = Obj->Vordergrund;
    }
}

// Applies a change to each selected cell the view lets the user edit; cells for which
// AenderbarerStatus gives nullptr are passed over. Counting and redrawing follow once for the
// whole selection.
void Tam_AnwesenheitSichtX::AuswahlAendern(const std::function<void(QString &Status)> &Aendern)
{
    if (!FGrid)
        return;
    const QRect sel = FGrid->Selection();
    // QRect's right and bottom are inclusive, hence <=: a selection from column 3 with a width of
    // 2 has right() 4 and covers columns 3 and 4.
    for (int col = sel.left(); col <= sel.right(); ++col)
        for (int row = sel.top(); row <= sel.bottom(); ++row)
            if (QString *status = AenderbarerStatus(col, row))
                Aendern(*status);
    Zaehlen();
    FGrid->Neuzeichnen();
}

// Builds codes of up to two characters. Starting with Anhaengen false, "k" gives "K" and sets it,
// "r" then gives "KR" and resets it, and a following "x" replaces the text with "X".
void Tam_AnwesenheitSichtX::grKeyPress(QChar Key)
{
    const bool anhaengen = Anhaengen;
    bool geleert = false;
    AuswahlAendern([this, Key, anhaengen, &geleert](QString &Status) {
        ZelleGeaendert();
        if (Key == u' ') {
            Status.clear();
            geleert = true;
        } else if (anhaengen) {
            Status += Key.toUpper();
        } else {
            Status = Key.toUpper();
        }
    });
    // Keys replace and append by turns; after a blank the next key starts a new code.
    Anhaengen = !geleert && !anhaengen;
}

// Marks a cell as changed only if its text really differs, so choosing the code it already has
// causes no question on closing.
void Tam_AnwesenheitSichtX::SetzeStatus(const QString &Code)
{
    AuswahlAendern([this, &Code](QString &Status) {
        if (Status != Code) {
            Status = Code;
            ZelleGeaendert();
        }
    });
}

// The day types may be missing, hence the test for null. The model is rebuilt after the load
// because its rows would otherwise still refer to the previous objects.
void Tam_AnwesenheitSichtX::LadeStatusListe()
{
    sl_Status.Laden(quStatus, FArt);
    for (TAnwesenheit_Status_Object *obj : {sl_Status.Feiertag(), sl_Status.Samstag(), sl_Status.Sonntag()})
        if (obj)
            SetzeTagesfarben(obj);
    FStatusModel->Neu();
    if (FGrid)
        FGrid->Neuzeichnen();
}

// The model goes first, since its rows point into the objects that sl_Status then gives up.
void Tam_AnwesenheitSichtX::StatusListeLeeren()
{
    FStatusModel->Leeren();
    sl_Status.Leeren();
}

// The counts of the three day types come from the grid's calendar and replace whatever the view
// counted for them, so a view calls this after its own counting.
void Tam_AnwesenheitSichtX::StatusPanelAktualisieren()
{
    if (FGrid) {
        if (auto *ft = sl_Status.Feiertag())
            ft->Anzahl = FGrid->AnzahlFeiertage();
        if (auto *sa = sl_Status.Samstag())
            sa->Anzahl = FGrid->AnzahlSamstage();
        if (auto *so = sl_Status.Sonntag())
            so->Anzahl = FGrid->AnzahlSonntage();
    }
    FStatusModel->Zaehler();
}

TAnwesenheit_Status_Object *Tam_AnwesenheitSichtX::AktuellerStatus() const
{
    return FStatusModel->Zeile(bp_Status->currentIndex().row());
}

// An id of 0 means that no type was created, and the list stays as it is.
void Tam_AnwesenheitSichtX::bp_StatusNewClick()
{
    if (const int id = am_PlanerStatusEingabe().Anlegen(trans, FPreisArt, FArt))
        StatusGeaendert(id);
}

// The reload resets the model and with it the current row, so the type is found again by its id.
// One that was set inactive has no row and is not selected.
void Tam_AnwesenheitSichtX::StatusGeaendert(int Id)
{
    LadeStatusListe();
    const int row = FStatusModel->Zeile(Id, 0);
    if (row >= 0)
        bp_Status->setCurrentIndex(FStatusModel->index(row, 0));
}

void Tam_AnwesenheitSichtX::bp_StatusEditClick()
{
    const TAnwesenheit_Status_Object *obj = AktuellerStatus();
    if (!obj)
        return;
    // Copied because StatusGeaendert reloads the list, after which obj must not be used.
    const int id = obj->Id;
    if (am_PlanerStatusEingabe().Bearbeiten(trans, id, FArt, FPreisArt))
        StatusGeaendert(id);
}

// A type is deleted only if it is not one of the day types, no entry uses it and the user agrees.
// The use count is checked before the question, so the user is not asked about a deletion that
// would be refused.
void Tam_AnwesenheitSichtX::bp_StatusDeleteClick()
{
    const TAnwesenheit_Status_Object *obj = AktuellerStatus();
    if (!obj || TAnwesenheitStatusListe::IstTagesart(obj->Status))
        return;
    const QString name = obj->Status + QStringLiteral(" - ") + obj->Kurz;
    const int id = obj->Id;
    if (const int anzahl = AnwesenheitDienst::Verwendungen(trans, id)) {
        ShowInfoBox(AnwesenheitDienst::BenutztMeldung(name, anzahl));
        return;
    }
    if (!JaNeinFrage(QStringLiteral("Soll die Anwesenheitsart ") + name + QStringLiteral("\rgelöscht werden?")))
        return;
    AnwesenheitDienst::LoescheStatusTyp(id, name);
    LadeStatusListe();
}

void Tam_AnwesenheitSichtX::bp_StatusDblClick()
{
    if (const TAnwesenheit_Status_Object *obj = AktuellerStatus())
        SetzeStatus(obj->Status);
}

// With result 1 the view may close only once Speichern has returned; an exception from it skips
// the return. In any other case unsaved changes are given up only after a yes.
bool Tam_AnwesenheitSichtX::CloseQuery()
{
    if (ModalResult() == 1) {
        Speichern();
        return true;
    }
    return !FGeaendert || JaNeinFrage(QStringLiteral("Wollen Sie die Änderungen verwerfen?"));
}

// Writes everything through one action with a single Commit, so days, meal money, the caller's
// additions and the weekend setting take effect together.
void Tam_AnwesenheitSichtX::SchreibeTage(std::vector<AnwesenheitDienst::TTag> &Tage, bool MitEinstellung,
                                         const std::function<void(TSchreibAktion &Aktion)> &Weiteres)
{
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    AnwesenheitDienst::SpeichereTage(aktion, FArt, Tage);
    // Follows the days in the same transaction, so that the calculation can read the attendance
    // just written.
    EssengeldEintragen(aktion, Tage);
    if (Weiteres)
        Weiteres(aktion);
    if (MitEinstellung)
        dmPAR().SetBoolTr(aktion.Transaktion(), QStringLiteral("ANWAUCHAMWOCHENENDE") + FArt,
                          cx_AuchWochenEnde->isChecked());
    aktion.Commit();
    // Reset only after the Commit: if a step before it throws, the view still counts as changed
    // and asks on closing.
    FGeaendert = false;
}

// Recalculates meal money once per person rather than once per day, over whole months. Days for
// which it does not come from attendance are left out.
void Tam_AnwesenheitSichtX::EssengeldEintragen(TSchreibAktion &Aktion, const std::vector<AnwesenheitDienst::TTag> &Tage)
{
    // The months of each person's changed days, where meal money comes from attendance then.
    std::map<int, std::pair<TDateTime, TDateTime>> monate;
    TdmFast &fast = dmFast();
    for (const AnwesenheitDienst::TTag &tag : Tage) {
        // Every kind but "K" goes by the employee rule, asked for the date of the day itself.
        const bool ausAnwesenheit = FArt == QStringLiteral("K") ? fast.IsEssengeldAusAnwesenheit(tag.Datum)
                                                                : fast.IsMitarbeiterEssengeldAusAnwesenheit(tag.Datum);
        if (!ausAnwesenheit)
            continue;
        // The first day of a person sets the period to its month, later ones widen it at either
        // end. Changes on 14 March and 3 April thus give one period from 1 March to 30 April.
        auto [eintrag, neu] = monate.try_emplace(tag.PersonId, MonatAnfang(tag.Datum), MonatEnde(tag.Datum));
        if (!neu) {
            eintrag->second.first = std::min(eintrag->second.first, MonatAnfang(tag.Datum));
            eintrag->second.second = std::max(eintrag->second.second, MonatEnde(tag.Datum));
        }
    }
    if (monate.empty())
        return;
    FbDataSet dt(Aktion.Transaktion());
    FbQuery query(Aktion.Transaktion());
    for (const auto &[person, zeitraum] : monate)
        dmPreiseOT().EssengeldAusAnwesenheit(dt, query, FArt, person, zeitraum.first, zeitraum.second);
}

// The transaction is read-only, so the commit stores nothing and just ends it. It may not have
// been started, hence the test.
void Tam_AnwesenheitSichtX::LesenBeenden()
{
    if (trans.isActive())
        trans.commit();
}

void Tam_AnwesenheitSichtX::showEvent(QShowEvent *e)
{
    Td_FormF2::showEvent(e);
    JqnFormAfterCreate();
}

// The folder is joined without a separator and therefore has to end with one. The title passes
// through SafeFileName because it can hold characters not allowed in file names.
QString Tam_AnwesenheitSichtX::CSVDateiname() const
{
    QString ordner;
    GetIniFolder(ordner);
    return ordner + SafeFileName(windowTitle()) + QStringLiteral(".csv");
}

void Tam_AnwesenheitSichtX::ax_CSVExportExecute()
{
    if (!FGrid)
        return;
    const QString datei = QFileDialog::getSaveFileName(this, QStringLiteral("CSV Export"), CSVDateiname(),
                                                       QStringLiteral("CSV (*.csv)"));
    // The name is empty when the user cancels the dialog.
    if (!datei.isEmpty())
        FGrid->SaveCSV(datei);
}

// Title and scale are fixed once per print, so that all rows and the column headings use the same
// widths on each page.
void Tam_AnwesenheitSichtX::DruckBeginn(ReportWriter &Report)
{
    FDruckTitel = windowTitle();
    FScale = FGrid->PrintScale(Report);
}

// Starts at row 1, because DruckNeueSeite prints the heading row 0.
void Tam_AnwesenheitSichtX::DruckInhalt(ReportWriter &Report)
{
    for (int row = 1; row < FGrid->RowCount(); ++row)
        FGrid->PrintRow(Report, row, FScale);
}

// The title appears on the first page only, the column headings at the top of each page.
void Tam_AnwesenheitSichtX::DruckNeueSeite(ReportWriter &Report)
{
    if (Report.CurrentPage() == 1) {
        Report.SetBold(true);
        Report.PrintLn(FDruckTitel);
        Report.SetBold(false);
        Report.NewLine();
    }
    FGrid->PrintRow(Report, 0, FScale);
}

// Changes the font without restoring it; the handler in DruckeGrid does that, as it does for
// DruckKopfzeile.
void Tam_AnwesenheitSichtX::DruckFusszeile(ReportWriter &Report)
{
    Report.SetFont(QStringLiteral("Arial"), 8);
    PrintFooterLine(Report, AktDatumZeit().toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                    Datenbank().GetProgrammTitel(), QStringLiteral("Seite ") + QString::number(Report.CurrentPage()));
}

void Tam_AnwesenheitSichtX::DruckKopfzeile(ReportWriter &Report)
{
    Report.SetFont(QStringLiteral("Arial"), 8);
    Report.PrintLn(windowTitle());
}

// Ties the print steps to the report's events and then runs it. The handlers capture this, so the
// view has to live as long as the report can call them.
void Tam_AnwesenheitSichtX::DruckeGrid(ReportWriter &Report)
{
    Report.OnBeforePrint = [this](ReportWriter &R) {
        // Landscape has to be set before DruckBeginn computes the scale for the page, and
        // DruckBeginn before the next line uses FDruckTitel.
        PageSetupQuerformat(R);
        DruckBeginn(R);
        R.Title = SafeFileName(FDruckTitel);
    };
    Report.OnNewPage = [this](ReportWriter &R) { DruckNeueSeite(R); };
    Report.OnPrint = [this](ReportWriter &R) { DruckInhalt(R); };
    Report.OnPrintHeader = [this](ReportWriter &R) {
        // Position and font are put back afterwards, or the page content would go on at the
        // header's place in its small font.
        const double y = R.YPos;
        // Places the header two lines above the text area, but not beyond the page edge: a top
        // margin of 10 with a line height of 4 gives 2, with a line height of 6 it gives 0 instead
        // of -2. The height is read before the header changes the font.
        R.YPos = std::max(0.0, R.TopMargin - 2 * R.LineHeight());
        const ReportFont font = R.Font();
        DruckKopfzeile(R);
        R.SetFont(font);
        R.YPos = y;
    };
    Report.OnPrintFooter = [this](ReportWriter &R) {
        const double y = R.YPos;
        const ReportFont font = R.Font();
        // The footer begins where the bottom margin does: 200 on a page 210 high with a margin of
        // 10.
        R.YPos = R.PageHeight() - R.BottomMargin;
        DruckFusszeile(R);
        R.SetFont(font);
        R.YPos = y;
    };
    Report.OnAfterPrint = [this](ReportWriter &R) { DruckEnde(R); };
    Report.Execute();
}

void Tam_AnwesenheitSichtX::ax_DruckvorschauExecute()
{
    if (!FGrid)
        return;
    // A report file of its own: other programs of the user print into the same folder.
    const QString file = GetTempFileWithExt(QStringLiteral(".vzkReport"));
    // Declared before the report and the preview, so it is destroyed after them and the file is
    // removed only when both are gone, also when an exception is thrown.
    const auto removeFile = qScopeGuard([&file] { QFile::remove(file); });
    ReportWriter report;
    TVorschauDlg vorschau(this);
    vorschau.FileName = file;
    report.FileName = file;
    // Has to finish before the preview runs, which shows the file written here.
    DruckeGrid(report);
    vorschau.Execute();
}
