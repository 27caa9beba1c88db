#pragma once

#include <QString>

// Upper and lower case of a text, one UTF-16 character at a time (QChar::toUpper and
// QChar::toLower), so that the result is always as long as the text: "ß" stays "ß" where
// QString::toUpper would make "SS", and positions found in the mapped text hold in the
// original. Names, keys and search texts that the program compares or stores upper-cased go
// through these, never through QString::toUpper or QString::toLower. The mapping does not
// depend on the machine's locale; characters outside the Basic Multilingual Plane (surrogate
// pairs) stay as they are.
QString UpperChars(const QString &Text);
QString LowerChars(const QString &Text);
