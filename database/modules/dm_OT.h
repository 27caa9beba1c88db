#pragma once

#include "Currency.h"
#include "TDateTime.h"
#include "TvzkKeyList.h"

#include <QList>
#include <QString>

class FbDataSet;
class FbQuery;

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
    // The dated integer parameter of kind Art (NULL when 0) from Von on (01.01.1990 when Von
    // is 0) := Wert, through the procedure QJ_SET_PARHIS_INT; returns the id of its row.
    int SetParHisInt(FbQuery &Query, int Art, TDateTime Von, int Wert);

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
    bool ExistiertAdressKurz(FbQuery &Query, const QString &Kurz, bool MitMeldung, const QString &Art, int ID);
    bool ExistiertBLZ(FbQuery &Query, const QString &BLZ, bool MitMeldung, int ID);
    bool ExistiertBankName(FbQuery &Query, const QString &Name, bool MitMeldung, int ID);

private:
    // The extra-value pattern on Table with owner column OwnerField.
    void SetExtraValue(FbQuery &Query, const QString &Table, const QString &OwnerField, int OwnerID,
                       const QString &Text, int ArtID);
    QString GetExtraValue(FbQuery &Query, const QString &Table, const QString &OwnerField, int OwnerID, int ArtID);
    TvzkKeyList UniversListe(FbQuery &Query, int TitelID, int AusserID, bool KurzBez);

    QList<TMitarbeiterStil> FMitarbeiterStile;
};

// The module, created on first use.
TdmOT &dmOT();
// Frees the module; the next dmOT() creates it anew.
void FreeDmOT();
