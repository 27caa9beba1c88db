#pragma once

#include "JqnFrame.h"
#include "TDateTime.h"
#include "vz7_DatumButton.h"

#include <QString>

#include <functional>

class QToolButton;
class TRadioGroup;
class TvzkParameter;

// The period kinds that owners set through Tam_frZeitraum::SetZeitraum: the radio items 0 to
// 9. The items "letzten 12  Monate" and "letzten 13  Monate" are the user's choice only.
enum TZeitraumArt : int {
    zr_Ohne,
    zr_Tag,
    zr_Woche,
    zr_Monat,
    zr_02terbis01ter,
    zr_15terbis14ter,
    zr_Quartal,
    zr_Halbjahr,
    zr_Jahr,
    zr_KitaJahr,
};

// Restricts a list to a period: the radio group "Zeitraum" chooses the kind of period
// ("ohne", a day, a week, ... the last 13 months), the period button shows and moves the
// concrete period, "<<" and ">>" jump a year. Every change ends in Geaendert, which shows the
// period in the group's caption and calls the owner's OnChange.
class Tam_frZeitraum : public TjqnFrame {
    Q_OBJECT

public:
    using TOnChange = std::function<void(TvzkDatumButton *Sender)>;

    // The frame (245 x 161) on Panel, item "eine Woche", mode of a quarter on the button
    // until the item's mode is set.
    Tam_frZeitraum(QWidget *Panel, TOnChange OnChange);

    TRadioGroup *rg_Zeitraum;
    QWidget *pa_Bottom;
    QToolButton *bb_Jahr_Z;    // "<<"
    TvzkDatumButton *bb_Datum;
    QToolButton *bb_Jahr_V;    // ">>"

    // Called with bb_Datum after every change.
    TOnChange OnChange;

    // True when "ohne" or no item is chosen.
    bool IsOhne() const;
    // The period's first and last day; 0 when IsOhne.
    TDateTime GetVon() const;
    TDateTime GetBis() const;
    TvzkDatumButtonModus GetAnzeigeModus() const;
    // Sql := "" when IsOhne, else SQLDateBetween(FieldName, Von, Bis).
    void GetSQLBedingung(const QString &FieldName, QString &Sql) const;
    // The button's caption / its from-to text; empty when no period kind is chosen.
    void GetText(QString &Text) const;
    void GetVonBisText(QString &Text) const;

    // Chooses the item Art (Art outside 1..9 chooses "ohne"), then the period around Datum,
    // then Geaendert.
    void SetZeitraum(TZeitraumArt Art, TDateTime Datum);
    // Restores what Speichern stored under Prefix + "rg_Zeitraum" and Prefix + "bb_Datum":
    // the item (and so the mode) first, then the date, so that the saved period comes back.
    // Missing values keep the current item and date. Ends with Geaendert.
    void Laden(TvzkParameter &Parameter, const QString &Prefix);
    // Stores the item index and the button's date (the date that shows the same period again).
    void Speichern(TvzkParameter &Parameter, const QString &Prefix) const;
    // The group's caption: "Zeitraum " + the from-to text, or "Ohne Einschränkung des
    // Zeitraums" for "ohne"; then OnChange.
    void Geaendert();

    // Item chosen (also by code): the button shows for a period kind and takes its mode.
    void rg_ZeitraumClick();
    void bb_DatumDatumChanged();
    // The period a year earlier / later: the button's date := its first day (in the 12- and
    // 13-month modes its last day) moved by -12 / +12 months.
    void bb_Jahr_ZClick();
    void bb_Jahr_VClick();

private:
    void JahrSchritt(int Monate);
};
