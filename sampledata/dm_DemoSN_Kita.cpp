// The Saxon sample facility: its variables, groups and staff, and the households whose children
// have contracts, supplementary contracts, disabilities and meal money.

#include "dm_DemoSN.h"

#include "vz7_date.h"
#include "vz7_fib.h"

#include <QDate>

#include <tuple>

namespace {

// The tables below hold plain char pointers so that they can stay constexpr. A text becomes a
// QString only when a row is used, and is read as UTF-8.
QString SNKitaText(const char *Text) { return QString::fromUtf8(Text); }

// The facility variables of the report forms: seven kinds each for the prefixes S, T and R.
constexpr int SNKitaVariablen[] = {1, 2, 3, 4, 6, 7, 5};
// The id of a variable is Basis plus the kind. The bases lie ten apart, so a kind of 11 or more
// would run into the ids of the next prefix.
constexpr struct {
    int Basis;
    char Praefix;
} SNKitaVariablenGruppen[] = {{17110, 'S'}, {17120, 'T'}, {17130, 'R'}};

// A staff member of a Saxon facility with a post of 40 hours and a role in the facility.
struct TSNMitarbeiter {
    // Only the first name is fixed; SNMitarbeiter draws the surname anew for each facility.
    const char *Vorname;
    const char *Geb;
    const char *Geschl;
    bool Paedagogisch;  // staff kind fKraftArtP, else the domestic kind fKraftArtW
    const char *Qualifikation;
    const char *Als, *Stellenplan, *Von;
    // Name of the facility field that receives the staff id. The rows need different roles,
    // otherwise two of them would set the same field.
    const char *Rolle;
    int Gruppe;  // index of the group he or she leads, -1 for none
};

constexpr TSNMitarbeiter SNKitaMitarbeiter[] = {
    {"Heike", "01.12.1970", "W", true, "302", "Leiterin", "400", "01.09.1990", "MIT_LEITERIN", -1},
    {"Kerstin", "01.12.1960", "W", true, "302", "Stellv. Leiterin", "403", "01.09.1990", "MIT_STELLV", 0},
    {"Anja", "01.01.1980", "W", true, "302", "Gruppenleiterin", "408", "01.09.2000", "MIT_HYGIENE", 1},
    {"Peggy", "12.03.1982", "W", true, "302", "Gruppenleiterin", "408", "01.09.2001", "MIT_SICHERHEIT", 2},
    {"Uwe", "03.04.1958", "M", false, "370", "Hausmeister", "370", "01.09.2006", "MIT_ERSTHELFER", -1},
};

// The households of one fee kind each, named after it.
constexpr struct {
    const char *Name;
    // Fee kind code that must exist in the town's table. An unknown code gives 0, and _SNFamilie
    // would then build a household with three children instead of one.
    const char *Art;
} SNStundenFamilien[] = {
    {"U4_5_Stunden", "U4,5"}, {"U6_0_Stunden", "U6,0"}, {"U7_5_Stunden", "U7,5"}, {"U9_0_Stunden", "U9,0"},
    {"K4_5_Stunden", "K4,5"}, {"K6_0_Stunden", "K6,0"}, {"K7_5_Stunden", "K7,5"}, {"K9_0_Stunden", "K9,0"},
    {"H4_0_Stunden", "H4,0"}, {"H5_0_Stunden", "H5,0"}, {"H6_0_Stunden", "H6,0"},
};

// The customer number of a household starts with this prefix, followed by the facility id.
const QString SNKundennummer = QStringLiteral("KDNR_SN_");

}  // namespace

