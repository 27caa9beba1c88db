// Field links between the current record of a data set and edit controls.

#include "Exceptions.h"
#include "FbFieldLink.h"
#include "support/DataSetTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// Runs on the table FL. The first record has a value in every column, the second has no amount, so
// moving between them shows both a filled and an empty field.
class FbFieldLinkTest : public DataSetTest {
protected:
    FbFieldLinkTest() : DataSetTest(QStringLiteral("FL")) {}

    // Runs once for the whole suite. Several tests expect the values inserted here, such as 'Anna'
    // in record 1, so a change made by one test must not outlast it.
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE FL (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30) CHARACTER SET UTF8, "
                           "BETRAG NUMERIC(15,2), AKTIV BOOLEAN, AUSWAHL CHAR(1))"),
            QStringLiteral("INSERT INTO FL VALUES (1, 'Anna', 1234.5, TRUE, 'J')"),
            QStringLiteral("INSERT INTO FL VALUES (2, 'Bert', NULL, FALSE, 'N')"),
        });
    }

    void SetUp() override
    {
        // BETRAG and the other linked columns must appear in both statements: the select feeds the
        // controls, the update takes back what the user entered. ID is only read.
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME, BETRAG, AKTIV, AUSWAHL FROM FL ORDER BY ID"));
        ds.setUpdateSql(QStringLiteral("UPDATE FL SET NAME=:NAME, BETRAG=:BETRAG, AKTIV=:AKTIV, AUSWAHL=:AUSWAHL "
                                       "WHERE ID=:OLD_ID"));
        ds.open();
    }

    // Typing as the user does: the old text replaced, then Return.
    static void type(QLineEdit &edit, const QString &text, bool finish = true)
    {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
        // Without the Return the text stays unfinished in the control, which is what the tests of
        // a post during typing need.
        if (finish)
            QTest::keyClick(&edit, Qt::Key_Return);
    }
};

// The edit controls of a record form, each linked to its field of the data set.
struct RecordForm {
    explicit RecordForm(FbDataSet &ds)
        : betragLink(ds, QStringLiteral("BETRAG"), &betrag),
          nameLink(ds, QStringLiteral("name"), &name),  // field names are found in any case
          aktivLink(ds, QStringLiteral("AKTIV"), &aktiv),
          auswahlLink(ds, QStringLiteral("AUSWAHL"), &auswahl)
    {
    }

    // The controls are declared before the links, so they exist when the links are constructed
    // and, since members are destroyed in reverse order, are still there when the links go.
    QLineEdit betrag;
    QPlainTextEdit name;
    QCheckBox aktiv;    // a BOOLEAN column
    QCheckBox auswahl;  // a "J"/"N" column
    FbFieldLink betragLink;
    FbFieldLink nameLink;
    FbFieldLink aktivLink;
    FbFieldLink auswahlLink;
};

}  // namespace

