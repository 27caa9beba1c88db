// The progress facet of the widget interaction: every call reaches the progress display it was
// given, in order and with its arguments; without a display the runs show nothing.

#include "ProgressDisplay.h"
#include "QtPrinters.h"
#include "UserInteraction.h"
#include "WidgetInteraction.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace {

// Records the calls as readable lines; answers the cancel query as told.
class RecordingDisplay : public ProgressDisplay {
public:
    // In the initializer the outer name is the member and the inner one the parameter.
    explicit RecordingDisplay(QStringList &calls) : calls(calls) {}
    void begin(const QString &caption, const QString &text, int steps) override
    {
        // The two texts are filled in together, so a percent marker inside the caption isn't
        // replaced by the second text; the number then takes the remaining %3.
        calls << QStringLiteral("begin %1|%2|%3").arg(caption, text).arg(steps);
    }
    void step(const QString &text) override { calls << QStringLiteral("step %1").arg(text); }
    bool cancelled() override
    {
        calls << QStringLiteral("cancelled");
        return cancelAnswer;
    }
    void end() override { calls << QStringLiteral("end"); }

    // The list belongs to the test and must outlive the display, which is handed over to the
    // interaction.
    QStringList &calls;
    bool cancelAnswer = false;
};

TEST(WidgetProgress, EveryCallOfTheFacetReachesTheDisplayInOrder)
{
    QStringList calls;
    auto display = std::make_unique<RecordingDisplay>(calls);
    // Taken before the move, which leaves the unique_ptr empty; through it the test can still
    // change the answer later.
    RecordingDisplay *shown = display.get();
    WidgetInteraction ui(std::move(display));

    ui.beginProgress(QStringLiteral("Datenbank prüfen"), QStringLiteral("Tabellen"), 3);
    ui.stepProgress();
    ui.stepProgress(QStringLiteral("QJ_ADR"));
    EXPECT_FALSE(ui.progressCancelled());
    shown->cancelAnswer = true;
    EXPECT_TRUE(ui.progressCancelled()) << "the display's answer is the run's";
    ui.endProgress();

    // The step without a text appears as "step " with nothing after the space, and both cancel
    // queries are recorded, whatever their answer.
    EXPECT_EQ(calls, QStringList({QStringLiteral("begin Datenbank prüfen|Tabellen|3"), QStringLiteral("step "),
                                  QStringLiteral("step QJ_ADR"), QStringLiteral("cancelled"),
                                  QStringLiteral("cancelled"), QStringLiteral("end")}));
}

TEST(WidgetProgress, ScopeLeftByAnErrorEndsTheRunOnTheDisplay)
{
    QStringList calls;
    WidgetInteraction ui(std::make_unique<RecordingDisplay>(calls));
    // Nothing here ends the run explicitly. Unwinding destroys the scope before the exception is
    // caught, and that alone has to produce the "end" line.
    EXPECT_THROW(
        {
            ProgressScope run(QStringLiteral("Import"), QString(), 0, ui);
            run.step();
            throw std::runtime_error("Abbruch");
        },
        std::runtime_error);
    EXPECT_EQ(calls, QStringList({QStringLiteral("begin Import||0"), QStringLiteral("step "), QStringLiteral("end")}));
}

TEST(WidgetProgress, WithoutADisplayRunsShowNothingAndAreNeverCancelled)
{
    WidgetInteraction ui;
    ui.beginProgress(QStringLiteral("Import"), QStringLiteral("Dateien lesen"), 2);
    ui.stepProgress(QStringLiteral("eins"));
    // The answer to the query is the one result to compare; the other calls just have to work
    // without a display.
    EXPECT_FALSE(ui.progressCancelled());
    ui.endProgress();
}

}  // namespace
