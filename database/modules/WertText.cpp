#include "WertText.h"

#include "GermanFormat.h"

QString BetragWertText(Currency Value)
{
    QString text = GermanFormat::formatCurrency(Value, 4, false);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(GermanFormat::DecimalSeparator))
        text.chop(1);
    return text;
}
