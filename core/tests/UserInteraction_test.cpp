// The progress of long runs through the headless interaction: what a run records, the cancel
// a test asks for, and the scope that closes the display when the run is left by an exception.

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "UserInteraction.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessProgressTest, RunsAndStepsAreRecordedInOrder)
{
    HeadlessInteraction ui;
    ui.beginProgress(QStringLiteral("Import"), QStringLiteral("Dateien lesen"), 3);
    ui.stepProgress(QStringLiteral("a.txt"));
    ui.stepProgress();
    ui.beginProgress(QStringLiteral("Innen"), QString(), 0);
    ui.stepProgress(QStringLiteral("innen"));
    ui.endProgress();
    ui.stepProgress(QStringLiteral("c.txt"));
    ui.endProgress();
    ui.stepProgress(QStringLiteral("nach dem Ende"));

    ASSERT_EQ(ui.progress.size(), 2);
    EXPECT_EQ(ui.progress[0].caption, QStringLiteral("Import"));
    EXPECT_EQ(ui.progress[0].text, QStringLiteral("Dateien lesen"));
    EXPECT_EQ(ui.progress[0].steps, 3);
    EXPECT_EQ(ui.progress[0].stepTexts, (QStringList{QStringLiteral("a.txt"), QString(), QStringLiteral("c.txt")}))
        << "an inner run's steps are its own; a step after the end belongs to no run";
    EXPECT_TRUE(ui.progress[0].ended);
    EXPECT_EQ(ui.progress[1].stepTexts, QStringList{QStringLiteral("innen")});
    EXPECT_TRUE(ui.progress[1].ended);
}

TEST(HeadlessProgressTest, CancelAfterSteps)
{
    HeadlessInteraction ui;
    ui.beginProgress(QStringLiteral("Lauf"), QString(), 5);
    ui.stepProgress();
    EXPECT_FALSE(ui.progressCancelled()) << "never cancelled unless asked";

    ui.cancelProgressAfter(2);
    EXPECT_FALSE(ui.progressCancelled());
    ui.stepProgress();
    EXPECT_TRUE(ui.progressCancelled());
    ui.endProgress();
    EXPECT_FALSE(ui.progressCancelled()) << "no run open";

    ui.cancelProgressAfter(0);
    ui.beginProgress(QStringLiteral("Sofort"), QString(), 0);
    EXPECT_TRUE(ui.progressCancelled());
    ui.endProgress();
}

TEST(HeadlessProgressTest, ScopeEndsTheRunWhenLeftByAnException)
{
    ScopedHeadless ui;
    ui->cancelProgressAfter(1);
    try {
        ProgressScope run(QStringLiteral("Prüfen"), QStringLiteral("Tabellen"), 4);
        run.step(QStringLiteral("eins"));
        if (run.cancelled())
            throw EAbort();
        run.step(QStringLiteral("zwei"));
    } catch (const EAbort &) {
    }
    ASSERT_EQ(ui->progress.size(), 1);
    EXPECT_EQ(ui->progress[0].stepTexts, QStringList{QStringLiteral("eins")});
    EXPECT_TRUE(ui->progress[0].ended);
}

}  // namespace
