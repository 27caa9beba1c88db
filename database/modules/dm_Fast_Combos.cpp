// The pick lists of the settings cache: every list of the edit forms' key combo boxes with its
// first entry, keys and texts, and the choice a box makes once it holds them.

#include "dm_Fast.h"

#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "qj_const_univers.h"
#include "vz7_const.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"

namespace {

// A new list whose first entry is Key with Text.
TvzkKeyList StartingWith(const QString &Key, const QString &Text)
{
    TvzkKeyList list;
    list.Add(Key, Text);
    return list;
}

// A new list whose first entry is the not-assigned entry (AddNZ) with the empty key.
TvzkKeyList StartingWithNZ()
{
    TvzkKeyList list;
    list.AddNZ(QString());
    return list;
}

// A list that keeps the box's chosen key when it is still offered.
TvzkKeyList KeptKey(TvzkKeyList List)
{
    // List is taken by value, so a caller can hand over its finished local list and return the
    // result in a single expression.
    List.Choice = TKeyChoice::KeepKey;
    return List;
}

// The rows of a memory table, key and text taken from two of its fields.
void AddRows(TvzkKeyList &List, TjqnMemTable &Table, const QString &KeyField, const QString &TextField)
{
    // With the table closed nothing is appended, and a caller's list keeps just the entries it
    // already had.
    if (!Table.isOpen())
        return;
    // The walk moves the table's current row and leaves it at the end, so a caller must not rely
    // on a row it located before.
    for (Table.first(); !Table.eof(); Table.next())
        List.Add(Table.field(KeyField).asText(), Table.field(TextField).asText());
}

}  // namespace

// --- Facilities and carriers --------------------------------------------------------------

TvzkKeyList TdmFast::FillKitaCombo()
{
    // AddKitas filters by carrier only for ids above 0, so -1 stands for facilities of any
    // carrier.
    return FillKitaComboTraeger(-1);
}

// The not-assigned entry comes first. When the database module is set to one facility, that
// facility is the sole other entry and TraegerId is not looked at; otherwise AddKitas supplies the
// facilities of the carrier.
TvzkKeyList TdmFast::FillKitaComboTraeger(int TraegerId)
{
    TvzkKeyList list = StartingWithNZ();
    const int kitaId = Datenbank().KitaID();
    if (kitaId != 0) {
        QString text;
        GetKitaKurz(kitaId, text);
        list.AddInt(kitaId, text);
    } else {
        AddKitas(list, TraegerId);
    }
    list.Choice = TKeyChoice::SingleEntry;
    return list;
}

// Appends the facilities in slKita order without clearing List, so first entries have to be added
// before the call. A TraegerId of 0 or below means no filter; with 3, say, facilities whose
// TRAEGER_ID is not 3 are skipped. The texts come from GetKitaKurz and so follow KITAANZEIGEMODUS.
void TdmFast::AddKitas(TvzkKeyList &List, int TraegerId)
{
    for (int i = 0; i < slKita.Count(); ++i) {
        const TKitaObj *kita = slKita.At(i);
        if (TraegerId > 0 && kita->TRAEGER_ID != TraegerId)
            continue;
        QString text;
        GetKitaKurz(kita->ID, text);
        List.AddInt(kita->ID, text);
    }
}

// Here "all" has the key "0", not the empty key that most filter lists in this module use; code
// reading the box's key has to test for that.
TvzkKeyList TdmFast::FillKitaFilterCombo()
{
    TvzkKeyList list = StartingWith(QStringLiteral("0"), QStringLiteral("[Alle Einrichtungen]"));
    AddKitas(list, -1);
    list.Choice = TKeyChoice::Previous;
    return list;
}

// The "all" entry is offered when Alle is set or the user's value 61 is 0. For a user with value 5
// and Alle false the list has no such entry and holds just carrier 5, or nothing when slTraeger
// has no carrier 5.
TvzkKeyList TdmFast::FillTraegerFilterCombo(bool Alle)
{
    TvzkKeyList list;
    if (Alle || dmRecht().GetBearbeiterWert61() == 0)
        list.AddInt(0, QStringLiteral("[Alle Träger]"));
    AddTraeger(list, Alle);
    return KeptKey(list);
}

