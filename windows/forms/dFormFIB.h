#pragma once

#include "FormTransaction.h"
#include "dFormF2.h"

class FbField;

// The base of the small edit dialogs that read and write their record through a transaction
// of their own (TFormTransaction: trans, dt shown through ds, qu). The dialog has "Speichern"
// (F2) and "Abbruch" and keeps its position and size; an oversized dialog is shrunk to the
// work area and centred.
//
// A descendant runs ShowModal and, on mrOk, posts its record and ends trans through
// EndTransaction, so that every commit tells the main window that data changed
// (WM_DATACHANGED, wParam 0); a rollback tells nothing.
class Td_FormFIB : public Td_FormF2, public TFormTransaction {
    Q_OBJECT

public:
    explicit Td_FormFIB(QWidget *parent = nullptr);
    // Stores the form settings (position and size); a failure is only logged.
    ~Td_FormFIB() override;

    // Re-arranges the button bar after a font-size change; the x after its last row.
    virtual int ArrangeButtons();
    // True; nothing asks it but descendants that want to.
    virtual bool Bereit();

    // True when the field's text is empty: "Das Feld <Caption> muss ausgefüllt werden." and
    // the focus on Control (its page activated).
    bool CheckFieldRequired(const FbField &Field, const QString &Caption, QWidget *Control);

protected:
    void JqnFormAfterCreate() override;
    // After a save or the reading ended: a commit posts WM_DATACHANGED to the main window.
    void trAfterEnd(TTransactionAction Action) override;
};
