// Sample children, contracts with the fee of the fee table, care times, income periods,
// further payers, supplementary contracts and receipts. One row per call, every value bound,
// in the caller's transaction.

#include "dm_Demo.h"

#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

namespace {

// Handed to RaiseInternalError as the origin of the error.
const QString KinderModul = QStringLiteral("dm_Demo");

// Splits at each single blank, so a doubled or trailing blank in a list would yield an empty
// column name. Where a list is spread over several literals, each piece but the last has to end
// with a blank, or two names run together.
QStringList KinderSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }

// The binders take the parameter name as a plain literal, spelled exactly like the column in the
// KinderSpalten list of the same insert. A name changed in one place has to be changed in the
// other as well.
void KinderId(FbQuery &q, const char *Name, int Wert) { SetParamInteger(q, QString::fromLatin1(Name), Wert); }
void KinderDatum(FbQuery &q, const char *Name, TDateTime Wert) { SetParamDate(q, QString::fromLatin1(Name), Wert); }
// Laenge is passed on to SetParamString unchanged. It is given only where the text comes from a
// caller and may be long: 60 for the surname and 128 for the message text.
void KinderText(FbQuery &q, const char *Name, const QString &Wert, int Laenge = 0)
{
    SetParamString(q, QString::fromLatin1(Name), Wert, Laenge);
}
void KinderBetrag(FbQuery &q, const char *Name, Currency Wert) { SetParamCurrency(q, QString::fromLatin1(Name), Wert); }

// Monday to Thursday 06:15 to 18:15, Friday 08:30 to 17:30.
struct TKinderBetreuungszeit {
    // Counts from 1 for Monday to 5 for Friday and is stored as it stands in QJ_KINDHISA.
    int Wochentag;
    int VonStunde, VonMinute, BisStunde, BisMinute;
};
// _NeuerVertrag writes one QJ_KINDHISA row per entry, so an entry added here adds a row to every
// contract created afterwards.
constexpr TKinderBetreuungszeit KinderBetreuungszeiten[] = {
    {1, 6, 15, 18, 15}, {2, 6, 15, 18, 15}, {3, 6, 15, 18, 15}, {4, 6, 15, 18, 15}, {5, 8, 30, 17, 30},
};

// _InsKindHisVZeiten writes one row per name and recognises Friday by comparing the text, so
// renaming ZEIT_FR_VONBIS here alone would give Friday the Monday to Thursday hours.
const char *const KinderZeitNamen[] = {"ZEIT_MO_VONBIS", "ZEIT_DI_VONBIS", "ZEIT_MI_VONBIS", "ZEIT_DO_VONBIS",
                                       "ZEIT_FR_VONBIS"};

}  // namespace

