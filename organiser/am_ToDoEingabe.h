#pragma once

#include "FbTransaction.h"
#include "TDateTime.h"
#include "dFormF2.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDateEdit;
class TRadioGroup;
class TvzkKeyComboBox;

// The to-do dialog ("Was ist zu tun ? ..."): contact, priority, names, folder, created and
// done dates, visibility and the remark. It writes the QJ_TODO row in a transaction of its
// own; a to-do may be saved without a title.
class Tam_ToDoEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_ToDoEingabe(QWidget *parent = nullptr);
    ~Tam_ToDoEingabe() override;

    QTabWidget *pc;
    TvzkKeyComboBox *cb_Adr_ID, *cb_Prio;
    QLineEdit *ed_Lang, *ed_Kurz, *ed_Verzeichnis;
    TDateEdit *ed_AngelegtAm, *ed_ErledigtAm;
    QCheckBox *cx_Erledigt;
    TRadioGroup *rg_Privat;
    QPlainTextEdit *me_Bem;
    QPushButton *bb_Del;
    FbTransaction trans;

    int Anlegen();
    // False when missing, another user's (unless the administrator mode allows it) or cancelled.
    bool Bearbeiten(int ID);
    // The copy keeps done state and dates and belongs to the copying user.
    int Kopieren(int ID);
    // Checking "erledigt" sets the done time when there is none; unchecking clears it.
    void cx_ErledigtClick();
    void ax_DelExecute();
    TDateTime ErledigtAm() const { return FErledigtAm; }

protected:
    bool CloseQuery() override;

private:
    void FillCombos();
    bool Laden(int ID);
    int Ausfuehren();
    void Speichern();
    int FId = 0;
    int FKopieVon = 0;
    int FBearbId = 0;
    TDateTime FErledigtAm;
    TDateTime FAngelegtAm;
    bool FGeloescht = false;
};

Tam_ToDoEingabe &am_ToDoEingabe();
