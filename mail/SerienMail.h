#pragma once

#include "TDateTime.h"

#include <QString>

class FbTransaction;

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
    TDateTime GesendetAm;     // last time an equal mail was sent; 0: never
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

// The latest time a logged mail went to the record's recipient with its kind and subject
// (QJ_MAILK with a child, else QJ_MAILX); 0 when none. The subject is compared as it is
// stored (cut to 255 characters) and goes into the statement as a parameter.
TDateTime GetLastSentDate(FbTransaction &Transaction, const TSerienMailRecord &Record);

// The checks before one serial mail, then the send through the sending service by the
// record's send mode. False with the reason in Fehler at the first failing check or when the
// send failed; Gezaehlt (optional) tells a mail of mode 1 that passed the checks and was
// counted without being sent (the answer is then false: nothing went out).
bool SendSerienMailChecked(TSerienMailRecord &Record, bool *Gezaehlt = nullptr);
