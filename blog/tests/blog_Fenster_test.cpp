// The blog's windows on the small blog: the category tree saves moves and deletions, the entry
// editor's save rules and copies, the filters of the entries list, the author dialog and the
// template-set import.

#include "blog_AutorenEingabe.h"
#include "blog_Baum.h"
#include "blog_EintraegeBrowser.h"
#include "blog_EintraegeEingabe.h"
#include "blog_Templates.h"

#include "TestApplication.h"
#include "dFormF2.h"
#include "dm_Recht.h"
#include "support/BlogTest.h"
#include "vz7_Baum.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

// Drives the blog's dialogs and lists as a user would and checks the result in the database. SetUp
// calls KleinerBlog before each test, so the expected IDs and counts refer to that small blog. An
// entry or author dialog blocks until it closes, so Modal queues the user's steps first, and the
// test goes on with the ID the dialog returns. Prompts and messages run through ui: answers are
// queued before the action that asks for them, and texts are read afterwards.
const auto *const blogFensterApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class BlogWindows : public BlogTest {
protected:
    void SetUp() override
    {
        BlogTest::SetUp();
        KleinerBlog();
    }
    // Runs Work while the dialog shows, then cancels it when it is still open.
    template <class Dialog, class Run>
    static int Modal(Dialog &D, const std::function<void(Dialog &)> &Work, Run Start)
    {
        // The timer must be queued before Start, which blocks in the dialog's own event loop and
        // runs the steps from there. The cancel lets Start return when Work ends with a refused
        // OK; without it the test would hang. D is held by reference and has to outlive the call,
        // while Work is copied.
        QTimer::singleShot(0, [&D, Work] {
            Work(D);
            if (D.isVisible())
                D.ax_Cancel->trigger();
        });
        return Start();
    }
    // setText alone emits neither textEdited nor editingFinished. Both are emitted by hand, in the
    // order that typing and leaving the field would give, so that slots waiting for user input run
    // too.
    static void Eingabe(QLineEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->setText(Text);
        emit Edit->textEdited(Text);
        emit Edit->editingFinished();
    }
    // Returns the IDs in row order, so comparing with a list checks the sorting as well as the
    // selection.
    QList<int> Liste(const TBlogEintragFilter &F)
    {
        FbQuery q(tr());
        TSqlWerte werte;
        q.setSql(BlogEintraegeSQL(F, QString(), werte));
        // Neither 0 (no category filter) nor the OhneKategorie key (entries without a category) is
        // the ID of a category, so there is nothing to bind for them.
        if (F.Kategorie != 0 && F.Kategorie != F.OhneKategorie)
            q.param(QStringLiteral("KAT")).setInt(F.Kategorie);
        // Only a positive value is an author's ID. 0 switches the filter off and -1 is a choice of
        // its own that needs no parameter.
        if (F.Autor > 0)
            q.param(QStringLiteral("AUTOR")).setInt(F.Autor);
        if (F.MitZeitraum) {
            q.param(QStringLiteral("VON")).setDate(F.Von);
            q.param(QStringLiteral("BIS")).setDate(F.Bis);
        }
        QList<int> ids;
        for (q.execute(); !q.eof(); q.next())
            ids.append(q.field(QStringLiteral("ID")).asInt());
        return ids;
    }
    // toInt turns a NULL into 0, so an expected 0 is conclusive only for something that cannot be
    // NULL, such as COUNT(*).
    int Zahl(const QString &SQL) { return Value(SQL).toInt(); }
};

