// The category editor: the URL proposal, a new category below the chosen parent, parents
// that would make a cycle, and a category changed elsewhere while the editor was open.

#include "blog_KategorienEingabe.h"

#include "TestApplication.h"
#include "dm_Datenbank.h"
#include "support/BlogTest.h"
#include "vz7_KeyComboBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>

namespace {

// Checks how the category dialog validates and saves. Each test creates its categories, hands
// Bearbeiten the steps to carry out in the open dialog, and then compares the returned ID, the
// messages and the stored rows. A returned 0 means that nothing was saved.
const auto *const blogKategorienEingabeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class CategoryEditor : public BlogTest {
protected:
    int Bearbeiten(int Id, const std::function<void(Tam_BlogKategorienEingabe &)> &Work)
    {
        Tam_BlogKategorienEingabe dialog;
        // Queued before EditCategory blocks. The cancel closes a dialog that refused its last OK,
        // which makes EditCategory return 0 and keeps the test from hanging.
        QTimer::singleShot(0, [&dialog, Work] {
            Work(dialog);
            if (dialog.isVisible())
                dialog.ax_Cancel->trigger();
        });
        return dialog.EditCategory(Id);
    }
    // Emits by hand the two signals that setText does not send, so that slots waiting for typed
    // input run.
    static void Eingabe(QLineEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->setText(Text);
        emit Edit->textEdited(Text);
        emit Edit->editingFinished();
    }
};

TEST_F(CategoryEditor, NewCategoryGoesBelowTheChosenParentAfterTheUrlProposal)
{
    // A root has parent -1 and level 0.
    const int a = Kategorie(QStringLiteral("A"), -1, 0, 1, QStringLiteral("a"), QStringLiteral("%1;"));
    const int id = Bearbeiten(0, [&](Tam_BlogKategorienEingabe &d) {
        EXPECT_EQ(d.windowTitle(), "Blog-Kategorie anlegen");
        Eingabe(d.ed_Kurz, QStringLiteral("Über uns"));
        d.cb_Vater->SelectKeyInt(a);
        // The first OK only proposes the URL, turning "Über uns" into "ueber_uns", and keeps the
        // dialog open so that the user can check it. The second one saves.
        d.ax_OK->trigger();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ed_Url->text(), "ueber_uns");
        d.grab().save(QStringLiteral("/work/shots/h47/blog_kategorie.png"));
        d.ax_OK->trigger();
    });
    ASSERT_NE(id, 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT VATER_ID FROM QJ_BLOGK WHERE ID=%1").arg(id)).toInt(), a);
    EXPECT_EQ(Value(QStringLiteral("SELECT EBENE FROM QJ_BLOGK WHERE ID=%1").arg(id)).toInt(), 1);
    // The path lists the IDs from the root down to the category itself, each with a semicolon: for
    // parent 5 and new ID 6 it would be "5;6;".
    EXPECT_EQ(Value(QStringLiteral("SELECT PFAD FROM QJ_BLOGK WHERE ID=%1").arg(id)).toString(),
              QStringLiteral("%1;%2;").arg(a).arg(id));
    EXPECT_EQ(Value(QStringLiteral("SELECT URL FROM QJ_BLOGK WHERE ID=%1").arg(id)).toString(), "ueber_uns");
    // Saving a child changes the parent's row too, since that row lists its children.
    EXPECT_EQ(Value(QStringLiteral("SELECT UNTEREBENE FROM QJ_BLOGK WHERE ID=%1").arg(a)).toString(),
              QStringLiteral("%1;").arg(id));
}

TEST_F(CategoryEditor, ItselfOrADescendantIsNoParent)
{
    const int a = Kategorie(QStringLiteral("A"), -1, 0, 1, QStringLiteral("a"), QStringLiteral("%1;"));
    const int b = Kategorie(QStringLiteral("B"), a, 1, 2, QStringLiteral("b"), QStringLiteral("%1;"));
    // A chain A, B, C, so that C is a descendant of A but not its direct child.
    const int c = Kategorie(QStringLiteral("C"), b, 2, 3, QStringLiteral("c"), QStringLiteral("%1;"));
    // Both choices would close a circle: A below itself, then A below its grandchild C. Each OK is
    // refused, so the dialog ends cancelled with 0.
    EXPECT_EQ(Bearbeiten(a, [&](Tam_BlogKategorienEingabe &d) {
                  d.cb_Vater->SelectKeyInt(a);
                  d.ax_OK->trigger();
                  EXPECT_TRUE(d.isVisible());
                  d.cb_Vater->SelectKeyInt(c);
                  d.ax_OK->trigger();
                  EXPECT_TRUE(d.isVisible());
              }),
              0);
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0].text, "Die Kategorie kann sich nicht selbst als Oberkategoeie besitzen.");
    EXPECT_EQ(Value(QStringLiteral("SELECT VATER_ID FROM QJ_BLOGK WHERE ID=%1").arg(a)).toInt(), -1);
    EXPECT_EQ(Bearbeiten(c, [&](Tam_BlogKategorienEingabe &d) {
                  // Key 0 in the combo stands for no parent and is stored as -1, which makes C a
                  // root.
                  d.cb_Vater->SelectKeyInt(0);
                  d.ax_OK->trigger();
              }),
              c);
    EXPECT_EQ(Value(QStringLiteral("SELECT VATER_ID FROM QJ_BLOGK WHERE ID=%1").arg(c)).toInt(), -1);
}

TEST_F(CategoryEditor, ACategoryChangedElsewhereMeanwhileIsNotOverwritten)
{
    const int a = Kategorie(QStringLiteral("A"), -1, 0, 1, QStringLiteral("a"), QStringLiteral("%1;"));
    EXPECT_EQ(Bearbeiten(a, [&](Tam_BlogKategorienEingabe &d) {
                  Eingabe(d.ed_Url, QStringLiteral("meine"));
                  // The other user's change has to come after the dialog has loaded the category
                  // and be committed before OK; only then does the save meet a row that differs
                  // from the one it read.
                  ExecuteCommitted(QStringLiteral("UPDATE QJ_BLOGK SET URL='andere' WHERE ID=%1").arg(a));
                  d.ax_OK->trigger();
                  EXPECT_TRUE(d.isVisible());
                  // value() gives an empty string for an index out of range, so a missing message
                  // fails the comparison instead of crashing the test.
                  EXPECT_EQ(Meldungen().value(Meldungen().size() - 1),
                            "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");
                  // The refusal keeps what the user typed.
                  EXPECT_EQ(d.ed_Url->text(), "meine");
              }),
              0);
    // The refused save must not leave its write transaction open.
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT URL FROM QJ_BLOGK WHERE ID=%1").arg(a)).toString(), "andere");
}

}  // namespace
