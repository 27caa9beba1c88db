// Sample staff members with their posts, staff records and group memberships, and school
// classes. Posts are written by the attendance service in the caller's transaction; every
// value is bound and nothing here commits.

#include "dm_Demo.h"

#include "AnwesenheitDienst.h"
#include "UserInteraction.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_fib.h"
#include "vz7_str.h"

namespace {

// The address variable that holds a staff member's display colour.
constexpr int MitarbeiterFarbeArt = 51;

// Names must be parted by exactly one space: split keeps empty parts, so a double or trailing
// space would add an empty column name to the insert.
QStringList MitarbeiterSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }

// An unset birth date stays unset instead of turning into a made-up date. A birthday on 29
// February falls on 28 February when the target year is no leap year: 29.02.2004 plus 18 years
// gives 28.02.2022.
TDateTime MitarbeiterGeburtstag(TDateTime Geb, int Jahre)
{
    return Geb.isSet() ? TDateTime::fromDate(Geb.toDate().addYears(Jahre)) : TDateTime();
}

// 1 August of the year of the 20th birthday.
TDateTime MitarbeiterBerufSeit(TDateTime Geb)
{
    // Only the year of birth counts. Someone born on 20.12.1990 gets 01.08.2010, which is still
    // before the 20th birthday itself.
    return Geb.isSet() ? TDateTime::encodeDate(Geb.toDate().year() + 20, 8, 1) : TDateTime();
}

// The way of working of a post by its id: 1, 2, 3 for the remainders 1, 2, 3 modulo 4, else 4.
int MitarbeiterArbeitsweise(const TdmDemo &Demo, int MitHisId)
{
    // Consecutive ids run through the four ways of working in turn: id 9 gives remainder 1, id 10
    // gives 2, id 11 gives 3, and id 12 gives 0 and so takes the default branch.
    switch (MitHisId % 4) {
    case 1:
        return Demo.fArbeitsweise1;
    case 2:
        return Demo.fArbeitsweise2;
    case 3:
        return Demo.fArbeitsweise3;
    default:
        return Demo.fArbeitsweise4;
    }
}

}  // namespace

