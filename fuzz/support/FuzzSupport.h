#pragma once

// What the fuzz targets share. A target calls the routine as the program does; the program's
// own exceptions (Exception and everything derived from it, FbError included) are expected
// outcomes of hostile input, anything else escapes and counts as a fault. Broken promises are
// reported with FUZZ_CHECK, which aborts so that both libFuzzer and the replay see a crash.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Prepares the process once (an application object, German texts, headless interaction)
// and gives every input a fresh headless interaction, so that recorded messages do not pile
// up over millions of runs.
void FuzzBegin();

// The input as bytes and as text read the common ways.
inline QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}
QString FuzzLatin1(const uint8_t *data, size_t size);
QString FuzzUtf8(const uint8_t *data, size_t size);

// Runs the call and swallows the program's own exceptions; true when it returned normally. Any
// other exception (a library's, as std::out_of_range) fails with its text.
template <typename Call>
bool FuzzExpected(Call &&call);

[[noreturn]] void FuzzFail(const char *file, int line, const char *condition, const QString &detail);

#define FUZZ_CHECK(condition, detail)                                  \
    do {                                                               \
        if (!(condition))                                              \
            FuzzFail(__FILE__, __LINE__, #condition, (detail));        \
    } while (false)

// A scratch folder of its own for the process, emptied for every input.
QString FuzzScratchFolder();

#include "Exceptions.h"

#include <exception>

template <typename Call>
bool FuzzExpected(Call &&call)
{
    try {
        call();
        return true;
    } catch (const Exception &) {
        return false;
    } catch (const std::exception &e) {
        FuzzFail(__FILE__, __LINE__, "not the program's own exception", QString::fromLocal8Bit(e.what()));
    } catch (...) {
        FuzzFail(__FILE__, __LINE__, "not the program's own exception", QStringLiteral("of unknown type"));
    }
}
