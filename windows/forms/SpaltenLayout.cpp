/*
 * Switches a box layout between a row and a column whenever it receives a new rectangle, by
 * comparing the offered width with the summed minimum widths of its items.
 */
#include "SpaltenLayout.h"

#include <algorithm>

SpaltenLayout::SpaltenLayout(QWidget *Parent) : QBoxLayout(LeftToRight, Parent) {}

QSize SpaltenLayout::minimumSize() const
{
    // The widest item alone sets the minimum width, in either direction. With the row's sum here,
    // the window could not become narrow enough for the columns to stack.
    int breiteste = 0;
    for (int i = 0; i < count(); ++i)
        breiteste = std::max(breiteste, itemAt(i)->minimumSize().width());
    const QMargins rand = contentsMargins();
    return {breiteste + rand.left() + rand.right(), QBoxLayout::minimumSize().height()};
}

void SpaltenLayout::setGeometry(const QRect &Rect)
{
    const Direction passend = Rect.width() >= Nebeneinander() ? LeftToRight : TopToBottom;
    if (direction() != passend)
        setDirection(passend);
    QRect bereich = Rect;
    if (passend == TopToBottom)
        bereich.setHeight(std::min(Rect.height(), QBoxLayout::sizeHint().height()));
    QBoxLayout::setGeometry(bereich);
}

int SpaltenLayout::Nebeneinander() const
{
    const QMargins rand = contentsMargins();
    // Three items of 100 with spacing 6 and side margins of 9 need 18 + 12 + 300 = 330; at 329
    // they stack. A negative spacing counts as 0.
    int breite = rand.left() + rand.right() + std::max(spacing(), 0) * std::max(count() - 1, 0);
    for (int i = 0; i < count(); ++i)
        breite += itemAt(i)->minimumSize().width();
    return breite;
}
