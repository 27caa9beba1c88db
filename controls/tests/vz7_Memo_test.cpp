// The protocol memo: table rows in fixed-width columns with their HTML and markup copies,
// word-wrapped paragraphs (also at widths where the wrap could stall), rules, markers, the
// output switch and the developer-only menu entries.

#include "vz7_Memo.h"

#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "vz7_sys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// Registered during static initialisation, so that googletest sets up the application before the
// first test. These tests have no fixture that could do it, and googletest takes ownership of the
// object.
const auto *const vz7MemoApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TEST(Memo, FreshMemoHasEightyCharacterRulesAndNoLines)
{
    TvzkMemo memo;
    EXPECT_EQ(memo.LineCount(), 0);
    EXPECT_EQ(memo.LineWidth(), 80) << "not the 62 of its first columns";
    EXPECT_EQ(memo.ColumnCount(), 2);
    memo.AddTitle(QStringLiteral("Protokoll"));
    EXPECT_EQ(memo.Lines(), QStringList({QString(80, u'='), QStringLiteral("Protokoll"), QString(80, u'-')}));
    EXPECT_TRUE(memo.font().fixedPitch());
}

TEST(Memo, RowIsCutAndPaddedInTheMemoButKeptWholeInTheMarkup)
{
    TvzkMemo memo;
    memo.SetColumns(QStringLiteral("10;5;"), QStringLiteral("L;R;"));
    // Each column is followed by one blank: (10 + 1) + (5 + 1) = 17.
    EXPECT_EQ(memo.LineWidth(), 17);
    memo.AddRow(QStringLiteral("Name;12;"));
    memo.AddRow(QStringLiteral("Kindertagesstätte;123456"));  // no final ";", too long for both columns
    memo.AddRowTextInt(QStringLiteral("A&B"), 7);
    memo.AddRowTextText(QStringLiteral("x"), QStringLiteral("y"));

    EXPECT_EQ(memo.Lines(), QStringList({
                                QStringLiteral("Name          12 "),
                                QStringLiteral("Kindertage 12345 "),
                                QStringLiteral("A&B            7 "),
                                QStringLiteral("x              y "),
                            }));
    // The markup pads short cells to the column width but does not cut long ones. The HTML below
    // does neither and escapes "ä" and "&".
    EXPECT_EQ(memo.MarkupCopy(), QStringList({
                                     QStringLiteral("|Name      |   12|"),
                                     QStringLiteral("|Kindertagesstätte|123456|"),
                                     QStringLiteral("|A&B       |    7|"),
                                     QStringLiteral("|x         |    y|"),
                                 }));
    EXPECT_EQ(memo.HtmlCopy().first(), QStringLiteral("<tr><td>Name</td><td>12</td></tr>"));
    EXPECT_EQ(memo.HtmlCopy().at(1), QStringLiteral("<tr><td>Kindertagesst&auml;tte</td><td>123456</td></tr>"));
    EXPECT_EQ(memo.HtmlCopy().at(2), QStringLiteral("<tr><td>A&amp;B</td><td>7</td></tr>"));
}

TEST(Memo, CentredColumnsAndCellsBeyondTheColumns)
{
    TvzkMemo memo;
    memo.SetColumns(QStringLiteral("6;x;"), QStringLiteral("C;Z;"));
    EXPECT_EQ(memo.LineWidth(), 7 + 21) << "a width that is no number counts 20";
    memo.AddRow(QStringLiteral("ab;cd;ef;"));
    const QString line = memo.Lines().first();
    // "ab" in 6 characters leaves 4 blanks, two on each side; the third one at the end is the
    // column separator.
    EXPECT_EQ(line.left(7), QStringLiteral("  ab   "));
    EXPECT_EQ(line.size(), 7 + 21 + 21) << "the third cell is 20 wide, left-aligned";
    EXPECT_TRUE(line.endsWith(QStringLiteral("ef                   ")));
    // "cd" has 9 blanks on both sides of its 20 characters, so the letter "Z" centres just as "C"
    // does. The cell without a column still gets the default width.
    EXPECT_EQ(memo.MarkupCopy().first(),
              QStringLiteral("|  ab  |         cd         |ef                  |"));
}

