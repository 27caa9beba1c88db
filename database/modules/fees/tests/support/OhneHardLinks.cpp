#include "OhneHardLinks.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

bool OhneHardLinks = false;

// These take the C library's place for every caller in the test program, Qt included.
extern "C" int linkat(int VonOrdner, const char *Von, int NachOrdner, const char *Nach, int Flags) noexcept
{
    if (OhneHardLinks) {
        errno = EPERM;
        return -1;
    }
    return int(::syscall(SYS_linkat, VonOrdner, Von, NachOrdner, Nach, Flags));
}

extern "C" int link(const char *Von, const char *Nach) noexcept
{
    return linkat(AT_FDCWD, Von, AT_FDCWD, Nach, 0);
}
