// The code lists of the initialisation: the upserts with their text-keep rules, the lists of
// the catalogue with their fill rules, and the parameters that point at list rows.

#include "dm_Init.h"

#include "CaseMap.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_Init_Katalog.h"
#include "qj_const.h"
#include "vz7_fib.h"
#include "vz7_str.h"

#include <QStringList>

#include <map>
#include <optional>

namespace {

// A parameter that names the id of a list row (+ Suffix), written when its list is filled.
struct TListenParameter {
    // A list may appear in several entries; all entries with the list's number are written when
    // that list is filled.
    int TitelId;
    QStringView Name;
    QStringView Kurz;
    // Appended directly to the id: if row A of list 4 has id 17, MB_ALLEINSTEHEND becomes "17;",
    // while an empty suffix gives the plain number.
    QStringView Suffix;
};

// InitListParameters scans the whole table for each filled list and writes the matches in this
// order. A Kurz here has to exist in the list it names, since a key without a row is stored as id
// 0. Keys are found regardless of case, so "ohne" would also find a row "OHNE".
constinit const TListenParameter ListenParameter[] = {
    {4, u"MB_ALLEINSTEHEND", u"A", u";"},
    {28, u"MITKRAFTART_MV_P_ID", u"P", u""},
    {28, u"MITKRAFTART_MV_W_ID", u"W", u""},
    {28, u"MITKRAFTART_MV_A_ID", u"A", u""},
    {28, u"MITKRAFTART_MV_Z_ID", u"Z", u""},
    {5, u"KINDKONFESSION", u"ohne", u""},
    {17, u"BEHINDERUNGN", u"N", u""},
    {17, u"KINDBEHINDERUNG", u"N", u""},
    {17, u"BEHINDERUNGA", u"B", u""},
    {17, u"BEHINDERUNGB", u"K", u""},
    {59, u"PERSONALBEDARF_FA", u"A", u""},
    {59, u"PERSONALBEDARF_FB", u"B", u""},
    {59, u"PERSONALBEDARF_FC", u"C", u""},
    {59, u"PERSONALBEDARF_FD", u"D", u""},
    {59, u"PERSONALBEDARF_FE", u"E", u""},
    {59, u"PERSONALBEDARF_FF", u"F", u""},
    {1, u"KINDSTAATSANG", u"D", u""},
    {1, u"MB_STAATSANG_D", u"D", u""},
    {1, u"MB_STAATSANG_EU", u"D", u";"},
    {2, u"KINDHERKUNFT", u"D", u""},
    {2, u"MB_HERKUNFT_D", u"D", u""},
    {2, u"MB_HERKUNFT_EU", u"D", u";"},
    {3, u"DEUTSCHESPRACHE", u"D", u""},
    {3, u"KINDSPRACHE", u"D", u""},
};

// The list-25 reasons (key, text) in writing order; UEBERGANGMONATE is ensured after
// HORTABGANG, and the last one is the default reason.
constinit const TInitZeile Wiedervorlagegruende[] = {
    {u"POSTEING", u"Wiedervorlagegrund Posteingang"},
    {u"UEBERGANG", u"Kind wechselt von U3 zu "},
    {u"KITAABGANG", u"Kind wird Schulkind "},
    {u"HORTABGANG", u"Kind verlässt Hort "},
    {u"HH_GUTSCHEIN", u"Gutschein läuft in 3 Monaten ab"},
    {u"MANDATSREFERENZ_G", u"Mandatsreferenz geändert"},
    {u"MANDATSREFERENZ_N", u"Mandatsreferenz angelegt"},
    {u"Früherkennung U7", u"Früherkennung U7"},
    {u"Früherkennung U7a", u"Früherkennung U7a"},
    {u"Früherkennung U8", u"Früherkennung U8"},
    {u"Früherkennung U9", u"Früherkennung U9"},
    {u"BEIZAHL_BIS", u"Weiterer Zahler beendet seine Zahlungen."},
    {u"1", u"Standardwiedervorlagegrund"},
};

// Set only from EnsureResubmissionReasons, which keeps the value in FUebergangMonate.
const QString UebergangMonateParameter = QStringLiteral("UEBERGANGMONATE");
constexpr int UebergangMonateDefault = 36;

// A stored list row as the upsert finds it.
struct TListenZeile {
    // The id stays the same for the life of the row: WriteRow changes key and text but finds the
    // row again by this id.
    int Id = 0;
    QString Kurz;
    QString Bez;
};

// The key as the engine compares UPPER(key) values: character by character in upper case,
// trailing blanks ignored.
QString VergleichsKey(const QString &Kurz)
{
    // Works on a copy, so the key that gets stored keeps its own case and blanks. "hort  " and
    // "HORT" both give "HORT" and therefore meet in the same map entry of UpsertStatusList.
    QString key = Kurz;
    while (key.endsWith(u' '))
        key.chop(1);
    return UpperChars(key);
}

// Writes the program row (Kurz, Bez) of list TitelId in Table: inserted when Stored is empty,
// else updated where key or text must change. Stored then holds the row as written.
int WriteRow(FbTransaction &Transaction, const QString &Table, const QString &KeyField, int TitelId,
             const QString &Kurz, const QString &Bez, bool ProgrammTextGewinnt, std::optional<TListenZeile> &Stored)
{
    // Shared last step of both upsert paths: Upsert hands in the row it selected, UpsertStatusList
    // the entry of its map. The returned id is the stored row's on an update and the newly drawn
    // one on an insert. Committing is left to the caller.
    FbQuery query(Transaction);
    if (!Stored) {
        // The generator has the same name as the table, so Table selects both.
        const int id = static_cast<int>(Transaction.connection().genId(Table, 1));
        SetSQL(query, QStringLiteral("INSERT INTO %1 (ID, TITEL_ID, %2, BEZ) VALUES (:ID, :TITEL_ID, :KURZ, :BEZ)")
                          .arg(Table, KeyField));
        query.param(QStringLiteral("ID")).setInt(id);
        query.param(QStringLiteral("TITEL_ID")).setInt(TitelId);
        query.param(QStringLiteral("KURZ")).setText(Kurz);
        query.param(QStringLiteral("BEZ")).setText(Bez);
        ExecQuery(query);
        Stored = TListenZeile{id, Kurz, Bez};
        return id;
    }
    // Starts from the stored text and replaces it only by the rule of the list. With
    // ProgrammTextGewinnt a stored " hort" stays beside the program's "Hort", because case and
    // outer blanks do not count; "Krippe" would be replaced. Without it only a blank text is
    // filled.
    QString bez = Stored->Bez;
    if (ProgrammTextGewinnt ? !SameTextTrim(Stored->Bez, Bez) : TrimBlanks(Stored->Bez).isEmpty())
        bez = Bez;
    // This comparison is exact, unlike the lookup: a stored key "hort" is found for "Hort" but
    // still rewritten to the program's spelling. When neither key nor text changes, no UPDATE is
    // sent.
    if (Stored->Kurz == Kurz && bez == Stored->Bez)
        return Stored->Id;
    SetSQL(query, QStringLiteral("UPDATE %1 SET TITEL_ID=:TITEL_ID, %2=:KURZ, BEZ=:BEZ WHERE ID=:ID").arg(Table, KeyField));
    query.param(QStringLiteral("TITEL_ID")).setInt(TitelId);
    query.param(QStringLiteral("KURZ")).setText(Kurz);
    // The text chosen above, which may be the user's own, and not the parameter Bez.
    query.param(QStringLiteral("BEZ")).setText(bez);
    query.param(QStringLiteral("ID")).setInt(Stored->Id);
    ExecQuery(query);
    Stored->Kurz = Kurz;
    Stored->Bez = bez;
    return Stored->Id;
}

// The code-list upsert on Table (QJ_STATUS with key STATUS, QJ_UNIVERS with key KURZ).
int Upsert(FbTransaction &Transaction, const QString &Table, const QString &KeyField, int TitelId,
           const QString &Kurz, const QString &Bez, bool ProgrammTextGewinnt, bool *Inserted)
{
    // Looks up one row by list and key and leaves the decision to WriteRow. It costs one SELECT
    // for each key, whereas UpsertStatusList reads a whole list at once.
    FbQuery query(Transaction);
    // Both sides go through UPPER, so a user's change of case does not lead to a second row. ORDER
    // BY ID makes the oldest row win when a key occurs more than once, the same choice as in
    // UpsertStatusList.
    SetSQL(query, QStringLiteral("SELECT ID, %1, BEZ FROM %2 WHERE TITEL_ID=:TITEL_ID "
                                 "AND UPPER(%1)=UPPER(CAST(:KURZ AS VARCHAR(60))) ORDER BY ID")
                      .arg(KeyField, Table));
    query.param(QStringLiteral("TITEL_ID")).setInt(TitelId);
    query.param(QStringLiteral("KURZ")).setText(Kurz);
    ExecQuery(query);
    std::optional<TListenZeile> stored;
    if (!query.eof())
        stored = TListenZeile{query.field(0).asInt(), query.field(1).asText(), query.field(2).asText()};
    query.close();
    // Has to be set before WriteRow, which fills stored on an insert and would make every row look
    // as if it had been there.
    if (Inserted)
        *Inserted = !stored;
    return WriteRow(Transaction, Table, KeyField, TitelId, Kurz, Bez, ProgrammTextGewinnt, stored);
}

// The upsert of every row of a fixed list, its stored rows read in one statement: a start
// whose list is complete only reads.
void UpsertStatusList(FbTransaction &Transaction, const TInitStatusListe &Liste)
{
    const QString table = QStringLiteral("QJ_STATUS");
    const QString keyField = QStringLiteral("STATUS");
    // Keyed by VergleichsKey, so that the map matches keys the way the UPPER comparison in Upsert
    // does.
    std::map<QString, std::optional<TListenZeile>> stored;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("SELECT ID, STATUS, BEZ FROM QJ_STATUS WHERE TITEL_ID=:TITEL_ID ORDER BY ID"));
    query.param(QStringLiteral("TITEL_ID")).setInt(Liste.TitelId);
    ExecQuery(query);
    for (; !query.eof(); query.next()) {
        TListenZeile row{query.field(0).asInt(), query.field(1).asText(), query.field(2).asText()};
        // An entry that exists is left alone by try_emplace, which together with ORDER BY ID lets
        // the first row read stay. Key and value are separate arguments: the key string is
        // finished before the row is moved into the map.
        stored.try_emplace(VergleichsKey(row.Kurz), std::move(row));  // the lowest id wins
    }
    query.close();
    for (const TInitZeile &zeile : Liste.Zeilen) {
        const QString kurz = zeile.Kurz.toString();
        // For a key that is not stored, the index operator creates an empty optional, which
        // WriteRow takes as the order to insert. WriteRow then fills that entry, so a key repeated
        // in the catalogue would meet the row just written instead of inserting another.
        WriteRow(Transaction, table, keyField, Liste.TitelId, kurz, zeile.Bez.toString(), Liste.ProgrammTextGewinnt,
                 stored[VergleichsKey(kurz)]);
    }
}

