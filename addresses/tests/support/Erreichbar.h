#pragma once

// Input dialogs with pages at a large font: every field of a page can be scrolled into view
// whole and is as high as it needs.

#include "../../../controls/tests/support/Schriftgroessen.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Erreichbar {

// What the user types into or clicks on Page: edits, lists, buttons; not the parts of them.
inline QList<QWidget *> Felder(QWidget *Page)
{
    const auto feld = [](const QWidget *Control) {
        return qobject_cast<const QLineEdit *>(Control) || qobject_cast<const QComboBox *>(Control)
               || qobject_cast<const QAbstractButton *>(Control) || qobject_cast<const QAbstractSpinBox *>(Control)
               || (qobject_cast<const QAbstractScrollArea *>(Control) && !qobject_cast<const QScrollArea *>(Control));
    };
    QList<QWidget *> felder;
    for (QWidget *control : Page->findChildren<QWidget *>()) {
        bool teil = control->objectName().startsWith(QStringLiteral("qt_"));
        for (QWidget *p = control->parentWidget(); p != Page && !teil; p = p->parentWidget())
            teil = feld(p);
        if (feld(control) && !teil && control->isVisibleTo(Page))
            felder << control;
    }
    return felder;
}

// Scrolls Area so that Control's right and bottom edges show, and its top left corner where
// Control is larger than the view. (ensureWidgetVisible brings only an edit's cursor into view.)
inline void Zeigen(QScrollArea &Area, QWidget &Control)
{
    const QRect feld(Control.mapTo(Area.widget(), QPoint()), Control.size());
    QScrollBar *h = Area.horizontalScrollBar(), *v = Area.verticalScrollBar();
    h->setValue(std::min(feld.left(), std::max(h->value(), feld.right() + 1 - Area.viewport()->width())));
    v->setValue(std::min(feld.top(), std::max(v->value(), feld.bottom() + 1 - Area.viewport()->height())));
}

// Inside the scrolling content around it no parent cuts Control; scrolled into view by the
// scroll areas around it, it shows whole (from its top left corner where it is larger than
// the view) and as high as it needs.
inline void ErwarteErreichbar(QWidget &Window, QWidget *Control)
{
    const std::string name = Control->objectName().toStdString() + ' ' + Control->metaObject()->className();
    for (QWidget *p = Control->parentWidget(); p != &Window; p = p->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(p))
            Zeigen(*scroll, *Control);
    }
    Schriftgroessen::Verarbeiten();
    const QRect ganz(Control->mapTo(&Window, QPoint()), Control->size());
    QRect sichtbar = ganz;
    QSize sicht = Window.size();
    bool gescrollt = false;
    for (QWidget *p = Control->parentWidget(); p; p = p == &Window ? nullptr : p->parentWidget()) {
        const QRect innen(p->mapTo(&Window, QPoint()), p->size());
        sichtbar &= innen;
        const auto *scroll = qobject_cast<QAbstractScrollArea *>(p->parentWidget());
        if (scroll && scroll->viewport() == p && !gescrollt) {
            gescrollt = true;
            sicht = p->size();
        }
        if (!gescrollt) {
            EXPECT_TRUE(innen.contains(ganz)) << name << " cut by " << p->objectName().toStdString();
        }
    }
    if (ganz.width() <= sicht.width() && ganz.height() <= sicht.height()) {
        EXPECT_EQ(sichtbar, ganz) << name;
    } else {
        EXPECT_FALSE(sichtbar.isEmpty()) << name;
        EXPECT_EQ(sichtbar.topLeft(), ganz.topLeft()) << name;
    }
    EXPECT_GE(Control->height(), Control->minimumSizeHint().height()) << name;
}

// Every field of every page of Pages shown in turn can be reached (ErwarteErreichbar); with
// ORGA_SHOTS set each page is saved as "<Name>-seite<n>-<Size>pt.png".
inline void ErwarteAlleSeitenErreichbar(QWidget &Window, QTabWidget &Pages, const QString &Name, int Size)
{
    for (int page = 0; page < Pages.count(); ++page) {
        if (!Pages.isTabVisible(page))
            continue;
        SCOPED_TRACE(Pages.tabText(page).toStdString());
        Pages.setCurrentIndex(page);
        Schriftgroessen::Verarbeiten();
        const QList<QWidget *> felder = Felder(Pages.widget(page));
        EXPECT_FALSE(felder.isEmpty());
        for (QWidget *feld : felder)
            ErwarteErreichbar(Window, feld);
        if (const QString shots = qEnvironmentVariable("ORGA_SHOTS"); !shots.isEmpty())
            Window.grab().save(
                QDir(shots).filePath(QStringLiteral("%1-seite%2-%3pt.png").arg(Name).arg(page).arg(Size)));
    }
}

}  // namespace Erreichbar
