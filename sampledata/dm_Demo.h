#pragma once

#include "Currency.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "TDateTime.h"
#include "qj_const_demo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class Exception;
class FbTransaction;
struct TDTARecord;

// Birth date and care period of a sample child.
struct TDemoGebVonBis {
    TDateTime Geb;
    TDateTime Von;
    TDateTime Bis;
};

// The sample-data module: the base of the generators of the federal states and test cases and
// the toolkit they write with. Everything it writes goes through its queries on the caller's
// transaction; it never commits or rolls back, so a set that fails leaves nothing behind when
// its caller rolls back. Random values come from the sample data's one random source
// (DemoZufall). Field names handed to the setters are column names of the program, never a
// user's text; every value is bound. Main thread only.
class TdmDemo {
public:
    explicit TdmDemo(FbTransaction &Transaction);
    virtual ~TdmDemo();
    TdmDemo(const TdmDemo &) = delete;
    TdmDemo &operator=(const TdmDemo &) = delete;

    // The generator of one set; the base makes nothing and answers false.
    virtual bool Erzeugen(const TDemodaten_Record &Set);
    // A last step after all computations of the run; the base answers true.
    virtual bool Nachbereiten(const TDemodaten_Record &Set);
    // True for a set of additional data that empties the cash book and fills it anew.
    virtual bool LeertKassenbuch(const TDemodaten_Record &Set) const;

    void _SetBezahlen(bool Flag) { fMitBezahlen = Flag; }
    void _SetMitEssengeldModus(int Modus) { fMitEssengeldModus = Modus; }

    // --- Demo dates, random dates and rotating picks --------------------------------------
    // Literal dates of a set are written for a reference year and moved by whole years to
    // the working date's year. Datum empty: no shift and no literal dates from now on. An
    // invalid Datum raises the internal error "_SetDemoDatum(<Datum>) ist falsch.".
    void _SetDemoDatum(const QString &Datum, bool OhneVerschiebung = false);
    // The literal moved by the month shift (0 for an empty text). Raises the internal error
    // without a reference year, and "_StrToDemoDate(<Text>) ist falsch." for no date.
    TDateTime _StrToDemoDate(const QString &Text);
    // The date text of Datum moved back by the month shift.
    QString _DemoDateToStr(TDateTime Datum);
    // Datum moved by the month shift lies on or before 31 December of the working year.
    bool _DemoDatumImJahr(TDateTime Datum);
    // The first day of the current month minus Monate months.
    TDateTime _AktMonatMinus(int Monate);
    // The last day of the month Anzahl - 1 months after _AktMonatMinus(Monate); 0 for Anzahl 0.
    TDateTime _MonatsEndeNach(int Monate, int Anzahl);
    // Birth dates for crèche (24 months ago plus 0..364 days), Kita (60 months ago plus
    // 0..364 days) and after-school care (up to 728 days before the day after the youngest
    // school beginner of the working year in the set's state).
    TDateTime _ZufallGebU();
    TDateTime _ZufallGebK();
    TDateTime _ZufallGebH();
    // By care kind "U", "K" or "H" (any case, trimmed); another raises "_Geb:<Betreuung>".
    TDateTime _Geb(const QString &Betreuung);
    // A birth date with the start and end of care of that kind under the set's state.
    TDemoGebVonBis _GebVonBisU();
    TDemoGebVonBis _GebVonBisK();
    TDemoGebVonBis _GebVonBisH();
    // Another care kind raises "_GebVonBis:<Betreuung>".
    TDemoGebVonBis _GebVonBis(const QString &Betreuung);
    // A random day of the month, moved on to the next working day of the set's state (which
    // may lie in the next month).
    TDateTime _ZufallArbeitstag(TDateTime Monatsanfang);
    // The next of the three doctors or insurers and of the four criteria: counter + 1, after
    // the last back to the first (the first pick after creation is the second).
    int _NextArzt();
    int _NextKrankenkasse();
    int _NextAnmeldekriterium();
    int _NextKriterium();
    // The next bank code of the rotating list.
    QString _NextBLZ();
    // The next name of the rotating lists, cut to 60 characters.
    QString _ZufallNachname();
    QString _ZufallVornameW();
    QString _ZufallVornameM();
    // "Text1, Text2" (only the non-blank one when one is blank), cut to 60 characters.
    QString _JoinKurz(const QString &Text1, const QString &Text2);
    // Text in lower case without blanks, "@" and "." followed by "@" and the sample domain.
    QString _MachEmail(const QString &Text);
    // The 0-based state of fBundesland (Saxony for a number outside 1..16).
    int _GetBundeslandIndex();

    // --- Global and dated parameters --------------------------------------------------------
    // Names are stored and found upper-cased, so a second write changes the same row.
    QString _GetParStr(const QString &Name);
    int _GetParInt(const QString &Name);
    bool _GetParBool(const QString &Name);
    void _SetParStr(const QString &Name, const QString &Wert);
    // A folder: stored only when it fits the parameter's column (TdmOT::SetParOrdner), so that
    // a set installs in a deep data folder too; the parameter then holds no value and its
    // default folder is in force.
    void _SetParOrdner(const QString &Name, const QString &Ordner);
    void _SetParInt(const QString &Name, int Wert);
    // "Ja" or "Nein".
    void _SetParBool(const QString &Name, bool Wert);
    // dd.mm.yyyy; NULL for a date not above 0.
    void _SetParDatum(const QString &Name, TDateTime Datum);
    // The dated value from the literal Von (01.01.1990 when Von is blank).
    void _SetParHisInt(int Art, int Wert, const QString &Von);
    void _SetParHisIntDatum(int Art, int Wert, TDateTime Datum);

    // --- Roles and code lists ---------------------------------------------------------------
    // Role 1 with all rights of the rights table: its id, also kept in fRolle_SuperUser.
    // Raises the internal error when role 1 is missing or lacks rights.
    int _GetRolle_SuperUser();
    // The entry of list TitelId with that KURZ, or a new one; an existing entry keeps its text.
    int _GetUnivers(int TitelId, const QString &Kurz, const QString &Bez);

