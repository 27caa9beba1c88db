/*
 * Opens a target by the first rule that fits: an address with a scheme goes to the desktop, a
 * program file is started directly, and anything else goes to the desktop as a local file. Paths
 * are resolved and checked beforehand, so a missing file, a missing folder and a program that may
 * not run get their own status. Mail goes through the external program xdg-email, whose exit code
 * decides the result if it ends in time.
 */
#include "DesktopShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace DesktopShell {

namespace {

// At least two letters before the colon, so that "C:\x" stays a path.
bool hasUrlScheme(const QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

// Stored paths may still use "\"; a name that exists as written is taken as it is.
QString localPath(const QString &path, const QString &base = {})
{
    // With base "/srv/a", "b.txt" becomes "/srv/a/b.txt". An absolute path or an empty base leaves
    // the path as it is.
    auto resolve = [&base](const QString &p) {
        return base.isEmpty() || QDir::isAbsolutePath(p) ? p : QDir(base).filePath(p);
    };
    const QString asWritten = resolve(path);
    if (QFileInfo::exists(asWritten) || !path.contains(u'\\'))
        return asWritten;
    // Resolved anew after the replacement, since "\srv\x" is absolute only once it reads "/srv/x".
    return resolve(QString(path).replace(u'\\', u'/'));
}

// The type decides, not the execute permission, so that open() can report a program lacking that
// permission. Position-independent programs may be recognised as shared libraries, hence that
// type.
bool isProgramFile(const QFileInfo &file)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    return type.inherits(QStringLiteral("application/x-executable"))
        || type.inherits(QStringLiteral("application/x-pie-executable"))
        || type.inherits(QStringLiteral("application/x-sharedlib"))
        || type.inherits(QStringLiteral("application/x-shellscript"));
}

bool openWithDesktop(const QUrl &url)
{
    // QDesktopServices needs the GUI platform plugin; without it nothing can be opened.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

}  // namespace

// The folder is checked first, so a missing one gives PathNotFound even for a web address.
Status open(const QString &target, const QString &params, const QString &folder)
{
    QString workDir;
    if (!folder.isEmpty()) {
        workDir = localPath(folder);
        if (!QFileInfo(workDir).isDir())
            return Status::PathNotFound;
    }

    if (hasUrlScheme(target))
        return openWithDesktop(QUrl(target)) ? Status::Started : Status::NoApplication;

    const QFileInfo file(localPath(target, workDir));
    if (!file.exists())
        return QFileInfo(file.absolutePath()).isDir() ? Status::FileNotFound : Status::PathNotFound;

    // isFile() keeps folders out; they go to the desktop below.
    if (file.isFile() && isProgramFile(file)) {
        if (!file.isExecutable())
            return Status::AccessDenied;
        const QString dir = workDir.isEmpty() ? file.absolutePath() : workDir;
        // No shell takes part: splitCommand() only splits at spaces and honours double quotes, so
        // -a "b c" gives two arguments and wildcards are passed on unexpanded.
        const bool started =
            QProcess::startDetached(file.absoluteFilePath(), QProcess::splitCommand(params), dir);
        return started ? Status::Started : Status::NoApplication;
    }

    // fromLocalFile() keeps characters such as "#" and "%" part of the name, where parsing the
    // path as an address would not.
    return openWithDesktop(QUrl::fromLocalFile(file.absoluteFilePath())) ? Status::Started
                                                                          : Status::NoApplication;
}

bool composeMail(const MailDraft &draft, QString *error)
{
    // All attachments are checked before a process starts, so a missing one opens no half-filled
    // mail.
    for (const QString &attachment : draft.attachments) {
        if (!QFileInfo(attachment).isFile()) {
            setError(error, QStringLiteral("Der Anhang\r%1\rwurde nicht gefunden.").arg(attachment));
            return false;
        }
    }

    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        setError(error, QStringLiteral("Das Programm \"xdg-email\" wurde nicht gefunden."));
        return false;
    }

    QStringList args{QStringLiteral("--utf8")};
    for (const QString &address : draft.cc)
        args << QStringLiteral("--cc") << address;
    for (const QString &address : draft.bcc)
        args << QStringLiteral("--bcc") << address;
    if (!draft.subject.isEmpty())
        args << QStringLiteral("--subject") << draft.subject;
    if (!draft.body.isEmpty())
        args << QStringLiteral("--body") << draft.body;
    for (const QString &attachment : draft.attachments)
        args << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    args << draft.to;

    // On the heap because it may outlive this call: destroying a QProcess kills a program still
    // running. Each way out below deletes it or leaves that to the finished signal.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, args);
    if (!process->waitForStarted()) {
        delete process;
        setError(error, QStringLiteral("Das Programm \"xdg-email\" konnte nicht gestartet werden."));
        return false;
    }

    // Some mail programs keep xdg-email waiting until their window closes; after a short wait
    // the mail counts as handed over and the process is left to finish on its own.
    constexpr int handOverMilliseconds = 10000;
    // Blocks the calling thread for up to ten seconds. The later deletion needs a running event
    // loop.
    if (!process->waitForFinished(handOverMilliseconds)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }

    // The exit code counts only after a normal exit; a crash is a failure whatever the code.
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!ok) {
        setError(error, QStringLiteral("Das Mailprogramm konnte nicht geöffnet werden "
                                       "(xdg-email meldet den Fehler %1).")
                            .arg(process->exitCode()));
    }
    delete process;
    return ok;
}

}  // namespace DesktopShell
