/*
 * Keeps program settings as text in QJ_PAR and per-user values in QJ_ADR_PAR, and serves the
 * former from a copy in memory. A typed getter turns its default into text, passes through
 * GetString to GetWertTr and parses the answer, so even a read can insert a row. The setters
 * without a transaction argument run inside SetzeGemeinsam, which owns one write action, publishes
 * it through FAktion and reloads the copy once that action has ended. The variants ending in Tr
 * work on the caller's transaction instead and leave the commit to the caller. Reads of the module
 * itself use tr and commit it straight away.
 */
#include "dm_PAR.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "FbError.h"
#include "GermanFormat.h"
#include "OrdnerParameter.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "WertText.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "qj_Tools.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"
#include "vz7_str_scramble.h"
#include "vz7_sys.h"


namespace {

const QString kInsertPar = QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (:ID, :NAME, :WERT)");

QString KeyName(const QString &Name, int Key)
{
    return Name + u'_' + QString::number(Key);
}

bool IsBoolTrue(const QString &Text)
{
    return IsJaText(Text.trimmed());
}

// Date texts; "no date" (0) is the empty text, so that it reads back as 0.
QString DateText(TDateTime Value)
{
    return Value.isZero() ? QString() : GermanFormat::formatDate(Value);
}

QString DateTimeText(TDateTime Value)
{
    return Value.isZero() ? QString() : GermanFormat::formatDateTime(Value);
}

// The text the database holds after a write of Wert (a blank value is stored as NULL).
QString StoredForm(const QString &Wert)
{
    // Only a wholly blank text becomes empty: " a " keeps its spaces, because the trimmed copy
    // serves the test alone.
    return Wert.trimmed().isEmpty() ? QString() : Wert;
}

// The value of Name as Transaction sees it; Default when it cannot see the row.
QString StoredValue(FbTransaction &Transaction, const QString &Name, const QString &Default)
{
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(Name);
    ExecQuery(query);
    const QString value = query.eof() ? Default : query.field(0).asText();
    query.close();
    return value;
}

}  // namespace

TdmPAR &dmPAR()
{
    return SingleInstance<TdmPAR>::get();
}

void dmPARFree()
{
    SingleInstance<TdmPAR>::release();
}

// The class declares tr before qu, so the transaction exists when qu is bound to it; the two
// members must keep that order.
TdmPAR::TdmPAR()
    : tr(Datenbank().dbMandant.Connection()), qu(tr), FHostName(GetComputerNameStr())
{
}

void TdmPAR::LoadCache(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    ExecSQL(query, QStringLiteral("SELECT NAME, WERT FROM QJ_PAR P ORDER BY P.NAME"));
    // Cleared only after the SELECT has been executed, so a statement that fails to run leaves the
    // previous copy in place.
    mPar.clear();
    while (!query.eof()) {
        // NAME goes in as stored while the lookups upper-case their key, so the copy relies on the
        // table holding upper-case names, as the writes here produce them.
        mPar.insert(query.field(0).asText(), query.field(1).asText());
        query.next();
    }
    query.close();
    FCacheGeladen = true;
}

void TdmPAR::GetWertTr(FbTransaction &Transaction, const QString &Name, QString &Wert, const QString &Default)
{
    if (!FCacheGeladen)
        LoadCache(Transaction);
    const QString name = UpperChars(Name);
    const auto found = mPar.constFind(name);
    if (found != mPar.constEnd()) {
        Wert = found.value();
        return;
    }
    // Wert already holds the answer before the insert is tried; only a conflict with another
    // workstation can replace it below.
    Wert = Default;
    // The insert stays part of the caller's work: committing here would make a long run that
    // merely reads a new key unable to roll back.
    try {
        FbQuery query(Transaction);
        SetSQL(query, kInsertPar);
        query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_PAR")));
        query.param(QStringLiteral("NAME")).setText(name);
        SetParamString(query, QStringLiteral("WERT"), Default);
        ExecQuery(query);
    } catch (const FbError &error) {
        // Another workstation inserted the key at the same time: its value holds, the default
        // stands in while this transaction cannot see it yet.
        if (!error.isDuplicateKey() && !error.isLockConflict()) {
            // Any other database error reaches the caller, but first the copy is brought back in
            // line with what Transaction sees.
            LoadCache(Transaction);
            throw;
        }
        Wert = StoredValue(Transaction, name, Default);
    } catch (...) {
        LoadCache(Transaction);
        throw;
    }
    // Reached after a successful insert and after a key conflict alike, so the next read finds the
    // key in memory if Transaction can see its row.
    LoadCache(Transaction);
}