    // --- One field of one row ---------------------------------------------------------------
    // Texts are cut to Laenge when it is given (above 0); a blank text, an integer 0 (except
    // _SetKindHisIntSQL) and a date not above 0 are written as NULL.
    void _SetAdrStr(int Id, const QString &Feld, const QString &Wert, int Laenge);
    void _SetAdrDatum(int Id, const QString &Feld, TDateTime Wert);
    void _SetAdrInt(int Id, const QString &Feld, int Wert);
    // On the first or second guardian of household EltId; nothing when there is none.
    void _SetEB1Str(int EltId, const QString &Feld, const QString &Wert, int Laenge);
    void _SetEB2Str(int EltId, const QString &Feld, const QString &Wert, int Laenge);
    void _SetKindStr(int Id, const QString &Feld, const QString &Wert);
    void _SetKindDatum(int Id, const QString &Feld, TDateTime Wert);
    void _SetKindInt(int Id, const QString &Feld, int Wert);
    void _SetKindHisStr(int Id, const QString &Feld, const QString &Wert);
    void _SetKindHisInt(int Id, const QString &Feld, int Wert);
    // 0 and negative values are stored as they are.
    void _SetKindHisIntSQL(int Id, const QString &Feld, int Wert);
    void _SetKindHisBetrag(int Id, const QString &Feld, Currency Wert);
    void _SetKitaStr(int Id, const QString &Feld, const QString &Wert);
    void _SetKitaInt(int Id, const QString &Feld, int Wert);
    void _SetGruppeInt(int Id, const QString &Feld, int Wert);
    void _SetKalstaInt(int Id, const QString &Feld, int Wert);
    void _SetBeitabBetrag(int Id, const QString &Feld, Currency Wert);
    void _SetBeitragInt(int Id, const QString &Feld, int Wert);
    void _SetMitHisDatum(int Id, const QString &Feld, TDateTime Wert);
    // The field of the row as integer (0 for NULL or no row).
    int _GetKitaInt(int KitaId, const QString &Feld);
    int _GetKindInt(int KindId, const QString &Feld);

    // The follow-up of kind Art for FuerWenId with reason Grund on the literal Datum: created,
    // or reopened when it was done; its id.
    int _SetWiedervorlage(const QString &Art, int FuerWenId, const QString &Datum, int Grund, const QString &Bem);

    // --- Addresses, households, users and sample dates ---------------------------------------
    // The address of kind Art and short name Kurz, made through the address book's service
    // when there is none (nothing of an existing one is changed). A guardian (kind "1" or "2")
    // is stored and found again under "Kurz, <first name>", so a second call finds it. Blank
    // PLZ, Ort and Str are taken from the next sample address.
    int _GetAdr(const QString &Art, const QString &Kurz, const QString &PLZ = QString(), const QString &Ort = QString(),
                const QString &Str = QString());
    // One field of the address as text (empty when there is no such address).
    QString _GetAdrStr(int AdrId, const QString &Feld);
    // _GetAdr, then KITA_ID := KitaId.
    int _GetAdrKita(int KitaId, const QString &Art, const QString &Kurz);
    // A further guardian (kind "W") of household EltId.
    int _GetAdrW(const QString &Kurz, int EltId);
    // The user (kind "B") of that short name; a new one gets role RolleId and no password (an
    // existing one keeps its role).
    int _GetBenutzer(const QString &Kurz, int RolleId);
    // The first user, or the new user "Demo Bearbeiter" without password; kept in fBearbeiter.
    int _GetDemoBearbeiter();
    // The own address (kind "0"): a new one with the set's name only, else the first one
    // filled with the set's name, a sample address, the creditor id and sample bank data.
    int _GetEigeneAdr();
    // The household of the two guardians of short name Kurz (found again on a second call);
    // both get the town of OrtAdrId when it is given, else the second the address of the first.
    int _NeueEltern(const QString &Kurz, int &Eb1Id, int &Eb2Id, int OrtAdrId = 0);
    // German sample bank data and a SEPA mandate "Mandat-" + the eight-digit id; account
    // holder the address's KURZ.
    void _SetBankDemo(int AdrId, const QString &Zahlart);
    // A sample IBAN of country Land with that BIC; no bank code and account number.
    void _SetBankAusland(int AdrId, const QString &Zahlart, const QString &Bic, const QString &Land);
    // _SetBankDemo on the facility's address.
    void _SetKitaBankDemo(int KitaId, const QString &Zahlart);
    // PLZ and ORT (_CopyAdrOrt), or STR, PLZ and ORT (_CopyAdrAnschrift) of one address to another.
    void _CopyAdrOrt(int VonAdrId, int NachAdrId);
    void _CopyAdrAnschrift(int VonAdrId, int NachAdrId);
    // The sample set's document folder: the program's documents folder, created when missing.
    QString _GetDemoVerzeichnis();
    // The working date, and the last day of its quarter, as date text.
    QString _SystemdatumText();
    QString _QuartalEndeText();
    // A random day of the year of "01.01." + Jahr (read as literal demo date while demo dates
    // are on): 1 January to 30 December (29 December in a leap year), never 31 December.
    TDateTime _DD(int Jahr);
    QString _DDText(int Jahr);
    // A birth date of a person of about Alter years: the working date (Alter + 1) years back
    // plus 0..364 days. The text twin is moved back by the month shift, so that
    // _StrToDemoDate of it gives a date of the same age.
    TDateTime _GebAlter(int Alter);
    QString _GebAlterText(int Alter);

