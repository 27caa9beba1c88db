/*
 * Edits or creates the holiday entitlement of a staff member for one year. Bearbeiten and Anlegen
 * prepare FAnspruch and the edits and show the dialog; closing with result 1 leads through
 * CloseQuery to PruefenUndSpeichern, which refuses the close when a check fails. FAnspruch carries
 * the id, the staff member and the values as read to the save and brings back the id of the saved
 * row. Reads run in the read-only transaction trans, the save in its own action.
 */
#include "am_MitUrlaubEingabe.h"

#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "FormKit.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_GetMit.h"
#include "jqnEdit.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QGroupBox>
#include <QVBoxLayout>

Tam_MitUrlaubEingabe::Tam_MitUrlaubEingabe(QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_MitUrlaubEingabe"));
    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    ed_JAHR = FormKit::Feld(layout, "ed_JAHR", QStringLiteral("Jahr"), jqndtWord);
    ed_JAHR->setMaxLength(4);
    ed_Urlaub = FormKit::Feld(layout, "ed_Urlaub", QStringLiteral("Urlaub für dieses Jahr"), jqndtInteger);
    ed_ALTERURLAUB =
        FormKit::Feld(layout, "ed_ALTERURLAUB", QStringLiteral("Alter Urlaub vom letzten Jahr"), jqndtInteger);
    ed_ZEITKONTO = FormKit::Feld(layout, "ed_ZEITKONTO", QStringLiteral("Zeitkonto für dieses Jahr"), jqndtCurrency);
    layout->addStretch();
    InsertClient(client);
}

bool Tam_MitUrlaubEingabe::Bearbeiten(int Id)
{
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT MIT_ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO FROM QJ_MITURLAUB WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(Id);
    query.execute();
    // The row may have been deleted since the list was loaded. The transaction is ended here
    // because the commit after the dialog is not reached.
    if (query.eof()) {
        query.close();
        trans.commit();
        return false;
    }
    FAnspruch = {};
    FAnspruch.Id = Id;
    FAnspruch.MitId = query.field(0).asInt();
    // The values are taken from the current row, so this has to happen before query.close().
    FAnspruch.Gelesen = GeleseneWerte(query, AnwesenheitDienst::UrlaubsanspruchSpalten);
    ed_JAHR->setText(query.field(1).asText().trimmed());
    ed_Urlaub->SetAsInteger(query.field(2).asInt());
    ed_ALTERURLAUB->SetAsInteger(query.field(3).asInt());
    // A null time account is shown as an empty edit, while null in the two holiday fields appears
    // as 0.
    ed_ZEITKONTO->setText(query.field(4).isNull() ? QString() : query.field(4).asText());
    query.close();
    setWindowTitle(QStringLiteral("Urlaub bearbeiten ..."));
    ed_Urlaub->setFocus();
    const bool ok = ShowModal() == 1;
    if (trans.isActive())
        trans.commit();
    return ok;
}

// MAX returns one row even for a staff member without entries, and its value is then null. With
// 2024 as the latest year the proposal is 2025; without an entry it is the year of the working
// date.
int Tam_MitUrlaubEingabe::VorschlagJahr(int MitId)
{
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT MAX(U.JAHR) FROM QJ_MITURLAUB U WHERE U.MIT_ID=:MIT_ID"));
    query.param(QStringLiteral("MIT_ID")).setInt(MitId);
    query.execute();
    const int jahr = query.field(0).isNull() ? 0 : query.field(0).asText().trimmed().toInt();
    return jahr ? jahr + 1 : JahrVon(AktDatum());
}

// FAnspruch is reset, so its id says that no row exists yet. PruefenUndSpeichern puts the new id
// there while the dialog closes, which is why it can be returned afterwards.
int Tam_MitUrlaubEingabe::Anlegen(int MitId)
{
    FAnspruch = {};
    FAnspruch.MitId = MitId;
    ed_JAHR->setText(QString::number(VorschlagJahr(MitId)));
    ed_Urlaub->clear();
    ed_ALTERURLAUB->clear();
    ed_ZEITKONTO->clear();
    setWindowTitle(QStringLiteral("Urlaub anlegen ..."));
    ed_Urlaub->setFocus();
    const bool ok = ShowModal() == 1;
    if (trans.isActive())
        trans.commit();
    return ok ? FAnspruch.Id : 0;
}

bool Tam_MitUrlaubEingabe::PruefenUndSpeichern()
{
    const QString jahr = ed_JAHR->text().trimmed();
    if (jahr.isEmpty()) {
        ShowInfoBox(QStringLiteral("Das Feld Jahr muss ausgefüllt werden."));
        ed_JAHR->setFocus();
        return false;
    }
    FbQuery query(trans);
    // A staff member may have one entry per year. Leaving out the own id lets an edited row keep
    // its year.
    query.setSql(QStringLiteral("SELECT ID FROM QJ_MITURLAUB WHERE ID<>:ID AND MIT_ID=:MIT_ID AND JAHR=:JAHR"));
    query.param(QStringLiteral("ID")).setInt(FAnspruch.Id);
    query.param(QStringLiteral("MIT_ID")).setInt(FAnspruch.MitId);
    query.param(QStringLiteral("JAHR")).setText(jahr);
    query.execute();
    if (!query.eof()) {
        ShowInfoBox(QStringLiteral("Es gibt bereits einen Urlaubseintrag für das Jahr ") + jahr);
        ed_JAHR->setFocus();
        return false;
    }
    query.close();
    // Accepted are 2000 up to the year after the working date: in 2024 that means 2025 passes and
    // 2026 does not. Text that is no number converts to 0 and is refused here as well.
    if (jahr.toInt() <= 1999 || jahr.toInt() > JahrVon(AktDatum()) + 1) {
        ShowInfoBox(QStringLiteral("Das Jahr ist ungültig."));
        ed_JAHR->setFocus();
        return false;
    }
    // The copy keeps the id, the staff member and the values as read; only the fields of the
    // dialog are replaced.
    AnwesenheitDienst::TUrlaubsanspruch anspruch = FAnspruch;
    anspruch.Jahr = jahr;
    anspruch.Urlaub = ed_Urlaub->text().trimmed().isEmpty() ? 0 : ed_Urlaub->GetAsInteger();
    anspruch.AlterUrlaub = ed_ALTERURLAUB->text().trimmed().isEmpty() ? 0 : ed_ALTERURLAUB->GetAsInteger();
    anspruch.Zeitkonto = ed_ZEITKONTO->GetAsCurrency();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    FAnspruch.Id = AnwesenheitDienst::SpeichereUrlaubsanspruch(aktion, anspruch);
    aktion.Commit();
    // Comes after the commit, so that whatever dmGetMit reads next already includes the saved row.
    dmGetMit().Zuruecksetzen();
    return true;
}

// The checks and the save run only for result 1; a cancel closes at once.
bool Tam_MitUrlaubEingabe::CloseQuery()
{
    return ModalResult() != 1 || PruefenUndSpeichern();
}

Tam_MitUrlaubEingabe &am_MitUrlaubEingabe()
{
    return SingleInstance<Tam_MitUrlaubEingabe>::get();
}
