#pragma once

#include "Currency.h"
#include "Hook.h"
#include "TDateTime.h"
#include "TvzkKeyList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class FbDataSet;
class FbQuery;
struct TvzkVCardRecord;

// The checks of TdmOT::CheckSEPAZahler, each on when set.
struct TSEPAZahlerPruefOptionen {
    bool BLZKonto = false;         // bank code and account number present
    bool BIC = false;              // the BIC (CheckBIC)
    bool IBAN = false;             // the IBAN present and valid
    bool Mandatsdatum = false;     // the mandate's date present
    bool Mandatsreferenz = false;  // the mandate reference present
    bool Personenkonto = false;    // the person account BVAKTENZ present
    bool BICLeerBeiDE = false;     // an empty BIC passes with a German IBAN
};

// What TdmOT::MahngebuehrenInDTA moves into a direct-debit run.
struct TMahngebuehrToDTARecord {
    int DtaID = 0;              // the run (QJ_DTA)
    TDateTime Buchungsdatum;    // date of a new receipt row
    int ZahlerID = 0;
    TDateTime Stichtag;         // fees dated up to this day
    int KitaID = 0;             // 0: all facilities
    QString Text1, Text2;       // the run's own texts, not read here
};

// The colours of one staff member in the duty plans (address extra value of kind 51).
struct TMitarbeiterStil {
    int Tag = 0;        // the staff member's address id
    int Farbe = 0;      // background, 0x00BBGGRR
    int Textfarbe = 0;  // text colour
};

// The shared business operations that work inside the caller's transaction (accessor
// dmOT()): every operation is handed the caller's query (and where it needs a second cursor
// the caller's data set), so everything it writes is committed or rolled back by the caller;
// no operation commits, rolls back or starts a transaction. Database errors reach the caller.
// Parameter names are stored upper-cased through UpperNoQuotes; values from outside are bound.
// Main thread only.
class TdmOT {
public:
    TdmOT();
    ~TdmOT();

    // --- Global parameters (QJ_PAR), read through the caller's transaction ------------------
    // Wert := Default; a blank Name stops there (no statement). Otherwise the WERT of the row
    // (NULL or empty: the empty text), Default when there is no row.
    void GetPar(FbQuery &Query, const QString &Name, QString &Wert, const QString &Default);
    // The date of the text (German notation); 0 when empty, missing or no date.
    TDateTime GetParDate(FbQuery &Query, const QString &Name);
    // The integer of the text; 0 when empty, missing or no number.
    int GetParInt(FbQuery &Query, const QString &Name);
    // "J", "JA", "TRUE", "WAHR" true; "N", "NEIN", "FALSE", "FALSCH" false (trimmed, any
    // case); Default for an empty, missing or other text.
    bool GetParBool(FbQuery &Query, const QString &Name, bool Default);
    // Name := UpperNoQuotes(Name). No QJ_PAR row of that name: one is inserted (id from
    // GenID, WERT NULL when Wert is blank). A row: WERT is updated unless the stored value is
    // exactly what would be written (a change of letter case is written).
    void SetPar(FbQuery &Query, const QString &Name, const QString &Wert);
    // SetPar with the decimal text.
    void SetParInt(FbQuery &Query, const QString &Name, int Wert);
    // SetPar with "Ja" or "Nein".
    void SetParBool(FbQuery &Query, const QString &Name, bool Wert);
    // SetPar with a folder by the rule of every folder parameter (OrdnerParameter.h): stored
    // when its path fits the column QJ_PAR.WERT; a longer one (a deep data folder) is stored as
    // no value, so that what reads it takes its default folder (GetParOrdner), instead of the
    // whole write failing. True when stored.
    bool SetParOrdner(FbQuery &Query, const QString &Name, const QString &Ordner);
    // GetPar of a folder: Default also for a stored value that is empty or blank.
    void GetParOrdner(FbQuery &Query, const QString &Name, QString &Wert, const QString &Default);
    // Locks the row Name of QJ_PAR (made when missing) for the rest of Query's transaction, so
    // that what the workstations do under it runs one after the other: another workstation
    // waits until the holder's transaction ends, then takes the row itself. When another
    // workstation still holds the row after one lock wait (the transaction's; at once without
    // one), raises Exception with Besetzt, the German reason of the caller. Raises the error
    // when the row cannot be made; never tries more than a few times.
    static void SperreParZeile(FbQuery &Query, const QString &Name, const QString &Besetzt);
    // The dated integer parameter of kind Art (NULL when 0) from Von on (01.01.1990 when Von
    // is 0) := Wert, through the procedure QJ_SET_PARHIS_INT; returns the id of its row.
    int SetParHisInt(FbQuery &Query, int Art, TDateTime Von, int Wert);