// Inserts one child and returns the result of Einfuegen. AdrVonId serves twice: it is stored as
// ADRESSEVON, and the phone number of that address becomes the emergency contact. The caller
// supplies surname and birth date, while the first name and gender come from the demo name list.
int TdmDemo::_InsKind(int EltId, const QString &Nam, TDateTime Geb, int AdrVonId, bool Auswaertig)
{
    // A missing address is no error here: NOTFALL is then bound with an empty string and the child
    // is still inserted.
    ExecSelectByID(qu2, QStringLiteral("QJ_ADR"), AdrVonId);
    const QString notfall = qu2.eof() ? QString() : qu2.field(QStringLiteral("TEL1")).asText();
    // The number has been copied into notfall by now, so qu2 can be released; _NeuerVertrag and
    // _InsKindZusX use the same query object.
    qu2.close();
    // First name and gender are taken from one record so that they belong together; a second call
    // for the gender could return that of another name.
    const TdemoVornamen_Record vorname = NextDemoVorname();
    // Cut once, before use, so that VOR and the short name built by _JoinKurz start from the same
    // text.
    const QString vor = vorname.Vorname.toString().left(60);
    return Einfuegen(QStringLiteral("QJ_KIND"),
                     KinderSpalten("ELT_ID VOR NAM KURZ GESCHL GEB ADRESSEVON NOTFALL AUSWAERTIG BVMELDUNG WEGHINALL "
                                   "WEGZURALL BRENNPUNKT WEITERGABE STAATSANG SPRACHE HERKUNFT KONFESSION BEHINDERUNG "
                                   "ARZT_ID KRK_ID KRITERIUM KRITERIUM2 VERSDURCH BVAKTENZ BEARBEITER_ID"),
                     [&](FbQuery &q, int Id) {
                         KinderId(q, "ELT_ID", EltId);
                         KinderText(q, "VOR", vor);
                         KinderText(q, "NAM", Nam, 60);
                         KinderText(q, "KURZ", _JoinKurz(Nam, vor));
                         KinderText(q, "GESCHL", QString(vorname.Geschlecht));
                         KinderDatum(q, "GEB", Geb);
                         KinderId(q, "ADRESSEVON", AdrVonId);
                         KinderText(q, "NOTFALL", notfall);
                         SetParamJN(q, QStringLiteral("AUSWAERTIG"), Auswaertig);
                         // These flags are the same for each sample child and are bound explicitly
                         // as no, rather than being left out of the insert.
                         for (const char *nein : {"BVMELDUNG", "WEGHINALL", "WEGZURALL", "BRENNPUNKT", "WEITERGABE"})
                             SetParamJN(q, QString::fromLatin1(nein), false);
                         // This id and the four after it are members read as they stand, so they
                         // have to be filled before the first child is inserted.
                         KinderId(q, "STAATSANG", fStaatsang);
                         KinderId(q, "SPRACHE", fSprache);
                         KinderId(q, "HERKUNFT", fHerkunft);
                         KinderId(q, "KONFESSION", fKonfession);
                         KinderId(q, "BEHINDERUNG", fBehinderung);
                         KinderId(q, "ARZT_ID", _NextArzt());
                         KinderId(q, "KRK_ID", _NextKrankenkasse());
                         KinderId(q, "KRITERIUM", _NextAnmeldekriterium());
                         KinderId(q, "KRITERIUM2", _NextKriterium());
                         KinderText(q, "VERSDURCH", fVersDurch);
                         // The file number is built from the id of the new row, which is why the
                         // callback receives Id: the id is known before the row is written. Id 27
                         // gives K0027.
                         KinderText(q, "BVAKTENZ", u'K' + PadLeftZero(QString::number(Id), 4));
                         KinderId(q, "BEARBEITER_ID", fBearbeiter);
                     });
}

// The variants ending in Text differ from their counterparts only in taking dates as strings,
// which _StrToDemoDate converts; the insert itself is done by the other method.
int TdmDemo::_InsKindText(int EltId, const QString &Nam, const QString &GebText, int AdrVonId, bool Auswaertig)
{
    return _InsKind(EltId, Nam, _StrToDemoDate(GebText), AdrVonId, Auswaertig);
}

