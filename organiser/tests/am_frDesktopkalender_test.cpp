// The desktop calendar drawn into an image: the first week shown, week labels across a year
// end, the colours of today, holidays and weekends, event bands and lines that do not fit.

#include "am_frDesktopkalender.h"

#include "../../windows/tests/forms/support/FormsTest.h"
#include "Clocks.h"
#include "TTerminRecord.h"
#include "dcxStyle.h"

#include <QDate>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Paints the desktop calendar into an image of fixed size and checks pixel colours, the first day
// shown and the extent of the event objects. Each test sets the working date first, because the
// calendar takes its today from it, then loads events as serialised records together with the
// Monday the grid starts on. Box() repeats the canvas's layout arithmetic to find a day's pixel,
// so a change of margins or grid there has to be made here too.
const auto *const amFrDesktopkalenderApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TDateTime D(int y, int m, int d)
{
    return TDateTime::fromDate(QDate(y, m, d));
}

// The record is cleared first so that the fields not set here have defined values. The ID is the
// same for each line; the tests tell events apart by their order.
QString Zeile(TDateTime Datum, const QString &Text, int Farbe)
{
    TTerminRecord r;
    ClearTerminRecord(r);
    r.Datum = Datum;
    r.Art = QStringLiteral("T");
    r.ID = 7;
    r.Text = Text;
    r.Zusatz = QStringLiteral("Detail ") + Text;
    r.Farbe = Farbe;
    return TerminRecordToString(r);
}

class Desktopkalender : public FormsTest {
protected:
    void TearDown() override
    {
        // The working date outlives the test, so it is reset here to keep one test's today out of
        // the next.
        Clocks::setWorkingDate(TDateTime(0));
        FormsTest::TearDown();
    }
    // The canvas painted into a 700 x 400 image.
    QImage Bild(TDesktopkalenderCanvas &Canvas)
    {
        Canvas.resize(700, 400);
        QImage image(700, 400, QImage::Format_ARGB32);
        QPainter painter(&image);
        Canvas.PaintTo(painter, image.rect());
        return image;
    }
    // The colour in the middle of the lower half of the day box (row, column).
    static QColor Box(const QImage &Image, const TDesktopkalenderCanvas &C, int Row, int Col)
    {
        // With d = 20 the margin is 4, a box is (700 - 36 - 20) / 7 = 92 wide and (400 - 20 - 24)
        // / 4 = 89 high. Row 0, column 2 then gives x = 28 + 2 * 96 + 46 = 266 and y = 28 + 89 - 3
        // = 114, three pixels above the lower edge.
        const double H = 400, W = 700, m = 0.01 * H;
        double d = 0;
        for (int i = 0; i < C.ObjectCount(); ++i)
            d = C.GetObject(i)->Y2 - C.GetObject(i)->Y1;
        // Without events there is no line height to take from an object, so 20 stands in.
        d = d > 0 ? d : 20;
        const double e = (W - 9 * m - d) / 7, b = (H - d - 6 * m) / 4;
        const double x = m + d + m + Col * (e + m) + e / 2;
        const double y = m + d + m + Row * (b + m) + b - 3;
        return Image.pixelColor(int(x), int(y));
    }
};

TEST_F(Desktopkalender, StartsTheWeekBeforeOnAMondayAndTheCurrentWeekOtherwise)
{
    // Monday the 9th starts at the 2nd; Wednesday the 11th and Sunday the 15th both start at the
    // 9th, so Sunday closes its week.
    for (const auto &[heute, start] : {std::pair{D(2026, 3, 9), D(2026, 3, 2)}, {D(2026, 3, 11), D(2026, 3, 9)},
                                       {D(2026, 3, 15), D(2026, 3, 9)}}) {
        Clocks::setWorkingDate(heute);
        Tam_frDesktopkalender frame(nullptr);
        frame.jqnFrameAfterCreate();
        EXPECT_EQ(frame.Start().value(), start.value()) << heute.toDate().toString().toStdString();
        EXPECT_EQ(frame.Canvas->Start().value(), start.value());
    }
}

