#pragma once

// The backup dialog "Datensicherung (Backup)": a Firebird backup (".gbk") of the program's
// database through the database server's backup service, as one file or several rotating
// ones, optionally packed as a zip copy into a second folder; where, when and by whom the last
// backup was made is kept in the global parameters (DATENSICHERUNG_*).
//
// The rules of the run are free routines, so that they hold without a window: the files of a
// mode, the folder of a typed target, the run on the services manager.

#include "FbConnection.h"
#include "TDateTime.h"
#include "dFormF2.h"

#include <QStringList>

#include <functional>

class QLineEdit;
class QRadioButton;
class QButtonGroup;
class QLabel;

// The files of a backup, in the order they are written: mode 0 folder + name + ".gbk"; mode 1
// folder + name + "_" + yyyyMMdd_hhmmss + ".gbk"; mode 2 the year, the calendar week (two
// digits), the weekday (0 Sunday to 6 Saturday) and the plain name. Folder ends with its
// separator.
QStringList BackupDateien(const QString &Ordner, const QString &Name, int Modus, TDateTime Zeitpunkt);
// The folder of a typed target with Separator at its end: a target is a folder whether or not
// it ends with a separator. Raises Exception "Der Pfad zur Datensicherung darf nicht leer
// sein." for a blank target.
QString BackupOrdner(const QString &Ziel, QChar Separator);
// Backs the database of Params up into Dateien, one after the other, through the services
// manager (the engine's own for a local database, the server's otherwise). Every line the
// service reports counts as an error (it runs without verbose output) and stops the run before
// the next file. Fortschritt is called as each file begins; Protokoll receives every line the
// service reports and, after each file, a rule of "=" and the time with the file's name.
// Returns the last file written; empty when the run failed. Engine errors pass on as FbError. For a database on this machine each file is
// written beside the old backup of its name and replaces it, readable by its owner only, only
// when the engine reported success: a failed or interrupted run leaves the old backup as it was.
// A server elsewhere writes into the file itself.
QString RunBackup(const FbConnectionParams &Params, const QStringList &Dateien,
                  const std::function<void(const QString &)> &Protokoll,
                  const std::function<void()> &Fortschritt = nullptr);

class Tam_Backup_2 : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_Backup_2(QWidget *parent = nullptr);

    QLineEdit *ed_Ziel;
    QButtonGroup *rg_Modus;
    QLabel *la_Hinweis;

    // Shows the dialog; Vorbereitung runs just before the backup starts. True when it was
    // closed with "Sichern" and the backup succeeded (only then are the parameters written).
    // While the backup runs the busy cursor shows and "Sichern" and "Abbruch" are disabled;
    // the run writes its lines into the protocol window, which a failed run shows modally
    // ("Fehler bei der Datensicherung").
    bool Execute(const std::function<void()> &Vorbereitung = nullptr);

protected:
    bool Prepare() override;

private:
    bool Sichern();
    QString DatenbankName() const;
    void ZipKopie();

    std::function<void()> FVorbereitung;
    QChar FSeparator = u'/';
    bool FLaufOk = false;
    QString FLetzteDatei;
};

// The single dialog, created on first use.
Tam_Backup_2 &am_Backup_2();
