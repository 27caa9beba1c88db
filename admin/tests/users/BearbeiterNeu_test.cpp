// Two users made through "Neu" on a database as the first start leaves it (only the default
// user "Standardbearbeiter"), as a user makes them: the short name typed into the dialog and
// "Speichern" clicked. The list shows every user, its count agrees, and the default user keeps
// its row.

#include "AdressDialoge.h"
#include "InstalledDatabaseTest.h"
#include "MainForm.h"
#include "TestApplication.h"
#include "am_BearbeiterEingabe_2018.h"
#include "am_Bearbeiter_2012.h"
#include "fr_AdressenEigenschaften.h"
#include "FbGridView.h"
#include "ListWindowCore.h"
#include "vz7_Parameter.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const auto *const bearbeiterNeuApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class NewUsersOnAFreshDatabase : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        InstallAdressDialoge();
        setMainForm(&Main);
        Window = &am_Bearbeiter_2012();
        Window->PAR->DateiName = Settings.filePath(QStringLiteral("Orgadesk.ini"));
        Window->show();
        Settle();
    }
    void TearDown() override
    {
        InstalledDatabaseTest::TearDown();
        setMainForm(nullptr);
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // "Neu" in the window; in the dialog the short name typed over the proposal, then "Speichern".
    void Neu(const QString &Kurz)
    {
        Tam_BearbeiterEingabe_2018 &dialog = am_BearbeiterEingabe_2018();
        QTimer::singleShot(0, &dialog, [&dialog, Kurz] {
            QLineEdit *edit = dialog.Adresse->ed_Kurz;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, Kurz);
            dialog.bb_OK->click();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog.bb_Cancel->click();
            }
        });
        Window->ax_Neu->trigger();
        Settle();
    }
    // The short names in the list as its rows show them.
    QStringList ListenZeilen()
    {
        const QAbstractItemModel *model = Window->gv->model();
        int spalte = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == u"Bearbeiter")
                spalte = c;
        QStringList zeilen;
        for (int r = 0; r < model->rowCount(); ++r)
            zeilen << model->index(r, spalte).data().toString();
        return zeilen;
    }
    QStringList Gespeichert(const QString &Sql)
    {
        QStringList werte;
        FbQuery query(tr());
        query.setSql(Sql);
        for (query.execute(); !query.eof(); query.next())
            werte << query.field(0).asText();
        query.close();
        CommitIfActive(tr());
        return werte;
    }

    QWidget Main;
    QTemporaryDir Settings;
    Tam_Bearbeiter_2012 *Window = nullptr;
};

TEST_F(NewUsersOnAFreshDatabase, TwoNewUsersStandBesideTheDefaultUserInTheListItsCountAndTheDatabase)
{
    const QStringList vorher = Gespeichert(QStringLiteral("SELECT ID FROM QJ_ADR WHERE ART='B'"));
    ASSERT_EQ(vorher.size(), 1);
    EXPECT_EQ(ListenZeilen(), QStringList{QStringLiteral("Standardbearbeiter")});

    Neu(QStringLiteral("Anna"));
    Neu(QStringLiteral("Bernd"));

    // Ordered by short name as the server compares them.
    const QStringList alle{QStringLiteral("Anna"), QStringLiteral("Bernd"), QStringLiteral("Standardbearbeiter")};
    EXPECT_EQ(Gespeichert(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ART='B' ORDER BY KURZ")), alle);
    EXPECT_EQ(Gespeichert(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=") + vorher.first()),
              QStringList{QStringLiteral("Standardbearbeiter")})
        << "the default user keeps its row";
    EXPECT_EQ(ListenZeilen(), alle);
    EXPECT_EQ(Window->sb->PanelText(1), u"3");
}

}  // namespace
