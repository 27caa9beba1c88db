#pragma once

// The copy that a start keeps of a database before it upgrades it, and the way back to it. An
// upgrade that fails or is ended at any point before it has written its build (structure step,
// keys, generators, corrections) leaves the database as it was before that start: the start puts
// the copy back itself where it can (Zurueckholen, also when the program is ended in the middle),
// and otherwise the next start does (NachAbbruchZurueckholen), told by a marker written before the
// first change. From before the copy until then, the database is held to the start
// (UpdateSperre): no other program attaches, so nothing written by one is lost by the put back.
//
// For a database that is a file of this machine (embedded), the copy is a file beside it named
// with the build stored in the database and the program's build
// ("Orgadesk_Build2536_vor_Update_auf_2539.fdb"; a name that is taken gets "_2", "_3" ...), the
// marker the database's name + ".update" (a copy no longer at the path it names is looked for
// beside the database, which may have been moved with it). For a database on a server, the copy
// is the program's backup beside it on the server (UpdateSicherung) and the marker the hold. The
// copy stays after a successful upgrade and after it was put back: it is the user's way back to
// the database as it was before the upgrade, and the messages name it with its size, and the
// copies of earlier starts still beside an embedded database with theirs.

#include <QString>
#include <QStringList>

#include <QList>

#include <functional>
#include <memory>

namespace UpdateSicherung {
enum class Rueckgabe;
}

class BeforeProgramEnd;
class FbTransaction;
class TjqnFIBDatabase;

class TUpdateKopie {
public:
    // Called once the structure of the open Database must be upgraded, before anything is
    // changed: the database is held (Transaction committed), closed, copied and opened again, and
    // the marker is written. The copy that NachAbbruchZurueckholen has just put back is the
    // database as it is, held since: it is kept as this start's copy and not made again. Until
    // Fertig or Zurueckholen, message boxes are held back (an error would end an unattended run
    // before the copy is back; a note may speak of changes the put back undoes) and an end of the
    // program puts the copy back first. Nothing (nullptr) for a database of a newer build, which
    // the build gate refuses before any change. A copy that cannot be made, or a database another
    // program has open, is an Exception, and nothing is changed.
    static std::unique_ptr<TUpdateKopie> Anlegen(TjqnFIBDatabase &Database, FbTransaction &Transaction, int ProgrammBuild);
    ~TUpdateKopie();
    TUpdateKopie(const TUpdateKopie &) = delete;
    TUpdateKopie &operator=(const TUpdateKopie &) = delete;

    // Where the copy lies (a path of this machine or on the server); the boxes add its size.
    QString Ort() const;

    // The upgrade has written its build: the marker and the hold go (an Exception when they do
    // not), the copy stays; the boxes held back are shown.
    void Fertig();
    // A protocol file written while the database is upgraded: removed when the copy is put back,
    // so that it does not tell of changes undone.
    static void ProtokollGeschrieben(const QString &Pfad);
    // The structure step failed with Fehler (its message): the database is closed and put back
    // from the copy. Returns the message for the user: what failed, that the database was not
    // changed and where the copy lies, then the error boxes held back and Fehler; when the copy
    // could not be put back, that the next start does it.
    QString Zurueckholen(const QString &Fehler);

    // At a start, before Database is checked: when a start ended inside its upgrade (the marker
    // is there), the database is put back from the copy and the user is told so; the start then
    // goes on as usual, the database still held to it (an embedded one with its marker) until
    // Anlegen keeps the copy, or OhneAnpassung or the end of the program lets it go. An upgrade
    // that had written ProgrammBuild only loses its marker. An upgrade that still runs (its
    // attachment is listed), a database another program has open, or a copy that is missing, is
    // an Exception, and nothing is changed.
    static void NachAbbruchZurueckholen(TjqnFIBDatabase &Database, int ProgrammBuild);
    // The check of Database has not changed its structure: a copy put back by
    // NachAbbruchZurueckholen is not needed as this start's, the hold and the marker go (an
    // Exception when the hold stays), the copy stays.
    static void OhneAnpassung(TjqnFIBDatabase &Database);

private:
    TUpdateKopie(TjqnFIBDatabase &Database, QString Datei, QString Kopie, QString Marke);
    // Message boxes go back to the user.
    void FehlerZeigen();
    // Closes the database and puts the copy back in its place; with the reason in Grund unless it
    // is back.
    UpdateSicherung::Rueckgabe Zurueckbringen(QString &Grund);

    TjqnFIBDatabase &m_database;
    QString m_datei;  // the connection string
    QString m_kopie;  // the copy's path on this machine or on the server
    QString m_marke;  // the marker file of an embedded database
    bool m_offen = true;   // neither finished nor put back
    QStringList m_fehler;  // the error boxes held back
    QList<std::function<void()>> m_nachher;
    QStringList m_protokolle;  // the protocol files written meanwhile  // the boxes held back and the work left for Fertig
    class Sammler;
    Sammler *m_sammler = nullptr;
    std::unique_ptr<BeforeProgramEnd> m_amEnde;
};
