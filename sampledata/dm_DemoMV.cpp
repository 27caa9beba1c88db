// The sample sets of Mecklenburg-Vorpommern: the module's builders and the sets of the report
// forms and of the move of children between facilities (11, 15 to 19).

#include "dm_DemoMV.h"

#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"

#include <QHash>

namespace {

// Top of the open-ended income bracket, 999999.99. _MVBeitraege uses it for its single bracket and
// _MVKita for the upper one of two.
const Currency MVEinkommenMax = Currency::fromCents(99999999);

// The towns of the sets: a municipality with its postcode and district.
struct TMVGemeinde {
    // The postcode and the town go into the municipality's address; Landkreis names a separate
    // address that _MVGemeinden links to it.
    const char *Ort, *PLZ, *Landkreis;
};
// The order matters: row i fills the field fGemeinde(i+1), and the child and household tables
// refer to it by that 1-based number, so municipality 2 is Rostock.
constexpr TMVGemeinde MVGemeinden[] = {
    {"Bad Doberan", "18209", "Landkreis Rostock"},
    {"Rostock", "18055", "Hansestadt Rostock"},
    {"Wismar", "23966", "Landkreis Nordwestmecklenburg"},
};

// A fee kind by daily care hours; number n is its STA_MV_BZEIT.
struct TMVBeitrag {
    // Must lie between 1 and 11, because MVBeitrag uses it to pick the field that keeps the
    // created id. TMVKind::Beitrag refers to the same number.
    int Nr;
    const char *Art, *Bez, *Betreuung;
    int Stunden;
    double Personal;
    qint64 BetragCent;
};
// BetragCent is the full amount. _MVBeitraege stores only the 75 % value, so U01 with 10000 cents
// becomes 75.00 and K10 with 11000 cents becomes 82.50. Another row would also need a field in
// MVBeitrag.
constexpr TMVBeitrag MVBeitraege[] = {
    {1, "U01", "Krippe 5 Stunden vormittags", "U", 5, 0.1140, 10000},
    {2, "U02", "Krippe 5 Stunden nachmittags", "U", 5, 0.1140, 10000},
    {3, "H03", "Hort 5 Stunden vor und nachmittags nach dem Schulunterricht", "H", 5, 0.0400, 5000},
    {4, "U04", "Krippe 5 Stunden sonstige zeitliche Belegung", "U", 5, 0.1140, 10000},
    {5, "K05", "Kindergarten 7 Stunden vormittags", "K", 7, 0.0620, 7000},
    {6, "K06", "Kindergarten 7 Stunden nachmittags", "K", 7, 0.0620, 7000},
    {7, "H07", "Hort 7 Stunden vor und nachmittags nach dem Schulunterricht", "H", 7, 0.0400, 5000},
    {8, "K08", "Kindergarten 7 Stunden sonstige zeitliche Belegung", "K", 7, 0.0620, 7000},
    {9, "K09", "Kindergarten 10 Stunden", "K", 10, 0.0620, 9000},
    {10, "K10", "Kindergarten 11 Stunden", "K", 11, 0.0620, 11000},
    {11, "K11", "Kindergarten 10 Stunden ohne Mittagsbetreuung", "K", 10, 0.0620, 8500},
};

// A fee kind of the annual report form's facility.
struct TMVKitaBeitrag {
    // Art is the key under which _MVKita remembers the created id, so it has to be unique in the
    // table. Gruppe is handed to the fee kind twice, once as text and once as a number.
    const char *Art, *Bez, *Betreuung;
    int Platzart, Gruppe, Stunden;
    double Personal;
    qint64 BetragCent;
};
// Every code named in MVKitaHaushalte must have a row here; the lookup by code yields 0 for a
// missing one, and the contract would then be written with fee kind 0.
constexpr TMVKitaBeitrag MVKitaBeitraege[] = {
    {"UG", "Krippe ganztags", "U", 11001, 1, 9, 0.1140, 10000},
    {"KG", "Kindergarten ganztags", "K", 11001, 4, 9, 0.0620, 7000},
    {"HG", "Hort ganztags", "H", 11001, 7, 6, 0.0400, 5000},
    {"UT", "Krippe Teilzeit", "U", 11002, 1, 8, 0.1140, 8000},
    {"KT", "Kindergarten Teilzeit", "K", 11002, 4, 8, 0.0620, 6000},
    {"HT", "Hort Teilzeit", "H", 11002, 7, 4, 0.0400, 4000},
    {"UH", "Krippe halbtags", "U", 11003, 1, 4, 0.1140, 7000},
    {"KH", "Kindergarten halbtags", "K", 11003, 4, 4, 0.0620, 5000},
    {"HH", "Hort halbtags", "H", 11003, 7, 2, 0.0400, 3000},
};

// The fee = 75 % of the amount, the whole amount from an income of 20000.00.
Currency MVBeitrag75(qint64 BetragCent) { return Currency::fromCents(BetragCent).multiply(0.75); }

// A staff member of _MVPersonal. Kraftart: 'P', 'A', 'Z' or 'W'; hours by care kind U, K, H,
// KI, HI; Essen 1 "EGMF", 2 "EGMM".
struct TMVMitarbeiter {
    // Rollen holds up to two facility fields that receive the staff member's id; empty slots are
    // nullptr and are skipped. Stunden and StundenUKHKIHI are whole hours, turned into Currency
    // with two decimals when written. Five zeros mean that no split by care kind is written.
    const char *Vorname;
    char Kraftart;
    const char *Qualifikation, *Geb, *Geschl;
    const char *Als, *Stellenplan;
    int Stunden;
    const char *StelleVon;
    const char *Rollen[2];
    int StundenUKHKIHI[5];
    int Essen;
};
// The position of a row decides what _MVPersonal adds to it: rows 1 and 2 are the management, row
// 3 and rows 4 to 10 have their own training records and report values, and rows 11 and 12 get
// neither. Inserting or moving a row shifts these cases.
constexpr TMVMitarbeiter MVMitarbeiter[] = {
    {"Anke", 'P', "100", "01.12.1970", "W", "Leiterin", "L", 40, "01.09.1990", {"MIT_LEITERIN", nullptr}, {}, 2},
    {"Birgit", 'P', "100", "01.12.1972", "W", "stellv. Leiterin", "S", 40, "01.09.1990", {"MIT_STELLV", nullptr}, {},
     2},
    {"Claudia", 'P', "100", "01.01.1980", "W", "Gruppenleiterin", "G", 40, "01.09.2000",
     {"MIT_STELLV2", "MIT_SICHERHEIT"}, {40, 0, 0, 0, 0}, 2},
    {"Doreen", 'P', "100", "01.02.1985", "W", "Gruppenleiterin", "G", 40, "01.09.2000",
     {"MIT_ERSTHELFER", "MIT_SICHERHEIT"}, {0, 40, 0, 5, 0}, 1},
    {"Elke", 'P', "100", "01.03.1985", "W", "Gruppenleiterin", "G", 40, "01.09.2000", {"MIT_HYGIENE", nullptr},
     {0, 0, 40, 0, 10}, 1},
    {"Franziska", 'P', "100", "01.04.1985", "W", "Gruppenleiterin", "G", 40, "01.09.2000", {"MIT_HYGIENE", nullptr},
     {0, 0, 0, 0, 7}, 1},
    {"Grit", 'A', "100", "01.01.1987", "W", "Gruppenleiterin", "G", 20, "01.09.2000", {}, {0, 10, 10, 0, 0}, 1},
    {"Heike", 'A', "100", "01.02.1987", "W", "Gruppenleiterin", "G", 20, "01.09.2000", {}, {10, 10, 0, 0, 0}, 1},
    {"Ines", 'Z', "100", "01.09.1988", "W", "Gruppenleiterin", "G", 30, "01.09.2000", {}, {10, 10, 10, 0, 0}, 1},
    {"Jana", 'Z', "100", "01.10.1988", "W", "Gruppenleiterin", "G", 30, "01.09.2000", {}, {30, 0, 0, 0, 0}, 1},
    {"Klaus", 'W', "500", "03.04.1958", "M", "Hausmeister", "600", 40, "01.09.2006", {"MIT_ERSTHELFER", nullptr}, {},
     2},
    {"Lore", 'W', "500", "18.12.1960", "W", "Putzfrau", "600", 6, "01.09.2000", {"MIT_ERSTHELFER", nullptr}, {}, 1},
};

// The state's report values of a staff member (art ids 11307, 11308, 11309, 11506, 11311, 11312).
constexpr int MVMitarbeiterWertArten[] = {11307, 11308, 11309, 11506, 11311, 11312};
// Used for rows 1 and 2 of the staff table. The six texts belong by position to
// MVMitarbeiterWertArten, so "400" is stored under art 11506.
constexpr const char *MVLeitungWerte[] = {"1", "4", "", "400", "1", "1"};
// Used for row 3; it differs from the set below in the values for arts 11309 ("02") and 11506
// ("385").
constexpr const char *MVGruppenleitung3Werte[] = {"1", "1", "02", "385", "1", "1"};
// Used for rows 4 to 10. Rows 11 and 12 get no report values at all.
constexpr const char *MVGruppenleitungWerte[] = {"1", "1", "03", "375", "1", "1"};

// A row of the eleven children: fee kind number (1..11), group index, municipality (1..3),
// report type (0 none), Russian language and origin, doctor and insurer (1 or 2).
struct TMVKind {
    // The numbers count from different bases: Gruppe is a 0-based index into fGruppe, while
    // Beitrag, Gemeinde, Arzt and Krankenkasse count from 1 and are reduced by one on access. Typ
    // is added to 11200 to form the art of the child's value, so 12 gives 11212.
    int Beitrag;
    const char *Geb;
    int Gruppe, Gemeinde, Typ;
    bool SpracheRu, HerkunftRu;
    int Arzt, Krankenkasse;
};
// Row n uses fee kind n, so each of the eleven kinds occurs once. Group and birth year follow the
// care kind of the fee: U is group 0 and born 2006, K is group 1 and born 2004, H is group 2 and
// born 2000. Keep the three in step when changing a row.
constexpr TMVKind MVKinder[] = {
    {1, "01.02.2006", 0, 2, 0, false, false, 1, 1},  {2, "02.02.2006", 0, 2, 0, false, false, 1, 2},
    {3, "03.02.2000", 2, 2, 0, false, false, 1, 2},  {4, "04.02.2006", 0, 2, 0, false, true, 1, 1},
    {5, "05.02.2004", 1, 2, 12, false, false, 1, 1}, {6, "06.02.2004", 1, 2, 13, false, false, 2, 2},
    {7, "07.02.2000", 2, 2, 0, true, true, 2, 2},    {8, "08.02.2004", 1, 2, 14, false, false, 2, 2},
    {9, "09.02.2004", 1, 2, 0, false, false, 2, 2},  {10, "10.02.2004", 1, 1, 0, false, false, 2, 1},
    {11, "11.02.2004", 1, 3, 0, false, false, 2, 1},
};

// The households of the annual report form's facility: fee kind codes U/K/H, municipality,
// Russian origin.
struct TMVKitaHaushalt {
    // Each code must match an Art in MVKitaBeitraege; the three columns become the household's
    // first, second and third child.
    const char *U, *K, *H;
    int Gemeinde;
    bool HerkunftRu;
};
// Six households with three children each give the facility eighteen children.
constexpr TMVKitaHaushalt MVKitaHaushalte[] = {
    {"UG", "KG", "HG", 2, true},  {"UH", "KH", "HH", 2, false}, {"UT", "KT", "HT", 2, false},
    {"UT", "KT", "HT", 2, false}, {"UT", "KT", "HT", 1, false}, {"UT", "KT", "HT", 3, true},
};

// The official municipality key and facility number of the facility values 11101 and 11102.
const QString MVGemeindeschluessel = QStringLiteral("13003000");
// A fixed value: each facility built by _MVKitaLeer receives this number and the municipality key
// above, whatever its id.
const QString MVEinrichtungsnummer = QStringLiteral("130030");

}  // namespace

