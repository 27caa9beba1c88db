#pragma once

// "Urlaubsplanung": the staff members with, for the current one, the address card, the
// holiday entitlement per year and the employment history; from here the year view of the
// staff member and the month view of the whole list open.

#include "dcxBrowserY.h"

class Tam_MitHisFrame;
class Tam_MitUrlaubFrame;

class Tam_UrlaubsBrowser : public Td_cxBrowserY {
    Q_OBJECT
public:
    explicit Tam_UrlaubsBrowser(QWidget *parent = nullptr);
    ~Tam_UrlaubsBrowser() override;

    QWidget *pc_AdrKarte, *pc_Urlaub, *pc_MitHis;
    QWidget *AdressKarte;  // the address card (AdressAufrufe::Karte)
    Tam_MitUrlaubFrame *UrlaubFrame;
    Tam_MitHisFrame *MitHisFrame;
    QAction *ax_Jahressicht, *ax_Monatssicht;

    // The list statement (staff of the current facility); the search text is :SUCH.
    static QString UrlaubsBrowserSQL(const QString &SuchText, TSqlWerte &Werte);
    void OpenData() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }
    int AktuelleID();

    void ax_NeuExecute();
    void ax_EditExecute();
    void ax_DelExecute();
    void ax_JahressichtExecute();
    void ax_MonatssichtExecute();
};

Tam_UrlaubsBrowser &am_UrlaubsBrowser();
void FreeAm_UrlaubsBrowser();
