// Cards of modules: the module rows of QJ_RVMODULE per role (made on first display, copied for
// a role, saved only into the user's own rows), the layout dialog (moving, hiding, "Speichern"
// and "Abbruch"), rendering by position, and the list-card bases.

#include "am_rvDesign.h"
#include "am_rvGrundlisteFIB.h"
#include "am_rvVorlage.h"

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "dm_Recht.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

namespace {

const auto *const rvVorlageApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A card of three modules: "Anschrift" (101), "Kontakt" (102) and "Bank" (103, hidden by
// default); each writes its caption as a heading and records that it rendered.
class ModulKarte : public Tam_rvVorlage {
public:
    explicit ModulKarte(QWidget *Parent = nullptr) : Tam_rvVorlage(Parent) {}
    // The base version runs first, then the modules are registered. The order of registration
    // gives the default positions 0, 1 and 2.
    void InitKarte() override
    {
        Tam_rvVorlage::InitKarte();
        for (auto [id, caption, visible] : {std::tuple(101, "Anschrift", true), std::tuple(102, "Kontakt", true),
                                            std::tuple(103, "Bank", false)}) {
            const QString text = QString::fromUtf8(caption);
            // The callback runs at later renderings, when the loop variables are gone, so it holds
            // its own copy of the text.
            AddModul(id, text, [this, text] {
                rendered.append(text);
                AddHeading(text);
            }, visible, 1);
        }
    }
    // The captions rendered by the last refresh.
    QStringList Render()
    {
        // Emptied first, because the callbacks append at each drawing.
        rendered.clear();
        Refresh();
        return rendered;
    }
    // Returns the card's own module, not a copy, so tests can change its position or visibility in
    // place. An unknown caption throws and thereby fails the test.
    TvzkrvModul &Modul(const QString &Caption)
    {
        for (const TvzkrvModulZeile &Zeile : sl_Module)
            if (Zeile.Modul->Caption == Caption)
                return *Zeile.Modul;
        throw std::runtime_error("no such module");
    }
    QStringList rendered;
};

class ModuleTest : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        // A fatal assertion in the base set-up merely returns from there, so this one has to stop
        // by itself before it uses the database.
        if (HasFatalFailure())
            return;
        // The fixture's connection lets go of the database file before the program's own
        // connection attaches to it.
        db.connection->detach();
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(TestDatabase::embeddedParams(db.path));
        connection.attach();
        FbQuery query(Datenbank().trMandant);
        anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("Anna"));
        bert = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("Bert"));
        // Only Anna gets a role, 5. Bert stays without one, and no user here has role 6. The
        // commit in Exec also stores the two new addresses, made in the same transaction.
        Exec({QStringLiteral("INSERT INTO QJ_ROLLE (ID, KURZ) VALUES (5, 'Leitung')"),
              QStringLiteral("INSERT INTO QJ_ROLLE (ID, KURZ) VALUES (6, 'Kasse')"),
              QStringLiteral("UPDATE QJ_ADR SET ROLLE_ID=5 WHERE ID=%1").arg(anna)});
        // Opening for writing creates an empty settings file; the temporary QFile closes it at
        // once.
        QFile(settings.filePath(QStringLiteral("orgadesk.ini"))).open(QIODevice::WriteOnly);
    }
    void TearDown() override
    {
        // The instances go before the base tear-down, while what the base class set up still
        // stands.
        SingleInstances::releaseAll();
        DefinitionTest::TearDown();
    }
    void LogIn(int User)
    {
        // The user must be set before the rights are loaded. The role that decides which layout a
        // card uses depends on this user.
        Datenbank().SetBearbeiterID(User);
        dmRecht().LoadRechte();
    }
    // Statements on the program's connection, committed.
    void Exec(const QStringList &Statements)
    {
        FbQuery query(Datenbank().trMandant);
        for (const QString &sql : Statements) {
            query.setSql(sql);
            query.execute();
        }
        CommitIfActive(Datenbank().trMandant);
    }
    // The stored layout of a role (0: the rows without a role) as "MODUL_ID:SICHTBAR:FOLGE".
    QStringList Layout(int Role)
    {
        FbQuery query(Datenbank().trMandant);
        query.setSql(QStringLiteral("SELECT MODUL_ID, SICHTBAR, FOLGE FROM QJ_RVMODULE WHERE QUELLE=1 AND ")
                     + (Role ? QStringLiteral("ROLLE_ID=%1").arg(Role) : QStringLiteral("ROLLE_ID IS NULL"))
                     + QStringLiteral(" ORDER BY MODUL_ID"));
        query.execute();
        QStringList rows;
        for (; !query.eof(); query.next())
            rows.append(query.field(0).asText() + u':' + query.field(1).asText() + u':' + query.field(2).asText());
        query.close();
        // Ends the transaction the query opened, so the helper doesn't hold one while the test
        // goes on.
        CommitIfActive(Datenbank().trMandant);
        return rows;
    }
    void StoreLayout(int Role, const QStringList &Rows)
    {
        QStringList statements;
        for (const QString &row : Rows) {
            // "101:J:0" splits into module id, visibility and position. Role 0 is written as NULL,
            // matching what Layout reads.
            const QStringList f = row.split(u':');
            statements.append(QStringLiteral("INSERT INTO QJ_RVMODULE (ID, MODUL_ID, SICHTBAR, FOLGE, QUELLE, ROLLE_ID) "
                                             "VALUES (GEN_ID(QJ_RVMODULE, 1), %1, '%2', %3, 1, %4)")
                                  .arg(f[0], f[1], f[2], Role ? QString::number(Role) : QStringLiteral("NULL")));
        }
        Exec(statements);
    }
    // Runs the card's layout dialog; Steps runs once the dialog is up.
    void Design(ModulKarte &Card, std::function<void(Tam_rvDesign &)> Steps)
    {
        am_rvDesign().PAR->DateiName = settings.filePath(QStringLiteral("orgadesk.ini"));
        // The dialog call below blocks, so the steps are queued beforehand and run from the
        // dialog's event loop. They must end by closing the dialog, or this helper would not
        // return.
        QTimer::singleShot(0, &am_rvDesign(), [Steps] { Steps(am_rvDesign()); });
        Card.ax_DesignExecute();
    }
    static void Select(Tam_rvDesign &Dialog, const QString &Caption)
    {
        const QList<QListWidgetItem *> items = Dialog.lb_Module->findItems(Caption, Qt::MatchExactly);
        // Exactly one match is required, as the first one is selected. A failure leaves this
        // helper, not the calling test.
        ASSERT_EQ(items.size(), 1);
        Dialog.lb_Module->setCurrentItem(items[0]);
    }
    static QStringList Listed(Tam_rvDesign &Dialog)
    {
        QStringList texts;
        for (int i = 0; i < Dialog.lb_Module->count(); ++i)
            texts.append(Dialog.lb_Module->item(i)->text());
        return texts;
    }

    ScopedHeadless ui;
    QTemporaryDir settings;
    int anna = 0;
    int bert = 0;
};

