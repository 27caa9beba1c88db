#pragma once

#include "FbTransaction.h"
#include "TDateTime.h"
#include "dFormF2.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QGroupBox;
class TDateEdit;
class TRadioGroup;
class TvzkColorButton;
class TvzkKeyComboBox;

// The appointment dialog ("Termin anlegen ...", "Termin bearbeiten ...", "Termin kopieren
// ..."): kind, visibility, done, start and end with their times, names, place, address
// group, repetition, which days of a period count, colour and the remark. It writes the
// QJ_TERMIN row in a transaction of its own and tells the main window that appointments
// changed.
class Tam_TerminEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_TerminEingabe(QWidget *parent = nullptr);
    ~Tam_TerminEingabe() override;

    QTabWidget *pc;
    TvzkKeyComboBox *cb_Art, *cb_AdrGrp, *cb_Wiederh;
    TRadioGroup *rg_Privat, *rg_ZeitraumGilt;
    QCheckBox *cx_Erledigt;
    TDateEdit *ed_VonDatum, *ed_BisDatum;
    QTimeEdit *ed_VonZeit, *ed_BisZeit;
    QLineEdit *ed_Kurz, *ed_Lang, *ed_Location;
    QGroupBox *gb_AdrGrp;
    TvzkColorButton *bb_Terminfarbe;
    QPlainTextEdit *me_Bem;
    QPushButton *bb_Del;
    FbTransaction trans;

    // The new id, 0 when cancelled.
    int Anlegen();
    // False when the row does not exist, belongs to another user (unless the administrator
    // mode allows it) or the dialog was cancelled.
    bool Bearbeiten(int ID);
    // The id of the copy (the copying user's, without the iCalendar UID), 0 when cancelled or
    // ID does not exist.
    int Kopieren(int ID);
    void InitAdressgruppe();
    // "Löschen" in the dialog.
    void ax_DelExecute();

protected:
    bool CloseQuery() override;

private:
    bool Laden(int ID);
    void Leeren();
    int Ausfuehren();
    void Speichern();
    int FId = 0;        // 0: a new row
    int FKopieVon = 0;  // the source of a copy: its formatted remark goes along
    int FBearbId = 0;
    int FFarbe = 0;
    bool FFarbeNull = true;
    bool FGeloescht = false;
};

Tam_TerminEingabe &am_TerminEingabe();
