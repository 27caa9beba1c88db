#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// Free paths in one folder for the attachments of a received message. Nothing in the folder
// is overwritten: a name that is taken there (a file or a link) or by an earlier attachment of
// the message gets the next free number ("Rechnung (3).pdf"). The search for a name goes on
// where the one before it stopped, so n attachments of one name try about n names, not n²/2.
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

    QString FFolder;
    QHash<QString, int> FNextNumber;  // by safe name: the number its next search starts at
    QSet<QString> FGiven;             // the paths handed out
    qsizetype FTried = 0;
};
