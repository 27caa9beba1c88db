// The to-do list's sort orders and visibility, the diary's title from its text, and the
// three lists as a user sees them (pictures with ORGA_SHOTS set), offscreen on the
// program's database.

#include "am_TagebuchBrowser.h"
#include "am_TagebuchEingabe.h"
#include "am_TerminBrowser.h"
#include "am_ToDoBrowser.h"
#include "am_ToDoEingabe.h"
#include "am_rvToDoKarte.h"
#include "am_rvToDoListe.h"

#include "../../windows/tests/forms/support/FormsTest.h"
#include "dm_OT.h"
#include "FbGridView.h"
#include "jqnCombo.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the to-do, diary and appointment windows on the test database and compares the rows they
// list, the texts they show and the values they store with a few known to-dos. The fixture seeds
// and commits those rows, then makes Anna the current user. An entry dialog blocks the call that
// opens it, so a test queues its input with a timer, calls Anlegen() or Bearbeiten(), and reads
// the stored row afterwards. For a browser window it sets the filters first and then calls
// LoadData().
const auto *const amToDoBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class ToDoListe : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        Anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna"));
        Ben = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("ben"));
        // The rows give each sort order its own sequence: priorities 2, 1, 1, 1 and marks N, J,
        // none, N. Geheim is Ben's and private, so it must be missing from Anna's lists even where
        // its priority and mark would fit.
        ToDo(1, "Zahnarzt", 2, "N", QDate(2026, 3, 2), Anna, 0);
        ToDo(2, "Abrechnung", 1, "J", QDate(2026, 3, 5), Anna, 0);
        ToDo(3, "Einkauf", 1, nullptr, QDate(2026, 3, 1), Anna, 0);
        ToDo(4, "Geheim", 1, "N", QDate(2026, 3, 1), Ben, 1);
        tr().commit();
        Datenbank().SetBearbeiterID(Anna);
    }
    void ToDo(int Id, const char *Kurz, int Prio, const char *Erledigt, QDate Angelegt, int Owner, int Privat)
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_TODO (ID, KURZ, PRIO, ERLEDIGT, ANGELEGT_AM, BEARB_ID, PRIVAT) "
                                    "VALUES (:ID, :K, :P, :E, :A, :B, :PR)"));
        query.param(QStringLiteral("ID")).setInt(Id);
        query.param(QStringLiteral("K")).setText(QString::fromLatin1(Kurz));
        query.param(QStringLiteral("P")).setInt(Prio);
        // A null pointer leaves the mark unset, a third state beside "N" and "J" that the sort
        // orders have to place.
        if (Erledigt)
            query.param(QStringLiteral("E")).setText(QString::fromLatin1(Erledigt));
        query.param(QStringLiteral("A")).setDateTime(TDateTime::fromDate(Angelegt));
        query.param(QStringLiteral("B")).setInt(Owner);
        query.param(QStringLiteral("PR")).setInt(Privat);
        query.execute();
    }
    QStringList Liste(TToDoFilter F)
    {
        F.Bearbeiter = Anna;
        TSqlWerte werte;
        const QString sql = ToDoBrowserSQL(F, werte);
        return KurzSpalte(sql, werte);
    }
    int Anna = 0, Ben = 0;
};

TEST_F(ToDoListe, SortOrdersOpenOnesAndOthersPrivateToDos)
{
    TToDoFilter prio;
    TToDoFilter erledigt;
    erledigt.Sortierung = 1;
    TToDoFilter offen;
    offen.NurNichtErledigt = true;
    // Priority, title; then the done mark in descending order: "N" before "J", and a to-do
    // without a mark last (Firebird puts NULL last when sorting in descending order).
    EXPECT_EQ(Liste(prio), (QStringList{"Abrechnung", "Einkauf", "Zahnarzt"}));
    EXPECT_EQ(Liste(erledigt), (QStringList{"Zahnarzt", "Abrechnung", "Einkauf"}));
    // A missing mark counts as open: only Abrechnung with its "J" drops out, and priority 1 still
    // comes before 2.
    EXPECT_EQ(Liste(offen), (QStringList{"Einkauf", "Zahnarzt"}));
}

