#pragma once

#include "dParGlobal.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class Tvzk_Groupbox;
class TvzkMemo;

// "Email einrichten": the POP3 mailbox, the SMTP server or the system's mail client, the own
// sender address (EMAIL of the own address), the addresses outgoing data go to and the
// standard texts of serial mails. "SMTP testen" and "POP3 testen" try the values as they
// stand in the dialog without storing them. A stored password goes only to the server it was
// stored for: changing the POP3 or SMTP host or port empties its password field while that
// still holds the stored password.
class Tam_ParGlobalEmail : public Td_ParGlobal {
    Q_OBJECT

public:
    explicit Tam_ParGlobalEmail(QWidget *parent = nullptr);
    ~Tam_ParGlobalEmail() override;

    QWidget *pc_Pop, *pc_SMTP, *pc_Post, *pc_Standardtexte;
    QLineEdit *ED_POPHOST, *ED_POPPORT, *ED_POPUSERID, *ED_POPPASSWORT;
    TRadioGroup *ED_POPSSLTYPE;
    QLabel *la_PopPort;
    QPushButton *bb_PopTest;
    TvzkMemo *me_PopStatus;
    QLineEdit *ED_SMTPHOST, *ED_SMTPPORT, *ED_SMTPUSERID, *ED_SMTPPASSWORT, *ED_SMTPTESTEMPFAENGER;
    TRadioGroup *ED_SMTPSSLTYPE;
    QLabel *la_SmtpPort;
    QCheckBox *ED_SMTPALSMAPI, *ED_DRUCKVORSCHAU_SMTP;
    QPushButton *bb_SmtpTest;
    TvzkMemo *me_SMTPStatus;
    QGroupBox *gb_EigeneEmail;
    QLineEdit *xx_EigeneEmail;  // "Eigene Emailadresse (Absender)"
    Tvzk_Groupbox *ED_EMAIL_AN_FB, *ED_EMAIL_AN_BV;
    QLineEdit *ED_EMAIL_FB, *ED_EMAIL_BV;
    QLineEdit *ED_EMAIL_SUBJECT_VERTAG, *ED_EMAIL_TEXT_VERTAG, *ED_EMAIL_SUBJECT_ABRECHNUNG,
        *ED_EMAIL_TEXT_ABRECHNUNG, *ED_EMAIL_SUBJECT_MAHNUNG, *ED_EMAIL_TEXT_MAHNUNG;
    QPushButton *bb_Demodaten;

    // "SMTP testen": the test mail with the dialog's server settings (nothing is stored).
    void bb_SmtpTestClick();
    // "POP3 testen": the mailbox fetched with the dialog's settings into the incoming folder,
    // nothing deleted (nothing is stored).
    void bb_PopTestClick();
    // "Demodaten" (developer machine): the developer's mail test settings stored, then the
    // dialog loaded anew.
    void bb_DemodatenClick();
    // The port field and its label after a security choice.
    void SetPorts();

    void DoBeforeLoad() override;
    void DoAfterLoad() override;
    // The own sender address, in the save's action.
    void DoAfterSave(TSchreibAktion &Aktion) override;

protected:
    bool CloseQuery() override;

private:
    // One server's host, port and password fields and their values as loaded.
    struct TServerPasswort {
        QLineEdit *Host = nullptr, *Port = nullptr, *Passwort = nullptr;
        QString Hostname, PortText, GespeichertesPasswort;
        bool Geladen = false;  // from the end of loading on
    };
    void ServerBinden(TServerPasswort &Server, QLineEdit *Host, QLineEdit *Port, QLineEdit *Passwort);
    static void ServerGeladen(TServerPasswort &Server);
    static void ServerGeaendert(TServerPasswort &Server);

    TServerPasswort FPop, FSmtp;
};

// The dialog, run modally and freed; true when stored.
bool ParGlobalEmailAusfuehren();