// Creates the facility and then fills the members that SNMitarbeiter, SNKundenFamilie, _SNFamilie
// and _SNKind read: facility, town, groups, disabilities and attendance kinds. Those helpers may
// therefore run only after this part. Without MitKindern the method returns before it, and the
// members keep the values of the facility built before.
void TdmDemoSN::_NeueSNKita(int KitaId, const QString &Name, const TOrtInSN &Ort, int TraegerId, bool MitKindern,
                            bool MitAnwesenheit)
{
    _NeueKita(KitaId, Name, Ort.OrtId, TraegerId, Ort.GemeindeId, 0, 0, 0, Ort.Ort, Ort.PLZ);
    if (!MitKindern)
        return;
    fKita = KitaId;
    // Only the address is kept, so the caller's town record must stay alive while the households
    // are built.
    fOrt = &Ort;
    fMitAnwesenheit = MitAnwesenheit;

    // Facility 501 gets "S00501" under 17111 to 17117, "T00501" under 17121 to 17127 and "R00501"
    // under 17131 to 17137. The id is padded to five digits.
    for (const auto &gruppe : SNKitaVariablenGruppen)
        for (const int art : SNKitaVariablen)
            _InsKitaV(KitaId, gruppe.Basis + art,
                      QString(QLatin1Char(gruppe.Praefix)) + QStringLiteral("%1").arg(KitaId, 5, 10, QLatin1Char('0')));
    fBehinderungB = _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    fBehinderungK = _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));
    fKalStaA = _GetKalSta(QStringLiteral("K"), QStringLiteral("A"), QStringLiteral("anwesend"));
    fKalStaM = _GetKalSta(QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("anwesend mit Mittagessen"));
    // The two attendance kinds differ in their meal price, so with MitAnwesenheit the kind passed
    // to _SNKind decides what a child's meals cost.
    _SetKalstaInt(fKalStaA, QStringLiteral("EGPREIS_ID"), fPreisEGKind1);
    _SetKalstaInt(fKalStaM, QStringLiteral("EGPREIS_ID"), fPreisEGKind2);
    // The first pass creates "G01", "Gruppe 1" with group kind 131, the last "G03" with 133. The
    // groups must exist before SNMitarbeiter enters their leaders.
    for (int i = 0; i < 3; ++i)
        fGruppe[i] = _NeueGruppe(KitaId, QStringLiteral("G0%1").arg(i + 1), QStringLiteral("Gruppe %1").arg(i + 1),
                                 131 + i, QString());
    SNMitarbeiter();

    // Fee kind 0 asks for three children. The first four households run through the combinations
    // of employed parents; the fifth differs from the fourth in its family status.
    _SNFamilie(QStringLiteral("Vollplatz_B"), 0, true, true, fFamStand, fFamStand);
    _SNFamilie(_ZufallNachname(), 0, true, false, fFamStand, fFamStand);
    _SNFamilie(_ZufallNachname(), 0, false, true, fFamStand, fFamStand);
    _SNFamilie(_ZufallNachname(), 0, false, false, fFamStand, fFamStand);
    _SNFamilie(QStringLiteral("Vollplatz_A"), 0, false, false, fFamStandA, fFamStandA);
    // From here on a fee kind is passed, so each household has one child, and family status 0
    // leaves the parents' status alone.
    _SNFamilie(_ZufallNachname(), Ort.Beitrag(QStringLiteral("KK4A9")), true, true, 0, 0);
    _SNFamilie(QStringLiteral("X_6_Stunden"), Ort.Beitrag(QStringLiteral("KK2A6")), true, true, 0, 0);
    _SNFamilie(QStringLiteral("X_9_Stunden"), Ort.Beitrag(QStringLiteral("KK2A9")), true, true, 0, 0);
    _SNFamilie(QStringLiteral("X_S_Stunden"), Ort.Beitrag(QStringLiteral("KK2A69S")), true, true, 0, 0);
    SNKundenFamilie();
    _NeueAnmeldung(KitaId, 2004, QStringLiteral("01.08.2007"));
    _NeueAnmeldung(KitaId, 2005, QStringLiteral("01.08.2007"));
    for (const auto &f : SNStundenFamilien)
        _SNFamilie(SNKitaText(f.Name), Ort.Beitrag(SNKitaText(f.Art)), true, true, 0, 0);

    _SetAdrBVAktenz(QStringLiteral("D"), 4);
}

