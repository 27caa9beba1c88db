/*
 * Sends single mails by SMTP or hands them to the user's mail program. Each static entry makes its
 * own module, fills Einstellungen, sl_Text and sl_Anhang and then calls Send, which turns them
 * into a record, passes it to Sender and keeps the answered record in FLast. The entries read
 * FLast afterwards for the success message or the failure's text, so it is of use only after Send.
 * SendMailMAPI stands apart: it builds a draft and needs no SMTP settings.
 */
#include "dm_EmailSenden.h"

#include "DesktopShell.h"
#include "SerienMail.h"
#include "dFormSL.h"
#include "dm_PAR.h"
#include "jqnIniFile.h"
#include "jqn_log.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Ties the hourglass to a scope, so that every return of a sending method switches it off again.
struct HourGlass {
    HourGlass() { HourGlassOn(); }
    ~HourGlass() { HourGlassOff(); }
};

QString CaFile()
{
    return GlobalIniFile().ReadString(QStringLiteral("Email"), QStringLiteral("CA-Datei"), QString()).trimmed();
}

}  // namespace

// The server values come from the stored parameters, the rest from the caller. There is no port
// among them: FillSMTPRecord goes by SSLTyp alone.
void TdmEmailSenden::LoadSMTPSettings(const QString &To, const QString &Subject, const QString &SenderEmail,
                                      const QString &SenderName, const QString &Bcc)
{
    TdmPAR &par = dmPAR();
    Einstellungen.SSLTyp = par.GetInteger(QStringLiteral("SMTPSSLTYPE"), 0);
    Einstellungen.SmtpHost = par.GetString(QStringLiteral("SMTPHOST"));
    Einstellungen.SmtpUser = par.GetString(QStringLiteral("SMTPUSERID"));
    Einstellungen.SmtpPasswort = par.GetString(QStringLiteral("SMTPPASSWORT"));
    Einstellungen.Empfaenger = To;
    Einstellungen.Betreff = Subject;
    Einstellungen.AbsenderEmail = SenderEmail;
    Einstellungen.AbsenderName = SenderName;
    Einstellungen.Bcc = Bcc;
}

void TdmEmailSenden::FillSMTPRecord(const TSMTPEinstellungen &Settings, TjqnSMTPRecord &Record,
                                    const QStringList &Body, const QStringList &Anhang) const
{
    Record.From = Settings.AbsenderEmail;
    Record.FromName = Settings.AbsenderName;
    Record.Host = Settings.SmtpHost;
    switch (Settings.SSLTyp) {
    case 0:
        SetSMTPOhneTLS(Record);
        break;
    case 1:
        SetSMTPImplicitTLS(Record);
        break;
    case 2:
        SetSMTPExplicitTLS(Record);
        break;
    default:
        // A stored type outside 0 to 2, for example 3, calls none of the three helpers and gets 0
        // for both values.
        Record.TLSMode = 0;
        Record.Port = 0;
    }
    Record.User = Settings.SmtpUser;
    Record.Password = Settings.SmtpPasswort;
    Record.HeloName.clear();
    Record.To = Settings.Empfaenger;
    Record.Bcc = Settings.Bcc;
    Record.Subject = Settings.Betreff;
    Record.Body = Body;
    Record.Attachments = Anhang;
    Record.CaFile = CaFile();
}

void TdmEmailSenden::ShowSMTPError(const TjqnSMTPRecord &Record) const
{
    Td_FormSL &protokoll = d_FormSL();
    // The window is not made here and may still hold the lines of an earlier protocol.
    protokoll.Clear();
    protokoll.SetSpalten(QStringLiteral("20;80;"), QStringLiteral("L;L;"));
    protokoll.AddZeileText(QStringLiteral("SmtpHost"), Record.Host);
    protokoll.AddZeileInt(QStringLiteral("SmtpPort"), Record.Port);
    protokoll.AddZeileText(QStringLiteral("User"), Record.User);
    // The password is never shown: the protocol can be saved, printed and mailed.
    protokoll.AddZeileText(QStringLiteral("Passwort"), Record.Password.isEmpty() ? QString() : QStringLiteral("*****"));
    protokoll.AddZeileText(QStringLiteral("EmailFrom"), Record.From);
    protokoll.AddZeileText(QStringLiteral("EmailFromName"), Record.FromName);
    protokoll.AddZeileText(QStringLiteral("EmailSendTo"), Record.To);
    protokoll.AddLinie();
    protokoll.AddZeileInt(QStringLiteral("Fehler"), Record.Result);
    protokoll.AddZeileText(QString(), Record.ErrorText);
    protokoll.AddZeileText(QString(), SMTPFehlerText(Record.Result));
    protokoll.AddDoppelLinie();
    protokoll.ShowProtokoll(QStringLiteral("Fehler beim Senden der E-Mail"));
}