TEST_F(BlogWindows, TreeShowsTheCategoriesAndSavesAMoveAndADeletion)
{
    Tam_BlogBaum window;
    window.RefreshData();
    ASSERT_EQ(window.Baum->topLevelItemCount(), 2);
    EXPECT_EQ(window.Baum->topLevelItem(0)->childCount(), 2);
    // Nothing was selected by the test: loading alone puts the selection on the first root.
    EXPECT_EQ(window.Baum->GetSelectedID(), Start);
    QCoreApplication::processEvents();  // the card follows the selection
    window.Baum->expandAll();
    window.resize(900, 500);
    window.grab().save(QStringLiteral("/work/shots/h47/blog_baum.png"));

    // "Intern" below "Aktuelles": parent, level and path are saved with the tree.
    QTreeWidgetItem *intern = nullptr, *aktuell = nullptr;
    TvzkBaumObj *obj = nullptr;
    // MoveKnoten works on tree items and not on IDs, so both items are looked up first. ASSERT
    // stops the test before a null item could be moved.
    ASSERT_TRUE(window.Baum->FindID(Intern, intern, obj));
    ASSERT_TRUE(window.Baum->FindID(Aktuell, aktuell, obj));
    window.Baum->MoveKnoten(intern, aktuell, TvzkBaum::TAttachMode::LetztesKind);
    // Ends the test's own transaction if one is open, so that the selects below start in a new
    // one.
    CommitIfActive(tr());
    EXPECT_EQ(Zahl(QStringLiteral("SELECT VATER_ID FROM QJ_BLOGK WHERE ID=%1").arg(Intern)), Aktuell);
    // Levels count from 0 at the root: Start is 0, Aktuelles 1, and Intern below it 2.
    EXPECT_EQ(Zahl(QStringLiteral("SELECT EBENE FROM QJ_BLOGK WHERE ID=%1").arg(Intern)), 2);
    // -1 marks a category without a parent; the move must leave the other root as it was.
    EXPECT_EQ(Zahl(QStringLiteral("SELECT VATER_ID FROM QJ_BLOGK WHERE ID=%1").arg(Start)), -1);
    // UNTEREBENE holds the IDs of the direct children, each followed by a semicolon, so the new
    // parent's row has to change along with the moved one.
    EXPECT_EQ(Value(QStringLiteral("SELECT UNTEREBENE FROM QJ_BLOGK WHERE ID=%1").arg(Aktuell)).toString(),
              QStringLiteral("%1;").arg(Intern));
    // LFDNR follows the order of the tree, in which a child comes after its parent.
    EXPECT_GT(Zahl(QStringLiteral("SELECT LFDNR FROM QJ_BLOGK WHERE ID=%1").arg(Intern)),
              Zahl(QStringLiteral("SELECT LFDNR FROM QJ_BLOGK WHERE ID=%1").arg(Aktuell)));

    // Deleting "Aktuelles" takes its assignments with it.
    ASSERT_TRUE(window.Baum->SelectID(Aktuell));
    // The confirmation is asked inside the trigger call, so the answer has to be waiting before
    // it.
    ui->queueAnswer(UserInteraction::Button::Yes);
    window.ax_Del->trigger();
    CommitIfActive(tr());
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGK WHERE ID=%1").arg(Aktuell)), 0);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGG WHERE BLOGK_ID=%1").arg(Aktuell)), 0);
}

