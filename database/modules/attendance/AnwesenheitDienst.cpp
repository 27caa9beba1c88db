/*
 * Stores and deletes attendance data: planner days per person, yearly leave entitlements, the
 * status types a day can carry, and staff periods. Saves run in the transaction of an action or
 * caller, while the two delete functions start a write action of their own. Planner days use their
 * own SQL with row-count checks; the other three saves share one helper that draws the id for a
 * new row and hands the values read earlier to DatensatzSchreiben. A conflict with another
 * workstation surfaces here as an FbError whose text is meant for the user.
 */
#include "AnwesenheitDienst.h"

#include "DatensatzSchreiben.h"
#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "SchreibAktion.h"
#include "UpdateSqlMitVergleich.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"

namespace AnwesenheitDienst {

namespace {

// Shared by the row-count check and the test for an entitlement that already exists, so both
// conflicts read the same to the user.
const QString GeaendertMeldung =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

// In these records 0 stands for "no reference", which the table holds as NULL. Binding 0 itself
// would store or compare a number that is not the same as NULL.
void IntOderNullSetzen(FbQuery &Query, const QString &Name, int Wert)
{
    if (Wert)
        Query.param(Name).setInt(Wert);
    else
        Query.param(Name).setNull();
}

// Query with SQL, prepared on its first use only.
FbQuery &Mit(FbQuery &Query, const QString &SQL)
{
    // Comparing the text lets a loop call this on every round: the first round sets the statement,
    // later rounds find it unchanged and only bind new values.
    if (Query.sql() != SQL)
        Query.setSql(SQL);
    return Query;
}

// Query's change found no row: another workstation changed or deleted it since it was read.
void MussGetroffenHaben(const FbQuery &Query, const QString &Tabelle)
{
    // Must follow execute() directly, before the same query object runs for another row and its
    // count is replaced. Throwing leaves the caller's remaining steps undone.
    if (Query.rowsAffected() == 0)
        throw FbError(GeaendertMeldung, Tabelle);
}

// Writes the row of Tabelle through DatensatzSchreiben; a new row (Id 0) gets its id from the
// table's generator and, with MitId, the staff member it belongs to. The row's id.
int SchreibeAnwesenheitsZeile(FbTransaction &T, const QString &Tabelle, int Id, const QStringList &Spalten, int MitId,
                              const QList<FbValue> &Gelesen, const std::function<void(FbQuery &)> &Binden)
{
    // The flag is taken before Id is overwritten; afterwards a new row could no longer be told
    // from an existing one.
    const bool neu = Id == 0;
    if (neu)
        Id = Datenbank().GenID(Tabelle);
    // MIT_ID is listed for new rows only, so it is bound below under the same condition and an
    // existing row keeps its staff member. Status types pass 0 because they belong to nobody.
    const QStringList nurNeu = MitId ? QStringList{QStringLiteral("MIT_ID")} : QStringList();
    DatensatzSchreiben(T, Tabelle, Id, neu, Spalten, nurNeu, Gelesen, [&](FbQuery &Query) {
        if (neu && MitId)
            Query.param(QStringLiteral("MIT_ID")).setInt(MitId);
        Binden(Query);
    });
    return Id;
}

}  // namespace

// Brings each day's row in line with StatusId and updates the entries in place. With PlanerId 7
// and StatusIdGelesen 3, a StatusId of 5 updates row 7, 0 deletes it, and 3 leaves it alone; with
// PlanerId 0, a StatusId of 5 inserts a row and 0 writes nothing.
void SpeichereTage(TSchreibAktion &Aktion, const QString &Art, std::vector<TTag> &Tage)
{
    // One query object per kind of statement, declared outside the loop so that each keeps its SQL
    // from day to day.
    FbQuery loeschen(Aktion.Transaktion()), duplikate(Aktion.Transaktion()), einfuegen(Aktion.Transaktion()),
        aendern(Aktion.Transaktion());
    const QString planer = QStringLiteral("QJ_PLANER");
    for (TTag &tag : Tage) {
        // Removes the other rows of the same person, day and kind, keeping the one in PlanerId.
        // This comes first and regardless of a status change; if the status was cleared, the kept
        // row goes in the next step, leaving the day empty. Finding no extra row is no conflict,
        // so the count is not checked.
        if (tag.PlanerId && tag.Doppelt) {
            FbQuery &q = Mit(duplikate, QStringLiteral("DELETE FROM QJ_PLANER WHERE PERSON_ID=:PERSON_ID "
                                                       "AND DATUM=:DATUM AND ART=:ART AND ID<>:ID"));
            q.param(QStringLiteral("PERSON_ID")).setInt(tag.PersonId);
            q.param(QStringLiteral("DATUM")).setDate(tag.Datum);
            q.param(QStringLiteral("ART")).setText(Art);
            q.param(QStringLiteral("ID")).setInt(tag.PlanerId);
            q.execute();
        }
        if (!tag.StatusId) {
            if (tag.PlanerId) {
                // IS NOT DISTINCT FROM treats two NULLs as equal. With a plain =, a row read
                // without a status would never match and would be reported as changed.
                FbQuery &q = Mit(loeschen, QStringLiteral("DELETE FROM QJ_PLANER WHERE ID=:ID "
                                                          "AND STATUS_ID IS NOT DISTINCT FROM :OLD_STATUS_ID"));
                q.param(QStringLiteral("ID")).setInt(tag.PlanerId);
                IntOderNullSetzen(q, QStringLiteral("OLD_STATUS_ID"), tag.StatusIdGelesen);
                q.execute();
                MussGetroffenHaben(q, planer);
            }
            tag.PlanerId = 0;
        } else if (!tag.PlanerId) {
            FbQuery &q = Mit(einfuegen, QStringLiteral("INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) "
                                                       "VALUES (GEN_ID(QJ_PLANER, 1), :DATUM, :STATUS_ID, "
                                                       ":PERSON_ID, :ART) RETURNING ID"));
            q.param(QStringLiteral("DATUM")).setDate(tag.Datum);
            q.param(QStringLiteral("STATUS_ID")).setInt(tag.StatusId);
            q.param(QStringLiteral("PERSON_ID")).setInt(tag.PersonId);
            q.param(QStringLiteral("ART")).setText(Art);
            try {
                q.execute();
            } catch (const FbError &e) {
                // The day was empty when read; another workstation has stored one since.
                if (e.isDuplicateKey())
                    throw FbError(TagEingetragenMeldung(tag.Datum), planer);
                // Anything but a duplicate key is passed on unchanged, since the message about an
                // occupied day would be wrong for it.
                throw;
            }
            // Keeping the returned id makes a later save of the same entry update or delete this
            // row instead of inserting a second one.
            tag.PlanerId = q.field(0).asInt();
        } else if (tag.StatusId != tag.StatusIdGelesen) {
            FbQuery &q = Mit(aendern, UpdateSqlMitVergleich(planer, {QStringLiteral("STATUS_ID")}));
            q.param(QStringLiteral("STATUS_ID")).setInt(tag.StatusId);
            q.param(QStringLiteral("OLD_ID")).setInt(tag.PlanerId);
            // The old status goes into the comparison, so a row changed meanwhile is not hit and
            // the check below throws.
            IntOderNullSetzen(q, QStringLiteral("OLD_STATUS_ID"), tag.StatusIdGelesen);
            q.execute();
            MussGetroffenHaben(q, planer);
        }
        // The entry now describes what was written; passing the same vector again without changes
        // issues no statement.
        tag.StatusIdGelesen = tag.StatusId;
        tag.Doppelt = false;
    }
}

QString TagEingetragenMeldung(TDateTime Datum)
{
    return QStringLiteral("Der Tag ") + DateToStrOrEmpty(Datum)
           + QStringLiteral(" wurde inzwischen von einem anderen Benutzer eingetragen.");
}

int SpeichereUrlaubsanspruch(TSchreibAktion &Aktion, const TUrlaubsanspruch &Anspruch)
{
    // Only a new entitlement is checked for an existing one of the same person and year. For an
    // existing record the count would include its own row and refuse every edit.
    if (!Anspruch.Id) {
        FbQuery query(Aktion.Transaktion());
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_MITURLAUB WHERE MIT_ID=:MIT_ID AND JAHR=:JAHR"));
        query.param(QStringLiteral("MIT_ID")).setInt(Anspruch.MitId);
        query.param(QStringLiteral("JAHR")).setText(Anspruch.Jahr);
        query.execute();
        if (query.field(0).asInt() > 0)
            throw FbError(GeaendertMeldung, QStringLiteral("QJ_MITURLAUB"));
    }
    return SchreibeAnwesenheitsZeile(Aktion.Transaktion(), QStringLiteral("QJ_MITURLAUB"), Anspruch.Id,
                                     UrlaubsanspruchSpalten, Anspruch.MitId, Anspruch.Gelesen, [&](FbQuery &Query) {
        Query.param(QStringLiteral("JAHR")).setText(Anspruch.Jahr);
        Query.param(QStringLiteral("URLAUB")).setInt(Anspruch.Urlaub);
        Query.param(QStringLiteral("ALTERURLAUB")).setInt(Anspruch.AlterUrlaub);
        Query.param(QStringLiteral("ZEITKONTO")).setCurrency(Anspruch.Zeitkonto);
    });
}

void LoescheUrlaubsanspruch(int Id)
{
    // Runs in a write action of its own, so callers pass no transaction.
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(),
                               [Id](FbTransaction &T) { DatensatzLoeschen(T, QStringLiteral("QJ_MITURLAUB"), Id); });
}