void TdmEmailSenden::ShowSMTPSent(const TjqnSMTPRecord &Record) const
{
    ShowInfoBox(QStringLiteral("Die E-Mail an ") + Record.To + QStringLiteral(" wurde versendet."));
}

// Only the file name of the attachment goes into the text, not its folder: "/tmp/x/Test.pdf" gives
// "Anhang: (Test.pdf)".
void TdmEmailSenden::BuildTestText(QStringList &Lines, const QString &SenderEmail, const QString &Attachment) const
{
    Lines = QStringList{
        QStringLiteral("Diese E-Mail wurde automatisch erstellt."),
        QStringLiteral("Bitte speichern Sie die angehängte Datei"),
        QStringLiteral("im Ordner Posteingang Quendel."),
        QStringLiteral("Bitte informieren Sie Ihren Systembetreuer."),
        QStringLiteral("und den Absender der eMail. (") + SenderEmail + QStringLiteral(")"),
        QString(60, QLatin1Char('=')),
        QStringLiteral("Anhang: (") + QFileInfo(Attachment).fileName() + QStringLiteral(")"),
    };
}

int TdmEmailSenden::Send(bool ShowErrors)
{
    TjqnSMTPRecord record;
    FillSMTPRecord(Einstellungen, record, sl_Text, sl_Anhang);
    record.Result = 0;
    // Sender returns an unsigned char, so a result lies between 0 and 255 and cannot be mistaken
    // for the -1 and NurGezaehlt (-2) that the entries return without sending.
    const int result = Sender(record);
    // Copied after sending, because Sender writes its error texts into the record and the callers
    // read them from here.
    FLast = record;
    // The user reads the German reason; libcurl's own words are for whoever reads the log.
    if (!record.Detail.isEmpty())
        WriteLog(EmailLog, record.Host + QStringLiteral(": ") + record.Detail, true);
    if (result != 0 && ShowErrors)
        ShowSMTPError(record);
    return result;
}

int TdmEmailSenden::SendVorschauPDF(const QString &To, const QString &Subject, const QString &SenderEmail,
                                    const QString &SenderName, const QStringList &Body, const QString &Attachment)
{
    HourGlass busy;
    TdmEmailSenden module;
    module.LoadSMTPSettings(To, Subject, SenderEmail, SenderName, QString());
    module.sl_Text = Body;
    module.sl_Anhang = QStringList{Attachment};
    const int result = module.Send(true);
    if (result == 0)
        module.ShowSMTPSent(module.FLast);
    return result;
}

int TdmEmailSenden::SendTestEmail(const QString &To, const QString &Subject, const QString &Attachment,
                                  const QString &SenderEmail, const QString &SenderName, bool ShowSuccess,
                                  const TSMTPEinstellungen *Server, bool AlsMAPI)
{
    TdmEmailSenden module;
    // With Server given, the dialog's AlsMAPI decides and the stored SMTPALSMAPI is not asked,
    // since the dialog's values may differ from the stored ones.
    if (Server ? AlsMAPI : dmPAR().GetBool(QStringLiteral("SMTPALSMAPI"), false)) {
        if (!FileExistsMsg(Attachment, true))
            return -1;
        module.BuildTestText(module.sl_Text, SenderEmail, Attachment);
        SendMailMAPI(QString(), To, Subject, module.sl_Text.join(QStringLiteral("\r\n")), {Attachment});
        // -1 means only that there is no SMTP result. It is returned whether or not the mail
        // program could be opened, and also above for a missing attachment.
        return -1;
    }
    HourGlass busy;
    if (Server) {
        // Takes the server values from the caller; the mail fields that came along are replaced
        // below. Bcc is emptied so that the test mail goes to To alone.
        module.Einstellungen = *Server;
        module.Einstellungen.Empfaenger = To;
        module.Einstellungen.Betreff = Subject;
        module.Einstellungen.AbsenderEmail = SenderEmail;
        module.Einstellungen.AbsenderName = SenderName;
        module.Einstellungen.Bcc.clear();
    } else {
        module.LoadSMTPSettings(To, Subject, SenderEmail, SenderName, QString());
    }
    module.BuildTestText(module.sl_Text, SenderEmail, Attachment);
    module.sl_Anhang = QStringList{Attachment};
    const int result = module.Send(true);
    if (result == 0 && ShowSuccess)
        module.ShowSMTPSent(module.FLast);
    return result;
}

