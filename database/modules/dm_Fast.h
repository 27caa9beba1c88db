#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "Hook.h"
#include "TDateTime.h"
#include "TLand.h"
#include "TvzkKeyList.h"
#include "dm_Fast_Objekte.h"
#include "jqn_MemData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>


class FbField;

// The settings cache: what every window asks instead of reading QJ_PAR or the master-data
// tables itself. LoadAll reads the global settings through the parameter store (a missing
// key is inserted with its default), derives flags from the database's content, and fills
// the pick lists (keyed lists by id and memory tables) that the lookups and the lists of the
// key combo boxes answer from. Addresses, children and households are kept as snapshots once
// read. Everything is a picture of the database at the last load; other workstations'
// changes show at the next one. Main thread only.
//
// The module works on its own transaction tr, committed at the end of each load; the
// on-demand reads between loads commit what they open. Database errors of a load pass to
// the caller, and the values read before the error stay.
class TdmFast {
public:
    // Binds the module to the database module's connection, makes sure that the own address,
    // the address kinds and the payment kinds exist (committed) and loads (LoadAll).
    TdmFast();
    ~TdmFast();
    TdmFast(const TdmFast &) = delete;
    TdmFast &operator=(const TdmFast &) = delete;

    // --- Components -----------------------------------------------------------------------
    FbTransaction tr;
    FbDataSet dt;
    FbQuery qu;

    // Memory tables (fields as named; filled by LoadAll unless said otherwise).
    TjqnMemTable mParHis;     // QJ_PARHIS by ART, VON: ID, ART, INTWERT, VON, BIS
    TjqnMemTable mGruppe;     // groups: ID, Gruppe, Kurz, Farbe, Kita_ID, Traeger_ID, Anzeige
    TjqnMemTable mKalSta;     // calendar statuses: ID, STATUS, ART, KURZ, FARBE, AUSWERTEN, EGPREIS_ID, Anzeige
    TjqnMemTable mDruckV;     // print templates of kind "V": ID, ART, PFAD, DATEINAME, FREIGEGEBEN, BEZDATEI, BEZPFAD
    TjqnMemTable mAlleKitas;  // every facility: ID, KURZ, BeitabOrt
    TjqnMemTable mBLZ;        // banks: ID, BLZ, KURZ; on demand (read at first use after a load)
    TjqnMemTable mRolle;      // roles: ID, KURZ
    TjqnMemTable mKubProjekt; // cash-book projects: ID, KURZ
    TjqnMemTable mAlleMitarbeiter;  // staff on demand (FindMitarbeiter): ID, KURZ
    TjqnMemTable mPrio;       // to-do priorities (code list 24) by number: Prio, Bez
    TjqnMemTable mUnivers;    // the code lists by TITEL_ID, BEZ: ID, TITEL_ID, Kurz, BEZ, MITKURZ
    TjqnMemTable mWVUser_K;   // follow-up rules for children: ID, WVGRUND, KITA_ID, KURZ, BEZ, WVArt,
                              // EREIGNIS, VORNACH, ZEITPUNKT, EINHEIT

    // Keyed lists by id (decimal text) unless said otherwise.
    TKeyedList<TKitaObj> slKita;        // facilities (only the database module's KitaID when set)
    TKeyedList<TTraegerObj> slTraeger;  // carriers
    TKeyedList<TBearbObj> slBearb;      // users
    TKeyedList<TZahlerObj> slZahler;    // payers
    TKeyedList<TBeitragObj> slBeitrag;  // fee types, on demand
    TKeyedList<TStatusObj> slStatus;    // fixed lists, key TITEL_ID + ";" + STATUS
    TKeyedList<TKindRecordObj> slKind;
    TKeyedList<TElternRecordObj> slEltern;
    TKeyedList<TAdressRecordObj> slAdress;
    TKeyedList<TGruppeObj> slGruppe;
    TKeyedList<TCalcTObj> slCalcT;
    TKeyedList<TKalStaObj> slKalSta;
    TKeyedList<TKUBKatObj> slKUBKat;    // key KURZ + ";" + ID
    TKeyedList<TKUBKstObj> slKUBKst;    // key KURZ + ";" + ID
    // Plain lists in the order of their query, each entry "ID;KURZ;" (municipalities
    // "ID;KURZ;LANDKREIS_ID;").
    QStringList slMitAusKita;  // staff of one facility, on demand
    QStringList slMitAlle;     // all staff, on demand
    QStringList slBVKommune;   // municipalities
    QStringList slLandkreis;   // districts

