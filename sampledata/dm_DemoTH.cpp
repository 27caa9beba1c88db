// The sample sets of Thuringia: a single facility or a central office of three facilities,
// with the finance system MPS-BTSN, meal money with a bonus price, or an income-dependent fee
// table. The sets' common start and the towns' fee places.

#include "dm_DemoTH.h"

#include "dm_Datenbank.h"
#include "vz7_sys_files.h"

namespace {

constexpr int THLand = 16;
constexpr int THKitaErste = 14001;

// A town of the samples and the district it lies in.
struct TTHStadt {
    const char *Name;
    const char *PLZ;
    int Kreis;
};
constexpr const char *THKreise[] = {"IK", "GTH", "AP", "UH"};
constexpr TTHStadt THStaedte[] = {
    {"Arnstadt", "99310", 0}, {"Gotha", "99867", 1}, {"Apolda", "99510", 2}, {"Hainich", "99820", 3}};
// The town that names the own address of the meal-money bonus sets.
constexpr const char *THFuenfteStadt = "Ilmenau";

constexpr const char *THTraeger[] = {"Stadt Arnstadt", "AWO Thüringen", "Diakonie Mitteldeutschland"};

struct TTHKitaName {
    int Id;
    const char *Name;
};
constexpr TTHKitaName THKitas[] = {{14001, "Kita Sonnenblume"}, {14002, "Kita Regenbogen"}, {14003, "Kita Wartburgspatzen"}};

// A fee kind of a town: care kind, code, name before the town, hours, staff ratio and group,
// fee and the fee before reductions.
struct TTHBeitrag {
    const char *Betreuung;
    const char *Name;
    int Stunden;
    double Personal;
    int Gruppe;
    qint64 BeitragCent, UngekuerztCent;
};
constexpr TTHBeitrag THBeitraege[] = {
    {"U", "Krippe ", 6, 0.114, 1, 10000, 20000},
    {"K", "Kindergarten ", 6, 0.062, 4, 7000, 14000},
    {"H", "Hort ", 4, 0.04, 7, 7000, 14000},
};

const Currency THEinkommenMax = Currency::fromCents(99999999);

QString THText(const char *Text) { return QString::fromUtf8(Text); }

}  // namespace

TdmDemoTH::TdmDemoTH(FbTransaction &Transaction) : TdmDemo(Transaction) {}

