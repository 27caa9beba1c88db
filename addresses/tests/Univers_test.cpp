// The code lists on the test's address book: deleting an entry in use moves its references
// only after the final question and in one transaction, entries the program needs and the
// last entry of a list are kept, and the entry editor's checks.

#include "support/AdressTest.h"

#include "am_Univers.h"
#include "am_UniversEingabe.h"
#include "TextFile.h"
#include "dm_Univers.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Registering from a static initializer gets the environment in place before any test starts;
// GoogleTest owns it from then on.
const auto *const universApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Codelisten : public AdressTest {
protected:
    // The override hides the base SetUp, so it has to be called by hand, and before the inserts
    // that need the test's database. List 34 gets two entries, so that refusing to delete 9101
    // cannot be due to its being the last one, while 9201 stands alone in list 13.
    void SetUp() override
    {
        AdressTest::SetUp();
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9101, 34, 'N', 'Normal')"));
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9102, 34, 'B', 'Beurlaubt')"));
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9201, 13, 'NORD', 'Nord')"));
    }
    // Whichever way the deletion ends, refused, declined or done, it must leave no write
    // transaction open. An EXPECT is used because an ASSERT cannot stand in a function that
    // returns a value.
    bool Loeschen(int ID)
    {
        const bool geloescht = UniversEintragLoeschen(Datenbank().dbMandant.Connection(), ID, QStringLiteral("Adressgruppen"));
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        return geloescht;
    }
    // Turns the membership table into one string such as "101:9001,103:9001". The inner ORDER BY
    // fixes the sequence, so two states can be compared as text, and only committed rows are seen.
    static QString Gruppen()
    {
        return Committed(QStringLiteral("SELECT LIST(X) FROM (SELECT ADR_ID || ':' || ADRGRP_ID AS X FROM QJ_ADR_G "
                                        "ORDER BY 1)"))
            .toString();
    }
};

TEST_F(Codelisten, AGroupInUseMovesToTheChosenGroupOnlyAfterTheFinalYes)
{
    const QString vorher = Gruppen();
    // Address 101 is in 9001 and also in 9002, the later replacement. Without this overlap the
    // test could not show that moving a membership creates no double one.
    ASSERT_EQ(vorher, u"101:9001,101:9002,103:9001");
    // Yes to the replacement, the second other group ("PRESSE"), then No to the deletion.
    ui->queueAnswer(UserInteraction::Button::Yes);
    // Choices count from 0 and the group being deleted is not among them, so 1 picks 9002, as the
    // final state below confirms.
    ui->queueChoice(1);
    ui->queueAnswer(UserInteraction::Button::No);
    // The replacement has been agreed to, yet the last No must undo everything: neither the moved
    // memberships nor the deletion may have reached the database.
    EXPECT_FALSE(Loeschen(9001));
    EXPECT_EQ(Meldungen().first(), QStringLiteral("Der Listenparameter ELTERN - Elternbeirat wird 2-mal verwendet und "
                                                  "kann deshalb nicht gelöscht werden.\rSoll der Listenparameter "
                                                  "Adressgruppen ersetzt werden ?"));
    EXPECT_EQ(Gruppen(), vorher);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS WHERE ID=9001")).toInt(), 1);

    // The same dialogue with a final Yes. It relies on the first run having used up its three
    // queued replies, since a leftover one would shift these.
    ui->queueAnswer(UserInteraction::Button::Yes);
    ui->queueChoice(1);
    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(Loeschen(9001));
    // 101 was in both groups and stays in the new one once.
    EXPECT_EQ(Gruppen(), u"101:9002,103:9002");
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS WHERE ID=9001")).toInt(), 0);
}

TEST_F(Codelisten, UnusedEntriesAskOnlyTheDeletion)
{
    // No address belongs to 9003, so there is no replacement to ask about and a single answer is
    // enough. Comparing the whole message list proves that no other question came up.
    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(Loeschen(9003));
    EXPECT_EQ(Meldungen(), QStringList{"Soll der Datensatz gelöscht werden ?"});
}

TEST_F(Codelisten, EntriesTheProgramNeedsAndTheLastEntryAreKept)
{
    // Nothing is queued, as both refusals come as plain messages without a question. The expected
    // list therefore also fixes their order: first the entry needed internally, then the last one
    // of its list.
    EXPECT_FALSE(Loeschen(9101));
    EXPECT_FALSE(Loeschen(9201));
    EXPECT_EQ(Meldungen(),
              (QStringList{"Der Listenparameter N - Normal wird intern benötigt und kann deshalb nicht gelöscht werden.",
                           "Sie benötigen mindestens einen Listenparameter\rDeshalb kann dieser Listenparameter nicht "
                           "gelöscht werden."}));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS WHERE ID IN (9101, 9201)")).toInt(), 2);
}

