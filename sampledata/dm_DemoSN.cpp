// The sample sets of Saxony: the towns with their fee tables of 22 fee kinds and the sets 29 to
// 36. The facilities and their households are in dm_DemoSN_Kita.cpp.

#include "dm_DemoSN.h"

#include "vz7_date.h"
#include "vz7_fib.h"

namespace {

// The sets follow one course: SNAnfang fixes the demo date, initialises the data and creates the
// districts, then come parameters, towns or fee location, facilities and households. The demo date
// has to come first, because the literal dates that follow are read against it. _NeuerOrt fills a
// town record whose map leads from a fee kind's code to its id, and later steps find their fee
// kinds there; _Wabenplan keeps a smaller map of its own. A set reports whether _DemoInit returned
// non-zero, but its remaining steps run either way.
constexpr int SNLandSachsen = 13;

// A fee kind of a Saxon town; names keep their inner and trailing blanks.
struct TSNBeitrag {
    // Key of the town's map. Scenarios and contracts look fee kinds up by this exact text, such as
    // "K6,0" with a comma, so a changed code must be changed there too.
    const char *Art;
    const char *Bez;
    const char *Betreuung;
    int Gruppe;
    // Hours per day, with halves; _NeueSNBeitragsart multiplies them by five for the week.
    double Stunden;
    double Personal;
    // Amounts in cents, where 0 in the last three means "not given": no integration amount is
    // written, the unreduced fee becomes twice the fee, and JABEITRAG becomes three quarters of
    // it.
    qint64 BeitragCent, ZatIntegrCent, UngekuerztCent, JaBeitragCent;
};

// _EssengeldBeduerftig builds its codes from the care letter and "6,0", so "K6,0" and "U6,0" must
// stay in the table, as must the codes named in SNSzenarien.
constexpr TSNBeitrag SNBeitraege[] = {
    {"U4,5", "Krippe  4,5 Std.", "U", 10, 4.5, 0.1140, 10000, 0, 0, 0},
    {"U6,0", "Krippe  6,0 Std.", "U", 11, 6.0, 0.1140, 10000, 0, 0, 0},
    {"U7,5", "Krippe  7,5 Std.", "U", 12, 7.5, 0.1140, 10000, 0, 0, 0},
    {"U9,0", "Krippe  9,0 Std.", "U", 14, 9.0, 0.1140, 10000, 0, 0, 0},
    {"K4,5", "Kiga    4,5 Std.", "K", 20, 4.5, 0.0620, 7000, 0, 0, 0},
    {"K6,0", "Kiga    6,0 Std.", "K", 21, 6.0, 0.0620, 7000, 0, 0, 0},
    {"K7,5", "Kiga    7,5 Std.", "K", 22, 7.5, 0.0820, 7000, 0, 0, 0},
    {"K9,0", "Kiga    9,0 Std.", "K", 24, 9.0, 0.0620, 7000, 0, 0, 0},
    {"H4,0", "Hort    4,0 Std.", "H", 30, 4.0, 0.0400, 7000, 0, 0, 0},
    {"H5,0", "Hort    5,0 Std.", "H", 31, 5.0, 0.0400, 7000, 0, 0, 0},
    {"H6,0", "Hort    6,0 Std.", "H", 32, 6.0, 0.0400, 7000, 0, 0, 0},
    {"Kfrei", "Kita beitragsfrei", "K", 21, 6.0, 0.0620, 0, 0, 0, 0},
    {"Hfrei", "Hort beitragsfrei", "H", 30, 5.0, 0.0400, 0, 0, 0, 0},
    {"KK4A9", "Kinderkrippe 4. Kind alleinerziehend 9 Std.", "U", 13, 9.0, 0.1140, 0, 0, 14320, 716},
    {"UI", "Krippe integriert", "U", 11, 6.0, 0.1140, 10000, 2072, 0, 0},
    {"KI", "Kindergarten integriert", "K", 21, 6.0, 0.0620, 7000, 2222, 0, 0},
    {"HI", "Hort integriert", "H", 30, 4.0, 0.0400, 7000, 279, 0, 0},
    {"KK2A6", "Kindergarten 2. Kind alleinerziehend 6 Std.", "K", 21, 6.0, 0.1140, 3898, 0, 5997, 0},
    {"KK2A9", "Kindergarten 2. Kind alleinerziehend 9 Std.", "K", 23, 9.0, 0.1140, 5818, 0, 8950, 0},
    {"KK2A69S", "Kindergarten genehmigt 6h Vertrag 9h", "K", 21, 6.0, 0.1140, 6851, 0, 8950, 0},
    {"KG1A6/9", "Kindergarten 6h/9h ", "K", 21, 9.0, 0.1140, 6661, 0, 8950, 0},
    {"KG1A9", "Kindergarten 9h", "K", 21, 9.0, 0.1140, 9992, 0, 8950, 0},
};

// The eight fee kinds of the place-planning set: two income bands, 3/4 of the base amount up
// to 19999.99 and the whole of it above.
struct TSNWabenBeitrag {
    const char *Art;
    const char *Betreuung;
    int Gruppe;
    // Whole hours, so _InsBeitragVoll can take them directly and no later UPDATE is needed as for
    // the towns' fee kinds.
    int Stunden;
    double Personal;
    // The fee of the upper band in cents; the lower band and the unreduced fee are derived from
    // it. "U10" with 11000 gives 82.50 below, 110.00 above and 220.00 unreduced.
    qint64 GrundCent;
};

constexpr TSNWabenBeitrag SNWabenBeitraege[] = {
    {"U05", "U", 1, 5, 0.1140, 10500}, {"U06", "U", 1, 6, 0.1140, 10600}, {"U09", "U", 1, 9, 0.1140, 10900},
    {"U10", "U", 1, 10, 0.1140, 11000}, {"K05", "K", 4, 5, 0.0620, 7500}, {"K06", "K", 4, 6, 0.0620, 7600},
    {"K09", "K", 4, 9, 0.0620, 7900},   {"K10", "K", 4, 10, 0.0620, 8000},
};

// The scenarios of the half-month set: contracts starting, changing and ending in mid-month.
struct TSNSchritt {
    const char *Status;  // "B", "U" or "Z" (leaving on that day)
    const char *Datum;
    const char *Art;     // the fee kind; null keeps "K6,0"
};
// One household with one child. The steps are worked off in the order given and must therefore be
// in order of date.
struct TSNSzenario {
    const char *Name;
    const char *Geb;
    // At most four steps; an empty entry has a null Status and ends the list early, so nothing
    // after it is read.
    TSNSchritt Schritte[4];
    bool HalberZahler;  // the youth welfare office pays half from April to March
};

// The first two rows differ only in name and payer, which shows the effect of the half payer on
// the same dates. "HalbUHalbK" changes from "U6,0" to the default "K6,0" on 15.11.2009, so the
// kind of care changes in mid-month.
constexpr TSNSzenario SNSzenarien[] = {
    {"Halbmond",
     "01.04.2005",
     {{"B", "15.04.2009", nullptr}, {"U", "15.08.2009", nullptr}, {"Z", "10.09.2009", nullptr},
      {"B", "15.11.2009", nullptr}},
     false},
    {"HalbMitWeiteremZahler",
     "01.04.2005",
     {{"B", "15.04.2009", nullptr}, {"U", "15.08.2009", nullptr}, {"Z", "10.09.2009", nullptr},
      {"B", "15.11.2009", nullptr}},
     true},
    {"HalbUHalbK",
     "01.04.2005",
     {{"B", "15.04.2009", "U4,5"}, {"U", "15.08.2009", "U6,0"}, {"U", "15.11.2009", nullptr}, {}},
     true},
    {"Vollmond",
     "02.04.2005",
     {{"B", "14.04.2009", nullptr}, {"U", "14.08.2009", nullptr}, {"Z", "16.09.2009", nullptr},
      {"B", "10.11.2009", nullptr}},
     false},
    {"Abmeldung", "03.04.2005", {{"B", "15.04.2009", nullptr}, {"Z", "08.07.2009", nullptr}, {}, {}}, false},
    {"Hort erster Monat ohne Beitrag",
     "01.04.2005",
     {{"B", "22.08.2009", "Hfrei"}, {"U", "01.09.2009", "H5,0"}, {}, {}},
     false},
    {"Kita letzter Monat beitragsfrei",
     "03.04.2005",
     {{"B", "15.04.2009", nullptr}, {"U", "01.08.2009", "Kfrei"}, {"Z", "12.08.2009", nullptr}, {}},
     false},
    {"Abmeldung zum 17.08.", "03.04.2005", {{"B", "15.04.2009", nullptr}, {"Z", "17.08.2009", nullptr}, {}, {}}, false},
};

// 999999.99, the upper income limit of the last or only fee row, so that practically no income
// falls outside the table.
const Currency SNEinkommenMax = Currency::fromCents(99999999);

QString SNText(const char *Text) { return QString::fromUtf8(Text); }

// Hours as the number text of a fee kind: "6 Stunden", "4,5 Stunden".
QString SNStundenText(double Stunden)
{
    // The default number format drops trailing zeros, so 6.0 becomes "6" and 4.5 becomes "4.5";
    // then the point is turned into a comma.
    return QString::number(Stunden).replace(u'.', u',') + QStringLiteral(" Stunden");
}

// Three quarters of an amount in cents, exact at four decimals.
Currency SNDreiViertel(Currency Betrag) { return Currency::fromRaw(Betrag.raw() * 3 / 4); }

}  // namespace

