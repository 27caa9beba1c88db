#pragma once

#include "Exceptions.h"

#include <functional>

// Ends the program with an exit code where a failure leaves nothing to go on with (a database
// that cannot be opened at start-up). Every such end goes through EndProgram, so that tests
// replace the terminator and observe the code instead of losing the test program.
[[noreturn]] void EndProgram(int ExitCode);

// The terminator EndProgram calls; it must not return (the default calls std::exit). An empty
// function restores the default. Returns the one replaced.
using ProgramTerminator = std::function<void(int ExitCode)>;
ProgramTerminator SetProgramTerminator(ProgramTerminator Terminator);

// Work that must not outlive an end through EndProgram (a half-made database): while the object
// lives, EndProgram runs Undo before the program ends, the newest first, each once. An exception
// leaving Undo is dropped, so that the program still ends.
class BeforeProgramEnd {
public:
    explicit BeforeProgramEnd(std::function<void()> Undo);
    ~BeforeProgramEnd();
    BeforeProgramEnd(const BeforeProgramEnd &) = delete;
    BeforeProgramEnd &operator=(const BeforeProgramEnd &) = delete;

private:
    friend void EndProgram(int ExitCode);
    std::function<void()> m_undo;
};

// What a test's terminator throws: the program would have ended with ExitCode.
class EProgramEnded : public Exception {
public:
    explicit EProgramEnded(int Code)
        : Exception(QStringLiteral("Programmende mit Code %1").arg(Code)), ExitCode(Code) {}
    const int ExitCode;
};
