// Sample fee locations, fee kinds and fee tables: single rows and the ready-made schemes of the
// sample sets (by child for full and half days, by weekly hours and children, after-school
// care by child and daily hours). Every value bound, in the caller's transaction.

#include "dm_Demo.h"

#include "dm_OT.h"
#include "vz7_fib.h"

namespace {

// The build number a period of the fee table records.
constexpr int BeitragProgVersion = 2536;
constexpr int BeitragOrtListe = 9;
// 999,999.99, the upper income limit of a band that is meant to be open at the top.
const Currency BeitragEkMax = Currency::fromCents(99999999);

// Splits at single blanks and keeps empty parts, so a doubled or trailing blank would become an
// empty column name. Where a list is spread over several literals, exactly one blank belongs at
// each seam.
QStringList BeitragSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }
void BeitragText(FbQuery &q, const char *Name, const QString &Wert) { SetParamString(q, QString::fromLatin1(Name), Wert); }
// For ids of other tables. It binds through a different setter than BeitragZahl, which is for
// plain figures that must be stored as a number, also when they are 0.
void BeitragRef(FbQuery &q, const char *Name, int Wert) { SetParamInteger(q, QString::fromLatin1(Name), Wert); }
void BeitragZahl(FbQuery &q, const char *Name, int Wert) { SetParamIntegerNotNull(q, QString::fromLatin1(Name), Wert); }
void BeitragFaktor(FbQuery &q, const char *Name, double Wert) { SetParamFloat(q, QString::fromLatin1(Name), Wert); }
void BeitragBetrag(FbQuery &q, const char *Name, Currency Wert) { SetParamCurrency(q, QString::fromLatin1(Name), Wert); }
void BeitragJN(FbQuery &q, const char *Name, bool Wert) { SetParamJN(q, QString::fromLatin1(Name), Wert); }

// Two bands of a fee kind of the full-day/half-day scheme.
struct TBeitragGTHT {
    const char *Art;
    const char *Bez;
    // In cents; becomes FIXBETRAG of the upper income band.
    qint64 FixCent;
    // Becomes FAKTOR2 of the upper band; the lower band has 1 there.
    double Faktor2;
};
// The fixed amount falls by 39.00 from child to child: 190.00, 151.00, 112.00. Half days use the
// same amounts and differ from full days in the factor 0.8333 alone.
constexpr TBeitragGTHT BeitragGTHT[] = {
    {"GT-1", "Ganztags 1. Kind", 19000, 1.0},   {"GT-2", "Ganztags 2. Kind", 15100, 1.0},
    {"GT-3", "Ganztags 3. Kind", 11200, 1.0},   {"HT-1", "Halbtags 1. Kind", 19000, 0.8333},
    {"HT-2", "Halbtags 2. Kind", 15100, 0.8333}, {"HT-3", "Halbtags 3. Kind", 11200, 0.8333},
};

// The one band of a fee kind of the hours scheme, by care kind and weekly hours.
struct TBeitragStunden {
    char Betreuung;
    int Stunden;
    // Both in cents.
    qint64 BeitragCent, FixCent;
    double Faktor2;
};
// FixCent and Faktor2 rise by a fifth of the 30-hour value for every 10 hours: for U 201.00,
// 241.20, 281.40 and 0.06, 0.072, 0.084. BeitragCent does not follow this rule, so a new row
// cannot be derived from the others in full.
constexpr TBeitragStunden BeitragStundenTabelle[] = {
    {'U', 30, 1800, 20100, 0.06},  {'U', 40, 2400, 24120, 0.072},  {'U', 50, 3000, 28140, 0.084},
    {'K', 30, 1600, 15745, 0.047}, {'K', 40, 2100, 18894, 0.0564}, {'K', 50, 2800, 22043, 0.0658},
};
// Indexed with the number of children minus 1; must have an entry for each count the loop in
// _NeueBeitraegeStunden runs through.
constexpr double BeitragKinderFaktor[] = {1.0, 0.9, 0.8};