    // --- Fee and contract lookups: typed calls of the stored procedures ---------------------
    // Ids and counts go in as given unless a routine says "id" (0 becomes NULL); dates as the
    // day; a procedure without a result row leaves the outputs at 0 / empty.
    // QJ_GET_BEITRAGK on the data set (left open); true when a fee-table row was found.
    bool GetBeitragK(FbDataSet &DataSet, int KitaID, int ArtID, TDateTime Datum, Currency Einkommen,
                     const QString &Freistellung, Currency MaxBeitrag, int Personen, Currency &Beitrag, int &BeiTabID);
    // The same on the query (left open).
    bool GetBeitragKQ(FbQuery &Query, int KitaID, int ArtID, TDateTime Datum, Currency Einkommen,
                      const QString &Freistellung, Currency MaxBeitrag, int Personen, Currency &Beitrag, int &BeiTabID);
    Currency GetBeitragKBetrag(FbDataSet &DataSet, int KitaID, int ArtID, TDateTime Datum, Currency Einkommen,
                               const QString &Freistellung, Currency MaxBeitrag, int Personen);
    // The fee of QJ_GET_BEITRAGK on the query (left open); 0 without a fee-table row.
    Currency GetBeitragBetrag(FbQuery &Query, int KitaID, int PersonenAnz, Currency MaxBeitrag,
                              const QString &Freistellung, Currency Einkommen, TDateTime Datum, int ArtID);
    // QJ_GET_BEITRAGV on the data set; true when a fee-table row was found.
    bool GetBeitragV(FbDataSet &DataSet, int EltID, int KitaID, int BeitragID, TDateTime Datum, Currency &Beitrag,
                     int &BeiTabID);
    Currency GetBeitragVBetrag(FbDataSet &DataSet, int EltID, int KitaID, int BeitragID, TDateTime Datum);
    // The fee kind of the facility's fee place whose short name is Art (QJ_GET_BEITRAGID); 0
    // without a statement for an empty Art. Closes the query.
    int GetBeitragID(FbQuery &Query, int KitaID, const QString &Art);
    // QJ_BV_TAGGENAU: the fee and meal-money sources of the month of Datum; returns the debit
    // row of the month (QJ_BEILIS). Ids NULL for 0, FTaggenau never NULL.
    int BVTaggenau(FbQuery &Query, int KitaID, int EltID, int KindID, int KindHisID, int BeitragID, int BeiTabID,
                   TDateTime Datum, Currency Beitrag, Currency Essengeld, bool EssengeldAusVertrag, double FTaggenau);
    // The household's income history on Datum (QJ_GET_ELTHIS on the data set).
    void GetElternHistorie(FbDataSet &DataSet, int EltID, TDateTime Datum, int KitaID, Currency &Einkommen,
                           Currency &MaxBeitrag, QString &Freistell, int &PersonenAnz);
    // The contract of the child valid on Datum (0 when none); the data set is reopened on that
    // QJ_KINDHIS row (open and empty for 0).
    int OpenKindHisZumDatum(FbDataSet &DataSet, int KindID, TDateTime Datum);
    // The query stands on the row of QJ_GET_KINDHIS_KOMPLETT for the child and day.
    void GetKindHisKomplett(FbQuery &Query, int KindID, TDateTime Datum);
    // The care type ("U", "K", "H") of the contract valid on Datum.
    void GetBetreuungZumDatum(FbQuery &Query, int KindID, TDateTime Datum, QString &Betreuung);
    // Recomputes the end dates of the child's contracts / municipality history.
    void SetKindHisBis(FbQuery &Query, int KindID);
    void SetKindKommuneBis(FbQuery &Query, int KindID);
    // The next registration number of Datum's year, "2024/0001" (at least four digits, so
    // "2024/10000" follows "2024/9999"); empty for Datum 0. The counter's row stays locked
    // until the caller's transaction ends, so two workstations never draw the same number.
    void GetAnmeldNummer(FbQuery &Query, QString &Nummer, TDateTime Datum);
    // The further documents of an address with the text of their kind, on the data set.
    void OpenAdressUnterlagen(FbDataSet &DataSet, int AdrID);
    // Sets and returns (ALASTINSP, ANEXTINSP on the data set) an inventory item's inspections.
    void SetInventarNaechsteInspektion(FbDataSet &DataSet, int InvID);

