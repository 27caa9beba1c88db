#pragma once

#include "JqnForm.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class Pop3Session;
class QAction;
class QFrame;
class TvzkMemo;

// Fetches a POP3 mailbox, optionally over TLS (certificates always verified), and writes a
// leveled status log into its memo. Each retrieved message is kept as a temporary text file
// and handed to ProcessMessageFile; only after that returns is it deleted on the server (with
// DeleteAfterRetrieve), on the same connection. It does nothing with a message itself:
// descendants do. When the line breaks, the message being retrieved is not processed and stays
// on the server, and the run ends with the reason in the status.
//
// A message that cannot be read or processed does not stop the run: it is stored unchanged in
// the incoming folder under a name of its own ("Email_<date>_<number>.eml"), reported at
// level 3 and counted in Unverarbeitet, and the next message follows. Only a message stored so
// is deleted on the server; without an incoming folder it stays there.
//
// Status levels: 1 protocol detail, 2 per-message steps, 3 the run's summary and errors; a
// line is shown when its level is at least DetailLevel.
class TvzkSSL_PopCli : public TJqnForm {
    Q_OBJECT

public:
    explicit TvzkSSL_PopCli(QWidget *parent = nullptr);
    ~TvzkSSL_PopCli() override;

    TvzkMemo *me_Status;
    QFrame *Panel1;
    QAction *ax_StatusEinAus, *ax_Retr, *ax_RetrDel, *ax_List, *ax_Close, *ax_Del, *ax_Abort;

    // Connection settings, filled before a run.
    QString Host;
    int Port = 110;
    QString UserID;
    QString Password;
    int SslType = 0;  // 0 none, 1 TLS from the start, 2 TLS after STLS
    QString IncomingFolder;
    bool DeleteAfterRetrieve = false;
    bool CloseAfterRetrieve = false;
    bool ShowErrorBoxes = false;
    int DetailLevel = 3;
    // The certificates trusted for TLS (PEM); empty: the system's.
    QString CaFile;
    // Run state.
    int ErrorCode = 0;
    QString CurrentMailFile;
    // The messages of the last run that could not be processed.
    int Unverarbeitet = 0;

    // The number of messages on the server; -1 after an error or when CanRetrieve says no.
    int Retrieve();
    // Deletes every wanted message without retrieving it; the count or -1.
    int DeleteOnServer();
    // Lists the headers (DoListEntry per message); the count or -1.
    int ListMessages();

    void Log(int Level, const QString &Text);
    void SetError(int Code);

protected:
    virtual bool CanList() { return true; }
    virtual void DoListEntry(int /*Number*/, const QString & /*From*/, const QString & /*Subject*/) {}
    virtual void AfterSession() {}
    virtual bool CanRetrieve() { return true; }
    virtual bool WantMessage(const QString & /*From*/, const QString & /*Subject*/) { return true; }
    virtual void ProcessMessageFile(const QString & /*FileName*/, const QDateTime & /*Date*/) {}

private:
    enum class Lauf { Retrieve, Delete, List };
    int Run(Lauf Art);
    // Checks the settings and the folder; false (with the message) when the run cannot start.
    bool Prepare();
    void PrepareError(const QString &Text);
    // Reports message Nr that failed with Fehler and stores it in the incoming folder; true
    // when stored.
    bool Unverarbeitbar(int Nr, const QByteArray &Nachricht, const QString &Betreff, const QString &Fehler);
    bool FAbort = false;
};
