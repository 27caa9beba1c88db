// The test cases of the duty roster, of the outgoing and incoming mail between facility and
// central office, and of the move of a child to another facility.

#include "dm_DemoTestfaelle.h"

#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_str.h"

namespace {

const QString DienstplanZahlerBuT = QStringLiteral("Zahler BuT");

// The groups of the duty roster.
constexpr std::pair<const char *, const char *> DienstplanGruppen[] = {
    {"G1", "Eidechsen"}, {"G2", "Frösche"}, {"G3", "Molche"}};

}  // namespace

void TdmDemoTestfaelle::_NeuerDienstplan(int Kita)
{
    const TDateTime d0 = AktKitajahrAnfang(), d1 = AktKitajahrEnde();
    const int l = _NeueMitarbeiterin42(Kita);
    int m[5] = {};
    for (int &mitarbeiterin : m)
        mitarbeiterin = _NeueMitarbeiterin31(Kita);
    _NeueMitarbeiterin24(Kita);
    _NeueMitarbeiterin27(Kita);

    const Currency stunden = Currency::fromCents(4000);
    _InsMitHis(l, Kita, d0, TDateTime(), QStringLiteral("L"), QStringLiteral("Leiterin"), stunden, 0);
    _InsMitHis(m[4], Kita, d0, TDateTime(), QStringLiteral("S"), QStringLiteral("Stellv. Leiterin"), stunden, 0);
    for (int i = 0; i < 3; ++i)
        _InsMitHis(m[i], Kita, d0, TDateTime(), QStringLiteral("G"), QStringLiteral("Gruppenleiterin"), stunden, 0);

    int gruppen[3] = {};
    const int zweite[] = {l, m[3], m[4]};
    for (int i = 0; i < 3; ++i) {
        gruppen[i] = _NeueGruppeT(Kita, QString::fromLatin1(DienstplanGruppen[i].first),
                                  QString::fromUtf8(DienstplanGruppen[i].second));
        _SetGruppeInt(gruppen[i], QStringLiteral("MIT1_ID"), m[i]);
        _SetGruppeInt(gruppen[i], QStringLiteral("MIT2_ID"), zweite[i]);
    }
    for (const int person : {l, m[0], m[1], m[2], m[3], m[4]})
        _SetPlaner(person, QStringLiteral("M"), fKalStaMitMittag, d0, AktDatum());

    for (int i = 0; i < 3; ++i)
        _MitAnwesenheit(
            m[i], _InsSchicht(Kita, QStringLiteral("0700"), gruppen[i], QStringLiteral("Schicht F G%1").arg(i + 1)), d0,
            d1);
    for (int i = 0; i < 3; ++i)
        _InsSchicht(Kita, QStringLiteral("0830"), gruppen[i], QStringLiteral("Schicht S G%1").arg(i + 1));
    _MitAnwesenheit(m[3], _InsSchicht(Kita, QStringLiteral("0600"), 0, QStringLiteral("Frühdienst")), d0, d1);
    _MitAnwesenheit(m[4], _InsSchicht(Kita, QStringLiteral("1000"), 0, QStringLiteral("Spätdienst")), d0, d1);

    // Every child, whatever its care kind, is registered and cared for on the crèche fee kind.
    for (int n = 0; n < 16; ++n)
        for (int i = 0; i < 3; ++i) {
            const THaushalt h = TestfallHaushaltZufall();
            const TDemoGebVonBis daten = _GebVonBis(QString(QLatin1Char("UKH"[i])));
            const TKindZeitraum k = TestfallKindBetreuung(h, daten);
            _SetKindAnmeldung(k.Kind, fBeitragKrippe, Kita, MonateAddieren(3, daten.Geb), k.Von);
            TestfallVertragZeitraum(h, k, fBeitragKrippe, Kita, QStringLiteral("B"));
            _InsKindGruppe(k.Kind, k.Von, k.Bis, gruppen[i]);
        }
}

