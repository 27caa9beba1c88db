/*
 * Lets the user move addresses between two lists and writes the difference when the dialog is
 * closed with OK. ExecuteGruppe reads the members into FMitglieder and keeps their ids in
 * FGespeichert; the arrow actions change only FMitglieder and then have LadeLinks and LadeRechts
 * build both tables from it. CloseQuery compares the two sets and hands the added and removed ids
 * to the address service. FMitglieder is thus the one source for what is shown and saved, and the
 * tables dt_L and dt_R are only views of it.
 */
#include "am_AdressenZuGruppenZuweisen.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbQuery.h"
#include "SingleInstances.h"
#include "dm_AdrService.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "qj_EingabeKeyCombobox.h"
#include "vz7_BrowserPanel.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

Tam_AdressenZuGruppenZuweisen::Tam_AdressenZuGruppenZuweisen(QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly)
{
    // The fields must exist before the tables are first opened. Their order counts as well:
    // ax_AddAllExecute reads ID as column 0 and KURZ as column 1.
    dt_L.AddField(QStringLiteral("ID"), ftInteger);
    dt_L.AddField(QStringLiteral("KURZ"), ftString, 60);
    dt_R.AddField(QStringLiteral("ADR_ID"), ftInteger);
    dt_R.AddField(QStringLiteral("KURZ"), ftString, 60);
    setObjectName(QStringLiteral("am_AdressenZuGruppenZuweisen"));
    setWindowTitle(QStringLiteral("Elternauswahl"));
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent finds
    // the panels created further down.
    resize(760, 520);
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    pa_Top = new QFrame(client);
    pa_Top->setObjectName(QStringLiteral("pa_Top"));
    auto *top = new QHBoxLayout(pa_Top);
    cb_Filter_Adressgruppe = new TvzkKeyComboBox(pa_Top);
    cb_Filter_Adressgruppe->setObjectName(QStringLiteral("cb_Filter_Adressgruppe"));
    cb_Filter_AdressArt = new TvzkKeyComboBox(pa_Top);
    cb_Filter_AdressArt->setObjectName(QStringLiteral("cb_Filter_AdressArt"));
    for (TvzkKeyComboBox *box : {cb_Filter_Adressgruppe, cb_Filter_AdressArt}) {
        box->setProperty("tag", 99);
        // The filters narrow only the left list, so the right one need not be loaded again.
        box->OnChange = guarded([this](QObject *) { LadeLinks(); });
        top->addWidget(box);
    }
    layout->addWidget(pa_Top);

    pa_B = new QFrame(client);
    pa_B->setObjectName(QStringLiteral("pa_B"));
    auto *mitte = new QHBoxLayout(pa_B);
    pa_L = new QFrame(pa_B);
    pa_M = new QFrame(pa_B);
    pa_R = new QFrame(pa_B);
    pa_L->setObjectName(QStringLiteral("pa_L"));
    pa_M->setObjectName(QStringLiteral("pa_M"));
    pa_R->setObjectName(QStringLiteral("pa_R"));
    ds_L = new FbDataSource(&dt_L, this);
    ds_R = new FbDataSource(&dt_R, this);
    auto panel = [](QFrame *Parent, const char *Name, FbDataSource *Source) {
        new QVBoxLayout(Parent);
        auto *bp = new TvzkBrowserPanel(Parent);
        bp->setObjectName(QString::fromLatin1(Name));
        bp->SetDataSource(Source);
        // New, edit and delete are hidden on both panels because rows change sides only by the
        // arrow buttons between them.
        bp->SetNewVisible(false);
        bp->SetEditVisible(false);
        bp->SetDeleteVisible(false);
        Parent->layout()->addWidget(bp);
        return bp;
    };
    bp_L = panel(pa_L, "bp_L", ds_L);
    bp_R = panel(pa_R, "bp_R", ds_R);
    bp_L->OnRefreshClick = guarded([this](QObject *) { LadeLinks(); });
    bp_R->OnRefreshClick = guarded([this](QObject *) { LadeRechts(); });
    auto *knoepfe = new QVBoxLayout(pa_M);
    knoepfe->addStretch();
    // Action is a reference to the member pointer, which the call fills. Execute is captured by
    // value in the slot, since the parameter is gone once this lambda returns.
    auto aktion = [&](QAction *&Action, const char *Name, const QString &Caption, const QString &Hint,
                      std::function<void()> Execute) {
        Action = new QAction(Caption, ax);
        Action->setObjectName(QString::fromLatin1(Name));
        Action->setToolTip(Hint);
        connect(Action, &QAction::triggered, this, guarded([Execute](bool) { Execute(); }));
        auto *button = new QToolButton(pa_M);
        button->setDefaultAction(Action);
        button->setMinimumWidth(40);
        knoepfe->addWidget(button);
    };
    aktion(ax_AddSelected, "ax_AddSelected", QStringLiteral(">"), QStringLiteral("Selektierte Elternhäuser hinzufügen"),
           [this] { ax_AddSelectedExecute(); });
    aktion(ax_AddAll, "ax_AddAll", QStringLiteral(">>"), QStringLiteral("Alle Elternhäuser hinzufügen"),
           [this] { ax_AddAllExecute(); });
    aktion(ax_DelSelected, "ax_DelSelected", QStringLiteral("<"),
           QStringLiteral("Selektierte Adressen aus der Auswahl entfernen"), [this] { ax_DelSelectedExecute(); });
    aktion(ax_DelAll, "ax_DelAll", QStringLiteral("<<"), QStringLiteral("Alle Elternhäuser aus der Auswahl entfernen"),
           [this] { ax_DelAllExecute(); });
    knoepfe->addStretch();
    // Both lists have stretch 1 and share the free width equally, while the column of buttons
    // between them gets none of it.
    mitte->addWidget(pa_L, 1);
    mitte->addWidget(pa_M);
    mitte->addWidget(pa_R, 1);
    layout->addWidget(pa_B, 1);
    InsertClient(client);
}