    // Display styles by id for the grids, refilled by each load (the staff colours are
    // those of TdmOT::MitarbeiterStile, which the load refills too).
    TFastStile GruppenStile;  // group colour
    TFastStile KalStaStile;   // calendar-status colour

    // --- Load -----------------------------------------------------------------------------
    // Reads every setting, flag and list anew; the on-demand lists and the snapshots start
    // empty again.
    void LoadAll();
    // Commits tr with the busy cursor; a failure is shown (ShowFIBError) and raised again.
    void CommitTr();

    // --- Held settings ----------------------------------------------------------------------
    // How a key is read and held: Boolean ("J"/"N"), integer, text, date, date-time (dates
    // held as TDateTime values), folder (a text read by the folder rule, TdmPAR::GetOrdner).
    enum TParTyp { ptBool, ptInt, ptText, ptDatum, ptDatumZeit, ptOrdner };
    // The value of a key read by the load, typed as the load reads it. A key the load does not
    // read raises EInternalError (a misspelt name is a program error).
    bool ParBool(const QString &Name) const;
    int ParInt(const QString &Name) const;
    QString ParText(const QString &Name) const;
    TDateTime ParDate(const QString &Name) const;
    // The held value of a key the load reads becomes the text Wert, read as the load reads
    // it; other keys are left alone. For a write whose parameters are not committed yet (a
    // sample set being generated), so that the services it calls see them; the next load
    // reads the database again.
    void ParUebernehmen(const QString &Name, const QString &Wert);

    // The federal state of the parameter BUNDESLAND (TLand::Standard when it names none).
    const TLand &Land() const { return FLand; }
    // Its number 1..16 (BW ... TH) and its holiday region (number - 1).
    int GetBundesland() const { return FLand.Nr(); }
    int GetFeiertagRegion() const { return FLand.Id(); }
    void GetDruckvorlagenImportPfad(QString &Path) const { Path = FDruckvorlagenImportPfad; }
    QString DruckvorlagenExportPfad() const { return FDruckvorlagenExportPfad; }
    void GetBezeichnungBVAktenz(QString &Text) const;
    int GetBehinderungNModus() const;
    int GetBehinderungAModus() const;
    int GetBehinderungBModus() const;
    // The finance system decoded from ZBVFIBU (0..15, 0 for anything not in the table) and
    // whether it is Code.
    int Finanzwesen() const { return FFinanzwesen; }
    // The code of a ZBVFIBU value ("INFOMA" 3, "A4O" 9, ...), 0 for a value not in the table.
    static int FinanzwesenCode(const QString &ZbvFibu);
    // The display name of a code ("Infoma", "Kassenlauf", ...); empty for 0 and unknown codes.
    static QString FinanzwesenName(int Code);
    bool IsFinanzwesen(int Code) const { return FFinanzwesen == Code && Code != 0; }
    // Contracts that began before this date count as old (ALTEVERTRAEGEMODUS).
    TDateTime AlteVertraegeStichtag() const { return FAlteVertraegeStichtag; }
    // The day after the last finished debit run, not before BV_BEGINNTAM.
    TDateTime ErsterOffenerTag() const { return FErsterOffenerTag; }
    // The ids of the calendar statuses the absence formula counts (MITUFORMEL), "(4, 9)";
    // empty when none.
    QString MitUFormelIds() const { return FMitUFormelIds; }
    // The drop-down rows of key combo boxes (DROPDOWNCOUNT).
    int DropDownCount() const { return FDropDownCount; }
    // Flags from the database's content.
    bool AdressgruppenVorhanden() const { return FAdressgruppenVorhanden; }
    bool KassenbuecherJeKita() const { return FKassenbuecherJeKita; }
    bool Liste73Vorhanden() const { return FListe73Vorhanden; }
    // Rights given to single users without a role (QJ_RECHTE rows of users with no role).
    bool HatEinzelrechte() const { return FHatEinzelrechte; }
    // The extra-hours switch: on when ZUSATZSTUNDEN_AUS is not 0 and the price list holds a
    // price of extra hours (group 7).
    bool MitZusatzstunden() const;
    // Extra hours come from quantity entry: the switch on and ZUSATZSTUNDEN_AUS 11.
    bool IsZusatzstundenAusEingabe() const;

