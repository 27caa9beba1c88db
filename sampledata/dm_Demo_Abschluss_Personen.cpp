// Grandparents and the sample staff member of the last step of a set: they wait for the
// toolkit's staff and link routines.
#include "dm_Demo.h"

void TdmDemo::DemoAbschlussGrosseltern() {}

bool TdmDemo::DemoAbschlussMitarbeiter(int, TDateTime, TDateTime) { return false; }
