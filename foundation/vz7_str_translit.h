#pragma once

#include <QChar>
#include <QString>

// Converters for texts that leave the program in a restricted alphabet (payment files,
// accounting exports, file names) and for texts that come in needing cleaning (rich-text memo
// fields, UTF-8 bytes read as single bytes, names typed in any case). Character sets hold
// codes 0-255 of Windows-1252; a character above 255 is never a member.

// First character upper-cased; every later one lower-cased after a name letter (A-Z, a-z,
// Ä, Ö, Ü, ä, ö, ü) and upper-cased after anything else ("hans-peter müller" gives
// "Hans-Peter Müller", "straße" gives "StraßE").
QString NameCase(const QString &Text);
// 0 digits; 1 letters A-Z, a-z, Ä, Ö, Ü, ä, ö, ü, ß; 2 any other code from 65 to 254;
// 3 everything else (codes below 65, above 254).
int CharClass(QChar C);
// For SEPA and DTAUS files: trimmed, upper-cased, Ä/Ö/Ü/ß as AE/OE/UE/SS, then every
// character outside blank, $ % & * + , - . / 0-9 A-Z becomes a blank.
QString ToBankText(const QString &Text);
// Umlauts as ae/oe/ue/Ae/Oe/Ue, ß as "sz", then codes below 32 and from 128 on become "_".
QString ToAsciiText(const QString &Text);
// The characters taken as the bytes of a UTF-8 text (through Windows-1252) and decoded;
// characters Windows-1252 cannot hold come back as "?". A text that is not valid UTF-8 comes
// back unchanged.
QString Utf8ToAnsiText(const QString &Text);
// Every character with a code up to 255 that is not a file-name character (blank, $, -,
// 0-9, @, _, ~ and the letters) becomes FillChar; characters above 255 stay.
QString ReplaceUnsafeChars(const QString &Text, QChar FillChar);
// ReplaceUnsafeChars with "_", blanks as "_", then "__" as "_" in one pass. A point is unsafe:
// pass the name without extension.
QString SafeFileName(const QString &Text);
// The text of one RTF control word (backslash included): a hex escape \'xx gives its
// Windows-1252 character, \uN the character N, \par CR LF; any other word gives nothing.
QString RtfEscapeToText(const QString &Word);
// The plain text of RTF: nested groups (font and colour tables) are dropped, control words
// decoded with RtfEscapeToText, other characters kept when printable ASCII. A \uN escape
// skips its one substitute character.
QString RtfToPlainText(const QString &Rtf);