TEST_F(ModuleTest, FirstDisplayWithoutRoleMakesTheRowsWithoutRole)
{
    LogIn(bert);
    ModulKarte card;
    EXPECT_EQ(card.Render(), QStringList({QStringLiteral("Anschrift"), QStringLiteral("Kontakt")}));
    // The hidden module gets a row too, so it keeps its position and can be shown later.
    EXPECT_EQ(Layout(0), QStringList({QStringLiteral("101:J:0"), QStringLiteral("102:J:1"), QStringLiteral("103:N:2")}));
    EXPECT_TRUE(card.ax_Design->isVisible());
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0) << "the card only reads once the rows are in";

    ModulKarte again;
    again.Render();
    EXPECT_EQ(Layout(0).size(), 3) << "known modules make no new rows";
}

TEST_F(ModuleTest, ARoleTakesTheLayoutWithoutRoleNotAnotherRolesOne)
{
    // The layout of role 6 is a decoy. Had it been copied for role 5, "Anschrift" would be visible
    // at position 0.
    StoreLayout(6, {QStringLiteral("101:J:0"), QStringLiteral("102:N:1"), QStringLiteral("103:N:2")});
    StoreLayout(0, {QStringLiteral("101:N:2"), QStringLiteral("102:J:0"), QStringLiteral("103:J:1")});
    LogIn(anna);
    ModulKarte card;
    EXPECT_EQ(card.Render(), QStringList({QStringLiteral("Kontakt"), QStringLiteral("Bank")}));
    EXPECT_EQ(Layout(5), QStringList({QStringLiteral("101:N:2"), QStringLiteral("102:J:0"), QStringLiteral("103:J:1")}));
    // The position is padded with zeros so that sorting the texts also sorts the numbers: "0002"
    // comes before "0010".
    EXPECT_EQ(card.sl_Module.at(0).Text, QStringLiteral("0000;J;Kontakt")) << "sorted by position";
}

