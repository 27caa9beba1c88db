#pragma once

#include "FbField.h"
#include "TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FbConnection;
class FbTransaction;
class TSchreibAktion;

// The writes of the mailing lists: saving a mailing of the dialog, and the record of what was
// sent. A mailing's update compares its columns with their values as read, so a mailing changed
// meanwhile on another workstation is refused instead of overwritten.
namespace MailinglistenDienst {

// The columns of QJ_MAIL the dialog writes (ART is 0 for a new mailing and never changed).
struct TMailing {
    int AdrGrpId = 0;
    QString Betrifft;
    QString Inhalt;
    TDateTime ErstelltAm;
    int ErstelltVon = 0;
    int AbsenderId = 0;
    QString Anhang1, Anhang2, Anhang3;
    int MitAnrede = 1;
};

// A mailing as read: its values and the written columns' values as they were, which the
// update compares.
struct TGelesen {
    TMailing Werte;
    QList<FbValue> Stand;
};

std::optional<TGelesen> Lies(FbTransaction &Lesen, int Id);

// "Speichern" of the dialog, in Aktion: a new mailing (Gelesen empty) gets its id; a changed
// one is written only when its row still holds Gelesen->Stand, else "Der Datensatz wurde
// inzwischen von einem anderen Benutzer geändert oder gelöscht.". The mailing's id.
int Speichere(TSchreibAktion &Aktion, int Id, const TMailing &Mailing, const std::optional<TGelesen> &Gelesen);

// "Löschen" of the list window: the mailing Id, as one action.
void Loesche(int Id);

// One mail sent to a recipient, recorded as one action (QJ_MAILX and the logbook), so it stays
// recorded whatever happens to the rest of a sending run.
void ProtokolliereGesendet(FbConnection &Connection, int MailId, int AdrId, const QString &Email,
                           const QString &Betreff, const QStringList &Body);

// The sending of a whole mailing: the mailing's row is locked while it is sent, so that one
// workstation at a time sends it ("Diese Email wird gerade an einem anderen Arbeitsplatz
// versendet." otherwise). Each mail sent is recorded and committed as an action of its own;
// the lock is taken again at once in the next one. The last action, Abschliessen, dates the
// mailing as sent. Leaving the run without it rolls back nothing that was recorded.
class TVersand {
public:
    TVersand(FbConnection &Connection, int MailId);
    ~TVersand();
    TVersand(const TVersand &) = delete;
    TVersand &operator=(const TVersand &) = delete;

    bool SchonGesendet(int AdrId);
    void Gesendet(int AdrId, const QString &Email, const QString &Betreff, const QStringList &Body);
    void Abschliessen(TDateTime GesendetAm);

private:
    void Sperren();

    FbConnection &m_connection;
    int m_mailId;
    std::unique_ptr<TSchreibAktion> m_aktion;
};

}  // namespace MailinglistenDienst