// Works in two stages: NeueAdresse creates the row and yields its id, then one UPDATE fills the
// columns, many of them derived from that id. The dependent rows, the colour and the bank data
// follow because they need the id too. The member query qu is shared by these steps and is closed
// before the next one takes it over. The return value is the address id, which the post and record
// methods expect as MitId.
int TdmDemo::_NeuerMitarbeiter(int KitaId, const QString &Nam, const QString &Vor, const QString &Geschl,
                               TDateTime Geb, const QString &Qualifikation, int KraftArt, bool Aktiv, bool MeldeBogen)
{
    UserInteraction::current().stepProgress();
    const QString kurz = _JoinKurz(Nam, Vor);
    const int qualifikation = _GetUnivers(29, Qualifikation, QStringLiteral("Qualifikation ") + Qualifikation);
    // The id has to exist before anything is bound: house number, phone number, account and
    // personnel number are built from it, which keeps these values different from one staff member
    // to the next.
    const int id = dmOT().NeueAdresse(qu, QStringLiteral("M"), kurz);
    qu.close();
    const TdemoAdr_Record muster = NextDemoAdresse();
    const QString nr = QString::number(id);
    // Anything but M, after trimming and ignoring case, counts as female, an empty text included.
    // This one flag decides GESCHL, ANREDE and AN1 together, so the three cannot contradict each
    // other.
    const bool mann = Geschl.trimmed().toUpper() == u"M";
    // KURZ and UNTERSCHR each appear twice in the statement but are bound once by name. The
    // account holder therefore equals the short name, and AN2 equals the signature text.
    SetSQL(qu, QStringLiteral("UPDATE QJ_ADR SET KITA_ID=:KITA_ID, KURZ=:KURZ, STR=:STR, PLZ=:PLZ, ORT=:ORT, "
                              "TEL1=:TEL1, BLZ='87050000', KONTO=:KONTO, KONTOINHABER=:KURZ, ZAHLART='L', GEB=:GEB, "
                              "MITKRAFTART=:MITKRAFTART, MITQUALIFIKATION=:MITQUALIFIKATION, BERUF_SEIT=:BERUF_SEIT, "
                              "ERLASSZAHLER='N', MAHNSTOP='N', MAHNSPERRE='N', BRENNP='N', WEITERGABE='N', "
                              "MITAKTIV=:MITAKTIV, MITMELDEBOGEN=:MITMELDEBOGEN, BVMELDUNG='N', UNTERSCHR=:UNTERSCHR, "
                              "UNTERSCHR2=NULL, GESCHL=:GESCHL, ANREDE=:ANREDE, AN1=:AN1, NAM=:NAM, VOR=:VOR, "
                              "AN2=:UNTERSCHR, PERSONALNUMMER=:PERSONALNUMMER WHERE ID=:ID"));
    SetParamInteger(qu, QStringLiteral("KITA_ID"), KitaId);
    SetParamString(qu, QStringLiteral("KURZ"), kurz);
    SetParamString(qu, QStringLiteral("STR"), muster.Strasse + u' ' + nr, 60);
    SetParamString(qu, QStringLiteral("PLZ"), muster.PLZ, 10);
    SetParamString(qu, QStringLiteral("ORT"), muster.Ort, 60);
    SetParamString(qu, QStringLiteral("TEL1"), muster.Vorwahl + u' ' + nr);
    SetParamString(qu, QStringLiteral("KONTO"), PadLeftZero(nr, 8));
    SetParamDate(qu, QStringLiteral("GEB"), Geb);
    SetParamInteger(qu, QStringLiteral("MITKRAFTART"), KraftArt);
    SetParamInteger(qu, QStringLiteral("MITQUALIFIKATION"), qualifikation);
    SetParamDate(qu, QStringLiteral("BERUF_SEIT"), MitarbeiterBerufSeit(Geb));
    SetParamJN(qu, QStringLiteral("MITAKTIV"), Aktiv);
    SetParamJN(qu, QStringLiteral("MITMELDEBOGEN"), MeldeBogen);
    // The outer trim removes the joining blank when one of the names is empty: an empty Vor with
    // Nam "Muster" gives "Muster", not " Muster".
    SetParamString(qu, QStringLiteral("UNTERSCHR"), (Vor.trimmed() + u' ' + Nam.trimmed()).trimmed(), 60);
    SetParamString(qu, QStringLiteral("GESCHL"), mann ? QStringLiteral("M") : QStringLiteral("W"));
    SetParamString(qu, QStringLiteral("ANREDE"), (mann ? QStringLiteral("SGH ") : QStringLiteral("SGF ")) + Nam, 60);
    SetParamString(qu, QStringLiteral("AN1"), mann ? QStringLiteral("Herr") : QStringLiteral("Frau"));
    SetParamString(qu, QStringLiteral("NAM"), Nam, 60);
    SetParamString(qu, QStringLiteral("VOR"), Vor, 60);
    SetParamString(qu, QStringLiteral("PERSONALNUMMER"), QStringLiteral("PERSONAL_") + nr);
    qu.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(qu);
    // qu is handed to SetAdrFarbe further down, so the finished UPDATE is closed here first.
    qu.close();

    // The row is dated to the 18th birthday. Without a birth date it is still inserted, with an
    // unset date.
    Einfuegen(QStringLiteral("QJ_ADR_U"), MitarbeiterSpalten("ADR_ID LFDNR DATUM KURZ"), [&](FbQuery &q, int) {
        SetParamInteger(q, QStringLiteral("ADR_ID"), id);
        SetParamIntegerNotNull(q, QStringLiteral("LFDNR"), 1);
        SetParamDate(q, QStringLiteral("DATUM"), MitarbeiterGeburtstag(Geb, 18));
        SetParamString(q, QStringLiteral("KURZ"), QStringLiteral("Fahrerlaubnis"));
    });
    Einfuegen(QStringLiteral("QJ_ADRMELDUNG"), MitarbeiterSpalten("ADR_ID DATUM BEZ"), [&](FbQuery &q, int) {
        SetParamInteger(q, QStringLiteral("ADR_ID"), id);
        SetParamDate(q, QStringLiteral("DATUM"), AktDatum());
        SetParamString(q, QStringLiteral("BEZ"), QStringLiteral("braucht dringend Urlaub."));
    });
    dmOT().SetAdrFarbe(qu, id, MitarbeiterFarbeArt, NextDemoFarbe());
    qu.close();
    // The letter matches the ZAHLART 'L' written by the UPDATE above; change both together.
    _SetBankDemo(id, QStringLiteral("L"));
    return id;
}

