#include "ProgramExit.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

ProgramTerminator &terminator()
{
    static ProgramTerminator current;
    return current;
}

std::vector<BeforeProgramEnd *> &beforeEnd()
{
    static std::vector<BeforeProgramEnd *> registered;
    return registered;
}

}  // namespace

BeforeProgramEnd::BeforeProgramEnd(std::function<void()> Undo) : m_undo(std::move(Undo))
{
    beforeEnd().push_back(this);
}

BeforeProgramEnd::~BeforeProgramEnd()
{
    std::erase(beforeEnd(), this);
}

void EndProgram(int ExitCode)
{
    // Taken out first: an Undo that ends the program itself does not run the others twice.
    for (std::vector<BeforeProgramEnd *> undo = std::exchange(beforeEnd(), {}); !undo.empty(); undo.pop_back()) {
        try {
            undo.back()->m_undo();
        } catch (const std::exception &) {
            // The program ends anyway.
        }
    }
    if (const ProgramTerminator &replaced = terminator())
        replaced(ExitCode);
    // The default, and the end when a replaced terminator returns after all.
    std::exit(ExitCode);
}

ProgramTerminator SetProgramTerminator(ProgramTerminator Terminator)
{
    return std::exchange(terminator(), std::move(Terminator));
}
