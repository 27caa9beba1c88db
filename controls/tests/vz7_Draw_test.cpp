// The coloured button face and the colour button.

#include "vz7_Draw.h"

#include "TestApplication.h"
#include "vz7_ColorButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

// Draws on a transparent image, so that untouched pixels can be told from painted ones by their
// alpha of 0. The pen is compared afterwards because the caller goes on painting with it.
TEST(DrawTest, TheFaceFillsTheInsetRectangleAndKeepsThePen)
{
    TestApplication::instance();
    QImage image(80, 25, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    // The colour holds blue, green and red from the high byte to the low one, so 0x0000FF is red.
    DrawColorFace(&painter, QRect(0, 0, 80, 25), QStringLiteral("Farbe"), 0x0000FF);
    EXPECT_EQ(painter.pen(), pen);
    painter.end();
    // The inset is two pixels: in 80 by 25 the corners of the face are (2, 2) and (77, 22).
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(77, 22), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "outside the inset";
    EXPECT_EQ(image.pixelColor(78, 23).alpha(), 0);
    // Where the letters fall depends on the font, so one pure white pixel near the middle is
    // enough.
    bool white = false;
    for (int x = 20; x < 60 && !white; ++x) {
        for (int y = 5; y < 20 && !white; ++y)
            white = image.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_TRUE(white) << "the caption in the contrast colour";

    TvzkColorButton button;
    EXPECT_EQ(button.size(), QSize(80, 25));
    EXPECT_EQ(button.Color(), int(0xFF00000Fu)) << "the button face";
}

TEST(DrawTest, TheColourDialogKeepsItsCustomColoursForTheRun)
{
    TestApplication::instance();
    TvzkColorButton button;
    button.SetColor(0x0000FF);
    QStringList events;
    button.OnBeforeDialog = [&](QObject *) { events.append(QStringLiteral("before")); };
    button.OnColorChanged = [&](QObject *) { events.append(QStringLiteral("changed")); };
    button.OnAfterDialog = [&](QObject *) { events.append(QStringLiteral("after")); };
    // Queued before click(), which returns after the dialog has closed; the timer fires in the
    // dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::red));
        EXPECT_EQ(QColorDialog::customColor(0), QColor(0xF0, 0xCA, 0xA6)) << "ColorA=A6CAF0 holds blue, green, red";
        // Slot 6 is ColorG, counting from A at 0. Red 1, green 2 and blue 3 are written as 030201.
        QColorDialog::setCustomColor(6, QColor(1, 2, 3));
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    button.click();
    // Red 0x12 ends up in the low byte.
    EXPECT_EQ(button.Color(), 0x563412);
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("changed"), QStringLiteral("after")}));
    EXPECT_TRUE(TvzkColorButton::CustomColors().startsWith(QStringLiteral("ColorA=A6CAF0;ColorB=C0DCC0;")))
        << TvzkColorButton::CustomColors().toStdString();
    EXPECT_TRUE(TvzkColorButton::CustomColors().contains(QStringLiteral(";ColorG=030201;")));

    // Closing the dialog counts as cancelling it, so "changed" is missing from the events.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    events.clear();
    button.click();
    EXPECT_EQ(button.Color(), 0x563412) << "a cancelled dialog changes nothing";
    EXPECT_EQ(events, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
}
