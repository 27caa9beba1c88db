#pragma once

// A file system that refuses hard links with EPERM, as some shares do, where a test turns it
// on: every link the program makes (Qt's own for a temporary file as well) is refused. Off, the
// system's calls answer.
extern bool OhneHardLinks;
