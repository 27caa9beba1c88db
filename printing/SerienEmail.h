#pragma once

#include "TDateTime.h"

#include <QString>

#include <memory>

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
    // Free for the descendant that fills the record; the run neither reads nor writes them.
    int Frei1 = 0, Frei2 = 0, Frei3 = 0, Frei4 = 0;
};

// How the print-template form's serial e-mail run looks up and sends its mails. The program
// installs its mail service here (the mail folder stands above printing); without one a run
// refuses every mail.
class SerienEmailVersand {
public:
    virtual ~SerienEmailVersand() = default;

    // The latest time a logged mail equal to Record was sent; 0 when none.
    virtual TDateTime LetzterVersand(FbTransaction &Transaction, const TSerienMailRecord &Record) = 0;
    // The checks, then the send by the record's send mode: true when the mail went out; false
    // with the reason in Fehler. Gezaehlt: a mail of the mode "nur zählen" passed the checks.
    virtual bool Senden(TSerienMailRecord &Record, bool &Gezaehlt) = 0;

    // The installed routine, nullptr when none is installed.
    static SerienEmailVersand *installed();
    // Installs a routine (nullptr: none) and hands back the one it replaces.
    static std::unique_ptr<SerienEmailVersand> exchange(std::unique_ptr<SerienEmailVersand> Routine);
};
