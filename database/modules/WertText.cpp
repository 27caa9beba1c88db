#include "WertText.h"

#include "jqnEdit.h"

QString BetragWertText(Currency Value)
{
    // The stored text is the one a typed money edit shows.
    return CurrToStr(Value);
}
