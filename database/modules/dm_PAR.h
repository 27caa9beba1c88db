#pragma once

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QHash>
#include <QString>

#include <functional>

class FbRowBuffer;
class TSchreibAktion;

// The parameter store: typed access to the program's settings in QJ_PAR (one row per key,
// values as text), keys derived from them per id, per computer and per computer user, and
// the per-user parameters of QJ_ADR_PAR. A memory copy of the whole of QJ_PAR answers the
// reads; reading a global key that does not exist inserts it with the caller's default.
// Main thread only; the copy is per workstation and reloaded after every write of the
// module (changes of other workstations and of direct writes show after Neuladen). The
// setters without a transaction write as one action each, committed, and reload the copy after
// the commit; inside SetzeGemeinsam they are one action together.
//
// Keys are upper-cased per character before use. Values are stored as text:
// - Boolean: written "Ja"/"Nein", a missing key inserted "J"/"N"; read (trimmed, ignoring
//   case) true for "J", "JA", "TRUE", "WAHR", "YES", "1", else false.
// - integer: decimal text; the default when the text is no number.
// - money: the amount in units with the German decimal comma and no thousands separator,
//   shortest form (12,50 EUR is "12,5"); read with the fixed German formatter, the default
//   when the text is no number.
// - date "dd.mm.yyyy", date-time "dd.mm.yyyy hh:mm:ss", no date (0) as the empty text; read,
//   the default when empty or invalid.
class TdmPAR {
public:
    // Binds the module's transaction and data sets to the program's connection; the cache
    // stays unloaded until the first read. HostName is the machine's host name.
    TdmPAR();

    // --- Components -------------------------------------------------------------------------
    FbTransaction tr;  // the module's own transaction
    FbQuery qu;        // single statements on tr

    // --- Global parameters ------------------------------------------------------------------
    // The core read. Loads the cache when it is not loaded (through Transaction). A key in
    // the cache gives its value; a missing key gives Default and is inserted with it (a blank
    // default as NULL) through Transaction, and the cache is reloaded. The insert is part of
    // Transaction's work and is never committed here: when the caller rolls back, the key is
    // gone again (and inserted anew at its next read).
    void GetWertTr(FbTransaction &Transaction, const QString &Name, QString &Wert, const QString &Default);
    // GetWertTr on the own transaction, committed afterwards.
    QString GetString(const QString &Name, const QString &Default = QString());
    bool GetBool(const QString &Name, bool Default);
    int GetInteger(const QString &Name, int Default);
    Currency GetCurrency(const QString &Name, Currency Default);
    TDateTime GetDate(const QString &Name, TDateTime Default);
    TDateTime GetDateTime(const QString &Name, TDateTime Default);

    // Per-id keys: Name + "_" + Key (ORG_FARBEHG_5 for user 5).
    void GetStringKey(const QString &Name, int Key, QString &Wert, const QString &Default);
    int GetIntegerKey(const QString &Name, int Key, int Default);
    // Wert is the default and receives the result.
    void GetIntegerKeyVar(const QString &Name, int Key, int &Wert);
    bool GetBoolKey(const QString &Name, int Key, bool Default);
    // Per-computer keys: Name + "_" + HostName.
    QString GetStringHost(const QString &Name, const QString &Default);
    bool GetBoolHost(const QString &Name, bool Default);
    // Per computer and user: HostName + "_" + the system user name + "_" + Name.
    QString GetStringComputerUser(const QString &Name, const QString &Default);
    // A folder, by the rule of every folder parameter (OrdnerParameter.h): Default when the key
    // holds no value; a missing key is inserted with Default when that fits the column, else
    // with no value.
    QString GetOrdner(const QString &Name, const QString &Default);

