#include "ProgramExit.h"

#include <cstdlib>
#include <utility>

namespace {

ProgramTerminator &terminator()
{
    static ProgramTerminator current;
    return current;
}

}  // namespace

void EndProgram(int ExitCode)
{
    if (const ProgramTerminator &replaced = terminator())
        replaced(ExitCode);
    // The default, and the end when a replaced terminator returns after all.
    std::exit(ExitCode);
}

ProgramTerminator SetProgramTerminator(ProgramTerminator Terminator)
{
    return std::exchange(terminator(), std::move(Terminator));
}
