#pragma once

#include "OrgEingabe.h"
#include "TDateTime.h"

class QCheckBox;
class QLineEdit;
class QGroupBox;
class TDateEdit;
class TRadioGroup;
class TvzkColorButton;
class TvzkKeyComboBox;
class TZeitEdit;

// The appointment dialog ("Termin anlegen ...", "Termin bearbeiten ...", "Termin kopieren
// ..."): kind, visibility, done, start and end with their times, names, place, address
// group, repetition, which days of a period count, colour and the remark. It writes the
// QJ_TERMIN row in a transaction of its own and tells the main window that appointments
// changed.
class Tam_TerminEingabe : public TOrgEingabe {
    Q_OBJECT

public:
    explicit Tam_TerminEingabe(QWidget *parent = nullptr);
    ~Tam_TerminEingabe() override;

    TvzkKeyComboBox *cb_Art, *cb_AdrGrp, *cb_Wiederh;
    TRadioGroup *rg_Privat, *rg_ZeitraumGilt;
    QCheckBox *cx_Erledigt;
    TDateEdit *ed_VonDatum, *ed_BisDatum;
    TZeitEdit *ed_VonZeit, *ed_BisZeit;
    QLineEdit *ed_Kurz, *ed_Lang, *ed_Location;
    QGroupBox *gb_AdrGrp;
    TvzkColorButton *bb_Terminfarbe;

    // The new id, 0 when cancelled.
    int Anlegen();
    // False when the row does not exist, belongs to another user (unless the administrator
    // mode allows it) or the dialog was cancelled.
    bool Bearbeiten(int ID);
    // The id of the copy (the copying user's, without the iCalendar UID), 0 when cancelled or
    // ID does not exist.
    int Kopieren(int ID);
    void InitAdressgruppe();

protected:
    bool Laden(int ID) override;
    void Speichern(TSchreibAktion &Aktion) override;
    // Kind, start and short name are required.
    bool Pruefen() override;
    // Tells the main window that appointments changed.
    void Gespeichert() override;

private:
    void Leeren();
    int FFarbe = 0;
    bool FFarbeNull = true;
};

Tam_TerminEingabe &am_TerminEingabe();