TdmDemoSN::TdmDemoSN(FbTransaction &Transaction) : TdmDemo(Transaction) {}

// The sets 32 to 35 share one method, which tells them apart by the number passed on. Any other
// number returns false before anything is written.
bool TdmDemoSN::Erzeugen(const TDemodaten_Record &Set)
{
    switch (Set.Nr) {
    case 29:
        return _Wabenplan();
    case 30:
        return _HalberMonat();
    case 31:
        return _Jahresantrag();
    case 32:
    case 33:
    case 34:
    case 35:
        return _Verbund(Set.Nr);
    case 36:
        return _EssengeldBeduerftig();
    default:
        return false;
    }
}

// Common start of the sets; returns the result of _DemoInit, which callers compare with 0. The
// districts are created here because _NeuerOrt needs their ids.
int TdmDemoSN::SNAnfang(const QString &DemoDatum)
{
    _SetDemoDatum(DemoDatum);
    const int ergebnis = _DemoInit(SNLandSachsen);
    _Landkreise();
    return ergebnis;
}

void TdmDemoSN::_Landkreise()
{
    fLandkreis1 = _GetAdr(QStringLiteral("C"), QStringLiteral("Landkreis Sächsische Schweiz-Osterzgebirge"));
    fLandkreis2 = _GetAdr(QStringLiteral("C"), QStringLiteral("Landkreis Meißen"));
}