void TdmDemoSN::SNMitarbeiter()
{
    for (const TSNMitarbeiter &m : SNKitaMitarbeiter) {
        const int mit = _NeuerMitarbeiterText(fKita, _ZufallNachname(), SNKitaText(m.Vorname), SNKitaText(m.Geschl),
                                              SNKitaText(m.Geb), SNKitaText(m.Qualifikation),
                                              m.Paedagogisch ? fKraftArtP : fKraftArtW, true, true);
        _InsMitHisFkt(mit, fKita, SNKitaText(m.Von), QString(), SNKitaText(m.Stellenplan), SNKitaText(m.Als), Currency(40), 0);
        _SetKitaInt(fKita, SNKitaText(m.Rolle), mit);
        // Rows with -1 must skip this block, as the value is used as an array index. A leader is
        // entered twice: in the group's own field and as a member of the group.
        if (m.Gruppe >= 0) {
            _SetGruppeInt(fGruppe[m.Gruppe], QStringLiteral("MIT1_ID"), mit);
            _InsMitGruppeText(mit, QStringLiteral("01.08.2006"), QString(), fGruppe[m.Gruppe]);
        }
    }
}

// BeitragId decides the shape of the household: any id but 0 gives a single child with that fee, 0
// gives one child for each of the three kinds of care with fees looked up in the town.
void TdmDemoSN::_SNFamilie(const QString &Name, int BeitragId, bool Eb1Beruf, bool Eb2Beruf, int FamStEb1,
                           int FamStEb2)
{
    int eb1 = 0, eb2 = 0;
    const int elt = _NeueEltern(Name, eb1, eb2);
    // The tuples copy the parents' ids, so the loop has to come after _NeueEltern has filled them.
    for (const auto &[eb, beruf, famSt] : {std::tuple{eb1, Eb1Beruf, FamStEb1}, std::tuple{eb2, Eb2Beruf, FamStEb2}}) {
        if (beruf)
            _SetAdrStr(eb, QStringLiteral("BERUFSTAETIG"), QStringLiteral("J"), 1);
        if (famSt != 0)
            _SetAdrInt(eb, QStringLiteral("FAMST"), famSt);
    }
    if (BeitragId != 0) {
        _SNKind(QStringLiteral("K"), elt, eb1, Name, BeitragId, 0, fKalStaA, fGruppe[0]);
        return;
    }
    // Household 301 leaves 1 and is integrated, 302 and 303 are not. The choice hangs on the id
    // alone, so creating households in another order changes who is integrated.
    const bool integriert = elt % 3 == 1;
    // The row number is also the group index: the "U" child goes to the first group, "K" to the
    // second and "H" to the third.
    const struct {
        const char *Betreuung, *Art, *ArtIntegriert;
        int BehinderungIntegriert;
        int KalSta;
    } kinder[] = {
        {"U", "U6,0", "UI", fBehinderungB, fKalStaA},
        {"K", "K6,0", "KI", fBehinderungK, fKalStaA},
        {"H", "H5,0", "HI", fBehinderungK, fKalStaM},
    };
    for (int i = 0; i < 3; ++i) {
        const auto &k = kinder[i];
        _SNKind(SNKitaText(k.Betreuung), elt, eb1, Name, fOrt->Beitrag(SNKitaText(integriert ? k.ArtIntegriert : k.Art)),
                integriert ? k.BehinderungIntegriert : 0, k.KalSta, fGruppe[i]);
    }
}

