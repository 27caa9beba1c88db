/*
 * Shows the cash-book categories in a filterable list, with tabs for the selected category's card,
 * entries and budgets, and offers editing, printing and XML export and import. The filter key and
 * the search text are turned into a statement by KategorieBrowserSQL, which OpenData binds and
 * opens in the main dataset dt. When the selection moves, DoAfterScrollDelayed updates the tab
 * caption and TabAktualisieren loads just the page in front. The entry and budget pages have
 * datasets of their own, filled from the ID that AktuelleID reads from dt, with 0 standing for no
 * selection. Changes end in a reload, either of the main list or, for budgets, of the budget page
 * alone.
 */
#include "am_kubKategorieBrowser.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "am_KuBEAFrame.h"
#include "am_kubBudgetEingabe.h"
#include "am_kubKassenbuchEingabe.h"
#include "am_kubKassenbuchVorlage.h"
#include "am_kubKategorieEingabe.h"
#include "am_kubKategorienVorlage.h"
#include "am_rvMinimal.h"
#include "dFrameCxGridPanel.h"
#include "dm_Datenbank.h"
#include "dm_GetKUB.h"
#include "dm_PAR.h"
#include "dm_KUB.h"
#include "dm_XML.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHBoxLayout>
#include <QBarSeries>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

using namespace FormKit;

// Builds the list statement for one filter key. Keys 1 to 4 read from the budget table, so a
// category with two budgets in the year, say January to June and July to December, is listed
// twice; all other keys read one row per category. The search value is not part of the text but is
// put into Werte, and the caller has to bind it before opening. For keys 1 to 4 it must also set
// VON and BIS.
QString KategorieBrowserSQL(int Filter, Currency Schwelle, const QString &SuchText, TSqlWerte &Werte)
{
    // A prefix search that ignores case: the column goes through UPPER, so the search text has to
    // be in capitals too. Without a search text the condition is empty and SqlAnd gets an empty
    // operand.
    const QString suche = SuchText.isEmpty() ? QString()
                                             : QStringLiteral("UPPER(K.KURZ) STARTING WITH ")
                                                   + Werte.Platzhalter(QStringLiteral("SUCH"), UpperChars(SuchText));
    if (Filter >= 1 && Filter <= 4) {
        // Selects budgets that overlap the year rather than lie inside it. For 2024, a budget from
        // 1 July 2023 to 30 June 2024 matches, since it starts before 31 December and ends after 1
        // January. A missing end date counts as open-ended. The last part drops rows whose end
        // lies before their start, for example September to March of the same year, which the
        // first two tests would let through.
        QString w = QStringLiteral("B.VON <= :BIS AND (B.BIS >= :VON OR B.BIS IS NULL) AND (B.BIS IS NULL OR B.VON <= B.BIS)");
        // Keys 3 and 4 are keys 1 and 2 with an additional condition on the budget amount.
        if (Filter >= 3)
            w = SqlAnd(w, SQLNotWithinAmount(QStringLiteral("B.BUDGET"), Schwelle));
        return QStringLiteral("SELECT K.ID,K.KURZ,B.BUDGET,K.BEZ,K.ERFASSTVON,K.ERFASSTAM FROM QJ_KUBUDGET B "
                              "LEFT JOIN QJ_KUBKAT K ON K.ID = B.KAT_ID WHERE ") +
               SqlAnd(w, suche) + QStringLiteral(" ORDER BY B.BUDGET,K.KURZ,K.ID");
    }
    // Key 5 keeps categories that no entry refers to. Key 0, like any key not handled here, sets
    // no condition.
    QString w = Filter == 5 ? QStringLiteral("NOT EXISTS(SELECT * FROM QJ_KUBEA WHERE KAT_ID=K.ID)") : QString();
    w = SqlAnd(w, suche);
    // WHERE is added only if there is a condition, because key 0 without a search text has none
    // and a bare WHERE would be invalid SQL.
    return QStringLiteral("SELECT * FROM QJ_KUBKAT K") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w) +
           QStringLiteral("  ORDER BY K.KURZ,K.ID");
}

namespace {

// A read-only list on a tab whose statement the window sets.
class Liste : public Td_FrameCxGridPanel {
public:
    explicit Liste(QWidget *Tab) : Td_FrameCxGridPanel(Tab, true, false) {}
};

// Builds the condition for the current facility. An ID of 0 has to become IS NULL, as a comparison
// with = never matches NULL in SQL: for K.KITA_ID the result is "K.KITA_ID=7" with ID 7 and
// "K.KITA_ID IS NULL" with ID 0.
QString Kita(const QString &Feld)
{
    const int kita = Datenbank().KitaID();
    return kita ? Feld + QStringLiteral("=") + QString::number(kita) : Feld + QStringLiteral(" IS NULL");
}

}  // namespace

