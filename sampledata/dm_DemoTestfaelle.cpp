// The named test cases: the dispatch by set id, the common base step and the steps that the
// cases repeat.

#include "dm_DemoTestfaelle.h"

#include "BundeslandAbfrage.h"
#include "Exceptions.h"
#include "vz7_date.h"
#include "vz7_str.h"

namespace {

// A fee kind of the base step: on the first period by weekly hours (two income bands), on the
// second one row over every income. Names keep their trailing blanks.
struct TTestfallBeitrag {
    // A pointer to the member that keeps the fee kind's id. It lets one loop in _TestfallBasis
    // fill the fields and a second loop read them back without naming each one.
    int TdmDemoTestfaelle::*Feld;
    int Gruppe;
    int Stunden;
    double Personal;
    // The amount for the first period. It differs from BeitragCent, the second period's fee, by a
    // single letter in the name.
    qint64 BetragCent;
    const char *Bez;
    // Differs in each row, while Betreuung is shared: "K", "G" and "G_Null" are three fee kinds of
    // the same care "K".
    const char *Art;
    const char *Betreuung;
    qint64 BeitragCent, UngekuerztCent;  // the second period's row
};

constexpr TTestfallBeitrag TestfallBeitraege[] = {
    {&TdmDemoTestfaelle::fBeitragKrippe, 1, 9, 0.1140, 10000, "Krippe ganztags      ", "U", "U", 11000, 22000},
    {&TdmDemoTestfaelle::fBeitragKita, 4, 9, 0.0620, 8000, "Kindertagesstätte    ", "K", "K", 9000, 18000},
    {&TdmDemoTestfaelle::fBeitragKindergarten, 4, 9, 0.0620, 7000, "Kindergarten         ", "G", "K", 8000, 16000},
    {&TdmDemoTestfaelle::fBeitragHort, 7, 6, 0.0400, 5000, "Hort ganztags        ", "H", "H", 6000, 12000},
    {&TdmDemoTestfaelle::fBeitragKindergartenFrei, 4, 9, 0.0620, 0, "Kindergarten beitragsfrrei", "G_Null", "K", 0,
     16000},
};

// The migration flags of the statistics, all switched on for the cases.
constexpr const char *TestfallMigration[] = {
    "KMIGRATION_STAATSANG", "KMIGRATION_SPRACHE", "KMIGRATION_HERKUNFT",
    "1MIGRATION_STAATSANG", "1MIGRATION_SPRACHE", "1MIGRATION_HERKUNFT",
    "2MIGRATION_STAATSANG", "2MIGRATION_SPRACHE", "2MIGRATION_HERKUNFT",
};

// The five corrections of the working month: text, amount, position kind.
struct TTestfallKorrektur {
    const char *Text;
    // Signed: a negative amount is a credit to the household.
    qint64 BetragCent;
    const char *PosArt;
};
// Each row has its own position kind and an amount of one repeated digit, so a position can be
// recognised in a list by its amount. Together they come to 77.77, as the -44.44 is taken off.
constexpr TTestfallKorrektur TestfallFuenf[] = {
    {"Büchergeld", 1111, "N"},       {"Mittagessen", 2222, "V"},     {"Getränkegeld", 3333, "G"},
    {"Erstattung Kur", -4444, "D"},  {"Zusatzbetreuung", 5555, "Z"},
};

// The tables hold UTF-8 with umlauts, as in "Büchergeld"; reading them as Latin-1 would garble the
// texts.
QString TestfallText(const char *Text) { return QString::fromUtf8(Text); }

}  // namespace

TdmDemoTestfaelle::TdmDemoTestfaelle(FbTransaction &Transaction) : TdmDemo(Transaction) {}