    // --- Dated parameters (QJ_PARHIS) -----------------------------------------------------
    // INTWERT of the row of kind Art whose VON..BIS (open end) holds Datum; 0 when none. The
    // current row stays on the match, so repeated questions for one period need no scan.
    int GetParHisWert(int Art, TDateTime Datum);
    // Meal-money modes at a date: kind 1 children, kind 2 staff.
    int GetEssengeldModus(TDateTime Datum) { return GetParHisWert(1, Datum); }
    int GetMitarbeiterEssengeldModus(TDateTime Datum) { return GetParHisWert(2, Datum); }
    void GetEssengeldModusText(int Modus, QString &Text) const;
    void GetMitarbeiterEssengeldModusText(int Modus, QString &Text) const;
    bool IsEssengeldAusAnwesenheitMitBV(TDateTime Datum) { return GetEssengeldModus(Datum) == 2; }
    bool IsEssengeldAusEingabeMitBV(TDateTime Datum) { return GetEssengeldModus(Datum) == 3; }
    bool IsEssengeldAusAnwesenheitOhneBV(TDateTime Datum) { return GetEssengeldModus(Datum) == 5; }
    // Modes 2 and 5: the children's meal money comes from the attendance.
    bool IsEssengeldAusAnwesenheit(TDateTime Datum)
    {
        const int modus = GetEssengeldModus(Datum);
        return modus == 2 || modus == 5;
    }
    bool IsMitarbeiterEssengeldAusEingabe(TDateTime Datum) { return GetMitarbeiterEssengeldModus(Datum) == 3; }
    bool IsMitarbeiterEssengeldAusAnwesenheit(TDateTime Datum);

    // --- Facilities, carriers, users, groups ----------------------------------------------
    // Objects by id or position; nullptr when there is none.
    TKitaObj *GetKitaObj(int KitaId) const { return slKita.Find(KitaId); }
    TKitaObj *GetKitaObjAt(int Index) const { return slKita.At(Index); }
    TGruppeObj *GetGruppeObj(int GruppeId) const { return slGruppe.Find(GruppeId); }
    TGruppeObj *GetGruppeObjAt(int Index) const { return slGruppe.At(Index); }
    TTraegerObj *GetTraegerObjAt(int Index) const { return slTraeger.At(Index); }
    TBearbObj *GetBearbObjAt(int Index) const { return slBearb.At(Index); }
    TStatusObj *GetStatusObjAt(int Index) const { return slStatus.At(Index); }
    // KURZ of the facility; with KITAANZEIGEMODUS n > 0 the id padded with zeros to n digits,
    // " - " and KURZ. GetKitaKurzAlle names facilities outside the KitaID selection too.
    void GetKitaKurz(int KitaId, QString &Text) const;
    void GetKitaKurzAlle(int KitaId, QString &Text);
    // The id padded to KITAANZEIGEMODUS digits.
    void FormatKitaNr(int KitaId, QString &Text) const;
    void GetKitaTraegerKurz(int KitaId, QString &Text) const;
    // The carrier of the first facility (in list order) whose address is AdrId.
    void GetTraegerKurzByKitaAdresse(int AdrId, QString &Text) const;
    void GetTraegerKurz(int TraegerId, QString &Text) const;
    void GetBearbeiterKurz(int BearbeiterId, QString &Text) const;
    void GetBearbeiterEmail(int BearbeiterId, QString &Text) const;
    void GetGruppeAnzeige(int GruppeId, QString &Text) const;
    void GetGruppeBez(int GruppeId, QString &Text) const;

