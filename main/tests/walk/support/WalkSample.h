#pragma once

// The sample database of one federal state, made as "/InstallDemo=XX" makes it for a single
// facility, in a database marked for sample data, so that every window opens on the data a
// trainer shows.

#include "TLand.h"

class FbConnection;

// Makes the sample set on the program's open connection; false when it was not made.
bool MakeSample(FbConnection &Connection, const TLand &Land);
