// The owner-drawn canvas: fitting a world into the client area, the mapping both ways, hits on
// clicks (edges included, the last object's handler also without hit), the drawing-state stack
// and fitted text.

#include "vzkCanvas.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Registered during static initialisation, so the application is there before a test makes a
// canvas or measures text.
const auto *const vzkCanvasApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The scale is the smaller of area width by world width and area height by world height. In the
// first row that is the smaller of 200/100 and 200/50, so 2. The world's centre (50, 25) then
// lands on pixel (100, 100), since 0 + 2 * 50 and 150 - 2 * 25 both give 100.
TEST(Canvas, WorldFitsTheAreaWithTheSmallerScaleAndItsCentreInTheMiddle)
{
    struct Case {
        QRect area;
        double xMin, yMin, xMax, yMax;
        double scale, offsetX, offsetY;
        double visXMin, visYMin, visXMax, visYMax;
    };
    const Case cases[] = {
        // A world twice as wide as high in a square: the width decides, the height has room.
        {QRect(0, 0, 200, 200), 0, 0, 100, 50, 2, 0, 150, 0, -25, 100, 75},
        // The same world in an area of its own shape: exactly the asked world.
        {QRect(0, 0, 200, 100), 0, 0, 100, 50, 2, 0, 100, 0, 0, 100, 50},
        // A tall world in a wide area: the height decides, the width has room.
        {QRect(0, 0, 300, 100), -1, -1, 1, 1, 50, 150, 50, -3, -1, 3, 1},
        // The client area as the world: one pixel a unit, y pointing up from the bottom.
        {QRect(0, 0, 337, 15), 0, 0, 337, 15, 1, 0, 15, 0, 0, 337, 15},
    };
    for (const Case &c : cases) {
        TvzkCanvas canvas;
        canvas.SetWelt(c.area, c.xMin, c.yMin, c.xMax, c.yMax);
        SCOPED_TRACE(testing::Message() << c.area.width() << "x" << c.area.height() << " world " << c.xMax);
        EXPECT_DOUBLE_EQ(canvas.Massstab(), c.scale);
        EXPECT_DOUBLE_EQ(canvas.OffsetX(), c.offsetX);
        EXPECT_DOUBLE_EQ(canvas.OffsetY(), c.offsetY);
        EXPECT_DOUBLE_EQ(canvas.XMin(), c.visXMin);
        EXPECT_DOUBLE_EQ(canvas.YMin(), c.visYMin);
        EXPECT_DOUBLE_EQ(canvas.XMax(), c.visXMax);
        EXPECT_DOUBLE_EQ(canvas.YMax(), c.visYMax);
        // Width and height are those of the visible world, which can be larger than the one asked
        // for: 200 pixels at scale 2 show 100 units of height, not 50.
        EXPECT_DOUBLE_EQ(canvas.Breite(), c.visXMax - c.visXMin);
        EXPECT_DOUBLE_EQ(canvas.Hoehe(), c.visYMax - c.visYMin);
    }
}

TEST(Canvas, MappingTruncatesPointsAndReadsScreenPointsBack)
{
    TvzkCanvas canvas;
    canvas.resize(200, 200);
    canvas.SetWelt(canvas.rect(), 0, 0, 100, 50);
    EXPECT_EQ(canvas.WeltZuPunkt(0, 0), QPoint(0, 150));
    // Truncated, not rounded: 109.6 would otherwise become 110.
    EXPECT_EQ(canvas.WeltZuPunkt(10.7, 20.2), QPoint(21, 109));  // 21.4, 109.6
    double x = 10.25;
    double y = 20;
    // Changes both values in place and keeps the fraction, unlike the mapping to a point.
    canvas.WeltZuBild(x, y);
    EXPECT_DOUBLE_EQ(x, 20.5);
    EXPECT_DOUBLE_EQ(y, 110);
    // Expects global screen coordinates, hence mapToGlobal. At scale 2 the local point gives 50 /
    // 2 = 25 and (150 - 100) / 2 = 25, and the old values of x and y are overwritten.
    canvas.BildZuWelt(canvas.mapToGlobal(QPoint(50, 100)), x, y);
    EXPECT_DOUBLE_EQ(x, 25);
    EXPECT_DOUBLE_EQ(y, 25);
}

TEST(Canvas, EmptyWorldOrAreaIsAnErrorNotADivisionByZero)
{
    TvzkCanvas canvas;
    // The three calls have a world without width, a world without height and an area without
    // width; each would leave nothing to divide by or a scale of 0.
    EXPECT_THROW(canvas.SetWelt(QRect(0, 0, 100, 100), 5, 0, 5, 10), Exception);
    EXPECT_THROW(canvas.SetWelt(QRect(0, 0, 100, 100), 0, 3, 10, 3), Exception);
    EXPECT_THROW(canvas.SetWelt(QRect(0, 0, 0, 100), 0, 0, 10, 10), Exception);
    EXPECT_DOUBLE_EQ(canvas.Massstab(), 1) << "the old scale stays";
}

