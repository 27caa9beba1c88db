// The data-aware date edit on a data set of a real database, and the date edits that
// complete towards the future.

#include "jqndbCombo.h"

#include "Clocks.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "TestDatabase.h"
#include "cxjqnDBDateEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how a date edit bound to a data set moves a date between keyboard, field and table.
// Typing switches the data set to editing but changes only the text; leaving the edit or posting
// completes the text and writes it to the field, and the post stores the row, which is read back
// in the same transaction. Two clocks matter: the working date is pinned to 10.03.2024, while the
// real clock is replaced only where a test needs the two to differ, and is given back afterwards.
TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

// Sends one key press per character, so that the edit can take or refuse each on its own. For
// digits and Latin letters the Qt key code equals the upper-case character code, so x goes out as
// Key_X.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        const int key = c == u'.' ? int(Qt::Key_Period) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void press(QWidget *widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The focus leaving the edit, as a Tab to the next control does.
void leave(QWidget *widget)
{
    // The reason matters: the edit treats a Tab as an exit, but not a focus loss with
    // ActiveWindowFocusReason.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

// Records with a date and a timestamp, read into a data set that writes them back; each test
// rolls its transaction back.
class DBDateEditTest : public ::testing::Test {
protected:
    // Runs once for the suite, since creating the same table again before each test would fail.
    // Record 2 has no date and serves as the empty case.
    static void SetUpTestSuite()
    {
        TestApplication::instance();
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE DDE (ID INTEGER NOT NULL PRIMARY KEY, DATUM DATE, ZEIT TIMESTAMP)"),
            QStringLiteral("INSERT INTO DDE VALUES (1, '2024-02-01', NULL)"),
            QStringLiteral("INSERT INTO DDE VALUES (2, NULL, NULL)"),
        });
    }

    void SetUp() override
    {
        Clocks::setWorkingDate(D("10.03.2024"));
        // The ORDER BY makes record 1 the current one after open, which the tests rely on.
        ds.setSelectSql(QStringLiteral("SELECT ID, DATUM, ZEIT FROM DDE ORDER BY ID"));
        ds.setUpdateSql(QStringLiteral("UPDATE DDE SET DATUM=:DATUM, ZEIT=:ZEIT WHERE ID=:OLD_ID"));
        ds.open();
    }
    void TearDown() override { Clocks::setWorkingDate(TDateTime()); }

    // The column as stored in the database now (through the test's transaction).
    QString stored(const char *column, int id)
    {
        FbQuery query(transaction);
        // The column name is put into the text because SQL takes no parameter for an identifier. A
        // posted row is visible here without a commit, as the query shares the transaction.
        query.setSql(QStringLiteral("SELECT %1 FROM DDE WHERE ID=%2").arg(QString::fromLatin1(column)).arg(id));
        query.execute();
        return query.field(0).asText();
    }

    ScopedHeadless ui;
    FbTransaction transaction{TestDatabase::instance().connection()};
    // Declared after the transaction it works in, so that it is destroyed first.
    FbDataSet ds{transaction};
};

}  // namespace

TEST_F(DBDateEditTest, ShowsTheFieldOfTheCurrentRecord)
{
    TDBDateEdit edit;
    edit.SetDataSource(&ds, QStringLiteral("DATUM"));
    EXPECT_EQ(edit.text(), QStringLiteral("01.02.2024"));
    EXPECT_TRUE(edit.isReadOnly()) << "writable only while the record is edited";
    ds.next();
    EXPECT_EQ(edit.GetDate(), TDateTime()) << "an empty field";
    EXPECT_FALSE(edit.HasDateText());
    ds.prior();
    EXPECT_EQ(edit.text(), QStringLiteral("01.02.2024"));
}

TEST_F(DBDateEditTest, LeavingTheEditWritesTheCompletedDate)
{
    TDBDateEdit edit;
    edit.SetDataSource(&ds, QStringLiteral("DATUM"));
    edit.selectAll();
    // Replaces the selected date. The missing month and year are filled in from the working date,
    // giving 20.03.2024.
    type(&edit, QStringLiteral("20"));
    EXPECT_EQ(ds.state(), FbDataSetState::Edit) << "the first digit starts editing";
    EXPECT_EQ(ds.field(QStringLiteral("DATUM")).asText(), QStringLiteral("01.02.2024")) << "nothing written yet";
    leave(&edit);
    EXPECT_EQ(ds.field(QStringLiteral("DATUM")).asText(), QStringLiteral("20.03.2024"));
    EXPECT_EQ(edit.text(), QStringLiteral("20.03.2024"));
    ds.post();
    EXPECT_EQ(stored("DATUM", 1), QStringLiteral("20.03.2024"));
}

TEST_F(DBDateEditTest, APostWritesWhatWasTypedWithoutLeaving)
{
    TDBDateEdit edit;
    edit.SetDataSource(&ds, QStringLiteral("DATUM"));
    edit.selectAll();
    type(&edit, QStringLiteral("5.3"));
    // No focus event was sent, so the post itself has to fetch the typed text from the edit before
    // the row is written.
    ds.post();
    EXPECT_EQ(stored("DATUM", 1), QStringLiteral("05.03.2024"));
    EXPECT_EQ(edit.text(), QStringLiteral("05.03.2024"));
}

TEST_F(DBDateEditTest, EscapeBringsBackTheFieldsValue)
{
    TDBDateEdit edit;
    edit.SetDataSource(&ds, QStringLiteral("DATUM"));
    edit.selectAll();
    type(&edit, QStringLiteral("15"));
    // The separators are part of the text, so a lone day shows with its month and year still
    // empty.
    EXPECT_EQ(edit.text(), QStringLiteral("15.."));
    press(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("01.02.2024"));
    EXPECT_EQ(edit.selectedText(), edit.text());
    leave(&edit);
    ds.post();
    EXPECT_EQ(stored("DATUM", 1), QStringLiteral("01.02.2024")) << "nothing typed is left to write";
}

