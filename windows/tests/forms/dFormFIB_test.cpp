// The edit forms with their own transaction: "Speichern" commits and tells the main window,
// "Abbruch" and the close box roll back, a failed check keeps the form open, an oversized
// form fits the screen.

#include "dFormFIB.h"

#include "SchreibAktion.h"
#include "dFormFIBMT.h"
#include "dFormFIBWizard.h"
#include "support/FormsTest.h"

#include "jqnWizard.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// Forms are run modally while a queued step plays the user, and the outcome is read back with
// Committed, which shows whether a row reached the database. The small form leaves saving or
// rolling back to its caller after ShowModal, whereas the record form checks, posts and commits
// while it is still open and therefore can stay open on a failure. The tests share one marker row,
// so the table-driven ones delete it before each case. They also check that no write transaction
// is left behind.
const auto *const dFormFIBApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

const QString kInsert = QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'FORMTEST', 'x')");
const QString kStored = QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='FORMTEST'");

// A category input as the program's small dialogs are: "Speichern" writes in one save action,
// "Abbruch" only ends the reading.
int RunCategoryInput(Td_FormFIB &Form, const std::function<void()> &User)
{
    // Has to be queued before ShowModal, which does not return until the form is closed.
    QTimer::singleShot(0, User);
    const int result = Form.ShowModal();
    if (result == mrOk)
        Form.SaveAction([&Form](TSchreibAktion &) { ExecSQL(Form.qu, kInsert); });
    else
        Form.EndTransaction(TARollback);
    return result;
}

class EditForm : public FormsTest {};

