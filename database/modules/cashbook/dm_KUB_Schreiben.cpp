// The cash book's record writes: entries, accounts, categories, cost centres and budgets.

#include "dm_KUB.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_KUB_Sql.h"
#include "vz7_fib.h"
#include "vz7_date.h"

using namespace KubSql;

namespace {

// EintragLesen takes its snapshot in Gelesen with this list, and EintragSpeichern hands the same
// list to Schreiben beside that snapshot, so both must stay on one list. A column added here also
// needs its parameter bound in EintragSpeichern.
const QStringList EintragSpalten{"KAT_ID", "KST_ID",  "PROJEKT_ID", "BELEG",      "BETRAG",   "KURZ",
                                 "BEZ",    "DATUM",   "BEM",        "ERFASSTVON", "ERFASSTAM"};
// Bound for a new entry only. The list must match the parameters that EintragSpeichern binds after
// its early return, and a change made to these members of an existing entry is not written.
const QStringList EintragNurNeu{"KUB_ID", "GEGENKONTO", "GEGENBLZ", "GEGENINHABER", "GEGENKENNUNG", "IGNORIEREN"};
// KABSCHLUSS is left out because Kassenabschluss writes it with a statement of its own; saving an
// account therefore carries no closing date.
const QStringList KontoSpalten{"KURZ",     "ART",  "BEARBEITER",    "BLZ",        "BKONTO",   "KONTOINHABER",
                               "KITA_ID",  "IBAN", "IMPORTENABLED", "ERFASSTVON", "ERFASSTAM"};
// StammLesen and StammSpeichern take the table by name, so a table passed to them must have all
// four of these columns.
const QStringList StammSpalten{"KURZ", "BEZ", "ERFASSTVON", "ERFASSTAM"};
const QStringList BudgetSpalten{"KAT_ID", "BUDGET", "VON", "BIS", "KITA_ID", "ERFASSTVON", "ERFASSTAM"};

FbConnection &Verbindung()
{
    return Datenbank().dbMandant.Connection();
}

// Runs Sql with ID bound as one write action.
void MitIDAusfuehren(const QString &Sql, int ID)
{
    TSchreibAktion::Ausfuehren(Verbindung(), [&](FbTransaction &T) {
        FbQuery q(T);
        SetSQL(q, Sql);
        q.param(QStringLiteral("ID")).setInt(ID);
        ExecQuery(q);
    });
}

// Opens "SELECT * FROM Tabelle WHERE ID=:ID" on Q; false when there is no such row.
bool ZeileLesen(FbQuery &Q, const QString &Tabelle, int ID)
{
    // The table name goes into the text because SQL cannot bind one as a parameter. Pass only
    // names fixed in the program; the ID is bound.
    Q.setSql(QStringLiteral("SELECT * FROM %1 WHERE ID=:ID").arg(Tabelle));
    Q.param(QStringLiteral("ID")).setInt(ID);
    Q.execute();
    // On success Q stays open on the row, so the caller can read its fields and must take its
    // snapshot before closing it.
    return !Q.eof();
}

// A NULL date becomes an unset TDateTime, which callers can test with isSet().
TDateTime DatumOderLeer(const FbField &F)
{
    return F.isNull() ? TDateTime() : F.asDateTime();
}

// Both columns stand in the lists used for new and for changed records, so these values are bound
// on a change too and do not keep the first author apart. A user id of 0 goes in as NULL.
void Erfassung(FbQuery &Q, TDateTime Am)
{
    IntOderNull(Q, QStringLiteral("ERFASSTVON"), Datenbank().BearbeiterID());
    Q.param(QStringLiteral("ERFASSTAM")).setDateTime(Am);
}

// Deletes the account's entries that meet Bedingung (with its parameters bound by Binden) and
// lie after the closing date Abschluss when it is set.
void EintraegeLoeschen(int KubID, const QString &Bedingung, TDateTime Abschluss,
                       const std::function<void(FbQuery &)> &Binden)
{
    TSchreibAktion::Ausfuehren(Verbindung(), [&](FbTransaction &T) {
        FbQuery q(T);
        // Bedingung is joined without parentheses. Since AND binds tighter than OR, a condition
        // with a bare OR would escape the limits on account and closing date, so it must bring its
        // own parentheses.
        SetSQL(q, QStringLiteral("DELETE FROM QJ_KUBEA WHERE ") + Bedingung + QStringLiteral(" AND KUB_ID = :KUB_ID") +
                      (Abschluss.isSet() ? QStringLiteral(" AND DATUM > :ABSCHLUSS") : QString()));
        q.param(QStringLiteral("KUB_ID")).setInt(KubID);
        // The parameter exists only when the text above contains it, so both places test the same
        // condition. With a closing date of 31 March, an entry of 31 March stays and one of 1
        // April can go.
        if (Abschluss.isSet())
            q.param(QStringLiteral("ABSCHLUSS")).setDate(Abschluss);
        Binden(q);
        ExecQuery(q);
    });
}

}  // namespace

