// Messages of a run nobody watches: a box with only "OK" is written to standard error and the run
// goes on; a question or an error is written there too and ends the program with exit code 2,
// after what must not outlive it is undone.

#include "ProgramExit.h"
#include "ScopedProgramExit.h"
#include "UnattendedRun.h"
#include "UserInteraction.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Swaps the process-wide interaction handler for the unattended one for the length of a test, so
// the tests reach it through UserInteraction::current() as any caller would.
class Unattended : public ::testing::Test {
protected:
    Unattended() : previous(UserInteraction::exchange(std::make_unique<UnattendedInteraction>())) {}
    // The body runs before the members are destroyed, so the former handler is back in place while
    // exit still exists.
    ~Unattended() override { UserInteraction::exchange(std::move(previous)); }

    using Button = UserInteraction::Button;
    // Static because the lambdas in the questions table below capture nothing and so have no
    // fixture object to call it on.
    static UserInteraction::Message Box(QList<Button> Buttons, UserInteraction::Kind Kind = UserInteraction::Kind::Information)
    {
        // The bare \r in the text is deliberate: the expected output has \n in its place.
        return {Kind, QStringLiteral("Information"), QStringLiteral("Die Demodaten\rwurden angelegt."), std::move(Buttons),
                Button::None};
    }

    std::unique_ptr<UserInteraction> previous;
    ScopedProgramExit exit;
};

TEST_F(Unattended, ABoxWithOnlyOkIsWrittenToStandardErrorAndTheRunGoesOn)
{
    // An empty button list must count as a box with only "OK": it too is answered with Ok.
    for (const QList<Button> &buttons : {QList<Button>{Button::Ok}, QList<Button>{}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(UserInteraction::current().ask(Box(buttons)), Button::Ok);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Information: Die Demodaten\nwurden angelegt.\n");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(UserInteraction::current().ask(Box(buttons, UserInteraction::Kind::Warning)), Button::Ok);
        // Same text as for Kind::Information: the prefix is the box's title, not its kind.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Information: Die Demodaten\nwurden angelegt.\n");
    }
}

TEST_F(Unattended, AQuestionOrAnErrorEndsTheProgramWith2AfterUndoingWhatMustNotOutliveIt)
{
    const struct {
        const char *name;
        std::function<void()> ask;
    } questions[] = {
        {"Ja/Nein", [] { UserInteraction::current().ask(Box({Button::Yes, Button::No})); }},
        {"OK/Abbrechen", [] { UserInteraction::current().ask(Box({Button::Ok, Button::Cancel})); }},
        {"Fehler", [] { UserInteraction::current().ask(Box({Button::Ok}, UserInteraction::Kind::Error)); }},
        {"Auswahl",
         [] {
             // The index already points at the only item, yet the choice must still end the run
             // instead of taking it.
             int index = 0;
             UserInteraction::current().chooseItem(QStringLiteral("Region"), QStringLiteral("Bitte wählen Sie Ihre Region aus:"),
                                                   {QStringLiteral("Bayern")}, index);
         }},
    };
    for (const auto &question : questions) {
        int undone = 0;
        // Registered anew for each question and declared after undone, which it captures by
        // reference, so it is destroyed first.
        const BeforeProgramEnd undo([&] { ++undone; });
        ::testing::internal::CaptureStderr();
        try {
            question.ask();
            // Not fatal, so control still reaches GetCapturedStderr below; a capture left open
            // would make the next CaptureStderr abort.
            ADD_FAILURE() << question.name << ": the run went on";
        } catch (const EProgramEnded &e) {
            EXPECT_EQ(e.ExitCode, UnattendedExitCode) << question.name;
        }
        EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty()) << question.name;
        // Read while undo is still in scope, so the 1 comes from the program's end, not from
        // leaving the loop body.
        EXPECT_EQ(undone, 1) << question.name;
    }
}

}  // namespace
