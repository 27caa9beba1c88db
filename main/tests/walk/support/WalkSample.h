#pragma once

// The sample database of one federal state, made as "/InstallDemo=XX" makes it for a single
// facility, in a database marked for sample data, so that every window opens on the data a
// trainer shows; with the cash book's additional sample data (two cash books, two bank
// accounts that import statements, their users) and its chief cashier logged in, whose bank
// accounts lead the cash book's status card.

#include "TLand.h"

class FbConnection;

// Makes the sample set on the program's open connection; false when it was not made.
bool MakeSample(FbConnection &Connection, const TLand &Land);
