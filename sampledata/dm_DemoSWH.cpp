// The Schleswig-Holstein sample sets: a youth welfare office with the facilities of three
// carriers in three towns, the office ready to receive their data, a facility and a carrier
// that send data, and a facility with hourly prices.

#include "dm_DemoSWH.h"

#include "vz7_fib.h"
#include "vz7_sys_files.h"

#include <tuple>

namespace {

constexpr int SWHLand = 15;
// One start date for the children's contracts, their group memberships and those of the leading
// staff, so that no child is in a group before its contract begins.
const QString SWHVertragVon = QStringLiteral("01.08.2006");

// The sample towns and carriers (short names) of the sets 37 to 40, and the town and carrier of
// the set with hourly prices.
const char *const SWHOrte[3] = {"Kiel", "Lübeck", "Flensburg"};
// The order matters: SWHNeunKitas derives the facility ids from it, and index 0 is the carrier
// used by sets 39 and 40 and left without content in set 38.
const char *const SWHTraeger[3] = {"AWO", "DRK", "Diakonie"};
const char *const SWHStundenOrt = "Neumünster";
const char *const SWHStundenTraeger = "Stadt Neumünster";

// A fee kind of a town.
struct TSWHBeitrag {
    // Serves both as the kind of care and as the code of the fee kind.
    const char *Betreuung;
    int StaBrandenburgP;
    int Stunden;
    double Personal;
    // Base amount in cents. _NeueSWHBeitragsart derives the other two amounts from it, so only
    // this one has to be maintained.
    qint64 GrundbetragCent;
    // The trailing blank is needed because the town is appended directly: "Krippe " gives "Krippe
    // Kiel".
    const char *Bez;  // followed by the town's name
};
// The rows must stay in the order U, K, H, because _NeuerSWHOrt assigns the new ids to the town's
// fields by position.
constexpr TSWHBeitrag SWHBeitraege[3] = {
    {"U", 1, 6, 0.1140, 10000, "Krippe "},
    {"K", 4, 6, 0.0620, 7000, "Kindergarten "},
    {"H", 7, 4, 0.0400, 7000, "Hort "},
};

// A staff member of a facility with content.
struct TSWHMitarbeiter {
    const char *Vorname;
    bool Paedagogisch;  // fKraftArtP, else fKraftArtW
    const char *Qualifikation, *Geb, *Geschl;
    const char *Als, *Stellenplan, *Von;
    // Facility field that receives the id of the staff member; each row uses a different one.
    const char *KitaFeld;
    int Gruppe;  // 0..2: leads that group from 01.08.2006; -1 none
};
constexpr TSWHMitarbeiter SWHMitarbeiter[] = {
    {"Karin", true, "302", "01.12.1970", "W", "Leiterin", "400", "01.09.1990", "MIT_LEITERIN", -1},
    {"Ute", true, "302", "01.12.1960", "W", "Stellv. Leiterin", "403", "01.09.1990", "MIT_STELLV", 0},
    {"Anja", true, "302", "01.01.1980", "W", "Gruppenleiterin", "408", "01.09.2000", "MIT_HYGIENE", 1},
    {"Silke", true, "302", "12.03.1982", "W", "Gruppenleiterin", "408", "01.09.2001", "MIT_SICHERHEIT", 2},
    {"Jürgen", false, "370", "03.04.1958", "M", "Hausmeister", "370", "01.09.2006", "MIT_ERSTHELFER", -1},
};

// Reads the tables as UTF-8, without which the umlauts in "Lübeck" or "Jürgen" would be garbled.
QString SWHText(const char *Text) { return QString::fromUtf8(Text); }

}  // namespace

TdmDemoSWH::TdmDemoSWH(FbTransaction &Transaction) : TdmDemo(Transaction) {}

