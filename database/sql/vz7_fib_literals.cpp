// vz7_fib: SQL literals and period conditions.

#include "vz7_fib.h"

#include "vz7_date.h"
#include "vz7_str_numbers.h"

namespace {

// Turns dates, times and amounts into SQL literals and builds conditions on date and amount
// fields; it returns text and runs nothing itself. The period conditions read a period as a start
// field and an end field, count both days as part of it and take a NULL end as still open. Their
// dates pass through this helper, which wraps the day in double quotes, so a change of quote or
// format here reaches all of them. Field names go into the SQL as passed.
// SQLWhereOverlappingPeriod joins the smaller conditions into a complete WHERE clause.
QString D(TDateTime date)
{
    return DateToSQL(u'"', date);
}

QString extractMonth(const QString &field)
{
    return QStringLiteral("EXTRACT (MONTH FROM ") + field + u')';
}

QString extractDay(const QString &field)
{
    return QStringLiteral("EXTRACT (DAY FROM ") + field + u')';
}

}  // namespace

QString DateToSQL(QChar Quote, TDateTime Datum)
{
    const QDate date = Datum.datePart().toDate();
    return Quote + IntToStrZ4(date.year()) + u'/' + IntToStrZ2(date.month()) + u'/' + IntToStrZ2(date.day()) + Quote;
}

// The widths given to arg pad with blanks, not zeros: 5 March 2024, 09:05:07 becomes '2024/ 3/ 5
// 9: 5: 7', in single quotes and without fractions of a second.
QString DateTimeToSQL(TDateTime Zeitpunkt)
{
    const QDate date = Zeitpunkt.toDate();
    const QTime time = Zeitpunkt.toTime();
    return u'\'' + QStringLiteral("%1/%2/%3 %4:%5:%6")
                       .arg(date.year(), 4)
                       .arg(date.month(), 2)
                       .arg(date.day(), 2)
                       .arg(time.hour(), 2)
                       .arg(time.minute(), 2)
                       .arg(time.second(), 2)
         + u'\'';
}

QString CurrencyToSQL(Currency Value)
{
    return CurrToPointStr(Value);
}

QString SQLNotWithinAmount(const QString &FieldName, Currency Value)
{
    // The sign is removed because the minus for the lower bound is put in front as text; a
    // negative amount would give two minus signs, which start a comment in SQL. With Value -5 the
    // condition excludes everything between -5 and 5, while exactly 5 and -5 still match.
    const QString a = CurrencyToSQL(Value < Currency() ? -Value : Value);
    return QStringLiteral(" NOT (") + FieldName + u'<' + a + QStringLiteral(" AND ") + FieldName + QStringLiteral(">-")
         + a + u')';
}

QString SQLDateBetween(const QString &FieldName, TDateTime Von, TDateTime Bis)
{
    return QStringLiteral("(CAST(") + FieldName + QStringLiteral(" AS DATE) BETWEEN ") + D(Von) + QStringLiteral(" AND ")
         + D(Bis) + u')';
}

// The BETWEEN half can't match a period without an end, since a comparison with NULL is not true;
// the second half picks up those periods by their start alone.
QString SQLPeriodContainsDate(const QString &VonField, const QString &BisField, TDateTime Datum)
{
    return QStringLiteral("((") + D(Datum) + QStringLiteral(" BETWEEN ") + VonField + QStringLiteral(" AND ") + BisField
         + u')' + QStringLiteral("OR (") + D(Datum) + QStringLiteral(" >= ") + VonField + QStringLiteral(" AND ")
         + BisField + QStringLiteral(" IS NULL))");
}

QString SQLPeriodOverlapsMonth(const QString &VonField, const QString &BisField, TDateTime Datum)
{
    return SQLPeriodOverlapsRange(VonField, BisField, MonatAnfang(Datum), MonatEnde(Datum));
}

// Two periods overlap when each starts no later than the other ends. For 1 to 31 March, a period
// from 31 March to 5 April matches and one starting on 1 April does not.
QString SQLPeriodOverlapsRange(const QString &VonField, const QString &BisField, TDateTime Von, TDateTime Bis)
{
    return QStringLiteral("((") + VonField + QStringLiteral("<=") + D(Bis) + QStringLiteral(" AND ") + BisField
         + QStringLiteral(">=") + D(Von) + u')' + QStringLiteral(" OR (") + VonField + QStringLiteral("<=") + D(Bis)
         + QStringLiteral(" AND ") + BisField + QStringLiteral(" IS NULL))");
}

