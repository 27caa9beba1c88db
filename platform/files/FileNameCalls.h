#pragma once

// The file-system calls by which a file written under a temporary name beside its place takes
// its name there (a payment run's bank file). Each returns what the system call returns and
// leaves its errno. A test puts in calls that answer as a share does, or that end the process
// between two of them.

#include <functional>

struct FileNameCalls {
    // Creates Path, readable and writable by its owner only, unless it exists: the open
    // descriptor, or -1.
    std::function<int(const char *Path)> CreateExclusive;
    // Renames From to To, replacing a file To.
    std::function<int(const char *From, const char *To)> Rename;
    // Renames From to To unless a file To exists, in one step (renameat2 RENAME_NOREPLACE):
    // EEXIST when To exists; a file system that cannot (a share) answers EINVAL or the like.
    std::function<int(const char *From, const char *To)> RenameNoReplace;
    // Gives the file From the second name To unless a file To exists (link): EEXIST when To
    // exists; a share may refuse hard links (EPERM).
    std::function<int(const char *From, const char *To)> Link;
    std::function<int(const char *Path)> Unlink;
};

// The system's calls.
FileNameCalls SystemFileNameCalls();
// The calls in use; a test assigns its own and puts SystemFileNameCalls() back.
FileNameCalls &FileNames();
