/*
 * Paints a picture given in world coordinates and finds the objects under the mouse. A paint goes
 * from paintEvent through PaintTo to Zeichnen, which calls SetWelt first: that sets the scale and
 * offsets which the conversions in both directions share. Mouse events turn the screen position
 * back into world coordinates with the same values and test the objects' hit rectangles, so hits
 * fit the picture drawn last. TvzkCanvasQ1 builds its rectangles and texts on these conversions,
 * and therefore also needs SetWelt to have run.
 */
#include "vzkCanvas.h"

#include "EventGuard.h"
#include "Exceptions.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

TvzkCanvas::TvzkCanvas(QWidget *parent) : QWidget(parent)
{
    // The whole picture is drawn on every paint: the background is never erased separately.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and the cursor could not
    // change on mere hovering.
    setMouseTracking(true);
}

TvzkCanvas::~TvzkCanvas() = default;

void TvzkCanvas::SetCanvasColor(const QColor &Value)
{
    if (Value == FCanvasColor)
        return;
    FCanvasColor = Value;
    Neuzeichnen();
}

void TvzkCanvas::Zeichnen(QPainter &Canvas, const QRect &Rect)
{
    // World and client area have the same size, so painting into the whole client area gives the
    // scale 1.
    SetWelt(Rect, 0, 0, width(), height());
    Rechteck(Canvas, Rect, 5);
    Ellipse(Canvas, Rect, 20);
}

void TvzkCanvas::PaintTo(QPainter &Canvas, const QRect &Rect)
{
    Canvas.setFont(font());
    Canvas.fillRect(Rect, FCanvasColor);
    Canvas.save();
    Canvas.setClipRect(Rect);
    Zeichnen(Canvas, Rect);
    Canvas.restore();
}

void TvzkCanvas::paintEvent(QPaintEvent *)
{
    runGuarded([this] {
        QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
        {
            // The inner block ends this painter before the image is drawn to the screen.
            QPainter painter(&picture);
            PaintTo(painter, rect());
        }
        QPainter screen(this);
        screen.drawImage(0, 0, picture);
        FGezeichnet = true;
    });
}

void TvzkCanvas::Neuzeichnen()
{
    if (isVisible() && FGezeichnet)
        update();
}

void TvzkCanvas::AddObject(TvzkCanvasObject *Obj, void *Data, const QString &Caption)
{
    Obj->Data = Data;
    Obj->Caption = Caption;
    FObjekte.emplace_back(Obj);
}

void TvzkCanvas::ClearObjects()
{
    // The hit list holds plain pointers to objects owned by FObjekte, so it is emptied before they
    // are freed.
    FTreffer.clear();
    FObjekte.clear();
}

void TvzkCanvas::SetWelt(const QRect &Rect, double XMin, double YMin, double XMax, double YMax)
{
    const double w = Rect.width();
    const double h = Rect.height();
    if (XMax == XMin || YMax == YMin)
        throw Exception(QStringLiteral("Die Zeichenfläche hat keine Weltkoordinaten: Breite oder Höhe ist 0."));
    if (w <= 0 || h <= 0)
        throw Exception(QStringLiteral("Die Zeichenfläche hat keine Bildpunkte: Breite oder Höhe ist 0."));
    // Example: an area of 200 x 100 pixels and a world from 0 to 10 on both axes give the scales
    // 20 and 10, so 10 is taken. The offsets become 100 - 5 * 10 = 50 and 50 + 5 * 10 = 100.
    FMassstab = std::min(w / (XMax - XMin), h / (YMax - YMin));
    FOffsetX = std::trunc(w / 2 - ((XMax - XMin) / 2 + XMin) * FMassstab);
    FOffsetY = std::trunc(h / 2 + ((YMax + YMin) / 2) * FMassstab);
    // Worked back from the truncated offsets, so the limits agree with the conversions. In the
    // example x runs from -5 to 15 and y from 0 to 10: Breite is 20, Hoehe 10.
    FXMin = (0 - FOffsetX) / FMassstab;
    FXMax = (w - FOffsetX) / FMassstab;
    FYMax = FOffsetY / FMassstab;
    FYMin = (FOffsetY - h) / FMassstab;
    FBreite = FXMax - FXMin;
    FHoehe = FYMax - FYMin;
}

QPoint TvzkCanvas::WeltZuPunkt(double X, double Y) const
{
    // X and Y are this method's own copies, so the conversion in place does not reach the caller.
    WeltZuBild(X, Y);
    return {int(std::trunc(X)), int(std::trunc(Y))};
}

void TvzkCanvas::WeltZuBild(double &X, double &Y) const
{
    X = X * FMassstab + FOffsetX;
    Y = FOffsetY - Y * FMassstab;
}

void TvzkCanvas::BildZuWelt(const QPoint &ScreenPoint, double &X, double &Y) const
{
    const QPoint client = mapFromGlobal(ScreenPoint);
    X = (client.x() - FOffsetX) / FMassstab;
    Y = (FOffsetY - client.y()) / FMassstab;
}

