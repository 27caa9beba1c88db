#pragma once

#include "TDateTime.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QPushButton;

// The display modes of the date button: which period it builds around its date.
enum TvzkDatumButtonModus {
    vzkdbm_Nop,               // no period ("Alles")
    vzkdbm_Tag,
    vzkdbm_Woche,             // ISO week, Monday to Sunday
    vzkdbm_Monat,
    vzkdbm_Quartal,
    vzkdbm_Halbjahr,
    vzkdbm_Jahr,
    vzkdbm_KitaJahr,          // 01.08. to 31.07.
    vzkdbm_12Monate,          // twelve months ending with the date's month
    vzkdbm_13Monate,          // thirteen months ending with the date's month
    vzkdbm_KitaHalbJahr,      // 01.08.-31.12. or 01.01.-31.07.
    vzkdbm_FreierZeitraum,    // a period typed into the date-range dialog
    vzkdbm_Next7days,         // from the working date on
    vzkdbm_Next1Month,
    vzkdbm_Next2Month,
    vzkdbm_Next3Month,
    vzkdbm_Next6Month,
    vzkdbm_Next12Month,
    vzkdbm_Next13Month,
    vzkdbm_02terbis01ter,     // from the 2nd of a month to the 1st of the next
    vzkdbm_15terbis14ter,     // from the 15th of a month to the 14th of the next
};

// The period choice of lists, calendars and print forms: a strip of three buttons "<", a
// middle button showing the period and ">", and a context menu of display modes. The chosen
// period is Von..Bis (whole days; both 0 without a period); OnDatumChanged reports every new
// date, but only once the control has been shown (a form configures it silently before).
//
// Form settings store two values of a date button and restore them in this order:
//   key + "_AnzeigeModus": AnzeigeModus()   ->  SetAnzeigeModus(stored mode)
//   key:                  SettingsDatum()   ->  SetDatum(stored date)
// SettingsDatum() is the date that gives back exactly the period shown (in the 12- and
// 13-month modes that is not Datum(), which holds the period's first day).
class TvzkDatumButton : public QWidget {
    Q_OBJECT
public:
    // Receives Datum; a handler may change the value it gets (it is not read back).
    using TvzkOnDatumButtonChanged = std::function<void(TDateTime &aDatum)>;

    // Mode vzkdbm_Monat, the working date as Datum without a period yet; the middle button
    // reads "Heute"; the context menu shows no entry until SetZeitraumMenu(true).
    explicit TvzkDatumButton(QWidget *parent = nullptr);

    TvzkDatumButtonModus AnzeigeModus() const { return FAnzeigeModus; }
    // Stores the mode (also an unchanged one), enables "<" and ">" for the modes that step,
    // checks the mode's menu entry, then SetDatum(the cached working date).
    void SetAnzeigeModus(TvzkDatumButtonModus Value);

    TDateTime Datum() const { return FDatum; }
    // Builds Datum, Von, Bis and the caption by the mode around d, then fires OnDatumChanged.
    void SetDatum(TDateTime d);

    // The date form settings store: SetAnzeigeModus(mode) and SetDatum(this date) show the
    // same period again.
    TDateTime SettingsDatum() const;

    int BBHeuteWidth() const { return FBBHeuteWidth; }
    // The middle button's width; the control becomes that plus two squares of its height.
    void SetBBHeuteWidth(int Value);

    bool HasZeitraum() const { return FAnzeigeModus != vzkdbm_Nop; }
    // The middle button's caption.
    QString GetAnzeigeText() const;
    // "Von - Bis" as dd.mm.yyyy.
    QString GetVonBisText() const;
    // The period for print headings ("im Monat März 2024") and lists ("März 2024"); empty
    // without a period and for a free period.
    QString GetBeschreibung() const;
    QString GetKurzText() const;

    // Which entries the context menu offers: the period modes, "ohne Zeitraum" (also needs
    // the period menu) and the "... ab heute" modes (also need the period menu).
    void SetZeitraumMenu(bool Value);
    void SetOhneZeitraumErlaubt(bool Value);
    void SetAbHeuteMenu(bool Value);

    // Sets the size for a row of controls: the middle button fits the current caption in the
    // control's font (at least 48 pixels), the control's height the font (at least 24).
    void AdjustWidth();

    // The buttons' actions: one step back, one step forward, back to the working date (in the
    // free-period mode: the date-range dialog).
    void ZurueckClick();
    void VorClick();
    void HeuteClick();
    // The menu entry "freier Zeitraum": the date-range dialog, then the free-period mode.
    void FreierZeitraumClick();

    // True until the control is shown for the first time; OnDatumChanged is silent meanwhile.
    bool Loading() const { return FLoading; }

    TDateTime Von;
    TDateTime Bis;
    TvzkOnDatumButtonChanged OnDatumChanged;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void BuildMenu();
    void UpdateMenuVisibility();
    void LayoutButtons();
    // Moves the date by one step of the mode (Direction +1 or -1).
    void Schritt(int Direction);
    // Runs the date-range dialog on Von and Bis; true on OK.
    bool ZeitraumDialog();

    QPushButton *bb_Zurueck;
    QPushButton *bb_Heute;
    QPushButton *bb_Vor;
    QMenu *pm_Zeitraum;
    QList<std::pair<QAction *, TvzkDatumButtonModus>> FModusActions;
    bool FLoading = true;
    TvzkDatumButtonModus FAnzeigeModus = vzkdbm_Monat;
    TDateTime FDatum;
    int FBBHeuteWidth = 120;
    bool FZeitraumMenu = false;
    bool FOhneZeitraumErlaubt = false;
    bool FAbHeuteMenu = false;
};