// Counts all rows of the list, including those a user added, because the fill rules depend on the
// total and not on the program's keys.
int CountListRows(FbTransaction &Transaction, int TitelId)
{
    FbQuery query(Transaction);
    return ExecCountTableWhere(query, QStringLiteral("QJ_UNIVERS"), QStringLiteral("WHERE TITEL_ID=") + QString::number(TitelId));
}

}  // namespace

// The return value is the id of the row, whether it was found or inserted.
int TdmInit::UpsertStatus(FbTransaction &Transaction, int TitelId, const QString &Kurz, const QString &Bez,
                          bool ProgrammTextGewinnt)
{
    return Upsert(Transaction, QStringLiteral("QJ_STATUS"), QStringLiteral("STATUS"), TitelId, Kurz, Bez,
                  ProgrammTextGewinnt, nullptr);
}

// Passes false for ProgrammTextGewinnt: a text the user has changed survives, and only a blank one
// is filled again. Inserted may be null when the caller does not need to know whether the row is
// new.
int TdmInit::UpsertUnivers(FbTransaction &Transaction, int TitelId, const QString &Kurz, const QString &Bez,
                           bool *Inserted)
{
    return Upsert(Transaction, QStringLiteral("QJ_UNIVERS"), QStringLiteral("KURZ"), TitelId, Kurz, Bez, false, Inserted);
}

