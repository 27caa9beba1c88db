// The sample sets of Hamburg: one facility, a central office of two facilities, and an empty
// central office prepared for imports.

#include "dm_DemoHH.h"

#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace {

// Generates the three sets from shared steps: _HHBasis writes settings, the carrier and the fee
// places, and _HHKita then fills a facility with staff and the children of the table HHKinder.
// HHKind turns one table row into a household, contracts, vouchers, a group and meal money, with
// the row's kind deciding how these periods differ. HHGutscheineMelden marks the older vouchers
// once the children exist. _HHPosteingang uses the same basis but creates its facilities without
// the filling step.
constexpr int HHLandHamburg = 6;
constexpr int HHKita1 = 13001, HHKita2 = 13002;
const QString HHKitaName1 = QStringLiteral("Kita an der Alster");
const QString HHKitaName2 = QStringLiteral("Kita an der Elbe");

// What a child of the facility shows.
enum class THHKindArt { Standard, Aufnahme, Abmeldung, Umfang, Wochenwechsel, OhneGutschein };

// A child of the facility: care kind, fee code and monthly fee, a second code and fee (change
// of scope, weekly alternation, without voucher), and its special date (admission,
// deregistration, change) as a day of the current (Monat 0) or previous (Monat -1) month.
struct THHKind {
    // The kind decides which of the other fields count. A row that changes code needs Code2, and a
    // row whose case in HHKind uses the special date needs a Tag other than 0.
    THHKindArt Art;
    const char *Betreuung;
    const char *Code1;
    qint64 Cent1;
    const char *Code2;
    qint64 Cent2;
    int Monat, Tag;
};

// Each facility gets one child per row, thirteen in all; a further row adds a child without any
// change to the loop. Fees are in cents, so 1300 is 13.00.
constexpr THHKind HHKinder[] = {
    {THHKindArt::Standard, "U", "U08", 1300, nullptr, 0, 0, 0},
    {THHKindArt::Standard, "U", "U06", 1400, nullptr, 0, 0, 0},
    {THHKindArt::Standard, "U", "U04", 1500, nullptr, 0, 0, 0},
    {THHKindArt::Standard, "U", "U12", 1600, nullptr, 0, 0, 0},
    {THHKindArt::Standard, "U", "U10", 1700, nullptr, 0, 0, 0},
    {THHKindArt::Aufnahme, "K", "E12", 1800, nullptr, 0, 0, 1},
    {THHKindArt::Aufnahme, "K", "E08", 2000, nullptr, 0, 0, 16},
    {THHKindArt::Aufnahme, "K", "E08", 2300, nullptr, 0, -1, 16},
    {THHKindArt::Abmeldung, "K", "E06", 2100, nullptr, 0, -1, 16},
    {THHKindArt::Umfang, "U", "U12", 1900, "U08", 1950, 0, 16},
    {THHKindArt::Abmeldung, "K", "E05M", 1200, nullptr, 0, 0, 15},
    {THHKindArt::Wochenwechsel, "K", "E12", 10000, "E08", 2000, 0, 0},
    {THHKindArt::OhneGutschein, "U", "U12", 2200, "U08", 2250, 0, 16},
};

// A contract or voucher period with its fee code and fee.
struct THHZeitraum {
    QString Code;
    Currency Beitrag;
    // Both ends are included: where one period follows another, it starts on the day after Bis.
    TDateTime Von, Bis;
};

QString HHText(const char *Text) { return QString::fromUtf8(Text); }
QString HHVierstellig(int Id) { return PadLeftZero(QString::number(Id), 4); }
TDateTime HHMonate(TDateTime Datum, int Monate) { return TDateTime::fromDate(Datum.toDate().addMonths(Monate)); }

}  // namespace

TdmDemoHH::TdmDemoHH(FbTransaction &Transaction) : TdmDemo(Transaction) {}

bool TdmDemoHH::Erzeugen(const TDemodaten_Record &Set)
{
    switch (Set.Nr) {
    case 8:
        return _HHEineEinrichtung();
    case 9:
        return _HHZentrale();
    case 10:
        return _HHPosteingang();
    default:
        return false;
    }
}

