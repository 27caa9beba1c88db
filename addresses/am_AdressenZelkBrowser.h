#pragma once

#include "dcxBrowserY.h"

class Tam_rvAdressKarte;
class TvzkKeyComboBox;
class TvzkMemo;

// "Alle Adressen": every address of every kind (users, staff and the own address included),
// filtered by group and kind, sorted by short name or by postcode and street, searched by the
// beginning of the short name; the address card and the district statistics on the right.
class Tam_AdressenZelkBrowser : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_AdressenZelkBrowser(QWidget *parent = nullptr);
    ~Tam_AdressenZelkBrowser() override;

    // The list's statement for the search text, the order (1: postcode and street), the
    // group (0: all) and the kind (empty: all). The search text and the kind are the parameters
    // :SUCHTEXT and :ART, registered in Werte.
    static QString ZelkSelect(const QString &SuchText, int OrderBy, int Gruppe, const QString &Art,
                              TSqlWerte &Werte);

    QWidget *pc_AdrKarte, *pc_Statistik;
    TvzkMemo *me;
    TvzkKeyComboBox *cb_OrderBy, *cb_Filter_Adressgruppe, *cb_Filter_Adressart;
    Tam_rvAdressKarte *Karte;

    // The district statistics into me.
    void Statistik();

    void InitBrowser() override;
    void OpenData() override;
    void DoAfterScrollDelayed() override;

    void ax_NeuExecute();
    void ax_EditExecute();
    void ax_KopieExecute();
    void ax_DelExecute();

protected:
    // The columns Art, KURZ, STR and BEZIRK_ID.
    void dtAfterOpen() override;
    void PARBeforeLaden() override;

private:
    int AktuelleID();
    // The kind of the current row (empty without one).
    QString AktuelleArt();
    void NachDialog(int Id);
};

Tam_AdressenZelkBrowser &am_AdressenZelkBrowser();
void FreeAm_AdressenZelkBrowser();
