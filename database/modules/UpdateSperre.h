#pragma once

// The hold that keeps a database to the start that upgrades it, from before its copy is made
// until the start has written its build or put the copy back. It is a trigger on connect of the
// database itself, so that it outlives a start that is killed: every attachment made while it
// stands is refused with a German text, saying whether the upgrade still runs (its attachment is
// still listed by the engine) or was broken off, and what to do. A start of this build reaches
// the database past it (FbConnectionParams::noDbTriggers, owner or SYSDBA only) to finish or put
// back. The hold also names its attachment, when it began and the copy's file name: it is the
// marker of the upgrade on a server. The start itself attaches again past it under the role
// Rolle() (the role is granted to its user), so that everything else of the engine, the rules
// of the database's owner among them, still holds for it.

#include <QDateTime>
#include <QString>

class FbConnection;

namespace UpdateSperre {

struct Stand {
    bool Gesetzt = false;
    qint64 Anschluss = 0;  // the attachment of the start that set it
    QDateTime Seit;
    QString Kopie;         // the copy's file name, without its folder
    int Build = 0;         // the build the start upgrades to
    // The engine still lists the attachment: the upgrade runs (or was killed a moment ago and
    // the server has not noticed yet).
    bool Laeuft = false;
    // It names the attachment that reads it: this start holds the database.
    bool Eigen = false;
};

// Sets the hold for the attachment Verbindung (whose own attachment stays, like every other
// one already made) and the copy Kopie (a path; its file name is kept); a hold that stands is
// handed over to them.
void Setzen(FbConnection &Verbindung, const QString &Kopie, int Build);
Stand Lesen(FbConnection &Verbindung);
// Lifts the hold and makes sure it went: an Exception when it is still there.
void Aufheben(FbConnection &Verbindung);
QString Rolle();
// What the hold says to a program it refuses; Laeuft as in Stand.
QString Text(const Stand &Sperre);

}  // namespace UpdateSperre
