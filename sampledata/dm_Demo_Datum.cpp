// Demo dates with the set's month shift, random dates and rotating picks of the toolkit.

#include "dm_Demo.h"

#include "DemoZufall.h"
#include "TLand.h"
#include "dm_Fast.h"
#include "vz7_const.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QDate>

#include <initializer_list>

namespace {

// Sample dates are moved by whole calendar months so that a set written for one year lands in the
// current one. _SetDemoDatum has to run first with a date: it stores the shift and the flag that
// _StrToDemoDate demands, and _DemoDateToStr applies the same shift backwards. Other helpers work
// from today's date plus a random number of days. The rotating picks keep their counters in the
// object, so successive calls walk through the values in turn.
const QString DemoModul = QStringLiteral("dm_Demo");
// The top-level domain "example" is reserved, so the generated addresses belong to no real
// mailbox.
const QString DemoMailDomain = QStringLiteral("kita-beispiel.example");

// Calendar months, the day clipped to the target month; a date not above 0 stays as it is.
TDateTime DemoMonateVerschieben(TDateTime Datum, int Monate)
{
    if (!Datum.isSet())
        return Datum;
    // Clipping means that a shift there and back can lose days: 31 January plus one month is 28 or
    // 29 February, and minus one month gives 28 or 29 January.
    return TDateTime::fromDate(Datum.toDate().addMonths(Monate));
}

// Counter + 1, after the last value back to the first; the value at the new counter.
int DemoRotieren(int &Nr, std::initializer_list<int> Werte)
{
    // A counter of 0 yields the first value; with three values, 3 becomes 4 and wraps to 1. The
    // counter must not be negative and the list not empty.
    ++Nr;
    if (Nr > int(Werte.size()))
        Nr = 1;
    return *(Werte.begin() + (Nr - 1));
}

// The routine of care kind "U", "K" or "H" (any case, trimmed); another raises Routine + the kind.
template <typename R>
R DemoNachBetreuung(TdmDemo &Demo, const QString &Betreuung, const QString &Routine, R (TdmDemo::*U)(),
                    R (TdmDemo::*K)(), R (TdmDemo::*H)())
{
    if (SameTextTrim(Betreuung, QStringLiteral("U")))
        return (Demo.*U)();
    if (SameTextTrim(Betreuung, QStringLiteral("K")))
        return (Demo.*K)();
    if (SameTextTrim(Betreuung, QStringLiteral("H")))
        return (Demo.*H)();
    // No return follows, so this relies on RaiseInternalError not coming back.
    RaiseInternalError(DemoModul, Routine + Betreuung);
}

}  // namespace

void TdmDemo::_SetDemoDatum(const QString &Datum, bool OhneVerschiebung)
{
    // Cleared first and set again only at the end, so a date that raises an error leaves
    // _StrToDemoDate locked.
    fMitDemoDatum = false;
    if (Datum.trimmed().isEmpty()) {
        fMonatsVersatz = 0;
        fDemoJahr = TDateTime();
        return;
    }
    const TDateTime datum = StrToDateDefault(Datum, TDateTime());
    if (!datum.isSet())
        RaiseInternalError(DemoModul, QStringLiteral("_SetDemoDatum(") + Datum + QStringLiteral(") ist falsch."));
    // Only the year of the given date counts: 15.06.2010 becomes 01.01.2010.
    fDemoJahr = JahrAnfang(datum);
    // Both ends are starts of a year, so the shift is a multiple of 12 and dates keep their month:
    // from 2010 to 2024 it is 168.
    fMonatsVersatz = OhneVerschiebung ? 0 : MonateZwischen(fDemoJahr, AktJahrAnfang());
    // The limits lie ten years either side of the unshifted year, for 2010 at 01.01.2000 and
    // 01.01.2020.
    fDatumMin = DemoMonateVerschieben(fDemoJahr, -120);
    fDatumMax = DemoMonateVerschieben(fDemoJahr, 120);
    fMitDemoDatum = true;
}