void TdmInit::InitStatusLists(FbTransaction &Transaction)
{
    for (const TInitStatusListe &liste : InitStatusListen) {
        // List 38 holds the fee calculation modes, whose texts the program owns.
        if (liste.TitelId == 38) {
            // These rows go through the single upsert, since they come from BV_BeitabCalcModi and
            // not as TInitZeile; the empty Zeilen of the catalogue entry is not used.
            for (const TBV_BeitabCalcModus_Record &modus : BV_BeitabCalcModi)
                UpsertStatus(Transaction, liste.TitelId, modus.Code.toString(), modus.Text.toString(), true);
            continue;
        }
        UpsertStatusList(Transaction, liste);
    }
}

void TdmInit::InitAddressKinds(FbTransaction &Transaction)
{
    // Addressed by position: index 0 has to remain list 14 in InitStatusListen, so reordering the
    // catalogue changes what is written here.
    UpsertStatusList(Transaction, InitStatusListen[0]);
}

void TdmInit::InitPaymentKinds(FbTransaction &Transaction)
{
    // Index 1 is list 11, with the same dependence on the order of the catalogue.
    UpsertStatusList(Transaction, InitStatusListen[1]);
}

// Returns true when the rows of the list were gone through, even if each was already stored, and
// false when no variant fits the state or the fill rule stopped it. InitStaffLists bases a further
// step on this result.
bool TdmInit::FillUserList(FbTransaction &Transaction, int TitelId)
{
    const TInitUniversListe *liste = FindInitUniversListe(TitelId, *FLand);
    if (!liste)
        return false;
    if (liste->Fuellung != TInitFuellung::Immer) {
        // Both rules become one limit at which filling stops. NurWennLeer gives 1, so a single row
        // is enough to stop; UnterZeilenzahl with a Zeilenzahl of 5 still fills at 4 rows and
        // stops at 5.
        const int limit = liste->Fuellung == TInitFuellung::NurWennLeer ? 1 : liste->Zeilenzahl;
        if (CountListRows(Transaction, TitelId) >= limit)
            return false;
    }
    for (const TInitZeile &zeile : liste->Zeilen)
        UpsertUnivers(Transaction, TitelId, zeile.Kurz.toString(), zeile.Bez.toString());
    // Comes after the rows, because the parameters store their ids. A list that was not filled
    // leaves its parameters as they are.
    InitListParameters(Transaction, TitelId);
    return true;
}