// The result is the case's own success. Ids without a case, among them 72 and 73 inside the range,
// give false and write nothing.
bool TdmDemoTestfaelle::Erzeugen(const TDemodaten_Record &Set)
{
    switch (Set.Nr) {
    case 48:
    case 49:
        return _TestfallOhneDaten();
    case 50:
        return _TestfallSEPAErstattung();
    case 51:
        return _TestfallSEPA2in1();
    case 52:
        return _TestfallEssengeldfreieMonate();
    case 53:
        return _TestfallKorrekturBezahlung();
    case 54:
        return _TestfallRueckwirkend1();
    case 55:
        return _TestfallRueckwirkend2();
    case 56:
        return _TestfallStandardzahlerEB2();
    case 57:
        return _TestfallTaggenau();
    case 58:
        return _TestfallKinderreich();
    case 59:
        return _TestfallPrognose();
    case 60:
        return _TestfallEssengeldEingabe();
    case 61:
        return _TestfallMigration();
    case 62:
        return _TestfallDienstplan();
    case 63:
        return _TestfallDienstplanZentrale();
    case 64:
        return _TestfallBuTEingabe();
    case 65:
        return _TestfallBuTAnwesenheit();
    case 66:
        return _TestfallBuTAnwesenheitDatev();
    case 67:
        return _TestfallPositionsarten();
    case 68:
        return _TestfallSEPARueckbuchung();
    case 69:
        return _TestfallAenderungsliste();
    case 70:
        return _TestfallEssengeldAnwesenheit();
    case 71:
        return _TestfallPostausgang();
    case 74:
        return _TestfallVerlegung();
    case 75:
        return _TestfallVerlegungZentrale();
    case 76:
        // Sets 76 and 77 run the same case and differ in the first argument alone.
        return _TestfallMahnlauf(1, 1, 1);
    case 77:
        return _TestfallMahnlauf(0, 1, 1);
    case 78:
        return _TestfallMicos();
    case 79:
        // This step and _Notizen return a number, where 0 means failure; the other cases already
        // return a bool.
        return _Kassenbuch2008() != 0;
    case 80:
        return _Kassenbuch2011();
    case 81:
        return _Notizen() != 0;
    default:
        return false;
    }
}

// These are the ids that Erzeugen sends to the two cash-book steps. If a cash-book set is added or
// renumbered there, this list has to follow.
bool TdmDemoTestfaelle::LeertKassenbuch(const TDemodaten_Record &Set) const
{
    return Set.Nr == 79 || Set.Nr == 80;
}

// The second step of the three sets that have one. For the rest there is nothing to do, which
// counts as success, whereas Erzeugen answers an unknown id with false.
bool TdmDemoTestfaelle::Nachbereiten(const TDemodaten_Record &Set)
{
    switch (Set.Nr) {
    case 55:
        return _TestfallRueckwirkendNachlauf();
    case 68:
        return _TestfallSEPANachlauf();
    case 78:
        return _TestfallMicosNachlauf();
    default:
        return true;
    }
}

