// The progress window: a run's labels and final message, the one shared window of nested runs,
// the marquee bar, the cancel question, the throttled time labels on an injected clock, and the
// window as the display of the widget interaction's progress runs.

#include "vz7_Tacho.h"

#include "Clocks.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TachoProgressDisplay.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Registered during static initialisation, so the environment is set up before the first test
// creates a widget. Google Test owns the object and deletes it.
const auto *const vz7TachoApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// TDateTime counts in days, so one second is the 86400th part of 1.
constexpr double Second = 1.0 / 86400.0;

// Finds a part by type and object name in the shared window. The result is null both without a
// window and without such a part, so a test that means one of the two has to check the window as
// well.
template <class T>
T *Part(const char *name)
{
    QWidget *window = TvzkTacho::Window();
    return window ? window->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// The substitute text makes a missing label fail as a readable mismatch instead of a null access.
QString LabelText(const char *name)
{
    QLabel *label = Part<QLabel>(name);
    return label ? label->text() : QStringLiteral("<kein Label>");
}

// A fixed real clock that the test moves on, and a headless user for the questions.
class TachoTest : public ::testing::Test {
protected:
    // The lambda reads the member on each call, so a change of now takes effect at once. It
    // captures the fixture and must not outlive it, which is why TearDown takes it out again.
    void SetUp() override
    {
        Clocks::setRealClock([this] { return now; });
    }
    // Runs after the local objects of the test body are gone. The nesting level is shared by all
    // runs, so one left open here would make the first run of the next test a nested one.
    void TearDown() override
    {
        Clocks::setRealClock({});
        EXPECT_EQ(TvzkTacho::NestingLevel(), -1) << "every run of the test ended";
    }
    // Moves the clock only. The labels follow with the next step, since no events are processed
    // here.
    void advance(double seconds) { now = now + seconds * Second; }

    // The half is noon, so short runs do not cross midnight.
    TDateTime now = TDateTime(46000.5);
    ScopedHeadless ui;
};

TEST_F(TachoTest, ImportRunCountsToTheEndAndReportsItsDuration)
{
    TvzkTacho tacho;
    tacho.SetCaption(QStringLiteral("Datensätze lesen"));
    tacho.StartRun(QStringLiteral("Import"), 10, true);
    ASSERT_NE(TvzkTacho::Window(), nullptr);
    EXPECT_EQ(TvzkTacho::NestingLevel(), 0);
    EXPECT_EQ(TvzkTacho::Window()->windowTitle(), QStringLiteral("Import"));
    EXPECT_TRUE(TvzkTacho::Window()->isVisible());
    EXPECT_EQ(TvzkTacho::Window()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("Datensätze lesen")) << "the caption until the first step";
    EXPECT_EQ(LabelText("RemainingLabel"), QStringLiteral("Vorbereitung ..."));

    // The parts stand where the window's layout puts them.
    EXPECT_EQ(Part<QLabel>("CaptionLabel")->geometry(), QRect(14, 14, 337, 13));
    EXPECT_EQ(Part<QLabel>("RemainingLabel")->y(), 32);
    EXPECT_EQ(Part<QLabel>("ElapsedLabel")->y(), 50);
    EXPECT_EQ(Part<QProgressBar>("ProgressBar")->geometry(), QRect(14, 68, 337, 15));
    EXPECT_EQ(Part<QPushButton>("CancelButton")->geometry(), QRect(145, 93, 75, 25));
    EXPECT_EQ(Part<QPushButton>("CancelButton")->text(), QStringLiteral("Abbruch"));
    EXPECT_EQ(TvzkTacho::Window()->size(), QSize(364, 127));

    // Five steps of 2 seconds make 10 seconds for half the work, so the estimate for the other
    // five steps is 10 seconds too. The steps lie more than a second apart, so each one may
    // refresh the time labels.
    for (int i = 0; i < 5; ++i) {
        advance(2);
        tacho.Step();
    }
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("5 / 10 = 50,00 %"));
    EXPECT_EQ(Part<QProgressBar>("ProgressBar")->value(), 5);
    EXPECT_EQ(LabelText("RemainingLabel"), QStringLiteral("verbleibende Zeit = 00:00:10 "));
    EXPECT_EQ(LabelText("ElapsedLabel"), QStringLiteral("verstrichene Zeit = 00:00:10 "));
    for (int i = 0; i < 5; ++i) {
        advance(2);
        tacho.Step();
    }
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("10 / 10 = 100,00 %"));

    // Ten steps of 2 seconds give the 20 seconds in the message, which uses the title passed to
    // StartRun. Finish also removes the window and brings the nesting level back to -1.
    tacho.Finish(true);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Information);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Import nach 00:00:20 beendet."));
    EXPECT_EQ(ui->beeps, 0) << "the window was visible";
    EXPECT_EQ(TvzkTacho::Window(), nullptr);
    EXPECT_EQ(TvzkTacho::NestingLevel(), -1);
}