TEST_F(Desktopkalender, BoxesTakeTheColoursOfTodayHolidaysAndWeekends)
{
    Clocks::setWorkingDate(D(2025, 12, 17));  // a Wednesday
    TDesktopkalenderCanvas canvas(nullptr);
    TFarbensatz satz;
    InitFarbensatz(satz);
    // Five different colours, so that a pixel tells which rule chose it. Red is in the low byte.
    satz.KalHeuteHG = 0x0000FF;
    satz.KalFtHG = 0x00FF00;
    satz.KalSaHG = 0xFF0000;
    satz.KalSoHG = 0x00FFFF;
    satz.KalWtHG = 0xFFFFFF;
    canvas.SetFarbensatz(satz);
    canvas.LadeTermine({}, D(2025, 12, 15));
    const QImage image = Bild(canvas);
    EXPECT_EQ(Box(image, canvas, 0, 2), ProgramColor(0x0000FF));  // today, 17.12.
    EXPECT_EQ(Box(image, canvas, 0, 3), ProgramColor(0xFFFFFF));  // Thursday
    EXPECT_EQ(Box(image, canvas, 0, 5), ProgramColor(0xFF0000));  // Saturday
    EXPECT_EQ(Box(image, canvas, 0, 6), ProgramColor(0x00FFFF));  // Sunday
    EXPECT_EQ(Box(image, canvas, 1, 3), ProgramColor(0x00FF00));  // 25.12., a holiday on a Thursday
    EXPECT_EQ(Box(image, canvas, 1, 4), ProgramColor(0x00FF00));  // 26.12.
}

TEST_F(Desktopkalender, EventsGetBandsAndLinesBelowTheBoxAreDropped)
{
    Clocks::setWorkingDate(D(2026, 3, 11));
    TDesktopkalenderCanvas canvas(nullptr);
    QStringList lines{Zeile(D(2026, 3, 10), QStringLiteral("Farbig"), 0x0000FF),
                      Zeile(D(2026, 3, 10), QStringLiteral("Ohne"), 0x1FFFFFFF)};
    for (int i = 0; i < 20; ++i)
        lines << Zeile(D(2026, 3, 12), QStringLiteral("Viel %1").arg(i), 0xFFFFFF);
    canvas.LadeTermine(lines, D(2026, 3, 9));
    const QImage image = Bild(canvas);
    auto *farbig = static_cast<TDesktopkalenderObject *>(canvas.GetObject(0));
    auto *ohne = static_cast<TDesktopkalenderObject *>(canvas.GetObject(1));
    EXPECT_EQ(farbig->TextFarbe, 0xFFFFFF);  // white text on red
    ASSERT_GT(farbig->X2, farbig->X1);
    const auto mitte = [&](TvzkCanvasObject *o) {
        // The objects count Y from the bottom and the image from the top, hence the 400 minus the
        // middle of the line.
        return image.pixelColor(int(o->X1 + 2), int(400 - (o->Y1 + o->Y2) / 2));
    };
    EXPECT_EQ(mitte(farbig), ProgramColor(0x0000FF));
    EXPECT_EQ(mitte(ohne), ProgramColor(0xF0CAA6));  // no band: the weekday colour of the box
    int gezeichnet = 0;
    // Events that do not fit stay in the list without a positive width, so comparing X2 with X1
    // counts the drawn ones. The twenty lines of 12 March are the objects 2 to 21.
    for (int i = 2; i < canvas.ObjectCount(); ++i)
        gezeichnet += canvas.GetObject(i)->X2 > canvas.GetObject(i)->X1;
    EXPECT_GT(gezeichnet, 0);
    EXPECT_LT(gezeichnet, 20);
}

}  // namespace