TdmDemoMV::TdmDemoMV(FbTransaction &Transaction) : TdmDemo(Transaction) {}

// The tables keep their texts as plain char pointers, which are decoded as UTF-8 here so that
// umlauts survive. A null pointer would give a null QString; _MVPersonal tests its optional
// entries before calling this.
QString TdmDemoMV::MVText(const char *Text) { return QString::fromUtf8(Text); }

// Runs the builder that belongs to the set id and then aligns the children's file numbers. The
// result is the builder's own; an id outside 11 to 23 gives false.
bool TdmDemoMV::Erzeugen(const TDemodaten_Record &Set)
{
    bool ergebnis = false;
    switch (Set.Nr) {
    case 11: ergebnis = _MVMeldebogenStatistik(); break;
    case 12: ergebnis = _MVKitaPostausgang(11201, MVText("Kita Sonnenschein")); break;
    case 13: ergebnis = _MVKitaPostausgang(11202, MVText("Kita Regenbogen")); break;
    case 14: ergebnis = _MVZentralePosteingang(); break;
    case 15: ergebnis = _MVZentraleMitKindern(); break;
    case 16: ergebnis = _MVMeldebogen2015(); break;
    case 17: ergebnis = _MVVerlegungZentrale(); break;
    case 18: ergebnis = _MVVerlegungVon(); break;
    case 19: ergebnis = _MVVerlegungNach(); break;
    case 20: ergebnis = _MVPreiskategorien(); break;
    case 21: ergebnis = _MVPreiskategorienZentrale(); break;
    case 22: ergebnis = _MVKassenlauf(); break;
    case 23: ergebnis = _MVHortBeitragstabelle(); break;
    default: break;
    }
    // Runs after the builder because it works on the child rows already written. It has no
    // restriction to the current set: every child with a file number gets its own id as that
    // number, while a null stays null. It is also executed when no builder matched the id.
    ExecSQL(qu, QStringLiteral("UPDATE QJ_KIND SET BVAKTENZ=ID WHERE NOT BVAKTENZ IS NULL"));
    return ergebnis;
}

