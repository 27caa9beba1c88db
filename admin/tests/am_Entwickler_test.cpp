#include "am_Entwickler.h"

#include "DefinitionDatabase.h"
#include "FbError.h"
#include "FbGridView.h"
#include "ProgramDefinition.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(TjqnFIBQuery, RefusesAMissingPartAndReadsEveryRow)
{
    DefinitionCopy db = DefinitionDatabase::freshCopy();
    TjqnFIBQuery query;
    const struct {
        const char *why;
        std::function<void()> set;
    } steps[] = {{"Database leer", [&] { query.SetSQL(QStringLiteral("select * from RDB$RELATIONS")); }},
                 {"Transaktion leer", [&] { query.SetDatabase(db.connection.get()); }},
                 {"", [&] { query.SetTransaction(db.transaction.get()); }}};
    for (const auto &step : steps) {
        step.set();
        if (QByteArray(step.why).isEmpty())
            break;
        try {
            query.Open();
            ADD_FAILURE() << "opened without " << step.why;
        } catch (const FbError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(step.why));
        }
    }
    query.Open();
    EXPECT_TRUE(query.Data().allFetched());
    EXPECT_EQ(query.Data().recordCount(), db.value(QStringLiteral("select count(*) from RDB$RELATIONS")).toInt());
    query.SetSQL(QStringLiteral(" "));
    EXPECT_FALSE(query.Active());
    EXPECT_THROW(query.Open(), FbError);
}

class DeveloperFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        db = DefinitionDatabase::freshCopy();
        db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (100000, 'ENTW_A', 'a')"));
        db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (100001, 'ENTW_B', 'b')"));
        db.commit();
        ReadProgramDefinition(def);
        frame = std::make_unique<TjqnFIBDBInfoFrame>(*db.connection);
        frame->SetDef(&def);
    }
    void TearDown() override
    {
        frame.reset();
    }

    DefinitionCopy db;
    TJqnFIBDef def;
    std::unique_ptr<TjqnFIBDBInfoFrame> frame;
};

TEST_F(DeveloperFrame, ListsTheTablesFindsThemAndShowsTheirRows)
{
    EXPECT_FALSE(frame->lvTabellen->findItems(QStringLiteral("QJ_PAR"), Qt::MatchExactly, 0).isEmpty());
    frame->edSuch->setText(QStringLiteral("j_pa"));
    EXPECT_EQ(frame->Tabelle(), QStringLiteral("QJ_PAR"));
    frame->pcTabelle->setCurrentIndex(1);
    ASSERT_TRUE(frame->qTabelle.isOpen());
    frame->qTabelle.fetchAll();
    EXPECT_EQ(frame->qTabelle.recordCount(), db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt());
    EXPECT_GT(frame->lvFelder->topLevelItemCount(), 2);
}

TEST_F(DeveloperFrame, DeletingRowsAndTheSqlEditorNeedTheAdministratorMode)
{
    // The rights module reads the program's connection.
    Datenbank().dbMandant.Connection().setParams(TestDatabase::embeddedParams(db.path));
    Datenbank().dbMandant.Connection().attach();
    // Made first: it stores its missing settings keys.
    ASSERT_FALSE(dmRecht().AdminModus());
    ScopedHeadless ui;
    frame->SelectTable(QStringLiteral("QJ_PAR"));
    frame->pcTabelle->setCurrentIndex(1);
    frame->qTabelle.fetchAll();
    const int rows = db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt();
    frame->grDaten->setCurrentIndex(frame->grDaten->model()->index(frame->qTabelle.recordCount() - 2, 0));
    frame->acDelDatenExecute();
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt(), rows);

    frame->pcTabelle->setCurrentIndex(2);
    frame->mmSQL->setPlainText(QStringLiteral("delete from QJ_PAR"));
    frame->btnStartClick();
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt(), rows);
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_TRUE(ui->messages.first().text.contains(QStringLiteral("Administratormodus")));
    Datenbank().dbMandant.Close();
}

}  // namespace
