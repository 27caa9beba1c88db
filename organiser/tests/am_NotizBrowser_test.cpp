// The note tree on a small set of notes: moves under another parent, the refused cycle,
// children of a deleted note, and other users' private notes, offscreen on the program's
// database.

#include "am_NotizBrowser.h"
#include "am_NotizEingabe.h"
#include "am_rvNotizKarte.h"

#include "../../windows/tests/forms/support/FormsTest.h"
#include "TDBRichEdit.h"
#include "am_frRTFDBEditor.h"
#include "dm_OT.h"
#include "vz7_KeyComboBox.h"
#include "vzkcxBaum.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

const auto *const amNotizBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class NotizBaum : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        Anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna"));
        Ben = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("ben"));
        // Notes created by the program get numbers above 100 and cannot collide with the fixed IDs
        // 1 to 6.
        query.setSql(QStringLiteral("SET GENERATOR QJ_NOTIZ TO 100"));
        query.execute();
        // One note type only.
        query.setSql(QStringLiteral("DELETE FROM QJ_UNIVERS WHERE TITEL_ID=72"));
        query.execute();
        query.setSql(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (500, 72, 'Notizen', 'Standardnotizen')"));
        query.execute();
        // Haus > Keller > Regal > Kiste (four levels); Garten; Bens private note.
        Notiz(1, 0, "Haus", Anna, 0);
        // IDs and titles are chosen so that the order by ID (Haus, Garten) differs from the order
        // by title (Garten, Haus).
        Notiz(2, 1, "Keller", Anna, 0);
        Notiz(3, 2, "Regal", Anna, 0);
        Notiz(4, 3, "Kiste", Anna, 0);
        Notiz(5, 0, "Garten", Anna, 0);
        // Lies under Anna's note Garten but belongs to Ben, so the tree of each user differs at
        // just this place.
        Notiz(6, 5, "Bens Geheimnis", Ben, 1);
        tr().commit();
        Datenbank().SetBearbeiterID(Anna);
    }
    // Inserts a note with a fixed ID in the test's transaction; SetUp commits them together.
    void Notiz(int Id, int Vater, const char *Kurz, int Owner, int Privat)
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_NOTIZ (ID, ART_ID, VATER_ID, KURZ, PRIVAT, BEARB_ID, ERFASST_AM, ERFASST_VON) "
                                    "VALUES (:ID, 500, :V, :K, :P, :B, CURRENT_TIMESTAMP, :B)"));
        query.param(QStringLiteral("ID")).setInt(Id);
        // With 0 the parameter stays unset and VATER_ID becomes NULL, which marks a note without a
        // parent.
        if (Vater != 0)
            query.param(QStringLiteral("V")).setInt(Vater);
        query.param(QStringLiteral("K")).setText(QString::fromUtf8(Kurz));
        query.param(QStringLiteral("P")).setInt(Privat);
        query.param(QStringLiteral("B")).setInt(Owner);
        query.execute();
    }
    // The tree as "text(child, child)" lines from the root's children down.
    static QString Zeige(const QTreeWidgetItem *Item)
    {
        QString text = Item->text(0);
        // A leaf gets no brackets: Regal with its child Kiste gives "Regal(Kiste)", Kiste alone
        // just "Kiste".
        if (Item->childCount() == 0)
            return text;
        QStringList kinder;
        for (int i = 0; i < Item->childCount(); ++i)
            kinder << Zeige(Item->child(i));
        return text + QStringLiteral("(") + kinder.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    QString Baum(Tam_NotizBrowser &Browser)
    {
        // Builds the tree anew from the database first. Tests that want to see what an action
        // itself did to the tree call Zeige directly.
        Browser.BaumAufbauen();
        // The first item at the top is the note type, here the only one.
        return Zeige(Browser.Baum->topLevelItem(0));
    }
    Tam_NotizBrowser &Offen()
    {
        Tam_NotizBrowser &browser = am_NotizBrowser();
        browser.show();
        ProcessPosted();  // the settings load and the tree is built
        return browser;
    }
    // OK in the note dialog once it shows; after Work. A dialog that stays open is cancelled.
    void Ok(std::function<void(Tam_NotizEingabe &)> Work)
    {
        // Created on the heap because Ok returns before the dialog is shown; the lambda therefore
        // holds a copy of Work, and the timer deletes itself once it has done its job.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, Work] {
            Tam_NotizEingabe &dialog = am_NotizEingabe();
            if (!dialog.isVisible())
                return;
            // Stopped before Work and OK, since a message shown by them may run events and the
            // timer would then act a second time.
            timer->stop();
            timer->deleteLater();
            Work(dialog);
            dialog.ax_OK->trigger();
            // When OK is refused the dialog stays open, and without Cancel the calling action
            // would never return.
            if (dialog.isVisible())
                dialog.ax_Cancel->trigger();
        });
        timer->start(10);
    }
    int Anna = 0, Ben = 0;
};