struct TBeitragHort {
    const char *Art;
    const char *Bez;
    // Stored in the opposite order: Kindfaktor goes to FAKTOR2 and Stundenfaktor to FAKTOR3.
    double Stundenfaktor, Kindfaktor;
};
// Three ranges of daily hours (0.85, 1.00, 1.15) combined with three ranks of the child (1.00,
// 0.85, 0.70).
constexpr TBeitragHort BeitragHort[] = {
    {"H1-04", "Hort 1. Kind bis 4 Stunden", 0.85, 1.00},   {"H2-04", "Hort 2. Kind bis 4 Stunden", 0.85, 0.85},
    {"H3-04", "Hort 3. Kind bis 4 Stunden", 0.85, 0.70},   {"H1-46", "Hort 1. Kind 4 bis 6 Stunden", 1.00, 1.00},
    {"H2-46", "Hort 2. Kind 4 bis 6 Stunden", 1.00, 0.85}, {"H3-46", "Hort 3. Kind 4 bis 6 Stunden", 1.00, 0.70},
    {"H1-60", "Hort 1. Kind über 6 Stunden", 1.15, 1.00},  {"H2-60", "Hort 2. Kind über 6 Stunden", 1.15, 0.85},
    {"H3-60", "Hort 3. Kind über 6 Stunden", 1.15, 0.70},
};

// Builds the key of a fee kind, with the hours in two digits: U, 30 and 2 give U30_K2.
// _NeueBeitraegeStunden writes it and _GetBeitragIDStunden searches for it, so both have to go
// through this function.
QString BeitragStundenArt(const QString &Betreuung, int Stunden, int Kinder)
{
    return Betreuung + QStringLiteral("%1_K%2").arg(Stunden, 2, 10, QLatin1Char('0')).arg(Kinder);
}

// The limits include the value itself: 40 is still "bis 40", 50 falls into the last text. The
// texts end in a blank because the next part of the name follows directly.
QString BeitragStundenText(int Stunden)
{
    if (Stunden <= 30)
        return QStringLiteral("bis 30 Stunden ");
    if (Stunden <= 40)
        return QStringLiteral("bis 40 Stunden ");
    return QStringLiteral("über 40 Stunden ");
}

// Whatever is not 1 or 2 gets the last text; the caller passes 1 to 3.
QString BeitragKinderText(int Kinder)
{
    if (Kinder == 1)
        return QStringLiteral("1 Kind ");
    if (Kinder == 2)
        return QStringLiteral("2 Kinder ");
    return QStringLiteral("ab 3 Kinder ");
}

// Knows just the care kinds of BeitragStundenTabelle. A further kind in that table needs its text
// here, or its name will begin with question marks.
QString BeitragBetreuungText(const QString &Betreuung)
{
    if (Betreuung == QLatin1String("U"))
        return QStringLiteral("Krippe ");
    if (Betreuung == QLatin1String("K"))
        return QStringLiteral("Kita ");
    return QStringLiteral("???");
}

}  // namespace

int TdmDemo::_GetBeitabort(const QString &Kurz, const QString &Bez) { return _GetUnivers(BeitragOrtListe, Kurz, Bez); }

// Creates the period of a fee location; the returned id is the BeiOrtId under which the fee-table
// rows are filed. Every column in the list needs its binding in the lambda, so the two have to be
// changed together.
int TdmDemo::_InsBeiOrt(int OrtId, int InfomaTag, TDateTime Von, TDateTime Bis, bool Einkommen, bool Personen,
                        bool OhneBeitrag, bool OhneEltHis, double ZusBetr, double Verpfleg)
{
    return Einfuegen(QStringLiteral("QJ_BEIORT"),
                     BeitragSpalten("ORT_ID VON BIS ZUSBETR VERPFLEG EINKOMMEN PERSONEN OHNEBEITRAG OHNEELTHIS "
                                    "INFOMATAG PROGVERSION"),
                     [&](FbQuery &q, int) {
                         BeitragRef(q, "ORT_ID", OrtId);
                         SetParamDate(q, QStringLiteral("VON"), Von);
                         SetParamDate(q, QStringLiteral("BIS"), Bis);
                         BeitragFaktor(q, "ZUSBETR", ZusBetr);
                         BeitragFaktor(q, "VERPFLEG", Verpfleg);
                         BeitragJN(q, "EINKOMMEN", Einkommen);
                         BeitragJN(q, "PERSONEN", Personen);
                         BeitragJN(q, "OHNEBEITRAG", OhneBeitrag);
                         BeitragJN(q, "OHNEELTHIS", OhneEltHis);
                         BeitragZahl(q, "INFOMATAG", InfomaTag);
                         BeitragZahl(q, "PROGVERSION", BeitragProgVersion);
                     });
}

// Sets just the four basic columns, the short counterpart of _InsBeitragVoll.
int TdmDemo::_InsBeitrag(int OrtId, const QString &Betreuung, const QString &Art, const QString &Bez)
{
    return Einfuegen(QStringLiteral("QJ_BEITRAG"), BeitragSpalten("ORT_ID BETREUUNG ART BEZ"), [&](FbQuery &q, int) {
        BeitragRef(q, "ORT_ID", OrtId);
        BeitragText(q, "BETREUUNG", Betreuung);
        BeitragText(q, "ART", Art);
        BeitragText(q, "BEZ", Bez);
    });
}

