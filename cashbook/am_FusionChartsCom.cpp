/*
 * Turns the rows of a data set into a chart description and stores it as a text file. WriteChart
 * walks the rows twice: the first pass adds up the amounts to find the threshold, the second makes
 * each row a bar or adds it to the rest. The lines are gathered in memory, with helpers escaping
 * text and formatting colours, and reach the disk only at the end.
 */
#include "am_FusionChartsCom.h"

#include "Currency.h"
#include "Exceptions.h"
#include "FbRowBuffer.h"
#include "SingleInstances.h"
#include "vz7_str_numbers.h"

#include <QFile>
#include <QSaveFile>

namespace {

const char *const Palette[12] = {"AFD8F8", "F6BD0F", "8BBA00", "FF8E46", "008E8E", "D64646",
                                 "8E468E", "588526", "B3AA00", "008ED6", "9D080D", "A186BE"};

// The text as a single-quoted attribute value: markup characters and quotes escaped, every
// character outside ASCII as a character reference, so the file reads the same in any code
// page.
QString Attribut(const QString &Text)
{
    // The quotes are part of the result, so callers append it right after the equals sign: A&ü
    // becomes 'A&amp;&#252;'.
    QString out;
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                out += QStringLiteral("&#%1;").arg(c.unicode());
            else
                out += c;
        }
    }
    return u'\'' + out + u'\'';
}

QString Farbe(int Wert)
{
    // The mask keeps the low 24 bits, so a negative number cannot grow past six digits: 255 gives
    // 0000FF, -1 gives FFFFFF.
    return QStringLiteral("%1").arg(Wert & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString SetZeile(const QString &Name, Currency Wert, const QString &Farbe)
{
    return QStringLiteral("<set name=") + Attribut(Name) + QStringLiteral(" value=") + Attribut(CurrToPointStr(Wert)) +
           QStringLiteral(" color=") + Attribut(Farbe) + QStringLiteral(" />");
}

Currency Betrag(Currency C)
{
    return C < Currency() ? -C : C;
}

}  // namespace

void Tam_FusionChartsCom::WriteChart(FbRowBuffer &DataSet, const Tvzk_FusionCharts_1 &Request)
{
    Currency summe;
    for (DataSet.first(); !DataSet.eof(); DataSet.next())
        summe += Betrag(DataSet.field(Request.WertFeld).asCurrency());
    // Without a threshold no row is grouped into the rest.
    const bool gruppieren = Request.SchwellwertProzent > 0;
    // With a sum of 200.00 and 5 percent the limit is 10.00, and a row of exactly 10.00 or -10.00
    // still goes into the rest.
    const Currency grenze = Currency::fromDouble(summe.toDouble() * Request.SchwellwertProzent / 100.0);

    QStringList zeilen;
    zeilen << QStringLiteral("<graph caption=") + Attribut(Request.Caption) + QStringLiteral(" xAxisName=") +
                  Attribut(Request.XAchse) + QStringLiteral(" yAxisName=") + Attribut(Request.YAchse) +
                  QStringLiteral(" showNames=") + Attribut(QString::number(Request.ShowNames)) +
                  QStringLiteral(" decimalSeparator=',' thousandSeparator='.' rotateNames='1' decimalPrecision=") +
                  Attribut(QString::number(Request.DecimalPrecision)) + QStringLiteral(" formatNumberScale=") +
                  Attribut(QString::number(Request.FormatNumberScale)) + u'>';
    int balken = 0;
    Currency rest;
    bool mitRest = false;
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        const Currency wert = DataSet.field(Request.WertFeld).asCurrency();
        if (gruppieren && Betrag(wert) <= grenze) {
            rest += wert;
            mitRest = true;
            continue;
        }
        // Only rows with a bar of their own are counted, so grouped rows use up no palette colour;
        // the thirteenth bar starts again with the first one.
        const QString farbe = Request.FarbFeld.isEmpty() ? QString::fromLatin1(Palette[balken % 12])
                                                         : Farbe(DataSet.field(Request.FarbFeld).asInt());
        zeilen << SetZeile(DataSet.field(Request.NameFeld).asText(), wert, farbe);
        ++balken;
    }
    // Grouped rows keep their signs, so 3.00 and -3.00 cancel out and leave no rest bar.
    if (mitRest && !rest.isZero())
        zeilen << SetZeile(Request.RestName, rest,
                           Request.RestFarbe ? Farbe(Request.RestFarbe) : QString::fromLatin1(Palette[balken % 12]));
    zeilen << QStringLiteral("</graph>");
    // Done before the file is opened, so the rows stand on the last one even when writing throws.
    DataSet.last();

    // QSaveFile replaces the target only in commit, so a failed run leaves an existing chart as it
    // was; commit also fails after an earlier write error.
    QSaveFile datei(Request.DateiName);
    if (!datei.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(Request.DateiName));
    for (const QString &z : zeilen)
        datei.write(z.toLatin1() + "\r\n");
    if (!datei.commit())
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(Request.DateiName));
}

Tam_FusionChartsCom &am_FusionChartsCom()
{
    return SingleInstance<Tam_FusionChartsCom>::get();
}