// The result comes from _DemoInit by way of SWHAnfang. False therefore means either an unknown set
// id or a _DemoInit that returned 0; in the second case the set has still written its records.
bool TdmDemoSWH::Erzeugen(const TDemodaten_Record &Set)
{
    switch (Set.Nr) {
    case 37:
        return _SWHJugendamtGefuellt();
    case 38:
        return _SWHJugendamtLeer();
    case 39:
        return _SWHEinrichtung501();
    case 40:
        return _SWHTraeger();
    case 41:
        return _SWHEinrichtungStunden();
    default:
        return false;
    }
}

// Common ground of the five sets, called by SWHAnfang before any town is created. It returns what
// _DemoInit returned; the later steps do not change that value.
int TdmDemoSWH::_SWHGrundlage()
{
    const int ergebnis = _DemoInit(SWHLand);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    // The towns of the sets are the only municipalities.
    SetSQL(qu, QStringLiteral("DELETE FROM QJ_ADR WHERE ART = :ART"));
    // Removes the addresses of kind "G". This has to happen before _NeuerSWHOrt, which enters its
    // towns under the same kind and would lose them otherwise.
    SetParamString(qu, QStringLiteral("ART"), QStringLiteral("G"));
    ExecQuery(qu);
    qu.close();
    fBehinderungB = _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    fBehinderungK = _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));
    // The three group kinds are used by _NeueSWHKita in this order for the groups 1 to 3.
    fGruppenart503 = _GetUnivers(41, QStringLiteral("503"), QStringLiteral("Gruppe 1 - unter 3 Jahren"));
    fGruppenart504 = _GetUnivers(41, QStringLiteral("504"), QStringLiteral("Gruppe 2 - 3 Jahre bis Schuleintritt"));
    fGruppenart505 = _GetUnivers(41, QStringLiteral("505"), QStringLiteral("Gruppe 3 - Schulkinder"));
    return ergebnis;
}

// --- Towns, fee kinds and facilities ----------------------------------------------------------

void TdmDemoSWH::_NeuerSWHOrt(const QString &Ort, TOrtInSWH &Rec)
{
    // The name is kept because SWHKitaName and the sets build facility and office names from it.
    Rec.Name = Ort;
    Rec.Gemeinde = _GetAdr(QStringLiteral("G"), Ort);
    // The fee location comes first, since the period needs its id, and the fee kinds in the loop
    // need both.
    Rec.Beitabort = _GetBeitabort(Ort, Ort);
    Rec.BeiOrt = _InsBeiOrt(Rec.Beitabort, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                            _StrToDemoDate(QStringLiteral("01.01.2020")), false, false, false, false, 1.0, 1.0);
    // Targets in the same order as the rows of SWHBeitraege, so row 0 fills BeitragU, row 1
    // BeitragK and row 2 BeitragH.
    int *const arten[3] = {&Rec.BeitragU, &Rec.BeitragK, &Rec.BeitragH};
    for (int i = 0; i < 3; ++i) {
        const TSWHBeitrag &b = SWHBeitraege[i];
        *arten[i] = _NeueSWHBeitragsart(Rec, SWHText(b.Betreuung), b.StaBrandenburgP, b.Stunden, b.Personal,
                                        Currency::fromCents(b.GrundbetragCent), SWHText(b.Bez) + Ort,
                                        SWHText(b.Betreuung));
    }
}