// --- Entries --------------------------------------------------------------------------------

bool TdmKUB::EintragLesen(FbTransaction &T, int EintragID, TKubEintrag &Eintrag)
{
    // The fields are gathered in a local record and assigned at the end, so the caller's Eintrag
    // is untouched when the row is missing or reading a field fails.
    FbQuery q(T);
    if (!ZeileLesen(q, QStringLiteral("QJ_KUBEA"), EintragID))
        return false;
    TKubEintrag e;
    e.ID = EintragID;
    e.KubID = q.field(QStringLiteral("KUB_ID")).asInt();
    e.KatID = q.field(QStringLiteral("KAT_ID")).asInt();
    e.KstID = q.field(QStringLiteral("KST_ID")).asInt();
    e.ProjektID = q.field(QStringLiteral("PROJEKT_ID")).asInt();
    e.Beleg = q.field(QStringLiteral("BELEG")).asText();
    e.Betrag = q.field(QStringLiteral("BETRAG")).asCurrency();
    e.Kurz = q.field(QStringLiteral("KURZ")).asText();
    e.Bez = q.field(QStringLiteral("BEZ")).asText();
    e.Datum = DatumOderLeer(q.field(QStringLiteral("DATUM")));
    e.Bem = q.field(QStringLiteral("BEM")).asText();
    e.GegenKonto = q.field(QStringLiteral("GEGENKONTO")).asText();
    e.GegenBLZ = q.field(QStringLiteral("GEGENBLZ")).asText();
    e.GegenInhaber = q.field(QStringLiteral("GEGENINHABER")).asText();
    e.GegenKennung = q.field(QStringLiteral("GEGENKENNUNG")).asText();
    e.Ignorieren = q.field(QStringLiteral("IGNORIEREN")).asInt();
    // The snapshot must be taken while the query still stands on the row, with the column list
    // that the later save uses.
    e.Gelesen = Werte(q, EintragSpalten);
    q.close();
    Eintrag = e;
    return true;
}

// Joins the transaction of an action that the caller already runs, so this entry can be written
// together with other records.
void TdmKUB::EintragSpeichern(TSchreibAktion &Aktion, TKubEintrag &Eintrag, int Modus, int Format)
{
    EintragSpeichern(Aktion.Transaktion(), Eintrag, Modus, Format);
}

