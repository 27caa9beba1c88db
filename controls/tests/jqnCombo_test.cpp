// The combo edits: date completion from the working date, the date edit's text on exit and
// its popup, and the file-name edit's names.

#include "jqnCombo.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "QtPrinters.h"
#include "TestApplication.h"
#include "jqnPickDate.h"
#include "vz7_date.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Dates are written as German text in the tables; D reads them and T writes them back for
// comparing.
TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

QString T(TDateTime date)
{
    // An unset date becomes an empty text, so it never goes through the formatter and shows up as
    // "" in a failed comparison.
    return date.isSet() ? GermanFormat::formatDate(date) : QString();
}

// Keys as the user types them.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // Qt's letter keys have the code of the capital letter, so 'a' needs Key_A as its code
        // while the event's text keeps the small letter.
        int key = c.toUpper().unicode();
        if (c == u'.')
            key = Qt::Key_Period;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Sends a key without text, for keys such as the arrows, Return and Escape. sendEvent returns
// after the widget has handled the key, so the result can be checked at once.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Fixes the working date at 10.03.2024 for each test, since completion counts from it. TearDown
// sets it back to an unset date, so the fixed day does not reach later tests.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because Qt allows no widget before the application object exists.
        TestApplication::instance();
        today("10.03.2024");
    }
    void TearDown() override { Clocks::setWorkingDate(TDateTime()); }
    static void today(const char *date) { Clocks::setWorkingDate(D(date)); }
};

}  // namespace

TEST_F(ComboTest, APartlyTypedDateIsCompletedFromTheWorkingDate)
{
    struct Case {
        const char *today;
        const char *text;
        const char *expected;
    };
    // Only a day typed alone is moved to another month: on 10.03. the 26th would lie 16 days ahead
    // and becomes 26.02. With a typed month the distance does not matter, so 5.12 stays in 2024
    // although it is months away. On 05.01. the step back also crosses into the year before.
    const Case cases[] = {
        {"10.03.2024", "20", "20.03.2024"},
        {"10.03.2024", "1", "01.03.2024"},
        {"10.03.2024", "25", "25.03.2024"},  // exactly 15 days ahead stays
        {"10.03.2024", "26", "26.02.2024"},  // one day more looks back a month
        {"10.03.2024", "28", "28.02.2024"},
        {"10.03.2024", "20..", "20.03.2024"},  // as the masked edit holds it
        {"10.03.2024", "5.3", "05.03.2024"},
        {"10.03.2024", "5.3.", "05.03.2024"},
        {"10.03.2024", "5.12", "05.12.2024"},  // a typed month is kept
        {"10.03.2024", "26.3", "26.03.2024"},
        {"10.03.2024", "15.6.24", "15.06.2024"},
        {"10.03.2024", "01.01.2020", "01.01.2020"},
        {"10.04.2024", "31", "31.03.2024"},  // April has no 31st
        {"05.01.2024", "31", "31.12.2023"},  // 31.01 lies too far ahead
        {"10.03.2024", " 7 . . ", "07.03.2024"},
    };
    for (const Case &c : cases) {
        today(c.today);
        // The unset date as last argument means there is no default, so a text that cannot be read
        // would raise here instead of passing as some date.
        EXPECT_EQ(T(DatumErgaenzen(50, QString::fromLatin1(c.text), true, TDateTime())), QString::fromLatin1(c.expected))
            << c.text << " on " << c.today;
    }
}

