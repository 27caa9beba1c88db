// The test cases of meal money: from input and from attendance, with and without fee
// administration, and the split of subsidised (BuT) meals between the standard payer and the
// BuT payer.

#include "dm_DemoTestfaelle.h"

#include "vz7_date.h"
#include "vz7_fib.h"

namespace {

// Fills the sample database with households, children, contracts and meal data, case by case. Each
// case sets the working date first, runs _TestfallBasis, sets any parameters of its own and then
// creates the Kita, payers and households, where the ids returned by one step are the arguments of
// the next. Meals come either from price entries through _EGEingaben or from planner days, and
// _InsBeiZahl attaches a payer's share to a child. The result of _TestfallBasis is kept and
// returned at the end, and the building goes on whatever it was.
const QString EssengeldZahlerBuT = QStringLiteral("Zahler BuT");
const QString EssengeldZahlerJugendamt = QStringLiteral("Zahler Jugendamt");
const Currency EssengeldEinEuro = Currency::fromCents(100);
// Holds 100.00 as a Currency because _InsBeiZahl takes one amount type; used with the code "%", it
// is a percentage and not a hundred euros.
const Currency EssengeldHundertProzent = Currency::fromCents(10000);

}  // namespace

// Needs the working date to be set already, since the previous month's start is taken from it.
void TdmDemoTestfaelle::TestfallEssengeldOhneBV()
{
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    _SetParBool(QStringLiteral("BEHINDAUSHIS"), true);
    _SetBeiOrtBVModus(7);
    for (const int art : {1, 2}) {
        _SetParHisInt(art, 4, QString());
        _SetParHisIntDatum(art, 5, AktVormonatAnfang());
    }
}

// Kinder and Vertraege are outputs, filled in step with Gruppen: index i ties together care kind,
// fee, group, child and contract. The array references let only arrays of exactly three elements
// compile.
void TdmDemoTestfaelle::TestfallFamilieUKH(int Kita, const int (&Gruppen)[3], TKindZeitraum (&Kinder)[3],
                                           int (&Vertraege)[3])
{
    const std::pair<const char *, int> arten[] = {{"U", fBeitragKrippe}, {"K", fBeitragKita}, {"H", fBeitragHort}};
    const THaushalt h = TestfallHaushaltZufall(true);
    for (int i = 0; i < 3; ++i) {
        Kinder[i] = TestfallKindBetreuung(h, QString::fromLatin1(arten[i].first));
        Vertraege[i] = TestfallVertragZeitraum(h, Kinder[i], arten[i].second, Kita, QStringLiteral("B"));
        _InsKindGruppe(Kinder[i].Kind, Kinder[i].Von, Kinder[i].Bis, Gruppen[i]);
        // Lunch is planned from the start of the Kita year to the working date, independent of the
        // child's own Von and Bis used for the group.
        _SetPlaner(Kinder[i].Kind, QStringLiteral("K"), fKalStaMittagessen, AktKitajahrAnfang(), AktDatum());
    }
}

void TdmDemoTestfaelle::TestfallBuTAnwesenheit(int Kind)
{
    _SetPlanerStr(Kind, QStringLiteral("K"), fKalStaAnwesend, QStringLiteral("01.08.2011"),
                  QStringLiteral("08.01.2012"));
    // The BuT days start on the day after the last plain attendance day, so the two periods
    // neither overlap nor leave a gap.
    _SetPlanerStr(Kind, QStringLiteral("K"), fKalStaBuT, QStringLiteral("09.01.2012"), QStringLiteral("31.07.2012"));
}

