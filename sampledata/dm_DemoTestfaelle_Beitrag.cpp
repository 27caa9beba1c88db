// The test cases of the fee administration: SEPA runs with credits, meal-money-free months,
// redistributed payments, retroactive refunds, the second guardian as standard payer, fees by
// the day and every position kind of the debit lists.

#include "dm_DemoTestfaelle.h"

#include "vz7_date.h"

#include <QDate>

namespace {

const QString TestfallB = QStringLiteral("B");
const QString TestfallJugendamt = QStringLiteral("Zahler Jugendamt");
const QString TestfallGutschrift = QStringLiteral("Gutschrift wegen Krankheit");

Currency TestfallBetrag(qint64 Cent) { return Currency::fromCents(Cent); }

}  // namespace

bool TdmDemoTestfaelle::_TestfallSEPAErstattung()
{
    _SetDemoDatum(QStringLiteral("01.01.2008"));
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(0);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 7);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA"));
    _SetBezahlen(false);
    const int kita = TestfallKita(1);
    TestfallZahler(TestfallJugendamt);

    const auto standardKind = [&](const THaushalt &H, const QString &Geb) {
        const int kind = TestfallKind(H, Geb);
        _NeuerVertragText(H.Elt, kind, fBeitragKindergarten, kita, TestfallB, QStringLiteral("01.08.2007"),
                          TestfallBetrag(1250));
        return kind;
    };
    // A credit of the whole September fee, and one of part of it with a second kind.
    const auto mitGutschrift = [&](const QString &Name, const QString &Geb) {
        const THaushalt h = TestfallHaushalt(Name);
        const int kind = standardKind(h, Geb);
        TestfallJahressoll(kind);
        TestfallKorrekturText(kita, h, kind, TestfallGutschrift, TestfallBetrag(-9250), QStringLiteral("Z"),
                              QStringLiteral("01.09.2008"));
        return std::pair{h, kind};
    };
    mitGutschrift(QStringLiteral("PlusMinusNull_09"), QStringLiteral("03.04.2004"));
    const auto [gutschrift, gutschriftKind] =
        mitGutschrift(QStringLiteral("Gutschrift_09 ÄÖÜ äöü ß &"), QStringLiteral("03.03.2004"));
    TestfallKorrekturText(kita, gutschrift, gutschriftKind, TestfallGutschrift, TestfallBetrag(-1200),
                          QStringLiteral("S"), QStringLiteral("01.09.2008"));

    standardKind(TestfallHaushalt(QStringLiteral("Lastschrift_09 ÄÖÜ äöü ß &")), QStringLiteral("03.03.2004"));
    const THaushalt drillinge = TestfallHaushalt(QStringLiteral("Drillinge"));
    for (int i = 0; i < 3; ++i)
        standardKind(drillinge, QStringLiteral("03.03.2004"));
    const THaushalt schweiz = TestfallHaushalt(QStringLiteral("SchweizerKonto"));
    _SetBankAusland(schweiz.Eb1, QStringLiteral("L"), QStringLiteral("UBSWCHZH80A"), QStringLiteral("CH"));
    standardKind(schweiz, QStringLiteral("03.03.2004"));

    _ClearBICDeutschland();
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallSEPA2in1()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(0);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 9);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    _SetBezahlen(false);
    TestfallKita(1, QStringLiteral("Kita 01"));
    TestfallKita(2, QStringLiteral("Kita 02"));
    TestfallZahler(TestfallJugendamt);
    const int kassenlauf[] = {0, _GetUnivers(73, QStringLiteral("1"), QStringLiteral("Kassenlauf 1")),
                              _GetUnivers(73, QStringLiteral("2"), QStringLiteral("Kassenlauf 2"))};

    for (const int kita : {1, 2}) {
        const auto haushalt = [&](const QString &Zusatz) {
            const THaushalt h = TestfallHaushalt(_ZufallNachname() + Zusatz);
            const TKindZeitraum k = TestfallKindBetreuung(h, QStringLiteral("K"));
            TestfallVertragZeitraum(h, k, fBeitragKita, kita, TestfallB);
            TestfallJahressoll(k.Kind);
            return std::pair{h, k.Kind};
        };
        for (const int lauf : kassenlauf) {
            const auto [h, kind] = haushalt(QString());
            TestfallFuenfKorrekturen(kita, h, kind);
            _SetAdrInt(h.Eb1, QStringLiteral("KASSENLAUF"), lauf);
        }
        const auto [gutschrift, gutschriftKind] = haushalt(QStringLiteral(" (Gutschrift)"));
        TestfallKorrektur(kita, gutschrift, gutschriftKind, TestfallGutschrift, TestfallBetrag(-9000),
                          QStringLiteral("Z"), AktMonatAnfang());
        TestfallKorrektur(kita, gutschrift, gutschriftKind, TestfallGutschrift, TestfallBetrag(-1200),
                          QStringLiteral("S"), AktMonatAnfang());
        const auto [null, nullKind] = haushalt(QStringLiteral(" (PlusMinusNull)"));
        TestfallKorrektur(kita, null, nullKind, TestfallGutschrift, TestfallBetrag(-9000), QStringLiteral("Z"),
                          AktMonatAnfang());
    }
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallEssengeldfreieMonate()
{
    _SetDemoDatum(QStringLiteral("01.01.2007"));
    const bool ergebnis = _TestfallBasis();
    _InsBeiOrtVFM(fBeiOrt1, 7);
    _InsBeiOrtVFM(fBeiOrt2, 11);
    _InsBeiOrtBFM(fBeiOrt1, 8);
    _InsBeiOrtBFM(fBeiOrt2, 12);
    _SetBeiOrtBVModus(2);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 7);
    const int kita = TestfallKita(1);
    TestfallZahler(TestfallJugendamt);
    const THaushalt h = TestfallHaushalt(QStringLiteral("Essengeldfrei"));
    const int kind = TestfallKind(h, QStringLiteral("03.04.2003"));
    _NeuerVertragText(h.Elt, kind, fBeitragKindergarten, kita, TestfallB, QStringLiteral("15.05.2006"),
                      TestfallBetrag(4000));
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallKorrekturBezahlung()
{
    _SetDemoDatum(QStringLiteral("01.01.2008"));
    const bool ergebnis = _TestfallBasis();
    const int kita = TestfallKita(1);
    TestfallZahler(TestfallJugendamt);

    const auto haushalt = [&](const QString &Name, qint64 BetragCent) {
        const THaushalt h = TestfallHaushalt(Name);
        // _DD reads its year as a demo date already, so the birth date moves once.
        const int kind = _InsKind(h.Elt, h.Name, _DD(2006), h.Eb1, false);
        _NeuerVertragText(h.Elt, kind, fBeitragKrippe, kita, TestfallB, QStringLiteral("01.08.2007"));
        if (BetragCent != 0)
            _InsBeilisE(h.Eb1, h.Elt, kind, QStringLiteral("01.10.2007"), TestfallBetrag(BetragCent));
        return std::pair{h, kind};
    };
    haushalt(QStringLiteral("Alles bezahlt"), 0);
    haushalt(QStringLiteral("Zu wenig bezahlt"), -20000);
    haushalt(QStringLiteral("Zuviel bezahlt"), 20000);
    const auto [abgemeldet, abgemeldetKind] = haushalt(QStringLiteral("Zuviel bezahlt & abgemeldet"), 20000);
    _InsAbgangText(abgemeldet.Elt, abgemeldetKind, kita, QStringLiteral("01.01.2008"));
    _InsBeilisE(abgemeldet.Eb1, abgemeldet.Elt, abgemeldetKind, QStringLiteral("01.11.2007"), TestfallBetrag(-9000));
    const auto [kur, kurKind] = haushalt(QStringLiteral("Ein Monat Kur (Erstattung Beitrag)"), 0);
    TestfallJahressoll(kurKind);
    TestfallKorrekturText(kita, kur, kurKind, QStringLiteral("Gutschrift wegen Kur"), TestfallBetrag(-11000),
                          QStringLiteral("Z"), QStringLiteral("01.10.2007"));
    _InsBeilisE(kur.Eb1, kur.Elt, kurKind, QStringLiteral("01.11.2007"), TestfallBetrag(-11000));
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallRueckwirkend1()
{
    _SetDemoDatum(QStringLiteral("01.01.2007"));
    const bool ergebnis = _TestfallBasis();
    const int kita = TestfallKita(1);
    TestfallZahler(TestfallJugendamt);
    const THaushalt h = TestfallHaushalt(QStringLiteral("Rückwirkend"));
    const int kind = TestfallKind(h, QStringLiteral("03.04.2003"));
    _NeuerVertragText(h.Elt, kind, fBeitragKindergarten, kita, TestfallB, QStringLiteral("01.08.2006"));
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallRueckwirkend2()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(0);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 7);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    _SetBezahlen(false);
    const int kita = TestfallKita(1);
    TestfallZahler(TestfallJugendamt);
    const THaushalt h = TestfallHaushalt(QStringLiteral("Rückwirkend"));
    const int kind =
        _InsKind(h.Elt, h.Name, TDateTime::fromDate(AktDatum().toDate().addMonths(-40)), h.Eb1, false);
    _NeuerVertrag(h.Elt, kind, fBeitragKindergarten, kita, TestfallB, _AktMonatMinus(3));
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallStandardzahlerEB2()
{
    _SetDemoDatum(QStringLiteral("01.01.2007"));
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(0);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 7);
    _SetParBool(QStringLiteral("BVBEILISX_V"), false);
    const int kita = TestfallKita(1);
    TestfallZahler(TestfallJugendamt);
    const THaushalt h = TestfallHaushaltZufall();
    const int kind = TestfallKind(h, QStringLiteral("03.04.2003"));
    _NeuerVertragText(h.Elt, kind, fBeitragKindergarten, kita, TestfallB, QStringLiteral("01.08.2006"));
    TestfallJahressoll(kind);
    TestfallKorrekturText(kita, h, kind, QStringLiteral("Mittag"), TestfallBetrag(2000), QStringLiteral("V"),
                          QStringLiteral("01.07.2007"));
    TestfallKorrekturText(kita, h, kind, QStringLiteral("Mittag"), TestfallBetrag(3000), QStringLiteral("V"),
                          QStringLiteral("01.08.2007"));
    const int zweiter =
        _NeuerVertragText(h.Elt, kind, fBeitragKindergarten, kita, TestfallB, QStringLiteral("01.08.2007"));
    _SetKindHisInt(zweiter, QStringLiteral("STANDARDZAHLER"), h.Eb2);
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallTaggenau()
{
    _SetDemoDatum(QStringLiteral("01.01.2007"));
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(2);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 7);
    const int kita = TestfallKita(2, QStringLiteral("Kita Taggenau"));
    TestfallZahler(TestfallJugendamt);
    const THaushalt h = TestfallHaushalt(QStringLiteral("Taggenau"));
    const QString aufnahme = QStringLiteral("20.08.2006");

    const int erstes = TestfallKind(h, QStringLiteral("03.04.2003"));
    _NeuerVertragText(h.Elt, erstes, fBeitragKindergarten, kita, TestfallB, aufnahme, TestfallBetrag(2000));
    _NeuerVertragText(h.Elt, erstes, fBeitragKita, kita, QStringLiteral("U"), QStringLiteral("12.06.2007"),
                      TestfallBetrag(3000));
    _InsAbgangText(h.Elt, erstes, kita, QStringLiteral("20.11.2007"));
    _InsKindBehinText(erstes, QStringLiteral("01.08.2006"), QStringLiteral("31.07.2008"), fBehinderungBSHG);

    const int zweites = TestfallKind(h, QStringLiteral("03.04.2004"));
    _NeuerVertragText(h.Elt, zweites, fBeitragKindergarten, kita, TestfallB, aufnahme, TestfallBetrag(2000));
    _InsKindBehinText(zweites, QStringLiteral("01.08.2006"), QStringLiteral("31.07.2008"), fBehinderungKJHG);

    const int drittes = TestfallKind(h, QStringLiteral("03.04.2005"));
    _NeuerVertragText(h.Elt, drittes, fBeitragKindergartenFrei, kita, TestfallB, aufnahme, TestfallBetrag(2000));
    const int viertes = TestfallKind(h, QStringLiteral("03.04.2005"));
    _NeuerVertragText(h.Elt, viertes, fBeitragKindergartenFrei, kita, TestfallB, aufnahme);
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallPositionsarten()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(0);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 9);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA"));
    _SetBezahlen(false);
    TestfallKita(1, QStringLiteral("Kita 01"));
    TestfallKita(2, QStringLiteral("Kita 02"));
    TestfallZahler(TestfallJugendamt);
    for (const int kita : {1, 2})
        for (int i = 0; i < 3; ++i) {
            const THaushalt h = TestfallHaushaltZufall();
            const TKindZeitraum k = TestfallKindBetreuung(h, QStringLiteral("K"));
            TestfallVertragZeitraum(h, k, fBeitragKita, kita, TestfallB);
            TestfallJahressoll(k.Kind);
            TestfallFuenfKorrekturen(kita, h, k.Kind);
        }
    return ergebnis;
}
