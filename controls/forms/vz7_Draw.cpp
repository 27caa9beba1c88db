#include "vz7_Draw.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace {

constexpr unsigned SystemColorFlag = 0xFF000000u;

// The palette colour that stands for a system colour index of the program.
QColor systemColor(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 5:  // window
    case 24:  // info background
        return palette.color(QPalette::Base);
    case 7:  // menu text
    case 8:  // window text
    case 9:  // caption text
    case 18:  // button text
    case 23:  // info text
        return palette.color(QPalette::WindowText);
    case 13:  // highlight
        return palette.color(QPalette::Highlight);
    case 14:  // highlight text
        return palette.color(QPalette::HighlightedText);
    case 16:  // button shadow
        return palette.color(QPalette::Mid);
    case 17:  // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 20:  // button highlight
        return palette.color(QPalette::Light);
    case 21:  // dark 3D shadow
        return palette.color(QPalette::Dark);
    default:  // button face and the rest
        return palette.color(QPalette::Button);
    }
}

}  // namespace

void ColorToRGB(int Color, int &Red, int &Green, int &Blue)
{
    const auto value = static_cast<unsigned>(Color);
    if ((value & SystemColorFlag) == SystemColorFlag) {
        const QColor c = systemColor(static_cast<int>(value & 0xFF));
        Red = c.red();
        Green = c.green();
        Blue = c.blue();
        return;
    }
    Red = value & 0xFF;
    Green = (value >> 8) & 0xFF;
    Blue = (value >> 16) & 0xFF;
}

QRect InsetRect(const QRect &Source, int N)
{
    return Source.adjusted(N, N, -N, -N);
}

int GetContrastFontColor(int Color, unsigned char Threshold)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorToRGB(Color, red, green, blue);
    const int score = (green > Threshold ? 2 : 0) + (blue > Threshold ? 1 : 0) + (red > Threshold ? 1 : 0);
    return score < 2 ? 0xFFFFFF : 0;
}

void DrawColorFace(QPainter *Canvas, const QRect &Rect, const QString &Text, int Color)
{
    if (!Canvas)
        return;
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorToRGB(Color, red, green, blue);
    const QColor background(red, green, blue);
    Canvas->save();
    Canvas->fillRect(InsetRect(Rect, 2), background);
    const QFontMetrics metrics = Canvas->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(Text);
    const int textHeight = metrics.height();
    // The right edge as the program has always measured it (one past the last pixel), so
    // the caption sits where it always did.
    const int right = Rect.left() + Rect.width();
    const int x = Rect.left() + (right - textWidth - 4) / 2;
    const int y = Rect.top() + (Rect.height() - textHeight - 4) / 2;
    const QRect textRect(x, y, textWidth + 4, textHeight + 4);
    Canvas->setClipRect(textRect);
    Canvas->fillRect(textRect, background);
    Canvas->setPen(GetContrastFontColor(Color, 159) == 0 ? QColor(Qt::black) : QColor(Qt::white));
    Canvas->drawText(textRect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, Text);
    Canvas->restore();
}