void TvzkCanvas::PushState(QPainter &Canvas)
{
    FZustaende.append({Canvas.pen().widthF(), Canvas.pen().color(), Canvas.brush().color(), Canvas.brush().style(),
                       Canvas.font().pointSize()});
}

void TvzkCanvas::PopState(QPainter &Canvas)
{
    if (FZustaende.isEmpty())
        return;
    // The state saved last comes back first, so nested pairs of PushState and PopState unwind
    // correctly.
    const TvzkStackObject state = FZustaende.takeLast();
    QPen pen = Canvas.pen();
    pen.setWidthF(state.PenWidth);
    pen.setColor(state.PenColor);
    Canvas.setPen(pen);
    Canvas.setBrush(QBrush(state.BrushColor, state.BrushStyle));
    QFont font = Canvas.font();
    // A font sized in pixels reports a point size of -1; the painter's current size then stays.
    if (state.FontSize > 0)
        font.setPointSize(state.FontSize);
    Canvas.setFont(font);
}

void TvzkCanvas::TextExtent(QPainter &Canvas, const QString &Text, double &Width, double &Height) const
{
    const QFontMetricsF metrics(Canvas.font(), Canvas.device());
    Width = metrics.horizontalAdvance(Text);
    Height = metrics.height();
}

void TvzkCanvas::Rechteck(QPainter &Canvas, const QRect &Rect, int Inset)
{
    Canvas.drawRect(Rect.adjusted(Inset, Inset, -Inset, -Inset));
}

void TvzkCanvas::Ellipse(QPainter &Canvas, const QRect &Rect, int Inset)
{
    Canvas.drawEllipse(Rect.adjusted(Inset, Inset, -Inset, -Inset));
}

void TvzkCanvas::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    // During a drag with the left button the cursor stays as it is.
    if (e->buttons() & Qt::LeftButton)
        return;
    double x = 0;
    double y = 0;
    BildZuWelt(e->globalPosition().toPoint(), x, y);
    bool over = false;
    for (const auto &object : FObjekte)
        over = over || object->Contains(x, y);
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TvzkCanvas::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    runGuarded([&] {
        FMauspunkt = e->globalPosition().toPoint();
        double x = 0;
        double y = 0;
        BildZuWelt(FMauspunkt, x, y);
        // The hits are collected anew for each press of any button; a press beside all objects
        // leaves the list empty, and the handler is called all the same.
        FTreffer.clear();
        for (const auto &object : FObjekte)
            if (object->Contains(x, y))
                FTreffer.append(object.get());
        if (!FObjekte.empty() && FObjekte.back()->OnClick)
            FObjekte.back()->OnClick(FTreffer);
    });
}

void TvzkCanvasQ1::FillRechteck(QPainter &Canvas, const QColor &PenColor, double X1, double Y1, double X2, double Y2,
                                const QColor &BrushColor)
{
    PushState(Canvas);
    QPen pen = Canvas.pen();
    pen.setColor(PenColor);
    Canvas.setPen(pen);
    Canvas.setBrush(BrushColor);
    // The corners go round the rectangle; in another order the sides would cross.
    const QPolygon corners({WeltZuPunkt(X1, Y1), WeltZuPunkt(X2, Y1), WeltZuPunkt(X2, Y2), WeltZuPunkt(X1, Y2)});
    Canvas.drawPolygon(corners);
    PopState(Canvas);
}

void TvzkCanvasQ1::TextZentriert(QPainter &Canvas, const QString &Text, double X, double Y, double Angle)
{
    const QString text = Text.trimmed();
    WeltZuBild(X, Y);
    double w = 0;
    double h = 0;
    TextExtent(Canvas, text, w, h);
    const QFontMetricsF metrics(Canvas.font(), Canvas.device());
    if (Angle == 0) {
        // Windows writes at the top left of the text; Qt at the base line.
        Canvas.drawText(QPointF(std::round(X - w / 2), std::round(Y - h / 2) + metrics.ascent()), text);
        return;
    }
    Canvas.save();
    // Moves the origin to where the text starts. For 90 degrees, a text 40 wide and 10 high around
    // (100, 50) starts at (95, 70) and runs up to y = 30, so its middle is at 50 again.
    Canvas.translate(std::round(X - h / 2), std::round(Y + w / 2));
    // Tenths of a degree, counter-clockwise as the angle counts.
    Canvas.rotate(-std::round(Angle * 10) / 10);
    Canvas.drawText(QPointF(0, metrics.ascent()), text);
    Canvas.restore();
}

QString TvzkCanvasQ1::TextEingepasst(QPainter &Canvas, const QString &Text, double X, double Y, double MaxWidth,
                                     double Angle)
{
    QString text = Text;
    double w = 0;
    double h = 0;
    TextExtent(Canvas, text, w, h);
    // Measured anew after each cut, since characters differ in width. The loop also ends at the
    // empty text, as a negative MaxWidth could never be met.
    while (!text.isEmpty() && w > MaxWidth) {
        text.chop(1);
        TextExtent(Canvas, text, w, h);
    }
    TextZentriert(Canvas, text, X, Y, Angle);
    return text;
}