    // --- Fixed lists (QJ_STATUS; 14 address kinds, 15 contract kinds) ---------------------
    TStatusObj *GetStatusObj(int TitelId, const QString &Status) const;
    void GetStatusBez(int TitelId, const QString &Status, QString &Text) const;
    // Status + " - " + BEZ; empty when BEZ is.
    void GetStatusKurzBez(int TitelId, const QString &Status, QString &Text) const;
    void GetAdressartBez(const QString &Art, QString &Text) const { GetStatusBez(14, Art, Text); }
    // STATUS of every entry of the list in key order, each followed by ";".
    void GetStatusCodes(int TitelId, QString &Text) const;

    // --- Code lists (QJ_UNIVERS; the first entry in mUnivers order wins) -------------------
    void GetUniversBez(int Id, QString &Text);
    void GetUniversKurz(int Id, QString &Text);
    // Kurz + " - " + BEZ; empty when there is no such entry.
    void GetUniversKurzBez(int Id, QString &Text);
    void GetAdressgruppeBez(int Id, QString &Text) { GetUniversBez(Id, Text); }
    void GetBeitragsartBaBez(int Id, QString &Text) { GetUniversBez(Id, Text); }
    // BEZ of the entry of list TitelId whose Kurz equals Kurz (trimmed, ignoring case).
    void GetUniversBezByKurz(int TitelId, const QString &Kurz, QString &Text);
    // Kurz + " - " + that BEZ; empty when it is.
    void GetUniversKurzBezByKurz(int TitelId, const QString &Kurz, QString &Text);
    int GetUniversIdByKurz(int TitelId, const QString &Kurz);
    int CountUniversEintraege(int TitelId);
    // The list number of an entry (0 when none) and that list's title.
    int GetUniversTitelId(int Id);
    void GetUniversListenTitel(int Id, QString &Text);
    // The place of a postcode (code list 21).
    void GetOrtZuPlz(const QString &Plz, QString &Text);
    // While the place field's data set is being edited: the place of the postcode field's
    // text, when the place is empty or Ueberschreiben. Nothing without both fields.
    void SetOrtAusPlz(FbField *PlzField, FbField *OrtField, bool Ueberschreiben);
    // The street abbreviation of code list 20 before the first blank replaced by its text
    // ("UH 53" -> "Untere Hauptstraße 53"); the text unchanged when the list has no such code.
    void ErsetzeStrassenKuerzel(const QString &Text, QString &Result);
    // ErsetzeStrassenKuerzel on a field whose data set is being edited.
    void SetStrasseAusKuerzel(FbField *Field);

    // --- Fee types (read on demand; an id without a row stays cached empty until the next load)
    TBeitragObj *GetBeitragObj(int BeitragId);
    void GetBeitragArt(int BeitragId, QString &Text);
    void GetBeitragBez(int BeitragId, QString &Text);
    void GetBeitragBetreuung(int BeitragId, QString &Text);
    int GetBeitragPlatzart(int BeitragId);
    // "abgemeldet" for 0, else ART + " - " + BEZ.
    void GetBeitragArtBez(int BeitragId, QString &Text);

    // --- Other lookups ----------------------------------------------------------------------
    // KURZ of the first bank whose code equals Blz (trimmed, ignoring case).
    void GetBankName(const QString &Blz, QString &Text);
    void GetRolleKurz(int RolleId, QString &Text);
    // Locates the staff member in mAlleMitarbeiter, filled on first use and filled again
    // when the id is missing (a staff member added since is found).
    bool FindMitarbeiter(int MitarbeiterId);
    // Empty for id 0.
    void GetMitarbeiterKurz(int MitarbeiterId, QString &Text);
    void GetKommuneKurz(int KommuneId, QString &Text) const;
    void GetLandkreisKurz(int LandkreisId, QString &Text) const;
    // The district of the municipality.
    void GetKommuneLandkreisKurz(int KommuneId, QString &Text) const;
    TKUBKatObj *GetKategorieObj(int Id) const;
    TKUBKstObj *GetKostenstelleObj(int Id) const;
    TKUBKatObj *GetKategorieObjAt(int Index) const { return slKUBKat.At(Index); }
    TKUBKstObj *GetKostenstelleObjAt(int Index) const { return slKUBKst.At(Index); }
    void GetKategorieKurz(int Id, QString &Text) const;
    void GetKostenstelleKurz(int Id, QString &Text) const;