// Publishing without a local target opens the blog settings; with rights management on only in
// the administrator mode, which the administrator password opens.
TEST_F(BlogWindows, PublishingWithoutATargetOpensTheSettingsOnlyForTheAdministrator)
{
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (9501, 'B', 'Anna', 'J')"));
    dmPAR().SetBool(QStringLiteral("MITRECHTEVERWALTUNG"), true);
    Datenbank().SetBearbeiterID(9501);
    // These three conditions make the case: rights management on, administrator mode off, no
    // target folder. If one failed, the checks below could pass or fail for another reason.
    ASSERT_TRUE(dmRecht().RechteverwaltungAktiv());
    ASSERT_FALSE(dmRecht().AdminModus());
    ASSERT_TRUE(dmBlog().LocalTarget().isEmpty());
    QStringList gezeigt;
    // The settings dialog would block the call that opens it, and in the first run it must not
    // appear at all. A repeating timer copes with both: every 20 ms it looks for a visible modal
    // dialog, notes its name and cancels it, so gezeigt ends up with what was really shown.
    QTimer schliesser;
    schliesser.setInterval(20);
    QObject::connect(&schliesser, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<Td_FormF2 *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            gezeigt << dialog->objectName();
            dialog->ax_Cancel->trigger();
        }
    });
    schliesser.start();
    Tam_BlogBaum window;
    window.RefreshData();

    // No input is queued, so the password prompt ends in the refusal message and no dialog opens.
    window.ax_BaumToTemplateAllesExecute();
    EXPECT_EQ(gezeigt, QStringList());
    EXPECT_EQ(ui->prompts, QStringList{QStringLiteral("Geben Sie das Administratorpasswort ein.")});
    EXPECT_EQ(Meldungen().last(), QStringLiteral("Das eingegebene Passwort ist falsch."));

    // With this input waiting, the same call gets past the prompt, and the timer notes exactly one
    // dialog.
    ui->queueInput(QStringLiteral("946"));
    window.ax_BaumToTemplateAllesExecute();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("am_ParGlobal_Blog")});
    // The mode belongs to dmRecht() and does not end with the window, so it is switched off for
    // whatever runs next.
    dmRecht().SetAdminModus(false);
}

TEST_F(BlogWindows, EntryEditorFillsTheShortNameAndStampsTheSave)
{
    Tam_BlogEintraegeEingabe dialog;
    const int id = Modal<Tam_BlogEintraegeEingabe>(
        dialog,
        [&](Tam_BlogEintraegeEingabe &d) {
            EXPECT_EQ(d.windowTitle(), "Blog-Eintrag anlegen");
            // The category passed to EditEntry is already ticked in a new entry.
            EXPECT_EQ(d.MarkierteKategorien(), QList<int>({Aktuell}));
            d.me_Titel->setPlainText(QStringLiteral("Elternabend im Mai\nzweite Zeile"));
            // The first OK does not save: it fills the empty short name with the first line of the
            // title and leaves the dialog open, so that the user sees the proposal. The second OK
            // saves.
            d.ax_OK->trigger();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.ed_Betrifft->text(), "Elternabend im Mai");
            // A teaser of nothing but spaces counts as empty and is stored as NULL, which is
            // checked after the save.
            d.me_Aufmacher->setPlainText(QStringLiteral("   "));
            d.grab().save(QStringLiteral("/work/shots/h47/blog_eintrag.png"));
            d.ax_OK->trigger();
        },
        [&] { return dialog.EditEntry(0, Aktuell, int(TDateTime::encodeDate(2026, 5, 20).value())); });
    // A cancelled dialog returns 0, so this also proves that the second OK closed it by saving.
    ASSERT_NE(id, 0);
    CommitIfActive(tr());
    EXPECT_EQ(Value(QStringLiteral("SELECT BETRIFFT FROM QJ_BLOG WHERE ID=%1").arg(id)).toString(), "Elternabend im Mai");
    EXPECT_EQ(Value(QStringLiteral("SELECT DATUM FROM QJ_BLOG WHERE ID=%1").arg(id)).toDate(), QDate(2026, 5, 20));
    EXPECT_TRUE(Value(QStringLiteral("SELECT AUFMACHER FROM QJ_BLOG WHERE ID=%1").arg(id)).isNull());
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGG WHERE BLOG_ID=%1 AND BLOGK_ID=%2").arg(id).arg(Aktuell)), 1);
    // The save is newer than any publication stamp taken before it: the next run publishes it.
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOG WHERE ID=%1 AND ERSTELLTAM > TIMESTAMP '2026-05-04 00:00'")
                       .arg(id)),
              1);
}

