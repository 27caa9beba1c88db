// The global settings of the settings cache: the keys in the order the load reads them, the
// steps between them and the held values.

#include "dm_Fast.h"

#include "Exceptions.h"
#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "qj_Tools.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"
#include "vz7_str_numbers.h"
#include "vz7_str_params.h"
#include "vz7_sys_files.h"


namespace {

// A row of the key table: a key of a type, or a step.
constexpr int Schritt = -1;

// The steps that run between the keys, at their places in the key order.
enum TSchritt {
    sBundesland,        // BUNDESLAND and the holiday region
    sAlteVertraege,     // cut-off date of old contracts, follow-up rules for children
    sZbvFibu,           // the finance system of ZBVFIBU
    sKommunalanteil,    // the Berlin municipal share
    sSnapshots,         // fee types, own and association address, staff lists, snapshots
    sDruckvorlagen,     // print-template folders
    sCalcT,             // calculation tables
    sBeiTabOrt,         // the kept fee-table entry
    sZentrale,          // import switches of the central office (or the PEK switches)
    sAlleinstehend,     // MB_ALLEINSTEHEND as a terminated list
    sZentraleMit,       // ZENTRALEMIT* switches
    sKommunen,          // districts and municipalities
    sDruckV,            // print templates, staff table closed (the first open debit date
                        // is read with the flags at the end of the load)
    sGrundverzeichnisse // base folders of stored documents with their delimiter
};

// One row type serves both keys and steps, so that a single table fixes the whole read order. Typ
// selects how the other fields are used: for a key, Wert or Text carries the default, while a step
// uses Wert for its TSchritt value and ignores Name and Text.
struct TParEintrag {
    const char16_t *Name;
    int Typ;                // TdmFast::TParTyp, or Schritt
    int Wert;               // default of Boolean and integer keys, or the step
    // A date row may also hold nullptr here; ReadSettings then computes the default from the
    // working date instead of parsing a text.
    const char16_t *Text;   // default of text and date keys ("" = empty; dates as dd.mm.yyyy)
};

// The default is kept as 1 or 0 and becomes a real bool again in ReadSettings, before it reaches
// ReadPar.
constexpr TParEintrag B(const char16_t *Name, bool Default) { return {Name, TdmFast::ptBool, Default ? 1 : 0, u""}; }
constexpr TParEintrag I(const char16_t *Name, int Default) { return {Name, TdmFast::ptInt, Default, u""}; }
constexpr TParEintrag T(const char16_t *Name, const char16_t *Default = u"") { return {Name, TdmFast::ptText, 0, Default}; }
constexpr TParEintrag O(const char16_t *Name) { return {Name, TdmFast::ptOrdner, 0, u""}; }
constexpr TParEintrag D(const char16_t *Name, const char16_t *Default) { return {Name, TdmFast::ptDatum, 0, Default}; }
// The empty name is not looked up, because ReadSettings tests Typ for Schritt before it touches
// Name.
constexpr TParEintrag S(TSchritt Step) { return {u"", Schritt, Step, u""}; }

// BLZ_ORDERBY, DROPDOWNCOUNT, MITKRAFTARTEN_P and MITUFORMEL are read by the list steps of
// the load, before these keys. The federal state is read before the Berlin municipal share,
// which depends on it; the cut-off date, the Zentrale switches and the print-template
// folders read their keys inside their steps, since some keys are read only in some cases.
const TParEintrag Einstellungen[] = {
    B(u"BV_ANZEIGE_ZAHLUNGSEINGANG", true), B(u"BV_ANZEIGE_EINKOMMEN", true), I(u"KINDZUSX_MODUS", 0),
    B(u"BV_MITEKGRUPPEN", false), I(u"UEBERGANGMONATE", 36), I(u"HORTABGANGMODUS", 0),
    D(u"KITAABGANGSDATUM", nullptr), D(u"BV_BEGINNTAM", u"01.01.1990"),
    B(u"CB_SPRACHE_MK", true), B(u"CB_HERKUNFT_MK", true), B(u"CB_STAATSANG_MK", true), B(u"CB_KONF_MK", true),
    B(u"CB_KITA_MK", true), B(u"CB_KRITERIUM_MK", true), B(u"CB_KRITERIUM2_MK", true), B(u"CB_STELLUNGZK_MK", true),
    B(u"CB_WVGRUND_MK", false), B(u"CB_BV_KOMMUNE_MK", false),
    I(u"ALTEVERTRAEGEMODUS", 1), S(sAlteVertraege),
    T(u"ZBVFIBU"), S(sZbvFibu),
    B(u"DPL_ALLE_KITAS", false), I(u"DPL_ANZEIGEMODUS", 0), S(sBundesland), S(sKommunalanteil),
    B(u"KONTOINHABER27", false), B(u"AUTOKURZ_ELT", false), B(u"EB1IMVERTRAGMITZAHLART", false),
    B(u"DTANURFUER1KITA", false), S(sSnapshots),
    B(u"BVBEILISX_V", true), T(u"BEZEICHNUNG_BVAKTENZ", u"Personenkonto"),
    T(u"BEZEICHNUNG_EGAKTENZ", u"Personenkonto Essengeld"), T(u"BEZEICHNUNG_KINDHIS_DATUM2", u"Freies Datum zum Vertrag"),
    T(u"BEZEICHNUNG_KINDHIS_BEZ", u"Freies Feld zum Vertrag"), T(u"BEZEICHNUNG_ELTHIS_BEZ", u"Freies Feld zum Einkommen"),
    T(u"BEZEICHNUNG_MITKRAFTART", u"Art"), T(u"BEZEICHNUNG_MITKRAFTARTL", u"Art des Mitarbeiters"),
    T(u"BEZEICHNUNG_BETREUUNG_U", u"Krippe"), T(u"BEZEICHNUNG_BETREUUNG_K", u"Kita"),
    T(u"BEZEICHNUNG_BETREUUNG_H", u"Hort"), S(sDruckvorlagen), S(sCalcT),
    // The switches of the modules made for single customers.
    B(u"MODUL_GEBUEHRENBESCHEID_STADT", false), B(u"MODUL_KUNDENBEITRAG", false),
    B(u"MODUL_KUNDENBEITRAG_OHNEBV", true),
    B(u"MITMODULKALKULATION", false), I(u"BEHINDERUNGN", 0), I(u"BEHINDERUNGA", 0), I(u"BEHINDERUNGB", 0),
    B(u"MITWIEDERVORLAGEN_GESUNDHEIT_U", false), B(u"MITWIEDERVORLAGEN_BEIZAHL_BIS", false),
    B(u"POSTEINGANG_NEUEKITAANLEGEN", true), S(sBeiTabOrt),
    I(u"KITAANZEIGEMODUS", 0), B(u"OHNESCHATTEN", false),
    B(u"ZBVAKTENZ", true), B(u"ZBVBANK", true), B(u"ZBVEINKOMMEN", true), B(u"ZBVZAHLER", true),
    B(u"ZBVEMAIL", false), B(u"ZBVVERPFLEG", false), B(u"ZBVGETRAENKE", false), B(u"ZBVBUECHERGELD", false),
    B(u"ZBVBABWEICHUNG", true), B(u"ZBVVPAUSCHALE", true),
    B(u"ZBVZUSATZSTUNDEN", false), B(u"ZBVZUSBETR", false), B(u"ZBVSONSTKOST", false), B(u"ZBVAUSWAERTIG", true),
    B(u"IMPORTKITADATEN_1", false), B(u"IMPORTRECHTE", false), B(u"IMPORTAERZTE", false), B(u"IMPORTKRK", false),
    S(sZentrale),
    B(u"POSTEINGANG_OHNEFELERMELDUNG", true), B(u"POSTEINGANG_KINDHIS_DEL", false),
    B(u"POSTEINGANG_ANMELD_DEL", false), I(u"BV_KINDHISDATUM_Z", 0), B(u"VEM_PROBEARBEITER", false),
    B(u"BEHINDAUSHIS", false), I(u"BRENNPUNKTMODUS", 0), B(u"KOMMUNEAUSHIS", false),
    T(u"MB_ALLEINSTEHEND"), S(sAlleinstehend),
    T(u"MB_STAATSANG_EU"), T(u"MB_HERKUNFT_EU"),
    I(u"DEUTSCHESPRACHE", 0), I(u"MB_STAATSANG_D", 0), I(u"MB_HERKUNFT_D", 0),
    B(u"KMIGRATION_STAATSANG", false), B(u"KMIGRATION_HERKUNFT", true), B(u"KMIGRATION_SPRACHE", false),
    B(u"1MIGRATION_STAATSANG", false), B(u"1MIGRATION_HERKUNFT", false), B(u"1MIGRATION_SPRACHE", false),
    B(u"2MIGRATION_STAATSANG", false), B(u"2MIGRATION_HERKUNFT", false), B(u"2MIGRATION_SPRACHE", false),
    I(u"ZAHLERJUGENDAMT", 0),
    T(u"BV_BEZ_BEITRAG", u"Beitrag"), T(u"BV_BEZ_VERPFLEGUNG", u"Verpflegung"),
    T(u"BV_BEZ_GETRAENKEGELD", u"Getränkegeld"), T(u"BV_BEZ_VPAUSCHALE", u"Verpflegungspauschale"),
    T(u"BV_BEZ_SONSTKOST", u"Sonstige Kosten"), T(u"BV_BEZ_ZUSBETR", u"Zusätzliche Betreuung"),
    T(u"BV_BEZ_WEITEREV", u"Weitere Verträge (Förderbeitrag)"),
    T(u"BV_BEZ_ANDEREANG", u"Weitere Verträge (andere Angebote)"),
    T(u"BV_BEZ_SCHULGELD", u"Weitere Verträge (Schulgeld)"),
    T(u"BV_BEZ_FREIE_PREISE_B", u"Weitere Verträge (Freie Preise B)"),
    T(u"BV_BEZ_BABWEICHUNG", u"Beitragsabweichung"), T(u"BV_BEZ_BUECHERGELD", u"Büchergeld"),
    T(u"BV_BEZ_MAHNG", u"Mahngebühren"),
};

// The free-field captions, read after the captions above: "<prefix>01" ... "<prefix>10", the
// staff-history captions first, then their extras "_02" ... "_05", then the others.
const char16_t *const MithisExtras[] = {u"MITHISX_FORTBILDUNG_", u"MITHISX_EINSATZBEREICH_", u"MITHISX_SCHWERPUNKT_"};
// Each prefix gives ten keys, so these nine prefixes add 90 text entries, for example
// "KITA_BEZ_FF_01" to "KITA_BEZ_FF_10".
const char16_t *const FreieFelderDanach[] = {u"ADR_BEZ_FF_",      u"EB12W_BEZ_FF_", u"MITARBEITER_BEZ_FF_",
                                             u"BEARBEITER_BEZ_FF_", u"WV_BEZ_FF_",    u"KIND_BEZ_FF_",
                                             u"KINDHIS_BEZ_FF_",    u"KITA_BEZ_FF_",  u"GRUPPE_BEZ_FF_"};

// Rows and steps depend on their order here too: sGrundverzeichnisse works on the four folder keys
// just above it, and Par throws for a key that has not been read yet.
const TParEintrag EinstellungenNachFreienFeldern[] = {
    T(u"BEIZAHL_BEZ_FF_01"), T(u"BEIZAHL_BEZ_FF_02"), I(u"ANMELDNUMMODUS", 0), B(u"MAHN_MITMAHNSTOP", true),
    T(u"LISTVIEWJOKER", u"*.doc;*.xls;*.ppt;*.mdb;*.pdf;"), I(u"ZUSATZSTUNDEN_AUS", 0), S(sZentraleMit),
    B(u"MITGRUPPENIMVERTRAGARBEITEN", true), I(u"VERTRAGSEINGABEMODUS", 9), B(u"MITBEITRAEGEBERECHNEN", false),
    B(u"MITKINDPOSARBEITEN", false), S(sKommunen),
    I(u"KUB_BELEGNUMMERN_MODUS", 2), I(u"KUB_BELEGNUMMERN_FORMAT", 1), B(u"KUB_EINGABE_EA_GETRENNT", true),
    I(u"DIRECHUNGSNUMMERN_MODUS", 1), I(u"DIRECHUNGSNUMMERN_FORMAT", 3),
    O(u"KINDERDATENGRUNDVERZEICHNIS"), O(u"MITARBEITERDATENGRUNDVERZEICHNIS"), O(u"ADRESSDATENGRUNDVERZEICHNIS"),
    O(u"TODODATENGRUNDVERZEICHNIS"), S(sGrundverzeichnisse),
    I(u"SEPA_MANDATSREFERENZ_MODUS", 0), S(sDruckV),
    B(u"SCHALTERBEZAHLUNGERLAUBT", false), B(u"SMTPALSMAPI", false), B(u"DRUCKVORSCHAU_SMTP", false),
};

// The defaults have two uses in ReadZentrale: with the central office they are the fallback for a
// key that is read, without it they are the value itself and the key is not read.
const TParEintrag ZentraleSchalter[] = {
    B(u"IMPORTMIT", false), B(u"IMPORTMITHIS", false), B(u"IMPORTMITDPL", false), B(u"IMPORTKIND", false),
    B(u"IMPORTKINDHIS", false), B(u"IMPORTKINDZUS", false), B(u"IMPORTGRUPPEN", false),
    B(u"IMPORTINVENTAR", false), B(u"IMPORT_IGNORE_INAKTIV_ELTHAUS", false),
    B(u"IMPORT_NACHRECHNEN_NUR_BEI_BEDARF", false),
};

// With the central office these are read with default false; without it sZentraleMit sets them to
// true and reads nothing.
const char16_t *const ZentraleMit[] = {u"ZENTRALEMITMEDIZIN", u"ZENTRALEMITGRUPPEN", u"ZENTRALEMITINVENTAR"};

// The text must end in a zero character, since no length is passed; the tables hold plain
// literals, which do.
QString Name(const char16_t *Text)
{
    return QString::fromUtf16(Text);
}

}  // namespace

