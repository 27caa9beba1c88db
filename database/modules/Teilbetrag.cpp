/*
 * Computes the share of a monthly amount that falls on part of a month, by several counting rules.
 * One group multiplies a day rate by the days, another counts days against a fixed month of 30 or
 * 20, and a third picks whole, half or nothing from the start and end days. Some amounts are
 * computed from whole days rather than from Faktor, so the two can differ by rounding. Nothing is
 * kept between calls.
 */
#include "Teilbetrag.h"

#include "vz7_date.h"
#include "vz7_fib.h"

#include <functional>

namespace {

int tageImMonat(TDateTime Datum) { return Datum.toDate().daysInMonth(); }
int tagImMonat(TDateTime Datum) { return Datum.toDate().day(); }
bool istMonatsanfang(TDateTime Datum) { return tagImMonat(Datum) == 1; }
bool bisMonatsende(TDateTime Von, TDateTime Bis) { return Bis.datePart() >= MonatEnde(Von); }

Currency mal(Currency Betrag, double Faktor) { return Betrag.multiply(Faktor); }

// Betrag x Tage / Teiler rounded once, to cents: a day rate rounded first would lose up to
// half a cent per day.
Currency tageInCent(int Tage, Currency Betrag, qint64 Teiler)
{
    // The product is formed in 128 bits so that it cannot overflow before the division. 100.00 for
    // 7 of 30 days gives 23.33, where a day rate rounded to 3.33 would give 23.31.
    const __int128 zaehler = __int128(Betrag.raw()) * Tage;
    return Currency::fromCents(roundQuotient(zaehler, __int128(Teiler) * (Currency::Scale / 100),
                                             Currency::Rounding::HalfAwayFromZero));
}

// The days of Von..Bis in a month counted as Monat days (Zaehle counts both ends): the whole
// month is Monat; a part to the month's end Monat minus the days before Von; any other part
// its own days, at most Monat.
int tageImMonatVon(int Monat, const std::function<int(TDateTime, TDateTime)> &Zaehle, double &Faktor,
                   TDateTime Von, TDateTime Bis)
{
    Faktor = 1.0;
    const bool anfang = istMonatsanfang(Von);
    const bool ende = bisMonatsende(Von, Bis);
    if (anfang && ende)
        return Monat;
    // From the 10th to the month's end leaves 30 - 9 = 21 days, in February as in March. The
    // difference can fall below zero, as with 21 working days before Von in a month of 20, hence
    // the floor of 0 below.
    const int tage = !anfang && ende ? Monat - Zaehle(MonatAnfang(Von), Von.datePart() - 1)
                                     : std::min(Zaehle(Von, Bis), Monat);
    Faktor = std::max(tage, 0) / double(Monat);
    return std::max(tage, 0);
}

}  // namespace

Currency TeilbetragJahrGerundet(int Tage, double &Faktor, Currency Betrag)
{
    Faktor = Tage * 12.0 / 365.0;
    if (Betrag.isZero())
        return Currency();
    // Rounding comes before the multiplication: 100.00 gives a day rate of 3.29 and 32.90 for 10
    // days, where TeilbetragJahr gives 32.877.
    return RoundMoney((Betrag * 12).divide(365)) * Tage;
}

Currency TeilbetragJahr(int Tage, double &Faktor, Currency Betrag)
{
    Faktor = Tage * 12.0 / 365.0;
    return (Betrag * 12).divide(365) * Tage;
}

Currency TeilbetragMonatGerundet(int Tage, double &Faktor, Currency Betrag, TDateTime Von)
{
    const int n = tageImMonat(Von);
    Faktor = double(Tage) / n;
    if (Betrag.isZero())
        return Currency();
    return RoundMoney(Betrag.divide(n)) * Tage;
}

Currency TeilbetragMonat(int Tage, double &Faktor, Currency Betrag, TDateTime Von)
{
    const int n = tageImMonat(Von);
    Faktor = double(Tage) / n;
    return Betrag.divide(n) * Tage;
}

Currency Teilbetrag30TageFaktor(int Tage, double &Faktor, Currency Betrag)
{
    Faktor = Tage / 30.0;
    return RoundMoney(mal(Betrag, Faktor));
}

int Tage30Monat(int, double &Faktor, TDateTime Von, TDateTime Bis)
{
    return tageImMonatVon(30, TageZwischen, Faktor, Von, Bis);
}

Currency Teilbetrag30Tage(int Unbenutzt, bool, double &Faktor, TDateTime Von, TDateTime Bis, Currency Betrag)
{
    const int tage = Tage30Monat(Unbenutzt, Faktor, Von, Bis);
    // A full count returns Betrag as it is, without rounding it to cents.
    return tage < 30 ? tageInCent(tage, Betrag, 30) : Betrag;
}

