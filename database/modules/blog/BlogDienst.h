#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class FbConnection;
class FbDataSet;
class FbTransaction;
class TDateTime;
class TSchreibAktion;

// The writes of the blog's user actions. Each function is one action with a transaction of its
// own (TSchreibAktion): committed at its end, rolled back completely when it fails, so nothing of
// a failed action stays behind for a later one to commit.
namespace BlogDienst {

// One category as the tree places it.
struct TKategorieKnoten {
    int ID = 0;
    int VaterID = -1;  // -1: at the top
    int LfdNr = 0;
    int Ebene = 0;
    QString Pfad;        // ids from the top, each followed by ";"
    QString UnterEbene;  // ids of the direct children, each followed by ";"
};

// "Speichern" of the entry editor, in Aktion: the entry row of Eintrag (a new one gets its id;
// stamped with the time of the save; a teaser or text of blanks only stored empty) and its
// categories replaced by Kategorien. The entry's id.
int SpeichereEintrag(TSchreibAktion &Aktion, FbDataSet &Eintrag, const QList<int> &Kategorien);
// "Speichern" of the category editor, in Aktion: the category row of Kategorie below VaterId
// (0: at the top), dated with the working date. A new one gets its id, the next running number,
// its level and path below the parent, and is added to the parent's children. Its id.
int SpeichereKategorie(TSchreibAktion &Aktion, FbDataSet &Kategorie, int VaterId);

// What goes with the categories Ids when they are deleted: their number and the number of
// entries assigned to at least one of them.
struct TUmfang {
    int Kategorien = 0;
    int Eintraege = 0;
};
TUmfang KategorienUmfang(FbTransaction &Lesen, const QList<int> &Ids);

// The tree's nodes saved (parent, running number, level, path, children).
void SpeichereBaum(FbConnection &Connection, const QList<TKategorieKnoten> &Knoten);
// A category with its sub-categories (Ids) deleted, their assignments with them, and the rest
// of the tree saved without them: all of it or nothing.
void LoescheKategorien(FbConnection &Connection, const QList<int> &Ids, const QList<TKategorieKnoten> &Baum);
void LoescheEintrag(FbConnection &Connection, int EintragId);
// The template set's files and its code-list entry (list 61).
void LoescheVorlagensatz(FbConnection &Connection, int SetId);
// Each entry of EintragIds assigned to the category (once).
void OrdneZu(FbConnection &Connection, const QList<int> &EintragIds, int KategorieId);

// One template set of the import: its files as (path inside the set, content).
struct TVorlagensatz {
    QString Name;
    QList<std::pair<QString, QByteArray>> Dateien;
};
// The sets' files replace the stored ones (a set is created in code list 61 when missing),
// as one action; the id of the new file named GewaehlteDatei (0 when none) is returned.
int SpeichereVorlagensaetze(FbConnection &Connection, const QList<TVorlagensatz> &Saetze, const QString &GewaehlteDatei);

// One entry of the appointment import.
struct TTermin {
    QDate Datum;
    QString Titel, Aufmacher;
};
// The appointments without an entry of the same date and title inserted as entries of
// AutorId (0: none), as one action; the protocol lines ("Eingefügt"/"Ignoriert" with the date).
QStringList SpeichereTermine(FbConnection &Connection, const QList<TTermin> &Termine, int AutorId);

// The stamp of a finished publication run, as one action: PUBLISHED of the entries becomes
// Stempel; with NurNeue only of those created after their last publication and not after
// Stempel (an entry saved during the run stays new).
void StempleVeroeffentlicht(FbConnection &Connection, bool NurNeue, const TDateTime &Stempel);

}  // namespace BlogDienst
