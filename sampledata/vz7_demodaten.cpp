/*
 * Hands out sample names, addresses, bank codes and colours from fixed lists, and builds sample
 * IBANs. The pickers share one set of positions in a function-local static; the first pick draws
 * the starting positions from the random source, and after that the lists are simply walked in
 * order. First names, whether picked for a gender or not, advance the same position, so mixing
 * those calls changes what each of them returns. DemoIBAN stands apart: it depends on its
 * arguments and the SEPA table, not on the positions.
 */
#include "vz7_demodaten.h"

#include "DemoZufall.h"
#include "jqn_IBAN.h"
#include "vz7_str.h"

#include <array>

namespace {

// The views point at string literals, which live as long as the program, so nothing has to be
// owned here.
struct TDemoAdrZeile {
    QStringView Strasse, Ort, PLZ, Vorwahl;
};

constexpr std::array<TDemoAdrZeile, 4> DemoAdressen{{
    {u"Lindenallee", u"Cottbus", u"03046", u"0355"},
    {u"Am Mühlenteich", u"Cottbus", u"03048", u"0355"},
    {u"Bahnhofstraße", u"Lübbenau", u"03222", u"03542"},
    {u"Schillerweg", u"Senftenberg", u"01968", u"03573"},
}};

// With a fixed array size, a deleted name would still compile and leave an empty entry at the end,
// so the size has to be changed with the list. Both genders must stay represented, as the search
// for a gender runs until it finds one.
constexpr std::array<TdemoVornamen_Record, 52> DemoVornamenListe{{
    {u"Andreas", u'M'},  {u"Anja", u'W'},     {u"Anna", u'W'},     {u"Antje", u'W'},    {u"Ben", u'M'},
    {u"Bettina", u'W'},  {u"Birgit", u'W'},   {u"Christian", u'M'}, {u"Christina", u'W'}, {u"Claudia", u'W'},
    {u"Daniel", u'M'},   {u"Doris", u'W'},    {u"Elias", u'M'},    {u"Elke", u'W'},     {u"Emma", u'W'},
    {u"Felix", u'M'},    {u"Frank", u'M'},    {u"Franziska", u'W'}, {u"Gabriele", u'W'}, {u"Hannah", u'W'},
    {u"Heike", u'W'},    {u"Ines", u'W'},     {u"Jan", u'M'},      {u"Jonas", u'M'},    {u"Julia", u'W'},
    {u"Karin", u'W'},    {u"Katrin", u'W'},   {u"Laura", u'W'},    {u"Lea", u'W'},      {u"Lena", u'W'},
    {u"Lukas", u'M'},    {u"Marie", u'W'},    {u"Markus", u'M'},   {u"Michael", u'M'},  {u"Monika", u'W'},
    {u"Nadine", u'W'},   {u"Noah", u'M'},     {u"Paul", u'M'},     {u"Peter", u'M'},    {u"Petra", u'W'},
    {u"Sabine", u'W'},   {u"Sandra", u'W'},   {u"Silke", u'W'},    {u"Sophie", u'W'},   {u"Stefan", u'M'},
    {u"Susanne", u'W'},  {u"Tanja", u'W'},    {u"Thomas", u'M'},   {u"Tim", u'M'},      {u"Ute", u'W'},
    {u"Uwe", u'M'},      {u"Yvonne", u'W'},
}};

// Order and number of the entries decide which names a seed gives; inserting one shifts the later
// picks.
constexpr std::array<QStringView, 109> DemoNachnamenListe{{
    u"Albrecht", u"Arnold",   u"Bauer",     u"Baumann",   u"Beck",      u"Becker",    u"Berger",
    u"Bergmann", u"Böhm",     u"Brandt",    u"Braun",     u"Busch",     u"Dietrich",  u"Engel",
    u"Ernst",    u"Fischer",  u"Frank",     u"Franke",    u"Friedrich", u"Fuchs",     u"Graf",
    u"Günther",  u"Haas",     u"Haase",     u"Hahn",      u"Hartmann",  u"Heinrich",  u"Herrmann",
    u"Hoffmann", u"Hofmann",  u"Horn",      u"Huber",     u"Jäger",     u"Jansen",    u"Jung",
    u"Kaiser",   u"Keller",   u"Klein",     u"Koch",      u"Köhler",    u"Kolb",      u"König",
    u"Kraus",    u"Krause",   u"Krüger",    u"Kuhn",      u"Lang",      u"Lange",     u"Lehmann",
    u"Lorenz",   u"Ludwig",   u"Maier",     u"Martin",    u"Marx",      u"Mayer",     u"Meier",
    u"Meyer",    u"Möller",   u"Müller",    u"Nagel",     u"Neumann",   u"Otto",      u"Peters",
    u"Pfeiffer", u"Pohl",     u"Rau",       u"Richter",   u"Riedel",    u"Ritter",    u"Rost",
    u"Roth",     u"Sauer",    u"Schäfer",   u"Scharf",    u"Schmid",    u"Schmidt",   u"Schmitz",
    u"Schneider", u"Scholz",  u"Schreiber", u"Schröder",  u"Schubert",  u"Schulte",   u"Schulz",
    u"Schulze",  u"Schumacher", u"Schuster", u"Schwarz",  u"Seidel",    u"Seifert",   u"Simon",
    u"Sommer",   u"Stark",    u"Stein",     u"Thomas",    u"Ulrich",    u"Vogel",     u"Vogt",
    u"Voigt",    u"Wagner",   u"Walter",    u"Weber",     u"Weiß",      u"Werner",    u"Winkler",
    u"Winter",   u"Wolf",     u"Ziegler",   u"Zimmermann",
}};

constexpr std::array<QStringView, 4> DemoBankleitzahlen{u"87050000", u"87040000", u"10020890", u"12070000"};

// The parts must lie between 0 and 255, or they spill into the next byte. DemoRGB(255, 102, 102)
// gives 255 + 26112 + 6684672 = 6711039.
constexpr int DemoRGB(int Rot, int Gruen, int Blau) { return Rot | (Gruen << 8) | (Blau << 16); }

constexpr std::array<int, 8> DemoFarben{
    DemoRGB(58, 110, 165), DemoRGB(145, 145, 245), DemoRGB(166, 202, 240), DemoRGB(0, 78, 152),
    DemoRGB(110, 138, 221), DemoRGB(0, 128, 192),  DemoRGB(0, 128, 128),   DemoRGB(255, 102, 102),
};

// A position is the index of the entry handed out last, not of the next one.
struct TDemoPickerPositionen {
    bool Gestartet = false;
    int Adresse = 0;
    int Vorname = 0;
    int Nachname = 0;
    int Bank = 0;
    int Farbe = 0;
    int Hausnummer = 0;
};

// The state without the start on first use. DemoPickerStarten has to come in this way: through
// DemoPositionen it would call itself endlessly, because Gestartet is still false at that point.
TDemoPickerPositionen &DemoPositionenRoh()
{
    static TDemoPickerPositionen positionen;
    return positionen;
}

TDemoPickerPositionen &DemoPositionen()
{
    // The start writes into this same static object, so the reference taken before it shows the
    // drawn positions afterwards.
    TDemoPickerPositionen &positionen = DemoPositionenRoh();
    if (!positionen.Gestartet)
        DemoPickerStarten(DemoZufall());
    return positionen;
}

// Moves Position one forward, from the last entry back to the first.
int DemoPickerWeiter(int &Position, int Anzahl)
{
    // Moving before reading means that the entry at the drawn start position comes last in the
    // first round. With 4 entries, 3 becomes 0.
    Position = (Position + 1) % Anzahl;
    return Position;
}

QString DemoVornameDesGeschlechts(QChar Geschlecht)
{
    // Names passed over are used up for the other gender as well. From "Claudia" at index 9, a
    // female pick skips "Daniel" and returns "Doris" at 11; the next male pick then continues with
    // "Elias".
    for (;;) {
        const TdemoVornamen_Record name = NextDemoVorname();
        if (name.Geschlecht == Geschlecht)
            return name.Vorname.toString();
    }
}

}  // namespace

