#include "FileNameCalls.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

FileNameCalls SystemFileNameCalls()
{
    FileNameCalls calls;
    calls.Rename = [](const char *From, const char *To, unsigned Flags) {
        return ::renameat2(AT_FDCWD, From, AT_FDCWD, To, Flags);
    };
    calls.Link = [](const char *From, const char *To) { return ::link(From, To); };
    calls.Unlink = [](const char *Path) { return ::unlink(Path); };
    calls.CreateExclusive = [](const char *Path) {
        return ::open(Path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    };
    return calls;
}

FileNameCalls &FileNames()
{
    static FileNameCalls calls = SystemFileNameCalls();
    return calls;
}
