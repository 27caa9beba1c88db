/*
 * Runs the life of a record dialog: an entry method loads the row if there is one, sets the state
 * fields and shows the dialog modally through Ausfuehren. Pressing OK leads to CloseQuery, which
 * checks, saves and commits before the dialog may close. FId carries the result: 0 until a new row
 * is saved, then its id. Deleting takes the same way out, with FGeloescht telling CloseQuery to
 * skip the save.
 */
#include "OrgEingabe.h"

#include "EventGuard.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_OrgService.h"
#include "dm_Recht.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

TOrgEingabe::TOrgEingabe(const QString &Tabelle, const QString &LoeschFrage, QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      FTabelle(Tabelle), FLoeschFrage(LoeschFrage)
{
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
}

TOrgEingabe::~TOrgEingabe() = default;

void TOrgEingabe::BemerkungUndLoeschen()
{
    me_Bem = new QPlainTextEdit(pc);
    me_Bem->setObjectName(QStringLiteral("me_Bem"));
    pc->addTab(me_Bem, QStringLiteral("Bemerkung"));
    InsertClient(pc);
    bb_Del = new QPushButton(QStringLiteral("Löschen"), this);
    bb_Del->setObjectName(QStringLiteral("bb_Del"));
    connect(bb_Del, &QPushButton::clicked, this, [this] { runGuarded([this] { ax_DelExecute(); }); });
    AddButtonLeft(bb_Del);
}

int TOrgEingabe::Ausfuehren(QWidget *Fokus)
{
    FGeloescht = false;
    pc->setCurrentIndex(0);
    Fokus->setFocus();
    const bool ok = ShowModal() == mrOk;
    // The reading transaction stays open while the dialog shows and ends here, whether the user
    // confirmed or cancelled.
    RollbackIfActive(trans);
    return ok ? FId : 0;
}

bool TOrgEingabe::Oeffnen(int ID)
{
    if (!Laden(ID)) {
        // Laden may have started the transaction before finding no row, and Ausfuehren won't run
        // to end it.
        trans.rollback();
        return false;
    }
    return true;
}

int TOrgEingabe::NeuAusfuehren(const QString &Caption, QWidget *Fokus)
{
    setWindowTitle(Caption);
    FId = 0;
    FKopieVon = 0;
    FBearbId = Datenbank().BearbeiterID();
    bb_Del->setVisible(false);
    return Ausfuehren(Fokus);
}

bool TOrgEingabe::BearbeitenAusfuehren(int ID, const QString &Caption, QWidget *Fokus)
{
    if (!Oeffnen(ID))
        return false;
    // The owner is known only after loading, so the rights check follows Oeffnen and must end the
    // transaction itself on refusal.
    if (FBearbId != Datenbank().BearbeiterID() && !dmRecht().DarfFremdenEintragBearbeiten(FBearbId)) {
        trans.rollback();
        return false;
    }
    setWindowTitle(Caption);
    FId = ID;
    FKopieVon = 0;
    bb_Del->setVisible(true);
    return Ausfuehren(Fokus) != 0;
}

int TOrgEingabe::KopierenAusfuehren(int ID, const QString &Caption, QWidget *Fokus)
{
    if (!Oeffnen(ID))
        return 0;
    setWindowTitle(Caption);
    FId = 0;
    FKopieVon = ID;
    // Set after Oeffnen, because Laden put the source row's owner into FBearbId.
    FBearbId = Datenbank().BearbeiterID();
    bb_Del->setVisible(false);
    return Ausfuehren(Fokus);
}

void TOrgEingabe::ax_DelExecute()
{
    // A new row or a copy has FId 0 and nothing stored to delete.
    if (FId == 0 || !JaNeinFrage(FLoeschFrage))
        return;
    TdmOrgService::Loeschen(FTabelle, FId);
    FGeloescht = true;
    // The flag must be set before OK is triggered, or CloseQuery would try to save the row just
    // deleted.
    ax_OK->trigger();
}

bool TOrgEingabe::CloseQuery()
{
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    if (!FGeloescht) {
        if (!Pruefen())
            return false;
        // Speichern sets FId to the new row's id before the commit. If the commit fails, that row
        // doesn't exist, so FId goes back to 0 and the next OK inserts again instead of changing a
        // missing row.
        const int id = FId;
        try {
            TSchreibAktion aktion(Datenbank().dbMandant.Connection());
            Speichern(aktion);
            aktion.Commit();
        } catch (...) {
            FId = id;
            throw;
        }
    }
    // Reached after a save as well as a delete, and only once the write is committed, so those
    // notified can read the new state.
    Datenbank().PostDatenGeaendert(0);
    Gespeichert();
    return Td_FormF2::CloseQuery();
}
