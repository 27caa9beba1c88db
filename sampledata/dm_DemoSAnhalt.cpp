// The sample set of Saxony-Anhalt: fee kinds of crèche, kindergarten and after-school care and
// households whose siblings pay the full fee, 60 % of another kind's fee or nothing.

#include "dm_DemoSAnhalt.h"

#include "vz7_date.h"

#include <QDate>

namespace {

constexpr int SAnhaltLand = 14;
constexpr int SAnhaltKita = 801;
// SANHALT_60VON: the full fee, or free.
constexpr int SAnhaltVoll = 0, SAnhaltFrei = -1;

using TSAnhaltBeitrag = int TdmDemoSAnhalt::*;

// A fee kind of the fee table: one row of any income with its fee and unreduced fee.
struct TSAnhaltBeitragsart {
    const char *Art;
    const char *Bez;
    const char *Betreuung;
    qint64 BeitragCent, UngekuerztCent;
    TSAnhaltBeitrag Feld;
};

constexpr TSAnhaltBeitragsart SAnhaltBeitragsarten[] = {
    {"U07", "Krippe 7 Stunden", "U", 15000, 40000, &TdmDemoSAnhalt::fBeitragU07},
    {"U09", "Krippe 9 Stunden", "U", 17000, 40000, &TdmDemoSAnhalt::fBeitragU09},
    {"K07", "Kindergarten 7 Stunden", "K", 14000, 30000, &TdmDemoSAnhalt::fBeitragK07},
    {"K09", "Kindergarten 9 Stunden", "K", 16000, 30000, &TdmDemoSAnhalt::fBeitragK09},
    {"K45", "Kindergarten 45 Stunden", "K", 12800, 30000, &TdmDemoSAnhalt::fBeitragK45},
    {"H05", "Hort 5 Stunden", "H", 8000, 10000, &TdmDemoSAnhalt::fBeitragH05},
    {"H07", "Hort 7 Stunden", "H", 9000, 10000, &TdmDemoSAnhalt::fBeitragH07},
};

// A contract's fee kind and its sibling rule: the kind whose fee caps it (Deckel), else Regel
// (full fee or free).
struct TSAnhaltVertrag {
    TSAnhaltBeitrag Beitrag;
    int Regel;
    TSAnhaltBeitrag Deckel;
};

// A child of households A and B: its care kind, or the dates of the child before it (a twin).
struct TSAnhaltGeschwister {
    const char *Haushalt;
    const char *Betreuung;
    bool Zwilling;
    TSAnhaltVertrag Vertrag;
};

constexpr TSAnhaltGeschwister SAnhaltGeschwisterKinder[] = {
    {"UKK", "U", false, {&TdmDemoSAnhalt::fBeitragU09, SAnhaltFrei, nullptr}},
    {"UKK", "K", false, {&TdmDemoSAnhalt::fBeitragK09, SAnhaltVoll, nullptr}},
    {"UKK", "K", true, {&TdmDemoSAnhalt::fBeitragK09, 0, &TdmDemoSAnhalt::fBeitragK09}},
    {"UKH", "U", false, {&TdmDemoSAnhalt::fBeitragU09, 0, &TdmDemoSAnhalt::fBeitragK09}},
    {"UKH", "K", false, {&TdmDemoSAnhalt::fBeitragK09, SAnhaltVoll, nullptr}},
    {"UKH", "H", false, {&TdmDemoSAnhalt::fBeitragH07, SAnhaltVoll, nullptr}},
};

// A child of fixed birth date with a contract from 1 January to 31 July and, when given, one
// from 1 August to 31 December; without the second it leaves on 31 July.
struct TSAnhaltBeispiel {
    const char *Haushalt;
    const char *Vorname;
    int Jahr, Monat, Tag;
    TSAnhaltVertrag BisJuli, AbAugust;
};

constexpr TSAnhaltVertrag SAnhaltKeinVertrag{nullptr, 0, nullptr};

constexpr TSAnhaltBeispiel SAnhaltBeispielKinder[] = {
    {"Beispiel 7 Monate", "Lena", 2008, 11, 9, {&TdmDemoSAnhalt::fBeitragK07, SAnhaltVoll, nullptr}, SAnhaltKeinVertrag},
    {"Beispiel 7 Monate", "Marie", 2012, 3, 24, {&TdmDemoSAnhalt::fBeitragU07, 0, &TdmDemoSAnhalt::fBeitragK07},
     SAnhaltKeinVertrag},
    {"Beispiel 12 Monate", "Sophie", 2008, 2, 8, {&TdmDemoSAnhalt::fBeitragK45, SAnhaltVoll, nullptr},
     {&TdmDemoSAnhalt::fBeitragH05, SAnhaltVoll, nullptr}},
    {"Beispiel 12 Monate", "Emma", 2010, 5, 30, {&TdmDemoSAnhalt::fBeitragK45, 0, &TdmDemoSAnhalt::fBeitragK45},
     {&TdmDemoSAnhalt::fBeitragK45, SAnhaltVoll, nullptr}},
    {"Beispiel 12 Monate", "Mia", 2010, 5, 30, {&TdmDemoSAnhalt::fBeitragK45, SAnhaltFrei, nullptr},
     {&TdmDemoSAnhalt::fBeitragK45, 0, &TdmDemoSAnhalt::fBeitragK45}},
};

QString SAnhaltText(const char *Text) { return QString::fromUtf8(Text); }
TDateTime SAnhaltTag(int Jahr, int Monat, int Tag) { return TDateTime::fromDate(QDate(Jahr, Monat, Tag)); }
// The value of SANHALT_60VON of the contract.
int SAnhaltRegel(const TdmDemoSAnhalt &Demo, const TSAnhaltVertrag &Vertrag)
{
    return Vertrag.Deckel ? Demo.*Vertrag.Deckel : Vertrag.Regel;
}

}  // namespace