int SpeichereStatusTyp(TSchreibAktion &Aktion, const TStatusTyp &Typ)
{
    return SpeichereStatusTyp(Aktion.Transaktion(), Typ);
}

int SpeichereStatusTyp(FbTransaction &Transaktion, const TStatusTyp &Typ)
{
    return SchreibeAnwesenheitsZeile(Transaktion, QStringLiteral("QJ_KALSTA"), Typ.Id, StatusTypSpalten, 0,
                                     Typ.Gelesen, [&](FbQuery &Query) {
        Query.param(QStringLiteral("STATUS")).setText(Typ.Status);
        Query.param(QStringLiteral("ART")).setText(Typ.Art);
        Query.param(QStringLiteral("KURZ")).setText(Typ.Kurz);
        Query.param(QStringLiteral("FARBE")).setInt(Typ.Farbe);
        Query.param(QStringLiteral("AUSWERTEN"))
            .setText(Typ.Auswerten ? QStringLiteral("J") : QStringLiteral("N"));
        // A type without a price reference is stored with NULL, not 0.
        IntOderNullSetzen(Query, QStringLiteral("EGPREIS_ID"), Typ.EgPreisId);
        Query.param(QStringLiteral("ENABLED")).setInt(Typ.Aktiv ? 1 : 0);
    });
}

