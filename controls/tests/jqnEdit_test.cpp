/*
 * Drives an edit whose data type decides which keys it takes, how Normalize rewrites its text and
 * how the text is read as a number. The table tests work on an edit that is never shown. The tests
 * about leaving a field need a shown and active window, because focus moves only there, and read
 * the messages collected by ScopedHeadless. Amounts are written as whole ten-thousandths.
 */
#include "jqnEdit.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds an amount without going through a floating-point number: C(23450) is 2.3450.
Currency C(qint64 tenThousandths)
{
    return Currency::fromRaw(tenThousandths);
}

TEST(CurrRoundTest, RoundsHalvesAwayFromZero)
{
    // 2.345 becomes 2.35 and -2.345 becomes -2.35, so a half moves away from zero on both sides.
    EXPECT_EQ(CurrRound(2, C(23450)), C(23500));
    EXPECT_EQ(CurrRound(2, C(-23450)), C(-23500));
    EXPECT_EQ(CurrRound(3, C(12345)), C(12350));
    EXPECT_EQ(CurrRound(4, C(12345)), C(12345));
    // 1.2345 becomes 1.23 here, not 1.
    EXPECT_EQ(CurrRound(0, C(12345)), C(12300)) << "any other argument rounds to two decimals";
}

class JqnEditTest : public ::testing::Test {
protected:
    // The constructor runs before the test body, so the application exists before the first edit
    // is built.
    JqnEditTest() { TestApplication::instance(); }

    // Types text into the edit as key presses (the filter runs).
    void type(TjqnEdit &edit, const QString &text)
    {
        for (QChar c : text) {
            // The key code is left unknown, so the filter has only the event's text to judge by.
            QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &event);
        }
    }
};

TEST_F(JqnEditTest, KeyFilterPerType)
{
    struct Case {
        TjqnEditDataTye type;
        const char *before;
        bool selectAll;
        const char *typed;
        const char *after;
    };
    // The filter judges the text as it would be once the selection is replaced. A minus after "12"
    // is dropped, but it is taken when the 12 is selected; the second comma behaves the same way.
    // A refused key is simply left out: ",.5" typed into an integer adds just the 5.
    const Case cases[] = {
        {jqndtText, "", false, "a-1,+", "a-1,+"},
        {jqndtWord, "", false, "1a+-,2", "12"},
        {jqndtInteger, "", false, "-12", "-12"},
        {jqndtInteger, "12", false, "-", "12"},
        {jqndtInteger, "12", true, "-", "-"},
        {jqndtInteger, "1", false, ",.5", "15"},
        {jqndtFloat, "3,1", false, ",4", "3,14"},
        {jqndtFloat, "3,1", true, ",4", ",4"},
        {jqndtCurrency, "", false, "+12,5x", "+12,5"},
        {jqndtCurrency, "12", false, "+", "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, \"%2\" + \"%3\"").arg(c.type).arg(c.before, c.typed).toStdString());
        TjqnEdit edit;
        edit.SetDataType(c.type);
        edit.setText(QString::fromUtf8(c.before));
        if (c.selectAll)
            edit.selectAll();
        type(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
    }
}

TEST_F(JqnEditTest, NormalizationPerType)
{
    struct Case {
        TjqnEditDataTye type;
        const char *text;
        const char *normalized;
    };
    // Float is rounded to four decimals and currency to two, without filling up: "12,5" stays as
    // it is. An empty amount stays empty and does not turn into 0.
    const Case cases[] = {
        {jqndtText, "007", "007"},
        {jqndtWord, "007", "7"},
        {jqndtInteger, "+0012", "12"},
        {jqndtInteger, "-05", "-5"},
        {jqndtFloat, "3,14159", "3,1416"},
        {jqndtCurrency, "3,14159", "3,14"},
        {jqndtCurrency, "12,5", "12,5"},
        {jqndtCurrency, "12,555", "12,56"},
        {jqndtCurrency, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TjqnEdit edit;
        edit.SetDataType(c.type);
        edit.setText(QString::fromUtf8(c.text));
        edit.Normalize();
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.normalized));
    }
}

// Typed key by key, an amount keeps its thousands points and its decimal comma; a point
// before the last one or two digits is its decimal sign; other points are refused on reading.
TEST_F(JqnEditTest, AmountsAreTakenAsTypedWithThousandsPointsOrADecimalPoint)
{
    struct Case {
        const char *typed;
        const char *shown;  // nullptr: refused with a message
        qint64 value;       // ten-thousandths
    };
    // The number of digits after the point decides: one or two make it a decimal sign, so 12.5 is
    // 125000 ten-thousandths, while three make it a thousands point, so 1.234 is 1234. None, as in
    // "12.", or five, as in "1.00000", fit neither reading and are refused.
    const Case cases[] = {
        {"12.5", "12,5", 125000},
        {"12.50", "12,5", 125000},
        {"-3.75", "-3,75", -37500},
        {".5", "0,5", 5000},
        {"12,5", "12,5", 125000},
        {"125", "125", 1250000},
        {"1.000,00", "1000", 10000000},
        {"1.234.567,89", "1234567,89", 12345678900},
        {"-1.000", "-1000", -10000000},
        {"1.234", "1234", 12340000},
        {"1.234,56", "1234,56", 12345600},
        {"12.", nullptr, 0},
        {"1.00000", nullptr, 0},
        {"1.2.3", nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TjqnEdit edit;
        edit.SetDataType(jqndtCurrency);
        type(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.typed)) << "as typed";
        if (!c.shown) {
            try {
                edit.Normalize();
                ADD_FAILURE() << "taken as " << edit.text().toStdString();
            } catch (const EConvertError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("kein gültiger Betrag"))) << e.message().toStdString();
            }
            continue;
        }
        // Read before Normalize rewrites the text, so the getter itself has to understand the
        // points as typed.
        EXPECT_EQ(edit.GetAsCurrency(), C(c.value));
        edit.Normalize();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
    }
}

