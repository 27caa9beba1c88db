/*
 * Tests the developer tools on a fresh copy of the definition database: the query that reads
 * everything when it opens, and the frame that lists the tables and shows the chosen one's rows,
 * history and SQL editor. The fixture adds rows and a history table, reads the definition and
 * hands it to the frame; a test then selects a table, changes to a tab and compares the grid with
 * the database. Tests that switch the administrator mode on first attach the program's own
 * connection to the same copy, and at the end switch the mode off and close the connection. Inputs
 * and answers are queued before the step that asks for them.
 */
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
#include "PasswortMaske.h"
#include "fmjqnFIBDBInfoHistory.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(TjqnFIBQuery, RefusesAMissingPartAndReadsEveryRow)
{
    DefinitionCopy db = DefinitionDatabase::freshCopy();
    TjqnFIBQuery query;
    // Each step supplies one part, and the text names what Open must then complain about. After
    // the first step both database and transaction are missing and "Database leer" is expected, so
    // the database is checked first.
    const struct {
        const char *why;
        std::function<void()> set;
    } steps[] = {{"Database leer", [&] { query.SetSQL(QStringLiteral("select * from RDB$RELATIONS")); }},
                 {"Transaktion leer", [&] { query.SetDatabase(db.connection.get()); }},
                 {"", [&] { query.SetTransaction(db.transaction.get()); }}};
    for (const auto &step : steps) {
        step.set();
        // The last step completes the query. It is opened after the loop, outside the try, so that
        // an error there fails the test.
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
    // Open alone has read every row; no fetchAll is needed before the count, unlike with the
    // frame's queries below.
    EXPECT_TRUE(query.Data().allFetched());
    EXPECT_EQ(query.Data().recordCount(), db.value(QStringLiteral("select count(*) from RDB$RELATIONS")).toInt());
    // A statement of blanks counts as missing: setting it closes the query like any other text,
    // and Open then refuses.
    query.SetSQL(QStringLiteral(" "));
    EXPECT_FALSE(query.Active());
    EXPECT_THROW(query.Open(), FbError);
}

// Gives each test its own database copy, definition and frame, with two parameter rows and three
// history rows to work on.
class DeveloperFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before the frame, as Qt allows no widget without it.
        TestApplication::instance();
        db = DefinitionDatabase::freshCopy();
        // IDs from 100000 on mark the tests' own rows, which are selected, counted and deleted by
        // that limit.
        db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (100000, 'ENTW_A', 'a')"));
        db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (100001, 'ENTW_B', 'b')"));
        // QJ_PAR with a history as the schema engine makes it: ENTW_A's value changed twice,
        // ENTW_B's name once.
        db.execute(QStringLiteral("create table H$QJ_PAR (H$_ID integer not null primary key, H$_ZEIT timestamp, "
                                  "H$_TYP smallint, ID integer, NAME varchar(60), WERT varchar(250))"));
        // Firebird lets a new table be filled only after its creation is committed.
        db.commit();
        // A history row holds the state before a change: ENTW_A's value went from x to y to the
        // present a, and the row 100001 was called ENTW_C before it became ENTW_B.
        db.execute(QStringLiteral("insert into H$QJ_PAR values (1, '2026-03-01 10:00:00', 1, 100000, 'ENTW_A', 'x')"));
        db.execute(QStringLiteral("insert into H$QJ_PAR values (2, '2026-03-02 10:00:00', 1, 100000, 'ENTW_A', 'y')"));
        db.execute(QStringLiteral("insert into H$QJ_PAR values (3, '2026-03-02 11:00:00', 1, 100001, 'ENTW_C', 'b')"));
        // The frame is given the connection but not this transaction, so the rows are committed
        // before it is made.
        db.commit();
        ReadProgramDefinition(def);
        // The history table was made by hand, so the definition's flag is set to match, before the
        // frame gets the definition.
        def.Table().Find(QStringLiteral("QJ_PAR"))->SetHistory(true);
        frame = std::make_unique<TjqnFIBDBInfoFrame>(*db.connection);
        frame->SetDef(&def);
    }
    void TearDown() override
    {
        // The frame refers to the connection and the definition, so it goes before them.
        frame.reset();
    }

    DefinitionCopy db;
    TJqnFIBDef def;
    std::unique_ptr<TjqnFIBDBInfoFrame> frame;
};