TEST_F(ComboTest, TwoDigitYearsFallIntoTheCenturyWindow)
{
    struct Case {
        quint16 window;
        const char *text;
        const char *expected;
    };
    // The window counts back from the working year 2024. With 50 the hundred years start at 1974,
    // so 74 is 1974 and 73 is 2073; with 10 they start at 2014, so 13 becomes 2113. A window of 0
    // does not follow this: 00 is 2000 and 99 is 2099. Four typed digits are left alone.
    const Case cases[] = {
        {50, "1.1.99", "01.01.1999"}, {0, "1.1.99", "01.01.2099"}, {50, "1.1.24", "01.01.2024"},
        {50, "1.1.73", "01.01.2073"}, {50, "1.1.74", "01.01.1974"}, {0, "1.1.00", "01.01.2000"},
        {10, "1.1.13", "01.01.2113"}, {10, "1.1.14", "01.01.2014"}, {50, "1.1.1950", "01.01.1950"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(T(DatumErgaenzen(c.window, QString::fromLatin1(c.text), true, TDateTime())),
                  QString::fromLatin1(c.expected))
            << c.text << " with window " << c.window;
    }
}

TEST_F(ComboTest, TextsThatAreNoDateGiveTheDefaultOrRaise)
{
    // Each text runs twice: without a default it raises, with one it gives the default. A day
    // missing from a typed month, as in 31.2, is not moved to another month the way a lone 31 is.
    for (const char *text : {"32", "ab", "31.2", ".3.2024", "0", "1.13.2024"}) {
        EXPECT_THROW(DatumErgaenzen(50, QString::fromLatin1(text), true, TDateTime()), EConvertError) << text;
        EXPECT_EQ(T(DatumErgaenzen(50, QString::fromLatin1(text), true, D("01.01.2000"))), QStringLiteral("01.01.2000"))
            << text;
    }
    EXPECT_THROW(DatumErgaenzen(50, QStringLiteral("20"), false, TDateTime()), EConvertError)
        << "without completion a day alone is no date";
}

TEST_F(ComboTest, ADateBeforeTheEarliestTheProgramHoldsIsRefusedNamingTheDate)
{
    struct Case {
        const char *text;
        const char *expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"01.01.0001", nullptr}, {"30.12.1899", nullptr}, {"1.1.1800", nullptr},
        {"31.12.1899", "31.12.1899"}, {"01.01.1900", "01.01.1900"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The fallback is tried both unset and set because a date that is too early must raise
        // either way. That differs from unreadable text, which takes the default. The border lies
        // between 30.12.1899, refused, and 31.12.1899, taken.
        for (const TDateTime fallback : {TDateTime(), D("01.01.2000")}) {
            if (c.expected) {
                EXPECT_EQ(T(DatumErgaenzen(50, QString::fromLatin1(c.text), true, fallback)), QString::fromLatin1(c.expected));
                continue;
            }
            // Caught by hand, since the message is checked as well as the type.
            try {
                DatumErgaenzen(50, QString::fromLatin1(c.text), true, fallback);
                ADD_FAILURE() << "taken";
            } catch (const EConvertError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("zu weit zurück"))) << e.message().toStdString();
            }
        }
    }
    TDateEdit edit;
    edit.setText(QStringLiteral("01.01.0001"));
    EXPECT_THROW(edit.CheckValidDate(), EConvertError);
    EXPECT_EQ(edit.text(), QStringLiteral("01.01.0001")) << "the typed text stays to be corrected";
}

TEST_F(ComboTest, TheDateEditRewritesWhatWasTypedWhenItIsLeft)
{
    TDateEdit edit;
    EXPECT_EQ(edit.GetDate(), TDateTime()) << "empty";
    edit.CheckValidDate();
    EXPECT_FALSE(edit.HasDateText()) << "an empty edit stays empty";

    edit.selectAll();  // as entering the field does
    type(&edit, QStringLiteral("5.3"));
    EXPECT_EQ(edit.text(), QStringLiteral("5.3.")) << "the mask's separator takes the dot";
    edit.CheckValidDate();
    EXPECT_EQ(edit.text(), QStringLiteral("05.03.2024"));

    // Typing replaces the selection, so the date from the step before does not mix with the new
    // keys.
    edit.selectAll();
    type(&edit, QStringLiteral("26"));
    edit.CheckValidDate();
    EXPECT_EQ(edit.text(), QStringLiteral("26.02.2024"));

    edit.selectAll();
    type(&edit, QStringLiteral("32"));
    EXPECT_THROW(edit.CheckValidDate(), EConvertError);

    // The refused "32" is still in the edit; setting an unset date empties it, which DefaultToday
    // needs to take effect.
    edit.SetDate(TDateTime());
    edit.DefaultToday = true;
    // GetDate already answers with the working date while the edit is empty; CheckValidDate then
    // writes it into the text.
    EXPECT_EQ(T(edit.GetDate()), QStringLiteral("10.03.2024"));
    edit.CheckValidDate();
    EXPECT_EQ(edit.text(), QStringLiteral("10.03.2024")) << "DefaultToday shows the working date";
}

