/*
 * Shows the parameter lists in a main grid and the values of the selected list below it.
 * SelectList fills mem from the built-in table UniversTitel; DataChanged adapts captions and
 * actions to the current row and has DetailsOeffnen read that list's rows from QJ_UNIVERS into
 * dt_Details. FGezeigteListe remembers which list the details show, so they are read again only
 * when needed. Creating, editing, deleting and initialising are done by other modules, after which
 * the details are reopened here.
 */
#include "am_Univers.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "ListWindowCore.h"
#include "ReportWriter.h"
#include "SingleInstances.h"
#include "am_AdressenZuGruppenZuweisen.h"
#include "am_DruckTxt.h"
#include "am_InterneDatensatzanzeige.h"
#include "am_UniversEingabe.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Univers.h"
#include "qj_const_univers.h"
#include "vz7_BrowserPanel.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Numbers of the lists whose values may be deleted: 26 is included, 11 is not. DataChanged shows
// or hides the delete button by it, and SelectList stores the answer in Loeschbar.
const QList<int> kLoeschbar = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 16, 17, 20, 21, 24, 25, 26, 28, 29, 30, 31, 32,
                               33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 45, 48, 49, 54, 55, 56, 57, 58, 59, 60, 61, 65, 66, 68};

}  // namespace

Tam_Univers::Tam_Univers(QWidget *parent) : Td_cxBrowserM(parent), dt_Details(trans)
{
    setObjectName(QStringLiteral("am_Univers"));
    setWindowTitle(QStringLiteral("Listenparameter"));
    mem.AddField(QStringLiteral("TITEL_ID"), ftInteger);
    mem.AddField(QStringLiteral("TITEL_KURZ"), ftString, 30);
    mem.AddField(QStringLiteral("TITEL_BEZ"), ftString, 80);
    mem.AddField(QStringLiteral("MITKURZ"), ftString, 1);
    mem.AddField(QStringLiteral("Loeschbar"), ftBoolean);
    mem.AddField(QStringLiteral("SortierungNach"), ftString, 80);
    mem.AddField(QStringLiteral("TITEL_BEZ2"), ftString, 128);
    mem.SetDisplayLabel(1, QStringLiteral("Art"));
    mem.SetDisplayLabel(2, QStringLiteral("Listenparameter"));
    // The positions follow the order of the AddField calls, so TITEL_KURZ (1) and TITEL_BEZ (2)
    // stay visible. Inserting a field above shifts these numbers and those of SetDisplayLabel.
    for (int hidden : {0, 3, 4, 5, 6})
        mem.SetFieldVisible(hidden, false);

    dt_Details.setSelectSql(QStringLiteral("SELECT ID, TITEL_ID, KURZ, BEZ, MITKURZ FROM QJ_UNIVERS "
                                           "WHERE TITEL_ID=:TITEL_ID ORDER BY KURZ"));
    ds_Details = new FbDataSource(&dt_Details, this);
    pc_Werte = new QWidget(pc);
    pc_Werte->setObjectName(QStringLiteral("pc_Werte"));
    new QVBoxLayout(pc_Werte);
    pc->addTab(pc_Werte, QStringLiteral("Werte der Listenparameter"));
    bp_Details = new TvzkBrowserPanel(pc_Werte);
    bp_Details->setObjectName(QStringLiteral("bp_Details"));
    pc_Werte->layout()->addWidget(bp_Details);
    bp_Details->SetDataSource(ds_Details);
    bp_Details->OnNewClick = guarded([this](QObject *) { bp_DetailsNewClick(); });
    bp_Details->OnEditClick = guarded([this](QObject *) { bp_DetailsEditClick(); });
    bp_Details->OnDeleteClick = guarded([this](QObject *) { bp_DetailsDeleteClick(); });
    bp_Details->SetOnAnzeigeClick(guarded([this](QObject *) {
        am_InterneDatensatzanzeige()->ShowDataSetRecord(dt_Details);
    }));

    ax_Init = Aktion("ax_Init", QStringLiteral("Initialisieren"), [this] { ax_InitExecute(); });
    ax_Init->setToolTip(QStringLiteral("Anlegen der notwendigen Listenparameter"));
    ax_Drucken = Aktion("ax_Drucken", QStringLiteral("Drucken"), [this] { ax_DruckenExecute(); });
    tb->addAction(ax_Init);
    tb->addAction(ax_Drucken);
    ax_Export = Aktion("ax_Export", QStringLiteral("Export für Quendel 2.x"), [this] { ax_ExportExecute(); });
    pugr->addAction(ax_Export);
    ax_AdressenZurAdressgruppeZuweisen =
        Aktion("ax_AdressenZurAdressgruppeZuweisen", QStringLiteral("Adressen zu dieser Adressgruppe zuweisen"), [this] {
            if (!dt_Details.isOpen() || dt_Details.eof())
                return;
            // The list number is checked on the value row itself, in addition to DataChanged
            // showing the action just for list 26.
            const int id = dt_Details.field(QStringLiteral("ID")).asInt();
            if (id != 0 && dt_Details.field(QStringLiteral("TITEL_ID")).asInt() == 26)
                am_AdressenZuGruppenZuweisen().ExecuteGruppe(id);
        });
    bp_Details->Grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    bp_Details->Grid()->addAction(ax_AdressenZurAdressgruppeZuweisen);
    // LoadData skips SelectList while Updating is set. It is cleared here, after the controls and
    // actions that SelectList and DataChanged touch have been created.
    Updating = false;
    SetNurLesen(true);
}

