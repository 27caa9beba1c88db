#pragma once

#include <QString>

// The module windows that come with a later version of the program. Their menu entries,
// start-page entries and navigation codes stay usable and say so in the status bar, instead
// of standing grey or beeping: a menu entry carries the text as its status tip (shown while
// it is highlighted, by mouse or keyboard) and shows it again when it is chosen.

// "Dieses Fenster ist in dieser Programmversion noch nicht enthalten."
QString LaterWindowText();
// Shows LaterWindowText in the main window's status bar (the application hint).
void ShowLaterWindow();