// An ID of 0 marks a new entry. The work is done on a copy, so after an exception the caller's
// entry still has ID 0 and its old receipt text, and a second attempt is again treated as new.
void TdmKUB::EintragSpeichern(FbTransaction &T, TKubEintrag &Eintrag, int Modus, int Format)
{
    TKubEintrag e = Eintrag;
    const bool neu = e.ID == 0;
    if (neu)
        e.ID = Datenbank().GenID(QStringLiteral("QJ_KUBEA"));
    // The time of day goes first, so that the receipt number and the stored row are based on the
    // same plain day.
    e.Datum = e.Datum.datePart();
    // A number typed by hand is kept; only a blank one is replaced, and only when Modus is not 0.
    // The test does not ask for a new entry, so clearing the number of an existing entry makes it
    // get another one.
    if (e.Beleg.trimmed().isEmpty() && Modus != 0)
        NeueBelegnummer(T, Modus, Format, e.Beleg, e.KubID, e.Datum);
    // The binder reads from the copy e, so it sees the ID, day and receipt number settled above.
    Schreiben(T, QStringLiteral("QJ_KUBEA"), e.ID, neu, EintragSpalten, EintragNurNeu, e.Gelesen,
              [&](FbQuery &q) {
                  // An id of 0 means that nothing is chosen and is stored as NULL, so no row
                  // refers to a record 0.
                  IntOderNull(q, QStringLiteral("KAT_ID"), e.KatID);
                  IntOderNull(q, QStringLiteral("KST_ID"), e.KstID);
                  IntOderNull(q, QStringLiteral("PROJEKT_ID"), e.ProjektID);
                  TextOderNull(q, QStringLiteral("BELEG"), e.Beleg);
                  q.param(QStringLiteral("BETRAG")).setCurrency(e.Betrag);
                  q.param(QStringLiteral("KURZ")).setText(e.Kurz);
                  TextOderNull(q, QStringLiteral("BEZ"), e.Bez);
                  q.param(QStringLiteral("DATUM")).setDate(e.Datum);
                  TextOderNull(q, QStringLiteral("BEM"), e.Bem);
                  Erfassung(q, AktDatumZeit());
                  // A change ends here: the rest are the columns of EintragNurNeu. The account,
                  // the counterparty and the ignore mark of an existing entry are not part of this
                  // write.
                  if (!neu)
                      return;
                  q.param(QStringLiteral("KUB_ID")).setInt(e.KubID);
                  TextOderNull(q, QStringLiteral("GEGENKONTO"), e.GegenKonto);
                  TextOderNull(q, QStringLiteral("GEGENBLZ"), e.GegenBLZ);
                  TextOderNull(q, QStringLiteral("GEGENINHABER"), e.GegenInhaber);
                  TextOderNull(q, QStringLiteral("GEGENKENNUNG"), e.GegenKennung);
                  q.param(QStringLiteral("IGNORIEREN")).setInt(e.Ignorieren);
              });
    // Reached only when the write has succeeded; it gives the caller the new ID, the day without
    // time and the receipt number.
    Eintrag = e;
}

// The closing date is not consulted here, unlike in the two bulk deletes below, so a caller that
// has to respect it must check beforehand.
void TdmKUB::EintragLoeschen(int EintragID)
{
    MitIDAusfuehren(QStringLiteral("DELETE FROM QJ_KUBEA WHERE ID=:ID"), EintragID);
}

// IGNORIEREN belongs to the columns bound for new entries only, so an existing entry has its mark
// changed by this statement and not by EintragSpeichern.
void TdmKUB::EintragIgnorieren(int EintragID, int Ignorieren)
{
    TSchreibAktion::Ausfuehren(Verbindung(), [&](FbTransaction &T) {
        FbQuery q(T);
        SetSQL(q, QStringLiteral("UPDATE QJ_KUBEA SET   IGNORIEREN = :IGNORIEREN WHERE ID =:ID"));
        q.param(QStringLiteral("IGNORIEREN")).setInt(Ignorieren);
        q.param(QStringLiteral("ID")).setInt(EintragID);
        ExecQuery(q);
    });
}

