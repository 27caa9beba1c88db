#pragma once

#include "FbField.h"
#include "TDateTime.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FbDataSet;
class TSchreibAktion;

// An appointment of the appointment dialog.
struct TOrgTermin {
    int ID = 0;       // 0: new
    int KopieVon = 0;  // the source of a copy: its formatted remark goes along
    QList<FbValue> Gelesen;  // a change: the row as read, in the order of TerminSpalten
    int BearbId = 0;
    QString Art, Kurz, Lang, Bem, Location;
    TDateTime Von, Bis;  // 0: none
    int Wiederh = 0;
    std::optional<int> Farbe;
    int ZeitraumGilt = 3;
    int Privat = 0;
    int AdrGrpId = 0;
    bool Erledigt = false;
};

// A to-do of the to-do dialog.
struct TOrgToDo {
    int ID = 0;
    int KopieVon = 0;
    QList<FbValue> Gelesen;  // in the order of ToDoSpalten
    int BearbId = 0;
    std::optional<int> Prio;  // the short code of the code-list entry; none: NULL
    int AdrId = 0;
    bool Erledigt = false;
    QString Kurz, Lang, Bem, Verzeichnis;
    TDateTime ErfasstAm, ErledigtAm, AngelegtAm;  // ErfasstAm 0: now
    int Privat = 0;
};

// A diary entry.
struct TOrgTagebuch {
    int ID = 0;
    QList<FbValue> Gelesen;  // in the order of TagebuchSpalten
    TDateTime Datum;
    QString Kurz, Bem;
};

// A multi-date appointment of the year view with its marked days.
struct TOrgMultiTermin {
    int ID = 0;
    QList<FbValue> Gelesen;  // in the order of MultiTerminSpalten
    QString Kurz, Lang;
    int Privat = 0;
    QList<std::pair<int, QDate>> Tage;  // the QJ_TERMINX row (0: new) and the day of each mark
};

// The organiser's user actions. The appointment, to-do, diary and note dialogs, the year view
// of a multi-date appointment and the lists hand their records here; each write is one
// TSchreibAktion, all of it or nothing. A change compares the columns it writes with the row
// as read and is refused with "Der Datensatz wurde inzwischen von einem anderen Benutzer
// geändert oder gelöscht." when another workstation changed or deleted it meanwhile.
class TdmOrgService {
public:
    static const QStringList &TerminSpalten();
    static const QStringList &ToDoSpalten();
    static const QStringList &TagebuchSpalten();
    static const QStringList &MultiTerminSpalten();

    // "OK" of a dialog: the record, new or changed; its id (a new one gets it here).
    static int Speichern(TSchreibAktion &Aktion, TOrgTermin &Termin);
    static int Speichern(TSchreibAktion &Aktion, TOrgToDo &ToDo);
    static int Speichern(TSchreibAktion &Aktion, TOrgTagebuch &Eintrag);
    // The appointment (ART "M") spanning its first to its last marked day, with exactly the
    // marked days.
    static int Speichern(TSchreibAktion &Aktion, TOrgMultiTermin &Termin);

    // The statements of a data set over one QJ_NOTIZ row ("SELECT * ... WHERE ID=:ID").
    static void NotizStatements(FbDataSet &Notiz);
    // "OK" of the note dialog: the data set's pending insert or edit.
    static void NotizSpeichern(TSchreibAktion &Aktion, FbDataSet &Notiz);

    // "Löschen" of one row of QJ_TERMIN, QJ_TODO, QJ_TAGEBUCH or QJ_NOTIZ, as one action.
    static void Loeschen(const QString &Tabelle, int ID);
    // Deletes the appointments IDs as one action, all or none; Weiter is asked before each
    // and a false ends the action without deleting any. False when cancelled so.
    static bool TermineLoeschen(const QList<int> &IDs, const std::function<bool()> &Weiter);
};
