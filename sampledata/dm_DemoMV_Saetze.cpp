// The sample sets of Mecklenburg-Vorpommern for outgoing and incoming mail (12 to 14), meal-price
// categories (20, 21), the cash run of a welfare carrier (22) and the after-school fee table
// with income bands (23).

#include "dm_DemoMV.h"

#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"

namespace {


// The fee location and carrier of the mail sets and the meal-price sets.
const QString MVPostOrtKurz = QStringLiteral("HRO");
const QString MVPostOrt = QStringLiteral("Rostock");
const QString MVPostTraeger = QStringLiteral("Volkssolidarität Rostock");

// The six children's attendance statuses of the meal-price categories, with the price of a day
// and its categories 1..4.
struct TMVAnwesenheitsart {
    // Kurz names the attendance status and Bez the meal price. Both are plain UTF-8 literals so
    // that the table can be constexpr, and MVText turns them into QString where they are used.
    const char *Kurz, *Bez;
    // Whole cents, turned into an amount by Currency::fromCents, so 305 becomes 3.05.
    qint64 PreisCent;
    int Kat[4];
};
// The row order is a contract: row i fills the fields numbered i + 1 in _MVAnwesenheitsarten,
// which loops over exactly six rows. The prices add up from parts: drinks 25, breakfast 50, lunch
// 230 and Vesper 40, so the full day costs 25 + 50 + 230 + 40 = 345.
constexpr TMVAnwesenheitsart MVAnwesenheitsarten[] = {
    {"Getränke Frühstück", "Getränke Obst Frühstück", 75, {1, 0, 0, 1}},
    {"Getränke Frühstück Mittag", "Getränke Obst Frühstück Mittag", 305, {1, 1, 0, 1}},
    {"Getränke Frühstück Mittag Vesper", "Getränke Obst Frühstück Mittag Vesper", 345, {1, 0, 1, 1}},
    {"Getränke Mittag", "Getränke Mittag Obst", 255, {0, 1, 0, 1}},
    {"Getränke Mittag Vesper", "Getränke Obst Mittag Vesper", 295, {0, 1, 1, 0}},
    {"Getränke und Obst", "Getränke und Obst", 25, {0, 0, 0, 1}},
};

// A facility of the cash run with its two relief payers.
struct TMVKassenKita {
    // Used directly as the facility's id; the cost centre and the payers' names repeat it in their
    // first digits.
    int Nr;
    const char *Name, *Kostenstelle;
    const char *U3Kurz, *U3Aktenz, *U7Kurz, *U7Aktenz;
};
constexpr TMVKassenKita MVKassenKitas[] = {
    {41, "Kita Sonnenblume", "4100000", "41-U3 Elternentlastung", "D9600241", "41-U7 Elternentlastung", "D9600141"},
    {46, "Kita Pusteblume", "4600000", "46-U3 Elternentlastung", "D9600246", "46-U7 Elternentlastung", "D9600146"},
};
// The accounts are shared by both facilities, one for each kind of relief, whereas the payers'
// file numbers differ by facility.
const QString MVSachkontoU3 = QStringLiteral("8152100");
const QString MVSachkontoU7 = QStringLiteral("8152200");

}  // namespace

// --- Outgoing and incoming mail ---------------------------------------------------------------

