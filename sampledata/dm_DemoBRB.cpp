// The sample sets of Brandenburg: staff requirement and report form, the accounting exports
// Agenda, Infoma and DATEV, fee tables with one to three factors, and the generic sample of the
// states without sets of their own.

#include "dm_DemoBRB.h"

#include "vz7_date.h"
#include "vz7_fib.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace {

// Erzeugen puts this number into fLand for sets 1 to 7; BRBAnfang then hands it to _DemoInit.
constexpr int BRBLandBrandenburg = 4;

// A fee kind of the Brandenburg facility: names keep their inner and trailing blanks.
struct TBRBBeitrag {
    const char *Betreuung;
    // Key of the fee kind. _BRBKita looks ids up by this text, and its prefix "KV" switches on the
    // VSBFREI mark, so renaming a code changes more than a label.
    const char *Art;
    const char *Bez;
    // Ends up twice in the fee kind: in the text "Brandenburger Statistikgruppe n" and as a number
    // of its own.
    int Gruppe;
    int Stunden;
    // Default staff key only. BRBBeitragsart takes the key as a separate argument, so a set can
    // combine one table's kinds with another table's keys.
    double Personal;
    // Whole cents, so that the tables stay exact: 10000 is 100.00.
    qint64 BeitragCent, UngekuerztCent;
};

// The first nine rows must stay in step with BRBInfomaBeitraege, because _BRBFaktoren reads their
// staff keys by position 0 to 8. The three KV rows therefore belong at the end. They repeat group,
// hours and staff key of K6, K8 and K9 but cost nothing: K6 has 70.00 against 100.00 unreduced,
// KV6 has 0.00 against the same 100.00.
constexpr TBRBBeitrag BRBKitaBeitraege[] = {
    {"U", "U6", "Krippe bis  6h      ", 1, 6, 0.1140, 10000, 25000},
    {"U", "U8", "Krippe bis  8h      ", 2, 8, 0.1430, 12000, 30000},
    {"U", "U9", "Krippe über 8h      ", 3, 9, 0.1430, 13000, 35000},
    {"K", "K6", "Kindergarten bis  6h", 4, 6, 0.0620, 7000, 10000},
    {"K", "K8", "Kindergarten bis  8h", 5, 8, 0.0770, 8000, 15000},
    {"K", "K9", "Kindergarten über 8h", 6, 9, 0.0770, 9000, 20000},
    {"H", "H4", "Hort bis  4h        ", 7, 4, 0.0400, 3000, 8000},
    {"H", "H6", "Hort bis  6h        ", 8, 6, 0.0530, 4000, 9000},
    {"H", "H7", "Hort über 6h        ", 9, 7, 0.0530, 5000, 10000},
    {"K", "KV6", "Vorschulkind bis  6h", 4, 6, 0.0620, 0, 10000},
    {"K", "KV8", "Vorschulkind bis  8h", 5, 8, 0.0770, 0, 15000},
    {"K", "KV9", "Vorschulkind über 8h", 6, 9, 0.0770, 0, 20000},
};

// The nine kinds of the Infoma and factor sets; the unreduced fee is twice the fee.
constexpr TBRBBeitrag BRBInfomaBeitraege[] = {
    {"U", "U6", "Krippe bis  6h      ", 1, 6, 0.1143, 10000, 20000},
    {"U", "U8", "Krippe bis  8h      ", 2, 8, 0.1429, 12000, 24000},
    {"U", "U9", "Krippe über 8h      ", 3, 9, 0.1429, 13000, 26000},
    {"K", "K6", "Kindergarten bis  6h", 4, 6, 0.0615, 7000, 14000},
    {"K", "K8", "Kindergarten bis  8h", 5, 8, 0.0769, 8000, 16000},
    {"K", "K9", "Kindergarten über 8h", 6, 9, 0.0769, 9000, 18000},
    {"H", "H6", "Hort bis  4h        ", 7, 4, 0.0400, 7000, 14000},
    {"H", "H8", "Hort bis  6h        ", 8, 6, 0.0533, 8000, 16000},
    {"H", "H9", "Hort über 6h        ", 9, 7, 0.0533, 9000, 18000},
};

// A row of the factor set's fee table: fee = income × factor × factor 2 × factor 3 ("T").
struct TBRBFaktorZeile {
    // Income bracket in cents, with the upper bound as the last cent that belongs to it: 80099 is
    // followed by 80100, so neighbouring rows neither overlap nor leave a gap.
    qint64 VonCent, BisCent;
    // "N" rows carry a fixed fee in BeitragCent, "T" rows leave it at 0 and work through the
    // factors.
    const char *Modus;
    // FaktorK is for the care type "K", FaktorUH for the other two, "U" and "H". _BRBFaktoren
    // passes just one of them on for a given fee kind.
    double FaktorUH, FaktorK, Faktor2, Faktor3;
    qint64 BeitragCent;
};

// An income of 2,500.00 is 250000 cents and lands in the row 150100 to 250099. By the formula
// above, a "U" kind gives 2,500.00 × 0.0350 = 87.50, then × 0.7 = 61.25 and × 0.75 = 45.9375; a
// "K" kind starts from 2,500.00 × 0.0300 = 75.00. Below 801.00 the fee is a flat 20.00, from
// 4,001.00 on a flat 180.00.
constexpr TBRBFaktorZeile BRBFaktorZeilen[] = {
    {0, 80099, "N", 1.0, 1.0, 0, 0, 2000},
    {80100, 100099, "T", 0.0280, 0.0200, 0.7, 0.75, 0},
    {100100, 150099, "T", 0.0320, 0.0250, 0.7, 0.75, 0},
    {150100, 250099, "T", 0.0350, 0.0300, 0.7, 0.75, 0},
    {250100, 350099, "T", 0.0380, 0.0350, 0.7, 0.75, 0},
    {350100, 400099, "T", 0.0420, 0.0375, 0.7, 0.75, 0},
    {400100, 99999999, "N", 1.0, 1.0, 0, 0, 18000},
};

