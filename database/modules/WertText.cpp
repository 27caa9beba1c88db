#include "WertText.h"

#include "vz7_str_numbers.h"

QString BetragWertText(Currency Value)
{
    // The stored text is the one a typed money edit shows.
    return CurrToStr(Value);
}