TEST_F(NotizBaum, ShowsEveryLevelButNotOthersPrivateNotes)
{
    Tam_NotizBrowser &browser = Offen();
    // With a single note type there is nothing to choose, so the filter is hidden.
    EXPECT_TRUE(browser.gb_Filter_Art->isHidden());
    // Garten appears without brackets: Ben's note under it is left out for Anna.
    EXPECT_EQ(Baum(browser), QStringLiteral("Notizen(Garten, Haus(Keller(Regal(Kiste))))"));
    // Ben sees his own private note.
    Datenbank().SetBearbeiterID(Ben);
    EXPECT_EQ(Baum(browser), QStringLiteral("Notizen(Garten(Bens Geheimnis), Haus(Keller(Regal(Kiste))))"));
}

TEST_F(NotizBaum, MovingUnderItsOwnDescendantIsRefused)
{
    Tam_NotizBrowser &browser = Offen();
    browser.Baum->SelectId(1);
    // The numbers pick the two cases: 1 makes Haus its own parent, 3 puts it under note 2
    // (Keller), which stands below it.
    for (int neuerVater : {1, 3}) {
        SCOPED_TRACE(neuerVater);
        Ok([neuerVater](Tam_NotizEingabe &d) { d.cb_Vater_ID->SetKeyAsInteger(neuerVater == 1 ? 1 : 2); });
        // Emptied so that the first message belongs to this case.
        ui->messages.clear();
        browser.ax_Edit->trigger();
        ASSERT_FALSE(ui->messages.isEmpty());
        EXPECT_EQ(ui->messages.first().text, neuerVater == 1 ? QStringLiteral("Die Notiz kann nicht zu sich selbst gehören.")
                                                              : QStringLiteral("Die Notiz kann nicht zu einer Notiz gehören, die unter ihr steht."));
        // VATER_ID is still NULL, so the refused change was not saved.
        EXPECT_FALSE(Committed(QStringLiteral("SELECT VATER_ID FROM QJ_NOTIZ WHERE ID=1")).isValid());
    }
    EXPECT_EQ(Baum(browser), QStringLiteral("Notizen(Garten, Haus(Keller(Regal(Kiste))))"));
}