// Counts planner rows of every person and kind, seen through the transaction passed in.
int Verwendungen(FbTransaction &Transaction, int StatusId)
{
    FbQuery query(Transaction);
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_PLANER WHERE STATUS_ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(StatusId);
    query.execute();
    return query.field(0).asInt();
}

QString BenutztMeldung(const QString &Name, int Anzahl)
{
    return QStringLiteral("Die Anwesenheitsart ") + Name + QStringLiteral("\rwird ") + QString::number(Anzahl)
           + QStringLiteral(" mal benutzt und kann deshalb nicht gelöscht werden.");
}

void LoescheStatusTyp(int StatusId, const QString &Name)
{
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &T) {
        // Count and delete share one transaction. Any non-zero count throws before the delete is
        // reached, so a type still used by planner days stays.
        if (const int anzahl = Verwendungen(T, StatusId))
            throw Exception(BenutztMeldung(Name, anzahl));
        DatensatzLoeschen(T, QStringLiteral("QJ_KALSTA"), StatusId);
    });
}

QStringList MitHisSpalten()
{
    // The order matters: the eight fixed columns take positions 0 to 7, and SpeichereMitHis
    // reaches the free fields by position from 8 on. A column added here must move that offset
    // too.
    QStringList spalten{QStringLiteral("KITA_ID"),  QStringLiteral("VONDAT"),     QStringLiteral("BISDAT"),
                        QStringLiteral("ALS"),      QStringLiteral("VERTRETUNG"), QStringLiteral("URLAUB"),
                        QStringLiteral("ZEITKONTO"), QStringLiteral("ARBSTUNDEN")};
    // Pads the number to two digits, giving FF_01 to FF_10.
    for (int i = 1; i <= 10; ++i)
        spalten << QStringLiteral("FF_%1").arg(i, 2, 10, QLatin1Char('0'));
    return spalten;
}

int SpeichereMitHis(TSchreibAktion &Aktion, const TMitHis &Periode)
{
    return SpeichereMitHis(Aktion.Transaktion(), Periode);
}

int SpeichereMitHis(FbTransaction &Transaktion, const TMitHis &Periode)
{
    // Built once and used twice, as the column list for the write and as the source of the free
    // fields' parameter names.
    const QStringList spalten = MitHisSpalten();
    return SchreibeAnwesenheitsZeile(Transaktion, QStringLiteral("QJ_MITHIS"), Periode.Id, spalten,
                                     Periode.MitId, Periode.Gelesen, [&](FbQuery &Query) {
        Query.param(QStringLiteral("KITA_ID")).setInt(Periode.KitaId);
        Query.param(QStringLiteral("VONDAT")).setDate(Periode.Von);
        // A period without an end date is stored with NULL in BISDAT.
        if (Periode.Bis.isSet())
            Query.param(QStringLiteral("BISDAT")).setDate(Periode.Bis);
        else
            Query.param(QStringLiteral("BISDAT")).setNull();
        // Texts are cut to 60 characters before binding, here and for the free fields below;
        // anything longer is dropped without a message.
        Query.param(QStringLiteral("ALS")).setText(Periode.Als.left(60));
        Query.param(QStringLiteral("VERTRETUNG")).setText(Periode.Vertretung.left(60));
        Query.param(QStringLiteral("URLAUB")).setInt(Periode.Urlaub);
        Query.param(QStringLiteral("ZEITKONTO")).setInt(Periode.Zeitkonto);
        Query.param(QStringLiteral("ARBSTUNDEN")).setCurrency(Periode.Arbstunden);
        // i = 0 binds spalten[8], FF_01, and i = 9 binds spalten[17], FF_10. All ten are bound on
        // each save, and value(i) supplies an empty text where the list is shorter.
        for (int i = 0; i < 10; ++i)
            Query.param(spalten[8 + i]).setText(Periode.FreieFelder.value(i).left(60));
    });
}

}  // namespace AnwesenheitDienst