    // --- Children, contracts, further payers and receipts -----------------------------------
    // Every insert writes the new id, and fBearbeiter as the one who entered it; ids of 0 and
    // dates not above 0 are written as NULL. The twins ending in "Text" read their dates with
    // _StrToDemoDate.
    // A child of household EltId with the next sample first name; its emergency number is
    // the TEL1 of address AdrVonId.
    int _InsKind(int EltId, const QString &Nam, TDateTime Geb, int AdrVonId, bool Auswaertig);
    int _InsKindText(int EltId, const QString &Nam, const QString &GebText, int AdrVonId, bool Auswaertig);
    // A contract with the fee of the fee table for the household's income on Von (fee 0 and no
    // income fields when the household has no income period then), its five care-time texts,
    // its daily care times and the child's message about it.
    int _NeuerVertrag(int EltId, int KindId, int BeitragId, int KitaId, const QString &Status, TDateTime Von,
                      TDateTime Bis = TDateTime(), Currency Essengeld = Currency());
    int _NeuerVertragText(int EltId, int KindId, int BeitragId, int KitaId, const QString &Status,
                          const QString &VonText, Currency Essengeld = Currency());
    // _NeuerVertrag with the facility's fee kind of code BeitragArt; 0 and no row without one.
    int _NeuerVertragArt(int EltId, int KindId, const QString &BeitragArt, int KitaId, const QString &Status,
                         TDateTime Von, TDateTime Bis, Currency Essengeld);
    // The leaving entry (status "Z") dated the day after the last day Datum.
    int _InsAbgang(int EltId, int KindId, int KitaId, TDateTime Datum);
    int _InsAbgangText(int EltId, int KindId, int KitaId, const QString &DatumText);
    // A daily care time (Wochentag 1 Monday .. 5 Friday; Von and Bis times of day).
    int _InsKindHisA(int KindHisId, int Wochentag, TDateTime Von, TDateTime Bis);
    // The five care-time texts of the contract (Monday to Friday).
    void _InsKindHisVZeiten(int KindHisId);
    int _InsEltHis(int EltId, Currency Einkommen, TDateTime Von, TDateTime Bis, const QString &Freistell,
                   Currency MaxBeitrag);
    int _InsEltHisText(int EltId, Currency Einkommen, const QString &VonText, const QString &BisText,
                       const QString &Freistell, Currency MaxBeitrag);
    int _InsKindGruppe(int KindId, TDateTime Von, TDateTime Bis, int GruppeId);
    int _InsKindGruppeText(int KindId, const QString &VonText, const QString &BisText, int GruppeId);
    int _InsKindBehin(int KindId, TDateTime Von, TDateTime Bis, int BehinderungId);
    int _InsKindBehinText(int KindId, const QString &VonText, const QString &BisText, int BehinderungId);
    int _InsKindBrennp(int KindId, TDateTime Von, TDateTime Bis);
    int _InsKindFoerd(int KindId, const QString &VonText, const QString &BisText, int FoerderungId);
    int _InsBeobHis(int KindId, const QString &Bez, TDateTime Datum, int MitId);
    // A message about the child (cut to 128 characters).
    int _InsKindMeldung(int KindId, const QString &Bez, TDateTime Datum);
    // A further payer: Betrag a share in percent (CalcModus "%") or a factor, four decimals.
    int _InsBeiZahl(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis, Currency Betrag,
                    const QString &CalcModus, const QString &Wofuer, int UPosArt);
    int _InsBeiZahlText(int EltId, int KindId, int ZahlerId, const QString &VonText, const QString &BisText,
                        Currency Betrag, const QString &CalcModus, const QString &Wofuer, int UPosArt);
    // The payer takes 100 % (50 %) of the fee.
    int _InsBeiZahl100(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis);
    int _InsBeiZahl100Text(int EltId, int KindId, int ZahlerId, const QString &VonText, const QString &BisText);
    int _InsBeiZahl50Text(int EltId, int KindId, int ZahlerId, const QString &VonText, const QString &BisText);
    // A supplementary contract; every one needs at least one position (_InsKindZusX).
    int _InsKindZus(int EltId, int KindId, TDateTime Von, TDateTime Bis, const QString &Bez);
    int _InsKindZusText(int EltId, int KindId, const QString &VonText, const QString &BisText, const QString &Bez);
    // A position of the price PreisId; the supplementary contract's SUMME becomes the sum of
    // its positions.
    int _InsKindZusX(int ZusId, int PreisId);
    // A receipt on the literal date; its text is the shifted date.
    int _InsBeilisE(int ZahlerId, int EltId, int KindId, const QString &DatumText, Currency Betrag);

    // --- Fee locations, fee kinds and fee tables ---------------------------------------------
    // Factors have four decimals; a period carries the program's build number.
    // The entry of code list 9 (fee locations) with that short code, created when missing.
    int _GetBeitabort(const QString &Kurz, const QString &Bez);
    int _InsBeiOrt(int OrtId, int InfomaTag, TDateTime Von, TDateTime Bis, bool Einkommen, bool Personen,
                   bool OhneBeitrag, bool OhneEltHis, double ZusBetr, double Verpfleg);
    int _InsBeitrag(int OrtId, const QString &Betreuung, const QString &Art, const QString &Bez);
    int _InsBeitragVoll(int OrtId, const QString &Betreuung, const QString &Art, const QString &Bez,
                        const QString &Bez2, double Personal, const QString &StaZeit, bool StaFrueh, bool StaSpaet,
                        bool StaEssen, bool StaIntegr, int StaBerlin, int Stunden, const QString &StundenKurz,
                        const QString &ErmGrund, double Personal2, double Personal3, int StaBerlinP, int StaDresdenP,
                        int StaBrandenburgP, int MbPlatzart);
    int _InsBeiTab(int BeiOrtId, int BeitragId, Currency EkVon, Currency EkBis, Currency Beitrag, double Faktor,
                   const QString &CalcModus, Currency FixBetrag, const QString &MonBeiFrei, Currency Ungekuerzt);
    // _InsBeiTab, then FAKTOR2 and FAKTOR3 on the new row.
    int _InsBeiTabFaktoren(int BeiOrtId, int BeitragId, Currency EkVon, Currency EkBis, Currency Beitrag,
                           double Faktor, double Faktor2, double Faktor3, const QString &CalcModus, Currency FixBetrag,
                           const QString &MonBeiFrei, Currency Ungekuerzt);
    // The first fee kind of the location with that code; 0 when none.
    int _GetBeitragID(int OrtId, const QString &Art);
    // The fee kind of the hours scheme: care kind + two-digit hours + "_K" + children.
    int _GetBeitragIDStunden(int OrtId, const QString &Betreuung, int Stunden, int Kinder);
    // One fee kind by weekly hours with two income bands (up to 19999.99 and above).
    int _NeueBeitragsartStunden(int OrtId, int BeiOrtId, const QString &Betreuung, const QString &Art,
                                const QString &Bez, Currency Grundbetrag, double Personal, int Stunden,
                                int StaBrandenburgP);
    // A period of the location with the full-day/half-day scheme (six kinds) or the hours
    // scheme (18 kinds); the first returns the period.
    int _NeuerBeitragsortGTHT(int OrtId, TDateTime Von, TDateTime Bis);
    void _NeueBeitraegeGTHT(int OrtId, int BeiOrtId);
    void _NeuerBeitragsortStunden(int OrtId, TDateTime Von, TDateTime Bis);
    void _NeueBeitraegeStunden(int OrtId, int BeiOrtId);
    // Nine after-school kinds with eleven income bands each.
    void _NeueHortBeitraege(int OrtId, int BeiOrtId);

