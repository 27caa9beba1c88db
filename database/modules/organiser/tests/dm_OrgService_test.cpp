// The organiser's writes: an appointment or a note changed meanwhile on another workstation is
// not overwritten (the save is refused with its message and writes nothing, the note's input
// stays), and a delete of several appointments that fails, or is cancelled, deletes none.

#include "dm_OrgService.h"

#include "support/OrganiserTest.h"
#include "DatensatzSchreiben.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "SchreibAktion.h"
#include "vz7_fib.h"

namespace {

// The tests compare with startsWith, so a refusal may carry further text after this sentence.
// Appointments and notes are expected to open with the same wording.
const QString kOrgGeaendert =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

// The helpers open their transactions on the one connection of dbMandant, so a conflict here is
// between transactions and needs no second connection.
class OrgSchreiben : public OrganiserTest {
protected:
    static FbConnection &Verbindung() { return Datenbank().dbMandant.Connection(); }
    // The tests expect 0 after a save or delete, whether it succeeded, was refused or failed, so a
    // write transaction left open shows up. Read-only transactions must not count: the note test
    // still has one open when it checks.
    static int Schreibend() { return Verbindung().activeWriteTransactions(); }
    static FbTransaction Lesend()
    {
        return FbTransaction(Verbindung(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    }
    // An appointment as the dialog reads it, retitled.
    static TOrgTermin Gelesen(int ID, const QString &Kurz)
    {
        // The read transaction is local and ends on return, as it would not in a dialog that kept
        // it open. Nothing then holds the row, so a later save can notice a foreign change only
        // through what the record carries.
        FbTransaction lesen = Lesend();
        FbQuery query(lesen);
        query.setSql(QStringLiteral("SELECT * FROM QJ_TERMIN WHERE ID=:ID"));
        query.param(QStringLiteral("ID")).setInt(ID);
        query.execute();
        TOrgTermin t;
        t.ID = ID;
        // These are the values as read, taken before the new title is set. LANG is not copied into
        // a field below, yet a foreign change to it must be refused, so the check cannot rest on
        // the copied fields alone.
        t.Gelesen = GeleseneWerte(query, TdmOrgService::TerminSpalten());
        t.BearbId = query.field(QStringLiteral("BEARB_ID")).asInt();
        t.Art = query.field(QStringLiteral("ART")).asText();
        t.Von = query.field(QStringLiteral("VON")).asDateTime();
        // The remark has to travel with the record: the first test expects 'Protokoll' to survive
        // a save that only changes the title.
        t.Bem = query.field(QStringLiteral("BEM")).asText();
        t.Kurz = Kurz;
        return t;
    }
    // Saves as one action; the message of a refusal, empty when saved.
    template <class R>
    static QString Speichere(R &Record)
    {
        // Commit is inside the try, so an error raised there is reported like one from Speichern.
        // The action is destroyed by unwinding before the handler runs, hence a caller can check
        // Schreibend() straight afterwards. Exceptions other than FbError pass through and fail
        // the test.
        try {
            TSchreibAktion aktion(Verbindung());
            TdmOrgService::Speichern(aktion, Record);
            aktion.Commit();
        } catch (const FbError &e) {
            return e.message();
        }
        return QString();
    }
    // Where is appended unchanged and must be a complete condition; "1=1" counts the whole table.
    int Anzahl(const QString &Where) { return Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN WHERE ") + Where).toInt(); }
};

TEST_F(OrgSchreiben, AnAppointmentChangedElsewhereIsNotOverwritten)
{
    const int id = Termin("E", "Sitzung", D(2026, 6, 10, 9));
    ExecuteCommitted(QStringLiteral("UPDATE QJ_TERMIN SET BEM='Protokoll' WHERE ID=%1").arg(id));
    TOrgTermin meins = Gelesen(id, QStringLiteral("Sitzung verlegt"));
    // The foreign change touches LANG while the save changes KURZ. Different columns still
    // conflict, because the record is guarded as a whole.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_TERMIN SET LANG='Raum 4' WHERE ID=%1").arg(id));

    EXPECT_TRUE(Speichere(meins).startsWith(kOrgGeaendert));
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_TERMIN WHERE ID=%1").arg(id)).toString(), QStringLiteral("Sitzung"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT LANG FROM QJ_TERMIN WHERE ID=%1").arg(id)).toString(), QStringLiteral("Raum 4"));
    EXPECT_EQ(Schreibend(), 0);

