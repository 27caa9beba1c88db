#pragma once

#include "am_rvGrundlisteFIB.h"

class QCheckBox;
class QPushButton;
class TvzkKeyComboBox;

// The statement of the start page's to-do list: at most 100 to-dos, public ones and the
// user's own (parameter :BEARB), open ones unless MitErledigten, of one priority (:PRIO)
// when Prio is set; by priority and title.
QString ToDoListeSQL(bool MitErledigten, bool MitPrio);

// The start page's list of open to-dos: "+" for a new one, "..." for the settings (done
// to-dos too, one priority, one line each). Each title is a link to the to-do dialog.
class Tam_rvToDoListe : public Tam_rvGrundlisteFIB {
    Q_OBJECT

public:
    explicit Tam_rvToDoListe(QWidget *Parent);

    QWidget *pa_Kopf;
    QPushButton *bb_NeueToDo, *bb_Einstellungen;
    QWidget *pa_Einstellungen;
    QCheckBox *cx_Erledigt, *cx_Einzeilig;
    TvzkKeyComboBox *cb_Filter_Prio;

    void ClearDocument() override;
    void WriteModules() override;
    void DoJump(int JumpNo) override;

private:
    void PARBeforeLaden();
    void Neuzeichnen();
};
