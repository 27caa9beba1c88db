#pragma once

#include <QString>
#include <QStringList>

// Everything one e-mail needs, and its result. The caller clears the record (a new one),
// fills it and sets Result to 0 before sending.
struct TjqnSMTPRecord {
    QString From;       // sender address
    QString FromName;   // display name; empty: the address is the name
    QString Host;
    int Port = 0;
    // 0 no TLS, 1 implicit TLS, 3 STARTTLS (2 is not used and means no TLS).
    unsigned char TLSMode = 0;
    QString User;
    QString Password;
    QString HeloName;   // EHLO name; empty: the client's default
    QString To;         // comma-separated addresses ("Name <a@b>, c@d")
    QString Subject;
    QStringList Body;         // plain-text lines
    QStringList Attachments;  // file names
    unsigned char Result = 0;
    QString ErrorText;  // why Result is 3 to 6; never holds the password
    QString Detail;     // libcurl's own (English) words on a failure, for the log; never the password
    QString Bcc;        // comma-separated; a recipient only, never a header
    // The certificates to trust (PEM) instead of the system's; empty: the system's.
    QString CaFile;
    int ConnectTimeoutMs = 30000;
};

// Result codes of SendSMTP.
enum : unsigned char {
    SMTP_OK = 0,
    SMTP_KEIN_USER = 1,
    SMTP_KEIN_PASSWORT = 2,
    SMTP_ABGELEHNT = 3,          // failed before the login succeeded
    SMTP_VERBINDUNG = 4,         // connecting (with TLS) failed
    SMTP_NACH_ANMELDUNG = 5,     // failed after a successful login
    SMTP_ANHANG_FEHLT = 6,       // a listed attachment does not exist (nothing sent)
};

// Sends the e-mail of Record by SMTP (libcurl): TLS certificates and host names are always
// verified, TLS 1.2 at least. Returns and sets Result; ErrorText tells why it failed. The
// password is checked before the user; a listed attachment that does not exist stops the
// send before connecting. A server that stalls fails the send after the low-speed time, and
// StopNetworkTransfers aborts it. No failure of the transfer leaves as an exception.
unsigned char SendSMTP(TjqnSMTPRecord &Record);

// The user's text for a result code.
QString SMTPFehlerText(int Code);

void SetSMTPOhneTLS(TjqnSMTPRecord &Record);      // TLS 0, port 25
void SetSMTPImplicitTLS(TjqnSMTPRecord &Record);  // TLS 1, port 465
void SetSMTPExplicitTLS(TjqnSMTPRecord &Record);  // TLS 3, port 587