    // Read again, the same change is saved, the remark included.
    TOrgTermin neu = Gelesen(id, QStringLiteral("Sitzung verlegt"));
    EXPECT_EQ(Speichere(neu), QString());
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_TERMIN WHERE ID=%1").arg(id)).toString(),
              QStringLiteral("Sitzung verlegt"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT BEM FROM QJ_TERMIN WHERE ID=%1").arg(id)).toString(), QStringLiteral("Protokoll"));
    EXPECT_EQ(Schreibend(), 0);

    // Deleted elsewhere: refused as well, nothing comes back.
    TOrgTermin geloescht = Gelesen(id, QStringLiteral("wieder da"));
    ExecuteCommitted(QStringLiteral("DELETE FROM QJ_TERMIN WHERE ID=%1").arg(id));
    EXPECT_TRUE(Speichere(geloescht).startsWith(kOrgGeaendert));
    // Counting the whole table also catches a save that inserts the appointment again under a new
    // ID.
    EXPECT_EQ(Anzahl(QStringLiteral("1=1")), 0);
}

TEST_F(OrgSchreiben, ANoteChangedElsewhereIsNotOverwrittenAndKeepsTheInput)
{
    // Both %1 places are filled by the single arg call, so BEARB_ID and ERFASST_VON get the same
    // user.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_NOTIZ (ID, ART_ID, KURZ, RTF, AKTUELL, PRIVAT, BEARB_ID, ERFASST_AM, "
                                    "ERFASST_VON) VALUES (7, 0, 'Einkauf', '{\\rtf1 Milch}', 1, 0, %1, CURRENT_TIMESTAMP, %1)")
                         .arg(Benutzer));
    FbTransaction lesen = Lesend();
    FbDataSet notiz(lesen);
    TdmOrgService::NotizStatements(notiz);
    notiz.param(QStringLiteral("ID")).setInt(7);
    notiz.open();
    // Editing starts before the foreign update, so the dataset still holds the old RTF when it is
    // saved.
    notiz.edit();
    notiz.field(QStringLiteral("KURZ")).setText(QStringLiteral("Einkauf Samstag"));
    ExecuteCommitted(QStringLiteral("UPDATE QJ_NOTIZ SET RTF='{\\rtf1 Brot}' WHERE ID=7"));

    QString meldung;
    try {
        TSchreibAktion aktion(Verbindung());
        TdmOrgService::NotizSpeichern(aktion, notiz);
        aktion.Commit();
    } catch (const FbError &e) {
        meldung = e.message();
    }
    EXPECT_TRUE(meldung.startsWith(kOrgGeaendert)) << meldung.toStdString();
    // After a refusal the dataset must still be in edit state with the typed title, while the
    // table keeps the old one.
    EXPECT_EQ(notiz.state(), FbDataSetState::Edit);
    EXPECT_EQ(notiz.field(QStringLiteral("KURZ")).asText(), QStringLiteral("Einkauf Samstag"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_NOTIZ WHERE ID=7")).toString(), QStringLiteral("Einkauf"));
    EXPECT_EQ(Schreibend(), 0);

    // Read again, the change is saved.
    notiz.cancel();
    notiz.close();
    FbTransaction nochmal = Lesend();
    FbDataSet frisch(nochmal);
    TdmOrgService::NotizStatements(frisch);
    frisch.param(QStringLiteral("ID")).setInt(7);
    frisch.open();
    frisch.edit();
    frisch.field(QStringLiteral("KURZ")).setText(QStringLiteral("Einkauf Samstag"));
    {
        // There is no catch here: an FbError would leave the test body and fail it.
        TSchreibAktion aktion(Verbindung());
        TdmOrgService::NotizSpeichern(aktion, frisch);
        aktion.Commit();
    }
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_NOTIZ WHERE ID=7")).toString(), QStringLiteral("Einkauf Samstag"));
    // The foreign text must remain; 'Milch' here would mean that the save had written back an
    // outdated RTF.
    EXPECT_EQ(Committed(QStringLiteral("SELECT RTF FROM QJ_NOTIZ WHERE ID=7")).toString(), QStringLiteral("{\\rtf1 Brot}"));
    EXPECT_EQ(Schreibend(), 0);
}

TEST_F(OrgSchreiben, DeletingSeveralAppointmentsIsAllOrNothing)
{
    const int a = Termin("E", "A", D(2026, 6, 1));
    const int b = Termin("E", "B", D(2026, 6, 2));
    const int c = Termin("E", "C", D(2026, 6, 3));
    const QString alle = QStringLiteral("ID IN (%1, %2, %3)").arg(a).arg(b).arg(c);
    {
        // Another workstation holds the last one: the delete fails after deleting the first two.
        FbTransaction halter(Verbindung(), FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
        FbQuery query(halter);
        query.setSql(QStringLiteral("UPDATE QJ_TERMIN SET KURZ='gehalten' WHERE ID=%1").arg(c));
        query.execute();
        EXPECT_THROW(TdmOrgService::TermineLoeschen({a, b, c}, [] { return true; }), FbError);
        halter.rollback();
    }
    EXPECT_EQ(Anzahl(alle), 3);
    EXPECT_EQ(Schreibend(), 0);

    // Cancelled before the third: none goes.
    int gefragt = 0;
    // The callback returns true to go on. Its counter gives 1 < 3 and 2 < 3 as true, then 3 < 3 as
    // false, so the third question cancels. Cancelling is reported by the return value false, a
    // failure by an exception.
    EXPECT_FALSE(TdmOrgService::TermineLoeschen({a, b, c}, [&] { return ++gefragt < 3; }));
    EXPECT_EQ(Anzahl(alle), 3);

    EXPECT_TRUE(TdmOrgService::TermineLoeschen({a, b}, [] { return true; }));
    // Only c is left of the three, which also shows that the earlier failed and cancelled runs do
    // not hinder a later delete.
    EXPECT_EQ(Anzahl(alle), 1);
    EXPECT_EQ(Schreibend(), 0);
}

}  // namespace