int TdmDemo::_InsBeitragVoll(int OrtId, const QString &Betreuung, const QString &Art, const QString &Bez,
                             const QString &Bez2, double Personal, const QString &StaZeit, bool StaFrueh, bool StaSpaet,
                             bool StaEssen, bool StaIntegr, int StaBerlin, int Stunden, const QString &StundenKurz,
                             const QString &ErmGrund, double Personal2, double Personal3, int StaBerlinP,
                             int StaDresdenP, int StaBrandenburgP, int MbPlatzart)
{
    return Einfuegen(
        QStringLiteral("QJ_BEITRAG"),
        BeitragSpalten("ORT_ID BETREUUNG ART BEZ BEZ2 PERSONAL STA_ZEIT STA_FRUEH STA_SPAET STA_ESSEN STA_INTEGR "
                       "STA_BERLIN STUNDEN STUNDENKURZ ERMGRUND PERSONAL2 PERSONAL3 STA_BERLIN_P STA_DRESDEN_P "
                       "STA_BRANDENBURG_P MB_PLATZART MB_WSTUNDEN MB_WTAGE"),
        [&](FbQuery &q, int) {
            BeitragRef(q, "ORT_ID", OrtId);
            BeitragText(q, "BETREUUNG", Betreuung);
            BeitragText(q, "ART", Art);
            BeitragText(q, "BEZ", Bez);
            BeitragText(q, "BEZ2", Bez2);
            BeitragFaktor(q, "PERSONAL", Personal);
            BeitragText(q, "STA_ZEIT", StaZeit);
            BeitragJN(q, "STA_FRUEH", StaFrueh);
            BeitragJN(q, "STA_SPAET", StaSpaet);
            BeitragJN(q, "STA_ESSEN", StaEssen);
            BeitragJN(q, "STA_INTEGR", StaIntegr);
            BeitragZahl(q, "STA_BERLIN", StaBerlin);
            BeitragZahl(q, "STUNDEN", Stunden);
            BeitragText(q, "STUNDENKURZ", StundenKurz);
            BeitragText(q, "ERMGRUND", ErmGrund);
            BeitragFaktor(q, "PERSONAL2", Personal2);
            BeitragFaktor(q, "PERSONAL3", Personal3);
            BeitragZahl(q, "STA_BERLIN_P", StaBerlinP);
            BeitragZahl(q, "STA_DRESDEN_P", StaDresdenP);
            BeitragZahl(q, "STA_BRANDENBURG_P", StaBrandenburgP);
            BeitragRef(q, "MB_PLATZART", MbPlatzart);
            // Stunden is taken as hours per day here, and a week has five days: 8 gives 40 hours a
            // week. _NeueBeitraegeStunden stores weekly hours in the same STUNDEN column, but does
            // not go through this method.
            BeitragZahl(q, "MB_WSTUNDEN", 5 * Stunden);
            BeitragZahl(q, "MB_WTAGE", 5);
        });
}

int TdmDemo::_InsBeiTab(int BeiOrtId, int BeitragId, Currency EkVon, Currency EkBis, Currency Beitrag, double Faktor,
                        const QString &CalcModus, Currency FixBetrag, const QString &MonBeiFrei, Currency Ungekuerzt)
{
    return Einfuegen(QStringLiteral("QJ_BEITAB"),
                     BeitragSpalten("BEIORT_ID BEITRAG_ID EKVON EKBIS BEITRAG FAKTOR CALCMODUS FIXBETRAG MONBEIFREI "
                                    "UNGEKUERZT UNGUELTIG"),
                     [&](FbQuery &q, int) {
                         BeitragRef(q, "BEIORT_ID", BeiOrtId);
                         BeitragRef(q, "BEITRAG_ID", BeitragId);
                         BeitragBetrag(q, "EKVON", EkVon);
                         BeitragBetrag(q, "EKBIS", EkBis);
                         BeitragBetrag(q, "BEITRAG", Beitrag);
                         BeitragFaktor(q, "FAKTOR", Faktor);
                         BeitragText(q, "CALCMODUS", CalcModus);
                         BeitragBetrag(q, "FIXBETRAG", FixBetrag);
                         BeitragText(q, "MONBEIFREI", MonBeiFrei);
                         BeitragBetrag(q, "UNGEKUERZT", Ungekuerzt);
                         // The column is in the list, so its parameter has to be given a value
                         // even though a new row leaves it empty.
                         q.param(QStringLiteral("UNGUELTIG")).setNull();
                     });
}