// --- Builders ---------------------------------------------------------------------------------

int TdmDemoMV::MVAnfang(const QString &DemoDatum)
{
    // Every set function below starts with MVAnfang. The reference date is fixed first, so that
    // the setup and the builders that follow find it in place when they turn literal dates into
    // the set's dates.
    _SetDemoDatum(DemoDatum);
    const int ergebnis = _DemoInit(MVLand);
    // Has to come before any household or facility is built, since those read fGemeinde1 to
    // fGemeinde3.
    _MVGemeinden();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("CX-FiBu"));
    _SetParBool(QStringLiteral("BVBEILISX_V"), false);
    _SetParHisInt(1, 4, QString());
    _SetParHisInt(2, 4, QString());
    return ergebnis;
}

void TdmDemoMV::_MVGemeinden()
{
    // Pointers to the members, in the order of MVGemeinden, so the loop can store row 0 in
    // fGemeinde1, row 1 in fGemeinde2 and row 2 in fGemeinde3.
    int *felder[] = {&fGemeinde1, &fGemeinde2, &fGemeinde3};
    for (int i = 0; i < 3; ++i) {
        const TMVGemeinde &g = MVGemeinden[i];
        *felder[i] = _GetAdr(QStringLiteral("G"), MVText(g.Ort), MVText(g.PLZ), MVText(g.Ort));
        // The district is an address of its own, of type C; the municipality refers to it by id.
        _SetAdrInt(*felder[i], QStringLiteral("LANDKREIS_ID"), _GetAdr(QStringLiteral("C"), MVText(g.Landkreis)));
    }
}

// Returns a reference to the member, so the same function serves _MVBeitraege for storing an id
// and MVKind for reading it. Nr must be 1 to 11 and is not checked.
int &TdmDemoMV::MVBeitrag(int Nr)
{
    int *felder[] = {&fBeitragU01, &fBeitragU02, &fBeitragH03, &fBeitragU04, &fBeitragK05, &fBeitragK06,
                     &fBeitragH07, &fBeitragK08, &fBeitragK09, &fBeitragK10, &fBeitragK11};
    // Number 1 is index 0. The array is local, but the reference points to the member behind it
    // and stays valid after the return.
    return *felder[Nr - 1];
}