TdmDemoSAnhalt::TdmDemoSAnhalt(FbTransaction &Transaction) : TdmDemo(Transaction) {}

bool TdmDemoSAnhalt::Erzeugen(const TDemodaten_Record &Set)
{
    return Set.Nr == 27 && _SAnhaltBeitragsberechnung();
}

bool TdmDemoSAnhalt::_SAnhaltBeitragsberechnung()
{
    // No literal date is shifted. The ready-made staff members read their birth dates as literal
    // dates, which an empty demo date forbids, so the working year is named without a shift.
    _SetDemoDatum(_SystemdatumText(), true);
    const int ergebnis = _DemoInit(SAnhaltLand);
    fKreisSA = _GetAdr(QStringLiteral("C"), QStringLiteral("Landkreis Harz"));
    fStadtSA = _GetAdr(QStringLiteral("G"), QStringLiteral("Burgstadt"));
    _SetAdrInt(fStadtSA, QStringLiteral("LANDKREIS_ID"), fKreisSA);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    _SetParBool(QStringLiteral("BEHINDAUSHIS"), true);

    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Stadt Burgstadt"));
    const int ort = _GetBeitabort(QStringLiteral("SA_1"), QStringLiteral("Burgstadt"));
    _SAnhaltBeitraege(ort);

    _NeueKita(SAnhaltKita, QStringLiteral("Kita Brockenblick"), ort, traeger, 0, 0, 0, 0, QString(), QString());
    _NeueMitarbeiterin42(SAnhaltKita);
    _NeueMitarbeiterin31(SAnhaltKita);
    _NeueMitarbeiterin31(SAnhaltKita);

    SAnhaltGeschwister(SAnhaltKita);
    SAnhaltBeispiele(SAnhaltKita);
    return ergebnis != 0;
}

void TdmDemoSAnhalt::_SAnhaltBeitraege(int Ort)
{
    const QDate jahr = AktJahrAnfang().toDate();
    const int beiOrt = _InsBeiOrt(Ort, 15, TDateTime::fromDate(jahr.addMonths(-48)),
                                  TDateTime::fromDate(jahr.addMonths(120)), false, false, true, false, 1, 1);
    for (const TSAnhaltBeitragsart &b : SAnhaltBeitragsarten) {
        const int id = _InsBeitrag(Ort, SAnhaltText(b.Betreuung), SAnhaltText(b.Art), SAnhaltText(b.Bez));
        _InsBeiTab(beiOrt, id, Currency(), Currency::fromCents(99999999), Currency::fromCents(b.BeitragCent), 1,
                   QStringLiteral("N"), Currency(), QString(), Currency::fromCents(b.UngekuerztCent));
        this->*b.Feld = id;
    }
}

void TdmDemoSAnhalt::SAnhaltVertrag(int EltId, int KindId, int BeitragId, int KitaId, TDateTime Von, TDateTime Bis,
                                    int Regel60)
{
    _SetKindHisSAnhalt60(_NeuerVertrag(EltId, KindId, BeitragId, KitaId, QStringLiteral("B"), Von, Bis), Regel60);
}

void TdmDemoSAnhalt::SAnhaltGeschwister(int KitaId)
{
    const TDateTime beginn = AktMonatAnfang();
    QString haushalt;
    int elt = 0, eb1 = 0, eb2 = 0;
    TDemoGebVonBis daten;
    for (const TSAnhaltGeschwister &k : SAnhaltGeschwisterKinder) {
        const QString name = SAnhaltText(k.Haushalt);
        if (name != haushalt) {
            haushalt = name;
            elt = _NeueEltern(name, eb1, eb2, fStadtSA);
        }
        if (!k.Zwilling)
            daten = _GebVonBis(SAnhaltText(k.Betreuung));
        const int kind = _InsKind(elt, name, daten.Geb, eb1, false);
        SAnhaltVertrag(elt, kind, this->*k.Vertrag.Beitrag, KitaId, beginn, daten.Bis, SAnhaltRegel(*this, k.Vertrag));
    }
}

void TdmDemoSAnhalt::SAnhaltBeispiele(int KitaId)
{
    const int jahr = JahrVon(AktDatum());
    const TDateTime januar = SAnhaltTag(jahr, 1, 1), juli = SAnhaltTag(jahr, 7, 31);
    const TDateTime august = SAnhaltTag(jahr, 8, 1), dezember = SAnhaltTag(jahr, 12, 31);
    QString haushalt;
    int elt = 0, eb1 = 0, eb2 = 0;
    for (const TSAnhaltBeispiel &k : SAnhaltBeispielKinder) {
        const QString name = SAnhaltText(k.Haushalt);
        if (name != haushalt) {
            haushalt = name;
            elt = _NeueEltern(name, eb1, eb2, fStadtSA);
        }
        const int kind = _InsKind(elt, name, SAnhaltTag(k.Jahr, k.Monat, k.Tag), eb1, false);
        _SetKindName(kind, name, SAnhaltText(k.Vorname), QStringLiteral("W"));
        SAnhaltVertrag(elt, kind, this->*k.BisJuli.Beitrag, KitaId, januar, juli, SAnhaltRegel(*this, k.BisJuli));
        if (k.AbAugust.Beitrag)
            SAnhaltVertrag(elt, kind, this->*k.AbAugust.Beitrag, KitaId, august, dezember,
                           SAnhaltRegel(*this, k.AbAugust));
        else
            _InsAbgang(elt, kind, KitaId, juli);
    }
}
