#pragma once

// What each part of a walk run in parts reached, confirmed and read back, kept as one file per
// part in the folder ORGA_WALK_RECORDS names, so that a check after the last part can take the
// union of all parts. CTest's set-up empties the folder and writes the run's token there
// (WalkRecordsStart.cmake); each record carries it, and the check after the parts takes it away,
// so that records of an earlier run are never checked again.

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

struct WalkResult;

// Writes the record of Part; false (with a failure) when the folder is not named, holds no
// token or is not written.
bool RecordPart(int Part, const WalkResult &Walk);

struct WalkRecords {
    QString Token;             // the set-up's, empty when there is none
    QHash<int, QString> Parts;  // the parts that left a record, with the token each carries
    QSet<QString> Reached, Confirmed, ReadBackPassed;
};

// Reads the records and takes the set-up's token away.
WalkRecords TakeRecords();

// A line of the list of what the confirming walk must confirm (Bestaetigen.txt): a name, a tab
// and the regular expression that a key (Walker::Confirmed) must match whole.
struct ListedKey {
    QString Name;
    QRegularExpression Key;
};

// The lines of the list at Path, lines starting with '#' and empty lines aside; a list that
// cannot be read or a line that is no regular expression is a failure.
QList<ListedKey> ConfirmList(const QString &Path);

// True when Key is one the list requires.
bool Listed(const QList<ListedKey> &List, const QString &Key);

// The lines of List that no key of Records both confirmed and read back, each with why.
QStringList NotConfirmed(const QList<ListedKey> &List, const WalkRecords &Records);

// The confirming walk's parts (WalkConfirm_test, one CTest test each): six on the sample of
// Brandenburg, one on the stored runs of the Berlin sample.
inline constexpr int ConfirmParts = 7;
