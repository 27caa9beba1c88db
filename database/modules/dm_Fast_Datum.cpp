// The child date rules of the settings cache: school entry by federal state, the move from
// crèche to Kita, the end of after-school care, age bands, and the follow-ups of a child.

#include "dm_Fast.h"

#include "dm_OT.h"
#include "vz7_date.h"

namespace {

// A date moved by Count units (0 days, 1 weeks, 2 months, 3 years) forward or backward;
// months keep the day where the month has it (else its last day). 0 for any other unit.
TDateTime Verschieben(TDateTime Datum, int Einheit, int Count, bool Vorwaerts)
{
    // Backward is just a negative count, so one signed n serves all four units: 2 weeks backward
    // gives n = -2 and moves 14 days back.
    const int n = Vorwaerts ? Count : -Count;
    const QDate date = Datum.toDate();
    switch (Einheit) {
    case 0:
        return TDateTime::fromDate(date.addDays(n));
    case 1:
        return TDateTime::fromDate(date.addDays(7 * n));
    case 2:
        // The whole count goes into one call because the day is cut to the month's length: 31
        // January plus 2 months is 31 March, while two single steps would pass through the end of
        // February and lose the 31st.
        return TDateTime::fromDate(date.addMonths(n));
    case 3:
        return TDateTime::fromDate(date.addMonths(12 * n));
    default:
        return TDateTime();
    }
}

}  // namespace

TDateTime TdmFast::GetEinschulungsdatum(int StateCode, TDateTime Geburtsdatum) const
{
    const std::optional<TLand> land = TLand::AusNr(StateCode);
    // A number that AusNr does not know gives no state, and the general Schuleintritt rule answers
    // instead of a state's own.
    return land ? land->Schuleintritt(Geburtsdatum) : Schuleintritt(Geburtsdatum);
}

TDateTime TdmFast::GetEinschulungsdatumBL(TDateTime Geburtsdatum) const
{
    return FLand.Schuleintritt(Geburtsdatum);
}

TDateTime TdmFast::GetUebergangsdatum(TDateTime Geburtsdatum) const
{
    return MonatAnfangPlusMonate(ParInt(QStringLiteral("UEBERGANGMONATE")), Geburtsdatum);
}

TDateTime TdmFast::GetHortAbgangsdatum(TDateTime Geburtsdatum) const
{
    // 0 leaves the end to the rule of the state held in FLand; any other value takes Monatsende14,
    // which does not ask the state.
    if (ParInt(QStringLiteral("HORTABGANGMODUS")) != 0)
        return Monatsende14(Geburtsdatum);
    return FLand.HortEnde(Geburtsdatum);
}

// Only U and K are tested. Every other kind, an empty text included, gets the end of after-school
// care.
TDateTime TdmFast::GetBetreuungsende(const QString &Betreuungsart, TDateTime Geburtsdatum) const
{
    if (Betreuungsart == QLatin1String("U"))
        return GetUebergangsdatum(Geburtsdatum);
    if (Betreuungsart == QLatin1String("K"))
        return GetEinschulungsdatumBL(Geburtsdatum);
    return GetHortAbgangsdatum(Geburtsdatum);
}

// Not const, because the lookup of the fee type may first have to load it into the cache.
TDateTime TdmFast::GetBetreuungsendeBeitrag(int BeitragId, TDateTime Geburtsdatum)
{
    QString betreuung;
    GetBeitragBetreuung(BeitragId, betreuung);
    return GetBetreuungsende(betreuung, Geburtsdatum);
}

// Both limits belong to the higher band: 23 months give 1, 24 to 35 give 2, and from 36 on the
// kind decides between 3 and 4. The numbers are the ones GetAltersgruppeText turns into words.
int TdmFast::GetAltersgruppe(const QString &Betreuungsart, TDateTime Von, TDateTime Bis) const
{
    const int monate = MonateZwischen(Von, Bis);
    if (monate < 24)
        return 1;
    if (monate < 36)
        return 2;
    return Betreuungsart == QLatin1String("H") ? 4 : 3;
}

void TdmFast::GetAltersgruppeText(int Gruppe, QString &Text) const
{
    switch (Gruppe) {
    case 1:
        Text = QStringLiteral("0 - unter 2 Jahre");
        break;
    case 2:
        Text = QStringLiteral("2 - unter 3 Jahre");
        break;
    case 3:
        Text = QStringLiteral("3 - Schuleintritt");
        break;
    case 4:
        Text = QStringLiteral("Hort");
        break;
    default:
        Text.clear();
    }
}

// Walks the rules in mWVUser_K, derives a due date from the child's event and the rule's offset,
// and returns how many follow-ups NeueWiedervorlage reported with a non-zero result. The walk
// moves the cursor of mWVUser_K.
int TdmFast::ErzeugeKindWiedervorlagen(FbQuery &Query, int KindId, int KitaId, TDateTime Geburtsdatum)
{
    int created = 0;
    if (!mWVUser_K.isOpen())
        return 0;
    const auto intField = [this](const char *Name) { return mWVUser_K.field(QLatin1String(Name)).asInt(); };
    for (mWVUser_K.first(); !mWVUser_K.eof(); mWVUser_K.next()) {
        TDateTime ereignis;
        switch (intField("EREIGNIS")) {
        case 1:
            ereignis = Geburtsdatum;
            break;
        case 2:
            ereignis = GetUebergangsdatum(Geburtsdatum);
            break;
        case 3:
            ereignis = GetEinschulungsdatumBL(Geburtsdatum);
            break;
        case 4:
            ereignis = GetHortAbgangsdatum(Geburtsdatum);
            break;
        default:
            break;
        }
        // Stays unset for an unknown EREIGNIS or an event without a date; the comparison with
        // today below then drops the rule.
        TDateTime faellig;
        if (ereignis.isSet())
            faellig = Verschieben(ereignis, intField("EINHEIT"), intField("ZEITPUNKT"), intField("VORNACH") == 1);
        // A rule with KITA_ID 0 holds for every facility, any other only for its own.
        const int regelKita = intField("KITA_ID");
        if (regelKita != 0 && regelKita != KitaId)
            continue;
        // Only past dates are dropped; a follow-up due today is still created.
        if (AktDatum() > faellig)
            continue;
        if (dmOT().NeueWiedervorlage(Query, KindId, QStringLiteral("K"), faellig, intField("WVGRUND"),
                                     mWVUser_K.field(QStringLiteral("KURZ")).asText(),
                                     mWVUser_K.field(QStringLiteral("BEZ")).asText(), intField("ID"))
            != 0)
            ++created;
    }
    return created;
}
