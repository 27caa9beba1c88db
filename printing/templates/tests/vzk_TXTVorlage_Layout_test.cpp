/*
 * Prints templates made of dot commands and checks where things land: tab columns, table lines,
 * positions, margins, cards, bullets, frames and page breaks. Each test writes a template into a
 * TemplateRun, prints it and then inspects the document or the state the report is left in. Items
 * sorts a page's content by kind, so texts, lines and boxes can be counted and indexed apart from
 * each other. The expected numbers are millimetres on an A4 page of 210 by 297, with margins of 20
 * at the sides and 10 at top and bottom unless a command changes them.
 */
#include "support/TemplateRun.h"

#include <gtest/gtest.h>

namespace {

// Returns pointers into Page in printing order, so the page must outlive the list; pass one that
// the document still holds, not a temporary.
QList<const ReportItem *> Items(const ReportPage &Page, ReportItem::Kind Kind)
{
    QList<const ReportItem *> Result;
    for (const ReportItem &Item : Page.Items)
        if (Item.kind == Kind)
            Result << &Item;
    return Result;
}

TEST(TemplateLayout, TabColumns)
{
    struct Case {
        QString line;
        QList<double> widths;
        QList<TabJustify> justify;
    };
    // The width between the margins is 210 - 20 - 20 = 170. An empty column takes what the others
    // leave, 170 - 40 - 30 = 100, and is centred. Z centres, while the unknown X falls back to
    // left. Widths of 120 + 100 exceed 170, and both columns then get an equal share of 85.
    const QList<Case> cases = {
        {QStringLiteral(".TAB=3;40;;30,R"), {40, 100, 30}, {TabJustify::Left, TabJustify::Center, TabJustify::Right}},
        {QStringLiteral(".TAB=3;40,Z;50,X;30"), {40, 50, 30}, {TabJustify::Center, TabJustify::Left, TabJustify::Left}},
        {QStringLiteral(".TAB=2;120;100"), {85, 85}, {TabJustify::Left, TabJustify::Left}},
    };
    for (const Case &c : cases) {
        TemplateRun run;
        run.write(QStringLiteral("t.txt"), c.line + QStringLiteral("\r\n"));
        run.print(QStringLiteral("t.txt"));
        const QList<ReportTab> &tabs = run.report.Tabs();
        // Has to stop the test on a mismatch, because the loop below indexes the expected lists by
        // the number of tabs.
        ASSERT_EQ(tabs.size(), c.widths.size()) << c.line.toStdString();
        // Each column has to begin where the one before it ends, so the expected left edge is the
        // running sum of the widths.
        double left = 20;
        for (int i = 0; i < tabs.size(); ++i) {
            EXPECT_NEAR(tabs[i].Left, left, 1e-9) << c.line.toStdString() << " column " << i + 1;
            EXPECT_NEAR(tabs[i].Width, c.widths[i], 1e-9) << c.line.toStdString() << " column " << i + 1;
            EXPECT_EQ(tabs[i].Justify, c.justify[i]) << c.line.toStdString() << " column " << i + 1;
            left += c.widths[i];
        }
    }
}

TEST(TemplateLayout, TableRowsAndBoxLines)
{
    TemplateRun run;
    run.write(QStringLiteral("t.txt"), QStringLiteral(".TAB=2;50,L,LROU,20,10;50,R,LROU\r\n"
                                                      ".TABCUT=J\r\n#Name#Betrag\\par\r\n#Anna Musterfrau#12,50\\par\r\n"
                                                      ".FINISHTABBOX\r\n"));
    const ReportPage &page = run.print(QStringLiteral("t.txt")).Pages[0];
    // The empty third line belongs to the closing row, which has no text.
    EXPECT_EQ(PageLines(page), QStringList({QStringLiteral("NameBetrag"), QStringLiteral("Anna Musterfrau12,50"),
                                            QString()}));
    const auto texts = Items(page, ReportItem::Kind::Text);
    // The mask leaves out the other alignment flags that the item may carry.
    EXPECT_EQ(texts[1]->Alignment & Qt::AlignRight, Qt::AlignRight);
    EXPECT_NEAR(texts[0]->Rect.left(), 20 + 0.254 * 10, 1e-9);
    // Four lines a cell on two rows and the closing top lines; the shaded first column on each
    // row and on the closing row.
    EXPECT_EQ(Items(page, ReportItem::Kind::Line).size(), 4 * 4 + 2);
    EXPECT_EQ(Items(page, ReportItem::Kind::Box).size(), 3);
}

TEST(TemplateLayout, PositionsAndMargins)
{
    TemplateRun run;
    run.engine.DesignerModus = true;
    // Text after the semicolon of .POSX=20 is ignored. The unreadable .POSX=ABC is expected on the
    // page as text, with DesignerModus switched on above.
    run.write(QStringLiteral("t.txt"), QStringLiteral(".POSXY=30,50\r\nA\r\n.POSX=20;Kommentar\r\nB\r\n"
                                                      ".POSX=ABC\r\n.POSXB=120,60\r\n"));
    const ReportPage &page = run.print(QStringLiteral("t.txt")).Pages[0];
    const auto texts = Items(page, ReportItem::Kind::Text);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_NEAR(texts[0]->Rect.left(), 30, 1e-9);
    EXPECT_NEAR(texts[0]->Rect.top(), 50, 1e-9);
    EXPECT_NEAR(texts[1]->Rect.left(), 20, 1e-9);
    EXPECT_EQ(texts[2]->Text, QStringLiteral(".POSX=ABC;"));
    EXPECT_NEAR(run.report.LeftMargin, 120, 1e-9);
    // A left edge of 120 and a width of 60 leave 210 - 120 - 60 = 30 on the right.
    EXPECT_NEAR(run.report.RightMargin, 30, 1e-9);
}

TEST(TemplateLayout, HalvingDrawsTheMiddleThenBeginsAPage)
{
    TemplateRun run;
    // The first .HALBIEREN draws a line at half the height, 297 / 2 = 148.5, and goes on below it.
    // The second finds the lower half in use and begins a page without drawing another line.
    run.write(QStringLiteral("t.txt"), QStringLiteral("oben\r\n.HALBIEREN\r\nunten\r\n.HALBIEREN\r\nneu"));
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    ASSERT_EQ(doc.PageCount(), 2);
    const auto lines = Items(doc.Pages[0], ReportItem::Kind::Line);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_NEAR(lines[0]->Rect.top(), 148.5, 1e-9);
    EXPECT_NEAR(lines[0]->Rect.width(), 210, 1e-9);
    EXPECT_GT(Items(doc.Pages[0], ReportItem::Kind::Text)[1]->Rect.top(), 148.5);
    EXPECT_EQ(doc.Pages[1].Texts(), QStringList{QStringLiteral("neu")});
}

TEST(TemplateLayout, FourA6CardsOnA4)
{
    TemplateRun run;
    int record = 0;
    // The loop body runs once more after Ende is set. Records 1 to 5 print, and the sixth request
    // sets Ende; the .IF in the template keeps that last run from printing a sixth card.
    run.engine.OnNextRecord = [&record](QObject *, const QString &, bool First, bool &Ende) {
        record = First ? 1 : record + 1;
        Ende = record > 5;
    };
    run.engine.OnVariable = [&record](QObject *, const QString &, QString &Value) { Value = QString::number(record); };
    run.write(QStringLiteral("t.txt"), QStringLiteral(".4XA6AUFA4\r\n.BEGIN=K\r\n.IF(&R&<6)\r\nKarte &R&\r\n"
                                                      ".ENDIF\r\n.END\r\n"));
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    ASSERT_EQ(doc.PageCount(), 2);
    // Quarters by the running number: 1 top left, 2 bottom left, 3 top right, 4 bottom right.
    const QList<QPointF> corners = {{0, 0}, {0, 148.5}, {105, 0}, {105, 148.5}};
    const auto first = Items(doc.Pages[0], ReportItem::Kind::Text);
    // Stops the test before the loop indexes four texts.
    ASSERT_EQ(first.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i]->Text, QStringLiteral("Karte %1").arg(i + 1));
        EXPECT_NEAR(first[i]->Rect.left(), corners[i].x(), 1e-9) << i + 1;
        EXPECT_GT(first[i]->Rect.top(), corners[i].y()) << i + 1;
        EXPECT_LT(first[i]->Rect.top(), corners[i].y() + 10) << i + 1;
    }
    const auto second = Items(doc.Pages[1], ReportItem::Kind::Text);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0]->Text, QStringLiteral("Karte 5"));
    // The fifth card starts again in the top left quarter of a new page.
    EXPECT_NEAR(second[0]->Rect.left(), 0, 1e-9);
    EXPECT_LT(second[0]->Rect.top(), 10);
    // The four boxes are there although the page holds a single card.
    EXPECT_EQ(Items(doc.Pages[1], ReportItem::Kind::Box).size(), 4);
}

