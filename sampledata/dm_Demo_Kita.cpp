// Sample facilities with their buildings and cost centres, groups with their opening slots and
// inventory with its inspections. Every value bound, in the caller's transaction.
#include "dm_Demo.h"
#include "DatensatzSchreiben.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <utility>

namespace {
// Builds sample facilities, groups and inventory items, each as one main row plus dependent rows.
// The column names come from blank-separated strings, and a callback binds one value per named
// column, so the list and the callback have to change together. Group and inventory rows get their
// id from Einfuegen, which hands it to the callback and returns it for the dependent rows; a
// facility keeps the id its caller chose. Inventory dates are moved past public holidays, and the
// inspection history grows by asking the database for the next due date after each insert.
QStringList KitaSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }
// Pads with leading zeros to at least Stellen digits and never shortens: 7 with 4 gives "0007",
// 12345 with 4 stays "12345".
QString KitaNummer(int Wert, int Stellen) { return QStringLiteral("%1").arg(Wert, Stellen, 10, QLatin1Char('0')); }
void KitaBindeId(FbQuery &q, const char *Name, int Wert) { SetParamInteger(q, QString::fromLatin1(Name), Wert); }
void KitaBindeDatum(FbQuery &q, const char *Name, TDateTime Wert)
{
    SetParamDate(q, QString::fromLatin1(Name), Wert);
}
void KitaBindeText(FbQuery &q, const char *Name, const QString &Wert)
{
    SetParamString(q, QString::fromLatin1(Name), Wert);
}
void KitaBindeBetrag(FbQuery &q, const char *Name, Currency Wert)
{
    SetParamCurrency(q, QString::fromLatin1(Name), Wert);
}

// Von and Bis are four-digit clock times kept as text, written to the slot row as they stand.
struct TKitaOeffnung {
    const char *Von, *Bis, *Bez;
};
// The slots join without a gap from 0600 to 1800, each starting where the one before ends. Their
// order here becomes LFDNR.
constexpr TKitaOeffnung KitaOeffnungen[] = {
    {"0600", "0700", "Auffanggruppe"}, {"0700", "1200", "Frühdienst"},  {"1200", "1300", "Auffanggruppe"},
    {"1300", "1600", "Spätdienst"},    {"1600", "1800", "Auffanggruppe"},
};

// Asks FeiertagName for the state numbers 0 to 15 and stops at the first that yields a name. The
// name is created anew for each state, so an earlier result can't leak into the next test.
bool KitaFeiertagIrgendwo(TDateTime Datum)
{
    for (int land = 0; land < 16; ++land) {
        QString name;
        FeiertagName(static_cast<TBundesLand>(land), name, Datum);
        if (!name.isEmpty())
            return true;
    }
    return false;
}

// The first day on or after Datum that is a public holiday in none of the sixteen states.
TDateTime KitaOhneFeiertag(TDateTime Datum)
{
    while (KitaFeiertagIrgendwo(Datum))
        Datum = Datum + 1;
    return Datum;
}
}  // namespace

