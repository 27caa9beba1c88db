// The in-memory grid editor: Enter and the arrow keys while a cell is edited, Geaendert after
// a post, Reset, and the printed list read back from the recorded pages.

#include "dcxMemBrowserEingabe.h"

#include "Clocks.h"
#include "FbGridView.h"
#include "ReportTools.h"
#include "ReportWriter.h"
#include "ScopedHeadless.h"
#include "TRadioGroup.h"
#include "TestApplication.h"
#include "jqn_MemData.h"
#include "jqn_RPVorschau.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_Parameter.h"
#include "vz7_sys_files.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

// Tests a grid editor that works on an in-memory table, from key presses in an open cell to the
// printed pages. Editor::Build sets up four columns and three rows, and tests that edit or print
// call it first, since their cells and columns come from it. The fixture shows the form, opens
// cell editors and sends keys to whichever editor is open. Print catches the document at
// TVorschauDlg::Output instead of showing it, and LineList turns a page's loose text items back
// into lines that can be compared.
const auto *const cxMemBrowserEingabeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A key pressed on Widget and released on the widget that has the focus then, as the keyboard
// delivers them (through the application).
void KeyClick(QWidget *Widget, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers);
    // The focus is looked up after the press has been handled: Enter may already have opened the
    // next cell's editor, which then gets the release. Without a focused widget it goes to the
    // original one.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : Widget, &release);
}

// A monthly entry editor as descendants build one: "Tag" read-only, "Menge" and "Betrag"
// editable (FirstColumn 1, LastColumn 2), "Notiz" read-only.
class Editor : public Td_cxMemBrowserEingabe {
public:
    explicit Editor(const QString &IniFile)
    {
        SetFormClassName(this, QStringLiteral("TestMemBrowser"));
        PAR->DateiName = IniFile;
    }
    // Can be called on a new or a used form, because Reset first drops the existing fields. The
    // amounts are 10,25, 20,25 and 30,25, which gives the sum 60,75 in the printing test.
    void Build(const QString &BetragLabel = QStringLiteral("Betrag"))
    {
        Reset();
        AddStringField(QStringLiteral("TAG"), 10, QStringLiteral("Tag"));
        AddIntegerField(QStringLiteral("MENGE"), QStringLiteral("Menge"));
        AddCurrencyField(QStringLiteral("BETRAG"), BetragLabel);
        AddStringField(QStringLiteral("NOTIZ"), 40, QStringLiteral("Notiz"));
        SetColumnReadOnly(QStringLiteral("TAG"), true);
        // Columns can be addressed by number as well as by name; 1 is MENGE and 2 is BETRAG, the
        // same two that SetFirstColumn and SetLastColumn enclose.
        SetColumnReadOnly(1, false);
        SetColumnReadOnly(2, false);
        SetColumnReadOnly(QStringLiteral("NOTIZ"), true);
        SetFirstColumn(1);
        SetLastColumn(2);
        mem->open();
        const char *const days[] = {"01.03.", "02.03.", "03.03."};
        for (int row = 0; row < 3; ++row) {
            mem->append();
            mem->field(QStringLiteral("TAG")).setText(QString::fromLatin1(days[row]));
            mem->field(QStringLiteral("MENGE")).setInt(row + 1);
            // The text uses a decimal comma; row 2 gives 10 * 3, so "30,25".
            mem->field(QStringLiteral("BETRAG")).setText(QStringLiteral("%1,25").arg(10 * (row + 1)));
            mem->post();
        }
        mem->first();
        // Posting the rows above counts as a change, so the mark is cleared last and tests start
        // with Geaendert false.
        SetGeaendert(false);
    }
    int Frame() const { return RowFrame; }
};

class MemBrowserEingabe : public ::testing::Test {
protected:
    MemBrowserEingabe()
    {
        form.show();
        // KeyClick depends on the focus widget, and Qt reports one only in the active window.
        QApplication::setActiveWindow(&form);
    }
    // Print leaves its function in the static Output; it is dropped here, before the form is
    // destroyed and the next test begins.
    ~MemBrowserEingabe() override { TVorschauDlg::Output = nullptr; }

    // Edits the cell; an editor still open is closed without taking its text.
    void StartEditing(int Row, int Column)
    {
        if (QWidget *open = Editor())
            emit form.gv->itemDelegate()->closeEditor(open, QAbstractItemDelegate::RevertModelCache);
        const QModelIndex index = form.gv->TableModel()->index(Row, Column);
        // The cell must be current before it is edited, because Editor looks for the open editor
        // at the current index.
        form.gv->setCurrentIndex(index);
        form.gv->edit(index);
        ASSERT_NE(Editor(), nullptr);
    }
    // Null when the current cell is not being edited. Within the fixture this name hides the class
    // Editor, which is why the class is written ::Editor here.
    QWidget *Editor() const { return form.gv->indexWidget(form.gv->currentIndex()); }
    void Key(Qt::Key Key)
    {
        QWidget *editor = Editor();
        ASSERT_NE(editor, nullptr) << "no cell is being edited";
        KeyClick(editor, Key);
    }
    std::pair<int, int> Cell() const { return {form.gv->currentIndex().row(), form.gv->currentIndex().column()}; }