// A staff member of the Brandenburg facility.
struct TBRBMitarbeiter {
    const char *Vorname;
    const char *Geb;
    const char *Geschl;
    bool Paedagogisch;  // staff kind fKraftArtP, else fKraftArtW
    const char *Qualifikation;
    const char *Fortbildung, *FortbildungVon, *FortbildungBis;  // none when Fortbildung is null
    const char *Als, *Stellenplan;
    // Hours in hundredths, since they travel as Currency: 4000 is 40.00 hours, 600 is 6.00.
    qint64 StundenCent;
    const char *StelleVon;
    // Name of the facility column that receives this person's id.
    const char *Rolle;  // facility field, none when null
    int Essenpreis;     // 1 or 2: fPreisEGMitarbeiter1 or 2
};

// No role occurs twice, so no row overwrites the role column set by an earlier one. Surnames are
// missing here because _BRBPersonal draws them at random for each facility.
constexpr TBRBMitarbeiter BRBMitarbeiter[] = {
    {"Gabriele", "01.12.1970", "W", true, "302", "210", "01.01.1990", "31.12.1992", "Leiterin", "L", 4000,
     "01.09.1990", "MIT_LEITERIN", 2},
    {"Monika", "01.12.1960", "W", true, "302", "230", "01.01.1980", "31.12.1982", "Stellv. Leiterin", "S", 4000,
     "01.09.1980", "MIT_STELLV", 1},
    {"Sandra", "01.01.1980", "W", true, "302", "200", "01.04.2000", "31.12.2003", "Gruppenleiterin", "G", 4000,
     "01.09.2000", "MIT_HYGIENE", 2},
    {"Nicole", "01.01.1985", "W", true, "302", "200", "01.04.2000", "31.12.2003", "Gruppenleiterin", "G", 4000,
     "01.09.2000", "MIT_SICHERHEIT", 1},
    {"Bernd", "03.04.1958", "M", false, "370", nullptr, nullptr, nullptr, "Hausmeister", "600", 4000, "01.09.2006",
     "MIT_ERSTHELFER", 2},
    {"Erika", "18.12.1960", "W", false, "370", nullptr, nullptr, nullptr, "Putzfrau", "600", 600, "01.09.2000",
     nullptr, 1},
};

// A child of a large household: fee kind (position 0..8 in the order U, U, U, K, K, K, H, H,
// H), birth date, group G01..G03, support A..F or disability "B"/"K" or the AKI flag.
struct TBRBGrossKind {
    // Index into the array of nine fee ids given to BRBGrossfamilie, not an id itself.
    int Beitrag;
    const char *Geb;
    // Index 0 to 2 into fGruppe, so 0 means G01.
    int Gruppe;
    char Foerderung;  // 'A'..'F' or 0
    char Behinderung; // 'B', 'K' or 0
    bool Aki;
    // Index into fKlassen. Since 0 is a real class, "none" has to be -1.
    int Klasse;  // index of the school class, -1 for none
};

// One child for each of the nine fee kinds, three to a group. Support, disability and the AKI flag
// never meet in one child: the first six carry D, E, F, A, B, C, the last three "B", "K" and AKI.
// Only those last three have a school class.
constexpr TBRBGrossKind BRBGrossKinder[] = {
    {0, "14.01.2005", 0, 'D', 0, false, -1}, {1, "15.02.2005", 0, 'E', 0, false, -1},
    {2, "16.03.2005", 0, 'F', 0, false, -1}, {3, "14.01.2001", 1, 'A', 0, false, -1},
    {4, "15.02.2001", 1, 'B', 0, false, -1}, {5, "16.03.2001", 1, 'C', 0, false, -1},
    {6, "14.01.1999", 2, 0, 'B', false, 0},  {7, "15.02.1999", 2, 0, 'K', false, 1},
    {8, "16.03.1999", 2, 0, 0, true, 2},
};

// A child of the smaller households of the standard facility, all in the play group.
struct TBRBKleinKind {
    const char *Art;
    const char *Geb;
    // Letter 'A' to 'F', or 0 for a child without support.
    char Foerderung;
};

// KV9 appears twice on purpose of the data: the fourth child has the same fee kind as the third
// but is born almost two years earlier.
constexpr TBRBKleinKind BRBVorschulKinder[] = {
    {"KV6", "17.01.2001", 0}, {"KV8", "18.02.2001", 0}, {"KV9", "19.03.2001", 0}, {"KV9", "19.04.1999", 0}};
constexpr TBRBKleinKind BRBKitaKinder[] = {{"K6", "17.01.2001", 'A'}, {"K8", "18.02.2001", 'B'}, {"K9", "19.03.2001", 'C'}};

// The facility values of the Infoma and factor sets.
constexpr std::pair<int, const char *> BRBInfomaKitaWerte[] = {
    {15201, "432103"}, {15202, "442310"}, {15203, "432103"}, {15204, "432103"}, {15211, "1"}, {15212, "2"},
    {15213, "3"},      {15214, "4"},      {15221, "5"},      {15222, "6"},      {15223, "7"}, {15224, "8"},
};
// The same twelve keys as in the Infoma table, but here the four keys of a block share one value.
constexpr std::pair<int, const char *> BRBFaktorKitaWerte[] = {
    {15201, "432106"},  {15202, "432106"},  {15203, "432106"},  {15204, "432106"},
    {15211, "36500"},   {15212, "36500"},   {15213, "36500"},   {15214, "36500"},
    {15221, "3650001"}, {15222, "3650001"}, {15223, "3650001"}, {15224, "3650001"},
};