// Reads fKita, fOrt and fMitAnwesenheit, so it works only for the facility that _NeueSNKita is
// building. KalStaId counts only with attendance; otherwise the child's id selects the meal
// prices.
int TdmDemoSN::_SNKind(const QString &Betreuung, int EltId, int AdrVonId, const QString &Name, int BeitragId,
                       int BehinderungId, int KalStaId, int GruppeId)
{
    const TDemoGebVonBis g = _GebVonBis(Betreuung);
    const int kind = _InsKind(EltId, Name, g.Geb, AdrVonId, false);
    _NeuerVertrag(EltId, kind, BeitragId, fKita, QStringLiteral("B"), g.Von, g.Bis);
    _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), fOrt->GemeindeId);

    // The supplementary contract and the disability share this period, while the contract and the
    // group membership use the dates from _GebVonBis.
    const TDateTime von = AktKitajahrAnfang(), bis = AktJahrEnde();
    const int zus = _InsKindZus(EltId, kind, von, bis, QStringLiteral("Fördervertrag"));
    _InsKindZusX(zus, fPreisFoerderbeitrag);
    if (BehinderungId != 0)
        _InsKindBehin(kind, von, bis, BehinderungId);
    _InsKindGruppe(kind, g.Von, g.Bis, GruppeId);
    if (fMitAnwesenheit) {
        // _SetPlaner ends before its last date.
        _SetPlaner(kind, QStringLiteral("K"), KalStaId, von, bis + 1);
    } else if (kind % 2 == 1) {
        // An odd child id such as 1201 gets both meal prices, an even one such as 1202 only the
        // second. The entries end at the demo date, unlike the planner, which runs to the end of
        // the year.
        _EGEingaben(1, kind, fPreisEGKind1, von, AktDatum(), fPreisEGKind2);
    } else {
        _EGEingaben(1, kind, fPreisEGKind2, von, AktDatum(), 0);
    }
    return kind;
}

// Does not go through _SNKind, so this child gets no group, disability or meal money. For facility
// 501 the household is named "KDNR_SN_501".
void TdmDemoSN::SNKundenFamilie()
{
    int eb1 = 0, eb2 = 0;
    const QString name = SNKundennummer + QString::number(fKita);
    const int elt = _NeueEltern(name, eb1, eb2);
    const TDemoGebVonBis g = _GebVonBisK();
    const int kind = _InsKind(elt, name, g.Geb, eb1, false);
    _NeuerVertrag(elt, kind, fOrt->Beitrag(QStringLiteral("KG1A9")), fKita, QStringLiteral("B"), g.Von, g.Bis);
    // The year is taken from the demo date, so a demo date in June 2007 gives 01.02.2007. The
    // second contract and the supplementary one both start on that day.
    const TDateTime februar = TDateTime::fromDate(QDate(AktDatum().toDate().year(), 2, 1));
    _NeuerVertrag(elt, kind, fOrt->Beitrag(QStringLiteral("KG1A6/9")), fKita, QStringLiteral("B"), februar, g.Bis);
    _InsKindZusX(_InsKindZus(elt, kind, februar, g.Bis, QStringLiteral("Zusatzbeitrag")), fPreisDiff6h9h);
}

// Works from its parameters and not from the members set by _NeueSNKita, so the facility may be
// another than the one built last.
void TdmDemoSN::_WeitereVertraege(int KitaId, const TOrtInSN &Ort)
{
    // Returns the child and hands the household back through Elt, since the supplementary contract
    // and the debit entries need both ids.
    const auto kindergartenkind = [&](const QString &Name, int &Elt) {
        int eb1 = 0, eb2 = 0;
        Elt = _NeueEltern(Name, eb1, eb2);
        const TDemoGebVonBis g = _GebVonBisK();
        const int kind = _InsKind(Elt, Name, g.Geb, eb1, false);
        _NeuerVertrag(Elt, kind, Ort.Beitrag(QStringLiteral("KI")), KitaId, QStringLiteral("B"), g.Von, g.Bis);
        _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), Ort.GemeindeId);
        return kind;
    };
    int elt = 0;
    int kind = kindergartenkind(QStringLiteral("MitWeiteremVertrag"), elt);
    _InsKindZusX(_InsKindZus(elt, kind, AktKitajahrAnfang(), AktJahrEnde(), QStringLiteral("Fördervertrag")),
                 fPreisFoerderbeitrag);

    kind = kindergartenkind(QStringLiteral("MitBankgebühr"), elt);
    _Jahressoll(kind);
    const TDateTime monat = AktMonatAnfang();
    // 3.50 here and 10.00 below, both dated to the start of the demo month and tied to the
    // household and the child.
    _SetBeilisY(KitaId, elt, 0, QStringLiteral("H"), Currency::fromCents(350), QStringLiteral("Bankgebühr"),
                QStringLiteral("S"), monat, kind);
    _SetBeilisY(KitaId, elt, 0, QStringLiteral("H"), Currency(10), QStringLiteral("sonstiges "), QStringLiteral("S"),
                monat, kind);
}
