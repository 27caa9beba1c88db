/*
 * Exercises the routines that lay controls out again after a font size change: button bars, group
 * boxes, vertical grids, whole forms and check boxes. The fixture turns a global switch on before
 * a test body runs and off afterwards, so a test may flip the switch without affecting the next
 * one. The tests build small widget trees, call a routine and compare the resulting geometry, font
 * or return value. Where the outcome depends on the platform's font, they check bounds or measured
 * text instead of fixed pixels.
 */
#include "vz7_FontSize.h"

#include "MainForm.h"
#include "QtPrinters.h"
#include "TestApplication.h"
#include "jqnDBVerticalGrid.h"
#include "vz7_Memo.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class FontSizeTest : public ::testing::Test {
protected:
    // Qt needs the application object before a QWidget is created, so it is fetched here, ahead of
    // the widgets built in the test bodies.
    FontSizeTest()
    {
        TestApplication::instance();
        SetvzkFontSizeEnabled(true);
    }
    // Runs even after a failed assertion, so the global switch does not stay on for later tests.
    ~FontSizeTest() override { SetvzkFontSizeEnabled(false); }

    // The parent owns the control. The height is fixed at 20, so rows differ only by top. Text
    // reaches only buttons and plain labels; for other types a given text is dropped, because the
    // branch must not compile for classes without setText, such as QFrame.
    template <class T>
    T *add(QWidget *parent, int left, int top, int width = 60, const QString &text = QString())
    {
        auto *control = new T(parent);
        control->setGeometry(left, top, width, 20);
        if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel>)
            control->setText(text);
        return control;
    }
};

TEST_F(FontSizeTest, SwitchedOffNothingMoves)
{
    SetvzkFontSizeEnabled(false);
    QWidget bar;
    bar.resize(300, 30);
    auto *button = add<QPushButton>(&bar, 100, 4, 50, "Speichern");
    QWidget box;
    box.resize(200, 80);
    add<QLineEdit>(&box, 10, 20);
    // Switched off, the button routine returns 0 rather than an end position, while the group box
    // routine returns the present height. A caller can use the second result directly but not the
    // first.
    EXPECT_EQ(vzkResizeButtonsAfterFontSizeChanging(&bar), 0);
    EXPECT_EQ(button->geometry(), QRect(100, 4, 50, 20));
    EXPECT_EQ(vzkResizeGroupBoxAfterFontSizeChanging(&box, 10), 80);
    // One child means no helper object was added; it also makes the cast of children()[0] below
    // valid, since that child is the edit.
    EXPECT_EQ(box.children().size(), 1);
    EXPECT_EQ(static_cast<QWidget *>(box.children()[0])->y(), 20);
}

TEST_F(FontSizeTest, ButtonBarReflowsLeftToRightWithTheRightPanelFirst)
{
    QWidget bar;
    bar.resize(400, 30);
    QFont font = bar.font();
    font.setPointSize(12);
    bar.setFont(font);
    // 232 + 168 = 400, so the panel starts flush with the bar's right edge.
    auto *right = add<QFrame>(&bar, 232, 0, 168);
    SetControlAlign(right, TvzkAlign::Right);
    auto *ok = add<QPushButton>(right, 4, 4, 75, "Speichern");
    auto *cancel = add<QPushButton>(right, 88, 4, 75, "Abbruch");
    auto *left = add<QPushButton>(&bar, 30, 4, 40, "OK");

    const int end = vzkResizeButtonsAfterFontSizeChanging(&bar);
    EXPECT_EQ(ok->x(), 4);
    // Only a lower bound: the width of this caption at 12 points depends on the installed font.
    // The positions below are therefore derived from the measured width.
    EXPECT_GE(ok->width(), 75);
    EXPECT_EQ(cancel->x(), ok->x() + ok->width() + 4);
    EXPECT_EQ(right->width(), cancel->x() + cancel->width() + 4);
    EXPECT_EQ(left->x(), 4);
    EXPECT_EQ(left->width(), 75) << "buttons are at least 75 pixels wide";
    // The end is 83: margin 4, minimum width 75, gap 4. The right-aligned panel is not counted in
    // it.
    EXPECT_EQ(end, 4 + 75 + 4);
}

TEST_F(FontSizeTest, RowsByTolerance)
{
    QWidget bar;
    bar.resize(400, 80);
    auto *label = add<QLabel>(&bar, 50, 10, 40, "Name");
    auto *check = add<QCheckBox>(&bar, 10, 24, 40, "aktiv");  // 14 below the label: same row
    auto *edit = add<QLineEdit>(&bar, 10, 24 + 30, 40);
    auto *lowEdit = add<QLineEdit>(&bar, 300, 24, 40);        // 14 below the label: a row with the check box
    vzkResizeButtonsAfterFontSizeChanging(&bar);
    EXPECT_EQ(check->x(), 4) << "the check box is left of the label in their row";
    EXPECT_EQ(label->x(), check->x() + check->width() + 4);
    // The label and this edit both land right after the check box. Sharing a row is thus not
    // transitive: the check box is in a row with each of them, yet the two are not in a row with
    // each other.
    EXPECT_EQ(lowEdit->x(), check->x() + check->width() + 4) << "the edit's row holds the check box, not the label";
    EXPECT_EQ(edit->x(), 4);
}

