/*
 * Shows cashbook entries picked by one criterion in a grid and lets the user act on the current
 * one. SetFilter or SetBetrag stores the criterion and caption and calls LoadData, which builds
 * the statement, opens dt and fills the grid. The actions take the entry from AktuelleID, check
 * the user's right where they change data, and reload afterwards. The category frame also listens
 * to dt and redraws a budget chart whenever the rows are opened or the current row moves.
 */
#include "am_KuBEAFrame.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "am_kubBudgetEingabe.h"
#include "am_kubKassenbuchEingabe.h"
#include "am_kubKassenbuchListe.h"
#include "dcxStyle.h"
#include "dm_Datenbank.h"
#include "dm_KUB.h"
#include "dm_Recht.h"
#include "qj_Tools_Controls.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QBarSeries>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

using namespace FormKit;

// Usable only inside a select that names the budget row B. Both ends of the period count, and the
// sum is null when no entry falls into it.
const QString KubBudgetIst = QStringLiteral(
    "(SELECT SUM(E.BETRAG)  FROM QJ_KUBEA E  WHERE E.KAT_ID=B.KAT_ID  AND E.DATUM BETWEEN B.VON AND B.BIS) AS IST");

namespace {

// The grid column of the entry's id.
constexpr int IDSpalte = 6;

}  // namespace

QString KuBEAFrameSQL(int Art, int Kita)
{
    // With a left join, an entry that has no matching account also has a null KITA_ID, so it
    // appears when Kita is 0 and drops out for any other facility.
    const QString kita = Kita ? QStringLiteral("B.KITA_ID = ") + QString::number(Kita) : QStringLiteral("B.KITA_ID IS NULL");
    const QString ende = QStringLiteral(" ORDER BY E.DATUM DESC,E.KURZ");
    // The project procedure does the selection itself from :ID, so only the facility condition is
    // added here.
    if (Art == 2)
        return QStringLiteral("SELECT E.* FROM QJ_VIEW_KUBPROJEKT_EA(:ID,NULL,NULL) E LEFT JOIN QJ_KUB B ON B.ID=E.KUB_ID"
                              " WHERE ") + kita + ende;
    const QString bedingung = Art == 0   ? QStringLiteral("E.KST_ID=:ID")
                              : Art == 1 ? QStringLiteral("E.KAT_ID=:ID")
                                         : QStringLiteral("E.BETRAG=:BETRAG");
    return QStringLiteral("SELECT E.* FROM QJ_KUBEA E  LEFT JOIN QJ_KUB B ON B.ID=E.KUB_ID WHERE ") + kita +
           QStringLiteral(" AND ") + bedingung + ende;
}

Tam_KuBEAFrame::Tam_KuBEAFrame(QWidget *TabSheet) : Td_FrameCxGridPanel(TabSheet, true, false)
{
    setObjectName(QStringLiteral("KuBEAFrame"));
    const auto aktion = [this](const char *Name, const QString &Caption, void (Tam_KuBEAFrame::*Execute)()) {
        auto *a = new QAction(Caption, this);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, guarded([this, Execute](bool) { (this->*Execute)(); }));
        pu->addAction(a);
        return a;
    };
    ax_EABearbeiten = aktion("ax_EABearbeiten", QStringLiteral("E/A Bearbeiten"), &Tam_KuBEAFrame::ax_EABearbeitenExecute);
    ax_ListeDrucken = aktion("ax_ListeDrucken", QStringLiteral("Liste drucken"), &Tam_KuBEAFrame::ax_ListeDruckenExecute);
    ax_Ignorieren = aktion("ax_Ignorieren", QStringLiteral("Ignorieren für den Datensatz ein/aus"),
                           &Tam_KuBEAFrame::ax_IgnorierenExecute);
    ax_Loeschen = aktion("ax_Loeschen", QStringLiteral("Datensatz löschen"), &Tam_KuBEAFrame::ax_LoeschenExecute);
    // The grid can ask for a style while dt is closed or has fewer rows, so both are tested before
    // the row is read. An IGNORIEREN value other than 0 marks the entry.
    gvb->OnGetContentStyle = [this](int Row, int) -> const FbCellStyle * {
        const bool ignoriert = dt.isOpen() && Row < dt.recordCount() &&
                               dt.rowField(Row, dt.fieldIndex(QStringLiteral("IGNORIEREN"))).asInt() != 0;
        return ignoriert ? &d_cxStyle().cxStyle_KuBIgnorieren : &d_cxStyle().cxStyle_Normal;
    };
}

