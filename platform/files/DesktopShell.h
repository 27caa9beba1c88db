#pragma once

#include <QString>
#include <QStringList>

// Hands files, folders, web and mail addresses to the programs of the user's desktop, and
// opens a new mail with attachments in the user's mail program.
namespace DesktopShell {

enum class Status {
    Started,         // handed over to a program
    FileNotFound,    // the file does not exist, its folder does
    PathNotFound,    // the file's folder or the working folder does not exist
    AccessDenied,    // a program file that may not be run
    NoApplication,   // no program takes this file or address, or it could not be started
};

// Opens Target and returns at once (the program runs on by itself):
// - an address with a scheme ("https://...", "mailto:...", "file:...") with the program the
//   desktop assigns to the scheme;
// - a program file (binary or script) is started with Params, split like a shell command
//   line, in Folder (the program's folder when Folder is empty);
// - any other file or folder with the program associated with its type.
// A local path that does not exist as written is tried once more with "\" read as "/".
// A non-empty Folder must exist.
Status open(const QString &target, const QString &params = {}, const QString &folder = {});

struct MailDraft {
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString subject;
    QString body;
    QStringList attachments;  // file paths
};

// Opens the draft in the user's mail program through "xdg-email". False, with the reason in
// German in *error, when an attachment is missing, xdg-email cannot be started or it reports a
// failure. A mail program that keeps xdg-email waiting for longer than a few seconds counts
// as started.
bool composeMail(const MailDraft &draft, QString *error = nullptr);

}  // namespace DesktopShell