void TdmDemoSN::_NeuerOrt(const QString &Ort, const QString &PLZ, TOrtInSN &Rec, bool MitGemeinde, int LandkreisId)
{
    // Clears what an earlier use left in the record. Without MitGemeinde, the ids of municipality
    // and district then keep their initial values, even if a LandkreisId was passed.
    Rec = TOrtInSN();
    if (MitGemeinde) {
        Rec.GemeindeId = _NeueGemeinde(PLZ, Ort, LandkreisId);
        Rec.LandkreisId = LandkreisId;
    }
    Rec.Ort = Ort;
    Rec.PLZ = PLZ;
    Rec.OrtId = _GetBeitabort(Ort, Ort);
    // The town has a single fee-table period, and the rows of its fee kinds hang on it, so it has
    // to exist before the loop.
    Rec.BeiOrtId = _InsBeiOrt(Rec.OrtId, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                              _StrToDemoDate(QStringLiteral("01.01.2020")), false, false, false, false, 1, 1);
    for (const TSNBeitrag &b : SNBeitraege)
        Rec.Beitraege.insert(SNText(b.Art),
                             _NeueSNBeitragsart(Rec.OrtId, Rec.BeiOrtId, SNText(b.Betreuung), SNText(b.Art),
                                                SNText(b.Bez), Currency::fromCents(b.BeitragCent), b.Personal,
                                                b.Stunden, b.Gruppe, Currency::fromCents(b.ZatIntegrCent),
                                                Currency::fromCents(b.UngekuerztCent),
                                                Currency::fromCents(b.JaBeitragCent)));
}

