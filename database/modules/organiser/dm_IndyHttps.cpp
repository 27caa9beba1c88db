/*
 * Loads a URL into memory with HttpsDownload and then writes it to a file in one piece. One shared
 * TdmIndyHttps serves the program, and CaFile set on it applies to each later GetFile.
 */
#include "dm_IndyHttps.h"

#include "Exceptions.h"
#include "HttpsDownload.h"
#include "SingleInstances.h"
#include "UserInteraction.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

bool TdmIndyHttps::GetFile(const QString &URL, const QString &User, bool ShowProgress, const QString &FileName,
                           const QString &Password) const
{
    HttpsDownload download;
    download.CaFile = CaFile;
    download.UserName = User;
    download.Password = Password;
    download.ConnectTimeoutMs = 10000;
    // Declared outside the if so that the progress display, which the callback refers to, lives
    // through the transfer.
    std::optional<ProgressScope> progress;
    if (ShowProgress) {
        progress.emplace(QString(), URL, 0);
        download.OnProgress = [&progress](qint64, qint64) {
            progress->step();
            return true;
        };
    }
    // Removed before the transfer, so that a failed one cannot leave an older file to be taken for
    // the new.
    QFile::remove(FileName);
    const QByteArray body = download.Get(URL);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no partial file.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    return true;
}

TdmIndyHttps &dmIndyHttps()
{
    return SingleInstance<TdmIndyHttps>::get();
}

void dmIndyHttpsFree()
{
    SingleInstance<TdmIndyHttps>::release();
}