// The entry named by EintragID goes too if it meets the limits: when entries 7 and 8 share a
// receipt number, calling with 7 deletes both. An entry without a number has NULL there, and a
// comparison with NULL matches nothing, so then no row is deleted.
void TdmKUB::EintraegeMitBelegLoeschen(int KubID, int EintragID, TDateTime Abschluss)
{
    // The receipt is compared inside the statement, so that its text never becomes SQL.
    EintraegeLoeschen(KubID, QStringLiteral("BELEG = (SELECT B.BELEG FROM QJ_KUBEA B WHERE B.ID = :ID)"), Abschluss,
                      [&](FbQuery &q) { q.param(QStringLiteral("ID")).setInt(EintragID); });
}

// Stichtag itself is included, the closing date is not. With a Stichtag of 1 March and a closing
// on 31 March, deletion begins with the entries of 1 April.
void TdmKUB::EintraegeSeitLoeschen(int KubID, TDateTime Stichtag, TDateTime Abschluss)
{
    EintraegeLoeschen(KubID, QStringLiteral("DATUM >= :STICHTAG"), Abschluss,
                      [&](FbQuery &q) { q.param(QStringLiteral("STICHTAG")).setDate(Stichtag); });
}

void TdmKUB::MonatlichSpeichern(int KubID, const QList<TKubMonatlich> &Eintraege)
{
    // Read once before the write starts, so the whole list is measured against the same closing
    // date.
    const TDateTime abschluss = GetKassenabschluss(KubID);
    TSchreibAktion::Ausfuehren(Verbindung(), [&](FbTransaction &T) {
        FbQuery q(T);
        // Without a closing date the limit becomes 1 January of year 1. The statement can then
        // keep its date condition in both cases, and any later date passes it.
        const TDateTime grenze = abschluss.isSet() ? abschluss : TDateTime::encodeDate(1, 1, 1);
        // The account and date conditions guard each row: an ID from another account, or an entry
        // on or before the closing date, matches nothing and keeps its values.
        SetSQL(q, QStringLiteral("UPDATE QJ_KUBEA SET   KURZ = :KURZ,  MONATLICH = :MONATLICH WHERE ID =:ID "
                                 "AND KUB_ID=:KUB_ID AND DATUM > :KABSCHLUSS"));
        // One query serves the whole list, so every parameter is bound again on each pass. An
        // empty list executes nothing.
        for (const TKubMonatlich &m : Eintraege) {
            // Longer texts are cut to their first 60 characters.
            q.param(QStringLiteral("KURZ")).setText(m.Kurz.left(60));
            q.param(QStringLiteral("MONATLICH")).setInt(m.Monatlich);
            q.param(QStringLiteral("ID")).setInt(m.ID);
            q.param(QStringLiteral("KUB_ID")).setInt(KubID);
            q.param(QStringLiteral("KABSCHLUSS")).setDate(grenze);
            ExecQuery(q);
        }
    });
}

// --- Accounts -------------------------------------------------------------------------------

bool TdmKUB::KontoLesen(FbTransaction &T, int KubID, TKubKonto &Konto)
{
    // Same pattern as EintragLesen: Konto is assigned only after every field has been read.
    FbQuery q(T);
    if (!ZeileLesen(q, QStringLiteral("QJ_KUB"), KubID))
        return false;
    TKubKonto k;
    k.ID = KubID;
    k.Kurz = q.field(QStringLiteral("KURZ")).asText();
    // A fixed-width CHAR column delivers its value padded with blanks, which would spoil
    // comparisons with the bare code.
    k.Art = q.field(QStringLiteral("ART")).asText().trimmed();
    k.Bearbeiter = q.field(QStringLiteral("BEARBEITER")).asInt();
    k.BLZ = q.field(QStringLiteral("BLZ")).asText();
    k.BKonto = q.field(QStringLiteral("BKONTO")).asText();
    k.Kontoinhaber = q.field(QStringLiteral("KONTOINHABER")).asText();
    k.KitaID = q.field(QStringLiteral("KITA_ID")).asInt();
    k.IBAN = q.field(QStringLiteral("IBAN")).asText();
    // Only the value 1 switches the import on; KontoSpeichern writes the flag back as 1 or 0.
    k.ImportEnabled = q.field(QStringLiteral("IMPORTENABLED")).asInt() == 1;
    // Taken from the row and not from k, so it holds ART untrimmed and the flag as stored.
    k.Gelesen = Werte(q, KontoSpalten);
    q.close();
    Konto = k;
    return true;
}