// The facilities of the DATEV set: number, cost centre, file-number offset, short name.
struct TBRBDatevKita {
    int Nr;
    int Kostenstelle;
    // Added to a child's id to form its file number: with 40000, the child with id 1234 gets
    // 41234.
    int Versatz;
    const char *Kurz;
};
constexpr TBRBDatevKita BRBDatevKitas[] = {{11, 1100, 40000, "KT"}, {12, 1200, 50000, "ST"}, {13, 1300, 60000, "WE"}};

constexpr int BRBKitaVariableGemeinde = 14100;
constexpr int BRBGruppeVariableSpielgruppe = 14101;
const QString BRBKitaVariableWert = QStringLiteral("1,2345");
// 999,999.99, the same upper end as the last factor bracket. A fee row from zero to this value
// makes the fee independent of income.
const Currency BRBEinkommenMax = Currency::fromCents(99999999);

// The tables hold UTF-8 bytes with umlauts, such as "Krippe über 8h", so the conversion has to
// name the encoding.
QString BRBText(const char *Text) { return QString::fromUtf8(Text); }
// The fee kind with its Brandenburg statistics group, hours and staff key.
int BRBBeitragsart(TdmDemo &Demo, int Ort, const TBRBBeitrag &B, double Personal)
{
    // Passes the staff key from the parameter and not from B.Personal. The row U8 becomes group 2,
    // 8 hours, "8 Stunden" and "Brandenburger Statistikgruppe 2". The returned id is what fee rows
    // and contracts refer to, so the kind must be created before either of them.
    return Demo._InsBeitragVoll(Ort, BRBText(B.Betreuung), BRBText(B.Art), BRBText(B.Bez),
                                QStringLiteral("Brandenburger Statistikgruppe %1").arg(B.Gruppe), Personal,
                                QStringLiteral("G"), false, false, false, false, 0, B.Stunden,
                                QStringLiteral("%1 Stunden").arg(B.Stunden), QStringLiteral("Nicht ermäßigt"), 0, 0, 0,
                                0, B.Gruppe, 0);
}

// Pads with zeros to four digits and never cuts: 57 gives "0057", 12345 stays "12345".
QString BRBVierstellig(int Id) { return QStringLiteral("%1").arg(Id, 4, 10, QLatin1Char('0')); }

}  // namespace

TdmDemoBRB::TdmDemoBRB(FbTransaction &Transaction) : TdmDemo(Transaction) {}

bool TdmDemoBRB::Erzeugen(const TDemodaten_Record &Set)
{
    // Sets 1..7 are Brandenburg's; the generic sample keeps the state it was made for.
    const bool eigenerSatz = Set.Nr >= 1 && Set.Nr <= 7;
    // Must be set before the switch, because the set builders reach _DemoInit through BRBAnfang,
    // which reads fLand.
    fLand = eigenerSatz ? BRBLandBrandenburg : Set.Land.Nr();
    switch (Set.Nr) {
    case 1:
        return _BRBStandard();
    case 2:
        return _BRBAgenda();
    case 3:
        return _BRBInfoma();
    case 4:
        return _BRBFaktoren();
    case 5:
        return _BRBEinkommen();
    case 6:
        return _BRBDatev();
    case 7:
        return _BRBZentrale();
    default:
        // Other set numbers get the standard sample if their kind is 1 or 2. For another kind the
        // && stops before _BRBStandard runs, so nothing is created and the result is false.
        return (Set.Art == 1 || Set.Art == 2) && _BRBStandard();
    }
}

int TdmDemoBRB::BRBAnfang(const QString &DemoDatum)
{
    // Common start of the set builders. It comes before their other work because it fills the
    // district and municipality ids that facilities, parents and children are linked to.
    // _BRBInfoma, _BRBFaktoren and _BRBEinkommen return at their end whether the number handed
    // back here was non-zero.
    _SetDemoDatum(DemoDatum);
    const int ergebnis = _DemoInit(fLand);
    _BRBKreise();
    return ergebnis;
}

void TdmDemoBRB::_BRBKreise()
{
    // The districts are fetched first, since each municipality is created with the id of its
    // district. Later steps only use fGemeinde1 to fGemeinde3.
    fLandkreis1 = _GetAdr(QStringLiteral("C"), QStringLiteral("OPR"));
    fLandkreis2 = _GetAdr(QStringLiteral("C"), QStringLiteral("OHV"));
    fLandkreis3 = _GetAdr(QStringLiteral("C"), QStringLiteral("LDS"));
    fGemeinde1 = _NeueGemeinde(QStringLiteral("16816"), QStringLiteral("Neuruppin"), fLandkreis1);
    fGemeinde2 = _NeueGemeinde(QStringLiteral("16515"), QStringLiteral("Oranienburg"), fLandkreis2);
    fGemeinde3 = _NeueGemeinde(QStringLiteral("15711"), QStringLiteral("Königs Wusterhausen"), fLandkreis3);
}

