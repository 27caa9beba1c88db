#pragma once

// Internal to the schema engine: small helpers shared by its source files.

// UpperChars (upper case character by character, so the length never changes) is the
// program's one case mapping in core.
#include "CaseMap.h"