// Reads one key through the getter that fits its type and puts the result in FPar, replacing a
// value held from an earlier load. The type stored here matters later: ParUebernehmen looks at the
// type of the held value, not at the key tables, to decide how to convert a new text.
void TdmFast::ReadPar(const QString &Name, TParTyp Typ, const QVariant &Default)
{
    TdmPAR &par = dmPAR();
    switch (Typ) {
    case ptBool:
        FPar.insert(Name, par.GetBool(Name, Default.toBool()));
        break;
    case ptInt:
        FPar.insert(Name, par.GetInteger(Name, Default.toInt()));
        break;
    // Both date types are held as a plain double, the value() of the TDateTime. ParDate builds the
    // TDateTime again, and ParUebernehmen recognises dates by that double.
    case ptDatum:
        FPar.insert(Name, par.GetDate(Name, TDateTime(Default.toDouble())).value());
        break;
    case ptDatumZeit:
        FPar.insert(Name, par.GetDateTime(Name, TDateTime(Default.toDouble())).value());
        break;
    case ptOrdner:
        FPar.insert(Name, par.GetOrdner(Name, Default.toString()));
        break;
    // Takes ptText as well as any type without a case of its own.
    default:
        FPar.insert(Name, par.GetString(Name, Default.toString()));
    }
}