void TdmDemoBRB::BRBCodelisten()
{
    // Has to run before children with support or disability are created, as BRBGrossfamilie and
    // _BRBKita only read these ids.
    fBehinderungB = _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    fBehinderungK = _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));
    for (int i = 0; i < 6; ++i) {
        // Position i holds letter 'A' + i, which lets callers find the id with letter - 'A': 'D'
        // is position 3.
        const QString kurz(QChar(u'A' + i));
        fFoerderung[i] = _GetUnivers(59, kurz, QStringLiteral("Förderung Tagessatz ") + kurz);
    }
}

void TdmDemoBRB::BRBGruppenAnlegen(int Kita)
{
    // fGruppe holds the groups of one facility at a time and is overwritten by the next call. The
    // families of a facility must therefore be created before the groups of the next one.
    fGruppe[0] = _NeueGruppe(Kita, QStringLiteral("G01"), QStringLiteral("Gruppe 1"), 131, QString());
    fGruppe[1] = _NeueGruppe(Kita, QStringLiteral("G02"), QStringLiteral("Gruppe 2"), 132, QString());
    fGruppe[2] = _NeueGruppe(Kita, QStringLiteral("G03"), QStringLiteral("Gruppe 3"), 133, QString());
}

void TdmDemoBRB::BRBGrundschule(int Kita)
{
    TDemoGrundschule schule;
    _NeueGrundschule(Kita, schule);
    // Keeps the class ids beyond the local record, for the children created later. The whole array
    // is copied, so fKlassen must be at least as long as TDemoGrundschule::Klasse.
    std::copy(std::begin(schule.Klasse), std::end(schule.Klasse), std::begin(fKlassen));
}

void TdmDemoBRB::BRBEBAktenzeichen(int Eb1, int Eb2)
{
    // The file number is derived from the address id, so both parents must already exist:
    // _NeueEltern has to come first.
    _SetAdrStr(Eb1, QStringLiteral("BVAKTENZ"), BRBVierstellig(Eb1), 0);
    _SetAdrStr(Eb2, QStringLiteral("BVAKTENZ"), BRBVierstellig(Eb2), 0);
}

void TdmDemoBRB::BRBKitaWerte(int Kita, std::span<const std::pair<int, const char *>> Werte)
{
    for (const auto &[art, wert] : Werte)
        _InsKitaV(Kita, art, BRBText(wert));
}

// Builds one complete facility: fee kinds, staff, school, groups and five households with 29
// children. The order matters, because the families need the ids from the steps before. BRBAnfang
// must have run.
bool TdmDemoBRB::_BRBKita(int Nr, int Traeger)
{
    BRBCodelisten();

    // The facility number is part of the key, so facility 101 works with the fee place "BRB_101"
    // and facility 102 with "BRB_102".
    const int ort = _GetBeitabort(QStringLiteral("BRB_%1").arg(Nr), QStringLiteral("Brandenburg"));
    const int beiOrt = _InsBeiOrt(ort, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                                  _StrToDemoDate(QStringLiteral("01.01.2020")), false, false, false, false, 1.0, 1.0);
    // Fee ids by code. A code that is not in the table yields 0 from value() without any error, so
    // the codes in the child tables must match BRBKitaBeitraege exactly.
    QHash<QString, int> beitraege;
    for (const TBRBBeitrag &b : BRBKitaBeitraege) {
        const int id = BRBBeitragsart(*this, ort, b, b.Personal);
        // A single row over the whole income range in mode "N": U6 costs 100.00 at any income,
        // with 250.00 as the unreduced fee.
        _InsBeiTab(beiOrt, id, Currency(), BRBEinkommenMax, Currency::fromCents(b.BeitragCent), 1.0,
                   QStringLiteral("N"), Currency(), QString(), Currency::fromCents(b.UngekuerztCent));
        // Matches KV6, KV8 and KV9; the plain K kinds lack the "V".
        if (QByteArray(b.Art).startsWith("KV"))
            _SetBeitragInt(id, QStringLiteral("VSBFREI"), 1);
        beitraege.insert(BRBText(b.Art), id);
    }

    _NeueKita(Nr, QStringLiteral("Kita %1").arg(Nr), ort, Traeger, 0, 0, 0, 0, QString(), QString());
    _SetKitaInt(Nr, QStringLiteral("BV_KOMMUNE"), fGemeinde1);
    _InsKitaV(Nr, BRBKitaVariableGemeinde, BRBKitaVariableWert);
    // Needs the facility to exist, since it writes staff ids into the facility's role columns.
    _BRBPersonal(Nr);
    // School and groups come before the households, because BRBGrossfamilie reads fKlassen and
    // fGruppe.
    BRBGrundschule(Nr);
    BRBGruppenAnlegen(Nr);
    const int spielgruppe = _NeueGruppe(Nr, QStringLiteral("GSP"), QStringLiteral("Spielegruppe"), 132, QString());
    _InsGruppeVJN(spielgruppe, BRBGruppeVariableSpielgruppe, true);

    int grossBeitraege[9] = {};
    // The order must match the positions used in BRBGrossKinder: three U, three K, three H. The KV
    // kinds are left out here and are used by the smaller households instead.
    const char *grossArten[9] = {"U6", "U8", "U9", "K6", "K8", "K9", "H4", "H6", "H7"};
    for (int i = 0; i < 9; ++i)
        grossBeitraege[i] = beitraege.value(BRBText(grossArten[i]));
    // The same nine children twice: once as locals of the first municipality, once as outsiders
    // from the second.
    BRBGrossfamilie(Nr, false, fGemeinde1, grossBeitraege, false);
    BRBGrossfamilie(Nr, true, fGemeinde2, grossBeitraege, false);

    // Taking the table by reference keeps its array size, so one lambda can loop over tables of
    // four and of three children. By value it would decay to a pointer and the range loop would
    // not compile.
    const auto kleineFamilie = [&](const auto &Kinder) {
        int eb1 = 0, eb2 = 0;
        const QString name = _ZufallNachname();
        const int elt = _NeueEltern(name, eb1, eb2, fGemeinde1);
        for (const TBRBKleinKind &k : Kinder) {
            const int kind = _InsKindText(elt, name, BRBText(k.Geb), eb1, false);
            _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), fGemeinde1);
            _NeuerVertragText(elt, kind, beitraege.value(BRBText(k.Art)), Nr, QStringLiteral("B"),
                              QStringLiteral("01.08.2006"));
            // The test also protects the index: without it, a 0 would give 0 - 'A', a negative
            // position.
            if (k.Foerderung)
                _InsKindFoerd(kind, QStringLiteral("01.08.2006"), QStringLiteral("01.08.2007"),
                              fFoerderung[k.Foerderung - 'A']);
            _InsKindGruppeText(kind, QStringLiteral("01.08.2006"), QString(), spielgruppe);
        }
    };
    // Two households come from the same table and differ in the surname drawn; with the third that
    // makes 4 + 4 + 3 = 11 children, all in the play group.
    kleineFamilie(BRBVorschulKinder);
    kleineFamilie(BRBVorschulKinder);
    kleineFamilie(BRBKitaKinder);
    return true;
}