TEST(Memo, ParagraphsWrapAtTheLineWidthKeepingTheirBlanks)
{
    TvzkMemo memo;
    memo.SetColumns(QStringLiteral("39;"), QStringLiteral("L;"));
    ASSERT_EQ(memo.LineWidth(), 40);
    const QString words = QStringLiteral("Die Kinder der Gruppe gehen heute in den Wald und kommen am Mittag zurueck");
    memo.AddParagraphs(words + u';' + QString(45, u'x'));

    const QStringList lines = memo.Lines();
    // The checks below index from the end of the list, so the test must stop here if there are too
    // few lines.
    ASSERT_GE(lines.size(), 4);
    // Joining without a separator works only because the blank at a break stays at the end of its
    // piece.
    EXPECT_EQ(lines.mid(0, lines.size() - 2).join(QString()), words) << "the pieces give the paragraph back";
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_LE(lines[i].size(), 40) << lines[i].toStdString();
    // The text up to "den" is exactly 40 characters, but its blank would be the 41st. A word moves
    // to the next line together with its blank, so this piece ends after 37.
    EXPECT_EQ(lines[0], QStringLiteral("Die Kinder der Gruppe gehen heute in "));
    EXPECT_EQ(lines[lines.size() - 2], QString(40, u'x')) << "a word longer than the line is split";
    EXPECT_EQ(lines.last(), QString(5, u'x'));
    // The HTML and markup copies hold each paragraph whole; only the memo's lines are wrapped.
    EXPECT_EQ(memo.HtmlCopy(), QStringList({QStringLiteral("<p>") + words + QStringLiteral("</p>"),
                                            QStringLiteral("<p>") + QString(45, u'x') + QStringLiteral("</p>")}));
    EXPECT_EQ(memo.MarkupCopy(), QStringList({words, QString(45, u'x')}));
}

TEST(Memo, WrapEndsAtWidthsOfOneCharacterOrLessAndOnEmptyParagraphs)
{
    struct Case {
        const char *widths;
        const char *paragraphs;
        QStringList lines;
    };
    // The line width is the column width plus 1, so these give 1, 0, -4 and 4. Below 1 the wrap
    // still has to take one character per line, as otherwise it would make no progress and not
    // end.
    const Case cases[] = {
        {"0;", "ab c;", {"a", "b", " ", "c"}},    // line width 1
        {"-1;", "ab;", {"a", "b"}},                // line width 0: one character a line
        {"-5;", " x;", {" ", "x"}},                // negative line width
        {"3;", ";;", {}},                          // empty paragraphs give no lines
    };
    for (const Case &c : cases) {
        TvzkMemo memo;
        memo.SetColumns(QString::fromLatin1(c.widths), QStringLiteral("L;"));
        memo.AddParagraphs(QString::fromLatin1(c.paragraphs));
        EXPECT_EQ(memo.Lines(), c.lines) << c.widths << " " << c.paragraphs;
    }
}