TEST_F(DeveloperFrame, ListsTheTablesFindsThemAndShowsTheirRows)
{
    EXPECT_FALSE(frame->lvTabellen->findItems(QStringLiteral("QJ_PAR"), Qt::MatchExactly, 0).isEmpty());
    // Typing selects a table at once; a part from the middle of the name is enough, and small
    // letters match capitals.
    frame->edSuch->setText(QStringLiteral("j_pa"));
    EXPECT_EQ(frame->Tabelle(), QStringLiteral("QJ_PAR"));
    ASSERT_TRUE(frame->btnSuch->isEnabled());
    // The button goes on to the next match. Which table that is depends on the definition, so only
    // a different name beginning with QJ_PA is expected.
    frame->btnSuchClick();
    EXPECT_TRUE(frame->Tabelle().startsWith(QStringLiteral("QJ_PA"))) << frame->Tabelle().toStdString();
    EXPECT_NE(frame->Tabelle(), QStringLiteral("QJ_PAR"));
    // Without a match the field turns red, and the button is off because there is no next one to
    // go to.
    frame->edSuch->setText(QStringLiteral("keine_tabelle"));
    EXPECT_EQ(frame->edSuch->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_FALSE(frame->btnSuch->isEnabled());
    frame->SelectTable(QStringLiteral("QJ_PAR"));
    frame->pcTabelle->setCurrentWidget(frame->tsDaten);
    ASSERT_TRUE(frame->qTabelle.isOpen());
    // The remaining rows are fetched first, so that recordCount covers the whole table.
    frame->qTabelle.fetchAll();
    EXPECT_EQ(frame->qTabelle.recordCount(), db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt());
    EXPECT_GT(frame->lvFelder->topLevelItemCount(), 2);
}

TEST_F(DeveloperFrame, TheNavigatorMovesThroughAllRows)
{
    // Four more rows, 100002 to 100005, join the fixture's two and make the six expected below,
    // enough for rows that are neither first nor last.
    for (int id = 100002; id < 100006; ++id)
        db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME) values (%1, 'ENTW_%1')").arg(id));
    db.commit();
    frame->SelectTable(QStringLiteral("QJ_PAR"));
    frame->pcTabelle->setCurrentWidget(frame->tsDaten);
    const int rows = db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt();
    ASSERT_EQ(rows, 6);
    // Both lambdas ask the grid anew at each call, so they follow the navigator. Column 0 is the
    // ID.
    const auto row = [this] { return frame->grDaten->currentIndex().row(); };
    const auto id = [this] { return frame->grDaten->currentIndex().siblingAtColumn(0).data().toInt(); };
    // The tab opens on the first row, so there is nothing to go back to.
    EXPECT_FALSE(frame->acFirst->isEnabled());
    EXPECT_FALSE(frame->acPrior->isEnabled());
    frame->acLast->trigger();
    EXPECT_EQ(row(), rows - 1);
    // The row number alone would also fit a grid in another order; the highest ID shows that this
    // really is the table's last row.
    EXPECT_EQ(id(), db.value(QStringLiteral("select max(ID) from QJ_PAR")).toInt());
    EXPECT_FALSE(frame->acNext->isEnabled());
    EXPECT_FALSE(frame->acLast->isEnabled());
    // From row 5, counted from 0, back to row 4: one row lies behind it again, so going forward is
    // possible.
    frame->acPrior->trigger();
    EXPECT_EQ(row(), rows - 2);
    EXPECT_TRUE(frame->acNext->isEnabled());
    frame->acFirst->trigger();
    EXPECT_EQ(id(), db.value(QStringLiteral("select min(ID) from QJ_PAR")).toInt());
    EXPECT_FALSE(frame->acPrior->isEnabled());
    frame->acNext->trigger();
    EXPECT_EQ(row(), 1);
    EXPECT_TRUE(frame->acFirst->isEnabled());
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
    frame->pcTabelle->setCurrentWidget(frame->tsDaten);
    frame->qTabelle.fetchAll();
    const int rows = db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt();
    // The rows stand in ID order, so the last but one is ENTW_A with 100000. A delete that was let
    // through would take it and ENTW_B.
    frame->grDaten->setCurrentIndex(frame->grDaten->model()->index(frame->qTabelle.recordCount() - 2, 0));
    frame->acDelDatenExecute();
    // Ends the test's own transaction, so that the next count can see what another one has
    // committed in the meantime.
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt(), rows);

    frame->pcTabelle->setCurrentWidget(frame->tsHistorie);
    frame->acDelDaten2Execute();
    frame->pcTabelle->setCurrentWidget(frame->tsSQL);
    frame->mmSQL->setPlainText(QStringLiteral("delete from QJ_PAR"));
    frame->btnStartClick();
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from QJ_PAR")).toInt(), rows);
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from H$QJ_PAR")).toInt(), 3);
    // One message for each refused attempt: the rows, the history and the SQL editor.
    ASSERT_EQ(ui->messages.size(), 3);
    EXPECT_TRUE(ui->messages.first().text.contains(QStringLiteral("Administratormodus")));

    // In the mode, after a Yes: every row from the current ID (history: H$_ID) on; a No keeps them.
    ui->messages.clear();
    // The input has to be waiting before the mode is switched on, as no user is there to type it.
    // The ASSERT_TRUE on AdminModus shows that the switch worked.
    ui->queueInput(QStringLiteral("946"));
    dmRecht().SetAdminModus(true);
    ASSERT_TRUE(dmRecht().AdminModus());
    ui->queueAnswer(UserInteraction::Button::No);
    frame->qHistory.fetchAll();
    // The history is sorted by ID and H$_ID, so row 1, counted from 0, is H$_ID 2. After the Yes,
    // 2 and 3 are gone and 1 is the highest left.
    frame->grHistory->setCurrentIndex(frame->grHistory->model()->index(1, 0));
    frame->acDelDaten2Execute();
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from H$QJ_PAR")).toInt(), 3);
    ui->queueAnswer(UserInteraction::Button::Yes);
    // The No left the current row where it was, so it need not be chosen again.
    frame->acDelDaten2Execute();
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("select max(H$_ID) from H$QJ_PAR")).toInt(), 1);
    frame->pcTabelle->setCurrentWidget(frame->tsDaten);
    frame->qTabelle.fetchAll();
    frame->grDaten->setCurrentIndex(frame->grDaten->model()->index(frame->qTabelle.recordCount() - 2, 0));
    // Counted before the delete: the rows under 100000 come before the current one and have to
    // survive it.
    const int below = db.value(QStringLiteral("select count(*) from QJ_PAR where ID<100000")).toInt();
    ui->queueAnswer(UserInteraction::Button::Yes);
    frame->acDelDatenExecute();
    db.commit();
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from QJ_PAR where ID>=100000")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from QJ_PAR where ID<100000")).toInt(), below);
    // The rights module and the program's connection outlast the test. Left switched on, the mode
    // would break a later test that expects it off at the start.
    dmRecht().SetAdminModus(false);
    Datenbank().dbMandant.Close();
}

