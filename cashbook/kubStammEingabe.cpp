/*
 * Edits one master-data row in a modal dialog, for whichever table the derived dialog names.
 * Bearbeiten, Kopie and NeuMit fill the two fields and set FId, then Ausfuehren shows the form. On
 * OK, CloseQuery checks and saves the input and puts the saved id into FId, which Ausfuehren
 * returns. Reading uses the read-only transaction trans; saving runs in a write action of its own.
 */
#include "kubStammEingabe.h"

#include "FbQuery.h"
#include "FormKit.h"
#include "dm_Datenbank.h"
#include "SchreibAktion.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "dm_GetKUB.h"
#include "qj_Tools_Controls.h"
#include "vz7_sys.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormKit;

TkubStammEingabe::TkubStammEingabe(QWidget *parent, const QString &Tabelle, const QString &Name)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly),
      FTabelle(Tabelle), FName(Name)
{
    auto *client = new QWidget(this);
    auto *form = new QVBoxLayout(client);
    ed_Kurz = new QLineEdit;
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    Feldgruppe(form, "gb_Kurz", QStringLiteral("Kurzname"), ed_Kurz);
    ed_Bez = new QLineEdit;
    ed_Bez->setObjectName(QStringLiteral("ed_Bez"));
    ed_Bez->setMaxLength(128);
    Feldgruppe(form, "gb_Bez", QStringLiteral("Bezeichnung"), ed_Bez);
    form->addStretch();
    InsertClient(client);
    // Needed for eventFilter to see the focus entering this field.
    ed_Bez->installEventFilter(this);
}

bool TkubStammEingabe::eventFilter(QObject *Watched, QEvent *Event)
{
    // Entering an empty text while the short name is filled proposes the short name.
    if (Watched == ed_Bez && Event->type() == QEvent::FocusIn && ed_Bez->text().isEmpty() &&
        !ed_Kurz->text().trimmed().isEmpty()) {
        ed_Bez->setText(ed_Kurz->text().trimmed());
        ed_Bez->selectAll();
    }
    return Td_FormF2::eventFilter(Watched, Event);
}

TkubStammEingabe::~TkubStammEingabe() = default;

bool TkubStammEingabe::Laden(int Id)
{
    // Ends a transaction left over from an earlier use of the dialog before reading anew.
    if (trans.isActive())
        trans.rollback();
    if (!dmKUB().StammLesen(trans, FTabelle, Id, FStamm))
        return false;
    ed_Kurz->setText(FStamm.Kurz);
    ed_Bez->setText(FStamm.Bez);
    return true;
}

int TkubStammEingabe::Ausfuehren()
{
    ed_Kurz->setFocus();
    if (ShowModal() != mrOk) {
        if (trans.isActive())
            trans.rollback();
        // Since 0 stands for cancelled, callers can use the result both as an id and as a yes or
        // no.
        return 0;
    }
    return FId;
}

bool TkubStammEingabe::Bearbeiten(int Id)
{
    if (!Laden(Id))
        return false;
    FId = Id;
    setWindowTitle(FName + QStringLiteral(" bearbeiten ..."));
    return Ausfuehren() != 0;
}

int TkubStammEingabe::Kopie(int Id)
{
    if (!Laden(Id))
        return 0;
    FId = 0;
    // The fields keep the source's texts, but the record behind them is emptied, so nothing else
    // of the source, such as its ID, is saved with the copy.
    FStamm = TKubStamm();
    setWindowTitle(FName + QStringLiteral(" kopieren ..."));
    return Ausfuehren();
}

int TkubStammEingabe::NeuMit(const QString &Kurz, const QString &Bez)
{
    if (trans.isActive())
        trans.rollback();
    FId = 0;
    FStamm = TKubStamm();
    ed_Kurz->setText(Kurz);
    ed_Bez->setText(Bez);
    setWindowTitle(FName + QStringLiteral(" anlegen ..."));
    return Ausfuehren();
}

bool TkubStammEingabe::CloseQuery()
{
    // Only OK checks and saves; other ways of closing go straight to the base class.
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    FbQuery q(trans);
    // The row being edited is left out of its own check: row 7 "Miete" can be saved unchanged. New
    // and copied rows have FId 0, so "miete" is refused while "Miete" exists.
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + FTabelle +
             QStringLiteral(" WHERE UPPER(KURZ)=UPPER(:KURZ) AND ID<>:ID"));
    q.param(QStringLiteral("KURZ")).setText(ed_Kurz->text().trimmed());
    q.param(QStringLiteral("ID")).setInt(FId);
    q.execute();
    const bool doppelt = q.field(0).asInt() > 0;
    q.close();
    if (doppelt) {
        ShowInfoBox(QStringLiteral("Es existiert bereits eine ") + FName + QStringLiteral("\rmit der Bezeichnung ") +
                    ed_Kurz->text().trimmed());
        ed_Kurz->setFocus();
        return false;
    }
    if (CheckEditRequired(QStringLiteral("Kurzname"), ed_Kurz) || CheckEditRequired(QStringLiteral("Bezeichnung"), ed_Bez))
        return false;
    // Starts from the row as read so that its other values are kept; for a new or copied row that
    // record is blank.
    TKubStamm stamm = FStamm;
    stamm.ID = FId;
    stamm.Kurz = ed_Kurz->text().trimmed();
    stamm.Bez = ed_Bez->text().trimmed();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    dmKUB().StammSpeichern(aktion, FTabelle, stamm);
    aktion.Commit();
    if (trans.isActive())
        trans.commit();
    FStamm = stamm;
    // Ausfuehren returns this value, so a new row's id has to be taken over here before the dialog
    // closes.
    FId = stamm.ID;
    // Announcing the change and reloading the caches come after the commit, so that they work from
    // the stored row.
    Datenbank().PostDatenGeaendert(0);
    dmFast().LoadAll();
    dmGetKUB().ResetCache();
    return Td_FormF2::CloseQuery();
}
