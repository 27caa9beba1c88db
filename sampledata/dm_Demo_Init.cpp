// The first step of every sample set: the state's master data, the global parameters of a
// sample database and the code-list entries, addresses, attendance statuses and prices the
// rest of the toolkit reads from the module's fields. Nothing here commits.

#include "dm_Demo.h"

#include "TLand.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Init.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

// Prepares a database for sample data and collects the ids that later steps refer to. _DemoInit
// installs the state's master data, sets parameters and then fills int members from code lists,
// parameters, addresses and attendance statuses. Small tables pair a target member with its lookup
// key, so another entry of the same kind needs a table row and a member. The order matters:
// DemoInitPreise chooses its price list by fBundesland and links prices to statuses, so both must
// be set before it runs.
struct TInitListeneintrag {
    // Address of the member that receives the id. It points into the current object, so these
    // tables are built inside a member function.
    int *Feld;
    // Number of the code list the entry belongs to; rows with the same number share a list.
    int TitelId;
    // Read as Latin-1 by the loops, so it has to stay plain ASCII.
    const char *Kurz;
    // Source text in UTF-8; it may be empty.
    const char *Bez;
};

// Pairs a member with the parameter whose integer value it takes over. Such values are only read,
// never created here.
struct TInitParameter {
    int *Feld;
    const char *Name;
};

}  // namespace