TEST_F(ModuleTest, SavingWithoutRoleChangesOnlyTheRowsWithoutRole)
{
    StoreLayout(5, {QStringLiteral("101:J:0"), QStringLiteral("102:J:1"), QStringLiteral("103:N:2")});
    LogIn(bert);
    ModulKarte card;
    card.Render();
    // These changes stay in memory until ModuleSpeichern. Bank goes to 0, Kontakt keeps 1 and
    // Anschrift goes to 2.
    card.Modul(QStringLiteral("Bank")).Sichtbar = true;
    card.Modul(QStringLiteral("Bank")).Folge = 0;
    card.Modul(QStringLiteral("Anschrift")).Folge = 2;
    card.ModuleSpeichern();
    EXPECT_EQ(Layout(0), QStringList({QStringLiteral("101:J:2"), QStringLiteral("102:J:1"), QStringLiteral("103:J:0")}));
    EXPECT_EQ(Layout(5), QStringList({QStringLiteral("101:J:0"), QStringLiteral("102:J:1"), QStringLiteral("103:N:2")}));

    // The other direction: saving with a role must leave the rows without a role as Bert stored
    // them.
    LogIn(anna);
    ModulKarte leitung;
    leitung.Render();
    leitung.Modul(QStringLiteral("Kontakt")).Sichtbar = false;
    leitung.ModuleSpeichern();
    EXPECT_EQ(Layout(5), QStringList({QStringLiteral("101:J:0"), QStringLiteral("102:N:1"), QStringLiteral("103:N:2")}));
    EXPECT_EQ(Layout(0), QStringList({QStringLiteral("101:J:2"), QStringLiteral("102:J:1"), QStringLiteral("103:J:0")}));
}

TEST_F(ModuleTest, ModulesAtOnePositionRenderTogetherAndGapsAreSkipped)
{
    LogIn(bert);
    ModulKarte card;
    card.Render();
    // Position 1 stays vacant. Kontakt and Bank share 0 and are drawn in order of registration. A
    // refresh works with the positions in memory, so nothing has to be saved first.
    card.Modul(QStringLiteral("Anschrift")).Folge = 2;
    card.Modul(QStringLiteral("Kontakt")).Folge = 0;
    card.Modul(QStringLiteral("Bank")).Folge = 0;
    card.Modul(QStringLiteral("Bank")).Sichtbar = true;
    EXPECT_EQ(card.Render(), QStringList({QStringLiteral("Kontakt"), QStringLiteral("Bank"), QStringLiteral("Anschrift")}));
}

TEST_F(ModuleTest, DesignDialogMovesAndHidesLiveAndAbbruchRestoresTheStoredLayout)
{
    LogIn(bert);
    ModulKarte card;
    card.Render();
    QStringList shownWhileOpen;
    bool designVisibleWhileOpen = true;
    Design(card, [&](Tam_rvDesign &dialog) {
        // From here on the list holds just what the dialog's own actions cause to be drawn.
        card.rendered.clear();
        designVisibleWhileOpen = card.ax_Design->isVisible();
        // Hidden modules are listed as well, unchecked, as they could not be switched on
        // otherwise.
        EXPECT_EQ(Listed(dialog), QStringList({QStringLiteral("Anschrift"), QStringLiteral("Kontakt"), QStringLiteral("Bank")}));
        EXPECT_EQ(dialog.lb_Module->item(2)->checkState(), Qt::Unchecked);
        Select(dialog, QStringLiteral("Anschrift"));
        dialog.ax_Hoch->trigger();  // already first
        Select(dialog, QStringLiteral("Bank"));
        dialog.ax_Runter->trigger();  // already last
        EXPECT_EQ(Listed(dialog), QStringList({QStringLiteral("Anschrift"), QStringLiteral("Kontakt"), QStringLiteral("Bank")}));
        EXPECT_EQ(card.Modul(QStringLiteral("Bank")).Folge, 2);

        Select(dialog, QStringLiteral("Anschrift"));
        dialog.ax_Runter->trigger();
        EXPECT_EQ(Listed(dialog), QStringList({QStringLiteral("Kontakt"), QStringLiteral("Anschrift"), QStringLiteral("Bank")}));
        EXPECT_EQ(dialog.lb_Module->currentItem()->text(), QStringLiteral("Anschrift")) << "stays selected";
        // One pass of two captions: the move drew the card once, while selecting and the two moves
        // at the edges drew nothing.
        EXPECT_EQ(card.rendered, QStringList({QStringLiteral("Kontakt"), QStringLiteral("Anschrift")}));

        dialog.lb_Module->item(2)->setCheckState(Qt::Checked);  // "Bank"
        // The first two entries come from the earlier move; the rest is the redraw caused by the
        // check mark.
        EXPECT_EQ(card.rendered.mid(2), QStringList({QStringLiteral("Kontakt"), QStringLiteral("Anschrift"),
                                                     QStringLiteral("Bank")}));
        shownWhileOpen = card.rv->toPlainText().split(u'\n');
        dialog.bb_Cancel->click();
    });
    EXPECT_FALSE(designVisibleWhileOpen);
    EXPECT_TRUE(card.ax_Design->isVisible());
    EXPECT_EQ(shownWhileOpen, QStringList({QStringLiteral("Kontakt"), QStringLiteral("Anschrift"), QStringLiteral("Bank")}));
    EXPECT_EQ(card.Modul(QStringLiteral("Anschrift")).Folge, 0) << "read back from the database";
    EXPECT_FALSE(card.Modul(QStringLiteral("Bank")).Sichtbar);
    EXPECT_EQ(card.rv->toPlainText().split(u'\n'), shownWhileOpen) << "the card is drawn again only later";
    EXPECT_EQ(card.Render(), QStringList({QStringLiteral("Anschrift"), QStringLiteral("Kontakt")}));
    EXPECT_EQ(Layout(0), QStringList({QStringLiteral("101:J:0"), QStringLiteral("102:J:1"), QStringLiteral("103:N:2")}));
}

