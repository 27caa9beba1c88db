#pragma once

#include "FbTransaction.h"
#include "TDateTime.h"
#include "dFormF2.h"
#include "dm_KUB.h"

class QGroupBox;
class Tam_frZeitraum;
class TDateEdit;
class TjqnEdit;
class TvzkKeyComboBox;

// The budget of a category for a period (QJ_KUBUDGET). Budgets of the same category and the
// same facility (or both without facility) must not overlap.
class Tam_kubBudgetEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_kubBudgetEingabe(QWidget *parent = nullptr);
    ~Tam_kubBudgetEingabe() override;

    FbTransaction trans;
    QGroupBox *gb_Zeitraum;  // "Budget gilt für die Zeit von - bis"
    TDateEdit *ed_Von;
    TDateEdit *ed_Bis;
    QWidget *pa_Zeitraum;
    Tam_frZeitraum *frZeitraum;
    TjqnEdit *ed_Budget;
    QGroupBox *gb_Kita;
    TvzkKeyComboBox *cb_Kita;

    // True on OK.
    bool Bearbeiten(int BudgetID);
    // The new budget's id, 0 when cancelled; with a date the period is that date's year.
    int Neu(int KatID, TDateTime Datum);

protected:
    bool CloseQuery() override;

private:
    void Vorbereiten();
    int Ausfuehren();

    int FId = 0;
    int FKatID = 0;
    TKubBudget FBudget;  // as read
};

Tam_kubBudgetEingabe &am_kubBudgetEingabe();
void FreeAm_kubBudgetEingabe();
