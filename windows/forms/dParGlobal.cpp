/*
 * Shows and stores the global settings through the base form and adds a page for dated values. The
 * base form gets its rows from dt_PAR, which ParOeffnen opens and ParZeilen walks through. On the
 * history page everything hangs on ParHisArt: tc_ParHisChange takes it from the selected tab,
 * opens the matching rows and then refreshes the commands and the explaining text. New, edit and
 * delete go through the same method afterwards, so that the grid shows what was stored.
 */
#include "dParGlobal.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "am_rvMinimal.h"
#include "jqnDbGrid.h"
#include "qj_Tools.h"
#include "vz7_BrowserPanel.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

TParKlassen Klassen()
{
    TParKlassen klassen;
    klassen.Modul = QStringLiteral("dParGlobal");
    klassen.MitLabel = true;
    return klassen;
}

// The width of the history text panel.
constexpr int kParHisBreite = 185;

// The day on which the first entry of a kind lies; bp_ParHisDeleteClick refuses to delete an entry
// of this day.
TDateTime ErsteHistorie()
{
    return TDateTime::encodeDate(1990, 1, 1);
}

}  // namespace

// dtParHis has to be constructed before dsParHis, which takes its address; the order of the
// members in the class ensures that.
Td_ParGlobal::Td_ParGlobal(QWidget *parent)
    : TParameterForm(parent, Klassen()), dtParHis(trans), dsParHis(new FbDataSource(&dtParHis, this))
{
    setObjectName(QStringLiteral("d_ParGlobal"));
    resize(637, 401);
    dsParHis->setObjectName(QStringLiteral("dsParHis"));

    pc_ParHis = new QWidget();
    pc_ParHis->setObjectName(QStringLiteral("pc_ParHis"));
    pc->addTab(pc_ParHis, QStringLiteral("Historie"));
    auto *hisLayout = new QVBoxLayout(pc_ParHis);
    tc_ParHis = new QTabBar(pc_ParHis);
    tc_ParHis->setObjectName(QStringLiteral("tc_ParHis"));
    // The kinds are added by descendants; the bar keeps room for them against the grid's height.
    tc_ParHis->setMinimumHeight(tc_ParHis->fontMetrics().height() + 14);
    hisLayout->addWidget(tc_ParHis);
    Splitter_parhis = new QSplitter(pc_ParHis);
    Splitter_parhis->setObjectName(QStringLiteral("Splitter_parhis"));
    hisLayout->addWidget(Splitter_parhis, 1);
    pa_ParHis = new QFrame();
    pa_ParHis->setObjectName(QStringLiteral("pa_ParHis"));
    pa_ParHis->resize(kParHisBreite, pa_ParHis->height());
    // The layout stays empty until the end of the constructor, where HistorieKarte is added
    // through pa_ParHis->layout().
    new QVBoxLayout(pa_ParHis);
    Splitter_parhis->addWidget(pa_ParHis);
    bp_ParHis = new TvzkBrowserPanel();
    bp_ParHis->setObjectName(QStringLiteral("bp_ParHis"));
    Splitter_parhis->addWidget(bp_ParHis);
    Splitter_parhis->setSizes({kParHisBreite, 400});

    bp_ParHis->OnNewClick = [this](QObject *) { bp_ParHisNewClick(); };
    bp_ParHis->OnEditClick = [this](QObject *) { bp_ParHisEditClick(); };
    bp_ParHis->OnDeleteClick = [this](QObject *) { bp_ParHisDeleteClick(); };
    bp_ParHis->SetBrowserPanelModus(bp_RowSelect);
    // ParHisArt is still 0 here, so the panel starts with its three commands hidden.
    HistorieAnbieten();
    bp_ParHis->SetDataSource(dsParHis);
    // The history grid: kind, chosen value, valid from; taken by the grid once the rows are open.
    bp_ParHis->Grid()->AddColumn(QStringLiteral("ART"))->Title = QStringLiteral("Parameter");
    bp_ParHis->Grid()->AddColumn(QStringLiteral("INTWERT"))->Title = QStringLiteral("Auswahl");
    bp_ParHis->Grid()->AddColumn(QStringLiteral("VON"))->Title = QStringLiteral("gilt ab");
    // QTabBar also emits currentChanged when its first tab is added. A descendant can set the
    // tab's data only after that, so this first call finds no kind yet; WerteGeladen makes up for
    // it.
    connect(tc_ParHis, &QTabBar::currentChanged, this, [this] { runGuarded([this] { tc_ParHisChange(); }); });

    // The page appears only where a descendant adds kinds to it.
    pc->setTabVisible(pc->indexOf(pc_ParHis), false);
    // The text comes from HistorieSchreiben, which reads ParHisArt when it runs, so the card needs
    // a Refresh after each change of the kind. It is made 185 - 10 = 175 wide to fit into the
    // panel.
    HistorieKarte = new Tam_rvMinimal(pa_ParHis, [this] { HistorieSchreiben(); }, kParHisBreite - 10, 0, 0);
    pa_ParHis->layout()->addWidget(HistorieKarte);
}

void Td_ParGlobal::ParOeffnen()
{
    OpenSQL(dt_PAR, QStringLiteral("SELECT * FROM QJ_PAR ORDER BY NAME"));
}

