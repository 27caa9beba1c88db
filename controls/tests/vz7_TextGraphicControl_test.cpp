// The text grid: layout of tabs and cells, the empty text, word wrap, links and the key
// under the mouse.

#include "vz7_TextGraphicControl.h"

#include "TestApplication.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

const auto *const vz7TextGraphicControlApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

const QString Tab = QStringLiteral("\t");
// Code 7 opens a link and code 8 closes it. The literal is split because a hex escape takes in all
// hex digits that follow, so an "A" directly behind it would become part of the number.
const QString LinkA = QStringLiteral("\x07" "A\x08");
const QString LinkB = QStringLiteral("\x07" "B\x08");

// The x of each link's start (Field 0) or end (Field 2), read from the recorded rectangles.
QList<int> LinkEdges(const QString &Links, int Field = 0)
{
    QList<int> starts;
    // Each rectangle is "left,top,right,bottom" and ends with a semicolon, so the empty part after
    // the last one has to be skipped. From "10,20,30,40;50,20,60,40;" field 0 gives 10 and 50, and
    // field 2 gives 30 and 60.
    for (const QString &rect : Links.split(u';', Qt::SkipEmptyParts))
        starts.append(rect.section(u',', Field, Field).toInt());
    return starts;
}

// sendEvent delivers directly, so the handlers have run when this returns and the results can be
// checked at once.
void Send(QWidget &w, QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent e(type, p, w.mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// The grid is a child of parent and is deleted with it. Its starting height of 10 is a dummy that
// a paint is expected to replace.
struct Control {
    Control()
    {
        parent.resize(400, 300);
        grid = new TvzkTextGraphicControl(&parent);
        grid->resize(400, 10);
    }
    // Renders the grid into a pixmap without showing a window. Link rectangles, entry positions
    // and the height result from this pass, so it must come before reading them.
    void Paint() { grid->grab(); }
    int CharWidth() const { return QFontMetrics(grid->font()).horizontalAdvance(u'M'); }
    int Space() const { return QFontMetrics(grid->font()).horizontalAdvance(u' '); }
    // A row is two pixels higher than the font.
    int LineHeight() const { return QFontMetrics(grid->font()).height() + 2; }
    QWidget parent;
    TvzkTextGraphicControl *grid;
};

TEST(TextGraphicControlTest, TabsGoToTheRowsCellsOrTabSteps)
{
    struct Case {
        TvzkTabMode mode;
        bool cells;
        int row;
    };
    for (const Case c : {Case{TvzkTabMode::tmChar, true, 0}, Case{TvzkTabMode::tmChar, false, 0},
                         Case{TvzkTabMode::tmChar, true, -1}, Case{TvzkTabMode::tmMM, false, 0}}) {
        Control f;
        f.grid->SetTabMode(c.mode);
        if (c.cells) {
            f.grid->AddZelle(0, 0, 1);
            f.grid->AddZelle(0, 1, 2);
        }
        f.grid->AddEintrag(QStringLiteral("k"), Tab + LinkA + Tab + LinkB, Qt::white, Qt::black, c.row);
        f.Paint();
        const int cw = f.CharWidth();
        const int step = c.mode == TvzkTabMode::tmChar ? 20 * cw : 20;
        // Without cells a tab moves at least past the blank it outputs.
        const int endA = LinkEdges(f.grid->Eintrag(0)->Links, 2).value(0);
        // Text starts at x = 2. Cells count in character widths, so with 10 pixels per character
        // the links start at 12 and 22. Without cells, or with row -1, the first tab moves by its
        // blank and 2 pixels, and the second goes to the tab step unless the first link already
        // reaches past it.
        const QList<int> expected = c.cells && c.row == 0
                                        ? QList<int>{2 + cw, 2 + 2 * cw}
                                        : QList<int>{2 + f.Space() + 2, std::max(endA + f.Space() + 2, 2 + step)};
        EXPECT_EQ(LinkEdges(f.grid->Eintrag(0)->Links), expected)
            << "mode " << int(c.mode) << " cells " << c.cells << " row " << c.row;
    }
}

TEST(TextGraphicControlTest, MissingCellIsTheOwnedDefault)
{
    Control f;
    f.grid->SetTabWidth(33);
    f.grid->AddZelle(2, 3, 7);
    EXPECT_EQ(f.grid->GetZelle(2, 3)->Left, 7);
    // Row and column are swapped against the cell that was added, so this misses. The default has
    // left 0 and the tab width of 33 as its width.
    const TvzkZelleObj *missing = f.grid->GetZelle(3, 2);
    EXPECT_EQ(missing->Left, 0);
    EXPECT_EQ(missing->Breite, 33);
    // Repeated misses return the same object, which the grid owns, so callers must not delete it.
    EXPECT_EQ(f.grid->GetZelle(9, 9), missing) << "no fresh cell per miss";
}

TEST(TextGraphicControlTest, HeightFollowsEntriesAndWrapping)
{
    Control f;
    f.grid->SetLeerEintrag(QStringLiteral("Keine Einträge"));
    f.Paint();
    EXPECT_EQ(f.grid->height(), f.LineHeight() + 1);

    const QString longText = QStringLiteral("Urlaub Resturlaub Zeitkonto Summe Rest ").repeated(8);
    f.grid->AddEintragEx(QStringLiteral("a"), longText, Qt::white, Qt::black, -1, false);
    f.Paint();
    EXPECT_EQ(f.grid->height(), f.LineHeight() + 1) << "without wrap the words run past the edge";

    // Without clearing, index 0 would still be the entry without wrapping.
    f.grid->ClearEintraege();
    f.grid->AddEintrag(QStringLiteral("a"), longText, Qt::white, Qt::black, -1);
    f.grid->AddEintrag(QStringLiteral("b"), QStringLiteral("\x01Rest\x02"), Qt::red, Qt::white, -1);
    f.Paint();
    const TvzkTextGraphicControlObj *wrapped = f.grid->Eintrag(0);
    // The division rounds down, so the check that multiplies it back proves that the entry's
    // height is a whole number of lines.
    const int lines = (wrapped->Bottom - wrapped->Top) / f.LineHeight();
    EXPECT_GE(lines, 3);
    EXPECT_EQ(wrapped->Bottom - wrapped->Top, lines * f.LineHeight());
    EXPECT_EQ(f.grid->Eintrag(1)->Top, wrapped->Bottom);
    // One pixel, the wrapped lines and one line for the second entry: 4 wrapped lines of 17 pixels
    // would give 86.
    EXPECT_EQ(f.grid->height(), 1 + (lines + 1) * f.LineHeight());
}

TEST(TextGraphicControlTest, FindLinkBoundsAreInclusive)
{
    const QString links = QStringLiteral("10,20,30,40;50,20,60,40;");
    struct Case {
        int x, y, expected;
    };
    // Both corners of a rectangle belong to the link, so (30,40) hits while (31,40) and (30,41)
    // miss. The number returned is the link's position in the list, and -1 means none.
    for (const Case c : {Case{10, 20, 0}, Case{30, 40, 0}, Case{31, 40, -1}, Case{30, 41, -1}, Case{9, 30, -1},
                         Case{50, 20, 1}, Case{60, 40, 1}, Case{45, 30, -1}})
        EXPECT_EQ(TvzkTextGraphicControl::FindLink(links, c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(TvzkTextGraphicControl::FindLink(QString(), 0, 0), -1);
    // A link wrapped onto the next line: from its start on line one to its end on line two.
    EXPECT_EQ(TvzkTextGraphicControl::FindLink(QStringLiteral("300,1,40,31;"), 100, 20), 0);
}

TEST(TextGraphicControlTest, MouseTracksKeysAndLinks)
{
    Control f;
    f.grid->AddEintrag(QStringLiteral("eins"), QStringLiteral("Text ") + LinkA, Qt::white, Qt::black, -1);
    f.grid->AddEintrag(QStringLiteral("zwei"), QStringLiteral("Zwei"), Qt::white, Qt::black, -1);
    f.Paint();
    QStringList changes, overs;
    f.grid->OnKeyChanged = [&](QObject *, const QString &oldKey, const QString &newKey) {
        changes << oldKey + u'>' + newKey;
    };
    f.grid->OnMouseOverKey = [&](QObject *, const QString &key) { overs << key; };

    const TvzkTextGraphicControlObj *first = f.grid->Eintrag(0);
    const int midFirst = (first->Top + first->Bottom) / 2;
    // Two moves within the first entry report the key twice as being under the mouse but as
    // changed only once. The first change starts from an empty key, hence ">eins".
    Send(*f.grid, QEvent::MouseMove, {5, midFirst});
    Send(*f.grid, QEvent::MouseMove, {15, midFirst});
    Send(*f.grid, QEvent::MouseMove, {5, f.grid->Eintrag(1)->Top + 3});
    EXPECT_EQ(changes, (QStringList{QStringLiteral(">eins"), QStringLiteral("eins>zwei")}));
    EXPECT_EQ(overs, (QStringList{QStringLiteral("eins"), QStringLiteral("eins"), QStringLiteral("zwei")}));

    const int linkX = LinkEdges(first->Links).value(0);
    Send(*f.grid, QEvent::MouseButtonPress, {linkX + 1, first->Top + 2}, Qt::LeftButton);
    EXPECT_EQ(f.grid->Key(), QStringLiteral("eins"));
    EXPECT_EQ(first->LinkIndex, 0);
    // x = 3 lies in the text before the link, so the press must reset the index that the previous
    // press had set to 0.
    Send(*f.grid, QEvent::MouseButtonPress, {3, first->Top + 2}, Qt::LeftButton);
    EXPECT_EQ(first->LinkIndex, -1);
}

}  // namespace