int TdmDemoHH::HHBeitabort(const QString &Kurz, const QString &Bez, Currency Anpassung)
{
    // The place must exist before its period, and the fee kinds need both ids. Callers get the id
    // of the place, not that of the period.
    const int ort = _GetBeitabort(Kurz, Bez);
    const int beiOrt = _InsBeiOrt(ort, 15, fDatumMin, fDatumMax, false, false, true, true, 1, 1);
    dmOT().NeueBeitragsartenHamburg(qu, ort, beiOrt, Anpassung);
    return ort;
}

// Has to run before any facility is made, because _HHKita and _HHPosteingang read fTraeger and the
// fee places from the fields. A place that was not asked for keeps its field unchanged.
void TdmDemoHH::_HHBasis(bool MitOrt1, bool MitOrt2)
{
    _DemoInit(HHLandHamburg);
    fTraeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Kita-Träger Hamburg"));
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 8);
    _SetParHisInt(1, 4, QString());
    _SetParInt(QStringLiteral("ZUSATZSTUNDEN_AUS"), 12);
    _SetParHisInt(2, 5, QString());
    for (const char *name : {"POSTAUSGANG_ESSENGELD", "POSTAUSGANG_SONSTKOST", "POSTAUSGANG_ZUSBETR",
                             "POSTAUSGANG_ZUSATZSTUNDEN", "ZENTRALEMITGRUPPEN"})
        _SetParBool(HHText(name), true);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DATEV"));
    // The adjustment is what sets the two places apart: 20 for the first, -10 for the second.
    if (MitOrt1)
        fBeitabOrt1 = HHBeitabort(QStringLiteral("HH_1"), QStringLiteral("Hamburg 1"), Currency(20));
    if (MitOrt2)
        fBeitabOrt2 = HHBeitabort(QStringLiteral("HH_2"), QStringLiteral("Hamburg 2"), Currency(-10));
    // The mode is written into the fee-table periods there are, so only after they exist.
    _SetBeiOrtBVModus(4);
}

void TdmDemoHH::_HHKita(int KitaId, const QString &Name, int BeitabOrt)
{
    _NeueKita(KitaId, Name, BeitabOrt, fTraeger, 0, 0, 0, 0, QString(), QString());
    int gruppe1 = 0, gruppe2 = 0, gruppe3 = 0;
    // Only the first group is used further on; all children of the facility go into it.
    _NeueKitaBelegschaft(KitaId, gruppe1, gruppe2, gruppe3);
    _InsKitaV(KitaId, 18001, QString::number(KitaId));
    _InsKitaV(KitaId, 18002, _ZufallNachname() + QStringLiteral("straße"));
    // The last digit tells the facilities apart: 13001 gives "1", 13002 gives "2".
    _InsKitaV(KitaId, 18003, QString::number(KitaId % 10));
    _InsKitaV(KitaId, 18004, QStringLiteral("a"));
    for (int nr = 0; nr < int(std::size(HHKinder)); ++nr)
        HHKind(KitaId, gruppe1, nr);
    // Must follow the loop, since the update reaches only vouchers that already exist.
    HHGutscheineMelden(KitaId);
}