void TdmKUB::KontoSpeichern(TSchreibAktion &Aktion, TKubKonto &Konto)
{
    KontoSpeichern(Aktion.Transaktion(), Konto);
}

void TdmKUB::KontoSpeichern(FbTransaction &T, TKubKonto &Konto)
{
    TKubKonto k = Konto;
    const bool neu = k.ID == 0;
    if (neu)
        k.ID = Datenbank().GenID(QStringLiteral("QJ_KUB"));
    // The empty list says that no column is reserved for new accounts, so the binder needs no
    // branch on neu and binds the same parameters in both cases.
    Schreiben(T, QStringLiteral("QJ_KUB"), k.ID, neu, KontoSpalten, {}, k.Gelesen, [&](FbQuery &q) {
        q.param(QStringLiteral("KURZ")).setText(k.Kurz);
        q.param(QStringLiteral("ART")).setText(k.Art);
        IntOderNull(q, QStringLiteral("BEARBEITER"), k.Bearbeiter);
        TextOderNull(q, QStringLiteral("BLZ"), k.BLZ);
        TextOderNull(q, QStringLiteral("BKONTO"), k.BKonto);
        TextOderNull(q, QStringLiteral("KONTOINHABER"), k.Kontoinhaber);
        IntOderNull(q, QStringLiteral("KITA_ID"), k.KitaID);
        TextOderNull(q, QStringLiteral("IBAN"), k.IBAN);
        q.param(QStringLiteral("IMPORTENABLED")).setInt(k.ImportEnabled ? 1 : 0);
        Erfassung(q, AktDatumZeit());
    });
    Konto = k;
}

// Only the account row is named here; the statement does not mention the entries that carry its ID
// in KUB_ID.
void TdmKUB::KontoLoeschen(int KubID)
{
    MitIDAusfuehren(QStringLiteral("DELETE FROM QJ_KUB WHERE ID=:ID"), KubID);
}

// The date is stored as given and not compared with the earlier one, so passing an older date
// moves the closing back.
void TdmKUB::Kassenabschluss(int KubID, TDateTime Datum)
{
    TSchreibAktion::Ausfuehren(Verbindung(), [&](FbTransaction &T) {
        FbQuery q(T);
        SetSQL(q, QStringLiteral("UPDATE QJ_KUB SET  KABSCHLUSS = :KABSCHLUSS WHERE ID =:ID"));
        q.param(QStringLiteral("KABSCHLUSS")).setDate(Datum);
        q.param(QStringLiteral("ID")).setInt(KubID);
        ExecQuery(q);
    });
}

// --- Categories, cost centres, budgets -------------------------------------------------------

bool TdmKUB::StammLesen(FbTransaction &T, const QString &Tabelle, int ID, TKubStamm &Stamm)
{
    // Serves several tables with the same layout; Tabelle decides which one is read.
    FbQuery q(T);
    if (!ZeileLesen(q, Tabelle, ID))
        return false;
    // The braces fill TKubStamm in the order of its members, so reordering that type would mix up
    // the values. The temporary is complete before Stamm is assigned.
    Stamm = TKubStamm{ID, q.field(QStringLiteral("KURZ")).asText(), q.field(QStringLiteral("BEZ")).asText(),
                      Werte(q, StammSpalten)};
    q.close();
    return true;
}

void TdmKUB::StammSpeichern(TSchreibAktion &Aktion, const QString &Tabelle, TKubStamm &Stamm)
{
    StammSpeichern(Aktion.Transaktion(), Tabelle, Stamm);
}