// The user's value 61 acts as a carrier id here: 0 means no restriction, another value lets only
// the carrier with that id through. Alle overrides it. FillTraegerFilterCombo tests the same value
// for its first entry, so the two conditions must stay in step.
void TdmFast::AddTraeger(TvzkKeyList &List, bool Alle)
{
    const int eigener = dmRecht().GetBearbeiterWert61();
    for (int i = 0; i < slTraeger.Count(); ++i) {
        const TTraegerObj *traeger = slTraeger.At(i);
        if (Alle || eigener == 0 || traeger->ID == eigener)
            List.AddInt(traeger->ID, traeger->KURZ);
    }
}

// --- Users, addresses, persons ------------------------------------------------------------

namespace {

// A free function has no access to the module's members by itself, so slBearb is passed in; both
// user lists share this one test for active users.
void AddBearbeiter(TvzkKeyList &List, const TKeyedList<TBearbObj> &Bearbeiter, bool NurAktive)
{
    for (int i = 0; i < Bearbeiter.Count(); ++i) {
        const TBearbObj *bearb = Bearbeiter.At(i);
        if (!NurAktive || bearb->Aktiv)
            List.AddInt(bearb->ID, bearb->KURZ);
    }
}

}  // namespace

TvzkKeyList TdmFast::FillBearbeiterCombo(bool NurAktive)
{
    TvzkKeyList list = StartingWithNZ();
    AddBearbeiter(list, slBearb, NurAktive);
    return list;
}

// The second entry carries the ID of the own address, while the entries after it carry user IDs.
TvzkKeyList TdmFast::FillBearbeiterComboMitEigenerAdresse(bool NurAktive)
{
    TvzkKeyList list = StartingWithNZ();
    TStammRecord eigene;
    // Asking through GetEigeneAdresse instead of reading FEigeneAdresse lets an empty snapshot be
    // read first.
    GetEigeneAdresse(eigene);
    list.AddInt(eigene.ID, eigene.KURZ);
    AddBearbeiter(list, slBearb, NurAktive);
    return list;
}

TvzkKeyList TdmFast::FillAdressartFilterCombo()
{
    TvzkKeyList list = StartingWith(QString(), QStringLiteral("[Alle Adressen]"));
    AddStatusEntries(14, list);
    // This key is added by hand after the kinds of fixed list 14, so a caller must handle "VM"
    // apart from the address kinds.
    list.Add(QStringLiteral("VM"), QStringLiteral("Vereinsmitglieder"));
    return KeptKey(list);
}

TvzkKeyList TdmFast::FillAdressgruppeCombo()
{
    // The entries are keyed by the ID of the code list row and show BEZ without Kurz, because
    // FillUniversComboMitText passes false for MitKurz.
    return FillUniversComboMitText(26, QStringLiteral("Nicht zugeordnet."));
}

TvzkKeyList TdmFast::FillAdressgruppeFilterCombo()
{
    return FillUniversComboMitText(26, QStringLiteral("[alle Adressgruppen]"));
}

TvzkKeyList TdmFast::FillZahlartCombo()
{
    return FillStatusCombo(11);
}

TvzkKeyList TdmFast::FillFamilienstandCombo()
{
    return FillUniversComboMitText(4, QStringLiteral("Nicht zugeordnet."));
}

TvzkKeyList TdmFast::FillStaatsangehoerigkeitCombo()
{
    // The setting decides whether Kurz is put before the text. ParBool raises EInternalError for a
    // key that the load does not read, so a new setting of this sort must be added to the load as
    // well.
    return FillUniversCombo(1, ParBool(QStringLiteral("CB_STAATSANG_MK")));
}

TvzkKeyList TdmFast::FillHerkunftslandCombo()
{
    return FillUniversCombo(2, ParBool(QStringLiteral("CB_HERKUNFT_MK")));
}

TvzkKeyList TdmFast::FillSpracheCombo()
{
    return FillUniversCombo(3, ParBool(QStringLiteral("CB_SPRACHE_MK")));
}

TvzkKeyList TdmFast::FillKonfessionCombo()
{
    return FillUniversCombo(5, ParBool(QStringLiteral("CB_KONF_MK")));
}

TvzkKeyList TdmFast::FillGeschlechtCombo()
{
    return TvzkKeyList::Geschlecht();
}

