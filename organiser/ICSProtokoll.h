#pragma once

// Shows the iCalendar import's preview and protocol in the shared protocol window (its table
// columns 50, 12 and 12 wide). The program installs it once at start.
void InstallICSProtokollFenster();
