#pragma once

#include "Currency.h"
#include "FbRowListener.h"
#include "dFrameCxGridPanel.h"

class QAction;

// A budget's actual value (a column of a select on QJ_KUBUDGET B): every entry of its
// category in its period, of all accounts, ignored entries included.
extern const QString KubBudgetIst;

// The statement of an entry frame of kind 0 (cost centre), 1 (category), 2 (project) or 3
// (same amount), over the accounts of the facility Kita (0: accounts without facility); the
// key goes in as :ID, the amount as :BETRAG.
QString KuBEAFrameSQL(int Art, int Kita);

// The entries of one cost centre, category, project or amount in all accounts of the current
// facility, read-only, with actions that change, print, ignore and delete single entries
// (each under the right and the closing lock of the entry).
class Tam_KuBEAFrame : public Td_FrameCxGridPanel {
    Q_OBJECT

public:
    explicit Tam_KuBEAFrame(QWidget *TabSheet);

    QAction *ax_EABearbeiten;  // "E/A Bearbeiten"
    QAction *ax_ListeDrucken;  // "Liste drucken"
    QAction *ax_Ignorieren;    // "Ignorieren für den Datensatz ein/aus"
    QAction *ax_Loeschen;      // "Datensatz löschen"

    // Kind 0-2 and its key; the caption from the key row's short name; reloads.
    void SetFilter(int Art, int ID);
    // Kind 3 with this amount (nothing when it is already shown).
    void SetBetrag(Currency Betrag);
    QString GetCaption() const;
    int Art() const { return FArt; }
    int AktuelleID();

    void LoadData() override;

    void ax_EABearbeitenExecute();
    void ax_IgnorierenExecute();
    void ax_LoeschenExecute();
    void ax_ListeDruckenExecute();

private:
    int FArt = -1;
    int FID = 0;
    Currency FBetrag;
    QString FCaption;
};

class QBarSeries;
class QChartView;
class QLabel;

// The category frame: the entries of a category and, beside them, the budget that covers the
// current entry's date as a bar chart against its actual value.
class Tam_KuBEAFrameKAT : public Tam_KuBEAFrame, private FbRowListener {
    Q_OBJECT

public:
    explicit Tam_KuBEAFrameKAT(QWidget *TabSheet);
    ~Tam_KuBEAFrameKAT() override;

    QWidget *pa_Chart;
    QLabel *la_KeinBudget;
    QChartView *ch_KatBudget;
    QBarSeries *BudgetSerie;
    QAction *ax_BudgetBearbeiten;  // "Budget bearbeiten"

    // The budget of the current entry's category whose period holds its date.
    void BudgetZeigen();
    void ax_BudgetBearbeitenExecute();

private:
    void afterScroll() override { BudgetZeigen(); }
    void opened() override { BudgetZeigen(); }
};