// The key of an entry is the bank code and not the row's ID, so the box yields the BLZ text
// itself.
TvzkKeyList TdmFast::FillBankCombo()
{
    TvzkKeyList list = StartingWith(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    // mBLZ is read on demand, so this call has to come before the loop; it does nothing when the
    // table was already filled since the last load.
    OpenBanken();
    // Switches the text only; the rows stay in the order of mBLZ. For BLZ 12345678 and KURZ
    // Musterbank, a value other than 0 gives "Musterbank (12345678)" and 0 gives "12345678 -
    // Musterbank".
    const bool nachName = ParInt(QStringLiteral("BLZ_ORDERBY")) != 0;
    for (mBLZ.first(); !mBLZ.eof(); mBLZ.next()) {
        const QString blz = mBLZ.field(QStringLiteral("BLZ")).asText();
        const QString kurz = mBLZ.field(QStringLiteral("KURZ")).asText();
        list.Add(blz, nachName ? kurz + QStringLiteral(" (") + blz + u')' : blz + QStringLiteral(" - ") + kurz);
    }
    return list;
}

void TdmFast::FillMitAusKita(int KitaId)
{
    FillPlainList(slMitAusKita,
                  QStringLiteral("SELECT ID,KURZ FROM QJ_ADR WHERE ART=\"M\" AND KITA_ID=%1 ORDER BY KURZ").arg(KitaId),
                  {QStringLiteral("ID"), QStringLiteral("KURZ")});
    // Records whose staff the list now holds; FillMitarbeiterCombo compares against it to decide
    // whether to query again.
    FMitAusKitaId = KitaId;
}

void TdmFast::FillMitAlle()
{
    // The filter text is joined directly to the ART condition, so GetKitaFilter must return either
    // nothing or a complete continuation of the WHERE clause.
    FillPlainList(slMitAlle,
                  QStringLiteral("SELECT ID,KURZ FROM QJ_ADR WHERE ART=\"M\"")
                      + Datenbank().GetKitaFilter(QStringLiteral("KITA_ID")) + QStringLiteral(" ORDER BY KURZ"),
                  {QStringLiteral("ID"), QStringLiteral("KURZ")});
}

// KitaId 0 asks for the staff of all facilities within the database module's filter, any other
// value for those of that facility. Both lists are kept between calls.
TvzkKeyList TdmFast::FillMitarbeiterCombo(int KitaId)
{
    TvzkKeyList list = StartingWith(QStringLiteral("0"), QStringLiteral("Nicht zugeordnet."));
    // Just one facility's staff is held at a time, so asking for facilities 1, 2 and 1 again runs
    // three queries, while repeated calls for the same one run a single query.
    if (KitaId != 0 && KitaId != FMitAusKitaId)
        FillMitAusKita(KitaId);
    // Emptiness is the sign that the list has not been read, so a database without matching staff
    // is queried again at each call.
    if (KitaId == 0 && slMitAlle.isEmpty())
        FillMitAlle();
    // An entry has the form "ID;KURZ;", so "17;Muster;" gives the key "17" and the text "Muster".
    for (const QString &line : KitaId != 0 ? slMitAusKita : slMitAlle)
        list.Add(GetSemicolonField(line, 0), GetSemicolonField(line, 1));
    return list;
}

// --- Organiser ----------------------------------------------------------------------------

TvzkKeyList TdmFast::FillPrioritaetCombo()
{
    // Priorities are keyed by Kurz of code list 24, not by the row's ID as in FillUniversCombo.
    return FillUniversKurzComboMitText(24, QStringLiteral("Nicht zugeordnet."));
}

TvzkKeyList TdmFast::FillPrioritaetFilterCombo()
{
    return FillUniversKurzComboMitText(24, QStringLiteral("Alle Prioritäten"));
}

namespace {

// Shared by the edit list and the filter list, so a kind added here appears in both.
void AddTerminarten(TvzkKeyList &List)
{
    List.Add(QStringLiteral("E"), QStringLiteral("Einzeltermin"));
    List.Add(QStringLiteral("Z"), QStringLiteral("Zeitraum"));
    List.Add(QStringLiteral("Y"), QStringLiteral("Zyklischer Termin"));
    List.Add(QStringLiteral("M"), QStringLiteral("Multi-Termin"));
    List.Add(QStringLiteral("J"), QStringLiteral("Jahrestag"));
}

}  // namespace

TvzkKeyList TdmFast::FillTerminartCombo()
{
    TvzkKeyList list = StartingWithNZ();
    AddTerminarten(list);
    return list;
}

TvzkKeyList TdmFast::FillTerminartFilterCombo()
{
    TvzkKeyList list = StartingWith(QString(), QStringLiteral("[Alle Terminarten]"));
    AddTerminarten(list);
    return list;
}

// There is no empty key here: 99 stands for no restriction, while 0 and 1 select public and
// private appointments.
TvzkKeyList TdmFast::FillTerminSichtbarkeitFilterCombo()
{
    TvzkKeyList list;
    list.AddInt(99, QStringLiteral("private & öffentliche Termine"));
    list.AddInt(0, QStringLiteral("nur öffentliche Termine"));
    list.AddInt(1, QStringLiteral("nur private Termine"));
    return list;
}

// The entries follow the order of the constant table TerminWiederholungen, and no not-assigned
// entry is added.
TvzkKeyList TdmFast::FillWiederholungCombo()
{
    TvzkKeyList list;
    for (const TvzkTerminWiederH_Record &row : TerminWiederholungen)
        list.AddInt(row.Nr, row.Text.toString());
    return list;
}

TvzkKeyList TdmFast::FillKalStaArtCombo()
{
    TvzkKeyList list = StartingWithNZ();
    list.Add(QStringLiteral("X"), QStringLiteral("X - Global"));
    list.Add(QStringLiteral("M"), QStringLiteral("M - Mitarbeiter"));
    list.Add(QStringLiteral("K"), QStringLiteral("K - Kind"));
    return list;
}

// --- Administration, fees, cash book ----------------------------------------------------

TvzkKeyList TdmFast::FillRolleCombo()
{
    TvzkKeyList list = StartingWithNZ();
    AddRows(list, mRolle, QStringLiteral("ID"), QStringLiteral("KURZ"));
    return list;
}

TvzkKeyList TdmFast::FillKassenmeldungCombo()
{
    TvzkKeyList list = StartingWith(QString(), QStringLiteral("[Meldung an Kasse nicht zugeordnet]"));
    list.Add(QStringLiteral("N"), QStringLiteral("Neue Adresse"));
    list.Add(QStringLiteral("G"), QStringLiteral("Geänderte Adresse"));
    list.Add(QStringLiteral("A"), QStringLiteral("Adresse ist an Kasse gemeldet"));
    return list;
}

TvzkKeyList TdmFast::FillMandatsreferenzModusCombo()
{
    TvzkKeyList list;
    list.AddInt(0, QStringLiteral("wird vom Bearbeiter festgelegt."));
    list.AddInt(1, QStringLiteral("wird aus dem Personenkonto erzeugt."));
    list.AddInt(2, QStringLiteral("wird aus dem Personenkonto + Mandatdatum erzeugt."));
    // Preselects the mode held from the last load; the entries are added first so that the key to
    // choose is already in the list.
    list.ChooseInt(ParInt(QStringLiteral("SEPA_MANDATSREFERENZ_MODUS")));
    return list;
}

namespace {

// A template because cost centres and categories are separate types; it needs nothing from them
// but ID and KURZ. The box key is the plain ID, although the source lists are keyed by KURZ and ID
// together.
template <class Obj>
TvzkKeyList KubList(const QString &FirstText, const TKeyedList<Obj> &Entries)
{
    TvzkKeyList list = StartingWith(QString(), FirstText);
    for (int i = 0; i < Entries.Count(); ++i)
        list.AddInt(Entries.At(i)->ID, Entries.At(i)->KURZ);
    return list;
}

}  // namespace

TvzkKeyList TdmFast::FillKostenstelleCombo()
{
    return KubList(QStringLiteral("[Nicht zugeordnet.]"), slKUBKst);
}

TvzkKeyList TdmFast::FillKategorieCombo()
{
    return KubList(QStringLiteral("[Nicht zugeordnet.]"), slKUBKat);
}

TvzkKeyList TdmFast::FillKostenstelleFilterCombo()
{
    return KubList(QStringLiteral("[Alle Kostenstellen]"), slKUBKst);
}

TvzkKeyList TdmFast::FillKategorieFilterCombo()
{
    return KubList(QStringLiteral("[Alle Kategorien]"), slKUBKat);
}

// Projects come from a memory table instead of a keyed list, hence AddRows; a closed table leaves
// the first entry alone.
TvzkKeyList TdmFast::FillKubProjektCombo()
{
    TvzkKeyList list = StartingWith(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    AddRows(list, mKubProjekt, QStringLiteral("ID"), QStringLiteral("KURZ"));
    return list;
}

// --- Generic lists --------------------------------------------------------------------------

TvzkKeyList TdmFast::FillUniversCombo(int TitelId, bool MitKurz)
{
    TvzkKeyList list = StartingWith(QString(), QStringLiteral("Nicht zugeordnet."));
    AddUniversEntries(TitelId, list, MitKurz);
    return KeptKey(list);
}

TvzkKeyList TdmFast::FillUniversComboMitText(int TitelId, const QString &FirstText)
{
    TvzkKeyList list = StartingWith(QString(), FirstText);
    AddUniversEntries(TitelId, list, false);
    return KeptKey(list);
}

// Scans the whole of mUnivers, which holds all code lists together, and moves its current row; a
// row found by an earlier lookup is lost afterwards. With MitKurz, Kurz "D" and BEZ "Deutsch" give
// "D - Deutsch", without it "Deutsch".
void TdmFast::AddUniversEntries(int TitelId, TvzkKeyList &List, bool MitKurz)
{
    if (mUnivers.isOpen()) {
        for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
            if (mUnivers.field(QStringLiteral("TITEL_ID")).asInt() != TitelId)
                continue;
            const QString bez = mUnivers.field(QStringLiteral("BEZ")).asText();
            List.Add(mUnivers.field(QStringLiteral("ID")).asText(),
                     MitKurz ? mUnivers.field(QStringLiteral("Kurz")).asText() + QStringLiteral(" - ") + bez : bez);
        }
    }
    // Set even when mUnivers is closed or has no matching row, and it replaces a hint the list
    // already had.
    List.Hint = GetUniversTitel(TitelId);
}

TvzkKeyList TdmFast::FillUniversKurzCombo(int TitelId)
{
    return FillUniversKurzComboMitText(TitelId, QStringLiteral("Nicht zugeordnet."));
}

// Unlike FillUniversComboMitText, the key is Kurz instead of ID, the list gets no hint, and
// KeepKey is not requested.
TvzkKeyList TdmFast::FillUniversKurzComboMitText(int TitelId, const QString &FirstText)
{
    TvzkKeyList list = StartingWith(QString(), FirstText);
    if (!mUnivers.isOpen())
        return list;
    for (mUnivers.first(); !mUnivers.eof(); mUnivers.next()) {
        if (mUnivers.field(QStringLiteral("TITEL_ID")).asInt() == TitelId)
            list.Add(mUnivers.field(QStringLiteral("Kurz")).asText(), mUnivers.field(QStringLiteral("BEZ")).asText());
    }
    return list;
}

// Leaves the list's choice at its default, whereas FillStatusComboMitText asks the box to keep its
// chosen key.
TvzkKeyList TdmFast::FillStatusCombo(int TitelId)
{
    TvzkKeyList list = StartingWith(QString(), QStringLiteral("[Nicht zugeordnet.]"));
    AddStatusEntries(TitelId, list);
    return list;
}

TvzkKeyList TdmFast::FillStatusComboMitText(int TitelId, const QString &FirstText)
{
    TvzkKeyList list = StartingWith(QString(), FirstText);
    AddStatusEntries(TitelId, list);
    return KeptKey(list);
}

// slStatus holds all fixed lists together, so the entries of other lists are skipped. The box key
// is STATUS alone, without the TITEL_ID part of the slStatus key, so entries of two fixed lists in
// one box could share a key.
void TdmFast::AddStatusEntries(int TitelId, TvzkKeyList &List)
{
    for (int i = 0; i < slStatus.Count(); ++i) {
        const TStatusObj *status = slStatus.At(i);
        if (status->TITEL_ID == TitelId)
            List.Add(status->STATUS, status->STATUS + QStringLiteral(" - ") + status->BEZ);
    }
}