// Leaving a field with a text that is no amount by clicking the dialog's button shows one
// message: the button's work that reads the field again ends silently, the focus is back.
TEST_F(JqnEditTest, AnInvalidAmountLeftByClickingOkIsReportedOnce)
{
    ScopedHeadless ui;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TjqnEdit(&window);
    auto *ok = new QPushButton(QStringLiteral("OK"), &window);
    layout->addWidget(edit);
    layout->addWidget(ok);
    edit->SetDataType(jqndtCurrency);
    int gelesen = 0;
    // The getter raises on a bad amount, so the counter behind it rises only when the amount could
    // be read. The wrapper keeps the exception from passing through Qt's event handling, which
    // does not support it.
    QObject::connect(ok, &QPushButton::clicked, guarded([&](bool) {
                         edit->GetAsCurrency();
                         ++gelesen;
                     }));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Four digits after the point are neither decimals nor a thousands group, so the amount is
    // refused.
    QTest::keyClicks(edit, QStringLiteral("1.2345"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, "'1.2345' ist kein gültiger Betrag");
    // The button's handler did start, but it ended at the getter, before the counter.
    EXPECT_EQ(gelesen, 0);
    EXPECT_TRUE(edit->hasFocus());

    // Corrected, the button reads the amount as typed.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.234,50"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    // The list keeps earlier messages, so a size of 1 means that the second click has added none.
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(gelesen, 1);
    EXPECT_EQ(edit->text(), "1234,5");
}

TEST_F(JqnEditTest, Values)
{
    TjqnEdit edit;
    edit.SetDataType(jqndtInteger);
    // An empty edit reads as zero and does not raise.
    EXPECT_EQ(edit.GetAsInteger(), 0);
    EXPECT_EQ(edit.GetAsCurrency(), Currency());
    // 7.9 becomes 7, and -7.9 becomes -7: the decimals are cut off towards zero on both sides.
    edit.SetAsCurrency(C(79000));
    EXPECT_EQ(edit.text(), "7") << "truncated, not rounded";
    edit.SetAsCurrency(C(-79000));
    EXPECT_EQ(edit.text(), "-7");
    edit.setText("abc");
    EXPECT_THROW(edit.GetAsInteger(), EConvertError);

    edit.SetDataType(jqndtWord);
    try {
        edit.SetAsInteger(-5);
        FAIL() << "a negative whole number was taken";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), "Wert kann nicht nagativ sein");
    }
    edit.SetDataType(jqndtFloat);
    // A float edit shows all four decimals of the amount, so it reads back without loss.
    edit.SetAsCurrency(C(12345));
    EXPECT_EQ(edit.text(), "1,2345");
    EXPECT_EQ(edit.GetAsCurrency(), C(12345));
}

TEST_F(JqnEditTest, LeavingWithANegativeWordKeepsTheFocusAndShowsTheError)
{
    ScopedHeadless ui;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new TjqnEdit(&window);
    auto *other = new TjqnEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    int exits = 0;
    // Counts only when the field is really left. A refused exit must not reach this handler.
    edit->OnExit = [&](QObject *) { ++exits; };
    edit->SetDataType(jqndtWord);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    edit->setText("-5");  // pasted: the key filter never saw it
    // Sent by hand with the reason Qt gives when the whole window loses the focus, which must not
    // start the check.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &deactivated);
    EXPECT_TRUE(ui->messages.isEmpty()) << "another window taking the focus does not leave the field";
    other->setFocus();
    // Lets pending events run, so a focus that is handed back through the event loop has arrived
    // before it is checked.
    QApplication::processEvents();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, "Wert kann nicht nagativ sein");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(exits, 0);

    // A valid word is normalised on leaving, "0042" to "42", and OnExit then runs once.
    edit->setText("0042");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "42");
    EXPECT_EQ(exits, 1);
}

TEST_F(JqnEditTest, NumbersAreRightAlignedOnlyWithoutFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *number = new TjqnEdit(&window);
    auto *text = new TjqnEdit(&window);
    layout->addWidget(number);
    layout->addWidget(text);
    number->SetDataType(jqndtCurrency);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The number field comes first in the window and could have the focus on activation, so the
    // focus is moved away before the alignment is checked.
    text->setFocus();
    QApplication::processEvents();

    // Masked because alignment() also carries the vertical flag.
    EXPECT_TRUE(number->alignment() & Qt::AlignRight);
    EXPECT_TRUE(text->alignment() & Qt::AlignLeft);
    number->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(number->alignment() & Qt::AlignLeft);
    text->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(number->alignment() & Qt::AlignRight);
}

}  // namespace