Tam_Univers::~Tam_Univers() = default;

int Tam_Univers::TitelID() const
{
    // The method only reads; the cast lets it use the table's accessors from a const method.
    // Without a current row it returns 0, which the callers take as "no list".
    auto &table = const_cast<TjqnMemTable &>(mem);
    return table.isOpen() && table.recordCount() > 0 ? table.field(QStringLiteral("TITEL_ID")).asInt() : 0;
}

QString Tam_Univers::ListName() const
{
    auto &table = const_cast<TjqnMemTable &>(mem);
    return table.isOpen() && table.recordCount() > 0 ? table.field(QStringLiteral("TITEL_BEZ")).asText() : QString();
}

void Tam_Univers::LoadData()
{
    Td_cxBrowserM::LoadData();
    if (!Updating)
        SelectList();
}

void Tam_Univers::SelectList()
{
    mem.close();
    mem.open();
    for (const TUniversTitelRecord &rec : UniversTitel) {
        // ListIndex 0 admits all lists that may be shown, any other value just the list with that
        // number. A list not marked Anzeigen stays out even when ListIndex names it.
        if (!rec.Anzeigen || (ListIndex != 0 && rec.Nr != ListIndex))
            continue;
        const QString titel = rec.Titel.toString();
        // The part before the colon becomes the kind, the rest the name: "Adresse: Gruppe" gives
        // "Adresse" and "Gruppe". A title without a colon appears in full in both columns.
        const int doppelpunkt = titel.indexOf(u':');
        mem.append();
        mem.field(QStringLiteral("TITEL_ID")).setInt(rec.Nr);
        mem.field(QStringLiteral("TITEL_KURZ")).setText(doppelpunkt < 0 ? titel : titel.left(doppelpunkt));
        mem.field(QStringLiteral("TITEL_BEZ")).setText(doppelpunkt < 0 ? titel : titel.mid(doppelpunkt + 1).trimmed());
        mem.field(QStringLiteral("TITEL_BEZ2")).setText(rec.Hint.toString());
        // Keeps the undivided title for SortBy below, so lists with the same kind stand together
        // and are ordered by name within it.
        mem.field(QStringLiteral("SortierungNach")).setText(titel);
        mem.field(QStringLiteral("Loeschbar")).setBool(kLoeschbar.contains(rec.Nr));
        mem.post();
    }
    mem.SortBy(QStringLiteral("SortierungNach"), false, false);
    mem.first();
    sb->SetPanelText(1, QString::number(mem.recordCount()));
    // No list has the number -1, and an empty table gives 0, so DataChanged is bound to reopen the
    // details even if the same list is current again.
    FGezeigteListe = -1;
    DataChanged();
}

void Tam_Univers::DataChanged()
{
    const int titel = TitelID();
    pc->setTabText(pc->indexOf(pc_Werte), ListName().isEmpty() ? QStringLiteral("Werte der Listenparameter") : ListName());
    sb->SetPanelText(2, ListName());
    bp_Details->SetDeleteVisible(kLoeschbar.contains(titel));
    ax_AdressenZurAdressgruppeZuweisen->setVisible(titel == 26);
    // A repeated call for the same list leaves the details open and their current row where it is.
    if (titel != FGezeigteListe)
        DetailsOeffnen();
}

void Tam_Univers::DetailsOeffnen()
{
    // Recorded here and not in DataChanged, so that direct calls after a change keep it right too.
    // Those calls reopen the details whether or not the list has changed.
    FGezeigteListe = TitelID();
    dt_Details.close();
    dt_Details.param(QStringLiteral("TITEL_ID")).setInt(FGezeigteListe);
    // The transaction may have been ended since the last read, and the details need an active one
    // to open.
    if (!trans.isActive())
        trans.start();
    dt_Details.open();
}

