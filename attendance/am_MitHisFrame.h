#pragma once

// The employment-history tab of the holiday window: the contract periods of one staff member.

#include "dFrameBrowserCxPanel.h"

class Tam_MitHisFrame : public Td_FrameBrowserCxPanel {
    Q_OBJECT
public:
    explicit Tam_MitHisFrame(QWidget *TabSheet);

    int MitId = 0;
    // 0 closes the list; another id, or a closed list, loads it.
    void Zeige(int aMitId);
    void LoadData() override;
    void bpEditClick();
    void bpNewClick();
};
