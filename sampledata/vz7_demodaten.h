#pragma once

#include <QString>
#include <QStringView>

#include <span>

class TDemoZufall;

// The small lists from which the sample data draws names, addresses, bank codes and colours.
// Each list has a rotating position of its own; only the start positions are random (drawn
// once per program run from the sample data's random source), so consecutive records differ
// and the same seed gives the same sequence. Main thread only.

struct TdemoAdr_Record {
    QString Strasse;
    QString Ort;
    QString PLZ;
    QString Vorwahl;
};

struct TdemoVornamen_Record {
    QStringView Vorname;
    QChar Geschlecht;  // "W" or "M"
};

// The 52 first names (alphabetical, genders mixed) and the 109 surnames (alphabetical).
std::span<const TdemoVornamen_Record> DemoVornamen();
std::span<const QStringView> DemoNachnamen();

// The next sample address; its street ends in a house number counted on through the run.
TdemoAdr_Record NextDemoAdresse();
TdemoVornamen_Record NextDemoVorname();
// The next female or male first name; the names of the other gender are passed over.
QString NextDemoVornameW();
QString NextDemoVornameM();
// The next surname: the list runs backwards, after the first comes the last.
QString NextDemoNachname();
// The next of the four bank codes; every one is known to the bank-code-to-BIC table.
QString NextDemoBLZ();
// The next of the eight colours (red in the lowest byte).
int NextDemoFarbe();

// Draws the start positions from Zufall (surnames, first names, addresses, banks, colours)
// and sets the house number back to 0. The pickers do it on first use from DemoZufall().
void DemoPickerStarten(TDemoZufall &Zufall);

// A formally valid sample IBAN of the country (code trimmed and upper-cased): Nr left-padded
// with "0" to the country's account length, with the MOD 97-10 check digits. Countries of the
// SEPA table get their real IBAN length; any other country a 30-digit account number.
QString DemoIBAN(const QString &Land, int Nr);
