#include "vz7_Draw.h"

#include <QPainter>

QRect InsetRect(const QRect &Source, int N)
{
    return Source.adjusted(N, N, -N, -N);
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