TDateTime TdmDemo::_StrToDemoDate(const QString &Text)
{
    if (!fMitDemoDatum)
        RaiseInternalError(DemoModul, QStringLiteral("Es darf nicht mit _StrToDemoDate() gearbeitet werden."));
    // Empty text is a valid "no date"; only text that cannot be read as a date raises an error.
    if (Text.isEmpty())
        return TDateTime();
    const TDateTime datum = StrToDateDefault(Text, TDateTime());
    if (!datum.isSet())
        RaiseInternalError(DemoModul, QStringLiteral("_StrToDemoDate(") + Text + QStringLiteral(") ist falsch."));
    return DemoMonateVerschieben(datum, fMonatsVersatz);
}

QString TdmDemo::_DemoDateToStr(TDateTime Datum)
{
    return DateToStrOrEmpty(DemoMonateVerschieben(Datum, -fMonatsVersatz));
}

bool TdmDemo::_DemoDatumImJahr(TDateTime Datum)
{
    // Expects a date as written in the set, not yet shifted.
    return DemoMonateVerschieben(Datum, fMonatsVersatz) <= AktJahrEnde();
}

TDateTime TdmDemo::_AktMonatMinus(int Monate) { return DemoMonateVerschieben(AktMonatAnfang(), -Monate); }

TDateTime TdmDemo::_MonatsEndeNach(int Monate, int Anzahl)
{
    if (Anzahl == 0)
        return TDateTime();
    // The starting month counts as the first one, hence the minus 1: in June, Monate 3 and Anzahl
    // 2 give March, then April, and so 30 April.
    return MonatEnde(DemoMonateVerschieben(_AktMonatMinus(Monate), Anzahl - 1));
}

// Starts two years back and adds up to about a year, giving children of about one; the next
// routine starts five years back, for about four.
TDateTime TdmDemo::_ZufallGebU() { return DemoMonateVerschieben(AktDatum(), -24) + DemoZufall().Zahl(365); }

TDateTime TdmDemo::_ZufallGebK() { return DemoMonateVerschieben(AktDatum(), -60) + DemoZufall().Zahl(365); }

TDateTime TdmDemo::_ZufallGebH()
{
    TDateTime von, bis;
    TLand::AusId(_GetBundeslandIndex())->Schulanfaenger(von, bis, AktDatum());
    // Only the upper bound of the school starters is used. The doubled random number goes back
    // over about two years in steps of two days.
    return bis + 1 - 2 * DemoZufall().Zahl(365);
}

TDateTime TdmDemo::_Geb(const QString &Betreuung)
{
    return DemoNachBetreuung(*this, Betreuung, QStringLiteral("_Geb:"), &TdmDemo::_ZufallGebU, &TdmDemo::_ZufallGebK,
                             &TdmDemo::_ZufallGebH);
}

TDemoGebVonBis TdmDemo::_GebVonBisU()
{
    const TDateTime geb = _ZufallGebU();
    // Care ends the day before the transition date, on which the period of _GebVonBisK begins;
    // _GebVonBisH in turn begins the day after school entry. For one birth date the three periods
    // do not overlap.
    return {geb, MonatAnfangPlusMonate(12, geb), dmFast().GetUebergangsdatum(geb) - 1};
}

TDemoGebVonBis TdmDemo::_GebVonBisK()
{
    const TDateTime geb = _ZufallGebK();
    return {geb, dmFast().GetUebergangsdatum(geb), dmFast().GetEinschulungsdatum(fBundesland, geb)};
}

TDemoGebVonBis TdmDemo::_GebVonBisH()
{
    const TDateTime geb = _ZufallGebH();
    return {geb, dmFast().GetEinschulungsdatum(fBundesland, geb) + 1, dmFast().GetHortAbgangsdatum(geb)};
}

TDemoGebVonBis TdmDemo::_GebVonBis(const QString &Betreuung)
{
    return DemoNachBetreuung(*this, Betreuung, QStringLiteral("_GebVonBis:"), &TdmDemo::_GebVonBisU,
                             &TdmDemo::_GebVonBisK, &TdmDemo::_GebVonBisH);
}

