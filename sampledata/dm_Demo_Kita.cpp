// Sample groups with their opening slots and sample inventory with its inspections. One row per
// call, every value bound, in the caller's transaction.
#include "dm_Demo.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {
QStringList KitaSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }
void KitaBindeId(FbQuery &q, const char *Name, int Wert) { SetParamInteger(q, QString::fromLatin1(Name), Wert); }
void KitaBindeDatum(FbQuery &q, const char *Name, TDateTime Wert)
{
    SetParamDate(q, QString::fromLatin1(Name), Wert);
}
void KitaBindeText(FbQuery &q, const char *Name, const QString &Wert)
{
    SetParamString(q, QString::fromLatin1(Name), Wert);
}
void KitaBindeBetrag(FbQuery &q, const char *Name, Currency Wert)
{
    SetParamCurrency(q, QString::fromLatin1(Name), Wert);
}

struct TKitaOeffnung {
    const char *Von, *Bis, *Bez;
};
constexpr TKitaOeffnung KitaOeffnungen[] = {
    {"0600", "0700", "Auffanggruppe"}, {"0700", "1200", "Frühdienst"},  {"1200", "1300", "Auffanggruppe"},
    {"1300", "1600", "Spätdienst"},    {"1600", "1800", "Auffanggruppe"},
};

bool KitaFeiertagIrgendwo(TDateTime Datum)
{
    for (int land = 0; land < 16; ++land) {
        QString name;
        FeiertagName(static_cast<TBundesLand>(land), name, Datum);
        if (!name.isEmpty())
            return true;
    }
    return false;
}

// The first day on or after Datum that is a public holiday in none of the sixteen states.
TDateTime KitaOhneFeiertag(TDateTime Datum)
{
    while (KitaFeiertagIrgendwo(Datum))
        Datum = Datum + 1;
    return Datum;
}
}  // namespace

int TdmDemo::_NeueGruppe(int KitaId, const QString &Gruppe, const QString &Kurz, int Art500Id, const QString &MbArt)
{
    QStringList spalten = KitaSpalten("KITA_ID GRUPPE KURZ MAXANZ MAXANZT MAXANZB NURVORMITT ART500_ID ERFASSTAM "
                                      "RAUMFLAECHE FARBE");
    if (!MbArt.isEmpty())
        spalten << QStringLiteral("MBART");
    const int id = Einfuegen(QStringLiteral("QJ_GRUPPE"), spalten, [&](FbQuery &q, int) {
        KitaBindeId(q, "KITA_ID", KitaId);
        KitaBindeText(q, "GRUPPE", Gruppe);
        KitaBindeText(q, "KURZ", Kurz);
        KitaBindeId(q, "MAXANZ", 16);
        KitaBindeId(q, "MAXANZT", 10);
        KitaBindeId(q, "MAXANZB", 2);
        KitaBindeText(q, "NURVORMITT", QStringLiteral("N"));
        KitaBindeId(q, "ART500_ID", Art500Id);
        KitaBindeDatum(q, "ERFASSTAM", AktDatumZeit());
        KitaBindeBetrag(q, "RAUMFLAECHE", Currency::fromDouble(25.25));
        SetParamInteger(q, QStringLiteral("FARBE"), NextDemoFarbe());
        if (!MbArt.isEmpty())
            KitaBindeText(q, "MBART", MbArt);
    });
    int lfdNr = 0;
    for (const TKitaOeffnung &slot : KitaOeffnungen) {
        ++lfdNr;
        const QStringList slotSpalten = KitaSpalten("GRUPPE_ID LFDNR VON BIS KURZ BEZ");
        Einfuegen(QStringLiteral("QJ_GRUPPEOEFF"), slotSpalten, [&](FbQuery &q, int) {
            KitaBindeId(q, "GRUPPE_ID", id);
            SetParamInteger(q, QStringLiteral("LFDNR"), lfdNr);
            KitaBindeText(q, "VON", QString::fromLatin1(slot.Von));
            KitaBindeText(q, "BIS", QString::fromLatin1(slot.Bis));
            KitaBindeText(q, "KURZ", QStringLiteral("Mo-Fr"));
            KitaBindeText(q, "BEZ", QString::fromUtf8(slot.Bez));
        });
    }
    return id;
}

int TdmDemo::_NeuesInventar(int KitaId, int Anz, TDateTime Eingang, const QString &Einheit, const QString &Kurz,
                            const QString &Bez, Currency Preis, int Art, int Standort, int Intervall, int Hersteller,
                            int Lieferant)
{
    const TDateTime eingang = KitaOhneFeiertag(Eingang);
    const int id = Einfuegen(QStringLiteral("QJ_INVENTAR"),
                             KitaSpalten("KITA_ID KURZ BEZ NUMMER ART EIGENTUM INTERVALL STANDORT ABSCHREIBUNG "
                                         "HERSTELLER LIEFERANT ANZ EINHEIT DATEINGANG DATRECHNUNG PREIS"),
                             [&](FbQuery &q, int Id) {
                                 KitaBindeId(q, "KITA_ID", KitaId);
                                 KitaBindeText(q, "KURZ", Kurz);
                                 KitaBindeText(q, "BEZ", Bez);
                                 KitaBindeText(q, "NUMMER", QStringLiteral("%1").arg(Id, 4, 10, QLatin1Char('0')));
                                 KitaBindeId(q, "ART", Art);
                                 KitaBindeId(q, "EIGENTUM", fEigentum);
                                 KitaBindeId(q, "INTERVALL", Intervall);
                                 KitaBindeId(q, "STANDORT", Standort);
                                 KitaBindeId(q, "ABSCHREIBUNG", fAbschreibung);
                                 KitaBindeId(q, "HERSTELLER", Hersteller);
                                 KitaBindeId(q, "LIEFERANT", Lieferant);
                                 SetParamIntegerNotNull(q, QStringLiteral("ANZ"), Anz);
                                 KitaBindeText(q, "EINHEIT", Einheit);
                                 KitaBindeDatum(q, "DATEINGANG", eingang);
                                 KitaBindeDatum(q, "DATRECHNUNG", KitaOhneFeiertag(eingang + 2));
                                 KitaBindeBetrag(q, "PREIS", Preis);
                             });
    NaechsteInspektion(id);
    TDateTime d = eingang + 28;
    for (int n = 1; d.isSet() && d < AktDatum(); ++n) {
        d = KitaOhneFeiertag(d - 7);
        const TDateTime datum = d - 7;
        Einfuegen(QStringLiteral("QJ_INVINSP"), KitaSpalten("INVENTAR_ID DATUM KURZ"), [&](FbQuery &q, int) {
            KitaBindeId(q, "INVENTAR_ID", id);
            KitaBindeDatum(q, "DATUM", datum);
            KitaBindeText(q, "KURZ", QStringLiteral("%1. Inspektion").arg(n));
        });
        d = NaechsteInspektion(id);
    }
    return id;
}

TDateTime TdmDemo::NaechsteInspektion(int InventarId)
{
    dmOT().SetInventarNaechsteInspektion(dt, InventarId);
    const TDateTime naechste = dt.eof() ? TDateTime() : dt.field(QStringLiteral("ANEXTINSP")).asDateTime();
    dt.close();
    return naechste;
}
