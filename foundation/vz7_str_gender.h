#pragma once

#include <QString>

// Gender codes ("M", "W", "D", "X") and coded salutation lines. A salutation is stored as a
// code followed by the name ("SGH Müller") and expanded only when a letter is printed.

// The salutation codes and their expansions, in the order of expansion.
extern const QString AnredeCodes[5];       // "SGH", "SGF", "SGDH", "SGX", "SGE"
extern const QString AnredeExpansions[5];  // "Sehr geehrter Herr", ...

// True when the upper-cased text is exactly "M", respectively "W".
bool IsMaennlich(const QString &Code);
bool IsWeiblich(const QString &Code);
// By the first character, either case: "divers", "männlich", "weiblich", "ohne Angabe";
// empty for anything else.
QString GeschlechtText(const QString &Code);
// By the first character, upper case only: "männlich" for M, "weiblich" for W, else empty.
QString GeschlechtTextMW(const QString &Code);
// The gender code of a free-form text (trimmed, ignoring case): W, WEIBLICH, FEMALE, MUTTER
// give "W"; M, MAENNLICH, MÄNNLICH, MALE, VATER give "M"; X and D give themselves; anything
// else empty.
QString NormalizeGeschlecht(const QString &Text);
bool IsWeiblichText(const QString &Text);
bool IsMaennlichText(const QString &Text);
// "SGH  " + Name for a gender starting with "M", "SGF  " + Name for "W" (upper case only);
// otherwise, and for an empty name, "SGDH ".
QString AnredeCodeFor(const QString &Gender, const QString &Name);
// Switches the code of a stored salutation line to Code ("SGH " or "SGF ") when the gender
// of an address changes; a line without a known code stays. A switched line keeps a
// trailing blank.
QString SwitchAnredeCode(const QString &Code, const QString &Anrede, const QString &Name);
// Every code replaced by its expansion (case-sensitive); an empty text is "SGDH ".
QString ExpandAnredeCode(const QString &Anrede);