    // --- State shared by the toolkit (record ids; 0 means none) ---------------------------
    TDemodaten_Record fDemodaten{u"", 0, TLand::Standard, 0};
    QString fDemoName;
    bool fErgebnis = false;
    bool fMitBezahlen = false;
    int fBundesland = 0;
    int fBearbeiter = 0;
    int fEigeneAdr = 0;
    int fMitEssengeldModus = 0;
    int fArztNr = 1, fKrankenkasseNr = 1, fAnmeldekriteriumNr = 1, fKriteriumNr = 1;
    int fMonatsVersatz = 0;
    TDateTime fDemoJahr;
    bool fMitDemoDatum = false;
    TDateTime fDatumMin, fDatumMax;
    bool fFreieFelder = false;
    QString fPostausgang;
    int fZahlerJugendamt = 0, fBuTZahler = 0, fJugendamt = 0, fKommune = 0, fLandkreis = 0;
    int fUnfallkasseKinder = 0, fUnfallkasseMitarbeiter = 0;
    int fMicosLaufart = 0, fNotizArt = 0, fFamStand = 0, fStaatsang = 0, fHerkunft = 0, fSprache = 0;
    int fKonfession = 0, fBehinderung = 0, fBrennpunkt = 0, fArbStatusNormal = 0, fArbStatusErziehungsurlaub = 0;
    int fKraftArtP = 0, fArbeitsweise1 = 0, fArbeitsweise2 = 0, fArbeitsweise3 = 0, fArbeitsweise4 = 0;
    int fEigentum = 0, fAbschreibung = 0;
    QString fVersDurch;
    int fLogbuchId = 0, fRolle_SuperUser = 0, fFamStandA = 0, fStandardbezirk = 0;
    int fAnmeldekriterium1 = 0, fAnmeldekriterium2 = 0, fAnmeldekriterium3 = 0, fAnmeldekriterium4 = 0;
    int fKriterium1 = 0, fKriterium2 = 0, fKriterium3 = 0, fKriterium4 = 0;
    int fKraftArtW = 0, fKraftArtA = 0, fKraftArtZ = 0, fArbStatusBeurlaubt = 0;
    int fStaatsangRu = 0, fHerkunftRu = 0, fSpracheRu = 0;
    int fHPZPersonenkreis1 = 0, fHPZPersonenkreis2 = 0, fHPZPersonenkreis3 = 0, fHPZPersonenkreis4 = 0,
        fHPZPersonenkreis5 = 0;
    int fArzt1 = 0, fArzt2 = 0, fArzt3 = 0, fKrankenkasse1 = 0, fKrankenkasse2 = 0, fKrankenkasse3 = 0;
    int fKalStaAnwesend = 0, fKalStaMittagessen = 0, fKalStaBuT = 0, fKalStaHPZ = 0, fKalStaMitMittag = 0,
        fKalStaMitFruehstueck = 0;
    int fPreisEGKind1 = 0, fPreisEGKind2 = 0, fPreisEGKind3 = 0, fPreisEGGetraenke = 0;
    int fPreisEGMitarbeiter1 = 0, fPreisEGMitarbeiter2 = 0, fPreisFoerderbeitrag = 0;
    int fWVBefristungJugendamt = 0, fWVUebergang = 0, fWVPosteingang = 0, fWVDemoKind = 0, fWVDemoElternhaus = 0,
        fWVDemoAdresse = 0;
    int fInvArtB = 0, fInvArtM = 0, fInvArtS = 0;
    int fInvIntervallJaehrlich = 0, fInvIntervall2Jaehrlich = 0, fInvIntervallMonatlich = 0;
    int fInvStandortH = 0, fInvStandortS = 0, fInvStandortT = 0, fInvStandortZ = 0;
    int fHerstellerSpielgeraete = 0, fHerstellerMoebel = 0, fLieferantSpielgeraete = 0, fLieferantMoebel = 0;

protected:
    FbQuery qu, qu2, qu3;
    FbDataSet dt, dt2;

private:
    // UPDATE Tabelle SET Feld = :WERT WHERE ID = :ID with the value bound by Binden.
    template <typename Binder>
    void SetFeld(const QString &Tabelle, int Id, const QString &Feld, Binder Binden);
    int GetFeldInt(const QString &Tabelle, int Id, const QString &Feld);
    void SetEBStr(const QString &EBFeld, int EltId, const QString &Feld, const QString &Wert, int Laenge);
    // One new row of Tabelle with an id from the generator of that name: ID and Spalten,
    // bound by Binden (given the query and the new id). Returns the id.
    int Einfuegen(const QString &Tabelle, const QStringList &Spalten, const std::function<void(FbQuery &, int)> &Binden);
    // A dated row of the child (disability, focal point, support): Feld := Wert, entered on Von.
    int InsKindZeitraum(const QString &Tabelle, const QString &Feld, int KindId, TDateTime Von, TDateTime Bis, int Wert);
    // Bank data, mandate and payment kind of an address (account holder its KURZ).
    void SetBank(int AdrId, const QString &Zahlart, const QString &Blz, const QString &Konto, const QString &Bic,
                 const QString &Iban);

public:
    // --- Facilities, groups and inventory -----------------------------------------------------
    // The facility KitaId with its own address (kind "E"), its sample places, opening hours and
    // file numbers, four buildings (kind "Y") and the cost centres id + 4000 ("B") and id + 5000
    // ("V"). KommuneId and MicosLauf 0 take fKommune and fMicosLaufart, KostenstId 0 the entry
    // "Kostenstelle <id>" of code list 12; Ort and PLZ only when given. The only facility
    // becomes the current one; with a second one the current facility is 0.
    int _NeueKita(int KitaId, const QString &Kurz, int BeitabOrt, int TraegerId, int KommuneId, int KitaArtId,
                  int KostenstId, int MicosLauf, const QString &Ort, const QString &PLZ);
    // A group of the facility (16 places, 10 all-day, 2 integrative, the next sample colour,
    // MBART only when MbArt is given) with its five opening slots from 06:00 to 18:00.
    int _NeueGruppe(int KitaId, const QString &Gruppe, const QString &Kurz, int Art500Id, const QString &MbArt);
    // An inventory item received on the first day on or after Eingang that is a holiday in no
    // federal state, invoiced on the first such day two days later, with its inspections from
    // the receipt up to the working date, each moved off holidays.
    int _NeuesInventar(int KitaId, int Anz, TDateTime Eingang, const QString &Einheit, const QString &Kurz,
                       const QString &Bez, Currency Preis, int Art, int Standort, int Intervall, int Hersteller,
                       int Lieferant);

private:
    // Lets the database set the item's next inspection date and returns it (0 for none).
    TDateTime NaechsteInspektion(int InventarId);

public:
    // --- First and last step of a set, prices, meal money and attendance ----------------------
    // The first step of every set: the state's master data when the database has none, the
    // logbook line "Demodaten installiert.", the global parameters of a sample database and
    // the code-list entries, standard addresses, attendance statuses and prices kept in the
    // fields below. Returns 1.
    int _DemoInit(int Bundesland);
    // The last step of every set: follow-ups, grandparents, two circular letters, floor space,
    // an accident report, supplementary contracts, a staff member, one address of every kind,
    // appointments, a to-do, the note tree and an observation; parts whose table already holds
    // rows are left out. Creates no developer user.
    void _DemoAbschluss();
    // True when every supplementary contract has positions; otherwise an information box
    // "Es gibt <n> Zusatzverträge zum Kind (KindZus) ohne Zusatzpositionen (KindZusX)".
    bool _CheckKindZus();
    int _InsBrief(const QString &Art, int Bearbeiter, TDateTime Datum, const QString &Betrifft);
    int _InsBriefAdr(int Brief, const QString &Kurz, int Quelle, int Adresse);
    // A yearly appointment on Datum (Privat 0 or 1) and one from Von to Bis, each in the next
    // sample colour.
    int _InsTerminJaehrlich(int Bearbeiter, const QString &Kurz, int Privat, TDateTime Datum);
    int _InsTerminZeitraum(int Bearbeiter, const QString &Kurz, int Privat, TDateTime Von, TDateTime Bis);
    int _InsTodo(int Bearbeiter, int Prio, const QString &Kurz);
    // An accident report of the child in the facility with the next sample doctor.
    int _InsUnfall(int Kind, int Einrichtung, TDateTime Datum);
    // The follow-up rule "60 Monate nach der Geburt" with its reason "WV 60".
    int _InsWVUser60Monate();
    // Five top notes with five categories of ten notes each (280 notes): "01. Oberkategorie",
    // "01.01 Kategorie", "01.01.01 Notiz". Returns 1.
    int _InsNotizBaum(int Bearbeiter);
    // All notes deleted and the tree written anew. Returns 1.
    int _Notizen();
    int _InsNotiz(int BearbId, int VaterId, const QString &Kurz);
    // The attendance status of kind Art ("K" child, "M" staff) and code Status; a missing one
    // is stored through the attendance service with the short name Kurz and the next sample
    // colour.
    int _GetKalSta(const QString &Art, const QString &Status, const QString &Kurz);