int TdmEmailSenden::SendEmail(const QString &To, const QString &Subject, const QString &SenderEmail,
                              const QString &SenderName, const QStringList &Body, const QStringList &Attachments)
{
    HourGlass busy;
    TdmEmailSenden module;
    module.LoadSMTPSettings(To, Subject, SenderEmail, SenderName, QString());
    module.sl_Text = Body;
    module.sl_Anhang = Attachments;
    return module.Send(true);
}

int TdmEmailSenden::SendSerienMail(TSerienMailRecord &Record)
{
    HourGlass busy;
    TdmEmailSenden module;
    module.LoadSMTPSettings(Record.Email, Record.Betreff, Record.AbsenderEmail, Record.AbsenderName, Record.Bcc);
    // "\r\n" stands first in the pattern so that it counts as one line end: "a\r\nb" gives two
    // lines, where "\r" tried first would give an empty third one between them.
    module.sl_Text = Record.Inhalt.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    module.sl_Anhang = QStringList{Record.PDFDatei};
    int result = 0;
    switch (Record.Versandart) {
    case 0:
        result = module.Send(false);
        break;
    case 1:
        // Leaves before Send, so neither the server nor Record.Fehler is touched.
        return NurGezaehlt;
    case 2:
        // Mode 2 sends the mail to the Bcc address instead of the real recipient. Bcc is then
        // emptied, or the same address would be named twice.
        module.Einstellungen.Empfaenger = Record.Bcc;
        module.Einstellungen.Bcc.clear();
        result = module.Send(false);
        break;
    default:
        Record.Fehler = QStringLiteral("Unbekannte Versandart %1.").arg(Record.Versandart);
        return -1;
    }
    // The record's own text is preferred, and the general text for the result code fills in when
    // there is none. Fehler is written only on failure, so after a success it still holds what the
    // caller put there.
    if (result != 0)
        Record.Fehler = module.FLast.ErrorText.isEmpty() ? SMTPFehlerText(result) : module.FLast.ErrorText;
    return result;
}

bool SendMailMAPI(QString Empfaenger, QString Email, const QString &Subject, const QString &Text,
                  const QStringList &Attachments)
{
    const qsizetype open = Email.indexOf(QLatin1Char('<'));
    const qsizetype close = Email.indexOf(QLatin1Char('>'));
    // Splits only when no name was passed and at least two characters stand before the "<". "Kita
    // <a@b>" has open 5 and close 9, so the name is "Kita" and the address the 3 characters from
    // position 6. "<a@b>" has open 0 and stays whole.
    if (Empfaenger.isEmpty() && open >= 2 && close > open) {
        Empfaenger = Email.left(open).trimmed();
        Email = Email.mid(open + 1, close - open - 1).trimmed();
    }
    DesktopShell::MailDraft draft;
    if (!Email.isEmpty()) {
        QString name = Empfaenger;
        // Commas and semicolons commonly separate recipients, so inside a name they could split it
        // into several. "Kita, Nord" becomes "Kita  Nord" with two spaces.
        name.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
        draft.to << (name.trimmed().isEmpty() ? Email : name.trimmed() + QStringLiteral(" <") + Email + QLatin1Char('>'));
    }
    draft.subject = Subject;
    draft.body = Text;
    draft.attachments = Attachments.mid(0, 10);
    QString error;
    if (DesktopShell::composeMail(draft, &error))
        return true;
    ShowErrorBox(error);
    return false;
}
