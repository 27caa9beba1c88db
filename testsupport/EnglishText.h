#pragma once

// Whether a text holds English, for tests that look at what the program shows: the database
// engine's messages, libcurl's error texts and Qt's own, which must never reach the user alone.
// A text is English when it holds a word of English that German texts do not use: a common
// English word ("the", "cannot", "unavailable", "database"), an English form ("malformed",
// "cancelled", "dependencies", "couldn't") or an SQL object named in capitals ("TABLE X"). Words
// German shares with English ("was", "Server", "Update", "Operation", "Index") do not count,
// nor do words inside a file or host name ("host.invalid", "ZIP-File"), nor proper names
// ("Firebird", "Open Source").

#include <QString>

bool LooksEnglish(const QString &Text);
