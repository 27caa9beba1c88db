// The sample sets of North Rhine-Westphalia: the common first step with the fee kinds by weekly
// hours, the three facilities with their groups, staff and report values, and the sets.

#include "dm_DemoNRW.h"

#include "dm_OT.h"

namespace {

constexpr int NRWLand = 10;
const QString NRWVon = QStringLiteral("01.08.2006");
// The KiBiz web service's user key is the customer's own; the sample carries a placeholder.
const QString NRWKiBizWebSchluessel = QStringLiteral("00000000000000000000000000000000");

// The tables hold UTF-8 literals because a QString cannot be part of these constexpr arrays.
// Converting as UTF-8 keeps umlauts, as in "über 45 Std." or "Hülskamp", intact.
QString NRWText(const char *Text) { return QString::fromUtf8(Text); }

// A fee kind by weekly hours: the unreduced fee is twice the base amount.
struct TNRWBeitrag {
    // The member field that receives the id of the new fee kind. Other tables name the same
    // fields, so a household can refer to a fee kind before any id exists.
    int TdmDemoNRW::*Feld;
    const char *Art, *Bez, *Betreuung;
    int Gruppe, Stunden;
    double Personal;
    int Grundbetrag;
};

// Stunden holds the number passed on as weekly hours. The open upper classes need a number too:
// "über 45 Std." is stored as 50 and the after-school "über 25 Std." as 35.
constexpr TNRWBeitrag NRWBeitraege[] = {
    {&TdmDemoNRW::fBeitragU12, "U12", "Krippe bis 12 Std.", "U", 1, 12, 0.1140, 100},
    {&TdmDemoNRW::fBeitragU25, "U25", "Krippe bis 25 Std.", "U", 1, 25, 0.1140, 100},
    {&TdmDemoNRW::fBeitragU35, "U35", "Krippe bis 35 Std.", "U", 1, 35, 0.1140, 100},
    {&TdmDemoNRW::fBeitragU45, "U45", "Krippe bis 45 Std.", "U", 1, 45, 0.1140, 100},
    {&TdmDemoNRW::fBeitragU50, "U50", "Krippe über 45 Std.", "U", 1, 50, 0.1140, 100},
    {&TdmDemoNRW::fBeitragK12, "K12", "Kindertagesstätte bis 12 Std.", "K", 4, 12, 0.0620, 70},
    {&TdmDemoNRW::fBeitragK25, "K25", "Kindertagesstätte bis 25 Std.", "K", 4, 25, 0.0620, 70},
    {&TdmDemoNRW::fBeitragK35, "K35", "Kindertagesstätte bis 35 Std.", "K", 4, 35, 0.0620, 70},
    {&TdmDemoNRW::fBeitragK45, "K45", "Kindertagesstätte bis 45 Std.", "K", 4, 45, 0.0620, 70},
    {&TdmDemoNRW::fBeitragK50, "K50", "Kindertagesstätte über 45 Std.", "K", 4, 50, 0.0620, 70},
    {&TdmDemoNRW::fBeitragH25, "H25", "Hort bis 25 Std.", "H", 6, 25, 0.0400, 50},
    {&TdmDemoNRW::fBeitragH35, "H35", "Hort über 25 Std.", "H", 6, 35, 0.0400, 50},
};

// The after-school kinds' names are padded to this width.
constexpr int NRWHortBreite = 30;

// Report values of a facility (as texts) and of the large facility's groups.
constexpr int NRWKitaNummer = 14001;
const QString NRWKitaNummerText = QStringLiteral("5123456.001/1");
// Codes of the yes/no values; _NRWKitaWerte sets all three to true.
constexpr int NRWKitaJN[] = {14002, 14003, 14011};
constexpr int NRWKitaStichtag = 14004;
// Pairs of value code and amount in cents, so 14005 gets 12.50, 14006 gets 40.00 and 14007 gets
// 17.75.
constexpr std::pair<int, qint64> NRWKitaBetraege[] = {{14005, 1250}, {14006, 4000}, {14007, 1775}};
constexpr int NRWGruppeJN = 14008, NRWGruppeBetrag14009 = 14009, NRWGruppeBetrag14010 = 14010;

struct TNRWGruppe {
    const char *Gruppe, *MbArt, *Art500, *Kurz;
    bool Flag;
    // Betrag14009 alone decides whether a group gets report values; with 0 there, Flag and
    // Betrag14010 are not read.
    int Betrag14009, Betrag14010;  // whole euros; 0: no values
};

// The row order fixes the index under which the id is kept: G01 is gruppen[0], G06 is gruppen[5].
// The staff table and the household calls rely on it.
constexpr TNRWGruppe NRWGruppenGross[] = {
    {"G01", "K", "503", "Gruppe 1", true, 11, 21},  {"G02", "T", "504", "Gruppe 2", true, 12, 22},
    {"G03", "T", "523", "Gruppe 3", false, 13, 23}, {"G04", "K", "503", "Gruppe 4", true, 14, 24},
    {"G05", "T", "504", "Gruppe 5", true, 15, 25},  {"G06", "T", "523", "Gruppe 6", false, 16, 26},
};
constexpr TNRWGruppe NRWGruppenMittel[] = {
    {"G21", "K", "503", "Gruppe 1", false, 0, 0},
    {"G22", "T", "504", "Gruppe 2", false, 0, 0},
    {"G23", "T", "505", "Gruppe 3", false, 0, 0},
};
constexpr TNRWGruppe NRWGruppenKiBiz[] = {
    {"GF1", "K", "503", "Gruppe 1", false, 0, 0},
    {"GF2", "T", "504", "Gruppe 2", false, 0, 0},
    {"GF3", "T", "505", "Gruppe 3", false, 0, 0},
};

// The five staff members of every facility, all 40 hours on open-ended posts.
struct TNRWMitarbeiter {
    // Geb and Von are date texts, handed to the functions that take a text.
    const char *Geb, *Geschl;
    bool Paedagogisch;  // staff kind fKraftArtP, else fKraftArtW
    const char *Qualifikation, *Als, *Stellenplan, *Von, *Rolle;
    // Rows 1 to 3 lead the groups at index 0 to 2, so a facility using this table needs at least
    // three groups.
    int Gruppe;  // index of the facility's group it leads, -1 for none
};

constexpr TNRWMitarbeiter NRWMitarbeiter[] = {
    {"01.12.1970", "W", true, "302", "Leiterin", "400", "01.09.1990", "MIT_LEITERIN", -1},
    {"01.12.1960", "W", true, "302", "Stellv. Leiterin", "403", "01.09.1990", "MIT_STELLV", 0},
    {"01.01.1980", "W", true, "302", "Gruppenleiterin", "408", "01.09.2000", "MIT_HYGIENE", 1},
    {"12.03.1982", "W", true, "302", "Gruppenleiterin", "408", "01.09.2001", "MIT_SICHERHEIT", 2},
    {"03.04.1958", "M", false, "370", "Hausmeister", "370", "01.09.2006", "MIT_ERSTHELFER", -1},
};
// Index of the caretaker's row, which must stay the last one: _NRWKitaGross uses it to split the
// table, and NRWHausmeister + 1 serves as the table's end elsewhere.
constexpr int NRWHausmeister = 4;

// Runs parallel to NRWMitarbeiter by index, so the fifth name belongs to the male caretaker. A row
// added there needs a name in both name tables.
constexpr TNRWName NRWNamenGross[] = {
    {"Overbeck", "Gabriele"}, {"Terhorst", "Monika"}, {"Kleinhans", "Sandra"},
    {"Brockhoff", "Nicole"},  {"Wienholt", "Bernd"},
};
constexpr TNRWName NRWNamenMittel[] = {
    {"Tenbrink", "Ursula"}, {"Hülskamp", "Birgit"}, {"Vennemann", "Claudia"},
    {"Rottmann", "Heike"},  {"Lohkamp", "Klaus"},
};

// Households of fixed names (not among the picked surnames, so that no picked household meets
// one of them).
struct TNRWFamilie {
    const char *Name;
    bool Flag;
    // Yearly figures in cents: 1800000 is 18,000.00.
    qint64 EinkommenCent;
};
constexpr TNRWFamilie NRWFamilienGross[] = {
    {"Brinkmann", true, 1800000}, {"Kemper", false, 1900000}, {"Hölscher", false, 2100000}};
// Only the name and the income are used for this household; Flag is not passed to
// _NRWElternMigration.
constexpr TNRWFamilie NRWMigrationGross{"Iwanow", false, 1600000};
constexpr TNRWFamilie NRWFamilienMittel[] = {
    {"Mustermann", true, 2666600}, {"Musterfrau", false, 2777700}, {"Normalverbraucher", false, 2888800}};
constexpr TNRWFamilie NRWMigrationMittel{"Petrow", false, 2999900};

// The picked households of the large facility: the income cycle, and which of them are in the
// groups G04..G06 (else G01..G03).
constexpr std::pair<bool, qint64> NRWEinkommenZyklus[] = {{true, 1800000}, {false, 1900000}, {false, 2100000}};
// Indexed by the household's number. Five of the twelve (1, 3, 6, 8 and 10) go to G04..G06, the
// other seven to G01..G03.
constexpr bool NRWZweiteGruppen[12] = {false, true, false, true, false, false, true, false, true, false, true, false};

// The HPZ feeder children of the large facility: attendance status (true: HPZ) and last day.
constexpr std::pair<bool, const char *> NRWZubringer[] = {
    {false, "31.08.2007"}, {false, "30.09.2007"}, {true, "31.10.2007"}, {false, "30.11.2007"},
    {false, "31.12.2007"}, {true, "31.01.2008"},  {true, "28.02.2008"}, {true, "31.03.2008"},
};

// The KiBiz households: group index, group form, fee kind and age of the twins.
struct TNRWKiBizFamilie {
    // Gruppe is an index into the facility's ids, 0 to 2, not an id itself; Gruppenform is handed
    // on unchanged.
    int Gruppe, Gruppenform;
    int TdmDemoNRW::*Beitrag;
    int Alter;
};
// Fifteen households: six in the first group, three in the second and six in the third. The fee
// kinds are named as member pointers and resolved only when the household is built.
constexpr TNRWKiBizFamilie NRWKiBizFamilien[] = {
    {0, 2, &TdmDemoNRW::fBeitragU25, 2}, {0, 2, &TdmDemoNRW::fBeitragU35, 2}, {0, 2, &TdmDemoNRW::fBeitragU45, 2},
    {0, 1, &TdmDemoNRW::fBeitragK25, 4}, {0, 1, &TdmDemoNRW::fBeitragK35, 4}, {0, 1, &TdmDemoNRW::fBeitragK45, 4},
    {1, 2, &TdmDemoNRW::fBeitragU25, 2}, {1, 2, &TdmDemoNRW::fBeitragU35, 2}, {1, 2, &TdmDemoNRW::fBeitragU45, 2},
    {2, 1, &TdmDemoNRW::fBeitragK25, 4}, {2, 1, &TdmDemoNRW::fBeitragK35, 4}, {2, 1, &TdmDemoNRW::fBeitragK45, 4},
    {2, 3, &TdmDemoNRW::fBeitragH25, 8}, {2, 3, &TdmDemoNRW::fBeitragH35, 8}, {2, 3, &TdmDemoNRW::fBeitragH35, 8},
};

// Fixed ids, shared by the single-facility sets and the central set, so a facility has the same
// number in both.
constexpr int NRWKitaGrossNr = 401, NRWKitaMittelNr = 402, NRWKitaKiBizNr = 403;

}  // namespace