int TdmDemo::_DemoInit(int Bundesland)
{
    UserInteraction::current().stepProgress();
    // Uses the transaction of qu, so the statements below see the installed rows although nothing
    // is committed yet.
    dmInit().InstallForBundesland(qu.transaction(), Bundesland);
    fFreieFelder = false;
    // Kept for DemoInitPreise, which picks the meal prices by it.
    fBundesland = Bundesland;
    fEigeneAdr = _GetEigeneAdr();
    Datenbank().SetKitaID(0);
    fLogbuchId = Datenbank().Logbuch(qu, 2, AktDatumZeit(), QStringLiteral("Demodaten installiert."), 0);

    for (const char *name : {"BEHINDAUSHIS", "EMAILNICHTABFRAGEN", "MITBEITRAEGEBERECHNEN",
                             "MITWIEDERVORLAGEN_BEIZAHL_BIS", "CSVIMPORTLUMO_01_WIZARD"})
        _SetParBool(QLatin1String(name), true);
    _SetParStr(QStringLiteral("DATENSICHERUNG_AM"), DateTimeToStrOrEmpty(AktDatumZeit()));
    _SetParInt(QStringLiteral("KITAANZEIGEMODUS"), 4);
    _SetParInt(QStringLiteral("VERTRAGSEINGABEMODUS"), 9);
    if (IsDeveloperMachine()) {
        _SetParBool(QStringLiteral("DATENSICHERUNG_TIMESTAMP"), false);
        // The parameter name ends in the year of the current date, so in 2011 it is
        // BV_JAHRESSOLL_2011.
        _SetParStr(QStringLiteral("BV_JAHRESSOLL_") + AktDatum().toDate().toString(QStringLiteral("yyyy")),
                   DateTimeToStrOrEmpty(AktDatumZeit()));
    }

    // Raises an error if role 1 is missing or lacks rights, which stops the set before code lists
    // and addresses are filled.
    _GetRolle_SuperUser();
    _GetDemoBearbeiter();

    // The rows are worked off from top to bottom. Two members may use the same list, as fFamStandA
    // and fFamStand do with list 4, as long as their short names differ.
    const TInitListeneintrag listen1[] = {
        {&fFamStandA, 4, "A", ""},
        {&fFamStand, 4, "V", ""},
        {&fBrennpunkt, 67, "1", ""},
        {&fStandardbezirk, 13, "S", "Standardbezirk"},
        {&fAnmeldekriterium4, 7, "A4", "Anmeldekriteruim 4"},
        {&fAnmeldekriterium3, 7, "A3", "Anmeldekriterium 3"},
        {&fAnmeldekriterium2, 7, "A2", "Anmeldekriterium 2"},
        {&fAnmeldekriterium1, 7, "A1", "Anmeldekriterium 1"},
        {&fKriterium4, 8, "K4", "Kriterium 4"},
        {&fKriterium3, 8, "K3", "Kriterium 3"},
        {&fKriterium2, 8, "K2", "Kriterium 2"},
        {&fKriterium1, 8, "K1", "Kriterium 1"},
    };
    // Writes through the stored pointer, so each pass fills a different member with the id found
    // for list and short name.
    for (const TInitListeneintrag &e : listen1)
        *e.Feld = _GetUnivers(e.TitelId, QLatin1String(e.Kurz), QString::fromUtf8(e.Bez));
    // These ids come from parameters, so the parameters must already hold their values at this
    // point.
    for (const TInitParameter &p : {TInitParameter{&fKraftArtP, "MITKRAFTART_MV_P_ID"},
                                    TInitParameter{&fKraftArtW, "MITKRAFTART_MV_W_ID"},
                                    TInitParameter{&fKraftArtA, "MITKRAFTART_MV_A_ID"},
                                    TInitParameter{&fKraftArtZ, "MITKRAFTART_MV_Z_ID"}})
        *p.Feld = _GetParInt(QLatin1String(p.Name));
    const TInitListeneintrag listen2[] = {
        {&fArbStatusNormal, 34, "N", "Normal"},
        {&fArbStatusErziehungsurlaub, 34, "E", "Erziehungsurlaub"},
        {&fArbStatusBeurlaubt, 34, "B", "Beurlaubt"},
        {&fStaatsangRu, 1, "Ru", "Russland"},
        {&fHerkunftRu, 2, "Ru", "Russland"},
        {&fSpracheRu, 3, "Ru", "russisch"},
    };
    for (const TInitListeneintrag &e : listen2)
        *e.Feld = _GetUnivers(e.TitelId, QLatin1String(e.Kurz), QString::fromUtf8(e.Bez));
    // Default values for a child, again taken from parameters instead of being looked up in a code
    // list.
    for (const TInitParameter &p :
         {TInitParameter{&fStaatsang, "KINDSTAATSANG"}, TInitParameter{&fHerkunft, "KINDHERKUNFT"},
          TInitParameter{&fSprache, "KINDSPRACHE"}, TInitParameter{&fKonfession, "KINDKONFESSION"},
          TInitParameter{&fBehinderung, "KINDBEHINDERUNG"}})
        *p.Feld = _GetParInt(QLatin1String(p.Name));
    // Stays outside the loop above because it is text, while TInitParameter can only fill int
    // members.
    fVersDurch = _GetParStr(QStringLiteral("KINDVERSDURCH"));
    // The position in this array gives the entry its name: fHPZPersonenkreis1 at index 0 is looked
    // up in list 64 as "1", and the last at index 4 as "5".
    int *const personenkreise[] = {&fHPZPersonenkreis1, &fHPZPersonenkreis2, &fHPZPersonenkreis3,
                                   &fHPZPersonenkreis4, &fHPZPersonenkreis5};
    for (int i = 0; i < 5; ++i)
        *personenkreise[i] = _GetUnivers(64, QString::number(i + 1), QString::number(i + 1));

    // The first argument is a letter for the kind of address: A for the three doctors here, K for
    // the health insurers below.
    fArzt1 = _GetAdr(QStringLiteral("A"), QStringLiteral("Dr. med. Sonnenberg"));
    fArzt2 = _GetAdr(QStringLiteral("A"), QStringLiteral("Dr. med. Lindenau"));
    fArzt3 = _GetAdr(QStringLiteral("A"), QStringLiteral("Kinderarztpraxis am Markt"));
    fKrankenkasse1 = _GetAdr(QStringLiteral("K"), QStringLiteral("Gesundheitskasse Nord"));
    fKrankenkasse2 = _GetAdr(QStringLiteral("K"), QStringLiteral("Ersatzkasse Mitte"));
    fKrankenkasse3 = _GetAdr(QStringLiteral("K"), QStringLiteral("Betriebskrankenkasse Süd"));

    // The first letter separates two sets of statuses. The short name M exists under both K and M,
    // so both letters are needed to tell the entries apart; K statuses later get children's prices
    // and M statuses employees' prices.
    fKalStaAnwesend = _GetKalSta(QStringLiteral("K"), QStringLiteral("A"), QStringLiteral("anwesend"));
    fKalStaMittagessen = _GetKalSta(QStringLiteral("K"), QStringLiteral("M"), QStringLiteral("anwesend mit Mittagessen"));
    fKalStaBuT = _GetKalSta(QStringLiteral("K"), QStringLiteral("B"), QStringLiteral("BuT-Mittagessen"));
    fKalStaHPZ = _GetKalSta(QStringLiteral("K"), QStringLiteral("Z"), QStringLiteral("HPZ-Zubringer"));
    fKalStaMitMittag = _GetKalSta(QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("anwesend mit Mittagessen"));
    fKalStaMitFruehstueck =
        _GetKalSta(QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("anwesend mit Frühstück"));
    // The value lists short names of the K statuses created above, each closed by a semicolon.
    // Renaming a status means changing these texts too.
    _SetParStr(QStringLiteral("HPZ_ANWESENHEIT_BEFOERDERUNG"), QStringLiteral("Z;"));
    _SetParStr(QStringLiteral("HPZ_ANWESENHEIT_BETREUUNG"), QStringLiteral("A;Z;"));

    // Must follow the statuses, because it writes a price id into five of their rows.
    DemoInitPreise();

    UserInteraction::current().stepProgress();
    // Same pattern as for the Personenkreise: index 0 is looked up as "1" and index 3 as "4", this
    // time with an empty name.
    int *const arbeitsweisen[] = {&fArbeitsweise1, &fArbeitsweise2, &fArbeitsweise3, &fArbeitsweise4};
    for (int i = 0; i < 4; ++i)
        *arbeitsweisen[i] = _GetUnivers(36, QString::number(i + 1), QString());
    fWVBefristungJugendamt = _GetUnivers(25, QStringLiteral("BF_JUGENDAMT"), QStringLiteral("Befristung Jugendamt"));
    // Short name and name are the same ASCII text in these rows, so both can be read as Latin-1.
    for (const TInitListeneintrag &e : {TInitListeneintrag{&fWVUebergang, 25, "UEBERGANG", "UEBERGANG"},
                                        TInitListeneintrag{&fWVPosteingang, 25, "POSTEING", "POSTEING"},
                                        TInitListeneintrag{&fWVDemoKind, 25, "DEMO_KIND", "DEMO_KIND"},
                                        TInitListeneintrag{&fWVDemoElternhaus, 25, "DEMO_ELTERNHAUS", "DEMO_ELTERNHAUS"},
                                        TInitListeneintrag{&fWVDemoAdresse, 25, "DEMO_ADRESSE", "DEMO_ADRESSE"}})
        *e.Feld = _GetUnivers(e.TitelId, QLatin1String(e.Kurz), QLatin1String(e.Bez));

    fZahlerJugendamt = _GetAdr(QStringLiteral("Z"), QStringLiteral("Zahler Jugendamt"));
    // The address has to exist first, since the setter updates the row by its id. The last
    // argument passes a length of 1 for this flag.
    _SetAdrStr(fZahlerJugendamt, QStringLiteral("ERLASSZAHLER"), QStringLiteral("J"), 1);
    fBuTZahler = _GetAdr(QStringLiteral("Z"), QStringLiteral("BuT-Zahler"));
    _SetAdrStr(fBuTZahler, QStringLiteral("ERLASSZAHLER"), QStringLiteral("J"), 1);
    fLandkreis = _GetAdr(QStringLiteral("C"), QStringLiteral("Landkreis"));
    fKommune = _GetAdr(QStringLiteral("G"), QStringLiteral("BV-Kommune"));
    // Stores the address id itself, so it can only run once the payer has been created.
    _SetParInt(QStringLiteral("ZAHLERJUGENDAMT"), fZahlerJugendamt);
    fUnfallkasseKinder = _GetAdr(QStringLiteral("N"), QStringLiteral("Unfallkasse für Kinder"));
    fUnfallkasseMitarbeiter = _GetAdr(QStringLiteral("N"), QStringLiteral("Unfallkasse für Mitarbeiter"));
    fJugendamt = _GetAdr(QStringLiteral("J"), QStringLiteral("Jugendamt Abt. Kita"));

    // Most of these lists have several rows with one-letter short names, and the same letter may
    // recur in different lists: S stands in both 54 and 57.
    const TInitListeneintrag listen3[] = {
        {&fMicosLaufart, 10, "1", "MICOS-Laufart für Demodaten"},
        {&fNotizArt, 72, "Notizen", "Standardnotizen"},
        {&fInvArtB, 54, "B", ""},
        {&fInvArtM, 54, "M", ""},
        {&fInvArtS, 54, "S", ""},
        {&fInvIntervallJaehrlich, 56, "010000", "jährlich"},
        {&fInvIntervall2Jaehrlich, 56, "020000", "2-jährlich"},
        {&fInvIntervallMonatlich, 56, "000100", "monatlich"},
        {&fInvStandortH, 57, "H", ""},
        {&fInvStandortS, 57, "S", ""},
        {&fInvStandortT, 57, "T", ""},
        {&fInvStandortZ, 57, "Z", ""},
        {&fEigentum, 55, "E", "eigenes"},
        {&fAbschreibung, 58, "L", "linear"},
    };
    // The names need fromUtf8 because some contain umlauts; read as Latin-1, the two bytes of the
    // ä in "jährlich" would turn into two characters.
    for (const TInitListeneintrag &e : listen3)
        *e.Feld = _GetUnivers(e.TitelId, QLatin1String(e.Kurz), QString::fromUtf8(e.Bez));
    fHerstellerSpielgeraete = _GetAdr(QStringLiteral("H"), QStringLiteral("Spielgerätehersteller"));
    fHerstellerMoebel = _GetAdr(QStringLiteral("H"), QStringLiteral("Möbelhersteller"));
    fLieferantSpielgeraete = _GetAdr(QStringLiteral("L"), QStringLiteral("Spielgerätelieferant"));
    fLieferantMoebel = _GetAdr(QStringLiteral("L"), QStringLiteral("Möbellieferant"));

    // The member is only read here, so it must hold the folder by now. If the folder is not
    // stored, the cache gets an empty text.
    _SetParOrdner(QStringLiteral("POSTAUSGANG"), fPostausgang);
    _SetParInt(QStringLiteral("DPL_MINUTENVON"), 360);
    _SetParInt(QStringLiteral("DPL_MINUTENBIS"), 1020);
    _SetParInt(QStringLiteral("DPL_MINUTENDIFF"), 15);
    // The build number is a number in the program but is stored as text.
    _SetParStr(QStringLiteral("PROJEKTBUILD"), QString::number(TDatenbank::ProgrammBuild));
    return 1;
}

