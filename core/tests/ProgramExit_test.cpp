#include "ProgramExit.h"
#include "ScopedProgramExit.h"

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
