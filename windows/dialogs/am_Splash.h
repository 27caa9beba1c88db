#pragma once

#include "JqnForm.h"

class QAction;
class QEventLoop;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class TvzkKeyComboBox;
class TvzkParameter;

// The start-up and login window. While the database opens it shows the program's picture,
// the step in progress (la) and a progress bar (Modus 0); when rights management is on it
// becomes the login dialog (Modus 1): choose a user, type the password, change it, or log in
// as administrator. Command-line values ("/BEARBEITER=" or "/NurDieseKita_ID=" with
// "/PASSWORT=") log in without the dialog. The main window frees it once it exists.
//
// A run of wrong passwords in a row (MaxFehlversuche) ends the login: the dialog closes as
// cancelled with "Zu viele falsche Passwörter. Das Programm wird beendet." and the start-up
// ends.
class Tam_Splash : public TJqnForm {
    Q_OBJECT

public:
    explicit Tam_Splash(QWidget *parent = nullptr);
    ~Tam_Splash() override;

    static constexpr int MaxFehlversuche = 5;

    // --- Components ------------------------------------------------------------------------
    QLabel *Image1;  // the start picture, 213 high
    QLabel *la;      // the status and error text over the picture
    QGroupBox *gb_Anmeldung;
    TvzkKeyComboBox *cb_Bearbeiter;  // tag 99: the last chosen user is remembered
    QLineEdit *ed_Passwort;
    QFrame *pa_button;
    QFrame *pa_ButtonRight;
    QPushButton *bb_OK;            // "Anmelden"
    QPushButton *bb_Cancel;        // "Abbruch"
    QPushButton *bb_PasswortEdit;  // "Passwort ändern"
    QProgressBar *tacho;
    TvzkParameter *PAR;  // only the controls of tag 99
    QMenu *pu;
    QAction *AlsAdministratoranmelden1;  // "Als Administrator anmelden"

    // 0 progress, 1 login, any other value the picture only.
    int Modus() const { return FModus; }
    // Shows Text in la and lets the window repaint.
    void SetText(const QString &Text);
    // Hidden, progress mode, on top of other windows, shown (not modal). While a question of
    // the start-up (a message box or dialog) is shown modally, the window steps aside: it hides
    // and the question is activated; it shows again once the question has closed.
    void ShowProgress();
    // 0: the bar without the login group; 1: the login group without the bar; else neither.
    // The window's height follows.
    void SetModus(int Modus);
    // The login: by the command-line values when they match, else the dialog. True when a
    // user logged in (Datenbank().BearbeiterID() is that user).
    bool Anmelden();

    // The dialog's handlers (public so that a test can drive them as a click would).
    void bb_OKClick();
    void bb_CancelClick();
    void bb_PasswortEditClick();
    void AlsAdministratoranmelden1Click();
    void cb_BearbeiterChange();

    // Wrong passwords in a row since the dialog was shown.
    int Fehlversuche() const { return FFehlversuche; }

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    // The user logged in by the command line; 0 when the values do not log anyone in.
    int KommandozeilenAnmeldung();
    // Shows the window modally until Ende; true for OK.
    bool ShowModal();
    void Ende(bool Ok);
    void JqnFormActivate();

    int FModus = 0;
    int FFehlversuche = 0;
    bool FFrageOffen = false;  // hidden for a modal question
    QEventLoop *FLoop = nullptr;
    bool FResult = false;
};

// The window, created on first use.
Tam_Splash &am_Splash();
// Frees the window (nothing when it does not exist).
void am_SplashFree();

// Makes the start-up sequence show its steps on am_Splash() and ask the login there when
// rights management is on (the program calls it once at start; it installs the window as the
// start-up display, StartAnzeige.h). Without it the steps go through the user interaction's
// progress and the login is only that of "/BEARB_ID=".
void InstallSplash();