TEST_F(ComboTest, CheckOnExitWantsADateAsTyped)
{
    TDateEdit edit;
    edit.CheckOnExit = true;
    edit.setText(QStringLiteral("20"));
    // With CheckOnExit a lone day is refused although the 20th could be completed. Day and month
    // are enough below: the year still comes from the working date.
    EXPECT_THROW(edit.CheckValidDate(), EConvertError);
    edit.setText(QStringLiteral("20.3"));
    edit.CheckValidDate();
    EXPECT_EQ(edit.text(), QStringLiteral("20.03.2024"));
}

TEST_F(ComboTest, DateEditSettingsKeepTheirLimits)
{
    TDateEdit edit;
    // Set to 0 first, so that a refused 100 can be told from one that was cut down to a limit. The
    // year 2099 below shows that the window of 0 is really used for reading.
    edit.SetZeitFenster(0);
    edit.SetZeitFenster(100);
    EXPECT_EQ(edit.ZeitFenster(), 0) << "100 keeps the old value";
    edit.setText(QStringLiteral("1.1.99"));
    EXPECT_EQ(T(edit.GetDate()), QStringLiteral("01.01.2099"));
    // A tab is not taken as the blank character; the edit has a space afterwards.
    edit.SetBlanksChar(QChar(9));
    EXPECT_EQ(edit.BlanksChar(), QChar(u' '));
    EXPECT_GE(edit.width(), 88);
}

TEST_F(ComboTest, PopupOpensBelowOrAboveTheEdit)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize popup(187, 124);
    struct Case {
        QRect edit;
        QPoint expected;
    };
    // First case: x = 300 + 88 - 187 = 201 and y = 100 + 21 = 121. At y = 700 the popup would end
    // at 845, below the screen's 768, so it goes to 700 - 124 = 576. At 623 it ends at exactly 768
    // and still fits. At x = 20 right alignment would give -79, so the left edges are aligned
    // instead.
    const Case cases[] = {
        {QRect(300, 100, 88, 21), QPoint(201, 121)},   // below, right edges aligned
        {QRect(300, 700, 88, 21), QPoint(201, 576)},   // near the bottom: above
        {QRect(300, 623, 88, 21), QPoint(201, 644)},   // just fits below
        {QRect(20, 100, 88, 21), QPoint(20, 121)},     // would leave at the left: left edges aligned
    };
    for (const Case &c : cases)
        EXPECT_EQ(TCustomComboEdit::PopupPosition(c.edit, popup, screen), c.expected) << c.edit.y();
}