// Inserts the fee kind, adds what the insert does not cover, then gives it a single fee row for
// all incomes up to SNEinkommenMax. Returns the fee kind's id, not that of the row.
int TdmDemoSN::_NeueSNBeitragsart(int OrtId, int BeiOrtId, const QString &Betreuung, const QString &Art,
                                  const QString &Bez, Currency Beitrag, double Personal, double Stunden, int Gruppe,
                                  Currency ZatIntegr, Currency Ungekuerzt, Currency JaBeitrag)
{
    const int id = _InsBeitragVoll(OrtId, Betreuung, Art, Bez, QString::number(Gruppe), Personal, QStringLiteral("G"),
                                   true, true, true, false, 0, 0, SNStundenText(Stunden),
                                   QStringLiteral("Nicht ermäßigt"), 0, 0, 0, 0, 0, 0);
    // Saxon care times have half hours, which the whole-hour insert cannot take.
    SetSQL(qu, QStringLiteral("UPDATE QJ_BEITRAG SET STUNDEN = :STUNDEN, MB_WSTUNDEN = :WSTUNDEN WHERE ID = :ID"));
    SetParamFloat(qu, QStringLiteral("STUNDEN"), Stunden);
    // Five care days a week: 4.5 hours a day are stored as 22.5.
    SetParamFloat(qu, QStringLiteral("WSTUNDEN"), 5 * Stunden);
    qu.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(qu);
    _SetBeitragInt(id, QStringLiteral("STA_SN_P_2011"), Gruppe);

    // A missing unreduced fee is taken as twice the fee: "U4,5" with 100.00 gets 200.00, while
    // "KK2A6" keeps its own 59.97. For a free fee kind such as "Kfrei" the result stays 0.
    const Currency ungekuerzt = Ungekuerzt == Currency() ? Beitrag * 2 : Ungekuerzt;
    const int tab = _InsBeiTab(BeiOrtId, id, Currency(), SNEinkommenMax, Beitrag, 1, QStringLiteral("N"), Currency(),
                               QString(), ungekuerzt);
    // "KK4A9" brings its own 7.16; the others get three quarters. For "KK2A6", 38.98 becomes
    // 29.235, which needs more than two decimals and is why the raw value is used.
    _SetBeitabBetrag(tab, QStringLiteral("JABEITRAG"), JaBeitrag == Currency() ? SNDreiViertel(Beitrag) : JaBeitrag);
    // Applies to the three integration kinds only, for example 20.72 for "UI"; in the other rows
    // the field is left untouched.
    if (ZatIntegr > Currency())
        _SetBeitabBetrag(tab, QStringLiteral("ZAT_INTEGR"), ZatIntegr);
    _SetBeitabAnteile(tab);
    return id;
}

// --- The sets ---------------------------------------------------------------------------------