    // --- Annual debit of a child ------------------------------------------------------------
    // Rebuilds the child's debit list (QJ_BEILIS, QJ_BEILISY, QJ_BEILISX) from Von (not before
    // the first open fee date) to Bis from its contracts; true. Nothing when fee computation
    // is off. Meldung and Sperren have no effect. Raises (the caller rolls back) when a fee
    // level has no counterpart at the fee place, and when the child has extra items or payer
    // splits while their routines (ZusatzpositionenKind, ZahlerAufteilungKind) are missing.
    bool ErstelleJahressollKind(FbDataSet &DataSet, FbQuery &Query, int KindID, TDateTime Von, TDateTime Bis,
                                bool Meldung, bool Sperren);
    // ErstelleJahressollKind from BV_BEGINNTAM to the later of the child's last debit month and
    // the end of the working date's year.
    bool JahressollKindAktualisieren(FbDataSet &DataSet, FbQuery &Query, int KindID);
    // Does nothing and answers true.
    bool ErstelleJahressollKindGesamt(FbDataSet &DataSet, FbQuery &Query, int KindID);
    // The fee of the contract row of DataSet (a QJ_VIEW_KINDHIS row) for the month of Datum at
    // fee place BeiOrtID of place OrtID; BeiTabID and BeitragID (the contract's fee kind) out.
    Currency GetBeitragC(FbDataSet &DataSet, FbQuery &Query, int &BeiTabID, int &BeitragID, bool OhneElthis,
                         const QString &Kurz, int EltID, int BeiOrtID, int OrtID, TDateTime Datum);
    // QJ_BEILISX_EINTRAGX: one payer position of the month of Datum; returns its id.
    int BeitragslisteEintragX(FbQuery &Query, int BeilisID, int ZahlerID, int EltID, int KindID, TDateTime Datum,
                              const QString &PosArt, int UPosArt, Currency Soll);
    // QJ_BEILISY_ZUS: posts a source that does not come from a contract (integers as given).
    void BeitragslisteZusatz(FbQuery &Query, int EltID, int KindID, TDateTime Datum, int BeilisID,
                             const QString &PosArt, int UPosArt);
    // QJ_BEILIS_GESAMT: the totals of a debit row.
    void BeitragslisteGesamt(FbQuery &Query, int BeilisID);
    // Removes the child's empty sources, payer positions and debit rows; a position counts as
    // paid when its IST is not 0, and paid positions and their sources stay.
    void BeilisAufraeumen(FbQuery &Query, int KindID);
    // The fee layer's routines that the annual debit calls, installed by that layer: the
    // sources of a child's extra items (QJ_KINDZUS), and the payer split of one sub-kind.
    // Until the fee layer installs them, a child with extra items or payer splits is refused.
    static Hook<void(FbQuery &Query, int KindID)> ZusatzpositionenKind;
    static Hook<bool(FbQuery &Query, int KindID, int UPosArt, const QString &WoFuer)> ZahlerAufteilungKind;

    // --- Follow-ups (QJ_WIEDERV) ------------------------------------------------------------
    // A follow-up is one per person, kind, reason and due date.
    // Creates it, or re-opens it when it was done; returns its id.
    int SetWiedervorlage(FbDataSet &DataSet, FbQuery &Query, int FuerWenID, const QString &Art, TDateTime Datum,
                         int Grund, const QString &Bemerkung);
    // Creates it unless it exists: the new id, or 0 (Kurz cut to 60 characters; WvUserID the
    // rule that made it, NULL for 0).
    int NeueWiedervorlage(FbQuery &Query, int FuerWenID, const QString &Art, TDateTime Datum, int Grund,
                          const QString &Kurz, const QString &Bemerkung, int WvUserID);
    // The one follow-up of the child for the reason, created or moved to Datum; its id, or 0
    // when it was due on Datum already.
    int SetWiedervorlageKind(FbQuery &Query, int KindID, int Grund, TDateTime Datum);
    // A follow-up three months before the end of the child's care voucher valid today, once
    // the end is at most three months away. Nothing for a 0 id or reason.
    void WiedervorlageGutscheinende(FbQuery &Query, int KindID, int Grund);
    // NeueWiedervorlage for the child on Datum with the reason's text, unless Datum is more
    // than three months back (0).
    int WiedervorlageKindDatum(FbQuery &Query, int KindID, int Grund, TDateTime Datum);