TEST_F(EditForm, SpeichernCommitsAndTellsTheMainWindowAbbruchRollsBackSilently)
{
    const struct {
        const char *name;
        bool save;
    } cases[] = {{"Speichern", true}, {"Abbruch", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExecSQL(Datenbank().qu, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='FORMTEST'"));
        // The deletion must be committed so that it holds outside this transaction too; a row left
        // from the "Speichern" case would make the "Abbruch" case look saved.
        CommitIfActive(Datenbank().trMandant);
        Main.Messages.clear();
        Td_FormFIB form;
        SetFormClassName(&form, QStringLiteral("TestFormFIB"));
        EXPECT_EQ(form.ax_OK->shortcut(), QKeySequence(Qt::Key_F2));
        const int result = RunCategoryInput(form, [&form, &c] { (c.save ? form.ax_OK : form.ax_Cancel)->trigger(); });
        EXPECT_EQ(result, c.save ? mrOk : mrCancel);
        // The main window is told by a posted message, so the queue must run before Main.Messages
        // is compared.
        ProcessPosted();
        // An invalid value means that no committed row was found.
        EXPECT_EQ(Committed(kStored).isValid(), c.save);
        EXPECT_EQ(Main.Messages, c.save ? QList<int>{WM_DATACHANGED} : QList<int>{});
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    }
}

TEST_F(EditForm, AnOversizedFormIsShrunkToTheWorkArea)
{
    // With a work area of 0 the size limits below would say nothing.
    ASSERT_GT(WorkAreaWidth(), 0);
    Td_FormFIB form;
    SetFormClassName(&form, QStringLiteral("TestFormFIBGross"));
    form.resize(WorkAreaWidth() + 500, WorkAreaHeight() + 400);
    form.show();
    EXPECT_LE(form.width(), WorkAreaWidth());
    EXPECT_LE(form.height(), WorkAreaHeight());
    form.close();
}

// A record input whose check and posting the test decides.
class RecordInput : public Td_FormFIBMT {
public:
    RecordInput() { SetFormClassName(this, QStringLiteral("TestFormFIBMT")); }
    bool Gueltig = true;
    int Gespeichert = 0;
    // Optional extra writing of a test; it runs before the inherited posting, inside the same
    // save.
    std::function<void()> Posten;
    bool Pruefen() override { return Gueltig; }
    void PostData() override
    {
        // Calling an empty std::function would throw, so a form without extra writing skips it.
        if (Posten)
            Posten();
        Td_FormFIBMT::PostData();
    }
    // Counts the successful saves; a refused or failed one must not get here.
    void DoAfterSave() override { ++Gespeichert; }
};

TEST_F(EditForm, RecordInputCommitsOnSpeichernAndDiscardsOnAbbruchOrTheCloseBox)
{
    const struct {
        const char *name;
        std::function<void(RecordInput &)> user;
        bool stored;
    } cases[] = {
        {"Speichern", [](RecordInput &f) { f.ax_OK->trigger(); }, true},
        {"Abbruch", [](RecordInput &f) { f.ax_Cancel->trigger(); }, false},
        {"close box", [](RecordInput &f) { f.close(); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExecSQL(Datenbank().qu, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='FORMTEST'"));
        CommitIfActive(Datenbank().trMandant);
        RecordInput form;
        // Writes through the form's own query, so the row shares the fate of the form's
        // transaction.
        form.Posten = [&form] { ExecSQL(form.qu, kInsert); };
        WhenShown([&] { c.user(form); });
        form.ShowModal();
        EXPECT_EQ(Committed(kStored).isValid(), c.stored);
        EXPECT_EQ(form.Gespeichert, c.stored ? 1 : 0);
        // Nothing stays open after the form closed, whichever way.
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        EXPECT_FALSE(form.trans.isActive());
    }
}

TEST_F(EditForm, AFailedCheckKeepsTheRecordInputOpenWithNothingCommitted)
{
    RecordInput form;
    form.Gueltig = false;
    form.Posten = [&form] { ExecSQL(form.qu, kInsert); };
    bool offenNachSpeichern = false;
    // Both attempts happen in one step: the first is refused by Pruefen, the second passes and
    // closes the form. Without the second, ShowModal would not return.
    WhenShown([&] {
        form.ax_OK->trigger();
        offenNachSpeichern = form.isVisible();
        EXPECT_FALSE(Committed(kStored).isValid());
        form.Gueltig = true;
        form.ax_OK->trigger();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(offenNachSpeichern);
    EXPECT_EQ(Committed(kStored).toString(), QStringLiteral("x"));
}

TEST_F(EditForm, ADatabaseErrorWhileSavingKeepsTheRecordInputOpenWithItsWork)
{
    ExecSQL(Datenbank().qu,
            QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'FORMDOPPELT', 'a')"));
    CommitIfActive(Datenbank().trMandant);
    RecordInput form;
    // The record's own row clashes with the stored one (NAME is unique) until the user renames it.
    QString name = QStringLiteral("FORMDOPPELT");
    // The order matters: the first insert succeeds and the second one clashes, so the test can see
    // that the failure also undoes the first. name is captured by reference and read at each save,
    // which lets the renaming take effect on the second attempt.
    form.Posten = [&] {
        ExecSQL(form.qu, kInsert);
        SetSQL(form.qu, QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), :NAME, 'b')"));
        form.qu.param(QStringLiteral("NAME")).setText(name);
        ExecQuery(form.qu);
    };
    bool offenNachFehler = false;
    WhenShown([&] {
        form.ax_OK->trigger();
        offenNachFehler = form.isVisible();
        EXPECT_FALSE(Committed(kStored).isValid()) << "nothing of the failed save stays";
        // The failed save must not keep its transaction open while the user corrects the input.
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        name = QStringLiteral("FORMNEU");
        form.ax_OK->trigger();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(offenNachFehler);
    // Only the failed save gives a message; the successful one adds none.
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(form.Gespeichert, 1);
    // The second save writes all of it again, in one action.
    EXPECT_EQ(Committed(kStored).toString(), QStringLiteral("x"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='FORMNEU'")).toString(),
              QStringLiteral("b"));
    // The earlier row keeps its 'a'; a 'b' here would mean that the clash had overwritten it.
    EXPECT_EQ(Committed(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='FORMDOPPELT'")).toString(),
              QStringLiteral("a"));
}

TEST_F(EditForm, WizardFormFitsTheWorkArea)
{
    Td_FormFIBWizard form;
    SetFormClassName(&form, QStringLiteral("TestFormFIBWizard"));
    form.resize(WorkAreaWidth() + 300, WorkAreaHeight() + 300);
    form.show();
    EXPECT_LE(form.height(), WorkAreaHeight());
    // The wizard has to be a direct child of the form, not nested in another container.
    EXPECT_EQ(form.wz->parentWidget(), &form);
    form.close();
}

}  // namespace