TEST_F(DeveloperFrame, HistoryTabAndViewerShowWhatChanged)
{
    frame->SelectTable(QStringLiteral("QJ_UNIVERS"));
    frame->pcTabelle->setCurrentWidget(frame->tsHistorie);
    // The history tab stacks a label and a panel, and the layout tells which one shows. The cast
    // relies on the tab having a QStackedLayout.
    auto *stapel = static_cast<QStackedLayout *>(frame->tsHistorie->layout());
    // A table without a history shows the label, and no query is opened for it.
    EXPECT_EQ(stapel->currentWidget(), frame->laKeineHistorie);
    EXPECT_FALSE(frame->qHistory.isOpen());

    frame->SelectTable(QStringLiteral("QJ_PAR"));
    EXPECT_EQ(stapel->currentWidget(), frame->pnHistorie);
    // Sorting by ID and then H$_ID keeps the changes of one record together, oldest first.
    EXPECT_EQ(frame->HistorySelect(),
              QStringLiteral("select H$_ID,H$_ZEIT,H$_TYP,ID,NAME,WERT\nfrom H$QJ_PAR\n\norder by ID,H$_ID"));
    ASSERT_TRUE(frame->qHistory.isOpen());
    frame->qHistory.fetchAll();
    QAbstractItemModel *model = frame->grHistory->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Column 2 is H$_TYP; the stored 1 is shown as a word.
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("geändert"));

    // The viewer of ENTW_A: the current row first, then the history newest first; of the
    // columns only H$_ID, H$_DATUM and WERT changed.
    TfmjqnFIBDBInfoHistory viewer(*db.connection);
    // Record numbers count from 1. This is ENTW_A's oldest history row, and its ID decides whose
    // states the viewer shows.
    frame->qHistory.setRecNo(1);
    viewer.Zeige(QStringLiteral("QJ_PAR"), def, frame->qHistory);
    QAbstractItemModel *states = viewer.grHistory->model();
    // ENTW_A's current row and its two history rows; the one of ENTW_B is left out.
    ASSERT_EQ(states->rowCount(), 3);
    QStringList sichtbar;
    for (int c = 0; c < states->columnCount(); ++c) {
        // The model still has the columns that did not change, such as ID and NAME; the view
        // merely hides them, so the view has to be asked.
        if (!viewer.grHistory->isColumnHidden(c))
            sichtbar << states->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(sichtbar, (QStringList{"H$_ID", "H$_DATUM", "WERT"}));
    // WERT's place in the model, hidden columns included; among the visible ones it is the third.
    const int wert = 4;
    EXPECT_EQ(states->index(0, 1).data().toString(), QStringLiteral("Aktuell"));
    EXPECT_EQ(states->index(0, wert).data().toString(), QStringLiteral("a"));
    EXPECT_EQ(states->index(1, wert).data().toString(), QStringLiteral("y"));
    EXPECT_EQ(states->index(2, wert).data().toString(), QStringLiteral("x"));
}