// Only converts the birth date from text; everything else takes the path of _NeuerMitarbeiter.
int TdmDemo::_NeuerMitarbeiterText(int KitaId, const QString &Nam, const QString &Vor, const QString &Geschl,
                                   const QString &GebText, const QString &Qualifikation, int KraftArt, bool Aktiv,
                                   bool MeldeBogen)
{
    return _NeuerMitarbeiter(KitaId, Nam, Vor, Geschl, _StrToDemoDate(GebText), Qualifikation, KraftArt, Aktiv,
                             MeldeBogen);
}

// MeldeBogen comes before Aktiv here, while _NeuerMitarbeiter takes Aktiv first. Both are bool, so
// the compiler does not notice swapped arguments.
int TdmDemo::NeueMitarbeiterinAlter(int KitaId, int Alter, bool MeldeBogen, bool Aktiv)
{
    // The two names are drawn in separate statements because C++ does not fix the order in which
    // arguments of one call are evaluated.
    const QString vor = _ZufallVornameW();
    const QString nam = _ZufallNachname();
    // The birth date as a date, not as a literal: sets without literal dates make staff too.
    return _NeuerMitarbeiter(KitaId, nam, vor, QStringLiteral("W"), _GebAlter(Alter), QStringLiteral("302"), fKraftArtP,
                             Aktiv, MeldeBogen);
}

int TdmDemo::_NeueMitarbeiterin31(int KitaId) { return NeueMitarbeiterinAlter(KitaId, 31, true, true); }

int TdmDemo::_NeueMitarbeiterin42(int KitaId) { return NeueMitarbeiterinAlter(KitaId, 42, true, true); }

// Makes an inactive staff member with three posts that follow each other. Offsets and lengths in
// months chain up: 36 - 30 = 6 is the start of the second post, and 6 - 12 = -6 the start of the
// third, which thus lies six months ahead. Whoever changes a length must move the next start as
// well.
int TdmDemo::_NeueMitarbeiterin24(int KitaId)
{
    const int id = NeueMitarbeiterinAlter(KitaId, 24, true, false);
    const QString plan = QStringLiteral("S");
    const QString leiterin = QStringLiteral("Gruppenleiterin");
    // Hours are given in hundredths: 4000 stands for 40.00 hours, and 3200 in the last post for
    // 32.00.
    _InsMitHisMonate(id, KitaId, 36, 30, plan, leiterin, Currency::fromCents(4000), 0);
    _InsMitHisMonate(id, KitaId, 6, 12, plan, QStringLiteral("Erziehungsurlaub"), Currency(),
                     fArbStatusErziehungsurlaub);
    _InsMitHisMonate(id, KitaId, -6, 0, plan, leiterin, Currency::fromCents(3200), 0);
    return id;
}

// Inactive and without MeldeBogen. Her only post starts 48 months back and runs for 30, so it
// ended about 18 months ago, which fits the inactive flag.
int TdmDemo::_NeueMitarbeiterin27(int KitaId)
{
    const int id = NeueMitarbeiterinAlter(KitaId, 27, false, false);
    _InsMitHisMonate(id, KitaId, 48, 30, QStringLiteral("S"), QStringLiteral("Gruppenleiterin"),
                     Currency::fromCents(4000), 0);
    return id;
}

// --- Posts ----------------------------------------------------------------------------------

