#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TvzkKeyList.h"

#include <QString>
#include <QStringList>

class FbRowBuffer;
class TSchreibAktion;
class TStringObjList;
struct TvzkVCardRecord;

// The data module of the address book (accessor dmAdr()): it reads one address of QJ_ADR
// with its groups and answers questions about it (template variables, names, comparison
// texts), hands out the pick lists of addresses, sets the defaults and the salutation of a
// record being edited, checks a mandate reference, writes and reads vCards and writes a group
// as an HTML page or a text file. Every value from outside goes into its statements as a
// bound parameter. It reads through the read-only transaction tr; the vCard import writes
// a whole file as one action (TSchreibAktion). Main thread only.
class TdmAdr {
public:
    TdmAdr();
    ~TdmAdr();
    TdmAdr(const TdmAdr &) = delete;
    TdmAdr &operator=(const TdmAdr &) = delete;

    // The columns of the address data sets' fixed statements (keyed by ID).
    static const QStringList &AdrSpalten();
    // The insert, update, delete and refresh statements of QJ_ADR over Columns on DataSet.
    static void SetAdrStatements(FbDataSet &DataSet, const QStringList &Columns);

    FbTransaction tr;
    FbDataSet dt;              // lists and checks
    FbDataSet dt_Adr;          // the loaded address
    FbDataSet dt_Adr_Gruppen;  // its groups
    FbQuery qu;

    // Loads the address and its groups, unless it is loaded already.
    void LoadAdr(int AdrID);
    // Forgets the loaded address, so that the next load reads it again.
    void ResetCache() { FAdrID = -1; }
    int LoadedAdrID() const { return FAdrID; }

    // The flag fields of a new record that DataSet has and that are NULL: ZAHLART "B";
    // BRENNP, WEITERGABE, MAHNSTOP, MAHNSPERRE, ERLASSZAHLER, BVMELDUNG, MITMELDEBOGEN,
    // BERUFSTAETIG "N"; MITAKTIV "J".
    static void SetAdrDefaults(FbRowBuffer &DataSet);
    // While DataSet is edited: ANREDE (and an empty letter head AN1/AN2) from GESCHL
    // "M" or "W"; any other gender leaves the record as it is.
    static void SetAnredeAusGeschlecht(FbRowBuffer *DataSet);

    // Every field of the address and the derived variables (ANREDEL, BANK, code texts,
    // GEBJAHR, HERRNFRAUNAME, BERUFSTAETIGL, PLZORT) as Name=Value; always true.
    bool GetAdrVariablen(int AdrID, TStringObjList &List, bool ClearFirst);
    // GetAdrVariablen of the own address (kind "0"); empty values without one.
    bool GetEigeneAdrVariablen(TStringObjList &List, bool ClearFirst);
    // Given and family name joined by a blank, else KURZ.
    void GetAdrName(int AdrID, QString &Text);
    static void GetAdrVergleichstext(FbRowBuffer &DataSet, QString &Text);
    static void GetBankVergleichstext(FbRowBuffer &DataSet, QString &Text);

    // Pick lists of addresses (key ID, text KURZ) after an entry with key 0 and EmptyCaption.
    TvzkKeyList FillAdrArtComboBox(const QString &Art, const QString &EmptyCaption);
    TvzkKeyList FillAdrArtComboBoxDefault(const QString &Art);
    TvzkKeyList FillSonstigeAdrComboBox(const QString &EmptyCaption);
    TvzkKeyList FillSonstigeAdrComboBoxDefault();
    TvzkKeyList FillToDoAdrComboBox(const QString &EmptyCaption);
    TvzkKeyList FillGruppenAdrComboBox(const QString &EmptyCaption, int GroupID);
    TvzkKeyList FillGruppenAdrComboBoxDefault(int GroupID);

    // True when the reference has characters outside the SEPA set or belongs to another
    // address; with ShowMessage the reason is shown.
    bool MandatsreferenzFehlerhaft(int AdrID, const QString &Referenz, bool ShowMessage);

    // The address as a vCard file; the writer's result.
    bool ExportVCard(int AdrID, const QString &FileName);
    // Every card of the file into addresses of kind Art (and group GroupID unless 0), as one
    // action. A card changes the address whose GUID is its UID unchanged (a card this program
    // exported) or its key (VCardImportGUID: the UID without "-", at most 38 characters); other
    // cards create an address stored under the key. A value longer than its column is
    // shortened, and a card the database refuses is left out alone; both are noted in
    // Hinweise and in the summary. The number of cards read; -1 when the file is missing.
    // Counters: Gelesen, Angelegt, Geaendert.
    int ImportVCardDatei(int GroupID, const QString &Art, bool ShowResult, const QString &FileName);
    int Gelesen = 0, Angelegt = 0, Geaendert = 0;
    QStringList Hinweise;

    // The members of a group as an HTML page or a text file; false (no file) without members.
    bool ExportGruppeHTML(int GroupID, const QString &FileName);
    bool ExportGruppeText(int GroupID, const QString &FileName, bool OhneKontakt);
    // One address as a text file; false when it does not exist.
    bool ExportAdrText(int AdrID, const QString &FileName);

private:
    void ImportKarte(TSchreibAktion &Aktion, const TvzkVCardRecord &Rec);
    // Stores the card; true when it created an address.
    bool SpeichereKarte(TSchreibAktion &Aktion, const TvzkVCardRecord &Rec);
    // dt_Adr opened on the address with that GUID (none for an empty one); true when found.
    bool OeffneMitGUID(const QString &GUID);
    void OpenGruppe(int GroupID);
    TvzkKeyList AdressListe(const QString &SQL, const QString &EmptyCaption, TKeyChoice Choice);
    void AdressBlock(QStringList &Lines, int Breite, bool OhneKontakt);

    int FAdrID = -1;
    int FEigeneAdrID = 0;
    int FImportGruppe = 0;
    QString FImportArt;
};

// The module, created on first use.
TdmAdr &dmAdr();
// Frees the module; the next dmAdr() creates it anew.
void FreeDmAdr();