    // --- Payments, dunning fees, bank checks and numbers ------------------------------------
    // The faults of the payer row the query stands on, by the chosen checks, joined by ", "
    // ("Personenkonto fehlt, IBAN fehlt"); empty when none.
    void CheckSEPAZahler(FbQuery &Query, const TSEPAZahlerPruefOptionen &Optionen, QString &Fehler);
    // Moves the payer's open dunning fees up to the key day into the run (payer row, single
    // positions, receipt BeiliseID or a new one, fees marked paid); returns their sum. Reads
    // through Query, writes through Query2.
    Currency MahngebuehrenInDTA(FbQuery &Query, FbQuery &Query2, int BeiliseID, const TMahngebuehrToDTARecord &Daten);
    // The next voucher number of Datum's month: Modus 1 over all cash books, 2 within KubID;
    // Format 1 "2024 07 0001", 3 "2024-07-0001", otherwise "2024070001". The counter is the
    // highest number of the month as a number (so 10000 follows 9999) and at least four
    // digits; a lock held until the caller's transaction ends keeps two workstations from
    // drawing the same number. Another Modus raises the internal error.
    void NeueKubBelegnummer(FbQuery &Query, int Modus, QString &Beleg, int KubID, TDateTime Datum, int Format);
    // Rebuilds the monthly membership collection rows (QJ_VVWKASSIERUNG) of a member up to the
    // working month; paid months keep their row.
    void ErstelleVereinsbeitraege(FbDataSet &DataSet, FbQuery &Query, int AdrID);
    // Fills the IBAN of cash books with bank code and account but no IBAN. Bank data that give
    // no IBAN leave the cash book as it is; those cash books are named to the user afterwards.
    void ErgaenzeKubIBAN(FbDataSet &DataSet, FbQuery &Query);
    // "(3,7)": the facilities of an export run; empty for run 0 or none.
    void GetMicosKitaListe(FbQuery &Query, QString &Liste, int MicosLauf);

    // The next person account number (BVAKTENZ of a payer) from the generator
    // QJ_AUTOBVAKTENZ, drawn with minimum Von. Format: 1..4 four to seven digits (left-padded
    // with "0"), 5 seven digits and the modulus-11 check digit (numbers without one are
    // skipped), any other the plain number. Trenner 1 " ", 2 ".", 3 "-", 4 "/" goes after the
    // 2nd character of 4 or 5, the 3rd of 6 or 7 and the 4th of 8 characters. Every "%" of
    // Maske stands for the number; a mask without "%" is not used. Raises the internal error
    // "Es gibt keine freien Personenkonten mehr." when the number passes Bis (the generator
    // keeps its advanced value).
    void NeuesPersonenkonto(int Format, const QString &Maske, QString &Nummer, int Trenner, int Bis, int Von);

    // Copies the global parameter Name into a QJ_ADR_PAR row of every user (QJ_ADR kind "B")
    // that has none of that name (compared upper-cased); NAME as given, VON 01.01.1990. A
    // blank global value copies nothing; existing rows stay.
    void SeedUserParameter(FbQuery &Query, const QString &Name);
    // SeedUserParameter for KINDVORL_ANMELD, _AUFNAH, _UMMELD, _ABMELD, _ARZT and _NOTF.
    void SeedChildFormParameters(FbQuery &Query);

