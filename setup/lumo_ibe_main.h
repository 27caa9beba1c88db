#pragma once

#include "ibce_main.h"

#include <QString>

class QLineEdit;
class QPushButton;

// Confwerk's window "Lumo-IBConf-Editor": the connection dialog plus the choice of the
// connection file ("IBConfdatei", a name relative to the program's folder) that is shown,
// refilled from and saved to.
// Confwerk's main window (the connection-file editor); named apart from Orgadesk's main window.
class Tam_ConfwerkMain : public TfmMain {
    Q_OBJECT
public:
    explicit Tam_ConfwerkMain(QWidget *parent = nullptr);

    // "Dateiauswahl": a connection file chosen in the open dialog is shown by its name and
    // fills the dialog; a file that cannot be read raises EFileError and changes nothing.
    void IBConfAuswahl();
    // Takes FileName: shows its name part and fills the dialog from its lines.
    void LoadIBConf(const QString &FileName);

    QLineEdit *edIBConf;
    QPushButton *btIBConfAuswahl;
    QPushButton *btIBConfHistory;

protected:
    // ProgramFolder + edIBConf.
    QString ConfigFileName() const override;
    // Open dialog "Datenbank-Datei auswählen" for "*.fdb".
    void DatenbankAuswahl() override;
};

// A program switch: a parameter (from 1 on) that is "-" or "/" followed by Switch, case
// ignored ("-i", "/I").
bool FindCmdLineSwitch(const QString &Switch);
