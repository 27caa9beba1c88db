#pragma once

// What each part of a walk run in parts reached and confirmed, kept as one file per part in
// the folder ORGA_WALK_RECORDS names (CTest empties it before the parts run), so that a check
// after the last part can take the union of all parts.

#include <QSet>
#include <QString>
#include <QStringList>

struct WalkResult;

// Writes the record of Part; false (with a failure) when the folder is not named or not written.
bool RecordPart(int Part, const WalkResult &Walk);

struct WalkRecords {
    QSet<int> Parts;  // the parts that left a record
    QSet<QString> Reached, Confirmed;
};

WalkRecords ReadRecords();

// What the list at Path requires, one line each: a name, a tab and the regular expression that
// one of the confirmed keys (Walker::Confirmed) of some part must match whole; lines starting
// with '#' and empty lines aside. Returns the names of the lines no key of Confirmed matches.
QStringList NotConfirmed(const QString &Path, const QSet<QString> &Confirmed);

// The confirming walk's parts (WalkConfirm_test, one CTest test each): six on the sample of
// Brandenburg, one on the stored runs of the Berlin sample.
inline constexpr int ConfirmParts = 7;