TEST_F(Codelisten, EditorRefusesDuplicatesInAnyCaseAndKeepsProtectedNames)
{
    Tam_UniversEingabe &eingabe = am_UniversEingabe();
    QStringList kurzNachher;
    // Writes straight into the editor's data set, in place of typing into its input fields.
    auto setze = [&eingabe](const char *Feld, const QString &Wert) {
        eingabe.dt.field(QString::fromLatin1(Feld)).setText(Wert);
    };
    // Neu returns only after the dialog is closed, so the input is queued beforehand and runs in
    // the dialog's own event loop. The references captured stay valid because the test is still
    // waiting inside Neu at that time.
    QTimer::singleShot(0, [&] {
        setze("KURZ", QStringLiteral("presse"));
        setze("BEZ", QStringLiteral("Zweite Presse"));
        // "presse" differs from the existing PRESSE only in case, so this OK is refused and the
        // dialog stays open. The second OK, with PRESSE2, goes through.
        eingabe.ax_OK->trigger();
        setze("KURZ", QStringLiteral("PRESSE2"));
        eingabe.ax_OK->trigger();
        // If the second OK were refused as well, Neu would never return. Cancelling lets the test
        // fail at the checks below instead of hanging.
        if (eingabe.isVisible())
            eingabe.ax_Cancel->trigger();
    });
    const int neu = eingabe.Neu(26, QStringLiteral("Adressgruppen"));
    EXPECT_NE(neu, 0);
    // Exactly one message: the first OK was refused and the second passed in silence.
    EXPECT_EQ(Meldungen(), QStringList{"Der Listenparameter presse existiert bereits."});
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_UNIVERS WHERE ID=") + QString::number(neu)).toString(),
              u"PRESSE2");

    QTimer::singleShot(0, [&] {
        setze("KURZ", QStringLiteral("X"));
        eingabe.ax_OK->trigger();
        // Read between the two OKs, because the refusal also puts the old short name back. KURZ is
        // "N" again here, so the second OK has nothing to object to and Bearbeiten returns true.
        kurzNachher << eingabe.dt.field(QStringLiteral("KURZ")).asText();
        eingabe.ax_OK->trigger();
        if (eingabe.isVisible())
            eingabe.ax_Cancel->trigger();
    });
    EXPECT_TRUE(eingabe.Bearbeiten(9101, QStringLiteral("Arbeitsstatus")));
    EXPECT_EQ(Meldungen().last(), u"Der Kurzname N wird vom Programm benötigt und darf nicht geändert werden.");
    EXPECT_EQ(kurzNachher, QStringList{"N"});
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_UNIVERS WHERE ID=9101")).toString(), u"N");
}

TEST_F(Codelisten, WindowListsTheShownListsAndOneListOnRequest)
{
    Tam_Univers &fenster = am_Univers();
    // With one list requested, mem holds a single row for that list and dt_Details its entries.
    fenster.SetListIndex(26);
    ASSERT_EQ(fenster.mem.recordCount(), 1);
    EXPECT_EQ(fenster.ListName(), u"Adressgruppen");
    EXPECT_TRUE(fenster.ax_AdressenZurAdressgruppeZuweisen->isVisible());
    // The condition avoids reading a field of an empty data set; the empty string then fails the
    // comparison in the ordinary way.
    EXPECT_EQ(fenster.dt_Details.recordCount() > 0 ? fenster.dt_Details.field(QStringLiteral("KURZ")).asText() : QString(),
              u"ELTERN");
    // Refreshing drops the restriction to list 26 and brings back all the lists the window shows.
    fenster.navRefreshClick();
    EXPECT_GT(fenster.mem.recordCount(), 50);
    // Looks through column 5, the list name, in every row. The || keeps an earlier hit from being
    // overwritten by later rows. The list of address kinds must not be offered in this window.
    bool adressart = false;
    for (int row = 0; row < fenster.mem.recordCount(); ++row)
        adressart = adressart || fenster.mem.rowField(row, 5).asText() == u"Adresse: Adressart";
    EXPECT_FALSE(adressart);
}

TEST_F(Codelisten, ExportWritesTheListsInTheOrderOfTheirKeys)
{
    const QString datei = Folder.filePath(QStringLiteral("export.txt"));
    FbTransaction lesen(Datenbank().dbMandant.Connection());
    // The export returns the number of lines it wrote, which is checked against the file read
    // back.
    const int zeilen = dmUnivers().ExportListen(lesen, datei);
    TextFile::Content content;
    ASSERT_TRUE(TextFile::read(datei, content));
    EXPECT_EQ(content.lines.size(), zeilen);
    QStringList schluessel;
    for (const QString &zeile : content.lines) {
        ASSERT_TRUE(zeile.startsWith(QStringLiteral("UNIVERS="))) << zeile.toStdString();
        // "UNIVERS=" has 8 characters, so mid(8) starts at the key and section cuts at the first
        // semicolon: "UNIVERS=BEZIRK;NORD;Nord;" gives "BEZIRK".
        const QString key = zeile.mid(8).section(u';', 0, 0);
        // Only neighbouring repeats are merged. A key that came back later would be added again,
        // so A, B, A would differ from its sorted form A, A, B: the check covers grouping as well
        // as order.
        if (schluessel.isEmpty() || schluessel.last() != key)
            schluessel << key;
    }
    QStringList sortiert = schluessel;
    // QString's < compares code units without regard to the locale, and the export has to follow
    // that same order.
    std::sort(sortiert.begin(), sortiert.end());
    EXPECT_EQ(schluessel, sortiert);
    EXPECT_TRUE(content.lines.contains(QStringLiteral("UNIVERS=BEZIRK;NORD;Nord;")));
    EXPECT_TRUE(content.lines.contains(QStringLiteral("UNIVERS=ARBSTATUS;N;Normal;")));
}

}  // namespace
