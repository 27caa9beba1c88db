#pragma once

#include "FbDataSet.h"
#include "dcxBrowserM.h"

class FbDataSource;
class QAction;
class TvzkBrowserPanel;

// The code-list window ("Listenparameter"): the shown lists of the title table on the left
// (restricted to one list by SetListIndex), the entries of the chosen list on the right with
// new, edit, show and delete (with reassignment of references), the initialisation of the
// built-in entries, print and the export for the predecessor generation.
class Tam_Univers : public Td_cxBrowserM {
    Q_OBJECT

public:
    explicit Tam_Univers(QWidget *parent = nullptr);
    ~Tam_Univers() override;

    FbDataSet dt_Details;
    FbDataSource *ds_Details;
    QWidget *pc_Werte;
    TvzkBrowserPanel *bp_Details;
    QAction *ax_Init, *ax_Drucken, *ax_Export, *ax_AdressenZurAdressgruppeZuweisen;

    // The list number and name of the current row of mem (0 and empty when none).
    int TitelID() const;
    QString ListName() const;

    void LoadData() override;
    void SelectList() override;
    void DataChanged() override;

    void bp_DetailsNewClick();
    void bp_DetailsEditClick();
    void bp_DetailsDeleteClick();

private:
    void DetailsOeffnen();
    void ax_InitExecute();
    void ax_DruckenExecute();
    void ax_ExportExecute();
    int FGezeigteListe = -1;
};

Tam_Univers &am_Univers();
void FreeAm_Univers();
