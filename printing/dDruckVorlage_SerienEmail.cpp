// The serial e-mail run of the print-template form: one mail per recipient of msm with the
// chosen template printed into a PDF attachment, logged in QJ_MAIL, QJ_MAILK and QJ_MAILX.

#include "dDruckVorlage.h"

#include "Clocks.h"
#include "dFormSL.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "FbGridView.h"
#include "SchreibAktion.h"
#include "jqn_MemData.h"
#include "vz7_Tacho.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

// Closing msm first and opening it again leaves the recipient list empty on each activation, ready
// for a descendant's rows. The grid columns are rebuilt last because they are read from the fields
// of msm.
void Td_DruckVorlage::PrepareSerienEmailList()
{
    msm->close();
    // The comparison with string_view compares the text, where two const char pointers would
    // compare addresses. ADR_ID is hidden from the user but stays in msm.
    for (const char *name : {"ADR_ID", "ADR_KURZ", "EMAIL"})
        msm->SetFieldVisible(msm->fieldIndex(QString::fromLatin1(name)), name != std::string_view("ADR_ID"));
    msm->open();
    ShowSerienEmailColumns();
}

// Builds one column per field of msm in field order, hidden fields included, so column c of the
// grid is field c. The second loop relies on this when it hides columns by index, and it has to
// follow SetDataSource, which sets up the columns.
void Td_DruckVorlage::ShowSerienEmailColumns()
{
    QList<FbColumnDesc> spalten;
    for (int i = 0; i < msm->fieldCount(); ++i) {
        FbColumnDesc spalte;
        spalte.fieldName = msm->fieldName(i);
        spalte.caption = msm->DisplayLabel(i);
        spalte.width = msm->DisplayWidth(i);
        spalte.visible = msm->FieldVisible(i);
        spalten << spalte;
    }
    bp_SerienEmail->SetDataSource(ds_SerienEmail, spalten);
    for (int c = 0; c < spalten.size(); ++c)
        bp_SerienEmail->setColumnHidden(c, !spalten.at(c).visible);
}

// SendSerienEmail goes on only with 1, so the base form itself sends nothing. A descendant has to
// override this and return 1.
int Td_DruckVorlage::StartSerienEmail(TSerienMailRecord &)
{
    return 0;
}

void Td_DruckVorlage::FillSerienMailRecord(TSerienMailRecord &) {}

void Td_DruckVorlage::AfterSerienEmail(TSerienMailRecord &) {}

// Prints one document as PDF through the same steps as any print run, with Modus 4 and
// SerienPDFDatei as the target. The name is copied back at the end, so if the run changes
// SerienPDFDatei, the mail and the log use the changed name.
void Td_DruckVorlage::CreateSerienMailPDF(TSerienMailRecord &Record)
{
    Modus = 4;
    if (!ForceFileDir(Record.PDFDatei))
        return;
    SerienPDFDatei = Record.PDFDatei;
    if (!CanPrint())
        return;
    StartPrintRun();
    PrintDocument();
    EndPrintRun();
    Record.PDFDatei = SerienPDFDatei;
}

