#pragma once

#include <QStringList>

class ReportWriter;

// The non-empty texts of every page of an executed report, a line per height on the page,
// the texts of a line left to right joined by "|".
QStringList DruckText(const ReportWriter &Report);

// The run protocols' print hooks for a test, from construction to destruction: the title bar
// printed as one line "[part / part / ...]" (its tab-separated parts trimmed), the printable
// width 257 millimetres (A4 landscape).
struct LaufDruckAttrappe {
    LaufDruckAttrappe();
    ~LaufDruckAttrappe();
    LaufDruckAttrappe(const LaufDruckAttrappe &) = delete;
    LaufDruckAttrappe &operator=(const LaufDruckAttrappe &) = delete;
};