    // --- Extra values of addresses (QJ_ADR_V), facilities (QJ_KITA_V), groups (QJ_GRUPPEV) --
    // One row per owner and kind; the value is text: integers decimal, Booleans "J"/"N",
    // money the shortest German decimal text ("12,5"), dates dd.mm.yyyy. A blank value
    // (blanks only) deletes the row; a missing row reads as the empty text.
    void GetAdrV(FbQuery &Query, int AdrID, QString &Text, int ArtID);
    // 0 when missing or no number.
    int GetAdrVInt(FbQuery &Query, int AdrID, int ArtID);
    void SetAdrV(FbQuery &Query, int AdrID, const QString &Text, int ArtID);
    void SetAdrVInt(FbQuery &Query, int AdrID, int Wert, int ArtID);
    // Writes the colours (BEZ := colour name of HgFarbe + ";" + of VgFarbe + ";", the
    // colours as integers in HGFARBE and VGFARBE).
    void SetAdrVFarbe(FbQuery &Query, int AdrID, int ArtID, int HgFarbe, int VgFarbe);
    // SetAdrVFarbe with black or white text (GetContrastFontColor, threshold 159).
    void SetAdrFarbe(FbQuery &Query, int AdrID, int ArtID, int Farbe);
    // MitarbeiterStile := the colours of kind 51 of the staff members (of facility KitaID
    // unless 0), by address id.
    void LadeMitarbeiterFarben(FbQuery &Query, int KitaID);
    const QList<TMitarbeiterStil> &MitarbeiterStile() const { return FMitarbeiterStile; }
    void GetKitaV(FbQuery &Query, int KitaID, QString &Text, int ArtID);
    // Default when missing or no number.
    int GetKitaVInt(FbQuery &Query, int KitaID, int Default, int ArtID);
    void SetKitaV(FbQuery &Query, int KitaID, const QString &Text, int ArtID);
    void SetKitaVInt(FbQuery &Query, int KitaID, int Wert, int ArtID);
    void SetKitaVBool(FbQuery &Query, int KitaID, bool Wert, int ArtID);
    void SetKitaVCurrency(FbQuery &Query, int KitaID, Currency Wert, int ArtID);
    void SetKitaVDate(FbQuery &Query, int KitaID, TDateTime Wert, int ArtID);
    // Nothing when GruppeID is 0.
    void SetGruppeV(FbQuery &Query, int GruppeID, const QString &Text, int ArtID);
    void SetGruppeVBool(FbQuery &Query, int GruppeID, bool Wert, int ArtID);
    void SetGruppeVCurrency(FbQuery &Query, int GruppeID, Currency Wert, int ArtID);
    // QJ_KITA.<Feld> := Wert (NULL for 0) of facility KitaID. Feld is a column name of the
    // program, never a user's text.
    void SetKitaFeld(FbQuery &Query, int KitaID, const QString &Feld, int Wert);
    // The sample values of a facility's state report (kinds 11099 = Wert, 11101 to 11113,
    // 11501 to 11504).
    void SetzeKitaBeispielwerte(FbQuery &Query, int KitaID, const QString &Wert);

    // --- Code lists and new records ---------------------------------------------------------
    // The id of the first entry of list TitelID whose KURZ is exactly Kurz; a new entry
    // (Kurz, Bez) when there is none.
    int GetUniversID(FbQuery &Query, int TitelID, const QString &Kurz, const QString &Bez);
    // The pick list of the entries of list TitelID but AusserID, ordered by KURZ: key ID, text
    // KURZ (FuelleUniversKomboKurzBez: KURZ + " - " + BEZ, only the one given when the other
    // is blank); a key combo box fills itself from it (TvzkKeyComboBox::Fill).
    TvzkKeyList FuelleUniversKombo(FbQuery &Query, int TitelID, int AusserID);
    TvzkKeyList FuelleUniversKomboKurzBez(FbQuery &Query, int TitelID, int AusserID);
    // A new address of kind Art (payment "B", gender "W", the three flags "N") with short
    // name Kurz, or Art + " - " + its id when Kurz is blank; returns its id.
    int NeueAdresse(FbQuery &Query, const QString &Art, const QString &Kurz);
    // Right RechtID for every user and nobody else (QJ_RECHTE); DataSet reads the users.
    void RechtFuerAlleBenutzer(FbDataSet &DataSet, FbQuery &Query, int RechtID);