TdmDemoNRW::TdmDemoNRW(FbTransaction &Transaction) : TdmDemo(Transaction) {}

// Picks the set by its number. An unknown number returns false before anything is written.
bool TdmDemoNRW::Erzeugen(const TDemodaten_Record &Set)
{
    switch (Set.Nr) {
    case 24:
        return _NRWKiBiz();
    case 25:
        return _NRWMeldebogen();
    case 26:
        return _NRWZentrale();
    default:
        return false;
    }
}

// Creates what all three facilities share and leaves the ids in member fields: fee location, its
// period, the twelve fee kinds, the carrier and the youth office as payer. It has to run before
// any facility is built, since NRWKitaKopf and the household calls read these fields.
bool TdmDemoNRW::_NRWBasis(int Bundesland)
{
    // Preset with NW, so the name read below is defined even if the lookup leaves the record as it
    // is.
    TDemodatenBundesland_Record land{TLand::NW, 0, {}, 0, {}, {}};
    _GetDemodatenBundesland(Bundesland, land);
    const QString name = land.Land.Name();

    // Only remembered for the return value; the steps below run either way.
    const bool ergebnis = _DemoInit(Bundesland) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    fBehinderungBSHG = _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    fBehinderungKJHG = _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));

    fBeitabort = _GetBeitabort(name, name + QStringLiteral(" 01"));
    fBeiOrt = _InsBeiOrt(fBeitabort, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                         _StrToDemoDate(QStringLiteral("01.01.2020")), true, false, false, false, 1.0, 1.0);
    for (const TNRWBeitrag &b : NRWBeitraege) {
        const QString betreuung = NRWText(b.Betreuung);
        // Only the after-school names are padded. "Hort bis 25 Std." has 16 characters and gets 14
        // blanks. The width counts characters after the conversion, so "ü" counts once, and a name
        // longer than 30 would stay uncut.
        const QString bez = betreuung == u"H" ? NRWText(b.Bez).leftJustified(NRWHortBreite) : NRWText(b.Bez);
        // Writes the new id into the field named by the row. Grundbetrag is in whole euros here,
        // unlike the cent amounts of the other tables.
        this->*b.Feld = _NeueBeitragsartStunden(fBeitabort, fBeiOrt, betreuung, NRWText(b.Art), bez,
                                                Currency(b.Grundbetrag), b.Personal, b.Stunden, b.Gruppe);
    }

    fTraeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Stadt"));
    fZentraeger = _GetUnivers(39, QStringLiteral("102"), QString());
    fJugendamtZahler = _GetAdr(QStringLiteral("Z"), QStringLiteral("Jugendamt"));
    // The payer's id is also stored as a parameter, so it has to be created first.
    _SetParInt(QStringLiteral("ZAHLERJUGENDAMT"), fJugendamtZahler);
    _SetParStr(QStringLiteral("KIBIZWEB_USERKEY"), NRWKiBizWebSchluessel);
    return ergebnis;
}

