/*
 * Checks a key combo box bound to one field of a data set in both directions: moving between
 * records shows the field's key, and picking an entry writes its key back. The table is created
 * once for the suite, while each test gets its own transaction, data set and box with an empty
 * entry and the keys A and K. Tests open the data set and bind the box in either order, then pick
 * rows as a user would. Further tests follow the box's enabled state and what is left of it when
 * its data set is destroyed first.
 */
#include "vz7_DBKeyComboBox.h"

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Widgets are members of the fixtures: the application must exist before the first fixture.
const auto *const vz7DBKeyComboBoxApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A key combo box over the column ART of a table of the test database.
class DBKeyComboBoxTest : public ::testing::Test {
protected:
    DBKeyComboBoxTest() : transaction(TestDatabase::instance().connection())
    {
        TestApplication::instance();
        // The rows used by pick follow from this order: 0 is the empty entry, 1 is A and 2 is K.
        box.AddKeyNZ("");
        box.AddKey("A", "Arzt");
        box.AddKey("K", "Krankenkasse");
        box.OnChange = [this](QObject *) { ++changes; };
    }
    // Detaches the box while the data set it points to is still alive.
    ~DBKeyComboBoxTest() override { box.SetDataSource(nullptr); }

    // Runs once before the first test. The rows cover two known keys, one that is not in the list
    // and a NULL. One test posts K to record 1 and another expects A there, so a posted change
    // must not outlive its test's transaction.
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE KB (ID INTEGER NOT NULL PRIMARY KEY, ART CHAR(1))"),
            QStringLiteral("INSERT INTO KB VALUES (1, 'A')"),
            QStringLiteral("INSERT INTO KB VALUES (2, 'Z')"),
            QStringLiteral("INSERT INTO KB VALUES (3, 'K')"),
            QStringLiteral("INSERT INTO KB VALUES (4, NULL)"),
        });
    }

    void open(bool writable = true)
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, ART FROM KB ORDER BY ID"));
        // Without an update statement the data set takes no changes, which is what the test of the
        // enabled state needs.
        if (writable)
            ds.setUpdateSql(QStringLiteral("UPDATE KB SET ART=:ART WHERE ID=:OLD_ID"));
        ds.open();
    }
    void bind(const QString &field = QStringLiteral("ART"))
    {
        box.SetDataSource(&ds);
        box.SetDataField(field);
    }
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the signal is
    // sent here by hand. It stands for the user's pick.
    void pick(int row)
    {
        box.setCurrentIndex(row);
        emit box.activated(row);
    }
    // Reads through the same transaction, so it sees a posted change that has not been committed.
    QString stored(int id)
    {
        FbQuery query(transaction);
        query.setSql(QStringLiteral("SELECT ART FROM KB WHERE ID=%1").arg(id));
        query.execute();
        return query.field(0).asText();
    }

    // The data set refers to the transaction and must be declared after it; members are destroyed
    // in reverse order, so it also goes first.
    FbTransaction transaction;
    FbDataSet ds{transaction};
    ScopedHeadless ui;
    TvzkDBKeyComboBox box;
    int changes = 0;
};

TEST_F(DBKeyComboBoxTest, ShowsTheKeyOfEachRecordAndNoEntryForAnUnknownKey)
{
    open();
    bind();
    QStringList shown;
    do {
        shown << box.Key() + "=" + box.currentText();
    } while (ds.next());
    EXPECT_EQ(shown, QStringList({"A=Arzt", "=[nicht zugeordnet]", "K=Krankenkasse", "=[nicht zugeordnet]"}))
        << "record 2 holds Z, which is no key of the list: the previous record's entry must not stay";
    // Moving through the records changes the entry shown but does not count as a change by the
    // user.
    EXPECT_EQ(changes, 0);
}

TEST_F(DBKeyComboBoxTest, PickingAnEntryWritesItsKeyIntoTheField)
{
    open();
    bind();
    ASSERT_EQ(ds.state(), FbDataSetState::Browse);
    // The pick itself puts the data set into edit mode and sets the field; only post writes the
    // record.
    pick(2);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    EXPECT_EQ(ds.field("ART").asText(), "K");
    EXPECT_EQ(box.Key(), "K");
    EXPECT_EQ(changes, 1);
    ds.post();
    EXPECT_EQ(stored(1), "K");

    // Record 2 holds Z, so the box starts without a key. Picking row 0 empties the field, and the
    // cancel drops that edit.
    ds.next();
    EXPECT_TRUE(box.IsKeyEmpty());
    pick(0);
    EXPECT_EQ(ds.field("ART").asText(), "");
    ds.cancel();
}

TEST_F(DBKeyComboBoxTest, AnEntryAddedLaterShowsTheRecordsKey)
{
    open();
    ds.next();  // ART = Z
    bind();
    EXPECT_TRUE(box.IsKeyEmpty());
    // The box has to look at the field again when an entry is added, or lists filled after binding
    // would leave the record's key unshown.
    box.AddKey("Z", "Zahler");
    EXPECT_EQ(box.Key(), "Z");
    EXPECT_EQ(box.currentText(), "Zahler");
}

TEST_F(DBKeyComboBoxTest, EnabledOnlyWhileTheFieldCanBeWrittenAndTheCallerWishesIt)
{
    // Bound before the data set is open, so the box must follow its later opening and closing by
    // itself.
    bind();
    EXPECT_FALSE(box.isEnabled()) << "closed data set";
    open(false);
    EXPECT_FALSE(box.isEnabled()) << "data set that takes no changes";
    ds.close();
    open();
    EXPECT_TRUE(box.isEnabled());

    box.SetUserEnabled(false);
    EXPECT_FALSE(box.isEnabled());
    // Edit and cancel make the data set report new states, each of which could switch the box on
    // again if the caller's wish were not remembered separately.
    ds.edit();
    ds.cancel();
    EXPECT_FALSE(box.isEnabled()) << "the field's state does not override the caller's wish";
    box.SetUserEnabled(true);
    EXPECT_TRUE(box.isEnabled());

    bind(QStringLiteral("KEINFELD"));
    EXPECT_FALSE(box.isEnabled()) << "no such field";
}

}  // namespace

TEST_F(DBKeyComboBoxTest, AStoreThatGoesFirstLeavesTheBoxEmptyAndDisabled)
{
    // Held by a pointer so that the test can destroy it while the box is still bound to it.
    auto store = std::make_unique<FbDataSet>(transaction);
    store->setSelectSql(QStringLiteral("SELECT ID, ART FROM KB ORDER BY ID"));
    store->setUpdateSql(QStringLiteral("UPDATE KB SET ART=:ART WHERE ID=:OLD_ID"));
    store->open();
    box.SetDataSource(store.get());
    box.SetDataField(QStringLiteral("ART"));
    ASSERT_EQ(box.Key(), "A");
    ASSERT_TRUE(box.isEnabled());

    // The box must notice this and drop its pointer, or the calls below would reach a destroyed
    // data set.
    store.reset();
    EXPECT_EQ(box.DataSource(), nullptr);
    EXPECT_TRUE(box.IsKeyEmpty());
    EXPECT_FALSE(box.isEnabled());
    // The caller's wish and the field change nothing while there is no store.
    box.SetUserEnabled(true);
    box.setEnabled(true);
    EXPECT_FALSE(box.UpdateEnabled());
    box.SetDataField(QStringLiteral("ID"));
    box.LoadFromField();
    EXPECT_EQ(changes, 0);
}
