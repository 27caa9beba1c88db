/*
 * Drives the protocol window through its uses: collecting lines beside the running program,
 * following the application font, asking for OK or Cancel, and printing. Each test builds its own
 * window, so no text carries over. The application font and the output of the preview belong to
 * the whole process, so a test that replaces one keeps the old value and puts it back at its end.
 */
#include "dFormSL.h"

#include "QtPrinters.h"
#include "TestApplication.h"
#include "jqn_RPVorschau.h"
#include "vz7_Memo.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const auto *const dFormSLApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TEST(ProtocolWindowTest, StartingAProtocolClearsItAndShowingItAgainKeepsTheText)
{
    Td_FormSL window;
    window.AddLine(QStringLiteral("alt"));
    window.ShowNichtModal(QStringLiteral("Lauf"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.Modal());
    EXPECT_EQ(window.me->Lines(), QStringList{QStringLiteral("alt")});
    window.StartProtokoll(QStringLiteral("Neu"));
    EXPECT_EQ(window.GetLineCount(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Neu"));

    window.SetSpalten(QStringLiteral("20;80;"), QStringLiteral("L;L;"));
    // One call with two "\r\n" makes three lines; the count holds because StartProtokoll left the
    // window empty.
    window.AddAbsatz(QStringLiteral("eins\r\nzwei\r\ndrei"));
    EXPECT_EQ(window.me->Lines().size(), 3);
    window.AddZeileText(QStringLiteral("SmtpHost"), QStringLiteral("mail.example"));
    EXPECT_TRUE(window.me->Lines().last().startsWith(QStringLiteral("SmtpHost             mail.example")));
    window.close();
}

// In a large font the protocol's text grows with it and no button caption is cut.
TEST(ProtocolWindowTest, FollowsALargeFont)
{
    const QFont vorher = QApplication::font();
    QFont gross = vorher;
    gross.setPointSize(24);
    QApplication::setFont(gross);
    {
        Td_FormSL window;
        window.ShowNichtModal(QStringLiteral("Protokoll"));
        QApplication::processEvents();
        // fontInfo() tells the font Qt really found, which may miss the requested 24 points, hence
        // the lower bound of 20.
        EXPECT_GE(window.me->fontInfo().pointSize(), 20);
        for (QPushButton *button : {window.bb_Speichern, window.Button2, window.bb_OK, window.bb_Cancel})
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        window.close();
    }
    QApplication::setFont(vorher);
}

TEST(ProtocolWindowTest, ShowListeAnswersTrueOnlyForOk)
{
    Td_FormSL window;
    // ShowListe returns only after an answer, so the click is queued beforehand and runs in the
    // window's own event loop.
    QTimer::singleShot(0, &window, [&] { window.ax_OK->trigger(); });
    EXPECT_TRUE(window.ShowListe({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("Liste")));
    EXPECT_EQ(window.me->Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QTimer::singleShot(0, &window, [&] { window.ax_Cancel->trigger(); });
    EXPECT_FALSE(window.ShowProtokoll(QStringLiteral("Liste")));
}

TEST(ProtocolWindowTest, PrintingPutsEveryLineOnThePagesOfThePreview)
{
    Td_FormSL window;
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    window.me->SetLines(lines);
    QStringList printed;
    int pages = 0;
    const auto saved = TVorschauDlg::Output.Current();
    // Takes the finished document in place of the preview window, so the test needs no user and
    // can read the pages' texts.
    TVorschauDlg::Output = [&](TVorschauDlg &, const ReportDocument &Document, bool) {
        pages = Document.PageCount();
        for (const ReportPage &page : Document.Pages)
            printed += page.Texts();
        return true;
    };
    window.ax_DruckExecute();
    TVorschauDlg::Output = saved;
    EXPECT_GT(pages, 1);
    // Comparing the whole list also catches a line lost, doubled or moved at a page break.
    EXPECT_EQ(printed, lines);
}

}  // namespace