// Creates the fee kind and then its two income bands in the town's period. Rec.Beitabort and
// Rec.BeiOrt must already be set, as _NeuerSWHOrt does before its loop.
int TdmDemoSWH::_NeueSWHBeitragsart(const TOrtInSWH &Ort, const QString &Betreuung, int StaBrandenburgP, int Stunden,
                                    double Personal, Currency Grundbetrag, const QString &Bez, const QString &Art)
{
    const int id = _InsBeitragVoll(Ort.Beitabort, Betreuung, Art, Bez, QString::number(StaBrandenburgP), Personal,
                                   QStringLiteral("G"), true, true, true, false, 0, Stunden,
                                   QString::number(Stunden) + QStringLiteral(" Stunden"),
                                   QStringLiteral("Nicht ermäßigt"), 0, 0, 0, 0, StaBrandenburgP, 0);
    // With a base amount of 70.00 the unreduced fee is 140.00 and the reduced one 52.50.
    // Multiplying before dividing keeps the fraction that an integer division by 4 would drop
    // first.
    const Currency ungekuerzt = Currency::fromRaw(Grundbetrag.raw() * 2);
    // Three quarters of the base amount below an income of 20000, exact at four decimals.
    const Currency ermaessigt = Currency::fromRaw(Grundbetrag.raw() * 3 / 4);
    // The bands meet without gap or overlap: 0.00 to 19999.99 with the reduced fee, 20000.00 to
    // 999999.99 with the base amount. Both carry the same unreduced fee.
    _InsBeiTab(Ort.BeiOrt, id, Currency(), Currency::fromCents(1999999), ermaessigt, 1.0, QStringLiteral("N"),
               Currency(), QString(), ungekuerzt);
    _InsBeiTab(Ort.BeiOrt, id, Currency::fromCents(2000000), Currency::fromCents(99999999), Grundbetrag, 1.0,
               QStringLiteral("N"), Currency(), QString(), ungekuerzt);
    return id;
}

// Builds in the order groups, staff, households, because leaders and children refer to the group
// ids. Without MitInhalt only the facility itself is created, and the returned record has no group
// ids assigned, so it must not be passed to _NeueSWHFamilie3.
TdmDemoSWH::TKitaInSWH TdmDemoSWH::_NeueSWHKita(int KitaId, const QString &Name, bool MitInhalt, int TraegerId,
                                                const TOrtInSWH &Ort)
{
    TKitaInSWH kita;
    kita.Id = _NeueKita(KitaId, Name, Ort.Beitabort, TraegerId, Ort.Gemeinde, 0, 0, 0, QString(), QString());
    kita.Name = Name;
    if (!MitInhalt)
        return kita;

    const int arten[3] = {fGruppenart503, fGruppenart504, fGruppenart505};
    // In facility 501 the first group has the code "G1_501"; the facility id keeps the codes
    // distinct between facilities.
    for (int i = 0; i < 3; ++i)
        kita.Gruppe[i] = _NeueGruppe(KitaId, QStringLiteral("G%1_%2").arg(i + 1).arg(KitaId),
                                     QStringLiteral("Gruppe %1 ").arg(i + 1) + Name, arten[i], QString());

    for (const TSWHMitarbeiter &m : SWHMitarbeiter) {
        const int mit = _NeuerMitarbeiterText(KitaId, _ZufallNachname(), SWHText(m.Vorname), SWHText(m.Geschl),
                                              SWHText(m.Geb), SWHText(m.Qualifikation),
                                              m.Paedagogisch ? fKraftArtP : fKraftArtW, true, true);
        _InsMitHisFkt(mit, KitaId, SWHText(m.Von), QString(), SWHText(m.Stellenplan), SWHText(m.Als),
                      Currency::fromCents(4000), 0);
        _SetKitaInt(KitaId, SWHText(m.KitaFeld), mit);
        // The three leaders cover each group once. Rows with -1 have to stay out, as the value is
        // an array index.
        if (m.Gruppe >= 0) {
            _SetGruppeInt(kita.Gruppe[m.Gruppe], QStringLiteral("MIT1_ID"), mit);
            _InsMitGruppeText(mit, SWHVertragVon, QString(), kita.Gruppe[m.Gruppe]);
        }
    }

    // Three households with three children each and three with a registration make nine contracts
    // and three registrations in a facility.
    for (int i = 0; i < 3; ++i)
        _NeueSWHFamilie3(_ZufallNachnameFrei(), kita, Ort);
    for (int i = 0; i < 3; ++i)
        _NeueSWHFamilie1(_ZufallNachnameFrei(), kita, Ort);
    return kita;
}

// --- Households and children ------------------------------------------------------------------