// Header row and recipient row are written in one transaction of their own, apart from trans.
// MailID is handed back only after the commit: if an insert fails, the caller keeps 0 and the next
// mail creates the header again instead of pointing to a row that was rolled back.
void Td_DruckVorlage::LogSerienMail(const TSerienMailRecord &Record, int &MailID)
{
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    int id = MailID;
    if (id == 0) {
        id = Datenbank().GenID(QStringLiteral("QJ_MAIL"));
        // The day comes from the working date and the time of day from the clock. The one value
        // fills both ERSTELLT_AM and GESENDET_AM.
        const TDateTime jetzt = Clocks::workingDate().datePart() + Clocks::now().timeFraction();
        FbQuery query(aktion.Transaktion());
        query.setSql(QStringLiteral("INSERT INTO QJ_MAIL (ID, ADRGRP_ID, BETRIFFT, INHALT, ERSTELLT_AM, ERSTELLT_VON, "
                                    "GESENDET_AM, ABSENDER_ID, ART, NURFUERKITA_ID) VALUES (:ID, 0, :BETRIFFT, :INHALT, "
                                    ":AM, :VON, :AM, :ABSENDER_ID, :ART, :KITA)"));
        query.param(QStringLiteral("ID")).setInt(id);
        SetParamString(query, QStringLiteral("BETRIFFT"), Record.MailBetreff);
        SetParamString(query, QStringLiteral("INHALT"), Record.MailInhalt);
        query.param(QStringLiteral("AM")).setDateTime(jetzt);
        SetParamIntegerOrNull(query, QStringLiteral("VON"), Datenbank().BearbeiterID());
        SetParamIntegerOrNull(query, QStringLiteral("ABSENDER_ID"), Record.AbsenderID);
        query.param(QStringLiteral("ART")).setInt(Record.Art);
        SetParamIntegerNotNull(query, QStringLiteral("KITA"), Record.KitaID);
        query.execute();
    }
    FbQuery query(aktion.Transaktion());
    // A record with a KindID goes to QJ_MAILK, one without to QJ_MAILX. Only the first statement
    // has the parameter KIND_ID, hence the same condition again where it is set.
    query.setSql(Record.KindID != 0
                     ? QStringLiteral("INSERT INTO QJ_MAILK (MAIL_ID, KIND_ID, ADR_ID, EMAIL, BETRIFFT, INHALT, ANHANG1) "
                                      "VALUES (:MAIL_ID, :KIND_ID, :ADR_ID, :EMAIL, :BETRIFFT, :INHALT, :ANHANG1)")
                     : QStringLiteral("INSERT INTO QJ_MAILX (MAIL_ID, ADR_ID, EMAIL, BETRIFFT, INHALT, ANHANG1) "
                                      "VALUES (:MAIL_ID, :ADR_ID, :EMAIL, :BETRIFFT, :INHALT, :ANHANG1)"));
    query.param(QStringLiteral("MAIL_ID")).setInt(id);
    if (Record.KindID != 0)
        query.param(QStringLiteral("KIND_ID")).setInt(Record.KindID);
    query.param(QStringLiteral("ADR_ID")).setInt(Record.AdrID);
    SetParamString(query, QStringLiteral("EMAIL"), Record.Email);
    SetParamString(query, QStringLiteral("BETRIFFT"), Record.Betreff, 255);
    SetParamString(query, QStringLiteral("INHALT"), Record.Inhalt);
    SetParamString(query, QStringLiteral("ANHANG1"), Record.PDFDatei);
    query.execute();
    aktion.Commit();
    MailID = id;
}