TEST_F(FontSizeTest, GroupBoxStacksRowsByFontSize)
{
    QWidget box;
    box.resize(200, 60);
    auto *a = add<QLineEdit>(&box, 10, 20);
    auto *b = add<QLineEdit>(&box, 100, 20);
    auto *c = add<QLineEdit>(&box, 10, 50);
    const int height = vzkResizeGroupBoxAfterFontSizeChanging(&box, 10);
    // Edits that shared a top of 20 share the new one. The rows are 24 apart, 25 and then 49, so
    // the last ends at 73; with 4 + 4 added the result is 81, and the box grows from 60.
    EXPECT_EQ(a->y(), 25);
    EXPECT_EQ(b->y(), 25);
    EXPECT_EQ(c->y(), 49);
    EXPECT_EQ(height, 73 + 4 + 4) << "the last row ends below the old height";
    EXPECT_EQ(box.height(), height);
}

TEST_F(FontSizeTest, GroupBoxWithLayoutKeepsItsRows)
{
    // A laid-out box in a laid-out form, fitted before the form is first shown.
    QWidget form;
    auto *formLayout = new QVBoxLayout(&form);
    auto *box = new QGroupBox(QStringLiteral("Anschrift"), &form);
    formLayout->addWidget(box);
    auto *rows = new QVBoxLayout(box);
    for (int i = 0; i < 3; ++i)
        rows->addWidget(new QLineEdit(box));
    // Before the first show the layout has not placed the edits yet, so they all have the same
    // default position and would count as a single row if their coordinates were used.
    vzkResizeGroupBoxAfterFontSizeChanging(box, 10);
    // QWIDGETSIZE_MAX is Qt's default maximum, so this fails if the routine fixes the height.
    EXPECT_EQ(box->maximumHeight(), QWIDGETSIZE_MAX) << "the box's height is left to its layout";
    form.show();
    EXPECT_GE(box->height(), 3 * box->findChild<QLineEdit *>()->sizeHint().height()) << "three rows, not one";
}

TEST_F(FontSizeTest, VerticalGridGrowsWithEveryCall)
{
    TjqnDBVerticalGrid grid;
    grid.SetOptions(vgoTitle | vgoLabel);
    grid.AddRow("GESAMT", "Gesamtplätze");
    grid.AddRow("BEHINDERT", "- davon Plätze für behinderte Kinder");
    grid.resize(100, 40);
    const int first = FitVerticalGridToFont(&grid);
    EXPECT_GE(grid.ColFix.Width(), QFontMetrics(grid.font()).horizontalAdvance("- davon Plätze für behinderte Kinder") + 8);
    EXPECT_EQ(first, grid.ColFix.Width() + grid.ColData.Width() + 8);
    // Three rows: the title and the two added ones.
    EXPECT_GE(grid.height(), 3 * (QFontInfo(grid.font()).pointSize() + 16) + 8);
    // The routine is not idempotent: a second call on an unchanged grid returns 16 more than the
    // first.
    EXPECT_EQ(FitVerticalGridToFont(&grid), first + 16);

    TjqnDBVerticalGrid leer;  // a record display of a table without fields
    leer.SetOptions(vgoTitle | vgoLabel);
    EXPECT_GT(FitVerticalGridToFont(&leer), 0);
}

TEST_F(FontSizeTest, VerticalGridRowsTakeTheFontSizePlus16)
{
    for (int points : {9, 12, 16, 24}) {
        SCOPED_TRACE(points);
        TjqnDBVerticalGrid grid;
        QFont font = grid.font();
        font.setPointSize(points);
        grid.setFont(font);
        grid.AddRow("GESAMT", "Gesamtplätze");
        grid.AddRow("BEHINDERT", "- davon Plätze für behinderte Kinder");
        FitVerticalGridToFont(&grid);
        grid.AddRow("TAGESSTAETTE", "- davon Tagesstättenplätze");  // rows made anew keep the height
        // One row more than the three added. The assertion stops the test here, so the loop does
        // not run over an unexpected set of rows.
        ASSERT_EQ(grid.model()->rowCount(), 4);
        for (int row = 0; row < grid.model()->rowCount(); ++row) {
            // At 9 points a row is at least 25 pixels high, at 24 points at least 40. The check
            // below is needed as well, because points are not pixels and the text can be taller
            // than this sum.
            EXPECT_GE(grid.rowHeight(row), points + 16);
            // Cell text starts 2 pixels below the row's top.
            EXPECT_GE(grid.rowHeight(row), 2 + QFontMetrics(grid.font()).height());
        }
    }
}

TEST_F(FontSizeTest, FormsTakeTheMainFormsSize)
{
    QMainWindow main;
    QFont font = main.font();
    font.setPointSize(14);
    main.setFont(font);
    setMainForm(&main);
    QWidget form;
    auto *memo = new TvzkMemo(&form);
    auto *view = new QTextBrowser(&form);
    vzkApplyFontSize(&form);
    EXPECT_EQ(form.font().pointSize(), 14);
    // A memo is set 2 points above the form: 14 + 2 = 16.
    EXPECT_EQ(memo->font().pointSize(), 16);
    EXPECT_EQ(view->document()->defaultFont().pointSize(), 14);
    // The main form lives on this test's stack, so the global pointer must be cleared before it is
    // destroyed.
    setMainForm(nullptr);

    SetvzkFontSizeEnabled(false);
    QWidget other;
    const int before = other.font().pointSize();
    vzkApplyFontSize(&other);
    EXPECT_EQ(other.font().pointSize(), before);
    SetvzkFontSizeEnabled(true);

    QCheckBox check("Mit einer längeren Beschriftung");
    // Called twice on the same box to show that the width also shrinks with a shorter text.
    FitCheckBoxToText(&check);
    const int wide = check.width();
    check.setText("kurz");
    FitCheckBoxToText(&check);
    EXPECT_LT(check.width(), wide);
    EXPECT_GT(check.width(), 20);
}

}  // namespace