// Needs dt_PAR opened by ParOeffnen. It starts from the first row on each call, so it can be
// repeated, and leaves dt_PAR open and standing at its end.
QList<TParZeile> Td_ParGlobal::ParZeilen()
{
    QList<TParZeile> zeilen;
    for (dt_PAR.first(); !dt_PAR.eof(); dt_PAR.next())
        zeilen.append({dt_PAR.field(QStringLiteral("ID")).asInt(), dt_PAR.field(QStringLiteral("NAME")).asText(),
                       dt_PAR.field(QStringLiteral("WERT")).value()});
    return zeilen;
}

void Td_ParGlobal::WerteGeladen()
{
    if (tc_ParHis->count() > 0) {
        // Selecting the tab that is already current emits no signal, so tc_ParHisChange is called
        // directly as well. Without that call the first tab would stay without rows after loading.
        tc_ParHis->setCurrentIndex(0);
        tc_ParHisChange();
    }
}

ParameterDienst::TGelesen Td_ParGlobal::SetPar(TSchreibAktion &Aktion, const QString &Key, const QString &Value,
                                               const ParameterDienst::TGelesen &Gelesen)
{
    return ParameterDienst::SpeichereGlobal(Aktion, Key, Value, Gelesen);
}

bool Td_ParGlobal::Execute()
{
    return Ausfuehren(true);
}

bool Td_ParGlobal::ExecuteOhneMeldung()
{
    return Ausfuehren(false);
}

// --- History page ------------------------------------------------------------------------

void Td_ParGlobal::tc_ParHisChange()
{
    // Without a selected tab the index is -1 and tabData returns an invalid value, as it does for
    // a tab without data; both count as kind 0.
    const QVariant art = tc_ParHis->tabData(tc_ParHis->currentIndex());
    ParHisArt = art.isValid() ? art.toInt() : 0;
    if (ParHisArt != 0) {
        OpenSQL(dtParHis, QStringLiteral("SELECT * FROM QJ_PARHIS WHERE ART=%1 ORDER BY ART,VON").arg(ParHisArt));
        // Set again after each opening, since the grid takes its columns only from open rows.
        bp_ParHis->Grid()->SetDataSource(dsParHis);
    } else {
        dtParHis.close();
    }
    // Both calls read ParHisArt and therefore come after it has been set.
    HistorieAnbieten();
    HistorieKarte->Refresh();
}

void Td_ParGlobal::HistorieAnbieten()
{
    const bool art = ParHisArt != 0;
    bp_ParHis->SetNewVisible(art);
    bp_ParHis->SetEditVisible(art);
    bp_ParHis->SetDeleteVisible(art);
}

void Td_ParGlobal::HistorieSchreiben()
{
    QString caption;
    // Fills caption, which serves as the heading and again inside the sentence below.
    GetParHisArtText(ParHisArt, caption);
    HistorieKarte->AddHeading(caption);
    HistorieKarte->AddBreak();
    HistorieKarte->AddText(QStringLiteral("Bitte legen Sie für den Parameter \"") + caption +
                                QStringLiteral("\" fest, ab wann er gelten soll.\r\n\r\n"
                                               "Eine rückwirkende Änderung von globalen Parametern ist im allgemeinen "
                                               "nicht sinnvoll, da es zu unerwünschten Nebenwirkungen kommen kann.\r\n\r\n"
                                               "Die erste Historie des Parameters beginnt immer am 01.01.1990. "));
}

// Takes the result of the input dialog. 0 means that nothing was stored, and the grid keeps its
// rows and its position. With another id the rows are read again, which loses the position, so the
// entry is looked up afterwards.
void Td_ParGlobal::HistorieNeuLaden(int Id)
{
    if (Id == 0)
        return;
    tc_ParHisChange();
    LocateID(&dtParHis, Id);
}

void Td_ParGlobal::bp_ParHisNewClick()
{
    HistorieNeuLaden(d_ParHis_EingabeIntWert().NeuerWert(ParHisArt));
}

void Td_ParGlobal::bp_ParHisEditClick()
{
    // The dialog starts with the values of the current row and stores the new ones itself; only
    // the id comes back.
    HistorieNeuLaden(d_ParHis_EingabeIntWert().EditWert(ParHisArt, dtParHis.field(QStringLiteral("VON")).asDateTime(),
                                                        dtParHis.field(QStringLiteral("INTWERT")).asInt()));
}

void Td_ParGlobal::bp_ParHisDeleteClick()
{
    const TDateTime von = dtParHis.field(QStringLiteral("VON")).asDateTime();
    // Only whole days are compared, so a time of day in VON does not matter: an entry of
    // 01.01.1990 12:00 is kept too.
    if (von.days() == ErsteHistorie().days()) {
        ShowInfoBox(QStringLiteral("Der Parameter zum ") + DateToStrOrEmpty(von) +
                    QStringLiteral(" darf nicht gelöscht werden."));
        return;
    }
    if (!JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    // The id is read from the current row, so the deletion has to come before the reload. No row
    // is looked up afterwards, as the deleted one is gone.
    ParameterDienst::LoescheHistorie(dtParHis.field(QStringLiteral("ID")).asInt());
    tc_ParHisChange();
}
