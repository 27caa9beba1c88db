#pragma once

#include "FormTransaction.h"
#include "TFibComponents.h"
#include "dFormF2.h"

// The base of the record input dialogs: the form reads through its read-only transaction trans
// (TFormTransaction). "Abbruch" and the close box discard (CancelData, the reading ends);
// "Speichern" (F2) checks (Pruefen) and saves as one user action (Speichern inside SaveAction),
// then runs DoAfterSave after the commit. A failed check or a database error keeps the form
// open with the input, and nothing of the failed save stays in the database.
//
// Descendants register their queries and data sets in Komponenten in their constructor;
// when the form is first shown every one of them not tagged 99 is bound to trans, and a save
// writes through all of them.
class Td_FormFIBMT : public Td_FormF2, public TFormTransaction {
    Q_OBJECT

public:
    explicit Td_FormFIBMT(QWidget *parent = nullptr);
    ~Td_FormFIBMT() override;

    // The form's data components (dt and qu registered).
    TFibComponents Komponenten;

    // Posts pending edits of dt; descendants post their frames.
    virtual void PostData();
    // The save's writes, inside the write action: PostData, then dt's pending edit. A form with
    // a feature service hands its record to the service here.
    virtual void Speichern(TSchreibAktion &Aktion);
    // Cancels pending edits of dt.
    virtual void CancelData();
    // After the commit (the settings cache reloads here, never before); nothing here.
    virtual void DoAfterSave();
    // True; descendants validate here (false keeps the form open).
    virtual bool Pruefen();
    // Re-arranges the button bar after a font-size change; the x after its last row.
    virtual int AfterFontSizeChanged();

protected:
    void JqnFormCreate() override;
    void JqnFormAfterCreate() override;
    bool CloseQuery() override;
    void BindWrites(TSchreibAktion &Aktion) override;
};
