#include "AttachmentPaths.h"

#include "MailMime.h"

#include <QFileInfo>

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
    if (!Free(path)) {
        int &n = FNextNumber[safe];
        do
            path = FFolder + MailMime::SafeAttachmentName(Name, ++n);
        while (!Free(path));
    }
    FGiven.insert(path);
    return path;
}