int TdmDemoSWH::_NeuesSWHKind(int EltId, int Eb1Id, const TOrtInSWH &Ort, int BeitragId, const TKitaInSWH &Kita,
                              const QString &GebText, const QString &Name)
{
    const int kind = _InsKindText(EltId, Name, GebText, Eb1Id, false);
    _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), Ort.Gemeinde);
    // The contract is given a start but no end, and it uses the facility's id while the
    // municipality above comes from the town.
    _NeuerVertragText(EltId, kind, BeitragId, Kita.Id, QStringLiteral("B"), SWHVertragVon, Currency());
    return kind;
}

int TdmDemoSWH::_NeueSWHFamilie3(const QString &Name, const TKitaInSWH &Kita, const TOrtInSWH &Ort)
{
    int eb1 = 0, eb2 = 0;
    const int elt = _NeueEltern(Name, eb1, eb2);
    const struct {
        int Beitrag;
        const char *Geb;
    } kinder[3] = {{Ort.BeitragU, "14.01.2006"}, {Ort.BeitragK, "14.02.2002"}, {Ort.BeitragH, "14.03.1999"}};
    for (int i = 0; i < 3; ++i) {
        const int kind = _NeuesSWHKind(elt, eb1, Ort, kinder[i].Beitrag, Kita, SWHText(kinder[i].Geb), Name);
        _InsKindGruppeText(kind, SWHVertragVon, QString(), Kita.Gruppe[i]);
    }
    return elt;
}

int TdmDemoSWH::_NeueSWHFamilie1(const QString &Name, const TKitaInSWH &Kita, const TOrtInSWH &Ort)
{
    int eb1 = 0, eb2 = 0;
    const int elt = _NeueEltern(Name, eb1, eb2);
    // Hands back a child's id, so the municipality can be set just as for a child with a contract.
    const int angemeldet = _NeueAnmeldung(Kita.Id, 2006, QStringLiteral("01.08.2007"));
    _SetKindInt(angemeldet, QStringLiteral("BV_KOMMUNE"), Ort.Gemeinde);
    return elt;
}

// --- The sets ---------------------------------------------------------------------------------

bool TdmDemoSWH::SWHAnfang(int Orte, int Traeger)
{
    _SetDemoDatum(QStringLiteral("01.01.2007"), false);
    // A failed start is only remembered, and the loops below run all the same.
    const bool ergebnis = _SWHGrundlage() != 0;
    // Only the first Orte towns and Traeger carriers are filled, at most three each. A set must
    // ask for as many as it indexes later.
    for (int i = 0; i < Orte; ++i)
        _NeuerSWHOrt(SWHText(SWHOrte[i]), fOrt[i]);
    for (int i = 0; i < Traeger; ++i)
        fTraeger[i] = _GetAdr(QStringLiteral("T"), SWHText(SWHTraeger[i]));
    return ergebnis;
}

// Traeger is the index into SWHTraeger, not the address id held in fTraeger.
QString TdmDemoSWH::SWHKitaName(int Traeger, const TOrtInSWH &Ort)
{
    return QStringLiteral("Kita ") + SWHText(SWHTraeger[Traeger]) + u' ' + Ort.Name;
}

// Needs SWHAnfang(3, 3). The id is 501 + 3 * town + carrier, so the first carrier has 501, 504 and
// 507, and the last facility is 509. With Traeger1OhneInhalt those three stay without groups,
// staff and households.
void TdmDemoSWH::SWHNeunKitas(bool Traeger1OhneInhalt)
{
    int id = 501;
    for (int ort = 0; ort < 3; ++ort)
        for (int traeger = 0; traeger < 3; ++traeger, ++id)
            _NeueSWHKita(id, SWHKitaName(traeger, fOrt[ort]), !(Traeger1OhneInhalt && traeger == 0), fTraeger[traeger],
                         fOrt[ort]);
}

