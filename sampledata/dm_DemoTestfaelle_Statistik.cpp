// The test cases of the statistics: households with a child for every year, the forecast of
// admissions and leavings, the migration figures and the list of changes of children.

#include "dm_DemoTestfaelle.h"

#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"

namespace {

QString StatistikDatum(TDateTime Datum) { return DateToStrOrEmpty(Datum); }

// Whole months forward or back, the day clipped to the target month.
TDateTime StatistikMonate(TDateTime Datum, int Monate) { return TDateTime::fromDate(Datum.toDate().addMonths(Monate)); }

// The start dates of the households of many children, each the first child's birth date.
constexpr const char *KinderreichStart[] = {"17.07.2007", "16.06.2006", "15.05.2005", "14.04.2004",
                                            "13.03.2003", "12.02.2002", "11.01.2001"};

// A series of the forecast: its code, the months before the start of the day-care year and the
// day of the first birth date, the care kind and the group (1..3) of its children.
struct TPrognoseReihe {
    const char *Code;
    int MonateVorher;
    int Tage;
    char Betreuung;
};
constexpr TPrognoseReihe PrognoseReihen[] = {
    {"U1", 12, 11, 'U'}, {"U2", 36, 12, 'U'}, {"K1", 48, 13, 'K'},
    {"K2", 72, 14, 'K'}, {"H1", 84, 15, 'H'}, {"H2", 168, 16, 'H'},
};

// Daily care times of a contract by its id modulo 4 (1, 2, 3; 0 has times on the contract):
// weekday (1 Monday), from and to as hours and minutes.
struct TPrognoseZeit {
    int Rest, Tag, VonH, VonM, BisH, BisM;
};
constexpr TPrognoseZeit PrognoseZeiten[] = {
    {1, 1, 10, 0, 16, 0}, {1, 2, 8, 0, 16, 0},   {1, 3, 8, 0, 16, 0},   {1, 4, 8, 0, 16, 0},   {1, 5, 8, 0, 12, 0},
    {2, 1, 7, 0, 15, 0},  {2, 2, 7, 0, 15, 0},   {2, 3, 7, 0, 15, 0},   {2, 4, 7, 0, 15, 0},   {2, 5, 7, 0, 15, 0},
    {2, 6, 7, 0, 12, 0},  {3, 1, 6, 15, 18, 15}, {3, 2, 6, 15, 18, 15}, {3, 3, 6, 15, 18, 15}, {3, 4, 6, 15, 18, 15},
};

// Which of the nine values of a migration household is foreign: the person (0 child, 1 first,
// 2 second guardian) and the field; none for Person -1.
struct TMigrationHaushalt {
    int Gruppe;
    int Person;
    const char *Feld;
};
constexpr TMigrationHaushalt MigrationHaushalte[] = {
    {1, -1, nullptr}, {1, 0, "STAATSANG"}, {1, 0, "SPRACHE"}, {1, 0, "HERKUNFT"},
    {2, -1, nullptr}, {2, 1, "STAATSANG"}, {2, 1, "SPRACHE"}, {2, 1, "HERKUNFT"},
    {3, -1, nullptr}, {3, 2, "STAATSANG"}, {3, 2, "SPRACHE"}, {3, 2, "HERKUNFT"},
};

// The change that each of the last four children of the list of changes carries: its label,
// whether it lies on the child or on the first guardian, and the field.
struct TAenderung {
    const char *Kurz;
    bool AmKind;
    const char *Feld;
};
constexpr TAenderung Aenderungen[] = {
    {"12 - Änderung des Kindernamens", true, "DATNAMVON"},
    {"13 - Änderung Kind Adresse von", true, "DATADRVON"},
    {"14 - Änderung Adresse EB1", false, "ADR_GEAENDERT"},
    {"15 - Änderung Bankverbindung EB1", false, "BANK_GEAENDERT"},
};

}  // namespace