QString TdmPAR::GetString(const QString &Name, const QString &Default)
{
    QString wert;
    GetWertTr(tr, Name, wert, Default);
    // Makes a default that GetWertTr has just inserted permanent, and ends the transaction that a
    // cache load may have started.
    CommitIfActive(tr);
    return wert;
}

// Default counts for a missing key only. A stored blank or unknown text reads as false even when
// Default is true, unlike in the number and date getters, which then fall back to Default.
bool TdmPAR::GetBool(const QString &Name, bool Default)
{
    return IsBoolTrue(GetString(Name, Default ? QStringLiteral("J") : QStringLiteral("N")));
}

// Default serves twice: as the text inserted for a missing key and as the fallback for an
// unreadable one. With Default 5 a missing key is stored as "5"; if the row later holds "abc", the
// result is again 5 and the row stays as it is.
int TdmPAR::GetInteger(const QString &Name, int Default)
{
    return TrimStrToIntDef(GetString(Name, QString::number(Default)), Default);
}

Currency TdmPAR::GetCurrency(const QString &Name, Currency Default)
{
    Currency value;
    return GermanFormat::tryParseCurrency(GetString(Name, BetragWertText(Default)), value) ? value : Default;
}

// A stored "no date" is empty text and therefore gives Default, not 0: after SetDate with 0, a
// read with the default 01.01.2020 returns 01.01.2020. Pass 0 as Default where "no date" must be
// told apart.
TDateTime TdmPAR::GetDate(const QString &Name, TDateTime Default)
{
    TDateTime value;
    const QString text = GetString(Name, DateText(Default));
    return GermanFormat::tryParseDate(text.trimmed(), value) ? value : Default;
}

TDateTime TdmPAR::GetDateTime(const QString &Name, TDateTime Default)
{
    TDateTime value;
    const QString text = GetString(Name, DateTimeText(Default));
    return GermanFormat::tryParseDateTime(text.trimmed(), value) ? value : Default;
}

void TdmPAR::GetStringKey(const QString &Name, int Key, QString &Wert, const QString &Default)
{
    Wert = GetString(KeyName(Name, Key), Default);
}

int TdmPAR::GetIntegerKey(const QString &Name, int Key, int Default)
{
    return GetInteger(KeyName(Name, Key), Default);
}

void TdmPAR::GetIntegerKeyVar(const QString &Name, int Key, int &Wert)
{
    Wert = GetIntegerKey(Name, Key, Wert);
}

bool TdmPAR::GetBoolKey(const QString &Name, int Key, bool Default)
{
    return GetBool(KeyName(Name, Key), Default);
}

QString TdmPAR::GetStringHost(const QString &Name, const QString &Default)
{
    return GetString(Name + u'_' + FHostName, Default);
}

bool TdmPAR::GetBoolHost(const QString &Name, bool Default)
{
    return GetBool(Name + u'_' + FHostName, Default);
}

// The computer comes first here but last in the per-computer keys: for FARBE on PC1 this gives
// "PC1_USER_FARBE", while GetStringHost looks for "FARBE_PC1". Changing either order would lose
// the values already stored.
QString TdmPAR::ComputerUserName(const QString &Name) const
{
    return FHostName + u'_' + GetWindowsUserName() + u'_' + Name;
}

