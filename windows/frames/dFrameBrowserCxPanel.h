#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "JqnFrame.h"

#include <QString>

class FbDataSource;
class QAction;
class TvzkBrowserCxPanel;

// A database list on a tab sheet of another window: a browse panel (bp, row select) over the
// data set dt of the frame's own transaction, with the internal record display ("Anzeige"),
// the panel's refresh button and its workbook export, and two items appended to the panel's
// popup menu: "Ansicht drucken" and, in the administrator mode, "SQLToClipboard".
//
// A descendant sets its objectName, runs its statement in LoadData (through OpenSQL on dt)
// and calls the base's LoadData; it may name its export and its printout.
class Td_FrameBrowserCxPanel : public TjqnFrame {
    Q_OBJECT

public:
    // The frame fills TabSheet. The panel does not refresh the data set after its commands;
    // the scroll hook is on.
    explicit Td_FrameBrowserCxPanel(QWidget *TabSheet);

    TvzkBrowserCxPanel *bp;
    FbTransaction trans;  // read-only: the frame never writes ("tr" is taken by QObject::tr)
    FbDataSet dt;
    FbDataSource *ds;
    FbQuery qu;
    QAction *ax_SQLToClipboard;  // "SQLToClipboard"
    QAction *ax_AnsichtDrucken;  // "Ansicht drucken"

    // DoAfterScroll runs after every move of dt while this is set.
    bool ScrollHookEnabled = false;

    // The name the workbook export proposes (its folder and extension are dropped): here
    // "export_liste".
    virtual QString GetExportName();
    // The title of the printed list: here the frame's objectName.
    virtual QString GetDruckTitel();
    // Descendants open dt and then call this: "SQLToClipboard" is offered only in the
    // administrator mode.
    virtual void LoadData();
    // After a move and after an open of dt (ScrollHookEnabled); nothing here.
    virtual void DoAfterScroll();

    // The panel's commands.
    void bpAnzeigeClick();
    void bpRefreshClick();
    // Proposes the documents folder + GetExportName made file-safe + ".xlsx" for the panel's
    // export (Sender: the item; the native item exports native values), reports the result
    // and opens the file.
    void bpXLSClick(QObject *Sender);
    void ax_SQLToClipboardExecute();
    void ax_AnsichtDruckenExecute();
};
