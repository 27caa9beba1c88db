/*
 * Checks the routines that charge part of a month's fee, one calculation mode after another,
 * against amounts and factors worked out by hand. Each table row wraps its call in a lambda, so
 * routines with different arguments run through one loop that compares the returned amount and the
 * factor handed back by reference. Two further tests hold the day counts behind the 30-day and
 * 20-working-day modes and the daily amounts rounded up to ten cents.
 */
#include "Teilbetrag.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TDateTime d(int y, int m, int day) { return TDateTime::encodeDate(y, m, day); }
Currency eur(double v) { return Currency::fromDouble(v); }

constexpr TLand BW = TLand::BW;

// One partial month: the routine with its arguments, the amount and the factor it must give.
struct Fall {
    const char *name;
    std::function<Currency(double &)> rechne;
    Currency betrag;
    double faktor;
};

// The rounded and unrounded modes differ in the day rate: 100 / 28 gives 14 x 3.57 = 49.98 in mode
// 2 but 14 x 3.5714 = 49.9996 in mode 4. Likewise 100 x 12 / 365 gives 10 x 3.29 in mode 1 and 10
// x 3.2877 in mode 6. The factor is the plain fraction in both.
TEST(Teilbetrag, PartialMonthCases)
{
    // January 2023 in Baden-Württemberg: 1 January a Sunday, 6 January a holiday, 21 working days.
    const Fall faelle[] = {
        {"mode 2, Feb 2023, 14 days", [](double &f) { return TeilbetragMonatGerundet(14, f, eur(100), d(2023, 2, 1)); },
         eur(49.98), 0.5},
        {"mode 4, Feb 2023, 14 days", [](double &f) { return TeilbetragMonat(14, f, eur(100), d(2023, 2, 1)); },
         eur(49.9996), 0.5},
        {"mode 1, 10 days", [](double &f) { return TeilbetragJahrGerundet(10, f, eur(100)); }, eur(32.90),
         120.0 / 365},
        {"mode 6, 10 days", [](double &f) { return TeilbetragJahr(10, f, eur(100)); }, eur(32.877), 120.0 / 365},
        {"mode 12, 7 days", [](double &f) { return Teilbetrag30TageFaktor(7, f, eur(100)); }, eur(23.33), 7 / 30.0},
        {"mode 10, 16th to the end of January", [](double &f) {
             // A period that reaches the month's end counts 30 less the days before it: 30 - 15 =
             // 15, although the 16th to the 31st are 16 days.
             return Teilbetrag30Tage(0, false, f, d(2023, 1, 16), d(2023, 1, 31), eur(300)); }, eur(150), 0.5},
        {"mode 10, 10th to 20th", [](double &f) {
             // Ending inside the month, the period counts its own days, both ends included: 11.
             return Teilbetrag30Tage(0, false, f, d(2023, 1, 10), d(2023, 1, 20), eur(300)); }, eur(110), 11 / 30.0},
        {"mode 10, 2nd to 20th", [](double &f) {
             return Teilbetrag30Tage(0, false, f, d(2023, 1, 2), d(2023, 1, 20), eur(300)); }, eur(190), 19 / 30.0},
        {"mode 10, 2nd to the end", [](double &f) {
             return Teilbetrag30Tage(0, false, f, d(2023, 1, 2), d(2023, 1, 31), eur(300)); }, eur(290), 29 / 30.0},
        {"mode 10, 1st to 20th", [](double &f) {
             return Teilbetrag30Tage(0, false, f, d(2023, 1, 1), d(2023, 1, 20), eur(300)); }, eur(200), 20 / 30.0},
        {"mode 10, whole February", [](double &f) {
             return Teilbetrag30Tage(0, false, f, d(2023, 2, 1), d(2023, 2, 28), eur(300)); }, eur(300), 1.0},
        // Amount x days / divisor rounded once: a day rate rounded to cents first (10.33,
        // 15.51, 3.34) or to four decimals (3.3383) gives another cent.
        {"mode 10, 21 of 30 days", [](double &f) {
             return Teilbetrag30Tage(0, false, f, d(2024, 4, 10), d(2024, 4, 30), eur(310)); }, eur(217), 0.7},
        {"mode 10, 21 days of 100.15", [](double &f) {
             // 100.15 x 21 / 30 = 70.105, so 70.11; 21 x 3.34 would give 70.14 and 21 x 3.3383
             // only 70.10.
             return Teilbetrag30Tage(0, false, f, d(2024, 4, 10), d(2024, 4, 30), eur(100.15)); }, eur(70.11), 0.7},
        {"mode 8, 3 of 20 working days", [](double &f) {
             return Teilbetrag20Arbeitstage(BW, false, f, d(2023, 1, 2), d(2023, 1, 4), eur(310.10)); }, eur(46.52), 0.15},
        {"mode 8, 10th to 20th", [](double &f) {
             return Teilbetrag20Arbeitstage(BW, false, f, d(2023, 1, 10), d(2023, 1, 20), eur(200)); }, eur(90), 0.45},
        {"mode 8, 2nd to 20th", [](double &f) {
             return Teilbetrag20Arbeitstage(BW, false, f, d(2023, 1, 2), d(2023, 1, 20), eur(200)); }, eur(140), 0.7},
        {"mode 8, 16th to the end", [](double &f) {
             // To the month's end, the working days before the start are taken from 20: 2 to 5 and
             // 9 to 13 January are 9, which leaves 11.
             return Teilbetrag20Arbeitstage(BW, false, f, d(2023, 1, 16), d(2023, 1, 31), eur(200)); }, eur(110), 0.55},
        {"mode 8, new start on the 16th", [](double &f) {
             // With the new-start flag the working days of the period itself count: 12 from the
             // 16th on, so 12 / 20.
             return Teilbetrag20Arbeitstage(BW, true, f, d(2023, 1, 16), d(2023, 1, 31), eur(200)); }, eur(120), 0.6},
        {"mode 8, whole month", [](double &f) {
             return Teilbetrag20Arbeitstage(BW, false, f, d(2023, 1, 1), d(2023, 1, 31), eur(200)); }, eur(200), 1.0},
        {"mode 7, 10th to 20th", [](double &f) {
             return TeilbetragArbeitstage(BW, f, d(2023, 1, 10), d(2023, 1, 20), eur(100)); }, eur(42.86), 9 / 21.0},
        {"mode 5, from the 15th", [](double &f) {
             return TeilbetragHalberMonat(0, f, eur(100), d(2023, 1, 15), d(2023, 1, 31), TDateTime()); }, eur(50), 0.5},
        {"mode 5, from the 14th", [](double &f) {
             return TeilbetragHalberMonat(0, f, eur(100), d(2023, 1, 14), d(2023, 1, 31), TDateTime()); }, eur(100), 1},
        {"mode 5, inside the month", [](double &f) {
             // Neither the start by the 14th nor the end from the 15th is enough alone: a period
             // inside the month on both sides costs nothing here.
             return TeilbetragHalberMonat(0, f, eur(100), d(2023, 1, 10), d(2023, 1, 20), TDateTime()); }, eur(0), 0},
        {"mode 5, to the 15th", [](double &f) {
             return TeilbetragHalberMonat(0, f, eur(100), d(2023, 1, 1), d(2023, 1, 15), TDateTime()); }, eur(100), 1},
        {"mode 5, to the 14th", [](double &f) {
             return TeilbetragHalberMonat(0, f, eur(100), d(2023, 1, 1), d(2023, 1, 14), TDateTime()); }, eur(50), 0.5},
        {"mode 5, to the 14th, next from the 15th", [](double &f) {
             return TeilbetragHalberMonat(0, f, eur(100), d(2023, 1, 1), d(2023, 1, 14), d(2023, 1, 15)); }, eur(50), 0.5},
        {"mode 5, to the 13th, next from the 14th", [](double &f) {
             // The following period from the 14th is charged in full, so this one gives 0; with
             // the change on the 15th above, each side pays half. Either way the month is charged
             // once.
             return TeilbetragHalberMonat(0, f, eur(100), d(2023, 1, 1), d(2023, 1, 13), d(2023, 1, 14)); }, eur(0), 0},
        {"mode 9, 1st", [](double &f) { return TeilbetragStichtagHalb(15, false, f, eur(100), d(2023, 1, 1)); },
         eur(100), 1},
        {"mode 9, on the cut-off day", [](double &f) {
             return TeilbetragStichtagHalb(15, true, f, eur(100), d(2023, 1, 15)); }, eur(100), 1},
        {"mode 9, after it", [](double &f) { return TeilbetragStichtagHalb(15, true, f, eur(100), d(2023, 1, 16)); },
         eur(50), 0.5},
        {"mode 9, no new start", [](double &f) {
             // Without a new start, a begin after the 1st costs nothing, even before the cut-off
             // day.
             return TeilbetragStichtagHalb(15, false, f, eur(100), d(2023, 1, 10)); }, eur(0), 0},
        {"mode 11, late, new start", [](double &f) { return TeilbetragStichtag(15, true, f, eur(100), d(2023, 1, 16)); },
         eur(0), 0},
        {"mode 11, late", [](double &f) { return TeilbetragStichtag(15, false, f, eur(100), d(2023, 1, 16)); },
         eur(100), 1},
        {"mode 11, early, new start", [](double &f) {
             // The flag turns mode 11 round: a new start pays in full up to the 15th and nothing
             // after it, while without the flag the 16th pays in full and the 10th nothing.
             return TeilbetragStichtag(15, true, f, eur(100), d(2023, 1, 15)); }, eur(100), 1},
        {"mode 11, early", [](double &f) { return TeilbetragStichtag(15, false, f, eur(100), d(2023, 1, 10)); },
         eur(0), 0},
        {"mode 2, nothing to pay", [](double &f) { return TeilbetragMonatGerundet(3, f, Currency(), d(2023, 2, 1)); },
         Currency(), 3 / 28.0},
        {"mode 1, nothing to pay", [](double &f) { return TeilbetragJahrGerundet(3, f, Currency()); }, Currency(),
         36 / 365.0},
    };
    for (const Fall &fall : faelle) {
        // No case expects a negative factor, so a routine that leaves it unset fails, even where 0
        // is expected.
        double faktor = -1;
        EXPECT_EQ(fall.rechne(faktor), fall.betrag) << fall.name;
        EXPECT_DOUBLE_EQ(faktor, fall.faktor) << fall.name;
    }
}

