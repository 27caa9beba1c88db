/*
 * Prints text templates with backslash control words and compares the resulting lines, fonts and
 * positions. Render covers the cases where only the lines matter, while the tests that look at
 * items or pages keep their own TemplateRun and write the template before they print it. The page
 * and wrapping tests work out their expected values from the margins and the line height of the
 * report. The last test calls TvzkTXTV directly to reach its start checks.
 */
#include "support/TemplateRun.h"

#include "Exceptions.h"
#include "vzk_TXTV.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QStringList Render(const QString &Text)
{
    TemplateRun run;
    run.write(QStringLiteral("t.txt"), Text);
    return DocumentLines(run.print(QStringLiteral("t.txt")));
}

struct RunCase {
    const char *name;
    QString text;
    QStringList lines;
};

TEST(TextRenderer, ControlWordsAndEscapes)
{
    // An escape that is not recognised loses only its backslash and quote, so \'E4 leaves E4. \par
    // swallows one following blank, and of two the second prints; \b0 swallows none. A comment
    // line takes its own \par with it.
    const QList<RunCase> cases = {
        {"par breaks the line", QStringLiteral("Eins\\par Zwei"), {QStringLiteral("Eins"), QStringLiteral("Zwei")}},
        {"a line end does not", QStringLiteral("Eins\r\nZwei"), {QStringLiteral("EinsZwei")}},
        {"a lone line feed ends par", QStringLiteral("Eins\\par\n.FONT=Arial,14\nZwei\\par\nDrei"),
         {QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}},
        {"lower-case escape", QStringLiteral("K\\'e4se"), {QStringLiteral("Käse")}},
        {"upper-case pair stays", QStringLiteral("K\\'E4se"), {QStringLiteral("KE4se")}},
        {"unknown pair stays", QStringLiteral("Caf\\'e9"), {QStringLiteral("Cafe9")}},
        {"double backslash", QStringLiteral("a\\\\b"), {QStringLiteral("a\\b")}},
        {"b0 consumes no blank", QStringLiteral("fett\\b0 normal"), {QStringLiteral("fett normal")}},
        {"par consumes one blank", QStringLiteral("a\\par  b"), {QStringLiteral("a"), QStringLiteral(" b")}},
        {"page number", QStringLiteral("Seite \\s"), {QStringLiteral("Seite 1")}},
        {"comment line", QStringLiteral("..Notiz\\par\r\nText"), {QStringLiteral("Text")}},
        {"tabs in the file are dropped", QStringLiteral("a\tb"), {QStringLiteral("ab")}},
    };
    for (const RunCase &c : cases)
        EXPECT_EQ(Render(c.text), c.lines) << c.name;
}

TEST(TextRenderer, BoldSwitchesAtTheControlWord)
{
    TemplateRun run;
    // \b is recognised although letters follow it directly, so the text needs no separating blank.
    run.write(QStringLiteral("t.txt"), QStringLiteral("\\bfett\\b0 normal"));
    const ReportPage &page = run.print(QStringLiteral("t.txt")).Pages.first();
    ASSERT_EQ(page.Items.size(), 2);
    EXPECT_TRUE(page.Items[0].Font.Bold);
    EXPECT_EQ(page.Items[1].Text, QStringLiteral(" normal"));
    EXPECT_FALSE(page.Items[1].Font.Bold);
}

TEST(TextRenderer, PageBreakFollowsTheBreakAfterTheFullPage)
{
    TemplateRun run;
    QString text;
    for (int i = 1; i <= 80; ++i)
        text += QStringLiteral("Zeile %1\\par\r\n").arg(i);
    run.write(QStringLiteral("t.txt"), text);
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    ASSERT_GE(doc.PageCount(), 2);
    // Lines fitting between the margins 10 and 287 mm: the first page holds one more, the
    // line after the break that left the page full.
    const int fit = static_cast<int>(std::floor(277 / run.report.LineHeight() + 1e-6));
    const QStringList first = PageLines(doc.Pages[0]);
    EXPECT_EQ(first.size(), fit + 1);
    EXPECT_EQ(PageLines(doc.Pages[1]).first(), QStringLiteral("Zeile %1").arg(fit + 2));
}

TEST(TextRenderer, WordWrapKeepsTheRightMarginAndBreaksLongWords)
{
    TemplateRun run;
    const QString words = QStringLiteral("Ein langer Satz mit vielen Wörtern, ").repeated(8);
    // The word has no blank to break at, so it has to be split inside to stay within the margin.
    const QString word = QStringLiteral("X").repeated(150);
    run.write(QStringLiteral("t.txt"), words + QStringLiteral("\\par ") + word);
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    const double right = 210 - 20;
    QString all;
    for (const ReportItem &item : doc.Pages[0].Items) {
        EXPECT_LE(item.Rect.left() + item.Rect.width(), right + 0.01) << item.Text.toStdString();
        all += item.Text;
    }
    EXPECT_GT(PageLines(doc.Pages[0]).size(), 4);
    // Joining the items gives back the source text, so wrapping neither drops the blanks at line
    // ends nor loses letters. The blank after \par is swallowed and therefore not expected.
    EXPECT_EQ(all, words + word);
}

TEST(TextRenderer, StartChecks)
{
    TvzkTXTV renderer;
    try {
        // Neither report nor template is set, and the missing report has to be named first. FAIL
        // is reached only if nothing was thrown, and it leaves the test.
        renderer.Drucke();
        FAIL();
    } catch (const EInternalError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interner Fehler im Modul [vzk_TXTV]\rReportbase not assigned"));
    }
    ReportWriter report;
    renderer.BaseReport = &report;
    renderer.Vorlage = QStringLiteral("/nonexistent/x.txt");
    try {
        renderer.Drucke();
        FAIL();
    } catch (const EInternalError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Interner Fehler im Modul [vzk_TXTV]\rDie Vorlage /nonexistent/x.txt existiert nicht."));
    }
}

}  // namespace