    // Prices (AKTIV "J"); the short forms fix unit, purpose and sub-kind. Returns the price id.
    int _InsPreis(const QString &Kurz, const QString &Bez1, int UPosart, const QString &Bez2, const QString &Einheit,
                  int Wofuer, Currency VPreis);
    int _InsPreisEssengeldKind(const QString &Kurz, const QString &Bez1, int UPosart, Currency VPreis);
    int _InsPreisEssengeldMitarbeiter(const QString &Kurz, const QString &Bez1, Currency VPreis);
    int _InsPreisFoerderbeitrag(const QString &Kurz, const QString &Bez1, Currency VPreis);
    int _InsPreisSchulgeld(const QString &Kurz, const QString &Bez1, Currency VPreis);
    int _InsPreisZusatzstunde(const QString &Kurz, const QString &Bez1, Currency VPreis);
    // A price-history row raising the price by Prozent from Von, always computed from the
    // list price; the first raise also keeps the list price valid from 30.12.1899.
    int _PreisErhoehen(int PreisId, double Prozent, TDateTime Von);
    // STATKAT_1..4 of the price, 0 written as 0.
    void _SetPreisStatKat(int PreisId, int Kat1, int Kat2, int Kat3, int Kat4);
    // Manual meal-money entries, one per month from the month of Von while before Bis, with
    // the month's working days as count (split n div 2 / rest with a second price). Quelle 1
    // or 11 stores the person as child, 3 as address.
    void _EGEingaben(int Quelle, int PersonId, int PreisId, TDateTime Von, TDateTime Bis, int PreisId2);
    void _EGEingabenStr(int Quelle, int PersonId, int PreisId, const QString &Von, const QString &Bis, int PreisId2);
    // One attendance row per working day from Von to before Bis, for a child ("K") clipped to
    // its contracts, for staff ("M") to its posts.
    void _SetPlaner(int PersonId, const QString &Art, int StatusId, TDateTime Von, TDateTime Bis);
    void _SetPlanerStr(int PersonId, const QString &Art, int StatusId, const QString &Von, const QString &Bis);
    // The status of the person's attendance row of that day; a day without a row stays empty.
    void _SetPlanerTag(int PersonId, const QString &Art, int StatusId, TDateTime Datum);
    // A shift Monday to Friday from Beginn ("hhmm"), 480 minutes, 45 minutes break.
    int _InsSchicht(int KitaId, const QString &Beginn, int GruppeId, const QString &Kurz);
    // The staff member's attendance by the shift on every working day from Von to before Bis,
    // planned minutes equal to the recorded ones.
    void _MitAnwesenheit(int MitId, int SchichtId, TDateTime Von, TDateTime Bis);
    // Staff meal money from attendance for every month in which the staff meal-money mode
    // takes it from attendance.
    void _EssengeldMitarbeiterAusAnwesenheit();
    int _InsBeiMon(int KindId, TDateTime Datum);
    // A care voucher "<child 8 digits>/<id 8 digits>/1-<check>/<check>" entered by the
    // program's current user.
    int _InsKindGutschein(int KindId, TDateTime Von, TDateTime Bis);
    int _InsBerlinpass(int KindId, int Zahler, TDateTime Von, TDateTime Bis, Currency Mittagessen);

    // The further prices of _DemoInit.
    int fPreisFoerderbeitrag2 = 0, fPreisDiff6h9h = 0, fPreisSchulgeld = 0, fPreisEnglisch = 0, fPreisTanz = 0;
    int fPreisZusatzstundeKrippe = 0, fPreisZusatzstundeKindergarten = 0, fPreisZusatzstundeHort = 0;
    int fPreisVerpflegungVesper = 0, fPreisVerpflegungFruehstueck = 0, fPreisVerpflegungVoll = 0;

private:
    void DemoInitPreise();
    // True when the table (a name of the program's own) holds no row.
    bool TabelleLeer(const QString &Tabelle);
    // "Oma <name>" and "Opa <name>" for every household without a further guardian, linked to
    // its children with four emergency contacts each.
    void DemoAbschlussGrosseltern();
    // The sample staff member of the facility with a further training from S to S3 and a
    // post; true when one was made.
    bool DemoAbschlussMitarbeiter(int KitaId, TDateTime S, TDateTime S3);
    int InsTermin(int Bearbeiter, const QString &Kurz, int Privat, const QString &Art, TDateTime Von, TDateTime Bis);

public:


