#pragma once

class QWidget;

// The program's main window: the parent of message boxes when no window is active, and the
// test "does the main window exist yet" of routines that need one.
// The one set with setMainForm while it lives; otherwise the first top-level QMainWindow.
QWidget *mainForm();
// Registers the main window (nullptr forgets it).
void setMainForm(QWidget *form);
