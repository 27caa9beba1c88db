#pragma once

// The entitlement tab of the holiday window: the QJ_MITURLAUB rows of one staff member with
// the holiday days taken up to the working date ("agegolten") and planned in the year.

#include "dFrameBrowserCxPanel.h"

class Tam_MitUrlaubFrame : public Td_FrameBrowserCxPanel {
    Q_OBJECT
public:
    explicit Tam_MitUrlaubFrame(QWidget *TabSheet);

    QAction *ax_Export_ICS;
    int MitId = 0;

    // 0 closes the list; another id, or a closed list, loads it.
    void Zeige(int aMitId);
    void LoadData() override;
    QString GetDruckTitel() override;
    // The statement of the list (the derived holiday list of the settings cache decides the
    // extra columns).
    static QString UrlaubSQL(int MitId, const QString &UrlaubsIds, TDateTime Arbeitsdatum);

    void bpNewClick();
    void bpEditClick();
    void bpDeleteClick();
    void ax_Export_ICSExecute();
};