// Creates a contract with its dependent rows: it looks up the parents' income at the start date,
// works out the fee from it, inserts the QJ_KINDHIS row, and then adds the text times, a message
// for the child and the care times per weekday. Returns the id of the contract row.
int TdmDemo::_NeuerVertrag(int EltId, int KindId, int BeitragId, int KitaId, const QString &Status, TDateTime Von,
                           TDateTime Bis, Currency Essengeld)
{
    Currency einkommen, maxBeitrag;
    QString freistell;
    int personen = 0;
    // Fills the four variables declared above. The history is asked for the start date Von, and
    // the fee below is calculated for that same date, so both refer to one point in time.
    dmOT().GetElternHistorie(dt, EltId, Von, KitaId, einkommen, maxBeitrag, freistell, personen);
    // A negative income stands for no income known, whereas zero is a real income. With 0 the fee
    // is calculated and the income columns are written; with -1 the fee is 0 and those columns are
    // left out.
    const bool mitEinkommen = einkommen >= Currency();
    const Currency beitrag = mitEinkommen ? dmOT().GetBeitragKBetrag(dt, KitaId, BeitragId, Von, einkommen, freistell,
                                                                     maxBeitrag, personen)
                                          : Currency();
    // Closed only here because both lookups above work with dt.
    dt.close();
    // The column list grows by the same two conditions that guard the bindings in the callback
    // below. If one side is changed without the other, a listed column stays unbound or a value is
    // bound to a parameter the statement does not have.
    QStringList spalten = KinderSpalten("ELT_ID KIND_ID NACHART NACHKITA STATUS DATUM BIS ERFASSTAM ERFASSTVON BEITRAG");
    if (mitEinkommen)
        spalten << KinderSpalten("EINKOMMEN MAXBEITRAG FREISTELL ELTHISPERSONENANZ");
    // Meal money of zero or less is not stored as an amount; the column is left out of the insert.
    if (Essengeld > Currency())
        spalten << QStringLiteral("ESSENGELD");
    const int id = Einfuegen(QStringLiteral("QJ_KINDHIS"), spalten, [&](FbQuery &q, int) {
        KinderId(q, "ELT_ID", EltId);
        KinderId(q, "KIND_ID", KindId);
        KinderId(q, "NACHART", BeitragId);
        KinderId(q, "NACHKITA", KitaId);
        KinderText(q, "STATUS", Status);
        KinderDatum(q, "DATUM", Von);
        KinderDatum(q, "BIS", Bis);
        KinderDatum(q, "ERFASSTAM", AktDatumZeit());
        KinderId(q, "ERFASSTVON", fBearbeiter);
        // Written in either case, so a contract without known income carries a fee of 0 rather
        // than none.
        KinderBetrag(q, "BEITRAG", beitrag);
        if (mitEinkommen) {
            KinderBetrag(q, "EINKOMMEN", einkommen);
            KinderBetrag(q, "MAXBEITRAG", maxBeitrag);
            KinderText(q, "FREISTELL", freistell);
            SetParamIntegerNotNull(q, QStringLiteral("ELTHISPERSONENANZ"), personen);
        }
        if (Essengeld > Currency())
            KinderBetrag(q, "ESSENGELD", Essengeld);
    });
    // The dependent rows refer to the contract by id, so they can only follow the insert above.
    _InsKindHisVZeiten(id);
    // Fetches the label of the fee type for the message. If the row is missing, the label is empty
    // and the message simply ends after its fixed text.
    ExecSelectByID(qu2, QStringLiteral("QJ_BEITRAG"), BeitragId);
    const QString art = qu2.eof() ? QString()
                                  : JoinTrimmed(qu2.field(QStringLiteral("ART")).asText(),
                                                qu2.field(QStringLiteral("BEZ")).asText(), QStringLiteral(" - "));
    qu2.close();
    // Dated with the start of the contract, not with the current time.
    _InsKindMeldung(KindId, QStringLiteral("Neuer Vertrag mit der Beitragsart ") + art, Von);
    // The table holds hours and minutes separately because encodeTime takes them that way; seconds
    // are always 0. Monday becomes 06:15:00 to 18:15:00.
    for (const TKinderBetreuungszeit &zeit : KinderBetreuungszeiten)
        _InsKindHisA(id, zeit.Wochentag, TDateTime::encodeTime(zeit.VonStunde, zeit.VonMinute, 0),
                     TDateTime::encodeTime(zeit.BisStunde, zeit.BisMinute, 0));
    return id;
}

// Takes no end date and passes an empty TDateTime for Bis.
int TdmDemo::_NeuerVertragText(int EltId, int KindId, int BeitragId, int KitaId, const QString &Status,
                               const QString &VonText, Currency Essengeld)
{
    return _NeuerVertrag(EltId, KindId, BeitragId, KitaId, Status, _StrToDemoDate(VonText), TDateTime(), Essengeld);
}

// Finds the fee type by its name within the given Kita instead of by id, then proceeds as
// _NeuerVertrag does.
int TdmDemo::_NeuerVertragArt(int EltId, int KindId, const QString &BeitragArt, int KitaId, const QString &Status,
                              TDateTime Von, TDateTime Bis, Currency Essengeld)
{
    const int beitragId = dmOT().GetBeitragID(qu, KitaId, BeitragArt);
    // An unknown fee type is not an error: nothing is written and 0 is returned. A caller has to
    // check for 0 before using the result as a contract id.
    if (beitragId == 0)
        return 0;
    return _NeuerVertrag(EltId, KindId, beitragId, KitaId, Status, Von, Bis, Essengeld);
}

