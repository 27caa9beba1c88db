/*
 * Drives a POP3 mailbox from a form: the actions start Retrieve, DeleteOnServer or ListMessages,
 * which all go through Run and differ only in the Lauf value passed. Run checks the settings,
 * works through the messages by number on one Pop3Session and asks the virtual hooks what to do
 * with them. The outcome shows in the returned count or -1, in ErrorCode and in the lines Log adds
 * to the memo. A message that fails in processing goes to Unverarbeitbar and the loop continues,
 * whereas a POP3 error or an abort ends the run.
 */
#include "vzkSSL_PopCli.h"

#include "EventGuard.h"
#include "MailMime.h"
#include "Pop3Session.h"
#include "UserInteraction.h"
#include "dm_EmailSenden.h"
#include "jqn_log.h"
#include "vz7_Memo.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QTemporaryFile>
#include <QVBoxLayout>

TvzkSSL_PopCli::TvzkSSL_PopCli(QWidget *parent) : TJqnForm(parent)
{
    setObjectName(QStringLiteral("vzkSSL_PopCli"));
    setWindowTitle(QStringLiteral("vzkSSL_PopCli"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    me_Status = new TvzkMemo(this);
    me_Status->setObjectName(QStringLiteral("me_Status"));
    me_Status->setReadOnly(true);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    me_Status->setFont(font);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(me_Status, 1);
    layout->addWidget(Panel1);

    // Adding the action to the form is what puts it in the context menu, because the policy set
    // below builds that menu from the form's actions.
    auto aktion = [this](const char *Name, const QString &Caption, std::function<void()> Execute) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        connect(action, &QAction::triggered, this, guarded([Execute](bool) { Execute(); }));
        addAction(action);
        return action;
    };
    ax_StatusEinAus = aktion("ax_StatusEinAus", QStringLiteral("Statusanzeige ein"),
                             [this] { me_Status->setVisible(ax_StatusEinAus->isChecked()); });
    ax_StatusEinAus->setCheckable(true);
    ax_StatusEinAus->setChecked(true);
    auto laden = [this](bool Loeschen) {
        me_Status->Clear();
        DeleteAfterRetrieve = Loeschen;
        // After a failure the status stays as it is, so the reason remains readable. Otherwise
        // ListMessages follows as a run of its own, which connects again and resets ErrorCode and
        // Unverarbeitet.
        if (Retrieve() < 0)
            return;
        if (CloseAfterRetrieve)
            close();
        else
            ListMessages();
    };
    ax_Retr = aktion("ax_Retr", QStringLiteral("Laden"), [laden] { laden(false); });
    ax_RetrDel = aktion("ax_RetrDel", QStringLiteral("Laden und auf dem Server löschen"), [laden] { laden(true); });
    ax_List = aktion("ax_List", QStringLiteral("Liste"), [this] {
        me_Status->Clear();
        ListMessages();
    });
    ax_Close = aktion("ax_Close", QStringLiteral("Zurück"), [this] { close(); });
    ax_Del = aktion("ax_Del", QStringLiteral("auf Server löschen"), [this] {
        me_Status->Clear();
        DeleteAfterRetrieve = false;
        DeleteOnServer();
        ListMessages();
    });
    ax_Abort = aktion("ax_Abort", QStringLiteral("Abbrechen"), [this] { FAbort = true; });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

TvzkSSL_PopCli::~TvzkSSL_PopCli() = default;

void TvzkSSL_PopCli::Log(int Level, const QString &Text)
{
    if (Level < DetailLevel)
        return;
    me_Status->AddLine(Text);
    // Lets the memo repaint while a run blocks the thread; mouse and keyboard events stay queued,
    // so they cannot start a second run from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TvzkSSL_PopCli::SetError(int Code)
{
    ErrorCode = Code;
    if (Code != 0) {
        // setChecked does not emit triggered, so the action's own handler does not run and the
        // memo has to be shown separately. Code 0 leaves the visibility alone.
        me_Status->setVisible(true);
        ax_StatusEinAus->setChecked(true);
    }
}

void TvzkSSL_PopCli::PrepareError(const QString &Text)
{
    // With DetailLevel 1 both lines appear; with 2 or 3 only the plain text does.
    Log(1, QStringLiteral("[vzkPOP]\r") + Text);
    Log(3, Text);
    if (ShowErrorBoxes)
        ShowErrorBox(Text);
    SetError(-1);
}

bool TvzkSSL_PopCli::Prepare()
{
    ErrorCode = 0;
    Log(3, QStringLiteral("Emails vom ") + Host + QStringLiteral(" für ") + UserID + QStringLiteral(" abholen."));
    if (Host.trimmed().isEmpty()) {
        PrepareError(QStringLiteral("Hostname ist leer!"));
        return false;
    }
    if (Password.isEmpty()) {
        PrepareError(QStringLiteral("Passwort ist leer!"));
        return false;
    }
    if (UserID.isEmpty()) {
        PrepareError(QStringLiteral("UserID ist leer!"));
        return false;
    }
    if (!IncomingFolder.isEmpty()) {
        // The separator is added to the member itself, because Unverarbeitbar appends the file
        // name directly: "mail/in" becomes "mail/in/" and stays so on the next run.
        if (!IncomingFolder.endsWith(QLatin1Char('/')) && !IncomingFolder.endsWith(QLatin1Char('\\')))
            IncomingFolder += QLatin1Char('/');
        QDir().mkpath(IncomingFolder);
        if (!QDir(IncomingFolder).exists()) {
            PrepareError(QStringLiteral("Das Verzeichnis \r") + IncomingFolder + QStringLiteral("\rexistiert nicht."));
            return false;
        }
    }
    return true;
}

bool TvzkSSL_PopCli::Unverarbeitbar(int Nr, const QByteArray &Nachricht, const QString &Betreff,
                                    const QString &Fehler)
{
    ++Unverarbeitet;
    // The run goes on with code 3 set; a later POP3 error or abort replaces it with 1 or 2, while
    // Unverarbeitet keeps its count.
    SetError(3);
    Log(3, QStringLiteral("Die Email %1 \"%2\" kann nicht verarbeitet werden: %3").arg(Nr).arg(Betreff, Fehler));
    if (IncomingFolder.isEmpty()) {
        Log(3, QStringLiteral("Sie bleibt auf dem Server."));
        return false;
    }
    const QString zeit = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString stamm = IncomingFolder + QStringLiteral("Email_%1_%2").arg(zeit).arg(Nr, 2, 10, QLatin1Char('0'));
    QString pfad = stamm + QStringLiteral(".eml");
    // Looks for a free name so that no stored message is overwritten: after "..._07.eml" come
    // "..._07_2.eml" and "..._07_3.eml".
    for (int n = 2; QFileInfo::exists(pfad); ++n)
        pfad = stamm + QStringLiteral("_%1.eml").arg(n);
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(Nachricht) != Nachricht.size()) {
        // Removes a partly written file; the false result then keeps Run from deleting the message
        // on the server.
        datei.remove();
        Log(3, QStringLiteral("Sie bleibt auf dem Server."));
        return false;
    }
    Log(3, QStringLiteral("Die Email ist gespeichert als: ") + pfad);
    return true;
}

int TvzkSSL_PopCli::Retrieve()
{
    return Run(Lauf::Retrieve);
}

int TvzkSSL_PopCli::DeleteOnServer()
{
    return Run(Lauf::Delete);
}

int TvzkSSL_PopCli::ListMessages()
{
    return Run(Lauf::List);
}

int TvzkSSL_PopCli::Run(Lauf Art)
{
    // A refusal returns before danach exists, so AfterSession is not called for it.
    if (Art == Lauf::List ? !CanList() : !CanRetrieve())
        return -1;
    // Calls AfterSession on every later way out of a retrieve or delete run, including a failed
    // Prepare and an exception. It is declared before session, so the session is already destroyed
    // when the hook runs.
    struct Danach {
        TvzkSSL_PopCli *self;
        bool aktiv;
        ~Danach()
        {
            if (aktiv)
                self->AfterSession();
        }
    } danach{this, Art != Lauf::List};
    if (!Prepare())
        return -1;
    // Clears an abort left over from an earlier run, which would otherwise stop this one.
    FAbort = false;
    Unverarbeitet = 0;
    Pop3Session session;
    session.Host = Host;
    session.Port = Port;
    session.SslType = SslType;
    session.User = UserID;
    session.Password = Password;
    session.CaFile = CaFile;
    // The protocol lines are level 1: below the level shown, the session need not pass them on.
    if (DetailLevel <= 1)
        session.OnLine = [this](const QString &Line) { Log(1, Line); };
    session.OnAbort = [this] { return FAbort || UserInteraction::current().progressCancelled(); };
    int anzahl = -1;
    try {
        const QList<qint64> groessen = session.List();
        anzahl = int(groessen.size());
        qint64 summe = 0;
        for (qint64 g : groessen)
            summe += g;
        Log(2, QStringLiteral("Stat ok, %1 messages %2 bytes").arg(anzahl).arg(summe));
        if (anzahl > 0) {
            const QString tempOrdner = GetProgTempDir();
            ProgressScope progress(QStringLiteral("Bitte warten..."), QString(), anzahl);
            // DELE only marks a message and numbers stay fixed within a POP3 session, so counting
            // upwards remains right while messages are deleted.
            for (int nr = 1; nr <= anzahl; ++nr) {
                MailReceived kopf;
                QString kopfFehler;
                // A header that cannot be read leaves kopf empty, so the hooks get an empty sender
                // and subject. The error text is kept and raised again after the retrieval, when
                // the whole message is at hand to be stored.
                try {
                    kopf = MailMime::Parse(session.Top(nr, 0));
                } catch (const Exception &e) {
                    kopfFehler = e.message();
                }
                if (Art == Lauf::List) {
                    DoListEntry(nr, kopf.from, kopf.subject);
                } else if (WantMessage(kopf.from, kopf.subject)) {
                    bool verarbeitet = true;
                    if (Art == Lauf::Retrieve) {
                        QByteArray nachricht;
                        try {
                            nachricht = session.Retr(nr);
                        } catch (const EPop3Error &) {
                            Log(3, QStringLiteral("Die Email %1 \"%2\" wurde nicht empfangen und bleibt auf dem Server.")
                                       .arg(nr)
                                       .arg(kopf.subject));
                            throw;
                        }
                        Log(2, QStringLiteral("Retr %1").arg(nr));
                        // A name of this run's own in the user's private folder: another
                        // receipt at the same time, or a file put there beforehand, is never
                        // mixed up with this message.
                        QTemporaryFile datei(tempOrdner
                                             + QStringLiteral("vzkMail_%1_XXXXXX.txt").arg(nr, 2, 10, QLatin1Char('0')));
                        // write may only fill the buffer, so flush is needed to bring out a full
                        // disk. The exception is thrown outside the inner try and therefore does
                        // not pass through Unverarbeitbar.
                        if (!datei.open() || datei.write(nachricht) != nachricht.size() || !datei.flush())
                            throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(datei.fileTemplate()));
                        CurrentMailFile = datei.fileName();
                        // Closing keeps the file on disk; it is removed when datei goes out of
                        // scope at the end of this block. ProcessMessageFile must therefore read
                        // or copy it before returning.
                        datei.close();
                        const QDateTime datum = kopf.date.isValid() ? kopf.date : QDateTime::currentDateTime();
                        try {
                            if (!kopfFehler.isEmpty())
                                throw Exception(kopfFehler);
                            ProcessMessageFile(CurrentMailFile, datum);
                        } catch (const EAbort &) {
                            // An abort leaves before the deletion below and is not counted as an
                            // unprocessable message.
                            throw;
                        } catch (const std::exception &e) {
                            verarbeitet = Unverarbeitbar(nr, nachricht, kopf.subject, QString::fromUtf8(e.what()));
                        }
                    }
                    CurrentMailFile.clear();
                    // A message is deleted on the server only once it was processed or stored,
                    // and only on the connection that retrieved it (the session opens no other).
                    if (Art == Lauf::Delete || (DeleteAfterRetrieve && verarbeitet)) {
                        try {
                            session.Dele(nr);
                        } catch (const EPop3Error &) {
                            // Only a retrieve run has received the message, so a delete run does
                            // not log this.
                            if (Art == Lauf::Retrieve)
                                Log(3, QStringLiteral("Die Email %1 \"%2\" wurde empfangen, bleibt aber auf dem Server.")
                                           .arg(nr)
                                           .arg(kopf.subject));
                            throw;
                        }
                        Log(2, QStringLiteral("Dele %1").arg(nr));
                    }
                }
                progress.step();
            }
        }
        // A POP3 server carries out the marked deletions on QUIT, so this has to follow the whole
        // loop.
        session.Quit();
        Log(3, QStringLiteral("Verbindung geschlossen (0)"));
    } catch (const EPop3Error &e) {
        if (e.loginDenied)
            Log(3, QStringLiteral("Benutzername oder Passwort falsch"));
        Log(3, e.message());
        // The technical detail goes to the log file only, not to the memo.
        if (!e.detail.isEmpty())
            WriteLog(TdmEmailSenden::EmailLog, Host + QStringLiteral(": ") + e.detail, true);
        SetError(1);
        return -1;
    } catch (const EAbort &) {
        Log(3, QStringLiteral("Abgebrochen."));
        SetError(2);
        return -1;
    }
    // Counts all messages on the server, wanted or not: 12 present and 3 wanted gives 12.
    // Unprocessable messages do not turn it into -1, so callers must also look at ErrorCode or
    // Unverarbeitet.
    return anzahl;
}