TEST(Teilbetrag, DayCounts)
{
    // The same period counted both ways. The 31st alone gives 0 in both, as the days before it
    // already use up the 30 or the 20; 1 January alone is one day but, being a Sunday, no working
    // day.
    struct Fall { TDateTime von, bis; int tage30, arbeitstage20; };
    const Fall faelle[] = {
        {d(2023, 1, 16), d(2023, 1, 31), 15, 11},
        {d(2023, 1, 10), d(2023, 1, 20), 11, 9},
        {d(2023, 1, 2), d(2023, 1, 3), 2, 2},
        {d(2023, 1, 31), d(2023, 1, 31), 0, 0},
        {d(2023, 1, 1), d(2023, 1, 31), 30, 20},
        {d(2023, 1, 1), d(2023, 1, 1), 1, 0},
    };
    for (const Fall &fall : faelle) {
        double f = 0;
        EXPECT_EQ(Tage30Monat(0, f, fall.von, fall.bis), fall.tage30) << fall.von.toDate().day();
        // Has to come before the next call, which is handed the same f.
        EXPECT_DOUBLE_EQ(f, fall.tage30 / 30.0);
        EXPECT_EQ(Arbeitstage20Monat(BW, f, fall.von, fall.bis), fall.arbeitstage20) << fall.von.toDate().day();
    }
}

TEST(Teilbetrag, DayAmountsRoundedUpToTenCents)
{
    EXPECT_EQ(Tagessatz30(eur(100)), eur(3.33));
    EXPECT_EQ(Tagesbetrag30Aufgerundet(3, eur(100)), eur(10));
    // 370.20 / 30 = 12.34 goes up to 12.40, and the negative amount goes away from zero to -12.40.
    // 372 / 30 is exactly 12.40 and stays there.
    EXPECT_EQ(Tagesbetrag30Aufgerundet(1, eur(370.20)), eur(12.40));
    EXPECT_EQ(Tagesbetrag30Aufgerundet(1, eur(-370.20)), eur(-12.40));
    EXPECT_EQ(Tagesbetrag30Aufgerundet(1, eur(372)), eur(12.40));
    // Empty dates with a zero amount give zero.
    EXPECT_EQ(Tagesbetrag30(TDateTime(), 5, TDateTime(), Currency()), Currency());
}

}  // namespace
