#pragma once

// A list window's filter bar at the font it shows: the bar lies in the window and shows its
// whole height (or a third of the window's, scrolling the rest); every box of it (a titled group box) is as large as its caption and fields
// need, lies inside its parent and beside, not over, its sibling boxes; the controls of a box
// lie inside it, each at least as large as its minimum, none over another.

#include "dcxBrowserY.h"

#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QScrollBar>
#include <QList>
#include <QRect>

#include <gtest/gtest.h>

#include <string>

namespace ListenGanz {

inline std::string NameVon(const QWidget *Control)
{
    return (Control->objectName().isEmpty() ? QString::fromLatin1(Control->metaObject()->className())
                                            : Control->objectName())
        .toStdString();
}

inline QList<QWidget *> Sichtbare(const QWidget *Parent)
{
    QList<QWidget *> sichtbar;
    for (QWidget *child : Parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow())
            sichtbar << child;
    }
    return sichtbar;
}

// Each of Controls inside Parent, none over another.
inline void ErwarteNebeneinander(const QWidget *Parent, const QList<QWidget *> &Controls)
{
    for (int i = 0; i < Controls.size(); ++i) {
        EXPECT_TRUE(Parent->rect().contains(Controls[i]->geometry())) << NameVon(Controls[i]) << " in " << NameVon(Parent);
        for (int k = i + 1; k < Controls.size(); ++k) {
            EXPECT_FALSE(Controls[i]->geometry().intersects(Controls[k]->geometry()))
                << NameVon(Controls[i]) << " over " << NameVon(Controls[k]);
        }
    }
}

inline void ErwarteFilterGanz(Td_cxBrowserY &List)
{
    QWidget *panel = List.pa_Filter;
    ASSERT_TRUE(List.pa_FilterGrund->isVisible());
    ASSERT_TRUE(panel->isVisible());
    const QRect grund(List.pa_FilterGrund->mapTo(&List, QPoint()), List.pa_FilterGrund->size());
    EXPECT_TRUE(List.rect().contains(grund));
    EXPECT_GE(panel->height(), panel->minimumSizeHint().height());
    // The room the panel shows in: its whole height, or at least a third of the window's and
    // a scroll bar for the rest (a row wider than the window scrolls sideways).
    auto *raum = qobject_cast<QAbstractScrollArea *>(panel->parentWidget()->parentWidget());
    ASSERT_NE(raum, nullptr);
    const int hoch = raum->viewport()->height();
    if (hoch < panel->height()) {
        EXPECT_TRUE(raum->verticalScrollBar()->isVisible());
        EXPECT_GE(hoch + raum->horizontalScrollBar()->height(), List.height() / 3);
    }
    if (raum->viewport()->width() < panel->width()) {
        EXPECT_TRUE(raum->horizontalScrollBar()->isVisible());
    }
    const QRect raumRect(raum->mapTo(List.pa_FilterGrund, QPoint()), raum->size());
    EXPECT_TRUE(List.pa_FilterGrund->rect().contains(raumRect));
    const QList<QGroupBox *> boxen = panel->findChildren<QGroupBox *>();
    EXPECT_FALSE(boxen.isEmpty());
    for (QGroupBox *box : boxen) {
        if (!box->isVisible())
            continue;
        EXPECT_GE(box->width(), box->minimumSizeHint().width()) << NameVon(box);
        EXPECT_GE(box->height(), box->minimumSizeHint().height()) << NameVon(box);
        const QList<QWidget *> inhalt = Sichtbare(box);
        for (QWidget *control : inhalt) {
            EXPECT_GE(control->height(), control->minimumSizeHint().height()) << NameVon(control);
            // A filter choice may narrow to its own minimum width, below its longest entry.
            const int schmal = control->minimumWidth() > 0 ? control->minimumWidth() : control->minimumSizeHint().width();
            EXPECT_GE(control->width(), schmal) << NameVon(control);
        }
        ErwarteNebeneinander(box, inhalt);
    }
    ErwarteNebeneinander(panel, Sichtbare(panel));
}

}  // namespace ListenGanz