bool TdmDemoSN::_Wabenplan()
{
    const bool ergebnis = SNAnfang(QStringLiteral("01.01.2007")) != 0;
    _SetParInt(QStringLiteral("KINDZUSX_MODUS"), 1);
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("LumoCSV"));
    _SetParBool(QStringLiteral("DTANURFUER1KITA"), true);

    // The town is not created with _NeuerOrt, because that would bring the 22 general fee kinds
    // instead of the eight of this set.
    const int ort = _GetBeitabort(QStringLiteral("DRESDEN_2"), QStringLiteral("Dresden"));
    const int beiOrt = _InsBeiOrt(ort, 15, _StrToDemoDate(QStringLiteral("01.01.2000")),
                                  _StrToDemoDate(QStringLiteral("01.01.2020")), false, false, false, false, 1, 1);
    QHash<QString, int> beitraege;
    for (const TSNWabenBeitrag &b : SNWabenBeitraege) {
        const QString betreuung = SNText(b.Betreuung);
        // The name depends on "U" alone; any other care letter is called Kindergarten, which fits
        // a table of only "U" and "K".
        const int id = _InsBeitragVoll(ort, betreuung, SNText(b.Art),
                                       betreuung == u"U" ? QStringLiteral("Krippe") : QStringLiteral("Kindergarten"),
                                       QString::number(b.Gruppe), b.Personal, QStringLiteral("G"), true, true, true,
                                       false, 0, b.Stunden, SNStundenText(b.Stunden),
                                       QStringLiteral("Nicht ermäßigt"), 0, 0, 0, 0, b.Gruppe, 0);
        const Currency grund = Currency::fromCents(b.GrundCent);
        // The lower band ends at 19999.99 and the next starts at 20000, so amounts in whole cents
        // meet exactly one row. "K09" costs 59.25 here and 79.00 above; the unreduced 158.00 is
        // the same in both.
        _InsBeiTab(beiOrt, id, Currency(), Currency::fromCents(1999999), SNDreiViertel(grund), 1, QStringLiteral("N"),
                   Currency(), QString(), grund * 2);
        _InsBeiTab(beiOrt, id, Currency(20000), SNEinkommenMax, grund, 1, QStringLiteral("N"), Currency(), QString(),
                   grund * 2);
        beitraege.insert(SNText(b.Art), id);
    }

    constexpr int kita = 202;
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Stadt Dresden"));
    _NeueKita(kita, QStringLiteral("Kita Dresden"), ort, traeger, 0, 0, 0, 0, QStringLiteral("Dresden"), QString());
    _SetKitaStr(kita, QStringLiteral("WP_KITA_ID_EXTERN"), QStringLiteral("159753"));
    _NeueGruppeT(kita, QStringLiteral("G01"), QStringLiteral("Gruppe 01"));

    // Creates child and contract in one step and returns the child's id for surcharges and payers.
    // A code missing from the map would yield fee kind 0, since value() returns a default.
    const auto vertrag = [&](int Elt, int Eb1, const QString &Name, const char *Geb, const char *Art) {
        const int kind = _InsKindText(Elt, Name, SNText(Geb), Eb1, false);
        _NeuerVertragText(Elt, kind, beitraege.value(SNText(Art)), kita, QStringLiteral("B"),
                          QStringLiteral("01.08.2006"));
        return kind;
    };
    int eb1 = 0, eb2 = 0;
    const QString name1 = _ZufallNachname();
    const int elt1 = _NeueEltern(name1, eb1, eb2);
    const int krippenkind = vertrag(elt1, eb1, name1, "14.01.2005", "U10");
    const int kindergartenkind = vertrag(elt1, eb1, name1, "14.01.2001", "K10");
    // Both children get two surcharge periods that meet without overlap: support contract and
    // school fee up to 30.09., from 01.10. the support contract alone.
    for (const int kind : {krippenkind, kindergartenkind}) {
        const int zus1 = _InsKindZusText(elt1, kind, QStringLiteral("01.01.2007"), QStringLiteral("30.09.2007"),
                                         QStringLiteral("Fördervertrag + Schulgeld"));
        // One surcharge entry can carry several prices; they are attached by the entry's id, so
        // the entry comes first.
        _InsKindZusX(zus1, fPreisFoerderbeitrag);
        _InsKindZusX(zus1, fPreisSchulgeld);
        const int zus2 = _InsKindZusText(elt1, kind, QStringLiteral("01.10.2007"), QStringLiteral("31.12.2007"),
                                         QStringLiteral("Fördervertrag"));
        _InsKindZusX(zus2, fPreisFoerderbeitrag);
    }
    const QString name2 = _ZufallNachname();
    // Overwrites the guardians' ids of the first household, so everything that needs those must be
    // done by now.
    const int elt2 = _NeueEltern(name2, eb1, eb2);
    // The inner call creates child and contract before the payer is inserted, so the payer refers
    // to an existing child.
    _InsBeiZahl100Text(elt2, vertrag(elt2, eb1, name2, "14.01.2001", "K09"), fZahlerJugendamt,
                       QStringLiteral("01.01.2007"), QStringLiteral("31.12.2007"));
    return ergebnis;
}

