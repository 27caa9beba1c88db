// The month calendar, its popup and the date dialog.

#include "jqnPickDate.h"

#include "Clocks.h"
#include "GermanFormat.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Exercises the month calendar, the popup that a date edit opens and the modal date dialog, by
// synthetic key and mouse events and public setters. Dates go in as German text through D and are
// compared as text through T. The fixture pins the working date to 15.03.2024, which the calendar
// starts on, the T key returns to and the dialog falls back to for a null date. Input for the
// dialog is queued before the modal call, since that call returns only when the dialog has closed.
TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

QString T(TDateTime date)
{
    return GermanFormat::formatDate(date);
}

void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    // The event can live on the stack because sendEvent delivers it before returning and takes no
    // ownership, so a check may follow on the next line.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

class PickDateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        // Set before a test creates its widgets. The setting is static, so TearDown puts a null
        // date back to keep it out of later tests.
        Clocks::setWorkingDate(D("15.03.2024"));
    }
    void TearDown() override { Clocks::setWorkingDate(TDateTime()); }
};

}  // namespace

TEST_F(PickDateTest, DaysSitInTheirWeekdayColumnWithTheFirstInTheFirstRow)
{
    struct Case {
        const char *date;
        TDayOfWeekName start;
        int day;
        int col;
        int row;
    };
    // With s as the column of the 1st, day d has the index s + d - 1, which gives column index % 7
    // and row index / 7 + 1. For 30 September 2024 with a Monday start that is 6 + 29 = 35, so
    // column 0 of row 6.
    const Case cases[] = {
        {"15.03.2024", Mon, 1, 4, 1},  {"15.03.2024", Mon, 31, 6, 5},  // the 1st a Friday
        {"15.04.2024", Mon, 1, 0, 1},  {"15.04.2024", Mon, 30, 1, 5},  // the 1st a Monday
        {"15.04.2024", Sun, 1, 1, 1},  {"15.04.2024", Sun, 30, 2, 5},
        {"15.09.2024", Mon, 1, 6, 1},  {"15.09.2024", Mon, 30, 0, 6},  // the 1st a Sunday
        {"15.09.2024", Sun, 1, 0, 1},  {"15.02.2021", Mon, 28, 6, 4},
    };
    for (const Case &c : cases) {
        TRxCalendar calendar;
        calendar.SetStartOfWeek(c.start);
        calendar.SetCalendarDate(D(c.date));
        EXPECT_EQ(calendar.CellText(c.col, c.row), QString::number(c.day)) << c.date << " start " << c.start;
        EXPECT_EQ(calendar.DayOfCell(c.col, c.row), c.day) << c.date << " start " << c.start;
        // Counting the filled cells catches days shown twice or taken from a neighbouring month,
        // which the single-cell checks above would miss.
        int shown = 0;
        for (int row = 1; row <= 6; ++row) {
            for (int col = 0; col < 7; ++col)
                shown += calendar.DayOfCell(col, row) > 0 ? 1 : 0;
        }
        EXPECT_EQ(shown, calendar.CalendarDate().toDate().daysInMonth()) << c.date;
    }

    TRxCalendar calendar;
    EXPECT_EQ(calendar.CellText(0, 0), QStringLiteral("Mo"));
    EXPECT_EQ(calendar.CellText(6, 0), QStringLiteral("So"));
    EXPECT_EQ(calendar.CellText(0, 6), QString()) << "no day";
    calendar.SetStartOfWeek(Sun);
    EXPECT_EQ(calendar.CellText(0, 0), QStringLiteral("So"));
}