    // The core write, on Transaction and not committed: the QJ_PAR row of Name gets Wert
    // (inserted when missing). Nothing is written when the stored text equals Wert exactly;
    // a change of letter case alone is written. The cache is reloaded after a write.
    void SetStringTr(FbTransaction &Transaction, const QString &Name, const QString &Wert);
    // The setter calls of Setzen (the setters below, SetAdrString, IncAdrCounter) as one write
    // action: one commit at its end, all rolled back when Setzen throws; the cache is reloaded
    // after the action ended. Inside another SetzeGemeinsam, part of that one.
    void SetzeGemeinsam(const std::function<void()> &Setzen);
    // SetStringTr as one action of its own (or part of SetzeGemeinsam's).
    void SetString(const QString &Name, const QString &Wert);
    void SetBool(const QString &Name, bool Value);
    void SetInteger(const QString &Name, int Value);
    void SetCurrency(const QString &Name, Currency Value);
    void SetDate(const QString &Name, TDateTime Value);
    void SetDateTime(const QString &Name, TDateTime Value);
    void SetBoolTr(FbTransaction &Transaction, const QString &Name, bool Value);
    void SetIntegerTr(FbTransaction &Transaction, const QString &Name, int Value);
    void SetStringKey(const QString &Name, int Key, const QString &Wert);
    void SetIntegerKey(const QString &Name, int Key, int Value);
    void SetIntegerKeyVar(const QString &Name, int Key, const int &Value);
    void SetBoolKey(const QString &Name, int Key, bool Value);
    void SetStringComputerUser(const QString &Name, const QString &Wert);
    // SetString of a folder: stored when it fits the column, else stored as no value, so that
    // the default is in force; true when stored.
    bool SetOrdner(const QString &Name, const QString &Ordner);
    bool SetOrdnerComputerUser(const QString &Name, const QString &Ordner);

    // Reloads the cache from the database (through the own transaction, committed).
    void Neuladen();

    // --- Per-user parameters (QJ_ADR_PAR of the current user; NULL ADR_ID without one) -----
    // Names are compared upper-cased. Per-user values are not cached.
    // The id of the row, 0 when there is none.
    int FindAdrPar(const QString &Name);
    // The row's value (NULL reads as empty), Default when there is no row.
    void GetAdrString(const QString &Name, const QString &Default, QString &Wert);
    int GetAdrInteger(const QString &Name, int Default);
    // GetAdrString, unscrambled with the name as key (stored passwords).
    void GetAdrStringUnscrambled(const QString &Name, const QString &Default, QString &Wert);
    // Updates the row or inserts one (VON 01.01.1990, BIS NULL, WERT NULL when blank), as one
    // action of its own (or part of SetzeGemeinsam's).
    void SetAdrString(const QString &Name, const QString &Wert);
    // The value as integer (empty: 0) plus 1, read and stored as one action.
    void IncAdrCounter(const QString &Name);

    // --- Further operations -----------------------------------------------------------------
    // Stores the field-group visibility of the current user's role for ModuleId: one
    // QJ_GROUPBOX row per row of DataSet (fields GROUPBOX, SICHTBAR and NOTWENDIG, the last
    // two Boolean), replacing a row of the same role, module and group (group compared
    // ignoring case). DataSet returns to its current row; committed.
    void SaveGroupBoxes(int ModuleId, FbRowBuffer &DataSet);
    // Neuladen, then the backup-age guard (DatensicherungZuAlt) with DATENSICHERUNG_AM; true:
    // the operation must not run.
    bool DatensicherungFehlt();
    // True when the user may back up (right 901), DATENSICHERUNG_BEIM_BEENDEN is on and
    // DATENSICHERUNG_GEWUENSCHT_AM is strictly later than DATENSICHERUNG_AM.
    bool BackupBeimBeendenFaellig();
    // DATENSICHERUNG_GEWUENSCHT_AM := the working date with the current time.
    void SetBackupGewuenscht();
    // True, except for module 704, shown only when RODIVADEDUWIZARD is on.
    bool ModulAnzeigen(int ModuleId);

    // --- State ------------------------------------------------------------------------------
    bool CacheGeladen() const { return FCacheGeladen; }
    // The computer name of the per-computer keys.
    const QString &HostName() const { return FHostName; }

private:
    void LoadCache(FbTransaction &Transaction);
    // HostName + "_" + the system user name + "_" + Name.
    QString ComputerUserName(const QString &Name) const;
    // The write of SetStringTr without the reload of the cache; true when it wrote.
    bool SchreibeWert(FbTransaction &Transaction, const QString &Name, const QString &Wert);
    // The QJ_ADR_PAR row of Name for the current user, read through Query; false when none.
    bool SelectAdrPar(FbQuery &Query, const QString &Name);

    QHash<QString, QString> mPar;  // the cache: NAME -> WERT
    bool FCacheGeladen = false;
    TSchreibAktion *FAktion = nullptr;  // the running SetzeGemeinsam's
    QString FHostName;
};

// The module, created on first use.
TdmPAR &dmPAR();
// Frees the module; the next dmPAR() creates it anew.
void dmPARFree();