TDateTime TdmDemo::_ZufallArbeitstag(TDateTime Monatsanfang)
{
    const TBundesLand land = TBundesLand(_GetBundeslandIndex());
    TDateTime tag = Monatsanfang + DemoZufall().Zahl(TageImMonat(Monatsanfang));
    // Moves forward only, so a draw at the end of a month can land in the next one.
    while (!IsArbeitstag(2, land, tag))
        tag = tag + 1;
    return tag;
}

int TdmDemo::_NextArzt() { return DemoRotieren(fArztNr, {fArzt1, fArzt2, fArzt3}); }

int TdmDemo::_NextKrankenkasse() { return DemoRotieren(fKrankenkasseNr, {fKrankenkasse1, fKrankenkasse2, fKrankenkasse3}); }

int TdmDemo::_NextAnmeldekriterium()
{
    return DemoRotieren(fAnmeldekriteriumNr,
                        {fAnmeldekriterium1, fAnmeldekriterium2, fAnmeldekriterium3, fAnmeldekriterium4});
}

int TdmDemo::_NextKriterium() { return DemoRotieren(fKriteriumNr, {fKriterium1, fKriterium2, fKriterium3, fKriterium4}); }

QString TdmDemo::_NextBLZ() { return NextDemoBLZ(); }

QString TdmDemo::_ZufallNachname() { return NextDemoNachname().left(60); }

QString TdmDemo::_ZufallVornameW() { return NextDemoVornameW().left(60); }

QString TdmDemo::_ZufallVornameM() { return NextDemoVornameM().left(60); }

QString TdmDemo::_JoinKurz(const QString &Text1, const QString &Text2) { return JoinCommaTrimmed(Text1, Text2).left(60); }

QString TdmDemo::_MachEmail(const QString &Text)
{
    QString name = Text.toLower();
    // "Anna M. Muster" becomes "annammuster" before the domain is added; other characters stay as
    // they are.
    name.remove(u' ').remove(u'@').remove(u'.');
    return name + u'@' + DemoMailDomain;
}

int TdmDemo::_GetBundeslandIndex() { return BundeslandNrToIndex(fBundesland); }

QString TdmDemo::_SystemdatumText() { return DateToStrOrEmpty(AktDatum()); }

QString TdmDemo::_QuartalEndeText() { return DateToStrOrEmpty(QuartalEnde(AktDatum())); }

TDateTime TdmDemo::_DD(int Jahr)
{
    const int tag = DemoZufall().Zahl(364);
    const QString text = QStringLiteral("01.01.") + QString::number(Jahr);
    // With a demo date active the year is shifted too: at 168 months, 2010 gives a day in 2024.
    const TDateTime anfang = fMitDemoDatum ? _StrToDemoDate(text) : StrToDateDefault(text, TDateTime());
    if (!anfang.isSet())
        RaiseInternalError(DemoModul, QStringLiteral("_DD(%1)%2 %3").arg(Jahr).arg(text).arg(tag + 1));
    return JahrAnfang(anfang) + tag;
}

QString TdmDemo::_DDText(int Jahr) { return DateToStrOrEmpty(_DD(Jahr)); }

TDateTime TdmDemo::_GebAlter(int Alter)
{
    // Goes back one year more than the age and then forward by up to a year: for 33 it starts 408
    // months ago, so the person is still 33 today.
    return DemoMonateVerschieben(AktDatum(), -(Alter + 1) * 12) + DemoZufall().Zahl(365);
}

QString TdmDemo::_GebAlterText(int Alter)
{
    // Takes off the shift as well, because _StrToDemoDate adds it again when the text is read: 33
    // years at a shift of 168 start 576 months back.
    return DateToStrOrEmpty(DemoMonateVerschieben(AktDatum(), -(Alter + 1) * 12 - fMonatsVersatz) +
                            DemoZufall().Zahl(365));
}
