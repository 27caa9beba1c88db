/*
 * Edits one category budget with its period, amount and facility. Neu and Bearbeiten both clear
 * the form through Vorbereiten, fill it, and show it through Ausfuehren. Checking and saving
 * happen in CloseQuery while the dialog is still open, so a refused input leaves the user in the
 * form. FId links the steps: it is 0 for a new budget, excludes the edited row from the overlap
 * check and carries the saved id back to the caller.
 */
#include "am_kubBudgetEingabe.h"

#include "FbQuery.h"
#include "SingleInstances.h"
#include "am_frZeitraum.h"
#include "dm_Datenbank.h"
#include "SchreibAktion.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>


namespace {

const QString ZeitraumCaption = QStringLiteral("Budget gilt für die Zeit von - bis");

}  // namespace

// trans is read-only and serves BudgetLesen and the overlap check; saving uses a TSchreibAktion of
// its own. With ReadCommitted the check also sees budgets that other users have committed while
// the dialog was open.
Tam_kubBudgetEingabe::Tam_kubBudgetEingabe(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_kubBudgetEingabe"));
    auto *client = new QWidget(this);
    auto *form = new QVBoxLayout(client);
    gb_Zeitraum = new QGroupBox(ZeitraumCaption, client);
    gb_Zeitraum->setObjectName(QStringLiteral("gb_Zeitraum"));
    auto *zeitraum = new QHBoxLayout(gb_Zeitraum);
    auto *daten = new QVBoxLayout;
    ed_Von = new TDateEdit(gb_Zeitraum);
    ed_Von->setObjectName(QStringLiteral("ed_Von"));
    ed_Bis = new TDateEdit(gb_Zeitraum);
    ed_Bis->setObjectName(QStringLiteral("ed_Bis"));
    daten->addWidget(new QLabel(QStringLiteral("von"), gb_Zeitraum));
    daten->addWidget(ed_Von);
    daten->addWidget(new QLabel(QStringLiteral("bis"), gb_Zeitraum));
    daten->addWidget(ed_Bis);
    daten->addStretch();
    zeitraum->addLayout(daten);
    pa_Zeitraum = new QWidget(gb_Zeitraum);
    pa_Zeitraum->setObjectName(QStringLiteral("pa_Zeitraum"));
    new QVBoxLayout(pa_Zeitraum);
    pa_Zeitraum->layout()->setContentsMargins(0, 0, 0, 0);
    // Choosing a period in the frame overwrites both date fields. The callback reads the member
    // frZeitraum, so it must not run before this assignment is complete.
    frZeitraum = new Tam_frZeitraum(pa_Zeitraum, [this](TvzkDatumButton *) {
        ed_Von->SetDate(frZeitraum->GetVon());
        ed_Bis->SetDate(frZeitraum->GetBis());
    });
    pa_Zeitraum->layout()->addWidget(frZeitraum);
    zeitraum->addWidget(pa_Zeitraum);
    form->addWidget(gb_Zeitraum);

    auto *budget = new QGroupBox(QStringLiteral("Das Budget beträgt"), client);
    budget->setObjectName(QStringLiteral("gb_Budget"));
    ed_Budget = new TjqnEdit(budget);
    ed_Budget->setObjectName(QStringLiteral("ed_Budget"));
    ed_Budget->SetDataType(jqndtCurrency);
    (new QVBoxLayout(budget))->addWidget(ed_Budget);
    form->addWidget(budget);

    gb_Kita = new QGroupBox(QStringLiteral("Budget gehört zur Einrichtung"), client);
    gb_Kita->setObjectName(QStringLiteral("gb_Kita"));
    cb_Kita = new TvzkKeyComboBox(gb_Kita);
    cb_Kita->setObjectName(QStringLiteral("cb_Kita"));
    (new QVBoxLayout(gb_Kita))->addWidget(cb_Kita);
    form->addWidget(gb_Kita);
    form->addStretch();
    InsertClient(client);
}

Tam_kubBudgetEingabe::~Tam_kubBudgetEingabe() = default;

// Resets what an earlier run left in the form. The dates are cleared after SetZeitraum, so they
// start empty even if that call has filled them through the frame's callback.
void Tam_kubBudgetEingabe::Vorbereiten()
{
    if (trans.isActive())
        trans.rollback();
    TvzkKeyList kitas;
    kitas.AddInt(0, QStringLiteral("[Alle Einrichtungen]"));
    kitas.Entries += dmFast().FillKitaCombo().Entries;
    cb_Kita->Fill(kitas);
    cb_Kita->SetKeyAsInteger(Datenbank().KitaID());
    // Without a current facility the group is hidden, and CloseQuery then takes the facility as 0.
    gb_Kita->setVisible(Datenbank().KitaID() != 0);
    frZeitraum->SetZeitraum(zr_Quartal, AktDatum());
    ed_Von->SetDate(TDateTime());
    ed_Bis->SetDate(TDateTime());
    ed_Budget->SetAsCurrency(Currency());
}

// Returns FId, which CloseQuery has set to the saved budget's id by the time ShowModal reports
// mrOk.
int Tam_kubBudgetEingabe::Ausfuehren()
{
    ed_Von->setFocus();
    if (ShowModal() != mrOk) {
        if (trans.isActive())
            trans.rollback();
        return 0;
    }
    return FId;
}

