#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTableModel.h"
#include "FbTransaction.h"
#include "SingleInstances.h"
#include "TDateTime.h"
#include "UpdateProtokoll.h"
#include "jqnFIBDatabase.h"
#include "jqnIBDef.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;
class TUpdateKopie;

// The database module: owns the program's one connection to its Firebird database and brings
// that database into a usable state at start-up (OpenMandant). Every other data module and
// window binds its transactions and data sets to dbMandant.Connection().
//
// Besides the start-up sequence it offers the services every module shares: new record ids
// (GenID), the logbook QJ_LOGBUCH (Logbuch), a direct write of one global parameter
// (WriteParDirect), the current user and facility, the program title, folders under the
// data folder, the messages posted to the main window, and the display settings of list
// columns. Main thread only.
//
// The program file, and with it the program folder, the program name and the connection
// file, is the running program unless ProgrammDatei is set before OpenMandant (tests put it
// into a temporary folder). The data folder is the user's documents folder + the program
// name (tests move it with HOME / XDG_DOCUMENTS_DIR).
class TDatenbank : public QObject {
    Q_OBJECT

public:
    // The program's version, build and date.
    static constexpr int ProgrammBuild = 2539;
    static inline const QString ProgrammVersion = QStringLiteral("5.2");
    static inline const QString ProgrammDatumText = QStringLiteral("30.06.2023");

    // Seconds a connect waits for the server's answer.
    static constexpr int VerbindungsWartezeit = 15;

    TDatenbank();
    // Disconnects dbMandant (never throws) and removes the program's temporary folder.
    ~TDatenbank() override;

    // --- Components -----------------------------------------------------------------------
    TjqnFIBDatabase dbMandant;  // the connection; dbMandant.Connection() is the FbConnection
    FbTransaction trMandant;    // the transaction of all start-up work
    FbQuery qu;                 // single statements on trMandant; the services commit after each
    FbDataSet dt;               // single rows (QJ_PAR) on trMandant
    FbDataSet dt2;              // on trMandant
    QStringList sl_TableDescription;  // table descriptions from the structure check
    QStringList sl_IBConf;            // the connection file's lines, read as Name=Value

    // The program file; empty: the running program. Set before OpenMandant.
    QString ProgrammDatei;

    // --- Start-up sequence --------------------------------------------------------------
    // Locates (or writes) the connection file, connects and checks the structure, compares
    // the stored build with the program's and upgrades an older database, initialises a new
    // one, runs the due updates, logs in the "/BEARB_ID=" user (else, with rights management
    // on and a start-up display installed, asks its login: StartAnzeige.h) and loads the
    // settings cache. True when the program may go on; false when the connection file cannot
    // be had, the connect gave no connection, the database belongs to a newer build or the
    // login ended without a user. A connect or structure-check failure ends the program
    // (EndProgram(1)); a failure of the upgrade passes on. Edition 3 is the only one.
    bool OpenMandant(int Edition);
    // The connection file: the program folder + the value of "Datenbank=" (else
    // "/Datenbank="), or that value itself when it is an absolute path; without the switch
    // the program file's path with the extension ".ibconf" (an existing file is matched
    // without regard to the case of its name).
    QString GetIBConfFileName() const;
    // The DATABASE value of sl_IBConf after the "/Kunde=" override (KundeDatabase), written
    // back into sl_IBConf.
    QString GetDatabaseFile();
    // SERVER and GetDatabaseFile, trimmed, joined by ":" when both are given, else the one given.
    QString GetVerbindungsText();
    // Connects dbMandant and, with CheckStructure, has the structure checked and adapted
    // ("/REORG" first drops JQN$UPDATE). Already connected: iboNone. Any failure shows the
    // error box "Datenbank \r\rIBConf-Datei: ..." and ends the program with exit code 1.
    // Reads the server version numbers afterwards.
    TibDBOpenResult ConnectAndCheck(bool CheckStructure);
    // 0 same build, 1 database upgraded (PROJEKTBUILD written after the whole correction
    // chain succeeded and the address keys were added, TdmKorrektur::AddAddressKeys),
    // 2 refused (the database belongs to a newer build; the box says so). Upgrade failures
    // are shown (ShowFIBError), each with the words that the update is not finished, what is
    // stored and what the next start does (TUpdateStand; a full disk in those words alone),
    // trMandant is rolled back, and they pass on.
    int CheckProgrammVersion();
    // GeneratorenHeben before an upgrade writes its first row: the build gate raises them before
    // it writes the build it told, this before the log book's row (the generators the structure
    // change made), so that no row an upgrade writes meets an id written past a generator.
    void GeneratorenVorDemUpdate();
    // The generators raised in this start.
    QSet<QString> &GeneratorenGehoben() { return FGeneratorenGehoben; }
    // The protocol of this start's upgrade: the structure change and the corrections add to it.
    TUpdateProtokoll &UpdateProtokoll() { return FUpdateProtokoll; }
    // Initialises a new database, makes the default user current, imports the shipped print
    // templates into a new database and, on a new database or the developer machine, makes the
    // sample data of "/InstallDemo" ("/InstallDemo=XX": that federal state) or the test case of
    // "/InstallTest=".
    void InitDatenbank();
    // Unless the template import folder lacks its marker "rd_manu.dat": its template tree
    // into the registry (TdmOT::ImportDruckvorlagen); committed.
    void ImportShippedTemplates();
    // The daily and monthly updates when due; commits trMandant.
    void TaeglicheAktualisierung();
    // DemodatenErlaubt := "/Demodaten" given, else the parameter DEMODATENENABLED holds a
    // yes-text (IsJaText).
    void SetDemodatenFlag();
    // Install with sample data allowed, then the flag as SetDemodatenFlag sets it.
    void InstallBeispieldaten(const std::function<void()> &Install);
    // "/BEARB_ID=": makes that user (QJ_ADR of kind "B") current; true when found. A value
    // that is no number, or a failing query: "Falscher Startparameter ..." and EAbort.
    bool LoginByBearbID();
    // Before every connect of dbMandant: the "/Kunde=" override of the database name; the
    // character set.
    void dbMandantBeforeConnect(QString &DatabaseName);
    // The database file as this machine sees it: the path of an embedded database or of one on
    // a server of this machine (localhost, 127.0.0.1, ::1); empty for another server's database
    // or a relative path.
    QString LokaleDatenbankDatei();
    // The "/Kunde=" rule on a database path: a value with a folder replaces the path whole,
    // a bare name replaces the file name keeping folder and extension; no switch: unchanged.
    static QString KundeDatabase(const QString &DatabasePath);

