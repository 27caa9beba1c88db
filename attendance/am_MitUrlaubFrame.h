#pragma once

// The entitlement tab of the holiday window: the QJ_MITURLAUB rows of one staff member with
// the holiday days taken up to the working date ("agegolten") and planned in the year.

#include "am_MitarbeiterFrame.h"

class Tam_MitUrlaubFrame : public Tam_MitarbeiterFrame {
    Q_OBJECT
public:
    explicit Tam_MitUrlaubFrame(QWidget *TabSheet);

    QAction *ax_Export_ICS;

    void LoadData() override;
    QString GetDruckTitel() override;
    // The statement of the list (the derived holiday list of the settings cache decides the
    // extra columns).
    static QString UrlaubSQL(int MitId, const QString &UrlaubsIds, TDateTime Arbeitsdatum);

    void bpNewClick();
    void bpEditClick();
    void bpDeleteClick();
    void ax_Export_ICSExecute();

protected:
    void Beschriften(QList<FbColumnDesc> &Spalten) override;
};