// Creates one household with the nine children of BRBGrossKinder. It reads fGruppe, fKlassen,
// fFoerderung and the two disability ids, so the facility's groups and school and the code lists
// must be ready. Mit2500 adds the parents' file numbers, an income of 2,500.00 and a second
// contract per child.
void TdmDemoBRB::BRBGrossfamilie(int Kita, bool Auswaertig, int Gemeinde, const int (&Beitraege)[9], bool Mit2500)
{
    int eb1 = 0, eb2 = 0;
    const QString name = _ZufallNachname();
    const int elt = _NeueEltern(name, eb1, eb2, Gemeinde);
    if (Mit2500) {
        BRBEBAktenzeichen(eb1, eb2);
        _InsEltHisText(elt, Currency::fromCents(250000), QStringLiteral("01.01.2006"), QString(), QStringLiteral("N"),
                       Currency());
    }
    for (const TBRBGrossKind &k : BRBGrossKinder) {
        const int kind = _InsKindText(elt, name, BRBText(k.Geb), eb1, Auswaertig);
        _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), Gemeinde);
        _NeuerVertragText(elt, kind, Beitraege[k.Beitrag], Kita, QStringLiteral("B"), QStringLiteral("01.08.2006"));
        // The second contract keeps the fee kind and facility and differs only in its start, so a
        // child has one from 01.08.2006 and one from 15.09.2006.
        if (Mit2500)
            _NeuerVertragText(elt, kind, Beitraege[k.Beitrag], Kita, QStringLiteral("B"), QStringLiteral("15.09.2006"));
        if (k.Foerderung)
            _InsKindFoerd(kind, QStringLiteral("01.08.2006"), QStringLiteral("01.08.2007"),
                          fFoerderung[k.Foerderung - 'A']);
        // Once 0 is ruled out, anything other than 'B' counts as 'K'.
        if (k.Behinderung)
            _InsKindBehinText(kind, QStringLiteral("01.08.2006"), QStringLiteral("01.08.2007"),
                              k.Behinderung == 'B' ? fBehinderungB : fBehinderungK);
        if (k.Aki)
            _SetKindStr(kind, QStringLiteral("BRB_AKI"), QStringLiteral("J"));
        if (k.Klasse >= 0)
            _SetKindInt(kind, QStringLiteral("KLASSE_ID"), fKlassen[k.Klasse]);
        _InsKindGruppeText(kind, QStringLiteral("01.08.2006"), QString(), fGruppe[k.Gruppe]);
    }
}

void TdmDemoBRB::_BRBPersonal(int Kita)
{
    // The meal money runs up to the working date itself, never past it.
    const QString bis = _DemoDateToStr(AktDatum());
    // Each person is created first, because training, post, role and meal entries all hang on the
    // returned id.
    for (const TBRBMitarbeiter &m : BRBMitarbeiter) {
        const int mit = _NeuerMitarbeiterText(Kita, _ZufallNachname(), BRBText(m.Vorname), BRBText(m.Geschl),
                                              BRBText(m.Geb), BRBText(m.Qualifikation),
                                              m.Paedagogisch ? fKraftArtP : fKraftArtW, true, true);
        // The three training columns belong together: the two dates are only read when the code is
        // present.
        if (m.Fortbildung)
            _InsMitXFText(mit, BRBText(m.FortbildungVon), BRBText(m.FortbildungBis), BRBText(m.Fortbildung));
        _InsMitHisText2(mit, Kita, BRBText(m.StelleVon), QString(), BRBText(m.Stellenplan), BRBText(m.Als),
                        Currency::fromCents(m.StundenCent), 0);
        if (m.Rolle)
            _SetKitaInt(Kita, BRBText(m.Rolle), mit);
        // Any value other than 1 selects the second price.
        _EGEingabenStr(3, mit, m.Essenpreis == 1 ? fPreisEGMitarbeiter1 : fPreisEGMitarbeiter2,
                       QStringLiteral("01.08.2006"), bis, 0);
    }
}