// Builds the filter box, then the three pages, then the signals and actions. Signals come after
// the widgets they lead to, since their handlers use the card, both lists, the buttons and the
// chart without checking for null.
Tam_kubKategorieBrowser::Tam_kubKategorieBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_kubKategorieBrowser"));
    setWindowTitle(QStringLiteral("Kategorien"));
    BackMessage = WM_CASHBOOKSTART;

    const int jahr = JahrVon(AktDatum());
    cb_Filter = new TvzkKeyComboBox(pa_Filter);
    cb_Filter->setObjectName(QStringLiteral("cb_Filter"));
    const QString schwelle = QStringLiteral(" mit Budget >= ") + GermanFormat::formatCurrency(Schwelle) + QStringLiteral(" EUR");
    // These keys are a contract with KategorieBrowserSQL and OpenData: 1 and 3 mean the current
    // year, 2 and 4 the next, 3 and 4 add the amount threshold, and 5 means no entries.
    // Renumbering them requires changes in both places.
    cb_Filter->AddKeyInt(0, QStringLiteral("Alle Kategorien"));
    cb_Filter->AddKeyInt(1, QStringLiteral("Kategorien mit Budget im Jahr %1").arg(jahr));
    cb_Filter->AddKeyInt(2, QStringLiteral("Kategorien mit Budget im Jahr %1").arg(jahr + 1));
    cb_Filter->AddKeyInt(3, QStringLiteral("Kategorien mit Budget im Jahr %1").arg(jahr) + schwelle);
    cb_Filter->AddKeyInt(4, QStringLiteral("Kategorien mit Budget im Jahr %1").arg(jahr + 1) + schwelle);
    cb_Filter->AddKeyInt(5, QStringLiteral("Kategorien ohne Umsätze"));
    // The start value is set before OnChange is assigned, so choosing it does not trigger a load
    // in the middle of the constructor.
    cb_Filter->SetKeyAsInteger(0);
    cb_Filter->OnChange = guarded([this](QObject *) { LoadData(); });
    // A widget can have only one layout, so a new one is created only if the panel has none yet.
    if (!pa_Filter->layout())
        new QHBoxLayout(pa_Filter);
    pa_Filter->layout()->addWidget(cb_Filter);

    pc_Kategorie = Seite(pc, "pc_Kategorie", QStringLiteral("Kategorie"), 2);
    Karte = new Tam_rvMinimal(pc_Kategorie, [this] { KarteSchreiben(); }, 140, 240, 0);
    pc_Kategorie->layout()->addWidget(Karte);
    pc_EA = Seite(pc, "pc_EA", QStringLiteral("E/A zur Kategorie"), 2);
    bp_EA = new Liste(pc_EA);
    bp_EA->setObjectName(QStringLiteral("bp_EA"));
    pc_EA->layout()->addWidget(bp_EA);
    pc_Budget = Seite(pc, "pc_Budget", QStringLiteral("Budget zur Kategorie"), 2);
    bp_Budget = new Liste(pc_Budget);
    bp_Budget->setObjectName(QStringLiteral("bp_Budget"));
    pc_Budget->layout()->addWidget(bp_Budget);
    auto *knoepfe = new QHBoxLayout;
    bb_BudgetNeu = new QPushButton(QStringLiteral("Neu"), pc_Budget);
    bb_BudgetEdit = new QPushButton(QStringLiteral("Bearbeiten"), pc_Budget);
    bb_BudgetDel = new QPushButton(QStringLiteral("Löschen"), pc_Budget);
    for (QPushButton *b : {bb_BudgetNeu, bb_BudgetEdit, bb_BudgetDel})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    // addLayout is a member of QBoxLayout, not of QLayout. The unchecked cast relies on Seite
    // giving the page a box layout.
    static_cast<QBoxLayout *>(pc_Budget->layout())->addLayout(knoepfe);
    pa_Chart = new QWidget(pc_Budget);
    pa_Chart->setObjectName(QStringLiteral("pa_Chart"));
    BudgetSerie = new QBarSeries;
    auto *chart = new QChart;
    // The chart takes ownership of the series, and the view further down takes ownership of the
    // chart. BudgetSerie is therefore only a reference for updating the bars and must not be
    // deleted separately.
    chart->addSeries(BudgetSerie);
    chart->legend()->setVisible(false);
    ch_Budget = new QChartView(chart, pa_Chart);
    ch_Budget->setObjectName(QStringLiteral("ch_Budget"));
    ch_Budget->setMinimumHeight(140);
    (new QVBoxLayout(pa_Chart))->addWidget(ch_Budget);
    pc_Budget->layout()->addWidget(pa_Chart);
    connect(bb_BudgetNeu, &QPushButton::clicked, this, guarded([this](bool) { BudgetNeu(); }));
    connect(bb_BudgetEdit, &QPushButton::clicked, this, guarded([this](bool) { BudgetBearbeiten(); }));
    connect(bb_BudgetDel, &QPushButton::clicked, this, guarded([this](bool) { BudgetLoeschen(); }));
    // The chart shows one budget only, the current row, so a click on another row has to redraw
    // it. The list itself is not reloaded.
    connect(bp_Budget->gvb, &FbGridView::clicked, this, guarded([this](const QModelIndex &) { BudgetChartZeigen(); }));
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { TabAktualisieren(); }));

    // The callbacks are passed in the order new, edit, copy, delete. The separate last one
    // receives an ID and selects that category again through NachDialog.
    SatzAktionen({[] { return am_kubKategorieEingabe().Neu(QString(), QString()); },
                  [](int Id) { return am_kubKategorieEingabe().Bearbeiten(Id); },
                  [](int Id) { return am_kubKategorieEingabe().Kopie(Id); }, [](int Id) { dmKUB().KategorieLoeschen(Id); }},
                 [this](int Id) { NachDialog(Id); });

    // Creates a toolbar action. Execute is captured by value because the action is still triggered
    // long after this constructor and its local variables are gone.
    const auto aktion = [this](const char *Name, const QString &Caption, std::function<void()> Execute) {
        auto *a = new QAction(Caption, this);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, guarded([Execute](bool) { Execute(); }));
        tb->addAction(a);
        return a;
    };
    // Hands over the open dataset itself, so the printout follows the current filter and search
    // text. The filter caption goes along as text.
    ax_Liste = aktion("ax_Liste", QStringLiteral("Liste"), [this] {
        if (dt.isOpen())
            am_kubKategorienVorlage().Drucke(dt, cb_Filter->currentText());
    });
    ax_Liste->setToolTip(QStringLiteral("Eine Liste der angezeigten Kategorien drucken"));
    // The title is the text of the entries tab, which DoAfterScrollDelayed has already filled with
    // the name of the selected category.
    ax_Drucken = aktion("ax_Drucken", QStringLiteral("Drucken"), [this] {
        if (const int id = AktuelleID())
            am_kubKassenbuchVorlage().DruckeSQL(QStringLiteral("SELECT * FROM QJ_KUBEA WHERE KAT_ID = ") + QString::number(id) +
                                                    QStringLiteral(" ORDER BY DATUM DESC,KURZ,ID"),
                                                pc->tabText(pc->indexOf(pc_EA)));
    });
    ax_Export = aktion("ax_Export", QStringLiteral("Kategorien exportieren"), [this] { ax_ExportExecute(); });
    ax_Import = aktion("ax_Import", QStringLiteral("Kategorien importieren"), [this] { ax_ImportExecute(); });
}

