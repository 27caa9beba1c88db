// The table model over a data set of an embedded database: German texts, check boxes,
// edits through the store, model signals and fetching on demand.

#include "FbTableModel.h"
#include "support/DataSetTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

namespace {

// Column numbers of a model made without column descriptions, which shows the fields in select
// order. They must stay in step with the select statement in SetUp().
enum Col { Id, Name, Menge, Betrag, Aktiv, Auswahl, Datum, Zeit };

class FbTableModelTest : public DataSetTest {
protected:
    FbTableModelTest() : DataSetTest(QStringLiteral("MT")) {}

    // Creates MT for the texts and edits and MANY with 250 rows for the fetching test. The amount
    // 1234.567 goes into a column with two decimals and is stored as 1234.57, which the expected
    // texts rely on.
    static void SetUpTestSuite()
    {
        TestDatabase &db = TestDatabase::instance();
        db.execute({
            QStringLiteral("CREATE TABLE MT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10) CHARACTER SET UTF8, "
                           "MENGE NUMERIC(8,3), BETRAG NUMERIC(15,2), AKTIV BOOLEAN, AUSWAHL CHAR(1), "
                           "DATUM DATE, ZEIT TIMESTAMP)"),
            QStringLiteral("INSERT INTO MT VALUES (1, 'Anna', 1234.5, 1234.567, TRUE, 'J', '2024-03-05', "
                           "'2024-03-05 14:07:00')"),
            QStringLiteral("INSERT INTO MT VALUES (2, 'Bert', -0.25, 0, FALSE, 'N', NULL, NULL)"),
            QStringLiteral("CREATE TABLE MANY (ID INTEGER NOT NULL PRIMARY KEY)"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                           "WHILE (I <= 250) DO BEGIN INSERT INTO MANY VALUES (:I); I = I + 1; END END"),
        });
    }

    // Each test starts with an open data set on MT. The insert statement carries only ID and NAME,
    // and the update leaves out ID, DATUM and ZEIT, so edits to be checked in the table must stay
    // within the columns named there.
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME, MENGE, BETRAG, AKTIV, AUSWAHL, DATUM, ZEIT FROM MT ORDER BY ID"));
        ds.setInsertSql(QStringLiteral("INSERT INTO MT (ID, NAME) VALUES (:ID, :NAME)"));
        ds.setUpdateSql(QStringLiteral("UPDATE MT SET NAME=:NAME, MENGE=:MENGE, BETRAG=:BETRAG, AKTIV=:AKTIV, "
                                       "AUSWAHL=:AUSWAHL WHERE ID=:OLD_ID"));
        ds.setDeleteSql(QStringLiteral("DELETE FROM MT WHERE ID=:OLD_ID"));
        ds.open();
        // An opened data set holds only its first row at once; the tests that address row 1 of the
        // model need both.
        ds.fetchAll();
    }
};

}  // namespace

TEST_F(FbTableModelTest, ShowsEveryFieldInGermanText)
{
    FbTableModel model(ds);
    // Qt's tester checks the model's consistency now and at each signal it sends, and ends the run
    // at the first violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.columnCount(), 8);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(Menge, Qt::Horizontal).toString(), QStringLiteral("MENGE"));

    const auto text = [&](int row, int column, int role = Qt::DisplayRole) {
        return model.data(model.index(row, column), role).toString();
    };
    // AKTIV has an empty text because a BOOLEAN column is shown as a check box, while the CHAR(1)
    // column AUSWAHL shows its letter unless a column description makes it a box. The numbers
    // carry the decimals of their column: 1234.5 in NUMERIC(8,3) becomes "1.234,500".
    const QStringList first = {QStringLiteral("1"),         QStringLiteral("Anna"), QStringLiteral("1.234,500"),
                               QStringLiteral("1.234,57"),  QString(),              QStringLiteral("J"),
                               QStringLiteral("05.03.2024"), QStringLiteral("05.03.2024 14:07")};
    const QStringList second = {QStringLiteral("2"), QStringLiteral("Bert"), QStringLiteral("-0,250"),
                                QStringLiteral("0,00"), QString(), QStringLiteral("N"), QString(), QString()};
    for (int column = 0; column < model.columnCount(); ++column) {
        EXPECT_EQ(text(0, column), first.at(column)) << column;
        EXPECT_EQ(text(1, column), second.at(column)) << column;
    }
    // The editor gets the same decimals without the thousands separator.
    EXPECT_EQ(text(0, Menge, Qt::EditRole), QStringLiteral("1234,500"));
    EXPECT_EQ(text(0, Betrag, Qt::EditRole), QStringLiteral("1234,57"));
    // A Boolean field is a check box of its own accord.
    EXPECT_EQ(model.data(model.index(0, Aktiv), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, Aktiv), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(0, Name)) & Qt::ItemIsEditable);

    // Without an update statement the data set takes no changes, and the cells say so.
    ds.setUpdateSql(QString());
    // The model already exists when the update statement is removed, so the flags must follow the
    // data set's present state and not one remembered at construction.
    EXPECT_FALSE(model.flags(model.index(0, Name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, Aktiv)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.setData(model.index(0, Name), QStringLiteral("Anne")));
}