Tam_AdressenZuGruppenZuweisen::~Tam_AdressenZuGruppenZuweisen() = default;

bool Tam_AdressenZuGruppenZuweisen::Execute()
{
    int gruppe = 0;
    // A cancelled question and group 0 both end here, before anything is read.
    if (!am_EingabeKeyComboBox()->AskAdressgruppe(QStringLiteral("Welche Adressgruppe soll bearbeitet werden?"), gruppe)
        || gruppe == 0)
        return false;
    return ExecuteGruppe(gruppe);
}

bool Tam_AdressenZuGruppenZuweisen::ExecuteGruppe(int GroupID)
{
    GruppeID = GroupID;
    QString gruppe;
    dmFast().GetUniversKurzBez(GroupID, gruppe);
    setWindowTitle(QStringLiteral("Adressen zur Adressgruppe ") + gruppe);
    // The same dialog object serves one group after another, so the state of the last run is
    // dropped before the new members are read.
    Geaendert = false;
    FMitglieder.clear();
    FbQuery query(trans);
    // The LEFT JOIN keeps a membership whose address is not found in QJ_ADR; with an inner join it
    // would be absent from both sets and could not be removed here.
    query.setSql(QStringLiteral("SELECT G.ADR_ID, A.KURZ FROM QJ_ADR_G G LEFT JOIN QJ_ADR A ON A.ID=G.ADR_ID "
                                "WHERE G.ADRGRP_ID=:GRUPPE"));
    query.param(QStringLiteral("GRUPPE")).setInt(GruppeID);
    for (query.execute(); !query.eof(); query.next())
        FMitglieder.insert(query.field(0).asInt(), query.field(1).asText());
    query.close();
    // This copy is taken before the user can change anything and stays untouched until the next
    // run, as CloseQuery works out the changes from it.
    FGespeichert = QSet<int>(FMitglieder.keyBegin(), FMitglieder.keyEnd());
    cb_Filter_Adressgruppe->Fill(dmFast().FillAdressgruppeFilterCombo());
    cb_Filter_AdressArt->Fill(dmFast().FillAdressartFilterCombo());
    LadeLinks();
    LadeRechts();
    const bool gespeichert = ShowModal() == mrOk;
    // The tables are emptied of use and the reading transaction is ended after the dialog. A
    // rollback loses nothing, because trans is read-only and the saving goes through the service.
    dt_L.close();
    dt_R.close();
    RollbackIfActive(trans);
    return gespeichert;
}

