/*
 * Keeps a date edit and one field of a row store in step. Values come in through ShowField, called
 * by the field link and by Reset. Typed text goes out through UpdateRecord and WriteField, when
 * the edit is left or the store is about to post. FShowing keeps incoming values from counting as
 * typing, and FModified tells whether there is anything to write.
 */
#include "jqndbCombo.h"

#include "Exceptions.h"
#include "FbFieldLink.h"
#include "FbRowBuffer.h"
#include "GermanFormat.h"
#include "UserInteraction.h"
#include "vz7_date.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

TDBDateEdit::TDBDateEdit(QWidget *parent) : TCustomDateEdit(parent)
{
    // Writable only while the store is edited; the button works all the time.
    SetReadOnly(true);
    SetAlwaysEnableButton(true);
    // textChanged also fires when code sets the text, so only FShowing tells a shown value from
    // typing.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!FShowing)
            FModified = true;
    });
}

TDBDateEdit::~TDBDateEdit()
{
    SetDataSource(nullptr, QString());
}

void TDBDateEdit::SetDataSource(FbRowBuffer *Store, const QString &DataField)
{
    // The link was made for the old store, so it goes before the pointer changes.
    FLink.reset();
    if (FStore)
        FStore->removeListener(this);
    FStore = Store;
    FDataField = DataField;
    FEditing = false;
    if (!FStore) {
        SetReadOnly(true);
        return;
    }
    FStore->addListener(this);
    FLink = std::make_unique<FbFieldLink>(
        *FStore, FDataField, this, [this](const FbField &field) { ShowField(field); },
        [this](FbField &field) { WriteField(field); });
    // FEditing was just cleared, so a store that is already in edit state counts as starting now
    // and may get the default date.
    stateChanged();
}

void TDBDateEdit::SetLinkReadOnly(bool Value)
{
    FLinkReadOnly = Value;
    stateChanged();
}

bool TDBDateEdit::EditCanModify() const
{
    return FStore && !FLinkReadOnly && FStore->canModify();
}

bool TDBDateEdit::BeginEdit()
{
    if (!EditCanModify())
        return false;
    FStore->edit();
    return true;
}

void TDBDateEdit::ShowField(const FbField &Field)
{
    // The rollback restores the flag even when showing the date throws; a flag left on would hide
    // all later typing.
    const QScopedValueRollback<bool> showing(FShowing, true);
    SetEditMask(true);
    SetDate(Field.isNull() ? TDateTime() : Field.asDateTime());
    FModified = false;
}

void TDBDateEdit::WriteField(FbField &Field)
{
    TDateTime date;
    try {
        ValidateEdit();
        date = GetDate();
    } catch (const EConvertError &) {
        // The field's own conversion decides about a text that is no date.
        Field.setText(text());
        // Reached only when setText accepts the text. If it throws, FModified stays set and the
        // next exit or post tries again.
        FModified = false;
        return;
    }
    if (date.isSet())
        Field.setText(GermanFormat::formatDate(date));
    else
        Field.setNull();
    FModified = false;
}

void TDBDateEdit::UpdateRecord()
{
    if (!FModified || !FStore)
        return;
    if (!BeginEdit())
        return;
    FbField field = FStore->field(FDataField);
    WriteField(field);
}

void TDBDateEdit::Reset()
{
    if (!FStore)
        return;
    const int row = FStore->currentRow();
    const int index = FStore->fieldIndex(FDataField);
    // Without a current record or without the field, the text and FModified stay as they are.
    if (index < 0 || row < 0 || row >= FStore->recordCount())
        return;
    // The record being edited holds what was written so far.
    ShowField(FStore->field(index));
}

void TDBDateEdit::DoExit()
{
    try {
        UpdateRecord();
    } catch (...) {
        selectAll();
        setFocus();
        throw;
    }
    // Runs only after a successful write, so a refused text stays in the edit to be corrected.
    Reset();
}

bool TDBDateEdit::AcceptDate(TDateTime &)
{
    return BeginEdit();
}

void TDBDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && FStore) {
        Reset();
        selectAll();
        e->accept();
        return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const QString typed = e->text();
    const QChar c = typed.size() == 1 ? typed.at(0) : QChar();
    // Keys without a single character give a null QChar with code 0, which falls below 32 and
    // passes this check.
    if (FStore && !ctrl && c.unicode() >= 32 && c.unicode() <= 255 && !c.isDigit() &&
        c != GermanFormat::DateSeparator) {
        UserInteraction::current().beep();
        e->accept();
        return;
    }
    const bool startsEdit = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || c.isDigit() ||
                            (ctrl && (e->key() == Qt::Key_V || e->key() == Qt::Key_X)) ||
                            (shift && e->key() == Qt::Key_Insert);
    // The edit state has to come before the base class sees the key, since stateChanged keeps the
    // edit read-only until then.
    if (startsEdit && !BeginEdit()) {
        e->accept();
        return;
    }
    TCustomDateEdit::keyPressEvent(e);
}

void TDBDateEdit::stateChanged()
{
    const bool editing = FStore && (FStore->state() == FbDataSetState::Edit || FStore->state() == FbDataSetState::Insert);
    SetReadOnly(!editing || FLinkReadOnly);
    const bool began = editing && !FEditing;
    // Stored before the default date is set, so that a nested call would not take the same edit
    // for a new one.
    FEditing = editing;
    if (!began || !DefaultToday || FLinkReadOnly)
        return;
    FbField field = FStore->field(FDataField);
    // The working date, without a time of day: the field holds a day.
    if (field.isNull() || !field.asDateTime().isSet())
        field.setDate(GetSystemdatum());
}

void TDBDateEdit::storeGoing()
{
    // The link hears it as well and empties the edit.
    FStore = nullptr;
    FEditing = false;
    SetReadOnly(true);
}

void TDBDateEdit::beforePost()
{
    // Throwing stops the post: what was typed is not lost.
    UpdateRecord();
}
