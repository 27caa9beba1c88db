/*
 * Carries what the separately run parts of a walk achieved into one final check, by way of small
 * text files in a shared folder. RecordPart writes one file per part, headed by the run's token,
 * and TakeRecords later reads them all into one WalkRecords and removes the token file.
 * ConfirmList, Listed and NotConfirmed then compare the collected keys with a list of regular
 * expressions. The set-up's token must be there before the first part records. TakeRecords comes
 * after the last part, because a part that records afterwards finds no token and fails.
 */
#include "WalkRecord.h"

#include "WalkRun.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Writer and reader share these marks, so a changed mark stays consistent within a run. Each ends
// with a blank and none begins another, which is why the order of the tests in TakeRecords does
// not matter.
const QString TokenMark = QStringLiteral("lauf ");
const QString ReachedMark = QStringLiteral("erreicht ");
const QString ConfirmedMark = QStringLiteral("bestätigt ");
const QString ReadBackMark = QStringLiteral("zurückgelesen ");

QString Folder()
{
    return qEnvironmentVariable("ORGA_WALK_RECORDS");
}

// The file the set-up writes the run's token to.
QString TokenFile()
{
    return QDir(Folder()).filePath(QStringLiteral("Lauf.txt"));
}

// Empty when the file is missing or holds only white space; RecordPart treats both as a missing
// token. Trimming drops the line break at the end of the file.
QString Token()
{
    QFile file(TokenFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

}  // namespace

bool RecordPart(int Part, const WalkResult &Walk)
{
    if (Folder().isEmpty()) {
        ADD_FAILURE() << "ORGA_WALK_RECORDS names no folder for the parts' records";
        return false;
    }
    const QString token = Token();
    if (token.isEmpty()) {
        ADD_FAILURE() << "no token of this run in " << TokenFile().toStdString()
                      << ": CTest's set-up walk_WalkConfirm_leeren writes it";
        return false;
    }
    QStringList lines;
    for (const QString &name : Walk.Reached)
        lines << ReachedMark + name;
    for (const QString &key : Walk.Confirmed)
        lines << ConfirmedMark + key;
    for (const QString &key : Walk.ReadBackPassed)
        lines << ReadBackMark + key;
    // Sets have no fixed order, so sorting makes equal results give equal files. The token goes in
    // front after the sorting and stays the first line.
    lines.sort();
    lines.prepend(TokenMark + token);
    QFile file(QDir(Folder()).filePath(QStringLiteral("Teil-%1.txt").arg(Part)));
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0) {
        ADD_FAILURE() << "the record of part " << Part << " cannot be written";
        return false;
    }
    return true;
}

WalkRecords TakeRecords()
{
    WalkRecords records;
    // The token is read before its file is removed; in the other order it would come back empty.
    records.Token = Token();
    QFile::remove(TokenFile());
    const QDir folder(Folder());
    static const QRegularExpression partFile(QStringLiteral("^Teil-(\\d+)\\.txt$"));
    for (const QString &name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = partFile.match(name);
        QFile file(folder.filePath(name));
        if (!match.hasMatch() || !file.open(QIODevice::ReadOnly))
            continue;
        // The subscript enters the part even when its file holds no token line, so such a part
        // shows up with an empty token instead of being absent. "Teil-3.txt" gives the key 3.
        QString &token = records.Parts[match.captured(1).toInt()];
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(TokenMark))
                token = line.mid(TokenMark.size());
            else if (line.startsWith(ReachedMark))
                records.Reached.insert(line.mid(ReachedMark.size()));
            else if (line.startsWith(ConfirmedMark))
                records.Confirmed.insert(line.mid(ConfirmedMark.size()));
            else if (line.startsWith(ReadBackMark))
                records.ReadBackPassed.insert(line.mid(ReadBackMark.size()));
        }
    }
    return records;
}

QList<ListedKey> ConfirmList(const QString &Path)
{
    QFile list(Path);
    if (!list.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the list " << Path.toStdString() << " cannot be read";
        return {};
    }
    QList<ListedKey> lines;
    for (const QString &line : QString::fromUtf8(list.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // Only the first tab separates, so the expression may hold tabs itself. Anchoring makes it
        // match a whole key: "am_Adr" does not match "am_AdrExport".
        const ListedKey listed{line.section(u'\t', 0, 0),
                               QRegularExpression(QRegularExpression::anchoredPattern(line.section(u'\t', 1)))};
        // The broken line stays in the list. It matches no key, so NotConfirmed names it as well.
        if (!listed.Key.isValid())
            ADD_FAILURE() << "the list's line " << line.toStdString() << " holds no regular expression";
        lines << listed;
    }
    return lines;
}

bool Listed(const QList<ListedKey> &List, const QString &Key)
{
    return std::any_of(List.begin(), List.end(), [&](const ListedKey &line) { return line.Key.match(Key).hasMatch(); });
}

// The walker reads back only what it confirmed, so a key found in ReadBackPassed was confirmed
// too; the second reason is given only where the first does not hold.
QStringList NotConfirmed(const QList<ListedKey> &List, const WalkRecords &Records)
{
    const auto matching = [](const ListedKey &Line, const QSet<QString> &Keys) {
        return std::any_of(Keys.begin(), Keys.end(), [&](const QString &key) { return Line.Key.match(key).hasMatch(); });
    };
    QStringList missing;
    for (const ListedKey &line : List)
        if (!matching(line, Records.Confirmed))
            missing << line.Name + QStringLiteral(" (not confirmed)");
        else if (!matching(line, Records.ReadBackPassed))
            missing << line.Name + QStringLiteral(" (confirmed, but nothing read back)");
    return missing;
}
