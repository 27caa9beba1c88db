// The Berlin sample set: two facilities of one carrier in two districts, the Berlin fee place
// with place costs and statistics groups, vouchers, disabilities and focal points; after the
// common run AllForOne runs, a withdrawn registration, a deregistration, Berlin passes and
// languages.

#include "dm_DemoBerlin.h"

#include "dm_AllForOneLauf.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"

#include <QDate>

#include <vector>

namespace {

// Builds a linked sample in two passes. Erzeugen writes the base data: settings, the two fee-table
// periods, carrier, districts and facilities, then households with registrations, contracts and
// vouchers. Nachbereiten changes that data afterwards, between two AllForOne runs. The passes
// share state through the member ids, so the second works only on the object that ran the first:
// fKita1, fKita2, fRuecknahmeKind, fAbmeldeKind and the two pass children must already be filled.
// Dates are derived from the working date or the day-care year, apart from the fee-table change.
constexpr int BerlinSetNr = 0;
constexpr int BerlinLand = 3;
constexpr int BerlinKita1 = 701, BerlinKita2 = 702;
constexpr int BerlinKitaVariableOstWest = 901;

// QDate::addMonths keeps the day of the month and shortens it where the target month has no such
// day: 31 January plus 1 month is the last day of February. Negative values go back in time.
TDateTime BerlinMonate(TDateTime Datum, int Monate) { return TDateTime::fromDate(Datum.toDate().addMonths(Monate)); }

// File numbers: a prefix and the id as four digits.
QString BerlinAktenzeichen(const char *Praefix, int Id)
{
    // Prefix "774" and id 12 give "7740012". The prefix is read as Latin-1, so keep it to plain
    // characters.
    return QString::fromLatin1(Praefix) + PadLeftZero(QString::number(Id), 4);
}

}  // namespace

TdmDemoBerlin::TdmDemoBerlin(FbTransaction &Transaction) : TdmDemo(Transaction) {}

bool TdmDemoBerlin::Erzeugen(const TDemodaten_Record &Set)
{
    // The comparison comes first, so for another set id the generator is not run at all. The set
    // counts as made only if _DemoInit answered 1, because _BerlinDemo hands that result through.
    return Set.Nr == BerlinSetNr && _BerlinDemo() == 1;
}

bool TdmDemoBerlin::Nachbereiten(const TDemodaten_Record &Set)
{
    return Set.Nr == BerlinSetNr && _BerlinDemoNachlauf() == 1;
}

// --- Fee place, fee kinds and facilities ------------------------------------------------------

void TdmDemoBerlin::_NeuerBerlinerBeitragsort(TDateTime Von, TDateTime Bis)
{
    // fBeiOrt must be set before the next steps, since the place costs and the fee rows hang on
    // it. A second call overwrites fBeiOrt, fBeitragGT and fBeitragH, so the contracts made later
    // use the ids of the period created last.
    fBeiOrt = _InsBeiOrt(fBeitragsort, 15, Von, Bis, false, false, false, false, 1.0, 1.0);
    dmOT().SetzeBerlinerPlatzkosten(qu, fBeiOrt);
    fBeitragGT = _NeueBerlinerBeitragsart(QStringLiteral("K"), QStringLiteral("GT"), 1, 2, Currency::fromCents(2300),
                                          Currency::fromCents(2500), QStringLiteral("Ganztags bis 9 Stunden"));
    fBeitragH = _NeueBerlinerBeitragsart(QStringLiteral("H"), QStringLiteral("H"), 5, 7, Currency::fromCents(2300),
                                         Currency::fromCents(2000), QStringLiteral("Hort"));
}

int TdmDemoBerlin::_NeueBerlinerBeitragsart(const QString &Betreuung, const QString &Art, int StaBerlinP, int StaBerlin,
                                            Currency FixBetrag, Currency Beitrag, const QString &Bez)
{
    const int stunden = 0;
    // StaBerlin supplies both the statistics group and the number in the description, while
    // StaBerlinP is passed separately further back. For GT these are 2 and 1, so its description
    // ends in "2".
    const int id = _InsBeitragVoll(fBeitragsort, Betreuung, Art, Bez,
                                   QStringLiteral("Berliner Statistikgruppe ") + QString::number(StaBerlin), 0,
                                   QStringLiteral("G"), true, true, true, false, StaBerlin, stunden,
                                   QString::number(stunden) + QStringLiteral(" Stunden"),
                                   QStringLiteral("Nicht ermäßigt"), 0, 0, StaBerlinP, 0, 0, 0);
    // A single row runs from zero to 99999999 cents, which is 999999.99, so no second row is
    // needed. Beitrag and FixBetrag are separate columns: GT gets 25.00 and 23.00, H gets 20.00
    // and 23.00.
    _InsBeiTab(fBeiOrt, id, Currency(), Currency::fromCents(99999999), Beitrag, 1.0, QStringLiteral("N"), FixBetrag,
               QString(), Currency());
    return id;
}