    // --- Staff, classes, schools, registered children, bank data and link rows -----------------
    // Dates of staff records and posts: the twins ending in "Text" read literal dates with
    // _StrToDemoDate; those ending in "Monate" take the months back from the first day of the
    // current month and a duration in months (0: open end) in place of the two dates.
    // A staff member (kind "M") of the facility with the next sample address, a driving licence
    // from the 18th birthday, a message, the next sample colour and sample bank data.
    int _NeuerMitarbeiter(int KitaId, const QString &Nam, const QString &Vor, const QString &Geschl, TDateTime Geb,
                          const QString &Qualifikation, int KraftArt, bool Aktiv, bool MeldeBogen);
    int _NeuerMitarbeiterText(int KitaId, const QString &Nam, const QString &Vor, const QString &Geschl,
                              const QString &GebText, const QString &Qualifikation, int KraftArt, bool Aktiv,
                              bool MeldeBogen);
    // Ready-made female staff members of that age (qualification "302", kind fKraftArtP).
    int _NeueMitarbeiterin24(int KitaId);
    int _NeueMitarbeiterin27(int KitaId);
    int _NeueMitarbeiterin31(int KitaId);
    int _NeueMitarbeiterin42(int KitaId);
    // A post (ArbStatus 0: fArbStatusNormal) with 26 days of leave; Stellenplan is a code of
    // list 42.
    int _InsMitHis(int MitId, int KitaId, TDateTime Von, TDateTime Bis, const QString &Stellenplan, const QString &Als,
                   Currency Stunden, int ArbStatus);
    int _InsMitHisText(int MitId, int KitaId, const QString &VonText, const QString &BisText,
                       const QString &Stellenplan, const QString &Als, Currency Stunden, int ArbStatus);
    int _InsMitHisText2(int MitId, int KitaId, const QString &VonText, const QString &BisText,
                        const QString &Stellenplan, const QString &Als, Currency Stunden, int ArbStatus);
    int _InsMitHisMonate(int MitId, int KitaId, int MonateZurueck, int Dauer, const QString &Stellenplan,
                         const QString &Als, Currency Stunden, int ArbStatus);
    int _InsMitHisMonate2(int MitId, int KitaId, int MonateZurueck, int Dauer, const QString &Stellenplan,
                          const QString &Als, Currency Stunden, int ArbStatus);
    // A post for the report form: in its function since its start, the way of working by its id.
    int _InsMitHisFkt(int MitId, int KitaId, const QString &VonText, const QString &BisText,
                      const QString &Stellenplan, const QString &Als, Currency Stunden, int ArbStatus);
    // Staff records: further training ("F", an end only after its start), project with weekly
    // hours ("J"), examination ("P"), area of work ("E") and educational focus ("S").
    int _InsMitXF(int MitId, TDateTime Von, TDateTime Bis, const QString &Bez);
    int _InsMitXFText(int MitId, const QString &VonText, const QString &BisText, const QString &Bez);
    int _InsMitXFMonate(int MitId, int MonateZurueck, int Dauer, const QString &Bez);
    int _InsMitXJ(int MitId, TDateTime Von, TDateTime Bis, const QString &Bez, Currency Stunden);
    int _InsMitXP(int MitId, TDateTime Datum, const QString &Bez1, const QString &Bez2, const QString &Bez3,
                  const QString &Bez4, const QString &Bez5);
    int _InsMitXPText(int MitId, const QString &DatumText, const QString &Bez1, const QString &Bez2,
                      const QString &Bez3, const QString &Bez4, const QString &Bez5);
    int _InsMitXE(int MitId, int LfdNr, const QString &Bez);
    int _InsMitXS(int MitId, int LfdNr, const QString &Bez);
    // The staff member in the group from Von to Bis.
    int _InsMitGruppe(int MitId, TDateTime Von, TDateTime Bis, int GruppeId);
    int _InsMitGruppeText(int MitId, const QString &VonText, const QString &BisText, int GruppeId);
    // A school class "Klasse " + Klasse with its teacher.
    int _InsKlasse(int SchuleId, const QString &Klasse, int Stufe, int LehrerId);
    // _NeueGruppe with group kind "503" of list 41 and report-form kind "T".
    int _NeueGruppeT(int KitaId, const QString &Gruppe, const QString &Kurz);

    // Link and detail rows. The further values of an address, facility or group are stored
    // through the program's own setters (a blank text removes the value).
    void _InsAdrV(int AdrId, int ArtId, const QString &Bez);
    void _InsKindV(int KindId, int ArtId, const QString &Bez);
    void _InsKitaV(int KitaId, int ArtId, const QString &Bez);
    void _InsGruppeV(int GruppeId, int ArtId, const QString &Bez);
    // "J" or "N".
    void _InsGruppeVJN(int GruppeId, int ArtId, bool Wert);
    // A further guardian or pick-up person of the child; an emergency address with its rank.
    void _InsKindW(int KindId, int AdrId);
    void _InsKindNotfall(int KindId, int AdrId, int Prio);
    // A month without fee (BFM) or without meals (VFM) of a fee location's period.
    void _InsBeiOrtBFM(int BeiOrtId, int Monat);
    void _InsBeiOrtVFM(int BeiOrtId, int Monat);
    // The cost centre of a debit position kind in a facility.
    int _InsKitaPK(int KitaId, const QString &PosArt, const QString &Kostenstelle);
    // A further document of the child.
    int _InsKindU(int KindId, int LfdNr, TDateTime Datum, const QString &Kurz);
    int _InsRolle(const QString &Kurz);
    // The right for the role unless it has it; nothing when either id is 0.
    void _InsRolleX(int RolleId, int RechtId);
    // The stored query "Alle Kinder" / "noch nicht geboren".
    int _InsSQLNochNichtGeboren();

    // Registered children and people of a facility. Each waiting-list child gets a new
    // household of two guardians with its surname and is returned.
    // Born on a random day of GebJahr, with a picked surname no household carries yet,
    // registered three months before the admission Aufnahme (a literal date), with the next
    // registration number of that date; status "0".
    int _NeueAnmeldung(int KitaId, int GebJahr, const QString &Aufnahme);
    int _NeueAnmeldungAm(int KitaId, TDateTime Geb, TDateTime Aufnahme);
    // Registered the day after its birth for the fee kind Beitragsart.
    int _NeueAnmeldungBeitragsart(const QString &Name, int KitaId, int GebJahr, int Beitragsart);
    // A child of status "G" without registration.
    int _NeuesKindStatusG(const QString &Name, int GebJahr);
    // Status "0" with the next registration number of Aufnahme.
    void _SetKindAnmeldung(int KindId, int Beitragsart, int KitaId, TDateTime Anmeldung, TDateTime Aufnahme);
    void _SetKindName(int KindId, const QString &Nam, const QString &Vor, const QString &Geschl);
    // A primary school of the facility: the school, its classes 1a..4a, 1b..4b and their teachers.
    struct TDemoGrundschule {
        int Schule = 0;
        int Klasse[8] = {};
        int Lehrer[8] = {};
    };
    void _NeueGrundschule(int KitaId, TDemoGrundschule &Schule);
    // The municipality (kind "G") of that town, found again when it exists.
    int _NeueGemeinde(const QString &PLZ, const QString &Ort, int LandkreisId);
    // The facility's head, made as a staff member when the facility has none.
    int _GetLeiterin(int KitaId);
    // The staff of a facility: the groups G01..G03, eight shifts, ten staff members with posts,
    // trainings, meal money and attendance, their meal money from attendance and _InsInventar.
    void _NeueKitaBelegschaft(int KitaId, int &Gruppe1, int &Gruppe2, int &Gruppe3);
    // Eight inventory items (furniture of two group rooms, play equipment) received 48 months ago.
    void _InsInventar(int KitaId);
    // Every address's file number: Praefix followed by its id padded with "0" to at least Stellen digits.
    void _SetAdrBVAktenz(const QString &Praefix, int Stellen);
    // German accounts carry no BIC.
    void _ClearBICDeutschland();
    // Hours fields of a post (0 as NULL).
    void _SetMitHisStunden(int MitHisId, Currency U, Currency K, Currency H, Currency KI, Currency HI);
    void _SetMitHisFoerderStunden(int MitHisId, Currency FbIntern, Currency FbExtern, Currency FkIntern);
    // An address (kind "S") with every field filled; it gets no password.
    int _NeueSonstigeAdresseMitAllenFeldern();

private:
    // A ready-made female staff member of about Alter years.
    int NeueMitarbeiterinAlter(int KitaId, int Alter, bool MeldeBogen, bool Aktiv);
    // A post through the attendance service; Funktion: in its function since its start and a
    // way of working by its id, else the share of indirect work (a quarter of the hours).
    int InsMitHisMit(int MitId, int KitaId, TDateTime Von, TDateTime Bis, const QString &Stellenplan,
                     const QString &Als, Currency Stunden, int ArbStatus, bool Funktion);
    // A staff record of kind Art with up to five texts (LfdNr 0, dates not above 0 and hours 0
    // as NULL).
    int InsMitX(int MitId, const QString &Art, int LfdNr, TDateTime Datum, TDateTime DatBis, const QStringList &Bez,
                Currency Stunden);
    // INSERT INTO Tabelle (Spalten) VALUES (:Spalten) for a table without an id of its own.
    void Verknuepfen(const QString &Tabelle, const QStringList &Spalten, const std::function<void(FbQuery &)> &Binden);
    // A new household of two guardians named Nam and its child born on Geb.
    int NeuesWartelistenKind(const QString &Nam, TDateTime Geb);
    // The registration fields of the child; the number is drawn for NummerAm. KitaId also
    // becomes the child's facility when MitKita.
    void KindAnmeldungSchreiben(int KindId, int Beitragsart, int KitaId, TDateTime Anmeldung, TDateTime Aufnahme,
                                TDateTime NummerAm, bool MitKita);

public:

    // --- Cash book, fee corrections and payment and export runs ---------------------------------
    // Cash-book master data: ERFASSTAM now, the given creator. A bank account (Art "B") gets
    // the next sample bank code, "4520" + its id as account and "Kontoinhaber " + Kurz as holder.
    int _InsKub(int BearbeiterId, const QString &Art, const QString &Kurz, int ErfasstVon);
    int _InsKubKat(const QString &Kurz, const QString &Bez, int ErfasstVon);
    int _InsKubKst(const QString &Kurz, const QString &Bez, int ErfasstVon);
    // A project, under OberId when it is given.
    int _InsKubProjekt(int OberId, const QString &Kurz, const QString &Bez, int ErfasstVon);
    // One entry with the cash book's next voucher number of Datum's month.
    int _InsKubEA(int KubId, int KatId, int ProjektId, int Bearbeiter, const QString &Kurz, Currency Betrag,
                  TDateTime Datum, int ZahlerId, int KstId);
    int _InsKubEAStr(int KubId, int KatId, int ProjektId, int Bearbeiter, const QString &Kurz, Currency Betrag,
                     const QString &Datum, int ZahlerId, int KstId);
    // One entry a month, on a random working day, from the month of Von up to Bis; never after
    // the working date.
    void _InsKubEAMonatlich(int KubId, int KatId, int Bearbeiter, const QString &Kurz, Currency Betrag,
                            const QString &Von, const QString &Bis, int ZahlerId, int KstId);
    // The project Kurz with the four trades as sub-projects, two invoices each; its id.
    int _InsKubProjektGewerke(int KubId, int KatId, const QString &Kurz, int KstId);
    // The budget of the category for the year of the literal date Jahr.
    int _InsKubBudget(int KatId, const QString &Jahr, Currency Budget);
    // A statistic line summing a category (Quelle 21) or cost centre (22); its id. Another
    // source raises the internal error "Wert <Quelle> ist für QJ_KUBSTATX_QUELLE nicht definiert.".
    int _InsKubStatX(int KubStatId, int VaterId, const QString &Kurz, int QuelleId, int Quelle, int LfdNr, int Ebene);
    void _InsKubStat2x3(int Quelle, int A, int B, int C, int D, int E, int F);
    void _InsKubStat1x2(int Quelle, int A, int B);
    // Vouchers of the cash book renumbered in date order: Praefix + "001", "002", ...
    void _SetKubBelege(int KubId, const QString &Praefix);
    // The roles "Chefkassierer" and "Bearbeiter Kassenbuch" and their three users.
    void _KubBearbeiter(int &Chef, int &Bearbeiter1, int &Bearbeiter2);
    // The two sample cash books: each replaces the whole cash book of the database.
    int _Kassenbuch2008();
    bool _Kassenbuch2011();

    // The annual debit of the child up to 31 December of the working year, without messages.
    bool _Jahressoll(int KindId);
    // A source position on the child's debit list of the month Datum; its id. Without that
    // month row raises the internal error "_SetBeilisY BeiLIS_ID=0 <Datum>" + line break +
    // "Vorher Jahresoll für das Kind ausführen.".
    int _SetBeilisY(int KitaId, int EltId, int QuelleId, const QString &Quelle, Currency Betrag, const QString &Bez,
                    const QString &Posart, TDateTime Datum, int KindId);
    int _SetBeilisYStr(int KitaId, int EltId, int QuelleId, const QString &Quelle, Currency Betrag, const QString &Bez,
                       const QString &Posart, const QString &Datum, int KindId);
    // The reduction of a fee-table row split 20 % state, 25 % district, the rest municipality.
    void _SetBeitabAnteile(int BeitabId);
    // SANHALT_60VON of the contract; -1 sets its fee to 0, a fee kind caps it at 60 % of that
    // kind's fee.
    void _SetKindHisSAnhalt60(int KindHisId, int Wert);
    // BV_MODUS := Modus and AUFNAHMETAG := 0 on every fee-table period.
    void _SetBeiOrtBVModus(int Modus);
    // A SEPA run of one facility in the caller's transaction, a kept run dated Datum. A run
    // with errors or a failure shows the protocol and an error box and raises.
    void _SEPALaufMit(int KitaId, bool Lastschrift, TDateTime Datum, TDateTime Von, TDateTime Bis);
    void _SEPALauf(int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis);
    // A DTAUS run of one facility (fees only) from the first day of Von's month to the last of
    // Bis's; a failure shows an error box and raises.
    void _DTALauf(TDTARecord &Rec, int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis);
    void _DTALaufGutschrift(int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis);
    void _DTALaufLastschrift(int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis);
    // The Infoma booking step of every facility up to the end of the last month, every kind
    // taken; raises the internal error "Fehler bei Infomalauf" when it books nothing.
    void _InfomaLauf();
    // A MICOS run of the facilities of fMicosLaufart up to Bis with the next document number,
    // every payment kind taken; its protocol in the temporary folder "Demo_MICOS_Lauf". Raises
    // the internal error "Fehler bei Demo_MICOS_Lauf" when it keeps nothing.
    void _MicosLauf(bool Testlauf, TDateTime Bis);
    // One MPS/BTSN run per month from the first debit month up to the last month, into the
    // folder MPS_BTSN_DIR (_MPS_BTSNOrdner when that is too long to be stored).
    void _MPS_BTSNLaeufe();
    // The data folder's "MPS-BTSN/", made when missing.
    static QString _MPS_BTSNOrdner();