int TdmDemo::InsMitHisMit(int MitId, int KitaId, TDateTime Von, TDateTime Bis, const QString &Stellenplan,
                          const QString &Als, Currency Stunden, int ArbStatus, bool Funktion)
{
    // All post methods end up here. SpeichereMitHis stores the basic post, and the UPDATE
    // afterwards adds the columns that are not filled in TMitHis here.
    AnwesenheitDienst::TMitHis post;
    post.MitId = MitId;
    post.KitaId = KitaId;
    post.Von = Von;
    post.Bis = Bis;
    post.Als = Als;
    post.Urlaub = 26;
    post.Arbstunden = Stunden;
    const int stellenplan = _GetUnivers(42, Stellenplan, QStringLiteral("Stellenplan ") + Stellenplan);
    // The post is saved in the transaction of qu, so the UPDATE below sees the new row and both
    // are committed or rolled back together. The id returned serves as its key and also selects
    // the way of working.
    const int id = AnwesenheitDienst::SpeichereMitHis(qu.transaction(), post);
    // The function variant copies FKTSEIT from the VONDAT of the stored row, so it needs the post
    // to be saved first. The two statements have different parameters; the binding below must
    // branch on the same flag, or it would name a parameter that the chosen statement lacks.
    SetSQL(qu, Funktion ? QStringLiteral("UPDATE QJ_MITHIS SET STELLENPLAN=:STELLENPLAN, ARBEITSSTATUS=:ARBEITSSTATUS, "
                                         "PAEDSTUNDEN=:PAEDSTUNDEN, FKTSEIT=VONDAT, ARBEITSWEISE=:ARBEITSWEISE "
                                         "WHERE ID=:ID")
                        : QStringLiteral("UPDATE QJ_MITHIS SET STELLENPLAN=:STELLENPLAN, ARBEITSSTATUS=:ARBEITSSTATUS, "
                                         "PAEDSTUNDEN=:PAEDSTUNDEN, STUNDEN_MV_MB=:STUNDEN_MV_MB WHERE ID=:ID"));
    SetParamInteger(qu, QStringLiteral("STELLENPLAN"), stellenplan);
    // A status of 0 means that the caller names none, and the normal one is used.
    // _NeueMitarbeiterin24 passes 0 for her working posts and a status of its own only for the
    // leave.
    SetParamInteger(qu, QStringLiteral("ARBEITSSTATUS"), ArbStatus == 0 ? fArbStatusNormal : ArbStatus);
    // The full hours go into PAEDSTUNDEN as well as into the post itself. Without a function, a
    // quarter of them is also written to STUNDEN_MV_MB: 40.00 hours give 10.00, and 32.00 give
    // 8.00.
    SetParamCurrency(qu, QStringLiteral("PAEDSTUNDEN"), Stunden);
    if (Funktion)
        SetParamInteger(qu, QStringLiteral("ARBEITSWEISE"), MitarbeiterArbeitsweise(*this, id));
    else
        SetParamCurrency(qu, QStringLiteral("STUNDEN_MV_MB"), Stunden.divide(qint64(4)));
    qu.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(qu);
    qu.close();
    return id;
}

// Passes false for Funktion, so FKTSEIT and ARBEITSWEISE are not set by the UPDATE.
int TdmDemo::_InsMitHis(int MitId, int KitaId, TDateTime Von, TDateTime Bis, const QString &Stellenplan,
                        const QString &Als, Currency Stunden, int ArbStatus)
{
    return InsMitHisMit(MitId, KitaId, Von, Bis, Stellenplan, Als, Stunden, ArbStatus, false);
}

// Both texts go through _StrToDemoDate, the same conversion as for birth dates, so posts and
// birthdays given as text are read alike.
int TdmDemo::_InsMitHisText(int MitId, int KitaId, const QString &VonText, const QString &BisText,
                            const QString &Stellenplan, const QString &Als, Currency Stunden, int ArbStatus)
{
    return _InsMitHis(MitId, KitaId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), Stellenplan, Als, Stunden,
                      ArbStatus);
}

// Behaves exactly like _InsMitHisText, so a change there applies to both.
int TdmDemo::_InsMitHisText2(int MitId, int KitaId, const QString &VonText, const QString &BisText,
                             const QString &Stellenplan, const QString &Als, Currency Stunden, int ArbStatus)
{
    return _InsMitHisText(MitId, KitaId, VonText, BisText, Stellenplan, Als, Stunden, ArbStatus);
}