int Td_DruckVorlage::SendSerienEmail()
{
    TSerienMailRecord record;
    StartPrintRun();
    if (StartSerienEmail(record) != 1)
        return 0;
    // A Datum of 1 or less is checked as 0, so 0.5 counts as no date. The check comes before the
    // first row because the year folder and the file name of a kept PDF are built from this date.
    CheckDatePositive(QStringLiteral("dDruckVorlage"), TDateTime(record.Datum > 1 ? record.Datum : 0));
    SerienEmailVersand *versand = SerienEmailVersand::installed();
    Td_FormSL &protokoll = d_FormSL();
    protokoll.Clear();
    int gesendet = 0;
    int gezaehlt = 0;
    int mailId = 0;
    // Reset before the run, or a cancellation of an earlier run would end the loop before the
    // first mail. The flag is looked at only between two rows, so a mail already begun is still
    // sent, logged and cleaned up.
    tacho_SerienEmail->Cancelled = false;
    tacho_SerienEmail->StartRun(QStringLiteral("Serien E-Mail"), msm->recordCount(), true);
    try {
        msm->first();
        while (!msm->eof() && !tacho_SerienEmail->Cancelled) {
            // One record serves all rows. These fields are cleared so that a row never inherits
            // recipient, send time or error from the one before; any other field keeps its last
            // value until FillSerienMailRecord sets it.
            record.KindID = 0;
            record.AdrID = 0;
            record.Email.clear();
            record.GesendetAm = TDateTime(0);
            record.Fehler.clear();
            FillSerienMailRecord(record);
            const QDate datum = TDateTime(record.Datum).toDate();
            // A kept PDF is filed by year, KitaNr and Ordner. With Basisordner D:/Post, 5 March
            // 2024, KitaNr 012, Ordner Briefe, Vorsilbe R, recipient Muster and Dokument Info, the
            // path is D:/Post/2024/012/Briefe/R_2024_03_05_Muster_Info.pdf. SafeFileName covers
            // only the last part; the folder names go in as they are.
            if (record.PDFBehalten) {
                QString kita;
                dmFast().FormatKitaNr(record.KitaID, kita);
                record.PDFDatei = QDir::cleanPath(record.Basisordner) + u'/' + QString::number(datum.year()) + u'/'
                                  + kita + u'/' + record.Ordner + u'/'
                                  + SafeFileName(record.Vorsilbe + u'_' + datum.toString(QStringLiteral("yyyy_MM_dd"))
                                                 + u'_' + record.EmpfaengerName + u'_' + record.Dokument)
                                  + QStringLiteral(".pdf");
            } else {
                record.PDFDatei = GetTempFileWithExt(QStringLiteral(".pdf"));
            }
            // A positive GesendetAm means this mail already went out, and then no PDF is printed
            // for it. Without an installed sender the value stays 0.
            if (versand)
                record.GesendetAm = versand->LetzterVersand(trans, record);
            if (record.GesendetAm.value() <= 0)
                CreateSerienMailPDF(record);
            // Three outcomes are possible: sent, only counted, or failed. Only the failed ones get
            // a protocol line with the text in Fehler.
            bool nurGezaehlt = false;
            const bool ok = versand ? versand->Senden(record, nurGezaehlt) : false;
            if (!versand)
                record.Fehler = QStringLiteral("Der E-Mail-Versand ist in diesem Programm nicht eingerichtet.");
            if (ok) {
                // Logged right after sending, so an error in a later row cannot lose the entry.
                // mailId is 0 until the first logged mail and ties the following ones to the same
                // QJ_MAIL row.
                if (record.PDFBehalten && record.Versandart == 0)
                    LogSerienMail(record, mailId);
                ++gesendet;
            } else if (nurGezaehlt) {
                ++gezaehlt;
            } else {
                protokoll.AddLine(QStringLiteral("Die Email an ") + record.EmpfaengerName + u' ' + record.Email
                                  + QStringLiteral(" wurde nicht versandt. ") + record.Fehler);
            }
            // A temporary PDF goes once its mail is done; a kept one stays in the folder tree.
            if (!record.PDFBehalten)
                QFile::remove(record.PDFDatei);
            tacho_SerienEmail->Step();
            msm->next();
        }
    } catch (...) {
        // Ends the progress display before the error travels on. The commit, the protocol and
        // AfterSerienEmail are skipped in that case.
        tacho_SerienEmail->Stop();
        throw;
    }
    // Read before Stop, so the message below does not depend on what Stop does with the flag.
    const bool abgebrochen = tacho_SerienEmail->Cancelled;
    tacho_SerienEmail->Stop();
    CommitIfActive(trans);
    if (abgebrochen)
        protokoll.AddLine(QStringLiteral("Der Versand wurde abgebrochen."));
    if (gezaehlt > 0)
        protokoll.AddLine(QStringLiteral("Es wurden %1 E-Mails nur gezählt, nicht versandt.").arg(gezaehlt));
    const QString meldung = QStringLiteral("Es wurden %1 E-Mails versandt.").arg(gesendet);
    // An empty protocol means every row handled was sent, and a message box is enough. A failed
    // mail, a counted mail or a cancellation has added a line, and then the total is appended and
    // the protocol window shown.
    if (protokoll.GetLineCount() == 0) {
        ShowInfoBox(meldung);
    } else {
        protokoll.AddLinie();
        protokoll.AddLine(meldung);
        protokoll.AddDoppelLinie();
        protokoll.ShowProtokoll(QStringLiteral("Serien E-Mail"));
    }
    // Also called after a cancelled run. The record still holds the values of the last row
    // handled, or those of StartSerienEmail when msm was empty.
    AfterSerienEmail(record);
    return gesendet;
}