TEST_F(FbFieldLinkTest, ControlsFollowTheCurrentRecord)
{
    RecordForm form(ds);
    QString shown;
    // A plain QWidget has no value of its own to show, so this link is given two functions: one
    // that takes the field's text into shown, and one for writing back, which stays empty because
    // nothing is entered here.
    QWidget other;
    FbFieldLink generic(ds, QStringLiteral("ID"), &other, [&](const FbField &field) { shown = field.asText(); },
                        [](FbField &) {});

    EXPECT_EQ(form.betrag.text(), QStringLiteral("1234,50")) << "edit text, no thousands separator";
    EXPECT_EQ(form.name.toPlainText(), QStringLiteral("Anna"));
    EXPECT_TRUE(form.aktiv.isChecked());
    EXPECT_TRUE(form.auswahl.isChecked());
    EXPECT_EQ(shown, QStringLiteral("1"));
    EXPECT_FALSE(form.betrag.isReadOnly());

    // Record 2 has NULL in BETRAG, which must show as an empty text and not as "0,00".
    ds.next();
    EXPECT_EQ(form.betrag.text(), QString());
    EXPECT_EQ(form.name.toPlainText(), QStringLiteral("Bert"));
    EXPECT_FALSE(form.aktiv.isChecked());
    EXPECT_FALSE(form.auswahl.isChecked());
    EXPECT_EQ(shown, QStringLiteral("2"));

    // A field written by someone else shows at once; a cancel brings the stored value back.
    ds.edit();
    ds.field(QStringLiteral("NAME")).setText(QStringLiteral("Berta"));
    EXPECT_EQ(form.name.toPlainText(), QStringLiteral("Berta"));
    ds.cancel();
    EXPECT_EQ(form.name.toPlainText(), QStringLiteral("Bert"));

    // Closing empties the controls and locks them: text edits become read-only and keep their
    // enabled state unchecked here, while check boxes and the generic widget are disabled.
    ds.close();
    EXPECT_EQ(form.name.toPlainText(), QString());
    EXPECT_TRUE(form.betrag.isReadOnly());
    EXPECT_TRUE(form.name.isReadOnly());
    EXPECT_FALSE(form.aktiv.isEnabled());
    EXPECT_FALSE(other.isEnabled());
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(FbFieldLinkTest, UserInputIsWrittenAndPosted)
{
    RecordForm form(ds);

    type(form.betrag, QStringLiteral("99,5"), false);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit) << "the first key starts editing";
    // Return hands the text to the field, but nothing is stored before the post below.
    QTest::keyClick(&form.betrag, Qt::Key_Return);
    EXPECT_EQ(ds.field(QStringLiteral("BETRAG")).asText(), QStringLiteral("99,5"));
    // Setting the text from code and clicking count as input too. Both boxes start checked in
    // record 1, so one click each leads to False and "N".
    form.name.setPlainText(QStringLiteral("Anne"));
    form.aktiv.click();
    form.auswahl.click();
    ds.post();

    EXPECT_EQ(stored(QStringLiteral("BETRAG"), 1), QStringLiteral("99,5"));
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1), QStringLiteral("Anne"));
    EXPECT_EQ(stored(QStringLiteral("AKTIV"), 1), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("AUSWAHL"), 1), QStringLiteral("N"));
    // After the post the control shows the field's own edit text with the two decimals of
    // NUMERIC(15,2): "99,5" has become "99,50".
    EXPECT_EQ(form.betrag.text(), QStringLiteral("99,50"));

    // Typed but not finished: the post writes it first.
    type(form.betrag, QStringLiteral("7"), false);
    ds.post();
    EXPECT_EQ(stored(QStringLiteral("BETRAG"), 1), QStringLiteral("7"));
    EXPECT_TRUE(ui->messages.isEmpty());
}

// A line edit on a text column takes no more characters than the column holds, so a save
// never meets the engine's string right truncation; other fields keep the edit's own limit.
TEST_F(FbFieldLinkTest, ALineEditOnATextColumnTakesTheColumnsLength)
{
    QLineEdit name;
    QLineEdit auswahl;
    QLineEdit betrag;
    // The limit of an unlinked edit, read before the links exist, is what the number field is
    // compared with.
    const int ohneGrenze = betrag.maxLength();
    FbFieldLink nameLink(ds, QStringLiteral("NAME"), &name);
    FbFieldLink auswahlLink(ds, QStringLiteral("AUSWAHL"), &auswahl);
    FbFieldLink betragLink(ds, QStringLiteral("BETRAG"), &betrag);
    EXPECT_EQ(name.maxLength(), 30);
    EXPECT_EQ(auswahl.maxLength(), 1);
    EXPECT_EQ(betrag.maxLength(), ohneGrenze);

    // Of 35 typed characters the edit keeps 30, so the post succeeds without a message.
    type(name, QString(35, u'x'));
    ds.post();
    EXPECT_EQ(stored(QStringLiteral("NAME"), 1), QString(30, u'x'));
    EXPECT_TRUE(ui->messages.isEmpty());
}