void TdmDemoHH::HHKind(int KitaId, int Gruppe, int Nr)
{
    const THHKind &k = HHKinder[Nr];
    const TDateTime heute = AktDatum();
    // Counts from the first of the month: with a working date in May, month -1 and day 16 give 1
    // April plus 15 days, 16 April. Day 0 leaves the date unset.
    const TDateTime stichtag = k.Tag == 0 ? TDateTime() : HHMonate(AktMonatAnfang(), k.Monat) + (k.Tag - 1);
    const bool wochenwechsel = k.Art == THHKindArt::Wochenwechsel;
    // The weekly child gets a fixed window of three months either side of the working date, which
    // keeps its contracts to about 27. The others take birth date and term from their care kind.
    const TDemoGebVonBis d = wochenwechsel
                                 ? TDemoGebVonBis{_Geb(QStringLiteral("K")), HHMonate(heute, -3), HHMonate(heute, 3)}
                                 : _GebVonBis(HHText(k.Betreuung));

    QString name;
    switch (k.Art) {
    case THHKindArt::Aufnahme:
        name = _ZufallNachname() + QStringLiteral(" (Aufnahme)");
        break;
    case THHKindArt::Abmeldung:
        name = _ZufallNachname() + QStringLiteral(" (Abmeldung)");
        break;
    case THHKindArt::Wochenwechsel:
        name = QStringLiteral("Wochenwechsler (%1)").arg(KitaId);
        break;
    case THHKindArt::OhneGutschein:
        name = QStringLiteral("Ohne Gutschein (%1)").arg(KitaId);
        break;
    default:
        name = _ZufallNachname();
    }
    int eb1 = 0, eb2 = 0;
    const int elt = _NeueEltern(name, eb1, eb2);
    _SetAdrStr(eb1, QStringLiteral("BVAKTENZ"), HHVierstellig(eb1), 0);
    const int kind = _InsKind(elt, name, d.Geb, eb1, false);
    _SetKindStr(kind, QStringLiteral("BVAKTENZ"), HHVierstellig(kind));

    const THHZeitraum erster{HHText(k.Code1), Currency::fromCents(k.Cent1), d.Von, d.Bis};
    const QString code2 = k.Code2 ? HHText(k.Code2) : QString();
    const Currency beitrag2 = Currency::fromCents(k.Cent2);
    // The defaults are one contract over the full term and no vouchers of its own; the switch
    // changes only what a kind needs. An empty voucher list means "same periods as the contracts".
    QList<THHZeitraum> vertraege{erster};
    QList<THHZeitraum> gutscheine;
    TDateTime gruppeVon = d.Von, abgang = d.Bis;
    // Meal money has its own range, cut at the working date further down. A child admitted on the
    // 16th gets none while the working date is the 10th.
    TDateTime essenVon = d.Von, essenBis = d.Bis;
    bool essen = true;
    switch (k.Art) {
    case THHKindArt::Standard:
        break;
    case THHKindArt::Aufnahme:
        // Contract, group and meals all move to the admission date. The vouchers follow by
        // themselves, as they are copied from the changed contract.
        vertraege[0].Von = gruppeVon = essenVon = stichtag;
        break;
    case THHKindArt::Abmeldung:
        // Only the copy in the list is shortened; erster keeps the full term, so the voucher
        // outlasts the contract. Meals stop the day before the departure.
        vertraege[0].Bis = abgang = stichtag;
        gutscheine = {erster};
        essenBis = stichtag - 1;
        break;
    case THHKindArt::Umfang:
        // The periods adjoin: a change on 16 May ends the first contract on 15 May.
        vertraege = {{erster.Code, erster.Beitrag, d.Von, stichtag - 1}, {code2, beitrag2, stichtag, d.Bis}};
        essen = false;
        break;
    case THHKindArt::Wochenwechsel: {
        vertraege.clear();
        bool ersterCode = true;
        // Starts with the week containing d.Von, so the first contract may begin before d.Von and
        // the last may end after d.Bis. The codes alternate weekly, beginning with the first.
        for (TDateTime montag = WochenAnfang(d.Von); montag < d.Bis; montag = montag + 7) {
            vertraege.append(ersterCode ? THHZeitraum{erster.Code, erster.Beitrag, montag, montag + 6}
                                        : THHZeitraum{code2, beitrag2, montag, montag + 6});
            ersterCode = !ersterCode;
        }
        essen = false;
        break;
    }
    case THHKindArt::OhneGutschein:
        vertraege = {{erster.Code, erster.Beitrag, d.Von, stichtag - 1}, {code2, beitrag2, stichtag, d.Bis - 1}};
        // The voucher ends two months after the start of the term, while the contracts run on to
        // the day before d.Bis. The time after that is what remains without a voucher.
        gutscheine = {{erster.Code, erster.Beitrag, d.Von, MonateAddieren(2, d.Von)}};
        break;
    }
    if (gutscheine.isEmpty())
        gutscheine = vertraege;

    for (const THHZeitraum &v : vertraege) {
        // The contract is created with a default amount; the fee from the table is written into
        // BEITRAG just below.
        const int vertrag = _NeuerVertragArt(elt, kind, v.Code, KitaId, QStringLiteral("B"), v.Von, v.Bis, Currency());
        _SetKindHisInt(vertrag, QStringLiteral("NACHGRUPPE"), Gruppe);
        _SetKindHisBetrag(vertrag, QStringLiteral("BEITRAG"), v.Beitrag);
    }
    // Only the dates of a voucher period are used; its code and fee play no part here.
    for (const THHZeitraum &g : gutscheine)
        _InsKindGutschein(kind, g.Von, g.Bis);
    // The group runs to the end of the term even for a deregistered child; only the departure
    // entry uses the earlier date.
    _InsKindGruppe(kind, gruppeVon, d.Bis, Gruppe);
    _InsAbgang(elt, kind, KitaId, abgang);
    // Meal money is entered up to the working date, never beyond it.
    if (essen && heute >= essenVon)
        _EGEingaben(1, kind, kind % 2 != 0 ? fPreisEGKind1 : fPreisEGKind2, essenVon, std::min(essenBis, heute), 0);
}