    // --- Record ids, logbook, parameters ---------------------------------------------------
    // The generator's next value (step 1). When MinWert is above it, the generator is set to
    // MinWert: the value drawn is returned all the same and the next call gives MinWert + 1.
    int GenID(const QString &Generator, int MinWert = 0);
    // One QJ_LOGBUCH row through Query (not committed; rows written through qu are):
    // Meldung cut to 128 characters, host and user name of the workstation, BearbeiterID.
    // Returns the row's id.
    int Logbuch(FbQuery &Query, int Kategorie, TDateTime Zeitpunkt, const QString &Meldung, int ArtId = 0);
    // The text of a logbook kind (0 "Nop" ... 21 "Trägerbeitrag eintragen"); empty for others.
    static QString LogbuchKategorieText(int Kategorie);
    // Inserts or updates the QJ_PAR row Name (as given) through qu, committed.
    void WriteParDirect(const QString &Name, const QString &Wert);
    // Fills an empty person-account field with the next automatic number (TdmOT's
    // NeuesPersonenkonto with the parameters BV_AUTOAKTENZ, BV_AUTOMASKE, BV_AUTOGRUPPIERUNG,
    // BV_AUTOBIS, BV_AUTOVON); false when the field is missing or not blank, or numbering is
    // off (scheme 0).
    bool SetAutoAktenzeichen(FbField *Field);

    // --- Current user and facility ------------------------------------------------------
    void SetBearbeiterID(int Id) { FBearbeiterID = Id; }
    int BearbeiterID() const { return FBearbeiterID; }
    // KitaID := KitaId; with two or more facilities it narrows lists, else KitaMaxID is the
    // one facility.
    void SetKitaID(int KitaId);
    // " AND <FieldName>=<KitaFilterID>", empty when lists are not narrowed.
    QString GetKitaFilter(const QString &FieldName) const;
    int KitaID() const { return FKitaID; }
    int KitaFilterID() const { return FKitaFilterID; }
    int KitaAktiv() const { return FKitaAktiv; }
    bool EineKita() const { return FEineKita; }
    int KitaMaxID() const { return FKitaMaxID; }

    // --- Program and connection facts ----------------------------------------------------
    // ProgrammName + " " + Version + "." + Build.
    QString GetProgrammTitel() const;
    // Empty when the connection file is named as the program, else " [" + its name + "] ".
    QString GetIBConfZusatz() const;
    QString GetDBName() const;
    QString GetClientLibrary() const;
    // The server's version text; empty when not connected.
    QString GetServerVersion();