int Arbeitstage20Monat(TLand Land, double &Faktor, TDateTime Von, TDateTime Bis)
{
    const auto werktage = [Land](TDateTime a, TDateTime b) { return WerktageZwischen(Land.Id(), a, b); };
    return tageImMonatVon(20, werktage, Faktor, Von, Bis);
}

int Arbeitstage20Voll(TLand Land, double &Faktor, TDateTime Von, TDateTime Bis)
{
    // Unlike Arbeitstage20Monat, a late start counts the days that remain: with 3 of 23 working
    // days gone this gives 20, the other 17.
    const int tage = istMonatsanfang(Von) && bisMonatsende(Von, Bis)
                         ? 20
                         : std::min(WerktageZwischen(Land.Id(), Von, Bis), 20);
    Faktor = tage / 20.0;
    return tage;
}

Currency Teilbetrag20Arbeitstage(TLand Land, bool Schalter, double &Faktor, TDateTime Von,
                                 TDateTime Bis, Currency Betrag)
{
    const int tage = Schalter ? Arbeitstage20Voll(Land, Faktor, Von, Bis)
                              : Arbeitstage20Monat(Land, Faktor, Von, Bis);
    return tage < 20 ? tageInCent(tage, Betrag, 20) : Betrag;
}

double ArbeitstageAnteil(TLand Land, TDateTime Von, TDateTime Bis)
{
    const int monat = WerktageImMonat(Land.Id(), Von);
    // Measured against the month's real working days, not 20; a month without any gives 0 instead
    // of a division by zero.
    return monat > 0 ? double(WerktageZwischen(Land.Id(), Von, Bis)) / monat : 0.0;
}

Currency TeilbetragArbeitstage(TLand Land, double &Faktor, TDateTime Von, TDateTime Bis,
                               Currency Betrag)
{
    Faktor = ArbeitstageAnteil(Land, Von, Bis);
    return RoundMoney(mal(Betrag, Faktor));
}

Currency TeilbetragHalberMonat(int, double &Faktor, Currency Betrag, TDateTime Von, TDateTime Bis,
                               TDateTime NaechsterVon)
{
    const int s = tagImMonat(Von);
    const int e = tagImMonat(Bis);
    const int n = tageImMonat(Von);
    if (s > 1 && e < n)
        Faktor = 0.0;
    else if (e == n)
        Faktor = s < 15 ? 1.0 : 0.5;
    else if (NaechsterVon.datePart() == Bis.datePart() + 1)
        Faktor = e > 13 ? 0.5 : 0.0;
    else
        Faktor = e > 14 ? 1.0 : 0.5;
    return mal(Betrag, Faktor);
}

Currency TeilbetragStichtagHalb(int Stichtag, bool Schalter, double &Faktor, Currency Betrag, TDateTime Von)
{
    if (istMonatsanfang(Von) || (Schalter && tagImMonat(Von) <= Stichtag)) {
        Faktor = 1.0;
        return Betrag;
    }
    Faktor = Schalter ? 0.5 : 0.0;
    return mal(Betrag, Faktor);
}

Currency TeilbetragStichtag(int Stichtag, bool Schalter, double &Faktor, Currency Betrag, TDateTime Von)
{
    // The cut-off day itself is not late. The two settings of Schalter complement each other: for
    // any start exactly one of them charges the whole amount.
    const bool spaet = Stichtag < tagImMonat(Von);
    Faktor = spaet != Schalter ? 1.0 : 0.0;
    return mal(Betrag, Faktor);
}

Currency Tagessatz30(Currency Betrag) { return RoundMoney(Betrag.divide(30)); }

Currency Tagesbetrag30Aufgerundet(int Tage, Currency Betrag)
{
    const qint64 v = (Tagessatz30(Betrag) * Tage).raw();
    constexpr qint64 zehnCent = Currency::Scale / 10;
    // The remainder has the sign of v, so subtracting it moves towards zero and the step then
    // moves away: 23.31 becomes 23.30, then 23.40. An exact multiple has to return first, or it
    // would gain another 0.10.
    const qint64 rest = v % zehnCent;
    if (rest == 0)
        return Currency::fromRaw(v);
    return Currency::fromRaw(v - rest + (v > 0 ? zehnCent : -zehnCent));
}

Currency Tagesbetrag30(TDateTime, int Tage, TDateTime, Currency Betrag)
{
    return Betrag.isZero() ? Currency() : Tagesbetrag30Aufgerundet(Tage, Betrag);
}