void Tam_Univers::bp_DetailsNewClick()
{
    if (TitelID() == 0)
        return;
    // Neu returns the ID of the new value, or 0 when none was created. Reopening brings the new
    // row in and loses the position, so the row is then looked up by its ID.
    if (const int id = am_UniversEingabe().Neu(TitelID(), ListName()); id != 0) {
        DetailsOeffnen();
        LocateRecord(&dt_Details, QStringLiteral("ID"), QVariantList{id});
    }
}

void Tam_Univers::bp_DetailsEditClick()
{
    if (TitelID() == 0 || !dt_Details.isOpen() || dt_Details.eof())
        return;
    const int id = dt_Details.field(QStringLiteral("ID")).asInt();
    // An edit can change KURZ, by which the details are sorted. The row may therefore move, and it
    // is found again by ID instead of by position.
    if (id != 0 && am_UniversEingabe().Bearbeiten(id, ListName())) {
        DetailsOeffnen();
        LocateRecord(&dt_Details, QStringLiteral("ID"), QVariantList{id});
    }
}

void Tam_Univers::bp_DetailsDeleteClick()
{
    if (!dt_Details.isOpen() || dt_Details.eof())
        return;
    // The cache and the details are reloaded just when the deletion is reported as done; a refusal
    // leaves the current row alone.
    if (UniversEintragLoeschen(Datenbank().dbMandant.Connection(), dt_Details.field(QStringLiteral("ID")).asInt(),
                               ListName())) {
        dmFast().LoadAll();
        DetailsOeffnen();
    }
}

void Tam_Univers::ax_InitExecute()
{
    UniversInitialisieren(Datenbank().dbMandant.Connection(), dmFast().Land());
    dmFast().LoadAll();
    // The main list needs no refill, since its rows come from UniversTitel and not from the
    // database.
    DetailsOeffnen();
}

void Tam_Univers::ax_DruckenExecute()
{
    am_DruckTxt()->Run(QStringLiteral("Listenparameter "), [this](ReportWriter &Report) {
        // The report reads through a transaction and query of its own, so the details on screen
        // keep their state while it runs.
        FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                              FbAccess::ReadOnly);
        FbQuery query(lesen);
        Report.SetBold(true);
        Report.PrintLn(QStringLiteral("Listenparameter"));
        Report.SetBold(false);
        for (int row = 0; row < mem.recordCount(); ++row) {
            // Reads mem by row number, which leaves the current row, and with it the selected
            // list, unchanged.
            const int titel = mem.rowField(row, mem.fieldIndex(QStringLiteral("TITEL_ID"))).asInt();
            // Keeps a heading from ending up alone at the foot of a page. With 5 lines left, the
            // blank line and the heading leave 3 for values; with 4 left, a new page starts.
            if (Report.LinesLeft() > 4)
                Report.NewLine();
            else
                Report.NewPage();
            Report.SetBold(true);
            Report.PrintLn(mem.rowField(row, mem.fieldIndex(QStringLiteral("TITEL_BEZ"))).asText());
            Report.SetBold(false);
            query.setSql(QStringLiteral("SELECT KURZ, BEZ FROM QJ_UNIVERS WHERE TITEL_ID=:T ORDER BY KURZ"));
            query.param(QStringLiteral("T")).setInt(titel);
            for (query.execute(); !query.eof(); query.next()) {
                // Starts a new page when fewer than two lines are left, so a value is not printed
                // on the very last line. A list continued this way does not repeat its heading.
                if (Report.LinesLeft() < 2)
                    Report.NewPage();
                Report.PrintLn(query.field(0).asText() + QStringLiteral(" - ") + query.field(1).asText());
            }
        }
    });
}

void Tam_Univers::ax_ExportExecute()
{
    // Starts as the suggested path in the documents folder and is used after the dialog as the
    // file to write.
    QString datei = IncludeTrailingDelimiter(Datenbank().DokumentenOrdner())
                    + QStringLiteral("Export_Listenparameter_für_Quendel_2.txt");
    if (!SaveFileDialog(ax_Export->text(), datei, QStringLiteral("*.txt")))
        return;
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    // The file is announced only when ExportListen returns more than 0.
    if (dmUnivers().ExportListen(lesen, datei) > 0)
        ShowFileCreated(datei);
}

Tam_Univers &am_Univers()
{
    return SingleInstance<Tam_Univers>::get();
}

void FreeAm_Univers()
{
    SingleInstance<Tam_Univers>::release();
}
