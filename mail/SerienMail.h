#pragma once

#include <QString>

// One mail of a serial e-mail run: the run sets the common fields, the recipient's fields are
// filled per row; the run and the sending service write PDFDatei, GesendetAm and Fehler.
struct TSerienMailRecord {
    double Datum = 0;         // reference date of the mail (above 1)
    int KindID = 0;           // child the mail is about; 0: about an address only
    int AdrID = 0;            // recipient address; required
    QString EmpfaengerName;
    unsigned char Art = 0;    // mail kind (QJ_MAIL.ART)
    QString Betreff;
    QString Inhalt;
    int KitaID = 0;
    QString Email;
    QString Bcc;
    QString PDFDatei;         // the attachment
    QString Dokument;         // last part of the PDF name
    QString AbsenderEmail;
    QString AbsenderName;
    int AbsenderID = 0;
    double GesendetAm = 0;    // last time an equal mail was sent
    QString Fehler;           // why the mail was not sent
    QString MailBetreff;      // subject of the run's QJ_MAIL row
    QString MailInhalt;       // body of the run's QJ_MAIL row
    QString Ordner;
    QString Vorsilbe;
    bool PDFBehalten = false; // keep the PDF under Basisordner and log the mail
    QString Basisordner;
    // 0 to Email; 1 not sent (counted, not logged); 2 to Bcc only (not logged).
    unsigned char Versandart = 0;
};