TEST_F(TachoTest, NestedRunSharesTheWindowAndFreezesBothRunsSteps)
{
    TvzkTacho outer;
    outer.StartRun(QStringLiteral("Außen"), 10, true);
    outer.Step();
    QWidget *window = TvzkTacho::Window();

    TvzkTacho inner;
    inner.SetCaption(QStringLiteral("innen"));
    // Asks for no cancel button and another title, but the window belongs to the outer run and
    // keeps that run's settings.
    inner.StartRun(QStringLiteral("Innen"), 4, false);
    EXPECT_EQ(TvzkTacho::Window(), window) << "no second window";
    EXPECT_EQ(TvzkTacho::NestingLevel(), 1);
    // While a run is nested, steps of either run change nothing: the inner position stays 0, the
    // outer stays 1, and the new title is ignored.
    inner.Step();
    inner.StepWithCaption(QStringLiteral("Neuer Titel"));
    outer.Step();
    EXPECT_EQ(inner.Position(), 0);
    EXPECT_EQ(outer.Position(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Außen"));
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("1 / 10 = 10,00 %"));
    EXPECT_TRUE(Part<QPushButton>("CancelButton")) << "the outer run's options hold";

    // The inner run still reports its own end. The clock has not moved, hence the duration of
    // zero.
    inner.Finish(true);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Innen nach 00:00:00 beendet."));
    EXPECT_EQ(TvzkTacho::Window(), window) << "the inner end leaves the window";

    outer.Step();
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("2 / 10 = 20,00 %")) << "the outer run counts again";
    outer.Stop();
    EXPECT_EQ(TvzkTacho::Window(), nullptr);
}

TEST_F(TachoTest, StepBeforeAnyStartAndOptionsDuringARunChangeNothing)
{
    TvzkTacho tacho;
    tacho.Step();
    EXPECT_EQ(tacho.Position(), 0);
    EXPECT_EQ(TvzkTacho::Window(), nullptr);

    tacho.StartRun(QStringLiteral("Lauf"), 3, false);
    // Options are fixed while a run is active, so the call is ignored and the set from before the
    // start is still returned.
    tacho.SetOptions({doAutomatic});
    EXPECT_EQ(tacho.Options(), TvzkTachoOptions({doLabel, doModal, doSmooth, doZeit}));
    EXPECT_EQ(Part<QPushButton>("CancelButton"), nullptr) << "started without cancel";
    // QWidget::close() returns false when the window refuses the close event.
    EXPECT_FALSE(TvzkTacho::Window()->close()) << "the user cannot close the window";
    EXPECT_TRUE(TvzkTacho::Window()->isVisible());
    tacho.Stop();
}