// Fills the fields that the later steps read: fee place, periods, fee kinds, carrier, municipality
// and district. A case that uses TestfallKita or a household with MitBezirk needs this step first,
// or it would pass ids that were not set.
bool TdmDemoTestfaelle::_TestfallBasis()
{
    const bool ergebnis = _DemoInit(10) != 0;
    _SetParStr(QStringLiteral("ZBVFIBU"), QStringLiteral("DTA"));
    _SetParInt(QStringLiteral("HORTABGANGMODUS"), 1);
    for (const char *name : TestfallMigration)
        _SetParBool(QLatin1String(name), true);

    fBehinderungBSHG = _GetUnivers(17, QStringLiteral("B"), QStringLiteral("Behinderung nach BSHG"));
    fBehinderungKJHG = _GetUnivers(17, QStringLiteral("K"), QStringLiteral("Behinderung nach KJHG"));
    // Both fee-table periods hang on this place, so it has to exist before them.
    fBeitabort = _GetBeitabort(QStringLiteral("Test_01"), QStringLiteral("Standardstadt 01"));

    // The fee table changes on 1 September of the working day-care year. The outer bounds lie
    // ten years around the working year also for a case written for an earlier year.
    const TDateTime wechsel = MonateAddieren(1, AktKitajahrAnfang());
    // Ends on the day before the change, 31 August for a day-care year from 1 August. The second
    // period starts on the change day itself, so the two meet without a gap or an overlap.
    fBeiOrt1 = _InsBeiOrt(fBeitabort, 15, TestfallVerschoben(fDatumMin), wechsel - 1, false, false, false, false,
                          1.0, 1.0);
    // Creates the fee kinds together with their rows for the first period and stores the new ids.
    // The loop for the second period depends on these ids and must stay behind it.
    for (const TTestfallBeitrag &b : TestfallBeitraege)
        this->*b.Feld = _NeueBeitragsartStunden(fBeitabort, fBeiOrt1, TestfallText(b.Betreuung), TestfallText(b.Art),
                                                TestfallText(b.Bez), Currency::fromCents(b.BetragCent), b.Personal,
                                                b.Stunden, b.Gruppe);
    fBeiOrt2 = _InsBeiOrt(fBeitabort, 15, wechsel, TestfallVerschoben(fDatumMax), false, false, false, false, 1.0, 1.0);
    // Adds rows to the existing fee kinds instead of making new ones, so a contract keeps its fee
    // kind across the change and just its amount moves. The upper income limit is 999999.99.
    for (const TTestfallBeitrag &b : TestfallBeitraege)
        _InsBeiTab(fBeiOrt2, this->*b.Feld, Currency(), Currency::fromCents(99999999),
                   Currency::fromCents(b.BeitragCent), 1.0, QStringLiteral("N"), Currency(), QString(),
                   Currency::fromCents(b.UngekuerztCent));

    fTraeger = _GetAdr(QStringLiteral("T"), QStringLiteral("Standard Träger"));
    _GetUnivers(39, QStringLiteral("102"), QString());
    fGemeinde = _GetAdr(QStringLiteral("G"), QStringLiteral("Gemeinde Standardstadt"));
    fKreis = _GetAdr(QStringLiteral("C"), QStringLiteral("Landkreis Standardkreis"));
    // Needs both addresses, so it comes after the municipality and the district have been made.
    _SetAdrInt(fGemeinde, QStringLiteral("LANDKREIS_ID"), fKreis);
    // The outcome of _DemoInit alone; the later steps do not change it.
    return ergebnis;
}

// Uses the state currently selected, not the fixed state 10 of _TestfallBasis, and adds no fee
// place, carrier or municipality.
bool TdmDemoTestfaelle::_TestfallOhneDaten()
{
    return _DemoInit(BundeslandAbfrage::current().Frage().Nr()) != 0;
}

// --- Steps the cases repeat -------------------------------------------------------------------

int TdmDemoTestfaelle::TestfallKita(int Nr, const QString &Name)
{
    // An empty name is replaced by one built from the number: 501 becomes "Testkita 501".
    const QString kurz = Name.isEmpty() ? QStringLiteral("Testkita %1").arg(Nr) : Name;
    return _NeueKita(Nr, kurz, fBeitabort, fTraeger, 0, 0, 0, 0, QString(), QString());
}

// The payer gets its bank details at once, so a case can use the returned id without a further
// step.
int TdmDemoTestfaelle::TestfallZahler(const QString &Name)
{
    const int zahler = _GetAdr(QStringLiteral("Z"), Name);
    _SetBankDemo(zahler, QStringLiteral("L"));
    return zahler;
}

TdmDemoTestfaelle::THaushalt TdmDemoTestfaelle::TestfallHaushalt(const QString &Name, bool MitBezirk)
{
    // The fee location is a code-list entry, not an address: the guardians take the town of
    // the municipality that lies in the location's district.
    THaushalt h;
    h.Name = Name;
    // The call also fills in both guardians' ids, which the child and contract steps take from the
    // household. Without MitBezirk the municipality is passed as 0.
    h.Elt = _NeueEltern(Name, h.Eb1, h.Eb2, MitBezirk ? fGemeinde : 0);
    return h;
}