Tam_kubKategorieBrowser::~Tam_kubKategorieBrowser() = default;

// Returns 0 if the list is closed, empty or positioned at its end. Callers use that as their test
// for a selection, so the open check must come first and the field is read only on a real row.
int Tam_kubKategorieBrowser::AktuelleID()
{
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

// The order is fixed: building the statement fills SqlWerte, the statement is then set on dt, and
// only after that can the search value and the dates be bound and the dataset opened. Nothing
// happens while the window is initialising or loading is suppressed.
void Tam_kubKategorieBrowser::OpenData()
{
    if (InitRunning || LoadSuppressed)
        return;
    const int filter = cb_Filter->KeyAsInteger();
    SetSelectSQL(dt, KategorieBrowserSQL(filter, Schwelle, SuchText, SqlWerte));
    SqlWerte.Binden(dt);
    if (filter >= 1 && filter <= 4) {
        // Even keys mean next year. With 2024 as the current year, key 3 gives 1 January to 31
        // December 2024 and key 4 the same days of 2025.
        const int jahr = JahrVon(AktDatum()) + (filter % 2 == 0 ? 1 : 0);
        dt.param(QStringLiteral("VON")).setDate(TDateTime::encodeDate(jahr, 1, 1));
        dt.param(QStringLiteral("BIS")).setDate(TDateTime::encodeDate(jahr, 12, 31));
    }
    dt.open();
    QList<FbColumnDesc> spalten{Spalte("KURZ", QStringLiteral("Kurzname"), 30)};
    // Only the budget statements return a BUDGET field. The result set is asked instead of the
    // filter key, which is why the columns are put together after opening.
    if (dt.fieldIndex(QStringLiteral("BUDGET")) >= 0)
        spalten << Spalte("BUDGET", QStringLiteral("Budget"), 12);
    spalten << Spalte("BEZ", QStringLiteral("Bezeichnung"), 40) << Spalte("ID", QStringLiteral("ID"), 0, false);
    gv->SetDataSource(ds, spalten);
}

// Runs after the selection has moved. The tab caption is set even if the page is hidden, because
// it is visible on the tab and also serves as the print title.
void Tam_kubKategorieBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    const int id = AktuelleID();
    pc->setTabText(pc->indexOf(pc_EA),
                   id ? QStringLiteral("Umsätze zur Kategorie ") + dt.field(QStringLiteral("KURZ")).asText()
                      : QStringLiteral("E/A zur Kategorie"));
    TabAktualisieren();
}