void TdmDemoHH::HHGutscheineMelden(int KitaId)
{
    // The last day of the month before the previous month.
    const TDateTime gemeldet = AktVormonatAnfang() - 1;
    // Only vouchers without a date are touched, so a date already set survives another call, and
    // the subquery limits the update to this facility's children. With a working date in May the
    // date is 31 March: a voucher starting on 16 April stays without one.
    SetSQL(qu, QStringLiteral("UPDATE QJ_KINDGUTSCHEIN G SET G.HH_MB_DATUM = :HH_MB_DATUM WHERE G.HH_MB_DATUM IS NULL "
                              "AND G.VON <= :VON AND G.KIND_ID = (SELECT K.ID FROM QJ_KIND K WHERE K.ID = G.KIND_ID AND "
                              "K.KITA_ID = :KITA_ID)"));
    SetParamDate(qu, QStringLiteral("HH_MB_DATUM"), gemeldet);
    SetParamDate(qu, QStringLiteral("VON"), gemeldet);
    SetParamInteger(qu, QStringLiteral("KITA_ID"), KitaId);
    ExecQuery(qu);
}

// --- The sets ---------------------------------------------------------------------------------

bool TdmDemoHH::_HHEineEinrichtung()
{
    _SetDemoDatum(QString());
    _HHBasis(true, false);
    _HHKita(HHKita1, HHKitaName1, fBeitabOrt1);
    return true;
}

bool TdmDemoHH::_HHZentrale()
{
    _SetDemoDatum(QString());
    _HHBasis(true, true);
    _HHKita(HHKita1, HHKitaName1, fBeitabOrt1);
    _HHKita(HHKita2, HHKitaName2, fBeitabOrt2);
    return true;
}

bool TdmDemoHH::_HHPosteingang()
{
    _SetDemoDatum(QString());
    _HHBasis(true, true);
    // These calls have to follow _HHBasis, which writes other values first: ZUSATZSTUNDEN_AUS goes
    // from 12 to 11.
    _SetParHisInt(1, 3, QString());
    _SetParInt(QStringLiteral("ZUSATZSTUNDEN_AUS"), 11);
    for (const char *name : {"IMPORTGRUPPEN", "IMPORTKIND", "IMPORTKINDHIS", "IMPORTKINDZUS", "IMPORTMIT"})
        _SetParBool(HHText(name), true);
    for (const char *name : {"ZBVAKTENZ", "ZBVAUSWAERTIG", "ZBVBANK", "ZBVEINKOMMEN", "ZBVVERPFLEG", "ZBVZAHLER",
                             "ZBVSONSTKOST", "ZBVZUSATZSTUNDEN", "ZBVZUSBETR"})
        _SetParBool(HHText(name), false);
    // Calls _NeueKita directly instead of _HHKita, so this set adds no staff, groups or children
    // to the facilities.
    _NeueKita(HHKita1, HHKitaName1, fBeitabOrt1, fTraeger, 0, 0, 0, 0, QString(), QString());
    _NeueKita(HHKita2, HHKitaName2, fBeitabOrt2, fTraeger, 0, 0, 0, 0, QString(), QString());
    return true;
}
