#pragma once

// What the calendar grid and the month grid share: the colours of the day kinds, their
// precedence, the hint of a day and the counters of the days shown.

#include "TvzkDrawGrid.h"
#include "vz7_date.h"

class TvzkTagesGrid : public TvzkDrawGrid {
    Q_OBJECT
public:
    using TvzkDrawGrid::TvzkDrawGrid;

    int FarbeFeiertagHG = PlanerFarben::clMaroon, FarbeFeiertagVG = PlanerFarben::clWhite;
    int FarbeSamstagHG = 0xA56E3A, FarbeSamstagVG = PlanerFarben::clBlack;
    int FarbeSonntagHG = 0xA56E3A, FarbeSonntagVG = PlanerFarben::clBlack;
    int FarbeWerktagHG = PlanerFarben::clWindow, FarbeWerktagVG = PlanerFarben::clWindowText;

    // Shows the period of Value (a year, a month).
    virtual void SetDatum(TDateTime Value) = 0;

    int AnzahlTage() const { return FAnzTage; }
    int AnzahlWerktage() const { return FAnzWerktage; }
    int AnzahlFeiertage() const { return FAnzFeiertage; }
    int AnzahlSamstage() const { return FAnzSamstage; }
    int AnzahlSonntage() const { return FAnzSonntage; }

    // The hint of a day: date; long weekday; [holiday;] "Kalenderwoche " + week text.
    static void TagesHint(const TvzkKalenderTagRecord &Tag, QString &Text);

protected:
    // A public holiday takes its colours before a Sunday, a Sunday before a Saturday; a
    // working day keeps the colours it has.
    void Tagesfarben(const TvzkKalenderTagRecord &Tag, int &Vordergrund, int &Hintergrund) const;
    void ZaehlerLeeren();
    void ZaehleTag(const TvzkKalenderTagRecord &Tag);

private:
    int FAnzTage = 0, FAnzWerktage = 0, FAnzSonntage = 0, FAnzFeiertage = 0, FAnzSamstage = 0;
};