// The same routine serves both a change of tab and a change of category, so a page that was hidden
// catches up as soon as it is selected.
void Tam_kubKategorieBrowser::TabAktualisieren()
{
    if (pc->currentWidget() == pc_Kategorie)
        Karte->Refresh();
    else if (pc->currentWidget() == pc_EA)
        EALaden();
    else if (pc->currentWidget() == pc_Budget)
        BudgetLaden();
}

void Tam_kubKategorieBrowser::KarteSchreiben()
{
    if (AktuelleID() == 0) {
        Karte->AddHeading(QStringLiteral("Es ist keine Kategorie ausgewählt."));
        return;
    }
    Karte->AddUeberschriftZeile(dt.field(QStringLiteral("KURZ")).asText(), dt.field(QStringLiteral("BEZ")).asText());
}

// Closes the old result before looking at the selection, so without a category no entries of the
// previous one remain.
void Tam_kubKategorieBrowser::EALaden()
{
    FbDataSet &d = bp_EA->dt;
    d.close();
    const int id = AktuelleID();
    if (!id)
        return;
    // The account name needs the alias KONTO because the entry has a KURZ field too, and the grid
    // addresses its columns by field name.
    SetSelectSQL(d, QStringLiteral("SELECT E.ID, E.DATUM, E.BETRAG, E.KURZ, K.KURZ AS KONTO FROM QJ_KUBEA E "
                                   "LEFT JOIN QJ_KUB K ON K.ID=E.KUB_ID WHERE E.KAT_ID=:KAT_ID AND ") +
                        Kita(QStringLiteral("K.KITA_ID")) + QStringLiteral(" ORDER BY E.DATUM DESC,E.ID"));
    d.param(QStringLiteral("KAT_ID")).setInt(id);
    d.open();
    bp_EA->gvb->SetDataSource(bp_EA->ds, {Spalte("DATUM", QStringLiteral("Datum"), 10), Spalte("BETRAG", QStringLiteral("Betrag"), 12),
                                          Spalte("KURZ", QStringLiteral("Kurzbezeichnung"), 30),
                                          Spalte("KONTO", QStringLiteral("Wo erfasst"), 20)});
    QString statistik;
    dmGetKUB().GetKategorieStatistik(id, statistik);
    bp_EA->setWindowTitle(statistik);
    bp_EA->pa_Top->setToolTip(statistik);
}

// Does not return early without a category, unlike EALaden: the buttons and the chart still have
// to be brought in line with the now closed dataset.
void Tam_kubKategorieBrowser::BudgetLaden()
{
    FbDataSet &d = bp_Budget->dt;
    d.close();
    const int id = AktuelleID();
    if (id) {
        // KubBudgetIst is inserted as a select expression. It has to supply a column named IST,
        // since both the grid and the chart read that name, and it has to fit a statement in which
        // the budget table has the alias B.
        SetSelectSQL(d, QStringLiteral("SELECT B.ID,B.KAT_ID,B.VON,B.BIS,B.BUDGET, ") + KubBudgetIst +
                            QStringLiteral(", B.KITA_ID FROM QJ_KUBUDGET B WHERE B.KAT_ID=:KAT_ID AND ") +
                            Kita(QStringLiteral("B.KITA_ID")) + QStringLiteral(" ORDER BY B.VON DESC,B.ID"));
        d.param(QStringLiteral("KAT_ID")).setInt(id);
        d.open();
    }
    bp_Budget->gvb->SetDataSource(bp_Budget->ds, {Spalte("VON", QStringLiteral("von"), 10), Spalte("BIS", QStringLiteral("bis"), 10),
                                                  Spalte("BUDGET", QStringLiteral("Budget"), 12),
                                                  Spalte("IST", QStringLiteral("Ist-Stand"), 12),
                                                  Spalte("KITA_ID", QStringLiteral("Einrichtung"), 8)});
    // A new budget needs only a category. Editing and deleting need a budget row, which
    // BudgetChartZeigen decides.
    bb_BudgetNeu->setEnabled(id != 0);
    BudgetChartZeigen();
}