// Fills the facility's report values. MB_NRW_600 is a field of the facility itself, while the
// others are values filed under a numeric code, with a different setter for text, yes/no, date and
// amount.
void TdmDemoNRW::_NRWKitaWerte(int KitaId, const QString &Kurz)
{
    TdmOT &ot = dmOT();
    ot.SetKitaFeld(qu, KitaId, QStringLiteral("MB_NRW_600"), _GetUnivers(65, Kurz, QString()));
    // In this family of setters the value comes first and the code last.
    ot.SetKitaV(qu, KitaId, NRWKitaNummerText, NRWKitaNummer);
    for (const int art : NRWKitaJN)
        ot.SetKitaVBool(qu, KitaId, true, art);
    ot.SetKitaVDate(qu, KitaId, _StrToDemoDate(QStringLiteral("01.08.2007")), NRWKitaStichtag);
    for (const auto &[art, cent] : NRWKitaBetraege)
        ot.SetKitaVCurrency(qu, KitaId, Currency::fromCents(cent), art);
}

// The parameter for 14010 stands before the one for 14009. Both are amounts, so swapped arguments
// would compile and silently file the values under each other's code. For G01 the call passes 21
// and then 11.
void TdmDemoNRW::_NRWGruppeWerte(int GruppeId, bool Flag, Currency Betrag14010, Currency Betrag14009)
{
    TdmOT &ot = dmOT();
    ot.SetGruppeVBool(qu, GruppeId, Flag, NRWGruppeJN);
    ot.SetGruppeVCurrency(qu, GruppeId, Betrag14009, NRWGruppeBetrag14009);
    ot.SetGruppeVCurrency(qu, GruppeId, Betrag14010, NRWGruppeBetrag14010);
}

