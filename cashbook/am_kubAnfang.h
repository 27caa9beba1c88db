#pragma once

#include "dMDIChild.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class TMLGroupBar;
class TMLGroupItem;
class Tam_rvKUBStatus;
class TvzkKeyComboBox;

// The cash book's start page "Anfang": a group bar of actions on the left (wiping the cash
// book, importing print templates and saying how many, and the navigation codes 20 to 28 of
// the main window) and the status card of the user's accounts. With the sample-data switch it
// shows the group "Demodaten"; its test of the rights management (acting as another user,
// switching rights management) works in administrator mode only.
class Tam_kubAnfang : public Td_MDIChild {
    Q_OBJECT

public:
    explicit Tam_kubAnfang(QWidget *parent = nullptr);
    ~Tam_kubAnfang() override;

    QGroupBox *gb_Demodaten;
    QPushButton *bb_Demodaten;
    QGroupBox *gb_Rechte;  // "Test der Rechteverwaltung für Bearbeiter"
    TvzkKeyComboBox *cb_Bearbeiter;
    QCheckBox *cx_Rechteverwaltung;
    TMLGroupBar *ml;
    QPushButton *bb_Refresh;
    Tam_rvKUBStatus *Status;

    void RefreshData() override;
    // Runs the action of a group-bar item (the index stored with it).
    void AktionAusfuehren(int Index);
    // The item with this caption; nullptr when there is none.
    TMLGroupItem *Eintrag(const QString &Caption) const;

protected:
    // WM_RELOADLIST (the main window's refresh of its children after a data change):
    // RefreshData, so that new accounts and balances show without "Refresh".
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override;

private:
    void cb_BearbeiterChange();
    void cx_RechteverwaltungClick();
};

Tam_kubAnfang &am_kubAnfang();
void FreeAm_kubAnfang();