QString TdmPAR::GetStringComputerUser(const QString &Name, const QString &Default)
{
    return GetString(ComputerUserName(Name), Default);
}

QString TdmPAR::GetOrdner(const QString &Name, const QString &Default)
{
    // A missing key gets the default only where it fits: a default in a deep temporary or
    // documents folder must not make the first read of the settings fail.
    if (!FCacheGeladen)
        LoadCache(tr);
    // Has to be settled before GetWertTr, which inserts the key, and after the cache is loaded, as
    // an empty copy would make every key look missing. For a key that exists, Speicherbar is not
    // asked at all.
    const bool fehlt = !mPar.contains(UpperChars(Name));
    QString wert;
    GetWertTr(tr, Name, wert, fehlt ? OrdnerParameter::Speicherbar(tr, Default) : Default);
    CommitIfActive(tr);
    // A default that did not fit comes back from GetWertTr as no value, and Gelesen turns that
    // into the full Default again, so the caller gets the folder although the table could not hold
    // it.
    return OrdnerParameter::Gelesen(wert, Default);
}

// Looks at the table through Transaction and not at the copy, so it compares with the row as it
// stands now. A result of false means that the text was already there; failures arrive as
// exceptions.
bool TdmPAR::SchreibeWert(FbTransaction &Transaction, const QString &Name, const QString &Wert)
{
    const QString name = UpperChars(Name);
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("SELECT ID, WERT FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(name);
    ExecQuery(query);
    if (query.eof()) {
        query.close();
        SetSQL(query, kInsertPar);
        query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_PAR")));
        query.param(QStringLiteral("NAME")).setText(name);
    } else {
        const int id = query.field(0).asInt();
        const QString stored = query.field(1).asText();
        query.close();
        // Compared in stored form, since a blank Wert ends up as NULL: writing "  " over an empty
        // value counts as no change.
        if (stored == StoredForm(Wert))
            return false;
        SetSQL(query, QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE ID=:ID"));
        query.param(QStringLiteral("ID")).setInt(id);
    }
    // WERT is common to the INSERT and the UPDATE prepared above; the other parameters were set in
    // their branch.
    SetParamString(query, QStringLiteral("WERT"), Wert);
    ExecQuery(query);
    query.close();
    return true;
}

// The copy shows the new value before the caller has committed. After a rollback it keeps that
// value until the next reload, so the caller should then call Neuladen.
void TdmPAR::SetStringTr(FbTransaction &Transaction, const QString &Name, const QString &Wert)
{
    if (SchreibeWert(Transaction, Name, Wert))
        LoadCache(Transaction);
}

void TdmPAR::SetzeGemeinsam(const std::function<void()> &Setzen)
{
    // A nested call only runs its setters. Commit, rollback and reload belong to the outermost
    // call, and an exception passes through to it.
    if (FAktion) {
        Setzen();
        return;
    }
    try {
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        // FAktion points to a local object that ends with the try block, so both ways out must
        // reset it before anything else can use it.
        FAktion = &aktion;
        Setzen();
        aktion.Commit();
    } catch (...) {
        // The action has already been destroyed when the handler runs, so the reload shows the
        // state without its writes.
        FAktion = nullptr;
        Neuladen();
        throw;
    }
    FAktion = nullptr;
    // Until this point the copy is not touched by the setters: a GetInteger inside Setzen still
    // gives the value from before a SetInteger in the same action.
    Neuladen();
}

void TdmPAR::SetString(const QString &Name, const QString &Wert)
{
    // FAktion is set whenever the lambda runs, either by this call or by an enclosing
    // SetzeGemeinsam.
    SetzeGemeinsam([&] { SchreibeWert(FAktion->Transaktion(), Name, Wert); });
}

// A row that GetBool inserted as "J" differs from "Ja" as text, so setting the same truth value
// rewrites it once.
void TdmPAR::SetBool(const QString &Name, bool Value)
{
    SetString(Name, Value ? QStringLiteral("Ja") : QStringLiteral("Nein"));
}

void TdmPAR::SetInteger(const QString &Name, int Value)
{
    SetString(Name, QString::number(Value));
}

void TdmPAR::SetCurrency(const QString &Name, Currency Value)
{
    SetString(Name, BetragWertText(Value));
}

void TdmPAR::SetDate(const QString &Name, TDateTime Value)
{
    SetString(Name, DateText(Value));
}

void TdmPAR::SetDateTime(const QString &Name, TDateTime Value)
{
    SetString(Name, DateTimeText(Value));
}

void TdmPAR::SetBoolTr(FbTransaction &Transaction, const QString &Name, bool Value)
{
    SetStringTr(Transaction, Name, Value ? QStringLiteral("Ja") : QStringLiteral("Nein"));
}

void TdmPAR::SetIntegerTr(FbTransaction &Transaction, const QString &Name, int Value)
{
    SetStringTr(Transaction, Name, QString::number(Value));
}

void TdmPAR::SetStringKey(const QString &Name, int Key, const QString &Wert)
{
    SetString(KeyName(Name, Key), Wert);
}

void TdmPAR::SetIntegerKey(const QString &Name, int Key, int Value)
{
    SetInteger(KeyName(Name, Key), Value);
}

void TdmPAR::SetIntegerKeyVar(const QString &Name, int Key, const int &Value)
{
    SetIntegerKey(Name, Key, Value);
}

void TdmPAR::SetBoolKey(const QString &Name, int Key, bool Value)
{
    SetBool(KeyName(Name, Key), Value);
}

void TdmPAR::SetStringComputerUser(const QString &Name, const QString &Wert)
{
    SetString(ComputerUserName(Name), Wert);
}

bool TdmPAR::SetOrdner(const QString &Name, const QString &Ordner)
{
    bool gespeichert = false;
    SetzeGemeinsam([&] {
        const QString wert = OrdnerParameter::Speicherbar(FAktion->Transaktion(), Ordner);
        SchreibeWert(FAktion->Transaktion(), Name, wert);
        // Tells whether Speicherbar let the folder through unchanged, not whether a row was
        // written: storing the same folder again also gives true. Inside an enclosing
        // SetzeGemeinsam the commit is still to come.
        gespeichert = wert == Ordner;
    });
    return gespeichert;
}

bool TdmPAR::SetOrdnerComputerUser(const QString &Name, const QString &Ordner)
{
    return SetOrdner(ComputerUserName(Name), Ordner);
}

void TdmPAR::Neuladen()
{
    LoadCache(tr);
    CommitIfActive(tr);
}

// Leaves Query open on the first row, so the caller must read the fields before closing it, and
// must close it in both cases.
bool TdmPAR::SelectAdrPar(FbQuery &Query, const QString &Name)
{
    const int user = Datenbank().BearbeiterID();
    // The owner becomes part of the SQL text because the case without a user needs IS NULL; in SQL
    // a comparison with = never matches NULL.
    const QString owner = user != 0 ? QStringLiteral("ADR_ID=") + QString::number(user) : QStringLiteral("ADR_ID IS NULL");
    // UPPER(NAME) also finds rows stored in mixed case. If several rows match, the order makes the
    // one with the lowest ID win for reads and updates alike.
    SetSQL(Query, QStringLiteral("SELECT ID, WERT FROM QJ_ADR_PAR WHERE UPPER(NAME)=:NAME AND ") + owner +
                      QStringLiteral(" ORDER BY ID"));
    Query.param(QStringLiteral("NAME")).setText(UpperChars(Name));
    ExecQuery(Query);
    return !Query.eof();
}

int TdmPAR::FindAdrPar(const QString &Name)
{
    const int id = SelectAdrPar(qu, Name) ? qu.field(0).asInt() : 0;
    qu.close();
    CommitIfActive(tr);
    return id;
}

// Unlike GetWertTr, a missing row is not inserted; Default is just handed back.
void TdmPAR::GetAdrString(const QString &Name, const QString &Default, QString &Wert)
{
    Wert = SelectAdrPar(qu, Name) ? qu.field(1).asText() : Default;
    qu.close();
    CommitIfActive(tr);
}

int TdmPAR::GetAdrInteger(const QString &Name, int Default)
{
    QString wert;
    GetAdrString(Name, QString::number(Default), wert);
    return TrimStrToIntDef(wert, Default);
}

void TdmPAR::GetAdrStringUnscrambled(const QString &Name, const QString &Default, QString &Wert)
{
    GetAdrString(Name, Default, Wert);
    // Default goes through the same decoding as a stored value, so it has to be given in scrambled
    // form. Name is passed as the key just as the caller wrote it, not upper-cased as for the
    // lookup.
    Wert = DecodeHexXorText(Wert, Name);
}

void TdmPAR::SetAdrString(const QString &Name, const QString &Wert)
{
    SetzeGemeinsam([&] {
        FbQuery query(FAktion->Transaktion());
        const QString name = UpperChars(Name);
        // 0 stands for "no row" and selects the INSERT below.
        const int id = SelectAdrPar(query, name) ? query.field(0).asInt() : 0;
        query.close();
        if (id != 0) {
            SetSQL(query, QStringLiteral("UPDATE QJ_ADR_PAR SET WERT=:WERT WHERE ID=:ID"));
            query.param(QStringLiteral("ID")).setInt(id);
        } else {
            SetSQL(query, QStringLiteral("INSERT INTO QJ_ADR_PAR (ID, ADR_ID, NAME, WERT, VON, BIS) "
                                         "VALUES (:ID, :ADR_ID, :NAME, :WERT, :VON, NULL)"));
            query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_ADR_PAR")));
            // Without a user ADR_ID must become NULL and not 0, or SelectAdrPar would not find the
            // row again with IS NULL.
            SetParamInteger(query, QStringLiteral("ADR_ID"), Datenbank().BearbeiterID());
            query.param(QStringLiteral("NAME")).setText(name);
            query.param(QStringLiteral("VON")).setDate(TDateTime::encodeDate(1990, 1, 1));
        }
        SetParamString(query, QStringLiteral("WERT"), Wert);
        ExecQuery(query);
    });
}

void TdmPAR::IncAdrCounter(const QString &Name)
{
    SetzeGemeinsam([&] {
        FbQuery query(FAktion->Transaktion());
        // Read through the action's transaction, not through tr, so two increments inside one
        // SetzeGemeinsam add up to 2.
        const QString wert = SelectAdrPar(query, Name) ? query.field(1).asText() : QString();
        query.close();
        // This nested call sees FAktion and joins the running action. "41" becomes "42"; a missing
        // row, an empty value or "abc" counts as 0 and becomes "1".
        SetAdrString(Name, QString::number(TrimStrToIntDef(wert, 0) + 1));
    });
}

void TdmPAR::SaveGroupBoxes(int ModuleId, FbRowBuffer &DataSet)
{
    // Asked before qu is used, because dmRecht may have to load the rights first, and that reads
    // parameters through tr and commits it.
    const int rolle = dmRecht().GetRolleID();
    const int remembered = DataSet.recNo();
    DataSet.first();
    while (!DataSet.eof()) {
        const QString groupBox = DataSet.field(QStringLiteral("GROUPBOX")).asText().trimmed();
        SetSQL(qu, QStringLiteral("SELECT ID FROM QJ_GROUPBOX WHERE MODULE_ID=:MODULE_ID AND ROLLE_ID=:ROLLE_ID "
                                  "AND UPPER(GROUPBOX)=:GROUPBOX"));
        qu.param(QStringLiteral("MODULE_ID")).setInt(ModuleId);
        qu.param(QStringLiteral("ROLLE_ID")).setInt(rolle);
        qu.param(QStringLiteral("GROUPBOX")).setText(UpperChars(groupBox));
        ExecQuery(qu);
        const int id = qu.eof() ? 0 : qu.field(0).asInt();
        qu.close();
        if (id != 0) {
            SetSQL(qu, QStringLiteral("UPDATE QJ_GROUPBOX SET SICHTBAR=:SICHTBAR, NOTWENDIG=:NOTWENDIG WHERE ID=:ID"));
            qu.param(QStringLiteral("ID")).setInt(id);
        } else {
            SetSQL(qu, QStringLiteral("INSERT INTO QJ_GROUPBOX (ID, ROLLE_ID, MODULE_ID, GROUPBOX, SICHTBAR, NOTWENDIG) "
                                      "VALUES (:ID, :ROLLE_ID, :MODULE_ID, :GROUPBOX, :SICHTBAR, :NOTWENDIG)"));
            qu.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_GROUPBOX")));
            qu.param(QStringLiteral("ROLLE_ID")).setInt(rolle);
            qu.param(QStringLiteral("MODULE_ID")).setInt(ModuleId);
            // Stored trimmed but in its own letter case; the search above ignores case, so a later
            // save finds this row again.
            qu.param(QStringLiteral("GROUPBOX")).setText(groupBox);
        }
        // Both statements share these two parameters, and the flags are stored as 1 or 0.
        qu.param(QStringLiteral("SICHTBAR")).setInt(DataSet.field(QStringLiteral("SICHTBAR")).asBool() ? 1 : 0);
        qu.param(QStringLiteral("NOTWENDIG")).setInt(DataSet.field(QStringLiteral("NOTWENDIG")).asBool() ? 1 : 0);
        ExecQuery(qu);
        qu.close();
        DataSet.next();
    }
    // An empty DataSet has no row to return to.
    if (DataSet.recordCount() > 0)
        DataSet.setRecNo(remembered);
    // A single commit after the loop, so the rows of one call become visible together. The copy of
    // these rows that dmRecht holds is not refreshed here.
    CommitIfActive(tr);
}

bool TdmPAR::DatensicherungFehlt()
{
    // Picks up a backup date written by another workstation before it is judged.
    Neuladen();
    return DatensicherungZuAlt(GetDateTime(QStringLiteral("DATENSICHERUNG_AM"), TDateTime()));
}

bool TdmPAR::BackupBeimBeendenFaellig()
{
    // The right is tested first, so without it no parameter is read, nor inserted as missing.
    if (!dmRecht().HatRecht(901) || !GetBool(QStringLiteral("DATENSICHERUNG_BEIM_BEENDEN"), false))
        return false;
    const TDateTime gewuenscht = GetDateTime(QStringLiteral("DATENSICHERUNG_GEWUENSCHT_AM"), TDateTime());
    // Strictly later: when neither date was ever set, both are 0 and nothing is due. A wish at
    // 14:00 after a backup at 12:00 on the same day gives true.
    return gewuenscht > GetDateTime(QStringLiteral("DATENSICHERUNG_AM"), TDateTime());
}

void TdmPAR::SetBackupGewuenscht()
{
    SetDateTime(QStringLiteral("DATENSICHERUNG_GEWUENSCHT_AM"), Clocks::workingDate().datePart() + Clocks::now().timeFraction());
}

bool TdmPAR::ModulAnzeigen(int ModuleId)
{
    // The test of the id ends the evaluation for other modules, so the key is read, and inserted
    // as "N" when missing, for 704 alone.
    return ModuleId != 704 || GetBool(QStringLiteral("RODIVADEDUWIZARD"), false);
}
