#pragma once

// The fixed vocabularies of the program: federal states (two numberings), appointment
// repetitions, address kinds, user rights, logbook kinds, receipt and invoice numbering,
// and the list of the database's tables. The tables are compile-time constants (texts as
// QStringView over static storage), so they can be read from any static initialiser.
// Rows are found by their number column where a table has one, never by position. The pick
// lists of the tables for key combo boxes are in the family header vz7_const_listen.h,
// included at the end.

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Federal states (the program hands a state on as the value TLand, TLand.h; these are the
// tables and routines it rests on)
// ---------------------------------------------------------------------------------------

// The 16 federal states, ordinal 0 (BW) to 15 (TH). The holiday and working-day routines of
// the date unit take this 0-based id.
enum TBundesLand : std::uint8_t {
    blBW = 0,   // Baden-Württemberg
    blBY,       // Bayern
    blBE,       // Berlin
    blBB,       // Brandenburg
    blHB,       // Bremen
    blHH,       // Hamburg
    blHE,       // Hessen
    blMV,       // Mecklenburg-Vorpommern
    blNI,       // Niedersachsen
    blNW,       // Nordrhein-Westfalen
    blRP,       // Rheinland-Pfalz
    blSL,       // Saarland
    blSN,       // Sachsen
    blST,       // Sachsen-Anhalt
    blSH,       // Schleswig-Holstein
    blTH,       // Thüringen
};

inline constexpr int BundeslandAnzahl = 16;

// One state in the 0-based numbering: enumeration value, two-letter code, name.
struct TBundesland_Record {
    TBundesLand Land;
    QStringView Code;
    QStringView Name;
};

// Indexed by TBundesLand (row i has Land == i).
extern const std::array<TBundesland_Record, BundeslandAnzahl> Bundeslaender;

// One state in the 1-based numbering the database stores (parameter BUNDESLAND, sample
// data): number 1 (BW) to 16 (TH), code, name. The names of 1 and 15 are spelled
// "Baden Würtemberg" and "Schleswig Holstein"; stored data and prints rely on that.
struct TRegionalisierung_Record {
    std::uint8_t Nr;
    QStringView Code;
    QStringView Name;
};

// Row i holds state number i + 1.
extern const std::array<TRegionalisierung_Record, BundeslandAnzahl> Regionalisierung;

// The number 1..16 of the state with that two-letter code (exact, case counts); Default when
// no code matches.
std::uint8_t BundeslandCodeToNr(const QString &Code, std::uint8_t Default);

// Name of state Nr (1..16) from the 1-based table; any other number gives the first row's
// name ("Baden Würtemberg").
void BundeslandNrToName(int Nr, QString &Name);

// Nr - 1 for Nr in 1..16 (the TBundesLand ordinal); any other value gives 12 (Sachsen).
std::uint8_t BundeslandNrToIndex(int Nr);

// ---------------------------------------------------------------------------------------
// Appointment repetition
// ---------------------------------------------------------------------------------------

// Nr is the stored value; row order is the order offered to the user ("drei wöchig", 8,
// stands fourth).
struct TvzkTerminWiederH_Record {
    std::uint8_t Nr;
    QStringView Text;
};

extern const std::array<TvzkTerminWiederH_Record, 9> TerminWiederholungen;

// ---------------------------------------------------------------------------------------
// Address kinds (column ART of QJ_ADR)
// ---------------------------------------------------------------------------------------

struct TAdressart_Record {
    QChar Art;
    QStringView Text;
};

// In the order 0, 1, 2, A, B, C, D, E, F, G, H, I, J, K, L, M, N, Q, S, T, V, U, W, Y, Z.
extern const std::array<TAdressart_Record, 25> Adressarten;

// ---------------------------------------------------------------------------------------
// User rights
// ---------------------------------------------------------------------------------------

struct TRecht_Record {
    int Nr;
    QStringView Text;
};

// The 67 rights in the order in which they are listed to the user.
extern const std::array<TRecht_Record, 67> Rechte;

// ---------------------------------------------------------------------------------------
// Logbook entry kinds (column ART of QJ_LOGBUCH)
// ---------------------------------------------------------------------------------------

struct TLogbuch_Record {
    int Nr;
    QStringView Text;
};

extern const std::array<TLogbuch_Record, 22> LogbuchArten;

// ---------------------------------------------------------------------------------------
// Receipt (cash book) and invoice numbering; the values of the corresponding settings.
// The hyphenated formats have the number 3, not 2.
// ---------------------------------------------------------------------------------------

struct TKubBelegNummernModus_Record {
    int Nr;
    QStringView Text;
};
struct TKubBelegNummernFormat_Record {
    int Nr;
    QStringView Text;
};
struct TDiRechRechnungsnummernModus_Record {
    int Nr;
    QStringView Text;
};
struct TDiRechRechnungsnummernFormat_Record {
    int Nr;
    QStringView Text;
};

extern const std::array<TKubBelegNummernModus_Record, 3> KubBelegNummernModi;
extern const std::array<TKubBelegNummernFormat_Record, 3> KubBelegNummernFormate;
extern const std::array<TDiRechRechnungsnummernModus_Record, 3> DiRechRechnungsnummernModi;
extern const std::array<TDiRechRechnungsnummernFormat_Record, 3> DiRechRechnungsnummernFormate;

// ---------------------------------------------------------------------------------------
// Database tables
// ---------------------------------------------------------------------------------------

// The tables whose record-number generators the start-up repairs, in repair order.
extern const std::array<QStringView, 147> DatenbankTabellen;

// ---------------------------------------------------------------------------------------
// Meal money and fee position kinds
// ---------------------------------------------------------------------------------------

// Text of a meal-money mode (1..5); empty for any other value.
QString EssengeldModusText(int Modus);

// True when a fee position kind is exactly "V", "G" or "H" (an accounting export books
// these to a separate account).
bool IsPosArtVGH(const QString &PosArt);

#include "vz7_const_listen.h"
