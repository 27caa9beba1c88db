#pragma once

#include <QStringList>

class ReportWriter;

// The non-empty texts of every page of an executed report, a line per height on the page,
// the texts of a line left to right joined by "|".
QStringList DruckText(const ReportWriter &Report);