// A post first collects the unfinished text of the linked controls. Text that cannot be converted
// makes it throw, and both the edit state and the typed text must survive so that the user can
// correct them.
TEST_F(FbFieldLinkTest, TextThatIsNoNumberStopsThePostAndStays)
{
    QLineEdit betrag;
    FbFieldLink link(ds, QStringLiteral("BETRAG"), &betrag);
    type(betrag, QStringLiteral("zwanzig"), false);
    EXPECT_THROW(ds.post(), Exception);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    EXPECT_EQ(betrag.text(), QStringLiteral("zwanzig"));

    // The same text finished by Return is reported as a message and not thrown. The count of one
    // also shows that the failed post above added no message of its own.
    QTest::keyClick(&betrag, Qt::Key_Return);
    EXPECT_EQ(ui->messages.size(), 1) << "finishing the edit reports the text";
    EXPECT_EQ(betrag.text(), QStringLiteral("zwanzig"));

    type(betrag, QStringLiteral("12"));
    ds.post();
    EXPECT_EQ(stored(QStringLiteral("BETRAG"), 1), QStringLiteral("12"));
}

// Control and link have no fixed order of destruction, so each must cope with the other being
// gone.
TEST_F(FbFieldLinkTest, ControlOrLinkMayGoFirst)
{
    auto edit = std::make_unique<QLineEdit>();
    FbFieldLink link(ds, QStringLiteral("NAME"), edit.get());
    // The link now outlives its control. The move, edit and post that follow each notify it, and
    // it must not reach for the deleted edit.
    edit.reset();
    ds.next();
    ds.edit();
    ds.post();

    QLineEdit name;
    {
        // The data set stands on record 2 here, so the new link fills the edit with "Bert".
        FbFieldLink gone(ds, QStringLiteral("NAME"), &name);
        EXPECT_EQ(name.text(), QStringLiteral("Bert"));
    }
    // Record 1 would bring "Anna"; the unchanged text proves that the link has stopped listening.
    ds.first();
    EXPECT_EQ(name.text(), QStringLiteral("Bert")) << "a destroyed link no longer listens";
}

TEST_F(FbFieldLinkTest, AStoreThatGoesFirstLeavesTheControlsEmptyAndReadOnly)
{
    // The test needs a data set it can destroy itself, since the fixture's ds lives until the test
    // is over.
    auto store = std::make_unique<FbDataSet>(transaction);
    store->setSelectSql(QStringLiteral("SELECT ID, NAME, AKTIV FROM FL ORDER BY ID"));
    store->setUpdateSql(QStringLiteral("UPDATE FL SET NAME=:NAME, AKTIV=:AKTIV WHERE ID=:OLD_ID"));
    store->open();
    QLineEdit name;
    QCheckBox aktiv;
    QPlainTextEdit notiz;
    // Held by pointer so that the links can be destroyed at a chosen moment, after the store.
    auto nameLink = std::make_unique<FbFieldLink>(*store, QStringLiteral("NAME"), &name);
    auto aktivLink = std::make_unique<FbFieldLink>(*store, QStringLiteral("AKTIV"), &aktiv);
    auto notizLink = std::make_unique<FbFieldLink>(*store, QStringLiteral("NAME"), &notiz);
    ASSERT_EQ(name.text(), QStringLiteral("Anna"));
    ASSERT_TRUE(aktiv.isChecked());
    ASSERT_FALSE(name.isReadOnly());

    store.reset();
    EXPECT_EQ(nameLink->store(), nullptr);
    EXPECT_EQ(name.text(), QString());
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_FALSE(aktiv.isChecked());
    EXPECT_FALSE(aktiv.isEnabled());
    EXPECT_TRUE(notiz.isReadOnly());

    // What reaches a link without a store is refused as by a closed store.
    notiz.setPlainText(QStringLiteral("neu"));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.at(0).text, QStringLiteral("Die Datenmenge ist nicht geöffnet."));
    // The links go after their store here, so their destructors must manage without a data set to
    // sign off from.
    nameLink.reset();
    aktivLink.reset();
    notizLink.reset();
}
