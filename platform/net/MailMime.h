#pragma once

#include "Exceptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One mailbox of a header: a display name (may be empty) and an address.
struct MailAddress {
    QString name;
    QString address;
};

// What an outgoing message holds. Blind copies are not part of the message: the sender
// hands them to the server as recipients only.
struct MailContent {
    MailAddress from;
    QList<MailAddress> to;
    QString subject;
    QString body;               // plain text
    QStringList attachments;    // file paths
};

// One part of a received message that carries a file name.
struct MailAttachment {
    QString fileName;  // as the message names it (not yet checked)
    QByteArray data;   // decoded
};

// A received message, decoded.
struct MailReceived {
    QString from;
    QString to;
    QString subject;
    QDateTime date;  // invalid when the message has no readable date
    QString body;    // the first plain-text part
    QList<MailAttachment> attachments;
};

// Builds and reads messages with GMime 3. Headers with characters outside ASCII are encoded
// as RFC 2047 words, the body as UTF-8 text; a message with attachments is multipart/mixed
// with each file in base64, without attachments it is a single text/plain part.
namespace MailMime {

// The message in wire form with CRLF line ends. A listed file that cannot be read raises
// EFileError naming the file.
QByteArray Build(const MailContent &Content);
// The same into Message, whose memory is reused when it is large enough: a sender that keeps
// one buffer for a run of mails writes each into memory the process already has.
void Build(const MailContent &Content, QByteArray &Message);

// The decoded message; a text that is no message raises Exception.
MailReceived Parse(const QByteArray &Message);

// Reads "Name <a@b>, c@d" into mailboxes (the address-list syntax of RFC 5322).
QList<MailAddress> ParseAddressList(const QString &List);

// Reduces a file name taken from a received message to a plain name that stays inside a
// folder: the last part after "/" or "\", no control characters, no name of only dots, and
// at most 120 bytes in UTF-8 (well below what file systems allow for a name): a longer name
// is cut before its extension, which stays. Number > 0 gives the name for an attachment whose
// name is taken, "Rechnung (1).pdf", within the same length. Empty when nothing usable remains.
QString SafeAttachmentName(const QString &Name, int Number = 0);
// The characters SafeAttachmentName has measured in UTF-8 on this thread so far: its work,
// which grows with the length of a name, not with its square.
qsizetype NameCharsMeasured();

}  // namespace MailMime
