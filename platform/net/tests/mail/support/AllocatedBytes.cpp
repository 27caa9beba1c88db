#include "AllocatedBytes.h"

#include <cstddef>

// The test program's own malloc, calloc and realloc count and hand on to glibc's; free and the
// aligned allocations stay glibc's, which takes back what these gave.
extern "C" {
void *__libc_malloc(size_t Size);
void *__libc_calloc(size_t Count, size_t Size);
void *__libc_realloc(void *Pointer, size_t Size);
}

namespace {

thread_local qsizetype t_allocatedBytes = 0;

}  // namespace

extern "C" void *malloc(size_t Size) noexcept
{
    t_allocatedBytes += qsizetype(Size);
    return __libc_malloc(Size);
}

extern "C" void *calloc(size_t Count, size_t Size) noexcept
{
    t_allocatedBytes += qsizetype(Count * Size);
    return __libc_calloc(Count, Size);
}

extern "C" void *realloc(void *Pointer, size_t Size) noexcept
{
    t_allocatedBytes += qsizetype(Size);
    return __libc_realloc(Pointer, Size);
}

qsizetype AllocatedBytes()
{
    return t_allocatedBytes;
}
