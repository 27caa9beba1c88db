#pragma once

#include "Currency.h"

#include <QString>

// The text in which settings and extra values store an amount: the shortest German decimal
// text, without thousands separator ("12,5" for 12,50; "12" for 12,00; "-0,25").
QString BetragWertText(Currency Value);