// Creates a fee location with one period and the eleven fee kinds, and returns the location's id
// for the facility. Each call overwrites the remembered fee ids, so children made by MVKind get
// the fees of the location built last. Build a facility's children before calling this for the
// next facility.
int TdmDemoMV::_MVBeitraege(const QString &Kurz, const QString &Bez)
{
    const int ort = _GetBeitabort(Kurz, Bez);
    // Ten years either side of the reference year, moved like the set's literal dates, so that
    // the period holds the set's contracts.
    const auto verschoben = [this](TDateTime Datum) {
        // _StrToDemoDate takes text, so the date goes through a string and back. Without a
        // reference date the period keeps its plain limits.
        return fMitDemoDatum ? _StrToDemoDate(DateToStrOrEmpty(Datum)) : Datum;
    };
    const int beiOrt =
        _InsBeiOrt(ort, 15, verschoben(fDatumMin), verschoben(fDatumMax), false, false, false, false, 1.0, 1.0);
    for (const TMVBeitrag &b : MVBeitraege) {
        const QString betreuung = MVText(b.Betreuung);
        // Pads the name with blanks to 60 characters; leftJustified does not cut, so a longer name
        // would keep its length. The longest one in the table has 59.
        const int id = _InsBeitragVoll(ort, betreuung, MVText(b.Art), MVText(b.Bez).leftJustified(60, u' '),
                                       QStringLiteral("1"), b.Personal, QStringLiteral("G"), true, true, true, false,
                                       0, b.Stunden, QStringLiteral("%1 Stunden").arg(b.Stunden),
                                       QStringLiteral("Nicht ermäßigt"), 0, 0, 0, 0, 1, 0);
        _SetBeitragInt(id, QStringLiteral("STA_MV_BZEIT"), b.Nr);
        // One bracket covers all incomes up to 999999.99 at the 75 % fee, unlike _MVKita, which
        // adds a second bracket with the full amount.
        _InsBeiTabBetreuung(beiOrt, id, Currency(), MVEinkommenMax, MVBeitrag75(b.BetragCent), 1.0,
                            QStringLiteral("N"), Currency(), QString(), betreuung);
        // Remembered by number, so the order of the table rows does not matter here.
        MVBeitrag(b.Nr) = id;
    }
    return ort;
}

// Creates the twelve staff members of MVMitarbeiter with their position, facility roles, training
// records, report values and meal money. The facility must exist already, because the roles are
// written into its record.
void TdmDemoMV::_MVPersonal(int KitaId)
{
    // The meal money runs up to the working date itself, never past it.
    const QString bis = _DemoDateToStr(AktDatum());
    // The bound is written out; it has to change together with the number of rows in
    // MVMitarbeiter.
    for (int i = 0; i < 12; ++i) {
        const TMVMitarbeiter &m = MVMitarbeiter[i];
        const int nr = i + 1;
        QString name = _ZufallNachname();
        if (nr == 1)
            name += QStringLiteral(" (L)");
        else if (nr == 2)
            name += QStringLiteral(" (S)");
        // Any letter other than P, A or Z falls through to fKraftArtW, so a mistyped letter in the
        // table goes unnoticed.
        const int kraftart = m.Kraftart == 'P'   ? fKraftArtP
                             : m.Kraftart == 'A' ? fKraftArtA
                             : m.Kraftart == 'Z' ? fKraftArtZ
                                                 : fKraftArtW;
        const int mit = _NeuerMitarbeiterText(KitaId, name, MVText(m.Vorname), MVText(m.Geschl), MVText(m.Geb),
                                              MVText(m.Qualifikation), kraftart, true, true);
        // Hours are passed as a two-decimal Currency: 40 becomes 4000 cents, that is 40.00. The id
        // of the position is kept because the split by care kind and the funding hours below
        // belong to it, not to the person.
        const int stelle = _InsMitHisText(mit, KitaId, MVText(m.StelleVon), QString(), MVText(m.Stellenplan),
                                          MVText(m.Als), Currency::fromCents(m.Stunden * 100), 0);
        // Written only if at least one of the five values is set. Grit, for example, gets 10.00
        // each for K and H, while the management and the technical staff get no split.
        const int *h = m.StundenUKHKIHI;
        if (h[0] || h[1] || h[2] || h[3] || h[4])
            _SetMitHisStunden(stelle, Currency::fromCents(h[0] * 100), Currency::fromCents(h[1] * 100),
                              Currency::fromCents(h[2] * 100), Currency::fromCents(h[3] * 100),
                              Currency::fromCents(h[4] * 100));
        // The role text is the name of the facility field that takes the staff id, so row 1 is
        // entered under MIT_LEITERIN.
        for (const char *rolle : m.Rollen)
            if (rolle)
                _SetKitaInt(KitaId, MVText(rolle), mit);

        // The two management rows get the full set of records: training, examinations, areas of
        // work, focus subjects and the additional values 1 to 7.
        if (nr <= 2) {
            _InsMitXFText(mit, QStringLiteral("01.01.1990"), QStringLiteral("31.12.1992"), QStringLiteral("210"));
            _InsMitXFText(mit, QStringLiteral("01.05.1993"), QStringLiteral("30.05.1993"), QStringLiteral("211"));
            _InsMitXPText(mit, QStringLiteral("30.05.1991"), QStringLiteral("1.Staatsexamen"),
                          QStringLiteral("sehr gut"), QStringLiteral("Ja"), QStringLiteral("Ja"),
                          QStringLiteral("Nein"));
            _InsMitXPText(mit, QStringLiteral("30.05.1992"), QStringLiteral("2.Staatsexamen"), QStringLiteral("gut"),
                          QStringLiteral("Ja"), QStringLiteral("Ja"), QStringLiteral("Nein"));
            _InsMitXE(mit, 2, QStringLiteral("Einsatzbereich 2"));
            _InsMitXE(mit, 1, QStringLiteral("Einsatzbereich 1"));
            _InsMitXS(mit, 2, QStringLiteral("Schwerpunkt 2"));
            _InsMitXS(mit, 1, QStringLiteral("Schwerpunkt 1"));
            // The texts for arts 1 and 2 add up to the 40 hours of the row in both cases: 30 and
            // 10 for row 1, 20 and 20 for row 2.
            _InsAdrV(mit, 1, nr == 1 ? QStringLiteral("30") : QStringLiteral("20"));
            _InsAdrV(mit, 2, nr == 1 ? QStringLiteral("10") : QStringLiteral("20"));
            _InsAdrV(mit, 6, QStringLiteral("N"));
            _InsAdrV(mit, 7, QStringLiteral("J"));
            // This value is stored as text, so the date must be moved to the set's time before it
            // is formatted; the bare literal would stay at 2007.
            _InsAdrV(mit, 3, DateToStrOrEmpty(_StrToDemoDate(QStringLiteral("31.07.2007"))));
            _InsAdrV(mit, 4, DateToStrOrEmpty(_StrToDemoDate(QStringLiteral("01.09.2005"))));
            _InsAdrV(mit, 5, QStringLiteral("Güstrow"));
        } else if (nr == 3) {
            _InsMitXFText(mit, QStringLiteral("01.04.2000"), QStringLiteral("31.12.2003"), QStringLiteral("200"));
            _InsMitXFText(mit, QStringLiteral("01.05.2002"), QStringLiteral("30.05.2005"), QStringLiteral("211"));
        } else if (nr <= 10) {
            // Rows 4 to 10 share this training record. Rows 4 and 5 add an entry for the current
            // facility year with 20.00 and 10.00, and row 6 has funding hours of 10.00, 11.00 and
            // 12.00 on its position.
            _InsMitXFText(mit, QStringLiteral("01.04.2000"), QStringLiteral("31.12.2003"), QStringLiteral("200"));
            if (nr == 4)
                _InsMitXJ(mit, AktKitajahrAnfang(), AktKitajahrEnde(), QStringLiteral("Frühe Chancen"),
                          Currency::fromCents(2000));
            else if (nr == 5)
                _InsMitXJ(mit, AktKitajahrAnfang(), AktKitajahrEnde(), QStringLiteral("DESK"),
                          Currency::fromCents(1000));
            else if (nr == 6)
                _SetMitHisFoerderStunden(stelle, Currency::fromCents(1000), Currency::fromCents(1100),
                                         Currency::fromCents(1200));
        }

        // Selects by row number; the null pointer for rows 11 and 12 makes the block below skip
        // them.
        const char *const *werte = nr <= 2 ? MVLeitungWerte : nr == 3 ? MVGruppenleitung3Werte
                                                            : nr <= 10 ? MVGruppenleitungWerte
                                                                       : nullptr;
        if (werte)
            for (int w = 0; w < 6; ++w)
                _InsAdrV(mit, MVMitarbeiterWertArten[w], MVText(werte[w]));

        // Essen 1 takes the first staff price, any other value the second. The leading 3 goes with
        // staff ids here, as the 1 does with child ids in MVKindEssengeld.
        _EGEingabenStr(3, mit, m.Essen == 1 ? fPreisEGMitarbeiter1 : fPreisEGMitarbeiter2, QStringLiteral("01.08.2006"),
                       bis, 0);
    }
}