// --- Facilities ---------------------------------------------------------------------------------

void TdmDemoNRW::NRWKitaKopf(int KitaId, const QString &Name)
{
    // The common head of every facility. It takes fee location, carrier and central carrier from
    // the fields set by _NRWBasis, and the facility must exist before its fields and report values
    // are written.
    const int kitaArt = _GetUnivers(40, QStringLiteral("205"), QString());
    _NeueKita(KitaId, Name, fBeitabort, fTraeger, 0, kitaArt, 0, 0, QString(), QString());
    _SetKitaInt(KitaId, QStringLiteral("ZENTRAEGER_ID"), fZentraeger);
    const QString schluessel = QStringLiteral("601");
    _SetKitaInt(KitaId, QStringLiteral("MB_NRW_600"), _GetUnivers(41, schluessel, QString()));
    _NRWKitaWerte(KitaId, schluessel);
}

namespace {

// The groups of a facility with their report values; their ids into Gruppen.
template <std::size_t N>
void NRWGruppenAnlegen(TdmDemoNRW &Demo, int KitaId, const TNRWGruppe (&Tabelle)[N], int (&Gruppen)[N])
{
    // The table and the id array share the length N, so an array of the wrong size does not
    // compile. The id of row i lands in Gruppen[i].
    for (std::size_t i = 0; i < N; ++i) {
        const TNRWGruppe &g = Tabelle[i];
        Gruppen[i] = Demo._NeueGruppe(KitaId, NRWText(g.Gruppe), NRWText(g.Kurz),
                                      Demo._GetUnivers(41, NRWText(g.Art500), QString()), NRWText(g.MbArt));
        // A zero amount means that the group gets no report values; only the large facility's
        // table has amounts.
        if (g.Betrag14009 != 0)
            Demo._NRWGruppeWerte(Gruppen[i], g.Flag, Currency(g.Betrag14010), Currency(g.Betrag14009));
    }
}

}  // namespace