void TdmDemoSWH::SWHImportParameter()
{
    for (const char *name : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTMIT", "IMPORTGRUPPEN"})
        _SetParBool(QString::fromLatin1(name), true);
}

void TdmDemoSWH::SWHEmailEingang(const QString &Suffix)
{
    const QString ordner = IncludeTrailingDelimiter(_GetDemoVerzeichnis()) + QStringLiteral("EmailEingang/") + Suffix;
    // The folder is created before the parameter points to it. The suffix is the whole folder
    // name, such as "EmailEingang/_501".
    ForceDirMsg(ordner, false);
    _SetParOrdner(QStringLiteral("EMAILEINGANG"), ordner);
}

void TdmDemoSWH::SWHEigeneAdresse(const QString &Kurz) { _SetAdrStr(fEigeneAdr, QStringLiteral("KURZ"), Kurz, 0); }

bool TdmDemoSWH::_SWHJugendamtGefuellt()
{
    const bool ergebnis = SWHAnfang(3, 3);
    // Uses the name of the first town, so it must follow SWHAnfang.
    SWHEigeneAdresse(QStringLiteral("Jugendamt ") + fOrt[0].Name);
    SWHImportParameter();
    SWHNeunKitas(false);
    return ergebnis;
}

bool TdmDemoSWH::_SWHJugendamtLeer()
{
    const bool ergebnis = SWHAnfang(3, 3);
    SWHEigeneAdresse(QStringLiteral("Jugendamt ") + fOrt[0].Name);
    SWHImportParameter();
    SWHEmailEingang(QStringLiteral("_Jugendamt"));
    // The empty facilities 501, 504 and 507 are the ones that sets 39 and 40 build with content:
    // 501 in set 39, the other two in set 40.
    SWHNeunKitas(true);
    return ergebnis;
}

bool TdmDemoSWH::_SWHEinrichtung501()
{
    // One town and one carrier suffice, as only index 0 of both is used.
    const bool ergebnis = SWHAnfang(1, 1);
    const QString name = SWHKitaName(0, fOrt[0]);
    SWHEigeneAdresse(name);
    SWHEmailEingang(QStringLiteral("_501"));
    _NeueSWHKita(501, name, true, fTraeger[0], fOrt[0]);
    return ergebnis;
}

bool TdmDemoSWH::_SWHTraeger()
{
    const bool ergebnis = SWHAnfang(3, 1);
    const QString traeger = SWHText(SWHTraeger[0]);
    SWHEigeneAdresse(QStringLiteral("Träger ") + traeger + u' ' + fOrt[0].Name);
    SWHImportParameter();
    SWHEmailEingang(u'_' + traeger);
    // The ids repeat the numbering of SWHNeunKitas for carrier 0 and must change with it, so that
    // a facility has the same id and name in each of the sets. 501 is without content here.
    for (const auto &[id, ort, mitInhalt] : {std::tuple{501, 0, false}, std::tuple{504, 1, true}, std::tuple{507, 2, true}})
        _NeueSWHKita(id, SWHKitaName(0, fOrt[ort]), mitInhalt, fTraeger[0], fOrt[ort]);
    return ergebnis;
}

bool TdmDemoSWH::_SWHEinrichtungStunden()
{
    // Asks for no towns or carriers, but still sets the demo date and runs _SWHGrundlage. The town
    // is a local record, so fOrt and fTraeger are not used in this set.
    const bool ergebnis = SWHAnfang(0, 0);
    _SetParBool(QStringLiteral("MITKINDPOSARBEITEN"), true);
    TOrtInSWH ort;
    _NeuerSWHOrt(SWHText(SWHStundenOrt), ort);
    const int traeger = _GetAdr(QStringLiteral("T"), SWHText(SWHStundenTraeger));
    _NeueSWHKita(509, QStringLiteral("Kita ") + ort.Name, true, traeger, ort);
    // The prices are given in cents: 11.11 for an hour of care and 5.55 for a lunch.
    _InsPreis(QStringLiteral("STDP"), QStringLiteral("Betreuung pro Stunde"), 0, QString(), QString(), 7,
              Currency::fromCents(1111));
    _InsPreis(QStringLiteral("MITTAG"), QStringLiteral("Mittagessen"), 0, QString(), QString(), 1,
              Currency::fromCents(555));
    return ergebnis;
}
