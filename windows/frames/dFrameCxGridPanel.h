#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "JqnFrame.h"

#include <QString>

class FbDataSource;
class FbGridView;
class QAction;
class QFrame;
class QMenu;
class QPushButton;
class QStackedWidget;

// A database list on a tab sheet of another window, on a grid with two views: the banded
// view gvb, which a descendant designs (its columns and bands, bound to ds), and the table
// view gvt, whose columns are made from the fields of dt at every open. The grid shows one of
// them, the level's view: gvt when the frame is made with AutoColumns, else gvb.
//
// Actions (category "cxGrid", also in the popup menu pu): "Ansicht drucken", "XLS-Export"
// (also the button bb_XLS in pa_Bottom), "Interne Datensatzanzeige" and "Anzeige erneuern".
// pa_Top takes a descendant's controls. A descendant opens dt in LoadData.
class Td_FrameCxGridPanel : public TjqnFrame {
    Q_OBJECT

public:
    // The frame fills TabSheet. With AutoColumns, gvt gets the table-view settings
    // (SetGridViewOptions with ReadOnly), is bound to ds and becomes the level's view. Both
    // views select whole rows.
    Td_FrameCxGridPanel(QWidget *TabSheet, bool ReadOnly, bool AutoColumns);

    QMenu *pu;
    QFrame *pa_Top;
    QStackedWidget *gr;
    FbGridView *gvb;
    FbGridView *gvt;
    QFrame *pa_Bottom;
    QPushButton *bb_XLS;
    FbTransaction trans;  // read-only: the frame never writes ("tr" is taken by QObject::tr)
    FbDataSet dt;
    FbDataSource *ds;
    FbQuery qu;
    QAction *ax_Anzeige;         // "Interne Datensatzanzeige"
    QAction *ax_Refresh;         // "Anzeige erneuern"
    QAction *ax_XLSExport;       // "XLS-Export"
    QAction *ax_AnsichtDrucken;  // "Ansicht drucken"

    bool AutoColumns() const { return FAutoColumns; }
    // The view the grid shows (gvb or gvt).
    FbGridView *LevelView() const;
    void SetLevelView(FbGridView *View);

    // The workbook the export proposes: the documents folder + "Export.xlsx".
    virtual QString GetExportFileName();
    // Re-arranges pa_Top and pa_Bottom after a font-size change.
    virtual void ResizeButtons();
    // Opens dt; nothing here.
    virtual void LoadData();
    // The title of the printed list: the frame's windowTitle (its objectName unless set).
    virtual QString GetDruckTitel();

    void ax_AnzeigeExecute();
    void ax_RefreshExecute();
    void ax_XLSExportExecute();
    void ax_AnsichtDruckenExecute();

protected:
    // Around every open of dt: with AutoColumns, gvt loses its columns when dt closes and
    // gets one per field, fitted to their contents, when it opened.
    void dtBeforeOpen();
    void dtAfterOpen();

private:
    bool FAutoColumns;
};