// Passing an edit text back unchanged must neither alter the value nor cause a post, and a changed
// one must arrive in the table digit for digit.
TEST_F(FbTableModelTest, EditTextOfNumericRoundTripsExactly)
{
    FbTableModel model(ds);
    const QModelIndex menge = model.index(0, Menge);
    const QModelIndex betrag = model.index(1, Betrag);
    // An unchanged text is no change: nothing is posted.
    struct PostCounter : FbRowListener {
        // Counts completed posts, so that a write of the same value, which leaves the table
        // looking alike, can still be told from no write.
        int posts = 0;
        void afterPost() override { ++posts; }
    } counter;
    ds.addListener(&counter);
    // An unchanged value is still reported as accepted: setData() returns true although nothing is
    // written.
    ASSERT_TRUE(model.setData(menge, model.data(menge, Qt::EditRole)));
    ASSERT_TRUE(model.setData(model.index(0, Aktiv), model.data(model.index(0, Aktiv), Qt::CheckStateRole),
                              Qt::CheckStateRole));
    EXPECT_EQ(counter.posts, 0);
    EXPECT_EQ(stored(QStringLiteral("MENGE"), 1), QStringLiteral("1234,5"));

    // Each changed cell is posted by its own setData() call. The two cells lie in different
    // records, so the second call also has to move the data set; together they make the two posts
    // counted below.
    ASSERT_TRUE(model.setData(menge, QStringLiteral("98765,432")));
    ASSERT_TRUE(model.setData(betrag, QStringLiteral("-1234,57")));
    EXPECT_EQ(stored(QStringLiteral("MENGE"), 1), QStringLiteral("98765,432"));
    EXPECT_EQ(stored(QStringLiteral("BETRAG"), 2), QStringLiteral("-1234,57"));
    EXPECT_EQ(model.data(menge).toString(), QStringLiteral("98.765,432"));
    EXPECT_EQ(model.data(betrag, Qt::EditRole).toString(), QStringLiteral("-1234,57"));
    EXPECT_EQ(counter.posts, 2);
    // The data set holds the address of a local object, so the listener is removed before it goes
    // out of scope.
    ds.removeListener(&counter);
    EXPECT_EQ(ds.state(), FbDataSetState::Browse);
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Three described columns on two fields: a BOOLEAN, a "J"/"N" letter, and the same letter once
// more as read-only. The model's columns are numbered by this list, so the column enumeration
// above does not apply here.
TEST_F(FbTableModelTest, CheckBoxColumnsForBooleanAndJaNein)
{
    FbColumnDesc aktiv;
    aktiv.fieldName = QStringLiteral("AKTIV");
    aktiv.checkBox = FbCheckBox::Boolean;
    FbColumnDesc auswahl;
    // The name is in lower case on purpose: the field AUSWAHL must be found all the same.
    auswahl.fieldName = QStringLiteral("auswahl");
    auswahl.caption = QStringLiteral("Auswahl");
    auswahl.width = 6;
    auswahl.checkBox = FbCheckBox::JaNein;
    // A copy of the column before, locked and without a caption, so its header falls back to the
    // field name.
    FbColumnDesc fest = auswahl;
    fest.fieldName = QStringLiteral("AUSWAHL");
    fest.caption.clear();
    fest.readOnly = true;
    FbTableModel model(ds, {aktiv, auswahl, fest});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Auswahl"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("AUSWAHL"));
    // The width of 6 is given in characters, while the size hint is in pixels. It must exceed 24,
    // that is more than 4 pixels a character, which shows that 6 was not passed on as pixels.
    EXPECT_TRUE(model.headerData(1, Qt::Horizontal, Qt::SizeHintRole).toSize().width() > 6 * 4);
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid()) << "no text in a check-box column";
    EXPECT_EQ(model.data(model.index(0, 1), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    // The cell is toggled, never typed into: a check-box column offers no text editor.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable) << "read-only column";
    EXPECT_FALSE(model.setData(model.index(1, 2), Qt::Checked, Qt::CheckStateRole));

    // The check state is translated for the field type: checked becomes "J" in the letter column,
    // and unchecked becomes False in the BOOLEAN one.
    ASSERT_TRUE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(stored(QStringLiteral("AUSWAHL"), 2), QStringLiteral("J"));
    EXPECT_EQ(stored(QStringLiteral("AKTIV"), 1), QStringLiteral("False"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole), Qt::Unchecked);
}

// Changes are made on the data set alone, and the model has to announce each with the matching
// signal; views that listen to it would otherwise keep old rows.
TEST_F(FbTableModelTest, FollowsChangesMadeThroughTheStore)
{
    FbTableModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);

    // Record numbers count from 1 and model rows from 0, so record 2 is row 1 below.
    ds.setRecNo(2);
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Bertha"));
    ds.post();
    ASSERT_FALSE(changed.isEmpty());
    // The number of signals is left open, but each one must span exactly the changed row, from
    // column 0 to column 7.
    for (const QList<QVariant> &signal : changed) {
        EXPECT_EQ(signal.at(0).toModelIndex(), model.index(1, 0));
        EXPECT_EQ(signal.at(1).toModelIndex(), model.index(1, 7));
    }
    EXPECT_EQ(model.data(model.index(1, Name)).toString(), QStringLiteral("Bertha"));

    ds.append();
    ds.field(QStringLiteral("ID")).setInt(3);
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Carl"));
    ds.post();
    // Appending, filling and posting a record makes one insertion in all. Argument 1 of the signal
    // is the first new row: 2, after rows 0 and 1.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(model.data(model.index(2, Name)).toString(), QStringLiteral("Carl"));

    ds.setRecNo(1);
    ds.deleteRecord();
    // Record 1 was row 0. Its removal leaves two of three rows, and "Bertha" moves up to row 0.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, Name)).toString(), QStringLiteral("Bertha"));

    // Without fields a closed data set has no columns either. Closing and reopening each reset the
    // model, which makes the two resets counted below and needs no separate header signal.
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    ds.open();
    EXPECT_EQ(model.rowCount(), 1) << "the first row; the others when asked for";
    EXPECT_EQ(reset.size(), 2);
    EXPECT_TRUE(header.isEmpty());
}

// Walks through three refusals at different stages, all within one edit of record 1, and then a
// correction that ends it.
TEST_F(FbTableModelTest, FailedChangeKeepsTheInputForCorrection)
{
    FbTableModel model(ds);
    const QModelIndex name = model.index(0, Name);
    // Too long for VARCHAR(10): the engine refuses the update at the post.
    EXPECT_FALSE(model.setData(name, QStringLiteral("Annemarie Luise")));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.at(0).kind, UserInteraction::Kind::Error);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    // The refused text has 15 characters. It stays in the record buffer, and the model shows that
    // buffer and not the stored "Anna".
    EXPECT_EQ(model.data(name).toString(), QStringLiteral("Annemarie Luise"));

    // Text that is no number is not written; the record stays in edit state.
    EXPECT_FALSE(model.setData(model.index(0, Menge), QStringLiteral("zwölf")));
    EXPECT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);

    // No value for a NOT NULL column: refused before the engine is asked.
    EXPECT_FALSE(model.setData(model.index(0, Id), QString()));
    ASSERT_EQ(ui->messages.size(), 3);
    EXPECT_EQ(ui->messages.at(2).text, QStringLiteral("Das Feld „ID“ muss einen Wert haben."));
    // The empty input never reached the field, so the old key is still shown.
    EXPECT_EQ(model.data(model.index(0, Id)).toString(), QStringLiteral("1"));

    // Nine characters fit the column. The post succeeds because the refused inputs for MENGE and
    // ID left nothing behind in the record.
    EXPECT_TRUE(model.setData(name, QStringLiteral("Annemarie")));
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1), QStringLiteral("Annemarie"));
    EXPECT_EQ(ds.state(), FbDataSetState::Browse);
}

