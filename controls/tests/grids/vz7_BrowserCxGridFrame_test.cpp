// The grid frame and the grid routines: columns made from the fields, read-only columns,
// footer summaries, typed cell reads with NULL, the colour list, the date edits' range and
// the workbook's proposed name.

#include "Exceptions.h"
#include "cxjqnDBDateEdit.h"
#include "vz7_BrowserCxGridFrame.h"
#include "support/GridTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Column numbers in the order of the select in SetUp.
enum Col { Id, Name, Farbe, Betrag };

// The frame is bound to a table of three records chosen for the typed reads: one with values, one
// with NULL in all but its key, one with zeros. The tests call the frame's methods or the free
// grid routines on its view and check what the view or the text argument then holds.
class vz7_BrowserCxGridFrameTest : public GridTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE GF (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10), FARBE INTEGER, "
                           "BETRAG NUMERIC(15,2))"),
            QStringLiteral("INSERT INTO GF VALUES (1, 'Anna', 255, 1234.5)"),
            QStringLiteral("INSERT INTO GF VALUES (2, NULL, NULL, NULL)"),
            QStringLiteral("INSERT INTO GF VALUES (3, 'Cem', 0, 0)"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME, FARBE, BETRAG FROM GF ORDER BY ID"));
        ds.setUpdateSql(QStringLiteral("UPDATE GF SET NAME=:NAME WHERE ID=:OLD_ID"));
        ds.open();
        // Count and sum need all records in the store, not just those a view would have fetched so
        // far.
        ds.fetchAll();
        frame.SetDataSource(&source);
    }
    // Rows count from 0, so Record(1) is the record with ID 2, the one with the NULLs.
    TcxGridRecord Record(int row) const { return {frame.gv, row}; }

    TvzkBrowserCxGridFrame frame;
};

}  // namespace

TEST_F(vz7_BrowserCxGridFrameTest, ColumnsFromTheFieldsAndNoneWithoutASource)
{
    EXPECT_EQ(frame.gv->model()->columnCount(), 4);
    EXPECT_EQ(frame.FindColumn(QStringLiteral("BETRAG")), Betrag);
    // Field names are compared with their case; a name not found gives -1.
    EXPECT_EQ(frame.FindColumn(QStringLiteral("betrag")), -1);
    frame.SetColumnVisible(QStringLiteral("NAME"), false);
    EXPECT_TRUE(frame.gv->isColumnHidden(Name));
    frame.SetDataSource(nullptr);
    EXPECT_EQ(frame.gv->model(), nullptr);
}

TEST_F(vz7_BrowserCxGridFrameTest, ReadOnlyColumnsAndEditingSwitchedOn)
{
    EXPECT_FALSE(frame.gv->DataOptions().Editing);
    frame.SetReadOnly(true);
    // Read-only shows in two places that must agree: the cell's flags and the column's style.
    EXPECT_FALSE(frame.gv->model()->flags(frame.gv->model()->index(0, Name)) & Qt::ItemIsEditable);
    EXPECT_EQ(frame.gv->ColumnStyle(Name), &frame.cxStyle_ReadOnly);
    // Releasing a single column also switches on editing for the whole view, which was off until
    // now.
    frame.SetColumnReadOnly(Name, false);
    EXPECT_TRUE(frame.gv->DataOptions().Editing);
    EXPECT_TRUE(frame.gv->model()->flags(frame.gv->model()->index(0, Name)) & Qt::ItemIsEditable);
    EXPECT_EQ(frame.gv->ColumnStyle(Name), &frame.cxStyle_Normal);
    // Read-only options afterwards leave editing on only when asked to.
    SetGridViewOptions(frame.gv, false);
    EXPECT_TRUE(frame.gv->DataOptions().Editing);
    // With true the same call switches editing off, although NAME was released before.
    SetGridViewOptions(frame.gv, true);
    EXPECT_FALSE(frame.gv->DataOptions().Editing);
}

TEST_F(vz7_BrowserCxGridFrameTest, FooterCountUnderTheFirstVisibleColumnAndSums)
{
    // Hidden before the count is set, which therefore goes under NAME instead of ID.
    frame.gv->setColumnHidden(Id, true);
    frame.ShowFooterCount();
    SetFooterSum(frame.gv, Betrag);
    QString text;
    GetFooterSummaryText(frame.gv, Name, text);
    // Records are counted, not values: the NULL name is included.
    EXPECT_EQ(text, QStringLiteral("3"));
    GetFooterSummaryText(frame.gv, Betrag, text);
    // 1234.5 + NULL + 0: the NULL adds nothing, and the sum is written with a German thousands dot
    // and two decimals.
    EXPECT_EQ(text, QStringLiteral("1.234,50"));
    // text still holds the sum, so this also shows that a column without a summary clears it.
    GetFooterSummaryText(frame.gv, Id, text);
    EXPECT_EQ(text, QString());
    EXPECT_GE(frame.gv->columnWidth(Betrag), 80);
    frame.gv->SetFooterVisible(false);
    GetFooterSummaryText(frame.gv, Name, text);
    EXPECT_EQ(text, QString());
}