TEST_F(DeveloperFrame, TheSqlEditorRemembersTheLastStatementOfEachTable)
{
    ScopedHeadless ui;
    // The program's connection is attached to the test's copy before the rights module is first
    // used, since that module reads it.
    Datenbank().dbMandant.Connection().setParams(TestDatabase::embeddedParams(db.path));
    Datenbank().dbMandant.Connection().attach();
    ui->queueInput(QStringLiteral("946"));
    dmRecht().SetAdminModus(true);
    frame->SelectTable(QStringLiteral("QJ_PAR"));
    frame->pcTabelle->setCurrentWidget(frame->tsSQL);
    // At first the table's select, not run.
    EXPECT_TRUE(frame->mmSQL->toPlainText().startsWith(QStringLiteral("select ID,NAME,WERT\nfrom QJ_PAR")));
    EXPECT_FALSE(frame->qSQL.isOpen());
    const QString sql = QStringLiteral("select NAME from QJ_PAR where ID>=100000");
    frame->mmSQL->setPlainText(sql);
    // Running the statement is what ties it to QJ_PAR; until then the editor held the table's own
    // select.
    frame->btnStartClick();
    ASSERT_TRUE(frame->qSQL.isOpen());

    frame->SelectTable(QStringLiteral("QJ_UNIVERS"));
    EXPECT_FALSE(frame->mmSQL->toPlainText().contains(QStringLiteral("QJ_PAR")));
    frame->SelectTable(QStringLiteral("QJ_PAR"));
    // Coming back restores the text and also runs it again: the query is open without another
    // click.
    EXPECT_EQ(frame->mmSQL->toPlainText(), sql);
    ASSERT_TRUE(frame->qSQL.isOpen());
    frame->qSQL.fetchAll();
    // ENTW_A and ENTW_B, the only rows from 100000 on in this test.
    EXPECT_EQ(frame->qSQL.recordCount(), 2);
    dmRecht().SetAdminModus(false);
    Datenbank().dbMandant.Close();
}

