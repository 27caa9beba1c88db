#pragma once

// One German federal state as a value. It knows the state's place in the state table
// (TBundesLand: the holiday region the date routines take), its number 1..16 as the
// database stores it, its two-letter code and its name, and the rules that differ by state:
// the public holidays of its own, school entry and the end of after-school care.
//
// A state is read once where it enters the program (the parameter BUNDESLAND holds the code,
// tables and the sample data hold the number) and handed on as a TLand; the stored forms stay
// as they are. Standard is the one state taken when none is known or a stored value is no
// state.

#include "TDateTime.h"
#include "vz7_const.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class TLand {
public:
    // The sixteen states by code, in table order: BW has number 1, TH number 16.
    static const TLand BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH;
    // All sixteen in table order.
    static const std::array<TLand, BundeslandAnzahl> Alle;
    // The state taken when none is known or a stored value is no state: NW (number 10).
    static const TLand Standard;

    // The state with exactly that two-letter code: case counts, blanks are not trimmed.
    static std::optional<TLand> AusKuerzel(QStringView Kuerzel);
    // The state with that number 1..16.
    static std::optional<TLand> AusNr(int Nr);
    // The state at that place 0..15 of the state table.
    static std::optional<TLand> AusId(int Id);
    // The state a stored BUNDESLAND value names (AusKuerzel); Standard for an empty or
    // unknown value.
    static TLand AusParameter(QStringView Wert);

    // The place in the state table, BW = 0 ... TH = 15: the holiday region.
    constexpr TBundesLand Id() const { return FId; }
    // The number the database stores, BW = 1 ... TH = 16.
    constexpr int Nr() const { return FId + 1; }
    // "BW" ... "TH".
    QString Kuerzel() const;
    // "Baden-Württemberg" ... "Thüringen".
    QString Name() const;

    // --- Public holidays: what the holiday routines of the date unit ask of a state ---

    // Fronleichnam (Easter + 60 days) is a holiday here.
    bool HatFronleichnam() const;
    // The name of the fixed-date holiday that this state keeps on that day beyond the ones
    // of every state (Heilige Drei Könige, Reformationstag, Buß-und Bettag ...); empty when
    // there is none.
    QString Landesfeiertag(int Year, int Month, int Day) const;

    // --- School entry and after-school care (the routines of the date unit by state) ---

    // The last day of day care before school of a child born on Geburt.
    TDateTime Schuleintritt(TDateTime Geburt) const;
    // The birth-date window Von..Bis of the children who start school in Datum's year.
    void Schulanfaenger(TDateTime &Von, TDateTime &Bis, TDateTime Datum) const;
    // The end of after-school care (NW by its own school-entry rule).
    TDateTime HortEnde(TDateTime Geburt) const;

    constexpr bool operator==(const TLand &) const = default;

private:
    constexpr explicit TLand(TBundesLand Id) : FId(Id) {}

    TBundesLand FId;
};

inline constexpr TLand TLand::BW{blBW};
inline constexpr TLand TLand::BY{blBY};
inline constexpr TLand TLand::BE{blBE};
inline constexpr TLand TLand::BB{blBB};
inline constexpr TLand TLand::HB{blHB};
inline constexpr TLand TLand::HH{blHH};
inline constexpr TLand TLand::HE{blHE};
inline constexpr TLand TLand::MV{blMV};
inline constexpr TLand TLand::NI{blNI};
inline constexpr TLand TLand::NW{blNW};
inline constexpr TLand TLand::RP{blRP};
inline constexpr TLand TLand::SL{blSL};
inline constexpr TLand TLand::SN{blSN};
inline constexpr TLand TLand::ST{blST};
inline constexpr TLand TLand::SH{blSH};
inline constexpr TLand TLand::TH{blTH};

inline constexpr std::array<TLand, BundeslandAnzahl> TLand::Alle{
    {BW, BY, BE, BB, HB, HH, HE, MV, NI, NW, RP, SL, SN, ST, SH, TH}};

inline constexpr TLand TLand::Standard = TLand::NW;
