/*
 * Checks the string helpers, the strict date conversion and the message boxes. The helpers are
 * called directly with literals, while the dialog tests share a fixture that records each box and
 * answers it without a screen. Answers are queued before the call that uses them; without one the
 * default button counts.
 */
#include "JQN_Str.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "UserInteraction.h"

#include <gtest/gtest.h>

namespace {

// Fields count from 0, but positions and the occurrence number count from 1, which leaves 0 free
// to mean "not found".
TEST(JqnStr, CharFieldAndPositions)
{
    const QString text = QStringLiteral("a;b;;d");
    // Two separators in a row enclose an empty field 2, and field 4 lies past the end; both give
    // an empty string.
    const char *fields[] = {"a", "b", "", "d", ""};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(CharField(u';', text, n), QString::fromLatin1(fields[n])) << n;
    EXPECT_EQ(CharField(u';', QStringLiteral("a;b"), 5), QString());
    EXPECT_EQ(CharField(u';', QStringLiteral(" a ;b"), 0), QStringLiteral(" a ")) << "untrimmed";
    EXPECT_EQ(CharField(u';', QStringLiteral("abc"), 0), QStringLiteral("abc"));
    EXPECT_EQ(CharField(u';', QStringLiteral("abc"), -1), QString());

    // The separators in "a;b;;d" stand at 2, 4 and 5, so the third is at 5 and there is no fourth.
    EXPECT_EQ(CharPosN(u';', text, 3), 5);
    EXPECT_EQ(CharPosN(u';', text, 4), 0);
    EXPECT_EQ(CharPosN(u';', text, 0), 0);
    EXPECT_EQ(CharCount(u';', text), 3);
}

TEST(JqnStr, SmallHelpers)
{
    EXPECT_EQ(RemoveCharSet(QStringLiteral("-/ "), QStringLiteral("12-34/5 6")), QStringLiteral("123456"));
    // The set names both characters, yet only the "a" is removed.
    EXPECT_EQ(RemoveCharSet(QStringLiteral("\u0416a"), QStringLiteral("a\u0416b")), QStringLiteral("\u0416b"))
        << "characters above 255 are never in a set";
    EXPECT_EQ(JoinWithSep(QString(), QStringLiteral("b"), QStringLiteral(", ")), QStringLiteral("b"));
    EXPECT_EQ(JoinWithSep(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(", ")), QStringLiteral("a, b"));
    // A single blank counts as text, and an empty right part brings no separator with it.
    EXPECT_EQ(JoinWithSep(QStringLiteral(" "), QString(), QStringLiteral(", ")), QStringLiteral(" "));
    EXPECT_EQ(ZeroPad(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(CopyLeft(QStringLiteral("abc"), 2), QStringLiteral("ab"));
}

TEST(JqnStr, StrToDateDefStrict)
{
    EXPECT_EQ(StrToDateDefStrict(QStringLiteral("05.03.2024"), TDateTime(-1)), TDateTime::encodeDate(2024, 3, 5));
    // Text in the form of a date that the calendar lacks gives the default; text that is no date
    // at all throws, as the next check shows.
    EXPECT_EQ(StrToDateDefStrict(QStringLiteral("31.02.2024"), TDateTime(-1)), TDateTime(-1));
    EXPECT_THROW(StrToDateDefStrict(QStringLiteral("kein Datum"), TDateTime()), EConvertError);
}

class JqnDialogTest : public ::testing::Test {
protected:
    ScopedHeadless boxes;
};

TEST_F(JqnDialogTest, BoxesAndDefaultButtons)
{
    using Button = UserInteraction::Button;
    InfoDlg(QStringLiteral("Fertig"));
    ErrorDlg(QStringLiteral("Fehlgeschlagen"));
    // Fatal on purpose, since the lines below index into the list.
    ASSERT_EQ(boxes->messages.size(), 2);
    EXPECT_EQ(boxes->messages[0].kind, UserInteraction::Kind::Information);
    EXPECT_EQ(boxes->messages[1].kind, UserInteraction::Kind::Error);
    EXPECT_EQ(boxes->messages[1].buttons, QList<Button>{Button::Ok});

    // Unanswered, the default button decides.
    EXPECT_FALSE(YesNoDlg(QStringLiteral("Löschen?"), true));
    EXPECT_EQ(boxes->messages.last().defaultButton, Button::No);
    EXPECT_TRUE(YesNoDlg(QStringLiteral("Speichern?"), false));
    EXPECT_EQ(boxes->messages.last().defaultButton, Button::Yes);
    // The queued answer wins over the default, which would be No here.
    boxes->queueAnswer(Button::Yes);
    EXPECT_TRUE(YesNoDlg(QStringLiteral("Löschen?"), true));
    EXPECT_EQ(boxes->messages.last().kind, UserInteraction::Kind::Confirmation);
}

// The text must reach the box with its ampersand neither doubled nor dropped.
TEST_F(JqnDialogTest, AmpersandIsShownAsItIs)
{
    YesNoDlg(QStringLiteral("Müller & Söhne löschen?"), true);
    EXPECT_EQ(boxes->messages.last().text, QStringLiteral("Müller & Söhne löschen?"));
}

}  // namespace