// Records the leader in two places, which have to agree: as MIT1_ID of the group and as the staff
// member's assignment to the group from NRWVon.
void TdmDemoNRW::NRWGruppenleitung(int MitId, int GruppeId)
{
    _SetGruppeInt(GruppeId, QStringLiteral("MIT1_ID"), MitId);
    _InsMitGruppeText(MitId, NRWVon, QString(), GruppeId);
}

// Creates the staff of rows Von up to, but not including, Bis. Namen may be null, in which case
// names are picked; otherwise it is read with the same index as the staff table, so the full name
// table is passed even for a part of the rows.
void TdmDemoNRW::NRWPersonal(int KitaId, std::span<const int> Gruppen, const TNRWName *Namen, int Von, int Bis)
{
    for (int i = Von; i < Bis; ++i) {
        const TNRWMitarbeiter &m = NRWMitarbeiter[i];
        const QString geschl = NRWText(m.Geschl);
        QString nam, vor;
        if (Namen) {
            nam = NRWText(Namen[i].Nam);
            vor = NRWText(Namen[i].Vor);
        } else {
            nam = _ZufallNachname();
            // The first name follows the row's sex, so the caretaker gets a male one.
            vor = geschl == u"M" ? _ZufallVornameM() : _ZufallVornameW();
        }
        const int mit = _NeuerMitarbeiterText(KitaId, nam, vor, geschl, NRWText(m.Geb), NRWText(m.Qualifikation),
                                              m.Paedagogisch ? fKraftArtP : fKraftArtW, true, true);
        // The 40 is the weekly hours of the post, passed as a Currency because the parameter takes
        // a decimal amount.
        _InsMitHisFkt(mit, KitaId, NRWText(m.Von), QString(), NRWText(m.Stellenplan), NRWText(m.Als), Currency(40),
                      0);
        // The row's role is the name of the facility field that takes the staff id.
        _SetKitaInt(KitaId, NRWText(m.Rolle), mit);
        // The head and the caretaker have -1 and lead no group.
        if (m.Gruppe >= 0)
            NRWGruppenleitung(mit, Gruppen[m.Gruppe]);
    }
}