int TdmDemo::_InsBeiTabFaktoren(int BeiOrtId, int BeitragId, Currency EkVon, Currency EkBis, Currency Beitrag,
                                double Faktor, double Faktor2, double Faktor3, const QString &CalcModus,
                                Currency FixBetrag, const QString &MonBeiFrei, Currency Ungekuerzt)
{
    // The row is inserted first, because the two further factors are written to it by id.
    // _SetBeitabBetrag takes a Currency, hence the conversion of the factors, which limits them to
    // the decimals Currency can hold.
    const int id =
        _InsBeiTab(BeiOrtId, BeitragId, EkVon, EkBis, Beitrag, Faktor, CalcModus, FixBetrag, MonBeiFrei, Ungekuerzt);
    _SetBeitabBetrag(id, QStringLiteral("FAKTOR2"), Currency::fromDouble(Faktor2));
    _SetBeitabBetrag(id, QStringLiteral("FAKTOR3"), Currency::fromDouble(Faktor3));
    return id;
}

// Returns the lowest ID when the key occurs more than once at the location, and 0 when it does not
// occur.
int TdmDemo::_GetBeitragID(int OrtId, const QString &Art)
{
    SetSQL(qu, QStringLiteral("SELECT B.ID FROM QJ_BEITRAG B WHERE B.ORT_ID = :ORT_ID AND B.ART = :ART ORDER BY B.ID"));
    qu.param(QStringLiteral("ORT_ID")).setInt(OrtId);
    qu.param(QStringLiteral("ART")).setText(Art);
    ExecQuery(qu);
    const int id = qu.eof() ? 0 : qu.field(0).asInt();
    qu.close();
    return id;
}

// Finds the fee kinds made by _NeueBeitraegeStunden, so Stunden must be one of its steps 30, 40 or
// 50 and Kinder 1 to 3; other values give a key that method never writes.
int TdmDemo::_GetBeitragIDStunden(int OrtId, const QString &Betreuung, int Stunden, int Kinder)
{
    return _GetBeitragID(OrtId, BeitragStundenArt(Betreuung, Stunden, Kinder));
}

int TdmDemo::_NeueBeitragsartStunden(int OrtId, int BeiOrtId, const QString &Betreuung, const QString &Art,
                                     const QString &Bez, Currency Grundbetrag, double Personal, int Stunden,
                                     int StaBrandenburgP)
{
    // The value for STA_BRANDENBURG_P is also stored as text in BEZ2.
    const int id = _InsBeitragVoll(OrtId, Betreuung, Art, Bez, QString::number(StaBrandenburgP), Personal,
                                   QStringLiteral("G"), true, true, true, false, 0, Stunden,
                                   QString::number(Stunden) + QStringLiteral(" Stunden"),
                                   QStringLiteral("Nicht ermäßigt"), 0, 0, 0, 0, StaBrandenburgP, 0);
    const Currency ungekuerzt = Grundbetrag * 2;
    // Five quarters of the base amount in whole raw units; adding 2 before dividing by 4 rounds to
    // the nearest unit. Raw 102 gives 512 / 4 = 128 for 127.5, raw 101 gives 507 / 4 = 126 for
    // 126.25. This holds for amounts that are not negative.
    const Currency erhoeht = Currency::fromRaw((Grundbetrag.raw() * 5 + 2) / 4);
    _InsBeiTab(BeiOrtId, id, Currency(), Currency::fromCents(1999999), Grundbetrag, 1, QStringLiteral("N"), Currency(),
               QString(), ungekuerzt);
    _InsBeiTab(BeiOrtId, id, Currency(20000), BeitragEkMax, erhoeht, 1, QStringLiteral("N"), Currency(), QString(),
               ungekuerzt);
    return id;
}

// Returns the id of the new period, so that the caller can add further fee-table rows to it.
int TdmDemo::_NeuerBeitragsortGTHT(int OrtId, TDateTime Von, TDateTime Bis)
{
    const int beiOrt = _InsBeiOrt(OrtId, 15, Von, Bis, true, false, false, false, 1, 1);
    _NeueBeitraegeGTHT(OrtId, beiOrt);
    return beiOrt;
}

