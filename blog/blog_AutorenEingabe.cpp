/*
 * Edits one address record in a modal dialog and hands back its id. EditAuthor opens the record or
 * starts a new one, then waits in ShowModal; closing the dialog runs CloseQuery, which either
 * rolls back or checks and saves. The two share FId: it is set only while saving, and EditAuthor
 * reads it once the dialog is gone.
 */
#include "blog_AutorenEingabe.h"

#include "FbFieldLink.h"
#include "SchreibAktion.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

Tam_BlogAutorenEingabe::Tam_BlogAutorenEingabe(QWidget *parent) : Td_FormFIB(parent)
{
    setObjectName(QStringLiteral("am_BlogAutorenEingabe"));
    setWindowTitle(QStringLiteral("Autoreneingabe"));
    auto *client = new QWidget(this);
    auto *form = new QFormLayout(client);
    // The edit is passed by reference because the member gets its widget here; it must exist
    // before the link to the dataset field is made.
    const auto zeile = [this, form](QLineEdit *&Edit, const char *Name, const QString &Caption, const char *Field) {
        Edit = new QLineEdit;
        Edit->setObjectName(QString::fromLatin1(Name));
        form->addRow(Caption, Edit);
        new FbFieldLink(dt, QString::fromLatin1(Field), Edit, Edit);
    };
    zeile(ed_Kurz, "ed_Kurz", QStringLiteral("Kurzname / Signum"), "KURZ");
    zeile(ed_Url, "ed_Url", QStringLiteral("URL"), "URL");
    zeile(ed_Arbeit, "ed_Arbeit", QStringLiteral("Zeitung"), "ARBEIT");
    InsertClient(client);
    resize(460, 180);
    TdmAdr::SetAdrStatements(dt, QStringLiteral("ID ART KURZ URL ARBEIT ZAHLART BRENNP WEITERGABE MAHNSTOP MAHNSPERRE "
                                                 "ERLASSZAHLER BVMELDUNG MITMELDEBOGEN BERUFSTAETIG MITAKTIV")
                                      .split(u' '));
}

Tam_BlogAutorenEingabe::~Tam_BlogAutorenEingabe() = default;

int Tam_BlogAutorenEingabe::EditAuthor(int Id)
{
    // Cleared first, so an id saved in an earlier call can't be returned for this one.
    FId = 0;
    OpenByID(dt, QStringLiteral("QJ_ADR"), Id);
    if (dt.eof()) {
        setWindowTitle(QStringLiteral("Autor anlegen"));
        // An author is an address of kind "U"; its short name is unique among them.
        TdmAdrService::NeueAdresse(dt, QStringLiteral("U"), QString());
    } else {
        setWindowTitle(QStringLiteral("Eigenschaften des Autors"));
        dt.edit();
    }
    ed_Kurz->setFocus();
    const bool ok = ShowModal() == mrOk;
    dt.close();
    return ok ? FId : 0;
}

bool Tam_BlogAutorenEingabe::CloseQuery()
{
    // Every way out except OK drops the pending edit before the transaction is rolled back, and
    // the window may then close.
    if (ModalResult() != mrOk) {
        CancelIfEditing(&dt);
        EndTransaction(TARollback);
        return true;
    }
    // The dialog can close while the cursor is still in a field, so the end of input is signalled
    // by hand before the check looks at the record.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        emit edit->editingFinished();
    // True means the short name was refused: the dialog stays open with the cursor in that field,
    // and nothing is saved.
    if (TdmAdrService::PruefenMitMeldung(dt, QStringLiteral("Kurzname / Signum"), false, qu)) {
        ed_Kurz->setFocus();
        return false;
    }
    SaveAction([this](TSchreibAktion &Aktion) {
        TdmAdrService::Speichern(Aktion, dt, std::nullopt);
        // Read while dt is still open, since EditAuthor closes it right after the dialog.
        FId = dt.field(QStringLiteral("ID")).asInt();
    });
    return true;
}
