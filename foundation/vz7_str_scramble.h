#pragma once

#include <QString>

// Scrambling of secret parameter values (mail and calendar passwords) with the parameter's own
// name as key. A plain XOR with a known key: it keeps values from being read at a glance,
// nothing more.
//
// Stored form: two upper-case hex digits per character, each the character's code XOR the
// key character's low byte, the key used cyclically. A text holding a character above code
// 255 cannot be stored that way; it is stored as "U" followed by the same hex form of its
// UTF-8 bytes, so that it comes back whole. Texts up to code 255 keep the plain hex form.

// The scrambled text; Text unchanged when Key is empty.
QString EncodeHexXorText(const QString &Text, const QString &Key);
// The plain text; Text unchanged when Key is empty; empty when Text is not in the scrambled
// form (a character that is not a hex digit). A trailing odd digit is ignored.
QString DecodeHexXorText(const QString &Text, const QString &Key);
// 0-9 for '0'-'9', 10-15 for 'A'-'F' and 'a'-'f', 255 for any other character.
int HexDigitValue(QChar C);