// Inserts the group first, because its id is the foreign key of the five opening slots that
// follow. Returns the group id, not that of a slot.
int TdmDemo::_NeueGruppe(int KitaId, const QString &Gruppe, const QString &Kurz, int Art500Id, const QString &MbArt)
{
    // A literal that continues on the next line needs its trailing blank. Without it the last name
    // of one line and the first of the next would merge into a single unknown column.
    QStringList spalten = KitaSpalten("KITA_ID GRUPPE KURZ MAXANZ MAXANZT MAXANZB NURVORMITT ART500_ID ERFASSTAM "
                                      "RAUMFLAECHE FARBE");
    // MBART and the FF_ columns are named only under the same conditions under which the callback
    // binds them. Changing one side alone leaves a column without a value or a value without a
    // column.
    if (!MbArt.isEmpty())
        spalten << QStringLiteral("MBART");
    if (fFreieFelder)
        for (int i = 1; i <= 10; ++i)
            spalten << QStringLiteral("FF_") + KitaNummer(i, 2);
    // The callback has to use its parameter Id, since the outer id gets its value only after
    // Einfuegen has returned.
    const int id = Einfuegen(QStringLiteral("QJ_GRUPPE"), spalten, [&](FbQuery &q, int Id) {
        KitaBindeId(q, "KITA_ID", KitaId);
        KitaBindeText(q, "GRUPPE", Gruppe);
        KitaBindeText(q, "KURZ", Kurz);
        KitaBindeId(q, "MAXANZ", 16);
        KitaBindeId(q, "MAXANZT", 10);
        KitaBindeId(q, "MAXANZB", 2);
        KitaBindeText(q, "NURVORMITT", QStringLiteral("N"));
        KitaBindeId(q, "ART500_ID", Art500Id);
        KitaBindeDatum(q, "ERFASSTAM", AktDatumZeit());
        KitaBindeBetrag(q, "RAUMFLAECHE", Currency::fromDouble(25.25));
        SetParamInteger(q, QStringLiteral("FARBE"), NextDemoFarbe());
        if (!MbArt.isEmpty())
            KitaBindeText(q, "MBART", MbArt);
        if (fFreieFelder)
            for (int i = 1; i <= 10; ++i) {
                // The value is the column name followed by the row id, which makes it distinct per
                // group and field: group 37 gets "FF_0137" in FF_01.
                const QString feld = QStringLiteral("FF_") + KitaNummer(i, 2);
                SetParamString(q, feld, feld + QString::number(Id));
            }
    });
    int lfdNr = 0;
    for (const TKitaOeffnung &slot : KitaOeffnungen) {
        ++lfdNr;
        const QStringList slotSpalten = KitaSpalten("GRUPPE_ID LFDNR VON BIS KURZ BEZ");
        // The callback's own id, that of the slot, is left unnamed; GRUPPE_ID takes the group's id
        // from outside.
        Einfuegen(QStringLiteral("QJ_GRUPPEOEFF"), slotSpalten, [&](FbQuery &q, int) {
            KitaBindeId(q, "GRUPPE_ID", id);
            SetParamInteger(q, QStringLiteral("LFDNR"), lfdNr);
            KitaBindeText(q, "VON", QString::fromLatin1(slot.Von));
            KitaBindeText(q, "BIS", QString::fromLatin1(slot.Bis));
            KitaBindeText(q, "KURZ", QStringLiteral("Mo-Fr"));
            // Bez holds umlauts and is therefore read as UTF-8, while the plain ASCII times can go
            // through Latin-1.
            KitaBindeText(q, "BEZ", QString::fromUtf8(slot.Bez));
        });
    }
    return id;
}

