#pragma once

#include "JqnForm.h"

class QAction;
class QEventLoop;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TvzkParameter;

// The base of the program's modal edit dialogs: a bottom bar with "Speichern" (also F2 from
// any control) and "Abbruch", form settings (PAR) that keep the dialog's position and size,
// and the font-size adaptation.
//
// Descendants add their content with InsertClient (above the button bar) in their own
// constructor. The settings are loaded when the dialog is shown for the first time (so that
// the descendant's controls exist), the font size is applied after creation, and the settings
// are stored only when the dialog closes with "Speichern". A descendant that keeps control
// values sets PAR->TagInclusive (99) and gives those controls that tag.
//
// A descendant class declares Q_OBJECT: its class name is the section of its settings.
class Td_FormF2 : public TJqnForm {
    Q_OBJECT

public:
    // Without a parent the dialog belongs to the main form (when there is one).
    explicit Td_FormF2(QWidget *parent = nullptr);
    ~Td_FormF2() override;

    // The bottom bar (at least 30 high) and its right part with the two buttons, both
    // arranged by layouts: buttons at least 75 x 25, wider for a longer caption or font.
    QFrame *pa_button;
    QFrame *pa_ButtonRight;
    QPushButton *bb_OK;
    QPushButton *bb_Cancel;
    // The action list and its actions: ax_OK "Speichern" (F2), ax_Cancel "Abbruch".
    QObject *ax;
    QAction *ax_OK;
    QAction *ax_Cancel;
    // Position and size only (both tags 0, FormPosSizeSave on).
    TvzkParameter *PAR;

    // Shows the dialog application-modal and returns when it closed: mrOk (1) after
    // "Speichern", mrCancel (2) after "Abbruch" or the close box. Throws when the settings
    // cannot be loaded.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    // A value other than 0 closes the dialog.
    void SetModalResult(int Value);

    // Re-arranges the button bars after a font-size change (pa_ButtonRight, then pa_button).
    virtual void ResizeButtons();
    // true; a descendant may prepare itself here.
    virtual bool Prepare();

    // Puts Widget into the client area, above the button bar (Stretch as in QBoxLayout). The
    // client area scrolls when the dialog is smaller than its content.
    void InsertClient(QWidget *Widget, int Stretch = 1);
    // Puts Button into the bottom bar at the left, after the ones added before.
    void AddButtonLeft(QWidget *Button);

    void setVisible(bool visible) override;

protected:
    // Once, before the dialog is first shown: parent font, settings loaded, form fitted to
    // the work area.
    virtual void JqnFormCreate();
    // After creation (the form's OnAfterCreate runs it): the font size applied, the buttons
    // arranged and the dialog grown to its content (FitToContentAndScreen). Descendants
    // override this rather than replace OnAfterCreate.
    virtual void JqnFormAfterCreate();
    // The dialog closes: settings stored when the modal result is mrOk.
    virtual void JqnFormClose();
    // Nothing; descendants call it as their inherited step.
    virtual void JqnFormDestroy();

    void ax_OKExecute();
    void ax_CancelExecute();

    void closeEvent(QCloseEvent *e) override;
    // Escape that no control used runs "Abbruch".
    void keyPressEvent(QKeyEvent *e) override;
    // A new size of the client area reaches the dialog as a resize event of its own, so that
    // a descendant fitting a control to the client area's width in resizeEvent sees it.
    bool eventFilter(QObject *Watched, QEvent *e) override;
    // At least as large as the content and the button bar ask, at most the work area; a
    // larger size (the saved one) stays. Runs whenever the dialog is shown, at any font size.
    void FitToContentAndScreen();

private:
    QScrollArea *FScroll;
    QVBoxLayout *FLayout;  // the client area's
    QHBoxLayout *FBar;     // the bottom bar's: left buttons, stretch, pa_ButtonRight
    int FLeftButtons = 0;
    QEventLoop *FLoop = nullptr;  // the loop of a running ShowModal
    int FModalResult = 0;
    bool FCreated = false;
};

// Moves Form to the centre of the main form, or of the screen while there is none.
void CenterOnMainForm(QWidget *Form);