TEST_F(DBDateEditTest, OnlyDigitsAndTheSeparatorAreTyped)
{
    TDBDateEdit edit;
    edit.SetDataSource(&ds, QStringLiteral("DATUM"));
    edit.selectAll();
    type(&edit, QStringLiteral("1x"));
    EXPECT_EQ(ui->beeps, 1);
    type(&edit, QStringLiteral(".2"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.2.")) << "the letter refused, the dot taken";
    EXPECT_EQ(ui->beeps, 1);
}

TEST_F(DBDateEditTest, ANonDateStaysInTheEditWithItsMessage)
{
    TDBDateEdit edit;
    edit.SetDataSource(&ds, QStringLiteral("DATUM"));
    edit.selectAll();
    type(&edit, QStringLiteral("32"));
    leave(&edit);
    ASSERT_EQ(ui->messages.size(), 1);
    QFocusEvent toMessageBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&edit, &toMessageBox);
    EXPECT_EQ(ui->messages.size(), 1) << "the message box taking the focus is no second exit";
    EXPECT_EQ(ui->messages.first().kind, UserInteraction::Kind::Error);
    EXPECT_EQ(edit.text(), QStringLiteral("32..")) << "what the user typed is kept";
    EXPECT_EQ(ds.field(QStringLiteral("DATUM")).asText(), QStringLiteral("01.02.2024"));
    EXPECT_ANY_THROW(ds.post()) << "the post stops at the text";
}

TEST_F(DBDateEditTest, DefaultTodayFillsAnEmptyFieldWithTheWorkingDay)
{
    TDBDateEdit edit;
    edit.DefaultToday = true;
    // The fraction 0.75 is 18:00, so the real clock runs on the day after the working date. A
    // value taken from the wrong clock would show as 11.03. or carry a time.
    const TDateTime evening = D("11.03.2024") + 0.75;
    Clocks::setRealClock([evening] { return evening; });
    edit.SetDataSource(&ds, QStringLiteral("ZEIT"));
    EXPECT_EQ(edit.text(), QStringLiteral("10.03.2024")) << "an empty field shows the working date";
    // Opening the record for editing puts the default into the field, so the real clock can be
    // restored right after.
    ds.edit();
    Clocks::setRealClock({});
    const TDateTime written = ds.field(QStringLiteral("ZEIT")).asDateTime();
    EXPECT_EQ(written, D("10.03.2024")) << "the working date at 0:00";
    ds.post();
    EXPECT_EQ(stored("ZEIT", 1), ds.field(QStringLiteral("ZEIT")).asText());
}

TEST_F(DBDateEditTest, DateInFutureCompletesTowardsComingDays)
{
    const TDateTime noon = D("15.03.2024") + 0.5;
    Clocks::setRealClock([noon] { return noon; });
    struct Case {
        const char *typed;
        const char *expected;
    };
    // Here the real clock counts, not the working date: seen from 15.03. the 10th has passed and
    // becomes 10.04., although 10.03. is the working date itself. The 15th stays today in spite of
    // the noon time, 10.3 moves on to 2025, and a date typed in full is kept even when it is past.
    const Case cases[] = {
        {"10", "10.04.2024"}, {"20", "20.03.2024"}, {"15", "15.03.2024"},
        {"10.3", "10.03.2025"}, {"1.1", "01.01.2025"}, {"01.01.2020", "01.01.2020"},
    };
    for (const Case &c : cases) {
        TjqncxDateEdit edit;
        edit.Properties.DateInFuture = true;
        type(&edit, QString::fromLatin1(c.typed));
        leave(&edit);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.expected)) << c.typed;
    }
    TjqncxDateEdit past;
    // This completion may go backwards: 28.02. is 11 days before the working date, 28.03. would be
    // 18 days after it.
    type(&past, QStringLiteral("28"));
    leave(&past);
    EXPECT_EQ(past.text(), QStringLiteral("28.02.2024")) << "without DateInFuture: the date edit's own completion";

    TjqncxDBDateEdit linked;
    linked.Properties.DateInFuture = true;
    // The bound edit follows the same rule, here through a post without leaving the edit.
    linked.SetDataSource(&ds, QStringLiteral("DATUM"));
    linked.selectAll();
    type(&linked, QStringLiteral("10"));
    ds.post();
    EXPECT_EQ(stored("DATUM", 1), QStringLiteral("10.04.2024"));
    Clocks::setRealClock({});
}

TEST_F(DBDateEditTest, AStoreThatGoesFirstLeavesTheEditEmptyAndUnbound)
{
    // Held by pointer so that it can be destroyed while the edit is still alive.
    auto store = std::make_unique<FbDataSet>(transaction);
    store->setSelectSql(QStringLiteral("SELECT ID, DATUM FROM DDE ORDER BY ID"));
    store->setUpdateSql(QStringLiteral("UPDATE DDE SET DATUM=:DATUM WHERE ID=:OLD_ID"));
    store->open();
    TDBDateEdit edit;
    edit.SetDataSource(store.get(), QStringLiteral("DATUM"));
    store->edit();
    ASSERT_FALSE(edit.isReadOnly());

    store.reset();
    EXPECT_EQ(edit.DataSource(), nullptr);
    EXPECT_FALSE(edit.HasDateText());
    EXPECT_TRUE(edit.isReadOnly());
    // Both calls have to cope with a source that is gone.
    edit.UpdateRecord();
    edit.Reset();
    type(&edit, QStringLiteral("1"));
    EXPECT_FALSE(edit.HasDateText()) << "no store: no edit state, nothing typed";
}