// Returns the held value of a key and throws when the key is not in FPar, so a misspelt name or a
// step placed before its key shows up at once instead of yielding an empty value. Names are
// matched exactly, including case.
QVariant TdmFast::Par(const QString &Name) const
{
    const auto it = FPar.constFind(Name);
    if (it == FPar.constEnd())
        throw EInternalError(QStringLiteral("Interner Fehler im Modul [dm_Fast]: Der Parameter ") + Name
                             + QStringLiteral(" wird nicht gelesen."));
    return *it;
}

// Takes a changed parameter into the held values without a new load. The name is trimmed and put
// in upper case to match the spelling of the keys; a key that is not held is ignored. Only the
// FPar entry changes here: FLand, FFinanzwesen and FAlteVertraegeStichtag are set by their load
// steps.
void TdmFast::ParUebernehmen(const QString &Name, const QString &Wert)
{
    const auto it = FPar.find(Name.trimmed().toUpper());
    if (it == FPar.end())
        return;
    // The new text is converted to the type already held, so the entry keeps its type and the
    // typed accessors go on working.
    switch (it->typeId()) {
    case QMetaType::Bool:
        *it = IsJaText(Wert.trimmed());
        break;
    // A text that is not a whole number gives 0, not the default from the key table.
    case QMetaType::Int:
        *it = Wert.trimmed().toInt();
        break;
    // Dates are held as double; the fallback passed for the conversion is the empty TDateTime, not
    // the key's default.
    case QMetaType::Double:
        *it = StrToDateDefault(Wert, TDateTime()).value();
        break;
    // Texts are taken as given, including blanks at the ends.
    default:
        *it = Wert;
    }
}