std::span<const TdemoVornamen_Record> DemoVornamen() { return DemoVornamenListe; }
std::span<const QStringView> DemoNachnamen() { return DemoNachnamenListe; }

void DemoPickerStarten(TDemoZufall &Zufall)
{
    TDemoPickerPositionen &p = DemoPositionenRoh();
    // The order of these draws belongs to the sequence of a seed: swapping two lines would give
    // different start values for the same seed.
    p.Nachname = Zufall.Zahl(int(DemoNachnamenListe.size()));
    p.Vorname = Zufall.Zahl(int(DemoVornamenListe.size()));
    p.Adresse = Zufall.Zahl(int(DemoAdressen.size()));
    p.Bank = Zufall.Zahl(int(DemoBankleitzahlen.size()));
    p.Farbe = Zufall.Zahl(int(DemoFarben.size()));
    p.Hausnummer = 0;
    p.Gestartet = true;
}

TdemoAdr_Record NextDemoAdresse()
{
    TDemoPickerPositionen &p = DemoPositionen();
    const TDemoAdrZeile &zeile = DemoAdressen[DemoPickerWeiter(p.Adresse, int(DemoAdressen.size()))];
    // The number counts addresses, not houses in a street. The fifth address has the street of the
    // first again, with the number 5.
    ++p.Hausnummer;
    return {JoinTrimmed(zeile.Strasse.toString(), QString::number(p.Hausnummer), QStringLiteral(" ")),
            zeile.Ort.toString(), zeile.PLZ.toString(), zeile.Vorwahl.toString()};
}