void TdmDemoBerlin::_BerlinEinrichtungen()
{
    const TDateTime kja = AktKitajahrAnfang();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("A4O"));
    // The unit comes from the run module instead of being spelled out here, so a change there
    // reaches the sample too.
    _SetParStr(QStringLiteral("A4O_ORGUNITID"), TdmAllForOneLauf::StandardOrgUnit());
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 3);
    _SetParInt(QStringLiteral("KITAANZEIGEMODUS"), 4);
    _SetParDatum(QStringLiteral("BV_BEGINNTAM"), BerlinMonate(kja, -48));
    _SetParBool(QStringLiteral("BV_MITKOMMUNALANTEIL"), true);
    _SetParDatum(QStringLiteral("BV_MITKOMMUNALANTEIL_BEGINNTAM"), BerlinMonate(kja, -24));
    _SetParInt(QStringLiteral("BRENNPUNKTMODUS"), 2);

    fBehinderungBSHG = _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    fBehinderungKJHG = _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));
    // Needed before the fee periods, which are created under this place, and again for both
    // facilities below.
    fBeitragsort = _GetBeitabort(QStringLiteral("B"), QStringLiteral("Berlin"));

    // The change of the Berlin fee tables on 1 August 2016 is a fixed date, not a demo date.
    const TDateTime wechsel = TDateTime::encodeDate(2016, 8, 1);
    // The first period runs from 1 August 2012 to 31 July 2016. Ending it at wechsel - 1 makes the
    // two periods meet without a gap or an overlap.
    _NeuerBerlinerBeitragsort(BerlinMonate(wechsel, -48), wechsel - 1);
    // The end moves with the working date: in 2024 it is 31 December 2033. This call has to stay
    // the second one, because its fee kinds are the ones the children get.
    _NeuerBerlinerBeitragsort(wechsel, TDateTime::encodeDate(JahrVon(AktDatum()) + 9, 12, 31));
    // Every period, the one before 2016 too.
    _SetBeiOrtBVModus(4);

    fTraeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Kindergärten City Eigenbetrieb"));
    fDistrictA = _GetAdr(QStringLiteral("G"), QStringLiteral("Bezirk Pankow"));
    fDistrictB = _GetAdr(QStringLiteral("G"), QStringLiteral("Bezirk Neukölln"));
    for (const int bezirk : {fDistrictA, fDistrictB})
        _SetAdrStr(bezirk, QStringLiteral("BVAKTENZ"), BerlinAktenzeichen("774", bezirk), 0);

    // Mind the crossed pairing: the first facility belongs to fDistrictB and the second to
    // fDistrictA. _BerlinDemo passes the same pairs to vierKinder.
    fKita1 = _NeueKita(BerlinKita1, QStringLiteral("Kita Sonnenblume"), fBeitragsort, fTraeger, fDistrictB, 0,
                       _GetUnivers(12, QStringLiteral("0006140"), QStringLiteral("Kostenstelle 0006140")), 0, QString(),
                       QString());
    _InsKitaV(fKita1, BerlinKitaVariableOstWest, QStringLiteral("O"));
    fKita2 = _NeueKita(BerlinKita2, QStringLiteral("Kita Regenbogen"), fBeitragsort, fTraeger, fDistrictA, 0,
                       _GetUnivers(12, QStringLiteral("0006241"), QStringLiteral("Kostenstelle 0006241")), 0, QString(),
                       QString());
    _InsKitaV(fKita2, BerlinKitaVariableOstWest, QStringLiteral("W"));
}

// --- Children ---------------------------------------------------------------------------------

void TdmDemoBerlin::_SetBerlinerAnmeldung(int KindId, int KitaId, int BeitragId, TDateTime Geb)
{
    // The fee kind and facility swap places between the two calls, and as both are plain ints the
    // compiler would not notice a mix-up. A child born on 20.05.2021 is registered on 20.02.2024
    // for 01.05.2024.
    _SetKindAnmeldung(KindId, BeitragId, KitaId, BerlinMonate(Geb, 33), MonatAnfang(BerlinMonate(Geb, 36)));
}

