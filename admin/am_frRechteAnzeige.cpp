/*
 * Fills a tab with the list of program rights and ticks those a user or a role holds.
 * ShowBearbeiter and ShowRolle read the name for the caption, let BuildListe write one unticked
 * row per right, and have Ankreuzen tick the rows a query returns. BuildListe detaches the memory
 * table mr from ds, and both callers must attach it again at the end. At most one of FBearbeiterId
 * and FRolleId is nonzero, which tells the refresh button what to show again.
 */
#include "am_frRechteAnzeige.h"

#include "FbDataSource.h"
#include "dm_PAR.h"
#include "jqn_MemData.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_const.h"

Tam_frRechteAnzeige::Tam_frRechteAnzeige(QWidget *TabSheet) : Td_FrameBrowserCxPanel(TabSheet), mr(new TjqnMemTable(this))
{
    setObjectName(QStringLiteral("am_frRechteAnzeige"));
    mr->setObjectName(QStringLiteral("mr"));
    const int id = mr->AddField(QStringLiteral("ID"), ftInteger);
    mr->SetFieldVisible(id, false);
    const int kurz = mr->AddField(QStringLiteral("KURZ"), ftString, 60);
    mr->SetDisplayLabel(kurz, QStringLiteral("Recht"));
    mr->SetDisplayWidth(kurz, 60);
    mr->AddField(QStringLiteral("Ja"), ftBoolean);
    mr->open();
    ds->SetDataSet(mr);
    bp->OnRefreshClick = [this](QObject *) { bpRefreshClick(); };
}

QString Tam_frRechteAnzeige::GetExportName()
{
    return QStringLiteral("Rechte_") + Caption;
}

void Tam_frRechteAnzeige::SetCaption(const QString &Text)
{
    Caption = Text;
    setWindowTitle(Text);
    bp->SetCaption(Text);
}

void Tam_frRechteAnzeige::BuildListe()
{
    // Detached so that the grid does not follow each append and locate while the list is built.
    ds->SetDataSet(nullptr);
    // The loop appends without looking for existing rows, so it needs the table emptied by closing
    // and reopening.
    mr->close();
    mr->open();
    const bool wizard = dmPAR().GetBool(QStringLiteral("RODIVADEDUWIZARD"), false);
    for (const TRecht_Record &recht : Rechte) {
        // Right 704 is listed only when the parameter is on. If it is granted but not listed,
        // Ankreuzen finds no row for it and passes over it.
        if (recht.Nr == 704 && !wizard)
            continue;
        mr->append();
        mr->field(QStringLiteral("ID")).setInt(recht.Nr);
        mr->field(QStringLiteral("KURZ")).setText(recht.Text.toString());
        mr->field(QStringLiteral("Ja")).setBool(false);
        mr->post();
    }
}

void Tam_frRechteAnzeige::Ankreuzen(const QString &SQL, int Id)
{
    // The statement must take :ID and return a column RECHT_ID.
    qu.setSql(SQL);
    qu.param(QStringLiteral("ID")).setInt(Id);
    qu.execute();
    for (; !qu.eof(); qu.next()) {
        if (mr->locate(QStringLiteral("ID"), {qu.field(QStringLiteral("RECHT_ID")).asInt()})) {
            mr->edit();
            mr->field(QStringLiteral("Ja")).setBool(true);
            mr->post();
        }
    }
    qu.close();
    // Ends the reading transaction, which would otherwise stay open as long as the tab does.
    if (trans.isActive())
        trans.commit();
}

void Tam_frRechteAnzeige::ShowBearbeiter(int BearbeiterId)
{
    FBearbeiterId = BearbeiterId;
    FRolleId = 0;
    qu.setSql(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(BearbeiterId);
    qu.execute();
    // An unknown id gives an empty name; the list is built all the same.
    const QString kurz = qu.eof() ? QString() : qu.field(0).asText();
    qu.close();
    SetCaption(QStringLiteral("Bearbeiter ") + kurz);
    BuildListe();
    Ankreuzen(QStringLiteral("SELECT R.RECHT_ID FROM QJ_RECHTE R WHERE R.BEARBEITER_ID=:ID ORDER BY R.RECHT_ID"),
              BearbeiterId);
    // Ticking leaves the cursor on the last row found, so it goes back to the top before the grid
    // sees the table.
    mr->first();
    ds->SetDataSet(mr);
}

void Tam_frRechteAnzeige::ShowRolle(int RolleId)
{
    FRolleId = RolleId;
    FBearbeiterId = 0;
    if (RolleId == 0) {
        SetCaption(QString());
        BuildListe();
    } else {
        qu.setSql(QStringLiteral("SELECT KURZ FROM QJ_ROLLE WHERE ID=:ID"));
        qu.param(QStringLiteral("ID")).setInt(RolleId);
        qu.execute();
        const QString kurz = qu.eof() ? QString() : qu.field(0).asText();
        qu.close();
        SetCaption(QStringLiteral("Benutzergruppe ") + kurz);
        BuildListe();
        Ankreuzen(QStringLiteral("SELECT X.RECHT_ID FROM QJ_ROLLEX X WHERE X.ROLLE_ID=:ID ORDER BY X.RECHT_ID"), RolleId);
    }
    mr->first();
    ds->SetDataSet(mr);
}

void Tam_frRechteAnzeige::bpRefreshClick()
{
    LoadData();
    // With both ids 0, as at the start or after ShowRolle(0), there is nothing to show again.
    if (FBearbeiterId != 0)
        ShowBearbeiter(FBearbeiterId);
    else if (FRolleId != 0)
        ShowRolle(FRolleId);
}
