#pragma once

// One walk through every window of the main menu (Walker) as the program starts it: on a copy
// of the program's database, opened as the program opens it and filled by the caller, with the
// main window on a screen of 1024 x 768. Files, printers and mail stay in a private home (one
// for the whole test program, set before the first test, so before the application and the
// program's ini are made; the walk's databases are copied below its temporary folder): no
// printer is installed, the desktop that opens files, web and mail addresses and the mail
// helper are stand-ins that only take them, and the network goes to a closed loopback port
// (the loopback itself, where the tests' own servers listen, excepted).

#include "Walker.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FbConnection;

struct WalkResult {
    QStringList Findings;
    int Steps = 0;
    QSet<QString> Reached;    // Walker::Reached
    QSet<QString> Confirmed;  // Walker::Confirmed
    QSet<QString> ReadBackPassed;  // Walker::ReadBackPassed
};

// Fill runs on the program's open connection before the main window opens. FontSize 0 walks as
// a new user meets the program (the font-size option off), any other size with that font size
// set as the font-size dialog sets it. With ORGA_SHOTS naming a folder, the pictures go to its
// sub-folder Shots.
// Options: the windows to reach (WalkTargets when none are given), confirming, the entries.
WalkResult WalkThrough(int FontSize, const QString &Shots, const std::function<void(FbConnection &)> &Fill,
                       Walker::Options Options = {});