    // --- Snapshots ------------------------------------------------------------------------
    // The own address (kind "0") and the association address (kind "V"), read when the held
    // one is empty.
    void GetEigeneAdresse(TStammRecord &Record);
    void GetVereinsAdresse(TStammRecord &Record);
    int GetEigeneAdresseId() const { return FEigeneAdresse.ID; }
    void GetEigeneAdresseKurz(QString &Text) const { Text = FEigeneAdresse.KURZ; }
    void GetEigeneAdresseEmail(QString &Text) const { Text = FEigeneAdresse.EMAIL; }
    // The current user's e-mail address and short name; the own address's when the user has
    // no e-mail address.
    void GetAbsenderEmail(QString &Text) const;
    void GetAbsenderName(QString &Text) const;
    // An address; empty for 0 or an id without a row. Read once per load.
    void GetAdresse(int AdrId, TAdressRecord &Record);
    void GetAdresseKurz(int AdrId, QString &Text);
    void GetAdresseBlz(int AdrId, QString &Text);
    void GetAdresseKonto(int AdrId, QString &Text);
    void GetAdresseKontoinhaber(int AdrId, QString &Text);
    // "NAM, VOR" for the guardians' kinds "1" and "2", else KURZ.
    void GetAdresseName(int AdrId, QString &Text);
    // A child, and with it its household (GetEltern); read once per load.
    void GetKind(int KindId, TKindRecord &Record);
    void GetKindKurz(int KindId, QString &Text);
    // A household with its two guardians' snapshots; read once per load.
    void GetEltern(int EltId, TElternRecord &Record);
    // The snapshots of the current household's guardians.
    const TAdressRecord &Erziehungsberechtigter1() const { return FEB1; }
    const TAdressRecord &Erziehungsberechtigter2() const { return FEB2; }
    // The fee table of a facility at Datum: the kept one when it belongs to the facility, was
    // found and Datum lies in its AVON..ABIS (an empty ABIS open); otherwise BeiTabOrtLesen
    // reads it and it is kept.
    void GetBeiTabOrt(int KitaId, TBeiTabOrtRecord &Record, TDateTime Datum);
    // The one read of a facility's fee table at a date (QJ_KITA_BEITABORT through Query, which
    // is closed again), shared by the cache and the fee administration (TdmBeitrag).
    static void LeseBeiTabOrt(FbQuery &Query, int KitaId, TDateTime Datum, TBeiTabOrtRecord &Record);
    // The cache's read: LeseBeiTabOrt on the cache's own transaction; a test may replace it.
    static Hook<void(int KitaId, TDateTime Datum, TBeiTabOrtRecord &Record)> BeiTabOrtLesen;

    // --- Child date rules -------------------------------------------------------------------
    // The last day of day care before school under the rule of state StateCode (1..16; any
    // other number has the general rule).
    TDateTime GetEinschulungsdatum(int StateCode, TDateTime Geburtsdatum) const;
    TDateTime GetEinschulungsdatumBL(TDateTime Geburtsdatum) const;
    // Move from crèche to Kita: the birth month's first day plus UEBERGANGMONATE months.
    TDateTime GetUebergangsdatum(TDateTime Geburtsdatum) const;
    // End of after-school care: with HORTABGANGMODUS the month of the 14th birthday, else
    // 31.07 four years after school entry (NW's own rule in NW).
    TDateTime GetHortAbgangsdatum(TDateTime Geburtsdatum) const;
    // "U" the move to Kita, "K" school entry, any other text the end of after-school care
    // (compared exactly).
    TDateTime GetBetreuungsende(const QString &Betreuungsart, TDateTime Geburtsdatum) const;
    TDateTime GetBetreuungsendeBeitrag(int BeitragId, TDateTime Geburtsdatum);
    // Age band by the completed months from Von to Bis: below 24 1, below 36 2, else 4 for
    // "H" and 3 for any other care type.
    int GetAltersgruppe(const QString &Betreuungsart, TDateTime Von, TDateTime Bis) const;
    // 1 "0 - unter 2 Jahre" ... 4 "Hort"; empty for other numbers.
    void GetAltersgruppeText(int Gruppe, QString &Text) const;
    // Creates the child's follow-ups of the rules of mWVUser_K that are due from the working
    // date on, through Query's transaction (not committed). A follow-up that exists already
    // (person, kind, reason, date) is not made again. Returns how many were created.
    int ErzeugeKindWiedervorlagen(FbQuery &Query, int KindId, int KitaId, TDateTime Geburtsdatum);

