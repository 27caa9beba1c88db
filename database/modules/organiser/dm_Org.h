#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "TFarbensatz.h"
#include "TTerminRecord.h"

#include <QString>
#include <QStringList>

// Which kinds of day events a caller wants.
struct TWelcheTermineAnzeigenRecord {
    bool KindGeburtstage = false;
    bool ElternGeburtstage = false;
    bool MitarbeiterGeburtstage = false;
    bool Termine = false;  // single appointments, periods and multi-date appointments
    bool ZyklischeTermine = false;
    bool Jahrestage = false;
    bool Erledigte = false;  // include appointments marked done
    bool WVKinder = false;
    bool WVEltern = false;
    bool WVMitarbeiter = false;
    bool WVAdressen = false;
    bool GewuenschteAufnahmen = false;
    bool Aufnahmen = false;
    bool Ummeldungen = false;
    bool Abmeldungen = false;
    bool Dienstjubilaeen = false;
    bool Inspektionen = false;
    // "(12,15)": the resubmission reasons (QJ_UNIVERS ids) to list; empty: all.
    QString WVGruende;
    int Reserve = 0;  // kept for callers; not read
    // Within Termine, for the one-day form (GetTermineTag): single and multi-date
    // appointments, and period appointments.
    bool Einzeltermine = true;
    bool Zeitraeume = true;
    // The one-day form lists done appointments unless this is set; then Erledigte decides
    // there as in the range form (the week print's "erledigte Termine anzeigen").
    bool TagNachErledigte = false;
};

// The organiser's data module: the day events of a range or of one day as day-event lines
// (TTerminRecord's text form), the current user's organiser look and the folders of to-dos.
// Appointments are listed when they are public or the user's own and belong to the current
// facility or to none (KITA_ID 0 or NULL, as imported ones).
class TdmOrg {
public:
    // Loads the look settings.
    TdmOrg();
    // Stores the look settings when they were changed.
    ~TdmOrg() noexcept(false);

    FbTransaction tr;
    FbQuery dt;  // the statements of the day events
    FbQuery qu;

    // Clears List and adds the events of Von..Bis (MaxAnzahl >= 1 caps the lines); the count.
    int GetTermine(QStringList &List, const TWelcheTermineAnzeigenRecord &Auswahl, int MaxAnzahl, TDateTime Von,
                   TDateTime Bis);
    // Adds the events of one day after List's lines, each turned into the plain text of its
    // title and second text; the count of List.
    int GetTermineTag(QStringList &List, const TWelcheTermineAnzeigenRecord &Auswahl, int MaxAnzahl, TDateTime Datum);

    // The fields of a day-event line.
    static TDateTime LineDatum(const QString &Line);
    static QString LineText(const QString &Line);
    // The image index of the kind letter; Id receives the number after it (0 when none).
    static int LineArt(const QString &Line, int &Id);
    static QString LineZusatz(const QString &Line);
    static int LineAnzahl(const QString &Line);
    static int LineLink2Code(const QString &Line);
    static int LineLink2ID(const QString &Line);
    static QString LineZusatz2(const QString &Line);

    // "hh:mm " of a time with a time of day, else empty.
    static QString UhrzeitText(TDateTime T);
    // "hh:mm - hh:mm " when start and end have times of day or lie on different days with
    // one; else UhrzeitText of the start.
    static QString UhrzeitBereichText(TDateTime Start, TDateTime Ende);

    // " AND (PRIVAT=0 OR BEARB_ID=<user>) AND (KITA_ID IS NULL OR KITA_ID=0 OR KITA_ID=<facility>)"
    QString SichtbarkeitSQL() const;

    // --- Look and to-do folders -------------------------------------------------------------
    TFarbensatz Farbensatz;
    void LoadDesign();
    void SaveDesign();
    void SetDesignGeaendert(bool Value) { FDesignGeaendert = Value; }
    bool DesignGeaendert() const { return FDesignGeaendert; }
    // The folder of a to-do's further files below TODODATENGRUNDVERZEICHNIS, made when
    // missing (a new one is named and stored in the to-do); true when it exists afterwards.
    bool GetToDoVerzeichnis(int ToDoID, QString &Folder);

private:
    struct Lauf;
    void AddTermine(Lauf &L, bool Tag);
    void AddTermineBereich(Lauf &L);
    void AddTermineTag(Lauf &L);
    void AddZyklisch(Lauf &L);
    void AddJahrestage(Lauf &L);
    void AddWiedervorlagen(Lauf &L);
    void AddInspektionen(Lauf &L);
    void AddKindGeburtstage(Lauf &L);
    void AddElternGeburtstage(Lauf &L);
    void AddMitarbeiter(Lauf &L, bool Jubilaeum);
    void AddAufnahmen(Lauf &L);
    void AddStatus(Lauf &L, const QString &Status, const QString &Text);
    QString Erledigt(const TWelcheTermineAnzeigenRecord &Auswahl) const;

    bool FDesignGeaendert = false;
};

TdmOrg &dmOrg();
void dmOrgFree();
