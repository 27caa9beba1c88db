// The small forms: the delete question over the rows of a statement, the plain dialog base
// that keeps its place and the printed list whose body its caller prints.

#include "am_DruckTxt.h"
#include "am_FrageSelect.h"
#include "dForm.h"

#include "../../../printing/tests/support/PrintCapture.h"
#include "../forms/support/FormsTest.h"
#include "Exceptions.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs dialogs without a user by queueing the user's part before the dialog starts its own loop:
// once the loop is up, the queued code reads the controls and presses a button, which ends it. The
// delete question works on rows in the test database, the dialog base keeps its place in an ini
// file in a temporary folder, and the printed list goes to a PrintCapture whose first page is read
// back as texts. In the question and print tests the reaction must therefore be set up before
// Execute or Run is called.
const auto *const smallFormsApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class FrageSelect : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        for (int id = 1; id <= 3; ++id)
            ExecSQL(Datenbank().qu,
                    QStringLiteral("INSERT INTO QJ_ADR (ID, KURZ, ORT) VALUES (%1, 'Kurz%1', 'Fragestadt')").arg(id));
        CommitIfActive(Datenbank().trMandant);
    }
};

TEST_F(FrageSelect, ListsTheRowsCountsThemAndAnswersByTheButton)
{
    // loeschen is both the action to trigger and the answer expected from Execute. Two statements
    // write their values in double quotes, and the expected counts show that these are taken as
    // strings, not as column names.
    const struct {
        const char *name;
        QString sql;
        bool loeschen;
        QString caption;
    } cases[] = {
        {"one row, Löschen", "SELECT * FROM QJ_ADR WHERE ID = 2", true, "1 Datensatz ausgewählt."},
        {"one row, Abbruch", "SELECT * FROM QJ_ADR WHERE KURZ = \"Kurz2\"", false, "1 Datensatz ausgewählt."},
        {"three rows", "SELECT ID, KURZ FROM QJ_ADR WHERE ORT = \"Fragestadt\"", true, "3 Datensätze ausgewählt."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Tam_FrageSelect *frage = am_FrageSelect();
        EXPECT_EQ(frage->objectName(), "am_FrageSelect");
        QString caption, button, title;
        // No model has -1 rows, so the last check also fails if the queued code never ran.
        int rows = -1;
        WhenShown([&] {
            caption = frage->bp->Caption();
            button = frage->bb_OK->text();
            title = frage->windowTitle();
            QAbstractItemModel *model = frage->bp->View()->model();
            // The model reads its rows in portions; without this loop rowCount would give only
            // those fetched so far.
            while (model->canFetchMore({}))
                model->fetchMore({});
            rows = model->rowCount();
            (c.loeschen ? frage->ax_OK : frage->ax_Cancel)->trigger();
        });
        EXPECT_EQ(frage->Execute(QStringLiteral("Buchungen löschen?"), c.sql), c.loeschen);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(button, "Löschen");
        EXPECT_EQ(frage->ax_OK->text(), "Löschen");
        EXPECT_EQ(title, "Buchungen löschen?");
        EXPECT_EQ(rows, c.caption.startsWith(u'1') ? 1 : 3);
    }
}

// A dialog on the plain base, its settings in a file of the test's own folder.
class Farbendialog : public Td_Form {
public:
    explicit Farbendialog(const QString &IniFile)
    {
        SetFormClassName(this, QStringLiteral("Tam_Farbendialog"));
        asPAR->DateiName = IniFile;
    }
};

TEST(Form, KeepsItsPositionAndSizeFromOneCloseToTheNextCreation)
{
    ScopedHeadless ui;
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("orgadesk.ini"));
    {
        Farbendialog form(ini);
        EXPECT_EQ(form.objectName(), "d_Form");
        EXPECT_EQ(form.size(), QSize(304, 202));
        EXPECT_EQ(form.asPAR->TagInclusive, 99);
        // Lets anything still queued from the construction run first, so that it cannot overwrite
        // the place set next.
        QCoreApplication::processEvents();
        form.move(140, 90);
        form.resize(420, 260);
        // Run leaves the form hidden and the end of the block destroys it, so the next form can
        // get its place only from the ini file.
        EXPECT_TRUE(form.Run());
        EXPECT_FALSE(form.isVisible());
    }
    Farbendialog again(ini);
    // The base constructor has finished before the descendant names the ini file, so the saved
    // place cannot be there from the base constructor; it is checked after the queued events have
    // run.
    QCoreApplication::processEvents();
    EXPECT_EQ(again.pos(), QPoint(140, 90));
    EXPECT_EQ(again.size(), QSize(420, 260));
}

class DruckTxt : public ::testing::Test {
protected:
    DruckTxt() { druck->PAR->DateiName = folder.filePath(QStringLiteral("orgadesk.ini")); }
    ~DruckTxt() override { am_DruckTxtFree(); }
    // The preview is asked for once the dialog's loop is up; then, when it is still open
    // (a failed print), the dialog is cancelled.
    void WhenShownPreview()
    {
        // A zero timer fires only when an event loop runs, here the one started by Execute or Run.
        // With druck as its context the call is dropped if the form is destroyed first.
        QTimer::singleShot(0, druck, [this] {
            druck->bb_Vorschau->click();
            if (druck->isVisible())
                druck->bb_Cancel->click();
        });
    }
    // The texts of the first page of the last report shown.
    QStringList Texts() const { return capture.runs.isEmpty() ? QStringList() : capture.runs.last().document.Pages.value(0).Texts(); }

    // The order matters: members are created from top to bottom, so the form comes last, when the
    // headless setup, the capture and the folder exist. The destructor's body frees the form
    // before any of them goes.
    ScopedHeadless ui;
    PrintCapture capture;
    QTemporaryDir folder;
    Tam_DruckTxt *druck = am_DruckTxt();
};

TEST_F(DruckTxt, TheBodyIsTheCallbacksOnlyWhileRunRuns)
{
    EXPECT_EQ(druck->objectName(), "am_DruckTxt");
    WhenShownPreview();
    druck->Execute(QStringLiteral("Listenparameter"));
    const QStringList ohne = Texts();
    ASSERT_EQ(ohne.size(), 3) << ohne.join(" | ").toStdString();  // the footer alone
    EXPECT_TRUE(ohne.first().startsWith(QStringLiteral("Gedruckt mit ")));

    WhenShownPreview();
    druck->Run(QStringLiteral("Listenparameter"), [](ReportWriter &Report) {
        Report.PrintLn(QStringLiteral("Geschlecht"));
        Report.PrintLn(QStringLiteral("m - männlich"));
    });
    const QStringList mit = Texts();
    // The two printed lines come ahead of the three footer texts, which makes 5.
    ASSERT_EQ(mit.size(), 5) << mit.join(" | ").toStdString();
    EXPECT_EQ(mit.mid(0, 2), (QStringList{"Geschlecht", "m - männlich"}));
    EXPECT_FALSE(druck->PrintCallback);

    // Clearing the earlier runs makes an empty list prove that the failing body gave no report.
    // The exception does not leave Run: it ends as a message, and the callback is dropped on this
    // path too.
    capture.runs.clear();
    WhenShownPreview();
    druck->Run(QStringLiteral("Listenparameter"), [](ReportWriter &) { throw Exception(QStringLiteral("Liste fehlt.")); });
    EXPECT_TRUE(capture.runs.isEmpty());
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, "Liste fehlt.");
    EXPECT_FALSE(druck->PrintCallback);
}

}  // namespace
