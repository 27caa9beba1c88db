#pragma once

#include "dDruckText.h"
#include "dm_Org.h"

class QCheckBox;
class QSpinBox;
class TDateEdit;
class TRadioGroup;

// The week-calendar print ("Druck Kalenderwochen"): one A4 page per calendar week from a
// chosen date, each day with its day events (at most ten) and its holiday; which kinds of
// appointments are printed is chosen, the period appointments ("Zeitraum") among them.
class Tam_DruckKalenderWoche : public Td_DruckText {
    Q_OBJECT

public:
    explicit Tam_DruckKalenderWoche(QWidget *parent = nullptr);

    TRadioGroup *rg_Format;
    QCheckBox *cx_Termine, *cx_Jahrestage, *cx_Zyklisch, *cx_Zeitraum, *cx_Erledigt;
    TDateEdit *ed_Datum;
    QSpinBox *ed_AnzWochen;

    // The list without its page footer, titled "Kalenderwoche".
    bool Ausfuehren();
    // The selection of the check boxes.
    TWelcheTermineAnzeigenRecord Auswahl() const;
    // Nothing is printed for no week.
    bool CanPrint() override;
    void DoBeforePrint(ReportWriter &Report) override;
    void DoPrint(ReportWriter &Report) override;
};

Tam_DruckKalenderWoche &am_DruckKalenderWoche();
