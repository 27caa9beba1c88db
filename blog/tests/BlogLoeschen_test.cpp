// The blog's deletes while another workstation holds one of the rows: a category with its
// sub-categories and a template set are deleted whole or not at all, and nothing of a refused
// delete is committed by a later action.

#include "blog_Baum.h"
#include "dm_Blog.h"

#include "FbError.h"
#include "TestApplication.h"
#include "support/BlogTest.h"
#include "vz7_Baum.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

#include <QAction>

#include <memory>
#include <optional>

namespace {

const auto *const blogLoeschenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class BlogDeletes : public BlogTest {
protected:
    void SetUp() override
    {
        BlogTest::SetUp();
        KleinerBlog();
        Halter.emplace(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::NoWait,
                       FbAccess::ReadWrite);
        Window = std::make_unique<Tam_BlogBaum>();
        Window->RefreshData();
    }
    // Another workstation's uncommitted change of one row, held until Freigeben.
    void Halten(const QString &SQL)
    {
        FbQuery query(*Halter);
        query.setSql(SQL);
        query.execute();
    }
    void Freigeben() { RollbackIfActive(*Halter); }
    void TearDown() override
    {
        Window.reset();
        Halter.reset();
        BlogTest::TearDown();
    }
    int Zahl(const QString &SQL) { return Committed(SQL).toInt(); }
    int Kategorien() { return Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGK")); }
    // "Löschen" of the tree on the category Id, answered with Yes.
    void KategorieLoeschen(int Id)
    {
        ASSERT_TRUE(Window->Baum->SelectID(Id));
        ui->queueAnswer(UserInteraction::Button::Yes);
        Window->ax_Del->trigger();
    }
    int ActiveWrites() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }

    std::optional<FbTransaction> Halter;
    std::unique_ptr<Tam_BlogBaum> Window;
};

TEST_F(BlogDeletes, CategoryWithSubCategoriesIsDeletedWholeAfterOneQuestionOrNotAtAll)
{
    // "Aktuelles", the second child of "Start", is held: the delete of "Start" fails in the middle.
    Halten(QStringLiteral("UPDATE QJ_BLOGK SET TITEL='x' WHERE ID=%1").arg(Aktuell));
    const int vorher = Kategorien();
    ui->messages.clear();
    KategorieLoeschen(Start);
    // One question naming the three categories and the three entries assigned to them.
    ASSERT_GE(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, "Wollen Sie den Eintrag löschen?\rMit ihm werden 3 Kategorien gelöscht; 3 "
                                    "Blog-Einträge verlieren ihre Zuordnung zu ihnen.");
    EXPECT_TRUE(ui->messages.last().text.contains(FbError::recordLockedMessage()));
    EXPECT_EQ(Kategorien(), vorher);
    QTreeWidgetItem *knoten = nullptr;
    TvzkBaumObj *obj = nullptr;
    EXPECT_TRUE(Window->Baum->FindID(Ueber, knoten, obj));

    // Once the row is free the same delete takes the whole subtree and leaves the rest saved.
    Freigeben();
    KategorieLoeschen(Start);
    EXPECT_EQ(Kategorien(), vorher - 3);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGG WHERE BLOGK_ID IN (%1, %2, %3)").arg(Start).arg(Ueber).arg(Aktuell)), 0);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOG")), 5);
    EXPECT_EQ(Window->Baum->topLevelItemCount(), 1);
    EXPECT_EQ(ActiveWrites(), 0);
}

TEST_F(BlogDeletes, RefusedTemplateSetDeleteLeavesNothingForTheNextActionToCommit)
{
    for (const char *set : {"A", "B"})
        for (const char *datei : {"/seite.php", "/css/stil.css"})
            Schreibe(quelle.path() + u'/' + QLatin1String(set) + QLatin1String(datei), QStringLiteral("x\n"));
    ASSERT_EQ(dmBlog().ImportTemplateSets(quelle.path()), 4);
    const int b = Zahl(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=61 AND KURZ='B'"));
    Halten(QStringLiteral("UPDATE QJ_UNIVERS SET BEZ='x' WHERE ID=%1").arg(b));

    ui->queueAnswer(UserInteraction::Button::Yes);
    try {
        dmBlog().DeleteTemplateSet(b);
        ADD_FAILURE() << "the held set was deleted";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isLockConflict());
        EXPECT_TRUE(e.message().startsWith(FbError::recordLockedMessage())) << qPrintable(e.message());
    }
    Freigeben();
    const QString dateienVonB = QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGT WHERE TEMPLATE_ID=%1").arg(b);
    EXPECT_EQ(Zahl(dateienVonB), 2);

    // The next, unrelated action commits nothing of the refused delete.
    KategorieLoeschen(Intern);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGK WHERE ID=%1").arg(Intern)), 0);
    EXPECT_EQ(Zahl(dateienVonB), 2);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS WHERE ID=%1").arg(b)), 1);
    EXPECT_EQ(ActiveWrites(), 0);
}

}  // namespace