// Inserts the item, then fills in the inspections that would have taken place between receipt and
// the working date. An item received less than 28 days ago, or exactly 28, gets none.
int TdmDemo::_NeuesInventar(int KitaId, int Anz, TDateTime Eingang, const QString &Einheit, const QString &Kurz,
                            const QString &Bez, Currency Preis, int Art, int Standort, int Intervall, int Hersteller,
                            int Lieferant)
{
    const TDateTime eingang = KitaOhneFeiertag(Eingang);
    const int id = Einfuegen(QStringLiteral("QJ_INVENTAR"),
                             KitaSpalten("KITA_ID KURZ BEZ NUMMER ART EIGENTUM INTERVALL STANDORT ABSCHREIBUNG "
                                         "HERSTELLER LIEFERANT ANZ EINHEIT DATEINGANG DATRECHNUNG PREIS"),
                             [&](FbQuery &q, int Id) {
                                 KitaBindeId(q, "KITA_ID", KitaId);
                                 KitaBindeText(q, "KURZ", Kurz);
                                 KitaBindeText(q, "BEZ", Bez);
                                 // The inventory number is the row's own id, padded to four
                                 // digits, so it needs no counter of its own.
                                 KitaBindeText(q, "NUMMER", QStringLiteral("%1").arg(Id, 4, 10, QLatin1Char('0')));
                                 KitaBindeId(q, "ART", Art);
                                 KitaBindeId(q, "EIGENTUM", fEigentum);
                                 KitaBindeId(q, "INTERVALL", Intervall);
                                 KitaBindeId(q, "STANDORT", Standort);
                                 KitaBindeId(q, "ABSCHREIBUNG", fAbschreibung);
                                 KitaBindeId(q, "HERSTELLER", Hersteller);
                                 KitaBindeId(q, "LIEFERANT", Lieferant);
                                 SetParamIntegerNotNull(q, QStringLiteral("ANZ"), Anz);
                                 KitaBindeText(q, "EINHEIT", Einheit);
                                 KitaBindeDatum(q, "DATEINGANG", eingang);
                                 // The invoice follows receipt by two days and is then moved past
                                 // holidays itself: receipt on 23 December gives 25 December,
                                 // which moves on to 27 December.
                                 KitaBindeDatum(q, "DATRECHNUNG", KitaOhneFeiertag(eingang + 2));
                                 KitaBindeBetrag(q, "PREIS", Preis);
                             });
    // The returned date isn't used here; the first round starts from the receipt date plus 28
    // days.
    NaechsteInspektion(id);
    TDateTime d = eingang + 28;
    // The loop ends when no next date is set or when it reaches the working date. It advances
    // solely through the date read back at its end, so that date has to move forward with each
    // inspection stored.
    for (int n = 1; d.isSet() && d < AktDatum(); ++n) {
        d = KitaOhneFeiertag(d - 7);
        // With no holiday in the way an inspection lies 14 days before its due date: receipt on
        // day 0 gives a due date of day 28, d becomes 21 and the first inspection is dated day 14.
        const TDateTime datum = d - 7;
        Einfuegen(QStringLiteral("QJ_INVINSP"), KitaSpalten("INVENTAR_ID DATUM KURZ"), [&](FbQuery &q, int) {
            KitaBindeId(q, "INVENTAR_ID", id);
            KitaBindeDatum(q, "DATUM", datum);
            KitaBindeText(q, "KURZ", QStringLiteral("%1. Inspektion").arg(n));
        });
        // Asked after the insert, so that the answer can take the new inspection into account.
        d = NaechsteInspektion(id);
    }
    return id;
}

// Reads ANEXTINSP from the row that dmOT leaves in dt. Without a row the result is an unset date,
// which ends the loop in _NeuesInventar.
TDateTime TdmDemo::NaechsteInspektion(int InventarId)
{
    dmOT().SetInventarNaechsteInspektion(dt, InventarId);
    const TDateTime naechste = dt.eof() ? TDateTime() : dt.field(QStringLiteral("ANEXTINSP")).asDateTime();
    // The date has been copied by now; closing frees the shared dt for the next call.
    dt.close();
    return naechste;
}