bool TdmDemoMV::_MVKitaPostausgang(int KitaId, const QString &Name)
{
    // The demo date comes first in each set, ahead of _DemoInit and every record.
    _SetDemoDatum(QStringLiteral("01.01.2008"));
    _DemoInit(MVLand);
    _MVGemeinden();
    // No finance system: the facility's payments arrive at the central office.
    _SetParInt(QStringLiteral("ZBVFIBU"), 0);
    _SetParBool(QStringLiteral("BVBEILISX_V"), true);
    _SetParBool(QStringLiteral("BV_ANZEIGE_ZAHLUNGSEINGANG"), false);
    _SetParBool(QStringLiteral("BV_ANZEIGE_EINKOMMEN"), false);
    // Value 4 is the setting that NRWAnfang names essengeldAusEingabeOhneBV: meal money from
    // entries, without fee administration.
    _SetParHisInt(1, 4, QString());
    _SetParHisInt(2, 4, QString());
    for (const char *name : {"POSTAUSGANG_ESSENGELD", "POSTAUSGANG_SONSTKOST", "POSTAUSGANG_ZUSBETR"})
        _SetParBool(MVText(name), true);
    _SetBezahlen(false);

    const int ort = _MVBeitraege(MVPostOrtKurz, MVPostOrt);
    MVKitaAnlegen(KitaId, Name, ort, MVTraeger(MVPostTraeger, _ZufallNachname()));
    MVKitaNummern(KitaId);
    // MVGruppen keeps the three ids in fGruppe, where they stay for the facility being built. The
    // groups therefore have to exist before MVKind places the first child.
    MVGruppen(KitaId);
    _MVPersonal(KitaId);
    // The raise takes effect on 01.08.2007, the same day on which the children below start.
    MVPreiseErhoehen();

    const QString von = QStringLiteral("01.08.2007");
    // Eleven rows with two children each give 22 children. Both siblings are built from the same
    // row, so they share its birth date, fee kind and group.
    for (int zeile = 0; zeile < 11; ++zeile) {
        QString name;
        int eb1 = 0;
        const int elt = MVHaushalt(zeile, name, eb1);
        for (int k = 0; k < 2; ++k) {
            const int kind = MVKind(zeile, elt, name, eb1, KitaId, von, true);
            MVKindEssengeld(kind, von);
            // The child's id, not a loop counter, picks the extra, so the spread depends on the
            // ids handed out. An id of 1001 leaves remainder 1 and gets the _InsBeiZahl100Text
            // entry, 1002 the _InsBeiZahl50Text entry, 1003 the dance course and 1004 the English
            // course.
            switch (kind % 4) {
            case 0:
                // The inner call creates the extra for the child and its result goes straight into
                // _InsKindZusX, which joins it to the price. Neither course covers the whole year:
                // English starts in September and dancing in October, while the payer entries span
                // all of 2008.
                _InsKindZusX(_InsKindZusText(elt, kind, QStringLiteral("01.09.2008"), QStringLiteral("31.12.2008"),
                                             QStringLiteral("Englisch")),
                             fPreisEnglisch);
                break;
            case 1:
                _InsBeiZahl100Text(elt, kind, fZahlerJugendamt, QStringLiteral("01.01.2008"),
                                   QStringLiteral("31.12.2008"));
                break;
            case 2:
                _InsBeiZahl50Text(elt, kind, fZahlerJugendamt, QStringLiteral("01.01.2008"),
                                  QStringLiteral("31.12.2008"));
                break;
            default:
                _InsKindZusX(_InsKindZusText(elt, kind, QStringLiteral("01.10.2008"), QStringLiteral("31.12.2008"),
                                             QStringLiteral("Tanzkurs")),
                             fPreisTanz);
                break;
            }
        }
    }
    return true;
}

