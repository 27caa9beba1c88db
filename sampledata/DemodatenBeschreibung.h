#pragma once

#include <QString>

// The description of the sample set with that number (the low seven bits count), its lines
// separated by CR LF; empty for a set without one.
QString DemodatenBeschreibung(int SetNr);