bool TdmDemoSN::_HalberMonat()
{
    // BEHINDAUSHIS is switched on by _DemoInit already.
    const bool ergebnis = SNAnfang(QStringLiteral("01.01.2009")) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    _NeuerOrt(QStringLiteral("Radebeul"), QStringLiteral("01445"), fOrt1, true, fLandkreis2);
    // Comes after _NeuerOrt, because the mode is carried by the town's period, which must exist
    // first.
    _SetBeiOrtBVModus(5);
    const int jugendamt = _GetAdr(QStringLiteral("Z"), QStringLiteral("Jugendamt"));
    constexpr int kita = 601;
    _NeueSNKita(kita, QStringLiteral("Kita Lößnitzgrund"), fOrt1, 0, true, false);

    // Each scenario gets a household of its own, named after it, so that a case can be found in
    // the program by its name.
    for (const TSNSzenario &s : SNSzenarien) {
        int eb1 = 0, eb2 = 0;
        const QString name = SNText(s.Name);
        // The guardians live in the facility's town.
        const int elt = _NeueEltern(name, eb1, eb2, fOrt1.GemeindeId);
        const int kind = _InsKindText(elt, name, SNText(s.Geb), eb1, false);
        for (const TSNSchritt &schritt : s.Schritte) {
            if (!schritt.Status)
                break;
            const QString status = SNText(schritt.Status);
            // Leaving is no contract: it writes only the departure, and the loop goes on. In
            // "Halbmond" the child leaves on 10.09.2009 and a new "B" contract begins on
            // 15.11.2009 for the same child.
            if (status == u"Z") {
                _InsAbgangText(elt, kind, kita, SNText(schritt.Datum));
                continue;
            }
            // Only the start date is passed; a step names no end of its own. Without a code the
            // step takes "K6,0", even if the step before had another fee kind.
            _NeuerVertragText(elt, kind, fOrt1.Beitrag(schritt.Art ? SNText(schritt.Art) : QStringLiteral("K6,0")),
                              kita, status, SNText(schritt.Datum));
        }
        // The payer's period is fixed and does not follow the steps, so it also spans months in
        // which the child has left.
        if (s.HalberZahler)
            _InsBeiZahl50Text(elt, kind, jugendamt, QStringLiteral("01.04.2009"), QStringLiteral("31.03.2010"));
    }
    return ergebnis;
}

// Creates no household itself; beyond the town and the payer's address, the content comes from
// _NeueSNKita.
bool TdmDemoSN::_Jahresantrag()
{
    const bool ergebnis = SNAnfang(QStringLiteral("01.01.2007")) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    _NeuerOrt(QStringLiteral("Radebeul"), QStringLiteral("01445"), fOrt1, true, fLandkreis2);
    _GetAdr(QStringLiteral("Z"), QStringLiteral("Jugendamt"));
    _NeueSNKita(601, QStringLiteral("Kita Lößnitzgrund"), fOrt1, 0, true, true);
    return ergebnis;
}