void TdmInit::InitStaffLists(FbTransaction &Transaction)
{
    // Outside MV both lists come from the catalogue. In MV list 29 has no catalogue variant and is
    // put together below from two key tables.
    if (FLand != TLand::MV) {
        FillUserList(Transaction, 29);
        FillUserList(Transaction, 42);
        return;
    }
    // Applies the rule of NurWennLeer by hand, as these rows do not pass through FillUserList.
    if (CountListRows(Transaction, 29) == 0) {
        for (const TMV_Schluessel_Record &row : MV_SchluesselPaedagogisch)
            UpsertUnivers(Transaction, 29, QString::number(row.Schluessel), row.Text.toString());
    }
    // The other keys also go into list 29, but the filling of list 42 decides whether they are
    // written. The row count of list 29 could not decide it, since the block above may just have
    // filled that list.
    if (FillUserList(Transaction, 42)) {
        for (const TMV_Schluessel_Record &row : MV_SchluesselSonstige)
            UpsertUnivers(Transaction, 29, QString::number(row.Schluessel), row.Text.toString());
    }
}

int TdmInit::UniversID(FbTransaction &Transaction, int TitelId, const QString &Kurz)
{
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("SELECT FIRST 1 ID FROM QJ_UNIVERS WHERE TITEL_ID=:TITEL_ID "
                                 "AND UPPER(KURZ)=UPPER(CAST(:KURZ AS VARCHAR(60))) ORDER BY ID"));
    query.param(QStringLiteral("TITEL_ID")).setInt(TitelId);
    query.param(QStringLiteral("KURZ")).setText(Kurz);
    ExecQuery(query);
    // 0 stands for a key without a row; callers turn it into text without a further check.
    const int id = query.eof() ? 0 : query.field(0).asInt();
    query.close();
    return id;
}