TEST_F(FbTableModelTest, FetchesFurtherRowsInSteps)
{
    // A data set of its own, without fetchAll(), so that the model starts with the single row that
    // opening brings.
    FbDataSet many(transaction);
    many.setSelectSql(QStringLiteral("SELECT ID FROM MANY ORDER BY ID"));
    many.open();
    FbTableModel model(many);
    EXPECT_EQ(model.rowCount(), 1);
    QList<int> counts;
    // Fetches as a scrolling view would, noting the row count after each step, until the model
    // reports no more rows.
    while (model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
        counts.append(model.rowCount());
    }
    // At least FetchStep, then as many as are there already.
    EXPECT_EQ(counts, (QList<int>{1 + FbTableModel::FetchStep, 2 * (1 + FbTableModel::FetchStep), 250}));
    // The last row must hold the last key, so no row was skipped or repeated between the steps.
    EXPECT_EQ(model.data(model.index(249, 0)).toString(), QStringLiteral("250"));
}

// A column without an alignment takes it from the field type: numbers to the right, text to the
// left. One that is given wins over the type.
TEST_F(FbTableModelTest, AlignmentOfTheColumnOrByTheFieldType)
{
    FbColumnDesc id;
    id.fieldName = QStringLiteral("ID");
    FbColumnDesc name;
    name.fieldName = QStringLiteral("NAME");
    // Copies with the opposite side set, so a result taken from the field type would fail.
    FbColumnDesc links = id;
    links.alignment = Qt::AlignLeft;
    FbColumnDesc rechts = name;
    rechts.alignment = Qt::AlignRight;
    FbTableModel model(ds, {id, name, links, rechts});
    const auto alignment = [&](int column) {
        return model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // Only the horizontal side is described; vertical centring is added in both cases.
    EXPECT_EQ(alignment(0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(alignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignment(2), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(alignment(3), Qt::AlignRight | Qt::AlignVCenter);
}

// The handler's text is for display. The editor must get the bare value, or the prefix would be
// written into the record with the next edit.
TEST_F(FbTableModelTest, TextHandlerReplacesTheShownTextOnly)
{
    FbColumnDesc name;
    name.fieldName = QStringLiteral("NAME");
    name.text = [](const FbField &field) { return QStringLiteral("Name: ") + field.asText(); };
    FbTableModel model(ds, {name});
    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Name: Bert"));
    EXPECT_EQ(model.data(first, Qt::EditRole).toString(), QStringLiteral("Anna"));

    // The handler follows the stored value after a change.
    ASSERT_TRUE(model.setData(first, QStringLiteral("Anne")));
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1), QStringLiteral("Anne"));
    EXPECT_EQ(model.data(first).toString(), QStringLiteral("Name: Anne"));
}

// Two models share the store: one takes all its fields, the other is given a column. After the
// store is gone the first has no columns left, while the second keeps its description.
TEST_F(FbTableModelTest, AStoreThatGoesFirstLeavesAnEmptyModel)
{
    auto store = std::make_unique<FbDataSet>(transaction);
    store->setSelectSql(QStringLiteral("SELECT ID, NAME FROM MT ORDER BY ID"));
    store->setUpdateSql(QStringLiteral("UPDATE MT SET NAME=:NAME WHERE ID=:OLD_ID"));
    store->open();
    store->fetchAll();
    auto every = std::make_unique<FbTableModel>(*store);
    FbColumnDesc name;
    name.fieldName = QStringLiteral("NAME");
    name.caption = QStringLiteral("Name");
    auto given = std::make_unique<FbTableModel>(*store, QList<FbColumnDesc>{name});
    QAbstractItemModelTester tester(given.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Watches the model with the given column: the loss of the store must reach its views as
    // exactly one reset.
    QSignalSpy reset(given.get(), &QAbstractItemModel::modelReset);
    ASSERT_EQ(given->rowCount(), 2);

    store.reset();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(every->store(), nullptr);
    EXPECT_EQ(every->rowCount(), 0);
    EXPECT_EQ(every->columnCount(), 0);
    EXPECT_EQ(given->store(), nullptr);
    EXPECT_EQ(given->rowCount(), 0);
    ASSERT_EQ(given->columnCount(), 1) << "the given columns stay, bound to nothing";
    // -1 marks a column without a field. The header still works, as the caption comes from the
    // description and not from the data set.
    EXPECT_EQ(given->fieldIndex(0), -1);
    EXPECT_EQ(given->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_FALSE(given->canFetchMore(QModelIndex()));
    // Called although canFetchMore() has just said no: without a store it must do nothing.
    given->fetchMore(QModelIndex());
    // An empty list elsewhere means all fields of the store; with no store there are none to take.
    given->setColumns({});
    EXPECT_EQ(given->columnCount(), 0);
    // The models are destroyed after their store, so their destructors must not need it.
    every.reset();
    given.reset();
}
