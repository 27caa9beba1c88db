// The rotor window of runs of unknown length: its layout, the throttled count and time lines on
// an injected clock, the cancel question, nested runs, the closing refused and the end texts.

#include "vzkRotor.h"

#include "Clocks.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace {

// Drives TvzkRotor through Start, Step and Ende and compares the texts, geometry and counters that
// result. The fixture supplies the time and a headless user interface, which takes queued answers
// and records messages. Tests reach the window through static calls and look up its parts by
// object name, so renaming a widget breaks them. Level and window outlive a single rotor object,
// hence each Start is paired with an Ende. The environment is registered during static
// initialisation, before the tests run, and GoogleTest owns it.
const auto *const vzkRotorApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// TDateTime counts in days, so one second is 1/86400.
constexpr double Second = 1.0 / 86400.0;

// Yields null without a window, and also when no descendant has both this name and type T.
template <class T>
T *Part(const char *name)
{
    QWidget *window = TvzkRotor::Window();
    return window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// The placeholder text turns a missing label into a readable mismatch instead of a null access.
QString LabelText(const char *name)
{
    QLabel *label = Part<QLabel>(name);
    return label ? label->text() : QStringLiteral("<kein Label>");
}

class RotorTest : public ::testing::Test {
protected:
    // The lambda reads the member at each call, so advance() takes effect without installing the
    // clock again.
    void SetUp() override { Clocks::setRealClock([this] { return now; }); }
    void TearDown() override
    {
        // The installed lambda holds this fixture's address and must not outlast it.
        Clocks::setRealClock({});
        // Level -1 means no run is open; the first Start gives 0, a nested one 1.
        EXPECT_EQ(TvzkRotor::NestingLevel(), -1);
        EXPECT_EQ(TvzkRotor::Window(), nullptr);
    }
    void advance(double seconds) { now = now + seconds * Second; }

    TDateTime now = TDateTime(46000.5);
    ScopedHeadless ui;
};

TEST_F(RotorTest, RunWithoutStepsReportsAZeroDuration)
{
    TvzkRotor rotor;
    rotor.Start(QStringLiteral("Kalender laden"), true);
    ASSERT_NE(TvzkRotor::Window(), nullptr);
    EXPECT_EQ(TvzkRotor::Window()->windowTitle(), QStringLiteral("Kalender laden"));
    EXPECT_EQ(TvzkRotor::Window()->size(), QSize(364, 109));
    EXPECT_EQ(Part<QLabel>("la_Zaehler")->geometry(), QRect(14, 14, 337, 13));
    EXPECT_EQ(Part<QLabel>("la_Zeit")->y(), 32);
    EXPECT_EQ(Part<QWidget>("Balken")->geometry(), QRect(14, 50, 337, 15));
    EXPECT_EQ(Part<QPushButton>("bb_Abbruch")->geometry(), QRect(145, 75, 75, 25));
    EXPECT_EQ(LabelText("la_Zeit"), QStringLiteral("Vorbereitung ..."));
    EXPECT_FALSE(TvzkRotor::Window()->close()) << "the user cannot close it";
    EXPECT_TRUE(TvzkRotor::Window()->isVisible());

    rotor.Ende(true);
    // An assertion that stops the test, because the next line indexes the list.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Kalender laden nach 0:00:00 beendet."));
}

TEST_F(RotorTest, CountLineAtMostFiveTimesASecondTimeLineOnce)
{
    TvzkRotor rotor;
    rotor.Start(QStringLiteral("Download"), false);
    EXPECT_TRUE(Part<QPushButton>("bb_Abbruch")->isHidden());
    auto *bar = Part<TvzkRotorProgessbar>("Balken");
    ASSERT_NE(bar, nullptr);

    advance(0.5);
    rotor.Step();
    // Steps, then average seconds per step: 0.5 s / 1 = 0,500.
    EXPECT_EQ(LabelText("la_Zaehler"), QStringLiteral("1 / 0,500 "));
    EXPECT_EQ(LabelText("la_Zeit"), QStringLiteral("verstrichene Zeit = 0:00:00 ")) << "the first step shows";
    EXPECT_EQ(bar->Position, 1);
    // These steps reach only 0.15 s after the last display, yet they still count, as the 5 below
    // shows.
    for (int i = 0; i < 3; ++i) {
        advance(0.05);
        rotor.Step();
    }
    EXPECT_EQ(LabelText("la_Zaehler"), QStringLiteral("1 / 0,500 ")) << "within 0.2 s nothing moves";
    EXPECT_EQ(bar->Position, 1);
    advance(0.1);
    rotor.Step();
    // Now 0.25 s have passed since the last display, and 0.75 s / 5 steps = 0,150.
    EXPECT_EQ(LabelText("la_Zaehler"), QStringLiteral("5 / 0,150 "));
    // The bar moves once per refresh, not per step: five steps, two positions.
    EXPECT_EQ(bar->Position, 2);
    EXPECT_EQ(LabelText("la_Zeit"), QStringLiteral("verstrichene Zeit = 0:00:00 ")) << "within the second";
    advance(0.9);
    rotor.Step();
    // 1.65 s in total, cut to whole seconds; the time line was last due at 0.5 s.
    EXPECT_EQ(LabelText("la_Zeit"), QStringLiteral("verstrichene Zeit = 0:00:01 "));
    EXPECT_EQ(rotor.Anzahl(), 6);

    advance(26 * 3600);
    rotor.Step();
    EXPECT_EQ(LabelText("la_Zeit"), QStringLiteral("verstrichene Zeit = 26:00:01 ")) << "a day and more in full";
    rotor.Ende(false);
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(RotorTest, NoResumesTheRunYesStopsItsSteps)
{
    TvzkRotor rotor;
    rotor.Start(QStringLiteral("Import"), true);
    QPushButton *cancel = Part<QPushButton>("bb_Abbruch");
    // Queue the answer before the click, since the question is asked and answered inside click().
    ui->queueAnswer(UserInteraction::Button::No);
    cancel->click();
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Soll die Verarbeitung wirklich abgebrochen werden ?"));
    EXPECT_EQ(ui->messages.last().defaultButton, UserInteraction::Button::No);
    EXPECT_FALSE(rotor.Abgebrochen());
    rotor.Step();
    EXPECT_EQ(rotor.Anzahl(), 1) << "the run goes on";

    ui->queueAnswer(UserInteraction::Button::Yes);
    cancel->click();
    EXPECT_TRUE(rotor.Abgebrochen());
    EXPECT_FALSE(cancel->isEnabled());
    rotor.Step();
    EXPECT_EQ(rotor.Anzahl(), 1) << "steps are held after the cancel";
    // 61 s give the 0:01:01 in the end text, which says "abgebrochen" here instead of "beendet".
    advance(61);
    rotor.Ende(true);
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Import nach 0:01:01 abgebrochen."));
}

TEST_F(RotorTest, NestedStartLeavesTheFirstWindowAlone)
{
    TvzkRotor outer;
    outer.Start(QStringLiteral("Außen"), true);
    QWidget *window = TvzkRotor::Window();
    outer.Step();
    TvzkRotor inner;
    inner.Start(QStringLiteral("Innen"), false);
    EXPECT_EQ(TvzkRotor::Window(), window);
    EXPECT_EQ(TvzkRotor::NestingLevel(), 1);
    EXPECT_FALSE(Part<QPushButton>("bb_Abbruch")->isHidden()) << "the outer run's button stays";
    advance(1);
    inner.Step();
    // While the inner run is open, the outer one's steps are not counted either, so its count
    // stays 1 and the label keeps its text from time zero.
    outer.Step();
    inner.SetFormCaption(QStringLiteral("Neu"));
    EXPECT_EQ(inner.Anzahl(), 0);
    EXPECT_EQ(outer.Anzahl(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Außen"));
    EXPECT_EQ(LabelText("la_Zaehler"), QStringLiteral("1 / 0,000 "));
    inner.Ende(false);
    // Only the outermost Ende removes the window; TearDown checks that it has gone.
    EXPECT_EQ(TvzkRotor::Window(), window);
    outer.Ende(false);
}

}  // namespace
