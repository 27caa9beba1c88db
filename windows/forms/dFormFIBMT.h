#pragma once

#include "FormTransaction.h"
#include "TFibComponents.h"
#include "dFormF2.h"

// The base of the record input dialogs: the form owns its transaction trans for its whole
// life (TFormTransaction), and closing decides what becomes of the work done in it.
// "Abbruch" and the close box discard (CancelData, rollback retaining); "Speichern" (F2)
// checks (Pruefen), posts (PostData and dt), commits retaining and runs DoAfterSave. A failed
// check or a database error keeps the form open with the input.
//
// Descendants register their queries and data sets in Komponenten in their constructor;
// when the form is first shown every one of them not tagged 99 is bound to trans.
class Td_FormFIBMT : public Td_FormF2, public TFormTransaction {
    Q_OBJECT

public:
    explicit Td_FormFIBMT(QWidget *parent = nullptr);
    ~Td_FormFIBMT() override;

    // The form's data components (dt and qu registered).
    TFibComponents Komponenten;

    // Posts pending edits of dt; descendants post their frames.
    virtual void PostData();
    // Cancels pending edits of dt.
    virtual void CancelData();
    // After the commit; nothing here.
    virtual void DoAfterSave();
    // True; descendants validate here (false keeps the form open).
    virtual bool Pruefen();
    // Re-arranges the button bar after a font-size change; the x after its last row.
    virtual int AfterFontSizeChanged();

protected:
    void JqnFormCreate() override;
    void JqnFormAfterCreate() override;
    bool CloseQuery() override;
};
