#pragma once

#include "am_rvGrundListe.h"
#include "dm_Org.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TvzkDatumButton;

// The start page's list of the day events of a month: "+" for a new appointment, "..." for
// the settings (which events, one line each), the month button. Each day's date stands once
// before its events; an event is a link to its appointment, multi-date appointment or record.
class Tam_rvTerminListe : public Tam_rvGrundListe {
    Q_OBJECT

public:
    explicit Tam_rvTerminListe(QWidget *Parent);

    QWidget *pa_Kopf;
    QPushButton *bb_NeuerTermin, *bb_Einstellungen;
    TvzkDatumButton *bb_Datum;
    QWidget *pa_Einstellungen;
    QGroupBox *gb_Termine, *gb_Wiedervorlage, *gb_Kindhis, *gb_Geburtstage, *gb_Einzeilig;
    QCheckBox *cx_Termine, *cx_ZyklTermine, *cx_Jahrestage, *cx_TerminErledigt, *cx_WVKind, *cx_WVEltern,
        *cx_WVMitarbeiter, *cx_WVSonstige, *cx_Inventar, *cx_KindGeb, *cx_ElternGeb, *cx_MitarbeiterGeb,
        *cx_MitarbeiterJubilaeum, *cx_Anmeldungen, *cx_Aufnahmen, *cx_Ummeldungen, *cx_Abmeldungen, *cx_Einzeilig;
    QStringList slTermine;

    // The selection of the checked boxes whose rights the user has.
    TWelcheTermineAnzeigenRecord Auswahl() const;
    void ClearDocument() override;
    void WriteModules() override;
    void DoJump(int JumpNo) override;

private:
    void Neuzeichnen();
};
