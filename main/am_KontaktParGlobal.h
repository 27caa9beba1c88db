#pragma once

#include "dParGlobal.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TDirectoryEdit;
class Tvzk_Groupbox;
class TvzkKeyComboBox;

// "Einstellungen" of the main window (menu "Optionen"): the global parameters of the backup,
// the to-do list's contact group, the file masks of the record windows' file lists and the
// desktop-calendar file. Loading and saving are the base's (controls named ED_<KEY>).
class Tam_KontaktParGlobal : public Td_ParGlobal {
    Q_OBJECT

public:
    Tam_KontaktParGlobal();
    ~Tam_KontaktParGlobal() override;

    QWidget *pc_BackUp;
    QGroupBox *gb_Datensicherung;
    QLabel *la_Datensicherung;
    QCheckBox *ED_DATENSICHERUNG_BEIM_BEENDEN;
    Tvzk_Groupbox *ED_DATENSICHERUNG_KOPIE_ENABLED;
    TDirectoryEdit *ED_DATENSICHERUNG_KOPIE;
    QGroupBox *gb_Adressen;
    QCheckBox *ED_DATENSICHERUNG_CSVKOPIE_ENABLED;
    QCheckBox *ED_DATENSICHERUNG_HTMLKOPIE_ENABLED;
    QWidget *pc_ToDoListe;
    QGroupBox *gb_ToDo;
    TvzkKeyComboBox *ED_TODO_ANSPRECHPARTNER;
    QWidget *pc_Weiteres;
    QGroupBox *gb_Dateien;
    QLineEdit *ED_LISTVIEWJOKER;
    QGroupBox *gb_Beenden;
    QCheckBox *ED_TERMINETODESKTOPKALENDER;

protected:
    // The address groups (code list 26) after "[alle Adressgruppen]" into the to-do contact
    // group's box.
    void PARBeforeLaden();
};

// The dialog, created on first use; the main window runs it with ExecuteOhneMeldung.
Tam_KontaktParGlobal &am_KontaktParGlobal();
// Frees the dialog; the next am_KontaktParGlobal() creates it anew.
void am_KontaktParGlobalFree();
