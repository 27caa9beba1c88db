/*
 * Sets up the process for a fuzz target, turns its input into text, lends it a folder on disk and
 * aborts when a check fails. A target calls FuzzBegin before the routine under test. It should
 * fetch FuzzScratchFolder once per input and keep the path, since each call empties the folder
 * again.
 */
#include "FuzzSupport.h"

#include "UserInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

void FuzzBegin()
{
    static int argc = 1;
    static char name[] = "orgadesk-fuzz";
    static char *argv[] = {name, nullptr};
    // A target that lays out text makes its own QGuiApplication before calling FuzzBegin;
    // instance() then finds it and no second application is made.
    static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
    UserInteraction::install(std::make_unique<HeadlessInteraction>());
}

QString FuzzLatin1(const uint8_t *data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

QString FuzzUtf8(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

void FuzzFail(const char *file, int line, const char *condition, const QString &detail)
{
    QString shown = detail;
    shown.replace(QChar(0), QStringLiteral("\\0"));  // a NUL would end the text printed
    std::fprintf(stderr, "%s:%d: broken promise: %s\n%s\n", file, line, condition, shown.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString FuzzScratchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        FuzzFail(__FILE__, __LINE__, "folder.isValid()", QStringLiteral("no temporary folder"));
    QDir dir(folder.path());
    // Links are removed, never followed, so a link an input left behind cannot empty another folder.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // isDir() is also true for a link to a folder, so the link test sends it to remove(),
        // which deletes only the link.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return folder.path();
}
