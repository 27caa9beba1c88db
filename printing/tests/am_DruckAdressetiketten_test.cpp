/*
 * Checks sheets of address labels by printing rows from the database and inspecting the captured
 * document. Print and PrintRows generate the rows with a query, so no table needs filling, and
 * hand the open data set to the form; PrintCapture then holds the run with its pages. The tests
 * measure in millimetres on a sheet of three columns and seven rows, with labels of 63.5 by 38.1,
 * a gap of 2.54 between columns, and the first label 7.2 from the left and 15.9 from the top.
 */
#include "am_DruckAdressetiketten.h"

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "TestDatabase.h"
#include "support/PdfZeilen.h"
#include "support/PrintCapture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const auto *const amDruckAdressetikettenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Labels for Count addresses "Name <n>" (Leer: without AN2 and AN3).
class Etiketten : public ::testing::Test {
protected:
    void Print(int Count, bool Leer = false)
    {
        // The cast gives the NULL a text type. The chosen expression serves both AN2 and AN3,
        // since arg() replaces both places marked %1.
        const QString an2 = Leer ? QStringLiteral("CAST(NULL AS VARCHAR(10))") : QStringLiteral("'zu Haenden'");
        PrintRows(Count, QStringLiteral("'Name ' || I AS AN1, %1 AS AN2, %1 AS AN3, 'Weg ' || I AS STR, "
                                        "'0410' || I AS PLZ, 'Leipzig' AS ORT")
                             .arg(an2));
    }
    // Labels for Count rows of the columns Columns (over the numbers I from 1).
    void PrintRows(int Count, const QString &Columns)
    {
        FbTransaction transaction(TestDatabase::instance().connection());
        FbDataSet adressen(transaction);
        // RDB$DATABASE has exactly one row, so N starts with 1 and counts up to Count. N gives the
        // 1 even for Count 0, and the outer WHERE I <= 0 then leaves no row. Columns is inserted
        // before the last arg() and so must not contain a place marker such as %1.
        adressen.setSelectSql(QStringLiteral("WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 "
                                             "FROM N WHERE I < %1) SELECT %2 FROM N WHERE I <= %3")
                                  .arg(qMax(Count, 1))
                                  .arg(Columns)
                                  .arg(Count));
        adressen.open();
        adressen.fetchAll();
        Tam_DruckAdressetiketten form;
        form.Print(adressen);
        transaction.commit();
    }
    // The item of the page whose text is Text.
    static const ReportItem *Item(const ReportPage &Page, const QString &Text)
    {
        // The text must match in full, and the first match counts. The result is null if there is
        // none; otherwise it points into the page and is valid only as long as that is.
        for (const ReportItem &item : Page.Items)
            if (item.kind == ReportItem::Kind::Text && item.Text == Text)
                return &item;
        return nullptr;
    }

    ScopedHeadless ui;
    PrintCapture printed;
};

TEST_F(Etiketten, TwentyOneLabelsFillASheetAndTheTwentySecondBeginsTheNext)
{
    Print(22);
    ASSERT_EQ(printed.runs.size(), 1);
    EXPECT_TRUE(printed.runs[0].preview) << "straight into the preview";
    const ReportDocument &document = printed.runs[0].document;
    ASSERT_EQ(document.PageCount(), 2);
    // Three columns of seven rows: 21 labels on the first sheet and one on the second.
    EXPECT_EQ(document.Pages[0].Texts().filter(QStringLiteral("Name ")).size(), 21);
    EXPECT_EQ(document.Pages[1].Texts().filter(QStringLiteral("Name ")), QStringList{"Name 22"});
    for (const ReportPage &page : document.Pages)
        EXPECT_TRUE(page.Texts().contains("Quendel 5.2.2536")) << "the header on every sheet";
    EXPECT_FALSE(document.Pages[0].Texts().join(u' ').contains("Seite")) << "no footer";

    // Label 1 top left, label 2 beside it, label 4 at the start of the second row (54.0 mm);
    // the twenty-second at the top left of the next sheet.
    const ReportItem *first = Item(document.Pages[0], "Name 1");
    const ReportItem *second = Item(document.Pages[0], "Name 2");
    const ReportItem *fourth = Item(document.Pages[0], "Name 4");
    const ReportItem *next = Item(document.Pages[1], "Name 22");
    ASSERT_TRUE(first && second && fourth && next);
    // One column further is the label width plus the gap, 66.04 mm; rows follow at 38.1 mm without
    // a gap.
    EXPECT_NEAR(second->Rect.left() - first->Rect.left(), 63.5 + 2.54, 0.01);
    EXPECT_NEAR(fourth->Rect.left(), first->Rect.left(), 0.01);
    EXPECT_NEAR(fourth->Rect.top() - first->Rect.top(), 38.1, 0.01);
    // The first text lies inside label 1, in its top third (down to 28.6 mm) and less than 5 mm
    // from its left edge.
    EXPECT_GT(first->Rect.top(), 15.9);
    EXPECT_LT(first->Rect.top(), 15.9 + 38.1 / 3);
    EXPECT_GT(first->Rect.left(), 7.2);
    EXPECT_LT(first->Rect.left(), 7.2 + 5);
    EXPECT_NEAR(next->Rect.top(), first->Rect.top(), 0.01);
    EXPECT_EQ(first->Font.Size, 12);

    // The place line is the sixth line, in bold.
    const ReportItem *ort = Item(document.Pages[0], "04101 Leipzig");
    ASSERT_TRUE(ort);
    EXPECT_TRUE(ort->Font.Bold);
    // Item finds the first "zu Haenden", the second line of label 1, so its distance from the name
    // is one line step and the place must be five steps down.
    EXPECT_NEAR(ort->Rect.top() - first->Rect.top(), 5 * (Item(document.Pages[0], "zu Haenden")->Rect.top() - first->Rect.top()),
                0.01);
}