int TdmDemoMV::MVTraeger(const QString &Kurz, const QString &Herr)
{
    // The carrier is an address of type T, found by its short name. Herr is the bare surname,
    // since the form of address is put in front of it here.
    const int traeger = _GetAdr(QStringLiteral("T"), Kurz);
    _SetAdrStr(traeger, QStringLiteral("UNTERSCHR"), QStringLiteral("Herr ") + Herr, 60);
    _SetAdrStr(traeger, QStringLiteral("UNTERSCHR2"), QStringLiteral("Ansprechpartner BE"), 60);
    return traeger;
}

void TdmDemoMV::MVKitaAnlegen(int KitaId, const QString &Name, int Ort, int Traeger)
{
    // The facility type is passed as an id, so code 205 has to be resolved through list 40 first.
    const int kitaArt = _GetUnivers(40, QStringLiteral("205"), QString());
    _NeueKita(KitaId, Name, Ort, Traeger, 0, kitaArt, 0, 0, QString(), QString());
}

void TdmDemoMV::MVKitaNummern(int KitaId)
{
    _InsKitaV(KitaId, 11101, MVGemeindeschluessel);
    _InsKitaV(KitaId, 11102, MVEinrichtungsnummer);
}

void TdmDemoMV::MVGruppen(int KitaId)
{
    // Fills fGruppe[0] to fGruppe[2], which MVKind reads through the group index of its row. A
    // later call for another facility replaces them, so a facility's children must be created
    // before that. The names are padded to two digits: G01, G02, G03.
    const int arten[] = {131, 132, 133};
    for (int i = 0; i < 3; ++i)
        fGruppe[i] = _NeueGruppe(KitaId, QStringLiteral("G%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Gruppe %1").arg(i + 1), arten[i], QString());
}

void TdmDemoMV::MVPreiseErhoehen()
{
    // _PreisErhoehen takes a date value and not a text, so the literal is converted to the set's
    // time here, once for all four prices.
    const TDateTime ab = _StrToDemoDate(QStringLiteral("01.08.2007"));
    for (const int preis : {fPreisEGKind1, fPreisEGKind2, fPreisEGMitarbeiter1, fPreisEGMitarbeiter2})
        _PreisErhoehen(preis, 20, ab);
}