// Like the other typed accessors, this goes through Par and so throws for a key that was not read.
bool TdmFast::ParBool(const QString &Name) const
{
    return Par(Name).toBool();
}

int TdmFast::ParInt(const QString &Name) const
{
    return Par(Name).toInt();
}

QString TdmFast::ParText(const QString &Name) const
{
    return Par(Name).toString();
}

// Reverses the storage as double done by ReadPar; a held 0.0 comes back as a zero date, which
// callers such as ReadAlteVertraege treat as not set.
TDateTime TdmFast::ParDate(const QString &Name) const
{
    return TDateTime(Par(Name).toDouble());
}

// Fills FPar in a fixed order: the first table with its steps, the free-field captions, then the
// second table with its steps. A step may use the keys and fields set before it, so moving a row
// across a step can change the result or make Par throw.
void TdmFast::ReadSettings()
{
    // Generic because the two tables are arrays of different length; the reference keeps the array
    // type, which the range loop needs.
    const auto readAll = [this](const auto &Table) {
        for (const TParEintrag &entry : Table) {
            // The step runs right here, between its neighbours in the table, and stores its own
            // results; there is no value to read for the row itself.
            if (entry.Typ == Schritt) {
                RunSchritt(entry.Wert);
                continue;
            }
            const QString name = Name(entry.Name);
            // Receives the default in the type that ReadPar converts from: bool, int, double for
            // dates, text for the rest. For the date row without a text, a working date in 2024
            // gives 30.06.2018.
            QVariant fallback;
            if (entry.Typ == ptBool)
                fallback = entry.Wert != 0;
            else if (entry.Typ == ptInt)
                fallback = entry.Wert;
            else if (entry.Typ == ptDatum)
                fallback = (entry.Text ? GermanFormat::parseDate(Name(entry.Text))
                                       // KITAABGANGSDATUM: 30 June of the working year minus 6.
                                       : TDateTime::encodeDate(JahrVon(AktDatum()) - 6, 6, 30))
                               .value();
            else
                fallback = Name(entry.Text);
            ReadPar(name, TParTyp(entry.Typ), fallback);
        }
    };
    readAll(Einstellungen);
    // Builds the numbered keys with two digits, both ends included: prefix "KIND_BEZ_FF_" with 1
    // to 10 reads "KIND_BEZ_FF_01" up to "KIND_BEZ_FF_10". A caption that is not set defaults to
    // an empty text.
    const auto readFields = [this](const char16_t *Prefix, int From, int To) {
        for (int i = From; i <= To; ++i)
            ReadPar(Name(Prefix) + PadLeftZero(QString::number(i), 2), ptText, QString());
    };
    readFields(u"MITHIS_BEZ_FF_", 1, 10);
    for (const char16_t *prefix : MithisExtras)
        readFields(prefix, 2, 5);
    for (const char16_t *prefix : FreieFelderDanach)
        readFields(prefix, 1, 10);
    readAll(EinstellungenNachFreienFeldern);
}