    // --- Pick lists of the key combo boxes -------------------------------------------------
    // Each gives the entries of a pick list with its first entry and the choice a box makes
    // once it holds them (TvzkKeyComboBox::Fill clears the box first); a "kept key" list keeps
    // the box's chosen key when it is still offered (TKeyChoice::KeepKey). The Add routines
    // append to a list.
    TvzkKeyList FillKitaCombo();
    TvzkKeyList FillKitaComboTraeger(int TraegerId);
    void AddKitas(TvzkKeyList &List, int TraegerId);
    TvzkKeyList FillKitaFilterCombo();
    TvzkKeyList FillTraegerFilterCombo(bool Alle);
    void AddTraeger(TvzkKeyList &List, bool Alle);
    TvzkKeyList FillBearbeiterCombo(bool NurAktive);
    TvzkKeyList FillBearbeiterComboMitEigenerAdresse(bool NurAktive);
    TvzkKeyList FillAdressartFilterCombo();
    TvzkKeyList FillAdressgruppeCombo();
    TvzkKeyList FillAdressgruppeFilterCombo();
    TvzkKeyList FillZahlartCombo();
    TvzkKeyList FillFamilienstandCombo();
    TvzkKeyList FillStaatsangehoerigkeitCombo();
    TvzkKeyList FillHerkunftslandCombo();
    TvzkKeyList FillSpracheCombo();
    TvzkKeyList FillKonfessionCombo();
    TvzkKeyList FillGeschlechtCombo();
    TvzkKeyList FillBankCombo();
    TvzkKeyList FillMitarbeiterCombo(int KitaId);
    TvzkKeyList FillPrioritaetCombo();
    TvzkKeyList FillPrioritaetFilterCombo();
    TvzkKeyList FillTerminartCombo();
    TvzkKeyList FillTerminartFilterCombo();
    TvzkKeyList FillTerminSichtbarkeitFilterCombo();
    TvzkKeyList FillWiederholungCombo();
    TvzkKeyList FillRolleCombo();
    TvzkKeyList FillKassenmeldungCombo();
    TvzkKeyList FillMandatsreferenzModusCombo();
    TvzkKeyList FillKalStaArtCombo();
    TvzkKeyList FillKostenstelleCombo();
    TvzkKeyList FillKategorieCombo();
    TvzkKeyList FillKostenstelleFilterCombo();
    TvzkKeyList FillKategorieFilterCombo();
    TvzkKeyList FillKubProjektCombo();
    // Code list TitelId (key ID; text "Kurz - BEZ" with MitKurz, else BEZ).
    TvzkKeyList FillUniversCombo(int TitelId, bool MitKurz);
    TvzkKeyList FillUniversComboMitText(int TitelId, const QString &FirstText);
    // Every entry of the list in mUnivers order; the list's title becomes the hint of a box
    // without one.
    void AddUniversEntries(int TitelId, TvzkKeyList &List, bool MitKurz);
    // Code list TitelId keyed by Kurz.
    TvzkKeyList FillUniversKurzCombo(int TitelId);
    TvzkKeyList FillUniversKurzComboMitText(int TitelId, const QString &FirstText);
    // Fixed list TitelId (key STATUS, text "STATUS - BEZ").
    TvzkKeyList FillStatusCombo(int TitelId);
    TvzkKeyList FillStatusComboMitText(int TitelId, const QString &FirstText);
    void AddStatusEntries(int TitelId, TvzkKeyList &List);