// Brings chart and buttons in line with the current budget row. Without a row the chart is hidden,
// not drawn empty, and no field is read.
void Tam_kubKategorieBrowser::BudgetChartZeigen()
{
    FbDataSet &d = bp_Budget->dt;
    const bool budget = d.isOpen() && d.recordCount() > 0 && !d.eof();
    pa_Chart->setVisible(budget);
    bb_BudgetEdit->setEnabled(budget);
    bb_BudgetDel->setEnabled(budget);
    if (budget)
        ShowBudgetChart(BudgetSerie, d.field(QStringLiteral("IST")).asCurrency(), d.field(QStringLiteral("BUDGET")).asCurrency());
}

// The category is tested first, so the dialog does not open without one. It gets an unset date,
// and the list is reloaded only if the dialog reports success.
void Tam_kubKategorieBrowser::BudgetNeu()
{
    if (const int kat = AktuelleID(); kat && am_kubBudgetEingabe().Neu(kat, TDateTime()))
        BudgetLaden();
}

void Tam_kubKategorieBrowser::BudgetBearbeiten()
{
    FbDataSet &d = bp_Budget->dt;
    if (d.isOpen() && d.recordCount() > 0 && am_kubBudgetEingabe().Bearbeiten(d.field(QStringLiteral("ID")).asInt()))
        BudgetLaden();
}

void Tam_kubKategorieBrowser::BudgetLoeschen()
{
    FbDataSet &d = bp_Budget->dt;
    // The question comes last in the chain, so the user is asked only if there is a row to delete.
    if (!d.isOpen() || d.recordCount() == 0 || !JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    // The ID has to be read here, before BudgetLaden closes the dataset.
    dmKUB().BudgetLoeschen(d.field(QStringLiteral("ID")).asInt());
    BudgetLaden();
}

void Tam_kubKategorieBrowser::ax_ExportExecute()
{
    if (!dt.isOpen() || dt.recordCount() == 0)
        return;
    const TDateTime heute = AktDatum();
    // Year, month and day in this order make the files sort by date: on 5 March 2024 the
    // suggestion is Export_KUB_Kategorien_2024_03_05.xml.
    QString datei = IncludeTrailingDelimiter(Datenbank().DatenPfad()) + QStringLiteral("Export_KUB_Kategorien_") +
                    heute.toDate().toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".xml");
    if (!SaveFileDialog(QStringLiteral("Kategorien exportieren"), datei, QStringLiteral("*.xml")))
        return;
    // The export receives only the file name, so neither the filter nor the search text is passed
    // on. The list is consulted above merely to stop if it is empty.
    const int anzahl = dmXML().ExportKategorien(datei);
    ShowInfoBox(QString::number(anzahl) + QStringLiteral(" Kategorien exportiert."));
}

void Tam_kubKategorieBrowser::ax_ImportExecute()
{
    // Checked before the file dialog, so the user does not choose a file for an import that will
    // not take place.
    if (dmPAR().DatensicherungFehlt())
        return;
    QString datei = IncludeTrailingDelimiter(Datenbank().DatenPfad()) + QStringLiteral("Export_KUB_Kategorien_.xml");
    // The mask matches the names suggested by ax_ExportExecute. If the prefix changes there, it
    // has to change here too.
    if (!OpenFileDialog(QStringLiteral("Kategorien importieren"), datei, QStringLiteral("Export_KUB_Kategorien_*.xml")))
        return;
    if (dmXML().ImportKategorien(datei))
        LoadData();
}

// An ID of 0 leaves list and position untouched. Otherwise the list is reloaded first and the
// record located afterwards, because reopening the dataset loses the row position.
void Tam_kubKategorieBrowser::NachDialog(int Id)
{
    if (Id == 0)
        return;
    LoadData();
    LocateID(&dt, Id);
}

// Callers share one window, so its filter and selection are common to all of them. References
// obtained here should not be kept beyond FreeAm_kubKategorieBrowser.
Tam_kubKategorieBrowser &am_kubKategorieBrowser()
{
    return SingleInstance<Tam_kubKategorieBrowser>::get();
}

void FreeAm_kubKategorieBrowser()
{
    SingleInstance<Tam_kubKategorieBrowser>::release();
}