bool TdmDemoTestfaelle::_TestfallDienstplan()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _NeuerDienstplan(TestfallKita(1));
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallDienstplanZentrale()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    for (const int nr : {1, 2})
        _NeuerDienstplan(TestfallKita(nr));
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallPostausgang()
{
    _SetDemoDatum(QString(), true);
    const bool ergebnis = _TestfallBasis();
    fFreieFelder = true;
    TestfallEssengeldOhneBV();
    const int kita = TestfallKita(1, QStringLiteral("Check Post Ausgang & Eingang"));
    _SetKitaInt(kita, QStringLiteral("MB_NRW_600"), _GetUnivers(41, QStringLiteral("601"), QString()));
    _SetKitaInt(kita, QStringLiteral("KITAART_ID"), _GetUnivers(40, QStringLiteral("205"), QString()));
    _SetKitaStr(kita, QStringLiteral("WP_KITA_ID_EXTERN"),
                QStringLiteral("Wabenplan_") + PadLeftZero(QString::number(kita), 4));
    _SetKitaInt(kita, QStringLiteral("ZENTRAEGER_ID"), _GetUnivers(39, QStringLiteral("121"), QString()));
    int gruppen[3] = {};
    _NeueKitaBelegschaft(kita, gruppen[0], gruppen[1], gruppen[2]);
    TDemoGrundschule schule;
    _NeueGrundschule(kita, schule);
    TestfallZahler(DienstplanZahlerBuT);
    int unfallKind = 0;
    for (int n = 0; n < 2; ++n) {
        TKindZeitraum kinder[3];
        int vertraege[3] = {};
        TestfallFamilieUKH(kita, gruppen, kinder, vertraege);
        for (int i = 0; i < 3; ++i) {
            const TKindZeitraum &k = kinder[i];
            _InsBeiMon(k.Kind, AktMonatAnfang());
            _InsKindGutschein(k.Kind, k.Von, k.Bis);
            _InsBerlinpass(k.Kind, fZahlerJugendamt, k.Von, k.Bis, Currency());
            _InsKindU(k.Kind, 1, k.Von, QStringLiteral("Unterlage 1"));
            _InsKindU(k.Kind, 2, k.Bis, QStringLiteral("Unterlage 2"));
            for (int tag = 1; tag <= 5; ++tag)
                _InsKindHisA(vertraege[i], tag, TDateTime::encodeTime(8, 0, 0), TDateTime::encodeTime(16, 0, 0));
            unfallKind = k.Kind;
        }
    }
    // The cash-book service enters its rows for the signed-in user, whom the wipe removed.
    Datenbank().SetBearbeiterID(fBearbeiter);
    _Kassenbuch2008();
    _InsSQLNochNichtGeboren();
    _InsUnfall(unfallKind, kita, AktDatum() - 3);
    _NeueSonstigeAdresseMitAllenFeldern();
    _DemoAbschluss();
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallVerlegung()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    int gruppen1[3] = {}, gruppen2[3] = {};
    const int kita1 = TestfallKita(1, QStringLiteral("Kita 0815"));
    _NeueKitaBelegschaft(kita1, gruppen1[0], gruppen1[1], gruppen1[2]);
    const int kita2 = TestfallKita(2, QStringLiteral("Kita 4711"));
    _NeueKitaBelegschaft(kita2, gruppen2[0], gruppen2[1], gruppen2[2]);
    const std::pair<const char *, TDateTime> verlegungen[] = {{"Vormonat", AktVormonatAnfang() + 15},
                                                              {"Diesermonat", AktMonatAnfang() + 15},
                                                              {"Naechstermonat", AktFolgemonatAnfang() + 15}};
    for (const auto &[name, t] : verlegungen) {
        const THaushalt h = TestfallHaushalt(QString::fromLatin1(name));
        const TKindZeitraum k = TestfallKindBetreuung(h, QStringLiteral("K"));
        _NeuerVertrag(h.Elt, k.Kind, fBeitragKita, kita1, QStringLiteral("B"), k.Von, t - 1);
        _InsKindGruppe(k.Kind, k.Von, t - 1, gruppen1[0]);
        _NeuerVertrag(h.Elt, k.Kind, fBeitragKita, kita2, QStringLiteral("U"), t, k.Bis);
        _InsKindGruppe(k.Kind, t, k.Bis, gruppen2[0]);
    }
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallVerlegungZentrale()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    TestfallKita(1, QStringLiteral("Kita 0815"));
    TestfallKita(2, QStringLiteral("Kita 4711"));
    return ergebnis;
}
