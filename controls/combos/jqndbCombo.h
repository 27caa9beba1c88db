#pragma once

#include "FbRowListener.h"
#include "jqnCombo.h"

#include <memory>

class FbField;
class FbFieldLink;
class FbRowBuffer;

// The date edit bound to a date field of a row store through a field link. It shows the
// field of the current record as dd.mm.yyyy, is writable for typing only while the store is
// being edited (a digit, Backspace, Delete, paste or cut puts it into edit state; any other
// printable character beeps and is refused) and writes the completed date into the field when
// it is left and before the record is posted. Escape shows the field's value again.
class TDBDateEdit : public TCustomDateEdit, private FbRowListener {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    ~TDBDateEdit() override;

    // Binds the edit to the field DataField of Store (nullptr unbinds); a store that goes
    // leaves the edit empty and unbound.
    void SetDataSource(FbRowBuffer *Store, const QString &DataField);
    FbRowBuffer *DataSource() const { return FStore; }
    QString DataField() const { return FDataField; }
    // The link never changes the field.
    bool LinkReadOnly() const { return FLinkReadOnly; }
    void SetLinkReadOnly(bool Value);

    // Writes the edit into the field when the user changed it: the completed date, empty for
    // no date, or the text as typed when it is no date (the field's conversion then raises).
    void UpdateRecord();
    // Shows the field's value again and drops what was typed.
    void Reset();

protected:
    bool EditCanModify() const override;
    // A date from the popup or the dialog is taken only when the store can be edited.
    bool AcceptDate(TDateTime &Date) override;
    // Writes the field; on failure the text is selected and the edit keeps the focus.
    void DoExit() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void ShowField(const FbField &Field);
    void WriteField(FbField &Field);
    // Puts the store into edit state; false when it cannot be edited.
    bool BeginEdit();
    void stateChanged() override;
    void beforePost() override;
    void storeGoing() override;

    std::unique_ptr<FbFieldLink> FLink;
    FbRowBuffer *FStore = nullptr;
    QString FDataField;
    bool FLinkReadOnly = false;
    bool FEditing = false;
    bool FShowing = false;
    bool FModified = false;
};