    // Prints through the action and returns the pages the preview got.
    ReportDocument Print(QAction *Action)
    {
        ReportDocument shown;
        int previews = 0;
        TVorschauDlg::Output = [&](TVorschauDlg &, const ReportDocument &Document, bool Preview) {
            // The document is copied because the reference belongs to the running print, while the
            // result is used after it.
            shown = Document;
            previews += Preview ? 1 : 0;
            return true;
        };
        Action->trigger();
        EXPECT_EQ(previews, 1);
        // The message text is evaluated only when the check fails, so front is not called on an
        // empty list.
        EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().text.toStdString();
        return shown;
    }

    // Declared before the form, which takes its settings path from it; the folder is therefore
    // also removed only after the form is gone.
    QTemporaryDir folder;
    ScopedHeadless ui;
    ::Editor form{folder.filePath(QStringLiteral("test.ini"))};
};

// The text items of a page by their line (top), each line's texts from left to right.
std::map<double, QStringList> Lines(const ReportPage &Page)
{
    std::map<double, QList<std::pair<double, QString>>> cells;
    // Tops are rounded to hundredths, so items of one line whose positions differ by tiny
    // fractions get the same key: 12.3401 and 12.3399 both become 12.34.
    for (const ReportItem &item : Page.Items) {
        if (item.kind == ReportItem::Kind::Text)
            cells[std::round(item.Rect.top() * 100) / 100].append({item.Rect.left(), item.Text});
    }
    std::map<double, QStringList> lines;
    for (auto &[top, line] : cells) {
        // Items are added in drawing order; the pairs sort by their left edge first, which gives
        // the reading order.
        std::sort(line.begin(), line.end());
        for (const auto &cell : line)
            lines[top].append(cell.second);
    }
    return lines;
}

// The map is ordered by the top position, so the first list entry is the uppermost line of the
// page.
QList<QStringList> LineList(const ReportPage &Page)
{
    QList<QStringList> list;
    for (const auto &line : Lines(Page))
        list.append(line.second);
    return list;
}

