#pragma once

#include <QString>

class FbRowBuffer;

// What a chart file shows: the file, its captions and number format, the fields of the rows
// that give name, value and colour of a bar, and the grouping of small bars into a rest bar.
struct Tvzk_FusionCharts_1 {
    QString DateiName;
    QString Caption;
    QString XAchse;
    QString YAchse;
    int ShowNames = 1;
    int DecimalPrecision = 2;
    int FormatNumberScale = 0;
    QString NameFeld;
    QString WertFeld;
    QString FarbFeld;       // empty: the palette
    int SchwellwertProzent = 0;  // 0 or less: every row is a bar of its own
    int RestFarbe = 0;       // 0: the palette's next colour
    QString RestName;
};

// Writes the rows of a data set as a chart description in the XML dialect of FusionCharts:
// one graph element, one set element per bar, and a rest bar of the rows whose value (by
// amount) lies at or below the threshold. The file is ASCII (other characters as character
// references), lines end with CR LF, attribute values are single-quoted and escaped.
class Tam_FusionChartsCom {
public:
    // Writes the file (an existing one is overwritten); the rows are left on their last one.
    // Throws with a German message when the file cannot be written.
    void WriteChart(FbRowBuffer &DataSet, const Tvzk_FusionCharts_1 &Request);
};

Tam_FusionChartsCom &am_FusionChartsCom();
