#pragma once

#include "dcxBrowserY.h"

class Tam_rvTagebuchKarte;

// The statement of the diary list; with a search text the titles start with the parameter
// :SUCH (whatever the search mode).
QString TagebuchBrowserSQL(const QString &SuchText, TSqlWerte &Werte);

// The diary ("Tagebuch"): dated entries in date order, the current one on the card; every
// user sees and edits every entry.
class Tam_TagebuchBrowser : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_TagebuchBrowser(QWidget *parent = nullptr);
    ~Tam_TagebuchBrowser() override;

    QWidget *pc_Eintrag;
    Tam_rvTagebuchKarte *Karte;

    int AktuelleID();
    void OpenData() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }

private:
    void NachDialog(int Id);
};

Tam_TagebuchBrowser &am_TagebuchBrowser();
void FreeAm_TagebuchBrowser();
