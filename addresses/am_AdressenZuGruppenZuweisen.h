#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dFormF2.h"

class FbDataSource;
class QAction;
class TvzkBrowserPanel;
class TvzkKeyComboBox;

// Moves addresses into and out of one address group between two lists: on the left the
// addresses not in the group (narrowed by a group and a kind filter), on the right its
// members. The changes are kept in the dialog's transaction until "Speichern" commits them;
// "Abbruch" after a change asks "Wollen Sie die Änderungen in der Auswahl verwerfen?" and,
// on yes, discards them.
class Tam_AdressenZuGruppenZuweisen : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_AdressenZuGruppenZuweisen(QWidget *parent = nullptr);
    ~Tam_AdressenZuGruppenZuweisen() override;

    FbTransaction trans;  // "tr" is taken by QObject::tr
    FbDataSet dt_L, dt_R, dt_SelectID;
    FbQuery qu;
    FbDataSource *ds_L, *ds_R;
    QFrame *pa_Top, *pa_B, *pa_L, *pa_M, *pa_R;
    TvzkKeyComboBox *cb_Filter_Adressgruppe, *cb_Filter_AdressArt;
    TvzkBrowserPanel *bp_L, *bp_R;
    QAction *ax_AddSelected, *ax_AddAll, *ax_DelSelected, *ax_DelAll;

    int GruppeID = 0;
    bool Geaendert = false;

    // Asks for the group (list 26) first; false when none was chosen.
    bool Execute();
    // The dialog for group GroupID; true when closed with "Speichern".
    bool ExecuteGruppe(int GroupID);

    void LadeLinks();
    void LadeRechts();
    // Adds AdrID to the group unless it is a member; true when added.
    bool AddAdresse(int AdrID);
    void ax_AddSelectedExecute();
    void ax_AddAllExecute();
    void ax_DelSelectedExecute();
    void ax_DelAllExecute();

protected:
    bool CloseQuery() override;
    void resizeEvent(QResizeEvent *e) override;
};

Tam_AdressenZuGruppenZuweisen &am_AdressenZuGruppenZuweisen();
