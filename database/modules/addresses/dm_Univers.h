#pragma once

#include <QString>
#include <QStringList>

class FbConnection;
class FbQuery;
class FbTransaction;
class TLand;

// How an entry of a code list is used, as its deletion needs it: the number of references
// (-1 for a list whose entries are never deleted, -2 for an entry the program needs) and the
// statements that move the references to another entry (parameters :ANEUE_ID, :ALTE_ID).
struct TUniversVerwendung {
    int Anzahl = 0;
    QStringList Umhaengen;
};

// Counts the references of entry ID (short name Kurz) of list TitelID through Query; every
// value goes in as a bound parameter.
TUniversVerwendung UniversVerwendung(FbQuery &Query, int TitelID, int ID, const QString &Kurz);

// Deleting entry ID of its list with the user's questions: the last entry of a list is kept;
// an entry in use is moved to another entry the user chooses; an entry used only where no
// move is possible, or needed by the program, is refused. The questions are asked on what a
// read-only transaction read; the moves and the deletion are written together as one action
// after the final "Soll der Datensatz gelöscht werden ?" and only then. True when the entry was
// deleted.
bool UniversEintragLoeschen(FbConnection &Connection, int ID, const QString &ListName);
// "Initialisieren" of the code-list window: the catalogue's lists and values of Land written as
// one action (TdmInit::InitDatabase).
void UniversInitialisieren(FbConnection &Connection, TLand Land);

// The code-list data module: the export of the lists for the predecessor generation.
class TdmUnivers {
public:
    // "UNIVERS=<key>;<KURZ>;<BEZ>;" lines (CR LF, Windows-1252) of every list with an export
    // key, in the order of the keys, its QJ_UNIVERS entries and then its QJ_STATUS values;
    // the number of lines written. Raises EFileError when the file cannot be written.
    int ExportListen(FbTransaction &Transaction, const QString &FileName);
};

TdmUnivers &dmUnivers();