// Fills the left list with the addresses that pass both filters and are not in FMitglieder. It
// runs after every change of the members as well as after a change of a filter.
void Tam_AdressenZuGruppenZuweisen::LadeLinks()
{
    // A condition that is true for every row, so the text after WHERE is not empty when neither
    // filter is set.
    QString w = QStringLiteral("1=1");
    const int gruppe = cb_Filter_Adressgruppe->Key().toInt();
    if (gruppe != 0)
        w = SqlAnd(w, QStringLiteral("EXISTS (SELECT * FROM QJ_ADR_G G WHERE G.ADR_ID=A.ID AND G.ADRGRP_ID=:FILTER)"));
    const QString art = cb_Filter_AdressArt->Key();
    if (!art.isEmpty())
        w = SqlAnd(w, QStringLiteral("A.ART=:ART"));
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT A.ID, A.KURZ FROM QJ_ADR A WHERE ") + w + QStringLiteral(" ORDER BY A.KURZ"));
    // A parameter is set under the same test that put it into the statement; the two tests must
    // stay alike.
    if (gruppe != 0)
        query.param(QStringLiteral("FILTER")).setInt(gruppe);
    if (!art.isEmpty())
        query.param(QStringLiteral("ART")).setText(art);
    dt_L.close();
    dt_L.open();
    for (query.execute(); !query.eof(); query.next()) {
        const int id = query.field(0).asInt();
        // The members are left out here and not in the SQL, since the database does not know the
        // unsaved changes. An address just taken out of the group must appear on the left although
        // its row in QJ_ADR_G still exists.
        if (FMitglieder.contains(id))
            continue;
        dt_L.append();
        dt_L.field(QStringLiteral("ID")).setInt(id);
        dt_L.field(QStringLiteral("KURZ")).setText(query.field(1).asText());
        dt_L.post();
    }
    query.close();
    // Ends the transaction right after reading, so none stays open while the dialog waits for the
    // user.
    RollbackIfActive(trans);
    // Appending leaves the cursor at the end; the list should start at its top.
    dt_L.first();
    const int anzahl = dt_L.recordCount();
    bp_L->SetCaption(anzahl == 1 ? QStringLiteral("1 Adresse nicht ausgewählt")
                                 : CountWithNoun(anzahl, QStringLiteral("Adresse"), QStringLiteral("Adressen"))
                                       + QStringLiteral(" nicht ausgewählt"));
}

void Tam_AdressenZuGruppenZuweisen::LadeRechts()
{
    // The name stands first in the pair, so the sort goes by name and then by id: Meier 7 comes
    // before Meier 12. The map alone would give the order of the ids. QString compares by
    // character codes, which puts capitals before small letters.
    QList<std::pair<QString, int>> zeilen;
    for (auto it = FMitglieder.cbegin(); it != FMitglieder.cend(); ++it)
        zeilen << std::pair{it.value(), it.key()};
    std::sort(zeilen.begin(), zeilen.end());
    dt_R.close();
    dt_R.open();
    for (const auto &[kurz, id] : zeilen) {
        dt_R.append();
        dt_R.field(QStringLiteral("ADR_ID")).setInt(id);
        dt_R.field(QStringLiteral("KURZ")).setText(kurz);
        dt_R.post();
    }
    dt_R.first();
    bp_R->SetCaption(CountWithNoun(dt_R.recordCount(), QStringLiteral("Adresse"), QStringLiteral("Adressen"))
                     + QStringLiteral(" ausgewählt."));
}

// Changes only the map. The callers set Geaendert and reload the lists, which lets
// ax_AddAllExecute do that once for many rows.
bool Tam_AdressenZuGruppenZuweisen::AddAdresse(int AdrID, const QString &Kurz)
{
    if (FMitglieder.contains(AdrID))
        return false;
    FMitglieder.insert(AdrID, Kurz);
    return true;
}

