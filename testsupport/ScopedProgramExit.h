#pragma once

#include "ProgramExit.h"

// For a scope, EndProgram throws EProgramEnded (with the exit code) instead of ending the test
// program; the terminator before is put back at the end.
//   ScopedProgramExit exit;
//   try { Run(); FAIL(); } catch (const EProgramEnded &e) { EXPECT_EQ(e.ExitCode, 1); }
class ScopedProgramExit {
public:
    ScopedProgramExit()
        : m_previous(SetProgramTerminator([](int Code) { throw EProgramEnded(Code); }))
    {
    }
    ~ScopedProgramExit() { SetProgramTerminator(std::move(m_previous)); }
    ScopedProgramExit(const ScopedProgramExit &) = delete;
    ScopedProgramExit &operator=(const ScopedProgramExit &) = delete;

private:
    ProgramTerminator m_previous;
};
