#pragma once

#include "dMDIMain.h"

#include <QStringList>

// The command-line switches read after the main window's creation, tested in this order
// (ParamExists: some parameter begins with the text, ignoring case); the first that matches
// wins. Without any, a developer machine opens the mailing list.
enum class TStartSchalter { Keiner, Halt, Mailingliste, Termine, Adressen };
TStartSchalter StartSchalter();

// Orgadesk's main window: the caption (program title and database), the start-up (the login
// window freed, the start page, the switches), the 30 actions and the main menu by which
// every module window is reached, the messages of the other windows, the navigation codes and
// the close sequence.
//
// With rights management on, the administration entries are closed to users without the
// right: "Backup" and "Restore" need their right (901, 902), "Einstellungen", "Email
// einrichten", "Blog Einstellungen", "IBConf bearbeiten" and "Entwickler" the administrator
// mode, which they open with the administrator password (TdmRecht::CheckAdminModus).
class Tam_Main : public Td_MDIMain {
    Q_OBJECT

public:
    explicit Tam_Main(QWidget *parent = nullptr);
    ~Tam_Main() override;

    // --- Fields ----------------------------------------------------------------------------
    // Set by WM_DATACHANGED: the close sequence records that a backup is wanted.
    bool DatenGeaendert = false;
    // Set by WM_APPOINTMENTSCHANGED: the close sequence rewrites the desktop-calendar file.
    bool TermineGeaendert = false;

    // --- Actions, in the order of ActionList (0 to 29) --------------------------------------
    QAction *ax_Adr, *ax_AdrGruppen, *ax_Info, *ax_Backup, *ax_ParGlobal, *ax_Restore, *ax_Mailingliste,
        *ax_Emaileinrichten, *ax_ToDo, *ax_Tagebuch, *ax_Bezirk, *ax_ZelkAdressen, *ax_kub_Kassenbuch,
        *ax_AdressenZurAdressgruppeZuweisen, *ax_Termine, *ax_Blogkategorien, *ax_BlogTemplates, *ax_BlogPar,
        *ax_BlogEintraege, *ax_Urlaubsplanung, *ax_IBConf, *ax_Bearbeiter, *ax_Entwickler, *ax_Notizen,
        *ax_OwnCloud, *ax_QL570;

    // Navigation: the base's code 1, then 15 runs action Index (0 <= Index < 30); the codes
    // of windows that come later (17, 20 to 22, 29, 45) show the later-window text; every
    // other code beeps.
    void Navigate(int Code, int Index) override;
    // The settings cache reloads unless Initial.
    void SettingsChanged(bool Initial) override;

    // "Info": the program status window, modal.
    void ax_ParGlobalExecute();
    void ax_InfoExecute();
    // "IBConf bearbeiten": the connection file in the text window; with "OK" the edited text
    // is saved to the file (IBConfSpeichern), "Das Programm muss neu gestartet werden." shown
    // and the program ends (without the close sequence). Otherwise nothing changes.
    void ax_IBConfExecute();
    // The address copies made just before a backup from the menu: all addresses as a comma
    // file (DATENSICHERUNG_CSVKOPIE_ENABLED) and as a page (DATENSICHERUNG_HTMLKOPIE_ENABLED),
    // "OrgadeskAdressen.csv" and ".html" in the documents folder.
    void AdressKopien();
    // Writes Lines to the connection file FileName in its own encoding (UTF-8 when that
    // cannot hold them), the old file kept as FileName + ".bak"; both readable by their owner
    // only. An Exception when a file cannot be written; the connection file is then unchanged.
    static void IBConfSpeichern(const QString &FileName, const QStringList &Lines);

protected:
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override;
    // The login window freed, the base's after-create, the size; "/HALT" closes the window,
    // otherwise the settings, the start page and the start switches.
    void JqnFormAfterCreate() override;
    // The base's close query (the module windows closed, the start page shown); then closing
    // is allowed unless a module window refused. With DatenGeaendert, the parameter
    // DATENSICHERUNG_GEWUENSCHT_AM becomes now; then the backup dialog runs when a backup is
    // due at exit, unless nobody can answer it (an unattended run keeps it due).
    bool CloseQuery() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void BuildMenu();
    // An action whose window comes later: the later-window text as its status tip and as
    // its effect. The one place that tells the main window's actions of later windows apart.
};

// The main window, created on first use (am_Main).
Tam_Main &am_Main();
