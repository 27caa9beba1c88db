#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Free paths in one folder for the attachments of a received message. Nothing in the folder
// is overwritten: a name that is taken there (a file or a link) or by an earlier attachment of
// the message gets the next free number ("Rechnung (3).pdf"). The search for a number goes on
// where the one before it stopped for the same numbered names, so n attachments of one name,
// or of long names cut to the same numbered names, try about n names, not n²/2.
class AttachmentPaths {
public:
    // Folder ends with "/".
    explicit AttachmentPaths(QString Folder);

    // The path for an attachment named Name (MailMime::SafeAttachmentName); empty when
    // nothing usable remains of the name.
    QString Next(const QString &Name);
    // The names looked at so far.
    qsizetype Tried() const { return FTried; }

private:
    bool Free(const QString &Path);
    QString NumberedPath(const QString &Name);

    QString FFolder;
    // By the numbered name of the first number with as many digits: the number the next
    // search of the names that share these numbered names starts at.
    QHash<QString, int> FNextNumber;
    QSet<QString> FGiven;  // the paths handed out
    qsizetype FTried = 0;
};