TEST(TemplateLayout, BulletsKeepThePageMargin)
{
    TemplateRun run;
    // The text is indented by the 8 of the command, 20 + 8 = 28, and returns to 20 after
    // .ENDBULLET.
    run.write(QStringLiteral("t.txt"), QStringLiteral(".BULLET=x6,8\r\nPunkt eins\r\n.ENDBULLET\r\nText"));
    const ReportPage &page = run.print(QStringLiteral("t.txt")).Pages[0];
    const auto texts = Items(page, ReportItem::Kind::Text);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0]->Text, QStringLiteral("\u2022"));
    EXPECT_NEAR(texts[1]->Rect.left(), 28, 1e-9);
    EXPECT_EQ(texts[2]->Text, QStringLiteral("Text"));
    EXPECT_NEAR(texts[2]->Rect.left(), 20, 1e-9);
}

TEST(TemplateLayout, LinesRulesAndFrames)
{
    TemplateRun run;
    // The third and fourth numbers are extents, not an end point: 10 + 100 puts the end of the
    // line at 110. While .GRAFIK=0 holds, .RAHMEN draws nothing, so the two boxes are the
    // rectangle and the second frame. Of the three lines, one comes from .LINE and two belong to
    // .STRICHTEXTSTRICH.
    run.write(QStringLiteral("t.txt"), QStringLiteral(".LINE=10,20,100,0,RED\r\n.RECTANGLE=10,30,50,5,BLUE\r\n"
                                                      ".GRAFIK=0\r\n.RAHMEN\r\n.GRAFIK=1\r\n.RAHMEN\r\n"
                                                      ".STRICHTEXTSTRICH=Titel\r\n"));
    const ReportPage &page = run.print(QStringLiteral("t.txt")).Pages[0];
    const auto lines = Items(page, ReportItem::Kind::Line);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]->Pen, QColor(Qt::red));
    EXPECT_EQ(lines[0]->Rect, QRectF(QPointF(10, 20), QPointF(110, 20)));
    const auto boxes = Items(page, ReportItem::Kind::Box);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0]->Brush, QColor(Qt::blue));
    EXPECT_EQ(boxes[1]->Rect, QRectF(QPointF(20, 10), QPointF(190, 287)));
    // The frame has no fill, so it does not cover what lies inside it.
    EXPECT_FALSE(boxes[1]->Brush.isValid());
    // Command arguments are upper case.
    EXPECT_EQ(page.Texts(), QStringList{QStringLiteral(" TITEL ")});
}