    // --- Added with dm_DemoMV ---
    // _InsBeiTab with the unreduced fee of the care kind (any case): 400.00 for "U", 300.00
    // for "K", 200.00 for "H", 0 otherwise; the row's reduction is then split into the state,
    // district and municipality shares (_SetBeitabAnteile).
    int _InsBeiTabBetreuung(int BeiOrtId, int BeitragId, Currency EkVon, Currency EkBis, Currency Beitrag,
                            double Faktor, const QString &CalcModus, Currency FixBetrag, const QString &MonBeiFrei,
                            const QString &Betreuung);
    // --- Added with dm_DemoSWH ---------------------------------------------------------------
    // The next picked surname that no household carries yet, so that a household made with it
    // is a new one; after a whole round of the list the last name picked.
    QString _ZufallNachnameFrei();
    // --- Added with the Thuringia sets ---
    // A notice of a further payer that does not change the fee (QJ_XBESCHEID), with the fields
    // of _InsBeiZahl; its id.
    int _InsXBSB(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis, Currency Betrag,
                 const QString &CalcModus, const QString &Wofuer, int UPosArt);
    // 100 % and 50 % of the fee ("%", "B"), and the meal variant (1.0, "D", "V").
    int _InsXBSB100(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis);
    int _InsXBSB50(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis);
    int _InsXBSBV(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis);

    // --- The common run of a set ---------------------------------------------------------------
    // The set Set made in the module's transaction with the common run, under a progress window
    // "Demodaten "<name>" anlegen ...": fErgebnis.
    bool RunDemodaten(const TDemodaten_Record &Set);
    // An additional-data set: the generator only, on the data there is.
    bool RunZusatzdaten(const TDemodaten_Record &Set);
    // The common run: the database is wiped, then the set generated as one write, committed only
    // when the generator succeeds (else all of the set is rolled back and the failed step
    // named); then the fee, meal-money, payment, template and closing steps, each a write of its
    // own.
    void _StandardLauf();
    void _ZusatzLauf();
    // Books every open debit up to the end of the previous month, and the meal money entered
    // up to then as paid.
    void _AlleBezahlen();
    // The meal money and extra hours entered, and those from attendance, charged.
    void _EssengelderBerechnen();
    // The sample names of the state with that number; Rec stays as it is for another number.
    void _GetDemodatenBundesland(int Code, TDemodatenBundesland_Record &Rec);

private:
    bool DemoLaufen(const TDemodaten_Record &Set, bool Zusatzdaten);
    // The failure of a set at step Schritt shown; fErgebnis false.
    void DemoFehlerZeigen(const QString &Schritt, const Exception &Fehler);
    bool DemoErzeugenUndSpeichern(QString &Schritt);
    // The wipe (ids counting from the start again) as one write; the database stays one for
    // sample data and records the set as begun. False when the wipe was refused.
    bool DemoLoeschen();
    // The set recorded as installed (DEMODATEN, DEMODATENINSTALLIERTAM) and no longer as begun,
    // in the caller's write.
    void DemoFertigVermerken();
    // The annual debit up to Bis, in the caller's write, of every child whose supplementary
    // contract has no position in the debit list.
    void DemoZusatzvertraegeSollstellen(TDateTime Bis);
    // Schritt as one write of the module's transaction.
    void DemoSchrittSpeichern(const std::function<void()> &Schritt);
    void DemoEinstellungenNeuLaden();
    // The payment step by the finance system chosen in ZBVFIBU.
    void DemoBezahlen();
    void DemoDruckvorlagenImportieren();
    // DATENSICHERUNG_AM and _VON, then settings and rights reloaded.
    void DemoSicherungVermerken();
};

// The parameters that record a set whose run has begun and not finished: its number and its
// federal state's number, written with the wipe and emptied in the commit of its last step.
inline const QString DemodatenBegonnenPar = QStringLiteral("DEMODATENBEGONNEN");
inline const QString DemodatenBegonnenLandPar = QStringLiteral("DEMODATENBEGONNENLAND");

// --- Entry points: the set table's sets by number ----------------------------------------------
// The set with that number, in a database marked for sample data ("Demodaten dürfen nur in einer
// Demodatenbank angelegt werden." otherwise). Additional-data sets keep the data there is;
// every other set replaces it.
bool CreateDemodaten(std::uint8_t SetId);
// The single-facility and the central-office sample of the federal state number Bundesland; a
// state without samples of its own gets the generic one, made for that state.
bool CreateDemodatenEinrichtung(std::uint8_t Bundesland);
bool CreateDemodatenZentrale(std::uint8_t Bundesland);
// CreateDemodatenZentrale or CreateDemodatenEinrichtung, then DEMODATENENABLED set, whatever
// the result.
bool InstallDemodaten(std::uint8_t Bundesland, bool Zentrale);
// The named test case (names compared without regard to case, trimmed); any other name does
// nothing and gives true.
bool InstallTestdaten(const QString &Name);
// The set number of a test-case name; -1 for none, TestdatenTerminal for the terminal test that
// asks for the federal state.
constexpr int TestdatenTerminal = -2;
int TestdatenSetNr(const QString &Name);
// The sets the chooser offers: the set table in its order, without the developers' sets
// (except on the developer machine) and the central-office sets (except in central-office
// mode); the set that did not finish chosen, else the number stored in DEMODATEN.
class TvzkKeyComboBox;
void FillDemodatenCombo(TvzkKeyComboBox &Box);

// --- A set that did not finish -----------------------------------------------------------------
// The set whose run began and did not finish (the program ended or the run failed half way).
struct TUnfertigeDemodaten {
    int Nr;
    std::uint8_t Bundesland;
    QString Titel;
};
// The set the database records as begun and not finished, read on a transaction of its own.
std::optional<TUnfertigeDemodaten> UnfertigeDemodaten();
// "Die Demodaten "<name>" wurden nicht vollständig angelegt." with the reason and what follows.
QString UnfertigeDemodatenText(const TUnfertigeDemodaten &Set);
// At the program's start: a set that did not finish is named with the question whether it shall
// be made again; "Ja" makes it. True when it was made again.
bool UnfertigeDemodatenAnbieten();