int Tam_KuBEAFrame::AktuelleID()
{
    // 0 stands for "no current entry", and the actions use it as their stop condition.
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

void Tam_KuBEAFrame::SetFilter(int Art, int ID)
{
    FArt = Art;
    FID = ID;
    // Art is used as an index into both tables, so only 0, 1 and 2 are valid here; kind 3 comes in
    // through SetBetrag.
    static const char *const tabellen[] = {"QJ_KUBKST", "QJ_KUBKAT", "QJ_KUBPROJEKT"};
    static const char *const praefixe[] = {"E/A für Kostenstelle ", "E/A für Katergorie ", "E/A für Projekt "};
    FCaption = QString::fromUtf8(praefixe[Art]);
    if (ID) {
        qu.setSql(QStringLiteral("SELECT KURZ FROM ") + QLatin1String(tabellen[Art]) + QStringLiteral(" WHERE ID=:ID"));
        qu.param(QStringLiteral("ID")).setInt(ID);
        qu.execute();
        if (!qu.eof())
            FCaption += qu.field(0).asText();
        // qu must be free before LoadData: opening dt makes the category frame call BudgetZeigen,
        // which puts its own statement into the same query.
        qu.close();
    }
    LoadData();
}

void Tam_KuBEAFrame::SetBetrag(Currency Betrag)
{
    // The kind is tested too, because FBetrag starts at zero and keeps its value while another
    // kind is shown; comparing the amount alone could skip a load that is needed.
    if (FArt == 3 && Betrag == FBetrag)
        return;
    FArt = 3;
    FBetrag = Betrag;
    FCaption = QStringLiteral("E/A für gleichen Betrag  = ") + GermanFormat::formatCurrency(Betrag);
    LoadData();
}

QString Tam_KuBEAFrame::GetCaption() const
{
    return FCaption;
}

void Tam_KuBEAFrame::LoadData()
{
    // The id has to be taken before dt is closed, so that the same entry can be found again after
    // the reload.
    const int aktuell = AktuelleID();
    dt.close();
    // Without a criterion the rows stay closed. Kinds 0 to 2 need a key, while kind 3 works from
    // the amount and ignores FID.
    if (FArt < 0 || (FArt < 3 && FID == 0))
        return;
    SetSelectSQL(dt, KuBEAFrameSQL(FArt, Datenbank().KitaID()));
    if (FArt == 3)
        dt.param(QStringLiteral("BETRAG")).setCurrency(FBetrag);
    else
        dt.param(QStringLiteral("ID")).setInt(FID);
    dt.open();
    if (aktuell)
        LocateID(&dt, aktuell);
    // Income and expense are two views of the same signed BETRAG. An amount of -12.50 shows as
    // 12.50 under Ausgabe and leaves Einnahme empty; an amount of zero leaves both empty.
    FbColumnDesc einnahme = Spalte("BETRAG", QStringLiteral("Einnahme"), 12);
    einnahme.text = [](const FbField &F) {
        return F.asCurrency() > Currency() ? GermanFormat::formatCurrency(F.asCurrency()) : QString();
    };
    FbColumnDesc ausgabe = Spalte("BETRAG", QStringLiteral("Ausgabe"), 12);
    ausgabe.text = [](const FbField &F) {
        return F.asCurrency() < Currency() ? GermanFormat::formatCurrency(-F.asCurrency()) : QString();
    };
    // The hidden ID column must stay at index 6, counted from 0, because printing finds the entry
    // ids through IDSpalte. A column inserted before it means changing that constant as well.
    gvb->SetDataSource(ds, {Spalte("DATUM", QStringLiteral("Datum"), 10), einnahme, ausgabe,
                            Spalte("KURZ", QStringLiteral("Kurzbezeichnung"), 30), Spalte("BELEG", QStringLiteral("Beleg"), 14),
                            Spalte("BEZ", QStringLiteral("Bezeichnung"), 40),
                            Spalte("ID", QStringLiteral("ID"), 0, false)});
}

void Tam_KuBEAFrame::ax_EABearbeitenExecute()
{
    const int id = AktuelleID();
    // The tests run from left to right, so the form opens only for an existing entry that passed
    // the right check, and the rows are reloaded only when Bearbeiten reports true.
    if (id && dmRecht().DarfKassenbuchungAendern(id, true) && am_kubKassenbuchEingabe().Bearbeiten(id)) {
        LoadData();
        LocateID(&dt, id);
    }
}

void Tam_KuBEAFrame::ax_IgnorierenExecute()
{
    const int id = AktuelleID();
    if (!id || !dmRecht().DarfKassenbuchungAendern(id, true))
        return;
    // The new state is derived from the loaded row: 0 becomes 1, anything else becomes 0. It
    // therefore has to be read before the reload.
    dmKUB().EintragIgnorieren(id, dt.field(QStringLiteral("IGNORIEREN")).asInt() == 0 ? 1 : 0);
    LoadData();
    LocateID(&dt, id);
}

void Tam_KuBEAFrame::ax_LoeschenExecute()
{
    const int id = AktuelleID();
    // The right is checked before the question, so nobody has to confirm a deletion that is then
    // refused.
    if (!id || !dmRecht().DarfKassenbuchungAendern(id, true) ||
        !JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    dmKUB().EintragLoeschen(id);
    LoadData();
}

void Tam_KuBEAFrame::ax_ListeDruckenExecute()
{
    if (!dt.isOpen())
        return;
    // Finds the one account all rows share: -1 means no row seen yet, 0 means mixed. Accounts 5,
    // 5, 7 give 5, 5, 0, and once at 0 it never returns to an account. An empty list ends at -1,
    // which qMax turns into 0 for the printout.
    int konto = -1;
    for (int row = 0; row < dt.recordCount(); ++row) {
        const int k = dt.rowField(row, dt.fieldIndex(QStringLiteral("KUB_ID"))).asInt();
        konto = konto == -1 || konto == k ? k : 0;
    }
    am_kubKassenbuchListe().DruckeGridView(*gvb, IDSpalte, qMax(konto, 0), FCaption);
}

Tam_KuBEAFrameKAT::Tam_KuBEAFrameKAT(QWidget *TabSheet) : Tam_KuBEAFrame(TabSheet)
{
    setObjectName(QStringLiteral("KuBEAFrameKAT"));
    pa_Chart = new QWidget(this);
    pa_Chart->setObjectName(QStringLiteral("pa_Chart"));
    auto *l = new QVBoxLayout(pa_Chart);
    la_KeinBudget = new QLabel(pa_Chart);
    la_KeinBudget->setObjectName(QStringLiteral("la_KeinBudget"));
    BudgetSerie = new QBarSeries;
    auto *chart = new QChart;
    // The chart takes ownership of the series, and the chart view takes ownership of the chart, so
    // neither is deleted by hand.
    chart->addSeries(BudgetSerie);
    chart->legend()->setVisible(false);
    ch_KatBudget = new QChartView(chart, pa_Chart);
    ch_KatBudget->setObjectName(QStringLiteral("ch_KatBudget"));
    ch_KatBudget->setMinimumHeight(120);
    l->addWidget(la_KeinBudget);
    l->addWidget(ch_KatBudget);
    layout()->addWidget(pa_Chart);
    ax_BudgetBearbeiten = new QAction(QStringLiteral("Budget bearbeiten"), this);
    ax_BudgetBearbeiten->setObjectName(QStringLiteral("ax_BudgetBearbeiten"));
    ch_KatBudget->addAction(ax_BudgetBearbeiten);
    ch_KatBudget->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ax_BudgetBearbeiten, &QAction::triggered, this, guarded([this](bool) { ax_BudgetBearbeitenExecute(); }));
    // Registered last, because a notification runs BudgetZeigen, which uses the label, chart view
    // and series created above.
    dt.addListener(this);
}

Tam_KuBEAFrameKAT::~Tam_KuBEAFrameKAT()
{
    // The base class is destroyed after this part, so dt must not keep a pointer to a listener
    // that no longer exists.
    dt.removeListener(this);
}

void Tam_KuBEAFrameKAT::BudgetZeigen()
{
    if (!dt.isOpen() || AktuelleID() == 0) {
        ch_KatBudget->setVisible(false);
        la_KeinBudget->clear();
        return;
    }
    // Without the time of day, an entry made on the last day of a period still lies within BIS.
    const TDateTime datum = dt.field(QStringLiteral("DATUM")).asDateTime().datePart();
    // Only the first row is used. Where periods overlap, the budget that starts latest wins, and
    // for equal starts the one with the lowest ID. The column order matters, since fields 4 and 5
    // are read below as budget and actual value.
    qu.setSql(QStringLiteral("SELECT B.ID,B.KAT_ID,B.VON,B.BIS,B.BUDGET, ") + KubBudgetIst +
              QStringLiteral(" FROM QJ_KUBUDGET B WHERE B.KAT_ID=:KAT_ID AND :DATUM BETWEEN B.VON AND B.BIS"
                             " ORDER BY B.VON DESC,B.ID"));
    qu.param(QStringLiteral("KAT_ID")).setInt(dt.field(QStringLiteral("KAT_ID")).asInt());
    qu.param(QStringLiteral("DATUM")).setDate(datum);
    qu.execute();
    const bool budget = !qu.eof();
    if (budget)
        ShowBudgetChart(BudgetSerie, qu.field(5).asCurrency(), qu.field(4).asCurrency());
    qu.close();
    ch_KatBudget->setVisible(budget);
    la_KeinBudget->setText(budget ? QString()
                                  : QStringLiteral("Kein Budget für ") + GermanFormat::formatDate(datum) +
                                        QStringLiteral(" verfügbar."));
}

void Tam_KuBEAFrameKAT::ax_BudgetBearbeitenExecute()
{
    if (AktuelleID() == 0)
        return;
    // A budget changes none of the listed entries, so redrawing the chart is enough and the grid
    // keeps its position.
    if (am_kubBudgetEingabe().Neu(dt.field(QStringLiteral("KAT_ID")).asInt(), dt.field(QStringLiteral("DATUM")).asDateTime()))
        BudgetZeigen();
}
