#pragma once

#include "Currency.h"
#include "dcxBrowserY.h"

class QBarSeries;
class QChartView;
class QPushButton;
class Tam_rvMinimal;
class Td_FrameCxGridPanel;
class TvzkKeyComboBox;

// The statement of the category list for the filter key (0 all, 1 and 2 budgets overlapping a
// year, :VON to :BIS, 3 and 4 the same with a budget of at least Schwelle by amount, 5
// categories no entry uses); with a search text the short names start with :SUCH.
QString KategorieBrowserSQL(int Filter, Currency Schwelle, const QString &SuchText, TSqlWerte &Werte);

// "Kategorien": the categories with their card, their entries in the accounts of the current
// facility, and their budgets with the budget chart; categories are printed, exported to and
// imported from the exchange file.
class Tam_kubKategorieBrowser : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_kubKategorieBrowser(QWidget *parent = nullptr);
    ~Tam_kubKategorieBrowser() override;

    TvzkKeyComboBox *cb_Filter;
    QWidget *pc_Kategorie;
    QWidget *pc_EA;
    QWidget *pc_Budget;
    Tam_rvMinimal *Karte;
    Td_FrameCxGridPanel *bp_EA;
    Td_FrameCxGridPanel *bp_Budget;
    QPushButton *bb_BudgetNeu, *bb_BudgetEdit, *bb_BudgetDel;
    QWidget *pa_Chart;
    QChartView *ch_Budget;
    QBarSeries *BudgetSerie;
    QAction *ax_Liste;
    QAction *ax_Drucken;
    QAction *ax_Export;
    QAction *ax_Import;

    // The budget threshold of the filter keys 3 and 4.
    Currency Schwelle = Currency(5000);

    int AktuelleID();
    bool AutoColumns() override { return false; }
    void OpenData() override;
    void DoAfterScrollDelayed() override;

    void ax_ExportExecute();
    void ax_ImportExecute();
    void BudgetNeu();
    void BudgetBearbeiten();
    void BudgetLoeschen();
    // The chart of the current budget row.
    void BudgetChartZeigen();

private:
    void KarteSchreiben();
    void TabAktualisieren();
    void EALaden();
    void BudgetLaden();
    void NachDialog(int Id);
};

Tam_kubKategorieBrowser &am_kubKategorieBrowser();
void FreeAm_kubKategorieBrowser();