// The largest facility: nine staff members, then three named households, one for
// _NRWElternMigration, twelve picked ones and eight feeder children. Groups come first because
// both staff and households need their ids.
void TdmDemoNRW::_NRWKitaGross(int KitaId, const QString &Name)
{
    NRWKitaKopf(KitaId, Name);
    int gruppen[6] = {};
    NRWGruppenAnlegen(*this, KitaId, NRWGruppenGross, gruppen);
    // Rows 0 to 3 only; the caretaker follows after the additional leaders.
    NRWPersonal(KitaId, gruppen, NRWNamenGross, 0, NRWHausmeister);

    // Three more group leaders for G04..G06 and one who left at the end of 2006. Their birth
    // dates are drawn in the working year's time already, so they take no further shift.
    const QString gruppenleiterin = QStringLiteral("Gruppenleiterin");
    const QString plan = QStringLiteral("408");
    for (int i = 0; i < 3; ++i) {
        const QString nam = _ZufallNachname();
        const QString vor = _ZufallVornameW();
        const int mit = _NeuerMitarbeiter(KitaId, nam, vor, QStringLiteral("W"), _DD(1980), QStringLiteral("302"),
                                          fKraftArtP, true, true);
        _InsMitHisFkt(mit, KitaId, QStringLiteral("01.09.2001"), QString(), plan, gruppenleiterin, Currency(40), 0);
        // The last of the three gets a second post entry with 30 hours from NRWVon, which gives
        // the sample a change of hours.
        if (i == 2)
            _InsMitHisFkt(mit, KitaId, NRWVon, QString(), plan, gruppenleiterin, Currency(30), 0);
        // Index 3 + i reaches the second half of the groups: G04, G05 and G06.
        NRWGruppenleitung(mit, gruppen[3 + i]);
    }
    const QString nam = _ZufallNachname();
    const QString vor = _ZufallVornameW();
    const int ehemalige = _NeuerMitarbeiter(KitaId, nam, vor, QStringLiteral("W"), _DD(1970), QStringLiteral("302"),
                                            fKraftArtP, true, true);
    // The post's id is kept because its end date is written afterwards.
    const int stelle = _InsMitHisFkt(ehemalige, KitaId, QStringLiteral("01.09.2001"), QString(), plan,
                                     gruppenleiterin, Currency(40), 0);
    _SetMitHisDatum(stelle, QStringLiteral("BISDAT"), _StrToDemoDate(QStringLiteral("31.12.2006")));
    // The range from 4 to 5 holds just the caretaker's row.
    NRWPersonal(KitaId, gruppen, NRWNamenGross, NRWHausmeister, NRWHausmeister + 1);

    // Unpacks the ids into names; the number of names must equal the array's length.
    const auto [g1, g2, g3, g4, g5, g6] = gruppen;
    // The group ids are passed from the highest to the lowest, here and in the calls below. They
    // are plain numbers, so a changed order would go unnoticed by the compiler.
    for (const TNRWFamilie &f : NRWFamilienGross)
        _NRWEltern(KitaId, NRWText(f.Name), f.Flag, Currency::fromCents(f.EinkommenCent), g3, g2, g1);
    _NRWElternMigration(KitaId, NRWText(NRWMigrationGross.Name), Currency::fromCents(NRWMigrationGross.EinkommenCent),
                        g3, g2, g1);
    // Income and flag repeat every three households, while the groups follow their own table. For
    // i = 3 the remainder is 0, giving the flag and 18,000.00, with G06, G05 and G04; for i = 4 it
    // is 19,000.00 without the flag, with G03, G02 and G01.
    for (int i = 0; i < 12; ++i) {
        const auto [flag, cent] = NRWEinkommenZyklus[i % 3];
        const bool zweite = NRWZweiteGruppen[i];
        _NRWEltern(KitaId, _ZufallNachname(), flag, Currency::fromCents(cent), zweite ? g6 : g3, zweite ? g5 : g2,
                   zweite ? g4 : g1);
    }
    // All eight children go to G02 and differ in their last day, one month-end after another from
    // August 2007 to March 2008; four of them have the HPZ status.
    for (const auto &[hpz, bis] : NRWZubringer)
        _NRWHPZZubringer(KitaId, _ZufallNachname(), hpz ? fKalStaHPZ : fKalStaAnwesend, NRWText(bis), g2);
}

