/*
 * Answers the questions that differ by federal state from tables and from the routines of the date
 * unit. The place FId, 0 to 15, is the common key: it indexes Bundeslaender, Alle and Schulregeln
 * and is the bit number in the holiday masks. These orders must therefore agree with TBundesLand.
 * The Aus... functions turn stored codes and numbers into a TLand, and the members then look up
 * their answer by FId.
 */
#include "TLand.h"

#include "vz7_date.h"

#include <climits>
#include <initializer_list>

namespace {

// State sets as bit masks over the table places (bit i = state i).
constexpr quint16 maskOf(std::initializer_list<TBundesLand> states)
{
    // Sixteen states just fill the 16 bits. BW, BY and ST at places 0, 1 and 13 give 1 + 2 + 8192
    // = 0x2003.
    quint16 mask = 0;
    for (TBundesLand s : states)
        mask |= static_cast<quint16>(1u << s);
    return mask;
}

constexpr quint16 AlleLaender = 0xFFFF;

bool inMask(quint16 mask, TBundesLand state)
{
    return (mask >> state) & 1u;
}

constexpr quint16 FronleichnamLaender = maskOf({blBW, blBY, blHE, blNW, blRP, blSL});

// Fixed-date holidays of some states, each valid in the years From..To.
struct LandFeiertag {
    int month;
    int day;
    const char16_t *name;
    quint16 states;
    // Both years are inclusive; INT_MIN and INT_MAX leave an end open.
    int from;
    int to;
};

constinit const LandFeiertag LandFeiertage[] = {
    {1, 6, u"Heilige Drei Könige", maskOf({blBW, blBY, blST}), INT_MIN, INT_MAX},
    {8, 15, u"Mariä Aufnahme", maskOf({blBY, blSL}), INT_MIN, INT_MAX},
    {10, 31, u"Reformationstag", maskOf({blBB, blMV, blSN, blST, blTH}), INT_MIN, INT_MAX},
    {11, 1, u"Allerheiligen", maskOf({blBW, blBY, blNW, blRP, blSL}), INT_MIN, INT_MAX},
    // Statutory changes since 2017.
    {10, 31, u"Reformationstag", AlleLaender, 2017, 2017},  // 500 years of the Reformation
    {10, 31, u"Reformationstag", maskOf({blHB, blHH, blNI, blSH}), 2018, INT_MAX},
    {3, 8, u"Frauentag", maskOf({blBE}), 2019, INT_MAX},
    {3, 8, u"Frauentag", maskOf({blMV}), 2023, INT_MAX},
    {9, 20, u"Weltkindertag", maskOf({blTH}), 2019, INT_MAX},
    {5, 8, u"Tag der Befreiung", maskOf({blBE}), 2020, 2020},
    {5, 8, u"Tag der Befreiung", maskOf({blBE}), 2025, 2025},
};

// Wednesday on or before 22 November.
int bussUndBettag(int year)
{
    // The result lies between 16 and 22. In 2024 the 22nd is a Friday, so the loop steps back
    // twice to the 20th.
    int day = 22;
    while (WochentagNrJMT(year, 11, day) != 3)
        --day;
    return day;
}

// The school-entry rules of one state; a state without a rule of its own has the general one.
struct SchulRegeln {
    // The two rules are set separately: MV and ST pair the general Schuleintritt with a
    // Schulanfaenger routine of their own.
    TDateTime (*schuleintritt)(TDateTime);
    void (*schulanfaenger)(TDateTime &, TDateTime &, TDateTime);
};

// By table place, BW to TH.
constinit const std::array<SchulRegeln, BundeslandAnzahl> Schulregeln = {{
    {SchuleintrittBW, SchulanfaengerBW},
    {SchuleintrittBY, SchulanfaengerBY},
    {SchuleintrittBE, SchulanfaengerBE},
    {SchuleintrittBB, SchulanfaengerBB},
    {Schuleintritt, Schulanfaenger},  // HB
    {SchuleintrittHH, SchulanfaengerHH},
    {Schuleintritt, Schulanfaenger},  // HE
    {Schuleintritt, SchulanfaengerMV},
    {SchuleintrittNI, SchulanfaengerNI},
    {SchuleintrittNW, SchulanfaengerNW},
    {SchuleintrittRP, SchulanfaengerRP},
    {Schuleintritt, Schulanfaenger},  // SL
    {SchuleintrittSN, SchulanfaengerSN},
    {Schuleintritt, SchulanfaengerST},
    {Schuleintritt, Schulanfaenger},  // SH
    {SchuleintrittTH, SchulanfaengerTH},
}};

}  // namespace

std::optional<TLand> TLand::AusKuerzel(QStringView Kuerzel)
{
    for (const TLand &land : Alle) {
        if (Bundeslaender[land.FId].Code == Kuerzel)
            return land;
    }
    return std::nullopt;
}

std::optional<TLand> TLand::AusNr(int Nr)
{
    // Numbers start at 1 and places at 0. AusId does the range check, so 0 becomes -1 and 17
    // becomes 16, and both give nullopt.
    return AusId(Nr - 1);
}

std::optional<TLand> TLand::AusId(int Id)
{
    if (Id < 0 || Id >= BundeslandAnzahl)
        return std::nullopt;
    return Alle[Id];
}

TLand TLand::AusParameter(QStringView Wert)
{
    // The result does not show whether the value named NW or was unknown; AusKuerzel keeps the two
    // apart.
    return AusKuerzel(Wert).value_or(Standard);
}

QString TLand::Kuerzel() const
{
    return Bundeslaender[FId].Code.toString();
}

QString TLand::Name() const
{
    return Bundeslaender[FId].Name.toString();
}

bool TLand::HatFronleichnam() const
{
    return inMask(FronleichnamLaender, FId);
}

QString TLand::Landesfeiertag(int Year, int Month, int Day) const
{
    // The first matching row wins. For NI, 31 October finds nothing in 2016, the row for all
    // states in 2017 and its own row from 2018; SN matches two rows in 2017, both with the same
    // name.
    for (const LandFeiertag &h : LandFeiertage) {
        if (h.month == Month && h.day == Day && Year >= h.from && Year <= h.to && inMask(h.states, FId))
            return QString::fromUtf16(h.name);
    }
    // This holiday moves from year to year and so cannot be a table row. The day is worked out
    // only for SN in November.
    if (*this == SN && Month == 11 && Day == bussUndBettag(Year))
        return QStringLiteral("Buß-und Bettag");
    return QString();
}

TDateTime TLand::Schuleintritt(TDateTime Geburt) const
{
    return Schulregeln[FId].schuleintritt(Geburt);
}

void TLand::Schulanfaenger(TDateTime &Von, TDateTime &Bis, TDateTime Datum) const
{
    Schulregeln[FId].schulanfaenger(Von, Bis, Datum);
}

TDateTime TLand::HortEnde(TDateTime Geburt) const
{
    // The "::" is needed: inside the class the plain name means this member, which would call
    // itself without end.
    return *this == NW ? HortEndeNW(Geburt) : ::HortEnde(Geburt);
}
