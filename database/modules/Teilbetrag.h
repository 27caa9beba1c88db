#pragma once

#include "Currency.h"
#include "TDateTime.h"
#include "TLand.h"

// The partial-month charges: the share of a monthly amount that a contract covering only part
// of a month pays, by the contract's calculation mode. Each routine returns the amount and
// sets Faktor, the share of the month it applied (1.0 unless it says otherwise); an amount of
// 0 gives 0. Von and Bis lie in one month. "Rounded" keeps four decimals (halves to even);
// "in cents" rounds to two decimals with halves away from zero (RoundMoney).

// --- Day rates ---------------------------------------------------------------------------

// Mode 1: Faktor Tage x 12 / 365; Tage x (Betrag x 12 / 365 in cents).
Currency TeilbetragJahrGerundet(int Tage, double &Faktor, Currency Betrag);
// Mode 6: as mode 1 with the day rate kept to four decimals.
Currency TeilbetragJahr(int Tage, double &Faktor, Currency Betrag);
// Mode 2: Faktor Tage / days of Von's month; Tage x (Betrag / days of the month in cents).
Currency TeilbetragMonatGerundet(int Tage, double &Faktor, Currency Betrag, TDateTime Von);
// Mode 4: as mode 2 with the day rate kept to four decimals.
Currency TeilbetragMonat(int Tage, double &Faktor, Currency Betrag, TDateTime Von);
// Mode 12: Faktor Tage / 30; Betrag x Faktor in cents.
Currency Teilbetrag30TageFaktor(int Tage, double &Faktor, Currency Betrag);

// --- Months of 30 days and of 20 working days --------------------------------------------

// The days of Von..Bis in a month counted as 30 days: 30 for the whole month; for a part
// running to the month's end 30 minus the days before Von; for any other part its own
// calendar days (10th to 20th: 11), at most 30. Faktor days / 30.
int Tage30Monat(int Unbenutzt, double &Faktor, TDateTime Von, TDateTime Bis);
// Mode 10: below 30 days Betrag x days / 30 in cents (rounded once), else Betrag.
Currency Teilbetrag30Tage(int Unbenutzt, bool Schalter, double &Faktor, TDateTime Von, TDateTime Bis,
                          Currency Betrag);
// The working days (Monday to Friday without the state's holidays) of Von..Bis in a month
// counted as 20: 20 for the whole month; for a part running to the month's end 20 minus the
// working days before Von; for any other part its own working days, at most 20. Faktor / 20.
int Arbeitstage20Monat(TLand Land, double &Faktor, TDateTime Von, TDateTime Bis);
// The working days of Von..Bis, at most 20 (20 for the whole month). Faktor / 20.
int Arbeitstage20Voll(TLand Land, double &Faktor, TDateTime Von, TDateTime Bis);
// Mode 8: days of Arbeitstage20Voll (Schalter, a new start) or Arbeitstage20Monat; below 20
// Betrag x days / 20 in cents (rounded once), else Betrag.
Currency Teilbetrag20Arbeitstage(TLand Land, bool Schalter, double &Faktor, TDateTime Von,
                                 TDateTime Bis, Currency Betrag);
// Working days of Von..Bis divided by those of Von's whole month.
double ArbeitstageAnteil(TLand Land, TDateTime Von, TDateTime Bis);
// Mode 7: Faktor ArbeitstageAnteil; Betrag x Faktor in cents.
Currency TeilbetragArbeitstage(TLand Land, double &Faktor, TDateTime Von, TDateTime Bis,
                               Currency Betrag);

// --- Half months and cut-off days -----------------------------------------------------------

// Mode 5: a part inside the month charges nothing; a part to the month's end the whole amount
// when it starts before the 15th, else half; a part from the 1st ending earlier: when the next
// contract starts the day after Bis, half from an end on the 14th on, else nothing; otherwise
// the whole amount from an end on the 15th on, else half. Betrag x Faktor rounded.
Currency TeilbetragHalberMonat(int Unbenutzt, double &Faktor, Currency Betrag, TDateTime Von, TDateTime Bis,
                               TDateTime NaechsterVon);
// Mode 9: a start on the 1st pays the whole amount; a later start with Schalter (a new start)
// the whole amount up to the cut-off day Stichtag, half after it; without Schalter nothing.
Currency TeilbetragStichtagHalb(int Stichtag, bool Schalter, double &Faktor, Currency Betrag, TDateTime Von);
// Mode 11: a start after the cut-off day pays nothing with Schalter and the whole amount
// without; a start up to it the whole amount with Schalter and nothing without.
Currency TeilbetragStichtag(int Stichtag, bool Schalter, double &Faktor, Currency Betrag, TDateTime Von);

// --- Day amounts rounded up to ten cents ------------------------------------------------

// Betrag / 30 in cents.
Currency Tagessatz30(Currency Betrag);
// Tage x Tagessatz30, moved away from zero to the next multiple of 0.10 (12.34 -> 12.40,
// -12.34 -> -12.40).
Currency Tagesbetrag30Aufgerundet(int Tage, Currency Betrag);
// 0 for Betrag 0, else Tagesbetrag30Aufgerundet; Von and Bis are not used.
Currency Tagesbetrag30(TDateTime Von, int Tage, TDateTime Bis, Currency Betrag);