bool TdmDemoTestfaelle::_TestfallEssengeldEingabe()
{
    _SetDemoDatum(QStringLiteral("01.01.2007"));
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(0);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 7);
    _SetParBool(QStringLiteral("BVBEILISX_V"), false);
    _SetParHisInt(1, 3, QString());
    _SetParHisInt(2, 4, QString());
    const int kita = TestfallKita(1, QStringLiteral("Kita 0815"));
    TestfallZahler(EssengeldZahlerJugendamt);
    int gruppen[3] = {};
    _NeueKitaBelegschaft(kita, gruppen[0], gruppen[1], gruppen[2]);
    // Must be built after _NeueKitaBelegschaft, because the group ids are copied into the table
    // here and would still be 0 before that call.
    const struct {
        int Jahr;
        int Beitrag;
        int Gruppe;
    } kinder[] = {
        {2003, fBeitragKita, gruppen[0]}, {2004, fBeitragKrippe, gruppen[1]}, {2005, fBeitragKrippe, gruppen[2]}};
    // Kept as text for the contract and group methods; _EGEingaben takes dates, so the same day
    // goes through _StrToDemoDate there.
    const QString ab = QStringLiteral("01.08.2006");
    for (int n = 0; n < 3; ++n) {
        const THaushalt h = TestfallHaushaltZufall();
        // The third household's children get the other origin; an id of 0 leaves the field
        // untouched below.
        const int herkunft = n == 2 ? fHerkunftRu : fHerkunft;
        for (const auto &k : kinder) {
            const int kind = _InsKind(h.Elt, h.Name, _DD(k.Jahr), h.Eb1, false);
            _NeuerVertragText(h.Elt, kind, k.Beitrag, kita, QStringLiteral("B"), ab);
            _InsKindGruppeText(kind, ab, QString(), k.Gruppe);
            // Entered up to the working date itself, not up to its shifted twin years ahead.
            _EGEingaben(1, kind, kind % 2 == 1 ? fPreisEGKind1 : fPreisEGKind2, _StrToDemoDate(ab), AktDatum(), 0);
            if (herkunft != 0)
                _SetKindInt(kind, QStringLiteral("HERKUNFT"), herkunft);
        }
    }
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallBuTEingabe()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    const int kita = TestfallKita(1);
    const int jugendamt = TestfallZahler(EssengeldZahlerJugendamt);
    for (int n = 0; n < 3; ++n) {
        const THaushalt h = TestfallHaushaltZufall();
        const TKindZeitraum k = TestfallKindBetreuung(h, QStringLiteral("U"));
        TestfallVertragZeitraum(h, k, fBeitragKrippe, kita, QStringLiteral("B"));
        // Three prices are entered for the same child from the same start; only this one runs to
        // the end of the care period, the other two stop at the working date.
        _EGEingaben(1, k.Kind, fPreisEGKind2, k.Von, k.Bis, 0);
        _EGEingaben(1, k.Kind, fPreisEGKind1, k.Von, AktDatum(), 0);
        _EGEingaben(1, k.Kind, fPreisEGKind3, k.Von, AktDatum(), 0);
        // One euro from the standard payer, the rest from the BuT payer.
        if (n < 2)
            _InsBeiZahl(h.Elt, k.Kind, fBuTZahler, k.Von, k.Bis, EssengeldEinEuro, QStringLiteral("P"),
                        QStringLiteral("V"), 1);
        // Household 0 has only the BuT payer's share, household 1 has both shares, and household 2
        // has none, which leaves it as the case without a subsidy.
        if (n == 1)
            _InsBeiZahl(h.Elt, k.Kind, jugendamt, k.Von, k.Bis, EssengeldEinEuro, QStringLiteral("R"),
                        QStringLiteral("V"), 1);
    }
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallBuTAnwesenheit()
{
    _SetDemoDatum(QStringLiteral("01.01.2012"));
    const bool ergebnis = _TestfallBasis();
    // These three settings equal those in TestfallEssengeldOhneBV, but the _SetParHisInt calls
    // differ, so a change to that helper does not reach this case.
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    _SetParBool(QStringLiteral("BEHINDAUSHIS"), true);
    _SetBeiOrtBVModus(7);
    _SetParHisInt(1, 1, QString());
    _SetParHisInt(1, 2, QStringLiteral("01.01.2011"));
    const int kita = TestfallKita(1);
    const int but = TestfallZahler(EssengeldZahlerBuT);
    const THaushalt h = TestfallHaushaltZufall(true);
    const struct {
        const char *Geb;
        int Beitrag;
    } kinder[] = {{"01.04.2009", fBeitragKita}, {"01.04.2010", fBeitragKrippe}};
    // The first of the month plus 14 days is the 15th.
    const TDateTime mitte = AktMonatAnfang() + 14;
    bool erstes = true;
    for (const auto &k : kinder) {
        const int kind = TestfallKind(h, QString::fromLatin1(k.Geb));
        _NeuerVertragText(h.Elt, kind, k.Beitrag, kita, QStringLiteral("B"), QStringLiteral("01.08.2011"));
        TestfallBuTAnwesenheit(kind);
        // BuT is granted only up to the 15th of the working month.
        _InsBeiZahl(h.Elt, kind, but, AktJahrAnfang(), mitte, EssengeldEinEuro, QStringLiteral("E"),
                    QStringLiteral("V"), 1);
        // Only the first child gets a follow-on grant, at two euros. It starts on the 16th, so no
        // day is granted twice; in January it runs to 31 March, the end of the month two months
        // on. The second child has no grant after the 15th.
        if (erstes)
            _InsBeiZahl(h.Elt, kind, but, mitte + 1, MonatEnde(MonateAddieren(2, mitte + 1)), Currency::fromCents(200),
                        QStringLiteral("E"), QStringLiteral("V"), 1);
        erstes = false;
    }
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallBuTAnwesenheitDatev()
{
    _SetDemoDatum(QStringLiteral("01.01.2012"));
    const bool ergebnis = _TestfallBasis();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DATEV"));
    _SetParBool(QStringLiteral("BEHINDAUSHIS"), true);
    _SetBeiOrtBVModus(7);
    _SetParHisInt(1, 1, QString());
    _SetParHisInt(1, 2, QStringLiteral("01.01.2011"));
    const int kita = TestfallKita(1);
    _SetKitaBankDemo(kita, QStringLiteral("L"));
    const int but = TestfallZahler(EssengeldZahlerBuT);
    const TDateTime von = AktJahrAnfang(), bis = AktJahrEnde();
    for (const bool hundert : {false, true}) {
        const THaushalt h =
            hundert ? TestfallHaushalt(QStringLiteral("HundertProzent"), true) : TestfallHaushaltZufall(true);
        const int kind = TestfallKind(h, QStringLiteral("01.04.2010"));
        _NeuerVertragText(h.Elt, kind, fBeitragKita, kita, QStringLiteral("B"), QStringLiteral("01.08.2011"));
        TestfallBuTAnwesenheit(kind);
        // Lunch is planned for the working date alone, on top of the attendance and BuT periods.
        _SetPlanerTag(kind, QStringLiteral("K"), fKalStaMittagessen, AktDatum());
        if (!hundert) {
            _InsBeiZahl(h.Elt, kind, but, von, bis, EssengeldEinEuro, QStringLiteral("E"), QStringLiteral("V"), 1);
            continue;
        }
        // The percentage household gets three shares over the same year, which differ only in the
        // last two arguments; the pair "B" with 1 is not created.
        _InsBeiZahl(h.Elt, kind, but, von, bis, EssengeldHundertProzent, QStringLiteral("%"), QStringLiteral("B"), 0);
        _InsBeiZahl(h.Elt, kind, but, von, bis, EssengeldHundertProzent, QStringLiteral("%"), QStringLiteral("V"), 1);
        _InsBeiZahl(h.Elt, kind, but, von, bis, EssengeldHundertProzent, QStringLiteral("%"), QStringLiteral("V"), 0);
    }
    // Every address's file number becomes its personal account in the DATEV export.
    ExecSQL(qu, QStringLiteral("UPDATE QJ_ADR SET BVAKTENZ = 'ov-' || (30000 + ID)"));
    // The update has no WHERE clause and has to follow the loop, or addresses created later would
    // miss their number. Id 57 gives ov-30057.
    qu.close();
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallEssengeldAnwesenheit()
{
    _SetDemoDatum(QStringLiteral("01.01.2012"), true);
    const bool ergebnis = _TestfallBasis();
    TestfallEssengeldOhneBV();
    const int kita = TestfallKita(1, QStringLiteral("Essengeldhistorie Ohne BV"));
    int gruppen[3] = {};
    _NeueKitaBelegschaft(kita, gruppen[0], gruppen[1], gruppen[2]);
    TestfallZahler(EssengeldZahlerBuT);
    for (int n = 0; n < 2; ++n) {
        // The arrays only satisfy the helper's signature; their contents are not used afterwards.
        // Both households share the same three groups.
        TKindZeitraum kinder[3];
        int vertraege[3] = {};
        TestfallFamilieUKH(kita, gruppen, kinder, vertraege);
    }
    return ergebnis;
}
