#pragma once

#include <QString>

struct zip_error;

// libzip's error (its own code and the system's error number behind it) in German, for the
// messages of the archive readers and writers: libzip's own texts are English.
QString ZipErrorText(zip_error *Error);
QString ZipErrorTextForCode(int ZipCode);
