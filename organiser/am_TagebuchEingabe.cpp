/*
 * Creates, edits and copies a diary entry in one dialog. The three public methods fill the fields
 * and set FId, where 0 stands for a new entry, and then share Ausfuehren. Saving takes place in
 * CloseQuery while the dialog is still open, so a failed check keeps the user's input on the
 * screen. Reading uses the read-only transaction trans; writing uses an action of its own.
 */
#include "am_TagebuchEingabe.h"

#include "Clocks.h"
#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_OrgService.h"
#include "jqnCombo.h"
#include "qj_Tools_Controls.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

Tam_TagebuchEingabe::Tam_TagebuchEingabe(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_TagebuchEingabe"));
    resize(560, 460);
    auto *client = new QWidget(this);
    auto *form = new QFormLayout(client);
    ed_Datum = new TDateEdit(client);
    ed_Datum->setObjectName(QStringLiteral("ed_Datum"));
    ed_Kurz = new QLineEdit(client);
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    me_Bem = new QPlainTextEdit(client);
    me_Bem->setObjectName(QStringLiteral("me_Bem"));
    form->addRow(QStringLiteral("Datum"), ed_Datum);
    form->addRow(QStringLiteral("Kurzbezeichnung"), ed_Kurz);
    form->addRow(QStringLiteral("Text"), me_Bem);
    InsertClient(client);
}

Tam_TagebuchEingabe::~Tam_TagebuchEingabe() = default;

// Returns false if the entry no longer exists; the caller then has to end the read transaction.
// FGelesen keeps the values as read, which CloseQuery hands over for the comparison on saving.
bool Tam_TagebuchEingabe::Laden(int ID)
{
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT * FROM QJ_TAGEBUCH WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(ID);
    query.execute();
    if (query.eof())
        return false;
    ed_Datum->SetDate(query.field(QStringLiteral("DATUM")).asDateTime());
    ed_Kurz->setText(query.field(QStringLiteral("KURZ")).asText());
    me_Bem->setPlainText(query.field(QStringLiteral("BEM")).asText());
    FGelesen = GeleseneWerte(query, TdmOrgService::TagebuchSpalten());
    return true;
}

int Tam_TagebuchEingabe::Ausfuehren()
{
    ed_Datum->setFocus();
    const bool ok = ShowModal() == mrOk;
    // Ends the read transaction after OK and after cancel alike. Anlegen reads nothing, so it need
    // not be active here. FId already holds the saved ID, because CloseQuery has run before
    // ShowModal returns.
    RollbackIfActive(trans);
    return ok ? FId : 0;
}

int Tam_TagebuchEingabe::Anlegen()
{
    setWindowTitle(QStringLiteral("Tagebucheintrag anlegen ..."));
    FId = 0;
    ed_Datum->SetDate(Clocks::workingDate());
    ed_Kurz->clear();
    me_Bem->clear();
    return Ausfuehren();
}

bool Tam_TagebuchEingabe::Bearbeiten(int ID)
{
    if (!Laden(ID)) {
        trans.rollback();
        return false;
    }
    setWindowTitle(QStringLiteral("Tagebucheintrag bearbeiten ..."));
    FId = ID;
    return Ausfuehren() != 0;
}

int Tam_TagebuchEingabe::Kopieren(int ID)
{
    if (!Laden(ID)) {
        trans.rollback();
        return 0;
    }
    setWindowTitle(QStringLiteral("Tagebucheintrag kopieren ..."));
    // The fields keep the loaded content, but an ID of 0 makes CloseQuery save them as a new
    // entry.
    FId = 0;
    return Ausfuehren();
}

bool Tam_TagebuchEingabe::CloseQuery()
{
    // Only OK checks and saves; any other way of closing goes straight to the base class.
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    if (CheckDateEditRequired(QStringLiteral("Datum"), ed_Datum))
        return false;
    // Takes at most 60 characters, the limit of the title field. If the text is empty too, the
    // title stays empty and the next check keeps the dialog open.
    if (ed_Kurz->text().trimmed().isEmpty())
        ed_Kurz->setText(me_Bem->toPlainText().left(60));
    if (CheckEditRequired(QStringLiteral("Kurzbezeichnung"), ed_Kurz))
        return false;
    TOrgTagebuch eintrag;
    eintrag.ID = FId;
    eintrag.Gelesen = FGelesen;
    eintrag.Datum = ed_Datum->GetDate();
    eintrag.Kurz = ed_Kurz->text();
    eintrag.Bem = me_Bem->toPlainText();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    const int id = TdmOrgService::Speichern(aktion, eintrag);
    aktion.Commit();
    // Taken over only after the commit, so an exception while saving leaves FId as it was. The
    // change is also announced only then, when others can read the new state.
    FId = id;
    Datenbank().PostDatenGeaendert(0);
    return Td_FormF2::CloseQuery();
}

Tam_TagebuchEingabe &am_TagebuchEingabe()
{
    return SingleInstance<Tam_TagebuchEingabe>::get();
}
