/*
 * Builds the export texts with functions that keep no state between calls. Amounts are either
 * handed to GermanFormat or reduced to whole cents by Cent, which CentMitVorzeichen then pads and
 * signs. Dates and times are put together from their numeric parts, and the remaining functions
 * fit ready text into a field.
 */
#include "ExportFormat.h"

#include "GermanFormat.h"

#include <QDate>
#include <QTime>

namespace ExportFormat {

QString Betrag(Currency Wert)
{
    return GermanFormat::formatCurrency(Wert, 2, false);
}

QString BetragTausender(Currency Wert)
{
    return GermanFormat::formatCurrency(Wert, 2, true);
}

qint64 Cent(Currency Wert)
{
    const qint64 cent = Wert.toCents(Currency::Rounding::Truncate);
    return cent < 0 ? -cent : cent;
}

QString CentMitVorzeichen(Currency Wert, int Stellen)
{
    // The sign is decided after truncation too, so -0,004 gives zeros with "+" and not a negative
    // zero. Padding does not shorten: more digits than Stellen make the text longer.
    return QString::number(Cent(Wert)).rightJustified(Stellen, u'0')
        + (Wert < Currency() && Cent(Wert) != 0 ? u'-' : u'+');
}

QString Datum(TDateTime Wert, const QString &Muster)
{
    if (Wert.isZero())
        return QString();
    const QDate datum = Wert.toDate();
    QString text;
    for (qsizetype i = 0; i < Muster.size();) {
        const QChar c = Muster.at(i);
        qsizetype n = 1;
        // Takes a run of equal characters in one step. For d and m its length does not matter, for
        // y it picks two or four digits: "yymm" in March 2024 gives "2403".
        while (i + n < Muster.size() && Muster.at(i + n) == c)
            ++n;
        if (c == u'd')
            text += QString::number(datum.day()).rightJustified(2, u'0');
        else if (c == u'm')
            text += QString::number(datum.month()).rightJustified(2, u'0');
        else if (c == u'y')
            text += n >= 4 ? QString::number(datum.year()).rightJustified(4, u'0')
                           : QString::number(datum.year() % 100).rightJustified(2, u'0');
        else
            text += QString(n, c);
        i += n;
    }
    return text;
}

QString Uhrzeit(TDateTime Wert)
{
    if (Wert.isZero())
        return QString();
    const QTime zeit = Wert.toTime();
    return QStringLiteral("%1:%2:%3")
        .arg(zeit.hour(), 2, 10, QLatin1Char('0'))
        .arg(zeit.minute(), 2, 10, QLatin1Char('0'))
        .arg(zeit.second(), 2, 10, QLatin1Char('0'));
}

QString Feld(const QString &Wert, QChar Trenner, int MaxLaenge)
{
    qsizetype anfang = 0, ende = Wert.size();
    while (anfang < ende && Wert.at(anfang) == u' ')
        ++anfang;
    while (ende > anfang && Wert.at(ende - 1) == u' ')
        --ende;
    QString text = Wert.mid(anfang, ende - anfang);
    // Done after the trim, so a Trenner at either end stays behind as a blank.
    text.replace(Trenner, u' ');
    return MaxLaenge < 0 ? text : text.left(MaxLaenge);
}

QString Links(const QString &Wert, int Breite)
{
    return Wert.leftJustified(Breite, u' ', true);
}

QString RechtsNull(const QString &Wert, int Breite)
{
    return Wert.size() > Breite ? Wert.right(Breite) : Wert.rightJustified(Breite, u'0');
}

}  // namespace ExportFormat
