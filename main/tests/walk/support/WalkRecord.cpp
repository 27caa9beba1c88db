#include "WalkRecord.h"

#include "WalkRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QString ReachedMark = QStringLiteral("erreicht ");
const QString ConfirmedMark = QStringLiteral("bestätigt ");

QString Folder()
{
    return qEnvironmentVariable("ORGA_WALK_RECORDS");
}

}  // namespace

bool RecordPart(int Part, const WalkResult &Walk)
{
    if (Folder().isEmpty()) {
        ADD_FAILURE() << "ORGA_WALK_RECORDS names no folder for the parts' records";
        return false;
    }
    QDir().mkpath(Folder());
    QStringList lines;
    for (const QString &name : Walk.Reached)
        lines << ReachedMark + name;
    for (const QString &key : Walk.Confirmed)
        lines << ConfirmedMark + key;
    lines.sort();
    QFile file(QDir(Folder()).filePath(QStringLiteral("Teil-%1.txt").arg(Part)));
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0) {
        ADD_FAILURE() << "the record of part " << Part << " cannot be written";
        return false;
    }
    return true;
}

WalkRecords ReadRecords()
{
    WalkRecords records;
    const QDir folder(Folder());
    static const QRegularExpression partFile(QStringLiteral("^Teil-(\\d+)\\.txt$"));
    for (const QString &name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = partFile.match(name);
        QFile file(folder.filePath(name));
        if (!match.hasMatch() || !file.open(QIODevice::ReadOnly))
            continue;
        records.Parts.insert(match.captured(1).toInt());
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(ReachedMark))
                records.Reached.insert(line.mid(ReachedMark.size()));
            else if (line.startsWith(ConfirmedMark))
                records.Confirmed.insert(line.mid(ConfirmedMark.size()));
        }
    }
    return records;
}

QStringList NotConfirmed(const QString &Path, const QSet<QString> &Confirmed)
{
    QFile list(Path);
    if (!list.open(QIODevice::ReadOnly))
        return {QStringLiteral("die Liste ") + Path};
    QStringList missing;
    for (const QString &line : QString::fromUtf8(list.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString name = line.section(u'\t', 0, 0);
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(line.section(u'\t', 1)));
        if (!pattern.isValid() || std::none_of(Confirmed.begin(), Confirmed.end(), [&](const QString &key) {
                return pattern.match(key).hasMatch();
            }))
            missing << name;
    }
    return missing;
}