namespace {

// One price to create and the member that keeps its id. Nothing in it depends on an object, so the
// tables can be constexpr.
struct TInitPreis {
    // Pointer to member: it names a field of the class, and the object is added only when the
    // price is created.
    int TdmDemo::*Feld;
    const char *Kurz, *Bez;
    // 0 in every row except EGKBuT, which has 1.
    int UPosart;
    const char *Einheit;
    int Wofuer;
    // Whole cents avoid rounding: 220 is 2.20, and -50 is a deduction of 0.50.
    qint64 Cent;
};

// Meal money of children per day: Thuringia's four prices, every other state's three.
constexpr TInitPreis InitPreiseThueringen[] = {
    {&TdmDemo::fPreisEGKind1, "F", "Essengeld Kinder Frühstück", 0, "Tag", 1, 220},
    {&TdmDemo::fPreisEGKind2, "M", "Essengeld Kinder Mittag", 0, "Tag", 1, 250},
    {&TdmDemo::fPreisEGKind3, "B", "Essengeld Kinder Bonus", 0, "Tag", 1, -50},
    {&TdmDemo::fPreisEGGetraenke, "G", "Essengeld Getränke", 0, "Tag", 1, 30},
};
// The short names differ from Thuringia's, so both lists could exist side by side in QJ_PREISE.
// fPreisEGGetraenke is not assigned from this list.
constexpr TInitPreis InitPreiseLaender[] = {
    {&TdmDemo::fPreisEGKind1, "EGKF", "Essengeld Kinder Frühstück", 0, "Tag", 1, 150},
    {&TdmDemo::fPreisEGKind2, "EGKM", "Essengeld Kinder Frühstück und Mittag", 0, "Tag", 1, 350},
    {&TdmDemo::fPreisEGKind3, "EGKBuT", "Essengeld Kinder Mittag (BuT)", 1, "Tag", 1, 350},
};
// Created for every state after the meal prices. The short name "Frühstück" has an umlaut, which
// is why short names are decoded as UTF-8.
constexpr TInitPreis InitPreiseAlle[] = {
    {&TdmDemo::fPreisEGMitarbeiter1, "EGMF", "Essengeld Mitarbeiter Frühstück", 0, "Tag", 4, 150},
    {&TdmDemo::fPreisEGMitarbeiter2, "EGMM", "Essengeld Mitarbeiter Frühstück und Mittag", 0, "Tag", 4, 300},
    {&TdmDemo::fPreisFoerderbeitrag, "FB", "Förderbeitrag", 0, "Monat", 2, 5000},
    {&TdmDemo::fPreisFoerderbeitrag2, "FB2", "halber Förderbeitrag", 0, "Monat", 2, 2500},
    {&TdmDemo::fPreisDiff6h9h, "Diff6h9h", "DifferenzAufstocker", 0, "Monat", 2, 3701},
    {&TdmDemo::fPreisSchulgeld, "SG", "Schulgeld", 0, "Monat", 5, 15000},
    {&TdmDemo::fPreisEnglisch, "Englisch", "Englischunterricht", 0, "", 6, 1500},
    {&TdmDemo::fPreisTanz, "Tanz", "Tanzunterricht", 0, "", 6, 1700},
    {&TdmDemo::fPreisZusatzstundeKrippe, "Krippe", "Zusatzstunde Krippe", 0, "Stunde", 7, 800},
    {&TdmDemo::fPreisZusatzstundeKindergarten, "Kindergarten", "Zusatzstunde Kindergarten", 0, "Stunde", 7, 500},
    {&TdmDemo::fPreisZusatzstundeHort, "Hort", "Zusatzstunde Hort", 0, "Stunde", 7, 300},
    {&TdmDemo::fPreisVerpflegungVesper, "Vesper", "monatliche Verpflegungspauschale Vesper", 0, "monatlich", 8, 2000},
    {&TdmDemo::fPreisVerpflegungFruehstueck, "Frühstück", "monatliche Verpflegungspauschale Frühstück", 0,
     "monatlich", 8, 3000},
    {&TdmDemo::fPreisVerpflegungVoll, "Voll", "monatliche Verpflegungspauschale Vollverpflegung", 0, "monatlich", 8,
     5000},
};

}  // namespace

