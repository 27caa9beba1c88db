#pragma once

#include "dFormF2.h"

class QLineEdit;
class TvzkKeyComboBox;

// "Zuordnen": every entry that contains a word is assigned to one category.
class Tam_BlogKZuordnen : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_BlogKZuordnen(QWidget *parent = nullptr);
    ~Tam_BlogKZuordnen() override;

    QLineEdit *ed_Wort1;
    TvzkKeyComboBox *cb_BlogK;

    // True when the assignment ran.
    bool AssignByWordDialog();

protected:
    bool CloseQuery() override;
};