// Creates one household with three children, one for each care type. Position decides the group:
// the U child goes to G01, the K child to G02, the H child to G03. The caller chooses the three
// fee kinds and must have created the groups and a school beforehand.
void TdmDemoBRB::_BRBEltern3(int Nr, bool Auswaertig, int Gemeinde, int BeitragU, int BeitragK, int BeitragH)
{
    int eb1 = 0, eb2 = 0;
    const QString name = _ZufallNachname();
    const int elt = _NeueEltern(name, eb1, eb2, Gemeinde);
    BRBEBAktenzeichen(eb1, eb2);
    const struct {
        int Jahr;
        int Beitrag;
    } kinder[] = {{2005, BeitragU}, {2004, BeitragK}, {2000, BeitragH}};
    for (int i = 0; i < 3; ++i) {
        // _DD already reads its year as a demo date; the birth date must not move twice.
        const int kind = _InsKind(elt, name, _DD(kinder[i].Jahr), eb1, Auswaertig);
        _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), Gemeinde);
        // The child's own id is the source of its file number, so this can only follow _InsKind.
        _SetKindStr(kind, QStringLiteral("BVAKTENZ"), BRBVierstellig(kind));
        _NeuerVertragText(elt, kind, kinder[i].Beitrag, Nr, QStringLiteral("B"), QStringLiteral("01.08.2008"),
                          Currency::fromCents(2500));
        _InsKindGruppeText(kind, QStringLiteral("01.08.2008"), QString(), fGruppe[i]);
        // The birth year 2000 serves as the sign of the H child. Whoever changes the years in the
        // table above has to change this test too, or the class is lost.
        if (kinder[i].Jahr == 2000)
            _SetKindInt(kind, QStringLiteral("KLASSE_ID"), fKlassen[0]);
    }
}

// --- The sets ---------------------------------------------------------------------------------

bool TdmDemoBRB::_BRBStandard()
{
    BRBAnfang(QStringLiteral("01.01.2007"));
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA"));
    // The smallest set: one facility, number 101, in the state that Erzeugen chose.
    return _BRBKita(101, _GetAdr(QStringLiteral("T"), QStringLiteral("AWO")));
}

bool TdmDemoBRB::_BRBDatev()
{
    BRBAnfang(QStringLiteral("01.01.2007"));
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DATEV"));
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("AWO"));
    for (const TBRBDatevKita &k : BRBDatevKitas) {
        // The facility has to be complete before the two updates below, as they only reach rows
        // that already exist.
        _BRBKita(k.Nr, traeger);
        const QString kostenstelle = QString::number(k.Kostenstelle);
        _SetKitaInt(k.Nr, QStringLiteral("KOSTENST_ID"),
                    _GetUnivers(12, kostenstelle, QStringLiteral("Kostenstelle ") + kostenstelle));
        _SetKitaStr(k.Nr, QStringLiteral("KURZ"), BRBText(k.Kurz));
        // Numbers all children of the facility in one statement. In facility 12, the child with id
        // 1234 gets 1234 + 50000 = 51234. The CAST fixes the parameter's type inside the sum.
        SetSQL(qu, QStringLiteral("UPDATE QJ_KIND SET BVAKTENZ = ID + CAST(:VERSATZ AS INTEGER) WHERE KITA_ID = :KITA_ID"));
        SetParamIntegerNotNull(qu, QStringLiteral("VERSATZ"), k.Versatz);
        SetParamInteger(qu, QStringLiteral("KITA_ID"), k.Nr);
        ExecQuery(qu);
        // Touches only the positions of kind "B"; those of other kinds keep their cost centre.
        SetSQL(qu, QStringLiteral("UPDATE QJ_KITA_PK SET KOSTENSTELLE = :KOSTENSTELLE WHERE KITA_ID = :KITA_ID AND "
                                  "POSART = :POSART"));
        SetParamString(qu, QStringLiteral("KOSTENSTELLE"), QStringLiteral("4660"));
        SetParamInteger(qu, QStringLiteral("KITA_ID"), k.Nr);
        SetParamString(qu, QStringLiteral("POSART"), QStringLiteral("B"));
        ExecQuery(qu);
    }
    return true;
}

bool TdmDemoBRB::_BRBZentrale()
{
    // Runs once for all five facilities, which thus share the same three districts and
    // municipalities.
    BRBAnfang(QStringLiteral("01.01.2007"));
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA"));
    const int traeger1 = _GetAdr(QStringLiteral("T"), QStringLiteral("AWO"));
    const int traeger2 = _GetAdr(QStringLiteral("T"), QStringLiteral("Volkssolidarität"));
    // Two facilities for the first carrier, three for the second. Each call finishes its facility,
    // so the shared group and class fields can be refilled by the next.
    for (const int nr : {101, 102})
        _BRBKita(nr, traeger1);
    for (const int nr : {103, 104, 105})
        _BRBKita(nr, traeger2);
    return true;
}