// A departure is stored in the same table as the contracts, as a row with status Z that has
// neither a fee type nor an end date.
int TdmDemo::_InsAbgang(int EltId, int KindId, int KitaId, TDateTime Datum)
{
    return Einfuegen(QStringLiteral("QJ_KINDHIS"), KinderSpalten("ELT_ID KIND_ID NACHKITA STATUS DATUM ERFASSTAM ERFASSTVON"),
                     [&](FbQuery &q, int) {
                         KinderId(q, "ELT_ID", EltId);
                         KinderId(q, "KIND_ID", KindId);
                         KinderId(q, "NACHKITA", KitaId);
                         KinderText(q, "STATUS", QStringLiteral("Z"));
                         // The entry takes effect on the day after Datum: a departure on 31 July
                         // is stored with 1 August.
                         KinderDatum(q, "DATUM", Datum + 1);
                         KinderDatum(q, "ERFASSTAM", AktDatumZeit());
                         KinderId(q, "ERFASSTVON", fBearbeiter);
                     });
}

int TdmDemo::_InsAbgangText(int EltId, int KindId, int KitaId, const QString &DatumText)
{
    return _InsAbgang(EltId, KindId, KitaId, _StrToDemoDate(DatumText));
}

// Adds the care time of one weekday to the contract KindHisId. A day with two separate periods
// would take two calls.
int TdmDemo::_InsKindHisA(int KindHisId, int Wochentag, TDateTime Von, TDateTime Bis)
{
    return Einfuegen(QStringLiteral("QJ_KINDHISA"), KinderSpalten("KINDHIS_ID WOCHENTAG VON BIS BEZ"),
                     [&](FbQuery &q, int) {
                         KinderId(q, "KINDHIS_ID", KindHisId);
                         KinderId(q, "WOCHENTAG", Wochentag);
                         // Bound as a time of day through setTime, not through KinderDatum, since
                         // the row is tied to a weekday and not to a calendar date.
                         q.param(QStringLiteral("VON")).setTime(Von);
                         q.param(QStringLiteral("BIS")).setTime(Bis);
                         KinderText(q, "BEZ", QStringLiteral("Demodaten"));
                     });
}

// Stores the times a second time as name and text pairs. The texts are fixed and not derived from
// KinderBetreuungszeiten: Monday here reads 07.30 to 15.45, while the weekday row says 06:15 to
// 18:15. Changing one set leaves the other as it is.
void TdmDemo::_InsKindHisVZeiten(int KindHisId)
{
    for (const char *name : KinderZeitNamen) {
        // The QLatin1String wrappers compare the characters; comparing the two plain pointers
        // would compare addresses.
        const QString wert = QLatin1String(name) == QLatin1String("ZEIT_FR_VONBIS")
                                 ? QStringLiteral("von 07.30 Uhr bis 11.45 Uhr")
                                 : QStringLiteral("von 07.30 Uhr bis 15.45 Uhr");
        Einfuegen(QStringLiteral("QJ_KINDHISV"), KinderSpalten("KINDHIS_ID NAME WERT"), [&](FbQuery &q, int) {
            KinderId(q, "KINDHIS_ID", KindHisId);
            KinderText(q, "NAME", QLatin1String(name));
            KinderText(q, "WERT", wert);
        });
    }
}

// Adds one income period for the parents. Contracts hold their own copy of income, maximum fee and
// exemption from the time they were created, and this method does not recalculate them.
int TdmDemo::_InsEltHis(int EltId, Currency Einkommen, TDateTime Von, TDateTime Bis, const QString &Freistell,
                        Currency MaxBeitrag)
{
    return Einfuegen(QStringLiteral("QJ_ELTHIS"),
                     KinderSpalten("ELT_ID VON BIS EINKOMMEN MAXBEITRAG FREISTELL ERFASSTAM ERFASSTVON"),
                     [&](FbQuery &q, int) {
                         KinderId(q, "ELT_ID", EltId);
                         KinderDatum(q, "VON", Von);
                         KinderDatum(q, "BIS", Bis);
                         KinderBetrag(q, "EINKOMMEN", Einkommen);
                         KinderBetrag(q, "MAXBEITRAG", MaxBeitrag);
                         KinderText(q, "FREISTELL", Freistell);
                         KinderDatum(q, "ERFASSTAM", AktDatumZeit());
                         KinderId(q, "ERFASSTVON", fBearbeiter);
                     });
}

int TdmDemo::_InsEltHisText(int EltId, Currency Einkommen, const QString &VonText, const QString &BisText,
                            const QString &Freistell, Currency MaxBeitrag)
{
    return _InsEltHis(EltId, Einkommen, _StrToDemoDate(VonText), _StrToDemoDate(BisText), Freistell, MaxBeitrag);
}

