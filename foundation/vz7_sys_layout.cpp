/*
 * Fills menus from lists of actions, fits widgets to the size of their parents and brings the tab
 * page of a control to the front. A category stored on each action decides which ones a menu takes
 * and where separators go. The fitting functions calculate once from the present geometry and keep
 * nothing, so they have to be called again after the parent changes its size. Null widgets and
 * actions are passed over.
 */
#include "vz7_sys.h"

#include "vz7_str.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariant>

namespace {

// Key of a dynamic property on the QAction. Reader and writer must use the same one, so it stands
// here once.
const char *const categoryProperty = "category";

int parentWidth(QWidget *control)
{
    return control->parentWidget()->width();
}

}  // namespace

// --- Menus from actions -----------------------------------------------------------------

QString ActionCategory(const QAction *Action)
{
    return Action ? Action->property(categoryProperty).toString() : QString();
}

void SetActionCategory(QAction *Action, const QString &Category)
{
    if (Action)
        Action->setProperty(categoryProperty, Category);
}

void AddActionMenuItem(QAction *Action, QMenu *Menu)
{
    if (Action && Menu)
        Menu->addAction(Action);
}

void SetActionsVisible(const QList<QAction *> &ActionList, bool Visible)
{
    for (QAction *action : ActionList) {
        if (action)
            action->setVisible(Visible);
    }
}

void BuildMenuFromActions(const QList<QAction *> &ActionList, QMenu *Menu, const QString &CategoryFilter)
{
    if (!Menu)
        return;
    // QMenu::clear deletes only actions that the menu itself owns, such as its separators. Actions
    // belonging to another object survive and can be added again.
    Menu->clear();
    if (ActionList.isEmpty())
        return;
    // Hides separators at the start, at the end or next to each other. They can arise below when
    // the filter drops the actions of the first category.
    Menu->setSeparatorsCollapsible(true);
    // The first entry may be null; ActionCategory then gives an empty text.
    const QString firstCategory = ActionCategory(ActionList.constFirst());
    // The filter may name several categories in one text, as an action's category only has to
    // occur somewhere in it: "Datei,Druck" admits "Datei" and "Druck". A blank filter admits all
    // actions.
    const bool filtered = !IsBlank(CategoryFilter);
    for (QAction *action : ActionList) {
        if (!action)
            continue;
        const QString category = ActionCategory(action);
        // An empty category occurs in no filter.
        if (filtered && (category.isEmpty() || !CategoryFilter.contains(category)))
            continue;
        if (category != firstCategory)
            Menu->addSeparator();
        Menu->addAction(action);
    }
}

// --- Layout arithmetic ------------------------------------------------------------------

void FitWidthToRight(QWidget *Control, int RightMargin)
{
    if (!Control || !Control->parentWidget())
        return;
    // With a parent 400 wide, x = 10 and a margin of 20 the width becomes 370. The left edge stays
    // where it is.
    Control->resize(parentWidth(Control) - Control->x() - RightMargin, Control->height());
}

void FitWidthToParent(QWidget *Control)
{
    // The left distance serves as right margin too, which centres the control.
    if (Control)
        FitWidthToRight(Control, Control->x());
}

void FitWidthBeside(QWidget *Control, QWidget *Neighbour, int RightMargin)
{
    if (!Control || !Neighbour || !Control->parentWidget())
        return;
    // A RightMargin of 0 means "as on the left", not "no margin".
    const int margin = RightMargin == 0 ? Control->x() : RightMargin;
    // Measured before anything moves, so that the distance between the two survives. Parent 500
    // wide, Control at 10 with width 200, Neighbour at 220 with width 80: the gap is 10, Neighbour
    // moves to 410 and Control becomes 390 wide, ending at 400.
    const int gap = Neighbour->x() - (Control->x() + Control->width());
    const int neighbourLeft = parentWidth(Control) - margin - Neighbour->width();
    Neighbour->move(neighbourLeft, Neighbour->y());
    Control->resize(neighbourLeft - gap - Control->x(), Control->height());
}

void FitLabelAndEdit(QWidget *Control1, QWidget *Control2)
{
    if (!Control1 || !Control2 || !Control1->parentWidget())
        return;
    const int left = Control1->x();
    const int width = parentWidth(Control1);
    Control1->resize(width / 5, Control1->height());
    // The three margins are left edge, gap and right edge. With a parent 500 wide and left = 10
    // the label gets 100 and the edit 370, placed at 120 and ending at 490. The label's width is
    // read back because a minimum width may have changed it.
    Control2->resize(width - Control1->width() - 3 * left, Control2->height());
    Control2->move(Control1->x() + Control1->width() + left, Control2->y());
}

void FitSizeToParent(QWidget *Control, int RightMargin, int BottomMargin)
{
    if (!Control || !Control->parentWidget())
        return;
    const QWidget *parent = Control->parentWidget();
    Control->resize(parent->width() - Control->x() - RightMargin, parent->height() - Control->y() - BottomMargin);
}

void FitTabSheetHeight(QWidget *Sheet, int Extra, QWidget *Form)
{
    // At 96 dpi the form keeps its size; only other resolutions need the new height.
    if (!Sheet || !Form || Form->logicalDpiY() == 96)
        return;
    // Adds up the heights of the direct children, hidden ones included, as if they stood one below
    // the other.
    int height = Extra;
    for (QWidget *child : Sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        height += child->height();
    Form->resize(Form->width(), height);
}

// --- Focus ------------------------------------------------------------------------------

void ActivatePageOf(QWidget *Control)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by its parent
    // and grandparent. The climb ends at the nearest tab widget that holds one of the ancestors,
    // or at the window.
    for (QWidget *widget = Control; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(widget) >= 0) {
            tabs->setCurrentWidget(widget);
            return;
        }
    }
}

void FocusControlOnPage(QWidget *Control)
{
    if (!Control)
        return;
    try {
        // The page must come to the front first: a control on a hidden page is not visible to its
        // window and would fail the check below.
        ActivatePageOf(Control);
        if (Control->isEnabled() && Control->isVisibleTo(Control->window()))
            Control->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // Only a convenience for the message that named the field.
    }
}