    // --- Folders under the data folder ----------------------------------------------------
    QString GetICSExportDir();
    QString GetOnlineUpdateDir();
    QString GetPDFExportDir();
    // Folder with a trailing delimiter; made when it lies inside DatenPfad (true when it
    // exists then), else false and nothing made.
    bool ForceDataSubDir(QString &Folder);

    // --- Messages to the main window (nothing without one) ---------------------------------
    void PostNavigation(int Code, int Index);
    void PostZurueckZumAnfang();
    void PostDatenGeaendert(int Param);
    void PostParameterGeaendert();
    void PostTermineGeaendert(int Param);

    // --- Lists ------------------------------------------------------------------------------
    // Default display formats of the date, time and timestamp columns of DataSet:
    // "dd.mm.yyyy HH:mm", "dd.mm.yyyy", "HH:mm" (a column that has a format keeps it).
    // Columns is filled with one description per field when empty.
    static void SetDatasetFormats(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns);
    // Deletes the rows of every table of the program's definition, last table first.
    void DeleteAllTables(FbQuery &Query);

    // Field display settings of list columns: each sets caption, alignment, width
    // (characters) and, where it says so, display format or text handler of the description
    // of FieldName in Columns (nothing when there is none); an empty Label takes the setter's
    // default caption, and without a default keeps the caption. Data only: the views read
    // them through FbTableModel. Texts looked up in the database (names, code-list entries)
    // are read through dbMandant when a view first shows them.
    static void SetKitaField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    static void SetBezeichnungField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width);
    // Width 0: 30.
    static void SetKurznameField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width);
    // SetKurznameField for a field of DataSet that must be a text field (else an Exception).
    static void SetKurznameFieldAny(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns, const QString &FieldName,
                                    const QString &Label, int Width);
    // "Ja" for a yes text (IsJaText), else nothing.
    static void SetJaNeinField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // Amount format "#,##0.00", right, width 10; the caption stays.
    static void SetBetragFormat(QList<FbColumnDesc> &Columns, const QString &FieldName);
    static void SetBetragField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label);
    // An amount with thousands separators and two decimals; nothing for 0.
    static void SetWaehrungField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label);
    // The text of SetWaehrungField; the amount format only for NUMERIC/DECIMAL fields.
    static void SetZahlField(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns, const QString &FieldName,
                             const QString &Label);
    // The amount format only for NUMERIC/DECIMAL fields.
    static void SetBetragFieldLabel(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns, const QString &FieldName,
                                    const QString &Label);
    static void SetAusgabenField(QList<FbColumnDesc> &Columns, const QString &FieldName);
    static void SetEinnahmenField(QList<FbColumnDesc> &Columns, const QString &FieldName);
    static void SetNummerField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The title of the code list with the stored number (GetUniversTitel).
    static void SetUniversTitelField(QList<FbColumnDesc> &Columns, const QString &FieldName);
    // "KURZ - BEZ" of the code-list entry with the stored id; captioned with the title of
    // list TitelId (none for 0). Width 0: 30.
    static void SetUniversField(QList<FbColumnDesc> &Columns, const QString &FieldName, int TitelId, int Width = 0);
    // "KURZ - BEZ" of the to-do priority (code list 24) with the stored short code.
    static void SetPrioritaetField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The user's short name.
    static void SetBearbeiterField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The address's short name.
    static void SetAdresseField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The date; nothing for 0.
    static void SetDatumField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    static void SetVonField(QList<FbColumnDesc> &Columns, const QString &FieldName);
    static void SetBisField(QList<FbColumnDesc> &Columns, const QString &FieldName);
    // As SetDatumField; width below 1: 15.
    static void SetDatumFieldWidth(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width);
    // "dd.mm.yyyy hh:mm" when the value has a time of day, else the date; nothing for 0.
    static void SetDatumZeitField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    static void SetZeitstempelField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    static void SetKennzeichenField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The gender text of the stored code (GeschlechtText).
    static void SetGeschlechtField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The text of the address kind (status list 14); captioned with the title of code list 14.
    static void SetAdressartField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The text of the dated-parameter kind (ParHisArten).
    static void SetParHisArtField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label = QString());
    // The short name of the role.
    static void SetBenutzergruppeField(QList<FbColumnDesc> &Columns, const QString &FieldName,
                                       const QString &Label = QString());

    // --- State ------------------------------------------------------------------------------
    bool OpenOk() const { return FOpenOk; }
    QString ProgrammName() const { return FProgrammName; }
    bool Zentrale() const { return FZentrale; }
    QString Version() const { return FVersion; }
    QString DatenPfad() const { return FDatenPfad; }
    // The open sequence sets the data folder (DokumentenOrdner); a database opened otherwise
    // (the tests) names its own.
    void SetDatenPfad(const QString &Pfad) { FDatenPfad = Pfad; }
    // The user's documents folder + the program file's name without extension + "/": where
    // exports and copies are proposed.
    QString DokumentenOrdner() const;
    bool DemodatenErlaubt() const { return FDemodatenErlaubt; }
    int Build() const { return FBuild; }
    TDateTime ProgrammDatum() const { return FProgrammDatum; }
    int Edition() const { return FEdition; }
    QString StandardDatenbank() const { return FStandardDatenbank; }
    QString ProgrammPfad() const { return FProgrammPfad; }
    bool KitaEdition() const { return FKitaEdition; }
    int ServerMajor() const { return FServerMajor; }
    int ServerMinor() const { return FServerMinor; }
    int ServerBuild() const { return FServerBuild; }
    int ServerRelease() const { return FServerRelease; }
    bool HatHintergrundfarbe() const { return FHatHintergrundfarbe; }
    // Platform colour 0x00BBGGRR; 0xFF when the connection file sets none.
    int Hintergrundfarbe() const { return FHintergrundfarbe; }
    // The program's temporary folder (per user and process), made by OpenMandant.
    QString TempPfad() const { return FTempPfad; }