// MonateZurueck goes into both the start and the end, because the end is reckoned from the same
// offset plus Dauer. A negative offset puts the start into the future.
int TdmDemo::_InsMitHisMonate(int MitId, int KitaId, int MonateZurueck, int Dauer, const QString &Stellenplan,
                              const QString &Als, Currency Stunden, int ArbStatus)
{
    return _InsMitHis(MitId, KitaId, _AktMonatMinus(MonateZurueck), _MonatsEndeNach(MonateZurueck, Dauer),
                      Stellenplan, Als, Stunden, ArbStatus);
}

// Pure forwarding, with the same meaning of offset and length as in _InsMitHisMonate.
int TdmDemo::_InsMitHisMonate2(int MitId, int KitaId, int MonateZurueck, int Dauer, const QString &Stellenplan,
                               const QString &Als, Currency Stunden, int ArbStatus)
{
    return _InsMitHisMonate(MitId, KitaId, MonateZurueck, Dauer, Stellenplan, Als, Stunden, ArbStatus);
}

// The one variant that passes true for Funktion: the post gets FKTSEIT and a way of working, but
// no STUNDEN_MV_MB.
int TdmDemo::_InsMitHisFkt(int MitId, int KitaId, const QString &VonText, const QString &BisText,
                           const QString &Stellenplan, const QString &Als, Currency Stunden, int ArbStatus)
{
    return InsMitHisMit(MitId, KitaId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), Stellenplan, Als, Stunden,
                        ArbStatus, true);
}

// --- Staff records --------------------------------------------------------------------------

int TdmDemo::InsMitX(int MitId, const QString &Art, int LfdNr, TDateTime Datum, TDateTime DatBis,
                     const QStringList &Bez, Currency Stunden)
{
    // Common insert for the record kinds F, J, P, E and S, which share one table and differ in
    // ART. The public variants below decide which columns carry a value.
    return Einfuegen(QStringLiteral("QJ_MITX"),
                     MitarbeiterSpalten("MIT_ID ART LFDNR DATUM DATBIS BEZ1 BEZ2 BEZ3 BEZ4 BEZ5 STUNDEN"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("MIT_ID"), MitId);
                         SetParamString(q, QStringLiteral("ART"), Art);
                         SetParamInteger(q, QStringLiteral("LFDNR"), LfdNr);
                         SetParamDate(q, QStringLiteral("DATUM"), Datum);
                         SetParamDate(q, QStringLiteral("DATBIS"), DatBis);
                         // BEZ1 to BEZ5 are bound every time. QStringList::value returns an empty
                         // string past the end of the list, so callers may pass a single text;
                         // entries after the fifth are ignored.
                         for (int i = 0; i < 5; ++i)
                             SetParamString(q, QStringLiteral("BEZ%1").arg(i + 1), Bez.value(i));
                         SetParamCurrencyOrNull(q, QStringLiteral("STUNDEN"), Stunden);
                     });
}

// The end is stored only if it is later than the start. With equal dates, or an end before the
// start, the record keeps just its start date.
int TdmDemo::_InsMitXF(int MitId, TDateTime Von, TDateTime Bis, const QString &Bez)
{
    return InsMitX(MitId, QStringLiteral("F"), 0, Von, Von < Bis ? Bis : TDateTime(), {Bez}, Currency());
}

int TdmDemo::_InsMitXFText(int MitId, const QString &VonText, const QString &BisText, const QString &Bez)
{
    return _InsMitXF(MitId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), Bez);
}

// Uses the same month arithmetic as _InsMitHisMonate, so equal offsets and lengths give a record
// that covers the same span as a post.
int TdmDemo::_InsMitXFMonate(int MitId, int MonateZurueck, int Dauer, const QString &Bez)
{
    return _InsMitXF(MitId, _AktMonatMinus(MonateZurueck), _MonatsEndeNach(MonateZurueck, Dauer), Bez);
}

// Follows the end date rule of _InsMitXF, but also carries hours.
int TdmDemo::_InsMitXJ(int MitId, TDateTime Von, TDateTime Bis, const QString &Bez, Currency Stunden)
{
    return InsMitX(MitId, QStringLiteral("J"), 0, Von, Von < Bis ? Bis : TDateTime(), {Bez}, Stunden);
}