TEST_F(BlogWindows, HeadOnlyCopyKeepsTitleAndCategoriesWithoutTeaserAndText)
{
    Tam_BlogEintraegeEingabe dialog;
    const int id = Modal<Tam_BlogEintraegeEingabe>(
        dialog,
        [&](Tam_BlogEintraegeEingabe &d) {
            EXPECT_EQ(d.windowTitle(), "Blog-Eintrag kopieren");
            // One OK is enough here, unlike for a new entry. Were it refused, Modal would cancel
            // and the ID would be 0.
            d.ax_OK->trigger();
        },
        [&] { return dialog.CopyEntry(Fest, 0, true, 0); });
    ASSERT_NE(id, 0);
    // The copy must be a row of its own and not the source saved again.
    ASSERT_NE(id, Fest);
    CommitIfActive(tr());
    EXPECT_EQ(Value(QStringLiteral("SELECT TITEL FROM QJ_BLOG WHERE ID=%1").arg(id)).toString(), "Fest <Sommer>");
    EXPECT_EQ(Zahl(QStringLiteral("SELECT ERSTELLTVON FROM QJ_BLOG WHERE ID=%1").arg(id)), Autor);
    EXPECT_TRUE(Value(QStringLiteral("SELECT AUFMACHER FROM QJ_BLOG WHERE ID=%1").arg(id)).isNull());
    EXPECT_TRUE(Value(QStringLiteral("SELECT TEXT FROM QJ_BLOG WHERE ID=%1").arg(id)).isNull());
    // Fest is in two categories, and both assignments go with the copy although its texts do not.
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGG WHERE BLOG_ID=%1").arg(id)), 2);
}

TEST_F(BlogWindows, EntryFiltersOfCategoryAuthorAndPeriod)
{
    TBlogEintragFilter f;
    // The key has to be set before the category is compared with it, in the SQL as well as in
    // Liste.
    f.OhneKategorie = dmBlog().NoCategoryKey();
    EXPECT_EQ(Liste(f).size(), 5);
    f.Kategorie = f.OhneKategorie;
    EXPECT_EQ(Liste(f), QList<int>({Fahrt, Heute}));
    f.Kategorie = Aktuell;
    // Geheim is listed here although the generated site leaves it out: the editor's list also
    // shows blocked entries.
    EXPECT_EQ(Liste(f), QList<int>({Fest, Geheim, Laterne}));
    f.Kategorie = 0;
    // -1 finds the four entries that the author's own filter below does not, and the two results
    // add up to the five of the unfiltered list.
    f.Autor = -1;
    EXPECT_EQ(Liste(f), QList<int>({Fahrt, Heute, Geheim, Laterne}));
    f.Autor = Autor;
    EXPECT_EQ(Liste(f), QList<int>({Fest}));
    // The author filter is cleared first, since it would otherwise narrow the period as well.
    f.Autor = 0;
    f.MitZeitraum = true;
    // Fest is dated 1 May 2026, so its place in the result shows that the first day of the period
    // is included.
    f.Von = TDateTime::encodeDate(2026, 5, 1);
    f.Bis = TDateTime::encodeDate(2026, 5, 31);
    EXPECT_EQ(Liste(f), QList<int>({Heute, Fest}));
}

TEST_F(BlogWindows, AuthorNeedsAShortNameAndIsAnAddressOfKindU)
{
    Tam_BlogAutorenEingabe dialog;
    const int id = Modal<Tam_BlogAutorenEingabe>(
        dialog,
        [&](Tam_BlogAutorenEingabe &d) {
            EXPECT_EQ(d.windowTitle(), "Autor anlegen");
            // Without a short name OK is refused with a message, and the dialog stays open for the
            // correction.
            d.ax_OK->trigger();
            EXPECT_TRUE(d.isVisible());
            Eingabe(d.ed_Kurz, QStringLiteral("Max Feder"));
            Eingabe(d.ed_Arbeit, QStringLiteral("Stadtanzeiger"));
            d.ax_OK->trigger();
        },
        [&] { return dialog.EditAuthor(0); });
    ASSERT_NE(id, 0);
    // Exactly one message: the refused OK gives it, the successful one adds none.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("Kurzname / Signum")));
    CommitIfActive(tr());
    // The test never enters a kind; the dialog sets U itself.
    EXPECT_EQ(Value(QStringLiteral("SELECT ART FROM QJ_ADR WHERE ID=%1").arg(id)).toString(), "U");
    EXPECT_EQ(Value(QStringLiteral("SELECT ARBEIT FROM QJ_ADR WHERE ID=%1").arg(id)).toString(), "Stadtanzeiger");
}

