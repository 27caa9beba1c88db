#pragma once

#include "dcxBrowserY.h"

#include <optional>

class QCheckBox;
class Tam_rvToDoKarte;
class TvzkKeyComboBox;

// The filters of the to-do list.
struct TToDoFilter {
    QString SuchText;
    int SuchModus = 1;  // 0: the title contains the text; 1: it starts with it
    int AdrId = 0;      // the contact; 0 every contact
    std::optional<int> Prio;  // the priority's short code; none: every priority
    bool NurNichtErledigt = false;
    int Sortierung = 0;  // 0 priority, title, created; 1 done, priority, created
    int Bearbeiter = 0;
};

// The statement of the to-do list (the search text is the parameter :SUCH); other users'
// private to-dos are never listed, and "only open ones" keeps the to-dos without a done mark.
QString ToDoBrowserSQL(const TToDoFilter &Filter, TSqlWerte &Werte);

// The to-dos ("ToDo"): a list by contact, priority and open state in two sort orders, the
// current to-do on the card beside it, new, edit, copy and delete through the to-do dialog.
class Tam_ToDoBrowser : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_ToDoBrowser(QWidget *parent = nullptr);
    ~Tam_ToDoBrowser() override;

    TvzkKeyComboBox *cb_Filter_Adr_ID, *cb_Filter_Prio, *cb_Sortierung;
    QCheckBox *cx_NurNichtErledigt;
    QWidget *pc_ToDo;
    Tam_rvToDoKarte *Karte;
    QAction *ax_Druckliste, *ax_DruckBlatt;

    TToDoFilter Filter() const;
    int AktuelleID();
    void InitBrowser() override;
    void OpenData() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }
    void ax_DelExecute();
    // "Druckliste": the shown rows in their order, titled with the filters chosen.
    void ax_DrucklisteExecute();
    QString DrucklisteTitel() const;

private:
    void NachDialog(int Id);
};

Tam_ToDoBrowser &am_ToDoBrowser();
void FreeAm_ToDoBrowser();
