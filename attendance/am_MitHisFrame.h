#pragma once

// The employment-history tab of the holiday window: the contract periods of one staff member.

#include "am_MitarbeiterFrame.h"

class Tam_MitHisFrame : public Tam_MitarbeiterFrame {
    Q_OBJECT
public:
    explicit Tam_MitHisFrame(QWidget *TabSheet);

    void LoadData() override;
    void bpEditClick();
    void bpNewClick();

protected:
    void Beschriften(QList<FbColumnDesc> &Spalten) override;
};