// The receiving side of the mail sets: the import switches are turned on and two facilities are
// created without adding groups, staff or children. Fee location and carrier come from the same
// constants as in _MVKitaPostausgang, so both sides carry the same names.
bool TdmDemoMV::_MVZentralePosteingang()
{
    _SetDemoDatum(QStringLiteral("01.01.2008"));
    // Turns the returned number into the set's result. A zero does not stop the steps below; it is
    // only handed back at the end.
    const bool ergebnis = _DemoInit(MVLand) != 0;
    _MVGemeinden();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    _SetParBool(QStringLiteral("BV_ANZEIGE_ZAHLUNGSEINGANG"), true);
    _SetParBool(QStringLiteral("BV_ANZEIGE_EINKOMMEN"), false);
    for (const char *name : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTKINDZUS", "IMPORTMIT", "IMPORTGRUPPEN"})
        _SetParBool(MVText(name), true);
    // The counterpart of the loop above: these switches are turned off explicitly instead of being
    // left at whatever they were.
    for (const char *name : {"ZBVEINKOMMEN", "ZBVVERPFLEG", "ZBVZUSBETR", "ZBVSONSTKOST", "ZBVZAHLER", "ZBVAKTENZ",
                             "ZBVBANK", "ZBVAUSWAERTIG"})
        _SetParBool(MVText(name), false);
    _SetBezahlen(false);
    const int ort = _MVBeitraege(MVPostOrtKurz, MVPostOrt);
    const int traeger = _GetAdr(QStringLiteral("T"), MVPostTraeger);
    MVKitaAnlegen(11201, QStringLiteral("Kita Sonnenschein"), ort, traeger);
    MVKitaAnlegen(11202, QStringLiteral("Kita Regenbogen"), ort, traeger);
    return ergebnis;
}

// --- Meal-price categories --------------------------------------------------------------------

void TdmDemoMV::_MVAnwesenheitsarten()
{
    // Pointers to the member fields, in the order of the table rows, let one loop fill all twelve.
    // Changing the order here or in the table pairs a field with the wrong price.
    int *status[] = {&fKalSta1, &fKalSta2, &fKalSta3, &fKalSta4, &fKalSta5, &fKalSta6};
    int *preise[] = {&fPreis1, &fPreis2, &fPreis3, &fPreis4, &fPreis5, &fPreis6};
    for (int i = 0; i < 6; ++i) {
        const TMVAnwesenheitsart &a = MVAnwesenheitsarten[i];
        // The same digit, "1" to "6", is the short code of both the status and its price.
        const QString n = QString::number(i + 1);
        *status[i] = _GetKalSta(QStringLiteral("K"), n, MVText(a.Kurz));
        *preise[i] = _InsPreisEssengeldKind(n, MVText(a.Bez), 0, Currency::fromCents(a.PreisCent));
        // The status refers to its price by id, so the price has to be inserted first.
        _SetKalstaInt(*status[i], QStringLiteral("EGPREIS_ID"), *preise[i]);
        _SetPreisStatKat(*preise[i], a.Kat[0], a.Kat[1], a.Kat[2], a.Kat[3]);
    }
}

// Needs the six statuses of _MVAnwesenheitsarten and the fee kind fBeitragK08; these fields start
// at 0 and are not checked here. It can run for several facilities, because it only reads them.
void TdmDemoMV::_MVPreiskategorienKinder(int KitaId)
{
    const int status[] = {fKalSta1, fKalSta2, fKalSta3, fKalSta4, fKalSta5, fKalSta6};
    for (int n = 1; n <= 6; ++n) {
        int eb1 = 0, eb2 = 0;
        // The suffix shows the status: the household ending in _3 attends with status 3.
        const QString name = _ZufallNachname() + QStringLiteral("_") + QString::number(n);
        const int elt = _NeueEltern(name, eb1, eb2);
        const TDemoGebVonBis geb = _GebVonBis(QStringLiteral("K"));
        const int kind = _InsKind(elt, name, geb.Geb, eb1, false);
        _NeuerVertrag(elt, kind, fBeitragK08, KitaId, QStringLiteral("B"), geb.Von, geb.Bis);
        // Attendance is planned only up to the working date, while the contract and the payer
        // entry run to the end of the care period.
        _SetPlaner(kind, QStringLiteral("K"), status[n - 1], geb.Von, AktDatum());
        // The 100 cents are the share left to the parents: at a price of 3.05 the payer takes
        // 2.05.
        _InsBeiZahl(elt, kind, fBuTZahler, geb.Von, geb.Bis, Currency::fromCents(100), QStringLiteral("E"),
                    QStringLiteral("V"), 1);
    }
}

bool TdmDemoMV::_MVPreiskategorien()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _DemoInit(MVLand) != 0;
    _MVGemeinden();
    _SetParHisInt(1, 2, QString());
    _SetParInt(QStringLiteral("ZUSATZSTUNDEN_AUS"), 11);
    _SetParHisInt(2, 5, QString());
    const int ort = _MVBeitraege(MVPostOrtKurz, MVPostOrt);
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Jugendwerk Rostock"));
    // Has to run before _MVPreiskategorienKinder, which reads the status ids from the fields
    // filled here.
    _MVAnwesenheitsarten();
    MVKitaAnlegen(11210, QStringLiteral("Kita Kinderland"), ort, traeger);
    _MVPreiskategorienKinder(11210);
    return ergebnis;
}

