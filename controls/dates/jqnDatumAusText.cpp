/*
 * Completes a typed day, or day and month, to a date on the wanted side of today. DatumAusText
 * trims the text and hands it to complete, which goes by the separators to tell a full date, a day
 * with a month and a day alone apart, and checks its candidates with DatumAufRichtigerSeite. When
 * complete fails, GermanFormat::parseDate has the last word.
 */
#include "jqnDatumAusText.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "vz7_str.h"

#include <QDate>

namespace {

// The short date format of the program (fixed German, never the machine's locale).
const QString KurzesDatumsformat = QStringLiteral("dd.mm.yyyy");

TDateTime today()
{
    return Clocks::now().datePart();
}

bool toInt(const QString &text, int &value)
{
    return GermanFormat::tryParseInt(text, value);
}

// Steps 3 and 4 of the completion; false when the text cannot be completed.
bool complete(const QString &text, bool inFuture, TDateTime &result)
{
    const QChar sep = GermanFormat::DateSeparator;
    const QDate now = today().toDate();

    const qsizetype first = text.indexOf(sep);
    if (first >= 0) {
        if (text.indexOf(sep, first + 1) >= 0)
            return GermanFormat::tryParseDate(text, result);
        int a = 0;
        int b = 0;
        if (!toInt(text.left(first), a) || !toInt(text.mid(first + 1), b))
            return false;
        const int month = MonatVorTag() ? a : b;
        const int day = MonatVorTag() ? b : a;
        const QDate date(now.year(), month, day);
        // A day the month lacks this year, such as 29.2 in 2025, is not completed and goes to the
        // fallback in DatumAusText.
        if (!date.isValid())
            return false;
        result = TDateTime::fromDate(date);
        // On 20.03.2024 "15.3" towards the future gives 15.03.2025. addYears turns 29 February
        // into the 28th when the new year has no such day.
        if (!DatumAufRichtigerSeite(result, inFuture))
            result = TDateTime::fromDate(date.addYears(inFuture ? 1 : -1));
        return true;
    }

    int day = 0;
    if (!toInt(text, day) || day < 1 || day > 31)
        return false;
    int year = now.year();
    int month = now.month();
    // Every day 1-31 occurs within two months; the bound only guards the loop.
    for (int step = 0; step < 24; ++step) {
        const QDate date(year, month, day);
        // On 10 April a future "31" skips April, which has no such day, and gives 31 May.
        if (date.isValid() && DatumAufRichtigerSeite(TDateTime::fromDate(date), inFuture)) {
            result = TDateTime::fromDate(date);
            return true;
        }
        month += inFuture ? 1 : -1;
        if (month > 12) {
            month = 1;
            ++year;
        } else if (month < 1) {
            month = 12;
            --year;
        }
    }
    return false;
}

}  // namespace

TDateTime DatumAusText(const QString &Text, bool InFuture)
{
    QString t = TrimControlChars(Text);
    while (!t.isEmpty() && (t.back() == u' ' || t.back() == GermanFormat::DateSeparator))
        t.chop(1);
    TDateTime result;
    if (complete(t, InFuture, result))
        return result;
    // Takes the untrimmed Text, so that an error names what was typed.
    return GermanFormat::parseDate(Text);
}

bool MonatVorTag()
{
    const QString format = KurzesDatumsformat.toLower();
    for (QChar c : format) {
        if (c == u'd')
            return false;
        if (c == u'm')
            return true;
    }
    return false;
}

bool DatumAufRichtigerSeite(TDateTime Date, bool InFuture)
{
    // Whole day numbers are compared, and today itself counts as right in both directions.
    const int day = Date.days();
    const int now = today().days();
    return day == now || (InFuture && day > now) || (!InFuture && day < now);
}