// Carries out one step row. Steps that need more than a few lines have their own method; a value
// without a case does nothing.
void TdmFast::RunSchritt(int Step)
{
    switch (Step) {
    case sBundesland:
        ReadBundesland();
        break;
    case sAlteVertraege:
        ReadAlteVertraege();
        break;
    case sZbvFibu:
        ReadZbvFibu();
        break;
    case sKommunalanteil:
        ReadKommunalanteil();
        break;
    case sSnapshots:
        ResetSnapshots();
        break;
    case sDruckvorlagen:
        ReadDruckvorlagenPfade();
        break;
    case sCalcT:
        LoadCalcT();
        break;
    // Empties the kept record, so that a fee table read before this load is not used after it.
    case sBeiTabOrt:
        FBeiTabOrt = TBeiTabOrtRecord();
        break;
    case sZentrale:
        ReadZentrale();
        break;
    case sAlleinstehend:
        // Replaces the text just read by a list that ends in a semicolon: blank becomes "0;" and
        // "3;7" becomes "3;7;". The row T(u"MB_ALLEINSTEHEND") must stand before this step, as
        // ParText throws otherwise.
        FPar.insert(QStringLiteral("MB_ALLEINSTEHEND"),
                    TrimBlanks(ParText(QStringLiteral("MB_ALLEINSTEHEND"))).isEmpty()
                        ? QStringLiteral("0;")
                        : EnsureTrailingSemicolon(ParText(QStringLiteral("MB_ALLEINSTEHEND"))));
        break;
    case sZentraleMit:
        // The keys are entered in both cases, so ParBool can be asked for them whether or not this
        // is the central office.
        for (const char16_t *name : ZentraleMit) {
            if (Datenbank().Zentrale())
                ReadPar(Name(name), ptBool, false);
            else
                FPar.insert(Name(name), true);
        }
        break;
    case sKommunen:
        LoadKommunen();
        break;
    case sDruckV:
        QuToMemTableSQL(qu, QStringLiteral("SELECT * FROM QJ_DRUCKV WHERE ART=\"V\" ORDER BY ID"), mDruckV);
        mAlleMitarbeiter.close();
        break;
    case sGrundverzeichnisse:
        // Runs after the four folder keys are read, and rewrites their entries in place.
        for (const char *name : {"KINDERDATENGRUNDVERZEICHNIS", "MITARBEITERDATENGRUNDVERZEICHNIS",
                                 "ADRESSDATENGRUNDVERZEICHNIS", "TODODATENGRUNDVERZEICHNIS"}) {
            const QString key = QString::fromLatin1(name);
            // A folder that is not set stays empty, so it can still be told apart from a real
            // path.
            if (!ParText(key).isEmpty())
                FPar.insert(key, IncludeTrailingDelimiter(ParText(key)));
        }
        break;
    }
}