void TdmDemo::_NeueBeitraegeGTHT(int OrtId, int BeiOrtId)
{
    for (const TBeitragGTHT &b : BeitragGTHT) {
        const int id = _InsBeitrag(OrtId, QStringLiteral("K"), QString::fromLatin1(b.Art), QString::fromUtf8(b.Bez));
        // Up to 1,130.00 of income both the fee and the fixed amount are zero. The next band
        // begins one cent higher, so no income falls between the two.
        _InsBeiTabFaktoren(BeiOrtId, id, Currency(), Currency(1130), Currency(), 1, 1, 1, QStringLiteral("N"),
                           Currency(), QString(), Currency());
        // Here FAKTOR is 0.13 and the mode J; the fixed amount and the second factor come from the
        // table and tell the six fee kinds apart.
        _InsBeiTabFaktoren(BeiOrtId, id, Currency::fromCents(113001), Currency::fromCents(99999900), Currency(), 0.13,
                           b.Faktor2, 1, QStringLiteral("J"), Currency::fromCents(b.FixCent), QString(), Currency());
    }
}

void TdmDemo::_NeuerBeitragsortStunden(int OrtId, TDateTime Von, TDateTime Bis)
{
    _NeueBeitraegeStunden(OrtId, _InsBeiOrt(OrtId, 15, Von, Bis, true, false, false, false, 1, 1));
}

// Makes a fee kind for every row of the table and for 1, 2 and 3 children, 18 in all, each with a
// single band from zero to the highest income.
void TdmDemo::_NeueBeitraegeStunden(int OrtId, int BeiOrtId)
{
    for (const TBeitragStunden &s : BeitragStundenTabelle) {
        const QString betreuung(QLatin1Char(s.Betreuung));
        for (int kinder = 1; kinder <= 3; ++kinder) {
            const QString stundenText = BeitragStundenText(s.Stunden);
            // Inserted directly instead of through _InsBeitrag because the hours and their short
            // text belong to the row as well.
            const int id = Einfuegen(QStringLiteral("QJ_BEITRAG"),
                                     BeitragSpalten("BETREUUNG ART BEZ ORT_ID STUNDEN STUNDENKURZ"), [&](FbQuery &q, int) {
                                         BeitragText(q, "BETREUUNG", betreuung);
                                         BeitragText(q, "ART", BeitragStundenArt(betreuung, s.Stunden, kinder));
                                         BeitragText(q, "BEZ", BeitragBetreuungText(betreuung) + stundenText +
                                                                   BeitragKinderText(kinder));
                                         BeitragRef(q, "ORT_ID", OrtId);
                                         BeitragZahl(q, "STUNDEN", s.Stunden);
                                         BeitragText(q, "STUNDENKURZ", stundenText);
                                     });
            // For U with 30 hours and two children the row U30_K2 gets the fee 18.00, the fixed
            // amount 201.00 and the factors 0.73, 0.06 and 0.9.
            _InsBeiTabFaktoren(BeiOrtId, id, Currency(), BeitragEkMax, Currency::fromCents(s.BeitragCent), 0.73,
                               s.Faktor2, BeitragKinderFaktor[kinder - 1], QStringLiteral("K"),
                               Currency::fromCents(s.FixCent), QString(), Currency());
        }
    }
}

void TdmDemo::_NeueHortBeitraege(int OrtId, int BeiOrtId)
{
    for (const TBeitragHort &h : BeitragHort) {
        // The names contain umlauts and are read as UTF-8; the keys are plain ASCII, for which
        // Latin-1 is enough.
        const int id = _InsBeitrag(OrtId, QStringLiteral("H"), QString::fromLatin1(h.Art), QString::fromUtf8(h.Bez));
        // Holds what the eleven bands of a fee kind have in common; limits and first factor vary.
        // The argument order matters: for H3-46 the child factor 0.70 comes second and the hours
        // factor 1.00 third.
        const auto band = [&](Currency Von, Currency Bis, double Faktor) {
            _InsBeiTabFaktoren(BeiOrtId, id, Von, Bis, Currency(), Faktor, h.Kindfaktor, h.Stundenfaktor,
                               QStringLiteral("S"), Currency(15), QString(), Currency());
        };
        band(Currency(), Currency(700), 0);
        // Nine bands of 250.00 each: the first runs from 700.01 to 950.00 with 0.33, the last from
        // 2,700.01 to 2,950.00 with 1.13. The band after the loop continues at 2,950.01 with 1.23,
        // so a change to the number or width of the steps must move its start too.
        for (int stufe = 0; stufe < 9; ++stufe)
            band(Currency::fromCents(70001 + stufe * 25000), Currency::fromCents(95000 + stufe * 25000),
                 0.33 + 0.1 * stufe);
        band(Currency::fromCents(295001), Currency::fromCents(99999900), 1.23);
    }
}