QString SQLPeriodOverlaps(const QString &VonField, const QString &BisField, TDateTime Von, TDateTime Bis)
{
    const QString &V = VonField;
    const QString &B = BisField;
    // Three cases are joined by OR: the period reaches over Bis, it reaches over Von, or it lies
    // wholly between them. The last group drops rows whose end lies before their start. No bracket
    // encloses both groups, so a caller who wants to negate the result must add one.
    return QStringLiteral("((") + V + QStringLiteral("<=") + D(Bis) + QStringLiteral(" AND (") + B + QStringLiteral(">=")
         + D(Bis) + QStringLiteral(" OR ") + B + QStringLiteral(" IS NULL))") + QStringLiteral(" OR ") + u'(' + B
         + QStringLiteral(">=") + D(Von) + QStringLiteral("AND (") + V + QStringLiteral("<=") + D(Von)
         + QStringLiteral(" OR ") + V + QStringLiteral(" IS NULL))") + QStringLiteral(" OR ") + u'(' + V
         + QStringLiteral(">=") + D(Von) + QStringLiteral("AND ") + B + QStringLiteral("<=") + D(Bis) + u')' + u')'
         + QStringLiteral(" AND ((") + V + QStringLiteral("<=") + B + QStringLiteral(") OR (") + B
         + QStringLiteral(" IS NULL))");
}

QString SQLDayMonthBetween(const QString &FieldName, TDateTime Von, TDateTime Bis)
{
    const QDate von = Von.datePart().toDate();
    const QDate bis = Bis.datePart().toDate();
    // Exactly one year: Bis is the day before Von's day and month in Bis's year.
    const QDate afterBis = bis.addDays(1);
    // For 15 March 2023 to 14 March 2024 every day of the year belongs to the range, yet the
    // same-month branch below would ask for a day >=15 and <=14 and find nothing. 1 January to 31
    // December does not match here, because the next day falls in another year, but the month
    // conditions below cover it fully.
    if (afterBis.year() == bis.year() && afterBis.month() == von.month() && afterBis.day() == von.day())
        return QStringLiteral("( NOT ") + FieldName + QStringLiteral(" IS NULL)");

    const QString &F = FieldName;
    const QString mV = QString::number(von.month());
    const QString dV = QString::number(von.day());
    const QString mB = QString::number(bis.month());
    const QString dB = QString::number(bis.day());
    if (von.month() == bis.month())
        return QStringLiteral(" (     ") + extractMonth(F) + u'=' + mV + QStringLiteral(" AND ") + extractDay(F)
             + QStringLiteral(">=") + dV + QStringLiteral(" AND ") + extractDay(F) + QStringLiteral("<=") + dB
             + QStringLiteral(" )");
    // This piece opens an outer bracket that only the piece called last closes, so both must be
    // used together.
    const QString first = QStringLiteral("( (   ") + extractMonth(F) + u'=' + mV + QStringLiteral(" AND ")
                        + extractDay(F) + QStringLiteral(">=") + dV + u')';
    const QString last = QStringLiteral(" (   ") + extractMonth(F) + u'=' + mB + QStringLiteral(" AND ") + extractDay(F)
                       + QStringLiteral("<=") + dB + u')' + QStringLiteral(" )");
    const QString orText = QStringLiteral(" OR ");
    // The range runs over New Year, so the full months lie in two stretches. From 15 November to
    // 10 February these are months above 11 and below 13, that is December, and months above 0 and
    // below 2, that is January.
    if (bis.month() < von.month())
        return first + orText + QStringLiteral(" (   ") + extractMonth(F) + u'>' + mV + QStringLiteral(" AND ")
             + extractMonth(F) + QStringLiteral("<13)") + orText + QStringLiteral(" (   ") + extractMonth(F)
             + QStringLiteral("> 0") + QStringLiteral(" AND ") + extractMonth(F) + u'<' + mB + u')' + orText + last;
    return first + orText + QStringLiteral(" (   ") + extractMonth(F) + u'>' + mV + QStringLiteral(" AND ")
         + extractMonth(F) + u'<' + mB + u')' + orText + last;
}

QString SQLWhereOverlappingPeriod(const QString &IDField, int ID, const QString &KeyField, int Key,
                                  const QString &VonField, const QString &BisField, TDateTime Von, TDateTime Bis)
{
    const QString head = QStringLiteral(" WHERE ") + IDField + QStringLiteral("<>") + QString::number(ID)
                       + QStringLiteral(" AND ") + KeyField + u'=' + QString::number(Key);
    // Testing whether the other period's ends fall inside the new one is not enough: for a new
    // period of 10 to 20 March, a stored 1 to 31 March has both ends outside and is found only by
    // the two SQLPeriodContainsDate tests.
    if (Bis.isSet())
        return head + QStringLiteral(" AND (") + SQLDateBetween(VonField, Von, Bis) + QStringLiteral(" OR ")
             + SQLDateBetween(BisField, Von, Bis) + QStringLiteral(" OR ")
             + SQLPeriodContainsDate(VonField, BisField, Von) + QStringLiteral(" OR ")
             + SQLPeriodContainsDate(VonField, BisField, Bis) + u')';
    // The new period is open: every other period that does not end before its start collides,
    // other open periods and later periods included.
    return head + QStringLiteral(" AND (") + BisField + QStringLiteral(" >= ") + D(Von) + QStringLiteral(" OR ")
         + BisField + QStringLiteral(" IS NULL)");
}