void TdmKUB::StammSpeichern(FbTransaction &T, const QString &Tabelle, TKubStamm &Stamm)
{
    TKubStamm s = Stamm;
    const bool neu = s.ID == 0;
    // The table name also selects where the new ID comes from, so reading, numbering and writing
    // must all get the same Tabelle.
    if (neu)
        s.ID = Datenbank().GenID(Tabelle);
    Schreiben(T, Tabelle, s.ID, neu, StammSpalten, {}, s.Gelesen, [&](FbQuery &q) {
        q.param(QStringLiteral("KURZ")).setText(s.Kurz);
        q.param(QStringLiteral("BEZ")).setText(s.Bez);
        // Bound directly and not through Erfassung: a user id of 0 is stored here as 0, not as
        // NULL. Likewise a blank BEZ stays a text.
        q.param(QStringLiteral("ERFASSTVON")).setInt(Datenbank().BearbeiterID());
        q.param(QStringLiteral("ERFASSTAM")).setDateTime(AktDatumZeit());
    });
    Stamm = s;
}

bool TdmKUB::BudgetLesen(FbTransaction &T, int BudgetID, TKubBudget &Budget)
{
    FbQuery q(T);
    if (!ZeileLesen(q, QStringLiteral("QJ_KUBUDGET"), BudgetID))
        return false;
    TKubBudget b;
    b.ID = BudgetID;
    b.KatID = q.field(QStringLiteral("KAT_ID")).asInt();
    b.Budget = q.field(QStringLiteral("BUDGET")).asCurrency();
    // Either end of the period may be NULL in the table and then arrives as an unset date.
    b.Von = DatumOderLeer(q.field(QStringLiteral("VON")));
    b.Bis = DatumOderLeer(q.field(QStringLiteral("BIS")));
    b.KitaID = q.field(QStringLiteral("KITA_ID")).asInt();
    b.Gelesen = Werte(q, BudgetSpalten);
    q.close();
    Budget = b;
    return true;
}

void TdmKUB::BudgetSpeichern(TSchreibAktion &Aktion, TKubBudget &Budget)
{
    BudgetSpeichern(Aktion.Transaktion(), Budget);
}

// Works like EintragSpeichern: ID 0 means new, and the caller's record changes only after a
// successful write.
void TdmKUB::BudgetSpeichern(FbTransaction &T, TKubBudget &Budget)
{
    TKubBudget b = Budget;
    const bool neu = b.ID == 0;
    if (neu)
        b.ID = Datenbank().GenID(QStringLiteral("QJ_KUBUDGET"));
    Schreiben(T, QStringLiteral("QJ_KUBUDGET"), b.ID, neu, BudgetSpalten, {}, b.Gelesen,
              [&](FbQuery &q) {
                  // Bound without the NULL rule, so a budget needs a category chosen beforehand; a
                  // 0 would be written as 0.
                  q.param(QStringLiteral("KAT_ID")).setInt(b.KatID);
                  q.param(QStringLiteral("BUDGET")).setCurrency(b.Budget);
                  q.param(QStringLiteral("VON")).setDate(b.Von);
                  q.param(QStringLiteral("BIS")).setDate(b.Bis);
                  // Here 0 does become NULL, so a budget can stand without a KITA_ID.
                  IntOderNull(q, QStringLiteral("KITA_ID"), b.KitaID);
                  Erfassung(q, AktDatumZeit());
              });
    Budget = b;
}

void TdmKUB::BudgetLoeschen(int BudgetID)
{
    MitIDAusfuehren(QStringLiteral("DELETE FROM QJ_KUBUDGET WHERE ID=:ID"), BudgetID);
}

// Removes the category row alone. Entries and budgets refer to categories through KAT_ID, and this
// statement does not name them.
void TdmKUB::KategorieLoeschen(int KategorieID)
{
    MitIDAusfuehren(QStringLiteral("DELETE FROM QJ_KUBKAT WHERE ID=:ID"), KategorieID);
}
