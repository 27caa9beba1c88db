#pragma once

#include "Currency.h"
#include "TDateTime.h"
#include "dcxBrowserY.h"

struct FbCellStyle;
class QCheckBox;
class QLabel;
class TRadioGroup;
class Tam_KuBEAFrame;
class Tam_KuBEAFrameKAT;
class Tam_rvMinimal;
class Tam_frZeitraum;
class TjqnEdit;
class TvzkKeyComboBox;

// The filters of the cash-book window, as they build its statement.
struct TKassenbuchFilter {
    int KubID = 0;
    QString SuchText;       // upper case
    int SuchModus = 1;      // 0: contains, 1: starts with, else no search
    QString Zeitraum;       // the period frame's condition on DATUM; empty for "ohne"
    bool NurOhneZuordnung = false;
    int KatID = 0;
    int KstID = 0;
    bool NurEinnahmen = false;
    bool NurAusgaben = false;
    bool NurBetraegeUeber = false;
    Currency BetragUeber;
    int Ignorierte = 2;  // 0 all entries, 1 only ignored ones, 2 without ignored ones
    int OrderBy = 0;     // key of cb_OrderBy
};

// The statement of the entries; its values are the parameters of KassenbuchParameter.
QString KassenbuchSQL(const TKassenbuchFilter &F);
// Binds the values of F to a data set or query opened on KassenbuchSQL(F).
template <class D> void KassenbuchParameter(D &Data, const TKassenbuchFilter &F)
{
    Data.param(QStringLiteral("KUB_ID")).setInt(F.KubID);
    if (!F.SuchText.isEmpty() && (F.SuchModus == 0 || F.SuchModus == 1))
        for (const char *name : {"SUCH_KURZ", "SUCH_BEZ", "SUCH_KENNUNG"})
            Data.param(QLatin1String(name)).setText(F.SuchText);
    if (!F.NurOhneZuordnung && F.KatID)
        Data.param(QStringLiteral("KAT_ID")).setInt(F.KatID);
    if (!F.NurOhneZuordnung && F.KstID)
        Data.param(QStringLiteral("KST_ID")).setInt(F.KstID);
    if (F.NurBetraegeUeber) {
        Data.param(QStringLiteral("BETRAG_MINUS")).setCurrency(-F.BetragUeber);
        Data.param(QStringLiteral("BETRAG_PLUS")).setCurrency(F.BetragUeber);
    }
}

// The cash book of one finance account: its entries with income and expense columns, a
// period frame and filters, and the actions that add, change, copy, delete, close and import.
// Closed entries (dated on or before the account's closing date) are never changed or
// deleted from here, by single or bulk deletes.
class Tam_kubKassenbuch_2012 : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_kubKassenbuch_2012(QWidget *parent = nullptr);
    ~Tam_kubKassenbuch_2012() override;

    QFrame *pa_Zeitraum;
    Tam_frZeitraum *frZeitraum;
    TvzkKeyComboBox *cb_FilterKat;
    TvzkKeyComboBox *cb_FilterKst;
    TvzkKeyComboBox *cb_OrderBy;
    QCheckBox *cx_FilterOhne;
    QCheckBox *cx_Filter_Einnahmen;
    QCheckBox *cx_Filter_Ausgaben;
    QCheckBox *cx_Filter_NurBetraegeUeber;
    TjqnEdit *ed_BetragUeber;
    TRadioGroup *gb_Filter_NurIgnorierteEA;

    QAction *ax_Import;
    QAction *ax_Kassenabschluss;
    QAction *ax_Monatlich12;
    QAction *ax_Umbenennen;
    QAction *ax_Ignorieren;
    QAction *ax_DelBeleg;
    QAction *ax_DelSeitStichtag;
    QAction *ax_Monatlich;
    QAction *ax_ZeitraumDruck;
    QAction *ax_ListeDruck;
    QAction *ax_BelegDruck;
    QAction *ax_Zwischenablage;
    QAction *ax_FusionCharts;
    QAction *ax_KategorieBearbeiten;
    QAction *ax_KostenstelleBearbeiten;
    QAction *ax_KatDrucken;
    QAction *ax_KstDrucken;

    // The pages beside the grid: the statistics card and the entries of the current entry's
    // category, cost centre and amount.
    QWidget *pc_EA, *pc_Kat, *pc_Kst, *pc_Betrag;
    QLabel *la_Kat, *la_Kst, *la_Betrag;
    Tam_rvMinimal *Karte;
    Tam_KuBEAFrameKAT *frKat;
    Tam_KuBEAFrame *frKst;
    Tam_KuBEAFrame *frBetrag;

    // Sets the account, reads it and reloads.
    void SetKassenbuch(int KubID);
    int KubID() const { return FKubID; }
    // The filters as the controls show them.
    TKassenbuchFilter Filter() const;
    TDateTime Kassenabschluss() const { return FKAbschluss; }
    bool DarfAendern() const { return FDarfAendern; }

    bool AutoColumns() override { return false; }
    void InitBrowser() override;
    void OpenData() override;
    void DoAfterScrollDelayed() override;

    // The actions, public for the tests.
    void ax_DelExecute();
    void ax_KassenabschlussExecute();
    void ax_IgnorierenExecute();
    void ax_DelBelegExecute();
    void ax_DelSeitStichtagExecute();
    void ax_MonatlichExecute();
    void ax_ZeitraumDruckExecute();
    void ax_ListeDruckExecute();
    void ax_BelegDruckExecute();
    void ax_ZwischenablageExecute();
    void ax_FusionChartsExecute();
    void ax_KategorieBearbeitenExecute();
    void ax_KostenstelleBearbeitenExecute();
    void ax_KatDruckenExecute();
    void ax_KstDruckenExecute();
    // The period text, then the chosen category and cost centre ("| Kategorie ...").
    QString FilterText() const;
    // Brings the active page up to date.
    void TabAktualisieren();

private:
    int AktuelleID();
    void SeitenAnlegen();
    void KarteSchreiben();
    void KontoLesen();
    void FilterListenFuellen();
    // Shows the account's entries matching Bedingung (numbers only), closed entries left out,
    // and asks whether to delete them.
    bool LoeschenFrage(const QString &Bedingung, const QString &Frage);
    void NachDialog(int Id);
    // The row's colours: an ignored entry silver, a closed one sky blue.
    const FbCellStyle *ZeilenStil(int Row) const;

    int FKubID = 0;
    QString FKurz;
    int FBearbeiter = 0;
    bool FBankkonto = false;
    bool FImportErlaubt = false;
    TDateTime FKAbschluss;
    bool FDarfAendern = false;
};

// The account the main menu's "Kassenbuch" opens: the first one by name that the user may work
// in; 0 when there is none.
int KassenbuchStartKonto();

Tam_kubKassenbuch_2012 &am_kubKassenbuch_2012();
void FreeAm_kubKassenbuch_2012();
