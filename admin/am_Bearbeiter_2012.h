#pragma once

#include "dcxBrowserY.h"

class QAction;
class QPushButton;
class Tam_frRechteAnzeige;
class Tam_rvMinimal;

// The users of the program ("Bearbeiter": addresses of kind "B"): the list with a record card
// of the chosen user, the user's rights (own rights or those of the role), the password of a
// user and the reset of all passwords. Creating, editing and copying users and resetting all
// passwords need the right "Bearbeiter verwalten"; users are not deleted here.
class Tam_Bearbeiter_2012 : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_Bearbeiter_2012(QWidget *parent = nullptr);
    ~Tam_Bearbeiter_2012() override;

    QWidget *pc_Bearb, *pc_Rechte;
    Tam_rvMinimal *Karte;
    Tam_frRechteAnzeige *Rechte;
    QPushButton *bb_PasswortEdit;
    QAction *ax_PasswortEdit;    // "Passwort ändern"
    QAction *ax_PasswortDelAll;  // "Passworte aller Bediener löschen"

    // The statement of the list for a search text (users whose short name starts with it); the
    // text is the parameter :SUCHTEXT, registered in Werte.
    static QString BearbeiterSelect(const QString &SuchText, TSqlWerte &Werte);

    void ax_NeuExecute();
    void ax_EditExecute();
    void ax_KopieExecute();
    void ax_PasswortEditExecute();
    void ax_PasswortDelAllExecute();

    void OpenData() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }

protected:
    void dtAfterOpen() override;

private:
    int AktuelleID();
    void RenderKarte();
    void ZeigeSeite();
    bool DarfVerwalten();
};

Tam_Bearbeiter_2012 &am_Bearbeiter_2012();
void FreeAm_Bearbeiter_2012();