TEST_F(ToDoListe, DiaryEntryWithoutTitleTakesTheBeginningOfItsText)
{
    Tam_TagebuchEingabe &dialog = am_TagebuchEingabe();
    // Ten characters more than the 60 a title takes from the text, so the check below sees the
    // cut.
    const QString text = QString(70, u'x');
    // Queued before Anlegen(), which returns only once the dialog is closed; the lambda runs in
    // the dialog's event loop, while the locals it refers to still exist.
    QTimer::singleShot(0, [&] {
        dialog.ed_Datum->SetDate(TDateTime::fromDate(QDate(2026, 5, 4)));
        dialog.me_Bem->setPlainText(text);
        dialog.ax_OK->trigger();
        // If OK leaves the dialog open, cancelling closes it, so the test fails on the id instead
        // of hanging.
        if (dialog.isVisible())
            dialog.ax_Cancel->trigger();
    });
    const int id = dialog.Anlegen();
    ASSERT_NE(id, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_TAGEBUCH WHERE ID=%1").arg(id)).toString(), text.left(60));
    EXPECT_EQ(Committed(QStringLiteral("SELECT CAST(ZEIT AS DATE) FROM QJ_TAGEBUCH WHERE ID=%1").arg(id)).toDate(),
              QDate(2026, 5, 4));
}

TEST_F(ToDoListe, SearchTextsThatMatchNothingFindNothingWithoutAnError)
{
    const struct {
        const char *name;
        Td_cxBrowserY &list;
    } windows[] = {{"to-dos", am_ToDoBrowser()}, {"diary", am_TagebuchBrowser()}, {"appointments", am_TerminBrowser()}};
    for (const auto &w : windows) {
        w.list.show();
        ProcessPosted();
        // The long text must not raise an error, and the quoted one must be searched for
        // literally: pasted into the statement, its quote would end the literal and the OR would
        // match rows.
        for (const QString &text : {QString(300, u'A'), QStringLiteral("x' OR '1'='1")}) {
            SCOPED_TRACE(std::string(w.name) + ": " + text.left(20).toStdString());
            w.list.SuchText = text;
            EXPECT_NO_THROW(w.list.LoadData());
            EXPECT_TRUE(w.list.dt.isOpen());
            EXPECT_EQ(w.list.dt.recordCount(), 0);
        }
        w.list.SuchText = QStringLiteral("Z");
        w.list.LoadData();
        // Shows that the zeros above do not come from a search that never matches: of the seeded
        // titles only Zahnarzt contains a Z.
        EXPECT_EQ(w.list.dt.recordCount(), std::string(w.name) == "to-dos" ? 1 : 0) << "the search still finds";
    }
}

// Runs Work once the dialog shows.
void BeiToDoDialog(Td_FormF2 &Dialog, std::function<void()> Work)
{
    // On the heap, because this function returns before the dialog opens.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &Dialog, Work] {
        if (!Dialog.isVisible())
            return;
        // Stopped before Work(), which would otherwise be entered again if it runs events while
        // the dialog is still visible. The timer is emitting its signal here, hence deleteLater()
        // and not delete.
        timer->stop();
        timer->deleteLater();
        Work();
    });
    timer->start(10);
}

