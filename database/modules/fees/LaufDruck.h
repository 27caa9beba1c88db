#pragma once

#include "Hook.h"

#include <QString>

class ReportWriter;

// What the run protocols take from the printing layer to draw their pages: the title bar of the
// list prints (framed, shaded 10 percent) and the printable width of the page in millimetres.
// The run print form ("Kassenschnittstelle drucken") for a stored run, for the runs that open
// it after booking: true when the user printed or previewed. The program installs all three at
// its start (InstallLaufDruck).
struct LaufDruck {
    static inline Hook<void(ReportWriter &Report, const QString &Text)> Titelbalken{
        "LaufDruck::Titelbalken", "dm_BSALauf", "Der Druck der Laufprotokolle ist nicht eingerichtet."};
    static inline Hook<double(const ReportWriter &Report)> Druckbreite{
        "LaufDruck::Druckbreite", "dm_BSALauf", "Der Druck der Laufprotokolle ist nicht eingerichtet."};
    static inline Hook<bool(int DtaID)> DruckFormular{
        "LaufDruck::DruckFormular", "dm_AllForOneLauf", "Der Druck der Laufprotokolle ist nicht eingerichtet."};
};