// Assigns the child to a group for a period. Earlier assignments are not closed or checked for
// overlap, so the caller has to choose periods that fit together.
int TdmDemo::_InsKindGruppe(int KindId, TDateTime Von, TDateTime Bis, int GruppeId)
{
    return Einfuegen(QStringLiteral("QJ_KINDGRUPPE"),
                     KinderSpalten("KIND_ID GRUPPE_ID VON BIS ERFASSTAM ERFASSTVON BEZ"), [&](FbQuery &q, int Id) {
                         KinderId(q, "KIND_ID", KindId);
                         KinderId(q, "GRUPPE_ID", GruppeId);
                         KinderDatum(q, "VON", Von);
                         KinderDatum(q, "BIS", Bis);
                         KinderDatum(q, "ERFASSTAM", AktDatumZeit());
                         KinderId(q, "ERFASSTVON", fBearbeiter);
                         // Numbered with the id of the new row, so id 7 gives "Gruppenwechsel-Nr.
                         // 0007". The number runs through the whole table and does not start again
                         // for each child.
                         KinderText(q, "BEZ", QStringLiteral("Gruppenwechsel-Nr. ") + PadLeftZero(QString::number(Id), 4));
                     });
}

int TdmDemo::_InsKindGruppeText(int KindId, const QString &VonText, const QString &BisText, int GruppeId)
{
    return _InsKindGruppe(KindId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), GruppeId);
}

// Common insert for the period tables of a child that differ only in table name and in one integer
// column. Feld is both the column name and the parameter name, so it has to match the table given
// in Tabelle.
int TdmDemo::InsKindZeitraum(const QString &Tabelle, const QString &Feld, int KindId, TDateTime Von, TDateTime Bis,
                             int Wert)
{
    return Einfuegen(Tabelle, {QStringLiteral("KIND_ID"), Feld, QStringLiteral("VON"), QStringLiteral("BIS"),
                               QStringLiteral("ERFASSTAM"), QStringLiteral("ERFASSTVON")},
                     [&](FbQuery &q, int) {
                         KinderId(q, "KIND_ID", KindId);
                         // Uses SetParamInteger directly because Feld is already a QString, while
                         // KinderId expects a plain literal.
                         SetParamInteger(q, Feld, Wert);
                         KinderDatum(q, "VON", Von);
                         KinderDatum(q, "BIS", Bis);
                         // The entry date is the start of the period, unlike most inserts here,
                         // which use the current time.
                         KinderDatum(q, "ERFASSTAM", Von);
                         KinderId(q, "ERFASSTVON", fBearbeiter);
                     });
}

int TdmDemo::_InsKindBehin(int KindId, TDateTime Von, TDateTime Bis, int BehinderungId)
{
    return InsKindZeitraum(QStringLiteral("QJ_KINDBEHIN"), QStringLiteral("BEHINDERUNG_ID"), KindId, Von, Bis,
                           BehinderungId);
}

int TdmDemo::_InsKindBehinText(int KindId, const QString &VonText, const QString &BisText, int BehinderungId)
{
    return _InsKindBehin(KindId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), BehinderungId);
}

// Has no parameter for the value: the row always refers to the id in fBrennpunkt, which must be
// set beforehand.
int TdmDemo::_InsKindBrennp(int KindId, TDateTime Von, TDateTime Bis)
{
    return InsKindZeitraum(QStringLiteral("QJ_KINDBRENNP"), QStringLiteral("BRENNPUNKT"), KindId, Von, Bis,
                           fBrennpunkt);
}

int TdmDemo::_InsKindFoerd(int KindId, const QString &VonText, const QString &BisText, int FoerderungId)
{
    return InsKindZeitraum(QStringLiteral("QJ_KINDFOERD"), QStringLiteral("FOERDERUNG_ID"), KindId,
                           _StrToDemoDate(VonText), _StrToDemoDate(BisText), FoerderungId);
}