// Builds the whole single-facility set first and then adds a second facility with six more
// households. The statuses and prices are not created again; the fields still hold them from the
// first call.
bool TdmDemoMV::_MVPreiskategorienZentrale()
{
    const bool ergebnis = _MVPreiskategorien();
    // _MVPreiskategorien keeps these two ids only in local variables, so they are asked for again
    // with the same keys.
    const int ort = _GetBeitabort(MVPostOrtKurz, MVPostOrt);
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Jugendwerk Rostock"));
    MVKitaAnlegen(11211, QStringLiteral("Kita Zwergenhaus"), ort, traeger);
    _MVPreiskategorienKinder(11211);
    return ergebnis;
}

// --- Cash run and fee table -------------------------------------------------------------------

bool TdmDemoMV::_MVKassenlauf()
{
    _SetDemoDatum(QString());
    _DemoInit(MVLand);
    _MVGemeinden();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("LumoCSV"));
    const int ort = _MVBeitraege(QStringLiteral("Ort 1"), QStringLiteral("Ort 1"));
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("DRK Kreisverband Nordwestmecklenburg"));
    // One value in two roles: an amount in the contracts, but 50 percent in the payer entries,
    // where it is passed together with "%".
    const Currency fuenfzig = Currency::fromCents(5000);

    for (const TMVKassenKita &k : MVKassenKitas) {
        const QString kst = MVText(k.Kostenstelle);
        _NeueKita(k.Nr, MVText(k.Name), ort, traeger, 0, 0, _GetUnivers(12, kst, kst), fMicosLaufart, QString(),
                  QString());
        // Creates a payer address with the file number and account the cash run needs, and returns
        // its id for the payer entries.
        const auto zahler = [this](const char *Kurz, const char *Aktenz, const QString &Sachkonto) {
            const int id = _GetAdr(QStringLiteral("Z"), MVText(Kurz));
            _SetAdrStr(id, QStringLiteral("BVAKTENZ"), MVText(Aktenz), 30);
            _SetAdrStr(id, QStringLiteral("SACHKONTO"), Sachkonto, 60);
            return id;
        };
        const int zahlerU7 = zahler(k.U7Kurz, k.U7Aktenz, MVSachkontoU7);
        const int zahlerU3 = zahler(k.U3Kurz, k.U3Aktenz, MVSachkontoU3);

        // Two facilities with three households of three children make 18 children, of whom 12 have
        // a relief payer.
        for (int haushalt = 0; haushalt < 3; ++haushalt) {
            int eb1 = 0, eb2 = 0;
            const QString name = _ZufallNachname();
            const int elt = _NeueEltern(name, eb1, eb2);
            // Captures the household's variables by reference, so it has to stay inside the loop
            // and after _NeueEltern has filled eb1.
            const auto kind = [&](const TDemoGebVonBis &Geb, int Beitrag) {
                const int id = _InsKind(elt, name, Geb.Geb, eb1, false);
                _SetKindStr(id, QStringLiteral("BVAKTENZ"), QStringLiteral("D97") + IntToStrZ5(id));
                _NeuerVertrag(elt, id, Beitrag, k.Nr, QStringLiteral("B"), Geb.Von, Geb.Bis, fuenfzig);
                return id;
            };
            const TDemoGebVonBis krippe = _GebVonBisU();
            const int kind1 = kind(krippe, fBeitragU01);
            _InsBeiZahl(elt, kind1, zahlerU3, krippe.Von, krippe.Bis, fuenfzig, QStringLiteral("%"),
                        QStringLiteral("B"), 0);
            const TDemoGebVonBis kindergarten = _GebVonBisK();
            const int kind2 = kind(kindergarten, fBeitragK05);
            const TDemoGebVonBis hort = _GebVonBisH();
            // The relief covers the kindergarten child's own care, not its sibling's after-school care.
            _InsBeiZahl(elt, kind2, zahlerU7, kindergarten.Von, kindergarten.Bis, fuenfzig, QStringLiteral("%"),
                        QStringLiteral("B"), 0);
            kind(hort, fBeitragH07);
        }
    }
    // Covers the whole address table, not just the rows of this set. Only addresses of kind Z keep
    // their file number, which is why the payers' numbers survive; a row whose ART is NULL does
    // not match either and stays as it is.
    ExecSQL(qu, QStringLiteral("UPDATE QJ_ADR SET BVAKTENZ = NULL WHERE ART <> \"Z\""));
    return true;
}