    // --- Duplicate checks: true when another row than ID already has the value (compared
    // upper-cased); with MitMeldung a duplicate is reported in an information box. ----------
    bool ExistiertAnwesenheitsart(FbQuery &Query, const QString &Kurz, bool MitMeldung, const QString &Art, int ID);
    bool ExistiertAnwesenheitsstatus(FbQuery &Query, const QString &Status, bool MitMeldung, const QString &Art, int ID);
    bool ExistiertUrlaubseintrag(FbQuery &Query, int MitID, bool MitMeldung, int ID, int Jahr);
    // Short names of addresses count as the same as the key of QJ_ADR compares them
    // (QJ_KURZNORM: blanks, invisible characters and letter case do not count); found through
    // that key, at the same cost for any number of addresses.
    bool ExistiertAdressKurz(FbQuery &Query, const QString &Kurz, bool MitMeldung, const QString &Art, int ID);
    // The refusal of a short name that another address of the kind has.
    static QString AdressKurzVorhanden(const QString &Kurz);
    bool ExistiertBLZ(FbQuery &Query, const QString &BLZ, bool MitMeldung, int ID);
    bool ExistiertBankName(FbQuery &Query, const QString &Name, bool MitMeldung, int ID);

    // --- Shifts, vCards, to-dos and sample records ------------------------------------------
    // A shift of the facility with rows Monday to Friday (480 minutes from VonHHMM, "hhmm",
    // pause 45, group GrpID or none); returns its id.
    int NeueSchicht(FbQuery &Query, int KitaID, const QString &Kurz, const QString &VonHHMM, int GrpID);
    // The shift for the staff member from Datum on (QJ_SET_MITSCHICHT), then the week's
    // target minutes (VerteileSollminutenWoche).
    void SetMitarbeiterSchicht(FbQuery &Query, int MitID, TDateTime Datum, int SchichtID);
    // Spreads what is left of the weekly target (ARBSTUNDEN x 60 of the staff history valid on
    // Datum) over the week's attendance rows without a target, in time order, each at most
    // its own minutes.
    void VerteileSollminutenWoche(FbQuery &Query, int MitID, TDateTime Datum);
    // Asks for a vCard file ("Eintrag.vcf" in the documents folder) and copies it into the
    // address row of the data set; a cancel or a file that is no vCard changes nothing.
    void OpenVCard(FbDataSet &DataSet);
    // Copies the card into the address row (put into edit mode unless editing or inserting):
    // names, gender and salutation, e-mail, mobile, telephones, and the work address for an
    // address that is no guardian (kind "1", "2") when the card has one, else the home address.
    void VCardToAdresse(FbDataSet &DataSet, const TvzkVCardRecord &Karte);
    // Releases the folder of a to-do after the user agreed (the folder itself stays); true
    // when released.
    bool LoeseToDoVerzeichnis(FbQuery &Query, int ToDoID);
    // A sample accident report of the staff member AdrID; returns its id.
    int NeueUnfallmeldungBeispiel(FbQuery &Query, int AdrID);
    // The 50 sample care types of a Hamburg fee place (place OrtID) with one fee-table row each
    // at fee place BeiOrtID (income 0 to 1,000,000, fee 0); with Ungekuerzt not 0 the unreduced
    // fee is Ungekuerzt + 980.00 for crèche, + 780.00 for Kita and + 480.00 for after-school care.
    void NeueBeitragsartenHamburg(FbQuery &Query, int OrtID, int BeiOrtID, Currency Ungekuerzt);

    // --- Berlin municipal share and place costs ---------------------------------------------
    // With the municipal share on and no start date: tells the user and ends the action with
    // a silent abort (EAbort).
    void PruefeKommunalanteilBeginn();
    // QJ_BEIORTV (BEIORT_ID, ART_ID) := Betrag; nothing for a 0 id or kind.
    void SetBeiOrtV(FbQuery &Query, int BeiOrtID, Currency Betrag, int ArtID);
    // The 33 Berlin place costs of the fee place; nothing for 0.
    void SetzeBerlinerPlatzkosten(FbQuery &Query, int BeiOrtID);
    // The municipality history (QJ_KINDKOMMUNE) of every child with a municipality from its
    // first contract on; with MitFortschritt a progress run of one step per child.
    void AktualisiereKindKommune(FbDataSet &DataSet, FbQuery &Query, bool MitFortschritt);