// Sets FLand from the stored abbreviation, with that of TLand::Standard as default.
// ReadKommunalanteil compares FLand and therefore has to run later.
void TdmFast::ReadBundesland()
{
    ReadPar(QStringLiteral("BUNDESLAND"), ptText, TLand::Standard.Kuerzel());
    FLand = TLand::AusParameter(ParText(QStringLiteral("BUNDESLAND")));
}

// Works out the cut-off date from ALTEVERTRAEGEMODUS, which must be read already, and the working
// date. BudgetAnfang gives the date for the mode; mode 101 then replaces it. The follow-up rules
// are loaded in every mode.
void TdmFast::ReadAlteVertraege()
{
    const int modus = ParInt(QStringLiteral("ALTEVERTRAEGEMODUS"));
    FAlteVertraegeStichtag = BudgetAnfang(modus, AktDatum());
    // POSTAUSGANG_AM is read here for this mode alone. Its time of day is cut off: 14.03.2024
    // 16:20 gives 14.03.2024. When it is not set, the first day of the working month is used, so a
    // working date of 14.03.2024 gives 01.03.2024.
    if (modus == 101) {
        ReadPar(QStringLiteral("POSTAUSGANG_AM"), ptDatumZeit, 0.0);
        const TDateTime postausgang(DatePart(ParDate(QStringLiteral("POSTAUSGANG_AM"))));
        FAlteVertraegeStichtag = postausgang.isZero() ? MonatAnfang(AktDatum()) : postausgang;
    }
    QuToMemTableSQL(qu, QStringLiteral("SELECT *FROM QJ_WVUSER WHERE WVART=\"K\" ORDER BY ID"), mWVUser_K);
}