// Writes the fee table first and then reads it back, so that there is one household for each row
// of the table. A change in the bands thus changes the households without any edit here.
bool TdmDemoMV::_MVHortBeitragstabelle()
{
    _SetDemoDatum(QString());
    _DemoInit(MVLand);
    _MVGemeinden();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("LumoCSV"));
    const int ort = _GetBeitabort(QStringLiteral("Schwerin"), QStringLiteral("Stadt Schwerin"));
    const int beiOrt = _InsBeiOrt(ort, 15, fDatumMin, fDatumMax, true, false, false, false, 1.0, 1.0);
    _NeueHortBeitraege(ort, beiOrt);
    const int traeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Kinderhilfswerk Schwerin"));
    constexpr int kita = 41;
    _NeueKita(kita, QStringLiteral("Hort Schlossgeister"), ort, traeger, 0, 0, 0, 0, QString(), QString());

    // The loop reads the columns by position, so their order must stay BEITRAG_ID, ART, EKBIS. The
    // sorting decides the order in which the households are created: by care kind, fee kind and
    // rising income.
    SetSQL(qu3, QStringLiteral("SELECT T.BEITRAG_ID, B.ART, T.EKBIS FROM QJ_BEITAB T LEFT JOIN QJ_BEITRAG B ON B.ID = "
                               "T.BEITRAG_ID WHERE T.BEIORT_ID = :BEIORT_ID ORDER BY B.BETREUUNG DESC, B.ART, T.EKVON, "
                               "T.EKBIS"));
    qu3.param(QStringLiteral("BEIORT_ID")).setInt(beiOrt);
    // The query stays open while the body inserts records, so nothing called in the loop may use
    // qu3.
    for (ExecQuery(qu3); !qu3.eof(); qu3.next()) {
        const int beitrag = qu3.field(0).asInt();
        const Currency einkommen = qu3.field(2).asCurrency();
        // Fee kind and upper income limit form the surname, so each household shows which row of
        // the table it stands for.
        const QString name = qu3.field(1).asText().trimmed() + QStringLiteral("-") + CurrToStr(einkommen);
        int eb1 = 0, eb2 = 0;
        const int elt = _NeueEltern(name, eb1, eb2);
        // The income is exactly the upper limit of the row's band, valid from the start of the
        // previous year.
        _InsEltHis(elt, einkommen, AktVorjahrAnfang(), TDateTime(), QStringLiteral("N"), Currency());
        const TDemoGebVonBis geb = _GebVonBis(QStringLiteral("H"));
        const int kind = _InsKind(elt, name, geb.Geb, eb1, false);
        _NeuerVertrag(elt, kind, beitrag, kita, QStringLiteral("B"), geb.Von, geb.Bis);
    }
    qu3.close();
    return true;
}