TEST_F(TachoTest, MaxZeroAndAutomaticRunsShowAMarqueeBar)
{
    TvzkTacho tacho;
    tacho.StartBitteWarten(false);
    EXPECT_EQ(TvzkTacho::Window()->windowTitle(), QStringLiteral("Bitte warten..."));
    EXPECT_EQ(tacho.ProgressbarStyle(), TvzkTachoBarStyle::Normal) << "a new window starts normal";
    EXPECT_GT(Part<QProgressBar>("ProgressBar")->maximum(), 0) << "and is not Qt's busy bar";
    // Qt draws a busy bar when minimum and maximum are both 0, so a maximum of 0 stands for the
    // marquee style. Any positive value switches back.
    tacho.SetMax(0);
    EXPECT_EQ(tacho.ProgressbarStyle(), TvzkTachoBarStyle::Marquee);
    EXPECT_EQ(Part<QProgressBar>("ProgressBar")->maximum(), 0);
    tacho.SetMax(7);
    EXPECT_EQ(tacho.ProgressbarStyle(), TvzkTachoBarStyle::Normal);
    EXPECT_EQ(Part<QProgressBar>("ProgressBar")->maximum(), 7);
    tacho.Stop();
    // The style is that of the shared window, so without one the answer falls back to Normal.
    EXPECT_EQ(tacho.ProgressbarStyle(), TvzkTachoBarStyle::Normal) << "no window";

    TvzkTacho automatic;
    // The title is empty, so the default end text applies.
    automatic.StartAutomatic(QString());
    EXPECT_EQ(automatic.EndText, QStringLiteral("Bitte warten ..."));
    EXPECT_EQ(automatic.ProgressbarStyle(), TvzkTachoBarStyle::Marquee);
    ASSERT_NE(Part<QTimer>("Timer"), nullptr);
    EXPECT_TRUE(Part<QTimer>("Timer")->isActive());
    EXPECT_EQ(Part<QTimer>("Timer")->interval(), 1000);
    EXPECT_EQ(Part<QLabel>("CaptionLabel"), nullptr);
    // Without labels and button the window is 43 pixels high instead of the 127 of a full one.
    EXPECT_EQ(TvzkTacho::Window()->height(), 14 + 15 + 5 + 9);
    automatic.Stop();
}

TEST_F(TachoTest, CancelQuestionSetsCancelledOnlyOnYes)
{
    TvzkTacho tacho;
    tacho.StartRun(QStringLiteral("Export"), 5, true);
    QPushButton *cancel = Part<QPushButton>("CancelButton");
    ASSERT_NE(cancel, nullptr);

    // The answer has to be queued first, because click() runs the handler and its question before
    // it returns.
    ui->queueAnswer(UserInteraction::Button::No);
    cancel->click();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Soll die Verarbeitung wirklich abgebrochen werden ?"));
    EXPECT_EQ(ui->messages[0].buttons, QList<UserInteraction::Button>({UserInteraction::Button::Yes,
                                                                         UserInteraction::Button::No}));
    EXPECT_FALSE(tacho.Cancelled);
    EXPECT_TRUE(cancel->isEnabled());

    ui->queueAnswer(UserInteraction::Button::Yes);
    cancel->click();
    EXPECT_TRUE(tacho.Cancelled);
    EXPECT_FALSE(cancel->isEnabled());
    // Start on a running tacho opens a new phase in the same window. The button is the same
    // object, so the pointer fetched earlier stays valid.
    tacho.Start(QStringLiteral("Phase 2"), 3);
    EXPECT_TRUE(cancel->isEnabled()) << "a new phase offers the cancel again";
    EXPECT_EQ(TvzkTacho::Window()->windowTitle(), QStringLiteral("Phase 2"));

    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The message names the run "Export" and not
    // the phase, and says "abgebrochen" because the earlier yes still counts after the new phase
    // began.
    advance(3725);
    tacho.Finish(true);
    EXPECT_EQ(ui->messages.back().text, QStringLiteral("Export nach 01:02:05 abgebrochen."));
}

