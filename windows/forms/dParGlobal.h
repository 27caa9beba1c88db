#pragma once

#include "FbDataSet.h"
#include "ParameterForm.h"
#include "dParGlobal_EingabeIntWert.h"

class FbDataSource;
class QFrame;
class QSplitter;
class QTabBar;
class Tam_rvMinimal;
class TvzkBrowserPanel;

// The base of the settings dialogs of global parameters (QJ_PAR): a parameter form
// (ParameterForm.h) whose store is QJ_PAR, binding ED_<KEY> and CLIENT_<KEY> controls (labels
// included, colour combo boxes not). A descendant only places named controls on pages it adds
// to pc.
//
// The page "Historie" (hidden unless a descendant shows it) edits dated parameters
// (QJ_PARHIS): one tab of tc_ParHis per kind, its kind as the tab's data. Its commands are
// offered only while a kind is selected; each new, changed or deleted entry is one action of
// the settings service.
class Td_ParGlobal : public TParameterForm {
    Q_OBJECT

public:
    explicit Td_ParGlobal(QWidget *parent = nullptr);

    QWidget *pc_ParHis;
    QTabBar *tc_ParHis;
    QFrame *pa_ParHis;
    QSplitter *Splitter_parhis;
    TvzkBrowserPanel *bp_ParHis;

    FbDataSet dtParHis;  // QJ_PARHIS rows of the selected kind
    FbDataSource *dsParHis;

    Tam_rvMinimal *HistorieKarte;
    // The kind of the selected history tab; 0 = none.
    int ParHisArt = 0;

    // Loads and shows the dialog modally. On "Speichern": stores, reloads the settings cache
    // and the rights, posts WM_SETTINGSCHANGED to the main window; true. Otherwise ends the
    // reading; false.
    virtual bool Execute();
    // The same without WM_SETTINGSCHANGED.
    virtual bool ExecuteOhneMeldung();

    // Writes one global parameter (an empty value as NULL) in Aktion.
    ParameterDienst::TGelesen SetPar(TSchreibAktion &Aktion, const QString &Key, const QString &Value,
                                     const ParameterDienst::TGelesen &Gelesen) override;

protected:
    // The store: dt_PAR opened on every row of QJ_PAR in name order (before DoBeforeLoad).
    void ParOeffnen() override;
    QList<TParZeile> ParZeilen() override;
    // With history tabs: the first one selected (tc_ParHisChange).
    void WerteGeladen() override;

    void tc_ParHisChange();
    void bp_ParHisNewClick();
    void bp_ParHisEditClick();
    void bp_ParHisDeleteClick();

private:
    // The history's commands while a kind is selected, none without one.
    void HistorieAnbieten();
    void HistorieSchreiben();
    void HistorieNeuLaden(int Id);
};
