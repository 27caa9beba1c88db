#pragma once

#include "JqnForm.h"

class QAction;
class QMdiSubWindow;
class QToolBar;
class QVBoxLayout;
class TvzkParameter;

// The base of the module windows that are not list windows (the start page, the cash-book
// start page, trees, the developer window): a maximised MDI child without border icons with
// a tool bar whose first button "Anfang" leads back to the start page, its layout kept by
// PAR, and the program-wide font size.
//
// Descendants add their content with InsertClient in their own constructor and declare
// Q_OBJECT (the class name is the section of the layout). The main window shows the window
// in its MDI area (Td_MDIMain::ShowChild).
class Td_MDIChild : public TJqnForm {
    Q_OBJECT

public:
    explicit Td_MDIChild(QWidget *parent = nullptr);
    ~Td_MDIChild() override;

    // --- Components ------------------------------------------------------------------------
    QToolBar *tb;          // height 29, captions shown
    QObject *ax;           // the action list
    QAction *ax_Zurueck;   // "Anfang", the tool bar's first button (tb_Zurueck)
    TvzkParameter *PAR;    // both tags 0, position and size not kept

    // --- Fields ----------------------------------------------------------------------------
    // The message "Anfang" posts to the main window; WM_BACKTOSTART at creation.
    int BackMessage;
    // True from creation on; descendants set it while they fill their controls and ignore
    // change events while it is true.
    bool Updating = true;

    // RefreshData, then true.
    virtual bool Run();
    // Nothing here; runs after creation and whenever the main window shows the window again
    // as its start page.
    virtual void RefreshData() {}
    // Nothing here; runs after ApplyFontSize.
    virtual void AfterFontSize() {}

    // The main window's font size applied to the window (vzkApplyFontSize, which acts only
    // while the font-size option is on), then AfterFontSize.
    void ApplyFontSize();
    // With the font-size option on, GroupBar's font gets the point size Size.
    static void SetGroupBarFontSize(QWidget *GroupBar, int Size);

    // The activation by the main window (its MDI area activated the window): maximised again.
    virtual void JqnFormActivate();

    // Puts Widget below the tool bar (Stretch as in QBoxLayout).
    void InsertClient(QWidget *Widget, int Stretch = 1);
    // The MDI sub-window hosting the window; nullptr while it is not shown in one.
    QMdiSubWindow *MdiSubWindow() const;

protected:
    // After creation: PAR loads, the font size is applied, RefreshData.
    virtual void JqnFormAfterCreate();
    // The layout is saved; closing is always allowed.
    bool CloseQuery() override;

    // "Anfang": posts BackMessage (0, 0) to the main form when there is one.
    void ax_ZurueckExecute();

private:
    QVBoxLayout *FLayout;
};
