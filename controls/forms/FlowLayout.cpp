/*
 * Arranges the items of a box layout in rows that wrap at the available width. Measuring and
 * placing run through the same routine, so the height reported for a width is the height the
 * placed rows take.
 */
#include "FlowLayout.h"

#include <QWidget>

#include <algorithm>

TFlowLayout::TFlowLayout(QWidget *Parent) : QHBoxLayout(Parent) {}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (int i = 0; i < count(); ++i)
        if (const QLayoutItem *item = itemAt(i); !item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size.grownBy(margins);
}

bool TFlowLayout::hasHeightForWidth() const
{
    return true;
}

int TFlowLayout::heightForWidth(int Width) const
{
    return Flow(QRect(0, 0, Width, 0), false);
}

int TFlowLayout::minimumHeightForWidth(int Width) const
{
    return heightForWidth(Width);
}

void TFlowLayout::setGeometry(const QRect &Rect)
{
    // The base call only records the rectangle; the box layout's own version would line the items
    // up in a single row.
    QLayout::setGeometry(Rect);
    Flow(Rect, true);
}

// Works in two passes: the first splits the items into rows by their hinted widths, the second
// centres each item vertically in its row and shares out the spare width.
int TFlowLayout::Flow(const QRect &Rect, bool Place) const
{
    const QRect area = Rect.marginsRemoved(contentsMargins());
    const int gap = std::max(spacing(), 0);
    // Rows of item indexes; a spacer belongs to the row it follows.
    QList<QList<int>> rows{{}};
    int x = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (item->spacerItem()) {
            rows.last().append(i);
            continue;
        }
        if (item->isEmpty())
            continue;
        const int width = item->sizeHint().width();
        // With a gap of 6 and a width of 200, two items of 90 bring x to 192, so a third wraps.
        // The test for x > 0 keeps an item wider than the area from leaving an empty row above it.
        if (x > 0 && x + width > area.width()) {
            rows.append(QList<int>());
            x = 0;
        }
        rows.last().append(i);
        x += width + gap;
    }
    int y = area.y();
    for (const QList<int> &row : rows) {
        int used = 0;
        int height = 0;
        int stretches = 0;
        for (const int i : row) {
            QLayoutItem *item = itemAt(i);
            if (item->spacerItem()) {
                stretches += stretch(i);
                continue;
            }
            used += (used > 0 ? gap : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        int left = area.x();
        const int spare = std::max(area.width() - used, 0);
        for (const int i : row) {
            QLayoutItem *item = itemAt(i);
            if (item->spacerItem()) {
                if (stretches > 0)
                    left += spare * stretch(i) / stretches;
                continue;
            }
            const QSize size = item->sizeHint();
            if (Place)
                item->setGeometry(QRect(QPoint(left, y + (height - size.height()) / 2), size));
            left += size.width() + gap;
        }
        if (height > 0)
            y += height + gap;
    }
    // Takes off the gap added after the last row; without any row the result is just the two
    // vertical margins.
    return std::max(y - gap, area.y()) - Rect.y() + contentsMargins().bottom();
}
