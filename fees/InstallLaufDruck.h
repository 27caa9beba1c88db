#pragma once

// Hands the printing layer's title bar and printable width to the run protocols (LaufDruck).
// The program installs it once at start.
void InstallLaufDruck();
