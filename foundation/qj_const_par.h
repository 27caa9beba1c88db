#pragma once

// Statements on the global parameter table QJ_PAR and the modes kept in parameters.
// The statements write their literals between double quotes, as all of the program's SQL
// does; the shared SQL routines turn them into apostrophe literals before they run.

#include <QString>
#include <QStringView>

#include <array>

// Which contracts count as old (setting ALTEVERTRAEGEMODUS).
struct TALTEVERTRAEGEMODUS_Record {
    int Nr;
    QStringView Text;
};
extern const std::array<TALTEVERTRAEGEMODUS_Record, 6> AlteVertraegeModi;

// How a contract's fee is computed for part months. There is no mode 11.
struct TBV_CalcModus_Record {
    int Nr;
    QStringView Text;
};
extern const std::array<TBV_CalcModus_Record, 12> BV_CalcModi;

// How the SEPA mandate reference is made.
struct TSepaMandatsreferenz_Modus_Record {
    int Nr;
    QStringView Text;
};
extern const std::array<TSepaMandatsreferenz_Modus_Record, 3> SepaMandatsreferenzModi;

// Kinds of the dated parameters in QJ_PARHIS. The third row repeats the number 1, as the
// kind has always been listed; a look-up by number finds "Essengeld Kinder" for 1.
struct TParHis_Art_Record {
    int Nr;
    QStringView Text;
};
extern const std::array<TParHis_Art_Record, 3> ParHisArten;

// SELECT * FROM QJ_PAR WHERE NAME="<Name>"
QString SQLSelectPar(const QString &Name);
// UPDATE QJ_PAR SET WERT="<Wert>" WHERE NAME="<Name>"
QString SQLUpdatePar(const QString &Name, const QString &Wert);
// INSERT INTO QJ_PAR  (ID,NAME,WERT) VALUES   (<ID>,"<Name>","<Wert>")
// A double quote inside Name or Wert cannot be written inside a double-quoted literal; it is
// spliced in as "||ASCII_CHAR(34)||" so the value arrives unchanged and cannot end the
// literal early. Apostrophes need nothing: the quote conversion doubles them.
QString SQLInsertPar(int ID, const QString &Name, const QString &Wert);