// Serves two sets that differ only in the value of ZBVFIBU: _BRBAgenda passes its own, Erzeugen
// relies on the default argument for set 3.
bool TdmDemoBRB::_BRBInfoma(const QString &Fibu)
{
    const bool ergebnis = BRBAnfang(QStringLiteral("01.01.2009")) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), Fibu);
    const int ort = _GetBeitabort(QStringLiteral("BRB_NP"), QStringLiteral("Neuruppin"));
    const int beiOrt = _InsBeiOrt(ort, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                                  _StrToDemoDate(QStringLiteral("01.01.2020")), false, false, false, false, 1.0, 1.0);
    int beitraege[9] = {};
    // Ids are kept by table position, which the unpacking further down relies on. Both facilities
    // share these nine kinds, as there is just one fee place.
    for (int i = 0; i < 9; ++i) {
        const TBRBBeitrag &b = BRBInfomaBeitraege[i];
        beitraege[i] = BRBBeitragsart(*this, ort, b, b.Personal);
        _InsBeiTab(beiOrt, beitraege[i], Currency(), BRBEinkommenMax, Currency::fromCents(b.BeitragCent), 1.0,
                   QStringLiteral("N"), Currency(), QString(), Currency::fromCents(b.UngekuerztCent));
    }
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Stadt Neuruppin"));
    const struct {
        int Nr;
        const char *Ort;
        int Gemeinde;
    } kitas[] = {{103, "Neuruppin", fGemeinde1}, {104, "Oranienburg", fGemeinde2}};
    for (const auto &k : kitas) {
        _NeueKita(k.Nr, QStringLiteral("Kita %1").arg(k.Nr), ort, traeger, 0, 0, 0, 0, BRBText(k.Ort), QString());
        _InsKitaV(k.Nr, BRBKitaVariableGemeinde, BRBKitaVariableWert);
        _SetKitaInt(k.Nr, QStringLiteral("BV_KOMMUNE"), k.Gemeinde);
        _SetKitaInt(k.Nr, QStringLiteral("ABGABEART_B"), 48);
        _SetKitaInt(k.Nr, QStringLiteral("ABGABEART_V"), 51);
        _SetKitaInt(k.Nr, QStringLiteral("ABGABEART_S"), 48);
        _SetKitaInt(k.Nr, QStringLiteral("ABGABEART_Z"), 48);
        BRBKitaWerte(k.Nr, BRBInfomaKitaWerte);
        _BRBPersonal(k.Nr);
        // The school is created for 103 alone. As 103 comes first in the list, fKlassen is filled
        // by the time _BRBEltern3 reads it for the children of either facility.
        if (k.Nr == 103)
            BRBGrundschule(k.Nr);
        BRBGruppenAnlegen(k.Nr);
        // Unpacks by position, so the names must follow the row order of BRBInfomaBeitraege;
        // reordering the table would silently swap fees.
        const auto [u6, u8, u9, k6, k8, k9, h6, h8, h9] = beitraege;
        // Six households of three children, so 18 children in each facility. Four of them use the
        // shortest hours, one the middle and one the longest.
        _BRBEltern3(k.Nr, false, fGemeinde1, u6, k6, h6);
        _BRBEltern3(k.Nr, true, fGemeinde2, u8, k8, h8);
        _BRBEltern3(k.Nr, false, fGemeinde1, u6, k6, h6);
        _BRBEltern3(k.Nr, true, fGemeinde3, u9, k9, h9);
        _BRBEltern3(k.Nr, false, fGemeinde1, u6, k6, h6);
        _BRBEltern3(k.Nr, true, fGemeinde2, u6, k6, h6);
    }
    return ergebnis;
}

bool TdmDemoBRB::_BRBAgenda() { return _BRBInfoma(QStringLiteral("Agenda")); }

bool TdmDemoBRB::_BRBFaktoren()
{
    const bool ergebnis = BRBAnfang(QStringLiteral("01.01.2007")) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("INFOMA_9200"));
    _SetBezahlen(false);
    // Needed here because the large households and the daily admissions carry support codes.
    BRBCodelisten();
    const int ort = _GetBeitabort(QStringLiteral("BRB_2"), QStringLiteral("Oranienburg"));
    const int beiOrt = _InsBeiOrt(ort, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                                  _StrToDemoDate(QStringLiteral("01.01.2020")), true, false, false, false, 1.0, 1.0);
    _SetBeiOrtBVModus(8);
    int beitraege[9] = {};
    for (int i = 0; i < 9; ++i) {
        const TBRBBeitrag &b = BRBInfomaBeitraege[i];
        // The kinds of the Infoma set with the staff keys of the standard facility.
        beitraege[i] = BRBBeitragsart(*this, ort, b, BRBKitaBeitraege[i].Personal);
        // QByteArray compares the text; two plain char pointers would only compare addresses.
        const bool kindergarten = QByteArray(b.Betreuung) == "K";
        // Seven brackets for each of nine kinds, 63 rows in all, each with 1,000.00 as the
        // unreduced fee.
        for (const TBRBFaktorZeile &z : BRBFaktorZeilen)
            _InsBeiTabFaktoren(beiOrt, beitraege[i], Currency::fromCents(z.VonCent), Currency::fromCents(z.BisCent),
                               Currency::fromCents(z.BeitragCent), kindergarten ? z.FaktorK : z.FaktorUH, z.Faktor2,
                               z.Faktor3, BRBText(z.Modus), Currency(), QString(), Currency::fromCents(100000));
    }

    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Stadt Oranienburg"));
    constexpr int kita = 105;
    _NeueKita(kita, QStringLiteral("Kita %1").arg(kita), ort, traeger, 0, 0, 0, 0, QStringLiteral("Oranienburg"),
              QString());
    for (const char *feld : {"ABGABEART_B", "ABGABEART_V", "ABGABEART_S", "ABGABEART_Z"})
        _SetKitaStr(kita, BRBText(feld), QStringLiteral("50"));
    _SetKitaInt(kita, QStringLiteral("BV_KOMMUNE"), fGemeinde1);
    _InsKitaV(kita, BRBKitaVariableGemeinde, BRBKitaVariableWert);
    _BRBPersonal(kita);
    BRBGrundschule(kita);
    BRBKitaWerte(kita, BRBFaktorKitaWerte);
    BRBGruppenAnlegen(kita);
    // Unlike in _BRBKita, these households get the income of 2,500.00, which falls into a "T"
    // bracket, so the factors come into play.
    BRBGrossfamilie(kita, false, fGemeinde1, beitraege, true);
    BRBGrossfamilie(kita, true, fGemeinde2, beitraege, true);

    // One admission a day for a year, each a household with one child.
    const TDateTime erster = _StrToDemoDate(QStringLiteral("01.08.2006"));
    // Starts at day 0, so 366 rounds cover 365 days more than the first: counted from 01.08.2006,
    // the last admission is on 01.08.2007.
    for (int tag = 0; tag < 366; ++tag) {
        const TDateTime x = erster + tag;
        // The surname carries the admission date with the year first, so sorting by name also
        // sorts by admission: "Aufnahme 20060801" is the name for 01.08.2006.
        const QString name = QStringLiteral("Aufnahme ") + x.toDate().toString(QStringLiteral("yyyyMMdd"));
        int eb1 = 0, eb2 = 0;
        const int elt = _NeueEltern(name, eb1, eb2, fGemeinde2);
        BRBEBAktenzeichen(eb1, eb2);
        _InsEltHisText(elt, Currency::fromCents(250000), QStringLiteral("01.01.2006"), QString(), QStringLiteral("N"),
                       Currency());
        const int kind = _InsKindText(elt, name, _GebAlterText(4), eb1, true);
        _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), fGemeinde2);
        // An "A" contract from the admission day, followed by a "B" contract 28 days later:
        // admission on 01.08.2006 gives a "B" start on 29.08.2006.
        _NeuerVertrag(elt, kind, beitraege[0], kita, QStringLiteral("A"), x);
        _NeuerVertrag(elt, kind, beitraege[0], kita, QStringLiteral("B"), x + 28);
        // Position 3 is the letter D.
        _InsKindFoerd(kind, QStringLiteral("01.08.2006"), QStringLiteral("01.08.2007"), fFoerderung[3]);
        _InsKindGruppeText(kind, QStringLiteral("01.08.2006"), QString(), fGruppe[1]);
    }
    return ergebnis;
}

