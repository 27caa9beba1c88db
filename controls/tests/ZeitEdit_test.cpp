// Typing a time into the time edit of the appointment dialog: digits replace hours and
// minutes wherever the cursor stands; the arrow keys still step a section.

#include "ZeitEdit.h"

#include "TestApplication.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct ZeitEditFall {
    const char *getippt;
    const char *erwartet;  // "HH:mm"
};

TEST(ZeitEditTest, TypedDigitsReplaceHoursAndMinutes)
{
    TestApplication::instance();
    const ZeitEditFall faelle[] = {
        {"0930", "09:30"}, {"23:59", "23:59"}, {"7", "07:00"}, {"930", "09:30"},
        {"7:5", "07:05"},  {"12", "12:00"},   {"0000", "00:00"},
        // A digit after a complete time starts the next one.
        {"09301015", "10:15"},
    };
    for (const ZeitEditFall &fall : faelle) {
        SCOPED_TRACE(fall.getippt);
        for (int cursor : {0, 2, 5}) {
            SCOPED_TRACE(cursor);
            TZeitEdit edit;
            edit.setTime(QTime(14, 15));
            edit.show();
            edit.setFocus();
            // As after a click into the field: a cursor, nothing selected.
            edit.findChild<QLineEdit *>()->setCursorPosition(cursor);
            QTest::keyClicks(&edit, QString::fromLatin1(fall.getippt));
            EXPECT_EQ(edit.time().toString(QStringLiteral("HH:mm")), QString::fromLatin1(fall.erwartet));
            EXPECT_EQ(edit.text(), QString::fromLatin1(fall.erwartet));
        }
    }
}

TEST(ZeitEditTest, BackspaceTakesBackADigitAndArrowsStepTheHour)
{
    TestApplication::instance();
    TZeitEdit edit;
    edit.setTime(QTime(14, 15));
    edit.show();
    edit.setFocus();
    edit.findChild<QLineEdit *>()->setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("0930"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.time(), QTime(9, 0)) << "\"09\" is left";
    QTest::keyClicks(&edit, QStringLiteral("45"));
    EXPECT_EQ(edit.time(), QTime(9, 45));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("1"));
    EXPECT_EQ(edit.time(), QTime(1, 0));
    edit.findChild<QLineEdit *>()->setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.time(), QTime(2, 0));
    QTest::keyClicks(&edit, QStringLiteral("8"));
    EXPECT_EQ(edit.time(), QTime(8, 0)) << "typing after an arrow key starts afresh";
}

}  // namespace