// A canvas of 100 x 100 pixels with the world = the pixels (y up), two objects whose handler
// records the hits.
class CanvasClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(100, 100);
        canvas.SetWelt(canvas.rect(), 0, 0, 100, 100);
        // The two objects touch along x = 20 for y from 15 to 20, so one click can hit both.
        add(10, 20, 10, 20, "a");
        add(20, 40, 15, 30, "b");
    }
    // Takes both x limits first and then both y limits, not two corner points.
    void add(double x1, double x2, double y1, double y2, const char *caption)
    {
        auto *object = new TvzkCanvasObject;
        object->X1 = x1;
        object->X2 = x2;
        object->Y1 = y1;
        object->Y2 = y2;
        // Counts each call and replaces the last hits, so a call with an empty list can be told
        // from no call at all.
        object->OnClick = [this](const TvzkCanvasObjectList &hits) {
            ++clicks;
            lastHits.clear();
            for (TvzkCanvasObject *hit : hits)
                lastHits << hit->Caption;
        };
        canvas.AddObject(object, this, QString::fromLatin1(caption));
    }
    // A left click at the world point (pixel = world point, y up).
    void clickAt(int x, int y)
    {
        // Pixels count downwards and the world upwards: the world's y of 20 is pixel row 80.
        const QPoint local(x, 100 - y);
        QMouseEvent press(QEvent::MouseButtonPress, local, canvas.mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Delivered synchronously, so the results can be checked straight after the click.
        QApplication::sendEvent(&canvas, &press);
    }

    ScopedHeadless ui;
    TvzkCanvas canvas;
    int clicks = 0;
    QStringList lastHits;
};

TEST_F(CanvasClicks, EdgesCountAsHitsInListOrder)
{
    // The upper right corner of a, which also lies on the left edge of b.
    clickAt(20, 20);
    EXPECT_EQ(lastHits, QStringList({QStringLiteral("a"), QStringLiteral("b")})) << "a corner of both";
    EXPECT_EQ(canvas.Treffer().size(), 2);
    clickAt(40, 30);
    EXPECT_EQ(lastHits, QStringList({QStringLiteral("b")}));
    // Above a, whose y ends at 20, and left of b, whose x starts at 20.
    clickAt(15, 25);
    EXPECT_TRUE(lastHits.isEmpty());
    EXPECT_EQ(clicks, 3) << "the last object's handler hears every click, also without hit";
    EXPECT_EQ(canvas.GetObject(0)->Data, this);
    EXPECT_EQ(canvas.Mauspunkt(), canvas.mapToGlobal(QPoint(15, 75)));

    canvas.ClearObjects();
    EXPECT_EQ(canvas.ObjectCount(), 0);
    EXPECT_TRUE(canvas.Treffer().isEmpty());
    // The same point hit both objects before, so the unchanged count comes from the empty list.
    clickAt(20, 20);
    EXPECT_EQ(clicks, 3) << "no objects, no handler";
}

TEST(Canvas, StateStackRestoresWhatWasSavedAndIgnoresAnEmptyPop)
{
    TvzkCanvas canvas;
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(QBrush(Qt::blue, Qt::Dense4Pattern));
    // Popping an empty stack must leave the painter with its own pen and brush.
    canvas.PopState(painter);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red)) << "nothing saved, nothing changed";
    canvas.PushState(painter);
    // Changes both pen and brush, so the pop has to restore colour, width and pattern.
    painter.setPen(QPen(Qt::green, 1));
    painter.setBrush(Qt::NoBrush);
    canvas.PopState(painter);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(painter.pen().widthF(), 3);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    EXPECT_EQ(painter.brush().style(), Qt::Dense4Pattern);
}

TEST(Canvas, FittedTextLosesCharactersFromItsEndUntilItFits)
{
    TvzkCanvasQ1 canvas;
    canvas.resize(200, 100);
    // One pixel is one unit here, so the measured text width can be used directly as the limit.
    canvas.SetWelt(canvas.rect(), 0, 0, 200, 100);
    QImage image(200, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    double w = 0;
    double h = 0;
    canvas.TextExtent(painter, QStringLiteral("Montag"), w, h);
    // A limit equal to the measured width still fits; one unit less costs the last character.
    EXPECT_EQ(canvas.TextEingepasst(painter, QStringLiteral("Montag"), 100, 50, w, 0), QStringLiteral("Montag"));
    const QString cut = canvas.TextEingepasst(painter, QStringLiteral("Montag"), 100, 50, w - 1, 0);
    EXPECT_EQ(cut, QStringLiteral("Monta"));
    EXPECT_EQ(canvas.TextEingepasst(painter, QStringLiteral("Montag"), 100, 50, 0.5, 90), QString())
        << "narrower than one character: nothing is left";
}

TEST(Canvas, PaintFillsTheCanvasColourAndFilledRectanglesKeepTheState)
{
    // Draws into a world of 10 by 10 on 100 by 100 pixels. The red rectangle from 0 to 5 covers
    // the left half of the lower half of the image.
    class Picture : public TvzkCanvasQ1 {
    public:
        void Zeichnen(QPainter &Canvas, const QRect &Rect) override
        {
            SetWelt(Rect, 0, 0, 10, 10);
            // A pen unlike the rectangle's red, so that a colour left behind by FillRechteck would
            // show in penAfter.
            Canvas.setPen(Qt::black);
            FillRechteck(Canvas, Qt::red, 0, 0, 5, 5, Qt::red);
            penAfter = Canvas.pen().color();
        }
        QColor penAfter;
    } picture;
    picture.resize(100, 100);
    picture.SetCanvasColor(Qt::yellow);
    QImage image(100, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    picture.PaintTo(painter, QRect(0, 0, 100, 100));
    // Painting has to be finished before the pixels of the image are read.
    painter.end();
    // Pixel (80, 20) is the world point (8, 8), outside the rectangle, and (20, 80) is (2, 2),
    // inside it.
    EXPECT_EQ(image.pixelColor(80, 20), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(20, 80), QColor(Qt::red)) << "the lower left quarter of the world";
    EXPECT_EQ(picture.penAfter, QColor(Qt::black));
}

}  // namespace
