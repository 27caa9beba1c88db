/*
 * Turns the pages of a report into lines of text, and replaces two print hooks of LaufDruck for
 * the lifetime of an object, whose destructor sets them to null.
 */
#include "DruckText.h"

#include "LaufDruck.h"
#include "ReportWriter.h"

#include <QMap>

QStringList DruckText(const ReportWriter &Report)
{
    QStringList texte;
    for (const ReportPage &seite : Report.Document().Pages) {
        // The maps sort by top, then left. Heights must be exactly equal to share a line, and a
        // later text at the same position replaces the earlier.
        QMap<double, QMap<double, QString>> zeilen;
        for (const ReportItem &item : seite.Items)
            if (item.kind == ReportItem::Kind::Text && !item.Text.trimmed().isEmpty())
                zeilen[item.Rect.top()][item.Rect.left()] = item.Text;
        for (const auto &zeile : zeilen)
            texte << zeile.values().join(u'|');
    }
    return texte;
}

LaufDruckAttrappe::LaufDruckAttrappe()
{
    LaufDruck::Titelbalken = [](ReportWriter &Report, const QString &Text) {
        Report.PrintLn(u'[' + Text.trimmed().split(u'\t').join(QStringLiteral(" / ")) + u']');
    };
    LaufDruck::Druckbreite = [](const ReportWriter &) { return 257.0; };
}

LaufDruckAttrappe::~LaufDruckAttrappe()
{
    LaufDruck::Titelbalken = nullptr;
    LaufDruck::Druckbreite = nullptr;
}