private:
    QString ProgramFile() const;
    bool OpenSteps(int Edition);
    // The start-up progress ("splash"): the first text opens it, the next ones step it; on
    // the start-up display once the program installed one (StartAnzeige.h), else
    // through the user interaction's progress.
    void Splash(const QString &Text);
    void SplashEnd();
    void PrepareTempFolder();
    // The upgrade has written its build: its copy lets the database go (Fertig); a marker or hold
    // that does not go is said, and the program ends.
    void UpdateAbschliessen();
    void LogOpenResult(TibDBOpenResult Result, const QString &Label);
    void ReadServerVersion();
    void ReadHintergrundfarbe();
    // A new database is made under a temporary name beside its target and moved into place
    // only once creation and initialisation succeeded, so that a start that ends half-way
    // never leaves a half-made database under the real name (a half-made temporary file of an
    // earlier attempt is replaced). Workstations starting at once take turns through a lock
    // file beside the database; the second finds the finished database. The new file is
    // filled with forced writes off and switched to forced writes before it is moved.
    // Returns false when another workstation holds the lock for too long (the box says so).
    // Nothing happens for an existing database or one that is not a file of this machine.
    bool NeueDatenbankBeginnen();
    void NeueDatenbankAbschliessen();
    // The end of the start: the lock is released; a new database that is not in place yet is
    // closed and deleted with its lock, and a message names both (the start failed, or a
    // question nobody could answer ends the program).
    void NeueDatenbankVerwerfen();
    QString ReadParameter(const QString &Name);
    int SelectInteger(const QString &SQL);

    bool FOpenOk = false;
    QString FProgrammName;
    int FBearbeiterID = 0;
    bool FZentrale = false;
    QString FVersion;
    QString FDatenPfad;
    bool FDemodatenErlaubt = false;
    int FBuild = 0;
    TDateTime FProgrammDatum;
    int FEdition = 0;
    QString FStandardDatenbank;
    QString FProgrammPfad;
    bool FKitaEdition = false;
    int FKitaID = 0;
    int FKitaFilterID = 0;
    bool FEineKita = false;
    int FServerMajor = 0;
    int FServerMinor = 0;
    int FServerBuild = 0;
    int FServerRelease = 0;
    int FKitaAktiv = 0;
    int FKitaMaxID = 0;
    bool FHatHintergrundfarbe = false;
    int FHintergrundfarbe = 0;
    QString FTempPfad;
    QString FPreviousCurrentDir;
    bool FSplashOpen = false;
    QSet<QString> FGeneratorenGehoben;
    TUpdateProtokoll FUpdateProtokoll;
    // While a new database is made: its temporary file and its target, and the lock held to
    // the end of the start, so that a workstation waiting for the new database finds its first
    // updates done.
    QString FNeuAnlage;
    QString FNeuZiel;
    std::unique_ptr<QLockFile> FAnlageSperre;
    // The copy kept before the structure of an older database changed: it holds the database
    // until the build is written, and is put back when the start fails before.
    std::unique_ptr<TUpdateKopie> FUpdateKopie;
};

template <>
inline constexpr InstanceKind SingleInstanceKind<TDatenbank> = InstanceKind::Database;

// The module, created on first use.
TDatenbank &Datenbank();