TdmDemoBerlin::TBerlinKind TdmDemoBerlin::BerlinKind(const QString &Betreuung, int District, const QString &Name,
                                                     int BeitragId, int KitaId)
{
    TBerlinKind k;
    // Only the birth date is taken from the care kind; the contract dates come from the callers.
    k.Geb = _GebVonBis(Betreuung).Geb;
    k.Name = Name.isEmpty() ? _ZufallNachname() : Name;
    int eb2 = 0;
    k.Elt = _NeueEltern(k.Name, k.Eb1, eb2, District);
    _SetAdrStr(k.Eb1, QStringLiteral("BVAKTENZ"), BerlinAktenzeichen("774", k.Eb1), 0);
    // The first child goes through the sibling method as well, so both are built alike. k.Kind is
    // still 0 at this point, so that method may read just the household, name, birth date and
    // first guardian.
    k.Kind = BerlinGeschwisterKind(k, BeitragId, KitaId);
    return k;
}

int TdmDemoBerlin::BerlinGeschwisterKind(const TBerlinKind &Erstes, int BeitragId, int KitaId)
{
    const int kind = _InsKind(Erstes.Elt, Erstes.Name, Erstes.Geb, Erstes.Eb1, false);
    _SetKindStr(kind, QStringLiteral("BVAKTENZ"), BerlinAktenzeichen("50", kind));
    _SetBerlinerAnmeldung(kind, KitaId, BeitragId, Erstes.Geb);
    return kind;
}

int TdmDemoBerlin::BerlinVertrag(int Elt, int KindId, const QString &Status, TDateTime Von, int BeitragId, int KitaId)
{
    // No end of its own: the database ends a contract the day before the child's next entry.
    const int id = _NeuerVertrag(Elt, KindId, BeitragId, KitaId, Status, Von);
    // The number is the contract's own id padded to eleven digits, so two contracts never share
    // one: id 4711 gives 00000004711.
    _SetKindHisStr(id, QStringLiteral("GUTSCHEIN"), PadLeftZero(QString::number(id), 11));
    return id;
}

// The later date comes first in the parameter list. "B" is written before "U", and the start of
// "U" closes "B": with a change on 11.08.2025 the first contract ends on 10.08.2025. An unset Von2
// leaves "B" as the one contract, with no end given here.
void TdmDemoBerlin::BerlinVertraege(int Elt, int KindId, TDateTime Von2, TDateTime Von1, int BeitragId, int KitaId)
{
    BerlinVertrag(Elt, KindId, QStringLiteral("B"), Von1, BeitragId, KitaId);
    if (Von2.isSet())
        BerlinVertrag(Elt, KindId, QStringLiteral("U"), Von2, BeitragId, KitaId);
}

int TdmDemoBerlin::_NeuesBerlinerAnmeldekind(const QString &Betreuung, int District, int BeitragId, int KitaId)
{
    return BerlinKind(Betreuung, District, QString(), BeitragId, KitaId).Kind;
}

int TdmDemoBerlin::_NeuesBerlinerVertragskind(const QString &Betreuung, int District, const QString &Name,
                                              TDateTime Von2, TDateTime Von1, int BeitragId, int KitaId)
{
    const TBerlinKind k = BerlinKind(Betreuung, District, Name, BeitragId, KitaId);
    BerlinVertraege(k.Elt, k.Kind, Von2, Von1, BeitragId, KitaId);
    return k.Kind;
}

int TdmDemoBerlin::_NeueBerlinerGeschwister(const QString &Betreuung, int District, bool MitBrennpunkt,
                                            TDateTime Von2, TDateTime Von1, int BeitragId, int KitaId)
{
    // The first child brings the household along; the second joins it with the same name and birth
    // date. Both then go through the same loop, so their contracts cannot drift apart.
    const TBerlinKind erstes = BerlinKind(Betreuung, District, QString(), BeitragId, KitaId);
    const int zweites = BerlinGeschwisterKind(erstes, BeitragId, KitaId);
    for (const int kind : {erstes.Kind, zweites}) {
        BerlinVertraege(erstes.Elt, kind, Von2, Von1, BeitragId, KitaId);
        // The focal point starts with the first contract and has no end date.
        if (MitBrennpunkt)
            _InsKindBrennp(kind, Von1, TDateTime());
    }
    return zweites;
}