TdmDemoTestfaelle::THaushalt TdmDemoTestfaelle::TestfallHaushaltZufall(bool MitBezirk)
{
    return TestfallHaushalt(_ZufallNachname(), MitBezirk);
}

// For a case that needs a fixed birthday. It returns just the child's id, so the case has to
// choose the contract dates itself; TestfallKindBetreuung supplies them along with the child.
int TdmDemoTestfaelle::TestfallKind(const THaushalt &H, const QString &GebText)
{
    return _InsKindText(H.Elt, H.Name, GebText, H.Eb1, false);
}

// Derives birthday, start and end from the kind of care and leaves the rest to the overload below,
// which a case can also call with dates it has adjusted.
TdmDemoTestfaelle::TKindZeitraum TdmDemoTestfaelle::TestfallKindBetreuung(const THaushalt &H, const QString &Betreuung)
{
    return TestfallKindBetreuung(H, _GebVonBis(Betreuung));
}

TdmDemoTestfaelle::TKindZeitraum TdmDemoTestfaelle::TestfallKindBetreuung(const THaushalt &H,
                                                                          const TDemoGebVonBis &Daten)
{
    // The start and end are not stored with the child here. They travel in the result to
    // TestfallVertragZeitraum, which uses them for the contract.
    return {_InsKind(H.Elt, H.Name, Daten.Geb, H.Eb1, false), Daten.Von, Daten.Bis};
}

int TdmDemoTestfaelle::TestfallVertragZeitraum(const THaushalt &H, const TKindZeitraum &K, int BeitragId, int KitaId,
                                               const QString &Status, Currency Essengeld)
{
    return _NeuerVertrag(H.Elt, K.Kind, BeitragId, KitaId, Status, K.Von, K.Bis, Essengeld);
}

// Throws instead of returning false, so a case cannot carry on with an unfinished yearly run by
// overlooking a result. The message names the child.
void TdmDemoTestfaelle::TestfallJahressoll(int KindId)
{
    if (!_Jahressoll(KindId))
        throw Exception(QStringLiteral("Die Jahressollstellung des Kindes %1 wurde nicht beendet.").arg(KindId));
}

int TdmDemoTestfaelle::TestfallKorrektur(int KitaId, const THaushalt &H, int KindId, const QString &Text,
                                         Currency Betrag, const QString &PosArt, TDateTime Datum)
{
    // The date is moved to the first of its month: a correction given for 17.05. is entered for
    // 01.05. The sign of the amount is passed on unchanged.
    return _SetBeilisY(KitaId, H.Elt, 0, QStringLiteral("H"), Betrag, Text, PosArt, MonatAnfang(Datum), KindId);
}

// Converts the text with _StrToDemoDate, then follows the same path as TestfallKorrektur,
// including the move to the first of the month.
int TdmDemoTestfaelle::TestfallKorrekturText(int KitaId, const THaushalt &H, int KindId, const QString &Text,
                                             Currency Betrag, const QString &PosArt, const QString &DatumText)
{
    return TestfallKorrektur(KitaId, H, KindId, Text, Betrag, PosArt, _StrToDemoDate(DatumText));
}

// All five go to the same child and the same month, the working month, and keep the order of the
// table.
void TdmDemoTestfaelle::TestfallFuenfKorrekturen(int KitaId, const THaushalt &H, int KindId)
{
    for (const TTestfallKorrektur &k : TestfallFuenf)
        TestfallKorrektur(KitaId, H, KindId, TestfallText(k.Text), Currency::fromCents(k.BetragCent),
                          TestfallText(k.PosArt), AktMonatAnfang());
}

// Moves a date by the month offset of the demo date, and leaves it unchanged when no demo date is
// set. With an offset of -24, 01.08.2010 becomes 01.08.2008.
TDateTime TdmDemoTestfaelle::TestfallVerschoben(TDateTime Datum) const
{
    return fMitDemoDatum ? MonateAddieren(fMonatsVersatz, Datum) : Datum;
}
