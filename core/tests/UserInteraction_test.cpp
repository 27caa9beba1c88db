// The headless interaction: answers from the queue or the default button, text input, the
// installed implementation; and the progress of long runs: what a run records, the cancel a
// test asks for, and the scope that closes the display when the run is left by an exception.

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "UserInteraction.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessInteractionTest, AnswersFromQueueThenDefaults)
{
    using B = UserInteraction::Button;
    HeadlessInteraction ui;
    UserInteraction::Message question{UserInteraction::Kind::Confirmation, "Frage", "Löschen?", {B::Yes, B::No}, B::No};
    UserInteraction::Message info{UserInteraction::Kind::Information, "Info", "Fertig", {}, B::None};
    UserInteraction::Message choice{UserInteraction::Kind::Warning, "W", "?", {B::Retry, B::Abort}, B::None};

    ui.queueAnswer(B::Yes);
    EXPECT_EQ(ui.ask(question), B::Yes);
    EXPECT_EQ(ui.ask(question), B::No);  // queue empty: the default button
    // With neither a default nor any buttons the answer is Ok.
    EXPECT_EQ(ui.ask(info), B::Ok);
    // With buttons but no default the first of the list answers, here Retry before Abort.
    EXPECT_EQ(ui.ask(choice), B::Retry);
    // Each of the four ask() calls is recorded, also the one answered from the queue; the assert
    // guards the index access below.
    ASSERT_EQ(ui.messages.size(), 4);
    EXPECT_EQ(ui.messages[0].text, "Löschen?");

    QString value = "Vorschlag";
    ui.queueInput(QString("Eingabe"));
    // A queued nullopt is a deliberate cancel: it makes inputText() return false just as an empty
    // queue does.
    ui.queueInput(std::nullopt);
    EXPECT_TRUE(ui.inputText("Titel", "Name:", value));
    EXPECT_EQ(value, "Eingabe");
    EXPECT_FALSE(ui.inputText("Titel", "Name2:", value));
    EXPECT_FALSE(ui.inputText("Titel", "Name3:", value));  // nothing queued: cancelled
    // Neither cancel touched the caller's value, which still holds the text of the first prompt.
    EXPECT_EQ(value, "Eingabe");
    EXPECT_EQ(ui.prompts, QStringList({"Name:", "Name2:", "Name3:"}));
}

TEST(HeadlessInteractionTest, InstalledImplementation)
{
    EXPECT_NE(dynamic_cast<HeadlessInteraction *>(&UserInteraction::current()), nullptr);
    auto own = std::make_unique<HeadlessInteraction>();
    // Taken before the move, because own is empty afterwards; it serves only to compare addresses.
    HeadlessInteraction *raw = own.get();
    UserInteraction::install(std::move(own));
    EXPECT_EQ(&UserInteraction::current(), raw);
    // Installing null leaves no gap: current() is a HeadlessInteraction again afterwards.
    UserInteraction::install(nullptr);
    EXPECT_NE(dynamic_cast<HeadlessInteraction *>(&UserInteraction::current()), nullptr);
}

TEST(HeadlessProgressTest, RunsAndStepsAreRecordedInOrder)
{
    HeadlessInteraction ui;
    ui.beginProgress(QStringLiteral("Import"), QStringLiteral("Dateien lesen"), 3);
    ui.stepProgress(QStringLiteral("a.txt"));
    ui.stepProgress();
    // A second begin before the end nests a run. Steps go to the innermost open run, so "innen"
    // lands here and "c.txt" in the outer run again.
    ui.beginProgress(QStringLiteral("Innen"), QString(), 0);
    ui.stepProgress(QStringLiteral("innen"));
    ui.endProgress();
    ui.stepProgress(QStringLiteral("c.txt"));
    ui.endProgress();
    ui.stepProgress(QStringLiteral("nach dem Ende"));

    // Runs are listed in the order they begin, so the outer one has index 0 although it ends last.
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

    // The limit counts the steps of the whole run, not those from this call on: one step is
    // already made, so the next one reaches 2.
    ui.cancelProgressAfter(2);
    EXPECT_FALSE(ui.progressCancelled());
    ui.stepProgress();
    EXPECT_TRUE(ui.progressCancelled());
    ui.endProgress();
    EXPECT_FALSE(ui.progressCancelled()) << "no run open";

    // The limit can be set before the run begins; with 0 the run is cancelled before its first
    // step.
    ui.cancelProgressAfter(0);
    ui.beginProgress(QStringLiteral("Sofort"), QString(), 0);
    EXPECT_TRUE(ui.progressCancelled());
    ui.endProgress();
}

TEST(HeadlessProgressTest, ScopeEndsTheRunWhenLeftByAnException)
{
    // ProgressScope is not handed this object; that its run shows up in ui->progress proves that
    // it reports to the interaction installed here.
    ScopedHeadless ui;
    ui->cancelProgressAfter(1);
    try {
        ProgressScope run(QStringLiteral("Prüfen"), QStringLiteral("Tabellen"), 4);
        run.step(QStringLiteral("eins"));
        // The limit of 1 is reached after "eins", so the throw leaves the scope with "zwei" never
        // reported.
        if (run.cancelled())
            throw EAbort();
        run.step(QStringLiteral("zwei"));
    } catch (const EAbort &) {
    }
    // The stack is unwound before the handler is entered, so the destructor of run has already
    // closed the run here.
    ASSERT_EQ(ui->progress.size(), 1);
    EXPECT_EQ(ui->progress[0].stepTexts, QStringList{QStringLiteral("eins")});
    EXPECT_TRUE(ui->progress[0].ended);
}

}  // namespace