bool TdmDemoSN::_Verbund(int SetId)
{
    const bool ergebnis = SNAnfang(QStringLiteral("01.01.2007")) != 0;
    // True for the sets of a single facility, false for 34 and 35, which hold several. It decides
    // the parameters and whether the towns get a municipality.
    const bool einrichtung = SetId == 32 || SetId == 33;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("LumoCSV"));
    _SetParStr(QStringLiteral("SAGE_STEUERART"), QStringLiteral("A"));
    _SetParStr(QStringLiteral("SAGE_STEUERCODE"), QStringLiteral("C"));
    if (einrichtung) {
        for (const char *name : {"DEMODATENENABLED", "POSTAUSGANG_ESSENGELD", "POSTAUSGANG_SONSTKOST",
                                 "POSTAUSGANG_ZUSBETR"})
            _SetParBool(SNText(name), true);
    } else {
        // Counterpart of the branch above: where the single facility switches on its POSTAUSGANG
        // parameters, these sets switch on the import ones.
        for (const char *name : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTKINDZUS", "IMPORTMIT", "IMPORTGRUPPEN"})
            _SetParBool(SNText(name), true);
        _SetParBool(QStringLiteral("ZBVAUSWAERTIG"), false);
    }

    // The three towns are created in each of these sets, even where only one has a facility. In
    // the sets 34 and 35 the district passed here is not stored, as _NeuerOrt keeps it only
    // together with a municipality.
    _NeuerOrt(QStringLiteral("Altenberg"), QStringLiteral("01773"), fOrt1, einrichtung, fLandkreis1);
    _NeuerOrt(QStringLiteral("Geising"), QStringLiteral("01773"), fOrt2, einrichtung, fLandkreis1);
    _NeuerOrt(QStringLiteral("Großenhain"), QStringLiteral("01558"), fOrt3, einrichtung, fLandkreis2);
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Kita-Verbund Osterzgebirge"));
    _GetAdr(QStringLiteral("Z"), QStringLiteral("Jugendamt"));

    const QString kita51 = QStringLiteral("Kita Bergblick"), kita52 = QStringLiteral("Kita Talblick");
    // Facilities 51 and 52 keep number, name and town in whichever set they appear, so the sets of
    // single facilities match those with several.
    switch (SetId) {
    case 32:
        _NeueSNKita(51, kita51, fOrt1, traeger, true, false);
        _SetParHisInt(1, 4, QString());
        _SetParHisInt(2, 4, QString());
        break;
    case 33:
        _NeueSNKita(52, kita52, fOrt2, traeger, true, true);
        _SetParHisInt(1, 5, QString());
        _SetParHisInt(2, 4, QString());
        break;
    case 34:
        _NeueSNKita(51, kita51, fOrt1, traeger, false, false);
        _NeueSNKita(52, kita52, fOrt2, traeger, false, false);
        break;
    // Reached by set 35 only, as Erzeugen passes nothing but 32 to 35.
    default:
        _NeueSNKita(51, kita51, fOrt1, traeger, true, false);
        _NeueSNKita(52, kita52, fOrt2, traeger, true, false);
        _NeueSNKita(53, QStringLiteral("Kita Röderaue"), fOrt3, traeger, true, false);
        // Needs facility 51 and the fee kinds of its town, so it follows both.
        _WeitereVertraege(51, fOrt1);
        break;
    }
    return ergebnis;
}

