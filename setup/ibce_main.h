#pragma once

#include "JqnForm.h"

#include <QString>
#include <QStringList>

#include <memory>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TjqnIBCConnection;
class TjqnServerProperties;
class TjqnXMLFile;

// The connection dialog of the setup tool: the kind of server, the Firebird instance, the
// database, the login and the password of a connection file, three tests of the connection
// (ping, server version, opening the database) and saving.
//
// Its defaults and the connection file's name come from the definition file
// "jqnROZidiDovavi.dat" beside the program, an XML document:
//     <?xml version="1.0"?>
//     <Confwerk Name="Orgadesk.ibconf">
//       <Default SERVER="..." INSTANCE="..." DATABASE="Daten\x.fdb" USER_NAME="..."
//                PASSWORD="..." isKey="True" FIREBIRD="JA"/>
//     </Confwerk>
// Every attribute of "Default" is optional; names and DATABASE are relative to the program's
// folder.
//
// Constructing the dialog fills it: from the connection file when it exists, else from the
// definition's defaults. A missing definition file raises EFileError.
class TfmMain : public TJqnForm {
    Q_OBJECT
public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    // --- Without a window -----------------------------------------------------------------
    // The folder of the definition and the connection file: the program's folder, with "/".
    static QString ProgramFolder();
    // Points ProgramFolder elsewhere (tests); the empty text restores the program's folder.
    static void SetProgramFolder(const QString &Folder);
    // A name relative to ProgramFolder ("\" allowed) as a path; an absolute path stays as it
    // is. Names are matched ignoring case.
    static QString ProgramPath(const QString &Name);
    // ProgramFolder + "jqnROZidiDovavi.dat".
    static QString DatDatei();
    // The connection file the definition names (root attribute "Name").
    static QString IbConfDatei(const TjqnXMLFile &XML);
    // The default Name=Value lines of the definition in the order SERVER, INSTANCE,
    // DATABASE, USER_NAME, isKey, PASSWORD, FIREBIRD; empty values give no line.
    static QStringList FillDefaults(const TjqnXMLFile &XML);
    // The switch "i": loads the definition (EFileError when it is missing) and writes its
    // defaults into the connection file. Lines of other keys in an existing file stay.
    static void ErstellenDefaultDefDatei();
    // The keys the dialog owns in a connection file, in the order of a new file.
    static const QStringList &DialogKeys();

    // --- The dialog's values ----------------------------------------------------------------
    // Shows Name=Value lines. A malformed scrambled password raises EConvertError after all
    // other values are shown (the password edit stays empty).
    void ShowValues(const QStringList &List);
    // The connection file's lines as the dialog shows them (INSTANCE, FIREBIRD, SERVER,
    // _SERVER, DATABASE, USER_NAME, PASSWORD scrambled, isKey=JA). A password the scrambling
    // cannot hold raises EConvertError.
    QStringList CollectValues() const;
    // Enables and shows the controls for the chosen server kind and the filled fields.
    void UpdateControls();
    // The value of Key among the definition's defaults.
    QString DefaultValue(const QString &Key) const;

    // --- Actions of the buttons -----------------------------------------------------------
    // Ping window for the server (after the third kind's empty name became "127.0.0.1").
    void PingServer();
    // Server version through the services manager; "Einstellungen ok (Serverversion: ...)".
    void ServerInfo();
    // Opens and closes the database; "Einstellungen ok".
    void DatenbankTest();
    // Writes the dialog's keys into the connection file (other lines stay) and closes.
    void Speichern();
    // Masked: asks "Paßwort wirklich anzeigen?" and shows it on yes; shown: masks it.
    void PasswortZeigen();

    // --- Components -----------------------------------------------------------------------
    QRadioButton *rbKeinNetzwerk;
    QRadioButton *rbNetzwerkrechner;
    QRadioButton *rbServer;
    QLineEdit *edServer;
    QPushButton *btPing;
    QComboBox *cbInstanz;
    QLineEdit *edServerURL;
    QLineEdit *edNutzer;
    QPushButton *btNutzerDefault;
    QLineEdit *edPasswort;
    QPushButton *btPasswortDefault;
    QPushButton *btPasswortZeigen;
    QPushButton *btServerInfo;
    QLineEdit *edDatenbank;
    QPushButton *btDatenbankAuswahl;
    QPushButton *btDatenbankHistory;
    QPushButton *btDatenbankTest;
    QPushButton *btSpeichern;
    QPushButton *btAbbrechen;
    TjqnServerProperties *fbServer;
    TjqnIBCConnection *db;

protected:
    // The file that Speichern writes.
    virtual QString ConfigFileName() const;
    // The "Dateiauswahl" of the database.
    virtual void DatenbankAuswahl();

    const TjqnXMLFile &XML() const { return *FXML; }
    // The dialog's rows, for a subclass to add its own at the top.
    QBoxLayout *FLayout;

private:
    void FixEmptyServer();

    std::unique_ptr<TjqnXMLFile> FXML;
};