void TdmDemoMV::MVKindEssengeld(int KindId, const QString &Von)
{
    // The parity of the id spreads the children over the two meal prices: id 7 gets fPreisEGKind1,
    // id 8 gets fPreisEGKind2. Which child has which price therefore depends on the ids assigned.
    _EGEingabenStr(1, KindId, KindId % 2 ? fPreisEGKind1 : fPreisEGKind2, Von, _DemoDateToStr(AktDatum()), 0);
}

// Builds the complete facility of the annual report form, from fee location and carrier to staff
// and households. It keeps its fee ids and groups in local variables, so the members filled by
// _MVBeitraege and MVGruppen stay untouched and another facility can follow in the same set.
// MVAnfang must have run before it.
bool TdmDemoMV::_MVKita(int KitaId, const QString &Name, const QString &Ort, const QString &OrtKurz,
                        const QString &Traeger)
{
    const int behinderungB = _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    const int behinderungK = _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));

    const int ort = _GetBeitabort(OrtKurz, Ort);
    const int beiOrt = _InsBeiOrt(ort, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                                  _StrToDemoDate(QStringLiteral("01.01.2020")), false, false, false, false, 1.0, 1.0);
    // Maps the fee code to the created id, because the households name their fees by code.
    QHash<QString, int> beitraege;
    for (const TMVKitaBeitrag &b : MVKitaBeitraege) {
        const QString betreuung = MVText(b.Betreuung);
        // Padded to 21 characters, the length of the longest name, "Kindergarten Teilzeit".
        const int id = _InsBeitragVoll(ort, betreuung, MVText(b.Art), MVText(b.Bez).leftJustified(21, u' '),
                                       QString::number(b.Gruppe), b.Personal, QStringLiteral("G"), true, true, true,
                                       false, 0, b.Stunden, QStringLiteral("%1 Stunden").arg(b.Stunden),
                                       QStringLiteral("Nicht ermäßigt"), 0, 0, 0, 0, b.Gruppe, b.Platzart);
        // Lower bracket, up to 19999.99, at 75 %: UG with 10000 cents costs 75.00.
        _InsBeiTabBetreuung(beiOrt, id, Currency(), Currency::fromCents(1999999), MVBeitrag75(b.BetragCent), 1.0,
                            QStringLiteral("N"), Currency(), QString(), betreuung);
        // Upper bracket with the full amount, 100.00 for UG. It starts one cent above the lower
        // one, so no income falls between the two or into both.
        _InsBeiTabBetreuung(beiOrt, id, Currency::fromCents(2000000), MVEinkommenMax, Currency::fromCents(b.BetragCent),
                            1.0, QStringLiteral("N"), Currency(), QString(), betreuung);
        beitraege.insert(MVText(b.Art), id);
    }

    // The same surname appears in the facility value 101 below, so change both together.
    const int traeger = MVTraeger(Traeger, QStringLiteral("Lehmann"));
    MVKitaAnlegen(KitaId, Name, ort, traeger);
    _SetKitaInt(KitaId, QStringLiteral("BV_KOMMUNE"), fGemeinde2);

    const std::pair<int, QString> werte[] = {
        {100, QStringLiteral("500 - ") + IntToStrZ4(KitaId)},
        {101, QStringLiteral("Herr Lehmann")},
        {121, QStringLiteral("07.00")},
        {122, QStringLiteral("17:00")},
        {123, QStringLiteral("in Sonderfällen bis 18:00 Uhr")},
        {111, QStringLiteral("16")},
        {112, QStringLiteral("0")},
        {113, QStringLiteral("64")},
        {114, QStringLiteral("10")},
        {115, QStringLiteral("30")},
        {116, QStringLiteral("0")},
        {104, QString::number(fJugendamt)},
        {130, QStringLiteral("11")},
        {131, QStringLiteral("2")},
        {132, QStringLiteral("4")},
        {133, QStringLiteral("2")},
        {134, QStringLiteral("2")},
        {135, QStringLiteral("1")},
        {136, QStringLiteral("1")},
        {137, QStringLiteral("1")},
        {140, QStringLiteral("3")},
    };
    for (const auto &[art, text] : werte)
        _InsKitaV(KitaId, art, text);

    // The group arts agree with the values above: 130 says 11 and there are eleven groups; 131 and
    // 133 occur twice, 132 four times, and 135, 136 and 137 once each, as their values say. Adjust
    // both lists together.
    const int gruppenArten[] = {131, 132, 133, 131, 132, 132, 132, 133, 135, 136, 137};
    int gruppen[11] = {};
    for (int i = 0; i < 11; ++i)
        gruppen[i] = _NeueGruppe(KitaId, QStringLiteral("G%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Gruppe %1").arg(i + 1), gruppenArten[i], QString());

    MVPreiseErhoehen();
    _MVPersonal(KitaId);

    const int gemeinden[] = {fGemeinde1, fGemeinde2, fGemeinde3};
    const QString von = QStringLiteral("01.08.2006");
    // Each household has one child per care kind, all under the same surname and with contracts
    // from the same day.
    for (const TMVKitaHaushalt &h : MVKitaHaushalte) {
        const int gemeinde = gemeinden[h.Gemeinde - 1];
        int eb1 = 0, eb2 = 0;
        const QString name = _ZufallNachname();
        const int elt = _NeueEltern(name, eb1, eb2, gemeinde);
        // Each parent's own id serves as the file number, so it can be set only after _NeueEltern
        // has returned the ids.
        _SetAdrStr(eb1, QStringLiteral("BVAKTENZ"), QString::number(eb1), 0);
        _SetAdrStr(eb2, QStringLiteral("BVAKTENZ"), QString::number(eb2), 0);
        const struct {
            const char *Geb, *Art;
        } kinder[] = {{"14.01.2005", h.U}, {"14.01.2001", h.K}, {"14.01.1999", h.H}};
        // The index ties fee, group and extras together: child 0 goes to G01, child 1 to G02 and
        // child 2 to G03. The remaining eight groups stay without children.
        for (int i = 0; i < 3; ++i) {
            const int kind = _InsKindText(elt, name, MVText(kinder[i].Geb), eb1, false);
            _NeuerVertragText(elt, kind, beitraege.value(MVText(kinder[i].Art)), KitaId, QStringLiteral("B"), von);
            _InsKindGruppeText(kind, von, QString(), gruppen[i]);
            MVKindEssengeld(kind, von);
            // Written for the households of Russian origin; for the others the child keeps what
            // _InsKindText has set.
            if (h.HerkunftRu)
                _SetKindInt(kind, QStringLiteral("HERKUNFT"), fHerkunftRu);
            _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), gemeinde);
            // The kindergarten child has a disability of type B and a follow-up date, the
            // after-school child one of type K without a follow-up, and the youngest child
            // neither.
            if (i == 1) {
                _InsKindBehinText(kind, von, QStringLiteral("31.12.2007"), behinderungB);
                _SetWiedervorlage(QStringLiteral("K"), kind, QStringLiteral("31.07.2007"), fWVBefristungJugendamt,
                                  QString());
            } else if (i == 2) {
                _InsKindBehinText(kind, von, QStringLiteral("31.12.2007"), behinderungK);
            }
        }
    }
    return true;
}

