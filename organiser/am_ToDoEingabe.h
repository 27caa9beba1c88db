#pragma once

#include "OrgEingabe.h"
#include "TDateTime.h"

class QCheckBox;
class QLineEdit;
class TDateEdit;
class TRadioGroup;
class TvzkKeyComboBox;

// The to-do dialog ("Was ist zu tun ? ..."): contact, priority, names, folder, created and
// done dates, visibility and the remark. It writes the QJ_TODO row in a transaction of its
// own; a to-do may be saved without a title.
class Tam_ToDoEingabe : public TOrgEingabe {
    Q_OBJECT

public:
    explicit Tam_ToDoEingabe(QWidget *parent = nullptr);
    ~Tam_ToDoEingabe() override;

    TvzkKeyComboBox *cb_Adr_ID, *cb_Prio;
    QLineEdit *ed_Lang, *ed_Kurz, *ed_Verzeichnis;
    TDateEdit *ed_AngelegtAm, *ed_ErledigtAm;
    QCheckBox *cx_Erledigt;
    TRadioGroup *rg_Privat;

    int Anlegen();
    // False when missing, another user's (unless the administrator mode allows it) or cancelled.
    bool Bearbeiten(int ID);
    // The copy keeps done state and dates and belongs to the copying user.
    int Kopieren(int ID);
    // Checking "erledigt" sets the done time when there is none; unchecking clears it.
    void cx_ErledigtClick();
    TDateTime ErledigtAm() const { return FErledigtAm; }

protected:
    bool Laden(int ID) override;
    void Speichern(TSchreibAktion &Aktion) override;

private:
    void FillCombos();
    TDateTime FErledigtAm;
    TDateTime FAngelegtAm;
    TDateTime FErfasstAm;
};

Tam_ToDoEingabe &am_ToDoEingabe();
