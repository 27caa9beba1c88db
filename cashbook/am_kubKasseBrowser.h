#pragma once

#include "dcxBrowserY.h"

class Tam_rvMinimal;

// The statement of the account list: the accounts whose name starts with :SUCH (with a search
// text), limited to the facility Kita (0: accounts without facility) when Einschraenken.
QString KasseBrowserSQL(const QString &SuchText, bool Einschraenken, int Kita, TSqlWerte &Werte);

// "Kasse & Bank (Finanzkonten)": the finance accounts with their card. An account is deleted
// with its entries only when the user may work in it and none of its entries is closed.
class Tam_kubKasseBrowser : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_kubKasseBrowser(QWidget *parent = nullptr);
    ~Tam_kubKasseBrowser() override;

    QWidget *pc_Konto;
    Tam_rvMinimal *Karte;

    int AktuelleID();
    bool AutoColumns() override { return false; }
    void OpenData() override;
    void DoAfterScrollDelayed() override;
    void ax_DelExecute();

private:
    void KarteSchreiben();
    void NachDialog(int Id);
};

Tam_kubKasseBrowser &am_kubKasseBrowser();
void FreeAm_kubKasseBrowser();