TEST_F(ComboTest, ThePopupCalendarHandsBackTheChosenDay)
{
    TDateEdit edit;
    edit.show();
    auto *popup = qobject_cast<TPopupCalendar *>(edit.Popup());
    ASSERT_NE(popup, nullptr);

    edit.DoClick();
    ASSERT_TRUE(edit.PopupVisible());
    EXPECT_EQ(T(popup->Calendar()->CalendarDate()), QStringLiteral("10.03.2024")) << "an empty edit starts on today";
    EXPECT_EQ(popup->TitleLabel()->text(), QStringLiteral("März, 2024"));
    EXPECT_TRUE(edit.isReadOnly()) << "while the popup is open";
    // Right moves from 10.03. to 11.03. and PageDown one month on to 11.04.; the edit takes the
    // day only with Return.
    press(popup, Qt::Key_Right);
    press(popup, Qt::Key_PageDown);
    EXPECT_EQ(popup->TitleLabel()->text(), QStringLiteral("April, 2024"));
    press(popup, Qt::Key_Return);
    EXPECT_FALSE(edit.PopupVisible());
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.text(), QStringLiteral("11.04.2024"));

    // The handler refuses by setting action to false. PageDown leads to 11.05.2024, which is not
    // before 01.05., so the edit keeps 11.04.
    edit.OnAcceptDate = [](QObject *, TDateTime &date, bool &action) { action = date < D("01.05.2024"); };
    edit.DoClick();
    EXPECT_EQ(T(popup->Calendar()->CalendarDate()), QStringLiteral("11.04.2024"));
    press(popup, Qt::Key_PageDown);
    press(popup, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("11.04.2024")) << "refused by OnAcceptDate";

    edit.DoClick();
    press(popup, Qt::Key_Left);
    press(popup, Qt::Key_Escape);
    EXPECT_FALSE(edit.PopupVisible());
    EXPECT_EQ(edit.text(), QStringLiteral("11.04.2024")) << "Escape takes nothing";
}

TEST_F(ComboTest, AFileNameWithBlanksReadsBackWhole)
{
    TFilenameEdit edit;
    // Outer blanks are cut off. The blanks inside the path make the edit show it in quotes, which
    // FileName() takes off again.
    edit.SetFileName(QStringLiteral("  /tmp/Briefe an Eltern/Brief 1.txt "));
    EXPECT_EQ(edit.text(), QStringLiteral("\"/tmp/Briefe an Eltern/Brief 1.txt\""));
    EXPECT_EQ(edit.FileName(), QStringLiteral("/tmp/Briefe an Eltern/Brief 1.txt"));
    edit.SetFileName(edit.text());
    EXPECT_EQ(edit.FileName(), QStringLiteral("/tmp/Briefe an Eltern/Brief 1.txt")) << "quoted input is the same name";

    for (const char *bad : {"", "  ", "a<b", "a|b", "a\"b"}) {
        try {
            edit.SetFileName(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const Exception &e) {
            // The message quotes the name as it was passed in, so the name of two blanks appears
            // with both.
            EXPECT_EQ(e.message(), QStringLiteral("Datei %1 ungültig").arg(QString::fromLatin1(bad)));
        }
    }
    // setText goes around the check in SetFileName. Reading such a text gives an empty name
    // instead of raising.
    edit.setText(QStringLiteral("a>b"));
    EXPECT_EQ(edit.FileName(), QString());
}

TEST_F(ComboTest, ADropTakesTheFirstFile)
{
    TFilenameEdit files;
    int dropped = 0;
    files.OnDropFiles = [&](QObject *) { ++dropped; };
    files.DropFiles({QStringLiteral("/daten/erste datei.csv"), QStringLiteral("/daten/zweite.csv")});
    EXPECT_EQ(files.FileName(), QStringLiteral("/daten/erste datei.csv"));
    // OnDropFiles fires once for the drop, not once for each file.
    EXPECT_EQ(dropped, 1);

    TDirectoryEdit folders;
    // The test program itself serves as a file that is sure to exist. The path dropped after it
    // does not exist and is taken unchanged.
    const QString file = QApplication::applicationFilePath();
    folders.DropFiles({file});
    EXPECT_EQ(folders.text(), QFileInfo(file).absolutePath()) << "the folder of an existing file";
    folders.DropFiles({QStringLiteral("/gibt/es/nicht")});
    EXPECT_EQ(folders.text(), QStringLiteral("/gibt/es/nicht"));
}