// This table spells its entry columns ERFASST_AM and ERFASST_VON, with an underscore, so the lines
// of the other inserts cannot be copied unchanged.
int TdmDemo::_InsBeobHis(int KindId, const QString &Bez, TDateTime Datum, int MitId)
{
    return Einfuegen(QStringLiteral("QJ_BEOBHIS"), KinderSpalten("KIND_ID DATUM BEZ MIT_ID ERFASST_AM ERFASST_VON"),
                     [&](FbQuery &q, int) {
                         KinderId(q, "KIND_ID", KindId);
                         KinderDatum(q, "DATUM", Datum);
                         KinderText(q, "BEZ", Bez);
                         KinderId(q, "MIT_ID", MitId);
                         // Follows the date of the observation and not the current time, so the
                         // record looks as if it was entered on that day.
                         KinderDatum(q, "ERFASST_AM", Datum);
                         KinderId(q, "ERFASST_VON", fBearbeiter);
                     });
}

// Also called by _NeuerVertrag, so each contract leaves a message for the child in addition to
// those inserted directly.
int TdmDemo::_InsKindMeldung(int KindId, const QString &Bez, TDateTime Datum)
{
    return Einfuegen(QStringLiteral("QJ_KINDMELDUNG"), KinderSpalten("KIND_ID DATUM BEZ"), [&](FbQuery &q, int) {
        KinderId(q, "KIND_ID", KindId);
        KinderDatum(q, "DATUM", Datum);
        KinderText(q, "BEZ", Bez, 128);
    });
}

// Registers a further payer for a period. Betrag has to be read together with CalcModus: with "%"
// it is a share, so 50 means half and not an amount of 50.
int TdmDemo::_InsBeiZahl(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis, Currency Betrag,
                         const QString &CalcModus, const QString &Wofuer, int UPosArt)
{
    return Einfuegen(QStringLiteral("QJ_BEIZAHL"),
                     KinderSpalten("ELT_ID KIND_ID ZAHLER_ID VON BIS BETRAG CALCMODUS WOFUER UPOSART"),
                     [&](FbQuery &q, int) {
                         KinderId(q, "ELT_ID", EltId);
                         KinderId(q, "KIND_ID", KindId);
                         KinderId(q, "ZAHLER_ID", ZahlerId);
                         KinderDatum(q, "VON", Von);
                         KinderDatum(q, "BIS", Bis);
                         KinderBetrag(q, "BETRAG", Betrag);
                         KinderText(q, "CALCMODUS", CalcModus);
                         KinderText(q, "WOFUER", Wofuer);
                         SetParamIntegerNotNull(q, QStringLiteral("UPOSART"), UPosArt);
                     });
}

int TdmDemo::_InsBeiZahlText(int EltId, int KindId, int ZahlerId, const QString &VonText, const QString &BisText,
                             Currency Betrag, const QString &CalcModus, const QString &Wofuer, int UPosArt)
{
    return _InsBeiZahl(EltId, KindId, ZahlerId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), Betrag, CalcModus,
                       Wofuer, UPosArt);
}

// The payer takes over the whole share: 100 with "%", for purpose B.
int TdmDemo::_InsBeiZahl100(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis)
{
    return _InsBeiZahl(EltId, KindId, ZahlerId, Von, Bis, Currency(100), QStringLiteral("%"), QStringLiteral("B"), 0);
}

int TdmDemo::_InsBeiZahl100Text(int EltId, int KindId, int ZahlerId, const QString &VonText, const QString &BisText)
{
    return _InsBeiZahl100(EltId, KindId, ZahlerId, _StrToDemoDate(VonText), _StrToDemoDate(BisText));
}

// Hands the date strings on unconverted, because _InsBeiZahlText converts them itself.
int TdmDemo::_InsBeiZahl50Text(int EltId, int KindId, int ZahlerId, const QString &VonText, const QString &BisText)
{
    return _InsBeiZahlText(EltId, KindId, ZahlerId, VonText, BisText, Currency(50), QStringLiteral("%"),
                           QStringLiteral("B"), 0);
}