// Returns the place of the text in the list counted from 1, or 0 when it is not there: "INFOMA"
// gives 3, "Diamant" 15, "infoma" 0. The order of the list is thus part of the result; inserting
// an entry anywhere but at the end shifts the codes after it.
int TdmFast::FinanzwesenCode(const QString &ZbvFibu)
{
    // Compared exactly: the stored code is written in this spelling, and a change of case
    // alone is stored by the parameter writes.
    static const char *const Codes[] = {"DTA",         "MICOS",    "INFOMA", "INFOMA_810", "BSA",
                                        "LumoCSV",     "CX-FiBu",  "Agenda", "A4O",        "DATEV",
                                        "INFOMA_9200", "MPS-BTSN", "SEPA",   "SEPA-2in1",  "Diamant"};
    for (int i = 0; i < int(std::size(Codes)); ++i) {
        if (ZbvFibu == QLatin1String(Codes[i]))
            return i + 1;
    }
    return 0;
}

// Keeps the finance system as a number, so that code using it need not compare texts. ZBVFIBU has
// to be read before.
void TdmFast::ReadZbvFibu()
{
    FFinanzwesen = FinanzwesenCode(ParText(QStringLiteral("ZBVFIBU")));
}

// Reads the two keys only for Berlin.
void TdmFast::ReadKommunalanteil()
{
    if (FLand == TLand::BE) {
        ReadPar(QStringLiteral("BV_MITKOMMUNALANTEIL"), ptBool, false);
        ReadPar(QStringLiteral("BV_MITKOMMUNALANTEIL_BEGINNTAM"), ptDatum, 0.0);
    } else {
        // In other states stored values are not looked at, but both keys still get an entry, so
        // Par does not throw for them. The date is given as 0.0 to keep the double type used for
        // dates.
        FPar.insert(QStringLiteral("BV_MITKOMMUNALANTEIL"), false);
        FPar.insert(QStringLiteral("BV_MITKOMMUNALANTEIL_BEGINNTAM"), 0.0);
    }
}

// Finds the import and export folders of the print templates. For the import folder a value given
// at program start comes first, then the stored key, then a folder below the program directory.
void TdmFast::ReadDruckvorlagenPfade()
{
    // The switch keeps its case: folder names on this system are case-sensitive.
    FDruckvorlagenImportPfad = GetParamValue(QStringLiteral("/Reportpfad="));
    // DRUCKV_IMPORTPFAD is read only when the start parameter is empty. Code that needs the folder
    // should use FDruckvorlagenImportPfad, which is set in both cases.
    if (FDruckvorlagenImportPfad.isEmpty()) {
        ReadPar(QStringLiteral("DRUCKV_IMPORTPFAD"), ptOrdner,
                IncludeTrailingDelimiter(GetProgramDir()) + QStringLiteral("Druckvorlagen/"));
        FDruckvorlagenImportPfad = ParText(QStringLiteral("DRUCKV_IMPORTPFAD"));
    }
    // The export folder has no start parameter; its default lies below the program's temporary
    // directory.
    ReadPar(QStringLiteral("DRUCKV_EXPORTPFAD"), ptOrdner,
            IncludeTrailingDelimiter(GetProgTempDir()) + QStringLiteral("Druckvorlagen/"));
    FDruckvorlagenExportPfad = ParText(QStringLiteral("DRUCKV_EXPORTPFAD"));
}

