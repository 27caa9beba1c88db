#pragma once

// The bytes this thread has asked the C library's allocator for (malloc, calloc, realloc) since
// it began: a measure of work that does not rest on the code under test counting its own.
// Every QString and QByteArray takes its memory there, so a text encoded once per removed
// character shows as work that grows with the square of its length.
//
//   const qsizetype before = AllocatedBytes();
//   ... work ...
//   const qsizetype work = AllocatedBytes() - before;

#include <QtGlobal>

qsizetype AllocatedBytes();