// A record for a single day: the end stays unset, and the five texts fill BEZ1 to BEZ5 in the
// order given.
int TdmDemo::_InsMitXP(int MitId, TDateTime Datum, const QString &Bez1, const QString &Bez2, const QString &Bez3,
                       const QString &Bez4, const QString &Bez5)
{
    return InsMitX(MitId, QStringLiteral("P"), 0, Datum, TDateTime(), {Bez1, Bez2, Bez3, Bez4, Bez5}, Currency());
}

int TdmDemo::_InsMitXPText(int MitId, const QString &DatumText, const QString &Bez1, const QString &Bez2,
                           const QString &Bez3, const QString &Bez4, const QString &Bez5)
{
    return _InsMitXP(MitId, _StrToDemoDate(DatumText), Bez1, Bez2, Bez3, Bez4, Bez5);
}

// Has no dates, so the number given by the caller is what orders these records; the kinds with
// dates pass 0 instead.
int TdmDemo::_InsMitXE(int MitId, int LfdNr, const QString &Bez)
{
    return InsMitX(MitId, QStringLiteral("E"), LfdNr, TDateTime(), TDateTime(), {Bez}, Currency());
}

// Same shape as _InsMitXE. ART keeps the two lists apart, so both may use the same numbers.
int TdmDemo::_InsMitXS(int MitId, int LfdNr, const QString &Bez)
{
    return InsMitX(MitId, QStringLiteral("S"), LfdNr, TDateTime(), TDateTime(), {Bez}, Currency());
}

// --- Group memberships, classes and groups --------------------------------------------------

int TdmDemo::_InsMitGruppe(int MitId, TDateTime Von, TDateTime Bis, int GruppeId)
{
    // Unlike the F and J records, the end is stored as given, without comparing it with the start.
    // The recording user comes from fBearbeiter, which must be set before.
    return Einfuegen(QStringLiteral("QJ_MITGRUPPE"), MitarbeiterSpalten("MIT_ID GRUPPE_ID VON BIS ERFASSTAM ERFASSTVON"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("MIT_ID"), MitId);
                         SetParamInteger(q, QStringLiteral("GRUPPE_ID"), GruppeId);
                         SetParamDate(q, QStringLiteral("VON"), Von);
                         SetParamDate(q, QStringLiteral("BIS"), Bis);
                         SetParamDate(q, QStringLiteral("ERFASSTAM"), AktDatumZeit());
                         SetParamInteger(q, QStringLiteral("ERFASSTVON"), fBearbeiter);
                     });
}

int TdmDemo::_InsMitGruppeText(int MitId, const QString &VonText, const QString &BisText, int GruppeId)
{
    return _InsMitGruppe(MitId, _StrToDemoDate(VonText), _StrToDemoDate(BisText), GruppeId);
}

// BEZ is derived from the class name, so "1a" becomes "Klasse 1a". LehrerId is an id as returned
// by the methods that create staff.
int TdmDemo::_InsKlasse(int SchuleId, const QString &Klasse, int Stufe, int LehrerId)
{
    return Einfuegen(QStringLiteral("QJ_KLASSE"),
                     MitarbeiterSpalten("SCHULE KLASSE BEZ LEHRER STUFE ERFASSTAM ERFASSTVON"), [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("SCHULE"), SchuleId);
                         SetParamString(q, QStringLiteral("KLASSE"), Klasse);
                         SetParamString(q, QStringLiteral("BEZ"), QStringLiteral("Klasse ") + Klasse);
                         SetParamInteger(q, QStringLiteral("LEHRER"), LehrerId);
                         SetParamInteger(q, QStringLiteral("STUFE"), Stufe);
                         SetParamDate(q, QStringLiteral("ERFASSTAM"), AktDatumZeit());
                         SetParamInteger(q, QStringLiteral("ERFASSTVON"), fBearbeiter);
                     });
}

// Every group made here gets the same entry 503 of list 41 and the kind T; only the name and the
// short name vary.
int TdmDemo::_NeueGruppeT(int KitaId, const QString &Gruppe, const QString &Kurz)
{
    return _NeueGruppe(KitaId, Gruppe, Kurz, _GetUnivers(41, QStringLiteral("503"), QStringLiteral("Gruppe 1 - unter 3 Jahren")),
                       QStringLiteral("T"));
}