TEST_F(MemBrowserEingabe, AsBuiltAndReset)
{
    EXPECT_EQ(form.objectName(), "d_cxMemBrowserEingabe");
    EXPECT_EQ(form.windowTitle(), "cxMemBrowserEingabe");
    EXPECT_EQ(form.size(), QSize(687, 440));
    EXPECT_EQ(form.rg_Enter->title(), "Die Eingabetaste (Enter) bewegt");
    EXPECT_EQ(form.rg_Enter->Items(), QStringList({"nach unten", "nach rechts"}));
    EXPECT_EQ(form.rg_Enter->ItemIndex(), 0);
    EXPECT_EQ(form.bb_OK->text(), "F2 Speichern");
    EXPECT_EQ(form.mem->fieldCount(), 2);

    // Added before Build to show that an action outside the form's own five is hidden.
    auto *extra = new QAction(QStringLiteral("Extra"), form.ax);
    form.Build();
    QStringList shown;
    // Only direct children of ax are compared, and their texts are sorted, so the order in which
    // they were created does not matter.
    for (QAction *action : form.ax->findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        if (action->isVisible())
            shown.append(action->text());
    }
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Abbruch", "Druck (Hoch)", "Druck (Quer)", "F2 Speichern", "XLS-Export"}));
    EXPECT_FALSE(extra->isVisible());
    EXPECT_TRUE(form.bb_XLS->isVisible());
    EXPECT_EQ(form.gv->TableModel()->columnCount(), 4);
    EXPECT_EQ(form.gv->TableModel()->headerData(2, Qt::Horizontal).toString(), "Betrag");
    EXPECT_EQ(form.gv->TableModel()->data(form.gv->TableModel()->index(0, 2)).toString(), "10,25");
    EXPECT_FALSE(form.gv->TableModel()->flags(form.gv->TableModel()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(form.gv->TableModel()->flags(form.gv->TableModel()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(form.gv->DataOptions().Inserting);
    EXPECT_FALSE(form.gv->DataOptions().Appending);
    EXPECT_FALSE(form.gv->DataOptions().Deleting);
    EXPECT_TRUE(form.gv->DataOptions().Editing);

    form.Reset();
    EXPECT_FALSE(form.mem->isOpen());
    EXPECT_EQ(form.mem->fieldCount(), 0);
    EXPECT_EQ(form.gv->TableModel()->columnCount(), 0);
    EXPECT_EQ(form.Frame(), 0);
    EXPECT_EQ(form.ExportFileName().section(u'/', -1), "cxMemBrowserEingabe.xlsx");
    EXPECT_TRUE(form.ExportFileName().startsWith(IncludeTrailingDelimiter(GetDocumentsDir())));
}

TEST_F(MemBrowserEingabe, EnterMovesDownOrRightAndWrapsAtTheLastColumn)
{
    form.Build();
    // The pairs are row and column. Only columns 1 and 2 take part, so moving right from {0, 2}
    // leads to {1, 1}, not to the read-only "Notiz" or "Tag".
    const struct {
        const char *name;
        int mode;
        std::pair<int, int> from;
        std::pair<int, int> to;
    } cases[] = {
        {"down", 0, {0, 1}, {1, 1}},
        {"down in the last row stays", 0, {2, 2}, {2, 2}},
        {"right to the next cell", 1, {0, 1}, {0, 2}},
        {"right from the last column to the first of the next row", 1, {0, 2}, {1, 1}},
        {"right in the last row's last column stays", 1, {2, 2}, {2, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form.rg_Enter->SetItemIndex(c.mode);
        StartEditing(c.from.first, c.from.second);
        // Press and release are sent separately, unlike in Key, because the cursor is moved in
        // between. The selection must then come from the release.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Editor(), &press);
        EXPECT_EQ(Cell(), c.to);
        auto *line = qobject_cast<QLineEdit *>(Editor());
        ASSERT_NE(line, nullptr);
        // The key goes up with the cursor anywhere in the new cell's text.
        line->setCursorPosition(1);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(line, &release);
        EXPECT_FALSE(line->text().isEmpty());
        EXPECT_EQ(line->selectedText(), line->text()) << "the new cell's whole text is selected";
        // recNo counts from 1 and rows from 0, so row 2 is record 3. The table's cursor has to
        // follow the grid's.
        EXPECT_EQ(form.mem->recNo(), c.to.first + 1);
    }
    EXPECT_FALSE(form.Geaendert()) << "moving through unchanged cells posts nothing";
}

TEST_F(MemBrowserEingabe, ArrowsMoveRowsAndModifiersLeaveEnterToTheEditor)
{
    form.Build();
    StartEditing(1, 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(Cell(), std::make_pair(0, 2));
    // Already in the first row, so the cell stays. The two Down keys after it lead from row 0 to
    // row 2.
    Key(Qt::Key_Up);
    EXPECT_EQ(Cell(), std::make_pair(0, 2));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Cell(), std::make_pair(2, 2));
    EXPECT_NE(Editor(), nullptr);

    KeyClick(Editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Cell().first, 2) << "Ctrl+Enter is not the form's";
}

TEST_F(MemBrowserEingabe, AChangedCellIsPostedOnTheWayAndSetsGeaendert)
{
    form.Build();
    form.rg_Enter->SetItemIndex(1);
    StartEditing(1, 1);
    auto *line = qobject_cast<QLineEdit *>(Editor());
    ASSERT_NE(line, nullptr);
    // The text is changed only in the cell editor; the Enter that follows has to carry it into the
    // table.
    line->setText(QStringLiteral("7"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(form.Geaendert());
    // Browse shows that the row was posted and not merely left in editing. The value is then read
    // from row 1 directly, independent of the cursor.
    EXPECT_EQ(form.mem->state(), FbDataSetState::Browse);
    EXPECT_EQ(form.mem->rowField(1, form.mem->fieldIndex(QStringLiteral("MENGE"))).asInt(), 7);
    EXPECT_EQ(Cell(), std::make_pair(1, 2));
}

TEST_F(MemBrowserEingabe, RunReopensTheTableAndReturnsOnceClosed)
{
    form.Build();
    // The fixture has already shown the form; it is closed so that Prepare can run it from the
    // start.
    form.close();
    // Prepare returns only when the form has closed, so the OK is queued beforehand and runs in
    // its event loop. Triggered directly, it would come before Prepare.
    QTimer::singleShot(0, &form, [this] { form.ax_OK->trigger(); });
    EXPECT_TRUE(form.Prepare());
    EXPECT_TRUE(form.mem->isOpen());
    // The three rows from Build are gone, because Prepare opens the table anew.
    EXPECT_EQ(form.mem->recordCount(), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MemBrowserEingabe, TheEnterChoiceIsKeptForTheNextTime)
{
    form.rg_Enter->SetItemIndex(1);
    form.close();
    ::Editor again(folder.filePath(QStringLiteral("test.ini")));
    // The constructor leaves the default 0; the stored choice is read when the window is shown.
    EXPECT_EQ(again.rg_Enter->ItemIndex(), 0);
    again.show();
    EXPECT_EQ(again.rg_Enter->ItemIndex(), 1);
}

TEST_F(MemBrowserEingabe, PrintedListWithHeadingLinesBodyAndSummary)
{
    // A fixed working date makes the dates in the page's head and foot predictable; the empty date
    // at the end lifts it again.
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    // Both kinds of line break are used, and each must start a new heading line, so this column
    // makes the heading three lines high.
    form.Build(QStringLiteral("Betrag\r\nin\nEuro"));
    form.setWindowTitle(QStringLiteral("Kasse März"));
    SetFooterSum(form.gv, 2);

    const ReportDocument document = Print(form.ax_Druck);
    ASSERT_EQ(document.PageCount(), 1);
    const ReportPage &page = document.Pages.first();
    EXPECT_EQ(page.Orientation(), ReportOrientation::Portrait);
    const QList<QStringList> lines = LineList(page);
    // One title line, three heading lines, three rows, one summary line and one foot line make
    // nine.
    ASSERT_EQ(lines.size(), 1 + 3 + 3 + 1 + 1);
    EXPECT_EQ(lines[0], QStringList({"Kasse März", "", "15.03.2024"}));
    EXPECT_EQ(lines[1], QStringList({"Tag", "Menge", "Betrag", "Notiz"}));
    EXPECT_EQ(lines[2], QStringList({"", "", "in", ""}));
    EXPECT_EQ(lines[3], QStringList({"", "", "Euro", ""}));
    EXPECT_EQ(lines[4], QStringList({"01.03.", "1", "10,25", ""}));
    EXPECT_EQ(lines[6], QStringList({"03.03.", "3", "30,25", ""}));
    EXPECT_EQ(lines[7], QStringList({"", "", "60,75", ""})) << "columns without a summary print empty cells";
    EXPECT_EQ(lines[8].size(), 3);
    EXPECT_EQ(lines[8][0], "Erstellt mit Orgadesk");
    // Only the date and the space after it are compared; the rest of this text is left open.
    EXPECT_TRUE(lines[8][1].startsWith("15.03.2024 "));
    EXPECT_EQ(lines[8][2], "1");
    EXPECT_EQ(document.Title, "Kasse_März");
    Clocks::setWorkingDate(TDateTime());
}

TEST_F(MemBrowserEingabe, ColumnsFillThePrintableWidthAndScaleIsOneWithoutColumns)
{
    form.Build();
    // The widths add up to 300, so the scale times 300 must equal the printable width.
    const int widths[] = {100, 60, 90, 50};
    for (int column = 0; column < 4; ++column)
        form.gv->setColumnWidth(column, widths[column]);

    // A second writer with the same page setup supplies the width to compare with, so no paper
    // size is written into the test.
    ReportWriter probe;
    PageSetupQuerformat(probe);
    const ReportDocument landscape = Print(form.ax_DruckQuer);
    ASSERT_EQ(landscape.PageCount(), 1);
    EXPECT_EQ(landscape.Pages.first().Orientation(), ReportOrientation::Landscape);
    EXPECT_NEAR(form.ColumnScale() * 300, GetPrintableWidth(probe), 1e-6);

    // Without visible columns the total width is zero and there is nothing to scale; the scale
    // must then be 1 and a page still come out.
    for (int column = 0; column < 4; ++column)
        form.gv->setColumnHidden(column, true);
    const ReportDocument empty = Print(form.ax_Druck);
    EXPECT_EQ(form.ColumnScale(), 1);
    ASSERT_EQ(empty.PageCount(), 1);
}

TEST_F(MemBrowserEingabe, LongListsBreakPagesWithTheHeaderOnEachPage)
{
    form.Build();
    // Together with the three rows from Build this makes 123, too many for one page.
    for (int row = 0; row < 120; ++row) {
        form.mem->append();
        form.mem->field(QStringLiteral("TAG")).setText(QStringLiteral("Z%1").arg(row));
        form.mem->post();
    }
    const ReportDocument document = Print(form.ax_Druck);
    ASSERT_GE(document.PageCount(), 2);
    for (int page = 0; page < document.PageCount(); ++page) {
        SCOPED_TRACE(page);
        const QList<QStringList> lines = LineList(document.Pages.at(page));
        EXPECT_EQ(lines.first().first(), "cxMemBrowserEingabe");
        EXPECT_EQ(lines.at(1), QStringList({"Tag", "Menge", "Betrag", "Notiz"}));
        EXPECT_EQ(lines.last().last(), QString::number(page + 1));
    }
    const QList<QStringList> last = LineList(document.Pages.last());
    // The last row stands third from the end, since the summary line and the foot line follow it;
    // the summary line is printed even though no sum is set here.
    EXPECT_EQ(last.at(last.size() - 3).first(), "Z119");
}

}  // namespace
