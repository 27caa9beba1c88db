#pragma once

#include <functional>

// Runs Body with the process's locale set as a user with LANG=Lang would have it (LANG and
// LC_ALL, the C library's locale and Qt's default locale), then puts everything back. For the
// tests that an export writes the same bytes under "C" and "en_US.UTF-8". Raises
// std::runtime_error when the machine lacks the locale.
void MitLocale(const char *Lang, const std::function<void()> &Body);