int Tam_kubBudgetEingabe::Neu(int KatID, TDateTime Datum)
{
    Vorbereiten();
    FId = 0;
    FBudget = TKubBudget();
    FKatID = KatID;
    setWindowTitle(QStringLiteral("Budget anlegen ..."));
    // For 15.05.2024 the period becomes 01.01.2024 to 31.12.2024; without a date both fields stay
    // empty.
    if (Datum.isSet()) {
        ed_Von->SetDate(JahrAnfang(Datum));
        ed_Bis->SetDate(TDateTime::encodeDate(JahrVon(Datum), 12, 31));
    }
    return Ausfuehren();
}

// Returns false without showing the dialog when BudgetLesen finds no budget.
bool Tam_kubBudgetEingabe::Bearbeiten(int BudgetID)
{
    Vorbereiten();
    if (!dmKUB().BudgetLesen(trans, BudgetID, FBudget))
        return false;
    FId = BudgetID;
    FKatID = FBudget.KatID;
    ed_Budget->SetAsCurrency(FBudget.Budget);
    ed_Von->SetDate(FBudget.Von);
    ed_Bis->SetDate(FBudget.Bis);
    cb_Kita->SetKeyAsInteger(FBudget.KitaID);
    setWindowTitle(QStringLiteral("Budget bearbeiten ..."));
    return Ausfuehren() != 0;
}

// Returning false keeps the dialog open. On OK the amount, the dates, the overlap and the facility
// are checked in this order, and the budget is saved only after all four have passed. Any other
// result skips the checks and the saving.
bool Tam_kubBudgetEingabe::CloseQuery()
{
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    if (ed_Budget->GetAsCurrency().isZero()) {
        ShowInfoBoxFmt(QStringLiteral("Das Feld %s muss ausgefüllt werden."), {QStringLiteral("Das Budget beträgt")});
        ed_Budget->setFocus();
        return false;
    }
    const TDateTime von = ed_Von->GetDate().datePart();
    const TDateTime bis = ed_Bis->GetDate().datePart();
    // The comparison is strict, so a period of a single day is refused.
    if (!von.isSet() || !bis.isSet() || !(von < bis)) {
        ShowInfoBoxFmt(QStringLiteral("Das von-Datum muss kleiner als das bis-Datum sein. (%s)"), {ZeitraumCaption});
        ed_Von->setFocus();
        return false;
    }
    // isVisibleTo asks whether the group itself is hidden within the dialog, whatever the state of
    // the dialog's window.
    const int kita = gb_Kita->isVisibleTo(this) ? cb_Kita->KeyAsInteger() : 0;
    FbQuery q(trans);
    q.setSql(QStringLiteral("SELECT count(*) FROM QJ_KUBUDGET WHERE ID<>:ID AND KAT_ID=:KAT_ID AND VON <= :BIS "
                            "AND (BIS >= :VON OR BIS IS NULL)") +
             (kita ? QStringLiteral(" AND KITA_ID=") + QString::number(kita) : QStringLiteral(" AND KITA_ID IS NULL")));
    // Two periods overlap when each starts no later than the other ends; a stored BIS of NULL
    // means an open end. Against a budget for 01.01. to 31.03., a new one from 31.03. is refused
    // and one from 01.04. is accepted.
    q.param(QStringLiteral("ID")).setInt(FId);
    q.param(QStringLiteral("KAT_ID")).setInt(FKatID);
    q.param(QStringLiteral("VON")).setDate(von);
    q.param(QStringLiteral("BIS")).setDate(bis);
    q.execute();
    const bool ueberschneidung = q.field(0).asInt() > 0;
    q.close();
    if (ueberschneidung) {
        ShowInfoBox(QStringLiteral("Der eingegebene Zeitraum überschneidet sich mit einem bereits existierenden Zeitraum."));
        ed_Von->setFocus();
        return false;
    }
    if (Datenbank().KitaID() != 0 && kita == 0) {
        ShowInfoBoxFmt(QStringLiteral("Das Feld %s muss ausgefüllt werden."), {gb_Kita->title()});
        cb_Kita->setFocus();
        return false;
    }
    // Starting from the record as read keeps values that the form does not show.
    TKubBudget budget = FBudget;
    budget.ID = FId;
    budget.KatID = FKatID;
    budget.Budget = ed_Budget->GetAsCurrency();
    budget.Von = von;
    budget.Bis = bis;
    budget.KitaID = kita;
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    dmKUB().BudgetSpeichern(aktion, budget);
    aktion.Commit();
    if (trans.isActive())
        trans.commit();
    // Neu treats 0 as cancelled, so it relies on BudgetSpeichern putting the new id into
    // budget.ID.
    FBudget = budget;
    FId = budget.ID;
    // Posted after the commit, so that whoever reloads on it finds the saved budget.
    Datenbank().PostDatenGeaendert(0);
    return Td_FormF2::CloseQuery();
}

Tam_kubBudgetEingabe &am_kubBudgetEingabe()
{
    return SingleInstance<Tam_kubBudgetEingabe>::get();
}

void FreeAm_kubBudgetEingabe()
{
    SingleInstance<Tam_kubBudgetEingabe>::release();
}