    // --- Print-template import (QJ_DRUCKV) -------------------------------------------------
    // Copies the template files of the template folders below Basisordner (the folder with the
    // marker "rd_manu.dat"; with Unterordner only the folder of that name, compared ignoring
    // case and blanks) into the registry, in the caller's transaction (DataSet for look-ups,
    // Query for writes): new files are inserted protected (READONLY "J"), released only into
    // an empty registry or on the developer machine; unprotected rows are refreshed,
    // protected ones left alone; each import is logged. Without the marker the message
    // "Das Verzeichnis ... ist kein Grundverzeichnis für Druckvorlagen. ..." and 0. Returns the
    // list's entry count: with ListeZeigen the imported files (shown in the protocol window
    // through ZeigeListe), without it every file found; Importiert, when given, receives the
    // number of templates imported (inserted or refreshed, the count of the logbook). A
    // database error is shown with the file's context and raised again.
    int ImportDruckvorlagen(FbDataSet &DataSet, FbQuery &Query, const QString &Basisordner,
                            const QString &Unterordner, bool ListeZeigen, int *Importiert = nullptr);
    // Imports folder Pfad of the template import folder again, this one template (Dateiname)
    // unprotected before and after, so that it is refreshed or inserted unprotected. 0 when
    // there is no template import folder.
    int ImportiereDruckvorlage(FbDataSet &DataSet, FbQuery &Query, const QString &Pfad, const QString &Dateiname);
    // Renews the program's own templates (names beginning with "_") of folder Pfad: deleted,
    // imported again and released. 0 when there is no template import folder.
    int ImportiereDruckvorlagenOrdner(FbDataSet &DataSet, FbQuery &Query, const QString &Pfad);
    // The template import folder with a trailing "/": the switch "/Reportpfad=" (with its
    // case: folder names are case-sensitive here), else the parameter DRUCKV_IMPORTPFAD (read
    // through Query), else the program folder + "Druckvorlagen/"; empty when none exists.
    QString DruckvorlagenImportordner(FbQuery &Query);
    // Shows the list of imported templates (the protocol window, installed by the printing
    // layer); without it the list is not shown.
    static inline Hook<void(const QStringList &Liste, const QString &Caption)> ZeigeListe{
        "TdmOT::ZeigeListe", "dm_OT", "Die Anzeige einer Liste ist nicht eingerichtet."};
    // Hands the three imports to the build corrections that need them (TKorrekturRoutinen).
    static void InstallKorrekturRoutinen();

    // A statement kept prepared on Query's transaction from one call to the next, closed and
    // with its parameters as last set: the statements the annual debit runs for every child
    // and month. A statement of another transaction (or of one that has ended its life) is
    // made anew.
    FbQuery &Anweisung(FbQuery &Query, const QString &SQL);

private:
    // The extra-value pattern on Table with owner column OwnerField.
    void SetExtraValue(FbQuery &Query, const QString &Table, const QString &OwnerField, int OwnerID,
                       const QString &Text, int ArtID);
    QString GetExtraValue(FbQuery &Query, const QString &Table, const QString &OwnerField, int OwnerID, int ArtID);
    TvzkKeyList UniversListe(FbQuery &Query, int TitelID, int AusserID, bool KurzBez);

    QList<TMitarbeiterStil> FMitarbeiterStile;
    std::map<QString, std::unique_ptr<FbQuery>> FAnweisungen;
};

// The module, created on first use.
TdmOT &dmOT();
// Frees the module; the next dmOT() creates it anew.
void FreeDmOT();

// The ART_ID in QJ_BEIORTV of a Berlin place cost ("PLATZKOSTEN_BO_0GT" east, "PLATZKOSTEN_BW_"
// west, then the age class and day length, HORT, IA, IB, QM or NDHS); an unknown key raises the
// internal error "Unbekannte Berliner Platzkosten <key>".
int BerlinerPlatzkostenArtID(const QString &Key);
// The Berlin municipal share of one posted month of a contract (KindHisID) with the debit row
// BeilisID, Tage days charged and the household's fee Beitrag: the positions "K" (place cost
// less fee, only when above 0), "I" integration, "Q" hot spot, "P" and "1" the Berlinpass flat
// rates, all payable by the child's (else the facility's) municipality; nothing when the share
// is off, starts after the month or there is no municipality.
void BerechneKommunalanteilMonat(FbQuery &Query, int KindHisID, int BeilisID, int Tage, Currency Beitrag,
                                 TDateTime MonatAnfang, int BehinderungA, int BehinderungB, bool BehindAusHis);
