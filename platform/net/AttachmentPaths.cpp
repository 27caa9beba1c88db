#include "AttachmentPaths.h"

#include "MailMime.h"

#include <QFileInfo>

#include <limits>

AttachmentPaths::AttachmentPaths(QString Folder) : FFolder(std::move(Folder)) {}

bool AttachmentPaths::Free(const QString &Path)
{
    ++FTried;
    const QFileInfo info(Path);
    return !FGiven.contains(Path) && !info.exists() && !info.isSymLink();
}

QString AttachmentPaths::Next(const QString &Name)
{
    const QString safe = MailMime::SafeAttachmentName(Name);
    if (safe.isEmpty())
        return {};
    QString path = FFolder + safe;
    if (!Free(path))
        path = NumberedPath(Name);
    if (!path.isEmpty())
        FGiven.insert(path);
    return path;
}

// A long name's stem is cut to make room for the number, so distinct names that agree up to
// the cut get the same numbered names and share one counter. How far the stem is cut depends
// on the number's digits: each count of digits has its own counter.
QString AttachmentPaths::NumberedPath(const QString &Name)
{
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    for (qint64 first = 1; first <= kLargest; first *= 10) {
        int &n = FNextNumber[MailMime::SafeAttachmentName(Name, int(first))];
        n = qMax(n, int(first));
        while (n < qMin(first * 10, kLargest)) {
            const QString path = FFolder + MailMime::SafeAttachmentName(Name, n++);
            if (Free(path))
                return path;
        }
    }
    return {};
}