TEST_F(PickDateTest, MonthYearAndDayStepsClampTheDay)
{
    TRxCalendar calendar;
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("15.03.2024")) << "starts on the working date";
    int changes = 0;
    calendar.OnChange = [&](QObject *) { ++changes; };

    // Five changes are counted: two dates set and three steps. The day is cut to the length of the
    // month reached, so 31.01. becomes 29.02. and a year later 28.02.2025.
    calendar.SetCalendarDate(D("31.01.2024"));
    calendar.NextMonth();
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("29.02.2024"));
    calendar.NextYear();
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("28.02.2025"));
    calendar.SetCalendarDate(D("31.03.2024"));
    calendar.PrevMonth();
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("29.02.2024"));
    EXPECT_EQ(changes, 5);

    for (int bad : {0, 13}) {
        calendar.SetMonth(bad);
        EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("29.02.2024")) << "month " << bad;
    }
    // 30 is refused because February 2024 has 29 days; SetDay does not clamp as the month and year
    // steps do.
    for (int bad : {0, 30, 32}) {
        calendar.SetDay(bad);
        EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("29.02.2024")) << "day " << bad;
    }
    EXPECT_EQ(changes, 5) << "refused values change nothing";
    calendar.SetYear(2023);
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("28.02.2023"));
    EXPECT_FALSE(calendar.UseCurrentDate());

    calendar.SetCalendarDate(D("31.03.2024"));
    press(&calendar, Qt::Key_Right);
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("01.04.2024"));
    // Left goes back over the month's edge to 31.03., and Up takes a week off that.
    press(&calendar, Qt::Key_Left);
    press(&calendar, Qt::Key_Up);
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("24.03.2024"));
    press(&calendar, Qt::Key_Down);
    press(&calendar, Qt::Key_Down);
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("31.03.2024")) << "the grid ends with the month";
    press(&calendar, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    EXPECT_EQ(T(calendar.CalendarDate()), QStringLiteral("15.03.2024"));
}

TEST_F(PickDateTest, APopupClickOnADayAcceptsItAndOnAnEmptyCellDoesNothing)
{
    TDateEdit edit;
    edit.show();
    edit.SetDate(D("10.03.2024"));
    edit.DoClick();
    auto *popup = qobject_cast<TPopupCalendar *>(edit.Popup());
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(187, 124));

    const auto release = [&](int col, int row) {
        // The release is sent to the popup itself, so the centre of the cell is mapped from
        // calendar to popup coordinates.
        const QPoint pos = popup->Calendar()->mapTo(popup, popup->Calendar()->CellRect(col, row).center());
        QMouseEvent event(QEvent::MouseButtonRelease, pos, popup->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(popup, &event);
    };
    release(6, 6);  // after the 31st
    release(3, 0);  // the weekday row
    EXPECT_TRUE(popup->isVisible());
    // March 2024 starts in column 4, so column 1 of row 4 has the index 22 and holds day 22 - 4 +
    // 1 = 19.
    release(1, 4);  // Tuesday of the fourth week of March 2024
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(edit.text(), QStringLiteral("19.03.2024"));
}

TEST_F(PickDateTest, TheDateDialogChoosesOrLeavesTheDate)
{
    TDateTime date = D("31.01.2024");
    // The zero timer fires once the dialog's own event loop runs, when the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TSelectDateDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Termin"));
        EXPECT_EQ(dialog->TitleLabel->text(), QStringLiteral("Januar, 2024"));
        // PageDown steps a month, from 31.01. to 29.02.2024, and with Ctrl a year, to 28.02.2025.
        press(dialog, Qt::Key_PageDown);
        press(dialog, Qt::Key_PageDown, Qt::ControlModifier);
        press(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(DatumImDialogWaehlen(date, QStringLiteral("Termin"), Mon, TDaysOfWeek().set(Sun), 255));
    EXPECT_EQ(T(date), QStringLiteral("28.02.2025"));

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TSelectDateDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Datum wählen"));
        EXPECT_EQ(dialog->TitleLabel->text(), QStringLiteral("März, 2024")) << "no date starts on today";
        press(dialog, Qt::Key_PageUp);
        press(dialog, Qt::Key_Escape);
    });
    // Escape discards the step to February, so the null date passed in must come back null.
    TDateTime none;
    EXPECT_FALSE(DatumImDialogWaehlen(none, QString(), Mon, TDaysOfWeek().set(Sun), 255));
    EXPECT_EQ(none, TDateTime());
}
