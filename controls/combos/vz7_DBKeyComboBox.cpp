/*
 * Ties a key combo box to one field of a row store. Bind creates the link: its reader shows the
 * field through ShowFieldValue, its writer stores FWriteKey. A pick arrives in Change, which fills
 * FWriteKey and then notifies the link. UpdateEnabled works out the enabled state from the store,
 * the field and the caller's wish.
 */
#include "vz7_DBKeyComboBox.h"

#include "FbFieldLink.h"
#include "vz7_str.h"

#include <QEvent>

TvzkDBKeyComboBox::TvzkDBKeyComboBox(QWidget *parent) : TvzkKeyComboBox(parent) {}

TvzkDBKeyComboBox::~TvzkDBKeyComboBox()
{
    // The link's callbacks use this object's members, so the link goes while they still exist.
    FDataLink.reset();
    if (FDataSource)
        FDataSource->removeListener(this);
}

void TvzkDBKeyComboBox::SetDataField(const QString &Value)
{
    if (Value == FDataField)
        return;
    FDataField = Value;
    Bind();
}

void TvzkDBKeyComboBox::SetDataSource(FbRowBuffer *Value)
{
    if (Value == FDataSource)
        return;
    if (FDataSource)
        FDataSource->removeListener(this);
    FDataSource = Value;
    // Registered before the link, so that the box has forgotten a store that goes by the
    // time the link shows nothing.
    if (FDataSource)
        FDataSource->addListener(this);
    Bind();
}

void TvzkDBKeyComboBox::storeGoing()
{
    FDataSource = nullptr;
    ClearChoice();
    UpdateEnabled();
}

void TvzkDBKeyComboBox::Bind()
{
    FDataLink.reset();
    if (!FDataSource || FDataField.isEmpty())
        return;
    FDataLink = std::make_unique<FbFieldLink>(
        *FDataSource, FDataField, this,
        [this](const FbField &field) {
            // With a closed store the shown entry is left alone and only the enabled state is
            // refreshed.
            if (FDataSource && FDataSource->isOpen())
                ShowFieldValue(field.isNull() ? QString() : field.asText());
            UpdateEnabled();
        },
        [this](FbField &field) { field.setText(FWriteKey); });
}

bool TvzkDBKeyComboBox::HasField() const
{
    return FDataSource && FDataSource->fieldIndex(FDataField) >= 0;
}

bool TvzkDBKeyComboBox::UpdateEnabled()
{
    const bool active = FDataSource && FDataSource->isOpen();
    setEnabled(active && FDataSource->canModify() && HasField() && UserEnabled());
    return active;
}

void TvzkDBKeyComboBox::changeEvent(QEvent *e)
{
    TvzkKeyComboBox::changeEvent(e);
    // The field link enables the box whenever the store takes changes; the field and the
    // caller's wish may still keep it disabled.
    if (e->type() == QEvent::EnabledChange && isEnabled() && FDataSource && !FDataField.isEmpty() && !FApplyingEnabled) {
        // setEnabled can send another EnabledChange; the flag keeps that one from starting the
        // calculation again.
        FApplyingEnabled = true;
        UpdateEnabled();
        FApplyingEnabled = false;
    }
}

void TvzkDBKeyComboBox::LoadFromField()
{
    if (!FDataSource || !FDataSource->isOpen())
        return;
    QString value;
    if (HasField() && FDataSource->currentRow() >= 0) {
        const FbField field = FDataSource->field(FDataField);
        value = field.isNull() ? QString() : field.asText();
    }
    ShowFieldValue(value);
}

void TvzkDBKeyComboBox::ShowFieldValue(const QString &Value)
{
    // A value that is no key of the list must not leave the previous record's entry shown.
    const QString key = TrimBlanks(Value);
    // An empty value goes to SetKey too, which falls back to the entry with key "0".
    if (key.isEmpty() || HasKey(key))
        SetKey(key);
    else
        ClearChoice();
}

void TvzkDBKeyComboBox::AddKey(const QString &Key, const QString &Text)
{
    TvzkKeyComboBox::AddKey(Key, Text);
    LoadFromField();
}

void TvzkDBKeyComboBox::Change()
{
    const QString shown = currentText();
    int index = -1;
    // The text decides, not the row: of two entries with the same text, the first one's key is
    // taken.
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(shown, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    // A text that is no entry leaves both the field and the current key unchanged.
    if (index >= 0 && index < KeyList().size()) {
        const QString key = KeyList()[index];
        if (FDataLink && HasField()) {
            // Must be set before controlChanged, because the link's writer takes the key from
            // here.
            FWriteKey = key;
            FDataLink->controlChanged();
        }
        SetKey(key);
    }
    DoChange();
}
