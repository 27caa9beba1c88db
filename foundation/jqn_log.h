#pragma once

#include <QString>

// Plain-text diagnostic logs, one line per event, in the folder "LogFiles" of the per-user
// data folder ("<data>/Quarzlicht/LogFiles/"). Logging is off unless the marker file
// "jqn_log_datei_on.txt" lies in "<data>/Quarzlicht/" when the first log call of the run
// looks; the answer is kept for the rest of the run.

// The cached marker test.
bool IsLogOn();
// Appends "<dd.mm.yyyy hh:mm:ss> - <Text>" to the log file of that name (only its file-name
// part, in lower case). A file is continued when Append is true or the name was already used
// in this run, else it starts afresh; continuing an older run's file first writes an empty
// line. Windows-1252 with CR LF. I/O errors are swallowed: logging never disturbs the caller.
void WriteLog(const QString &FileName, const QString &Text, bool Append);
// Forgets the marker test and the names written, as at a new start of the program (tests).
void ResetLogRun();