int TdmDemoBerlin::_NeuesBerlinerVPKind(const QString &Betreuung, int District, int PreisId, const QString &Name,
                                        TDateTime Von, int BeitragId, int KitaId)
{
    const TBerlinKind k = BerlinKind(Betreuung, District, Name, BeitragId, KitaId);
    BerlinVertrag(k.Elt, k.Kind, QStringLiteral("B"), Von, BeitragId, KitaId);
    // The meal contract covers the whole current day-care year whatever Von is. The inner call
    // creates it and returns the id to which the outer call attaches the price.
    _InsKindZusX(_InsKindZus(k.Elt, k.Kind, AktKitajahrAnfang(), AktKitajahrEnde(), QStringLiteral("Zusatzverpflegung")),
                 PreisId);
    return k.Kind;
}

// --- The set ----------------------------------------------------------------------------------

int TdmDemoBerlin::_BerlinDemo()
{
    // The demo date has to be settled first, because the day-care year and thus nearly all dates
    // below are derived from it.
    _SetDemoDatum(QString());
    const int ergebnis = _DemoInit(BerlinLand);
    _BerlinEinrichtungen();
    _SetBezahlen(false);

    // These exist because the call wants them as output arguments. The second call overwrites the
    // first facility's groups, and nothing below reads them.
    int gruppe1 = 0, gruppe2 = 0, gruppe3 = 0;
    _NeueKitaBelegschaft(fKita1, gruppe1, gruppe2, gruppe3);
    _NeueKitaBelegschaft(fKita2, gruppe1, gruppe2, gruppe3);

    const TDateTime kja = AktKitajahrAnfang();
    const TDateTime kje = AktKitajahrEnde();
    const TDateTime fkja = AktFolgeKitajahrAnfang();
    const QString k = QStringLiteral("K");

    // The four contract children of each facility: disability BSHG with a change next year,
    // disability KJHG, focal point, after-school care.
    const auto vierKinder = [&](int Kita, int District) {
        // The variable kind is reused from child to child, so a disability or focal point has to
        // be added before the next child is created. With a year starting on 1 August 2024, this
        // child's contracts start on 16.08.2024 and 11.08.2025.
        int kind = _NeuesBerlinerVertragskind(k, District, QString(), fkja + 10, kja + 15, fBeitragGT, Kita);
        _InsKindBehin(kind, kja, kje, fBehinderungBSHG);
        kind = _NeuesBerlinerVertragskind(k, District, QString(), TDateTime(), kja, fBeitragGT, Kita);
        _InsKindBehin(kind, kja, kje, fBehinderungKJHG);
        kind = _NeuesBerlinerVertragskind(k, District, QString(), TDateTime(), kja, fBeitragGT, Kita);
        _InsKindBrennp(kind, kja, TDateTime());
        _NeuesBerlinerVertragskind(QStringLiteral("H"), District, QString(), TDateTime(), kja, fBeitragH, Kita);
    };

    _NeuesBerlinerAnmeldekind(k, fDistrictB, fBeitragGT, fKita1);
    vierKinder(fKita1, fDistrictB);
    _NeueBerlinerGeschwister(k, fDistrictB, true, fkja + 10, kja, fBeitragGT, fKita1);

    _NeuesBerlinerAnmeldekind(k, fDistrictB, fBeitragGT, fKita2);
    vierKinder(fKita2, fDistrictA);
    _NeueBerlinerGeschwister(k, fDistrictA, false, fkja + 10, kja + 15, fBeitragGT, fKita2);

    // The ids of this child and the next are kept because the second step deletes the contracts of
    // one and deregisters the other.
    fRuecknahmeKind = _NeuesBerlinerVertragskind(k, fDistrictB, QStringLiteral("Rücknahme"), fkja + 10, kja + 15,
                                                 fBeitragGT, fKita1);
    fAbmeldeKind = _NeuesBerlinerVertragskind(k, fDistrictB, QStringLiteral("Abmeldung"), fkja + 10, kja + 15,
                                              fBeitragGT, fKita1);

    // The pass children need contracts from the previous day-care year, since their first pass
    // starts on 1 January, before the current day-care year begins.
    const TDateTime vorjahr = BerlinMonate(kja, -12);
    fPassKind1 = _NeuesBerlinerVertragskind(k, fDistrictA, QString(), TDateTime(), vorjahr, fBeitragGT, fKita2);
    fPassKind2 = _NeuesBerlinerVertragskind(k, fDistrictB, QStringLiteral("Rücknahme"), fkja + 10, vorjahr + 15,
                                            fBeitragGT, fKita1);
    for (const int kind : {fPassKind1, fPassKind2})
        _SetKindStr(kind, QStringLiteral("KURZ"), BerlinAktenzeichen("Berlinpasskind_", kind));

    _NeuesBerlinerVPKind(k, fDistrictA, fPreisVerpflegungVesper, QStringLiteral("VPVesper"), kja, fBeitragGT, fKita2);
    _NeuesBerlinerVPKind(k, fDistrictA, fPreisVerpflegungFruehstueck, QStringLiteral("VPFrühstück"), kja, fBeitragGT,
                         fKita2);
    _NeuesBerlinerVPKind(k, fDistrictA, fPreisVerpflegungVoll, QStringLiteral("VPVoll"), kja, fBeitragGT, fKita2);
    return ergebnis;
}