TEST_F(TachoTest, TimeLabelsChangeAtMostOncePerSecondAndKeepWholeDays)
{
    TvzkTacho tacho;
    tacho.StartRun(QStringLiteral("Lauf"), 100, false);
    advance(2);
    tacho.Step();
    EXPECT_EQ(LabelText("ElapsedLabel"), QStringLiteral("verstrichene Zeit = 00:00:02 "));
    // The labels were last set at 2.0 seconds. The steps at 2.5 and 2.9 fall within one second of
    // that and leave them alone; the step at 3.1 refreshes them to 3.
    advance(0.5);
    tacho.Step();
    advance(0.4);
    tacho.Step();
    EXPECT_EQ(LabelText("ElapsedLabel"), QStringLiteral("verstrichene Zeit = 00:00:02 ")) << "within the second";
    advance(0.2);
    tacho.Step();
    EXPECT_EQ(LabelText("ElapsedLabel"), QStringLiteral("verstrichene Zeit = 00:00:03 "));

    // 25 hours on top of 3.1 seconds must read 25:00:03. A plain time of day would start again
    // after 24 hours and show 01:00:03.
    advance(25 * 3600.0);
    tacho.Step();
    EXPECT_EQ(LabelText("ElapsedLabel"), QStringLiteral("verstrichene Zeit = 25:00:03 "))
        << "a run of more than a day shows all its hours";
    tacho.Stop();
}

TEST(TachoDuration, HoursMinutesAndSecondsOfTheAbsoluteValue)
{
    struct Case {
        double seconds;
        int digits;
        const char *text;
    };
    // The digits set the least width of the hours, so 0 gives "0:00:00" with 1 and "00:00:00" with
    // 2, while 72 hours are never cut. Fractions are dropped: 59.999 stays at 59 seconds. The sign
    // is ignored, so -90 becomes 1 minute 30.
    const Case cases[] = {
        {0, 2, "00:00:00"},          {0, 1, "0:00:00"},         {59.999, 2, "00:00:59"},
        {3725, 2, "01:02:05"},       {86399, 2, "23:59:59"},    {86400, 2, "24:00:00"},
        {3 * 86400 + 1, 1, "72:00:01"}, {-90, 2, "00:01:30"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DurationText(c.seconds * Second, c.digits), QString::fromLatin1(c.text)) << c.seconds;
}

TEST_F(TachoTest, DisplayShowsTheInteractionsRunsInTheWindow)
{
    TachoProgressDisplay display;
    display.begin(QStringLiteral("Datenbank prüfen"), QStringLiteral("Datenbank wird nun angepasst"), 3);
    ASSERT_NE(TvzkTacho::Window(), nullptr);
    EXPECT_EQ(TvzkTacho::Window()->windowTitle(), QStringLiteral("Datenbank prüfen"));
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("Datenbank wird nun angepasst"));
    // An empty text counts the step but leaves the title alone, while the next step counts and
    // also sets the title.
    display.step(QString());
    display.step(QStringLiteral("QJ_ADR"));
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("2 / 3 = 66,67 %"));
    EXPECT_EQ(TvzkTacho::Window()->windowTitle(), QStringLiteral("QJ_ADR"));

    // A second begin without an end nests a run, so every begin needs its own end. The inner step
    // changes neither title nor count.
    display.begin(QStringLiteral("Generatoren"), QString(), 0);
    display.step(QStringLiteral("innen"));
    EXPECT_EQ(TvzkTacho::Window()->windowTitle(), QStringLiteral("QJ_ADR")) << "the inner run shares the window";
    EXPECT_EQ(LabelText("CaptionLabel"), QStringLiteral("2 / 3 = 66,67 %"));
    EXPECT_FALSE(display.cancelled());
    ui->queueAnswer(UserInteraction::Button::Yes);
    Part<QPushButton>("CancelButton")->click();
    EXPECT_TRUE(display.cancelled()) << "the cancel of the outer run stops the inner one too";
    // Closes the inner run only; the second end closes the outer one, removes the window and
    // clears the cancelled state.
    display.end();
    EXPECT_NE(TvzkTacho::Window(), nullptr);
    display.end();
    EXPECT_EQ(TvzkTacho::Window(), nullptr);
    EXPECT_FALSE(display.cancelled());

    display.begin(QStringLiteral("Splash"), QStringLiteral("Mit der Datenbank verbinden"), 0);
    EXPECT_EQ(Part<QProgressBar>("ProgressBar")->maximum(), 0) << "unknown length: a marquee bar";
    display.end();
}

}  // namespace
