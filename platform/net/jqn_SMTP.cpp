/*
 * Sends one mail by SMTP through libcurl and sorts failures into the record's result codes.
 * SendSMTP checks the record, builds the message, and lets libcurl pull it through ReadMessage
 * while Watch notes in a Conversation which server replies came in. After a failure, the curl code
 * and those notes together select the result. The message buffer and the shared connections
 * outlive the call, so two sends must not overlap. The remaining functions preset TLS mode and
 * port and turn result codes into German text.
 */
#include "jqn_SMTP.h"

#include "CurlEasy.h"
#include "MailMime.h"

#include <QFileInfo>
#include <QHash>

#include <curl/curl.h>

namespace {

// Refers to the message instead of copying it, so the byte array must stay alive and unchanged
// until the transfer has ended.
struct Upload {
    const QByteArray &data;
    qsizetype sent = 0;
};

size_t ReadMessage(char *Buffer, size_t Size, size_t Count, void *User)
{
    auto *upload = static_cast<Upload *>(User);
    // Hands over at most what libcurl's buffer holds. A message of 100000 bytes with a buffer of
    // 65536 goes out as 65536, then 34464, then 0, which tells libcurl that the message is
    // complete.
    const size_t n = std::min(Size * Count, size_t(upload->data.size() - upload->sent));
    memcpy(Buffer, upload->data.constData() + upload->sent, n);
    upload->sent += qsizetype(n);
    return n;
}

struct Conversation {
    bool greeted = false;        // the server's 220 arrived
    bool authenticated = false;  // a 235 answered the login
};

int Watch(CURL *, curl_infotype Type, char *Data, size_t Size, void *User)
{
    // Server replies arrive as incoming headers. Data has no terminating zero, so the size is
    // checked before three digits are compared.
    if (Type != CURLINFO_HEADER_IN || Size < 4)
        return 0;
    auto *talk = static_cast<Conversation *>(User);
    if (!strncmp(Data, "220", 3))
        talk->greeted = true;
    if (!strncmp(Data, "235", 3))
        talk->authenticated = true;
    return 0;
}

bool IsConnectFailure(CURLcode Code, const Conversation &Talk)
{
    // With STARTTLS the 220 arrives before the TLS handshake, so a bad certificate would look like
    // a later failure if only the greeting counted. These codes are therefore connect failures
    // whatever was greeted.
    switch (Code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return true;
    default:
        // Other codes depend on the moment: a timeout before the 220 is a connect failure, one
        // after it is not.
        return !Talk.greeted;
    }
}

// The connections of earlier sends, kept open for the next mail to the same server with the
// same login (libcurl checks both; a connection the server closed meanwhile is replaced).
// A run of mails then costs one handshake and one login. A connection is kept per TLS mode
// and CA file, so that it is never reused under other terms than those it was verified
// under. Main thread only.
CURLSH *Connections(int TlsMode, const QString &CaFile)
{
    static QHash<QString, CURLSH *> shares;
    // A reference into the hash: an unknown key, such as "3|" for STARTTLS with the system's
    // certificates, inserts a null pointer, and the assignment below stores the new handle in it.
    CURLSH *&share = shares[QString::number(TlsMode) + u'|' + CaFile];
    if (!share) {
        share = curl_share_init();
        // Shares connections only. No lock functions are set, which is why the handle must stay on
        // one thread.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    return share;
}

QStringList Addresses(const QString &List)
{
    QStringList result;
    for (const MailAddress &a : MailMime::ParseAddressList(List))
        result << a.address;
    return result;
}

}  // namespace

unsigned char SendSMTP(TjqnSMTPRecord &Record)
{
    if (Record.Password.isEmpty())
        return Record.Result = SMTP_KEIN_PASSWORT;
    if (Record.User.isEmpty())
        return Record.Result = SMTP_KEIN_USER;
    for (const QString &file : Record.Attachments)
        if (!QFileInfo(file).isFile()) {
            Record.ErrorText = QStringLiteral("Der Anhang %1 existiert nicht.").arg(file);
            return Record.Result = SMTP_ANHANG_FEHLT;
        }

    MailContent content;
    content.from = {Record.FromName, Record.From};
    content.to = MailMime::ParseAddressList(Record.To);
    content.subject = Record.Subject;
    content.body = Record.Body.join(QStringLiteral("\r\n"));
    content.attachments = Record.Attachments;
    // One message buffer for the run of mails, like the connections below.
    static QByteArray message;
    // Made before the message is built; through the reference it sees what Build writes, and the
    // size is read only afterwards.
    Upload upload{message};
    try {
        MailMime::Build(content, message);
    } catch (const Exception &e) {
        Record.ErrorText = e.message();
        return Record.Result = SMTP_ANHANG_FEHLT;
    }

    CurlEasy curl;
    const QString scheme = Record.TLSMode == 1 ? QStringLiteral("smtps") : QStringLiteral("smtp");
    const QByteArray url = QStringLiteral("%1://%2:%3/%4")
                               .arg(scheme, Record.Host)
                               .arg(Record.Port)
                               .arg(Record.HeloName)
                               .toUtf8();
    curl.SetCommon(Record.CaFile, Record.ConnectTimeoutMs, Record.TLSMode == 3, Record.User, Record.Password);
    curl_easy_setopt(curl.handle, CURLOPT_URL, url.constData());
    const QByteArray from = QStringLiteral("<%1>").arg(Record.From).toUtf8();
    curl_easy_setopt(curl.handle, CURLOPT_MAIL_FROM, from.constData());
    CurlList recipients;
    // The envelope recipients, which decide who gets the mail. Bcc joins only here, as it was not
    // put into content. libcurl does not copy this list, so it must live until Perform returns.
    for (const QString &to : Addresses(Record.To) + Addresses(Record.Bcc))
        recipients.Append(QStringLiteral("<%1>").arg(to));
    curl_easy_setopt(curl.handle, CURLOPT_MAIL_RCPT, recipients.list);
    curl_easy_setopt(curl.handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.handle, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl.handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl.handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    Conversation talk;
    curl_easy_setopt(curl.handle, CURLOPT_DEBUGFUNCTION, Watch);
    curl_easy_setopt(curl.handle, CURLOPT_DEBUGDATA, &talk);
    // libcurl calls Watch only in verbose mode; without it no greeting or login would be noticed.
    curl_easy_setopt(curl.handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl.handle, CURLOPT_SHARE, Connections(Record.TLSMode, Record.CaFile));

    const CURLcode code = curl.Perform();
    // Success leaves Result untouched, so the 0 set by the caller is what comes back.
    if (code == CURLE_OK)
        return Record.Result;
    long neu = 0;
    curl_easy_getinfo(curl.handle, CURLINFO_NUM_CONNECTS, &neu);
    // On a reused connection the 220 and 235 went to an earlier send's Conversation. Without this,
    // a recipient refused there would be reported as SMTP_VERBINDUNG.
    if (neu == 0)
        talk.greeted = talk.authenticated = true;  // a kept connection was greeted and logged in before
    Record.ErrorText = curl.ErrorText(code, Record.Host);
    Record.Detail = curl.Detail(code, Record.Password);
    // On a new connection, 220 followed by a refused login gives SMTP_ABGELEHNT; 220, 235 and then
    // a refused recipient gives SMTP_NACH_ANMELDUNG.
    if (IsConnectFailure(code, talk))
        Record.Result = SMTP_VERBINDUNG;
    else
        Record.Result = talk.authenticated ? SMTP_NACH_ANMELDUNG : SMTP_ABGELEHNT;
    return Record.Result;
}

QString SMTPFehlerText(int Code)
{
    switch (Code) {
    case SMTP_KEIN_USER:
    case SMTP_KEIN_PASSWORT:
        return QStringLiteral("Der Username oder das Passwort sind falsch.");
    case SMTP_ABGELEHNT:
        return QStringLiteral("Die Verbindung wurde vom Host abgelehnt.");
    case SMTP_ANHANG_FEHLT:
        return QStringLiteral("Ein Anhang der E-Mail fehlt.");
    default:
        return QStringLiteral("Unbekannter SMTP-Fehler");
    }
}

// Like the two functions below, this overwrites Port, so a server's own port must be set
// afterwards.
void SetSMTPOhneTLS(TjqnSMTPRecord &Record)
{
    Record.TLSMode = 0;
    Record.Port = 25;
}

void SetSMTPImplicitTLS(TjqnSMTPRecord &Record)
{
    Record.TLSMode = 1;
    Record.Port = 465;
}

void SetSMTPExplicitTLS(TjqnSMTPRecord &Record)
{
    Record.TLSMode = 3;
    Record.Port = 587;
}