TEST_F(NotizBaum, MoveRebuildsAndRenameOnlyRenames)
{
    Tam_NotizBrowser &browser = Offen();
    browser.Baum->SelectId(2);
    // Only the VATER_ID of Keller changes; Regal and Kiste refer to their own parents and move
    // along with it.
    Ok([](Tam_NotizEingabe &d) { d.cb_Vater_ID->SetKeyAsInteger(5); });
    browser.ax_Edit->trigger();
    EXPECT_EQ(Committed(QStringLiteral("SELECT VATER_ID FROM QJ_NOTIZ WHERE ID=2")).toInt(), 5);
    // Read without building the tree again, so this shows that the edit action updated it.
    EXPECT_EQ(Zeige(browser.Baum->topLevelItem(0)), QStringLiteral("Notizen(Garten(Keller(Regal(Kiste))), Haus)"));
    browser.Baum->SelectId(1);
    Ok([](Tam_NotizEingabe &d) { d.ed_Kurz->setText(QStringLiteral("Anbau")); });
    browser.ax_Edit->trigger();
    // The new title also changes the place: Anbau now stands before Garten.
    EXPECT_EQ(Zeige(browser.Baum->topLevelItem(0)), QStringLiteral("Notizen(Anbau, Garten(Keller(Regal(Kiste))))"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_NOTIZ WHERE ID=1")).toString(), QStringLiteral("Anbau"));
}

TEST_F(NotizBaum, OthersPrivateNoteIsNotEditedAndDeletingKeepsChildren)
{
    // Anna is logged in and note 6 is Ben's private one, so editing ends with a message and no
    // dialog.
    EXPECT_FALSE(am_NotizEingabe().Bearbeiten(6, 500, QStringLiteral("Standardnotizen")));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text,
              QStringLiteral("Das ist eine private Notiz von ben und darf von Ihnen nicht bearbeitet werden."));
    Tam_NotizBrowser &browser = Offen();
    browser.Baum->SelectId(2);
    // Queued beforehand, because the question comes up while the delete action is running.
    ui->queueAnswer(UserInteraction::Button::Yes);
    browser.ax_Del->trigger();
    EXPECT_FALSE(Committed(QStringLiteral("SELECT ID FROM QJ_NOTIZ WHERE ID=2")).isValid());
    // Regal still refers to the deleted note 2. Its parent is not found, so it is shown directly
    // under the type and keeps its child.
    EXPECT_EQ(Zeige(browser.Baum->topLevelItem(0)), QStringLiteral("Notizen(Garten, Haus, Regal(Kiste))"));
    // After deleting, the selection is on note 1, the parent of the deleted one.
    EXPECT_EQ(browser.NotizID(), 1);
}

TEST_F(NotizBaum, NewNoteAndCopyBelongToTheUser)
{
    Tam_NotizBrowser &browser = Offen();
    Ok([](Tam_NotizEingabe &d) {
        d.cb_Vater_ID->SetKeyAsInteger(5);
        d.ed_Kurz->setText(QStringLiteral("Beet"));
    });
    browser.ax_New->trigger();
    // After creating, the new note is the selected one, which is how the test gets its ID.
    const int neu = browser.NotizID();
    ASSERT_NE(neu, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT VATER_ID FROM QJ_NOTIZ WHERE ID=%1").arg(neu)).toInt(), 5);
    Datenbank().SetBearbeiterID(Ben);
    // Nothing is changed in the dialog, so the copy is confirmed with the values it was offered.
    Ok([](Tam_NotizEingabe &) {});
    const int kopie = am_NotizEingabe().Kopieren(neu, 500, QStringLiteral("Standardnotizen"));
    ASSERT_NE(kopie, 0);
    // Anna's note was copied by Ben, and the copy has to belong to him.
    EXPECT_EQ(Committed(QStringLiteral("SELECT BEARB_ID FROM QJ_NOTIZ WHERE ID=%1").arg(kopie)).toInt(), Ben);
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_NOTIZ WHERE ID=%1").arg(kopie)).toString(), QStringLiteral("Beet"));
}

// Whether the card shows Text in bold.
bool NotizKarteFett(const Tam_rvNotizKarte &Karte, const QString &Text)
{
    // Goes through the pieces of equal format in each paragraph; the first one that contains the
    // text decides. A text spread over several formats is not found and counts as not bold.
    for (QTextBlock b = Karte.rv->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(Text))
                return it.fragment().charFormat().fontWeight() >= QFont::Bold;
    return false;
}

TEST_F(NotizBaum, TextIsSavedShownAndSavedAgain)
{
    struct Fall {
        const char *kurz;
        QString html;  // empty: the text stays empty
        QString gezeigt;
        bool fett;
    };
    // One note without text, one plain and one with a bold word; for the last only the bold word
    // is looked for.
    const Fall faelle[] = {
        {"Leer", QString(), QString(), false},
        {"Schlicht", QStringLiteral("Milch und Brot"), QStringLiteral("Milch und Brot"), false},
        {"Formatiert", QStringLiteral("Bitte <b>Fenster</b> schließen"), QStringLiteral("Fenster"), true},
    };
    Tam_NotizBrowser &browser = Offen();
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.kurz);
        // Each message counts as a failure at the end of the loop, so those of the previous case
        // are removed.
        ui->messages.clear();
        Ok([&fall](Tam_NotizEingabe &d) {
            d.ed_Kurz->setText(QString::fromUtf8(fall.kurz));
            if (!fall.html.isEmpty())
                d.RTFEditor->re->setHtml(fall.html);
        });
        browser.ax_New->trigger();
        const int id = browser.NotizID();
        ASSERT_NE(id, 0);
        // A note left without text has to store NULL and not an empty document.
        EXPECT_EQ(Committed(QStringLiteral("SELECT RTF IS NULL FROM QJ_NOTIZ WHERE ID=%1").arg(id)).toBool(),
                  fall.html.isEmpty());
        EXPECT_TRUE(browser.Karte->rv->toPlainText().contains(QString::fromUtf8(fall.kurz)));
        EXPECT_TRUE(browser.Karte->rv->toPlainText().contains(fall.gezeigt));
        EXPECT_EQ(NotizKarteFett(*browser.Karte, fall.gezeigt), fall.fett);
        // Saved again with its text unchanged, and shown again after another note.
        Ok([](Tam_NotizEingabe &d) { d.ed_Lang->setText(QStringLiteral("geändert")); });
        browser.ax_Edit->trigger();
        EXPECT_EQ(Committed(QStringLiteral("SELECT LANG FROM QJ_NOTIZ WHERE ID=%1").arg(id)).toString(),
                  QStringLiteral("geändert"));
        // Going to another note and back makes the card load the note again instead of keeping
        // what it already shows.
        browser.Baum->SelectId(5);
        browser.Baum->SelectId(id);
        EXPECT_TRUE(browser.Karte->rv->toPlainText().contains(fall.gezeigt));
        for (const auto &m : ui->messages)
            ADD_FAILURE() << m.text.toStdString();
        // Neither saving nor showing may leave a write transaction open.
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    }
}

}  // namespace
