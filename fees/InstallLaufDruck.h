#pragma once

// Hands the printing layer's title bar and printable width to the run protocols (LaufDruck),
// and the protocol window's demonstration dunning runs to the sample data
// (TdmMahnlauf::DemoMahnlauf). The program installs it once at start.
void InstallLaufDruck();
