#pragma once

#include "Hook.h"
#include "jqn_SMTP.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TSerienMailRecord;

// The SMTP settings of one mail: the server from the global parameters, the mail fields from
// the caller.
struct TSMTPEinstellungen {
    int SSLTyp = 0;  // SMTPSSLTYPE: 0 none, 1 SSL/TLS, 2 STARTTLS
    QString SmtpHost;
    QString SmtpUser;
    QString SmtpPasswort;
    QString Empfaenger;
    QString AbsenderEmail;
    QString AbsenderName;
    QString Betreff;
    QString Bcc;
};

// Every e-mail the program sends by itself goes through here: it reads the SMTP settings,
// fills the send record, sends and reports failures in the protocol window. Each entry uses
// an instance of its own for one mail. The certificates trusted for TLS are the system's, or
// those of the PEM file named in the ini file (section "Email", key "CA-Datei").
class TdmEmailSenden {
public:
    QStringList sl_Text;    // body lines
    QStringList sl_Anhang;  // attachment file names
    TSMTPEinstellungen Einstellungen;

    // The preview's PDF by SMTP; success or the error protocol shown. The SMTP result.
    static int SendVorschauPDF(const QString &To, const QString &Subject, const QString &SenderEmail,
                               const QString &SenderName, const QStringList &Body, const QString &Attachment);
    // The test mail of the settings dialog: with SMTPALSMAPI through the mail program (-1),
    // else by SMTP with the test text; the error protocol, and with ShowSuccess the success.
    // Server: the server settings to try (the dialog's, not yet stored); nullptr: the stored.
    static int SendTestEmail(const QString &To, const QString &Subject, const QString &Attachment,
                             const QString &SenderEmail, const QString &SenderName, bool ShowSuccess,
                             const TSMTPEinstellungen *Server = nullptr, bool AlsMAPI = false);
    // One mail of a mailing list; the error protocol on failure. 0 when sent.
    static int SendEmail(const QString &To, const QString &Subject, const QString &SenderEmail,
                         const QString &SenderName, const QStringList &Body, const QStringList &Attachments);
    // One mail of a serial e-mail run by the record's send mode; no dialog, a failure's text
    // in the record's Fehler. 0 when sent; NurGezaehlt for mode 1 (counted, nothing sent, so
    // never reported as sent); an unknown mode is an error (-1).
    static int SendSerienMail(TSerienMailRecord &Record);
    static constexpr int NurGezaehlt = -2;
    // The log (jqn_log.h) that keeps libcurl's own words on every failed send.
    static inline const QString EmailLog = QStringLiteral("email.log");

    void LoadSMTPSettings(const QString &To, const QString &Subject, const QString &SenderEmail,
                          const QString &SenderName, const QString &Bcc);
    void FillSMTPRecord(const TSMTPEinstellungen &Settings, TjqnSMTPRecord &Record, const QStringList &Body,
                        const QStringList &Anhang) const;
    // The protocol window with the settings (the password hidden), the result and its texts.
    void ShowSMTPError(const TjqnSMTPRecord &Record) const;
    void ShowSMTPSent(const TjqnSMTPRecord &Record) const;
    void BuildTestText(QStringList &Lines, const QString &SenderEmail, const QString &Attachment) const;

    // The routine that sends a filled record (SendSMTP); tests and measurements may put
    // another in its place.
    static inline Hook<unsigned char(TjqnSMTPRecord &)> Sender{"TdmEmailSenden::Sender", SendSMTP};

private:
    // Fills and sends the record; ShowErrors: the error protocol on failure.
    int Send(bool ShowErrors);
    TjqnSMTPRecord FLast;  // the record of the last send
};

// Opens a new message in the user's mail program ("xdg-email") with recipient, subject, text
// and the first ten attachments. An Email of the form "Name <address>" without Empfaenger is
// split into both. False when the mail program could not be started (its reason shown).
bool SendMailMAPI(QString Empfaenger, QString Email, const QString &Subject, const QString &Text,
                  const QStringList &Attachments);
