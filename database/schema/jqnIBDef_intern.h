#pragma once

// Internal to the schema engine: small helpers shared by its source files.

#include <QString>

// Upper case character by character, so the length never changes.
QString UpperChars(const QString &Text);
