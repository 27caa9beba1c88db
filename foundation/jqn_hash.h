#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The password hash stored for users ("PASSWORT" of the user addresses) and for the
// administrator password. Stored values depend on every detail of this function, so it must
// stay bit-identical; it is not a cryptographic hash.

// Hash of a text over its Windows-1252 bytes (characters outside the code page count as '?').
// The empty text gives -955661687, the mark of a user without a password.
qint32 HashStr(const QString &text);

// The byte-level hash behind HashStr: Result receives the 32-bit value.
void HashBytes(quint32 &result, const char *data, qsizetype length);

// The mixing step on a state of four 32-bit words (a, b, c, d).
void HashMix(std::array<quint32, 4> &state);