bool TdmDemoTestfaelle::_TestfallKinderreich()
{
    _SetDemoDatum(QStringLiteral("01.01.2008"));
    const bool ergebnis = _TestfallBasis();
    _SetParStr(QStringLiteral("BV_BEGINNTAM"), QStringLiteral("01.01.2008"));
    const int kita = TestfallKita(1, QStringLiteral("Kita Kinderreich"));
    int gruppe1 = 0, gruppe2 = 0, gruppe3 = 0;
    _NeueKitaBelegschaft(kita, gruppe1, gruppe2, gruppe3);
    for (const char *start : KinderreichStart) {
        const THaushalt h = TestfallHaushaltZufall();
        const QString erster = QString::fromLatin1(start);
        // The years are counted on the shifted dates, so that no child is born after 1 January
        // of the working year however far the set is shifted.
        for (TDateTime s = StrToDateDefault(erster, TDateTime()); _StrToDemoDate(StatistikDatum(s)) <= AktJahrAnfang();
             s = MonateAddieren(12, s)) {
            const int kind = TestfallKind(h, StatistikDatum(s));
            const TDateTime aufnahme = MonatAnfangPlusMonate(36, s);
            const TDateTime abgang = MonatAnfangPlusMonate(60, s);
            const int vertrag =
                _NeuerVertragText(h.Elt, kind, fBeitragKita, kita, QStringLiteral("B"), StatistikDatum(aufnahme));
            _SetKindHisInt(vertrag, QStringLiteral("NACHGRUPPE"), gruppe1);
            if (_DemoDatumImJahr(abgang))
                _InsAbgangText(h.Elt, kind, kita, StatistikDatum(abgang));
            // The voucher covers the shifted Kita years of the child, like its contract.
            _InsKindGutschein(kind, _StrToDemoDate(StatistikDatum(aufnahme)), _StrToDemoDate(StatistikDatum(abgang)));
        }
        _SetKindStr(TestfallKind(h, erster), QStringLiteral("STATUS"), QStringLiteral("G"));
    }
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallPrognose()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _SetParStr(QStringLiteral("BV_BEGINNTAM"), QStringLiteral("01.01.2008"));
    _SetParBool(QStringLiteral("ZENTRALEMITGRUPPEN"), true);
    const int kita = TestfallKita(1);
    int gruppen[3] = {};
    _NeueKitaBelegschaft(kita, gruppen[0], gruppen[1], gruppen[2]);
    const TDateTime kitajahr = AktKitajahrAnfang();
    for (const TPrognoseReihe &reihe : PrognoseReihen) {
        const TDateTime erste = StatistikMonate(kitajahr, -reihe.MonateVorher) + reihe.Tage;
        for (int k = 0; k < 12; ++k) {
            const TDateTime geb = StatistikMonate(erste, k);
            const QString name = QString::fromLatin1(reihe.Code) + u'_' + DateToYMSep(QStringLiteral("_"), geb);
            const THaushalt h = TestfallHaushalt(name);
            const int kind = _InsKind(h.Elt, name, geb, h.Eb1, false);
            int beitrag = fBeitragKrippe, gruppe = gruppen[0];
            TDateTime aufnahme = MonatAnfangPlusMonate(12, geb), anmeldung = MonateAddieren(3, geb);
            TDateTime von = MonatAnfangPlusMonate(13, geb);
            if (reihe.Betreuung == 'K') {
                beitrag = fBeitragKita;
                gruppe = gruppen[1];
                aufnahme = MonatAnfangPlusMonate(36, geb);
                anmeldung = MonateAddieren(33, geb);
                von = MonatAnfangPlusMonate(37, geb);
            } else if (reihe.Betreuung == 'H') {
                beitrag = fBeitragHort;
                gruppe = gruppen[2];
                aufnahme = SchuleintrittNW(geb) + 1;
                anmeldung = MonateAddieren(33, geb);
                von = MonatAnfang(aufnahme);
            }
            _SetKindAnmeldung(kind, beitrag, kita, anmeldung, aufnahme);
            const int vertrag = _NeuerVertrag(h.Elt, kind, beitrag, kita, QStringLiteral("B"), von);
            _SetKindHisInt(vertrag, QStringLiteral("NACHGRUPPE"), gruppe);
            _InsKindGruppe(kind, von, TDateTime(), gruppe);
            if (vertrag % 4 == 0) {
                _SetKindHisStr(vertrag, QStringLiteral("ZEITVON"), QStringLiteral("0800"));
                _SetKindHisStr(vertrag, QStringLiteral("ZEITBIS"), QStringLiteral("1600"));
            }
            for (const TPrognoseZeit &z : PrognoseZeiten)
                if (z.Rest == vertrag % 4)
                    _InsKindHisA(vertrag, z.Tag, TDateTime::encodeTime(z.VonH, z.VonM, 0),
                                 TDateTime::encodeTime(z.BisH, z.BisM, 0));
            _SetKindStr(_InsKind(h.Elt, name, geb, h.Eb1, false), QStringLiteral("STATUS"), QStringLiteral("G"));
        }
    }
    const int jahr = JahrVon(AktDatum());
    _NeueAnmeldungBeitragsart(QStringLiteral("WL_2008"), kita, jahr - 1, fBeitragKrippe);
    _NeueAnmeldungBeitragsart(QStringLiteral("WL_2007"), kita, jahr - 2, fBeitragKrippe);
    _NeueAnmeldungBeitragsart(QStringLiteral("WL_2006"), kita, jahr - 3, fBeitragKita);
    _NeuesKindStatusG(QStringLiteral("Kind in anderer Einrichtung"), jahr - 10);
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallMigration()
{
    _SetDemoDatum(QStringLiteral("01.01.2007"));
    const bool ergebnis = _TestfallBasis();
    _SetParHisInt(1, 3, QString());
    _SetParHisInt(2, 4, QString());
    const int kita = TestfallKita(1, QStringLiteral("Kita 0815"));
    int gruppen[3] = {};
    _NeueKitaBelegschaft(kita, gruppen[0], gruppen[1], gruppen[2]);
    for (const TMigrationHaushalt &m : MigrationHaushalte) {
        const THaushalt h = TestfallHaushaltZufall();
        const int kind = _InsKind(h.Elt, h.Name, _DD(2003), h.Eb1, false);
        const int personen[] = {kind, h.Eb1, h.Eb2};
        for (int p = 0; p < 3; ++p) {
            const std::pair<const char *, std::pair<int, int>> werte[] = {{"STAATSANG", {fStaatsang, fStaatsangRu}},
                                                                          {"HERKUNFT", {fHerkunft, fHerkunftRu}},
                                                                          {"SPRACHE", {fSprache, fSpracheRu}}};
            for (const auto &[feld, wert] : werte) {
                const bool fremd = m.Person == p && QLatin1String(m.Feld) == QLatin1String(feld);
                const int id = fremd ? wert.second : wert.first;
                if (p == 0)
                    _SetKindInt(personen[p], QString::fromLatin1(feld), id);
                else
                    _SetAdrInt(personen[p], QString::fromLatin1(feld), id);
            }
        }
        _NeuerVertragText(h.Elt, kind, fBeitragKita, kita, QStringLiteral("B"), QStringLiteral("01.08.2006"));
        _InsKindGruppeText(kind, QStringLiteral("01.08.2006"), QString(), gruppen[m.Gruppe - 1]);
    }
    return ergebnis;
}

bool TdmDemoTestfaelle::_TestfallAenderungsliste()
{
    _SetDemoDatum(QString());
    const bool ergebnis = _TestfallBasis();
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("SEPA-2in1"));
    _SetParInt(QStringLiteral("MICOSBELEGNUMMER"), 0);
    _SetBeiOrtBVModus(1);
    _SetBezahlen(false);
    const int kita = TestfallKita(2);
    TestfallZahler(QStringLiteral("Zahler Jugendamt"));
    const TDateTime geb = _GebVonBis(QStringLiteral("K")).Geb;
    const TDateTime a = AktMonatAnfang();
    const TDateTime a6 = StatistikMonate(a, -6);
    const TDateTime folgemonat = AktFolgemonatAnfang();
    const TDateTime monatsende = AktMonatEnde();
    const TDateTime mitte = a + 14, ende2 = MonatEnde(MonateAddieren(1, AktDatum()));
    const TDateTime vorvor = StatistikMonate(a, -2) - 1;
    const QString ab = QStringLiteral(" - Abmeldung zum "), mitteText = QStringLiteral(" Monatsmitte");
    const QString monat = DateToMMYYSlash(AktDatum());

    const THaushalt h = TestfallHaushaltZufall();
    // One child of the household: its label, its contracts "B" from Von and "U" from Um (none
    // when not set), its second contract "B" from Von2 and its leaving at Ab.
    struct TFall {
        QString Kurz;
        TDateTime Von, Um, Von2, Ab;
    };
    const TFall faelle[] = {
        {QStringLiteral("01 - Keine Änderung"), a6, {}, {}, {}},
        {QStringLiteral("02 - Aufnahme zum ") + StatistikDatum(a), a, {}, {}, {}},
        {QStringLiteral("03 - Ummeldung zum ") + StatistikDatum(folgemonat), a6, folgemonat, {}, {}},
        {QStringLiteral("04") + ab + StatistikDatum(monatsende), a6, {}, {}, monatsende},
        {QStringLiteral("05") + ab + StatistikDatum(a - 1), a6, {}, {}, a - 1},
        {QStringLiteral("06") + ab + StatistikDatum(ende2), a6, {}, {}, ende2},
        {QStringLiteral("07 - Ummeldung zum ") + StatistikDatum(mitte) + mitteText, a6, mitte, {}, {}},
        {QStringLiteral("08") + ab + StatistikDatum(mitte) + mitteText, a6, {}, {}, mitte},
        {QStringLiteral("09") + ab + StatistikDatum(vorvor), a6, {}, {}, vorvor},
        {QStringLiteral("10 - Aufnahme und Abmeldung ") + monat, a, {}, {}, monatsende},
        {QStringLiteral("11 - Ummeldung und Abmeldung ") + monat, a6, {}, a, monatsende},
    };
    for (const TFall &fall : faelle) {
        const int kind = _InsKind(h.Elt, h.Name, geb, h.Eb1, false);
        _SetKindStr(kind, QStringLiteral("KURZ"), fall.Kurz);
        _NeuerVertrag(h.Elt, kind, fBeitragKita, kita, QStringLiteral("B"), fall.Von);
        if (fall.Um.isSet())
            _NeuerVertrag(h.Elt, kind, fBeitragKita, kita, QStringLiteral("U"), fall.Um);
        if (fall.Von2.isSet())
            _NeuerVertrag(h.Elt, kind, fBeitragKita, kita, QStringLiteral("B"), fall.Von2);
        if (fall.Ab.isSet())
            _InsAbgang(h.Elt, kind, kita, fall.Ab);
    }
    // Before the four changes below every address and child is dated back to A6, so that the
    // list finds only the changes of the labels.
    SetSQL(qu, QStringLiteral("UPDATE QJ_ADR SET ADR_GEAENDERT=:DATUM, BANK_GEAENDERT=:DATUM"));
    SetParamDate(qu, QStringLiteral("DATUM"), a6);
    ExecQuery(qu);
    SetSQL(qu, QStringLiteral("UPDATE QJ_KIND SET DATADRVON=:DATUM, DATNAMVON=:DATUM"));
    SetParamDate(qu, QStringLiteral("DATUM"), a6);
    ExecQuery(qu);
    qu.close();

    for (const TAenderung &aenderung : Aenderungen) {
        const QString kurz = QString::fromUtf8(aenderung.Kurz);
        const THaushalt haushalt = TestfallHaushalt(kurz);
        for (const int eb : {haushalt.Eb1, haushalt.Eb2}) {
            _SetAdrDatum(eb, QStringLiteral("ADR_GEAENDERT"), a6);
            _SetAdrDatum(eb, QStringLiteral("BANK_GEAENDERT"), a6);
        }
        const int kind = _InsKind(haushalt.Elt, kurz, geb, haushalt.Eb1, false);
        _SetKindStr(kind, QStringLiteral("KURZ"), kurz);
        _SetKindDatum(kind, QStringLiteral("DATNAMVON"), a6);
        _SetKindDatum(kind, QStringLiteral("DATADRVON"), a6);
        _NeuerVertrag(haushalt.Elt, kind, fBeitragKita, kita, QStringLiteral("B"), a6);
        const QString feld = QString::fromLatin1(aenderung.Feld);
        if (aenderung.AmKind)
            _SetKindDatum(kind, feld, a + 15);
        else
            _SetAdrDatum(haushalt.Eb1, feld, a + 15);
    }
    return ergebnis;
}