TEST_F(ModuleTest, DesignDialogSpeichernStoresTheLayout)
{
    LogIn(anna);
    ModulKarte card;
    card.Render();
    Design(card, [&](Tam_rvDesign &dialog) {
        Select(dialog, QStringLiteral("Bank"));
        // Bank moves from 2 to 1 and pushes Kontakt to 2. It stays hidden, so after Anschrift is
        // unchecked just Kontakt is left to draw.
        dialog.ax_Hoch->trigger();
        dialog.lb_Module->item(0)->setCheckState(Qt::Unchecked);  // "Anschrift"
        dialog.bb_OK->click();
    });
    EXPECT_EQ(Layout(5), QStringList({QStringLiteral("101:N:0"), QStringLiteral("102:J:2"), QStringLiteral("103:N:1")}));
    // The first display stored the layout directly under Anna's role and made no rows without a
    // role.
    EXPECT_TRUE(Layout(0).isEmpty());
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    EXPECT_EQ(card.Render(), QStringList({QStringLiteral("Kontakt")}));
}

// A card that registers no module.
class LeereKarte : public Tam_rvVorlage {
public:
    LeereKarte() : Tam_rvVorlage(nullptr) {}
};

TEST_F(ModuleTest, CardWithoutModulesOffersNoDesign)
{
    LeereKarte card;
    card.Refresh();
    EXPECT_FALSE(card.ax_Design->isVisible());
    EXPECT_TRUE(card.Initialisiert);
}

// A list card that counts its drawings and print requests.
class ListKarte : public Tam_rvGrundlisteFIB {
public:
    // The settings file is set in the constructor, before the posted loading step reads it.
    explicit ListKarte(const QString &Ini) : Tam_rvGrundlisteFIB(nullptr) { PAR->DateiName = Ini; }
    void WriteHeader() override
    {
        ++drawn;
        // The query uses the card's own transaction, whose end the test checks after the drawing.
        FbQuery query(trans);
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR"));
        query.execute();
        AddZeile(QStringLiteral("Adressen"), query.field(0).asText());
    }
    // Counts the request in place of printing, so no printer is needed.
    void Drucken() override { ++printed; }
    int drawn = 0;
    int printed = 0;
};

TEST_F(ModuleTest, ListCardDrawsOnceItsSettingsAreLoadedAndHoldsNoTransaction)
{
    ListKarte card(settings.filePath(QStringLiteral("orgadesk.ini")));
    EXPECT_EQ(card.drawn, 0);
    // Loading is posted by the constructor and delivered here; the card is not drawn before that.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(card.drawn, 1);
    EXPECT_FALSE(card.Laedt);
    EXPECT_FALSE(card.trans.isActive()) << "rolled back with the layout";
    EXPECT_TRUE(card.rv->toPlainText().contains(QStringLiteral("Adressen")));
    card.ax_Druck->trigger();
    EXPECT_EQ(card.printed, 0) << "list cards have no print action";
}

}  // namespace
