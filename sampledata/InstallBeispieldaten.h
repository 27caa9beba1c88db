#pragma once

// Fills the sample-data hooks of the database layer (Beispieldaten): the chooser "Demodaten"
// and the open sequence's installations.
void InstallBeispieldaten();
