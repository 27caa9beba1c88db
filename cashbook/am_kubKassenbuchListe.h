#pragma once

#include "kubUmsatzDruck.h"

class FbGridView;

// The entry list of given rows (the rows of a grid, in its order) on the templates of
// "KuB_Umsätze": the opening balance is the account's sum before the earliest row.
class Tam_kubKassenbuchListe : public TkubUmsatzDruck {
    Q_OBJECT

public:
    explicit Tam_kubKassenbuchListe(QWidget *parent = nullptr);

    // Keeps the ids of the view's rows (column IDColumn), the account and the heading; false
    // without rows.
    bool Vorbereiten(FbGridView &GridView, int IDColumn, int KubID, const QString &Ueberschrift);
    // Vorbereiten, then the print dialog; false without rows or when cancelled.
    bool DruckeGridView(FbGridView &GridView, int IDColumn, int KubID, const QString &Ueberschrift);

    void StartPrintRun() override;

protected:
    bool ZeileLaden(int Nummer) override;
};

Tam_kubKassenbuchListe &am_kubKassenbuchListe();
void FreeAm_kubKassenbuchListe();