void TdmDemo::DemoInitPreise()
{
    // A price of that short name from an earlier set stays (the short name is unique).
    auto anlegen = [this](const TInitPreis &p) {
        const QString kurz = QString::fromUtf8(p.Kurz);
        // The short name alone decides whether a price exists; its amount and description are not
        // compared.
        SetSQL(qu, QStringLiteral("SELECT ID FROM QJ_PREISE WHERE KURZ=:KURZ"));
        SetParamString(qu, QStringLiteral("KURZ"), kurz);
        ExecQuery(qu);
        const int vorhanden = qu.eof() ? 0 : qu.field(0).asInt();
        // The id has been read, so qu is released before _InsPreis may be called.
        qu.close();
        // Either way the member ends up with a valid id. If FB already exists, its id is taken and
        // the 5000 cents of the table are not written.
        this->*p.Feld = vorhanden != 0 ? vorhanden
                                       : _InsPreis(kurz, QString::fromUtf8(p.Bez), p.UPosart, QString(),
                                                   QLatin1String(p.Einheit), p.Wofuer, Currency::fromCents(p.Cent));
    };
    // Exactly one of the two lists runs, and both fill fPreisEGKind1 to fPreisEGKind3, which the
    // links below rely on.
    if (fBundesland == TLand::TH.Nr()) {
        for (const TInitPreis &p : InitPreiseThueringen)
            anlegen(p);
    } else {
        for (const TInitPreis &p : InitPreiseLaender)
            anlegen(p);
    }
    for (const TInitPreis &p : InitPreiseAlle)
        anlegen(p);
    const QString egPreis = QStringLiteral("EGPREIS_ID");
    // Links the statuses to their prices, so it must come after the loops have set the ids.
    // Outside Thuringia, newly created prices make plain attendance lead to 1.50 and attendance
    // with lunch to 3.50.
    _SetKalstaInt(fKalStaAnwesend, egPreis, fPreisEGKind1);
    _SetKalstaInt(fKalStaMittagessen, egPreis, fPreisEGKind2);
    _SetKalstaInt(fKalStaBuT, egPreis, fPreisEGKind3);
    // The two M statuses get the employees' prices: breakfast leads to EGMF and lunch to EGMM.
    _SetKalstaInt(fKalStaMitFruehstueck, egPreis, fPreisEGMitarbeiter1);
    _SetKalstaInt(fKalStaMitMittag, egPreis, fPreisEGMitarbeiter2);
}
