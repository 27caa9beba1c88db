#pragma once

#include "dFormF2.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The dialog that sends a preview's document by SMTP: recipient (the last one is kept),
// subject, text and the sender shown; "Senden" requires recipient and subject.
class Tam_DruckvorschauSMTP : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_DruckvorschauSMTP(QWidget *parent = nullptr);
    ~Tam_DruckvorschauSMTP() override;

    QLineEdit *ed_SendTo;   // "E-Mail-Adresse", Tag 99
    QLineEdit *ed_Subject;  // "Betreff"
    QPlainTextEdit *ed_Body;
    QLabel *la_From;

    // Fills and shows the dialog; on "Senden" the document goes out through the sending
    // service. True when it was sent.
    bool Execute(const QString &To, const QString &Subject, const QString &Text, const QString &Attachment);

protected:
    bool CloseQuery() override;
};

// The dialog, created on first use.
Tam_DruckvorschauSMTP &am_DruckvorschauSMTP();

// The e-mail of a preview: by SMTP through the dialog when DRUCKVORSCHAU_SMTP is on (its
// answer), else through the user's mail program (true).
bool SendVorschauEmail(QString &aEmpfaenger, QString &aEmail, QString &aSubject, QString &aText, QString &aDateiName);

// Installs SendVorschauEmail as the mail routine of every preview.
void InstallVorschauEmail();
