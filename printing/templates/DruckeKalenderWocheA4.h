#pragma once

#include "TDateTime.h"
#include "vz7_const.h"

#include <QStringList>

#include <array>

class ReportWriter;

// One calendar week on an A4 page: seven day boxes, each a note box with dotted writing
// lines and a date box with the day's texts and the day of month in a grey square.
class TDruckeKalenderWocheA4_Object {
public:
    TDruckeKalenderWocheA4_Object() = default;

    TDateTime Wochenanfang;
    int TageAnzahl = 7;
    double MinRandLinks = 20;
    double MinRandRechts = 10;
    double Abstand = 2;  // between the day boxes, and between the note and the date box
    double Einzug = 2;   // of the writing lines

    // The Monday of Datum's week; each day list gets the weekday name, the date and the
    // name of the day's public holiday in Bundesland (empty when none).
    void SetWoche(TBundesLand Bundesland, TDateTime Datum);
    TDateTime TagDatum(int i) const { return Wochenanfang + i; }
    // The list of day i (0 Monday ... 6 Sunday); nullptr for other values.
    QStringList *TagListe(int i);
    // The day of month of day i, two digits.
    QString TagText(int i) const;

private:
    std::array<QStringList, 7> FTage;
};

// Draws the week onto the current page.
void PrintKalenderWocheA4(ReportWriter &Report, TDruckeKalenderWocheA4_Object &Woche);