// A smaller version of the large facility: the five staff members in one pass, three named
// households and one for _NRWElternMigration, with no picked surnames.
void TdmDemoNRW::_NRWKitaMittel(int KitaId, const QString &Name)
{
    NRWKitaKopf(KitaId, Name);
    int gruppen[3] = {};
    NRWGruppenAnlegen(*this, KitaId, NRWGruppenMittel, gruppen);
    NRWPersonal(KitaId, gruppen, NRWNamenMittel, 0, NRWHausmeister + 1);
    const auto [g21, g22, g23] = gruppen;
    for (const TNRWFamilie &f : NRWFamilienMittel)
        _NRWEltern(KitaId, NRWText(f.Name), f.Flag, Currency::fromCents(f.EinkommenCent), g23, g22, g21);
    _NRWElternMigration(KitaId, NRWText(NRWMigrationMittel.Name),
                        Currency::fromCents(NRWMigrationMittel.EinkommenCent), g23, g22, g21);
}

void TdmDemoNRW::_NRWKitaKiBiz(int KitaId, const QString &Name)
{
    NRWKitaKopf(KitaId, Name);
    int gruppen[3] = {};
    NRWGruppenAnlegen(*this, KitaId, NRWGruppenKiBiz, gruppen);
    // Numbers the three groups 1 to 3 in GFKIBIZ, matching the digits of GF1 to GF3.
    for (int i = 0; i < 3; ++i)
        _SetGruppeInt(gruppen[i], QStringLiteral("GFKIBIZ"), i + 1);
    // Without a name table the staff names are picked.
    NRWPersonal(KitaId, gruppen, nullptr, 0, NRWHausmeister + 1);
    // The table's index and member pointer are resolved here, so both the groups and the fee kinds
    // of _NRWBasis have to exist by now.
    for (const TNRWKiBizFamilie &f : NRWKiBizFamilien)
        _NRWKiBizEltern(KitaId, gruppen[f.Gruppe], f.Gruppenform, this->*f.Beitrag, f.Alter);
}

// --- The sets -------------------------------------------------------------------------------------

bool TdmDemoNRW::NRWAnfang(bool EssengeldAusEingabe)
{
    // The demo date is set ahead of _NRWBasis, which already converts date texts with
    // _StrToDemoDate.
    _SetDemoDatum(QStringLiteral("01.01.2007"));
    const bool ergebnis = _NRWBasis(NRWLand);
    // Asked for by the sets with a single facility; the central set leaves these two settings
    // untouched.
    if (EssengeldAusEingabe) {
        constexpr int essengeldAusEingabeOhneBV = 4;
        _SetParHisInt(1, essengeldAusEingabeOhneBV, QString());
        _SetParHisInt(2, essengeldAusEingabeOhneBV, QString());
    }
    _SetParBool(QStringLiteral("DEMODATENENABLED"), true);
    return ergebnis;
}

bool TdmDemoNRW::_NRWKiBiz()
{
    const bool ergebnis = NRWAnfang(true);
    _NRWKitaKiBiz(NRWKitaKiBizNr, QStringLiteral("Kita Sonnenblume"));
    return ergebnis;
}

bool TdmDemoNRW::_NRWMeldebogen()
{
    const bool ergebnis = NRWAnfang(true);
    _NRWKitaGross(NRWKitaGrossNr, QStringLiteral("Kita Regenbogen"));
    return ergebnis;
}

// Combines the three facilities in one set, under the one carrier and fee location that a single
// NRWAnfang creates. Calling it again for each facility would repeat the shared setup.
bool TdmDemoNRW::_NRWZentrale()
{
    const bool ergebnis = NRWAnfang(false);
    _NRWKitaGross(NRWKitaGrossNr, QStringLiteral("Kita Regenbogen"));
    _NRWKitaMittel(NRWKitaMittelNr, QStringLiteral("Kita Löwenzahn"));
    _NRWKitaKiBiz(NRWKitaKiBizNr, QStringLiteral("Kita Sonnenblume"));
    return ergebnis;
}
