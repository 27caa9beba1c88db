/*
 * Fetches a mailbox through the inherited Retrieve and stores the attachments of the messages in a
 * folder. Execute takes the connection settings and the folder and goes on to Abholen, which shows
 * the window, runs Retrieve and judges its outcome. WantMessage and ProcessMessageFile override
 * the base's hooks: the first filters by subject and reports progress, the second writes the
 * files. They share IncomingFolder and FStatusZiel, which therefore have to be set before Retrieve
 * runs.
 */
#include "am_EmailEmpfang.h"

#include "AttachmentPaths.h"
#include "MailMime.h"
#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "jqnIniFile.h"
#include "vz7_Memo.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>

Tam_EmailEmpfang::Tam_EmailEmpfang(QWidget *parent) : TvzkSSL_PopCli(parent)
{
    setObjectName(QStringLiteral("am_EmailEmpfang"));
    setWindowTitle(QStringLiteral("Email empfangen"));
    Panel1->hide();
}

int Tam_EmailEmpfang::Execute(const QString &, QWidget *StatusZiel, bool OhneOrdner, bool Loeschen)
{
    FStatusZiel = StatusZiel;
    TdmPAR &par = dmPAR();
    SslType = par.GetInteger(QStringLiteral("POPSSLTYPE"), 0);
    Host = par.GetString(QStringLiteral("POPHOST"));
    Port = par.GetInteger(QStringLiteral("POPPORT"), 0);
    UserID = par.GetString(QStringLiteral("POPUSERID"));
    Password = par.GetString(QStringLiteral("POPPASSWORT"));
    DeleteAfterRetrieve = Loeschen;
    // An empty folder makes ProcessMessageFile return at once, so OhneOrdner means that no
    // attachment is written.
    IncomingFolder = OhneOrdner ? QString() : Eingangsordner();
    return Abholen(StatusZiel);
}

QString Tam_EmailEmpfang::Eingangsordner()
{
    return dmPAR().GetOrdner(QStringLiteral("EMAILEINGANG"), Datenbank().DokumentenOrdner() + QStringLiteral("EmailEingang/"));
}

int Tam_EmailEmpfang::Abholen(QWidget *StatusZiel)
{
    FStatusZiel = StatusZiel;
    CaFile = GlobalIniFile().ReadString(QStringLiteral("Email"), QStringLiteral("CA-Datei"), QString()).trimmed();
    show();
    me_Status->Clear();
    const int result = Retrieve();
    if (result < 0 || Unverarbeitet > 0) {
        me_Status->AddRule();
        me_Status->AddLine(QStringLiteral("Es sind Fehler aufgetreten."));
        me_Status->AddDoubleRule();
    } else {
        close();
    }
    return result;
}

bool Tam_EmailEmpfang::WantMessage(const QString &From, const QString &Subject)
{
    bool gewollt = SubjectFilter.isEmpty();
    // Only texts closed by ";" count: "Rechnung;Mahnung" splits into two parts but holds one ";",
    // so mid keeps "Rechnung" alone. The comparison is case-sensitive, and one match is enough.
    for (const QString &text : SubjectFilter.split(QLatin1Char(';')).mid(0, SubjectFilter.count(QLatin1Char(';'))))
        if (!text.isEmpty() && Subject.contains(text))
            gewollt = true;
    if (!gewollt)
        return false;
    const QString zeile = From + u' ' + Subject;
    Log(3, zeile);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(FStatusZiel.data()))
        memo->appendPlainText(zeile);
    else if (auto *label = qobject_cast<QLabel *>(FStatusZiel.data()))
        label->setText(zeile);
    else if (auto *bar = qobject_cast<QStatusBar *>(FStatusZiel.data()))
        bar->showMessage(zeile);
    // Lets the status repaint during the fetch while clicks and keys stay queued, so the user
    // cannot start anything in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void Tam_EmailEmpfang::ProcessMessageFile(const QString &FileName, const QDateTime &Date)
{
    if (IncomingFolder.isEmpty())
        return;
    QFile datei(FileName);
    if (!datei.open(QIODevice::ReadOnly))
        return;
    const MailReceived mail = MailMime::Parse(datei.readAll());
    AttachmentPaths pfade(IncomingFolder);
    for (const MailAttachment &teil : mail.attachments) {
        const QString pfad = pfade.Next(teil.fileName);
        if (pfad.isEmpty())
            continue;
        QFile ziel(pfad);
        // NewOnly makes the open fail when the file already exists, so an existing file is never
        // overwritten.
        const bool angelegt = ziel.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!angelegt || ziel.write(teil.data) != teil.data.size() || !ziel.flush()) {
            // Only a file created here is removed; after a failed open the path may belong to
            // somebody else's file.
            if (angelegt)
                ziel.remove();
            throw EFileError(QStringLiteral("Der Anhang %1 kann nicht gespeichert werden.").arg(pfad));
        }
        ziel.close();
        // setFileTime needs an open file. It comes after the first close, since writing the data
        // later would change the time again; ReadWrite keeps the content.
        ziel.open(QIODevice::ReadWrite);
        ziel.setFileTime(Date, QFileDevice::FileModificationTime);
        ziel.close();
        Log(3, QStringLiteral("Email-Anhang gespeichert: ") + pfad);
    }
}