void TdmInit::InitListParameters(FbTransaction &Transaction, int TitelId)
{
    for (const TListenParameter &p : ListenParameter) {
        if (p.TitelId == TitelId)
            SetParameter(Transaction, p.Name.toString(),
                         QString::number(UniversID(Transaction, TitelId, p.Kurz.toString())) + p.Suffix.toString());
    }
    // Only list 28 has the additional collective parameter built below.
    if (TitelId != 28)
        return;
    QString arten;
    // W is left out, although it has a parameter of its own in the table above.
    for (const QStringView kurz : {u"P", u"A", u"Z"}) {
        const QString id = QString::number(UniversID(Transaction, TitelId, kurz.toString())) + u';';
        // The semicolons on both sides make whole ids compare: with "112;" collected, id 12 is
        // looked for as ";12;" and is not mistaken for part of 112. Keys without a row all give 0,
        // so "0;" is entered only once.
        if (!(u';' + arten).contains(u';' + id))
            arten += id;
    }
    SetParameter(Transaction, QStringLiteral("MITKRAFTARTEN_P"), arten);
}

int TdmInit::EnsureResubmissionReasons(FbTransaction &Transaction)
{
    // Emptied first, so that a second call does not leave each reason in the list twice, with
    // WvGrundID finding the older entry.
    FWvGruende.clear();
    int id = 0;
    for (const TInitZeile &grund : Wiedervorlagegruende) {
        id = UpsertUnivers(Transaction, 25, grund.Kurz.toString(), grund.Bez.toString());
        FWvGruende.append({grund.Kurz.toString(), id});
        if (grund.Kurz == u"HORTABGANG")
            FUebergangMonate = GetOrInsertIntParameter(Transaction, UebergangMonateParameter, UebergangMonateDefault);
    }
    // The id from the last pass, that of key "1". Adding a reason at the end of the table would
    // change which one callers receive as the default.
    return id;
}

// Compares the key exactly, including case, with the program's spelling. Gives 0 for an unknown
// key and also as long as EnsureResubmissionReasons has not filled the list.
int TdmInit::WvGrundID(const QString &Kurz) const
{
    for (const auto &grund : FWvGruende) {
        if (grund.first == Kurz)
            return grund.second;
    }
    return 0;
}

// The sequence decides the ids on a new database, as rows draw them from the generator when they
// are written; moving a number shifts the ids of all later rows. The helper calls in between hold
// the places of lists and tables that need more than FillUserList, such as lists 25, 29 and 42.
void TdmInit::InitUserLists(FbTransaction &Transaction)
{
    for (const int nr : {4, 6, 10, 12, 13, 7, 8})
        FillUserList(Transaction, nr);
    InitSampleBank(Transaction);
    for (const int nr : {9, 24})
        FillUserList(Transaction, nr);
    EnsureResubmissionReasons(Transaction);
    for (const int nr : {67, 26, 72, 33, 39, 40, 41, 65})
        FillUserList(Transaction, nr);
    InitStaffLists(Transaction);
    for (const int nr : {32, 34, 35, 28, 31, 30, 36, 43, 66, 5, 21, 20, 17, 59, 1, 2, 3, 64, 44, 48, 49, 68, 60, 45})
        FillUserList(Transaction, nr);
    InitAttendanceKinds(Transaction);
    InitVaccinations(Transaction);
    InitIllnesses(Transaction);
    for (const int nr : {54, 55, 56, 58, 57})
        FillUserList(Transaction, nr);
    InitRoles(Transaction);
}