TEST_F(vz7_BrowserCxGridFrameTest, TypedReadsOfNullAndValues)
{
    // NULL reads as white and not as 0, because 0 is a colour in its own right, as in the third
    // record.
    EXPECT_EQ(GetRecordValueAsColor(Record(1), Farbe), 0xFFFFFF);
    EXPECT_EQ(GetRecordValueAsColor(Record(0), Farbe), 255);
    EXPECT_EQ(GetRecordValueAsFloat(Record(1), Betrag), 0.0);
    EXPECT_EQ(GetRecordValueAsInteger(Record(1), Farbe), 0);
    // Filled beforehand, so that an untouched argument would be noticed.
    QString text = QStringLiteral("alt");
    GetRecordValueAsMoneyText(Record(1), Betrag, text);
    EXPECT_EQ(text, QString());
    // An amount of 0 gives an empty text just as NULL does; the text cannot tell them apart.
    GetRecordValueAsMoneyText(Record(2), Betrag, text);
    EXPECT_EQ(text, QString());
    GetRecordValueAsMoneyText(Record(0), Betrag, text);
    EXPECT_EQ(text, QStringLiteral("1.234,50"));
    GetGridValueAsString(frame.gv, Name, 1, text);
    EXPECT_EQ(text, QString());
    GetGridDisplayText(frame.gv, Betrag, 0, text);
    EXPECT_EQ(text, QStringLiteral("1.234,50"));
    // A NULL reads as 0 above, but a text that is no number, here "Anna", throws.
    EXPECT_THROW(GetGridValueAsInteger(frame.gv, Name, 0), Exception);
}

TEST_F(vz7_BrowserCxGridFrameTest, ColourListHasThreeNamedAndAHundredAndTwentyFiveMixedColours)
{
    QComboBox box;
    FillColorComboBox(&box);
    // 3 + 5 * 5 * 5 = 128. An assertion, since the checks below read entries up to the last.
    ASSERT_EQ(box.count(), 128);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Transparent"));
    EXPECT_EQ(box.itemData(1).toInt(), 0xC0DCC0);
    EXPECT_EQ(box.itemText(3), QStringLiteral("RGB 000000"));
    EXPECT_EQ(box.itemText(4), QStringLiteral("RGB 000033"));  // blue innermost
    // The text has blue last, the value has it in the third byte: 0x33 = 51, times 65536. The
    // bytes of the value run opposite to the text.
    EXPECT_EQ(box.itemData(4).toInt(), 51 * 65536);
    EXPECT_EQ(box.itemText(127), QStringLiteral("RGB FFFFFF"));
}

TEST_F(vz7_BrowserCxGridFrameTest, ADateOutsideTheRangeStaysWithAMessage)
{
    QWidget form;
    auto *date = new TjqncxDateEdit(&form);
    auto *other = new QLineEdit(&form);
    PrepareDateEdits(&form);
    form.show();
    form.activateWindow();
    // Without an active window the edits get no focus, and the check made on leaving the field
    // would not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // One date too early and one too late, to try both ends of the range.
    for (const QString &text : {QStringLiteral("01.01.1900"), QStringLiteral("02.01.2100")}) {
        ui->messages.clear();
        date->setFocus();
        date->setText(text);
        other->setFocus();
        // Runs what is still queued, so that a focus change posted to the event loop is done
        // before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(date->text(), text);
        ASSERT_EQ(ui->messages.size(), 1u) << text.toStdString();
        EXPECT_TRUE(date->hasFocus());
    }
    ui->messages.clear();
    // The date still has the focus from the loop, so moving to the other edit leaves it again,
    // this time with a date in range.
    date->setText(QStringLiteral("05.03.2024"));
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(vz7_BrowserCxGridFrameTest, TheDotsButtonPassesItselfToItsHandler)
{
    TvzkSpeedbuttonFuerCB button;
    EXPECT_EQ(button.text(), QStringLiteral("..."));
    QObject *sender = nullptr;
    // Text is a member of its own beside the caption text(): Connect empties it and leaves the
    // dots alone.
    button.Text = QStringLiteral("alt");
    button.Connect(QStringLiteral("NATIONALITAET"), nullptr, [&](QObject *Sender) { sender = Sender; }, 1);
    EXPECT_EQ(button.Text, QString());
    button.click();
    EXPECT_EQ(sender, &button);
    // The handler gets only a QObject; casting it back gives access to the kind handed to Connect
    // as its last argument.
    EXPECT_EQ(static_cast<TvzkSpeedbuttonFuerCB *>(sender)->ListKind, 1);
}