// Fills the same set of import keys with or without the central office, so that later queries
// through ParBool and ParInt find them in both cases.
void TdmFast::ReadZentrale()
{
    if (Datenbank().Zentrale()) {
        for (const TParEintrag &entry : ZentraleSchalter)
            ReadPar(Name(entry.Name), ptBool, entry.Wert != 0);
        // The attendance switches take their default from the staff and child switches, so these
        // must have been read by the loop above. If IMPORTMIT is true and IMPORTMITANWESENHEIT is
        // not stored, attendance is imported as well.
        ReadPar(QStringLiteral("IMPORTMITANWESENHEIT"), ptBool, ParBool(QStringLiteral("IMPORTMIT")));
        ReadPar(QStringLiteral("IMPORTKINDANWESENHEIT"), ptBool, ParBool(QStringLiteral("IMPORTKIND")));
        ReadPar(QStringLiteral("IMPORT_IGNORE_KINDHIS"), ptInt, 0);
        return;
    }
    // Without the central office the keys are not read; the table defaults are entered directly.
    for (const TParEintrag &entry : ZentraleSchalter)
        FPar.insert(Name(entry.Name), entry.Wert != 0);
    FPar.insert(QStringLiteral("IMPORTMITANWESENHEIT"), false);
    FPar.insert(QStringLiteral("IMPORTKINDANWESENHEIT"), false);
    FPar.insert(QStringLiteral("IMPORT_IGNORE_KINDHIS"), 0);
    // Without the central office the three import flags hold the PEK switches.
    const std::pair<const char *, const char *> pek[] = {
        {"PEK_MITARBEITER", "IMPORTMIT"}, {"PEK_KINDER", "IMPORTKIND"}, {"PEK_KINDHIS", "IMPORTKINDHIS"}};
    // Must follow the loop over ZentraleSchalter, which enters false for the same three keys and
    // would overwrite these values. The values are held under the IMPORT names; for example,
    // PEK_KINDER set to true makes ParBool("IMPORTKIND") true.
    for (const auto &[from, to] : pek)
        FPar.insert(QString::fromLatin1(to), dmPAR().GetBool(QString::fromLatin1(from), false));
}

// Reads the list and, when it is empty, fills it once with the id found for the short name "P". A
// list that already has content is left as it is.
void TdmFast::ReadMitkraftartenP()
{
    ReadPar(QStringLiteral("MITKRAFTARTEN_P"), ptText, QString());
    if (!ParText(QStringLiteral("MITKRAFTARTEN_P")).isEmpty())
        return;
    const int id = GetUniversIdByKurz(28, QStringLiteral("P"));
    // No such entry: the held text stays empty, nothing is stored, and the next load looks again.
    if (id == 0)
        return;
    const QString value = AddIntToListIfMissing(QString(), id, u';');
    // Stored as well as held, so the next load finds a list and returns early. FPar needs its own
    // update because ReadPar has already entered the empty text there.
    dmPAR().SetString(QStringLiteral("MITKRAFTARTEN_P"), value);
    FPar.insert(QStringLiteral("MITKRAFTARTEN_P"), value);
}

// Overwrites whatever the caller passed in Text; throws through Par if the settings have not been
// read.
void TdmFast::GetBezeichnungBVAktenz(QString &Text) const
{
    Text = ParText(QStringLiteral("BEZEICHNUNG_BVAKTENZ"));
}

// The three mode getters read the held value at each call, so a change made by ParUebernehmen
// takes effect at once. The default of each key is 0.
int TdmFast::GetBehinderungNModus() const
{
    return ParInt(QStringLiteral("BEHINDERUNGN"));
}

int TdmFast::GetBehinderungAModus() const
{
    return ParInt(QStringLiteral("BEHINDERUNGA"));
}

int TdmFast::GetBehinderungBModus() const
{
    return ParInt(QStringLiteral("BEHINDERUNGB"));
}
