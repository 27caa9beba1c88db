#pragma once

#include "am_rvVorlage.h"

class FbQuery;

// The sender of a mailing (address SenderId): its e-mail address, its name (first name and
// name, else the short name) and its signature (SIGNATUR after a line break, else "-- ",
// "Mit freundlichen Grüßen" and the signature lines UNTERSCHR/UNTERSCHR2 or the name).
// All empty when there is no such address.
void MailingAbsender(FbQuery &Query, int SenderId, QString &Email, QString &Name, QString &Signatur);

// The card of one mailing on the page "Email" of the mailing list: subject, sender, the
// facility of a print run's serial mail, body, signature and attachments.
class Tam_rvMailinglisteKarte : public Tam_rvVorlage {
    Q_OBJECT

public:
    explicit Tam_rvMailinglisteKarte(QWidget *Parent);

    // Shows mailing Id (0: nothing); nothing happens when it is shown already.
    void ShowMail(int Id);
    void ClearDocument() override;
    void WriteHeader() override;

private:
    int FId = -1;
    bool FMitAbsender = false;
    QString FBetreff, FInhalt, FAbsEmail, FAbsName, FSignatur, FEinrichtung;
    QStringList FAnhaenge;
};