TEST(Memo, MarkersOutputSwitchAndClear)
{
    TvzkMemo memo;
    memo.AppendMarker();
    EXPECT_EQ(memo.LineCount(), 0) << "nothing on an empty memo";
    // Line width 3 + 1 = 4, exactly the length of "abcd", so the marker does not fit behind it.
    memo.SetColumns(QStringLiteral("3;"), QStringLiteral("L;"));
    memo.AddLine(QStringLiteral("abcd"));
    memo.AppendMarker();
    EXPECT_EQ(memo.Lines(), QStringList({QStringLiteral("abcd"), QStringLiteral("*")}))
        << "a line as long as the line width gets a new marker line";
    memo.AppendMarker();
    EXPECT_EQ(memo.Lines().last(), QStringLiteral("**"));
    memo.AddEmptyLine();
    memo.AddMarkerLine();
    EXPECT_EQ(memo.Lines(), QStringList({QStringLiteral("abcd"), QStringLiteral("**"), QString(), QStringLiteral("*")}));

    memo.AddRow(QStringLiteral("a;"));
    // While output is off, additions and Clear are both ignored.
    memo.SetOutputOff(true);
    memo.AddLine(QStringLiteral("weg"));
    memo.AddRow(QStringLiteral("b;"));
    memo.AddParagraphs(QStringLiteral("c;"));
    memo.Clear();
    // Five lines remain: "abcd", "**", the empty one, "*" and the row "a". The HTML copy has one
    // entry because the plain lines and markers are not copied there.
    EXPECT_EQ(memo.LineCount(), 5);
    EXPECT_EQ(memo.HtmlCopy().size(), 1);
    memo.SetOutputOff(false);
    memo.Clear();
    EXPECT_EQ(memo.LineCount(), 0);
    EXPECT_TRUE(memo.HtmlCopy().isEmpty());
    EXPECT_TRUE(memo.MarkupCopy().isEmpty());

    memo.AddEmptyLine();
    EXPECT_EQ(memo.Lines(), QStringList({QString()})) << "an empty first line counts";
}

// Reads each action's own visibility flag, so the menu need not be open. The texts are copied, so
// a temporary memo may be passed.
QStringList VisibleEntries(const TvzkMemo &memo)
{
    QStringList entries;
    for (QAction *action : memo.PopupMenu()->actions())
        if (action->isVisible())
            entries << action->text();
    return entries;
}

TEST(Memo, DeveloperEntriesShowOnlyOnADeveloperMachine)
{
    QTemporaryDir config;
    // Points the configuration directory at an empty temporary one, so a marker file on the
    // machine running the tests has no influence. InitSysUnit has to follow for the change to be
    // noticed.
    ScopedEnvironment home("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    InitSysUnit();
    EXPECT_EQ(VisibleEntries(TvzkMemo()),
              QStringList({QStringLiteral("Alles Markieren"), QStringLiteral("Alles ins Clipboard")}));

    // Opening a file for writing does not create its directory, so it is made first.
    QDir(config.path()).mkpath(QStringLiteral("Quarzlicht"));
    QFile marker(DeveloperMarkerFileName());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    InitSysUnit();
    // A new memo is built after InitSysUnit has run again, so its menu is made with the marker
    // present.
    EXPECT_EQ(VisibleEntries(TvzkMemo()),
              QStringList({QStringLiteral("Alles Markieren"), QStringLiteral("Alles ins Clipboard"),
                           QStringLiteral("Zeilen Sortieren"), QStringLiteral("Alles im HTML-Format ins Clipboard"),
                           QStringLiteral("Alles im Pirol-Format ins Clipboard")}));
    // Removing the file is not enough: the state is kept in memory, and without the second call
    // later tests would still see a developer machine.
    marker.remove();
    InitSysUnit();
}

TEST(Memo, MenuActionsSortAndCopy)
{
    ScopedHeadless ui;
    TvzkMemo memo;

    memo.SetLines({QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma")});
    memo.SortLines();
    EXPECT_EQ(memo.Lines(), QStringList({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));

    memo.CopyAllToClipboard();
    // Plain text is joined by "\n" with nothing after the last line, whereas the markup copy below
    // ends its line with "\r\n".
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Alpha\nbeta\ngamma"));
    EXPECT_EQ(ui->beeps, 1);
    memo.AddRow(QStringLiteral("a;b;"));
    memo.CopyMarkupToClipboard();
    // The clipboard holds just the row's markup: the lines put in by SetLines have no markup copy.
    EXPECT_EQ(QApplication::clipboard()->text(), memo.MarkupCopy().first() + QStringLiteral("\r\n"));
}

}  // namespace
