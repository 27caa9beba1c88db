#include "OwnerOnlyFile.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions OwnerOnlyPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

bool RestrictToOwner(const QString &FileName)
{
    return QFile::setPermissions(FileName, OwnerOnlyPermissions);
}

bool OwnerOnlySaveFile::open(OpenMode Mode)
{
    if (!QSaveFile::open(Mode))
        return false;
    // Set on the open temporary file, so the content is never readable by others.
    if (!setPermissions(OwnerOnlyPermissions)) {
        cancelWriting();
        return false;
    }
    return true;
}

void WriteOwnerOnlyFile(const QString &FileName, const QByteArray &Bytes)
{
    OwnerOnlySaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit())
        throw EFileError(QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(FileName));
}

ReplacingFile::ReplacingFile(const QString &Target, bool Anlegen)
    : FTarget(Target), FNewPath(Target + QStringLiteral(".neu"))
{
    if (QFileInfo::exists(FNewPath) && !QFile::remove(FNewPath))
        throw EFileError(QStringLiteral("Die Datei\r") + FNewPath + QStringLiteral("\rkann nicht gelöscht werden."));
    if (!Anlegen)
        return;
    // Created with its permissions in one step, so it is never readable by others.
    const int fd = ::open(QFile::encodeName(FNewPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EFileError(QStringLiteral("Die Datei\r") + FNewPath + QStringLiteral("\rkann nicht erstellt werden."));
    ::close(fd);
}

ReplacingFile::~ReplacingFile()
{
    if (!FCommitted)
        QFile::remove(FNewPath);
}

void ReplacingFile::Commit()
{
    if (QFileInfo(FNewPath).size() == 0)
        throw EFileError(QStringLiteral("Die Datei\r") + FNewPath + QStringLiteral("\rwurde nicht geschrieben."));
    RestrictToOwner(FNewPath);
    // rename() replaces the target in one step; there is no moment without it.
    if (std::rename(QFile::encodeName(FNewPath).constData(), QFile::encodeName(FTarget).constData()) != 0)
        throw EFileError(QStringLiteral("Die Datei\r") + FTarget + QStringLiteral("\rkann nicht ersetzt werden."));
    FCommitted = true;
}