void Tam_AdressenZuGruppenZuweisen::ax_AddSelectedExecute()
{
    if (!dt_L.isOpen() || dt_L.recordCount() == 0)
        return;
    const int a = dt_L.field(QStringLiteral("ID")).asInt();
    const QString kurz = dt_L.field(QStringLiteral("KURZ")).asText();
    // The id of the following row is noted before the reload, because the added row leaves the
    // left list. With rows 4, 9 and 12 and the cursor on 9, the cursor stands on 12 afterwards.
    dt_L.next();
    const int b = dt_L.field(QStringLiteral("ID")).asInt();
    if (AddAdresse(a, kurz)) {
        Geaendert = true;
        LadeLinks();
        LadeRechts();
        LocateRecord(&dt_L, QStringLiteral("ID"), QVariantList{b});
    }
}

void Tam_AdressenZuGruppenZuweisen::ax_AddAllExecute()
{
    if (!dt_L.isOpen() || dt_L.recordCount() == 0)
        return;
    const int merken = dt_L.field(QStringLiteral("ID")).asInt();
    bool hinzu = false;
    // AddAdresse must stand before the ||; the other way round it would no longer be called once
    // hinzu is true, and only the first address would be added. The rows are read by index, and
    // the reload waits until after the loop because it refills the table being read.
    for (int row = 0; row < dt_L.recordCount(); ++row)
        hinzu = AddAdresse(dt_L.rowField(row, 0).asInt(), dt_L.rowField(row, 1).asText()) || hinzu;
    if (hinzu) {
        LadeLinks();
        LadeRechts();
        Geaendert = true;
    }
    LocateRecord(&dt_L, QStringLiteral("ID"), QVariantList{merken});
}

void Tam_AdressenZuGruppenZuweisen::ax_DelSelectedExecute()
{
    if (!dt_R.isOpen() || dt_R.recordCount() == 0)
        return;
    const int a = dt_R.field(QStringLiteral("ADR_ID")).asInt();
    if (a == 0)
        return;
    dt_R.next();
    const int b = dt_R.field(QStringLiteral("ADR_ID")).asInt();
    // Only the map loses the id. If it is in FGespeichert, CloseQuery finds it missing and has it
    // removed from the group; if it was added in this run, nothing needs to be written for it.
    FMitglieder.remove(a);
    LadeLinks();
    LadeRechts();
    Geaendert = true;
    LocateRecord(&dt_R, QStringLiteral("ADR_ID"), QVariantList{b});
}

void Tam_AdressenZuGruppenZuweisen::ax_DelAllExecute()
{
    // FGespeichert keeps its ids, so saving after this removes every member that was read.
    FMitglieder.clear();
    LadeLinks();
    LadeRechts();
    Geaendert = true;
}

bool Tam_AdressenZuGruppenZuweisen::CloseQuery()
{
    // Without OK nothing is written, and the question comes only after a change. A "no" returns
    // false, which refuses the closing and keeps the selection.
    if (ModalResult() != mrOk)
        return !Geaendert || JaNeinFrage(QStringLiteral("Wollen Sie die Änderungen in der Auswahl verwerfen?"));
    // With 3 and 5 as read and 5 and 8 as shown, hinzu is 8 and entfernen is 3. Geaendert is not
    // asked here: an address added and taken out again sets it but leaves both lists empty, and
    // then the service is not called.
    QList<int> hinzu, entfernen;
    for (int id : FMitglieder.keys())
        if (!FGespeichert.contains(id))
            hinzu << id;
    for (int id : FGespeichert)
        if (!FMitglieder.contains(id))
            entfernen << id;
    if (!hinzu.isEmpty() || !entfernen.isEmpty())
        TdmAdrService::GruppeZuweisen(GruppeID, hinzu, entfernen);
    // Reached only when the service call has returned; an exception from it leaves the method
    // before the closing is agreed to.
    return true;
}

void Tam_AdressenZuGruppenZuweisen::resizeEvent(QResizeEvent *e)
{
    Td_FormF2::resizeEvent(e);
    // Gives the left list about half of the width beside the buttons, less 20 for margins: with a
    // width of 760 and 60 for pa_M it is 700 / 2 - 20 = 330. In a very narrow window the result
    // would be negative, hence the lower limit of 0.
    pa_L->setMinimumWidth(qMax(0, (width() - pa_M->width()) / 2 - 20));
}

Tam_AdressenZuGruppenZuweisen &am_AdressenZuGruppenZuweisen()
{
    return SingleInstance<Tam_AdressenZuGruppenZuweisen>::get();
}