// Creates the parents for one row of MVKinder. Name and Eb1 are outputs that the caller passes on
// to MVKind, so that child and parents share the surname. Zeile counts from 0.
int TdmDemoMV::MVHaushalt(int Zeile, QString &Name, int &Eb1)
{
    const TMVKind &z = MVKinder[Zeile];
    const int gemeinden[] = {fGemeinde1, fGemeinde2, fGemeinde3};
    int eb2 = 0;
    Name = _ZufallNachname();
    const int elt = _NeueEltern(Name, Eb1, eb2, gemeinden[z.Gemeinde - 1]);
    _SetAdrStr(Eb1, QStringLiteral("BVAKTENZ"), QString::number(Eb1), 0);
    _SetAdrStr(eb2, QStringLiteral("BVAKTENZ"), QString::number(eb2), 0);
    // The origin goes to the second parent in either case; MVKind repeats it on the child only on
    // request.
    _SetAdrInt(eb2, QStringLiteral("HERKUNFT"), z.HerkunftRu ? fHerkunftRu : fHerkunft);
    return elt;
}

// Creates the child of a row with contract, group, follow-up and municipality. It needs the fee
// ids of _MVBeitraege and the groups of MVGruppen, both for the same facility, and a household
// from MVHaushalt for the same row.
int TdmDemoMV::MVKind(int Zeile, int Elt, const QString &Name, int Eb1, int KitaId, const QString &Von,
                      bool MitHerkunft)
{
    const TMVKind &z = MVKinder[Zeile];
    const int gemeinden[] = {fGemeinde1, fGemeinde2, fGemeinde3};
    const int kind = _InsKindText(Elt, Name, MVText(z.Geb), Eb1, false);
    _SetKindInt(kind, QStringLiteral("SPRACHE"), z.SpracheRu ? fSpracheRu : fSprache);
    if (MitHerkunft)
        _SetKindInt(kind, QStringLiteral("HERKUNFT"), z.HerkunftRu ? fHerkunftRu : fHerkunft);
    _NeuerVertragText(Elt, kind, MVBeitrag(z.Beitrag), KitaId, QStringLiteral("B"), Von);
    _InsKindGruppeText(kind, Von, QString(), fGruppe[z.Gruppe]);
    _SetWiedervorlage(QStringLiteral("K"), kind, QStringLiteral("31.07.2008"), fWVBefristungJugendamt, QString());
    // Three of the eleven rows have a type; 13, for instance, sets art 11213 to "Ja". Zero means
    // no entry.
    if (z.Typ)
        _InsKindV(kind, 11200 + z.Typ, QStringLiteral("Ja"));
    _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), gemeinden[z.Gemeinde - 1]);
    return kind;
}

// Creates one household per row of MVKinder, so none of the eleven children are siblings. MitArzt
// adds doctor and insurer from the row.
void TdmDemoMV::MVElfKinder(int KitaId, const QString &Von, bool MitArzt)
{
    const int aerzte[] = {fArzt1, fArzt2};
    const int kassen[] = {fKrankenkasse1, fKrankenkasse2};
    for (int zeile = 0; zeile < 11; ++zeile) {
        QString name;
        int eb1 = 0;
        const int elt = MVHaushalt(zeile, name, eb1);
        // The origin is left out on the child, so it is recorded on the second parent alone.
        const int kind = MVKind(zeile, elt, name, eb1, KitaId, Von, false);
        if (MitArzt) {
            _SetKindInt(kind, QStringLiteral("ARZT_ID"), aerzte[MVKinder[zeile].Arzt - 1]);
            _SetKindInt(kind, QStringLiteral("KRK_ID"), kassen[MVKinder[zeile].Krankenkasse - 1]);
        }
    }
}

