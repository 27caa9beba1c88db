#pragma once

// An edit dialog that is showing opens whole: its client area needs no scroll bar and is at
// least as large as its content asks, the dialog at least as large as its own minimum (in a
// direction where the work area stops it, the client area scrolls instead), and every named
// control lies inside its parent, not cut. With ORGA_SHOTS naming a folder, the
// dialog is saved there as a picture.

#include "Schriftgroessen.h"
#include "dFormF2.h"

#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace DialogGanz {

inline void ErwarteGanz(Td_FormF2 &Dialog, const QString &Name, int Size)
{
    SCOPED_TRACE((Name + u' ' + QString::number(Size) + QStringLiteral(" pt")).toStdString());
    ASSERT_TRUE(Dialog.isVisible());
    auto *scroll = Dialog.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QWidget *client = scroll->widget();
    // As far as the work area allows; beyond it the client area scrolls.
    const QSize flaeche = Dialog.screen()->availableGeometry().size();
    if (Dialog.width() < flaeche.width()) {
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_GE(client->width(), client->sizeHint().width());
        EXPECT_GE(Dialog.width(), Dialog.minimumSizeHint().width());
    }
    if (Dialog.height() < flaeche.height()) {
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_GE(client->height(), client->sizeHint().height());
        EXPECT_GE(Dialog.height(), Dialog.minimumSizeHint().height());
    }
    for (QWidget *control : Dialog.findChildren<QWidget *>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_") || !control->isVisible() || control->isWindow())
            continue;
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << name.toStdString();
        EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name.toStdString();
    }
    const QString shots = qEnvironmentVariable("ORGA_SHOTS");
    if (!shots.isEmpty())
        Dialog.grab().save(QDir(shots).filePath(QStringLiteral("%1-%2pt.png").arg(Name).arg(Size)));
}

// For a new user's standard font (the font-size option off) at 9 pt and with the option on
// at 9 and 24 pt: the option and Main's point size set, then Pruefen with the size and a name
// suffix for the pictures; the option is off afterwards.
inline void JedeSchrift(QWidget &Main, const std::function<void(int Groesse, const QString &Zusatz)> &Pruefen)
{
    struct Fall {
        bool Eingeschaltet;
        int Groesse;
    };
    for (const Fall &fall : {Fall{false, 9}, Fall{true, 9}, Fall{true, 24}}) {
        SetvzkFontSizeEnabled(fall.Eingeschaltet);
        Schriftgroessen::SetzeGroesse(Main, fall.Groesse);
        Pruefen(fall.Groesse, fall.Eingeschaltet ? QString() : QStringLiteral("-standard"));
    }
    SetvzkFontSizeEnabled(false);
}

// Runs Oeffnen, which shows Dialog modally; once the dialog shows and its queued work is
// done, Pruefen runs and "Abbruch" closes it.
inline void WennOffen(Td_FormF2 &Dialog, const std::function<void()> &Oeffnen, const std::function<void()> &Pruefen)
{
    // Polls while Oeffnen runs; the poll ends with this call.
    auto warten = std::make_shared<std::function<void()>>();
    const std::weak_ptr<std::function<void()>> weiter = warten;
    const auto spaeter = [weiter] {
        QTimer::singleShot(0, [weiter] {
            if (const auto poll = weiter.lock())
                (*poll)();
        });
    };
    *warten = [&Dialog, Pruefen, spaeter] {
        if (!Dialog.isVisible()) {
            spaeter();
            return;
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        Pruefen();
        Dialog.ax_Cancel->trigger();
    };
    spaeter();
    Oeffnen();
}

}  // namespace DialogGanz
