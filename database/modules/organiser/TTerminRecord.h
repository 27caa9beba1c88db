#pragma once

#include "TDateTime.h"

#include <QString>

// One day event of the organiser and its one-line text form, which the day events module
// writes and the start page, the desktop calendar and the week print read: nine fields, each
// followed by ";": date "yyyymmdd"; text; kind letter and id; second text; count; colour;
// link code; link id; third text (";" in texts becomes ",").
struct TTerminRecord {
    TDateTime Datum;
    QString Art;
    int Nummer = 0;  // not part of the text form
    int ID = 0;
    QString Text;
    QString Zusatz;
    int Anzahl = 0;
    int Farbe = 0xFFFFFF;
    int Link2Code = 0;
    int Link2ID = 0;
    QString Zusatz2;
};

// Every number and the date 0, every text empty, Farbe white.
void ClearTerminRecord(TTerminRecord &Record);
QString TerminRecordToString(const TTerminRecord &Record);
// The line without its date field: what follows "yyyymmdd;" (for one event on many days).
QString TerminRecordRest(const TTerminRecord &Record);