bool TdmDemoTH::Erzeugen(const TDemodaten_Record &Set)
{
    if (Set.Nr < 42 || Set.Nr > 47)
        return false;
    fSatz = Set.Nr;
    fMitBescheiden = fSatz == 42 || fSatz == 43;
    const bool zentrale = fSatz == 43 || fSatz == 45;
    const bool mitTabelle = fSatz == 46 || fSatz == 47;

    _THAnfang();

    // The set's start: own address, import switches, notices and meal-money modes.
    const TTHKitaName &erste = THKitas[0];
    QString eigene;
    if (fSatz == 42)
        eigene = THText(erste.Name);
    else if (fSatz == 43)
        eigene = QStringLiteral("Stadt ") + THText(THStaedte[1].Name);
    else if (mitTabelle)
        eigene = QStringLiteral("Stadt ") + THText(THStaedte[3].Name);
    else
        eigene = QStringLiteral("Stadt ") + THText(THFuenfteStadt);
    _SetAdrStr(fEigeneAdr, QStringLiteral("KURZ"), eigene, 60);
    for (const char *schalter : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTMIT", "IMPORTGRUPPEN"})
        _SetParBool(THText(schalter), true);
    if (fMitBescheiden)
        _SetParBool(QStringLiteral("MITXBSB_KELMSAUERBESCHEIDE"), true);
    _SetParHisInt(1, fMitBescheiden ? THEssengeldAnwesenheitMitBV : THEssengeldEingabeMitBV, QString());
    if (fSatz == 43)
        _SetParHisInt(2, THMitEssengeldAnwesenheit, QString());

    const int orte = mitTabelle ? 4 : 3;
    for (int i = 0; i < orte; ++i)
        fOrte[i] = _THBeitragsort(i + 1);
    for (int i = 0; i < 3; ++i)
        fTraeger[i] = _GetAdr(QStringLiteral("T"), THText(THTraeger[i]));

    if (mitTabelle) {
        _THKita(THKitaErste, THText(erste.Name), fOrte[3], fOrte[0], fOrte[1], fTraeger[0]);
    } else {
        const int kitas = zentrale ? 3 : 1;
        for (int i = 0; i < kitas; ++i)
            _THKita(THKitas[i].Id, THText(THKitas[i].Name), fOrte[i], fOrte[(i + 1) % 3], fOrte[(i + 2) % 3],
                    fTraeger[i]);
    }
    return true;
}

void TdmDemoTH::_THAnfang()
{
    _SetDemoDatum(QString());
    _DemoInit(THLand);

    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("MPS-BTSN"));
    _SetParInt(QStringLiteral("MPS_BTSN_PERSONENKONTO_VOM"), 0);
    _SetParBool(QStringLiteral("MPS_BTSN_MIT_KIND_EGAKTENZ"), true);
    // The runs of the common run write their files there, so the folder must exist.
    _SetParOrdner(QStringLiteral("MPS_BTSN_DIR"), _MPS_BTSNOrdner());

    _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));
    for (const char *art : {"503", "504", "505"})
        _GetUnivers(41, THText(art), QString());

    for (int i = 0; i < 4; ++i)
        fLandkreis[i] = _GetAdr(QStringLiteral("C"), THText(THKreise[i]));
    for (int i = 0; i < 4; ++i) {
        const TTHStadt &stadt = THStaedte[i];
        TOrtInTH &ort = fOrte[i];
        ort = TOrtInTH();
        ort.Name = THText(stadt.Name);
        ort.PLZ = THText(stadt.PLZ);
        ort.Gemeinde = _GetAdr(QStringLiteral("G"), ort.PLZ, ort.PLZ, ort.Name);
        _SetAdrInt(ort.Gemeinde, QStringLiteral("LANDKREIS_ID"), fLandkreis[stadt.Kreis]);
    }
}

TdmDemoTH::TOrtInTH TdmDemoTH::_THBeitragsort(int Nr)
{
    TOrtInTH ort = fOrte[Nr - 1];
    ort.Ort = _GetBeitabort(ort.Name, ort.Name);
    ort.Nr = QStringLiteral("%1").arg(Nr, 2, 10, QLatin1Char('0'));
    if (Nr == 4) {
        ort.BeiOrt = _NeuerBeitragsortGTHT(ort.Ort, fDatumMin, fDatumMax);
        ort.BeitragU = ort.BeitragK = ort.BeitragH = _GetBeitragID(ort.Ort, QStringLiteral("GT-1"));
        return ort;
    }
    ort.BeiOrt = _InsBeiOrt(ort.Ort, 15, fDatumMin, fDatumMax, false, false, false, false, 1.0, 1.0);
    int *ziele[] = {&ort.BeitragU, &ort.BeitragK, &ort.BeitragH};
    for (int i = 0; i < 3; ++i) {
        const TTHBeitrag &b = THBeitraege[i];
        const QString betreuung = THText(b.Betreuung);
        *ziele[i] = _InsBeitragVoll(ort.Ort, betreuung, betreuung, THText(b.Name) + ort.Name, QString(), b.Personal,
                                    QStringLiteral("G"), true, true, true, false, 0, b.Stunden,
                                    QStringLiteral("%1 Stunden").arg(b.Stunden), QStringLiteral("Nicht ermäßigt"), 0,
                                    0, 0, 0, b.Gruppe, 0);
        const int beitab = _InsBeiTab(ort.BeiOrt, *ziele[i], Currency(), THEinkommenMax,
                                      Currency::fromCents(b.BeitragCent), 1.0, QStringLiteral("N"), Currency(),
                                      QString(), Currency::fromCents(b.UngekuerztCent));
        _SetBeitabAnteile(beitab);
    }
    return ort;
}
