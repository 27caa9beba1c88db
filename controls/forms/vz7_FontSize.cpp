/*
 * Adapts forms to the main form's font size and then refits widths and heights to the larger text.
 * ApplyFontSizeTo walks down the widget tree and sets fonts; the resize and Fit routines measure
 * the resulting fonts, so they belong after it. Rows of buttons are packed from left to right,
 * group boxes are stacked from top to bottom, and panels, frames and page controls grow to hold
 * what their children report. The switch Enabled governs the font pass and the container routines,
 * while the small Fit...ToText helpers work regardless of it.
 */
#include "vz7_FontSize.h"

#include "JqnFrame.h"
#include "jqnDBVerticalGrid.h"
#include "vz7_BrowserCxPanel.h"
#include "MainForm.h"
#include "jqnCombo.h"
#include "vz7_DatumButton.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Memo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

bool Enabled = false;

QList<QWidget *> ChildWidgets(const QWidget *Parent)
{
    return Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

// QFontInfo describes the font really used, so a usable point size comes back even where the font
// was set in pixels.
int PointSize(const QWidget *Control)
{
    return QFontInfo(Control->font()).pointSize();
}

// Room beside a text, growing with the font: 15 pixels give 15 / 5 + 8 = 11.
int Margin(const QWidget *Control)
{
    return std::abs(QFontInfo(Control->font()).pixelSize()) / 5 + 8;
}

// The widest line of a caption; "&" marks a mnemonic and takes no room.
int TextWidth(const QWidget *Control, QString Text)
{
    Text.remove(u'&');
    const QFontMetrics metrics(Control->font());
    int width = 0;
    for (const QString &line : Text.split(u'\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// A widget placed by a layout keeps a width only as its fixed width.
void SetWidth(QWidget *Control, int Width)
{
    // Only a direct entry of the parent's layout counts here; a widget that the layout does not
    // hold is resized freely.
    const QWidget *parent = Control->parentWidget();
    if (parent && parent->layout() && parent->layout()->indexOf(Control) >= 0)
        Control->setFixedWidth(Width);
    else
        Control->resize(Width, Control->height());
}

void SetHeight(QWidget *Control, int Height)
{
    const QWidget *parent = Control->parentWidget();
    if (parent && parent->layout() && parent->layout()->indexOf(Control) >= 0)
        Control->setFixedHeight(Height);
    else
        Control->resize(Control->width(), Height);
}

bool IsDateEdit(const QWidget *Control)
{
    return qobject_cast<const TCustomDateEdit *>(Control) || qobject_cast<const QDateEdit *>(Control);
}

// A plain container widget (a panel), not a control that draws something of its own.
bool IsPanel(const QWidget *Control)
{
    // The class must match exactly. A cast would also accept derived classes, and a QLabel, for
    // one, is a QFrame.
    const QMetaObject *meta = Control->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

bool IsRowContainer(QWidget *Control)
{
    return (IsPanel(Control) && ControlAlign(Control) == TvzkAlign::Right) || qobject_cast<QGroupBox *>(Control);
}

// How far a control's top may lie from a row's top and still belong to that row.
int RowTolerance(const QWidget *Control)
{
    return qobject_cast<const QCheckBox *>(Control) ? 16 : 10;
}

void FitToText(QWidget *Control)
{
    if (auto *button = qobject_cast<QPushButton *>(Control))
        FitButtonToText(button, 75);
    else if (auto *speed = qobject_cast<QToolButton *>(Control))
        FitSpeedButtonToText(speed, 75);
    else if (auto *check = qobject_cast<QCheckBox *>(Control))
        FitCheckBoxToText(check);
    else if (auto *label = qobject_cast<QLabel *>(Control))
        FitLabelToText(label);
    else if (auto *datum = qobject_cast<TvzkDatumButton *>(Control))
        datum->AdjustWidth();
    else if (IsDateEdit(Control))
        FitDateEditToText(Control);
    else if (auto *combo = qobject_cast<TvzkKeyComboBox *>(Control))
        combo->AdjustWidth();
}

}  // namespace

bool vzkFontSizeEnabled()
{
    return Enabled;
}

void SetvzkFontSizeEnabled(bool Value)
{
    Enabled = Value;
}

// Does nothing until a main form exists, because its font size is the measure.
void vzkApplyFontSize(QWidget *Form)
{
    QWidget *main = mainForm();
    if (Enabled && main && Form)
        ApplyFontSizeTo(Form, PointSize(main));
}

void ApplyFontSizeTo(QWidget *Control, int Size)
{
    if (!Enabled || !Control)
        return;
    // One branch at most applies to a widget. A window's font passes on to children without a font
    // of their own; the classes below need a size set on their document, panel or width instead.
    if (Control->isWindow()) {
        QFont font = Control->font();
        font.setPointSize(Size);
        Control->setFont(font);
    } else if (auto *memo = qobject_cast<TvzkMemo *>(Control)) {
        // Memo text is kept two points larger: size 10 gives 12.
        memo->SetFontSize(Size + 2);
    } else if (auto *view = qobject_cast<QTextBrowser *>(Control)) {
        QFont font = view->document()->defaultFont();
        font.setPointSize(Size);
        view->document()->setDefaultFont(font);
    } else if (auto *panel = qobject_cast<TvzkBrowserCxPanel *>(Control)) {
        panel->ApplyFontSize(Size);
    } else if (IsDateEdit(Control)) {
        // Size 10 gives a width of 10 * 8 + 20 = 100.
        SetWidth(Control, Size * 8 + 20);
    } else if (auto *pages = qobject_cast<QTabWidget *>(Control)) {
        // Tabs grown with the font scroll rather than widen the window beyond the screen.
        pages->setUsesScrollButtons(true);
    }
    // The children are visited whichever branch was taken, so controls inside panels, pages and
    // nested windows are reached too.
    for (QWidget *child : ChildWidgets(Control))
        ApplyFontSizeTo(child, Size);
}

// Groups the children into rows by their tops, then lines up each row from the left with gaps of
// 4, fitting every control to its text on the way. Tops are left as they are.
int vzkResizeButtonsAfterFontSizeChanging(QWidget *Parent)
{
    if (!Enabled || !Parent)
        return 0;
    const QList<QWidget *> children = ChildWidgets(Parent);
    if (children.isEmpty())
        return 0;
    const auto inRow = [](const QWidget *Control, int Row) {
        return std::abs(Control->y() - Row) <= RowTolerance(Control);
    };
    // The topmost child gives the first row. The search starts at the parent's height, so children
    // lying below that do not lower the row.
    int first = Parent->height();
    for (const QWidget *child : children)
        first = std::min(first, child->y());
    QList<int> rows{first};
    // A child opens a new row only if it fits none so far: tops of 4, 10 and 40 give the rows 4
    // and 40, as 10 is within the tolerance of 4.
    for (const QWidget *child : children) {
        if (std::none_of(rows.begin(), rows.end(), [&](int Row) { return inRow(child, Row); }))
            rows.append(child->y());
    }
    int x = 0;
    for (const int row : rows) {
        QList<QWidget *> members;
        for (QWidget *child : children) {
            if (inRow(child, row))
                members.append(child);
        }
        // The order on screen counts, not the order of creation; children with the same x keep
        // their creation order.
        std::stable_sort(members.begin(), members.end(),
                         [](const QWidget *A, const QWidget *B) { return A->x() < B->x(); });
        // Containers are packed inside first and take the width their own content needs. They are
        // then left out of the placing below, so they keep their position.
        for (QWidget *member : members) {
            if (IsRowContainer(member))
                SetWidth(member, vzkResizeButtonsAfterFontSizeChanging(member));
        }
        x = 4;
        for (QWidget *member : members) {
            if (IsRowContainer(member))
                continue;
            // The control is fitted before its width is added, so the next one starts after the
            // new width: widths of 80 and 90 put the controls at 4 and 88.
            member->move(x, member->y());
            FitToText(member);
            x += member->width() + 4;
        }
    }
    return x;
}

// Restacks the children of a box without a layout and raises the box to hold them. The result is
// the box's height, also when nothing was changed, so callers can add it up or compare it.
int vzkResizeGroupBoxAfterFontSizeChanging(QWidget *Container, int FontSize)
{
    if (!Container)
        return 0;
    QList<QWidget *> children = ChildWidgets(Container);
    if (!Enabled || children.isEmpty())
        return Container->height();
    // A layout already places the rows and grows the box with the font; re-stacking its
    // children before it has placed them would freeze the box at one row.
    if (Container->layout())
        return std::max(Container->height(), Container->sizeHint().height());
    int minTop = Container->height();
    for (const QWidget *child : children)
        minTop = std::min(minTop, child->y());
    // Rows are found by comparing neighbours, which works only in order of the tops.
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget *A, const QWidget *B) { return A->y() < B->y(); });
    // With FontSize 10 and a topmost child at 15 the first row goes to 5 + 15 = 20 and the next to
    // 20 + 24 = 44.
    int y = FontSize / 2 + minTop;
    int bottom = Container->height();
    for (int i = 0; i < children.size(); ++i) {
        QWidget *child = children[i];
        // Taken before the move, because rows are told apart by the old tops.
        const int oldTop = child->y();
        child->move(child->x(), y);
        HintFromCaption(child);
        // The following child has not moved yet: its Top is still the old one.
        const int next = i + 1 < children.size() ? children[i + 1]->y() : 0;
        // Old tops no more than 8 apart share a row. The last child is compared with 0, so when
        // its old top is above 8, y moves on once more and bottom takes in the height of its row.
        if (std::abs(oldTop - next) > 8)
            y += 2 * FontSize + 4;
        if (y > bottom)
            bottom = y + 4;
    }
    // The difference between height and contents rectangle is what frame and title take up; it is
    // added to the space for the rows. As bottom starts at the old height, the box never gets
    // lower.
    const int height = Container->height() - Container->contentsRect().height() + bottom + 4;
    SetHeight(Container, height);
    HintFromCaption(Container);
    return height;
}

int FitGroupBox(QGroupBox *Box)
{
    return vzkResizeGroupBoxAfterFontSizeChanging(Box, PointSize(Box));
}

// Adds the children's heights as if they stood one below another, fitting nested boxes, frames and
// panels first. The panel is only ever raised to that sum, never lowered.
int FitPanelHeight(QWidget *Panel)
{
    if (!Enabled || !Panel)
        return Panel ? Panel->height() : 0;
    int sum = 0;
    for (QWidget *child : ChildWidgets(Panel)) {
        if (auto *box = qobject_cast<QGroupBox *>(child))
            sum += FitGroupBox(box);
        else if (auto *frame = qobject_cast<TjqnFrame *>(child))
            sum += FitFrameHeight(frame);
        else if (IsPanel(child))
            sum += FitPanelHeight(child);
        else
            sum += child->height();
    }
    if (sum > Panel->height())
        SetHeight(Panel, sum);
    return Panel->height();
}

int FitFrameHeight(TjqnFrame *Frame)
{
    return FitPanelHeight(Frame);
}

// Takes the highest fitted child over all pages, not a sum; children other than boxes, frames and
// panels count as 0. A highest child of 200 in a control 180 high with font size 10 gives 200 + 40
// = 240.
int FitPageControlHeight(QTabWidget *PageControl)
{
    if (!Enabled || !PageControl)
        return PageControl ? PageControl->height() : 0;
    int highest = 0;
    for (int page = 0; page < PageControl->count(); ++page) {
        for (QWidget *child : ChildWidgets(PageControl->widget(page))) {
            int fitted = 0;
            if (auto *box = qobject_cast<QGroupBox *>(child))
                fitted = FitGroupBox(box);
            else if (auto *frame = qobject_cast<TjqnFrame *>(child))
                fitted = FitFrameHeight(frame);
            else if (IsPanel(child))
                fitted = FitPanelHeight(child);
            highest = std::max(highest, fitted);
        }
    }
    const int height = std::max(highest, PageControl->height()) + 4 * PointSize(PageControl);
    SetHeight(PageControl, height);
    return height;
}

int FitVerticalGridToFont(TjqnDBVerticalGrid *Grid)
{
    if (!Grid)
        return 0;
    if (!Enabled)
        return Grid->width();
    const int rowHeight = PointSize(Grid) + 16;
    Grid->SetDefaultRowHeight(rowHeight);
    // With labels shown, column 0 holds them and the values are in column 1; without them the
    // values are in column 0.
    const int valueColumn = (Grid->Options() & vgoLabel) ? 1 : 0;
    int labelWidth = Grid->ColFix.Width();
    int valueWidth = Grid->ColData.Width();
    // Starts with one row height and 8 spare, and each data row adds its own: with font size 10,
    // three rows give 26 + 8 + 3 * 26 = 112.
    int height = rowHeight + 8;
    const QAbstractItemModel *model = Grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The title row and the empty row a grid without rows shows have no label.
        const int dataRow = Grid->DataRow(row);
        if (dataRow < 0 || dataRow >= Grid->Rows().size())
            continue;
        labelWidth = std::max(labelWidth, TextWidth(Grid, Grid->RowLabel(dataRow)));
        valueWidth = std::max(valueWidth, TextWidth(Grid, model->index(row, valueColumn).data().toString()));
        height += rowHeight;
    }
    Grid->ColFix.SetWidth(labelWidth + 8);
    Grid->ColData.SetWidth(valueWidth + 8);
    // Both columns with their 8 extra, and 8 more for the grid: texts of 60 and 100 give 68 + 108
    // + 8 = 184.
    SetWidth(Grid, labelWidth + 8 + valueWidth + 8 + 8);
    if (Grid->height() < height)
        SetHeight(Grid, height);
    return Grid->width();
}

void FitButtonToText(QAbstractButton *Button, int MinWidth)
{
    // With a margin of 11 and a minimum of 75, a text of 40 stays at 75 and one of 90 gives 101.
    SetWidth(Button, std::max(MinWidth, TextWidth(Button, Button->text()) + Margin(Button)));
}

void FitSpeedButtonToText(QToolButton *Button, int MinWidth)
{
    FitButtonToText(Button, MinWidth);
}

void FitCheckBoxToText(QCheckBox *Box)
{
    SetWidth(Box, TextWidth(Box, Box->text()) + Margin(Box) + 20);
}

// Unlike the buttons, a label is only widened: a shorter text leaves its width alone.
void FitLabelToText(QLabel *Label)
{
    SetWidth(Label, std::max(Label->width(), TextWidth(Label, Label->text()) + Margin(Label)));
}

// Measures a sample date, so the width does not depend on the date entered.
void FitDateEditToText(QWidget *DateEdit)
{
    SetWidth(DateEdit, TextWidth(DateEdit, QStringLiteral("01.01.2018")) + Margin(DateEdit) + 16);
}

// An existing hint is kept, including one set here earlier, so a later change of the caption does
// not reach the hint.
void HintFromCaption(QWidget *Control)
{
    if (!Control || !Control->toolTip().isEmpty())
        return;
    if (auto *check = qobject_cast<QCheckBox *>(Control))
        check->setToolTip(check->text());
    else if (auto *box = qobject_cast<QGroupBox *>(Control))
        box->setToolTip(box->title());
}
