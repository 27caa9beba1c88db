#pragma once

#include "vzkSSL_PopCli.h"

#include <QPointer>

// The receiving window: fetches the mailbox of the e-mail settings and saves the attachments
// of every message into the incoming folder (under plain file names only: a name from a
// message never reaches another folder; a name already taken there gets a number,
// "Rechnung (1).pdf"). The status goes to the window and to a control
// of the caller (a memo, a label or a status bar).
class Tam_EmailEmpfang : public TvzkSSL_PopCli {
    Q_OBJECT

public:
    explicit Tam_EmailEmpfang(QWidget *parent = nullptr);

    // Reads the settings (POPHOST, POPPORT, POPUSERID, POPPASSWORT, POPSSLTYPE; the folder
    // EMAILEINGANG unless OhneOrdner), shows the window and fetches. The message count or -1;
    // after an error, or when a message could not be processed, the window stays open with
    // "Es sind Fehler aufgetreten.". Text is not used.
    int Execute(const QString &Text, QWidget *StatusZiel, bool OhneOrdner, bool Loeschen);
    // Shows the window and fetches with the connection settings as they are set.
    int Abholen(QWidget *StatusZiel);
    // The incoming folder: EMAILEINGANG, by default (also when it holds no value) the
    // program's documents folder + "EmailEingang/".
    static QString Eingangsordner();

    // A subject filter: texts each ended by ";"; empty: every message is wanted.
    QString SubjectFilter;

protected:
    bool WantMessage(const QString &From, const QString &Subject) override;
    void ProcessMessageFile(const QString &FileName, const QDateTime &Date) override;

private:
    QPointer<QWidget> FStatusZiel;
};