// Creates only the head of a supplementary contract. SUMME is not set here; it is filled by
// _InsKindZusX with each position, which needs the id returned by this method.
int TdmDemo::_InsKindZus(int EltId, int KindId, TDateTime Von, TDateTime Bis, const QString &Bez)
{
    return Einfuegen(QStringLiteral("QJ_KINDZUS"), KinderSpalten("ELT_ID KIND_ID VON BIS ERFASSTAM ERFASSTVON BEZ"),
                     [&](FbQuery &q, int) {
                         KinderId(q, "ELT_ID", EltId);
                         KinderId(q, "KIND_ID", KindId);
                         KinderDatum(q, "VON", Von);
                         KinderDatum(q, "BIS", Bis);
                         KinderDatum(q, "ERFASSTAM", AktDatumZeit());
                         KinderId(q, "ERFASSTVON", fBearbeiter);
                         KinderText(q, "BEZ", Bez);
                     });
}

int TdmDemo::_InsKindZusText(int EltId, int KindId, const QString &VonText, const QString &BisText, const QString &Bez)
{
    return _InsKindZus(EltId, KindId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), Bez);
}

// Adds one position to the supplementary contract ZusId by copying the price row, then brings the
// total of the contract up to date. Returns the id of the position, not that of the contract.
int TdmDemo::_InsKindZusX(int ZusId, int PreisId)
{
    // qu2 stays open during the insert because the callback reads the price fields while binding.
    // It may be closed only afterwards, and nothing called in between may reuse it.
    ExecSelectByID(qu2, QStringLiteral("QJ_PREISE"), PreisId);
    // A missing price stops with an error before anything is written, since a position without a
    // price row would have no amount or text to copy.
    if (qu2.eof())
        RaiseInternalError(KinderModul, QStringLiteral("_InsKindZusX: Preis %1 fehlt.").arg(PreisId));
    const int id = Einfuegen(QStringLiteral("QJ_KINDZUSX"), KinderSpalten("ZUS_ID PREIS_ID BETRAG EINHEIT KURZ BEZ1 BEZ2"),
                             [&](FbQuery &q, int) {
                                 KinderId(q, "ZUS_ID", ZusId);
                                 KinderId(q, "PREIS_ID", PreisId);
                                 // The amount is copied and not just referenced, so a later change
                                 // to the price list leaves existing positions alone.
                                 KinderBetrag(q, "BETRAG", qu2.field(QStringLiteral("VPREIS")).asCurrency());
                                 for (const char *feld : {"EINHEIT", "KURZ", "BEZ1", "BEZ2"})
                                     KinderText(q, feld, qu2.field(QString::fromLatin1(feld)).asText());
                             });
    qu2.close();
    // The total is recomputed from all positions instead of adding the new amount to it, so it
    // does not depend on its earlier value. Positions of 20 and 35 give 20 after the first call
    // and 55 after the second. If no position has an amount, SUM yields NULL. The new position has
    // to be inserted first to be counted.
    SetSQL(qu, QStringLiteral("UPDATE QJ_KINDZUS SET SUMME=(SELECT SUM(X.BETRAG) FROM QJ_KINDZUSX X "
                              "WHERE X.ZUS_ID=:ID AND X.BETRAG IS NOT NULL) WHERE ID=:ID"));
    // The statement uses :ID twice, for the subquery and for the row to update, and both stand for
    // the contract ZusId.
    qu.param(QStringLiteral("ID")).setInt(ZusId);
    ExecQuery(qu);
    qu.close();
    return id;
}

int TdmDemo::_InsBeilisE(int ZahlerId, int EltId, int KindId, const QString &DatumText, Currency Betrag)
{
    // Converted once, before the insert, so that DATUM and the text in BEZ come from the same
    // value.
    const TDateTime datum = _StrToDemoDate(DatumText);
    return Einfuegen(QStringLiteral("QJ_BEILISE"),
                     KinderSpalten("ZAHLER_ID ELT_ID KIND_ID DATUM BETRAG BEZ ERFASSTAM ERFASSTVON"),
                     [&](FbQuery &q, int) {
                         KinderId(q, "ZAHLER_ID", ZahlerId);
                         KinderId(q, "ELT_ID", EltId);
                         KinderId(q, "KIND_ID", KindId);
                         KinderDatum(q, "DATUM", datum);
                         KinderBetrag(q, "BETRAG", Betrag);
                         // The receipt has no text of its own; its date serves as the label.
                         KinderText(q, "BEZ", DateToStrOrEmpty(datum));
                         KinderDatum(q, "ERFASSTAM", AktDatumZeit());
                         KinderId(q, "ERFASSTVON", fBearbeiter);
                     });
}
