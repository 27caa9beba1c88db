#pragma once

// Windows at the point sizes the font-size dialog offers, on the test screen of 1024 x 768:
// the window keeps the room it is given, and what the user must reach lies inside it, not
// squashed. With ORGA_SHOTS naming a folder, each window is saved there as a picture.

#include "vz7_FontSize.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace Schriftgroessen {

// The sizes the font-size dialog offers.
inline constexpr int Groessen[] = {9, 12, 16, 24};

// The room a maximised window has on a screen of 1024 x 768 below the main window's title,
// menu and tool bar and above its status bar.
inline constexpr QSize Flaeche{1024, 640};

// Switches the font-size option on for its lifetime.
struct Eingeschaltet {
    Eingeschaltet() { SetvzkFontSizeEnabled(true); }
    ~Eingeschaltet() { SetvzkFontSizeEnabled(false); }
};

// The main form's point size, which the windows take over.
inline void SetzeGroesse(QWidget &Main, int Size)
{
    QFont font = Main.font();
    font.setPointSize(Size);
    Main.setFont(font);
}

inline void Verarbeiten()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Window resized to Room and shown keeps that size; each widget of Seen is shown inside it,
// at least as high as its minimum, a button at least nine tenths of the width its caption
// needs, a tab bar with every caption reachable (all tabs fit, or it scrolls).
inline void ErwartePasst(QWidget &Window, const QString &Name, int Size, const QList<QWidget *> &Seen,
                         QSize Room = Flaeche)
{
    SCOPED_TRACE((Name + u' ' + QString::number(Size) + QStringLiteral(" pt")).toStdString());
    Window.resize(Room);
    Window.show();
    Verarbeiten();
    EXPECT_LE(Window.width(), Room.width());
    EXPECT_LE(Window.height(), Room.height());
    for (QWidget *widget : Seen) {
        const std::string name = widget->objectName().toStdString();
        ASSERT_TRUE(widget->isVisible()) << name;
        const QRect shown(widget->mapTo(&Window, QPoint()), widget->size());
        EXPECT_TRUE(Window.rect().contains(shown)) << name;
        EXPECT_GE(shown.height(), widget->minimumSizeHint().height()) << name;
        if (qobject_cast<QAbstractButton *>(widget)) {
            EXPECT_GE(shown.width(), widget->sizeHint().width() * 9 / 10) << name;
        }
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            const int needed = tabs->tabRect(tabs->count() - 1).right();
            EXPECT_TRUE(needed <= tabs->width() || tabs->usesScrollButtons()) << name;
        }
    }
    const QString shots = qEnvironmentVariable("ORGA_SHOTS");
    if (!shots.isEmpty())
        Window.grab().save(QDir(shots).filePath(QStringLiteral("%1-%2pt.png").arg(Name).arg(Size)));
}

}  // namespace Schriftgroessen