TEST_F(Etiketten, EmptyLinesStayEmptyAndNoAddressGivesTheHeaderOnly)
{
    Print(1, true);
    ASSERT_EQ(printed.runs.size(), 1);
    const ReportPage &page = printed.runs[0].document.Pages[0];
    const ReportItem *name = Item(page, "Name 1");
    const ReportItem *strasse = Item(page, "Weg 1");
    const ReportItem *ort = Item(page, "04101 Leipzig");
    ASSERT_TRUE(name && strasse && ort);
    EXPECT_NEAR(ort->Rect.top() - name->Rect.top(), 5.0 / 3 * (strasse->Rect.top() - name->Rect.top()), 0.01);

    // Ends the use of page, name, strasse and ort, which point into the cleared run. Without it
    // the next run would be the second in the list.
    printed.runs.clear();
    Print(0);
    ASSERT_EQ(printed.runs.size(), 1);
    ASSERT_EQ(printed.runs[0].document.PageCount(), 1);
    EXPECT_TRUE(printed.runs[0].document.Pages[0].Texts().filter(QStringLiteral("Name")).isEmpty());
    EXPECT_TRUE(printed.runs[0].document.Pages[0].Texts().contains("Quendel 5.2.2536"));
}

TEST_F(Etiketten, EveryLabelOfEveryColumnPrintsItsLinesInsideItself)
{
    // Twelve addresses, each line its own text; the name lines are longer than a label is
    // wide, as a family's often are.
    PrintRows(12, QStringLiteral("I || '. Familie Anna und Bernd Mustermann-Lüdenscheidt' AS AN1, 'c/o Kita ' || I AS AN2, "
                                 "'Haus ' || I AS AN3, 'Lindenstraße ' || I AS STR, '0410' || I AS PLZ, 'Leipzig' AS ORT"));
    ASSERT_EQ(printed.runs.size(), 1);
    const ReportDocument &document = printed.runs[0].document;
    ASSERT_EQ(document.PageCount(), 1);
    const ReportPage &page = document.Pages[0];
    // Searches by the beginning, so a long name line need not appear in full. The first match
    // counts: "Haus 1" also begins "Haus 10", so the lookup needs label 1 to be recorded before
    // label 10.
    const auto beginnt = [&page](const QString &Anfang) -> const ReportItem * {
        for (const ReportItem &item : page.Items)
            if (item.kind == ReportItem::Kind::Text && item.Text.startsWith(Anfang))
                return &item;
        return nullptr;
    };
    const ReportItem *erste = beginnt(QStringLiteral("1. Familie"));
    const ReportItem *zweite = Item(page, "c/o Kita 1");
    ASSERT_TRUE(erste && zweite);
    // The text inset and the line step are measured on label 1 and then expected of the other
    // labels.
    const double einzug = erste->Rect.left() - 7.2;
    const double zeile = zweite->Rect.top() - erste->Rect.top();
    for (int i = 0; i < 12; ++i) {
        const int n = i + 1;
        // Labels fill the sheet row by row. For i = 7, label 8 lies in column 1 and row 2, counted
        // from 0: links is 7.2 + 66.04 = 73.24, and oben is 76.2 below the first name.
        const int spalte = i % 3;
        const double links = 7.2 + spalte * (63.5 + 2.54);
        const double oben = erste->Rect.top() + (i / 3) * 38.1;
        // The number is the line within the label; 5 is left out because that line stays empty
        // above the place.
        const QList<std::pair<QString, int>> zeilen = {{QStringLiteral("%1. Familie Anna und Bernd").arg(n), 1},
                                                       {QStringLiteral("c/o Kita %1").arg(n), 2},
                                                       {QStringLiteral("Haus %1").arg(n), 3},
                                                       {QStringLiteral("Lindenstraße %1").arg(n), 4},
                                                       {QStringLiteral("0410%1 Leipzig").arg(n), 6}};
        for (const auto &[text, nr] : zeilen) {
            SCOPED_TRACE(text.toStdString());
            const ReportItem *item = beginnt(text);
            // Leaves the test if the line is missing, as the checks below read through the
            // pointer.
            ASSERT_TRUE(item) << "label " << n << ", column " << spalte + 1;
            EXPECT_NEAR(item->Rect.left(), links + einzug, 0.01);
            EXPECT_NEAR(item->Rect.top(), oben + (nr - 1) * zeile, 0.01);
            // The right edge keeps the same inset as the left one, so the rectangle of a long name
            // ends before the next label begins.
            EXPECT_LE(item->Rect.right(), links + 63.5 - einzug + 0.01) << "inside its label";
        }
    }

    // The sheet as a PDF reader finds it: below the header every row of labels begins with the
    // three names side by side.
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("etiketten.pdf"));
    document.WritePdf(pdf);
    const QStringList gelesen = PdfZeilen(pdf);
    for (int r = 0; r < 4; ++r) {
        // For r = 1 the pattern wants 4, 5 and 6 on one line. [^.]* allows the rest of a name but
        // no point, so no further numbered name can stand between them.
        const QRegularExpression namen(QStringLiteral("^%1\\. Familie Anna und Bernd [^.]* %2\\. Familie Anna und Bernd "
                                                      "[^.]* %3\\. Familie Anna und Bernd [^.]*$")
                                           .arg(3 * r + 1)
                                           .arg(3 * r + 2)
                                           .arg(3 * r + 3));
        EXPECT_EQ(gelesen.indexOf(namen), 1 + 5 * r) << namen.pattern().toStdString() << "\n"
                                                     << gelesen.join(u'\n').toStdString();
    }
}

}  // namespace
