/*
 * Tests how EndProgram ends the process and what it undoes first. Inside a ScopedProgramExit the
 * end arrives as an EProgramEnded exception carrying the code. BeforeProgramEnd objects register
 * the undo actions.
 */
#include "ProgramExit.h"
#include "ScopedProgramExit.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(ProgramExit, EndsThroughTheReplacedTerminatorWithItsCode)
{
    {
        ScopedProgramExit scope;
        try {
            EndProgram(1);
            FAIL() << "EndProgram returned";
        } catch (const EProgramEnded &e) {
            EXPECT_EQ(e.ExitCode, 1);
        }
    }
    // Outside the scope the default terminator is back: the process really ends.
    EXPECT_EXIT(EndProgram(3), ::testing::ExitedWithCode(3), "");
}

TEST(ProgramExit, UndoesWhatIsRegisteredNewestFirstOnceBeforeTheEnd)
{
    ScopedProgramExit scope;
    // Declared before the registrations, whose lambdas hold it by reference.
    QStringList undone;
    const BeforeProgramEnd gone([&] { undone << QStringLiteral("gone"); });
    {
        const BeforeProgramEnd first([&] { undone << QStringLiteral("first"); });
        // An action that throws must neither stop the older ones nor replace EProgramEnded.
        const BeforeProgramEnd failing([&] {
            undone << QStringLiteral("failing");
            throw Exception(QStringLiteral("kaputt"));
        });
        const BeforeProgramEnd last([&] { undone << QStringLiteral("last"); });
        {
            // Leaving this block withdraws the action, so "left" is missing from the list below.
            const BeforeProgramEnd left([&] { undone << QStringLiteral("left"); });
        }
        EXPECT_THROW(EndProgram(2), EProgramEnded);
        EXPECT_EQ(undone, (QStringList{"last", "failing", "first", "gone"}));
        // Each once: a second end finds nothing left to undo.
        EXPECT_THROW(EndProgram(2), EProgramEnded);
        EXPECT_EQ(undone.size(), 4);
    }
}