bool TdmDemoBRB::_BRBEinkommen()
{
    const bool ergebnis = BRBAnfang(QString()) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    _SetBezahlen(true);
    const int ort = _GetBeitabort(QStringLiteral("BRB_3"), QStringLiteral("Königs Wusterhausen"));
    const QDate jahr = AktJahrAnfang().toDate();
    // The period is tied to the working year instead of fixed dates: ten years back, and forward
    // to the day before ten years are full. A year start of 01.01.2010 gives 01.01.2000 to
    // 31.12.2019.
    _NeuerBeitragsortStunden(ort, TDateTime::fromDate(jahr.addMonths(-120)),
                             TDateTime::fromDate(jahr.addMonths(120).addDays(-1)));
    _SetBeiOrtBVModus(1);

    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Stadt Königs Wusterhausen"));
    constexpr int kita = 107;
    _NeueKita(kita, QStringLiteral("Kita %1").arg(kita), ort, traeger, 0, 0, 0, 0,
              QStringLiteral("Königs Wusterhausen"), QString());
    int gruppen[3] = {};
    // Fills the three group ids through its parameters. This set uses the local array and leaves
    // fGruppe untouched.
    _NeueKitaBelegschaft(kita, gruppen[0], gruppen[1], gruppen[2]);

    // Both households get the same three kinds of children, so a difference in their fees can be
    // traced to the income of 0.00 or 1,600.00.
    const struct {
        const char *Name;
        qint64 EinkommenCent;
    } familien[] = {{"DreiK_EK_0000", 0}, {"DreiK_EK_1600", 160000}};
    const struct {
        const char *Betreuung;
        int Stunden;
    } kinder[] = {{"U", 30}, {"K", 40}, {"U", 50}};
    for (const auto &f : familien) {
        int eb1 = 0, eb2 = 0;
        const QString name = BRBText(f.Name);
        const int elt = _NeueEltern(name, eb1, eb2);
        for (int i = 0; i < 3; ++i) {
            const QString betreuung = BRBText(kinder[i].Betreuung);
            // One result supplies birth date, contract start and contract end, so contract,
            // leaving entry and group period of a child agree.
            const TDemoGebVonBis geb = _GebVonBis(betreuung);
            const int kind = _InsKind(elt, name, geb.Geb, eb1, false);
            _NeuerVertrag(elt, kind, _GetBeitragIDStunden(ort, betreuung, kinder[i].Stunden, 3), kita,
                          QStringLiteral("B"), geb.Von, geb.Bis);
            // The contracts' end is kept by the database from the next entry, so the child
            // leaves through a leaving entry.
            _InsAbgang(elt, kind, kita, geb.Bis);
            _InsKindGruppe(kind, geb.Von, geb.Bis, gruppen[i]);
        }
        // Runs after the loop, so that the history of all three children is in the table when the
        // earliest date is looked up.
        SetSQL(qu, QStringLiteral("SELECT MIN(H.DATUM) FROM QJ_KINDHIS H WHERE H.ELT_ID = :ELT_ID"));
        SetParamInteger(qu, QStringLiteral("ELT_ID"), elt);
        ExecQuery(qu);
        const TDateTime erster = qu.eof() ? TDateTime() : qu.field(0).asDateTime();
        qu.close();
        // The income starts at the beginning of the year of that earliest date, so it already
        // applies when the first child's history begins.
        _InsEltHis(elt, Currency::fromCents(f.EinkommenCent), JahrAnfang(erster), TDateTime(), QStringLiteral("N"),
                   Currency());
    }
    return ergebnis;
}