TEST(TemplateLayout, PageControl)
{
    struct Case {
        QString text;
        int pages;
    };
    // Between the margins there are 277 mm, so .CP=250 still fits near the top of the page, while
    // .CP=290 cannot and breaks. Page 1 is odd, hence only the command for odd pages begins a new
    // one. A .PA inside a false condition has no effect.
    const QList<Case> cases = {
        {QStringLiteral("a\r\n.PA\r\nb"), 2},
        {QStringLiteral("a\r\n.PAWENN=NEIN\r\nb"), 1},
        {QStringLiteral("a\r\n.PAWENN=ja\r\nb"), 2},
        {QStringLiteral("a\r\n.CP=250\r\nb"), 1},
        {QStringLiteral("a\r\n.CP=290\r\nb"), 2},
        {QStringLiteral("a\r\n.NEUESEITEBEIUNGERADERSEITENZAHL\r\nb"), 2},
        {QStringLiteral("a\r\n.NEUESEITEBEIGERADERSEITENZAHL\r\nb"), 1},
        {QStringLiteral(".IF(1=2)\r\n.PA\r\n.ENDIF\r\nb"), 1},
    };
    for (const Case &c : cases) {
        TemplateRun run;
        run.write(QStringLiteral("t.txt"), c.text);
        EXPECT_EQ(run.print(QStringLiteral("t.txt")).PageCount(), c.pages) << c.text.toStdString();
    }
}

}  // namespace