namespace {
struct TKitaWert {
    const char *Spalte;
    int Zahl;
};
// Read twice in _NeueKita, once for the column names and once for the values, so a new fixed
// number needs just one entry here.
constexpr TKitaWert KitaPlaetze[] = {
    {"MAXKINDER", 96},  {"PLAETZE_V", 48},  {"PLAETZE_N", 48}, {"PLAETZE_G", 48},  {"PLAETZE_EK", 4},
    {"PLAETZE_B2", 2},  {"PLAETZE_B3", 3},  {"PLAETZE_U", 16}, {"PLAETZE_K", 48},  {"PLAETZE_H", 32},
    {"PLAETZE_2T", 5},  {"PLAETZE_3T", 6},  {"ABGABEART_B", 48}, {"ABGABEART_V", 51}, {"ABGABEART_S", 48},
    {"ABGABEART_Z", 48},
};
struct TKitaTextWert {
    const char *Spalte, *Wert;
};
// Used like KitaPlaetze, but for text columns. The values are read as Latin-1, so an entry with
// umlauts would need another conversion.
constexpr TKitaTextWert KitaTexte[] = {
    {"BVBLZ", "87050000"}, {"OEFFMON", "J"},      {"OEFFDIN", "J"},      {"OEFFMIN", "J"},    {"OEFFDON", "J"},
    {"OEFFFRN", "J"},      {"OEFFDV", "07:00"},   {"OEFFDB", "16:00"},   {"OEFFVV", "08:00"}, {"OEFFVB", "12:00"},
    {"OEFFNV", "14:00"},   {"OEFFNB", "18:00"},   {"OEFFSV", "07:00"},   {"OEFFSB", "12:00"}, {"OEFFBV", "08:00"},
    {"OEFFBB", "17:30"},   {"MB_DURCHSCHN", "22"}, {"MB_DURCHSCHM", "33"}, {"MB_GRUPPEV", "3"}, {"MB_GRUPPED", "6"},
    {"MB_GRUPPES", "keine"}, {"MB_GRUPPEB", "keine"}, {"EINZELINT", "N"},
};
}  // namespace

