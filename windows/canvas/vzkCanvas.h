#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TvzkCanvasObject;

using TvzkCanvasObjectList = QList<TvzkCanvasObject *>;

// A clickable object of a canvas: a hit rectangle in world coordinates (X1 <= X2, Y1 <= Y2),
// the data and caption given when it was added, and the handler of clicks on the canvas.
// Descendants add fields of their own.
class TvzkCanvasObject {
public:
    virtual ~TvzkCanvasObject() = default;

    void *Data = nullptr;
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
    QString Caption;
    // Called after a click on the canvas with the objects hit (possibly none); the canvas calls
    // the handler of its last object, so descendants give every object the same one.
    std::function<void(const TvzkCanvasObjectList &Hits)> OnClick;

    // The point lies in the hit rectangle, its edges included.
    bool Contains(double X, double Y) const { return X >= X1 && X <= X2 && Y >= Y1 && Y <= Y2; }
};

// A saved drawing state of the canvas.
struct TvzkStackObject {
    qreal PenWidth = 0;
    QColor PenColor;
    QColor BrushColor;
    Qt::BrushStyle BrushStyle = Qt::NoBrush;
    int FontSize = 0;
};

// A control that draws a picture in world coordinates (a plane with the y axis pointing up),
// scaled uniformly into its client area, and keeps a list of clickable objects. Every paint
// fills the client area with CanvasColor and draws the whole picture (Zeichnen) off screen,
// so the picture never flickers.
//
// World and client pixels: px = x * Massstab + OffsetX, py = OffsetY - y * Massstab.
class TvzkCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TvzkCanvas(QWidget *parent = nullptr);
    ~TvzkCanvas() override;

    QColor CanvasColor() const { return FCanvasColor; }
    // A different colour is stored and the canvas redrawn.
    void SetCanvasColor(const QColor &Value);

    // Draws the picture into Rect. This one shows a placeholder: the world is the client
    // area, a rectangle inset by 5 pixels and an ellipse inset by 20. Descendants draw their
    // own picture.
    virtual void Zeichnen(QPainter &Canvas, const QRect &Rect);
    // Fills Rect with CanvasColor and draws the picture clipped to Rect, in the control's font.
    void PaintTo(QPainter &Canvas, const QRect &Rect);
    // Redraws the canvas when it is visible and was painted once.
    void Neuzeichnen();

    // Obj (owned by the canvas from now on) gets Data and Caption and is appended.
    void AddObject(TvzkCanvasObject *Obj, void *Data, const QString &Caption);
    // Frees every object (the hit list is emptied too).
    void ClearObjects();
    int ObjectCount() const { return int(FObjekte.size()); }
    TvzkCanvasObject *GetObject(int Index) const { return FObjekte.at(Index).get(); }
    // The objects under the last click, in list order.
    const TvzkCanvasObjectList &Treffer() const { return FTreffer; }

    // Fits the world rectangle into the pixel area Rect (its own left and top are not added):
    // the smaller scale of the two axes, the world's centre at the area's centre, and records
    // the visible world (XMin .. YMax, Breite, Hoehe), which is larger than asked on the axis
    // with room to spare. Raises an error for a world or an area without width or height.
    void SetWelt(const QRect &Rect, double XMin, double YMin, double XMax, double YMax);
    // The client pixel of a world point, each coordinate truncated.
    QPoint WeltZuPunkt(double X, double Y) const;
    // The same in floating point, in place.
    void WeltZuBild(double &X, double &Y) const;
    // A screen point in world coordinates.
    void BildZuWelt(const QPoint &ScreenPoint, double &X, double &Y) const;

    // Saves and restores pen width and colour, brush colour and style and the font size; a
    // PopState without saved state changes nothing.
    void PushState(QPainter &Canvas);
    void PopState(QPainter &Canvas);
    // Width and height of Text in the painter's font, in pixels.
    void TextExtent(QPainter &Canvas, const QString &Text, double &Width, double &Height) const;
    // Rectangle and ellipse of Rect shrunk by Inset pixels on every side, with the current pen
    // and brush.
    void Rechteck(QPainter &Canvas, const QRect &Rect, int Inset);
    void Ellipse(QPainter &Canvas, const QRect &Rect, int Inset);

    bool Gezeichnet() const { return FGezeichnet; }
    double Massstab() const { return FMassstab; }
    double OffsetX() const { return FOffsetX; }
    double OffsetY() const { return FOffsetY; }
    double XMin() const { return FXMin; }
    double YMin() const { return FYMin; }
    double XMax() const { return FXMax; }
    double YMax() const { return FYMax; }
    double Breite() const { return FBreite; }
    double Hoehe() const { return FHoehe; }
    // The last mouse position of a click, in screen coordinates.
    QPoint Mauspunkt() const { return FMauspunkt; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    bool FGezeichnet = false;
    QColor FCanvasColor = Qt::white;
    std::vector<std::unique_ptr<TvzkCanvasObject>> FObjekte;
    TvzkCanvasObjectList FTreffer;
    QList<TvzkStackObject> FZustaende;
    double FMassstab = 1;
    double FOffsetX = 0;
    double FOffsetY = 0;
    QPoint FMauspunkt;
    double FXMin = 0;
    double FYMin = 0;
    double FXMax = 0;
    double FYMax = 0;
    double FBreite = 0;
    double FHoehe = 0;
};

// A canvas with filled rectangles and centred or fitted text in world coordinates.
class TvzkCanvasQ1 : public TvzkCanvas {
    Q_OBJECT
public:
    using TvzkCanvas::TvzkCanvas;

    // The filled polygon through the four corners, in the pen and brush colours given; the
    // drawing state stays as it was.
    void FillRechteck(QPainter &Canvas, const QColor &PenColor, double X1, double Y1, double X2, double Y2,
                      const QColor &BrushColor);
    // Text (trimmed) centred on the world point; with an Angle (degrees) other than 0 rotated,
    // centred for text running upwards at 90 degrees.
    void TextZentriert(QPainter &Canvas, const QString &Text, double X, double Y, double Angle);
    // Characters removed from the end of Text until it is at most MaxWidth pixels wide (down to
    // the empty text), then TextZentriert. Returns the text written.
    QString TextEingepasst(QPainter &Canvas, const QString &Text, double X, double Y, double MaxWidth,
                           double Angle);
};