bool TdmDemoSN::_EssengeldBeduerftig()
{
    // BEHINDAUSHIS is switched on by _DemoInit already.
    const bool ergebnis = SNAnfang(QStringLiteral("01.01.2011")) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    // The first entry has no date; the next two start a year before the demo date and on the demo
    // date itself, so the value changes over time.
    _SetParHisInt(1, 1, QString());
    _SetParHisInt(1, 3, QStringLiteral("01.01.2010"));
    _SetParHisInt(1, 2, QStringLiteral("01.01.2011"));
    const QString essenkarte = QStringLiteral("Essenkarte");
    _SetParStr(QStringLiteral("BEIZAHL_BEZ_FF_02"), essenkarte + QStringLiteral("nnummer"));

    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Stadt Pirna"));
    _NeuerOrt(QStringLiteral("Pirna"), QStringLiteral("01796"), fOrt1, true, fLandkreis1);
    // The mode is set once the town's period exists, so that the period carries it.
    _SetBeiOrtBVModus(7);
    constexpr int kita = 601;
    _NeueSNKita(kita, QStringLiteral("Kita Elbtal"), fOrt1, traeger, false, false);

    const int kartenZahler = _GetAdr(QStringLiteral("Z"), essenkarte);
    const TDateTime monat = AktMonatAnfang();
    const TDateTime wechsel = monat + 13;  // the 14th
    const TDateTime jahrEnde = AktKitajahrEnde();
    // Creates a child with contract, attendance, meal money and payer. Karte selects the meal
    // price and the payer, and only with it is a card number written.
    const auto kind = [&](int Elt, int Eb1, const QString &Name, const QString &Betreuung, bool Karte) {
        const TDemoGebVonBis g = _GebVonBis(Betreuung);
        const int id = _InsKind(Elt, Name, g.Geb, Eb1, false);
        // The fee kind's code is put together from the care letter: "K" gives "K6,0", "U" gives
        // "U6,0". The contract covers the care dates that belong to the birth date just drawn.
        _NeuerVertrag(Elt, id, fOrt1.Beitrag(Betreuung + QStringLiteral("6,0")), kita, QStringLiteral("B"), g.Von,
                      g.Bis, Currency(55));
        // _SetPlaner ends before its last date: "anwesend" up to the 13th, then the BuT lunch
        // up to the last day of the day-care year.
        _SetPlaner(id, QStringLiteral("K"), fKalStaAnwesend, AktKitajahrAnfang(), wechsel);
        // Starts on the date at which the entry before ends, so the 14th is counted once and no
        // day is missing. The added day keeps the last day of the day-care year inside, since the
        // end is exclusive.
        _SetPlaner(id, QStringLiteral("K"), fKalStaBuT, wechsel, jahrEnde + 1);
        _EGEingaben(1, id, Karte ? fPreisEGKind2 : fPreisEGKind3, AktKitajahrAnfang(), jahrEnde, 0);
        // The payer starts on the first of the month, not on the 14th when the attendance status
        // changes.
        const int zahl = _InsBeiZahl(Elt, id, Karte ? kartenZahler : fZahlerJugendamt, monat, jahrEnde, Currency(1),
                                     QStringLiteral("E"), QStringLiteral("V"), Karte ? 0 : 1);
        if (Karte) {
            // The card number is formed from the payer entry's own id and can therefore be written
            // only after the insert. Padded to twelve digits, id 345 becomes 000000000345.
            SetSQL(qu, QStringLiteral("UPDATE QJ_BEIZAHL SET FF_02 = :FF_02 WHERE ID = :ID"));
            SetParamString(qu, QStringLiteral("FF_02"), QStringLiteral("%1").arg(zahl, 12, 10, QLatin1Char('0')));
            qu.param(QStringLiteral("ID")).setInt(zahl);
            ExecQuery(qu);
        }
    };
    // Two households without a card, with a kindergarten and a crèche child each, paid for by
    // fZahlerJugendamt.
    for (int i = 0; i < 2; ++i) {
        int eb1 = 0, eb2 = 0;
        const QString name = _ZufallNachname();
        // The guardians live in the facility's town.
        const int elt = _NeueEltern(name, eb1, eb2, fOrt1.GemeindeId);
        kind(elt, eb1, name, QStringLiteral("K"), false);
        kind(elt, eb1, name, QStringLiteral("U"), false);
    }
    for (int i = 0; i < 2; ++i) {
        int eb1 = 0, eb2 = 0;
        // The prefix makes the card households recognisable in lists, for example as "Essenkarte_"
        // followed by the surname.
        const QString name = essenkarte + u'_' + _ZufallNachname();
        const int elt = _NeueEltern(name, eb1, eb2, fOrt1.GemeindeId);
        kind(elt, eb1, name, QStringLiteral("K"), true);
    }
    return ergebnis;
}