// Creates the address and, where needed, the cost centre before the facility row that refers to
// them; buildings and the _InsKitaPK entries follow because they refer to the facility. Returns
// the KitaId passed in.
int TdmDemo::_NeueKita(int KitaId, const QString &Kurz, int BeitabOrt, int TraegerId, int KommuneId, int KitaArtId,
                       int KostenstId, int MicosLauf, const QString &Ort, const QString &PLZ)
{
    // Zero for KommuneId or MicosLauf means the default held in the object; for KostenstId it
    // means that a cost centre named after the facility is fetched.
    const int kommune = KommuneId == 0 ? fKommune : KommuneId;
    const int micosLauf = MicosLauf == 0 ? fMicosLaufart : MicosLauf;
    const int adrId = _GetAdr(QStringLiteral("E"), Kurz);
    _SetBankDemo(adrId, QStringLiteral("L"));
    _SetAdrStr(adrId, QStringLiteral("GLAEUBIGERID"), QStringLiteral("DE98ZZZ09999999999"), 35);
    if (!Ort.isEmpty())
        _SetAdrStr(adrId, QStringLiteral("ORT"), Ort, 60);
    if (!PLZ.isEmpty())
        _SetAdrStr(adrId, QStringLiteral("PLZ"), PLZ, 10);
    const int kostenst = KostenstId != 0 ? KostenstId
                                         : _GetUnivers(12, QString::number(KitaId),
                                                       QStringLiteral("Kostenstelle %1").arg(KitaId));
    const QString nr = KitaNummer(KitaId, 4);
    QStringList spalten = KitaSpalten("KURZ ADR_ID TRAEGER_ID BEITABORT KOSTENST_ID MICOSLAUF KITAART_ID BV_KOMMUNE "
                                      "BVKONTO BVKONTOINHABER BVSTEUERNUMMER BERLAUBNIS MB_AZ1 MB_AZ2 FLAECHE "
                                      "PAEDSTUNDENVBE JUGENDAMT_ID HPZ_AZ UNFALLVERSNUMMER UNFALLKASSE_ID "
                                      "MIT_UNFALLKASSE_ID MIT_UNFALLKASSE_NR SACHKONTO");
    for (const TKitaWert &w : KitaPlaetze)
        spalten << QString::fromLatin1(w.Spalte);
    for (const TKitaTextWert &w : KitaTexte)
        spalten << QString::fromLatin1(w.Spalte);
    if (fFreieFelder)
        for (int i = 1; i <= 10; ++i)
            spalten << QStringLiteral("FF_") + KitaNummer(i, 2);
    DatensatzSchreiben(qu.transaction(), QStringLiteral("QJ_KITA"), KitaId, true, spalten, {}, {}, [&](FbQuery &q) {
        KitaBindeText(q, "KURZ", Kurz);
        KitaBindeId(q, "ADR_ID", adrId);
        KitaBindeId(q, "TRAEGER_ID", TraegerId);
        KitaBindeId(q, "BEITABORT", BeitabOrt);
        KitaBindeId(q, "KOSTENST_ID", kostenst);
        KitaBindeId(q, "MICOSLAUF", micosLauf);
        KitaBindeId(q, "KITAART_ID", KitaArtId);
        KitaBindeId(q, "BV_KOMMUNE", kommune);
        // The account number is the id added to 40000000, so facility 7 gets 40000007.
        KitaBindeText(q, "BVKONTO", KitaNummer(KitaId + 40000000, 8));
        KitaBindeText(q, "BVKONTOINHABER", Kurz);
        KitaBindeText(q, "BVSTEUERNUMMER", QStringLiteral("0815") + nr);
        KitaBindeDatum(q, "BERLAUBNIS", fDatumMin);
        KitaBindeText(q, "MB_AZ1", QString::number(BeitabOrt));
        KitaBindeText(q, "MB_AZ2", QString::number(KitaId));
        KitaBindeBetrag(q, "FLAECHE", Currency::fromDouble(200));
        KitaBindeBetrag(q, "PAEDSTUNDENVBE", Currency::fromDouble(40));
        KitaBindeId(q, "JUGENDAMT_ID", fJugendamt);
        KitaBindeText(q, "HPZ_AZ", QStringLiteral("HPZ_") + nr);
        KitaBindeText(q, "UNFALLVERSNUMMER", QStringLiteral("UVN_KINDER_") + nr);
        KitaBindeId(q, "UNFALLKASSE_ID", fUnfallkasseKinder);
        KitaBindeId(q, "MIT_UNFALLKASSE_ID", fUnfallkasseMitarbeiter);
        KitaBindeText(q, "MIT_UNFALLKASSE_NR", QStringLiteral("UVN_MITARBEITER_") + nr);
        KitaBindeText(q, "SACHKONTO", QStringLiteral("SK_") + nr);
        for (const TKitaWert &w : KitaPlaetze)
            KitaBindeId(q, w.Spalte, w.Zahl);
        for (const TKitaTextWert &w : KitaTexte)
            KitaBindeText(q, w.Spalte, QString::fromLatin1(w.Wert));
        // Has to match the condition under which the FF_ columns joined the list above.
        if (fFreieFelder)
            for (int i = 1; i <= 10; ++i) {
                const QString feld = QStringLiteral("FF_") + KitaNummer(i, 2);
                SetParamString(q, feld, feld + QString::number(KitaId));
            }
    });
    _GetAdrKita(KitaId, QStringLiteral("Y"), QStringLiteral("Hauptgebäude (Kita%1)").arg(KitaId));
    for (int i = 1; i <= 3; ++i)
        _GetAdrKita(KitaId, QStringLiteral("Y"), QStringLiteral("Nebengebäude %1(Kita%2)").arg(i).arg(KitaId));
    // Facility 7 gets "4007" for B and "5007" for V. The two ranges stay apart as long as facility
    // ids are below 1000.
    for (const auto &[posArt, versatz] : {std::pair{"B", 4000}, std::pair{"V", 5000}})
        _InsKitaPK(KitaId, QString::fromLatin1(posArt), KitaNummer(KitaId + versatz, 4));
    // A single facility becomes the current one; with several, the current facility is reset to 0.
    // The count runs after the insert in the same transaction and so includes the new row.
    if (ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_KITA")) == 1)
        Datenbank().SetKitaID(ExecSelectInteger(qu, QStringLiteral("SELECT FIRST 1 ID FROM QJ_KITA ORDER BY ID")));
    else
        Datenbank().SetKitaID(0);
    return KitaId;
}