// Every text a model gives of its cells: shown, edited and as a tip.
QStringList Texte(const QAbstractItemModel &Model)
{
    // All three roles are read because a mask on the displayed text alone would still leave the
    // value in the editor or the tip.
    QStringList texte;
    for (int r = 0; r < Model.rowCount(); ++r)
        for (int c = 0; c < Model.columnCount(); ++c)
            for (const int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
                texte << Model.index(r, c).data(role).toString();
    return texte;
}

// The text shown in column Column of the first row whose column KeyColumn shows Key.
QString Zelle(const QAbstractItemModel &Model, const QString &KeyColumn, const QString &Key, const QString &Column)
{
    // -1 stands for a caption that was not found. If two columns had the same caption, the last
    // one would count.
    int key = -1, column = -1;
    for (int c = 0; c < Model.columnCount(); ++c) {
        const QString caption = Model.headerData(c, Qt::Horizontal).toString();
        key = caption == KeyColumn ? c : key;
        column = caption == Column ? c : column;
    }
    for (int r = 0; r < Model.rowCount(); ++r)
        if (Model.index(r, key).data().toString() == Key)
            return Model.index(r, column).data().toString();
    // A text of its own, so that a missing row is not taken for an empty cell, which is the right
    // result for LEERPASSWORT.
    return QStringLiteral("<keine Zeile>");
}

QString WertVon(const QAbstractItemModel &Model, const QString &Name)
{
    return Zelle(Model, QStringLiteral("NAME"), Name, QStringLiteral("WERT"));
}

// No text of the grid gives a stored password away.
void KeinPasswort(const QAbstractItemModel &Model, const char *Grid)
{
    // The loop checks nothing in an empty grid, so rows are required first.
    EXPECT_GT(Model.rowCount(), 0) << Grid;
    for (const QString &text : Texte(Model))
        EXPECT_FALSE(text.contains(QStringLiteral("geheim"))) << Grid << ": " << text.toStdString();
}

TEST_F(DeveloperFrame, StoredPasswordsAreHiddenInEveryGrid)
{
    // The password values planted in QJ_PAR and its history all contain "geheim", the word
    // KeinPasswort looks for.
    db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (100010, 'POPPASSWORT', 'pop-geheim')"));
    db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (100011, 'SMTPPASSWORT', 'smtp-geheim')"));
    db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (100012, 'POPHOST', 'pop.kita.example')"));
    // A password parameter without a value: its cell has to stay empty, so that one can tell that
    // none is stored.
    db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME) values (100013, 'LEERPASSWORT')"));
    db.execute(QStringLiteral("insert into H$QJ_PAR values (4, '2026-03-03 10:00:00', 1, 100010, 'POPPASSWORT', "
                              "'alt-geheim')"));
    db.execute(QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, PASSWORT) values (900, 'B', 'Anna', 1234567)"));
    db.commit();
    Datenbank().dbMandant.Connection().setParams(TestDatabase::embeddedParams(db.path));
    Datenbank().dbMandant.Connection().attach();
    ScopedHeadless ui;
    ui->queueInput(QStringLiteral("946"));
    dmRecht().SetAdminModus(true);

    frame->SelectTable(QStringLiteral("QJ_PAR"));
    frame->pcTabelle->setCurrentWidget(frame->tsDaten);
    frame->qTabelle.fetchAll();
    const QAbstractItemModel &daten = *frame->grDaten->model();
    // Names ending in PASSWORT show the mask if they have a value; POPHOST and ENTW_A have to stay
    // readable, so hiding the whole column would fail too.
    const struct {
        const char *name;
        QString wert;
    } zeilen[] = {{"POPPASSWORT", TPasswortMaske::Maske}, {"SMTPPASSWORT", TPasswortMaske::Maske},
                  {"LEERPASSWORT", QString()}, {"POPHOST", QStringLiteral("pop.kita.example")},
                  {"ENTW_A", QStringLiteral("a")}};
    for (const auto &zeile : zeilen)
        EXPECT_EQ(WertVon(daten, QString::fromLatin1(zeile.name)), zeile.wert) << zeile.name;
    KeinPasswort(daten, "Daten");

    frame->pcTabelle->setCurrentWidget(frame->tsHistorie);
    frame->qHistory.fetchAll();
    EXPECT_EQ(WertVon(*frame->grHistory->model(), QStringLiteral("POPPASSWORT")), TPasswortMaske::Maske);
    // Two history rows carry this name; the first in the sort order is H$_ID 1 with x.
    EXPECT_EQ(WertVon(*frame->grHistory->model(), QStringLiteral("ENTW_A")), QStringLiteral("x"));
    KeinPasswort(*frame->grHistory->model(), "Historie");
    // The last record is the one just added: its ID 100010 sorts behind 100000 and 100001. The
    // assertion makes sure of it before the viewer is opened on it.
    frame->qHistory.setRecNo(frame->qHistory.recordCount());
    ASSERT_EQ(frame->qHistory.field(QStringLiteral("NAME")).asText(), QStringLiteral("POPPASSWORT"));
    TfmjqnFIBDBInfoHistory viewer(*db.connection);
    viewer.Zeige(QStringLiteral("QJ_PAR"), def, frame->qHistory);
    // The viewer holds both the current password and the old one, so this check covers the two at
    // once.
    KeinPasswort(*viewer.grHistory->model(), "Änderungen");

    frame->pcTabelle->setCurrentWidget(frame->tsSQL);
    // A statement typed by hand has to be masked as well, not only the selects that the frame
    // makes itself.
    frame->mmSQL->setPlainText(QStringLiteral("select NAME, WERT from QJ_PAR where NAME like '%PASSWORT'"));
    frame->btnStartClick();
    ASSERT_TRUE(frame->qSQL.isOpen());
    frame->qSQL.fetchAll();
    EXPECT_EQ(WertVon(*frame->grSQL->model(), QStringLiteral("SMTPPASSWORT")), TPasswortMaske::Maske);
    KeinPasswort(*frame->grSQL->model(), "SQL-Editor");

    // A column of that name: the users' password hashes.
    frame->SelectTable(QStringLiteral("QJ_ADR"));
    frame->pcTabelle->setCurrentWidget(frame->tsDaten);
    frame->qTabelle.fetchAll();
    // The value here is a number without the word "geheim", so KeinPasswort would not notice it;
    // the cell is compared with the mask itself.
    EXPECT_EQ(Zelle(*frame->grDaten->model(), QStringLiteral("KURZ"), QStringLiteral("Anna"), QStringLiteral("PASSWORT")),
              TPasswortMaske::Maske);
    dmRecht().SetAdminModus(false);
    Datenbank().dbMandant.Close();
}

}  // namespace
