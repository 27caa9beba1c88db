// The test cases of the payment runs and dunning and the second steps that run the payment and
// export runs over a case after the common run's computations.

#include "dm_DemoTestfaelle.h"

#include "dm_Fast.h"
#include "dm_Mahnlauf.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QDate>

#include <vector>

namespace {

const QString LaufStatusB = QStringLiteral("B");
const QString LaufJugendamt = QStringLiteral("Zahler Jugendamt");

TDateTime LaufPlusMonate(TDateTime Datum, int Monate)
{
    return TDateTime::fromDate(Datum.toDate().addMonths(Monate));
}

}  // namespace

bool TdmDemoTestfaelle::_TestfallSEPARueckbuchung()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    _SetBeiOrtBVModus(0);
    _SetBezahlen(false);
    const int kita = TestfallKita(1);
    TestfallZahler(LaufJugendamt);
    // One birth date and care period serve every child.
    const TDemoGebVonBis daten = _GebVonBis(QStringLiteral("K"));
    const THaushalt zwei = TestfallHaushalt(QStringLiteral("2 Kinder"));
    for (const qint64 essengeld : {2000, 2100})
        TestfallVertragZeitraum(zwei, TestfallKindBetreuung(zwei, daten), fBeitragKita, kita, LaufStatusB,
                                Currency::fromCents(essengeld));
    const THaushalt eins = TestfallHaushalt(QStringLiteral("1 Kind"));
    TestfallVertragZeitraum(eins, TestfallKindBetreuung(eins, daten), fBeitragKita, kita, LaufStatusB,
                            Currency::fromCents(2200));
    fEB1 = eins.Eb1;
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallMahnlauf(int ProKind, int Schalter2, int Schalter3)
{
    _SetDemoDatum(QStringLiteral("01.01.2008"));
    const bool ergebnis = _TestfallBasis();
    _SetBeiOrtBVModus(0);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 7);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    _SetBezahlen(false);
    const int kita = TestfallKita(1);
    TestfallZahler(LaufJugendamt);
    const THaushalt h = TestfallHaushalt(QStringLiteral("Mahn"));
    const struct {
        const char *Geb;
        int TdmDemoTestfaelle::*Beitrag;
    } kinder[] = {{"03.04.2004", &TdmDemoTestfaelle::fBeitragKindergarten},
                  {"04.05.2005", &TdmDemoTestfaelle::fBeitragKita}};
    for (const auto &k : kinder) {
        const int kind = TestfallKind(h, QString::fromLatin1(k.Geb));
        _NeuerVertragText(h.Elt, kind, this->*k.Beitrag, kita, LaufStatusB, QStringLiteral("01.08.2007"),
                          Currency::fromCents(1250));
        TestfallJahressoll(kind);
    }
    // No payment is booked, so the debits stay open for the four dunning dates.
    const TDateTime m = LaufPlusMonate(_StrToDemoDate(QStringLiteral("01.08.2007")), 2);
    TdmMahnlauf::DemoMahnlauf(ProKind, Schalter2 != 0, m, LaufPlusMonate(m, 1), LaufPlusMonate(m, 2),
                              LaufPlusMonate(m, 3), Schalter3 != 0, &qu.transaction());
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallMicos()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("MICOS"));
    _SetParInt(QStringLiteral("MICOSBELEGNUMMER"), 0);
    _SetBeiOrtBVModus(1);
    _SetBezahlen(false);
    const int kita = TestfallKita(2, QStringLiteral("Kita Micoslauf"));
    TestfallZahler(LaufJugendamt);
    const THaushalt h = TestfallHaushaltZufall();
    TestfallVertragZeitraum(h, TestfallKindBetreuung(h, QStringLiteral("K")), fBeitragKita, kita, LaufStatusB);
    fEB1 = h.Eb1;
    return ergebnis;
}

// --- Second steps -------------------------------------------------------------------------------

bool TdmDemoTestfaelle::_TestfallRueckwirkendNachlauf()
{
    const TDateTime anfang = _AktMonatMinus(3);
    // The three previous months and the working month, each collected from the standard payer.
    for (TDateTime p = anfang; MonatEnde(AktDatum()) > p; p = LaufPlusMonate(p, 1))
        _DTALaufLastschrift(1, p - 1, p, MonatEnde(p));

    // Then the youth office takes over the whole fee of those months and the next two.
    struct Kind {
        int Elt, Kind;
    };
    std::vector<Kind> kinder;
    SetSQL(qu2, QStringLiteral("SELECT ELT_ID, KIND_ID FROM QJ_VIEW_KINDER(:DATUM)"));
    SetParamDate(qu2, QStringLiteral("DATUM"), AktDatum());
    for (ExecQuery(qu2); !qu2.eof(); qu2.next())
        kinder.push_back({qu2.field(0).asInt(), qu2.field(1).asInt()});
    qu2.close();
    const int jugendamt = dmFast().ParInt(QStringLiteral("ZAHLERJUGENDAMT"));
    for (const Kind &k : kinder)
        _InsBeiZahl100(k.Elt, k.Kind, jugendamt, anfang, LaufPlusMonate(AktMonatAnfang(), 3) - 1);

    _DTALaufLastschrift(1, AktDatum(), anfang, AktMonatEnde());
    _DTALaufGutschrift(1, AktDatum(), anfang, AktMonatEnde());
    return true;
}

bool TdmDemoTestfaelle::_TestfallSEPANachlauf()
{
    SetSQL(qu2, QStringLiteral("SELECT MIN(X.DATUM)  FROM QJ_BEILISX X WHERE X.IST IS NULL"));
    ExecQuery(qu2);
    const TDateTime aeltester = qu2.eof() ? TDateTime() : qu2.field(0).asDateTime();
    qu2.close();
    if (!aeltester.isSet())
        return true;
    // Every month of the sample up to the working month by a run of its own.
    for (TDateTime m = MonatAnfang(aeltester); AktFolgemonatAnfang() > m; m = LaufPlusMonate(m, 1))
        _SEPALauf(1, m + 10, m, MonatEnde(m));
    return true;
}

bool TdmDemoTestfaelle::_TestfallMicosNachlauf()
{
    const TDateTime p = _AktMonatMinus(3);
    _MicosLauf(false, p - 1);
    _MicosLauf(false, LaufPlusMonate(p, 1) - 1);
    // The payer's address changes between the second and the third run.
    _SetAdrStr(fEB1, QStringLiteral("BVMELDUNG"), QStringLiteral("G"), 1);
    _MicosLauf(true, LaufPlusMonate(p, 2) - 1);
    _MicosLauf(false, LaufPlusMonate(p, 2) - 1);
    _MicosLauf(false, LaufPlusMonate(p, 3) - 1);
    return true;
}