// The author dialog checks as the address input does: a short name another author has is
// refused and the dialog stays open.
TEST_F(BlogWindows, AnAuthorsShortNameIsUniqueAmongAuthors)
{
    // Committed before the dialog opens, so that the uniqueness check can see the row from another
    // transaction.
    Exec(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (9601, 'U', 'Max Feder')"));
    tr().commit();
    Tam_BlogAutorenEingabe dialog;
    const int id = Modal<Tam_BlogAutorenEingabe>(
        dialog,
        [&](Tam_BlogAutorenEingabe &d) {
            // The spelling differs from the stored name only in case, so the refusal shows that
            // the comparison ignores case.
            Eingabe(d.ed_Kurz, QStringLiteral("max feder"));
            d.ax_OK->trigger();
            EXPECT_TRUE(d.isVisible());
            Eingabe(d.ed_Kurz, QStringLiteral("Moritz Feder"));
            d.ax_OK->trigger();
        },
        [&] { return dialog.EditAuthor(0); });
    ASSERT_NE(id, 0);
    ASSERT_EQ(ui->messages.size(), 1);
    // The message quotes the name as typed, not as stored.
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Es gibt bereits eine Adresse mit dem Kurznamen \rmax feder"));
    CommitIfActive(tr());
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE UPPER(KURZ)='MAX FEDER'")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=%1").arg(id)).toString(), "Moritz Feder");
}

TEST_F(BlogWindows, SearchTextsThatMatchNothingFindNothingWithoutAnError)
{
    Tam_BlogTemplates templates;
    Tam_BlogEintraegeBrowser eintraege;
    // Both windows are held through their common base, so one loop can run the same searches on
    // either.
    const struct {
        const char *name;
        Td_cxBrowserY &list;
    } windows[] = {{"templates", templates}, {"entries", eintraege}};
    for (const auto &w : windows) {
        w.list.show();
        QCoreApplication::processEvents();
        // The first text is 300 characters long. The second contains quotes that have to be
        // searched for as characters: if they ended the literal, the OR would be true for every
        // row and the count would not stay 0.
        for (const QString &text : {QString(300, u'A'), QStringLiteral("x' OR '1'='1")}) {
            SCOPED_TRACE(std::string(w.name) + ": " + text.left(20).toStdString());
            w.list.SuchText = text;
            EXPECT_NO_THROW(w.list.LoadData());
            // An open dataset shows that the 0 below comes from a query that ran and not from a
            // load that gave up.
            EXPECT_TRUE(w.list.dt.isOpen());
            EXPECT_EQ(w.list.dt.recordCount(), 0);
        }
    }
}

TEST_F(BlogWindows, TemplateImportNamesTheNumberOfFiles)
{
    // Four files in A and five in B make the nine of the message; the one in a subfolder and the
    // .txt file count too.
    for (const char *datei : {"A/eins.php", "A/zwei.php", "A/css/drei.css", "A/vier.txt", "B/a.php", "B/b.php", "B/c.php",
                              "B/d.php", "B/e.php"})
        Schreibe(quelle.path() + u'/' + QString::fromLatin1(datei), QStringLiteral("x\n"));
    Tam_BlogTemplates window;
    window.ImportTemplatesFrom(quelle.path());
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, "9 Dateien importiert.");
}

}  // namespace