// Builds the facility with eleven children from 01.08.2006. Fees and groups come before the
// children, who take their ids from the members these steps fill.
bool TdmDemoMV::_MVKitaMeldebogen(int KitaId, const QString &Name, const QString &Ort, const QString &OrtKurz,
                                  const QString &Traeger)
{
    const int ort = _MVBeitraege(OrtKurz, Ort);
    MVKitaAnlegen(KitaId, Name, ort, MVTraeger(Traeger, _ZufallNachname()));
    MVGruppen(KitaId);
    _MVPersonal(KitaId);
    // Placed after _MVPersonal, which enters the staff member for MIT_LEITERIN in the facility;
    // the id looked up here goes into the sample values as text.
    dmOT().SetzeKitaBeispielwerte(qu, KitaId, QString::number(_GetLeiterin(KitaId)));
    MVElfKinder(KitaId, QStringLiteral("01.08.2006"), false);
    return true;
}

// Creates a facility with fees, carrier and its two official numbers, but without groups, staff or
// children. The fee ids stay in the members, which lets _MVKitaKinder fill the facility
// afterwards.
bool TdmDemoMV::_MVKitaLeer(int KitaId, const QString &Name, const QString &Ort, const QString &OrtKurz,
                            const QString &Traeger)
{
    const int ort = _MVBeitraege(OrtKurz, Ort);
    MVKitaAnlegen(KitaId, Name, ort, MVTraeger(Traeger, _ZufallNachname()));
    MVKitaNummern(KitaId);
    return true;
}

// Adds groups and the eleven children, with doctor and insurer, to an existing facility.
// _MVKitaLeer for the same facility has to be the last fee builder that ran, or the contracts
// would point to another location's fees.
bool TdmDemoMV::_MVKitaKinder(int KitaId)
{
    MVGruppen(KitaId);
    MVElfKinder(KitaId, QStringLiteral("01.08.2007"), true);
    return true;
}

// --- The sets of the report forms and of the move ---------------------------------------------

bool TdmDemoMV::_MVMeldebogenStatistik()
{
    MVAnfang(QStringLiteral("01.01.2008"));
    return _MVKitaMeldebogen(11205, QStringLiteral("Kita Warnowstrolche"), QStringLiteral("Rostock"),
                             QStringLiteral("MV_2"), QStringLiteral("Stadt Rostock"));
}

bool TdmDemoMV::_MVZentraleMitKindern()
{
    MVAnfang(QStringLiteral("01.01.2007"));
    // Both facilities can share one set because _MVKita works with local fee ids and groups, while
    // _MVKitaMeldebogen fills the members for its own children.
    _MVKita(11204, QStringLiteral("Kita Ostseeperle"), QStringLiteral("Wismar"), QStringLiteral("MV_1"),
            QStringLiteral("Stadt Wismar"));
    _MVKitaMeldebogen(11205, QStringLiteral("Kita Warnowstrolche"), QStringLiteral("Rostock"), QStringLiteral("MV_2"),
                      QStringLiteral("AWO Rostock"));
    return true;
}

bool TdmDemoMV::_MVMeldebogen2015()
{
    MVAnfang(QStringLiteral("01.01.2007"));
    return _MVKita(11204, QStringLiteral("Kita Ostseeperle"), QStringLiteral("Wismar"), QStringLiteral("MV_1"),
                   QStringLiteral("Stadt Wismar"));
}

bool TdmDemoMV::_MVVerlegungZentrale()
{
    MVAnfang(QStringLiteral("01.01.2008"));
    // Set 17 prepares the central office for the move: the import switches are turned on and both
    // facilities exist, but no children are created.
    for (const char *name : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTKINDZUS", "IMPORTKINDANWESENHEIT", "IMPORTMIT",
                             "IMPORTMITANWESENHEIT", "IMPORTGRUPPEN", "IMPORT_IGNORE_INAKTIV_ELTHAUS"})
        _SetParBool(MVText(name), true);
    _SetParInt(QStringLiteral("IMPORT_IGNORE_KINDHIS"), 0);
    for (const char *name : {"ZENTRALEMITGRUPPEN", "ZENTRALEMITMEDIZIN", "IMPORTAERZTE", "IMPORTKRK"})
        _SetParBool(MVText(name), true);
    _MVKitaLeer(11204, QStringLiteral("Kita Ostseeperle"), QStringLiteral("Wismar"), QStringLiteral("MV_1"),
                QStringLiteral("Stadt Wismar"));
    _MVKitaLeer(11205, QStringLiteral("Kita Warnowstrolche"), QStringLiteral("Rostock"), QStringLiteral("MV_2"),
                QStringLiteral("Stadt Rostock"));
    // Staff and the single after-school group go to 11205 alone; 11204 stays an empty shell.
    _MVPersonal(11205);
    _NeueGruppe(11205, QStringLiteral("H"), QStringLiteral("Hort-Gruppe"), 133, QString());
    return true;
}

bool TdmDemoMV::_MVVerlegungVon()
{
    MVAnfang(QStringLiteral("01.01.2008"));
    // Must precede _MVKitaKinder, which needs the facility and the fee ids left behind by this
    // call. Id, name and fee location are those of 11204 in set 17, so the two sets describe the
    // same facility.
    _MVKitaLeer(11204, QStringLiteral("Kita Ostseeperle"), QStringLiteral("Wismar"), QStringLiteral("MV_1"),
                QStringLiteral("Stadt Wismar"));
    _MVKitaKinder(11204);
    _MVPersonal(11204);
    return true;
}

bool TdmDemoMV::_MVVerlegungNach()
{
    // The receiving side of the move: 11205 with the same id, name, fee location and carrier as in
    // set 17, but without staff, groups or children.
    MVAnfang(QStringLiteral("01.01.2008"));
    return _MVKitaLeer(11205, QStringLiteral("Kita Warnowstrolche"), QStringLiteral("Rostock"), QStringLiteral("MV_2"),
                       QStringLiteral("Stadt Rostock"));
}
