/*
 * Binds each replaceable file-name call directly to its system function, so results and errno
 * reach the caller unchanged.
 */
#include "FileNameCalls.h"

#include <cstdio>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

FileNameCalls SystemFileNameCalls()
{
    FileNameCalls calls;
    calls.CreateExclusive = [](const char *Path) {
        return ::open(Path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    };
    calls.Rename = [](const char *From, const char *To) { return std::rename(From, To); };
    calls.RenameNoReplace = [](const char *From, const char *To) {
        return ::renameat2(AT_FDCWD, From, AT_FDCWD, To, RENAME_NOREPLACE);
    };
    calls.Link = [](const char *From, const char *To) { return ::link(From, To); };
    calls.Unlink = [](const char *Path) { return ::unlink(Path); };
    return calls;
}

FileNameCalls &FileNames()
{
    // Built on first use and shared by the whole process: an assignment through the reference
    // changes the calls for every later user.
    static FileNameCalls calls = SystemFileNameCalls();
    return calls;
}