TdemoVornamen_Record NextDemoVorname()
{
    TDemoPickerPositionen &p = DemoPositionen();
    return DemoVornamenListe[DemoPickerWeiter(p.Vorname, int(DemoVornamenListe.size()))];
}

QString NextDemoVornameW() { return DemoVornameDesGeschlechts(u'W'); }
QString NextDemoVornameM() { return DemoVornameDesGeschlechts(u'M'); }

QString NextDemoNachname()
{
    TDemoPickerPositionen &p = DemoPositionen();
    const int anzahl = int(DemoNachnamenListe.size());
    // Adding the size before subtracting keeps the left side of % from going negative: 0 becomes
    // 108 % 109 = 108, and 5 becomes 113 % 109 = 4.
    p.Nachname = (p.Nachname + anzahl - 1) % anzahl;
    return DemoNachnamenListe[p.Nachname].toString();
}

QString NextDemoBLZ()
{
    TDemoPickerPositionen &p = DemoPositionen();
    return DemoBankleitzahlen[DemoPickerWeiter(p.Bank, int(DemoBankleitzahlen.size()))].toString();
}

int NextDemoFarbe()
{
    TDemoPickerPositionen &p = DemoPositionen();
    return DemoFarben[DemoPickerWeiter(p.Farbe, int(DemoFarben.size()))];
}

QString DemoIBAN(const QString &Land, int Nr)
{
    // The country code as written would fail the check-digit routine (lower case) and a fixed
    // length would give IBANs of the wrong length; both are taken from the country.
    const QString land = Land.trimmed().toUpper();
    // Null when the country is not in the SEPA table, which the next line turns into the 30-digit
    // account.
    const TSEPA_Laender_Record *eintrag = SEPALand(land);
    // The 4 are the country code and the check digits: Germany's 22 characters leave 18. The 30
    // digits of an unknown country make 34, the longest IBAN the standard allows.
    const int laenge = eintrag ? eintrag->IBANLaenge - 4 : 30;
    // Padding does not shorten, and a minus sign would become part of the account, so Nr is
    // expected to be zero or positive.
    const QString konto = QString::number(Nr).rightJustified(laenge, u'0');
    // The check digits are computed over the account followed by the country and "00" in their own
    // place, the rearranged order that MOD 97-10 works on.
    const int pruefziffer = IBANCheckDigits(konto + land + QStringLiteral("00"));
    // Check digits below 10 need their leading zero, or the IBAN would be one character short.
    return land + QString::number(pruefziffer).rightJustified(2, u'0') + konto;
}