TEST_F(ToDoListe, PriorityIsStoredAsItsShortCodeAndShownWithItsText)
{
    {
        // Code list 24 as a new database has it, with ids other than the short codes.
        FbQuery query(tr());
        // Moves the generator past the ids 1 to 4 that SetUp() inserted by hand.
        query.setSql(QStringLiteral("SET GENERATOR QJ_TODO TO 100"));
        query.execute();
        query.setSql(QStringLiteral("DELETE FROM QJ_UNIVERS WHERE TITEL_ID=24"));
        query.execute();
        query.setSql(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (:ID, 24, :K, :B)"));
        const std::pair<const char *, const char *> eintraege[] = {
            {"0", "Sofort erledigen"}, {"1", "Bald erledigen"}, {"2", "Irgendwann erledigen"}, {"9", "Nie erledigen"}};
        // Key 9 gets the id 604, so storing the row's id instead of its KURZ would fail the checks
        // below.
        int id = 601;
        for (const auto &[kurz, bez] : eintraege) {
            query.param(QStringLiteral("ID")).setInt(id++);
            query.param(QStringLiteral("K")).setText(QString::fromLatin1(kurz));
            query.param(QStringLiteral("B")).setText(QString::fromLatin1(bez));
            query.execute();
        }
        tr().commit();
    }
    Tam_ToDoEingabe &dialog = am_ToDoEingabe();
    // An ordinary key, the key "0", which must not pass for empty, and no priority at all.
    for (const auto &[kurz, prio] : {std::pair{"Steuer", "9"}, {"Sofort", "0"}, {"Ohne", ""}}) {
        SCOPED_TRACE(kurz);
        BeiToDoDialog(dialog, [this, &dialog, kurz, prio] {
            dialog.ed_Kurz->setText(QString::fromLatin1(kurz));
            dialog.cb_Prio->SetKey(QString::fromLatin1(prio));
            Ok(dialog);
        });
        const int id = dialog.Anlegen();
        ASSERT_NE(id, 0);
        const QVariant gespeichert = Committed(QStringLiteral("SELECT PRIO FROM QJ_TODO WHERE ID=%1").arg(id));
        // For Ohne an invalid or empty value passes but a 0 does not, which keeps "no priority"
        // apart from the key 0.
        EXPECT_EQ(gespeichert.isValid() ? gespeichert.toString() : QString(), QString::fromLatin1(prio));
        // Opened again, the dialog shows it.
        BeiToDoDialog(dialog, [&dialog, prio] {
            EXPECT_EQ(dialog.cb_Prio->Key(), QString::fromLatin1(prio));
            dialog.ax_Cancel->trigger();
        });
        dialog.Bearbeiten(id);
    }
    EXPECT_GE(dialog.cb_Prio->findText(QStringLiteral("9 - Nie erledigen")), 0);
    const int steuer = Committed(QStringLiteral("SELECT ID FROM QJ_TODO WHERE KURZ='Steuer'")).toInt();

    Tam_rvToDoKarte karte(nullptr);
    karte.ZeigeToDo(steuer);
    EXPECT_TRUE(karte.rv->toPlainText().contains(QStringLiteral("9 - Nie erledigen"))) << karte.rv->toPlainText().toStdString();

    Tam_ToDoBrowser &browser = am_ToDoBrowser();
    browser.show();
    ProcessPosted();
    browser.cx_NurNichtErledigt->setChecked(false);
    browser.cb_Filter_Prio->SetKey(QStringLiteral("9"));
    browser.LoadData();
    ASSERT_EQ(browser.dt.recordCount(), 1);
    const int spalte = browser.gv->FindColumn(QStringLiteral("PRIO"));
    EXPECT_EQ(browser.gv->model()->index(0, spalte).data().toString(), QStringLiteral("9 - Nie erledigen"));
    EXPECT_EQ(browser.gv->model()->headerData(spalte, Qt::Horizontal).toString(), QStringLiteral("Priorität"));
    browser.cb_Filter_Prio->SetKey(QStringLiteral("1"));
    browser.LoadData();
    // Abrechnung counts although it is done, since the open-only box is off; Geheim has priority 1
    // too but stays hidden.
    EXPECT_EQ(browser.dt.recordCount(), 2) << "Abrechnung and Einkauf";

    Tam_rvToDoListe liste(nullptr);
    // Lets the card's queued start-up work run first, so that it cannot overwrite the filters set
    // next.
    QCoreApplication::processEvents();
    // The opposite sense of the browser's box: unchecked leaves the done to-dos out.
    liste.cx_Erledigt->setChecked(false);
    liste.cb_Filter_Prio->SetKey(QStringLiteral("9"));
    liste.Refresh();
    const QString text = liste.rv->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Steuer")));
    EXPECT_TRUE(text.contains(QStringLiteral("9 - Nie erledigen")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zahnarzt")));
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

TEST_F(ToDoListe, Pictures)
{
    if (qEnvironmentVariableIsEmpty("ORGA_SHOTS"))
        GTEST_SKIP() << "ORGA_SHOTS names no folder for the pictures";
    const QString folder = qEnvironmentVariable("ORGA_SHOTS");
    auto bild = [&](QWidget &Fenster, const QString &Name) {
        Fenster.resize(1100, 600);
        Fenster.show();
        ProcessPosted();
        Fenster.grab().save(folder + u'/' + Name + QStringLiteral(".png"));
        QFont gross = Fenster.font();
        gross.setPointSize(15);
        Fenster.setFont(gross);
        ProcessPosted();
        Fenster.grab().save(folder + u'/' + Name + QStringLiteral("-gross.png"));
    };
    bild(am_ToDoBrowser(), QStringLiteral("ToDo"));
    bild(am_TagebuchBrowser(), QStringLiteral("Tagebuch"));
    bild(am_TerminBrowser(), QStringLiteral("Termine"));
}

}  // namespace
