/*
 * Turns a day record into the hint, colours and counts used by the grids built on this class; a
 * descendant empties the counters before counting the days of a new period.
 */
#include "TvzkTagesGrid.h"

void TvzkTagesGrid::TagesHint(const TvzkKalenderTagRecord &Tag, QString &Text)
{
    Text = Tag.DateText + u';' + Tag.WeekdayLong.trimmed() + u';';
    if (Tag.IsHoliday)
        Text += Tag.HolidayName + u';';
    Text += QStringLiteral("Kalenderwoche ") + Tag.WeekText;
}

void TvzkTagesGrid::Tagesfarben(const TvzkKalenderTagRecord &Tag, int &Vordergrund, int &Hintergrund) const
{
    if (Tag.IsHoliday) {
        Hintergrund = FarbeFeiertagHG;
        Vordergrund = FarbeFeiertagVG;
    } else if (Tag.IsSunday) {
        Hintergrund = FarbeSonntagHG;
        Vordergrund = FarbeSonntagVG;
    } else if (Tag.IsSaturday) {
        Hintergrund = FarbeSamstagHG;
        Vordergrund = FarbeSamstagVG;
    }
}

void TvzkTagesGrid::ZaehlerLeeren()
{
    FAnzTage = FAnzWerktage = FAnzSonntage = FAnzFeiertage = FAnzSamstage = 0;
}

void TvzkTagesGrid::ZaehleTag(const TvzkKalenderTagRecord &Tag)
{
    ++FAnzTage;
    // The flags are added independently: a holiday on a Sunday raises both counters, so the kinds
    // can exceed FAnzTage in sum.
    FAnzFeiertage += Tag.IsHoliday;
    FAnzSamstage += Tag.IsSaturday;
    FAnzSonntage += Tag.IsSunday;
    FAnzWerktage += Tag.IsWorkingDay;
}
