#pragma once

#include <QString>

#include <optional>

// A number as the program's lists print it: blanks, "€" and "EUR" are ignored, "." stands
// only between groups of three digits and "," before the decimals ("1.234,50 €", "1.000",
// "-12,5", "0,75"). Anything else, an empty text included, is no number: a date such as
// "01.02.2027" or an English "1.5" stays text.
struct ListenZahl {
    double Wert = 0;
    bool Ganz = false;  // written without decimals
};
std::optional<ListenZahl> LeseListenZahl(const QString &Text);