// --- The second step --------------------------------------------------------------------------

void TdmDemoBerlin::BerlinAllForOne(TDateTime Datum)
{
    // The runs write in a transaction of their own and must see the set's latest state.
    CommitIfActive(qu.transaction());
    for (const int kita : {fKita1, fKita2})
        dmAllForOneLauf().LaufFuerMonat(kita, Datum);
}

int TdmDemoBerlin::_BerlinDemoNachlauf()
{
    // Three days before the first of a month always falls in the month before: 1 May gives 28
    // April. This run must precede the changes below, so that it still sees the contracts about to
    // be deleted.
    BerlinAllForOne(AktMonatAnfang() - 3);

    // Removes all contract entries of the child but leaves the child and its household. The
    // deletion is committed before _Jahressoll is called for the child.
    SetSQL(qu, QStringLiteral("DELETE FROM QJ_KINDHIS WHERE KIND_ID = :KIND_ID"));
    qu.param(QStringLiteral("KIND_ID")).setInt(fRuecknahmeKind);
    ExecQuery(qu);
    CommitIfActive(qu.transaction());
    _Jahressoll(fRuecknahmeKind);

    // The departure is dated on the last day of the previous month. Only the child's id was kept,
    // so the household id is read back from its record.
    _InsAbgang(_GetKindInt(fAbmeldeKind, QStringLiteral("ELT_ID")), fAbmeldeKind, fKita1, AktMonatAnfang() - 1);
    _Jahressoll(fAbmeldeKind);

    const TDateTime kja = AktKitajahrAnfang();
    for (const int kind : {fPassKind2, fPassKind1}) {
        // The two passes adjoin. For a day-care year starting on 1 August 2024, the first covers
        // 01.01. to 31.07.2024 with a default amount and the second 01.08. to 31.12.2024 with
        // 23.00. _Jahressoll follows once both are in place.
        _InsBerlinpass(kind, fZahlerJugendamt, JahrAnfang(kja), kja - 1, Currency());
        _InsBerlinpass(kind, fZahlerJugendamt, kja, JahrEnde(kja), Currency::fromCents(2300));
        _Jahressoll(kind);
    }

    // The second run comes after the withdrawal, the deregistration and the passes, so it works on
    // the changed data.
    BerlinAllForOne(AktDatum());
    _BerlinerSprachen(fKita2, AktDatum());
    return 1;
}

void TdmDemoBerlin::_BerlinerSprachen(int KitaId, TDateTime Datum)
{
    _SetParBool(QStringLiteral("KMIGRATION_SPRACHE"), true);
    SetSQL(qu, QStringLiteral("SELECT KIND_ID FROM QJ_AKTIVE_KINDER(:DATUM, :KITA_ID)"));
    SetParamDate(qu, QStringLiteral("DATUM"), Datum);
    qu.param(QStringLiteral("KITA_ID")).setInt(KitaId);
    // The ids are collected and the query closed before anything is updated, so the updates do not
    // run while the result set is open.
    std::vector<int> kinder;
    for (ExecQuery(qu); !qu.eof(); qu.next())
        kinder.push_back(qu.field(0).asInt());
    qu.close();
    // Multiplying before dividing keeps small counts right: 9 children give 36 / 10 = 3, whereas 9
    // / 10 * 4 would give 0.
    const int russisch = static_cast<int>(kinder.size()) * 4 / 10;
    // With two children or fewer the share is 0 and no language is written, not even the standard
    // one; the setting above stays on.
    if (russisch == 0)
        return;
    for (std::size_t i = 0; i < kinder.size(); ++i)
        _SetKindInt(kinder[i], QStringLiteral("SPRACHE"), static_cast<int>(i) < russisch ? fSpracheRu : fSprache);
}