    // --- Code texts (empty for a code not listed, unless said otherwise) -------------------
    // Debit position kinds; a code not listed comes back unchanged.
    void GetPosartBez(const QString &Posart, QString &Text) const;
    // Contract kinds "A", "B", "U", "Z" (texts of fixed list 15 at the load).
    void GetVertragsartBez(const QString &Art, QString &Text) const;
    // Care types "U", "K", "H" (their captions).
    void GetBetreuungsartBez(const QString &Art, QString &Text) const;
    void GetFinanzwesenBez(QString &Text) const;
    void GetAlteVertraegeModusText(QString &Text) const;
    void GetSichtbarkeitText(int Privat, QString &Text) const;
    void GetTerminartText(const QString &Art, QString &Text) const;
    // The integer is taken as a byte.
    void GetWiederholungText(int Code, QString &Text) const;
    void GetGruppenartText(int Art, QString &Text) const;
    void GetGruppenartKurz(int Art, QString &Text) const;

private:
    void CreateMemTables();
    void ReadSettings();
    void RunSchritt(int Schritt);
    void ReadPar(const QString &Name, TParTyp Typ, const QVariant &Default);
    QVariant Par(const QString &Name) const;
    void ReadBundesland();
    void ReadAlteVertraege();
    void ReadZbvFibu();
    void ReadKommunalanteil();
    void ReadDruckvorlagenPfade();
    void ResetSnapshots();
    void ReadDatenbankInhalt();
    void ReadMitkraftartenP();
    void ReadZentrale();

    void ReadStammAdressen();
    void LoadBearbeiter();
    void LoadTraeger();
    void LoadKitas();
    void LoadGruppen();
    void LoadKalSta();
    void LoadZahler();
    void LoadPrio();
    void LoadStatus();
    void LoadKubListen();
    void LoadCalcT();
    // Fills mBLZ unless a read since the last load has filled it.
    void OpenBanken();
    void LoadKommunen();
    void ReadMitUFormel();
    void FillPlainList(QStringList &List, const QString &SQL, const QStringList &Fields);
    // The mUnivers row of Id; false when there is none.
    bool LocateUnivers(int Id);
    bool LocateUniversKurz(int TitelId, const QString &Kurz);
    void ReadStammRecord(const QString &Art, TStammRecord &Record);
    // The record of the lowest id of that kind among FStammAdressen; empty when there is none.
    void StammRecordAusLauf(QChar Art, TStammRecord &Record) const;
    void RefreshErziehungsberechtigte();
    void FillMitAusKita(int KitaId);
    void FillMitAlle();
    void FillAlleMitarbeiter();

    QHash<QString, QVariant> FPar;  // every key the load reads, by name, typed
    TLand FLand = TLand::Standard;
    int FFinanzwesen = 0;
    int FDropDownCount = 8;
    TDateTime FAlteVertraegeStichtag;
    TDateTime FErsterOffenerTag;
    QString FDruckvorlagenImportPfad;
    QString FDruckvorlagenExportPfad;
    QString FMitUFormelIds;
    QString FVertragsart[4];  // texts of "A", "B", "U", "Z"
    bool FAdressgruppenVorhanden = false;
    bool FKassenbuecherJeKita = false;
    bool FListe73Vorhanden = false;
    bool FHatEinzelrechte = false;
    bool FZusatzstundenPreise = false;

    TStammRecord FEigeneAdresse;
    TStammRecord FVereinsAdresse;
    TAdressRecord FAdresse;
    TAdressRecord FEB1;
    TAdressRecord FEB2;
    TKindRecord FKind;
    TElternRecord FEltern;
    TBeiTabOrtRecord FBeiTabOrt;
    int FMitAusKitaId = 0;  // the facility slMitAusKita was read for
    // The addresses of the kept kinds by kind and short name, read at the start of a load for
    // the lists and snapshots it fills from them, and let go at its end.
    std::vector<TStammAdresse> FStammAdressen;
};

// The module, created (and loaded) on first use.
TdmFast &dmFast();
// Frees the module; the next dmFast() creates it anew.
void dmFastFree();
