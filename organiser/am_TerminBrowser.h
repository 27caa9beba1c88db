#pragma once

#include "TDateTime.h"
#include "dcxBrowserY.h"

class QGroupBox;
class Tam_rvMinimal;
class TvzkDatumButton;
class TvzkKeyComboBox;

// The filters of the appointment list.
struct TTerminFilter {
    QString SuchText;
    int SuchModus = 1;  // 0: the short name contains the text; 1: it starts with it
    QString Art;        // "" every kind, else "E", "Z", "Y", "M" or "J"
    bool MitZeitraum = false;
    TDateTime Von, Bis;  // whole days
    int Privat = 99;     // 0 public, 1 the user's private ones, 99 both
    int AdrGrp = 0;      // 0: every address group
    int Bearbeiter = 0;  // the current user
};

// The statement of the appointment list: the search text is the parameter :SUCH; a period
// lists the appointments that overlap it (an appointment that began before the period and
// ends inside it too), anniversaries by day and month and multi-date appointments by any of
// their dates in it; other users' private appointments are never listed.
QString TerminBrowserSQL(const TTerminFilter &Filter, TSqlWerte &Werte);

// The appointments ("Termine"): a list of QJ_TERMIN by period, kind, visibility and address
// group, the current appointment on the card beside it, new, edit, copy and delete through
// the appointment dialog, iCalendar and desktop-calendar import and export.
class Tam_TerminBrowser : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_TerminBrowser(QWidget *parent = nullptr);
    ~Tam_TerminBrowser() override;

    TvzkKeyComboBox *cb_Filter_Art, *cb_Filter_Privat, *cb_Filter_AdrGrp;
    QGroupBox *gb_Filter_AdrGrp;
    TvzkDatumButton *bb_Datum;
    QWidget *pc_Termin;
    Tam_rvMinimal *Karte;
    QAction *ax_Import_ics, *ax_Import_ini, *ax_Export_ini, *ax_Export_ics, *ax_DeleteAlleTermine;
    QAction *ax_MultiTermin, *ax_Multitermin_New, *ax_DruckListe, *ax_DruckBlatt, *ax_DruckKalenderwoche;

    TTerminFilter Filter() const;
    int AktuelleID();
    void OpenData() override;
    void InitBrowser() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }

    // "Alle angezeigten Termine löschen": the user's own rows (every row in administrator
    // mode) of the list, in one transaction that a cancel rolls back.
    void ax_DeleteAlleTermineExecute();
    void ax_DelExecute();
    // "Druck Liste": the shown rows in their order, titled with the period shown.
    void ax_DruckListeExecute();
    void KarteFuellen();

private:
    void NachDialog(int Id);
    void ImportICS();
    void ImportIni();
    bool FAdrGruppen = false;
};

Tam_TerminBrowser &am_TerminBrowser();
void FreeAm_TerminBrowser();
