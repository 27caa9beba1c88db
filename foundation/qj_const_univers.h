#pragma once

// The universal code lists: every user-maintained pick list lives in QJ_UNIVERS, and its
// column TITEL_ID names the list by the number given here.

#include <QString>
#include <QStringView>

#include <array>

// One code list: number (TITEL_ID), title "Area: Name", hint, the data field it serves
// (empty for many lists; also the key of the list export) and whether the code-list window
// offers it.
struct TUniversTitelRecord {
    int Nr = 0;
    QStringView Titel;
    QStringView Hint;
    QStringView Feld;
    bool Anzeigen = false;
};

// 69 lists in table order; the numbers 46, 50, 51 and 52 are not used.
extern const std::array<TUniversTitelRecord, 69> UniversTitel;

// An entry of a code list whose short key the program needs and which must keep it.
struct TUniversKurzNichtAenderbarRecord {
    int Nr;           // list number
    QStringView Kurz;
    QStringView Text;
};

extern const std::array<TUniversKurzNichtAenderbarRecord, 1> UniversKurzNichtAenderbar;

// The row with that list number; an empty record (number 0, empty texts, flag false) when
// there is none.
void GetUniversTitelRecord(int Number, TUniversTitelRecord &Rec);

// The list name: the title's field after the first ":" (trimmed); the whole title when it
// has no ":"; empty for a number not in the table.
QString GetUniversTitel(int Number);
